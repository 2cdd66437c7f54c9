// The control bar's focus and content services: the dock site's say over focus changes, a
// click activating a bar's parent, a tabbed or auto-hidden bar shown through its command,
// enabling and disabling the content window, the content fitted to the client area, the
// metric query answered by the frame, the name mirrored to a floating frame and the layout
// events shared by the bars of one frame.
#include "bars_harness.h"
#include "docked_bars.h"

#include "CExtDynAutoHideArea.h"
#include "CExtDynAutoHideSlider.h"
#include "CExtDynTabControlBar.h"
#include "CExtMiniDockFrameWnd.h"

#include <string>
#include <vector>

namespace {

// A frame answering the bars' focus and metric queries as a test sets it up, and keeping a
// record of every focus query it was asked.
class CQueryFrame : public CDockTestFrame
{
public:
    bool m_bRefuseFocus = false;
    struct FocusQuery { CExtControlBar* pBar; HWND hWnd; };
    std::vector<FocusQuery> m_arrFocusQueries;
    bool m_bAnswerMetrics = false;
    int m_nMetricQueries = 0;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtControlBar::g_nMsgQueryFocusChangingEnabled) {
            auto* pData = reinterpret_cast<CExtControlBar::QUERY_FOCUS_CHANGING_DATA*>(wParam);
            m_arrFocusQueries.push_back({pData->m_pBar, pData->m_pWndFocus != nullptr ? pData->m_pWndFocus->GetSafeHwnd() : nullptr});
            if (m_bRefuseFocus)
                pData->m_bAllow = FALSE;
            return 0;
        }
        if (nMsg == CExtControlBar::g_nMsgCustomNcAreaQuery) {
            auto* pData = reinterpret_cast<CExtControlBar::CUSTOM_NC_AREA_QUERY_DATA*>(wParam);
            ++m_nMetricQueries;
            if (m_bAnswerMetrics && pData->m_dwValue == 0) {
                pData->m_pBar->SetSeparatorWidth(7);
                pData->m_pBar->SetSeparatorHeight(9);
                pData->m_pBar->SetGripperWidth(31);
                pData->m_pBar->SetGripperHeight(33);
                pData->m_nFlags |= 0x01;
            }
            return 0;
        }
        return CDockTestFrame::WindowProc(nMsg, wParam, lParam);
    }
};

// A plain child window standing for a bar's content.
bool AddContent(CWnd& content, CWnd& parent, UINT nID = 1)
{
    return content.Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Inhalt",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), &parent, nID)
           != FALSE;
}

CRect ClientOf(HWND hWnd)
{
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    return rc;
}

struct CustomQueryScope
{
    bool bOld = CExtControlBar::g_bCustomNcAreaQuery;
    explicit CustomQueryScope(bool bOn) { CExtControlBar::g_bCustomNcAreaQuery = bOn; }
    ~CustomQueryScope() { CExtControlBar::g_bCustomNcAreaQuery = bOld; }
};

struct NoSlideAnimationScope
{
    bool bOut = CExtControlBar::g_bAutoHideNoSlideOutAnimation;
    bool bIn = CExtControlBar::g_bAutoHideNoSlideInAnimation;
    NoSlideAnimationScope()
    {
        CExtControlBar::g_bAutoHideNoSlideOutAnimation = true;
        CExtControlBar::g_bAutoHideNoSlideInAnimation = true;
    }
    ~NoSlideAnimationScope()
    {
        CExtControlBar::g_bAutoHideNoSlideOutAnimation = bOut;
        CExtControlBar::g_bAutoHideNoSlideInAnimation = bIn;
    }
};

} // namespace

