/*
 * Sets up the toolkit's look, starts the status poll, loads the account data and assembles the App
 * from these parts. It needs a current ImGui context.
 */
#include "gui/app_erstellen.hpp"

#include "gui/eingebettet.hpp"
#include "gui/schriften.hpp"
#include "gui/stil.hpp"

std::unique_ptr<App> app_erstellen(const Erstellkontext& ek, bool verbinden_beim_start,
                                   Anbindung anbindung) {
    schriften_laden(*ImGui::GetIO().Fonts, ek.skala);
    // The toolkit has one style, so the theme holds for light and dark desktops alike.
    stil_setzen(ImGui::GetStyle());

    StatusSpiegelGriff spiegel = status_spiegel_erstellen();
    // Called while spiegel and anbindung are still whole; both are moved into the App below.
    anbindung.status_abfrage_starten(spiegel, ek.kontext);

    auto [sender, empfaenger] = kanal();
    Daten daten = anbindung.daten_laden();

    std::optional<ImTextureID> logo;
    // The logo stays absent when decoding fails or no upload function was given.
    if (auto bild = png_dekodieren(bild_logo, bild_logo_groesse); bild && ek.textur_hochladen)
        logo = ek.textur_hochladen(*bild);

    Bildstand stand{
        .daten = std::move(daten), .logo = logo, .verbinden_beim_start = verbinden_beim_start};
    // Aggregate initialisation: the order must follow App's base and members.
    auto app = std::unique_ptr<App>(new App{std::move(stand), std::move(sender),
                                            std::move(empfaenger), std::move(spiegel),
                                            EmblemStand{}, std::move(anbindung), ek.kontext});
    return app;
}
