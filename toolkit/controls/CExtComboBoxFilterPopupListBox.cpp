/*
 * Runs a popup list of a combo box's entries that the user can resize by its right and bottom
 * edges and corner, and that follows the mouse and keyboard. WindowProc is the hub: it keeps one
 * record per list string in step with the list box messages, and hands mouse, key and paint
 * messages to the handlers. Each record points to a record of the combo, which supplies the
 * enabled flag and the drawn content. A click on an enabled entry selects it and has the combo
 * commit it. Mouse handlers share the sizing flags and the last point, so a drag lives from button
 * down to button up, cancel or loss of capture.
 */
#include "CExtComboBoxFilterPopupListBox.h"

#include "CExtPopupMenuWnd.h"
#include "ExtControlsInternal.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CExtComboBoxFilterPopupListBox, CListBox)

namespace {

// Includes the frame and erases at once, so a redraw with these flags also repaints the non-client
// grip band.
const UINT kFilterListRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME;
// The band below the list that holds the size grip.
const int kGripBand = 14;

} // namespace

// The combo's window handle starts null, so IsComboAlive stays false, and items are neither drawn
// nor measured, until the handle is set after construction.
CExtComboBoxFilterPopupListBox::CExtComboBoxFilterPopupListBox(CExtComboBoxBase* pCombo)
    : m_hWndCombo(nullptr)
    , m_pCombo(pCombo)
    , m_nSizingFlags(0)
    , m_ptLast{0, 0}
    , m_hCursorWidth(::LoadCursor(nullptr, IDC_SIZEWE))
    , m_hCursorHeight(::LoadCursor(nullptr, IDC_SIZENS))
    , m_hCursorCorner(::LoadCursor(nullptr, IDC_SIZENWSE))
{
}

CExtComboBoxFilterPopupListBox::~CExtComboBoxFilterPopupListBox()
{
    // The cursors are shared system cursors: nothing to destroy.
    ClearEntries();
}

// Guards the calls into the combo for drawing, measuring and committing. It needs the window
// handle as well as the pointer, because the pointer alone does not show that the combo's window
// still exists.
bool CExtComboBoxFilterPopupListBox::IsComboAlive() const
{
    return m_pCombo != nullptr && m_hWndCombo != nullptr && ::IsWindow(m_hWndCombo);
}

// The list owns its entry records. Emptying the vector after the deletes keeps GetEntry from
// handing out freed pointers.
void CExtComboBoxFilterPopupListBox::ClearEntries()
{
    for (LB_ITEM* p : m_arrEntries)
        delete p;
    m_arrEntries.clear();
}

// Returns null for an index outside the records, including LB_ERR (-1), so callers can pass a list
// box result straight in.
CExtComboBoxFilterPopupListBox::LB_ITEM* CExtComboBoxFilterPopupListBox::GetEntry(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetEntryCount())
        return nullptr;
    return m_arrEntries[static_cast<size_t>(nIndex)];
}

bool CExtComboBoxFilterPopupListBox::IsEntryEnabled(int nIndex) const
{
    // An entry without a record (records out of step with the items) counts as enabled, as
    // the combo's own items do.
    LB_ITEM* p = GetEntry(nIndex);
    return p == nullptr || p->m_pComboItem == nullptr || p->m_pComboItem->IsEnabled();
}

// Takes client coordinates but tests against the whole window, so points in the non-client band
// count too. Points outside the window give HIT_NOWHERE; inside ones that touch no sizing zone
// give HIT_CLIENT, even when they lie on the band.
int CExtComboBoxFilterPopupListBox::HitTestFrame(POINT ptClient) const
{
    if (m_hWnd == nullptr)
        return HIT_NOWHERE;
    POINT pt = ptClient;
    ::ClientToScreen(m_hWnd, &pt);
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    if (!::PtInRect(&rc, pt))
        return HIT_NOWHERE;
    // The corner goes first because its outermost pixels would also pass the bottom and right
    // tests below. With scroll bar metrics of 17, it covers the last 17 by 17 pixels of the
    // window.
    if (pt.x >= rc.right - ::GetSystemMetrics(SM_CXVSCROLL) && pt.y >= rc.bottom - ::GetSystemMetrics(SM_CYVSCROLL))
        return HIT_CORNER;
    if (pt.y >= rc.bottom - ::GetSystemMetrics(SM_CYEDGE))
        return HIT_BOTTOM;
    if (pt.x >= rc.right - ::GetSystemMetrics(SM_CXEDGE))
        return HIT_RIGHT;
    return HIT_CLIENT;
}

