// Repaint benchmark of both measurement panels: each round does what one measurement
// tick asks of them (new values into both panels: panel 1's number, panel 2's rows and
// bars) and then paints what that invalidated, as the message loop does. Prints the mean
// and worst time per tick against the measurement period (40 ms; goal at most 0.25), the
// same for a full repaint of both panels, and a baseline in the same run: as many plain
// Win32 static and edit controls as the panels show values, each given a new text with
// SetWindowText and painted. Runs on the simulated adapter (the panels blank themselves
// without one).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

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

    struct Figures { double mean = 0, worst = 0; };
    auto run = [&](auto&& tick) {
        Figures f;
        double total = 0;
        for (int i = 0; i < kWarmUp + kRounds; ++i) {
            const double t0 = Now();
            tick(i);
            ::GdiFlush();
            const double t = (Now() - t0) * 1000.0;
            if (i >= kWarmUp) {
                total += t;
                f.worst = std::max(f.worst, t);
            }
            Pump();
        }
        f.mean = total / kRounds;
        return f;
    };
    auto newValues = [&](int i) {
        ValuesOfRound(i, panel1.m_Values);
        panel1.OnUpdate(nullptr, 3, nullptr);
        ValuesOfRound(i, panel2.m_Values);
        panel2.RefreshRows();
    };
    // A tick: new values, then the paints they asked for.
    const Figures tick = run([&](int i) {
        newValues(i);
        ::UpdateWindow(panel1.m_hWnd);
        ::RedrawWindow(panel1.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::RedrawWindow(panel2.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    // Each panel alone, to show which one costs.
    const Figures tick1 = run([&](int i) {
        ValuesOfRound(i, panel1.m_Values);
        panel1.OnUpdate(nullptr, 3, nullptr);
        ::RedrawWindow(panel1.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    const Figures tick2 = run([&](int i) {
        ValuesOfRound(i, panel2.m_Values);
        panel2.RefreshRows();
        ::RedrawWindow(panel2.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    // The new values alone (their paints follow untimed), to part each panel's update from
    // its painting.
    const Figures update1 = run([&](int i) {
        ValuesOfRound(i, panel1.m_Values);
        panel1.OnUpdate(nullptr, 3, nullptr);
    });
    const Figures update2 = run([&](int i) {
        ValuesOfRound(i, panel2.m_Values);
        panel2.RefreshRows();
    });
    // New values and a full repaint of both panels, erasing included (uncovering them).
    const Figures full = run([&](int i) {
        newValues(i);
        ::RedrawWindow(panel1.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::RedrawWindow(panel2.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    });
    const Figures base = run([&](int i) {
        char text[32];
        for (int k = 0; k < kPlain; ++k) {
            std::snprintf(text, sizeof(text), "%+.3f", 745.0 * std::sin(i * 0.13 + k));
            ::SetWindowTextA(plain[k], text);
        }
        ::RedrawWindow(hBase, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    std::printf("panel repaint benchmark: %d ticks of new values into both panels\n", kRounds);
    std::printf("  tick (update + paint of what changed)  %8.3f ms (worst %.3f ms)\n", tick.mean, tick.worst);
    std::printf("  ratio tick / period (%.0f ms)            %8.3f (goal at most 0.25; worst %.3f)\n", kPeriodMs,
                tick.mean / kPeriodMs, tick.worst / kPeriodMs);
    std::printf("    of which panel 1 (the number)         %8.3f ms (worst %.3f ms)\n", tick1.mean, tick1.worst);
    std::printf("      its new values alone                %8.3f ms (worst %.3f ms)\n", update1.mean, update1.worst);
    std::printf("    of which panel 2 (rows, bars, texts)  %8.3f ms (worst %.3f ms)\n", tick2.mean, tick2.worst);
    std::printf("      its new values alone                %8.3f ms (worst %.3f ms)\n", update2.mean, update2.worst);
    std::printf("  new values + full repaint of both      %8.3f ms (worst %.3f ms)\n", full.mean, full.worst);
    std::printf("  baseline: %d plain statics and edits by SetWindowText %8.3f ms (worst %.3f ms)\n", kPlain,
                base.mean, base.worst);
    std::printf("  ratio tick / baseline                  %8.3f\n", base.mean > 0 ? tick.mean / base.mean : 0.0);

    panel1.DestroyWindow();
    panel2.DestroyWindow();
    frame.Detach();
    ::DestroyWindow(hFrame);
    ::DestroyWindow(hBase);
    if (IsAdapterOpen())
        CloseAdapter();
    return 0;
}
