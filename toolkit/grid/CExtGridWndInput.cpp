// CExtGridWnd: the keys and mouse buttons that reach the grid window go to its cells (a key to
// the focused cell, a button to the cell under the pointer), and the columns and rows are fitted
// to their cells after an edit when the style and the header cells ask for it.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"
#include "CExtGridDataSortOrder.h"

#include <algorithm>
#include <ctime>

namespace
{
// GetKeyState gives the state as of the input message being handled, with the high bit set while
// the key is down, so the test agrees with the key event and not with what the user pressed since.
bool GridInputIsDown(int nVirtKey) { return (::GetKeyState(nVirtKey) & 0x8000) != 0; }
} // namespace

// Handlers are tried in order until one returns true: the base window, the Enter rule, then the
// focused cell. The cell therefore sees a key only when both earlier steps have left it alone.
bool CExtGridWnd::OnKeyEvent(bool bKeyDown, UINT nVirtKey, UINT nRepCnt, UINT nFlags)
{
    // The shortcuts of the edit command mask come first.
    if (CExtGridBaseWnd::OnKeyEvent(bKeyDown, nVirtKey, nRepCnt, nFlags))
        return true;
    // Enter moves the focus down instead of reaching the cell.
    if (nVirtKey == VK_RETURN && (GetGridStyle() & 0x10000000) != 0 && !GridInputIsDown(VK_MENU)
        && !GridInputIsDown(VK_CONTROL) && !GridInputIsDown(VK_SHIFT))
    {
        // The move is made by sending a Down press through the window procedure, so it follows the
        // same path as the real key. Only the press does this; acting on the release too would
        // move the focus twice.
        if (bKeyDown && m_hWnd != nullptr)
            SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        // Press and release are both consumed, so the cell doesn't receive the release of an Enter
        // whose press it never saw.
        return true;
    }
    // A negative coordinate means that no single cell has the focus, and the key stays unhandled.
    // Otherwise types 0, 0 ask for an inner cell, so header cells get no keys here.
    const POINT ptFocus = FocusGet();
    if (ptFocus.x < 0 || ptFocus.y < 0)
        return false;
    CExtGridCell* pCell = GetCell(ptFocus.x, ptFocus.y, 0, 0);
    return pCell != nullptr && pCell->OnKey(*this, bKeyDown, nVirtKey, nRepCnt, nFlags);
}

// Takes the same route as OnKeyEvent, base window first and focused inner cell second, but without
// the Enter rule.
bool CExtGridWnd::OnSysKeyEvent(bool bKeyDown, UINT nVirtKey, UINT nRepCnt, UINT nFlags)
{
    if (CExtGridBaseWnd::OnSysKeyEvent(bKeyDown, nVirtKey, nRepCnt, nFlags))
        return true;
    const POINT ptFocus = FocusGet();
    if (ptFocus.x < 0 || ptFocus.y < 0)
        return false;
    CExtGridCell* pCell = GetCell(ptFocus.x, ptFocus.y, 0, 0);
    return pCell != nullptr && pCell->OnSysKey(*this, bKeyDown, nVirtKey, nRepCnt, nFlags);
}

