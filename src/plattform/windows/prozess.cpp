// Outside programs on Windows: hidden, standard input on NUL, both outputs read at once so a
// program that fills one pipe while we wait on the other cannot stall; and the detached start.
#include <windows.h>
// after windows.h
#include "../plattform.hpp"
#include "besitz.hpp"
#include "breit.hpp"
#include "grundlagen/befehlszeile.hpp"

#include <system_error>
#include <thread>

namespace plattform {

namespace {
// The child inherits exactly these handles: a program started at the same time on another
// thread must not keep our pipes open (their reads would then never end).
class VererbteHandles {
  public:
    explicit VererbteHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        SIZE_T groesse = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &groesse);
        puffer_.resize(groesse);
        liste_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(puffer_.data());
        if (!InitializeProcThreadAttributeList(liste_, 1, 0, &groesse)) {
            liste_ = nullptr;
            return;
        }
        if (!UpdateProcThreadAttribute(liste_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                       handles_.data(), handles_.size() * sizeof(HANDLE), nullptr,
                                       nullptr)) {
            DeleteProcThreadAttributeList(liste_);
            liste_ = nullptr;
        }
    }
    ~VererbteHandles() {
        if (liste_ != nullptr) DeleteProcThreadAttributeList(liste_);
    }
    VererbteHandles(const VererbteHandles&) = delete;
    VererbteHandles& operator=(const VererbteHandles&) = delete;
    LPPROC_THREAD_ATTRIBUTE_LIST liste() const { return liste_; }

  private:
    std::vector<HANDLE> handles_;
    std::string puffer_;
    LPPROC_THREAD_ATTRIBUTE_LIST liste_ = nullptr;
};

void alles_lesen(HANDLE h, std::string& ziel) {
    char puffer[8192];
    DWORD n = 0;
    // Ends with ERROR_BROKEN_PIPE once the child (and every copy of the write end) is gone.
    while (ReadFile(h, puffer, sizeof puffer, &n, nullptr) && n > 0)
        ziel.append(puffer, n);
}
} // namespace

Ergebnis<Prozessausgang> prozess_ausfuehren(const std::string& programm,
                                            const std::vector<std::string>& argumente,
                                            int grenze_ms) {
    auto zeile = win::breit_oder_fehler(grundlagen::befehlszeile_bauen(programm, argumente));
    if (!zeile) return zeile.als_fehler();

    SECURITY_ATTRIBUTES erblich{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE roh_lesen = nullptr, roh_schreiben = nullptr;
    if (!CreatePipe(&roh_lesen, &roh_schreiben, &erblich, 0)) return fehler(letzter_systemfehler());
    win::Handle aus_lesen(roh_lesen), aus_schreiben(roh_schreiben);
    if (!CreatePipe(&roh_lesen, &roh_schreiben, &erblich, 0)) return fehler(letzter_systemfehler());
    win::Handle err_lesen(roh_lesen), err_schreiben(roh_schreiben);
    SetHandleInformation(aus_lesen.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_lesen.get(), HANDLE_FLAG_INHERIT, 0);
    win::Handle eingabe(
        win::oder_null(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &erblich, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!eingabe) return fehler(letzter_systemfehler());

    VererbteHandles vererbt({eingabe.get(), aus_schreiben.get(), err_schreiben.get()});
    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = eingabe.get();
    si.StartupInfo.hStdOutput = aus_schreiben.get();
    si.StartupInfo.hStdError = err_schreiben.get();
    DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED;
    if (vererbt.liste() != nullptr) {
        si.lpAttributeList = vererbt.liste();
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    } else {
        si.StartupInfo.cb = sizeof(STARTUPINFOW);
    }
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, zeile->data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                        &si.StartupInfo, &pi))
        return fehler(letzter_systemfehler());
    win::Handle prozess(pi.hProcess), faden(pi.hThread);
    // In a job of its own, so that at the limit whatever it started ends with it.
    win::Handle job(CreateJobObjectW(nullptr, nullptr));
    if (job && !AssignProcessToJobObject(job.get(), prozess.get())) job.zuruecksetzen();
    ResumeThread(faden.get());
    // Our copies of the child's ends go, so the reads end when the child does.
    aus_schreiben.zuruecksetzen();
    err_schreiben.zuruecksetzen();
    eingabe.zuruecksetzen();

    Prozessausgang ausgang;
    std::thread aus_leser, fehler_leser;
    try {
        aus_leser = std::thread([&] { alles_lesen(aus_lesen.get(), ausgang.ausgabe); });
        fehler_leser = std::thread([&] { alles_lesen(err_lesen.get(), ausgang.fehler); });
    } catch (const std::system_error&) {
        // Without a reader the child could block on a full pipe: it is ended instead.
        if (!job || !TerminateJobObject(job.get(), 1)) TerminateProcess(prozess.get(), 1);
        if (aus_leser.joinable()) aus_leser.join();
        return fehler(systemfehler_text(ERROR_NOT_ENOUGH_MEMORY));
    }
    DWORD warten = grenze_ms < 0 ? INFINITE : static_cast<DWORD>(grenze_ms);
    if (WaitForSingleObject(prozess.get(), warten) == WAIT_TIMEOUT) {
        if (!job || !TerminateJobObject(job.get(), 1)) TerminateProcess(prozess.get(), 1);
        WaitForSingleObject(prozess.get(), INFINITE);
    }
    aus_leser.join();
    fehler_leser.join();
    DWORD code = 0;
    GetExitCodeProcess(prozess.get(), &code);
    ausgang.code = static_cast<int>(code);
    return ausgang;
}

Ergebnis<void> prozess_abloesen(const std::string& programm,
                                const std::vector<std::string>& argumente) {
    auto zeile = win::breit_oder_fehler(grundlagen::befehlszeile_bauen(programm, argumente));
    if (!zeile) return zeile.als_fehler();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, zeile->data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT,
                        nullptr, nullptr, &si, &pi))
        return fehler(letzter_systemfehler());
    // Nobody waits for it: both handles go at once.
    win::Handle prozess(pi.hProcess), faden(pi.hThread);
    return {};
}

} // namespace plattform
