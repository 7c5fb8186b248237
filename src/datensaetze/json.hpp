#pragma once
// The one rule set by which every record of the system is read from and written as JSON.
//
//   1. Wert and parsen()        strict RFC 8259 parse into a small tree that keeps repeated keys
//   2. Feld and json_felder()   a record lists its fields once; reading and writing follow them
//   3. lesen()                  object form, array form, defaults, whole numbers, named states
//   4. Schreiber                compact and two-space indented output
//
// A record R takes part by declaring, next to its definition,
//     inline auto json_felder(const R*) { return std::tuple{json::pflicht("a", &R::a), ...}; }

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace json {

// --- 1. Parsed values -------------------------------------------------------

struct Mitglied;

struct Wert {
    enum class Art : std::uint8_t { Null, Bool, Zahl, AndereZahl, Text, Liste, Objekt };
    Art art = Art::Null;
    bool b = false;
    std::uint64_t zahl = 0;       // Art::Zahl: a plain non-negative integer
    std::string text;             // Art::Text
    std::vector<Wert> liste;      // Art::Liste
    std::vector<Mitglied> objekt; // Art::Objekt, every key as it came, in order

    // Defined below, once Mitglied is complete (clang's library needs it for the vector).
    Wert();
    Wert(const Wert&);
    Wert(Wert&&) noexcept;
    Wert& operator=(const Wert&);
    Wert& operator=(Wert&&) noexcept;
    ~Wert();

    bool ist_null() const { return art == Art::Null; }
};

// One key of an object with its value; reads like a pair (`first`, `second`).
struct Mitglied {
    std::string first;
    Wert second;

    Mitglied() = default;
    Mitglied(std::string schluessel, Wert wert)
        : first(std::move(schluessel)), second(std::move(wert)) {}
};

inline Wert::Wert() = default;
inline Wert::Wert(const Wert&) = default;
inline Wert::Wert(Wert&&) noexcept = default;
inline Wert& Wert::operator=(const Wert&) = default;
inline Wert& Wert::operator=(Wert&&) noexcept = default;
inline Wert::~Wert() = default;

// Deeper input is refused; no record of ours nests beyond a handful of levels.
inline constexpr int MAX_TIEFE = 128;

// Exactly one JSON value, with JSON white space around it; strict RFC 8259, valid UTF-8 and no
// lone surrogates. Absent on any failure.
std::optional<Wert> parsen(std::string_view text);

// How repeated keys of a record count: read from JSON text, a repeated key is a failure; read
// from an already parsed reply, the last of equal keys counts.
enum class Modus : std::uint8_t { Text, Geparst };

// --- 2. Field descriptors ---------------------------------------------------

enum class Feldart : std::uint8_t {
    Pflicht, // required; for std::optional members: may be null, may be missing in object form
    Vorgabe, // missing keeps the record's default value; null is a failure
};

template <class R, class T>
struct Feld {
    const char* name;
    T R::*ziel;
    Feldart art;
};

template <class R, class T>
constexpr Feld<R, T> pflicht(const char* name, T R::*ziel) {
    return {name, ziel, Feldart::Pflicht};
}
template <class R, class T>
constexpr Feld<R, T> vorgabe(const char* name, T R::*ziel) {
    return {name, ziel, Feldart::Vorgabe};
}

template <class R>
concept Datensatz = requires(const R* r) {
    json_felder(r);
};

template <class T>
struct ist_optional : std::false_type {};
template <class T>
struct ist_optional<std::optional<T>> : std::true_type {};

// --- 3. Reading -------------------------------------------------------------

bool lesen(const Wert& w, std::string& ziel, Modus);
bool lesen(const Wert& w, bool& ziel, Modus);
bool lesen(const Wert& w, std::uint32_t& ziel, Modus);
bool lesen(const Wert& w, std::uint64_t& ziel, Modus);

template <class T>
bool lesen(const Wert& w, std::vector<T>& ziel, Modus m);
template <class T>
bool lesen(const Wert& w, std::optional<T>& ziel, Modus m);
template <Datensatz R>
bool lesen(const Wert& w, R& ziel, Modus m);

template <class T>
bool lesen(const Wert& w, std::vector<T>& ziel, Modus m) {
    if (w.art != Wert::Art::Liste) return false;
    std::vector<T> aus;
    aus.reserve(w.liste.size());
    for (const Wert& e : w.liste) {
        if (!lesen(e, aus.emplace_back(), m)) return false;
    }
    ziel = std::move(aus);
    return true;
}

// An optional value: null reads as absent.
template <class T>
bool lesen(const Wert& w, std::optional<T>& ziel, Modus m) {
    if (w.ist_null()) {
        ziel.reset();
        return true;
    }
    T wert{};
    if (!lesen(w, wert, m)) return false;
    ziel = std::move(wert);
    return true;
}

namespace detail {

template <class R, class T>
bool feld_lesen(const Wert& w, R& r, const Feld<R, T>& f, Modus m) {
    if (f.art == Feldart::Vorgabe && w.ist_null()) return false;
    return lesen(w, r.*(f.ziel), m);
}

// A field whose key is missing (object form) or whose element is missing (array form).
template <class R, class T>
bool feld_fehlt(const Feld<R, T>& f, bool objektform) {
    if (f.art == Feldart::Vorgabe) return true;
    return objektform && ist_optional<T>::value;
}

// The fields' key names, measured once per record read.
template <class Tupel>
auto feld_namen(const Tupel& felder) {
    return std::apply(
        [](const auto&... f) {
            return std::array<std::string_view, sizeof...(f)>{std::string_view(f.name)...};
        },
        felder);
}

// Index of the field named `schluessel`, or -1.
template <size_t N>
int feld_index(const std::array<std::string_view, N>& namen, std::string_view schluessel) {
    for (size_t i = 0; i < N; ++i) {
        if (namen[i] == schluessel) return static_cast<int>(i);
    }
    return -1;
}

} // namespace detail

// Reads a record from its object or array form into `ziel`, which holds the record's defaults
// when called. On failure `ziel` may be partly written; callers discard it.
template <class R, class Tupel>
bool datensatz_lesen(const Wert& w, R& ziel, const Tupel& felder, Modus m) {
    constexpr size_t N = std::tuple_size_v<Tupel>;
    if (w.art == Wert::Art::Objekt) {
        const auto namen = detail::feld_namen(felder);
        std::array<int, N> stelle;
        stelle.fill(-1);
        for (size_t k = 0; k < w.objekt.size(); ++k) {
            int i = detail::feld_index(namen, w.objekt[k].first);
            if (i < 0) continue;
            if (stelle[i] >= 0 && m == Modus::Text) return false;
            stelle[i] = static_cast<int>(k);
        }
        size_t i = 0;
        bool ok = true;
        std::apply(
            [&](const auto&... f) {
                ((ok = ok &&
                       (stelle[i] >= 0 ? detail::feld_lesen(w.objekt[stelle[i]].second, ziel, f, m)
                                       : detail::feld_fehlt(f, true)),
                  ++i),
                 ...);
            },
            felder);
        return ok;
    }
    if (w.art == Wert::Art::Liste) {
        if (w.liste.size() > N) return false;
        size_t i = 0;
        bool ok = true;
        std::apply(
            [&](const auto&... f) {
                ((ok = ok && (i < w.liste.size() ? detail::feld_lesen(w.liste[i], ziel, f, m)
                                                 : detail::feld_fehlt(f, false)),
                  ++i),
                 ...);
            },
            felder);
        return ok;
    }
    return false;
}

template <Datensatz R>
bool lesen(const Wert& w, R& ziel, Modus m) {
    R neu{};
    if (!datensatz_lesen(w, neu, json_felder(static_cast<const R*>(nullptr)), m)) return false;
    ziel = std::move(neu);
    return true;
}

// A record from JSON text (repeated keys of the record are failures).
template <class T>
std::optional<T> aus_text(std::string_view text) {
    auto w = parsen(text);
    if (!w) return std::nullopt;
    T ziel{};
    if (!lesen(*w, ziel, Modus::Text)) return std::nullopt;
    return ziel;
}

// A record from an already parsed value (the last of equal keys counts).
template <class T>
std::optional<T> aus_wert(const Wert& w) {
    T ziel{};
    if (!lesen(w, ziel, Modus::Geparst)) return std::nullopt;
    return ziel;
}

// The value under `schluessel` of an object, the last one when it repeats; null otherwise.
const Wert* mitglied(const Wert& objekt, std::string_view schluessel);
// The text of that value when it is a string; null otherwise.
const std::string* text_mitglied(const Wert& objekt, std::string_view schluessel);

// --- 4. Writing -------------------------------------------------------------

class Schreiber {
  public:
    // einzug < 0: compact; otherwise the spaces per level of the indented form.
    explicit Schreiber(int einzug = -1) : einzug_(einzug) {}

    void objekt_anfang();
    void objekt_ende();
    void liste_anfang();
    void liste_ende();
    void schluessel(std::string_view name);

    void wert(std::string_view text);
    void wert(const char* text) { wert(std::string_view(text)); }
    void wert(const std::string& text) { wert(std::string_view(text)); }
    void wert(bool b);
    void wert(std::uint64_t zahl);
    void wert(std::uint32_t zahl) { wert(static_cast<std::uint64_t>(zahl)); }
    void null();
    // A value already in JSON form, written as given (a number kept as its text).
    void roh(std::string_view json);

    std::string& text() { return aus_; }

  private:
    void vor_wert();
    void zeilenumbruch();

    std::string aus_;
    int einzug_;
    int tiefe_ = 0;
    bool erstes_ = true; // no element yet in the current container
    bool nach_schluessel_ = false;
};

// Appends a JSON string with the system's escaping: \" \\ \b \t \n \f \r, other controls as
// \u00xx in lower case, everything else (non-ASCII, U+007F, "/") unchanged.
void text_anhaengen(std::string& aus, std::string_view text);

template <class T>
void schreiben(Schreiber& s, const std::vector<T>& liste);
template <class T>
void schreiben(Schreiber& s, const std::optional<T>& wert);
template <Datensatz R>
void schreiben(Schreiber& s, const R& r);

inline void schreiben(Schreiber& s, const std::string& t) {
    s.wert(t);
}
inline void schreiben(Schreiber& s, bool b) {
    s.wert(b);
}
inline void schreiben(Schreiber& s, std::uint32_t z) {
    s.wert(z);
}
inline void schreiben(Schreiber& s, std::uint64_t z) {
    s.wert(z);
}

template <class T>
void schreiben(Schreiber& s, const std::vector<T>& liste) {
    s.liste_anfang();
    for (const auto& e : liste)
        schreiben(s, e);
    s.liste_ende();
}

template <class T>
void schreiben(Schreiber& s, const std::optional<T>& wert) {
    if (wert) {
        schreiben(s, *wert);
    } else {
        s.null();
    }
}

template <class R, class Tupel>
void datensatz_schreiben(Schreiber& s, const R& r, const Tupel& felder) {
    s.objekt_anfang();
    std::apply([&](const auto&... f) { ((s.schluessel(f.name), schreiben(s, r.*(f.ziel))), ...); },
               felder);
    s.objekt_ende();
}

template <Datensatz R>
void schreiben(Schreiber& s, const R& r) {
    datensatz_schreiben(s, r, json_felder(static_cast<const R*>(nullptr)));
}

template <class T>
std::string kompakt(const T& wert) {
    Schreiber s;
    schreiben(s, wert);
    return std::move(s.text());
}

template <class T>
std::string eingerueckt(const T& wert) {
    Schreiber s(2);
    schreiben(s, wert);
    return std::move(s.text());
}

} // namespace json
