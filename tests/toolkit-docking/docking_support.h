// Shared by the docking tests: bars with fixed metrics and minimums, and a frame whose
// client area has an exact width.
#pragma once

#include "bars_harness.h"

#include <vector>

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

// A frame (hidden, client about cx x cy) with three bars A, B and C of fixed metrics, ids
// nFirstID to nFirstID + 2, not docked yet; destroyed after the test.
class ThreeBarsFixture : public ::testing::Test
{
protected:
    ThreeBarsFixture(int cx, int cy, UINT nFirstID) : m_cx(cx), m_cy(cy), m_nFirstID(nFirstID) {}

    CDockTestFrame m_frame;
    CMetricBar m_a, m_b, m_c;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(m_cx, m_cy));
        ASSERT_TRUE(m_frame.AddBar(m_a, "A", m_nFirstID));
        ASSERT_TRUE(m_frame.AddBar(m_b, "B", m_nFirstID + 1));
        ASSERT_TRUE(m_frame.AddBar(m_c, "C", m_nFirstID + 2));
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }

private:
    int m_cx, m_cy;
    UINT m_nFirstID;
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

// What a window prints of itself (WM_PRINT with the flags) on a canvas of its window size
// first filled with a colour: 24 bits a pixel, top row first.
struct PrintedWindow
{
    int cx = 0, cy = 0;
    std::vector<COLORREF> px;
    COLORREF At(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)]; }
};

inline PrintedWindow PrintWindowPixels(HWND hWnd, DWORD dwFlags, COLORREF clrCanvas = RGB(0, 0, 0))
{
    PrintedWindow p;
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    p.cx = rc.Width();
    p.cy = rc.Height();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = p.cx;
    bi.bmiHeader.biHeight = -p.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
    HBRUSH hCanvas = ::CreateSolidBrush(clrCanvas);
    ::FillRect(hDC, CRect(0, 0, p.cx, p.cy), hCanvas);
    ::DeleteObject(hCanvas);
    ::SendMessageA(hWnd, WM_PRINT, reinterpret_cast<WPARAM>(hDC), dwFlags);
    ::GdiFlush();
    const int nStride = (p.cx * 3 + 3) & ~3;
    p.px.reserve(static_cast<size_t>(p.cx) * static_cast<size_t>(p.cy));
    for (int y = 0; y < p.cy; ++y)
        for (int x = 0; x < p.cx; ++x) {
            const BYTE* pPixel = static_cast<const BYTE*>(pBits) + y * nStride + x * 3;
            p.px.push_back(RGB(pPixel[2], pPixel[1], pPixel[0]));
        }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    return p;
}
