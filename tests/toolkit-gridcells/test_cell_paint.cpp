// The cell base's painting, layout, measuring, hit testing, mouse and range commands, on a real
// grid window under Xvfb and on memory DCs whose pixels are checked against colours and
// rectangles written out here.
#include "CellCanvas.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCell.h>
#include <CExtGridCellButton.h>
#include <CExtGridCellColor.h>
#include <CExtGridCellEx.h>
#include <CExtGridCellFileImage.h>
#include <CExtGridCellFontFaceName.h>
#include <CExtGridCellUpDownColorPart.h>
#include <CExtGridWnd.h>
#include <ExtCmdIcon.h>
#include <ExtGridDataProviderMemory.h>
#include <PaintManagerScope.h>
#include <TestPaths.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace
{
// Creates the application object once per process. The pointer is dropped on purpose: the CWinApp
// constructor registers the object, so the next AfxGetApp call finds it and a second fixture
// creates nothing. It lives until the process ends.
void CellPaintEnsureApp()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("GridCellPaintTests");
}

// Rectangles are compared as text so that the tables can hold plain strings and a failed check
// prints all four edges. There are no blanks after the commas: {84, 0, 100, 20} becomes
// "(84,0,100,20)", and the strings in the tables must match that exactly.
std::string CellPaintRectText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom) + ")";
}

// A cell that keeps a text of its own, so the text paths have something to show.
class CellPaintTextCell : public CExtGridCellEx
{
public:
    // Tests that only need a text write this field directly, which leaves the style words alone.
    // Tests that need a cell with a value go through TextSet, which also takes off the empty bit.
    CString m_strText;
    void TextGet(CString& strText) const override { strText = m_strText; }
    void TextSet(LPCSTR lpszText, bool) override
    {
        // A null text is stored as the empty text.
        m_strText = lpszText != nullptr ? lpszText : "";
        // The second argument names the bits to remove. Taking off 0x80 makes IsEmpty answer
        // false, even for an empty text; without it the painting and range-command tests would
        // start from an empty cell.
        ModifyStyleEx(0, 0x80);
    }
    // Answers the steps the spin buttons ask for and counts the steps made.
    bool m_bStepAllowed = false;
    // The net count: a step up adds one and a step down takes one off, so one of each cancels out.
    // A test must allow for that when it mixes both directions.
    int m_nSteps = 0;
    // One flag answers for both directions, so a test cannot allow up and refuse down.
    bool OnQueryEnabledIncrement(CExtGridBaseWnd&, LONG, LONG, INT, INT) override { return m_bStepAllowed; }
    bool OnQueryEnabledDecrement(CExtGridBaseWnd&, LONG, LONG, INT, INT) override { return m_bStepAllowed; }
    bool OnValueIncrement(CExtGridBaseWnd&, LONG, LONG, INT, INT) override
    {
        ++m_nSteps;
        return true;
    }
    bool OnValueDecrement(CExtGridBaseWnd&, LONG, LONG, INT, INT) override
    {
        --m_nSteps;
        return true;
    }
};

// The parent window for the grids, 400 x 300 and so larger than the 300 x 200 grids placed in it.
// WS_CLIPCHILDREN keeps its own background painting off the child.
class CellPaintHost : public CWnd
{
public:
    // Makes sure of the application object first, because the window class is registered through
    // the framework. Returns false when no window could be created, and the callers assert on
    // that.
    bool Open()
    {
        CellPaintEnsureApp();
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "CellPaintHost", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, 400, 300,
                        nullptr, nullptr) != FALSE;
    }
    // The window is destroyed while the object is still a complete CellPaintHost. A host that was
    // not opened, or failed to open, has no handle and is left alone.
    ~CellPaintHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// Column widths and row heights the test sets.
class CellPaintGrid : public CExtGridBaseWnd
{
public:
    // Keyed by column and by row number. A number without an entry keeps the grid's default
    // extent, so a test sets only the columns and rows it cares about.
    std::map<LONG, INT> m_widths, m_heights;
    INT ColumnExtentGet(LONG nColNo, INT& nBefore, INT& nAfter) const override
    {
        // Both output values are set on each call, so the caller gets no extra space before or
        // after the column.
        nBefore = nAfter = 0;
        // A lookup with find works in a const method and adds no entry for a column that was only
        // asked about.
        const auto it = m_widths.find(nColNo);
        return it != m_widths.end() ? it->second : DefaultColumnWidthGet();
    }
    INT RowExtentGet(LONG nRowNo, INT& nBefore, INT& nAfter) const override
    {
        nBefore = nAfter = 0;
        const auto it = m_heights.find(nRowNo);
        return it != m_heights.end() ? it->second : DefaultRowHeightGet();
    }
};

// A grid of 5 columns and 7 rows in a visible host window, the setting for nearly every test here.
// Each test makes its own, so focus, selection and extents set by one test do not reach the next.
struct CellPaintFixture
{
    bool Open()
    {
        // The host has to exist before the grid because it is the grid's parent; the short circuit
        // keeps Create from running after the host failed.
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 300, 200), 9, 0, WS_CHILD | WS_VISIBLE))
            return false;
        grid.ColumnCountSet(5, false);
        // Rows 0 to 6 exist, which is why a whole-column selection is later expected to end at row
        // 6.
        grid.RowCountSet(7, false);
        return true;
    }
    // Members are destroyed in reverse order: the grid goes before its parent window, and both go
    // before this PaintManagerScope. Reordering these three lines would change that.
    PaintManagerScope pm;
    CellPaintHost host;
    CellPaintGrid grid;
};


// Stands in for rectangle arguments whose value does not matter to a test.
const RECT s_cellPaintNoRect = {0, 0, 0, 0};

// An icon of cx x cy pixels, all of one colour.
bool CellPaintSolidIcon(CExtCmdIcon& icon, int cx, int cy, COLORREF ink)
{
    HDC hScreen = ::GetDC(nullptr);
    // Made compatible with the screen, not with the memory DC: a fresh memory DC holds a
    // monochrome bitmap, and a bitmap compatible with it would lose the colour.
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // The previous bitmap is kept so it can be selected back after filling. That frees the new
    // bitmap from the DC before the icon reads it and before it is deleted.
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    HBRUSH hBrush = ::CreateSolidBrush(ink);
    const RECT rcAll = {0, 0, cx, cy};
    ::FillRect(hMem, &rcAll, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    icon.AssignFromHBITMAP(hBmp);
    ::DeleteObject(hBmp);
    // An icon that took nothing from the bitmap is reported as a failure, so the tests stop before
    // they look for its pixels.
    return !icon.IsEmpty();
}
} // namespace

// The division of a cell into its parts, with sizes the test sets.
TEST(GridCellPaint, LayoutTable)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    // The focus-arrow cases depend on this cell: row 3 earns the arrow in a left outer cell and
    // column 2 in a top or bottom one, while row 4 gets none.
    fx.grid.FocusSet(POINT{2, 3}, false, false, false, false);
    ASSERT_EQ(2, fx.grid.FocusGet().x);
    ASSERT_EQ(3, fx.grid.FocusGet().y);

    // One cell to divide and the rectangle expected for each part. The sizes are given here and
    // not measured, so the expected numbers depend on neither fonts nor the theme.
    struct Case
    {
        const char* what;
        DWORD dwStyle;
        const char* pszText;
        RECT rcCell;
        LONG nColNo, nRowNo;
        INT nColType, nRowType;
        // Has to agree with the two types: column type -1 goes with 0x104, row type -1 with 0x101,
        // row type 1 with 0x102, and an ordinary data cell with 0x200.
        DWORD dwAreaFlags;
        CExtGridCell::PART_SIZES sizes;
        const char* content;
        const char* text;
        const char* focusArrow;
        const char* check;
        const char* sortArrow;
        const char* spinUp;
        const char* spinDown;
        const char* dropDown;
        const char* ellipsis;
        // The number of the arrow glyph to draw, or -1 when none is drawn. Space can be reserved
        // without a glyph, as the case with style 0x800 shows.
        INT nGlyph;
    };
    // With no parts, a 100 x 20 cell keeps one pixel on each side for the content, (1,1,99,19).
    // The text has two pixels left and right and none above or below, (2,0,98,20), so it is not
    // simply a smaller content rectangle.
    const CExtGridCell::PART_SIZES none = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 0, 0};
    // Three buttons of 16 want 48 pixels. In a cell 20 wide the rightmost takes 4 to 20, the next
    // is cut to end at 4 and start at -1, and the spin buttons get nothing; the content then ends
    // at -1.
    const CExtGridCell::PART_SIZES buttons = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 16, 16, 16};
    // The two spin buttons share one 16-pixel column. A height of 21 is split at 10, so the upper
    // one is 10 high and the lower one gets the odd pixel and is 11 high.
    const CExtGridCell::PART_SIZES spin = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 16, 0, 0};
    // The ellipsis takes 84 to 100 and the drop-down 68 to 84. The content then ends one pixel
    // before 68 and the text two pixels before it, at 67 and 66.
    const CExtGridCell::PART_SIZES dropEllipsis = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 16, 16};
    // The mark is 13 x 13 but its part is 16 wide: 2 to 18 at the left, 84 to 100 at the right. In
    // a height of 20 it sits at 3 to 16 when centred and at 7 to 20 at the bottom.
    const CExtGridCell::PART_SIZES check = {{0, 0}, {0, 0}, {13, 13}, {0, 0}, 0, 0, 0};
    // The 12-pixel arrow takes the full height of the cell. A left outer cell has it at the right,
    // 88 to 100, and the other outer cells tried have it at the left, 0 to 12.
    const CExtGridCell::PART_SIZES focus = {{12, 12}, {0, 0}, {0, 0}, {0, 0}, 0, 0, 0};
    // A 14 x 14 arrow in a height of 20 leaves 6 spare pixels, 3 above and 3 below, so it stands
    // at (86,3,100,17).
    const CExtGridCell::PART_SIZES sort = {{0, 0}, {0, 0}, {0, 0}, {14, 14}, 0, 0, 0};
    // The text of an empty rectangle, which is what a part that is not present must be set to.
    const char* e = "(0,0,0,0)";
    const Case cases[] = {
        {"plain data cell", 0, "", {0, 0, 100, 20}, 0, 0, 0, 0, 0x200, none, "(1,1,99,19)", "(2,0,98,20)", e, e, e, e,
         e, e, e, -1},
        {"drop-down and ellipsis from the right", 0, "", {0, 0, 100, 20}, 0, 0, 0, 0, 0x200, dropEllipsis,
         "(1,1,67,19)", "(2,0,66,20)", e, e, e, e, e, "(68,0,84,20)", "(84,0,100,20)", -1},
        {"spin split at its middle", 0, "", {0, 0, 100, 21}, 0, 0, 0, 0, 0x200, spin, "(1,1,83,20)", "(2,0,82,21)", e,
         e, e, "(84,0,100,10)", "(84,10,100,21)", e, e, -1},
        {"cell narrower than its buttons", 0, "", {0, 0, 20, 20}, 0, 0, 0, 0, 0x200, buttons, "(0,0,-1,20)", e, e, e,
         e, e, e, "(-1,0,4,20)", "(4,0,20,20)", -1},
        {"check mark at the left", 0, "", {0, 0, 100, 20}, 0, 0, 0, 0, 0x200, check, "(19,1,99,19)",
         "(20,0,98,20)", e, "(2,3,18,16)", e, e, e, e, e, -1},
        {"check mark centred in a cell without text", 0x300, "", {0, 0, 100, 20}, 0, 0, 0, 0, 0x200, check,
         "(3,1,99,19)", "(4,0,98,20)", e, "(43,3,59,16)", e, e, e, e, e, -1},
        {"check mark of a cell with text stays left", 0x300, "x", {0, 0, 100, 20}, 0, 0, 0, 0, 0x200, check,
         "(19,1,99,19)", "(20,0,98,20)", e, "(2,3,18,16)", e, e, e, e, e, -1},
        {"check mark at the right, at the bottom", 0x2200, "", {0, 0, 100, 20}, 0, 0, 0, 0, 0x200, check,
         "(3,1,83,19)", "(4,0,82,20)", e, "(84,7,100,20)", e, e, e, e, e, -1},
        {"focus arrow of the focus row in a left outer cell", 0x8000, "", {0, 0, 100, 20}, 0, 3, -1, 0, 0x104, focus,
         "(1,1,87,19)", "(2,0,86,20)", "(88,0,100,20)", e, e, e, e, e, e, 5},
        {"focus arrow of another row: nothing", 0x8000, "", {0, 0, 100, 20}, 0, 4, -1, 0, 0x104, focus, "(1,1,99,19)",
         "(2,0,98,20)", e, e, e, e, e, e, e, -1},
        {"style 0x800 reserves the arrow, draws none", 0x800, "", {0, 0, 100, 20}, 0, 4, 1, 0, 0x108, focus,
         "(13,1,99,19)", "(14,0,98,20)", "(0,0,12,20)", e, e, e, e, e, e, -1},
        {"focus arrow of the focus column in a top outer cell", 0x8000, "", {0, 0, 100, 20}, 2, 0, 0, -1, 0x101, focus,
         "(13,1,99,19)", "(14,0,98,20)", "(0,0,12,20)", e, e, e, e, e, e, 3},
        {"focus arrow of a bottom outer cell", 0x8000, "", {0, 0, 100, 20}, 2, 0, 0, 1, 0x102, focus, "(13,1,99,19)",
         "(14,0,98,20)", "(0,0,12,20)", e, e, e, e, e, e, 2},
        {"sort arrow centred at the right", 0x100000, "", {0, 0, 100, 20}, 1, 0, 0, -1, 0x101, sort, "(1,1,85,19)",
         "(2,0,84,20)", e, e, "(86,3,100,17)", e, e, e, e, -1},
        {"four pixels of width leave no text", 0, "", {0, 0, 4, 20}, 0, 0, 0, 0, 0x200, none, "(0,0,4,20)", e, e, e, e,
         e, e, e, e, -1},
        {"five pixels of width keep a text", 0, "", {0, 0, 5, 20}, 0, 0, 0, 0, 0x200, none, "(1,1,4,19)", "(2,0,3,20)",
         e, e, e, e, e, e, e, -1},
        {"two pixels of height leave no text", 0, "", {0, 0, 100, 2}, 0, 0, 0, 0, 0x200, none, "(0,0,100,2)", e, e, e,
         e, e, e, e, e, -1},
    };
    CClientDC dc(&fx.grid);
    for (const Case& c : cases)
    {
        CellPaintTextCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        // Set through the field, so a cell's text is the one thing that changes between the two
        // centred check-mark cases. The mark moves to the left only because there is a text to
        // show beside it.
        cell.m_strText = c.pszText;
        CExtGridCell::PART_RECTS parts;
        // Fills the record with a pattern, so a rectangle that CalcLayout forgets to write shows
        // up as a wrong number and does not pass for an empty one.
        memset(&parts, 0x5A, sizeof parts);
        // The content rectangle is input as well as output: it goes in as the whole cell and comes
        // back reduced. It must be set after the fill above, which would overwrite it.
        parts.m_rcContent = c.rcCell;
        cell.CalcLayout(cell.GetStyle(), cell.GetStyleEx(), parts, c.sizes, fx.grid, dc, 0, 0, c.nColNo, c.nRowNo,
                        c.nColType, c.nRowType, c.dwAreaFlags, 0);
        EXPECT_EQ(c.content, CellPaintRectText(parts.m_rcContent)) << c.what;
        EXPECT_EQ(c.text, CellPaintRectText(parts.m_rcText)) << c.what;
        EXPECT_EQ(c.focusArrow, CellPaintRectText(parts.m_rcFocusArrow)) << c.what;
        // No case gives an icon a size, so its rectangle has to come out empty each time.
        EXPECT_EQ(e, CellPaintRectText(parts.m_rcIcon)) << c.what;
        EXPECT_EQ(c.check, CellPaintRectText(parts.m_rcCheck)) << c.what;
        EXPECT_EQ(c.sortArrow, CellPaintRectText(parts.m_rcSortArrow)) << c.what;
        EXPECT_EQ(c.spinUp, CellPaintRectText(parts.m_rcSpinUp)) << c.what;
        EXPECT_EQ(c.spinDown, CellPaintRectText(parts.m_rcSpinDown)) << c.what;
        EXPECT_EQ(c.dropDown, CellPaintRectText(parts.m_rcDropDown)) << c.what;
        EXPECT_EQ(c.ellipsis, CellPaintRectText(parts.m_rcEllipsis)) << c.what;
        EXPECT_EQ(c.nGlyph, parts.m_nFocusGlyph) << c.what;
    }
}

