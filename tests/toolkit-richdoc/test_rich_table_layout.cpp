// Laying tables out: the grid of rows, cells and spans, the fitting of columns into a width
// (minimum widths, percentages, room left), spacings, rows that a tall spanning cell
// stretches, the row's right edge, the grid's bound, and nesting. Every character measures
// 7 pixels; a line is the DC font's height H, its advance A = H plus the external leading.
#include "richdoc_layout_util.h"

#include "ExtRichLayoutFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

bool TableLayout(RichLayoutDoc& doc, const std::string& strHtml)
{
    if (!doc.Load(strHtml.c_str()))
        return false;
    doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
    return true;
}

std::string TableRect(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

std::string TableRect(LONG l, LONG t, LONG r, LONG b)
{
    return TableRect(RECT{ l, t, r, b });
}

std::string TableInts(const CExtArray<int>& arr)
{
    std::string s;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        s += (s.empty() ? "" : " ") + std::to_string(arr[i]);
    return s;
}

template <class T>
void TableSet(CExtArray<T>& arr, const std::vector<T>& arrValues)
{
    arr.SetSize(static_cast<INT_PTR>(arrValues.size()));
    for (size_t i = 0; i < arrValues.size(); ++i)
        arr[static_cast<INT_PTR>(i)] = arrValues[i];
}

// A grid of one row whose columns have the given preferred and minimum widths and
// percentages (0: none).
void TableColumns(CExtRichTableLayout& grid, const std::vector<int>& arrWidths, const std::vector<int>& arrMin,
                  const std::vector<double>& arrPercent)
{
    grid.SetGridSize(static_cast<int>(arrWidths.size()), 1);
    TableSet(grid.m_arrColumnWidths, arrWidths);
    TableSet(grid.m_arrColumnMinWidths, arrMin);
    TableSet(grid.m_arrColumnPercents, arrPercent);
}

} // namespace

TEST(RichTableLayout, ColumnWidthsFitTheWidth)
{
    struct Case
    {
        const char* strName;
        std::vector<int> arrWidths, arrMin;
        std::vector<double> arrPercent;
        LONG nAvailable;
        bool bWidthGiven;
        const char* strWidths;
    };
    const Case cases[] = {
        // 160 wanted, 60 there: the slack (80) is less than what is missing (100): both at
        // their minimum, never below, whatever overflows.
        { "minimum 50 and 30 in 60", { 100, 60 }, { 50, 30 }, { 0, 0 }, 60, true, "50 30" },
        // 30 missing of a slack of 50 + 30: 50 * 30 / 80 = 18.75 -> 19, 30 * 30 / 80 = 11.25 -> 11.
        { "shrunk by their slack", { 100, 60 }, { 50, 30 }, { 0, 0 }, 130, true, "81 49" },
        // 60% of 200 and the rest of the hundred: 40%.
        { "60% and 60%", { 10, 10 }, { 0, 0 }, { 0.6, 0.6 }, 200, true, "120 80" },
        // 45 pixels left over two columns: 23 and 22.
        { "room shared, the odd pixel first", { 40, 20 }, { 0, 0 }, { 0, 0 }, 105, true, "63 42" },
        // Without a width of its own the table takes no more than its columns want.
        { "no width: the preferred widths", { 40, 20 }, { 0, 0 }, { 0, 0 }, 500, false, "40 20" },
        // The room goes to the columns without a percentage.
        { "room to the column without percentage", { 10, 30 }, { 10, 10 }, { 0.5, 0 }, 100, true, "50 50" },
        // 10 missing: the column without a percentage gives its slack of 5, then the
        // percentage column the other 5.
        { "percentage columns give last", { 10, 40 }, { 10, 35 }, { 0.5, 0 }, 60, true, "25 35" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRichTableLayout grid;
        TableColumns(grid, c.arrWidths, c.arrMin, c.arrPercent);
        RichTableDistributeWidths(grid, c.nAvailable, c.bWidthGiven);
        EXPECT_EQ(TableInts(grid.m_arrColumnWidths), c.strWidths);
    }
    // The second 60% is cut to what the first one left.
    CExtRichTableLayout grid;
    TableColumns(grid, { 10, 10 }, { 0, 0 }, { 0.6, 0.6 });
    RichTableDistributeWidths(grid, 200, true);
    EXPECT_DOUBLE_EQ(grid.m_arrColumnPercents[1], 0.4);
}

TEST(RichTableLayout, GridRangesAndSpans)
{
    CExtRichTableLayout grid;
    grid.SetGridSize(3, 2);
    TableSet(grid.m_arrColumnWidths, { 10, 20, 30 });
    TableSet(grid.m_arrColumnMinWidths, { 1, 2, 3 });
    grid.GetRow(0)->m_nHeight = 5;
    grid.GetRow(1)->m_nHeight = 7;
    grid.GetRow(0)->m_nMinHeight = 4;
    grid.GetRow(1)->m_nMinHeight = 6;
    struct Case { const char* strName; int c0, r0, c1, r1; bool bWidths; std::string strRect; };
    const Case cases[] = {
        { "columns 1-2, both rows", 1, 0, 2, 1, true, TableRect(10, 0, 60, 12) },
        { "minimum widths and heights", 1, 1, 2, 1, false, TableRect(1, 4, 6, 10) },
        { "indices clamped to the grid", -3, -1, 9, 9, true, TableRect(0, 0, 60, 12) },
        { "a range that ends before it begins", 2, 0, 1, 1, true, TableRect(0, 0, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        EXPECT_EQ(TableRect(grid.GetCellRangeRect(c.c0, c.r0, c.c1, c.r1, c.bWidths)), c.strRect);
    }
    EXPECT_EQ(grid.SumColumnWidths(), 60);
    EXPECT_EQ(grid.SumColumnMinWidths(), 6);
    grid.ResetSpanSizes();
    grid.SetSpanSize(1, 0, SIZE{ 2, 0 });      // stored as at least (1, 1)
    grid.SetSpanSize(5, 5, SIZE{ 3, 3 });      // outside: ignored
    EXPECT_EQ(grid.GetSpanSize(1, 0).cx, 2);
    EXPECT_EQ(grid.GetSpanSize(1, 0).cy, 1);
    EXPECT_EQ(grid.GetSpanState(1, 0), 1);
    EXPECT_EQ(grid.GetSpanState(0, 0), 0);
    EXPECT_EQ(grid.GetSpanState(2, 1), 0);
    // Rows are made on request, with a null cell per column.
    EXPECT_EQ(grid.GetRow(3)->m_arrCells.GetSize(), 3);
    EXPECT_EQ(grid.GetGridSize().cy, 4);
}

TEST(RichTableLayout, SpansPlaceCellsOnTheGrid)
{
    RichLayoutDoc doc;
    const LONG H = doc.tm.tmHeight;
    // aa spans two columns; c spans two rows: the row below has no cell in column 0.
    ASSERT_TRUE(TableLayout(doc, "<table id=t><tr><td id=a colspan=2>aa<td id=b>b"
                                 "<tr><td id=c rowspan=2>c<td id=d>d<td id=e>e<tr><td id=f>f</table>"));
    CExtRichTableLayout* pGrid = doc.Id("t")->m_pTableLayout;
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->GetGridSize().cx, 3);
    EXPECT_EQ(pGrid->GetGridSize().cy, 3);
    struct Case { const char* strName; int c, r; const char* strId; };
    const Case cases[] = {
        { "a at 0,0", 0, 0, "a" }, { "covered by a", 1, 0, nullptr }, { "b pushed right", 2, 0, "b" },
        { "c at 0,1", 0, 1, "c" }, { "d", 1, 1, "d" }, { "e", 2, 1, "e" },
        { "covered by c", 0, 2, nullptr }, { "f pushed right", 1, 2, "f" }, { "nothing", 2, 2, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRichContentItem* pExpected = c.strId != nullptr ? doc.Id(c.strId) : nullptr;
        EXPECT_EQ(pGrid->GetRow(c.r)->m_arrCells[c.c], pExpected);
    }
    EXPECT_EQ(pGrid->GetSpanState(0, 0), 1);
    EXPECT_EQ(pGrid->GetSpanState(0, 1), 1);
    EXPECT_EQ(pGrid->GetSpanState(2, 1), 0);
    // Columns 1 and 2 are 7 wide from their cells, column 0 has none of its own. a (14) over
    // columns 0 and 1 (7): 7 missing, 3 each and 1 to the first: minimum widths 4 and 10; c (7)
    // over column 0 (4): 3 more, 7; then a's even share, 7 each, leaves them: 7, 10 and 7.
    // Rows one line high.
    struct Place { const char* strId; std::string strRect; };
    const Place places[] = {
        { "a", TableRect(0, 0, 17, H) }, { "b", TableRect(17, 0, 24, H) },
        { "c", TableRect(0, H, 7, 3 * H) }, { "d", TableRect(7, H, 17, 2 * H) },
        { "e", TableRect(17, H, 24, 2 * H) }, { "f", TableRect(7, 2 * H, 17, 3 * H) },
        { "t", TableRect(0, 0, 24, 3 * H) },
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.strId);
        EXPECT_EQ(TableRect(doc.Id(p.strId)->m_rcItem), p.strRect);
    }
}

TEST(RichTableLayout, SpansKeptToTheGrid)
{
    struct Case { const char* strName; const char* strHtml; LONG nColspan; LONG nRowspan; LONG nColumns; LONG nRows; };
    const Case cases[] = {
        { "rowspan 5 in two rows", "<table id=t><tr><td id=x rowspan=5>x<td>y<tr><td>z</table>", 1, 2, 2, 2 },
        { "rowspan 0 counts as 1", "<table id=t><tr><td id=x rowspan=0>x<tr><td>z</table>", 1, 1, 1, 2 },
        { "colspan 9 where the widest row has 2 cells", "<table id=t><tr><td id=x colspan=9>x<td>y</table>", 2, 1, 3, 1 },
        { "a huge rowspan", "<table id=t><tr><td id=x rowspan=2000000000>x</table>", 1, 1, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, c.strHtml));
        EXPECT_EQ(doc.Id("x")->Rare().m_sizeCellSpan.cx, c.nColspan);
        EXPECT_EQ(doc.Id("x")->Rare().m_sizeCellSpan.cy, c.nRowspan);
        const SIZE size = doc.Id("t")->m_pTableLayout->GetGridSize();
        EXPECT_EQ(size.cx, c.nColumns);
        EXPECT_EQ(size.cy, c.nRows);
    }
}

TEST(RichTableLayout, Spacings)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // Two cells "aa" (14) and "b" (7) in one row, then "c" below "aa".
    struct Case { const char* strName; const char* strTableAttrs; LONG xB; LONG yC; LONG cxTable; LONG cyTable; };
    const Case cases[] = {
        { "no spacing", "", 14, H, 21, 2 * H },
        // separate: (columns + 1) and (rows + 1) spacings of 3
        { "separate", "style='border-spacing:3px'", 3 + 14 + 3, 3 + H + 3, 21 + 9, 2 * H + 9 },
        { "collapse ignores border spacing", "style='border-spacing:3px;border-collapse:collapse'", 14, H, 21, 2 * H },
        // cell spacing between the columns and between the rows only
        { "cell spacing", "cellspacing=4", 14 + 4, H + 4, 21 + 4, 2 * H + 4 },
        { "both", "cellspacing=4 style='border-spacing:3px'", 3 + 14 + 4 + 3, 3 + H + 4 + 3, 21 + 4 + 9, 2 * H + 4 + 9 },
        { "caption-side, empty-cells and table-layout change nothing",
          "style='caption-side:bottom;empty-cells:hide;table-layout:fixed'", 14, H, 21, 2 * H },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t ") + c.strTableAttrs
                                         + "><tr><td id=a>aa<td id=b>b<tr><td id=c>c</table>"));
        EXPECT_EQ(doc.Id("b")->m_rcItem.left, c.xB);
        EXPECT_EQ(doc.Id("c")->m_rcItem.top, c.yC);
        const RECT& rc = doc.Id("t")->m_rcItem;
        EXPECT_EQ(TableRect(rc), TableRect(0, 0, c.cxTable, c.cyTable));
        // The measured size says the same.
        EXPECT_EQ(doc.Id("t")->m_sizeMeasured.cx, c.cxTable);
    }
}

