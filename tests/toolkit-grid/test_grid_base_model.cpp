// The grid base window's model on windows that are never created: counts and scrolling modes,
// outer extents, focus and selection areas through structure changes, and the selection list.
#include "GridSelectionTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <ExtPaintManager.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The paint manager holder's screen DPI for the scope's life.
class GridBaseDpiScope
{
public:
    // Both old values are copied in the initializer list, before the body changes the shared
    // holder. Reading them later would save the new DPI, and the destructor would then restore
    // nothing.
    explicit GridBaseDpiScope(int nDpi) : m_nDpiX(g_PaintManagerHolder.m_nDpiX), m_nDpiY(g_PaintManagerHolder.m_nDpiY)
    {
        g_PaintManagerHolder.SetScreenDpi(nDpi, nDpi);
    }
    // Puts the saved pair back on any exit from the scope, so a test that leaves early does not
    // pass its DPI on to the next one.
    ~GridBaseDpiScope() { g_PaintManagerHolder.SetScreenDpi(m_nDpiX, m_nDpiY); }

private:
    int m_nDpiX, m_nDpiY;
};

// Writes the areas in list order and with their bounds as stored, so a test comparing this text
// also checks order and direction: an area kept as (5,4,4,0) does not equal (4,0,5,4). An empty
// list gives an empty string.
std::string GridBaseAreasText(const std::vector<CRect>& areas)
{
    std::string s;
    for (const CRect& rc : areas)
        s += "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
             + std::to_string(rc.bottom) + ")";
    return s;
}
} // namespace

TEST(GridBaseModel, FreshWindowAndDefaultExtentsByDpi)
{
    {
        GridBaseDpiScope dpi(96);
        // Declared after the scope object, so the window is built under the chosen DPI and
        // destroyed before the old one returns.
        CExtGridBaseWnd grid;
        EXPECT_EQ(0, grid.ColumnCountGet());
        EXPECT_EQ(0, grid.RowCountGet());
        EXPECT_EQ(0, grid.OuterColumnCountLeftGet() + grid.OuterHeaderCountGet() + grid.OuterRowCountTopGet()
                         + grid.OuterRowCountBottomGet());
        EXPECT_EQ(0, grid.FrozenColumnCountLeftGet() + grid.FrozenColumnCountRightGet() + grid.FrozenRowCountTopGet()
                         + grid.FrozenRowCountBottomGet());
        EXPECT_EQ(-1, grid.FocusGet().x);
        EXPECT_EQ(-1, grid.FocusGet().y);
        EXPECT_EQ(0, grid.SelectionAreaCountGet());
        EXPECT_EQ(64, grid.DefaultColumnWidthGet());
        EXPECT_EQ(20, grid.DefaultRowHeightGet());
        // Outer extents never stored read as the defaults; with the check flag and no rows
        // (columns) they read 0.
        EXPECT_EQ(64, grid.OuterColumnWidthGet(true, 5, false));
        EXPECT_EQ(0, grid.OuterColumnWidthGet(true, 5, true));
        EXPECT_EQ(0, grid.OuterRowHeightGet(false, 0, true));
        // The window still has no outer columns, so an extent can be stored for an index beyond
        // the current count and read back while the check flag is off.
        grid.OuterColumnWidthSet(true, 5, 33);
        EXPECT_EQ(33, grid.OuterColumnWidthGet(true, 5, false));
        EXPECT_EQ(64, grid.OuterColumnWidthGet(false, 5, false)); // the other side's map
        // The one flag set here clears the left side's stored widths, so index 5 falls back from
        // 33 to the default 64.
        grid.OuterExtentsReset(true, false, false, false);
        EXPECT_EQ(64, grid.OuterColumnWidthGet(true, 5, false));
    }
    {
        GridBaseDpiScope dpi(120);
        CExtGridBaseWnd grid;
        // The defaults follow the DPI: 64 * 120 / 96 = 80 for the width and 20 * 120 / 96 = 25 for
        // the height.
        EXPECT_EQ(80, grid.DefaultColumnWidthGet());
        EXPECT_EQ(25, grid.DefaultRowHeightGet());
    }
}

