// CExtGridBaseWnd: hit testing, the cell walk shared by painting and hit testing, and the
// painting of areas and cells that the walk calls.
#include "CExtGridBaseWnd.h"

#include "ExtMemoryDC.h"

#include <ExtPaintManagerHolder.h>

#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Small helpers of this file.

static bool GridWalkRectHas(const RECT& rc, POINT pt)
{
    // PtInRect leaves out the right and bottom edges, so of two areas that share a border only the
    // later one takes a point lying on it.
    return !::IsRectEmpty(&rc) && ::PtInRect(&rc, pt) != FALSE;
}

// Reduces an area code to the side the column belongs to: -1 outer left, 1 outer right, 0 a column
// of the grid itself. The walk's code 0x104 gives -1, 0x200 gives 0, and 0x101 also gives 0,
// because a top header cell stands over an ordinary column.
static int GridWalkColumnSide(DWORD dwAreaFlags)
{
    return (dwAreaFlags & CExtGridHitTestRecord::OUTER_LEFT) ? -1
           : (dwAreaFlags & CExtGridHitTestRecord::OUTER_RIGHT) ? 1
                                                                : 0;
}

// The same reduction for rows: the corner code 0x109 gives -1 here and 1 from GridWalkColumnSide,
// so a corner cell has a side in both directions.
static int GridWalkRowSide(DWORD dwAreaFlags)
{
    return (dwAreaFlags & CExtGridHitTestRecord::OUTER_TOP) ? -1
           : (dwAreaFlags & CExtGridHitTestRecord::OUTER_BOTTOM) ? 1
                                                                 : 0;
}

// Fills through the background colour and an opaque, empty text output, so no brush has to be
// created or freed. COLORREF(-1) stands for no fill throughout the painting code. The old
// background colour goes back because JoinedCellVisit later copies it from the same DC.
static void GridWalkFill(HDC hDC, const RECT& rc, COLORREF clr)
{
    if (clr == COLORREF(-1) || ::IsRectEmpty(&rc))
        return;
    const COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
}

// One axis of a block of cells the walk visits cell by cell: its items, where the first begins,
// how each is measured (inner extents, or the outer extents of one side), the number it is
// passed under (complemented outer numbers along scrolled items) and its visible numbering.
struct GridWalkAxis
{
    // Item numbers, both ends included. The defaults 0 and -1 form an empty axis, over which the
    // loops of PaintWalk do not run.
    LONG nFirst = 0;
    LONG nLast = -1;
    // Client pixel where item nFirst begins; the walk adds up extents from here.
    LONG nStart = 0;
    INT nSide = 0;           // -1, +1: outer items of that side; 0 inner items
    bool bComplement = false;  // outer numbers passed as -1 - n
    // True passes the item's own number as its visible number; false counts from 0 at the first
    // item walked.
    bool bVisibleIsIndex = false;
};

// ---------------------------------------------------------------------------------------------
// Walk ranges

void CExtGridBaseWnd::ColumnWalkStartGet(LONG& nFirst, LONG& nLast, LONG& nX) const
{
    const int nMode = GetScrollMode(true);
    // In modes 0 and 1 VisibleColumnRangeGet supplies both the range and the starting pixel. The
    // other modes take the range from CalcVisibleRange and let its first column begin exactly at
    // the content's left edge.
    if (nMode == 0 || nMode == 1)
    {
        VisibleColumnRangeGet(nFirst, nLast, nX);
        return;
    }
    RECT rcContent;
    QueryClientRect(rcContent);
    const RECT rcRange = CalcVisibleRange();
    nFirst = rcRange.left;
    nLast = rcRange.right;
    nX = rcContent.left;
    LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
    FrozenCountsGet(nFL, nFT, nFR, nFB);
    // A negative count means there is no last column, so the range is not cut. Otherwise the
    // frozen columns at the right end are taken off, since they are walked as an area of their
    // own: with 10 columns and 2 frozen at the right, nLast is at most 7.
    const LONG nCount = ColumnCountGet();
    if (nCount >= 0)
        nLast = std::min(nLast, nCount - nFR - 1);
    // Every kind of empty or negative range is brought to 0..-1, so callers can test nFirst >
    // nLast and loop without further checks.
    if (nFirst > nLast || nFirst < 0)
    {
        nFirst = 0;
        nLast = -1;
    }
}

void CExtGridBaseWnd::RowWalkStartGet(LONG& nFirst, LONG& nLast, LONG& nY) const
{
    // The row counterpart of ColumnWalkStartGet. The two must keep the same rules, because
    // PaintWalk, StripCellsWalk and PaintEmptySpaceGridLines combine their results into one
    // picture.
    const int nMode = GetScrollMode(false);
    if (nMode == 0 || nMode == 1)
    {
        VisibleRowRangeGet(nFirst, nLast, nY);
        return;
    }
    RECT rcContent;
    QueryClientRect(rcContent);
    const RECT rcRange = CalcVisibleRange();
    nFirst = rcRange.top;
    nLast = rcRange.bottom;
    nY = rcContent.top;
    LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
    FrozenCountsGet(nFL, nFT, nFR, nFB);
    // Rows frozen at the bottom are cut off in the same way: 50 rows with 1 frozen at the bottom
    // leave 48 as the last scrolled row.
    const LONG nCount = RowCountGet();
    if (nCount >= 0)
        nLast = std::min(nLast, nCount - nFB - 1);
    if (nFirst > nLast || nFirst < 0)
    {
        nFirst = 0;
        nLast = -1;
    }
}

// With a negative count no column is past the end, so the walk is then bounded only by its range.
// A count of 0 puts every number from 0 up past the end.
bool CExtGridBaseWnd::IsColumnPastEnd(LONG nColNo, DWORD) const
{
    const LONG nCount = ColumnCountGet();
    return nCount >= 0 && nColNo >= nCount;
}

bool CExtGridBaseWnd::IsRowPastEnd(LONG nRowNo, DWORD) const
{
    const LONG nCount = RowCountGet();
    return nCount >= 0 && nRowNo >= nCount;
}

// ---------------------------------------------------------------------------------------------
// Hit testing

CExtGridHitTestRecord& CExtGridBaseWnd::HitTest(CExtGridHitTestRecord& ht, bool bAdjustEdges, bool bClearLeadingEdges,
                                                bool bTestHalves)
{
    // The flags are cleared before anything can fail, so a grid without a window returns a record
    // that names no area. The other fields keep what the caller had in them.
    ht.m_dwAreaFlags = 0;
    if (m_hWnd == nullptr)
        return ht;
    // With a record and no DC the walk paints nothing and looks for the cell under ht.m_ptClient.
    // A false result can still leave an area code in the flags, for a point in an area that no
    // cell covers.
    const bool bHit = PaintWalk(nullptr, false, &ht);
    DWORD& f = ht.m_dwAreaFlags;
    const bool bRowHeader = (f & (CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT)) != 0;
    const bool bColumnHeader = (f & (CExtGridHitTestRecord::OUTER_TOP | CExtGridHitTestRecord::OUTER_BOTTOM)) != 0;
    // Corner cells are left out because the walk passes their numbers plain. For the others ~n
    // undoes -1 - n: the third outer row, number 2, arrives as -3 and becomes 2 again, while the
    // scrolled column beside it is not negative and stays.
    if ((f & CExtGridHitTestRecord::OUTER) != 0 && !(bRowHeader && bColumnHeader)
        && !(ht.m_nColNo < 0 && ht.m_nRowNo < 0))
    {
        // The walk passes outer numbers along scrolled items complemented.
        if (ht.m_nColNo < 0)
            ht.m_nColNo = ~ht.m_nColNo;
        if (ht.m_nRowNo < 0)
            ht.m_nRowNo = ~ht.m_nRowNo;
    }
    if (bHit && bAdjustEdges)
    {
        // The border between two cells belongs to the earlier one, the one a resize acts on.
        const INT nColSide = ht.GetOuterColumnSide(), nRowSide = ht.GetOuterRowSide();
        // Columns are handled first, then rows. A point near the top left corner of a cell can
        // move back in both directions, and the second round already works with the column number
        // the first one changed.
        for (int nAxis = 0; nAxis < 2; ++nAxis)
        {
            const bool bColumns = nAxis == 0;
            LONG& nNo = bColumns ? ht.m_nColNo : ht.m_nRowNo;
            const DWORD dwLead = bColumns ? CExtGridHitTestRecord::EDGE_LEFT : CExtGridHitTestRecord::EDGE_TOP;
            const DWORD dwTrail = bColumns ? CExtGridHitTestRecord::EDGE_RIGHT : CExtGridHitTestRecord::EDGE_BOTTOM;
            // Item 0 has no earlier neighbour, so it keeps its leading edge flag.
            if (nNo <= 0 || (f & dwLead) == 0)
                continue;
            // The left edge of column 5 becomes the right edge of column 4. Number and flag change
            // together, and CellRectGet then refreshes the rectangles and visible numbers, so that
            // the record describes column 4 throughout.
            --nNo;
            f = (f & ~dwLead) | dwTrail;
            LONG nVisibleCol = 0, nVisibleRow = 0;
            CellRectGet(ht.m_nColNo, ht.m_nRowNo, nColSide, nRowSide, ht.m_rcWhole, ht.m_rcCell, &nVisibleCol,
                        &nVisibleRow);
            ht.m_nVisibleColNo = nVisibleCol;
            ht.m_nVisibleRowNo = nVisibleRow;
        }
    }
    // After the adjustment above, a leading edge on item 0 is one with no item before it. Callers
    // that want only borders between two items have it removed here.
    if (bClearLeadingEdges)
    {
        if (ht.m_nColNo == 0)
            f &= ~CExtGridHitTestRecord::EDGE_LEFT;
        if (ht.m_nRowNo == 0)
            f &= ~CExtGridHitTestRecord::EDGE_TOP;
    }
    // Only outer cells are split. Row headers, and with them the corner cells, are split into
    // upper and lower halves, column headers into left and right ones. A row header from y 20 to
    // 41 has its later half from 20 + 21 / 2 = 30 on.
    if (bTestHalves && (f & CExtGridHitTestRecord::OUTER) != 0 && !ht.IsEmpty())
    {
        RECT rcHalf = ht.m_rcCell;
        if (bRowHeader)
            rcHalf.top += (rcHalf.bottom - rcHalf.top) / 2;
        else
            rcHalf.left += (rcHalf.right - rcHalf.left) / 2;
        if (GridWalkRectHas(rcHalf, ht.m_ptClient))
            f |= CExtGridHitTestRecord::LATER_HALF;
    }
    return ht;
}

// ---------------------------------------------------------------------------------------------
// The walk

