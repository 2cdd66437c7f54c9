// In-place edit items: an edit field at the far end of a menu item over a text of the caller,
// with a check of every change and the store of the final text on Enter.
#include "CExtPopupMenuWnd.h"

#include "ExtPaintManagerHolder.h"

namespace {

// Callers treat the result as possibly null: the font is then left alone and the system window
// colour stands in.
CExtPaintManager* EditPM() { return g_PaintManagerHolder.GetCurrentPaintManager(); }

} // namespace

// ---- the item's side ---------------------------------------------------------------------------

RECT CExtPopupMenuWnd::MENUITEMDATA::GetInplaceEditRect(const RECT& rcItem, bool bRightToLeft) const
{
    // The field hugs the far edge, two pixels in from it and from the top and bottom. With an item
    // from 0 to 200 and a width of 80 it spans 118 to 198, or 2 to 82 right to left.
    RECT rc = rcItem;
    if (!IsInplaceEdit())
        return RECT{0, 0, 0, 0};
    // A negative width counts as 0 and one wider than the item is cut to the item's width.
    const int w = std::min(static_cast<int>(rcItem.right - rcItem.left), std::max(0, m_nEditWidth));
    if (bRightToLeft) {
        rc.left = rcItem.left + 2;
        rc.right = rc.left + w;
    } else {
        rc.right = rcItem.right - 2;
        rc.left = rc.right - w;
    }
    ::InflateRect(&rc, 0, -2);
    return rc;
}

CExtPopupMenuWnd::CInPlaceEditWnd* CExtPopupMenuWnd::MENUITEMDATA::GetInplaceEdit() const
{
    // The stored handle can outlive its window, so it is tested before use.
    if (!IsInplaceEdit() || m_hWndInplaceEdit == nullptr || !::IsWindow(m_hWndInplaceEdit))
        return nullptr;
    // Only a permanent MFC object is accepted, so a window of another class, or one MFC has no
    // lasting object for, gives null.
    return dynamic_cast<CInPlaceEditWnd*>(CWnd::FromHandlePermanent(m_hWndInplaceEdit));
}

CString CExtPopupMenuWnd::MENUITEMDATA::GetInplaceEditText() const
{
    // A pending text wins over the caller's string, and with neither the result is empty.
    if (m_bEditTextPending)
        return m_sEditPendingText;
    return m_pEditValue != nullptr ? *m_pEditValue : CString();
}

// Offers the creation to the command receiver first and makes the standard field only when the
// receiver supplies none.
bool CExtPopupMenuWnd::MENUITEMDATA::CreateInplaceEdit(CExtPopupMenuWnd* pMenu, const RECT& rc)
{
    if (!IsInplaceEdit() || pMenu == nullptr)
        return false;
    CInPlaceEditWnd* pEdit = nullptr;
    if (m_hWndCmdReceiver != nullptr && ::IsWindow(m_hWndCmdReceiver)) {
        // The request lives on the stack and holds the address of pEdit. That works because
        // SendMessage returns only after the receiver has handled it.
        INPLACE_EDIT_REQUEST req = {&pEdit, pMenu, m_pEditValue, m_pCbEditVerify, m_pCbEditApply, m_pCbEditWndProc,
                                    m_pEditCookie, rc};
        ::SendMessageA(m_hWndCmdReceiver, g_nMsgCreateInplaceEdit, reinterpret_cast<WPARAM>(&req), 0);
        if (pEdit != nullptr) {
            m_hWndInplaceEdit = pEdit->GetSafeHwnd();
            return true;
        }
    }
    pEdit = new CInPlaceEditWnd(m_pEditValue, m_pCbEditVerify, m_pCbEditApply, m_pCbEditWndProc, m_pEditCookie);
    if (!pEdit->Create(pMenu, rc, m_nCmdID)) {
        delete pEdit;
        // Without a handle GetInplaceEdit reports no field, so the next ShowInplaceEdit tries to
        // create one again.
        m_hWndInplaceEdit = nullptr;
        return false;
    }
    m_hWndInplaceEdit = pEdit->GetSafeHwnd();
    return true;
}

