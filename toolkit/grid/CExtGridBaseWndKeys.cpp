// CExtGridBaseWnd: the keyboard. Keys move the focus and the selection by the selection kind,
// or scroll; Tab runs the focus-move commands of the edit command mask; the clipboard messages
// run their edit commands; the focus coming and going repaints the window.
#include "CExtGridBaseWnd.h"

#include "CExtPopupMenuWnd.h"

#include <algorithm>

namespace
{
// The high bit of GetKeyState is "held down"; the low bit is the toggle state, so the mask is
// needed and a plain non-zero test would also report a key that was merely pressed an odd number
// of times.
bool GridKeysIsDown(int nVirtKey) { return (::GetKeyState(nVirtKey) & 0x8000) != 0; }

// The modifiers a key came with; any combination with Alt is none of the classes.
enum GridKeysClass
{
    GKC_NONE,
    GKC_SHIFT,
    GKC_CTRL,
    GKC_CTRL_SHIFT,
    GKC_OTHER
};

// Alt is tested before the other two, so Ctrl+Alt or Shift+Alt ends as GKC_OTHER and cannot pass
// for a plain Ctrl or Shift key further down.
GridKeysClass GridKeysClassGet()
{
    const bool bCtrl = GridKeysIsDown(VK_CONTROL), bShift = GridKeysIsDown(VK_SHIFT);
    if (GridKeysIsDown(VK_MENU))
        return GKC_OTHER;
    if (bCtrl)
        return bShift ? GKC_CTRL_SHIFT : GKC_CTRL;
    return bShift ? GKC_SHIFT : GKC_NONE;
}
} // namespace

BOOL CExtGridBaseWnd::PreTranslateMessage(MSG* pMsg)
{
    // The own tool tip sees every message the grid gets, unless a menu has the input or the
    // content-expand pop-up shows the tips.
    if (!IsPopupMenuActive() && GetContentExpandWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.RelayEvent(pMsg);
    // Tab is caught before dispatch because a dialog above the grid would otherwise use it to
    // change controls. Alt+Tab and Ctrl+Tab are left to the base class.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && !GridKeysIsDown(VK_MENU)
        && !GridKeysIsDown(VK_CONTROL))
    {
        const DWORD dwMask = EditCommandMaskGet();
        const bool bShift = GridKeysIsDown(VK_SHIFT);
        DWORD dwCommand = 0;
        // Both bits of a pair must be set, since one serves Tab and the other Shift+Tab; the first
        // pair wins. With mask 0x7800 Shift+Tab gives 0x1000; with 0x800 alone no command is
        // chosen and the key goes on to the base class.
        if ((dwMask & 0x1800) == 0x1800)
            dwCommand = bShift ? 0x1000 : 0x800;
        else if ((dwMask & 0x6000) == 0x6000)
            dwCommand = bShift ? 0x4000 : 0x2000;
        // A refused command does not eat the key: it goes on as an ordinary Tab and may reach
        // OnNavigationKey, which hands the focus to a neighbouring control.
        if (dwCommand != 0 && OnEditCommand(dwCommand, nullptr, true))
            return TRUE;
    }
    return CExtScrollItemWnd::PreTranslateMessage(pMsg);
}

