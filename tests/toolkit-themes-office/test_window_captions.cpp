// The window caption of every look of the Office 2010 family on a real skinned frame: the
// title and the glyphs of the minimise, maximise and close buttons stand out from the band
// under them by a WCAG contrast ratio of at least 4.5, while the frame is the active window
// and after another window took the activation. The pixels are read from the screen. Each
// look leaves window_caption_<class>.bmp (active frame above, inactive one below is not
// possible in one shot, so two files: _active and _inactive) in the build folder.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// WCAG 2 relative luminance and contrast ratio, written out here so the measure does not
// come from the code it checks.
double Luminance(COLORREF c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b)
{
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

std::string Rgb(COLORREF c)
{
    return "RGB(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + ","
         + std::to_string(GetBValue(c)) + ")";
}

// What a rectangle of the screen shows: per row the band (the row's most frequent colour),
// the mark (the pixel that stands out most from its row's band: the text or the glyph) and
// how many pixels stand out from their row's band by the ratio 4.5. The text's smoothed
// edges cannot reach more contrast than the text's own colour, so enough such pixels mean
// that the strokes themselves read.
struct Reading
{
    COLORREF clrMark = COLORREF(-1);
    COLORREF clrMarkBand = COLORREF(-1);
    double lfBest = 1.0;
    int nStrong = 0;
};

Reading ReadMark(const RECT& rcScreen)
{
    Reading r;
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcScreen);
    const int w = rcScreen.right - rcScreen.left, h = rcScreen.bottom - rcScreen.top;
    if (w <= 0 || h <= 0 || px.size() != size_t(w) * size_t(h))
        return r;
    for (int y = 0; y < h; ++y) {
        std::map<COLORREF, int> count;
        for (int x = 0; x < w; ++x)
            ++count[px[y * w + x]];
        const COLORREF clrBand = std::max_element(count.begin(), count.end(),
                                                  [](const auto& a, const auto& b) {
                                                      return a.second < b.second;
                                                  })->first;
        for (int x = 0; x < w; ++x) {
            const double k = Contrast(px[y * w + x], clrBand);
            if (k >= 4.5)
                ++r.nStrong;
            if (k > r.lfBest) {
                r.lfBest = k;
                r.clrMark = px[y * w + x];
                r.clrMarkBand = clrBand;
            }
        }
    }
    return r;
}

// The kinds whose titles are light: their captions are dark.
bool LightTitleKind(int nKind)
{
    static const int arrLight[] = { 3, 8, 9, 11, 12, 14, 15, 17, 18, 19, 22, 23, 24, 25, 30, 32 };
    return std::find(std::begin(arrLight), std::end(arrLight), nKind) != std::end(arrLight);
}

// The title colour a kind is given: light titles 240 grey active, 220 inactive; dark ones
// 69 grey active, 100 inactive.
COLORREF GivenTitleColour(int nKind, bool bActive)
{
    const int v = LightTitleKind(nKind) ? (bActive ? 240 : 220) : (bActive ? 69 : 100);
    return RGB(v, v, v);
}

// The title as the screen shows it: the rows that carry strokes (a pixel off the row's band
// by the ratio 3), the lowest contrast the given colour keeps against those rows' bands,
// and how many pixels are exactly the given colour.
struct TitleReading
{
    int nTextRows = 0;
    double lfWorst = 21.0;
    int nExact = 0;
};

TitleReading ReadTitle(const RECT& rcScreen, COLORREF clrGiven)
{
    TitleReading r;
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcScreen);
    const int w = rcScreen.right - rcScreen.left, h = rcScreen.bottom - rcScreen.top;
    if (w <= 0 || h <= 0 || px.size() != size_t(w) * size_t(h))
        return r;
    for (int y = 0; y < h; ++y) {
        std::map<COLORREF, int> count;
        for (int x = 0; x < w; ++x)
            ++count[px[y * w + x]];
        const COLORREF clrBand = std::max_element(count.begin(), count.end(),
                                                  [](const auto& a, const auto& b) {
                                                      return a.second < b.second;
                                                  })->first;
        bool bStroke = false;
        for (int x = 0; x < w; ++x) {
            if (Contrast(px[y * w + x], clrBand) >= 3.0)
                bStroke = true;
            if (px[y * w + x] == clrGiven)
                ++r.nExact;
        }
        if (bStroke) {
            ++r.nTextRows;
            r.lfWorst = std::min(r.lfWorst, Contrast(clrGiven, clrBand));
        }
    }
    return r;
}

RECT OnScreen(HWND hWnd, const RECT& rc)
{
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    RECT r = rc;
    ::OffsetRect(&r, rcWnd.left, rcWnd.top);
    return r;
}

