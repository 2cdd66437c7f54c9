// The control bar core: window class and creation, the fresh members, the process-wide bar
// list, closing, showing and toggling, delayed hiding on idle, the command-UI update and
// bars standing alone in a dialog.
#include "bars_harness.h"
#include "bars_res.h"
#include "docked_bars.h"

#include "ExtCmdManager.h"

#include <algorithm>

namespace {

bool Listed(const CExtControlBar* pBar)
{
    // Compares addresses without touching the bar behind them.
    const auto& a = CExtControlBar::g_arrAllBars;
    return std::find(a.begin(), a.end(), pBar) != a.end();
}

std::string TextOf(HWND hWnd)
{
    // Starts empty, so a window without text gives "". Longer texts are cut to 127 characters.
    char text[128] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

// Leaves the command manager's profiles as they were.
struct CProfileScope
{
    CString m_strName;
    explicit CProfileScope(LPCTSTR strName) : m_strName(strName) {}
    // Runs as well when an ASSERT leaves the test early, so the profile does not stay behind in
    // the shared command manager.
    ~CProfileScope() { g_CmdManager->DeleteProfile(m_strName, true); }
};

} // namespace

TEST(BarCore, CreationRegistersTheClassOnceAndTakesTextStyleAndMembers)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CProfileScope profile("BarCoreTest");
    // The profile has to exist before the command is added to it, and the command before the bar
    // with id 0x7103 is created, because that bar takes its text from it.
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow("BarCoreTest", frame.GetSafeHwnd()));
    CExtCmdItem* pCmd = g_CmdManager->NewCommand("BarCoreTest", 0x7103);
    ASSERT_NE(nullptr, pCmd);
    // Dropping every ampersand, the doubled one too, leaves the blanks on both sides of it:
    // "Geber", two blanks, "Kanal".
    pCmd->m_sMenuText = "&Geber && Kan&al";

    struct Row { LPCTSTR strName; UINT nID; const char* expected; };
    // Only the first row passes a name. The others pass null, so Create has to find a text by id,
    // and 0x7104 must stay free of both a string resource and a command for its row to hold.
    const Row rows[] = {
        {"Panel\nzweite Zeile", 0x7100, "Panel"},         // given name, cut at the newline
        {nullptr, IDS_BAR_MEASURE, "Messwerte"},           // string resource, first line
        {nullptr, 0x7103, "Geber  Kanal"},                 // menu text without ampersands
        {nullptr, 0x7104, ""},                             // nothing known of the id
    };
    // Declared outside the loop, so all four bars exist together until the test ends.
    CTestResizableBar bars[4];
    for (int i = 0; i < 4; ++i) {
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;
        ASSERT_TRUE(bars[i].Create(rows[i].strName, &frame, rows[i].nID, dwStyle)) << i;
        EXPECT_EQ(rows[i].expected, TextOf(bars[i].GetSafeHwnd())) << i;
        // The mask covers the bar style bits. WS_CHILD and WS_VISIBLE lie outside it and must be
        // gone from m_dwStyle.
        EXPECT_EQ(dwStyle & 0x40FFFF, bars[i].m_dwStyle) << i;
        const DWORD dwWnd = static_cast<DWORD>(::GetWindowLongA(bars[i].GetSafeHwnd(), GWL_STYLE));
        EXPECT_EQ(0u, dwWnd & 0x40FFFFu) << std::hex << dwWnd;   // no bar style bits in the window style
        EXPECT_NE(0u, dwWnd & WS_CLIPCHILDREN);
        const DWORD dwEx = static_cast<DWORD>(::GetWindowLongA(bars[i].GetSafeHwnd(), GWL_EXSTYLE));
        EXPECT_EQ(0u, dwEx & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING));
    }

    char cls[64] = "";
    ::GetClassNameA(bars[0].GetSafeHwnd(), cls, sizeof(cls));
    EXPECT_STREQ("ZidiZAZ-ControlBar", cls);
    WNDCLASSA wc{};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), "ZidiZAZ-ControlBar", &wc));
    EXPECT_EQ(0x400Bu, wc.style);
    EXPECT_TRUE(CExtControlBar::g_bClassRegistered);
    EXPECT_TRUE(CExtControlBar::RegisterControlBarClass());   // a second time is harmless

    // Fresh members.
    const int cyCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
    // This bar gets no window, so the values below come from its constructor and from system
    // metrics.
    CTestResizableBar fresh;
    EXPECT_EQ(0x49, fresh.m_nBarFlags);
    EXPECT_EQ(0x10, fresh.m_nTrackFlags);
    EXPECT_EQ(CSize(200, 150), fresh.m_sizeDockedH);
    EXPECT_EQ(CSize(150, 200), fresh.m_sizeDockedV);
    EXPECT_EQ(CSize(200, 200), fresh.m_sizeFloated);
    EXPECT_EQ(99u, fresh.m_nFlashTimerId);
    EXPECT_EQ(cyCaption + 1, fresh.GetGripperHeight());
    EXPECT_EQ(cyCaption + 1, fresh.GetGripperWidth());
    EXPECT_EQ(std::min(::GetSystemMetrics(SM_CXFRAME), 4), fresh.GetSeparatorWidth());
    // With a caption height of 22 and a frame width of 4 or more, the strip is 4 wide and the sum
    // is 22 + 4 + 1 = 27.
    EXPECT_EQ(cyCaption + fresh.GetSeparatorWidth() + 1, fresh.m_nMinExtraX);
    EXPECT_EQ(-1, fresh.GetAutoHideWidth());
    EXPECT_EQ(COLORREF(-1), fresh.m_clrFlashText);
    EXPECT_FALSE(fresh.IsFixedMode());
    EXPECT_EQ(CSize(80, 60), fresh.GetDefaultFloatingSize());
    EXPECT_EQ(500, fresh.QueryGlobalOption());
    // Ends the child windows while the bar objects on the stack still exist. The harness frame
    // does not delete itself here.
    frame.DestroyWindow();
}

