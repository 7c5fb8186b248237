// System error texts on POSIX: the C library's message for errno.
#include "../plattform.hpp"

#include <cerrno>
#include <system_error>

namespace plattform {

std::string systemfehler_text(int code) {
    return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

std::string letzter_systemfehler() {
    return systemfehler_text(errno);
}

} // namespace plattform
