// Stand-in of awg.exe: show NAME dump.
#include "simulator.hpp"

#include <ctime>

int main(int argc, char** argv) {
    sim::beginnen("awg", argc, argv);
    auto ordner = sim::ordner();
    auto name = sim::lesen(ordner / "installiert");
    if (argc != 4 || std::string(argv[1]) != "show" || std::string(argv[3]) != "dump") {
        std::cerr << "Usage: awg show <interface> dump\n";
        return 1;
    }
    // Compared byte for byte with the name that the install recorded, so the marker file must not
    // end in a newline.
    if (!name || *name != argv[2]) {
        std::cerr << "Unable to access interface: No such device\n";
        return 1;
    }
    std::string config = sim::lesen(ordner / "tunnel.conf").value_or("");
    std::cout << "aW50ZXJmYWNlLXByaXZhdGUta2V5LXNpbXVsaWVydA=\t"
                 "aW50ZXJmYWNlLXB1YmxpYy1rZXktc2ltdWxpZXJ0LQ=\t51820\toff\n";
    if (sim::schalter("nur_interface")) return 0;

    long long jetzt = static_cast<long long>(std::time(nullptr));
    std::string handshake = sim::ohne_zeilenende(sim::schalter("handshake").value_or("5"));
    std::string feld;
    if (handshake == "keiner") {
        feld = "0";
    } else if (handshake == "zukunft") {
        feld = std::to_string(jetzt + 100);
    } else if (!handshake.empty() &&
               handshake.find_first_not_of("0123456789") == std::string::npos) {
        // A text of digits is an age: "5" at time 1000 gives 995. Everything else that is no
        // keyword, even an empty text, is printed unchanged.
        feld = std::to_string(jetzt - std::stoll(handshake));
    } else {
        feld = handshake;
    }
    std::string zaehler = sim::ohne_zeilenende(sim::schalter("zaehler").value_or("1000 2000"));
    // Split at the first space: "1000 2000" means 1000 received and 2000 sent, while "7" alone
    // means 7 received and 0 sent.
    std::string empfangen = zaehler.substr(0, zaehler.find(' '));
    std::string gesendet =
        zaehler.find(' ') == std::string::npos ? "0" : zaehler.substr(zaehler.find(' ') + 1);
    // A key missing from the configuration leaves its field empty, but the tabs remain, so the
    // number of columns stays the same.
    std::cout << sim::config_wert(config, "PublicKey") << "\t(none)\t"
              << sim::config_wert(config, "Endpoint") << "\t0.0.0.0/0,::/0\t" << feld << '\t'
              << empfangen << '\t' << gesendet << "\t25\n";
    return 0;
}
