// Table layout: measurement builds the grid of a table from its row groups, rows and cells
// (spans expanded, row spans kept to the rows that exist), measures each cell alone and
// collects per-column widths, minimum widths and percentages; layout fits the columns into
// the table's width and places rows and cells, stretching rows that a tall spanning cell
// needs. A grid of more positions than a table may have is not built: such a table is laid
// out as block content.
#include "ExtRichContentLayout.h"

#include "ExtRichLayoutFlow.h"

#include <algorithm>
#include <cmath>
#include <vector>

// ---------------------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------------------

CExtRichTableLayout::~CExtRichTableLayout()
{
    RemoveAll();
}

void CExtRichTableLayout::RemoveAll()
{
    for (INT_PTR i = 0; i < m_arrRows.GetSize(); ++i)
        delete m_arrRows[i];
    m_arrRows.RemoveAll();
    m_arrColumnPercents.RemoveAll();
    m_arrColumnWidths.RemoveAll();
    m_arrColumnMinWidths.RemoveAll();
    m_arrSpanSizes.clear();
    m_arrMeasuredWidths.clear();
    m_arrMeasuredPercents.clear();
    m_arrNaturalHeights.clear();
    m_nColumns = 0;
}

void CExtRichTableLayout::SetGridSize(int nColumns, int nRows)
{
    RemoveAll();
    nColumns = std::max(0, nColumns);
    nRows = std::max(0, nRows);
    m_nColumns = nColumns;
    m_arrRows.SetSize(nRows);
    for (int r = 0; r < nRows; ++r) {
        CExtRichTableRow* pRow = new CExtRichTableRow;
        pRow->m_arrCells.SetSize(nColumns);
        m_arrRows[r] = pRow;
    }
    m_arrColumnPercents.SetSize(nColumns);
    m_arrColumnWidths.SetSize(nColumns);
    m_arrColumnMinWidths.SetSize(nColumns);
}

CExtRichTableRow* CExtRichTableLayout::GetRow(int nRow)
{
    if (nRow < 0)
        AfxThrowInvalidArgException();
    while (m_arrRows.GetSize() <= nRow) {
        CExtRichTableRow* pRow = new CExtRichTableRow;
        pRow->m_arrCells.SetSize(m_nColumns);
        m_arrRows.Add(pRow);
    }
    return m_arrRows[nRow];
}

SIZE CExtRichTableLayout::GetGridSize() const
{
    return SIZE{ m_nColumns, static_cast<LONG>(m_arrRows.GetSize()) };
}

int CExtRichTableLayout::SumColumnWidths() const
{
    int n = 0;
    for (INT_PTR c = 0; c < m_arrColumnWidths.GetSize(); ++c)
        n += m_arrColumnWidths[c];
    return n;
}

int CExtRichTableLayout::SumColumnMinWidths() const
{
    int n = 0;
    for (INT_PTR c = 0; c < m_arrColumnMinWidths.GetSize(); ++c)
        n += m_arrColumnMinWidths[c];
    return n;
}

SIZE CExtRichTableLayout::GetSpanSize(int nColumn, int nRow) const
{
    const SIZE size = GetGridSize();
    if (nColumn < 0 || nRow < 0 || nColumn >= size.cx || nRow >= size.cy)
        AfxThrowInvalidArgException();
    const size_t i = static_cast<size_t>(nColumn) + static_cast<size_t>(nRow) * static_cast<size_t>(size.cx);
    if (i >= m_arrSpanSizes.size())
        return SIZE{ 1, 1 };
    return m_arrSpanSizes[i];
}

void CExtRichTableLayout::SetSpanSize(int nColumn, int nRow, SIZE size)
{
    const SIZE sizeGrid = GetGridSize();
    if (nColumn < 0 || nRow < 0 || nColumn >= sizeGrid.cx || nRow >= sizeGrid.cy)
        return;
    const size_t i = static_cast<size_t>(nColumn) + static_cast<size_t>(nRow) * static_cast<size_t>(sizeGrid.cx);
    if (i >= m_arrSpanSizes.size())
        ResetSpanSizes();
    m_arrSpanSizes[i] = SIZE{ std::max(1L, size.cx), std::max(1L, size.cy) };
}

int CExtRichTableLayout::GetSpanState(int nColumn, int nRow) const
{
    const SIZE size = GetSpanSize(nColumn, nRow);
    return size.cx == 1 && size.cy == 1 ? 0 : 1;
}

void CExtRichTableLayout::ResetSpanSizes()
{
    const SIZE size = GetGridSize();
    m_arrSpanSizes.assign(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), SIZE{ 1, 1 });
}

RECT CExtRichTableLayout::GetCellRangeRect(int nFirstColumn, int nFirstRow, int nLastColumn, int nLastRow,
                                           bool bUseWidths) const
{
    RECT rc = { 0, 0, 0, 0 };
    const SIZE size = GetGridSize();
    if (size.cx == 0 || size.cy == 0 || nLastColumn < nFirstColumn || nLastRow < nFirstRow)
        return rc;
    auto clamp = [](int n, LONG nCount) { return std::max(0, std::min(n, static_cast<int>(nCount) - 1)); };
    nFirstColumn = clamp(nFirstColumn, size.cx);
    nLastColumn = clamp(nLastColumn, size.cx);
    nFirstRow = clamp(nFirstRow, size.cy);
    nLastRow = clamp(nLastRow, size.cy);
    const CExtArray<int>& arrWidths = bUseWidths ? m_arrColumnWidths : m_arrColumnMinWidths;
    for (int c = 0; c < nFirstColumn; ++c)
        rc.left += arrWidths[c];
    rc.right = rc.left;
    for (int c = nFirstColumn; c <= nLastColumn; ++c)
        rc.right += arrWidths[c];
    auto height = [&](int r) {
        const CExtRichTableRow* pRow = m_arrRows[r];
        return bUseWidths ? pRow->m_nHeight : pRow->m_nMinHeight;
    };
    for (int r = 0; r < nFirstRow; ++r)
        rc.top += height(r);
    rc.bottom = rc.top;
    for (int r = nFirstRow; r <= nLastRow; ++r)
        rc.bottom += height(r);
    return rc;
}

