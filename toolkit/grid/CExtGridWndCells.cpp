// CExtGridWnd: what the cells ask of the grid: the counterparts of the cell hooks (asked first),
// the cell rectangles popups are placed at, opening an in-place editor and the notifications
// after the user changed a cell.
#include "CExtGridWnd.h"
#include "ExtGridFilterCell.h"

#include "CExtGridCell.h"
#include "CExtGridInplaceEdit.h"

// Gives the grid's default answers to what its cells ask, most of them fixed values, and carries a
// user's edit through filtering, sorting, fitting and scrolling. The hooks told that an editor's
// value changed forward to the OnInplace...Applied methods, which ignore the value itself and go
// on to OnCellEditCommitted only when the change is a commit. That method first lets
// GridEditRefilter hide the edited row or column, then has the data provider sort again, with a
// CellSortFollower between provider and window when a data cell has to be followed. The order
// matters: filtering and sorting can both renumber rows and columns, so focus, fitting and
// scrolling come after them.
bool CExtGridWnd::OnGridCellQueryEnabledIncrement(CExtGridCell&, LONG, LONG, INT, INT, bool&) { return false; }

bool CExtGridWnd::OnGridCellQueryEnabledDecrement(CExtGridCell&, LONG, LONG, INT, INT, bool&) { return false; }

bool CExtGridWnd::OnGridCellValueIncrement(CExtGridCell&, LONG, LONG, INT, INT, bool&) { return false; }

bool CExtGridWnd::OnGridCellValueDecrement(CExtGridCell&, LONG, LONG, INT, INT, bool&) { return false; }

bool CExtGridWnd::OnGridCellGetToolTipText(CExtGridCell&, const CExtGridHitTestRecord&, CString&) { return false; }

// Cuts the editor's rectangle down to the client area, but only for data cells that scroll. Header
// cells (either type not 0) and frozen cells return early with rcEditor untouched.
void CExtGridWnd::OnGridCellInplaceControlAdjustRect(CExtGridCell&, HWND, LONG, LONG, LONG nColNo, LONG nRowNo,
                                                     INT nColType, INT nRowType, RECT& rcEditor)
{
    if (nColType != 0 || nRowType != 0)
        return;
    // A cell of a frozen column or row lies outside the scrollable data area: its editor stays
    // as the cell placed it.
    LONG nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    FrozenCountsGet(nLeft, nTop, nRight, nBottom);
    // The right and bottom frozen counts are taken from the end of the numbering: with 10 columns
    // and nRight 2, columns 8 and 9 are frozen. The checks for a count above 0 skip the row or
    // column count when nothing is frozen on that side.
    if (nColNo < nLeft || nRowNo < nTop || (nRight > 0 && nColNo >= ColumnCountGet() - nRight)
        || (nBottom > 0 && nRowNo >= RowCountGet() - nBottom))
        return;
    RECT rcClient = {};
    QueryClientRect(rcClient);
    // When the two rectangles don't overlap, IntersectRect sets the result to all zeros, so the
    // editor of a cell scrolled fully out of view gets an empty rectangle and not its old place.
    RECT rcClipped = {};
    ::IntersectRect(&rcClipped, &rcEditor, &rcClient);
    rcEditor = rcClipped;
}

HWND CExtGridWnd::OnGridCellInplaceControlCreate(CExtGridCell&, CWnd*, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                                 const RECT&, const RECT&)
{
    return nullptr;
}

bool CExtGridWnd::OnGridCellInplaceControlWindowProc(CExtGridCell&, LRESULT&, UINT, WPARAM, LPARAM, HWND, LONG, LONG,
                                                     LONG, LONG, INT, INT)
{
    return false;
}

bool CExtGridWnd::OnGridCellInplaceControlPreTranslateMessage(CExtGridCell&, MSG*, HWND, LONG, LONG, LONG, LONG, INT,
                                                              INT)
{
    return false;
}

