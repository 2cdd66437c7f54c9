// CExtTreeCtrl: the window procedure, mouse and keyboard input, hot tracking, the
// content-expand pop-up and the in-place editors.
#include "CExtTreeCtrl.h"

#include "CExtListCtrl.h"

#include <algorithm>
#include <cstring>

// The drag detection of the control bars: true when the pointer left the drag rectangle
// before the release.
bool ExtDetectDragStart(HWND hWnd, CPoint ptClient, UINT nReleaseMsg);

namespace {

// GetKeyState reports the key as it was when the current message was queued, not as it is
// physically now. The high bit means down; the low bit is a toggle state and is masked out.
bool TreeInputKeyDown(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// With these flags SetWindowPos changes neither position, size, order nor activation. It only
// makes the window recompute its non-client area, which a style change through SetWindowLong does
// not do by itself.
const UINT s_nTreeInputFrameChanged =
    SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// The item fields that every notification to the parent carries. Text is added separately where it
// is needed, since it needs a buffer.
const UINT s_nTreeInputItemMask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN;

} // namespace

// ---- life ----------------------------------------------------------------------------

void CExtTreeCtrl::PreSubclassWindow()
{
    CTreeCtrl::PreSubclassWindow();
    std::fill(std::begin(m_arrLastActions), std::end(m_arrLastActions), 0);
    BuildFonts();
    // Clipping children keeps the tree's own painting from drawing over an open in-place editor,
    // which is a child window of the tree.
    const LONG nStyle = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    ::SetWindowLongA(m_hWnd, GWL_STYLE, nStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, s_nTreeInputFrameChanged);
    RepositionBars(0, 0xFFFF, 0);
}

// The items go with the window, so every handle and per-item record kept here would dangle. They
// are cleared before the base class finishes, which leaves nothing that a later attach could
// mistake for a live item.
void CExtTreeCtrl::PostNcDestroy()
{
    std::fill(std::begin(m_arrLastActions), std::end(m_arrLastActions), 0);
    TreeItemInfoRemoveAll();
    DeleteFonts();
    m_hItemAnchor = m_hItemInsertMark = nullptr;
    m_hWndEditor = nullptr;
    m_hItemEdited = nullptr;
    m_hItemDelayedFocus = nullptr;
    CTreeCtrl::PostNcDestroy();
}

// ---- the window procedure ------------------------------------------------------------

LRESULT CExtTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pop-up asks the tree to draw the clipped label into the pop-up's own DC. The test
    // against 0 keeps WM_NULL from matching should the message id itself be 0.
    if (message == CExtContentExpandWnd::g_nMsgPaintItemContent && message != 0) {
        auto* pData = reinterpret_cast<CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA*>(wParam);
        RECT rcRow, rcLabel;
        // Without a DC, a hot item or a layout there is nothing to draw, yet the message still
        // counts as handled and returns 1.
        if (pData == nullptr || pData->m_pDC == nullptr || m_hItemHot == nullptr ||
            !TreeItemCalcLayout(m_hItemHot, &rcRow, nullptr, nullptr, nullptr, nullptr, &rcLabel, nullptr, nullptr))
            return 1;
        CDC& dc = *pData->m_pDC;
        // The row is painted with its usual tree coordinates, and the viewport shift moves the
        // label onto the pop-up. With a label at x = 40 and the target at x = 2 the offset is -38,
        // so what is drawn at 40 lands at 2. RestoreDC undoes the shift, font and colours
        // together.
        const int nSaved = ::SaveDC(dc.GetSafeHdc());
        ::OffsetViewportOrgEx(dc.GetSafeHdc(), pData->m_rcItem.left - rcLabel.left, pData->m_rcItem.top - rcLabel.top, nullptr);
        if (m_fonts[0].GetSafeHandle() == nullptr)
            BuildFonts();
        ::SelectObject(dc.GetSafeHdc(), m_fonts[0].GetSafeHandle());
        ::SetTextColor(dc.GetSafeHdc(), ::GetSysColor(COLOR_BTNTEXT));
        ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
        // An empty ExtTextOut with ETO_OPAQUE fills the label rectangle with the background
        // colour, which saves creating a brush. The old colour is put back before the item is
        // painted.
        const COLORREF clrOld = ::SetBkColor(dc.GetSafeHdc(), BackgroundColor());
        ::ExtTextOutA(dc.GetSafeHdc(), 0, 0, ETO_OPAQUE, &rcLabel, nullptr, 0, nullptr);
        ::SetBkColor(dc.GetSafeHdc(), clrOld);
        OnPaintTreeItem(m_hItemHot, dc, rcRow, OnQueryWindowFocusedState(), !OnQueryItemEnabled(m_hItemHot),
                        IsItemSelected(m_hItemHot), m_hItemHot == GetSelectedItem(), m_hItemHot == GetDropHilightItem());
        ::RestoreDC(dc.GetSafeHdc(), nSaved);
        return 1;
    }
    // The halves are cast to short because client coordinates turn negative while the mouse is
    // captured: 0xFFFB has to read as -5, not 65531.
    const CPoint ptClient(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    // A press on a scroll bar or the border ends a running edit and takes the focus first; the
    // base class then handles the press itself.
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        ::SetFocus(m_hWnd);
        break;
    // The native control inserts first, because its result is the handle under which the new
    // item's record is stored.
    case TVM_INSERTITEMA:
    case TVM_INSERTITEMW: {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        m_wndContentExpand.Deactivate();
        if (m_hWndEditor != nullptr)
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        if (lResult != 0) {
            HTREEITEM hNew = reinterpret_cast<HTREEITEM>(lResult);
            // A deleted item's handle value can be given out again, so any record still stored
            // under it is removed before the map entry is overwritten.
            TreeItemInfoRemove(hNew);
            m_mapItems[hNew] = new TREEITEMINFO_t;
        }
        return lResult;
    }
    case TVM_DELETEITEM: {
        HTREEITEM hItem = reinterpret_cast<HTREEITEM>(lParam);
        // Whether the pending focus item lies in the doomed branch has to be found out now: once
        // the items are deleted the parent chain can no longer be walked. A null handle or
        // TVI_ROOT stands for the whole tree.
        const bool bDelayed = m_hItemDelayedFocus != nullptr &&
                              (hItem == nullptr || hItem == TVI_ROOT || IsAncestorItem(hItem, m_hItemDelayedFocus));
        // The records go before the items do, since finding the branch needs the items to be still
        // there.
        TreeItemInfoRemoveBranch(hItem);
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (bDelayed) {
            m_hItemDelayedFocus = nullptr;
            ::KillTimer(m_hWnd, m_nDelayedFocusTimerID);
            ::KillTimer(m_hWnd, m_nClickToEditTimerID);
        }
        m_wndContentExpand.Deactivate();
        if (m_hWndEditor != nullptr)
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        return lResult;
    }
    case TVM_EXPAND: {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        m_wndContentExpand.Deactivate();
        return lResult;
    }
    // The native label editor is bypassed. The tree makes its own edit window and returns its
    // handle, which is what callers of this message expect.
    case TVM_EDITLABELA:
    case TVM_EDITLABELW:
        return reinterpret_cast<LRESULT>(EditLabelImpl(reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM:
        // The drop highlight lives in m_hItemDropHilite and the native control is not told about
        // it. An unknown handle is refused, null clears the highlight, and just the old and the
        // new row are repainted.
        if (wParam == TVGN_DROPHILITE) {
            HTREEITEM hItem = reinterpret_cast<HTREEITEM>(lParam);
            if (hItem != nullptr && !ItemExists(hItem))
                return FALSE;
            if (hItem != m_hItemDropHilite) {
                InvalidateItemRow(m_hItemDropHilite);
                m_hItemDropHilite = hItem;
                InvalidateItemRow(hItem);
            }
            return TRUE;
        }
        break;
    // Has to be answered from the same member that TVM_SELECTITEM sets, because the native control
    // does not know the highlight.
    case TVM_GETNEXTITEM:
        if (wParam == TVGN_DROPHILITE)
            return reinterpret_cast<LRESULT>(m_hItemDropHilite);
        break;
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(m_hWndEditor != nullptr && ::IsWindow(m_hWndEditor) ? m_hWndEditor : nullptr);
    // Mirrors the mark for the tree's own painting and then passes the message on. Bit 1 of
    // m_nStateFlags holds whether wParam was non-zero, which means the mark goes after the item. A
    // handle that does not exist counts as no mark.
    case TVM_SETINSERTMARK: {
        HTREEITEM hItem = reinterpret_cast<HTREEITEM>(lParam);
        if (!ItemExists(hItem))
            hItem = nullptr;
        // Both sides are reduced to bool before the comparison, so any non-zero wParam equals a
        // set bit and repeating the same mark causes no repaint.
        const bool bChanged = hItem != m_hItemInsertMark || ((m_nStateFlags & 1) != 0) != (wParam != 0);
        m_hItemInsertMark = hItem;
        m_nStateFlags = static_cast<BYTE>(wParam != 0 ? (m_nStateFlags | 1) : (m_nStateFlags & ~1));
        if (bChanged && ::IsWindowVisible(m_hWnd))
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    }
    case TVM_SETINSERTMARKCOLOR:
        if (::IsWindowVisible(m_hWnd))
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    // The base class sees the command first; a notification with code 4 from the current editor
    // then ends the edit.
    case WM_COMMAND: {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        m_wndContentExpand.Deactivate();
        if (HIWORD(wParam) == 4 && lParam != 0 && reinterpret_cast<HWND>(lParam) == m_hWndEditor)
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        return lResult;
    }
    case WM_PAINT:
        DoPaint();
        return 0;
    // Claims the background as erased, so DoPaint alone is responsible for every pixel and the
    // rows do not flicker between erase and paint.
    case WM_ERASEBKGND:
        return 1;
    // Items are painted differently with and without focus, so the change is drawn at once and the
    // frame is repainted along with it.
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        if (message == WM_KILLFOCUS)
            m_wndContentExpand.Deactivate();
        return lResult;
    }
    case WM_SETFONT:
    case WM_SETTINGCHANGE: {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        BuildFonts();
        return lResult;
    }
    // A minimised window has no useful client area, so the bars keep their layout until it is
    // restored.
    case WM_SIZE: {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (wParam != SIZE_MINIMIZED)
            RepositionBars(0, 0xFFFF, 0);
        return lResult;
    }
    case WM_STYLECHANGING:
        m_wndContentExpand.Deactivate();
        break;
    // Buttons are coded 1 left, 2 right, 4 middle, and actions 0 press, 1 release, 2 double click.
    // MouseDispatch decides whether the native control gets to see the message, hence the plain
    // return of 0.
    case WM_LBUTTONDOWN:
        MouseDispatch(1, 0, wParam, lParam, message);
        return 0;
    case WM_LBUTTONUP:
        MouseDispatch(1, 1, wParam, lParam, message);
        return 0;
    case WM_LBUTTONDBLCLK:
        MouseDispatch(1, 2, wParam, lParam, message);
        return 0;
    case WM_RBUTTONDOWN:
        MouseDispatch(2, 0, wParam, lParam, message);
        return 0;
    case WM_RBUTTONUP:
        MouseDispatch(2, 1, wParam, lParam, message);
        return 0;
    case WM_RBUTTONDBLCLK:
        MouseDispatch(2, 2, wParam, lParam, message);
        return 0;
    case WM_MBUTTONDOWN:
        MouseDispatch(4, 0, wParam, lParam, message);
        return 0;
    case WM_MBUTTONUP:
        MouseDispatch(4, 1, wParam, lParam, message);
        return 0;
    case WM_MBUTTONDBLCLK:
        MouseDispatch(4, 2, wParam, lParam, message);
        return 0;
    case WM_MOUSEMOVE:
        OnTreeMouseMove(static_cast<UINT>(wParam), ptClient.x, ptClient.y);
        return 0;
    // The rows are about to move away from under the editor, so the edit is ended before the
    // native control scrolls.
    case WM_MOUSEWHEEL:
        if (m_hWndEditor != nullptr)
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        break;
    case WM_KEYDOWN:
        OnKeyDownImpl(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_SETCURSOR:
        // wParam is the window under the pointer. For a child such as an editor the answer is 0,
        // which lets that child go on and set its own cursor; 1 stops further processing.
        if (reinterpret_cast<HWND>(wParam) == m_hWnd) {
            CPoint pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(m_hWnd, &pt);
            UINT nFlags = 0;
            HTREEITEM hItem = TreeItemHitTest(pt, nFlags);
            OnTreeItemSetCursor(hItem, nFlags);
            return 1;
        }
        return 0;
    case WM_ACTIVATEAPP: {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (wParam == 0)
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        return lResult;
    }
    // The common way to end an edit: scrolling, inserting, deleting, focus changes in the editors
    // and application switches all send this message instead of touching the editor directly.
    case WM_CANCELMODE: {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        OnCancelModeImpl();
        return lResult;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // Ends the edit before the scroll, as its rectangle would no longer match the row, and
        // takes the focus back from the editor that has just gone.
        if (m_hWndEditor != nullptr) {
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            ::SetFocus(m_hWnd);
        }
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (message == WM_HSCROLL)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return lResult;
    }
    case WM_TIMER:
        if (wParam == m_nDelayedFocusTimerID) {
            ::KillTimer(m_hWnd, m_nDelayedFocusTimerID);
            // The caret may have moved on since the timer was set; the delayed notification goes
            // out only if the item is still the caret.
            if (m_hItemDelayedFocus != nullptr && m_hItemDelayedFocus == GetSelectedItem())
                OnTreeItemDelayedFocus(m_hItemDelayedFocus, false, false);
            return 0;
        }
        if (wParam == m_nClickToEditTimerID) {
            ::KillTimer(m_hWnd, m_nClickToEditTimerID);
            // Both the slow second click and F2 arrive here. The edit starts on whatever item is
            // the caret now, not on the one that was clicked.
            if (HTREEITEM hCaret = GetSelectedItem())
                ::SendMessageA(m_hWnd, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hCaret));
            return 0;
        }
        // Polls the pointer while the content pop-up is shown, since leaving for another window
        // need not produce a mouse move here.
        if (wParam == ContentExpandTimerID) {
            CPoint pt;
            ::GetCursorPos(&pt);
            HWND hUnder = ::WindowFromPoint(pt);
            RECT rcClient;
            ClientRect(rcClient);
            ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
            // The null tests matter: with no window under the pointer and no pop-up or editor
            // open, null would equal null and the pointer would count as being over the tree.
            const bool bOurs = hUnder == m_hWnd || (hUnder != nullptr && hUnder == m_wndContentExpand.GetSafeHwnd()) ||
                               (hUnder != nullptr && hUnder == m_hWndEditor);
            if (bOurs && ::PtInRect(&rcClient, pt))
                return 0;
            ::KillTimer(m_hWnd, ContentExpandTimerID);
            ::ScreenToClient(m_hWnd, &pt);
            // Feeds in an artificial move. Its hit test finds no item outside the tree, which
            // drops the hot item, the mouse capture and the pop-up in the usual way.
            OnTreeMouseMove(0, pt.x, pt.y);
            return 0;
        }
        break;
    case WM_CONTEXTMENU: {
        // A request that comes from a child window, such as an editor, is left to the default
        // handling.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            break;
        CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ::ScreenToClient(m_hWnd, &pt);
        UINT nFlags = 0;
        HTREEITEM hItem = TreeItemHitTest(pt, nFlags);
        // The drop highlight marks the item for as long as the menu handler runs. That handler may
        // destroy the tree, so the window is checked before the highlight is cleared.
        if (hItem != nullptr) {
            ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(hItem));
            OnTreeItemContextMenu(hItem, pt.x, pt.y, nFlags);
            if (::IsWindow(m_hWnd))
                ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
        }
        return 0;
    }
    default:
        break;
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

// Bit 2 of m_nStateFlags guards against re-entry. OnInplaceControlCancel sends WM_CANCELMODE to
// the editor, the edit answers with WM_CANCELMODE to the tree, and that nested call has to return
// at once instead of cancelling again.
void CExtTreeCtrl::OnCancelModeImpl()
{
    if ((m_nStateFlags & 2) != 0)
        return;
    m_nStateFlags |= 2;
    ::KillTimer(m_hWnd, m_nClickToEditTimerID);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    OnInplaceControlCancel();
    m_nStateFlags &= ~2;
}

// ---- mouse ---------------------------------------------------------------------------

void CExtTreeCtrl::MouseDispatch(int nButton, int nAction, WPARAM wParam, LPARAM lParam, UINT message)
{
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    UINT nFlags = 0;
    // The item is looked up before the handler runs. Right after that any pending click-to-edit
    // timer is stopped, so the second press of a double click keeps the editor from opening.
    HTREEITEM hItem = TreeItemHitTest(pt, nFlags);
    ::KillTimer(m_hWnd, m_nClickToEditTimerID);
    // The handle is copied because a click handler may destroy the tree; after that no member may
    // be touched.
    const HWND hWnd = m_hWnd;
    const bool bHandled = OnTreeMouseClick(hItem, nFlags, nButton, nAction, static_cast<UINT>(wParam), pt.x, pt.y);
    if (!::IsWindow(hWnd))
        return;
    // Slot 0 is left, 1 middle, 2 right. It is written after the handler, so that OnTreeMouseClick
    // still sees the previous action: on a release it can tell a plain press (0) from a double
    // click (2).
    m_arrLastActions[nButton == 1 ? 0 : (nButton == 4 ? 1 : 2)] = nAction;
    if (!bHandled)
        CTreeCtrl::WindowProc(message, wParam, lParam);
}

// Returns true when the click is used up; false, given for a click on no item, passes the message
// on to the native control. Presses and releases both run through the whole method, so each branch
// has to say which of the two it acts on.
bool CExtTreeCtrl::OnTreeMouseClick(HTREEITEM hItem, UINT nHitFlags, int nButton, int nAction, UINT nMouseKeys,
                                    int x, int y)
{
    if (hItem == nullptr || m_hWnd == nullptr)
        return false;
    const HWND hWnd = m_hWnd;
    const DWORD dwStyle = GetStyle();
    const bool bEnabled = OnQueryItemEnabled(hItem);
    const bool bFocusDisabled = (m_dwBehaviour & TreeFocusDisabledItems) != 0;
    const bool bSelectDisabled = (m_dwBehaviour & TreeSelectDisabledItems) != 0;
    // The parent hears of the press or double click before anything changes, and a non-zero answer
    // suppresses the tree's own reaction. Releases are not announced.
    if ((nButton == 1 || nButton == 2) && (nAction == 0 || nAction == 2)) {
        const UINT nCode = nButton == 1 ? (nAction == 0 ? NM_CLICK : NM_DBLCLK) : (nAction == 0 ? NM_RCLICK : NM_RDBLCLK);
        if (SendItemNotify(nCode, hItem, s_nTreeInputItemMask, CPoint(x, y)) != 0 || !::IsWindow(hWnd))
            return true;
    }
    if (nButton == 1) {
        // Remembers where the press happened. A release acts only on that same item, so pressing
        // on one row and letting go over another does nothing.
        if (nAction == 0)
            g_hItemPressed = hItem;
        if (nAction == 2) {
            // Clearing the pressed item makes the release that follows the double click fall out
            // at the comparison below.
            g_hItemPressed = nullptr;
            // Under TVS_SINGLEEXPAND a single press on the caret already toggles the branch, so
            // toggling here as well would undo it.
            if ((nHitFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) != 0 && (bEnabled || bFocusDisabled) &&
                (dwStyle & TVS_SINGLEEXPAND) == 0) {
                ::SetFocus(m_hWnd);
                ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
                if (GetChildItem(hItem) != nullptr)
                    ExpandItem(hItem, TVE_TOGGLE);
                ::InvalidateRect(m_hWnd, nullptr, FALSE);
            }
            return true;
        }
        ::SetFocus(m_hWnd);
        // Setting the focus runs foreign handlers that may destroy the tree, so the window is
        // checked first.
        if (!::IsWindow(hWnd) || hItem != g_hItemPressed)
            return true;
        if ((nHitFlags & HitValue) != 0) {
            RECT rcValue;
            if (!TreeItemGetRect(hItem, rcValue, PartValue))
                return true;
            // A click on a cell that is already being edited leaves the editor alone. A label
            // editor stores an empty rectangle, so it does not pass for the value editor of the
            // same item and is ended instead.
            if (m_hWndEditor != nullptr && ::IsWindow(m_hWndEditor) && m_hItemEdited == hItem &&
                ::EqualRect(&rcValue, &m_rcEditorValue))
                return true;
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            // The previous editor was ended by the WM_CANCELMODE just before; it had to hand over
            // its text while m_hItemEdited still named its own item. The new editor is recorded
            // only if it could be created.
            HWND hEditor = OnInplaceControlCreate(hItem, rcValue);
            if (hEditor != nullptr) {
                m_hWndEditor = hEditor;
                m_hItemEdited = hItem;
                m_rcEditorValue = rcValue;
            }
            return true;
        }
        if ((nHitFlags & TVHT_ONITEMBUTTON) != 0) {
            if (nAction != 0)
                return true;
            HTREEITEM hCaret = GetSelectedItem();
            // Collapsing a branch that contains the caret would leave the caret on a hidden row,
            // so it is first moved up to the item being collapsed.
            if (GetItemExpandState(hItem) != 0 && hCaret != nullptr && hCaret != hItem && IsAncestorItem(hItem, hCaret) &&
                (bEnabled || bFocusDisabled))
                FocusItem(hItem, bEnabled || bSelectDisabled, true, false);
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            ExpandItem(hItem, TVE_TOGGLE);
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            return true;
        }
        // Clicks on other parts of the row are swallowed without effect. With TVS_FULLROWSELECT
        // the indent and the space to the right of the label count as the item too.
        UINT nRelevant = TVHT_ONITEMICON | TVHT_ONITEMLABEL | HitBox | HitValue;
        if ((dwStyle & TVS_FULLROWSELECT) != 0)
            nRelevant |= TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT;
        if ((nHitFlags & nRelevant) == 0 || !(bEnabled || bFocusDisabled))
            return true;
        HTREEITEM hCaret = GetSelectedItem();
        // Slow second click on the caret. The first press moves the caret and sets
        // g_hItemEditCandidate, so its own release does not get in here but clears the candidate.
        // The next press finds it null and just returns, and the release after that starts the
        // timer.
        if ((dwStyle & TVS_EDITLABELS) != 0 && hItem != g_hItemEditCandidate && hItem == hCaret &&
            ((nHitFlags & TVHT_ONITEMLABEL) != 0 || (dwStyle & TVS_FULLROWSELECT) != 0)) {
            // One millisecond more than the double-click time: with 500 ms the timer is set to
            // 501, so a second click can still arrive and stop it. The last-action test rejects
            // the release that ends a double click.
            if (nAction == 1 && m_hWndEditor == nullptr && OnQueryWindowFocusedState() && m_arrLastActions[0] == 0)
                ::SetTimer(m_hWnd, m_nClickToEditTimerID, ::GetDoubleClickTime() + 1, nullptr);
            return true;
        }
        // The box changes on release, so a press that is dragged off the item leaves it as it was.
        if (nAction == 1 && (nHitFlags & m_nCheckHitMask) != 0 && bEnabled)
            BoxStep(hItem);
        const bool bShift = (nMouseKeys & MK_SHIFT) != 0, bCtrl = (nMouseKeys & MK_CONTROL) != 0;
        const bool bMulti = (m_dwBehaviour & TreeMultipleSelection) != 0;
        const bool bToggleStyle = (m_dwBehaviour & TreeSelectToggleItems) != 0;
        if ((dwStyle & TVS_SINGLEEXPAND) != 0 && nAction == 0 && hItem == hCaret && !bShift && !bCtrl) {
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            ExpandItem(hItem, TVE_TOGGLE);
        } else if (bToggleStyle && bCtrl && !bShift) {
            // Acts on the release alone; doing it on the press as well would toggle the item twice
            // per click.
            if (nAction == 1) {
                ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
                m_hItemAnchor = hItem;
                if (bMulti) {
                    if (bEnabled || bSelectDisabled)
                        SetItemSelected(hItem, true, true);
                    FocusItem(hItem, false, false, true);
                } else {
                    FocusItem(hItem, bEnabled || bSelectDisabled, true, true);
                }
                ::InvalidateRect(m_hWnd, nullptr, FALSE);
            }
        } else {
            // The old anchor is kept because the range below starts from it, even when the anchor
            // itself moves. Shift alone leaves the anchor in place; a plain click, Ctrl and
            // Ctrl+Shift move it to the clicked item.
            HTREEITEM hOldAnchor = m_hItemAnchor;
            if (!(bShift && !bCtrl))
                m_hItemAnchor = hItem;
            bool bUnselectOthers = true;
            const bool bOnlyExpanded = (m_dwBehaviour & TreeSelectCollapsedItems) == 0;
            if (bMulti && hCaret != nullptr && bShift && hOldAnchor != nullptr && ItemExists(hOldAnchor)) {
                // The range from anchor to caret is taken back before the new one is selected.
                // With the anchor on row 2, the caret on row 5 and a Shift click on row 3, rows 2
                // to 5 are unselected and then 2 to 3 selected. The release repeats this with the
                // caret on row 3 and ends in the same state.
                if (bToggleStyle)
                    SelectRange(hOldAnchor, hCaret, false, bOnlyExpanded, bSelectDisabled);
                SelectRange(hItem, hOldAnchor, true, bOnlyExpanded, bSelectDisabled);
                bUnselectOthers = false;
            } else if (bMulti && (bShift || bCtrl)) {
                bUnselectOthers = false;
            }
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            bool bSelect = true;
            // A disabled item that may take the focus but not the selection is unselected
            // explicitly, and FocusItem then moves just the caret.
            if (!bEnabled && !bSelectDisabled) {
                SetItemSelected(hItem, false, false);
                bSelect = false;
            }
            // Set by the press that reaches this point and cleared by its release, so that the
            // click which selects an item does not also open its editor.
            g_hItemEditCandidate = nAction == 0 ? hItem : nullptr;
            FocusItem(hItem, bSelect, bUnselectOthers, true);
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            if (m_wndContentExpand.GetSafeHwnd() != nullptr)
                ::InvalidateRect(m_wndContentExpand.GetSafeHwnd(), nullptr, FALSE);
        }
        // The drag comes last, so the dragged item is already selected. If one took place, the
        // pressed item is cleared and a late release does nothing.
        if (nAction == 0 && ::IsWindow(hWnd) &&
            OnTreeItemDragStart(hItem, nHitFlags, nButton, nAction, nMouseKeys, x, y))
            g_hItemPressed = nullptr;
        return true;
    }
    if (nButton == 2) {
        ::SetFocus(m_hWnd);
        if (!::IsWindow(hWnd) || nAction == 2)
            return true;
        if (nAction == 0 && OnTreeItemDragStart(hItem, nHitFlags, nButton, nAction, nMouseKeys, x, y))
            return true;
        // A press that starts no drag asks for the menu, and so does every release.
        if (::IsWindow(hWnd)) {
            // WM_CONTEXTMENU carries screen coordinates; the handler in WindowProc converts them
            // back and repeats the hit test.
            CPoint ptScreen(x, y);
            ::ClientToScreen(m_hWnd, &ptScreen);
            ::SendMessageA(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(ptScreen.x, ptScreen.y));
        }
        return true;
    }
    if (nAction == 0)
        OnTreeItemDragStart(hItem, nHitFlags, nButton, nAction, nMouseKeys, x, y);
    return true;
}

// Waits for the pointer to leave the drag rectangle and then tells the parent. True means that the
// press is used up, either by a drag or because the tree was destroyed meanwhile; the middle
// button gets false at once.
bool CExtTreeCtrl::OnTreeItemDragStart(HTREEITEM hItem, UINT nHitFlags, int nButton, int nAction, UINT, int x, int y)
{
    if (m_hWnd == nullptr || (nButton != 1 && nButton != 2) || nAction != 0 ||
        (nHitFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) == 0 ||
        (GetStyle() & TVS_DISABLEDRAGDROP) != 0)
        return false;
    const UINT nRelease = nButton == 1 ? WM_LBUTTONUP : WM_RBUTTONUP;
    if (!ExtDetectDragStart(m_hWnd, CPoint(x, y), nRelease)) {
        // The detection took the release from the queue: it comes back so that a click stays
        // a press and a release.
        if (::IsWindow(m_hWnd) && !TreeInputKeyDown(nButton == 1 ? VK_LBUTTON : VK_RBUTTON)) {
            // The release's own key flags were lost with the message, so Shift and Ctrl are read
            // again. If the button is still down no release was taken, and none is posted.
            const WPARAM nKeys = (TreeInputKeyDown(VK_SHIFT) ? MK_SHIFT : 0) | (TreeInputKeyDown(VK_CONTROL) ? MK_CONTROL : 0);
            ::PostMessageA(m_hWnd, nRelease, nKeys, MAKELPARAM(x, y));
        }
        return false;
    }
    if (!::IsWindow(m_hWnd))
        return true;
    ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(hItem));
    // The item stays highlighted while the parent handles the notification. The parent may run the
    // whole drag inside it and may destroy the tree, hence the window check afterwards.
    SendItemNotify(nButton == 1 ? TVN_BEGINDRAGA : TVN_BEGINRDRAGA, hItem,
                   TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN, CPoint(x, y));
    if (::IsWindow(m_hWnd))
        ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    return true;
}

void CExtTreeCtrl::OnTreeMouseMove(UINT, int x, int y)
{
    if (m_hWnd == nullptr || ((GetStyle() & TVS_TRACKSELECT) == 0 && (m_dwHover & TreeHoverAnyTracking) == 0))
        return;
    CPoint ptScreen(x, y);
    ::ClientToScreen(m_hWnd, &ptScreen);
    // With the capture held, moves also arrive from outside the tree. Asking which window is
    // really under the pointer keeps a row hidden behind another window from turning hot; the
    // content pop-up counts as part of the tree.
    HWND hUnder = ::WindowFromPoint(ptScreen);
    HTREEITEM hItem = nullptr;
    UINT nFlags = 0;
    if (hUnder == m_hWnd || (hUnder != nullptr && hUnder == m_wndContentExpand.GetSafeHwnd()))
        hItem = TreeItemHitTest(CPoint(x, y), nFlags);
    if (hItem == nullptr)
        nFlags = 0;
    // The hit flags are compared as well as the item, since moving from the icon to the label of
    // one row changes the cursor and may open the pop-up.
    if (hItem == m_hItemHot && nFlags == m_nHotHitFlags)
        return;
    HTREEITEM hOld = m_hItemHot;
    const UINT nOldFlags = m_nHotHitFlags;
    InvalidateItemRow(hOld);
    InvalidateItemRow(hItem);
    // The capture is held while an item is hot, so that the move which leaves the tree is still
    // delivered here and can clear the hot item.
    if (hItem != nullptr) {
        if (::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
    } else if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    OnTreeItemSetCursor(hItem, nFlags);
    OnHoverItemChanged(hItem, nFlags, hOld, nOldFlags);
    // Stored after OnHoverItemChanged, so that during the call the members still show the old
    // state, but before UpdateContentExpand, which reads them.
    m_hItemHot = hItem;
    m_nHotHitFlags = nFlags;
    UpdateContentExpand(CPoint(x, y));
}

void CExtTreeCtrl::UpdateContentExpand(CPoint)
{
    RECT rcLabel, rcClient;
    ClientRect(rcClient);
    // The pop-up appears just for a label that the client area cuts off at the left or right. In a
    // client 200 wide, a label reaching to 260 qualifies and one ending at 180 does not.
    if ((GetStyle() & TVS_INFOTIP) != 0 && m_hItemHot != nullptr && (m_nHotHitFlags & TVHT_ONITEMLABEL) != 0 &&
        TreeItemGetRect(m_hItemHot, rcLabel, PartLabel) && (rcLabel.right > rcClient.right || rcLabel.left < rcClient.left)) {
        if (m_wndContentExpand.Activate(rcLabel, this, 0x0001E04F))
            ::SetTimer(m_hWnd, ContentExpandTimerID, ContentExpandTimerPeriod, nullptr);
        return;
    }
    m_wndContentExpand.Deactivate();
}

void CExtTreeCtrl::OnTreeItemSetCursor(HTREEITEM hItem, UINT nHitFlags)
{
    HCURSOR hCursor = nullptr;
    if (hItem != nullptr && (nHitFlags & TVHT_ONITEMLABEL) != 0 && (GetStyle() & TVS_TRACKSELECT) != 0 &&
        (OnQueryItemEnabled(hItem) || (m_dwHover & TreeHoverHandOverDisabled) != 0))
        hCursor = m_hCursorHand;
    // The arrow covers two cases: the hand was not called for, or m_hCursorHand is null.
    if (hCursor == nullptr)
        hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(hCursor);
}

// ---- keyboard ------------------------------------------------------------------------

void CExtTreeCtrl::KeyMoveCaret(HTREEITEM hNew, bool bScroll)
{
    // The common end of the arrow, page, Home and End keys. A null item means there was nowhere to
    // go, and the caret stays.
    if (hNew == nullptr)
        return;
    HTREEITEM hOld = GetSelectedItem();
    const bool bShift = TreeInputKeyDown(VK_SHIFT), bCtrl = TreeInputKeyDown(VK_CONTROL);
    const bool bMulti = (m_dwBehaviour & TreeMultipleSelection) != 0;
    const bool bToggleStyle = (m_dwBehaviour & TreeSelectToggleItems) != 0;
    const bool bOnlyExpanded = (m_dwBehaviour & TreeSelectCollapsedItems) == 0;
    const bool bSelectDisabled = (m_dwBehaviour & TreeSelectDisabledItems) != 0;
    const bool bSelectable = OnQueryItemEnabled(hNew) || bSelectDisabled;
    if (bMulti && bShift) {
        // Takes back the range up to the old caret and selects the one up to the new. With the
        // anchor on row 4 and the caret on row 7, Shift+Up unselects rows 4 to 7 and selects 6 to
        // 4, so row 7 drops out.
        if (bToggleStyle && m_hItemAnchor != nullptr) {
            SelectRange(m_hItemAnchor, hOld, false, bOnlyExpanded, bSelectDisabled);
            SelectRange(hNew, m_hItemAnchor, true, bOnlyExpanded, bSelectDisabled);
        } else {
            // Without an anchor or the toggle style, the selection is extended from the old caret
            // to the new one.
            SelectRange(hOld, hNew, true, bOnlyExpanded, bSelectDisabled, bToggleStyle);
        }
        FocusItem(hNew, bSelectable, false, false);
    } else if (bMulti && bCtrl) {
        // Ctrl moves caret and anchor and leaves the selection alone, so that Ctrl+Space can then
        // act on the item reached.
        m_hItemAnchor = hNew;
        FocusItem(hNew, false, false, false);
    } else {
        if (bMulti)
            m_hItemAnchor = hNew;
        FocusItem(hNew, bSelectable, true, false);
    }
    RadioItemCheck(hNew);
    if (bScroll) {
        ::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hNew));
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

// WindowProc ignores the result and does not call the base class for WM_KEYDOWN, so a key that is
// not handled here has no effect in the native control.
bool CExtTreeCtrl::OnKeyDownImpl(UINT nVirtKey, LPARAM lParam)
{
    const HWND hWnd = m_hWnd;
    // The parent sees each key first and can swallow it with a non-zero answer. It may also
    // destroy the tree, after which nothing here may be touched.
    if (HWND hParent = ::GetParent(m_hWnd)) {
        NMTVKEYDOWN nm = {};
        nm.hdr.hwndFrom = m_hWnd;
        nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
        nm.hdr.code = NM_KEYDOWN;
        nm.wVKey = static_cast<WORD>(nVirtKey);
        nm.flags = static_cast<UINT>(HIWORD(lParam));
        if (::SendMessageA(hParent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0 || !::IsWindow(hWnd))
            return true;
    }
    HTREEITEM hCaret = GetSelectedItem();
    if (hCaret == nullptr) {
        // Without a caret, the first key merely places it on the first child of the root item; the
        // key's own action is skipped.
        HTREEITEM hRoot = GetRootItem();
        HTREEITEM hFirst = hRoot != nullptr ? GetChildItem(hRoot) : nullptr;
        if (hFirst != nullptr)
            FocusItem(hFirst, true, true, false);
        return true;
    }
    const bool bShift = TreeInputKeyDown(VK_SHIFT), bCtrl = TreeInputKeyDown(VK_CONTROL), bAlt = TreeInputKeyDown(VK_MENU);
    // Gives a later Shift movement a starting point. While Shift is held the anchor is not
    // invented, so a range does not start in the middle of a movement.
    if (!bShift && m_hItemAnchor == nullptr)
        m_hItemAnchor = hCaret;
    const bool bFocusDisabled = (m_dwBehaviour & TreeFocusDisabledItems) != 0;
    switch (nVirtKey) {
    case VK_BACK:
        if (HTREEITEM hParent = GetParentItem(hCaret))
            FocusItem(hParent, true, true, false);
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        if (!bAlt && !bCtrl && !bShift)
            CExtListCtrl::SendDialogCommandFrom(m_hWnd, nVirtKey == VK_RETURN ? IDOK : IDCANCEL);
        return true;
    case VK_SPACE:
        if (!bShift && !bCtrl) {
            // Only check and tri-state boxes react to the space bar; other kinds and items without
            // a record are left alone.
            TREEITEMINFO_t* pInfo = TreeItemInfoFind(hCaret);
            if (pInfo != nullptr && (pInfo->m_eBoxKind == BoxCheck || pInfo->m_eBoxKind == BoxTriState))
                BoxStep(hCaret);
        } else if (bCtrl && (m_dwBehaviour & TreeSelectToggleItems) != 0) {
            m_hItemAnchor = hCaret;
            SetItemSelected(hCaret, true, true);
        }
        return true;
    case VK_PRIOR:
    case VK_NEXT: {
        RECT rcClient;
        ClientRect(rcClient);
        // Counts the rows that begin inside the client area. With a height of 100 and rows of 16,
        // the rows starting at 0 to 96 give 7; the last ends at 112 and is cut off, so a page is 6
        // rows.
        int nCount = 0;
        bool bLastCut = false;
        for (HTREEITEM h = GetFirstVisibleItem(); h != nullptr; h = GetNextVisibleItem(h)) {
            RECT rcRow = {};
            if (!NativeItemRect(h, rcRow, false))
                continue;
            if (rcRow.top >= rcClient.bottom)
                break;
            ++nCount;
            bLastCut = rcRow.bottom > rcClient.bottom;
        }
        if (bLastCut && nCount > 1)
            --nCount;
        // At least one row, so that paging still moves the caret in a window too low for a whole
        // row.
        nCount = std::max(nCount, 1);
        HTREEITEM hNew = StepVisibleItems(hCaret, nVirtKey == VK_NEXT ? nCount : -nCount, nullptr, true, bFocusDisabled);
        if (hNew != nullptr && hNew != hCaret)
            KeyMoveCaret(hNew, true);
        return true;
    }
    case VK_HOME:
    case VK_END: {
        HTREEITEM hNew = GetRootItem();
        if (nVirtKey == VK_END && hNew != nullptr) {
            for (HTREEITEM h = GetNextSiblingItem(hNew); h != nullptr; h = GetNextSiblingItem(h))
                hNew = h;
            // The last visible item is the last top-level one or, as long as that is expanded, the
            // last child below it, level by level.
            while (GetItemExpandState(hNew) != 0) {
                HTREEITEM hChild = GetChildItem(hNew);
                if (hChild == nullptr)
                    break;
                for (HTREEITEM h = GetNextSiblingItem(hChild); h != nullptr; h = GetNextSiblingItem(h))
                    hChild = h;
                hNew = hChild;
            }
        }
        // If a disabled item may not take the focus, the nearest enabled one inwards is used:
        // upwards from the end, downwards from the start.
        if (hNew != nullptr && !bFocusDisabled && !OnQueryItemEnabled(hNew))
            hNew = nVirtKey == VK_END ? PrevVisibleItem(hNew, true, false) : NextVisibleItem(hNew, true, false);
        if (hNew != nullptr && hNew != hCaret)
            KeyMoveCaret(hNew, true);
        return true;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        if (bShift || bCtrl)
            return true;
        HTREEITEM hResult = nullptr;
        if (nVirtKey == VK_LEFT) {
            // The first Left collapses an open branch and a second one goes to the parent. A
            // disabled parent that may not take the focus stops the movement.
            if (GetItemExpandState(hCaret) != 0) {
                ExpandItem(hCaret, TVE_COLLAPSE);
                hResult = hCaret;
            } else if (HTREEITEM hParent = GetParentItem(hCaret)) {
                if (OnQueryItemEnabled(hParent) || bFocusDisabled) {
                    FocusItem(hParent, true, true, false);
                    hResult = hParent;
                }
            }
        } else {
            HTREEITEM hChild = GetChildItem(hCaret);
            // An expanded item passes the caret to its first child. If that child is disabled and
            // may not take the focus, the caret stays; later siblings are not tried.
            if (GetItemExpandState(hCaret) != 0 && hChild != nullptr) {
                if (OnQueryItemEnabled(hChild) || bFocusDisabled) {
                    FocusItem(hChild, true, true, false);
                    hResult = hChild;
                }
            } else if (GetItemExpandState(hCaret) == 0) {
                // A collapsed caret expands (a leaf stays as it is) and is the resulting item.
                ExpandItem(hCaret, TVE_EXPAND);
                hResult = hCaret;
            }
        }
        if (hResult != nullptr)
            RadioItemCheck(hResult);
        return true;
    }
    case VK_UP:
    case VK_DOWN: {
        HTREEITEM hNew = nVirtKey == VK_UP ? PrevVisibleItem(hCaret, true, bFocusDisabled)
                                           : NextVisibleItem(hCaret, true, bFocusDisabled);
        if (hNew != nullptr)
            KeyMoveCaret(hNew, false);
        return true;
    }
    case VK_APPS: {
        ::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hCaret));
        RECT rcLabel;
        if (TreeItemGetRect(hCaret, rcLabel, PartLabel)) {
            // The menu opens at the middle of the label, so that the hit test in WM_CONTEXTMENU
            // finds the caret item. A label from 20 to 100 gives x = 60.
            POINT pt = {(rcLabel.left + rcLabel.right) / 2, (rcLabel.top + rcLabel.bottom) / 2};
            ::ClientToScreen(m_hWnd, &pt);
            ::SendMessageA(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(pt.x, pt.y));
        }
        return true;
    }
    case VK_F2:
        // Sends the click-to-edit timer message directly, so F2 and the slow click share one path.
        // An item that is already being edited is skipped, which keeps its editor and text.
        if ((GetStyle() & TVS_EDITLABELS) != 0 && hCaret != m_hItemEdited) {
            ::KillTimer(m_hWnd, m_nClickToEditTimerID);
            ::SendMessageA(m_hWnd, WM_TIMER, m_nClickToEditTimerID, 0);
        }
        return true;
    default:
        return false;
    }
}

// ---- editors -------------------------------------------------------------------------

HWND CExtTreeCtrl::EditLabelImpl(HTREEITEM hItem)
{
    ::KillTimer(m_hWnd, m_nClickToEditTimerID);
    m_wndContentExpand.Deactivate();
    // The item is checked before WM_CANCELMODE is sent, so a request for an unknown item does not
    // end an edit that is running elsewhere.
    if (!ItemExists(hItem))
        return nullptr;
    ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
    ::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem));
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != nullptr) {
        NMTVDISPINFOA nm = {};
        // Text buffer for the notification only: a label longer than 511 characters is cut there,
        // while the editor below is filled from GetItemText. A non-zero answer from the parent
        // forbids the edit.
        char szText[512] = {};
        nm.hdr.hwndFrom = m_hWnd;
        nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
        nm.hdr.code = TVN_BEGINLABELEDITA;
        nm.item.mask = s_nTreeInputItemMask | TVIF_TEXT;
        nm.item.hItem = hItem;
        nm.item.stateMask = 0xFFFFFFFF;
        nm.item.pszText = szText;
        nm.item.cchTextMax = sizeof(szText);
        ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&nm.item));
        if (::SendMessageA(hParent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0)
            return nullptr;
    }
    RECT rcLabel;
    // The parent's handler may have deleted the item or the whole tree, so both are checked again
    // and the rectangle is taken just now.
    if (!::IsWindow(m_hWnd) || !TreeItemGetRect(hItem, rcLabel, PartLabel))
        return nullptr;
    rcLabel.right += 6;
    TREEITEMINFO_t& info = TreeItemInfoGet(hItem);
    // Once its window exists the edit belongs to that window: PostNcDestroy deletes the object, so
    // no pointer to it is kept here, just the window handle.
    CInplaceEdit* pEdit = new CInplaceEdit(true);
    pEdit->m_rcCreated = rcLabel;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_WANTRETURN | ES_AUTOHSCROLL |
                          (m_bReadOnlyLabels ? ES_READONLY : 0) | info.m_dwLabelEditorStyles;
    if (!pEdit->Create(dwStyle, rcLabel, this, 0xFFFF)) {
        delete pEdit;
        return nullptr;
    }
    CFont* pFont = OnQueryItemFont(hItem);
    HFONT hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle())
                                   : reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    HWND hEdit = pEdit->m_hWnd;
    ::SendMessageA(hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    ::SetWindowTextA(hEdit, GetItemText(hItem));
    ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
    ::SendMessageA(hEdit, EM_SCROLLCARET, 0, 0);
    m_hWndEditor = hEdit;
    // Recorded before the focus moves, because OnInplaceControlComplete finds the item to change
    // through this member. The rectangle is emptied to mark a label edit.
    m_hItemEdited = hItem;
    ::SetRectEmpty(&m_rcEditorValue);
    ::SetFocus(hEdit);
    return hEdit;
}

