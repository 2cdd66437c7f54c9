// The customize site's enabling as the bars meet it: customize mode and command drags need
// an enabled site (drags also the Commands option); the customize popup (the drop-down of a
// popup node shown in customize mode) is opened, parked, restored and closed as real popup
// menus; a command drag ends with the popup closed, or kept, as the user's situation asks.
#include "cmdbars3_util.h"

#include <CExtPopupMenuWnd.h>
#include <MouseMover.h>
#include <PumpUntil.h>
#include <ThreadMessageHook.h>

#include <string>
#include <vector>

namespace {

// A site whose parked popup the tests read back.
class CPopupSite : public CExtCustomizeSite
{
public:
    CExtPopupMenuWnd* ParkedWndGet() const { return m_pPopupSaved; }
    CExtCustomizeCmdTreeNode* ParkedNodeGet() const { return m_pPopupNodeSaved; }
};

// A drag source that notes how each drag ended.
class CNotingSource : public CExtCustomizeSite::ICustomizeDropSource
{
public:
    std::vector<std::string> m_arrCompleted;
    void OnCmdDragComplete(DWORD dwDropEffect, bool bCanceled, bool* pbHandled) override
    {
        (void)pbHandled;
        m_arrCompleted.push_back(std::to_string(dwDropEffect) + (bCanceled ? " cancelled" : ""));
    }
};

// A shown frame without bars (no drop target anywhere), commands 0x8201 to 0x8206 in its
// profile, and two popup nodes: A (0x8201) with the items 0x8202 and 0x8203, B (0x8204)
// with 0x8205 and 0x8206.
class CustomizeSiteEnabling : public ::testing::Test
{
protected:
    tbtest::CCommandFrame m_frame;
    CString m_sProfile;
    CExtCustomizeCmdTreeNode m_root;
    CExtCustomizeCmdTreeNode* m_pA = nullptr;
    CExtCustomizeCmdTreeNode* m_pB = nullptr;
    CPopupSite m_site;

    void SetUp() override
    {
        scrolltest::EnsureApp();
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(m_frame.CreateFrame(400, 300, false, true));
        m_sProfile.Format("CmdBars3Enable%p", static_cast<void*>(this));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(m_sProfile, m_frame.GetSafeHwnd()));
        for (UINT nID = 0x8201; nID <= 0x8206; ++nID) {
            CExtCmdItem* pItem = g_CmdManager->NewCommand(m_sProfile, nID);
            ASSERT_NE(nullptr, pItem);
            CString sText;
            sText.Format("Befehl %u", nID - 0x8200);
            pItem->m_sMenuText = sText;
            pItem->m_sToolbarText = sText;
        }
        m_pA = Popup(0x8201, 0x8202, 0x8203);
        m_pB = Popup(0x8204, 0x8205, 0x8206);
        // The drags of these tests drop at once where the cursor is: away from the frame.
        CRect rcFrame;
        m_frame.GetWindowRect(&rcFrame);
        ::SetCursorPos(rcFrame.right + 40, rcFrame.bottom + 40);
    }
    void TearDown() override
    {
        m_site.CustomizePopupUpdate(-2);
        m_site.SetCustomizeMode(false);
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        g_CmdManager->DeleteProfile(m_sProfile, true);
    }
    CExtCustomizeCmdTreeNode* Popup(UINT nID, UINT nFirstItem, UINT nSecondItem)
    {
        auto* pNode = new CExtCustomizeCmdTreeNode(nID, nID, nullptr, 0x4);
        m_root.InsertNode(&m_site, pNode);
        for (UINT nItem : {nFirstItem, nSecondItem})
            pNode->InsertNode(&m_site, new CExtCustomizeCmdTreeNode(nItem, nItem));
        return pNode;
    }
    bool Track(CExtCustomizeCmdTreeNode* pNode)
    {
        CRect rc;
        m_frame.GetWindowRect(&rc);
        const bool bTracked = m_site.CustomizePopupTrack(pNode, &m_frame, rc.left + 40, rc.top + 80, 0);
        tbtest::Pump();
        return bTracked;
    }
    // "A+" names an open, shown popup of node A, "A-" a hidden one, "-" none; the open one
    // first, then the parked one.
    static std::string Describe(CExtCustomizeCmdTreeNode* pNode, CExtPopupMenuWnd* pPopup,
                                CExtCustomizeCmdTreeNode* pA)
    {
        if (pNode == nullptr && pPopup == nullptr)
            return "-";
        std::string s = pNode == pA ? "A" : "B";
        if (pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr)
            return s + "?";
        return s + (::IsWindowVisible(pPopup->GetSafeHwnd()) ? "+" : "-");
    }
    std::string State()
    {
        return Describe(m_site.CustomizePopupNodeGet(), m_site.CustomizePopupWndGet(), m_pA) + " "
            + Describe(m_site.ParkedNodeGet(), m_site.ParkedWndGet(), m_pA);
    }
    // The popup windows of the site, to see closed ones go.
    std::vector<HWND> PopupWindows()
    {
        std::vector<HWND> arr;
        for (CExtPopupMenuWnd* p : {m_site.CustomizePopupWndGet(), m_site.ParkedWndGet()})
            if (p != nullptr && p->GetSafeHwnd() != nullptr)
                arr.push_back(p->GetSafeHwnd());
        return arr;
    }
};

} // namespace

