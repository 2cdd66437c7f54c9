// The control bar's own queries and small services: the docked side of a bar without a dock
// site read from its style, making a bar visible, its command's state, finding a bar by its
// tag, command updates and pre-translation handed to the child bars of a window, the
// caption's active mark following the focus, the client area left unpainted under a content
// window that covers it, the background erase and the delayed-redraw timer.
#include "bars_harness.h"
#include "docked_bars.h"

#include <string>
#include <vector>

namespace {

// A command-UI item that keeps what it was told.
class CRecordingCmdUI : public CCmdUI
{
public:
    int m_nEnable = -1;
    int m_nCheck = -1;
    void Enable(BOOL bOn) override { m_nEnable = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
};

// A resizable bar that counts its command updates, client paints, non-client paints and
// pre-translations, and answers a pre-translation as told.
class CCountingBar : public CTestResizableBar
{
public:
    int m_nUpdates = 0;
    int m_nClientPaints = 0;
    int m_nNcPaints = 0;
    int m_nPreTranslated = 0;
    bool m_bTranslate = false;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisable) override
    {
        ++m_nUpdates;
        CTestResizableBar::OnUpdateCmdUI(pTarget, bDisable);
    }
    void PaintClientArea(CDC& dc) override
    {
        ++m_nClientPaints;
        CTestResizableBar::PaintClientArea(dc);
    }
    BOOL PreTranslateMessage(MSG*) override
    {
        ++m_nPreTranslated;
        return m_bTranslate ? TRUE : FALSE;
    }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_NCPAINT)
            ++m_nNcPaints;
        return CTestResizableBar::WindowProc(nMsg, wParam, lParam);
    }
};

CRect BarClientRect(HWND hWnd)
{
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    return rc;
}

} // namespace

// Without a dock site the side is read from the bar's alignment and border style bits; every
// such bar counts as docked at a side, never as floating.
TEST(BarQueries, WithoutADockSiteTheSideComesFromTheStyle)
{
    CWnd dlg;
    ASSERT_TRUE(dlg.CreateEx(0, "#32770", "Dialog", WS_POPUP | WS_CAPTION, CRect(0, 0, 300, 200), nullptr, 0));
    CTestResizableBar bar;
    ASSERT_TRUE(bar.Create("Panel", &dlg, 0x7140, WS_CHILD | CBRS_TOP));
    ASSERT_EQ(nullptr, bar.m_pDockSite);

    struct Row { DWORD dwStyle; bool top, bottom, left, right, horz, vert; };
    const Row rows[] = {
        {CBRS_ALIGN_TOP, true, false, false, false, true, false},
        {CBRS_ALIGN_BOTTOM, false, true, false, false, true, false},
        {CBRS_ALIGN_LEFT, false, false, true, false, false, true},
        {CBRS_ALIGN_RIGHT, false, false, false, true, false, true},
        {CBRS_BORDER_BOTTOM, true, false, false, false, true, false},   // the border opposite the top
        {CBRS_BORDER_TOP, false, true, false, false, true, false},
        {CBRS_BORDER_RIGHT, false, false, true, false, false, true},
        {CBRS_BORDER_LEFT, false, false, false, true, false, true},
        {0, false, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        bar.m_dwStyle = r.dwStyle;
        EXPECT_EQ(r.top, bar.IsDockedAtTop()) << std::hex << r.dwStyle;
        EXPECT_EQ(r.bottom, bar.IsDockedAtBottom()) << std::hex << r.dwStyle;
        EXPECT_EQ(r.left, bar.IsDockedAtLeft()) << std::hex << r.dwStyle;
        EXPECT_EQ(r.right, bar.IsDockedAtRight()) << std::hex << r.dwStyle;
        EXPECT_EQ(r.horz, bar.IsDockedHorizontally()) << std::hex << r.dwStyle;
        EXPECT_EQ(r.vert, bar.IsDockedVertically()) << std::hex << r.dwStyle;
        EXPECT_TRUE(bar.IsDockedAtSide()) << std::hex << r.dwStyle;
        EXPECT_FALSE(bar.IsFloating()) << std::hex << r.dwStyle;
    }
    EXPECT_EQ(UINT(AFX_IDW_DOCKBAR_FLOAT), bar.GetDockBarCtrlId());   // its parent is no dock bar
    bar.DestroyWindow();
    dlg.DestroyWindow();
}

// Making a bar visible: a visible bar answers yes as it is; a hidden one is shown through its
// frame; a bar the frame hid for a while, or a hidden bar standing alone, answers no and
// stays hidden.
TEST(BarQueries, MakeVisibleShowsAHiddenBarUnlessItIsHiddenForAWhileOrStandsAlone)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    CTestResizableBar shown, hidden, held;
    ASSERT_TRUE(AddDockedBars(frame, {{shown, "Shown", 0x7141, AFX_IDW_DOCKBAR_LEFT},
                                      {hidden, "Hidden", 0x7142, AFX_IDW_DOCKBAR_RIGHT},
                                      {held, "Held", 0x7143, AFX_IDW_DOCKBAR_BOTTOM}}));
    frame.LayoutNow();
    frame.ShowControlBar(&hidden, FALSE, FALSE);
    frame.ShowControlBar(&held, FALSE, FALSE);
    frame.LayoutNow();
    held.m_nStateFlags |= CControlBar::tempHide;

    CWnd dlg;
    ASSERT_TRUE(dlg.CreateEx(0, "#32770", "Dialog", WS_POPUP | WS_CAPTION, CRect(0, 0, 300, 200), nullptr, 0));
    CTestResizableBar alone;
    ASSERT_TRUE(alone.Create("Alone", &dlg, 0x7144, WS_CHILD | CBRS_LEFT));
    ASSERT_TRUE(alone.IsStandalone());

    struct Row { const char* what; CExtControlBar* pBar; bool bAnswer; bool bVisibleAfter; };
    const Row rows[] = {
        {"visible", &shown, true, true},
        {"hidden", &hidden, true, true},
        {"hidden for a while", &held, false, false},
        {"standing alone, hidden", &alone, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.bAnswer, r.pBar->MakeVisible()) << r.what;
        EXPECT_EQ(r.bVisibleAfter, HasVisibleStyle(r.pBar->GetSafeHwnd())) << r.what;
    }
    held.m_nStateFlags &= ~CControlBar::tempHide;
    alone.DestroyWindow();
    dlg.DestroyWindow();
    frame.DestroyWindow();
}

