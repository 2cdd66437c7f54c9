// CExtGridBaseWnd: the mouse buttons. A left press counts its own double clicks, takes the
// focus, offers itself to the window's click event, then selects by the selection kind (a cell,
// a row, a column, a header's row or column) and may start a tracking state that the mouse
// moves drive until the release; a press on a selection may become a drag.
#include "CExtGridBaseWnd.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace
{
// The high bit alone means "held down"; the low bit is the toggle state and must be masked out.
bool GridMouseIsDown(int nVirtKey) { return (::GetKeyState(nVirtKey) & 0x8000) != 0; }

enum GridMouseClass
{
    GMC_NONE,
    GMC_SHIFT,
    GMC_CTRL,
    GMC_OTHER
};

// Just a single Ctrl or Shift gets its own class. Ctrl+Shift and anything with Alt become
// GMC_OTHER, which replaces the selection on a press and does nothing on a held-back release.
GridMouseClass GridMouseClassGet()
{
    const bool bCtrl = GridMouseIsDown(VK_CONTROL), bShift = GridMouseIsDown(VK_SHIFT), bAlt = GridMouseIsDown(VK_MENU);
    if (!bCtrl && !bShift && !bAlt)
        return GMC_NONE;
    if (bShift && !bCtrl && !bAlt)
        return GMC_SHIFT;
    if (bCtrl && !bShift && !bAlt)
        return GMC_CTRL;
    return GMC_OTHER;
}

// The last left press of any grid window: the grid counts its own double clicks.
HWND g_hWndGridLastPress = nullptr;
// The start values together with the null window make the first press count as a single one.
POINT g_ptGridLastPress = {-32767, -32767};
clock_t g_nGridLastPressTime = 0;

// A second click needs the same window, the very same screen point and a short enough gap. The
// answer is 1 or 2: since just the last press is stored, a third quick press again gives 2.
INT GridMouseClickCount(HWND hWnd, POINT ptClient)
{
    // Screen coordinates are compared, so a window that moved between two presses does not turn
    // them into a double click.
    POINT ptScreen = ptClient;
    ::ClientToScreen(hWnd, &ptScreen);
    const clock_t nNow = clock();
    // The difference is taken in whichever order is not negative, so a clock value below the
    // stored one does not pass the limit test by its sign.
    const clock_t nDelta = nNow >= g_nGridLastPressTime ? nNow - g_nGridLastPressTime : g_nGridLastPressTime - nNow;
    // The system's limit is in milliseconds and is converted to clock ticks: 500 ms at 1000 ticks
    // a second gives 500.
    const clock_t nLimit = (clock_t)((double)::GetDoubleClickTime() * CLOCKS_PER_SEC / 1000.0);
    const INT nCount = (g_hWndGridLastPress == hWnd && ptScreen.x == g_ptGridLastPress.x
                        && ptScreen.y == g_ptGridLastPress.y && nDelta <= nLimit)
                           ? 2
                           : 1;
    // The press is stored whatever the result, so it becomes the reference for the next one.
    g_hWndGridLastPress = hWnd;
    g_ptGridLastPress = ptScreen;
    g_nGridLastPressTime = nNow;
    return nCount;
}

// The MDI child frame holding the window: up the child windows to the first one with
// WS_EX_MDICHILD; none: null.
HWND GridMouseMdiChildOf(HWND hWnd)
{
    // The walk begins with the window itself and stops at the first one without WS_CHILD, so it
    // does not go on from a pop-up to its owner. A null window, such as no focus at all, gives
    // null at once.
    for (HWND h = hWnd; h != nullptr && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD) != 0; h = ::GetParent(h))
        if ((::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0)
            return h;
    return nullptr;
}

// A press in a grid of an MDI child frame that does not hold the focus makes that frame the
// active one first.
void GridMouseActivateMdiChild(CWnd& wnd)
{
    const HWND hWnd = wnd.GetSafeHwnd();
    const HWND hFrame = GridMouseMdiChildOf(hWnd);
    // Nothing is done outside an MDI child frame or when the focus is already somewhere in the
    // same frame; activating again would disturb that focus.
    if (hFrame == nullptr || GridMouseMdiChildOf(::GetFocus()) == hFrame)
        return;
    const HWND hTop = ::GetAncestor(hWnd, GA_ROOT);
    const HWND hForeground = ::GetForegroundWindow();
    // The top window is brought forward unless the foreground window is this one or already
    // contains it.
    if (hTop != nullptr && hForeground != hWnd && (hForeground == nullptr || !::IsChild(hForeground, hWnd)))
        ::SetForegroundWindow(hTop);
    CFrameWnd* pFrame = wnd.GetParentFrame();
    // The frame found by style must also be the one MFC knows as the parent frame. WM_MDIACTIVATE
    // then goes to the MDI client window, which is the parent of the child frame.
    if (pFrame != nullptr && pFrame->GetSafeHwnd() == hFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
    {
        ::SendMessage(::GetParent(hFrame), WM_MDIACTIVATE, (WPARAM)hFrame, 0);
        ::SetFocus(hFrame);
    }
}

// Each mask joins two opposite header sides. A hit with a bit from both masks lies in a corner,
// and the tests below use that to tell a corner from a plain row or column header.
const DWORD g_dwOuterRows = CExtGridHitTestRecord::OUTER_TOP | CExtGridHitTestRecord::OUTER_BOTTOM;
const DWORD g_dwOuterColumns = CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT;
} // namespace

// As with the keys, a return leaves bHandled true and a break clears it at the end, so the caller
// can pass the message on.
LRESULT CExtGridBaseWnd::MouseWindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    bHandled = true;
    // The words are read as signed: while the mouse is captured, a pointer left of or above the
    // window has negative coordinates, which would otherwise turn into large positive ones.
    const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    switch (message)
    {
    case WM_LBUTTONDOWN:
    {
        // The inner scroll bars take their own presses.
        int nPart = -1;
        bool bHorz = false;
        // A press on an inner bar breaks out before any focus or selection work and stays
        // unhandled.
        if ((m_nScrollFlags & ESWS_INNER_BARS) != 0 && HitTestInnerBars(pt, nPart, bHorz))
            break;
        if (OnLeftPress((UINT)wParam, pt))
            return 0;
        break;
    }
    case WM_LBUTTONUP:
        if (OnLeftRelease((UINT)wParam, pt))
            return 0;
        break;
    // This message is just reported as a click event and selects nothing; the selecting work is
    // done by the press message in OnLeftPress.
    case WM_LBUTTONDBLCLK:
        if (OnMouseClickEvent(1, 2, (UINT)wParam, pt))
            return 0;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    {
        // Another button during a tracking state ends that state, and the click is not reported.
        if (m_nMouseState != 0)
            return SendMessage(WM_CANCELMODE);
        const bool bRight = message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK;
        // The event is 1 for a press, 0 for a release and 2 for a double click; the button is 1
        // for left, 2 for right and 4 for middle. A right release is therefore reported as (2, 0).
        const INT nEvent = (message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) ? 1
                           : (message == WM_RBUTTONUP || message == WM_MBUTTONUP) ? 0
                                                                                   : 2;
        if (OnMouseClickEvent(bRight ? 2 : 4, nEvent, (UINT)wParam, pt))
            return 0;
        break;
    }
    case WM_SETCURSOR:
        // The cursor for what lies under it in the client area: resize arrows at the edges
        // that resize, the cells' and the parts' cursors elsewhere.
        if ((HWND)wParam == m_hWnd && LOWORD(lParam) == HTCLIENT)
        {
            // The position is fetched from the system because lParam carries a hit code and a
            // message number here, so pt holds no point for this message.
            POINT ptCursor;
            if (::GetCursorPos(&ptCursor))
            {
                ::ScreenToClient(m_hWnd, &ptCursor);
                CursorSetAtPoint(ptCursor);
                // TRUE stops further cursor handling, which could replace the cursor just set.
                return TRUE;
            }
        }
        break;
    case WM_MOUSEMOVE:
        // States 1 and 2 drag along row and column headers, 3 and 4 along whole rows and columns,
        // 5 to 7 over cells, 8 and 9 resize a column or a row, and 10 is a press held back for a
        // drag.
        if (m_nMouseState >= 1 && m_nMouseState <= 10)
        {
            OnTrackingMove(pt);
            return 0;
        }
        break;
    default:
        break;
    }
    bHandled = false;
    return 0;
}