TEST(GridBaseModel, UnboundedCountSwitchesTheScrollMode)
{
    CExtGridBaseWnd grid;
    // The setter answers the count it replaces: 0 on a fresh window here, and -1 when the count
    // goes back to 5 below.
    EXPECT_EQ(0, grid.ColumnCountSet(-1, false));
    EXPECT_EQ(3, grid.GetScrollMode(true));
    EXPECT_EQ(-1, grid.ColumnCountGet());
    EXPECT_FALSE(grid.ColumnInsert(0, 1, false)); // an unbounded axis takes no insertion
    EXPECT_EQ(-1, grid.ColumnCountSet(5, false));
    EXPECT_EQ(2, grid.GetScrollMode(true));
    EXPECT_EQ(5, grid.ColumnCountGet());
    // The style the other way round: mode 3 makes the count -1, leaving it makes it 0.
    grid.ModifyScrollItemStyle(0x0C, 0, false);
    // The vertical mode sits two bits above the horizontal one, so 0x0C is mode 3 for rows and
    // 0x08 is mode 2.
    EXPECT_EQ(-1, grid.RowCountGet());
    grid.ModifyScrollItemStyle(0x08, 0x0C, false);
    EXPECT_EQ(0, grid.RowCountGet());
    // The two style changes above touched the row bits, so the column count set earlier must still
    // be 5.
    EXPECT_EQ(5, grid.ColumnCountGet());
}

TEST(GridBaseModel, StructureChangesMoveFocusAndAreas)
{
    // One structure change with the state before and after it. bColumns picks the axis and bInsert
    // the direction, so the same checks serve all four operations.
    struct Case
    {
        const char* name;
        bool bColumns, bInsert;
        LONG nColumns, nRows; // counts before
        POINT ptFocus;
        std::vector<CRect> areas;
        // A count of -1 removes from nAt to the end of the axis.
        LONG nAt, nCount;
        // An insertion answers 1 for success, whatever its count, while a removal answers how many
        // columns or rows went.
        LONG nResult;
        POINT ptFocusAfter;
        std::vector<CRect> areasAfter;
    };
    // An insertion shifts indexes at or after nAt: focus row 3 becomes 5 when 2 rows go in at 3. A
    // removal drops areas lying wholly inside it, and a bound inside it moves to the first removed
    // index. With columns 1..2 gone, area 0..2 becomes 0..1 and 3..5 becomes 1..3. If that index
    // no longer exists, the bound takes the new last one: rows 1..5 become 1..3 when rows 4 and 5
    // of 6 go. A focus inside the removed part becomes (-1, -1).
    const Case cases[] = {
        {"2 columns inserted at 1 of 4", true, true, 4, 3, {3, 0}, {CRect(0, 0, 2, 0)}, 1, 2, 1, {5, 0},
         {CRect(0, 0, 4, 0)}},
        {"columns 1..2 of 6 removed", true, false, 6, 3, {4, 1},
         {CRect(1, 0, 2, 0), CRect(0, 0, 2, 0), CRect(3, 0, 5, 0)}, 1, 2, 2, {2, 1},
         {CRect(0, 0, 1, 0), CRect(1, 0, 3, 0)}},
        {"2 rows inserted at 3", false, true, 5, 10, {0, 3}, {CRect(0, 1, 4, 6), CRect(0, 0, 4, 2)}, 3, 2, 1, {0, 5},
         {CRect(0, 1, 4, 8), CRect(0, 0, 4, 2)}},
        {"rows 3..5 of 10 removed", false, false, 5, 10, {1, 4},
         {CRect(0, 3, 4, 5), CRect(0, 2, 4, 8), CRect(0, 4, 4, 9)}, 3, 3, 3, {-1, -1},
         {CRect(0, 2, 4, 5), CRect(0, 3, 4, 6)}},
        {"the last rows removed: bounds inside go to the new last row", false, false, 2, 6, {0, 1},
         {CRect(0, 1, 1, 5)}, 4, -1, 2, {0, 1}, {CRect(0, 1, 1, 3)}},
        {"all columns removed", true, false, 3, 3, {1, 1}, {CRect(0, 0, 2, 2)}, 0, -1, 3, {-1, -1}, {}},
        {"nothing to remove at the end", true, false, 3, 3, {1, 1}, {}, 3, 1, 0, {1, 1}, {}},
    };
    for (const Case& c : cases)
    {
        CExtGridBaseWnd grid;
        // 0x0A is mode 2 on both axes (2 for columns, 2 shifted left by two for rows), the mode
        // that goes with a bounded count.
        grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_MULTI_AREA | 0x0A, 0, false);
        grid.ColumnCountSet(c.nColumns, false);
        grid.RowCountSet(c.nRows, false);
        grid.FocusSet(c.ptFocus, false, false, false, false);
        // Index -1 appends, so the areas keep the order of the table, which the text comparison
        // below depends on.
        for (const CRect& rc : c.areas)
            grid.SelectionAreaInsert(-1, rc, false);
        const LONG nResult = c.bInsert ? (c.bColumns ? grid.ColumnInsert(c.nAt, c.nCount, false)
                                                     : grid.RowInsert(c.nAt, c.nCount, false))
                                       : (c.bColumns ? grid.ColumnRemove(c.nAt, c.nCount, false)
                                                     : grid.RowRemove(c.nAt, c.nCount, false));
        EXPECT_EQ(c.nResult, nResult) << c.name;
        EXPECT_EQ(c.ptFocusAfter.x, grid.FocusGet().x) << c.name;
        EXPECT_EQ(c.ptFocusAfter.y, grid.FocusGet().y) << c.name;
        // Areas left overlapping by a removal are not merged: rows 2..5 and 3..6 over the same
        // columns stay two entries.
        EXPECT_EQ(GridBaseAreasText(c.areasAfter), GridBaseAreasText(gridtest::SelectionAreas(grid))) << c.name;
    }
}

