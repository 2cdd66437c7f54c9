// CExtGridWnd: cell painting. The provider's cell paints its background (the base look when it
// declines) and its content; the column or row of a pressed header is highlighted; the cells a
// pending drop of cells would fill are outlined in an inverting halftone.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"

#include <utility>
#include <vector>

namespace
{
// Gives -1 for the left header columns, 1 for the right ones and 0 for the rest. The 0 covers the
// inner cells and also the cells of the top and bottom header rows, whose column number is an
// ordinary one. Left wins if both bits are set.
INT GridPaintColumnType(DWORD dwAreaFlags)
{
    return (dwAreaFlags & CExtGridHitTestRecord::OUTER_LEFT) ? -1
           : (dwAreaFlags & CExtGridHitTestRecord::OUTER_RIGHT) ? 1
                                                                : 0;
}

// The same scheme for rows: -1 top, 1 bottom, 0 otherwise. Only a corner cell gets a nonzero value
// from both functions.
INT GridPaintRowType(DWORD dwAreaFlags)
{
    return (dwAreaFlags & CExtGridHitTestRecord::OUTER_TOP) ? -1
           : (dwAreaFlags & CExtGridHitTestRecord::OUTER_BOTTOM) ? 1
                                                                 : 0;
}
} // namespace

// The provider's cell paints its background (the base look when it leaves it) and then
// itself; without a cell the base look alone.
void CExtGridWnd::PaintCellAndItsCell(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                      INT nColType, INT nRowType, const RECT& rcWhole, const RECT& rcCell,
                                      const RECT& rcRange, DWORD dwAreaFlags, DWORD dwPaintFlags)
{
    if (CExtGridCell* pCell = GetCell(nColNo, nRowNo, nColType, nRowType))
    {
        if (!pCell->PaintBackground(*this, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                    rcWhole, rcCell, rcRange, dwAreaFlags, dwPaintFlags))
            CExtGridBaseWnd::PaintCell(dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, rcWhole, rcCell, rcRange,
                                       dwAreaFlags, dwPaintFlags);
        // Runs after either background; painted earlier, the content would be covered by it.
        pCell->Paint(*this, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcWhole, rcCell,
                     rcRange, dwAreaFlags, dwPaintFlags);
    }
    else
        CExtGridBaseWnd::PaintCell(dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, rcWhole, rcCell, rcRange,
                                   dwAreaFlags, dwPaintFlags);
}

// Works out the side of the cell from its area flags, adds the pressed-header highlight to the
// paint flags, paints the cell and lays the drop outline over it. The outline has to come last
// because it inverts pixels that are already there.
void CExtGridWnd::PaintCell(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                            const RECT& rcWhole, const RECT& rcCell, const RECT& rcRange, DWORD dwAreaFlags,
                            DWORD dwPaintFlags)
{
    if (::IsRectEmpty(&rcCell))
        return;
    const INT nColType = GridPaintColumnType(dwAreaFlags), nRowType = GridPaintRowType(dwAreaFlags);
    // The column or row of a pressed header.
    const DWORD dwEx = GetGridStyleEx();
    const CExtGridHitTestRecord& htPressed = m_htPressedOuter;
    // The low four bits of the extended style choose what lights up: 0x1 and 0x2 the inner and
    // outer cells of the pressed column, 0x4 and 0x8 those of the pressed row.
    if ((dwEx & 0xF) != 0 && !htPressed.IsEmpty())
    {
        const INT nPressedColType = GridPaintColumnType(htPressed.m_dwAreaFlags);
        const INT nPressedRowType = GridPaintRowType(htPressed.m_dwAreaFlags);
        const bool bOuter = (dwAreaFlags & CExtGridHitTestRecord::OUTER) != 0;
        // Numbers alone are not enough, since a left header column can share its number with an
        // ordinary one; both types must be 0. With the top header of column 3 pressed, the pressed
        // types are 0 and -1, so the cells of column 3 can get 0x80 while the row test below
        // fails. A pressed corner has neither type 0 and highlights nothing.
        if (nColNo == htPressed.m_nColNo && nColType == 0 && nPressedColType == 0
            && (dwEx & (bOuter ? 0x2 : 0x1)) != 0)
            dwPaintFlags |= 0x80;
        if (nRowNo == htPressed.m_nRowNo && nRowType == 0 && nPressedRowType == 0
            && (dwEx & (bOuter ? 0x8 : 0x4)) != 0)
            dwPaintFlags |= 0x100;
    }
    PaintCellAndItsCell(dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcWhole, rcCell,
                        rcRange, dwAreaFlags, dwPaintFlags);
    // A negative drop column or row means that no drop is pending. Header cells are left out.
    if ((dwAreaFlags & CExtGridHitTestRecord::INNER) != 0 && m_nDropColNo >= 0 && m_nDropRowNo >= 0)
        if (const int nEdges = DropOutlineEdgesGet(nColNo, nRowNo))
            PaintDropOutline(dc, rcCell, nEdges);
}