// The order matters: an old tracking state ends, the click is counted, the focus comes, the click
// event may take the press, then resizing, then a drag, and selecting comes last. True means the
// press is used up; false lets MouseWindowProc pass it on.
bool CExtGridBaseWnd::OnLeftPress(UINT nFlags, POINT pt)
{
    if (m_nMouseState != 0)
    {
        // If the cancel does not bring the state back to 0, the press is swallowed, so two
        // tracking states cannot overlap.
        SendMessage(WM_CANCELMODE);
        if (m_nMouseState != 0)
            return true;
    }
    // The handle is kept locally because focus changes and click events run other handlers that
    // may destroy the window; the IsWindow tests below depend on this copy.
    const HWND hWnd = m_hWnd;
    const INT nCount = GridMouseClickCount(hWnd, pt);
    // The focus comes with a press that activates (MA_ACTIVATE, MA_ACTIVATEANDEAT).
    if (::GetFocus() != hWnd && (m_nClickFocusMode == MA_ACTIVATE || m_nClickFocusMode == MA_ACTIVATEANDEAT))
    {
        GridMouseActivateMdiChild(*this);
        if (::IsWindow(hWnd) && ::GetFocus() != hWnd)
            ::SetFocus(hWnd);
    }
    // Activation and the focus change can close the window, and no member may be used after that.
    if (!::IsWindow(hWnd))
        return true;
    if (OnMouseClickEvent(1, nCount, nFlags, pt) || !::IsWindow(hWnd))
        return true;

    const DWORD dwStyle = GetScrollItemStyle();
    // Resizing at an edge of a header or data cell.
    if ((dwStyle & (0x40000 | 0x100000 | 0x200000 | 0x400000)) != 0)
    {
        CExtGridHitTestRecord ht(pt);
        HitTest(ht, true, true);
        const DWORD f = ht.m_dwAreaFlags;
        const DWORD dwEdges = CExtGridHitTestRecord::EDGE_TOP | CExtGridHitTestRecord::EDGE_BOTTOM
                              | CExtGridHitTestRecord::EDGE_LEFT | CExtGridHitTestRecord::EDGE_RIGHT;
        if (ht.m_nColNo >= 0 && ht.m_nRowNo >= 0 && (f & dwEdges) != 0)
        {
            // This has to come before OnResizePress, which reads the size and limits of the column
            // or row named in the hit.
            ResizeHitMergeAdjust(ht);
            if (OnResizePress(ht, pt))
                return true;
        }
    }
    {
        CExtGridHitTestRecord ht(pt);
        HitTest(ht);
        if (OnPressSelect(ht))
        {
            // The press is held back and no area is changed yet. OnTrackingMove turns it into a
            // drag, or OnLeftRelease carries out the click; the capture makes sure the grid sees
            // the release even outside the window.
            m_nMouseState = 10;
            m_ptPressStart = pt;
            CExtMouseCaptureSink::SetCapture(m_hWnd);
            return true;
        }
    }
    CExtGridHitTestRecord ht(pt);
    HitTest(ht);
    const DWORD dwMode = dwStyle & GBS_SELECTION_MASK;
    // Without a selection kind, or outside of any row and column, the press is passed on; by now
    // it has already taken the focus and been offered as a click event.
    if (dwMode == 0 || (ht.m_nColNo < 0 && ht.m_nRowNo < 0))
        return false;
    const GridMouseClass eClass = GridMouseClassGet();
    // Other areas survive just with multi-area selection and exactly Ctrl or Shift held; any other
    // press replaces them.
    const bool bReplace = !((dwStyle & GBS_SELECTION_MULTI_AREA) != 0 && (eClass == GMC_CTRL || eClass == GMC_SHIFT));
    // A press without modifiers is offered a second time, as event 3, right before it selects; a
    // handler that takes it or destroys the window stops the selecting.
    if (eClass == GMC_NONE && (OnMouseClickEvent(1, 3, nFlags, pt) || !::IsWindow(hWnd)))
        return true;
    const LONG C = ColumnCountGet(), R = RowCountGet();
    POINT ptFocus = FocusGet();
    const INT n = SelectionAreaCountGet();
    const DWORD f = ht.m_dwAreaFlags;
    INT nState = 0;
    if ((f & CExtGridHitTestRecord::OUTER) != 0)
    {
        // A corner belongs to both header kinds, so neither flag is set for it and the press ends
        // with false below.
        const bool bRowHeader = (f & g_dwOuterColumns) != 0 && (f & g_dwOuterRows) == 0;
        const bool bColumnHeader = (f & g_dwOuterRows) != 0 && (f & g_dwOuterColumns) == 0;
        if (bRowHeader && (dwStyle & 0x10000) != 0 && ht.m_nRowNo >= 0 && C >= 1
            && (dwMode == GBS_SELECTION_ROWS || (dwMode == GBS_SELECTION_CELLS && (dwStyle & 0x800) != 0)))
        {
            const LONG nRow = ht.m_nRowNo;
            SIZE szSpan = {1, 1};
            // The merged range of the header cell that was pressed.
            CellJoinSpanGet(szSpan, ht.m_nColNo, nRow, ht.GetOuterColumnSide(), 0);
            // A merged header selects all rows it covers: pressed at row 4 with a span of 3, e is
            // 2 and the area runs from row 4 to 6. Spans below 1 are held at no extra rows.
            const LONG e = std::max<LONG>(0, szSpan.cy - 1);
            // The moving corner is put on the side of the pressed header. With 5 columns a left
            // header gives left 4 and right 0, a right header left 0 and right 4.
            const CRect rcArea = (f & CExtGridHitTestRecord::OUTER_LEFT) != 0 ? CRect(C - 1, nRow, 0, nRow + e)
                                                                              : CRect(0, nRow, C - 1, nRow + e);
            if ((dwStyle & 0x800) != 0 && eClass == GMC_SHIFT && n > 0)
            {
                CRect rcLast = m_arrSelection[n - 1];
                // Shift moves just the bottom of the last area and keeps its top as the anchor;
                // pressing the row where it already ends changes nothing.
                if (rcLast.bottom != nRow)
                {
                    rcLast.bottom = nRow;
                    FocusSet(POINT{ptFocus.x, nRow}, false, false, false, false);
                    SelectionAreaSet(n - 1, rcLast, false);
                    if (e > 0)
                        EnsureVisibleRow(nRow + e);
                    // The pressed row is made visible after the far end of its span, so it has the
                    // last word when both do not fit.
                    EnsureVisibleRow(nRow);
                }
                return true;
            }
            // With bit 0x800000 a plain header press selects but leaves the focus where it is; the
            // Shift branch above moves the focus regardless.
            if ((dwStyle & 0x800000) == 0)
                FocusSet(POINT{ptFocus.x, nRow}, true, true, false, false);
            SelectionAreaAdd(rcArea, bReplace, false, false);
            EnsureVisibleRow(nRow, false);
            Invalidate(TRUE);
            // Dragging on from a header needs both the tracking bit and the bit that lets rows
            // extend; otherwise the press ends here without a capture.
            if ((dwStyle & 0x10000000) != 0 && (dwStyle & 0x800) != 0)
                nState = 1;
        }
        else if (bColumnHeader && (dwStyle & 0x20000) != 0 && ht.m_nColNo >= 0 && R >= 1
                 && (dwMode == GBS_SELECTION_COLUMNS || (dwMode == GBS_SELECTION_CELLS && (dwStyle & 0x8000) != 0)))
        {
            // The column header mirrors the row header above with the axes swapped; a change to
            // one usually belongs in both.
            const LONG nCol = ht.m_nColNo;
            SIZE szSpan = {1, 1};
            CellJoinSpanGet(szSpan, nCol, ht.m_nRowNo, 0, ht.GetOuterRowSide());
            const LONG e = std::max<LONG>(0, szSpan.cx - 1);
            // With 10 rows a top header gives top 9 and bottom 0, so the moving corner is again
            // next to the pressed header.
            const CRect rcArea = (f & CExtGridHitTestRecord::OUTER_TOP) != 0 ? CRect(nCol, R - 1, nCol + e, 0)
                                                                             : CRect(nCol, 0, nCol + e, R - 1);
            if ((dwStyle & 0x8000) != 0 && eClass == GMC_SHIFT && n > 0)
            {
                CRect rcLast = m_arrSelection[n - 1];
                if (rcLast.right != nCol)
                {
                    rcLast.right = nCol;
                    FocusSet(POINT{nCol, ptFocus.y}, false, false, false, false);
                    SelectionAreaSet(n - 1, rcLast, false);
                    if (e > 0)
                        EnsureVisibleColumn(nCol + e);
                    EnsureVisibleColumn(nCol);
                }
                return true;
            }
            if ((dwStyle & 0x800000) == 0)
                FocusSet(POINT{nCol, ptFocus.y}, true, true, false, false);
            SelectionAreaAdd(rcArea, bReplace, false, false);
            EnsureVisibleColumn(nCol, false);
            Invalidate(TRUE);
            if ((dwStyle & 0x10000000) != 0 && (dwStyle & 0x8000) != 0)
                nState = 2;
        }
        else
            return false;
    }
    else if ((f & CExtGridHitTestRecord::INNER) != 0)
    {
        const LONG nCol = ht.m_nColNo, nRow = ht.m_nRowNo;
        const bool bColumns = dwMode == GBS_SELECTION_COLUMNS, bRows = dwMode == GBS_SELECTION_ROWS;
        if (bColumns || bRows)
        {
            const LONG nNo = bColumns ? nCol : nRow;
            const DWORD dwSpanBit = bColumns ? 0x8000 : 0x800;
            // A hit without a usable column or row number is used up without any change.
            if (nNo < 0)
                return true;
            if ((dwStyle & dwSpanBit) != 0)
            {
                if (IsPressSelectEnabled()
                    && (eClass == GMC_NONE
                        || (eClass == GMC_CTRL && !bReplace
                            && IsCellSelected(bColumns ? nCol : 0, bColumns ? 0 : nRow))))
                    return true;
                if (eClass == GMC_SHIFT && n > 0)
                {
                    CRect rcLast = m_arrSelection[n - 1];
                    // The reference picks the moving side of the copy, so one piece of code
                    // stretches columns and rows; the stored area changes when SelectionAreaSet
                    // gets the copy back.
                    LONG& nEdge = bColumns ? rcLast.right : rcLast.bottom;
                    if (nEdge != nNo)
                    {
                        nEdge = nNo;
                        FocusSet(POINT{nCol, nRow}, true, true, false, false);
                        SelectionAreaSet(n - 1, rcLast, false);
                        if (bColumns)
                            EnsureVisibleColumn(nCol, false);
                        else
                            EnsureVisibleRow(nRow, false);
                        Invalidate(TRUE);
                    }
                    return true;
                }
            }
            // The area spans the whole other axis with inclusive corners: row 3 of 5 columns is
            // (0, 3, 4, 3).
            const CRect rcArea = bColumns ? CRect(nCol, 0, nCol, R - 1) : CRect(0, nRow, C - 1, nRow);
            SelectionAreaAdd(rcArea, bReplace, false, false);
            if ((dwStyle & 0x800000) == 0)
                FocusSet(POINT{nCol, nRow}, true, true, false, false);
            if (bColumns)
                EnsureVisibleColumn(nCol);
            else
                EnsureVisibleRow(nRow);
            Invalidate(TRUE);
            if ((dwStyle & 0x10000000) != 0 && (dwStyle & dwSpanBit) != 0)
                nState = bColumns ? 4 : 3;
        }
        else
        {
            // Cells beyond the counts are refused, except in mode 3, where the count is not taken
            // as the limit.
            if (nCol < 0 || nRow < 0 || (GetScrollMode(true) != 3 && nCol >= C)
                || (GetScrollMode(false) != 3 && nRow >= R))
                return true;
            if (!bReplace)
            {
                if ((dwStyle & (0x800 | 0x8000)) != 0)
                {
                    if (IsPressSelectEnabled()
                        && (eClass == GMC_NONE || (eClass == GMC_CTRL && IsCellSelected(nCol, nRow))))
                        return true;
                    if (eClass == GMC_SHIFT && n > 0)
                    {
                        CRect rcLast = m_arrSelection[n - 1];
                        // An axis follows the press just when its bit allows it. With 0x800 alone,
                        // an area from (2, 2) to (2, 2) and a press at column 5, row 6 end with
                        // bottom 6 and right still 2.
                        const bool bRowsMove = rcLast.bottom != nRow && (dwStyle & 0x800) != 0;
                        const bool bColumnsMove = rcLast.right != nCol && (dwStyle & 0x8000) != 0;
                        if (bRowsMove || bColumnsMove)
                        {
                            // The focus starts from its old place, so an axis that may not extend
                            // keeps its focus coordinate as well.
                            POINT ptNew = ptFocus;
                            if ((dwStyle & 0x800) != 0)
                            {
                                rcLast.bottom = nRow;
                                ptNew.y = nRow;
                            }
                            if ((dwStyle & 0x8000) != 0)
                            {
                                rcLast.right = nCol;
                                ptNew.x = nCol;
                            }
                            SelectionAreaSet(n - 1, rcLast, true);
                            FocusSet(ptNew, false, false, false, true);
                            return true;
                        }
                    }
                }
                SelectCellByKind(POINT{nCol, nRow}, false, false, true);
                if ((dwStyle & 0x800000) == 0)
                    FocusSet(POINT{nCol, nRow}, true, true, false, true);
            }
            else
                FocusSet(POINT{nCol, nRow}, true, true, true, true);
            if ((dwStyle & 0x10000000) != 0)
            {
                const DWORD dwSpan = dwStyle & (0x800 | 0x8000);
                // The allowed axes choose the state: both give 7, columns alone 6, rows alone 5.
                // With neither bit the state stays 0 and no tracking starts.
                nState = dwSpan == 0x8800 ? 7 : dwSpan == 0x8000 ? 6 : dwSpan == 0x800 ? 5 : 0;
            }
        }
    }
    else
        return false;
    if (nState != 0)
    {
        // Tracking begins after the selection is in place, since OnTrackingMove stretches the last
        // area in the list. Shift presses that stretched it already have returned before this
        // point.
        m_nMouseState = nState;
        m_ptPressStart = pt;
        CExtMouseCaptureSink::SetCapture(m_hWnd);
        ResetCellCursor();
    }
    return true;
}

