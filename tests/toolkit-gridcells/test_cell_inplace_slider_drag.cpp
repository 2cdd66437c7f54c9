// The in-place slider under the real mouse: a press held and dragged across a control whose page
// covers its total starts no tracking and changes nothing, in the slider look and in the scroll-
// bar look; the same press and drag on a control with room to move drags its thumb. The input
// comes from a worker thread while this thread handles the grid's messages.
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
class ISDragHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellInplaceSliderDragTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        if (!CreateEx(0, strClass, "ISDragHost", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 480, 320, nullptr,
                      nullptr))
            return false;
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        return true;
    }
    ~ISDragHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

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

bool ISDragPump(const std::function<bool()>& done, DWORD dwMs)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - dwStart > dwMs)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// On the worker: waits for what this thread's messages make true.
bool ISDragWaitFor(const std::function<bool()>& done, DWORD dwMs = 10000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - dwStart > dwMs)
            return false;
        ::Sleep(2);
    }
    return true;
}

bool ISDragButton(DWORD dwFlag)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlag;
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}

// Runs the script on a worker while this thread handles its messages; a failed script lets the
// button go and cancels the grid's modes.
bool ISDragRun(const std::function<bool()>& script, HWND hWndGrid)
{
    telvtest::mousemover::TakeInDisplayEvents();
    std::atomic<bool> bDone{false}, bResult{false};
    std::thread worker([&] {
        bResult = script();
        if (!bResult)
        {
            ISDragButton(MOUSEEVENTF_LEFTUP);
            ::PostMessageA(hWndGrid, WM_CANCELMODE, 0, 0);
        }
        bDone = true;
    });
    ISDragPump([&] { return bDone.load(); }, 60000);
    worker.join();
    ISDragPump([] { return CExtGridCellInplaceSlider::TrackedCellGet() == nullptr; }, 5000);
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
        ISDragHost host;
        ASSERT_TRUE(host.Open()) << c.szWhat;
        ISDragGrid grid;
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 400, 200), 9, 0, WS_CHILD | WS_VISIBLE)) << c.szWhat;
        grid.DefaultColumnWidthSet(90, false);
        grid.DefaultRowHeightSet(22, false);
        grid.GetDataProvider().ColumnInsert(0, 4);
        grid.GetDataProvider().RowInsert(0, 6);
        grid.ColumnCountSet(4, false);
        grid.RowCountSet(6, false);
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
        ASSERT_TRUE(ISDragPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); }, 5000)) << c.szWhat;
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
                if (!telvtest::MoveMouse(ptPress) || !ISDragButton(MOUSEEVENTF_LEFTDOWN))
                    return false;
                if (c.bTracks)
                {
                    // The thumb is taken: the position follows the drag.
                    if (!ISDragWaitFor([&] { return CExtGridCellInplaceSlider::TrackedCellGet() == pCell; })
                        || !telvtest::MoveMouse(ptDrag) || !ISDragWaitFor([&] { return pCell->PositionGet() != 0; }))
                        return false;
                }
                else
                {
                    // The grid takes the press and then the move to the drag's end.
                    if (!ISDragWaitFor([&] { return grid.m_nPresses > 0; }) || !telvtest::MoveMouse(ptDrag)
                        || !ISDragWaitFor([&] {
                               return grid.m_xLastMove == ptDragClient.x && grid.m_yLastMove == ptDragClient.y;
                           }))
                        return false;
                }
                bTrackedWhileHeld = CExtGridCellInplaceSlider::TrackedCellGet() == pCell;
                nPositionWhileHeld = pCell->PositionGet();
                return ISDragButton(MOUSEEVENTF_LEFTUP) && ISDragWaitFor([&] { return grid.m_nReleases > 0; })
                       && ISDragWaitFor([&] { return CExtGridCellInplaceSlider::TrackedCellGet() == nullptr; });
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