// The focus given to a resizable bar goes on to its content unless the dock site refuses it;
// the site is asked with the bar and the window that would get the focus. A fixed bar never
// passes the focus on and never asks.
TEST(BarFocus, TheDockSiteDecidesWhetherTheFocusMovesIntoTheContent)
{
    CQueryFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    CTestResizableBar panel;
    CTestFixedBar tools;
    ASSERT_TRUE(AddDockedBars(frame, {{panel, "Panel", 0x7120, AFX_IDW_DOCKBAR_LEFT},
                                      {tools, "Werkzeuge", 0x7121, AFX_IDW_DOCKBAR_TOP}}));
    frame.LayoutNow();
    CWnd panelContent, toolsContent;
    ASSERT_TRUE(AddContent(panelContent, panel));
    ASSERT_TRUE(AddContent(toolsContent, tools));
    ::SetForegroundWindow(frame.GetSafeHwnd());

    struct Row { CExtControlBar* pBar; bool bRefuse; HWND hFocusAfter; size_t nQueries; };
    const Row rows[] = {
        {&panel, false, panelContent.GetSafeHwnd(), 1},
        {&panel, true, panel.GetSafeHwnd(), 1},
        {&tools, false, tools.GetSafeHwnd(), 0},
    };
    int i = 0;
    for (const Row& r : rows) {
        ::SetFocus(frame.GetSafeHwnd());
        frame.m_bRefuseFocus = r.bRefuse;
        frame.m_arrFocusQueries.clear();
        ::SetFocus(r.pBar->GetSafeHwnd());
        EXPECT_EQ(r.hFocusAfter, ::GetFocus()) << i;
        ASSERT_EQ(r.nQueries, frame.m_arrFocusQueries.size()) << i;
        if (r.nQueries > 0) {
            EXPECT_EQ(r.pBar, frame.m_arrFocusQueries[0].pBar) << i;
            EXPECT_EQ(::GetWindow(r.pBar->GetSafeHwnd(), GW_CHILD), frame.m_arrFocusQueries[0].hWnd) << i;
        }
        ++i;
    }
    EXPECT_FALSE(tools.QueryFocusChangeAllowed(&toolsContent));
    frame.DestroyWindow();
}

// A bar standing alone in a dialog that is not active gives the dialog the focus on a click.
TEST(BarFocus, AClickOnABarInAnInactiveDialogFocusesTheDialog)
{
    CWnd dlg;
    ASSERT_TRUE(dlg.CreateEx(WS_EX_DLGMODALFRAME, "#32770", "Dialog", WS_POPUP | WS_CAPTION, CRect(0, 0, 300, 200), nullptr, 0));
    CTestResizableBar bar;
    ASSERT_TRUE(bar.Create("Panel", &dlg, 0x7122, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    ASSERT_TRUE(bar.IsStandalone());
    ::SetFocus(nullptr);
    ASSERT_EQ(nullptr, ::GetFocus());
    ASSERT_FALSE(bar.IsInActiveWindowChain());
    bar.ActivateOnClick();
    // The dialog passes its focus on to its first control, the bar.
    const HWND hFocus = ::GetFocus();
    EXPECT_TRUE(hFocus == dlg.GetSafeHwnd() || ::IsChild(dlg.GetSafeHwnd(), hFocus));
    bar.DestroyWindow();
    dlg.DestroyWindow();
}

// Shown through its command, a tabbed bar hidden or behind another tab comes to the front of
// its container, which keeps its present size as its docked and floating sizes.
TEST(BarShow, ATabbedBarShownThroughItsCommandComesToTheFront)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    CTestResizableBar a, b;
    ASSERT_TRUE(AddDockedBars(frame, {{a, "A", 0x7123, AFX_IDW_DOCKBAR_LEFT}}));
    ASSERT_TRUE(frame.AddBar(b, "B", 0x7124));
    frame.LayoutNow();
    ASSERT_TRUE(a.DockIntoTabbedContainer(&b, -1, &frame, true));
    frame.LayoutNow();
    auto* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, a.GetTabContainer());
    ASSERT_NE(nullptr, pTabs);
    ASSERT_EQ(pTabs, b.GetTabContainer());
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    ASSERT_NE(nullptr, pStrip);

    struct Row { const char* what; CExtControlBar* pBehind; bool bHideFirst; CExtControlBar* pShow; };
    const Row rows[] = {
        {"behind the other tab", &a, false, &b},
        {"hidden", &b, true, &a},
        {"behind again", &a, false, &b},
    };
    for (const Row& r : rows) {
        pStrip->SelectionSet(pStrip->FindBarTab(r.pBehind), true, true);
        if (r.bHideFirst) {
            frame.ShowControlBar(r.pShow, FALSE, FALSE);
            frame.LayoutNow();
            ASSERT_FALSE(HasVisibleStyle(r.pShow->GetSafeHwnd())) << r.what;
        }
        ASSERT_NE(r.pShow, pTabs->GetSelectedBar()) << r.what;
        pTabs->m_sizeDockedH = pTabs->m_sizeDockedV = pTabs->m_sizeFloated = CSize(1, 1);
        pTabs->SetRowMinimized(false);
        r.pShow->ShowOrToggle(false);
        EXPECT_EQ(r.pShow, pTabs->GetSelectedBar()) << r.what;
        EXPECT_TRUE(HasVisibleStyle(r.pShow->GetSafeHwnd())) << r.what;
        EXPECT_TRUE(pTabs->IsRowMinimized()) << r.what;
        CRect rcTabs;
        ::GetWindowRect(pTabs->GetSafeHwnd(), &rcTabs);
        EXPECT_EQ(rcTabs.Size(), pTabs->m_sizeDockedH) << r.what;
        EXPECT_EQ(rcTabs.Size(), pTabs->m_sizeDockedV) << r.what;
        EXPECT_EQ(rcTabs.Size(), pTabs->m_sizeFloated) << r.what;
        frame.LayoutNow();
        EXPECT_EQ(r.pShow, pTabs->GetSelectedBar()) << r.what;
    }
    frame.DestroyWindow();
}