// Customize mode counts only while the site is enabled; enabling needs options and a frame
// with a window, and happens once.
TEST_F(CustomizeSiteEnabling, CustomizeModeCountsOnlyOnAnEnabledSite)
{
    m_site.SetCustomizeMode(true);
    EXPECT_FALSE(m_site.IsCustomizeMode());
    EXPECT_EQ(nullptr, m_site.GetCustomizedFrame());
    CFrameWnd noWindow;
    EXPECT_FALSE(m_site.EnableCustomization(&m_frame, 0));
    EXPECT_FALSE(m_site.EnableCustomization(&noWindow, cb3test::kSiteOptions));
    EXPECT_FALSE(m_site.EnableCustomization(nullptr, cb3test::kSiteOptions));
    EXPECT_FALSE(m_site.IsCustomizationEnabled());
    EXPECT_FALSE(m_site.IsCustomizeMode());
    ASSERT_TRUE(m_site.EnableCustomization(&m_frame, 0x01));
    EXPECT_TRUE(m_site.IsCustomizeMode());
    EXPECT_EQ(&m_frame, m_site.GetCustomizedFrame());
    EXPECT_FALSE(m_site.EnableCustomization(&m_frame, cb3test::kSiteOptions));
    EXPECT_EQ(0x01u, m_site.GetCustomizeOptions());
    m_site.SetCustomizeMode(false);
    EXPECT_FALSE(m_site.IsCustomizeMode());
}

// A command drag runs only on an enabled site with the Commands option (0x02): otherwise it
// is refused before anything happens (the source hears nothing, no node is dragged).
TEST_F(CustomizeSiteEnabling, CommandDragsNeedTheEnabledSitesCommandsOption)
{
    struct Case { const char* strWhat; DWORD dwOptions; std::vector<std::string> completed; };
    const Case cases[] = {
        {"not enabled", 0, {}},
        {"enabled without the Commands option", 0x01 | 0x04 | 0x08 | 0x20, {}},
        // Started without a button held, the drag drops at once, off every target.
        {"enabled with it", 0x02, {"0"}},
    };
    for (const Case& c : cases) {
        CPopupSite site;
        if (c.dwOptions != 0) {
            ASSERT_TRUE(site.EnableCustomization(&m_frame, c.dwOptions)) << c.strWhat;
        }
        CNotingSource source;
        const CRect rcStart(0, 0, 1, 1);
        EXPECT_FALSE(site.DoDragCmdNode(&source, m_pA, m_pA->ElementAt(0), rcStart)) << c.strWhat;
        EXPECT_EQ(c.completed, source.m_arrCompleted) << c.strWhat;
        EXPECT_EQ(nullptr, site.DraggedNodeGet()) << c.strWhat;
        EXPECT_EQ(nullptr, site.DragSourceGet()) << c.strWhat;
    }
}

