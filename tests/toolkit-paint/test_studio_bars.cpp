// The Studio captions, floating borders and caption buttons, and the Office 2003 toolbar
// face behind the grip on a real bar window.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"

#include <cstdlib>

#include "CExtBarNcAreaButton.h"
#include "CExtToolControlBar.h"

namespace {

const COLORREF kBackStudioBars = RGB(255, 255, 255);

class StudioManager : public TintedManager<CExtPaintManagerStudio2005>
{
public:
    StudioManager()
    {
        m_mapTint[4000] = RGB(10, 20, 30);
        m_mapTint[4001] = RGB(200, 0, 0);
        m_mapTint[4002] = RGB(0, 0, 200);
        m_mapTint[COLOR_ACTIVECAPTION] = RGB(1, 1, 1);
        m_mapTint[COLOR_INACTIVECAPTION] = RGB(2, 2, 2);
        m_mapTint[COLOR_GRADIENTACTIVECAPTION] = RGB(3, 3, 3);
        m_mapTint[COLOR_HIGHLIGHT] = RGB(4, 4, 4);
        m_mapTint[2000] = RGB(5, 5, 5);
    }
};

// A bar window whose client area is inset: 12 pixels at the left, 3 at the top, 2 at the
// right and 4 at the bottom.
LRESULT CALLBACK InsetBarProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCALCSIZE) {
        RECT* pRect = reinterpret_cast<RECT*>(lParam);
        pRect->left += 12;
        pRect->top += 3;
        pRect->right -= 2;
        pRect->bottom -= 4;
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

class InsetBar : public CControlBar
{
public:
    InsetBar(int cx, int cy)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = InsetBarProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "PaintTestInsetBar";
        ::RegisterClassA(&wc);
        Attach(::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, cx, cy, nullptr,
                                 nullptr, wc.hInstance, nullptr));
    }
    ~InsetBar() override
    {
        m_pDockBar = nullptr;
        ::DestroyWindow(Detach());
    }
};

} // namespace

TEST(StudioCaptions, FaceByStateThenOnlyTheText)
{
    struct Case { bool bActive, bHorzBar, bOwn; };
    const Case cases[] = {
        { true, false, false }, { true, true, false }, { false, false, false }, { true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bActive << c.bHorzBar << c.bOwn);
        StudioManager pm;
        ASSERT_EQ(pm.m_nCaptionStyle, 2);
        const int cx = c.bHorzBar ? 20 : 120, cy = c.bHorzBar ? 120 : 20;
        PixelCanvas canvas(cx, cy, kBackStudioBars);
        PAINTGRIPPERDATA data(nullptr, RECT{ 0, 0, cx, cy }, RECT{ 0, 0, 0, 0 }, c.bActive,
                              false, c.bHorzBar, true, "");
        if (c.bOwn) {
            data.m_nOptions |= 0x08;
            data.m_clrBack = RGB(7, 77, 7);
        }
        pm.PaintGripper(canvas.dc(), data);
        EXPECT_EQ(data.m_nOptions & 0x03, 0x03);   // the look underneath drew no face
        const COLORREF first = canvas.At(0, 0), last = canvas.At(cx - 1, cy - 1);
        if (c.bOwn) {
            EXPECT_EQ(first, RGB(7, 77, 7));
            EXPECT_EQ(last, RGB(7, 77, 7));
        } else if (!c.bActive) {
            // Plain 4000 (the flat look may frame an inactive caption afterwards).
            EXPECT_TRUE(canvas.BoundsNot(RGB(10, 20, 30), RECT{ 1, 1, cx - 1, cy - 1 }) == (RECT{ 0, 0, 0, 0 }));
        } else if (c.bHorzBar) {
            // Across the caption from 4002 at the left to 4001 at the right.
            EXPECT_EQ(canvas.At(0, 60), RGB(0, 0, 200));
            EXPECT_EQ(canvas.At(19, 60), RGB(200, 0, 0));
            EXPECT_EQ(canvas.At(0, 0), canvas.At(0, 119));
        } else {
            // Down the caption from 4001 at the top to 4002 at the bottom.
            EXPECT_EQ(canvas.At(60, 0), RGB(200, 0, 0));
            EXPECT_EQ(canvas.At(60, 19), RGB(0, 0, 200));
            EXPECT_EQ(canvas.At(0, 10), canvas.At(119, 10));
        }
    }
}