// The state of a bar's own command: enabled when the bar may be closed; checked by its
// visibility for a fixed bar, or for any bar when asked to.
TEST(BarQueries, TheBarsCommandIsCheckedByVisibilityForFixedBarsOrWhenForced)
{
    CDockTestFrame frame;
    CTestResizableBar panel;
    CTestFixedBar tools;
    ASSERT_TRUE(CreateFrameWithPanelAndBar(frame, panel, tools, 0x7145));
    CTestResizableBar hiddenPanel;
    ASSERT_TRUE(AddDockedBars(frame, {{hiddenPanel, "Versteckt", 0x7147, AFX_IDW_DOCKBAR_RIGHT}}));
    frame.ShowControlBar(&hiddenPanel, FALSE, FALSE);
    frame.LayoutNow();

    struct Row { const char* what; CExtControlBar* pBar; bool bForce; int nCheck; };
    const Row rows[] = {
        {"resizable", &panel, false, -1},
        {"resizable, forced", &panel, true, 1},
        {"hidden resizable, forced", &hiddenPanel, true, 0},
        {"fixed", &tools, false, 1},
    };
    for (const Row& r : rows) {
        CRecordingCmdUI ui;
        r.pBar->UpdateToggleCmdUI(&ui, r.bForce);
        EXPECT_EQ(1, ui.m_nEnable) << r.what;
        EXPECT_EQ(r.nCheck, ui.m_nCheck) << r.what;
    }
    frame.DestroyWindow();
}

