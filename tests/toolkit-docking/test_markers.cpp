// Dock markers: the drop code of each marker, the highlight areas of a side and of the tab
// request (mirrored in a right-to-left frame), fading on timer 88 and no fading at 8 bits
// per pixel or without layered windows, and the drag classifying a point over a marker.
#include "docking_support.h"

#include "CExtDynDockMarkerWnd.h"
#include "ExtPaintFunctions.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const UINT kTopMarkers = AFX_IDW_DOCKBAR_TOP;

class ScreenDepthScope
{
public:
    explicit ScreenDepthScope(int nBits) { OverrideScreenColorDepth(nBits); }
    ~ScreenDepthScope() { OverrideScreenColorDepth(0); }
};

class LayeredScope
{
public:
    explicit LayeredScope(bool bOn) : m_bOld(CExtDynDockMarkerWnd::g_bLayeredWindows)
    {
        CExtDynDockMarkerWnd::g_bLayeredWindows = bOn;
    }
    ~LayeredScope() { CExtDynDockMarkerWnd::g_bLayeredWindows = m_bOld; }

private:
    bool m_bOld;
};

class Markers : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CMetricBar m_t, m_b;
    CWnd m_view;
    CExtBitmap m_bmpNone;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(600, 500));
        ASSERT_TRUE(m_frame.AddBar(m_t, "T", 0x7800));
        ASSERT_TRUE(m_frame.AddBar(m_b, "B", 0x7801));
        m_t.m_sizeDockedH = CSize(300, 160);
        m_b.m_sizeDockedH = CSize(200, 90);
        m_b.m_sizeDockedV = CSize(110, 200);
        m_frame.ExtDockBar(kTopMarkers)->DockControlBar(&m_t, nullptr, false, false);
        m_frame.RecalcLayout();
    }
    void TearDown() override
    {
        CExtDynDockMarkerWnd::DestroyAll();
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    CExtDynDockMarkerWnd* Make(HWND hTarget, int nPos, CRect rc, bool bOuter = false)
    {
        return new CExtDynDockMarkerWnd(&m_b, hTarget, nPos, m_bmpNone, m_bmpNone, m_bmpNone, nullptr, rc,
                                        CPoint(0, 0), bOuter);
    }
};

// For a failure message: the window under a screen point and the visible top-level windows
// from the top of the z-order down (handle, class, rectangle, topmost), so that a failure
// tells which window stood where the marker should have been.
std::string MarkerTestWindowsAt(CPoint pt)
{
    auto describe = [](HWND h) {
        char strClass[64] = {0};
        ::GetClassNameA(h, strClass, sizeof(strClass));
        CRect rc;
        ::GetWindowRect(h, &rc);
        char buf[160];
        std::snprintf(buf, sizeof(buf), "%p %s (%ld,%ld)-(%ld,%ld)%s", static_cast<void*>(h), strClass, rc.left, rc.top,
                      rc.right, rc.bottom, (::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? " topmost" : "");
        return std::string(buf);
    };
    std::string s = "under (" + std::to_string(pt.x) + "," + std::to_string(pt.y) + "): " + describe(::WindowFromPoint(pt))
                    + "; visible top-level windows from the top:";
    for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h))
            s += " [" + describe(h) + "]";
    return s;
}

// Lets the display catch up with the windows shown and destroyed so far. Where a window goes
// off the screen the display exposes the frame below it, and Wine's X11 driver restacks an
// exposed window in its z-order on such an exposure: one handled only after the next markers
// show lifts the frame over the new highlight and, when it comes late enough (a busy
// machine), over the new marker. Reading a screen pixel is answered only after the display
// has carried out everything asked before, with the exposures that caused queued ahead of
// the answer: handling the queue then takes them all in.
void MarkerTestCatchUpWithTheDisplay()
{
    HDC hScreen = ::GetDC(nullptr);
    ::GetPixel(hScreen, 0, 0);
    ::ReleaseDC(nullptr, hScreen);
    PumpPending();
}

} // namespace

