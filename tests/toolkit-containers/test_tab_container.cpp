// Tabbed containers: tabbing two bars makes a container in the first bar's place, the strip
// shows only for two visible pages and takes its height from the page area, inserting a
// container moves its pages in order, hiding the selected page selects another,
// Ctrl+PageUp/PageDown cycle with wrap-around, OLE data dragged over a tab selects its page
// after the page's delay, and the last page left dissolves the container.
#include "containers_support.h"

#include "ScreenCapture.h"

#include <chrono>

namespace {

const UINT kLeftTabContainer = AFX_IDW_DOCKBAR_LEFT;
const UINT kRightTabContainer = AFX_IDW_DOCKBAR_RIGHT;

// Sets the keyboard state of Ctrl (and clears Shift and Alt) for the test's scope.
class CtrlDownScope
{
public:
    CtrlDownScope()
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        memcpy(state, m_saved, sizeof(state));
        state[VK_CONTROL] = 0x80;
        state[VK_LCONTROL] = 0x80;
        state[VK_SHIFT] = state[VK_MENU] = 0;
        ::SetKeyboardState(state);
    }
    ~CtrlDownScope() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

// A bar with its own drag-over activation delay.
class CDelayBar : public CMetricBar
{
public:
    int m_nDelay = 500;
    int GetTabDragOverActivationDelay() const override { return m_nDelay; }
};

class TabContainer : public ContainerFixture
{
protected:
    // A and B tabbed together at the left side (and, when given, more bars added).
    CExtDynTabControlBar* MakeTabs(std::initializer_list<CExtControlBar*> more = {})
    {
        m_a.DockAtSide(kLeftTabContainer, false);
        if (!m_a.DockIntoTabbedContainer(&m_b, -1, nullptr, true))
            return nullptr;
        CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, m_a.GetTabContainer());
        for (CExtControlBar* p : more)
            if (pTabs == nullptr || !pTabs->DockIntoTabbedContainer(p, -1, nullptr, true))
                return nullptr;
        m_frame.RecalcLayout();
        return pTabs;
    }
    CExtDockBar* LeftCircle1() { return m_frame.ExtDockBar(kLeftTabContainer, 1); }
    static bool SendCtrlKey(CExtDynTabControlBar* pTabs, UINT vk)
    {
        CtrlDownScope ctrl;
        MSG msg{};
        msg.hwnd = pTabs->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return pTabs->PreTranslateMessage(&msg) != FALSE;
    }
};

} // namespace

TEST_F(TabContainer, TabbingTwoBarsPutsAContainerInTheFirstBarsPlace)
{
    CExtDynTabControlBar* pTabs = MakeTabs();
    ASSERT_NE(nullptr, pTabs);
    EXPECT_EQ("[0, T[0, A, 0, B, 0], 0]", DumpDeep(LeftCircle1()));
    EXPECT_EQ("A* B", DumpTabs(pTabs));
    EXPECT_EQ(pTabs, m_b.GetTabContainer());
    EXPECT_EQ(pTabs, m_a.GetRowContainer());   // a tabbed container is a row container too
    // Every page covers the same page area.
    EXPECT_EQ(RectIn(m_a.GetSafeHwnd(), pTabs->GetSafeHwnd()), RectIn(m_b.GetSafeHwnd(), pTabs->GetSafeHwnd()));
    // The container's caption shows the selected page's text.
    CString strCaption;
    pTabs->GetCaptionText(0, strCaption);
    EXPECT_STREQ("A", strCaption);
    // A fixed bar never tabs.
    CTestFixedBar fixed;
    ASSERT_TRUE(m_frame.AddBar(fixed, "F", 0x7520));
    EXPECT_FALSE(pTabs->DockIntoTabbedContainer(&fixed, -1, nullptr, true));
    m_frame.DestroyWindow();
}

TEST_F(TabContainer, TheStripShowsOnlyForTwoVisiblePagesAndTakesItsHeightFromThePages)
{
    CExtDynTabControlBar* pTabs = MakeTabs();
    ASSERT_NE(nullptr, pTabs);
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    CRect rcClient;
    ::GetClientRect(pTabs->GetSafeHwnd(), &rcClient);
    const int h = pTabs->CalcTabStripHeight();
    EXPECT_GT(h, 6);
    EXPECT_TRUE(pTabs->IsTabWndVisible());
    EXPECT_EQ(CRect(0, rcClient.bottom - (h + 1), rcClient.right, rcClient.bottom),
              RectIn(pStrip->GetSafeHwnd(), pTabs->GetSafeHwnd()));
    EXPECT_EQ(CRect(0, 0, rcClient.right, rcClient.bottom - (h + 1)),
              RectIn(pTabs->m_pWndDynDocker->GetSafeHwnd(), pTabs->GetSafeHwnd()));

    m_frame.ShowControlBar(&m_b, FALSE, FALSE);
    EXPECT_EQ("A* (B)", DumpTabs(pTabs));
    EXPECT_FALSE(pTabs->IsTabWndVisible());
    ::GetClientRect(pTabs->GetSafeHwnd(), &rcClient);
    EXPECT_EQ(rcClient, RectIn(pTabs->m_pWndDynDocker->GetSafeHwnd(), pTabs->GetSafeHwnd()));

    m_frame.ShowControlBar(&m_b, TRUE, FALSE);
    EXPECT_TRUE(pTabs->IsTabWndVisible());
    EXPECT_EQ("A B*", DumpTabs(pTabs));   // a page shown again is selected
}

