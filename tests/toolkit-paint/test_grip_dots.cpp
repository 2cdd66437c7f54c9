// The Office 2003 dotted grip and the bar borders it leaves to the gradient background.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"

namespace {

// The three colours differ, so reading one pixel tells a light dot, a dark dot and untouched
// canvas apart.
const COLORREF kDotLight = RGB(250, 250, 1), kDotDark = RGB(1, 1, 120), kBackGripDots = RGB(255, 255, 255);

// Adds nothing to its base: the border test needs a bar whose address is not null, and no window
// is created for it.
class DockedBar : public CControlBar
{
};

} // namespace

TEST(GripDots, Office2003ColumnOfDotsAlignedToTheSpanEnd)
{
    TintedManager<CExtPaintManagerOffice2003> pm;
    pm.m_mapTint[3002] = kDotLight;
    pm.m_mapTint[3003] = kDotDark;
    PixelCanvas canvas(12, 40, kBackGripDots);
    // Span 4..34: 7 pitches of 4, the first dot at 34 - 28 = 6; the column centred in the
    // gripper moved 1 right: x = 1 + (10 - 2) / 2 = 5.
    pm.PaintGripDots(canvas.dc(), RECT{ 0, 0, 10, 40 }, 4, 34, true, nullptr, 0);
    // The pixels checked are those of a dark 2 x 2 square over a light one moved by (1, 1), so the
    // shared pixel (6, y + 1) is dark. A dot takes three rows of the pitch of 4, which leaves row
    // y + 3 blank.
    for (int i = 0; i < 7; ++i) {
        const int y = 6 + 4 * i;
        EXPECT_EQ(canvas.At(5, y), kDotDark) << i;
        EXPECT_EQ(canvas.At(6, y + 1), kDotDark) << i;
        EXPECT_EQ(canvas.At(7, y + 2), kDotLight) << i;
        EXPECT_EQ(canvas.At(6, y + 2), kDotLight) << i;
        EXPECT_EQ(canvas.At(5, y + 3), kBackGripDots) << i;
    }
    // The last dot starts at 6 + 4 * 6 = 30 and is three pixels high, hence the exclusive bottom
    // edge 33.
    EXPECT_TRUE(canvas.BoundsNot(kBackGripDots, RECT{ 0, 0, 12, 40 }) == (RECT{ 5, 6, 8, 33 }));
}

TEST(GripDots, Office2003RowForAVerticalBarAndNoDotsWithoutAFullPitch)
{
    TintedManager<CExtPaintManagerOffice2003> pm;
    pm.m_mapTint[3002] = kDotLight;
    pm.m_mapTint[3003] = kDotDark;
    {
        PixelCanvas canvas(40, 12, kBackGripDots);
        pm.PaintGripDots(canvas.dc(), RECT{ 0, 0, 40, 10 }, 4, 17, false, nullptr, 0);
        // 13 pixels: 3 pitches, from 17 - 12 = 5; the row at y = 1 + 4 = 5.
        EXPECT_TRUE(canvas.BoundsNot(kBackGripDots, RECT{ 0, 0, 40, 12 }) == (RECT{ 5, 5, 16, 8 }));
        EXPECT_EQ(canvas.At(5, 5), kDotDark);
        EXPECT_EQ(canvas.At(9, 5), kDotDark);
        EXPECT_EQ(canvas.At(13, 5), kDotDark);
        EXPECT_EQ(canvas.At(15, 7), kDotLight);
    }
    {
        PixelCanvas canvas(40, 12, kBackGripDots);
        // The span 4..7 is 3 pixels long and 3 / 4 gives no pitch, so nothing is drawn.
        pm.PaintGripDots(canvas.dc(), RECT{ 0, 0, 40, 10 }, 4, 7, false, nullptr, 0);
        EXPECT_TRUE(canvas.BoundsNot(kBackGripDots, RECT{ 0, 0, 40, 12 }) == (RECT{ 0, 0, 0, 0 }));
    }
}

TEST(GripDots, Office2003DockedBarBordersAreLeftToTheBackground)
{
    TintedManager<CExtPaintManagerOffice2003> pm;
    DockedBar bar;
    PixelCanvas canvas(40, 30, kBackGripDots);
    // Both calls use the same rectangles and flags, so the bar pointer alone decides whether a
    // border appears.
    PAINTDOCKFRAMEDATA docked(&bar, RECT{ 0, 0, 40, 30 }, RECT{ 4, 4, 36, 26 }, false, false);
    pm.PaintBarBorders(canvas.dc(), docked);
    EXPECT_TRUE(canvas.BoundsNot(kBackGripDots, RECT{ 0, 0, 40, 30 }) == (RECT{ 0, 0, 0, 0 }));
    // Without a bar the flat look's border is drawn.
    PAINTDOCKFRAMEDATA loose(nullptr, RECT{ 0, 0, 40, 30 }, RECT{ 4, 4, 36, 26 }, false, false);
    pm.PaintBarBorders(canvas.dc(), loose);
    EXPECT_NE(canvas.At(0, 0), kBackGripDots);
    EXPECT_EQ(canvas.At(20, 15), kBackGripDots);
}