bool CExtGridBaseWnd::PaintWalk(CDC* pDC, bool bFocus, CExtGridHitTestRecord* pHT)
{
    // A record takes precedence over a DC: painting happens only when no record is given and the
    // DC has a handle. With neither there is nothing to do.
    const bool bPaint = pHT == nullptr && pDC != nullptr && pDC->GetSafeHdc() != nullptr;
    if (!bPaint && pHT == nullptr)
        return false;
    POINT pt = {0, 0};
    if (!bPaint)
    {
        // Every hook below is handed pDC, so it is cleared to make sure that a hit test given a DC
        // as well cannot paint on it.
        pDC = nullptr;
        pHT->m_dwAreaFlags = 0;
        pt = pHT->m_ptClient;
        RECT rcClient;
        // A point outside the client area ends the test with the flags still 0, even if a layout
        // rectangle reaches out there.
        if (m_hWnd == nullptr || !::GetClientRect(m_hWnd, &rcClient) || !::PtInRect(&rcClient, pt))
            return false;
    }
    RECT rcContent;
    QueryClientRect(rcContent);
    const RECT* L = m_arrLayoutRects;
    if (!bPaint)
    {
        static const struct
        {
            ELayoutRect eRect;
            DWORD dwCode;
        } s_gridWalkFirstGuess[] = {
            {LR_FROZEN_TOP_LEFT, 0x1600}, {LR_FROZEN_TOP_RIGHT, 0x2600}, {LR_FROZEN_BOTTOM_LEFT, 0x1A00},
            {LR_FROZEN_BOTTOM_RIGHT, 0x2A00}, {LR_CORNER_TOP_LEFT, 0x105}, {LR_CORNER_TOP_RIGHT, 0x109},
            {LR_CORNER_BOTTOM_LEFT, 0x106}, {LR_CORNER_BOTTOM_RIGHT, 0x10A},
        };
        // Names the corner or frozen intersection under the point in advance. The return for a
        // grid without inner columns and rows comes before any area is visited, and would
        // otherwise leave the flags at 0 there. When the walk does go on, fnArea or CellVisit
        // writes the flags anew.
        for (const auto& guess : s_gridWalkFirstGuess)
            if (GridWalkRectHas(L[guess.eRect], pt))
            {
                pHT->m_dwAreaFlags = guess.dwCode;
                break;
            }
    }

    LONG nFL = 0, nFT = 0, nFR = 0, nFB = 0;
    FrozenCountsGet(nFL, nFT, nFR, nFB);
    const LONG nColumns = ColumnCountGet(), nRows = RowCountGet();
    // The number of outer columns at the right comes from OuterHeaderCountGet; here it is used
    // only as that count.
    const LONG nOuterLeft = OuterColumnCountLeftGet(), nOuterRight = OuterHeaderCountGet();
    const LONG nOuterTop = OuterRowCountTopGet(), nOuterBottom = OuterRowCountBottomGet();
    LONG nColFirst = 0, nColLast = -1, nX = 0, nRowFirst = 0, nRowLast = -1, nY = 0;
    ColumnWalkStartGet(nColFirst, nColLast, nX);
    RowWalkStartGet(nRowFirst, nRowLast, nY);
    // Gives up only when both directions have neither scrolled nor frozen items. With columns but
    // no rows the walk continues, so that the column headers are still visited.
    if (nColFirst > nColLast && nFL + nFR == 0 && nRowFirst > nRowLast && nFT + nFB == 0)
        return false;
    // A rectangle of item numbers, not pixels, with right and bottom included. A range of one
    // column has left equal to right, so IsRectEmpty must not be used on it.
    const RECT rcRange = {nColFirst, nRowFirst, nColLast, nRowLast};
    const DWORD dwStyle = GetScrollItemStyle();
    // Chooses whether the strips are columns or rows. With GBS_STRIPS_BY_COLUMNS the column mode
    // must be 2 or more for column strips; without it the row mode must be below 2. With both
    // modes at 1, the style set gives row strips and the style clear gives column strips.
    const bool bColumnStrips = (dwStyle & GBS_STRIPS_BY_COLUMNS) != 0 ? GetScrollMode(true) >= 2
                                                                      : GetScrollMode(false) < 2;

    // Entering an area: painting paints its background (unless done before), hit testing needs
    // the point inside.
    auto fnEnter = [&](const RECT& rcArea, DWORD dwCode, bool bBackground) -> bool {
        if (::IsRectEmpty(&rcArea))
            return false;
        if (bPaint)
        {
            // RectVisible asks the clip region, so an area outside the part being repainted is
            // skipped together with all its cells.
            if (!pDC->RectVisible(&rcArea))
                return false;
            // Areas whose backgrounds were painted in an earlier pass are entered with false,
            // because filling them again would wipe out what has been drawn since.
            if (bBackground)
                PaintOuterCell(*pDC, rcArea, dwCode);
            return true;
        }
        return GridWalkRectHas(rcArea, pt);
    };
    auto fnExtent = [&](bool bColumns, const GridWalkAxis& axis, LONG nNo, INT& nBefore, INT& nAfter) -> INT {
        // Only inner items report space before and after the cell. For outer items both stay 0, so
        // the whole and the inner rectangle start out equal in that direction.
        nBefore = nAfter = 0;
        if (axis.nSide != 0)
            return bColumns ? OuterColumnWidthGet(axis.nSide < 0, nNo, true)
                            : OuterRowHeightGet(axis.nSide < 0, nNo, true);
        return bColumns ? ColumnExtentGet(nNo, nBefore, nAfter) : RowExtentGet(nNo, nBefore, nAfter);
    };
    // A block of cells visited cell by cell; true when the hit test found its cell.
    auto fnCells = [&](const GridWalkAxis& cols, const GridWalkAxis& rows, bool bRowsOuter, DWORD dwCode) -> bool {
        // Outer and inner mean the nesting of the two loops here, not the outer areas of the grid.
        // bRowsOuter puts the rows in the outer loop and finishes one row before the next begins.
        const GridWalkAxis& outer = bRowsOuter ? rows : cols;
        const GridWalkAxis& inner = bRowsOuter ? cols : rows;
        LONG a = outer.nStart;
        for (LONG i = outer.nFirst, vi = 0; i <= outer.nLast; ++i, ++vi)
        {
            INT nBeforeO = 0, nAfterO = 0;
            const INT nExtO = fnExtent(!bRowsOuter, outer, i, nBeforeO, nAfterO);
            // An item without extent takes no space but still uses up a visible number, as vi
            // advances in the loop header. Extents 50, 0, 30 from pixel 10 put item 0 at 10 and
            // item 2 at 60, with visible number 2.
            if (nExtO <= 0)
                continue;
            bool bStopOuter = false;
            LONG b = inner.nStart;
            for (LONG j = inner.nFirst, vj = 0; j <= inner.nLast; ++j, ++vj)
            {
                INT nBeforeI = 0, nAfterI = 0;
                const INT nExtI = fnExtent(bRowsOuter, inner, j, nBeforeI, nAfterI);
                if (nExtI <= 0)
                    continue;
                const LONG nCol = bRowsOuter ? j : i, nRow = bRowsOuter ? i : j;
                const LONG nVisCol = cols.bVisibleIsIndex ? nCol : (bRowsOuter ? vj : vi);
                const LONG nVisRow = rows.bVisibleIsIndex ? nRow : (bRowsOuter ? vi : vj);
                const INT cxBefore = bRowsOuter ? nBeforeI : nBeforeO, cxAfter = bRowsOuter ? nAfterI : nAfterO;
                const INT cyBefore = bRowsOuter ? nBeforeO : nBeforeI, cyAfter = bRowsOuter ? nAfterO : nAfterI;
                const LONG x = bRowsOuter ? b : a, y = bRowsOuter ? a : b;
                const LONG cx = bRowsOuter ? nExtI : nExtO, cy = bRowsOuter ? nExtO : nExtI;
                RECT rcWhole = {x, y, x + cx, y + cy};
                RECT rcCell = {x + cxBefore, y + cyBefore, x + cx - cxAfter, y + cy - cyAfter};
                // CellRectAdjust gets the plain numbers and may change both rectangles. The
                // running positions a and b go on from the measured extents, so an adjusted cell
                // does not shift the cells after it.
                CellRectAdjust(nCol, nRow, cols.nSide, rows.nSide, rcWhole, rcCell);
                bool bStopCol = false, bStopRow = false;
                // An outer number goes out as -1 - n, not -n, so that outer item 0 is also
                // negative and cannot be taken for inner item 0. It also keeps CellHook from
                // comparing an outer number with the grid's column or row count.
                if (CellHook(pDC, pHT, nVisCol, nVisRow, cols.bComplement ? -1 - nCol : nCol,
                             rows.bComplement ? -1 - nRow : nRow, rcWhole, rcCell, rcRange, bStopCol, bStopRow,
                             dwCode, bFocus))
                    return true;
                b += nExtI;
                if (bStopCol || bStopRow)
                {
                    // A stop along the inner loop ends only the current line of cells. A stop
                    // along the outer loop's direction means the following lines lie past the end
                    // as well, so both loops end.
                    bStopOuter = bRowsOuter ? bStopRow : bStopCol;
                    break;
                }
            }
            a += nExtO;
            if (bStopOuter)
                break;
        }
        return false;
    };
    // The strips of an area: columns (bColumns) or rows; true when the hit test found its cell.
    auto fnStrips = [&](const RECT& rcArea, bool bColumns, const GridWalkAxis& axis, DWORD dwCode) -> bool {
        LONG a = axis.nStart;
        for (LONG i = axis.nFirst, v = 0; i <= axis.nLast; ++i, ++v)
        {
            INT nBefore = 0, nAfter = 0;
            const INT nExt = fnExtent(bColumns, axis, i, nBefore, nAfter);
            if (nExt <= 0)
                continue;
            // The extent above is asked for with the plain number i; only the hook receives the
            // complemented one.
            const LONG nNo = axis.bComplement ? -1 - i : i;
            const LONG nVisible = axis.bVisibleIsIndex ? i : v;
            bool bStop = false;
            if (bColumns)
            {
                const RECT rcStrip = {a, rcArea.top, a + nExt, rcArea.bottom};
                const RECT rcStripCell = {a + nBefore, rcArea.top, a + nExt - nAfter, rcArea.bottom};
                // A strip off the area is not visited, but its extent is still added below,
                // otherwise the strips after it would be placed too early. The comparison lets a
                // strip that merely touches the edge through, and StripCellsWalk tests more
                // closely.
                if (rcStrip.right >= rcArea.left && rcStrip.left <= rcArea.right
                    && ColumnStripHook(pDC, pHT, rcStrip, rcStripCell, nVisible, nNo, rcRange, bStop, dwCode, bFocus))
                    return true;
            }
            else
            {
                const RECT rcStrip = {rcArea.left, a, rcArea.right, a + nExt};
                const RECT rcStripCell = {rcArea.left, a + nBefore, rcArea.right, a + nExt - nAfter};
                if (rcStrip.bottom >= rcArea.top && rcStrip.top <= rcArea.bottom
                    && RowStripHook(pDC, pHT, rcStrip, rcStripCell, nVisible, nNo, rcRange, bStop, dwCode, bFocus))
                    return true;
            }
            // Set by the hook when the strip lies past the last column or row. Numbers only grow
            // from here, so no later strip can be valid.
            if (bStop)
                break;
            a += nExt;
        }
        return false;
    };
    // Visits an area; in hit mode an area that holds the point ends the walk (its code in the
    // record when no cell took the point). Returns 1 for a hit, -1 to end the walk, 0 to go on.
    auto fnArea = [&](const RECT& rcArea, DWORD dwCode, bool bBackground, auto&& fnVisit) -> int {
        if (!fnEnter(rcArea, dwCode, bBackground))
            return 0;
        if (fnVisit())
            return 1;
        if (!bPaint)
        {
            // A point in the scrolled area below the last row ends up here: the flags become
            // 0x200, the walk ends with -1 and PaintWalk returns false. This is how HitTest can
            // report an area without a cell.
            pHT->m_dwAreaFlags = dwCode;
            return -1;
        }
        return 0;
    };

    // Axes: scrolled, frozen and outer items of each direction.
    GridWalkAxis colScrolled, rowScrolled;
    // The scrolled axes keep bVisibleIsIndex false, so the visible number of a scrolled cell
    // counts from the first item walked, while frozen and outer items use their own number.
    colScrolled.nFirst = nColFirst;
    colScrolled.nLast = nColLast;
    colScrolled.nStart = nX;
    rowScrolled.nFirst = nRowFirst;
    rowScrolled.nLast = nRowLast;
    rowScrolled.nStart = nY;
    auto fnFrozen = [&](LONG nFirst, LONG nCount, LONG nStart) {
        GridWalkAxis axis;
        axis.nFirst = nFirst;
        // A frozen count of 0 gives nLast = nFirst - 1, an empty axis, even where nFirst comes
        // from a negative item count. With 10 columns and 2 frozen at the right the axis is 8..9.
        axis.nLast = nFirst + nCount - 1;
        axis.nStart = nStart;
        axis.bVisibleIsIndex = true;
        return axis;
    };
    auto fnOuter = [&](LONG nCount, INT nSide, LONG nStart, bool bComplement) {
        GridWalkAxis axis;
        axis.nFirst = 0;
        axis.nLast = nCount - 1;
        axis.nStart = nStart;
        axis.nSide = nSide;
        // Complementing is wanted where outer items meet scrolled ones. The corners and the strips
        // beside frozen items ask for plain numbers.
        axis.bComplement = bComplement;
        axis.bVisibleIsIndex = true;
        return axis;
    };
    const GridWalkAxis colFrozenLeft = fnFrozen(0, nFL, L[LR_FROZEN_LEFT].left);
    const GridWalkAxis colFrozenRight = fnFrozen(nColumns - nFR, nFR, L[LR_FROZEN_RIGHT].left);
    const GridWalkAxis rowFrozenTop = fnFrozen(0, nFT, L[LR_FROZEN_TOP].top);
    const GridWalkAxis rowFrozenBottom = fnFrozen(nRows - nFB, nFB, L[LR_FROZEN_BOTTOM].top);

    // The areas in walking order. Going by columns, an area whose items are columns is walked
    // strip by strip and one whose items are rows cell by cell under the scrolled columns; going
    // by rows the other way round.
    const GridWalkAxis colOuterLeft = fnOuter(nOuterLeft, -1, L[LR_OUTER_LEFT].left, true);
    const GridWalkAxis colOuterRight = fnOuter(nOuterRight, 1, L[LR_OUTER_RIGHT].left, true);
    const GridWalkAxis rowOuterTop = fnOuter(nOuterTop, -1, L[LR_OUTER_TOP].top, true);
    const GridWalkAxis rowOuterBottom = fnOuter(nOuterBottom, 1, L[LR_OUTER_BOTTOM].top, true);
    struct WalkStep
    {
        const RECT* pRect;
        DWORD dwCode;
        // An area with a count of 0 is left out before its rectangle is looked at. The scrolled
        // content carries a fixed 1, as its emptiness shows in its axis.
        LONG nCount;
        const GridWalkAxis* pAxis;
        bool bAcross;   // the axis runs across the strips: cells under the scrolled strips
    };
    // The order matters for painting. Scrolled cells are not clipped to the content, so one that
    // is partly scrolled out can reach over its edge; the frozen and outer areas come later and
    // cover that part.
    const WalkStep arrByColumns[] = {
        {&rcContent, 0x200, 1, &colScrolled, false},
        {&L[LR_FROZEN_BOTTOM], 0xA00, nFB, &rowFrozenBottom, true},
        {&L[LR_FROZEN_TOP], 0x600, nFT, &rowFrozenTop, true},
        {&L[LR_FROZEN_RIGHT], 0x2200, nFR, &colFrozenRight, false},
        {&L[LR_FROZEN_LEFT], 0x1200, nFL, &colFrozenLeft, false},
        {&L[LR_OUTER_BOTTOM], 0x102, nOuterBottom, &rowOuterBottom, true},
        {&L[LR_OUTER_TOP], 0x101, nOuterTop, &rowOuterTop, true},
        {&L[LR_OUTER_RIGHT], 0x108, nOuterRight, &colOuterRight, false},
        {&L[LR_OUTER_LEFT], 0x104, nOuterLeft, &colOuterLeft, false},
    };
    // The same areas and codes with the columns and rows trading places. A change to a code or
    // count has to be made in both tables, since the scroll modes and the style decide which one
    // is used.
    const WalkStep arrByRows[] = {
        {&rcContent, 0x200, 1, &rowScrolled, false},
        {&L[LR_FROZEN_RIGHT], 0x2200, nFR, &colFrozenRight, true},
        {&L[LR_FROZEN_LEFT], 0x1200, nFL, &colFrozenLeft, true},
        {&L[LR_FROZEN_BOTTOM], 0xA00, nFB, &rowFrozenBottom, false},
        {&L[LR_FROZEN_TOP], 0x600, nFT, &rowFrozenTop, false},
        {&L[LR_OUTER_RIGHT], 0x108, nOuterRight, &colOuterRight, true},
        {&L[LR_OUTER_LEFT], 0x104, nOuterLeft, &colOuterLeft, true},
        {&L[LR_OUTER_BOTTOM], 0x102, nOuterBottom, &rowOuterBottom, false},
        {&L[LR_OUTER_TOP], 0x101, nOuterTop, &rowOuterTop, false},
    };
    int nResult = 0;
    auto fnDone = [&]() { return nResult != 0; };
    for (const WalkStep& step : bColumnStrips ? arrByColumns : arrByRows)
    {
        if (step.nCount <= 0)
            continue;
        nResult = fnArea(*step.pRect, step.dwCode, true, [&] {
            // Going by columns, the left outer area 0x104 is walked as strips that each run down
            // the scrolled rows. The top outer area 0x101 has rows as its items, so fnCells
            // combines its rows with the scrolled columns and takes the columns in the outer loop.
            if (!step.bAcross)
                return fnStrips(*step.pRect, bColumnStrips, *step.pAxis, step.dwCode);
            return bColumnStrips ? fnCells(colScrolled, *step.pAxis, false, step.dwCode)
                                 : fnCells(*step.pAxis, rowScrolled, true, step.dwCode);
        });
        if (fnDone())
            break;
    }
    // 1 means a cell was found, -1 that the point's area is known but holds no cell there. Both
    // end the walk, but only the first counts as a hit.
    if (fnDone())
        return nResult > 0;

    // Frozen intersections: backgrounds first, then their cells row by row.
    const struct
    {
        ELayoutRect eRect;
        DWORD dwCode;
        const GridWalkAxis* pCols;
        const GridWalkAxis* pRows;
    } arrIntersections[] = {
        {LR_FROZEN_TOP_LEFT, 0x1600, &colFrozenLeft, &rowFrozenTop},
        {LR_FROZEN_TOP_RIGHT, 0x2600, &colFrozenRight, &rowFrozenTop},
        {LR_FROZEN_BOTTOM_LEFT, 0x1A00, &colFrozenLeft, &rowFrozenBottom},
        {LR_FROZEN_BOTTOM_RIGHT, 0x2A00, &colFrozenRight, &rowFrozenBottom},
    };
    if (bPaint)
        for (const auto& area : arrIntersections)
            fnEnter(L[area.eRect], area.dwCode, true);
    for (const auto& area : arrIntersections)
    {
        // The axes are copied because their start belongs to another area. The copy takes its
        // start from the intersection's own rectangle and keeps item range and side.
        GridWalkAxis cols = *area.pCols, rows = *area.pRows;
        cols.nStart = L[area.eRect].left;
        rows.nStart = L[area.eRect].top;
        nResult = fnArea(L[area.eRect], area.dwCode, false, [&] { return fnCells(cols, rows, true, area.dwCode); });
        if (fnDone())
            return nResult > 0;
    }

    // Drawn after the scrolled and frozen cells and before the corners and remaining outer strips,
    // and only if there is content space at all.
    if (bPaint && !::IsRectEmpty(&rcContent))
        PaintEmptySpaceGridLines(*pDC, rcContent);

    // Corners and the outer strips beside frozen items: backgrounds first, then their cells.
    const GridWalkAxis colOuterLeftPlain = fnOuter(nOuterLeft, -1, 0, false);
    const GridWalkAxis colOuterRightPlain = fnOuter(nOuterRight, 1, 0, false);
    const GridWalkAxis rowOuterTopPlain = fnOuter(nOuterTop, -1, 0, false);
    const GridWalkAxis rowOuterBottomPlain = fnOuter(nOuterBottom, 1, 0, false);
    const struct
    {
        ELayoutRect eRect;
        DWORD dwCode;
        const GridWalkAxis* pCols;
        const GridWalkAxis* pRows;
        bool bNeedsOuterColumns;
    } arrOuterBlocks[] = {
        {LR_OUTER_TOP_OVER_LEFT, 0x1101, &colFrozenLeft, &rowOuterTopPlain, false},
        {LR_OUTER_TOP_OVER_RIGHT, 0x2101, &colFrozenRight, &rowOuterTopPlain, false},
        {LR_OUTER_BOTTOM_OVER_LEFT, 0x1102, &colFrozenLeft, &rowOuterBottomPlain, false},
        {LR_OUTER_BOTTOM_OVER_RIGHT, 0x2102, &colFrozenRight, &rowOuterBottomPlain, false},
        {LR_OUTER_LEFT_BESIDE_TOP, 0x504, &colOuterLeftPlain, &rowFrozenTop, true},
        {LR_OUTER_LEFT_BESIDE_BOTTOM, 0x904, &colOuterLeftPlain, &rowFrozenBottom, true},
        {LR_OUTER_RIGHT_BESIDE_TOP, 0x508, &colOuterRightPlain, &rowFrozenTop, true},
        {LR_OUTER_RIGHT_BESIDE_BOTTOM, 0x908, &colOuterRightPlain, &rowFrozenBottom, true},
        {LR_CORNER_TOP_LEFT, 0x105, &colOuterLeftPlain, &rowOuterTopPlain, true},
        {LR_CORNER_TOP_RIGHT, 0x109, &colOuterRightPlain, &rowOuterTopPlain, true},
        {LR_CORNER_BOTTOM_LEFT, 0x106, &colOuterLeftPlain, &rowOuterBottomPlain, true},
        {LR_CORNER_BOTTOM_RIGHT, 0x10A, &colOuterRightPlain, &rowOuterBottomPlain, true},
    };
    if (bPaint)
    {
        // The corners' backgrounds come before the strips'.
        for (int k = 8; k < 12; ++k)
            fnEnter(L[arrOuterBlocks[k].eRect], arrOuterBlocks[k].dwCode, true);
        // Both passes address arrOuterBlocks by position: entries 0 to 7 are the strips beside
        // frozen items and 8 to 11 the corners. A new or moved entry needs these bounds changed
        // with it.
        for (int k = 0; k < 8; ++k)
            fnEnter(L[arrOuterBlocks[k].eRect], arrOuterBlocks[k].dwCode, true);
    }
    for (const auto& block : arrOuterBlocks)
    {
        GridWalkAxis cols = *block.pCols, rows = *block.pRows;
        cols.nStart = L[block.eRect].left;
        rows.nStart = L[block.eRect].top;
        nResult = fnArea(L[block.eRect], block.dwCode, false, [&] { return fnCells(cols, rows, true, block.dwCode); });
        if (fnDone())
            return nResult > 0;
    }
    // Painting also ends here with false, because the base CellVisit returns true only for a hit.
    return false;
}