bool CExtGridWnd::OnMouseClickEvent(UINT nButton, INT nEvent, UINT nKeyFlags, POINT pt)
{
    // ContentExpandHide is called only for events 1 to 3, and the tip is dropped only if it did
    // hide something. The click itself is not consumed and goes on below.
    if (nEvent >= 1 && nEvent <= 3 && ContentExpandHide())
    {
        m_htTipPending.Empty();
        OwnTipWndHide();
    }
    if (CExtGridBaseWnd::OnMouseClickEvent(nButton, nEvent, nKeyFlags, pt))
        return true;
    // This record serves the separator test and the cell's OnClick. Editing takes a fresh one
    // further down.
    CExtGridHitTestRecord ht(pt);
    HitTest(ht);
    if (ht.IsEmpty() || !ht.HasCellRect())
        return false;
    const DWORD f = ht.m_dwAreaFlags;
    // A double click on a separator fits the column (row) before it.
    const DWORD dwEx = GetGridStyleEx();
    // 0x3C000 joins the four separator style bits of the table below (0x4000, 0x8000, 0x10000,
    // 0x20000) and 0xF0 its four edge zones (0x10 to 0x80). A new bit in the table must be added
    // to these masks too, or this test filters it out.
    if ((dwEx & 0x3C000) != 0 && nButton == 1 && nEvent == 2 && (f & 0xF0) != 0)
    {
        const DWORD dwScroll = GetScrollItemStyle();
        const bool bInOuterRow = (f & (CExtGridHitTestRecord::OUTER_TOP | CExtGridHitTestRecord::OUTER_BOTTOM)) != 0;
        const bool bInOuterColumn =
            (f & (CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT)) != 0;
        // Describes one direction, so that columns and rows share the loop below. bOuter tells
        // whether the click fell in the headers across, which selects dwOuterBit instead of
        // dwInnerBit as the style that permits the fit.
        struct Axis
        {
            bool bColumns;
            DWORD dwUniform, dwLeading, dwTrailing, dwOuterBit, dwInnerBit, dwHeadersBit, dwCellsBit, dwVisibleOnlyBit;
            bool bOuter;
            LONG nNo;
            INT nType;
        };
        // Columns stand first and the loop returns at the first axis that qualifies, so a double
        // click where a column edge and a row edge meet fits the column.
        const Axis axes[2] = {
            {true, GBS_UNIFORM_WIDTH, 0x40, 0x80, 0x4000, 0x8000, 0x100000, 0x200000, GGSX_FIT_COLUMN_VISIBLE_ONLY,
             bInOuterRow, ht.m_nColNo,
             ht.GetOuterColumnSide()},
            {false, GBS_UNIFORM_HEIGHT, 0x10, 0x20, 0x10000, 0x20000, 0x400000, 0x800000, GGSX_FIT_ROW_VISIBLE_ONLY,
             bInOuterColumn, ht.m_nRowNo,
             ht.GetOuterRowSide()},
        };
        for (const Axis& a : axes)
        {
            // Skips an axis with uniform sizes, one whose edges weren't hit, and the leading edge
            // of series 0, which has no series before it. For example, the leading edge of column
            // 3 fits column 2, while that of column 0 fits nothing.
            if ((dwScroll & a.dwUniform) != 0 || (f & (a.dwLeading | a.dwTrailing)) == 0
                || !(a.nNo > 0 || (f & a.dwTrailing) != 0))
                continue;
            // A leading edge zone is the trailing edge of the series before.
            const LONG nNo = (f & a.dwTrailing) != 0 ? a.nNo : a.nNo - 1;
            if ((dwEx & (a.bOuter ? a.dwOuterBit : a.dwInnerBit)) == 0 || !CanFitSeparatorQuery(a.bColumns, ht))
                continue;
            const bool bHeaders = (dwEx & a.dwHeadersBit) != 0, bCells = (dwEx & a.dwCellsBit) != 0;
            const bool bVisibleOnly = (dwEx & a.dwVisibleOnlyBit) != 0;
            if (bHeaders || bCells)
            {
                if (a.bColumns)
                    BestFitColumn(nNo, a.nType, bHeaders, bCells, bVisibleOnly, true);
                else
                    BestFitRow(nNo, a.nType, bHeaders, bCells, bVisibleOnly, true);
            }
            // The double click is consumed even if neither headers nor cells are to be measured or
            // the fit returned false, so it can't go on to the cell or start an edit.
            return true;
        }
    }
    // The handle is copied because OnClick may destroy the window. After that no member may be
    // read, so the check uses the local copy and returns at once.
    const HWND hWnd = m_hWnd;
    if (CExtGridCell* pCell = GetCell(ht.m_nColNo, ht.m_nRowNo, ht.GetOuterColumnSide(), ht.GetOuterRowSide()))
        if (pCell->OnClick(*this, ht, nButton, nEvent, nKeyFlags) || !::IsWindow(hWnd))
            return true;
    // Editing by a click or a double click on the cell's text or content.
    const DWORD dwStyle = GetGridStyle();
    // Only button 1 edits: event 2 needs style 0x80000 and event 3 needs style 0x20000.
    if (nButton != 1 || !((nEvent == 2 && (dwStyle & 0x80000) != 0) || (nEvent == 3 && (dwStyle & 0x20000) != 0)))
        return false;
    // The cell's OnClick may have changed the layout or the cell's areas, so the point is tested
    // again and the edit goes by the present state.
    CExtGridHitTestRecord htEdit(pt);
    HitTest(htEdit);
    const DWORD p = htEdit.m_dwAreaFlags;
    // The point must lie in one of the areas 0x20000 or 0x40000 and in none of the five others.
    // With 0x20000 and 0x8000 both set, for instance, no edit starts.
    if (htEdit.IsEmpty() || !htEdit.HasCellRect() || (p & (0x20000 | 0x40000)) == 0
        || (p & (0x4000 | 0x8000 | 0x10000 | 0x80000 | 0x100000)) != 0)
        return false;
    // With style 0x40000 a plain click edits only where the focus already is. How much must match
    // depends on the selection mode: the exact inner cell, the row, or the column; other modes add
    // no condition.
    if (nEvent == 3 && (dwStyle & 0x40000) != 0)
    {
        const POINT ptFocus = FocusGet();
        const bool bInner = (p & CExtGridHitTestRecord::INNER) != 0;
        switch (GetScrollItemStyle() & GBS_SELECTION_MASK)
        {
        case 0x1000:
            if (!bInner || htEdit.m_nColNo != ptFocus.x || htEdit.m_nRowNo != ptFocus.y)
                return false;
            break;
        case 0x2000:
            if (htEdit.m_nRowNo != ptFocus.y || (p & (CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT)) != 0)
                return false;
            break;
        case 0x3000:
            if (htEdit.m_nColNo != ptFocus.x || (p & (CExtGridHitTestRecord::OUTER_TOP | CExtGridHitTestRecord::OUTER_BOTTOM)) != 0)
                return false;
            break;
        default:
            break;
        }
    }
    // A double click with Ctrl, Shift or Alt held is left unhandled. OR-ing the three states keeps
    // the high bit if at least one of the keys is down.
    if (nEvent == 2 && ((::GetKeyState(VK_CONTROL) | ::GetKeyState(VK_SHIFT) | ::GetKeyState(VK_MENU)) & 0x8000) != 0)
        return false;
    return EditCell(htEdit.m_nColNo, htEdit.m_nRowNo, htEdit.GetOuterColumnSide(), htEdit.GetOuterRowSide(), true, nullptr);
}