// Creates the editor that fits the item's kind of value and gives it the focus. Null means that
// the item has no record, its value cannot be edited, or the window could not be created. The
// caller records the handle.
HWND CExtTreeCtrl::OnInplaceControlCreate(HTREEITEM hItem, const RECT& rcValue)
{
    TREEITEMINFO_t* pInfo = ItemExists(hItem) ? TreeItemInfoFind(hItem) : nullptr;
    if (pInfo == nullptr || m_hWnd == nullptr)
        return nullptr;
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (pInfo->m_eValueKind == ValueEdit) {
        CInplaceEdit* pEdit = new CInplaceEdit(false);
        pEdit->m_rcCreated = rcValue;
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_AUTOHSCROLL |
                              pInfo->m_dwValueEditorStyles;
        if (!pEdit->Create(dwStyle, rcValue, this, 0xFFFF)) {
            delete pEdit;
            return nullptr;
        }
        HWND hEdit = pEdit->m_hWnd;
        ::SendMessageA(hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        ::SetWindowTextA(hEdit, pInfo->m_strValueText);
        ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
        ::SendMessageA(hEdit, EM_SCROLLCARET, 0, 0);
        ::SetFocus(hEdit);
        return hEdit;
    }
    if (pInfo->m_eValueKind == ValueDropDown || pInfo->m_eValueKind == ValueDropDownList) {
        RECT rc = rcValue;
        // The height given to a combo box at creation includes its drop-down list. A row 18 high
        // with a list height of 120 is created 138 high; m_rcCreated keeps the plain cell.
        rc.bottom += pInfo->m_nDropDownHeight;
        CInplaceComboBox* pCombo = new CInplaceComboBox;
        pCombo->m_rcCreated = rcValue;
        const DWORD dwStyle = (pInfo->m_eValueKind == ValueDropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST) | WS_CHILD |
                              WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | CBS_AUTOHSCROLL |
                              pInfo->m_dwValueEditorStyles;
        if (!pCombo->Create(dwStyle, rc, this, 0xFFFF)) {
            delete pCombo;
            return nullptr;
        }
        HWND hCombo = pCombo->m_hWnd;
        ::SendMessageA(hCombo, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        if (!pInfo->m_arrComboItems.empty()) {
            for (COMBOBOXITEMDATA_t* pEntry : pInfo->m_arrComboItems) {
                // The data is attached at the index that CB_ADDSTRING returns, because with a
                // sorting style an entry need not end up last. Negative results are errors and get
                // no data.
                const LRESULT nAt = ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(pEntry->m_strText)));
                if (nAt >= 0)
                    ::SendMessageA(hCombo, CB_SETITEMDATA, static_cast<WPARAM>(nAt), pEntry->m_dwItemData);
            }
            LPARAM lText = reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(pInfo->m_strValueText));
            // Looks for the current value first as a whole entry, then as the beginning of one,
            // and falls back to the first entry. For the value "ab" an entry "ab" wins over "abc".
            LRESULT nSel = ::SendMessageA(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lText);
            if (nSel == CB_ERR)
                nSel = ::SendMessageA(hCombo, CB_FINDSTRING, static_cast<WPARAM>(-1), lText);
            if (nSel == CB_ERR)
                nSel = 0;
            ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nSel), 0);
        }
        ::SetFocus(hCombo);
        return hCombo;
    }
    return nullptr;
}

