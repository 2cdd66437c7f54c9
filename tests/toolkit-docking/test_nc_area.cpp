// The non-client area of docked bars: caption button places (top caption, mirrored, left
// gripper), which buttons show for which bar, their hit codes and tool tips (the names in
// the popup menus' tip window when the mouse rests on a button), the caption's flashing on
// timer 99, and the bar-list context menu with its separators (none while the user
// customizes).
#include "docking_support.h"
#include "docked_bars.h"

#include "CExtCustomizeSite.h"
#include "CExtDynAutoHideArea.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdManager.h"
#include "ExtResourceManager.h"
#include "MouseMover.h"
#include "PumpUntil.h"
#include "SharedTipSupport.h"

#include <cstdlib>

namespace {

const UINT kTopNcArea = AFX_IDW_DOCKBAR_TOP;

// A customize site serving a window, in customize mode, while it lives.
class CustomizeSiteScope
{
public:
    explicit CustomizeSiteScope(HWND hWnd) : m_hWnd(hWnd)
    {
        // Customize mode counts only on an enabled site.
        m_site.EnableCustomization(CWnd::FromHandle(hWnd), 0x2F);
        m_site.SetCustomizeMode(true);
    }
    ~CustomizeSiteScope() { m_site.UnregisterWindow(m_hWnd); }

private:
    CExtCustomizeSite m_site;
    HWND m_hWnd;
};

// Reading order right to left while it lives.
class RtlScope
{
public:
    RtlScope() : m_dwOld(g_ResourceManager->GetLangLayout()) { g_ResourceManager->SetLangLayout(LAYOUT_RTL); }
    ~RtlScope() { g_ResourceManager->SetLangLayout(m_dwOld); }

private:
    DWORD m_dwOld;
};

// The top dock bar offers auto-hide (an auto-hide area) while it lives.
class AutoHideAreaScope
{
public:
    explicit AutoHideAreaScope(CExtDockBar* pDock) : m_pDock(pDock) { pDock->m_pAutoHideArea = &m_area; }
    ~AutoHideAreaScope() { m_pDock->m_pAutoHideArea = nullptr; }

private:
    CExtDockBar* m_pDock;
    CExtDynAutoHideArea m_area;
};

class NcArea : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CMetricBar m_bar;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(600, 500));
        ASSERT_TRUE(m_frame.AddBar(m_bar, "Messwerte", 0x7600));
        m_bar.m_sizeDockedH = CSize(205, 150);
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    // Docks the bar alone at the top of a frame 205 wide: caption (0, 0, 200, 18).
    void DockTop()
    {
        m_frame.ExtDockBar(kTopNcArea)->DockControlBar(&m_bar, nullptr, false, false);
        SetClientSize(m_frame, 205, 400);
        ASSERT_EQ(CRect(0, 0, 200, 18), m_bar.GetGripperRect());
    }
    void Relayout()
    {
        ::SetWindowPos(m_bar.GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    CExtBarNcAreaButton* Button(int n) { return m_bar.GetNcButton(n); }
};

} // namespace

TEST_F(NcArea, CloseAndPinOnATopCaptionAndMirroredRightToLeft)
{
    AutoHideAreaScope ah(m_frame.ExtDockBar(kTopNcArea));
    DockTop();
    ASSERT_EQ(3, m_bar.GetNcButtonCount());
    EXPECT_TRUE(Button(0)->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonClose)));
    EXPECT_TRUE(Button(1)->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide)));
    EXPECT_TRUE(Button(2)->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonMenu)));
    EXPECT_TRUE(Button(0)->QueryVisible());
    EXPECT_TRUE(Button(1)->QueryVisible());
    EXPECT_FALSE(Button(2)->QueryVisible());   // options only on a floating fixed bar
    EXPECT_EQ(CRect(186, 4, 197, 15), Button(0)->m_rc);
    EXPECT_EQ(CRect(172, 4, 183, 15), Button(1)->m_rc);

    RtlScope rtl;
    Relayout();
    EXPECT_EQ(CRect(3, 4, 14, 15), Button(0)->m_rc);
    EXPECT_EQ(CRect(17, 4, 28, 15), Button(1)->m_rc);
}