TEST(RichTableLayout, RowsAndColumnsInTheDocument)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    struct Case { const char* strName; std::string strHtml; const char* strId; std::string strRect; };
    const Case cases[] = {
        // Preferred 63 and 35, minimum 28 and 14 in 50: 48 missing of a slack of 56:
        // 35 * 48 / 56 = 30, 21 * 48 / 56 = 18: columns 33 and 17, each word on its own line
        // (the second line's top one advance down, its external leading trimmed: 2H high).
        { "shrunk cells: the first", "<div style='width:50px'><table><tr><td id=a>aaaa bbbb<td id=b>cc dd</table></div>",
          "a", TableRect(0, 0, 33, 2 * H) },
        { "shrunk cells: the second", "<div style='width:50px'><table><tr><td id=a>aaaa bbbb<td id=b>cc dd</table></div>",
          "b", TableRect(33, 0, 50, 2 * H) },
        // 75% of 200 and the 25% left.
        { "75% and 75%", "<table style='width:200px'><tr><td width=75%>a<td id=b width=75%>b</table>", "b",
          TableRect(150, 0, 200, H) },
        // Row 1 and 2 are H high; the spanning cell is 2H + 5: rows H + 3 and H + 2.
        { "a tall spanning cell: its rectangle",
          "<table><tr><td id=a rowspan=2 style='height:" + std::to_string(2 * H + 5) + "px'>x<td id=b>y<tr><td id=c>z</table>",
          "a", TableRect(0, 0, 7, 2 * H + 5) },
        { "a tall spanning cell: the first row",
          "<table><tr><td id=a rowspan=2 style='height:" + std::to_string(2 * H + 5) + "px'>x<td id=b>y<tr><td id=c>z</table>",
          "b", TableRect(7, 0, 14, H + 3) },
        { "a tall spanning cell: the second row",
          "<table><tr><td id=a rowspan=2 style='height:" + std::to_string(2 * H + 5) + "px'>x<td id=b>y<tr><td id=c>z</table>",
          "c", TableRect(7, H + 3, 14, 2 * H + 5) },
        // The row runs from the table's content left to its last column's right edge, the
        // content left counted once: 10 + 2 + 14 + 2 + 21.
        { "the row's right edge", "<div style='margin-left:10px'><table style='border-spacing:2px'><tr id=r><td>aa<td>bbb</table></div>",
          "r", TableRect(10, 2, 49, 2 + H) },
        // A row group is the union of its rows.
        { "a row group", "<table style='border-spacing:2px'><tbody id=g><tr><td>aa<tr><td>b</tbody></table>", "g",
          TableRect(0, 2, 16, 2 + H + 2 + H) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, c.strHtml));
        ASSERT_NE(doc.Id(c.strId), nullptr);
        EXPECT_EQ(TableRect(doc.Id(c.strId)->m_rcItem), c.strRect);
    }
}

TEST(RichTableLayout, NarrowerThanItsColumnsAllow)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // Two cells of one word of four characters: columns of at least 28 pixels each. A table
    // whose set width is narrower than its columns at their minimum widths with its box and
    // spacings is as wide as those, and its width counts as not set: no content extent. It
    // keeps its box around its cells (a box from inside its left border and padding, as wide
    // as the columns alone, would have its border drawn across its first and last cells).
    struct Case { const char* strName; const char* strStyle; std::string strTable; LONG xB; };
    const Case cases[] = {
        { "20 pixels for 56", "width:20px", TableRect(0, 0, 56, H), 28 },
        { "border spacing: 3 more spacings", "width:20px;border-spacing:2px", TableRect(0, 0, 62, H + 4), 32 },
        { "border and padding around them", "width:20px;border:1px solid;padding:2px", TableRect(0, 0, 62, H + 6), 31 },
        { "exactly its minimum", "width:56px", TableRect(0, 0, 56, H), 28 },
        // 44 pixels more: 22 for each column
        { "wider than its minimum: its own width", "width:100px", TableRect(0, 0, 100, H), 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t style='") + c.strStyle
                                         + "'><tr><td id=a>aaaa<td id=b>bbbb</table>"));
        const CExtRichContentItem* pTable = doc.Id("t");
        EXPECT_EQ(TableRect(pTable->m_rcItem), c.strTable);
        EXPECT_EQ(pTable->Rare().m_sizeScrollRange.cx, 0);
        EXPECT_EQ(pTable->Rare().m_sizeScrollRange.cy, 0);
        EXPECT_EQ(doc.Id("b")->m_rcItem.left, c.xB);
        EXPECT_EQ(doc.Id("b")->m_rcItem.right - doc.Id("b")->m_rcItem.left, c.xB == 50 ? 50 : 28);
    }
}

