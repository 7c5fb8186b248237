// The libcurl side of the HTTPS client.
#include "einstellungen/einstellungen.hpp"
#include "http/http.hpp"
#include "kodierung/prozent.hpp"
#include "plattform/besitz.hpp"
#include "plattform/plattform.hpp"

#include <curl/curl.h>
#include <mutex>

extern const unsigned char velto_ca_wurzeln[];
extern const std::size_t velto_ca_wurzeln_groesse;

namespace http {

namespace {

using Easy = plattform::Besitz<CURL*, curl_easy_cleanup, nullptr>;
using Liste = plattform::Besitz<curl_slist*, curl_slist_free_all, nullptr>;

// Initialises libcurl once per process, whichever thread builds the first client; a failure is
// remembered and makes later bauen calls fail too.
bool curl_bereit() {
    static std::once_flag einmal;
    static bool ok = false;
    std::call_once(einmal, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

// What one exchange collects while libcurl calls back.
struct Lauf {
    // These pointers borrow senden's arguments, which outlive the transfer because
    // curl_easy_perform blocks until it is over.
    const Anfrage* anfrage = nullptr;
    const Kopf* kopf = nullptr;
    const Senke* senke = nullptr;
    // Lets kopf_zeile ask for the status of the head being read.
    CURL* easy = nullptr;
    Antwort antwort;
    bool kopf_da = false;    // the final reply head is complete
    bool gestoppt = false;   // a callback asked to stop
    std::size_t gelesen = 0; // body bytes taken
};

// Returns a view into the input. A line holding only CR LF becomes empty, which is how kopf_zeile
// recognises the end of a head.
std::string_view ohne_rand(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// libcurl calls this once per header line, line end included and without a terminating NUL.
// Returning anything other than n aborts the transfer.
size_t kopf_zeile(char* daten, size_t groesse, size_t anzahl, void* nutzer) {
    auto& lauf = *static_cast<Lauf*>(nutzer);
    const size_t n = groesse * anzahl;
    std::string_view zeile(daten, n);
    if (lauf.kopf_da) return n; // trailers of a chunked body
    if (zeile.rfind("HTTP/", 0) == 0) {
        // A new head begins (after a 1xx or through a proxy tunnel): forget the previous one.
        lauf.antwort.kopf.clear();
        return n;
    }
    if (ohne_rand(zeile).empty()) {
        // For a 100 followed by a 200, the first blank line sees 100 and is passed over, the next
        // status line clears the fields, and the second blank line sees 200 and completes the
        // head.
        long status = 0;
        curl_easy_getinfo(lauf.easy, CURLINFO_RESPONSE_CODE, &status);
        // An interim reply (100 Continue) is not the reply head.
        if (status < 200) return n;
        lauf.kopf_da = true;
        lauf.antwort.status = status;
        // An empty Kopf accepts every status. On refusal kopf_da is already set, so senden reports
        // KoerperUnlesbar and keeps status and fields.
        if (lauf.kopf && *lauf.kopf && !(*lauf.kopf)(status)) {
            lauf.gestoppt = true;
            return 0;
        }
        return n;
    }
    // Splits at the first colon, so "X: a:b" keeps "a:b" as its value; a line without a colon is
    // dropped.
    auto doppelpunkt = zeile.find(':');
    if (doppelpunkt != std::string_view::npos) {
        lauf.antwort.kopf.emplace_back(std::string(ohne_rand(zeile.substr(0, doppelpunkt))),
                                       std::string(ohne_rand(zeile.substr(doppelpunkt + 1))));
    }
    return n;
}

size_t koerper_stueck(char* daten, size_t groesse, size_t anzahl, void* nutzer) {
    auto& lauf = *static_cast<Lauf*>(nutzer);
    const size_t n = groesse * anzahl;
    std::string_view stueck(daten, n);
    // gelesen never exceeds max_koerper, so this cannot wrap. With a bound of 10000, 8192 bytes
    // taken and a piece of 3000, rest is 1808: those bytes are still delivered, then the transfer
    // stops. A body of exactly max_koerper bytes is not cut.
    const size_t rest = lauf.anfrage->max_koerper - lauf.gelesen;
    bool zu_lang = false;
    if (stueck.size() > rest) {
        stueck = stueck.substr(0, rest);
        zu_lang = true;
    }
    lauf.gelesen += stueck.size();
    if (lauf.senke) {
        while (!stueck.empty()) {
            // Slices again here, so the sink's limit holds whatever size libcurl delivers.
            auto teil = stueck.substr(0, PUFFER);
            if (!(*lauf.senke)(teil)) {
                lauf.gestoppt = true;
                return 0;
            }
            stueck.remove_prefix(teil.size());
        }
    } else {
        lauf.antwort.koerper.append(stueck);
    }
    if (zu_lang) {
        lauf.antwort.abgeschnitten = true;
        return 0; // stops the transfer; judged after curl_easy_perform
    }
    return n;
}

} // namespace

struct Client::Innen {
    Optionen optionen;
    std::string wurzeln; // PEM: the built-in roots, then the test CA
    Easy easy;
};

Client::Client(std::unique_ptr<Innen> innen) : innen_(std::move(innen)) {}
// The special members are defined here because unique_ptr needs the complete Innen to destroy it.
Client::Client(Client&&) noexcept = default;
Client& Client::operator=(Client&&) noexcept = default;
Client::~Client() = default;

Ergebnis<Client> Client::bauen(Optionen optionen) {
    if (!curl_bereit()) return fehler("HTTP-Client nicht verfügbar");
    auto innen = std::make_unique<Innen>();
    innen->wurzeln.assign(reinterpret_cast<const char*>(velto_ca_wurzeln),
                          velto_ca_wurzeln_groesse);
    if (!optionen.test_ca.empty()) {
        auto ca = plattform::datei_lesen(optionen.test_ca);
        if (!ca) return ca.als_fehler();
        // Keeps the two PEM texts apart should the first not end in a newline.
        innen->wurzeln += '\n';
        innen->wurzeln += *ca;
    }
    innen->easy = Easy(curl_easy_init());
    if (!innen->easy) return fehler("HTTP-Client nicht verfügbar");
    innen->optionen = std::move(optionen);
    return Client(std::move(innen));
}

Antwort Client::senden(const Anfrage& anfrage) {
    return senden(anfrage, Kopf{}, Senke{});
}

Antwort Client::senden(const Anfrage& anfrage, const Kopf& kopf, const Senke& senke) {
    CURL* e = innen_->easy.get();
    // Drops the previous request's options, including pointers to its finished Lauf and header
    // list, but keeps open connections for reuse.
    curl_easy_reset(e);

    Lauf lauf;
    lauf.anfrage = &anfrage;
    lauf.kopf = &kopf;
    // koerper_stueck tests only the pointer, so an empty Senke must become null for the body to be
    // collected in the answer.
    lauf.senke = senke ? &senke : nullptr;
    lauf.easy = e;

    static const std::string user_agent = std::string("VeltoVPN/") + VERSION;
    // libcurl reads wurzeln in place, so the string must stay unchanged until the transfer ends.
    curl_blob blob{innen_->wurzeln.data(), innen_->wurzeln.size(), CURL_BLOB_NOCOPY};

    curl_easy_setopt(e, CURLOPT_URL, anfrage.url.c_str());
    // Keeps libcurl from using signals for timeouts, which a multithreaded program needs.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // A proxy's CONNECT reply is not the server's head.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, static_cast<long>(PUFFER));
    // Only the built-in roots: no CA file or folder of the system.
    curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(e, CURLOPT_PROXY_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_PROXY_CAPATH, nullptr);
    curl_easy_setopt(e, CURLOPT_PROXY_CAINFO_BLOB, &blob);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);

    // A zeitlimit of zero counts as set and lifts the limit for this request.
    auto gesamt = anfrage.zeitlimit.value_or(innen_->optionen.gesamt);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(gesamt.count()));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(innen_->optionen.verbinden.count()));

