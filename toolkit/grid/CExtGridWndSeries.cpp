// CExtGridWnd: hiding and showing columns and rows through the provider's mapping, following the
// provider's reordering of series with the focus and the selection, and merged cells.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"
#include "CExtGridJoinManager.h"

#include <algorithm>

// ---- hiding series

bool CExtGridWnd::HideColumns(LONG nFirst, LONG nCount, bool bRedraw) { return SeriesHide(true, nFirst, nCount, bRedraw); }

bool CExtGridWnd::HideRows(LONG nFirst, LONG nCount, bool bRedraw) { return SeriesHide(false, nFirst, nCount, bRedraw); }

bool CExtGridWnd::ShowAllColumns(bool bRedraw) { return SeriesShowAll(true, bRedraw); }

bool CExtGridWnd::ShowAllRows(bool bRedraw) { return SeriesShowAll(false, bRedraw); }

// The provider is asked first, and the grid's own count, selection and focus change only after it
// has agreed, so a refusal leaves the grid as it was. A range outside the present count returns
// false, while an empty range counts as success and triggers no layout.
bool CExtGridWnd::SeriesHide(bool bColumns, LONG nFirst, LONG nCount, bool bRedraw)
{
    if ((GetScrollItemStyleEx() & GBSX_COUNTS_FROM_PROVIDER) != 0 || GetScrollMode(bColumns) == 3)
        return false;
    const LONG nOld = bColumns ? ColumnCountGet() : RowCountGet();
    if (nFirst < 0 || nCount < 0 || nFirst + nCount > nOld)
        return false;
    if (nCount == 0)
        return true;
    CExtGridDataProvider& provider = GetDataProvider();
    // The provider numbers the outer series of both sides before the inner ones. With one outer
    // column on each side, inner column 3 is provider column 5.
    const LONG nLead = bColumns ? OuterColumnCountLeftGet() + OuterHeaderCountGet()
                                : OuterRowCountTopGet() + OuterRowCountBottomGet();
    if (!(bColumns ? provider.ColumnHide((ULONG)(nLead + nFirst), (ULONG)nCount)
                   : provider.RowHide((ULONG)(nLead + nFirst), (ULONG)nCount)))
        return false;
    const LONG nNew = nOld - nCount;
    AxisCountRef(bColumns) = nNew;
    // The selection areas lose the hidden series.
    const LONG nEnd = nFirst + nCount;
    // Walking from the end keeps the indices still to be visited valid when RemoveAt closes a gap.
    for (INT_PTR i = m_arrSelection.GetSize() - 1; i >= 0; --i)
    {
        CRect rc = m_arrSelection[i];
        // The references point into the local copy rc, so one piece of code serves both
        // directions. Nothing reaches the array until rc is stored at the end of the pass.
        LONG& a = bColumns ? rc.left : rc.top;
        LONG& b = bColumns ? rc.right : rc.bottom;
        // An area may be held with its ends reversed. They are put in ascending order for the
        // comparisons and turned back before storing, so the direction of the area survives.
        const bool bSwapped = a > b;
        if (bSwapped)
            std::swap(a, b);
        // An area lying wholly in the hidden range disappears: hiding three series from 3 gives
        // nEnd 6 and removes an area 4..5.
        if (a >= nFirst && b < nEnd)
        {
            m_arrSelection.RemoveAt(i);
            continue;
        }
        for (LONG* p : {&a, &b})
        {
            // An end behind the hidden range moves up by the count. With three series hidden from
            // 3, end 8 becomes 5.
            if (*p >= nEnd)
                *p -= nCount;
            else if (*p >= nFirst)
                *p = nFirst;
        }
        if (a >= nNew)
        {
            m_arrSelection.RemoveAt(i);
            continue;
        }
        if (bSwapped)
            std::swap(a, b);
        m_arrSelection[i] = rc;
    }
    // The focus follows its series, or leaves the direction when its series is gone.
    const POINT ptFocus = FocusGet();
    LONG f = bColumns ? ptFocus.x : ptFocus.y;
    if (f >= 0)
    {
        const LONG fOld = f;
        if (f >= nNew)
            f = f - 1;
        else if (f > nFirst)
            f = nFirst;
        POINT pt = ptFocus;
        if (f < nNew)
        {
            (bColumns ? pt.x : pt.y) = f;
            if (f != fOld)
                FocusSet(pt, false, false, false, false);
        }
        else if ((bColumns ? ptFocus.y : ptFocus.x) < 0)
            FocusUnset(false);
        else
        {
            (bColumns ? pt.x : pt.y) = -1;
            FocusSet(pt, false, false, false, false);
        }
    }
    Relayout(bRedraw);
    return true;
}

