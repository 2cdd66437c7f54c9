// Docking test harness: a frame prepared for toolkit docking with a client window, fixed
// (tool-bar like) and resizable test bars, and dumps of the dock bars' arrays in the form
// "[0, A, B, 0]" (bars by window text, place holders as "#id", row ends as 0).
#pragma once

#include <framework/framework.h>
#include <framework/frame.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CExtControlBar.h"
#include "FrameworkPump.h"
#include "CExtDockBar.h"

// Readable rectangles and sizes in failure messages.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os)
{
    *os << s.cx << " x " << s.cy;
}

// A bar of one fixed size that docks like a tool bar (fixed mode), with an optional
// minimum size along its row.
class CTestFixedBar : public CExtControlBar
{
public:
    CSize m_size{80, 24};
    CSize m_sizeMin{0, 0};
    bool m_bFullRow = false;
    bool m_bEqualThickness = false;
    CExtBarRowOrderRecord m_record;
    bool m_bHasRecord = false;

    CTestFixedBar() { m_bFixedMode = true; }
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }
    CSize CalcDynamicLayout(int, DWORD) override { return m_size; }
    CSize CalcMinSize() const override { return m_sizeMin; }
    bool OccupiesFullRow() const override { return m_bFullRow; }
    bool WantsEqualRowThickness() const override { return m_bEqualThickness; }
    CExtBarRowOrderRecord* GetRowOrderRecord() override { return m_bHasRecord ? &m_record : nullptr; }

protected:
    // Its size is its whole window: no border inside (the rows are laid out by window size).
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_NCCALCSIZE)
            return 0;
        return CExtControlBar::WindowProc(nMsg, wParam, lParam);
    }
};

// A resizable panel bar (the toolkit's default kind).
class CTestResizableBar : public CExtControlBar
{
};

class CDockTestFrame : public CFrameWnd
{
public:
    // Creates the frame (client size about cx x cy), a client window, and, unless told
    // not to, the toolkit's docking. The frame stays hidden unless bShow: under a display
    // without a window manager every hidden or destroyed visible top-level window costs a
    // wait, and layout and docking do not need the frame on screen.
    bool CreateFrame(int cx = 640, int cy = 480, bool bEnableDocking = true, bool bShow = false);
    // Creates a bar as a child of the frame with the given name and id; fixed bars also
    // enable the framework's docking so they can be floated.
    bool AddBar(CExtControlBar& bar, LPCTSTR strName, UINT nID,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER);
    // The frame's dock bar of a side (circle 0).
    CDockBar* DockBar(UINT nDockBarID);
    CExtDockBar* ExtDockBar(UINT nDockBarID, UINT nCircle = 0);
    // Lays the frame out now (what the idle time would do).
    void LayoutNow();

    CWnd m_wndClient;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override;
    // The tests own their frames (on the stack): a destroyed window must not delete it.
    void PostNcDestroy() override {}
};

// "[0, A, B, 0]" of one dock bar.
std::string DumpBarArray(const CDockBar* pDockBar);
// Every dock bar of the frame, in the frame's bar list order: "59419/0 [0, A, 0]; ...".
std::string DumpFrameDockBars(CFrameWnd* pFrame);
// The window's own WS_VISIBLE bit (the test frames stay hidden).
inline bool HasVisibleStyle(HWND hWnd)
{
    return (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}
// A window rectangle in the client coordinates of another window.
CRect RectIn(HWND hWnd, HWND hParent);