// An auto-hidden bar shown through its command slides out of its strip and its slider takes
// the focus; shown again while out, it stays out.
TEST(BarShow, AnAutoHiddenBarShownThroughItsCommandSlidesOut)
{
    NoSlideAnimationScope noAnimation;
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    ASSERT_TRUE(CExtDynAutoHideArea::FrameEnableAutoHide(&frame));
    CTestResizableBar panel, other;
    ASSERT_TRUE(AddDockedBars(frame, {{panel, "Panel", 0x7125, AFX_IDW_DOCKBAR_RIGHT},
                                      {other, "Andere", 0x7126, AFX_IDW_DOCKBAR_RIGHT}}));
    CWnd content;
    ASSERT_TRUE(AddContent(content, panel));
    frame.LayoutNow();
    ASSERT_TRUE(other.AutoHideModeSet(true, false, true, true));
    ASSERT_TRUE(panel.AutoHideModeSet(true, false, true, true));
    PumpPending();
    CExtDynAutoHideSlider* pSlider = CExtDynAutoHideArea::SliderOfBar(&panel);
    ASSERT_NE(nullptr, pSlider);
    if (pSlider->IsOut()) {
        ::SendMessageA(pSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
        PumpPending();
    }
    ASSERT_FALSE(pSlider->IsOut());
    // The other bar out first: the command takes its place.
    other.ShowOrToggle(false);
    PumpPending();
    ASSERT_TRUE(pSlider->IsOut());
    ASSERT_EQ(&other, pSlider->GetBarShown());

    ::SetForegroundWindow(frame.GetSafeHwnd());
    panel.ShowOrToggle(false);
    PumpPending();
    EXPECT_TRUE(pSlider->IsOut());
    EXPECT_EQ(&panel, pSlider->GetBarShown());
    EXPECT_TRUE(::IsWindowVisible(pSlider->GetSafeHwnd()));
    const HWND hFocus = ::GetFocus();
    EXPECT_TRUE(hFocus == pSlider->GetSafeHwnd() || ::IsChild(pSlider->GetSafeHwnd(), hFocus));
    int nIndex = -1;
    CExtDynAutoHideArea* pArea = CExtDynAutoHideArea::FindAutoHideArea(&panel, &nIndex);
    ASSERT_NE(nullptr, pArea);
    EXPECT_EQ(nIndex, pArea->SelectionGet());

    panel.ShowOrToggle(true);   // out already: no toggling
    PumpPending();
    EXPECT_TRUE(pSlider->IsOut());
    EXPECT_EQ(&panel, pSlider->GetBarShown());
    EXPECT_TRUE(panel.AutoHideModeGet());
    ::SendMessageA(pSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    PumpPending();
    frame.DestroyWindow();
}

// Disabling and enabling the content reaches the bar's first child; an auto-hidden bar's
// content shown in its slider is reached there; a row container has no content of its own.
TEST(BarContent, DisableAndEnableReachTheContentWhereverItIsShown)
{
    NoSlideAnimationScope noAnimation;
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    ASSERT_TRUE(CExtDynAutoHideArea::FrameEnableAutoHide(&frame));
    CTestResizableBar plain, hidden, x, y;
    ASSERT_TRUE(AddDockedBars(frame, {{plain, "Plain", 0x7127, AFX_IDW_DOCKBAR_LEFT},
                                      {hidden, "Hidden", 0x7128, AFX_IDW_DOCKBAR_RIGHT},
                                      {x, "X", 0x7129, AFX_IDW_DOCKBAR_BOTTOM}}));
    ASSERT_TRUE(frame.AddBar(y, "Y", 0x712A));
    CWnd plainContent, hiddenContent;
    ASSERT_TRUE(AddContent(plainContent, plain));
    ASSERT_TRUE(AddContent(hiddenContent, hidden));
    frame.LayoutNow();
    ASSERT_TRUE(x.DockIntoTabbedContainer(&y, -1, &frame, true));
    CExtControlBar* pTabs = x.GetTabContainer();
    ASSERT_NE(nullptr, pTabs);
    frame.LayoutNow();
    ASSERT_TRUE(hidden.AutoHideModeSet(true, false, true, true));
    PumpPending();
    CExtDynAutoHideSlider* pSlider = CExtDynAutoHideArea::SliderOfBar(&hidden);
    ASSERT_NE(nullptr, pSlider);
    pSlider->AutoHideSlideShow(&hidden, true, false);
    PumpPending();
    ASSERT_EQ(pSlider->GetSafeHwnd(), ::GetParent(hiddenContent.GetSafeHwnd()));
    ASSERT_EQ(nullptr, ::GetWindow(hidden.GetSafeHwnd(), GW_CHILD));

    const HWND hTabsFirst = ::GetWindow(pTabs->GetSafeHwnd(), GW_CHILD);
    ASSERT_NE(nullptr, hTabsFirst);
    struct Row { CExtControlBar* pBar; HWND hContent; };
    const Row rows[] = {
        {&plain, plainContent.GetSafeHwnd()},
        {&hidden, hiddenContent.GetSafeHwnd()},
        {pTabs, nullptr},
    };
    int i = 0;
    for (const Row& r : rows) {
        r.pBar->DisableContent();
        if (r.hContent != nullptr)
            EXPECT_FALSE(::IsWindowEnabled(r.hContent)) << i;
        else
            EXPECT_TRUE(::IsWindowEnabled(hTabsFirst)) << i;
        r.pBar->EnableContent();
        if (r.hContent != nullptr)
            EXPECT_TRUE(::IsWindowEnabled(r.hContent)) << i;
        ++i;
    }
    ::SendMessageA(pSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    PumpPending();
    frame.DestroyWindow();
}

// The single content window fills the client area of a docked bar and stands one pixel in
// from each edge in a floating bar; a bar that lets its child be does not move it.
TEST(BarContent, TheSingleChildFillsTheClientAreaOneInFromAFloatingFramesEdge)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    CTestResizableBar docked, floating, free;
    ASSERT_TRUE(AddDockedBars(frame, {{docked, "Docked", 0x712B, AFX_IDW_DOCKBAR_LEFT},
                                      {floating, "Floating", 0x712C, AFX_IDW_DOCKBAR_RIGHT},
                                      {free, "Free", 0x712D, AFX_IDW_DOCKBAR_BOTTOM}}));
    free.m_nTrackFlags &= ~0x10;
    CWnd a, b, c;
    ASSERT_TRUE(AddContent(a, docked));
    ASSERT_TRUE(AddContent(b, floating));
    ASSERT_TRUE(AddContent(c, free));
    frame.LayoutNow();
    floating.FloatBar(300, 200, CBRS_ALIGN_TOP);
    frame.LayoutNow();
    ASSERT_TRUE(floating.IsFloating());
    for (CExtControlBar* pBar : {&docked, &floating, &free})
        pBar->RepositionSingleChild(-1, -1, true);

    CRect rcFloating = ClientOf(floating.GetSafeHwnd());
    rcFloating.DeflateRect(1, 1);
    struct Row { const char* what; CWnd& child; CExtControlBar& bar; CRect expected; };
    const Row rows[] = {
        {"docked", a, docked, ClientOf(docked.GetSafeHwnd())},
        {"floating", b, floating, rcFloating},
        {"left alone", c, free, CRect(0, 0, 10, 10)},
    };
    for (const Row& r : rows) {
        ASSERT_FALSE(ClientOf(r.bar.GetSafeHwnd()).IsRectEmpty()) << r.what;
        EXPECT_EQ(r.expected, RectIn(r.child.GetSafeHwnd(), r.bar.GetSafeHwnd())) << r.what;
    }
    // A new size of the bar is passed on through WM_SIZE.
    ::SetWindowPos(docked.GetSafeHwnd(), nullptr, 0, 0, 170, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ClientOf(docked.GetSafeHwnd()), RectIn(a.GetSafeHwnd(), docked.GetSafeHwnd()));
    frame.DestroyWindow();
}

// With the custom query on, the frame may answer the bar's metrics itself; left unanswered,
// the look's (or the system's) separator widths are used; with the query off the frame is
// never asked.
TEST(BarMetrics, TheFrameMayAnswerTheMetricQuery)
{
    CQueryFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    CTestResizableBar bar;
    ASSERT_TRUE(AddDockedBars(frame, {{bar, "Panel", 0x712E, AFX_IDW_DOCKBAR_LEFT}}));
    frame.LayoutNow();

    struct Row { bool bQuery; bool bAnswer; int nSepW, nSepH, nGripW, nGripH; bool bAsked; };
    const Row rows[] = {
        {true, true, 7, 9, 31, 33, true},
        {true, false, -1, -1, -1, -1, true},
        {false, true, -1, -1, -1, -1, false},
    };
    int i = 0;
    for (const Row& r : rows) {
        CustomQueryScope scope(r.bQuery);
        frame.m_bAnswerMetrics = r.bAnswer;
        frame.m_nMetricQueries = 0;
        bar.SetSeparatorWidth(1);
        bar.SetSeparatorHeight(1);
        bar.SetGripperWidth(1);
        bar.SetGripperHeight(1);
        ::SendMessageA(bar.GetSafeHwnd(), WM_SETTINGCHANGE, 0, 0);
        EXPECT_EQ(r.bAsked, frame.m_nMetricQueries > 0) << i;
        if (r.nSepW >= 0) {
            EXPECT_EQ(r.nSepW, bar.GetSeparatorWidth()) << i;
            EXPECT_EQ(r.nSepH, bar.GetSeparatorHeight()) << i;
            EXPECT_EQ(r.nGripW, bar.GetGripperWidth()) << i;
            EXPECT_EQ(r.nGripH, bar.GetGripperHeight()) << i;
        } else {
            // Not answered: the separators are set again (never left at the 1 set above).
            EXPECT_NE(1, bar.GetSeparatorWidth()) << i;
            EXPECT_NE(1, bar.GetSeparatorHeight()) << i;
            EXPECT_GT(bar.GetGripperHeight(), 1) << i;
        }
        ++i;
    }
    frame.DestroyWindow();
}

// A floating bar's new name is the name of its floating frame.
TEST(BarText, ANewNameOfAFloatingBarIsItsFramesName)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, true, true));
    CTestResizableBar bar;
    ASSERT_TRUE(AddDockedBars(frame, {{bar, "Panel", 0x712F, AFX_IDW_DOCKBAR_LEFT}}));
    frame.LayoutNow();
    bar.FloatBar(300, 200, CBRS_ALIGN_TOP);
    frame.LayoutNow();
    ASSERT_TRUE(bar.IsFloating());
    CFrameWnd* pMini = bar.GetParentFrame();
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pMini));
    for (const char* strName : {"Messwerte", "Kanal 2", ""}) {
        ::SetWindowTextA(bar.GetSafeHwnd(), strName);
        char text[64] = "?";
        ::GetWindowTextA(pMini->GetSafeHwnd(), text, sizeof(text));
        EXPECT_STREQ(strName, text);
    }
    frame.DestroyWindow();
}

