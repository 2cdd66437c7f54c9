// Helpers of the Office grid look tests: an Office 2007 look whose grid colours the test
// chooses, a grid window whose cell colour and highlight brushes the test chooses, report
// grids and columns with the header flags, style and last column of the test, and pictures of
// small areas as rows of letters.
#pragma once

#include <gtest/gtest.h>

#include "CExtGridWnd.h"
#include "CExtReportGridColumn.h"
#include "ExtPaintGridQuery.h"
#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

#include <framework/app.h>

#include <string>
#include <utility>
#include <vector>

namespace officegrid {

using Look = CExtPaintManagerOffice2007_Impl;

// Distinct colours, each named by a letter in the pictures.
const COLORREF kCanvas = RGB(255, 255, 255);     // '.'
const COLORREF kOuterFlat = RGB(200, 220, 240);  // 'G' both ends of the outer gradient
const COLORREF kLine = RGB(10, 20, 30);          // 'L'
const COLORREF kSeparator = RGB(240, 40, 40);    // 'S'
const COLORREF kColumnFlat = RGB(230, 210, 150); // 'H' both ends of the column header gradient
const COLORREF kColumnSeparator = RGB(0, 150, 0); // 'C'
const COLORREF kFrame = RGB(90, 0, 140);         // 'F'

// The Office 2007 R1 skin, not in high contrast (unless asked), its grid colours flat and
// distinct so that every line and fill is told by its colour.
class GridLook : public ContrastManager<CExtPaintManagerOffice2007_R1>
{
public:
    explicit GridLook(bool bHighContrast = false) : ContrastManager<CExtPaintManagerOffice2007_R1>(bHighContrast)
    {
        m_arrPushButtonColors[__GRID_OUTER_TOP] = m_arrPushButtonColors[__GRID_OUTER_BOTTOM] = kOuterFlat;
        m_arrPushButtonColors[__GRID_LINE] = kLine;
        m_arrPushButtonColors[__GRID_HEADER_SEPARATOR] = kSeparator;
        m_arrPushButtonColors[__GRID_COLUMN_TOP] = m_arrPushButtonColors[__GRID_COLUMN_BOTTOM] = kColumnFlat;
        m_arrPushButtonColors[__GRID_COLUMN_SEPARATOR] = kColumnSeparator;
        m_arrPushButtonColors[__GRID_COLUMN_FRAME] = kFrame;
    }
};

// Any other object.
class PlainObject : public CObject
{
};

inline void EnsureApp()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("OfficeGridLookTests");
}

// A real grid window object (no window needed for what the look asks) whose cells answer the
// test's background colour and whose highlight brushes are the test's solid colours.
class ColouredGrid : public CExtGridWnd
{
public:
    ColouredGrid()
    {
        for (int i = 0; i < 3; ++i)
            m_arrBrushes[i] = ::CreateSolidBrush(kBrushColours[i]);
    }
    ~ColouredGrid() override
    {
        for (HBRUSH h : m_arrBrushes)
            ::DeleteObject(h);
    }
    COLORREF CellBackgroundColorGet(CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD) const override
    {
        return m_clrCell;
    }
    HBRUSH PmGetGridBrush(int nKind) const override
    {
        return nKind >= 253 && nKind <= 255 ? m_arrBrushes[nKind - 253] : nullptr;
    }
    // Brushes 253, 254, 255.
    static constexpr COLORREF kBrushColours[3] = { RGB(1, 101, 201), RGB(2, 102, 202), RGB(3, 103, 203) };
    COLORREF m_clrCell = COLORREF(-1);

private:
    HBRUSH m_arrBrushes[3] = {};
};

// A report grid with the test's style, header flags and last column.
class FakeReportGrid : public CObject, public CExtPmReportGridQuery
{
public:
    DWORD PmGetReportGridStyle() const override { return m_dwStyle; }
    DWORD PmGetReportHeaderFlags() const override { return m_dwHeaderFlags; }
    bool PmIsLastReportColumn(const CObject* pColumn) const override { return pColumn == m_pLast; }
    DWORD m_dwStyle = 0, m_dwHeaderFlags = 0;
    const CObject* m_pLast = nullptr;
};

// A report grid column that belongs to the test's grid.
class PlacedColumn : public CExtReportGridColumn
{
public:
    explicit PlacedColumn(const FakeReportGrid* pGrid) : m_pGrid(pGrid) {}
    const CExtPmReportGridQuery* PmGetReportGrid() const override { return m_pGrid; }

private:
    const FakeReportGrid* m_pGrid;
};

// The pixels of an area as rows of letters ('?' for a colour outside the legend).
inline std::vector<std::string> AreaArt(const PixelCanvas& canvas, const RECT& rc,
                                        const std::vector<std::pair<char, COLORREF>>& legend)
{
    std::vector<std::string> rows;
    for (int y = rc.top; y < rc.bottom; ++y) {
        std::string row;
        for (int x = rc.left; x < rc.right; ++x) {
            char c = '?';
            const COLORREF v = canvas.At(x, y);
            for (const auto& e : legend)
                if (e.second == v) {
                    c = e.first;
                    break;
                }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::string Joined(const std::vector<std::string>& rows)
{
    std::string s;
    for (const auto& r : rows)
        s += r + "\n";
    return s;
}

} // namespace officegrid