void CExtRichContentItem::span_info_array_t::Build(const CArray<POINT, const POINT&>& arrPositions,
                                                   const CArray<SIZE, const SIZE&>& arrSizes,
                                                   const CArray<CExtRichContentItem*, CExtRichContentItem* const&>& arrCells)
{
    RemoveAll();
    SetSize(arrPositions.GetSize());
    for (INT_PTR i = 0; i < arrPositions.GetSize(); ++i) {
        const POINT& pt = arrPositions[i];
        const SIZE& size = arrSizes[i];
        span_info_t& rec = ElementAt(i);
        rec.nColumn = pt.x;
        rec.nRow = pt.y;
        rec.nColspan = size.cx;
        rec.nRowspan = size.cy;
        rec.pCell = arrCells[i];
    }
}

CExtRichTableLayout* CExtRichContentItem::GetTableLayout()
{
    if (m_pTableLayout == nullptr)
        m_pTableLayout = new CExtRichTableLayout;
    return m_pTableLayout;
}

// ---------------------------------------------------------------------------------------
// Measurement: the grid and the column widths
// ---------------------------------------------------------------------------------------

static const LONG g_nRichTableUnbounded = 32767;

struct RichTableGridRow
{
    CExtRichContentItem* pElement;      // the row, a group for its loose cells, or null
    std::vector<CExtRichContentItem*> arrCells;
};

static bool RichTablePartShown(CExtRichContentItem* p)
{
    return p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && p->IsDisplayedItem();
}

// The rows of a group (or of the table itself): each row element one grid row of its cells;
// cells standing loose in the group make up one more row, counted where the next row element
// follows or at the group's end.
static void RichTableCollectRows(CExtRichContentItem* pGroup, CExtRichContentItem* pLooseOwner,
                                 std::vector<RichTableGridRow>& arrRows)
{
    RichTableGridRow rowLoose = { pLooseOwner, {} };
    for (POSITION pos = pGroup->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = pGroup->m_listChildren.GetNext(pos);
        if (!RichTablePartShown(pChild))
            continue;
        const int nClass = pChild->GetDisplayClass();
        if (nClass == 9) {
            rowLoose.arrCells.push_back(pChild);
            continue;
        }
        if (nClass != 14)
            continue;
        if (!rowLoose.arrCells.empty()) {
            arrRows.push_back(rowLoose);
            rowLoose.arrCells.clear();
        }
        RichTableGridRow row = { pChild, {} };
        for (POSITION posCell = pChild->m_listChildren.GetHeadPosition(); posCell != nullptr;) {
            CExtRichContentItem* pCell = pChild->m_listChildren.GetNext(posCell);
            if (RichTablePartShown(pCell) && pCell->GetDisplayClass() == 9)
                row.arrCells.push_back(pCell);
        }
        arrRows.push_back(row);
    }
    if (!rowLoose.arrCells.empty())
        arrRows.push_back(rowLoose);
}

// The horizontal (cx) and vertical (cy) box of an item: padding, borders, cell padding and,
// in the normal flow, margins.
static SIZE RichTableBox(CExtRichContentItem* p)
{
    const CExtRichStyleDescription& s = *p->StyleOf();
    SIZE size = { s.m_rcPadding.left + s.m_rcPadding.right + s.m_rcBorder.left + s.m_rcBorder.right
                      + s.m_rcCellPadding.left + s.m_rcCellPadding.right,
                  s.m_rcPadding.top + s.m_rcPadding.bottom + s.m_rcBorder.top + s.m_rcBorder.bottom
                      + s.m_rcCellPadding.top + s.m_rcCellPadding.bottom };
    const int nPosition = p->GetPositionKind();
    if (nPosition == 2 || nPosition == 3) {
        size.cx += s.m_rcMargin.left + s.m_rcMargin.right;
        size.cy += s.m_rcMargin.top + s.m_rcMargin.bottom;
    }
    return size;
}

// The spacings of a table: border spacing where borders are separate, cell spacing between
// columns (rows) when there are at least two.
struct RichTableSpacing
{
    LONG nBorderH, nBorderV, nCellH, nCellV;
};

static RichTableSpacing RichTableSpacingOf(const CExtRichStyleDescription& s, int nColumns, int nRows)
{
    RichTableSpacing sp = { 0, 0, 0, 0 };
    if (s.m_nBorderCollapse == 1) {
        sp.nBorderH = std::max(0L, s.m_sizeBorderSpacing.cx);
        sp.nBorderV = std::max(0L, s.m_sizeBorderSpacing.cy);
    }
    if (nColumns >= 2 && s.m_sizeCellSpacing.cx != -1)
        sp.nCellH = std::max(0L, s.m_sizeCellSpacing.cx);
    if (nRows >= 2 && s.m_sizeCellSpacing.cy != -1)
        sp.nCellV = std::max(0L, s.m_sizeCellSpacing.cy);
    return sp;
}

// The cell laid out alone in an unbounded rectangle: its natural size.
static SIZE RichTableNaturalSize(CExtRichContentItem* pCell, CDC* pDC)
{
    ::SetRectEmpty(&pCell->m_rcItem);
    const RECT rc = { 0, 0, g_nRichTableUnbounded, g_nRichTableUnbounded };
    CRichUnboundedScope unbounded(rc.right);
    pCell->Layout(pDC, rc, nullptr, false);
    return SIZE{ pCell->m_rcItem.right - pCell->m_rcItem.left, pCell->m_rcItem.bottom - pCell->m_rcItem.top };
}

// The work a table's spans may take while the grid is built (records compared, entries
// searched and moved); a table that needs more is laid out as block content, like one whose
// grid would be too large.
static const unsigned __int64 g_nRichTableSpanWork = 32u << 20;

// Inserts n null entries at an index of a row (past its end: nulls up to there first), then
// takes trailing nulls away again, at most n. False when the row would grow past its bound.
static bool RichTableOpen(CExtArray<CExtRichContentItem*>& arrCells, __int64 nIndex, int n, __int64 nRowLimit,
                          unsigned __int64& nWork)
{
    if (n <= 0)
        return true;
    const INT_PTR nSize = arrCells.GetSize();
    if (std::max(static_cast<__int64>(nSize), nIndex) + n > nRowLimit)
        return false;
    nWork += static_cast<unsigned __int64>(std::max(static_cast<__int64>(0), nSize - nIndex)) + n;
    CExtRichContentItem* pNull = nullptr;
    arrCells.InsertAt(static_cast<INT_PTR>(nIndex), pNull, n);
    for (int k = 0; k < n && arrCells.GetSize() > 0 && arrCells[arrCells.GetSize() - 1] == nullptr; ++k)
        arrCells.RemoveAt(arrCells.GetSize() - 1);
    return true;
}

