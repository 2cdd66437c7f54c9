// Tool-bar interaction: check-box buttons, a press released elsewhere, hover with its timer,
// hover under a still cursor, a double click on a docked bar's separator, the posted
// track-menu request and the joined look of a menu opened from a button.
#include "toolbar_util.h"

#include <MouseMover.h>

using namespace tbtest;

namespace {

class ToolBarInput : public ToolBarFixture
{
protected:
    void SetUp() override
    {
        ToolBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddCommand(0x8301, "Eins");
        AddCommand(0x8302, "Zwei");
        AddCommand(0x8303, "Drei");
        const UINT ids[] = {0x8301, 0, 0x8302, 0x8303};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 4));
        ShowDockedTop();
    }
};

} // namespace

TEST_F(ToolBarInput, CheckBoxButtonTogglesOnClick)
{
    m_bar.SetButtonStyle(0, TBBS_CHECKBOX);
    Click(Center(0));
    EXPECT_NE(0u, m_bar.GetButtonStyle(0) & TBBS_CHECKED);
    EXPECT_EQ(std::vector<UINT>{0x8301}, m_frame.m_arrCommands);
    Click(Center(0));
    EXPECT_EQ(0u, m_bar.GetButtonStyle(0) & TBBS_CHECKED);
    // An indeterminate one loses the mixed state.
    m_bar.SetButtonStyle(0, TBBS_CHECKBOX | TBBS_INDETERMINATE);
    Click(Center(0));
    EXPECT_EQ(UINT(TBBS_CHECKBOX | TBBS_CHECKED), m_bar.GetButtonStyle(0) & 0xFFFF00FF);
    EXPECT_EQ(0u, m_bar.GetButtonStyle(0) & (TBBS_PRESSED | TBBS_INDETERMINATE));
}

TEST_F(ToolBarInput, PressMoveOffAndReleaseClicksNothing)
{
    Send(WM_LBUTTONDOWN, Center(2), MK_LBUTTON);
    EXPECT_EQ(2, m_bar.GetPressedButton());
    EXPECT_NE(0u, m_bar.GetButtonStyle(2) & TBBS_PRESSED);
    EXPECT_EQ(m_bar.GetSafeHwnd(), ::GetCapture());
    Send(WM_MOUSEMOVE, Center(3), MK_LBUTTON);
    EXPECT_EQ(0u, m_bar.GetButtonStyle(2) & TBBS_PRESSED);
    Send(WM_LBUTTONUP, Center(3));
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
    EXPECT_EQ(0u, m_bar.GetButtonStyle(2) & TBBS_PRESSED);
    EXPECT_EQ(-1, m_bar.GetPressedButton());
    EXPECT_NE(m_bar.GetSafeHwnd(), ::GetCapture());
    // Pressed and released on the button it is clicked once.
    Click(Center(2));
    EXPECT_EQ(std::vector<UINT>{0x8302}, m_frame.m_arrCommands);
}

TEST_F(ToolBarInput, HoverFollowsTheCursorAndTheTimerClearsIt)
{
    ASSERT_TRUE(::SetCursorPos(ScreenCenter(2).x, ScreenCenter(2).y));
    Send(WM_MOUSEMOVE, Center(2));
    EXPECT_EQ(2, m_bar.GetHoverButton());
    EXPECT_TRUE(m_bar.GetButton(2)->IsHover());
    // Away from the bar: the 100 ms hover timer notices it.
    CRect rcFrame;
    m_frame.GetWindowRect(&rcFrame);
    ASSERT_TRUE(::SetCursorPos(rcFrame.right + 50, rcFrame.bottom + 50));
    EXPECT_TRUE(PumpUntil([&] { return m_bar.GetHoverButton() < 0; }));
    EXPECT_FALSE(m_bar.GetButton(2)->IsHover());
}