TEST(RichTableLayout, EmptyCellsAreTheirBoxes)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // A cell without content, measured alone in an unbounded rectangle, is as small as its
    // padding (kept as wide as that unbounded rectangle, its column would push every other
    // one off the table; kept as the rectangle it had, it would grow by its padding with
    // every layout); placed, it takes its row's height. The document laid out again gives
    // the same rectangles.
    struct Case { const char* strName; const char* strCell; LONG cxA; };
    const Case cases[] = {
        { "empty", "<td id=a></td>", 0 },
        { "empty with padding", "<td id=a style='padding:2px'></td>", 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t><tr>") + c.strCell + "<td id=b>bb</table>"));
        for (int nPass = 1; nPass <= 3; ++nPass) {
            SCOPED_TRACE(nPass);
            if (nPass > 1)
                doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
            EXPECT_EQ(doc.Id("a")->m_rcItem.right - doc.Id("a")->m_rcItem.left, c.cxA);
            EXPECT_EQ(doc.Id("a")->m_rcItem.bottom - doc.Id("a")->m_rcItem.top, H);
            EXPECT_EQ(TableRect(doc.Id("b")->m_rcItem), TableRect(c.cxA, 0, c.cxA + 14, H));
            EXPECT_EQ(TableRect(doc.Id("t")->m_rcItem), TableRect(0, 0, c.cxA + 14, H));
        }
    }
}

TEST(RichTableLayout, RowGroupsInTheirOrder)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // Header rows first, then the body's, the table's own rows, the footer's last; loose
    // cells of a group make up a row of their own.
    RichLayoutDoc doc;
    ASSERT_TRUE(TableLayout(doc, "<table><tfoot><tr><td id=f>f</td></tr></tfoot><tr><td id=o>o</td></tr>"
                                 "<tbody><tr><td id=b>b</td></tr></tbody><thead><tr><td id=h>h</td></tr></thead></table>"));
    struct Case { const char* strId; LONG nTop; };
    const Case cases[] = { { "h", 0 }, { "b", H }, { "o", 2 * H }, { "f", 3 * H } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strId);
        EXPECT_EQ(doc.Id(c.strId)->m_rcItem.top, c.nTop);
    }
}

TEST(RichTableLayout, GridBoundLaysOutAsBlockContent)
{
    // A row of n cells over m one-cell rows: (m + 1) * n positions.
    struct Case { const char* strName; int nCells; int nRows; bool bBlock; };
    const Case cases[] = {
        { "3,000 cells over 3,000 rows", 3000, 3000, true },
        { "1,000 over 3,999: 4,000,000 positions", 1000, 3999, false },
        { "1,000 over 4,000", 1000, 4000, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        std::string strHtml = "<table id=t><tr>";
        for (int i = 0; i < c.nCells; ++i)
            strHtml += "<td>a";
        for (int i = 0; i < c.nRows; ++i)
            strHtml += "<tr><td>b";
        strHtml += "</table>";
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, strHtml));
        CExtRichTableLayout* pGrid = doc.Id("t")->m_pTableLayout;
        ASSERT_NE(pGrid, nullptr);
        EXPECT_EQ(pGrid->m_bBlockContent, c.bBlock);
        EXPECT_EQ(pGrid->GetGridSize().cy, c.bBlock ? 0 : c.nRows + 1);
        // Every cell is placed either way.
        int nCells = 0, nPlaced = 0;
        for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
            if (p->m_nKind != CExtRichContentItem::__RCI_ELEMENT || p->m_strText != "td")
                continue;
            ++nCells;
            nPlaced += !::IsRectEmpty(&p->m_rcItem);
        }
        EXPECT_EQ(nCells, c.nCells + c.nRows);
        EXPECT_EQ(nPlaced, nCells);
    }
}

TEST(RichTableLayout, CellsTakeTheirRowsHeight)
{
    // In 30 pixels the columns are 7 ("x") and 23 wide: "aa bb cc" wraps to three lines, so
    // the row is three lines high (the last line's leading left out). The first cell, with a
    // pixel height of its own or none, is as high as its row and its word sits by its
    // vertical alignment; a pixel height above the row's makes the row that high.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, L = probe.tm.tmExternalLeading;
    const LONG R = 3 * H + 2 * L;
    struct Case { const char* strName; const char* strStyle; LONG nRow; LONG yWord; };
    const Case cases[] = {
        { "10px, top", "height:10px;vertical-align:top", R, 0 },
        { "10px, bottom", "height:10px;vertical-align:bottom", R, R - H },
        { "10px, middle", "height:10px;vertical-align:middle", R, (R - H) / 2 },
        { "no height, bottom", "vertical-align:bottom", R, R - H },
        { "no height, top", "vertical-align:top", R, 0 },
        { "100px, bottom", "height:100px;vertical-align:bottom", 100, 100 - H },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<div style='width:30px'><table><tr><td id=a style='") + c.strStyle
                                         + "'>x<td id=b>aa bb cc</table></div>"));
        const CExtRichContentItem* pA = doc.Id("a");
        const CExtRichContentItem* pB = doc.Id("b");
        EXPECT_EQ(TableRect(pA->m_rcItem), TableRect(0, 0, 7, c.nRow));
        EXPECT_EQ(TableRect(pB->m_rcItem), TableRect(7, 0, 30, c.nRow));
        EXPECT_EQ(TableRect(pA->m_listChildren.GetHead()->m_rcItem), TableRect(0, c.yWord, 7, c.yWord + H));
    }
}

TEST(RichTableLayout, NestedTablesLayOutLinearly)
{
    // 30 tables, each in the only cell of the one around it: 90 elements besides the
    // innermost words. Laid out again per level, the count would double with every level;
    // here every element is laid out a few times in the whole pass.
    const int nLevels = 30;
    const char* strLong = "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz";
    struct Case { const char* strName; const char* strTableStyle; const char* strWords; };
    const Case cases[] = {
        { "words that fit", "", "aa bb" },
        { "words wider than the target", "", strLong },
        // A table with a width is laid out once more with its scroll bars reserved; its
        // cells wrap their words to more lines than they were measured at.
        { "tables with a width, words that wrap", "width:200px;", strLong },
        { "tables with a height", "height:300px;", strLong },
        { "tables of width 100%", "width:100%;", "aa bb" },
        { "tables of width 100%, words that wrap", "width:100%;", strLong },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        std::string strHtml;
        for (int i = 0; i < nLevels; ++i)
            strHtml += std::string("<table style='border-spacing:1px;") + c.strTableStyle + "'><tr><td>";
        strHtml += c.strWords;
        for (int i = 0; i < nLevels; ++i)
            strHtml += "</td></tr></table>";
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        doc.layout.m_nLayoutRuns = 0;
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        const size_t nElements = 3 * nLevels;
        EXPECT_LE(doc.layout.m_nLayoutRuns, 8 * nElements);
        // The innermost words are placed, one pixel of spacing inside each table around them.
        const CExtRichContentItem* pWord = nullptr;
        for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
            if (p->m_nKind == CExtRichContentItem::__RCI_TEXT && pWord == nullptr)
                pWord = p;
        }
        ASSERT_NE(pWord, nullptr);
        EXPECT_EQ(pWord->m_rcItem.left, nLevels);
        EXPECT_EQ(pWord->m_rcItem.top, nLevels);
    }
}

namespace {

// Span records whose compare fails when it meets a record of the poisoned row.
class TableFailingSpans : public CExtRichContentItem::span_info_array_t
{
public:
    int ElementCompare(const CExtRichContentItem::span_info_t& a, const CExtRichContentItem::span_info_t& b) const override
    {
        if (a.nRow == m_nPoisonRow || b.nRow == m_nPoisonRow)
            AfxThrowInvalidArgException();
        return CExtRichContentItem::span_info_array_t::ElementCompare(a, b);
    }
    int m_nPoisonRow = -1;
};

std::string TableSpanOrder(const CExtRichContentItem::span_info_array_t& arr)
{
    std::string s;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        s += (s.empty() ? "" : " ") + std::to_string(arr[i].nColumn) + "/" + std::to_string(arr[i].nRow) + "="
             + std::to_string(reinterpret_cast<UINT_PTR>(arr[i].pCell));
    return s;
}

// The three lists the records are built from: (column, row), (colspan, rowspan) and a cell
// pointer standing for the record's number.
void TableSpanLists(const std::vector<POINT>& arrPoints, CArray<POINT, const POINT&>& arrPositions,
                    CArray<SIZE, const SIZE&>& arrSizes,
                    CArray<CExtRichContentItem*, CExtRichContentItem* const&>& arrCells)
{
    for (size_t i = 0; i < arrPoints.size(); ++i) {
        arrPositions.Add(arrPoints[i]);
        arrSizes.Add(SIZE{ static_cast<LONG>(i) + 2, 1 });
        arrCells.Add(reinterpret_cast<CExtRichContentItem*>(static_cast<UINT_PTR>(i + 1)));
    }
}

} // namespace

