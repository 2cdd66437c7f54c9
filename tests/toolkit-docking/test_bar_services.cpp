// Services of the control-bar layer: the drag-start detection with the real mouse, the
// flagged notification, the window-placement helpers, and the marks of windows that host
// OLE controls (with those of the frame's floating frames).
#include "docking_support.h"

#include "CExtMiniDockFrameWnd.h"
#include "CancelWatchdog.h"
#include "MouseMover.h"
#include "PumpUntil.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

CRect ScreenBarServices(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

class DragStart : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(400, 300, false, true));
        ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 50, 50, 0, 0, SWP_NOSIZE);
        PumpPending();
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        ::ReleaseCapture();
    }
    // Runs the detection at the view's centre while another thread moves the real mouse
    // through the points and then, with bRelease, releases the button. A move that never
    // arrives, or a detection still running long after its input (nothing else would end
    // it), fails the case by name; the detection is then ended with WM_CANCELMODE.
    bool Detect(const char* what, const std::vector<CPoint>& offsets, bool bRelease)
    {
        CWnd& view = m_frame.m_wndClient;
        const CPoint ptStart = ScreenBarServices(view.GetSafeHwnd()).CenterPoint();
        EXPECT_TRUE(telvtest::MoveMouse(ptStart)) << what << ": the cursor did not get to the press point";
        std::atomic<bool> bDone{false};
        std::string strLost;
        // The moves may come before the detection begins: over the view they wait in its
        // queue for it.
        std::thread input([&] {
            for (const CPoint& d : offsets)
                if (!telvtest::MoveMouse(ptStart + d) && strLost.empty())
                    strLost = "the move by " + std::to_string(d.x) + "," + std::to_string(d.y) + " never arrived";
            if (bRelease) {
                INPUT in{};
                in.type = INPUT_MOUSE;
                in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
                ::SendInput(1, &in, sizeof(in));
            }
            bDone = true;
        });
        // The input takes a second or two; a detection still running a minute after it began
        // has lost its input.
        telvtest::CancelWatchdog watchdog(view.GetSafeHwnd(), 60000);
        CPoint ptClient = ptStart;
        ::ScreenToClient(view.GetSafeHwnd(), &ptClient);
        const bool bResult = CExtControlBar::DetectDragStart(&view, ptClient, WM_LBUTTONUP);
        EXPECT_TRUE(watchdog.Disarm()) << what << ": the detection did not end after the input";
        // Moves still coming after the detection ended wait for this thread's answer.
        EXPECT_TRUE(telvtest::PumpUntil([&] { return bDone.load(); }, 60000)) << what << ": the input did not finish";
        input.join();
        EXPECT_TRUE(strLost.empty()) << what << ": " << strLost;
        EXPECT_NE(view.GetSafeHwnd(), ::GetCapture()) << what;
        return bResult;
    }
};

} // namespace

// The drag box is SM_CXDRAG wide and SM_CYDRAG high round the press: moves that stay in it
// and then a release are no drag; the first move past any of its edges starts one.
TEST_F(DragStart, OnlyAMoveOutOfTheDragBoxStartsADrag)
{
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    ASSERT_GE(cx, 2);
    ASSERT_GE(cy, 2);
    // The box's first and last pixel on each axis, taken from the metrics.
    const int nLeft = -(cx / 2), nRight = nLeft + cx - 1, nTop = -(cy / 2), nBottom = nTop + cy - 1;
    const struct { const char* what; std::vector<CPoint> offsets; bool bRelease; bool bStarts; } cases[] = {
        {"inside, to each corner, then released",
         {CPoint(nLeft, nTop), CPoint(nRight, nTop), CPoint(nRight, nBottom), CPoint(nLeft, nBottom)}, true, false},
        {"just past the right edge", {CPoint(nRight + 1, 0)}, false, true},
        {"just past the left edge", {CPoint(nLeft - 1, 0)}, false, true},
        {"just past the bottom edge", {CPoint(0, nBottom + 1)}, false, true},
        {"just past the top edge", {CPoint(0, nTop - 1)}, false, true},
        {"released without a move", {}, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bStarts, Detect(c.what, c.offsets, c.bRelease)) << c.what;
}

TEST_F(DragStart, CancelModeCancels)
{
    ::PostMessageA(m_frame.m_wndClient.GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(CExtControlBar::DetectDragStart(&m_frame.m_wndClient, CPoint(10, 10), WM_LBUTTONUP));
    EXPECT_NE(m_frame.m_wndClient.GetSafeHwnd(), ::GetCapture());
    EXPECT_FALSE(CExtControlBar::DetectDragStart(nullptr, CPoint(10, 10), WM_LBUTTONUP));
}

// ---------------------------------------------------------------------------------------
namespace {

class CSink : public CExtControlBarNotifySink
{
public:
    std::vector<std::pair<CExtControlBar*, LPARAM>> m_calls;
    void OnControlBarNotify(CExtControlBar* pBar, LPARAM lParam) override { m_calls.emplace_back(pBar, lParam); }
};

} // namespace

TEST(BarServices, TheFlaggedNotificationReachesTheSinkOnlyWithItsFlag)
{
    CExtControlBar bar;
    CSink sink;
    bar.OnFlaggedNotify(&sink);
    EXPECT_TRUE(sink.m_calls.empty());
    bar.m_nFlashFlags = 0x02;
    bar.OnFlaggedNotify(&sink);
    bar.OnFlaggedNotify(nullptr);
    ASSERT_EQ(1u, sink.m_calls.size());
    EXPECT_EQ(&bar, sink.m_calls[0].first);
    EXPECT_EQ(0, sink.m_calls[0].second);
    bar.m_nFlashFlags = 0x05;
    bar.OnFlaggedNotify(&sink);
    EXPECT_EQ(1u, sink.m_calls.size());
}

TEST(BarServices, PlacementHelpers)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(300, 200));
    const HWND hWnd = frame.GetSafeHwnd();
    WINDOWPLACEMENT wp;
    memset(&wp, 0xCC, sizeof(wp));
    ASSERT_TRUE(CExtControlBar::GetWindowPlacementSafe(hWnd, wp));
    EXPECT_EQ(sizeof(WINDOWPLACEMENT), wp.length);
    wp.rcNormalPosition = CRect(70, 60, 470, 360);
    wp.showCmd = SW_HIDE;
    ASSERT_TRUE(CExtControlBar::SetWindowPlacementSafe(hWnd, wp));
    EXPECT_EQ(CRect(70, 60, 470, 360), ScreenBarServices(hWnd));
    // Dead and null windows are refused.
    EXPECT_FALSE(CExtControlBar::GetWindowPlacementSafe(nullptr, wp));
    EXPECT_FALSE(CExtControlBar::SetWindowPlacementSafe(nullptr, wp));
    // Without a section, entry or window nothing is written or read.
    EXPECT_FALSE(CExtControlBar::SaveWindowPlacementToProfile(hWnd, "", "Rahmen"));
    EXPECT_FALSE(CExtControlBar::SaveWindowPlacementToProfile(hWnd, "Lage", nullptr));
    EXPECT_FALSE(CExtControlBar::SaveWindowPlacementToProfile(nullptr, "Lage", "Rahmen"));
    EXPECT_FALSE(CExtControlBar::LoadWindowPlacementFromProfile(nullptr, "Lage", "Rahmen"));
    frame.DestroyWindow();
    EXPECT_FALSE(CExtControlBar::GetWindowPlacementSafe(hWnd, wp));
}