// A layout event broadcast by one bar is in progress at every bar of its frame, none of
// another frame, until the final notice of the same event; a second event meanwhile does not
// replace the first.
TEST(BarLayoutEvents, ABroadcastReachesEveryBarOfTheFrameAndNoOther)
{
    CDockTestFrame frame, other;
    ASSERT_TRUE(frame.CreateFrame());
    ASSERT_TRUE(other.CreateFrame());
    CTestResizableBar a, b;
    CTestFixedBar t;
    CTestResizableBar elsewhere;
    ASSERT_TRUE(AddDockedBars(frame, {{a, "A", 0x7130, AFX_IDW_DOCKBAR_LEFT},
                                      {b, "B", 0x7131, AFX_IDW_DOCKBAR_RIGHT},
                                      {t, "T", 0x7132, AFX_IDW_DOCKBAR_TOP}}));
    ASSERT_TRUE(AddDockedBars(other, {{elsewhere, "E", 0x7133, AFX_IDW_DOCKBAR_LEFT}}));
    frame.LayoutNow();
    other.LayoutNow();

    struct Row { int nEvent; bool bStart; bool bFinal; int nInProgress; };
    const Row rows[] = {
        {2, true, false, 2},    // row resizing starts
        {3, true, false, 2},    // bar resizing meanwhile: the first stays
        {3, false, true, 2},    // its end is not the end of the first
        {2, false, true, 0},    // the first ends
        {5, true, false, 5},
        {5, false, true, 0},
    };
    int i = 0;
    for (const Row& r : rows) {
        a.BroadcastLayoutEvent(r.nEvent, r.bStart, r.bFinal);
        for (CExtControlBar* pBar : {static_cast<CExtControlBar*>(&a), static_cast<CExtControlBar*>(&b),
                                     static_cast<CExtControlBar*>(&t)})
            EXPECT_EQ(r.nInProgress, pBar->GetLayoutEventInProgress()) << i;
        EXPECT_EQ(0, elsewhere.GetLayoutEventInProgress()) << i;
        ++i;
    }
    EXPECT_EQ(0x03, a.GetDelayShowFlags());   // asked while visible
    frame.DestroyWindow();
    other.DestroyWindow();
}
