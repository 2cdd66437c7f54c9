// CExtLabel: the toolkit's themed static text. Built so far: its background (the current
// paint manager's, or a colour of its own), its text colours per enabled state, and its
// tooltip; the image modes come with the rest of the basic controls.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "ExtPaintManagerHolder.h"

class CExtLabel : public CStatic, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtLabel)
public:
    CExtLabel();
    ~CExtLabel() override;

    // Background colour; COLORREF(-1) paints the paint manager's background.
    void SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    // Text colour of the enabled (bEnabled) or the disabled state; -1 is the theme's.
    void SetTextColor(bool bEnabled = true, COLORREF clr = COLORREF(-1));
    COLORREF GetTextColor(bool bEnabled = true) const
    {
        return bEnabled ? m_clrTextNormal : m_clrTextDisabled;
    }
    // The tooltip text; an empty text removes the tooltip (and the notify style with it).
    void SetTooltipText(LPCSTR pszText);
    void SetTooltipTextById(UINT nID);
    const CString& GetTooltipText() const { return m_strToolTipText; }
    CToolTipCtrl* GetToolTip() { return m_pToolTip; }

    HWND GetBridgeHwnd() override { return m_hWnd; }

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Paints the background of the label into the rectangle.
    virtual void OnEraseLabelBackground(CDC& dc, const CRect& rcClient);
    virtual void OnDrawLabelText(CDC& dc, const CRect& rcClient);
    void DestroyToolTip();

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    COLORREF m_clrBackground;
    COLORREF m_clrTextNormal;
    COLORREF m_clrTextDisabled;
    CString m_strToolTipText;
    CToolTipCtrl* m_pToolTip;
};
