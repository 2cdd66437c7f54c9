// Auto-hide: the four strips of a frame, bars and tabbed containers entering and leaving
// auto-hide mode, the slide in both directions step by step, and the slider driven by the
// real mouse and keyboard: a click on a tab, closing after the cursor has left it (not while
// the focus is inside or a menu is tracked), resizing at the inner edge, the pin button in
// its caption, and Ctrl+PageDown.
#include "containers_support.h"

#include "CExtDynAutoHideArea.h"
#include "CExtDynAutoHideSlider.h"
#include "CExtPopupMenuWnd.h"
#include "CExtToolControlBar.h"
#include "ExtCmdManager.h"
#include "PaintManagerScope.h"
#include "ScreenCapture.h"
#include "SharedTipSupport.h"
#include "ThreadMessageHook.h"

#include <algorithm>
#include <vector>

namespace {

const UINT kTopAutoHide = AFX_IDW_DOCKBAR_TOP;
const UINT kBottomAutoHide = AFX_IDW_DOCKBAR_BOTTOM;
const UINT kLeftAutoHide = AFX_IDW_DOCKBAR_LEFT;
const UINT kRightAutoHide = AFX_IDW_DOCKBAR_RIGHT;

// Puts every process-wide auto-hide switch back as it was.
struct AutoHideSettingsScope
{
    int nSteps = CExtControlBar::g_nAutoHideAnimationSteps;
    int nStepTime = CExtControlBar::g_nAutoHideAnimationStepTime;
    bool bNoOut = CExtControlBar::g_bAutoHideNoSlideOutAnimation;
    bool bNoIn = CExtControlBar::g_bAutoHideNoSlideInAnimation;
    bool bCollapse = CExtControlBar::g_bAutoHideClickOpenTabCollapses;
    bool bIgnore = CExtControlBar::g_bAutoHideIgnoreActivation;
    int nText = CExtControlBar::g_nAutoHideTabsTextMode;
    bool bKeys = CExtControlBar::g_bAutoHideCtrlPageKeys;
    bool bMenuTracking = CExtToolControlBar::g_bMenuTracking;
    ~AutoHideSettingsScope()
    {
        CExtControlBar::g_nAutoHideAnimationSteps = nSteps;
        CExtControlBar::g_nAutoHideAnimationStepTime = nStepTime;
        CExtControlBar::g_bAutoHideNoSlideOutAnimation = bNoOut;
        CExtControlBar::g_bAutoHideNoSlideInAnimation = bNoIn;
        CExtControlBar::g_bAutoHideClickOpenTabCollapses = bCollapse;
        CExtControlBar::g_bAutoHideIgnoreActivation = bIgnore;
        CExtControlBar::g_nAutoHideTabsTextMode = nText;
        CExtControlBar::g_bAutoHideCtrlPageKeys = bKeys;
        CExtToolControlBar::g_bMenuTracking = bMenuTracking;
    }
};

double NowMs()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// Every placement of one window (its rectangle in the parent's client area) with the tick
// it happened at, seen through a thread hook on the window's messages.
class PlacementRecorder
{
public:
    struct Placement
    {
        CRect rc;
        double dMs;
    };
    explicit PlacementRecorder(HWND hWnd)
        : m_watch([this, hWnd](const CWPSTRUCT& msg) {
              if (msg.hwnd != hWnd || msg.message != WM_WINDOWPOSCHANGING)
                  return;
              const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(msg.lParam);
              if ((pPos->flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE))
                  m_arr.push_back({CRect(pPos->x, pPos->y, pPos->x + pPos->cx, pPos->y + pPos->cy), NowMs()});
          })
    {
    }
    std::vector<Placement> m_arr;
    std::vector<int> Widths() const
    {
        std::vector<int> v;
        for (const Placement& p : m_arr)
            v.push_back(p.rc.Width());
        return v;
    }

private:
    telvtest::SentMessageWatch m_watch;
};

// Dispatches messages until the condition holds or the time is up; the condition's answer.
template <class F>
bool PumpUntil(F cond, DWORD dwTimeout = 4000)
{
    const DWORD dwEnd = ::GetTickCount() + dwTimeout;
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (cond())
            return true;
        if (static_cast<int>(::GetTickCount() - dwEnd) >= 0)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void SendMouse(std::initializer_list<INPUT> seq)
{
    std::vector<INPUT> v(seq);
    ASSERT_EQ(UINT(v.size()), ::SendInput(UINT(v.size()), v.data(), sizeof(INPUT)));
}

void Click(CPoint pt)
{
    SendMouse({MouseInput(0, pt), MouseInput(MOUSEEVENTF_LEFTDOWN, pt), MouseInput(MOUSEEVENTF_LEFTUP, pt)});
}

INPUT Key(WORD vk, bool bUp)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = (bUp ? KEYEVENTF_KEYUP : 0) | (vk == VK_NEXT || vk == VK_PRIOR ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

CRect ScreenRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

class AutoHide : public ::testing::Test
{
protected:
    AutoHideSettingsScope m_settings;
    CDockTestFrame m_frame;
    CMetricBar m_a, m_b, m_c, m_d;
    CWnd m_contentA, m_contentB, m_contentC, m_contentD;
    CExtDynAutoHideArea* m_areas[4] = {};
    CExtDynAutoHideSlider* m_pSlider = nullptr;
    DWORD m_dwFrameExStyle = 0;   // the frame's extended style from its creation on

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.Create(nullptr, "Andocken", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(20, 20, 720, 540),
                                   nullptr, nullptr, m_dwFrameExStyle));
        ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&m_frame, CBRS_ALIGN_ANY, true));
        ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
        m_frame.LayoutNow();
        ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        ASSERT_TRUE(CExtDynAutoHideArea::FrameEnableAutoHide(&m_frame));
        const struct { CMetricBar* p; CWnd* pContent; const char* name; UINT id; } bars[] = {
            {&m_a, &m_contentA, "A", 0x7600}, {&m_b, &m_contentB, "B", 0x7601},
            {&m_c, &m_contentC, "C", 0x7602}, {&m_d, &m_contentD, "D", 0x7603},
        };
        for (const auto& bar : bars) {
            ASSERT_TRUE(m_frame.AddBar(*bar.p, bar.name, bar.id));
            ASSERT_TRUE(bar.pContent->Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Inhalt",
                                             WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), bar.p, 1));
            bar.p->m_nMinW = 50;
            bar.p->m_nMinH = 40;
            bar.p->m_sizeDockedV = CSize(180, 200);
            bar.p->m_sizeDockedH = CSize(300, 120);
        }
        m_frame.ExtDockBar(kLeftAutoHide)->DockControlBar(&m_a, nullptr, false, false);
        m_frame.ExtDockBar(kLeftAutoHide)->DockControlBar(&m_b, nullptr, false, false);
        m_frame.ExtDockBar(kRightAutoHide)->DockControlBar(&m_c, nullptr, false, false);
        m_frame.RecalcLayout();
        CExtDynAutoHideArea::GetFrameAutoHideAreas(m_frame.GetSafeHwnd(), &m_areas[0], &m_areas[1], &m_areas[2],
                                                   &m_areas[3]);
        ASSERT_NE(nullptr, m_areas[2]);
        m_pSlider = m_areas[2]->GetAutoHideSlider();
        ASSERT_NE(nullptr, m_pSlider);
        ::SetForegroundWindow(m_frame.GetSafeHwnd());
        ::SetActiveWindow(m_frame.GetSafeHwnd());
        ::SetFocus(m_frame.GetSafeHwnd());
        PumpPending();
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        ::ReleaseCapture();
    }
    CExtDynAutoHideArea* Left() { return m_areas[2]; }
    // The screen centre of a tab of an area.
    CPoint TabCenter(CExtDynAutoHideArea* pArea, int nIndex)
    {
        CRect rc = pArea->GetItemClientRect(nIndex);
        ::MapWindowPoints(pArea->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return rc.CenterPoint();
    }
    CPoint ViewCenter()
    {
        return ScreenRect(m_frame.m_wndClient.GetSafeHwnd()).BottomRight() - CPoint(60, 60);
    }
    bool SliderShows(CExtControlBar& bar)
    {
        return m_pSlider->IsOut() && !m_pSlider->IsAnimating() && m_pSlider->GetBarShown() == &bar
               && ::IsWindowVisible(m_pSlider->GetSafeHwnd());
    }
    bool SliderClosed() { return !m_pSlider->IsOut() && !::IsWindowVisible(m_pSlider->GetSafeHwnd()); }
    // C ("Ausgabefenster") and D ("Meldungen") tabbed together with D selected, the
    // container pinned to the right strip: C's tab first and inactive, D's active.
    void PinCAndDOnTheRight()
    {
        CExtControlBar::g_bAutoHideIgnoreActivation = true;
        m_c.SetWindowText("Ausgabefenster");
        m_d.SetWindowText("Meldungen");
        ASSERT_TRUE(m_c.DockIntoTabbedContainer(&m_d, -1, nullptr, true));
        CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, m_c.GetTabContainer());
        ASSERT_NE(nullptr, pTabs);
        pTabs->GetTabWnd()->SelectBarTab(&m_d);
        ASSERT_TRUE(m_c.AutoHideModeSet(true, false, true, true));
        m_frame.RecalcLayout();
        PumpPending();
        CExtDynAutoHideArea* pRight = m_areas[3];
        ASSERT_EQ(2, pRight->GetItemCount());
        ASSERT_EQ(reinterpret_cast<LPARAM>(&m_c), pRight->GetItemLParam(0));
        ASSERT_FALSE(pRight->GetItemAt(0)->IsInGroupActive());
        ASSERT_TRUE(pRight->GetItemAt(1)->IsInGroupActive());
    }
    // How far the top strip's two ends (its screen-left end, its screen-right end) move in
    // when A's left strip gets its tab, then when C's right strip gets one too; D is pinned
    // to the top strip first, and h is the top strip's height.
    std::vector<std::pair<int, int>> TopStripEndsAsTheSideStripsFill(int& h)
    {
        std::vector<std::pair<int, int>> out;
        m_frame.ExtDockBar(kTopAutoHide)->DockControlBar(&m_d, nullptr, false, false);
        EXPECT_TRUE(m_d.AutoHideModeSet(true, false, true, true));
        m_frame.RecalcLayout();
        PumpPending();
        int nBefore0 = 0, nAfter0 = 0, nAcross = 0;
        m_areas[0]->GetItemsAreaMargins(nBefore0, nAfter0, nAcross);
        h = ScreenRect(m_areas[0]->GetSafeHwnd()).Height();
        for (CMetricBar* p : {&m_a, &m_c}) {
            EXPECT_TRUE(p->AutoHideModeSet(true, false, true, true));
            m_frame.RecalcLayout();
            PumpPending();
            int nBefore = 0, nAfter = 0;
            m_areas[0]->GetItemsAreaMargins(nBefore, nAfter, nAcross);
            out.emplace_back(nBefore - nBefore0, nAfter - nAfter0);
        }
        return out;
    }
    // A out by a click on its tab.
    void ClickOutA()
    {
        ASSERT_TRUE(m_a.AutoHideModeSet(true, false, true, true));
        PumpPending();
        Click(TabCenter(Left(), Left()->FindItemByLParam(reinterpret_cast<LPARAM>(&m_a))));
        ASSERT_TRUE(PumpUntil([&] { return SliderShows(m_a); }));
    }
};

} // namespace

