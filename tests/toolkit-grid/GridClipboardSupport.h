// What the clipboard and drag-and-drop tests of the grid share: a grid that shows its drag
// state and can be made to fail storing, a small filled grid with a dump of its cells, and a
// writer of the own format built here from the format's description (not by the grid).
#pragma once

#include "GridTestWindows.h"

#include <CExtGridCellString.h>
#include <CExtGridWnd.h>

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include <atomic>
#include <string>
#include <vector>

namespace gridclip
{
class Wnd : public CExtGridWnd
{
public:
    using CExtGridWnd::m_dwDragState;
    using CExtGridWnd::m_hGlobalInternal;
    using CExtGridWnd::m_nDropColNo;
    using CExtGridWnd::m_nDropRowNo;
    using CExtGridWnd::m_arrDropRanges;
    using CExtGridWnd::GetCellRects;
    // Counts the stores; once it reaches 0 the next store throws the memory exception (once).
    int m_nStoresBeforeFailure = -1;
    int m_nStores = 0;
    // The codes AutoFitAll was called with.
    std::vector<UINT> m_autoFits;
    // What each end of a drag started here reported (true: cancelled).
    std::vector<bool> m_dragsFinished;

    void OnCellsDragFinished(bool bCancelled) override
    {
        m_dragsFinished.push_back(bCancelled);
        CExtGridWnd::OnCellsDragFinished(bCancelled);
    }
    // The drop source's feedback asked of this grid: OLE's drag loop runs.
    std::atomic<int> m_nFeedbacks{0};
    SCODE OnDragSourceGiveFeedback(DROPEFFECT effect) override
    {
        ++m_nFeedbacks;
        return CExtGridWnd::OnDragSourceGiveFeedback(effect);
    }

    void AutoFitAll(UINT nCode, bool bRedraw) override
    {
        m_autoFits.push_back(nCode);
        CExtGridWnd::AutoFitAll(nCode, bRedraw);
    }

    bool SetCellRange(LONG nColNo, LONG nRowNo, const CExtGridCell* pCellValue, LONG nWidth = 1, LONG nHeight = 1,
                      INT nColType = 0, INT nRowType = 0, bool bRedraw = true) override
    {
        if (pCellValue != nullptr)
        {
            ++m_nStores;
            if (m_nStoresBeforeFailure == 0)
            {
                m_nStoresBeforeFailure = -1;
                AfxThrowMemoryException();
            }
            if (m_nStoresBeforeFailure > 0)
                --m_nStoresBeforeFailure;
        }
        return CExtGridWnd::SetCellRange(nColNo, nRowNo, pCellValue, nWidth, nHeight, nColType, nRowType, bRedraw);
    }
};

// A grid of nCols x nRows text cells in a visible host; "." marks a missing cell in Fill.
struct Grid
{
    Wnd grid;
    gridtest::Host host;

    bool Open(LONG nCols, LONG nRows)
    {
        gridtest::EnsureApp();
        return host.OpenWith(grid, 400, 300, 0) && grid.ColumnInsert(0, nCols, false)
               && grid.RowInsert(0, nRows, false);
    }
    void Put(LONG nColNo, LONG nRowNo, LPCSTR lpszText)
    {
        grid.GetCell(nColNo, nRowNo, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet(lpszText);
    }
    // Rows separated by '/', cells by ' ': each cell's text ("." for a missing cell, "_" for an
    // empty one), a main cell of a merged block followed by its span, e.g. "A[2x2]".
    std::string Dump()
    {
        std::string s;
        for (LONG r = 0; r < grid.RowCountGet(); ++r)
        {
            if (r > 0)
                s += "/";
            for (LONG c = 0; c < grid.ColumnCountGet(); ++c)
            {
                if (c > 0)
                    s += " ";
                CExtGridCell* p = grid.GetCell(c, r);
                if (p == nullptr)
                {
                    s += ".";
                    continue;
                }
                CString str;
                p->TextGet(str);
                s += str.IsEmpty() ? std::string("_") : std::string((LPCSTR)str);
                SIZE sz = {1, 1};
                grid.CellJoinSpanGet(sz, c, r);
                if (sz.cx > 1 || sz.cy > 1)
                    s += "[" + std::to_string(sz.cx) + "x" + std::to_string(sz.cy) + "]";
            }
        }
        return s;
    }
    std::string Selected()
    {
        std::string s;
        for (LONG r = 0; r < grid.RowCountGet(); ++r)
            for (LONG c = 0; c < grid.ColumnCountGet(); ++c)
                if (grid.IsCellSelected(c, r))
                    s += "(" + std::to_string(c) + "," + std::to_string(r) + ")";
        return s;
    }
    POINT CellCenter(LONG nColNo, LONG nRowNo)
    {
        RECT rcCell = {}, rcWhole = {};
        grid.GetCellRects(nColNo, nRowNo, 0, 0, rcCell, rcWhole);
        return POINT{(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2};
    }
};

struct Cell
{
    LONG nColNo, nRowNo;
    const char* strText;
    LONG cx = 1, cy = 1; // span of a merged block's main cell
};

// The own format as the description gives it: the three header values (and, for the drag form,
// the start cell), bounds, the range record, the cell count and per cell its position, class
// record and data. cellsCount < 0: the real number of cells.
inline HGLOBAL OwnFormatBlock(bool bDragForm, DWORD dwCheckedValue, POINT ptStart, const RECT& rcBounds,
                              const std::vector<RECT>& ranges, const std::vector<Cell>& cells,
                              LONG nCellCount = -1, CRuntimeClass* pClass = nullptr)
{
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, 4096);
    {
        CArchive ar(&file, CArchive::store);
        if (bDragForm)
            ar << (DWORD)0 << dwCheckedValue << (DWORD)0 << (LONG)ptStart.x << (LONG)ptStart.y;
        else
            ar << (DWORD)0 << (DWORD)0 << dwCheckedValue;
        ar << (LONG)rcBounds.left << (LONG)rcBounds.right << (LONG)rcBounds.top << (LONG)rcBounds.bottom;
        ar << (DWORD)0 << (DWORD)0 << (DWORD)0 << (LONG)ranges.size();
        for (const RECT& rc : ranges)
            ar << (LONG)rc.left << (LONG)rc.right << (LONG)rc.top << (LONG)rc.bottom;
        ar << (LONG)(nCellCount < 0 ? (LONG)cells.size() : nCellCount);
        for (const Cell& c : cells)
        {
            ar << c.nColNo << c.nRowNo;
            CExtGridCellString cell;
            cell.TextSet(c.strText);
            cell.JoinSet(CSize(c.cx, c.cy));
            ar.WriteClass(pClass != nullptr ? pClass : RUNTIME_CLASS(CExtGridCellString));
            cell.Serialize(ar);
        }
        ar.Close();
    }
    return file.Detach();
}

inline std::string BlockBytes(HGLOBAL h)
{
    if (h == nullptr)
        return "";
    const char* p = static_cast<const char*>(::GlobalLock(h));
    std::string s(p, ::GlobalSize(h));
    ::GlobalUnlock(h);
    return s;
}
} // namespace gridclip
