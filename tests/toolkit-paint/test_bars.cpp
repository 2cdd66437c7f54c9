// Dock-area gradients and bar grippers.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"

namespace {

const COLORREF kLead = RGB(200, 40, 0);   // 3001, at the leading edge
const COLORREF kEnd = RGB(0, 40, 200);    // 3000

void TintDockColours(TintedManager<CExtPaintManagerOffice2003>& pm)
{
    pm.m_mapTint[3001] = kLead;
    pm.m_mapTint[3000] = kEnd;
}

} // namespace

TEST(DockArea, BaseFillsTheFaceColour)
{
    TintedManager<CExtPaintManager> pm;
    pm.m_mapTint[1000] = RGB(7, 8, 9);
    PixelCanvas canvas(50, 10);
    EXPECT_TRUE(pm.PaintDockAreaBackground(true, canvas.dc(), RECT{ 5, 0, 45, 10 }, RECT{ 0, 0, 0, 0 }, 0));
    EXPECT_EQ(canvas.At(5, 5), RGB(7, 8, 9));
    EXPECT_EQ(canvas.At(44, 5), RGB(7, 8, 9));
    EXPECT_EQ(canvas.At(4, 5), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(45, 5), RGB(255, 255, 255));
}

TEST(DockArea, Office2003GradientCoversTheLeading686PixelsOfAWideArea)
{
    TintedManager<CExtPaintManagerOffice2003> pm;
    TintDockColours(pm);
    PixelCanvas canvas(1000, 4);
    EXPECT_TRUE(pm.PaintDockAreaBackground(true, canvas.dc(), RECT{ 0, 0, 1000, 4 }, RECT{ 0, 0, 1000, 4 }, 0));
    EXPECT_EQ(canvas.At(0, 0), kLead);
    EXPECT_EQ(canvas.At(685, 2), kEnd);
    for (int x : { 686, 700, 850, 999 })
        EXPECT_EQ(canvas.At(x, 3), kEnd) << x;
    // 64 bands over the 686 pixels, red falling band by band.
    int nBands = 1;
    for (int x = 1; x < 686; ++x) {
        const COLORREF a = canvas.At(x - 1, 1), b = canvas.At(x, 1);
        EXPECT_LE(GetRValue(b), GetRValue(a)) << x;
        if (a != b)
            ++nBands;
    }
    EXPECT_EQ(nBands, 64);
    EXPECT_NE(canvas.At(343, 1), kLead);
    EXPECT_NE(canvas.At(343, 1), kEnd);

    // A narrower area is graded whole.
    PixelCanvas narrow(300, 4);
    pm.PaintDockAreaBackground(true, narrow.dc(), RECT{ 0, 0, 300, 4 }, RECT{ 0, 0, 300, 4 }, 0);
    EXPECT_EQ(narrow.At(0, 0), kLead);
    EXPECT_EQ(narrow.At(299, 0), kEnd);
    EXPECT_NE(narrow.At(150, 0), kLead);
    EXPECT_NE(narrow.At(150, 0), kEnd);
}

TEST(DockArea, Office2003GradientInAMirroredDeviceContext)
{
    TintedManager<CExtPaintManagerOffice2003> pm;
    TintDockColours(pm);
    PixelCanvas canvas(1000, 4);
    HDC hDC = canvas.dc().GetSafeHdc();
    ASSERT_NE(::SetLayout(hDC, LAYOUT_RTL), GDI_ERROR);
    pm.PaintDockAreaBackground(true, canvas.dc(), RECT{ 0, 0, 1000, 4 }, RECT{ 0, 0, 1000, 4 }, 0);
    ::SetLayout(hDC, 0);
    // Logically over the last 686 pixels from 3000 to 3001; on the bitmap, mirrored, the
    // leading colour stands at the left again and the plain rest at the right. (The
    // outermost bitmap columns of a mirrored DC are left out: mirroring implementations
    // differ there by one pixel.)
    EXPECT_EQ(canvas.At(1, 0), kLead);
    EXPECT_EQ(canvas.At(684, 0), kEnd);
    EXPECT_NE(canvas.At(343, 0), kEnd);
    EXPECT_NE(canvas.At(343, 0), kLead);
    EXPECT_GT(GetRValue(canvas.At(100, 0)), GetRValue(canvas.At(600, 0)));
    for (int x : { 688, 800, 990 })
        EXPECT_EQ(canvas.At(x, 0), kEnd) << x;
}

TEST(DockArea, Office2003EqualEndsGiveAPlainFill)
{
    TintedManager<CExtPaintManagerOffice2003> pm;
    pm.m_mapTint[3001] = kEnd;
    pm.m_mapTint[3000] = kEnd;
    PixelCanvas canvas(400, 2);
    pm.PaintDockAreaBackground(true, canvas.dc(), RECT{ 0, 0, 400, 2 }, RECT{ 0, 0, 400, 2 }, 0);
    EXPECT_TRUE(canvas.BoundsNot(kEnd, RECT{ 0, 0, 400, 2 }) == (RECT{ 0, 0, 0, 0 }));
}