TEST_F(NcArea, ButtonsOnAVerticalGripperRunTopToBottomAndAreNotMirrored)
{
    AutoHideAreaScope ah(m_frame.ExtDockBar(kTopNcArea));
    m_bar.m_nBarFlags &= ~0x01;
    m_frame.ExtDockBar(kTopNcArea)->DockControlBar(&m_bar, nullptr, false, false);
    SetClientSize(m_frame, 205, 400);
    ASSERT_EQ(CRect(0, 0, 18, 147), m_bar.GetGripperRect());
    EXPECT_EQ(CRect(3, 3, 15, 15), Button(0)->m_rc);
    EXPECT_EQ(CRect(3, 18, 15, 30), Button(1)->m_rc);
    RtlScope rtl;
    Relayout();
    EXPECT_EQ(CRect(3, 3, 15, 15), Button(0)->m_rc);
}

TEST_F(NcArea, WithoutAnAutoHideAreaOnlyCloseShowsAndFixedBarsShowNone)
{
    DockTop();
    EXPECT_TRUE(Button(0)->QueryVisible());
    EXPECT_FALSE(Button(1)->QueryVisible());
    EXPECT_FALSE(Button(2)->QueryVisible());

    CTestFixedBar fixed;
    ASSERT_TRUE(m_frame.AddBar(fixed, "Werkzeuge", 0x7601));
    m_frame.ExtDockBar(kTopNcArea)->DockControlBar(&fixed, nullptr, false, false);
    m_frame.RecalcLayout();
    fixed.CreateNcAreaButtons();
    fixed.LayoutNcAreaButtons();
    for (int i = 0; i < fixed.GetNcButtonCount(); ++i)
        EXPECT_FALSE(fixed.GetNcButton(i)->QueryVisible()) << i;
}

