// JSON output, compact for the protocol and indented for konto.json.
#include "datensaetze/json.hpp"

namespace json {

void text_anhaengen(std::string& aus, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    aus += '"';
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            aus += "\\\"";
            break;
        case '\\':
            aus += "\\\\";
            break;
        case '\b':
            aus += "\\b";
            break;
        case '\t':
            aus += "\\t";
            break;
        case '\n':
            aus += "\\n";
            break;
        case '\f':
            aus += "\\f";
            break;
        case '\r':
            aus += "\\r";
            break;
        default:
            if (u < 0x20) {
                aus += "\\u00";
                aus += hex[u >> 4];
                aus += hex[u & 0xF];
            } else {
                aus += c;
            }
        }
    }
    aus += '"';
}

void Schreiber::zeilenumbruch() {
    if (einzug_ < 0) return;
    aus_ += '\n';
    aus_.append(static_cast<size_t>(tiefe_ * einzug_), ' ');
}

// Separator and line break before a value, unless it follows its key.
void Schreiber::vor_wert() {
    // The key has already written the comma and the line break, so its value follows directly and
    // clears the flag.
    if (nach_schluessel_) {
        nach_schluessel_ = false;
        return;
    }
    // The root value has no siblings and starts on the first line.
    if (tiefe_ == 0) return;
    if (!erstes_) aus_ += ',';
    erstes_ = false;
    zeilenumbruch();
}

void Schreiber::schluessel(std::string_view name) {
    if (!erstes_) aus_ += ',';
    erstes_ = false;
    zeilenumbruch();
    text_anhaengen(aus_, name);
    aus_ += einzug_ < 0 ? ":" : ": ";
    // Makes the next vor_wert() skip its separator; each key must therefore be followed by exactly
    // one value.
    nach_schluessel_ = true;
}

void Schreiber::objekt_anfang() {
    vor_wert();
    aus_ += '{';
    ++tiefe_;
    erstes_ = true;
}

void Schreiber::liste_anfang() {
    vor_wert();
    aus_ += '[';
    ++tiefe_;
    erstes_ = true;
}

void Schreiber::objekt_ende() {
    // The depth drops before the break so that the closing brace lines up with the line that
    // opened the object. An empty object gets no break and stays {} even when indented.
    --tiefe_;
    if (!erstes_) zeilenumbruch();
    aus_ += '}';
    // The closed object now counts as an element of its parent, so the next sibling gets a comma.
    erstes_ = false;
}

void Schreiber::liste_ende() {
    --tiefe_;
    if (!erstes_) zeilenumbruch();
    aus_ += ']';
    erstes_ = false;
}

void Schreiber::wert(std::string_view text) {
    vor_wert();
    text_anhaengen(aus_, text);
}

void Schreiber::wert(bool b) {
    vor_wert();
    aus_ += b ? "true" : "false";
}

void Schreiber::wert(std::uint64_t zahl) {
    vor_wert();
    aus_ += std::to_string(zahl);
}

void Schreiber::null() {
    roh("null");
}

void Schreiber::roh(std::string_view json) {
    vor_wert();
    aus_ += json;
}

} // namespace json