// Button down only starts a drag or swallows the click; the choice is made on button up. Returns
// true when the message is used up and must not reach the list box.
bool CExtComboBoxFilterPopupListBox::OnMouseClick(POINT pt, bool bDown, int nButton)
{
    if (nButton != 1 || m_hWnd == nullptr)
        return false;
    HWND hWnd = m_hWnd;
    if (bDown || m_nSizingFlags != 0) {
        const int nHit = HitTestFrame(pt);
        // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED, whose
        // handler would treat a set flag as an interrupted drag and send WM_CANCELMODE.
        m_nSizingFlags = 0;
        m_ptLast = POINT{0, 0};
        if (!bDown) {
            if (::GetCapture() == hWnd)
                ::ReleaseCapture();
            return nHit == HIT_CLIENT;
        }
        if (nHit == HIT_CORNER)
            m_nSizingFlags = 0x03;
        else if (nHit == HIT_RIGHT)
            m_nSizingFlags = 0x01;
        else if (nHit == HIT_BOTTOM)
            m_nSizingFlags = 0x02;
        if (m_nSizingFlags != 0) {
            m_ptLast = pt;
            // Capture keeps the mouse moves coming when the pointer leaves the window, which
            // enlarging it requires.
            if (::GetCapture() != hWnd)
                ::SetCapture(hWnd);
            return true;
        }
        return nHit == HIT_CLIENT;
    }
    if (GetEntryCount() > 0) {
        const LRESULT r = ::SendMessageA(hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
        const int nIndex = static_cast<int>(LOWORD(r));
        // A nonzero high word means the point is outside the client area and the low word is just
        // the nearest item, so such a release commits nothing. A disabled entry is not committed
        // either, and the popup stays as it is.
        if (HIWORD(r) == 0 && IsEntryEnabled(nIndex)) {
            ::SendMessageA(hWnd, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
            if (IsComboAlive())
                m_pCombo->CommitFilterSelection();
        }
    }
    return true;
}

// Without a drag, moves the selection to the entry under the pointer; during a drag, resizes the
// window. Returning false leaves the message to the list box.
bool CExtComboBoxFilterPopupListBox::OnMouseMoveTrack(POINT pt)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || IsPopupMenuActive()
        || !IsSameActiveWindowChain(hWnd, ::GetActiveWindow(), true, true, true))
        return false;
    const int nHit = HitTestFrame(pt);
    if (m_nSizingFlags == 0) {
        if (nHit != HIT_CLIENT)
            return true;
        // Windows can send a mouse move without real movement. Ignoring an unchanged point keeps
        // it from overriding a selection just made by keyboard.
        if ((pt.x != m_ptLast.x || pt.y != m_ptLast.y) && GetEntryCount() > 0) {
            const LRESULT r = ::SendMessageA(hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
            int nIndex = static_cast<int>(LOWORD(r));
            // Outside the client area the nearest item is pushed one further, which makes the list
            // scroll. With 10 entries, top index 2 and nearest item 8, the selection goes to 9;
            // with nearest item 2 it goes to 1. The clamp keeps the result within the entries.
            if (HIWORD(r) != 0) {
                const int nTop = static_cast<int>(::SendMessageA(hWnd, LB_GETTOPINDEX, 0, 0));
                const int nCount = GetEntryCount();
                if (nIndex > nTop && nIndex >= nCount - 2)
                    ++nIndex;
                else if (nIndex <= nTop && nTop > 0)
                    --nIndex;
                nIndex = std::max(0, std::min(nIndex, nCount - 1));
            }
            m_ptLast = pt;
            // Redraw is off while the selection changes, so the list box does not paint in
            // between; the list and its frame are then painted in one go.
            if (nIndex != static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0))) {
                ::SendMessageA(hWnd, WM_SETREDRAW, FALSE, 0);
                ::SendMessageA(hWnd, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
                ::SendMessageA(hWnd, WM_SETREDRAW, TRUE, 0);
                ::RedrawWindow(hWnd, nullptr, nullptr, kFilterListRedrawAll);
            }
        }
        return true;
    }
    if ((pt.x == m_ptLast.x && pt.y == m_ptLast.y) || m_hWndCombo == nullptr || !::IsWindow(m_hWndCombo))
        return true;
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    const RECT rcBefore = rcWnd;
    // Without a combo the limits are 40 by 20 at least and no maximum; a negative maximum means
    // unlimited.
    const SIZE sizeMin = m_pCombo != nullptr ? m_pCombo->GetFilterPopupMinSize() : SIZE{40, 20};
    const SIZE sizeMax = m_pCombo != nullptr ? m_pCombo->GetFilterPopupMaxSize() : SIZE{-1, -1};
    // The last point advances only when a step is applied. From x 100 to 110 the window grows by
    // 10 and 110 becomes the new base. Moves beyond a limit leave the base alone, so the edge
    // lines up with the pointer again when it returns.
    if ((m_nSizingFlags & 0x01) != 0 && pt.x > sizeMin.cx && (sizeMax.cx < 0 || pt.x < sizeMax.cx)) {
        rcWnd.right += pt.x - m_ptLast.x;
        m_ptLast.x = pt.x;
    }
    if ((m_nSizingFlags & 0x02) != 0 && pt.y > sizeMin.cy && (sizeMax.cy < 0 || pt.y < sizeMax.cy)) {
        rcWnd.bottom += pt.y - m_ptLast.y;
        m_ptLast.y = pt.y;
    }
    if (!::EqualRect(&rcWnd, &rcBefore)) {
        ::SetWindowPos(hWnd, nullptr, 0, 0, rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
        ::InvalidateRect(hWnd, nullptr, FALSE);
        ::UpdateWindow(hWnd);
    }
    return true;
}

// Moves the selection only; nothing is committed here. Keys not listed return false and go on to
// the list box.
bool CExtComboBoxFilterPopupListBox::OnKey(UINT nVirtKey)
{
    HWND hWnd = m_hWnd;
    const int nCount = static_cast<int>(::SendMessageA(hWnd, LB_GETCOUNT, 0, 0));
    const int nSel = static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0));
    // Scans from nFrom to nTo inclusive, in either direction, and gives -1 if no entry is enabled.
    // With 5 entries, entry 3 disabled and 2 selected, Down scans 3 to 4 and lands on 4.
    auto firstEnabled = [&](int nFrom, int nTo) {
        const int nStep = nFrom <= nTo ? 1 : -1;
        for (int i = nFrom;; i += nStep) {
            if (i >= 0 && i < nCount && IsEntryEnabled(i))
                return i;
            if (i == nTo)
                return -1;
        }
    };
    int nTarget = -1;
    switch (nVirtKey) {
    case VK_PRIOR:
    case VK_HOME:
        if (nCount >= 2)
            nTarget = firstEnabled(0, nCount - 2);
        break;
    case VK_NEXT:
    case VK_END:
        if (nCount >= 1)
            nTarget = firstEnabled(nCount - 1, 0);
        break;
    case VK_UP:
    case VK_LEFT:
        if (nCount < 1)
            break;
        // Up and Down do not wrap: at either end they test just the entry they are on. With no
        // selection, Up starts from the last entry and Down from the first.
        if (nSel >= 0)
            nTarget = nSel == 0 ? firstEnabled(0, 0) : firstEnabled(nSel - 1, 0);
        else
            nTarget = firstEnabled(nCount - 1, 0);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        if (nCount < 1)
            break;
        if (nSel >= 0)
            nTarget = nSel == nCount - 1 ? firstEnabled(nCount - 1, nCount - 1) : firstEnabled(nSel + 1, nCount - 1);
        else
            nTarget = firstEnabled(0, nCount - 1);
        break;
    default:
        return false;
    }
    // A target of -1 leaves the selection unchanged, yet the key still counts as handled.
    if (nTarget >= 0)
        ::SendMessageA(hWnd, LB_SETCURSEL, static_cast<WPARAM>(nTarget), 0);
    return true;
}

void CExtComboBoxFilterPopupListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS == nullptr || !IsComboAlive() || m_hWnd == nullptr)
        return;
    if ((GetStyle() & (LBS_HASSTRINGS | LBS_MULTICOLUMN)) == 0)
        return;
    const int nIndex = static_cast<int>(lpDIS->itemID);
    LB_ITEM* pEntry = GetEntry(nIndex);
    // An entry without a combo record has nothing to draw. This return comes before the DC is
    // attached, so there is nothing to detach.
    if (pEntry == nullptr || pEntry->m_pComboItem == nullptr)
        return;
    CDC dc;
    dc.Attach(lpDIS->hDC);
    RECT rcItem = lpDIS->rcItem;
    // The last entry's background reaches down to the client bottom, since an owner-drawn list
    // skips WM_ERASEBKGND. If it ends at 60 in a client area 100 high, the fill runs to 100, while
    // the content keeps its own rectangle.
    if (nIndex == GetEntryCount() - 1) {
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        rcItem.bottom = std::max(rcItem.bottom, rcClient.bottom);
    }
    if (lpDIS->itemAction == ODA_DRAWENTIRE || lpDIS->itemAction == ODA_SELECT) {
        CExtPaintManager* pPM = m_pCombo->BridgePaintManager();
        HBRUSH hBrush = ::CreateSolidBrush(pPM != nullptr ? pPM->LookupColor(COLOR_WINDOW, m_pCombo)
                                                          : ::GetSysColor(COLOR_WINDOW));
        ::FillRect(lpDIS->hDC, &rcItem, hBrush);
        ::DeleteObject(hBrush);
    }
    m_pCombo->DrawLbItem(dc, lpDIS->rcItem, m_pCombo->GetItemMargins(nIndex), lpDIS->itemState,
                         pEntry->m_pComboItem);
    // The DC belongs to the caller; without the detach, the CDC destructor would delete it.
    dc.Detach();
}

void CExtComboBoxFilterPopupListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (IsComboAlive())
        m_pCombo->MeasureLbItem(lpMIS);
}

void CExtComboBoxFilterPopupListBox::PaintOwnerDrawn()
{
    HWND hWnd = m_hWnd;
    const bool bAlive = IsComboAlive();
    // With the combo gone the count is passed as 0, because DrawItem could not draw the entries
    // anyway.
    const int nCount = bAlive ? static_cast<int>(::SendMessageA(hWnd, LB_GETCOUNT, 0, 0)) : 0;
    extctl::PaintOwnerDrawnList(hWnd, bAlive ? m_pCombo : nullptr, nCount, [&](DRAWITEMSTRUCT& dis) {
        DrawItem(&dis);
        return true;
    });
}

// Paints the area around the client and the scroll bars, with the size grip. Coordinates are
// shifted to the window's top left corner, which is the origin of a window DC.
void CExtComboBoxFilterPopupListBox::PaintNonClient()
{
    HWND hWnd = m_hWnd;
    RECT rcWnd, rcClient;
    ::GetWindowRect(hWnd, &rcWnd);
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    if (::EqualRect(&rcWnd, &rcClient))
        return;
    ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
    ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
    HDC hDC = ::GetWindowDC(hWnd);
    if (hDC == nullptr)
        return;
    COLORREF clrFill = ::GetSysColor(COLOR_WINDOW);
    if (IsComboAlive())
        if (CExtPaintManager* pPM = m_pCombo->BridgePaintManager())
            clrFill = pPM->LookupColor(COLOR_WINDOW, m_pCombo);
    HBRUSH hBrush = ::CreateSolidBrush(clrFill);
    const DWORD dwStyle = GetStyle();
    // The square between two scroll bars belongs to neither. It must be filled before the clipping
    // below, which excludes it together with the bars.
    if ((dwStyle & WS_VSCROLL) != 0 && (dwStyle & WS_HSCROLL) != 0) {
        const RECT rcCorner = {rcClient.right, rcClient.bottom, rcClient.right + ::GetSystemMetrics(SM_CXVSCROLL),
                               rcClient.bottom + ::GetSystemMetrics(SM_CYHSCROLL)};
        ::FillRect(hDC, &rcCorner, hBrush);
    }
    RECT rcExclude = rcClient;
    if ((dwStyle & WS_VSCROLL) != 0)
        rcExclude.right += ::GetSystemMetrics(SM_CXVSCROLL);
    if ((dwStyle & WS_HSCROLL) != 0)
        rcExclude.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    ::ExcludeClipRect(hDC, rcExclude.left, rcExclude.top, rcExclude.right, rcExclude.bottom);
    // Shrinking by one pixel leaves the outermost line of the window as the default painting drew
    // it.
    RECT rcInner = rcWnd;
    ::InflateRect(&rcInner, -1, -1);
    ::FillRect(hDC, &rcInner, hBrush);
    ::DeleteObject(hBrush);
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        pPM->PaintResizingGripper(*CDC::FromHandle(hDC), rcInner, this, 0);
    ::SelectClipRgn(hDC, nullptr);
    ::ReleaseDC(hWnd, hDC);
}

LRESULT CExtComboBoxFilterPopupListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    const bool bOwnerDrawn = (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    switch (message) {
    case LB_ADDSTRING:
    case LB_ADDFILE:
    case LB_INSERTSTRING: {
        const LRESULT r = message == LB_ADDFILE ? CListBox::WindowProc(LB_ADDSTRING, 0, lParam)
                                                : CListBox::WindowProc(message, wParam, lParam);
        // The returned index is the real position, which in a sorted list need not be the end, so
        // the record goes there. The clamp to the vector's size avoids an insert past its end if
        // records and items differ in number.
        if (r != LB_ERR && r >= 0) {
            const size_t nAt = std::min(static_cast<size_t>(r), m_arrEntries.size());
            m_arrEntries.insert(m_arrEntries.begin() + static_cast<std::ptrdiff_t>(nAt), new LB_ITEM);
        }
        return r;
    }
    case LB_DELETESTRING: {
        const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        // The record goes only after the list box has deleted its string, so a refused delete
        // leaves both in step.
        if (r != LB_ERR && wParam < m_arrEntries.size()) {
            delete m_arrEntries[wParam];
            m_arrEntries.erase(m_arrEntries.begin() + static_cast<std::ptrdiff_t>(wParam));
        }
        return r;
    }
    case LB_RESETCONTENT: {
        const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        ClearEntries();
        return r;
    }
    case WM_NCCALCSIZE:
        // Cut before the default handling, so borders and scroll bars are laid out above the band.
        // The cast fits both forms of the message, as NCCALCSIZE_PARAMS also begins with the
        // window rectangle. A window 200 high leaves 186 for them.
        if (lParam != 0)
            reinterpret_cast<RECT*>(lParam)->bottom -= kGripBand;
        break;
    case WM_NCPAINT: {
        const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            PaintNonClient();
        return r;
    }
    case WM_NCHITTEST: {
        // The casts to short keep negative screen coordinates, which occur on monitors left of or
        // above the primary one.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ScreenToClient(hWnd, &pt);
        if (HitTestFrame(pt) == HIT_CLIENT)
            break;
        // Reporting the sizing zones as client area makes Windows send ordinary client mouse
        // messages there, which drive the drag handled here.
        return HTCLIENT;
    }
    case WM_SETCURSOR: {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hWnd, &pt);
        switch (HitTestFrame(pt)) {
        case HIT_CORNER: ::SetCursor(m_hCursorCorner); return TRUE;
        case HIT_RIGHT: ::SetCursor(m_hCursorWidth); return TRUE;
        case HIT_BOTTOM: ::SetCursor(m_hCursorHeight); return TRUE;
        default: break;
        }
        break;
    }
    case WM_MOUSEACTIVATE:
        // Refusing activation leaves the currently active window active when the popup is clicked.
        if ((GetStyle() & 0x10000) == 0)
            return MA_NOACTIVATE;
        break;
    case WM_ACTIVATEAPP: {
        const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        // Switching to another application ends a running drag.
        if (wParam == 0 && ::IsWindow(hWnd))
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return r;
    }
    case WM_CANCELMODE: {
        const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        // Releasing the capture with a sizing flag still set brings a nested WM_CANCELMODE through
        // WM_CAPTURECHANGED. It goes no deeper, since by then the capture is gone and the nested
        // call clears the flags.
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
        m_nSizingFlags = 0;
        m_ptLast = POINT{0, 0};
        if (::IsWindow(hWnd)) {
            ::InvalidateRect(hWnd, nullptr, TRUE);
            ::UpdateWindow(hWnd);
        }
        return r;
    }
    case WM_CAPTURECHANGED: {
        const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        // Reached with a flag set only when a drag loses its capture without a button up, because
        // OnMouseClick clears the flags first.
        if (::IsWindow(hWnd) && ::GetCapture() != hWnd && m_nSizingFlags != 0)
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return r;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: {
        const bool bDown = message != WM_LBUTTONUP && message != WM_NCLBUTTONUP;
        if (OnMouseClick(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}, bDown, 1))
            return 0;
        break;
    }
    case WM_MOUSEMOVE:
        if (OnMouseMoveTrack(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}))
            return 0;
        break;
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_ERASEBKGND:
        // Claiming the erase as done avoids flicker; DrawItem fills the background behind each
        // entry itself.
        if (bOwnerDrawn)
            return 1;
        break;
    case WM_PAINT:
        if (bOwnerDrawn) {
            PaintOwnerDrawn();
            return 1;
        }
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
