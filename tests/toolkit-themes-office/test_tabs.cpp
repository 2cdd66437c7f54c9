// Tab items of the Office looks painted from the skin: the state cells (an idle tab draws
// no cell, only its text) and the rotated copies of the left and right strips.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

namespace {

const COLORREF kBack = RGB(0, 200, 0);
const COLORREF kWhiteTabBorder = RGB(172, 180, 192);

} // namespace

TEST(OfficeTabs, StateCellsOfTheWhiteSet)
{
    CExtPaintManagerOffice2010_R1 white;
    struct Row { bool bSelected, bHot, bPressed; int nCell; };
    const Row rows[] = {
        { false, false, false, -1 }, { false, true, false, 1 }, { false, true, true, 0 },
        { true, false, false, 0 }, { true, true, false, 0 }, { true, true, true, 0 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.nCell, white.TabStateCell(r.bSelected, r.bHot, r.bPressed))
            << r.bSelected << r.bHot << r.bPressed;
    CExtPaintManagerOffice2010_R2_Blue blue;
    EXPECT_EQ(-1, blue.TabStateCell(false, false, false));
    EXPECT_EQ(0, blue.TabStateCell(false, true, false));
    EXPECT_EQ(1, blue.TabStateCell(true, false, false));
}

TEST(OfficeTabs, IdleTabDrawsNoCellButItsText)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    PixelCanvas canvas(80, 24, kBack);
    ASSERT_TRUE(white.PaintSkinnedTabItem(canvas.dc(), RECT{ 0, 0, 80, 24 }, 0, false, false,
                                          false, false, true, "Seite", nullptr));
    // Only text pixels: nothing at the border or the corners.
    EXPECT_EQ(kBack, canvas.At(40, 0));
    EXPECT_EQ(kBack, canvas.At(0, 12));
    const RECT rcInk = canvas.BoundsNot(kBack, RECT{ 0, 0, 80, 24 });
    EXPECT_FALSE(::IsRectEmpty(&rcInk));
    EXPECT_GT(rcInk.left, 10);
    EXPECT_LT(rcInk.right, 70);

    // The selected tab draws its cell: the border across the top.
    canvas.Fill(kBack);
    ASSERT_TRUE(white.PaintSkinnedTabItem(canvas.dc(), RECT{ 0, 0, 80, 24 }, 0, false, true,
                                          false, false, true, "Seite", nullptr));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(40, 0));
    EXPECT_EQ(kBack, canvas.At(79, 12)) << "one pixel left free at the trailing edge";
}

TEST(OfficeTabs, LeftAndRightStripsUseTheRotatedCopies)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    ASSERT_EQ(23, white.m_arrBmpTabItem[2].GetSize().cx);
    ASSERT_EQ(52, white.m_arrBmpTabItem[2].GetSize().cy);
    // Left: the tab's closed side faces left, the open side the page on the right.
    PixelCanvas canvas(23, 61, kBack);
    ASSERT_TRUE(white.PaintSkinnedTabItem(canvas.dc(), RECT{ 0, 0, 23, 61 }, 2, false, true,
                                          false, false, true, nullptr, nullptr));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(0, 30));
    EXPECT_NE(kWhiteTabBorder, canvas.At(22, 30));
    EXPECT_EQ(kBack, canvas.At(11, 60)) << "the bottom row stays free";
    // An inverted left item takes the right strip (closed on the right) and counts as
    // not selected: hot, it shows the hot cell with its golden border.
    const COLORREF kHotBorder = RGB(221, 207, 155);
    canvas.Fill(kBack);
    ASSERT_TRUE(white.PaintSkinnedTabItem(canvas.dc(), RECT{ 0, 0, 23, 61 }, 2, true, true,
                                          true, false, true, nullptr, nullptr));
    EXPECT_EQ(kHotBorder, canvas.At(22, 30));
    EXPECT_NE(kHotBorder, canvas.At(0, 30));
}