// Turns the cell numbers of the spanning cells into grid columns and opens the positions they
// cover in the rows (which hold their cells in order): a span moves the later spans in its rows
// at or right of it right by its colspan (on its own row by one less); sorted by column, then
// row, each keeps its colspan to the columns the grid has left of it and gets null entries
// right after it on its own row and at its column on the rows below. Rows that grow longer
// widen the grid. False when the grid would grow past its bound or the work past its limit.
static bool RichTableExpandSpans(CExtRichTableLayout& grid, CExtRichContentItem::span_info_array_t& arrSpans,
                                 int nRows)
{
    const int nCount = grid.m_nColumns;
    const INT_PTR nSpans = arrSpans.GetSize();
    const __int64 nRowLimit = static_cast<__int64>(CExtRichTableLayout::__RTL_MAX_POSITIONS) / std::max(1, nRows);
    unsigned __int64 nWork = 0;

    // The records stand in row order: the spans in a span's rows are the records after it up
    // to the last one of its last row.
    std::vector<INT_PTR> arrEnd(static_cast<size_t>(nRows), 0);
    for (INT_PTR i = 0; i < nSpans; ++i)
        arrEnd[static_cast<size_t>(arrSpans[i].nRow)] = i + 1;
    for (int r = 1; r < nRows; ++r)
        arrEnd[static_cast<size_t>(r)] = std::max(arrEnd[static_cast<size_t>(r)], arrEnd[static_cast<size_t>(r) - 1]);
    for (INT_PTR i = 0; i < nSpans; ++i) {
        const CExtRichContentItem::span_info_t& rec = arrSpans[i];
        nWork += static_cast<unsigned __int64>(arrEnd[static_cast<size_t>(rec.nRow + rec.nRowspan - 1)] - (i + 1));
    }
    if (nWork > g_nRichTableSpanWork)
        return false;
    for (INT_PTR i = 0; i < nSpans; ++i) {
        const CExtRichContentItem::span_info_t s = arrSpans[i];
        const INT_PTR nEnd = arrEnd[static_cast<size_t>(s.nRow + s.nRowspan - 1)];
        for (INT_PTR j = i + 1; j < nEnd; ++j) {
            CExtRichContentItem::span_info_t& t = arrSpans.ElementAt(j);
            if (t.nColumn < s.nColumn)
                continue;
            const __int64 nMoved = static_cast<__int64>(t.nColumn) + (t.nRow == s.nRow ? s.nColspan - 1 : s.nColspan);
            // A span no row can reach that far: the grid would be past its bound.
            if (nMoved >= nRowLimit)
                return false;
            t.nColumn = static_cast<int>(nMoved);
        }
    }

    // Sorted by column, then row; a failed sort leaves the records as they are.
    arrSpans.Sort(true);

    // Room for the nulls each row may get (at most its spans' colspans), taken at once: a row
    // that grows an entry at a time is copied over and over.
    std::vector<__int64> arrOwn(static_cast<size_t>(nRows), 0), arrBelow(static_cast<size_t>(nRows) + 1, 0);
    for (INT_PTR i = 0; i < nSpans; ++i) {
        const CExtRichContentItem::span_info_t& rec = arrSpans[i];
        arrOwn[static_cast<size_t>(rec.nRow)] += rec.nColspan - 1;
        arrBelow[static_cast<size_t>(rec.nRow) + 1] += rec.nColspan;
        arrBelow[static_cast<size_t>(rec.nRow + rec.nRowspan)] -= rec.nColspan;
    }
    __int64 nFromAbove = 0;
    for (int r = 0; r < nRows; ++r) {
        nFromAbove += arrBelow[static_cast<size_t>(r)];
        CExtArray<CExtRichContentItem*>& arrCells = grid.GetRow(r)->m_arrCells;
        const INT_PTR nSize = arrCells.GetSize();
        const __int64 nRoom = std::min(nSize + arrOwn[static_cast<size_t>(r)] + nFromAbove, nRowLimit);
        if (nRoom > nSize) {
            arrCells.SetSize(static_cast<INT_PTR>(nRoom));
            arrCells.SetSize(nSize);
        }
    }

    for (INT_PTR i = 0; i < nSpans; ++i) {
        CExtRichContentItem::span_info_t& rec = arrSpans.ElementAt(i);
        rec.nColspan = std::max(1, std::min(rec.nColspan, nCount - rec.nColumn));
        rec.pCell->SetCellSpan(SIZE{ rec.nColspan, rec.nRowspan });
        CExtArray<CExtRichContentItem*>& arrOwnRow = grid.GetRow(rec.nRow)->m_arrCells;
        INT_PTR nAt = 0;
        while (nAt < arrOwnRow.GetSize() && arrOwnRow[nAt] != rec.pCell)
            ++nAt;
        nWork += static_cast<unsigned __int64>(nAt);
        if (nAt < arrOwnRow.GetSize() && !RichTableOpen(arrOwnRow, nAt + 1, rec.nColspan - 1, nRowLimit, nWork))
            return false;
        for (int r = rec.nRow + 1; r < rec.nRow + rec.nRowspan && r < nRows; ++r)
            if (!RichTableOpen(grid.GetRow(r)->m_arrCells, rec.nColumn, rec.nColspan, nRowLimit, nWork))
                return false;
        if (nWork > g_nRichTableSpanWork)
            return false;
    }
    INT_PTR nColumns = nCount;
    for (int r = 0; r < nRows; ++r)
        nColumns = std::max(nColumns, grid.GetRow(r)->m_arrCells.GetSize());
    if (nColumns > nCount) {
        for (int r = 0; r < nRows; ++r)
            grid.GetRow(r)->m_arrCells.SetSize(nColumns);
        grid.m_arrColumnPercents.SetSize(nColumns);
        grid.m_arrColumnWidths.SetSize(nColumns);
        grid.m_arrColumnMinWidths.SetSize(nColumns);
        grid.m_nColumns = static_cast<int>(nColumns);
    }
    return true;
}

