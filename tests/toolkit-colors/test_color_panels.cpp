// The panel pickers (hue x saturation mixer, hue wheel, single-axis planes) and the colour
// cubes of the colour picker control: mouse mapping with Ctrl and Shift, the gap between
// panel and bar, the wheel and its hit ring, the plane's corners and bar, the cube's size,
// handles and faces, and every picker over a table of tiny areas. Expected values come from
// the mapping rules worked out by hand for the given sizes.
#include <CExtColorCtrl.h>
#include <ExtColor.h>
#include <ExtPaintFunctions.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ColorsTestSupport.h"

using colortest::Canvas;
using colortest::Hls;
using colortest::IsHls;

namespace {

// 200 x 150 with margin 4 and bar 20: panel (4, 4) to (196, 122), 192 x 118; bar (4, 126)
// to (196, 146), 192 x 20.
const int kPanelsW = 200;
const int kPanelsH = 150;

// Restores the real screen depth at the end of a scope.
struct PanelsDepthScope
{
    explicit PanelsDepthScope(int nBits) { OverrideScreenColorDepth(nBits); }
    ~PanelsDepthScope() { OverrideScreenColorDepth(0); }
};

} // namespace

TEST(ColorPanels, CtrlKeepsTheHueAndShiftKeepsTheSaturationOnTheMixer)
{
    Canvas c(kPanelsW, kPanelsH);
    CExtColorCtrl::hsl_panel_data_t p;
    p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
    p.SetColor(RGB(0, 0, 255));
    ASSERT_EQ(192, p.m_nPanelWidth);
    ASSERT_EQ(118, p.m_nPanelHeight);
    // Press at panel (46, 36): hue 46/192, saturation (118 - 36)/118.
    p.OnButtonDown(0, 50, 40);
    EXPECT_EQ(5, p.m_nDragPart);
    EXPECT_DOUBLE_EQ(46.0 / 192, p.m_fHue);
    EXPECT_DOUBLE_EQ(82.0 / 118, p.m_fSaturation);
    struct Step { const char* strName; UINT nKeys; int x, y; double fHue, fSaturation; };
    const Step steps[] = {
        {"Ctrl: x stays 46", MK_CONTROL, 150, 100, 46.0 / 192, 22.0 / 118},
        {"Shift: y stays 96", MK_SHIFT, 100, 20, 96.0 / 192, 22.0 / 118},
        {"plain", 0, 100, 20, 96.0 / 192, 102.0 / 118},
    };
    for (const Step& s : steps) {
        p.OnTrack(MK_LBUTTON | s.nKeys, s.x, s.y);
        EXPECT_DOUBLE_EQ(s.fHue, p.m_fHue) << s.strName;
        EXPECT_DOUBLE_EQ(s.fSaturation, p.m_fSaturation) << s.strName;
        EXPECT_DOUBLE_EQ(0.5, p.m_fLightness) << s.strName;
        EXPECT_TRUE(IsHls(p.m_clr, s.fHue, 0.5, s.fSaturation)) << s.strName << ": " << std::hex << p.m_clr;
    }
}

TEST(ColorPanels, AKeptCoordinateIsClampedToThePanelItLiesBeyond)
{
    // Laid out 200 x 150 and pressed at panel (150, 100), then laid out 60 x 60 (panel 52 x 28)
    // and given blue (hue 2/3, lightness 1/2, saturation 1) as the control does after every
    // layout; then a press with Ctrl or Shift at panel (10, 14). The kept coordinate counts
    // clamped to the panel: the basic-hue panel and the planes still hold the marker
    // (150, 100) of the large layout, and the mixer's marker y for saturation 1 is
    // 28 - 28 - 1 = -1. Unclamped they gave a saturation of 150/52 or 29/28, a lightness of
    // -72/28. The planes cap their components at 255, but their marker stayed outside too.
    struct Row
    {
        const char* strName;
        int nMode;
        UINT nKeys;
        double fHue, fLightness, fSaturation;   // < 0: the hue blue had
        COLORREF clr;                           // CLR_INVALID: from the HLS values
    };
    const double kBlue = -1.0;
    const Row rows[] = {
        {"mixer, Ctrl keeps x 34", CExtColorCtrl::MODE_HSL_PANEL, MK_CONTROL, 34.0 / 52, 0.5, 0.5, CLR_INVALID},
        {"mixer, Shift keeps y -1 as 0", CExtColorCtrl::MODE_HSL_PANEL, MK_SHIFT, 10.0 / 52, 0.5, 1.0, CLR_INVALID},
        {"basic hue, Ctrl keeps x 150 as 52", CExtColorCtrl::MODE_HSL_BASIC_HUE, MK_CONTROL, kBlue, 0.5, 1.0,
         CLR_INVALID},
        {"basic hue, Shift keeps y 100 as 28", CExtColorCtrl::MODE_HSL_BASIC_HUE, MK_SHIFT, kBlue, 0.0, 10.0 / 52,
         CLR_INVALID},
        // Red plane: green across (x 255 / 52), blue down (y 255 / 28), red the bar's.
        {"red plane, Ctrl keeps x 150 as 52", CExtColorCtrl::MODE_R_AXIS, MK_CONTROL, 0, 0, 0, RGB(0, 255, 127)},
        {"red plane, Shift keeps y 100 as 28", CExtColorCtrl::MODE_R_AXIS, MK_SHIFT, 0, 0, 0, RGB(0, 49, 255)},
    };
    for (const Row& r : rows) {
        CExtColorCtrl ctrl;
        Canvas c(kPanelsW, kPanelsH);
        auto* p = static_cast<CExtColorCtrl::hsl_panel_data_t*>(ctrl.GetPicker(r.nMode));
        p->Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
        p->SetColor(RGB(200, 100, 50));
        p->Paint(c.DC(), nullptr);
        p->OnButtonDown(0, 154, 104);
        p->OnButtonUp(0, 154, 104);
        ASSERT_EQ(150, p->m_nMarkerX) << r.strName;
        ASSERT_EQ(100, p->m_nMarkerY) << r.strName;
        p->Layout(c.DC(), nullptr, 60, 60, false);
        p->SetColor(RGB(0, 0, 255));
        p->Paint(c.DC(), nullptr);
        ASSERT_EQ(52, p->m_nPanelWidth) << r.strName;
        ASSERT_EQ(28, p->m_nPanelHeight) << r.strName;
        const double fBlueHue = p->m_fHue;
        p->OnButtonDown(r.nKeys, 14, 18);
        p->OnTrack(MK_LBUTTON | r.nKeys, 14, 18);
        p->OnButtonUp(r.nKeys, 14, 18);
        EXPECT_TRUE(p->m_nMarkerX >= 0 && p->m_nMarkerX <= 52) << r.strName << ": marker x " << p->m_nMarkerX;
        EXPECT_TRUE(p->m_nMarkerY >= 0 && p->m_nMarkerY <= 28) << r.strName << ": marker y " << p->m_nMarkerY;
        if (r.clr != CLR_INVALID) {
            EXPECT_EQ(r.clr, p->m_clr) << r.strName << ": " << std::hex << p->m_clr;
            continue;
        }
        const double fHue = r.fHue < 0.0 ? fBlueHue : r.fHue;
        EXPECT_DOUBLE_EQ(fHue, p->m_fHue) << r.strName;
        EXPECT_DOUBLE_EQ(r.fLightness, p->m_fLightness) << r.strName;
        EXPECT_DOUBLE_EQ(r.fSaturation, p->m_fSaturation) << r.strName;
        EXPECT_TRUE(IsHls(p->m_clr, fHue, r.fLightness, r.fSaturation)) << r.strName << ": " << std::hex << p->m_clr;
    }
}

TEST(ColorPanels, TheGapBetweenPanelAndBarCountsAsThePanelsBottomEdge)
{
    // Rows 122..125 are the gap; y - 8 > 118 (row 127 on) is the bar.
    struct Row { int y; int nPart; double fSaturation, fLightness; };
    const Row rows[] = {
        {124, 5, 0.0, 0.5},
        {126, 5, 0.0, 0.5},
        {127, 4, 1.0, 96.0 / 192},
    };
    for (const Row& r : rows) {
        Canvas c(kPanelsW, kPanelsH);
        CExtColorCtrl::hsl_panel_data_t p;
        p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
        p.SetColor(RGB(255, 0, 0));
        p.OnButtonDown(0, 100, r.y);
        EXPECT_EQ(r.nPart, p.m_nDragPart) << "row " << r.y;
        EXPECT_DOUBLE_EQ(r.fSaturation, p.m_fSaturation) << "row " << r.y;
        EXPECT_DOUBLE_EQ(r.fLightness, p.m_fLightness) << "row " << r.y;
    }
}

