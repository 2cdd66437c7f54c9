// Painting of the skinned caption into a memory bitmap: the caption-button backgrounds
// and glyph rows per state and the title colour.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

TEST(OfficeFramePaint, CaptionButtonStatesPaintTheirBackgroundsAndRows)
{
    HolderDpiScope dpi(96);
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> pm;
    PixelCanvas canvas(400, 60, RGB(0, 255, 0));
    const RECT rcWnd = { 0, 0, 400, 300 };
    const RECT rcNone = { 0, 0, 0, 0 };
    const RECT rcClose = { 340, 4, 390, 27 }, rcMax = { 316, 4, 340, 27 },
               rcMin = { 292, 4, 316, 27 };
    // Close hot, maximise pressed, minimise normal.
    pm.SkinFramePaint(canvas.dc(), nullptr, "Telv", DT_LEFT | DT_VCENTER, rcWnd, rcNone,
                      RECT{ 30, 4, 280, 30 }, rcNone, rcMin, rcMax, rcClose, true, false, 0, 1,
                      3, 2, nullptr);
    // The hot close background is red; the pressed one orange; normal has none.
    const COLORREF clrClose = canvas.At(343, 15);
    EXPECT_GT(GetRValue(clrClose), 150);
    EXPECT_LT(GetGValue(clrClose), 140);
    const COLORREF clrMax = canvas.At(318, 15);
    EXPECT_GT(GetRValue(clrMax), 200);
    EXPECT_GT(GetRValue(clrMax), GetBValue(clrMax) + 60);
    const COLORREF clrMin = canvas.At(294, 15);
    EXPECT_LT(std::abs(int(GetRValue(clrMin)) - int(GetBValue(clrMin))), 20) << "caption only";
    // The title in the active caption colour.
    const RECT rcTitle = canvas.BoundsOf(RGB(69, 69, 69), RECT{ 30, 4, 280, 30 });
    EXPECT_FALSE(::IsRectEmpty(&rcTitle));
}


// The Office 2007 schemes: a caption button's background and glyph row follow its state
// and the window's activity. The minimise button is 24 x 23 at (100, 4); its glyph cell is
// centred in it at its natural size (96 DPI), and the glyph's bar crosses the pixel read.
TEST(OfficeFramePaint, Office2007CaptionButtonBackgroundAndGlyphPerState)
{
    HolderDpiScope dpi(96);
    ScreenDepthScope depth(32);
    // Glyph colours: disabled, normal active, hot, pressed, normal inactive. Luna Blue and
    // Silver share their strips.
    const COLORREF arrR1[5] = { RGB(160, 162, 166), RGB(70, 78, 92), RGB(36, 42, 54),
                                RGB(20, 24, 32), RGB(70, 78, 92) };
    const COLORREF arrBlueSilver[5] = { RGB(150, 160, 175), RGB(42, 62, 97), RGB(30, 45, 72),
                                        RGB(20, 32, 54), RGB(110, 120, 135) };
    const COLORREF arrObsidian[5] = { RGB(120, 120, 120), RGB(255, 255, 255), RGB(0, 0, 0),
                                      RGB(0, 0, 0), RGB(183, 183, 183) };
    struct Row
    {
        const char* strScheme;
        int nScheme;
        POINT ptGlyph;          // a pixel of the minimise glyph's bar
        UINT nHot, nPressed;    // background images
        const COLORREF* arrGlyph;
    };
    const Row rows[] = {
        { "R1", 0, { 111, 18 }, 29020, 29023, arrR1 },
        { "Luna Blue", 1, { 111, 17 }, 29018, 29021, arrBlueSilver },
        { "Obsidian", 2, { 111, 17 }, 29019, 29022, arrObsidian },
        { "Silver", 3, { 111, 17 }, 29018, 29021, arrBlueSilver },
    };
    const RECT rcWnd = { 0, 0, 200, 300 }, rcNone = { 0, 0, 0, 0 };
    const RECT rcMin = { 100, 4, 124, 27 };
    // Inside the button's top-left corner, where the background is copied unscaled.
    const POINT ptBack = { 102, 6 };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strScheme);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pPM = Office2007Scheme(r.nScheme);
        CExtBitmap hot, pressed;
        ASSERT_TRUE(hot.LoadFromResource(MAKEINTRESOURCEA(r.nHot)));
        ASSERT_TRUE(pressed.LoadFromResource(MAKEINTRESOURCEA(r.nPressed)));
        const COLORREF clrHot = hot.GetPixelColor(2, 2) & 0xFFFFFF;
        const COLORREF clrPressed = pressed.GetPixelColor(2, 2) & 0xFFFFFF;
        ASSERT_NE(clrHot, clrPressed);
        struct Case { int nState; bool bActive; int nGlyph; COLORREF clrBack; };
        const Case cases[] = {
            { 0, true, 0, COLORREF(-1) }, { 1, true, 1, COLORREF(-1) },
            { 2, true, 2, clrHot },       { 3, true, 3, clrPressed },
            { 1, false, 4, COLORREF(-1) }, { 2, false, 2, clrHot },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "state " << c.nState << (c.bActive ? "" : ", inactive"));
            PixelCanvas canvas(200, 40, RGB(0, 255, 0));
            pPM->SkinFramePaint(canvas.dc(), nullptr, "", DT_LEFT, rcWnd, rcNone, rcNone, rcNone,
                                rcMin, rcNone, rcNone, c.bActive, false, 0, c.nState, 0, 0,
                                nullptr);
            EXPECT_EQ(r.arrGlyph[c.nGlyph], canvas.At(r.ptGlyph.x, r.ptGlyph.y));
            const COLORREF clrBack = canvas.At(ptBack.x, ptBack.y);
            if (c.clrBack != COLORREF(-1)) {
                EXPECT_EQ(c.clrBack, clrBack);
            } else {
                // No background: the caption shows through, as it does beside the button.
                EXPECT_EQ(canvas.At(ptBack.x - 10, ptBack.y), clrBack);
                EXPECT_NE(clrHot, clrBack);
                EXPECT_NE(clrPressed, clrBack);
            }
        }
    }
}