// The hooks asked while a value is changing answer true whatever the old and new values are, so
// the grid itself vetoes no change. This is the opposite default to the hooks above that answer
// false.
bool CExtGridWnd::OnGridCellInplaceControlTextChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, LPCSTR, LPCSTR)
{
    return true;
}

// Passes the change on with bApply unchanged. The editor window goes along because
// OnCellEditCommitted later needs it to tell an editor's commit from a call without a source
// window.
void CExtGridWnd::OnGridCellInplaceControlTextChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                      INT nColType, INT nRowType, LPCSTR lpszText, bool bApply)
{
    OnInplaceTextApplied(&cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, lpszText, bApply);
}

bool CExtGridWnd::OnGridCellInplaceControlDateTimeChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT,
                                                           const COleDateTime&, const COleDateTime&)
{
    return true;
}

bool CExtGridWnd::OnGridCellInplaceControlDurationChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT,
                                                           const COleDateTimeSpan&, const COleDateTimeSpan&)
{
    return true;
}

bool CExtGridWnd::OnGridCellInplaceControlHotKeyChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, DWORD, DWORD)
{
    return true;
}

bool CExtGridWnd::OnGridCellInplaceControlSliderChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, INT, INT)
{
    return true;
}

bool CExtGridWnd::OnGridCellInplaceControlIPAddressChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, DWORD, DWORD)
{
    return true;
}

void CExtGridWnd::OnGridCellInplaceControlDateTimeChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                          INT nColType, INT nRowType, const COleDateTime& dt,
                                                          bool bApply)
{
    OnInplaceDateTimeApplied(&cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, dt, bApply);
}

void CExtGridWnd::OnGridCellInplaceControlDurationChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                          INT nColType, INT nRowType, double lfDays, bool bApply)
{
    OnInplaceDurationApplied(&cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, lfDays, bApply);
}

void CExtGridWnd::OnGridCellInplaceControlHotKeyChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                        INT nColType, INT nRowType, DWORD dwHotKey, bool bApply)
{
    OnInplaceHotKeyApplied(&cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, dwHotKey, bApply);
}

void CExtGridWnd::OnGridCellInplaceControlSliderChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                        INT nColType, INT nRowType, INT nPos, bool bApply)
{
    OnInplaceIntegerApplied(&cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, nPos, bApply);
}

void CExtGridWnd::OnGridCellInplaceControlIPAddressChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo,
                                                           LONG nRowNo, INT nColType, INT nRowType, DWORD dwAddress,
                                                           bool bApply)
{
    OnInplaceIPAddressApplied(&cell, hWndEditor, nColNo, nRowNo, nColType, nRowType, dwAddress, bApply);
}

// Only bCommit counts here: the text is not looked at, and a change that is not a commit causes no
// filtering, sorting or repainting. The other Applied methods below follow the same rule for their
// own value types.
void CExtGridWnd::OnInplaceTextApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo, INT nColType,
                                       INT nRowType, LPCSTR, bool bCommit)
{
    if (bCommit)
        OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndEditor);
}

void CExtGridWnd::OnInplaceDateTimeApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo, INT nColType,
                                           INT nRowType, const COleDateTime&, bool bCommit)
{
    if (bCommit)
        OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndEditor);
}

void CExtGridWnd::OnInplaceDurationApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo, INT nColType,
                                           INT nRowType, double, bool bCommit)
{
    if (bCommit)
        OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndEditor);
}

void CExtGridWnd::OnInplaceHotKeyApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo, INT nColType,
                                         INT nRowType, DWORD, bool bCommit)
{
    if (bCommit)
        OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndEditor);
}

void CExtGridWnd::OnInplaceIntegerApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo, INT nColType,
                                          INT nRowType, INT, bool bCommit)
{
    if (bCommit)
        OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndEditor);
}

void CExtGridWnd::OnInplaceIPAddressApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                            INT nColType, INT nRowType, DWORD, bool bCommit)
{
    if (bCommit)
        OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndEditor);
}

