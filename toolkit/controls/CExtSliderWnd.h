// CExtSliderWnd: the toolkit's themed trackbar. Its background comes from the paint manager
// (a solid colour, or the parent's inherited background through a pattern brush); in
// appearance mode 1 the paint manager draws channel and thumb through the trackbar's custom
// draw. It shows a tooltip through its own tooltip control, and on a toolkit toolbar the
// toolbar's tip for its button.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "ExtPaintManagerHolder.h"

class CExtSliderWnd : public CSliderCtrl, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtSliderWnd)
public:
    CExtSliderWnd();
    ~CExtSliderWnd() override;

    virtual int GetMaxTipWidth();
    virtual CWnd* GetTipWnd();
    virtual void ShowTipWnd(CWnd* pTipWnd, const RECT& rcWnd);
    virtual bool PaintChannel(CDC& dc, const RECT& rc, UINT nItemState);
    virtual bool PaintThumb(CDC& dc, const RECT& rc, UINT nItemState);
    virtual bool PaintTics(CDC& dc, const RECT& rc, UINT nItemState);

    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    void SetTooltipText(LPCTSTR strText, bool bActivate = true);
    void ActivateTooltip(bool bActivate = true);
    void EnsureToolTipCtrl();
    void RefreshLook();

    // 1: channel and thumb are painted by the paint manager; other values leave them to the
    // trackbar.
    int m_nAppearance;
    // 0: the own tooltip control; other values: the shared popup tip window with this style.
    int m_nTipStyle;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
    HWND GetBridgeHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    COLORREF m_clrBackground;
    COLORREF m_clrBrush;
    CBrush m_brushBackground;
    CString m_strToolTipText;
    BYTE m_nToolTipFlags;            // bit 0: tooltip active
    CToolTipCtrl m_wndToolTip;
};
