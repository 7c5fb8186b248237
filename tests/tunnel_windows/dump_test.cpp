/*
 * Feeds dump_lesen tab-separated text and a fixed current time, and compares the handshake age and
 * the two byte counters it returns. The first line describes the interface and is passed over; the
 * first peer line after it supplies the values, and later peers are ignored.
 */
#include "tunnel_windows/amneziawg.hpp"

#include <gtest/gtest.h>

namespace {
// Ages are counted from this moment: a handshake at 1699999990 is 10 seconds old, and one at
// 1700000100 lies ahead and gives 0.
constexpr std::uint64_t JETZT = 1'700'000'000;
const std::string IFACE = "priv\tpub\t51820\toff\n";
std::string peer(const std::string& handshake, const std::string& rx, const std::string& tx) {
    return "pk\t(none)\t203.0.113.5:51820\t0.0.0.0/0\t" + handshake + "\t" + rx + "\t" + tx +
           "\t25";
}
} // namespace

TEST(Dump, Faelle) {
    struct Fall {
        const char* name;
        std::string ausgabe;
        std::optional<TunnelMesswerte> erwartet;
    };
    // A handshake of 0 or letters leaves only the age empty. A counter that is negative or exceeds
    // 64 bits becomes 0, but a line with six fields gives no result at all.
    const Fall faelle[] = {
        {"frisch", IFACE + peer("1699999990", "100", "200") + "\n", TunnelMesswerte{10, 100, 200}},
        {"crlf", "a\tb\r\n" + peer("1699999990", "1", "2") + "\r\n", TunnelMesswerte{10, 1, 2}},
        {"ohne_zeilenende", IFACE + peer("1699999990", "1", "2"), TunnelMesswerte{10, 1, 2}},
        {"kein_handshake", IFACE + peer("0", "7", "8") + "\n", TunnelMesswerte{std::nullopt, 7, 8}},
        {"buchstaben", IFACE + peer("abc", "7", "8") + "\n", TunnelMesswerte{std::nullopt, 7, 8}},
        {"zukunft", IFACE + peer("1700000100", "7", "8") + "\n", TunnelMesswerte{0, 7, 8}},
        {"ueberlauf", IFACE + peer("1699999999", "18446744073709551616", "-1") + "\n",
         TunnelMesswerte{1, 0, 0}},
        {"groesste_zahl", IFACE + peer("1699999999", "18446744073709551615", "0") + "\n",
         TunnelMesswerte{1, 18446744073709551615u, 0}},
        {"nur_interface", IFACE, std::nullopt},
        {"leer", "", std::nullopt},
        {"sechs_felder", IFACE + "a\tb\tc\td\t1\t2\n", std::nullopt},
        {"zweiter_peer_egal", IFACE + peer("1699999990", "1", "2") + "\n" + peer("0", "9", "9"),
         TunnelMesswerte{10, 1, 2}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(dump_lesen(f.ausgabe, JETZT), f.erwartet) << f.name;
}
