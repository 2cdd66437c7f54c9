// A control bar as the animation site of its parts (timers on the bar's own window, shared
// per step time, ended by a change of theme and by the window's end), the theme's metrics
// for resize strips and grippers, and the dock bars' client area in the base and the Office
// 2003 looks.
#include "bars_harness.h"
#include "docked_bars.h"

#include "ExtAnimation.h"
#include "PaintManagerScope.h"
#include "PaintTestSupport.h"
#include "ScreenCapture.h"

#include <vector>

namespace {

// An animated part of a bar with its own step count and time (no theme parameters).
class CPartClient : public CExtAnimationClient
{
public:
    CPartClient(CExtAnimationSite* pSite, int nStepTime, const RECT& rc)
        : CExtAnimationClient(pSite, true, false, 0, 5, nStepTime, &rc)
    {
    }
    CExtAnimationParameters* QueryAnimationParameters(int) override { return nullptr; }
    // Captures the look before and after a change, which starts the run.
    bool Start()
    {
        CaptureStateFrame(false, __EAPT_BY_HOVERED_STATE_TURNED_ON);
        return CaptureStateFrame(true, __EAPT_BY_HOVERED_STATE_TURNED_ON);
    }
};

// A theme that sizes the bars' resize strips and grippers itself.
class CBarMetricsManager : public CExtPaintManager
{
    DECLARE_DYNCREATE(CBarMetricsManager)
public:
    int GetBarSeparatorWidth(CObject*, LPARAM) override { return 7; }
    int GetBarSeparatorHeight(CObject*, LPARAM) override { return 6; }
    int GetBarGripperWidth(CObject*, LPARAM) override { return 21; }
    int GetBarGripperHeight(CObject*, LPARAM) override { return 23; }
};
IMPLEMENT_DYNCREATE(CBarMetricsManager, CExtPaintManager)

// The base and Office 2003 looks with fixed colours for the dock-area face (1000) and the
// two ends of the Office dock-area gradient (3000 at the far end, 3001 at the leading edge).
class CTintedBase : public TintedManager<CExtPaintManager>
{
    DECLARE_DYNCREATE(CTintedBase)
public:
    CTintedBase() { m_mapTint = {{1000, RGB(10, 20, 30)}}; }
};
IMPLEMENT_DYNCREATE(CTintedBase, CExtPaintManager)

class CTintedOffice2003 : public TintedManager<CExtPaintManagerOffice2003>
{
    DECLARE_DYNCREATE(CTintedOffice2003)
public:
    CTintedOffice2003() { m_mapTint = {{1000, RGB(10, 20, 30)}, {3000, RGB(250, 0, 0)}, {3001, RGB(0, 0, 250)}}; }
};
IMPLEMENT_DYNCREATE(CTintedOffice2003, CExtPaintManagerOffice2003)

UINT TimerOf(const CExtControlBar& bar, const CExtAnimationClient& client)
{
    return bar.GetClientTimerId(&client);
}

// The client area of a window as its own painting leaves it (children excluded).
std::vector<COLORREF> PrintClient(HWND hWnd, PixelCanvas& canvas)
{
    canvas.Fill(RGB(255, 255, 255));
    ::SendMessageA(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc().GetSafeHdc()), PRF_CLIENT);
    std::vector<COLORREF> px;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            px.push_back(canvas.At(x, y));
    return px;
}

} // namespace

