// Tear-off menus: the bar band at the top of a menu with track flag 0x40000, and the drag
// that starts on it: the receiver's stages, the bar floating at the cursor outside the start
// zone and hidden again inside it, the menu hidden and shown in turn, releases inside the
// zone that float nothing, and receivers that give no bar or cancel.
#include "menutest_util.h"

#include <framework/bars.h>

using namespace menutest;

namespace {

const DWORD kTearOff = 0x40000;

// A fixed-size bar of the receiver frame, docked at the top and hidden until torn off.
class CTornBar : public CControlBar
{
public:
    BOOL Create(CWnd* pParent, UINT nID)
    {
        m_dwStyle = CBRS_TOP;
        return CWnd::Create(nullptr, "Abriss", WS_CHILD, CRect(0, 0, 0, 0), pParent, nID);
    }
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(120, 30); }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

// A receiver that answers the tear-off stages with its bar and records what each stage saw.
class TearOffFrame : public ReceiverFrame
{
public:
    struct Stage
    {
        int nStage;
        POINT ptStart;
        CExtPopupMenuWnd* pMenu;
    };
    std::vector<Stage> m_stages;
    bool m_bGiveBar = true;
    bool m_bCancel = false;
    CTornBar m_bar;

    bool CreateWithBar()
    {
        if (!CreateAt(60, 60, 500, 400) || !m_bar.Create(this, 0xE900))
            return false;
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_bar);
        ShowControlBar(&m_bar, FALSE, FALSE);
        Pump();
        return true;
    }
    // Stage numbers in order, repeated stage-1 steps counted once.
    std::vector<int> StageOrder() const
    {
        std::vector<int> v;
        for (const Stage& s : m_stages)
            if (v.empty() || v.back() != s.nStage)
                v.push_back(s.nStage);
        return v;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgTearOff) {
            auto* p = reinterpret_cast<CExtPopupMenuWnd::TEAROFFNOTIFICATON*>(wParam);
            m_stages.push_back({p->m_nStage, p->m_ptStart, p->m_pMenu});
            if (p->m_nStage == CExtPopupMenuWnd::TEAROFFNOTIFICATON::STAGE_QUERY) {
                if (m_bGiveBar)
                    p->m_hWndBar = m_bar.GetSafeHwnd();
                if (m_bCancel)
                    p->m_nFlags |= CExtPopupMenuWnd::TEAROFFNOTIFICATON::FLAG_CANCELLED;
            }
            return 0;
        }
        return ReceiverFrame::WindowProc(message, wParam, lParam);
    }
};

class TearOff : public FrameMenuTest<TearOffFrame>
{
protected:
    void SetUp() override
    {
        ::GetCursorPos(&m_ptCursor);
        ::SetCursorPos(1200, 1000);
        ASSERT_TRUE(m_frame.CreateWithBar());
    }
    void TearDown() override
    {
        Steps::Stop();
        // A release the test did not send yet would leave the button down for the next test.
        if (::GetAsyncKeyState(VK_LBUTTON) < 0)
            SendButton(MOUSEEVENTF_LEFTUP);
        FrameMenuTest<TearOffFrame>::TearDown();
    }
    CExtPopupMenuWnd* Open(DWORD dwFlags) { return OpenFourItemMenu(Frame(), dwFlags); }
    // The tear-off bar's centre in screen coordinates, with the pointer moved there.
    POINT PointAtBar(CExtPopupMenuWnd* p)
    {
        RECT rc;
        EXPECT_TRUE(p->GetTearOffBarRect(rc));
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(p->GetSafeHwnd(), &pt);
        MoveMouseTo(pt);
        Pump();
        return pt;
    }
    // Presses at the bar and runs the steps inside the drag until it has ended.
    void Drag(CExtPopupMenuWnd*, std::vector<std::function<void()>> steps)
    {
        Steps::Start(std::move(steps));
        SendButton(MOUSEEVENTF_LEFTDOWN);
        EXPECT_TRUE(PumpUntil([] { return Steps::Done() && CExtPopupMenuWnd::TEAROFFNOTIFICATON::GetActive() == nullptr; },
                              8000));
        Pump();
    }
    bool BarFloats() { return m_frame.m_bar.IsFloating() != FALSE; }
    bool BarVisible() { return ::IsWindowVisible(m_frame.m_bar.GetSafeHwnd()) != FALSE; }
};

} // namespace

