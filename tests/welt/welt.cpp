// The world's frame: server start and stop, replacement replies, records, access tokens.
#include "welt/welt.hpp"

#include <cstdlib>
#include <cstring>
#include <sodium.h>
#include <stdexcept>
#include <strings.h>

namespace welt {

// --- replacement replies --------------------------------------------------------------

Ersatz Ersatz::antwort(int status, std::string koerper, std::string typ) {
    // The other factories build on this one. Fields not set here keep their defaults: no waits, no
    // cut, and no limit on the number of requests.
    Ersatz e;
    e.status = status;
    e.koerper = std::move(koerper);
    e.typ = std::move(typ);
    return e;
}

Ersatz Ersatz::fehler(int status, std::string text) {
    std::string k = "{\"fehler\":";
    json::text_anhaengen(k, text);
    return antwort(status, k + "}");
}

Ersatz Ersatz::kein_json(int status) {
    // With the default status 200, only the body and its type tell the client that this is not the
    // expected JSON.
    return antwort(status, "<html>Wartung</html>", "text/html");
}

Ersatz Ersatz::leer(int status) {
    return antwort(status, "", "text/plain");
}

Ersatz Ersatz::langsam(std::chrono::milliseconds dauer) {
    Ersatz e = antwort(200, "{}");
    // ersatz_anwenden sits out this time before it fills in the reply, so the client sees nothing
    // at all until then.
    e.vor_kopf = dauer;
    return e;
}

Ersatz Ersatz::langsamer_koerper(std::chrono::milliseconds dauer, std::string koerper) {
    Ersatz e = antwort(200, std::move(koerper));
    e.im_koerper = dauer;
    return e;
}

Ersatz Ersatz::abbruch(std::string koerper) {
    Ersatz e = antwort(200, std::move(koerper));
    e.abbruch_im_koerper = true;
    return e;
}

std::string Aufzeichnung::kopfwert(const std::string& name) const {
    // The map's keys are ordered case-sensitively, so a lookup could miss "authorization" when
    // asked for "Authorization"; hence the scan. An absent header and an empty one both give an
    // empty string.
    for (const auto& [k, v] : kopf) {
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    }
    return {};
}

// --- the world ------------------------------------------------------------------------

std::string zertifikat_ordner() {
    return VELTOVPN_WELT_ZERT;
}

void umgebung_setzen(const char* name, const char* wert) {
#ifdef _WIN32
    // The C runtime's copy and the process environment both (an empty value removes it).
    _putenv_s(name, wert ? wert : "");
#else
    // Here an empty string sets an empty variable; only null removes it.
    if (wert) {
        setenv(name, wert, 1);
    } else {
        unsetenv(name);
    }
#endif
}

void proxy_variablen_entfernen() {
    // Both spellings go, because HTTP clients differ in which one they read.
    for (const char* n : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                          "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        umgebung_setzen(n, nullptr);
    }
}

std::string base64url(std::string_view bytes) {
    // The length from libsodium includes the closing NUL: 8 bytes need 11 characters, so 12 are
    // reserved, and the resize below cuts back to 11.
    std::string aus(
        sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(aus.data(), aus.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    aus.resize(std::strlen(aus.c_str()));
    return aus;
}

Welt::Welt(Optionen optionen) : optionen_(std::move(optionen)) {
    // A repeated call returns 1, so only a negative value is a failure and several worlds can live
    // in one process. It has to come before randombytes_buf in zugang_ausstellen.
    if (sodium_init() < 0) throw std::runtime_error("libsodium");
    // This changes the environment of the whole process, and the destructor does not restore it.
    proxy_variablen_entfernen();
    // fremde_ca wins when both options are set. Without tls the choice has no effect.
    const std::string zertifikat = optionen_.fremde_ca      ? "fremd_server"
                                   : optionen_.fremder_name ? "anders_server"
                                                            : "server";
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    if (optionen_.tls) {
        std::string z = zertifikat_ordner() + "/" + zertifikat + ".pem";
        std::string k = zertifikat_ordner() + "/" + zertifikat + ".key";
        server_ = std::make_unique<httplib::SSLServer>(z.c_str(), k.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
#else
    // Plain HTTP here; TLS ends in the helper on the Linux side (see starten).
    server_ = std::make_unique<httplib::Server>();
    // Only remembered here: the helper needs the port of the plain server, which is not known
    // until starten has bound it.
    if (optionen_.tls) vorne_zertifikat_ = zertifikat;
#endif
    // An SSLServer that could not load its certificate or key reports itself invalid, so the
    // failure shows here and not at the first handshake.
    if (!server_->is_valid()) throw std::runtime_error("Testserver nicht gültig");
    // One request per connection, so the server closes after each reply. The TLS helper relies on
    // that close to end its own side with a close_notify.
    server_->set_keep_alive_max_count(1);
    server_->set_read_timeout(5, 0);

    // No lock is needed, as no server thread runs before starten.
    server.push_back(Server{"de-fra-1", "Frankfurt", "Deutschland", "203.0.113.10:51820",
                            "c2VydmVyLXNjaGx1ZXNzZWwtZnJhbmtmdXJ0LTAwMDE=", 1420, "10.64.0.1",
                            Tarnung{4, 40, 70, 0, 0, 1, 2, 3, 4}, "highspeed"});
    server.push_back(Server{"nl-ams-1", "Amsterdam", "Niederlande", "203.0.113.20:51820",
                            "c2VydmVyLXNjaGx1ZXNzZWwtYW1zdGVyZGFtLTAwMDE=", 1380, "10.64.0.1",
                            Tarnung{3, 30, 60, 15, 20, 5, 6, 7, 8}, ""});
}

Welt::~Welt() {
    {
        // Set under the mutex, so a thread in warten cannot miss the signal between testing endet_
        // and going to sleep.
        std::lock_guard l(warte_sperre_);
        endet_ = true;
    }
    // Wakes handlers held in a slow reply; otherwise the join below would last as long as their
    // remaining wait.
    warte_signal_.notify_all();
    vorne_.reset();
    if (server_) server_->stop();
    // Handlers use members of this object, so the server thread must be finished before those are
    // destroyed. It is not joinable if starten never got that far.
    if (faden_.joinable()) faden_.join();
    // The thread sits in tcp_annehmen and cannot see endet_ until a connection arrives, so one is
    // made here. The flag is already set by then, and the thread returns.
    if (abbrecher_.joinable()) {
        (void)plattform::tcp_verbinden("127.0.0.1", abbruch_port_, 2000);
        abbrecher_.join();
    }
}

void Welt::warten(std::chrono::milliseconds dauer) {
    std::unique_lock l(warte_sperre_);
    // The predicate covers spurious wake-ups and also returns at once when the world is already
    // ending.
    warte_signal_.wait_for(l, dauer, [&] { return endet_; });
}

void Welt::route(const std::string& methode, const std::string& muster, const std::string& name,
                 Handler handler) {
    // Recording comes first, so requests answered by a replacement or refused with 401 are on
    // record too. The replacement is looked up per request, so ersetzen also works while the
    // server runs.
    auto h = [this, name, handler = std::move(handler)](const httplib::Request& req,
                                                        httplib::Response& res) {
        aufzeichnen(req);
        if (ersatz_anwenden(name, req, res)) return;
        handler(req, res);
    };
    if (methode == "GET") {
        server_->Get(muster, h);
    } else if (methode == "POST") {
        server_->Post(muster, h);
    } else if (methode == "DELETE") {
        server_->Delete(muster, h);
    } else if (methode == "PUT") {
        server_->Put(muster, h);
    } else {
        throw std::invalid_argument(methode);
    }
}

void Welt::starten() {
    // Binding happens before the thread starts, so the port is known here and a taken port fails
    // in the caller.
    int p = optionen_.port == 0
                ? server_->bind_to_any_port("127.0.0.1")
                : (server_->bind_to_port("127.0.0.1", optionen_.port) ? optionen_.port : -1);
    if (p <= 0) throw std::runtime_error("Testserver: Port nicht frei");
    port_ = static_cast<std::uint16_t>(p);
    faden_ = std::thread([this] { server_->listen_after_bind(); });
    // httplib's stop acts on a running server; returning earlier could leave a quickly following
    // destructor waiting in join.
    while (!server_->is_running())
        std::this_thread::sleep_for(1ms);
    // The helper gets the plain port first, then port_ is overwritten with the helper's, so
    // basis() and the settings lead clients to the TLS end.
    if (!vorne_zertifikat_.empty()) {
        vorne_ = std::make_unique<TlsVorne>(vorne_zertifikat_, port_);
        port_ = vorne_->port();
    }

    auto l = plattform::tcp_lauschen("127.0.0.1", 0, 16);
    if (!l) throw std::runtime_error("Abbruch-Port: " + l.fehler());
    // The socket must be in place before the thread starts, since the thread reads this member.
    abbruch_ = std::move(*l);
    abbruch_port_ = *plattform::lokaler_port(abbruch_.get());
    abbrecher_ = std::thread([this] { abbrecher_laufen(); });
}

void Welt::abbrecher_laufen() {
    for (;;) {
        // Waits for a client; the world's end wakes it with a connection of its own.
        auto c = plattform::tcp_annehmen(abbruch_.get());
        {
            std::lock_guard l(warte_sperre_);
            // Tested before the result of the accept, so the thread also ends when that call
            // failed.
            if (endet_) return;
        }
        if (!c) {
            // Keeps a lastingly failing accept from spinning at full speed.
            std::this_thread::sleep_for(5ms);
            continue;
        }
        // Take what the client sends first, then hang up without a word.
        (void)plattform::empfangsgrenze_setzen(c->get(), 2000);
        // A single receive of up to 4096 bytes is made. Clients are served one after another, so
        // the limit set above bounds how long a silent one holds up the next.
        char puffer[4096];
        (void)plattform::empfangen(c->get(), puffer, sizeof puffer);
    }
}

std::string Welt::basis() const {
    // port_ is 0 until starten has run, so addresses taken earlier lead nowhere.
    return (optionen_.tls ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(port_);
}

Einstellungen Welt::einstellungen() const {
    Einstellungen e;
    e.id_basis = basis();
    e.api_basis = basis() + "/vpn/v1";
    e.update_url = basis() + "/vpn/v1/version";
    e.download_basis = basis() + "/veltovpn/download/";
    // The one value taken over from the build's own settings; the addresses above all lead to this
    // world.
    e.update_schluessel = Einstellungen::vom_build().update_schluessel;
    e.test_ca = zertifikat_ordner() + "/ca.pem";
    e.rueckruf_port = optionen_.rueckruf_port;
    return e;
}

Einstellungen Welt::abbruch_einstellungen() const {
    // Starts from the normal settings and redirects only the four addresses, so the test CA,
    // update key and callback port stay the same.
    Einstellungen e = einstellungen();
    std::string b = std::string(optionen_.tls ? "https" : "http") +
                    "://127.0.0.1:" + std::to_string(abbruch_port_);
    e.id_basis = b;
    e.api_basis = b + "/vpn/v1";
    e.update_url = b + "/vpn/v1/version";
    e.download_basis = b + "/veltovpn/download/";
    return e;
}

void Welt::ersetzen(const std::string& name, Ersatz ersatz) {
    // sperre_ guards replacements and records only. It is not the mutex that sperre() hands out,
    // which is zustand_sperre_.
    std::lock_guard l(sperre_);
    // A second call for the same name replaces the first, including what was left of its request
    // count.
    ersatz_[name] = std::move(ersatz);
}

void Welt::ersatz_entfernen(const std::string& name) {
    std::lock_guard l(sperre_);
    ersatz_.erase(name);
}

void Welt::aufzeichnen(const httplib::Request& req) {
    Aufzeichnung a;
    a.methode = req.method;
    a.pfad = req.path;
    a.ziel = req.target;
    a.version = req.version;
    for (const auto& [k, v] : req.headers)
        a.kopf.emplace(k, v);
    a.koerper = req.body;
    // The copy is built before locking, so the mutex is held just for the append.
    std::lock_guard l(sperre_);
    aufzeichnungen_.push_back(std::move(a));
}

std::vector<Aufzeichnung> Welt::aufzeichnungen() const {
    std::lock_guard l(sperre_);
    return aufzeichnungen_;
}

std::optional<Aufzeichnung> Welt::letzte(const std::string& pfad) const {
    std::lock_guard l(sperre_);
    // Searched from the back, so the newest match wins. The comparison is with the path without
    // its query.
    for (auto it = aufzeichnungen_.rbegin(); it != aufzeichnungen_.rend(); ++it) {
        if (it->pfad == pfad) return *it;
    }
    return std::nullopt;
}

bool Welt::ersatz_anwenden(const std::string& name, const httplib::Request&,
                           httplib::Response& res) {
    Ersatz e;
    {
        std::lock_guard l(sperre_);
        auto it = ersatz_.find(name);
        if (it == ersatz_.end()) return false;
        // Copied out, because the entry may be erased on the next line and the waits below must
        // not hold sperre_.
        e = it->second;
        // With mal = 2 the first request leaves 1, the second reaches 0 and removes the entry, and
        // the third gets the route's own reply. Values of 0 or less are not counted down, so they
        // last until ersatz_entfernen.
        if (it->second.mal > 0 && --it->second.mal == 0) ersatz_.erase(it);
    }
    if (e.vor_kopf.count() > 0) warten(e.vor_kopf);
    res.status = e.status;
    if (e.im_koerper.count() == 0 && !e.abbruch_im_koerper) {
        res.set_content(e.koerper, e.typ.c_str());
        return true;
    }
    // Half the body, then a wait or a hang-up; Content-Length promises the whole body.
    auto koerper = std::make_shared<std::string>(e.koerper);
    // For the 13 bytes of {"server":[]} this is 6, so the client first gets {"serv and then waits
    // or loses the connection.
    auto haelfte = koerper->size() / 2;
    // httplib calls the provider after this function has returned, and again until the promised
    // length is written. The lambda therefore shares ownership of the body and holds its own copy
    // of e.
    res.set_content_provider(
        koerper->size(), e.typ.c_str(),
        [this, koerper, haelfte, e](size_t offset, size_t, httplib::DataSink& sink) {
            // The offset tells the steps apart: 0 sends the first half, and the next call starts
            // at haelfte. A body of one byte has an empty first half and goes straight to the
            // second step.
            if (offset < haelfte) {
                sink.write(koerper->data() + offset, haelfte - offset);
                return true;
            }
            // false makes httplib give up the reply and close the connection, short of the
            // announced length.
            if (e.abbruch_im_koerper) return false;
            warten(e.im_koerper);
            sink.write(koerper->data() + offset, koerper->size() - offset);
            return true;
        });
    return true;
}

// --- access tokens --------------------------------------------------------------------

std::string Welt::zugang_ausstellen() {
    unsigned char zufall[16];
    randombytes_buf(zufall, sizeof zufall);
    // The token only has the form of a signed JWT: its third part is random bytes, and no
    // signature is made. It counts as valid because it is in zugaenge_, not because of its
    // content.
    std::string kopf = R"({"alg":"RS256","typ":"JWT"})";
    std::string name;
    // The name is appended as a JSON string with its own quotes, which is why the literal below
    // has none around it.
    json::text_anhaengen(name, optionen_.name);
    std::string nutz = R"({"sub":")" +
                       base64url(std::string_view(reinterpret_cast<char*>(zufall), 8)) +
                       R"(","name":)" + name + R"(,"exp":4102444800})";
    std::string token = base64url(kopf) + "." + base64url(nutz) + "." +
                        base64url(std::string_view(reinterpret_cast<char*>(zufall), 16));
    std::lock_guard l(zustand_sperre_);
    zugaenge_.insert(token);
    return token;
}

void Welt::zugang_entziehen(const std::string& token) {
    std::lock_guard l(zustand_sperre_);
    // The next bearer check with this token fails; an unknown token changes nothing.
    zugaenge_.erase(token);
}

bool Welt::zugang_gueltig(const std::string& token) const {
    std::lock_guard l(zustand_sperre_);
    return zugaenge_.count(token) > 0;
}

bool Welt::bearer_pruefen(const httplib::Request& req, httplib::Response& res) const {
    const std::string wert = req.get_header_value("Authorization");
    const std::string vorsilbe = "Bearer ";
    // rfind with position 0 matches only at the start of the value. The prefix is case-sensitive,
    // so "bearer x" gets 401, as does a missing header, which reads as an empty string.
    if (wert.rfind(vorsilbe, 0) == 0 && zugang_gueltig(wert.substr(vorsilbe.size()))) return true;
    res.status = 401;
    res.set_content(R"({"fehler":"Nicht angemeldet"})", "application/json");
    return false;
}

std::vector<Server> demo_standorte() {
    // Fills in what the locations have in common, so the list below shows only their differences.
    auto ort = [](const char* id, const char* name, const char* land, const char* endpoint,
                  const char* typ) {
        return Server{id,
                      name,
                      land,
                      endpoint,
                      "c2VydmVyLXNjaGx1ZXNzZWwtZGVtby0wMDAwMDE=",
                      1420,
                      "10.64.0.1",
                      Tarnung{4, 40, 70, 0, 0, 1, 2, 3, 4},
                      typ};
    };
    return {ort("de-fra-1", "Frankfurt", "DE", "127.0.0.1:51820", "highspeed"),
            ort("de-ber-1", "Berlin", "DE", "127.0.0.2:51820", ""),
            ort("nl-ams-1", "Amsterdam", "NL", "127.0.0.3:51820", "highspeed"),
            ort("ch-zrh-1", "Zürich", "CH", "127.0.0.4:51820", ""),
            ort("se-sto-1", "Stockholm", "SE", "127.0.0.5:51820", "")};
}

} // namespace welt
