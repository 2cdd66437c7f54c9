/*
 * Runs the list window of a themed combo, whether it drops down or stays visible in a simple
 * combo. WindowProc offers each message to the combo first, then deals with painting, parking,
 * keys and mouse filtering, hands the rest to the system list and finally reports the outcome to
 * the combo. The combo is held as a window handle plus an object pointer, and the handle has to be
 * set before subclassing for a simple combo to be recognised. Sent messages can destroy either
 * window, so local handles are tested again before members are used.
 */
#include "CExtComboBoxPopupListBox.h"

#include "CExtComboBox.h"
#include "ExtControlsInternal.h"
#include "ExtPaintManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CExtComboBoxPopupListBox, CWnd)

namespace {

const UINT kPopupListRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME;

} // namespace

CExtComboBoxPopupListBox::CExtComboBoxPopupListBox()
    : m_nListFlags(0x01), m_rcSaved{0, 0, 0, 0}, m_nHoverFlags(0), m_hWndCombo(nullptr), m_pCombo(nullptr)
{
}

CExtComboBoxPopupListBox::~CExtComboBoxPopupListBox() = default;

// The window handle decides: the pointer counts as usable while the handle still names a window,
// so this is asked again after messages that may destroy the combo.
bool CExtComboBoxPopupListBox::IsComboAlive() const
{
    return m_pCombo != nullptr && m_hWndCombo != nullptr && ::IsWindow(m_hWndCombo);
}

void CExtComboBoxPopupListBox::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // The two low style bits form one number: simple is 1, drop-down 2, drop-down list 3. Testing
    // bit 0 alone would also match a drop-down list, hence the comparison of the masked value.
    if (m_hWndCombo != nullptr && (::GetWindowLongA(m_hWndCombo, GWL_STYLE) & 0x03) == CBS_SIMPLE)
        m_nListFlags |= 0x02;
    if ((m_nListFlags & 0x02) != 0)
        ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
}

void CExtComboBoxPopupListBox::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // The object owns itself, so it must be allocated with new and nobody may touch it once its
    // window is destroyed. WindowProc relies on this when it checks the permanent map after the
    // base call.
    delete this;
}

bool CExtComboBoxPopupListBox::IsMouseMessageAllowed(int x, int y)
{
    if (m_hWnd == nullptr || !IsComboAlive())
        return false;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const POINT pt = {x, y};
    // Points outside the client area pass, since the system list holds the mouse capture while
    // dropped and has to see them.
    if (!::PtInRect(&rcClient, pt))
        return true;
    const LRESULT r = ::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
    // A non-zero high word means that the point hits no item. The low word then names merely the
    // nearest one and must not be used.
    if (HIWORD(r) != 0)
        return false;
    return m_pCombo->IsItemEnabled(static_cast<int>(LOWORD(r)));
}