TEST(GridBaseModel, ToggleSelectionCountsAreas)
{
    CExtGridBaseWnd grid;
    grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_MULTI_AREA | CExtGridBaseWnd::GBS_SELECTION_TOGGLE
                                   | CExtGridBaseWnd::GBS_SELECTION_CELLS | 0x0A,
                               0, false);
    grid.ColumnCountSet(6, false);
    grid.RowCountSet(6, false);
    grid.SelectionAreaAdd(CRect(1, 1, 3, 3), false, false, false);
    grid.SelectionAreaAdd(CRect(2, 2, 2, 2), false, false, false);
    EXPECT_TRUE(grid.IsCellSelected(1, 1));
    EXPECT_FALSE(grid.IsCellSelected(2, 2));
    // Two areas cover this cell, and in toggle mode an even count means not selected, which is why
    // the check above is false.
    EXPECT_EQ(2, grid.SelectionCountAt(2, 2));
    // Row 2 has selected cells (1 and 3) though its middle cell is not.
    EXPECT_TRUE(grid.IsCellSelected(-1, 2));
    EXPECT_EQ(1, grid.SelectedCellStep(false, true, -1, 2)); // the first selected column of row 2
    // The step passes over column 2, where the two areas cancel out, and lands on column 3.
    EXPECT_EQ(3, grid.SelectedCellStep(false, true, 1, 2));
    EXPECT_EQ(-1, grid.SelectedCellStep(true, false, 2, 0)); // backward from row 0
    // Merging the inner area into the outer one would select cell (2, 2) again, so normalizing has
    // to leave both entries.
    grid.SelectionAreasNormalize();
    EXPECT_EQ(2, grid.SelectionAreaCountGet()); // nested areas stay
    // Two equal areas vanish together.
    grid.SelectionAreaAdd(CRect(4, 4, 5, 5), false, false, false);
    // The same rectangle with its corners swapped, so the pair is found equal only if the bounds
    // are ordered before comparing.
    grid.SelectionAreaAdd(CRect(5, 5, 4, 4), false, false, false);
    // This counts list entries, not visible selection: the equal pair cancels on screen but is
    // still stored until the list is normalized.
    EXPECT_EQ(4, grid.SelectionAreaCountGet());
    EXPECT_TRUE(grid.SelectionAreasNormalize());
    EXPECT_EQ("(1,1,3,3)(2,2,2,2)", GridBaseAreasText(gridtest::SelectionAreas(grid)));
    // The set of selected cells: the toggle of the areas.
    GridCellRangeArray ranges;
    grid.SelectionRangesBuild(ranges);
    // The outer area has 3 * 3 = 9 cells, and the inner one takes out the middle, which leaves 8.
    EXPECT_EQ(8, ranges.CellCountGet());
    EXPECT_FALSE(ranges.CellRangeArrayContainsPoint(2, 2));
}

