// CExtScrollWnd: the toolkit's base of windows with a scrollable surface larger than their
// client area. Built so far: the scroll arithmetic over the window's own scroll bars (total,
// page and line sizes, positions, limits), scrolling by scroll codes and to a point, and the
// layout of the bars; separate bar controls, inner hover bars, the mouse wheel and off-screen
// painting come with the basic controls.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtScrollWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtScrollWnd)
public:
    CExtScrollWnd();
    ~CExtScrollWnd() override;

    virtual SIZE GetTotalSize() const;
    virtual SIZE GetPageSize(int nDirection) const;
    virtual SIZE GetLineSize(int nDirection) const;
    // The content rectangle (the client area).
    virtual void QueryClientRect(RECT& rcClient) const;
    virtual int GetScrollPos(int nBar) const;
    virtual void SetScrollPos(int nBar, int nPos, bool bRedraw = true);
    // The largest position of the bar (0 while everything fits).
    virtual int GetScrollLimit(int nBar) const;
    POINT GetScrollPosPt() const { return POINT{GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)}; }
    // Sets both positions (within the limits) and moves the content by the difference.
    virtual void ScrollToPosition(int x, int y);
    // Scrolls by pixels; false when nothing could move.
    virtual bool ScrollBy(int dx, int dy, bool bDoScroll = true);
    // A scroll code of WM_HSCROLL / WM_VSCROLL.
    virtual bool DoScrollCode(int nBar, UINT nCode, int nTrackPos);
    // Ranges and pages of the bars from the total size against the client size.
    virtual void RecalcScrollLayout();
    // Scrolls so that the client point becomes visible.
    virtual void EnsureVisible(int x, int y);
    // Moves the content after a scroll (the base repaints the client area).
    virtual void ScrollContentBy(int dx, int dy);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int m_nLayoutDepth;
};
