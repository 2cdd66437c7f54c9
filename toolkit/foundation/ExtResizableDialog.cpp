// The resizable dialog.
#include "ExtResizableDialog.h"

#include "ExtToolkitEntries.h"

#include <framework/thread.h>

// Read only in CommonConstruct, so changing it affects dialogs constructed later and not existing
// ones.
bool CExtResizableDialog::g_bTabTraversalDefault = true;
// These two are shared by all dialogs and set only while HandleTabKey moves the focus. A nested
// dialog reads them in WM_SETFOCUS to learn that it was entered by Tab, and from which side.
bool CExtResizableDialog::g_bTabMoveInProgress = false;
bool CExtResizableDialog::g_bTabMoveBackward = false;

IMPLEMENT_DYNCREATE(CExtResizableDialog, CExtResDlg)

BEGIN_MESSAGE_MAP(CExtResizableDialog, CExtResDlg)
END_MESSAGE_MAP()

CExtResizableDialog::CExtResizableDialog() { CommonConstruct(); }

CExtResizableDialog::CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CBaseClass(nIDTemplate, pParentWnd)
{
    CommonConstruct();
}

CExtResizableDialog::CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : CBaseClass(lpszTemplateName, pParentWnd)
{
    CommonConstruct();
}

CExtResizableDialog::~CExtResizableDialog()
{
    // Repeats the call in PostNcDestroy, so that no registration outlives the object.
    UnregisterSpy();
}

void CExtResizableDialog::CommonConstruct()
{
    m_nWsFlags |= 0x08;
    m_nUpdateFlags = 0;
    m_hWndRememberedFocus = nullptr;
    // In the navigation flags, 0x02 turns on this class's own Tab handling and 0x01 marks a
    // running move or resize, during which spied keys and focus changes are ignored.
    m_nNavFlags = g_bTabTraversalDefault ? 0x02 : 0x00;
}

LPCTSTR CExtResizableDialog::GetKindName() const { return "Dialog"; }

void CExtResizableDialog::PreSubclassWindow()
{
    CBaseClass::PreSubclassWindow();
    m_nNavFlags &= ~0x01;
    RegisterSpy(HookSpyMouseMove | HookSpyNcMouseMove | HookSpyMouseClick | HookSpyNcMouseClick
                | HookSpyCallWndProc | HookSpySecondHandler);
    // From here until WM_DESTROY, WindowProc may update the child bars. Bit 0x02 of the same field
    // guards that update against re-entry.
    m_nUpdateFlags |= 0x01;
    EnableToolTips(TRUE);
}

void CExtResizableDialog::PostNcDestroy()
{
    m_nNavFlags &= ~0x01;
    UnregisterSpy();
    CBaseClass::PostNcDestroy();
}

bool CExtResizableDialog::OnSpyMessageSecond(MSG* pMSG)
{
    // This handler only watches and answers false on every path. A move or resize is noted
    // whichever window it concerns, since the window handle is not compared here.
    if (pMSG == nullptr)
        return false;
    switch (pMSG->message) {
    case WM_ENTERSIZEMOVE:
        m_nNavFlags |= 0x01;
        return false;
    case WM_EXITSIZEMOVE:
        m_nNavFlags &= ~0x01;
        return false;
    default:
        break;
    }
    if ((m_nNavFlags & 0x01) != 0 || m_hWnd == nullptr)
        return false;
    // The child that loses the focus is remembered for the dialog's next WM_SETFOCUS.
    if (pMSG->message == WM_KILLFOCUS && pMSG->hwnd != nullptr && ::IsChild(m_hWnd, pMSG->hwnd))
        m_hWndRememberedFocus = pMSG->hwnd;
    // A control focused inside a resizable dialog that a scroll container hosts is scrolled
    // into view.
    if (pMSG->message == WM_SETFOCUS && pMSG->hwnd != nullptr && ::IsWindowVisible(m_hWnd)
        && ::IsWindowEnabled(m_hWnd))
        ScrollFocusIntoView(pMSG->hwnd);
    return false;
}