// A strip is walked when it is not empty, the grid has cells, and it is visible (painting) or
// holds the point (hit testing).
static bool GridWalkStripVisited(CExtGridBaseWnd& wnd, CDC* pDC, const CExtGridHitTestRecord* pHT, const RECT& rcStrip)
{
    // Only a count of exactly 0 means no cells; a negative count, a direction without an end,
    // passes.
    if (::IsRectEmpty(&rcStrip) || wnd.ColumnCountGet() == 0 || wnd.RowCountGet() == 0)
        return false;
    if (pHT == nullptr)
        return pDC != nullptr && pDC->RectVisible(&rcStrip);
    // The right and bottom borders are included here, unlike in PtInRect. That lets in a few
    // strips too many, but CellVisit tests the cell exactly, so it can only cost time.
    return pHT->m_ptClient.x >= rcStrip.left && pHT->m_ptClient.x <= rcStrip.right
        && pHT->m_ptClient.y >= rcStrip.top && pHT->m_ptClient.y <= rcStrip.bottom;
}

// Hit testing: a cell of zero width or height is widened so the pointer can find it.
static void GridWalkWidenForHit(const CExtGridBaseWnd& wnd, DWORD dwAreaFlags, RECT& rcWhole, RECT& rcCell,
                                DWORD& dwFlags)
{
    // A zero width matters only where the column direction can be resized or picked: in inner
    // cells and in the top and bottom headers, hence the mask 0x203. The mask for heights, 0x20C,
    // has the left and right headers instead.
    if (rcCell.left == rcCell.right && wnd.m_nHitWidenWidth > 0 && (dwAreaFlags & 0x203) != 0)
    {
        // Both rectangles grow to the right by the same amount, so a column at 100..100 with a
        // widening of 4 is found from 100 to 103. Without it CellHook would drop the cell for its
        // zero width. The flag tells GridWalkWidenedEdges what was done.
        rcWhole.right += wnd.m_nHitWidenWidth;
        rcCell.right += wnd.m_nHitWidenWidth;
        dwFlags |= CExtGridHitTestRecord::WIDENED_WIDTH;
    }
    if (rcCell.top == rcCell.bottom && wnd.m_nHitWidenHeight > 0 && (dwAreaFlags & 0x20C) != 0)
    {
        rcWhole.bottom += wnd.m_nHitWidenHeight;
        rcCell.bottom += wnd.m_nHitWidenHeight;
        dwFlags |= CExtGridHitTestRecord::WIDENED_HEIGHT;
    }
}