TEST(BarCore, AllBarsListKeepsConstructionOrderAndDropsExactlyTheDestroyedOne)
{
    // The list is shared by the whole process and may already hold other bars, so positions are
    // counted from this size.
    const size_t nBefore = CExtControlBar::g_arrAllBars.size();
    // Heap objects let the test choose the order of destruction. No window is created, so it is
    // the constructor that enters a bar in the list.
    auto* a = new CTestResizableBar;
    auto* b = new CTestFixedBar;
    auto* c = new CTestResizableBar;
    ASSERT_EQ(nBefore + 3, CExtControlBar::g_arrAllBars.size());
    EXPECT_EQ(a, CExtControlBar::g_arrAllBars[nBefore]);
    EXPECT_EQ(b, CExtControlBar::g_arrAllBars[nBefore + 1]);
    EXPECT_EQ(c, CExtControlBar::g_arrAllBars[nBefore + 2]);
    // Removing the middle bar shows that the later one moves up by one place and the earlier one
    // stays where it was.
    delete b;
    ASSERT_EQ(nBefore + 2, CExtControlBar::g_arrAllBars.size());
    EXPECT_EQ(a, CExtControlBar::g_arrAllBars[nBefore]);
    EXPECT_EQ(c, CExtControlBar::g_arrAllBars[nBefore + 1]);
    delete a;
    delete c;
    EXPECT_EQ(nBefore, CExtControlBar::g_arrAllBars.size());
}

TEST(BarCore, CloseIsSwallowedAndBlocksCommandUpdates)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CTestResizableBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Panel", 0x7110));
    // Answering 0 without destroying the window leaves the bar usable. What the close does leave
    // behind is the 0x10 bit checked below.
    EXPECT_EQ(0, ::SendMessageA(bar.GetSafeHwnd(), WM_CLOSE, 0, 0));
    EXPECT_TRUE(::IsWindow(bar.GetSafeHwnd()));
    EXPECT_TRUE(Listed(&bar));
    EXPECT_EQ(0x10, bar.m_nBarFlags & 0x10);
    // A blocked bar answers the update request at once without running it.
    EXPECT_TRUE(bar.UpdateCmdUINow(false));
    frame.DestroyWindow();
}