// The strips lie inside the outer dock bars, in the frame's layout order top, bottom,
// left, right, each with its side as id and the tab style of its side.
TEST_F(AutoHide, TheFourStripsHaveTheIdsStylesAndOrderOfTheirSides)
{
    const struct { UINT nId; DWORD dwStyle; } expected[4] = {
        {59419, 0x4080}, {59422, 0x4081}, {59420, 0x4082}, {59421, 0x4083}};
    HWND hAfter = m_frame.GetControlBar(kRightAutoHide)->GetSafeHwnd();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(nullptr, m_areas[i]);
        EXPECT_EQ(expected[i].nId, static_cast<UINT>(::GetDlgCtrlID(m_areas[i]->GetSafeHwnd())));
        EXPECT_EQ(expected[i].dwStyle, m_areas[i]->GetTabWndStyle() & 0x00FFFFFFu);
        EXPECT_EQ(m_areas[i]->GetSafeHwnd(), ::GetWindow(hAfter, GW_HWNDNEXT)) << i;
        hAfter = m_areas[i]->GetSafeHwnd();
        // Without tabs a strip takes no room.
        EXPECT_FALSE(HasVisibleStyle(m_areas[i]->GetSafeHwnd()));
        EXPECT_EQ(m_areas[i], m_frame.ExtDockBar(expected[i].nId)->GetAutoHideArea());
    }
    // An inner circle made later keeps the strips right after the outer dock bars.
    ASSERT_NE(nullptr, CExtDockBar::FindCircleDockBar(&m_frame, 1, kTopAutoHide, true));
    EXPECT_EQ(m_areas[0]->GetSafeHwnd(), ::GetWindow(m_frame.GetControlBar(kRightAutoHide)->GetSafeHwnd(), GW_HWNDNEXT));
    EXPECT_EQ(m_areas[2], CExtDockBar::FindCircleDockBar(&m_frame, 1, kLeftAutoHide, false)->GetAutoHideArea());
    EXPECT_EQ(m_pSlider->GetSafeHwnd(), ::FindWindowExA(m_frame.GetSafeHwnd(), nullptr, "ZidiZAZ-AutohideSlider", nullptr));
    EXPECT_EQ(32766, ::GetDlgCtrlID(m_pSlider->GetSafeHwnd()));
}

// Pinning hides the bar and gives it a tab of its own on the strip of its side, the strip
// then shows and the left dock bar gives up the room; unpinning reverses all of it.
TEST_F(AutoHide, PinningMovesTheBarToItsStripAndUnpinningBringsItBack)
{
    ASSERT_TRUE(m_a.AutoHideModeSet(true, false, true, true));
    PumpPending();
    EXPECT_TRUE(m_a.AutoHideModeGet());
    EXPECT_FALSE(HasVisibleStyle(m_a.GetSafeHwnd()));
    ASSERT_EQ(1, Left()->GetItemCount());
    EXPECT_EQ(reinterpret_cast<LPARAM>(&m_a), Left()->GetItemLParam(0));
    EXPECT_EQ(DWORD(__ETWI_GROUP_START | __ETWI_IN_GROUP_ACTIVE | __ETWI_DYN_NO_ICON),
              Left()->GetItemAt(0)->GetStyle());
    EXPECT_EQ(-1, Left()->SelectionGet());
    EXPECT_TRUE(HasVisibleStyle(Left()->GetSafeHwnd()));
    int nIndex = -1;
    EXPECT_EQ(Left(), CExtDynAutoHideArea::FindAutoHideArea(&m_a, &nIndex));
    EXPECT_EQ(0, nIndex);
    // Silent: nothing slid out.
    EXPECT_TRUE(SliderClosed());
    // B alone keeps the outer left dock bar; the strip lies right inside it.
    const CRect rcStrip = ScreenRect(Left()->GetSafeHwnd());
    const CRect rcOuter = ScreenRect(m_frame.ExtDockBar(kLeftAutoHide)->GetSafeHwnd());
    EXPECT_EQ(rcOuter.right, rcStrip.left);
    // A fixed-mode bar refuses.
    CTestFixedBar fixed;
    ASSERT_TRUE(m_frame.AddBar(fixed, "F", 0x7610));
    m_frame.ExtDockBar(kTopAutoHide)->DockControlBar(&fixed, nullptr, false, false);
    EXPECT_FALSE(fixed.AutoHideModeSet(true, false, true, true));

    ASSERT_TRUE(m_a.AutoHideModeSet(false, false, true, false));
    PumpPending();
    EXPECT_FALSE(m_a.AutoHideModeGet());
    EXPECT_TRUE(HasVisibleStyle(m_a.GetSafeHwnd()));
    EXPECT_EQ(0, Left()->GetItemCount());
    EXPECT_FALSE(HasVisibleStyle(Left()->GetSafeHwnd()));
    EXPECT_EQ(m_a.GetSafeHwnd(), ::GetParent(m_contentA.GetSafeHwnd()));
    // The fixed bar lives on this stack: the frame goes first.
    m_frame.DestroyWindow();
}