TEST_F(NcArea, HitTestOverCloseIsMinButtonAndTipsNameTheButtons)
{
    AutoHideAreaScope ah(m_frame.ExtDockBar(kTopNcArea));
    DockTop();
    CRect rcWnd;
    ::GetWindowRect(m_bar.GetSafeHwnd(), &rcWnd);
    const CPoint ptClose = rcWnd.TopLeft() + Button(0)->m_rc.CenterPoint();
    EXPECT_EQ(HTMINBUTTON, ::SendMessageA(m_bar.GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptClose.x, ptClose.y)));
    EXPECT_NE(0, Button(0)->m_nState & CExtBarNcAreaButton::stateHover);
    // Over the caption away from the buttons: the client answer (the caption drags).
    const CPoint ptCaption = rcWnd.TopLeft() + CPoint(40, 9);
    EXPECT_EQ(HTCLIENT, ::SendMessageA(m_bar.GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
    EXPECT_EQ(0, Button(0)->m_nState & CExtBarNcAreaButton::stateHover);

    struct Tip { int nButton; const char* text; };
    const Tip tips[] = {{0, "Hide"}, {1, "Auto Hide"}, {2, "Options"}};
    for (const Tip& t : tips) {
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        const INT_PTR nId = m_bar.GetNcButton(t.nButton)->ToolHitTest(Button(t.nButton)->m_rc.CenterPoint(), &ti);
        EXPECT_EQ(0x7600, nId) << t.text;
        ASSERT_NE(nullptr, ti.lpszText);
        ASSERT_NE(LPSTR_TEXTCALLBACKA, ti.lpszText);
        EXPECT_STREQ(t.text, ti.lpszText);
        EXPECT_EQ(m_bar.GetSafeHwnd(), ti.hwnd);
        std::free(ti.lpszText);
    }
}

// A click on the close button with the real mouse hides the bar, also when the framework's
// idle pass (the command update of the frames' bars, which runs whenever the queue runs
// empty) comes while the button is held down on it: the update finds the cursor on the
// button and leaves the press alone. Let go away from the button, the press clicks nothing
// and the next idle pass takes the bar's hold on the mouse away.
TEST_F(NcArea, AnIdlePassDuringAPressOnTheCloseButtonKeepsTheClick)
{
    DockTop();
    // The user works in the frame: it is the active window (a click that would have to
    // activate it first may be eaten on the way).
    const HWND hFrame = m_frame.GetSafeHwnd();
    ::SetWindowPos(hFrame, HWND_TOP, 60, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // The framework's idle pass: the frame's command update sent to the frame and all its
    // descendants (the test process runs no application object of its own).
    auto idlePass = [this] {
        ::SendMessageA(m_frame.GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
        m_frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    };
    // Each case presses another point of the button: two presses on one point in a row
    // would make a double click.
    struct Case { const char* what; int nDx; bool bIdle; bool bReleaseOnButton; bool bHidden; };
    const Case cases[] = {
        {"a click", -3, false, true, true},
        {"a click with an idle pass while held", 0, true, true, true},
        {"let go on the caption after an idle pass", 3, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_frame.ShowControlBar(&m_bar, TRUE, FALSE);
        m_frame.RecalcLayout();
        PumpPending();
        ASSERT_TRUE(::IsWindowVisible(m_bar.GetSafeHwnd()));
        ::SetForegroundWindow(hFrame);
        ASSERT_TRUE(telvtest::PumpUntil([&] { return ::GetForegroundWindow() == hFrame && ::GetActiveWindow() == hFrame; }, 10000));
        CRect rcWnd;
        ::GetWindowRect(m_bar.GetSafeHwnd(), &rcWnd);
        const CPoint ptClose = rcWnd.TopLeft() + Button(0)->m_rc.CenterPoint() + CPoint(c.nDx, 0);
        const CPoint ptCaption = rcWnd.TopLeft() + CPoint(40, 9);
        ASSERT_TRUE(telvtest::MoveMouse(ptClose + CPoint(0, 60)));
        ASSERT_TRUE(telvtest::MoveMouse(ptClose));
        PumpPending();
        INPUT down = MouseInput(MOUSEEVENTF_LEFTDOWN, ptClose);
        ASSERT_EQ(1u, ::SendInput(1, &down, sizeof(INPUT)));
        // The press is taken: the bar holds the mouse for its button.
        ASSERT_TRUE(telvtest::PumpUntil([&] { return ::GetCapture() == m_bar.GetSafeHwnd(); }, 10000));
        if (!c.bReleaseOnButton) {
            ASSERT_TRUE(telvtest::MoveMouse(ptCaption));
            PumpPending();
        }
        if (c.bIdle)
            idlePass();
        INPUT up = MouseInput(MOUSEEVENTF_LEFTUP, c.bReleaseOnButton ? ptClose : ptCaption);
        ASSERT_EQ(1u, ::SendInput(1, &up, sizeof(INPUT)));
        // The release is taken once the left button is up on this thread with no button
        // message left in the queue.
        ASSERT_TRUE(telvtest::PumpUntil([&] {
            return (::GetKeyState(VK_LBUTTON) & 0x8000) == 0 && ::GetQueueStatus(QS_MOUSEBUTTON) == 0;
        }, 10000));
        PumpPending();
        idlePass();
        EXPECT_EQ(c.bHidden, !::IsWindowVisible(m_bar.GetSafeHwnd()));
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

TEST_F(NcArea, NonClientStripsAnswerTheirResizeCodes)
{
    DockTop();
    CRect rcWnd;
    ::GetWindowRect(m_bar.GetSafeHwnd(), &rcWnd);
    const CPoint ptRow = rcWnd.TopLeft() + CPoint(50, 148);
    EXPECT_EQ(HTBOTTOM, ::SendMessageA(m_bar.GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptRow.x, ptRow.y)));
    // The last bar's trailing strip offers no resizing.
    const CPoint ptNext = rcWnd.TopLeft() + CPoint(202, 60);
    EXPECT_EQ(HTNOWHERE, ::SendMessageA(m_bar.GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptNext.x, ptNext.y)));
}

TEST_F(NcArea, FlashCaptionGivesExactlyThreeLitPhasesOnTimer99)
{
    DockTop();
    ASSERT_TRUE(m_bar.FlashCaption(3, 500));
    // The timer runs: killing it succeeds once.
    EXPECT_TRUE(::KillTimer(m_bar.GetSafeHwnd(), 99));
    int nLit = 0, nSteps = 0;
    bool bPhase = false;
    while (m_bar.FlashCaptionIsInProgress(&bPhase) && nSteps < 20) {
        ::SendMessageA(m_bar.GetSafeHwnd(), WM_TIMER, 99, 0);
        ++nSteps;
        if (m_bar.FlashCaptionIsInProgress(&bPhase) && bPhase)
            ++nLit;
    }
    EXPECT_EQ(3, nLit);
    EXPECT_EQ(6, nSteps);
    EXPECT_FALSE(::KillTimer(m_bar.GetSafeHwnd(), 99));

    // A count of 0 stops at once.
    ASSERT_TRUE(m_bar.FlashCaption(3, 500));
    ASSERT_TRUE(m_bar.FlashCaption(0, 500));
    EXPECT_FALSE(m_bar.FlashCaptionIsInProgress());
    EXPECT_FALSE(::KillTimer(m_bar.GetSafeHwnd(), 99));
}

namespace {

// A frame that may build bar menus itself.
class CMenuFrame : public CDockTestFrame
{
public:
    bool m_bBuild = false;
    std::vector<std::pair<int, bool>> m_events;   // kind, post

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtControlBar::g_nMsgConstructPopupMenu) {
            auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(wParam);
            const bool bPost = (pData->m_nFlags & 0x01) != 0;
            m_events.emplace_back(pData->m_nKind, bPost);
            if (m_bBuild && !bPost) {
                if (CExtCmdItem* pCmd = g_CmdManager->NewCommand("DockingMenus", 0x7777))
                    pCmd->m_sMenuText = "Eigenes";
                pData->m_pPopup->ItemInsert(0x7777, -1, "Eigenes");
                return 1;
            }
            return 0;
        }
        return CDockTestFrame::WindowProc(nMsg, wParam, lParam);
    }
};

} // namespace

TEST(NcAreaMenus, BarListWithSeparatorsBetweenKindsAndFrameBuiltMenus)
{
    CMenuFrame frame;
    ASSERT_TRUE(frame.CreateFrame(600, 400));
    // The frame's command profile takes the bars' commands; it goes with the test.
    struct ProfileScope
    {
        HWND hWnd;
        ~ProfileScope() { g_CmdManager->DeleteProfile("DockingMenus", true); }
    } profile{frame.GetSafeHwnd()};
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow("DockingMenus", frame.GetSafeHwnd()));
    // Listed in construction order.
    CTestFixedBar fixedA;
    CTestResizableBar panel;
    CTestFixedBar fixedB;
    CTestResizableBar unnamed;
    ASSERT_TRUE(frame.AddBar(fixedA, "Standard", 0x7610));
    ASSERT_TRUE(frame.AddBar(panel, "Messwerte", 0x7611));
    ASSERT_TRUE(frame.AddBar(fixedB, "Ansicht", 0x7612));
    ASSERT_TRUE(frame.AddBar(unnamed, "", 0x7613));
    frame.DockControlBar(&fixedA, AFX_IDW_DOCKBAR_TOP);
    frame.DockControlBar(&panel, AFX_IDW_DOCKBAR_LEFT);
    frame.DockControlBar(&fixedB, AFX_IDW_DOCKBAR_TOP);
    frame.DockControlBar(&unnamed, AFX_IDW_DOCKBAR_LEFT);

    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(frame.GetSafeHwnd()));
    ASSERT_TRUE(CExtControlBar::TrackBarContextMenu(&frame, pPopup, 0, frame.DockBar(AFX_IDW_DOCKBAR_TOP),
                                                    WM_CONTEXTMENU, nullptr));
    struct Item { UINT nCmd; const char* text; };
    const Item expected[] = {
        {0x7610, "Standard"}, {0, ""}, {0x7611, "Messwerte"}, {0, ""}, {0x7612, "Ansicht"},
    };
    std::string items;
    for (int i = 0; i < pPopup->ItemGetCount(); ++i)
        items += std::to_string(pPopup->ItemGetCmdID(i)) + ":" + static_cast<LPCTSTR>(pPopup->ItemGetText(i)) + " ";
    ASSERT_EQ(5, pPopup->ItemGetCount()) << items;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].nCmd, pPopup->ItemGetCmdID(i)) << i;
        if (expected[i].nCmd != 0) {
            EXPECT_STREQ(expected[i].text, static_cast<LPCTSTR>(pPopup->ItemGetText(i))) << i;
        }
    }
    const std::vector<std::pair<int, bool>> events = {{0, false}, {0, true}};
    EXPECT_EQ(events, frame.m_events);

    // A frame that builds the menu itself gets only its own items.
    frame.m_bBuild = true;
    CExtPopupMenuWnd* pPopup2 = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup2->CreatePopupMenu(frame.GetSafeHwnd()));
    ASSERT_TRUE(CExtControlBar::TrackBarContextMenu(&frame, pPopup2, 1, &panel, WM_RBUTTONUP, nullptr));
    ASSERT_EQ(1, pPopup2->ItemGetCount());
    EXPECT_EQ(0x7777u, pPopup2->ItemGetCmdID(0));
    delete pPopup;
    delete pPopup2;

    // A context menu inside a resizable bar's client area opens nothing.
    frame.RecalcLayout();
    CRect rcClient;
    ::GetClientRect(panel.GetSafeHwnd(), &rcClient);
    ASSERT_FALSE(rcClient.IsRectEmpty());
    CPoint pt = rcClient.CenterPoint();
    ::ClientToScreen(panel.GetSafeHwnd(), &pt);
    frame.m_events.clear();
    ::SendMessageA(panel.GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel.GetSafeHwnd()),
                   MAKELPARAM(pt.x, pt.y));
    EXPECT_TRUE(frame.m_events.empty());
    frame.DestroyWindow();
}

