// The scrollable window base: which bars a total size needs, scroll codes and their limits,
// the mouse wheel, 32-bit positions through toolkit bar controls, and the inner hover bars.
#include "ScrollTestSupport.h"

#include <CExtScrollBar.h>
#include <CExtScrollWnd.h>
#include <ExtScrollBarPaint.h>

using namespace scrolltest;

namespace {

// A surface of a given total size; line 10 pixels, page the client extent.
class Surface : public CExtScrollWnd
{
public:
    // Read by the layout through GetTotalSize. After a change RecalcScrollLayout must be called,
    // as nothing watches this field.
    SIZE m_sizeTotal = {0, 0};
    // Lines for one wheel notch; -1 asks for a whole page.
    int m_nWheelLines = 3;
    bool m_bBarControls = false;
    CExtScrollBar m_barH, m_barV;

    // Stores the size and the bar choice before creating the window, because the virtual methods
    // read them and may be called by messages sent during creation.
    bool Open(CWnd* pParent, const RECT& rc, SIZE sizeTotal, bool bBarControls = false)
    {
        m_sizeTotal = sizeTotal;
        m_bBarControls = bBarControls;
        // Either the window's own bars or the two controls, not both.
        const DWORD dwBars = bBarControls ? 0 : (WS_HSCROLL | WS_VSCROLL);
        if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), "",
                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | dwBars, rc, pParent, 10))
            return false;
        if (bBarControls) {
            // The bars start empty; their place comes from the layout at the end of this method.
            const RECT rcEmpty = {0, 0, 0, 0};
            m_barV.m_nBarKind = 3;
            m_barH.m_nBarKind = 1;
            if (!m_barH.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, rcEmpty, this, 1)
                || !m_barV.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rcEmpty, this, 2))
                return false;
        }
        // Runs after both controls exist, since GetScrollBarCtrl answers null until a bar has its
        // window.
        RecalcScrollLayout();
        return true;
    }
    SIZE GetTotalSize() const override { return m_sizeTotal; }
    SIZE GetLineSize(int) const override { return SIZE{10, 10}; }
    // The page is the visible extent, so it shrinks on one axis when the bar of the other axis
    // appears.
    SIZE GetPageSize(int) const override
    {
        RECT rc;
        QueryClientRect(rc);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
    int GetMouseWheelScrollLines(UINT, short, POINT) override { return m_nWheelLines; }
    // Null means that the window scrolls with its own style bars. The const_cast is needed because
    // the method is const but hands out a pointer through which the bar can be changed.
    CScrollBar* GetScrollBarCtrl(int nBar) const override
    {
        if (!m_bBarControls)
            return nullptr;
        auto* pThis = const_cast<Surface*>(this);
        CExtScrollBar& bar = nBar == SB_HORZ ? pThis->m_barH : pThis->m_barV;
        return bar.GetSafeHwnd() != nullptr ? &bar : nullptr;
    }
    // Asks Windows rather than the toolkit. Element 0 of rgstate describes the bar as a whole; the
    // later elements describe its arrows, shafts and thumb.
    bool StyleBarVisible(int nBar) const
    {
        SCROLLBARINFO sbi = {};
        sbi.cbSize = sizeof(sbi);
        ::GetScrollBarInfo(m_hWnd, nBar == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL, &sbi);
        return (sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
    }
};

class ScrollWndTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_host.Open(500, 500)); }
    // Destroys the surface while the host still exists, then drains messages left in the queue so
    // that they don't reach the next test.
    void TearDown() override
    {
        if (m_surface.GetSafeHwnd() != nullptr)
            m_surface.DestroyWindow();
        Pump();
    }
    // The surface is 200 x 200, and without a border its client area is that size less the bars.
    void Open(SIZE sizeTotal, bool bBarControls = false)
    {
        ASSERT_TRUE(m_surface.Open(&m_host, CRect(20, 20, 220, 220), sizeTotal, bBarControls));
        Pump();
    }
    // lParam stays 0, as in messages from a window's own bars.
    void Scroll(UINT nMessage, UINT nCode)
    {
        m_surface.SendMessage(nMessage, MAKEWPARAM(nCode, 0), 0);
    }

    PaintManagerScope m_pmScope;
    HostWnd m_host;
    Surface m_surface;
};