// Two parts with 40 ms steps share the bar's first animation timer, an 80 ms part gets the
// next; each tick of a timer advances only its own parts, and the fifth tick ends the run
// and kills the timer.
TEST(BarAnimation, PartsTickOnTheBarsOwnTimersSharedByStepTime)
{
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CTestResizableBar bar;
    ASSERT_TRUE(AddDockedBars(frame, {{bar, "Messwerte", 0x7A00, AFX_IDW_DOCKBAR_LEFT}}));
    frame.LayoutNow();
    const HWND hBar = bar.GetSafeHwnd();
    EXPECT_EQ(hBar, bar.GetSiteWindow());
    EXPECT_EQ(hBar, bar.GetBridgeHwnd());

    const RECT rc = {0, 0, 12, 10};
    CPartClient a(&bar, 40, rc), b(&bar, 40, rc), c(&bar, 80, rc);
    ASSERT_EQ(3, bar.GetClientCount());
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    ASSERT_TRUE(c.Start());
    EXPECT_EQ(8700u, TimerOf(bar, a));
    EXPECT_EQ(8700u, TimerOf(bar, b));
    EXPECT_EQ(8701u, TimerOf(bar, c));

    // Tick by tick of timer 8700: the steps of a and b, the step of c, the timer of a.
    struct Tick { int nStepAB; int nStepC; UINT nTimerA; };
    const Tick ticks[] = {
        {1, 0, 8700}, {2, 0, 8700}, {3, 0, 8700}, {4, 0, 8700}, {5, 0, 0},
    };
    int n = 0;
    for (const Tick& t : ticks) {
        ++n;
        ::SendMessageA(hBar, WM_TIMER, 8700, 0);
        EXPECT_EQ(t.nStepAB, a.GetAnimationStep()) << n;
        EXPECT_EQ(t.nStepAB, b.GetAnimationStep()) << n;
        EXPECT_EQ(t.nStepC, c.GetAnimationStep()) << n;
        EXPECT_EQ(t.nTimerA, TimerOf(bar, a)) << n;
    }
    EXPECT_EQ(0u, bar.GetPeriodTimerId(40));
    EXPECT_FALSE(::KillTimer(hBar, 8700));           // killed with the last 40 ms part
    EXPECT_EQ(8701u, bar.GetPeriodTimerId(80));      // c runs on

    // The window's end removes every part from the bar; the parts live on without a run.
    frame.DestroyWindow();
    EXPECT_EQ(0, bar.GetClientCount());
    EXPECT_EQ(0u, TimerOf(bar, c));
    EXPECT_EQ(0, bar.GetRunningTimerCount());
}

// Installing another theme ends every run and empties the captured looks, and the bar asks
// the new theme for its strip and gripper sizes; a theme without an answer gives the
// system's frame widths (at most 4) and the small caption height + 1. A fixed bar keeps its
// gripper size.
TEST(BarAnimation, AThemeChangeStopsThePartsAndRepeatsTheMetricQuery)
{
    PaintManagerScope pmScope;
    CDockTestFrame frame;
    CTestResizableBar bar;
    CTestFixedBar fixed;
    ASSERT_TRUE(CreateFrameWithPanelAndBar(frame, bar, fixed, 0x7A01));
    const RECT rc = {0, 0, 12, 10};
    CPartClient a(&bar, 40, rc);
    ASSERT_TRUE(a.Start());
    ASSERT_EQ(8700u, TimerOf(bar, a));
    ASSERT_FALSE(a.AreStateFramesEmpty());
    const int nFixedGripper = fixed.GetGripperWidth();

    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CBarMetricsManager));
    EXPECT_EQ(0u, TimerOf(bar, a));
    EXPECT_TRUE(a.AreStateFramesEmpty());
    EXPECT_FALSE(::KillTimer(bar.GetSafeHwnd(), 8700));
    EXPECT_EQ(7, bar.GetSeparatorWidth());
    EXPECT_EQ(6, bar.GetSeparatorHeight());
    EXPECT_EQ(21, bar.GetGripperWidth());
    EXPECT_EQ(23, bar.GetGripperHeight());
    EXPECT_EQ(nFixedGripper, fixed.GetGripperWidth());

    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager));
    const int nCaption = ::GetSystemMetrics(SM_CYSMCAPTION) + 1;
    EXPECT_EQ(std::min(::GetSystemMetrics(SM_CXFRAME), 4), bar.GetSeparatorWidth());
    EXPECT_EQ(std::min(::GetSystemMetrics(SM_CYFRAME), 4), bar.GetSeparatorHeight());
    EXPECT_EQ(nCaption, bar.GetGripperWidth());
    EXPECT_EQ(nCaption, bar.GetGripperHeight());
    frame.DestroyWindow();
}

// The bar takes part in command drags with the default answers: nothing is accepted and
// the command may leave.
TEST(BarAnimation, TheBarIsACommandDropTargetThatAcceptsNothing)
{
    CTestResizableBar bar;
    CWnd* pWnd = &bar;
    auto* pTarget = dynamic_cast<CExtCustomizeSite::ICustomizeDropTarget*>(pWnd);
    auto* pSource = dynamic_cast<CExtCustomizeSite::ICustomizeDropSource*>(pWnd);
    ASSERT_NE(nullptr, pTarget);
    ASSERT_NE(nullptr, pSource);
    CExtCustomizeSite::CCmdDragInfo info;
    EXPECT_EQ(0u, pTarget->OnCmdDragEnter(info, CPoint(5, 5), MK_LBUTTON));
    EXPECT_FALSE(pTarget->OnCmdDrop(info, CPoint(5, 5), 2));
    EXPECT_TRUE(pSource->CanMoveCmd());
}

