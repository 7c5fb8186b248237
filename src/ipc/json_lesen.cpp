// Strict parse into json::Wert on top of nlohmann/json's SAX parser, and the readers of the
// basic value types.
#include "ipc/json.hpp"

#include <nlohmann/json.hpp>

namespace json {

namespace {

// Builds the tree; refuses what RFC 8259 allows but our records never may (deep nesting).
class Aufbau {
  public:
    using nj = nlohmann::json;

    explicit Aufbau(Wert& wurzel) : wurzel_(wurzel) {}

    bool null() { return ablegen(Wert{}); }
    bool boolean(bool b) {
        Wert w;
        w.art = Wert::Art::Bool;
        w.b = b;
        return ablegen(std::move(w));
    }
    bool number_unsigned(nj::number_unsigned_t z) {
        Wert w;
        w.art = Wert::Art::Zahl;
        w.zahl = z;
        return ablegen(std::move(w));
    }
    // Negative numbers, -0, fractions, exponents and integers beyond 64 bits: never a whole
    // number of ours, but valid JSON that an ignored key may hold.
    bool number_integer(nj::number_integer_t) { return andere_zahl(); }
    bool number_float(nj::number_float_t, const nj::string_t&) { return andere_zahl(); }
    bool string(nj::string_t& s) {
        Wert w;
        w.art = Wert::Art::Text;
        w.text = std::move(s);
        return ablegen(std::move(w));
    }
    bool binary(nj::binary_t&) { return false; }
    bool start_object(std::size_t) { return oeffnen(Wert::Art::Objekt); }
    bool key(nj::string_t& s) {
        Wert* o = stapel_.back();
        o->objekt.emplace_back(std::move(s), Wert{});
        return true;
    }
    bool end_object() {
        stapel_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return oeffnen(Wert::Art::Liste); }
    bool end_array() {
        stapel_.pop_back();
        return true;
    }
    bool parse_error(std::size_t stelle, const std::string& token,
                     const nlohmann::detail::exception& e) {
        // A number beyond the range of double (1e400) is valid JSON that only nlohmann refuses;
        // remember where it ends so parsen() can retry with an equivalent stand-in.
        if (e.id == 406) {
            ueberlauf_ende_ = stelle;
            ueberlauf_laenge_ = token.size();
        }
        return false;
    }

    // End and length of a number too large for double, if that stopped the parse.
    std::size_t ueberlauf_ende_ = 0;
    std::size_t ueberlauf_laenge_ = 0;

  private:
    bool andere_zahl() {
        Wert w;
        w.art = Wert::Art::AndereZahl;
        return ablegen(std::move(w));
    }

    // Where the next value goes: the root, the open list, or the key just read.
    Wert* platz() {
        if (stapel_.empty()) return &wurzel_;
        Wert* c = stapel_.back();
        if (c->art == Wert::Art::Liste) return &c->liste.emplace_back();
        return &c->objekt.back().second;
    }

    bool ablegen(Wert&& w) {
        *platz() = std::move(w);
        return true;
    }

    bool oeffnen(Wert::Art art) {
        if (static_cast<int>(stapel_.size()) >= MAX_TIEFE) return false;
        Wert* p = platz();
        p->art = art;
        stapel_.push_back(p);
        return true;
    }

    Wert& wurzel_;
    std::vector<Wert*> stapel_;
};

} // namespace

namespace {

// Where in the text a number stands that nlohmann refused as too large for double.
struct Ueberlauf {
    size_t beginn = 0, laenge = 0;
};

std::optional<Wert> einmal_parsen(std::string_view text, Ueberlauf& ueberlauf) {
    Wert wurzel;
    Aufbau aufbau(wurzel);
    try {
        if (nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &aufbau,
                                      nlohmann::json::input_format_t::json, true, false)) {
            return wurzel;
        }
    } catch (...) {
    }
    ueberlauf = {};
    size_t ende = aufbau.ueberlauf_ende_, n = aufbau.ueberlauf_laenge_;
    if (n >= 3 && n <= ende && ende <= text.size() &&
        text.substr(ende - n, n).find_first_not_of("0123456789+-.eE") == std::string_view::npos) {
        ueberlauf = {ende - n, n};
    }
    return std::nullopt;
}

} // namespace

std::optional<Wert> parsen(std::string_view text) {
    // nlohmann skips a leading byte-order mark; RFC 8259 text has none, so neither do we.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
    // nlohmann takes a NUL byte for the end of the input, so "{}\0x" would pass; a raw NUL is
    // never valid JSON anywhere.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    Ueberlauf ueberlauf;
    auto w = einmal_parsen(text, ueberlauf);
    if (w || ueberlauf.laenge == 0) return w;
    // A huge number is never a whole number of ours, so a fraction of the same length stands in
    // for it: the value reads as Art::AndereZahl either way, and offsets stay put.
    std::string kopie(text);
    while (!w && ueberlauf.laenge > 0) {
        kopie.replace(ueberlauf.beginn, ueberlauf.laenge,
                      "0." + std::string(ueberlauf.laenge - 2, '0'));
        w = einmal_parsen(kopie, ueberlauf);
    }
    return w;
}

bool lesen(const Wert& w, std::string& ziel, Modus) {
    if (w.art != Wert::Art::Text) return false;
    ziel = w.text;
    return true;
}

bool lesen(const Wert& w, bool& ziel, Modus) {
    if (w.art != Wert::Art::Bool) return false;
    ziel = w.b;
    return true;
}

bool lesen(const Wert& w, std::uint64_t& ziel, Modus) {
    if (w.art != Wert::Art::Zahl) return false;
    ziel = w.zahl;
    return true;
}

bool lesen(const Wert& w, std::uint32_t& ziel, Modus) {
    if (w.art != Wert::Art::Zahl || w.zahl > 0xFFFFFFFFull) return false;
    ziel = static_cast<std::uint32_t>(w.zahl);
    return true;
}

const Wert* mitglied(const Wert& objekt, std::string_view schluessel) {
    if (objekt.art != Wert::Art::Objekt) return nullptr;
    const Wert* gefunden = nullptr;
    for (const auto& [k, v] : objekt.objekt) {
        if (k == schluessel) gefunden = &v;
    }
    return gefunden;
}

} // namespace json
