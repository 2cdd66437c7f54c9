// Button cells and the grid's lines: where the grid draws its lines in the cell's last pixel
// column or row, the button face leaves them free, as a face painted one pixel narrower or
// shorter would. And the face text's colour does not follow the focus or the tracked outer
// column or row.
#include "CellCanvas.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellButton.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
class BLinesHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellButtonLinesTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "BLinesHost", WS_POPUP | WS_VISIBLE, 50, 50, 320, 220, nullptr, nullptr) != FALSE;
    }
    ~BLinesHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

struct BLinesFixture
{
    bool Open()
    {
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 300, 200), 9, 0, WS_CHILD | WS_VISIBLE))
            return false;
        grid.ColumnCountSet(5, false);
        grid.RowCountSet(7, false);
        return true;
    }
    PaintManagerScope pm;
    BLinesHost host;
    CExtGridWnd grid;
};
} // namespace

TEST(GridCellButtonGridLines, TheFaceLeavesTheLinesFreeTable)
{
    BLinesFixture f;
    ASSERT_TRUE(f.Open());
    struct Case
    {
        const char* szWhat;
        DWORD dwItemStyle; // the grid's lines
        RECT rcFace;       // the cell as a face without lines would be painted
    };
    const Case cases[] = {
        {"no lines: the whole cell", 0, {0, 0, 120, 24}},
        {"vertical lines: the last column free", 0x08000000, {0, 0, 119, 24}},
        {"horizontal lines: the last row free", 0x04000000, {0, 0, 120, 23}},
        {"both", 0x0C000000, {0, 0, 119, 23}},
    };
    const RECT rcCell = {0, 0, 120, 24}, rcNone = {0, 0, 0, 0};
    for (const Case& c : cases)
    {
        CExtGridCellButton button;
        button.TextSet("OK");
        auto paint = [&](const RECT& rc, DWORD dwItemStyle, CellCanvas& canvas) {
            f.grid.ModifyScrollItemStyle(dwItemStyle, 0x0C000000 & ~dwItemStyle, false);
            ::SelectObject(canvas.dc().GetSafeHdc(), f.grid.GetFont());
            ::SetBkMode(canvas.dc().GetSafeHdc(), TRANSPARENT);
            button.Paint(f.grid, canvas.dc(), 1, 1, 1, 1, 0, 0, rc, rc, rcNone, 0x200, 0);
        };
        CellCanvas painted(120, 24), expected(120, 24);
        paint(rcCell, c.dwItemStyle, painted);
        paint(c.rcFace, 0, expected);
        const std::string strName = "gridcell_buttonLines_" + std::to_string(&c - cases) + ".bmp";
        painted.SaveBmp(strName);
        // The face reaches the free column or row's neighbour: its dark edge is there.
        EXPECT_NE(RGB(255, 255, 255), painted.At(c.rcFace.right - 1, 12)) << c.szWhat;
        EXPECT_NE(RGB(255, 255, 255), painted.At(60, c.rcFace.bottom - 1)) << c.szWhat;
        if (c.rcFace.right < 120)
            EXPECT_FALSE(painted.Inked(RECT{119, 0, 120, 24})) << c.szWhat << ": the line's column untouched";
        if (c.rcFace.bottom < 24)
            EXPECT_FALSE(painted.Inked(RECT{0, 23, 120, 24})) << c.szWhat << ": the line's row untouched";
        EXPECT_TRUE(painted.SameAs(expected)) << c.szWhat << " (" << strName << ")";
    }
    f.grid.ModifyScrollItemStyle(0, 0x0C000000, false);
}

// The face text's colour with the paint flags of the focus (0x40) and of the tracked outer
// column or row (0x80, 0x100): the colour of the plain state as if those flags were not there,
// while a string cell with the same colours follows them. The hover flags still count.
TEST(GridCellButtonGridLines, FaceTextIgnoresFocusAndTrackingTable)
{
    BLinesFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrPlain = RGB(0, 128, 0), clrTracked = RGB(200, 0, 0), clrHover = RGB(0, 0, 200);
    struct Case
    {
        const char* szWhat;
        DWORD dwFlags;
        COLORREF clrButton, clrString;
    };
    const Case cases[] = {
        {"none", 0, clrPlain, clrPlain},
        {"tracked outer column", 0x80, clrPlain, clrTracked},
        {"tracked outer row", 0x100, clrPlain, clrTracked},
        {"focus with tracking: the highlight text for a string cell", 0x40 | 0x80, clrPlain, COLORREF(-2)},
        {"hovered", 0x3, clrHover, clrHover},
        {"hovered and tracked", 0x3 | 0x100, clrHover, clrTracked},
    };
    for (const Case& c : cases)
    {
        CExtGridCellButton button;
        CExtGridCellString text;
        for (CExtGridCell* p : {(CExtGridCell*)&button, (CExtGridCell*)&text})
        {
            p->TextColorSet(1, clrPlain);
            p->TextColorSet(5, clrTracked);
            p->TextColorSet(3, clrHover);
        }
        // Without a colour of its own for the state, a highlighted cell takes the highlight text.
        if (c.clrString == COLORREF(-2))
            text.TextColorSet(5, COLORREF(-1));
        CellCanvas canvas(10, 10);
        const COLORREF clrString = c.clrString == COLORREF(-2) ? f.grid.GetColor(COLOR_HIGHLIGHTTEXT) : c.clrString;
        EXPECT_EQ(c.clrButton, button.OnQueryTextColor(f.grid, canvas.dc(), 1, 1, 1, 1, 0, 0, 0x200, c.dwFlags))
            << c.szWhat;
        EXPECT_EQ(clrString, text.OnQueryTextColor(f.grid, canvas.dc(), 1, 1, 1, 1, 0, 0, 0x200, c.dwFlags))
            << c.szWhat;
    }
}