// Everything is shown again by switching the provider's mapping off for this direction. A mapping
// that is not enabled means there is nothing to undo, so the call succeeds and leaves the
// selection and the focus alone.
bool CExtGridWnd::SeriesShowAll(bool bColumns, bool bRedraw)
{
    if ((GetScrollItemStyleEx() & GBSX_COUNTS_FROM_PROVIDER) != 0 || GetScrollMode(bColumns) == 3)
        return false;
    CExtGridDataProvider& provider = GetDataProvider();
    if (!(bColumns ? provider.ColumnMappingIsEnabled() : provider.RowMappingIsEnabled()))
        return true;
    if (!(bColumns ? provider.ColumnMappingEnable(false) : provider.RowMappingEnable(false)))
        return false;
    // The count is read only after the mapping is off, because it is the provider's total then
    // that matters. It includes the outer series, which are taken off: 12 provider columns with
    // one outer column on each side leave 10 inner ones.
    AxisCountRef(bColumns) = bColumns
                                 ? (LONG)provider.ColumnCountGet() - OuterColumnCountLeftGet() - OuterHeaderCountGet()
                                 : (LONG)provider.RowCountGet() - OuterRowCountTopGet() - OuterRowCountBottomGet();
    // The stored indices were counted under the old mapping and could now name other series, so
    // the selection and the focus are dropped instead of being translated.
    SelectionClear(false, false);
    FocusUnset(false);
    Relayout(bRedraw);
    return true;
}

// ---- following the provider's reordering

void CExtGridWnd::OnSortEnter(bool) {}

void CExtGridWnd::OnSortLeave(bool) {}

// Passes the focus and the selection through fnMap, which takes an old inner index and returns the
// new one. Both callers split the areas beforehand, since an area several series wide may no
// longer be contiguous after a reorder.
template <class FnMap>
void CExtGridWnd::SeriesFollow(bool bColumns, FnMap fnMap)
{
    const POINT ptFocus = FocusGet();
    const LONG f = bColumns ? ptFocus.x : ptFocus.y;
    // A negative index means the focus is not on an inner series in this direction, and fnMap is
    // written for inner indices.
    if (f >= 0)
    {
        const LONG fNew = fnMap(f);
        if (fNew != f)
        {
            POINT pt = ptFocus;
            (bColumns ? pt.x : pt.y) = fNew;
            FocusSet(pt, false, false, false, false);
        }
    }
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
    {
        CRect& rc = m_arrSelection[i];
        LONG& a = bColumns ? rc.left : rc.top;
        LONG& b = bColumns ? rc.right : rc.bottom;
        // An area spanning several series here has no single new place, so it is left as it is.
        // Negative indices are left alone too.
        if (a == b && a >= 0)
            a = b = fnMap(a);
    }
}

// Receives a move in provider numbering, takes off the reserved outer series and shifts each index
// between the two places by one. The target is an insertion point counted before the move, not the
// final index.
void CExtGridWnd::OnSeriesMove(bool bColumns, ULONG nFromProvider, ULONG nToProvider)
{
    ULONG nReservedCols = 0, nReservedRows = 0;
    GetDataProvider().OuterCellsReservedGet(&nReservedCols, &nReservedRows);
    const LONG nReserved = (LONG)(bColumns ? nReservedCols : nReservedRows);
    const LONG nFrom = (LONG)nFromProvider - nReserved, nTo = (LONG)nToProvider - nReserved;
    // Inserting a series before itself or before its direct successor changes nothing, so the
    // areas need not be split.
    if (nTo == nFrom || nTo == nFrom + 1)
        return;
    // The series at nFrom now stands before the old nTo.
    auto fnMap = [nFrom, nTo](LONG e) {
        // Moving towards the end: from 1 to insertion point 4, series 1 becomes 3, series 2 and 3
        // become 1 and 2, and 4 stays, because taking the series out closes a gap in front of the
        // insertion point.
        if (nFrom < nTo)
        {
            if (e == nFrom)
                return nTo - 1;
            if (e > nFrom && e < nTo)
                return e - 1;
            return e;
        }
        // Moving towards the start: from 4 to 1, series 4 becomes 1, and 1, 2 and 3 become 2, 3
        // and 4.
        if (e == nFrom)
            return nTo;
        if (e >= nTo && e < nFrom)
            return e + 1;
        return e;
    };
    // This must come before SeriesFollow, which remaps just those areas whose two ends are equal
    // in this direction.
    if (SelectionAreaCountGet() > 0)
        SelectionAreasSplit(bColumns, !bColumns);
    SeriesFollow(bColumns, fnMap);
}