void CExtResizableDialog::ScrollFocusIntoView(HWND hWndFocus)
{
    EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
    if (e.m_pfnScrollContainerEnsureVisible == nullptr)
        return;
    // Only a direct chain is served: the focused window's parent must be a resizable dialog, and
    // that dialog's parent must be the scroll container.
    HWND hDialog = ::GetParent(hWndFocus);
    CWnd* pDialog = hDialog != nullptr ? CWnd::FromHandlePermanent(hDialog) : nullptr;
    if (pDialog == nullptr || !pDialog->IsKindOf(RUNTIME_CLASS(CExtResizableDialog)))
        return;
    HWND hContainer = ::GetParent(hDialog);
    CWnd* pContainer = hContainer != nullptr ? CWnd::FromHandlePermanent(hContainer) : nullptr;
    if (!ExtIsKindOf(pContainer, e.m_pScrollContainerClass))
        return;
    // The rectangle goes from screen to container coordinates and gets a margin. With scroll bars
    // 17 pixels wide the margin is 19, so a control spanning 100 to 200 asks for 81 to 219.
    RECT rc;
    ::GetWindowRect(hWndFocus, &rc);
    ::MapWindowPoints(nullptr, hContainer, reinterpret_cast<POINT*>(&rc), 2);
    ::InflateRect(&rc, ::GetSystemMetrics(SM_CXVSCROLL) + 2, ::GetSystemMetrics(SM_CYHSCROLL) + 2);
    e.m_pfnScrollContainerEnsureVisible(pContainer, rc);
}

bool CExtResizableDialog::OnSpyKey(MSG* pMSG)
{
    if ((m_nNavFlags & 0x01) != 0 || pMSG == nullptr || pMSG->message < WM_KEYFIRST
        || pMSG->message > WM_KEYLAST || m_hWnd == nullptr)
        return false;
    const WPARAM k = pMSG->wParam;
    const bool bAlt = ::GetKeyState(VK_MENU) < 0;
    const bool bPlain = k == VK_RETURN || k == VK_MENU || k == VK_ESCAPE || k == VK_LEFT
        || k == VK_RIGHT || k == VK_UP || k == VK_DOWN;
    // With Num Lock off the keypad sends navigation keys in place of digits, for example VK_CLEAR
    // for 5 and VK_PRIOR for 9, so both forms are accepted together with Alt.
    const bool bWithAlt = bAlt
        && ((k >= VK_NUMPAD0 && k <= VK_NUMPAD9) || k == VK_CLEAR || k == VK_PRIOR
            || k == VK_NEXT || k == VK_END || k == VK_HOME || k == VK_INSERT);
    if (!bPlain && !bWithAlt)
        return false;
    // A child dialog leaves these keys alone, so only a visible top-level dialog translates them
    // here.
    if (!::IsWindowVisible(m_hWnd) || (GetStyle() & WS_CHILD) != 0)
        return false;
    return PreTranslateMessage(pMSG) != FALSE;
}

void CExtResizableDialog::OnOK()
{
    // Ending a child dialog would hide it and leave a hole in its host, so Enter has no effect
    // there. OnCancel does the same for Escape.
    if (m_hWnd != nullptr && (GetStyle() & WS_CHILD) != 0)
        return;
    CBaseClass::OnOK();
}

void CExtResizableDialog::OnCancel()
{
    if (m_hWnd != nullptr && (GetStyle() & WS_CHILD) != 0)
        return;
    CBaseClass::OnCancel();
}