// With the default settings a slide out shows 5 steps at 0, 1/6 ... 4/6 of the width, each
// pausing 10 ms, then the full width; the slide in goes 4/6 ... 0 and hides the slider.
// Either setting 0 makes both directions one placement.
TEST_F(AutoHide, SlidesGoInSixthsOfTheWidthPausingTenMillisecondsAStep)
{
    ASSERT_TRUE(m_a.AutoHideModeSet(true, false, true, true));
    PumpPending();
    const int nStripRight = ScreenRect(Left()->GetSafeHwnd()).right;
    {
        PlacementRecorder rec(m_pSlider->GetSafeHwnd());
        m_pSlider->AutoHideSlideShow(&m_a, true, true);
        EXPECT_EQ((std::vector<int>{0, 30, 60, 90, 120, 180}), rec.Widths());
        // The slider times each pause from the start of its step, so a placement that is
        // delivered late makes the gap before the next one look short; across the run the
        // pauses add up: five steps after the first placement, at least four pauses' worth.
        ASSERT_EQ(6u, rec.m_arr.size());
        EXPECT_GE(rec.m_arr.back().dMs - rec.m_arr.front().dMs, 4 * 10.0);
        // Anchored at the strip's inner edge.
        for (const auto& p : rec.m_arr) {
            CPoint pt = p.rc.TopLeft();
            ::ClientToScreen(m_frame.GetSafeHwnd(), &pt);
            EXPECT_EQ(nStripRight, pt.x);
        }
    }
    EXPECT_TRUE(SliderShows(m_a));
    EXPECT_EQ(m_pSlider->GetSafeHwnd(), ::GetParent(m_contentA.GetSafeHwnd()));
    EXPECT_TRUE(CExtDynAutoHideSlider::AreHooksInstalled());
    {
        PlacementRecorder rec(m_pSlider->GetSafeHwnd());
        m_pSlider->AutoHideSlideShow(&m_a, false, true);
        EXPECT_EQ((std::vector<int>{120, 90, 60, 30, 0}), rec.Widths());
    }
    EXPECT_TRUE(SliderClosed());
    EXPECT_FALSE(CExtDynAutoHideSlider::AreHooksInstalled());
    EXPECT_EQ(m_a.GetSafeHwnd(), ::GetParent(m_contentA.GetSafeHwnd()));

    for (int nCase = 0; nCase < 2; ++nCase) {
        AutoHideSettingsScope scope;
        if (nCase == 0)
            CExtControlBar::g_nAutoHideAnimationSteps = 0;
        else
            CExtControlBar::g_nAutoHideAnimationStepTime = 0;
        PlacementRecorder rec(m_pSlider->GetSafeHwnd());
        m_pSlider->AutoHideSlideShow(&m_a, true, true);
        m_pSlider->AutoHideSlideShow(&m_a, false, true);
        EXPECT_EQ((std::vector<int>{180}), rec.Widths()) << nCase;
    }
}

// Selecting B's tab while A is out closes A at once and slides B out animated; a tabbed
// container shows one group and comes back with the page that was active in it.
TEST_F(AutoHide, AnotherTabSwitchesTheSliderAndAContainerKeepsItsActivePage)
{
    CExtControlBar::g_bAutoHideIgnoreActivation = true;
    ASSERT_TRUE(m_a.AutoHideModeSet(true, false, true, true));
    ASSERT_TRUE(m_b.AutoHideModeSet(true, false, true, true));
    PumpPending();
    ASSERT_EQ(2, Left()->GetItemCount());
    Left()->SelectionSet(0, true, true);
    ASSERT_TRUE(SliderShows(m_a));
    {
        PlacementRecorder rec(m_pSlider->GetSafeHwnd());
        Left()->SelectionSet(1, true, true);
        EXPECT_EQ((std::vector<int>{0, 30, 60, 90, 120, 180}), rec.Widths());
    }
    EXPECT_TRUE(SliderShows(m_b));
    EXPECT_EQ(m_a.GetSafeHwnd(), ::GetParent(m_contentA.GetSafeHwnd()));
    EXPECT_EQ(m_pSlider->GetSafeHwnd(), ::GetParent(m_contentB.GetSafeHwnd()));
    ::SendMessageA(m_pSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(SliderClosed());
    EXPECT_EQ(-1, Left()->SelectionGet());

    ASSERT_TRUE(m_c.DockIntoTabbedContainer(&m_d, -1, nullptr, true));
    CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, m_c.GetTabContainer());
    ASSERT_NE(nullptr, pTabs);
    pTabs->GetTabWnd()->SelectBarTab(&m_d);
    ASSERT_EQ("C D*", DumpTabs(pTabs));
    ASSERT_TRUE(m_c.AutoHideModeSet(true, false, true, true));
    PumpPending();
    CExtDynAutoHideArea* pRight = m_areas[3];
    ASSERT_EQ(2, pRight->GetItemCount());
    EXPECT_EQ(reinterpret_cast<LPARAM>(&m_c), pRight->GetItemLParam(0));
    EXPECT_EQ(reinterpret_cast<LPARAM>(&m_d), pRight->GetItemLParam(1));
    EXPECT_TRUE(pRight->GetItemAt(0)->IsGroupStart());
    EXPECT_FALSE(pRight->GetItemAt(1)->IsGroupStart());
    EXPECT_TRUE(pRight->GetItemAt(1)->IsInGroupActive());
    EXPECT_TRUE(pTabs->AutoHideModeGet());
    EXPECT_TRUE(m_c.AutoHideModeGet() && m_d.AutoHideModeGet());
    EXPECT_FALSE(HasVisibleStyle(pTabs->GetSafeHwnd()));
    // D slides out of the right edge.
    pRight->SelectionSet(1, true, true);
    EXPECT_TRUE(SliderShows(m_d));
    EXPECT_EQ(ScreenRect(pRight->GetSafeHwnd()).left, ScreenRect(m_pSlider->GetSafeHwnd()).right);

    ASSERT_TRUE(m_d.AutoHideModeSet(false, false, true, false));
    PumpPending();
    EXPECT_TRUE(SliderClosed());
    EXPECT_FALSE(pTabs->AutoHideModeGet() || m_c.AutoHideModeGet() || m_d.AutoHideModeGet());
    EXPECT_EQ(0, pRight->GetItemCount());
    EXPECT_TRUE(HasVisibleStyle(pTabs->GetSafeHwnd()));
    EXPECT_EQ("C D*", DumpTabs(pTabs));
    EXPECT_EQ(m_d.GetSafeHwnd(), ::GetParent(m_contentD.GetSafeHwnd()));
}

// A click on the tab slides the bar out; once the cursor has left the slider and the strip
// it closes, not before half a second has passed.
TEST_F(AutoHide, AClickOnTheTabOpensAndLeavingClosesAfterHalfASecond)
{
    ClickOutA();
    EXPECT_EQ(0, Left()->SelectionGet());
    SendMouse({MouseInput(0, ViewCenter())});
    const DWORD dwLeft = ::GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return SliderClosed(); }));
    EXPECT_GE(::GetTickCount() - dwLeft, 500u);
    EXPECT_EQ(m_a.GetSafeHwnd(), ::GetParent(m_contentA.GetSafeHwnd()));
    EXPECT_FALSE(HasVisibleStyle(m_a.GetSafeHwnd()));
    EXPECT_EQ(-1, Left()->SelectionGet());
}

