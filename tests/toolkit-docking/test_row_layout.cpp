// Resizable bars sharing a row: fitting the row's lengths into the dock bar, the surplus of
// a row of bars at their minimum, giving a hidden bar's length to its neighbours and taking
// it back, the non-client strips and caption, the resizable edges per circle, and the
// parent layout query of RepositionBarsEx.
#include "docking_support.h"

namespace {

const UINT kTopRowLayout = AFX_IDW_DOCKBAR_TOP;
const UINT kLeftRowLayout = AFX_IDW_DOCKBAR_LEFT;
const UINT kRightRowLayout = AFX_IDW_DOCKBAR_RIGHT;

class RowLayout : public ThreeBarsFixture
{
protected:
    RowLayout() : ThreeBarsFixture(900, 600, 0x7400) {}
    // The three bars in one row of the top dock bar.
    void DockRow()
    {
        CExtDockBar* pTop = m_frame.ExtDockBar(kTopRowLayout);
        pTop->DockControlBar(&m_a, nullptr, false, false);
        pTop->DockControlBarAtEnd(&m_b, false, false);
        pTop->DockControlBarAtEnd(&m_c, false, false);
        ASSERT_EQ("[0, A, B, C, 0]", DumpBarArray(pTop));
    }
    CRect Place(CControlBar& bar) { return RectIn(bar.GetSafeHwnd(), m_frame.DockBar(kTopRowLayout)->GetSafeHwnd()); }
};

} // namespace

TEST_F(RowLayout, ThreeBarsShrinkOnePixelAtATimeToTheRowAndTakeItsThickness)
{
    const int thick[] = {100, 120, 80};
    CMetricBar* bars[] = {&m_a, &m_b, &m_c};
    for (int i = 0; i < 3; ++i) {
        bars[i]->m_sizeDockedH = CSize(300, thick[i]);
        bars[i]->m_nMinW = 50;
        bars[i]->m_nMinH = 20;
    }
    DockRow();
    SetClientSize(m_frame, 810, 500);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CSize(270, 120), bars[i]->m_sizeDockedH) << i;
        EXPECT_EQ(CRect(270 * i, 0, 270 * (i + 1), 120), Place(*bars[i])) << i;
    }
}

TEST_F(RowLayout, SurplusOfARowAtItsMinimumGoesToTheLastBar)
{
    CMetricBar* bars[] = {&m_a, &m_b, &m_c};
    for (CMetricBar* p : bars) {
        p->m_sizeDockedH = CSize(50, 100);
        p->m_nMinW = 50;
        p->m_nMinH = 20;
    }
    DockRow();
    SetClientSize(m_frame, 810, 500);
    EXPECT_EQ(50, m_a.m_sizeDockedH.cx);
    EXPECT_EQ(50, m_b.m_sizeDockedH.cx);
    EXPECT_EQ(710, m_c.m_sizeDockedH.cx);
    EXPECT_EQ(CRect(100, 0, 810, 100), Place(m_c));
}

TEST_F(RowLayout, AloneInItsRowABarTakesTheWholeLengthButNotLessThanItsMinimum)
{
    m_a.m_nMinW = 300;
    m_frame.ExtDockBar(kTopRowLayout)->DockControlBar(&m_a, nullptr, false, false);
    SetClientSize(m_frame, 640, 400);
    EXPECT_EQ(640, m_a.m_sizeDockedH.cx);
    m_a.m_nMinW = 700;
    m_frame.RecalcLayout();
    EXPECT_EQ(700, m_a.m_sizeDockedH.cx);
}

TEST_F(RowLayout, HidingTheMiddleBarLendsItsLengthAndShowingItTakesItBack)
{
    const int len[] = {200, 300, 200};
    CMetricBar* bars[] = {&m_a, &m_b, &m_c};
    for (int i = 0; i < 3; ++i) {
        bars[i]->m_sizeDockedH = CSize(len[i], 100);
        bars[i]->m_nMinW = 50;
        bars[i]->m_nMinH = 20;
    }
    DockRow();
    SetClientSize(m_frame, 700, 500);
    ASSERT_EQ(200, m_a.m_sizeDockedH.cx);
    ASSERT_EQ(300, m_b.m_sizeDockedH.cx);

    m_frame.ShowControlBar(&m_b, FALSE, FALSE);
    m_frame.RecalcLayout();
    EXPECT_EQ(300, m_b.m_nSavedExtent);
    EXPECT_EQ(350, m_a.m_sizeDockedH.cx);
    EXPECT_EQ(350, m_c.m_sizeDockedH.cx);
    EXPECT_EQ(CRect(350, 0, 700, 100), Place(m_c));

    m_frame.ShowControlBar(&m_b, TRUE, FALSE);
    m_frame.RecalcLayout();
    EXPECT_EQ(0, m_b.m_nSavedExtent);
    EXPECT_EQ(200, m_a.m_sizeDockedH.cx);
    EXPECT_EQ(300, m_b.m_sizeDockedH.cx);
    EXPECT_EQ(200, m_c.m_sizeDockedH.cx);
    EXPECT_EQ(CRect(200, 0, 500, 100), Place(m_b));
}

