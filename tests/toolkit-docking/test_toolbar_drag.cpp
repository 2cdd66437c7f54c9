// Tool bars dragged with the real mouse, in a look with dock markers and in one without:
// along their row, into the row above, out into the open (they float) and back onto the
// frame's top by the floating frame's caption. A tool bar drags in the toolkit's own loop
// in both looks and never docks beside or into resizable bars.
#include "docking_support.h"

#include "CExtBarButton.h"
#include "CExtDynControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtToolControlBar.h"
#include "ExtPaintManagerHolder.h"
#include "MouseMover.h"
#include "PaintManagerScope.h"
#include "PumpUntil.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

const UINT kTopToolbarDrag = AFX_IDW_DOCKBAR_TOP;

// A button of one size, whatever its command.
class CFixedSizeButton : public CExtBarButton
{
public:
    CFixedSizeButton(CExtToolControlBar* pBar, UINT nCmdID) : CExtBarButton(pBar, nCmdID, 0) {}
    CSize CalculateLayout(CDC&, CSize, bool) override
    {
        m_sizeLayout = CSize(30, 22);
        return m_sizeLayout;
    }
};

struct Look
{
    const char* name;
    CRuntimeClass* pClass;
    int nMarkerStyle;   // what the look answers
};

CRect ScreenToolbarDrag(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

class ToolBarDrag : public ::testing::TestWithParam<Look>
{
protected:
    PaintManagerScope m_pm;
    CDockTestFrame m_frame;
    CExtToolControlBar m_t1, m_t2, m_t3;
    std::atomic<bool> m_bDone{false};
    std::atomic<bool> m_bInputOk{true};

    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(GetParam().pClass));
        ASSERT_EQ(GetParam().nMarkerStyle, CExtControlBar::QueryDockMarkerStyle());
        ASSERT_TRUE(m_frame.CreateFrame(720, 420, true, true));
        ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 30, 30, 0, 0, SWP_NOSIZE);
        const struct { CExtToolControlBar* p; const char* name; UINT id; } bars[] = {
            {&m_t1, "T1", 0xE820}, {&m_t2, "T2", 0xE821}, {&m_t3, "T3", 0xE822},
        };
        for (const auto& b : bars) {
            ASSERT_TRUE(m_frame.AddBar(*b.p, b.name, b.id, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
            for (int i = 0; i < 4; ++i)
                ASSERT_TRUE(b.p->InsertButtonObject(-1, new CFixedSizeButton(b.p, 0x8200 + b.id % 16 * 8 + i), false));
        }
        CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
        pTop->DockControlBar(&m_t1, nullptr, false, false);
        pTop->DockControlBar(&m_t2, nullptr, false, false);
        pTop->SetRowBreakBefore(&m_t2, false);
        pTop->DockControlBar(&m_t3, nullptr, false, false);
        m_frame.RecalcLayout();
        PumpPending();
        ASSERT_EQ("[0, T1, T2, 0, T3, 0]", DumpBarArray(pTop));
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        ::ReleaseCapture();
    }

    // A point on the bar's gripper (its left end), in screen coordinates.
    static CPoint Gripper(CExtToolControlBar& bar)
    {
        const CRect rc = ScreenToolbarDrag(bar.GetSafeHwnd());
        return CPoint(rc.left + 3, rc.CenterPoint().y);
    }

    // Presses at a point, moves through the points in steps of a few pixels and releases at
    // the last, all with the real mouse from another thread, while this thread takes the
    // messages (the drag loop runs inside them). True when the drag ended.
    bool RealDrag(CPoint ptPress, const std::vector<CPoint>& path)
    {
        m_bDone = false;
        m_bInputOk = true;
        std::thread input([&] {
            auto button = [](DWORD dwFlag) {
                INPUT in{};
                in.type = INPUT_MOUSE;
                in.mi.dwFlags = dwFlag;
                ::SendInput(1, &in, sizeof(in));
            };
            bool ok = telvtest::MoveMouse(ptPress);
            button(MOUSEEVENTF_LEFTDOWN);
            CPoint pt = ptPress;
            for (const CPoint& ptTo : path) {
                const int nSteps = static_cast<int>(std::max<long>(1, std::max<long>(std::abs(ptTo.x - pt.x), std::abs(ptTo.y - pt.y)) / 6));
                const CPoint ptFrom = pt;
                for (int i = 1; i <= nSteps; ++i) {
                    pt = CPoint(ptFrom.x + (ptTo.x - ptFrom.x) * i / nSteps, ptFrom.y + (ptTo.y - ptFrom.y) * i / nSteps);
                    ok = telvtest::MoveMouse(pt) && ok;
                }
            }
            button(MOUSEEVENTF_LEFTUP);
            telvtest::MoveMouse(pt);
            m_bInputOk = ok;
            m_bDone = true;
        });
        const bool bEnded = telvtest::PumpUntil(
            [&] { return m_bDone.load() && CExtControlBar::GetDraggedControlBar() == nullptr; }, 30000);
        input.join();
        PumpPending();
        return bEnded && m_bInputOk;
    }
};

} // namespace