TEST_F(TabContainer, InsertingAContainerMovesItsPagesInOrder)
{
    CExtDynTabControlBar* pTabs = MakeTabs();
    ASSERT_NE(nullptr, pTabs);
    m_c.DockAtSide(kRightTabContainer, false);
    ASSERT_TRUE(m_c.DockIntoTabbedContainer(&m_d, -1, nullptr, true));
    CExtDynTabControlBar* pOther = DYNAMIC_DOWNCAST(CExtDynTabControlBar, m_c.GetTabContainer());
    ASSERT_NE(nullptr, pOther);
    const HWND hOther = pOther->GetSafeHwnd();
    ASSERT_TRUE(pTabs->DockIntoTabbedContainer(pOther, 1, nullptr, true));
    EXPECT_FALSE(::IsWindow(hOther));
    std::string s = DumpTabs(pTabs);
    EXPECT_EQ("A C* D B", s);
    EXPECT_EQ(pTabs, m_c.GetTabContainer());
    EXPECT_EQ(pTabs, m_d.GetTabContainer());
}

TEST_F(TabContainer, HidingTheSelectedPageSelectsAnotherShownPage)
{
    CExtDynTabControlBar* pTabs = MakeTabs({&m_c});
    ASSERT_NE(nullptr, pTabs);
    pTabs->GetTabWnd()->SelectBarTab(&m_a);
    EXPECT_EQ("A* B C", DumpTabs(pTabs));
    m_frame.ShowControlBar(&m_a, FALSE, FALSE);
    const std::string s = DumpTabs(pTabs);
    EXPECT_TRUE(s == "(A) B* C" || s == "(A) B C*") << s;
    m_frame.ShowControlBar(&m_b, FALSE, FALSE);
    m_frame.ShowControlBar(&m_c, FALSE, FALSE);
    EXPECT_EQ("(A) (B) (C)", DumpTabs(pTabs));
}

TEST_F(TabContainer, CtrlPageKeysCycleWithWrapAroundAndSkipHiddenPages)
{
    CExtDynTabControlBar* pTabs = MakeTabs({&m_c});
    ASSERT_NE(nullptr, pTabs);
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    pStrip->SelectBarTab(&m_c);
    EXPECT_TRUE(SendCtrlKey(pTabs, VK_NEXT));
    EXPECT_EQ("A* B C", DumpTabs(pTabs));   // wrapped
    // A page whose window is hidden is skipped even while its tab shows.
    ::ShowWindow(m_b.GetSafeHwnd(), SW_HIDE);
    EXPECT_TRUE(SendCtrlKey(pTabs, VK_NEXT));
    EXPECT_EQ("A B C*", DumpTabs(pTabs));
    EXPECT_TRUE(SendCtrlKey(pTabs, VK_PRIOR));
    EXPECT_EQ("A* B C", DumpTabs(pTabs));
    // Switched off, the key passes.
    CExtControlBar::g_bTabStripCtrlPageKeys = false;
    const bool bConsumed = SendCtrlKey(pTabs, VK_NEXT);
    CExtControlBar::g_bTabStripCtrlPageKeys = true;
    EXPECT_FALSE(bConsumed);
    EXPECT_EQ("A* B C", DumpTabs(pTabs));
}

