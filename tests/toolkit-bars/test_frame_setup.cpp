// The frame docking set-up: the four outer dock bars replace the framework's dock bars on the
// requested sides, the toolkit's floating frame class, repeated calls, bars that enable
// docking for their frame, bar enumeration on a docked frame and the caption double click.
#include "bars_harness.h"
#include "docked_bars.h"

#include "CExtMiniDockFrameWnd.h"

namespace {

struct Side { UINT nID; DWORD dwStyle; };
const Side kSides[] = {
    {AFX_IDW_DOCKBAR_TOP, 0x2800}, {AFX_IDW_DOCKBAR_BOTTOM, 0x8200},
    {AFX_IDW_DOCKBAR_LEFT, 0x1400}, {AFX_IDW_DOCKBAR_RIGHT, 0x4100},
};

int CountPlainDockBars(CFrameWnd* pFrame)
{
    int n = 0;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        if (pBar->IsKindOf(RUNTIME_CLASS(CDockBar)) && !pBar->IsKindOf(RUNTIME_CLASS(CExtDockBar)))
            ++n;
    }
    return n;
}

} // namespace

TEST(FrameSetup, FourOuterDockBarsReplaceTheFrameworksAndStay)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, false));
    frame.EnableDocking(CBRS_ALIGN_ANY);   // plain dock bars first, one bar docked in them
    ASSERT_EQ(4, CountPlainDockBars(&frame));
    CTestFixedBar early;
    ASSERT_TRUE(frame.AddBar(early, "Frueh", 0x7400));
    frame.DockControlBar(&early, AFX_IDW_DOCKBAR_BOTTOM);
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true));
    EXPECT_EQ(0, CountPlainDockBars(&frame));
    // The bar moved with its row into the new dock bar.
    EXPECT_TRUE(::IsWindow(early.GetSafeHwnd()));
    EXPECT_EQ(frame.GetControlBar(AFX_IDW_DOCKBAR_BOTTOM), early.m_pDockBar);
    EXPECT_EQ("[0, Frueh, 0]", DumpBarArray(early.m_pDockBar));
    CControlBar* first[4];
    for (int i = 0; i < 4; ++i) {
        CControlBar* pBar = frame.GetControlBar(kSides[i].nID);
        first[i] = pBar;
        ASSERT_NE(nullptr, pBar) << kSides[i].nID;
        EXPECT_TRUE(pBar->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar))) << kSides[i].nID;
        EXPECT_EQ(kSides[i].dwStyle, pBar->m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) << kSides[i].nID;
        const DWORD dwWnd = static_cast<DWORD>(::GetWindowLongA(pBar->GetSafeHwnd(), GWL_STYLE));
        EXPECT_EQ(0x56000000u, dwWnd & 0x56000000u) << std::hex << dwWnd;
        EXPECT_EQ(0u, static_cast<CExtDockBar*>(pBar)->GetCircleNo());
        char cls[64] = "";
        ::GetClassNameA(pBar->GetSafeHwnd(), cls, sizeof(cls));
        EXPECT_STREQ("ZidiZAZ-DockBar", cls);
    }
    EXPECT_EQ(RUNTIME_CLASS(CExtMiniDockFrameWnd), frame.m_pFloatingFrameClass);
    // A second call keeps the same four objects.
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first[i], frame.GetControlBar(kSides[i].nID));
    EXPECT_EQ(0, CountPlainDockBars(&frame));
    // Top and bottom span the frame's width, left and right fit between them.
    CTestFixedBar top, left;
    ASSERT_TRUE(AddDockedBars(frame, {{top, "Oben", 0x7401, AFX_IDW_DOCKBAR_TOP},
                                      {left, "Links", 0x7402, AFX_IDW_DOCKBAR_LEFT}}));
    frame.LayoutNow();
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    // The 80 x 24 bars: the top row is 24 high, the left column 80 wide.
    EXPECT_EQ(CRect(0, 0, rcClient.right, 24), RectIn(first[0]->GetSafeHwnd(), frame.GetSafeHwnd()));
    EXPECT_EQ(24, RectIn(first[2]->GetSafeHwnd(), frame.GetSafeHwnd()).top);
    EXPECT_EQ(80, RectIn(first[2]->GetSafeHwnd(), frame.GetSafeHwnd()).Width());
    EXPECT_EQ(CRect(80, 24, rcClient.right, rcClient.bottom - 24), RectIn(frame.m_wndClient.GetSafeHwnd(), frame.GetSafeHwnd()));
    frame.DestroyWindow();
}

// The sides are replaced in the order top, bottom, left, right, each of them asked for: the
// first side the dock style leaves out ends the set-up with false, that side and the ones
// after it keep what they had, the floating frame class stays the framework's.
TEST(FrameSetup, ASideLeftOutEndsTheSetUpThere)
{
    struct Case
    {
        const char* what;
        DWORD dwStyle;
        bool bResult;
        bool bReplaced[4];   // top, bottom, left, right
    };
    const Case cases[] = {
        {"left and right: stops at the top", CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT, false, {false, false, false, false}},
        {"top and left: stops at the bottom", CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT, false, {true, false, false, false}},
        {"all but the right", CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM | CBRS_ALIGN_LEFT, false, {true, true, true, false}},
        {"all four", CBRS_ALIGN_ANY, true, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDockTestFrame frame;
        ASSERT_TRUE(frame.CreateFrame(640, 480, false));
        frame.EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_EQ(c.bResult, CExtControlBar::FrameEnableDocking(&frame, c.dwStyle, true));
        int nPlain = 0;
        for (int i = 0; i < 4; ++i) {
            CControlBar* pDock = frame.GetControlBar(kSides[i].nID);
            ASSERT_NE(nullptr, pDock) << i;
            EXPECT_EQ(c.bReplaced[i], pDock->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar)) != FALSE) << i;
            nPlain += c.bReplaced[i] ? 0 : 1;
        }
        EXPECT_EQ(nPlain, CountPlainDockBars(&frame));
        EXPECT_EQ(c.bResult ? RUNTIME_CLASS(CExtMiniDockFrameWnd) : RUNTIME_CLASS(CMiniDockFrameWnd),
                  frame.m_pFloatingFrameClass);
        frame.DestroyWindow();
    }
    EXPECT_FALSE(CExtControlBar::FrameEnableDocking(nullptr, CBRS_ALIGN_ANY, true));
}