    if (anfrage.methode == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (anfrage.methode == "HEAD") {
        // Setting HEAD merely as a custom method would leave libcurl waiting for a body that never
        // comes.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, anfrage.methode.c_str());
    }
    if (!anfrage.koerper.empty() || anfrage.methode == "POST") {
        // The explicit size lets the body hold NUL bytes and gives an empty POST a length of 0.
        // The data is not copied; anfrage outlives the transfer.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(anfrage.koerper.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, anfrage.koerper.data());
    }

    Liste kopfzeilen;
    auto anhaengen = [&](const char* zeile) {
        // Returns the list's head, or null with the old list intact. For a non-empty list that
        // head is the one already owned, so ownership is given up before it is set again, lest the
        // list be freed.
        curl_slist* neu = curl_slist_append(kopfzeilen.get(), zeile);
        if (neu) {
            kopfzeilen.freigeben();
            kopfzeilen.zuruecksetzen(neu);
        }
        return neu != nullptr;
    };
    for (const auto& z : anfrage.kopfzeilen) {
        // Nothing has been sent yet, so the answer still reads NichtGesendet.
        if (!anhaengen(z.c_str())) return lauf.antwort;
    }
    // No "Expect: 100-continue" round trip for larger bodies.
    if (!anhaengen("Expect:")) return lauf.antwort;
    // Only the pointer is kept, so kopfzeilen must live until curl_easy_perform returns.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, kopfzeilen.get());

    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, kopf_zeile);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &lauf);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, koerper_stueck);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &lauf);

    CURLcode rc = curl_easy_perform(e);

    if (!lauf.kopf_da) {
        // Fields of an interim or unfinished head may already be stored; a fresh Antwort discards
        // them.
        lauf.antwort = Antwort{};
        return std::move(lauf.antwort);
    }
    if (rc == CURLE_OK) {
        lauf.antwort.ausgang = Ausgang::Vollstaendig;
    } else if (lauf.antwort.abgeschnitten && anfrage.abschneiden && !lauf.gestoppt) {
        // With abschneiden, the write error that koerper_stueck provokes at the bound is the
        // wanted ending.
        lauf.antwort.ausgang = Ausgang::Vollstaendig;
    } else {
        // Also reached when a callback stopped the transfer or time ran out; whatever arrived
        // stays in the answer.
        lauf.antwort.ausgang = Ausgang::KoerperUnlesbar;
    }
    // A member of a local is not moved implicitly, so without std::move the body would be copied.
    return std::move(lauf.antwort);
}

std::string form(const std::vector<std::pair<std::string, std::string>>& paare) {
    std::string aus;
    for (const auto& [k, v] : paare) {
        // Each pair adds at least "=", so aus is empty only before the first: (a, 1) and (b, 2)
        // give a=1&b=2.
        if (!aus.empty()) aus += '&';
        aus += form_kodieren(k);
        aus += '=';
        aus += form_kodieren(v);
    }
    return aus;
}

} // namespace http