// A right click on a dock bar opens the frame's bar list there (menu kind 0, the dock bar as
// source); cancel mode on the dock bar closes it. An empty dock bar opens nothing.
TEST(NcAreaMenus, TheDockBarsContextMenuListsTheBarsAndCancelModeClosesIt)
{
    CMenuFrame frame;
    ASSERT_TRUE(frame.CreateFrame(600, 400, true, true));
    struct ProfileScope
    {
        ~ProfileScope() { g_CmdManager->DeleteProfile("DockingMenus", true); }
    } profile;
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow("DockingMenus", frame.GetSafeHwnd()));
    CTestFixedBar fixedA;
    CTestResizableBar panel;
    ASSERT_TRUE(AddDockedBars(frame, {{fixedA, "Standard", 0x7620, AFX_IDW_DOCKBAR_TOP},
                                      {panel, "Messwerte", 0x7621, AFX_IDW_DOCKBAR_LEFT}}));
    frame.RecalcLayout();
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    struct MenuScope
    {
        ~MenuScope() { CExtPopupMenuSite::CloseActiveMenu(); }
    } menuScope;

    const HWND hBottom = frame.DockBar(AFX_IDW_DOCKBAR_BOTTOM)->GetSafeHwnd();
    ::SendMessageA(hBottom, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hBottom), MAKELPARAM(200, 300));
    EXPECT_TRUE(site.IsEmpty());
    EXPECT_TRUE(frame.m_events.empty());

    const HWND hTop = frame.DockBar(AFX_IDW_DOCKBAR_TOP)->GetSafeHwnd();
    {
        // While the frame's customize site customizes, the dock bar offers no bar list and the
        // bars report customize mode.
        CustomizeSiteScope customize(frame.GetSafeHwnd());
        EXPECT_TRUE(panel.IsCustomizeMode());
        ::SendMessageA(hTop, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hTop), MAKELPARAM(200, 60));
        EXPECT_TRUE(site.IsEmpty());
        EXPECT_TRUE(frame.m_events.empty());
    }
    EXPECT_FALSE(panel.IsCustomizeMode());
    ::SendMessageA(hTop, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hTop), MAKELPARAM(200, 60));
    ASSERT_FALSE(site.IsEmpty());
    CExtPopupMenuWnd* pMenu = site.GetTopMenu();
    ASSERT_NE(nullptr, pMenu);
    std::string items;
    for (int i = 0; i < pMenu->ItemGetCount(); ++i)
        items += std::to_string(pMenu->ItemGetCmdID(i)) + ":" + static_cast<LPCTSTR>(pMenu->ItemGetText(i)) + " ";
    EXPECT_EQ("30240:Standard 0: 30241:Messwerte ", items);
    ASSERT_FALSE(frame.m_events.empty());
    EXPECT_EQ(0, frame.m_events.front().first);

    ::SendMessageA(hTop, WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(site.IsEmpty());
    frame.DestroyWindow();
}

