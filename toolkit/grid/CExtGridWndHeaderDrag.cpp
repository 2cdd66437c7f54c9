// CExtGridWnd: a press on a header (outer) cell is held until its button goes up; released over
// the cell it is a click that may sort, moved far enough it becomes a drag of the header that
// moves its column (row) to where it is dropped in the same header line.
#include "CExtGridWnd.h"

#include "CExtContentExpandWnd.h"
#include "CExtGridCell.h"
#include "CExtGridDataSortOrder.h"
#include "ExtGridDataProvider.h"
#include "GridTrackLoop.h"

#include <cstdlib>

namespace
{
using namespace gridloop;

// One header press and one header drag at a time in the process.
CExtGridCell* g_pHeaderPressCell = nullptr;
CExtGridCell* g_pHeaderDragCell = nullptr;

// Cells in the top or bottom outer rows head columns, cells in the left or right outer columns
// head rows. A cell with flags from both masks is a corner.
const DWORD g_dwHeaderOuterRows = CExtGridHitTestRecord::OUTER_TOP | CExtGridHitTestRecord::OUTER_BOTTOM;
const DWORD g_dwHeaderOuterColumns = CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT;

// Button 2 is the right one and 4 the middle one; any other number is taken as the left button.
UINT HeaderButtonUpMessage(INT nButton)
{
    return nButton == 2 ? WM_RBUTTONUP : nButton == 4 ? WM_MBUTTONUP : WM_LBUTTONUP;
}

// The casts to short keep the sign. Under capture the pointer can be left of or above the client
// area: a low word of 0xFFFB must read as -5, not 65531.
POINT HeaderMessagePoint(const MSG& msg) { return POINT{(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)}; }

} // namespace

void CExtGridWnd::OuterCellDragThresholdGet(SIZE& szThreshold, const CExtGridHitTestRecord&) const
{
    // The press loop compares with >=, so by default a move of 4 pixels on either axis starts a
    // drag and one of 3 does not.
    szThreshold.cx = 4;
    szThreshold.cy = 4;
}