TEST(RichTableLayout, SpanRecordsSortByColumnThenRow)
{
    struct Case { const char* strName; std::vector<POINT> arrPoints; const char* strSorted; };
    const Case cases[] = {
        { "empty", {}, "" },
        { "one", { { 3, 1 } }, "3/1=1" },
        { "columns first", { { 2, 0 }, { 0, 1 }, { 1, 0 } }, "0/1=2 1/0=3 2/0=1" },
        { "rows within a column", { { 1, 2 }, { 1, 0 }, { 0, 5 }, { 1, 1 } }, "0/5=3 1/0=2 1/1=4 1/2=1" },
        { "already in order", { { 0, 0 }, { 0, 1 }, { 4, 0 } }, "0/0=1 0/1=2 4/0=3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CArray<POINT, const POINT&> arrPositions;
        CArray<SIZE, const SIZE&> arrSizes;
        CArray<CExtRichContentItem*, CExtRichContentItem* const&> arrCells;
        TableSpanLists(c.arrPoints, arrPositions, arrSizes, arrCells);
        CExtRichContentItem::span_info_array_t arr;
        arr.Build(arrPositions, arrSizes, arrCells);
        ASSERT_EQ(arr.GetSize(), static_cast<INT_PTR>(c.arrPoints.size()));
        // Every record carries its size with it.
        for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
            EXPECT_EQ(arr[i].nColspan, static_cast<int>(i) + 2);
            EXPECT_EQ(arr[i].nRowspan, 1);
        }
        ::SetLastError(0);
        EXPECT_TRUE(arr.Sort(true));
        EXPECT_EQ(::GetLastError(), 0u);
        EXPECT_TRUE(arr.IsSorted());
        EXPECT_EQ(TableSpanOrder(arr), c.strSorted);
    }
    // A compare that fails: false, the invalid-parameter error, the array not marked sorted.
    CArray<POINT, const POINT&> arrPositions;
    CArray<SIZE, const SIZE&> arrSizes;
    CArray<CExtRichContentItem*, CExtRichContentItem* const&> arrCells;
    TableSpanLists({ { 2, 0 }, { 0, 7 }, { 1, 0 } }, arrPositions, arrSizes, arrCells);
    TableFailingSpans failing;
    failing.m_nPoisonRow = 7;
    failing.Build(arrPositions, arrSizes, arrCells);
    ::SetLastError(0);
    EXPECT_FALSE(failing.Sort(true));
    EXPECT_EQ(::GetLastError(), 87u);
    EXPECT_FALSE(failing.IsSorted());
    // Lists of different lengths: the framework's invalid-argument error.
    arrSizes.RemoveAt(2);
    CExtRichContentItem::span_info_array_t shortLists;
    bool bThrown = false;
    try {
        shortLists.Build(arrPositions, arrSizes, arrCells);
    } catch (CException* e) {
        bThrown = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)) != FALSE;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
}

TEST(RichTableLayout, SpansMoveLaterCellsOnTheGrid)
{
    // Cell names in grid order, row by row ("-" for an empty position), and the colspan and
    // rowspan the named cells keep, worked out from the spans' moves and the nulls they open.
    struct Case { const char* strName; const char* strHtml; const char* strGrid; const char* strNamed; const char* strSpans; };
    const Case cases[] = {
        // a and c cover row 1 at columns 0 and 2; e moves right by a's colspan and by c's:
        // column 3, where none of the three columns the widest row has is left: colspan 1.
        { "row spans on both sides",
          "<table id=t><tr><td id=a rowspan=2>a<td id=b>b<td id=c rowspan=2>c<tr><td id=d>d<td id=e colspan=2>e</table>",
          "a b c - / - d - e", "ace", "a 1x2, c 1x2, e 1x1" },
        // d is left of b's column and keeps its place; b's null on row 1 goes in at column 1,
        // after the one d opened: e at column 3.
        { "a column span under a row span",
          "<table id=t><tr><td id=a>a<td id=b rowspan=2>b<td id=c>c<tr><td id=d colspan=2>d<td id=e>e</table>",
          "a b c - / d - - e", "bde", "b 1x2, d 2x1, e 1x1" },
        // A staircase: each cell moves right by the spans from above.
        { "a staircase",
          "<table id=t><tr><td id=a rowspan=3>a<tr><td id=b rowspan=2>b<tr><td id=c>c</table>",
          "a - - / - b - / - - c", "abc", "a 1x3, b 1x2, c 1x1" },
        // A colspan reaching past the widest row is kept to it.
        { "colspan 5 in a table of two columns",
          "<table id=t><tr><td id=a colspan=5>a<td id=b>b<tr><td id=c>c<td id=d>d</table>",
          "a - b / c d -", "ab", "a 2x1, b 1x1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, c.strHtml));
        CExtRichTableLayout* pGrid = doc.Id("t")->m_pTableLayout;
        ASSERT_NE(pGrid, nullptr);
        ASSERT_FALSE(pGrid->m_bBlockContent);
        auto name = [&](const CExtRichContentItem* pCell) {
            for (const char* strId : { "a", "b", "c", "d", "e" })
                if (pCell != nullptr && doc.Id(strId) == pCell)
                    return std::string(strId);
            return std::string(pCell == nullptr ? "-" : "?");
        };
        std::string strGrid;
        const SIZE size = pGrid->GetGridSize();
        for (int r = 0; r < size.cy; ++r) {
            if (r > 0)
                strGrid += " /";
            for (int col = 0; col < size.cx; ++col)
                strGrid += (strGrid.empty() ? "" : " ") + name(pGrid->GetRow(r)->m_arrCells[col]);
        }
        EXPECT_EQ(strGrid, c.strGrid);
        std::string strSpans;
        for (const char* p = c.strNamed; *p != 0; ++p) {
            const char strId[2] = { *p, 0 };
            const SIZE span = doc.Id(strId)->Rare().m_sizeCellSpan;
            strSpans += (strSpans.empty() ? "" : ", ") + std::string(strId) + " " + std::to_string(span.cx) + "x"
                        + std::to_string(span.cy);
        }
        EXPECT_EQ(strSpans, c.strSpans);
    }
}

TEST(RichTableLayout, SpanningCellMinimumSpread)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // The spanning cell's minimum width beyond the width of its columns goes to their minimum
    // widths (an equal share, the pixels left from the first column), then each column is at
    // least the even share of that minimum (the first (minimum mod colspan) a pixel more).
    struct Case { const char* strName; std::string strHtml; const char* strWidths; std::vector<std::string> arrRects; };
    const Case cases[] = {
        // 42 over columns of 28 and 7: 7 missing, 3 each and 1 to the first: minimum widths 32
        // and 10; then at least 21 each: 32 and 21.
        { "two columns", "<table id=t><tr><td id=s colspan=2>aaaaaa<tr><td id=b>bbbb<td id=c>c</table>", "32 21",
          { TableRect(0, 0, 53, H), TableRect(0, H, 32, 2 * H), TableRect(32, H, 53, 2 * H) } },
        // 56 over three columns of 7: 35 missing, 11 each and 1 to the first two: 19 19 18,
        // which the even share (18, the first two 19) leaves.
        { "three columns", "<table id=t><tr><td id=s colspan=3>aaaaaaaa<tr><td id=b>b<td id=c>c<td id=d>d</table>",
          "19 19 18", { TableRect(0, 0, 56, H), TableRect(0, H, 19, 2 * H), TableRect(19, H, 38, 2 * H) } },
        // Columns wide enough already: nothing to spread, the even share of 14 (7 each) is less.
        { "wide enough", "<table id=t><tr><td id=s colspan=2>aa<tr><td id=b>bbb<td id=c>cc</table>", "21 14",
          { TableRect(0, 0, 35, H), TableRect(0, H, 21, 2 * H), TableRect(21, H, 35, 2 * H) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, c.strHtml));
        const CExtRichTableLayout* pGrid = doc.Id("t")->m_pTableLayout;
        ASSERT_NE(pGrid, nullptr);
        EXPECT_EQ(TableInts(pGrid->m_arrColumnMinWidths), c.strWidths);
        EXPECT_EQ(TableInts(pGrid->m_arrColumnWidths), c.strWidths);
        const char* arrIds[] = { "s", "b", "c" };
        for (size_t i = 0; i < c.arrRects.size(); ++i)
            EXPECT_EQ(TableRect(doc.Id(arrIds[i])->m_rcItem), c.arrRects[i]) << arrIds[i];
    }
}

TEST(RichTableLayout, PlacementSetsTheMeasuredSize)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, L = probe.tm.tmExternalLeading;
    // "aa bb" measures one line 35 wide; in 20 pixels its column is 20 wide and the words
    // wrap: two lines, the last one's external leading trimmed.
    RichLayoutDoc doc;
    ASSERT_TRUE(TableLayout(doc, "<div style='width:20px'><table id=t><tr><td id=a>aa bb</table></div>"));
    CExtRichContentItem* pTable = doc.Id("t");
    EXPECT_EQ(TableRect(pTable->m_rcItem), TableRect(0, 0, 20, 2 * H + L));
    EXPECT_EQ(pTable->m_sizeMeasured.cx, 20);
    EXPECT_EQ(pTable->m_sizeMeasured.cy, 2 * H + L);
    // Laid out again in 200 pixels: one line of 35, measured so; the narrower layout before
    // does not hold it at two lines.
    pTable->Layout(doc.pDC, RECT{ 0, 0, 200, 200 }, nullptr, false);
    EXPECT_EQ(TableRect(pTable->m_rcItem), TableRect(0, 0, 35, H));
    EXPECT_EQ(pTable->m_sizeMeasured.cx, 35);
    EXPECT_EQ(pTable->m_sizeMeasured.cy, H);
    EXPECT_EQ(TableRect(doc.Id("a")->m_rcItem), TableRect(0, 0, 35, H));
}