TEST_F(TearOff, TheBarTakesItsBandAtTheTopAndAnswersMinusFive)
{
    SiteScope scope;
    CExtPopupMenuWnd* pPlain = Open(0);
    RECT rcPlainItem, rcPlainWnd;
    ASSERT_TRUE(pPlain->GetItemRect(0, rcPlainItem, false));
    ::GetWindowRect(pPlain->GetSafeHwnd(), &rcPlainWnd);
    RECT rcNone;
    EXPECT_FALSE(pPlain->GetTearOffBarRect(rcNone));
    CExtPopupMenuSite::CloseActiveMenu();
    Pump();

    CExtPopupMenuWnd* pMenu = Open(kTearOff);
    RECT rcBar, rcItem, rcWnd;
    ASSERT_TRUE(pMenu->GetTearOffBarRect(rcBar));
    ASSERT_TRUE(pMenu->GetItemRect(0, rcItem, false));
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rcWnd);
    EXPECT_EQ(8, rcBar.bottom - rcBar.top);
    EXPECT_EQ(rcPlainItem.top + 8, rcItem.top);
    EXPECT_EQ(rcBar.bottom, rcItem.top);
    EXPECT_EQ((rcPlainWnd.bottom - rcPlainWnd.top) + 8, rcWnd.bottom - rcWnd.top);
    const POINT ptBar = {(rcBar.left + rcBar.right) / 2, rcBar.top + 1};
    EXPECT_EQ(-5, pMenu->HitTestItem(ptBar));
    const POINT ptItem = {ptBar.x, (rcItem.top + rcItem.bottom) / 2};
    EXPECT_EQ(0, pMenu->HitTestItem(ptItem));
}

