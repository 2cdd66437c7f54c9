// Panel pickers of the colour picker control at 400 x 300 pixels. Per picker:
//   render: both caches dropped and built again (what a resize or a mode change costs);
//   step:   one drag step on the panel with warm caches, followed by the paint it causes
//           (goal: under a tenth of a render);
//   bar:    one drag step on the bar followed by its paint, for the pickers whose panel
//           depends on the bar (goal: well inside a 40-ms frame).
// Baseline in the same run: a solid fill of the 400 x 300 area through GDI.
#include <windows.h>

#include <cstdio>

#include <CExtColorCtrl.h>

namespace {

const int kWidth = 400;
const int kHeight = 300;
const int kRounds = 40;

double BenchColorsNow()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

template <class TFn>
double MeanMs(int nRounds, TFn fn)
{
    fn(0);
    const double t0 = BenchColorsNow();
    for (int i = 1; i <= nRounds; ++i)
        fn(i);
    return (BenchColorsNow() - t0) / nRounds;
}

} // namespace

int main()
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, kWidth, kHeight);
    HGDIOBJ hOld = ::SelectObject(hDC, hBmp);

    const RECT rcAll = {0, 0, kWidth, kHeight};
    const double fBaseline = MeanMs(kRounds * 5, [&](int i) {
        HBRUSH hBrush = ::CreateSolidBrush(RGB(i & 255, 128, 64));
        ::FillRect(hDC, &rcAll, hBrush);
        ::DeleteObject(hBrush);
    });
    std::printf("baseline: solid fill of %d x %d: %.3f ms\n\n", kWidth, kHeight, fBaseline);
    std::printf("%-48s %10s %10s %8s %10s %8s %8s\n", "picker", "render ms", "step ms", "step/r",
                "bar ms", "bar/40ms", "bar/base");

    CExtColorCtrl ctrl;
    const int arrModes[] = {1, 2, 3, 9, 10, 11, 12, 13, 14};
    for (int nMode : arrModes) {
        auto* p = static_cast<CExtColorCtrl::hsl_panel_data_t*>(ctrl.GetPicker(nMode));
        p->SetColor(RGB(40, 120, 200));
        p->Layout(hDC, nullptr, kWidth, kHeight, false);
        const int m = p->m_nMargin;
        const double fRender = MeanMs(kRounds / 4, [&](int) {
            p->ReleaseCache();
            p->Layout(hDC, nullptr, kWidth, kHeight, false);
            p->Paint(hDC, nullptr);
        });
        // Panel drag: a point moving across the panel, painting after each step.
        p->OnButtonDown(MK_LBUTTON, m + p->m_nPanelWidth / 2, m + p->m_nPanelHeight / 2);
        const double fStep = MeanMs(kRounds, [&](int i) {
            p->OnTrack(MK_LBUTTON, m + 10 + (i * 7) % (p->m_nPanelWidth - 20),
                       m + 10 + (i * 5) % (p->m_nPanelHeight - 20));
            p->Paint(hDC, nullptr);
        });
        p->OnButtonUp(0, 0, 0);
        // Bar drag: rebuilds the panel for the basic hue and the axis planes.
        const int yBar = 2 * m + p->m_nPanelHeight + p->m_nBarHeight / 2;
        p->OnButtonDown(MK_LBUTTON, m + 1, yBar);
        const double fBar = MeanMs(kRounds / 2, [&](int i) {
            p->OnTrack(MK_LBUTTON, m + 5 + (i * 11) % (p->m_nBarWidth - 10), yBar);
            p->Paint(hDC, nullptr);
        });
        p->OnButtonUp(0, 0, 0);
        std::printf("%-48s %10.3f %10.3f %8.3f %10.3f %8.3f %8.1f\n",
                    static_cast<LPCSTR>(CExtColorCtrl::GetModeName(nMode)), fRender, fStep, fStep / fRender,
                    fBar, fBar / 40.0, fBar / fBaseline);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    return 0;
}