void CExtGridWnd::OnSeriesSwap(bool bColumns, ULONG nFirstProvider, ULONG nSecondProvider, ULONG nSwapCounter)
{
    ULONG nReservedCols = 0, nReservedRows = 0;
    GetDataProvider().OuterCellsReservedGet(&nReservedCols, &nReservedRows);
    const LONG nReserved = (LONG)(bColumns ? nReservedCols : nReservedRows);
    const LONG a = (LONG)nFirstProvider - nReserved, b = (LONG)nSecondProvider - nReserved;
    // The areas are split on the first swap of a run, while the counter is still 0. Later swaps
    // work on the areas already split.
    if (nSwapCounter < 1 && SelectionAreaCountGet() > 0)
        SelectionAreasSplit(bColumns, !bColumns);
    SeriesFollow(bColumns, [a, b](LONG e) { return e == a ? b : e == b ? a : e; });
}

// ---- merged cells

namespace
{
// The count of an area of one direction: the outer counts of its sides, the inner count.
LONG GridWndAreaCount(const CExtGridWnd& grid, bool bColumns, INT nType)
{
    if (nType < 0)
        return bColumns ? grid.OuterColumnCountLeftGet() : grid.OuterRowCountTopGet();
    if (nType > 0)
        return bColumns ? grid.OuterHeaderCountGet() : grid.OuterRowCountBottomGet();
    return bColumns ? grid.ColumnCountGet() : grid.RowCountGet();
}

// The result has three readings. (1, 1) is a plain cell, two values of at least 1 are the size of
// a block seen from its main cell, and otherwise the values are offsets from a covered cell back
// to its main cell, such as (-2, 0).
CSize GridWndCellSpan(const CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    CSize size(1, 1);
    cell.JoinGetAt(size, nColNo, nRowNo, nColType, nRowType);
    return size;
}
} // namespace

// Answers whether the block may be set, without changing a cell. The cheap range checks come
// first, then the frozen borders, and last a walk over each cell of the block that looks for other
// blocks cut by its edge.
bool CExtGridWnd::CanJoinCells(LONG nWidth, LONG nHeight, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                               bool bStrict, bool bCheckFrozen)
{
    const LONG nCols = GridWndAreaCount(*this, true, nColType), nRows = GridWndAreaCount(*this, false, nRowType);
    if (nWidth < 1 || nHeight < 1 || nColNo < 0 || nRowNo < 0 || nCols <= 0 || nRows <= 0 || nColNo >= nCols
        || nRowNo >= nRows)
        return false;
    CExtGridCell* pCell = GetCell(nColNo, nRowNo, nColType, nRowType);
    if (pCell == nullptr)
        return false;
    const CSize sizeNow = GridWndCellSpan(*pCell, nColNo, nRowNo, nColType, nRowType);
    // A covered cell belongs to another main cell and cannot start a block itself.
    if (sizeNow.cx < 1 || sizeNow.cy < 1)
        return false;
    // Breaking a span up, or narrowing it, frees cells and covers none.
    if (bStrict ? (nWidth == 1 && nHeight == 1) : (nWidth <= sizeNow.cx && nHeight <= sizeNow.cy))
        return true;
    // Compared without adding first: a width near the largest LONG would wrap past the end.
    if (nWidth > nCols - nColNo || nHeight > nRows - nRowNo)
        return false;
    const LONG nLastCol = nColNo + nWidth - 1, nLastRow = nRowNo + nHeight - 1;
    if (bCheckFrozen)
    {
        LONG nFrozenL = 0, nFrozenT = 0, nFrozenR = 0, nFrozenB = 0;
        FrozenCountsGet(nFrozenL, nFrozenT, nFrozenR, nFrozenB);
        // A block crosses a border when it starts on one side and ends on the other. With 10
        // columns, 2 frozen in front and 2 behind, columns 1..2 and 7..8 cross, while 2..7 does
        // not.
        auto crosses = [](LONG nStart, LONG nLast, LONG nLead, LONG nTrail, LONG nCount) {
            return (nStart < nLead && nLast >= nLead) || (nStart < nCount - nTrail && nLast >= nCount - nTrail);
        };
        if (nColType == 0 && crosses(nColNo, nLastCol, nFrozenL, nFrozenR, nCols))
            return false;
        if (nRowType == 0 && crosses(nRowNo, nLastRow, nFrozenT, nFrozenB, nRows))
            return false;
    }
    auto inside = [&](LONG c, LONG r) { return c >= nColNo && c <= nLastCol && r >= nRowNo && r <= nLastRow; };
    for (LONG r = nRowNo; r <= nLastRow; ++r)
        for (LONG c = nColNo; c <= nLastCol; ++c)
        {
            if (c == nColNo && r == nRowNo)
                continue;
            CExtGridCell* pOther = GetCell(c, r, nColType, nRowType);
            if (pOther == nullptr)
            {
                // In strict mode each position of the block needs a cell object; otherwise a gap
                // is accepted.
                if (bStrict)
                    return false;
                continue;
            }
            const CSize size = GridWndCellSpan(*pOther, c, r, nColType, nRowType);
            if (size.cx == 1 && size.cy == 1)
                continue;
            if (size.cx >= 1 && size.cy >= 1)
            {
                // The main cell of another block: only a block wholly inside.
                if (!inside(c + size.cx - 1, r + size.cy - 1))
                    return false;
                // The remaining cells of that block are met later in the walk and pass, as their
                // main cell lies inside.
                continue;
            }
            // A covered cell keeps the offsets to its main cell.
            if (!inside(c + std::min(size.cx, 0L), r + std::min(size.cy, 0L)))
                return false;
        }
    return true;
}