TEST(RichTableLayout, SpanWorkBeyondTheLimitLaysOutAsBlockContent)
{
    // n cells of colspan 2 in one row: each opens a position after itself, the entries after
    // it move: some n * n / 2 moves. 2,000 build their grid; 9,000 (40 million) are laid out
    // as block content, every cell placed.
    struct Case { const char* strName; int nCells; bool bBlock; };
    const Case cases[] = { { "2,000 spans", 2000, false }, { "9,000 spans", 9000, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        std::string strHtml = "<table id=t><tr>";
        for (int i = 0; i < c.nCells; ++i)
            strHtml += "<td colspan=2>a";
        strHtml += "</table>";
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, strHtml));
        const CExtRichTableLayout* pGrid = doc.Id("t")->m_pTableLayout;
        ASSERT_NE(pGrid, nullptr);
        EXPECT_EQ(pGrid->m_bBlockContent, c.bBlock);
        // The grid: the row has n cells, so the cells from the middle on have none of those
        // columns left and keep a colspan of 1; the first half each cover one more position.
        EXPECT_EQ(pGrid->GetGridSize().cx, c.bBlock ? 0 : c.nCells + c.nCells / 2);
        int nPlaced = 0;
        for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
            if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && p->m_strText == "td")
                nPlaced += !::IsRectEmpty(&p->m_rcItem);
        }
        EXPECT_EQ(nPlaced, c.nCells);
    }
}

TEST(RichTableLayout, MeasurementGivesCellsTheirColumnAndRow)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    struct Cell { const char* strId; LONG cx, cy, cyMin; };
    struct Case { const char* strName; const char* strHtml; std::vector<Cell> arrCells; SIZE sizeTable; };
    const Case cases[] = {
        // Columns max(21, 14 + 4) = 21 and 7; rows H and H + 4 (c's padding), their minimum
        // heights likewise: every cell of one column takes its column's width and its row's
        // height and minimum height.
        { "without spans",
          "<table id=t><tr><td id=a>aaa<td id=b>b<tr><td id=c style='padding:2px'>cc<td id=d>d</table>",
          { { "a", 21, H, H }, { "b", 7, H, H }, { "c", 21, H + 4, H + 4 }, { "d", 7, H + 4, H + 4 } },
          { 28, 2 * H + 4 } },
        // s laid out alone is 28 + 6 by H + 6, and measures so. Its minimum 34 over columns of 7
        // and 14: 13 missing, 6 each and 1 to the first (minimum widths 14 and 20); then its even
        // share, 17 each: columns 17 and 20. Row 0 holds only the spanning cell: height 0.
        { "with a span",
          "<table id=t><tr><td id=s colspan=2 style='padding:3px'>aaaa<tr><td id=a>a<td id=b>bb</table>",
          { { "s", 34, H + 6, -1 }, { "a", 17, H, H }, { "b", 20, H, H } },
          { 37, H } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(c.strHtml));
        doc.PrepareAndMeasure();
        for (const Cell& cell : c.arrCells) {
            SCOPED_TRACE(cell.strId);
            const CExtRichContentItem* p = doc.Id(cell.strId);
            EXPECT_EQ(p->m_sizeMeasured.cx, cell.cx);
            EXPECT_EQ(p->m_sizeMeasured.cy, cell.cy);
            if (cell.cyMin >= 0) {
                EXPECT_EQ(p->m_sizeMinContent.cy, cell.cyMin);
            }
        }
        EXPECT_EQ(doc.Id("t")->m_sizeMeasured.cx, c.sizeTable.cx);
        EXPECT_EQ(doc.Id("t")->m_sizeMeasured.cy, c.sizeTable.cy);
    }
}

TEST(RichTableLayout, MeasuredAsWideAsItLaysOut)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // A table measures the width its placement gives it: all its columns and (columns + 1)
    // border spacings, also when no row has a cell in every column and when it has one
    // column; a cell around it is as wide as that, however narrow the room. Its measured
    // height has the vertical spacings only from two rows on: one row measures as tall as its
    // cells, and the placement then puts the spacings above and below it.
    struct Case { const char* strName; std::string strHtml; SIZE sizeMeasured; std::vector<std::pair<const char*, std::string>> arrRects; };
    const Case cases[] = {
        // a covers columns 0 and 1 (7 each from its 14), b column 2
        { "a row with a covered position", "<table id=t><tr><td id=a colspan=2>aa<td id=b>b</table>", { 21, H },
          { { "t", TableRect(0, 0, 21, H) }, { "a", TableRect(0, 0, 14, H) }, { "b", TableRect(14, 0, 21, H) } } },
        { "one column with border spacing", "<table id=t style='border-spacing:3px'><tr><td id=a>a</table>",
          { 13, H }, { { "t", TableRect(0, 0, 13, H + 6) }, { "a", TableRect(3, 3, 10, 3 + H) } } },
        { "two rows of one column with border spacing",
          "<table id=t style='border-spacing:3px'><tr><td id=a>a<tr><td>b</table>", { 13, 2 * H + 9 },
          { { "t", TableRect(0, 0, 13, 2 * H + 9) }, { "a", TableRect(3, 3, 10, 3 + H) } } },
        // the outer cell's minimum is the inner table's measured width: 21 in a 10-pixel room
        { "inside a cell in a narrow room",
          "<div style='width:10px'><table><tr><td id=o><table id=t><tr><td colspan=2>aa<td>b</table></table></div>",
          { 21, H }, { { "o", TableRect(0, 0, 21, H) }, { "t", TableRect(0, 0, 21, H) } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(c.strHtml.c_str()));
        doc.PrepareAndMeasure();
        EXPECT_EQ(doc.Id("t")->m_sizeMeasured.cx, c.sizeMeasured.cx);
        EXPECT_EQ(doc.Id("t")->m_sizeMeasured.cy, c.sizeMeasured.cy);
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        for (const auto& r : c.arrRects)
            EXPECT_EQ(TableRect(doc.Id(r.first)->m_rcItem), r.second) << r.first;
    }
}

TEST(RichTableLayout, TablesKeepTheirBoxOnce)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // A table keeps the box its placement gave it, its borders, padding and margins around
    // its cells on all four sides, each counted once on both axes (also when a width or
    // height is set: the set axis as set). Its top stays where it is placed: moved down by its
    // top border, the border would be drawn across its cells' first rows.
    struct Case { const char* strName; const char* strStyle; std::string strTable; std::string strCell; };
    const Case cases[] = {
        // 14 + 2 * 5 wide, H + 2 * 5 high: the cell inside the border and padding on each side
        { "no set size", "border:3px solid;padding:2px", TableRect(0, 0, 24, H + 10), TableRect(5, 5, 19, 5 + H) },
        // 100 wide; the column takes the 90 inside the border and padding; H + 2 * 5 high
        { "a set width", "width:100px;border:3px solid;padding:2px", TableRect(0, 0, 100, H + 10),
          TableRect(5, 5, 95, 5 + H) },
        // 50 high; 14 + 2 * 3 wide
        { "a set height", "height:50px;border:3px solid", TableRect(0, 0, 20, 50), TableRect(3, 3, 17, 3 + H) },
        { "both, with margins", "width:60px;height:50px;margin:4px", TableRect(0, 0, 60, 50),
          TableRect(4, 4, 56, 4 + H) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t style='") + c.strStyle + "'><tr><td id=a>aa</table>"));
        EXPECT_EQ(TableRect(doc.Id("t")->m_rcItem), c.strTable);
        EXPECT_EQ(TableRect(doc.Id("a")->m_rcItem), c.strCell);
    }
}
TEST(RichTableLayout, CellsAsTallAsTheirRowLayOutAgainAtItsHeight)
{
    // One cell in 30 pixels: a block 1% high, then twenty words "ww" (14), one per line (two
    // with their space take 35). Measured alone the cell is one line high (H): laid out first
    // in that height its block is MulDiv(H, 1, 100) = 0 high and its words make the row
    // R = 19 A + H. Laid out again at the row's height, the block is MulDiv(R, 1, 100) high and
    // the words start below it; the row keeps its height.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, A = H + probe.tm.tmExternalLeading;
    ASSERT_LT(H, 50);
    const LONG R = 19 * A + H;
    const LONG nBlock = ::MulDiv(R, 1, 100);
    ASSERT_GT(nBlock, 0);
    std::string strHtml = "<div style='width:30px'><table cellspacing=0 cellpadding=0><tr id=r><td id=a>"
                          "<div id=p style='height:1%'></div>";
    for (int i = 0; i < 20; ++i)
        strHtml += "ww ";
    strHtml += "</td></tr></table></div>";
    RichLayoutDoc doc;
    ASSERT_TRUE(TableLayout(doc, strHtml));
    const CExtRichContentItem* pCell = doc.Id("a");
    EXPECT_EQ(TableRect(doc.Id("p")->m_rcItem), TableRect(0, 0, 30, nBlock));
    EXPECT_EQ(TableRect(RichChildAt(pCell, 1)->m_rcItem), TableRect(0, nBlock, 14, nBlock + H));
    EXPECT_EQ(TableRect(RichChildAt(pCell, 39)->m_rcItem), TableRect(0, nBlock + 19 * A, 14, nBlock + R));
    EXPECT_EQ(TableRect(pCell->m_rcItem), TableRect(0, 0, 30, nBlock + R));
    EXPECT_EQ(TableRect(doc.Id("r")->m_rcItem), TableRect(0, 0, 30, R));
    EXPECT_EQ(TableRect(doc.Id("r")->m_pParent->m_rcItem), TableRect(0, 0, 30, R));
}