// The focus inside the slider keeps it out, and so does a tracked menu; each released, it
// closes.
TEST_F(AutoHide, TheFocusInsideOrATrackedMenuKeepsTheSliderOut)
{
    ClickOutA();
    ::SetFocus(m_contentA.GetSafeHwnd());
    SendMouse({MouseInput(0, ViewCenter())});
    EXPECT_FALSE(PumpUntil([&] { return SliderClosed(); }, 900));
    EXPECT_TRUE(m_pSlider->IsFocusInside());
    ::SetFocus(m_frame.GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return SliderClosed(); }));
    // The frame took the focus back: it stays there.
    EXPECT_EQ(m_frame.GetSafeHwnd(), ::GetFocus());

    ClickOutA();
    CExtToolControlBar::g_bMenuTracking = true;
    SendMouse({MouseInput(0, ViewCenter())});
    EXPECT_FALSE(PumpUntil([&] { return SliderClosed(); }, 1200));
    EXPECT_TRUE(m_pSlider->IsHidePending());
    CExtToolControlBar::g_bMenuTracking = false;
    ASSERT_TRUE(PumpUntil([&] { return SliderClosed(); }));
}

// The left and right strips reach over the ends of the top strip, which keeps its tabs
// clear of them: the left strip's tab pushes them in from the leading end, the right one's
// from the trailing end.
TEST_F(AutoHide, TheSideStripsKeepTheTopStripsTabsClearOfItsEnds)
{
    int h = 0;
    const std::vector<std::pair<int, int>> ends = TopStripEndsAsTheSideStripsFill(h);
    ASSERT_GT(h, 0);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{h, 0}, {h, h}}), ends);
}

// Dragging the inner edge resizes the slider live; the bar keeps the width for the next
// slide, and the edge stops 20 pixels short of the room it was given.
TEST_F(AutoHide, DraggingTheInnerEdgeResizesAndIsRemembered)
{
    ClickOutA();
    const CRect rc = ScreenRect(m_pSlider->GetSafeHwnd());
    ASSERT_EQ(180, rc.Width());
    const CPoint ptDown(rc.right - 2, rc.CenterPoint().y);
    ASSERT_EQ(LRESULT(HTRIGHT), ::SendMessageA(m_pSlider->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptDown.x, ptDown.y)));
    SendMouse({MouseInput(0, ptDown), MouseInput(MOUSEEVENTF_LEFTDOWN, ptDown)});
    ASSERT_TRUE(PumpUntil([&] { return m_pSlider->IsResizing(); }));
    SendMouse({MouseInput(0, ptDown + CPoint(30, 0)), MouseInput(0, ptDown + CPoint(60, 0))});
    ASSERT_TRUE(PumpUntil([&] { return ScreenRect(m_pSlider->GetSafeHwnd()).Width() == 238; }));
    SendMouse({MouseInput(MOUSEEVENTF_LEFTUP, ptDown + CPoint(60, 0))});
    ASSERT_TRUE(PumpUntil([&] { return !m_pSlider->IsResizing(); }));
    EXPECT_EQ(238, m_a.GetAutoHideWidth());
    EXPECT_TRUE(SliderShows(m_a));
    // The content follows the new client size.
    CRect rcClient;
    ::GetClientRect(m_pSlider->GetSafeHwnd(), &rcClient);
    EXPECT_EQ(rcClient.Size(), ScreenRect(m_contentA.GetSafeHwnd()).Size());

    // Far beyond the frame: 20 pixels short of the room's right edge (the right dock bar
    // holding C).
    const CRect rcRoom(ScreenRect(m_frame.m_wndClient.GetSafeHwnd()).left, 0,
                       ScreenRect(m_frame.ExtDockBar(kRightAutoHide)->GetSafeHwnd()).left, 0);
    const CPoint ptDown2(rc.left + 238 - 2, rc.CenterPoint().y);
    SendMouse({MouseInput(0, ptDown2), MouseInput(MOUSEEVENTF_LEFTDOWN, ptDown2),
               MouseInput(0, ptDown2 + CPoint(100, 0)), MouseInput(0, ptDown2 + CPoint(2000, 0))});
    ASSERT_TRUE(PumpUntil([&] { return ScreenRect(m_pSlider->GetSafeHwnd()).right == rcRoom.right - 20; }));
    SendMouse({MouseInput(MOUSEEVENTF_LEFTUP, ptDown2 + CPoint(2000, 0))});
    ASSERT_TRUE(PumpUntil([&] { return !m_pSlider->IsResizing(); }));
    EXPECT_EQ(rcRoom.right - 20 - rc.left, m_a.GetAutoHideWidth());

    m_a.SetAutoHideWidth(238);
    ::SendMessageA(m_pSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    ASSERT_TRUE(SliderClosed());
    m_pSlider->AutoHideSlideShow(&m_a, true, false);
    EXPECT_EQ(238, ScreenRect(m_pSlider->GetSafeHwnd()).Width());
}

// The slider paints the bar's caption with its buttons; a click on the pin closes the
// slider first, then docks the bar back where it was.
TEST_F(AutoHide, ThePinInTheSlidersCaptionDocksTheBarBack)
{
    ClickOutA();
    CRect rcCaption;
    m_pSlider->CalcNcRects(nullptr, nullptr, &rcCaption);
    EXPECT_EQ(18, rcCaption.Height());
    CExtBarNcAreaButton* pPin = m_a.GetNcButton(1);
    ASSERT_NE(nullptr, pPin);
    ASSERT_TRUE(pPin->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide)));
    ::SendMessageA(m_pSlider->GetSafeHwnd(), WM_NCPAINT, 0, 0);
    ASSERT_TRUE(pPin->QueryVisible());
    ASSERT_FALSE(pPin->IsEmpty());
    EXPECT_TRUE(rcCaption.PtInRect(pPin->m_rc.CenterPoint()));
    const CPoint ptPin = ScreenRect(m_pSlider->GetSafeHwnd()).TopLeft() + pPin->m_rc.CenterPoint();
    Click(ptPin);
    ASSERT_TRUE(PumpUntil([&] { return !m_a.AutoHideModeGet(); }));
    PumpPending();
    EXPECT_TRUE(SliderClosed());
    EXPECT_TRUE(HasVisibleStyle(m_a.GetSafeHwnd()));
    EXPECT_EQ(m_a.GetSafeHwnd(), ::GetParent(m_contentA.GetSafeHwnd()));
    EXPECT_EQ(0, Left()->GetItemCount());
    EXPECT_EQ(m_frame.ExtDockBar(kLeftAutoHide), m_a.m_pDockBar);
    EXPECT_FALSE(CExtDynAutoHideSlider::AreHooksInstalled());
}

// Ctrl+PageDown in the slider moves to the next tab whose bar is hidden, with wrap-around,
// and slides it out at once.
TEST_F(AutoHide, CtrlPageDownCyclesTheTabsWithoutAnimation)
{
    ASSERT_TRUE(m_b.AutoHideModeSet(true, false, true, true));
    ClickOutA();
    ASSERT_EQ(2, Left()->GetItemCount());
    ::SetFocus(m_contentA.GetSafeHwnd());
    PumpPending();
    const int nBIndex = Left()->FindItemByLParam(reinterpret_cast<LPARAM>(&m_b));
    ASSERT_GE(nBIndex, 0);
    {
        PlacementRecorder rec(m_pSlider->GetSafeHwnd());
        std::vector<INPUT> keys = {Key(VK_CONTROL, false), Key(VK_NEXT, false), Key(VK_NEXT, true),
                                   Key(VK_CONTROL, true)};
        ASSERT_EQ(UINT(keys.size()), ::SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT)));
        ASSERT_TRUE(PumpUntil([&] { return SliderShows(m_b); }));
        EXPECT_EQ((std::vector<int>{180}), rec.Widths());
    }
    EXPECT_EQ(nBIndex, Left()->SelectionGet());
    EXPECT_EQ(m_a.GetSafeHwnd(), ::GetParent(m_contentA.GetSafeHwnd()));
}