// Printed with its frame, a docked bar paints its caption band round the client area and its
// client area 19 pixels down, as on the screen; printed without, the client area starts at the
// top.
TEST_F(NcArea, PrintingWithTheFramePaintsTheCaptionAndMovesTheClientArea)
{
    DockTop();
    const HWND hBar = m_bar.GetSafeHwnd();
    const CRect rcClient = ClientInWindow(hBar);
    ASSERT_EQ(19, rcClient.top);
    const COLORREF clrMarker = RGB(1, 2, 3);
    const COLORREF clrClient = PrintWindowPixels(hBar, PRF_CLIENT, clrMarker).At(5, 5);
    ASSERT_NE(clrMarker, clrClient);
    const PrintedWindow whole = PrintWindowPixels(hBar, PRF_NONCLIENT | PRF_CLIENT, clrMarker);
    auto at = [&](int x, int y) { return whole.At(x, y); };
    // The client area's look, from its own corner down to its last row.
    EXPECT_EQ(clrClient, at(rcClient.left + 5, rcClient.top + 5));
    EXPECT_EQ(clrClient, at(rcClient.left + 5, rcClient.bottom - 1));
    // The caption band is painted all over.
    int nCaptionPainted = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 18; ++y)
            if (at(x, y) != clrMarker)
                ++nCaptionPainted;
    EXPECT_EQ(200 * 18, nCaptionPainted);
}