// Both editors hand over their text when they receive WM_CANCELMODE, so what was typed is kept.
// They normally destroy themselves as well, which is why the window is tested again before
// DestroyWindow.
void CExtTreeCtrl::OnInplaceControlCancel()
{
    HWND hEditor = m_hWndEditor;
    if (hEditor != nullptr) {
        if (::IsWindow(hEditor))
            ::SendMessageA(hEditor, WM_CANCELMODE, 0, 0);
        if (::IsWindow(hEditor))
            ::DestroyWindow(hEditor);
    }
    // Cleared after the editor is gone and not before, since handing over the text still needs
    // m_hItemEdited.
    m_hWndEditor = nullptr;
    m_hItemEdited = nullptr;
    ::SetRectEmpty(&m_rcEditorValue);
}

// Takes the text of an ending editor. A value is stored at once; a label is changed only if the
// parent accepts it, so without a parent it stays as it was.
void CExtTreeCtrl::OnInplaceControlComplete(LPCTSTR strText, bool bLabelMode)
{
    HTREEITEM hItem = m_hItemEdited;
    if (hItem == nullptr || !ItemExists(hItem))
        return;
    const char* strNew = strText != nullptr ? strText : "";
    if (!bLabelMode) {
        TreeItemInfoGet(hItem).m_strValueText = strNew;
        InvalidateItemRow(hItem);
        return;
    }
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr)
        return;
    NMTVDISPINFOA nm = {};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    nm.hdr.code = TVN_ENDLABELEDITA;
    nm.item.mask = s_nTreeInputItemMask;
    nm.item.hItem = hItem;
    nm.item.stateMask = 0xFFFFFFFF;
    ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&nm.item));
    CString strNewText(strNew);
    // An unchanged text is reported with a null pszText, by which the parent can tell that there
    // is nothing new. The mask passed to TVM_GETITEM had no text flag, so the pointer is still
    // null here.
    if (std::strcmp(GetItemText(hItem), strNew) != 0) {
        nm.item.mask |= TVIF_TEXT;
        nm.item.pszText = strNewText.GetBuffer(strNewText.GetLength() + 1);
        nm.item.cchTextMax = strNewText.GetLength() + 1;
    }
    const LRESULT lAccept = ::SendMessageA(hParent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    if (nm.item.pszText != nullptr)
        strNewText.ReleaseBuffer();
    // The parent may have deleted the item or the tree while answering, so both are checked before
    // the text is set.
    if (lAccept != 0 && ::IsWindow(m_hWnd) && ItemExists(hItem))
        SetItemText(hItem, strNew);
}

