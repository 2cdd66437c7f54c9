// Tool bars dragged with the real mouse, in a look with dock markers and in one without:
// along their row, into the row above, out into the open (they float) and back onto the
// frame's top by the floating frame's caption. A tool bar drags in the toolkit's own loop
// in both looks and never docks beside or into resizable bars.
#include "docking_support.h"

#include "CExtBarButton.h"
#include "CExtDynControlBar.h"
#include "CExtMenuControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtToolControlBar.h"
#include "ExtCmdManager.h"
#include "ExtPaintManagerHolder.h"
#include "KeyStateScope.h"
#include "MouseMover.h"
#include "PaintManagerScope.h"
#include "PumpUntil.h"
#include "real_bar_drag.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

using namespace bardrag;

class ToolBarDrag : public ::testing::TestWithParam<Look>
{
protected:
    PaintManagerScope m_pm;
    CDockTestFrame m_frame;
    CExtToolControlBar m_t1, m_t2, m_t3;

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

    // A real drag of the bar (RealBarDrag).
    ::testing::AssertionResult RealDrag(CExtControlBar& bar, CPoint ptPress, const std::vector<CPoint>& path,
                                        std::function<std::string(int, BarDragWatch&)> onStage = {})
    {
        return RealBarDrag(bar, ptPress, path, std::move(onStage));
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
    ASSERT_TRUE(RealDrag(m_t2, ptT2, {ptT2 + CPoint(60, 0), ptT2 + CPoint(120, 1)}));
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
    ASSERT_TRUE(RealDrag(m_t3, ptT3, {ptT3 + CPoint(0, -nUp / 2), ptAbove}));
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
    ASSERT_TRUE(RealDrag(m_t1, ptT1, {ptT1 + CPoint(0, 40), ptOpen}));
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
    ASSERT_TRUE(RealDrag(m_t1, ptCaption, {ptCaption + CPoint(0, -30), ptDock}));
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
    ASSERT_TRUE(RealDrag(m_t1, ptT1, {ptT1 + CPoint(0, 40), rcPanel.CenterPoint()}));
    EXPECT_EQ(nullptr, panel.GetRowContainer());
    EXPECT_EQ(nullptr, panel.GetTabContainer());
    EXPECT_EQ(nullptr, m_t1.GetRowContainer());
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CExtDockDynBar, m_t1.m_pDockBar));
    EXPECT_TRUE(m_t1.IsFloating() || m_t1.m_pDockBar == m_frame.ExtDockBar(AFX_IDW_DOCKBAR_LEFT))
        << DumpFrameDockBars(&m_frame);
}

namespace {

// The frame's status prompts, in order: the text of each WM_SETMESSAGESTRING (an id's own
// number when it names a string: "#57345" for the idle prompt).
std::vector<std::string>* s_pDragPrompts = nullptr;
WNDPROC s_pfnDragPromptOld = nullptr;

LRESULT CALLBACK DragPromptWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_SETMESSAGESTRING && s_pDragPrompts != nullptr)
        s_pDragPrompts->push_back(lParam != 0 ? std::string(reinterpret_cast<LPCSTR>(lParam))
                                              : "#" + std::to_string(static_cast<unsigned>(wParam)));
    return ::CallWindowProcA(s_pfnDragPromptOld, hWnd, nMsg, wParam, lParam);
}

// The rows of a dock bar, each the names of its bars ("T1 T2"); place holders left out.
std::vector<std::string> DragRowsOf(const CDockBar* pDock)
{
    std::vector<std::string> rows;
    std::string strRow;
    for (int i = 1; i < pDock->m_arrBars.GetSize(); ++i) {
        void* p = pDock->m_arrBars[i];
        if (p == nullptr) {
            if (!strRow.empty())
                rows.push_back(strRow);
            strRow.clear();
            continue;
        }
        const CControlBar* pBar = pDock->GetDockedControlBar(i);
        if (pBar == nullptr)
            continue;   // a place holder
        CString sName;
        pBar->GetWindowText(sName);
        strRow += (strRow.empty() ? "" : " ") + std::string(static_cast<LPCTSTR>(sName));
    }
    if (!strRow.empty())
        rows.push_back(strRow);
    return rows;
}

// A tool bar that takes a row of its own, as the menu bar does.
class CFullRowToolBar : public CExtToolControlBar
{
public:
    bool OccupiesFullRow() const override { return true; }
};

} // namespace