bool RichTableMeasure(CExtRichContentItem* pTable, CDC* pDC)
{
    CExtRichTableLayout& grid = *pTable->GetTableLayout();
    grid.m_bBlockContent = false;
    grid.m_bMeasuredKept = false;

    // Rows: header groups, row groups, the table's own rows, footer groups.
    std::vector<RichTableGridRow> arrRows;
    for (int nPass = 0; nPass < 4; ++nPass) {
        if (nPass == 2) {
            RichTableCollectRows(pTable, nullptr, arrRows);
            continue;
        }
        const int nWanted = nPass == 0 ? 13 : nPass == 1 ? 15 : 12;
        for (POSITION pos = pTable->m_listChildren.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* pChild = pTable->m_listChildren.GetNext(pos);
            if (RichTablePartShown(pChild) && pChild->GetDisplayClass() == nWanted)
                RichTableCollectRows(pChild, pChild, arrRows);
        }
    }
    const int nRows = static_cast<int>(arrRows.size());
    size_t nBase = 0;
    for (const RichTableGridRow& row : arrRows)
        nBase = std::max(nBase, row.arrCells.size());
    const size_t nMax = CExtRichTableLayout::__RTL_MAX_POSITIONS;
    auto blockContent = [&]() {
        grid.RemoveAll();
        grid.m_bBlockContent = true;
        return false;
    };
    if (nRows > 0 && nBase > nMax / static_cast<size_t>(nRows))
        return blockContent();

    // The spanning cells: cell number and grid row, colspan (at most the columns there are)
    // and rowspan (at most the rows left), the cell.
    CArray<POINT, const POINT&> arrPositions;
    CArray<SIZE, const SIZE&> arrSizes;
    CArray<CExtRichContentItem*, CExtRichContentItem* const&> arrSpanCells;
    for (int r = 0; r < nRows; ++r) {
        const std::vector<CExtRichContentItem*>& arrCells = arrRows[static_cast<size_t>(r)].arrCells;
        for (size_t i = 0; i < arrCells.size(); ++i) {
            CExtRichContentItem* pCell = arrCells[i];
            const SIZE sizeSpan = pCell->StyleOf()->m_sizeSpan;
            const LONG nColspan = std::max(1L, std::min(sizeSpan.cx, static_cast<LONG>(nBase)));
            const LONG nRowspan = std::max(1L, std::min(sizeSpan.cy, static_cast<LONG>(nRows - r)));
            pCell->SetCellSpan(SIZE{ 1, 1 });
            if (nColspan > 1 || nRowspan > 1) {
                arrPositions.Add(POINT{ static_cast<LONG>(i), r });
                arrSizes.Add(SIZE{ nColspan, nRowspan });
                arrSpanCells.Add(pCell);
            }
        }
    }

    // The grid: every row its cells in order, then the spans opened.
    grid.SetGridSize(static_cast<int>(nBase), nRows);
    for (int r = 0; r < nRows; ++r) {
        CExtRichTableRow* pRow = grid.GetRow(r);
        pRow->m_pRowElement = arrRows[static_cast<size_t>(r)].pElement;
        const std::vector<CExtRichContentItem*>& arrCells = arrRows[static_cast<size_t>(r)].arrCells;
        for (size_t i = 0; i < arrCells.size(); ++i)
            pRow->m_arrCells[static_cast<INT_PTR>(i)] = arrCells[i];
    }
    CExtRichContentItem::span_info_array_t arrSpans;
    arrSpans.Build(arrPositions, arrSizes, arrSpanCells);
    if (arrSpans.GetSize() > 0 && !RichTableExpandSpans(grid, arrSpans, nRows))
        return blockContent();
    const int nColumns = grid.m_nColumns;

    // Where every cell stands.
    struct Place
    {
        CExtRichContentItem* pCell;
        int nRow, nColumn, nColspan, nRowspan;
    };
    std::vector<Place> arrPlaces;
    grid.ResetSpanSizes();
    for (int r = 0; r < nRows; ++r) {
        const CExtArray<CExtRichContentItem*>& arrCells = grid.GetRow(r)->m_arrCells;
        for (int c = 0; c < nColumns; ++c) {
            CExtRichContentItem* pCell = arrCells[c];
            if (pCell == nullptr)
                continue;
            const SIZE span = pCell->Rare().m_sizeCellSpan;
            arrPlaces.push_back(Place{ pCell, r, c, static_cast<int>(span.cx), static_cast<int>(span.cy) });
            grid.SetSpanSize(c, r, span);
        }
    }

    // Each cell measured alone; cells of one position raise their column and row. Without
    // spans a cell is its minimum or laid-out width with its box and its minimum height with
    // its box; its row takes that height (placing the cells grows the row to what they need)
    // and its column the laid-out width, or the cell's pixel width when that is more. In a
    // table with spans every cell measures its laid-out size.
    const bool bSpans = arrSpans.GetSize() > 0;
    for (const Place& place : arrPlaces) {
        CExtRichContentItem* pCell = place.pCell;
        const SIZE sizeBox = RichTableBox(pCell);
        const SIZE sizeLaid = RichTableNaturalSize(pCell, pDC);
        const LONG cxMin = pCell->m_sizeMinContent.cx + sizeBox.cx;
        const LONG cyMin = pCell->m_sizeMinContent.cy + sizeBox.cy;
        pCell->m_sizeMeasured = bSpans ? sizeLaid
                                       : SIZE{ std::max(pCell->m_sizeMinContent.cx, sizeLaid.cx) + sizeBox.cx, cyMin };
        if (place.nColspan == 1 && place.nRowspan == 1) {
            const int c = place.nColumn;
            CExtRichTableRow* pRow = grid.GetRow(place.nRow);
            pRow->m_nHeight = std::max(pRow->m_nHeight, static_cast<int>(pCell->m_sizeMeasured.cy));
            pRow->m_nMinHeight = std::max(pRow->m_nMinHeight, static_cast<int>(cyMin));
            const LONG cxColumn = std::max(sizeLaid.cx, pCell->StyleOf()->m_sizeExplicit.cx);
            grid.m_arrColumnWidths[c] = std::max(grid.m_arrColumnWidths[c], static_cast<int>(cxColumn));
            grid.m_arrColumnMinWidths[c] = std::max(grid.m_arrColumnMinWidths[c], static_cast<int>(cxMin));
        }
    }
    // A spanning cell whose minimum width is more than its columns are wide: the difference
    // goes to their minimum widths, an equal share each and the pixels left one each from the
    // first column; the columns are at least as wide as their minimum.
    auto spanMinimum = [](const Place& place) {
        return static_cast<int>(place.pCell->m_sizeMinContent.cx + RichTableBox(place.pCell).cx);
    };
    for (const Place& place : arrPlaces) {
        if (place.nColspan == 1 && place.nRowspan == 1)
            continue;
        const int nLast = std::min(nColumns - 1, place.nColumn + place.nColspan - 1);
        const int nSpanned = nLast - place.nColumn + 1;
        const RECT rc = grid.GetCellRangeRect(place.nColumn, place.nRow, nLast, place.nRow + place.nRowspan - 1, true);
        int nMissing = spanMinimum(place) - static_cast<int>(rc.right - rc.left);
        if (nMissing <= 0)
            continue;
        const int nShare = nMissing / nSpanned;
        if (nShare >= 1) {
            for (int c = place.nColumn; c <= nLast; ++c)
                grid.m_arrColumnMinWidths[c] += nShare;
            nMissing -= nShare * nSpanned;
        }
        for (int c = place.nColumn; nMissing > 0 && c <= nLast; ++c, --nMissing)
            grid.m_arrColumnMinWidths[c] += 1;
        for (int c = place.nColumn; c <= nLast; ++c)
            grid.m_arrColumnWidths[c] = std::max(grid.m_arrColumnWidths[c], grid.m_arrColumnMinWidths[c]);
    }
    // Percentages: later rows overwrite earlier ones.
    for (const Place& place : arrPlaces) {
        const LONG nPercent = place.pCell->StyleOf()->m_sizePercent.cx;
        if (nPercent > 0 && nPercent <= 100)
            grid.m_arrColumnPercents[place.nColumn] = nPercent / 100.0;
    }
    // A cell spanning columns spreads its minimum width evenly over them: each is at least as
    // wide (and its minimum at least) as the share, the first (minimum mod colspan) columns one
    // pixel more.
    for (const Place& place : arrPlaces) {
        if (place.nColspan < 2)
            continue;
        const int nLast = std::min(nColumns - 1, place.nColumn + place.nColspan - 1);
        const int nMin = spanMinimum(place);
        for (int c = place.nColumn; c <= nLast; ++c) {
            const int nShare = nMin / place.nColspan + (c - place.nColumn < nMin % place.nColspan ? 1 : 0);
            grid.m_arrColumnWidths[c] = std::max(grid.m_arrColumnWidths[c], nShare);
            grid.m_arrColumnMinWidths[c] = std::max(grid.m_arrColumnMinWidths[c], nShare);
        }
    }

    // The table's content size: columns, rows and spacings (measurement adds the box). The
    // border spacings around a single column count as well: the placement puts them there,
    // and a cell holding the table must leave room for them. Down the table they count from
    // two rows on (the placement makes each row as tall as its cells need).
    const RichTableSpacing sp = RichTableSpacingOf(*pTable->StyleOf(), nColumns, nRows);
    LONG cxSpacing = 0, cySpacing = 0;
    if (nColumns >= 1)
        cxSpacing = sp.nCellH * (nColumns - 1) + sp.nBorderH * (nColumns + 1);
    if (nRows >= 2)
        cySpacing = sp.nCellV * (nRows - 1) + sp.nBorderV * (nRows + 1);
    LONG cyRows = 0, cyMinRows = 0;
    for (int r = 0; r < nRows; ++r) {
        cyRows += grid.GetRow(r)->m_nHeight;
        cyMinRows += grid.GetRow(r)->m_nMinHeight;
    }
    // Cells of one column take its width and their row's height and minimum height as
    // theirs; each layout starts them from there.
    grid.m_arrNaturalHeights.assign(static_cast<size_t>(nColumns) * static_cast<size_t>(nRows), 0);
    for (const Place& place : arrPlaces) {
        if (place.nColspan != 1)
            continue;
        const CExtRichTableRow* pRow = grid.GetRow(place.nRow);
        place.pCell->m_sizeMeasured = SIZE{ grid.m_arrColumnWidths[place.nColumn], pRow->m_nHeight };
        place.pCell->m_sizeMinContent.cy = pRow->m_nMinHeight;
        grid.m_arrNaturalHeights[static_cast<size_t>(place.nColumn)
                                 + static_cast<size_t>(place.nRow) * static_cast<size_t>(nColumns)] = pRow->m_nHeight;
    }
    grid.m_arrMeasuredWidths.assign(static_cast<size_t>(nColumns), 0);
    grid.m_arrMeasuredPercents.assign(static_cast<size_t>(nColumns), 0.0);
    for (int c = 0; c < nColumns; ++c) {
        grid.m_arrMeasuredWidths[static_cast<size_t>(c)] = grid.m_arrColumnWidths[c];
        grid.m_arrMeasuredPercents[static_cast<size_t>(c)] = grid.m_arrColumnPercents[c];
    }
    pTable->m_sizeMeasured = SIZE{ grid.SumColumnWidths() + cxSpacing, cyRows + cySpacing };
    pTable->m_sizeMinContent = SIZE{ grid.SumColumnMinWidths() + cxSpacing, cyMinRows + cySpacing };
    return true;
}

