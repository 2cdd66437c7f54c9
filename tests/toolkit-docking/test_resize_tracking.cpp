// Resizing docked bars with the mouse: the hit codes of the resize strips, the row edge
// (thickness of a row, the neighbouring row toward the centre absorbing it, the stop at the
// central area), the border between two bars of a row (lengths trade, minimums hold), the
// tracking line offered to the frame as tracked-area records, the cursors, the layout
// events, and every way of cancelling (nothing changes). The loops are driven by posted
// mouse messages; one real drag goes through SendInput.
#include "docking_support.h"

#include "CancelWatchdog.h"

namespace {

const UINT kTopResizeTracking = AFX_IDW_DOCKBAR_TOP;
const UINT kLeftResizeTracking = AFX_IDW_DOCKBAR_LEFT;

struct LineRecord
{
    int nMode;
    CRect rc;
    bool bErase;
    HCURSOR hCursor;
};

// A frame that draws the tracking line itself and keeps the records, with the cursor shown
// at each of them.
class CLineFrame : public CDockTestFrame
{
public:
    std::vector<LineRecord> m_records;
    static UINT MsgReleaseCapture()
    {
        static const UINT n = ::RegisterWindowMessageA("ResizeTest-ReleaseCapture");
        return n;
    }
    static UINT MsgCancelMode()
    {
        static const UINT n = ::RegisterWindowMessageA("ResizeTest-CancelMode");
        return n;
    }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtControlBar::g_nMsgDrawTrackedArea) {
            auto* pData = reinterpret_cast<CExtControlBar::DRAW_TRACKED_AREA_DATA*>(wParam);
            m_records.push_back({pData->m_nMode, CRect(pData->m_rc), (pData->m_nFlags & 0x01) != 0, ::GetCursor()});
            pData->m_nFlags |= 0x02;
            return 0;
        }
        if (nMsg == MsgReleaseCapture()) {
            ::ReleaseCapture();
            return 0;
        }
        if (nMsg == MsgCancelMode()) {
            ::SendMessageA(reinterpret_cast<HWND>(wParam), WM_CANCELMODE, 0, 0);
            return 0;
        }
        return CDockTestFrame::WindowProc(nMsg, wParam, lParam);
    }
};

struct LayoutEvent
{
    int nEvent;
    bool bStart, bFinal;
    bool operator==(const LayoutEvent& o) const { return nEvent == o.nEvent && bStart == o.bStart && bFinal == o.bFinal; }
};
void PrintTo(const LayoutEvent& e, std::ostream* os)
{
    *os << "{" << e.nEvent << ", " << e.bStart << ", " << e.bFinal << "}";
}

// A bar that keeps the resizing events (2 row, 3 bar) it hears from any bar of its frame.
class CEventBar : public CMetricBar
{
public:
    std::vector<LayoutEvent> m_events;
    void OnBarLayoutEvent(CExtControlBar* pSource, int nEvent, bool bStart, bool bFinal) override
    {
        if (nEvent == 2 || nEvent == 3)
            m_events.push_back({nEvent, bStart, bFinal});
        CMetricBar::OnBarLayoutEvent(pSource, nEvent, bStart, bFinal);
    }
};

class DisableScope
{
public:
    DisableScope() : m_bOld(CExtControlBar::g_bDisableDragAndResize) { CExtControlBar::g_bDisableDragAndResize = true; }
    ~DisableScope() { CExtControlBar::g_bDisableDragAndResize = m_bOld; }

private:
    bool m_bOld;
};