namespace {

bool IsLiveAndEnabled(HWND h)
{
    return ::IsWindowVisible(h) && ::IsWindowEnabled(h);
}

bool IsControlParent(HWND h)
{
    return (::GetWindowLongA(h, GWL_STYLE) & DS_CONTROL) != 0
        || (::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

} // namespace

// Finds the next or previous tab stop in window order, going down into nested dialogs and up out
// of them. With a current window the search starts beside it; without one it starts at the first
// or last child of hWndStart. Take A, a panel P holding B and C, then D. Forward, A leads to B, C
// to D, and D wraps to A; backward, D leads to C.
HWND CExtResizableDialog::stat_FindTabStop(HWND hWndRoot, HWND hWndStart, HWND hWndCurrent,
                                           bool bBackward)
{
    if (hWndRoot == nullptr)
        return nullptr;
    const UINT nStep = bBackward ? GW_HWNDPREV : GW_HWNDNEXT;
    HWND hCand = nullptr;
    if (hWndCurrent != nullptr) {
        // A current window outside the root ends the search at once; climbing from it would never
        // meet the root.
        if (!::IsChild(hWndRoot, hWndCurrent))
            return nullptr;
        hCand = ::GetWindow(hWndCurrent, nStep);
        if (hCand == nullptr) {
            // At the end of a row of siblings, the search wraps if they lie directly in the root.
            // Otherwise it goes on beside the parent.
            HWND hParent = ::GetParent(hWndCurrent);
            if (hParent == hWndRoot)
                hCand = ::GetWindow(hWndCurrent, bBackward ? GW_HWNDLAST : GW_HWNDFIRST);
            else if (hParent != nullptr)
                hCand = ::GetWindow(hParent, nStep);
        }
    } else if (hWndStart != nullptr) {
        hCand = ::GetWindow(hWndStart, GW_CHILD);
        if (hCand != nullptr && bBackward)
            hCand = ::GetWindow(hCand, GW_HWNDLAST);
    }
    for (; hCand != nullptr; hCand = ::GetWindow(hCand, nStep)) {
        if (!IsLiveAndEnabled(hCand))
            continue;
        if (IsControlParent(hCand)) {
            // The inside of a container is tried before the container itself, which counts only if
            // it holds no tab stop and has the style itself.
            if (HWND hFound = stat_FindTabStop(hWndRoot, hCand, nullptr, bBackward))
                return hFound;
        }
        if (::GetWindowLongA(hCand, GWL_STYLE) & WS_TABSTOP)
            return hCand;
    }
    // A downward search that finds nothing reports that to its caller. Only a search with a
    // current window climbs, otherwise two levels could call each other without end.
    if (hWndCurrent == nullptr)
        return nullptr;
    // Each climb takes the parent as the new current window until the root is reached. The last
    // try then covers the whole root and can return the starting control, if that is the only tab
    // stop.
    HWND hUp = ::GetParent(hWndCurrent);
    if (hUp == nullptr || hUp == hWndRoot)
        return stat_FindTabStop(hWndRoot, hWndRoot, nullptr, bBackward);
    return stat_FindTabStop(hWndRoot, ::GetParent(hUp), hUp, bBackward);
}

bool CExtResizableDialog::HandleTabKey(MSG* pMsg)
{
    // True means that the message is used up. The key release and the character of a Tab are
    // swallowed, so only the key press moves the focus.
    if (pMsg->message != WM_KEYDOWN)
        return true;
    HWND hFocus = ::GetFocus();
    if (hFocus == nullptr)
        return true;
    const LRESULT nCode = ::SendMessageA(hFocus, WM_GETDLGCODE, 0, 0);
    // A control that wants Tab for itself keeps it. Dialogs and tab page containers are excepted,
    // because the focus should pass through them.
    if (nCode & DLGC_WANTTAB) {
        CWnd* pFocus = CWnd::FromHandlePermanent(hFocus);
        if (pFocus == nullptr
            || (!pFocus->IsKindOf(RUNTIME_CLASS(CDialog))
                && !ExtIsKindOf(pFocus, ExtToolkitEntries().m_pTabPageContainerClass)))
            return false;
    }
    // The root is the outermost window reached through child styles, so Tab can leave a nested
    // dialog and continue in the window around it.
    HWND hRoot = m_hWnd;
    while (hRoot != nullptr && (::GetWindowLongA(hRoot, GWL_STYLE) & WS_CHILD) != 0
           && ::GetParent(hRoot) != nullptr)
        hRoot = ::GetParent(hRoot);
    const bool bBackward = ::GetKeyState(VK_SHIFT) < 0;
    HWND hNext = stat_FindTabStop(hRoot, ::GetParent(hFocus), hFocus, bBackward);
    if (hNext != nullptr) {
        // SetFocus delivers WM_SETFOCUS before it returns, so the flags must be set before the
        // call and cleared right after it.
        g_bTabMoveInProgress = true;
        g_bTabMoveBackward = bBackward;
        ::SetFocus(hNext);
        // The whole text of an edit control is selected on arrival, as usual when tabbing between
        // fields.
        if (::SendMessageA(hNext, WM_GETDLGCODE, VK_TAB, 0) != 0)
            ::SendMessageA(hNext, EM_SETSEL, 0, -1);
        g_bTabMoveInProgress = false;
        g_bTabMoveBackward = false;
    }
    return true;
}

bool CExtResizableDialog::HandleMnemonicKey(MSG* pMsg)
{
    EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
    if (e.m_pfnButtonAcceptsMnemonic == nullptr)
        return false;
    HWND hFocus = ::GetFocus();
    // Only the dialog that directly holds the focused control looks for a mnemonic.
    if (hFocus == nullptr || ::GetParent(hFocus) != m_hWnd)
        return false;
    const bool bAlt = ::GetKeyState(VK_MENU) < 0;
    const LRESULT nCode = ::SendMessageA(hFocus, WM_GETDLGCODE, 0, 0);
    // A control that takes characters, such as an edit field, keeps plain letters; with Alt held
    // the mnemonic is still tried.
    if ((nCode & (DLGC_WANTALLKEYS | DLGC_WANTCHARS)) != 0 && !bAlt)
        return false;
    if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_SHIFT) < 0)
        return false;
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    WORD wChar = 0;
    const UINT nVk = static_cast<UINT>(pMsg->wParam);
    // Exactly one character is required. A dead key or a key without a character gives another
    // count and cannot be a mnemonic.
    if (::ToAsciiEx(nVk, ::MapVirtualKeyA(nVk, 0), keys, &wChar, 1, ::GetKeyboardLayout(0)) != 1)
        return false;
    char sz[2] = {static_cast<char>(wChar & 0xFF), 0};
    ::CharUpperBuffA(sz, 1);
    // The cast to BYTE keeps characters above 127 positive; otherwise 0xE9 would become a huge
    // number after sign extension.
    const UINT nChar = static_cast<BYTE>(sz[0]);
    const UINT m = pMsg->message;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(h) || !::IsWindowEnabled(h))
            continue;
        CWnd* pButton = CWnd::FromHandlePermanent(h);
        if (!ExtIsKindOf(pButton, e.m_pButtonClass) || !e.m_pfnButtonAcceptsMnemonic(pButton, nChar))
            continue;
        // Pressing the key moves the focus to the button, and releasing it passes the message to
        // the button. Other key messages for a match are only used up, and the first matching
        // child in window order wins.
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
            if (::GetFocus() != h)
                ::SetFocus(h);
        } else if (m == WM_KEYUP || m == WM_SYSKEYUP) {
            pButton->PreTranslateMessage(pMsg);
        }
        return true;
    }
    return false;
}

