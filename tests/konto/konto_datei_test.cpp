#include "konto/gesperrt_pruefen.hpp"
#include "konto/konto_datei.hpp"
#include "plattform/plattform.hpp"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own configuration folder; konto.json and the key file live below it.
class KontoDatei : public ::testing::Test {
  protected:
    void SetUp() override {
        char muster[] = "/tmp/konto_test_XXXXXX";
        ordner_ = mkdtemp(muster);
        setenv("XDG_CONFIG_HOME", ordner_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(ordner_);
    }
    std::string pfad() const { return ordner_ + "/veltovpn/konto.json"; }
    std::string inhalt(const std::string& p) const { return *plattform::datei_lesen(p); }
    void schreiben(const std::string& text) const {
        fs::create_directories(ordner_ + "/veltovpn");
        std::ofstream(pfad(), std::ios::binary) << text;
    }
    std::string neu_pfad() const { return ordner_ + "/veltovpn/konto.neu"; }
    // daten_laden with a pipe at konto.json, daten_speichern with one at konto.neu: see
    // ohne_warten.
    Daten laden_ohne_warten() const {
        Daten d;
        ohne_warten(pfad(), O_WRONLY, [&] { d = daten_laden(); });
        return d;
    }
    void speichern_ohne_warten(const Daten& d) const {
        ohne_warten(neu_pfad(), O_RDONLY, [&] { daten_speichern(d); });
    }
    // `tun` on a thread of its own. One that sticks in the open of the pipe at `pipe` is a
    // failure; the pipe then gets its other end (`gegenseite`), so the open returns and the test
    // does not hang. A waiting reader's writer goes at once, so its read finds the end; a
    // waiting writer's reader stays until the writer is done, so its write finds a reader.
    static void ohne_warten(const std::string& pipe, int gegenseite,
                            const std::function<void()>& tun) {
        auto f = std::async(std::launch::async, tun);
        if (f.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return f.get();
        ADD_FAILURE() << "wartet auf " << pipe;
        int fd = ::open(pipe.c_str(), gegenseite | O_NONBLOCK);
        if (gegenseite == O_WRONLY && fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        f.get();
        if (fd >= 0) ::close(fd);
    }
    static unsigned modus(const std::string& p) {
        struct stat st {};
        stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
    std::string ordner_;
};

Server server_a() {
    return Server{"de-1",
                  "Frankfurt",
                  "Deutschland",
                  "203.0.113.1:51820",
                  "cHVi",
                  1420,
                  "10.0.0.1",
                  Tarnung{1, 2, 3, 4, 5, 6, 7, 8, 18446744073709551615ull},
                  ""};
}

Daten angemeldet() {
    Daten d;
    d.refresh_token = "geheimes-refresh-token-123";
    d.name = "Erika \"E\" Müller";
    d.geraet = Geraet{"g-1",          "Gerät 1",   "UHJpdmF0ZXItU2NobHVlc3NlbC0zMi1CeXRlcy0wMDA=",
                      "cHViLWtleQ==", "10.64.0.2", ""};
    d.server = {server_a()};
    d.server_id = "de-1";
    d.lan_erlauben = false;
    d.beim_start_verbinden = true;
    return d;
}

const char* const GUELTIG = R"({
  "refresh_token": "rt",
  "name": "N",
  "geraet": {"id": "g", "name": "G", "private_key": "pk", "pubkey": "pub", "ip": "10.0.0.2", "ip6": ""},
  "server": [{"id": "a", "name": "A", "land": "L", "endpoint": "h:1", "pubkey": "p", "mtu": 1420, "dns": "d",
              "tarnung": {"jc": 1, "jmin": 2, "jmax": 3, "s1": 4, "s2": 5, "h1": 6, "h2": 7, "h3": 8, "h4": 9}}],
  "server_id": "a",
  "lan_erlauben": false,
  "beim_start_verbinden": true
})";

// One case of a table: what the test puts in place, and whether it is still as it was put.
struct Aufbau {
    const char* name;
    std::function<void()> anlegen;
    std::function<bool()> unveraendert;
};

// GUELTIG with one piece replaced.
std::string mit(const std::string& alt, const std::string& neu) {
    std::string t = GUELTIG;
    auto pos = t.find(alt);
    EXPECT_NE(pos, std::string::npos) << alt;
    return t.replace(pos, alt.size(), neu);
}

} // namespace

TEST_F(KontoDatei, PfadUnterDemKonfigurationsordner) {
    EXPECT_EQ(konto_pfad(), pfad());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(konto_pfad(), std::string(getenv("HOME")) + "/.config/veltovpn/konto.json");
}

TEST_F(KontoDatei, ErsterStartOhneDatei) {
    Daten d = daten_laden();
    EXPECT_EQ(d, Daten{});
    EXPECT_TRUE(d.lan_erlauben);
    EXPECT_FALSE(d.beim_start_verbinden);
}

TEST_F(KontoDatei, GespeicherteDateiByteGenau) {
    Daten d;
    d.name = "Ä\t\"/";
    d.server = {server_a()};
    daten_speichern(d);
    EXPECT_EQ(inhalt(pfad()), "{\n"
                              "  \"refresh_token\": null,\n"
                              "  \"name\": \"Ä\\t\\\"/\",\n"
                              "  \"geraet\": null,\n"
                              "  \"server\": [\n"
                              "    {\n"
                              "      \"id\": \"de-1\",\n"
                              "      \"name\": \"Frankfurt\",\n"
                              "      \"land\": \"Deutschland\",\n"
                              "      \"endpoint\": \"203.0.113.1:51820\",\n"
                              "      \"pubkey\": \"cHVi\",\n"
                              "      \"mtu\": 1420,\n"
                              "      \"dns\": \"10.0.0.1\",\n"
                              "      \"tarnung\": {\n"
                              "        \"jc\": 1,\n"
                              "        \"jmin\": 2,\n"
                              "        \"jmax\": 3,\n"
                              "        \"s1\": 4,\n"
                              "        \"s2\": 5,\n"
                              "        \"h1\": 6,\n"
                              "        \"h2\": 7,\n"
                              "        \"h3\": 8,\n"
                              "        \"h4\": 18446744073709551615\n"
                              "      },\n"
                              "      \"typ\": \"\"\n"
                              "    }\n"
                              "  ],\n"
                              "  \"server_id\": null,\n"
                              "  \"lan_erlauben\": true,\n"
                              "  \"beim_start_verbinden\": false\n"
                              "}");
    daten_speichern(Daten{});
    EXPECT_EQ(inhalt(pfad()), "{\n  \"refresh_token\": null,\n  \"name\": null,\n  \"geraet\": "
                              "null,\n  \"server\": [],\n  \"server_id\": null,\n  "
                              "\"lan_erlauben\": true,\n  \"beim_start_verbinden\": false\n}");
}

TEST_F(KontoDatei, GeheimnisseGeschuetztUndZurueckGelesen) {
    const Daten d = angemeldet();
    daten_speichern(d);
    const std::string text = inhalt(pfad());
    EXPECT_EQ(text.find(*d.refresh_token), std::string::npos);
    EXPECT_EQ(text.find(d.geraet->private_key), std::string::npos);
    EXPECT_EQ(text.rfind("{\n  \"refresh_token\": \"geschuetzt:", 0), 0u);
    EXPECT_NE(text.find("\"private_key\": \"geschuetzt:"), std::string::npos);
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(daten_laden(), d);

    EXPECT_EQ(modus(pfad()), 0600u);
    EXPECT_EQ(modus(ordner_ + "/veltovpn/konto.schluessel"), 0600u);
    EXPECT_FALSE(fs::exists(neu_pfad()));
}

TEST_F(KontoDatei, AlteDateiMitKlartextWirdGelesenUndGeschuetztGespeichert) {
    schreiben(GUELTIG);
    Daten d = daten_laden();
    EXPECT_EQ(d.refresh_token, "rt");
    EXPECT_EQ(d.geraet->private_key, "pk");
    EXPECT_EQ(d.server.at(0).typ, "");
    daten_speichern(d);
    EXPECT_EQ(inhalt(pfad()).find("\"pk\""), std::string::npos);
    EXPECT_EQ(inhalt(pfad()).find("\"rt\""), std::string::npos);
    EXPECT_EQ(daten_laden(), d);
}

TEST_F(KontoDatei, LesbareFormen) {
    struct Fall {
        const char* was;
        std::string text;
        bool angemeldet;
        size_t server;
        bool lan;
    };
    const Fall faelle[] = {
        {"nur {}", "{}", false, 0, true},
        {"Zeilenumbruch am Ende", std::string(GUELTIG) + "\r\n", true, 1, false},
        {"refresh_token null", mit(R"("refresh_token": "rt")", R"("refresh_token": null)"), false,
         1, false},
        {"ohne lan_erlauben", mit(R"("lan_erlauben": false,)", ""), true, 1, true},
        {"fremder Schlüssel doppelt",
         mit(R"("server_id": "a",)", R"("server_id": "a", "x": {"y": [1, -2.5]}, "x": 0,)"), true,
         1, false},
        {"Feldreihe", R"(["rt", null, null, [], null])", true, 0, true},
    };
    for (const Fall& f : faelle) {
        auto d = daten_aus_text(f.text);
        ASSERT_TRUE(d) << f.was;
        EXPECT_EQ(d->refresh_token.has_value(), f.angemeldet) << f.was;
        EXPECT_EQ(d->server.size(), f.server) << f.was;
        EXPECT_EQ(d->lan_erlauben, f.lan) << f.was;
    }
    auto ohne_server = daten_aus_text(R"({"refresh_token": "rt"})");
    ASSERT_TRUE(ohne_server);
    EXPECT_TRUE(ohne_server->server.empty());
    EXPECT_FALSE(ohne_server->beim_start_verbinden);
}

TEST_F(KontoDatei, UnlesbareDateiGibtDieVorgabe) {
    const std::string faelle[] = {
        "",
        "[]",
        "null",
        R"(["rt", null, null, []])",
        std::string(GUELTIG) + " x",
        "\xEF\xBB\xBF" + std::string(GUELTIG),
        mit("\"N\"", "\"\xC3\x28\""),
        mit(R"("server": [{)", R"("server": null, "y": [{)"),
        mit(R"("lan_erlauben": false)", R"("lan_erlauben": null)"),
        mit(R"("beim_start_verbinden": true)", R"("beim_start_verbinden": "true")"),
        mit(R"("name": "N",)", R"("name": "N", "name": "M",)"),
        mit(R"("ip": "10.0.0.2",)", R"("ip": "10.0.0.2", "ip": "x",)"),
        mit(R"("jc": 1,)", R"("jc": 1, "jc": 1,)"),
        mit(R"("mtu": 1420)", R"("mtu": 1420.0)"),
        mit(R"("mtu": 1420)", R"("mtu": 4294967296)"),
        mit(R"(, "ip6": "")", ""),
        mit(R"("h4": 9)", R"("h5": 9)"),
        mit(R"("refresh_token": "rt")", R"("refresh_token": "geschuetzt:nicht base64!")"),
        mit(R"("private_key": "pk")", R"("private_key": "geschuetzt:AAAA")"),
        mit(R"("refresh_token": "rt")",
            R"("refresh_token": "geschuetzt:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")"),
    };
    const Daten vorgabe{};
    for (const std::string& text : faelle) {
        EXPECT_FALSE(daten_aus_text(text)) << text;
        schreiben(text);
        EXPECT_EQ(daten_laden(), vorgabe) << text;
        EXPECT_EQ(inhalt(pfad()), text); // not rewritten
    }
}

// The protected values are read by the same strict base64 as the update's key and signature:
// anything after the value makes the file unreadable.
TEST_F(KontoDatei, GeschuetzterWertMitAnhangMachtDieDateiUnlesbar) {
    auto text = daten_text(angemeldet());
    ASSERT_TRUE(text);
    ASSERT_TRUE(daten_aus_text(*text));
    const auto anfang = text->find("geschuetzt:");
    const auto ende = text->find('"', anfang);
    for (const char* anhang : {"x", "A", "=", " ", "!"}) {
        std::string geaendert = *text;
        geaendert.insert(ende, anhang);
        EXPECT_FALSE(daten_aus_text(geaendert)) << anhang;
    }
}

TEST_F(KontoDatei, GeschuetzterWertEinesAnderenBenutzersMachtDieDateiUnlesbar) {
    daten_speichern(angemeldet());
    const std::string schluessel = ordner_ + "/veltovpn/konto.schluessel";
    std::ofstream(schluessel, std::ios::binary | std::ios::trunc) << std::string(32, 'x');
    EXPECT_EQ(daten_laden(), Daten{});
    fs::remove(schluessel);
    EXPECT_EQ(daten_laden(), Daten{});
}

TEST_F(KontoDatei, SpeichernLegtDenOrdnerAnUndUeberschreibtKontoNeu) {
    EXPECT_FALSE(fs::exists(ordner_ + "/veltovpn"));
    daten_speichern(angemeldet());
    EXPECT_EQ(daten_laden(), angemeldet());

    // A konto.neu left behind, wider open than it should be.
    std::ofstream(neu_pfad()) << "Rest";
    chmod(neu_pfad().c_str(), 0644);
    Daten d = angemeldet();
    d.server_id = "anderer";
    daten_speichern(d);
    EXPECT_EQ(daten_laden(), d);
    EXPECT_EQ(modus(pfad()), 0600u);
    EXPECT_FALSE(fs::exists(neu_pfad()));
}

TEST_F(KontoDatei, MisslungenesSchreibenLaesstKontoJsonStehen) {
    daten_speichern(angemeldet());
    const std::string vorher = inhalt(pfad());
    fs::create_directory(neu_pfad()); // neither removed nor written like a file
    daten_speichern(Daten{});
    EXPECT_EQ(inhalt(pfad()), vorher);
    EXPECT_EQ(daten_laden(), angemeldet());
    EXPECT_TRUE(fs::is_directory(neu_pfad()));
}

// Whatever stands at konto.neu is removed and the file made anew: a pipe there would hold the
// window's thread in the open, a link would carry the account to wherever it points.
TEST_F(KontoDatei, WasAnKontoNeuStehtWirdEntferntNichtBeschrieben) {
    const std::string ziel = ordner_ + "/ziel";
    const Aufbau faelle[] = {
        {"Pipe", [&] { ASSERT_EQ(mkfifo(neu_pfad().c_str(), 0644), 0) << std::strerror(errno); },
         [] { return true; }},
        {"Verweis auf eine Datei",
         [&] {
             std::ofstream(ziel) << "fremd";
             chmod(ziel.c_str(), 0644);
             fs::create_symlink(ziel, neu_pfad());
         },
         [&] { return inhalt(ziel) == "fremd" && modus(ziel) == 0644u; }},
        {"Verweis ins Leere", [&] { fs::create_symlink(ziel, neu_pfad()); },
         [&] { return !fs::exists(fs::symlink_status(ziel)); }},
    };
    Daten d = angemeldet();
    d.server_id = "anderer";
    for (const Aufbau& f : faelle) {
        SCOPED_TRACE(f.name);
        fs::remove_all(ordner_ + "/veltovpn");
        fs::remove(ziel);
        daten_speichern(angemeldet());
        f.anlegen();
        speichern_ohne_warten(d);
        EXPECT_TRUE(f.unveraendert());
        EXPECT_FALSE(fs::is_symlink(pfad()));
        EXPECT_EQ(modus(pfad()), 0600u);
        EXPECT_EQ(daten_laden(), d);
        EXPECT_FALSE(fs::exists(fs::symlink_status(neu_pfad())));
    }
}

TEST_F(KontoDatei, OhneSchutzWirdNichtsImKlartextGeschrieben) {
    daten_speichern(Daten{});
    const std::string vorher = inhalt(pfad());
    // A broken key file: the secrets cannot be protected, so the save is skipped.
    std::ofstream(ordner_ + "/veltovpn/konto.schluessel", std::ios::trunc) << "kurz";
    daten_speichern(angemeldet());
    EXPECT_EQ(inhalt(pfad()), vorher);
    EXPECT_FALSE(daten_text(angemeldet()));
}

// GUELTIG filled with trailing white space (which the reader accepts) to `groesse` bytes.
std::string gueltig_mit_groesse(std::size_t groesse) {
    std::string t = GUELTIG;
    t.append(groesse - t.size(), ' ');
    return t;
}

// What cannot be read for its kind, its size or because the system refuses it may still hold
// the account: the window starts signed out, and no save destroys the file while that lasts.
TEST_F(KontoDatei, WasSichNichtLesenLaesstGibtDieVorgabeUndBleibtStehen) {
    const std::string ordner = ordner_ + "/veltovpn";
    const std::string zu_gross = gueltig_mit_groesse(KONTO_GRENZE + 1);
    const Aufbau faelle[] = {
        {"FIFO", [&] { ASSERT_EQ(mkfifo(pfad().c_str(), 0600), 0) << std::strerror(errno); },
         [&] {
             struct stat st {};
             return lstat(pfad().c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
        {"Verweis auf /dev/zero", [&] { fs::create_symlink("/dev/zero", pfad()); },
         [&] { return fs::is_symlink(pfad()) && fs::read_symlink(pfad()) == "/dev/zero"; }},
        {"Ordner", [&] { fs::create_directory(pfad()); },
         [&] { return fs::is_directory(pfad()) && fs::is_empty(pfad()); }},
        {"ein Byte über der Grenze", [&] { schreiben(zu_gross); },
         [&] { return inhalt(pfad()) == zu_gross; }},
        // A regular file, by its kind and size, whose read fails with an I/O error: this
        // process's own memory at address 0, which is never mapped.
        {"Ein-/Ausgabefehler",
         [&] {
             fs::create_symlink("/proc/self/mem", pfad());
             auto r = plattform::datei_lesen_begrenzt(pfad(), KONTO_GRENZE);
             ASSERT_FALSE(r);
             EXPECT_TRUE(r.fehler().ends_with("(os error 5)")) << r.fehler();
         },
         [&] { return fs::is_symlink(pfad()) && fs::read_symlink(pfad()) == "/proc/self/mem"; }},
    };
    for (const Aufbau& f : faelle) {
        SCOPED_TRACE(f.name);
        fs::remove_all(ordner);
        fs::create_directories(ordner);
        f.anlegen();
        EXPECT_EQ(laden_ohne_warten(), Daten{});
        // A later save, e.g. after signing in, must not destroy what could not be read.
        daten_speichern(angemeldet());
        EXPECT_TRUE(f.unveraendert());
        EXPECT_FALSE(fs::exists(ordner + "/konto.neu"));
    }
}

// Access denied: konto.json of mode 000, read by a thread without the capabilities by which
// root reads whatever it likes (the rest of the process keeps them: on Linux they belong to a
// thread; for a normal user nothing changes). Once the file can be read again, so can the account.
TEST_F(KontoDatei, VerweigerterZugriffBehaeltDasKontoBisEsWiederLesbarIst) {
    daten_speichern(angemeldet());
    const std::string vorher = inhalt(pfad());
    ASSERT_EQ(chmod(pfad().c_str(), 0), 0);
    std::thread([&] {
        __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct faehig[2]{};
        ASSERT_EQ(syscall(SYS_capget, &kopf, faehig), 0) << std::strerror(errno);
        faehig[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ASSERT_EQ(syscall(SYS_capset, &kopf, faehig), 0) << std::strerror(errno);
        gesperrt_pruefen(EACCES);
    }).join();
    EXPECT_EQ(modus(pfad()), 0u);
    ASSERT_EQ(chmod(pfad().c_str(), 0600), 0);
    EXPECT_EQ(inhalt(pfad()), vorher);
    EXPECT_EQ(daten_laden(), angemeldet());
}

TEST_F(KontoDatei, GewoehnlicheDateiAuchHinterEinemVerweisBisZurGrenze) {
    Daten erwartet = *daten_aus_text(GUELTIG);
    schreiben(gueltig_mit_groesse(KONTO_GRENZE));
    EXPECT_EQ(daten_laden(), erwartet);

    const std::string echt = ordner_ + "/woanders.json";
    fs::rename(pfad(), echt);
    fs::create_symlink(echt, pfad());
    EXPECT_EQ(daten_laden(), erwartet);
}

TEST_F(KontoDatei, FehlendeOderKaputteDateiErsetztDasSpeichern) {
    const std::string ordner = ordner_ + "/veltovpn";
    struct Fall {
        const char* name;
        std::function<void()> anlegen;
    };
    const Fall faelle[] = {
        {"fehlt", [] {}},
        {"Verweis ins Leere", [&] { fs::create_symlink(ordner_ + "/gibt-es-nicht", pfad()); }},
        {"kein JSON", [&] { schreiben("kein JSON"); }},
        {"Server ohne Tarnung", [&] { schreiben(mit(R"("tarnung")", R"("tarn")")); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fs::remove_all(ordner);
        fs::create_directories(ordner);
        f.anlegen();
        EXPECT_EQ(daten_laden(), Daten{});
        daten_speichern(angemeldet());
        EXPECT_EQ(daten_laden(), angemeldet());
    }
}