// Runs a local message loop from the press until a button goes up, the pointer passes the drag
// threshold, or the capture or window is lost. The loop only records the outcome in bClick and
// bDrag; sorting or dragging starts after it, once the capture has been given back. When neither
// flag is set, the press has no effect of its own.
void CExtGridWnd::OuterCellPressTrack(CExtGridCell* pCell, const CExtGridHitTestRecord& htInfo, INT nButton,
                                      UINT nKeyFlags, bool bAllowDrag, const CExtGridDataSortOrder* pOrder,
                                      bool bMulti, bool bSortColumns)
{
    if (g_pHeaderPressCell != nullptr || pCell == nullptr || m_hWnd == nullptr)
        return;
    g_pHeaderPressCell = pCell;
    // A true answer means the cell deals with the press itself. The guard has to be cleared on
    // this way out too, or every later header press would be refused.
    if (pCell->OnOuterPressTrackStart(*this, htInfo, nButton, nKeyFlags))
    {
        g_pHeaderPressCell = nullptr;
        return;
    }
    // Kept in a local because callbacks and pumped messages may destroy the window; IsWindow on
    // this handle is asked before members are used again.
    const HWND hWnd = m_hWnd;
    // Copies: the cell may go away with the data while the loop runs.
    const CExtGridHitTestRecord ht = htInfo;
    CExtGridDataSortOrder order;
    if (pOrder != nullptr)
        order = *pOrder;
    // With any of the low four style bits set, a change of the pressed state repaints the whole
    // grid, otherwise just the cell's rectangle.
    const bool bHighlight = (GetGridStyleEx() & 0xF) != 0;
    auto refresh = [&] {
        if (bHighlight)
            Refresh();
        else
            InvalidateRect(&ht.m_rcWhole, TRUE);
    };
    m_htPressedOuter = ht;
    refresh();
    ::SetCapture(hWnd);
    SIZE szThreshold = {4, 4};
    OuterCellDragThresholdGet(szThreshold, ht);
    const DWORD f = ht.m_dwAreaFlags;
    const bool bCorner = (f & g_dwHeaderOuterRows) != 0 && (f & g_dwHeaderOuterColumns) != 0;
    // A fixed header keeps its pressed mark while the pointer is outside it. Style bit 0x10 does
    // this for column headers and 0x20 for row headers; corner cells are excluded.
    const bool bFixed = !bCorner
                        && (((f & g_dwHeaderOuterColumns) == 0 && (GetGridStyleEx() & 0x10) != 0)
                            || ((f & g_dwHeaderOuterRows) == 0 && (GetGridStyleEx() & 0x20) != 0));
    const UINT nUp = HeaderButtonUpMessage(nButton);
    bool bInside = true, bClick = false, bDrag = false;
    for (MSG msg; ::IsWindow(hWnd) && g_pHeaderPressCell != nullptr;)
    {
        // Losing the capture ends the press with both flags still false, so it neither sorts nor
        // drags.
        if (::GetCapture() != hWnd || !HeaderLoopPeek(msg))
            break;
        if ((msg.message == WM_KEYDOWN && HeaderIsPressModifier(msg, nKeyFlags)))
        {
            HeaderLoopRemove(msg);
            continue;
        }
        // Only the release of the pressing button over this window is removed and can count as a
        // click. Another button's release ends the press and stays queued.
        if (HeaderIsButtonUp(msg.message))
        {
            if (msg.hwnd == hWnd && msg.message == nUp)
            {
                HeaderLoopRemove(msg);
                const POINT pt = HeaderMessagePoint(msg);
                bClick = ::PtInRect(&ht.m_rcCell, pt) != FALSE;
            }
            break;
        }
        // A message that ends the loop is left in the queue, a pumped one is handed on, and the
        // rest are removed here, with mouse moves alone being acted on.
        const HeaderLoopStep eStep = HeaderLoopClassify(msg, hWnd);
        if (eStep == HLS_END)
            break;
        if (eStep == HLS_PUMP)
        {
            HeaderLoopPump(msg);
            continue;
        }
        HeaderLoopRemove(msg);
        if (msg.message != WM_MOUSEMOVE)
            continue;
        const POINT pt = HeaderMessagePoint(msg);
        const bool bNow = ::PtInRect(&ht.m_rcCell, pt) != FALSE;
        // The cell is told, and the header repainted, just when the pointer crosses the cell's
        // edge, not on every move.
        if (bNow != bInside)
        {
            bInside = bNow;
            if (!bFixed)
            {
                if (bInside)
                {
                    m_htPressedOuter = ht;
                    m_htPressedOuter.m_ptClient = pt;
                }
                else
                    m_htPressedOuter.Empty();
            }
            pCell->OnOuterPressTrackStateChanged(*this, ht, nButton, nKeyFlags, bInside);
            if (!::IsWindow(hWnd))
                break;
            refresh();
        }
        // Distance is measured from the press point, on each axis alone: pressed at x = 100 with a
        // threshold of 4, a drag starts at 96 or 104 but not at 103.
        if (bAllowDrag
            && (std::abs(pt.x - ht.m_ptClient.x) >= szThreshold.cx || std::abs(pt.y - ht.m_ptClient.y) >= szThreshold.cy))
        {
            bDrag = true;
            break;
        }
    }
    // Cleared before the cell's end handler, the drag and the sort run, so a header press arriving
    // during them is not refused.
    g_pHeaderPressCell = nullptr;
    if (!::IsWindow(hWnd))
        return;
    if (!bFixed)
        refresh();
    // The press gives up its capture first; OuterCellDragTrack takes the capture again for its own
    // loop.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // A true answer from the cell replaces the default sort or drag. The window is tested after
    // the call, since the handler may have destroyed it.
    if (!pCell->OnOuterPressTrackEnd(*this, ht, nButton, nKeyFlags, bClick, bDrag) && ::IsWindow(hWnd))
    {
        if (bDrag && !bClick)
            OuterCellDragTrack(pCell, ht, nButton, nKeyFlags);
        else if (bClick && pOrder != nullptr)
            SortBy(bSortColumns, order, bMulti, true, true);
    }
    if (!::IsWindow(hWnd))
        return;
    m_htPressedOuter.Empty();
    refresh();
    POINT ptCursor;
    if (::GetCursorPos(&ptCursor))
    {
        ScreenToClient(&ptCursor);
        CursorSetAtPoint(ptCursor);
    }
}