namespace {

// Counts its command updates and asks for one more while it runs.
class CNestingBar : public CTestResizableBar
{
public:
    int m_nUpdates = 0;
    bool m_bInnerAnswer = false;
    CFrameWnd* m_pTarget = nullptr;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisable) override
    {
        ++m_nUpdates;
        m_pTarget = pTarget;
        // Called while the outer UpdateCmdUINow is still running. It has to return at once, or it
        // would enter this method again without end.
        m_bInnerAnswer = UpdateCmdUINow(bDisable != FALSE);
        CTestResizableBar::OnUpdateCmdUI(pTarget, bDisable);
    }
};

} // namespace

TEST(BarCore, UpdateCmdUINowDoesNotRecurseAndUsesTheDockingFrame)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CNestingBar bar;
    // Without a window the answer is false, unlike the blocked case, which answers true without
    // doing the update.
    EXPECT_FALSE(bar.UpdateCmdUINow(true));   // no window yet
    ASSERT_TRUE(frame.AddBar(bar, "Panel", 0x7111));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(bar.UpdateCmdUINow(true));
    // A count of 1 shows that the request made inside the update did not start a second one,
    // although it was answered with true.
    EXPECT_EQ(1, bar.m_nUpdates);
    EXPECT_TRUE(bar.m_bInnerAnswer);
    // Docking has made the dock bar the parent window, yet the target must be the frame that owns
    // the docking.
    EXPECT_EQ(&frame, bar.m_pTarget);
    // The blocking bit must be clear again afterwards, or every later update would be skipped.
    EXPECT_EQ(0, bar.m_nBarFlags & 0x10);
    frame.DestroyWindow();
}