TEST_F(ScrollWndTest, ALargeSurfaceNeedsBothBarsAndBottomStopsAtTheLimit)
{
    Open(SIZE{1000, 1000});
    EXPECT_TRUE(m_surface.StyleBarVisible(SB_HORZ));
    EXPECT_TRUE(m_surface.StyleBarVisible(SB_VERT));
    // Each bar takes room from the other axis: the height of the horizontal bar shortens the
    // vertical page.
    const int cyPage = 200 - ::GetSystemMetrics(SM_CYHSCROLL);
    const int cxPage = 200 - ::GetSystemMetrics(SM_CXVSCROLL);
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    ::GetScrollInfo(m_surface.m_hWnd, SB_VERT, &si);
    EXPECT_EQ(999, si.nMax);
    EXPECT_EQ(UINT(cyPage), si.nPage);
    Scroll(WM_VSCROLL, SB_BOTTOM);
    // The last position still shows a full page. With a bar 17 high the page is 183 and the limit
    // 1000 - 183 = 817.
    EXPECT_EQ(1000 - cyPage, m_surface.GetScrollPos(SB_VERT));
    Scroll(WM_HSCROLL, SB_BOTTOM);
    EXPECT_EQ(1000 - cxPage, m_surface.GetScrollPos(SB_HORZ));
    // Lines and pages; the end of scrolling changes nothing.
    struct Step { UINT nCode; int nExpected; };
    // Each step starts where the previous one ended. With a page of 183 the positions are 0, 10,
    // 193, 183, 183, 0, and the last line up is held at 0.
    const Step steps[] = {{SB_TOP, 0}, {SB_LINEDOWN, 10}, {SB_PAGEDOWN, 10 + cyPage}, {SB_LINEUP, cyPage},
                          {SB_ENDSCROLL, cyPage}, {SB_PAGEUP, 0}, {SB_LINEUP, 0}};
    for (const Step& s : steps) {
        Scroll(WM_VSCROLL, s.nCode);
        EXPECT_EQ(s.nExpected, m_surface.GetScrollPos(SB_VERT)) << s.nCode;
    }
}

TEST_F(ScrollWndTest, ASmallSurfaceHidesBothBarsAndResetsThePositions)
{
    Open(SIZE{1000, 1000});
    Scroll(WM_VSCROLL, SB_BOTTOM);
    Scroll(WM_HSCROLL, SB_BOTTOM);
    // Makes sure there is a position to reset; otherwise the zeros below would prove nothing.
    ASSERT_GT(m_surface.GetScrollPos(SB_VERT), 0);
    m_surface.m_sizeTotal = SIZE{150, 150};
    m_surface.RecalcScrollLayout();
    EXPECT_FALSE(m_surface.StyleBarVisible(SB_HORZ));
    EXPECT_FALSE(m_surface.StyleBarVisible(SB_VERT));
    EXPECT_EQ(0, m_surface.GetScrollPos(SB_HORZ));
    EXPECT_EQ(0, m_surface.GetScrollPos(SB_VERT));
}

TEST_F(ScrollWndTest, TheVerticalBarEatsTheWidthAndMakesTheHorizontalBarNeeded)
{
    // 190 would fit into 200, but the height of 1000 forces a vertical bar, and with 17 pixels
    // gone only 183 remain, so the horizontal bar follows.
    Open(SIZE{190, 1000});
    EXPECT_TRUE(m_surface.StyleBarVisible(SB_VERT));
    EXPECT_TRUE(m_surface.StyleBarVisible(SB_HORZ));
    // 190 fits without a vertical bar.
    m_surface.m_sizeTotal = SIZE{190, 150};
    // The layout has to judge by the room without the bars now showing. Judged by the 183 left
    // beside the old vertical bar, 190 would keep the horizontal bar alive.
    m_surface.RecalcScrollLayout();
    EXPECT_FALSE(m_surface.StyleBarVisible(SB_VERT));
    EXPECT_FALSE(m_surface.StyleBarVisible(SB_HORZ));
}

