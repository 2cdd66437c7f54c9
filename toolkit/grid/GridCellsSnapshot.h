// What a paste or a drop may overwrite, kept before the first cell is written, so that a store
// that fails part way puts the grid back as it was: the cells of the area (as clones) and the
// merged blocks that meet it.
#pragma once

#include "CExtGridWnd.h"

#include <map>
#include <utility>

class CExtGridCellsSnapshot
{
public:
    // Takes the cells of the area; IsTaken is false when a clone could not be made.
    CExtGridCellsSnapshot(CExtGridWnd& wnd, const GridCellRangeArray& arrArea);
    bool IsTaken() const { return m_bTaken; }
    // Breaks every merged block in the area, empties it, stores the clones again and makes
    // the blocks it met before once more.
    void Restore();

    // The area a store of the read cells at their positions plus the offset touches: the
    // target ranges and each cell's target inside the grid that lies outside them.
    static GridCellRangeArray StoreArea(const CExtGridWnd& wnd, const CExtGridAccmdRange& cells,
                                        const GridCellRangeArray& arrTarget, SIZE szOffset);

private:
    CExtGridWnd& m_wnd;
    GridCellRangeArray m_arrArea;
    CExtGridWnd::for_each_accmd_range_t m_cells;
    std::map<std::pair<LONG, LONG>, CSize> m_mapBlocks; // main cell -> span
    bool m_bTaken = false;
};