TEST(BarCore, PendingDelayedHideAndShowAreAppliedAtIdleUpdate)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CTestResizableBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Panel", 0x7112));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT);
    frame.LayoutNow();
    // The frame itself is hidden, so the test looks at the bar's own style bit, not at whether it
    // can be seen on screen.
    ASSERT_TRUE(HasVisibleStyle(bar.GetSafeHwnd()));

    // Records only the wish. The window keeps its style until the idle message, while IsVisible
    // already answers with the coming state.
    bar.DelayShow(FALSE);
    EXPECT_EQ(0x01, bar.GetDelayShowFlags());
    EXPECT_TRUE(HasVisibleStyle(bar.GetSafeHwnd()));   // not yet
    EXPECT_FALSE(bar.IsVisible());
    ::SendMessageA(bar.GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(HasVisibleStyle(bar.GetSafeHwnd()));
    // Both pending bits must be used up, otherwise the next idle update would apply the old
    // request again.
    EXPECT_EQ(0u, bar.m_nStateFlags & (CControlBar::delayHide | CControlBar::delayShow));

    bar.DelayShow(TRUE);
    // The earlier hide was cleared above, so 0x03 comes from this request alone; a pending hide
    // gave 0x01.
    EXPECT_EQ(0x03, bar.GetDelayShowFlags());
    ::SendMessageA(bar.GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(HasVisibleStyle(bar.GetSafeHwnd()));
    frame.DestroyWindow();
}

TEST(BarCore, ShowOrToggleOnVisibleResizableAndFixedBars)
{
    CDockTestFrame frame;
    CTestResizableBar panel;
    CTestFixedBar tools;
    // The panel gets id 0x7113 and the fixed bar 0x7114; the command handler below finds the panel
    // by that id.
    ASSERT_TRUE(CreateFrameWithPanelAndBar(frame, panel, tools, 0x7113));
    ::SetActiveWindow(frame.GetSafeHwnd());
    ::SetFocus(frame.GetSafeHwnd());

    struct Row { CExtControlBar* pBar; bool bToggle; bool bVisibleAfter; };
    // The rows build on each other: both bars start visible and each call works on the state the
    // row before left for that bar. The fixed bar goes hidden, shown, hidden, even where bToggle
    // is false.
    const Row rows[] = {
        {&panel, false, true},    // shown and activated: stays visible
        {&panel, true, false},    // visible resizable bar with toggle: hidden
        {&panel, false, true},    // hidden: shown again
        {&tools, false, false},   // a fixed bar always toggles
        {&tools, false, true},
        {&tools, true, false},
    };
    int i = 0;
    for (const Row& r : rows) {
        r.pBar->ShowOrToggle(r.bToggle);
        EXPECT_EQ(r.bVisibleAfter, HasVisibleStyle(r.pBar->GetSafeHwnd()) != FALSE) << i;
        ++i;
    }
    // Shown without toggling, the resizable bar took the focus.
    panel.ShowOrToggle(false);
    // The third row left the panel visible, so this call had nothing to show and still had to move
    // the focus.
    EXPECT_EQ(panel.GetSafeHwnd(), ::GetFocus());

    // The frame's bar command handler does the same by id.
    EXPECT_TRUE(CExtControlBar::OnBarCheckCommand(&frame, 0x7113, true));
    EXPECT_FALSE(HasVisibleStyle(panel.GetSafeHwnd()));
    // No bar has the id 0x7199, and false tells the caller that the command was not handled.
    EXPECT_FALSE(CExtControlBar::OnBarCheckCommand(&frame, 0x7199, true));
    frame.DestroyWindow();
}

TEST(BarCore, BarInADialogStandsAlone)
{
    CWnd dlg;
    // A plain window of the system dialog class, without owner or template, so there is no frame
    // anywhere above the bar.
    ASSERT_TRUE(dlg.CreateEx(WS_EX_DLGMODALFRAME, "#32770", "Dialog", WS_POPUP | WS_CAPTION, CRect(0, 0, 300, 200), nullptr, 0));
    CTestResizableBar bar;
    ASSERT_TRUE(bar.Create("Panel", &dlg, 0x7115, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    EXPECT_TRUE(bar.IsStandalone());
    EXPECT_EQ(CBRS_LEFT, bar.m_dwStyle & CBRS_ALL);
    EXPECT_FALSE(bar.IsInPrintPreview());
    EXPECT_EQ(nullptr, dlg.GetParentFrame());
    // No frame receives docking, and the command update runs without a target.
    EXPECT_TRUE(bar.UpdateCmdUINow(false));
    // The blocking bit is released on the path without a target too.
    EXPECT_EQ(0, bar.m_nBarFlags & 0x10);
    // A click activates the dialog itself.
    ::SetFocus(nullptr);
    bar.ActivateOnClick();
    // The bar's window goes before its parent's, so each object ends its own window explicitly.
    bar.DestroyWindow();
    dlg.DestroyWindow();
}

TEST(BarCore, HelpHitTestMapsThePointAnswer)
{
    struct CHelpBar : public CTestResizableBar
    {
        int m_nAnswer = 0;
        // Ignores the coordinates, so the result depends only on the answer set by the test.
        int OnHelpHitTestPoint(int, int) override { return m_nAnswer; }
    };
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CHelpBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Panel", 0x7116));
    // Answers from 0 up are command ids and get 0x10000 added: 5 becomes 0x10005, and 0 is a valid
    // id that becomes 0x10000. The negative answers are special cases: -3 becomes 0 and -2 becomes
    // -1.
    const struct { int nAnswer; LRESULT nResult; } rows[] = {{5, 0x10005}, {-3, 0}, {-2, -1}, {0, 0x10000}};
    for (const auto& r : rows) {
        bar.m_nAnswer = r.nAnswer;
        // Goes through the window message, so the mapping around the overridden method is tested
        // and not the method alone.
        EXPECT_EQ(r.nResult, ::SendMessageA(bar.GetSafeHwnd(), WM_HELPHITTEST, 0, 0)) << r.nAnswer;
    }
    frame.DestroyWindow();
}