namespace {

// The shared tip window, visible with a text.
bool TipShows(const char* strText)
{
    CExtPopupMenuTipWnd& tip = tiptest::SharedTip();
    return tip.GetSafeHwnd() != nullptr && ::IsWindowVisible(tip.GetSafeHwnd()) && tip.GetText() == strText;
}

bool TipHidden()
{
    CExtPopupMenuTipWnd& tip = tiptest::SharedTip();
    return tip.GetSafeHwnd() == nullptr || !::IsWindowVisible(tip.GetSafeHwnd());
}

void MoveMouseTo(CPoint pt)
{
    INPUT in = MouseInput(0, pt);
    ASSERT_EQ(1u, ::SendInput(1, &in, sizeof(INPUT)));
}

} // namespace

// Which bars name their caption buttons in the popup menus' tip window: only bars with tool
// tips, while the bar and the process allow it.
TEST(NcAreaTips, OnlyBarsWithToolTipsUseTheMenuTipWindow)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(400, 300));
    CMetricBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Messwerte", 0x7610, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS));
    struct Case { const char* what; bool bToolTips; BYTE nNoNcTips; bool bShowNcTips; bool bTip; };
    const Case cases[] = {
        {"tool tips", true, 0, true, true},
        {"no tool tips style", false, 0, true, false},
        {"the bar wants none", true, 1, true, false},
        {"switched off for every bar", true, 0, false, false},
    };
    const bool bSaved = CExtControlBar::g_bShowNcTips;
    for (const Case& c : cases) {
        bar.SetBarStyle(c.bToolTips ? (bar.GetBarStyle() | CBRS_TOOLTIPS) : (bar.GetBarStyle() & ~CBRS_TOOLTIPS));
        bar.m_bNoNcTips = c.nNoNcTips;
        CExtControlBar::g_bShowNcTips = c.bShowNcTips;
        CWnd* pExpected = c.bTip ? &tiptest::SharedTip() : nullptr;
        EXPECT_EQ(pExpected, bar.GetNcTipWindow()) << c.what;
    }
    CExtControlBar::g_bShowNcTips = bSaved;
    frame.DestroyWindow();
}