// T2, dragged straight down (or up) out of the row it shares with T1, takes a row of its own
// right below (above) that row, where it stays along the row; its row order record is
// assigned and holds that place. T3's row stays below them.
TEST_P(ToolBarDrag, OutOfASharedRowIntoARowOfItsOwn)
{
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    const HWND hTop = pTop->GetSafeHwnd();
    struct Case
    {
        const char* what;
        bool bDown;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"down", true, {"T1", "T2", "T3"}},
        {"up", false, {"T2", "T1", "T3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows as SetUp makes them: T1 T2 packed, T3 below.
        pTop->m_arrBars.RemoveAll();
        pTop->m_arrBars.Add(static_cast<void*>(nullptr));
        for (void* p : {static_cast<void*>(&m_t1), static_cast<void*>(&m_t2), static_cast<void*>(nullptr),
                        static_cast<void*>(&m_t3), static_cast<void*>(nullptr)})
            pTop->m_arrBars.Add(p);
        for (CExtToolControlBar* pBar : {&m_t1, &m_t2, &m_t3})
            pBar->ResetRowOrderRecord();
        m_frame.RecalcLayout();
        PumpPending();
        ASSERT_EQ((std::vector<std::string>{"T1 T2", "T3"}), DragRowsOf(pTop));
        const CRect rcT1 = RectIn(m_t1.GetSafeHwnd(), hTop);
        const CRect rcT2 = RectIn(m_t2.GetSafeHwnd(), hTop);
        ASSERT_EQ(rcT1.right, rcT2.left);
        // Each case presses the gripper a double-click rectangle away from the last case's
        // press: at the same point, quickly after it, the press would come as a double click.
        const CPoint ptT2 = Gripper(m_t2) + CPoint(0, c.bDown ? 0 : ::GetSystemMetrics(SM_CYDOUBLECLK) + 1);
        const CRect rcT2Screen = ScreenToolbarDrag(m_t2.GetSafeHwnd());
        const CPoint ptOut = c.bDown ? CPoint(ptT2.x, rcT2Screen.bottom + 3) : CPoint(ptT2.x, rcT2Screen.top - 3);
        ASSERT_TRUE(RealDrag(m_t2, ptT2, {CPoint(ptT2.x, (ptT2.y + ptOut.y) / 2), ptOut}));
        EXPECT_EQ(c.rows, DragRowsOf(pTop)) << DumpBarArray(pTop);
        const CRect rcT2Now = RectIn(m_t2.GetSafeHwnd(), hTop);
        const CRect rcT1Now = RectIn(m_t1.GetSafeHwnd(), hTop);
        EXPECT_EQ(rcT2.left, rcT2Now.left) << "along the row T2 stays where it was";
        EXPECT_EQ(rcT2.Size(), rcT2Now.Size());
        EXPECT_EQ(c.bDown, rcT2Now.top >= rcT1Now.bottom) << rcT2Now.top << " " << rcT1Now.top;
        EXPECT_EQ(!c.bDown, rcT1Now.top >= rcT2Now.bottom) << rcT2Now.top << " " << rcT1Now.top;
        EXPECT_LT(rcT2Now.bottom, RectIn(m_t3.GetSafeHwnd(), hTop).bottom) << "T3's row stays the last";
        const CExtBarRowOrderRecord* pRecord = m_t2.GetRowOrderRecord();
        ASSERT_NE(nullptr, pRecord);
        EXPECT_NE(0, pRecord->m_nKey);
        EXPECT_EQ(rcT2Now.left, pRecord->m_rcPreferred.left);
        EXPECT_EQ(rcT2Now.Width(), pRecord->m_rcPreferred.Width());
    }
}

// Every drag shows the prompt "Press the Ctrl key to prevent docking" and ends with the
// frame's idle prompt, however it ended: slid in its row, floated on the way, docked back
// from its floating frame.
TEST_P(ToolBarDrag, TheDragPromptGoesWhenTheDragEnds)
{
    std::vector<std::string> prompts;
    s_pDragPrompts = &prompts;
    s_pfnDragPromptOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_frame.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DragPromptWndProc)));
    ASSERT_NE(nullptr, s_pfnDragPromptOld);
    const std::string strPrompt = "Press the Ctrl key to prevent docking", strIdle = "#57345";
    const CRect rcView = ScreenToolbarDrag(m_frame.m_wndClient.GetSafeHwnd());
    struct Step
    {
        const char* what;
        std::function<::testing::AssertionResult()> drag;
    };
    const Step steps[] = {
        {"slid along its row", [&] {
             const CPoint pt = Gripper(m_t2);
             return RealDrag(m_t2, pt, {pt + CPoint(40, 0), pt + CPoint(80, 1)});
         }},
        {"floated", [&] {
             const CPoint pt = Gripper(m_t1);
             return RealDrag(m_t1, pt, {pt + CPoint(0, 40), rcView.CenterPoint()});
         }},
        {"docked back by its floating frame", [&] {
             CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_t1.GetParentFrame());
             if (pMini == nullptr)
                 return ::testing::AssertionFailure() << "the bar has no floating frame";
             const CRect rcMini = ScreenToolbarDrag(pMini->GetSafeHwnd());
             const CRect rcCaption = pMini->GetCaptionRect();
             const CPoint pt = rcMini.TopLeft() + CPoint(rcCaption.left + 10, rcCaption.CenterPoint().y);
             const CRect rcTopDock = ScreenToolbarDrag(m_frame.ExtDockBar(kTopToolbarDrag)->GetSafeHwnd());
             return RealDrag(m_t1, pt, {pt + CPoint(0, -30), CPoint(rcTopDock.left + 20, rcTopDock.top + 4)});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        prompts.clear();
        ASSERT_TRUE(step.drag());
        PumpPending();
        ASSERT_NE(prompts.end(), std::find(prompts.begin(), prompts.end(), strPrompt)) << "no drag ran";
        ASSERT_FALSE(prompts.empty());
        EXPECT_EQ(strIdle, prompts.back()) << "the last prompt of the drag";
    }
    EXPECT_FALSE(m_t1.IsFloating());
    ::SetWindowLongPtrA(m_frame.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnDragPromptOld));
    s_pDragPrompts = nullptr;
}