TEST(StudioCaptions, ClassicStyleAndToolbarGrippers)
{
    {   // Caption style 1 is the base caption: colour 2 to 27 inside a 1-pixel margin.
        StudioManager pm;
        pm.m_nCaptionStyle = 1;
        PixelCanvas canvas(202, 20, kBackStudioBars);
        PAINTGRIPPERDATA data(nullptr, RECT{ 0, 0, 202, 20 }, RECT{ 0, 0, 0, 0 }, true, false,
                              false, true, "");
        pm.PaintGripper(canvas.dc(), data);
        EXPECT_EQ(canvas.At(1, 10), RGB(1, 1, 1));
        EXPECT_EQ(canvas.At(200, 10), RGB(3, 3, 3));
        EXPECT_EQ(canvas.At(0, 10), kBackStudioBars);
    }
    {   // Without the caption bit the gripper is the Office 2003 one (here the flat dashes).
        StudioManager pm;
        pm.m_mapTint[2013] = RGB(9, 99, 9);
        PixelCanvas canvas(12, 40, kBackStudioBars);
        PAINTGRIPPERDATA data(nullptr, RECT{ 0, 0, 12, 40 }, RECT{ 0, 0, 0, 0 }, false, false,
                              true, false, "");
        pm.PaintGripper(canvas.dc(), data);
        const RECT rcDashes = canvas.BoundsOf(RGB(9, 99, 9), RECT{ 0, 0, 12, 40 });
        EXPECT_EQ(rcDashes.left, 5);
        EXPECT_EQ(rcDashes.right, 8);
    }
}

TEST(StudioBorders, FloatingFrameOfAResizableBar)
{
    StudioManager pm;
    const COLORREF face = RGB(200, 201, 202), dark = RGB(20, 21, 22), window = RGB(240, 240, 1),
                   shadow = RGB(120, 121, 122);
    pm.m_mapTint[1000] = face;
    pm.m_mapTint[COLOR_3DDKSHADOW] = dark;
    pm.m_mapTint[COLOR_WINDOW] = window;
    pm.m_mapTint[COLOR_3DSHADOW] = shadow;
    PixelCanvas canvas(40, 30, kBackStudioBars);
    PAINTDOCKFRAMEDATA data(nullptr, RECT{ 0, 0, 40, 30 }, RECT{ 4, 4, 36, 26 }, true, true, true);
    pm.PaintBarBorders(canvas.dc(), data);
    struct Px { int x, y; COLORREF clr; };
    const Px px[] = {
        { 0, 0, face }, { 20, 0, face }, { 0, 15, face },       // outer top and left
        { 39, 15, dark }, { 20, 29, dark },                     // outer right and bottom
        { 1, 1, window }, { 20, 1, window }, { 1, 15, window }, // inner top and left
        { 38, 15, shadow }, { 20, 28, shadow },                 // inner right and bottom
        { 2, 15, face }, { 20, 2, face },                       // face up to the client area
        { 20, 15, kBackStudioBars },                                      // client area untouched
    };
    for (const Px& p : px)
        EXPECT_EQ(canvas.At(p.x, p.y), p.clr) << p.x << "," << p.y;

    // A toolbar, or a frame with its line, is drawn by the Office 2003 and flat look.
    CExtToolControlBar toolbar;
    PixelCanvas other(40, 30, kBackStudioBars);
    PAINTDOCKFRAMEDATA tool(&toolbar, RECT{ 0, 0, 40, 30 }, RECT{ 4, 4, 36, 26 }, true, true, true);
    pm.PaintBarBorders(other.dc(), tool);
    EXPECT_EQ(other.At(20, 0), shadow);
    EXPECT_EQ(other.At(20, 1), shadow);
}

TEST(StudioCaptionButtons, ActiveBarButtonsOffTheCaptionTakeTheClassicFace)
{
    StudioManager pm;
    struct Case { BYTE nFlags; bool bClassic; };
    const Case cases[] = { { 0x04 | 0x08 | 0x20, true }, { 0x04 | 0x08, false },
                           { 0x04 | 0x20, false }, { 0x04, false } };
    for (const Case& c : cases) {
        PixelCanvas canvas(24, 24, RGB(1, 2, 3));
        PAINTDOCKINGCAPTIONBUTTONDATA data(nullptr, RECT{ 4, 4, 18, 18 }, 1, false, false, false,
                                           false);
        data.m_nFlags = c.nFlags;
        pm.PaintDockingCaptionButton(canvas.dc(), data);
        // The classic face fills the button with the system face colour and frames it
        // raised; the flat look leaves an idle button's face alone.
        EXPECT_EQ(canvas.At(5, 5) == ::GetSysColor(COLOR_BTNFACE), c.bClassic) << int(c.nFlags);
        EXPECT_EQ(canvas.At(3, 3) == ::GetSysColor(COLOR_3DHILIGHT), c.bClassic) << int(c.nFlags);
    }
}