// Turns an existing item that is not a separator into an edit item. The item keeps the pointer and
// not the text, so the caller's string must live as long as the item uses it.
bool CExtPopupMenuWnd::ItemSetInplaceEdit(int nPos, CString* pEditValue, int nEditWidth,
                                          PFN_INPLACE_EDIT_VERIFY pCbVerify, PFN_INPLACE_EDIT_APPLY pCbApply,
                                          PFN_INPLACE_EDIT_WNDPROC pCbWndProc, LPVOID pCookie)
{
    if (nPos < 0 || nPos >= ItemGetCount() || pEditValue == nullptr)
        return false;
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nPos)];
    if (item.IsSeparator())
        return false;
    item.m_pEditValue = pEditValue;
    item.m_nEditWidth = nEditWidth;
    item.m_pCbEditVerify = pCbVerify;
    item.m_pCbEditApply = pCbApply;
    item.m_pCbEditWndProc = pCbWndProc;
    item.m_pEditCookie = pCookie;
    MeasureItem(item);
    SyncItems();
    return true;
}

// Creates the field on first use and reuses it later. Losing the focus only hides it, so a later
// call normally finds the same window.
bool CExtPopupMenuWnd::ShowInplaceEdit(int nIndex)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nIndex)];
    if (!item.IsInplaceEdit() || !item.m_bEditEnabled)
        return false;
    RECT rcItem;
    if (!GetItemRect(nIndex, rcItem, true))
        return false;
    const RECT rc = item.GetInplaceEditRect(rcItem, IsRightToLeft());
    CInPlaceEditWnd* pEdit = item.GetInplaceEdit();
    if (pEdit == nullptr) {
        if (!item.CreateInplaceEdit(this, rc))
            return false;
        // The field is looked up again through its handle, which also rejects a window from the
        // receiver that is not a live edit field.
        pEdit = item.GetInplaceEdit();
        if (pEdit == nullptr)
            return false;
    }
    // The window is created hidden, so this also shows it the first time. A field already visible
    // keeps its place and just takes the focus.
    if (!::IsWindowVisible(pEdit->GetSafeHwnd()))
        ::SetWindowPos(pEdit->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    ::SetFocus(pEdit->GetSafeHwnd());
    return true;
}

// ---- the edit window ---------------------------------------------------------------------------

CExtPopupMenuWnd::CInPlaceEditWnd::CInPlaceEditWnd(CString* pStr, PFN_INPLACE_EDIT_VERIFY pCbVerify,
                                                   PFN_INPLACE_EDIT_APPLY pCbApply, PFN_INPLACE_EDIT_WNDPROC pCbWndProc,
                                                   LPVOID pCookie)
    : m_pCbVerify(pCbVerify), m_pCbApply(pCbApply), m_pCbWndProc(pCbWndProc), m_pCookie(pCookie), m_pStr(pStr)
    , m_nCommitted(0), m_pMenu(nullptr)
{
}