// A floating tool bar let go over the row of a bar that takes its row alone (the menu bar)
// docks in a row of its own next to that row, never in a row further away, and leaves the
// full-row bar alone in its row.
TEST_P(ToolBarDrag, DroppedOnAFullRowBarsRowItDocksNextToThatRow)
{
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    CFullRowToolBar menu;
    ASSERT_TRUE(m_frame.AddBar(menu, "M", 0xE823, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(menu.InsertButtonObject(-1, new CFixedSizeButton(&menu, 0x8280 + i), false));
    pTop->DockControlBar(&menu, nullptr, false, false);
    // M's row first, as a frame has its menu bar.
    ASSERT_EQ("[0, T1, T2, 0, T3, 0, M, 0]", DumpBarArray(pTop));
    pTop->m_arrBars.RemoveAt(pTop->m_arrBars.GetSize() - 2, 2);
    pTop->m_arrBars.InsertAt(1, static_cast<void*>(nullptr));
    pTop->m_arrBars.InsertAt(1, &menu);
    m_frame.RecalcLayout();
    PumpPending();
    ASSERT_EQ("[0, M, 0, T1, T2, 0, T3, 0]", DumpBarArray(pTop));

    // T3 floats over the view, then its floating frame's caption goes onto M's row, right of
    // M's start.
    const CRect rcView = ScreenToolbarDrag(m_frame.m_wndClient.GetSafeHwnd());
    const CPoint ptT3 = Gripper(m_t3);
    ASSERT_TRUE(RealDrag(m_t3, ptT3, {ptT3 + CPoint(0, 40), rcView.CenterPoint()}));
    ASSERT_TRUE(m_t3.IsFloating());
    ASSERT_EQ((std::vector<std::string>{"M", "T1 T2"}), DragRowsOf(pTop));
    CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_t3.GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    const CRect rcMini = ScreenToolbarDrag(pMini->GetSafeHwnd());
    const CRect rcCaption = pMini->GetCaptionRect();
    const CPoint ptCaption = rcMini.TopLeft() + CPoint(rcCaption.left + 10, rcCaption.CenterPoint().y);
    const CRect rcM = ScreenToolbarDrag(menu.GetSafeHwnd());
    const CPoint ptDrop(rcM.left + 200, rcM.CenterPoint().y);
    ASSERT_TRUE(RealDrag(m_t3, ptCaption, {ptCaption + CPoint(0, -30), ptDrop}));
    EXPECT_FALSE(m_t3.IsFloating());
    const std::vector<std::string> rows = DragRowsOf(pTop);
    EXPECT_TRUE(rows == (std::vector<std::string>{"M", "T3", "T1 T2"}) || rows == (std::vector<std::string>{"T3", "M", "T1 T2"}))
        << DumpBarArray(pTop);
    // The row of T3 touches M's row.
    const CRect rcT3 = ScreenToolbarDrag(m_t3.GetSafeHwnd()), rcMNow = ScreenToolbarDrag(menu.GetSafeHwnd());
    EXPECT_TRUE(rcT3.top == rcMNow.bottom || rcT3.bottom == rcMNow.top)
        << "T3 " << rcT3.top << ".." << rcT3.bottom << ", M " << rcMNow.top << ".." << rcMNow.bottom;
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
}

namespace {

// The frame's status prompts during the hover-tick drag, kept under a lock: the input thread
// reads them while the window thread adds to them.
std::mutex s_mutexHoverTickPrompts;
std::vector<std::string> s_arrHoverTickPrompts;
WNDPROC s_pfnHoverTickOld = nullptr;

LRESULT CALLBACK HoverTickPromptWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_SETMESSAGESTRING) {
        std::lock_guard<std::mutex> lock(s_mutexHoverTickPrompts);
        s_arrHoverTickPrompts.push_back(lParam != 0 ? std::string(reinterpret_cast<LPCSTR>(lParam))
                                                    : "#" + std::to_string(static_cast<unsigned>(wParam)));
    }
    return ::CallWindowProcA(s_pfnHoverTickOld, hWnd, nMsg, wParam, lParam);
}

} // namespace

// The tool bar's hover timer (id 9950, every 100 ms) ticks while the bar is held by the
// mouse: after the press while the bar waits for the mouse to move, and while it is dragged.
// Neither tick may take the mouse capture from the bar (the drag would stop following the
// mouse and miss the release) nor put the idle prompt over the drag's prompt. The test sends
// each tick itself once the drag has reached that stage and waits until the bar has taken it.
TEST_P(ToolBarDrag, AHoverTickWhileTheBarIsHeldKeepsTheMouseAndThePrompt)
{
    const UINT_PTR kHoverTick = 9950;
    const std::string strPrompt = "Press the Ctrl key to prevent docking", strIdle = "#57345";
    {
        std::lock_guard<std::mutex> lock(s_mutexHoverTickPrompts);
        s_arrHoverTickPrompts.clear();
    }
    s_pfnHoverTickOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_frame.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HoverTickPromptWndProc)));
    ASSERT_NE(nullptr, s_pfnHoverTickOld);
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    const CRect rcT2 = RectIn(m_t2.GetSafeHwnd(), pTop->GetSafeHwnd());
    const HWND hT2 = m_t2.GetSafeHwnd();
    auto tick = [&](int nStage, BarDragWatch& watch) -> std::string {
        const char* what = nStage == 0 ? "waiting for the mouse to move" : "dragged";
        const int nBefore = watch.TicksTaken(kHoverTick);
        ::PostMessageA(hT2, WM_TIMER, kHoverTick, 0);
        BarDragProbe probe;
        const DWORD dwStart = ::GetTickCount();
        while (watch.TicksTaken(kHoverTick) == nBefore) {
            if (::GetTickCount() - dwStart > 20000)
                return std::string("the hover tick was not taken while the bar was ") + what;
            watch.Probe(probe);   // a round trip through the window thread's messages
        }
        if (!watch.Probe(probe, 20000))
            return "the window thread did not answer";
        if (probe.hCapture != hT2)
            return std::string("a hover tick while the bar was ") + what + " took the mouse capture from it";
        if (nStage == 0 ? !probe.bWaitsForMove : !probe.bDragging)
            return std::string("a hover tick while the bar was ") + what + " ended that";
        std::lock_guard<std::mutex> lock(s_mutexHoverTickPrompts);
        if (nStage == 1 && (s_arrHoverTickPrompts.empty() || s_arrHoverTickPrompts.back() != strPrompt))
            return "a hover tick while the bar was dragged put \""
                + (s_arrHoverTickPrompts.empty() ? std::string() : s_arrHoverTickPrompts.back()) + "\" over the drag's prompt";
        return std::string();
    };
    const CPoint pt = Gripper(m_t2);
    const ::testing::AssertionResult dragged = RealDrag(m_t2, pt, {pt + CPoint(30, 0), pt + CPoint(60, 1)}, tick);
    ::SetWindowLongPtrA(m_frame.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnHoverTickOld));
    ASSERT_TRUE(dragged);
    // The drag followed the mouse to the end: the bar slid by 60 pixels in its row.
    const CRect rcSlid = RectIn(hT2, pTop->GetSafeHwnd());
    EXPECT_EQ(rcT2.left + 60, rcSlid.left);
    EXPECT_EQ(rcT2.top, rcSlid.top);
    std::lock_guard<std::mutex> lock(s_mutexHoverTickPrompts);
    ASSERT_FALSE(s_arrHoverTickPrompts.empty());
    EXPECT_EQ(strIdle, s_arrHoverTickPrompts.back()) << "the last prompt of the drag";
}