void CExtGridBaseWnd::ResizeHitMergeAdjust(CExtGridHitTestRecord& ht) const
{
    // An edge of a merged range is the edge of its last column (row): the hit names that
    // series, with the rectangles of that series alone at the range's far side.
    const DWORD f = ht.m_dwAreaFlags;
    const bool bDataColumn = (f & g_dwOuterColumns) == 0, bDataRow = (f & g_dwOuterRows) == 0;
    // In a corner neither axis belongs to data, so there is no merged data range to correct for.
    if (!bDataColumn && !bDataRow)
        return;
    const INT nColSide = ht.GetOuterColumnSide(), nRowSide = ht.GetOuterRowSide();
    SIZE szSpan = {1, 1};
    CellJoinSpanGet(szSpan, ht.m_nColNo, ht.m_nRowNo, nColSide, nRowSide);
    LONG nAnchorCol = ht.m_nColNo, nAnchorRow = ht.m_nRowNo;
    if (szSpan.cx < 1 || szSpan.cy < 1)
    {
        // A covered cell keeps its offsets to the range's main cell.
        nAnchorCol += std::min<LONG>(szSpan.cx, 0);
        nAnchorRow += std::min<LONG>(szSpan.cy, 0);
        CellJoinSpanGet(szSpan, nAnchorCol, nAnchorRow, nColSide, nRowSide);
    }
    INT nBefore = 0, nAfter = 0;
    if (bDataColumn && szSpan.cx > 1)
    {
        // A range that starts at column 4 and spans 3 ends at column 4 + 3 - 1 = 6, and the
        // visible number moves on by the same 2.
        ht.m_nColNo = nAnchorCol + szSpan.cx - 1;
        ht.m_nVisibleColNo += ht.m_nColNo - nAnchorCol;
        const INT nExtent = ColumnExtentGet(ht.m_nColNo, nBefore, nAfter);
        // The right edge stays and the left one is pulled in: with the right at 300 and a width of
        // 80 the left becomes 220. Without this the rectangle would still be as wide as the whole
        // range.
        ht.m_rcCell.left = ht.m_rcCell.right - nExtent;
        ht.m_rcWhole.left = ht.m_rcWhole.right - nExtent;
    }
    if (bDataRow && szSpan.cy > 1)
    {
        // The same for rows: the hit moves to the last row of the range and the top is pulled down
        // to that row's own height.
        ht.m_nRowNo = nAnchorRow + szSpan.cy - 1;
        ht.m_nVisibleRowNo += ht.m_nRowNo - nAnchorRow;
        const INT nExtent = RowExtentGet(ht.m_nRowNo, nBefore, nAfter);
        ht.m_rcCell.top = ht.m_rcCell.bottom - nExtent;
        ht.m_rcWhole.top = ht.m_rcWhole.bottom - nExtent;
    }
}

