/*
 * Follows an update from the signed offer to the start of its installer. uebergeben() sets up the
 * service, lets update_suchen find the offer and hands it to installer_uebergeben, which downloads
 * the file, compares its SHA-256 with the signed one and only then launches PowerShell. The texts
 * meant for the user collect in status, and the file protokoll exists only if something was
 * started. Further tests call the download functions directly, to check the size bound and that
 * the digest is taken while writing.
 */
#include "plattform/plattform.hpp"
#include "update/client.hpp"
#include "update/installation.hpp"
#include "update/suchen.hpp"
#include "update/uebergabe.hpp"
#include "welt_fixture.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

using welt::Download;
using welt::UpdateSchalter;

namespace {
// A missing file gives 0 just like an empty one, so callers check the download's result first.
std::uint64_t groesse(const std::string& pfad) {
    struct stat st {};
    return ::stat(pfad.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The names in a folder, sorted.
std::vector<std::string> eintraege(const std::string& ordner) {
    std::vector<std::string> namen;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(ordner, ec))
        namen.push_back(e.path().filename().string());
    // The directory's own order is unspecified, so the names are sorted to be comparable.
    std::sort(namen.begin(), namen.end());
    return namen;
}

std::string inhalt(const std::string& pfad) {
    auto i = plattform::datei_lesen(pfad);
    // The substitute text matches no expected content, so an unreadable file shows up as a plain
    // mismatch.
    return i ? *i : "(nicht lesbar)";
}

// Differs from the installer the server sends, so a test can tell whether the old file survived or
// was replaced.
const std::string ALTER_INSTALLER = "der geprüfte Installer vom letzten Mal";
} // namespace

class Uebergabe : public UpdateWelt {
  protected:
    // Grows with each hand-over; a test that runs several must clear it in between.
    std::vector<std::string> status;

    // The offer as the check finds it, then the hand-over.
    Ergebnis<void> uebergeben(UpdateSchalter s, bool wieder_verbinden = false) {
        dienst.setzen(s);
        auto angebot = update_suchen(e);
        // This text is none of the hand-over's own, so a case that fails already at the search is
        // not mistaken for the expected failure.
        if (!angebot || !angebot->has_value()) return fehler("kein Angebot");
        // The first star opens the result and the second the optional, which is why both were
        // checked above.
        return installer_uebergeben(**angebot, wieder_verbinden, e,
                                    [&](std::string t) { status.push_back(std::move(t)); });
    }
};

TEST_F(Uebergabe, PassenderInstallerWirdGestartet) {
    auto r = uebergeben({});
    ASSERT_TRUE(r) << r.fehler();
    EXPECT_EQ(status, std::vector<std::string>{"Starte die Installation …"});
    auto inhalt = plattform::datei_lesen(installer_pfad());
    ASSERT_TRUE(inhalt);
    EXPECT_EQ(*inhalt, welt::UpdateDienst::installer()); // stays after the hand-over

    auto args = powershell_argumente();
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], "-NoProfile");
    EXPECT_EQ(args[1], "-WindowStyle");
    EXPECT_EQ(args[2], "Hidden");
    EXPECT_EQ(args[3], "-Command");
    std::string installer = installer_pfad();
    // The test path contains O'Neil on purpose: inside the command its quote must be doubled,
    // while the file on disk keeps the single one.
    installer.replace(installer.find("O'Neil"), 6, "O''Neil");
    // The whole command is one argument. Its last path is that of the running program, here the
    // test itself.
    EXPECT_EQ(args[4], "Start-Sleep -Seconds 1; Start-Process -FilePath '" + installer +
                           "' -ArgumentList '/S' -Verb RunAs -Wait; Start-Process -FilePath '" +
                           *plattform::programm_pfad() + "'");
    EXPECT_EQ(w.letzte("/veltovpn/download/veltovpn-setup-0.2.6.exe")->kopfwert("User-Agent"),
              "VeltoVPN/0.2.5");
}

TEST_F(Uebergabe, PruefsummeInGrossbuchstabenPasst) {
    // The signed digest may be in capitals; the comparison ignores case through the whole path,
    // not just in pruefsumme_gleich.
    EXPECT_TRUE(uebergeben({.sha256_gross = true}));
}