// The cells of one column: the scrolled rows of the walk range.
bool CExtGridBaseWnd::ColumnStripHook(CDC* pDC, CExtGridHitTestRecord* pHT, const RECT& rcStrip,
                                      const RECT& rcStripCell, LONG nVisibleColNo, LONG nColNo, const RECT& rcRange,
                                      bool& bStop, DWORD dwAreaFlags, bool bFocus)
{
    return StripCellsWalk(true, pDC, pHT, rcStrip, rcStripCell, nVisibleColNo, nColNo, rcRange, bStop, dwAreaFlags,
                          bFocus);
}

// The cells of one row: the scrolled columns of the walk range.
bool CExtGridBaseWnd::RowStripHook(CDC* pDC, CExtGridHitTestRecord* pHT, const RECT& rcStrip, const RECT& rcStripCell,
                                   LONG nVisibleRowNo, LONG nRowNo, const RECT& rcRange, bool& bStop,
                                   DWORD dwAreaFlags, bool bFocus)
{
    return StripCellsWalk(false, pDC, pHT, rcStrip, rcStripCell, nVisibleRowNo, nRowNo, rcRange, bStop, dwAreaFlags,
                          bFocus);
}

// The cells of one strip: a column strip (bColumnStrip) runs down the rows of the walk range, a
// row strip across its columns.
bool CExtGridBaseWnd::StripCellsWalk(bool bColumnStrip, CDC* pDC, CExtGridHitTestRecord* pHT, const RECT& rcStrip,
                                     const RECT& rcStripCell, LONG nVisibleNo, LONG nNo, const RECT& rcRange,
                                     bool& bStop, DWORD dwAreaFlags, bool bFocus)
{
    const bool C = bColumnStrip;
    // Negative numbers are complemented outer items and have no end to be compared with. For the
    // others bStop tells fnStrips that the strips beyond this one need not be tried.
    if (nNo >= 0)
    {
        bStop = C ? IsColumnPastEnd(nNo, dwAreaFlags) : IsRowPastEnd(nNo, dwAreaFlags);
        if (bStop)
            return false;
    }
    if (!GridWalkStripVisited(*this, pDC, pHT, rcStrip))
        return false;
    RECT rcContent;
    QueryClientRect(rcContent);
    // Positions along the strip: y in a column strip, x in a row strip.
    const LONG nContentFrom = C ? rcContent.top : rcContent.left, nContentTo = C ? rcContent.bottom : rcContent.right;
    LONG nFirst = C ? rcRange.top : rcRange.left, nLast = C ? rcRange.bottom : rcRange.right, nPos = nContentFrom;
    // The mode is that of the direction along the strip, so a column strip asks for the vertical
    // one. In modes 0 and 1 the first item can begin before the content edge, and the start is
    // therefore fetched again instead of being taken from the content rectangle.
    const int nMode = GetScrollMode(!C);
    if (nMode == 0 || nMode == 1)
    {
        if (C)
            RowWalkStartGet(nFirst, nLast, nPos);
        else
            ColumnWalkStartGet(nFirst, nLast, nPos);
    }
    // Extra painting is needed only if the strip has space before or after its cells, which shows
    // as a difference between the two rectangles. It is tied to painting because the lambda below
    // dereferences pDC.
    const bool bEdges = pHT == nullptr && !::EqualRect(&rcStrip, &rcStripCell);
    const auto extra = [&](bool bAfter, LONG nVisible, LONG n) {
        if (C)
            PaintColumnStripExtra(*pDC, bAfter, rcStrip, rcStripCell, nVisible, n, rcRange, dwAreaFlags, bFocus);
        else
            PaintRowStripExtra(*pDC, bAfter, rcStrip, rcStripCell, nVisible, n, rcRange, dwAreaFlags, bFocus);
    };
    if (bEdges)
        extra(false, nVisibleNo, nNo);
    const INT nColSide = GridWalkColumnSide(dwAreaFlags), nRowSide = GridWalkRowSide(dwAreaFlags);
    // CellRectAdjust expects plain numbers together with the sides, while CellHook below still
    // gets the complemented nNo.
    const LONG nPlain = nNo < 0 ? ~nNo : nNo;
    LONG v = 0, i = nFirst;
    for (; i <= nLast; ++i, ++v)
    {
        INT nBefore = 0, nAfter = 0;
        const INT nExtent = C ? RowExtentGet(i, nBefore, nAfter) : ColumnExtentGet(i, nBefore, nAfter);
        const LONG nEnd = nPos + nExtent;
        // Items outside the content are skipped, yet nPos moves on past them. The comparison
        // includes the borders, so an item of zero extent, whose start and end are equal, passes
        // and can be widened for a hit test.
        if (nEnd >= nContentFrom && nContentTo >= nPos)
        {
            RECT rcWhole = C ? RECT{rcStrip.left, nPos, rcStrip.right, nEnd} : RECT{nPos, rcStrip.top, nEnd, rcStrip.bottom};
            RECT rcCell = C ? RECT{rcStripCell.left, nPos + nBefore, rcStripCell.right, nEnd - nAfter}
                            : RECT{nPos + nBefore, rcStripCell.top, nEnd - nAfter, rcStripCell.bottom};
            // The adjustment must come before the widening, which looks for cells that still have
            // no width or height in their final rectangles.
            CellRectAdjust(C ? nPlain : i, C ? i : nPlain, nColSide, nRowSide, rcWhole, rcCell);
            DWORD dwFlags = dwAreaFlags;
            // In a column strip only the last row's cells of zero extent are widened.
            if (pHT != nullptr && (!C || i == rcRange.bottom))
                GridWalkWidenForHit(*this, dwAreaFlags, rcWhole, rcCell, dwFlags);
            bool bStopAcross = false;
            const bool bHit = C ? CellHook(pDC, pHT, nVisibleNo, v, nNo, i, rcWhole, rcCell, rcRange, bStopAcross,
                                           bStop, dwFlags, bFocus)
                                : CellHook(pDC, pHT, v, nVisibleNo, i, nNo, rcWhole, rcCell, rcRange, bStop,
                                           bStopAcross, dwFlags, bFocus);
            if (bHit)
            {
                // Must follow the hit, since CellVisit writes the record's edge flags only then.
                GridWalkWidenedEdges(*pHT, dwFlags);
                return true;
            }
            if (bStopAcross || bStop)
                break;
        }
        nPos = nEnd;
    }
    if (bEdges)
        extra(true, v, i);
    return false;
}

// A widened cell of zero extent is found on its leading side; it is the trailing edge of the
// item that a resize acts on.
void CExtGridBaseWnd::GridWalkWidenedEdges(CExtGridHitTestRecord& ht, DWORD dwFlags)
{
    // Takes the widened column at 100..104: a point at 101 near its left side is reported as its
    // right edge. HitTest moves only leading edges back to the item before, so without the swap
    // the hidden column itself could not be picked for resizing.
    if ((dwFlags & CExtGridHitTestRecord::WIDENED_WIDTH) != 0 && (ht.m_dwAreaFlags & CExtGridHitTestRecord::EDGE_LEFT))
        ht.m_dwAreaFlags = (ht.m_dwAreaFlags & ~CExtGridHitTestRecord::EDGE_LEFT) | CExtGridHitTestRecord::EDGE_RIGHT;
    if ((dwFlags & CExtGridHitTestRecord::WIDENED_HEIGHT) != 0 && (ht.m_dwAreaFlags & CExtGridHitTestRecord::EDGE_TOP))
        ht.m_dwAreaFlags = (ht.m_dwAreaFlags & ~CExtGridHitTestRecord::EDGE_TOP) | CExtGridHitTestRecord::EDGE_BOTTOM;
}

// The base class adds nothing beside the cells. StripCellsWalk calls this once before and once
// after the cells of a strip, told apart by the second argument.
void CExtGridBaseWnd::PaintColumnStripExtra(CDC&, bool, const RECT&, const RECT&, LONG, LONG, const RECT&, DWORD, bool)
{
}

void CExtGridBaseWnd::PaintRowStripExtra(CDC&, bool, const RECT&, const RECT&, LONG, LONG, const RECT&, DWORD, bool) {}

// ---------------------------------------------------------------------------------------------
// One cell

bool CExtGridBaseWnd::CellHook(CDC* pDC, CExtGridHitTestRecord* pHT, LONG nVisibleColNo, LONG nVisibleRowNo,
                               LONG nColNo, LONG nRowNo, const RECT& rcWhole, const RECT& rcCell, const RECT& rcRange,
                               bool& bStopColumn, bool& bStopRow, DWORD dwAreaFlags, bool bFocus)
{
    // A cell without width or height has nothing to paint and cannot hold a point. Hit tests reach
    // this line after any widening, so widened cells pass.
    if (rcWhole.left == rcWhole.right || rcWhole.top == rcWhole.bottom)
        return false;
    if (pHT == nullptr && (pDC == nullptr || !pDC->RectVisible(&rcWhole)))
        return false;
    // Only numbers from 0 up are compared with the count. The stop flag goes back to the loops of
    // the walk, which end on it instead of trying each following cell.
    if (nColNo >= 0)
    {
        bStopColumn = IsColumnPastEnd(nColNo, dwAreaFlags);
        if (bStopColumn)
            return false;
    }
    if (nRowNo >= 0)
    {
        bStopRow = IsRowPastEnd(nRowNo, dwAreaFlags);
        if (bStopRow)
            return false;
    }
    const INT nColSide = GridWalkColumnSide(dwAreaFlags), nRowSide = GridWalkRowSide(dwAreaFlags);
    // From here on the plain number is needed together with the side. The complement is undone
    // only for an outer side, so -1 becomes outer item 0.
    const LONG nPlainCol = (nColSide != 0 && nColNo < 0) ? ~nColNo : nColNo;
    const LONG nPlainRow = (nRowSide != 0 && nRowNo < 0) ? ~nRowNo : nRowNo;
    SIZE szSpan;
    CellJoinSpanGet(szSpan, nPlainCol, nPlainRow, nColSide, nRowSide);
    // A span of 1 by 1 is an ordinary cell. Anything else, either the first cell of a joined range
    // or one it covers, goes to JoinedCellVisit, which receives plain numbers.
    if (szSpan.cx != 1 || szSpan.cy != 1)
        return JoinedCellVisit(pDC, pHT, nVisibleColNo, nVisibleRowNo, nPlainCol, nPlainRow, szSpan, rcWhole, rcCell,
                               rcRange, dwAreaFlags, bFocus);
    return CellVisit(pDC, pHT, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, rcWhole, rcCell, rcRange, dwAreaFlags,
                     bFocus);
}

