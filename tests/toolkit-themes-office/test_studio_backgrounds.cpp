// The Visual Studio 2010 look's window backgrounds on real windows, read back from memory
// bitmaps: the client background's two dark-blue bands with the face laid over them, a
// dialog's and a form view's light blue-grey gradient, a tool bar's gradient by the side it is
// docked to, an outer dock bar's flat fill, and the generated faces (the one over the bands,
// the tab-strip scroll buttons and the tab faces) pixel by pixel.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

#include "CExtControlBar.h"
#include "CExtDockBar.h"
#include "CExtToolControlBar.h"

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

// A form view made as a plain child window (no dialog template needed), owned by the test.
class BackFormView : public CFormView
{
public:
    BackFormView() : CFormView(1u) {}
    bool Make(CWnd& parent, const RECT& rc)
    {
        return CWnd::CreateEx(0, AfxRegisterWndClass(0), "Formular", WS_CHILD | WS_VISIBLE,
                              rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                              parent.GetSafeHwnd(), nullptr) != FALSE;
    }
    ~BackFormView() override
    {
        if (GetSafeHwnd() != nullptr)
            DestroyWindow();
    }

protected:
    void PostNcDestroy() override {}
};

// A plain child window.
class BackChildWindow : public CWnd
{
public:
    bool Make(CWnd& parent, const RECT& rc)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rc.left, rc.top,
                        rc.right - rc.left, rc.bottom - rc.top, parent.GetSafeHwnd(),
                        nullptr) != FALSE;
    }
    ~BackChildWindow() override
    {
        if (GetSafeHwnd() != nullptr)
            DestroyWindow();
    }
};

class BackFrame : public CFrameWnd
{
protected:
    void PostNcDestroy() override {}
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

// A dialog or a form view (and what they hold) shows a vertical gradient over its client
// area from RGB(156,170,193) lightened by 30 % at the top to it lightened by 10 % at the
// bottom. In HLS, RGB(156,170,193) has hue 217.3 degrees, lightness 0.6843 and saturation
// 0.2298; lightened by 30 % of the way to white, 0.7790, that is RGB(186,196,212) (each
// channel within rounding); by 10 %, 0.7159, RGB(166,179,199). A window inside the form shows
// its own piece of the form's gradient.
TEST_F(StudioBackgrounds, DialogAndFormViewGradientFromThirtyToTenPercentLighter)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    const COLORREF kTop = RGB(186, 196, 212), kBottom = RGB(166, 179, 199);
    const BackDialogTemplate tmpl;
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&tmpl.t, nullptr));
    BackPlainWindow host;
    ASSERT_TRUE(host.Make(200, 160));
    BackFormView form;
    ASSERT_TRUE(form.Make(host, RECT{ 10, 10, 170, 150 }));
    BackChildWindow inForm;
    ASSERT_TRUE(inForm.Make(form, RECT{ 20, 30, 100, 70 }));
    struct Case { const char* strWhat; CWnd* pWnd; };
    const Case cases[] = { { "dialog", &dialog }, { "form view", &form } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        RECT rc;
        c.pWnd->GetClientRect(&rc);
        ASSERT_GT(rc.bottom, 20);
        PixelCanvas canvas(rc.right, rc.bottom, RGB(0, 0, 0));
        EXPECT_TRUE(pm.PaintDockBarBackground(true, canvas.dc(), c.pWnd));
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
        if (c.pWnd != &form)
            continue;
        // The window inside the form at (20, 30): each of its pixels is the form's pixel there.
        PixelCanvas piece(80, 40, RGB(0, 0, 0));
        EXPECT_TRUE(pm.PaintDockBarBackground(true, piece.dc(), &inForm));
        for (int y : { 0, 20, 39 })
            for (int x : { 0, 79 })
                EXPECT_EQ(BackHex(canvas.At(20 + x, 30 + y)), BackHex(piece.At(x, y)))
                    << "inside the form at " << x << "," << y;
    }
    dialog.DestroyWindow();
}

