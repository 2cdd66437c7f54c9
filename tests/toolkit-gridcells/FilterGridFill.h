// The grid the header filter tests work on: 2 columns and 4 rows under one top outer row;
// column 0 reads "b a c a" and column 1 "x" in every row, and column 0's header is a filter
// cell captioned "Name".
#pragma once

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>

#include <string>

// Fills the grid; the filter cell, or null when it cannot be made.
inline CExtGridCellHeaderFilter* FilterGridFill(CExtGridWnd& grid)
{
    grid.OuterRowCountTopSet(1, false);
    grid.ColumnInsert(-1, 2, false);
    grid.RowInsert(-1, 4, false);
    const char* texts[] = {"b", "a", "c", "a"};
    for (LONG r = 0; r < 4; ++r)
        for (LONG c = 0; c < 2; ++c)
            grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet(c == 0 ? texts[r] : "x");
    auto* pFilter =
        DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeaderFilter)));
    if (pFilter != nullptr)
        pFilter->TextSet("Name");
    return pFilter;
}

// Column 0's texts of the rows the grid shows, top down.
inline std::string FilterGridColumn0(CExtGridWnd& grid)
{
    std::string s;
    for (LONG r = 0; r < grid.RowCountGet(); ++r)
    {
        CString str;
        grid.GetCell(0, r)->TextGet(str);
        s += (LPCSTR)str;
    }
    return s;
}