TEST(BarServices, WindowsHostingAnOleControlAreMarkedAndTheOthersLoseTheMark)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(500, 400));
    CMetricBar docked, floating;
    ASSERT_TRUE(frame.AddBar(docked, "D", 0x7B00));
    ASSERT_TRUE(frame.AddBar(floating, "F", 0x7B01));
    docked.DockAtSide(AFX_IDW_DOCKBAR_LEFT, false);
    floating.FloatBar(300, 200);
    CWnd hostInDocked, hostInFloating, plain;
    const CString strClass = AfxRegisterWndClass(0);
    ASSERT_TRUE(hostInDocked.Create(strClass, "Steuer", WS_CHILD, CRect(0, 0, 10, 10), &docked, 1));
    ASSERT_TRUE(hostInFloating.Create(strClass, "Steuer", WS_CHILD, CRect(0, 0, 10, 10), &floating, 1));
    ASSERT_TRUE(plain.Create(strClass, "Inhalt", WS_CHILD, CRect(0, 0, 10, 10), &frame, 0x7B10));
    // The two windows stand for hosted controls: each has a control site.
    alignas(8) static char s_site[2][64];
    hostInDocked.m_pCtrlSite = reinterpret_cast<COleControlSite*>(s_site[0]);
    hostInFloating.m_pCtrlSite = reinterpret_cast<COleControlSite*>(s_site[1]);
    plain.m_nFlags |= WF_OLECTLCONTAINER;   // a stale mark
    CFrameWnd* pMini = floating.GetParentFrame();
    ASSERT_NE(&frame, pMini);

    CExtControlBar::UpdateOleControlContainerMarks(&frame);
    EXPECT_NE(0u, frame.m_nFlags & WF_OLECTLCONTAINER);
    EXPECT_NE(0u, docked.m_nFlags & WF_OLECTLCONTAINER);
    EXPECT_NE(0u, floating.m_nFlags & WF_OLECTLCONTAINER);
    EXPECT_NE(0u, pMini->m_nFlags & WF_OLECTLCONTAINER);
    EXPECT_EQ(0u, plain.m_nFlags & WF_OLECTLCONTAINER);
    EXPECT_EQ(0u, hostInDocked.m_nFlags & WF_OLECTLCONTAINER);

    // The control in the docked bar goes: that bar and the frame lose their marks; the
    // floating frame, a window of its own, keeps its mark.
    hostInDocked.m_pCtrlSite = nullptr;
    CExtControlBar::UpdateOleControlContainerMarks(&frame);
    EXPECT_EQ(0u, docked.m_nFlags & WF_OLECTLCONTAINER);
    EXPECT_EQ(0u, frame.m_nFlags & WF_OLECTLCONTAINER);
    EXPECT_NE(0u, pMini->m_nFlags & WF_OLECTLCONTAINER);
    hostInFloating.m_pCtrlSite = nullptr;
    frame.DestroyWindow();
}
