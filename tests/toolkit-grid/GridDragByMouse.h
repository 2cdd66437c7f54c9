// A real drag of cells by the mouse, for the drag-and-drop tests of the grid: a worker thread
// presses on a cell of the source grid, moves past the press threshold, moves onto a cell of
// the target grid (the same grid for a move inside it) and releases there, while the test's
// thread runs the press, the drag loop and the drop in its message handling.
#pragma once

#include "GridClipboardSupport.h"

#include <MouseMover.h>

#include <atomic>
#include <functional>
#include <thread>

namespace gridclip
{
inline bool SendMouseButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}

// Waits without handling messages (the other thread runs the drag loop).
inline bool WaitWithoutMessages(const std::function<bool()>& done)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - dwStart > 5000)
            return false;
        ::Sleep(2);
    }
    return true;
}

inline POINT ScreenCellCenter(Wnd& wnd, LONG nCol, LONG nRow)
{
    RECT rcCell = {}, rcWhole = {};
    wnd.GetCellRects(nCol, nRow, 0, 0, rcCell, rcWhole);
    POINT pt = {(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2};
    wnd.ClientToScreen(&pt);
    return pt;
}

struct MouseDrag
{
    bool bScript = false; // every step of the worker went through
    bool bDone = false;   // the drag is over in the source
    int nSteps = 0;       // the steps that went through
};

inline MouseDrag DragCellByMouse(Wnd& source, LONG nCol, LONG nRow, Wnd& target, LONG nDropCol, LONG nDropRow)
{
    MouseDrag result;
    const POINT ptPress = ScreenCellCenter(source, nCol, nRow), ptDrop = ScreenCellCenter(target, nDropCol, nDropRow);
    telvtest::mousemover::TakeInDisplayEvents();
    if (!telvtest::MoveMouse(ptPress))
        return result;
    std::atomic<int> nStep{0};
    std::atomic<bool> bScript{false};
    std::thread worker([&] {
        const std::function<bool()> steps[] = {
            [&] { return SendMouseButton(MOUSEEVENTF_LEFTDOWN); },
            [&] { return WaitWithoutMessages([] { return ::GetAsyncKeyState(VK_LBUTTON) < 0; }); },
            // Past the press threshold inside the cell: the press becomes a drag.
            [&] { return telvtest::MoveMouse(POINT{ptPress.x + 6, ptPress.y + 2}); },
            [&] { return WaitWithoutMessages([&] { return (source.DragStateGet() & CExtGridWnd::GDS_DRAGGING) != 0; }); },
            [&] { return telvtest::MoveMouse(ptDrop); },
            [&] { return WaitWithoutMessages([&] { return target.m_nDropColNo == nDropCol && target.m_nDropRowNo == nDropRow; }); },
            [&] { return SendMouseButton(MOUSEEVENTF_LEFTUP); },
        };
        bool bOk = true;
        for (const auto& step : steps)
        {
            if (!step())
            {
                bOk = false;
                break;
            }
            ++nStep;
        }
        if (!bOk)
            SendMouseButton(MOUSEEVENTF_LEFTUP);
        bScript = bOk;
    });
    result.bDone = gridtest::Wait([&] { return nStep >= 7 && source.DragStateGet() == 0; });
    worker.join();
    result.bScript = bScript.load();
    result.nSteps = nStep.load();
    return result;
}
} // namespace gridclip