TEST_P(ToolBarDrag, SlidesAlongItsRowMovesIntoTheRowAboveFloatsAndDocksBack)
{
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    const HWND hTop = pTop->GetSafeHwnd();

    // 1. T2 slides 120 px to the right in its row; T1 stays where it is.
    const CRect rcT1 = RectIn(m_t1.GetSafeHwnd(), hTop);
    const CRect rcT2 = RectIn(m_t2.GetSafeHwnd(), hTop);
    ASSERT_EQ(rcT1.top, rcT2.top);
    ASSERT_EQ(rcT1.right, rcT2.left) << "the row starts packed";
    const CPoint ptT2 = Gripper(m_t2);
    ASSERT_TRUE(RealDrag(ptT2, {ptT2 + CPoint(60, 0), ptT2 + CPoint(120, 1)}));
    EXPECT_EQ("[0, T1, T2, 0, T3, 0]", DumpBarArray(pTop));
    const CRect rcT2Slid = RectIn(m_t2.GetSafeHwnd(), hTop);
    EXPECT_EQ(rcT2.left + 120, rcT2Slid.left);
    EXPECT_EQ(rcT2.top, rcT2Slid.top);
    EXPECT_EQ(rcT2.Size(), rcT2Slid.Size());
    EXPECT_EQ(rcT1, RectIn(m_t1.GetSafeHwnd(), hTop));

    // 2. T3, alone in the second row, moves up into the first row behind T2.
    const CRect rcT3 = RectIn(m_t3.GetSafeHwnd(), hTop);
    ASSERT_GT(rcT3.top, rcT1.top);
    const CPoint ptT3 = Gripper(m_t3);
    const int nUp = rcT3.top - rcT1.top;
    const CPoint ptAbove(ScreenToolbarDrag(m_t2.GetSafeHwnd()).right + 40, ptT3.y - nUp);
    ASSERT_TRUE(RealDrag(ptT3, {ptT3 + CPoint(0, -nUp / 2), ptAbove}));
    // One row now, T3 in it where the button was released (the row makes room for it).
    const std::string strRow = DumpBarArray(pTop);
    EXPECT_EQ(2u, std::count(strRow.begin(), strRow.end(), '0') - 0u) << strRow;
    EXPECT_NE(std::string::npos, strRow.find("T3")) << strRow;
    const CRect rcT3Moved = RectIn(m_t3.GetSafeHwnd(), hTop);
    EXPECT_EQ(rcT1.top, rcT3Moved.top);
    const CRect rcT3Screen = ScreenToolbarDrag(m_t3.GetSafeHwnd());
    EXPECT_TRUE(rcT3Screen.left <= ptAbove.x && ptAbove.x < rcT3Screen.right)
        << ptAbove.x << " in " << rcT3Screen.left << ".." << rcT3Screen.right;
    // No bar overlaps another in the row.
    const CRect rcs[3] = {RectIn(m_t1.GetSafeHwnd(), hTop), RectIn(m_t2.GetSafeHwnd(), hTop), rcT3Moved};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            CRect rcBoth;
            EXPECT_FALSE(rcBoth.IntersectRect(rcs[i], rcs[j])) << i << " " << j;
        }

    // 3. T1 is dragged into the middle of the view: it floats there, in a frame of its own.
    const CRect rcView = ScreenToolbarDrag(m_frame.m_wndClient.GetSafeHwnd());
    const CPoint ptT1 = Gripper(m_t1);
    const CPoint ptOpen = rcView.CenterPoint();
    ASSERT_TRUE(RealDrag(ptT1, {ptT1 + CPoint(0, 40), ptOpen}));
    ASSERT_TRUE(m_t1.IsFloating());
    CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_t1.GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    const CRect rcMini = ScreenToolbarDrag(pMini->GetSafeHwnd());
    EXPECT_TRUE(rcMini.PtInRect(ptOpen)) << "the floating frame is under the cursor";
    EXPECT_TRUE(::IsWindowVisible(pMini->GetSafeHwnd()));
    EXPECT_EQ(std::string::npos, DumpBarArray(pTop).find("T1"));
    // The other bars did not go anywhere else.
    EXPECT_EQ(pTop, m_t2.m_pDockBar);
    EXPECT_EQ(pTop, m_t3.m_pDockBar);

    // 4. By its floating frame's caption T1 goes back onto the frame's top dock bar.
    const CRect rcCaption = pMini->GetCaptionRect();
    ASSERT_FALSE(rcCaption.IsRectEmpty());
    const CPoint ptCaption = rcMini.TopLeft() + CPoint(rcCaption.left + 10, rcCaption.CenterPoint().y);
    const CRect rcTopDock = ScreenToolbarDrag(hTop);
    const CPoint ptDock(rcTopDock.left + 20, rcTopDock.top + 4);
    const HWND hMini = pMini->GetSafeHwnd();
    ASSERT_TRUE(RealDrag(ptCaption, {ptCaption + CPoint(0, -30), ptDock}));
    EXPECT_FALSE(m_t1.IsFloating());
    EXPECT_EQ(pTop, m_t1.m_pDockBar);
    EXPECT_EQ(hTop, ::GetParent(m_t1.GetSafeHwnd()));
    EXPECT_NE(std::string::npos, DumpBarArray(pTop).find("T1"));
    EXPECT_TRUE(::IsWindowVisible(m_t1.GetSafeHwnd()));
    // Its floating frame is gone or hidden without a bar.
    EXPECT_TRUE(!::IsWindow(hMini) || !::IsWindowVisible(hMini));
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
}