// Each return inside the switch means the message is done and leaves bHandled true; a break leads
// to the end, where bHandled is cleared for the caller. A new case has to choose between the two
// deliberately.
LRESULT CExtGridBaseWnd::KeysWindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    bHandled = true;
    switch (message)
    {
    case WM_KEYDOWN:
        // A key during a mouse tracking ends it, except a press that may still become a drag.
        if (m_nMouseState != 0)
        {
            // State 10 is the held-back press set by OnLeftPress. It survives the key, but the key
            // itself is swallowed in either case.
            if (m_nMouseState != 10)
                SendMessage(WM_CANCELMODE);
            return 0;
        }
        // OnKeyEvent has the first say; the low word of lParam is the repeat count and the high
        // word holds the key flags.
        if (OnKeyEvent(true, (UINT)wParam, LOWORD(lParam), HIWORD(lParam)))
            return 0;
        // The key counts as handled whatever happens here, because OnNavigationKey itself passes
        // unknown keys to the base class; a break would let them be processed twice.
        OnNavigationKey((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_KEYUP:
        if (OnKeyEvent(false, (UINT)wParam, LOWORD(lParam), HIWORD(lParam)))
            return 0;
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        if (OnSysKeyEvent(message == WM_SYSKEYDOWN, (UINT)wParam, LOWORD(lParam), HIWORD(lParam)))
            return 0;
        break;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    {
        const DWORD dwCommand = message == WM_CUT     ? 0x2
                                : message == WM_COPY  ? 0x1
                                : message == WM_PASTE ? 0x4
                                : message == WM_CLEAR ? 0x200
                                                      : 0x8;
        // A command missing from the mask, or refused by OnEditCommand, leaves the message
        // unhandled. WM_UNDO answers 1 because its result reports success; the other four have no
        // meaningful result.
        if ((EditCommandMaskGet() & dwCommand) != 0 && OnEditCommand(dwCommand, nullptr, true))
            return message == WM_UNDO ? 1 : 0;
        break;
    }
    case WM_SETFOCUS:
    {
        // The base class gets the message here, before the repaint, so the case returns its result
        // with bHandled still true instead of breaking out.
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        HoverUpdate(nullptr);
        Invalidate(TRUE);
        return lResult;
    }
    case WM_KILLFOCUS:
    {
        // The own in-place editor taking the focus changes nothing.
        if (wParam != 0 && (HWND)wParam == m_hWndInplaceEditor)
            return 0;
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        // The base class call may end with the window gone, so the handle is tested before
        // anything more is sent to it.
        if (m_hWnd != nullptr)
        {
            // A tracking state cannot outlive the focus: the cancel ends it before the repaint
            // shows the unfocused look.
            SendMessage(WM_CANCELMODE);
            Invalidate(TRUE);
        }
        return lResult;
    }
    default:
        break;
    }
    bHandled = false;
    return 0;
}

// The method works in layers: Tab, unknown keys and the edit keys leave early; then the focus,
// counts, style and last area are read once, and the lambdas below act on that snapshot. A lambda
// that scrolls or selects does not refresh these locals.
void CExtGridBaseWnd::OnNavigationKey(UINT nVirtKey, UINT nRepCnt, UINT nFlags)
{
    if (nVirtKey == VK_TAB)
    {
        // With a zero lParam, WM_NEXTDLGCTL reads wParam as a direction: 0 is the next control,
        // non-zero the previous one. Without a parent the key is simply dropped.
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_NEXTDLGCTL, GridKeysIsDown(VK_SHIFT) ? 1 : 0, 0);
        return;
    }
    // The range test relies on the virtual key codes from VK_PRIOR to VK_DOWN being contiguous:
    // Page Up, Page Down, End, Home and the four arrows.
    const bool bKnown = nVirtKey == VK_RETURN || nVirtKey == VK_F2 || (nVirtKey >= VK_PRIOR && nVirtKey <= VK_DOWN);
    if (!bKnown)
    {
        // The two halves of lParam are put together again for the base class, which is called
        // directly so that this key does not come back through KeysWindowProc.
        CExtScrollItemWnd::WindowProc(WM_KEYDOWN, nVirtKey, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    if (nVirtKey == VK_RETURN || nVirtKey == VK_F2)
    {
        OnEditKey(nVirtKey);
        HoverUpdate(nullptr);
        return;
    }
    RECT rcClient;
    QueryClientRect(rcClient);
    if (::IsRectEmpty(&rcClient))
        return;
    // A local copy of the handle is kept because messages sent below can destroy the window; the
    // later IsWindow tests must not depend on the member.
    const HWND hWnd = m_hWnd;
    // Held keys may arrive merged into one message: a repeat count of 3 moves three rows, and a
    // count of 0 still moves one.
    const LONG nStep = nRepCnt == 0 ? 1 : (LONG)nRepCnt;
    const GridKeysClass eClass = GridKeysClassGet();
    const DWORD dwStyle = GetScrollItemStyle();
    const DWORD dwMode = dwStyle & GBS_SELECTION_MASK;
    const bool bCells = dwMode == GBS_SELECTION_CELLS, bRows = dwMode == GBS_SELECTION_ROWS,
               bColumns = dwMode == GBS_SELECTION_COLUMNS;
    POINT ptFocus = FocusGet();
    // A missing focus is remembered before the coordinates are raised to 0. Otherwise a first Home
    // or Up would find its target 0 equal to the focus and do nothing.
    bool bFocusValid = ptFocus.x >= 0 && ptFocus.y >= 0;
    if (ptFocus.x < 0)
        ptFocus.x = 0;
    if (ptFocus.y < 0)
        ptFocus.y = 0;
    const LONG fx = ptFocus.x, fy = ptFocus.y;
    const LONG C = ColumnCountGet(), R = RowCountGet();
    const INT n = SelectionAreaCountGet();
    // Corners are inclusive. Without any area yet, a row selection starts from a full-width row: 5
    // columns give (0, 0, 4, 0).
    CRect rcAnchor(0, 0, bRows ? C - 1 : 0, bColumns ? R - 1 : 0);
    // The last area is the one the keys change. Its left and top act as the fixed corner and its
    // right and bottom as the moving one, so right may be smaller than left; normalizing it here
    // would lose the anchor.
    if (n > 0)
        rcAnchor = m_arrSelection[n - 1];

    // A separate scroll bar control, if there is one, decides by its visibility; otherwise the
    // window's own scroll style does.
    auto fnBarVisible = [&](bool bHorz) -> bool {
        const HWND hBar = BarCtrlHwnd(bHorz ? SB_HORZ : SB_VERT);
        if (hBar != nullptr)
            return ::IsWindowVisible(hBar) != FALSE;
        return (GetStyle() & (bHorz ? WS_HSCROLL : WS_VSCROLL)) != 0;
    };
    // An axis without a visible bar does not scroll by key. The scroll handler may destroy the
    // window, hence the test before the focus is pulled into the cached range.
    auto fnScroll = [&](bool bHorz, UINT nCode) {
        if (!fnBarVisible(bHorz))
            return;
        SendMessage(bHorz ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(nCode, 0),
                    (LPARAM)BarCtrlHwnd(bHorz ? SB_HORZ : SB_VERT));
        if (::IsWindow(hWnd))
            KeepFocusInCachedRange(true);
    };
    // An arrow's step: the far corner follows with Shift (when the axis may be extended), the
    // area collapses onto the target without modifiers.
    auto fnMove = [&](bool bHorz, LONG x, LONG y, DWORD dwExtendBit) {
        CRect rc = rcAnchor;
        bool bReplace = false, bExtend = false;
        if (eClass == GKC_SHIFT && (dwStyle & dwExtendBit) != 0 && n > 0)
        {
            (bHorz ? rc.right : rc.bottom) = bHorz ? x : y;
            // The cross axis takes the target too, as a merged cell can have shifted it. With an
            // area (2, 2, 2, 2), Shift+Right to column 3 gives (2, 2, 3, 2).
            if (bCells)
                (bHorz ? rc.bottom : rc.right) = bHorz ? y : x;
            bExtend = true;
        }
        else if (eClass == GKC_NONE)
        {
            // For rows or columns just the moved axis collapses, so a selected row keeps its full
            // width; for cells both axes collapse onto the target.
            if (bHorz || bCells)
                rc.left = rc.right = x;
            if (!bHorz || bCells)
                rc.top = rc.bottom = y;
            bReplace = true;
        }
        else
            return;
        bool bRefused = false;
        // The focus is asked first, because a refusal must leave the selection as it was.
        FocusSet(POINT{x, y}, bHorz || bCells, !bHorz || bCells, false, false, &bRefused);
        if (!bRefused)
            SelectionAreaAdd(rc, bReplace, bExtend, false);
        RecalcScrollLayout();
        Refresh();
    };
    // Home and End: the area is set first and the focus follows without asking.
    auto fnJump = [&](bool bHorz, LONG x, LONG y, DWORD dwExtendBit) {
        CRect rc = rcAnchor;
        bool bReplace = false, bExtend = false;
        if (eClass == GKC_SHIFT && (dwStyle & dwExtendBit) != 0 && n > 0)
        {
            (bHorz ? rc.right : rc.bottom) = bHorz ? x : y;
            bExtend = true;
        }
        else if (eClass == GKC_NONE)
        {
            if (bHorz)
            {
                rc.left = rc.right = x;
                // The row collapses onto the moving corner: an area over rows 2 to 5 becomes row 5
                // alone.
                if (bCells)
                    rc.top = rc.bottom;
            }
            else
                rc.top = rc.bottom = y;
            bReplace = true;
        }
        else
            return;
        SelectionAreaAdd(rc, bReplace, bExtend, false);
        FocusSet(POINT{x, y}, bHorz || bCells, !bHorz || bCells, false, false);
        RecalcScrollLayout();
        Refresh();
    };
    // The column (row) step of an arrow key.
    auto fnStep = [&](bool bHorz, bool bForward) {
        const LONG nCount = bHorz ? C : R;
        const DWORD dwExtendBit = bHorz ? 0x8000 : 0x800;
        LONG nFrom = bHorz ? fx : fy;
        LONG nDelta = nStep;
        if (GetScrollMode(bHorz) == 3)
        {
            // In mode 3 the repeat count gives no more than a direction, so one key message moves
            // by a single record.
            nDelta = (short)nRepCnt < 0 ? -1 : 1;
            if (!bForward && nFrom == 0)
            {
                fnScroll(bHorz, bHorz ? SB_LINELEFT : SB_LINEUP);
                return;
            }
            if (bForward)
            {
                // Mode 3 asks for the end instead of trusting the count. With no next record the
                // focus stays put, and a line scroll is sent unless the end has been reached.
                const bool bPast = bHorz ? IsColumnPastEnd(nFrom + 1, CExtGridHitTestRecord::INNER)
                                         : IsRowPastEnd(nFrom + 1, CExtGridHitTestRecord::INNER);
                if (bPast)
                {
                    if (!IsScrollEndReached(bHorz))
                        fnScroll(bHorz, bHorz ? SB_LINERIGHT : SB_LINEDOWN);
                    return;
                }
                LONG nFirst = 0, nLast = -1, nPos = 0;
                if (bHorz)
                    ColumnWalkStartGet(nFirst, nLast, nPos);
                else
                    RowWalkStartGet(nFirst, nLast, nPos);
                // When the next record is the last of the walk, the contents scroll by a line and
                // the focus keeps its number, hence the zero delta.
                if (nFrom + 1 == nLast)
                {
                    SendMessage(bHorz ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(bHorz ? SB_LINERIGHT : SB_LINEDOWN, 0), 0);
                    if (!::IsWindow(hWnd))
                        return;
                    nDelta = 0;
                }
            }
        }
        else if (bForward)
        {
            // Going forward, a merged range is left in one step and its span replaces the repeat
            // count: from column 2 with a span of 3 the target is column 5.
            SIZE szSpan = {1, 1};
            CellJoinSpanGet(szSpan, fx, fy);
            const LONG nSpan = bHorz ? szSpan.cx : szSpan.cy;
            if (nSpan > 1)
                nDelta = nSpan;
        }
        LONG x = fx, y = fy;
        LONG& nTo = bHorz ? x : y;
        nTo = bForward ? nFrom + nDelta : nFrom - nDelta;
        // Targets stop at the ends: 4 steps back from row 2 give -2, raised to 0. With a count of
        // 0 or less there is no limit to apply.
        if (nCount > 0)
            nTo = std::max<LONG>(0, std::min<LONG>(nCount - 1, nTo));
        const bool bAdjusted = CellJoinAnchorAdjust(x, y);
        // At an edge the target equals the focus and nothing is reselected, unless the focus was
        // unset or the merge adjustment moved the target.
        if (bAdjusted || !bFocusValid || (bHorz ? x != fx : y != fy))
            fnMove(bHorz, x, y, dwExtendBit);
    };

    switch (nVirtKey)
    {
    case VK_PRIOR:
    case VK_NEXT:
    {
        const bool bDown = nVirtKey == VK_NEXT;
        // Without rows to select, the page keys just scroll. Shift turns them sideways when there
        // is no selection kind; for columns they stay vertical.
        if (dwMode == 0 || bColumns)
        {
            if (eClass == GKC_NONE)
                fnScroll(false, bDown ? SB_PAGEDOWN : SB_PAGEUP);
            else if (eClass == GKC_SHIFT)
                fnScroll(dwMode == 0, dwMode == 0 ? (bDown ? SB_PAGERIGHT : SB_PAGELEFT)
                                                  : (bDown ? SB_PAGEDOWN : SB_PAGEUP));
            break;
        }
        if (R == 0)
            break;
        LONG nTarget = 0;
        if ((eClass == GKC_CTRL || eClass == GKC_CTRL_SHIFT) && R >= 1)
            nTarget = bDown ? R - 1 : 0;
        else
        {
            // The rows shown whole: a row cut by the bottom (or, scrolling by pixels, the top)
            // edge does not count while others remain.
            auto fnFullRows = [&](LONG& nFirst, LONG& nLast) {
                RECT rcData;
                QueryClientRect(rcData);
                bool bPartialLast = false, bPartialFirst = false;
                CExtGridHitTestRecord htLast(POINT{rcData.left + 1, rcData.bottom - 1});
                HitTest(htLast);
                if (htLast.IsInnerCell() && htLast.HasCellRect() && htLast.m_rcCell.bottom > rcData.bottom)
                    bPartialLast = true;
                if (GetScrollMode(false) == 1)
                {
                    CExtGridHitTestRecord htFirst(POINT{rcData.left + 1, rcData.top + 1});
                    HitTest(htFirst);
                    if (htFirst.IsInnerCell() && htFirst.HasCellRect() && htFirst.m_rcCell.top < rcData.top)
                        bPartialFirst = true;
                }
                LONG nPos = 0;
                RowWalkStartGet(nFirst, nLast, nPos);
                // At least two rows remain after the last is dropped: with rows 10 to 11 a cut row
                // 11 still counts, with 10 to 12 a cut row 12 does not.
                if (nFirst < nLast - 1 && bPartialLast)
                    --nLast;
                if (nFirst < nLast && bPartialFirst)
                    ++nFirst;
            };
            LONG nFirst = 0, nLast = -1;
            fnFullRows(nFirst, nLast);
            // The page turns when the focus is already at its edge. With rows 10 to 19 shown, Page
            // Down from 15 goes to 19 without scrolling; from 18 or 19 it scrolls first.
            if (fy >= nFirst && fy <= nLast && (bDown ? fy >= nLast - 1 : fy <= nFirst))
            {
                if (fnBarVisible(false))
                    SendMessage(WM_VSCROLL, MAKEWPARAM(bDown ? SB_PAGEDOWN : SB_PAGEUP, 0),
                                (LPARAM)BarCtrlHwnd(SB_VERT));
                if (!::IsWindow(hWnd))
                    return;
                HoverUpdate(nullptr);
                // The shown rows are read again, since the target must lie on the new page.
                fnFullRows(nFirst, nLast);
            }
            nTarget = bDown ? nLast : nFirst;
        }
        if (R > 0)
            nTarget = std::max<LONG>(0, std::min<LONG>(R - 1, nTarget));
        if (GetScrollMode(false) == 3)
        {
            // In mode 3 the target walks back to an existing row; if even row 0 is past the end,
            // there is nothing to focus and the focus is removed.
            while (nTarget > 0 && IsRowPastEnd(nTarget, CExtGridHitTestRecord::INNER))
                --nTarget;
            if (nTarget == 0 && IsRowPastEnd(0, CExtGridHitTestRecord::INNER))
            {
                FocusUnset(true);
                break;
            }
        }
        else if (bFocusValid && nTarget == fy)
            break;
        CRect rc = rcAnchor;
        // Ctrl+Shift extends when it can and otherwise selects the target row afresh; Shift alone
        // does nothing when it cannot extend.
        if ((eClass == GKC_SHIFT || eClass == GKC_CTRL_SHIFT) && (dwStyle & 0x800) != 0 && n > 0)
        {
            rc.bottom = nTarget;
            SelectionAreaAdd(rc, false, true, false);
        }
        else if (eClass == GKC_NONE || eClass == GKC_CTRL || eClass == GKC_CTRL_SHIFT)
        {
            rc.top = rc.bottom = nTarget;
            if (bCells)
                rc.left = rc.right;
            SelectionAreaAdd(rc, true, false, false);
        }
        else
            break;
        FocusSet(POINT{fx, nTarget}, bCells, true, false, false);
        RecalcScrollLayout();
        Refresh();
        break;
    }
    case VK_HOME:
    case VK_END:
    {
        const bool bEnd = nVirtKey == VK_END;
        if (dwMode == 0)
        {
            if (eClass == GKC_CTRL && fnBarVisible(false))
                fnScroll(false, bEnd ? SB_BOTTOM : SB_TOP);
            else
                fnScroll(true, bEnd ? SB_RIGHT : SB_LEFT);
        }
        else if (bRows)
        {
            // A negative row count gives no last row to jump to, so the key scrolls instead; Ctrl
            // uses the other axis.
            if (eClass == GKC_CTRL)
                fnScroll(true, bEnd ? SB_RIGHT : SB_LEFT);
            else if (R < 0)
                fnScroll(false, bEnd ? SB_BOTTOM : SB_TOP);
            else if (R > 0)
            {
                const LONG y = bEnd ? R - 1 : 0;
                if (y != fy || !bFocusValid)
                    fnJump(false, fx, y, 0x800);
            }
        }
        else if (eClass == GKC_CTRL)
            fnScroll(false, bEnd ? SB_BOTTOM : SB_TOP);
        else if (C < 0)
            fnScroll(true, bEnd ? SB_RIGHT : SB_LEFT);
        else if (C > 0)
        {
            const LONG x = bEnd ? C - 1 : 0;
            if (x != fx || !bFocusValid)
                fnJump(true, x, fy, 0x8000);
        }
        break;
    }
    case VK_LEFT:
    case VK_RIGHT:
        // Ctrl scrolls without touching focus or selection. The count is tested against zero, not
        // for being positive, so a negative count still steps.
        if (dwMode == 0 || bRows || eClass == GKC_CTRL)
            fnScroll(true, nVirtKey == VK_RIGHT ? SB_LINERIGHT : SB_LINELEFT);
        else if (C != 0)
            fnStep(true, nVirtKey == VK_RIGHT);
        break;
    case VK_UP:
    case VK_DOWN:
        if (dwMode == 0 || bColumns || eClass == GKC_CTRL)
            fnScroll(false, nVirtKey == VK_DOWN ? SB_LINEDOWN : SB_LINEUP);
        else if (R != 0)
            fnStep(false, nVirtKey == VK_DOWN);
        break;
    default:
        break;
    }
    if (::IsWindow(hWnd))
        HoverUpdate(nullptr);
}
