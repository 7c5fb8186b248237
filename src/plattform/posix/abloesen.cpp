// Detached start of an outside program on POSIX: found on PATH, in a session of its own, with
// no terminal to write to.
#include "../plattform.hpp"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

extern char** environ;

namespace plattform {

Ergebnis<void> prozess_abloesen(const std::string& programm,
                                const std::vector<std::string>& argumente) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programm.c_str()));
    for (const auto& a : argumente)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t aktionen;
    posix_spawnattr_t attribute;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawnattr_init(&attribute);
    for (int fd = 0; fd <= 2; ++fd) {
        posix_spawn_file_actions_addopen(&aktionen, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    }
    posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, programm.c_str(), &aktionen, &attribute, argv.data(), environ);
    posix_spawnattr_destroy(&attribute);
    posix_spawn_file_actions_destroy(&aktionen);
    if (rc != 0) return fehler(systemfehler_text(rc));
    return {};
}

} // namespace plattform
