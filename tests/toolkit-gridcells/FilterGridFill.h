// The grid the header filter tests work on: 2 columns and 4 rows under one top outer row;
// column 0 reads "b a c a" and column 1 "x" in every row, and column 0's header is a filter
// cell captioned "Name".
#pragma once

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>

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

// Makes the grid, 400 x 200 pixels at the host's corner, with columns and rows of 90 x 22 pixels
// and a header row of 22 pixels, and fills it; the filter cell shows its drop-down button. The
// filter cell, or null when the grid or the cell cannot be made.
inline CExtGridCellHeaderFilter* FilterGridLay(CExtGridWnd& grid, CWnd& host)
{
    if (!grid.Create(&host, CRect(0, 0, 400, 200), 9, 0, WS_CHILD | WS_VISIBLE))
        return nullptr;
    grid.DefaultColumnWidthSet(90, false);
    grid.DefaultRowHeightSet(22, false);
    CExtGridCellHeaderFilter* pFilter = FilterGridFill(grid);
    if (pFilter == nullptr)
        return nullptr;
    pFilter->ModifyStyle(0x2000000, 0);
    grid.OuterRowHeightSet(true, 0, 22);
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

// A host with the filter grid laid in it, under the paint manager the test found.
template <class THost, class TGrid>
struct FilterGridFixtureT
{
    PaintManagerScope pm;
    THost host;
    TGrid grid;
    CExtGridCellHeaderFilter* pFilter = nullptr;

    // Opens the host and lays the grid in it (FilterGridLay); false when either fails.
    bool OpenAndLay()
    {
        if (!host.Open())
            return false;
        pFilter = FilterGridLay(grid, host);
        return pFilter != nullptr;
    }
    std::string Column0() { return FilterGridColumn0(grid); }
};