BOOL CExtResizableDialog::PreTranslateMessage(MSG* pMsg)
{
    const UINT m = pMsg->message;
    EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
    if (m >= WM_KEYFIRST && m <= 0x0109 && m_hWnd != nullptr
        && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) && ::IsWindowVisible(m_hWnd)
        && ::IsWindowEnabled(m_hWnd)) {
        if (pMsg->wParam == VK_TAB) {
            if (m_nNavFlags & 0x02)
                return HandleTabKey(pMsg) ? TRUE : FALSE;
        } else {
            const bool bVisibleChild = (GetStyle() & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE);
            // A visible child dialog does not use Alt combinations, so they stay available to the
            // windows around it.
            if ((pMsg->wParam == VK_MENU || ::GetKeyState(VK_MENU) < 0) && bVisibleChild)
                return FALSE;
            if (bVisibleChild) {
                // A dialog inside a control bar or an auto-hide slider lets its host see keys.
                CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
                if ((ExtIsKindOf(pParent, e.m_pControlBarClass)
                     || ExtIsKindOf(pParent, e.m_pDynAutoHideSliderClass))
                    && pParent->PreTranslateMessage(pMsg))
                    return TRUE;
            }
            if (HandleMnemonicKey(pMsg))
                return TRUE;
        }
    }
    // The child bars are asked before the base class, whose dialog handling could otherwise use up
    // their keys.
    if (m_hWnd != nullptr && ::IsWindowVisible(m_hWnd) && e.m_pfnPreTranslateChildBars != nullptr
        && e.m_pfnPreTranslateChildBars(this, pMsg))
        return TRUE;
    if (m == WM_LBUTTONDOWN)
        return FALSE;
    return CBaseClass::PreTranslateMessage(pMsg);
}

