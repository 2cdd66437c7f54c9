// What the header tests of the grid share: hit records of header cells built by hand, sort
// orders from a list of rules, and the top header row's rectangles and texts.
#pragma once

#include <CExtGridCell.h>
#include <CExtGridDataSortOrder.h>
#include <CExtGridWnd.h>

#include <string>
#include <utility>
#include <vector>

namespace gridtest
{
// The hit record of a header cell: in the top outer row (column nCol) or in the left outer
// column (row nRow), in its later half when asked.
inline CExtGridHitTestRecord OuterHeaderHit(bool bTop, LONG nColNo, LONG nRowNo, bool bLaterHalf = false)
{
    CExtGridHitTestRecord ht;
    ht.m_dwAreaFlags = CExtGridHitTestRecord::OUTER
                       | (bTop ? (DWORD)CExtGridHitTestRecord::OUTER_TOP : (DWORD)CExtGridHitTestRecord::OUTER_LEFT)
                       | (bLaterHalf ? (DWORD)CExtGridHitTestRecord::LATER_HALF : 0u);
    ht.m_nColNo = nColNo;
    ht.m_nRowNo = nRowNo;
    return ht;
}

// A sort order of (row or column, ascending) rules.
inline CExtGridDataSortOrder SortRulesOrder(const std::vector<std::pair<LONG, bool>>& rules)
{
    CExtGridDataSortOrder order;
    for (const auto& rule : rules)
        order.Add(rule.first, rule.second);
    return order;
}

// The header cell of a column in the top outer row (client coordinates), from the grid's layout.
inline RECT TopHeaderRect(CExtGridWnd& grid, LONG nCol)
{
    RECT rcWhole = {}, rcCell = {};
    grid.CellRectGet(nCol, 0, 0, -1, rcWhole, rcCell);
    return rcCell;
}

inline POINT ToScreen(CWnd& wnd, POINT pt)
{
    wnd.ClientToScreen(&pt);
    return pt;
}

// The texts of the top header row, column by column.
inline std::vector<std::string> TopHeaderTexts(CExtGridWnd& grid)
{
    std::vector<std::string> texts;
    for (LONG nCol = 0; nCol < grid.ColumnCountGet(); ++nCol)
    {
        CString str;
        if (CExtGridCell* pCell = grid.GetCell(nCol, 0, 0, -1))
            pCell->TextGet(str);
        texts.push_back(std::string(str));
    }
    return texts;
}
} // namespace gridtest