// The customize popup's codes, with real popup menus: tracking a node opens its drop-down,
// tracking another parks the open one (hidden) while nothing is parked, tracking the parked
// node brings it back; -3 drops the parked one and shows the open one, 1 parks, 0 hides the
// parked one and closes the open one, -1 restores the parked one, -2 closes both; suspending
// parks the open popup, or closes it when one is parked already.
TEST_F(CustomizeSiteEnabling, PopupCodesOpenParkRestoreAndClose)
{
    EXPECT_FALSE(Track(m_pA)) << "not enabled";
    EXPECT_EQ("- -", State());
    ASSERT_TRUE(m_site.EnableCustomization(&m_frame, cb3test::kSiteOptions));
    m_site.SetCustomizeMode(true);
    enum class Do { TrackA, TrackB, TrackItemOfOpen, Update, Suspend };
    struct Step { Do what; int nCode; std::string strState; int nClosed; };
    const Step steps[] = {
        {Do::TrackA, 0, "A+ -", 0},
        {Do::TrackB, 0, "B+ A-", 0},
        {Do::TrackItemOfOpen, 0, "B+ A-", 0},
        {Do::Update, -3, "B+ -", 1},
        {Do::Update, 1, "- B-", 0},
        {Do::TrackA, 0, "A+ B-", 0},
        {Do::Update, 0, "- B-", 1},
        {Do::Update, -1, "B+ -", 0},
        {Do::TrackA, 0, "A+ B-", 0},
        {Do::TrackB, 0, "B+ -", 1},
        {Do::Suspend, 0, "- B-", 0},
        {Do::Suspend, 0, "- B-", 0},
        {Do::TrackA, 0, "A+ B-", 0},
        {Do::Suspend, 0, "- B-", 1},
        {Do::Update, -2, "- -", 1},
        {Do::Update, -2, "- -", 0},
    };
    int nStep = 0;
    for (const Step& s : steps) {
        const std::vector<HWND> arrBefore = PopupWindows();
        switch (s.what) {
        case Do::TrackA: EXPECT_TRUE(Track(m_pA)) << nStep; break;
        case Do::TrackB: EXPECT_TRUE(Track(m_pB)) << nStep; break;
        case Do::TrackItemOfOpen:
            EXPECT_FALSE(Track(m_site.CustomizePopupNodeGet()->ElementAt(0))) << nStep;
            break;
        case Do::Update: m_site.CustomizePopupUpdate(s.nCode); break;
        case Do::Suspend: m_site.CustomizePopupSuspend(); break;
        }
        tbtest::Pump();
        EXPECT_EQ(s.strState, State()) << "step " << nStep;
        int nClosed = 0;
        for (HWND h : arrBefore)
            nClosed += ::IsWindow(h) ? 0 : 1;
        EXPECT_EQ(s.nClosed, nClosed) << "step " << nStep;
        if (nStep == 1) {
            // What the user sees of the open one (B, whose items are commands 5 and 6).
            int cx = 0, cy = 0;
            const std::vector<COLORREF> px =
                tbtest::ScreenPixels(m_site.CustomizePopupWndGet()->GetSafeHwnd(), cx, cy);
            tbtest::SaveBmp(px, cx, cy, "customize_popup_open.bmp");
        }
        ++nStep;
    }
}

