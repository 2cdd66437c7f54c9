// The drag loop of resizable bars: a press without movement, the classification of points
// into drop codes, the outline records offered to the frame, cancelling with Escape (and,
// with dock markers, leaving a torn-out bar floating), Ctrl, and real drags with SendInput.
#include "docking_support.h"

#include "CExtDynControlBar.h"
#include "CExtDynDockMarkerWnd.h"
#include "CExtDynTabControlBar.h"
#include "CExtDynTabWnd.h"

#include "CExtMiniDockFrameWnd.h"
#include "CancelWatchdog.h"
#include "KeyStateScope.h"
#include "MouseMover.h"
#include "PumpUntil.h"
#include "real_bar_drag.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

const UINT kTopDrag = AFX_IDW_DOCKBAR_TOP;
const UINT kLeftDrag = AFX_IDW_DOCKBAR_LEFT;

struct TrackedRecord
{
    int nMode;
    CRect rc;
    bool bErase;
    bool operator==(const TrackedRecord& o) const { return nMode == o.nMode && rc == o.rc && bErase == o.bErase; }
};

// A frame that draws the outline itself and keeps the records.
class CTrackFrame : public CDockTestFrame
{
public:
    std::vector<TrackedRecord> m_records;
    HWND m_hBarTimerCheck = nullptr;
    int m_nTimerSeen = 0;
    HWND m_hEscapeTo = nullptr;
    // Posted before a drag: once the loop pumps it, Escape follows (the loop drops keys
    // that were queued before it started).
    std::vector<int> m_outerCodes;
    std::vector<CRect> m_outerRects;
    std::vector<bool> m_outerVisible;
    HWND m_hInnerTarget = nullptr;
    int m_nInnerCount = 0;
    CRect m_rcRootAtEscape{0, 0, 0, 0};
    bool m_bDraggedAtEscape = false;
    static UINT MsgMarkersThenEscape() { static const UINT n = ::RegisterWindowMessageA("DockingTest-MarkersThenEscape"); return n; }
    static UINT MsgEscapeLater() { static const UINT n = ::RegisterWindowMessageA("DockingTest-EscapeLater"); return n; }
    // Posted between the moves of a drag: the test looks at what the drag shows at that point.
    std::function<void()> m_onNote;
    static UINT MsgNote() { static const UINT n = ::RegisterWindowMessageA("DockingTest-Note"); return n; }
    // Sent from an input thread: 1 while a bar is dragged, else 0.
    static UINT MsgDragProbe() { static const UINT n = ::RegisterWindowMessageA("DockingTest-DragProbe"); return n; }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtControlBar::g_nMsgDrawTrackedArea) {
            auto* pData = reinterpret_cast<CExtControlBar::DRAW_TRACKED_AREA_DATA*>(wParam);
            m_records.push_back({pData->m_nMode, CRect(pData->m_rc), (pData->m_nFlags & 0x01) != 0});
            pData->m_nFlags |= 0x02;
            // Timer 4100 runs while the bar is dragged (put back at once).
            if (m_hBarTimerCheck != nullptr && ::KillTimer(m_hBarTimerCheck, 4100)) {
                ++m_nTimerSeen;
                ::SetTimer(m_hBarTimerCheck, 4100, 50, nullptr);
            }
            return 0;
        }
        if (nMsg == MsgMarkersThenEscape()) {
            // What the drag shows now: its outer markers' codes and places, the inner target.
            for (CExtDynDockMarkerWnd* p : CExtDynDockMarkerWnd::g_arrOuter) {
                m_outerCodes.push_back(p->GetDropCode());
                CRect rc;
                ::GetWindowRect(p->GetSafeHwnd(), &rc);
                m_outerRects.push_back(rc);
                m_outerVisible.push_back(::IsWindowVisible(p->GetSafeHwnd()) != FALSE);
            }
            m_hInnerTarget = CExtDynDockMarkerWnd::g_hWndInnerTarget;
            m_nInnerCount = static_cast<int>(CExtDynDockMarkerWnd::g_arrInner.size());
            ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_KEYDOWN, VK_ESCAPE, 0);
            return 0;
        }
        if (nMsg == MsgDragProbe())
            return CExtControlBar::GetDraggedControlBar() != nullptr ? 1 : 0;
        if (nMsg == MsgNote()) {
            if (m_onNote)
                m_onNote();
            return 0;
        }
        if (nMsg == MsgEscapeLater()) {
            // Where the dragged bar's window stands when the cancel is asked for.
            const HWND hBar = reinterpret_cast<HWND>(wParam);
            ::GetWindowRect(::GetAncestor(hBar, GA_ROOT), &m_rcRootAtEscape);
            m_bDraggedAtEscape = CExtControlBar::GetDraggedControlBar() != nullptr;
            ::PostMessageA(hBar, WM_KEYDOWN, VK_ESCAPE, 0);
            return 0;
        }
        return CDockTestFrame::WindowProc(nMsg, wParam, lParam);
    }
};

// The dock marker style while it lives.
class MarkerStyleScope
{
public:
    explicit MarkerStyleScope(int n) : m_nOld(CExtControlBar::g_nDockMarkerStyle) { CExtControlBar::g_nDockMarkerStyle = n; }
    ~MarkerStyleScope() { CExtControlBar::g_nDockMarkerStyle = m_nOld; }

private:
    int m_nOld;
};

class Drag : public ::testing::Test
{
protected:
    CTrackFrame m_frame;
    CMetricBar m_t, m_b;
    CWnd m_content;
    MarkerStyleScope m_outline{0};

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(700, 520, true, true));
        ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
        ASSERT_TRUE(m_frame.AddBar(m_t, "T", 0x7700));
        ASSERT_TRUE(m_frame.AddBar(m_b, "B", 0x7701));
        ASSERT_TRUE(m_content.Create(AfxRegisterWndClass(0), "Inhalt", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                     CRect(0, 0, 10, 10), &m_b, 1));
        m_t.m_sizeDockedH = CSize(300, 160);
        m_b.m_sizeDockedH = CSize(300, 120);
        m_t.m_nMinW = m_b.m_nMinW = 50;
        m_t.m_nMinH = m_b.m_nMinH = 40;
        m_frame.ExtDockBar(kTopDrag)->DockControlBar(&m_t, nullptr, false, false);
        m_frame.ExtDockBar(kLeftDrag)->DockControlBar(&m_b, nullptr, false, false);
        m_frame.RecalcLayout();
        PumpPending();
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        ::ReleaseCapture();
    }
    CRect Screen(CWnd& wnd)
    {
        CRect rc;
        ::GetWindowRect(wnd.GetSafeHwnd(), &rc);
        return rc;
    }
    // Posts a move to a screen point for the bar.
    void PostMoveTo(CExtControlBar& bar, CPoint ptScreen)
    {
        ::ScreenToClient(bar.GetSafeHwnd(), &ptScreen);
        ::PostMessageA(bar.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    // Runs the bar's drag loop on input the test posts: the left button is down as the loop
    // reads it, as it is while a user drags.
    static void TrackHeld(CExtControlBar& bar, CPoint ptStart, CPoint ptGrab, int cxDrag, int cyDrag)
    {
        telvtest::KeyStateScope held({VK_LBUTTON});
        bar.TrackDragLoop(ptStart, ptGrab, cxDrag, cyDrag);
    }
    // Classifies a point for bar B as its drag would.
    int Classify(CExtControlBar& bar, CPoint pt, bool bCtrl, CRect* pRc = nullptr)
    {
        CExtControlBar::g_DragStateCur.m_pBar = &bar;
        CExtControlBar::g_DragStateCur.Reset(false);
        bar.ClassifyDragPoint(pt, bCtrl);
        const int nCode = CExtControlBar::g_DragStateCur.m_nCode;
        if (pRc != nullptr)
            *pRc = CExtControlBar::g_DragStateCur.m_rc;
        CExtControlBar::g_DragStateCur.SetTarget(nullptr);
        CExtControlBar::g_DragStateCur.Reset(true);
        CExtControlBar::g_DragStateCur.m_pBar = nullptr;
        return nCode;
    }
};

} // namespace