// ---- the label and value edit --------------------------------------------------------

CExtTreeCtrl::CInplaceEdit::CInplaceEdit(bool bLabelMode) : m_nFlags(bLabelMode ? 1 : 0)
{
    // The callback captures this, so the watch has to be unregistered before the object dies;
    // PostNcDestroy and the destructor both do so. In m_nFlags, bit 1 means label mode, bit 2 text
    // handed over and bit 4 ended with Escape.
    m_keyWatch.m_fnKey = [this](MSG* pMSG) { return OnKey(pMSG); };
}

CExtTreeCtrl::CInplaceEdit::~CInplaceEdit()
{
    m_keyWatch.UnregisterSpy();
}

CExtTreeCtrl* CExtTreeCtrl::CInplaceEdit::Tree() const
{
    // FromHandlePermanent finds only windows that already have a C++ object and creates no
    // temporary one, and the cast rejects a parent of another class. Callers have to expect null.
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    return hParent != nullptr ? dynamic_cast<CExtTreeCtrl*>(CWnd::FromHandlePermanent(hParent)) : nullptr;
}

void CExtTreeCtrl::CInplaceEdit::HandOver()
{
    // Texts longer than 1023 characters are cut when they are handed over.
    char szText[1024] = {};
    ::GetWindowTextA(m_hWnd, szText, sizeof(szText));
    if (CExtTreeCtrl* pTree = Tree())
        pTree->OnInplaceControlComplete(szText, IsLabelMode());
}