bool CExtGridBaseWnd::CellVisit(CDC* pDC, CExtGridHitTestRecord* pHT, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, const RECT& rcWhole, const RECT& rcCell, const RECT& rcRange,
                                DWORD dwAreaFlags, bool bFocus)
{
    if (pHT != nullptr)
    {
        const POINT pt = pHT->m_ptClient;
        // The hit is decided on the whole rectangle, so the space before and after a cell belongs
        // to it. Edges are looked for only inside the inner rectangle, and a point in that space
        // is reported without edge flags.
        if (!::PtInRect(&rcWhole, pt))
            return false;
        // Assigned, not added, so that the area named in advance by PaintWalk disappears before
        // the edge flags are set.
        pHT->m_dwAreaFlags = dwAreaFlags;
        pHT->m_nColNo = nColNo;
        pHT->m_nRowNo = nRowNo;
        pHT->m_nVisibleColNo = nVisibleColNo;
        pHT->m_nVisibleRowNo = nVisibleRowNo;
        pHT->m_rcWhole = rcWhole;
        pHT->m_rcCell = rcCell;
        if (::PtInRect(&rcCell, pt))
        {
            // The zones are measured inward from the cell's sides. A cell from x 100 to 180 with
            // zones of 4 has its left edge at 100 to 103 and its right edge at 176 to 179. A cell
            // narrower than both zones can report both edges at once.
            const RECT rcZones = EdgeZonesGet();
            if (pt.x < rcCell.left + rcZones.left)
                pHT->m_dwAreaFlags |= CExtGridHitTestRecord::EDGE_LEFT;
            if (pt.y < rcCell.top + rcZones.top)
                pHT->m_dwAreaFlags |= CExtGridHitTestRecord::EDGE_TOP;
            if (pt.x >= rcCell.right - rcZones.right)
                pHT->m_dwAreaFlags |= CExtGridHitTestRecord::EDGE_RIGHT;
            if (pt.y >= rcCell.bottom - rcZones.bottom)
                pHT->m_dwAreaFlags |= CExtGridHitTestRecord::EDGE_BOTTOM;
        }
        return true;
    }
    const INT nColSide = GridWalkColumnSide(dwAreaFlags), nRowSide = GridWalkRowSide(dwAreaFlags);
    // Numbers can arrive complemented from the walk or plain from JoinedCellVisit; the test for a
    // negative value accepts both, and PaintCell is always given plain outer numbers.
    const LONG nPlainCol = (nColSide != 0 && nColNo < 0) ? ~nColNo : nColNo;
    const LONG nPlainRow = (nRowSide != 0 && nRowNo < 0) ? ~nRowNo : nRowNo;
    const DWORD dwPaintFlags = CellPaintFlagsGet(nPlainCol, nPlainRow, dwAreaFlags, bFocus);
    PaintCell(*pDC, nVisibleColNo, nVisibleRowNo, nPlainCol, nPlainRow, rcWhole, rcCell, rcRange, dwAreaFlags,
              dwPaintFlags);
    return false;
}

// A cell of a joined range: the range's content is painted into the cell's own rectangle (so
// that every cell it covers shows its part), then the grid lines the range covers are redrawn.
bool CExtGridBaseWnd::JoinedCellVisit(CDC* pDC, CExtGridHitTestRecord* pHT, LONG nVisibleColNo, LONG nVisibleRowNo,
                                      LONG nColNo, LONG nRowNo, SIZE szSpan, const RECT& rcOwnWhole,
                                      const RECT& rcOwnCell, const RECT& rcRange, DWORD dwAreaFlags, bool bFocus)
{
    const INT nColSide = GridWalkColumnSide(dwAreaFlags), nRowSide = GridWalkRowSide(dwAreaFlags);
    RECT rcJoinWhole, rcJoinCell;
    if (!CellRectGet(nColNo, nRowNo, nColSide, nRowSide, rcJoinWhole, rcJoinCell))
        return false;
    // A covered cell has a span of 0 or less, which is its distance back to the first cell. At
    // column 5 with cx = -2 the first cell is column 3; the first cell itself, with cx = 3, adds
    // min(3, 0) = 0 and stays.
    const LONG nAnchorCol = nColNo + std::min<LONG>(szSpan.cx, 0);
    const LONG nAnchorRow = nRowNo + std::min<LONG>(szSpan.cy, 0);
    SIZE szAnchor = szSpan;
    // A covered cell's own span is an offset, not a size, so the size of the range has to be asked
    // from its first cell. The grid line code below depends on it.
    if (szSpan.cx < 1 || szSpan.cy < 1)
        CellJoinSpanGet(szAnchor, nAnchorCol, nAnchorRow, nColSide, nRowSide);
    // A point on any covered cell reports the first cell's numbers with the rectangles of the
    // range. The visible numbers remain those of the cell the walk was visiting.
    if (pHT != nullptr)
        return CellVisit(nullptr, pHT, nVisibleColNo, nVisibleRowNo, nAnchorCol, nAnchorRow, rcJoinWhole, rcJoinCell,
                         rcRange, dwAreaFlags, bFocus);
    bool bResult = false;
    {
        // The memory DC covers only this cell's rectangle while the painting uses the rectangles
        // of the range, so only this cell's share appears. The inner block ends the DC's life
        // before the grid lines below are drawn directly on pDC.
        CExtMemoryDC dcMem(pDC, &rcOwnWhole, CExtMemoryDC::MDCOPT_TO_MEMORY);
        ::SetTextColor(dcMem.GetSafeHdc(), ::GetTextColor(pDC->GetSafeHdc()));
        ::SetBkColor(dcMem.GetSafeHdc(), ::GetBkColor(pDC->GetSafeHdc()));
        ::SetBkMode(dcMem.GetSafeHdc(), ::GetBkMode(pDC->GetSafeHdc()));
        // A new DC does not inherit what PaintItems selected, so colours, background mode and font
        // are set again. The old font is selected back before the DC goes away.
        HFONT hFont = GetFont();
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dcMem.GetSafeHdc(), hFont) : nullptr;
        // Painted from back to front: the general background, the background of the area, then the
        // cell, which may have no fill of its own.
        PaintItemsBackground(dcMem, bFocus);
        PaintOuterCell(dcMem, rcOwnWhole, dwAreaFlags);
        bResult = CellVisit(&dcMem, nullptr, nVisibleColNo, nVisibleRowNo, nAnchorCol, nAnchorRow, rcJoinWhole,
                            rcJoinCell, rcRange, dwAreaFlags, bFocus);
        if (hOldFont != nullptr)
            ::SelectObject(dcMem.GetSafeHdc(), hOldFont);
    }
    if ((dwAreaFlags & CExtGridHitTestRecord::INNER) != 0)
    {
        HDC hDC = pDC->GetSafeHdc();
        const COLORREF clrLine = GridLineColorGet();
        const DWORD dwStyle = GetScrollItemStyle();
        // The horizontal lines are drawn again only for a range joined across columns whose cells
        // have its full height, so both lines lie on the range's outer border. In a cell at x
        // 100..180, y 40..60 they are at y 39 and y 59, from x 99 to 178.
        if (szAnchor.cx > 1 && rcOwnCell.top == rcJoinCell.top && rcOwnCell.bottom == rcJoinCell.bottom
            && (dwStyle & 0x4000000) != 0)
        {
            const LONG cx = rcOwnCell.right - rcOwnCell.left;
            GridWalkFill(hDC, RECT{rcOwnCell.left - 1, rcOwnCell.top - 1, rcOwnCell.left - 1 + cx, rcOwnCell.top},
                         clrLine);
            GridWalkFill(hDC,
                         RECT{rcOwnCell.left - 1, rcOwnCell.bottom - 1, rcOwnCell.left - 1 + cx, rcOwnCell.bottom},
                         clrLine);
        }
        // The same for a range joined down rows: vertical lines at the pixel left of the cell and
        // at its last pixel column.
        if (szAnchor.cy > 1 && rcOwnCell.left == rcJoinCell.left && rcOwnCell.right == rcJoinCell.right
            && (dwStyle & 0x8000000) != 0)
        {
            const LONG cy = rcOwnCell.bottom - rcOwnCell.top;
            GridWalkFill(hDC, RECT{rcOwnCell.left - 1, rcOwnCell.top, rcOwnCell.left, rcOwnCell.top + cy}, clrLine);
            GridWalkFill(hDC, RECT{rcOwnCell.right - 1, rcOwnCell.top, rcOwnCell.right, rcOwnCell.top + cy}, clrLine);
        }
    }
    return bResult;
}