namespace {

// The mouse moves of this thread that a hook takes away before the bar sees them (while set).
bool s_bToolBarInputEatMoves = false;

LRESULT CALLBACK ToolBarInputEatMoves(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode >= 0 && s_bToolBarInputEatMoves && wParam == WM_MOUSEMOVE)
        return 1;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

// The 100 ms hover timer, with the real mouse over button 2 of the frame in front: each tick
// lets go of one stale hot button and keeps the hover button; it finds the hover button when
// the cursor went to another button without a move reaching the bar; it clears the hover
// when the frame is no longer the active window or when the dock site is disabled.
TEST_F(ToolBarInput, TheHoverTimerKeepsCorrectsAndClearsTheHover)
{
    ::SetForegroundWindow(m_frame.GetSafeHwnd());
    ::SetActiveWindow(m_frame.GetSafeHwnd());
    Pump();
    HHOOK hHook = ::SetWindowsHookExA(WH_MOUSE, ToolBarInputEatMoves, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    CWnd other;
    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::function<bool()> done;       // the sign that the tick did its work
        int nHoverAfter;
    };
    const Case cases[] = {
        {"a stale hot button", [&] { m_bar.GetButton(3)->SetHover(true); },
         [&] { return !m_bar.GetButton(3)->IsHover(); }, 2},
        {"the cursor on another button, no move seen",
         [&] {
             s_bToolBarInputEatMoves = true;
             telvtest::SendMouseMove(ScreenCenter(3));
         },
         [&] { return m_bar.GetHoverButton() == 3; }, 3},
        {"another window active",
         [&] {
             other.CreateEx(0, AfxRegisterWndClass(0), "Andere", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr);
             ::SetForegroundWindow(other.GetSafeHwnd());
             ::SetActiveWindow(other.GetSafeHwnd());
         },
         [&] { return m_bar.GetHoverButton() < 0; }, -1},
        {"the dock site disabled", [&] { m_frame.EnableWindow(FALSE); },
         [&] { return m_bar.GetHoverButton() < 0; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(telvtest::MoveMouse(ScreenCenter(2)));
        Send(WM_MOUSEMOVE, Center(2));
        ASSERT_EQ(2, m_bar.GetHoverButton());
        c.change();
        EXPECT_TRUE(PumpUntil(c.done, 5000));
        s_bToolBarInputEatMoves = false;
        EXPECT_EQ(c.nHoverAfter, m_bar.GetHoverButton());
        if (c.nHoverAfter >= 0) {
            EXPECT_TRUE(m_bar.GetButton(c.nHoverAfter)->IsHover());
        }
        // Back to the start: the frame enabled and in front, no hover.
        if (other.GetSafeHwnd() != nullptr)
            other.DestroyWindow();
        m_frame.EnableWindow(TRUE);
        ::SetForegroundWindow(m_frame.GetSafeHwnd());
        ::SetActiveWindow(m_frame.GetSafeHwnd());
        m_bar.UpdateHover(32767, 32767, false);
        Pump();
    }
    ::UnhookWindowsHookEx(hHook);
    // The mouse leaves the frame for the tests that follow.
    CRect rcFrame;
    m_frame.GetWindowRect(&rcFrame);
    telvtest::MoveMouse(CPoint(rcFrame.right + 50, rcFrame.bottom + 50));
}

TEST_F(ToolBarInput, BarLaidOutUnderAStillCursorGetsNoHoverEnter)
{
    CHoverCountButton* pButton = new CHoverCountButton(&m_bar, 0x8303, 0);
    ASSERT_TRUE(m_bar.InsertButtonObject(0, pButton, true));
    m_bar.DoRecalcLayout();
    const CPoint pt = Center(0);
    EXPECT_TRUE(m_bar.UpdateHover(pt.x, pt.y, false));
    EXPECT_EQ(1, pButton->m_nEnter);
    // The hover leaves; the cursor has not moved when the bar looks again.
    m_bar.UpdateHover(32767, 32767, false);
    EXPECT_EQ(-1, m_bar.GetHoverButton());
    m_bar.m_ptLastHover = pt;
    m_bar.UpdateHover(pt.x, pt.y, false);
    EXPECT_EQ(0, m_bar.GetHoverButton());
    EXPECT_TRUE(pButton->IsHover());
    EXPECT_EQ(1, pButton->m_nEnter);
    // The cursor moves: now the button hears of it.
    m_bar.UpdateHover(32767, 32767, false);
    m_bar.UpdateHover(pt.x + 1, pt.y, false);
    EXPECT_EQ(2, pButton->m_nEnter);
}

TEST_F(ToolBarInput, DoubleClickOnADockedSeparatorFloatsTheBar)
{
    ASSERT_FALSE(m_bar.IsFloating());
    Send(WM_LBUTTONDBLCLK, Center(1), MK_LBUTTON);
    EXPECT_TRUE(m_bar.IsFloating());
}

TEST_F(ToolBarInput, TrackMenuRequestForAMissingButtonCancelsTracking)
{
    CExtToolControlBar::g_bMenuTracking = true;
    m_bar.SetHoverButton(2);
    ASSERT_EQ(2, m_bar.GetMenuTrackingButton());
    m_bar.PostMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 99, 0);
    Pump();
    EXPECT_FALSE(CExtToolControlBar::g_bMenuTracking);
    EXPECT_EQ(-1, m_bar.GetMenuTrackingButton());
    EXPECT_EQ(0u, m_bar.GetButtonStyle(2) & TBBS_PRESSED);
    // Menu requests of buttons without a menu fail.
    EXPECT_FALSE(m_bar.TrackButtonMenu(0));
    EXPECT_FALSE(m_bar.TrackButtonMenu(99));
}

TEST_F(ToolBarInput, MenuFromAButtonKnowsItsOwnerBarAndJoinsInTheFlatLooks)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x8311, "Eins");
    ASSERT_TRUE(m_bar.SetButtonMenu(2, menu.Detach(), false, true, true));
    struct Case { CRuntimeClass* pTheme; bool bJoined; };
    const Case cases[] = {
        {RUNTIME_CLASS(CExtPaintManagerXP), true},
        {RUNTIME_CLASS(CExtPaintManagerOffice2003), true},
        {RUNTIME_CLASS(CExtPaintManager), false},
    };
    CRuntimeClass* pOld = g_PaintManagerHolder->GetRuntimeClass();
    for (const Case& c : cases) {
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(c.pTheme));
        Send(WM_LBUTTONDOWN, Center(2), MK_LBUTTON);
        Send(WM_LBUTTONUP, Center(2));
        ASSERT_TRUE(IsPopupMenuActive()) << c.pTheme->m_lpszClassName;
        CExtPopupMenuWnd* pMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        ASSERT_NE(nullptr, pMenu);
        EXPECT_EQ(&m_bar, pMenu->PmGetOwnerBar()) << c.pTheme->m_lpszClassName;
        EXPECT_EQ(c.bJoined, pMenu->PmIsCombinedWithOwner()) << c.pTheme->m_lpszClassName;
        EXPECT_EQ(CExtPmToolBarQuery::__PM_TRACKED_WITHOUT_ICON, m_bar.PmGetTrackedButton());
        EXPECT_EQ(2, m_bar.GetMenuTrackingButton());
        CExtToolControlBar::CancelAllTracking();
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        PumpUntil([] { return !IsPopupMenuActive(); });
    }
    g_PaintManagerHolder.InstallPaintManagerClass(pOld);
}