class ResizeTracking : public ::testing::Test
{
protected:
    CLineFrame m_frame;
    CEventBar m_a, m_b, m_c, m_d;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(700, 520, true, true));
        ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
        SetClientSize(m_frame, 700, 520);
        CEventBar* bars[] = {&m_a, &m_b, &m_c, &m_d};
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(m_frame.AddBar(*bars[i], names[i], 0x7800 + i));
            bars[i]->m_nMinW = 50;
            bars[i]->m_nMinH = 40;
        }
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        ::ReleaseCapture();
    }
    // Row 1 of the top dock bar: A (300) and B (400), 150 thick; row 2: C, 100 thick.
    void DockTwoTopRows()
    {
        m_a.m_sizeDockedH = CSize(300, 150);
        m_b.m_sizeDockedH = CSize(400, 150);
        m_c.m_sizeDockedH = CSize(700, 100);
        CExtDockBar* pTop = m_frame.ExtDockBar(kTopResizeTracking);
        pTop->DockControlBar(&m_a, nullptr, false, false);
        pTop->DockControlBarAtEnd(&m_b, false, false);
        pTop->DockControlBar(&m_c, nullptr, false, false);
        ASSERT_EQ("[0, A, B, 0, C, 0]", DumpBarArray(pTop));
        m_frame.RecalcLayout();
        PumpPending();
        ASSERT_EQ(300, m_a.m_sizeDockedH.cx);
        ASSERT_EQ(400, m_b.m_sizeDockedH.cx);
        m_frame.m_records.clear();
    }
    CRect Screen(CWnd& wnd)
    {
        CRect rc;
        ::GetWindowRect(wnd.GetSafeHwnd(), &rc);
        return rc;
    }
    // A strip of the bar (window coordinates) on the screen.
    CRect StripOnScreen(CExtControlBar& bar, const CRect& rcStrip)
    {
        CRect rc = rcStrip;
        rc.OffsetRect(Screen(bar).TopLeft());
        return rc;
    }
    // A screen rectangle in the frame's window coordinates (where the line is drawn).
    CRect InFrameWindow(CRect rc)
    {
        const CRect rcFrame = Screen(m_frame);
        rc.OffsetRect(-rcFrame.left, -rcFrame.top);
        return rc;
    }
    LRESULT HitTest(CExtControlBar& bar, CPoint ptScreen)
    {
        return ::SendMessageA(bar.GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    void PostMoveTo(CExtControlBar& bar, CPoint ptScreen)
    {
        ::ScreenToClient(bar.GetSafeHwnd(), &ptScreen);
        ::PostMessageA(bar.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    void PostUpAt(CExtControlBar& bar, CPoint ptScreen)
    {
        ::ScreenToClient(bar.GetSafeHwnd(), &ptScreen);
        ::PostMessageA(bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    // Presses in the strip (as the non-client press would) with the moves and the release
    // already queued; returns when the loop has ended.
    void Press(CExtControlBar& bar, CPoint ptScreen)
    {
        ::SendMessageA(bar.GetSafeHwnd(), WM_NCLBUTTONDOWN, HitTest(bar, ptScreen), MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    void ExpectIdle(CExtControlBar& bar)
    {
        EXPECT_FALSE(bar.IsRowResizing());
        EXPECT_FALSE(bar.IsBarResizing());
        EXPECT_NE(bar.GetSafeHwnd(), ::GetCapture());
    }
};

} // namespace

TEST_F(ResizeTracking, HitCodesOfTheStrips)
{
    // One top row: A and B at their minimum of 50, C the rest; D alone in a left column.
    m_a.m_sizeDockedH = CSize(50, 150);
    m_b.m_sizeDockedH = CSize(50, 150);
    m_c.m_sizeDockedH = CSize(600, 150);
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopResizeTracking);
    pTop->DockControlBar(&m_a, nullptr, false, false);
    pTop->DockControlBarAtEnd(&m_b, false, false);
    pTop->DockControlBarAtEnd(&m_c, false, false);
    m_d.m_sizeDockedV = CSize(160, 200);
    m_frame.ExtDockBar(kLeftResizeTracking)->DockControlBar(&m_d, nullptr, false, false);
    m_frame.RecalcLayout();
    ASSERT_EQ(50, m_a.m_sizeDockedH.cx);
    ASSERT_EQ(50, m_b.m_sizeDockedH.cx);

    struct Case { const char* what; CExtControlBar* pBar; CPoint pt; LRESULT nHit; };
    auto centre = [&](CExtControlBar& bar, const CRect& rc) { return StripOnScreen(bar, rc).CenterPoint(); };
    const Case cases[] = {
        {"row strip of a top bar", &m_a, centre(m_a, m_a.GetRowResizerRect()), HTBOTTOM},
        {"A and B both at their minimum", &m_a, centre(m_a, m_a.GetNextResizerRect()), HTNOWHERE},
        {"B at its minimum, C not", &m_b, centre(m_b, m_b.GetNextResizerRect()), HTRIGHT},
        {"trailing strip of the last bar", &m_c, centre(m_c, m_c.GetNextResizerRect()), HTNOWHERE},
        {"client area", &m_c, Screen(m_c).CenterPoint(), HTCLIENT},
        {"row strip of a left column", &m_d, centre(m_d, m_d.GetRowResizerRect()), HTRIGHT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nHit, HitTest(*c.pBar, c.pt)) << c.what;

    // Dragging and resizing switched off: the strips offer nothing.
    {
        DisableScope off;
        EXPECT_EQ(HTNOWHERE, HitTest(m_a, centre(m_a, m_a.GetRowResizerRect())));
        EXPECT_EQ(HTNOWHERE, HitTest(m_b, centre(m_b, m_b.GetNextResizerRect())));
    }

    // A press where no resizing is offered runs no loop: the Escape queued for it stays.
    ::PostMessageA(m_c.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    Press(m_c, centre(m_c, m_c.GetNextResizerRect()));
    Press(m_a, centre(m_a, m_a.GetNextResizerRect()));
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, m_c.GetSafeHwnd(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_TRUE(m_frame.m_records.empty());
    EXPECT_EQ(600, m_c.m_sizeDockedH.cx);
}

TEST_F(ResizeTracking, RowEdgeChangesTheRowAndTheNextRowAbsorbsIt)
{
    DockTwoTopRows();
    const CRect rcStrip = StripOnScreen(m_a, m_a.GetRowResizerRect());
    ASSERT_EQ(3, rcStrip.Height());
    const CPoint ptPress = rcStrip.CenterPoint();
    const CPoint ptTo = ptPress + CPoint(15, 30);
    ::SetCursorPos(ptTo.x, ptTo.y);
    PostMoveTo(m_a, ptTo);
    PostUpAt(m_a, ptTo);
    Press(m_a, ptPress);

    ExpectIdle(m_a);
    EXPECT_EQ(180, m_a.m_sizeDockedH.cy);
    EXPECT_EQ(180, m_b.m_sizeDockedH.cy);
    EXPECT_EQ(70, m_c.m_sizeDockedH.cy);
    EXPECT_EQ(180, Screen(m_a).Height());
    EXPECT_EQ(70, Screen(m_c).Height());
    EXPECT_EQ(300, m_a.m_sizeDockedH.cx);

    // The line: across the dock bar, the strip's thickness, centred on the cursor; drawn at
    // the press, moved once, erased at the end.
    const CRect rcDock = Screen(*m_frame.DockBar(kTopResizeTracking));
    const CRect rcAtPress = InFrameWindow(CRect(rcDock.left, ptPress.y - 1, rcDock.right, ptPress.y + 2));
    const CRect rcAtMove = InFrameWindow(CRect(rcDock.left, ptTo.y - 1, rcDock.right, ptTo.y + 2));
    ASSERT_EQ(4u, m_frame.m_records.size());
    const CRect expected[] = {rcAtPress, rcAtPress, rcAtMove, rcAtMove};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(0, m_frame.m_records[i].nMode) << i;
        EXPECT_EQ(i % 2 == 1, m_frame.m_records[i].bErase) << i;
        EXPECT_EQ(expected[i], m_frame.m_records[i].rc) << i;
        // Across a horizontal row: the north-south cursor.
        EXPECT_EQ(CExtControlBar::g_hCursorResizeV, m_frame.m_records[i].hCursor) << i;
    }
    // Every bar of the frame heard the start, the step and the end.
    const std::vector<LayoutEvent> events = {{2, true, false}, {2, false, false}, {2, false, true}};
    EXPECT_EQ(events, m_c.m_events);
}

TEST_F(ResizeTracking, RowEdgeStopsAtTheEndOfTheCentralArea)
{
    m_a.m_sizeDockedH = CSize(700, 150);
    m_frame.ExtDockBar(kTopResizeTracking)->DockControlBar(&m_a, nullptr, false, false);
    m_d.m_sizeDockedH = CSize(700, 100);
    m_frame.ExtDockBar(AFX_IDW_DOCKBAR_BOTTOM)->DockControlBar(&m_d, nullptr, false, false);
    m_frame.ShowControlBar(&m_b, FALSE, FALSE);
    m_frame.ShowControlBar(&m_c, FALSE, FALSE);
    m_frame.RecalcLayout();
    const CRect rcCentral = CExtControlBar::CalcCentralAreaOnScreen(&m_frame);
    // The view's place: between the two rows.
    ASSERT_EQ(270, rcCentral.Height());
    const CPoint ptPress = StripOnScreen(m_a, m_a.GetRowResizerRect()).CenterPoint();
    const CPoint ptFar(ptPress.x, Screen(m_frame).bottom + 200);
    ::SetCursorPos(ptFar.x, ptFar.y);
    PostMoveTo(m_a, ptFar);
    PostUpAt(m_a, ptFar);
    Press(m_a, ptPress);
    // The cursor is held at the central area's bottom: the row grew by the way from the
    // press down to there.
    EXPECT_EQ(150 + (rcCentral.bottom - ptPress.y), m_a.m_sizeDockedH.cy);
    EXPECT_EQ(rcCentral.bottom, m_a.GetTrackingPos());
    EXPECT_EQ(100, m_d.m_sizeDockedH.cy);
}

TEST_F(ResizeTracking, BorderBetweenTwoBarsTradesLengthWithinTheMinimums)
{
    DockTwoTopRows();
    const CRect rcStrip = StripOnScreen(m_a, m_a.GetNextResizerRect());
    ASSERT_EQ(5, rcStrip.Width());
    const CPoint ptPress = rcStrip.CenterPoint();
    const CRect rcA = Screen(m_a);
    const CRect rcDock = Screen(*m_frame.DockBar(kTopResizeTracking));
    struct Case { const char* what; int dx; int nA, nB; int nLinePos; };
    const Case cases[] = {
        // The line follows the cursor; both keep the sum of 700.
        {"right by 60", 60, 360, 340, ptPress.x + 60},
        {"left by 100", -100, 200, 500, ptPress.x - 100},
        // B stops at 50, the line at the dock bar's end less B's minimum.
        {"far right", 900, 650, 50, rcDock.right - 50},
        // A stops at 50, the line at A's start plus its minimum.
        {"far left", -900, 50, 650, rcA.left + 50},
    };
    for (const Case& c : cases) {
        m_a.m_sizeDockedH.cx = 300;
        m_b.m_sizeDockedH.cx = 400;
        m_frame.RecalcLayout();
        m_frame.m_records.clear();
        m_a.m_events.clear();
        const CPoint ptTo = ptPress + CPoint(c.dx, 10);
        ::SetCursorPos(ptTo.x, ptTo.y);
        PostMoveTo(m_a, ptTo);
        PostUpAt(m_a, ptTo);
        Press(m_a, ptPress);
        ExpectIdle(m_a);
        EXPECT_EQ(c.nA, m_a.m_sizeDockedH.cx) << c.what;
        EXPECT_EQ(c.nB, m_b.m_sizeDockedH.cx) << c.what;
        EXPECT_EQ(150, m_a.m_sizeDockedH.cy) << c.what;
        ASSERT_EQ(4u, m_frame.m_records.size()) << c.what;
        // Across the bar's thickness, the strip's width, centred on the line's place.
        EXPECT_EQ(InFrameWindow(CRect(c.nLinePos - 2, rcA.top, c.nLinePos + 3, rcA.bottom)), m_frame.m_records[2].rc)
            << c.what;
        EXPECT_EQ(CExtControlBar::g_hCursorResizeH, m_frame.m_records[2].hCursor) << c.what;
        const std::vector<LayoutEvent> events = {{3, true, false}, {3, false, false}, {3, false, true}};
        EXPECT_EQ(events, m_a.m_events) << c.what;
    }
}

TEST_F(ResizeTracking, LeadingEdgeAfterAFixedBarMovesTheBorderWithTheBarBefore)
{
    CTestFixedBar fixed;
    fixed.m_size = CSize(100, 150);
    ASSERT_TRUE(m_frame.AddBar(fixed, "F", 0x7810));
    m_a.m_sizeDockedH = CSize(300, 150);
    m_b.m_sizeDockedH = CSize(300, 150);
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopResizeTracking);
    pTop->DockControlBar(&m_a, nullptr, false, false);
    pTop->DockControlBarAtEnd(&fixed, false, false);
    pTop->DockControlBarAtEnd(&m_b, false, false);
    m_frame.RecalcLayout();
    m_frame.RecalcLayout();   // the second layout knows the fixed bar's size
    ASSERT_EQ("[0, A, F, B, 0]", DumpBarArray(pTop));
    ASSERT_EQ(600, m_a.m_sizeDockedH.cx + m_b.m_sizeDockedH.cx);
    const CRect rcLead = m_b.GetPrevResizerRect();
    ASSERT_FALSE(rcLead.IsRectEmpty());
    const int nA = m_a.m_sizeDockedH.cx, nB = m_b.m_sizeDockedH.cx;
    const CPoint ptPress = StripOnScreen(m_b, rcLead).CenterPoint();
    ASSERT_EQ(HTLEFT, HitTest(m_b, ptPress));
    const CPoint ptTo = ptPress - CPoint(40, 0);
    ::SetCursorPos(ptTo.x, ptTo.y);
    PostMoveTo(m_b, ptTo);
    PostUpAt(m_b, ptTo);
    Press(m_b, ptPress);
    EXPECT_TRUE(m_b.IsLeadingEdgeResizing());
    EXPECT_EQ(nB + 40, m_b.m_sizeDockedH.cx);
    EXPECT_EQ(nA - 40, m_a.m_sizeDockedH.cx);
    fixed.DestroyWindow();
}

TEST_F(ResizeTracking, ColumnsOfALeftDockBar)
{
    m_a.m_sizeDockedV = CSize(160, 250);
    m_b.m_sizeDockedV = CSize(160, 270);
    m_c.m_sizeDockedV = CSize(120, 520);
    CExtDockBar* pLeft = m_frame.ExtDockBar(kLeftResizeTracking);
    pLeft->DockControlBar(&m_a, nullptr, false, false);
    pLeft->DockControlBarAtEnd(&m_b, false, false);
    pLeft->DockControlBar(&m_c, nullptr, false, false);
    m_frame.RecalcLayout();
    ASSERT_EQ("[0, A, B, 0, C, 0]", DumpBarArray(pLeft));
    const int nA = m_a.m_sizeDockedV.cy, nB = m_b.m_sizeDockedV.cy;

    // The column edge: A and B 30 wider, C 30 narrower.
    const CPoint ptRow = StripOnScreen(m_a, m_a.GetRowResizerRect()).CenterPoint();
    ASSERT_EQ(HTRIGHT, HitTest(m_a, ptRow));
    ::SetCursorPos(ptRow.x + 30, ptRow.y);
    PostMoveTo(m_a, ptRow + CPoint(30, 0));
    PostUpAt(m_a, ptRow + CPoint(30, 0));
    Press(m_a, ptRow);
    EXPECT_EQ(190, m_a.m_sizeDockedV.cx);
    EXPECT_EQ(190, m_b.m_sizeDockedV.cx);
    EXPECT_EQ(90, m_c.m_sizeDockedV.cx);
    ASSERT_FALSE(m_frame.m_records.empty());
    EXPECT_EQ(CExtControlBar::g_hCursorResizeH, m_frame.m_records.back().hCursor);

    // The border between A and B, 25 down.
    m_frame.m_records.clear();
    const CPoint ptNext = StripOnScreen(m_a, m_a.GetNextResizerRect()).CenterPoint();
    ASSERT_EQ(HTBOTTOM, HitTest(m_a, ptNext));
    ::SetCursorPos(ptNext.x, ptNext.y + 25);
    PostMoveTo(m_a, ptNext + CPoint(0, 25));
    PostUpAt(m_a, ptNext + CPoint(0, 25));
    Press(m_a, ptNext);
    EXPECT_EQ(nA + 25, m_a.m_sizeDockedV.cy);
    EXPECT_EQ(nB - 25, m_b.m_sizeDockedV.cy);
    ASSERT_FALSE(m_frame.m_records.empty());
    EXPECT_EQ(CExtControlBar::g_hCursorResizeV, m_frame.m_records.back().hCursor);
}

// Escape, a right click, the loss of the capture and a cancel-mode request all end the
// loop with every size as it was and the line erased.
TEST_F(ResizeTracking, EveryCancelRestoresTheSizes)
{
    DockTwoTopRows();
    const std::string before = DumpFrameDockBars(&m_frame);
    struct Cause { const char* what; bool bRow; int nKind; };
    const Cause causes[] = {
        {"Escape, row", true, 0}, {"Escape, border", false, 0},
        {"right button, row", true, 1}, {"right button, border", false, 1},
        {"capture lost, row", true, 2}, {"capture lost, border", false, 2},
        {"cancel mode, row", true, 3}, {"cancel mode, border", false, 3},
    };
    for (const Cause& c : causes) {
        m_frame.m_records.clear();
        const CPoint ptPress = StripOnScreen(m_a, c.bRow ? m_a.GetRowResizerRect() : m_a.GetNextResizerRect()).CenterPoint();
        const CPoint ptTo = ptPress + CPoint(35, 35);
        ::SetCursorPos(ptTo.x, ptTo.y);
        PostMoveTo(m_a, ptTo);
        switch (c.nKind) {
        case 0: ::PostMessageA(m_a.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0); break;
        case 1: ::PostMessageA(m_a.GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, 0); break;
        case 2: ::PostMessageA(m_frame.GetSafeHwnd(), CLineFrame::MsgReleaseCapture(), 0, 0); break;
        default:
            ::PostMessageA(m_frame.GetSafeHwnd(), CLineFrame::MsgCancelMode(), reinterpret_cast<WPARAM>(m_a.GetSafeHwnd()), 0);
            break;
        }
        // Never reached when the cancel works: a release would apply the sizes.
        PostUpAt(m_a, ptTo);
        Press(m_a, ptPress);
        // The release left over belongs to no loop any more.
        PumpPending();
        ExpectIdle(m_a);
        EXPECT_EQ(before, DumpFrameDockBars(&m_frame)) << c.what;
        EXPECT_EQ(CSize(300, 150), m_a.m_sizeDockedH) << c.what;
        EXPECT_EQ(CSize(400, 150), m_b.m_sizeDockedH) << c.what;
        EXPECT_EQ(100, m_c.m_sizeDockedH.cy) << c.what;
        ASSERT_EQ(4u, m_frame.m_records.size()) << c.what;
        EXPECT_TRUE(m_frame.m_records.back().bErase) << c.what;
        EXPECT_EQ(m_frame.m_records[2].rc, m_frame.m_records[3].rc) << c.what;
    }
}

TEST_F(ResizeTracking, RealDragOfTheRowEdgeWithTheMouse)
{
    DockTwoTopRows();
    PumpPending();
    const CPoint ptStart = StripOnScreen(m_a, m_a.GetRowResizerRect()).CenterPoint();
    const CPoint ptEnd = ptStart + CPoint(0, 40);
    auto input = MouseInput;
    INPUT seq[] = {
        input(0, ptStart),
        input(MOUSEEVENTF_LEFTDOWN, ptStart),
        input(0, ptStart + CPoint(0, 20)),
        input(0, ptEnd),
        input(MOUSEEVENTF_LEFTUP, ptEnd),
    };
    ASSERT_EQ(UINT(std::size(seq)), ::SendInput(UINT(std::size(seq)), seq, sizeof(INPUT)));
    // The press starts the loop inside this pump; the release ends it. A loop that lost its
    // release would wait for the mouse for ever: after a minute it is cancelled.
    telvtest::CancelWatchdog watchdog(m_a.GetSafeHwnd(), 60000);
    const DWORD dwEnd = ::GetTickCount() + 30000;
    while (::GetTickCount() < dwEnd && m_a.m_sizeDockedH.cy == 150) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    EXPECT_TRUE(watchdog.Disarm()) << "the loop did not end with the release";
    ExpectIdle(m_a);
    EXPECT_EQ(190, m_a.m_sizeDockedH.cy);
    EXPECT_EQ(60, m_c.m_sizeDockedH.cy);
}