void CExtComboBoxPopupListBox::PaintOwnerDrawn()
{
    HWND hWnd = m_hWnd;
    const bool bAlive = IsComboAlive();
    const int nCount = bAlive ? static_cast<int>(::SendMessageA(m_hWndCombo, CB_GETCOUNT, 0, 0)) : 0;
    extctl::PaintOwnerDrawnList(hWnd, bAlive ? m_pCombo : nullptr, nCount, [&](DRAWITEMSTRUCT& dis) {
        // The combo draws its own items; it may go while it does.
        dis.itemData = static_cast<ULONG_PTR>(
            ::SendMessageA(m_hWndCombo, CB_GETITEMDATA, static_cast<WPARAM>(dis.itemID), 0));
        ::SendMessageA(m_hWndCombo, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        // The list window is tested first, through the local handle: if it is gone, this object
        // has deleted itself and IsComboAlive would read freed members.
        return ::IsWindow(hWnd) && IsComboAlive();
    });
}

bool CExtComboBoxPopupListBox::OnListKeyDown(UINT nVirtKey)
{
    HWND hWnd = m_hWnd;
    // The codes from VK_PRIOR to VK_DOWN are contiguous and cover paging, End, Home and the
    // arrows. Other keys, such as Enter and Escape, go to the system list.
    if (!IsComboAlive() || nVirtKey < VK_PRIOR || nVirtKey > VK_DOWN
        || ::SendMessageA(m_hWndCombo, CB_GETDROPPEDSTATE, 0, 0) == 0)
        return false;
    const int nCount = static_cast<int>(::SendMessageA(hWnd, LB_GETCOUNT, 0, 0));
    if (nCount <= 0)
        return true;
    const int nSel = static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0));
    const int nTop = static_cast<int>(::SendMessageA(hWnd, LB_GETTOPINDEX, 0, 0));
    int nTarget = -1, nNewTop = -1;
    // Searches from nFrom to nTo, both included, in whichever direction leads there. With 4 and 1
    // it tries 4, 3, 2, 1; if 4 and 3 are disabled the result is 2. It gives -1 when nothing in
    // the range is enabled.
    auto firstEnabled = [&](int nFrom, int nTo) {
        const int nStep = nFrom <= nTo ? 1 : -1;
        for (int i = nFrom;; i += nStep) {
            if (i >= 0 && i < nCount && m_pCombo->IsItemEnabled(i))
                return i;
            if (i == nTo)
                return -1;
        }
    };
    switch (nVirtKey) {
    case VK_UP:
    case VK_LEFT:
        if (nSel >= 0)
            nTarget = nSel >= 1 ? firstEnabled(nSel - 1, 0) : -1;
        else if (nCount >= 2)
            nTarget = firstEnabled(nCount - 1, 1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        if (nSel >= 0)
            nTarget = nSel + 1 <= nCount - 1 ? firstEnabled(nSel + 1, nCount - 1) : -1;
        else if (nCount >= 2)
            nTarget = firstEnabled(0, nCount - 2);
        break;
    case VK_HOME:
        if (nCount >= 2)
            nTarget = firstEnabled(0, nCount - 2);
        break;
    case VK_END:
        nTarget = firstEnabled(nCount - 1, 0);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        if (nVirtKey == VK_PRIOR && nSel <= 0 && nTop == 0)
            return true;
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        // Without a vertical scroll bar there is no page to move by, so the key is used up with no
        // effect.
        if (!::GetScrollInfo(hWnd, SB_VERT, &si))
            return true;
        const int nPage = static_cast<int>(si.nPage);
        // Example with 20 items, top row 5 and a page of 8: Page Up gives max(0, -3), so row 0
        // becomes both top and target. Page Down gives top 13 and target min(5 + 16 - 1, 19) = 19,
        // the last row of the new page cut to the list.
        if (nVirtKey == VK_PRIOR) {
            nNewTop = nTarget = std::max(0, si.nPos - nPage);
        } else {
            nNewTop = si.nPos + nPage;
            nTarget = std::min(si.nPos + 2 * nPage - 1, nCount - 1);
        }
        if (nTarget == nSel && nNewTop == nTop)
            return true;
        break;
    }
    default:
        return false;
    }
    // A page key goes on even when the selection stays, because the top row may still have to
    // move.
    if (nTarget < 0 || (nTarget == nSel && nVirtKey != VK_PRIOR && nVirtKey != VK_NEXT))
        return true;
    const bool bDropDownList = (::GetWindowLongA(m_hWndCombo, GWL_STYLE) & 0x03) == CBS_DROPDOWNLIST;
    auto takeText = [&](int nIndex) {
        const int nLength = static_cast<int>(::SendMessageA(hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
        if (nLength < 0)
            return;
        // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence the extra byte.
        std::vector<char> text(static_cast<size_t>(nLength) + 1, '\0');
        ::SendMessageA(hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text.data()));
        ::SetWindowTextA(m_hWndCombo, text.data());
        ::SendMessageA(m_hWndCombo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    };
    // Drawing is switched off until both scroll and selection are done, so they appear as one
    // change. bChanged decides whether the parent is notified afterwards.
    bool bChanged = false;
    ::SendMessageA(hWnd, WM_SETREDRAW, FALSE, 0);
    if (nVirtKey == VK_PRIOR) {
        // Scrolling comes before selecting here, as the target is the new top row itself and
        // selecting it needs no further scroll.
        if (nNewTop != nTop)
            ::SendMessageA(hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nNewTop), 0);
        if (nTarget != nSel) {
            m_pCombo->SetCurSel(nTarget);
            bChanged = true;
            if (!bDropDownList)
                takeText(nTarget);
        }
    } else if (nVirtKey == VK_NEXT) {
        if (nTarget != nSel) {
            m_pCombo->SetCurSel(nTarget);
            bChanged = true;
        }
        // The combo's top index is its list's. Setting the selection may have scrolled the
        // list to it; the page starts where the key asked. The list is told directly: a
        // dropped combo does not always pass CB_SETTOPINDEX on to it.
        if (nNewTop != static_cast<int>(::SendMessageA(hWnd, LB_GETTOPINDEX, 0, 0)))
            ::SendMessageA(hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nNewTop), 0);
        if (bChanged && !bDropDownList)
            takeText(nTarget);
    } else {
        ::SendMessageA(hWnd, LB_SETCURSEL, static_cast<WPARAM>(nTarget), 0);
        // The selection is read back, so text and notification follow only a move that the list
        // accepted.
        if (static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0)) != nSel) {
            if (bDropDownList) {
                // SetCurSel may scroll the list, so the top row reached by LB_SETCURSEL is kept
                // and put back.
                const LRESULT nKeepTop = ::SendMessageA(hWnd, LB_GETTOPINDEX, 0, 0);
                m_pCombo->SetCurSel(nTarget);
                ::SendMessageA(hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nKeepTop), 0);
            } else {
                takeText(nTarget);
            }
            bChanged = true;
        }
    }
    if (!::IsWindow(hWnd))
        return true;
    ::SendMessageA(hWnd, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(hWnd, nullptr, nullptr, kPopupListRedrawAll);
    // The system sends no CBN_SELCHANGE for a selection made by program, so the parent is told
    // here, unless COMBO_NOTIFY_SELECTION is set.
    if (bChanged && IsComboAlive() && (m_pCombo->GetComboFlags() & CExtComboBoxBase::COMBO_NOTIFY_SELECTION) == 0) {
        HWND hParent = ::GetParent(m_hWndCombo);
        if (hParent != nullptr)
            ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWndCombo), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(m_hWndCombo));
    }
    return true;
}