TEST_F(RowLayout, NonClientStripsAndCaptionWithFixedMetrics)
{
    m_a.m_sizeDockedH = CSize(300, 150);
    m_frame.ExtDockBar(kTopRowLayout)->DockControlBar(&m_a, nullptr, false, false);
    SetClientSize(m_frame, 400, 500);
    // Top: the next strip at the right end (separator width), the row strip along the
    // bottom (separator height), the caption band of 18 and the client 19 below the top.
    EXPECT_EQ(CRect(395, 0, 400, 150), m_a.GetNextResizerRect());
    EXPECT_EQ(CRect(0, 147, 400, 150), m_a.GetRowResizerRect());
    EXPECT_TRUE(m_a.GetPrevResizerRect().IsRectEmpty());
    EXPECT_EQ(CRect(0, 0, 395, 18), m_a.GetGripperRect());
    EXPECT_EQ(CRect(0, 19, 395, 147), ClientInWindow(m_a.GetSafeHwnd()));

    // Left (the mend): the row strip across the column is the separator width wide and the
    // client loses exactly that, so strip and client meet without gap or overlap.
    m_a.m_sizeDockedV = CSize(160, 300);
    m_frame.DockControlBar(&m_a, kLeftRowLayout);
    m_frame.RecalcLayout();
    CRect rcWnd;
    ::GetWindowRect(m_a.GetSafeHwnd(), &rcWnd);
    const int w = rcWnd.Width(), h = rcWnd.Height();
    EXPECT_EQ(160, w);
    EXPECT_EQ(CRect(w - 5, 0, w, h), m_a.GetRowResizerRect());
    EXPECT_EQ(CRect(0, h - 3, w, h), m_a.GetNextResizerRect());
    const CRect rcClient = ClientInWindow(m_a.GetSafeHwnd());
    EXPECT_EQ(CRect(0, 19, w - 5, h - 3), rcClient);
    EXPECT_EQ(m_a.GetRowResizerRect().left, rcClient.right);

    // Right: the row strip at the left, the client starts right after it.
    m_frame.DockControlBar(&m_a, kRightRowLayout);
    m_frame.RecalcLayout();
    EXPECT_EQ(CRect(0, 0, 5, h), m_a.GetRowResizerRect());
    EXPECT_EQ(5, ClientInWindow(m_a.GetSafeHwnd()).left);
    EXPECT_EQ(CRect(5, 0, w, 18), m_a.GetGripperRect());
}

TEST_F(RowLayout, CaptionAtTheLeftWhenTheBarAsksForIt)
{
    m_a.m_nBarFlags &= ~0x01;
    m_a.m_sizeDockedH = CSize(300, 150);
    m_frame.ExtDockBar(kTopRowLayout)->DockControlBar(&m_a, nullptr, false, false);
    SetClientSize(m_frame, 400, 500);
    EXPECT_EQ(CRect(0, 0, 18, 147), m_a.GetGripperRect());
    EXPECT_EQ(CRect(19, 0, 395, 147), ClientInWindow(m_a.GetSafeHwnd()));
}

TEST_F(RowLayout, ResizableEdgesOfOuterAndInnerCircleBars)
{
    struct Edges { bool l, t, r, b; };
    auto edges = [](CExtControlBar& bar) {
        Edges e{};
        bar.GetResizableEdges(e.l, e.t, e.r, e.b);
        return e;
    };
    // Not docked: none.
    Edges e = edges(m_a);
    EXPECT_FALSE(e.l || e.t || e.r || e.b);

    // Outer circle: every edge.
    m_frame.ExtDockBar(kTopRowLayout)->DockControlBar(&m_a, nullptr, false, false);
    m_frame.ExtDockBar(kTopRowLayout)->DockControlBarAtEnd(&m_b, false, false);
    e = edges(m_a);
    EXPECT_TRUE(e.l && e.t && e.r && e.b);

    // Inner circle, top: the first of two bars keeps its right edge and its bottom; the
    // second its left edge and its bottom.
    ASSERT_TRUE(m_a.DockIntoDockBar(kTopRowLayout, 1, nullptr, false));
    ASSERT_TRUE(m_b.DockIntoDockBar(kTopRowLayout, 1, nullptr, false));
    ASSERT_EQ(1u, m_a.GetDockCircleNo());
    ASSERT_EQ("[0, A, B, 0]", DumpBarArray(m_frame.ExtDockBar(kTopRowLayout, 1)));
    e = edges(m_a);
    EXPECT_FALSE(e.l);
    EXPECT_FALSE(e.t);
    EXPECT_TRUE(e.r);
    EXPECT_TRUE(e.b);
    e = edges(m_b);
    EXPECT_TRUE(e.l);
    EXPECT_FALSE(e.t);
    EXPECT_FALSE(e.r);
    EXPECT_TRUE(e.b);

    // Inner circle, left, a bar alone: only the edge toward the centre.
    ASSERT_TRUE(m_c.DockIntoDockBar(kLeftRowLayout, 1, nullptr, false));
    m_frame.ExtDockBar(kLeftRowLayout, 1)->DockControlBarAtEnd(&m_a, false, false);
    m_frame.RecalcLayout();
    const std::string dump = DumpBarArray(m_frame.ExtDockBar(kLeftRowLayout, 1));
    ASSERT_EQ("[0, C, A, 0]", dump);
    e = edges(m_c);
    EXPECT_FALSE(e.l);   // no earlier column
    EXPECT_FALSE(e.t);   // first in its column
    EXPECT_TRUE(e.r);
    EXPECT_TRUE(e.b);
}