// Returns the edges of this cell that lie on the border of the landing ranges, as a mask, or 0
// when there is nothing to outline. It rebuilds the shifted ranges on each call, which is once per
// inner cell painted during a drop.
int CExtGridWnd::DropOutlineEdgesGet(LONG nColNo, LONG nRowNo) const
{
    // PaintDropOutline declares the same values again and the mask travels between them as a plain
    // int, so both lists must change together.
    enum { EDGE_L = 1, EDGE_T = 2, EDGE_R = 4, EDGE_B = 8 };
    // The ranges where the dragged cells would land.
    const LONG dx = m_nDropColNo - m_rcSourceBounds.left - m_nAnchorOffsetColNo;
    // The shift puts the source cell at the anchor offset onto the drop cell. With source top 2,
    // offset 1 and drop row 7, dy is 4: rows 2 to 5 land on 6 to 9, and row 3 lands on 7.
    const LONG dy = m_nDropRowNo - m_rcSourceBounds.top - m_nAnchorOffsetRowNo;
    std::vector<CRect> ranges;
    for (INT_PTR i = 0; i < m_arrDropRanges.GetSize(); ++i)
    {
        // Range rectangles are inclusive here: right and bottom name the last column and row, so a
        // single cell has left equal to right. The tests below rely on that, unlike the usual RECT
        // convention.
        CRect rc = GridCellRangeArray::NormalizeRangeRect(m_arrDropRanges[i]);
        rc.OffsetRect(dx, dy);
        ranges.push_back(rc);
    }
    const LONG nLastCol = ColumnCountGet() - 1, nLastRow = RowCountGet() - 1;
    // Whether the cell across an edge lies on the facing edge of another range.
    auto facing = [&](size_t nOwn, LONG c, LONG r, int nFacingEdge) {
        for (size_t j = 0; j < ranges.size(); ++j)
        {
            const CRect& o = ranges[j];
            if (j == nOwn || c < o.left || c > o.right || r < o.top || r > o.bottom)
                continue;
            // Being inside the other range does not suffice; the neighbour must sit on its facing
            // border. For columns 1 to 3 and 2 to 5 in the same rows, column 4 is inside the
            // second range but not at its left edge 2, so the right edge of column 3 stays.
            const LONG nEdge = nFacingEdge == EDGE_L ? o.left : nFacingEdge == EDGE_T ? o.top
                               : nFacingEdge == EDGE_R                  ? o.right
                                                                        : o.bottom;
            if ((nFacingEdge == EDGE_L || nFacingEdge == EDGE_R ? c : r) == nEdge)
                return true;
        }
        return false;
    };
    int nEdges = 0;
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        const CRect& rc = ranges[i];
        if (nColNo < rc.left || nColNo > rc.right || nRowNo < rc.top || nRowNo > rc.bottom)
            continue;
        // Edges are collected per range, so that a range cancels only its own. A range of one cell
        // starts with all four.
        int n = 0;
        if (nColNo == rc.left)
            n |= EDGE_L;
        if (nRowNo == rc.top)
            n |= EDGE_T;
        if (nColNo == rc.right)
            n |= EDGE_R;
        if (nRowNo == rc.bottom)
            n |= EDGE_B;
        // Ranges that touch are outlined as one shape. With columns 1 to 2 and 3 to 4 in the same
        // rows, column 2 loses its right edge and column 3 its left one. A lone range has no
        // neighbour to check.
        if (ranges.size() > 1)
        {
            // The bounds tests here and below keep the lookup from stepping outside the grid's
            // columns and rows.
            if ((n & EDGE_L) != 0 && nColNo > 0 && facing(i, nColNo - 1, nRowNo, EDGE_R))
                n &= ~EDGE_L;
            if ((n & EDGE_T) != 0 && nRowNo > 0 && facing(i, nColNo, nRowNo - 1, EDGE_B))
                n &= ~EDGE_T;
            if ((n & EDGE_R) != 0 && nColNo < nLastCol && facing(i, nColNo + 1, nRowNo, EDGE_L))
                n &= ~EDGE_R;
            if ((n & EDGE_B) != 0 && nRowNo < nLastRow && facing(i, nColNo, nRowNo + 1, EDGE_T))
                n &= ~EDGE_B;
        }
        // Where ranges overlap, an edge cancelled for one can still be set by another.
        nEdges |= n;
    }
    return nEdges;
}