// Checks how style bits turn into DrawText flags. The last three arguments ask for the horizontal
// flags, the vertical flags and the rest separately, so most rows ask for one group and see that
// group alone.
TEST(GridCellPaint, DrawTextFlagsTable)
{
    struct Case
    {
        DWORD dwStyle, dwStyleEx, dwPaintFlags;
        bool bHorz, bVert, bOther;
        // Left and top alignment have the value 0 in the platform's flags, so a row that expects 0
        // can mean either "aligned left or top" or "nothing asked for".
        UINT nExpected;
    };
    // With all groups asked for, an unstyled cell gives single-line text, centred vertically, with
    // no prefix handling. Extended style 0x10 replaces DT_SINGLELINE by DT_WORDBREAK, and 0x400000
    // leaves both out. The last row has style 0x8 too but expects no DT_END_ELLIPSIS under paint
    // flag 0x1000.
    const Case cases[] = {
        {0, 0, 0, true, true, true, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER},
        {0, 0, 0, false, false, false, 0},
        {0x2, 0, 0, true, false, false, DT_RIGHT},
        {0x3, 0, 0, true, false, false, DT_CENTER},
        {0x1, 0, 0, true, false, false, 0},
        {0x10, 0, 0, false, true, false, 0},
        {0x20, 0, 0, false, true, false, DT_BOTTOM},
        {0x30, 0, 0, false, true, false, DT_VCENTER},
        {0x8, 0x10, 0, false, false, true, DT_NOPREFIX | DT_WORDBREAK | DT_END_ELLIPSIS},
        {0, 0x400000, 0, false, false, true, DT_NOPREFIX},
        {0x8, 0, 0x1000, false, false, true, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP},
    };
    for (const Case& c : cases)
    {
        CExtGridCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        EXPECT_EQ(c.nExpected,
                  cell.QueryDrawTextFlags(0, 0, 0, 0, 0, 0, 0x200, c.dwPaintFlags, c.bHorz, c.bVert, c.bOther))
            << std::hex << c.dwStyle << " " << c.dwStyleEx << " " << c.dwPaintFlags;
        // The second entry point has to give the same flags as the first for the same arguments.
        EXPECT_EQ(c.nExpected,
                  cell.QueryDrawTextFlagsEx(0, 0, 0, 0, 0, 0, 0x200, c.dwPaintFlags, c.bHorz, c.bVert, c.bOther));
    }
    CExtGridCell cell;
    // The flags are changed in place. The first call must leave them as they are; after extended
    // style 0x400000 is set, the second call takes off DT_WORDBREAK and keeps DT_CENTER.
    UINT nFlags = DT_WORDBREAK | DT_CENTER;
    cell.AdjustMeasureTextFlags(nFlags, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(UINT(DT_WORDBREAK | DT_CENTER), nFlags);
    cell.ModifyStyleEx(0x400000, 0);
    cell.AdjustMeasureTextFlags(nFlags, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(UINT(DT_CENTER), nFlags);
}

// Checks the sizes the layout works from. A part without its style bit measures zero; the bits are
// then added to the same cell, so the order of the checks matters.
TEST(GridCellPaint, PartSizesMarginsAndAutoNumbers)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    CClientDC dc(&fx.grid);
    CExtGridCell cell;
    EXPECT_EQ(CSize(0, 0), cell.MeasureSortArrow(fx.grid, dc, 0, 0, 0, 0, 0, -1, 0x101, 0));
    EXPECT_EQ(CSize(0, 0), cell.MeasureFocusArrow(fx.grid, dc, 0, 0, 0, 0, -1, 0, 0x104, 0));
    // The rectangle holds four margins, not a position: left, top, right and bottom. These are the
    // 1 and 2 pixels that LayoutTable sees taken from the cell.
    EXPECT_EQ(CRect(1, 1, 1, 1), cell.QueryContentMargins(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    EXPECT_EQ(CRect(2, 0, 2, 0), cell.QueryTextMargins(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    // 0x100000 asks for the sort arrow and 0x8000 for the focus arrow. Both are measured only in
    // outer cells here; an ordinary data cell, area 0x200, still gets zero.
    cell.ModifyStyle(0x100000 | 0x8000, 0);
    EXPECT_EQ(CSize(14, 14), cell.MeasureSortArrow(fx.grid, dc, 0, 0, 0, 0, 0, -1, 0x101, 0));
    EXPECT_EQ(CSize(0, 0), cell.MeasureSortArrow(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    EXPECT_EQ(CSize(12, 12), cell.MeasureFocusArrow(fx.grid, dc, 0, 0, 0, 0, -1, 0, 0x104, 0));
    EXPECT_EQ(CSize(12, 12), cell.MeasureFocusArrow(fx.grid, dc, 0, 0, 0, 0, -1, 0, 0x104, 0x1000));
    // 0x9000 is 0x1000 with 0x8000 added. The call before it shows that 0x1000 alone keeps the
    // arrow, so it is the added bit that drops it.
    EXPECT_EQ(CSize(0, 0), cell.MeasureFocusArrow(fx.grid, dc, 0, 0, 0, 0, -1, 0, 0x104, 0x9000));
    EXPECT_EQ(CSize(0, 0), cell.MeasureFocusArrow(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    EXPECT_EQ(CSize(0, 0), cell.MeasureCheckBox(false, false, true, fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    EXPECT_FALSE(cell.IsExtStyle100Set());
    cell.ModifyStyleEx(0x100, 0);
    EXPECT_TRUE(cell.IsExtStyle100Set());

    // Buttons are shown always by the grid's default style; plain output shows none.
    const int cxV = ::GetSystemMetrics(SM_CXVSCROLL);
    CExtGridCell buttons;
    EXPECT_EQ(0, buttons.MeasureButtonWidth(1, fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    // Gives the cell a drop-down (0x2000000) and an up-down button (0x400000). Button type 0, the
    // ellipsis, still measures zero because its own style bit is missing.
    buttons.ModifyStyle(0x2000000 | 0x400000, 0);
    EXPECT_EQ(cxV, buttons.MeasureButtonWidth(1, fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    EXPECT_EQ(cxV, buttons.MeasureButtonWidth(3, fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    EXPECT_EQ(0, buttons.MeasureButtonWidth(0, fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    EXPECT_EQ(0, buttons.MeasureButtonWidth(1, fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0x400));

    // The number shown is the index plus one: the column's in top and bottom outer cells, the
    // row's in left and right ones. Row 41 in a right outer cell gives "42". The corner case uses
    // equal indexes, so it does not tell which of the two is taken.
    struct AutoCase
    {
        LONG nColNo, nRowNo;
        INT nColType, nRowType;
        const char* expected;
    };
    const AutoCase autoCases[] = {
        {0, 5, 0, -1, "1"}, {3, 0, 0, 1, "4"}, {7, 0, -1, 0, "1"}, {7, 41, 1, 0, "42"}, {2, 2, -1, -1, "3"}};
    for (const AutoCase& c : autoCases)
    {
        CString str;
        cell.QueryAutoNumberText(str, fx.grid, 0, 0, c.nColNo, c.nRowNo, c.nColType, c.nRowType, 0x100);
        EXPECT_STREQ(c.expected, str) << c.nColNo << "," << c.nRowNo;
    }
}

// In a grid window the buttons follow its style word: always with 0x80; with 0x100 only in
// the focused cell, 0x400 in the focused column, 0x200 in the focused row; none without any of
// the showing bits. The cell has a drop-down and an up-down button; the focus is on (2, 3).
TEST(GridCellPaint, ButtonsShowAsTheGridsStyleWordSays)
{
    PaintManagerScope pm;
    CellPaintHost host;
    ASSERT_TRUE(host.Open());
    // A CExtGridWnd is used in place of the fixture's grid because this test works through its
    // grid style word. It is declared after the host, so it is destroyed before its parent.
    CExtGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 9, 0, WS_CHILD | WS_VISIBLE));
    grid.ColumnCountSet(5, false);
    grid.RowCountSet(7, false);
    grid.FocusSet(POINT{2, 3}, false, false, false, false);
    ASSERT_EQ(2, grid.FocusGet().x);
    ASSERT_EQ(3, grid.FocusGet().y);
    CClientDC dc(&grid);
    CExtGridCell cell;
    cell.ModifyStyle(0x2000000 | 0x400000, 0);
    const int cxV = ::GetSystemMetrics(SM_CXVSCROLL);
    // Covers bits 7 to 16, among them the four that the cases use. Changes and checks are limited
    // to this mask, so the grid's other style bits do not disturb the comparison.
    const DWORD dwShowing = 0x1FF80;
    struct Case
    {
        DWORD dwShow;   // the showing bits set in the grid's style word
        LONG nColNo, nRowNo;
        bool bShown;
    };
    // The cells are chosen around the focus at (2, 3). Under 0x100, cell (1, 3) shares only the
    // row and (2, 4) only the column, so neither shows buttons; 0x400 accepts (2, 6) for its
    // column and 0x200 accepts (4, 3) for its row.
    const Case cases[] = {
        {0x80, 0, 0, true},   {0x80, 2, 3, true},   {0x100, 2, 3, true}, {0x100, 2, 4, false},
        {0x100, 1, 3, false}, {0x400, 2, 6, true},  {0x400, 1, 3, false}, {0x200, 4, 3, true},
        {0x200, 2, 5, false}, {0, 2, 3, false},
    };
    for (const Case& c : cases)
    {
        // The grid is shared by the cases, so the showing bits left by the previous case are
        // removed in the same call that sets the new one.
        grid.ModifyGridStyle(c.dwShow, dwShowing & ~c.dwShow, false);
        ASSERT_EQ(c.dwShow, grid.GetGridStyle() & dwShowing);
        const int cxExpected = c.bShown ? cxV : 0;
        // Type 1 is the drop-down and type 3 the lower spin button, so both kinds of button follow
        // the same rule.
        for (INT nButton : {1, 3})
            EXPECT_EQ(cxExpected, cell.MeasureButtonWidth(nButton, grid, dc, 0, 0, c.nColNo, c.nRowNo, 0, 0, 0x200, 0))
                << "style 0x" << std::hex << c.dwShow << std::dec << ", cell " << c.nColNo << "," << c.nRowNo
                << ", button " << nButton;
    }
    // Measuring the cell in the window counts both buttons only while they are always shown.
    grid.ModifyGridStyle(0x80, dwShowing & ~DWORD(0x80), false);
    // Cell (0, 0) is measured, not the focused cell. Under 0x80 its width includes two buttons and
    // under 0x100 none; everything else in the width cancels out in the subtraction.
    const CSize szAlways = cell.MeasureCellSize(&grid, dc, 0, 0, 0, 0, 0, 0, 0);
    grid.ModifyGridStyle(0x100, dwShowing & ~DWORD(0x100), false);
    const CSize szFocused = cell.MeasureCellSize(&grid, dc, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(2 * cxV, szAlways.cx - szFocused.cx);
}

// Measured sizes against the platform's own text extents in the same font.
TEST(GridCellPaint, MeasureCellSizeTable)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    // The height of this text is the least text height of a cell, which keeps empty cells from
    // becoming flat. The expected heights below are computed from it, so it must be the very
    // string the cell uses.
    const char* pszSample = "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789;[]{}\\/=+-_*&^%$#@!~";
    EXPECT_STREQ(pszSample, CExtGridCell::MeasureSampleString());

    HDC hScreen = ::GetDC(nullptr);
    CDC dc;
    // The wrapper and the direct DrawText calls share one device context, so the expected and the
    // measured sizes come from the same font.
    dc.Attach(hScreen);
    // DT_CALCRECT only computes the rectangle and draws nothing, so working on the screen's DC
    // leaves no mark.
    auto fnExtent = [&](const char* psz) {
        RECT rc = {0, 0, 0, 0};
        ::DrawTextA(hScreen, psz, -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return CSize(rc.right - rc.left, rc.bottom - rc.top);
    };
    const CSize szSample = fnExtent(pszSample);
    const CSize szText = fnExtent("Wolke");
    const int cxV = ::GetSystemMetrics(SM_CXVSCROLL);
    // A height of zero would mean the font cannot be measured, and the table would then compare
    // little more than constants.
    ASSERT_GT(szSample.cy, 0);

    struct Case
    {
        const char* what;
        DWORD dwStyle;
        const char* pszText;
        LONG cx, cy;
    };
    // Without a window the parts simply add up in width, and the height is the largest of them.
    // The two arrows give 14 + 12 = 26 wide; the height is the larger of 14 and the sample's
    // height plus 4. Unlike in a grid, a data cell's arrows count here.
    const Case cases[] = {
        {"no text: 0 wide, the sample's height plus 4", 0, "", 0, szSample.cy + 4},
        {"text plus 4", 0, "Wolke", szText.cx + 4, std::max(szText.cy, szSample.cy) + 4},
        {"check mark 13 x 13", 0x10000, "", 13, std::max<LONG>(13, szSample.cy + 4)},
        {"sort arrow and focus arrow of a data cell count", 0x100000 | 0x800, "", 26,
         std::max<LONG>(14, szSample.cy + 4)},
        {"each button one scroll-bar width", 0x8000000 | 0x2000000 | 0x400000, "", 3 * cxV,
         std::max<LONG>(cxV, szSample.cy + 4)},
    };
    for (const Case& c : cases)
    {
        CellPaintTextCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        cell.m_strText = c.pszText;
        EXPECT_EQ(CSize(c.cx, c.cy), cell.MeasureCellSize(nullptr, dc, 0, 0, 0, 0, 0, 0, 0)) << c.what;
        EXPECT_EQ(CSize(c.cx, c.cy), cell.MeasureSizeForWindow(nullptr)) << c.what;
        // The last argument chooses the direction, true for the width and false for the height.
        // Both have to agree with the size returned by the other two calls.
        EXPECT_EQ(c.cx, cell.MeasureCellExtent(nullptr, dc, 0, 0, 0, 0, 0, 0, true)) << c.what;
        EXPECT_EQ(c.cy, cell.MeasureCellExtent(nullptr, dc, 0, 0, 0, 0, 0, 0, false)) << c.what;
    }
    // Plain output counts no buttons.
    CellPaintTextCell plain;
    plain.ModifyStyle(0x2000000, 0);
    EXPECT_EQ(CSize(0, szSample.cy + 4), plain.MeasureCellSize(nullptr, dc, 0, 0, 0, 0, 0, 0, 0x1000));
    // The handle came from GetDC, so it must go back through ReleaseDC. Detaching first keeps the
    // CDC destructor from deleting it.
    dc.Detach();
    ::ReleaseDC(nullptr, hScreen);

    // With the window: its font, and the text margins 2 + 2 on the width.
    CClientDC dcGrid(&fx.grid);
    // Needed only for the direct measurements. The old font is selected back before the cell
    // measures, so the cell cannot borrow this selection and has to use the window's font by
    // itself.
    HGDIOBJ hOld = ::SelectObject(dcGrid.GetSafeHdc(), fx.grid.GetFont());
    RECT rcW = {0, 0, 0, 0};
    ::DrawTextA(dcGrid.GetSafeHdc(), "Wolke", -1, &rcW, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The sample is measured again because the window's font may differ from the screen DC's font
    // used above.
    RECT rcS = {0, 0, 0, 0};
    ::DrawTextA(dcGrid.GetSafeHdc(), pszSample, -1, &rcS, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dcGrid.GetSafeHdc(), hOld);
    CellPaintTextCell cell;
    cell.m_strText = "Wolke";
    // The width is the text plus the same 4 as without a window, plus 4 for the margins. The
    // height takes the taller of the text and the sample, plus 4.
    EXPECT_EQ(CSize(rcW.right + 4 + 4, std::max(rcW.bottom, rcS.bottom) + 4),
              cell.MeasureSizeAt(&fx.grid, dcGrid, 0, 0, 1, 1, 0, 0));
    EXPECT_EQ(cell.MeasureSizeAt(&fx.grid, dcGrid, 0, 0, 0, 0, 0, 0), cell.MeasureSizeSimple(&fx.grid, dcGrid));
    EXPECT_EQ(cell.MeasureSizeSimple(&fx.grid, dcGrid), cell.MeasureSizeForWindow(&fx.grid));

    // Word-wrapped text measures inside the column width the window gives.
    fx.grid.m_widths[2] = 40;
    // Cell (2, 1) is thereby 40 wide and 17 high, and the rectangle for the direct measurement
    // below starts from the same two numbers.
    fx.grid.m_heights[1] = 17;
    CellPaintTextCell wrapped;
    wrapped.m_strText = "aaa bbb ccc ddd eee";
    wrapped.ModifyStyleEx(0x10, 0);
    hOld = ::SelectObject(dcGrid.GetSafeHdc(), fx.grid.GetFont());
    // With DT_WORDBREAK the width going in is the limit for the lines and the height is computed.
    // An empty rectangle would break the text in a different way.
    RECT rcWrap = {0, 0, 40, 17};
    ::DrawTextA(dcGrid.GetSafeHdc(), "aaa bbb ccc ddd eee", -1, &rcWrap, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dcGrid.GetSafeHdc(), hOld);
    // This is the text's size alone, without the extra 4 or the margins, so it is compared with
    // the DrawText result as it stands.
    const CSize szWrapped = wrapped.MeasureTextSize(fx.grid, dcGrid, 0, 0, 2, 1, 0, 0, s_cellPaintNoRect,
                                                    s_cellPaintNoRect, s_cellPaintNoRect, 0x200);
    EXPECT_EQ(rcWrap.right - rcWrap.left, szWrapped.cx);
    EXPECT_EQ(rcWrap.bottom - rcWrap.top, szWrapped.cy);
    EXPECT_LE(szWrapped.cx, 40);
    EXPECT_GT(szWrapped.cy, rcW.bottom) << "wrapped onto more than one line";
}

// Checks which of a cell's colour indexes is used in which state. Just one index is set in each
// case, so getting its colour back proves that the cell looked there.
TEST(GridCellPaint, TextAndBackColoursByState)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    CClientDC dc(&fx.grid);
    // Stands for "no colour of its own"; black would not do because it is a real colour.
    const COLORREF none = COLORREF(-1);
    struct Case
    {
        const char* what;
        int nIndex;      // the one colour index set (-1 none)
        bool bReadOnly;
        DWORD dwAreaFlags, dwPaintFlags;
        int nExpectIndex; // -1: the expected colour is given
        COLORREF clrExpected;
    };
    // The hover bits are 0x1 for the column and 0x2 for the row. Both together make the hovered
    // cell and use index 3, one alone uses index 8. Index 0 answers in a hovered cell too, while
    // index 1 is used only when no state applies.
    const Case cases[] = {
        {"plain output takes 9", 9, false, 0x200, 0x400, 9, 0},
        {"plain output without 9 or 0", 3, false, 0x200, 0x800, -1, none},
        {"own colour 0 in any state", 0, false, 0x200, 0x3, 0, 0},
        {"tracked outer column", 5, false, 0x200, 0x80, 5, 0},
        {"focus row", 6, false, 0x200, 0x20, 6, 0},
        {"selected column", 7, false, 0x200, 0x4, 7, 0},
        {"hovered cell", 3, false, 0x200, 0x3, 3, 0},
        {"hover column only", 8, false, 0x200, 0x1, 8, 0},
        {"hover row only", 8, false, 0x200, 0x2, 8, 0},
        {"read-only outer cell", 4, true, 0x101, 0, 4, 0},
        {"normal", 1, false, 0x200, 0, 1, 0},
        {"normal colour unused when hovered", 1, false, 0x200, 0x3, -1, none},
        {"nothing set", -1, false, 0x200, 0, -1, none},
    };
    for (const Case& c : cases)
    {
        CExtGridCellEx cell;
        // The index is worked into the colours so that each case has its own: index 5 gives text
        // RGB(10, 25, 30) and background RGB(200, 105, 50). With index -1 these values are
        // computed but not set.
        const COLORREF clrText = RGB(10, 20 + c.nIndex, 30), clrBack = RGB(200, 100 + c.nIndex, 50);
        if (c.nIndex >= 0)
        {
            cell.TextColorSet(c.nIndex, clrText);
            cell.BkColorSet(c.nIndex, clrBack);
        }
        if (c.bReadOnly)
            cell.ModifyStyle(0x20000000, 0);
        const COLORREF clrT = cell.OnQueryTextColor(fx.grid, dc, 0, 0, 0, 0, 0, 0, c.dwAreaFlags, c.dwPaintFlags);
        const COLORREF clrB = cell.OnQueryBackColor(fx.grid, dc, 0, 0, 0, 0, 0, 0, c.dwAreaFlags, c.dwPaintFlags);
        EXPECT_EQ(c.nExpectIndex >= 0 ? clrText : c.clrExpected, clrT) << c.what;
        EXPECT_EQ(c.nExpectIndex >= 0 ? clrBack : c.clrExpected, clrB) << c.what;
    }
    // Fallbacks: highlight while the grid has the focus, the line colour of a read-only cell.
    CExtGridCellEx plain;
    // No index is set on this cell, so the grid's colours step in: the highlight pair for flags
    // 0xC0 and 0x41. With flag 0x01 alone there is nothing to fall back on and the answer is
    // "none".
    EXPECT_EQ(fx.grid.GetColor(COLOR_HIGHLIGHTTEXT), plain.OnQueryTextColor(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0xC0));
    EXPECT_EQ(fx.grid.GetColor(COLOR_HIGHLIGHT), plain.OnQueryBackColor(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x101, 0x41));
    EXPECT_EQ(none, plain.OnQueryTextColor(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x101, 0x01));
    plain.ModifyStyle(0x20000000, 0);
    EXPECT_EQ(fx.grid.GetLineColor(), plain.OnQueryTextColor(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    // A suppressed value asks for no background at all.
    CExtGridCellEx suppressed;
    // Index 0 would otherwise apply in any state, so it is the hardest one for the suppressed
    // style 0x100000 to overrule.
    suppressed.BkColorSet(0, RGB(1, 2, 3));
    suppressed.ModifyStyleEx(0x100000, 0);
    EXPECT_EQ(none, suppressed.OnQueryBackColor(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
}

// Checks when a cell fills its own background and when it reports that it did not, so that the
// caller has to do it. Each case compares the return value as well as the pixels.
TEST(GridCellPaint, BackgroundPixels)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    // Right and bottom are exclusive: x 59 is the last column inside. The probes at x 9 and x 60
    // are therefore the nearest pixels on either side, where a fill that is one pixel too wide
    // would show.
    const RECT rcCell = {10, 5, 60, 25};
    const COLORREF white = RGB(255, 255, 255);

    struct Case
    {
        const char* what;
        RECT rcCell;
        int nBkIndex;
        DWORD dwPaintFlags;
        bool bResult;
        COLORREF clrInside; // white: untouched
    };
    const COLORREF clr9 = RGB(10, 200, 30), clr0 = RGB(90, 40, 140);
    // The empty rectangle still counts as done although nothing is painted. Plain output tries
    // colour 9, then colour 0, and without either reports false, leaving the canvas white.
    const Case cases[] = {
        {"empty rectangle: done, nothing painted", {10, 5, 10, 25}, 9, 0x400, true, white},
        {"plain output fills colour 9", rcCell, 9, 0x400, true, clr9},
        {"plain output falls back to colour 0", rcCell, 0, 0x800, true, clr0},
        {"plain output without a colour: not done", rcCell, -1, 0x400, false, white},
        {"screen painting leaves it to the window", rcCell, 9, 0, false, white},
    };
    for (const Case& c : cases)
    {
        CellCanvas canvas(80, 40);
        CExtGridCellEx cell;
        // Only 9 and 0 are ever set, so the case with -1 runs with no colour at all.
        if (c.nBkIndex == 9)
            cell.BkColorSet(9, clr9);
        if (c.nBkIndex == 0)
            cell.BkColorSet(0, clr0);
        EXPECT_EQ(c.bResult, cell.PaintBackground(fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, c.rcCell, c.rcCell,
                                                  s_cellPaintNoRect, 0x200, c.dwPaintFlags))
            << c.what;
        EXPECT_EQ(c.clrInside, canvas.At(30, 15)) << c.what;
        EXPECT_EQ(white, canvas.At(9, 15)) << c.what;
        EXPECT_EQ(white, canvas.At(60, 15)) << c.what;
    }

    // The raised button face: face inside, the light edge top-left, the shadow bottom-right.
    CellCanvas canvas(80, 40);
    CExtGridCell cell;
    // Paint flag 0x200 asks for the raised face. The cell has no colours of its own, so what is
    // drawn comes from the grid's colours.
    EXPECT_TRUE(cell.PaintBackground(fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcCell, rcCell, s_cellPaintNoRect, 0x200,
                                     0x200));
    EXPECT_EQ(fx.grid.GetColor(COLOR_BTNFACE), canvas.At(30, 15));
    EXPECT_EQ(fx.grid.GetColor(COLOR_BTNHIGHLIGHT), canvas.At(10, 5));
    EXPECT_EQ(fx.grid.GetColor(COLOR_BTNHIGHLIGHT), canvas.At(30, 5));
    // The last pixel inside the rectangle, (60 - 1, 25 - 1). Together with the probe at (30, 24)
    // it shows the shadow running along the bottom edge into the corner.
    EXPECT_EQ(fx.grid.GetColor(COLOR_BTNSHADOW), canvas.At(59, 24));
    EXPECT_EQ(fx.grid.GetColor(COLOR_BTNSHADOW), canvas.At(30, 24));
    // The picture is written for looking at; no check reads it back.
    canvas.SaveBmp("cell_paint_raised_face.bmp");
}

// Checks buttons and check marks as drawn under paint flag 0x1000: the buttons by single pixels on
// their edges and face, the check marks against a drawing made directly by the platform.
TEST(GridCellPaint, PlainButtonsAndCheckMarksPixels)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF face = fx.grid.GetColor(COLOR_BTNFACE), light = fx.grid.GetColor(COLOR_BTNHIGHLIGHT),
                   shadow = fx.grid.GetColor(COLOR_BTNSHADOW);
    // A button 16 wide and 20 high, away from the canvas edges so that pixels on both sides of it
    // can be probed too.
    const RECT rcButton = {20, 4, 36, 24};
    struct Case
    {
        const char* what;
        bool bPressed, bEnabled;
        DWORD dwPaintFlags;
        COLORREF clrTopLeft, clrBottomRight, clrFace;
    };
    // Pressing swaps the light and the dark edge. The third case asks for a pressed but disabled
    // button and must look like the first. Flag 0x2000 leaves the whole button out, so even the
    // face stays white.
    const Case cases[] = {
        {"released", false, true, 0x1000, light, shadow, face},
        {"pressed", true, true, 0x1000, shadow, light, face},
        {"a disabled button is drawn released", true, false, 0x1000, light, shadow, face},
        {"no buttons in this output", false, true, 0x1000 | 0x2000, white, white, white},
    };
    for (const Case& c : cases)
    {
        CellCanvas canvas(60, 30);
        CExtGridCell cell;
        cell.PaintButton(rcButton, 1, c.bPressed, false, false, c.bEnabled, fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0,
                         rcButton, rcButton, s_cellPaintNoRect, 0x200, c.dwPaintFlags);
        EXPECT_EQ(c.clrTopLeft, canvas.At(20, 4)) << c.what;
        EXPECT_EQ(c.clrBottomRight, canvas.At(35, 23)) << c.what;
        // This pixel is just inside the frame, near the lower left corner, where the arrow in the
        // middle of the button does not reach.
        EXPECT_EQ(c.clrFace, canvas.At(21, 22)) << c.what;
        EXPECT_EQ(white, canvas.At(19, 10)) << c.what;
        EXPECT_EQ(white, canvas.At(36, 10)) << c.what;
    }

    // Check marks in plain output: the platform's frame control at the mark rectangle, with the
    // frame state of the mark's state; the mark is 13 x 13 (the theme's size at 96 DPI).
    ASSERT_EQ(96, ::GetDeviceCaps(CClientDC(&fx.grid).GetSafeHdc(), LOGPIXELSX));
    struct CheckCase
    {
        const char* what;
        DWORD dwStyle, dwStyleEx;
        bool bEnabled;
        RECT rcMark;
        UINT nFrame;
    };
    // An area 40 wide and 20 high for a mark of 13 x 13. It leaves 27 and 7 spare pixels; the odd
    // one goes before the mark when centred, so it starts at 4 + 14 = 18 and at 2 + 4 = 6.
    const RECT rcCheck = {4, 2, 44, 22};
    // The style words are sums: 0x91000 is a check box (0x10000), checked (0x80000), at the top
    // (0x1000). In 0xB2200 the bits 0x10000 and 0x20000 together mean indeterminate, with 0x2000
    // for the bottom and 0x200 for the right. Frame bit 0x8 is the platform's three-state box.
    const CheckCase checks[] = {
        {"clear check box, left, centred", 0x10000, 0, true, {4, 6, 17, 19}, DFCS_BUTTONCHECK | DFCS_FLAT},
        {"checked, top", 0x91000, 0, true, {4, 2, 17, 15}, DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED},
        {"indeterminate, bottom right", 0xB2200, 0, true, {31, 9, 44, 22},
         DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED | 0x8},
        {"checked radio, disabled", 0xA0000, 0, false, {4, 6, 17, 19},
         DFCS_BUTTONRADIO | DFCS_FLAT | DFCS_CHECKED | DFCS_INACTIVE},
        {"undefined radio is an indeterminate check box", 0xA0300, 0x8, true, {18, 6, 31, 19},
         DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED | 0x8},
    };
    for (const CheckCase& c : checks)
    {
        // One canvas is for the cell and one for the platform's own drawing, equal in size so that
        // they can be compared pixel by pixel.
        CellCanvas canvas(50, 26), expected(50, 26);
        CExtGridCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        cell.PaintCheckBox(rcCheck, false, false, c.bEnabled, fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcCheck, rcCheck,
                           s_cellPaintNoRect, 0x200, 0x1000);
        RECT rcMark = c.rcMark;
        ::SetBkMode(expected.dc().GetSafeHdc(), TRANSPARENT);
        ::DrawFrameControl(expected.dc().GetSafeHdc(), &rcMark, DFC_BUTTON, c.nFrame);
        // Differences are counted over the whole canvas, outside the mark as well, so a stray
        // pixel beside it fails the case. The count gives one message per case instead of one per
        // pixel.
        int nDiff = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 50; ++x)
                nDiff += canvas.At(x, y) != expected.At(x, y);
        EXPECT_EQ(0, nDiff) << c.what;
        // Two blank canvases would also be equal; this makes sure that a mark was drawn.
        EXPECT_TRUE(canvas.Inked(c.rcMark)) << c.what;
    }
}

// Checks that text is drawn in the cell's own colour, on the proper side and only when there is a
// value to show.
TEST(GridCellPaint, TextPixelsColourAlignmentAndSuppression)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    const COLORREF ink = RGB(200, 0, 0);
    const RECT rcCell = {0, 0, 200, 24};
    struct Case
    {
        const char* what;
        DWORD dwStyle, dwStyleEx;
        const char* pszText;
        bool bInk;
        bool bRightHalf; // the ink lies in the right half of the cell
    };
    const Case cases[] = {
        {"left aligned", 0, 0, "IIII", true, false},
        {"right aligned", 0x2, 0, "IIII", true, true},
        {"suppressed value paints nothing", 0, 0x100000, "IIII", false, false},
        {"undefined value paints nothing", 0, 0x8, "IIII", false, false},
        {"empty text paints nothing", 0, 0, "", false, false},
    };
    for (const Case& c : cases)
    {
        CellCanvas canvas(200, 24);
        CellPaintTextCell cell;
        // Taking the empty bit off comes first; a cell that is still empty would show nothing
        // whatever its styles are, and the suppressed and undefined cases would prove nothing.
        cell.TextSet(c.pszText, false);
        cell.ModifyStyle(c.dwStyle, 0);
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        // Colour 0 applies in any state, so the text can be found by looking for this one colour.
        cell.TextColorSet(0, ink);
        ::SetBkMode(canvas.dc().GetSafeHdc(), TRANSPARENT);
        cell.Paint(fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcCell, rcCell, s_cellPaintNoRect, 0x200, 0);
        // The first and last column that contain the colour, with a negative first value when it
        // does not occur at all.
        const std::pair<int, int> span = canvas.SpanOf(ink);
        EXPECT_EQ(c.bInk, span.first >= 0) << c.what;
        if (c.bInk)
        {
            // Inside the text rectangle (2 .. 198).
            EXPECT_GE(span.first, 2) << c.what;
            EXPECT_LT(span.second, 198) << c.what;
            // The cell is 200 wide and the text short, so an aligned text lies wholly on one side
            // of column 100. Both ends are checked, which also rules out a centred text.
            EXPECT_EQ(c.bRightHalf, span.first > 100) << c.what;
            EXPECT_EQ(!c.bRightHalf, span.second < 100) << c.what;
        }
        canvas.SaveBmp("cell_paint_text_" + std::to_string(&c - cases) + ".bmp");
    }
    // An outer cell with style 0x80 shows its row number.
    CellCanvas canvas(200, 24), expected(200, 24);
    // This cell has no text. Style 0x80 makes it show its number, and row 6 gives "7"; the empty
    // bit is removed so that the missing value does not suppress the drawing.
    CExtGridCellEx number;
    number.ModifyStyle(0x80, 0);
    number.ModifyStyleEx(0, 0x80);
    number.TextColorSet(0, ink);
    ::SetBkMode(canvas.dc().GetSafeHdc(), TRANSPARENT);
    number.PaintText(CRect(2, 0, 198, 24), fx.grid, canvas.dc(), 0, 0, 0, 6, -1, 0, rcCell, rcCell, s_cellPaintNoRect,
                     0x104, 0);
    ::SetBkMode(expected.dc().GetSafeHdc(), TRANSPARENT);
    ::SetTextColor(expected.dc().GetSafeHdc(), ink);
    // The same rectangle that was passed to PaintText, so equal spans mean the same glyph at the
    // same place.
    RECT rcExpected = {2, 0, 198, 24};
    ::DrawTextA(expected.dc().GetSafeHdc(), "7", 1, &rcExpected, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(expected.SpanOf(ink), canvas.SpanOf(ink));
    // Two canvases without ink would have equal spans as well, so one of them must be shown to
    // contain some.
    EXPECT_GE(canvas.SpanOf(ink).first, 0);
}

// The pixels in which two drawings differ: their count by colour (of the first) and bounds.
struct CellPaintDiff
{
    int nTotal = 0;
    std::map<COLORREF, int> counts;
    // Right and bottom are exclusive, so the last differing pixel is at right - 1 and bottom - 1.
    // It stays all zero when nothing differs.
    CRect rcBounds = CRect(0, 0, 0, 0);
    // A colour that did not occur counts as 0, and asking for it adds no entry to the map.
    int Count(COLORREF clr) const
    {
        const auto it = counts.find(clr);
        return it == counts.end() ? 0 : it->second;
    }
};

// Compares two canvases inside a rectangle of canvas coordinates. The colours counted are those of
// the first canvas, so the one with the extra drawing has to be passed first; the other way round,
// the background would be counted.
static CellPaintDiff CellPaintDiffOf(const CellCanvas& a, const CellCanvas& b, const RECT& rc)
{
    CellPaintDiff diff;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
        {
            const COLORREF clr = a.At(x, y);
            if (clr == b.At(x, y))
                continue;
            // The first difference starts the bounds and each later one widens them. A pixel
            // enters as a 1 x 1 rectangle, so it has an area to be joined.
            if (diff.nTotal++ == 0)
                diff.rcBounds = CRect(x, y, x + 1, y + 1);
            else
                diff.rcBounds.UnionRect(diff.rcBounds, CRect(x, y, x + 1, y + 1));
            ++diff.counts[clr];
        }
    return diff;
}

// Buttons drawn by the theme take the right edge; the rest of the cell keeps its pixels.
TEST(GridCellPaint, ThemedButtonsAtTheRightEdge)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    const int cxV = ::GetSystemMetrics(SM_CXVSCROLL);
    // The cell fills the canvas, so column 120 - cxV is the border between the ellipsis and the
    // drop-down for any scroll-bar width.
    const RECT rcCell = {0, 0, 120, 22};
    CellCanvas canvas(120, 22);
    CExtGridCell cell;
    // Drop-down and ellipsis together. No text is set, so anything drawn to the left of the two
    // buttons would be wrong.
    cell.ModifyStyle(0x2000000 | 0x8000000, 0);
    cell.ModifyStyleEx(0, 0x80);
    cell.Paint(fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcCell, rcCell, s_cellPaintNoRect, 0x200, 0);
    canvas.SaveBmp("cell_paint_buttons.bmp");
    EXPECT_TRUE(canvas.Inked(CRect(120 - cxV, 0, 120, 22))) << "ellipsis";
    EXPECT_TRUE(canvas.Inked(CRect(120 - 2 * cxV, 0, 120 - cxV, 22))) << "drop-down";
    EXPECT_FALSE(canvas.Inked(CRect(0, 0, 120 - 2 * cxV, 22))) << "no text, nothing else";

    // The ellipsis glyph: what paint flag 0x10000 (no ellipsis glyph) leaves out is drawn in the
    // button text colour around the button's centre.
    CellCanvas bare(120, 22);
    // The same cell painted again on a second canvas with only the glyph left out. Subtracting one
    // from the other isolates the glyph from the themed face, whose colours the test does not
    // know.
    cell.Paint(fx.grid, bare.dc(), 0, 0, 0, 0, 0, 0, rcCell, rcCell, s_cellPaintNoRect, 0x200, 0x10000);
    const CellPaintDiff diff = CellPaintDiffOf(canvas, bare, CRect(120 - cxV, 0, 120, 22));
    EXPECT_GT(diff.Count(fx.grid.GetColor(COLOR_BTNTEXT)), 0) << "no ellipsis glyph";
    // Equal numbers mean that each differing pixel has the text colour, so the glyph is drawn
    // without blended edges and the face under it is the same in both pictures.
    EXPECT_EQ(diff.nTotal, diff.Count(fx.grid.GetColor(COLOR_BTNTEXT))) << "other colours than the glyph's";
    // The middle of the glyph's bounds may be off by two pixels, because halves are rounded and
    // widths can be odd. In height the centre of 22 is 11.
    EXPECT_NEAR((diff.rcBounds.left + diff.rcBounds.right) / 2, 120 - cxV / 2, 2);
    EXPECT_NEAR((diff.rcBounds.top + diff.rcBounds.bottom) / 2, 11, 2);
    EXPECT_FALSE(CellPaintDiffOf(canvas, bare, CRect(0, 0, 120 - cxV, 22)).nTotal > 0) << "the drop-down changed";
}

// Plain output: the ellipsis glyph in the button text colour when enabled, embossed in the
// highlight and shadow colours when disabled; paint flag 0x10000 leaves it out.
TEST(GridCellPaint, PlainEllipsisGlyph)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    // An odd width of 17 and an even height of 20.
    const RECT rcButton = {20, 4, 37, 24};
    const COLORREF text = fx.grid.GetColor(COLOR_BTNTEXT), light = fx.grid.GetColor(COLOR_BTNHIGHLIGHT),
                   shadow = fx.grid.GetColor(COLOR_BTNSHADOW);
    for (const bool bEnabled : {true, false})
    {
        // As with the themed button, the glyph is found as the difference between a picture with
        // it and one without it.
        CellCanvas canvas(60, 30), bare(60, 30);
        CExtGridCell cell;
        cell.PaintButton(rcButton, 0, false, false, false, bEnabled, fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcButton,
                         rcButton, s_cellPaintNoRect, 0x200, 0x1000);
        cell.PaintButton(rcButton, 0, false, false, false, bEnabled, fx.grid, bare.dc(), 0, 0, 0, 0, 0, 0, rcButton,
                         rcButton, s_cellPaintNoRect, 0x200, 0x1000 | 0x10000);
        canvas.SaveBmp(bEnabled ? "cell_paint_plain_ellipsis.bmp" : "cell_paint_plain_ellipsis_disabled.bmp");
        // Two pixels on each side belong to the button's frame, and the glyph has to stay clear of
        // them.
        RECT rcInside = rcButton;
        ::InflateRect(&rcInside, -2, -2);
        const CellPaintDiff diff = CellPaintDiffOf(canvas, bare, CRect(0, 0, 60, 30));
        ASSERT_GT(diff.nTotal, 0) << "no glyph, enabled " << bEnabled;
        EXPECT_TRUE(::PtInRect(&rcInside, POINT{diff.rcBounds.left, diff.rcBounds.top}));
        // PtInRect does not count the right and bottom edges as inside, so the last pixel of the
        // bounds is tested, not the exclusive edge.
        EXPECT_TRUE(::PtInRect(&rcInside, POINT{diff.rcBounds.right - 1, diff.rcBounds.bottom - 1}));
        if (bEnabled)
            EXPECT_EQ(diff.nTotal, diff.Count(text));
        else
        {
            EXPECT_GT(diff.Count(light), 0);
            EXPECT_GT(diff.Count(shadow), 0);
            // Since both counts are above zero and together make up the total, the disabled glyph
            // consists of these two colours and nothing else.
            EXPECT_EQ(diff.nTotal, diff.Count(light) + diff.Count(shadow));
        }
    }
}

// Checks which part of a cell lies under a point, with the button type and the part's rectangle
// that go with it. The rectangles follow the same rules as in LayoutTable.
TEST(GridCellPaint, HitTestParts)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    const int cxV = ::GetSystemMetrics(SM_CXVSCROLL);
    struct Case
    {
        const char* what;
        DWORD dwStyle;
        POINT pt;
        DWORD dwPart;
        INT nButton;
        RECT rcPart;
    };
    const RECT rcCell = {0, 0, 100, 20};
    // A button's left edge belongs to the button. Point (95, 15) is below the split at 10 and hits
    // spin down. At x 98 the text, which ends there, is just missed and the content, which ends at
    // 99, is hit.
    const Case cases[] = {
        {"the drop-down button", 0x2000000, {95, 10}, 0x10000, 1, {100 - cxV, 0, 100, 20}},
        {"the button's left edge is the button", 0x2000000, {100 - cxV, 10}, 0x10000, 1, {100 - cxV, 0, 100, 20}},
        {"the text", 0x2000000, {5, 10}, 0x20000, -1, {2, 0, 100 - cxV - 2, 20}},
        {"the ellipsis before the drop-down", 0xA000000, {99, 0}, 0x10000, 0, {100 - cxV, 0, 100, 20}},
        {"spin down", 0x400000, {95, 15}, 0x10000, 3, {100 - cxV, 10, 100, 20}},
        {"spin up", 0x400000, {95, 2}, 0x10000, 2, {100 - cxV, 0, 100, 10}},
        {"the check mark", 0x10000, {8, 10}, 0x4000, -1, {2, 3, 18, 16}},
        {"the content beside the text", 0x10000, {98, 10}, 0x40000, -1, {19, 1, 99, 19}},
        {"outside every part", 0, {100, 25}, 0, -1, {7, 7, 7, 7}},
    };
    for (const Case& c : cases)
    {
        CExtGridCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        CExtGridHitTestRecord ht(c.pt);
        ht.m_nColNo = 1;
        ht.m_nRowNo = 1;
        // Bits 14 to 20 are set beforehand as leftovers of an earlier hit test. HitTest has to
        // clear them and set the one found, while the 0x200 that was already known must survive.
        ht.m_dwAreaFlags = 0x200 | 0x1FC000;
        ht.m_rcCell = rcCell;
        // Values that no part can have, so it shows whether the record was written. A point
        // outside the cell must leave this rectangle as it is.
        ht.m_rcPart = CRect(7, 7, 7, 7);
        // Not a button type. It has to become -1 wherever no button was hit, also outside the
        // cell.
        ht.m_nButtonType = 9;
        cell.HitTest(fx.grid, ht);
        EXPECT_EQ(0x200 | c.dwPart, ht.m_dwAreaFlags) << c.what;
        EXPECT_EQ(c.nButton, ht.m_nButtonType) << c.what;
        EXPECT_EQ(CellPaintRectText(c.rcPart), CellPaintRectText(ht.m_rcPart)) << c.what;
    }
    // A rectangle that is not normalised leaves the record alone.
    CExtGridCell cell;
    CExtGridHitTestRecord ht(POINT{5, 5});
    ht.m_dwAreaFlags = 0x20000;
    // The left edge lies to the right of the right edge. HitTest must return before it clears
    // anything, so even the text bit, which it otherwise resets, is still there.
    ht.m_rcCell = CRect(10, 0, 5, 20);
    cell.HitTest(fx.grid, ht);
    EXPECT_EQ(DWORD(0x20000), ht.m_dwAreaFlags);
}

// Checks when a click changes a check mark, what a state set by the user does to the style word,
// and how the click moves focus and selection.
TEST(GridCellPaint, CheckClicksAndUserStates)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    struct Case
    {
        const char* what;
        DWORD dwStyle;
        UINT nButton;
        // 0 is a release, 1 a press and 2 a double click. Both 1 and 2 count as a click on the
        // mark.
        INT nKind;
        UINT nKeys;
        DWORD dwArea;
        bool bHandled;
        DWORD dwStyleAfter;
    };
    // Checking adds 0x80000. An indeterminate box, 0xB0000, goes back to 0x10000, so the click
    // takes off 0x20000 as well; a checked radio button loses only 0x80000 and becomes 0x20000.
    const Case cases[] = {
        {"clear check box becomes checked", 0x10000, 1, 1, 0, 0x4200, true, 0x90000},
        {"checked check box is cleared by a double click", 0x90000, 1, 2, 0, 0x4200, true, 0x10000},
        {"indeterminate check box is cleared", 0xB0000, 1, 1, 0, 0x4200, true, 0x10000},
        {"checked radio button is cleared", 0xA0000, 1, 1, 0, 0x4200, true, 0x20000},
        {"right button", 0x10000, 2, 1, 0, 0x4200, false, 0x10000},
        {"release", 0x10000, 1, 0, 0, 0x4200, false, 0x10000},
        {"with Shift", 0x10000, 1, 1, MK_SHIFT, 0x4200, false, 0x10000},
        {"with Ctrl", 0x10000, 1, 1, MK_CONTROL, 0x4200, false, 0x10000},
        {"not on the check mark", 0x10000, 1, 1, 0, 0x20200, false, 0x10000},
        {"read-only", 0x20010000, 1, 1, 0, 0x4200, false, 0x20010000},
        {"no check mark", 0, 1, 1, 0, 0x4200, false, 0},
    };
    for (const Case& c : cases)
    {
        CExtGridCell cell;
        // Bit 0x40000000 is taken off so that the whole style word can be compared with the table
        // and not just the check-mark bits.
        cell.ModifyStyle(c.dwStyle, 0x40000000);
        CExtGridHitTestRecord ht(POINT{5, 5});
        ht.m_nColNo = 1;
        ht.m_nRowNo = 2;
        ht.m_dwAreaFlags = c.dwArea;
        ht.m_rcCell = CRect(0, 0, 50, 20);
        EXPECT_EQ(c.bHandled, cell.OnClick(fx.grid, ht, c.nButton, c.nKind, c.nKeys)) << c.what;
        EXPECT_EQ(c.dwStyleAfter, cell.GetStyle()) << c.what;
        // A handled click gives the cell a value, so it is no longer empty. A refused one must
        // leave the new cell as empty as it was.
        EXPECT_EQ(!c.bHandled, cell.IsEmpty()) << c.what;
    }

    struct StateCase
    {
        DWORD dwStyle;
        INT nState;
        DWORD dwStyleAfter;
    };
    // State 2 turns a check box into 0xB0000, but a radio button has no third state and stays as
    // it is. A state out of range, or a cell without a mark, also changes nothing.
    const StateCase states[] = {
        {0x10000, 2, 0xB0000}, {0x20000, 2, 0x20000}, {0x90000, 0, 0x10000}, {0x20000, 1, 0xA0000},
        {0x10000, 5, 0x10000}, {0, 1, 0},
    };
    for (const StateCase& s : states)
    {
        CExtGridCell cell;
        cell.ModifyStyle(s.dwStyle, 0x40000000);
        cell.SetCheckFromUser(s.nState, fx.grid, 0, 0, 0, 0, CRect(0, 0, 5, 5), CRect(0, 0, 5, 5));
        EXPECT_EQ(s.dwStyleAfter, cell.GetStyle()) << std::hex << s.dwStyle << " state " << s.nState;
    }

    // With whole-column selection a check click selects the cell's column and focuses it.
    fx.grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_COLUMNS, 0, false);
    CExtGridCell cell;
    cell.ModifyStyle(0x10000, 0);
    CExtGridHitTestRecord ht(POINT{5, 5});
    ht.m_nColNo = 3;
    ht.m_nRowNo = 4;
    ht.m_dwAreaFlags = 0x4200;
    ht.m_rcCell = CRect(0, 0, 50, 20);
    EXPECT_TRUE(cell.OnClick(fx.grid, ht, 1, 1, 0));
    EXPECT_EQ(3, fx.grid.FocusGet().x);
    EXPECT_EQ(4, fx.grid.FocusGet().y);
    RECT rcSel = {};
    ASSERT_TRUE(fx.grid.SelectionAreaGet(rcSel));
    // The numbers are columns and rows, with both ends included: column 3 only, from row 0 to row
    // 6 of the 7 rows.
    EXPECT_EQ("(3,0,3,6)", CellPaintRectText(rcSel));
    EXPECT_EQ(1, fx.grid.SelectionAreaCountGet());
}

// Checks what a cell reports about its buttons, how pressing is kept in the style word, and when
// spin clicks turn into steps.
TEST(GridCellPaint, ButtonsInfoPressAndSteps)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    struct Case
    {
        const char* what;
        DWORD dwStyle, dwStyleEx;
        bool bStepAllowed, bWindow;
        INT nType;
        // A button can exist and still be disabled; only a button whose style bit is missing does
        // not exist.
        bool bExists, bEnabled, bPressed, bStay;
        UINT nRepeat;
    };
    // Ellipsis and drop-down are switched off by their own bits, but the spin buttons also need a
    // window and a cell that agrees to step. Without a window, spin down is disabled though steps
    // are allowed. Type 4 does not exist even with every style bit set.
    const Case cases[] = {
        {"ellipsis", 0x8000000, 0, false, true, 0, true, true, false, true, 0},
        {"ellipsis pressed", 0x18000000, 0, false, true, 0, true, true, true, true, 0},
        {"ellipsis off by the extended style", 0x8000000, 0x10000, false, true, 0, true, false, false, true, 0},
        {"drop-down", 0x2000000, 0, false, true, 1, true, true, false, false, 0},
        {"drop-down of a read-only cell", 0x22000000, 0, false, true, 1, true, false, false, false, 0},
        {"drop-down not shown", 0, 0, false, true, 1, false, false, false, false, 0},
        {"spin up when the cell steps", 0x400000, 0, true, true, 2, true, true, false, true, 300},
        {"spin up when it does not", 0x400000, 0, false, true, 2, true, false, false, true, 300},
        {"spin down without a window", 0x1400000, 0, true, false, 3, true, false, true, true, 300},
        {"spin down off by the extended style", 0x400000, 0x80000, true, true, 3, true, false, false, true, 300},
        {"unknown type", 0xFFFFFFFF, 0, true, true, 4, false, false, false, false, 0},
    };
    for (const Case& c : cases)
    {
        CellPaintTextCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        cell.m_bStepAllowed = c.bStepAllowed;
        // Each output starts with a value that a button that does not exist must not report, so
        // those rows show that the outputs are reset even when the answer is false.
        bool bEnabled = true, bPressed = true, bStay = true;
        UINT nRepeat = 77;
        EXPECT_EQ(c.bExists, cell.QueryButtonInfo(c.nType, c.bWindow ? &fx.grid : nullptr, 0, 0, 0, 0, &bEnabled,
                                                  &bPressed, &bStay, &nRepeat))
            << c.what;
        EXPECT_EQ(c.bEnabled, bEnabled) << c.what;
        EXPECT_EQ(c.bPressed, bPressed) << c.what;
        EXPECT_EQ(c.bStay, bStay) << c.what;
        EXPECT_EQ(c.nRepeat, nRepeat) << c.what;
        // The short form must agree with the long one: existing and enabled at once.
        EXPECT_EQ(c.bExists && c.bEnabled, cell.IsButtonEnabled(c.nType, c.bWindow ? &fx.grid : nullptr, 0, 0, 0, 0))
            << c.what;
    }

    struct PressCase
    {
        DWORD dwStyle;
        INT nType;
        bool bPressed;
        DWORD dwAfter;
    };
    // Each button has its own pressed bit: 0x10000000 for the ellipsis, 0x4000000 for the
    // drop-down, 0x800000 for spin up and 0x1000000 for spin down. Without the button's own style
    // bit, or with an unknown type, the word stays the same.
    const PressCase presses[] = {
        {0x8000000, 0, true, 0x18000000}, {0x18000000, 0, false, 0x8000000}, {0x2000000, 1, true, 0x6000000},
        {0x400000, 2, true, 0xC00000},    {0x400000, 3, true, 0x1400000},    {0, 1, true, 0},
        {0x400000, 1, true, 0x400000},    {0x400000, 7, true, 0x400000},
    };
    for (const PressCase& p : presses)
    {
        CExtGridCell cell;
        cell.ModifyStyle(p.dwStyle, 0x40000000);
        // The return value is the style word from before the change.
        EXPECT_EQ(p.dwStyle, cell.SetButtonPressed(p.nType, p.bPressed));
        EXPECT_EQ(p.dwAfter, cell.GetStyle()) << std::hex << p.dwStyle << " type " << p.nType;
    }

    // Spin clicks and repeats step when the cell agrees; the pointer outside does nothing.
    CellPaintTextCell spin;
    spin.ModifyStyle(0x400000, 0);
    const RECT rc = {0, 0, 50, 20};
    // Steps are not allowed yet, so the click must be dropped without calling the step method.
    spin.OnButtonClick(fx.grid, 2, rc, rc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(0, spin.m_nSteps) << "the cell refuses";
    spin.m_bStepAllowed = true;
    spin.OnButtonClick(fx.grid, 2, rc, rc, 0, 0, 0, 0, 0, 0);
    // Together with the click before it, the count is now 2. The next repeat has the pointer
    // outside and adds nothing, spin down takes one off, and the ellipsis does not step, which
    // leaves 1.
    spin.OnButtonRepeat(fx.grid, 2, true, 0, rc, rc, rc, 0, 0, 0, 0);
    spin.OnButtonRepeat(fx.grid, 2, false, 1, rc, rc, rc, 0, 0, 0, 0);
    spin.OnButtonClick(fx.grid, 3, rc, rc, 0, 0, 0, 0, 0, 0);
    spin.OnButtonClick(fx.grid, 0, rc, rc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(1, spin.m_nSteps);
    spin.ModifyStyleEx(0x100000, 0);
    spin.OnButtonClick(fx.grid, 2, rc, rc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(1, spin.m_nSteps) << "a suppressed value takes no click";
}

// Checks the commands that are sent to the cells of a range. A command can be handled without
// changing the cell, so the answer and the emptying are compared separately.
TEST(GridCellPaint, RangeCommands)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    struct Case
    {
        UINT nCode;
        bool bHandled, bEmptied;
    };
    // Four codes empty the cell. Two are accepted but leave its value alone, and two are refused,
    // with the value kept as well.
    const Case cases[] = {{2, true, true},      {4, true, true},  {0x200, true, true}, {0x10000, true, true},
                          {1, true, false},     {0x8000, true, false}, {3, false, false}, {0x400, false, false}};
    for (const Case& c : cases)
    {
        CellPaintTextCell cell;
        // TextSet takes the empty bit off; otherwise the cell would count as emptied before the
        // command ran.
        cell.TextSet("x", false);
        ASSERT_FALSE(cell.IsEmpty());
        EXPECT_EQ(c.bHandled, cell.OnRangeCommand(c.nCode, fx.grid, 0, 0)) << std::hex << c.nCode;
        EXPECT_EQ(c.bEmptied, cell.IsEmpty()) << std::hex << c.nCode;
    }
}

// Checks how the values that the in-place editors deliver become the cell's text, then what the
// cell hands to an editor and what its simple defaults are.
TEST(GridCellPaint, EditorValuesAndEditingText)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; the cell
        // and the grid come in as arguments.
        void (*fn)(CellPaintTextCell&, CExtGridBaseWnd&);
        const char* expected;
    };
    const Case cases[] = {
        {"1.5 days", [](CellPaintTextCell& c, CExtGridBaseWnd& w) {
             // The duration comes in days and is kept in seconds: 1.5 x 86400 = 129600.
             c.OnInplaceControlDurationChanged(nullptr, w, 0, 0, 0, 0, 1.5, true);
         }, "129600"},
        {"-0.25 days", [](CellPaintTextCell& c, CExtGridBaseWnd& w) {
             c.OnInplaceControlDurationChanged(nullptr, w, 0, 0, 0, 0, -0.25, true);
         }, "-21600"},
        {"30000 days: more seconds than 32 bits hold", [](CellPaintTextCell& c, CExtGridBaseWnd& w) {
             // 30000 x 86400 = 2592000000, above the largest signed 32-bit number, 2147483647. A
             // calculation in 32 bits would give a wrong text here.
             c.OnInplaceControlDurationChanged(nullptr, w, 0, 0, 0, 0, 30000.0, true);
         }, "2592000000"},
        {"seconds round half away from zero", [](CellPaintTextCell& c, CExtGridBaseWnd& w) {
             // This is -7.6 seconds written in days. It has to become -8; cutting off the fraction
             // would give -7.
             c.OnInplaceControlDurationChanged(nullptr, w, 0, 0, 0, 0, -7.6 / 86400.0, true);
         }, "-8"},
        {"address", [](CellPaintTextCell& c, CExtGridBaseWnd& w) {
             // The first field of the address is in the highest byte: 0xC0, 0xA8, 0x00 and 0x01
             // are 192, 168, 0 and 1.
             c.OnInplaceControlIPAddressChanged(nullptr, w, 0, 0, 0, 0, 0xC0A80001, true);
         }, "192.168.0.1"},
        {"slider", [](CellPaintTextCell& c, CExtGridBaseWnd& w) {
             c.OnInplaceControlSliderChanged(nullptr, w, 0, 0, 0, 0, -42, true);
         }, "-42"},
        {"text", [](CellPaintTextCell& c, CExtGridBaseWnd& w) {
             c.OnInplaceControlTextChanged(nullptr, w, 0, 0, 0, 0, "neu", true);
         }, "neu"},
        {"not applied", [](CellPaintTextCell& c, CExtGridBaseWnd& w) {
             // The last argument says whether the change is to be applied. With false, none of the
             // four handlers may touch the text.
             c.OnInplaceControlTextChanged(nullptr, w, 0, 0, 0, 0, "neu", false);
             c.OnInplaceControlDurationChanged(nullptr, w, 0, 0, 0, 0, 1.0, false);
             c.OnInplaceControlSliderChanged(nullptr, w, 0, 0, 0, 0, 1, false);
             c.OnInplaceControlIPAddressChanged(nullptr, w, 0, 0, 0, 0, 1, false);
         }, "alt"},
    };
    for (const Case& c : cases)
    {
        CellPaintTextCell cell;
        // A starting text that no applied case produces, so a handler that does nothing cannot
        // pass for one that worked.
        cell.m_strText = "alt";
        c.fn(cell, fx.grid);
        EXPECT_STREQ(c.expected, cell.m_strText) << c.what;
    }
    CellPaintTextCell cell;
    CString strNew = "b";
    // The handlers asked before a change agree by default. The new text is passed by reference and
    // must come back unaltered.
    EXPECT_TRUE(cell.OnInplaceControlTextChanging(nullptr, fx.grid, 0, 0, 0, 0, "a", "a", strNew, true));
    EXPECT_STREQ("b", strNew);
    const COleDateTime dt(2026, 12, 15, 14, 30, 5);
    EXPECT_TRUE(cell.OnInplaceControlDateTimeChanging(nullptr, fx.grid, 0, 0, 0, 0, dt, dt));
    EXPECT_TRUE(cell.OnInplaceControlDurationChanging(nullptr, fx.grid, 0, 0, 0, 0, COleDateTimeSpan(1.0),
                                                      COleDateTimeSpan(2.0)));
    EXPECT_TRUE(cell.OnInplaceControlHotKeyChanging(nullptr, fx.grid, 0, 0, 0, 0, 0x20041, 0x20042));
    EXPECT_TRUE(cell.OnInplaceControlSliderChanging(nullptr, fx.grid, 0, 0, 0, 0, 1, 2));
    EXPECT_TRUE(cell.OnInplaceControlIPAddressChanging(nullptr, fx.grid, 0, 0, 0, 0, 1, 2));
    // None of the questions above may have changed the cell; only the handlers called after a
    // change do that.
    EXPECT_STREQ("", cell.m_strText);
    // The platform's text of the date in the user's locale.
    cell.OnInplaceControlDateTimeChanged(nullptr, fx.grid, 0, 0, 0, 0, dt, false);
    EXPECT_STREQ("", cell.m_strText);
    cell.OnInplaceControlDateTimeChanged(nullptr, fx.grid, 0, 0, 0, 0, dt, true);
    // The expected text is formatted by the same library for the same locale, so the check holds
    // under any regional settings. The search for the year then makes sure that it is really a
    // date.
    EXPECT_STREQ(dt.Format(0, LANG_USER_DEFAULT), cell.m_strText);
    EXPECT_NE(-1, cell.m_strText.Find("2026"));

    struct EditCase
    {
        DWORD dwStyleEx;
        const char* expected;
    };
    // An undefined, a suppressed and an empty cell each give the editor an empty text. The string
    // passed in starts with other content, so it has to be cleared and not just left alone.
    const EditCase edits[] = {{0, "Text"}, {0x8, ""}, {0x100000, ""}, {0x80, ""}};
    for (const EditCase& e : edits)
    {
        CellPaintTextCell c;
        // The text has to be set before the style bits: TextSet removes 0x80 and would undo the
        // last case.
        c.TextSet("Text", false);
        c.ModifyStyleEx(e.dwStyleEx, 0);
        CString str("vorher");
        c.TextGetForEdit(str);
        EXPECT_STREQ(e.expected, str) << std::hex << e.dwStyleEx;
    }

    CExtGridCell base;
    EXPECT_EQ('*', base.PasswordCharGet());
    // No text at all is an invalid argument, while an empty text is accepted.
    EXPECT_EQ(E_INVALIDARG, base.CheckTextInput(nullptr));
    EXPECT_EQ(S_OK, base.CheckTextInput(""));
    CString strEmpty, strA("a");
    EXPECT_FALSE(base.IsInitialTextValid(strEmpty));
    EXPECT_TRUE(base.IsInitialTextValid(strA));
    EXPECT_STREQ("a", strA) << "the text is kept";
    base.ModifyStyleEx(0x8000, 0);
    EXPECT_FALSE(base.IsInitialTextValid(strEmpty)) << "empty even with bit 15";
    EXPECT_FALSE(base.IsInplaceEditAutoSize());
    base.ModifyStyleEx(0x800, 0);
    EXPECT_TRUE(base.IsInplaceEditAutoSize());
    EXPECT_FALSE(base.IsPrintExcluded());
    const DWORD dwBefore = base.GetStyleEx();
    // The setter returns the extended style word from before the call. Switching on therefore
    // returns the word without 0x1000, and switching off returns it with that bit.
    EXPECT_EQ(dwBefore, base.PrintExcludedSet(true));
    EXPECT_TRUE(base.IsPrintExcluded());
    EXPECT_EQ(dwBefore | 0x1000, base.PrintExcludedSet(false));
    EXPECT_EQ(dwBefore, base.GetStyleEx());
    // This cell was made without a data provider and has no icon index, so there is no icon and
    // its size is zero.
    EXPECT_EQ(nullptr, base.IconGet());
    EXPECT_EQ(CSize(0, 0), base.IconSizeGet());
}

// Checks an icon that the cell takes from its data provider by index: which index gives an icon,
// where it is drawn, how it is cut off, and what it adds to margins and size.
TEST(GridCellPaint, ProviderIconsClippedToTheirPart)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    const COLORREF ink = RGB(20, 160, 220);
    // A 30 x 8 icon of one colour.
    CExtCmdIcon icon;
    ASSERT_TRUE(CellPaintSolidIcon(icon, 30, 8, ink));

    CExtGridDataProviderMemory provider;
    // The first icon gets index 0, which the cell uses below. The provider is declared before the
    // cell, so it outlives it.
    ASSERT_EQ(0, provider.IconInsert(&icon));
    CExtGridCell cell(&provider);
    cell.ModifyStyleEx(0, 0x80);
    // Having a provider is not enough: until an index is set the cell has no icon.
    EXPECT_EQ(nullptr, cell.IconGet());
    cell.IconIndexSet(0);
    ASSERT_NE(nullptr, cell.IconGet());
    EXPECT_EQ(CSize(30, 8), cell.IconSizeGet());
    // The list has one entry, so index 1 is past its end. That must read as "no icon", with a size
    // of zero. The valid index is set again afterwards for the painting.
    cell.IconIndexSet(1);
    EXPECT_EQ(nullptr, cell.IconGet()) << "past the provider's list";
    EXPECT_EQ(CSize(0, 0), cell.IconSizeGet());
    cell.IconIndexSet(0);

    struct Case
    {
        const char* what;
        RECT rcCell;
        // Both columns are included: an icon 30 wide that starts at column 2 ends at column 31.
        int xFirst, xLast; // the icon's columns on row y
        int y;
    };
    const Case cases[] = {
        // Block at content.left + 2, centred: (2, 6, 32, 14).
        {"the whole icon", {0, 0, 100, 20}, 2, 31, 10},
        // limit = 18: the block and the icon end there and the icon is clipped to it.
        {"clipped to its part", {0, 0, 20, 20}, 2, 17, 10},
    };
    for (const Case& c : cases)
    {
        CellCanvas canvas(60, 20);
        cell.Paint(fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, c.rcCell, c.rcCell, s_cellPaintNoRect, 0x200, 0);
        canvas.SaveBmp("cell_paint_icon_" + std::to_string(&c - cases) + ".bmp");
        const std::pair<int, int> span = canvas.SpanOf(ink);
        EXPECT_EQ(c.xFirst, span.first) << c.what;
        EXPECT_EQ(c.xLast, span.second) << c.what;
        EXPECT_EQ(ink, canvas.At(c.xFirst, c.y)) << c.what;
        // A height of 20 leaves 12 spare pixels around an icon 8 high, so it covers rows 6 to 13.
        // Rows 5 and 14 are the nearest that must stay white, also in the clipped case.
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(c.xFirst, 5)) << c.what;
        EXPECT_EQ(ink, canvas.At(c.xFirst, 6)) << c.what;
        EXPECT_EQ(ink, canvas.At(c.xFirst, 13)) << c.what;
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(c.xFirst, 14)) << c.what;
    }
    CClientDC dc(&fx.grid);
    // With an icon the left content margin is 2, where a cell without one has 1.
    EXPECT_EQ(CRect(2, 1, 1, 1), cell.QueryContentMargins(fx.grid, dc, 0, 0, 0, 0, 0, 0, 0x200, 0));
    // Without a window the icon adds 2 + 4 to the width.
    CClientDC dcScreen(nullptr);
    // A cell without an icon supplies the height that comes from the font, so the expected height
    // does not depend on the font in use.
    const CSize szNoIcon = CExtGridCell().MeasureCellSize(nullptr, dcScreen, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(CSize(30 + 2 + 4, std::max<LONG>(8, szNoIcon.cy)), cell.MeasureCellSize(nullptr, dcScreen, 0, 0, 0, 0, 0, 0, 0));
}

// A button cell is its push-button face with the icon on it: with an icon, no text and the
// centring style 0x300 the icon stands whole in the middle of the face, and nothing else (no
// glyph, arrow or drop-down) is drawn on the face.
TEST(GridCellPaint, ButtonCellShowsItsIconOnTheFace)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    const COLORREF ink = RGB(20, 160, 220);
    CExtCmdIcon icon;
    ASSERT_TRUE(CellPaintSolidIcon(icon, 16, 16, ink));
    CExtGridDataProviderMemory provider;
    ASSERT_EQ(0, provider.IconInsert(&icon));
    CExtGridCellButton cell(&provider);
    // Asks for horizontal centring, which applies because the cell has no text.
    cell.ModifyStyle(0x300, 0);
    cell.IconIndexSet(0);
    const RECT rcCell = {0, 0, 100, 30};
    CellCanvas canvas(100, 30);
    cell.Paint(fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcCell, rcCell, s_cellPaintNoRect, 0x200, 0);
    canvas.SaveBmp("cell_paint_button_icon.bmp");
    // The icon: 16 x 16 at (43, 7), whole.
    EXPECT_EQ(16 * 16, canvas.Count(ink));
    // The span includes both ends, 43 to 58, which is 16 columns. With the count of 256 pixels it
    // shows that nothing of the icon is cut off or covered.
    EXPECT_EQ(std::make_pair(43, 58), canvas.SpanOf(ink));
    EXPECT_EQ(ink, canvas.At(43, 7));
    EXPECT_EQ(ink, canvas.At(58, 22));
    // The face inside its frame is one colour on both sides of the icon.
    const COLORREF clrFace = canvas.At(10, 15);
    // A white face would mean that only the icon was drawn, and the comparison below would then
    // pass on an untouched canvas.
    EXPECT_NE(RGB(255, 255, 255), clrFace) << "the face is painted";
    // Two areas, left and right of the icon, which keep 4 pixels from the edges for the frame and
    // 3 pixels from the icon. The first pixel of another colour ends the test.
    for (const RECT& rc : {RECT{4, 4, 40, 26}, RECT{62, 4, 96, 26}})
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                ASSERT_EQ(clrFace, canvas.At(x, y)) << x << "," << y;
}

// Checks the cursor a cell shows and the text it gives for a tool tip, including the cases where
// it has to leave both as they are.
TEST(GridCellPaint, CursorAndToolTipText)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    CExtGridHitTestRecord ht(POINT{3, 3});
    CExtGridCellEx cell;
    EXPECT_FALSE(cell.OnSetCursor(fx.grid, ht)) << "no cursor of its own";
    // A copy has a handle of its own, different from the shared system cursor. Finding it active
    // later proves that this cell set it.
    HCURSOR hCursor = (HCURSOR)::CopyIcon((HICON)::LoadCursor(nullptr, IDC_HAND));
    ASSERT_NE(nullptr, hCursor);
    cell.CursorSet(hCursor);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_TRUE(cell.OnSetCursor(fx.grid, ht));
    EXPECT_EQ(hCursor, ::GetCursor());
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // The arrow was selected again just before, so an unchanged arrow shows that the suppressed
    // cell set nothing, although its cursor is still stored.
    cell.ModifyStyleEx(0x100000, 0);
    EXPECT_FALSE(cell.OnSetCursor(fx.grid, ht)) << "suppressed value";
    EXPECT_EQ(::LoadCursor(nullptr, IDC_ARROW), ::GetCursor());

    CellPaintTextCell text;
    text.TextSet("Spitze", false);
    CString str("vorher");
    // The text bit, 0x20000, in a data cell. The bit for a button, 0x10000, is tried afterwards
    // and must leave the string with its old content.
    ht.m_dwAreaFlags = 0x20200;
    text.GetToolTipText(fx.grid, ht, str);
    EXPECT_STREQ("Spitze", str);
    str = "vorher";
    ht.m_dwAreaFlags = 0x10200;
    text.GetToolTipText(fx.grid, ht, str);
    EXPECT_STREQ("vorher", str) << "nothing over a button";
}

// Every check-mark state in plain output, as the platform's frame control draws it: the state
// from the mark (clear, checked, indeterminate) and the flags (disabled before hovered, hovered
// before pressed), then the frame word of that state; a radio has no indeterminate states.
TEST(GridCellPaint, CheckMarkStatesInPlainOutputTable)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    // Frame words by state 0-11, check box and radio, without the kind and flat bits.
    const UINT checkWords[12] = {0, 0x400, 0x408, 0x200, 0x600, 0x608, 0, 0x400, 0x408, 0x100, 0x500, 0x508};
    // The zeros at the third place of each row belong to indeterminate radios. They are not used:
    // the radio marks below have only 0 and 1 as their mark number.
    const UINT radioWords[12] = {0, 0x400, 0, 0x200, 0x600, 0, 0, 0x400, 0, 0x100, 0x500, 0};
    struct Mark
    {
        const char* szWhat;
        DWORD dwStyle;
        int nMark; // 0 clear, 1 checked, 2 indeterminate
        bool bRadio;
    };
    // Bits 0x10000 and 0x20000 together mean an indeterminate box, whether the checked bit 0x80000
    // is set or not. Both spellings have to give the same picture.
    const Mark marks[] = {
        {"clear box", 0x10000, 0, false},          {"checked box", 0x90000, 1, false},
        {"indeterminate box", 0x30000, 2, false},  {"indeterminate box, checked bit too", 0xB0000, 2, false},
        {"clear radio", 0x20000, 0, true},         {"checked radio", 0xA0000, 1, true},
    };
    struct Flags
    {
        const char* szWhat;
        bool bPressed, bHovered, bEnabled;
        int nRow; // 0 plain, 1 pressed, 2 hovered, 3 disabled
    };
    // Where several flags apply, the row shows which one wins: hovered and pressed is drawn as
    // hovered, and disabled overrides both.
    const Flags flags[] = {
        {"plain", false, false, true, 0},           {"pressed", true, false, true, 1},
        {"hovered", false, true, true, 2},          {"hovered and pressed", true, true, true, 2},
        {"disabled", false, false, false, 3},       {"disabled, hovered and pressed", true, true, false, 3},
    };
    // Exactly the size of a mark, 13 x 13, so alignment has no room to move it and only the state
    // decides the picture.
    const RECT rcCheck = {2, 2, 15, 15};
    for (const Mark& m : marks)
        for (const Flags& fl : flags)
        {
            // Each row has three states. A checked box that is pressed is 3 x 1 + 1 = 4, and word
            // 4 is 0x600, the platform's checked bit 0x400 with the pushed bit 0x200.
            const int nState = 3 * fl.nRow + m.nMark;
            const UINT nWord = m.bRadio ? (DFCS_BUTTONRADIO | DFCS_FLAT | radioWords[nState])
                                        : (DFCS_BUTTONCHECK | DFCS_FLAT | checkWords[nState]);
            CellCanvas canvas(20, 20), expected(20, 20);
            CExtGridCell cell;
            cell.ModifyStyle(m.dwStyle | 0x1000, 0);
            cell.PaintCheckBox(rcCheck, fl.bPressed, fl.bHovered, fl.bEnabled, fx.grid, canvas.dc(), 0, 0, 0, 0, 0,
                               0, rcCheck, rcCheck, s_cellPaintNoRect, 0x200, 0x1000);
            RECT rcMark = rcCheck;
            ::SetBkMode(expected.dc().GetSafeHdc(), TRANSPARENT);
            ::DrawFrameControl(expected.dc().GetSafeHdc(), &rcMark, DFC_BUTTON, nWord);
            // Compares the whole canvas, including the border of two pixels before the mark and
            // five after it, where nothing may be drawn.
            int nDiff = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    nDiff += canvas.At(x, y) != expected.At(x, y);
            EXPECT_EQ(0, nDiff) << m.szWhat << ", " << fl.szWhat << " (state " << nState << ")";
        }
}

// Cells that draw their own picture where the icon goes (a swatch, a font sample, a file's icon)
// have no icon object, only the icon's size: painting the whole cell draws that picture, framed
// in black, at the icon's place and size. Each cell here has no value, so no text is drawn
// beside it; the buttons at the cell's right are left out of the look.
TEST(GridCellPaint, OwnIconPicturesArePaintedWithTheCellTable)
{
    CellPaintFixture fx;
    ASSERT_TRUE(fx.Open());
    struct Case
    {
        const char* szWhat;
        // Each case creates its cell only when its turn comes, so no cell is shared. The caller
        // owns the result.
        std::function<CExtGridCell*()> make;
    };
    const Case cases[] = {
        {"colour-part swatch",
         [] {
             // This cell gets its colour part and the empty bit by hand; the bit keeps a number
             // from being drawn beside the swatch, where it would spoil the search for black
             // pixels.
             auto* p = new CExtGridCellUpDownColorPart;
             p->PartSet(1);
             p->ModifyStyleEx(0x80, 0);
             return p;
         }},
        {"colour swatch", [] { return new CExtGridCellColor; }},
        {"font sample", [] { return new CExtGridCellFontFaceName; }},
        {"file image", [] { return new CExtGridCellFileImage; }},
    };
    const RECT rcCell = {0, 0, 200, 26};
    for (const Case& c : cases)
    {
        // The cells are of different classes but are owned and deleted through the common base.
        std::unique_ptr<CExtGridCell> pCell(c.make());
        ASSERT_EQ(nullptr, pCell->IconGet()) << c.szWhat;
        const CSize size = pCell->IconSizeGet();
        // More than 2 pixels each way leaves something inside a frame one pixel thick, so the size
        // comparison below means something.
        ASSERT_GT(size.cx, 2) << c.szWhat;
        ASSERT_GT(size.cy, 2) << c.szWhat;
        CellCanvas canvas(200, 26);
        pCell->Paint(fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcCell, rcCell, s_cellPaintNoRect, 0x200, 0);
        canvas.SaveBmp(std::string("cell_paint_own_icon_") + std::to_string(&c - cases) + ".bmp");
        // The black pixels in the left part of the cell bound the frame.
        RECT rcBlack = {0, 0, 0, 0};
        // Only the first 80 of 200 columns are searched; the buttons are at the right end and may
        // contain black themselves.
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 80; ++x)
                if (canvas.At(x, y) == RGB(0, 0, 0))
                {
                    // UnionRect ignores an empty rectangle, so the zero rectangle at the start
                    // does not pull the bounds to the corner of the canvas.
                    const RECT rcPixel = {x, y, x + 1, y + 1};
                    ::UnionRect(&rcBlack, &rcBlack, &rcPixel);
                }
        EXPECT_EQ(size.cx, rcBlack.right - rcBlack.left) << c.szWhat;
        EXPECT_EQ(size.cy, rcBlack.bottom - rcBlack.top) << c.szWhat;
        // The picture must stand clear of the cell's edges. Bounds that are still empty would fail
        // here too, since they start at 0.
        EXPECT_GT(rcBlack.left, 0) << c.szWhat;
        EXPECT_GT(rcBlack.top, 0) << c.szWhat;
        EXPECT_LT(rcBlack.bottom, 26) << c.szWhat;
        // A frame: all four edges black.
        for (int x = rcBlack.left; x < rcBlack.right; ++x)
        {
            // The bounds alone could come from a few black dots at the extremes. Walking along the
            // edges makes sure that each one is a closed line; the bottom and right lines are one
            // pixel before the exclusive edge.
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(x, rcBlack.top)) << c.szWhat << " x " << x;
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(x, rcBlack.bottom - 1)) << c.szWhat << " x " << x;
        }
        for (int y = rcBlack.top; y < rcBlack.bottom; ++y)
        {
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(rcBlack.left, y)) << c.szWhat << " y " << y;
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(rcBlack.right - 1, y)) << c.szWhat << " y " << y;
        }
    }
}