namespace {

// The bar menus announced to one window (kind and whether it was the post-notification),
// seen through a thread hook on its messages.
class MenuEventRecorder
{
public:
    explicit MenuEventRecorder(HWND hWnd)
        : m_watch([this, hWnd](const CWPSTRUCT& msg) {
              if (msg.hwnd != hWnd || msg.message != CExtControlBar::g_nMsgConstructPopupMenu || msg.wParam == 0)
                  return;
              const auto* pData = reinterpret_cast<const CExtControlBar::POPUP_MENU_EVENT_DATA*>(msg.wParam);
              m_events.emplace_back(pData->m_nKind, (pData->m_nFlags & 0x01) != 0);
          })
    {
    }
    std::vector<std::pair<int, bool>> m_events;

private:
    telvtest::SentMessageWatch m_watch;
};

// Whether the thread has taken a key-down of the key from its queue.
class KeyTakenLog
{
public:
    explicit KeyTakenLog(WPARAM vk)
        : m_watch([this, vk](const MSG& msg, bool bRemoved) {
              if (bRemoved && msg.message == WM_KEYDOWN && msg.wParam == vk)
                  ++m_nTaken;
          })
    {
    }
    int m_nTaken = 0;

private:
    telvtest::MessageLookWatch m_watch;
};

struct CmdProfileScope
{
    ~CmdProfileScope() { g_CmdManager->DeleteProfile("AutoHideMenus", true); }
};

struct MenuCloseScope
{
    ~MenuCloseScope() { CExtPopupMenuSite::CloseActiveMenu(); }
};

} // namespace

// A right click on the strip lists its bars, a separator before each group but the first,
// announced to the frame as menu kind 8; while the bar menus are locked nothing opens.
TEST_F(AutoHide, TheStripsContextMenuListsItsBarsGroupByGroup)
{
    CmdProfileScope profile;
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow("AutoHideMenus", m_frame.GetSafeHwnd()));
    for (UINT nId : {0x7600u, 0x7601u}) {
        CExtCmdItem* pCmd = g_CmdManager->NewCommand("AutoHideMenus", nId);
        ASSERT_NE(nullptr, pCmd);
        pCmd->m_sMenuText = nId == 0x7600u ? "A" : "B";
    }
    ASSERT_TRUE(m_a.AutoHideModeSet(true, false, true, true));
    ASSERT_TRUE(m_b.AutoHideModeSet(true, false, true, true));
    PumpPending();
    ASSERT_EQ(2, Left()->GetItemCount());
    MenuCloseScope menuScope;
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    const HWND hArea = Left()->GetSafeHwnd();
    const CPoint pt = TabCenter(Left(), 0);
    {
        bool bLocked = CExtControlBar::g_bBarsMenuLocked;
        CExtControlBar::g_bBarsMenuLocked = true;
        MenuEventRecorder rec(m_frame.GetSafeHwnd());
        ::SendMessageA(hArea, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hArea), MAKELPARAM(pt.x, pt.y));
        CExtControlBar::g_bBarsMenuLocked = bLocked;
        EXPECT_TRUE(site.IsEmpty());
        EXPECT_TRUE(rec.m_events.empty());
    }
    MenuEventRecorder rec(m_frame.GetSafeHwnd());
    ::SendMessageA(hArea, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hArea), MAKELPARAM(pt.x, pt.y));
    ASSERT_FALSE(site.IsEmpty());
    CExtPopupMenuWnd* pMenu = site.GetTopMenu();
    ASSERT_NE(nullptr, pMenu);
    std::string items;
    for (int i = 0; i < pMenu->ItemGetCount(); ++i)
        items += std::to_string(pMenu->ItemGetCmdID(i)) + ":" + static_cast<LPCTSTR>(pMenu->ItemGetText(i)) + " ";
    EXPECT_EQ("30208:A 0: 30209:B ", items);
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{8, false}, {8, true}}), rec.m_events);
    // Nothing slid out for the right click.
    EXPECT_TRUE(SliderClosed());
}

// OLE data dragged over a tab slides its bar out at once; over the selected tab or off the
// tabs nothing moves; nothing is ever dropped.
TEST_F(AutoHide, OleDataOverATabSlidesItsBarOutAndIsNeverDropped)
{
    ASSERT_TRUE(m_a.AutoHideModeSet(true, false, true, true));
    ASSERT_TRUE(m_b.AutoHideModeSet(true, false, true, true));
    PumpPending();
    CExtDynAutoHideArea::CDynDropTarget& target = Left()->m_oleDropTarget;
    const int nA = Left()->FindItemByLParam(reinterpret_cast<LPARAM>(&m_a));
    const int nB = Left()->FindItemByLParam(reinterpret_cast<LPARAM>(&m_b));
    ASSERT_GE(nA, 0);
    ASSERT_GE(nB, 0);
    auto center = [&](int n) { return Left()->GetItemClientRect(n).CenterPoint(); };
    EXPECT_EQ(DROPEFFECT_NONE, target.OnDragEnter(Left(), nullptr, 0, center(nB)));
    ASSERT_TRUE(PumpUntil([&] { return SliderShows(m_b); }));
    EXPECT_EQ(nB, Left()->SelectionGet());
    EXPECT_EQ(DROPEFFECT_NONE, target.OnDragOver(Left(), nullptr, MK_LBUTTON, center(nA)));
    ASSERT_TRUE(PumpUntil([&] { return SliderShows(m_a); }));
    EXPECT_EQ(nA, Left()->SelectionGet());
    {
        PlacementRecorder rec(m_pSlider->GetSafeHwnd());
        // The selected tab again, and the strip below the last tab.
        EXPECT_EQ(DROPEFFECT_NONE, target.OnDragOver(Left(), nullptr, MK_LBUTTON, center(nA)));
        CRect rcStrip;
        Left()->GetClientRect(&rcStrip);
        const CPoint ptBelow(rcStrip.CenterPoint().x, rcStrip.bottom - 2);
        ASSERT_LT(Left()->HitTest(ptBelow), 0);
        EXPECT_EQ(DROPEFFECT_NONE, target.OnDragOver(Left(), nullptr, MK_LBUTTON, ptBelow));
        PumpPending();
        EXPECT_TRUE(rec.m_arr.empty());
    }
    EXPECT_TRUE(SliderShows(m_a));
}

// Esc in the slider closes it, animated, only for a bar that asks for it (bit 3 of its
// non-client state); the focus then goes back to the frame. Without the bit the key reaches
// the content and the slider stays.
TEST_F(AutoHide, EscClosesTheSliderOnlyForABarThatAsksForIt)
{
    ClickOutA();
    ::SetFocus(m_contentA.GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return m_pSlider->IsFocusInside(); }));
    std::vector<INPUT> esc = {Key(VK_ESCAPE, false), Key(VK_ESCAPE, true)};
    {
        KeyTakenLog log(VK_ESCAPE);
        ASSERT_EQ(UINT(esc.size()), ::SendInput(UINT(esc.size()), esc.data(), sizeof(INPUT)));
        ASSERT_TRUE(PumpUntil([&] { return log.m_nTaken > 0; }));
        PumpPending();
        EXPECT_TRUE(SliderShows(m_a));
        EXPECT_EQ(m_contentA.GetSafeHwnd(), ::GetFocus());
    }
    m_a.m_nNcFlags |= 0x08;
    {
        PlacementRecorder rec(m_pSlider->GetSafeHwnd());
        ASSERT_EQ(UINT(esc.size()), ::SendInput(UINT(esc.size()), esc.data(), sizeof(INPUT)));
        ASSERT_TRUE(PumpUntil([&] { return SliderClosed(); }));
        EXPECT_EQ((std::vector<int>{120, 90, 60, 30, 0}), rec.Widths());
    }
    m_a.m_nNcFlags &= ~0x08;
    EXPECT_EQ(m_a.GetSafeHwnd(), ::GetParent(m_contentA.GetSafeHwnd()));
    EXPECT_EQ(m_frame.GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(-1, Left()->SelectionGet());
}

