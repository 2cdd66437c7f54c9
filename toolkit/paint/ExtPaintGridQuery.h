// Grid and report grid: what the paint manager asks of a grid window and of a report grid
// (and its columns) when a look paints their outer cells, lines and column headers. The
// grid libraries stand above the paint manager, so the looks reach them only through these
// small queries; every answer has a default that stands for "nothing of the kind".
#pragma once

#include <framework/framework.h>

class CDC;

// A grid window: the background colour a cell asks for, the colours and highlight brushes of
// the grid, and the numbers of its outer columns.
class CExtPmGridQuery
{
public:
    virtual ~CExtPmGridQuery() = default;
    // The cell's own background colour (-1: none). nColType and nRowType are the cell's sides
    // (-1 left or top outer area, 0 inner, +1 right or bottom outer area).
    virtual COLORREF PmGetCellBackColor(CDC& dc, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                        DWORD dwAreaFlags, DWORD dwPaintFlags) const
    {
        (void)dc, (void)nColNo, (void)nRowNo, (void)nColType, (void)nRowType, (void)dwAreaFlags,
            (void)dwPaintFlags;
        return COLORREF(-1);
    }
    // A system colour index as the grid shows it.
    virtual COLORREF PmGetGridColor(int nIndex) const { return ::GetSysColor(nIndex); }
    // The grid's highlight brushes 253, 254 and 255 (null: the grid has none).
    virtual HBRUSH PmGetGridBrush(int nKind) const
    {
        (void)nKind;
        return nullptr;
    }
    // The number of outer columns at the left (bLeft) or the right side.
    virtual LONG PmGetOuterColumnCount(bool bLeft) const
    {
        (void)bLeft;
        return 0;
    }
};

// A report grid: its style word (bit 0x1000: the last column draws no separator at its right
// edge), its header flags (bits 0 and 1 ask for framed headers) and whether a column is its
// last one.
class CExtPmReportGridQuery
{
public:
    virtual ~CExtPmReportGridQuery() = default;
    virtual DWORD PmGetReportGridStyle() const { return 0; }
    virtual DWORD PmGetReportHeaderFlags() const { return 0; }
    virtual bool PmIsLastReportColumn(const CObject* pColumn) const
    {
        (void)pColumn;
        return false;
    }
};

// A report grid column: the report grid it belongs to (null while it belongs to none).
class CExtPmReportColumnGridQuery
{
public:
    virtual ~CExtPmReportColumnGridQuery() = default;
    virtual const CExtPmReportGridQuery* PmGetReportGrid() const { return nullptr; }
};
