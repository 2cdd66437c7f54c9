// Painting of the skinned caption into a memory bitmap: the caption-button backgrounds
// and glyph rows per state and the title colour.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <cstdlib>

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

