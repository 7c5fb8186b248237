#include "jobs/starten.hpp"

#include "jobs/dienst_einrichten.hpp"
#include "jobs/faden.hpp"
#include "jobs/status_abfrage.hpp"
#include "jobs/trennen.hpp"
#include "konto/anmeldung.hpp"
#include "konto/geraete_jobkoerper.hpp"
#include "konto/vpn_verbinden.hpp"
#include "update/update_jobkoerper.hpp"

Jobstarter jobstarter_standard(const Einstellungen& e) {
    Jobstarter j;
    // Without its thread the mirror stays absent, so the start page shows the service as not
    // running.
    j.status_abfrage_starten = [e](StatusSpiegelGriff spiegel, Kontextgriff kontext) {
        (void)faden_starten([=] { status_abfragen(spiegel, kontext, e); });
    };
    // Without its thread the check simply finds nothing this time.
    j.update_pruefen_starten = [e](Sender s, Kontextgriff kontext) {
        (void)faden_starten([=] { update_pruefen(s, kontext, e); });
    };
    j.latenzen_starten = [e](Sender s, Messziele ziele, Kontextgriff kontext) {
        (void)faden_starten([=] { latenzen_messen(s, ziele, kontext, e); });
    };

    // The connect job: the account's connect with the copy of the window's Daten taken at the
    // click.
    j.verbinden_starten = [e](Daten daten, Sender s) {
        mit_fertig_starten(s, [=] { verbindung_herstellen(daten, s, e); });
    };
    j.trennen_starten = [e](Sender s) { mit_fertig_starten(s, [=] { trennen_anfordern(s, e); }); };
    j.dienst_einrichten_starten = [](Sender s) {
        mit_fertig_starten(s, [s] { dienst_einrichten(s); });
    };
    // The sign-in hands back its listener, which is closed after the job's Fertig.
    j.anmeldung_starten = [e](Sender s) {
        mit_fertig_starten(s, [=] { return anmelden(s, AnmeldeUmgebung::standard(e)); });
    };
    j.geraete_abrufen_starten = [e](std::string refresh_token, Sender s) {
        mit_fertig_starten(s, [=] { geraete_abrufen(refresh_token, s, e); });
    };
    j.geraet_loeschen_starten = [e](Daten kopie, std::string refresh_token, std::string geraet_id,
                                    bool dieses_geraet, Sender s) {
        mit_fertig_starten(
            s, [=] { geraet_loeschen(kopie, refresh_token, geraet_id, dieses_geraet, s, e); });
    };
    j.abmelden_starten = [e](std::optional<std::string> refresh_token, std::optional<Geraet> geraet,
                             Sender s) {
        mit_fertig_starten(s, [=] { abmelden(refresh_token, geraet, s, e); });
    };

    // Without its thread the installation never reports, so Nachricht::UpdateStatus with nothing
    // gives the page its button back.
    j.update_installieren_starten = [e](UpdateAngebot angebot, Sender s, bool neu_verbinden) {
        if (!faden_starten([=] { update_installieren(s, angebot, neu_verbinden, e); }))
            s.senden(Nachricht::UpdateStatus{std::nullopt});
    };
    return j;
}
