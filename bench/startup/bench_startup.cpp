// Start-up benchmark: the time from CreateProcess to the visible main window, for
// TelvApp.exe and for the least Win32 program with one window (bench_startup_window.exe),
// started alternately in the same prefix and display. Each program is started once to
// warm the caches, then `rounds` times (argument 1, default 5); prints every time, the
// medians and their ratio (goal: at most 3), the processor time each process spent up to its
// visible main window, and the same for the time until the main
// window first answers a message (the program has finished its start and takes input). The last round also prints the program's
// start-up trace, read from its debug window's log: the milliseconds since the process was
// created at each step of the start, and the time each step took.
// Argument 2 (optional) names another build of the program in the same folder (a copy of
// TelvApp.exe from before a change): it is started in every round too, in turn before and
// after TelvApp.exe, and its median is printed beside, with the ratio of the two.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AppDriver.h"

namespace {
double Now()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

std::vector<HWND> TopWindowsOf(DWORD pid)
{
    struct Ctx { DWORD pid; std::vector<HWND> found; } ctx{pid, {}};
    ::EnumWindows(
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            Ctx* c = reinterpret_cast<Ctx*>(p);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(h, &owner);
            if (owner == c->pid)
                c->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

std::string LogText(HWND h)
{
    const int n = static_cast<int>(::SendMessageA(h, WM_GETTEXTLENGTH, 0, 0));
    std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    ::SendMessageA(h, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The start-up lines of the program's debug log ("Start: <ms> ms  <step>"), once its last
// step is there (at most 30 s).
std::string StartupTraceOf(DWORD pid)
{
    const double t0 = Now();
    while (Now() - t0 < 30.0) {
        for (HWND h : TopWindowsOf(pid)) {
            char title[64] = "";
            ::GetWindowTextA(h, title, sizeof(title));
            HWND log = std::strcmp(title, "Telv - Debugfenster") == 0 ? ::GetDlgItem(h, 1003) : nullptr;
            if (!log)
                continue;
            const std::string text = LogText(log);
            if (text.find("Konfiguration erzeugt") != std::string::npos)
                return text;
        }
        ::Sleep(20);
    }
    return std::string();
}

// Prints the trace with the time of each step.
void PrintTrace(const std::string& text)
{
    std::printf("start-up trace of the last round (ms since the process was created, ms of the step):\n");
    unsigned long before = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        unsigned long ms = 0;
        char step[128] = "";
        if (std::sscanf(line.c_str(), "Start: %lu ms %127[^\r\n]", &ms, step) == 2) {
            std::printf("  %6lu ms  %+6ld ms  %s\n", ms, static_cast<long>(ms - before), step);
            before = ms;
        }
    }
}

// Starts exe and returns the seconds until a visible, unowned window that satisfies
// `isMain` appears, and in *answered those until that window first answers a message (its
// thread has finished the start and takes input); then (when trace is given) reads the
// start-up trace, closes the window and waits for the process to end. -1 on failure.
template <typename F>
double TimeToMainWindow(const std::string& exe, F isMain, double* answered, double* processor,
                        std::string* trace = nullptr)
{
    std::string cmd = "\"" + TestFolder() + "\\" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    const double t0 = Now();
    if (!::CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, TestFolder().c_str(), &si, &pi))
        return -1.0;
    double seconds = -1.0;
    HWND main = nullptr;
    while (Now() - t0 < 180.0 && ::WaitForSingleObject(pi.hProcess, 1) == WAIT_TIMEOUT) {
        for (HWND h : TopWindowsOf(pi.dwProcessId))
            if (::IsWindowVisible(h) && ::GetWindow(h, GW_OWNER) == nullptr && isMain(h)) {
                main = h;
                break;
            }
        if (main) {
            seconds = Now() - t0;
            break;
        }
    }
    // The processor time the program's process spent up to its visible main window (the
    // clock counts the other programs of a loaded machine too).
    *processor = -1.0;
    FILETIME created, exited, kernel, user;
    if (main && ::GetProcessTimes(pi.hProcess, &created, &exited, &kernel, &user))
        *processor = (static_cast<double>((static_cast<unsigned long long>(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime) +
                      static_cast<double>((static_cast<unsigned long long>(user.dwHighDateTime) << 32) | user.dwLowDateTime)) /
                     1e7;
    *answered = -1.0;
    if (main && ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_BLOCK, 120000, nullptr))
        *answered = Now() - t0;
    if (main && trace)
        *trace = StartupTraceOf(pi.dwProcessId);
    if (main)
        ::PostMessageA(main, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
        ::TerminateProcess(pi.hProcess, 1);
        ::WaitForSingleObject(pi.hProcess, 10000);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return seconds;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The program's frame holds its menu bar (control id 32829).
    auto isTelv = [](HWND h) { return FindDescendant(h, 32829) != nullptr; };
    auto isBaseline = [](HWND h) { return ClassName(h) == "TelvStartupBaseline"; };
    const std::string other = argc > 2 ? argv[2] : "";
    std::vector<double> app, base, appAnswers, baseAnswers, appCpu, baseCpu, others;
    std::string trace;
    for (int i = 0; i <= rounds; ++i) {
        double ba = 0, aa = 0, bc = 0, ac = 0;
        const double b = TimeToMainWindow("bench_startup_window.exe", isBaseline, &ba, &bc);
        // The other build goes first in every second round: neither is always the later one.
        double o = -1.0, oa = 0, oc = 0;
        if (!other.empty() && i % 2 == 1)
            o = TimeToMainWindow(other, isTelv, &oa, &oc);
        const double a = TimeToMainWindow("TelvApp.exe", isTelv, &aa, &ac, i == rounds ? &trace : nullptr);
        if (!other.empty() && i % 2 == 0)
            o = TimeToMainWindow(other, isTelv, &oa, &oc);
        if (a < 0 || b < 0 || aa < 0 || ba < 0) {
            std::printf("start-up benchmark: a program showed no main window or never answered (TelvApp %.3f s, "
                        "baseline %.3f s)\n", a, b);
            return 0;
        }
        std::printf("  round %d%s: TelvApp %7.3f s (answers at %7.3f s), least window program %7.3f s (%7.3f s)\n", i,
                    i == 0 ? " (warm-up)" : "", a, aa, b, ba);
        if (!other.empty()) {
            std::printf("           %s %7.3f s (answers at %7.3f s)\n", other.c_str(), o, oa);
            if (i > 0 && o >= 0)
                others.push_back(o);
        }
        if (i > 0) {
            app.push_back(a);
            base.push_back(b);
            appAnswers.push_back(aa);
            appCpu.push_back(ac);
            baseCpu.push_back(bc);
            baseAnswers.push_back(ba);
        }
    }
    if (trace.empty())
        std::printf("start-up trace: the debug log showed no trace\n");
    else
        PrintTrace(trace);
    const double ma = Median(app), mb = Median(base);
    std::printf("start-up benchmark: %d rounds, start to visible main window\n", rounds);
    std::printf("  TelvApp.exe              %7.3f s (median)\n", ma);
    std::printf("  least window program     %7.3f s (median)\n", mb);
    std::printf("  ratio TelvApp / least    %7.3f (goal at most 3)\n", mb > 0 ? ma / mb : 0.0);
    if (!others.empty()) {
        const double mo = Median(others);
        std::printf("  %-24s %7.3f s (median), ratio to the least %7.3f, TelvApp / it %7.3f\n", other.c_str(), mo,
                    mb > 0 ? mo / mb : 0.0, mo > 0 ? ma / mo : 0.0);
    }
    const double maa = Median(appAnswers), mba = Median(baseAnswers);
    const double mac = Median(appCpu), mbc = Median(baseCpu);
    std::printf("processor time of the process up to its visible main window\n");
    std::printf("  TelvApp.exe              %7.3f s (median)\n", mac);
    std::printf("  least window program     %7.3f s (median)\n", mbc);
    std::printf("  ratio TelvApp / least    %7.3f\n", mbc > 0 ? mac / mbc : 0.0);
    std::printf("start to the main window's first answer to a message (the start finished, input taken)\n");
    std::printf("  TelvApp.exe              %7.3f s (median)\n", maa);
    std::printf("  least window program     %7.3f s (median)\n", mba);
    std::printf("  ratio TelvApp / least    %7.3f\n", mba > 0 ? maa / mba : 0.0);
    return 0;
}
