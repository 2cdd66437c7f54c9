// CExtDynAutoHideSlider: the window an auto-hidden bar slides out in, over the frame's client
// area from the edge of its auto-hide strip. It borrows the bar's content window while out,
// paints the bar's caption and caption buttons in its own non-client area, can be resized
// at its inner edge, and slides back in when the mouse has left it and its strip for half a
// second, when a bar is dragged, when the frame moves, or on Esc (when the bar wants it).
// While a slider is out it watches the thread's mouse and keys through two thread hooks.
#pragma once

#include <framework/framework.h>
#include <framework/frame.h>
#include <commctrl.h>

#include "ExtPaintManagerHolder.h"

class CExtControlBar;
class CExtDynAutoHideArea;
class CExtBarNcAreaButton;

class CExtDynAutoHideSlider : public CWnd, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtDynAutoHideSlider)
public:
    CExtDynAutoHideSlider();
    ~CExtDynAutoHideSlider() override;

    virtual bool Create(CFrameWnd* pFrame);
    virtual void OnAreaNotifyA() {}
    virtual void OnAreaNotifyB() {}
    virtual CWnd* GetTipWnd();

    // Slides pBar's content out of its edge (bShow) or back in, animated when asked and the
    // settings allow it.
    void AutoHideSlideShow(CExtControlBar* pBar, bool bShow, bool bAnimate = true, bool bUnused = false);
    CExtControlBar* GetBarShown() const;
    CExtDynAutoHideArea* GetArea() const;
    void CalcNcRects(RECT* prcInner, RECT* prcFrame, RECT* prcCaption);
    void CalcNcBorders(RECT* prcBorders);

    bool IsOut() const { return (m_nSliderFlags & 0x01) != 0; }
    bool IsFocusInside() const { return (m_nSliderFlags & 0x02) != 0; }
    bool IsHidePending() const { return (m_nSliderFlags & 0x04) != 0; }
    bool IsAnimating() const { return (m_nSliderFlags & 0x08) != 0; }
    bool IsResizing() const { return m_nResizeHit != HTCLIENT; }
    const CRect& GetBounds() const { return m_rcBounds; }
    // The slider whose hooks are installed, or null.
    static CExtDynAutoHideSlider* GetActiveSlider() { return g_pActiveSlider; }
    static bool AreHooksInstalled() { return g_hHookMouse != nullptr || g_hHookKeyboard != nullptr; }

    HWND GetBridgeHwnd() override { return m_hWnd; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    HWND m_hWndArea = nullptr;
    HWND m_hWndBar = nullptr;
    CSize m_sizeContent{0, 0};
    // Bit 0 out, 1 focus inside, 2 slide-in pending (timer 2), 3 animating.
    BYTE m_nSliderFlags = 0;
    int m_nResizeHit = HTCLIENT;
    int m_nResizeStart = 0, m_nResizeStartCopy = 0;
    CExtBarNcAreaButton* m_pNcButtonHover = nullptr;
    void* m_pReserved = nullptr;
    CExtBarNcAreaButton* m_pNcButtonPressed = nullptr;
    CToolTipCtrl m_wndToolTip;
    CRect m_rcBounds{0, 0, 0, 0};

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    void OnSliderTimer(UINT_PTR nIDEvent);
    void OnCancelModeSlider();
    void OnNcCalcSizeSlider(NCCALCSIZE_PARAMS* pParams);
    UINT OnNcHitTestSlider(CPoint ptScreen);
    void OnNcPaintSlider();
    void PaintBackground(CDC& dc, const CRect& rc);
    void OnContextMenuSlider(CPoint ptScreen);
    // The side the shown bar slides from (59419..59422, left and right swapped in a
    // right-to-left frame), 0 without an area.
    UINT GetEffectiveSide() const;
    bool HasCaption(bool* pbAtTop = nullptr) const;
    // The slider's rectangle at a fraction nNum/nDen of rcFull, anchored at the frame edge.
    static CRect CutToFraction(const CRect& rcFull, UINT nSide, int nNum, int nDen);
    void PlaceContent(HWND hContent, UINT nSide, bool bAnchored);
    // The steps of one slide out (bOut) or in from rcFull; false when the slider died.
    bool AnimateSlide(const CRect& rcFull, UINT nSide, HWND hContent, bool bOut, bool& bPlaced);
    bool IsCursorAway() const;
    void CheckFocusInside();

    // Hook handlers: true when the message is eaten.
    bool HookMouse(UINT nMsg, CPoint ptScreen);
    bool HookMouseMove(CPoint ptScreen);
    bool HookLButtonDown(CPoint ptScreen);
    bool HookLButtonUp(CPoint ptScreen);
    bool IsOverSlider(CPoint ptScreen) const;
    void InstallHooks();
    void RemoveHooks();

    static LRESULT CALLBACK HookMouseProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK HookKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
    static CExtDynAutoHideSlider* g_pActiveSlider;
    static HHOOK g_hHookMouse;
    static HHOOK g_hHookKeyboard;
};