TEST_F(TabContainer, DraggedOleDataSelectsAPageAfterItsDelayWithNoDropEffect)
{
    CDelayBar late, now, never;
    ASSERT_TRUE(m_frame.AddBar(late, "L", 0x7530));
    ASSERT_TRUE(m_frame.AddBar(now, "N", 0x7531));
    ASSERT_TRUE(m_frame.AddBar(never, "X", 0x7532));
    now.m_nDelay = 0;
    never.m_nDelay = -1;
    CExtDynTabControlBar* pTabs = MakeTabs({&late, &now, &never});
    ASSERT_NE(nullptr, pTabs);
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    m_frame.RecalcLayout();
    pStrip->SelectBarTab(&m_a);
    pStrip->UpdateTabWnd(true);
    auto center = [&](CControlBar* p) { return pStrip->GetItemClientRect(pStrip->FindBarTab(p)).CenterPoint(); };

    // Negative: never; zero: at once.
    EXPECT_EQ(DROPEFFECT_NONE, pStrip->m_oleDropTarget.OnDragOver(pStrip, nullptr, 0, center(&never)));
    EXPECT_EQ(-1, pStrip->GetHoverSelectPending());
    EXPECT_EQ(DROPEFFECT_NONE, pStrip->m_oleDropTarget.OnDragEnter(pStrip, nullptr, 0, center(&now)));
    EXPECT_EQ(pStrip->FindBarTab(&now), pStrip->SelectionGet());

    // The default 500 ms: pending, then selected while the cursor stays over the tab.
    const CPoint ptLate = center(&late);
    CPoint ptScreen = ptLate;
    ::ClientToScreen(pStrip->GetSafeHwnd(), &ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(DROPEFFECT_NONE, pStrip->m_oleDropTarget.OnDragOver(pStrip, nullptr, 0, ptLate));
    EXPECT_EQ(pStrip->FindBarTab(&late), pStrip->GetHoverSelectPending());
    EXPECT_EQ(pStrip->FindBarTab(&now), pStrip->SelectionGet());
    // A second drag-over of the same tab does not restart the wait.
    EXPECT_EQ(DROPEFFECT_NONE, pStrip->m_oleDropTarget.OnDragOver(pStrip, nullptr, 0, ptLate));
    while (pStrip->SelectionGet() != pStrip->FindBarTab(&late)
           && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5)) {
        MSG msg;
        if (::GetMessageA(&msg, nullptr, 0, 0) > 0)
            ::DispatchMessageA(&msg);
    }
    EXPECT_EQ(pStrip->FindBarTab(&late), pStrip->SelectionGet());
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(450));
    m_frame.DestroyWindow();
}

TEST_F(TabContainer, ThePageLeftAloneTakesTheContainersPlace)
{
    CExtDynTabControlBar* pTabs = MakeTabs();
    ASSERT_NE(nullptr, pTabs);
    const HWND hTabs = pTabs->GetSafeHwnd();
    m_b.FloatBar(400, 300);
    EXPECT_EQ(nullptr, m_b.GetTabContainer());
    EXPECT_FALSE(::IsWindow(hTabs));
    EXPECT_EQ("[0, A, 0]", DumpDeep(LeftCircle1()));
}

TEST_F(TabContainer, ClosingFromTheCaptionHidesOnlyTheActivePage)
{
    CExtDynTabControlBar* pTabs = MakeTabs({&m_c});
    ASSERT_NE(nullptr, pTabs);
    pTabs->GetTabWnd()->SelectBarTab(&m_b);
    pTabs->ShowViaFrame(false, false, true);
    m_frame.RecalcLayout();
    EXPECT_FALSE(m_b.IsVisible());
    EXPECT_TRUE(m_a.IsVisible());
    EXPECT_TRUE(m_c.IsVisible());
    EXPECT_TRUE(pTabs->IsVisible());
}

// The look: the pages above a strip at the bottom whose selected tab stands out
// (toolkit_containers_tab_strip.bmp beside the test program).
TEST_F(TabContainer, TheStripPaintsItsTabsWithTheSelectedOneStandingOut)
{
    CExtDynTabControlBar* pTabs = MakeTabs({&m_c});
    ASSERT_NE(nullptr, pTabs);
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    m_frame.RecalcLayout();
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    pStrip->SelectBarTab(&m_b);
    ::RedrawWindow(m_frame.GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
    CRect rcStrip;
    ::GetClientRect(pStrip->GetSafeHwnd(), &rcStrip);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(pStrip->GetSafeHwnd(), rcStrip);
    ASSERT_EQ(static_cast<size_t>(rcStrip.Width() * rcStrip.Height()), px.size());
    telvtest::WriteBmpFile(px, rcStrip.Width(), rcStrip.Height(), telvtest::BesideTestProgram("toolkit_containers_tab_strip.bmp"));
    // The selected tab's middle row differs from the same row of an unselected tab.
    auto rowOf = [&](CControlBar* p) {
        const CRect rc = pStrip->GetItemClientRect(pStrip->FindBarTab(p));
        std::vector<COLORREF> row;
        const int y = rc.CenterPoint().y;
        for (int x = rc.left + 2; x < rc.left + std::min(rc.Width(), 30) - 2; ++x)
            row.push_back(px[static_cast<size_t>(y * rcStrip.Width() + x)]);
        return row;
    };
    EXPECT_FALSE(pStrip->GetItemClientRect(pStrip->FindBarTab(&m_a)).IsRectEmpty());
    EXPECT_NE(rowOf(&m_a), rowOf(&m_b));
    m_frame.DestroyWindow();
}