// The slider's frame shows only on its inner side (a dark shadow line outside, a shadow line
// inside it); the caption carries the caption colours, the active ones while the focus is in
// the slider.
TEST_F(AutoHide, TheSliderPaintsItsInnerFrameAndTheCaptionInTheFocusLook)
{
    PaintManagerScope look;
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    ClickOutA();
    ::SetFocus(m_frame.GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return !m_pSlider->IsFocusInside(); }));
    const HWND hSlider = m_pSlider->GetSafeHwnd();
    CRect rcCaption;
    m_pSlider->CalcNcRects(nullptr, nullptr, &rcCaption);
    auto capture = [&](const char* strFile) {
        ::RedrawWindow(hSlider, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        const CRect rc = ScreenRect(hSlider);
        std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rc);
        telvtest::WriteBmpFile(px, rc.Width(), rc.Height(), telvtest::BesideTestProgram(strFile));
        return std::make_pair(rc, px);
    };
    const auto [rcInactive, pxInactive] = capture("toolkit_containers_autohide_slider_inactive.bmp");
    ASSERT_EQ(size_t(rcInactive.Width() * rcInactive.Height()), pxInactive.size());
    auto at = [&](const std::vector<COLORREF>& px, int x, int y) {
        return px[static_cast<size_t>(y) * static_cast<size_t>(rcInactive.Width()) + static_cast<size_t>(x)];
    };
    const int w = rcInactive.Width(), yMid = rcInactive.Height() / 2;
    // A left slider: its inner side is the right one.
    EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), at(pxInactive, w - 1, yMid));
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), at(pxInactive, w - 2, yMid));
    const CPoint ptCaption(rcCaption.left + 1, rcCaption.CenterPoint().y);
    const COLORREF clrInactive = at(pxInactive, ptCaption.x, ptCaption.y);
    EXPECT_TRUE(clrInactive == ::GetSysColor(COLOR_INACTIVECAPTION)
                || clrInactive == ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION))
        << std::hex << clrInactive;

    ::SetFocus(m_contentA.GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return m_pSlider->IsFocusInside(); }));
    const auto [rcActive, pxActive] = capture("toolkit_containers_autohide_slider_active.bmp");
    ASSERT_EQ(rcInactive, rcActive);
    const COLORREF clrActive = at(pxActive, ptCaption.x, ptCaption.y);
    EXPECT_TRUE(clrActive == ::GetSysColor(COLOR_ACTIVECAPTION) || clrActive == ::GetSysColor(COLOR_GRADIENTACTIVECAPTION))
        << std::hex << clrActive;
    EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), at(pxActive, w - 1, yMid));
    ::SetFocus(m_frame.GetSafeHwnd());
}

// An auto-hidden tabbed container on the right strip: only the active page's tab shows its
// caption (turned along the strip) and is as long as that caption needs; the other page's
// tab is as long as a tab without text and icon, 20 x 24. Sliding the other page out makes
// it the active one and the lengths change places. A tab tells a tip only when it has a
// tip text of its own: its caption is not one, shown or not.
TEST_F(AutoHide, OnTheRightStripOnlyTheActivePagesTabIsAsLongAsItsCaption)
{
    tiptest::SharedTipScope tipScope;
    ASSERT_NO_FATAL_FAILURE(PinCAndDOnTheRight());
    CExtDynAutoHideArea* pRight = m_areas[3];
    pRight->UpdateTabWnd(true);
    const CRect rcC = pRight->GetItemClientRect(0), rcD = pRight->GetItemClientRect(1);
    // C comes first along the strip; the strip runs downwards.
    EXPECT_EQ(rcC.bottom, rcD.top);
    EXPECT_EQ(rcC.left, rcD.left);
    EXPECT_EQ(24, rcC.Height());
    // "Meldungen" is far longer than the 17 pixels a tab has beyond the minimum.
    EXPECT_GT(rcD.Height(), 24 + 20);
    EXPECT_EQ(rcC.Width(), rcD.Width());
    EXPECT_GE(rcC.Width(), 20);

    // C slides out: now C's tab carries its (longer) caption and D's is the short one.
    pRight->SelectionSet(0, true, true);
    ASSERT_TRUE(PumpUntil([&] { return SliderShows(m_c); }));
    ASSERT_TRUE(pRight->GetItemAt(0)->IsInGroupActive());
    ASSERT_FALSE(pRight->GetItemAt(1)->IsInGroupActive());
    const CRect rcC2 = pRight->GetItemClientRect(0), rcD2 = pRight->GetItemClientRect(1);
    EXPECT_EQ(24, rcD2.Height());
    EXPECT_GT(rcC2.Height(), rcD.Height());
    EXPECT_EQ(rcC2.top, rcC.top);
    EXPECT_EQ(rcC2.bottom, rcD2.top);
    ::SendMessageA(m_pSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    ASSERT_TRUE(SliderClosed());

    // Hovering: D's tab (without its caption now) tells no tip; with a tip text of its own it
    // tells that text over its rectangle.
    ::SetForegroundWindow(m_frame.GetSafeHwnd());
    ::SetActiveWindow(m_frame.GetSafeHwnd());
    auto hover = [&](int nIndex) {
        const CPoint pt = TabCenter(pRight, nIndex);
        ::SetCursorPos(pt.x, pt.y);
        CPoint ptClient = pt;
        pRight->ScreenToClient(&ptClient);
        ::SendMessageA(pRight->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x, ptClient.y));
    };
    hover(1);
    EXPECT_EQ(CString(), tiptest::SharedTip().GetText());
    hover(0);
    EXPECT_EQ(CString(), tiptest::SharedTip().GetText());
    pRight->GetItemAt(1)->TooltipTextSet("Meldungen und Warnungen");
    hover(1);
    EXPECT_EQ(CString("Meldungen und Warnungen"), tiptest::SharedTip().GetText());
    EXPECT_EQ(pRight->GetSafeHwnd(), tiptest::SharedTip().GetOwnerWnd());
    CRect rcTarget = pRight->GetItemClientRect(1);
    ::MapWindowPoints(pRight->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcTarget), 2);
    rcTarget.InflateRect(4, 4);
    EXPECT_EQ(rcTarget, CRect(tiptest::SharedTip().GetTarget()));
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
}

namespace {

// A look that tells whether auto-hide strips show the texts of all their items, and keeps
// the windows it was asked for.
class CStripTextLook : public CExtPaintManager
{
    DECLARE_DYNCREATE(CStripTextLook)
public:
    bool m_bShown = false;
    std::vector<CWnd*> m_asked;
    bool IsAutoHideTabTextShown(CWnd* pWnd) override
    {
        m_asked.push_back(pWnd);
        return m_bShown;
    }
};
IMPLEMENT_DYNCREATE(CStripTextLook, CExtPaintManager)

} // namespace

