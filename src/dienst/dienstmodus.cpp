// The service's start, its control handler and the listener with one thread per connection.
#include "dienst/dienstmodus.hpp"

#include "dienst/ueberwachung.hpp"
#include "ipc/verbindung.hpp"

#include <thread>

namespace {

constexpr std::uint32_t WARTEZEIT_MS = 5000;

void melden(plattform::DienstGriff griff, std::uint32_t zustand, std::uint32_t angenommen) {
    plattform::Dienstmeldung m;
    m.zustand = zustand;
    m.angenommen = angenommen;
    m.wartezeit_ms = WARTEZEIT_MS;
    (void)plattform::dienststatus_melden(griff, m);
}

void stoppen(GeteilteLage& g) {
    unter_sperre(g, [&](Dienstlage& lage) { dienst_trennen(lage, *g.steuerung); });
}

} // namespace

void Stoppsignal::senden() {
    {
        std::lock_guard sperre(mutex_);
        ++anzahl_;
    }
    cv_.notify_all();
}

void Stoppsignal::warten() {
    std::unique_lock sperre(mutex_);
    cv_.wait(sperre, [&] { return anzahl_ > 0; });
    --anzahl_;
}

std::u16string dienstname_utf16() {
    std::u16string name;
    for (const char* c = DIENST_NAME; *c; ++c)
        name += static_cast<char16_t>(*c);
    return name;
}

void dienst_starten() {
    if (plattform::dienstverteiler_starten(dienstname_utf16(), dienst_main)) return;
    // Not started by the control manager: serve in the foreground until ended from outside.
    Dienstzugang zugang = neue_dienstlage();
    plattform::konsolenstopp_einrichten([zugang] { stoppen(*zugang); });
    (void)ipc_server(zugang);
}

void VELTO_DIENSTAUFRUF dienst_main(unsigned long, wchar_t**) {
    // The control manager may call the handler until the process ends, so the channel is never
    // freed.
    auto* signal = new Stoppsignal;
    auto griff =
        plattform::steuerbehandler_registrieren(dienstname_utf16(), steuerbefehl_behandeln, signal);
    if (!griff) return;
    melden(*griff, plattform::DIENST_LAEUFT,
           plattform::ANNAHME_STOPP | plattform::ANNAHME_HERUNTERFAHREN);
    Dienstzugang zugang = neue_dienstlage();
    try {
        std::thread(ipc_thread, zugang).detach();
    } catch (const std::system_error&) {
        // Without a listener the service answers nobody until it is stopped.
    }
    signal->warten();
    stoppen(*zugang);
    melden(*griff, plattform::DIENST_GESTOPPT, 0);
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

void ipc_thread(Dienstzugang zugang) {
    (void)ipc_server(std::move(zugang));
}

Ergebnis<void> ipc_server(Dienstzugang zugang, const Einstellungen& e) {
    zugang->steuerung->abbauen();
    try {
        std::thread([zugang] { tunnel_ueberwachen(zugang); }).detach();
    } catch (const std::system_error&) {
        // The service still answers; only the watching is lost.
    }
    auto lauscher = plattform::tcp_lauschen(e.dienst_host, e.dienst_port, 128);
    if (!lauscher) return fehler("Port: " + lauscher.fehler());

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