TEST_P(ToolBarDrag, NeverDocksBesideOrIntoAResizableBar)
{
    CMetricBar panel;
    ASSERT_TRUE(m_frame.AddBar(panel, "P", 0x7900));
    panel.m_sizeDockedV = CSize(200, 300);
    panel.DockAtSide(AFX_IDW_DOCKBAR_LEFT, false);
    m_frame.RecalcLayout();
    PumpPending();
    EXPECT_FALSE(m_t1.IsNestedDockingAllowed());
    EXPECT_TRUE(panel.IsNestedDockingAllowed());
    // Dropped onto the middle of the panel, the tool bar takes a row of the left side's dock
    // bar (or floats): the panel takes no container.
    const CRect rcPanel = ScreenToolbarDrag(panel.GetSafeHwnd());
    const CPoint ptT1 = Gripper(m_t1);
    ASSERT_TRUE(RealDrag(ptT1, {ptT1 + CPoint(0, 40), rcPanel.CenterPoint()}));
    EXPECT_EQ(nullptr, panel.GetRowContainer());
    EXPECT_EQ(nullptr, panel.GetTabContainer());
    EXPECT_EQ(nullptr, m_t1.GetRowContainer());
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CExtDockDynBar, m_t1.m_pDockBar));
    EXPECT_TRUE(m_t1.IsFloating() || m_t1.m_pDockBar == m_frame.ExtDockBar(AFX_IDW_DOCKBAR_LEFT))
        << DumpFrameDockBars(&m_frame);
}

INSTANTIATE_TEST_SUITE_P(Looks, ToolBarDrag,
                         ::testing::Values(Look{"Studio2005", RUNTIME_CLASS(CExtPaintManagerStudio2005), 1},
                                           Look{"Base", RUNTIME_CLASS(CExtPaintManager), 0}),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

namespace {

// A customize site that counts its requests to open the customize dialog.
class CCountingSite : public CExtCustomizeSite
{
public:
    int m_nDialogs = 0;
    bool DoCustomize(bool bPost) override
    {
        if (!bPost)
            ++m_nDialogs;
        return true;
    }
};

class OuterRowDoubleClick : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CExtToolControlBar m_bar;
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(600, 300, true, true));
        ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
        ASSERT_TRUE(m_frame.AddBar(m_bar, "W", 0xE830, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CFixedSizeButton(&m_bar, 0x8301), false));
        m_frame.ExtDockBar(kTopToolbarDrag)->DockControlBar(&m_bar, nullptr, false, false);
        m_frame.RecalcLayout();
        PumpPending();
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    // A real double click at a screen point; true once the second release arrived.
    static bool DoubleClick(CPoint pt)
    {
        if (!telvtest::MoveMouse(pt))
            return false;
        for (DWORD dwFlag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT in{};
            in.type = INPUT_MOUSE;
            in.mi.dwFlags = dwFlag;
            ::SendInput(1, &in, sizeof(in));
        }
        // The last release is the sign that the input arrived.
        return telvtest::PumpUntil([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0 && ::GetQueueStatus(QS_MOUSEBUTTON) == 0; },
                                   5000);
    }
};

} // namespace

TEST_F(OuterRowDoubleClick, OpensTheCustomizeDialogOfTheFramesSiteUnlessCustomizing)
{
    CCountingSite site;
    ASSERT_TRUE(site.EnableCustomization(&m_frame, 0x2F));
    const CRect rcDock = ScreenToolbarDrag(m_frame.ExtDockBar(kTopToolbarDrag)->GetSafeHwnd());
    const CRect rcBar = ScreenToolbarDrag(m_bar.GetSafeHwnd());
    ASSERT_GT(rcDock.right, rcBar.right + 40) << "room on the row beside the bar";
    const CPoint ptRow(rcBar.right + 30, rcBar.CenterPoint().y);
    ASSERT_EQ(m_frame.ExtDockBar(kTopToolbarDrag)->GetSafeHwnd(), ::WindowFromPoint(ptRow));
    ASSERT_TRUE(DoubleClick(ptRow));
    EXPECT_EQ(1, site.m_nDialogs);
    // While the user customizes, a double click opens nothing more.
    site.SetCustomizeMode(true);
    ASSERT_TRUE(DoubleClick(ptRow + CPoint(4, 0)));
    EXPECT_EQ(1, site.m_nDialogs);
    site.SetCustomizeMode(false);
    site.UnregisterWindow(m_frame.GetSafeHwnd());
}