// Needs a menu that already has its window, as the field becomes its child. The text comes from
// the caller's string, or is empty without one.
bool CExtPopupMenuWnd::CInPlaceEditWnd::Create(CExtPopupMenuWnd* pMenu, const RECT& rc, UINT nDlgCtrlID)
{
    if (pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr)
        return false;
    m_pMenu = pMenu;
    m_nCommitted = 0;
    m_sSaved = m_pStr != nullptr ? *m_pStr : CString();
    if (!CEdit::Create(WS_CHILD | ES_AUTOHSCROLL, rc, pMenu, nDlgCtrlID))
        return false;
    if (CExtPaintManager* pPM = EditPM())
        if (pPM->m_hFontMenu != nullptr)
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pPM->m_hFontMenu), TRUE);
    ::SetWindowTextA(m_hWnd, m_sSaved);
    // Selecting everything has to follow the setting of the text, and lets the first typed
    // character replace the old value.
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
    // The style is changed after creation, so the frame change is needed to have the window
    // recalculate its layout.
    if (pMenu->IsRightToLeft()) {
        ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, ::GetWindowLongA(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return true;
}

// Lets the edit control make the change first, then asks the verify callback and undoes a refused
// one. Typing "a" after "12" gives "12a"; on refusal "12" returns with the caret at 2. Redraw is
// off meanwhile, so the refused text does not flash up.
LRESULT CExtPopupMenuWnd::CInPlaceEditWnd::ChangeChecked(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle is kept in a local because the control's handling or the callback may destroy the
    // window, and the later tests must not depend on this object.
    HWND hWnd = m_hWnd;
    CString sOld;
    GetWindowText(sOld);
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    ::SendMessageA(hWnd, WM_SETREDRAW, FALSE, 0);
    const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
    if (!::IsWindow(hWnd))
        return r;
    CString sNew;
    GetWindowText(sNew);
    if (m_pCbVerify != nullptr && sNew != sOld && !m_pCbVerify(*this, m_pCookie, sOld, sNew) && ::IsWindow(hWnd)) {
        ::SendMessageA(hWnd, EM_SETSEL, 0, -1);
        ::SendMessageA(hWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(sOld)));
        ::SendMessageA(hWnd, EM_SETSEL, dwStart, dwEnd);
    }
    if (!::IsWindow(hWnd))
        return r;
    ::SendMessageA(hWnd, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hWnd, nullptr, TRUE);
    ::UpdateWindow(hWnd);
    return r;
}