// The method finds out whether a row or a column may be sized here, reads its limits and current
// size, and only then starts tracking. False means no tracking state was entered, and OnLeftPress
// goes on to select.
bool CExtGridBaseWnd::OnResizePress(CExtGridHitTestRecord& ht, POINT pt)
{
    const DWORD dwStyle = GetScrollItemStyle();
    const DWORD f = ht.m_dwAreaFlags;
    const bool bEdgeV = (f & (CExtGridHitTestRecord::EDGE_TOP | CExtGridHitTestRecord::EDGE_BOTTOM)) != 0;
    const bool bEdgeH = (f & (CExtGridHitTestRecord::EDGE_LEFT | CExtGridHitTestRecord::EDGE_RIGHT)) != 0;
    const bool bInner = (f & CExtGridHitTestRecord::INNER) != 0;
    const bool bOuter = (f & CExtGridHitTestRecord::OUTER) != 0;
    const bool bCorner = (f & g_dwOuterRows) != 0 && (f & g_dwOuterColumns) != 0;
    if (bCorner)
        return false;
    // The limits are cleared before the checks, so a refused press leaves no values from an
    // earlier resize behind.
    m_nResizeMin = m_nResizeMax = m_nResizeExtent = 0;
    INT nMin = 0, nMax = 0;
    bool bRow = false, bColumn = false;
    if (bOuter)
    {
        // Rows are sized at side headers and columns at top or bottom headers. Where both kinds of
        // edge qualify, the row is chosen, and the column is not tried even if the row turns out
        // to have no range.
        if (bEdgeV && (f & g_dwOuterColumns) != 0 && (dwStyle & 0x100000) != 0)
            bRow = RowExtentRangeGet(ht.m_nRowNo, nMin, nMax);
        else if (bEdgeH && (f & g_dwOuterRows) != 0 && (dwStyle & 0x40000) != 0)
            bColumn = ColumnExtentRangeGet(ht.m_nColNo, nMin, nMax);
    }
    else if (bInner)
    {
        // Inside the data the same choice is made with bits of its own, so sizing can be allowed
        // at headers and not at cells, or the other way round.
        if (bEdgeV && (dwStyle & 0x400000) != 0)
            bRow = RowExtentRangeGet(ht.m_nRowNo, nMin, nMax);
        else if (bEdgeH && (dwStyle & 0x200000) != 0)
            bColumn = ColumnExtentRangeGet(ht.m_nColNo, nMin, nMax);
    }
    if (!bRow && !bColumn)
        return false;
    INT nBefore = 0, nAfter = 0;
    const INT nCurrent = bRow ? RowExtentGet(ht.m_nRowNo, nBefore, nAfter) : ColumnExtentGet(ht.m_nColNo, nBefore, nAfter);
    m_nResizeMin = nMin;
    m_nResizeMax = nMax;
    // The starting size is brought into the limits: with 20 to 100 a current size of 130 starts at
    // 100. If the limits were crossed, the minimum would win.
    m_nResizeExtent = std::max(nMin, std::min(nMax, nCurrent));
    ResetCellCursor();
    // The hit is stored as a copy, and ResizeHitAdjust below changes that copy, not the caller's
    // record.
    m_htResize = ht;
    m_ptPressStart = pt;
    m_nMouseState = bRow ? 9 : 8;
    ResizeHitAdjust(m_htResize);
    CExtMouseCaptureSink::SetCapture(m_hWnd);
    // The track starts last, when the hit, the limits, the state and the capture are all in place.
    ResizeTrackStart(pt);
    return true;
}