// Sets the block size on the main cell and keeps the covered cells consistent with it. With a join
// manager the provider's side stores the span, and the cells themselves are not touched.
bool CExtGridWnd::SetCellJoin(LONG nWidth, LONG nHeight, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                              bool bValidate, bool bStrict, bool bCheckFrozen)
{
    if (bValidate && !CanJoinCells(nWidth, nHeight, nColNo, nRowNo, nColType, nRowType, bStrict, bCheckFrozen))
        return false;
    // These checks are repeated because bValidate may be off, and then nothing has looked at the
    // arguments yet.
    if (nWidth < 1 || nHeight < 1)
        return false;
    CExtGridCell* pCell = GetCell(nColNo, nRowNo, nColType, nRowType);
    if (pCell == nullptr)
        return false;
    const CSize sizeOld = GridWndCellSpan(*pCell, nColNo, nRowNo, nColType, nRowType);
    if (sizeOld.cx == nWidth && sizeOld.cy == nHeight)
        return true;
    CExtGridDataProvider& provider = GetDataProvider();
    if (CExtGridJoinManager* pJoins = provider.JoinManagerGet())
    {
        const LONG L = OuterColumnCountLeftGet(), R = OuterHeaderCountGet();
        const LONG T = OuterRowCountTopGet(), B = OuterRowCountBottomGet();
        // The join manager counts in provider numbering: the left or top outer series, then the
        // right or bottom ones, then the data.
        const LONG nProviderCol = nColType < 0 ? nColNo : nColType > 0 ? L + nColNo : L + R + nColNo;
        const LONG nProviderRow = nRowType < 0 ? nRowNo : nRowType > 0 ? T + nRowNo : T + B + nRowNo;
        pJoins->JoinSet((ULONG)nProviderCol, (ULONG)nProviderRow, nWidth, nHeight, provider);
        return true;
    }
    pCell->JoinSet(CSize(nWidth, nHeight));
    // The cells of the old and the new block: covered ones point back to the main cell, the
    // others are plain again. Only cells inside the grid are walked: a span read from outside
    // data may reach far beyond it.
    const LONG nAreaCols = GridWndAreaCount(*this, true, nColType), nAreaRows = GridWndAreaCount(*this, false, nRowType);
    // The walk covers the larger of the old and the new block, so that cells leaving the block are
    // reset as well. The area's end limits it: from column 8 of 10, a stored width of 1000 gives
    // two steps.
    const LONG nSpanCols = std::min(std::max(nWidth, std::max(sizeOld.cx, 1L)), std::max(nAreaCols - nColNo, 1L));
    const LONG nSpanRows = std::min(std::max(nHeight, std::max(sizeOld.cy, 1L)), std::max(nAreaRows - nRowNo, 1L));
    for (LONG j = 0; j < nSpanRows; ++j)
        for (LONG k = 0; k < nSpanCols; ++k)
        {
            if (k == 0 && j == 0)
                continue;
            CExtGridCell* pOther = GetCell(nColNo + k, nRowNo + j, nColType, nRowType);
            if (pOther == nullptr)
                continue;
            // Narrowing a block from 3 x 1 to 2 x 1 gives its second cell the offset (-1, 0) and
            // makes the third plain again.
            const bool bCovered = k < nWidth && j < nHeight;
            pOther->JoinSet(bCovered ? CSize(-k, -j) : CSize(1, 1));
        }
    return true;
}