// Works in three steps: the base window finds the cell and its zones, edges that may not act as
// separators are removed, and the cell refines the result. The record is changed in place and also
// returned.
CExtGridHitTestRecord& CExtGridWnd::HitTest(CExtGridHitTestRecord& ht, bool bAdjustEdges, bool bClearLeadingEdges,
                                            bool bTestHalves)
{
    CExtGridBaseWnd::HitTest(ht, bAdjustEdges, bClearLeadingEdges, bTestHalves);
    if (ht.IsEmpty())
        return ht;
    DWORD& f = ht.m_dwAreaFlags;
    const bool bInnerRow = (f & (CExtGridHitTestRecord::OUTER_TOP | CExtGridHitTestRecord::OUTER_BOTTOM)) == 0;
    const bool bInnerColumn = (f & (CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT)) == 0;
    const DWORD dwEx = GetGridStyleEx();
    // When rows fill the height and the vertical scroll mode is 0, the last row's bottom edge is
    // not reported in the side headers. With 10 rows this concerns row 9 only. The corners are
    // left out, since they are outer in both directions.
    if (!bInnerColumn && bInnerRow && (f & CExtGridHitTestRecord::EDGE_BOTTOM) != 0 && (dwEx & GGSX_FILL_HEIGHT) != 0
        && GetScrollMode(false) == 0 && ht.m_nRowNo == RowCountGet() - 1)
        f &= ~(DWORD)CExtGridHitTestRecord::EDGE_BOTTOM;
    if (!bInnerRow && bInnerColumn && (f & CExtGridHitTestRecord::EDGE_RIGHT) != 0 && (dwEx & GGSX_FILL_WIDTH) != 0
        && GetScrollMode(true) == 0 && ht.m_nColNo == ColumnCountGet() - 1)
        f &= ~(DWORD)CExtGridHitTestRecord::EDGE_RIGHT;
    // The cell comes last, so it works on flags from which the edges are already removed and can
    // still change them.
    if (CExtGridCell* pCell = GetCell(ht.m_nColNo, ht.m_nRowNo, ht.GetOuterColumnSide(), ht.GetOuterRowSide()))
        pCell->HitTest(*this, ht, bTestHalves);
    return ht;
}

bool CExtGridWnd::CellCursorSet(const CExtGridHitTestRecord& ht)
{
    // The cell is asked first, and the base window sets the cursor only if there is no cell or it
    // declines.
    if (ht.HasCellRect())
        if (CExtGridCell* pCell = GetCell(ht.m_nColNo, ht.m_nRowNo, ht.GetOuterColumnSide(), ht.GetOuterRowSide()))
            if (pCell->OnSetCursor(*this, ht))
                return true;
    return CExtGridBaseWnd::CellCursorSet(ht);
}