TEST_F(Uebergabe, Ablehnungen) {
    const std::string richtig = welt::UpdateDienst::pruefsumme(welt::UpdateDienst::installer());
    struct Fall {
        const char* name;
        UpdateSchalter schalter;
        const char* fehler;
        bool datei_bleibt;
    };
    // A refused request and a body that breaks off have different texts. The last two rows carry
    // the right digest with something around it, which is not trimmed but treated as a mismatch.
    const Fall faelle[] = {
        {"404", {.download = Download::NichtDa}, "Download fehlgeschlagen", false},
        {"Abbruch", {.download = Download::Abbruch}, "Download abgebrochen", false},
        {"andere Prüfsumme",
         {.sha256 = std::string(64, '0')},
         "Prüfsumme des Updates stimmt nicht – Update verworfen",
         false},
        {"Leerzeichen um Prüfsumme",
         {.sha256 = " " + richtig + " "},
         "Prüfsumme des Updates stimmt nicht – Update verworfen",
         false},
        {"0x davor",
         {.sha256 = "0x" + richtig},
         "Prüfsumme des Updates stimmt nicht – Update verworfen",
         false},
    };
    for (const auto& f : faelle) {
        // Each case starts with no folder and no messages, so nothing left by the case before can
        // decide the result.
        plattform::ordner_entfernen(download_ordner());
        status.clear();
        auto r = uebergeben(f.schalter);
        ASSERT_FALSE(r) << f.name;
        EXPECT_EQ(r.fehler(), f.fehler) << f.name;
        // The start message is sent only after the digest has matched.
        EXPECT_TRUE(status.empty()) << f.name;
        EXPECT_EQ(plattform::existiert(installer_pfad()), f.datei_bleibt) << f.name;
    }
    EXPECT_FALSE(plattform::existiert(protokoll)); // nothing was ever started
}

TEST_F(Uebergabe, OhnePowershellKeinStart) {
    // With no usable PATH the PowerShell program is not found. Download and check still succeed,
    // which is why the start message below has already been sent.
    welt::umgebung_setzen("PATH", "/nonexistent");
    EXPECT_EQ(uebergeben({}).fehler(), "Die Installation konnte nicht gestartet werden");
    EXPECT_EQ(status, std::vector<std::string>{"Starte die Installation …"});
}

TEST_F(Uebergabe, DownloadOrdnerNichtAnlegbar) {
    // A file where the folder should be: the system's text reaches the user.
#ifdef _WIN32
    // Windows names no missing local application data folder, so the file stands in the place
    // of the program's own folder below it.
    ASSERT_TRUE(plattform::datei_schreiben(download_ordner(), "x"));
    const char* code = "(os error 183)"; // ERROR_ALREADY_EXISTS
#else
    ASSERT_TRUE(plattform::ordner_anlegen(ordner + "/O'Neil"));
    ASSERT_TRUE(plattform::datei_schreiben(ordner + "/O'Neil/AppData", "x"));
    const char* code = "(os error 20)"; // ENOTDIR
#endif
    auto r = uebergeben({});
    ASSERT_FALSE(r);
    // Only the error number is compared, since the system's wording can vary with platform and
    // language.
    EXPECT_NE(r.fehler().find(code), std::string::npos) << r.fehler();
}

TEST_F(Uebergabe, ServerWegGibtDownloadFehlgeschlagen) {
    dienst.setzen({});
    auto angebot = update_suchen(e);
    ASSERT_TRUE(angebot && angebot->has_value());
    // The offer comes from the working server; only the download meets the broken connection.
    Einstellungen ab = w.abbruch_einstellungen();
    auto r = installer_uebergeben(**angebot, false, ab, [](std::string) {});
    EXPECT_EQ(r.fehler(), "Download fehlgeschlagen");
}