// A bar is found by its customize tag among the frame's bars; tag 0 and unknown tags find
// none.
TEST(BarQueries, ABarIsFoundByItsTagInItsFrame)
{
    CDockTestFrame frame, other;
    ASSERT_TRUE(frame.CreateFrame());
    ASSERT_TRUE(other.CreateFrame());
    CTestResizableBar a, b;
    CTestFixedBar t;
    CTestResizableBar elsewhere;
    ASSERT_TRUE(AddDockedBars(frame, {{a, "A", 0x7148, AFX_IDW_DOCKBAR_LEFT},
                                      {b, "B", 0x7149, AFX_IDW_DOCKBAR_RIGHT},
                                      {t, "T", 0x714A, AFX_IDW_DOCKBAR_TOP}}));
    ASSERT_TRUE(AddDockedBars(other, {{elsewhere, "E", 0x714B, AFX_IDW_DOCKBAR_LEFT}}));
    a.SetCustomizeTag(11);
    b.SetCustomizeTag(12);
    t.SetCustomizeTag(13);
    elsewhere.SetCustomizeTag(14);

    struct Row { int nTag; CExtControlBar* pFound; };
    const Row rows[] = {{11, &a}, {12, &b}, {13, &t}, {14, nullptr}, {0, nullptr}, {99, nullptr}};
    for (const Row& r : rows)
        EXPECT_EQ(r.pFound, CExtControlBar::FindBarByTag(&frame, r.nTag)) << r.nTag;
    CFrameWnd noWindow;
    EXPECT_EQ(nullptr, CExtControlBar::FindBarByTag(&noWindow, 11));
    EXPECT_EQ(nullptr, CExtControlBar::FindBarByTag(nullptr, 11));
    frame.DestroyWindow();
    other.DestroyWindow();
}

// The command update and the pre-translation of a window reach each control bar among its
// direct children; the pre-translation stops at the first bar that takes the message.
TEST(BarQueries, ChildBarsOfAWindowGetItsUpdatesAndPreTranslation)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "#32770", "Host", WS_POPUP | WS_CAPTION, CRect(0, 0, 400, 300), nullptr, 0));
    CCountingBar bars[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(bars[i].Create("Bar", &host, 0x7150 + i, WS_CHILD | WS_VISIBLE | CBRS_LEFT)) << i;
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &host, 0x7160));
    CCountingBar grandchild;
    ASSERT_TRUE(grandchild.Create("Inner", &bars[0], 0x7161, WS_CHILD | WS_VISIBLE | CBRS_LEFT));

    CExtControlBar::UpdateChildBarsCmdUI(&host, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(1, bars[i].m_nUpdates) << i;
    EXPECT_EQ(0, grandchild.m_nUpdates);

    MSG msg{};
    msg.hwnd = host.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F6;
    struct Row { int nTaker; bool bResult; int counts[3]; };
    const Row rows[] = {
        {-1, false, {1, 1, 1}},
        {1, true, {1, 1, 0}},
        {0, true, {1, 0, 0}},
    };
    for (const Row& r : rows) {
        for (int i = 0; i < 3; ++i) {
            bars[i].m_nPreTranslated = 0;
            bars[i].m_bTranslate = i == r.nTaker;
        }
        EXPECT_EQ(r.bResult, CExtControlBar::PreTranslateChildBars(&host, &msg)) << r.nTaker;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r.counts[i], bars[i].m_nPreTranslated) << r.nTaker << " bar " << i;
        EXPECT_EQ(0, grandchild.m_nPreTranslated);
    }
    grandchild.DestroyWindow();
    for (CCountingBar& bar : bars)
        bar.DestroyWindow();
    host.DestroyWindow();
}

// The caption is active while the focus is in the bar; the idle update notices a change and
// repaints the non-client area, and notices nothing when nothing changed.
TEST(BarQueries, TheCaptionIsActiveWhileTheFocusIsInTheBar)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    CCountingBar bar;
    ASSERT_TRUE(AddDockedBars(frame, {{bar, "Panel", 0x7162, AFX_IDW_DOCKBAR_LEFT}}));
    CWnd content;
    ASSERT_TRUE(content.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &bar, 1));
    frame.LayoutNow();
    ::SetForegroundWindow(frame.GetSafeHwnd());
    // The pointer away from the bar's buttons.
    CRect rcFrame;
    ::GetWindowRect(frame.m_wndClient.GetSafeHwnd(), &rcFrame);
    ::SetCursorPos(rcFrame.CenterPoint().x, rcFrame.CenterPoint().y);

    struct Row { HWND hFocus; bool bActive; bool bRepaint; };
    const Row rows[] = {
        {content.GetSafeHwnd(), true, true},
        {content.GetSafeHwnd(), true, false},
        {frame.m_wndClient.GetSafeHwnd(), false, true},
        {frame.GetSafeHwnd(), false, false},
        {bar.GetSafeHwnd(), true, true},   // the bar passes it on to its content
    };
    int i = 0;
    for (const Row& r : rows) {
        ::SetFocus(r.hFocus);
        bar.m_nNcPaints = 0;
        ::SendMessageA(bar.GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
        EXPECT_EQ(r.bActive, bar.IsCaptionActive()) << i;
        EXPECT_EQ(r.bRepaint, bar.m_nNcPaints > 0) << i;
        ++i;
    }
    frame.DestroyWindow();
}

