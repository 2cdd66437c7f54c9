// Repaint benchmark of a grid's headers in the Office 2007 look: the outer cells of a grid
// showing 60 columns and 40 rows (one header row of 60 cells, one row-header column of 40
// cells and the corner cell) painted through the look's outer-cell slot for a real grid window,
// and the 60 column headers of a report grid through its column-header slot, into an
// off-screen surface, round after round. The baseline in the same run fills the same 161
// rectangles with one bare GradientFill each. Prints the mean time per round of both and their
// ratio (goal: at most 2); the two paint round for round in turn. A third measure in the same
// rounds draws the rectangles the look's cells are made of, cell by cell, bare: the floor the
// look's drawing cannot go below, and how far the look's own work lies above it.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "CExtGridWnd.h"
#include "CExtReportGridColumn.h"
#include "ExtPaintGridQuery.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintManagerOffice.h"

#include <framework/app.h>

namespace {
const int kWarmUp = 5;
const int kRounds = 200;
const int kColumns = 60, kRows = 40;
const int kCellWidth = 48, kCellHeight = 18, kHeaderWidth = 40;

double BenchNow()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

class BenchReportGrid : public CObject, public CExtPmReportGridQuery
{
public:
    DWORD PmGetReportGridStyle() const override { return 0x1000; }
    DWORD PmGetReportHeaderFlags() const override { return 0; }
    bool PmIsLastReportColumn(const CObject* pColumn) const override { return pColumn == m_pLast; }
    const CObject* m_pLast = nullptr;
};

class BenchColumn : public CExtReportGridColumn
{
public:
    explicit BenchColumn(const BenchReportGrid* pGrid) : m_pGrid(pGrid) {}
    const CExtPmReportGridQuery* PmGetReportGrid() const override { return m_pGrid; }

private:
    const BenchReportGrid* m_pGrid;
};

struct BenchCell
{
    RECT rc;
    LONG nCol, nRow;
    INT nColSide, nRowSide;
    DWORD dwArea;
};

// The outer cells: the corner, the header row over the columns, the row headers beside the rows.
std::vector<BenchCell> BenchOuterCells()
{
    std::vector<BenchCell> cells;
    cells.push_back({ RECT{ 0, 0, kHeaderWidth, kCellHeight }, 0, 0, -1, -1, 0x105 });
    for (int c = 0; c < kColumns; ++c) {
        const int x = kHeaderWidth + c * kCellWidth;
        cells.push_back({ RECT{ x, 0, x + kCellWidth, kCellHeight }, c, 0, 0, -1, 0x101 });
    }
    for (int r = 0; r < kRows; ++r) {
        const int y = kCellHeight + r * kCellHeight;
        cells.push_back({ RECT{ 0, y, kHeaderWidth, y + kCellHeight }, 0, r, -1, 0, 0x104 });
    }
    return cells;
}

// The report column headers in a band below the grid.
RECT BenchColumnHeader(int c)
{
    const int x = kHeaderWidth + c * kCellWidth, y = kCellHeight * (kRows + 1);
    return RECT{ x, y, x + kCellWidth, y + kCellHeight + 4 };
}

void BenchLookRound(CExtPaintManager& pm, CDC& dc, CExtGridWnd& grid, const std::vector<BenchCell>& cells,
                    std::vector<std::unique_ptr<BenchColumn>>& columns)
{
    for (const BenchCell& c : cells)
        pm.PaintGridArea(dc, c.rc, c.nCol, c.nRow, c.nColSide, c.nRowSide, c.dwArea, 0, &grid);
    for (int c = 0; c < kColumns; ++c)
        pm.PaintHeaderItemBackground(dc, BenchColumnHeader(c), columns[size_t(c)].get());
}

// The parts of a round on their own: the outer cells (slot 213), the column headers (slot
// 215), and the grid's answers to the cell colour query the outer cells make.
void BenchOuterCellsRound(CExtPaintManager& pm, CDC& dc, CExtGridWnd& grid, const std::vector<BenchCell>& cells)
{
    for (const BenchCell& c : cells)
        pm.PaintGridArea(dc, c.rc, c.nCol, c.nRow, c.nColSide, c.nRowSide, c.dwArea, 0, &grid);
}

void BenchColumnHeadersRound(CExtPaintManager& pm, CDC& dc, std::vector<std::unique_ptr<BenchColumn>>& columns)
{
    for (int c = 0; c < kColumns; ++c)
        pm.PaintHeaderItemBackground(dc, BenchColumnHeader(c), columns[size_t(c)].get());
}

COLORREF BenchCellQueryRound(CDC& dc, CExtGridWnd& grid, const std::vector<BenchCell>& cells)
{
    COLORREF clr = 0;
    const CExtPmGridQuery& query = grid;
    for (const BenchCell& c : cells)
        clr ^= query.PmGetCellBackColor(dc, c.nCol, c.nRow, c.nColSide, c.nRowSide, c.dwArea, 0);
    return clr;
}

void BenchGradient(HDC hDC, const RECT& rc, COLORREF clrTop, COLORREF clrBottom)
{
    TRIVERTEX v[2] = {};
    v[0].x = rc.left;
    v[0].y = rc.top;
    v[0].Red = COLOR16(GetRValue(clrTop) << 8);
    v[0].Green = COLOR16(GetGValue(clrTop) << 8);
    v[0].Blue = COLOR16(GetBValue(clrTop) << 8);
    v[1].x = rc.right;
    v[1].y = rc.bottom;
    v[1].Red = COLOR16(GetRValue(clrBottom) << 8);
    v[1].Green = COLOR16(GetGValue(clrBottom) << 8);
    v[1].Blue = COLOR16(GetBValue(clrBottom) << 8);
    GRADIENT_RECT gr = { 0, 1 };
    ::GradientFill(hDC, v, 2, &gr, 1, GRADIENT_FILL_RECT_V);
}

// Waits until the drawing sent so far is done: under Wine the surface lives in the X server,
// which draws after the calls have returned; reading a pixel back waits for it. Without this
// a round is charged with the drawing of the round before it.
void BenchSettle(HDC hDC)
{
    ::GdiFlush();
    ::GetPixel(hDC, 0, 0);
}

// The rectangles the look's cells are made of, each cell's in one GradientFill call of its own:
// a header-row cell is its line colour, the gradient inside its top and bottom lines and the
// separator at its right edge; a row-header cell (the only outer column) and the corner cell
// their line colour and the gradient inside the lines; a column header the gradient inside a
// one-pixel ring and its separator. The floor under the look: the same drawing without the
// look's own work.
void BenchShapeCall(HDC hDC, const RECT* pRects, int nRects, int nGradient)
{
    TRIVERTEX v[6] = {};
    GRADIENT_RECT gr[3] = {};
    for (int i = 0; i < nRects; ++i) {
        const COLORREF clrTop = i == nGradient ? RGB(253, 253, 253) : RGB(145, 153, 164);
        const COLORREF clrBottom = i == nGradient ? RGB(212, 215, 220) : RGB(145, 153, 164);
        TRIVERTEX& a = v[i * 2];
        TRIVERTEX& b = v[i * 2 + 1];
        a.x = pRects[i].left;
        a.y = pRects[i].top;
        a.Red = COLOR16(GetRValue(clrTop) << 8);
        a.Green = COLOR16(GetGValue(clrTop) << 8);
        a.Blue = COLOR16(GetBValue(clrTop) << 8);
        b.x = pRects[i].right;
        b.y = pRects[i].bottom;
        b.Red = COLOR16(GetRValue(clrBottom) << 8);
        b.Green = COLOR16(GetGValue(clrBottom) << 8);
        b.Blue = COLOR16(GetBValue(clrBottom) << 8);
        gr[i] = { ULONG(i * 2), ULONG(i * 2 + 1) };
    }
    ::GradientFill(hDC, v, ULONG(nRects * 2), gr, ULONG(nRects), GRADIENT_FILL_RECT_V);
}

void BenchShapesRound(HDC hDC, const std::vector<BenchCell>& cells)
{
    for (const BenchCell& c : cells) {
        const RECT& rc = c.rc;
        if (c.dwArea == 0x101) {
            const RECT parts[3] = { rc, { rc.left, rc.top + 1, rc.right, rc.bottom - 1 },
                                    { rc.right - 1, rc.top + 3, rc.right, rc.bottom - 3 } };
            BenchShapeCall(hDC, parts, 3, 1);
        } else if (c.dwArea == 0x104) {
            const RECT parts[2] = { rc, { rc.left + 1, rc.top, rc.right - 1, rc.bottom - 1 } };
            BenchShapeCall(hDC, parts, 2, 1);
        } else {
            const RECT parts[2] = { rc, { rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1 } };
            BenchShapeCall(hDC, parts, 2, 1);
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        const RECT rc = BenchColumnHeader(c);
        const RECT parts[2] = { { rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1 },
                                { rc.right - 1, rc.top + 3, rc.right, rc.bottom - 3 } };
        BenchShapeCall(hDC, parts, 2, 0);
    }
}

void BenchBareRound(HDC hDC, const std::vector<BenchCell>& cells)
{
    for (const BenchCell& c : cells)
        BenchGradient(hDC, c.rc, RGB(253, 253, 253), RGB(212, 215, 220));
    for (int c = 0; c < kColumns; ++c)
        BenchGradient(hDC, BenchColumnHeader(c), RGB(253, 253, 253), RGB(212, 215, 220));
}
} // namespace

int main()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("BenchOfficeGridHeaders");
    auto pLook = std::make_unique<CExtPaintManagerOffice2007_R1>();
    pLook->RecreateSysFontsAndBrushes();
    pLook->InitColorTable();
    pLook->RebuildBrushes();