TEST_F(Uebergabe, KoerperGrenzeBeimHerunterladen) {
    // The cut at a small bound, so the edge is checked without moving 200 MiB.
    auto client = update_client(e);
    ASSERT_TRUE(client);
    const std::string ziel = ordner + "/stueck";
    const std::string url = e.download_basis + "veltovpn-setup-0.2.6.exe";
    struct Fall {
        std::uint64_t body, grenze, erwartet;
    };
    // A body of exactly the bound is kept whole, one byte more is cut to 10'000, and 8'193 places
    // the cut one byte past 8 KiB. The last case has an empty body.
    for (auto f : {Fall{10'000, 10'000, 10'000}, Fall{10'001, 10'000, 10'000},
                   Fall{100'000, 8'193, 8'193}, Fall{0, 10, 0}}) {
        dienst.setzen({.download = Download::Gross, .gross_bytes = f.body});
        auto digest = herunterladen(*client, url, ziel, f.grenze);
        // Cutting at the bound is not an error here; a body that was too long is caught later,
        // because its digest does not match.
        ASSERT_TRUE(digest) << f.body;
        EXPECT_EQ(groesse(ziel), f.erwartet) << f.body;
        // The digest is that of the bytes stored, not of the body sent.
        EXPECT_EQ(*digest, welt::UpdateDienst::gross_pruefsumme(f.erwartet)) << f.body;
        auto inhalt = plattform::datei_lesen(ziel);
        ASSERT_TRUE(inhalt);
        // Samples every 997th byte, 11 positions in a file of 10'000. As 997 is prime, the samples
        // do not keep hitting the same place within blocks of a power of two.
        for (std::uint64_t i = 0; i < inhalt->size(); i += 997) {
            ASSERT_EQ(static_cast<std::uint8_t>((*inhalt)[i]), welt::UpdateDienst::gross_byte(i));
        }
    }
}

#ifdef __linux__
namespace {
// Names of the files in a folder that were read from while it was watched.
class Lesezugriffe {
  public:
    // Without IN_NONBLOCK, namen() would wait forever once the pending events were read.
    explicit Lesezugriffe(const std::string& ordner)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // IN_ACCESS reports reads but not writes. The watch covers the files directly in the
        // folder and not those in subfolders.
        if (fd_ >= 0) ::inotify_add_watch(fd_, ordner.c_str(), IN_ACCESS);
    }
    ~Lesezugriffe() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool bereit() const { return fd_ >= 0; }
    // Takes the pending events out of the queue, so a second call returns only what has happened
    // since.
    std::vector<std::string> namen() const {
        std::vector<std::string> namen;
        // The kernel writes inotify_event records into the buffer, so it must be aligned for them.
        alignas(inotify_event) char puffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, puffer, sizeof puffer)) > 0) {
            for (char* p = puffer; p < puffer + n;) {
                auto* ereignis = reinterpret_cast<inotify_event*>(p);
                // An event about the folder itself has len 0 and no name.
                if (ereignis->len > 0) namen.emplace_back(ereignis->name);
                // Records vary in length: len counts the name with its padding, so header plus len
                // leads to the next one.
                p += sizeof(inotify_event) + ereignis->len;
            }
        }
        return namen;
    }

  private:
    int fd_;
};
} // namespace

TEST_F(Uebergabe, DownloadWirdNichtZurueckgelesen) {
    // The digest is taken on the way to the file: nothing in the folder is read, neither the
    // temporary file nor the installer it becomes.
    constexpr std::uint64_t body = 1 << 20;
    dienst.setzen({.download = Download::Gross, .gross_bytes = body});
    auto client = update_client(e);
    ASSERT_TRUE(client);
    // Must exist before the download starts, since inotify reports only what happens after the
    // watch is set. The target below therefore also lies directly in this folder.
    Lesezugriffe lesen(ordner);
    ASSERT_TRUE(lesen.bereit());
    auto r = geprueft_herunterladen(*client, e.download_basis + "veltovpn-setup-0.2.6.exe",
                                    ordner + "/einmal", welt::UpdateDienst::gross_pruefsumme(body));
    ASSERT_TRUE(r) << r.fehler();
    EXPECT_EQ(groesse(ordner + "/einmal"), body);
    EXPECT_EQ(lesen.namen(), std::vector<std::string>{});
}
#endif