namespace {

// A bar that offers its options menu or not.
class OptionsBar : public CExtControlBar
{
public:
    bool m_bOptions = true;
    bool CanShowOptionsMenu() const override { return m_bOptions; }
};

} // namespace

TEST(StudioCaptionButtons, AMenuButtonKeepsTheFlatLookOnlyWhileItsMenuIsAvailable)
{
    StudioManager pm;
    OptionsBar bar;
    CExtBarNcAreaButtonMenu menu(&bar);
    CExtBarNcAreaButtonClose close(&bar);
    struct Case { const char* what; CObject* pButton; bool bOptions; bool bClassic; };
    const Case cases[] = {
        { "menu button, menu offered", &menu, true, false },
        { "menu button, no menu", &menu, false, true },
        { "close button", &close, true, true },
    };
    for (const Case& c : cases) {
        bar.m_bOptions = c.bOptions;
        PixelCanvas canvas(24, 24, RGB(1, 2, 3));
        PAINTDOCKINGCAPTIONBUTTONDATA data(c.pButton, RECT{ 4, 4, 18, 18 }, 3, false, false, false, false);
        data.m_nFlags = 0x04 | 0x08 | 0x20;
        pm.PaintDockingCaptionButton(canvas.dc(), data);
        EXPECT_EQ(canvas.At(5, 5) == ::GetSysColor(COLOR_BTNFACE), c.bClassic) << c.what;
        EXPECT_EQ(canvas.At(3, 3) == ::GetSysColor(COLOR_3DHILIGHT), c.bClassic) << c.what;
    }
}

TEST(Office2003Grip, ToolbarGradientBehindTheGripOfADockedBar)
{
    TintedManager<CExtPaintManagerOffice2003> pm;
    const COLORREF top = RGB(250, 0, 0), bottom = RGB(0, 0, 250);
    const COLORREF dotLight = RGB(1, 250, 1), dotDark = RGB(1, 120, 1);
    // The theme's toolbar gradient: 3015 to 3017, or 3039 over 3040 to 3041 while the
    // system's colour scheme is followed.
    pm.m_mapTint.insert({ { 3015, top }, { 3017, bottom }, { 3039, top }, { 3040, RGB(125, 0, 125) },
                          { 3041, bottom }, { 3002, dotLight }, { 3003, dotDark } });
    CDockBar dockBar;
    struct Case { bool bDocked, bHorzBar; };
    for (const Case& c : { Case{ true, true }, Case{ true, false }, Case{ false, true } }) {
        SCOPED_TRACE(testing::Message() << c.bDocked << c.bHorzBar);
        const int cx = c.bHorzBar ? 100 : 40, cy = c.bHorzBar ? 40 : 100;
        InsetBar bar(cx, cy);
        ASSERT_NE(bar.GetSafeHwnd(), nullptr);
        RECT rcClient;
        ::GetClientRect(bar.GetSafeHwnd(), &rcClient);
        ASSERT_EQ(rcClient.right, cx - 14);
        ASSERT_EQ(rcClient.bottom, cy - 7);
        bar.m_pDockBar = c.bDocked ? &dockBar : nullptr;
        ASSERT_FALSE(bar.IsFloating());
        PixelCanvas canvas(cx, cy, kBackStudioBars);
        const RECT rcGripper = c.bHorzBar ? RECT{ 0, 0, 12, cy } : RECT{ 0, 0, cx, 3 };
        PAINTGRIPPERDATA data(&bar, rcGripper, RECT{ 0, 0, 0, 0 }, false, false, c.bHorzBar,
                              false, "");
        pm.PaintGripper(canvas.dc(), data);
        // The area: the client area (12, 3)-(cx - 2, cy - 4) out to the window's edge on
        // the gripper side.
        const RECT rcArea = c.bHorzBar ? RECT{ 0, 3, cx - 2, cy - 4 } : RECT{ 12, 0, cx - 2, cy - 4 };
        if (!c.bDocked) {
            // A loose bar that is no toolbar keeps its face: only the dots are drawn.
            EXPECT_EQ(canvas.At(cx - 3, cy - 5), kBackStudioBars);
            EXPECT_NE(canvas.BoundsOf(dotDark, RECT{ 0, 0, cx, cy }).right, 0);
            continue;
        }
        // The area's corners are rounded off (corner size 4 x 4): the probes keep clear.
        // The system's gradient fill reaches its end colours to within a few steps.
        auto closeTo = [](COLORREF a, COLORREF b) {
            return std::abs(GetRValue(a) - GetRValue(b)) <= 12
                && std::abs(GetGValue(a) - GetGValue(b)) <= 12
                && std::abs(GetBValue(a) - GetBValue(b)) <= 12;
        };
        if (c.bHorzBar) {
            // Top to bottom from 3015 to 3017, the same in every column.
            EXPECT_TRUE(closeTo(canvas.At(rcArea.right - 5, rcArea.top), top));
            EXPECT_TRUE(closeTo(canvas.At(rcArea.right - 5, rcArea.bottom - 1), bottom));
            EXPECT_EQ(canvas.At(rcArea.right - 1, rcArea.top), kBackStudioBars);
            EXPECT_EQ(canvas.At(20, 20), canvas.At(90, 20));
        } else {
            // Across the bar between the toolbar colours (the theme's gradient direction).
            const COLORREF left = canvas.At(rcArea.left, rcArea.bottom - 5);
            const COLORREF right = canvas.At(rcArea.right - 1, rcArea.bottom - 5);
            EXPECT_TRUE((closeTo(left, top) && closeTo(right, bottom))
                        || (closeTo(left, bottom) && closeTo(right, top)));
            EXPECT_EQ(canvas.At(20, 20), canvas.At(20, 90));
        }
        // Outside the area the canvas stays as it was; the dots stand on the gradient.
        EXPECT_EQ(canvas.At(cx - 1, cy / 2), kBackStudioBars);
        EXPECT_EQ(canvas.At(cx / 2, cy - 1), kBackStudioBars);
        EXPECT_NE(canvas.BoundsOf(dotDark, RECT{ 0, 0, cx, cy }).right, 0);
    }
}

