// CExtMiniDockFrameWnd: the floating frame of the toolkit's control bars. It replaces the
// system caption and borders with a toolkit-drawn non-client area (the caption shows the
// text, active and flash state and caption buttons of the bar it holds), hit-tests and
// sizes its borders itself, resizes in its own tracking loop, hands caption drags to the
// bar's drag loop and keeps itself on the screen.
#pragma once

#include <framework/framework.h>
#include <framework/frame.h>
#include <framework/controls.h>

#include "ExtPaintBarStateQuery.h"
#include "ExtPaintManagerHolder.h"

class CExtControlBar;

class CExtMiniDockFrameWnd : public CMiniDockFrameWnd, public CExtPmBridgeImpl,
                             public CExtPmMiniFrameQuery
{
    DECLARE_DYNCREATE(CExtMiniDockFrameWnd)
public:
    CExtMiniDockFrameWnd();
    ~CExtMiniDockFrameWnd() override;

    // Registers "ZidiZAZ-MiniDockFrameWnd" once; false when the class cannot be registered.
    static bool RegisterMiniDockFrameClass();
    static bool g_bClassRegistered;
    // The mini frame that was activated last (its caption repaints when another one is).
    static HWND g_hWndLastActive;

    BOOL Create(CWnd* pParent, DWORD dwBarStyle) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    HWND GetBridgeHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;

    // ---- own operations ----
    // The only visible bar of the floating dock bar, looking into containers (a tabbed
    // container's visible page); null when there is none or more than one.
    virtual CExtControlBar* GetSingleVisibleBar();
    // Paints borders, caption and caption buttons into the DC (window coordinates).
    virtual void PaintNcArea(CDC& dc);
    // Border width, border height and caption height from the paint manager.
    virtual void GetNcMetrics(int& nBorderH, int& nBorderV, int& nCaption);
    // The resizable bar that alone fills this frame and names its caption; null otherwise.
    virtual CExtControlBar* GetCaptionBar();
    // The caption text of GetCaptionBar; false when there is none or it is empty.
    virtual bool GetCaptionText(CString& strText);

    // The first bar docked in the floating dock bar when it is a toolkit bar.
    CExtControlBar* GetFrameBar() const;
    CObject* PmGetFrameBar() const override;
    bool PmIsFrameBarFixed() const override;
    // GetFrameBar with a container replaced by its single visible bar.
    CExtControlBar* GetResolvedFrameBar();
    // The hit code at a screen point, without the hover side effects.
    UINT HitTestFrame(CPoint ptScreen);

    // The caption rectangle in window coordinates.
    CRect GetCaptionRect() const { return m_rcCaption; }
    bool IsResizing() const { return m_nTrackHit != 0; }
    // The resize loop from a press on a border (hit code 10-17) at a screen point.
    void StartResizing(UINT nHitTest, CPoint ptScreen);
    // One step of it; ends a resize in progress.
    void ResizingStep(CPoint ptScreen);
    void EndResizing();

    BYTE m_nMiniFrameFlags = 0;   // 0x01 moving or sizing itself, 0x02 active, 0x04 no layout
    CToolTipCtrl m_wndToolTip;
    DWORD m_dwReserved1 = 0, m_dwReserved2 = 0;
    CRect m_rcCloseButton{0, 0, 0, 0};
    BYTE m_bCloseButtonHover = 0;
    BYTE m_nReserved = 0;
    CRect m_rcCaption{0, 0, 0, 0};
    CPoint m_ptLastTrack{-32767, -32767};
    CSize m_sizeTrackOffset{0, 0};
    UINT m_nTrackHit = 0;
    CRect m_rcTrackStart{0, 0, 0, 0};

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnNcHitTestFrame(CPoint ptScreen);
    void OnNcPaintFrame();
    void OnNcLButtonDownFrame(UINT nHitTest, CPoint ptScreen);
    bool OnNcLButtonUpFrame(UINT nHitTest, CPoint ptScreen);
    void OnNcMouseMoveFrame(UINT nHitTest, CPoint ptScreen);
    void OnNcRButtonDownFrame(UINT nHitTest, CPoint ptScreen);
    void OnSizeFrame();
    void OnWindowPosChangedFrame(const WINDOWPOS* pPos);
    void OnTimerFrame(UINT_PTR nId);
    void OnBarHoverTimer();
    void OnPaintFrame();
    void PaintClientBackground(CDC& dc, const CRect& rcClient);
    // The work area of the frame's monitor, or the virtual screen with several monitors.
    CRect GetReferenceArea() const;
    // Moves or sizes the frame without re-entering the on-screen corrections.
    void MoveSelf(const CRect& rc, UINT nFlags);
    void UpdateCaptionLayout();
};