namespace {

// The frames of the tip tests: placed away from the screen's corner, then, with their bars
// docked, 205 wide and active, so the caption buttons sit where the mouse is moved.
bool CreateTipFrame(CDockTestFrame& frame)
{
    if (!frame.CreateFrame(600, 500, true, true))
        return false;
    ::SetWindowPos(frame.GetSafeHwnd(), HWND_TOP, 30, 30, 0, 0, SWP_NOSIZE);
    return true;
}

void ActivateTipFrame(CDockTestFrame& frame)
{
    SetClientSize(frame, 205, 400);
    ::SetForegroundWindow(frame.GetSafeHwnd());
    ::SetActiveWindow(frame.GetSafeHwnd());
    PumpPending();
}

} // namespace

// The mouse resting on a caption button of a docked bar shows the button's name under the
// cursor after the tip's delay; another button renames it; leaving the button, or the bar
// going away, takes it down.
TEST(NcAreaTips, HoveringACaptionButtonShowsItsName)
{
    tiptest::SharedTipScope tipScope;
    CDockTestFrame frame;
    ASSERT_TRUE(CreateTipFrame(frame));
    CMetricBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Messwerte", 0x7611, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS));
    bar.m_sizeDockedH = CSize(205, 150);
    AutoHideAreaScope ah(frame.ExtDockBar(kTopNcArea));
    frame.ExtDockBar(kTopNcArea)->DockControlBar(&bar, nullptr, false, false);
    ActivateTipFrame(frame);
    CRect rcWnd;
    ::GetWindowRect(bar.GetSafeHwnd(), &rcWnd);

    struct Case { int nButton; const char* text; };
    const Case cases[] = {{0, "Hide"}, {1, "Auto Hide"}};
    CExtPopupMenuTipWnd& tip = tiptest::SharedTip();
    for (const Case& c : cases) {
        CExtBarNcAreaButton* pButton = bar.GetNcButton(c.nButton);
        ASSERT_NE(nullptr, pButton) << c.text;
        ASSERT_TRUE(pButton->QueryVisible()) << c.text;
        CRect rcButton = pButton->m_rc;
        rcButton.OffsetRect(rcWnd.TopLeft());
        MoveMouseTo(rcButton.CenterPoint());
        ASSERT_TRUE(telvtest::PumpUntil([&] { return TipShows(c.text); }, 5000)) << c.text;
        EXPECT_EQ(rcButton, CRect(tip.GetTarget())) << c.text;
        EXPECT_EQ(bar.GetSafeHwnd(), tip.GetOwnerWnd()) << c.text;
        EXPECT_EQ(6, tip.GetTipKind()) << c.text;
        // Under the button, not over it.
        CRect rcTip;
        ::GetWindowRect(tip.GetSafeHwnd(), &rcTip);
        EXPECT_GE(rcTip.top, rcButton.bottom) << c.text;
    }

    // Off the button the tip goes.
    MoveMouseTo(rcWnd.TopLeft() + CPoint(60, 60));
    EXPECT_TRUE(telvtest::PumpUntil([] { return TipHidden(); }, 5000));

    // Back on it, then the bar is hidden: the tip goes with it.
    CRect rcClose = bar.GetNcButton(0)->m_rc;
    rcClose.OffsetRect(rcWnd.TopLeft());
    MoveMouseTo(rcClose.CenterPoint());
    ASSERT_TRUE(telvtest::PumpUntil([] { return TipShows("Hide"); }, 5000));
    ::ShowWindow(bar.GetSafeHwnd(), SW_HIDE);
    EXPECT_TRUE(TipHidden());
    frame.DestroyWindow();
}