TEST(Grippers, BaseGripperDrawsTwoRaisedBars)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF light = RGB(250, 0, 0), dark = RGB(0, 0, 250), bg = RGB(255, 255, 255);
    pm.m_mapTint[1006] = light;
    pm.m_mapTint[1009] = dark;

    // Horizontal bar: upright bars at x 4..7 and 7..10, from y 1 to the bottom.
    {
        PixelCanvas canvas(12, 30, bg);
        PAINTGRIPPERDATA data(nullptr, RECT{ 0, 0, 12, 30 }, RECT{ 0, 0, 0, 0 }, false, false,
                              true, false, "");
        pm.PaintGripper(canvas.dc(), data);
        struct Px { int x, y; COLORREF clr; };
        const Px px[] = {
            { 4, 1, light }, { 4, 15, light }, { 5, 1, light }, { 6, 1, dark }, { 6, 15, dark },
            { 5, 29, dark }, { 5, 15, bg },
            { 7, 1, light }, { 7, 15, light }, { 9, 15, dark }, { 8, 29, dark }, { 8, 15, bg },
            { 3, 15, bg }, { 10, 15, bg }, { 5, 0, bg },
        };
        for (const Px& p : px)
            EXPECT_EQ(canvas.At(p.x, p.y), p.clr) << p.x << "," << p.y;
        EXPECT_TRUE(canvas.BoundsNot(bg, RECT{ 0, 0, 12, 30 }) == (RECT{ 4, 1, 10, 30 }));
    }
    // Vertical bar: the rectangle moved 1 right and narrowed 1, bars at y 4..7 and 7..10.
    {
        PixelCanvas canvas(30, 12, bg);
        PAINTGRIPPERDATA data(nullptr, RECT{ 0, 0, 30, 12 }, RECT{ 0, 0, 0, 0 }, false, false,
                              false, false, "");
        pm.PaintGripper(canvas.dc(), data);
        EXPECT_TRUE(canvas.BoundsNot(bg, RECT{ 0, 0, 30, 12 }) == (RECT{ 1, 4, 30, 10 }));
        EXPECT_EQ(canvas.At(1, 4), light);
        EXPECT_EQ(canvas.At(15, 4), light);
        EXPECT_EQ(canvas.At(15, 6), dark);
        EXPECT_EQ(canvas.At(29, 5), dark);
        EXPECT_EQ(canvas.At(15, 7), light);
        EXPECT_EQ(canvas.At(15, 9), dark);
        EXPECT_EQ(canvas.At(15, 5), bg);
    }
}

TEST(Grippers, CaptionTextRunsDownTheSideOfAHorizontalBar)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF back = RGB(255, 255, 255), text = RGB(0, 0, 0);
    auto paintCaption = [&](bool bHorizontalBar, const RECT& rc, RECT& rcInk) {
        PixelCanvas canvas(rc.right + 2, rc.bottom + 2, RGB(90, 90, 90));
        PAINTGRIPPERDATA data(nullptr, rc, rc, true, false, bHorizontalBar, true,
                              "Werkzeugleiste");
        data.m_nOptions |= 0x08;
        data.m_clrText = text;
        data.m_clrBack = back;
        pm.PaintGripper(canvas.dc(), data);
        rcInk = canvas.BoundsOf(text, rc);
        // The fill stays inside the rectangle shrunk by one on each side.
        EXPECT_EQ(canvas.At(rc.left, rc.top), RGB(90, 90, 90));
        EXPECT_EQ(canvas.At(rc.left + 1, rc.top + 1), back);
    };
    RECT ink = {};
    paintCaption(true, RECT{ 0, 0, 22, 180 }, ink);
    ASSERT_FALSE(::IsRectEmpty(&ink));
    EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));   // 270 degrees
    EXPECT_LE(ink.top, 8);                                         // starts at the top

    paintCaption(false, RECT{ 0, 0, 180, 22 }, ink);
    ASSERT_FALSE(::IsRectEmpty(&ink));
    EXPECT_GT(ink.right - ink.left, 3 * (ink.bottom - ink.top));   // 0 degrees
    EXPECT_LE(ink.left, 8);
}

TEST(Grippers, CaptionGradientOfAnActiveCaption)
{
    TintedManager<CExtPaintManager> pm;
    pm.m_mapTint[COLOR_ACTIVECAPTION] = RGB(0, 0, 128);
    pm.m_mapTint[COLOR_GRADIENTACTIVECAPTION] = RGB(0, 128, 255);
    PixelCanvas canvas(202, 20);
    PAINTGRIPPERDATA data(nullptr, RECT{ 0, 0, 202, 20 }, RECT{ 0, 0, 0, 0 }, true, false,
                          false, true, "");
    pm.PaintGripper(canvas.dc(), data);
    // A caption across the top: from colour 2 at the left to 27 at the right, inset by one.
    EXPECT_EQ(canvas.At(1, 10), RGB(0, 0, 128));
    EXPECT_EQ(canvas.At(200, 10), RGB(0, 128, 255));
    EXPECT_EQ(canvas.At(0, 10), RGB(255, 255, 255));
}
