// What the grid window answers the looks that paint its outer cells themselves: the cell's own
// background colour, its colours and highlight brushes, and the numbers of its outer columns.
#include "CExtGridWnd.h"

COLORREF CExtGridWnd::PmGetCellBackColor(CDC& dc, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                         DWORD dwAreaFlags, DWORD dwPaintFlags) const
{
    return CellBackgroundColorGet(dc, nColNo, nRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                                  dwPaintFlags);
}

COLORREF CExtGridWnd::PmGetGridColor(int nIndex) const { return GetColor(nIndex); }

HBRUSH CExtGridWnd::PmGetGridBrush(int nKind) const
{
    // The looks number the highlight brushes as bytes: 253, 254 and 255 are the grid's -3, -2
    // and -1 (focused, selected and hovered headers).
    if (nKind < 253 || nKind > 255)
        return nullptr;
    return GetPmBrush(nKind - 256);
}

LONG CExtGridWnd::PmGetOuterColumnCount(bool bLeft) const
{
    return bLeft ? OuterColumnCountLeftGet() : OuterHeaderCountGet();
}