DWORD CExtGridBaseWnd::CellPaintFlagsGet(LONG nColNo, LONG nRowNo, DWORD dwAreaFlags, bool bFocus) const
{
    const DWORD ex = GetScrollItemStyleEx();
    const CExtGridHitTestRecord& H = m_htHover;
    const DWORD hf = H.m_dwAreaFlags;
    // m_htHover is compared by plain numbers, as HitTest leaves them. Negative numbers are refused
    // so that a record without a cell highlights nothing.
    const bool bHoverInner = (hf & CExtGridHitTestRecord::INNER) != 0 && H.m_nColNo >= 0 && H.m_nRowNo >= 0;
    // Left or right flags without top or bottom ones. Corner cells have both and so count as
    // neither kind of header.
    const bool bHoverRowHeader = (hf & CExtGridHitTestRecord::OUTER) != 0 && (hf & 0xC) != 0 && (hf & 0x3) == 0;
    const bool bHoverColumnHeader = (hf & CExtGridHitTestRecord::OUTER) != 0 && (hf & 0x3) != 0 && (hf & 0xC) == 0;
    const bool bHoverHeader = (bHoverRowHeader && H.m_nRowNo >= 0) || (bHoverColumnHeader && H.m_nColNo >= 0);
    const POINT ptFocus = FocusGet();
    // Result bits: 0x1 and 0x2 for a hovered column and row, 0x4 and 0x8 for selected ones, 0x10
    // and 0x20 for the focus column and row, and 0x40 for a focused grid. The bits of ex decide
    // which of them this cell may get.
    DWORD dwPaint = 0;
    if ((dwAreaFlags & CExtGridHitTestRecord::INNER) != 0)
    {
        if ((ex & 0x1) != 0 && (ex & 0x40) != 0 && bHoverInner)
        {
            // The hovered cell gets both bits at once. Cells that only share its column or row get
            // one, if ex has 0x10 or 0x4. With the pointer on column 4, row 7 and both set, cell
            // (4, 2) gets 0x1 and cell (1, 7) gets 0x2.
            if (nColNo == H.m_nColNo && nRowNo == H.m_nRowNo)
                dwPaint |= 0x3;
            else if (nColNo == H.m_nColNo)
                dwPaint |= (ex & 0x10) ? 0x1 : 0;
            else if (nRowNo == H.m_nRowNo)
                dwPaint |= (ex & 0x4) ? 0x2 : 0;
        }
        else if ((ex & 0x2) != 0 && (ex & 0x80) != 0 && bHoverHeader)
        {
            if (bHoverRowHeader && nRowNo == H.m_nRowNo && (ex & 0x4) != 0)
                dwPaint |= 0x2;
            if (bHoverColumnHeader && nColNo == H.m_nColNo && (ex & 0x10) != 0)
                dwPaint |= 0x1;
        }
        // The -1 in place of the other number asks about the column as a whole, and in the next
        // test about the row.
        if ((ex & 0x100) != 0 && IsCellSelected(nColNo, -1))
            dwPaint |= 0x4;
        if ((ex & 0x400) != 0 && IsCellSelected(-1, nRowNo))
            dwPaint |= 0x8;
        if ((ex & 0x1000) != 0 && nColNo == ptFocus.x)
            dwPaint |= 0x10;
        if ((ex & 0x4000) != 0 && nRowNo == ptFocus.y)
            dwPaint |= 0x20;
    }
    else if ((dwAreaFlags & CExtGridHitTestRecord::OUTER) != 0)
    {
        const bool bRowHeader = (dwAreaFlags & 0xC) != 0 && (dwAreaFlags & 0x3) == 0;
        const bool bColumnHeader = (dwAreaFlags & 0x3) != 0 && (dwAreaFlags & 0xC) == 0;
        if ((ex & 0x2) != 0 && (ex & 0x80) != 0 && bHoverHeader)
        {
            // A hovered header gets both bits, which PaintCell reads as hovered itself. The branch
            // after it marks headers of the hovered inner cell with one bit only, so the two can
            // look different.
            if ((bHoverRowHeader && bRowHeader && nRowNo == H.m_nRowNo)
                || (bHoverColumnHeader && bColumnHeader && nColNo == H.m_nColNo))
                dwPaint |= 0x3;
        }
        else if ((ex & 0x1) != 0 && bHoverInner)
        {
            if (bRowHeader && nRowNo == H.m_nRowNo && (ex & 0x8) != 0)
                dwPaint |= 0x2;
            if (bColumnHeader && nColNo == H.m_nColNo && (ex & 0x20) != 0)
                dwPaint |= 0x1;
        }
        if (bRowHeader)
        {
            if ((ex & 0x800) != 0 && IsCellSelected(-1, nRowNo))
                dwPaint |= 0x8;
            if ((ex & 0x8000) != 0 && nRowNo == ptFocus.y)
                dwPaint |= 0x20;
        }
        if (bColumnHeader)
        {
            if ((ex & 0x200) != 0 && IsCellSelected(nColNo, -1))
                dwPaint |= 0x4;
            if ((ex & 0x2000) != 0 && nColNo == ptFocus.x)
                dwPaint |= 0x10;
        }
    }
    if (bFocus)
        dwPaint |= 0x40;
    return dwPaint;
}

// ---------------------------------------------------------------------------------------------
// Painting

void CExtGridBaseWnd::PaintItems(CDC& dc, bool bFocused)
{
    // Text mode, text colour and font are set for the whole walk and put back after it.
    // JoinedCellVisit reads them from this DC to prepare its memory DC, so they must be in place
    // before PaintWalk starts.
    HDC hDC = dc.GetSafeHdc();
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOldText = ::SetTextColor(hDC, GetColor(COLOR_BTNTEXT));
    HFONT hFont = GetFont();
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    PaintWalk(&dc, bFocused, nullptr);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, clrOldText);
    ::SetBkMode(hDC, nOldMode);
}

void CExtGridBaseWnd::GridLinesOptionsGet(GRID_LINES_OPTIONS& options) const { options = GRID_LINES_OPTIONS(); }

// Grid lines of the space beyond the last row and column, drawn off-screen and copied once.
void CExtGridBaseWnd::PaintEmptySpaceGridLines(CDC& dc, const RECT& rcContent)
{
    GRID_LINES_OPTIONS o;
    GridLinesOptionsGet(o);
    // Lines counted by the column spacing and those counted by the row spacing.
    const bool bA = o.m_bBelowRowsUnderColumns && o.m_nColumnSpacing != 0;
    const bool bC = o.m_bRowLinesBeyondColumns && o.m_nColumnSpacing != 0;
    const bool bE = o.m_bBelowRowsBeyondColumns && o.m_nColumnSpacing != 0;
    const bool bB = o.m_bColumnLinesBelowRows && o.m_nRowSpacing != 0;
    const bool bD = o.m_bBeyondColumnsBesideRows && o.m_nRowSpacing != 0;
    const bool bF = o.m_bBeyondColumnsBelowRows && o.m_nRowSpacing != 0;
    // Returns before the memory DC is created, so a grid that wants no such lines pays nothing for
    // it.
    if (!(bA || bB || bC || bD || bE || bF))
        return;
    CExtMemoryDC dcMem(&dc, &rcContent, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_SURFACE);
    HDC hDC = dcMem.GetSafeHdc();
    const COLORREF clr = GetColor(COLOR_BTNFACE);
    LONG nColFirst = 0, nColLast = -1, nX = 0, nRowFirst = 0, nRowLast = -1, nY = 0;
    ColumnWalkStartGet(nColFirst, nColLast, nX);
    RowWalkStartGet(nRowFirst, nRowLast, nY);
    const LONG cxContent = rcContent.right - rcContent.left, cyContent = rcContent.bottom - rcContent.top;
    // X and Y run to the end of the last walked column and row, the place where the empty space
    // begins. Columns 50 and 60 wide from 0 give the edges 50 and 110 and leave X at 110.
    LONG X = nX, Y = nY;
    std::vector<LONG> arrColumnEdges, arrRowEdges;
    for (LONG i = nColFirst; i <= nColLast; ++i)
    {
        INT nBefore = 0, nAfter = 0;
        X += ColumnExtentGet(i, nBefore, nAfter);
        arrColumnEdges.push_back(X);
    }
    for (LONG i = nRowFirst; i <= nRowLast; ++i)
    {
        INT nBefore = 0, nAfter = 0;
        Y += RowExtentGet(i, nBefore, nAfter);
        arrRowEdges.push_back(Y);
    }
    // Continues the column lines into the space below the rows. x - 1 is the last pixel column of
    // each column, where PaintCell draws its vertical line, so the two join without a step.
    if (bB)
        for (LONG x : arrColumnEdges)
            GridWalkFill(hDC, RECT{x - 1, Y, x, Y + cyContent}, clr);
    if (bC)
        for (LONG y : arrRowEdges)
            GridWalkFill(hDC, RECT{X, y - 1, X + cxContent, y}, clr);
    // A spacing of 0 or less draws no spaced lines in its direction (a walk by it would not end).
    if ((bA || bE) && o.m_nRowSpacing > 0)
    {
        // X divides the line into a part under the columns and a part beyond them. With content
        // from 0 to 300 and X at 110, bA alone draws 0 to 110, bE alone 110 to 300, and both
        // together one line of full width.
        const LONG xFrom = bA ? rcContent.left : X, xTo = bE ? rcContent.right : X;
        // The first line lies a full spacing after the last row: Y = 200 and a spacing of 20 give
        // 220, 240 and so on up to the content's bottom. If the rows already fill the content, the
        // loop does not run.
        for (LONG y = Y + o.m_nRowSpacing; y < rcContent.bottom; y += o.m_nRowSpacing)
            GridWalkFill(hDC, RECT{xFrom, y, xTo, y + 1}, clr);
    }
    if ((bD || bF) && o.m_nColumnSpacing > 0)
    {
        const LONG yFrom = bD ? rcContent.top : Y, yTo = bF ? rcContent.bottom : Y;
        for (LONG x = X + o.m_nColumnSpacing; x < rcContent.right; x += o.m_nColumnSpacing)
            GridWalkFill(hDC, RECT{x, yFrom, x + 1, yTo}, clr);
    }
}

void CExtGridBaseWnd::PaintOuterCell(CDC& dc, const RECT& rcArea, DWORD dwAreaFlags)
{
    // A look that paints the grid's outer areas itself is offered them first.
    if ((GetScrollItemStyleEx() & 0x80000000u) != 0 && (dwAreaFlags & CExtGridHitTestRecord::OUTER) != 0)
    {
        CExtPaintManager* pPM = BridgePaintManager();
        // The numbers -1, -1 mark the call as one for a whole area; PaintCell calls the same
        // method with a cell's numbers. A result of false falls through to the painting below.
        if (pPM != nullptr
            && pPM->PaintGridArea(dc, rcArea, -1, -1, GridWalkColumnSide(dwAreaFlags), GridWalkRowSide(dwAreaFlags),
                                  dwAreaFlags, 0, this))
            return;
    }
    // Outer areas, strips and corners take the face colour; frozen areas the window colour
    // (the face colour while disabled); the scrolled cells are not filled here.
    COLORREF clr = COLORREF(-1);
    if ((dwAreaFlags & CExtGridHitTestRecord::OUTER) != 0)
        clr = GetColor(COLOR_BTNFACE);
    else if ((dwAreaFlags & (CExtGridHitTestRecord::FROZEN_TOP | CExtGridHitTestRecord::FROZEN_BOTTOM
                             | CExtGridHitTestRecord::FROZEN_LEFT | CExtGridHitTestRecord::FROZEN_RIGHT))
             != 0)
        clr = GetColor((m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd)) ? COLOR_WINDOW : COLOR_BTNFACE);
    GridWalkFill(dc.GetSafeHdc(), rcArea, clr);
    // Themed headers: the top stripe and corners take the header look of the visual style (the
    // top-left and bottom-left corners an item, the top stripe, the top-right and bottom-right
    // corners the header's background); other areas keep the fill.
    if ((GetScrollItemStyleEx() & 0x20000000) != 0 && (dwAreaFlags & CExtGridHitTestRecord::OUTER) != 0)
    {
        const bool bTop = (dwAreaFlags & CExtGridHitTestRecord::OUTER_TOP) != 0;
        const bool bBottom = (dwAreaFlags & CExtGridHitTestRecord::OUTER_BOTTOM) != 0;
        const bool bLeft = (dwAreaFlags & CExtGridHitTestRecord::OUTER_LEFT) != 0;
        const bool bRight = (dwAreaFlags & CExtGridHitTestRecord::OUTER_RIGHT) != 0;
        int nPart = 0;
        // The part stays 0 for the plain bottom stripe and the left and right outer areas, which
        // therefore keep the fill. The strip over frozen columns, 0x1101, has no outer left flag
        // and takes the top stripe's part.
        if (bTop)
            nPart = bLeft ? 1 : 3;
        else if (bBottom && bLeft)
            nPart = 1;
        else if (bBottom && bRight)
            nPart = 3;
        CExtUxTheme& theme = g_PaintManagerHolder.m_UxTheme;
        if (nPart != 0 && m_hWnd != nullptr && theme.IsLoaded() && theme.IsAppThemed()
            && theme.OpenThemeData(m_hWnd, L"HEADER") != nullptr)
        {
            const HRESULT hr = theme.DrawThemeBackground(dc.GetSafeHdc(), nPart, 1, &rcArea, &rcArea);
            // The data stays open for the next area; WM_DESTROY closes it.
            theme.CloseThemeData(true);
            // A successful theme drawing replaces the corner edges too. If it fails, the plain
            // fill is already there and the edges are drawn on it.
            if (SUCCEEDED(hr))
                return;
        }
    }
    PaintCornerEdges(dc, rcArea, dwAreaFlags);
}