// How a command drag leaves the customize popup: outside customize mode, after Esc, or with
// a parked popup, the popups close, except that in customize mode a parked one is dropped and
// the open one shows again; in customize mode a drag that was not cancelled keeps the open
// popup as it is.
TEST_F(CustomizeSiteEnabling, ADragEndsWithThePopupClosedOrKept)
{
    ASSERT_TRUE(m_site.EnableCustomization(&m_frame, cb3test::kSiteOptions));
    ASSERT_GE(::GetKeyState(VK_LBUTTON), 0);
    struct Case
    {
        const char* strWhat;
        bool bCustomize;
        bool bParkA;
        bool bEscape;
        std::string strAfter;
        std::string strCompleted;
    };
    const Case cases[] = {
        {"outside customize mode", false, false, false, "- -", "0"},
        {"outside customize mode, A parked", false, true, false, "- -", "0"},
        {"customize mode", true, false, false, "B+ -", "0"},
        {"customize mode, Esc", true, false, true, "- -", "0 cancelled"},
        {"customize mode, A parked", true, true, false, "B+ -", "0"},
        {"customize mode, A parked, Esc", true, true, true, "B+ -", "0 cancelled"},
    };
    CExtCustomizeCmdTreeNode item(0x8203, 0x8203);
    for (const Case& c : cases) {
        m_site.SetCustomizeMode(c.bCustomize);
        if (c.bParkA) {
            ASSERT_TRUE(Track(m_pA)) << c.strWhat;
        }
        ASSERT_TRUE(Track(m_pB)) << c.strWhat;
        ASSERT_EQ(c.bParkA ? "B+ A-" : "B+ -", State()) << c.strWhat;
        // Esc waits in the queue for the drag loop.
        if (c.bEscape)
            m_frame.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        CNotingSource source;
        const CRect rcStart(0, 0, 1, 1);
        EXPECT_FALSE(m_site.DoDragCmdNode(&source, nullptr, &item, rcStart)) << c.strWhat;
        tbtest::Pump();
        EXPECT_EQ(std::vector<std::string>{c.strCompleted}, source.m_arrCompleted) << c.strWhat;
        EXPECT_EQ(c.strAfter, State()) << c.strWhat;
        m_site.CustomizePopupUpdate(-2);
    }
}

namespace {

// A site that notes, instead of dragging, whether the customize popup was open when a drag
// began.
class CPressSite : public cb3test::CRecordingSite
{
public:
    CExtPopupMenuWnd* ParkedWndGet() const { return m_pPopupSaved; }
    std::vector<bool> m_arrPopupAtDrag;
    bool DoDragCmdNode(ICustomizeDropSource* pSource, CExtCustomizeCmdTreeNode* pInitialNode,
                       CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart) override
    {
        (void)pSource;
        (void)pInitialNode;
        (void)pNode;
        (void)rcStart;
        m_arrPopupAtDrag.push_back(CustomizePopupWndGet() != nullptr);
        return false;
    }
};

// Buttons 1 2 3 on an enabled site in customize mode; the node of button 2 (0x8102) is a
// popup node with the items 0x8104 and 0x8105.
class CustomizePress : public cb3test::SiteToolBarFixtureOf<CPressSite>
{
protected:
    CExtCustomizeCmdTreeNode* m_pPopupNode = nullptr;

    void SetUp() override
    {
        SiteToolBarFixtureOf::SetUp();
        if (HasFatalFailure())
            return;
        RegisterBarWithSite(0x8105);
        if (HasFatalFailure())
            return;
        m_pPopupNode = m_bar.GetButton(1)->GetCmdNode(false);
        ASSERT_NE(nullptr, m_pPopupNode);
        for (UINT nID : {0x8104u, 0x8105u})
            m_pPopupNode->InsertNode(&m_site, new CExtCustomizeCmdTreeNode(nID, nID));
        ASSERT_NE(0u, m_pPopupNode->GetFlags() & 0x4);
        m_site.SetCustomizeMode(true);
        Relayout();
    }
    void TearDown() override
    {
        m_site.CustomizePopupUpdate(-2);
        SiteToolBarFixtureOf::TearDown();
    }
    // The left button pressed on a button and released where it was pressed, or (bDrag)
    // after a move out of the drag rectangle.
    void Press(int nIndex, bool bDrag)
    {
        const CPoint pt = m_bar.GetButtonRect(nIndex).CenterPoint();
        if (bDrag)
            m_bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x + 12, pt.y));
        m_bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        tbtest::Pump();
    }
    // "open+" / "open-" / "-" for the open popup, then the same for the parked one.
    std::string State()
    {
        auto describe = [](CExtPopupMenuWnd* p) -> std::string {
            if (p == nullptr)
                return "-";
            if (p->GetSafeHwnd() == nullptr)
                return "?";
            return ::IsWindowVisible(p->GetSafeHwnd()) ? "+" : "h";
        };
        return describe(m_site.CustomizePopupWndGet()) + describe(m_site.ParkedWndGet());
    }
};

} // namespace