// Moves an image of the header with the pointer and a marker line along the possible drop places.
// Each mouse move updates bValid, bRemove, nOutside and htLast; once the loop is over, these
// decide between moving the series, a final outside query and removal. The cell's OnOuterDragStart
// can take the drag over by answering true.
void CExtGridWnd::OuterCellDragTrack(CExtGridCell* pCell, const CExtGridHitTestRecord& htInfo, INT nButton,
                                     UINT nKeyFlags)
{
    if (g_pHeaderDragCell != nullptr || pCell == nullptr || m_hWnd == nullptr
        || pCell->OnOuterDragStart(*this, htInfo, nButton, nKeyFlags))
        return;
    const HWND hWnd = m_hWnd;
    const CExtGridHitTestRecord ht = htInfo;
    g_pHeaderDragCell = pCell;
    m_htPressedOuter = ht;
    // The image: the cell, as wide as the cell wants to be when that is wider.
    CRect rcImage = ht.m_rcCell;
    // Taken before the image may be widened, because the centring below goes by the cell's own
    // width.
    const INT nOwnWidth = rcImage.Width();
    {
        CClientDC dc(this);
        HGDIOBJ hOldFont = dc.SelectObject((HFONT)SendMessage(WM_GETFONT));
        const INT nMeasured = pCell->MeasureCellExtent(this, dc, ht.m_nVisibleColNo, ht.m_nVisibleRowNo, ht.m_nColNo,
                                                       ht.m_nRowNo, ht.GetOuterColumnSide(), ht.GetOuterRowSide(),
                                                       true);
        if (hOldFont != nullptr)
            dc.SelectObject(hOldFont);
        if (nMeasured > rcImage.Width())
            rcImage.right = rcImage.left + nMeasured;
    }
    // For a cell from 200 to 260 pressed at x = 250, the shift is 250 - 30 - 200 = 20, giving 220
    // to 280 with the pointer in the middle. The bottom edge lands 4 pixels below the pointer.
    if (IsDragImageCentered())
        rcImage.OffsetRect(ht.m_ptClient.x - nOwnWidth / 2 - rcImage.left, ht.m_ptClient.y + 4 - rcImage.bottom);
    CExtContentExpandWnd wndImage, wndMarker;
    wndImage.Activate(rcImage, this, 0x3EFE05F);
    ::SetCapture(hWnd);
    // The window's own drag cursors; the system's arrow and no-drop sign only when one is missing.
    const HCURSOR hDefault = m_hCursorDragDefault != nullptr ? m_hCursorDragDefault : ::LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR hRemove = m_hCursorDragRemove != nullptr ? m_hCursorDragRemove : ::LoadCursor(nullptr, IDC_NO);
    ::SetCursor(hDefault);
    // Only the outer column flags are tested, so a corner cell counts as a row header here.
    const bool bRowHeader = (ht.m_dwAreaFlags & g_dwHeaderOuterColumns) != 0;
    const LONG nDragged = bRowHeader ? ht.m_nRowNo : ht.m_nColNo;
    const UINT nUp = HeaderButtonUpMessage(nButton);
    LONG nOutside = -1;
    bool bValid = false, bRemove = false;
    CExtGridHitTestRecord htLast;
    POINT ptOffset = {0, 0};
    for (MSG msg; ::IsWindow(hWnd) && g_pHeaderDragCell != nullptr;)
    {
        if (::GetCapture() != hWnd || !HeaderLoopPeek(msg))
            break;
        // Key-up is let through as well as key-down, so letting go of a modifier held at the press
        // does not call the drag off.
        if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && HeaderIsPressModifier(msg, nKeyFlags))
        {
            HeaderLoopRemove(msg);
            continue;
        }
        // Any other key in this range calls off the move and the removal. The message stays queued
        // for its usual receiver.
        if (msg.message >= WM_KEYFIRST && msg.message <= 0x109)
        {
            bValid = bRemove = false;
            break;
        }
        // The release point is not read: the drop goes by what the last handled mouse move found.
        if (HeaderIsButtonUp(msg.message))
        {
            if (msg.hwnd == hWnd && msg.message == nUp)
                HeaderLoopRemove(msg);
            break;
        }
        const HeaderLoopStep eStep = HeaderLoopClassify(msg, hWnd);
        if (eStep == HLS_END)
            break;
        if (eStep == HLS_PUMP)
        {
            HeaderLoopPump(msg);
            continue;
        }
        HeaderLoopRemove(msg);
        if (msg.message != WM_MOUSEMOVE)
            continue;
        const POINT pt = HeaderMessagePoint(msg);
        const POINT ptNewOffset = {pt.x - ht.m_ptClient.x, pt.y - ht.m_ptClient.y};
        // The platform also sends mouse moves when the pointer has not moved; these are skipped.
        if (ptNewOffset.x == ptOffset.x && ptNewOffset.y == ptOffset.y)
            continue;
        ptOffset = ptNewOffset;
        if (wndImage.GetSafeHwnd() != nullptr)
        {
            // The offset is the whole way from the press point, applied to the unchanged start
            // rectangle, so nothing adds up from move to move.
            CRect rcScreen = rcImage;
            rcScreen.OffsetRect(ptOffset);
            ClientToScreen(&rcScreen);
            ::SetWindowPos(wndImage.m_hWnd, nullptr, rcScreen.left, rcScreen.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        CExtGridHitTestRecord htTarget;
        HitTestOuterDropTarget(ht, htTarget, pt.x, pt.y);
        if (htTarget.IsEmpty())
        {
            // A negative answer offers removal. Any other is kept in nOutside, passed back with
            // the next query and used in the final one after the loop.
            const LONG nAnswer = OuterCellDragOutsideQuery(pCell, ht, nButton, nKeyFlags, pt, nOutside, false);
            if (!::IsWindow(hWnd))
                break;
            if (nAnswer < 0)
            {
                bRemove = true;
                bValid = false;
                wndMarker.Deactivate();
                ::SetCursor(hRemove);
            }
            else if (nAnswer != nOutside)
            {
                nOutside = nAnswer;
                bValid = bRemove = false;
            }
            // Forgetting the last target makes a return to the same header count as new, so its
            // marker is set up again.
            htLast.Empty();
            continue;
        }
        if (htTarget.Compare(htLast, false, false, true) && wndMarker.GetSafeHwnd() != nullptr)
            continue;
        htLast = htTarget;
        bRemove = false;
        const LONG nTarget = bRowHeader ? htTarget.m_nRowNo : htTarget.m_nColNo;
        const bool bLater = (htTarget.m_dwAreaFlags & CExtGridHitTestRecord::LATER_HALF) != 0;
        // Drops that would leave the order as it is are refused. With series 3 dragged, these are
        // both halves of 3, the later half of 2 and the earlier half of 4.
        bValid = !(nTarget == nDragged || (bLater && nTarget == nDragged - 1) || (!bLater && nTarget == nDragged + 1));
        if (!bValid)
            wndMarker.Deactivate();
        else
        {
            // A line of no thickness across the target at its earlier or later edge.
            CRect rcMarker = htTarget.m_rcCell;
            if (bRowHeader)
                rcMarker.top = rcMarker.bottom = bLater ? htTarget.m_rcCell.bottom : htTarget.m_rcCell.top;
            else
                rcMarker.left = rcMarker.right = bLater ? htTarget.m_rcCell.right : htTarget.m_rcCell.left;
            wndMarker.Activate(rcMarker, this, 0x3EFF11F);
            // Puts the marker directly behind the image, so the line does not cover the dragged
            // header.
            if (wndMarker.GetSafeHwnd() != nullptr && wndImage.GetSafeHwnd() != nullptr)
                ::SetWindowPos(wndMarker.m_hWnd, wndImage.m_hWnd, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        ::SetCursor(hDefault);
    }
    // With the window gone, only the process-wide guard is reset; the grid's members are left
    // alone.
    if (!::IsWindow(hWnd))
    {
        g_pHeaderDragCell = nullptr;
        return;
    }
    // The drag state, image, marker and capture are all cleared before the drop is carried out, as
    // the handlers may change the grid or destroy it.
    m_htPressedOuter.Empty();
    g_pHeaderDragCell = nullptr;
    wndImage.Deactivate();
    wndMarker.Deactivate();
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (bValid)
        OnOuterCellDropped(ht, htLast);
    else if (nOutside >= 0)
        OuterCellDragOutsideQuery(pCell, ht, nButton, nKeyFlags, ht.m_ptClient, nOutside, true);
    else if (bRemove)
        OnOuterCellDroppedOutside(ht);
    if (!::IsWindow(hWnd))
        return;
    POINT ptCursor;
    if (::GetCursorPos(&ptCursor))
    {
        ScreenToClient(&ptCursor);
        // The headers may have moved under a resting pointer, so the hover state is worked out
        // again from its present position.
        HoverUpdate(&ptCursor);
    }
    Refresh();
}

// This default answers -1 at every point, which leaves a drop outside the header line to
// OnOuterCellDroppedOutside.
LONG CExtGridWnd::OuterCellDragOutsideQuery(CExtGridCell*, const CExtGridHitTestRecord&, INT, UINT, POINT, LONG,
                                            bool)
{
    return -1;
}

// Leaves in htTarget a header cell of the source's own line, or nothing; OuterCellDragTrack takes
// an empty result as being outside.
void CExtGridWnd::HitTestOuterDropTarget(const CExtGridHitTestRecord& htSource, CExtGridHitTestRecord& htTarget,
                                         INT x, INT y)
{
    htTarget.Empty();
    if (htSource.IsEmpty())
        return;
    htTarget.m_ptClient = POINT{x, y};
    HitTest(htTarget, false, false, true);
    const DWORD dwSides = g_dwHeaderOuterRows | g_dwHeaderOuterColumns | CExtGridHitTestRecord::OUTER
                          | CExtGridHitTestRecord::INNER;
    const DWORD f = htTarget.m_dwAreaFlags, s = htSource.m_dwAreaFlags;
    // The side flags must match exactly, so a top header cannot be dropped on a bottom one, nor on
    // an inner cell.
    bool bKeep = (f & dwSides) == (s & dwSides) && (f & CExtGridHitTestRecord::OUTER) != 0;
    if (bKeep)
    {
        // A corner source has flags of both sides, so neither line test applies and matching sides
        // are enough.
        const bool bRowsSide = (s & g_dwHeaderOuterRows) != 0, bColumnsSide = (s & g_dwHeaderOuterColumns) != 0;
        if (bColumnsSide && !bRowsSide)
            bKeep = htTarget.m_nColNo == htSource.m_nColNo; // the same outer column: a row header line
        else if (bRowsSide && !bColumnsSide)
            bKeep = htTarget.m_nRowNo == htSource.m_nRowNo; // the same outer row: a column header line
    }
    if (!bKeep)
        htTarget.Empty();
}

// The source cell is asked first, then the target cell, and either can do the move itself by
// answering with a non-zero low byte. Otherwise the data provider moves the series.
void CExtGridWnd::OnOuterCellDropped(const CExtGridHitTestRecord& htSource, const CExtGridHitTestRecord& htTarget)
{
    if (htSource.IsEmpty() || htTarget.IsEmpty())
        return;
    CExtGridCell* pSource =
        GetCell(htSource.m_nColNo, htSource.m_nRowNo, htSource.GetOuterColumnSide(), htSource.GetOuterRowSide());
    if (pSource != nullptr && (pSource->OnOuterSeriesMove(*this, true, htSource, htTarget) & 0xFF) != 0)
        return;
    CExtGridCell* pTarget =
        GetCell(htTarget.m_nColNo, htTarget.m_nRowNo, htTarget.GetOuterColumnSide(), htTarget.GetOuterRowSide());
    if (pTarget != nullptr && (pTarget->OnOuterSeriesMove(*this, false, htSource, htTarget) & 0xFF) != 0)
        return;
    const bool bRowHeader = (htSource.m_dwAreaFlags & g_dwHeaderOuterColumns) != 0;
    const LONG nFrom = bRowHeader ? htSource.m_nRowNo : htSource.m_nColNo;
    LONG nTo = bRowHeader ? htTarget.m_nRowNo : htTarget.m_nColNo;
    if (nFrom < 0 || nTo < 0)
        return;
    // The target becomes the position to insert before, counted with the dragged series still in
    // place. Column 1 dropped on the later half of column 3 gives 4; with 2 reserved columns,
    // SeriesMove gets 3 and 6.
    if ((htTarget.m_dwAreaFlags & CExtGridHitTestRecord::LATER_HALF) != 0)
        ++nTo;
    // In the provider's numbering: its reserved series come first.
    ULONG nReservedCols = 0, nReservedRows = 0;
    GetDataProvider().OuterCellsReservedGet(&nReservedCols, &nReservedRows);
    const LONG nReserved = (LONG)(bRowHeader ? nReservedRows : nReservedCols);
    GetDataProvider().SeriesMove(!bRowHeader, (ULONG)(nFrom + nReserved), (ULONG)(nTo + nReserved), this);
    if (m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
}

void CExtGridWnd::OnOuterCellDroppedOutside(const CExtGridHitTestRecord& htInfo)
{
    if (htInfo.IsEmpty())
        return;
    CExtGridCell* pCell = GetCell(htInfo.m_nColNo, htInfo.m_nRowNo, htInfo.GetOuterColumnSide(), htInfo.GetOuterRowSide());
    if (pCell != nullptr && pCell->OnOutsideDrop(*this, htInfo))
        return;
    const bool bRowHeader = (htInfo.m_dwAreaFlags & g_dwHeaderOuterColumns) != 0;
    // Removal by dragging out needs a style bit: 0x800 for rows, 0x400 for columns. Without it the
    // drop does nothing.
    if ((GetGridStyleEx() & (bRowHeader ? 0x800 : 0x400)) == 0)
        return;
    const LONG nNo = bRowHeader ? htInfo.m_nRowNo : htInfo.m_nColNo;
    if (nNo < 0)
        return;
    // Removing one of several sort rules' series sorts again by the rest.
    CExtGridDataSortOrder order;
    // Asked before the removal, since afterwards nNo no longer names the dragged series. With
    // rules on columns 2 and 5, removing 2 sorts again; with a single rule nothing is left to sort
    // by.
    const bool bOrdered = GetSortOrder(bRowHeader, order) && order.GetCount() >= 2 && order.FindItemIndex(nNo) >= 0;
    if (bRowHeader)
        RowRemove(nNo, 1, true);
    else
        ColumnRemove(nNo, 1, true);
    if (bOrdered)
    {
        GetDataProvider().Resort(bRowHeader, this);
        if (m_hWnd != nullptr)
            Refresh();
    }
}
