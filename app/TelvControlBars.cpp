#include "TelvControlBars.h"

#include <framework/frame.h>

// ---- tool bar ------------------------------------------------------------------------------

void CExtToolControlBarEx::OnNcAreaButtonHover(CExtControlBar* pBar)
{
    if (pBar != this)
        return;
    if (m_dwStyle != m_dwLastStyle) {
        m_dwLastStyle = m_dwStyle;
        m_bStyleChanged = TRUE;
    }
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout(TRUE);
}

LRESULT CExtToolControlBarEx::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCMOUSEMOVE) {
        const LRESULT lResult = CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
        if (m_hWnd != nullptr)
            OnNcAreaButtonHover(this);
        return lResult;
    }
    if (nMsg == WM_LBUTTONUP && m_bStyleChanged)
        m_bStyleChanged = FALSE;
    return CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
}

// ---- panel bar -----------------------------------------------------------------------------

void CExtPanelControlBarEx::OnNcAreaButtonHover(CExtControlBar* pBar)
{
    (void)pBar;
    if (m_dwStyle != m_dwLastStyle) {
        m_dwLastStyle = m_dwStyle;
        m_bStyleChanged = TRUE;
    }
}

LRESULT CExtPanelControlBarEx::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCMOUSEMOVE) {
        const LRESULT lResult = CExtPanelControlBar::WindowProc(nMsg, wParam, lParam);
        if (m_hWnd != nullptr)
            OnNcAreaButtonHover(this);
        return lResult;
    }
    if (nMsg == WM_LBUTTONUP && m_bStyleChanged)
        m_bStyleChanged = FALSE;
    return CExtPanelControlBar::WindowProc(nMsg, wParam, lParam);
}
