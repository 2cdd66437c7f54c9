// The in-place slider's arrow buttons under the real mouse: while the left button is held on an
// arrow, the arrow is drawn pressed and its glyph moves as a pressed push button's content does
// in the look: one pixel right and one pixel down in the base look, not at all in the XP look;
// after the release it is back in place. The held arrow is the one that cannot move the position any further, so the
// rest of the control stays as it was. The screenshots go beside the test program.
#include "CellGridHost.h"
#include "CellInputScript.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellInplaceSlider.h>
#include <CExtGridWnd.h>
#include <ExtGridDataProvider.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The slider cell with the part drawn pressed and the control's place in sight.
class ArrowPressSlider : public CExtGridCellInplaceSlider
{
public:
    static INT PressedPart() { return s_nPressedPart; }
    // The rectangle of a part of the control as the cell lays it out in the window.
    RECT PartRect(CExtGridWnd& grid, POINT ptInCell, INT nPart) const
    {
        CExtGridHitTestRecord ht(ptInCell);
        grid.HitTest(ht);
        RECT rcContent = {}, parts[8] = {};
        if (ContentRectGet(grid, ht, rcContent))
            SliderLayoutCalc(rcContent, parts);
        return parts[nPart];
    }
};

// A window of the test's thread that runs a call sent to it from the worker: the call runs
// inside whatever loop the thread is in (the slider's mouse loop while the button is held).
class ArrowPressRunner : public CWnd
{
public:
    static const UINT kRun = WM_APP + 0x2A1;
    bool Open()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "ArrowPressRunner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr)
               != FALSE;
    }
    ~ArrowPressRunner() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    void RunFromWorker(std::function<void()> fn) { ::SendMessageA(m_hWnd, kRun, 0, (LPARAM)&fn); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kRun)
        {
            (*(std::function<void()>*)lParam)();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The glyph inside an arrow's pixels: the dark ones (the glyph is drawn in the text colour of
// buttons, which is black here both idle and pressed; the button's face and frame are lighter).
struct GlyphShape
{
    RECT rcBounds = {0, 0, 0, 0};
    std::vector<POINT> points;
};

GlyphShape GlyphOf(const std::vector<COLORREF>& px, int cx, int cy)
{
    GlyphShape g;
    g.rcBounds = {cx, cy, -1, -1};
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
        {
            const COLORREF clr = px[(size_t)(y * cx + x)];
            if (GetRValue(clr) < 0x50 && GetGValue(clr) < 0x50 && GetBValue(clr) < 0x50)
            {
                g.points.push_back({x, y});
                g.rcBounds.left = std::min<LONG>(g.rcBounds.left, x);
                g.rcBounds.top = std::min<LONG>(g.rcBounds.top, y);
                g.rcBounds.right = std::max<LONG>(g.rcBounds.right, x + 1);
                g.rcBounds.bottom = std::max<LONG>(g.rcBounds.bottom, y + 1);
            }
        }
    return g;
}

std::string RectText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", "
           + std::to_string(rc.bottom) + ")";
}
} // namespace