LRESULT CExtGridWnd::InputWindowProc(UINT, WPARAM, LPARAM, bool& bHandled)
{
    // The base window's key and mouse handlers route to OnKeyEvent and OnMouseClickEvent.
    bHandled = false;
    return 0;
}

// ---- fitting

bool CExtGridWnd::BestFitColumn(LONG nColNo, INT nColType, bool bHeaders, bool bInner, bool bVisibleOnly,
                                bool bRedraw)
{
    // The type selects the area that nColNo counts in: negative for the left outer columns,
    // positive for the right ones, 0 for the inner ones.
    return BestFitSeries(true, nColNo, nColType, bHeaders, bInner, bVisibleOnly, bRedraw);
}

bool CExtGridWnd::BestFitRow(LONG nRowNo, INT nRowType, bool bHeaders, bool bInner, bool bVisibleOnly, bool bRedraw)
{
    return BestFitSeries(false, nRowNo, nRowType, bHeaders, bInner, bVisibleOnly, bRedraw);
}

// BestFitSeries calls this for each measured cell before taking the maximum. The extent is passed
// by reference, so a body could raise or lower what the cell contributes; the empty one leaves it
// as measured.
void CExtGridWnd::OnColumnCellMeasured(INT&, CExtGridCell*, LONG, LONG, INT, INT) {}

void CExtGridWnd::OnRowCellMeasured(INT&, CExtGridCell*, LONG, LONG, INT, INT) {}

