// The Visual Studio 2010 look's window backgrounds on real windows, read back from memory
// bitmaps: the client background's two dark-blue bands with the face laid over them, a
// dialog's light blue-grey gradient, and the generated faces (the one over the bands and the
// tab-strip scroll buttons) pixel by pixel.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string BackHex(COLORREF clr)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return buf;
}

bool BackNear(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance
        && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance
        && std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// Each channel within those of two colours.
bool BackBetween(COLORREF c, COLORREF a, COLORREF b)
{
    auto in = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
    return in(GetRValue(c), GetRValue(a), GetRValue(b)) && in(GetGValue(c), GetGValue(a), GetGValue(b))
        && in(GetBValue(c), GetBValue(a), GetBValue(b));
}

// A borderless window whose client area is cx x cy.
class BackPlainWindow : public CWnd
{
public:
    bool Make(int cx, int cy)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Hintergrund", WS_POPUP, 0, 0, cx, cy, nullptr,
                        nullptr) != FALSE;
    }
    ~BackPlainWindow() override
    {
        if (GetSafeHwnd() != nullptr)
            DestroyWindow();
    }
};

// A dialog template in memory: a popup of 120 x 80 units without controls.
struct alignas(4) BackDialogTemplate
{
    DLGTEMPLATE t = { WS_POPUP, 0, 0, 0, 0, 120, 80 };
    WORD wMenu = 0, wClass = 0, wTitle = 0;
};

class StudioBackgrounds : public OfficeRealFrameTest
{
};

// The band colours: RGB(43,59,88) at the top through RGB(53,73,106) at the middle to
// RGB(42,58,87) at the bottom.
const COLORREF kBandTop = RGB(43, 59, 88), kBandMiddle = RGB(53, 73, 106), kBandBottom = RGB(42, 58, 87);

} // namespace

// The client background: the upper half a gradient from the top colour to the middle one, the
// lower half from the middle colour to the bottom one, each ending exactly on its colours.
TEST_F(StudioBackgrounds, ClientBackgroundIsTwoBandsSplitAtHalfHeight)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    pm.m_bmpDockAreaFace.Empty();   // the bands alone
    struct Case { int cy; int nLastUpper; };
    const Case cases[] = { { 100, 49 }, { 31, 14 } };
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.cy));
        BackPlainWindow wnd;
        ASSERT_TRUE(wnd.Make(40, c.cy));
        RECT rcClient;
        wnd.GetClientRect(&rcClient);
        ASSERT_EQ(c.cy, rcClient.bottom);
        PixelCanvas canvas(40, c.cy, RGB(255, 255, 255));
        EXPECT_TRUE(pm.PaintClientBackground(canvas.dc(), &wnd));
        struct Probe { int y; COLORREF clr; };
        const Probe probes[] = { { 0, kBandTop }, { c.nLastUpper, kBandMiddle },
                                 { c.nLastUpper + 1, kBandMiddle }, { c.cy - 1, kBandBottom } };
        for (const Probe& p : probes)
            for (int x : { 0, 39 })
                EXPECT_EQ(BackHex(p.clr), BackHex(canvas.At(x, p.y))) << "row " << p.y;
    }
}

// The face over the bands is tiled from the client's top-left corner at its own size, blended
// by its alpha: a face with one opaque row shows that row every face height.
TEST_F(StudioBackgrounds, FaceIsTiledOverTheBands)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    const COLORREF kRow = RGB(250, 20, 20);
    ASSERT_TRUE(pm.m_bmpDockAreaFace.CreateFilled(RGB(0, 0, 0), SIZE{ 4, 8 }, 0));
    for (int x = 0; x < 4; ++x)
        pm.m_bmpDockAreaFace.SetPixelColor(x, 2, kRow, 255);
    BackPlainWindow wnd;
    ASSERT_TRUE(wnd.Make(20, 40));
    PixelCanvas canvas(20, 40, RGB(255, 255, 255));
    EXPECT_TRUE(pm.PaintClientBackground(canvas.dc(), &wnd));
    for (int y = 0; y < 40; ++y)
        for (int x : { 0, 7, 19 }) {
            const COLORREF clr = canvas.At(x, y);
            if (y % 8 == 2)
                EXPECT_EQ(BackHex(kRow), BackHex(clr)) << x << "," << y;
            else
                EXPECT_TRUE(BackBetween(clr, kBandBottom, kBandMiddle)) << x << "," << y << " " << BackHex(clr);
        }
    // The bands under the transparent rows stay as they are.
    EXPECT_EQ(BackHex(kBandTop), BackHex(canvas.At(5, 0)));
    EXPECT_EQ(BackHex(kBandBottom), BackHex(canvas.At(5, 39)));
}