// The dock bars' client area: the base look fills it with the dock-area face; the Office
// 2003 look lays one horizontal gradient over the frame's whole client area, so the top and
// bottom dock bars show the same colour at the same x, blue at the left turning red, plain
// red beyond 686 pixels.
TEST(BarAnimation, DockBarsPaintTheDockAreaOfTheTheme)
{
    PaintManagerScope pmScope;
    CDockTestFrame frame;
    ASSERT_TRUE(frame.CreateFrame(800, 300));
    CTestFixedBar top, bottom;
    ASSERT_TRUE(AddDockedBars(frame, {{top, "Oben", 0x7A03, AFX_IDW_DOCKBAR_TOP},
                                      {bottom, "Unten", 0x7A04, AFX_IDW_DOCKBAR_BOTTOM}}));
    frame.LayoutNow();
    const HWND hTop = frame.DockBar(AFX_IDW_DOCKBAR_TOP)->GetSafeHwnd();
    const HWND hBottom = frame.DockBar(AFX_IDW_DOCKBAR_BOTTOM)->GetSafeHwnd();
    CRect rcTop, rcBottom, rcFrame;
    ::GetClientRect(hTop, &rcTop);
    ::GetClientRect(hBottom, &rcBottom);
    ::GetClientRect(frame.GetSafeHwnd(), &rcFrame);
    ASSERT_GE(rcTop.Width(), 760);
    ASSERT_GE(rcTop.Height(), 20);
    ASSERT_EQ(rcTop.Width(), rcBottom.Width());
    // Both dock bars start at the frame's left edge.
    ASSERT_EQ(0, RectIn(hTop, frame.GetSafeHwnd()).left);
    ASSERT_EQ(0, RectIn(hBottom, frame.GetSafeHwnd()).left);
    const int y = 12;
    const CRect rcTopBar = RectIn(top.GetSafeHwnd(), hTop);
    ASSERT_LT(rcTopBar.right, 100);

    PixelCanvas canvas(rcTop.Width(), rcTop.Height());
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CTintedBase));
    PrintClient(hTop, canvas);
    for (int x : {100, 400, 750})
        EXPECT_EQ(RGB(10, 20, 30), canvas.At(x, y)) << x;

    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CTintedOffice2003));
    const std::vector<COLORREF> pxTop = PrintClient(hTop, canvas);
    telvtest::WriteBmpFile(pxTop, canvas.Width(), canvas.Height(),
                           telvtest::BesideTestProgram("toolkit_bars_dock_area_office2003.bmp"));
    std::vector<COLORREF> rowTop;
    for (int x = 0; x < canvas.Width(); ++x)
        rowTop.push_back(canvas.At(x, y));
    PixelCanvas canvasBottom(rcBottom.Width(), rcBottom.Height());
    const std::vector<COLORREF> pxBottom = PrintClient(hBottom, canvasBottom);
    telvtest::WriteBmpFile(pxBottom, canvasBottom.Width(), canvasBottom.Height(),
                           telvtest::BesideTestProgram("toolkit_bars_dock_area_office2003_bottom.bmp"));
    const CRect rcBottomBar = RectIn(bottom.GetSafeHwnd(), hBottom);
    for (int x = rcBottomBar.right + 1; x < canvas.Width(); x += 37)
        EXPECT_EQ(rowTop[static_cast<size_t>(x)], canvasBottom.At(x, 5)) << x;
    EXPECT_EQ(RGB(250, 0, 0), rowTop[700]);
    EXPECT_EQ(RGB(250, 0, 0), rowTop[static_cast<size_t>(canvas.Width() - 1)]);
    // Blue at the left, more red and less blue to the right.
    const COLORREF c100 = rowTop[100], c400 = rowTop[400], c650 = rowTop[650];
    EXPECT_LT(GetRValue(c100), GetRValue(c400));
    EXPECT_LT(GetRValue(c400), GetRValue(c650));
    EXPECT_GT(GetBValue(c100), GetBValue(c400));
    EXPECT_GT(GetBValue(c400), GetBValue(c650));
    EXPECT_NE(RGB(10, 20, 30), c400);
    frame.DestroyWindow();
}
