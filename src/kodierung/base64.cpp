// Both forms through libsodium's codec, which needs no initialisation of its own.
#include "kodierung/base64.hpp"

#include <sodium.h>

namespace {

std::string kodieren(std::span<const std::uint8_t> bytes, int variante) {
    std::string aus(sodium_base64_encoded_len(bytes.size(), variante), '\0');
    sodium_bin2base64(aus.data(), aus.size(), bytes.data(), bytes.size(), variante);
    aus.pop_back(); // the terminating zero
    return aus;
}

// No characters to ignore, and the end pointer must reach the text's end: trailing bytes of any
// kind make the text unreadable, not a shorter value.
std::optional<std::string> dekodieren(std::string_view text, int variante) {
    std::string aus(text.size() / 4 * 3 + 3, '\0');
    std::size_t laenge = 0;
    const char* ende = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(aus.data()), aus.size(), text.data(),
                          text.size(), nullptr, &laenge, &ende, variante) != 0 ||
        ende != text.data() + text.size())
        return std::nullopt;
    aus.resize(laenge);
    return aus;
}

std::span<const std::uint8_t> als_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::string base64_standard(std::span<const std::uint8_t> bytes) {
    return kodieren(bytes, sodium_base64_VARIANT_ORIGINAL);
}

std::string base64_standard(std::string_view bytes) {
    return base64_standard(als_bytes(bytes));
}

std::optional<std::string> base64_dekodieren(std::string_view text) {
    return dekodieren(text, sodium_base64_VARIANT_ORIGINAL);
}

std::string base64url(std::span<const std::uint8_t> bytes) {
    return kodieren(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

std::string base64url(std::string_view bytes) {
    return base64url(als_bytes(bytes));
}

std::optional<std::string> base64url_dekodieren(std::string_view text) {
    return dekodieren(text, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}
