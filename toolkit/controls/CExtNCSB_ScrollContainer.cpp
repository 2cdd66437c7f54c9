/*
 * Provides the small windows that cover a control's own scroll bars, fill the corner between them
 * or, as a host, enclose the control. Create chooses child or popup mode from the control's style,
 * and bar kinds then build a toolkit scroll bar inside themselves. Scroll messages from that bar
 * arrive in WindowProc, which sends them on to the control as if its own bar had been used. The
 * control is held only as a window handle and checked before use, because it can go first.
 * PostNcDestroy deletes the bar and, unless Create has suspended it, the container itself.
 */
#include "CExtNCSB_ScrollContainer.h"

#include "CExtScrollBar.h"
#include "ExtControlsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <framework/app.h>

IMPLEMENT_DYNAMIC(CExtNCSB_ScrollContainer, CWnd)

CExtNCSB_ScrollContainer::CExtNCSB_ScrollContainer(HWND hWndTarget, int nKind)
    : m_hWndTarget(hWndTarget), m_nKind(nKind), m_pScrollBar(nullptr)
{
}

// The scroll bar is not deleted here but in PostNcDestroy, while the framework winds up the
// window.
CExtNCSB_ScrollContainer::~CExtNCSB_ScrollContainer() = default;

namespace {

// The buffer cuts longer class names to 15 characters, which still cannot equal either of these
// shorter names.
bool IsListBoxWindow(HWND hWnd)
{
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    return lstrcmpiA(szClass, "LISTBOX") == 0 || lstrcmpiA(szClass, "COMBOLBOX") == 0;
}

} // namespace

HWND CExtNCSB_ScrollContainer::GetTarget() const
{
    return m_hWndTarget != nullptr && ::IsWindow(m_hWndTarget) ? m_hWndTarget : nullptr;
}

bool CExtNCSB_ScrollContainer::RegisterContainerClass()
{
    return extctl::RegisterPlainClass(GetClassName(), CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS);
}

// Returns null for other kinds and on any failure, with nothing left allocated. The bar's options
// depend on the control's class and on the mode. If the control is gone, the class name stays
// empty and matches nothing.
CExtScrollBar* CExtNCSB_ScrollContainer::CreateScrollBar(bool bChildMode)
{
    if ((m_nKind != KIND_HORZ_BAR && m_nKind != KIND_VERT_BAR) || m_hWnd == nullptr)
        return nullptr;
    HWND hTarget = GetTarget();
    char szClass[513] = {};
    if (hTarget != nullptr)
        ::GetClassNameA(hTarget, szClass, sizeof(szClass) - 1);
    CExtScrollBar* pBar = nullptr;
    try {
        pBar = new CExtScrollBar;
        static const char* const standard[] = {"edit", "listbox", "combolbox", "systreeview32",
                                               "syslistview32"};
        // Rich edit class names vary by version, so only the prefix is compared: RichEdit20A
        // matches through its first six letters.
        bool bStandard = _strnicmp(szClass, "riched", 6) == 0;
        for (const char* s : standard)
            if (lstrcmpiA(szClass, s) == 0)
                bStandard = true;
        if (bStandard) {
            pBar->m_nOptionsD |= CExtScrollBar::SBD_SERVES_CONTROL;
            pBar->m_nOptionsB &= static_cast<BYTE>(~CExtScrollBar::SBB_TRACK_NOTIFY);
        }
        // In popup mode a click on the bar must not activate the container and take the activation
        // from the control's window.
        if (!bChildMode) {
            pBar->m_nOptionsB |= CExtScrollBar::SBB_HOOK_SPY | CExtScrollBar::SBB_NO_ACTIVATE;
            pBar->m_nActivationAnswer = MA_NOACTIVATE;
        }
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                              | (m_nKind == KIND_VERT_BAR ? SBS_VERT : SBS_HORZ);
        if (!pBar->Create(dwStyle, rc, this, 0x7FFE)) {
            delete pBar;
            return nullptr;
        }
    } catch (...) {
        // pBar is still null if the allocation itself threw, and deleting null does nothing.
        delete pBar;
        return nullptr;
    }
    return pBar;
}

