// Where and in which form the tunnel's configuration file is written.
#include "plattform/plattform.hpp"
#include "tunnel_windows/amneziawg.hpp"

#include <string_view>

std::string programmdaten() {
    // The value is used unchanged, even when empty (then the paths below it are relative).
    return plattform::umgebung("ProgramData").value_or(plattform::programmdaten_vorgabe());
}

std::string dienst_ordner() {
    return plattform::pfad_verbinden(programmdaten(), DIENST_NAME);
}

std::string config_pfad() {
    return plattform::pfad_verbinden(dienst_ordner(), std::string(DIENST_NAME) + ".conf");
}

namespace {
void zeile(std::string& aus, std::string_view schluessel, std::string_view wert) {
    aus.append(schluessel).append(" = ").append(wert).append("\r\n");
}
// Numbers are written in decimal through the text overload: "S1" with 15 becomes "S1 = 15" and CR
// LF.
void zeile(std::string& aus, std::string_view schluessel, std::uint64_t wert) {
    zeile(aus, schluessel, std::to_string(wert));
}

bool steuerzeichen(std::string_view t) {
    // The bytes are read as unsigned because a signed char would make UTF-8 bytes from 0x80 up
    // negative, and they would count as below 0x20.
    for (unsigned char c : t)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}
} // namespace

// Covers the text fields that config_text copies in unescaped. A line break in one of them would
// start a further line in the file, so tunnel_aufbauen calls this before it builds the text.
bool config_hat_steuerzeichen(const TunnelConfig& c) {
    for (const std::string* t :
         {&c.private_key, &c.adresse4, &c.adresse6, &c.server_pubkey, &c.endpoint, &c.dns})
        if (steuerzeichen(*t)) return true;
    return false;
}

std::string config_text(const TunnelConfig& c) {
    std::string adresse = c.adresse4 + "/32";
    // Both addresses are expected without a prefix length, which is added here. An empty adresse6
    // leaves the /32 entry alone, with no trailing comma.
    if (!c.adresse6.empty()) adresse += ", " + c.adresse6 + "/128";
    std::string t;
    t += "[Interface]\r\n";
    zeile(t, "PrivateKey", c.private_key);
    zeile(t, "Address", adresse);
    zeile(t, "DNS", c.dns);
    zeile(t, "MTU", c.mtu);
    zeile(t, "Jc", c.jc);
    zeile(t, "Jmin", c.jmin);
    zeile(t, "Jmax", c.jmax);
    zeile(t, "S1", c.s1);
    zeile(t, "S2", c.s2);
    zeile(t, "H1", c.h1);
    zeile(t, "H2", c.h2);
    zeile(t, "H3", c.h3);
    zeile(t, "H4", c.h4);
    t += "\r\n[Peer]\r\n";
    zeile(t, "PublicKey", c.server_pubkey);
    zeile(t, "Endpoint", c.endpoint);
    // The two ranges cover all of IPv4 and IPv6, also when the interface has no IPv6 address.
    zeile(t, "AllowedIPs", "0.0.0.0/0, ::/0");
    // A packet every 25 seconds keeps NAT mappings on the way open while the tunnel is idle.
    zeile(t, "PersistentKeepalive", 25);
    return t;
}
