// System random bytes on POSIX: the kernel's generator.
#include "../plattform.hpp"

#include <cerrno>
#include <sys/random.h>

namespace plattform {

Ergebnis<void> zufall_system(std::span<std::uint8_t> puffer) {
    size_t gefuellt = 0;
    while (gefuellt < puffer.size()) {
        // The kernel may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // asks again for just the part still unfilled.
        ssize_t n = ::getrandom(puffer.data() + gefuellt, puffer.size() - gefuellt, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fehler(letzter_systemfehler());
        }
        gefuellt += static_cast<size_t>(n);
    }
    return {};
}

} // namespace plattform
