// Strict parse into json::Wert on top of nlohmann/json's SAX parser, and the readers of the
// basic value types.
#include "datensaetze/json.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace json {

namespace {

// Builds the tree; refuses what RFC 8259 allows but our records never may (deep nesting).
// The elements of open containers wait on two stacks and move into their container once it
// closes, so every list and object is allocated once, at its final size.
class Aufbau {
  public:
    using nj = nlohmann::json;

    explicit Aufbau(Wert& wurzel) : wurzel_(wurzel) {
        // Enough for every record of ours without growing; larger input grows as usual.
        rahmen_.reserve(8);
        werte_.reserve(40);
        mitglieder_.reserve(24);
    }

    bool null() {
        platz();
        return true;
    }
    bool boolean(bool b) {
        Wert& w = platz();
        w.art = Wert::Art::Bool;
        w.b = b;
        return true;
    }
    bool number_unsigned(nj::number_unsigned_t z) {
        Wert& w = platz();
        w.art = Wert::Art::Zahl;
        w.zahl = z;
        return true;
    }
    // Negative numbers, -0, fractions, exponents and integers beyond 64 bits: never a whole
    // number of ours, but valid JSON that an ignored key may hold.
    bool number_integer(nj::number_integer_t) { return andere_zahl(); }
    bool number_float(nj::number_float_t, const nj::string_t&) { return andere_zahl(); }
    bool string(nj::string_t& s) {
        Wert& w = platz();
        w.art = Wert::Art::Text;
        w.text = std::move(s);
        return true;
    }
    bool binary(nj::binary_t&) { return false; }
    bool start_object(std::size_t) { return oeffnen(Wert::Art::Objekt); }
    bool key(nj::string_t& s) {
        mitglieder_.emplace_back(std::move(s), Wert{});
        return true;
    }
    bool end_object() {
        Rahmen r = schliessen();
        umziehen(mitglieder_, r.beginn, ort(r).objekt);
        return true;
    }
    bool start_array(std::size_t) { return oeffnen(Wert::Art::Liste); }
    bool end_array() {
        Rahmen r = schliessen();
        umziehen(werte_, r.beginn, ort(r).liste);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        ueberlauf_ = e.id == 406; // "number overflow"
        return false;
    }

    // The parse stopped at a number too large for double.
    bool ueberlauf_ = false;

  private:
    // An open container: where the container itself stands, where its elements begin.
    struct Rahmen {
        Wert::Art art;
        Wert::Art eltern; // Null: the container is the root
        std::size_t index;
        std::size_t beginn;
    };

    Rahmen schliessen() {
        Rahmen r = rahmen_.back();
        rahmen_.pop_back();
        return r;
    }

    // The elements of a closing container from the top of their stack into the container.
    template <class T>
    static void umziehen(std::vector<T>& stapel, std::size_t beginn, std::vector<T>& ziel) {
        ziel.assign(std::make_move_iterator(stapel.begin() + static_cast<std::ptrdiff_t>(beginn)),
                    std::make_move_iterator(stapel.end()));
        stapel.resize(beginn);
    }

    bool andere_zahl() {
        platz().art = Wert::Art::AndereZahl;
        return true;
    }

    Wert& ort(const Rahmen& r) {
        if (r.eltern == Wert::Art::Liste) return werte_[r.index];
        if (r.eltern == Wert::Art::Objekt) return mitglieder_[r.index].second;
        return wurzel_;
    }

    // The place of the next value: the root, a new element of the open list, or the value of
    // the key just read. Valid until the next call.
    Wert& platz() {
        if (rahmen_.empty()) return wurzel_;
        if (rahmen_.back().art == Wert::Art::Liste) return werte_.emplace_back();
        return mitglieder_.back().second;
    }

    bool oeffnen(Wert::Art art) {
        if (static_cast<int>(rahmen_.size()) >= MAX_TIEFE) return false;
        Rahmen r{art, Wert::Art::Null, 0, 0};
        Wert& p = platz();
        p.art = art;
        if (!rahmen_.empty()) {
            r.eltern = rahmen_.back().art;
            r.index = r.eltern == Wert::Art::Liste ? werte_.size() - 1 : mitglieder_.size() - 1;
        }
        r.beginn = art == Wert::Art::Liste ? werte_.size() : mitglieder_.size();
        rahmen_.push_back(r);
        return true;
    }

    Wert& wurzel_;
    std::vector<Rahmen> rahmen_;
    std::vector<Wert> werte_;
    std::vector<Mitglied> mitglieder_;
};

// One parse; `ueberlauf` tells whether it stopped at a number too large for double.
std::optional<Wert> einmal_parsen(std::string_view text, bool& ueberlauf) {
    Wert wurzel;
    Aufbau aufbau(wurzel);
    try {
        if (nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &aufbau,
                                      nlohmann::json::input_format_t::json, true, false)) {
            return wurzel;
        }
    } catch (...) {
    }
    ueberlauf = aufbau.ueberlauf_;
    return std::nullopt;
}

bool ziffer(char c) {
    return c >= '0' && c <= '9';
}

// A number token after RFC 8259: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool ist_zahl(std::string_view t) {
    size_t i = 0;
    auto ziffern = [&] {
        size_t anfang = i;
        while (i < t.size() && ziffer(t[i]))
            ++i;
        return i > anfang;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0') {
        ++i;
    } else if (!ziffern()) {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!ziffern()) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!ziffern()) return false;
    }
    return i == t.size();
}

// Every number that might be too large for double (one with an exponent, or longer than any
// 64-bit integer) becomes a fraction of the same length. Such a number is never a whole number
// of ours, so it reads as Art::AndereZahl either way; only quotes and backslashes decide where
// strings are, and those stay untouched.
std::string grosse_zahlen_ersetzen(std::string_view text) {
    std::string aus(text);
    bool in_text = false;
    for (size_t i = 0; i < aus.size(); ++i) {
        char c = aus[i];
        if (in_text) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_text = false;
            }
            continue;
        }
        if (c == '"') {
            in_text = true;
            continue;
        }
        if (c != '-' && !ziffer(c)) continue;
        size_t ende = std::min(aus.find_first_not_of("0123456789+-.eE", i), aus.size());
        std::string_view token(aus.data() + i, ende - i);
        bool gross = token.find_first_of("eE") != std::string_view::npos || token.size() > 20;
        if (gross && ist_zahl(token))
            aus.replace(i, token.size(), "0." + std::string(token.size() - 2, '0'));
        i = ende - 1;
    }
    return aus;
}

} // namespace

std::optional<Wert> parsen(std::string_view text) {
    // nlohmann skips a leading byte-order mark; RFC 8259 text has none, so neither do we.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
    // nlohmann takes a NUL byte for the end of the input, so "{}\0x" would pass; a raw NUL is
    // never valid JSON anywhere.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    bool ueberlauf = false;
    auto w = einmal_parsen(text, ueberlauf);
    if (w || !ueberlauf) return w;
    // nlohmann refuses numbers beyond double's range (1e400), which are valid JSON that an
    // ignored key may hold: one more parse with stand-ins for all of them.
    return einmal_parsen(grosse_zahlen_ersetzen(text), ueberlauf);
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

const std::string* text_mitglied(const Wert& objekt, std::string_view schluessel) {
    const Wert* w = mitglied(objekt, schluessel);
    return w != nullptr && w->art == Wert::Art::Text ? &w->text : nullptr;
}

} // namespace json
