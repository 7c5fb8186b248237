// Opens a URL with $BROWSER when it is set, else with xdg-open. The program gets the URL as its
// one argument; no shell sees it, so nothing in the URL is ever interpreted.
#include "../plattform.hpp"

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace plattform {

Ergebnis<void> url_oeffnen(const std::string& url) {
    std::string programm = "xdg-open";
    if (auto browser = umgebung("BROWSER"); browser && !browser->empty()) programm = *browser;
    std::string argument = url;
    char* argv[] = {programm.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int fehler_nr = posix_spawnp(&pid, programm.c_str(), nullptr, nullptr, argv, environ);
    if (fehler_nr != 0) return fehler(systemfehler_text(fehler_nr));
    // The browser may run for long; someone has to collect its exit so it leaves no zombie.
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
    }
    return {};
}

} // namespace plattform