// The raised edges of a corner, or of an outer strip beside frozen items, which is drawn as the
// corner it continues. An edge that borders the scrolled part of an outer area is open: its
// inner edge is drawn jagged while content lies scrolled away behind it.
void CExtGridBaseWnd::PaintCornerEdges(CDC& dc, const RECT& rcArea, DWORD dwAreaFlags)
{
    const DWORD dwEx = GetScrollItemStyleEx();
    if ((dwEx & 0x4000000) == 0 || ::IsRectEmpty(&rcArea))
        return;
    // The corner (its two outer sides) and the edges already open.
    enum { EDGE_L = 1, EDGE_T = 2, EDGE_R = 4, EDGE_B = 8 };
    bool bLeft = false, bTop = false;
    int nOpen = 0;
    LONG nFrozenL = 0, nFrozenT = 0, nFrozenR = 0, nFrozenB = 0;
    FrozenCountsGet(nFrozenL, nFrozenT, nFrozenR, nFrozenB);
    switch (dwAreaFlags)
    {
    case 0x105: case 0x109: case 0x106: case 0x10A:
        bLeft = (dwAreaFlags & CExtGridHitTestRecord::OUTER_LEFT) != 0;
        bTop = (dwAreaFlags & CExtGridHitTestRecord::OUTER_TOP) != 0;
        // An edge is open when it borders scrolled cells directly. For the top left corner without
        // frozen columns that is the right edge. With frozen columns the strip beside them
        // continues the corner and has the open edge instead, as the fixed cases below show.
        if ((bLeft ? nFrozenL : nFrozenR) <= 0)
            nOpen |= bLeft ? EDGE_R : EDGE_L;
        if ((bTop ? nFrozenT : nFrozenB) <= 0)
            nOpen |= bTop ? EDGE_B : EDGE_T;
        break;
    case 0x504: bLeft = true, bTop = true, nOpen = EDGE_B; break;
    case 0x508: bLeft = false, bTop = true, nOpen = EDGE_B; break;
    case 0x904: bLeft = true, bTop = false, nOpen = EDGE_T; break;
    case 0x908: bLeft = false, bTop = false, nOpen = EDGE_T; break;
    case 0x1101: bLeft = true, bTop = true, nOpen = EDGE_R; break;
    case 0x1102: bLeft = true, bTop = false, nOpen = EDGE_R; break;
    case 0x2101: bLeft = false, bTop = true, nOpen = EDGE_L; break;
    case 0x2102: bLeft = false, bTop = false, nOpen = EDGE_L; break;
    default:
        return;
    }
    // A corner with frozen items on both inner sides has no open edge and is left without any
    // raised border.
    if (nOpen == 0)
        return;
    const COLORREF clrLight = GetColor(COLOR_BTNHIGHLIGHT), clrShadow = GetColor(COLOR_BTNSHADOW);
    if ((dwEx & 0x8000000) == 0)
    {
        dc.Draw3dRect(&rcArea, clrLight, clrShadow);
        return;
    }
    // The inner edges next to which content is scrolled away.
    int nScrolled = 0;
    for (const bool bHorz : {true, false})
    {
        // Only directions in mode 1 are examined; in any other mode the edge of that direction is
        // drawn straight.
        if (GetScrollMode(bHorz) != 1)
            continue;
        const int nBar = bHorz ? SB_HORZ : SB_VERT;
        int nMax = 0, nPage = 0, nPos = 0;
        GetScrollParams(nBar, nullptr, &nMax, &nPage, &nPos, nullptr);
        const bool bLeading = bHorz ? bLeft : bTop;
        // Left and top corners look at content scrolled off before the view, right and bottom ones
        // at content still to come after it. nMax is the last position included: with nMax 99 and
        // a page of 20, position 79 still has content behind it and position 80 has none.
        const bool bAway = bLeading ? nPos > 0 : IsScrollBarEnabled(bHorz) && nPos + nPage <= nMax;
        if (bAway)
            nScrolled |= bHorz ? (bLeft ? EDGE_R : EDGE_L) : (bTop ? EDGE_B : EDGE_T);
    }
    const RECT& r = rcArea;
    HDC hDC = dc.GetSafeHdc();
    auto edge = [&](int nEdge, COLORREF clr, const RECT& rcLine) {
        // Three results: nothing scrolled away gives a straight line, an open edge with content
        // behind it is jagged, and an edge that is not open but has content behind it is left out,
        // since the corner goes on in the strip beside it.
        if ((nScrolled & nEdge) == 0)
        {
            GridWalkFill(hDC, rcLine, clr);
            return;
        }
        if ((nOpen & nEdge) == 0)
            return;
        // Jagged: pairs of pixels, each pair stepped in by 1, 1, 0, 1, 1, 0, ...
        const bool bVertical = nEdge == EDGE_L || nEdge == EDGE_R;
        const LONG nFrom = bVertical ? r.top : r.left, nTo = bVertical ? r.bottom : r.right;
        for (LONG i = nFrom; i < nTo; ++i)
        {
            // Offsets 0 to 3 along the edge give 1, offsets 4 and 5 give 0, and at 6 the pattern
            // starts again.
            const LONG d = ((i - nFrom) / 2) % 3 == 2 ? 0 : 1;
            switch (nEdge)
            {
            case EDGE_R: ::SetPixelV(hDC, r.right - 1 - d, i, clrShadow); break;
            case EDGE_B: ::SetPixelV(hDC, i, r.bottom - 1 - d, clrShadow); break;
            case EDGE_L: ::SetPixelV(hDC, r.left - 1 + d, i, clrShadow); break;
            default: ::SetPixelV(hDC, i, r.top + d, clrShadow); break;
            }
        }
    };
    // The light edges come first, so the shadow edges drawn after them win the pixels where they
    // meet, the usual look of a raised frame.
    edge(EDGE_T, clrLight, RECT{r.left, r.top, r.right, r.top + 1});
    edge(EDGE_L, clrLight, RECT{r.left, r.top, r.left + 1, r.bottom});
    edge(EDGE_B, clrShadow, RECT{r.left, r.bottom - 1, r.right, r.bottom});
    edge(EDGE_R, clrShadow, RECT{r.right - 1, r.top, r.right, r.bottom});
}

// COLORREF(-1) says that the cell has no colour of its own. PaintCell then shows the pressed,
// focus, selected or hovered state; with a real colour an inner cell keeps that colour instead of
// those fills.
COLORREF CExtGridBaseWnd::CellBackgroundColorGet(CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD) const
{
    return COLORREF(-1);
}

// Shared by PaintCell and JoinedCellVisit, so the lines redrawn over joined cells match the
// others. PaintEmptySpaceGridLines asks for COLOR_BTNFACE itself and has to be kept in step by
// hand.
COLORREF CExtGridBaseWnd::GridLineColorGet() const { return GetColor(COLOR_BTNFACE); }

// The same two style bits are tested in JoinedCellVisit when it restores lines over a joined
// range, so a different rule here does not reach those lines.
bool CExtGridBaseWnd::CellGridLinesGet(bool bHorizontal, LONG, LONG, const RECT&, const RECT&, DWORD, DWORD) const
{
    return (GetScrollItemStyle() & (bHorizontal ? 0x4000000u : 0x8000000u)) != 0;
}