LRESULT CExtComboBoxPopupListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    if (IsComboAlive()) {
        LRESULT lResult = 0;
        if (m_pCombo->OnPopupListBoxPreMessage(lResult, message, wParam, lParam))
            return lResult;
    }
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const bool bOwnerDrawn = (dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    switch (message) {
    case WM_PAINT:
        if (bOwnerDrawn) {
            PaintOwnerDrawn();
            return 1;
        }
        break;
    case WM_ERASEBKGND:
        if (bOwnerDrawn)
            return 1;
        break;
    case WM_NCCALCSIZE:
        if ((m_nListFlags & 0x02) != 0 && lParam != 0) {
            // In both forms of WM_NCCALCSIZE lParam starts with the window rectangle. With
            // one-pixel borders a given 0,0,100,80 comes back as 1,1,99,79 and leaves here as
            // 1,0,100,80.
            RECT* pRect = reinterpret_cast<RECT*>(lParam);
            const RECT rcGiven = *pRect;
            const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
            // The simple combo's list has no top and bottom border.
            pRect->top = rcGiven.top;
            pRect->bottom = rcGiven.bottom;
            pRect->right += 1;
            return r;
        }
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if ((m_nListFlags & 0x01) != 0) {
            // The bit is cleared before moving, so a later print request cannot overwrite
            // m_rcSaved with the parked position.
            m_nListFlags &= static_cast<BYTE>(~0x01);
            if ((m_nListFlags & 0x02) == 0) {
                ::GetWindowRect(hWnd, &m_rcSaved);
                ::MoveWindow(hWnd, -32000, -32000, 0, 0, TRUE);
                ::PostMessageA(hWnd, WM_RESTORE_PARKED, 0, 0);
            }
        }
        if ((m_nListFlags & 0x02) == 0)
            return 0;
        break;
    case WM_RESTORE_PARKED:
        ::MoveWindow(hWnd, m_rcSaved.left, m_rcSaved.top, m_rcSaved.right - m_rcSaved.left,
                     m_rcSaved.bottom - m_rcSaved.top, TRUE);
        return 0;
    case WM_KEYDOWN:
        if (OnListKeyDown(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        if (message == WM_MOUSEMOVE && (m_nHoverFlags & 0x01) != 0)
            ::InvalidateRect(hWnd, nullptr, TRUE);
        // The coordinates are signed: with the mouse captured, a point 5 pixels left of the list
        // would otherwise read as 65531.
        if (!IsMouseMessageAllowed(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))
            return 0;
        break;
    default:
        break;
    }
    const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
    // The base call may have destroyed the list and with it this object. Only the local handle and
    // the value of this are used until the map confirms that they still belong together.
    if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this)
        return r;
    if (m_pCombo != nullptr && m_hWndCombo != nullptr && ::IsWindow(m_hWndCombo)
        && CWnd::FromHandlePermanent(m_hWndCombo) == m_pCombo)
        m_pCombo->OnPopupListBoxPostMessage(r, message, wParam, lParam);
    if (!::IsWindow(hWnd))
        return r;
    switch (message) {
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED:
        ::RedrawWindow(hWnd, nullptr, nullptr, kPopupListRedrawAll);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ::RedrawWindow(hWnd, nullptr, nullptr, kPopupListRedrawAll & ~RDW_FRAME);
        break;
    default:
        break;
    }
    return r;
}