// One slide step of a tool bar in the top dock bar starts its row order record over: the
// record gets the flags of a fresh record (1), and bit 0 goes again when the old record had
// it, or when the old preferred place was as wide or as high as the dock bar's client area.
TEST_P(ToolBarDrag, ASlideStartsTheRowOrderRecordOverWithItsFlagRule)
{
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    CRect rcTopClient;
    ::GetClientRect(pTop->GetSafeHwnd(), &rcTopClient);
    enum Place { kOwn, kAsWide, kAsHigh };
    const struct
    {
        const char* what;
        DWORD dwFlags;
        Place place;
        DWORD dwFlagsAfter;
    } cases[] = {
        {"no flag, its own place", 0x0, kOwn, 0x1},
        {"another flag only, its own place", 0x4, kOwn, 0x1},
        {"bit 0, its own place", 0x1, kOwn, 0x0},
        {"bit 0 and another flag", 0x5, kOwn, 0x0},
        {"no flag, a place as wide as the dock bar", 0x0, kAsWide, 0x0},
        {"no flag, a place as high as the dock bar", 0x0, kAsHigh, 0x0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CExtBarRowOrderRecord* pRec = m_t2.GetRowOrderRecord();
        ASSERT_NE(nullptr, pRec);
        const CRect rcOwn = RectIn(m_t2.GetSafeHwnd(), pTop->GetSafeHwnd());
        pRec->m_nKey = 2;
        pRec->m_rcPreferred = c.place == kAsWide ? CRect(0, rcOwn.top, rcTopClient.Width(), rcOwn.bottom)
                            : c.place == kAsHigh ? CRect(rcOwn.left, 0, rcOwn.right, rcTopClient.Height())
                                                 : rcOwn;
        pRec->m_nPreferredWidth = rcOwn.Width();
        pRec->m_nPreferredHeight = rcOwn.Height();
        pRec->m_dwFlags = c.dwFlags;
        // A drag of one move of 5 pixels along the row: exactly one slide.
        const CPoint pt = Gripper(m_t2);
        ASSERT_TRUE(RealDrag(m_t2, pt, {pt + CPoint(5, 0)}));
        EXPECT_EQ(rcOwn.left + 5, RectIn(m_t2.GetSafeHwnd(), pTop->GetSafeHwnd()).left) << "one slide ran";
        EXPECT_EQ(c.dwFlagsAfter, pRec->m_dwFlags);
    }
}

namespace {

// The release of the peeked-timer case: sent by a hook on the window thread at the moment the
// bar's wait for the mouse to move has peeked at a timer message, so it is in the queue before
// the wait takes that timer out.
std::atomic<bool> s_bPeekedTimerArmed{false};
std::atomic<bool> s_bPeekedTimerFired{false};
CExtControlBar* s_pPeekedTimerBar = nullptr;
const UINT_PTR kPeekedTimerId = 0x7E57;

LRESULT CALLBACK PeekedTimerHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* p = reinterpret_cast<const MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_NOREMOVE && p != nullptr && p->message == WM_TIMER
        && p->wParam == kPeekedTimerId && s_pPeekedTimerBar != nullptr
        && (s_pPeekedTimerBar->GetTrackFlags() & 0x08) != 0 && s_bPeekedTimerArmed.exchange(false)) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &in, sizeof(in));
        s_bPeekedTimerFired = true;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