TEST_F(TearOff, DraggingOutFloatsTheBarAtTheCursorAndBackInShowsTheMenuAgain)
{
    SiteScope scope;
    CExtPopupMenuWnd* pMenu = Open(kTearOff);
    const HWND hMenu = pMenu->GetSafeHwnd();
    const POINT ptStart = PointAtBar(pMenu);
    const POINT ptOut = {ptStart.x + 260, ptStart.y + 180};
    const POINT ptOut2 = {ptStart.x + 300, ptStart.y + 220};
    struct Seen { bool bMenu, bBar, bFloating, bSiteOpen; RECT rcFrame; };
    std::vector<Seen> seen;
    auto look = [&] {
        Seen s = {::IsWindowVisible(hMenu) != FALSE, BarVisible(), BarFloats(), !CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(), {}};
        if (CFrameWnd* pFrame = m_frame.m_bar.GetParentFrame())
            ::GetWindowRect(pFrame->GetSafeHwnd(), &s.rcFrame);
        seen.push_back(s);
    };
    Drag(pMenu, {MoveToStep(ptOut), look,
                 // A close request of the site waits while the menu is being torn off.
                 [] { CExtPopupMenuSite::CloseActiveMenu(); }, look,
                 MoveToStep(ptStart), look,
                 MoveToStep(ptOut2), look,
                 [] { SendButton(MOUSEEVENTF_LEFTUP); }});
    ASSERT_EQ(4u, seen.size());
    // Outside: the menu hides, the bar floats with its frame's corner 30, 10 before the cursor.
    EXPECT_FALSE(seen[0].bMenu);
    EXPECT_TRUE(seen[0].bBar);
    EXPECT_TRUE(seen[0].bFloating);
    EXPECT_EQ(ptOut.x - 30, seen[0].rcFrame.left);
    EXPECT_EQ(ptOut.y - 10, seen[0].rcFrame.top);
    EXPECT_TRUE(seen[1].bSiteOpen);
    // Back in the zone: the bar hides and the same menu window shows again.
    EXPECT_TRUE(seen[2].bMenu);
    EXPECT_FALSE(seen[2].bBar);
    EXPECT_TRUE(seen[2].bSiteOpen);
    // Out again: the floating frame follows the cursor.
    EXPECT_FALSE(seen[3].bMenu);
    EXPECT_TRUE(seen[3].bBar);
    EXPECT_EQ(ptOut2.x - 30, seen[3].rcFrame.left);
    EXPECT_EQ(ptOut2.y - 10, seen[3].rcFrame.top);
    // Released outside: the bar stays floating, the hidden menu's tree closed, no command.
    EXPECT_TRUE(BarVisible());
    EXPECT_TRUE(BarFloats());
    EXPECT_TRUE(PumpUntil([] { return !AnyMenuWindow(); }));
    EXPECT_TRUE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    EXPECT_TRUE(m_frame.m_commands.empty());
    EXPECT_EQ(nullptr, ::GetCapture());
    const std::vector<int> expected = {0, 1, 2};
    EXPECT_EQ(expected, m_frame.StageOrder());
    ASSERT_FALSE(m_frame.m_stages.empty());
    EXPECT_EQ(ptStart.x, m_frame.m_stages[0].ptStart.x);
    EXPECT_EQ(ptStart.y, m_frame.m_stages[0].ptStart.y);
    EXPECT_EQ(pMenu, m_frame.m_stages[0].pMenu);
}

TEST_F(TearOff, ReleasesInsideTheStartZoneOrOverTheBarBandFloatNothing)
{
    struct Case { const char* what; int dx, dy; };
    const Case cases[] = {
        {"within five pixels of the press", 4, 3},
        {"along the bar band, 12 pixels under it", 40, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteScope scope;
        m_frame.m_stages.clear();
        CExtPopupMenuWnd* pMenu = Open(kTearOff);
        const POINT ptStart = PointAtBar(pMenu);
        bool bBarSeen = false;
        Drag(pMenu, {MoveToStep(POINT{ptStart.x + c.dx, ptStart.y + c.dy}),
                     [&] { bBarSeen = BarVisible(); },
                     [] { SendButton(MOUSEEVENTF_LEFTUP); }});
        EXPECT_FALSE(bBarSeen);
        EXPECT_FALSE(BarVisible());
        EXPECT_FALSE(BarFloats());
        EXPECT_TRUE(::IsWindowVisible(pMenu->GetSafeHwnd()));
        EXPECT_FALSE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
        const std::vector<int> expected = {0, 1, 2};
        EXPECT_EQ(expected, m_frame.StageOrder());
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}

TEST_F(TearOff, AReceiverWithoutABarOrACancelEndsItBeforeAnyDrag)
{
    struct Case { const char* what; bool bGiveBar, bCancel; };
    const Case cases[] = {{"no bar window", false, false}, {"cancelled", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteScope scope;
        m_frame.m_stages.clear();
        m_frame.m_bGiveBar = c.bGiveBar;
        m_frame.m_bCancel = c.bCancel;
        CExtPopupMenuWnd* pMenu = Open(kTearOff);
        PointAtBar(pMenu);
        EXPECT_FALSE(pMenu->StartTearOff());
        EXPECT_EQ(std::vector<int>{0}, m_frame.StageOrder());
        EXPECT_TRUE(::IsWindowVisible(pMenu->GetSafeHwnd()));
        EXPECT_FALSE(BarVisible());
        EXPECT_EQ(nullptr, CExtPopupMenuWnd::TEAROFFNOTIFICATON::GetActive());
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}