// Bars two pixels thick, inverted through the halftone brush: drawn twice they leave no trace.
void CExtGridWnd::PaintDropOutline(CDC& dc, const RECT& rcCell, int nEdges)
{
    enum { EDGE_L = 1, EDGE_T = 2, EDGE_R = 4, EDGE_B = 8 };
    RECT rc = rcCell;
    if ((nEdges & (EDGE_L | EDGE_R)) != 0)
    {
        // The top bar covers the first two pixel rows, so the side bars start below it. Pixels
        // inverted by both would turn back to their old colour.
        if ((nEdges & EDGE_T) != 0)
            rc.top += 2;
        if ((nEdges & EDGE_B) != 0)
            rc.bottom -= 2;
    }
    HDC hDC = dc.GetSafeHdc();
    CBrush* pBrush = CDC::GetHalftoneBrush();
    // Leaves before anything is selected into the device context, so there is nothing to restore.
    if (pBrush == nullptr)
        return;
    // PATINVERT combines the brush with the destination by XOR, so white pattern pixels flip what
    // is under them. The brush is a monochrome pattern and takes this colour from the text colour.
    const COLORREF clrOldText = ::SetTextColor(hDC, RGB(255, 255, 255));
    HGDIOBJ hOldBrush = ::SelectObject(hDC, pBrush->GetSafeHandle());
    const int cy = rc.bottom - rc.top, cx = rc.right - rc.left;
    if ((nEdges & EDGE_L) != 0)
        ::PatBlt(hDC, rcCell.left, rc.top, 2, cy, PATINVERT);
    if ((nEdges & EDGE_T) != 0)
        ::PatBlt(hDC, rc.left, rcCell.top, cx, 2, PATINVERT);
    // With a right edge of 100 the bar covers pixel columns 97 and 98 and leaves 99 untouched.
    if ((nEdges & EDGE_R) != 0)
        ::PatBlt(hDC, rcCell.right - 3, rc.top, 2, cy, PATINVERT);
    if ((nEdges & EDGE_B) != 0)
        ::PatBlt(hDC, rc.left, rcCell.bottom - 3, cx, 2, PATINVERT);
    ::SelectObject(hDC, hOldBrush);
    ::SetTextColor(hDC, clrOldText);
}

// Asks the cell for its colour without painting. COLORREF(-1) stands for no colour and is the
// answer when there is no cell.
COLORREF CExtGridWnd::CellBackgroundColorGet(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                             LONG nRowNo, INT nColSide, INT nRowSide, DWORD dwAreaFlags,
                                             DWORD dwPaintFlags) const
{
    CExtGridWnd* pThis = const_cast<CExtGridWnd*>(this);
    const CExtGridCell* pCell = pThis->GetCell(nColNo, nRowNo, nColSide, nRowSide);
    if (pCell == nullptr)
        return COLORREF(-1);
    return pCell->OnQueryBackColor(*pThis, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColSide, nRowSide,
                                   dwAreaFlags, dwPaintFlags);
}

// Bits 24 to 29 of the extended style switch the six options one by one. The spacings are the
// default column width and row height, not the extents of particular columns or rows.
void CExtGridWnd::GridLinesOptionsGet(GRID_LINES_OPTIONS& options) const
{
    const DWORD dwEx = GetGridStyleEx();
    options.m_bBelowRowsUnderColumns = (dwEx & 0x01000000) != 0;
    options.m_bColumnLinesBelowRows = (dwEx & 0x02000000) != 0;
    options.m_bRowLinesBeyondColumns = (dwEx & 0x04000000) != 0;
    options.m_bBeyondColumnsBesideRows = (dwEx & 0x08000000) != 0;
    options.m_bBelowRowsBeyondColumns = (dwEx & 0x10000000) != 0;
    options.m_bBeyondColumnsBelowRows = (dwEx & 0x20000000) != 0;
    options.m_nColumnSpacing = DefaultColumnWidthGet();
    options.m_nRowSpacing = DefaultRowHeightGet();
}

// Paints one cell into a device context of the caller's. It bypasses PaintCell, so neither the
// pressed-header highlight nor the drop outline appears, and the cell rectangle also serves as the
// whole one.
void CExtGridWnd::PaintCellToDC(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                const RECT& rcCell, DWORD dwAreaFlags)
{
    if (::IsRectEmpty(&rcCell))
        return;
    const INT nColType = GridPaintColumnType(dwAreaFlags), nRowType = GridPaintRowType(dwAreaFlags);
    const RECT rcRange = CalcVisibleRange();
    HDC hDC = dc.GetSafeHdc();
    // The background mode and the font are put back at the end, because the device context goes on
    // being used by the caller.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    HFONT hFont = GetFont();
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const DWORD dwPaintFlags = 0x200;
    PaintCellAndItsCell(dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCell, rcCell,
                        rcRange, dwAreaFlags, dwPaintFlags);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldMode);
}