TEST(ColorPanels, TheWheelPutsRedLeftOfTheCentreAndItsRingGivesFullSaturation)
{
    // Panel 192 x 118: centre (96, 59), radius (118 - 4) / 2 = 57, hit ring to 75.
    // Client = panel + 4.
    // A row either names an RGB colour or (clr -1) a hue at saturation 900 / 57^2.
    struct Row { const char* strName; int px, py; COLORREF clr; double fHue; };
    const COLORREF clrStart = RGB(0, 0, 255);
    const Row rows[] = {
        {"30 left of the centre", 66, 59, CLR_INVALID, 0.0},
        {"30 right of the centre", 126, 59, CLR_INVALID, 0.5},
        {"in the ring, 67 left", 29, 59, RGB(255, 0, 0), 0.0},
        {"beyond the ring, 82 left", 14, 59, clrStart, 0.0},
    };
    for (const Row& r : rows) {
        Canvas c(kPanelsW, kPanelsH);
        CExtColorCtrl::hsl_roller_data_t p;
        p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
        p.SetColor(clrStart);
        p.OnButtonDown(0, r.px + 4, r.py + 4);
        if (r.clr == CLR_INVALID)
            EXPECT_TRUE(IsHls(p.m_clr, r.fHue, 0.5, 900.0 / 3249)) << r.strName << ": " << std::hex << p.m_clr;
        else
            EXPECT_EQ(r.clr, p.m_clr) << r.strName;
        EXPECT_DOUBLE_EQ(0.5, p.m_fLightness) << r.strName;
    }
    Canvas c(kPanelsW, kPanelsH);
    CExtColorCtrl::hsl_roller_data_t p;
    p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
    p.SetColor(clrStart);
    p.Paint(c.DC(), nullptr);
    c.Save("colors_roller.bmp");
    // The wheel's left edge is red, its centre grey; outside it the background shows.
    const COLORREF clrLeft = c.Pixel(4 + 96 - 55, 4 + 59);
    EXPECT_GT(GetRValue(clrLeft), 200);
    EXPECT_LT(GetGValue(clrLeft), 40);
    EXPECT_EQ(RGB(10, 200, 10), c.Pixel(4 + 96 - 70, 4 + 5));
    // The wheel's pixels, worked out by hand at lightness 1/2: saturation is the squared
    // distance over 57^2, hue the angle of (centre - pixel) over a full turn, counted up
    // from the left. Levels m2 = (1 + s) / 2 and m1 = (1 - s) / 2, times 255, truncated.
    // At 38 = 2/3 of the radius s = 4/9: m2 184.17, m1 70.83 (a saturation growing with the
    // distance itself, 2/3, would give 212 and 42). Above the centre lies hue 1/4 (red
    // halfway 127, green m2, blue m1), below it hue 3/4; a wheel turning the other way
    // swaps them. On the diagonal (30, 30) up-left: hue 1/8, s = 1800/3249, m2 198.14,
    // m1 56.86, green a quarter short of m2: 162.82. At (40, 40): s = 3200/3249, m2 253.08,
    // m1 1.92, green 190.29; at (41, 41) the squared distance 3362 passes 57^2 and the
    // background shows. The left end (57, 0) is pure red.
    struct WheelPixel { const char* strName; int dx, dy; COLORREF clr; };
    const WheelPixel pixels[] = {
        {"centre", 0, 0, RGB(127, 127, 127)},
        {"38 left", -38, 0, RGB(184, 70, 70)},
        {"38 right", 38, 0, RGB(70, 184, 184)},
        {"38 above", 0, -38, RGB(127, 184, 70)},
        {"38 below", 0, 38, RGB(127, 70, 184)},
        {"30 up-left", -30, -30, RGB(198, 162, 56)},
        {"40 up-left", -40, -40, RGB(253, 190, 1)},
        {"41 up-left, outside", -41, -41, RGB(10, 200, 10)},
        {"left end", -57, 0, RGB(255, 0, 0)},
    };
    for (const WheelPixel& px : pixels)
        EXPECT_EQ(px.clr, c.Pixel(4 + 96 + px.dx, 4 + 59 + px.dy))
            << px.strName << ": " << std::hex << c.Pixel(4 + 96 + px.dx, 4 + 59 + px.dy);
}