bool CExtTreeCtrl::CInplaceEdit::OnKey(MSG* pMSG)
{
    // The watch can also see keys meant for other windows, so only Enter and Escape addressed to
    // this visible edit are used. True tells the watch that the key was dealt with.
    if (pMSG->message != WM_KEYDOWN || (pMSG->wParam != VK_RETURN && pMSG->wParam != VK_ESCAPE) ||
        pMSG->hwnd != m_hWnd || m_hWnd == nullptr || !::IsWindowVisible(m_hWnd))
        return false;
    if (pMSG->wParam == VK_ESCAPE) {
        m_nFlags |= 4;
        HandOver();
    } else if ((m_nFlags & 2) == 0) {
        HandOver();
        m_nFlags |= 2;
    }
    // Both handles are copied because DestroyWindow ends in PostNcDestroy, which deletes this
    // object; no member may be used after it. The final WM_CANCELMODE makes the tree forget the
    // editor.
    const HWND hEdit = m_hWnd;
    const HWND hTree = ::GetParent(hEdit);
    ::InvalidateRect(hTree, nullptr, FALSE);
    if (::IsWindow(hEdit))
        ::DestroyWindow(hEdit);
    ::SendMessageA(hTree, WM_CANCELMODE, 0, 0);
    return true;
}