LRESULT CExtPopupMenuWnd::CInPlaceEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The caller's procedure sees a message before any handling here. When it returns true its
    // result is final, and even Enter and Esc go no further.
    if (m_pCbWndProc != nullptr) {
        LRESULT lResult = 0;
        if (m_pCbWndProc(lResult, message, wParam, lParam, *this, m_pCookie))
            return lResult;
    }
    HWND hWnd = m_hWnd;
    HWND hMenu = m_pMenu != nullptr ? m_pMenu->GetSafeHwnd() : ::GetParent(hWnd);
    if (message == g_nMsgSelectAll) {
        ::SendMessageA(hWnd, EM_SETSEL, 0, -1);
        return 0;
    }
    if (message == g_nMsgDeleteSelection) {
        if (m_pCbVerify == nullptr)
            return 0;
        CString sOld;
        GetWindowText(sOld);
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessageA(hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        // With no selection the character after the caret goes: at position 2 in "1234" the range
        // 2 to 3 is removed, leaving "124".
        if (dwStart == dwEnd)
            ::SendMessageA(hWnd, EM_SETSEL, dwStart, dwStart + 1);
        ::SendMessageA(hWnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
        CString sNew;
        GetWindowText(sNew);
        // A refusal puts back the old text and the selection as first read, not the one widened by
        // a character.
        if (sNew != sOld && !m_pCbVerify(*this, m_pCookie, sOld, sNew) && ::IsWindow(hWnd)) {
            ::SendMessageA(hWnd, EM_SETSEL, 0, -1);
            ::SendMessageA(hWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(sOld)));
            ::SendMessageA(hWnd, EM_SETSEL, dwStart, dwEnd);
        }
        if (::IsWindow(hWnd))
            ::SendMessageA(hWnd, EM_SCROLLCARET, 0, 0);
        return 0;
    }
    switch (message) {
    case WM_NCCALCSIZE:
        // Reserves a margin of one pixel at the left and top and two at the bottom, none at the
        // right. A window of 80 by 18 keeps a client area of 79 by 15.
        if (wParam != 0) {
            NCCALCSIZE_PARAMS* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            p->rgrc[0].left += 1;
            p->rgrc[0].top += 1;
            p->rgrc[0].bottom -= 2;
        }
        return 0;
    case WM_NCPAINT: {
        RECT rcWnd, rcClient;
        ::GetWindowRect(hWnd, &rcWnd);
        ::GetClientRect(hWnd, &rcClient);
        ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
        // Only the margin is filled here. The client area is clipped out after both rectangles are
        // moved to the window's own origin, which the window DC uses.
        if (!::EqualRect(&rcWnd, &rcClient)) {
            HDC hDC = ::GetWindowDC(hWnd);
            ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
            ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
            ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
            CExtPaintManager* pPM = EditPM();
            HBRUSH hBrush = ::CreateSolidBrush(pPM != nullptr ? pPM->LookupColor(COLOR_WINDOW) : ::GetSysColor(COLOR_WINDOW));
            ::FillRect(hDC, &rcWnd, hBrush);
            ::DeleteObject(hBrush);
            ::ReleaseDC(hWnd, hDC);
        }
        return 0;
    }
    // Right presses are swallowed so that the edit control's own context menu does not open over
    // the popup menu.
    case WM_CONTEXTMENU:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 0;
    case WM_GETDLGCODE:
        // Claims Tab, Enter and Esc too, which dialog key handling would otherwise take.
        return DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTTAB;
    case WM_CHAR:
        // Both keys are dealt with on WM_KEYDOWN; their characters would only make a single-line
        // edit beep.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
            return 0;
        return ChangeChecked(message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        if (wParam == VK_RETURN) {
            m_nCommitted |= 0x01;
            CString sText;
            GetWindowText(sText);
            // The final check gets the same text as old and new. A refusal stores nothing and
            // leaves the menu open.
            if (m_pCbVerify != nullptr && (!m_pCbVerify(*this, m_pCookie, sText, sText) || !::IsWindow(hWnd)))
                return 0;
            // An apply callback replaces the plain store, so the caller's string is then the
            // callback's to update.
            if (m_pCbApply != nullptr)
                m_pCbApply(*this, m_pCookie, sText);
            else if (m_pStr != nullptr)
                *m_pStr = sText;
            // The cancel is posted, so the menu closes after this handler has returned and not
            // beneath it.
            if (::IsWindow(hWnd) && hMenu != nullptr)
                ::PostMessageA(hMenu, WM_CANCELMODE, 0, 0);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            CExtPopupMenuWnd* pMenu = m_pMenu;
            if (pMenu != nullptr && pMenu->GetSafeHwnd() != nullptr) {
                // The current item is read before the focus moves. Moving it sends WM_KILLFOCUS,
                // which hides the field and resets uncommitted text, and the item is then selected
                // afresh without closing the menu.
                const int nCur = pMenu->GetCurrentItem();
                ::SetFocus(pMenu->GetSafeHwnd());
                if (::IsWindow(hWnd) && nCur >= 0) {
                    pMenu->DeselectItem(true, true, false);
                    pMenu->SelectItem(nCur, false, true, false, false);
                }
            }
            return 0;
        }
        // Modifier keys must leave before the Alt test below, or pressing Alt by itself would
        // already cancel the menu.
        if (wParam == VK_SHIFT || wParam == VK_CONTROL || wParam == VK_MENU)
            break;
        if ((::GetKeyState(VK_MENU) & 0x8000) != 0) {
            if (hMenu != nullptr)
                ::PostMessageA(hMenu, WM_CANCELMODE, 0, 0);
            return 0;
        }
        // Key presses are checked as well as characters, because Delete changes the text without a
        // WM_CHAR.
        return ChangeChecked(message, wParam, lParam);
    }
    // Hiding the field makes the next ShowInplaceEdit place it anew. The edit control still gets
    // the message afterwards for its own focus handling.
    case WM_KILLFOCUS: {
        ::ShowWindow(hWnd, SW_HIDE);
        // A text not committed by Enter never survives.
        if (!IsCommitted())
            ::SetWindowTextA(hWnd, m_pStr != nullptr ? static_cast<LPCTSTR>(*m_pStr) : "");
        break;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
