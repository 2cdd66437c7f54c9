// Shared by the docking tests: bars with fixed metrics and minimums, and a frame whose
// client area has an exact width.
#pragma once

#include "bars_harness.h"

#include "CExtBarNcAreaButton.h"

// A resizable bar with fixed non-client metrics (separator 5 wide, 3 high; caption 18)
// and, when set, fixed minimum lengths.
class CMetricBar : public CTestResizableBar
{
public:
    int m_nMinW = -1, m_nMinH = -1;
    int GetSeparatorWidth() const override { return 5; }
    int GetSeparatorHeight() const override { return 3; }
    int GetGripperWidth() const override { return 18; }
    int GetGripperHeight() const override { return 18; }
    int CalcMinWidth() const override { return m_nMinW >= 0 ? m_nMinW : CTestResizableBar::CalcMinWidth(); }
    int CalcMinHeight() const override { return m_nMinH >= 0 ? m_nMinH : CTestResizableBar::CalcMinHeight(); }
};

// Gives the frame a client area of exactly cx x cy and lays it out.
inline void SetClientSize(CFrameWnd& frame, int cx, int cy)
{
    CRect rcWnd, rcClient;
    ::GetWindowRect(frame.GetSafeHwnd(), &rcWnd);
    ::GetClientRect(frame.GetSafeHwnd(), &rcClient);
    ::SetWindowPos(frame.GetSafeHwnd(), nullptr, 0, 0, cx + rcWnd.Width() - rcClient.Width(),
                   cy + rcWnd.Height() - rcClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame.RecalcLayout();
}

// The client rectangle of a window in its own window coordinates.
inline CRect ClientInWindow(HWND hWnd)
{
    CRect rcWnd, rcClient;
    ::GetWindowRect(hWnd, &rcWnd);
    ::GetClientRect(hWnd, &rcClient);
    ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rcClient.left));
    ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rcClient.right));
    rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
    return rcClient;
}

// A mouse event for SendInput at a screen point (absolute, with a move to it).
inline INPUT MouseInput(DWORD dwFlags, CPoint pt)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(pt.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(pt.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = dwFlags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return in;
}