// Only the read-only flag and the text colour can change here. The unnamed flag and colour keep
// what the caller put in them.
void CExtGridWnd::OnGridCellInplaceControlQueryAppearance(CExtGridCell& cell, HWND, LONG nColNo, LONG nRowNo,
                                                          INT nColType, INT nRowType, bool& bReadOnly, bool&,
                                                          COLORREF&, COLORREF& clrText)
{
    // The text colour the grid gives the cell, asked at the place the cell is shown.
    RECT rcWhole = {}, rcCell = {};
    // Starts from the data numbers because the result of CellRectGet is not checked: if it finds
    // no place for the cell and leaves these alone, the colour query still gets usable numbers.
    LONG nVisibleColNo = nColNo, nVisibleRowNo = nRowNo;
    CellRectGet(nColNo, nRowNo, nColType, nRowType, rcWhole, rcCell, &nVisibleColNo, &nVisibleRowNo);
    OnQueryCellTextColorEx(cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                           CExtGridCell::AreaFlagsFromCellTypes(nColType, nRowType), bReadOnly, clrText);
}

CSize CExtGridWnd::OnGridCellPopupListBoxQueryItemExtraSpace(CExtGridCell&, CExtGridCellPopupTrack&, LONG)
{
    return CSize(-1, -1);
}

CSize CExtGridWnd::OnGridCellPopupListBoxQueryMinSize(CExtGridCell&, CExtGridCellPopupTrack&, CExtPopupListBoxMenuWnd*)
{
    return CSize(-1, -1);
}

CSize CExtGridWnd::OnGridCellPopupListBoxQueryMaxSize(CExtGridCell&, CExtPopupInplaceListBox&,
                                                      CExtGridCellPopupTrack&)
{
    return CSize(-1, -1);
}

CSize CExtGridWnd::OnGridCellPopupListBoxCalcSize(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&)
{
    return CSize(-1, -1);
}

// This and the popup list box hooks after it answer false without touching the list box or the
// popup's tracking data, so an override need not call them for any side effect.
bool CExtGridWnd::OnGridCellPopupListBoxInitContent(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&)
{
    return false;
}

bool CExtGridWnd::OnGridCellPopupListBoxSelChange(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&)
{
    return false;
}

bool CExtGridWnd::OnGridCellPopupListBoxSelEndOK(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&)
{
    return false;
}

bool CExtGridWnd::OnGridCellPopupListBoxSelEndCancel(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&)
{
    return false;
}

bool CExtGridWnd::OnGridCellPopupListBoxClose(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&)
{
    return false;
}

bool CExtGridWnd::OnGridCellPopupListBoxItemClick(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&)
{
    return false;
}

bool CExtGridWnd::OnGridCellPopupListBoxItemDraw(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&,
                                                 LPDRAWITEMSTRUCT)
{
    return false;
}

bool CExtGridWnd::OnGridCellPopupListBoxItemMeasure(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&,
                                                    LPMEASUREITEMSTRUCT)
{
    return false;
}

bool CExtGridWnd::OnCellButtonHook(CExtGridCell&, INT, const RECT&, const RECT&, LONG, LONG, LONG, LONG, INT, INT)
{
    return false;
}

// Repaints the whole cell rectangle, not just the inner one. Without a window, or when the cell
// has no rectangle, nothing is invalidated. No sorting or filtering starts here, so
// OnCellEditCommitted can call it without re-entering itself.
void CExtGridWnd::OnCellChangedByUser(CExtGridCell&, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    RECT rcCell = {}, rcWhole = {};
    if (m_hWnd != nullptr && GetCellRects(nColNo, nRowNo, nColType, nRowType, rcCell, rcWhole))
        InvalidateRect(&rcWhole, TRUE);
}