LONG RichTableMinimumWidth(CExtRichContentItem* pTable)
{
    const CExtRichTableLayout* pGrid = pTable->m_pTableLayout;
    if (pGrid == nullptr)
        return 0;
    const CExtRichStyleDescription& s = *pTable->StyleOf();
    LONG n = pGrid->SumColumnMinWidths() + s.m_rcBorder.left + s.m_rcBorder.right + s.m_rcPadding.left
             + s.m_rcPadding.right;
    const int nPosition = pTable->GetPositionKind();
    if (nPosition == 2 || nPosition == 3)
        n += s.m_rcMargin.left + s.m_rcMargin.right;
    const RichTableSpacing sp = RichTableSpacingOf(s, pGrid->m_nColumns, static_cast<int>(pGrid->m_arrRows.GetSize()));
    if (pGrid->m_nColumns >= 1)
        n += sp.nBorderH * (pGrid->m_nColumns + 1);
    return n;
}

// ---------------------------------------------------------------------------------------
// Layout: the column widths and the places of rows and cells
// ---------------------------------------------------------------------------------------

// Columns chosen by bSelected give up what lies above their minimum until nothing is missing:
// in proportion to their slack, then what each still has, then a pixel at a time.
static void RichTableShrink(CExtArray<int>& arrWidths, const CExtArray<int>& arrMin,
                            const std::vector<bool>& arrSelected, LONG& nMissing)
{
    const size_t n = static_cast<size_t>(arrWidths.GetSize());
    auto slack = [&](size_t c) {
        return std::max(0, arrWidths[static_cast<INT_PTR>(c)] - arrMin[static_cast<INT_PTR>(c)]);
    };
    LONG nSlackTotal = 0;
    for (size_t c = 0; c < n; ++c)
        if (arrSelected[c])
            nSlackTotal += slack(c);
    if (nMissing <= 0 || nSlackTotal <= 0)
        return;
    const LONG nInitial = nMissing;
    for (size_t c = 0; c < n && nMissing > 0; ++c) {
        if (!arrSelected[c])
            continue;
        LONG nGive = nSlackTotal > nInitial ? ::MulDiv(slack(c), nInitial, nSlackTotal) : slack(c);
        if (nGive < 1)
            continue;
        nGive = std::min({ nGive, static_cast<LONG>(slack(c)), nMissing });
        arrWidths[c] -= nGive;
        nMissing -= nGive;
    }
    for (size_t c = 0; c < n && nMissing > 0; ++c) {
        if (!arrSelected[c])
            continue;
        const LONG nGive = std::min(static_cast<LONG>(slack(c)), nMissing);
        arrWidths[c] -= nGive;
        nMissing -= nGive;
    }
    bool bAny = true;
    while (nMissing > 0 && bAny) {
        bAny = false;
        for (size_t c = 0; c < n && nMissing > 0; ++c) {
            if (arrSelected[c] && slack(c) > 0) {
                --arrWidths[c];
                --nMissing;
                bAny = true;
            }
        }
    }
}