TEST_F(Drag, PressAndReleaseWithoutMovingOnlyFocusesTheContent)
{
    ::SetFocus(m_frame.GetSafeHwnd());
    const std::string before = DumpFrameDockBars(&m_frame);
    const CRect rc = Screen(m_b);
    ::PostMessageA(m_b.GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
    TrackHeld(m_b, rc.TopLeft() + CPoint(40, 8), CPoint(40, 8), 1, 1);
    EXPECT_EQ(m_content.GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(before, DumpFrameDockBars(&m_frame));
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
    EXPECT_EQ(0, m_b.GetTrackFlags() & 0x0C);
}

namespace {

// Stands in for the system, which merges a newer mouse move into a queued one that was only
// looked at: the move with the first point, when it is taken out, carries the second.
struct MergedMoveSubst
{
    HWND hWnd = nullptr;
    LPARAM lSeen = 0, lTaken = 0;
    int nTaken = 0;
};
MergedMoveSubst g_dragMergedMove;

LRESULT CALLBACK DragMergedMoveHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    MSG* p = reinterpret_cast<MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && p != nullptr && p->hwnd == g_dragMergedMove.hWnd
        && p->message == WM_MOUSEMOVE && p->lParam == g_dragMergedMove.lSeen) {
        p->lParam = g_dragMergedMove.lTaken;
        ++g_dragMergedMove.nTaken;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

// Waiting for the drag to start, a move too small to start it is taken out of the queue; when
// the system has merged a further move into it meanwhile, the move taken out starts the drag.
TEST_F(Drag, AFurtherMoveMergedIntoASmallOneStartsTheDrag)
{
    CPoint ptStart(60, 8);
    const CPoint ptSmall(63, 8), ptFar(80, 8);   // client points; the threshold is 4 px
    ::ClientToScreen(m_b.GetSafeHwnd(), &ptStart);
    g_dragMergedMove = {m_b.GetSafeHwnd(), MAKELPARAM(ptSmall.x, ptSmall.y), MAKELPARAM(ptFar.x, ptFar.y), 0};
    const HHOOK hHook = ::SetWindowsHookExA(WH_GETMESSAGE, DragMergedMoveHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    ::SetCursorPos(ptStart.x, ptStart.y);
    ::PostMessageA(m_b.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, g_dragMergedMove.lSeen);
    ::PostMessageA(m_frame.GetSafeHwnd(), CTrackFrame::MsgEscapeLater(), reinterpret_cast<WPARAM>(m_b.GetSafeHwnd()), 0);
    TrackHeld(m_b, ptStart, ptStart - Screen(m_b).TopLeft(), 4, 4);
    ::UnhookWindowsHookEx(hHook);
    EXPECT_EQ(1, g_dragMergedMove.nTaken);
    EXPECT_TRUE(m_frame.m_bDraggedAtEscape) << "the move taken out did not start the drag";
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
    EXPECT_EQ(0, m_b.GetTrackFlags() & 0x0C);
}

TEST_F(Drag, ClassificationTable)
{
    const CRect rcT = Screen(m_t);
    CRect rcClient;
    ::GetClientRect(m_frame.GetSafeHwnd(), &rcClient);
    ::MapWindowPoints(m_frame.GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    CRect rcCentral;
    CExtControlBar::RepositionBarsEx(&m_frame, 0, 0xFFFF, AFX_IDW_PANE_FIRST, 1, &rcCentral, nullptr, true);
    ::MapWindowPoints(m_frame.GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcCentral), 2);
    struct Case { const char* what; CPoint pt; bool bCtrl; int nCode; };
    const Case cases[] = {
        {"tab band of T", CPoint(rcT.CenterPoint().x, rcT.top + 10), false, 27},
        {"top band of T, below the tab band", CPoint(rcT.CenterPoint().x, rcT.top + 40), false, 1},
        {"bottom band of T", CPoint(rcT.CenterPoint().x, rcT.bottom - 10), false, 2},
        {"left band of T", CPoint(rcT.left + 10, rcT.CenterPoint().y), false, 3},
        {"right band of T", CPoint(rcT.right - 10, rcT.CenterPoint().y), false, 4},
        {"right edge of the frame", CPoint(rcClient.right - 5, rcClient.CenterPoint().y + 40), false, 12},
        {"bottom edge of the frame", CPoint(rcClient.CenterPoint().x + 80, rcClient.bottom - 5), false, 10},
        {"top of the central area", CPoint(rcCentral.CenterPoint().x + 80, rcCentral.top + 6), false, 5},
        {"middle of the view", rcCentral.CenterPoint(), false, 0},
        {"with Ctrl over T", CPoint(rcT.CenterPoint().x, rcT.top + 40), true, 0},
        {"far away", CPoint(rcClient.right + 200, rcClient.bottom + 200), false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nCode, Classify(m_b, c.pt, c.bCtrl)) << c.what;
    // Over its own place.
    const CRect rcB = Screen(m_b);
    EXPECT_EQ(13, Classify(m_b, rcB.CenterPoint(), false));
    // The rectangle of the top band: the upper half of T across its dock bar.
    CRect rc;
    ASSERT_EQ(1, Classify(m_b, CPoint(rcT.CenterPoint().x, rcT.top + 40), false, &rc));
    const CRect rcDock = Screen(*m_frame.DockBar(kTopDrag));
    EXPECT_EQ(CRect(rcDock.left, rcT.top, rcDock.right, rcT.top + rcT.Height() / 2), rc);
}

TEST_F(Drag, OutlineRecordsEraseEverySecondCallAndEscapeCancels)
{
    const std::string before = DumpFrameDockBars(&m_frame);
    const CRect rcT = Screen(m_t);
    const CRect rcB = Screen(m_b);
    const CPoint ptStart = rcB.TopLeft() + CPoint(40, 8);
    const CPoint ptBand(rcT.CenterPoint().x, rcT.top + 40);   // code 1
    CRect rcClient;
    ::GetClientRect(m_frame.GetSafeHwnd(), &rcClient);
    ::MapWindowPoints(m_frame.GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    const CPoint ptEdge(rcClient.right - 5, rcClient.CenterPoint().y + 40);   // code 12
    ::SetCursorPos(ptEdge.x, ptEdge.y);
    m_frame.m_hBarTimerCheck = m_b.GetSafeHwnd();
    PostMoveTo(m_b, ptBand);
    PostMoveTo(m_b, ptEdge);
    ::PostMessageA(m_frame.GetSafeHwnd(), CTrackFrame::MsgEscapeLater(), reinterpret_cast<WPARAM>(m_b.GetSafeHwnd()), 0);
    TrackHeld(m_b, ptStart, ptStart - rcB.TopLeft(), 1, 1);

    ASSERT_EQ(4u, m_frame.m_records.size());
    for (size_t i = 0; i < m_frame.m_records.size(); ++i) {
        EXPECT_EQ(i % 2 == 1, m_frame.m_records[i].bErase) << i;
        EXPECT_EQ(2, m_frame.m_records[i].nMode) << i;
    }
    EXPECT_EQ(m_frame.m_records[0].rc, m_frame.m_records[1].rc);
    EXPECT_EQ(m_frame.m_records[2].rc, m_frame.m_records[3].rc);
    EXPECT_NE(m_frame.m_records[0].rc, m_frame.m_records[2].rc);
    EXPECT_GT(m_frame.m_nTimerSeen, 0);
    // Cancelled: nothing moved, no timer left, nothing dragged.
    EXPECT_EQ(before, DumpFrameDockBars(&m_frame));
    EXPECT_FALSE(::KillTimer(m_b.GetSafeHwnd(), 4100));
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
    EXPECT_NE(m_b.GetSafeHwnd(), ::GetCapture());
}

// The two share a row container in T's place: B above T, each half of T's 160 px.
TEST_F(Drag, DroppingOnTheTopBandOfADockedBarDocksAboveItWithHalfItsHeight)
{
    const CRect rcT = Screen(m_t);
    const CRect rcB = Screen(m_b);
    const CPoint ptStart = rcB.TopLeft() + CPoint(40, 8);
    const CPoint ptBand(rcT.CenterPoint().x, rcT.top + 40);
    ::SetCursorPos(ptBand.x, ptBand.y);
    PostMoveTo(m_b, ptBand);
    CPoint ptUp = ptBand;
    ::ScreenToClient(m_b.GetSafeHwnd(), &ptUp);
    ::PostMessageA(m_b.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(ptUp.x, ptUp.y));
    TrackHeld(m_b, ptStart, ptStart - rcB.TopLeft(), 1, 1);
    CExtDynControlBar* pRow = DYNAMIC_DOWNCAST(CExtDynControlBar, m_t.GetRowContainer());
    ASSERT_NE(nullptr, pRow);
    EXPECT_EQ(pRow, m_b.GetRowContainer());
    EXPECT_EQ("[0, , 0]", DumpBarArray(m_frame.ExtDockBar(kTopDrag)));
    EXPECT_EQ("[0, B, T, 0]", DumpBarArray(pRow->m_pWndDynDocker));
    EXPECT_EQ("[0]", DumpBarArray(m_frame.ExtDockBar(kLeftDrag)));
    EXPECT_EQ(rcT.Size(), Screen(*pRow).Size());
    const CRect rcB2 = RectIn(m_b.GetSafeHwnd(), pRow->m_pWndDynDocker->GetSafeHwnd());
    const CRect rcT2 = RectIn(m_t.GetSafeHwnd(), pRow->m_pWndDynDocker->GetSafeHwnd());
    // The container's client area (T's old place less the container's frame) is shared out
    // evenly, B on top.
    CRect rcInner;
    ::GetClientRect(pRow->m_pWndDynDocker->GetSafeHwnd(), &rcInner);
    EXPECT_GE(rcInner.Height(), 150);
    EXPECT_EQ(0, rcB2.top);
    EXPECT_EQ(rcInner.Height() / 2, rcB2.Height());
    EXPECT_EQ(rcB2.bottom, rcT2.top);
    EXPECT_EQ(rcInner.bottom, rcT2.bottom);
    EXPECT_EQ(rcB2.Height(), rcT2.Height());
}

TEST_F(Drag, CtrlMakesTheDropFloat)
{
    const CRect rcT = Screen(m_t);
    const CRect rcB = Screen(m_b);
    const CPoint ptStart = rcB.TopLeft() + CPoint(40, 8);
    const CPoint ptBand(rcT.CenterPoint().x, rcT.top + 40);
    ::SetCursorPos(ptBand.x, ptBand.y);
    // Ctrl held from the first step on (its key state as the loop reads it).
    BYTE keys[256];
    ::GetKeyboardState(keys);
    const BYTE nOldCtrl = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    PostMoveTo(m_b, ptBand);
    CPoint ptUp = ptBand;
    ::ScreenToClient(m_b.GetSafeHwnd(), &ptUp);
    ::PostMessageA(m_b.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(ptUp.x, ptUp.y));
    TrackHeld(m_b, ptStart, ptStart - rcB.TopLeft(), 1, 1);
    keys[VK_CONTROL] = nOldCtrl;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(m_b.IsFloating());
    EXPECT_EQ("[0, T, 0]", DumpBarArray(m_frame.ExtDockBar(kTopDrag)));
    CFrameWnd* pMini = m_b.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    CRect rcMini;
    ::GetWindowRect(pMini->GetSafeHwnd(), &rcMini);
    // The floating grab offset: the caption's thickness across, half of it down.
    EXPECT_EQ(CPoint(ptBand.x - 18, ptBand.y - 9), rcMini.TopLeft());
}

// With dock markers the first step into the open tears the bar out; a cancel then leaves
// it floating where the drag had put it.
TEST_F(Drag, CancelledMarkerDragLeavesTheTornOutBarWhereItFloats)
{
    MarkerStyleScope markers(1);
    const CRect rcB = Screen(m_b);
    const CPoint ptStart = rcB.TopLeft() + CPoint(40, 8);
    CRect rcClient;
    ::GetClientRect(m_frame.GetSafeHwnd(), &rcClient);
    ::MapWindowPoints(m_frame.GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    const CPoint ptFar = rcClient.CenterPoint() + CPoint(60, 60);
    ::SetCursorPos(ptFar.x, ptFar.y);
    PostMoveTo(m_b, ptFar);
    ::PostMessageA(m_frame.GetSafeHwnd(), CTrackFrame::MsgEscapeLater(), reinterpret_cast<WPARAM>(m_b.GetSafeHwnd()), 0);
    TrackHeld(m_b, ptStart, ptStart - rcB.TopLeft(), 1, 1);
    ASSERT_TRUE(m_b.IsFloating());
    EXPECT_EQ("[0]", DumpBarArray(m_frame.ExtDockBar(kLeftDrag)));
    CFrameWnd* pMini = m_b.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    ASSERT_NE(&m_frame, pMini);
    // The floating frame is the window the cancel found the bar in, still at that place.
    EXPECT_EQ(m_frame.m_rcRootAtEscape, Screen(*pMini));
    EXPECT_TRUE(Screen(*pMini).PtInRect(ptFar));
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
    EXPECT_NE(m_b.GetSafeHwnd(), ::GetCapture());
}

TEST_F(Drag, RealDragWithTheMouseDocksAtTheFrameEdge)
{
    PumpPending();
    const CRect rcB = Screen(m_b);
    const CPoint ptStart = rcB.TopLeft() + CPoint(60, 8);
    CRect rcClient;
    ::GetClientRect(m_frame.GetSafeHwnd(), &rcClient);
    ::MapWindowPoints(m_frame.GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    const CPoint ptEnd(rcClient.CenterPoint().x + 80, rcClient.bottom - 5);   // code 10
    auto input = MouseInput;
    INPUT seq[] = {
        input(0, ptStart),
        input(MOUSEEVENTF_LEFTDOWN, ptStart),
        input(0, ptStart + CPoint(10, 10)),
        input(0, CPoint((ptStart.x + ptEnd.x) / 2, (ptStart.y + ptEnd.y) / 2)),
        input(0, ptEnd),
        input(MOUSEEVENTF_LEFTUP, ptEnd),
    };
    ASSERT_EQ(UINT(std::size(seq)), ::SendInput(UINT(std::size(seq)), seq, sizeof(INPUT)));
    // The press starts the loop inside this pump; the release ends it. A loop that lost its
    // release would wait for the mouse for ever: after a minute it is cancelled.
    telvtest::CancelWatchdog watchdog(m_b.GetSafeHwnd(), 60000);
    const DWORD dwEnd = ::GetTickCount() + 30000;
    while (::GetTickCount() < dwEnd && DumpBarArray(m_frame.ExtDockBar(kLeftDrag)) != "[0]") {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    EXPECT_TRUE(watchdog.Disarm()) << "the loop did not end with the release";
    EXPECT_EQ("[0]", DumpBarArray(m_frame.ExtDockBar(kLeftDrag)));
    CExtDockBar* pBottom1 = m_frame.ExtDockBar(AFX_IDW_DOCKBAR_BOTTOM, 1);
    ASSERT_NE(nullptr, pBottom1);
    EXPECT_EQ("[0, B, 0]", DumpBarArray(pBottom1));
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
}

// A marker drag shows the four outer markers round the central area (the view's place) from
// its start and the inner markers of the view under the cursor; its end takes them all away.
TEST_F(Drag, MarkerDragShowsOuterMarkersRoundTheCentralAreaAndInnerOnesOfTheView)
{
    MarkerStyleScope markers(1);
    const CRect rcView = Screen(m_frame.m_wndClient);
    EXPECT_EQ(rcView, CExtDynDockMarkerWnd::CalcCentralArea(&m_frame));
    const CRect rcB = Screen(m_b);
    const CPoint ptStart = rcB.TopLeft() + CPoint(40, 8);
    const CPoint ptView = rcView.CenterPoint() + CPoint(90, 70);
    ::SetCursorPos(ptView.x, ptView.y);
    PostMoveTo(m_b, ptView);
    ::PostMessageA(m_frame.GetSafeHwnd(), CTrackFrame::MsgMarkersThenEscape(), reinterpret_cast<WPARAM>(m_b.GetSafeHwnd()), 0);
    TrackHeld(m_b, ptStart, ptStart - rcB.TopLeft(), 1, 1);

    EXPECT_EQ((std::vector<int>{14, 15, 16, 17}), m_frame.m_outerCodes);
    ASSERT_EQ(4u, m_frame.m_outerRects.size());
    for (size_t i = 0; i < m_frame.m_outerRects.size(); ++i) {
        CRect rcIn;
        EXPECT_TRUE(rcIn.IntersectRect(m_frame.m_outerRects[i], rcView) && rcIn == m_frame.m_outerRects[i]) << i;
        EXPECT_TRUE(m_frame.m_outerVisible[i]) << i;
    }
    // Top and bottom markers centred across, left and right ones along the view.
    EXPECT_LT(m_frame.m_outerRects[0].top, m_frame.m_outerRects[1].top);
    EXPECT_LT(m_frame.m_outerRects[2].left, m_frame.m_outerRects[3].left);
    EXPECT_EQ(m_frame.m_wndClient.GetSafeHwnd(), m_frame.m_hInnerTarget);
    EXPECT_GT(m_frame.m_nInnerCount, 0);

    EXPECT_TRUE(CExtDynDockMarkerWnd::g_arrOuter.empty());
    EXPECT_TRUE(CExtDynDockMarkerWnd::g_arrInner.empty());
    EXPECT_EQ(nullptr, CExtDynDockMarkerWnd::g_hWndInnerTarget);
    // Torn out by the drag's first step into the view, the bar stays floating after the cancel.
    EXPECT_TRUE(m_b.IsFloating());
}

// Held Ctrl makes the drop float: the markers hide while it is held.
TEST_F(Drag, HeldCtrlHidesTheDockMarkers)
{
    MarkerStyleScope markers(1);
    const CRect rcView = Screen(m_frame.m_wndClient);
    const CRect rcB = Screen(m_b);
    const CPoint ptStart = rcB.TopLeft() + CPoint(40, 8);
    const CPoint ptView = rcView.CenterPoint() + CPoint(90, 70);
    ::SetCursorPos(ptView.x, ptView.y);
    PostMoveTo(m_b, ptView);
    ::PostMessageA(m_frame.GetSafeHwnd(), CTrackFrame::MsgMarkersThenEscape(), reinterpret_cast<WPARAM>(m_b.GetSafeHwnd()), 0);
    {
        telvtest::KeyStateScope held({VK_LBUTTON, VK_CONTROL});
        m_b.TrackDragLoop(ptStart, ptStart - rcB.TopLeft(), 1, 1);
    }
    ASSERT_EQ((std::vector<int>{14, 15, 16, 17}), m_frame.m_outerCodes);
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), m_frame.m_outerVisible);
    EXPECT_TRUE(CExtDynDockMarkerWnd::g_arrOuter.empty());
}

// ---------------------------------------------------------------------------------------
namespace {

// A bar that docks only at the frame's outer dock bars (no nested docking).
class CFlatDragBar : public CMetricBar
{
public:
    bool IsNestedDockingAllowed() const override { return false; }
};

// A bar that, while its frame's layout is written, runs its own drag loop with the release
// already queued; it notes whether the release was left in the queue (the loop refused).
class CSavingDragBar : public CMetricBar
{
public:
    bool m_bTry = false;
    int m_nReleaseLeft = -1;   // -1: not tried

    // Runs the loop with a queued release; true when the release is still queued after it.
    bool DragWithQueuedRelease()
    {
        const HWND hWnd = GetSafeHwnd();
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(30, 8));
        {
            telvtest::KeyStateScope held({VK_LBUTTON});
            TrackDragLoop(rc.TopLeft() + CPoint(30, 8), CPoint(30, 8), 1, 1);
        }
        MSG msg;
        return ::PeekMessageA(&msg, hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE) != FALSE;
    }
    void OnBarStateSerialized(bool bStoring) override
    {
        if (m_bTry && bStoring)
            m_nReleaseLeft = DragWithQueuedRelease() ? 1 : 0;
    }
};

// A customize site that notes the codes of its popup notification.
class CDragNoticeSite : public CExtCustomizeSite
{
public:
    std::vector<int> m_codes;
    void CustomizePopupUpdate(int nCode) override
    {
        m_codes.push_back(nCode);
        CExtCustomizeSite::CustomizePopupUpdate(nCode);
    }
};

class DragMore : public Drag
{
protected:
    CSavingDragBar m_s;
    CFlatDragBar m_flat;
    CMetricBar m_c;
    CWnd m_contentT;

    void SetUp() override
    {
        Drag::SetUp();
        ASSERT_TRUE(m_frame.AddBar(m_s, "S", 0x7702));
        ASSERT_TRUE(m_frame.AddBar(m_flat, "F", 0x7703));
        ASSERT_TRUE(m_frame.AddBar(m_c, "C", 0x7704));
        ASSERT_TRUE(m_contentT.Create(AfxRegisterWndClass(0), "InhaltT", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      CRect(0, 0, 10, 10), &m_t, 1));
        for (CMetricBar* p : {static_cast<CMetricBar*>(&m_s), static_cast<CMetricBar*>(&m_flat), &m_c}) {
            p->m_sizeDockedV = CSize(120, 100);
            p->m_nMinW = 50;
            p->m_nMinH = 40;
            m_frame.ExtDockBar(AFX_IDW_DOCKBAR_RIGHT)->DockControlBar(p, nullptr, false, false);
        }
        m_frame.RecalcLayout();
        PumpPending();
    }
    // The tab texts of a container in order, the selected one marked "*".
    static std::string Tabs(CExtDynTabControlBar* pTabs)
    {
        std::string s;
        CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
        for (int i = 0; i < pStrip->GetItemCount(); ++i) {
            char text[32] = "?";
            if (CExtControlBar* pBar = pStrip->GetTabBar(i, false))
                ::GetWindowTextA(pBar->GetSafeHwnd(), text, sizeof(text));
            s += (s.empty() ? "" : " ") + std::string(text) + (pStrip->SelectionGet() == i ? "*" : "");
        }
        return s;
    }
    // T and B tabbed together at the top, B selected.
    CExtDynTabControlBar* TabTogether()
    {
        if (!m_t.DockIntoTabbedContainer(&m_b, -1, &m_frame, true))
            return nullptr;
        CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, m_t.GetTabContainer());
        if (pTabs == nullptr)
            return nullptr;
        pTabs->GetTabWnd()->SelectBarTab(&m_b);
        m_frame.RecalcLayout();
        PumpPending();
        return pTabs;
    }
};

} // namespace

// A drag is refused while the frame's layout is being written (the queued release stays in
// the queue); in customize mode the site hears of the drag first (-2).
TEST_F(DragMore, NoDragWhileTheLayoutIsSavedAndTheCustomizeSiteHearsOfADrag)
{
    const struct { const char* what; bool bSaving; bool bCustomizing; bool bReleaseLeft; std::vector<int> codes; } cases[] = {
        {"plain", false, false, false, {}},
        {"customizing", false, true, false, {-2}},
        {"while the layout is written", true, false, true, {}},
    };
    for (const auto& c : cases) {
        CDragNoticeSite site;
        if (c.bCustomizing) {
            ASSERT_TRUE(site.EnableCustomization(&m_frame, 0x2F));
            site.SetCustomizeMode(true);
        }
        site.m_codes.clear();
        if (c.bSaving) {
            m_s.m_bTry = true;
            m_s.m_nReleaseLeft = -1;
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(CExtControlBar::SerializeBarState(ar, &m_frame));
            m_s.m_bTry = false;
            EXPECT_EQ(c.bReleaseLeft ? 1 : 0, m_s.m_nReleaseLeft) << c.what;
        } else {
            EXPECT_EQ(c.bReleaseLeft, m_s.DragWithQueuedRelease()) << c.what;
        }
        EXPECT_EQ(c.codes, site.m_codes) << c.what;
        EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar()) << c.what;
        if (c.bCustomizing) {
            site.SetCustomizeMode(false);
            site.UnregisterWindow(m_frame.GetSafeHwnd());
        }
    }
}

// A press on a tab container released without a move gives the focus to the content of
// its selected page.
TEST_F(DragMore, PressAndReleaseOnATabContainerFocusesTheSelectedPagesContent)
{
    CExtDynTabControlBar* pTabs = TabTogether();
    ASSERT_NE(nullptr, pTabs);
    ASSERT_EQ(&m_b, pTabs->GetSelectedBar());
    ::SetFocus(m_frame.GetSafeHwnd());
    const CRect rc = Screen(*pTabs);
    ::PostMessageA(pTabs->GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
    TrackHeld(*pTabs, rc.TopLeft() + CPoint(40, 8), CPoint(40, 8), 1, 1);
    EXPECT_EQ(m_content.GetSafeHwnd(), ::GetFocus());
    pTabs->GetTabWnd()->SelectBarTab(&m_t);
    ::SetFocus(m_frame.GetSafeHwnd());
    ::PostMessageA(pTabs->GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
    TrackHeld(*pTabs, rc.TopLeft() + CPoint(40, 8), CPoint(40, 8), 1, 1);
    EXPECT_EQ(m_contentT.GetSafeHwnd(), ::GetFocus());
}

// A bar without nested docking over a bar docked at the frame's top: T's own bands, its
// halves not stretched over the dock bar.
TEST_F(DragMore, ABarWithoutNestedDockingFindsTheBandsOfADockedBar)
{
    const CRect rcT = Screen(m_t);
    ASSERT_GE(rcT.Height(), 130);
    const int xMid = rcT.CenterPoint().x, yMid = rcT.CenterPoint().y;
    const struct { const char* what; CPoint pt; int nCode; CRect rc; } cases[] = {
        {"tab band", CPoint(xMid, rcT.top + 24), 27, rcT},
        {"top band", CPoint(xMid, rcT.top + 40), 1, CRect(rcT.left, rcT.top, rcT.right, rcT.top + rcT.Height() / 2)},
        {"bottom band", CPoint(xMid, rcT.bottom - 10), 2, CRect(rcT.left, rcT.bottom - rcT.Height() / 2, rcT.right, rcT.bottom)},
        {"left band", CPoint(rcT.left + 24, yMid), 3, CRect(rcT.left, rcT.top, rcT.left + rcT.Width() / 2, rcT.bottom)},
        {"right band", CPoint(rcT.right - 24, yMid), 4, CRect(rcT.right - rcT.Width() / 2, rcT.top, rcT.right, rcT.bottom)},
        {"middle", CPoint(xMid, yMid), 0, CRect()},
    };
    for (const auto& c : cases) {
        CRect rc;
        EXPECT_EQ(c.nCode, Classify(m_flat, c.pt, false, &rc)) << c.what;
        if (c.nCode != 0) {
            EXPECT_EQ(c.rc, rc) << c.what;
        }
    }
}

// Over a tab container with its strip: its top band appends (28), the strip inserts at the
// tab under the cursor (29); a real drop on the first tab puts C first.
TEST_F(DragMore, OverATabContainersStripABarBecomesATabAtTheCursor)
{
    CExtDynTabControlBar* pTabs = TabTogether();
    ASSERT_NE(nullptr, pTabs);
    ASSERT_TRUE(pTabs->IsTabWndVisible());
    ASSERT_EQ("T B*", Tabs(pTabs));
    const CRect rcTabs = Screen(*pTabs);
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    const CRect rcStrip = Screen(*pStrip);
    // A point of each tab, by the strip's hit test.
    CPoint ptTab[2] = {CPoint(-1, -1), CPoint(-1, -1)};
    for (int x = rcStrip.left; x < rcStrip.right; ++x) {
        const int n = pStrip->HitTestScreen(CPoint(x, rcStrip.CenterPoint().y));
        if (n >= 0 && n < 2 && ptTab[n].x < 0)
            ptTab[n] = CPoint(x + 3, rcStrip.CenterPoint().y);
    }
    ASSERT_GE(ptTab[0].x, 0);
    ASSERT_GE(ptTab[1].x, 0);
    EXPECT_EQ(28, Classify(m_c, CPoint(rcTabs.CenterPoint().x, rcTabs.top + 10), false));
    EXPECT_EQ(29, Classify(m_c, ptTab[1], false));
    // The drop, through the loop.
    const CRect rcC = Screen(m_c);
    const CPoint ptStart = rcC.TopLeft() + CPoint(40, 8);
    ::SetCursorPos(ptTab[0].x, ptTab[0].y);
    PostMoveTo(m_c, ptTab[0]);
    CPoint ptUp = ptTab[0];
    ::ScreenToClient(m_c.GetSafeHwnd(), &ptUp);
    ::PostMessageA(m_c.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(ptUp.x, ptUp.y));
    TrackHeld(m_c, ptStart, ptStart - rcC.TopLeft(), 1, 1);
    EXPECT_EQ(pTabs, m_c.GetTabContainer());
    EXPECT_EQ("C* T B", Tabs(pTabs));
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
}

// A page renamed while it sits in a tab container: its tab takes the new name's width at
// once; the container's caption follows the selected page's name only.
TEST_F(DragMore, ARenamedPageRenamesItsTabAndTheSelectedOneTheContainer)
{
    CExtDynTabControlBar* pTabs = TabTogether();
    ASSERT_NE(nullptr, pTabs);
    ASSERT_EQ("T B*", Tabs(pTabs));
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    struct Case { const char* what; CMetricBar* pBar; int nTab; const char* strName; const char* strCaption; };
    const Case cases[] = {
        {"the selected page", &m_b, 1, "Zweite Seite mit langem Namen", "Zweite Seite mit langem Namen"},
        {"a page behind it", &m_t, 0, "Erste Seite mit langem Namen", "Zweite Seite mit langem Namen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cxBefore = pStrip->GetItemAt(c.nTab)->GetItemRect().Width();
        c.pBar->SetWindowText(c.strName);
        EXPECT_GT(pStrip->GetItemAt(c.nTab)->GetItemRect().Width(), cxBefore + 40) << "the tab's width follows its name";
        char szCaption[64] = "";
        ::GetWindowTextA(pTabs->GetSafeHwnd(), szCaption, sizeof(szCaption));
        EXPECT_STREQ(c.strCaption, szCaption);
    }
}

namespace {

// Counts the paints a window gets while a bar is dragged (one such window at a time).
class PaintsWhileDragging
{
public:
    explicit PaintsWhileDragging(HWND hWnd) : m_hWnd(hWnd)
    {
        s_nPaints = 0;
        s_procOld = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~PaintsWhileDragging()
    {
        if (::IsWindow(m_hWnd))
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_procOld));
    }
    bool IsHooked() const { return s_procOld != nullptr; }
    static int Count() { return s_nPaints; }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_PAINT && CExtControlBar::GetDraggedControlBar() != nullptr)
            ++s_nPaints;
        return ::CallWindowProcA(s_procOld, hWnd, nMsg, wParam, lParam);
    }
    HWND m_hWnd;
    static inline WNDPROC s_procOld = nullptr;
    static inline int s_nPaints = 0;
};

} // namespace

// While C is dragged with the real mouse far from the tab container of T and B (the outline
// is drawn by the frame, nothing is drawn over the container), the container's tab strip is
// painted again: each change of where the drag would drop refreshes the strips of the
// frame's tab containers. Before the drag the strip has nothing left to paint.
TEST_F(DragMore, ADragRefreshesTheTabStripsOfTheFramesTabContainers)
{
    CExtDynTabControlBar* pTabs = TabTogether();
    ASSERT_NE(nullptr, pTabs);
    ASSERT_TRUE(pTabs->IsTabWndVisible());
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    ::RedrawWindow(m_frame.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    ASSERT_FALSE(::GetUpdateRect(pStrip->GetSafeHwnd(), nullptr, FALSE));
    const CRect rcTabs = Screen(*pTabs);
    const CRect rcC = Screen(m_c);
    const CRect rcView = Screen(m_frame.m_wndClient);
    const CPoint ptPress = rcC.TopLeft() + CPoint(40, 8);
    const std::vector<CPoint> path = {ptPress + CPoint(0, 40), rcView.CenterPoint(),
                                      CPoint(rcView.CenterPoint().x, rcView.bottom - 4)};
    for (const CPoint& pt : path)
        ASSERT_FALSE(rcTabs.PtInRect(pt)) << "the drag keeps away from the container";
    m_frame.m_records.clear();
    PaintsWhileDragging paints(pStrip->GetSafeHwnd());
    ASSERT_TRUE(paints.IsHooked());
    ASSERT_TRUE(bardrag::RealBarDrag(m_c, ptPress, path));
    ASSERT_FALSE(m_frame.m_records.empty()) << "the drag offered places (its outline came to the frame)";
    EXPECT_GE(PaintsWhileDragging::Count(), 1);
}

// With dock markers, C dragged with the real mouse onto the centre marker over a floating tab
// container that shows its strip is inserted as a tab at the tab under the cursor's x on the
// strip (not appended): the container keeps its two pages round it and C's own floating frame
// goes.
TEST_F(DragMore, OnTheCentreMarkerOfATabContainerTheBarBecomesATabAtTheCursor)
{
    MarkerStyleScope markers(1);
    // Long page names make tabs that reach the container's middle.
    m_t.SetWindowText("Erste Seite mit Werten");
    m_b.SetWindowText("Zweite Seite mit Werten");
    CExtDynTabControlBar* pTabs = TabTogether();
    ASSERT_NE(nullptr, pTabs);
    pTabs->m_sizeFloated = CSize(300, 220);
    pTabs->FloatBar(780, 300);
    PumpPending();
    ASSERT_TRUE(pTabs->IsFloating());
    ASSERT_TRUE(pTabs->IsTabWndVisible());
    ASSERT_EQ("Erste Seite mit Werten Zweite Seite mit Werten*", Tabs(pTabs));
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    const CRect rcTabs = Screen(*pTabs);
    const CRect rcStrip = Screen(*pStrip);
    ASSERT_FALSE(Screen(m_frame).PtInRect(rcTabs.CenterPoint())) << "the container floats beside the frame";
    // The compass of markers stands over the middle of the container; its centre marker is
    // under the middle. The tab at that x on the strip, by the strip's own hit test, the
    // same a little to either side.
    const CPoint ptCentre = rcTabs.CenterPoint();
    const int nTab = pStrip->HitTestScreen(CPoint(ptCentre.x, rcStrip.CenterPoint().y));
    ASSERT_TRUE(nTab == 0 || nTab == 1) << "no tab at the container's middle: " << nTab;
    ASSERT_EQ(nTab, pStrip->HitTestScreen(CPoint(ptCentre.x - 6, rcStrip.CenterPoint().y)));
    ASSERT_EQ(nTab, pStrip->HitTestScreen(CPoint(ptCentre.x + 6, rcStrip.CenterPoint().y)));
    const std::string strAfter = nTab == 0 ? "C* Erste Seite mit Werten Zweite Seite mit Werten"
                                           : "Erste Seite mit Werten C* Zweite Seite mit Werten";
    const CRect rcC = Screen(m_c);
    const CPoint ptPress = rcC.TopLeft() + CPoint(40, 8);
    const HWND hC = m_c.GetSafeHwnd();
    ASSERT_TRUE(bardrag::RealBarDrag(m_c, ptPress, {ptPress + CPoint(0, 40), ptCentre + CPoint(0, 60), ptCentre}));
    EXPECT_EQ(pTabs, m_c.GetTabContainer());
    EXPECT_EQ(strAfter, Tabs(pTabs));
    EXPECT_TRUE(pTabs->IsFloating());
    EXPECT_EQ(hC, m_c.GetSafeHwnd());
    EXPECT_TRUE(CExtDynDockMarkerWnd::g_arrOuter.empty());
    EXPECT_TRUE(CExtDynDockMarkerWnd::g_arrInner.empty());
}

// A floating bar offered the open place: its frame's corner lies the grab offset before the
// cursor and half the frame's caption further up and left, in both looks (the cursor holds
// the caption, not the frame's corner).
TEST_F(Drag, AFloatingBarInTheOpenIsHeldByItsFramesCaption)
{
    m_b.FloatBar(300, 200);
    PumpPending();
    ASSERT_TRUE(m_b.IsFloating());
    CFrameWnd* pMini = m_b.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    const CRect rcMini = Screen(*pMini);
    // The caption's height from the frame's own hit test: the rows answering HTCAPTION.
    int nCaption = 0;
    for (int y = rcMini.top; y < rcMini.bottom; ++y)
        if (::SendMessageA(pMini->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(rcMini.CenterPoint().x, y)) == HTCAPTION)
            ++nCaption;
    ASSERT_GT(nCaption, 4);
    m_b.m_ptGrabFloat = CPoint(12, 7);
    const CPoint ptOpen(1100, 900);
    ASSERT_FALSE(Screen(m_frame).PtInRect(ptOpen));
    const CPoint ptCorner(ptOpen.x - 12 - nCaption / 2, ptOpen.y - 7 - nCaption / 2);
    for (const int nStyle : {0, 1}) {
        SCOPED_TRACE(nStyle);
        MarkerStyleScope style(nStyle);
        CRect rc;
        ASSERT_EQ(0, Classify(m_b, ptOpen, false, &rc));
        EXPECT_EQ(CRect(ptCorner, rcMini.Size()), rc);
    }
}

namespace {

// Mouse moves taken out of the queue for one window (a hook on the thread sees each).
HWND s_hMoveCountWnd = nullptr;
std::atomic<int> s_nMovesTaken{0};

LRESULT CALLBACK CountMovesHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* p = reinterpret_cast<const MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && p != nullptr && p->message == WM_MOUSEMOVE && p->hwnd == s_hMoveCountWnd)
        ++s_nMovesTaken;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Whether window A lies above window B among the top-level windows.
bool IsAboveWnd(HWND hA, HWND hB)
{
    for (HWND h = ::GetWindow(hA, GW_HWNDNEXT); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (h == hB)
            return true;
    return false;
}

} // namespace

// Without a drag, the real mouse moving over a floating bar brings the bar's floating frame
// above a window that covered part of it, when the toolkit is asked to do so, and leaves the
// order alone otherwise. Each move is waited for until the bar has taken it.
TEST_F(Drag, TheMouseOverAFloatingBarBringsItsFrameToTheTopOnlyWhenAsked)
{
    m_t.FloatBar(300, 200);
    PumpPending();
    ASSERT_TRUE(m_t.IsFloating());
    CFrameWnd* pMini = m_t.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    const CRect rcBar = Screen(m_t);
    CRect rcClient;
    ::GetClientRect(m_t.GetSafeHwnd(), &rcClient);
    ::MapWindowPoints(m_t.GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    ASSERT_GT(rcClient.Width(), 60);
    ASSERT_GT(rcClient.Height(), 40);
    // The pointer rests on the bar's left half before the other window shows: when a window
    // is shown under the pointer, the display reports the next move away from it on the root
    // window, and that move never reaches the bar.
    ASSERT_TRUE(telvtest::MoveMouse(CPoint(rcClient.left + 30, rcClient.top + 30)));
    PumpPending();
    // The other window covers the bar's right half.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Anderes", WS_POPUP | WS_VISIBLE,
                               CRect(rcClient.CenterPoint().x, rcBar.top - 10, rcBar.right + 40, rcBar.bottom + 10), nullptr, 0));
    const HWND hOther = other.GetSafeHwnd();
    s_hMoveCountWnd = m_t.GetSafeHwnd();
    const HHOOK hHook = ::SetWindowsHookExA(WH_GETMESSAGE, CountMovesHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    const bool bOld = CExtControlBar::g_bFloatingFrameHoverToTop;
    struct Case { const char* what; bool bAsked; CPoint pt; bool bOnTop; };
    const Case cases[] = {
        {"not asked", false, CPoint(rcClient.left + 10, rcClient.top + 10), false},
        {"not asked, another move", false, CPoint(rcClient.left + 20, rcClient.top + 24), false},
        {"asked", true, CPoint(rcClient.left + 12, rcClient.top + 16), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CExtControlBar::g_bFloatingFrameHoverToTop = c.bAsked;
        ::SetWindowPos(hOther, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(IsAboveWnd(hOther, hMini));
        ASSERT_EQ(m_t.GetSafeHwnd(), ::WindowFromPoint(c.pt));
        // A cursor already resting on the point (left there by an earlier test) would make
        // no move at all: it steps aside on the bar first.
        POINT ptNow = {0, 0};
        ::GetCursorPos(&ptNow);
        if (ptNow.x == c.pt.x && ptNow.y == c.pt.y) {
            const int nAside = s_nMovesTaken;
            ASSERT_TRUE(telvtest::MoveMouse(CPoint(c.pt.x + 4, c.pt.y + 4)));
            ASSERT_TRUE(telvtest::PumpUntil([&] { return s_nMovesTaken > nAside; }, 10000));
            PumpPending();
            ::SetWindowPos(hOther, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        const int nBefore = s_nMovesTaken;
        ASSERT_TRUE(telvtest::MoveMouse(c.pt));
        // The sign that the move arrived: the bar has taken it.
        ASSERT_TRUE(telvtest::PumpUntil([&] { return s_nMovesTaken > nBefore; }, 10000)) << "the bar never got the move";
        PumpPending();
        EXPECT_EQ(c.bOnTop, IsAboveWnd(hMini, hOther));
    }
    CExtControlBar::g_bFloatingFrameHoverToTop = bOld;
    ::UnhookWindowsHookEx(hHook);
    s_hMoveCountWnd = nullptr;
    other.DestroyWindow();
}

// While C is dragged over a tab container its tab shows where the drop would put it: at the
// tab under the cursor over the strip, at the end over the container's top band, following
// the cursor, marked detached (no lookup of a page finds it) and gone when the cursor leaves
// and after the cancel; the container's selected page stays. With dock markers the torn-out
// bar's floating frame hides while the preview shows and comes back in the open.
TEST_F(DragMore, OverATabContainerTheBarsTabShowsWhereTheDropWouldPutIt)
{
    CExtDynTabControlBar* pTabs = TabTogether();
    ASSERT_NE(nullptr, pTabs);
    ASSERT_TRUE(pTabs->IsTabWndVisible());
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    const CRect rcTabs = Screen(*pTabs);
    const CRect rcStrip = Screen(*pStrip);
    CPoint ptTab[2] = {CPoint(-1, -1), CPoint(-1, -1)};
    for (int x = rcStrip.left; x < rcStrip.right; ++x) {
        const int n = pStrip->HitTestScreen(CPoint(x, rcStrip.CenterPoint().y));
        if (n >= 0 && n < 2 && ptTab[n].x < 0)
            ptTab[n] = CPoint(x + 3, rcStrip.CenterPoint().y);
    }
    ASSERT_GE(ptTab[0].x, 0);
    ASSERT_GE(ptTab[1].x, 0);
    const CPoint ptBand(rcTabs.CenterPoint().x, rcTabs.top + 10);
    const CPoint ptAway(1100, 900);
    ASSERT_FALSE(Screen(m_frame).PtInRect(ptAway));
    // The strip's tabs, a detached one in brackets.
    auto strip = [&] {
        std::string s;
        for (int i = 0; i < pStrip->GetItemCount(); ++i) {
            char text[32] = "?";
            if (CExtControlBar* pBar = pStrip->GetTabBar(i, false))
                ::GetWindowTextA(pBar->GetSafeHwnd(), text, sizeof(text));
            const bool bDetached = pStrip->GetTabBar(i, true) == nullptr;
            s += (s.empty() ? "" : " ") + (bDetached ? "(" + std::string(text) + ")" : std::string(text));
        }
        return s;
    };
    const struct { const char* what; CPoint pt; const char* strTabs; bool bFrameShown; } steps[] = {
        {"in the open", ptAway, "T B", true},
        {"over the second tab", ptTab[1], "T (C) B", false},
        {"over the first tab", ptTab[0], "(C) T B", false},
        {"over the top band", ptBand, "T B (C)", false},
        {"in the open again", ptAway, "T B", true},
    };
    for (const int nStyle : {0, 1}) {
        SCOPED_TRACE(nStyle == 0 ? "outline" : "dock markers");
        MarkerStyleScope style(nStyle);
        std::vector<std::string> seen;
        std::vector<bool> frameShown;
        // Each move is posted once the one before was looked at: a torn-out bar has moved
        // by then, and a move is given in its client coordinates.
        auto postStep = [&](size_t n) {
            if (n < std::size(steps)) {
                PostMoveTo(m_c, steps[n].pt);
                ::PostMessageA(m_frame.GetSafeHwnd(), CTrackFrame::MsgNote(), 0, 0);
            } else {
                ::PostMessageA(m_frame.GetSafeHwnd(), CTrackFrame::MsgEscapeLater(),
                               reinterpret_cast<WPARAM>(m_c.GetSafeHwnd()), 0);
            }
        };
        m_frame.m_onNote = [&] {
            seen.push_back(strip());
            CFrameWnd* pMini = m_c.IsFloating() ? m_c.GetParentFrame() : nullptr;
            frameShown.push_back(pMini != nullptr && ::IsWindowVisible(pMini->GetSafeHwnd()));
            postStep(seen.size());
        };
        const CRect rcC = Screen(m_c);
        const CPoint ptStart = rcC.TopLeft() + CPoint(40, 8);
        ::SetCursorPos(ptAway.x, ptAway.y);
        postStep(0);
        TrackHeld(m_c, ptStart, ptStart - rcC.TopLeft(), 1, 1);
        m_frame.m_onNote = nullptr;
        ASSERT_EQ(std::size(steps), seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(steps[i].strTabs, seen[i]) << steps[i].what;
            if (nStyle == 1) {
                EXPECT_EQ(steps[i].bFrameShown, frameShown[i]) << steps[i].what;
            }
        }
        EXPECT_EQ("T B", strip());
        EXPECT_EQ(&m_b, pTabs->GetSelectedBar());
        EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
        // The cancel: docked where it was without markers, floating in the open with them.
        EXPECT_EQ(nStyle == 1, m_c.IsFloating() != FALSE);
    }
}

namespace {

// A page dragged by its tab with the real mouse and keyboard, sent from another thread while
// the test's thread takes the messages (the tab strip starts the page's drag loop inside
// them). The press on the tab, then moves in steps of a few pixels through the path; once the
// drag runs (the frame answers a probe on the window thread) the drag ends with Escape or with
// the release at the path's last point. Every wait has a limit; a drag that is left running
// is cancelled so that the window thread goes on.
struct TabDragInput
{
    std::atomic<bool> bDone{false};
    std::string strFailure;   // read once bDone is set

    static void Mouse(DWORD dwFlag)
    {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = dwFlag;
        ::SendInput(1, &in, sizeof(in));
    }
    static void Key(WORD vk)
    {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = vk;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
    }
    static bool Dragging(HWND hFrame, bool& bDragging)
    {
        DWORD_PTR dwResult = 0;
        if (::SendMessageTimeoutA(hFrame, CTrackFrame::MsgDragProbe(), 0, 0, SMTO_NORMAL, 5000, &dwResult) == 0)
            return false;
        bDragging = dwResult != 0;
        return true;
    }
    static bool WaitDragging(HWND hFrame, bool bWanted)
    {
        const DWORD dwStart = ::GetTickCount();
        bool bDragging = !bWanted;
        while (!Dragging(hFrame, bDragging) || bDragging != bWanted) {
            if (::GetTickCount() - dwStart > 20000)
                return false;
            ::Sleep(5);
        }
        return true;
    }
    void Run(HWND hFrame, HWND hBar, CPoint ptPress, const std::vector<CPoint>& path, bool bEscape)
    {
        auto at = [](CPoint pt) { return " at " + std::to_string(pt.x) + "," + std::to_string(pt.y); };
        if (!telvtest::MoveMouse(ptPress)) {
            strFailure = "the cursor did not get to the tab" + at(ptPress);
            bDone = true;
            return;
        }
        Mouse(MOUSEEVENTF_LEFTDOWN);
        CPoint pt = ptPress;
        bool bHandedOver = false, bStarted = false;
        for (const CPoint ptTo : path) {
            const CPoint ptFrom = pt;
            const int nSteps = std::max<int>(1, std::max<int>(std::abs(ptTo.x - pt.x), std::abs(ptTo.y - pt.y)) / 4);
            for (int i = 1; i <= nSteps && strFailure.empty(); ++i) {
                pt = CPoint(ptFrom.x + (ptTo.x - ptFrom.x) * i / nSteps, ptFrom.y + (ptTo.y - ptFrom.y) * i / nSteps);
                if (!telvtest::MoveMouse(pt))
                    strFailure = "a move did not get through" + at(pt);
                // The strip hands the page to its loop at the first move more than 5 px
                // from the press; the loop's drag starts with the next move.
                else if (bHandedOver && !bStarted) {
                    bStarted = WaitDragging(hFrame, true);
                    if (!bStarted)
                        strFailure = "the drag did not start" + at(pt);
                }
                bHandedOver = bHandedOver || std::abs(pt.x - ptPress.x) > 5 || std::abs(pt.y - ptPress.y) > 5;
            }
        }
        if (strFailure.empty() && !bStarted)
            strFailure = "the path never went far enough to start the drag";
        if (bEscape && strFailure.empty()) {
            Key(VK_ESCAPE);
            if (!WaitDragging(hFrame, false))
                strFailure = "Escape did not end the drag";
        }
        Mouse(MOUSEEVENTF_LEFTUP);
        if (!WaitDragging(hFrame, false)) {
            if (strFailure.empty())
                strFailure = "the release did not end the drag";
            ::PostMessageA(hBar, WM_CANCELMODE, 0, 0);
            WaitDragging(hFrame, false);
        }
        bDone = true;
    }
};

} // namespace

// A page dragged out of its container by its tab with the real mouse, then cancelled with
// Escape (in the open or over its own strip) or let go where it started, leaves the tab group
// as it was: the same tabs in the same order, the same page selected, every page in the
// container and none floating. With dock markers only a drag that never left the strip is
// kept so (one that goes into the open tears the page out at once, and the cancel leaves it
// floating there).
TEST_F(DragMore, APageDraggedByItsTabAndCancelledOrLetGoAtItsStartLeavesTheTabsAsTheyWere)
{
    CExtDynTabControlBar* pTabs = TabTogether();
    ASSERT_NE(nullptr, pTabs);
    ASSERT_TRUE(pTabs->DockIntoTabbedContainer(&m_c, -1, &m_frame, true));
    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
    pStrip->SelectBarTab(&m_b);
    m_frame.RecalcLayout();
    PumpPending();
    const std::string before = "T B* C";
    ASSERT_EQ(before, Tabs(pTabs));
    ASSERT_TRUE(pTabs->IsTabWndVisible());
    ::SetForegroundWindow(m_frame.GetSafeHwnd());
    ::SetActiveWindow(m_frame.GetSafeHwnd());
    const CRect rcStrip = Screen(*pStrip);
    CPoint ptTab[3] = {CPoint(-1, -1), CPoint(-1, -1), CPoint(-1, -1)};
    for (int x = rcStrip.left; x < rcStrip.right; ++x) {
        const int n = pStrip->HitTestScreen(CPoint(x, rcStrip.CenterPoint().y));
        if (n >= 0 && n < 3 && ptTab[n].x < 0)
            ptTab[n] = CPoint(x + 6, rcStrip.CenterPoint().y);
    }
    for (const CPoint& pt : ptTab)
        ASSERT_GE(pt.x, 0);
    const CPoint ptAway(1100, 900);
    ASSERT_FALSE(Screen(m_frame).PtInRect(ptAway));
    using Path = std::function<std::vector<CPoint>(CPoint)>;
    const struct { const char* what; int nStyle; Path path; bool bEscape; } cases[] = {
        {"outline: into the open, Escape", 0, [&](CPoint pt) { return std::vector<CPoint>{pt + CPoint(12, 0), ptAway}; }, true},
        {"outline: over the first tab, Escape", 0, [&](CPoint pt) { return std::vector<CPoint>{pt + CPoint(0, -10), ptTab[0]}; }, true},
        {"outline: out and back, let go where it started", 0,
         [&](CPoint pt) { return std::vector<CPoint>{pt + CPoint(12, 0), pt + CPoint(12, 60), pt}; }, false},
        {"markers: over the first tab, Escape", 1, [&](CPoint pt) { return std::vector<CPoint>{pt + CPoint(0, -10), ptTab[0]}; }, true},
        {"markers: along its tab, let go where it started", 1,
         [&](CPoint pt) { return std::vector<CPoint>{pt + CPoint(12, 0), pt}; }, false},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MarkerStyleScope style(c.nStyle);
        // One press 6 px from the last: two presses at one place soon after each other make
        // a double click, which starts no drag.
        const CPoint ptPress = ptTab[1] + CPoint(6 * (nCase++ % 2), 0);
        ASSERT_EQ(1, pStrip->HitTestScreen(ptPress));
        const std::vector<CPoint> path = c.path(ptPress);
        const CRect rcTabsBefore = Screen(*pTabs);
        TabDragInput input;
        std::thread thread([&] { input.Run(m_frame.GetSafeHwnd(), m_b.GetSafeHwnd(), ptPress, path, c.bEscape); });
        const bool bEnded = telvtest::PumpUntil([&] { return input.bDone.load(); }, 180000);
        if (!bEnded)
            ::PostMessageA(m_b.GetSafeHwnd(), WM_CANCELMODE, 0, 0);
        thread.join();
        PumpPending();
        ASSERT_TRUE(bEnded) << "the input did not finish";
        ASSERT_EQ("", input.strFailure);
        EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
        EXPECT_EQ(before, Tabs(pTabs));
        for (CMetricBar* pPage : {&m_t, &m_b, &m_c}) {
            EXPECT_EQ(pTabs, pPage->GetTabContainer());
            EXPECT_FALSE(pPage->IsFloating());
        }
        EXPECT_TRUE(::IsWindowVisible(m_b.GetSafeHwnd()));
        EXPECT_EQ(rcTabsBefore, Screen(*pTabs));
    }
}

// The close button of a tab group: in active-tab-only mode (the program's main frame sets it)
// it hides the selected page alone and the other page stays shown in the group; otherwise the
// whole group with every page goes.
TEST_F(DragMore, TheTabGroupsCloseButtonHidesTheSelectedPageAloneInActiveTabOnlyMode)
{
    struct ModeScope {
        bool bOld = CExtControlBar::g_bActiveTabOnlyMode;
        ~ModeScope() { CExtControlBar::g_bActiveTabOnlyMode = bOld; }
    } scope;
    for (bool bActiveOnly : {true, false}) {
        SCOPED_TRACE(bActiveOnly ? "active tab only" : "whole group");
        CExtControlBar::g_bActiveTabOnlyMode = bActiveOnly;
        CExtDynTabControlBar* pTabs = TabTogether();
        ASSERT_NE(nullptr, pTabs);
        ASSERT_EQ("T B*", Tabs(pTabs));
        EXPECT_EQ(bActiveOnly, pTabs->IsActiveTabOnlyMode());
        ASSERT_GT(pTabs->GetNcButtonCount(), 0);
        CExtBarNcAreaButton* pClose = pTabs->GetNcButton(0);
        ASSERT_TRUE(pClose->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonClose)));
        ASSERT_TRUE(pClose->QueryVisible());
        EXPECT_TRUE(pClose->Click(pClose->m_rc.CenterPoint()));
        m_frame.RecalcLayout();
        PumpPending();
        EXPECT_FALSE(m_b.IsVisible());
        EXPECT_EQ(bActiveOnly, m_t.IsVisible() != FALSE);
        // Both pages back for the next row, each on its own.
        m_frame.ShowControlBar(&m_t, TRUE, FALSE);
        m_frame.ShowControlBar(&m_b, TRUE, FALSE);
        m_frame.ExtDockBar(AFX_IDW_DOCKBAR_LEFT)->DockControlBar(&m_t, nullptr, false, false);
        m_frame.ExtDockBar(AFX_IDW_DOCKBAR_LEFT)->DockControlBar(&m_b, nullptr, false, false);
        m_frame.RecalcLayout();
        PumpPending();
    }
}