// A dialog (and what it holds) shows a vertical gradient over the dialog's client area from
// RGB(156,170,193) lightened by 30 % at the top to it lightened by 10 % at the bottom. In HLS,
// RGB(156,170,193) has hue 217.3 degrees, lightness 0.6843 and saturation 0.2298; lightened by
// 30 % of the way to white, 0.7790, that is RGB(186,196,212) (each channel within rounding);
// by 10 %, 0.7159, RGB(166,179,199).
TEST_F(StudioBackgrounds, DialogGradientFromThirtyToTenPercentLighter)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    const COLORREF kTop = RGB(186, 196, 212), kBottom = RGB(166, 179, 199);
    const BackDialogTemplate tmpl;
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&tmpl.t, nullptr));
    RECT rc;
    dialog.GetClientRect(&rc);
    ASSERT_GT(rc.bottom, 20);
    PixelCanvas canvas(rc.right, rc.bottom, RGB(0, 0, 0));
    EXPECT_TRUE(pm.PaintDockBarBackground(true, canvas.dc(), &dialog));
    struct Probe { int y; COLORREF clr; };
    const Probe probes[] = { { 0, kTop }, { rc.bottom - 1, kBottom } };
    for (const Probe& p : probes)
        for (int x : { 0, static_cast<int>(rc.right) - 1 })
            EXPECT_TRUE(BackNear(p.clr, canvas.At(x, p.y), 1))
                << x << "," << p.y << " " << BackHex(canvas.At(x, p.y));
    // Lighter at the top, darker going down, the same across.
    const COLORREF clrMid = canvas.At(rc.right / 2, rc.bottom / 2);
    EXPECT_GT(GetBValue(canvas.At(0, 0)), GetBValue(clrMid));
    EXPECT_GT(GetBValue(clrMid), GetBValue(canvas.At(0, rc.bottom - 1)));
    EXPECT_EQ(clrMid, canvas.At(0, rc.bottom / 2));
    dialog.DestroyWindow();
}

// The generated face over the bands: 4 x 8 pixels, faint rows in the band colours (alpha 40)
// from the middle colour down to the top colour, a clear row, a stronger middle line (alpha
// 96), then faint rows from the bottom colour to RGB(41,57,85).
TEST(StudioGeneratedFaces, FaceOverTheBands)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    const CExtBitmap& bmp = pm.m_bmpDockAreaFace;
    ASSERT_EQ(4, bmp.GetSize().cx);
    ASSERT_EQ(8, bmp.GetSize().cy);
    struct Row { int y; COLORREF clr; int nAlpha; };
    const Row rows[] = { { 0, kBandMiddle, 40 }, { 2, kBandTop, 40 }, { 3, 0, 0 },
                         { 4, kBandMiddle, 96 }, { 5, kBandBottom, 40 }, { 7, RGB(41, 57, 85), 40 } };
    for (const Row& r : rows)
        for (int x : { 0, 3 }) {
            BYTE nAlpha = 255;
            const COLORREF clr = bmp.GetPixelColor(x, r.y, &nAlpha);
            EXPECT_EQ(r.nAlpha, nAlpha) << x << "," << r.y;
            if (r.nAlpha != 0)
                EXPECT_TRUE(BackNear(r.clr, clr, 2)) << x << "," << r.y << " " << BackHex(clr);
        }
}

// The tab-strip scroll buttons: 12 x 32 faces per state, a one-pixel border (the strip colour
// RGB(77,96,130) when normal, the hot border RGB(229,195,101) when hot or pressed) around the
// state's face (normal: the tab-face gradient from RGB(156,170,193) to RGB(176,187,207); hot
// RGB(255,252,244); pressed RGB(255,232,166)), the corners clear; and each face's copy for
// vertical strips, turned a quarter and mirrored, 32 x 12.
TEST(StudioGeneratedFaces, TabStripScrollButtonFaces)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    struct State { const char* strWhat; COLORREF clrBorder, clrTop, clrBottom; };
    const State states[] = {
        { "normal", RGB(77, 96, 130), RGB(156, 170, 193), RGB(176, 187, 207) },
        { "hot", RGB(229, 195, 101), RGB(255, 252, 244), RGB(255, 252, 244) },
        { "pressed", RGB(229, 195, 101), RGB(255, 232, 166), RGB(255, 232, 166) },
    };
    for (int n = 0; n < 3; ++n) {
        const State& s = states[n];
        SCOPED_TRACE(s.strWhat);
        const CExtBitmap& bmp = pm.m_arrBmpTabScrollFaces[n * 2];
        const CExtBitmap& bmpTurned = pm.m_arrBmpTabScrollFaces[n * 2 + 1];
        ASSERT_EQ(12, bmp.GetSize().cx);
        ASSERT_EQ(32, bmp.GetSize().cy);
        ASSERT_EQ(32, bmpTurned.GetSize().cx);
        ASSERT_EQ(12, bmpTurned.GetSize().cy);
        // (x, y) of the upright face; the turned copy holds the same pixel at (y, x).
        struct Probe { int x, y; COLORREF clr; int nAlpha; };
        const Probe probes[] = { { 6, 0, s.clrBorder, 255 }, { 0, 16, s.clrBorder, 255 },
                                 { 11, 16, s.clrBorder, 255 }, { 6, 31, s.clrBorder, 255 },
                                 { 6, 1, s.clrTop, 255 }, { 6, 30, s.clrBottom, 255 },
                                 { 0, 0, 0, 0 }, { 11, 31, 0, 0 } };
        for (const Probe& p : probes) {
            BYTE a = 0, b = 0;
            const COLORREF clr = bmp.GetPixelColor(p.x, p.y, &a);
            const COLORREF clrTurned = bmpTurned.GetPixelColor(p.y, p.x, &b);
            EXPECT_EQ(p.nAlpha, a) << p.x << "," << p.y;
            EXPECT_EQ(p.nAlpha, b) << p.x << "," << p.y << " turned";
            if (p.nAlpha != 0) {
                EXPECT_EQ(BackHex(p.clr), BackHex(clr)) << p.x << "," << p.y;
                EXPECT_EQ(BackHex(p.clr), BackHex(clrTurned)) << p.x << "," << p.y << " turned";
            }
        }
    }
}