// A tool bar's client area: the flat face, then the toolbar gradient between RGB(202,211,226)
// and RGB(176,187,207) over the bar, down a bar docked at the top, across one docked at the
// left; the two colours at the two ends.
TEST_F(StudioBackgrounds, ToolbarGradientFollowsTheSideTheBarIsDockedTo)
{
    BackFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Telv-Monitor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(20, 20, 420, 320)));
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true));
    CExtToolControlBar top, left;
    const DWORD dwBar = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC;
    ASSERT_TRUE(top.Create("Oben", &frame, 0xE800, dwBar));
    ASSERT_TRUE(left.Create("Links", &frame, 0xE801, dwBar));
    top.EnableDocking(CBRS_ALIGN_ANY);
    left.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&top, AFX_IDW_DOCKBAR_TOP);
    frame.DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT);
    frame.RecalcLayout();
    PumpPending();
    ASSERT_NE(0u, left.GetBarStyle() & CBRS_ALIGN_LEFT);

    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    const COLORREF kLight = RGB(202, 211, 226), kDark = RGB(176, 187, 207);
    struct Case { const char* strWhat; CExtToolControlBar* pBar; bool bDown; };
    const Case cases[] = { { "docked at the top", &top, true }, { "docked at the left", &left, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        RECT rc;
        c.pBar->GetClientRect(&rc);
        ASSERT_GT(rc.right, 4);
        ASSERT_GT(rc.bottom, 4);
        PixelCanvas canvas(rc.right, rc.bottom, RGB(0, 0, 0));
        pm.PaintControlBarClientArea(canvas.dc(), rc, c.pBar);
        const int cx = rc.right, cy = rc.bottom;
        // The ends: the first and the last row (or column), one colour each.
        const COLORREF clrFirst = canvas.At(0, 0);
        const COLORREF clrLast = c.bDown ? canvas.At(0, cy - 1) : canvas.At(cx - 1, 0);
        EXPECT_TRUE((clrFirst == kLight && clrLast == kDark) || (clrFirst == kDark && clrLast == kLight))
            << BackHex(clrFirst) << " " << BackHex(clrLast);
        // Unchanged along the other way, changing along the gradient.
        for (int n : { 0, 1, 2 }) {
            const int nAt = n * ((c.bDown ? cy : cx) - 1) / 2;
            const COLORREF a = c.bDown ? canvas.At(0, nAt) : canvas.At(nAt, 0);
            const COLORREF b = c.bDown ? canvas.At(cx - 1, nAt) : canvas.At(nAt, cy - 1);
            EXPECT_EQ(BackHex(a), BackHex(b)) << "at " << nAt;
            EXPECT_TRUE(BackBetween(a, kLight, kDark)) << BackHex(a);
        }
    }
    frame.DestroyWindow();
}

// A frame's outer dock bar under the dock-site background: where the dock-area background
// paints it, that is what it shows; on a 256-colour screen that background keeps the Studio
// 2005 behaviour, which leaves an outer dock bar alone, and the bar is filled flat in
// RGB(156,170,193).
TEST_F(StudioBackgrounds, OuterDockBarFlatWhereTheDockAreaBackgroundDeclines)
{
    BackFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Telv-Monitor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(20, 20, 420, 320)));
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true));
    CWnd* pSite = frame.GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, pSite);
    ASSERT_TRUE(pSite->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar)));
    // Nothing is docked, so the bar is given a size of its own.
    pSite->MoveWindow(0, 0, 60, 12);
    RECT rcSite;
    pSite->GetClientRect(&rcSite);
    ASSERT_EQ(60, rcSite.right);
    ASSERT_EQ(12, rcSite.bottom);
    const RECT rc = { 0, 0, 60, 12 };
    const COLORREF kBack = RGB(255, 255, 255);
    struct Case { int nBits; bool bDeclines; };
    const Case cases[] = { { 32, false }, { 8, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nBits) + " bits");
        ScreenDepthScope depth(c.nBits);
        ContrastManager<CExtPaintManagerStudio2010> pm;
        PixelCanvas probe(60, 12, kBack);
        EXPECT_EQ(!c.bDeclines, pm.PaintDockBarBackground(true, probe.dc(), pSite));
        PixelCanvas canvas(60, 12, kBack);
        pm.PaintDockSiteBackground(canvas.dc(), rc, pSite);
        for (int y : { 0, 11 })
            for (int x : { 0, 30, 59 }) {
                const COLORREF clrExpected = c.bDeclines ? RGB(156, 170, 193) : probe.At(x, y);
                EXPECT_EQ(BackHex(clrExpected), BackHex(canvas.At(x, y))) << x << "," << y;
            }
        if (!c.bDeclines) {
            EXPECT_NE(BackHex(kBack), BackHex(canvas.At(30, 6)));
        }
    }
    frame.DestroyWindow();
}

