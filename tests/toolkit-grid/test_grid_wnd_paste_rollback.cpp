// Own-format data from elsewhere that a grid refuses or cannot store: counts of ranges and cells
// above what the grid holds are refused with the grid unchanged, and a paste or a drop whose
// storing fails part way leaves every cell and merged block as it was.
#include "GridClipboardSupport.h"

#include <framework/ole.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gridclip::Cell;

namespace
{
constexpr DWORD kInternalPaste = 0x10000;
constexpr DWORD kDropCells = 0x2;

struct RollbackDragData
{
    COleDataSource source;
    COleDataObject object;
    RollbackDragData(UINT nFormat, HGLOBAL hBlock)
    {
        source.CacheGlobalData((CLIPFORMAT)nFormat, hBlock);
        object.Attach(source.GetInterface(), TRUE);
    }
};

// A 4 x 3 grid: A B C . / . D[2x1] (E under it) . / . . . F, the focus on (1, 0).
void RollbackFill(gridclip::Grid& g)
{
    g.Put(0, 0, "A");
    g.Put(1, 0, "B");
    g.Put(2, 0, "C");
    g.Put(1, 1, "D");
    g.Put(2, 1, "E");
    g.Put(3, 2, "F");
    ASSERT_TRUE(g.grid.SetCellJoin(2, 1, 1, 1, 0, 0, false));
    g.grid.FocusSet(POINT{1, 0}, false, false, false, false);
}

std::vector<RECT> RollbackSingleCells(int n)
{
    std::vector<RECT> ranges;
    for (int i = 0; i < n; ++i)
        ranges.push_back(RECT{i % 3, i / 3, i % 3, i / 3});
    return ranges;
}
} // namespace

// A paste of the internal block whose storing fails at any of its four cells: the
// result is false and every cell, the merged block it broke, the selection and the focus are as
// before. The block: P Q / R S from (5, 7)-(6, 8) with a cell T outside its ranges, so a store
// also writes where no range points.
TEST(GridWndPasteRollback, APasteThatCannotStoreLeavesTheGridTable)
{
    for (int nFailAt : {0, 1, 2, 3})
    {
        SCOPED_TRACE("failing at store " + std::to_string(nFailAt));
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(4, 3));
        RollbackFill(g);
        const std::string strBefore = g.Dump();
        ASSERT_EQ("A B C ./. D[2x1] E ./. . . F", strBefore);
        const std::string strSelectedBefore = g.Selected();
        g.grid.m_hGlobalInternal =
            gridclip::OwnFormatBlock(false, 0, {}, {5, 7, 6, 8}, {{5, 7, 6, 8}},
                                     {{5, 7, "P"}, {6, 7, "Q"}, {5, 8, "R"}, {7, 9, "T"}});
        g.grid.m_nStoresBeforeFailure = nFailAt;
        EXPECT_FALSE(g.grid.OnEditCommand(kInternalPaste, nullptr, false));
        EXPECT_EQ(strBefore, g.Dump());
        EXPECT_EQ(strSelectedBefore, g.Selected());
        EXPECT_EQ(1, g.grid.FocusGet().x);
        EXPECT_EQ(0, g.grid.FocusGet().y);
    }
    // Without a failure the same block lands: T at (3, 2) over F.
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(4, 3));
    RollbackFill(g);
    g.grid.m_hGlobalInternal = gridclip::OwnFormatBlock(false, 0, {}, {5, 7, 6, 8}, {{5, 7, 6, 8}},
                                                        {{5, 7, "P"}, {6, 7, "Q"}, {5, 8, "R"}, {7, 9, "T"}});
    EXPECT_TRUE(g.grid.OnEditCommand(kInternalPaste, nullptr, false));
    EXPECT_EQ("A P Q ./. R E ./. . . T", g.Dump());
}

// A drop from another grid (a copy and a move: the source is elsewhere) whose storing fails
// leaves the target grid as it was and reports no drop.
TEST(GridWndPasteRollback, AForeignDropThatCannotStoreLeavesTheGridTable)
{
    ASSERT_TRUE(AfxOleInit());
    for (DROPEFFECT effect : {DROPEFFECT_COPY, DROPEFFECT_MOVE})
        for (int nFailAt : {0, 1})
        {
            SCOPED_TRACE(std::string(effect == DROPEFFECT_COPY ? "copy" : "move") + ", failing at store "
                         + std::to_string(nFailAt));
            gridclip::Grid g;
            ASSERT_TRUE(g.Open(4, 3));
            RollbackFill(g);
            g.grid.ModifyGridStyleDnD(kDropCells, 0, false);
            const std::string strBefore = g.Dump();
            // P Q / R dragged from (5, 7)-(6, 8) of another grid, started on P: dropped on (1, 0).
            RollbackDragData data(g.grid.GetClipboardFormat(),
                                  gridclip::OwnFormatBlock(true, 0, {5, 7}, {5, 7, 6, 8}, {{5, 7, 6, 8}},
                                                           {{5, 7, "P"}, {6, 7, "Q"}, {5, 8, "R"}}));
            const POINT pt = g.CellCenter(1, 0);
            const DWORD dwKeys = effect == DROPEFFECT_COPY ? MK_CONTROL : 0;
            ASSERT_EQ(effect, g.grid.OnDragOver(&g.grid, &data.object, dwKeys, pt));
            g.grid.m_nStoresBeforeFailure = nFailAt;
            EXPECT_FALSE(g.grid.OnDrop(&g.grid, &data.object, effect, pt));
            EXPECT_EQ(strBefore, g.Dump());
            EXPECT_EQ(0u, g.grid.DragStateGet());
        }
}