// The control takes the cell's content (the cell less 2 pixels each side); its arrows are 16
// pixels long. Total 100 and page 10 give the maximum position 90.
TEST(GridCellInplaceSliderArrowPress, AHeldArrowShowsItsGlyphMovedAsAPressedButtonsContentTable)
{
    struct Case
    {
        const char* szName;
        bool bXPLook;      // else the base look
        bool bVertical;
        bool bSecondArrow; // the right or bottom arrow, else the left or top one
        ULONG nPosition;   // the limit that arrow cannot pass
        SIZE sizeMoved;    // where the pressed glyph is, from the idle one
    };
    const Case cases[] = {
        {"base_horizontal_left_arrow_at_0", false, false, false, 0, {1, 1}},
        {"base_horizontal_right_arrow_at_max", false, false, true, 90, {1, 1}},
        {"base_vertical_top_arrow_at_0", false, true, false, 0, {1, 1}},
        {"base_vertical_bottom_arrow_at_max", false, true, true, 90, {1, 1}},
        {"xp_horizontal_left_arrow_at_0", true, false, false, 0, {0, 0}},
        {"xp_vertical_bottom_arrow_at_max", true, true, true, 90, {0, 0}},
    };
    const int kArrow = 16;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        PaintManagerScope pm;
        if (c.bXPLook)
            ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerXP));
        else
            ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager));
        CellGridHost host;
        ASSERT_TRUE(host.Open("GridCellInplaceSliderArrowPressTests"));
        ArrowPressRunner runner;
        ASSERT_TRUE(runner.Open());
        CExtGridWnd grid;
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 400, 260), 9, 0, WS_CHILD | WS_VISIBLE));
        grid.DefaultColumnWidthSet(c.bVertical ? 40 : 120, false);
        grid.DefaultRowHeightSet(c.bVertical ? 120 : 24, false);
        grid.GetDataProvider().ColumnInsert(0, 3);
        grid.GetDataProvider().RowInsert(0, 3);
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(3, false);
        auto* pCell = static_cast<ArrowPressSlider*>(dynamic_cast<CExtGridCellInplaceSlider*>(
            grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellInplaceSlider))));
        ASSERT_NE(nullptr, pCell);
        if (c.bVertical)
            pCell->ModifyStyleEx(0x100, 0);
        pCell->TotalSet(100);
        pCell->PageSet(10);
        pCell->ArrowExtentHSet(kArrow);
        pCell->ArrowExtentVSet(kArrow);
        pCell->PositionSet(c.nPosition);
        grid.Invalidate();
        grid.UpdateWindow();
        grid.SetFocus();
        ASSERT_TRUE(CellInputPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); }, 5000));

        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell));
        const int nPressedPart = c.bSecondArrow ? 6 : 5;
        const POINT ptCellMiddle = {(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2};
        const RECT rcArrow = pCell->PartRect(grid, ptCellMiddle, nPressedPart);
        const int cx = rcArrow.right - rcArrow.left, cy = rcArrow.bottom - rcArrow.top;
        ASSERT_EQ(kArrow, c.bVertical ? cy : cx) << "the arrow's length";

        const std::vector<COLORREF> pxIdle = telvtest::CaptureScreenPixels(grid.GetSafeHwnd(), rcArrow);
        std::vector<COLORREF> pxPressed, pxAfter;
        POINT ptPress = {(rcArrow.left + rcArrow.right) / 2, (rcArrow.top + rcArrow.bottom) / 2};
        grid.ClientToScreen(&ptPress);
        int nPressedSeen = -1;
        telvtest::mousemover::TakeInDisplayEvents();
        std::atomic<bool> bDone{false}, bOk{false};
        std::thread worker([&] {
            bool b = telvtest::MoveMouse(ptPress) && CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                     && CellInputWaitFor([&] {
                            return CExtGridCellInplaceSlider::TrackedCellGet() == pCell
                                   && ArrowPressSlider::PressedPart() == nPressedPart;
                        });
            if (b)
                // Taken on the test's thread inside the slider's loop, after its repaint.
                runner.RunFromWorker([&] {
                    nPressedSeen = ArrowPressSlider::PressedPart();
                    pxPressed = telvtest::CaptureScreenPixels(grid.GetSafeHwnd(), rcArrow);
                });
            b = CellInputMouseButton(MOUSEEVENTF_LEFTUP) && b
                && CellInputWaitFor([] { return CExtGridCellInplaceSlider::TrackedCellGet() == nullptr; });
            bOk = b;
            bDone = true;
        });
        CellInputPump([&] { return bDone.load(); }, 30000);
        worker.join();
        ASSERT_TRUE(bOk);
        grid.UpdateWindow();
        pxAfter = telvtest::CaptureScreenPixels(grid.GetSafeHwnd(), rcArrow);
        ASSERT_EQ(nPressedPart, nPressedSeen);
        ASSERT_EQ((size_t)(cx * cy), pxPressed.size());
        telvtest::WriteBmpFile(pxIdle, cx, cy,
                               telvtest::BesideTestProgram((std::string("slider_arrow_") + c.szName + "_idle.bmp").c_str()));
        telvtest::WriteBmpFile(
            pxPressed, cx, cy,
            telvtest::BesideTestProgram((std::string("slider_arrow_") + c.szName + "_pressed.bmp").c_str()));

        const GlyphShape idle = GlyphOf(pxIdle, cx, cy), pressed = GlyphOf(pxPressed, cx, cy),
                         after = GlyphOf(pxAfter, cx, cy);
        ASSERT_FALSE(idle.points.empty()) << "no glyph in the idle arrow";
        RECT rcExpected = idle.rcBounds;
        ::OffsetRect(&rcExpected, c.sizeMoved.cx, c.sizeMoved.cy);
        EXPECT_EQ(RectText(rcExpected), RectText(pressed.rcBounds)) << "idle " << RectText(idle.rcBounds);
        ASSERT_EQ(idle.points.size(), pressed.points.size()) << "the glyph keeps its shape";
        for (size_t i = 0; i < idle.points.size(); ++i)
        {
            EXPECT_EQ(idle.points[i].x + c.sizeMoved.cx, pressed.points[i].x) << i;
            EXPECT_EQ(idle.points[i].y + c.sizeMoved.cy, pressed.points[i].y) << i;
        }
        EXPECT_EQ(RectText(idle.rcBounds), RectText(after.rcBounds)) << "back in place after the release";
        EXPECT_EQ(c.nPosition, pCell->PositionGet()) << "the held arrow could not move the position";
    }
}
