// Strict parse into json::Wert on top of nlohmann/json's SAX parser, and the readers of the
// basic value types.
#include "ipc/json.hpp"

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
