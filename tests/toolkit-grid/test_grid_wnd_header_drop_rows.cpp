// Dropping row headers: removing a row by dropping its header outside the grid (with the order
// that sorts the columns by rows sorted again only when another rule is left), and where a
// header dropped on the later half of another header puts its series, for rows and columns.
#include "GridHeaderTestSupport.h"
#include "GridTestCell.h"

#include <CExtGridCell.h>
#include <CExtGridDataSortOrder.h>
#include <CExtGridWnd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr DWORD kRemoveRowByDrag = 0x800;

// A grid without a window: one left outer column and one top outer row of header cells; row r
// of column c holds rows[r][c].
struct HeaderDropFixture
{
    CExtGridWnd grid;
    explicit HeaderDropFixture(const std::vector<std::vector<const char*>>& rows)
    {
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterRowCountTopSet(1, false);
        grid.ColumnInsert(-1, (LONG)rows[0].size(), false);
        grid.RowInsert(-1, (LONG)rows.size(), false);
        for (LONG r = 0; r < (LONG)rows.size(); ++r)
        {
            grid.GetCell(0, r, -1, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet("Zeile");
            for (LONG c = 0; c < (LONG)rows[(size_t)r].size(); ++c)
                grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet(rows[(size_t)r][(size_t)c]);
        }
        for (LONG c = 0; c < (LONG)rows[0].size(); ++c)
            grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CGridTestTextCell))->TextSet("Spalte");
    }
    std::string Row(LONG r)
    {
        std::string s;
        for (LONG c = 0; c < grid.ColumnCountGet(); ++c)
        {
            CString str;
            if (CExtGridCell* p = grid.GetCell(c, r))
                p->TextGet(str);
            s += (LPCSTR)str;
        }
        return s;
    }
    std::string Column(LONG c)
    {
        std::string s;
        for (LONG r = 0; r < grid.RowCountGet(); ++r)
        {
            CString str;
            if (CExtGridCell* p = grid.GetCell(c, r))
                p->TextGet(str);
            s += (LPCSTR)str;
        }
        return s;
    }
    // The hit record of a header: row r's in the left outer column, or column c's in the top row.
    static CExtGridHitTestRecord RowHeader(LONG r, bool bLaterHalf = false)
    {
        return gridtest::OuterHeaderHit(false, 0, r, bLaterHalf);
    }
    static CExtGridHitTestRecord ColumnHeader(LONG c, bool bLaterHalf = false)
    {
        return gridtest::OuterHeaderHit(true, c, 0, bLaterHalf);
    }
};
} // namespace

// Dropping row 0's header outside the grid (GGSX_REMOVE_ROW_BY_DRAG) removes the row; when it
// was one of two rules of the order that sorts the columns, the columns are sorted again by the
// other rule; the only rule's row, or a row no rule names, sorts nothing again. The columns are
// sorted by rows 0 and 1, then row 1's texts are changed behind the order's back to "3 1 4 2".
TEST(GridWndHeaderDropRows, RemovingASortedRowByDragTable)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<LONG, bool>> rules;
        LONG nDropped;
        DWORD dwStyleEx;
        LONG nRows;
        const char* szRowOfTheNumbers; // "3142" untouched, "1234" sorted again
    };
    const Case cases[] = {
        {"one of two rules: sorted again by the other", {{0, true}, {1, true}}, 0, kRemoveRowByDrag, 2, "1234"},
        {"the only rule: not sorted again", {{0, true}}, 0, kRemoveRowByDrag, 2, "3142"},
        {"a row no rule names: not sorted again", {{0, true}, {1, true}}, 2, kRemoveRowByDrag, 2, "3142"},
        {"without the style bit nothing is removed", {{0, true}, {1, true}}, 0, 0, 3, "3142"},
        {"the column bit alone removes no row", {{0, true}, {1, true}}, 0, 0x400, 3, "3142"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeaderDropFixture f({{"a", "a", "b", "b"}, {"1", "2", "3", "4"}, {"w", "x", "y", "z"}});
        ASSERT_TRUE(f.grid.SortBy(true, gridtest::SortRulesOrder(c.rules), false, false, false));
        ASSERT_EQ("1234", f.Row(1));
        const char* const numbers[] = {"3", "1", "4", "2"};
        for (LONG col = 0; col < 4; ++col)
            f.grid.GetCell(col, 1)->TextSet(numbers[col]);
        f.grid.ModifyGridStyleEx(c.dwStyleEx, 0, false);
        f.grid.OnOuterCellDroppedOutside(HeaderDropFixture::RowHeader(c.nDropped));
        EXPECT_EQ(c.nRows, f.grid.RowCountGet());
        // The numbers' row is row 0 once row 0 is gone.
        EXPECT_EQ(c.szRowOfTheNumbers, f.Row(c.nRows == 2 && c.nDropped == 0 ? 0 : 1));
    }
}

// A header dropped on another header of its line: on the earlier half the series goes before
// the one dropped on, on the later half (hit flag bit 21) after it. Rows and columns hold
// "0 1 2 3" in order before the drop; the texts of column 0 (row 0) afterwards.
TEST(GridWndHeaderDropRows, DropOnTheLaterHalfPutsTheSeriesAfterTable)
{
    struct Case
    {
        const char* name;
        bool bRows;
        LONG nFrom, nOnto;
        bool bLaterHalf;
        const char* szOrder;
    };
    const Case cases[] = {
        {"row 0 on row 2's earlier half", true, 0, 2, false, "1023"},
        {"row 0 on row 2's later half", true, 0, 2, true, "1203"},
        {"row 3 on row 0's earlier half", true, 3, 0, false, "3012"},
        {"row 3 on row 0's later half", true, 3, 0, true, "0312"},
        {"row 1 on row 3's later half: to the end", true, 1, 3, true, "0231"},
        {"column 0 on column 2's earlier half", false, 0, 2, false, "1023"},
        {"column 0 on column 2's later half", false, 0, 2, true, "1203"},
        {"column 3 on column 0's later half", false, 3, 0, true, "0312"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeaderDropFixture f({{"0", "1", "2", "3"}, {"1", "x", "x", "x"}, {"2", "x", "x", "x"}, {"3", "x", "x", "x"}});
        ASSERT_EQ("0123", f.Row(0));
        ASSERT_EQ("0123", f.Column(0));
        if (c.bRows)
            f.grid.OnOuterCellDropped(HeaderDropFixture::RowHeader(c.nFrom),
                                      HeaderDropFixture::RowHeader(c.nOnto, c.bLaterHalf));
        else
            f.grid.OnOuterCellDropped(HeaderDropFixture::ColumnHeader(c.nFrom),
                                      HeaderDropFixture::ColumnHeader(c.nOnto, c.bLaterHalf));
        EXPECT_EQ(c.szOrder, c.bRows ? f.Column(0) : f.Row(0));
    }
}