LRESULT CExtResizableDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ENTERSIZEMOVE:
        m_nNavFlags |= 0x01;
        break;
    case WM_EXITSIZEMOVE:
        m_nNavFlags &= ~0x01;
        break;
    case WM_DESTROY:
        m_nUpdateFlags &= ~0x01;
        break;
    case WM_KILLFOCUS:
        break;
    case WM_SETFOCUS: {
        // A dialog entered by Tab passes the focus to its first tab stop, or to its last when
        // moving backward. The search is confined to this dialog, and if it finds nothing, the
        // remembered control is tried.
        if ((m_nNavFlags & 0x02) != 0 && g_bTabMoveInProgress) {
            HWND hRoot = m_hWnd;
            if (HWND hFirst = stat_FindTabStop(hRoot, m_hWnd, nullptr, g_bTabMoveBackward)) {
                ::SetFocus(hFirst);
                return 0;
            }
        }
        // The remembered window is used once and forgotten before the focus moves. It may have
        // been destroyed or moved elsewhere since, hence the tests.
        HWND hRemembered = m_hWndRememberedFocus;
        m_hWndRememberedFocus = nullptr;
        if (hRemembered != nullptr && ::IsWindow(hRemembered) && ::IsChild(m_hWnd, hRemembered)
            && hRemembered != ::GetFocus()) {
            ::SetFocus(hRemembered);
            return 0;
        }
        break;
    }
    default:
        break;
    }
    // Whether the message counts for idle processing: then the child bars update their
    // command UI after it.
    bool bIdle = false;
    if ((m_nUpdateFlags & 0x01) != 0) {
        // The message is copied and judged before the base class runs, because handling it can
        // process further messages and replace the current one.
        MSG msgCur = *AfxGetCurrentMessage();
        bIdle = AfxIsIdleMessage(&msgCur) != FALSE;
    }
    HWND hWnd = m_hWnd;
    const LRESULT lResult = CBaseClass::WindowProc(message, wParam, lParam);
    // The handler may have destroyed the window and even this object. The saved handle is
    // therefore tested first, and members are read only if the window still exists.
    if (bIdle && ::IsWindow(hWnd) && m_hWnd == hWnd && (m_nUpdateFlags & 0x02) == 0) {
        EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        if (e.m_pfnUpdateChildBarsCmdUI != nullptr) {
            // Updating the bars can send messages back to this dialog; the bit keeps those from
            // starting another update.
            m_nUpdateFlags |= 0x02;
            e.m_pfnUpdateChildBarsCmdUI(this, true);
            m_nUpdateFlags &= ~0x02;
        }
    }
    return lResult;
}