// Measures the chosen cells of one column or row, takes the largest extent and stores it. True
// means that the series was fitted or already had the right size, so it does not prove a change.
bool CExtGridWnd::BestFitSeries(bool bColumns, LONG nNo, INT nType, bool bHeaders, bool bInner, bool bVisibleOnly,
                                bool bRedraw)
{
    if (nNo < 0 || (!bHeaders && !bInner)
        || (GetScrollItemStyle() & (bColumns ? GBS_UNIFORM_WIDTH : GBS_UNIFORM_HEIGHT)) != 0)
        return false;
    // Across: the outer series before, the outer series after and the inner ones.
    const LONG nAcrossFirst = bColumns ? OuterRowCountTopGet() : OuterColumnCountLeftGet();
    // On the column axis OuterHeaderCountGet supplies the number of outer columns on the right,
    // the counterpart of OuterColumnCountLeftGet.
    const LONG nAcrossLast = bColumns ? OuterRowCountBottomGet() : OuterHeaderCountGet();
    const LONG nAcrossInner = bColumns ? RowCountGet() : ColumnCountGet();
    // The inner series across that are measured: all of them, or only the visible ones (always
    // so on an unbounded axis, whose records are not all at hand).
    LONG nInnerFrom = 0, nInnerTo = nAcrossInner - 1;
    const bool bVisibleAcross = bVisibleOnly || GetScrollMode(!bColumns) == 3;
    if (bVisibleAcross)
    {
        LONG nOrigin = 0;
        AxisVisibleRange(!bColumns, nInnerFrom, nInnerTo, nOrigin);
        // With nothing visible across there is nothing to measure, and the present size is kept.
        if (nInnerFrom < 0 || nInnerTo < nInnerFrom)
            return false;
        // A bounded axis is cut to its last series: a visible range of 5 to 12 over 10 rows
        // becomes 5 to 9. In mode 3 the count is not a limit, so the range stays.
        if (GetScrollMode(!bColumns) != 3)
            nInnerTo = std::min(nInnerTo, nAcrossInner - 1);
    }
    else
    {
        // The series must lie inside its area.
        const LONG nFirstSide = bColumns ? OuterColumnCountLeftGet() : OuterRowCountTopGet();
        const LONG nLastSide = bColumns ? OuterHeaderCountGet() : OuterRowCountBottomGet();
        const LONG nCount =
            nType < 0 ? nFirstSide : nType > 0 ? nLastSide : (bColumns ? ColumnCountGet() : RowCountGet());
        if (nNo >= nCount)
            return false;
    }
    // The screen's device context is used, so measuring also works before the grid has a window.
    HDC hDC = ::GetWindowDC(nullptr);
    if (hDC == nullptr)
        return false;
    CDC dc;
    dc.Attach(hDC);
    // WM_GETFONT returns null when the window uses the system font. The stock GUI font then takes
    // its place, as it does when there is no window.
    HFONT hFont = m_hWnd != nullptr ? (HFONT)SendMessage(WM_GETFONT) : nullptr;
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont != nullptr ? hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT));
    INT nLargest = 0;
    // Turns a position along the fitted series into a column and a row. For nNo 4 and nAcross 2,
    // fitting a column measures column 4, row 2, and fitting a row measures column 2, row 4.
    // Missing cells contribute nothing.
    auto measure = [&](LONG nAcross, INT nAcrossType) {
        const LONG nColNo = bColumns ? nNo : nAcross, nRowNo = bColumns ? nAcross : nNo;
        const INT nColType = bColumns ? nType : nAcrossType, nRowType = bColumns ? nAcrossType : nType;
        CExtGridCell* pCell = GetCell(nColNo, nRowNo, nColType, nRowType, nullptr, true, false);
        if (pCell == nullptr)
            return;
        INT nExtent =
            (INT)pCell->MeasureCellExtent(this, dc, nColNo, nRowNo, nColNo, nRowNo, nColType, nRowType, bColumns);
        if (bColumns)
            OnColumnCellMeasured(nExtent, pCell, nColNo, nRowNo, nColType, nRowType);
        else
            OnRowCellMeasured(nExtent, pCell, nColNo, nRowNo, nColType, nRowType);
        nLargest = std::max(nLargest, nExtent);
    };
    if (bHeaders)
    {
        // Headers: the cells an outer series has across the inner ones, the cells an inner one
        // has in the outer series across.
        if (nType != 0)
        {
            // An outer series: across every area, or only the visible inner series.
            for (LONG i = 0; !bVisibleAcross && i < nAcrossFirst; ++i)
                measure(i, -1);
            for (LONG i = 0; !bVisibleAcross && i < nAcrossLast; ++i)
                measure(i, 1);
            for (LONG i = nInnerFrom; i <= nInnerTo; ++i)
                measure(i, 0);
        }
        else
        {
            // The headers of an inner series are measured in full even when only visible cells are
            // wanted; the limit applies to the inner series across.
            for (LONG i = 0; i < nAcrossFirst; ++i)
                measure(i, -1);
            for (LONG i = 0; i < nAcrossLast; ++i)
                measure(i, 1);
        }
    }
    // An outer series has no inner cells, so bInner adds nothing to it. If bHeaders is false as
    // well, nLargest stays 0.
    if (bInner && nType == 0)
        for (LONG i = nInnerFrom; i <= nInnerTo; ++i)
            measure(i, 0);
    ::SelectObject(hDC, hOldFont);
    // The context must be detached before dc goes out of scope, because the CDC destructor would
    // delete it, and one from GetWindowDC has to be released instead. The old font goes back
    // first, so the shared context doesn't keep ours.
    dc.Detach();
    ::ReleaseDC(nullptr, hDC);
    if (nType != 0)
    {
        // A largest extent of 0 would collapse the outer series, so its size is left alone and the
        // fit counts as failed.
        if (nLargest == 0)
            return false;
        const bool bFirst = nType < 0;
        const INT nPresent = bColumns ? OuterColumnWidthGet(bFirst, nNo) : OuterRowHeightGet(bFirst, nNo);
        if (nLargest == nPresent)
            return true;
        if (bColumns)
            OuterColumnWidthSet(bFirst, nNo, nLargest);
        else
            OuterRowHeightSet(bFirst, nNo, nLargest);
    }
    else
    {
        // The present extent includes the space before and after the item, while nLargest is the
        // item alone. With 50 measured, 2 before and 3 after, 55 is the figure to compare; the
        // item extent without these spaces is what gets stored.
        INT nBefore = 0, nAfter = 0;
        const INT nPresent = bColumns ? ColumnExtentGet(nNo, nBefore, nAfter) : RowExtentGet(nNo, nBefore, nAfter);
        const INT nNew = nLargest + nBefore + nAfter;
        if (nNew == nPresent)
            return true;
        if (nNew == 0)
            return false;
        if (CExtGridCell* pExtentCell = ExtentCellGet(bColumns, nNo))
        {
            // The last argument selects the minimum (-1), the maximum (1) or the extent itself
            // (0), and the flag before it reads or writes. After a failed read the default is set
            // again, so a value left behind by the call isn't used.
            INT nMin = 0, nMax = 0x7FFF;
            if (!pExtentCell->ExtentAccess(&nMin, true, -1))
                nMin = 0;
            if (!pExtentCell->ExtentAccess(&nMax, true, 1))
                nMax = 0x7FFF;
            // The maximum is applied first and the minimum second, so the minimum wins if they
            // conflict. A measured 300 with limits 20 and 200 is stored as 200.
            INT nExtent = std::max(nMin, std::min(nMax, nLargest));
            pExtentCell->ExtentAccess(&nExtent, false, 0);
        }
        // In a grid that fills its client area a new size upsets the total, so the space is shared
        // out again. FillColumnsToWidth serves both directions and gets the client height when
        // rows are fitted.
        if (m_hWnd != nullptr && (GetGridStyleEx() & (bColumns ? GGSX_FILL_WIDTH : GGSX_FILL_HEIGHT)) != 0)
        {
            RECT rcClient = {};
            GetClientRect(&rcClient);
            FillColumnsToWidth(bColumns ? rcClient.right - rcClient.left : rcClient.bottom - rcClient.top, bColumns,
                               nNo);
        }
    }
    if (bRedraw && m_hWnd != nullptr)
        Relayout(true);
    return true;
}