// ---- context help: the pick loop -------------------------------------------------------------

namespace {

// Restores the frame's help mode.
struct HelpModeScope
{
    CFrameWnd& frame;
    BOOL bSaved;
    explicit HelpModeScope(CFrameWnd& f) : frame(f), bSaved(f.m_bHelpMode) {}
    ~HelpModeScope() { frame.m_bHelpMode = bSaved; }
};

CFrameWnd* g_pHelpFrame = nullptr;

// A thread timer that leaves help mode while the loop waits.
void CALLBACK LeaveHelpMode(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    ::KillTimer(nullptr, nTimer);
    if (g_pHelpFrame != nullptr)
        g_pHelpFrame->m_bHelpMode = FALSE;
}

} // namespace

TEST_F(ToolBarInput, HelpPickLoopAnswersTheFirstPickedCommand)
{
    HelpModeScope scope(m_frame);
    tbtest::Pump();
    // Outside help mode there is nothing to pick.
    m_frame.m_bHelpMode = FALSE;
    EXPECT_EQ(-3, CExtToolControlBar::PickHelpCommand(&m_bar));
    EXPECT_EQ(-3, CExtToolControlBar::PickHelpCommand(nullptr));

    m_frame.m_bHelpMode = TRUE;
    const HWND hBar = m_bar.GetSafeHwnd(), hFrame = m_frame.GetSafeHwnd();
    const CPoint ptTwo = Center(2);
    struct Case
    {
        const char* name;
        HWND hWnd;
        UINT nMsg;
        WPARAM wParam;
        LPARAM lParam;
        int nExpected;
    };
    const Case cases[] = {
        // A press on a button picks its command.
        {"press on button", hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptTwo.x, ptTwo.y), 0x8302},
        // A menu or accelerator command picks its id.
        {"menu command", hFrame, WM_COMMAND, MAKEWPARAM(0x8303, 0), 0, 0x8303},
        {"accelerator", hFrame, WM_COMMAND, MAKEWPARAM(0x8301, 1), 0, 0x8301},
        // The window's system commands have help ids of their own.
        {"close", hFrame, WM_SYSCOMMAND, SC_CLOSE, 0, 0x1EF06},
        {"move", hFrame, WM_SYSCOMMAND, SC_MOVE, 0, 0x1EF01},
        {"task list", hFrame, WM_SYSCOMMAND, SC_TASKLIST, 0, 0x1EF13},
        {"other system command", hFrame, WM_SYSCOMMAND, 0xF1A0, 0, 0xF1A0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(::PostMessageA(c.hWnd, c.nMsg, c.wParam, c.lParam)) << c.name;
        EXPECT_EQ(c.nExpected, CExtToolControlBar::PickHelpCommand(&m_bar)) << c.name;
        // The picking message is taken off the queue.
        MSG msg;
        EXPECT_FALSE(::PeekMessageA(&msg, c.hWnd, c.nMsg, c.nMsg, PM_NOREMOVE)) << c.name;
        EXPECT_TRUE(m_frame.m_arrCommands.empty()) << c.name;
    }

    // A control's notification picks nothing: it is handled as usual and the loop goes on
    // until the frame leaves help mode (then -3).
    ASSERT_TRUE(::PostMessageA(hFrame, WM_COMMAND, MAKEWPARAM(0x8302, 5), 0));
    g_pHelpFrame = &m_frame;
    ASSERT_NE(0u, ::SetTimer(nullptr, 0, 20, &LeaveHelpMode));
    EXPECT_EQ(-3, CExtToolControlBar::PickHelpCommand(&m_bar));
    g_pHelpFrame = nullptr;
    EXPECT_FALSE(m_frame.m_bHelpMode);
    EXPECT_EQ(std::vector<UINT>{0x8302}, m_frame.m_arrCommands);
}