// In customize mode a pressed popup button selects itself and shows its drop-down below it;
// pressing it again keeps that popup; any other button sets the popup aside (parked, hidden),
// and the popup button pressed then shows a new one in place of the parked. A drag of the
// popup button starts with its drop-down closed.
TEST_F(CustomizePress, APopupButtonShowsItsDropDownOthersSetItAside)
{
    struct Step { int nButton; bool bDrag; std::string strState; bool bSameWindow; };
    const Step steps[] = {
        {1, false, "+-", false},
        {1, false, "+-", true},
        {0, false, "-h", false},
        {2, false, "-h", false},
        {1, false, "+-", false},
        {1, true, "--", false},
    };
    int nStep = 0;
    for (const Step& s : steps) {
        const HWND hBefore = m_site.CustomizePopupWndGet() != nullptr ? m_site.CustomizePopupWndGet()->GetSafeHwnd()
                                                                       : nullptr;
        Press(s.nButton, s.bDrag);
        EXPECT_EQ(s.strState, State()) << "step " << nStep;
        EXPECT_EQ(m_bar.GetButton(s.nButton), m_site.GetActiveButton()) << "step " << nStep;
        if (s.strState[0] == '+') {
            EXPECT_EQ(m_pPopupNode, m_site.CustomizePopupNodeGet()) << "step " << nStep;
            // Below the button, at its left edge.
            CRect rcButton = m_bar.GetButtonRect(1), rcPopup;
            m_bar.ClientToScreen(&rcButton);
            m_site.CustomizePopupWndGet()->GetWindowRect(&rcPopup);
            EXPECT_GE(rcPopup.top, rcButton.bottom - 1) << "step " << nStep;
            EXPECT_NEAR(rcButton.left, rcPopup.left, 4) << "step " << nStep;
        }
        if (s.bSameWindow) {
            EXPECT_EQ(hBefore, m_site.CustomizePopupWndGet()->GetSafeHwnd()) << "step " << nStep;
        }
        ++nStep;
    }
    EXPECT_EQ(std::vector<bool>{false}, m_site.m_arrPopupAtDrag);
}

