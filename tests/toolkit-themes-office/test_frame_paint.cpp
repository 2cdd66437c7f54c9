// Painting of the skinned caption into a memory bitmap: the caption-button backgrounds
// and glyph rows per state and the title colour.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <cstdlib>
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
