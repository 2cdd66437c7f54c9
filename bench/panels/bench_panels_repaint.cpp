// Repaint benchmark of both measurement panels: each round does what one measurement
// period asks of them (new values into both panels, panel 1's number and panel 2's rows
// and bars) and then repaints both panels completely, erasing included. Prints the mean
// and worst time per round against the budget of one measurement period (40 ms), as a
// ratio. Runs on the simulated adapter (the panels blank themselves without one).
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

    double dTotal = 0.0, dWorst = 0.0, dUpdate = 0.0;
    for (int i = 0; i < kWarmUp + kRounds; ++i) {
        const double t0 = Now();
        ValuesOfRound(i, panel1.m_Values);
        panel1.OnUpdate(nullptr, 3, nullptr);
        ValuesOfRound(i, panel2.m_Values);
        panel2.RefreshRows();
        const double t1 = Now();
        ::RedrawWindow(panel1.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::RedrawWindow(panel2.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::GdiFlush();
        const double t2 = Now();
        if (i >= kWarmUp) {
            dUpdate += (t1 - t0) * 1000.0;
            dTotal += (t2 - t0) * 1000.0;
            dWorst = std::max(dWorst, (t2 - t0) * 1000.0);
        }
        Pump();
    }
    const double dMean = dTotal / kRounds;
    std::printf("panel repaint benchmark: %d rounds of new values and a full repaint of both panels\n", kRounds);
    std::printf("  value update        %8.3f ms per round\n", dUpdate / kRounds);
    std::printf("  update + repaint    %8.3f ms per round (worst %.3f ms)\n", dMean, dWorst);
    std::printf("  budget              %8.3f ms (one measurement period)\n", kPeriodMs);
    std::printf("  ratio mean / budget %8.3f\n", dMean / kPeriodMs);
    std::printf("  ratio worst / budget%8.3f\n", dWorst / kPeriodMs);

    panel1.DestroyWindow();
    panel2.DestroyWindow();
    frame.Detach();
    ::DestroyWindow(hFrame);
    if (IsAdapterOpen())
        CloseAdapter();
    return 0;
}
