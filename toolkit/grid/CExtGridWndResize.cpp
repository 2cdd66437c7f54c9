// CExtGridWnd: the limits and the storing of a column width or row height that the mouse
// resizes. Both live in the cell that gives the series its extent.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"

#include <algorithm>

namespace
{
bool GridResizeRange(const CExtGridWnd& wnd, bool bColumns, LONG nNo, INT& nMin, INT& nMax)
{
    if ((wnd.GetScrollItemStyle() & (bColumns ? CExtGridBaseWnd::GBS_UNIFORM_WIDTH : CExtGridBaseWnd::GBS_UNIFORM_HEIGHT))
        != 0)
    {
        nMin = 2;
        nMax = 0x7FFF;
        return true;
    }
    nMin = 0;
    nMax = 0x7FFF;
    if (CExtGridCell* pCell = wnd.ExtentCellGet(bColumns, nNo))
    {
        INT n = 0;
        if (pCell->ExtentAccess(&n, true, -1))
            nMin = n;
        if (pCell->ExtentAccess(&n, true, 1))
            nMax = n;
    }
    return nMin != nMax;
}
} // namespace

bool CExtGridWnd::ColumnExtentRangeGet(LONG nColNo, INT& nMin, INT& nMax) const
{
    if (!GridResizeRange(*this, true, nColNo, nMin, nMax) && nMin == nMax)
        return false;
    if ((GetScrollItemStyle() & GBS_UNIFORM_WIDTH) != 0 || (GetGridStyleEx() & GGSX_FILL_WIDTH) == 0
        || GetScrollMode(true) != 0 || nColNo < 0)
        return nMin != nMax;
    // Filling the width: this column and the ones after it keep filling what they fill now, so
    // this one may take only what the later ones can give or take within their limits.
    const LONG nCount = ColumnCountGet();
    LONGLONG nTotal = 0, nLaterMin = 0, nLaterMax = 0;
    for (LONG nCol = nColNo; nCol < nCount; ++nCol)
    {
        INT nBefore = 0, nAfter = 0;
        const INT nExtent = ColumnExtentGet(nCol, nBefore, nAfter);
        nTotal += (LONGLONG)nExtent + nBefore + nAfter;
        if (nCol == nColNo)
            continue;
        INT nColMin = nExtent, nColMax = nExtent;
        if (CExtGridCell* pCell = ExtentCellGet(true, nCol))
        {
            INT n = 0;
            nColMin = pCell->ExtentAccess(&n, true, -1) ? n : 0;
            nColMax = pCell->ExtentAccess(&n, true, 1) ? n : 0x7FFF;
        }
        nLaterMin += nColMin;
        nLaterMax += nColMax;
    }
    const LONGLONG nNewMax = std::min<LONGLONG>(nMax, std::max<LONGLONG>(nMin, nTotal - nLaterMin));
    const LONGLONG nNewMin =
        std::min<LONGLONG>(nNewMax, std::max<LONGLONG>(nMin, std::min<LONGLONG>(nMax, nTotal - nLaterMax)));
    nMax = (INT)nNewMax;
    nMin = (INT)nNewMin;
    return nMin != nMax;
}

bool CExtGridWnd::RowExtentRangeGet(LONG nRowNo, INT& nMin, INT& nMax) const
{
    return GridResizeRange(*this, false, nRowNo, nMin, nMax);
}

void CExtGridWnd::ExtentApply(bool bHorizontal, LONG nNo, INT nExtent)
{
    if ((GetScrollItemStyle() & (bHorizontal ? GBS_UNIFORM_WIDTH : GBS_UNIFORM_HEIGHT)) != 0)
    {
        if (bHorizontal)
            DefaultColumnWidthSet(nExtent, true);
        else
            DefaultRowHeightSet(nExtent, true);
        return;
    }
    CExtGridCell* pCell = ExtentCellGet(bHorizontal, nNo);
    if (pCell == nullptr)
        return;
    INT nMin = 0, nMax = 0x7FFF;
    if (!pCell->ExtentAccess(&nMin, true, -1))
        nMin = 0;
    if (!pCell->ExtentAccess(&nMax, true, 1))
        nMax = 0x7FFF;
    INT nValue = std::max(nMin, std::min(nMax, nExtent));
    if (!pCell->ExtentAccess(&nValue, false, 0))
        return;
    const bool bFill = (GetGridStyleEx() & (bHorizontal ? GGSX_FILL_WIDTH : GGSX_FILL_HEIGHT)) != 0
                       && GetScrollMode(bHorizontal) == 0 && m_hWnd != nullptr;
    if (bFill)
    {
        RECT rcClient = {};
        GetClientRect(&rcClient);
        FillColumnsToWidth(bHorizontal ? rcClient.right - rcClient.left : rcClient.bottom - rcClient.top, bHorizontal,
                           nNo);
    }
    if (m_hWnd == nullptr)
        return;
    Invalidate();
    // A column (row) whose header asks for it fits every row (column) to the new extent.
    if (bHorizontal)
        AutoFitRowsForColumn(nNo, true);
    else
        AutoFitColumnsForRow(nNo, true);
    if (!bFill && ::IsWindow(m_hWnd))
        RecalcScrollLayout();
}

void CExtGridWnd::ResizeHitAdjust(CExtGridHitTestRecord& ht)
{
    if (m_nMouseState != 8
        || (ht.m_dwAreaFlags & (CExtGridHitTestRecord::OUTER_LEFT | CExtGridHitTestRecord::OUTER_RIGHT)) != 0)
        return;
    DWORD dwSide = 0;
    if (OuterRowCountTopGet() > 0)
        dwSide = CExtGridHitTestRecord::OUTER_TOP;
    else if (OuterRowCountBottomGet() > 0)
        dwSide = CExtGridHitTestRecord::OUTER_BOTTOM;
    if (dwSide == 0)
        return;
    // The header cell of the column, row 0 of its side. Its left and right edges are the
    // column's, as the inner cell's were, so the record keeps them: the new width is still
    // measured from the column's left edge.
    ht.m_dwAreaFlags &= ~(CExtGridHitTestRecord::INNER | CExtGridHitTestRecord::OUTER_TOP
                          | CExtGridHitTestRecord::OUTER_BOTTOM);
    ht.m_dwAreaFlags |= CExtGridHitTestRecord::OUTER | dwSide;
    ht.m_nRowNo = 0;
    ht.m_nVisibleRowNo = 0;
}