// Which tabs of a strip carry their texts: mode -1 asks the look as the strip paints, and a
// look that answers true gives every tab its text; modes 0 and 1 decide without asking (only
// the active tab of a group, or every tab).
TEST_F(AutoHide, TheLookDecidesWhetherEveryTabShowsItsTextUnlessTheModeDoes)
{
    PaintManagerScope pmScope;
    CStripTextLook* pLook = new CStripTextLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    ASSERT_NO_FATAL_FAILURE(PinCAndDOnTheRight());
    CExtDynAutoHideArea* pRight = m_areas[3];

    struct Case { int nMode; bool bLookShows; bool bAsked; bool bAllTexts; };
    const Case cases[] = {
        {-1, true, true, true},
        {-1, false, true, false},
        {0, true, false, false},
        {1, false, false, true},
        {-1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode << ", the look says " << c.bLookShows);
        CExtControlBar::g_nAutoHideTabsTextMode = c.nMode;
        pLook->m_bShown = c.bLookShows;
        pLook->m_asked.clear();
        ::RedrawWindow(pRight->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(c.bAsked, !pLook->m_asked.empty());
        for (CWnd* pAsked : pLook->m_asked)
            EXPECT_EQ(static_cast<CWnd*>(pRight), pAsked);
        EXPECT_EQ(c.bAllTexts, (pRight->GetTabWndStyle() & __ETWS_GROUPED_EXPAND_ITEMS) != 0);
        pRight->UpdateTabWnd(true);
        // C's tab is the inactive one: 24 px without its text, far longer with
        // "Ausgabefenster"; D is active and always carries "Meldungen".
        const CRect rcC = pRight->GetItemClientRect(0), rcD = pRight->GetItemClientRect(1);
        if (c.bAllTexts) {
            EXPECT_GT(rcC.Height(), 24 + 40);
        } else {
            EXPECT_EQ(24, rcC.Height());
        }
        EXPECT_GT(rcD.Height(), 24 + 20);
        EXPECT_EQ(rcC.bottom, rcD.top);
    }
}

// The caption buttons in the slider name themselves in the popup menus' tip window when the
// mouse rests on them, as they do on a docked bar.
TEST_F(AutoHide, TheSlidersCaptionButtonsShowTheirNamesInTheTipWindow)
{
    tiptest::SharedTipScope tipScope;
    m_a.SetBarStyle(m_a.GetBarStyle() | CBRS_TOOLTIPS);
    ClickOutA();
    ASSERT_EQ(&tiptest::SharedTip(), m_a.GetNcTipWindow());
    ::SendMessageA(m_pSlider->GetSafeHwnd(), WM_NCPAINT, 0, 0);
    const CRect rcSlider = ScreenRect(m_pSlider->GetSafeHwnd());
    CExtPopupMenuTipWnd& tip = tiptest::SharedTip();
    struct Case { int nButton; const char* text; };
    const Case cases[] = {{0, "Hide"}, {1, "Auto Hide"}};
    for (const Case& c : cases) {
        CExtBarNcAreaButton* pButton = m_a.GetNcButton(c.nButton);
        ASSERT_NE(nullptr, pButton) << c.text;
        ASSERT_TRUE(pButton->QueryVisible()) << c.text;
        ASSERT_FALSE(pButton->IsEmpty()) << c.text;
        CRect rcButton = pButton->m_rc;
        rcButton.OffsetRect(rcSlider.TopLeft());
        SendMouse({MouseInput(0, rcButton.CenterPoint())});
        ASSERT_TRUE(PumpUntil([&] {
            return tip.GetSafeHwnd() != nullptr && ::IsWindowVisible(tip.GetSafeHwnd()) && tip.GetText() == c.text;
        }, 5000)) << c.text;
        EXPECT_EQ(rcButton, CRect(tip.GetTarget())) << c.text;
        EXPECT_EQ(m_a.GetSafeHwnd(), tip.GetOwnerWnd()) << c.text;
        EXPECT_EQ(6, tip.GetTipKind()) << c.text;
        EXPECT_TRUE(SliderShows(m_a)) << c.text;
    }
}

namespace {

// The same frame laid out right to left from its creation on.
class AutoHideRtl : public AutoHide
{
protected:
    void SetUp() override
    {
        m_dwFrameExStyle = WS_EX_LAYOUTRTL;
        AutoHide::SetUp();
    }
    // The frame's client area on the screen.
    CRect ClientOnScreen()
    {
        CRect rc;
        ::GetClientRect(m_frame.GetSafeHwnd(), &rc);
        ::MapWindowPoints(m_frame.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        rc.NormalizeRect();
        return rc;
    }
};

} // namespace

// A frame laid out right to left mirrors its sides, and a side's strip, slider and edge band
// go with the dock bar of that side. The left dock bar stands at the screen's right, its
// strip just inside it and the view inside that; the left slider comes out of its strip
// towards the middle with its frame and the edge to drag (HTLEFT) on the screen's left. The
// right side the other way round. The top edge band runs left to right on the screen too.
TEST_F(AutoHideRtl, EachSidesStripSliderAndEdgeBandGoWithItsDockBar)
{
    m_frame.ExtDockBar(kRightAutoHide)->DockControlBar(&m_d, nullptr, false, false);
    ASSERT_TRUE(m_a.AutoHideModeSet(true, false, true, true));
    ASSERT_TRUE(m_c.AutoHideModeSet(true, false, true, true));
    m_frame.RecalcLayout();
    PumpPending();
    const CRect rcClient = ClientOnScreen();
    const CRect rcView = ScreenRect(m_frame.m_wndClient.GetSafeHwnd());
    ASSERT_GT(rcView.Width(), 200);

    struct Side
    {
        const char* what;
        CMetricBar* pBar;
        CExtDynAutoHideArea* pArea;
        UINT nDockBar;
        bool bAtScreenRight;
        LRESULT nInnerHit;
    };
    const Side sides[] = {
        {"left", &m_a, m_areas[2], kLeftAutoHide, true, HTLEFT},
        {"right", &m_c, m_areas[3], kRightAutoHide, false, HTRIGHT},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.what);
        ASSERT_TRUE(HasVisibleStyle(side.pArea->GetSafeHwnd()));
        CExtDockBar* pDock = m_frame.ExtDockBar(side.nDockBar);
        const CRect rcDock = ScreenRect(pDock->GetSafeHwnd());
        const CRect rcStrip = ScreenRect(side.pArea->GetSafeHwnd());
        ASSERT_GT(rcDock.Width(), 0);
        ASSERT_GT(rcStrip.Width(), 0);
        EXPECT_EQ(rcDock.top, rcStrip.top);
        EXPECT_EQ(rcDock.bottom, rcStrip.bottom);
        if (side.bAtScreenRight) {
            EXPECT_EQ(rcClient.right, rcDock.right);
            EXPECT_EQ(rcDock.left, rcStrip.right);
            EXPECT_EQ(rcStrip.left, rcView.right);
            // The band where a bar dropped docks at this side covers the strip.
            EXPECT_EQ(CRect(rcStrip.left, rcDock.top, rcDock.left, rcDock.bottom), pDock->GetInnerEdge());
        } else {
            EXPECT_EQ(rcClient.left, rcDock.left);
            EXPECT_EQ(rcDock.right, rcStrip.left);
            EXPECT_EQ(rcStrip.right, rcView.left);
            EXPECT_EQ(CRect(rcDock.right, rcDock.top, rcStrip.right, rcDock.bottom), pDock->GetInnerEdge());
        }

        m_pSlider->AutoHideSlideShow(side.pBar, true, false);
        ASSERT_TRUE(SliderShows(*side.pBar));
        const HWND hSlider = m_pSlider->GetSafeHwnd();
        const CRect rcSlider = ScreenRect(hSlider);
        EXPECT_EQ(180, rcSlider.Width());
        EXPECT_EQ(rcView.top, rcSlider.top);
        EXPECT_EQ(rcView.bottom, rcSlider.bottom);
        CRect rcSliderClient;
        ::GetClientRect(hSlider, &rcSliderClient);
        ::MapWindowPoints(hSlider, nullptr, reinterpret_cast<POINT*>(&rcSliderClient), 2);
        const int y = rcSlider.CenterPoint().y;
        const CPoint ptInner(side.bAtScreenRight ? rcSlider.left + 2 : rcSlider.right - 3, y);
        const CPoint ptOuter(side.bAtScreenRight ? rcSlider.right - 3 : rcSlider.left + 2, y);
        if (side.bAtScreenRight) {
            EXPECT_EQ(rcStrip.left, rcSlider.right);
            // 5 pixels of frame on the inner side, 2 on the outer one.
            EXPECT_EQ(5, rcSliderClient.left - rcSlider.left);
            EXPECT_EQ(2, rcSlider.right - rcSliderClient.right);
        } else {
            EXPECT_EQ(rcStrip.right, rcSlider.left);
            EXPECT_EQ(5, rcSlider.right - rcSliderClient.right);
            EXPECT_EQ(2, rcSliderClient.left - rcSlider.left);
        }
        EXPECT_EQ(side.nInnerHit, ::SendMessageA(hSlider, WM_NCHITTEST, 0, MAKELPARAM(ptInner.x, ptInner.y)));
        EXPECT_EQ(LRESULT(HTCLIENT), ::SendMessageA(hSlider, WM_NCHITTEST, 0, MAKELPARAM(ptOuter.x, ptOuter.y)));
        m_pSlider->AutoHideSlideShow(side.pBar, false, false);
        EXPECT_TRUE(SliderClosed());
    }

    // The top dock bar's band: from the client area's left end to its right end on the screen.
    const CRect rcTopDock = ScreenRect(m_frame.ExtDockBar(kTopAutoHide)->GetSafeHwnd());
    EXPECT_EQ(CRect(rcClient.left, rcTopDock.bottom, rcClient.right, rcTopDock.bottom),
              m_frame.ExtDockBar(kTopAutoHide)->GetInnerEdge());
}

// In a right-to-left frame the left strip reaches over the top strip's screen-right end, its
// trailing end, and the right strip over its leading end.
TEST_F(AutoHideRtl, TheLeftStripKeepsTheTopStripsTabsClearOfTheScreensRightEnd)
{
    int h = 0;
    const std::vector<std::pair<int, int>> ends = TopStripEndsAsTheSideStripsFill(h);
    ASSERT_GT(h, 0);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, h}, {h, h}}), ends);
}