LONG CExtGridWnd::BestFitColumns(LONG nFirst, LONG nLast, INT nColType, bool bHeaders, bool bInner, bool bVisibleOnly,
                                 bool bRedraw)
{
    // A negative nLast means up to the last series of the chosen area. In an empty area it stays
    // -1, the loop does not run and the result is 0.
    if (nLast < 0)
        nLast = (nColType < 0 ? OuterColumnCountLeftGet() : nColType > 0 ? OuterHeaderCountGet() : ColumnCountGet()) - 1;
    LONG nFitted = 0;
    for (LONG i = nFirst; i <= nLast; ++i)
        if (BestFitColumn(i, nColType, bHeaders, bInner, bVisibleOnly, bRedraw && i == nLast))
            ++nFitted;
    // The count includes columns that already had the right size, because BestFitColumn returns
    // true for them too.
    return nFitted;
}

LONG CExtGridWnd::BestFitRows(LONG nFirst, LONG nLast, INT nRowType, bool bHeaders, bool bInner, bool bVisibleOnly,
                              bool bRedraw)
{
    // As in BestFitColumns, a negative end is replaced by the last row of the area that nRowType
    // selects.
    if (nLast < 0)
        nLast = (nRowType < 0 ? OuterRowCountTopGet() : nRowType > 0 ? OuterRowCountBottomGet() : RowCountGet()) - 1;
    LONG nFitted = 0;
    for (LONG i = nFirst; i <= nLast; ++i)
        if (BestFitRow(i, nRowType, bHeaders, bInner, bVisibleOnly, bRedraw && i == nLast))
            ++nFitted;
    return nFitted;
}

bool CExtGridWnd::IsAutoFitRowsEnabled() const
{
    // An empty grid counts as disabled, so the callers never start a fit without inner cells.
    return (GetGridStyleEx() & GGSX_AUTO_FIT_ROWS) != 0 && ColumnCountGet() > 0 && RowCountGet() > 0;
}

bool CExtGridWnd::IsAutoFitColumnsEnabled() const
{
    return (GetGridStyleEx() & GGSX_AUTO_FIT_COLUMNS) != 0 && ColumnCountGet() > 0 && RowCountGet() > 0;
}

bool CExtGridWnd::IsRowFitTriggeredByColumn(LONG nColNo) const
{
    if (!IsAutoFitRowsEnabled())
        return false;
    // Only one header cell is asked: the one in the first top row, or in the first bottom row if
    // there are no top rows. With two top rows and one bottom row, only top row 0 matters. Without
    // outer rows nothing triggers.
    const INT nRowType = OuterRowCountTopGet() > 0 ? -1 : OuterRowCountBottomGet() > 0 ? 1 : 0;
    if (nRowType == 0)
        return false;
    const CExtGridCell* pCell =
        const_cast<CExtGridWnd*>(this)->GetCell(nColNo, 0, 0, nRowType, nullptr, true, false);
    return pCell != nullptr && (pCell->GetStyleEx() & 0x1000000) != 0;
}

