// What a paste or a drop may overwrite, kept so that a failed store puts it back.
#include "GridCellsSnapshot.h"

#include "CExtGridCell.h"

#include <algorithm>
#include <climits>
#include <vector>

// Copies the cells of an area together with the spans of the merged blocks that meet it, and can
// write both back to the same grid window. StoreArea works out the area a store will touch, the
// constructor walks it before anything is written, and Restore undoes the store. Cells and spans
// are kept apart, because Restore strips the span from each clone. Call Restore only when IsTaken
// is true: it empties the area before it stores the clones.
CExtGridCellsSnapshot::CExtGridCellsSnapshot(CExtGridWnd& wnd, const GridCellRangeArray& arrArea)
    : m_wnd(wnd), m_arrArea(arrArea), m_cells(wnd, m_arrArea, 0x8000, 1 | 2 | 4 | 8)
{
    m_bTaken = m_cells.Walk();
    if (!m_bTaken)
        return;
    // The blocks the area meets: a covered cell keeps the offsets back to its block's main cell.
    POSITION pos = m_cells.m_cells.m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        m_cells.m_cells.m_mapCells.GetNextAssoc(pos, nKey, pCell);
        // The low half of the key is the column, the high half the row; going through DWORD to
        // LONG keeps a negative number negative.
        const LONG nColNo = (LONG)(DWORD)(nKey & 0xFFFFFFFF), nRowNo = (LONG)(DWORD)((unsigned __int64)nKey >> 32);
        SIZE szSpan = {1, 1};
        m_wnd.CellJoinSpanGet(szSpan, nColNo, nRowNo);
        if (szSpan.cx == 1 && szSpan.cy == 1)
            continue;
        // A covered cell has zero or negative offsets: cell (5, 7) with span (-2, -1) leads to
        // main cell (3, 6). A main cell's positive span is cut to 0, so it leads to itself.
        const LONG nMainCol = nColNo + std::min<LONG>(szSpan.cx, 0), nMainRow = nRowNo + std::min<LONG>(szSpan.cy, 0);
        SIZE szMain = {1, 1};
        m_wnd.CellJoinSpanGet(szMain, nMainCol, nMainRow);
        // Every covered cell of a block arrives at the same key, so the block is recorded once,
        // even if its main cell lies outside the area.
        if (szMain.cx >= 1 && szMain.cy >= 1 && (szMain.cx > 1 || szMain.cy > 1))
            m_mapBlocks[{nMainCol, nMainRow}] = CSize(szMain.cx, szMain.cy);
    }
}

void CExtGridCellsSnapshot::Restore()
{
    CExtGridWnd::for_each_unmerge_t unmerge(m_wnd, m_arrArea);
    unmerge.Walk();
    for (INT_PTR i = 0; i < m_arrArea.GetSize(); ++i)
    {
        const CRect& rc = m_arrArea[i];
        // The ranges include their right and bottom edges, hence the + 1: left 2 and right 4 are
        // three columns.
        m_wnd.SetCellRange(rc.left, rc.top, nullptr, rc.Width() + 1, rc.Height() + 1, 0, 0, false);
    }
    POSITION pos = m_cells.m_cells.m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        m_cells.m_cells.m_mapCells.GetNextAssoc(pos, nKey, pCell);
        if (pCell == nullptr)
            continue;
        // Stored plain; the blocks are made again below.
        pCell->JoinSet(CSize(1, 1));
        m_wnd.SetCellRange((LONG)(DWORD)(nKey & 0xFFFFFFFF), (LONG)(DWORD)((unsigned __int64)nKey >> 32), pCell, 1, 1,
                           0, 0, false);
    }
    for (const auto& e : m_mapBlocks)
        m_wnd.SetCellJoin(e.second.cx, e.second.cy, e.first.first, e.first.second, 0, 0, false, false, false);
}

GridCellRangeArray CExtGridCellsSnapshot::StoreArea(const CExtGridWnd& wnd, const CExtGridAccmdRange& cells,
                                                    const GridCellRangeArray& arrTarget, SIZE szOffset)
{
    GridCellRangeArray arrArea = arrTarget;
    const LONG nColumns = wnd.ColumnCountGet(), nRows = wnd.RowCountGet();
    // Cells a copy took from its ranges land inside the target; others (data from elsewhere)
    // are added one by one, or, when there are many, as the box around them.
    std::vector<POINT> vecOutside;
    // Starts inside out, so the first point found sets all four sides.
    CRect rcOutside(LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN);
    POSITION pos = cells.m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        cells.m_mapCells.GetNextAssoc(pos, nKey, pCell);
        // Added in 64 bits, so a large offset can't wrap round and pass the range check below.
        const LONGLONG c = (LONGLONG)(LONG)(DWORD)(nKey & 0xFFFFFFFF) + szOffset.cx;
        const LONGLONG r = (LONGLONG)(LONG)(DWORD)((unsigned __int64)nKey >> 32) + szOffset.cy;
        if (pCell == nullptr || c < 0 || r < 0 || c >= nColumns || r >= nRows)
            continue;
        if (arrTarget.CellRangeArrayContainsPoint((LONG)c, (LONG)r))
            continue;
        vecOutside.push_back(POINT{(LONG)c, (LONG)r});
        rcOutside.left = std::min(rcOutside.left, (LONG)c);
        rcOutside.top = std::min(rcOutside.top, (LONG)r);
        rcOutside.right = std::max(rcOutside.right, (LONG)c);
        rcOutside.bottom = std::max(rcOutside.bottom, (LONG)r);
    }
    // The box may take in cells the store never touches; they are merely kept and restored as
    // well.
    if (vecOutside.size() > 64)
        arrArea += rcOutside;
    else
        for (const POINT& pt : vecOutside)
            arrArea += pt;
    return arrArea;
}
