// Button cells, drawn: the styles that give other cells a drop-down button, a spin button, a
// focus arrow or a sort arrow change nothing of the button cell's picture, while a string cell
// painted in the same place with the same styles shows them.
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
class BStylesHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellButtonStylesTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "BStylesHost", WS_POPUP | WS_VISIBLE, 50, 50, 320, 220, nullptr, nullptr) != FALSE;
    }
    ~BStylesHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};
} // namespace

TEST(GridCellButtonStyles, NoArrowsOrOtherButtonsDrawnTable)
{
    PaintManagerScope pm;
    BStylesHost host;
    ASSERT_TRUE(host.Open());
    CExtGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 9, 0, WS_CHILD | WS_VISIBLE));
    grid.ColumnCountSet(5, false);
    grid.RowCountSet(7, false);
    grid.FocusSet(POINT{2, 3}, false, false, false, false);
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle;
        LONG nColNo, nRowNo;
        INT nColType, nRowType;
        DWORD dwAreaFlags;
    };
    const Case cases[] = {
        {"drop-down button", 0x2000000, 2, 3, 0, 0, 0x200},
        {"spin buttons", 0x400000, 2, 3, 0, 0, 0x200},
        {"drop-down button, pressed", 0x2000000 | 0x4000000, 2, 3, 0, 0, 0x200},
        {"focus arrow of the focus row, left outer cell", 0x8000, 0, 3, -1, 0, 0x104},
        {"focus arrow of the focus column, top outer cell", 0x8000, 2, 0, 0, -1, 0x101},
        {"sort arrow, top outer cell", 0x100000, 1, 0, 0, -1, 0x101},
        {"all of them, left outer cell", 0x2000000 | 0x400000 | 0x8000 | 0x100000, 0, 3, -1, 0, 0x104},
    };
    const RECT rcCell = {0, 0, 120, 24}, rcNone = {0, 0, 0, 0};
    auto paint = [&](const CExtGridCell& cell, const Case& c, CellCanvas& canvas) {
        // The grid paints its cells on a transparent background mode in its font.
        ::SelectObject(canvas.dc().GetSafeHdc(), grid.GetFont());
        ::SetBkMode(canvas.dc().GetSafeHdc(), TRANSPARENT);
        cell.Paint(grid, canvas.dc(), c.nColNo, c.nRowNo, c.nColNo, c.nRowNo, c.nColType, c.nRowType, rcCell, rcCell,
                   rcNone, c.dwAreaFlags, 0);
    };
    for (const Case& c : cases)
    {
        CExtGridCellButton plain, styled;
        plain.TextSet("OK");
        styled.TextSet("OK");
        styled.ModifyStyle(c.dwStyle, 0);
        CellCanvas plainPicture(120, 24), styledPicture(120, 24);
        paint(plain, c, plainPicture);
        paint(styled, c, styledPicture);
        const std::string strName = std::string("gridcell_buttonStyles_") + std::to_string(&c - cases) + ".bmp";
        styledPicture.SaveBmp(strName);
        // The push-button face spans the cell: the face right of the text and its dark edges at
        // the right and the bottom.
        EXPECT_NE(RGB(255, 255, 255), plainPicture.At(60, 12)) << c.szWhat;
        EXPECT_NE(plainPicture.At(60, 12), plainPicture.At(119, 12)) << c.szWhat;
        EXPECT_NE(plainPicture.At(60, 12), plainPicture.At(60, 23)) << c.szWhat;
        EXPECT_TRUE(styledPicture.SameAs(plainPicture)) << c.szWhat << " (" << strName << ")";

        // The same styles on a string cell do show.
        CExtGridCellString text, textStyled;
        text.TextSet("OK");
        textStyled.TextSet("OK");
        textStyled.ModifyStyle(c.dwStyle, 0);
        CellCanvas textPicture(120, 24), textStyledPicture(120, 24);
        paint(text, c, textPicture);
        paint(textStyled, c, textStyledPicture);
        EXPECT_FALSE(textStyledPicture.SameAs(textPicture)) << c.szWhat << ": the styles show on a string cell";
    }
}