// Widens or narrows the edit with its text while the left edge stays in place.
void CExtTreeCtrl::CInplaceEdit::FitToText()
{
    HWND hTree = ::GetParent(m_hWnd);
    char szText[1024] = {};
    const int nLength = ::GetWindowTextA(m_hWnd, szText, sizeof(szText));
    HDC hDC = ::GetDC(m_hWnd);
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, szText, nLength, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    RECT rcClient = {};
    ::GetClientRect(hTree, &rcClient);
    RECT rcWnd = {};
    ::GetWindowRect(m_hWnd, &rcWnd);
    ::MapWindowPoints(nullptr, hTree, reinterpret_cast<POINT*>(&rcWnd), 2);
    int nWidth = size.cx + 10;
    // The client edge is applied first and the created width second, so the latter wins. For a
    // text 80 wide the wish is 90; with 70 left up to the client edge it becomes 70, but an edit
    // created 100 wide stays at 100.
    nWidth = std::min(nWidth, static_cast<int>(rcClient.right - rcWnd.left));
    nWidth = std::max(nWidth, static_cast<int>(m_rcCreated.right - m_rcCreated.left));
    if (nWidth != rcWnd.right - rcWnd.left)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, nWidth, rcWnd.bottom - rcWnd.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CExtTreeCtrl::CInplaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KILLFOCUS:
    case WM_CANCELMODE: {
        const HWND hEdit = m_hWnd;
        const HWND hTree = ::GetParent(hEdit);
        // On focus loss the base class has to finish its own handling while the window still
        // exists; WM_CANCELMODE goes straight to the end of the edit.
        if (message == WM_KILLFOCUS)
            CExtEdit::WindowProc(message, wParam, lParam);
        ::InvalidateRect(hTree, nullptr, FALSE);
        // Bit 2 or 4 means the text was already handed over. DestroyWindow takes the focus away
        // and comes back here, so the bit is set before HandOver to keep the text from being
        // delivered twice.
        if ((m_nFlags & 6) == 0) {
            m_nFlags |= 2;
            HandOver();
        }
        if (::IsWindow(hEdit))
            ::DestroyWindow(hEdit);
        ::SendMessageA(hTree, WM_CANCELMODE, 0, 0);
        return 0;
    }
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        break;
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_CHAR:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO: {
        const HWND hEdit = m_hWnd;
        const LRESULT lResult = CExtEdit::WindowProc(message, wParam, lParam);
        // The base class may notify the parent of the change, and a handler there may end the
        // edit; the size is adjusted only if the window survived.
        if (::IsWindow(hEdit))
            FitToText();
        return lResult;
    }
    case WM_NCCALCSIZE: {
        // For both values of wParam the data begins with the window rectangle, so one cast serves
        // both. The margins leave room for the frame: a window of 100 by 20 gets a client area of
        // 95 by 16.
        RECT* pRect = reinterpret_cast<RECT*>(lParam);
        if (pRect != nullptr) {
            pRect->left += 3;
            pRect->top += 2;
            pRect->right -= 2;
            pRect->bottom -= 2;
        }
        return 0;
    }
    case WM_NCPAINT: {
        HDC hDC = ::GetWindowDC(m_hWnd);
        // Both rectangles are converted to window coordinates, the client one first because it
        // needs the window's original corner. Excluding it from the clip region lets Rectangle
        // draw the frame without covering the text.
        RECT rcWnd, rcClient;
        ::GetWindowRect(m_hWnd, &rcWnd);
        ::GetClientRect(m_hWnd, &rcClient);
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
        ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
        ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
        ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
        ::Rectangle(hDC, rcWnd.left, rcWnd.top, rcWnd.right, rcWnd.bottom);
        ::ReleaseDC(m_hWnd, hDC);
        return 0;
    }
    // Keeps a surrounding dialog from taking Enter, Escape and Tab before the edit sees them.
    case WM_GETDLGCODE:
        return CExtEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    default:
        break;
    }
    return CExtEdit::WindowProc(message, wParam, lParam);
}