// In a right-to-left frame the left slider grows from its strip towards the screen's left in
// sixths, its right edge staying at the strip; the content moves with the inner edge, so it
// keeps to the slider's left. Dragging the inner edge leftwards takes it to the cursor, the
// bar keeps the width, and the edge stops 20 pixels short of the right strip. A picture of
// the slider out.
TEST_F(AutoHideRtl, TheLeftSliderGrowsAndIsDraggedTowardsTheScreensLeft)
{
    PaintManagerScope look;
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    ASSERT_TRUE(m_c.AutoHideModeSet(true, false, true, true));
    ASSERT_TRUE(m_a.AutoHideModeSet(true, false, true, true));
    PumpPending();
    const CRect rcStrip = ScreenRect(Left()->GetSafeHwnd());
    const CRect rcRightStrip = ScreenRect(m_areas[3]->GetSafeHwnd());
    ASSERT_LT(rcRightStrip.right, rcStrip.left);
    {
        PlacementRecorder slider(m_pSlider->GetSafeHwnd());
        PlacementRecorder content(m_contentA.GetSafeHwnd());
        Click(TabCenter(Left(), Left()->FindItemByLParam(reinterpret_cast<LPARAM>(&m_a))));
        ASSERT_TRUE(PumpUntil([&] { return SliderShows(m_a); }));
        // (A frame laid out right to left hears of each placement of its child twice.)
        std::vector<int> widths = slider.Widths();
        widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
        EXPECT_EQ((std::vector<int>{0, 30, 60, 90, 120, 180}), widths);
        // In the frame's mirrored client coordinates the slider starts at the strip each time.
        for (const PlacementRecorder::Placement& p : slider.m_arr)
            EXPECT_EQ(slider.m_arr.front().rc.left, p.rc.left);
        ASSERT_FALSE(content.m_arr.empty());
        for (const PlacementRecorder::Placement& p : content.m_arr)
            EXPECT_EQ(0, p.rc.left);
    }
    const CRect rc = ScreenRect(m_pSlider->GetSafeHwnd());
    EXPECT_EQ(rcStrip.left, rc.right);
    ASSERT_EQ(180, rc.Width());

    // A picture of the frame with the slider out. The slider's frame shows on its inner side
    // only, the screen's left here, where a 3D frame shows its light colours: the face
    // colour outside, the highlight inside it (as on a right slider of any frame).
    ::RedrawWindow(m_pSlider->GetSafeHwnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    const CRect rcFrame = ScreenRect(m_frame.GetSafeHwnd());
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcFrame);
    ASSERT_EQ(size_t(rcFrame.Width() * rcFrame.Height()), px.size());
    EXPECT_TRUE(telvtest::WriteBmpFile(px, rcFrame.Width(), rcFrame.Height(),
                                       telvtest::BesideTestProgram("toolkit_containers_autohide_rtl.bmp")));
    auto at = [&](int x, int y) {
        return px[static_cast<size_t>(y - rcFrame.top) * static_cast<size_t>(rcFrame.Width())
                  + static_cast<size_t>(x - rcFrame.left)];
    };
    const int yMid = rc.top + 60;
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), at(rc.left, yMid));
    EXPECT_EQ(::GetSysColor(COLOR_3DHIGHLIGHT), at(rc.left + 1, yMid));
    EXPECT_NE(::GetSysColor(COLOR_3DDKSHADOW), at(rc.right - 1, yMid));
    EXPECT_NE(::GetSysColor(COLOR_3DSHADOW), at(rc.right - 2, yMid));
    EXPECT_NE(::GetSysColor(COLOR_3DHIGHLIGHT), at(rc.right - 2, yMid));

    const CPoint ptDown(rc.left + 2, rc.CenterPoint().y);
    ASSERT_EQ(LRESULT(HTLEFT), ::SendMessageA(m_pSlider->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptDown.x, ptDown.y)));
    SendMouse({MouseInput(0, ptDown), MouseInput(MOUSEEVENTF_LEFTDOWN, ptDown)});
    ASSERT_TRUE(PumpUntil([&] { return m_pSlider->IsResizing(); }));
    SendMouse({MouseInput(0, ptDown - CPoint(30, 0)), MouseInput(0, ptDown - CPoint(60, 0))});
    // The edge goes to the cursor.
    ASSERT_TRUE(PumpUntil([&] { return ScreenRect(m_pSlider->GetSafeHwnd()).left == ptDown.x - 60; }));
    SendMouse({MouseInput(MOUSEEVENTF_LEFTUP, ptDown - CPoint(60, 0))});
    ASSERT_TRUE(PumpUntil([&] { return !m_pSlider->IsResizing(); }));
    EXPECT_EQ(238, m_a.GetAutoHideWidth());
    EXPECT_EQ(rcStrip.left, ScreenRect(m_pSlider->GetSafeHwnd()).right);
    CRect rcClient;
    ::GetClientRect(m_pSlider->GetSafeHwnd(), &rcClient);
    EXPECT_EQ(rcClient.Size(), ScreenRect(m_contentA.GetSafeHwnd()).Size());

    const CPoint ptDown2(rcStrip.left - 238 + 2, rc.CenterPoint().y);
    // Far beyond the frame: at the screen's left end.
    const CPoint ptFar(0, ptDown2.y);
    SendMouse({MouseInput(0, ptDown2), MouseInput(MOUSEEVENTF_LEFTDOWN, ptDown2),
               MouseInput(0, ptDown2 - CPoint(100, 0))});
    ASSERT_TRUE(PumpUntil([&] { return ScreenRect(m_pSlider->GetSafeHwnd()).left == ptDown2.x - 100; }));
    SendMouse({MouseInput(0, ptFar)});
    ASSERT_TRUE(PumpUntil([&] { return ScreenRect(m_pSlider->GetSafeHwnd()).left == rcRightStrip.right + 20; }));
    SendMouse({MouseInput(MOUSEEVENTF_LEFTUP, ptFar)});
    ASSERT_TRUE(PumpUntil([&] { return !m_pSlider->IsResizing(); }));
    EXPECT_EQ(rcStrip.left - rcRightStrip.right - 20, m_a.GetAutoHideWidth());
    EXPECT_EQ(rcStrip.left, ScreenRect(m_pSlider->GetSafeHwnd()).right);
}
