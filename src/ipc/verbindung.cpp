// Both ends of the local connection.
#include "ipc/verbindung.hpp"

#include "grundlagen/leerraum.hpp"
#include "grundlagen/utf8.hpp"
#include "ipc/gegenstelle.hpp"

#include <chrono>

namespace {

using Uhr = std::chrono::steady_clock;

struct Zeile {
    std::string text;
    bool beendet = false; // by a line feed or by the end of the stream
};

// Reads one line of at most `max` bytes (line feed included) from a buffered socket.
class Zeilenleser {
  public:
    explicit Zeilenleser(plattform::SocketNummer s) : s_(s) {}

    // With `frist`, the whole line must have come by then, however the peer spreads its bytes.
    // Error: a failed receive (the system's text) or the deadline.
    Ergebnis<Zeile> lesen(std::size_t max, std::optional<Uhr::time_point> frist = std::nullopt) {
        while (true) {
            size_t lf = puffer_.find('\n');
            if (lf != std::string::npos && lf < max) return nehmen(lf + 1, true);
            if (puffer_.size() > max || (lf != std::string::npos && lf >= max))
                return nehmen(max, false);
            if (ende_) return nehmen(puffer_.size(), true);
            if (frist) {
                if (auto r = warten(*frist); !r) return r.als_fehler();
            }
            char stueck[4096];
            auto n = plattform::empfangen(s_, stueck, sizeof stueck);
            if (!n) return n.als_fehler();
            if (*n == 0) {
                ende_ = true;
            } else {
                puffer_.append(stueck, *n);
            }
        }
    }

  private:
    Ergebnis<void> warten(Uhr::time_point frist) {
        auto rest = std::chrono::ceil<std::chrono::milliseconds>(frist - Uhr::now()).count();
        if (rest <= 0) return fehler("Frist abgelaufen");
        const plattform::SocketNummer s[] = {s_};
        auto bereit = plattform::lesbar_warten(s, static_cast<int>(rest));
        if (!bereit) return bereit.als_fehler();
        if (!bereit->at(0)) return fehler("Frist abgelaufen");
        return {};
    }

    Zeile nehmen(size_t n, bool beendet) {
        Zeile z{puffer_.substr(0, n), beendet};
        puffer_.erase(0, n);
        return z;
    }

    plattform::SocketNummer s_;
    std::string puffer_;
    bool ende_ = false;
};

// A line the service accepts: ended within the bound and its deadline, valid UTF-8.
std::optional<std::string> dienstzeile(Zeilenleser& leser, int frist_ms) {
    auto z = leser.lesen(ZEILE_MAX, Uhr::now() + std::chrono::milliseconds(frist_ms));
    if (!z || !z->beendet || !grundlagen::utf8_gueltig(z->text)) return std::nullopt;
    return std::move(z->text);
}

} // namespace

Ergebnis<Status> anfrage_senden(const Anfrage& anfrage, const Einstellungen& e,
                                Clientgrenzen grenzen) {
    std::string nachricht = std::string(MARKER) + "\n" + anfrage_schreiben(anfrage) + "\n";
    auto verbindung = plattform::tcp_verbinden(e.dienst_host, e.dienst_port, grenzen.verbinden_ms);
    if (!verbindung) return fehler("Dienst nicht erreichbar");
    plattform::SocketNummer s = verbindung->get();
    // Only the service's own listener gets to read the request.
    if (auto r = gegenstelle_pruefen(s); !r) return r.als_fehler();
    (void)plattform::empfangsgrenze_setzen(s, grenzen.empfangen_ms);
    if (auto r = plattform::alles_senden(s, nachricht); !r) return r.als_fehler();

    Zeilenleser leser(s);
    auto z = leser.lesen(ANTWORT_MAX);
    if (!z) return z.als_fehler();
    if (!grundlagen::utf8_gueltig(z->text)) return fehler("stream did not contain valid UTF-8");
    if (!z->beendet) return fehler("Ungültige Antwort vom Dienst");
    auto status = status_lesen(z->text);
    if (!status) return fehler("Ungültige Antwort vom Dienst");
    return std::move(*status);
}

void verbindung_bedienen(plattform::Socket verbindung, const Anfragebearbeiter& bearbeiten,
                         int zeilenfrist_ms) {
    plattform::SocketNummer s = verbindung.get();
    // Each receive waits only as long as its line has left, but a receive that wakes without
    // data must not block past that either.
    (void)plattform::empfangsgrenze_setzen(s, zeilenfrist_ms);
    Zeilenleser leser(s);

    // A peer that drips its bytes would otherwise hold the connection and its thread for as
    // long as it likes: each line has its own deadline, counted from where it begins.
    auto marker = dienstzeile(leser, zeilenfrist_ms);
    if (!marker || grundlagen::ohne_leerraum_hinten(*marker) != MARKER) return;
    auto zeile = dienstzeile(leser, zeilenfrist_ms);
    if (!zeile) return;
    auto anfrage = anfrage_lesen(*zeile);
    if (!anfrage) return;

    auto status = bearbeiten(std::move(*anfrage));
    if (!status) return;
    (void)plattform::alles_senden(s, status_schreiben(*status) + "\n");
}