TEST(ColorPanels, AtEightBitsTheWheelsSquaresAreClippedByItsEllipticRegion)
{
    // Panel 192 x 118: centre (96, 59), radius 57, wheel region the ellipse (39, 2)-(153, 116).
    // At 8 bits the positions that are multiples of 4 and at most 57 from the centre give
    // 4 x 4 squares from (x - 2, y - 2); a pixel is painted when such a square covers it and
    // the ellipse holds it (the system's own region of that rectangle), else it stays white.
    PanelsDepthScope depth(8);
    Canvas c(kPanelsW, kPanelsH);
    CExtColorCtrl::hsl_roller_data_t p;
    p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
    ASSERT_EQ(192, p.m_cachePanel.Width());
    ASSERT_EQ(118, p.m_cachePanel.Height());
    HRGN hEllipse = ::CreateEllipticRgn(39, 2, 153, 116);
    int nWrong = 0, nRoundOnly = 0;
    for (int y = 0; y < 118; ++y) {
        for (int x = 0; x < 192; ++x) {
            bool bSquare = false;
            for (int sy = (y + 2) / 4 * 4; sy >= y - 1 && !bSquare; sy -= 4)
                for (int sx = (x + 2) / 4 * 4; sx >= x - 1 && !bSquare; sx -= 4)
                    bSquare = sx >= 39 && sx < 153 && sy >= 2 && sy < 116 &&
                              (96 - sx) * (96 - sx) + (59 - sy) * (59 - sy) <= 57 * 57;
            const bool bInEllipse = ::PtInRegion(hEllipse, x, y) != FALSE;
            const bool bInRound = (96 - x) * (96 - x) + (59 - y) * (59 - y) <= 57 * 57;
            if (bSquare && bInRound != bInEllipse)
                ++nRoundOnly;
            const bool bPainted = p.m_cachePanel.GetPixel(x, y) != RGB(255, 255, 255);
            if (bPainted != (bSquare && bInEllipse) && nWrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << (bPainted ? " painted" : " white");
        }
    }
    ::DeleteObject(hEllipse);
    EXPECT_EQ(0, nWrong);
    // The squares reach pixels where the ellipse and the circle around the centre disagree.
    EXPECT_GT(nRoundOnly, 0);
}

TEST(ColorPanels, TheRedPlanesCornerAndBarEndSetTheirComponents)
{
    Canvas c(kPanelsW, kPanelsH);
    CExtColorCtrl::xyz_plain_data_t p;
    p.m_nAxis = 0;
    p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
    p.SetColor(RGB(77, 100, 200));
    p.Paint(c.DC(), nullptr);
    EXPECT_EQ(RGB(77, 0, 0), c.Pixel(4, 4));
    ASSERT_TRUE(p.m_bPanelValid && p.m_bBarValid);
    // A mark of a colour neither picture carries goes into each cached picture: a picture
    // built again loses it, a kept one shows it on the next paint.
    const COLORREF clrMark = RGB(1, 2, 3);
    p.m_cachePanel.SetPixel(10, 10, clrMark);
    p.m_cacheBar.SetPixel(10, 10, clrMark);
    // The bar's right end (clamped): red 255, the other two kept; only the panel is stale.
    p.OnButtonDown(0, 4 + 192 + 10, 136);
    EXPECT_EQ(4, p.m_nDragPart);
    EXPECT_EQ(RGB(255, 100, 200), p.m_clr);
    EXPECT_FALSE(p.m_bPanelValid);
    EXPECT_TRUE(p.m_bBarValid);
    p.OnButtonUp(0, 0, 0);
    p.Paint(c.DC(), nullptr);
    EXPECT_EQ(RGB(255, 0, 0), c.Pixel(4, 4));
    // Panel pixel (10, 10) is the new plane's: red 255, green 10 x 255 / 192 = 13, blue
    // 10 x 255 / 118 = 21; the bar still shows its mark, so it was not built again.
    EXPECT_EQ(RGB(255, 13, 21), c.Pixel(4 + 10, 4 + 10));
    EXPECT_EQ(clrMark, c.Pixel(4 + 10, 126 + 10));
    // The panel's top-left corner: green 0, blue 0, red kept.
    p.OnButtonDown(0, 4, 4);
    EXPECT_EQ(5, p.m_nDragPart);
    EXPECT_EQ(RGB(255, 0, 0), p.m_clr);
    // Bottom-right (clamped): 255, 255.
    p.OnTrack(MK_LBUTTON, 300, 300);
    EXPECT_EQ(RGB(255, 255, 255), p.m_clr);
    c.Save("colors_red_plane.bmp");
}

namespace {

// The axis planes' colours, written out from the component table: the own component, a from
// x and b from y, CMY components turned into RGB as 255 minus each.
struct PanelsPlaneRow
{
    int nAxis;
    const char* strName;
    int (*pfnOwn)(COLORREF);
    COLORREF (*pfnColor)(int nOwn, int a, int b);
};

const PanelsPlaneRow kPanelsPlanes[] = {
    {0, "red", [](COLORREF c) { return int(GetRValue(c)); }, [](int o, int a, int b) { return RGB(o, a, b); }},
    {1, "green", [](COLORREF c) { return int(GetGValue(c)); }, [](int o, int a, int b) { return RGB(a, o, b); }},
    {2, "blue", [](COLORREF c) { return int(GetBValue(c)); }, [](int o, int a, int b) { return RGB(a, b, o); }},
    {3, "cyan", [](COLORREF c) { return 255 - GetRValue(c); },
     [](int o, int a, int b) { return RGB(255 - o, 255 - a, 255 - b); }},
    {4, "magenta", [](COLORREF c) { return 255 - GetGValue(c); },
     [](int o, int a, int b) { return RGB(255 - a, 255 - o, 255 - b); }},
    {5, "yellow", [](COLORREF c) { return 255 - GetBValue(c); },
     [](int o, int a, int b) { return RGB(255 - a, 255 - b, 255 - o); }},
};

} // namespace

TEST(ColorPanels, EveryAxisPlaneShowsItsComponentsAtEveryPixelInBothDepths)
{
    // 192 x 118: a = min(255, x * 255 / 192), b = min(255, y * 255 / 118). At 8 bits a 4 x 4
    // square from each position that is a multiple of 4 carries that position's colour.
    const COLORREF clrStart = RGB(77, 140, 210);
    const int arrDepths[] = {0, 8};
    for (int nDepth : arrDepths) {
        PanelsDepthScope depth(nDepth);
        for (const PanelsPlaneRow& r : kPanelsPlanes) {
            Canvas c(kPanelsW, kPanelsH);
            CExtColorCtrl::xyz_plain_data_t p;
            p.m_nAxis = r.nAxis;
            p.SetColor(clrStart);
            p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
            ASSERT_EQ(192, p.m_cachePanel.Width());
            ASSERT_EQ(118, p.m_cachePanel.Height());
            const int nOwn = r.pfnOwn(clrStart);
            int nWrong = 0;
            for (int y = 0; y < 118; ++y)
                for (int x = 0; x < 192; ++x) {
                    const int px = nDepth == 8 ? x / 4 * 4 : x;
                    const int py = nDepth == 8 ? y / 4 * 4 : y;
                    const COLORREF clr = r.pfnColor(nOwn, std::min(255, px * 255 / 192), std::min(255, py * 255 / 118));
                    if (p.m_cachePanel.GetPixel(x, y) != clr && nWrong++ < 3)
                        ADD_FAILURE() << r.strName << " plane, depth " << nDepth << ", pixel " << x << "," << y
                                      << ": " << std::hex << p.m_cachePanel.GetPixel(x, y) << " for " << clr;
                }
            EXPECT_EQ(0, nWrong) << r.strName << ", depth " << nDepth;
        }
    }
}

TEST(ColorPanels, TheBasicHuePanelShowsSaturationAcrossAndLightnessUpForEachHue)
{
    // Pixel (x, y) of the 192 x 118 panel: the picker's hue, lightness (117 - y) / 118,
    // saturation x / 192, exactly; at 400 x 300 the panel is 392 x 268 (300 - 3 x 4 - 20),
    // where the fixed-point steps add up over twice as many positions. Where a channel is a whole number the panel shows exactly
    // what the conversion gives (stepping in fixed point lands on the whole number, the
    // conversion may land just below it). The hue comes from
    // the colour and from drags on the hue bar (x = 4 + 48 gives hue 1/4, the bar's right
    // end hue 1). At 8 bits the square centred on each position that is a multiple of 4
    // carries that position's colour.
    // A colour given after the panel was built (by colour or by HLS) builds it again for the
    // new hue at the next paint.
    struct Row { const char* strName; COLORREF clr; int nBarX; double fHue; int nDepth; int W = kPanelsW, H = kPanelsH;
                 COLORREF clrLater = CLR_INVALID; double fLaterHue = -1; };
    const Row rows[] = {
        {"red", RGB(255, 0, 0), -1, 0.0, 0},
        // Blue largest: ((40 - 120) / 160 + 4) / 6 = 7/12.
        {"blue-green colour", RGB(40, 120, 200), -1, 7.0 / 12, 0},
        {"bar at a quarter", RGB(40, 120, 200), 4 + 48, 0.25, 0},
        {"bar at the end", RGB(40, 120, 200), 4 + 192, 1.0, 0},
        {"bar at two thirds", RGB(200, 200, 40), 4 + 128, 128.0 / 192, 0},
        {"8 bits, bar at a quarter", RGB(40, 120, 200), 4 + 48, 0.25, 8},
        {"red at 400 x 300", RGB(255, 0, 0), -1, 0.0, 0, 400, 300},
        {"blue-green colour at 400 x 300", RGB(40, 120, 200), -1, 7.0 / 12, 0, 400, 300},
        {"yellow at 400 x 300", RGB(200, 200, 40), -1, 1.0 / 6, 0, 400, 300},
        {"red, then the blue-green colour set", RGB(255, 0, 0), -1, 7.0 / 12, 0, kPanelsW, kPanelsH, RGB(40, 120, 200)},
        {"red, then hue 1/3 set by HLS", RGB(255, 0, 0), -1, 1.0 / 3, 0, kPanelsW, kPanelsH, CLR_INVALID, 1.0 / 3},
    };
    for (const Row& r : rows) {
        PanelsDepthScope depth(r.nDepth);
        const int nPW = r.W - 8, nPH = r.H - 32;
        Canvas c(r.W, r.H);
        CExtColorCtrl::hsl_basic_hue_data_t p;
        p.SetColor(r.clr);
        p.Layout(c.DC(), nullptr, r.W, r.H, false);
        ASSERT_EQ(nPW, p.m_nPanelWidth) << r.strName;
        ASSERT_EQ(nPH, p.m_nPanelHeight) << r.strName;
        double fHue = r.fHue;
        if (r.clrLater != CLR_INVALID || r.fLaterHue >= 0) {
            p.Paint(c.DC(), nullptr);
            ASSERT_TRUE(p.m_bPanelValid) << r.strName;
            if (r.clrLater != CLR_INVALID)
                p.SetColor(r.clrLater);
            else
                p.SetHLS(r.fLaterHue, 0.5, 0.5);
            EXPECT_FALSE(p.m_bPanelValid) << r.strName;
            p.Paint(c.DC(), nullptr);
        }
        if (r.nBarX >= 0) {
            // A mark in the hue bar's picture (no hue at full saturation is this dark) stays
            // through the drag and the paint: only the panel is built again.
            const COLORREF clrMark = RGB(1, 2, 3);
            p.m_cacheBar.SetPixel(10, 10, clrMark);
            p.OnButtonDown(0, r.nBarX, 136);
            ASSERT_EQ(4, p.m_nDragPart) << r.strName;
            p.OnButtonUp(0, 0, 0);
            EXPECT_FALSE(p.m_bPanelValid) << r.strName;
            p.Paint(c.DC(), nullptr);
            EXPECT_EQ(clrMark, c.Pixel(4 + 10, 126 + 10)) << r.strName;
        }
        EXPECT_DOUBLE_EQ(fHue, p.m_fHue) << r.strName;
        int nWrong = 0, nChecked = 0, nTies = 0;
        for (int y = 0; y < nPH; ++y)
            for (int x = 0; x < nPW; ++x) {
                int px = x, py = y;
                if (r.nDepth == 8) {
                    px = (x + 2) / 4 * 4;
                    py = (y + 2) / 4 * 4;
                    if (px >= nPW || py >= nPH)
                        continue;
                }
                const double l = (nPH - 1.0 - py) / nPH, s = px / static_cast<double>(nPW);
                const COLORREF clrGot = p.m_cachePanel.GetPixel(x, y);
                bool bTie = false;
                ++nChecked;
                if (!IsHls(clrGot, fHue, l, s, &bTie) && nWrong++ < 3)
                    ADD_FAILURE() << r.strName << ", pixel " << x << "," << y << ": " << std::hex << clrGot
                                  << " for " << Hls(fHue, l, s);
                if (bTie) {
                    ++nTies;
                    if (clrGot != ColorFromHLS(fHue, l, s) && nWrong++ < 3)
                        ADD_FAILURE() << r.strName << ", pixel " << x << "," << y << " (a whole channel): " << std::hex
                                      << clrGot << " for the conversion's " << ColorFromHLS(fHue, l, s);
                }
            }
        EXPECT_EQ(0, nWrong) << r.strName;
        EXPECT_GT(nChecked, 20000) << r.strName;
        if (r.nDepth == 0) {
            EXPECT_GT(nTies, 0) << r.strName << ": no whole-number channel was met";
        }
    }
}

TEST(ColorPanels, TheMixerShowsHueAcrossSaturationUpAndALightnessBarInBothDepths)
{
    // Panel 192 x 118: pixel (x, y) is hue x / 192, lightness 0.5, saturation (117 - y) / 118.
    // Bar 192 x 20: column x is the picker's hue and saturation at lightness x / 192. At 8 bits
    // the panel's squares run from (x - 2, y - 2) to (x + 2, y + 2) for every position, so the
    // last one written over a pixel is the one two on in both directions (kept to the panel);
    // the bar's columns step down by 4 from 191, each filling the four columns up to itself.
    const double fHue = 0.3, fLightness = 0.4, fSaturation = 0.6;
    const int arrDepths[] = {0, 8};
    for (int nDepth : arrDepths) {
        PanelsDepthScope depth(nDepth);
        Canvas c(kPanelsW, kPanelsH);
        CExtColorCtrl::hsl_panel_data_t p;
        p.SetHLS(fHue, fLightness, fSaturation);
        p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
        ASSERT_EQ(118, p.m_cachePanel.Height());
        ASSERT_EQ(20, p.m_cacheBar.Height());
        int nWrong = 0;
        for (int y = 0; y < 118; ++y)
            for (int x = 0; x < 192; ++x) {
                const int px = nDepth == 8 ? std::min(x + 2, 191) : x;
                const int py = nDepth == 8 ? std::min(y + 2, 117) : y;
                const COLORREF clr = Hls(px / 192.0, 0.5, (117.0 - py) / 118);
                if (!IsHls(p.m_cachePanel.GetPixel(x, y), px / 192.0, 0.5, (117.0 - py) / 118) && nWrong++ < 3)
                    ADD_FAILURE() << "panel, depth " << nDepth << ", pixel " << x << "," << y << ": " << std::hex
                                  << p.m_cachePanel.GetPixel(x, y) << " for " << clr;
            }
        for (int x = 0; x < 192; ++x) {
            const int bx = nDepth == 8 ? x + (191 - x) % 4 : x;
            const COLORREF clr = Hls(fHue, bx / 192.0, fSaturation);
            const int arrRows[] = {0, 19};
            for (int y : arrRows)
                if (!IsHls(p.m_cacheBar.GetPixel(x, y), fHue, bx / 192.0, fSaturation) && nWrong++ < 3)
                    ADD_FAILURE() << "bar, depth " << nDepth << ", pixel " << x << "," << y << ": " << std::hex
                                  << p.m_cacheBar.GetPixel(x, y) << " for " << clr;
        }
        EXPECT_EQ(0, nWrong) << "depth " << nDepth;
    }
}

TEST(ColorPanels, EveryPanelPickerDrawsItsMarkersWhereItsValuesPutThem)
{
    // A marker centred on (x, y), w x h: a white frame from (x - w/2, y - h/2), w x h, and a
    // black one a pixel further out. Bar markers are 6 x 20 centred on row 8 + 118 + 10 = 136.
    // Positions for hue 0.3, lightness 0.4, saturation 0.6 (the planes: RGB(100, 50, 200)),
    // panel 192 x 118 at margin 4:
    //   mixer: (4 + trunc(192 x 0.3), 4 + 118 - trunc(118 x 0.6) - 1) = (61, 51);
    //          bar 4 + trunc(192 x 0.4) = 80;
    //   basic hue: (4 + trunc(192 x 0.6), 4 + 118 - trunc(118 x 0.4)) = (119, 75); bar 61;
    //   roller: centre (96, 59), radius 57, d = sqrt(0.6) x 57 = 44.15, angle 0.3 turns
    //          (cos -0.309, sin 0.951): (100 + 13, 63 - 41) = (113, 22); bar 80;
    //   red plane: green 50, blue 200 -> (4 + 37, 4 + 92); red 100 -> bar 4 + 75;
    //   cyan plane: magenta 205, yellow 55 -> (4 + 154, 4 + 25); cyan 155 -> bar 4 + 116.
    struct Row { const char* strName; int nMode; POINT ptPanel; int nBarX; };
    const Row rows[] = {
        {"mixer", CExtColorCtrl::MODE_HSL_PANEL, {61, 51}, 80},
        {"basic hue", CExtColorCtrl::MODE_HSL_BASIC_HUE, {119, 75}, 61},
        {"roller", CExtColorCtrl::MODE_HSL_ROLLER, {113, 22}, 80},
        {"red plane", CExtColorCtrl::MODE_R_AXIS, {41, 96}, 79},
        {"cyan plane", CExtColorCtrl::MODE_R_AXIS + 3, {158, 29}, 120},
    };
    for (const Row& r : rows) {
        CExtColorCtrl ctrl;
        Canvas c(kPanelsW, kPanelsH);
        auto* p = static_cast<CExtColorCtrl::hsl_panel_data_t*>(ctrl.GetPicker(r.nMode));
        p->Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
        if (r.nMode >= CExtColorCtrl::MODE_R_AXIS)
            p->SetColor(RGB(100, 50, 200));
        else
            p->SetHLS(0.3, 0.4, 0.6);
        p->Paint(c.DC(), nullptr);
        const std::string strFile = std::string("colors_markers_") + std::to_string(r.nMode) + ".bmp";
        c.Save(strFile.c_str());
        struct Marker { const char* strWhich; int x, y, w, h; };
        const Marker markers[] = {{"panel", r.ptPanel.x, r.ptPanel.y, 6, 6}, {"bar", r.nBarX, 136, 6, 20}};
        for (const Marker& m : markers) {
            const int l = m.x - m.w / 2, t = m.y - m.h / 2, rr = l + m.w - 1, b = t + m.h - 1;
            struct Probe { int x, y; COLORREF clr; };
            const Probe probes[] = {
                {l, m.y, RGB(255, 255, 255)},     {rr, m.y, RGB(255, 255, 255)},
                {m.x, t, RGB(255, 255, 255)},     {m.x, b, RGB(255, 255, 255)},
                {l - 1, m.y, RGB(0, 0, 0)},       {rr + 1, m.y, RGB(0, 0, 0)},
                {m.x, t - 1, RGB(0, 0, 0)},       {m.x, b + 1, RGB(0, 0, 0)},
                {l - 1, t - 1, RGB(0, 0, 0)},     {rr + 1, b + 1, RGB(0, 0, 0)},
            };
            for (const Probe& pr : probes)
                EXPECT_EQ(pr.clr, c.Pixel(pr.x, pr.y))
                    << r.strName << " " << m.strWhich << " marker, pixel " << pr.x << "," << pr.y;
            // Inside the white frame the picture shows: the marker is a frame, not a block.
            EXPECT_NE(RGB(255, 255, 255), c.Pixel(l + 1, t + 1)) << r.strName << " " << m.strWhich;
            EXPECT_NE(RGB(0, 0, 0), c.Pixel(l + 1, t + 1)) << r.strName << " " << m.strWhich;
        }
    }
}

TEST(ColorPanels, TheHueAndAxisBarsShowTheirScaleInBothDepths)
{
    // Bar 192 x 20 at (4, 126). The hue bar's column x shows hue x / 192 at lightness 1/2 and
    // full saturation, worked out by hand: 16 is hue 1/12 (red 255, green halfway 127), 48
    // hue 1/4 (127, 255, 0), 112 hue 7/12 (0, 127, 255). An axis bar's column x shows its own
    // component x x 255 / 192 with the other two 0: 96 gives 127, 191 gives 253; the cyan
    // bar shows 255 minus that in red, 255 in green and blue. At 8 bits every fourth column
    // fills itself and the three right of it: 17 shows 16, 50 shows 48, 99 shows 96.
    struct Probe { int x; COLORREF clr; };
    struct Row { const char* strName; int nMode; int nDepth; std::vector<Probe> probes; };
    const Row rows[] = {
        {"hue bar", CExtColorCtrl::MODE_HSL_BASIC_HUE, 0,
         {{16, RGB(255, 127, 0)}, {48, RGB(127, 255, 0)}, {112, RGB(0, 127, 255)}}},
        {"hue bar, 8 bits", CExtColorCtrl::MODE_HSL_BASIC_HUE, 8, {{17, RGB(255, 127, 0)}, {50, RGB(127, 255, 0)}}},
        {"red bar", CExtColorCtrl::MODE_R_AXIS, 0, {{96, RGB(127, 0, 0)}, {191, RGB(253, 0, 0)}}},
        {"green bar", CExtColorCtrl::MODE_G_AXIS, 0, {{96, RGB(0, 127, 0)}, {191, RGB(0, 253, 0)}}},
        {"blue bar, 8 bits", CExtColorCtrl::MODE_B_AXIS, 8, {{99, RGB(0, 0, 127)}}},
        {"cyan bar", CExtColorCtrl::MODE_C_AXIS, 0, {{96, RGB(128, 255, 255)}, {191, RGB(2, 255, 255)}}},
    };
    for (const Row& r : rows) {
        PanelsDepthScope depth(r.nDepth);
        CExtColorCtrl ctrl;
        CExtColorCtrl::any_picker_data_t* p = ctrl.GetPicker(r.nMode);
        Canvas c(kPanelsW, kPanelsH);
        p->Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
        // Red puts the hue bar's marker at its left end, black every axis bar's.
        p->SetColor(r.nMode == CExtColorCtrl::MODE_HSL_BASIC_HUE ? RGB(255, 0, 0) : RGB(0, 0, 0));
        if (r.nMode == CExtColorCtrl::MODE_C_AXIS)
            p->SetColor(RGB(255, 255, 255));
        p->Paint(c.DC(), nullptr);
        for (const Probe& pr : r.probes)
            for (int y : {126, 135, 145})
                EXPECT_EQ(pr.clr, c.Pixel(4 + pr.x, y)) << r.strName << " column " << pr.x << " row " << y << ": "
                                                        << std::hex << c.Pixel(4 + pr.x, y);
    }
}

TEST(ColorPanels, AFirstLayoutAtTheRecordsOwnSizeLaysOutThePanelAndBar)
{
    // A new mixer laid out at 50 x 50: panel 42 x 18 at (4, 4), bar 42 x 20 at (4, 26).
    // Panel pixel (36, 12) is hue 36/42, saturation 5/18 at lightness 1/2: m2 = 162.92,
    // m1 = 92.08, hue 6/7 gives red m2, green m1 and blue m1 + (m2 - m1) x 6/7 = 152.80.
    CExtColorCtrl::hsl_panel_data_t p;
    Canvas c(50, 50);
    p.Layout(c.DC(), nullptr, 50, 50, false);
    EXPECT_EQ(42, p.m_nPanelWidth);
    EXPECT_EQ(18, p.m_nPanelHeight);
    EXPECT_EQ(42, p.m_nBarWidth);
    EXPECT_EQ(20, p.m_nBarHeight);
    p.SetColor(RGB(0, 0, 255));
    p.Paint(c.DC(), nullptr);
    EXPECT_EQ(RGB(162, 92, 152), c.Pixel(4 + 36, 4 + 12)) << std::hex << c.Pixel(40, 16);
    // The bar's right part is painted too: column 41 is lightness 41/42 at hue 2/3 and
    // saturation 1, a pale blue with m2 = 1 (255) and m1 = 2 x 41/42 - 1 (242.86).
    EXPECT_EQ(RGB(242, 242, 255), c.Pixel(4 + 41, 40)) << std::hex << c.Pixel(45, 40);
}

TEST(ColorCube, SixtyByHundredGivesACentredSquareCutToAMultipleOfFour)
{
    // 60 x 100 less the margin 5: 50 x 90, cut to 50 x 50 at top 25, then 47 x 47.
    CExtColorCtrl::rgb_cube_data_t cube;
    Canvas c(60, 100);
    cube.Layout(c.DC(), nullptr, 60, 100, false);
    EXPECT_EQ(5, cube.m_rcCube.left);
    EXPECT_EQ(25, cube.m_rcCube.top);
    EXPECT_EQ(52, cube.m_rcCube.right);
    EXPECT_EQ(72, cube.m_rcCube.bottom);
}

TEST(ColorCube, TheFirstHandleGivesFullAboveTheTopAndNoneBelowTheCentre)
{
    // Cube (5, 25)-(52, 72), centre (28, 48): red = (y - 48) * 255 / (25 - 48).
    struct Row { int y; int nRed; };
    const Row rows[] = {{0, 255}, {25, 255}, {36, 133}, {48, 0}, {90, 0}};
    CExtColorCtrl::rgb_cube_data_t cube;
    Canvas c(60, 100);
    cube.Layout(c.DC(), nullptr, 60, 100, false);
    cube.SetColor(RGB(0, 40, 80));
    cube.OnButtonDown(0, 28, 48);
    ASSERT_EQ(1, cube.m_nDragPart);
    for (const Row& r : rows) {
        cube.OnTrack(MK_LBUTTON, 28, r.y);
        EXPECT_EQ(RGB(r.nRed, 40, 80), cube.m_clr) << "row " << r.y;
    }
    cube.OnButtonUp(0, 0, 0);
    // The CMY cube: the same handle sets cyan.
    CExtColorCtrl::cmy_cube_data_t cmy;
    cmy.Layout(c.DC(), nullptr, 60, 100, false);
    cmy.SetColor(RGB(255, 200, 100));
    cmy.OnButtonDown(0, 28, 48);
    ASSERT_EQ(1, cmy.m_nDragPart);
    cmy.OnTrack(MK_LBUTTON, 28, 0);
    EXPECT_EQ(RGB(0, 200, 100), cmy.m_clr);
    // The cube's top gives the same cyan: nothing changes, the handle stays; a point lower
    // down gives cyan 133 (red 122).
    const POINT ptHandle = cmy.m_ptHandle1;
    cmy.OnTrack(MK_LBUTTON, 28, 25);
    EXPECT_EQ(RGB(0, 200, 100), cmy.m_clr);
    EXPECT_EQ(ptHandle.x, cmy.m_ptHandle1.x);
    EXPECT_EQ(ptHandle.y, cmy.m_ptHandle1.y);
    cmy.OnTrack(MK_LBUTTON, 28, 36);
    EXPECT_EQ(RGB(122, 200, 100), cmy.m_clr);
    EXPECT_EQ(48 - 11, cmy.m_ptHandle1.y) << "cyan 133 over n = 23: 133 * 23 / 255 = 11 above the centre";
}

TEST(ColorCube, FaceClicksPickThePixelKeepAChannelWithCtrlAndNeedMoreThanEightBits)
{
    // 210 x 210: cube (5, 5)-(205, 205), n = 100, half width 100. Red-green face pixel
    // (99 - k, 100 - i + k / 2): client (60, 80) is cache (55, 75), k = 44, i = 47:
    // red 255 * 47 / 100 = 119, green 255 * 44 / 100 = 112. Red-blue face pixel
    // (100 + k, 100 - i + k / 2): client (149, 80) is cache (144, 75): red 119, blue 112.
    const COLORREF clrStart = RGB(10, 20, 30);
    struct Row { const char* strName; int nDepth; UINT nFlags; int x, y; COLORREF clr; };
    const Row rows[] = {
        {"red-green face", 0, 0, 60, 80, RGB(119, 112, 0)},
        {"red-green face, Ctrl keeps blue", 0, MK_CONTROL, 60, 80, RGB(119, 112, 30)},
        {"red-blue face", 0, 0, 149, 80, RGB(119, 0, 112)},
        {"red-blue face, Ctrl keeps green", 0, MK_CONTROL, 149, 80, RGB(119, 20, 112)},
        {"white corner outside the faces", 0, 0, 8, 8, clrStart},
        {"8 bits: the face does nothing", 8, 0, 60, 80, clrStart},
    };
    for (const Row& r : rows) {
        PanelsDepthScope depth(r.nDepth);
        CExtColorCtrl::rgb_cube_data_t cube;
        Canvas c(210, 210);
        cube.Layout(c.DC(), nullptr, 210, 210, false);
        cube.SetColor(clrStart);
        cube.OnButtonDown(r.nFlags, r.x, r.y);
        EXPECT_EQ(0, cube.m_nDragPart) << r.strName;
        EXPECT_EQ(r.clr, cube.m_clr) << r.strName;
    }
    // A white pixel of the cube's picture inside a face changes nothing. At 200 x 200 the
    // square (5, 5)-(195, 195) is cut to (5, 5)-(192, 192), 187 wide: centre (98, 98), a
    // quarter 46. The faces in the order they are tried: (5, 146), (5, 51), (98, 5), (98, 98);
    // (192, 146), (192, 51), (98, 5), (98, 98); (5, 146), (98, 192), (192, 146), (98, 98). With
    // an odd width the rows of the faces leave pixels of the picture white inside them; the
    // system's own regions of the faces find one.
    {
        CExtColorCtrl::rgb_cube_data_t cube;
        Canvas c(200, 200);
        cube.Layout(c.DC(), nullptr, 200, 200, false);
        cube.SetColor(clrStart);
        const POINT faces[3][4] = {{{5, 146}, {5, 51}, {98, 5}, {98, 98}},
                                   {{192, 146}, {192, 51}, {98, 5}, {98, 98}},
                                   {{5, 146}, {98, 192}, {192, 146}, {98, 98}}};
        HRGN arrRgn[3];
        for (int f = 0; f < 3; ++f)
            arrRgn[f] = ::CreatePolygonRgn(faces[f], 4, ALTERNATE);
        POINT ptWhite = {-1, -1};
        for (int y = 5; y < 192 && ptWhite.x < 0; ++y)
            for (int x = 5; x < 192 && ptWhite.x < 0; ++x)
                if ((::PtInRegion(arrRgn[0], x, y) || ::PtInRegion(arrRgn[1], x, y) || ::PtInRegion(arrRgn[2], x, y)) &&
                    cube.m_cacheCube.GetPixel(x - 5, y - 5) == RGB(255, 255, 255))
                    ptWhite = POINT{x, y};
        for (HRGN hRgn : arrRgn)
            ::DeleteObject(hRgn);
        ASSERT_GE(ptWhite.x, 0) << "no white pixel inside a face";
        cube.OnButtonDown(0, ptWhite.x, ptWhite.y);
        EXPECT_EQ(0, cube.m_nDragPart);
        EXPECT_EQ(clrStart, cube.m_clr) << "white pixel at " << ptWhite.x << "," << ptWhite.y;
    }
    // At 8 bits the handles still work: the first handle of RGB(10, 20, 30) sits at
    // (105, 105 - 10 * 100 / 255) = (105, 102).
    PanelsDepthScope depth(8);
    CExtColorCtrl::rgb_cube_data_t cube;
    Canvas c(210, 210);
    cube.Layout(c.DC(), nullptr, 210, 210, false);
    cube.SetColor(clrStart);
    cube.OnButtonDown(0, 105, 102);
    EXPECT_EQ(1, cube.m_nDragPart);
    cube.OnTrack(MK_LBUTTON, 105, 0);
    EXPECT_EQ(RGB(255, 20, 30), cube.m_clr);
    // Painted, the first handle sits at red 255: (105, 105 - 100) = (105, 5), its rectangle
    // (101, 1)-(110, 10) framed black with a white frame inside.
    cube.Paint(c.DC(), nullptr);
    c.Save("colors_cube_8bit.bmp");
    struct Probe { int x, y; COLORREF clr; };
    const Probe probes[] = {
        {101, 5, RGB(0, 0, 0)}, {109, 5, RGB(0, 0, 0)}, {105, 1, RGB(0, 0, 0)}, {105, 9, RGB(0, 0, 0)},
        {102, 5, RGB(255, 255, 255)}, {108, 5, RGB(255, 255, 255)}, {105, 2, RGB(255, 255, 255)},
        {105, 8, RGB(255, 255, 255)},
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(pr.clr, c.Pixel(pr.x, pr.y)) << "first handle, pixel " << pr.x << "," << pr.y;
    // The second and third handles have 8 x 8 frames: for green 51 the second sits at
    // (105 - 20, 105 + 10) = (85, 115), for blue 102 the third at (105 + 40, 105 + 20) =
    // (145, 125); a handle at (x, y) is framed black from (x - 4, y - 4) to (x + 3, y + 3)
    // with a white frame inside.
    cube.SetColor(RGB(255, 51, 102));
    cube.Paint(c.DC(), nullptr);
    c.Save("colors_cube_8bit_handles.bmp");
    const POINT arrHandles[2] = {{85, 115}, {145, 125}};
    for (int h = 0; h < 2; ++h) {
        const int x = arrHandles[h].x, y = arrHandles[h].y;
        const Probe probesH[] = {
            {x - 4, y, RGB(0, 0, 0)},       {x + 3, y, RGB(0, 0, 0)},       {x, y - 4, RGB(0, 0, 0)},
            {x, y + 3, RGB(0, 0, 0)},       {x - 4, y - 4, RGB(0, 0, 0)},   {x + 3, y + 3, RGB(0, 0, 0)},
            {x - 3, y, RGB(255, 255, 255)}, {x + 2, y, RGB(255, 255, 255)}, {x, y - 3, RGB(255, 255, 255)},
            {x, y + 2, RGB(255, 255, 255)},
        };
        for (const Probe& pr : probesH)
            EXPECT_EQ(pr.clr, c.Pixel(pr.x, pr.y)) << "handle " << h + 2 << ", pixel " << pr.x << "," << pr.y;
    }
}

TEST(ColorCube, BothCubesShowTheirFacesAxesAndColourBox)
{
    // 210 x 210: cube (5, 5)-(205, 205), n = 100, half width 100, centre (105, 105), top
    // vertex (105, 5), left (5, 155), right (205, 155). Faces, written out for i, k in
    // 0..100 with v = 255 i / 100: first-second at (99 - k, 100 - i + k / 2), first-third at
    // (100 + k, same), second-third at (100 + i - k, 100 + i / 2 + k / 2) and one to its
    // left; a later (i, k) paints over an earlier one. Cache (55, 75) is i 47, k 44 of the
    // first-second face: 119, 112; (144, 75) the first-third face's. Cache (120, 130) is
    // last painted by i 41, k 21 of the second-third face (second 53, third 104), and so is
    // (119, 130), its pixel to the left; (121, 130) by i 41, k 20 (second 51). The CMY cube
    // paints 255 minus each.
    struct CachePixel { int x, y; COLORREF clrRgb, clrCmy; };
    const CachePixel cache[] = {
        {55, 75, RGB(119, 112, 0), RGB(136, 143, 255)},
        {144, 75, RGB(119, 0, 112), RGB(136, 255, 143)},
        {120, 130, RGB(0, 53, 104), RGB(255, 202, 151)},
        {119, 130, RGB(0, 53, 104), RGB(255, 202, 151)},
        {121, 130, RGB(0, 51, 104), RGB(255, 204, 151)},
        {2, 2, RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    // Components (102, 51, 153): d1 = 40; handles (105, 65), (85, 115), (165, 135); the box
    // corners first-second (85, 75), first-third (165, 95), second-third (145, 145), all three
    // (145, 105). Client pixels on the white box lines, on the black axes away from the box,
    // and one face pixel between the lines.
    struct ClientPixel { const char* strName; int x, y; COLORREF clr; };
    const ClientPixel client[] = {
        {"box: first-second to second handle", 85, 95, RGB(255, 255, 255)},
        {"box: second handle to second-third", 115, 130, RGB(255, 255, 255)},
        {"box: second-third to third handle", 155, 140, RGB(255, 255, 255)},
        {"box: third handle to first-third", 165, 115, RGB(255, 255, 255)},
        {"box: first-third to first handle", 135, 80, RGB(255, 255, 255)},
        {"box: first handle to first-second", 95, 70, RGB(255, 255, 255)},
        {"box: first-second to all three", 115, 90, RGB(255, 255, 255)},
        {"box: all three to first-third", 155, 100, RGB(255, 255, 255)},
        {"box: all three to second-third", 145, 125, RGB(255, 255, 255)},
        {"axis: top to centre", 105, 30, RGB(0, 0, 0)},
        {"axis: centre to right", 185, 145, RGB(0, 0, 0)},
        {"axis: left to centre", 25, 145, RGB(0, 0, 0)},
        {"outside the faces: background", 8, 8, RGB(10, 200, 10)},
    };
    struct Cube { const char* strName; int nMode; COLORREF clr; bool bCmy; };
    const Cube cubes[] = {
        {"rgb", CExtColorCtrl::MODE_RGB_CUBE, RGB(102, 51, 153), false},
        {"cmy", CExtColorCtrl::MODE_CMY_CUBE, RGB(153, 204, 102), true},
    };
    for (const Cube& q : cubes) {
        CExtColorCtrl ctrl;
        auto* p = static_cast<CExtColorCtrl::cube_data_t*>(ctrl.GetPicker(q.nMode));
        Canvas c(210, 210);
        p->Layout(c.DC(), nullptr, 210, 210, false);
        p->SetColor(q.clr);
        for (const CachePixel& px : cache)
            EXPECT_EQ(q.bCmy ? px.clrCmy : px.clrRgb, p->m_cacheCube.GetPixel(px.x, px.y))
                << q.strName << " cache " << px.x << "," << px.y << ": " << std::hex
                << p->m_cacheCube.GetPixel(px.x, px.y);
        p->Paint(c.DC(), nullptr);
        c.Save(q.bCmy ? "colors_cmy_cube.bmp" : "colors_rgb_cube.bmp");
        for (const ClientPixel& px : client)
            EXPECT_EQ(px.clr, c.Pixel(px.x, px.y)) << q.strName << " " << px.strName << ": " << std::hex
                                                   << c.Pixel(px.x, px.y);
        EXPECT_EQ(q.bCmy ? RGB(136, 143, 255) : RGB(119, 112, 0), c.Pixel(60, 80)) << q.strName;
    }
}

TEST(ColorCube, FaceClicksOnBothCubesPickTheirPixelAndCtrlKeepsTheFacesMissingChannel)
{
    // The pixels of the table above, clicked at cache + 5. Ctrl keeps blue on the
    // first-second face and red on the second-third face, in both cubes.
    const COLORREF clrStart = RGB(10, 20, 30);
    struct Row { const char* strName; int nMode; UINT nFlags; int x, y; COLORREF clr; };
    const Row rows[] = {
        {"rgb, green-blue face", CExtColorCtrl::MODE_RGB_CUBE, 0, 125, 135, RGB(0, 53, 104)},
        {"rgb, green-blue face, the pixel to the left", CExtColorCtrl::MODE_RGB_CUBE, 0, 124, 135, RGB(0, 53, 104)},
        {"rgb, green-blue face, Ctrl keeps red", CExtColorCtrl::MODE_RGB_CUBE, MK_CONTROL, 125, 135,
         RGB(10, 53, 104)},
        {"cmy, cyan-magenta face", CExtColorCtrl::MODE_CMY_CUBE, 0, 60, 80, RGB(136, 143, 255)},
        {"cmy, cyan-magenta face, Ctrl keeps blue", CExtColorCtrl::MODE_CMY_CUBE, MK_CONTROL, 60, 80,
         RGB(136, 143, 30)},
        {"cmy, cyan-yellow face", CExtColorCtrl::MODE_CMY_CUBE, 0, 149, 80, RGB(136, 255, 143)},
        {"cmy, magenta-yellow face, Ctrl keeps red", CExtColorCtrl::MODE_CMY_CUBE, MK_CONTROL, 125, 135,
         RGB(10, 202, 151)},
    };
    for (const Row& r : rows) {
        CExtColorCtrl ctrl;
        auto* p = static_cast<CExtColorCtrl::cube_data_t*>(ctrl.GetPicker(r.nMode));
        Canvas c(210, 210);
        p->Layout(c.DC(), nullptr, 210, 210, false);
        p->SetColor(clrStart);
        p->OnButtonDown(r.nFlags, r.x, r.y);
        EXPECT_EQ(0, p->m_nDragPart) << r.strName;
        EXPECT_EQ(r.clr, p->m_clr) << r.strName << ": " << std::hex << p->m_clr;
    }
}

TEST(ColorCube, AtEightBitsEachFacePixelIsAFourByFourSquare)
{
    // The same faces as above, each position filled as the square (x - 2, y - 2)-(x + 2,
    // y + 2), later squares over earlier ones, and no pixel to the left on the second-third
    // face. Worked out over every square covering a pixel: cache (55, 75) is last covered by
    // the square of i 48, k 45 at (54, 74): red 255 x 48 / 100 = 122, green 114 (one pixel
    // painted singly gives 119, 112); (120, 130) by i 43, k 23 at (120, 132): green 58,
    // blue 109.
    PanelsDepthScope depth(8);
    struct Pixel { int x, y; COLORREF clr; };
    const Pixel pixels[] = {
        {55, 75, RGB(122, 114, 0)}, {54, 75, RGB(124, 117, 0)}, {56, 74, RGB(124, 112, 0)},
        {57, 76, RGB(117, 109, 0)}, {144, 75, RGB(124, 0, 117)}, {120, 130, RGB(0, 58, 109)},
        {110, 160, RGB(0, 145, 175)}, {111, 161, RGB(0, 145, 178)},
    };
    CExtColorCtrl::rgb_cube_data_t cube;
    Canvas c(210, 210);
    cube.Layout(c.DC(), nullptr, 210, 210, false);
    for (const Pixel& px : pixels)
        EXPECT_EQ(px.clr, cube.m_cacheCube.GetPixel(px.x, px.y))
            << "cache " << px.x << "," << px.y << ": " << std::hex << cube.m_cacheCube.GetPixel(px.x, px.y);
}

// Every picker painted with a palette given (built with it too) shows its colours as
// without one on a true-colour canvas and gives the device context its palette back. (The
// palette's own effect, colours mapped to a system palette, needs a screen of 8 bits per
// pixel, which this machine's display does not offer.)
TEST(ColorPickers, PaintingWithAPaletteKeepsTheColoursAndGivesThePaletteBack)
{
    struct
    {
        LOGPALETTE lp;
        PALETTEENTRY more[3];
    } pal = {};
    pal.lp.palVersion = 0x300;
    pal.lp.palNumEntries = 4;
    const PALETTEENTRY entries[4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}};
    pal.lp.palPalEntry[0] = entries[0];
    for (int i = 1; i < 4; ++i)
        pal.more[i - 1] = entries[i];
    HPALETTE hPalette = ::CreatePalette(&pal.lp);
    ASSERT_NE(nullptr, hPalette);
    // Probes worked out from the layouts: the RGB mixer's bar 100 (rows 210, 211) in the red
    // and green columns, the grey mixer's in the middle one; the chart's cell 1 right of the
    // centre at 200 x 200 (s 13, centre (100, 82)); the comparison's upper half; the red
    // plane's top-left corner; the RGB cube's first-second face.
    struct Probe { int x, y; COLORREF clr; };
    struct Row { const char* strName; int nMode; int W, H; COLORREF clr; std::vector<Probe> probes; };
    const Row rows[] = {
        {"rgb mixer", CExtColorCtrl::MODE_RGB_MIXER, 300, 532, RGB(0, 0, 0),
         {{50, 210, RGB(100, 0, 0)}, {150, 211, RGB(0, 100, 0)}, {250, 210, RGB(0, 0, 100)}}},
        {"grey mixer", CExtColorCtrl::MODE_GRAYSCALE_MIXER, 300, 532, RGB(0, 0, 0), {{150, 210, RGB(100, 100, 100)}}},
        {"chart", CExtColorCtrl::MODE_BASIC, 200, 200, RGB(1, 2, 3), {{113, 82, RGB(255, 233, 233)}}},
        {"comparison", CExtColorCtrl::MODE_DIFF, 40, 41, RGB(200, 10, 10), {{20, 5, RGB(200, 10, 10)}}},
        {"red plane", CExtColorCtrl::MODE_R_AXIS, kPanelsW, kPanelsH, RGB(77, 100, 200), {{4, 4, RGB(77, 0, 0)}}},
        {"rgb cube", CExtColorCtrl::MODE_RGB_CUBE, 210, 210, RGB(0, 0, 0), {{60, 80, RGB(119, 112, 0)}}},
    };
    for (const Row& r : rows) {
        CExtColorCtrl ctrl;
        CExtColorCtrl::any_picker_data_t* p = ctrl.GetPicker(r.nMode);
        Canvas c(r.W, r.H);
        HGDIOBJ hBefore = ::GetCurrentObject(c.DC(), OBJ_PAL);
        p->SetColor(r.clr);
        p->Layout(c.DC(), hPalette, r.W, r.H, false);
        p->SetColor(r.clr);
        p->Paint(c.DC(), hPalette);
        EXPECT_EQ(hBefore, ::GetCurrentObject(c.DC(), OBJ_PAL)) << r.strName;
        for (const Probe& pr : r.probes)
            EXPECT_EQ(pr.clr, c.Pixel(pr.x, pr.y)) << r.strName << " pixel " << pr.x << "," << pr.y << ": "
                                                   << std::hex << c.Pixel(pr.x, pr.y);
    }
    ::DeleteObject(hPalette);
}

TEST(ColorPickers, AWheelShrunkToNoPanelTakesNoHueOrSaturationFromAPress)
{
    // Laid out 200 x 150 (a wheel of radius 57), then 60 x 20: no panel is left, only the
    // lightness bar. Presses and drags anywhere may move the lightness, never hue or saturation
    // (the shrunk wheel kept its old radius and hit region and took the colour from them).
    CExtColorCtrl ctrl;
    Canvas c(256, 256);
    auto* p = static_cast<CExtColorCtrl::hsl_panel_data_t*>(ctrl.GetPicker(CExtColorCtrl::MODE_HSL_ROLLER));
    p->Layout(c.DC(), nullptr, 200, 150, false);
    p->Paint(c.DC(), nullptr);
    p->Layout(c.DC(), nullptr, 60, 20, false);
    p->SetColor(RGB(0, 0, 255));
    p->Paint(c.DC(), nullptr);
    const double fHue = p->m_fHue, fSaturation = p->m_fSaturation;
    for (int y = 0; y < 20; y += 2) {
        for (int x = 0; x < 60; x += 2) {
            p->OnButtonDown(0, x, y);
            p->OnTrack(MK_LBUTTON, 59 - x, 19 - y);
            p->OnButtonUp(0, x, y);
            ASSERT_EQ(fHue, p->m_fHue) << "press at " << x << "," << y;
            ASSERT_EQ(fSaturation, p->m_fSaturation) << "press at " << x << "," << y;
        }
    }
}

TEST(ColorPickers, APartWithoutSizeIgnoresTheMouseWhileAPartWithSizeStillWorks)
{
    // Margin 4, bar 20: the panel is (W - 8) x (H - 32), the bar W - 8 wide at y = H - 24.
    // 60 x 32: panel 52 x 0, bar 52 wide at y 8..28. 8 x 60: panel 0 x 28, bar 0 wide.
    // 13 x 40: panel 5 x 8, wheel centre (2, 4) of the panel, radius (5 - 4) / 2 = 0, hit
    // ellipse 18 around it; bar 5 wide at y 16..36.
    // The cubes are laid out 200 x 200 first: square (5, 5)-(192, 192), centre (98, 98),
    // n = 93, and with all three components at 255 the handles at (98, 5), (5, 144) and
    // (191, 144); shrunk to 10 x 10 the square has no area (top - cy, left - cx, cx - right
    // all 0), at 11 x 11 it is (5, 5)-(3, 3) (all -1): the handles stay where they were.
    // Starting from red (hue 0, saturation 1, lightness 0.5), bar x = 13 of 52 gives
    // lightness 1/4, that is red 127.5 -> 127, hue 1/4 (green full, red 127), and on the red
    // axis 13 x 255 / 52 = 63; bar x = 2 of 5 on the wheel gives lightness 0.4, red 204.
    struct Row
    {
        const char* strName;
        int nMode;
        bool bShrunk;
        int cx, cy;
        COLORREF clrStart;
        POINT ptPress, ptDrag;
        COLORREF clrWant;
    };
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    const Row rows[] = {
        {"mixer panel 0 high", CExtColorCtrl::MODE_HSL_PANEL, false, 60, 32, red, {30, 5}, {40, 6}, red},
        {"mixer bar beside it", CExtColorCtrl::MODE_HSL_PANEL, false, 60, 32, red, {17, 20}, {17, 20}, RGB(127, 0, 0)},
        {"mixer panel 0 wide", CExtColorCtrl::MODE_HSL_PANEL, false, 8, 60, red, {4, 10}, {6, 12}, red},
        {"mixer bar 0 wide", CExtColorCtrl::MODE_HSL_PANEL, false, 8, 60, red, {4, 50}, {6, 50}, red},
        {"basic hue panel 0 high", CExtColorCtrl::MODE_HSL_BASIC_HUE, false, 60, 32, red, {30, 5}, {40, 6}, red},
        {"basic hue bar beside it", CExtColorCtrl::MODE_HSL_BASIC_HUE, false, 60, 32, red, {17, 20}, {17, 20},
         RGB(127, 255, 0)},
        {"basic hue bar 0 wide", CExtColorCtrl::MODE_HSL_BASIC_HUE, false, 8, 60, red, {4, 50}, {6, 50}, red},
        {"wheel of radius 0, its centre", CExtColorCtrl::MODE_HSL_ROLLER, false, 13, 40, red, {6, 8}, {6, 8}, red},
        {"wheel of radius 0, its ring", CExtColorCtrl::MODE_HSL_ROLLER, false, 13, 40, red, {16, 8}, {6, 12}, red},
        {"wheel's bar beside it", CExtColorCtrl::MODE_HSL_ROLLER, false, 13, 40, red, {6, 30}, {6, 30}, RGB(204, 0, 0)},
        {"red plane 0 high", CExtColorCtrl::MODE_R_AXIS, false, 60, 32, red, {30, 5}, {40, 6}, red},
        {"red bar beside it", CExtColorCtrl::MODE_R_AXIS, false, 60, 32, red, {17, 20}, {17, 20}, RGB(63, 0, 0)},
        {"cyan bar 0 wide", CExtColorCtrl::MODE_C_AXIS, false, 8, 60, red, {4, 50}, {6, 50}, red},
        {"RGB cube 10, first handle", CExtColorCtrl::MODE_RGB_CUBE, true, 10, 10, white, {98, 5}, {98, 98}, white},
        {"RGB cube 10, second handle", CExtColorCtrl::MODE_RGB_CUBE, true, 10, 10, white, {5, 144}, {98, 98}, white},
        {"RGB cube 10, third handle", CExtColorCtrl::MODE_RGB_CUBE, true, 10, 10, white, {191, 144}, {98, 98}, white},
        {"RGB cube 11, first handle", CExtColorCtrl::MODE_RGB_CUBE, true, 11, 11, white, {98, 5}, {98, 98}, white},
        {"RGB cube 11, second handle", CExtColorCtrl::MODE_RGB_CUBE, true, 11, 11, white, {5, 144}, {98, 98}, white},
        {"RGB cube 11, third handle", CExtColorCtrl::MODE_RGB_CUBE, true, 11, 11, white, {191, 144}, {98, 98}, white},
        {"CMY cube 10, first handle", CExtColorCtrl::MODE_CMY_CUBE, true, 10, 10, black, {98, 5}, {98, 98}, black},
        {"CMY cube 10, second handle", CExtColorCtrl::MODE_CMY_CUBE, true, 10, 10, black, {5, 144}, {98, 98}, black},
        {"CMY cube 11, third handle", CExtColorCtrl::MODE_CMY_CUBE, true, 11, 11, black, {191, 144}, {98, 98}, black},
    };
    for (const Row& r : rows) {
        CExtColorCtrl ctrl;
        Canvas c(256, 256);
        CExtColorCtrl::any_picker_data_t* p = ctrl.GetPicker(r.nMode);
        if (r.bShrunk) {
            p->Layout(c.DC(), nullptr, 200, 200, false);
            p->SetColor(r.clrStart);
            p->Paint(c.DC(), nullptr);
        }
        p->Layout(c.DC(), nullptr, r.cx, r.cy, false);
        p->SetColor(r.clrStart);
        p->Paint(c.DC(), nullptr);
        p->OnButtonDown(0, r.ptPress.x, r.ptPress.y);
        if (r.bShrunk) {
            EXPECT_NE(0, p->m_nDragPart) << r.strName << ": the press missed the handle";
        }
        p->OnTrack(MK_LBUTTON, r.ptDrag.x, r.ptDrag.y);
        p->Paint(c.DC(), nullptr);
        p->OnButtonUp(0, r.ptDrag.x, r.ptDrag.y);
        EXPECT_EQ(r.clrWant, p->m_clr) << r.strName << ": " << std::hex << p->m_clr;
    }
}

TEST(ColorPickers, EveryPickerStaysQuietOverTinyAreas)
{
    // Three margins plus the bar are 32 pixels: a panel of height 0 and below, cubes of no
    // area, wheels of radius 0. Layout, paint, press, drag (Ctrl and Shift, plain, Ctrl, Shift) and release
    // at corners, centre and outside must neither divide by zero nor give NaN values, both
    // for a picker laid out at the tiny size first and for one laid out, painted and dragged
    // at 200 x 150 and then shrunk (its caches, regions and sizes come from the large layout).
    struct Size { int cx, cy; };
    const Size sizes[] = {{1, 1}, {2, 2}, {3, 7}, {8, 8}, {9, 31}, {12, 32}, {13, 33}, {40, 12}, {12, 40}, {60, 32}};
    const int arrDepths[] = {0, 8};
    for (int nDepth : arrDepths) {
        PanelsDepthScope depth(nDepth);
        for (const Size& s : sizes) {
            for (bool bShrunk : {false, true}) {
                CExtColorCtrl ctrl;
                Canvas c(bShrunk ? 200 : 64, bShrunk ? 150 : 64);
                for (int nMode = 0; nMode < CExtColorCtrl::MODE_COUNT; ++nMode) {
                    CExtColorCtrl::any_picker_data_t* p = ctrl.GetPicker(nMode);
                    if (bShrunk) {
                        p->Layout(c.DC(), nullptr, 200, 150, false);
                        p->SetColor(RGB(200, 100, 50));
                        p->Paint(c.DC(), nullptr);
                        p->OnButtonDown(0, 100, 60);
                        p->OnTrack(MK_LBUTTON, 120, 130);
                        p->OnButtonUp(0, 120, 130);
                    }
                    p->Layout(c.DC(), nullptr, s.cx, s.cy, false);
                    p->SetColor(RGB(10, 20, 30));
                    p->SetRefColor(RGB(200, 100, 50));
                    p->Paint(c.DC(), nullptr);
                    const POINT pts[] = {{0, 0}, {s.cx / 2, s.cy / 2}, {s.cx - 1, s.cy - 1}, {-5, -5},
                                         {s.cx + 5, s.cy + 5}, {4, s.cy - 2}};
                    // Ctrl and Shift together first: both kept coordinates are still the
                    // ones of the layout before (for a shrunk picker, the large one's).
                    const UINT arrKeys[] = {MK_CONTROL | MK_SHIFT, 0, MK_CONTROL, MK_SHIFT};
                    for (UINT nKeys : arrKeys) {
                        for (const POINT& pt : pts) {
                            p->OnButtonDown(nKeys, pt.x, pt.y);
                            for (const POINT& pt2 : pts)
                                p->OnTrack(MK_LBUTTON | nKeys, pt2.x, pt2.y);
                            p->Paint(c.DC(), nullptr);
                            p->OnButtonUp(nKeys, pt.x, pt.y);
                        }
                    }
                    const std::string strWhere = "mode " + std::to_string(nMode) + " at " + std::to_string(s.cx) +
                                                 " x " + std::to_string(s.cy) + ", depth " + std::to_string(nDepth) +
                                                 (bShrunk ? ", shrunk from 200 x 150" : "");
                    // Every value stays a real one of its range (a NaN fails both bounds).
                    EXPECT_TRUE(p->m_fHue >= 0.0 && p->m_fHue <= 1.0) << strWhere << ": hue " << p->m_fHue;
                    EXPECT_TRUE(p->m_fLightness >= 0.0 && p->m_fLightness <= 1.0)
                        << strWhere << ": lightness " << p->m_fLightness;
                    EXPECT_TRUE(p->m_fSaturation >= 0.0 && p->m_fSaturation <= 1.0)
                        << strWhere << ": saturation " << p->m_fSaturation;
                    // The colour is the one its own hue, lightness and saturation give (the
                    // cubes pick by their channels and keep the values of the last colour set).
                    if (nMode != CExtColorCtrl::MODE_RGB_CUBE && nMode != CExtColorCtrl::MODE_CMY_CUBE) {
                        EXPECT_TRUE(IsHls(p->m_clr, p->m_fHue, p->m_fLightness, p->m_fSaturation))
                            << strWhere << ": " << std::hex << p->m_clr << std::dec << " for hue " << p->m_fHue
                            << ", lightness " << p->m_fLightness << ", saturation " << p->m_fSaturation;
                    }
                    p->ReleaseCache();
                }
                // A panel below 1 pixel high is cached 1 pixel high.
                auto* pPanel = static_cast<CExtColorCtrl::hsl_panel_data_t*>(ctrl.GetPicker(CExtColorCtrl::MODE_HSL_PANEL));
                pPanel->Layout(c.DC(), nullptr, s.cx, s.cy, false);
                if (s.cy - 32 < 1) {
                    EXPECT_EQ(1, pPanel->m_cachePanel.Height()) << s.cx << " x " << s.cy;
                }
            }
        }
    }
}

TEST(ColorCube, TheSecondAndThirdHandlesScaleAndClampTheirComponents)
{
    // 210 x 210: cube (5, 5)-(205, 205), centre (105, 105), n = 100. Components (100, 150,
    // 200) put the second handle at (105 - 100 x 150 / 255, 105 + 100 x 150 / 510) =
    // (47, 134) and the third at (105 + 78, 105 + 39) = (183, 144). Second component =
    // (x' - 105) x 255 / (5 - 105) with x' in 5..105; third = (105 - x') x 255 / (105 - 205)
    // with x' in 105..205; the row (y) plays no part. The press itself tracks at the handle:
    // 58 x 255 / 100 = 147 and 78 x 255 / 100 = 198.
    struct Step { int x, y, nValue; };
    struct Row {
        const char* strName;
        bool bCmy;
        POINT ptHandle;
        int nPart;
        int nPressed;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"rgb green", false, {47, 134}, 2, 147,
         {{0, 0, 255}, {5, 134, 255}, {55, 200, 127}, {104, 134, 2}, {105, 134, 0}, {150, 10, 0}}},
        {"rgb blue", false, {183, 144}, 3, 198,
         {{300, 0, 255}, {205, 144, 255}, {155, 200, 127}, {106, 144, 2}, {105, 144, 0}, {50, 10, 0}}},
        {"cmy magenta", true, {47, 134}, 2, 147, {{55, 200, 127}, {0, 0, 255}}},
        {"cmy yellow", true, {183, 144}, 3, 198, {{155, 200, 127}, {300, 0, 255}}},
    };
    // The components in RGB (for CMY each is 255 minus the channel).
    auto make = [](bool bCmy, int c1, int c2, int c3) {
        return bCmy ? RGB(255 - c1, 255 - c2, 255 - c3) : RGB(c1, c2, c3);
    };
    for (const Row& r : rows) {
        CExtColorCtrl::rgb_cube_data_t rgb;
        CExtColorCtrl::cmy_cube_data_t cmy;
        CExtColorCtrl::cube_data_t& cube = r.bCmy ? static_cast<CExtColorCtrl::cube_data_t&>(cmy) : rgb;
        Canvas c(210, 210);
        cube.Layout(c.DC(), nullptr, 210, 210, false);
        cube.SetColor(make(r.bCmy, 100, 150, 200));
        cube.OnButtonDown(0, r.ptHandle.x, r.ptHandle.y);
        ASSERT_EQ(r.nPart, cube.m_nDragPart) << r.strName;
        auto expected = [&](int v) {
            return r.nPart == 2 ? make(r.bCmy, 100, v, 200) : make(r.bCmy, 100, 150, v);
        };
        EXPECT_EQ(expected(r.nPressed), cube.m_clr) << r.strName << " pressed";
        for (const Step& s : r.steps) {
            cube.OnTrack(MK_LBUTTON, s.x, s.y);
            EXPECT_EQ(expected(s.nValue), cube.m_clr) << r.strName << " at (" << s.x << ", " << s.y << ")";
        }
        // The handle follows: value 127 on the second edge is (105 - 49, 105 + 24), on the
        // third (105 + 49, 105 + 24).
        cube.OnTrack(MK_LBUTTON, r.nPart == 2 ? 55 : 155, 0);
        const POINT pt = r.nPart == 2 ? cube.m_ptHandle2 : cube.m_ptHandle3;
        EXPECT_EQ(r.nPart == 2 ? 56 : 154, pt.x) << r.strName;
        EXPECT_EQ(129, pt.y) << r.strName;
        EXPECT_EQ(105 - 39, cube.m_ptHandle1.y) << r.strName << ": the first handle stays";
        cube.OnButtonUp(0, 0, 0);
    }
}

TEST(ColorPanels, TheCyanMagentaAndYellowPlanesSetTheirComponentsInCmy)
{
    // 200 x 150: panel 192 x 118 at (4, 4), bar 192 wide from row 126. The colour starts at
    // RGB(77, 100, 200), in CMY (178, 155, 55). The bar's middle (bx 96) gives the own
    // component 96 x 255 / 192 = 127; the panel point (52, 63) gives a = 48 x 255 / 192 = 63
    // from x, b = 59 x 255 / 118 = 127 from y; beyond the bottom right a = b = 255, the top
    // left corner 0 and 0.
    struct Row {
        int nAxis;
        const char* strName;
        COLORREF clrBar, clrPanel, clrFar, clrCorner;
    };
    const Row rows[] = {
        // cyan own; magenta from x, yellow from y.
        {3, "cyan", RGB(128, 100, 200), RGB(128, 192, 128), RGB(128, 0, 0), RGB(128, 255, 255)},
        // magenta own; cyan from x, yellow from y.
        {4, "magenta", RGB(77, 128, 200), RGB(192, 128, 128), RGB(0, 128, 0), RGB(255, 128, 255)},
        // yellow own; cyan from x, magenta from y.
        {5, "yellow", RGB(77, 100, 128), RGB(192, 128, 128), RGB(0, 0, 128), RGB(255, 255, 128)},
    };
    for (const Row& r : rows) {
        Canvas c(kPanelsW, kPanelsH);
        CExtColorCtrl::xyz_plain_data_t p;
        p.m_nAxis = r.nAxis;
        p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
        p.SetColor(RGB(77, 100, 200));
        p.Paint(c.DC(), nullptr);
        p.OnButtonDown(0, 100, 136);
        EXPECT_EQ(4, p.m_nDragPart) << r.strName;
        EXPECT_EQ(r.clrBar, p.m_clr) << r.strName << " bar " << std::hex << p.m_clr;
        p.OnButtonUp(0, 0, 0);
        p.Paint(c.DC(), nullptr);
        p.OnButtonDown(0, 52, 63);
        EXPECT_EQ(5, p.m_nDragPart) << r.strName;
        EXPECT_EQ(r.clrPanel, p.m_clr) << r.strName << " panel " << std::hex << p.m_clr;
        p.OnTrack(MK_LBUTTON, 300, 300);
        EXPECT_EQ(r.clrFar, p.m_clr) << r.strName << " far " << std::hex << p.m_clr;
        p.OnTrack(MK_LBUTTON, 0, 0);
        EXPECT_EQ(r.clrCorner, p.m_clr) << r.strName << " corner " << std::hex << p.m_clr;
        p.OnButtonUp(0, 0, 0);
    }
}

TEST(ColorPanels, APickerIgnoresTheMouseWhileItHasNoPictures)
{
    // A record never laid out (default geometry: panel and bar 10 wide from x 4, the panel
    // from row 4, the bar from row 18) or laid out and then released has no pictures: a
    // press on its panel or bar and a move change nothing. Laid out at 200 x 150 the same
    // kind of press picks a colour.
    const int arrModes[] = {1, 2, 3, 9, 10, 11, 12, 13, 14};
    const COLORREF clrStart = RGB(77, 100, 200);
    struct Press { const char* strName; POINT ptBare, ptLaid; };
    const Press presses[] = {{"panel", {8, 8}, {60, 50}}, {"bar", {8, 22}, {60, 136}}};
    for (int nMode : arrModes) {
        for (const Press& pr : presses) {
            CExtColorCtrl ctrl;
            CExtColorCtrl::any_picker_data_t* p = ctrl.GetPicker(nMode);
            Canvas c(kPanelsW, kPanelsH);
            p->SetColor(clrStart);
            p->OnButtonDown(0, pr.ptBare.x, pr.ptBare.y);
            p->OnTrack(MK_LBUTTON, pr.ptBare.x + 2, pr.ptBare.y + 1);
            EXPECT_EQ(0, p->m_nDragPart) << "mode " << nMode << " " << pr.strName << " never laid out";
            EXPECT_EQ(clrStart, p->m_clr) << "mode " << nMode << " " << pr.strName << " never laid out";
            p->OnButtonUp(0, 0, 0);
            p->Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
            p->ReleaseCache();
            p->OnButtonDown(0, pr.ptLaid.x, pr.ptLaid.y);
            p->OnTrack(MK_LBUTTON, 150, pr.ptLaid.y + 5);
            EXPECT_EQ(0, p->m_nDragPart) << "mode " << nMode << " " << pr.strName << " released";
            EXPECT_EQ(clrStart, p->m_clr) << "mode " << nMode << " " << pr.strName << " released";
            p->OnButtonUp(0, 0, 0);
            p->Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
            p->OnButtonDown(0, pr.ptLaid.x, pr.ptLaid.y);
            EXPECT_NE(clrStart, p->m_clr) << "mode " << nMode << " " << pr.strName << " laid out";
        }
    }
}