// The base look of a cell: its own background, the pressed, focus, selected and hovered states,
// the raised edge of a header cell, the grid lines and the focus marking of an inner cell. Cell
// contents come from the grid window over a data provider.
void CExtGridBaseWnd::PaintCell(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                const RECT& rcWhole, const RECT& rcCell, const RECT&, DWORD dwAreaFlags,
                                DWORD dwPaintFlags)
{
    if (::IsRectEmpty(&rcCell))
        return;
    HDC hDC = dc.GetSafeHdc();
    const DWORD dwEx = GetScrollItemStyleEx();
    const INT nColSide = GridWalkColumnSide(dwAreaFlags), nRowSide = GridWalkRowSide(dwAreaFlags);
    const COLORREF clrBack = CellBackgroundColorGet(dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColSide,
                                                    nRowSide, dwAreaFlags, dwPaintFlags);
    // Either 0x80 or 0x100 makes the cell pressed. CellPaintFlagsGet in its base form sets
    // neither, so they come from elsewhere.
    const bool bPressed = (dwPaintFlags & 0x180) != 0;
    if (!bPressed)
        GridWalkFill(hDC, rcCell, clrBack);
    // The fill of the column or row of a pressed header leaves its last pixel column (row).
    RECT rcPressed = rcCell;
    if ((dwPaintFlags & 0x80) != 0)
        --rcPressed.right;
    if ((dwPaintFlags & 0x100) != 0)
        --rcPressed.bottom;
    auto fillBrush = [&](int nKind) {
        // A missing brush simply leaves the cell as it is. Positive kinds serve inner cells, the
        // same kinds negated serve outer ones: 3 for focus, 2 for selected, 1 for hovered.
        if (HBRUSH hBrush = GetPmBrush(nKind))
            ::FillRect(hDC, &rcCell, hBrush);
    };
    // Outer cells try one look after another and return at the first that applies: the paint
    // manager, the theme, the cell's own colour, then the states, and last the plain raised edge.
    // A change in this order changes which look wins.
    if ((dwAreaFlags & CExtGridHitTestRecord::INNER) == 0)
    {
        if ((dwEx & 0x80000000u) != 0 && (dwPaintFlags & 0x1C00) == 0)
        {
            CExtPaintManager* pPM = BridgePaintManager();
            if (pPM != nullptr
                && pPM->PaintGridArea(dc, rcCell, nColNo, nRowNo, nColSide, nRowSide, dwAreaFlags, dwPaintFlags,
                                      this))
                return;
        }
        // Themed headers: a header item, pressed for the column or row of a pressed header,
        // hot while hovered itself, else normal.
        CExtUxTheme& theme = g_PaintManagerHolder.m_UxTheme;
        if ((dwEx & 0x20000000) != 0 && m_hWnd != nullptr && theme.IsLoaded() && theme.IsAppThemed()
            && theme.OpenThemeData(m_hWnd, L"HEADER") != nullptr)
        {
            // Hot needs both hover bits, which only the header under the pointer gets. A header
            // that merely shares the hovered inner cell's row or column has one bit and stays
            // normal.
            const int nState = bPressed ? 3 : (dwPaintFlags & 0x3) == 0x3 ? 2 : 1;
            const HRESULT hr = theme.DrawThemeBackground(hDC, 1, nState, &rcCell, &rcCell);
            // The data stays open for the next cell; WM_DESTROY closes it.
            theme.CloseThemeData(true);
            if (SUCCEEDED(hr))
                return;
        }
        if (clrBack != COLORREF(-1))
        {
            GridWalkFill(hDC, rcCell, clrBack);
            return;
        }
        if (bPressed)
        {
            GridWalkFill(hDC, rcPressed, GetColor(COLOR_3DDKSHADOW));
            return;
        }
        const bool bCorner = nColSide != 0 && nRowSide != 0;
        if ((dwPaintFlags & 0x30) != 0)
            return fillBrush(-3);
        if ((dwPaintFlags & 0xC) != 0)
            return fillBrush(-2);
        if ((dwPaintFlags & 0x3) != 0)
        {
            // A hovered corner cell gets no brush and no raised edge either, as the return below
            // applies to both cases.
            if (!bCorner)
                fillBrush(-1);
            return;
        }
        // With the corner decoration of the areas (bits 26, 27, no look or theme of their own)
        // the corner cells leave it standing.
        if (bCorner && (dwEx & 0x0C000000) == 0x0C000000 && (dwEx & 0xA0000000u) == 0)
            return;
        dc.Draw3dRect(&rcCell, GetColor(COLOR_BTNHIGHLIGHT), GetColor(COLOR_BTNSHADOW));
        return;
    }
    // Only the strongest state is painted: own colour, pressed, focus, selected, hovered, in this
    // order. Grid lines, selection and focus marking come afterwards on top of it.
    if (clrBack != COLORREF(-1))
        GridWalkFill(hDC, rcCell, clrBack);
    else if (bPressed)
        GridWalkFill(hDC, rcPressed, GetColor(COLOR_3DDKSHADOW));
    else if ((dwPaintFlags & 0x30) != 0)
        fillBrush(3);
    else if ((dwPaintFlags & 0xC) != 0)
        fillBrush(2);
    else if ((dwPaintFlags & 0x3) != 0)
        fillBrush(1);
    bool bHorizontal = false, bVertical = false;
    // Pressed cells have no grid lines. Both values go to the focus marking too, which leaves room
    // for the lines.
    if (!bPressed)
    {
        bHorizontal = CellGridLinesGet(true, nColNo, nRowNo, rcWhole, rcCell, dwAreaFlags, dwPaintFlags);
        bVertical = CellGridLinesGet(false, nColNo, nRowNo, rcWhole, rcCell, dwAreaFlags, dwPaintFlags);
    }
    const bool bFocusFlag = (dwPaintFlags & 0x40) != 0;
    const DWORD dwStyle = GetScrollItemStyle();
    // A selected cell is shown in the highlight colour while the grid has the focus. Without the
    // focus it is shown only if the style has 0x2000000, and then in the face colour. A cell with
    // its own colour keeps that in both cases.
    if ((bFocusFlag || (dwStyle & 0x2000000) != 0) && !bPressed && IsCellSelectedForPaint(nColNo, nRowNo))
        GridWalkFill(hDC, rcCell,
                     clrBack != COLORREF(-1) ? clrBack : GetColor(bFocusFlag ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    if (bFocusFlag)
        PaintCellFocusMarking(dc, nColNo, nRowNo, rcCell, bHorizontal, bVertical);
    const COLORREF clrLine = GridLineColorGet();
    if (bHorizontal)
    {
        // The upper line lies in the last pixel row of the cell above, so each shared border is
        // drawn from both sides. A cell at y 40..60 draws at y 39 and y 59. Being last, the lines
        // also cover fills that reach the cell's edge.
        GridWalkFill(hDC, RECT{rcCell.left - 1, rcCell.top - 1, rcCell.right, rcCell.top}, clrLine);
        GridWalkFill(hDC, RECT{rcCell.left, rcCell.bottom - 1, rcCell.right, rcCell.bottom}, clrLine);
    }
    if (bVertical)
    {
        GridWalkFill(hDC, RECT{rcCell.left - 1, rcCell.top, rcCell.left, rcCell.bottom}, clrLine);
        GridWalkFill(hDC, RECT{rcCell.right - 1, rcCell.top, rcCell.right, rcCell.bottom}, clrLine);
    }
}

// The dotted focus marking of an inner cell by the selection kind: the focus cell outlined
// (cells), or the edges that outline the whole focus column (columns) or focus row (rows); an
// unbounded axis closes the outline at its first and last visible item.
void CExtGridBaseWnd::PaintCellFocusMarking(CDC& dc, LONG nColNo, LONG nRowNo, const RECT& rcCell, bool bHorzLines,
                                            bool bVertLines)
{
    // Two bits of the style hold the selection kind: 0 marks nothing, 1 the single focus cell, 2
    // the focus row and 3 the focus column.
    const int nKind = int((GetScrollItemStyle() >> 12) & 3);
    const POINT ptFocus = FocusGet();
    if (nKind == 0 || (nColNo != ptFocus.x && nRowNo != ptFocus.y))
        return;
    RECT rc = rcCell;
    // The last pixel column or row belongs to the grid line drawn after this, which would cut off
    // the outline if it ran there.
    if (bVertLines)
        --rc.right;
    if (bHorzLines)
        --rc.bottom;
    if (::IsRectEmpty(&rc))
        return;
    enum { EDGE_L = 1, EDGE_T = 2, EDGE_R = 4, EDGE_B = 8 };
    int nEdges = 0;
    if (nKind == 1)
    {
        if (nColNo == ptFocus.x && nRowNo == ptFocus.y)
            nEdges = EDGE_L | EDGE_T | EDGE_R | EDGE_B;
    }
    else
    {
        const bool bColumns = nKind == 3;
        if (bColumns ? nColNo == ptFocus.x : nRowNo == ptFocus.y)
        {
            const LONG nNo = bColumns ? nRowNo : nColNo;
            LONG nFirst = 0, nLast = (bColumns ? RowCountGet() : ColumnCountGet()) - 1, nStart = 0;
            // In mode 3 the count cannot supply the last item, so the outline is closed at the
            // ends of the visible range instead of at 0 and count - 1.
            if (GetScrollMode(!bColumns) == 3)
            {
                if (bColumns)
                    VisibleRowRangeGet(nFirst, nLast, nStart);
                else
                    VisibleColumnRangeGet(nFirst, nLast, nStart);
            }
            // For kind 3 with rows 0 to 9, row 0 of the focus column gets left, right and top, row
            // 5 only left and right, and row 9 left, right and bottom. Together the cells draw one
            // outline around the column.
            nEdges = bColumns ? (EDGE_L | EDGE_R) : (EDGE_T | EDGE_B);
            if (nNo == nFirst)
                nEdges |= bColumns ? EDGE_T : EDGE_L;
            if (nNo == nLast)
                nEdges |= bColumns ? EDGE_B : EDGE_R;
        }
    }
    if (nEdges == 0)
        return;
    // One dotted rectangle, clipped to the edges wanted; the left and right edges take the
    // corners so that no pixel is inverted twice.
    const RECT rcEdges[4] = {
        {rc.left, rc.top, rc.left + 1, rc.bottom},
        {rc.left + 1, rc.top, rc.right - 1, rc.top + 1},
        {rc.right - 1, rc.top, rc.right, rc.bottom},
        {rc.left + 1, rc.bottom - 1, rc.right - 1, rc.bottom},
    };
    if (nEdges == (EDGE_L | EDGE_T | EDGE_R | EDGE_B))
    {
        PaintFocusRect(dc, rc);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    for (int i = 0; i < 4; ++i)
    {
        // Bit i of nEdges belongs to rcEdges[i], so the array has to keep the order left, top,
        // right, bottom of the enum.
        if ((nEdges & (1 << i)) == 0 || ::IsRectEmpty(&rcEdges[i]))
            continue;
        // Clip regions only shrink when intersected. Restoring the DC after each edge gives the
        // next one the full region again; otherwise the second edge would meet an almost empty
        // clip.
        const int nSaved = ::SaveDC(hDC);
        ::IntersectClipRect(hDC, rcEdges[i].left, rcEdges[i].top, rcEdges[i].right, rcEdges[i].bottom);
        // Always called with the full rectangle, so that the dots of every edge keep the positions
        // they have in a complete outline.
        PaintFocusRect(dc, rc);
        ::RestoreDC(hDC, nSaved);
    }
}

// ---------------------------------------------------------------------------------------------
// Hover repaint and the resize tracking line

void CExtGridBaseWnd::HoverCellInvalidate(const CExtGridHitTestRecord& ht)
{
    if (m_hWnd == nullptr || ht.IsEmpty() || !ht.HasCellRect())
        return;
    const DWORD ex = GetScrollItemStyleEx();
    // Without a hover source (0x3) or without anything to highlight (0xFC) a change of the hovered
    // cell alters no pixel, and no repaint is asked for.
    if ((ex & 0x3) == 0 || (ex & 0xFC) == 0)
        return;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if ((ex & 0x3C) != 0)
    {
        // The bits 0x10 and 0x20 let CellPaintFlagsGet mark cells or headers far away in the same
        // column, so the strip over the full client height is invalidated. 0x4 and 0x8 do the same
        // for the row.
        if ((ex & 0x30) != 0)
        {
            const RECT rc = {ht.m_rcCell.left, rcClient.top, ht.m_rcCell.right, rcClient.bottom};
            ::InvalidateRect(m_hWnd, &rc, TRUE);
        }
        if ((ex & 0xC) != 0)
        {
            const RECT rc = {rcClient.left, ht.m_rcCell.top, rcClient.right, ht.m_rcCell.bottom};
            ::InvalidateRect(m_hWnd, &rc, TRUE);
        }
        return;
    }
    // With no column or row highlighting only the cell itself changes, and only if hovering is on
    // for its kind: 0x40 for inner cells, 0x80 for outer ones.
    if (((ex & 0x40) != 0 && (ht.m_dwAreaFlags & CExtGridHitTestRecord::INNER) != 0)
        || ((ex & 0x80) != 0 && (ht.m_dwAreaFlags & CExtGridHitTestRecord::OUTER) != 0))
        ::InvalidateRect(m_hWnd, &ht.m_rcCell, TRUE);
}

RECT CExtGridBaseWnd::TrackingLineRectGet(bool bColumn, LONG nPos, LONG nOffset, bool bLeadingSide) const
{
    RECT rc;
    QueryClientRect(rc);
    const RECT* L = m_arrLayoutRects;
    // The line is to cross the headers as well, so the content rectangle is stretched to the far
    // side of each outer area present. An empty rectangle is skipped, as its coordinates say
    // nothing about the layout.
    if (!::IsRectEmpty(&L[LR_OUTER_TOP]))
        rc.top = L[LR_OUTER_TOP].top;
    if (!::IsRectEmpty(&L[LR_OUTER_BOTTOM]))
        rc.bottom = L[LR_OUTER_BOTTOM].bottom;
    if (!::IsRectEmpty(&L[LR_OUTER_LEFT]))
        rc.left = L[LR_OUTER_LEFT].left;
    if (!::IsRectEmpty(&L[LR_OUTER_RIGHT]))
        rc.right = L[LR_OUTER_RIGHT].right;
    // Any offset also selects the pixel before nPos. With nPos 200 and no offset the line covers x
    // 200; with an offset of 15 it starts from 199 and ends up at x 214. A leading side with no
    // offset gives 199.
    const bool bBefore = bLeadingSide || nOffset != 0;
    if (bColumn)
    {
        rc.left = bBefore ? nPos - 1 : nPos;
        rc.right = rc.left + 1;
        ::OffsetRect(&rc, nOffset, 0);
    }
    else
    {
        rc.top = bBefore ? nPos - 1 : nPos;
        rc.bottom = rc.top + 1;
        ::OffsetRect(&rc, 0, nOffset);
    }
    return rc;
}

void CExtGridBaseWnd::TrackingLineDraw(const RECT& rcLine)
{
    // Nothing is remembered about a drawn line. The caller has to pass the same rectangle again to
    // remove it, and do so before the pixels below are repainted.
    if (m_hWnd == nullptr || ::IsRectEmpty(&rcLine))
        return;
    // DCX_LOCKWINDOWUPDATE permits drawing even while the window is locked by LockWindowUpdate.
    // Child and sibling windows are clipped out, so the inversion does not touch them.
    HDC hDC = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    // A halftone pattern, inverted onto the window: the same call again restores the pixels.
    static const WORD s_gridWalkHalftone[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // CreateBitmap expects each scan line padded to a WORD, which is why the 8 pixel wide rows are
    // given as WORDs.
    HBITMAP hPattern = ::CreateBitmap(8, 8, 1, 1, s_gridWalkHalftone);
    HBRUSH hBrush = hPattern != nullptr ? ::CreatePatternBrush(hPattern) : nullptr;
    if (hBrush != nullptr)
    {
        // The brush has to be selected out again before it is deleted, because GDI does not delete
        // an object that is still selected into a DC.
        HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
        ::PatBlt(hDC, rcLine.left, rcLine.top, rcLine.right - rcLine.left, rcLine.bottom - rcLine.top, PATINVERT);
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBrush);
    }
    // The bitmap is deleted separately from the brush, also when creating the brush failed;
    // deleting a pattern brush does not free its bitmap.
    if (hPattern != nullptr)
        ::DeleteObject(hPattern);
    ::ReleaseDC(m_hWnd, hDC);
}