// Each output pointer may be null. False means the cell has no rectangle and the outputs are all
// empty; true without a cell object fills only the cell and whole rectangles.
bool CExtGridWnd::GetCellPartRects(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, RECT* pCell, RECT* pWhole,
                                   RECT* pText, RECT* pContent, RECT* pIcon, RECT* pCheck, RECT* pEllipsis,
                                   RECT* pDropDown, RECT* pSpinUp, RECT* pSpinDown, RECT* pFocusArrow,
                                   RECT* pSortArrow)
{
    RECT* const arrOut[] = {pCell,    pWhole,    pText,   pContent,  pIcon,       pCheck,
                            pEllipsis, pDropDown, pSpinUp, pSpinDown, pFocusArrow, pSortArrow};
    // Cleared before the first return, so the early exits do not leave old values with the caller.
    for (RECT* pOut : arrOut)
        if (pOut != nullptr)
            ::SetRectEmpty(pOut);
    RECT rcWhole = {}, rcCell = {};
    LONG nVisibleColNo = 0, nVisibleRowNo = 0;
    if (!CellRectGet(nColNo, nRowNo, nColType, nRowType, rcWhole, rcCell, &nVisibleColNo, &nVisibleRowNo))
        return false;
    if (pCell != nullptr)
        *pCell = rcCell;
    if (pWhole != nullptr)
        *pWhole = rcWhole;
    const CExtGridCell* pGridCell = GetCell(nColNo, nRowNo, nColType, nRowType);
    if (pGridCell == nullptr)
        return true;
    // The layout the cell paints with, on a client device context of the window.
    CClientDC dc(this);
    CExtGridCell::PART_RECTS parts;
    pGridCell->PartsCompute(parts, rcCell, *this, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                            nRowType, CExtGridCell::AreaFlagsFromCellTypes(nColType, nRowType), 0);
    const std::pair<RECT*, const RECT*> copies[] = {
        {pText, &parts.m_rcText},         {pContent, &parts.m_rcContent},   {pIcon, &parts.m_rcIcon},
        {pCheck, &parts.m_rcCheck},       {pEllipsis, &parts.m_rcEllipsis}, {pDropDown, &parts.m_rcDropDown},
        {pSpinUp, &parts.m_rcSpinUp},     {pSpinDown, &parts.m_rcSpinDown}, {pFocusArrow, &parts.m_rcFocusArrow},
        {pSortArrow, &parts.m_rcSortArrow},
    };
    for (const auto& c : copies)
        if (c.first != nullptr)
            *c.first = *c.second;
    return true;
}

// ---- what the cells ask before they paint: the grid leaves every step to the cell.

bool CExtGridWnd::OnCellPaintBackgroundHook(const CExtGridCell&, CDC&, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                            const RECT&, const RECT&, DWORD, DWORD)
{
    return false;
}

bool CExtGridWnd::OnCellPaintHook(const CExtGridCell&, CDC&, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT&,
                                  const RECT&, DWORD, DWORD)
{
    return false;
}

bool CExtGridWnd::OnPaintCellText(INT, const CExtGridCell&, const RECT&, CDC&, LONG, LONG, LONG, LONG, INT, INT,
                                  const RECT&, const RECT&, const RECT&, DWORD, DWORD)
{
    return false;
}

// Null means the grid has no font to offer. The delete flag is written as well, so the caller does
// not read an unset value.
HFONT CExtGridWnd::OnQueryCellFont(const CExtGridCell&, LONG, LONG, LONG, LONG, INT, INT, DWORD, bool& bMustDelete,
                                   DWORD)
{
    bMustDelete = false;
    return nullptr;
}

// Themed outer cells (extended style bit 31) would take the look's text colour for grid cells;
// no look of this system has one of its own, so the cell decides either way.
COLORREF CExtGridWnd::OnQueryCellTextColor(const CExtGridCell&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD)
{
    // No RGB value equals -1, since its high byte would be 0, so it can mark the absence of a
    // colour.
    return COLORREF(-1);
}

COLORREF CExtGridWnd::OnQueryCellBackColor(const CExtGridCell&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD)
{
    return COLORREF(-1);
}

// Leaves clrText as it came in when OnQueryCellTextColor gives no colour, so the caller must set a
// default first. bReadOnly is written in either case, from the cell's style.
void CExtGridWnd::OnQueryCellTextColorEx(const CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo,
                                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                         bool& bReadOnly, COLORREF& clrText)
{
    // This context has no device handle attached; OnQueryCellTextColor cannot draw or measure with
    // it on this path.
    CDC dcNone;
    const COLORREF clr = OnQueryCellTextColor(cell, dcNone, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                              nRowType, dwAreaFlags, 0x70);
    if (clr != COLORREF(-1))
        clrText = clr;
    bReadOnly = (cell.GetStyle() & 0x20000000) != 0;
}