TEST_F(Markers, DropCodesByPositionAndTarget)
{
    struct Case { int nPos; int nBar; int nView; int nOuter; };
    const Case cases[] = {
        {0, 22, 18, 14}, {1, 23, 19, 15}, {2, 24, 20, 16}, {3, 25, 21, 17}, {8, 26, 0, 0}, {4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CExtDynDockMarkerWnd bar(&m_b, m_t.GetSafeHwnd(), c.nPos, m_bmpNone, m_bmpNone, m_bmpNone, nullptr,
                                 CRect(0, 0, 10, 10), CPoint(0, 0), false);
        CExtDynDockMarkerWnd view(&m_b, m_frame.m_wndClient.GetSafeHwnd(), c.nPos, m_bmpNone, m_bmpNone,
                                  m_bmpNone, nullptr, CRect(0, 0, 10, 10), CPoint(0, 0), false);
        CExtDynDockMarkerWnd outer(&m_b, nullptr, c.nPos, m_bmpNone, m_bmpNone, m_bmpNone, nullptr,
                                   CRect(0, 0, 10, 10), CPoint(0, 0), true);
        EXPECT_EQ(c.nBar, bar.GetDropCode()) << c.nPos;
        EXPECT_EQ(c.nView, view.GetDropCode()) << c.nPos;
        EXPECT_EQ(c.nOuter, outer.GetDropCode()) << c.nPos;
        EXPECT_EQ(c.nPos != 4, CExtDynDockMarkerWnd::IsValidPosition(c.nPos));
    }
}

TEST_F(Markers, HighlightOfASideAndOfTheTabRequestMirroredRightToLeft)
{
    CRect rcT;
    ::GetWindowRect(m_t.GetSafeHwnd(), &rcT);
    CExtDynDockMarkerWnd* pLeft = Make(m_t.GetSafeHwnd(), 2, CRect(0, 0, 10, 10));
    CRect rc;
    ASSERT_TRUE(pLeft->CalcHighlightRect(rc));
    EXPECT_EQ(CRect(rcT.left, rcT.top, rcT.left + rcT.Width() / 2, rcT.bottom), rc);
    delete pLeft;

    CExtDynDockMarkerWnd* pCenter = Make(m_t.GetSafeHwnd(), 8, CRect(0, 0, 10, 10));
    CRect rcTab;
    ASSERT_TRUE(pCenter->CalcHighlightRect(rc, &rcTab));
    EXPECT_EQ(rcT, rc);
    EXPECT_EQ(CRect(8, rcT.Height() - 18, 44, rcT.Height()), rcTab);
    // Right to left: the tab at the right end.
    const LONG dwEx = ::GetWindowLongA(m_frame.GetSafeHwnd(), GWL_EXSTYLE);
    ::SetWindowLongA(m_frame.GetSafeHwnd(), GWL_EXSTYLE, dwEx | WS_EX_LAYOUTRTL);
    ASSERT_TRUE(pCenter->CalcHighlightRect(rc, &rcTab));
    ::SetWindowLongA(m_frame.GetSafeHwnd(), GWL_EXSTYLE, dwEx);
    EXPECT_EQ(CRect(rcT.Width() - 44, rcT.Height() - 18, rcT.Width() - 8, rcT.Height()), rcTab);
    delete pCenter;

    // Outer markers: a band of the dragged bar's docked thickness (at least 30) along the
    // side of the area the four markers span (100, 100, 500, 400), widened by the theme's
    // margins (5 on every side for the default theme's marker style).
    RECT rcMargins{0, 0, 0, 0};
    g_PaintManagerHolder.GetCurrentPaintManager()->GetDockMarkerMargins(rcMargins);
    ASSERT_EQ(CRect(5, 5, 5, 5), CRect(rcMargins));
    const CRect places[4] = {CRect(280, 100, 320, 130), CRect(280, 370, 320, 400), CRect(100, 230, 130, 270),
                             CRect(470, 230, 500, 270)};
    for (int i = 0; i < 4; ++i)
        CExtDynDockMarkerWnd::g_arrOuter.push_back(Make(nullptr, i, places[i], true));
    ASSERT_TRUE(CExtDynDockMarkerWnd::g_arrOuter[0]->CalcHighlightRect(rc));
    EXPECT_EQ(CRect(95, 95, 505, 185), rc);
    ASSERT_TRUE(CExtDynDockMarkerWnd::g_arrOuter[3]->CalcHighlightRect(rc));
    EXPECT_EQ(CRect(395, 95, 505, 405), rc);
    m_b.m_sizeDockedH.cy = 10;
    ASSERT_TRUE(CExtDynDockMarkerWnd::g_arrOuter[1]->CalcHighlightRect(rc));
    EXPECT_EQ(CRect(95, 375, 505, 405), rc);
}

TEST_F(Markers, FadingStepsOnTimer88AndNoneAt8BitsOrWithoutLayeredWindows)
{
    {
        ScreenDepthScope depth(32);
        LayeredScope layered(true);
        CExtDynDockMarkerWnd* p = Make(m_t.GetSafeHwnd(), 0, CRect(10, 10, 40, 40));
        ASSERT_NE(nullptr, p->GetSafeHwnd());
        p->AnimateShow(true);
        EXPECT_TRUE(p->IsAnimating());
        EXPECT_EQ(25, p->m_nAlpha);
        const int expected[] = {50, 75, 100};
        for (int n : expected) {
            ::SendMessageA(p->GetSafeHwnd(), WM_TIMER, CExtDynDockMarkerWnd::timerFade, 0);
            EXPECT_EQ(n, p->m_nAlpha);
        }
        ::SendMessageA(p->GetSafeHwnd(), WM_TIMER, CExtDynDockMarkerWnd::timerFade, 0);
        EXPECT_FALSE(p->IsAnimating());
        EXPECT_TRUE(HasVisibleStyle(p->GetSafeHwnd()));
        EXPECT_FALSE(::KillTimer(p->GetSafeHwnd(), CExtDynDockMarkerWnd::timerFade));
        delete p;
    }
    const struct { int nBits; bool bLayered; } noFade[] = {{8, true}, {32, false}};
    for (const auto& c : noFade) {
        ScreenDepthScope depth(c.nBits);
        LayeredScope layered(c.bLayered);
        CExtDynDockMarkerWnd* p = Make(m_t.GetSafeHwnd(), 0, CRect(10, 10, 40, 40));
        p->AnimateShow(true);
        EXPECT_FALSE(p->IsAnimating()) << c.nBits;
        EXPECT_TRUE(HasVisibleStyle(p->GetSafeHwnd())) << c.nBits;
        EXPECT_FALSE(::KillTimer(p->GetSafeHwnd(), CExtDynDockMarkerWnd::timerFade)) << c.nBits;
        delete p;
    }
}

TEST_F(Markers, ADragOverAMarkerTakesItsCode)
{
    CRect rcT;
    ::GetWindowRect(m_t.GetSafeHwnd(), &rcT);
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    CExtDynDockMarkerWnd* p = Make(m_t.GetSafeHwnd(), 1, CRect(rcT.CenterPoint(), CSize(30, 30)));
    CExtDynDockMarkerWnd::g_arrInner.push_back(p);
    p->ShowMarker(true);
    ::SetWindowPos(p->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const int nOld = CExtControlBar::g_nDockMarkerStyle;
    CExtControlBar::g_nDockMarkerStyle = 1;
    CExtControlBar::g_DragStateCur.m_pBar = &m_b;
    CExtControlBar::g_DragStateCur.Reset(false);
    m_b.ClassifyDragPoint(rcT.CenterPoint() + CPoint(15, 15), false);
    const int nCode = CExtControlBar::g_DragStateCur.m_nCode;
    CWnd* pTarget = CExtControlBar::g_DragStateCur.m_pTarget;
    CExtControlBar::g_DragStateCur.SetTarget(nullptr);
    CExtControlBar::g_DragStateCur.Reset(true);
    CExtControlBar::g_DragStateCur.m_pBar = nullptr;
    CExtControlBar::g_nDockMarkerStyle = nOld;
    EXPECT_EQ(23, nCode);
    EXPECT_EQ(&m_t, pTarget);
}

// The central area the outer markers go round is the client area the frame's layout leaves
// between its dock bars: with bars at the top and at the bottom it keeps the height between
// them (T 160 high at the top, B 90 high at the bottom, of a client area 500 high).
TEST_F(Markers, TheCentralAreaLiesBetweenTheBarsAtTheTopAndAtTheBottom)
{
    m_frame.ExtDockBar(AFX_IDW_DOCKBAR_BOTTOM)->DockControlBar(&m_b, nullptr, false, false);
    SetClientSize(m_frame, 600, 500);
    CRect rcClient;
    ::GetClientRect(m_frame.GetSafeHwnd(), &rcClient);
    ::MapWindowPoints(m_frame.GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    const CRect rcTop = RectIn(m_frame.ExtDockBar(kTopMarkers)->GetSafeHwnd(), nullptr);
    const CRect rcBottom = RectIn(m_frame.ExtDockBar(AFX_IDW_DOCKBAR_BOTTOM)->GetSafeHwnd(), nullptr);
    ASSERT_EQ(160, RectIn(m_t.GetSafeHwnd(), nullptr).Height());
    ASSERT_EQ(90, RectIn(m_b.GetSafeHwnd(), nullptr).Height());
    // Measured while the frame is hidden and once it shows.
    for (bool bShown : {false, true}) {
        if (bShown)
            ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
        const CRect rcCentral = CExtDynDockMarkerWnd::CalcCentralArea(&m_frame);
        EXPECT_EQ(CRect(rcClient.left, rcTop.bottom, rcClient.right, rcBottom.top), rcCentral) << bShown;
        EXPECT_EQ(500 - rcTop.Height() - rcBottom.Height(), rcCentral.Height()) << bShown;
        EXPECT_GE(rcCentral.Height(), 500 - 160 - 90 - 2) << bShown;
    }
}

// A marker's highlight shows where the drop goes and never stands between the cursor and a
// marker: the window under a point of the marker is the marker, under a point of the
// highlighted area beside it the bar there, with and without layered windows. (Otherwise
// the highlight of a marker just hovered takes the cursor off that marker, and the drop
// there is lost.)
TEST_F(Markers, TheHighlightIsNeverTheWindowUnderTheCursor)
{
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_frame.RecalcLayout();
    MarkerTestCatchUpWithTheDisplay();
    CRect rcT;
    ::GetWindowRect(m_t.GetSafeHwnd(), &rcT);
    ASSERT_GT(rcT.Height(), 100);
    // The bottom marker in the lower half of T, which its highlight covers.
    const CRect rcMarker(rcT.CenterPoint().x - 12, rcT.bottom - 40, rcT.CenterPoint().x + 12, rcT.bottom - 14);
    const CPoint ptMarker = rcMarker.CenterPoint();
    const CPoint ptBeside(rcT.left + 20, rcT.bottom - 20);
    for (const bool bLayered : {true, false}) {
        SCOPED_TRACE(bLayered ? "layered" : "not layered");
        LayeredScope layered(bLayered);
        CExtDynDockMarkerWnd* p = Make(m_t.GetSafeHwnd(), 1, rcMarker);
        ASSERT_NE(nullptr, p->GetSafeHwnd());
        CExtDynDockMarkerWnd::g_arrInner.push_back(p);
        p->ShowMarker(true);
        ASSERT_EQ(p->GetSafeHwnd(), ::WindowFromPoint(ptMarker)) << "the marker shows; " << MarkerTestWindowsAt(ptMarker);
        ASSERT_EQ(m_t.GetSafeHwnd(), ::WindowFromPoint(ptBeside)) << MarkerTestWindowsAt(ptBeside);
        ASSERT_TRUE(p->SetHighlight(true));
        ASSERT_NE(nullptr, p->m_pHighlight);
        const HWND hHighlight = p->m_pHighlight->GetSafeHwnd();
        ASSERT_TRUE(::IsWindowVisible(hHighlight));
        CRect rcHighlight;
        ::GetWindowRect(hHighlight, &rcHighlight);
        ASSERT_TRUE(rcHighlight.PtInRect(ptMarker) && rcHighlight.PtInRect(ptBeside)) << "the highlight covers both points";
        // Over the bar: the highlight stands above the frame (else the point beside the marker
        // would show the bar whatever the highlight answers).
        bool bHighlightAboveFrame = false;
        for (HWND h = ::GetTopWindow(nullptr); h != nullptr && h != m_frame.GetSafeHwnd(); h = ::GetWindow(h, GW_HWNDNEXT))
            bHighlightAboveFrame = bHighlightAboveFrame || h == hHighlight;
        EXPECT_TRUE(bHighlightAboveFrame) << MarkerTestWindowsAt(ptBeside);
        EXPECT_EQ(p->GetSafeHwnd(), ::WindowFromPoint(ptMarker))
            << "marker " << p->GetSafeHwnd() << ", highlight " << hHighlight << ", bar T " << m_t.GetSafeHwnd() << "; "
            << MarkerTestWindowsAt(ptMarker);
        EXPECT_EQ(m_t.GetSafeHwnd(), ::WindowFromPoint(ptBeside)) << MarkerTestWindowsAt(ptBeside);
        CExtDynDockMarkerWnd::DestroyAll();
        // The next markers go where these stood: the frame's exposure comes first.
        MarkerTestCatchUpWithTheDisplay();
    }
}

namespace {

// A bar that takes no other bar as a tab.
class CNoTabsBar : public CMetricBar
{
public:
    bool CanTabWith(CExtControlBar* pBar) const override
    {
        (void)pBar;
        return false;
    }
};

} // namespace

// The compass over a bar under the cursor has the centre (tab) marker exactly when the bar and
// the dragged bar take each other as tabs; its four side markers are there either way.
TEST_F(Markers, TheCompassOverABarHasTheCentreMarkerOnlyWhenTheBarsTakeEachOtherAsTabs)
{
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    CNoTabsBar noTabs;
    ASSERT_TRUE(m_frame.AddBar(noTabs, "N", 0x7802));
    noTabs.m_sizeDockedH = CSize(300, 160);
    struct Case { const char* what; CMetricBar* pTarget; bool bCentre; };
    const Case cases[] = {
        {"a bar that takes tabs", &m_t, true},
        {"a bar that takes no tabs", &noTabs, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Floating on its own: the inner markers go round it.
        c.pTarget->FloatBar(200, 150);
        PumpPending();
        ASSERT_TRUE(c.pTarget->IsFloating());
        CRect rcTarget;
        ::GetWindowRect(c.pTarget->GetSafeHwnd(), &rcTarget);
        CExtDynDockMarkerWnd::RefreshInnerMarkers(&m_b, &m_frame, rcTarget.CenterPoint());
        EXPECT_EQ(c.pTarget->GetSafeHwnd(), CExtDynDockMarkerWnd::g_hWndInnerTarget);
        std::vector<int> positions;
        for (CExtDynDockMarkerWnd* p : CExtDynDockMarkerWnd::g_arrInner)
            positions.push_back(p->m_nPosition);
        std::sort(positions.begin(), positions.end());
        const std::vector<int> expected = c.bCentre ? std::vector<int>{0, 1, 2, 3, 4, 8} : std::vector<int>{0, 1, 2, 3, 4};
        EXPECT_EQ(expected, positions);
        CExtDynDockMarkerWnd::DestroyAll();
        c.pTarget->ShowWindow(SW_HIDE);
        if (CFrameWnd* pMini = c.pTarget->GetParentFrame())
            pMini->ShowWindow(SW_HIDE);
    }
    noTabs.DestroyWindow();
}