TEST(RichTableLayout, CellsHoldingTablesLayOutAgainAtTheRowHeight)
{
    // As above, with a table of one cell "x" (7 wide, one line high) between the block and the
    // twenty words. Measured alone the cell is one line high (H): laid out first in that height
    // its block is 0 high, the table below it H, and the words below the table make the row
    // R = H + 19 A + H. Laid out again at the row's height, the block is MulDiv(R, 1, 100)
    // high and the table and the words start below it; the row keeps its height.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, A = H + probe.tm.tmExternalLeading;
    ASSERT_LT(H, 50);
    const LONG R = H + 19 * A + H;
    const LONG nBlock = ::MulDiv(R, 1, 100);
    ASSERT_GT(nBlock, 0);
    std::string strHtml = "<div style='width:30px'><table cellspacing=0 cellpadding=0><tr id=r><td id=a>"
                          "<div id=p style='height:1%'></div><table cellspacing=0 cellpadding=0><tr><td id=x>x"
                          "</td></tr></table>";
    for (int i = 0; i < 20; ++i)
        strHtml += "ww ";
    strHtml += "</td></tr></table></div>";
    RichLayoutDoc doc;
    ASSERT_TRUE(TableLayout(doc, strHtml));
    const CExtRichContentItem* pCell = doc.Id("a");
    EXPECT_EQ(TableRect(doc.Id("p")->m_rcItem), TableRect(0, 0, 30, nBlock));
    EXPECT_EQ(TableRect(RichChildAt(doc.Id("x"), 0)->m_rcItem), TableRect(0, nBlock, 7, nBlock + H));
    EXPECT_EQ(TableRect(RichChildAt(pCell, 2)->m_rcItem), TableRect(0, nBlock + H, 14, nBlock + H + H));
    EXPECT_EQ(TableRect(RichChildAt(pCell, 40)->m_rcItem), TableRect(0, nBlock + H + 19 * A, 14, nBlock + R));
    EXPECT_EQ(TableRect(pCell->m_rcItem), TableRect(0, 0, 30, nBlock + R));
    EXPECT_EQ(TableRect(doc.Id("r")->m_rcItem), TableRect(0, 0, 30, R));
}

TEST(RichTableLayout, NestedCellsFollowingTheirHeightLayOutLinearly)
{
    // 30 tables, each in the only cell of the one around it, every cell opening with a block
    // of a percentage height. Each cell is laid out again at its row's height; the table
    // inside, laid out again in the same width, is moved instead of laid out again (twice as
    // often per level): every element is laid out a few times in the whole pass.
    const int nLevels = 30;
    for (const char* strBlock : { "<div style='height:1%'></div>", "<div style='height:50%'>x</div>" }) {
        SCOPED_TRACE(strBlock);
        std::string strHtml;
        for (int i = 0; i < nLevels; ++i)
            strHtml += std::string("<table style='border-spacing:1px'><tr><td>") + strBlock + "aa bb ";
        strHtml += "cc";
        for (int i = 0; i < nLevels; ++i)
            strHtml += "</td></tr></table>";
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        EXPECT_LT(doc.TimedLayoutPass(), 1.0);
        const size_t nElements = 4 * nLevels;
        EXPECT_LE(doc.layout.m_nLayoutRuns, 8 * nElements);
        // Every word is placed.
        int nWords = 0;
        for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
            if (p->m_nKind != CExtRichContentItem::__RCI_TEXT || p->m_strText == "x")
                continue;
            ++nWords;
            EXPECT_FALSE(::IsRectEmpty(&p->m_rcItem)) << p->m_strText;
        }
        EXPECT_EQ(nWords, 2 * nLevels + 1);
    }
}

TEST(RichTableLayout, NarrowTablesNeverPutACellOverItsNeighbour)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // A table set 20 pixels wide, far too narrow: each column keeps the width its content
    // cannot do without, and the second cell ("bbbb", 28) starts right of what the first one
    // shows.
    //  - an inline block whose words stand in bold type or in nested spans is as wide as its
    //    words (28): counted without them, the first column would give up all of it and its
    //    words would lie under "bbbb";
    //  - a table of one column with a 2-pixel border spacing is 28 + 2 * 2 = 32 wide and
    //    H + 2 * 2 high, its cell at (2, 2): counted without its spacings, the first column
    //    would shrink to 28 and the inner table would reach 4 pixels into the second cell.
    struct Case { const char* strName; const char* strFirst; std::string strInner; LONG xB; };
    const Case cases[] = {
        { "words in bold type", "<span id=in style='display:inline-block'><b>aaaa</b></span>", TableRect(0, 0, 28, H),
          28 },
        { "words in nested spans", "<span id=in style='display:inline-block'><span><i>aa</i>aa</span></span>",
          TableRect(0, 0, 28, H), 28 },
        { "a one-column table with border spacing", "<table id=in style='border-spacing:2px'><tr><td id=w>aaaa</table>",
          TableRect(0, 0, 32, H + 4), 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t style='width:20px'><tr><td id=a>") + c.strFirst
                                         + "<td id=b>bbbb</table>"));
        EXPECT_EQ(TableRect(doc.Id("in")->m_rcItem), c.strInner);
        EXPECT_EQ(TableRect(doc.Id("b")->m_rcItem), TableRect(c.xB, 0, c.xB + 28, c.xB == 32 ? H + 4 : H));
        if (doc.Id("w") != nullptr)
            EXPECT_EQ(TableRect(doc.Id("w")->m_rcItem), TableRect(2, 2, 30, 2 + H));
    }
    // A cell 50 wide with a 1-pixel border and 5 of padding: a block in it is 50 wide from the
    // content's left (6 to 56), so a right-aligned "ab" lies at 42 to 56; the cell takes in
    // its block and its box, 0 to 62, measured alone as placed, and the second cell follows it.
    RichLayoutDoc doc;
    ASSERT_TRUE(TableLayout(doc, "<table><tr><td id=a style='width:50px;padding:5px;border:1px solid'>"
                                 "<div id=in style='text-align:right'>ab</div><td id=b>bbbb</table>"));
    EXPECT_EQ(TableRect(doc.Id("in")->m_rcItem), TableRect(6, 6, 56, 6 + H));
    EXPECT_EQ(TableRect(doc.Id("in")->m_listChildren.GetHead()->m_rcItem), TableRect(42, 6, 56, 6 + H));
    EXPECT_EQ(TableRect(doc.Id("a")->m_rcItem), TableRect(0, 0, 62, H + 12));
    EXPECT_EQ(TableRect(doc.Id("b")->m_rcItem), TableRect(62, 0, 90, H + 12));
}

TEST(RichTableLayout, RowsMeasureTheHeightTheirCellsCannotDoWithout)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // Measured, a row is as tall as the smallest height of its cells with their box: a block
    // measures no height of its own, so a cell of two blocks ("a" over "b", 7 wide and 2 H
    // high laid out) needs 0, and its column is as wide as it lays out. Placed, the row is as
    // tall as the cells laid out in it: 2 H.
    struct Case { const char* strName; const char* strCells; LONG cxMeasured; LONG cyMeasured; LONG cyPlaced; };
    const Case cases[] = {
        { "two blocks beside a word", "<td id=a><div>a</div><div>b</div><td>bb", 21, H, 2 * H },
        { "two blocks alone", "<td id=a><div>a</div><div>b</div>", 7, 0, 2 * H },
        { "one word of 4 pixels of padding", "<td id=a style='padding:4px'>aa", 22, H + 8, H + 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load((std::string("<table id=t><tr>") + c.strCells + "</table>").c_str()));
        doc.PrepareAndMeasure();
        EXPECT_EQ(doc.Id("t")->m_sizeMeasured.cx, c.cxMeasured);
        EXPECT_EQ(doc.Id("t")->m_sizeMeasured.cy, c.cyMeasured);
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        EXPECT_EQ(doc.Id("t")->m_rcItem.bottom - doc.Id("t")->m_rcItem.top, c.cyPlaced);
        EXPECT_EQ(doc.Id("a")->m_rcItem.bottom - doc.Id("a")->m_rcItem.top, c.cyPlaced);
    }
}

