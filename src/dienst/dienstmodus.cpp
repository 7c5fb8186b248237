// The service's start, its control handler and the listener with one thread per connection.
#include "dienst/dienstmodus.hpp"

#include "dienst/ueberwachung.hpp"
#include "ipc/verbindung.hpp"

#include <charconv>
#include <thread>

namespace {

constexpr std::uint32_t WARTEZEIT_MS = 5000;

void melden(plattform::DienstGriff griff, std::uint32_t zustand, std::uint32_t code,
            std::uint32_t angenommen) {
    plattform::Dienstmeldung m;
    m.zustand = zustand;
    m.angenommen = angenommen;
    m.win32_code = code;
    m.wartezeit_ms = WARTEZEIT_MS;
    (void)plattform::dienststatus_melden(griff, m);
}

void stoppen(GeteilteLage& g) {
    unter_sperre(g, [&](Dienstlage& lage) { dienst_trennen(lage, *g.steuerung); });
}

} // namespace

void Stoppsignal::senden(std::uint32_t code) {
    {
        std::lock_guard sperre(mutex_);
        codes_.push_back(code);
    }
    cv_.notify_all();
}

std::uint32_t Stoppsignal::warten() {
    std::unique_lock sperre(mutex_);
    cv_.wait(sperre, [&] { return !codes_.empty(); });
    std::uint32_t code = codes_.front();
    codes_.pop_front();
    return code;
}

std::uint32_t stoppcode(std::string_view text) {
    constexpr std::string_view VOR = " (os error ";
    std::size_t anfang = text.rfind(VOR);
    if (anfang == std::string_view::npos || !text.ends_with(')'))
        return plattform::DIENSTEIGENER_FEHLER;
    std::string_view ziffern = text.substr(anfang + VOR.size());
    ziffern.remove_suffix(1);
    std::uint32_t code = 0;
    auto [rest, fehlercode] =
        std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(), code);
    if (fehlercode != std::errc() || rest != ziffern.data() + ziffern.size() || ziffern.empty() ||
        code == 0)
        return plattform::DIENSTEIGENER_FEHLER;
    return code;
}

std::u16string dienstname_utf16() {
    std::u16string name;
    for (const char* c = DIENST_NAME; *c; ++c)
        name += static_cast<char16_t>(*c);
    return name;
}

Ergebnis<void> dienst_starten() {
    if (plattform::dienstverteiler_starten(dienstname_utf16(), dienst_main)) return {};
    // Not started by the control manager: serve in the foreground until ended from outside.
    Dienstzugang zugang = neue_dienstlage();
    plattform::konsolenstopp_einrichten([zugang] { stoppen(*zugang); });
    return ipc_server(zugang);
}

void VELTO_DIENSTAUFRUF dienst_main(unsigned long, wchar_t**) {
    // The control manager may call the handler until the process ends, so the channel is never
    // freed.
    auto* signal = new Stoppsignal;
    auto griff =
        plattform::steuerbehandler_registrieren(dienstname_utf16(), steuerbefehl_behandeln, signal);
    if (!griff) return;
    Dienstzugang zugang = neue_dienstlage();
    // Reported as running only once it holds the port: the window trusts the running service's
    // listener, and a service that cannot listen must not lend that trust to whoever holds it.
    auto lauscht = [g = *griff] {
        melden(g, plattform::DIENST_LAEUFT, 0,
               plattform::ANNAHME_STOPP | plattform::ANNAHME_HERUNTERFAHREN);
    };
    try {
        std::thread([zugang, lauscht, signal] { ipc_thread(zugang, lauscht, *signal); }).detach();
    } catch (const std::system_error&) {
        signal->senden(plattform::DIENSTEIGENER_FEHLER);
    }
    std::uint32_t code = signal->warten();
    stoppen(*zugang);
    melden(*griff, plattform::DIENST_GESTOPPT, code, 0);
}

unsigned long VELTO_DIENSTAUFRUF steuerbefehl_behandeln(unsigned long befehl, unsigned long, void*,
                                                        void* kontext) {
    switch (befehl) {
    case plattform::STEUERUNG_STOPP:
    case plattform::STEUERUNG_HERUNTERFAHREN:
        static_cast<Stoppsignal*>(kontext)->senden();
        return plattform::KEIN_FEHLER;
    case plattform::STEUERUNG_ABFRAGE:
        return plattform::KEIN_FEHLER;
    default:
        return plattform::NICHT_UNTERSTUETZT;
    }
}

void ipc_thread(Dienstzugang zugang, std::function<void()> lauscht, Stoppsignal& signal,
                const Einstellungen& e) {
    auto r = ipc_server(std::move(zugang), e, lauscht);
    signal.senden(stoppcode(r.fehler()));
}

Ergebnis<void> ipc_server(Dienstzugang zugang, const Einstellungen& e,
                          const std::function<void()>& lauscht) {
    zugang->steuerung->abbauen();
    try {
        std::thread([zugang] { tunnel_ueberwachen(zugang); }).detach();
    } catch (const std::system_error&) {
        // The service still answers; only the watching is lost.
    }
    auto lauscher = plattform::tcp_lauschen(e.dienst_host, e.dienst_port, 128);
    if (!lauscher) return fehler("Port: " + lauscher.fehler());
    if (lauscht) lauscht();

    while (true) {
        auto verbindung = plattform::tcp_annehmen(lauscher->get());
        if (!verbindung) continue;
        try {
            std::thread(
                [zugang](plattform::Socket s) {
                    verbindung_bedienen(std::move(s), [&zugang](Anfrage a) {
                        return anfrage_bearbeiten(zugang, std::move(a));
                    });
                },
                std::move(*verbindung))
                .detach();
        } catch (const std::system_error&) {
            // Out of threads: this connection is closed unanswered, the next one may fare better.
        }
    }
}