// A release has two meanings: after a held-back press (state 10) it performs the delayed
// selection, otherwise it ends the tracking, if any, and is reported as a click event.
bool CExtGridBaseWnd::OnLeftRelease(UINT nFlags, POINT pt)
{
    if (!IsPressSelectEnabled() || m_nMouseState != 10)
    {
        if (m_nMouseState != 0)
            SendMessage(WM_CANCELMODE);
        return OnMouseClickEvent(1, 0, nFlags, pt);
    }
    // The cancel comes first, so that the state and the capture of the press are ended before the
    // selection changes.
    SendMessage(WM_CANCELMODE);
    // The press on a selection did not become a drag: the click it held back happens now.
    const GridMouseClass eClass = GridMouseClassGet();
    // Shift and combinations of modifiers have no delayed click; the release is used up and the
    // selection stays.
    if (eClass != GMC_NONE && eClass != GMC_CTRL)
        return true;
    CExtGridHitTestRecord ht(pt);
    // The hit is taken at the release point, which may differ slightly from the press within the
    // drag threshold.
    HitTest(ht);
    const DWORD dwStyle = GetScrollItemStyle();
    const DWORD dwMode = dwStyle & GBS_SELECTION_MASK;
    if (!ht.IsInnerCell() || dwMode == 0)
        return true;
    const LONG nCol = ht.m_nColNo, nRow = ht.m_nRowNo, C = ColumnCountGet(), R = RowCountGet();
    const bool bMulti = IsMultiAreaSelection();
    if (dwMode == GBS_SELECTION_COLUMNS || dwMode == GBS_SELECTION_ROWS)
    {
        const bool bColumns = dwMode == GBS_SELECTION_COLUMNS;
        if (eClass == GMC_CTRL)
        {
            // The delayed Ctrl click applies just to a row or column that is still selected in a
            // multi-area selection. It hands in the full row or column without the replace flag,
            // so the other areas are not discarded.
            if ((dwStyle & (bColumns ? 0x8000 : 0x800)) != 0 && bMulti
                && IsCellSelected(bColumns ? nCol : 0, bColumns ? 0 : nRow))
            {
                SelectionAreaAdd(bColumns ? CRect(nCol, 0, nCol, R - 1) : CRect(0, nRow, C - 1, nRow), false, false,
                                 false);
                if (bColumns)
                    EnsureVisibleColumn(nCol, true);
                else
                    EnsureVisibleRow(nRow, true);
            }
            return true;
        }
        // A plain click on an existing selection reduces it to the clicked row or column; doing
        // this at the press would have destroyed the selection about to be dragged.
        SelectCellByKind(POINT{nCol, nRow}, true, false, false);
        FocusSet(POINT{nCol, nRow}, true, true, false, false);
        Refresh();
        return true;
    }
    // The same limit as for a press: past the counts nothing happens, except in mode 3.
    if ((GetScrollMode(true) != 3 && nCol >= C) || (GetScrollMode(false) != 3 && nRow >= R))
        return true;
    if (eClass == GMC_CTRL)
    {
        if ((dwStyle & (0x800 | 0x8000)) != 0 && IsCellSelected(nCol, nRow) && bMulti)
        {
            // The Ctrl click respects the bit that keeps the focus in place; the plain click below
            // moves the focus in any case.
            if ((dwStyle & 0x800000) == 0)
                FocusSet(POINT{nCol, nRow}, true, true, false, false);
            SelectCellByKind(POINT{nCol, nRow}, false, false, true);
        }
        return true;
    }
    SelectCellByKind(POINT{nCol, nRow}, true, false, false);
    FocusSet(POINT{nCol, nRow}, true, true, false, false);
    Refresh();
    return true;
}