TEST(FrameSetup, ResizableBarsEnableDockingForTheirFrameFixedOnesDoNot)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480, false));
    CTestFixedBar tools;
    ASSERT_TRUE(frame.AddBar(tools, "Werkzeuge", 0x7403));
    EXPECT_EQ(nullptr, frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
    CTestResizableBar panel;
    ASSERT_TRUE(frame.AddBar(panel, "Panel", 0x7404));
    for (const Side& s : kSides) {
        CControlBar* pBar = frame.GetControlBar(s.nID);
        ASSERT_NE(nullptr, pBar);
        EXPECT_TRUE(pBar->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar)));
    }
    EXPECT_EQ(RUNTIME_CLASS(CExtMiniDockFrameWnd), frame.m_pFloatingFrameClass);
    frame.DestroyWindow();
}

TEST(FrameSetup, CollectFrameBarsByKindStateSideAndPoint)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480));
    CTestFixedBar tools;
    CTestResizableBar left, right, hidden;
    ASSERT_TRUE(AddDockedBars(frame, {{tools, "Werkzeuge", 0x7410, AFX_IDW_DOCKBAR_TOP},
                                      {left, "Links", 0x7411, AFX_IDW_DOCKBAR_LEFT},
                                      {right, "Rechts", 0x7412, AFX_IDW_DOCKBAR_RIGHT},
                                      {hidden, "Versteckt", 0x7413, AFX_IDW_DOCKBAR_LEFT}}));
    frame.ShowControlBar(&hidden, FALSE, FALSE);
    frame.LayoutNow();
    // A bar of another frame is never listed.
    CDockTestFrame other;
    ASSERT_TRUE(other.CreateFrame(300, 200));
    CTestResizableBar foreign;
    ASSERT_TRUE(other.AddBar(foreign, "Fremd", 0x7414));
    other.DockControlBar(&foreign, AFX_IDW_DOCKBAR_LEFT);

    CRect rcLeft;
    ::GetWindowRect(left.GetSafeHwnd(), &rcLeft);
    struct Row { const char* what; CExtControlBar* pExclude; DWORD dwFlags; CPoint pt; std::vector<CExtControlBar*> expected; };
    const Row rows[] = {
        {"all", nullptr, 0xFFF, {}, {&tools, &left, &right, &hidden}},
        {"all but one", &right, 0xFFF, {}, {&tools, &left, &hidden}},
        {"visible fixed", nullptr, 0x1 | 0x100, {}, {&tools}},
        {"hidden left", nullptr, 0x20 | 0x200, {}, {&hidden}},
        {"visible resizable on the left", nullptr, 0x2 | 0x20 | 0x100, {}, {&left}},
        {"floating", nullptr, 0x80, {}, {}},
        {"first under a point", nullptr, 0x8000, rcLeft.CenterPoint(), {&left}},
        {"in the client area", nullptr, 0x10000 | 0x100, rcLeft.CenterPoint(), {&left}},
        {"nothing under a point outside", nullptr, 0x8000, CPoint(-500, -500), {}},
    };
    for (const Row& r : rows) {
        std::vector<CExtControlBar*> arr{&foreign};
        CExtControlBar::CollectFrameBars(r.pExclude, &frame, arr, r.dwFlags, r.pt);
        EXPECT_EQ(r.expected, arr) << r.what;
    }
    // Floated, the resizable bar is listed as floating.
    right.FloatBar(700, 100, CBRS_ALIGN_TOP);
    std::vector<CExtControlBar*> arr;
    CExtControlBar::CollectFrameBars(nullptr, &frame, arr, 0x80);
    EXPECT_EQ(std::vector<CExtControlBar*>{&right}, arr);
    other.DestroyWindow();
    frame.DestroyWindow();
}

TEST(FrameSetup, CaptionDoubleClickFloatsADockedResizableBarOnly)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 480));
    CTestResizableBar panel;
    ASSERT_TRUE(frame.AddBar(panel, "Panel", 0x7420));
    frame.DockControlBar(&panel, AFX_IDW_DOCKBAR_LEFT);
    frame.LayoutNow();
    EXPECT_FALSE(panel.IsFloating());
    EXPECT_TRUE(panel.IsDockedAtLeft());
    EXPECT_TRUE(panel.IsDockedVertically());

    ::SendMessageA(panel.GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(panel.IsFloating());
    CFrameWnd* pMini = panel.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    EXPECT_TRUE(pMini->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)));
    EXPECT_EQ(&frame, panel.GetDockingFrame());
    EXPECT_EQ(AFX_IDW_DOCKBAR_FLOAT, panel.GetDockBarCtrlId());

    // Floating, a second double click changes nothing.
    ::SendMessageA(panel.GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(panel.IsFloating());
    EXPECT_EQ(pMini, panel.GetParentFrame());
    frame.DestroyWindow();
}
