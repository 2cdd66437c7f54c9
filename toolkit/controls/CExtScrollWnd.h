// CExtScrollWnd: the toolkit's base of windows whose scrollable surface is larger than their
// client area. It owns the scroll arithmetic (total size against client size, which bars are
// needed, ranges, pages, positions), talks to the window's own bars or to separate bar
// controls that GetScrollBarCtrl answers (normally toolkit scroll bars), turns scroll codes
// and the mouse wheel into position changes, lays out the bar controls in the framework's bar
// layout, paints off-screen and can draw thin inner hover bars over its content. A derived
// class supplies the total size, line and page sizes and the content painting.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

#include "ExtMouseCaptureSink.h"
#include "ExtPaintManagerHolder.h"

class CExtScrollWnd : public CWnd, public CExtMouseCaptureSink, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtScrollWnd)
public:
    // Paint flags.
    enum : BYTE
    {
        ESWP_SCROLL_PIXELS = 0x01,       // ScrollContentBy moves the pixels (ScrollWindow)
        ESWP_NO_ERASE = 0x02,            // WM_ERASEBKGND erases nothing
        ESWP_WHOLE_CLIENT = 0x04,        // the off-screen DC covers the whole client area
        ESWP_OFFSCREEN = 0x08,           // WM_PAINT paints off-screen
        ESWP_INVALIDATE_ON_SCROLL = 0x10,
        ESWP_ERASE_ON_SCROLL = 0x20,
        ESWP_UPDATE_ON_SCROLL = 0x40,
        ESWP_UPDATE_ON_REFRESH = 0x80,
    };
    // Scroll flags.
    enum : BYTE
    {
        ESWS_REFRESH_INVALIDATES = 0x01,
        ESWS_REFRESH_ERASES = 0x02,
        ESWS_SCROLLINFO = 0x04,          // 32-bit positions through SCROLLINFO
        ESWS_INNER_BARS = 0x08,
        ESWS_INNER_THUMB_ONLY = 0x10,
        ESWS_INNER_SHOWN = 0x20,         // run-time
        ESWS_INNER_TRACKING = 0x40,      // run-time
        ESWS_HIDE_BARS = 0x80,           // separate bars hidden, their room joins the client area
    };

    CExtScrollWnd();
    ~CExtScrollWnd() override;

    // ---- HWND for the paint-manager bridge ----
    HWND GetBridgeHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;

    // ---- the scroll contract (derived classes keep this order) ----
    virtual SIZE GetTotalSize() const;
    virtual SIZE GetPageSize(int nDirection) const;
    virtual SIZE GetLineSize(int nDirection) const;
    virtual RECT RepositionBars(RECT& rcLeft, bool bDoLayout, const RECT* pArea = nullptr);
    virtual void QueryClientRect(RECT& rcClient) const;
    virtual bool IsScrollBarAutoHide(bool bHorz) const;
    virtual bool IsScrollBarEnabled(bool bHorz) const;
    virtual void UpdateScrollBars(int nBar, bool bEnable);
    virtual bool SetScrollInfo(int nBar, SCROLLINFO* pSI, bool bRedraw = true);
    virtual void SetScrollRange(int nBar, int nMin, int nMax, bool bRedraw = true);
    virtual bool IsLiveThumbTracking(bool bHorz) const;
    virtual int GetScrollLimit(int nBar) const;
    virtual void GetScrollParams(int nBar, int* pMin, int* pMax, int* pPage, int* pPos,
                                 int* pTrackPos) const;
    virtual int GetScrollPos(int nBar, bool bTrack = false) const;
    virtual void SetScrollPos(int nBar, int nPos, bool bRedraw = true);
    virtual POINT GetScrollPosPt() const;
    virtual POINT GetPaintScrollOffset() const;
    virtual void ScrollToPosition(int x, int y);
    virtual bool CalcBarsNeeded(int cxClient, int cyClient, SIZE& sizeNeeded, SIZE& sizeRange,
                                POINT& ptMove, bool bSizesInclusive);
    virtual SIZE GetScrollBarSizes() const;
    virtual bool GetClientSizeWithBars(SIZE& sizeClient, SIZE& sizeBars);
    virtual int GetMouseWheelScrollLines(UINT nFlags, short nDelta, POINT pt);
    virtual bool DoMouseWheel(UINT nFlags, short nDelta, POINT pt);
    virtual bool DoScrollCode(UINT nCode, int nPos, bool bDoScroll);
    virtual bool ScrollBy(int dx, int dy, bool bDoScroll = true);
    virtual void RecalcScrollLayout();
    virtual void ScrollContentBy(int dx, int dy, const RECT* pScrollRect = nullptr,
                                 const RECT* pClipRect = nullptr);
    virtual void EnsureVisible(int x, int y);
    virtual void InvalidateContent(bool bErase);
    virtual void UpdateNow();
    virtual void Refresh();
    virtual void PaintContent(CDC& dc);
    virtual void PaintBackground(CDC& dc, const RECT& rc);
    virtual void PaintInnerBarsIfShown(CDC& dc);
    virtual void PaintInnerBars(CDC& dc);
    // The fourteen rectangles: horizontal bar, vertical bar, horizontal track, vertical
    // track, horizontal thumb, vertical thumb, left, up, right and down arrows, page-left,
    // page-up, page-right and page-down areas.
    virtual void CalcInnerBarLayout(RECT& rcBarH, RECT& rcBarV, RECT& rcTrackH, RECT& rcTrackV,
                                    RECT& rcThumbH, RECT& rcThumbV, RECT& rcArrowLeft,
                                    RECT& rcArrowUp, RECT& rcArrowRight, RECT& rcArrowDown,
                                    RECT& rcPageLeft, RECT& rcPageUp, RECT& rcPageRight,
                                    RECT& rcPageDown);
    virtual void QueryContentRect(RECT& rc) const;
    virtual int GetDefaultScrollStep(bool bHorz) const;
    virtual void TrackInnerBar(POINT pt, bool bHorz, int nPart);
    virtual void SetInnerBarCursor(POINT pt, bool bHorz, int nPart);
    virtual bool HitTestInnerBars(POINT pt, int& nPart, bool& bHorz);
    virtual int GetScrollValue(bool bHorz, bool bTrack) const;
    virtual void SetScrollParams(bool bHorz, int nPos, bool bTrack, bool bRedraw, bool bNotify);
    virtual void ShowInnerBars(bool bShow);

    // The inner bars' metrics at the screen's DPI: bar thickness, inset, minimal thumb, arrow
    // length, arrow gap and corner gap (x and y each).
    struct InnerBarMetrics
    {
        int cxBar, cyBar, cxInset, cyInset, cxMinThumb, cyMinThumb, cxArrow, cyArrow, cxGap, cyGap,
            cxCorner, cyCorner;
    };
    static const InnerBarMetrics& GetInnerBarMetrics();

    BYTE m_nPaintFlags;
    BYTE m_nScrollFlags;
    UINT m_nHoverTimerId;
    int m_nHoverHideDelay;
    HFONT m_hFont;
    int m_nLayoutDepth;

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The corner between two visible bar controls, in client coordinates (empty otherwise).
    RECT GetCornerRect() const;
    void OnPaintImpl();
    // The bar control of a direction, when it is a window.
    HWND BarCtrlHwnd(int nBar) const;
    // The first steps of a scroll layout: the client size to lay out (the parent's answer to
    // WM_RECALCPARENT, or the own client with the room of visible style bars) and the bar
    // sizes; false (bars disabled) when there is no room for bars.
    bool MeasureForLayout(SIZE& sizeClient, SIZE& sizeBars, bool& bFromParent);
};