TEST(RichTableLayout, CellsMeasureTheirFloatsAndBlocksAtTheirOwnWidth)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // A cell measured alone counts what it holds at its own width, not out at the unbounded
    // right edge: a right float "cc" (14) beside "a" (7) makes the first column 21 wide, and
    // placed, the float stands at the cell's right; a block "a" with 2 pixels of padding or
    // border on each side around it makes the column 11 wide. "bb" (14) follows in the second
    // column, and the table of auto width is that wide in its 320-pixel room. f is the float,
    // or the block holding "a".
    struct Case { const char* strName; const char* strFirst; LONG cxA; LONG cyA; RECT rcF; };
    const Case cases[] = {
        { "a right float", "<td id=a><div id=f style='float:right;width:14px'>cc</div>a", 21, H, { 7, 0, 21, H } },
        { "a right float of auto width", "<td id=a><div id=f style='float:right'>cc</div>a", 21, H, { 7, 0, 21, H } },
        { "a right float after the words", "<td id=a>a<div id=f style='float:right;width:14px'>cc</div>", 21, H,
          { 7, 0, 21, H } },
        { "a left and a right float",
          "<td id=a><div style='float:left;width:14px'>dd</div><div id=f style='float:right;width:14px'>cc</div>a", 35, H,
          { 21, 0, 35, H } },
        { "two right floats",
          "<td id=a><div style='float:right;width:14px'>dd</div><div id=f style='float:right;width:14px'>cc</div>a", 35, H,
          { 7, 0, 21, H } },
        { "a block in a padded cell", "<td id=a style='padding:2px'><div id=f>a</div>", 11, H + 4, { 2, 2, 9, 2 + H } },
        { "a block in a padded block", "<td id=a><div style='padding:2px'><div id=f>a</div></div>", 11, H + 4,
          { 2, 2, 9, 2 + H } },
        { "a right-aligned block in a bordered cell",
          "<td id=a style='border:2px solid'><div id=f style='text-align:right'>a</div>", 11, H + 4, { 2, 2, 9, 2 + H } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t><tr>") + c.strFirst + "<td id=b>bb</table>"));
        EXPECT_EQ(TableRect(doc.Id("t")->m_rcItem), TableRect(0, 0, c.cxA + 14, c.cyA));
        EXPECT_EQ(TableRect(doc.Id("a")->m_rcItem), TableRect(0, 0, c.cxA, c.cyA));
        EXPECT_EQ(TableRect(doc.Id("b")->m_rcItem), TableRect(c.cxA, 0, c.cxA + 14, c.cyA));
        EXPECT_EQ(TableRect(doc.Id("f")->m_rcItem), TableRect(c.rcF));
    }
}

TEST(RichTableLayout, NestedPercentageTablesTakeTheirCellsWidth)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // Tables of width 100%, each in the only cell of the one around it, in 320 pixels. A table
    // is inset by its border and cell padding (d a side; one column and one row take no cell
    // spacing), its cell is its content box, and the next table fills that cell: table k
    // (from 0 outside) stands at k*d, k*d to 320 - k*d, its cell d further in, and the
    // innermost word at n*d, n*d. Every table is as high as the word and its insets below it:
    // H + 2*d*(n - k). Three levels with d = 3: 0,0,320,H+18 / 3,3,317,H+15 / 6,6,314,H+12.
    struct Case { const char* strName; const char* strAttributes; int nLevels; LONG d; };
    const Case cases[] = {
        { "one table", "cellpadding=2 cellspacing=2 border=1", 1, 3 },
        { "two levels", "cellpadding=2 cellspacing=2 border=1", 2, 3 },
        { "three levels", "cellpadding=2 cellspacing=2 border=1", 3, 3 },
        { "five levels", "cellpadding=2 cellspacing=2 border=1", 5, 3 },
        { "three levels, no padding or border", "", 3, 0 },
        { "three levels, padding only", "cellpadding=4", 3, 4 },
        { "three levels, border only", "border=2", 3, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        std::string strHtml;
        for (int k = 0; k < c.nLevels; ++k)
            strHtml += "<table id=t" + std::to_string(k) + " style='width:100%' " + c.strAttributes + "><tr><td id=c"
                       + std::to_string(k) + ">";
        strHtml += "word";
        for (int k = 0; k < c.nLevels; ++k)
            strHtml += "</td></tr></table>";
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, strHtml));
        const LONG n = c.nLevels, d = c.d;
        for (int k = 0; k < c.nLevels; ++k) {
            SCOPED_TRACE(k);
            const std::string strK = std::to_string(k);
            const LONG top = k * d, bottom = k * d + H + 2 * d * (n - k);
            EXPECT_EQ(TableRect(doc.Id(("t" + strK).c_str())->m_rcItem), TableRect(k * d, top, 320 - k * d, bottom));
            EXPECT_EQ(TableRect(doc.Id(("c" + strK).c_str())->m_rcItem),
                      TableRect((k + 1) * d, top + d, 320 - (k + 1) * d, bottom - d));
        }
        const CExtRichContentItem* pWord = doc.Id(("c" + std::to_string(c.nLevels - 1)).c_str());
        while (pWord != nullptr && pWord->m_nKind != CExtRichContentItem::__RCI_TEXT)
            pWord = pWord->GetNextInDocument();
        ASSERT_NE(pWord, nullptr);
        EXPECT_EQ(TableRect(pWord->m_rcItem), TableRect(n * d, n * d, n * d + 28, n * d + H));
    }
}

TEST(RichTableLayout, NestedHalfWidthTablesTakeHalfTheirCell)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // width:50% with a border of 1 and cell padding of 2 (3 a side) in 320 pixels: the outer
    // table is 160 wide, its cell 154; the inner table half of that, 77, from 3 to 80.
    RichLayoutDoc doc;
    ASSERT_TRUE(TableLayout(doc, "<table id=a style='width:50%' cellpadding=2 border=1><tr><td id=ca>"
                                 "<table id=b style='width:50%' cellpadding=2 border=1><tr><td id=cb>word"
                                 "</td></tr></table></td></tr></table>"));
    EXPECT_EQ(TableRect(doc.Id("a")->m_rcItem), TableRect(0, 0, 160, H + 12));
    EXPECT_EQ(TableRect(doc.Id("ca")->m_rcItem), TableRect(3, 3, 157, H + 9));
    EXPECT_EQ(TableRect(doc.Id("b")->m_rcItem), TableRect(3, 3, 80, H + 9));
    EXPECT_EQ(TableRect(doc.Id("cb")->m_rcItem), TableRect(6, 6, 77, H + 6));
}