    CExtGridWnd grid;
    grid.OuterColumnCountLeftSet(1, false);
    grid.OuterRowCountTopSet(1, false);
    grid.ColumnCountSet(kColumns, false);
    grid.RowCountSet(kRows, false);
    BenchReportGrid report;
    std::vector<std::unique_ptr<BenchColumn>> columns;
    for (int c = 0; c < kColumns; ++c)
        columns.push_back(std::make_unique<BenchColumn>(&report));
    report.m_pLast = columns.back().get();
    const std::vector<BenchCell> cells = BenchOuterCells();

    const int cx = kHeaderWidth + kColumns * kCellWidth, cy = kCellHeight * (kRows + 2) + 4;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    CDC dc;
    dc.Attach(hMem);

    for (int i = 0; i < kWarmUp; ++i) {
        BenchBareRound(hMem, cells);
        BenchLookRound(*pLook, dc, grid, cells, columns);
    }
    double tBare = 0.0, tLook = 0.0, tShapes = 0.0;
    for (int i = 0; i < kRounds; ++i) {
        BenchSettle(hMem);
        const double t0 = BenchNow();
        BenchBareRound(hMem, cells);
        BenchSettle(hMem);
        const double t1 = BenchNow();
        BenchLookRound(*pLook, dc, grid, cells, columns);
        BenchSettle(hMem);
        const double t2 = BenchNow();
        BenchShapesRound(hMem, cells);
        BenchSettle(hMem);
        tBare += t1 - t0;
        tLook += t2 - t1;
        tShapes += BenchNow() - t2;
    }
    tBare /= kRounds;
    tLook /= kRounds;
    tShapes /= kRounds;
    double tOuter = 0.0, tHeaders = 0.0, tQuery = 0.0;
    COLORREF clrSink = 0;
    for (int i = 0; i < kRounds; ++i) {
        BenchSettle(hMem);
        const double t0 = BenchNow();
        BenchOuterCellsRound(*pLook, dc, grid, cells);
        BenchSettle(hMem);
        const double t1 = BenchNow();
        BenchColumnHeadersRound(*pLook, dc, columns);
        BenchSettle(hMem);
        const double t2 = BenchNow();
        clrSink ^= BenchCellQueryRound(dc, grid, cells);
        tOuter += t1 - t0;
        tHeaders += t2 - t1;
        tQuery += BenchNow() - t2;
    }
    dc.Detach();
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);

    std::printf("%d outer cells and %d column headers of a %d x %d grid, %d rounds\n",
                int(cells.size()), kColumns, kColumns, kRows, kRounds);
    std::printf("gradient fills through GradientFill in the look: %s\n",
                g_PaintManagerHolder.IsOsFlag1(0x20) && g_PaintManagerHolder.m_pfnGradientFill != nullptr
                    ? "yes" : "no (banded fills)");
    std::printf("bare GradientFill (baseline): %8.3f ms per round\n", tBare * 1000.0);
    std::printf("Office 2007 look:             %8.3f ms per round\n", tLook * 1000.0);
    std::printf("ratio look / bare:            %8.2f (goal: at most 2)\n", tBare > 0.0 ? tLook / tBare : 0.0);
    std::printf("the look's rectangles, bare:  %8.3f ms per round (%.2f of the bare round; the look "
                "over them %.2f)\n",
                tShapes * 1000.0, tBare > 0.0 ? tShapes / tBare : 0.0, tShapes > 0.0 ? tLook / tShapes : 0.0);
    std::printf("parts of the look's round, ms: outer cells %.3f, column headers %.3f, "
                "the grid's cell colour answers %.3f (%06lX)\n",
                tOuter * 1000.0 / kRounds, tHeaders * 1000.0 / kRounds, tQuery * 1000.0 / kRounds,
                static_cast<unsigned long>(clrSink & 0xFFFFFF));
    return 0;
}