namespace {

// WCAG relative luminance and contrast ratio of two colours.
double FrameLuminance(COLORREF c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
}

double FrameContrast(COLORREF a, COLORREF b)
{
    double la = FrameLuminance(a), lb = FrameLuminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// The best contrast between a pixel of the rectangle and the rectangle's most frequent
// colour (the button's face: the glyph covers far less of it).
double GlyphContrast(PixelCanvas& canvas, const RECT& rc)
{
    std::map<COLORREF, int> count;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            ++count[canvas.At(x, y)];
    COLORREF back = 0;
    int nMost = 0;
    for (const auto& c : count)
        if (c.second > nMost)
            nMost = c.second, back = c.first;
    double best = 1.0;
    for (const auto& c : count)
        best = std::max(best, FrameContrast(c.first, back));
    return best;
}

} // namespace

// The caption buttons of the family's looks: in every state the glyph stands out from the
// button's face by a contrast of at least 3 (the least a control's parts need to be made
// out): on the caption, on the golden hot and pressed faces and on the red close faces,
// in the glossy and the flat sets, with dark and with light glyphs.
TEST(OfficeFramePaint, Office2010CaptionGlyphsStandOutInEveryState)
{
    HolderDpiScope dpi(96);
    ScreenDepthScope depth(32);
    const char* const looks[] = { "CExtPaintManagerOffice2010_R1", "CExtPaintManagerOffice2010_R2_Silver",
                                  "CExtPaintManagerOffice2010_R2_Blue", "CExtPaintManagerOffice2010_R2_Black",
                                  "CExtPaintManagerWindows10", "CExtPaintManager_Photoshop" };
    const RECT rcWnd = { 0, 0, 400, 300 }, rcNone = { 0, 0, 0, 0 };
    const RECT rcMin = { 292, 4, 316, 27 }, rcMax = { 316, 4, 340, 27 }, rcClose = { 340, 4, 390, 27 };
    struct Button { const char* strWhat; const RECT* pRect; };
    const Button buttons[] = { { "minimise", &rcMin }, { "maximise", &rcMax }, { "close", &rcClose } };
    for (const char* strClass : looks) {
        std::unique_ptr<CExtPaintManagerOffice2010_Impl> pPM(CreateOffice2010Theme(strClass));
        ASSERT_NE(nullptr, pPM) << strClass;
        for (int nState : { 1, 2, 3 }) {
            for (const Button& b : buttons) {
                SCOPED_TRACE(testing::Message() << strClass << ", " << b.strWhat << ", state " << nState);
                PixelCanvas canvas(400, 40, RGB(0, 255, 0));
                const int nMin = b.pRect == &rcMin ? nState : 1;
                const int nMax = b.pRect == &rcMax ? nState : 1;
                const int nClose = b.pRect == &rcClose ? nState : 1;
                pPM->SkinFramePaint(canvas.dc(), nullptr, "", DT_LEFT, rcWnd, rcNone, rcNone, rcNone,
                                    rcMin, rcMax, rcClose, true, false, 0, nMin, nMax, nClose,
                                    nullptr);
                EXPECT_GE(GlyphContrast(canvas, *b.pRect), 3.0);
            }
        }
    }
}