bool CExtGridWnd::IsColumnFitTriggeredByRow(LONG nRowNo) const
{
    if (!IsAutoFitColumnsEnabled())
        return false;
    // Mirrors the row trigger: the first left outer column decides, or the first right one if
    // there are none on the left.
    const INT nColType = OuterColumnCountLeftGet() > 0 ? -1 : OuterHeaderCountGet() > 0 ? 1 : 0;
    if (nColType == 0)
        return false;
    const CExtGridCell* pCell =
        const_cast<CExtGridWnd*>(this)->GetCell(0, nRowNo, nColType, 0, nullptr, true, false);
    return pCell != nullptr && (pCell->GetStyleEx() & 0x1000000) != 0;
}

void CExtGridWnd::AutoFitRowsForColumn(LONG nColNo, bool bRedraw)
{
    // One edited column can change the height of each row, so all inner rows are fitted, with
    // headers and off-screen cells included. The cost grows with the whole grid, not with the
    // edited cell.
    if (IsRowFitTriggeredByColumn(nColNo))
        BestFitRows(0, -1, 0, true, true, false, bRedraw);
}

void CExtGridWnd::AutoFitColumnsForRow(LONG nRowNo, bool bRedraw)
{
    if (IsColumnFitTriggeredByRow(nRowNo))
        BestFitColumns(0, -1, 0, true, true, false, bRedraw);
}

void CExtGridWnd::AutoFitAfterEdit(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bRedraw)
{
    // The triggers are the headers of an inner column (row): a header cell's index on its outer
    // axis names no inner series and triggers nothing.
    if (nColType == 0)
        AutoFitRowsForColumn(nColNo, bRedraw);
    // An edit in an inner cell can trigger both directions, rows first. An edit in a corner cell,
    // outer in both, triggers neither.
    if (nRowType == 0)
        AutoFitColumnsForRow(nRowNo, bRedraw);
}

void CExtGridWnd::AutoFitAll(UINT, bool bRedraw)
{
    // Goes by the window styles alone; the header cells' own flag is not consulted here, unlike
    // after an edit.
    if (IsAutoFitRowsEnabled())
        BestFitRows(0, -1, 0, true, true, false, bRedraw);
    if (IsAutoFitColumnsEnabled())
        BestFitColumns(0, -1, 0, true, true, false, bRedraw);
}

// ---- sorting by header cells

namespace
{
// Moves every rule by nShift; rules that fall below 0 go.
void GridSortOrderShift(CExtGridDataSortOrder& order, LONG nShift)
{
    // Runs backwards because RemoveAt moves the later rules down, and a forward loop would skip
    // one. With a shift of -2, rules on 1, 2 and 5 become 0 and 3, and the first is dropped.
    for (INT_PTR i = order.m_arrItems.GetSize() - 1; i >= 0; --i)
    {
        order.m_arrItems[i].m_nRowColNo += nShift;
        if (order.m_arrItems[i].m_nRowColNo < 0)
            order.m_arrItems.RemoveAt(i);
    }
}

// The series the provider keeps before the inner ones in the direction the rules name: its
// reserved columns for an order of rows, its reserved rows for an order of columns.
LONG GridSortReservedGet(const CExtGridDataProvider& provider, bool bSortColumns)
{
    ULONG nReservedCols = 0, nReservedRows = 0;
    provider.OuterCellsReservedGet(&nReservedCols, &nReservedRows);
    return (LONG)(bSortColumns ? nReservedRows : nReservedCols);
}
} // namespace

bool CExtGridWnd::GetSortOrder(bool bSortColumns, CExtGridDataSortOrder& order) const
{
    order.Empty();
    if (!GetDataProvider().SortOrderGet(order, bSortColumns))
    {
        order.Empty();
        return false;
    }
    // The provider also counts its reserved series, while the grid starts at its first inner one.
    // With 2 reserved columns, provider column 5 is grid column 3. Rules on reserved series drop
    // out of the result.
    GridSortOrderShift(order, -GridSortReservedGet(GetDataProvider(), bSortColumns));
    return true;
}

