// The in-place slider under the real mouse: a press held and dragged across a control whose page
// covers its total starts no tracking and changes nothing, in the slider look and in the scroll-
// bar look; the same press and drag on a control with room to move drags its thumb. The input
// comes from a worker thread while this thread handles the grid's messages.
#include "CellGridHost.h"
#include "CellInputScript.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellInplaceSlider.h>
#include <CExtGridWnd.h>
#include <ExtGridDataProvider.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <windowsx.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
// Counts the left presses and releases the grid takes, the changes it is told of and where the
// last mouse move it took was.
class ISDragGrid : public CExtGridWnd
{
public:
    std::atomic<int> m_nPresses{0}, m_nReleases{0}, m_nChanges{0};
    std::atomic<LONG> m_xLastMove{-1}, m_yLastMove{-1};
    void OnCellChangedByUser(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        ++m_nChanges;
        CExtGridWnd::OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
    }
    bool OnMouseClickEvent(UINT nButton, INT nEvent, UINT nKeyFlags, POINT pt) override
    {
        if (nButton == 1 && (nEvent == 1 || nEvent == 2))
            ++m_nPresses;
        const bool bHandled = CExtGridWnd::OnMouseClickEvent(nButton, nEvent, nKeyFlags, pt);
        if (nButton == 1 && nEvent == 0)
            ++m_nReleases;
        return bHandled;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEMOVE)
        {
            m_xLastMove = GET_X_LPARAM(lParam);
            m_yLastMove = GET_Y_LPARAM(lParam);
        }
        return CExtGridWnd::WindowProc(message, wParam, lParam);
    }
};

// Runs the script on a worker while this thread handles its messages; a failed script lets the
// button go, and the grid's modes are cancelled.
bool ISDragRun(const std::function<bool()>& script, HWND hWndGrid)
{
    const bool bResult = CellInputRun(
        [&] {
            if (script())
                return true;
            CellInputMouseButton(MOUSEEVENTF_LEFTUP);
            return false;
        },
        hWndGrid);
    CellInputPump([] { return CExtGridCellInplaceSlider::TrackedCellGet() == nullptr; }, 5000);
    return bResult;
}
} // namespace

// The cell (column 1, row 2) is 90 pixels wide; its control takes the content, the cell less 2
// pixels each side. The press comes 4 pixels into the content, where the thumb of a control at
// position 0 starts, and is dragged 40 pixels right while held.
TEST(GridCellInplaceSliderDrag, PressAndDragOnAControlWithoutRoomTable)
{
    struct Case
    {
        const char* szWhat;
        ULONG nTotal, nPage;
        INT nArrow;
        bool bTracks;
    };
    const Case cases[] = {
        {"slider look, page equal to the total", 100, 100, 0, false},
        {"slider look, page above the total", 100, 150, 0, false},
        {"scroll-bar look, page equal to the total", 100, 100, 16, false},
        {"slider look, page 10: the thumb is dragged", 100, 10, 0, true},
    };
    for (const Case& c : cases)
    {
        PaintManagerScope pm;
        CellGridHost host;
        ASSERT_TRUE(host.Open("GridCellInplaceSliderDragTests")) << c.szWhat;
        ISDragGrid grid;
        ASSERT_TRUE(CellGridLay(grid, host)) << c.szWhat;
        auto* pCell = dynamic_cast<CExtGridCellInplaceSlider*>(
            grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CExtGridCellInplaceSlider)));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->TotalSet(c.nTotal);
        pCell->PageSet(c.nPage);
        pCell->ArrowExtentHSet(c.nArrow);
        pCell->PositionSet(0);
        EXPECT_EQ(c.bTracks, pCell->ScrollMaxGet() != 0) << c.szWhat;
        grid.Invalidate();
        grid.UpdateWindow();
        grid.SetFocus();
        ASSERT_TRUE(CellInputPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); }, 5000)) << c.szWhat;
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(grid.CellRectGet(1, 2, 0, 0, rcWhole, rcCell)) << c.szWhat;
        const POINT ptPressClient = {rcCell.left + 2 + 4 + (c.nArrow > 0 ? c.nArrow : 0),
                                     (rcCell.top + rcCell.bottom) / 2};
        const POINT ptDragClient = {ptPressClient.x + 40, ptPressClient.y};
        POINT ptPress = ptPressClient, ptDrag = ptDragClient;
        grid.ClientToScreen(&ptPress);
        grid.ClientToScreen(&ptDrag);
        bool bTrackedWhileHeld = false;
        ULONG nPositionWhileHeld = 0;
        const int nChangesBefore = grid.m_nChanges;
        ASSERT_TRUE(ISDragRun(
            [&] {
                if (!telvtest::MoveMouse(ptPress) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN))
                    return false;
                if (c.bTracks)
                {
                    // The thumb is taken: the position follows the drag.
                    if (!CellInputWaitFor([&] { return CExtGridCellInplaceSlider::TrackedCellGet() == pCell; })
                        || !telvtest::MoveMouse(ptDrag) || !CellInputWaitFor([&] { return pCell->PositionGet() != 0; }))
                        return false;
                }
                else
                {
                    // The grid takes the press and then the move to the drag's end.
                    if (!CellInputWaitFor([&] { return grid.m_nPresses > 0; }) || !telvtest::MoveMouse(ptDrag)
                        || !CellInputWaitFor([&] {
                               return grid.m_xLastMove == ptDragClient.x && grid.m_yLastMove == ptDragClient.y;
                           }))
                        return false;
                }
                bTrackedWhileHeld = CExtGridCellInplaceSlider::TrackedCellGet() == pCell;
                nPositionWhileHeld = pCell->PositionGet();
                return CellInputMouseButton(MOUSEEVENTF_LEFTUP) && CellInputWaitFor([&] { return grid.m_nReleases > 0; })
                       && CellInputWaitFor([&] { return CExtGridCellInplaceSlider::TrackedCellGet() == nullptr; });
            },
            grid.GetSafeHwnd()))
            << c.szWhat;
        EXPECT_EQ(c.bTracks, bTrackedWhileHeld) << c.szWhat;
        if (c.bTracks)
        {
            EXPECT_GT(nPositionWhileHeld, 0u) << c.szWhat;
            EXPECT_GT(grid.m_nChanges, nChangesBefore) << c.szWhat;
        }
        else
        {
            EXPECT_EQ(0u, nPositionWhileHeld) << c.szWhat;
            EXPECT_EQ(0u, pCell->PositionGet()) << c.szWhat;
            EXPECT_EQ(nChangesBefore, grid.m_nChanges) << c.szWhat;
        }
    }
}
