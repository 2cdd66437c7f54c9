/*
 * Lends a control bar's content window to an MDI child frame by changing its parent, and hands it
 * back before the frame goes away. The window and its control id are recorded on the way in and
 * restored on the way out. In between, each size change stretches the content over the client
 * area.
 */
#include "CExtDynamicMDIChildWnd.h"

#include "CExtDynamicControlBar.h"

IMPLEMENT_DYNAMIC(CExtDynamicMDIChildWnd, CMDIChildWnd)

CExtDynamicMDIChildWnd::CExtDynamicMDIChildWnd(CExtDynamicControlBar* pBar) : m_pBar(pBar)
{
}

CExtDynamicMDIChildWnd::~CExtDynamicMDIChildWnd()
{
    if (m_hMenuOwned != nullptr)
        ::DestroyMenu(m_hMenuOwned);
    if (m_hAccelOwned != nullptr)
        ::DestroyAcceleratorTable(m_hAccelOwned);
}

bool CExtDynamicMDIChildWnd::AttachContent(HWND hWndContent)
{
    if (m_hWnd == nullptr || hWndContent == nullptr || !::IsWindow(hWndContent))
        return false;
    m_hWndContent = hWndContent;
    m_nContentId = ::GetWindowLongA(hWndContent, GWL_ID);
    ::ShowWindow(hWndContent, SW_HIDE);
    ::SetParent(hWndContent, m_hWnd);
    FitContent();
    ::ShowWindow(hWndContent, SW_SHOW);
    return true;
}

void CExtDynamicMDIChildWnd::ReturnContent()
{
    const HWND hContent = m_hWndContent;
    // Cleared before any window call, so a size message during the hand-back, or a second call,
    // finds nothing to move.
    m_hWndContent = nullptr;
    // Content that already has another parent is left where it is.
    if (hContent == nullptr || !::IsWindow(hContent) || ::GetParent(hContent) != m_hWnd)
        return;
    ::ShowWindow(hContent, SW_HIDE);
    const HWND hBar = m_pBar != nullptr ? m_pBar->GetSafeHwnd() : nullptr;
    if (hBar != nullptr && ::IsWindow(hBar)) {
        ::SetParent(hContent, hBar);
        ::SetWindowLongA(hContent, GWL_ID, m_nContentId);
    }
}

void CExtDynamicMDIChildWnd::FitContent()
{
    if (m_hWndContent == nullptr || !::IsWindow(m_hWndContent) || ::GetParent(m_hWndContent) != m_hWnd)
        return;
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    ::MoveWindow(m_hWndContent, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
}

LRESULT CExtDynamicMDIChildWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CLOSE:
        // Closing the document hides the bar in its document state; the content goes home.
        if (m_pBar != nullptr && ::IsWindow(m_pBar->GetSafeHwnd()) && m_hWndContent != nullptr) {
            m_pBar->SetDynamicState(CExtDynamicControlBar::__EDBS_DOCUMENT, false);
            // The base handler is skipped, so closing does not destroy the frame here; what
            // happens to it is left to the bar's state change.
            return 0;
        }
        break;
    case WM_SIZE: {
        // The base class goes first, so FitContent reads the final client area.
        const LRESULT lResult = CMDIChildWnd::WindowProc(nMsg, wParam, lParam);
        FitContent();
        return lResult;
    }
    case WM_DESTROY:
        // Child windows still exist during WM_DESTROY; content left here would be destroyed with
        // the frame.
        ReturnContent();
        break;
    default:
        break;
    }
    return CMDIChildWnd::WindowProc(nMsg, wParam, lParam);
}