// Counts of ranges and of cells are bounded by the grid's cells (a 3 x 3 grid: 9), in the
// clipboard form and in the drag form: above, the data is refused and the grid unchanged; at
// the bound it is taken. The cell counts come with as many cells, all inside their ranges.
TEST(GridWndPasteRollback, CountsAboveTheGridsCellsAreRefusedTable)
{
    ASSERT_TRUE(AfxOleInit());
    std::vector<Cell> tenCells;
    for (LONG i = 0; i < 10; ++i)
        tenCells.push_back(Cell{i, 0, "x"});
    const std::vector<Cell> nineCells(tenCells.begin(), tenCells.begin() + 9);
    struct Case
    {
        const char* name;
        RECT rcBounds;
        std::vector<RECT> ranges;
        std::vector<Cell> cells;
        bool bTaken;
    };
    const Case cases[] = {
        {"10 ranges of one cell, no cells", {0, 0, 2, 3}, RollbackSingleCells(10), {}, false},
        {"9 ranges of one cell, no cells", {0, 0, 2, 2}, RollbackSingleCells(9), {}, true},
        {"10 cells in a range of 10", {0, 0, 9, 0}, {{0, 0, 9, 0}}, tenCells, false},
        {"9 cells in a range of 10", {0, 0, 9, 0}, {{0, 0, 9, 0}}, nineCells, true},
    };
    for (const Case& c : cases)
        for (bool bDragForm : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (bDragForm ? ", dropped" : ", pasted"));
            gridclip::Grid g;
            ASSERT_TRUE(g.Open(3, 3));
            g.Put(1, 1, "M");
            g.grid.FocusSet(POINT{0, 0}, false, false, false, false);
            const std::string strBefore = g.Dump();
            HGLOBAL hBlock = gridclip::OwnFormatBlock(bDragForm, 0, {0, 0}, c.rcBounds, c.ranges, c.cells);
            bool bTaken = false;
            if (bDragForm)
            {
                g.grid.ModifyGridStyleDnD(kDropCells, 0, false);
                RollbackDragData data(g.grid.GetClipboardFormat(), hBlock);
                const POINT pt = g.CellCenter(0, 0);
                const DROPEFFECT effect = g.grid.OnDragOver(&g.grid, &data.object, MK_CONTROL, pt);
                if (effect != DROPEFFECT_NONE)
                {
                    bTaken = g.grid.OnDrop(&g.grid, &data.object, effect, pt);
                }
                else
                {
                    EXPECT_EQ(-1, g.grid.m_nDropColNo) << "no outline for refused data";
                }
            }
            else
            {
                g.grid.m_hGlobalInternal = hBlock;
                bTaken = g.grid.OnEditCommand(kInternalPaste, nullptr, false);
            }
            EXPECT_EQ(c.bTaken, bTaken);
            if (!c.bTaken)
            {
                EXPECT_EQ(strBefore, g.Dump());
            }
            else if (!c.cells.empty())
            {
                EXPECT_EQ("x x x/. M ./. . .", g.Dump());
            }
        }
}

// A pasted 2 x 2 block whose main cell lands on a covered cell of a block already there: the
// block there is broken and the pasted block is made again where its main cell lands (it was
// made again at the old block's main cell, which then still covered the pasted cell).
TEST(GridWndPasteRollback, APastedBlockIsMadeWhereItsMainCellLands)
{
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(5, 4));
    g.Put(1, 1, "O");
    for (POINT pt : {POINT{2, 1}, POINT{3, 1}, POINT{1, 2}, POINT{2, 2}, POINT{3, 2}})
        g.Put(pt.x, pt.y, "");
    ASSERT_TRUE(g.grid.SetCellJoin(2, 2, 1, 1));
    ASSERT_EQ(". . . . ./. O[2x2] _ _ ./. _ _ _ ./. . . . .", g.Dump());
    g.grid.FocusSet(POINT{1, 0}, false, false, false, false);
    // Of the range (5, 7)-(6, 8) of some grid only M at (6, 8) came, heading a 2 x 2 block: it
    // lands on (2, 1), which the block at (1, 1) covers.
    g.grid.m_hGlobalInternal =
        gridclip::OwnFormatBlock(false, 0, {}, {5, 7, 6, 8}, {{5, 7, 6, 8}}, {{6, 8, "M", 2, 2}});
    ASSERT_TRUE(g.grid.OnEditCommand(kInternalPaste, nullptr, false));
    EXPECT_EQ(". . . . ./. O M[2x2] _ ./. _ _ _ ./. . . . .", g.Dump());
}