void CExtTreeCtrl::CInplaceEdit::PreSubclassWindow()
{
    CExtEdit::PreSubclassWindow();
    // Starts with the Escape bit clear and watches the keyboard from the moment the window is
    // attached.
    m_nFlags &= ~4;
    m_keyWatch.RegisterSpy(HookSpyKeyboard);
}

void CExtTreeCtrl::CInplaceEdit::PostNcDestroy()
{
    // The watch goes first, because its callback points to this object. The object has to come
    // from new, as it deletes itself here.
    m_keyWatch.UnregisterSpy();
    CExtEdit::PostNcDestroy();
    delete this;
}

// ---- the value combo box -------------------------------------------------------------

CExtTreeCtrl::CInplaceComboBox::CInplaceComboBox()
{
    m_keyWatch.m_fnKey = [this](MSG* pMSG) { return OnKey(pMSG); };
}

CExtTreeCtrl::CInplaceComboBox::~CInplaceComboBox()
{
    m_keyWatch.UnregisterSpy();
}

CExtTreeCtrl* CExtTreeCtrl::CInplaceComboBox::Tree() const
{
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    return hParent != nullptr ? dynamic_cast<CExtTreeCtrl*>(CWnd::FromHandlePermanent(hParent)) : nullptr;
}

void CExtTreeCtrl::CInplaceComboBox::HandOver()
{
    // Losing the focus, WM_CANCELMODE and Enter can follow one another for the same combo, so only
    // the first of them delivers the text. Bit 1 means delivered here, unlike in the edit, where
    // it marks label mode.
    if ((m_nFlags & 1) != 0)
        return;
    m_nFlags |= 1;
    char szText[1024] = {};
    ::GetWindowTextA(m_hWnd, szText, sizeof(szText));
    if (CExtTreeCtrl* pTree = Tree())
        pTree->OnInplaceControlComplete(szText, false);
}

