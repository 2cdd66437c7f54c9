// CExtScrollBar: the toolkit's scroll bar. The system "SCROLLBAR" control underneath keeps
// the data (range, page, position, track position); the toolkit paints, hit-tests and tracks
// it through the current paint manager, with hover and press animation, tips per part, an
// optional context menu of the standard scroll commands, pairing with a sibling bar (the
// corner box stays free), self-placement in the framework's bar layout with up to two small
// windows at its ends, and a mode in which it stands in for another control's own bar.
// CExtZoomScrollBar is the same control, painted by the themes as a zoom slider.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "ExtAnimation.h"
#include "ExtHookSpy.h"
#include "ExtScrollBarPaint.h"

class CExtScrollBar : public CScrollBar,
                      public CExtAnimationSingleton,
                      public CExtHookSpy,
                      public CExtScrollBarGeometrySource
{
    DECLARE_DYNCREATE(CExtScrollBar)
public:
    // Options A.
    enum : BYTE
    {
        SBA_AUTO_DELETE = 0x01,     // delete the object in PostNcDestroy
        SBA_SIZE_PARENT = 0x02,     // take part in the framework's bar layout
        SBA_NEVER_PAIR = 0x04,
        SBA_PAINT_OPTION = 0x08,    // handed to the paint record (its flag bit 3)
        SBA_CORNER_AT_START = 0x10, // paired: the corner box lies left or above
        SBA_CORNER_AT_END = 0x20,   // paired: the corner box lies right or below
        SBA_THEMED = 0x40,          // the toolkit look; off: the standard control
        SBA_DOUBLE_BUFFER = 0x80,   // paint the standard look off-screen
    };
    // Options B.
    enum : BYTE
    {
        SBB_HIDE_LEADING = 0x01,
        SBB_HIDE_TRAILING = 0x02,
        SBB_TIPS = 0x04,
        SBB_TIPS_WHILE_TRACKING = 0x08,
        SBB_HOOK_SPY = 0x10,        // input arrives through the thread's hook spies
        SBB_HOLDS_CAPTURE = 0x20,   // run-time: the bar holds the mouse capture
        SBB_TRACK_NOTIFY = 0x40,    // line and page notifications while tracking
        SBB_NO_ACTIVATE = 0x80,     // tracking swallows mouse and timer messages
    };
    // Options C and D.
    enum : BYTE
    {
        SBC_ALWAYS_STEP = 0x01,     // a tracking step notifies even without a change
        SBD_SERVES_CONTROL = 0x01,  // stands in for a standard control's own bar
        SBD_CONTEXT_MENU = 0x02,
        SBD_ZERO_THICKNESS = 0x04,
    };
    // State bits.
    enum : BYTE
    {
        SBS_PRESSED = 0x01,
        SBS_PRESSED_OUTSIDE = 0x02,
        SBS_HOVER = 0x04,
        SBS_CANCELLING = 0x08,
        SBS_TRACKING = 0x10,
    };
    // Context-menu commands.
    enum
    {
        ID_SCROLL_HERE = 256,
        ID_SCROLL_TOP = 257,
        ID_SCROLL_BOTTOM = 258,
        ID_SCROLL_PAGE_UP = 259,
        ID_SCROLL_PAGE_DOWN = 260,
        ID_SCROLL_LINE_UP = 261,
        ID_SCROLL_LINE_DOWN = 262,
    };
    // Timers of the tracking loop.
    enum
    {
        TIMER_FIRST_STEP = 401,
        TIMER_DELAY = 402,
        TIMER_REPEAT = 403,
    };

    CExtScrollBar();
    ~CExtScrollBar() override;

    virtual int GetLineStep() const;
    virtual void PairWith(CExtScrollBar* pOther);
    // 0 horizontal at the top, 1 horizontal at the bottom, 2 vertical at the left,
    // 3 vertical at the right.
    virtual int GetBarKind() const;
    virtual HWND GetCaptureWnd() const;
    virtual void CaptureMouse();
    virtual void ReleaseMouse();
    virtual void OnTrackButtonDown(UINT nMessage, WPARAM wParam, LPARAM lParam);
    virtual void Paint(CDC& dc);
    virtual bool IsLookChangingMessage(UINT nMessage) const;
    virtual int GetPosEx(bool bTrack) const;
    virtual void SetPosEx(int nPos, bool bTrack, bool bRedraw, bool bNotify);
    virtual CWnd* GetTipWnd();
    virtual bool GetTipTextAndRect(CWnd* pTip, int nPart, bool bTracking, RECT& rc,
                                   CString& strText);
    virtual void ShowTip(CWnd* pTip, const RECT& rc, const CString& strText, bool bTracking);
    virtual void UpdateTip(CWnd* pTip, int nPart, bool bTracking);
    virtual void UpdateMetrics();

    bool IsThemed() const { return (m_nOptionsA & SBA_THEMED) != 0; }
    bool IsHorizontal() const { return GetBarKind() <= 1; }
    BYTE GetState() const { return m_nState; }
    int GetActivePart() const { return m_nActivePart; }
    int GetTrackPos() const { return m_nTrackPos; }
    void HideTip();
    void ResetAnimation();

    // ---- paint record geometry ----
    int ScrollBarGetOrientation() override { return GetBarKind(); }
    int ScrollBarGetArrowSize(bool bHorizontal) override;
    int ScrollBarGetMinThumbLength(bool bHorizontal) override;
    bool ScrollBarIsZoom() override;

    // ---- animation site and client ----
    HWND GetSiteWindow() override { return m_hWnd; }
    bool IsSiteAnimationEnabled() const override;
    bool IsAnimationEnabled() const override;
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    void OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind) override;

    // ---- hook spy ----
    bool OnSpyMouseMove(MSG* pMSG) override;
    bool OnSpyMouseClick(MSG* pMSG) override;
    bool OnSpyMessageFirst(MSG* pMSG) override;

    int m_nLineStep;
    int m_nBarKind;
    BYTE m_nOptionsA;
    BYTE m_nOptionsB;
    BYTE m_nOptionsC;
    HWND m_hWndLeading;
    HWND m_hWndTrailing;
    CString m_strTipLineUp;
    CString m_strTipLineDown;
    CString m_strTipPageUp;
    CString m_strTipPageDown;
    CString m_strTipThumb;
    int m_nActivationAnswer;
    int m_nHorzBarHeight;
    int m_nVertBarWidth;
    int m_nHorzButtonWidth;
    int m_nVertButtonHeight;
    int m_nHorzThumbMin;
    int m_nVertThumbMin;

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT ThemedMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& bHandled);
    void OnHoverMove(POINT pt);
    void OnCancelModeImpl();
    void OnContextMenuImpl(POINT ptScreen);
    void OnScrollCommand(UINT nCmd);
    void OnSizeParent(AFX_SIZEPARENTPARAMS* pLayout);
    // Repaints now when the bar holds the capture (so a drag shows every step).
    void RedrawBar();
    // Stores a new state and active part, cross-fading from the old look.
    void ChangeLook(BYTE nState, int nActivePart, int nKind, bool bAnimate = true);
    bool ReadScrollInfo(SCROLLINFO& si) const;
    void SendScroll(UINT nCode, int nPos);

    BYTE m_nState;
    int m_nActivePart;
    int m_nTrackPos;
    POINT m_ptMenu;

public:
    BYTE m_nOptionsD;
};

class CExtZoomScrollBar : public CExtScrollBar
{
    DECLARE_DYNCREATE(CExtZoomScrollBar)
public:
    CExtZoomScrollBar();
    ~CExtZoomScrollBar() override;
};