// The generated face over the bands: two vertical gradients in the dark-blue band colours
// (RGB(43,59,88), RGB(53,73,106), RGB(42,58,87), RGB(41,57,85)) with a line across the middle.
// Every pixel it shows lies within those colours, each row is one colour across, the middle
// row is drawn, and the rows above and below it each change downwards.
TEST(StudioGeneratedFaces, FaceOverTheBands)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    const CExtBitmap& bmp = pm.m_bmpDockAreaFace;
    const int cx = bmp.GetSize().cx, cy = bmp.GetSize().cy;
    ASSERT_GT(cx, 0);
    ASSERT_GE(cy, 5);
    const COLORREF kLow = RGB(41, 57, 85), kHigh = RGB(53, 73, 106);
    const int nMiddle = cy / 2;
    int nDrawnAbove = 0, nDrawnBelow = 0;
    bool bChangesAbove = false, bChangesBelow = false;
    COLORREF clrPrevAbove = CLR_INVALID, clrPrevBelow = CLR_INVALID;
    for (int y = 0; y < cy; ++y) {
        BYTE nAlpha0 = 0;
        const COLORREF clr0 = bmp.GetPixelColor(0, y, &nAlpha0);
        for (int x = 1; x < cx; ++x) {
            BYTE nAlpha = 0;
            const COLORREF clr = bmp.GetPixelColor(x, y, &nAlpha);
            EXPECT_EQ(nAlpha0, nAlpha) << x << "," << y;
            if (nAlpha0 != 0) {
                EXPECT_EQ(BackHex(clr0), BackHex(clr)) << x << "," << y;
            }
        }
        if (nAlpha0 == 0) {
            EXPECT_NE(nMiddle, y) << "the middle line";
            continue;
        }
        EXPECT_TRUE(BackBetween(clr0, kLow, kHigh)) << "row " << y << " " << BackHex(clr0);
        if (y < nMiddle) {
            ++nDrawnAbove;
            bChangesAbove |= clrPrevAbove != CLR_INVALID && clrPrevAbove != clr0;
            clrPrevAbove = clr0;
        } else if (y > nMiddle) {
            ++nDrawnBelow;
            bChangesBelow |= clrPrevBelow != CLR_INVALID && clrPrevBelow != clr0;
            clrPrevBelow = clr0;
        }
    }
    EXPECT_GE(nDrawnAbove, 2);
    EXPECT_GE(nDrawnBelow, 2);
    EXPECT_TRUE(bChangesAbove);
    EXPECT_TRUE(bChangesBelow);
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

// The 28 tab faces: each a face of its margins (3 on every side) plus 32 both ways, 38 x 38,
// rounded at the corners away from the page; normal (0-6) and hot (7-13) faces in the
// tab-face colours RGB(156,170,193), RGB(202,211,226) and RGB(176,187,207), selected (14-20)
// and selected-and-hot (21-27) faces in the selected-tab gradient RGB(255,252,242) ..
// RGB(255,232,166): every opaque pixel probed lies within its kind's colours.
TEST(StudioGeneratedFaces, TabFaceRecordsBySizeAndKind)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    ASSERT_EQ(28u, pm.m_arrTabFaces.size());
    struct Kind { const char* strWhat; COLORREF clrLow, clrHigh; };
    const Kind kTab = { "tab face", RGB(156, 170, 193), RGB(202, 211, 226) };
    const Kind kSelected = { "selected", RGB(255, 232, 166), RGB(255, 252, 242) };
    const Kind* kinds[4] = { &kTab, &kTab, &kSelected, &kSelected };
    for (size_t i = 0; i < pm.m_arrTabFaces.size(); ++i) {
        const Kind& kind = *kinds[i / 7];
        SCOPED_TRACE("record " + std::to_string(i) + " " + kind.strWhat);
        const CExtBitmap& bmp = pm.m_arrTabFaces[i].m_bmpFace;
        ASSERT_EQ(38, bmp.GetSize().cx);
        ASSERT_EQ(38, bmp.GetSize().cy);
        // The upper and the lower part, the side edges, the edge away from the page.
        const POINT probes[] = { { 19, 9 }, { 19, 18 }, { 19, 28 }, { 0, 19 }, { 37, 19 }, { 19, 0 } };
        for (const POINT& pt : probes) {
            BYTE nAlpha = 0;
            const COLORREF clr = bmp.GetPixelColor(pt.x, pt.y, &nAlpha);
            EXPECT_EQ(255, nAlpha) << pt.x << "," << pt.y;
            EXPECT_TRUE(BackBetween(clr, kind.clrLow, kind.clrHigh))
                << pt.x << "," << pt.y << " " << BackHex(clr);
        }
        // Rounded: the corner pixels on the side away from the page see through.
        for (int x : { 0, 37 }) {
            BYTE nAlpha = 255;
            bmp.GetPixelColor(x, 0, &nAlpha);
            EXPECT_LT(nAlpha, 255) << "corner " << x;
        }
    }
}