bool CExtTreeCtrl::CInplaceComboBox::OnKey(MSG* pMSG)
{
    // A combo with an editable field keeps the focus in a child window, so keys addressed to a
    // child count as well.
    if (pMSG->message != WM_KEYDOWN || (pMSG->wParam != VK_RETURN && pMSG->wParam != VK_ESCAPE) || m_hWnd == nullptr ||
        !::IsWindowVisible(m_hWnd) || (pMSG->hwnd != m_hWnd && !::IsChild(m_hWnd, pMSG->hwnd)))
        return false;
    if (pMSG->wParam == VK_RETURN)
        HandOver();
    const HWND hCombo = m_hWnd;
    ::InvalidateRect(::GetParent(hCombo), nullptr, FALSE);
    ::DestroyWindow(hCombo);
    return true;
}

LRESULT CExtTreeCtrl::CInplaceComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KILLFOCUS: {
        HWND hTo = reinterpret_cast<HWND>(wParam);
        // Focus moving to the combo's own child windows is not the end of the edit.
        if (hTo != nullptr && (hTo == m_hWnd || ::IsChild(m_hWnd, hTo)))
            break;
        ::InvalidateRect(::GetParent(m_hWnd), nullptr, FALSE);
        ::PostMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        // The text is handed over at once, while the tree still knows the item. The destruction
        // was posted instead, so that the window is not destroyed in the middle of the focus
        // change.
        HandOver();
        return 0;
    }
    case WM_CANCELMODE: {
        HandOver();
        // Copied before DestroyWindow, which ends in the deletion of this object.
        const HWND hCombo = m_hWnd;
        if (::IsWindow(hCombo))
            ::DestroyWindow(hCombo);
        return 0;
    }
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        break;
    case WM_DESTROY:
        // However the combo ends (Enter, Escape, focus lost, cancelled), the tree forgets it as
        // its editor: a tree with an editor starts no other, so a stale one would block every
        // later edit.
        if (CExtTreeCtrl* pTree = Tree()) {
            // The tree may already have recorded another editor; the fields are cleared only if
            // they still refer to this one.
            if (pTree->m_hWndEditor == m_hWnd) {
                pTree->m_hWndEditor = nullptr;
                pTree->m_hItemEdited = nullptr;
                ::SetRectEmpty(&pTree->m_rcEditorValue);
            }
        }
        break;
    case WM_GETDLGCODE:
        return CExtComboBox::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    default:
        break;
    }
    return CExtComboBox::WindowProc(message, wParam, lParam);
}

void CExtTreeCtrl::CInplaceComboBox::PreSubclassWindow()
{
    CExtComboBox::PreSubclassWindow();
    m_keyWatch.RegisterSpy(HookSpyKeyboard);
}

void CExtTreeCtrl::CInplaceComboBox::PostNcDestroy()
{
    // As in the edit, the watch is removed before the object deletes itself, so no key can reach a
    // dead callback.
    m_keyWatch.UnregisterSpy();
    CExtComboBox::PostNcDestroy();
    delete this;
}