TEST_F(ScrollWndTest, TheWheelScrollsLinesPagesSidewaysWithShiftAndNothingWithCtrl)
{
    Open(SIZE{1000, 1000});
    const int cyPage = 200 - ::GetSystemMetrics(SM_CYHSCROLL);
    const int cxPage = 200 - ::GetSystemMetrics(SM_CXVSCROLL);
    struct Case { int nLines; UINT nKeys; short nDelta; int nH; int nV; };
    // Three lines of 10 pixels make 30. Forty lines would be 400, which is cut to the page. Each
    // case starts at position 0, so the notch away from the user is held at the top.
    const Case cases[] = {
        {3, 0, -120, 0, 30},                 // a notch towards the user: three lines down
        {3, 0, 120, 0, 0},                   // and back
        {-1, 0, -120, 0, cyPage},            // page-wise
        {3, MK_SHIFT, -120, 30, 0},          // sideways
        {3, MK_CONTROL, -120, 0, 0},         // refused
        {40, 0, -120, 0, cyPage},            // never more than a page
    };
    for (const Case& c : cases) {
        m_surface.ScrollToPosition(0, 0);
        m_surface.m_nWheelLines = c.nLines;
        // WM_MOUSEWHEEL carries screen coordinates, unlike most mouse messages.
        POINT pt = ClientToScreenPt(m_surface.m_hWnd, 50, 50);
        // The keys go into the low word and the signed delta into the high word, from which the
        // receiver reads it back as a short.
        m_surface.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(c.nKeys, c.nDelta), MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(c.nH, m_surface.GetScrollPos(SB_HORZ)) << c.nLines << " " << c.nKeys;
        EXPECT_EQ(c.nV, m_surface.GetScrollPos(SB_VERT)) << c.nLines << " " << c.nKeys;
    }
    (void)cxPage;
}

TEST_F(ScrollWndTest, TheWheelGoesToTheScrollWindowUnderTheCursor)
{
    Open(SIZE{1000, 1000});
    // The focus sits in an edit inside the surface; the cursor over the surface's free area.
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, m_surface.m_hWnd,
                                   nullptr, nullptr, nullptr);
    ::SetFocus(hEdit);
    // The edit covers only (0, 0) to (60, 20), so this point lies on the surface itself while the
    // focus stays in the edit.
    MouseTo(ClientToScreenPt(m_surface.m_hWnd, 120, 120));
    Pump();
    Wheel(-120);
    // The queue is emptied through WalkPreTranslateTree, which lets MFC windows claim a message
    // before it is dispatched. Plain dispatching would leave out that step.
    const bool bOk = PumpUntil([&] {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        return m_surface.GetScrollPos(SB_VERT) != 0;
    });
    EXPECT_TRUE(bOk);
    // Exactly three lines of 10: a notch handled twice would give 60.
    EXPECT_EQ(30, m_surface.GetScrollPos(SB_VERT));
    ::DestroyWindow(hEdit);
}

TEST_F(ScrollWndTest, ThumbTrackingBeyond65535TakesThe32BitTrackPosition)
{
    Open(SIZE{400, 200000}, true);
    ASSERT_TRUE(::IsWindowVisible(m_surface.m_barV.m_hWnd));
    const int nLimit = m_surface.GetScrollLimit(SB_VERT);
    // Guards the premise: the limit must not fit into the 16 bits that a scroll message has for
    // the position. For example, 199800 cut to 16 bits would arrive as 3192.
    ASSERT_GT(nLimit, 65535);
    // Computes the bar's geometry for the current position, so the press can be aimed at the
    // middle of the thumb.
    PAINTSCROLLBARDATA data(&m_surface.m_barV, false, -1, 0);
    const RECT rcThumb = data.m_rcThumb;
    const POINT ptPress = ClientToScreenPt(m_surface.m_barV.m_hWnd, 6, (rcThumb.top + rcThumb.bottom) / 2);
    // Far below the bar, so the drag runs past the end of the track and must be held at the limit.
    const POINT ptFar = {ptPress.x, ::GetSystemMetrics(SM_CYSCREEN) - 2};
    Surface* pSurface = &m_surface;
    std::atomic<int> nPosSeen{0};
    const bool bOk = DriveWhilePumping(
        [&] {
            // Each mouse step waits for a sign that the one before has taken effect: hovering, the
            // button down, then tracking at the limit. Letting the button go sooner could end the
            // drag at a smaller position.
            MouseTo(ptPress);
            // The bar hovers: the window is on the screen and takes the mouse.
            WaitFor([&] { return (pSurface->m_barV.GetState() & CExtScrollBar::SBS_HOVER) != 0; });
            MouseButton(false);
            WaitFor([&] { return ::GetAsyncKeyState(VK_LBUTTON) != 0; }, 500);
            MouseTo(ptFar);
            WaitFor([&] { return (pSurface->m_barV.GetState() & CExtScrollBar::SBS_TRACKING) != 0
                                 && pSurface->m_barV.GetTrackPos() == nLimit; });
            MouseButton(true);
        },
        [&] { return (pSurface->m_barV.GetState() & CExtScrollBar::SBS_TRACKING) == 0; });
    (void)nPosSeen;
    ASSERT_TRUE(bOk);
    // After the release the surface holds the whole value, not its low 16 bits.
    EXPECT_EQ(nLimit, m_surface.GetScrollPos(SB_VERT));
}

