/*
 * Puts owner switches in front of the toolkit's resizing, dragging and floating, and watches mouse
 * messages on the tool and panel bars. Each switch is tested before the base class, which still
 * has the last word, so a switch can only take an ability away. The window procedures hand a
 * non-client mouse move to the base first, then compare the bar's style with the last one seen; a
 * difference sets m_bStyleChanged until the next WM_LBUTTONUP.
 */
#include "TelvControlBars.h"

#include "CExtBarNcAreaButton.h"

#include <framework/frame.h>

// ---- resizable bar -------------------------------------------------------------------------

void CExtControlBarEx::CreateNcAreaButtons()
{
    // A filled list ends the call, so m_bCloseButton counts only while the list is empty.
    if (!m_arrNcButtons.empty())
        return;
    if (m_bCloseButton)
        m_arrNcButtons.push_back(new CExtBarNcAreaButtonClose(this));
    m_arrNcButtons.push_back(new CExtBarNcAreaButtonAutoHide(this));
    m_arrNcButtons.push_back(new CExtBarNcAreaButtonMenu(this));
}

bool CExtControlBarEx::CanResizeRow() const
{
    return m_bAllowResizeDrag && CExtControlBar::CanResizeRow();
}

bool CExtControlBarEx::CanResizeBar() const
{
    return m_bAllowResizeDrag && CExtControlBar::CanResizeBar();
}

void CExtControlBarEx::TrackDragLoop(CPoint ptScreen, CPoint ptGrab, int cxDrag, int cyDrag)
{
    // Unlike the resize tests above, dragging needs both switches.
    if (!m_bAllowResizeDrag || !m_bAllowDockTracking)
        return;
    CExtControlBar::TrackDragLoop(ptScreen, ptGrab, cxDrag, cyDrag);
}

bool CExtControlBarEx::CanToggleFloatingState() const
{
    return m_bAllowDockTracking && CExtControlBar::CanToggleFloatingState();
}

// ---- tool bar ------------------------------------------------------------------------------

void CExtToolControlBarEx::OnNcAreaButtonHover(CExtControlBar* pBar)
{
    if (pBar != this)
        return;
    // m_dwLastStyle starts at DWORD(-1), so the first move normally counts as a change.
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
        // The base may have destroyed the window while handling the move, so the handle is tested
        // again.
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
    // No frame layout here, unlike the tool bar: only the change is noted.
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