// Outside customize mode a button is dragged off its bar only while Alt is held: with Alt a
// move out of the drag rectangle starts the site's drag and a press without a move does
// nothing; without Alt the press is a plain click that runs the button's command, moved or
// not. All of it with the real keyboard and mouse: Alt, the press, a move out of the drag
// rectangle (on the button still), the release and Alt's release queued in one go (a modifier injected
// on its own may never show in the thread's key state under Wine).
TEST_F(CustomizePress, OutsideCustomizeModeOnlyAnAltPressDragsTheButton)
{
    m_site.SetCustomizeMode(false);
    ASSERT_FALSE(m_site.IsCustomizeMode());
    // The keys go to the frame: the active window, with the focus.
    const HWND hFrame = m_frame.GetSafeHwnd();
    ::ShowWindow(hFrame, SW_SHOW);
    ::SetForegroundWindow(hFrame);
    ::SetFocus(hFrame);
    ASSERT_TRUE(telvtest::PumpUntil([&] { return ::GetForegroundWindow() == hFrame && ::GetFocus() == hFrame; }, 10000));
    // Alt released on a window with a system menu starts that menu's loop under Wine, a click
    // in between or not; the frame has none for this test.
    const LONG lStyle = ::GetWindowLongA(hFrame, GWL_STYLE);
    ::SetWindowLongA(hFrame, GWL_STYLE, lStyle & ~WS_SYSMENU);
    // Each case presses another point of the button (two presses on one point in a row
    // would make a double click).
    struct Case { const char* strWhat; int nDy; bool bAlt; bool bDrag; size_t nDrags; std::vector<UINT> commands; };
    const Case cases[] = {
        {"Alt, moved", -5, true, true, 1, {}},
        {"Alt, not moved", -2, true, false, 0, {}},
        {"no Alt, moved", 1, false, true, 0, {0x8101}},
        {"no Alt, not moved", 4, false, false, 0, {0x8101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        m_site.m_arrPopupAtDrag.clear();
        m_frame.m_arrCommands.clear();
        const CRect rcButton = m_bar.GetButtonRect(0);
        ASSERT_GT(rcButton.Width(), 2 * 7 + 2) << "the move stays on the button";
        CPoint pt = rcButton.CenterPoint() + CPoint(0, c.nDy);
        m_bar.ClientToScreen(&pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        tbtest::Pump();
        // What the thread takes: the press with the key state it sees then, the releases.
        int nPresses = 0, nReleases = 0, nAltReleases = 0;
        bool bAltAtPress = false;
        telvtest::MessageLookWatch watch([&](const MSG& msg, bool bRemoved) {
            if (!bRemoved)
                return;
            if (msg.message == WM_LBUTTONDOWN && msg.hwnd == m_bar.GetSafeHwnd()) {
                ++nPresses;
                bAltAtPress = (::GetKeyState(VK_MENU) & 0x8000) != 0;
            } else if (msg.message == WM_LBUTTONUP) {
                ++nReleases;
            } else if ((msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && msg.wParam == VK_MENU) {
                ++nAltReleases;
            }
        });
        ASSERT_TRUE(watch.IsHooked());
        std::vector<INPUT> input;
        auto key = [&](bool bUp) {
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = VK_MENU;
            in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
            input.push_back(in);
        };
        auto mouse = [&](DWORD dwFlags, CPoint ptTo) {
            const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
            INPUT in = {};
            in.type = INPUT_MOUSE;
            in.mi.dx = static_cast<LONG>((ptTo.x * 65535 + (cx - 1) / 2) / (cx - 1));
            in.mi.dy = static_cast<LONG>((ptTo.y * 65535 + (cy - 1) / 2) / (cy - 1));
            in.mi.dwFlags = dwFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
            input.push_back(in);
        };
        if (c.bAlt)
            key(false);
        // Moved: out of the drag rectangle, still on the button, and let go there.
        const CPoint ptUp = c.bDrag ? pt + CPoint(7, 0) : pt;
        mouse(MOUSEEVENTF_LEFTDOWN, pt);
        if (c.bDrag)
            mouse(0, ptUp);
        mouse(MOUSEEVENTF_LEFTUP, ptUp);
        if (c.bAlt)
            key(true);
        ASSERT_EQ(input.size(), ::SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT)));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return nReleases >= 1 && (!c.bAlt || nAltReleases >= 1); }, 10000))
            << "presses " << nPresses << ", releases " << nReleases << ", Alt releases " << nAltReleases;
        tbtest::Pump();
        ASSERT_EQ(1, nPresses);
        ASSERT_EQ(c.bAlt, bAltAtPress);
        EXPECT_EQ(c.nDrags, m_site.m_arrPopupAtDrag.size());
        EXPECT_EQ(c.commands, m_frame.m_arrCommands);
        EXPECT_EQ(nullptr, m_site.CustomizePopupWndGet());
    }
    ::SetWindowLongA(hFrame, GWL_STYLE, lStyle);
}