// The frame hides a bar by placement, without WM_SHOWWINDOW. Hiding the bar whose caption
// button the tip names takes the tip down at once; hiding another bar leaves it, as the tip
// window is shared. Both at once and at the next layout.
TEST(NcAreaTips, HidingTheBarThroughItsFrameTakesItsTipDown)
{
    tiptest::SharedTipScope tipScope;
    CDockTestFrame frame;
    ASSERT_TRUE(CreateTipFrame(frame));
    CMetricBar named, other;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS;
    ASSERT_TRUE(frame.AddBar(named, "Messwerte", 0x7615, dwStyle));
    ASSERT_TRUE(frame.AddBar(other, "Register", 0x7616, dwStyle));
    named.m_sizeDockedH = CSize(205, 150);
    frame.ExtDockBar(kTopNcArea)->DockControlBar(&named, nullptr, false, false);
    frame.ExtDockBar(AFX_IDW_DOCKBAR_BOTTOM)->DockControlBar(&other, nullptr, false, false);
    ActivateTipFrame(frame);

    struct Case { const char* what; bool bDelay; };
    const Case cases[] = {{"at once", false}, {"at the next layout", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.ShowControlBar(&named, TRUE, FALSE);
        frame.ShowControlBar(&other, TRUE, FALSE);
        frame.RecalcLayout();
        tiptest::SharedTipScope::Reset();
        CRect rcWnd;
        ::GetWindowRect(named.GetSafeHwnd(), &rcWnd);
        MoveMouseTo(rcWnd.TopLeft() + CPoint(60, 60));
        PumpPending();
        CExtBarNcAreaButton* pClose = named.GetNcButton(0);
        ASSERT_NE(nullptr, pClose);
        CRect rcClose = pClose->m_rc;
        rcClose.OffsetRect(rcWnd.TopLeft());
        MoveMouseTo(rcClose.CenterPoint());
        ASSERT_TRUE(telvtest::PumpUntil([] { return TipShows("Hide"); }, 5000));
        ASSERT_EQ(named.GetSafeHwnd(), tiptest::SharedTip().GetOwnerWnd());

        auto hide = [&](CExtControlBar& bar) {
            frame.ShowControlBar(&bar, FALSE, c.bDelay ? TRUE : FALSE);
            if (c.bDelay)
                frame.RecalcLayout();
        };
        hide(other);
        ASSERT_FALSE(HasVisibleStyle(other.GetSafeHwnd()));
        EXPECT_TRUE(TipShows("Hide"));
        hide(named);
        ASSERT_FALSE(HasVisibleStyle(named.GetSafeHwnd()));
        EXPECT_TRUE(TipHidden());
    }
    frame.DestroyWindow();
}

// A tool bar docked at the bottom of the frame has no room below: its tips go above the
// button; everywhere else they go below.
TEST(NcAreaTips, TipsOfABottomToolBarGoAbove)
{
    tiptest::SharedTipScope tipScope;
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(500, 400));
    CTestFixedBar top, bottom;
    CMetricBar panel;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS;
    ASSERT_TRUE(frame.AddBar(top, "Oben", 0x7612, dwStyle));
    ASSERT_TRUE(frame.AddBar(bottom, "Unten", 0x7613, dwStyle));
    ASSERT_TRUE(frame.AddBar(panel, "Panel", 0x7614, dwStyle));
    frame.DockControlBar(&top, AFX_IDW_DOCKBAR_TOP);
    frame.DockControlBar(&bottom, AFX_IDW_DOCKBAR_BOTTOM);
    frame.DockControlBar(&panel, AFX_IDW_DOCKBAR_BOTTOM);
    frame.RecalcLayout();
    struct Case { CExtControlBar* pBar; const char* what; int nKind; };
    const Case cases[] = {{&top, "tool bar at the top", 6}, {&bottom, "tool bar at the bottom", 8},
                          {&panel, "panel at the bottom", 6}};
    const CRect rcTarget(100, 100, 120, 118);
    for (const Case& c : cases) {
        tiptest::SharedTipScope::Reset();
        CWnd* pTip = c.pBar->GetNcTipWindow();
        ASSERT_EQ(&tiptest::SharedTip(), pTip);
        c.pBar->ShowNcButtonTip(pTip, rcTarget, "Name");
        EXPECT_EQ(c.nKind, tiptest::SharedTip().GetTipKind()) << c.what;
        EXPECT_EQ(CString("Name"), tiptest::SharedTip().GetText());
        EXPECT_EQ(rcTarget, CRect(tiptest::SharedTip().GetTarget()));
    }
    frame.DestroyWindow();
}