TEST(GridBaseModel, NormalSelectionMergesTouchingAreas)
{
    struct Case
    {
        const char* name;
        std::vector<CRect> areas;
        const char* after;
    };
    // Without the toggle style an overlap adds nothing, so areas can be joined when the union is a
    // rectangle. Rows 0..1 and 2..5 touch because 1 + 1 = 2, while 0..1 and 3..5 leave row 2
    // between them. The last case shows that list order matters: an earlier area lying inside a
    // later one is kept, although the reverse order is reduced to one entry.
    const Case cases[] = {
        {"same columns, touching rows", {CRect(0, 0, 3, 1), CRect(0, 2, 3, 5)}, "(0,0,3,5)"},
        {"same columns, a row apart", {CRect(0, 0, 3, 1), CRect(0, 3, 3, 5)}, "(0,0,3,1)(0,3,3,5)"},
        {"same rows, overlapping columns", {CRect(0, 0, 2, 3), CRect(2, 0, 5, 3)}, "(0,0,5,3)"},
        {"one inside the other", {CRect(0, 0, 5, 5), CRect(1, 1, 2, 2)}, "(0,0,5,5)"},
        {"equal areas: one stays", {CRect(0, 0, 1, 1), CRect(1, 1, 0, 0), CRect(3, 3, 4, 4)},
         "(0,0,1,1)(3,3,4,4)"},
        {"same columns, starting above and ending below: stays beside", {CRect(0, 2, 3, 3), CRect(0, 0, 3, 5)},
         "(0,2,3,3)(0,0,3,5)"},
    };
    for (const Case& c : cases)
    {
        CExtGridBaseWnd grid;
        grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_MULTI_AREA | 0x0A, 0, false);
        grid.ColumnCountSet(8, false);
        grid.RowCountSet(8, false);
        for (const CRect& rc : c.areas)
            grid.SelectionAreaInsert(-1, rc, false);
        grid.SelectionAreasNormalize();
        EXPECT_EQ(c.after, GridBaseAreasText(gridtest::SelectionAreas(grid))) << c.name;
    }
}

TEST(GridBaseModel, SelectingWithoutSeveralAreasKeepsOne)
{
    CExtGridBaseWnd grid;
    grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_CELLS | CExtGridBaseWnd::GBS_SELECTION_FOCUS_TO_CORNER
                                   | 0x0A,
                               0, false);
    grid.ColumnCountSet(8, false);
    grid.RowCountSet(8, false);
    grid.SelectionAreaAdd(CRect(0, 0, 1, 1), false, false, false);
    // With the several-areas style off, this second area takes the place of the first instead of
    // joining it.
    grid.SelectionAreaAdd(CRect(3, 3, 4, 5), false, false, false);
    EXPECT_EQ("(3,3,4,5)", GridBaseAreasText(gridtest::SelectionAreas(grid)));
    EXPECT_EQ(4, grid.FocusGet().x); // the focus went to the range's last corner
    EXPECT_EQ(5, grid.FocusGet().y);
    // Selecting by kind: whole rows take every column.
    grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_ROWS, CExtGridBaseWnd::GBS_SELECTION_MASK, false);
    // Only the row of the point shapes the area: row 6 across columns 0..7 of the 8, whatever the
    // column 2.
    grid.SelectCellByKind(POINT{2, 6}, true, false, false);
    EXPECT_EQ("(0,6,7,6)", GridBaseAreasText(gridtest::SelectionAreas(grid)));
    // Clearing keeps the focus cell selected when asked.
    grid.SelectionClear(true, false);
    EXPECT_EQ("(0,6,7,6)", GridBaseAreasText(gridtest::SelectionAreas(grid)));
    grid.SelectionClear(false, false);
    EXPECT_EQ(0, grid.SelectionAreaCountGet());
}

TEST(GridBaseModel, FrozenCountsFitTheAxis)
{
    struct Case
    {
        LONG nLeft, nRight, nColumns;
        int nModeH;
        LONG nLeftAfter, nRightAfter;
    };
    // When the two sides ask for more than the axis has, both give way until the sum fits. For 3 +
    // 2 of 4 the right side loses one, giving 3 and 1; for 3 + 3 of 3 the left loses one and the
    // right two, giving 2 and 1. Mode 0 or an axis without columns leaves no frozen columns.
    const Case cases[] = {
        {3, 2, 4, 2, 3, 1}, {3, 2, 10, 2, 3, 2}, {3, 3, 3, 1, 2, 1}, {0, 5, 3, 1, 0, 3}, {2, 2, 10, 0, 0, 0}, {2, 2, 0, 2, 0, 0},
    };
    for (const Case& c : cases)
    {
        CExtGridBaseWnd grid;
        grid.ModifyScrollItemStyle((DWORD)c.nModeH | 0x08, 0, false);
        grid.ColumnCountSet(c.nColumns, false);
        grid.RowCountSet(5, false);
        grid.FrozenColumnCountLeftSet(c.nLeft, false);
        grid.FrozenColumnCountRightSet(c.nRight, false);
        LONG nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
        // The order is left, top, right, bottom, so the two column counts are the first and third
        // arguments.
        grid.FrozenCountsGet(nLeft, nTop, nRight, nBottom);
        EXPECT_EQ(c.nLeftAfter, nLeft) << c.nLeft << "+" << c.nRight << " of " << c.nColumns;
        EXPECT_EQ(c.nRightAfter, nRight) << c.nLeft << "+" << c.nRight << " of " << c.nColumns;
    }
}