void RichTableDistributeWidths(CExtRichTableLayout& grid, LONG nAvailable, bool bWidthGiven)
{
    const size_t n = static_cast<size_t>(grid.m_nColumns);
    if (n == 0)
        return;
    CExtArray<int>& arrWidths = grid.m_arrColumnWidths;
    const CExtArray<int>& arrMin = grid.m_arrColumnMinWidths;
    if (!bWidthGiven)
        nAvailable = std::min(nAvailable, static_cast<LONG>(grid.SumColumnWidths()));
    nAvailable = std::max(0L, nAvailable);
    double lfLeft = 1.0;
    std::vector<bool> arrPercent(n, false), arrOther(n, false);
    LONG nSum = 0;
    for (size_t c = 0; c < n; ++c) {
        double& p = grid.m_arrColumnPercents[c];
        if (p > 0.0) {
            arrPercent[c] = true;
            if (p > lfLeft) {
                p = lfLeft;
                lfLeft = 0.0;
            } else {
                lfLeft -= p;
            }
            // 60% of 200 is 120: the product of a double is not left a hair below it.
            arrWidths[c] = std::max(arrMin[c], static_cast<int>(std::floor(nAvailable * p + 1e-7)));
        } else {
            arrOther[c] = true;
            arrWidths[c] = std::max(arrMin[c], arrWidths[c]);
        }
        nSum += arrWidths[c];
    }
    const LONG d = nAvailable - nSum;
    if (d < 0) {
        LONG nMissing = -d;
        RichTableShrink(arrWidths, arrMin, arrOther, nMissing);
        RichTableShrink(arrWidths, arrMin, arrPercent, nMissing);
    } else if (d > 0) {
        const LONG nOthers = static_cast<LONG>(std::count(arrOther.begin(), arrOther.end(), true));
        if (nOthers > 0) {
            const LONG nShare = d / nOthers;
            LONG nRest = d % nOthers;
            for (size_t c = 0; c < n; ++c) {
                if (!arrOther[c])
                    continue;
                arrWidths[c] += static_cast<int>(nShare + (nRest > 0 ? 1 : 0));
                if (nRest > 0)
                    --nRest;
            }
        }
    }
}

// Whether the layout of a cell's content follows the height of its box: a static or relative
// descendant's height does (a percentage height, say) or something is docked in it. A table
// inside counts with its own height only: its rows follow their own content, and laid out
// again in the same width it is moved instead (nested tables would otherwise be laid out
// twice as often with each level).
static void RichTableCellFollowsHeight(CExtRichContentItem* pItem, bool& bFollows)
{
    if (!pItem->Rare().m_listDockedEdge.IsEmpty() || !pItem->Rare().m_listDockedFill.IsEmpty())
        bFollows = true;
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr && !bFollows;) {
        CExtRichContentItem* pChild = pItem->m_listChildren.GetNext(pos);
        if (pChild->m_nKind != CExtRichContentItem::__RCI_ELEMENT)
            continue;
        const int nPosition = pChild->GetPositionKind();
        if (nPosition != 2 && nPosition != 3)
            continue;
        if (RichLayoutStyleFollowsHeight(*pChild->StyleOf()))
            bFollows = true;
        const int nClass = pChild->GetDisplayClass();
        if (nClass != 4 && nClass != 7 && pChild->m_pTableLayout == nullptr)
            RichTableCellFollowsHeight(pChild, bFollows);
    }
}

static bool RichTableCellFollowsHeight(CExtRichContentItem* pCell)
{
    bool bFollows = false;
    RichTableCellFollowsHeight(pCell, bFollows);
    return bFollows;
}