namespace {

// A top-level window with a toolbar child (0, 0)-(200, 30) and a control on it at
// (50, 5)-(90, 25).
class ToolBarWithControl
{
public:
    class ToolBar : public CExtToolControlBar
    {
    };
    ToolBarWithControl()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "PaintTestToolBarHost";
        ::RegisterClassA(&wc);
        m_hTop = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 300, 100, nullptr,
                                   nullptr, wc.hInstance, nullptr);
        m_toolBar.Attach(::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 200, 30,
                                           m_hTop, nullptr, wc.hInstance, nullptr));
        m_control.Attach(::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 50, 5, 40, 20,
                                           m_toolBar.GetSafeHwnd(), nullptr, wc.hInstance,
                                           nullptr));
        m_loose.Attach(::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 210, 5, 40, 20,
                                         m_hTop, nullptr, wc.hInstance, nullptr));
    }
    ~ToolBarWithControl()
    {
        m_toolBar.m_pDockBar = nullptr;
        m_control.Detach();
        m_loose.Detach();
        m_toolBar.Detach();
        ::DestroyWindow(m_hTop);
    }
    HWND m_hTop;
    ToolBar m_toolBar;
    CWnd m_control, m_loose;
};

} // namespace

TEST(Office2003DockBarBackground, ControlOnADockedToolbarContinuesTheToolbarsGradient)
{
    TintedManager<CExtPaintManagerOffice2003> pm;
    const COLORREF top = RGB(250, 0, 0), bottom = RGB(0, 0, 250);
    pm.m_mapTint.insert({ { 3015, top }, { 3017, bottom }, { 3039, top },
                          { 3040, RGB(125, 0, 125) }, { 3041, bottom } });
    ToolBarWithControl host;
    CDockBar dockBar;
    host.m_toolBar.m_pDockBar = &dockBar;

    // The gradient as it lies over the whole toolbar, seen from a child covering it (the
    // toolbar itself is not asked: the walk starts above the asking window).
    EXPECT_FALSE(pm.PaintDockBarBackground(true, PixelCanvas(4, 4).dc(), &host.m_toolBar));
    CWnd cover;
    cover.Attach(::CreateWindowExA(0, "PaintTestToolBarHost", "", WS_CHILD, 0, 0, 200, 30,
                                   host.m_toolBar.GetSafeHwnd(), nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr));
    PixelCanvas whole(200, 30, kBackStudioBars);
    const bool bWhole = pm.PaintDockBarBackground(true, whole.dc(), &cover);
    ::DestroyWindow(cover.Detach());
    ASSERT_TRUE(bWhole);
    EXPECT_EQ(whole.At(100, 0), top);
    EXPECT_EQ(whole.At(100, 29), bottom);

    // The control shows rows 5..24 of it, not a gradient of its own height.
    PixelCanvas part(40, 20, kBackStudioBars);
    ASSERT_TRUE(pm.PaintDockBarBackground(true, part.dc(), &host.m_control));
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(part.At(10, y), whole.At(60, y + 5)) << y;
    EXPECT_NE(part.At(10, 0), top);

    // Undocked and not painted as docked, the toolbar is passed over: no bar, no face.
    host.m_toolBar.m_pDockBar = nullptr;
    PixelCanvas none(40, 20, kBackStudioBars);
    EXPECT_FALSE(pm.PaintDockBarBackground(true, none.dc(), &host.m_control));
    EXPECT_TRUE(none.BoundsNot(kBackStudioBars, RECT{ 0, 0, 40, 20 }) == (RECT{ 0, 0, 0, 0 }));
}