TEST(RichTableLayout, PercentageTablesDeepInTablesAndBoxesKeepTheirLayout)
{
    // Width-100% tables with a border of 1 and cell padding of 2 (3 a side), nested in each
    // other's only cell, inside nested scrolling boxes of 100% width, 100 pixels high with 2 of
    // padding, in 800 pixels. Every box but the innermost holds the next box (4 pixels more
    // than its content height), so it takes a bar and lays its content out again narrower:
    // box k stands at 2k, 2k to 800 - k (2 + bar). The tables fill the innermost box's
    // content (x0, y0 to R0; without boxes the whole 800) and table k stands 3k further in:
    // x0 + 3k, y0 + 3k to R0 - 3k, as high as the word and the insets below it,
    // H + 6 (n - k). Nothing here is laid out so often that the pass keeps a stale layout.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    const LONG cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    const LONG W = 800;
    struct Case { int nBoxes; int nTables; };
    const Case cases[] = { { 0, 5 }, { 0, 6 }, { 0, 8 }, { 10, 1 }, { 10, 3 }, { 5, 5 }, { 3, 8 }, { 10, 9 }, { 10, 10 },
                           { 20, 6 }, { 30, 6 }, { 30, 10 } };
    for (const Case& c : cases) {
        SCOPED_TRACE("boxes " + std::to_string(c.nBoxes) + ", tables " + std::to_string(c.nTables));
        ASSERT_LE(H + 6 * c.nTables, 96);
        std::string strHtml;
        for (int k = 0; k < c.nBoxes; ++k)
            strHtml += "<div id=b" + std::to_string(k) + " style='width:100%;height:100px;overflow:scroll;padding:2px'>";
        for (int k = 0; k < c.nTables; ++k)
            strHtml += "<table id=t" + std::to_string(k)
                       + " style='width:100%' cellpadding=2 border=1><tr><td id=c" + std::to_string(k) + ">";
        strHtml += "word";
        for (int k = 0; k < c.nTables; ++k)
            strHtml += "</td></tr></table>";
        for (int k = 0; k < c.nBoxes; ++k)
            strHtml += "</div>";
        RichLayoutDoc doc(0, W, 200);
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        doc.layout.m_nLayoutBoundsReached = 0;
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        EXPECT_EQ(doc.layout.m_nLayoutBoundsReached, 0u);
        for (int k = 0; k < c.nBoxes; ++k) {
            SCOPED_TRACE("box " + std::to_string(k));
            EXPECT_EQ(TableRect(doc.Id(("b" + std::to_string(k)).c_str())->m_rcItem),
                      TableRect(2 * k, 2 * k, W - k * (2 + cxBar), 2 * k + 100));
        }
        const LONG x0 = 2 * c.nBoxes, y0 = 2 * c.nBoxes;
        const LONG R0 = c.nBoxes > 0 ? W - (c.nBoxes - 1) * (2 + cxBar) - 2 : W;
        const LONG n = c.nTables;
        for (int k = 0; k < c.nTables; ++k) {
            SCOPED_TRACE("table " + std::to_string(k));
            const std::string strK = std::to_string(k);
            const LONG bottom = y0 + 3 * k + H + 6 * (n - k);
            EXPECT_EQ(TableRect(doc.Id(("t" + strK).c_str())->m_rcItem),
                      TableRect(x0 + 3 * k, y0 + 3 * k, R0 - 3 * k, bottom));
            EXPECT_EQ(TableRect(doc.Id(("c" + strK).c_str())->m_rcItem),
                      TableRect(x0 + 3 * (k + 1), y0 + 3 * (k + 1), R0 - 3 * (k + 1), bottom - 3));
        }
        const CExtRichContentItem* pWord = doc.Id(("c" + std::to_string(c.nTables - 1)).c_str());
        while (pWord != nullptr && pWord->m_nKind != CExtRichContentItem::__RCI_TEXT)
            pWord = pWord->GetNextInDocument();
        ASSERT_NE(pWord, nullptr);
        EXPECT_EQ(TableRect(pWord->m_rcItem), TableRect(x0 + 3 * n, y0 + 3 * n, x0 + 3 * n + 28, y0 + 3 * n + H));
    }
}

TEST(RichTableLayout, RightFloatsOfAutoWidthMeasureAsTheyArePlaced)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, L = probe.tm.tmExternalLeading;
    // A float of auto width is laid out in no width: a word to a line, as wide as its widest
    // word. Measured alone its cell counts it so, beside "a" (7): the column is 7 + 14 = 21
    // wide and the row as high as the float's lines; placed, the float stands at 7 to 21, and
    // "bb" (14) follows in the second column. The measurement never counts the float's words
    // on one line (a column 42 wide, the float then placed a word a line in it).
    struct Case { const char* strName; const char* strFirst; LONG nLines; };
    const Case cases[] = {
        { "the float first", "<div id=f style='float:right'>cc dd</div>a", 2 },
        { "the float after the word", "a<div id=f style='float:right'>cc dd</div>", 2 },
        { "three words in the float", "<div id=f style='float:right'>cc dd ee</div>a", 3 },
        { "the float in a block", "<div><div id=f style='float:right'>cc dd</div>a</div>", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t><tr><td id=a>") + c.strFirst + "<td id=b>bb</table>"));
        const LONG cy = c.nLines * H + (c.nLines - 1) * L;
        EXPECT_EQ(TableRect(doc.Id("t")->m_rcItem), TableRect(0, 0, 35, cy));
        EXPECT_EQ(TableRect(doc.Id("a")->m_rcItem), TableRect(0, 0, 21, cy));
        EXPECT_EQ(TableRect(doc.Id("f")->m_rcItem), TableRect(7, 0, 21, cy));
        EXPECT_EQ(TableRect(doc.Id("b")->m_rcItem), TableRect(21, 0, 35, cy));
    }
}

TEST(RichTableLayout, BlocksAndInlineBoxesBesideRightFloatsInCellsMeasureTheirContent)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // A right float 14 pixels wide ("cc") and beside it a block, an inline block or an inline
    // table holding "a" (7), in the first cell of an auto table, "bb" (14) in the second.
    // Measured alone, the cell holds the block or box at its content's width (a block in a box
    // is not widened, a width of 100% counts as none there) and the float right after it: the
    // column is 7 + 14 = 21 wide and the table 35. Placed, the float stands at 7 to 21 and the
    // block or box takes the 7 pixels left of it (all of them at 100%), everything one line
    // high. The room the float leaves in the unbounded width is unbounded too: the block never
    // takes 32767 less 14 pixels.
    struct Case { const char* strName; const char* strBlock; };
    const Case cases[] = {
        { "a block of width 100%", "<div id=d style='width:100%'>a</div>" },
        { "a block of auto width", "<div id=d>a</div>" },
        { "a table of width 100%", "<table id=d style='width:100%'><tr><td>a</table>" },
        { "an auto table", "<table id=d><tr><td>a</table>" },
        { "an inline block holding a block", "<span id=d style='display:inline-block'><div>a</div></span>" },
        { "an inline block of width 100%", "<span id=d style='display:inline-block;width:100%'>a</span>" },
        { "an inline table of width 100%", "<table id=d style='display:inline-table;width:100%'><tr><td>a</table>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t><tr><td id=a><div id=f style='float:right;width:14px'>cc</div>")
                                         + c.strBlock + "<td id=b>bb</table>"));
        EXPECT_EQ(TableRect(doc.Id("t")->m_rcItem), TableRect(0, 0, 35, H));
        EXPECT_EQ(TableRect(doc.Id("a")->m_rcItem), TableRect(0, 0, 21, H));
        EXPECT_EQ(TableRect(doc.Id("f")->m_rcItem), TableRect(7, 0, 21, H));
        EXPECT_EQ(TableRect(doc.Id("d")->m_rcItem), TableRect(0, 0, 7, H));
        EXPECT_EQ(TableRect(doc.Id("b")->m_rcItem), TableRect(21, 0, 35, H));
    }
}

TEST(RichTableLayout, FloatsOfPercentageWidthInCellsMeasureAsTheyArePlacedOnEitherSide)
{
    // A float of width 50% with its overflow hidden beside "a" (7), in the first cell of an
    // auto table, "bb" (14) in the second. A float without a pixel width measures 0 wide and is
    // laid out in that width: 50% of 0 is 0, and with its overflow hidden it stays 0 wide,
    // measured alone as when it is placed, on the left as on the right. The column is as wide
    // as "a": 7, the table 21; "bb" stands at 7 to 21.
    struct Case { const char* strName; const char* strSide; };
    const Case cases[] = {
        { "left", "left" },
        { "right", "right" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t><tr><td id=a><div id=f style='float:") + c.strSide
                                         + ";width:50%;overflow:hidden'>cc</div>a<td id=b>bb</table>"));
        const RECT& rcTable = doc.Id("t")->m_rcItem;
        const RECT& rcFirst = doc.Id("a")->m_rcItem;
        const RECT& rcSecond = doc.Id("b")->m_rcItem;
        EXPECT_EQ(rcTable.left, 0);
        EXPECT_EQ(rcTable.right, 21);
        EXPECT_EQ(rcFirst.left, 0);
        EXPECT_EQ(rcFirst.right, 7);
        EXPECT_EQ(rcSecond.left, 7);
        EXPECT_EQ(rcSecond.right, 21);
    }
}

TEST(RichTableLayout, PercentageBlocksInCellsOfAutoTables)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // A block of a percentage width in a cell of a table of auto width: measured alone, the
    // cell holds the block at its content's width (no share of an unbounded width), so the
    // column is as wide as "aa" (14), and "bb" follows; placed, the block takes its share of
    // the 14 pixels: 100% all of them, 50% 7.
    struct Case { const char* strName; const char* strWidth; LONG cxBlock; };
    const Case cases[] = {
        { "100%", "100%", 14 },
        { "50%", "50%", 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(TableLayout(doc, std::string("<table id=t><tr><td id=a><div id=f style='width:") + c.strWidth
                                         + ";overflow:hidden'>aa</div><td id=b>bb</table>"));
        EXPECT_EQ(TableRect(doc.Id("t")->m_rcItem), TableRect(0, 0, 28, H));
        EXPECT_EQ(TableRect(doc.Id("a")->m_rcItem), TableRect(0, 0, 14, H));
        EXPECT_EQ(TableRect(doc.Id("b")->m_rcItem), TableRect(14, 0, 28, H));
        EXPECT_EQ(TableRect(doc.Id("f")->m_rcItem), TableRect(0, 0, c.cxBlock, H));
    }
}