TEST_F(RowLayout, RowQueriesAndMaximizeInRow)
{
    CMetricBar* bars[] = {&m_a, &m_b, &m_c};
    for (CMetricBar* p : bars) {
        p->m_sizeDockedH = CSize(200, 100);
        p->m_nMinW = 50;
        p->m_nMinH = 20;
    }
    DockRow();
    SetClientSize(m_frame, 600, 500);
    std::vector<CControlBar*> arr;
    int nIndex = -1;
    bool bResizable = false, bFull = false;
    m_b.GetRowBars(arr, nullptr, &nIndex, &bResizable, &bFull);
    EXPECT_EQ(3u, arr.size());
    EXPECT_EQ(1, nIndex);
    EXPECT_TRUE(bResizable);
    EXPECT_TRUE(bFull);
    EXPECT_EQ(&m_c, m_b.GetRowNeighbour(true, true, true));
    EXPECT_EQ(&m_a, m_b.GetRowNeighbour(false, true, true));
    EXPECT_EQ(nullptr, m_c.GetRowNeighbour(true, true, true));
    EXPECT_EQ(&m_c, m_a.GetRowEndBar(true, true, true));
    EXPECT_TRUE(m_a.IsFirstInRow(true));
    EXPECT_TRUE(m_c.IsLastInRow(true));
    EXPECT_FALSE(m_b.IsSingleVisibleOnRow(false, false));

    // The focused bar at its minimum takes the spare length of the others.
    m_b.m_sizeDockedH.cx = 50;
    m_a.m_sizeDockedH.cx = 275;
    m_c.m_sizeDockedH.cx = 275;
    ASSERT_TRUE(m_b.IsAtMinimumLength());
    m_b.MaximizeInRow();
    EXPECT_EQ(50, m_a.m_sizeDockedH.cx);
    EXPECT_EQ(500, m_b.m_sizeDockedH.cx);
    EXPECT_EQ(50, m_c.m_sizeDockedH.cx);

    // On its own row after a drop in customize mode.
    m_b.PlaceOnOwnRow();
    EXPECT_EQ("[0, A, 0, B, 0, C, 0]", DumpBarArray(m_frame.ExtDockBar(kTopRowLayout)));
}

namespace {

// A window that takes no part in a layout query.
class CNoEffectWnd : public CWnd
{
protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtControlBar::g_nMsgQueryRepositionCalcEffect) {
            auto* pData = reinterpret_cast<CExtControlBar::QUERY_REPOSITION_CALC_EFFECT_DATA*>(wParam);
            ++m_nQueries;
            m_nMode = pData->GetMode();
            if (pData->IsQuery())
                pData->SetNoEffect(true);
            return 0;
        }
        if (nMsg == WM_SIZEPARENT) {
            ++m_nSizeParent;
            auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
            pLayout->rect.top += 40;
            pLayout->sizeTotal.cy += 40;
            return 0;
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }

public:
    int m_nQueries = 0, m_nSizeParent = 0, m_nMode = -1;
};

} // namespace

TEST_F(RowLayout, RepositionBarsExAsksEachChildBeforeItsLayout)
{
    CNoEffectWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "X", WS_CHILD, CRect(0, 0, 10, 10), &m_frame, 0x7410));
    // Query mode: the child declines, so it gets no WM_SIZEPARENT.
    CRect rcQuery(0, 0, 0, 0);
    CExtControlBar::RepositionBarsEx(&m_frame, 0x7410, 0x7410, 0, 1, &rcQuery, nullptr, true);
    EXPECT_EQ(1, wnd.m_nQueries);
    EXPECT_EQ(1, wnd.m_nMode);
    EXPECT_EQ(0, wnd.m_nSizeParent);
    // Default mode: asked, then laid out.
    CExtControlBar::RepositionBarsEx(&m_frame, 0x7410, 0x7410, 0, 0, nullptr, nullptr, true);
    EXPECT_EQ(2, wnd.m_nQueries);
    EXPECT_EQ(0, wnd.m_nMode);
    EXPECT_EQ(1, wnd.m_nSizeParent);
    wnd.DestroyWindow();
}