// Activates a window and waits until it is the foreground window; then repaints the frame
// under test so its caption shows the state.
bool ActivateAndRepaint(HWND hActivate, HWND hFrame)
{
    ::SetForegroundWindow(hActivate);
    const bool bDone = telvtest::PumpUntil([&] { return ::GetForegroundWindow() == hActivate; }, 10000);
    ::RedrawWindow(hFrame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpPending();
    return bDone;
}

class Office2010WindowCaptions : public OfficeRealFrameTest
{
protected:
    ScreenDepthScope m_depth{ 32 };
};

} // namespace

TEST_F(Office2010WindowCaptions, TitleAndButtonGlyphsReadOnTheirBandInEveryKind)
{
    int nKeptGiven = 0;
    for (const OfficeThemeRow& row : g_arrOffice2010Themes) {
        SCOPED_TRACE(testing::Message() << row.strClass << " (kind " << row.nKind << ")");
        CRuntimeClass* pClass = CRuntimeClass::FromName(row.strClass);
        ASSERT_NE(nullptr, pClass);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(pClass));
        auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(
            g_PaintManagerHolder.GetCurrentPaintManager());
        ASSERT_NE(nullptr, pPM);
        CNcTestFrame frame, other;
        ASSERT_TRUE(CreateNcTestFrame(frame, 40, 40, 520, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                      "Telv-Monitor - Messung"));
        ASSERT_TRUE(CreateNcTestFrame(other, 40, 420, 300, 160, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                      "Anderes Fenster"));
        PumpPending();
        RECT rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose;
        pPM->SkinFrameLayout(nullptr, rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose, &frame,
                             nullptr);
        ASSERT_FALSE(::IsRectEmpty(&rcText));
        ASSERT_FALSE(::IsRectEmpty(&rcClose));
        // The title is centred in its rectangle: its middle half holds text only (the
        // window's icon sits at the rectangle's left end).
        const int nQuarter = (rcText.right - rcText.left) / 4;
        const RECT rcTitle = { rcText.left + nQuarter, rcText.top, rcText.right - nQuarter,
                               rcText.bottom };
        struct Part { const char* strWhat; const RECT* pRect; int nMinPixels; };
        const Part parts[] = { { "title", &rcTitle, 40 }, { "minimise", &rcMin, 4 },
                               { "maximise", &rcMax, 4 }, { "close", &rcClose, 4 } };
        for (bool bActive : { true, false }) {
            const char* strState = bActive ? "active" : "inactive";
            ASSERT_TRUE(ActivateAndRepaint(bActive ? frame.m_hWnd : other.m_hWnd, frame.m_hWnd))
                << strState;
            const std::string strShot = std::string("window_caption_") + row.strClass + "_" + strState;
            EXPECT_FALSE(SaveWindowShot(frame.m_hWnd, strShot.c_str()).empty());
            for (const Part& p : parts) {
                const Reading r = ReadMark(OnScreen(frame.m_hWnd, *p.pRect));
                ASSERT_NE(COLORREF(-1), r.clrMark) << strState << " " << p.strWhat << ": nothing drawn";
                EXPECT_GE(r.nStrong, p.nMinPixels)
                    << strState << " " << p.strWhat << ": the strongest pixel " << Rgb(r.clrMark)
                    << " on " << Rgb(r.clrMarkBand) << " reaches " << r.lfBest;
            }
            // Where the title's given colour reads on the band the screen shows, the title is
            // drawn in exactly that colour: a lighter or darker shade is only for the kinds
            // whose band the given colour does not read on.
            const COLORREF clrGiven = GivenTitleColour(row.nKind, bActive);
            const TitleReading t = ReadTitle(OnScreen(frame.m_hWnd, rcTitle), clrGiven);
            ASSERT_GT(t.nTextRows, 0) << strState << " title: no strokes found";
            if (t.lfWorst >= 4.5) {
                ++nKeptGiven;
                EXPECT_GE(t.nExact, 40)
                    << strState << " title: " << Rgb(clrGiven) << " reads (" << t.lfWorst
                    << ") but only " << t.nExact << " pixels have it";
            } else if (row.nKind == 0 || row.nKind == 3) {
                ADD_FAILURE() << strState << " title: the band hides " << Rgb(clrGiven) << " ("
                              << t.lfWorst << ")";
            }
        }
        other.DestroyWindow();
        frame.DestroyWindow();
        PumpPending();
    }
    // White and Black (kinds 0 and 3) keep their given title colours in both states.
    EXPECT_GE(nKeptGiven, 4);
}
