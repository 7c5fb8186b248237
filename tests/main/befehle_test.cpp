// Every switch of the command line, run as the real program; the simulator records what
// sc.exe and amneziawg.exe were asked, in order.
#include "plattform/netz.hpp"
#include "plattform/plattform.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Runs the built veltovpn binary as a child process and checks its exit code, both output streams,
// the files it leaves and the calls logged by the simulated tools. SetUp builds a private folder
// tree and points the environment at it; a test may then place files or failure switches before
// starten runs the program and aufrufe reads the log back. The log grows over several starts
// within one test. A missing log reads as empty text, which is how a test sees that no tool was
// called.
std::string lesen(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class Befehle : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process number plus test name keep test programs running side by side out of each
        // other's folders.
        ordner_ = fs::temp_directory_path() /
                  ("velto-main-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of the same name; create_symlink below
        // would throw on an existing link.
        fs::remove_all(ordner_);
        fs::create_directories(ordner_ / "sim");
        fs::create_directories(ordner_ / "pf" / "AmneziaWG");
        fs::create_directories(ordner_ / "daten" / "VeltoVPN");
        fs::path attrappen = fs::path(VELTOVPN_BUILD) / "attrappen";
        fs::create_symlink(attrappen / "amneziawg.exe",
                           ordner_ / "pf" / "AmneziaWG" / "amneziawg.exe");
        ::setenv("VELTO_SIM", (ordner_ / "sim").c_str(), 1);
        ::setenv("ProgramData", (ordner_ / "daten").c_str(), 1);
        ::setenv("ProgramFiles", (ordner_ / "pf").c_str(), 1);
        ::unsetenv("ProgramW6432");
        // No display: a window start fails at once with its start error instead of opening.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // Static, so the original PATH is read once per process. Reading it in each SetUp would
        // put the simulator's folder in front again for every test.
        static const std::string pfad = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        ::setenv("PATH", (attrappen.string() + ":" + pfad).c_str(), 1);
    }
    // remove_all deletes the amneziawg.exe link itself, not the file it points to. The environment
    // variables stay set until the next SetUp overwrites them.
    void TearDown() override { fs::remove_all(ordner_); }

    plattform::Prozessausgang starten(const std::vector<std::string>& argumente) {
        auto r =
            plattform::prozess_ausfuehren(fs::path(VELTOVPN_BUILD) / "veltovpn", argumente, 30000);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.fehler());
        // After a failed start the code -1 also fails the caller's comparison with 0 or 1; the
        // empty outputs alone could pass for a silent success.
        return r.ok() ? *r : plattform::Prozessausgang{-1, "", ""};
    }
    // One line per call: the program, then its arguments, separated by tabs.
    std::string aufrufe() { return lesen(ordner_ / "sim" / "aufrufe.log"); }
    // Even empty content creates the file, so its mere presence can serve as the switch. Must be
    // called before starten.
    void schalten(const std::string& name, const std::string& inhalt = "") {
        std::ofstream(ordner_ / "sim" / name) << inhalt;
    }

    fs::path ordner_;
};

// A plain pointer, so tests that append further lines wrap it in std::string first.
const char* const ENTFERNEN = "amneziawg\t/uninstalltunnelservice\tVeltoVPN\n";
} // namespace

TEST_F(Befehle, VersionSchreibtGenauDieZeile) {
    // With --version in first place, a following --dienst changes nothing. The window test below
    // has the reverse: --version in second place is not heeded.
    for (auto argumente :
         std::vector<std::vector<std::string>>{{"--version"}, {"--version", "--dienst"}}) {
        auto r = starten(argumente);
        EXPECT_EQ(r.ausgabe, "VeltoVPN 0.2.5\n");
        EXPECT_EQ(r.fehler, "");
        EXPECT_EQ(r.code, 0);
    }
    EXPECT_EQ(aufrufe(), "");
}

TEST_F(Befehle, AlleAnderenArgumenteOeffnenDasFenster) {
    // Without a display the window branch ends with the start error line and exit code 1.
    for (auto argumente : std::vector<std::vector<std::string>>{{},
                                                                {"--help"},
                                                                {"--Verbinden"},
                                                                {"--verbinden=1"},
                                                                {"-verbinden"},
                                                                {"--verbinden"},
                                                                {"--verbinden", "--version"},
                                                                {"--version "},
                                                                {"--dienst-installieren2"},
                                                                {"--VERSION"},
                                                                {""},
                                                                {"--dienst "},
                                                                {"--deinstallieren-"}}) {
        auto r = starten(argumente);
        // The message guards against the case without arguments, where argumente[0] would not
        // exist.
        EXPECT_EQ(r.code, 1) << (argumente.empty() ? "" : argumente[0]);
        EXPECT_EQ(r.ausgabe, "");
        EXPECT_TRUE(r.fehler.starts_with("VeltoVPN: ")) << r.fehler;
        EXPECT_TRUE(r.fehler.ends_with("\n"));
        // The first line break is also the last character, so the error is exactly one line. On
        // empty text both sides would be npos and match; the prefix check above catches that case.
        EXPECT_EQ(r.fehler.find('\n'), r.fehler.size() - 1);
    }
    EXPECT_EQ(aufrufe(), "");
}