// Except for a host, the window starts hidden and with no size; NcsbLayout places and shows it
// later. On failure the object is left to the caller, who must delete it.
bool CExtNCSB_ScrollContainer::Create(CWnd* pParentWnd)
{
    HWND hTarget = GetTarget();
    if (hTarget == nullptr || !RegisterContainerClass())
        return false;
    const DWORD dwTargetStyle = static_cast<DWORD>(::GetWindowLongA(hTarget, GWL_STYLE));
    HWND hTargetParent = ::GetParent(hTarget);
    // NcsbLayout makes the same test to choose its coordinates, so the two must stay alike.
    const bool bChildMode = (dwTargetStyle & WS_CHILD) != 0 && hTargetParent != nullptr
                            && hTargetParent != ::GetDesktopWindow();
    DWORD dwStyle, dwExStyle = WS_EX_NOINHERITLAYOUT;
    UINT nId = 0;
    RECT rc = {0, 0, 0, 0};
    if (bChildMode) {
        dwStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        nId = 0x7FFE;
        // The host stands in for the control: it takes over its rectangle, visibility and control
        // ID, so the parent finds the host under that ID. WS_EX_CONTROLPARENT lets dialog keyboard
        // navigation reach the control inside.
        if (m_nKind == KIND_HOST) {
            ::GetWindowRect(hTarget, &rc);
            HWND hParent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : hTargetParent;
            ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
            nId = static_cast<UINT>(::GetDlgCtrlID(hTarget));
            dwStyle |= dwTargetStyle & WS_VISIBLE;
            dwExStyle |= WS_EX_CONTROLPARENT;
        }
    } else {
        dwStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    }
    HWND hParent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    // For a popup the parameter that carries a child's ID is a menu handle, so it has to be 0
    // there.
    if (!CWnd::CreateEx(dwExStyle, GetClassName(), GetClassName(), dwStyle, rc.left, rc.top,
                        rc.right - rc.left, rc.bottom - rc.top, hParent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(bChildMode ? nId : 0)), nullptr))
        return false;
    switch (m_nKind) {
    // The host is put directly behind the control before SetParent takes the control away, so it
    // inherits the control's place in the z-order, which is also the tab order. The control then
    // fills the host from (0, 0).
    case KIND_HOST: {
        ::SetWindowPos(m_hWnd, hTarget, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER
                           | SWP_NOSENDCHANGING);
        ::SetParent(hTarget, m_hWnd);
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        ::MoveWindow(hTarget, 0, 0, rcClient.right, rcClient.bottom, TRUE);
        ::EnableWindow(m_hWnd, (dwTargetStyle & WS_DISABLED) == 0);
        return true;
    }
    case KIND_FILLER:
        return true;
    default:
        m_pScrollBar = CreateScrollBar(bChildMode);
        if (m_pScrollBar == nullptr) {
            // The caller keeps the object of a failed creation.
            m_bAutoDelete = false;
            ::DestroyWindow(m_hWnd);
            m_bAutoDelete = true;
            return false;
        }
        return true;
    }
}

LRESULT CExtNCSB_ScrollContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The enclosed window, be it the control or the bar, is kept as large as the client area.
        if (m_nKind == KIND_HOST) {
            if (HWND hTarget = GetTarget())
                ::MoveWindow(hTarget, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        } else if ((m_nKind == KIND_HORZ_BAR || m_nKind == KIND_VERT_BAR) && m_pScrollBar != nullptr
                   && m_pScrollBar->GetSafeHwnd() != nullptr) {
            ::MoveWindow(m_pScrollBar->GetSafeHwnd(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        {
            // The inner block ends the memory DC before EndPaint invalidates hDC.
            CExtMemoryDC dc(CDC::FromHandle(hDC), &rc);
            CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
            if (pPM == nullptr || !pPM->PaintDockBarBackground(true, dc, this))
                ::FillRect(dc.GetSafeHdc(), &rc, ::GetSysColorBrush(COLOR_3DFACE));
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (m_nKind == KIND_HORZ_BAR || m_nKind == KIND_VERT_BAR) {
            HWND hTarget = GetTarget();
            if (hTarget == nullptr)
                return 0;
            // A list box may take a dragged thumb's place from its own bar's tracking
            // position rather than from the message, and its own bar is not the one dragged:
            // it is given the toolkit bar's place first.
            if (LOWORD(wParam) == SB_THUMBTRACK && m_pScrollBar != nullptr && m_pScrollBar->GetSafeHwnd() != nullptr
                && IsListBoxWindow(hTarget))
                ::SetScrollPos(hTarget, message == WM_HSCROLL ? SB_HORZ : SB_VERT, m_pScrollBar->GetPosEx(true), FALSE);
            // The last argument is 0 because a window's own scroll bar sends no bar handle; the
            // control therefore treats the message as coming from its own bar.
            return ::SendMessageA(hTarget, message, wParam, 0);
        }
        return 0;
    // Leaves the proposed rectangle unchanged, so the whole window is client area and a bar covers
    // it to the edge.
    case WM_NCCALCSIZE:
        return 0;
    default:
        break;
    }
    HWND hWnd = m_hWnd;
    const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
    // Focus given to the host belongs to the control, and the control follows the host's enabled
    // state, since callers that look it up by ID get the host.
    if (m_nKind == KIND_HOST && ::IsWindow(hWnd)) {
        HWND hTarget = GetTarget();
        if (hTarget != nullptr) {
            if (message == WM_SETFOCUS)
                ::SetFocus(hTarget);
            else if (message == WM_ENABLE || message == WM_SHOWWINDOW)
                ::EnableWindow(hTarget, (::GetWindowLongA(hWnd, GWL_STYLE) & WS_DISABLED) == 0);
        }
    }
    return r;
}

void CExtNCSB_ScrollContainer::PostNcDestroy()
{
    // The member is cleared first so that messages sent during the bar's destruction no longer
    // find it.
    if (m_pScrollBar != nullptr) {
        CExtScrollBar* pBar = m_pScrollBar;
        m_pScrollBar = nullptr;
        if (pBar->GetSafeHwnd() != nullptr)
            pBar->DestroyWindow();
        delete pBar;
    }
    CWnd::PostNcDestroy();
    // Must come last, as no member may be used afterwards. Create switches the flag off while it
    // destroys the window of a failed creation, so that the object survives for its caller.
    if (m_bAutoDelete)
        delete this;
}