TEST(Office2003DockBarBackground, WindowWithoutABarGetsNothingButTheBaseFace)
{
    ToolBarWithControl host;
    {
        TintedManager<CExtPaintManagerOffice2003> pm;
        PixelCanvas canvas(40, 20, kBackStudioBars);
        EXPECT_FALSE(pm.PaintDockBarBackground(true, canvas.dc(), &host.m_loose));
        EXPECT_TRUE(canvas.BoundsNot(kBackStudioBars, RECT{ 0, 0, 40, 20 }) == (RECT{ 0, 0, 0, 0 }));
    }
    {
        TintedManager<CExtPaintManager> pm;
        pm.m_mapTint[1000] = RGB(9, 8, 7);
        PixelCanvas canvas(40, 20, kBackStudioBars);
        EXPECT_TRUE(pm.PaintDockBarBackground(true, canvas.dc(), &host.m_loose));
        EXPECT_TRUE(canvas.BoundsNot(RGB(9, 8, 7), RECT{ 0, 0, 40, 20 }) == (RECT{ 0, 0, 0, 0 }));
    }
}

TEST(ClientBackground, FillsTheClientAreaWithTheButtonFace)
{
    TintedManager<CExtPaintManager> pm;
    pm.m_mapTint[COLOR_3DFACE] = RGB(44, 55, 66);
    InsetBar window(60, 40);   // client area (0, 0)-(46, 33)
    PixelCanvas canvas(60, 40, kBackStudioBars);
    EXPECT_TRUE(pm.PaintClientBackground(canvas.dc(), &window));
    EXPECT_TRUE(canvas.BoundsNot(kBackStudioBars, RECT{ 0, 0, 60, 40 }) == (RECT{ 0, 0, 46, 33 }));
    EXPECT_EQ(canvas.At(45, 32), RGB(44, 55, 66));
    EXPECT_TRUE(pm.PaintClientBackground(canvas.dc(), nullptr));
}

TEST(GripperCaptionText, ReversedCaptionRunsToTheFarEndAtEitherAngle)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF back = RGB(255, 255, 255), text = RGB(0, 0, 0);
    struct Case { bool bHorzBar, bReversed; };
    for (const Case& c : { Case{ true, false }, Case{ true, true }, Case{ false, false },
                           Case{ false, true } }) {
        const RECT rc = c.bHorzBar ? RECT{ 0, 0, 22, 240 } : RECT{ 0, 0, 240, 22 };
        PixelCanvas canvas(rc.right, rc.bottom, back);
        PAINTGRIPPERDATA data(nullptr, rc, rc, true, false, c.bHorzBar, true, "Eigenschaften");
        data.m_nOptions |= 0x08 | (c.bReversed ? 0x04 : 0);
        data.m_clrText = text;
        data.m_clrBack = back;
        pm.PaintGripper(canvas.dc(), data);
        const RECT ink = canvas.BoundsOf(text, rc);
        ASSERT_FALSE(::IsRectEmpty(&ink)) << c.bHorzBar << c.bReversed;
        // Along the caption: from its start, or reversed up to its far end.
        const int nStartGap = c.bHorzBar ? ink.top : ink.left;
        const int nEndGap = c.bHorzBar ? 240 - ink.bottom : 240 - ink.right;
        if (c.bReversed)
            EXPECT_LT(nEndGap, 12) << c.bHorzBar;
        else
            EXPECT_LT(nStartGap, 8) << c.bHorzBar;
        EXPECT_GT(c.bReversed ? nStartGap : nEndGap, 100) << c.bHorzBar << c.bReversed;
    }
}
