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
    for (CExtRichTableRow* pRow : m_arrRows)
        delete pRow;
    m_arrRows.clear();
    m_arrColumnPercents.clear();
    m_arrColumnWidths.clear();
    m_arrColumnMinWidths.clear();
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
    m_arrRows.reserve(static_cast<size_t>(nRows));
    for (int r = 0; r < nRows; ++r) {
        CExtRichTableRow* pRow = new CExtRichTableRow;
        pRow->m_arrCells.assign(static_cast<size_t>(nColumns), nullptr);
        m_arrRows.push_back(pRow);
    }
    m_arrColumnPercents.assign(static_cast<size_t>(nColumns), 0.0);
    m_arrColumnWidths.assign(static_cast<size_t>(nColumns), 0);
    m_arrColumnMinWidths.assign(static_cast<size_t>(nColumns), 0);
}

CExtRichTableRow* CExtRichTableLayout::GetRow(int nRow)
{
    if (nRow < 0)
        AfxThrowInvalidArgException();
    while (static_cast<int>(m_arrRows.size()) <= nRow) {
        CExtRichTableRow* pRow = new CExtRichTableRow;
        pRow->m_arrCells.assign(static_cast<size_t>(m_nColumns), nullptr);
        m_arrRows.push_back(pRow);
    }
    return m_arrRows[static_cast<size_t>(nRow)];
}

SIZE CExtRichTableLayout::GetGridSize() const
{
    return SIZE{ m_nColumns, static_cast<LONG>(m_arrRows.size()) };
}

int CExtRichTableLayout::SumColumnWidths() const
{
    int n = 0;
    for (int w : m_arrColumnWidths)
        n += w;
    return n;
}

