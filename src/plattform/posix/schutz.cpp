// Data protection for the current user on POSIX: values sealed with libsodium's secretbox under
// a per-user 32-byte key kept in a file of mode 0600 beside konto.json. A sealed value is
// nonce (24 bytes) followed by the box; it opens only with that user's key file.
#include "../plattform.hpp"
#include "besitz.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plattform {

namespace {

using Schluessel = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key when it goes out of scope.
struct Geheim {
    Schluessel s{};
    ~Geheim() { sodium_memzero(s.data(), s.size()); }
};

std::string schluessel_pfad() {
    std::string basis = ordner_roaming().value_or(".");
    return pfad_verbinden(pfad_verbinden(basis, "veltovpn"), "konto.schluessel");
}

Ergebnis<void> lesen(const std::string& pfad, Geheim& g) {
    Fd fd(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) return fehler(letzter_systemfehler());
    size_t gelesen = 0;
    while (gelesen < g.s.size()) {
        ssize_t n = ::read(fd.get(), g.s.data() + gelesen, g.s.size() - gelesen);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fehler("Schlüsseldatei ungültig");
        gelesen += static_cast<size_t>(n);
    }
    char mehr;
    if (::read(fd.get(), &mehr, 1) != 0) return fehler("Schlüsseldatei ungültig");
    return {};
}

// A new key goes to a temporary name first and is then linked in place, so a concurrent
// reader sees either no key file or a whole one, and the first of two creators wins.
Ergebnis<void> anlegen(const std::string& pfad, Geheim& g) {
    std::error_code ec;
    if (auto ordner = elternordner(pfad)) std::filesystem::create_directories(*ordner, ec);
    randombytes_buf(g.s.data(), g.s.size());
    std::string tmp = pfad + ".neu" + std::to_string(::getpid());
    {
        Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd) return fehler(letzter_systemfehler());
        if (::write(fd.get(), g.s.data(), g.s.size()) != static_cast<ssize_t>(g.s.size()) ||
            ::fsync(fd.get()) != 0) {
            std::string text = letzter_systemfehler();
            ::unlink(tmp.c_str());
            return fehler(text);
        }
    }
    int rc = ::link(tmp.c_str(), pfad.c_str());
    int fehlernr = errno;
    ::unlink(tmp.c_str());
    if (rc == 0) return {};
    if (fehlernr == EEXIST) return lesen(pfad, g);
    return fehler(systemfehler_text(fehlernr));
}

Ergebnis<void> schluessel(bool neu_erlaubt, Geheim& g) {
    if (sodium_init() < 0) return fehler("libsodium nicht verfügbar");
    std::string pfad = schluessel_pfad();
    auto r = lesen(pfad, g);
    if (!r && neu_erlaubt && !existiert(pfad)) return anlegen(pfad, g);
    return r;
}

} // namespace

Ergebnis<std::string> daten_schuetzen(std::string_view klartext) {
    Geheim g;
    if (auto r = schluessel(true, g); !r) return r.als_fehler();
    std::string aus(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + klartext.size(),
                    '\0');
    auto* p = reinterpret_cast<unsigned char*>(aus.data());
    randombytes_buf(p, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(p + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(klartext.data()), klartext.size(),
                          p, g.s.data());
    return aus;
}

Ergebnis<std::string> daten_entschuetzen(std::string_view geschuetzt) {
    if (geschuetzt.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return fehler("Geschützte Daten ungültig");
    }
    Geheim g;
    if (auto r = schluessel(false, g); !r) return r.als_fehler();
    const auto* p = reinterpret_cast<const unsigned char*>(geschuetzt.data());
    std::string klar(geschuetzt.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES,
                     '\0');
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(klar.data()), p + crypto_secretbox_NONCEBYTES,
            geschuetzt.size() - crypto_secretbox_NONCEBYTES, p, g.s.data()) != 0) {
        return fehler("Geschützte Daten lassen sich nicht öffnen");
    }
    return klar;
}

} // namespace plattform