// The client background is painted unless a visible content window covers the whole client
// area of a resizable bar that fits its child.
TEST(BarQueries, NoClientPaintUnderAContentWindowCoveringIt)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    CCountingBar bar;
    ASSERT_TRUE(AddDockedBars(frame, {{bar, "Panel", 0x7163, AFX_IDW_DOCKBAR_LEFT}}));
    frame.LayoutNow();
    CWnd content;
    ASSERT_TRUE(content.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &bar, 1));
    const CRect rcClient = BarClientRect(bar.GetSafeHwnd());
    ASSERT_GT(rcClient.Width(), 20);

    struct Row { const char* what; CRect rcChild; bool bVisible; bool bFits; int nPaints; };
    const Row rows[] = {
        {"covered", rcClient, true, true, 0},
        {"partly covered", CRect(0, 0, rcClient.Width() / 2, rcClient.Height()), true, true, 1},
        {"covered by a hidden child", rcClient, false, true, 1},
        {"covered, child left alone", rcClient, true, false, 1},
    };
    for (const Row& r : rows) {
        bar.m_nTrackFlags = r.bFits ? BYTE(bar.m_nTrackFlags | 0x10) : BYTE(bar.m_nTrackFlags & ~0x10);
        ::SetWindowPos(content.GetSafeHwnd(), nullptr, r.rcChild.left, r.rcChild.top, r.rcChild.Width(),
                       r.rcChild.Height(), SWP_NOZORDER | SWP_NOACTIVATE | (r.bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        bar.m_nClientPaints = 0;
        // Into a picture of the client area: nothing clips the children out there, so only
        // the bar's own rule decides.
        CClientDC screen(&bar);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
        CBitmap picture;
        ASSERT_TRUE(picture.CreateCompatibleBitmap(&screen, rcClient.Width(), rcClient.Height()));
        CBitmap* pOld = dc.SelectObject(&picture);
        bar.DoPaint(&dc);
        dc.SelectObject(pOld);
        EXPECT_EQ(r.nPaints, bar.m_nClientPaints) << r.what;
    }
    bar.m_nTrackFlags |= 0x10;
    frame.DestroyWindow();
}

// The background erase is left to the client paint (answered as done) unless the bar asks
// for the default erase; the delayed-redraw timer repaints the bar once and stops.
TEST(BarQueries, EraseAndTheDelayedRedrawTimer)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    CCountingBar bar;
    ASSERT_TRUE(AddDockedBars(frame, {{bar, "Panel", 0x7164, AFX_IDW_DOCKBAR_LEFT}}));
    frame.LayoutNow();
    PumpPending();

    HDC hdc = ::GetDC(bar.GetSafeHwnd());
    bar.m_nBarFlags &= ~0x02;
    EXPECT_EQ(1, ::SendMessageA(bar.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0));
    bar.m_nBarFlags |= 0x02;
    // The class has no background brush: the default erase erases nothing and says so.
    EXPECT_EQ(0, ::SendMessageA(bar.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0));
    bar.m_nBarFlags &= ~0x02;
    ::ReleaseDC(bar.GetSafeHwnd(), hdc);

    ASSERT_NE(0u, ::SetTimer(bar.GetSafeHwnd(), 4101, 100000, nullptr));
    bar.m_nClientPaints = 0;
    bar.m_nNcPaints = 0;
    EXPECT_EQ(0, ::SendMessageA(bar.GetSafeHwnd(), WM_TIMER, 4101, 0));
    EXPECT_EQ(1, bar.m_nClientPaints);   // painted at once, frame included
    EXPECT_GE(bar.m_nNcPaints, 1);
    EXPECT_FALSE(::KillTimer(bar.GetSafeHwnd(), 4101));   // already stopped
    frame.DestroyWindow();
}