bool CExtGridWnd::SortBy(bool bSortColumns, const CExtGridDataSortOrder& order, bool bUpdateExisting,
                         bool bInvertIntersection, bool bRedraw)
{
    if (!order.ItemsUnique())
        return false;
    CExtGridDataSortOrder current;
    // The current order is needed for merging, for reversing the direction and for removing the
    // old header marks, so no sort is tried without it.
    if (!GetSortOrder(bSortColumns, current))
        return false;
    CExtGridDataSortOrder next;
    if (bUpdateExisting)
    {
        next = current;
        next.MergeFrom(order, bInvertIntersection);
    }
    else
    {
        next = order;
        // Sorting again by the same single series reverses its present direction and ignores the
        // one passed in: column 3 ascending, requested once more, becomes descending.
        if (bInvertIntersection && current.GetCount() == 1 && order.GetCount() == 1
            && current.GetAt(0).m_nRowColNo == order.GetAt(0).m_nRowColNo)
            next.m_arrItems[0].m_bAscending = !current.GetAt(0).m_bAscending;
    }
    // The shift is made on a copy, because next must keep the grid's numbering for the header
    // marks set below.
    CExtGridDataSortOrder inProvider = next;
    GridSortOrderShift(inProvider, GridSortReservedGet(GetDataProvider(), bSortColumns));
    // The provider reports its swaps and moves: focus and selection follow the data.
    const bool bSorted = GetDataProvider().SortOrderSet(inProvider, bSortColumns, this);
    if (bSorted)
    {
        // Old marks are removed before new ones are set; the other way round, a series found in
        // both orders would lose its mark. If the provider fails, the marks stay as they are.
        UpdateHeaderSortMarks(bSortColumns, current, false);
        UpdateHeaderSortMarks(bSortColumns, next, true);
    }
    if (bRedraw && m_hWnd != nullptr)
    {
        // A rule added to the order moves rows under a tip or an expanded cell: both go.
        if (bUpdateExisting)
            TipsHideAll();
        Relayout(true);
        Invalidate(TRUE);
    }
    return bSorted;
}

bool CExtGridWnd::CanSortRowsByColumn(LONG nColNo, bool bAlways)
{
    if (bAlways)
        return true;
    // The first header cell found decides, top rows before bottom rows, and later ones are not
    // asked. A column without header cells can be sorted.
    for (INT nSide : {-1, 1})
        for (LONG n = 0; n < (nSide < 0 ? OuterRowCountTopGet() : OuterRowCountBottomGet()); ++n)
            if (const CExtGridCell* pCell = GetCell(nColNo, n, 0, nSide, nullptr, true, false))
                return !pCell->SortRefusalQuery();
    return true;
}

bool CExtGridWnd::CanSortColumnsByRow(LONG nRowNo, bool bAlways)
{
    if (bAlways)
        return true;
    // The same search for rows: left outer columns first, then the right ones, and the first cell
    // found gives the answer.
    for (INT nSide : {-1, 1})
        for (LONG n = 0; n < (nSide < 0 ? OuterColumnCountLeftGet() : OuterHeaderCountGet()); ++n)
            if (const CExtGridCell* pCell = GetCell(n, nRowNo, nSide, 0, nullptr, true, false))
                return !pCell->SortRefusalQuery();
    return true;
}

void CExtGridWnd::UpdateHeaderSortMarks(bool bSortColumns, const CExtGridDataSortOrder& order, bool bSet)
{
    // Rows are ordered by columns: the marks go on the top and bottom outer rows' cells of those
    // columns; columns are ordered by rows: on the left and right outer columns' cells.
    const LONG nFirst = bSortColumns ? OuterColumnCountLeftGet() : OuterRowCountTopGet();
    const LONG nLast = bSortColumns ? OuterHeaderCountGet() : OuterRowCountBottomGet();
    if (order.IsEmpty() || nFirst + nLast == 0)
        return;
    for (INT i = 0; i < order.GetCount(); ++i)
    {
        const CExtGridDataSortOrder::ITEM_INFO& rule = order.GetAt(i);
        for (INT nSide : {-1, 1})
            for (LONG n = 0; n < (nSide < 0 ? nFirst : nLast); ++n)
            {
                CExtGridCell* pCell = bSortColumns ? GetCell(n, rule.m_nRowColNo, nSide, 0, nullptr, true, false)
                                                   : GetCell(rule.m_nRowColNo, n, 0, nSide, nullptr, true, false);
                if (pCell == nullptr)
                    continue;
                // The bits to add come first and the bits to remove second, the reverse of
                // CWnd::ModifyStyle. Both mark bits are cleared first, because ascending is
                // 0x100000 and descending 0x300000: going from descending to ascending would
                // otherwise leave 0x200000 set.
                pCell->ModifyStyle(0, 0x300000);
                if (bSet)
                    pCell->ModifyStyle(rule.m_bAscending ? 0x100000 : 0x300000, 0);
            }
    }
}