namespace
{
// Hands the swaps and moves of a sort on to the window (its focus and selection follow their
// data) and follows one column and one row (provider numbers) along, to know where the edited
// cell went.
class CellSortFollower : public CExtGridDataProvider::IDataProviderEvents
{
public:
    // The start numbers must already be provider numbers, reserved series included, since the sort
    // events are compared with them directly.
    CellSortFollower(CExtGridDataProvider::IDataProviderEvents& window, LONG nColNo, LONG nRowNo)
        : m_window(window), m_nColNo(nColNo), m_nRowNo(nRowNo)
    {
    }
    // Held by reference, so the follower must not outlive the window. OnCellEditCommitted keeps it
    // on the stack for the two Resort calls only.
    CExtGridDataProvider::IDataProviderEvents& m_window;
    LONG m_nColNo, m_nRowNo;
    // Set by a real swap or move of any series, not just the followed one, since the sort can
    // shift other cells on screen while the edited one stays put.
    bool m_bChanged = false;
    void OnSortEnter(bool bColumns) override { m_window.OnSortEnter(bColumns); }
    void OnSortLeave(bool bColumns) override { m_window.OnSortLeave(bColumns); }
    void OnSeriesSwap(bool bColumns, ULONG nFirst, ULONG nSecond, ULONG nSwapCounter) override
    {
        // The window is told of every swap, even one of a series with itself, so the events it
        // gets match what the provider sends. Only m_bChanged leaves such a swap out.
        m_window.OnSeriesSwap(bColumns, nFirst, nSecond, nSwapCounter);
        LONG& n = bColumns ? m_nColNo : m_nRowNo;
        if (nFirst != nSecond)
            m_bChanged = true;
        // The else is needed: with the followed number at 3, a swap of 3 and 5 makes it 5, and a
        // second independent test would turn it straight back to 3.
        if (n == (LONG)nFirst)
            n = (LONG)nSecond;
        else if (n == (LONG)nSecond)
            n = (LONG)nFirst;
    }
    void OnSeriesMove(bool bColumns, ULONG nFrom, ULONG nTo) override
    {
        // Forwarded before the early return, so the window also hears of moves that change
        // nothing. Landing before itself (nTo == nFrom) or before its own successor (nTo == nFrom
        // + 1) leaves the order as it was.
        m_window.OnSeriesMove(bColumns, nFrom, nTo);
        // The series lands before the one that stood at nTo.
        if (nTo == nFrom || nTo == nFrom + 1)
            return;
        m_bChanged = true;
        LONG& n = bColumns ? m_nColNo : m_nRowNo;
        // Taking the series out first shifts the later ones down, hence the minus 1 for a forward
        // move. From 2 to 6 it lands at 5 and series 3 to 5 each drop by one, so a followed 4
        // becomes 3. From 6 to 2 it lands at 2 and series 2 to 5 each rise by one, so a followed 4
        // becomes 5.
        const LONG nDest = nFrom < nTo ? (LONG)nTo - 1 : (LONG)nTo;
        if (n == (LONG)nFrom)
            n = nDest;
        else if ((LONG)nFrom < nDest && n > (LONG)nFrom && n <= nDest)
            --n;
        else if (nDest < (LONG)nFrom && n >= nDest && n < (LONG)nFrom)
            ++n;
    }
};
} // namespace

void CExtGridWnd::OnCellCheckChanged(CExtGridCell&, INT, LONG, LONG, INT, INT, const RECT&, const RECT&) {}

// Checks the edited cell against the filter cell in its own column (bInRows) or its own row, and
// applies that filter line again only if the new value is rejected. Returns true only when filters
// were applied, which tells the caller that its row and column numbers may no longer fit.
bool CExtGridWnd::GridEditRefilter(bool bInRows, LONG nColNo, LONG nRowNo)
{
    // Stays negative when there is no filter line, and the edit then cannot hide anything.
    LONG nLine = -1;
    bool bFirstSide = true;
    FindFilterSeries(bInRows, -1, true, nLine, bFirstSide);
    if (nLine < 0)
        return false;
    // The outer side as GetCell takes it: -1 for the first side, 1 for the other. It goes in as
    // the row type for a filter row and as the column type for a filter column.
    const INT nSide = bFirstSide ? -1 : 1;
    CExtGridCell* pFilterCell = bInRows ? GetCell(nColNo, nLine, 0, nSide, nullptr, true, false)
                                        : GetCell(nLine, nRowNo, nSide, 0, nullptr, true, false);
    CExtGridCell* pEdited = GetCell(nColNo, nRowNo, 0, 0, nullptr, true, false);
    // The filter interface is reached by a cast across from the cell class, so an ordinary header
    // cell standing in the filter line gives null and counts as no filter.
    CExtGridFilterCellAccess* pFilter =
        pFilterCell != nullptr ? dynamic_cast<CExtGridFilterCellAccess*>(pFilterCell) : nullptr;
    if (pFilter == nullptr || pEdited == nullptr || !pFilter->IsCellFilteredOut(*pEdited))
        return false;
    if (bInRows)
        ApplyRowFilters(nLine, -1, bFirstSide, nullptr, true);
    else
        ApplyColumnFilters(nLine, -1, bFirstSide, nullptr, true);
    return true;
}