namespace {

CRect ScreenRectOf(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

} // namespace

// A frame laid out right to left mirrors its sides: the left dock bar stands at the screen's
// right edge of the client area and the right one at its left, the view between them. The
// dock bars and bars themselves keep left-to-right layout (no mirrored styles), so a row
// lists its bars from the dock bar's left end and captions keep their buttons at the right.
TEST(RowLayoutRtl, ARightToLeftFrameMirrorsItsSidesButNotItsRows)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Andocken", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(10, 10, 650, 490),
                             nullptr, nullptr, WS_EX_LAYOUTRTL));
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true));
    CMetricBar left, right;
    CTestFixedBar f1, f2;
    ASSERT_TRUE(frame.AddBar(left, "Links", 0x7410));
    ASSERT_TRUE(frame.AddBar(right, "Rechts", 0x7411));
    ASSERT_TRUE(frame.AddBar(f1, "F1", 0x7412));
    ASSERT_TRUE(frame.AddBar(f2, "F2", 0x7413));
    frame.ExtDockBar(kLeftRowLayout)->DockControlBar(&left, nullptr, false, false);
    frame.ExtDockBar(kRightRowLayout)->DockControlBar(&right, nullptr, false, false);
    frame.ExtDockBar(kTopRowLayout)->DockControlBar(&f1, nullptr, false, false);
    frame.ExtDockBar(kTopRowLayout)->DockControlBarAtEnd(&f2, false, false);
    frame.RecalcLayout();

    const UINT ids[] = {kTopRowLayout, AFX_IDW_DOCKBAR_BOTTOM, kLeftRowLayout, kRightRowLayout};
    for (UINT id : ids)
        EXPECT_EQ(0, ::GetWindowLongA(frame.DockBar(id)->GetSafeHwnd(), GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING))
            << id;
    for (CControlBar* p : std::initializer_list<CControlBar*>{&left, &right, &f1, &f2})
        EXPECT_EQ(0, ::GetWindowLongA(p->GetSafeHwnd(), GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING));

    CRect rcClient;
    ::GetClientRect(frame.GetSafeHwnd(), &rcClient);
    CRect rcFrame = ScreenRectOf(frame.GetSafeHwnd());
    POINT ptOrigin{0, 0};
    ::ClientToScreen(frame.GetSafeHwnd(), &ptOrigin);   // the client's right edge on screen
    const int nClientRight = ptOrigin.x, nClientLeft = ptOrigin.x - rcClient.Width();
    ASSERT_LE(rcFrame.left, nClientLeft);

    const CRect rcLeftDock = ScreenRectOf(frame.DockBar(kLeftRowLayout)->GetSafeHwnd());
    const CRect rcRightDock = ScreenRectOf(frame.DockBar(kRightRowLayout)->GetSafeHwnd());
    const CRect rcView = ScreenRectOf(frame.m_wndClient.GetSafeHwnd());
    EXPECT_EQ(nClientRight, rcLeftDock.right);
    EXPECT_EQ(nClientLeft, rcRightDock.left);
    EXPECT_GT(rcLeftDock.Width(), 0);
    EXPECT_GT(rcRightDock.Width(), 0);
    EXPECT_EQ(rcRightDock.right, rcView.left);
    EXPECT_EQ(rcLeftDock.left, rcView.right);
    EXPECT_TRUE(rcLeftDock.PtInRect(ScreenRectOf(left.GetSafeHwnd()).CenterPoint()));
    EXPECT_TRUE(rcRightDock.PtInRect(ScreenRectOf(right.GetSafeHwnd()).CenterPoint()));

    // The top row: F1 then F2 from the dock bar's left end, on screen too.
    const CRect rcTopDock = ScreenRectOf(frame.DockBar(kTopRowLayout)->GetSafeHwnd());
    const CRect rcF1 = ScreenRectOf(f1.GetSafeHwnd()), rcF2 = ScreenRectOf(f2.GetSafeHwnd());
    EXPECT_EQ(nClientLeft, rcTopDock.left);
    EXPECT_EQ(nClientRight, rcTopDock.right);
    EXPECT_EQ(rcTopDock.left, rcF1.left);
    EXPECT_EQ(rcF1.right, rcF2.left);
    EXPECT_EQ(rcF1.top, rcF2.top);
    frame.DestroyWindow();
}