// A release that comes while the bar waits for the mouse to move ends the wait without a
// drag, also when it arrives just after the wait has peeked at another message (a timer's):
// the wait takes out only that message, never the release behind it. A move afterwards, with
// the button up, starts no drag.
TEST_P(ToolBarDrag, AReleaseBehindAPeekedTimerEndsTheWaitWithoutADrag)
{
    const HWND hFrame = m_frame.GetSafeHwnd();
    ASSERT_NE(0u, ::SetTimer(hFrame, kPeekedTimerId, 10, nullptr));
    s_pPeekedTimerBar = &m_t2;
    s_bPeekedTimerArmed = false;
    s_bPeekedTimerFired = false;
    const HHOOK hHook = ::SetWindowsHookExA(WH_GETMESSAGE, PeekedTimerHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    BarDragWatch watch(m_t2);
    const HWND hT2 = m_t2.GetSafeHwnd();
    const CPoint pt = Gripper(m_t2);
    std::atomic<bool> bDone{false};
    std::string strFailure;
    std::thread input([&] {
        BarDragInput waits;
        BarDragProbe probe;
        auto fail = [&](const std::string& str) {
            if (strFailure.empty())
                strFailure = str + " (" + BarDragInput::Describe(probe) + ")";
        };
        if (!telvtest::MoveMouse(pt)) {
            fail("the cursor did not get to the gripper");
        } else {
            BarDragInput::Button(MOUSEEVENTF_LEFTDOWN);
            if (!waits.WaitFor(watch, [&](const BarDragProbe& p) { return p.hCapture == hT2 && p.bWaitsForMove; }, probe, 20000))
                fail("the press was not taken");
            s_bPeekedTimerArmed = true;
            if (strFailure.empty()
                && !waits.WaitFor(watch, [](const BarDragProbe&) { return s_bPeekedTimerFired.load(); }, probe, 20000))
                fail("the wait never peeked at the timer");
            if (!s_bPeekedTimerFired.load())
                BarDragInput::Button(MOUSEEVENTF_LEFTUP);
            if (strFailure.empty()
                && !waits.WaitFor(watch, [&](const BarDragProbe& p) { return !p.bWaitsForMove && !p.bDragging && p.hCapture != hT2; },
                                  probe, 20000))
                fail("the release behind the peeked timer did not end the wait");
            // With the button up a move drags nothing.
            if (strFailure.empty() && telvtest::MoveMouse(pt + CPoint(20, 0))
                && (!watch.Probe(probe, 20000) || probe.bDragging || probe.bWaitsForMove))
                fail("a move after the release started a drag");
            if (watch.Probe(probe, 20000) && (probe.bDragging || probe.bWaitsForMove)) {
                ::PostMessageA(hT2, WM_CANCELMODE, 0, 0);
                waits.WaitFor(watch, [](const BarDragProbe& p) { return !p.bDragging && !p.bWaitsForMove; }, probe, 20000);
            }
        }
        bDone = true;
    });
    // Every step of the input thread has its own limit.
    EXPECT_TRUE(telvtest::PumpUntil([&] { return bDone.load(); }, 240000)) << "the input thread did not end";
    input.join();
    ::UnhookWindowsHookEx(hHook);
    ::KillTimer(hFrame, kPeekedTimerId);
    s_pPeekedTimerBar = nullptr;
    PumpPending();
    EXPECT_TRUE(strFailure.empty()) << strFailure << "\n" << watch.History();
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
}

namespace {

// The mouse messages of this thread that a hook takes away before any window sees them (as
// another component's mouse hook may), and how many it took.
std::atomic<UINT> s_nToolbarDragEatA{0}, s_nToolbarDragEatB{0};
std::atomic<int> s_nToolbarDragEaten{0};

LRESULT CALLBACK ToolbarDragEatHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode >= 0 && wParam != 0 && (wParam == s_nToolbarDragEatA || wParam == s_nToolbarDragEatB)) {
        ++s_nToolbarDragEaten;
        return 1;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

// A running drag ends as cancelled when a second button comes down, or when the left button
// goes up without its release reaching the bar (a hook of the thread took it): the bar stays
// in its row. The buttons are real; the next message after a button that went elsewhere ends
// the drag.
TEST_P(ToolBarDrag, ASecondButtonOrALostReleaseCancelsTheDrag)
{
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    const HWND hTop = pTop->GetSafeHwnd();
    HHOOK hHook = ::SetWindowsHookExA(WH_MOUSE, ToolbarDragEatHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    struct Case
    {
        const char* what;
        DWORD dwDown, dwUp;   // the buttons' input (dwUp 0: none)
        UINT nEatA, nEatB;    // what the hook takes away (0: nothing)
    };
    const Case cases[] = {
        {"left release taken by a hook", MOUSEEVENTF_LEFTUP, 0, WM_LBUTTONUP, 0},
        {"right press taken by a hook", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, WM_RBUTTONDOWN, WM_RBUTTONUP},
        {"middle press taken by a hook", MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, WM_MBUTTONDOWN, WM_MBUTTONUP},
        {"middle press on the bar", MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0, 0},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string strBefore = DumpBarArray(pTop);
        const CRect rcBefore = RectIn(m_t2.GetSafeHwnd(), hTop);
        const HWND hBar = m_t2.GetSafeHwnd();
        s_nToolbarDragEaten = 0;
        // Each press 8 pixels off the one before, so that no two make a double click.
        const CPoint pt = Gripper(m_t2) + CPoint(0, (nCase++ % 2) == 0 ? -4 : 4);
        // The drag starts with one move of 6 pixels; then the other button.
        const auto result = RealDrag(m_t2, pt, {pt + CPoint(6, 0)}, [&](int nStage, BarDragWatch& watch) -> std::string {
            if (nStage != 1)
                return std::string();
            s_nToolbarDragEatA = c.nEatA;
            s_nToolbarDragEatB = c.nEatB;
            BarDragInput::Button(c.dwDown);
            if (c.nEatA != 0) {
                const DWORD dwStart = ::GetTickCount();
                while (s_nToolbarDragEaten == 0 && ::GetTickCount() - dwStart < 20000)
                    ::Sleep(5);
                if (s_nToolbarDragEaten == 0)
                    return "the hook never saw the button";
                ::PostMessageA(hBar, WM_NULL, 0, 0);
            }
            BarDragProbe probe;
            const DWORD dwStart = ::GetTickCount();
            bool bEnded = false;
            while (!bEnded && ::GetTickCount() - dwStart < 20000) {
                bEnded = watch.Probe(probe) && !probe.bDragging;
                if (!bEnded)
                    ::Sleep(5);
            }
            if (c.dwUp != 0)
                BarDragInput::Button(c.dwUp);
            return bEnded ? std::string() : std::string("the drag runs on");
        });
        s_nToolbarDragEatA = 0;
        s_nToolbarDragEatB = 0;
        EXPECT_TRUE(result);
        PumpPending();
        // The bar slid with the first move (a tool bar takes its place while it is dragged)
        // and stayed in its row: nothing floated or docked elsewhere.
        EXPECT_EQ(strBefore, DumpBarArray(pTop));
        EXPECT_EQ(rcBefore.top, RectIn(m_t2.GetSafeHwnd(), hTop).top);
        EXPECT_FALSE(m_t2.IsFloating());
        EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
    }
    ::UnhookWindowsHookEx(hHook);
}

// A tool bar floats when Ctrl is held, even along its own row; without Ctrl it floats only
// once the cursor is more than 18 px beyond its dock zone (the dock bar and 12 px round
// it): a little less keeps it docked.
TEST_P(ToolBarDrag, HeldCtrlFloatsAndOnly18PixelsBeyondTheZoneFloatWithoutIt)
{
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    const CRect rcTop = ScreenToolbarDrag(pTop->GetSafeHwnd());
    const CRect rcView = ScreenToolbarDrag(m_frame.m_wndClient.GetSafeHwnd());
    ASSERT_GT(rcView.bottom, rcTop.bottom + 60);
    struct Case
    {
        const char* what;
        CExtToolControlBar* pBar;
        bool bCtrl;
        int nBelowZone;   // how far below the zone (dock bar + 12 px) the drag ends, 0: along the row
        bool bFloats;
    };
    const Case cases[] = {
        {"Ctrl held, along its own row", &m_t2, true, 0, true},
        {"15 px beyond the zone", &m_t3, false, 15, false},
        {"21 px beyond the zone", &m_t3, false, 21, true},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each press lies a double-click rectangle away from the one before.
        const CPoint ptPress = Gripper(*c.pBar) + CPoint(0, (nCase++ % 2) * (::GetSystemMetrics(SM_CYDOUBLECLK) + 1) / 2);
        // Along the row first, clear of the left side's zone.
        const CPoint ptAlong(ptPress.x + 100, ptPress.y);
        std::vector<CPoint> path{ptAlong};
        if (c.nBelowZone > 0)
            path.push_back(CPoint(ptAlong.x, rcTop.bottom + 12 + c.nBelowZone));
        {
            telvtest::KeyStateScope ctrl(c.bCtrl ? std::initializer_list<int>{VK_CONTROL} : std::initializer_list<int>{});
            ASSERT_TRUE(RealDrag(*c.pBar, ptPress, path));
        }
        EXPECT_EQ(c.bFloats, c.pBar->IsFloating());
        if (c.bFloats) {
            CFrameWnd* pMini = c.pBar->GetParentFrame();
            ASSERT_NE(nullptr, pMini);
            EXPECT_TRUE(ScreenToolbarDrag(pMini->GetSafeHwnd()).PtInRect(path.back())) << "the floating frame is under the cursor";
        } else {
            EXPECT_EQ(pTop, c.pBar->m_pDockBar);
        }
    }
}

// While the mouse holds a bar before its drag starts, a tool bar shows the move cursor only
// when it was pressed on its gripper (elsewhere on the bar the arrow); once the drag runs a
// tool bar shows the move cursor wherever the mouse is. A resizable bar keeps the arrow in
// both. The cursors are read on the window thread at each stage of real drags.
TEST_P(ToolBarDrag, TheMoveCursorShowsOverTheGripperBeforeTheDragAndEverywhereDuringIt)
{
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    // A bar that takes its row alone is as long as the row: room beside its buttons.
    CFullRowToolBar wide;
    ASSERT_TRUE(m_frame.AddBar(wide, "W", 0xE824, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
    ASSERT_TRUE(wide.InsertButtonObject(-1, new CFixedSizeButton(&wide, 0x8290), false));
    pTop->DockControlBar(&wide, nullptr, false, false);
    CMetricBar panel;
    ASSERT_TRUE(m_frame.AddBar(panel, "P", 0x7901));
    panel.m_sizeDockedV = CSize(200, 240);
    panel.DockAtSide(AFX_IDW_DOCKBAR_LEFT, false);
    m_frame.RecalcLayout();
    PumpPending();
    const HCURSOR hSizeAll = ::LoadCursor(nullptr, IDC_SIZEALL), hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(hSizeAll, hArrow);

    const CRect rcWide = ScreenToolbarDrag(wide.GetSafeHwnd());
    CPoint ptBeside(rcWide.right - 12, rcWide.CenterPoint().y);
    {
        CPoint ptClient = ptBeside;
        ::ScreenToClient(wide.GetSafeHwnd(), &ptClient);
        ASSERT_LT(wide.HitTestButton(ptClient.x, ptClient.y), 0) << "no button at the press beside the buttons";
        ASSERT_GT(rcWide.Width(), 200) << "the wide bar is as long as its row";
    }
    const CRect rcPanel = ScreenToolbarDrag(panel.GetSafeHwnd());
    struct Case
    {
        const char* what;
        CExtControlBar* pBar;
        CPoint ptPress;
        CPoint ptMove;        // the drag's only move
        HCURSOR hWaiting;     // before the drag starts
        HCURSOR hDragging;    // once it runs
    };
    const Case cases[] = {
        {"tool bar pressed on its gripper", &m_t2, Gripper(m_t2), Gripper(m_t2) + CPoint(8, 0), hSizeAll, hSizeAll},
        {"tool bar pressed beside its buttons", &wide, ptBeside, ptBeside + CPoint(-8, 0), hArrow, hSizeAll},
        {"resizable bar pressed on its caption", &panel, rcPanel.TopLeft() + CPoint(40, 8),
         rcPanel.TopLeft() + CPoint(48, 8), hArrow, hArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HCURSOR hSeen[2] = {nullptr, nullptr};
        const auto result = RealDrag(*c.pBar, c.ptPress, {c.ptMove}, [&](int nStage, BarDragWatch& watch) -> std::string {
            BarDragProbe probe;
            if (!watch.Probe(probe, 20000))
                return "the window thread did not answer";
            if (nStage == 0 && !probe.bWaitsForMove)
                return "the bar does not wait for the mouse to move";
            hSeen[nStage] = probe.hCursor;
            return std::string();
        });
        EXPECT_TRUE(result);
        EXPECT_EQ(c.hWaiting, hSeen[0]) << "before the drag (move cursor " << hSizeAll << ", arrow " << hArrow << ")";
        EXPECT_EQ(c.hDragging, hSeen[1]) << "during the drag (move cursor " << hSizeAll << ", arrow " << hArrow << ")";
    }
}

// A bar alone in its row, dragged across into a neighbouring row that cannot take it (a row
// of a bar that takes its row alone, as the menu bar does), or out of such a row of its own:
// the two rows change places, and the rows further away stay where they were. The rows
// touch each other afterwards.
TEST_P(ToolBarDrag, DraggedIntoARowThatCannotTakeItTheRowsChangePlaces)
{
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    const HWND hTop = pTop->GetSafeHwnd();
    CFullRowToolBar menu;
    ASSERT_TRUE(m_frame.AddBar(menu, "M", 0xE823, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(menu.InsertButtonObject(-1, new CFixedSizeButton(&menu, 0x8280 + i), false));
    pTop->DockControlBar(&menu, nullptr, false, false);
    void* const M = &menu;
    void* const T1 = &m_t1;
    void* const T2 = &m_t2;
    void* const T3 = &m_t3;
    void* const brk = nullptr;
    struct Case
    {
        const char* what;
        std::vector<void*> arr;      // the dock bar's array after its first entry
        CExtToolControlBar* pBar;    // dragged by its gripper straight across
        CExtToolControlBar* pInto;   // to the middle of this bar's row
        std::string strAfter;
    };
    const Case cases[] = {
        {"the full-row bar down into the next row", {M, brk, T1, T2, brk, T3, brk}, &menu, &m_t1,
         "[0, T1, T2, 0, M, 0, T3, 0]"},
        {"a tool bar up into the full-row bar's row, its own row the last", {T1, T2, brk, M, brk, T3, brk}, &m_t3, &menu,
         "[0, T1, T2, 0, T3, 0, M, 0]"},
        {"a tool bar down into the full-row bar's row", {T3, brk, M, brk, T1, T2, brk}, &m_t3, &menu,
         "[0, M, 0, T3, 0, T1, T2, 0]"},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pTop->m_arrBars.RemoveAll();
        pTop->m_arrBars.Add(static_cast<void*>(nullptr));
        for (void* p : c.arr)
            pTop->m_arrBars.Add(p);
        for (CExtToolControlBar* pBar : {&m_t1, &m_t2, &m_t3, static_cast<CExtToolControlBar*>(&menu)})
            pBar->ResetRowOrderRecord();
        m_frame.RecalcLayout();
        PumpPending();
        const CRect rcInto = ScreenToolbarDrag(c.pInto->GetSafeHwnd());
        const CRect rcBar = ScreenToolbarDrag(c.pBar->GetSafeHwnd());
        ASSERT_NE(rcInto.top, rcBar.top) << DumpBarArray(pTop);
        // Each case presses a double-click rectangle away from the last one's press.
        const CPoint ptPress = Gripper(*c.pBar) + CPoint(0, (nCase++ % 2) * (::GetSystemMetrics(SM_CYDOUBLECLK) + 1) / 2);
        ASSERT_TRUE(rcBar.PtInRect(ptPress));
        ASSERT_TRUE(RealDrag(*c.pBar, ptPress, {CPoint(ptPress.x, rcInto.CenterPoint().y)}));
        EXPECT_EQ(c.strAfter, DumpBarArray(pTop));
        // The rows lie one on the other from the dock bar's top, in the array's order.
        std::vector<CRect> rows;
        for (const std::string& strRow : DragRowsOf(pTop)) {
            CRect rcRow;
            for (CExtToolControlBar* pBar : {&m_t1, &m_t2, &m_t3, static_cast<CExtToolControlBar*>(&menu)}) {
                CString sName;
                pBar->GetWindowText(sName);
                if ((" " + strRow + " ").find(" " + std::string(static_cast<LPCTSTR>(sName)) + " ") != std::string::npos)
                    rcRow.UnionRect(rcRow, RectIn(pBar->GetSafeHwnd(), hTop));
            }
            rows.push_back(rcRow);
        }
        ASSERT_EQ(3u, rows.size());
        EXPECT_EQ(0, rows[0].top);
        EXPECT_EQ(rows[0].bottom, rows[1].top);
        EXPECT_EQ(rows[1].bottom, rows[2].top);
        EXPECT_FALSE(c.pBar->IsFloating());
    }
}

namespace {

// A window menu "&Datei", "&Ansicht", "&Hilfe" on the frame, imported into a profile of the
// frame's own, for the menu bar to take; gone with the object.
class FrameMenuScope
{
public:
    explicit FrameMenuScope(CFrameWnd& frame) : m_hFrame(frame.GetSafeHwnd())
    {
        m_sProfile.Format("ToolBarDragMenu%p", static_cast<void*>(this));
        if (!g_CmdManager->EnsureProfileForWindow(m_sProfile, m_hFrame))
            return;
        m_hMenu = ::CreateMenu();
        UINT nCmd = 0x8301;
        for (const char* strTitle : {"&Datei", "&Ansicht", "&Hilfe"}) {
            HMENU hPopup = ::CreatePopupMenu();
            ::AppendMenuA(hPopup, MF_STRING, nCmd++, "&Neu");
            ::AppendMenuA(m_hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), strTitle);
        }
        m_bReady = g_CmdManager->ImportMenu(m_sProfile, m_hMenu, false, true, false);
        ::SetMenu(m_hFrame, m_hMenu);
    }
    ~FrameMenuScope()
    {
        ::SetMenu(m_hFrame, nullptr);
        if (m_hMenu != nullptr)
            ::DestroyMenu(m_hMenu);
        g_CmdManager->DeleteProfile(m_sProfile, true);
    }
    bool IsReady() const { return m_bReady; }

private:
    HWND m_hFrame;
    CString m_sProfile;
    HMENU m_hMenu = nullptr;
    bool m_bReady = false;
};

// The menu bar "Menue" docked in the first row of the top dock bar, the tool bars' rows
// after it.
::testing::AssertionResult DockMenuBarFirst(CDockTestFrame& frame, CExtMenuControlBar& menu)
{
    if (!frame.AddBar(menu, "Menue", 0xE81F, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC))
        return ::testing::AssertionFailure() << "no menu bar";
    CExtDockBar* pTop = frame.ExtDockBar(kTopToolbarDrag);
    pTop->DockControlBar(&menu, nullptr, false, false);
    pTop->m_arrBars.RemoveAt(pTop->m_arrBars.GetSize() - 2, 2);
    pTop->m_arrBars.InsertAt(1, static_cast<void*>(nullptr));
    pTop->m_arrBars.InsertAt(1, &menu);
    frame.RecalcLayout();
    PumpPending();
    if (DragRowsOf(pTop) != std::vector<std::string>{"Menue", "T1 T2", "T3"})
        return ::testing::AssertionFailure() << "rows " << DumpBarArray(pTop);
    if (menu.GetButtonsCount() <= 0)
        return ::testing::AssertionFailure() << "the menu bar has no buttons";
    return ::testing::AssertionSuccess();
}

} // namespace

// The frame's menu bar drags as a tool bar does: pressed on its gripper and dragged into the
// view it floats there in a frame of its own, and by that frame's caption it docks again in
// the first row of the top dock bar when let go over that row.
TEST_P(ToolBarDrag, TheMenuBarFloatsAndDocksBackByItsFramesCaption)
{
    FrameMenuScope frameMenu(m_frame);
    ASSERT_TRUE(frameMenu.IsReady());
    {
        CExtMenuControlBar menu;
        ASSERT_TRUE(DockMenuBarFirst(m_frame, menu));
        CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);

        const CRect rcView = ScreenToolbarDrag(m_frame.m_wndClient.GetSafeHwnd());
        const CPoint ptGripper = Gripper(menu);
        ASSERT_TRUE(RealDrag(menu, ptGripper, {ptGripper + CPoint(0, 40), rcView.CenterPoint()}));
        ASSERT_TRUE(menu.IsFloating());
        CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, menu.GetParentFrame());
        ASSERT_NE(nullptr, pMini);
        const CRect rcMini = ScreenToolbarDrag(pMini->GetSafeHwnd());
        EXPECT_TRUE(rcMini.PtInRect(rcView.CenterPoint())) << "the floating frame is under the cursor";
        EXPECT_EQ((std::vector<std::string>{"T1 T2", "T3"}), DragRowsOf(pTop));

        const CRect rcCaption = pMini->GetCaptionRect();
        ASSERT_FALSE(rcCaption.IsRectEmpty());
        const CPoint ptCaption = rcMini.TopLeft() + CPoint(rcCaption.left + 10, rcCaption.CenterPoint().y);
        const CRect rcTopDock = ScreenToolbarDrag(pTop->GetSafeHwnd());
        const CPoint ptDock(rcTopDock.left + 20, rcTopDock.top + 2);
        ASSERT_TRUE(RealDrag(menu, ptCaption, {ptCaption + CPoint(0, -30), ptDock}));
        EXPECT_FALSE(menu.IsFloating());
        EXPECT_EQ(pTop, menu.m_pDockBar);
        const std::vector<std::string> rows = DragRowsOf(pTop);
        ASSERT_FALSE(rows.empty());
        EXPECT_NE(std::string::npos, rows.front().find("Menue")) << DumpBarArray(pTop);
        EXPECT_TRUE(::IsWindowVisible(menu.GetSafeHwnd()));
        EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
        menu.DestroyWindow();
    }
}

// The menu bar takes its row alone: it reaches across the top dock bar's whole width (its
// three buttons need far less), and a tool bar docked beside it, by a rectangle on its row
// right of its buttons or by a real drag let go there, gets a row of its own next to it.
TEST_P(ToolBarDrag, TheMenuBarTakesItsRowAloneAcrossTheWholeDockBar)
{
    FrameMenuScope frameMenu(m_frame);
    ASSERT_TRUE(frameMenu.IsReady());
    CExtMenuControlBar menu;
    ASSERT_TRUE(DockMenuBarFirst(m_frame, menu));
    CExtDockBar* pTop = m_frame.ExtDockBar(kTopToolbarDrag);
    const HWND hTop = pTop->GetSafeHwnd();
    CRect rcTopClient;
    ::GetClientRect(hTop, &rcTopClient);
    const CRect rcMenu = RectIn(menu.GetSafeHwnd(), hTop);
    EXPECT_EQ(0, rcMenu.left);
    EXPECT_EQ(rcTopClient.Width(), rcMenu.Width());
    const CRect rcLastButton = menu.GetButtonRect(menu.GetButtonsCount() - 1);
    ASSERT_LT(rcLastButton.right + 150, rcMenu.Width()) << "room on the menu bar's row right of its buttons";

    struct Case { const char* what; bool bRealDrag; };
    const Case cases[] = {{"docked by a rectangle", false}, {"let go by the floating frame's caption", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // T3 floats over the view first.
        const CRect rcView = ScreenToolbarDrag(m_frame.m_wndClient.GetSafeHwnd());
        const CPoint ptT3 = Gripper(m_t3);
        ASSERT_TRUE(RealDrag(m_t3, ptT3, {ptT3 + CPoint(0, 40), rcView.CenterPoint()}));
        ASSERT_TRUE(m_t3.IsFloating());
        ASSERT_EQ((std::vector<std::string>{"Menue", "T1 T2"}), DragRowsOf(pTop));
        const CRect rcM = ScreenToolbarDrag(menu.GetSafeHwnd());
        const CPoint ptBeside(rcM.left + rcLastButton.right + 60, rcM.CenterPoint().y);
        if (c.bRealDrag) {
            CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_t3.GetParentFrame());
            ASSERT_NE(nullptr, pMini);
            const CRect rcMini = ScreenToolbarDrag(pMini->GetSafeHwnd());
            const CRect rcCaption = pMini->GetCaptionRect();
            const CPoint ptCaption = rcMini.TopLeft() + CPoint(rcCaption.left + 10, rcCaption.CenterPoint().y);
            ASSERT_TRUE(RealDrag(m_t3, ptCaption, {ptCaption + CPoint(0, -30), ptBeside}));
        } else {
            const CRect rcT3 = ScreenToolbarDrag(m_t3.GetSafeHwnd());
            const CRect rcAt(ptBeside.x, rcM.top, ptBeside.x + rcT3.Width(), rcM.top + rcT3.Height());
            pTop->DockControlBar(&m_t3, &rcAt, true, false);
            m_frame.RecalcLayout();
            PumpPending();
        }
        EXPECT_FALSE(m_t3.IsFloating());
        const std::vector<std::string> rows = DragRowsOf(pTop);
        EXPECT_TRUE(rows == (std::vector<std::string>{"Menue", "T3", "T1 T2"}) || rows == (std::vector<std::string>{"T3", "Menue", "T1 T2"}))
            << DumpBarArray(pTop);
        const CRect rcMenuNow = RectIn(menu.GetSafeHwnd(), hTop);
        EXPECT_EQ(0, rcMenuNow.left);
        EXPECT_EQ(rcTopClient.Width(), rcMenuNow.Width());
    }
    menu.DestroyWindow();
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