// Splitting areas into single columns and then single rows keeps each area's place, the first
// piece where the area was; index -1 answers the bounding rectangle of all areas, each ordered
// first, and no areas or an index past the end answer (-1, -1, -1, -1).
TEST(GridBaseModel, SplittingAreasAndTheirBoundingRectangle)
{
    struct Case
    {
        const char* name;
        std::vector<CRect> areas; // added as they are (toggle mode merges nothing)
        bool bByColumns, bByRows;
        const char* pSplit;   // the areas after splitting
        const char* pBounds;  // index -1 before splitting
    };
    // Splitting by both gives the cells column by column, since rows are cut from the column
    // pieces: (1,1), (1,2), (2,1), (2,2). A piece comes out with ordered bounds, but with both
    // flags off a reversed area stays as given. For the bounds, (5,4,4,0) counts as (4,0,5,4),
    // which together with (1,1,3,2) makes (1,0,5,4).
    const Case cases[] = {
        {"no areas", {}, true, true, "", "(-1,-1,-1,-1)"},
        {"by columns", {CRect(1, 1, 3, 2)}, true, false, "(1,1,1,2)(2,1,2,2)(3,1,3,2)", "(1,1,3,2)"},
        {"by rows", {CRect(1, 1, 3, 2)}, false, true, "(1,1,3,1)(1,2,3,2)", "(1,1,3,2)"},
        {"neither", {CRect(1, 1, 3, 2)}, false, false, "(1,1,3,2)", "(1,1,3,2)"},
        {"columns, then rows", {CRect(1, 1, 2, 2)}, true, true, "(1,1,1,1)(1,2,1,2)(2,1,2,1)(2,2,2,2)", "(1,1,2,2)"},
        {"an area given right to left", {CRect(3, 0, 1, 0)}, true, false, "(1,0,1,0)(2,0,2,0)(3,0,3,0)", "(1,0,3,0)"},
        {"two areas keep their order", {CRect(0, 0, 1, 0), CRect(4, 4, 4, 5)}, true, false,
         "(0,0,0,0)(1,0,1,0)(4,4,4,5)", "(0,0,4,5)"},
        {"a single cell and a row", {CRect(0, 0, 0, 0), CRect(3, 3, 2, 3)}, true, true, "(0,0,0,0)(2,3,2,3)(3,3,3,3)",
         "(0,0,3,3)"},
        {"bounds over reversed areas", {CRect(1, 1, 3, 2), CRect(5, 4, 4, 0)}, false, false, "(1,1,3,2)(5,4,4,0)",
         "(1,0,5,4)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtGridBaseWnd grid;
        grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_MULTI_AREA | CExtGridBaseWnd::GBS_SELECTION_TOGGLE
                                       | CExtGridBaseWnd::GBS_SELECTION_CELLS | 0x0A,
                                   0, false);
        grid.ColumnCountSet(8, false);
        grid.RowCountSet(8, false);
        for (const CRect& rc : c.areas)
            grid.SelectionAreaAdd(rc, false, false, false);
        // The index checks below use the table's size, so the case stops here if adding an area
        // merged or dropped an entry.
        ASSERT_EQ((INT)c.areas.size(), grid.SelectionAreaCountGet());
        RECT rcBounds;
        EXPECT_EQ(!c.areas.empty(), grid.SelectionAreaGet(rcBounds, false, -1));
        // The rectangle is read even when the call answered false, which works because a failed
        // call still fills it with -1.
        EXPECT_EQ(c.pBounds, GridBaseAreasText({CRect(rcBounds)}));
        RECT rcPast;
        EXPECT_FALSE(grid.SelectionAreaGet(rcPast, true, (INT)c.areas.size()));
        EXPECT_EQ("(-1,-1,-1,-1)", GridBaseAreasText({CRect(rcPast)}));
        // Splitting comes after the bounds are read, since it rewrites the list that they are
        // computed from.
        grid.SelectionAreasSplit(c.bByColumns, c.bByRows);
        EXPECT_EQ(c.pSplit, GridBaseAreasText(gridtest::SelectionAreas(grid)));
    }
}

