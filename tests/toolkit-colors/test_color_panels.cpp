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
        EXPECT_EQ(ColorFromHLS(s.fHue, 0.5, s.fSaturation), p.m_clr) << s.strName;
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
    struct Row { const char* strName; int px, py; COLORREF clr; };
    const COLORREF clrStart = RGB(0, 0, 255);
    const Row rows[] = {
        {"30 left of the centre", 66, 59, ColorFromHLS(0.0, 0.5, 900.0 / 3249)},
        {"30 right of the centre", 126, 59, ColorFromHLS(0.5, 0.5, 900.0 / 3249)},
        {"in the ring, 67 left", 29, 59, RGB(255, 0, 0)},
        {"beyond the ring, 82 left", 14, 59, clrStart},
    };
    for (const Row& r : rows) {
        Canvas c(kPanelsW, kPanelsH);
        CExtColorCtrl::hsl_roller_data_t p;
        p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
        p.SetColor(clrStart);
        p.OnButtonDown(0, r.px + 4, r.py + 4);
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
    // The bar's right end (clamped): red 255, the other two kept; only the panel is stale.
    p.OnButtonDown(0, 4 + 192 + 10, 136);
    EXPECT_EQ(4, p.m_nDragPart);
    EXPECT_EQ(RGB(255, 100, 200), p.m_clr);
    EXPECT_FALSE(p.m_bPanelValid);
    EXPECT_TRUE(p.m_bBarValid);
    p.OnButtonUp(0, 0, 0);
    p.Paint(c.DC(), nullptr);
    EXPECT_EQ(RGB(255, 0, 0), c.Pixel(4, 4));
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

bool PanelsClose(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 1 && std::abs(GetGValue(a) - GetGValue(b)) <= 1
           && std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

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
    // saturation x / 192 (within one step of the conversion's rounding). The hue comes from
    // the colour and from drags on the hue bar (x = 4 + 48 gives hue 1/4, the bar's right
    // end hue 1). At 8 bits the square centred on each position that is a multiple of 4
    // carries that position's colour.
    struct Row { const char* strName; COLORREF clr; int nBarX; double fHue; int nDepth; };
    const Row rows[] = {
        {"red", RGB(255, 0, 0), -1, 0.0, 0},
        {"blue-green colour", RGB(40, 120, 200), -1, -1.0, 0},
        {"bar at a quarter", RGB(40, 120, 200), 4 + 48, 0.25, 0},
        {"bar at the end", RGB(40, 120, 200), 4 + 192, 1.0, 0},
        {"bar at two thirds", RGB(200, 200, 40), 4 + 128, 128.0 / 192, 0},
        {"8 bits, bar at a quarter", RGB(40, 120, 200), 4 + 48, 0.25, 8},
    };
    for (const Row& r : rows) {
        PanelsDepthScope depth(r.nDepth);
        Canvas c(kPanelsW, kPanelsH);
        CExtColorCtrl::hsl_basic_hue_data_t p;
        p.SetColor(r.clr);
        p.Layout(c.DC(), nullptr, kPanelsW, kPanelsH, false);
        double fHue = r.fHue;
        if (r.nBarX >= 0) {
            p.OnButtonDown(0, r.nBarX, 136);
            ASSERT_EQ(4, p.m_nDragPart) << r.strName;
            p.OnButtonUp(0, 0, 0);
            EXPECT_FALSE(p.m_bPanelValid) << r.strName;
            p.Paint(c.DC(), nullptr);
        } else if (fHue < 0) {
            ColorToHLS(r.clr, &fHue, nullptr, nullptr);
        }
        EXPECT_DOUBLE_EQ(fHue, p.m_fHue) << r.strName;
        int nWrong = 0, nChecked = 0;
        for (int y = 0; y < 118; ++y)
            for (int x = 0; x < 192; ++x) {
                int px = x, py = y;
                if (r.nDepth == 8) {
                    px = (x + 2) / 4 * 4;
                    py = (y + 2) / 4 * 4;
                    if (px >= 192 || py >= 118)
                        continue;
                }
                const COLORREF clr = ColorFromHLS(fHue, (117.0 - py) / 118, px / 192.0);
                ++nChecked;
                if (!PanelsClose(p.m_cachePanel.GetPixel(x, y), clr) && nWrong++ < 3)
                    ADD_FAILURE() << r.strName << ", pixel " << x << "," << y << ": " << std::hex
                                  << p.m_cachePanel.GetPixel(x, y) << " for " << clr;
            }
        EXPECT_EQ(0, nWrong) << r.strName;
        EXPECT_GT(nChecked, 20000) << r.strName;
    }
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
    cube.Paint(c.DC(), nullptr);
}

TEST(ColorPickers, EveryPickerStaysQuietOverTinyAreas)
{
    // Three margins plus the bar are 32 pixels: a panel of height 0 and below, cubes of no
    // area, wheels of radius 0. Layout, paint, press, drag (plain, Ctrl, Shift) and release
    // at corners, centre and outside must neither divide by zero nor give NaN values.
    struct Size { int cx, cy; };
    const Size sizes[] = {{1, 1}, {2, 2}, {3, 7}, {8, 8}, {9, 31}, {12, 32}, {13, 33}, {40, 12}, {12, 40}, {60, 32}};
    const int arrDepths[] = {0, 8};
    for (int nDepth : arrDepths) {
        PanelsDepthScope depth(nDepth);
        for (const Size& s : sizes) {
            CExtColorCtrl ctrl;
            Canvas c(64, 64);
            for (int nMode = 0; nMode < CExtColorCtrl::MODE_COUNT; ++nMode) {
                CExtColorCtrl::any_picker_data_t* p = ctrl.GetPicker(nMode);
                p->Layout(c.DC(), nullptr, s.cx, s.cy, false);
                p->SetColor(RGB(10, 20, 30));
                p->SetRefColor(RGB(200, 100, 50));
                p->Paint(c.DC(), nullptr);
                const POINT pts[] = {{0, 0}, {s.cx / 2, s.cy / 2}, {s.cx - 1, s.cy - 1}, {-5, -5},
                                     {s.cx + 5, s.cy + 5}, {4, s.cy - 2}};
                const UINT arrKeys[] = {0, MK_CONTROL, MK_SHIFT};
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
                                             " x " + std::to_string(s.cy) + ", depth " + std::to_string(nDepth);
                EXPECT_FALSE(std::isnan(p->m_fHue)) << strWhere;
                EXPECT_FALSE(std::isnan(p->m_fLightness)) << strWhere;
                EXPECT_FALSE(std::isnan(p->m_fSaturation)) << strWhere;
                EXPECT_EQ(0u, p->m_clr & 0xFF000000u) << strWhere;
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