// Each move reads the last area, compares its moving side with the cell under the pointer and
// stretches it when that differs. Resizing and the held-back press are dealt with first, as they
// do not need an area.
void CExtGridBaseWnd::OnTrackingMove(POINT pt)
{
    const DWORD dwStyle = GetScrollItemStyle();
    const LONG C = ColumnCountGet(), R = RowCountGet();
    const POINT ptFocus = FocusGet();
    const INT n = SelectionAreaCountGet();
    const bool bKeepFocus = (dwStyle & 0x800000) != 0;
    if (m_nMouseState == 8 || m_nMouseState == 9)
    {
        ResizeTrackStep(false);
        return;
    }
    if (m_nMouseState == 10)
    {
        SIZE szThreshold = {3, 3};
        // The threshold is 3 by 3 pixels unless SelectionDragThresholdGet changes it.
        SelectionDragThresholdGet(szThreshold);
        CExtGridHitTestRecord ht(pt);
        HitTest(ht);
        // The press stays pending while the pointer is over the same hit and within the threshold:
        // 3 pixels still wait, 4 start the drag. Reaching a different hit starts it at once,
        // however short the way.
        if (ht.Compare(m_htPressAnchor) && std::abs(pt.x - m_ptPressStart.x) <= szThreshold.cx
            && std::abs(pt.y - m_ptPressStart.y) <= szThreshold.cy)
            return;
        // The anchor is copied first, because releasing the capture sends messages whose handlers
        // may change the member.
        const CExtGridHitTestRecord htAnchor = m_htPressAnchor;
        // The state is cleared before the capture is released, so the handlers run by that release
        // no longer find a tracking in progress.
        m_nMouseState = 0;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        OnPressRelease(htAnchor);
        return;
    }
    // The selection can become empty during a drag; then there is no last area to stretch, and
    // reading index n - 1 would go out of range.
    if (n <= 0)
        return;
    CRect rcLast = m_arrSelection[n - 1];
    CExtGridHitTestRecord ht(pt);
    switch (m_nMouseState)
    {
    case 1:
    case 3:
    {
        // The x of the press is kept, so the pointer may drift sideways out of the header and the
        // hit test still lands on a row header.
        if (m_nMouseState == 1)
            ht.m_ptClient.x = m_ptPressStart.x;
        HitTest(ht);
        const DWORD f = ht.m_dwAreaFlags;
        const bool bOk = m_nMouseState == 1
                             ? ((f & g_dwOuterColumns) != 0 && (dwStyle & 0x10000) != 0 && ht.m_nRowNo >= 0 && C > 0)
                             : ((f & CExtGridHitTestRecord::INNER) != 0 && ht.m_nRowNo >= 0);
        // Moves within the same row end here, which avoids a new selection change for every mouse
        // message.
        if (!bOk || ht.m_nRowNo == rcLast.bottom)
            return;
        rcLast.bottom = ht.m_nRowNo;
        // When rows may not extend, the top follows the bottom and the area slides along as a
        // single row instead of growing.
        if ((dwStyle & 0x800) == 0)
            rcLast.top = ht.m_nRowNo;
        if (!bKeepFocus)
            FocusSet(POINT{m_nMouseState == 3 && ht.m_nColNo >= 0 ? ht.m_nColNo : ptFocus.x, ht.m_nRowNo}, true, true,
                     false, false);
        SelectionAreaAdd(rcLast, false, true, true);
        return;
    }
    case 2:
    case 4:
    {
        // Here the y of the press is kept, for the same reason as the x in state 1; the rest
        // mirrors the row case.
        if (m_nMouseState == 2)
            ht.m_ptClient.y = m_ptPressStart.y;
        HitTest(ht);
        const DWORD f = ht.m_dwAreaFlags;
        const bool bOk = m_nMouseState == 2
                             ? ((f & g_dwOuterRows) != 0 && (dwStyle & 0x20000) != 0 && ht.m_nColNo >= 0 && R > 0)
                             : ((f & CExtGridHitTestRecord::INNER) != 0 && ht.m_nColNo >= 0);
        if (!bOk || ht.m_nColNo == rcLast.right)
            return;
        rcLast.right = ht.m_nColNo;
        if ((dwStyle & 0x8000) == 0)
            rcLast.left = ht.m_nColNo;
        if (!bKeepFocus)
            FocusSet(POINT{ht.m_nColNo, m_nMouseState == 4 && ht.m_nRowNo >= 0 ? ht.m_nRowNo : ptFocus.y}, true, true,
                     false, false);
        SelectionAreaAdd(rcLast, false, true, true);
        return;
    }
    case 5:
    case 6:
    {
        HitTest(ht);
        const DWORD f = ht.m_dwAreaFlags;
        const bool bRows = m_nMouseState == 5;
        // A drag from the cells may continue over the headers of its own axis, as those still name
        // a row or column; a corner is refused.
        const bool bOuterOk = bRows ? ((f & g_dwOuterColumns) != 0 && (f & g_dwOuterRows) == 0)
                                    : ((f & g_dwOuterRows) != 0 && (f & g_dwOuterColumns) == 0);
        const LONG nNo = bRows ? ht.m_nRowNo : ht.m_nColNo;
        if (!(((f & CExtGridHitTestRecord::INNER) != 0 || bOuterOk) && nNo >= 0))
            return;
        LONG& nEdge = bRows ? rcLast.bottom : rcLast.right;
        if (nEdge == nNo)
            return;
        nEdge = nNo;
        // The focus follows on the dragged axis and keeps its other coordinate, since the area
        // grows in one direction here.
        if (!bKeepFocus)
            FocusSet(bRows ? POINT{ptFocus.x, nNo} : POINT{nNo, ptFocus.y}, true, true, false, false);
        SelectionAreaAdd(rcLast, false, true, true);
        return;
    }
    case 7:
    {
        HitTest(ht);
        // With both axes free the pointer must be over a data cell, and a move counts when either
        // coordinate of the moving corner changes.
        if (!ht.IsInnerCell() || (ht.m_nColNo == rcLast.right && ht.m_nRowNo == rcLast.bottom))
            return;
        rcLast.right = ht.m_nColNo;
        rcLast.bottom = ht.m_nRowNo;
        if (!bKeepFocus)
            FocusSet(POINT{ht.m_nColNo, ht.m_nRowNo}, true, true, false, false);
        // The locks enclose just the area change and come after the focus call. Both must be
        // undone before the return, so an early exit must not be added between them.
        EnsureVisibleColumnLock();
        EnsureVisibleRowLock();
        SelectionAreaAdd(rcLast, false, true, true);
        EnsureVisibleColumnUnlock();
        EnsureVisibleRowUnlock();
        return;
    }
    default:
        return;
    }
}