TEST_F(ScrollWndTest, InnerBarsAreTwelveWideInsetFourAndLeaveTheCornerFree)
{
    // The flags are set before the window opens, so the first layout already works with inner
    // bars.
    m_surface.m_nScrollFlags |= CExtScrollWnd::ESWS_INNER_BARS | CExtScrollWnd::ESWS_HIDE_BARS;
    Open(SIZE{1000, 1000});
    // SWP_FRAMECHANGED makes Windows compute the client area anew, which gives it the room of the
    // style bars even though the size stays 200 x 200.
    m_surface.SetWindowPos(nullptr, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_surface.RecalcScrollLayout();
    RECT rcClient;
    m_surface.GetClientRect(&rcClient);
    ASSERT_EQ(200, rcClient.right);     // the style bars' room joined the client area
    ASSERT_EQ(200, rcClient.bottom);
    RECT r[14];
    m_surface.CalcInnerBarLayout(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11],
                                 r[12], r[13]);
    // 200 less the inset of 4 and the width of 12 puts the bar at 184 to 196. Its right end is
    // 182, 2 pixels before the vertical bar that starts at 184.
    EXPECT_EQ(CRect(4, 184, 182, 196), CRect(r[0]));     // horizontal bar
    EXPECT_EQ(CRect(184, 4, 196, 182), CRect(r[1]));     // vertical bar
    EXPECT_EQ(CRect(4, 184, 24, 196), CRect(r[6]));      // left arrow: 20 long
    // The left arrow ends at 24 and the right one begins at 182 - 20 = 162; a gap of 2 at each
    // side leaves 26 to 160.
    EXPECT_EQ(CRect(26, 184, 160, 196), CRect(r[2]));    // track: 2 from the arrows
    // Hit tests by part.
    int nPart = -1;
    bool bHorz = false;
    // The point lies in the left arrow, (4, 184) to (24, 196), which is reported as part 1.
    EXPECT_TRUE(m_surface.HitTestInnerBars(POINT{10, 190}, nPart, bHorz));
    EXPECT_EQ(1, nPart);
    EXPECT_TRUE(bHorz);
    EXPECT_TRUE(m_surface.HitTestInnerBars(POINT{190, (r[5].top + r[5].bottom) / 2}, nPart, bHorz));
    EXPECT_EQ(3, nPart);
    EXPECT_FALSE(bHorz);
    // Both bars end at 182, so this point belongs to neither, although it is in line with both.
    EXPECT_FALSE(m_surface.HitTestInnerBars(POINT{190, 190}, nPart, bHorz));    // the free corner
    EXPECT_FALSE(m_surface.HitTestInnerBars(POINT{100, 100}, nPart, bHorz));
}

TEST_F(ScrollWndTest, InnerBarsShowOnAMoveAndHideAtTheFirstTickWithTheCursorElsewhere)
{
    m_surface.m_nScrollFlags |= CExtScrollWnd::ESWS_INNER_BARS | CExtScrollWnd::ESWS_HIDE_BARS;
    // The cursor is parked away before the window opens, so the bars shown by the setup find no
    // cursor to keep them.
    MouseTo(POINT{900, 900});
    Open(SIZE{1000, 1000});
    // Setting up the positions showed them; with the cursor elsewhere they go at the first tick.
    auto shown = [&] { return (m_surface.m_nScrollFlags & CExtScrollWnd::ESWS_INNER_SHOWN) != 0; };
    ASSERT_TRUE(PumpUntil([&] { return !shown(); }, 6000));
    // Taken before the move that shows the bars, so the measured span covers the whole time they
    // are visible.
    const DWORD dwBefore = ::GetTickCount();
    MouseTo(ClientToScreenPt(m_surface.m_hWnd, 100, 100));
    ASSERT_TRUE(PumpUntil(shown));
    // The cursor leaves as soon as the bars appear; they must stay until a tick finds it
    // elsewhere.
    MouseTo(POINT{900, 900});
    ASSERT_TRUE(PumpUntil([&] { return !shown(); }, 6000));
    const DWORD dwElapsed = ::GetTickCount() - dwBefore;
    // The bounds fit a tick of about two seconds: the first passes, while a second one at about
    // four seconds would be too late. The unsigned difference stays right when the tick count
    // wraps.
    EXPECT_GE(dwElapsed, 1900u);
    EXPECT_LT(dwElapsed, 3900u);     // the first tick, not a later one
}

} // namespace
