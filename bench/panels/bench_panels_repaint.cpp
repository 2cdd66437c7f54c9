// Repaint benchmark of both measurement panels: a tick does what one measurement tick asks
// of them (new values into both panels: panel 1's number, panel 2's rows and bars) and
// then dispatches the paints that asked for, as the message loop does. Prints the median,
// mean and worst time per tick against the measurement period (40 ms; goal at most 0.25),
// each panel alone, a full repaint of both panels, and a baseline in the same rounds: as
// many plain Win32 static and edit controls as the panels show values, each given a new
// text with SetWindowText and painted. Runs on the simulated adapter (the panels blank
// themselves without one).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "EngineApp.h"
#include "TQMeasurement1Dlg.h"
#include "TQMeasurement2Dlg.h"
#include "TelvModell.h"
#include "BenchSimAdapter.h"

namespace {
const double kPeriodMs = 40.0;
const int kWarmUp = 10;
const int kRounds = 250;

double Now()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Values of round i: a turning signal, so texts, bars and digits change every round.
void ValuesOfRound(int i, _STRUCT_MESSWERTE& v)
{
    std::memset(&v, 0, sizeof(v));
    const double a = i * 0.13;
    v.dValue[MW_SIN_ADC] = 745.0 * std::sin(a);
    v.dValue[MW_COS_ADC] = 745.0 * std::cos(a);
    v.dValue[MW_SIN_GAIN] = 0.9 + 0.35 * std::sin(a * 0.7);
    v.dValue[MW_COS_GAIN] = 0.9 + 0.35 * std::cos(a * 0.7);
    v.dValue[MW_SIN_OFFSET] = 95.0 * std::sin(a * 0.3);
    v.dValue[MW_COS_OFFSET] = 95.0 * std::cos(a * 0.3);
    v.dValue[13] = 1000.0 * i + 0.125;
    v.dValue[14] = 37.0 * i;
}
} // namespace