// A cell placed at its column and row: moved there with its subtree, and stretched at the
// bottom to the height it is given, its content moved by its vertical alignment.
static void RichTableSettleCell(CExtRichContentItem* pCell, LONG x, LONG y, LONG nHeight)
{
    RichLayoutTranslate(pCell, x - pCell->m_rcItem.left, y - pCell->m_rcItem.top);
    const LONG h = pCell->m_rcItem.bottom - pCell->m_rcItem.top;
    if (h >= nHeight)
        return;
    const LONG d = nHeight - h;
    pCell->m_rcItem.bottom = pCell->m_rcItem.top + nHeight;
    const int nAlign = pCell->StyleOf()->m_nVerticalAlign;
    const LONG dy = nAlign == 2 ? d / 2 : nAlign == 3 ? d : 0;
    pCell->OffsetSubtree(POINT{ 0, dy }, false, true, false);
}

void RichTableLayout(CExtRichContentItem* pTable, CDC* pDC, const RECT& rcBox, const RECT& rcContent,
                     CExtRichContentItem* pPassRoot)
{
    CExtRichTableLayout& grid = *pTable->GetTableLayout();
    const CExtRichStyleDescription& style = *pTable->StyleOf();
    const int nColumns = grid.m_nColumns;
    const int nRows = static_cast<int>(grid.m_arrRows.GetSize());
    const RichTableSpacing sp = RichTableSpacingOf(style, nColumns, nRows);
    const LONG cellH = sp.nCellH + sp.nBorderH, cellV = sp.nCellV + sp.nBorderV;

    // Column widths, from what measurement found.
    if (grid.m_arrMeasuredWidths.size() == static_cast<size_t>(nColumns)
        && grid.m_arrMeasuredPercents.size() == static_cast<size_t>(nColumns)) {
        for (int c = 0; c < nColumns; ++c) {
            grid.m_arrColumnWidths[c] = grid.m_arrMeasuredWidths[static_cast<size_t>(c)];
            grid.m_arrColumnPercents[c] = grid.m_arrMeasuredPercents[static_cast<size_t>(c)];
        }
    }
    // Every layout starts from the measured size (the placement below sets it to what it
    // makes of the table): the table laid out again at another size is not held to the last.
    if (!grid.m_bMeasuredKept) {
        grid.m_sizeMeasured = pTable->m_sizeMeasured;
        grid.m_bMeasuredKept = true;
    } else {
        pTable->m_sizeMeasured = grid.m_sizeMeasured;
    }
    const bool bWidthGiven = style.m_sizeExplicit.cx >= 0
                             || (style.m_sizePercent.cx >= 0 && !RichLayoutPercentOfUnbounded(style, rcBox));
    const LONG nAvailable = (rcContent.right - rcContent.left) - sp.nBorderH * (nColumns + 1)
                            - sp.nCellH * std::max(0, nColumns - 1);
    RichTableDistributeWidths(grid, nAvailable, bWidthGiven);
    std::vector<LONG> arrX(static_cast<size_t>(nColumns), 0);
    LONG x = rcContent.left + sp.nBorderH;
    for (int c = 0; c < nColumns; ++c) {
        arrX[static_cast<size_t>(c)] = x;
        x += grid.m_arrColumnWidths[c] + cellH;
    }
    const LONG xColumnsEnd = nColumns > 0 ? x - cellH : rcContent.left;

    // Rows top-down: each cell of one position laid out at its column and its natural height;
    // the row is as high as its tallest cell.
    std::vector<LONG> arrY(static_cast<size_t>(nRows), 0);
    auto placeRows = [&]() {
        LONG y = rcContent.top + sp.nBorderV;
        for (int r = 0; r < nRows; ++r) {
            arrY[static_cast<size_t>(r)] = y;
            y += grid.m_arrRows[r]->m_nHeight + cellV;
        }
        return y;
    };
    LONG nUsedMax = 0;
    for (int r = 0; r < nRows; ++r) {
        CExtRichTableRow* pRow = grid.m_arrRows[r];
        pRow->m_nHeight = 0;
        const LONG y = r == 0 ? rcContent.top + sp.nBorderV
                              : arrY[static_cast<size_t>(r) - 1] + grid.m_arrRows[r - 1]->m_nHeight + cellV;
        arrY[static_cast<size_t>(r)] = y;
        LONG nUsed = 0;
        for (int c = 0; c < nColumns; ++c) {
            const int nColumnWidth = grid.m_arrColumnWidths[c];
            CExtRichContentItem* pCell = pRow->m_arrCells[c];
            if (pCell == nullptr || grid.GetSpanState(c, r) != 0) {
                nUsed += nColumnWidth;
                continue;
            }
            const CExtRichStyleDescription& styleCell = *pCell->StyleOf();
            const size_t nPosition = static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(nColumns);
            pCell->m_sizeMeasured.cx = nColumnWidth;
            if (nPosition < grid.m_arrNaturalHeights.size())
                pCell->m_sizeMeasured.cy = grid.m_arrNaturalHeights[nPosition];
            const LONG w = styleCell.m_sizeExplicit.cx >= 0 ? styleCell.m_sizeExplicit.cx : nColumnWidth;
            const LONG h = styleCell.m_sizeExplicit.cy >= 0 ? styleCell.m_sizeExplicit.cy : pCell->m_sizeMeasured.cy;
            const LONG xCell = arrX[static_cast<size_t>(c)];
            pCell->Layout(pDC, RECT{ xCell, y, xCell + w, y + h }, pPassRoot, false);
            RichLayoutTranslate(pCell, xCell - pCell->m_rcItem.left, y - pCell->m_rcItem.top);
            pCell->m_sizeMeasured = SIZE{ pCell->m_rcItem.right - pCell->m_rcItem.left,
                                          pCell->m_rcItem.bottom - pCell->m_rcItem.top };
            pRow->m_nHeight = std::max(pRow->m_nHeight, static_cast<int>(pCell->m_sizeMeasured.cy));
            nUsed += styleCell.m_sizeExplicit.cx >= 0 ? styleCell.m_sizeExplicit.cx : pCell->m_sizeMeasured.cx;
        }
        nUsedMax = std::max(nUsedMax, nUsed);
    }
    placeRows();

    // Spanning cells over the rectangle of their columns and rows; one taller than that
    // shares what it lacks among its rows, the first rows taking a pixel more.
    for (int r = 0; r < nRows; ++r) {
        CExtRichTableRow* pRow = grid.m_arrRows[r];
        for (int c = 0; c < nColumns; ++c) {
            CExtRichContentItem* pCell = pRow->m_arrCells[c];
            if (pCell == nullptr || grid.GetSpanState(c, r) == 0)
                continue;
            const SIZE span = grid.GetSpanSize(c, r);
            const int cLast = std::min(nColumns - 1, c + static_cast<int>(span.cx) - 1);
            const int rLast = std::min(nRows - 1, r + static_cast<int>(span.cy) - 1);
            const RECT rc = { arrX[static_cast<size_t>(c)], arrY[static_cast<size_t>(r)],
                              arrX[static_cast<size_t>(cLast)] + grid.m_arrColumnWidths[cLast],
                              arrY[static_cast<size_t>(rLast)] + grid.m_arrRows[rLast]->m_nHeight };
            pCell->m_sizeMeasured = SIZE{ rc.right - rc.left, rc.bottom - rc.top };
            pCell->Layout(pDC, rc, pPassRoot, false);
            RichLayoutTranslate(pCell, rc.left - pCell->m_rcItem.left, rc.top - pCell->m_rcItem.top);
            const LONG nExcess = (pCell->m_rcItem.bottom - pCell->m_rcItem.top) - (rc.bottom - rc.top);
            if (nExcess <= 0)
                continue;
            const int nSpanRows = rLast - r + 1;
            for (int k = 0; k < nSpanRows; ++k)
                grid.m_arrRows[r + k]->m_nHeight
                    += static_cast<int>(nExcess / nSpanRows + (k < nExcess % nSpanRows ? 1 : 0));
            placeRows();
        }
    }

    // Every cell at its final place and height; rows span their columns.
    for (int r = 0; r < nRows; ++r) {
        CExtRichTableRow* pRow = grid.m_arrRows[r];
        const LONG y = arrY[static_cast<size_t>(r)];
        for (int c = 0; c < nColumns; ++c) {
            CExtRichContentItem* pCell = pRow->m_arrCells[c];
            if (pCell == nullptr)
                continue;
            const CExtRichStyleDescription& styleCell = *pCell->StyleOf();
            const LONG xCell = arrX[static_cast<size_t>(c)];
            LONG nHeight = pRow->m_nHeight;
            if (grid.GetSpanState(c, r) != 0) {
                const int rLast = std::min(nRows - 1, r + static_cast<int>(grid.GetSpanSize(c, r).cy) - 1);
                nHeight = arrY[static_cast<size_t>(rLast)] + grid.m_arrRows[rLast]->m_nHeight - y;
            } else {
                // Laid out again with the row's height as the least it ends up with, in its
                // own pixel height or else the row's; its content moves by its vertical
                // alignment. In the height of its first layout that layout comes out the same
                // but for that least height: it is stretched instead. So is a cell that came
                // out as tall as its row unless its content follows the height of its box (a
                // percentage height, say), and, past the pass's run limit, any cell.
                const LONG nFirstHeight = pCell->m_rcItem.bottom - pCell->m_rcItem.top;
                pCell->m_sizeMeasured.cy = nHeight;
                const LONG h = styleCell.m_sizeExplicit.cy >= 0 ? styleCell.m_sizeExplicit.cy : nHeight;
                const LONG w = styleCell.m_sizeExplicit.cx >= 0 ? styleCell.m_sizeExplicit.cx
                                                                : pCell->m_rcItem.right - pCell->m_rcItem.left;
                const size_t nPosition = static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(nColumns);
                const LONG nFirstBox = styleCell.m_sizeExplicit.cy >= 0 ? styleCell.m_sizeExplicit.cy
                                       : nPosition < grid.m_arrNaturalHeights.size() ? grid.m_arrNaturalHeights[nPosition]
                                                                                     : h;
                nHeight = std::max(nHeight, h);
                if (h != nFirstBox && (nFirstHeight < nHeight || RichTableCellFollowsHeight(pCell))
                    && RichLayoutWithinRuns(pCell)) {
                    ::SetRectEmpty(&pCell->m_rcItem);
                    pCell->Layout(pDC, RECT{ xCell, y, xCell + w, y + h }, pPassRoot, false);
                }
            }
            RichTableSettleCell(pCell, xCell, y, nHeight);
        }
        CExtRichContentItem* pElement = pRow->m_pRowElement;
        if (pElement != nullptr && pElement->GetDisplayClass() == 14)
            ::SetRect(&pElement->m_rcItem, rcContent.left, y, xColumnsEnd, y + pRow->m_nHeight);
    }
    // Row groups: the union of their rows and loose cells.
    for (POSITION pos = pTable->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = pTable->m_listChildren.GetNext(pos);
        if (!RichTablePartShown(pChild))
            continue;
        const int nClass = pChild->GetDisplayClass();
        if (nClass == 12 || nClass == 13 || nClass == 15)
            pChild->UnionTablePartRects();
    }

    // The table: its columns and rows with their spacings inside its box.
    const CExtRichStyleDescription& s = style;
    const int nPosition = pTable->GetPositionKind();
    const bool bInFlow = nPosition == 2 || nPosition == 3;
    LONG nRight = rcContent.left;
    if (nColumns > 0)
        nRight += sp.nBorderH * (nColumns + 1) + sp.nCellH * (nColumns - 1) + nUsedMax;
    nRight += s.m_rcCellPadding.right + s.m_rcPadding.right + s.m_rcBorder.right + (bInFlow ? s.m_rcMargin.right : 0);
    LONG nBottom = rcContent.top;
    if (nRows > 0)
        nBottom = arrY[static_cast<size_t>(nRows) - 1] + grid.m_arrRows[nRows - 1]->m_nHeight
                  + sp.nBorderV;
    nBottom += s.m_rcCellPadding.bottom + s.m_rcPadding.bottom + s.m_rcBorder.bottom + (bInFlow ? s.m_rcMargin.bottom : 0);
    ::SetRect(&pTable->m_rcItem, rcBox.left, rcBox.top, std::max(nRight, rcBox.left), std::max(nBottom, rcBox.top));
    // The table measures what its placement made of it.
    pTable->m_sizeMeasured = SIZE{ pTable->m_rcItem.right - pTable->m_rcItem.left,
                                   pTable->m_rcItem.bottom - pTable->m_rcItem.top };
}