TEST(GridBaseModel, SelectionStyleAndEmptySelection)
{
    struct Case { DWORD dwStyle; DWORD dwSelection; };
    // The expected value is the style masked with 0xB800. 0xFFFF therefore gives 0xB800,
    // 0x01204700 gives 0 because none of its bits are in the mask, and 0x20009800 keeps 0x9800.
    const Case cases[] = {
        {0x00000000, 0x0000}, {0x00000800, 0x0800}, {0x00001000, 0x1000}, {0x00002000, 0x2000},
        {0x00003000, 0x3000}, {0x00008000, 0x8000}, {0x0000B800, 0xB800}, {0x0000FFFF, 0xB800},
        {0x01204700, 0x0000}, {0xFFFFFFFF, 0xB800}, {0x20009800, 0x9800},
    };
    for (const Case& c : cases)
    {
        CExtGridBaseWnd grid;
        // Adding the bits and removing their complement makes the style exactly dwStyle, whatever
        // a new window starts with.
        grid.ModifyScrollItemStyle(c.dwStyle, ~c.dwStyle, false);
        ASSERT_EQ(c.dwStyle, grid.GetScrollItemStyle());
        EXPECT_EQ(c.dwSelection, grid.GetSelectionStyle()) << std::hex << c.dwStyle;
    }

    CExtGridBaseWnd grid;
    grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_MULTI_AREA | CExtGridBaseWnd::GBS_SELECTION_TOGGLE
                                   | CExtGridBaseWnd::GBS_SELECTION_CELLS | 0x0A,
                               0, false);
    grid.ColumnCountSet(4, false);
    grid.RowCountSet(4, false);
    EXPECT_TRUE(grid.IsSelectionEmpty());
    grid.SelectionAreaAdd(CRect(1, 1, 2, 2), false, false, false);
    EXPECT_FALSE(grid.IsSelectionEmpty());
    grid.SelectionAreaAdd(CRect(0, 0, 0, 0), false, false, false);
    EXPECT_FALSE(grid.IsSelectionEmpty());
    grid.SelectionClear(false, false);
    EXPECT_TRUE(grid.IsSelectionEmpty());
}

TEST(GridBaseModel, SelectedRowsOfAColumn)
{
    CExtGridBaseWnd grid;
    grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_MULTI_AREA | CExtGridBaseWnd::GBS_SELECTION_TOGGLE
                                   | CExtGridBaseWnd::GBS_SELECTION_CELLS | 0x0A,
                               0, false);
    grid.ColumnCountSet(4, false);
    grid.RowCountSet(8, false);
    grid.SelectionAreaAdd(CRect(1, 2, 1, 2), false, false, false);
    // Covers columns 0..2 and rows 5..6 once ordered, so column 1 gets rows 5 and 6 from here and
    // row 2 from the area before.
    grid.SelectionAreaAdd(CRect(2, 6, 0, 5), false, false, false); // given right to left, bottom to top
    grid.SelectionAreaAdd(CRect(3, 7, 3, 7), false, false, false);
    struct Case
    {
        LONG nColNo;
        std::vector<LONG> rows; // every selected row of the column, top to bottom
    };
    // Columns -1 and 4 lie just outside the 4 columns and must answer no row at all.
    const Case cases[] = {
        {0, {5, 6}}, {1, {2, 5, 6}}, {2, {5, 6}}, {3, {7}}, {-1, {}}, {4, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<LONG> rows;
        // The limit of 10 ends the walk if a step fails to advance. With 8 rows a correct walk
        // stops on -1 well before it.
        for (LONG n = grid.FirstRowInColumn(c.nColNo); n >= 0 && rows.size() < 10; n = grid.StepRowForward(c.nColNo, n))
            rows.push_back(n);
        EXPECT_EQ(c.rows, rows) << c.nColNo;
    }
    EXPECT_EQ(-1, grid.StepRowForward(1, 7)); // from the last row
    EXPECT_EQ(-1, grid.StepRowForward(1, 8)); // from past the end
    EXPECT_EQ(5, grid.StepRowForward(1, 3));  // from a row that is not selected
}