int main()
{
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
    ::InitCommonControlsEx(&icc);
    if (!OpenSimulatedBenchAdapter("")) {
        std::printf("panel repaint benchmark: the simulated adapter could not be opened\n");
        return 0;
    }
    theApp.m_nChipType = 1;
    theApp.m_bMeasuring = 1;
    theApp.m_Options.bShowValueMval = 1;
    theApp.m_Options.nDisplayResolution = 3;

    HWND hFrame = ::CreateWindowExA(0, "STATIC", "Telv", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 360,
                                    nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    CWnd frame;
    frame.Attach(hFrame);
    CTQMeasurement1Dlg panel1(nullptr);
    CTQMeasurement2Dlg panel2(nullptr);
    if (!panel1.Create(IDD_TQ_MEASUREMENT1, &frame) || !panel2.Create(IDD_TQ_MEASUREMENT2, &frame)) {
        std::printf("panel repaint benchmark: the panels could not be created\n");
        frame.Detach();
        return 0;
    }
    panel1.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    panel2.SetWindowPos(nullptr, 420, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    panel1.OnUpdate(nullptr, 0, nullptr);
    theApp.m_dwStatusRegister = 0x1205;
    panel1.OnUpdate(nullptr, 1, nullptr);
    Pump();

    // The baseline: one plain control per shown value (panel 1: the number and 13 LEDs;
    // panel 2: 6 value texts and 7 bars), half statics, half edits, in a window of its own.
    HWND hBase = ::CreateWindowExA(0, "STATIC", "Baseline", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 380, 900,
                                   200, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    const int kPlain = 27;
    HWND plain[kPlain];
    for (int k = 0; k < kPlain; ++k)
        plain[k] = ::CreateWindowExA(0, k % 2 ? "EDIT" : "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                     10 + (k % 9) * 95, 10 + (k / 9) * 40, 90, 24, hBase, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr);
    Pump();

    // Every measure runs once in each round, in turn, so that the machine's load (other
    // programs, other builds) meets them alike; each prints its median, mean and worst.
    struct Figures
    {
        std::vector<double> times;
        double Median() const
        {
            std::vector<double> v = times;
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[v.size() / 2];
        }
        double Mean() const
        {
            double total = 0;
            for (double t : times)
                total += t;
            return times.empty() ? 0.0 : total / static_cast<double>(times.size());
        }
        double Worst() const { return times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()); }
    };
    auto timed = [&](Figures& f, bool bKeep, auto&& step) {
        const double t0 = Now();
        step();
        ::GdiFlush();
        const double t = (Now() - t0) * 1000.0;
        if (bKeep)
            f.times.push_back(t);
        Pump();
    };
    // The paints that new values asked for, as the message loop dispatches them.
    auto paintsAskedFor = [] {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            ::DispatchMessageA(&msg);
    };
    auto values1 = [&](int i) {
        ValuesOfRound(i, panel1.m_Values);
        panel1.OnUpdate(nullptr, 3, nullptr);
    };
    auto values2 = [&](int i) {
        ValuesOfRound(i, panel2.m_Values);
        panel2.RefreshRows();
    };
    Figures tick, tick1, tick2, update1, update2, base, full;
    int round = 0;
    for (int i = 0; i < kWarmUp + kRounds; ++i) {
        const bool bKeep = i >= kWarmUp;
        // A tick: new values into both panels, then the paints they asked for.
        timed(tick, bKeep, [&] {
            values1(round);
            values2(round);
            paintsAskedFor();
        });
        ++round;
        // Each panel alone, to show which one costs.
        timed(tick1, bKeep, [&] {
            values1(round++);
            paintsAskedFor();
        });
        timed(tick2, bKeep, [&] {
            values2(round++);
            paintsAskedFor();
        });
        // The new values alone (their paints follow untimed), to part each panel's update
        // from its painting.
        timed(update1, bKeep, [&] { values1(round++); });
        timed(update2, bKeep, [&] { values2(round++); });
        // The baseline: as many plain controls given new texts, and painted.
        timed(base, bKeep, [&] {
            char text[32];
            for (int k = 0; k < kPlain; ++k) {
                std::snprintf(text, sizeof(text), "%+.3f", 745.0 * std::sin(i * 0.13 + k));
                ::SetWindowTextA(plain[k], text);
            }
            ::RedrawWindow(hBase, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        });
        // New values and a full repaint of both panels, erasing included (uncovering them):
        // costly, so only in every tenth round.
        if (i % 10 == 0)
            timed(full, bKeep, [&] {
                values1(round);
                values2(round++);
                ::RedrawWindow(panel1.m_hWnd, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                ::RedrawWindow(panel2.m_hWnd, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            });
    }
    const auto line = [](const char* what, const Figures& f) {
        std::printf("  %-40s %8.3f ms median, %8.3f ms mean (worst %.3f ms)\n", what, f.Median(), f.Mean(), f.Worst());
    };
    std::printf("panel repaint benchmark: %d rounds; in each, every measure once in turn\n", kRounds);
    line("tick (update + paints of what changed)", tick);
    std::printf("  ratio tick / period (%.0f ms)             %8.3f median, %8.3f mean (goal at most 0.25)\n", kPeriodMs,
                tick.Median() / kPeriodMs, tick.Mean() / kPeriodMs);
    line("  of which panel 1 (the number)", tick1);
    line("    its new values alone", update1);
    line("  of which panel 2 (rows, bars, texts)", tick2);
    line("    its new values alone", update2);
    line("new values + full repaint of both", full);
    std::printf("  baseline: %d plain statics and edits by SetWindowText\n", kPlain);
    line("", base);
    std::printf("  ratio tick / baseline                    %8.3f median\n",
                base.Median() > 0 ? tick.Median() / base.Median() : 0.0);

    panel1.DestroyWindow();
    panel2.DestroyWindow();
    frame.Detach();
    ::DestroyWindow(hFrame);
    ::DestroyWindow(hBase);
    if (IsAdapterOpen())
        CloseAdapter();
    return 0;
}