TEST_F(Uebergabe, GenauZweihundertMiBWerdenGeprueft) {
    // The bound itself is still allowed; the next test shows that one byte more is not.
    auto r = uebergeben({.download = Download::Gross, .gross_bytes = DOWNLOAD_GRENZE});
    ASSERT_TRUE(r) << r.fehler();
    EXPECT_EQ(groesse(installer_pfad()), DOWNLOAD_GRENZE);
}

TEST_F(Uebergabe, LaengererKoerperWirdAbgeschnittenUndVerworfen) {
    // Only the first DOWNLOAD_GRENZE bytes are stored, so their digest cannot match the one signed
    // for the full body.
    auto r = uebergeben({.download = Download::Gross, .gross_bytes = DOWNLOAD_GRENZE + 1});
    EXPECT_EQ(r.fehler(), "Prüfsumme des Updates stimmt nicht – Update verworfen");
    EXPECT_FALSE(plattform::existiert(installer_pfad()));
}

TEST_F(Uebergabe, ZieldateiNichtAnlegbar) {
    // A folder in the installer's place: the system's text, and nothing is started.
    ASSERT_TRUE(plattform::ordner_anlegen(installer_pfad()));
    auto r = uebergeben({});
    ASSERT_FALSE(r);
#ifdef _WIN32
    const char* code = "(os error 5)"; // ERROR_ACCESS_DENIED
#else
    const char* code = "(os error 21)"; // EISDIR
#endif
    EXPECT_NE(r.fehler().find(code), std::string::npos) << r.fehler();
    EXPECT_TRUE(status.empty());
    // The folder standing in the way is the only entry, so the temporary file was removed after
    // the failure.
    EXPECT_EQ(eintraege(daten + "/veltovpn"), std::vector<std::string>{"veltovpn-setup-0.2.6.exe"});
}

TEST_F(Uebergabe, FehlschlagLaesstNichtsZurueckUndDenAltenInstallerStehen) {
    struct Fall {
        const char* name;
        UpdateSchalter schalter;
        const char* fehler;
    };
    const Fall faelle[] = {
        {"Abbruch", {.download = Download::Abbruch}, "Download abgebrochen"},
        {"andere Prüfsumme",
         {.sha256 = std::string(64, '0')},
         "Prüfsumme des Updates stimmt nicht – Update verworfen"},
        {"404", {.download = Download::NichtDa}, "Download fehlgeschlagen"},
        {"länger als 200 MiB",
         {.download = Download::Gross, .gross_bytes = DOWNLOAD_GRENZE + 1},
         "Prüfsumme des Updates stimmt nicht – Update verworfen"},
    };
    const std::string download = daten + "/veltovpn";
    for (const auto& f : faelle) {
        // Clears the data folder and puts the old installer back, so each case proves on its own
        // that it is kept.
        plattform::ordner_entfernen(daten);
        ASSERT_TRUE(plattform::ordner_anlegen(download));
        ASSERT_TRUE(plattform::datei_schreiben(installer_pfad(), ALTER_INSTALLER));
        auto r = uebergeben(f.schalter);
        ASSERT_FALSE(r) << f.name;
        EXPECT_EQ(r.fehler(), f.fehler) << f.name;
        // A single name means that no partial or temporary file stayed beside the old installer.
        EXPECT_EQ(eintraege(download), std::vector<std::string>{"veltovpn-setup-0.2.6.exe"})
            << f.name;
        EXPECT_EQ(inhalt(installer_pfad()), ALTER_INSTALLER) << f.name;
    }
    EXPECT_FALSE(plattform::existiert(protokoll));
}

TEST_F(Uebergabe, GelungenerDownloadErsetztDenAltenInstaller) {
    const std::string download = daten + "/veltovpn";
    ASSERT_TRUE(plattform::ordner_anlegen(download));
    ASSERT_TRUE(plattform::datei_schreiben(installer_pfad(), ALTER_INSTALLER));
    auto r = uebergeben({});
    ASSERT_TRUE(r) << r.fehler();
    // The new file takes the old one's place under the same name, and no temporary file remains.
    EXPECT_EQ(eintraege(download), std::vector<std::string>{"veltovpn-setup-0.2.6.exe"});
    EXPECT_EQ(inhalt(installer_pfad()), welt::UpdateDienst::installer());
}