TEST_F(Befehle, AufraeumenBautDenTunnelAb) {
    std::ofstream(ordner_ / "daten" / "VeltoVPN" / "VeltoVPN.conf") << "[Interface]\r\n";
    auto r = starten({"--aufraeumen"});
    EXPECT_EQ(r.code, 0);
    // The joined text is empty only if both streams are.
    EXPECT_EQ(r.ausgabe + r.fehler, "");
    EXPECT_EQ(aufrufe(), ENTFERNEN);
    EXPECT_FALSE(fs::exists(ordner_ / "daten" / "VeltoVPN" / "VeltoVPN.conf"));
    // Only the configuration goes; the folder itself stays, unlike with --deinstallieren.
    EXPECT_TRUE(fs::exists(ordner_ / "daten" / "VeltoVPN"));
}

TEST_F(Befehle, DeinstallierenEntferntTunnelDienstUndOrdner) {
    std::ofstream(ordner_ / "daten" / "VeltoVPN" / "VeltoVPN.conf") << "x";
    // A filled subfolder makes sure the removal is recursive, as a plain directory delete fails on
    // a folder with content.
    fs::create_directories(ordner_ / "daten" / "VeltoVPN" / "unter");
    std::ofstream(ordner_ / "daten" / "VeltoVPN" / "unter" / "rest") << "y";
    // A sibling beside the program's folder shows that the removal does not reach up into
    // ProgramData.
    std::ofstream(ordner_ / "daten" / "nachbar") << "bleibt";
    auto r = starten({"--deinstallieren"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.ausgabe + r.fehler, "");
    // The order counts: the tunnel goes first, then the service is stopped, and only then deleted.
    EXPECT_EQ(aufrufe(), std::string(ENTFERNEN) + "sc\tstop\tVeltoVPN\nsc\tdelete\tVeltoVPN\n");
    EXPECT_FALSE(fs::exists(ordner_ / "daten" / "VeltoVPN"));
    EXPECT_TRUE(fs::exists(ordner_ / "daten" / "nachbar"));
}

TEST_F(Befehle, DeinstallierenOhneDienstUndOrdnerLaeuftDurch) {
    fs::remove_all(ordner_ / "daten" / "VeltoVPN");
    schalten("sc.fehler", "[SC] OpenService FAILED 1060:\n");
    schalten("amneziawg.fehler");
    auto r = starten({"--deinstallieren"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.ausgabe + r.fehler, "");
    // The same three calls as in the successful case: a failing step does not keep the later ones
    // from running.
    EXPECT_EQ(aufrufe(), std::string(ENTFERNEN) + "sc\tstop\tVeltoVPN\nsc\tdelete\tVeltoVPN\n");
}

// In the foreground with another program on the port: the error on standard error and exit
// code 1, after the left-over tunnel was removed.
TEST_F(Befehle, DienstMitBelegtemPortEndetMitFehler) {
    // The listener lives until the end of the test, so the port is still taken while the child
    // tries to bind it.
    auto belegt = plattform::tcp_lauschen("127.0.0.1", 47391, 1);
    ASSERT_TRUE(belegt.ok()) << belegt.fehler();
    auto r = starten({"--dienst"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.ausgabe, "");
    EXPECT_EQ(r.fehler, "Port: Address already in use (os error 98)\n");
    // Only the beginning of the log is fixed here; calls after the removal would not fail the
    // test.
    EXPECT_TRUE(aufrufe().starts_with(ENTFERNEN)) << aufrufe();
}

TEST_F(Befehle, DienstInstallierenErsetztDenDienst) {
    // Resolved through symbolic links, because the registered path is compared character by
    // character.
    std::string exe = fs::canonical(fs::path(VELTOVPN_BUILD) / "veltovpn").string();
    auto r = starten({"--dienst-installieren"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.ausgabe + r.fehler, "");
    // The old service is stopped and deleted before create. The inner quotes keep an exe path with
    // spaces apart from --dienst, and binPath= and its value are two separate arguments, as sc.exe
    // expects.
    EXPECT_EQ(aufrufe(), "sc\tstop\tVeltoVPN\n"
                         "sc\tdelete\tVeltoVPN\n"
                         "sc\tcreate\tVeltoVPN\tbinPath=\t\"" +
                             exe +
                             "\" --dienst\tstart=\tauto\tDisplayName=\tVeltoVPN-Dienst\n"
                             "sc\tdescription\tVeltoVPN\tBaut den VeltoVPN-Tunnel auf. Speichert "
                             "keine Verbindungsdaten.\n"
                             "sc\tstart\tVeltoVPN\n");
}

TEST_F(Befehle, DienstInstallierenOhneCreateKeineBeschreibungUndKeinStart) {
    schalten("sc.fehler", "[SC] CreateService FAILED 1072:\n");
    auto r = starten({"--dienst-installieren"});
    // Exit code 0 even though the service was not created; the failure shows only in the calls
    // that are absent.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.ausgabe + r.fehler, "");
    std::string log = aufrufe();
    EXPECT_TRUE(log.starts_with("sc\tstop\tVeltoVPN\nsc\tdelete\tVeltoVPN\nsc\tcreate\tVeltoVPN\t"))
        << log;
    EXPECT_EQ(log.find("description"), std::string::npos);
    // The tabs on both sides matter: a start call contains them, while the create line has
    // "start=" followed by a tab and does not match.
    EXPECT_EQ(log.find("\tstart\t"), std::string::npos);
}
