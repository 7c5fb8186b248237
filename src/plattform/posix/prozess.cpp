// Running outside programs on POSIX: posix_spawn, standard input on /dev/null, both outputs
// drained together so a program that fills one pipe never blocks on it; and the detached start,
// found on PATH, in a session of its own, with no terminal to write to.
#include "../plattform.hpp"
#include "besitz.hpp"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plattform {

namespace {

// posix_spawn's file actions and attributes, released with their owner.
struct Startangaben {
    posix_spawn_file_actions_t aktionen;
    posix_spawnattr_t attribute;
    Startangaben() {
        posix_spawn_file_actions_init(&aktionen);
        posix_spawnattr_init(&attribute);
    }
    ~Startangaben() {
        posix_spawnattr_destroy(&attribute);
        posix_spawn_file_actions_destroy(&aktionen);
    }
    Startangaben(const Startangaben&) = delete;
    Startangaben& operator=(const Startangaben&) = delete;
};

// The program first, then its arguments, then the closing null; points into the strings.
std::vector<char*> argv_bauen(const std::string& programm,
                              const std::vector<std::string>& argumente) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programm.c_str()));
    for (const auto& a : argumente)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

bool ausfuehrbar(const std::string& pfad) {
    struct stat st {};
    return ::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(pfad.c_str(), X_OK) == 0;
}

// A bare name is found the way Windows finds it: ".exe" appended when the name has no
// extension, then searched on PATH only (never the system's own tool of the same base name).
std::optional<std::string> programm_aufloesen(const std::string& programm) {
    if (programm.find('/') != std::string::npos) return programm;
    std::string name = programm;
    if (name.find('.') == std::string::npos) name += ".exe";
    auto pfad = umgebung("PATH");
    if (!pfad) return std::nullopt;
    size_t anfang = 0;
    while (anfang <= pfad->size()) {
        size_t ende = pfad->find(':', anfang);
        if (ende == std::string::npos) ende = pfad->size();
        std::string ordner = pfad->substr(anfang, ende - anfang);
        if (!ordner.empty()) {
            std::string kandidat = pfad_verbinden(ordner, name);
            if (ausfuehrbar(kandidat)) return kandidat;
        }
        anfang = ende + 1;
    }
    return std::nullopt;
}

struct Rohr {
    Fd lesen, schreiben;
};

Ergebnis<Rohr> rohr_anlegen() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return fehler(letzter_systemfehler());
    return Rohr{Fd(fds[0]), Fd(fds[1])};
}

// Reads both pipes until both have ended, or until `frist` has passed (then returns false).
bool ausgaben_lesen(int aus, int err, std::string& ausgabe, std::string& fehler_text,
                    std::optional<std::chrono::steady_clock::time_point> frist) {
    pollfd fds[2] = {{aus, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* ziele[2] = {&ausgabe, &fehler_text};
    int offen = 2;
    char puffer[16384];
    while (offen > 0) {
        int warte_ms = -1;
        if (frist) {
            auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
                *frist - std::chrono::steady_clock::now());
            if (rest.count() <= 0) return false;
            warte_ms = static_cast<int>(rest.count());
        }
        int n = ::poll(fds, 2, warte_ms);
        if (n < 0) {
            if (errno == EINTR) continue;
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t r = ::read(fds[i].fd, puffer, sizeof puffer);
            if (r > 0) {
                ziele[i]->append(puffer, static_cast<size_t>(r));
            } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
                fds[i].fd = -1;
                --offen;
            }
        }
    }
    return true;
}

// Starts the program with standard input on /dev/null and its two outputs on the given
// descriptors; 0 or the error code.
int kind_starten(pid_t& pid, const std::string& pfad, const std::vector<std::string>& argumente,
                 int ausgabe, int fehlerausgabe) {
    Startangaben start;
    posix_spawn_file_actions_addopen(&start.aktionen, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&start.aktionen, ausgabe, 1);
    posix_spawn_file_actions_adddup2(&start.aktionen, fehlerausgabe, 2);

    // The service blocks SIGTERM/SIGINT for its own signal thread; children start clean, in a
    // process group of their own so a time limit ends everything they started.
    sigset_t leer, vorgabe;
    sigemptyset(&leer);
    sigemptyset(&vorgabe);
    sigaddset(&vorgabe, SIGTERM);
    sigaddset(&vorgabe, SIGINT);
    sigaddset(&vorgabe, SIGPIPE);
    posix_spawnattr_setsigmask(&start.attribute, &leer);
    posix_spawnattr_setsigdefault(&start.attribute, &vorgabe);
    posix_spawnattr_setpgroup(&start.attribute, 0);
    posix_spawnattr_setflags(&start.attribute, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                   POSIX_SPAWN_SETPGROUP);
    auto argv = argv_bauen(pfad, argumente);
    return ::posix_spawn(&pid, pfad.c_str(), &start.aktionen, &start.attribute, argv.data(),
                         environ);
}

int warten(pid_t pid) {
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(st)) return WEXITSTATUS(st);
    if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
    return -1;
}

} // namespace

Ergebnis<Prozessausgang> prozess_ausfuehren(const std::string& programm,
                                            const std::vector<std::string>& argumente,
                                            int grenze_ms) {
    auto pfad = programm_aufloesen(programm);
    if (!pfad) return fehler(systemfehler_text(ENOENT));

    auto aus = rohr_anlegen();
    if (!aus) return aus.als_fehler();
    auto err = rohr_anlegen();
    if (!err) return err.als_fehler();

    pid_t pid = 0;
    int rc = kind_starten(pid, *pfad, argumente, aus->schreiben.get(), err->schreiben.get());
    aus->schreiben.zuruecksetzen();
    err->schreiben.zuruecksetzen();
    if (rc != 0) return fehler(systemfehler_text(rc));

    std::optional<std::chrono::steady_clock::time_point> frist;
    if (grenze_ms >= 0)
        frist = std::chrono::steady_clock::now() + std::chrono::milliseconds(grenze_ms);

    Prozessausgang ergebnis;
    if (!ausgaben_lesen(aus->lesen.get(), err->lesen.get(), ergebnis.ausgabe, ergebnis.fehler,
                        frist)) {
        ::kill(-pid, SIGKILL);
    }
    ergebnis.code = warten(pid);
    return ergebnis;
}

Ergebnis<void> prozess_abloesen(const std::string& programm,
                                const std::vector<std::string>& argumente) {
    Startangaben start;
    for (int fd = 0; fd <= 2; ++fd) {
        posix_spawn_file_actions_addopen(&start.aktionen, fd, "/dev/null",
                                         fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawnattr_setflags(&start.attribute, POSIX_SPAWN_SETSID);
    auto argv = argv_bauen(programm, argumente);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, programm.c_str(), &start.aktionen, &start.attribute, argv.data(),
                          environ);
    if (rc != 0) return fehler(systemfehler_text(rc));
    return {};
}

} // namespace plattform