bool CExtGridWnd::OnDateTimeCellPopupSelect(LPVOID, CExtGridCellPopupTrack&) { return false; }

// Takes one of three ways: a data cell the filters now reject, a header cell, or a data cell that
// stays visible and is followed through the sort. Each way sorts columns before rows and fits
// sizes afterwards; a null cell does nothing.
void CExtGridWnd::OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                      HWND hWndSource)
{
    if (pCell == nullptr)
        return;
    // An edit that Enter ended moves the focus one row down (cells or rows selected).
    const DWORD dwSelectionMode = GetScrollItemStyle() & 0x3000;
    // Enter counts only if it was the last editor key and the commit came from an editor window.
    // The mode must be exactly 0x1000 or 0x2000: with both bits set, or neither, the focus stays.
    const bool bEnterMovesDown = m_nLastEditorKey == VK_RETURN && hWndSource != nullptr
                                 && (GetGridStyle() & 0x10000000) != 0 && (GetScrollItemStyleEx() & 0x10000000) == 0
                                 && (dwSelectionMode == 0x1000 || dwSelectionMode == 0x2000);
    // A value an active header filter rejects hides its row (column) at once: the filter line
    // is applied again, and the edited cell, now hidden, is neither followed nor scrolled to.
    const LONG nRowsBefore = RowCountGet();
    // The single | makes both checks run. With || a rejected row would skip the column filters.
    // The tests in front keep header cells and negative numbers away from GridEditRefilter, which
    // looks the edited cell up as a data cell.
    const bool bFiltered = nColType == 0 && nRowType == 0 && nColNo >= 0 && nRowNo >= 0
                           && (GridEditRefilter(true, nColNo, nRowNo) | GridEditRefilter(false, nColNo, nRowNo));
    if (bFiltered)
    {
        CExtGridDataProvider& provider = GetDataProvider();
        // The window itself receives the sort events here; no follower is needed for a cell that
        // has just been hidden.
        provider.Resort(true, this);
        provider.Resort(false, this);
        // Enter still goes on to the row that followed the edited one. When the edited row
        // went, that row now stands at the edited row's number.
        if (bEnterMovesDown && m_hWnd != nullptr && nRowNo < nRowsBefore - 1)
        {
            // With 10 rows and row 4 edited, 9 rows left means the next row is now number 4. If
            // only the column was hidden, there are still 10 rows and the next one is 5. The count
            // is compared again below because the filters may have removed more than one row.
            const LONG nNextRowNo = RowCountGet() < nRowsBefore ? nRowNo : nRowNo + 1;
            if (nNextRowNo < RowCountGet() && nColNo < ColumnCountGet())
                FocusSet(POINT{nColNo, nNextRowNo}, true, true, true, true);
        }
        AutoFitAfterEdit(nColNo, nRowNo, nColType, nRowType, true);
        return;
    }
    if (nColType != 0 || nRowType != 0 || nColNo < 0 || nRowNo < 0)
    {
        // A header cell: the provider's orders are applied again all the same (the window's
        // focus and selection follow the data) and rows and columns fitted. The focus stays:
        // a header's index on its outer axis numbers no row (column) of the data, so Enter
        // does not move it down, and only an inner index is scrolled to.
        CExtGridDataProvider& provider = GetDataProvider();
        provider.Resort(true, this);
        provider.Resort(false, this);
        OnCellChangedByUser(*pCell, nColNo, nRowNo, nColType, nRowType);
        AutoFitAfterEdit(nColNo, nRowNo, nColType, nRowType, true);
        // For a header cell above the data the column number is an inner index and is scrolled to,
        // while its row number counts header rows and is left out. For a cell in a side header it
        // is the other way round, and a corner cell scrolls nothing.
        if (nColType == 0 && nColNo >= 0)
            EnsureVisibleColumn(nColNo, false);
        if (nRowType == 0 && nRowNo >= 0)
            EnsureVisibleRow(nRowNo, false);
        return;
    }
    // The provider puts its columns, then its rows, in its stored order again; the window's focus
    // and selection follow their data, and the edited cell is followed to where the order puts it.
    // The follower sees the provider's numbering: its reserved series come first.
    CExtGridDataProvider& provider = GetDataProvider();
    ULONG nReservedCols = 0, nReservedRows = 0;
    provider.OuterCellsReservedGet(&nReservedCols, &nReservedRows);
    const LONG nFirstCol = (LONG)nReservedCols, nFirstRow = (LONG)nReservedRows;
    // With 1 reserved column and 2 reserved rows, the cell at column 3, row 5 is followed as 4 and
    // 7. If the row sort takes 7 to 3, subtracting the reserved rows again gives the new row 1.
    CellSortFollower follower(*this, nFirstCol + nColNo, nFirstRow + nRowNo);
    // Both passes share one follower: the column pass changes only its column number, the row pass
    // only its row number, and m_bChanged gathers the changes of both.
    provider.Resort(true, &follower);
    provider.Resort(false, &follower);
    LONG nNewColNo = follower.m_nColNo - nFirstCol, nNewRowNo = follower.m_nRowNo - nFirstRow;
    // A negative result would mean the cell ended among the reserved series, which are no data
    // cells. Both numbers then fall back to the old ones together, so they never mix an old and a
    // new position.
    if (nNewColNo < 0 || nNewRowNo < 0)
    {
        nNewColNo = nColNo;
        nNewRowNo = nRowNo;
    }
    // Any reordering can change many cells at once, so the whole window is repainted. Otherwise
    // only the edited cell is.
    if (follower.m_bChanged)
    {
        if (m_hWnd != nullptr)
            Invalidate(TRUE);
    }
    else
        OnCellChangedByUser(*pCell, nColNo, nRowNo, nColType, nRowType);
    // Enter moves the focus one row down, unless the edited row is the last one.
    bool bMovedDown = false;
    // Counts from the row's new place: an edited row that the sort took from 5 to 1 sends the
    // focus to row 2, not to 6.
    if (bEnterMovesDown && nNewRowNo < RowCountGet() - 1)
    {
        FocusSet(POINT{nNewColNo, nNewRowNo + 1}, true, true, true, true);
        bMovedDown = true;
    }
    AutoFitAfterEdit(nNewColNo, nNewRowNo, nColType, nRowType, true);
    // The edited cell is scrolled to only if the focus did not go on to the next row; otherwise
    // the view is left to the focus change.
    if (!bMovedDown)
    {
        EnsureVisibleColumn(nNewColNo, false);
        EnsureVisibleRow(nNewRowNo, false);
    }
}

// The output order is the reverse of CellRectGet's: the inner rectangle comes first, the whole one
// second. Both are written only on success, so after false the caller's rectangles keep their old
// values.
bool CExtGridWnd::GetCellRects(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, RECT& rcCell,
                               RECT& rcCellExtra) const
{
    RECT rcWhole = {}, rcInner = {};
    if (!CellRectGet(nColNo, nRowNo, nColType, nRowType, rcWhole, rcInner))
        return false;
    rcCell = rcInner;
    rcCellExtra = rcWhole;
    return true;
}