int CExtRichTableLayout::SumColumnMinWidths() const
{
    int n = 0;
    for (int w : m_arrColumnMinWidths)
        n += w;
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
    const std::vector<int>& arrWidths = bUseWidths ? m_arrColumnWidths : m_arrColumnMinWidths;
    for (int c = 0; c < nFirstColumn; ++c)
        rc.left += arrWidths[static_cast<size_t>(c)];
    rc.right = rc.left;
    for (int c = nFirstColumn; c <= nLastColumn; ++c)
        rc.right += arrWidths[static_cast<size_t>(c)];
    auto height = [&](int r) {
        const CExtRichTableRow* pRow = m_arrRows[static_cast<size_t>(r)];
        return bUseWidths ? pRow->m_nHeight : pRow->m_nMinHeight;
    };
    for (int r = 0; r < nFirstRow; ++r)
        rc.top += height(r);
    rc.bottom = rc.top;
    for (int r = nFirstRow; r <= nLastRow; ++r)
        rc.bottom += height(r);
    return rc;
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
    return p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && p->IsDisplayed(false);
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
    const CExtRichStyleDescription& s = *p->GetStyle();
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

// Spreads what a spanning cell needs beyond its columns over them: an equal share each, the
// pixels left one each from the first column.
static void RichTableSpread(std::vector<int>& arrWidths, int nFirst, int nCount, int nNeeded)
{
    int nHave = 0;
    for (int c = nFirst; c < nFirst + nCount; ++c)
        nHave += arrWidths[static_cast<size_t>(c)];
    int nMissing = nNeeded - nHave;
    if (nMissing <= 0)
        return;
    const int nShare = nMissing / nCount;
    if (nShare >= 1) {
        for (int c = nFirst; c < nFirst + nCount; ++c)
            arrWidths[static_cast<size_t>(c)] += nShare;
        nMissing -= nShare * nCount;
    }
    for (int c = nFirst; nMissing > 0 && c < nFirst + nCount; ++c, --nMissing)
        arrWidths[static_cast<size_t>(c)] += 1;
}

// The cell laid out alone in an unbounded rectangle: its natural size.
static SIZE RichTableNaturalSize(CExtRichContentItem* pCell, CDC* pDC)
{
    ::SetRectEmpty(&pCell->m_rcItem);
    const RECT rc = { 0, 0, g_nRichTableUnbounded, g_nRichTableUnbounded };
    pCell->Layout(pDC, rc, nullptr, false);
    return SIZE{ pCell->m_rcItem.right - pCell->m_rcItem.left, pCell->m_rcItem.bottom - pCell->m_rcItem.top };
}

bool RichTableMeasure(CExtRichContentItem* pTable, CDC* pDC)
{
    CExtRichTableLayout& grid = *pTable->GetTableLayout();
    grid.m_bBlockContent = false;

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
    if (nRows > 0 && nBase > nMax / static_cast<size_t>(nRows)) {
        grid.RemoveAll();
        grid.m_bBlockContent = true;
        return false;
    }

    // Grid columns: a cell takes the first column that no row span from above covers; its
    // colspan is kept to the columns the widest row has left, its rowspan to the rows left.
    struct Place
    {
        CExtRichContentItem* pCell;
        int nRow, nColumn, nColspan, nRowspan;
    };
    std::vector<Place> arrPlaces;
    std::vector<int> arrCoveredTo;  // per column: the first row no span from above covers
    int nColumns = 0;
    for (int r = 0; r < nRows; ++r) {
        int c = 0;
        for (CExtRichContentItem* pCell : arrRows[static_cast<size_t>(r)].arrCells) {
            while (c < static_cast<int>(arrCoveredTo.size()) && arrCoveredTo[static_cast<size_t>(c)] > r)
                ++c;
            const SIZE sizeSpan = pCell->GetStyle()->m_sizeSpan;
            const LONG nColsLeft = static_cast<LONG>(nBase) - c;
            const int nColspan = static_cast<int>(std::max(1L, std::min(sizeSpan.cx, nColsLeft)));
            const int nRowspan = static_cast<int>(std::max(1L, std::min(sizeSpan.cy, static_cast<LONG>(nRows - r))));
            const size_t nEnd = static_cast<size_t>(c) + static_cast<size_t>(nColspan);
            if (nEnd > nMax / static_cast<size_t>(nRows)) {
                grid.RemoveAll();
                grid.m_bBlockContent = true;
                return false;
            }
            if (arrCoveredTo.size() < nEnd)
                arrCoveredTo.resize(nEnd, 0);
            for (size_t k = static_cast<size_t>(c); k < nEnd; ++k)
                arrCoveredTo[k] = std::max(arrCoveredTo[k], r + nRowspan);
            arrPlaces.push_back(Place{ pCell, r, c, nColspan, nRowspan });
            c = static_cast<int>(nEnd);
            nColumns = std::max(nColumns, c);
        }
    }

    grid.SetGridSize(nColumns, nRows);
    grid.ResetSpanSizes();
    for (int r = 0; r < nRows; ++r)
        grid.GetRow(r)->m_pRowElement = arrRows[static_cast<size_t>(r)].pElement;
    for (const Place& place : arrPlaces) {
        place.pCell->m_sizeCellSpan = SIZE{ place.nColspan, place.nRowspan };
        grid.GetRow(place.nRow)->m_arrCells[static_cast<size_t>(place.nColumn)] = place.pCell;
        grid.SetSpanSize(place.nColumn, place.nRow, SIZE{ place.nColspan, place.nRowspan });
    }

    // Each cell measured alone; cells of one position raise their column and row.
    grid.m_arrNaturalHeights.assign(static_cast<size_t>(nColumns) * static_cast<size_t>(nRows), 0);
    for (const Place& place : arrPlaces) {
        CExtRichContentItem* pCell = place.pCell;
        const SIZE sizeBox = RichTableBox(pCell);
        const SIZE sizeLaid = RichTableNaturalSize(pCell, pDC);
        const LONG cxMin = pCell->m_sizeMinContent.cx + sizeBox.cx;
        const LONG cyMin = pCell->m_sizeMinContent.cy + sizeBox.cy;
        pCell->m_sizeMeasured = SIZE{ std::max(sizeLaid.cx, cxMin), std::max(sizeLaid.cy, cyMin) };
        if (place.nColspan == 1 && place.nRowspan == 1) {
            const size_t c = static_cast<size_t>(place.nColumn);
            grid.m_arrNaturalHeights[c + static_cast<size_t>(place.nRow) * static_cast<size_t>(nColumns)]
                = static_cast<int>(pCell->m_sizeMeasured.cy);
            CExtRichTableRow* pRow = grid.GetRow(place.nRow);
            pRow->m_nHeight = std::max(pRow->m_nHeight, static_cast<int>(pCell->m_sizeMeasured.cy));
            pRow->m_nMinHeight = std::max(pRow->m_nMinHeight, static_cast<int>(cyMin));
            grid.m_arrColumnWidths[c] = std::max(grid.m_arrColumnWidths[c], static_cast<int>(pCell->m_sizeMeasured.cx));
            grid.m_arrColumnMinWidths[c] = std::max(grid.m_arrColumnMinWidths[c], static_cast<int>(cxMin));
        }
    }
    // Spanning cells, the narrower first: what their columns lack is spread over them.
    std::vector<const Place*> arrSpanning;
    for (const Place& place : arrPlaces)
        if (place.nColspan > 1 || place.nRowspan > 1)
            arrSpanning.push_back(&place);
    std::stable_sort(arrSpanning.begin(), arrSpanning.end(),
                     [](const Place* a, const Place* b) { return a->nColspan < b->nColspan; });
    for (const Place* pPlace : arrSpanning) {
        const Place& place = *pPlace;
        const SIZE sizeBox = RichTableBox(place.pCell);
        RichTableSpread(grid.m_arrColumnMinWidths, place.nColumn, place.nColspan,
                        static_cast<int>(place.pCell->m_sizeMinContent.cx + sizeBox.cx));
        RichTableSpread(grid.m_arrColumnWidths, place.nColumn, place.nColspan,
                        static_cast<int>(place.pCell->m_sizeMeasured.cx));
    }
    for (int c = 0; c < nColumns; ++c) {
        int& w = grid.m_arrColumnWidths[static_cast<size_t>(c)];
        w = std::max(w, grid.m_arrColumnMinWidths[static_cast<size_t>(c)]);
    }
    // Percentages: later rows overwrite earlier ones.
    for (const Place& place : arrPlaces) {
        const LONG nPercent = place.pCell->GetStyle()->m_sizePercent.cx;
        if (nPercent > 0 && nPercent <= 100)
            grid.m_arrColumnPercents[static_cast<size_t>(place.nColumn)] = nPercent / 100.0;
    }

    // The table's content size: columns, rows and spacings (measurement adds the box).
    const RichTableSpacing sp = RichTableSpacingOf(*pTable->GetStyle(), nColumns, nRows);
    LONG cxSpacing = 0, cySpacing = 0;
    if (nColumns >= 1)
        cxSpacing = sp.nCellH * (nColumns - 1) + sp.nBorderH * (nColumns + 1);
    if (nRows >= 1)
        cySpacing = sp.nCellV * (nRows - 1) + sp.nBorderV * (nRows + 1);
    LONG cyRows = 0, cyMinRows = 0;
    for (int r = 0; r < nRows; ++r) {
        cyRows += grid.GetRow(r)->m_nHeight;
        cyMinRows += grid.GetRow(r)->m_nMinHeight;
    }
    grid.m_arrMeasuredWidths = grid.m_arrColumnWidths;
    grid.m_arrMeasuredPercents = grid.m_arrColumnPercents;
    pTable->m_sizeMeasured = SIZE{ grid.SumColumnWidths() + cxSpacing, cyRows + cySpacing };
    pTable->m_sizeMinContent = SIZE{ grid.SumColumnMinWidths() + cxSpacing, cyMinRows + cySpacing };
    return true;
}

LONG RichTableMinimumWidth(CExtRichContentItem* pTable)
{
    const CExtRichTableLayout* pGrid = pTable->m_pTableLayout;
    if (pGrid == nullptr)
        return 0;
    const CExtRichStyleDescription& s = *pTable->GetStyle();
    LONG n = pGrid->SumColumnMinWidths() + s.m_rcBorder.left + s.m_rcBorder.right + s.m_rcPadding.left
             + s.m_rcPadding.right;
    const int nPosition = pTable->GetPositionKind();
    if (nPosition == 2 || nPosition == 3)
        n += s.m_rcMargin.left + s.m_rcMargin.right;
    const RichTableSpacing sp = RichTableSpacingOf(s, pGrid->m_nColumns, static_cast<int>(pGrid->m_arrRows.size()));
    if (pGrid->m_nColumns >= 1)
        n += sp.nBorderH * (pGrid->m_nColumns + 1);
    return n;
}

// ---------------------------------------------------------------------------------------
// Layout: the column widths and the places of rows and cells
// ---------------------------------------------------------------------------------------

// Columns chosen by bSelected give up what lies above their minimum until nothing is missing:
// in proportion to their slack, then what each still has, then a pixel at a time.
static void RichTableShrink(std::vector<int>& arrWidths, const std::vector<int>& arrMin,
                            const std::vector<bool>& arrSelected, LONG& nMissing)
{
    const size_t n = arrWidths.size();
    auto slack = [&](size_t c) { return std::max(0, arrWidths[c] - arrMin[c]); };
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
    std::vector<int>& arrWidths = grid.m_arrColumnWidths;
    const std::vector<int>& arrMin = grid.m_arrColumnMinWidths;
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
    const int nAlign = pCell->GetStyle()->m_nVerticalAlign;
    const LONG dy = nAlign == 2 ? d / 2 : nAlign == 3 ? d : 0;
    pCell->OffsetSubtree(POINT{ 0, dy }, false, true, false);
}

void RichTableLayout(CExtRichContentItem* pTable, CDC* pDC, const RECT& rcBox, const RECT& rcContent,
                     CExtRichContentItem* pPassRoot)
{
    CExtRichTableLayout& grid = *pTable->GetTableLayout();
    const CExtRichStyleDescription& style = *pTable->GetStyle();
    const int nColumns = grid.m_nColumns;
    const int nRows = static_cast<int>(grid.m_arrRows.size());
    const RichTableSpacing sp = RichTableSpacingOf(style, nColumns, nRows);
    const LONG cellH = sp.nCellH + sp.nBorderH, cellV = sp.nCellV + sp.nBorderV;

    // Column widths, from what measurement found.
    if (grid.m_arrMeasuredWidths.size() == static_cast<size_t>(nColumns)
        && grid.m_arrMeasuredPercents.size() == static_cast<size_t>(nColumns)) {
        grid.m_arrColumnWidths = grid.m_arrMeasuredWidths;
        grid.m_arrColumnPercents = grid.m_arrMeasuredPercents;
    }
    const bool bWidthGiven = style.m_sizeExplicit.cx >= 0 || style.m_sizePercent.cx >= 0;
    const LONG nAvailable = (rcContent.right - rcContent.left) - sp.nBorderH * (nColumns + 1)
                            - sp.nCellH * std::max(0, nColumns - 1);
    RichTableDistributeWidths(grid, nAvailable, bWidthGiven);
    std::vector<LONG> arrX(static_cast<size_t>(nColumns), 0);
    LONG x = rcContent.left + sp.nBorderH;
    for (int c = 0; c < nColumns; ++c) {
        arrX[static_cast<size_t>(c)] = x;
        x += grid.m_arrColumnWidths[static_cast<size_t>(c)] + cellH;
    }
    const LONG xColumnsEnd = nColumns > 0 ? x - cellH : rcContent.left;

    // Rows top-down: each cell of one position laid out at its column and its natural height;
    // the row is as high as its tallest cell.
    std::vector<LONG> arrY(static_cast<size_t>(nRows), 0);
    auto placeRows = [&]() {
        LONG y = rcContent.top + sp.nBorderV;
        for (int r = 0; r < nRows; ++r) {
            arrY[static_cast<size_t>(r)] = y;
            y += grid.m_arrRows[static_cast<size_t>(r)]->m_nHeight + cellV;
        }
        return y;
    };
    LONG nUsedMax = 0;
    for (int r = 0; r < nRows; ++r) {
        CExtRichTableRow* pRow = grid.m_arrRows[static_cast<size_t>(r)];
        pRow->m_nHeight = 0;
        const LONG y = r == 0 ? rcContent.top + sp.nBorderV
                              : arrY[static_cast<size_t>(r) - 1] + grid.m_arrRows[static_cast<size_t>(r) - 1]->m_nHeight + cellV;
        arrY[static_cast<size_t>(r)] = y;
        LONG nUsed = 0;
        for (int c = 0; c < nColumns; ++c) {
            const int nColumnWidth = grid.m_arrColumnWidths[static_cast<size_t>(c)];
            CExtRichContentItem* pCell = pRow->m_arrCells[static_cast<size_t>(c)];
            if (pCell == nullptr || grid.GetSpanState(c, r) != 0) {
                nUsed += nColumnWidth;
                continue;
            }
            const CExtRichStyleDescription& styleCell = *pCell->GetStyle();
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
        CExtRichTableRow* pRow = grid.m_arrRows[static_cast<size_t>(r)];
        for (int c = 0; c < nColumns; ++c) {
            CExtRichContentItem* pCell = pRow->m_arrCells[static_cast<size_t>(c)];
            if (pCell == nullptr || grid.GetSpanState(c, r) == 0)
                continue;
            const SIZE span = grid.GetSpanSize(c, r);
            const int cLast = std::min(nColumns - 1, c + static_cast<int>(span.cx) - 1);
            const int rLast = std::min(nRows - 1, r + static_cast<int>(span.cy) - 1);
            const RECT rc = { arrX[static_cast<size_t>(c)], arrY[static_cast<size_t>(r)],
                              arrX[static_cast<size_t>(cLast)] + grid.m_arrColumnWidths[static_cast<size_t>(cLast)],
                              arrY[static_cast<size_t>(rLast)] + grid.m_arrRows[static_cast<size_t>(rLast)]->m_nHeight };
            pCell->m_sizeMeasured = SIZE{ rc.right - rc.left, rc.bottom - rc.top };
            pCell->Layout(pDC, rc, pPassRoot, false);
            RichLayoutTranslate(pCell, rc.left - pCell->m_rcItem.left, rc.top - pCell->m_rcItem.top);
            const LONG nExcess = (pCell->m_rcItem.bottom - pCell->m_rcItem.top) - (rc.bottom - rc.top);
            if (nExcess <= 0)
                continue;
            const int nSpanRows = rLast - r + 1;
            for (int k = 0; k < nSpanRows; ++k)
                grid.m_arrRows[static_cast<size_t>(r + k)]->m_nHeight
                    += static_cast<int>(nExcess / nSpanRows + (k < nExcess % nSpanRows ? 1 : 0));
            placeRows();
        }
    }

    // Every cell at its final place and height; rows span their columns.
    for (int r = 0; r < nRows; ++r) {
        CExtRichTableRow* pRow = grid.m_arrRows[static_cast<size_t>(r)];
        const LONG y = arrY[static_cast<size_t>(r)];
        for (int c = 0; c < nColumns; ++c) {
            CExtRichContentItem* pCell = pRow->m_arrCells[static_cast<size_t>(c)];
            if (pCell == nullptr)
                continue;
            const CExtRichStyleDescription& styleCell = *pCell->GetStyle();
            LONG nHeight = pRow->m_nHeight;
            if (grid.GetSpanState(c, r) != 0) {
                const int rLast = std::min(nRows - 1, r + static_cast<int>(grid.GetSpanSize(c, r).cy) - 1);
                nHeight = arrY[static_cast<size_t>(rLast)] + grid.m_arrRows[static_cast<size_t>(rLast)]->m_nHeight - y;
            } else {
                pCell->m_sizeMeasured.cy = nHeight;
                if (styleCell.m_sizeExplicit.cy >= 0)
                    nHeight = styleCell.m_sizeExplicit.cy;
            }
            RichTableSettleCell(pCell, arrX[static_cast<size_t>(c)], y, nHeight);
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
        nBottom = arrY[static_cast<size_t>(nRows) - 1] + grid.m_arrRows[static_cast<size_t>(nRows) - 1]->m_nHeight
                  + sp.nBorderV;
    nBottom += s.m_rcCellPadding.bottom + s.m_rcPadding.bottom + s.m_rcBorder.bottom + (bInFlow ? s.m_rcMargin.bottom : 0);
    // The measured size stays what measurement found: a layout of the table at the same size
    // is reused.
    ::SetRect(&pTable->m_rcItem, rcBox.left, rcBox.top, std::max(nRight, rcBox.left), std::max(nBottom, rcBox.top));
}
