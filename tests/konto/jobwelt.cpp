#include "konto/jobwelt.hpp"

namespace jobtest {

namespace {
template <class... F>
struct Ueberladen : F... {
    using F::operator()...;
};
template <class... F>
Ueberladen(F...) -> Ueberladen<F...>;
} // namespace

// The lambdas take exact types, so a new alternative in Nachricht does not compile until it gets a
// name here. Only Fehler carries its text along.
std::string name(const Nachricht& n) {
    return std::visit(
        Ueberladen{
            [](const Nachricht::Angemeldet&) { return std::string("Angemeldet"); },
            [](const Nachricht::Daten&) { return std::string("Daten"); },
            [](const Nachricht::Geraete&) { return std::string("Geraete"); },
            [](const Nachricht::UpdateVerfuegbar&) { return std::string("UpdateVerfuegbar"); },
            [](const Nachricht::UpdateStatus&) { return std::string("UpdateStatus"); },
            [](const Nachricht::Latenzen&) { return std::string("Latenzen"); },
            [](const Nachricht::Fehler& f) { return "Fehler:" + f.text; },
            [](const Nachricht::Abgemeldet&) { return std::string("Abgemeldet"); },
            [](const Nachricht::Fertig&) { return std::string("Fertig"); }},
        n.inhalt);
}

std::string name(const Anfrage& a) {
    // Indexed by the position in the variant, so the names must keep the number and order of its
    // alternatives.
    static const char* namen[] = {"verbinden", "trennen", "status", "aktualisieren", "messen"};
    return std::string("dienst:") + namen[a.befehl.index()];
}

Protokoll::Protokoll() : Protokoll(kanal()) {}
Protokoll::Protokoll(std::pair<Sender, Empfaenger> k)
    : sender(std::move(k.first)), empfaenger_(std::move(k.second)) {}

// Takes sperre_ itself, so callers must run it before they take the lock.
void Protokoll::abholen() {
    std::lock_guard l(sperre_);
    while (auto n = empfaenger_.empfangen())
        eintraege_.push_back({std::move(*n)});
}

void Protokoll::anfrage(const Anfrage& a) {
    // Messages sent before this request are still in the channel. Fetching them first puts them
    // ahead of it in the log.
    abholen();
    std::lock_guard l(sperre_);
    eintraege_.push_back({a});
}

std::vector<std::string> Protokoll::namen() {
    abholen();
    std::lock_guard l(sperre_);
    std::vector<std::string> aus;
    for (const auto& e : eintraege_)
        aus.push_back(std::visit([](const auto& w) { return name(w); }, e.was));
    return aus;
}

std::vector<Nachricht> Protokoll::nachrichten() {
    abholen();
    std::lock_guard l(sperre_);
    std::vector<Nachricht> aus;
    for (const auto& e : eintraege_)
        if (auto* n = std::get_if<Nachricht>(&e.was)) aus.push_back(*n);
    return aus;
}

// Needs no abholen(), since requests are entered directly and the channel only holds messages.
std::vector<Anfrage> Protokoll::anfragen() {
    std::lock_guard l(sperre_);
    std::vector<Anfrage> aus;
    for (const auto& e : eintraege_)
        if (auto* a = std::get_if<Anfrage>(&e.was)) aus.push_back(*a);
    return aus;
}

Dienstattrappe::Dienstattrappe(Protokoll& protokoll) : protokoll_(protokoll) {
    // Port 0 lets the system choose a free one, which is read back below.
    auto l = plattform::tcp_lauschen("127.0.0.1", 0, 16);
    if (!l) throw std::runtime_error(l.fehler());
    lauscher_ = std::move(*l);
    port_ = *plattform::lokaler_port(lauscher_.get());
    (void)plattform::blockierend_setzen(lauscher_.get(), false);
    // Accepting does not block, so the loop looks at ende_ about every 5 ms while idle. An
    // accepted connection is set back to blocking before it is served, one at a time.
    faden_ = std::thread([this] {
        while (!ende_) {
            auto v = plattform::tcp_annehmen(lauscher_.get());
            if (!v) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            (void)plattform::blockierend_setzen(v->get(), true);
            verbindung_bedienen(std::move(*v), [this](Anfrage a) {
                // Recorded before the answer goes out, so the request is in the log once the job
                // has its reply.
                protokoll_.anfrage(a);
                std::lock_guard l(sperre_);
                return antwort_;
            });
        }
    });
}

Dienstattrappe::~Dienstattrappe() {
    // Must come before join(), which would otherwise wait forever.
    ende_ = true;
    faden_.join();
}

void Dienstattrappe::antwort_setzen(std::optional<Status> s) {
    // The thread reads antwort_ under the same lock. The value stays in force for later requests
    // until it is set again.
    std::lock_guard l(sperre_);
    antwort_ = std::move(s);
}

Einstellungen ohne_dienst() {
    Einstellungen e;
    e.dienst_port = 1;
    return e;
}

Server testserver(const std::string& id) {
    Server s;
    s.id = id;
    s.name = "Server " + id;
    s.land = "DE";
    // The last part is the length of the id: "fra", "ams" and "vie" all get 3 and so share one
    // endpoint, while id, name and pubkey differ.
    s.endpoint = "198.51.100." + std::to_string(id.size()) + ":51820";
    s.pubkey = "PUB-" + id;
    s.mtu = 1280;
    s.dns = "10.64.0.1";
    s.tarnung = Tarnung{4, 40, 70, 15, 25, 1, 2, 3, 4};
    return s;
}

Jobwelt::Jobwelt() {
    welt::proxy_variablen_entfernen();
    welt::veltoid_einrichten(welt);
    welt::verwaltung_einrichten(welt);
    server = {testserver("fra"), testserver("ams"), testserver("vie")};
    {
        std::lock_guard l(welt.sperre());
        welt.server = server;
        // Makes the token known to the world, so jobs can renew it without a sign-in.
        welt.refresh_tokens.insert(refresh_token);
    }
    welt.starten();
    e = welt.einstellungen();
    e.dienst_port = dienst.port();
}

} // namespace jobtest
