// The password cell's other painting paths: a header cell numbering itself shows its number, not
// stars; after painting stars the DC has its own text colour and font back.
#include "CellCanvas.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellPassword.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
class PasswordPathsHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellPasswordPathsTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "PasswordPathsHost", WS_POPUP | WS_VISIBLE, 40, 40, 320, 200, nullptr,
                        nullptr) != FALSE;
    }
    ~PasswordPathsHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

const RECT s_pathsNoRect = {0, 0, 0, 0};
} // namespace

// An outer cell with the numbering style shows its column (or row) number as the base draws it;
// in a data cell, or without the style, the same cell shows stars.
TEST(GridCellPasswordPaths, HeaderNumberingShowsTheNumber)
{
    PaintManagerScope pm;
    PasswordPathsHost host;
    ASSERT_TRUE(host.Open());
    CExtGridBaseWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 150), 9, 0, WS_CHILD | WS_VISIBLE));
    const COLORREF ink = RGB(0, 0, 200);
    const RECT rcText = {2, 0, 198, 24};
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwAreaFlags;
        LONG nColNo, nRowNo;
        INT nColType, nRowType;
        const char* szShown;
    };
    const Case cases[] = {
        {"a numbering top header: the column number", 0x80, 0x101, 6, 0, 0, -1, "7"},
        {"a numbering left header: the row number", 0x80, 0x104, 0, 41, -1, 0, "42"},
        {"a header without numbering: stars", 0, 0x101, 6, 0, 0, -1, "***"},
        {"a numbering data cell: stars", 0x80, 0x200, 6, 3, 0, 0, "***"},
    };
    for (const Case& c : cases)
    {
        CExtGridCellPassword cell;
        cell.TextSet("abc");
        cell.ModifyStyle(c.dwStyle, 0);
        cell.TextColorSet(0, ink);
        cell.TextColorSet(1, ink);
        CellCanvas canvas(200, 24), expected(200, 24);
        ::SetBkMode(canvas.dc().GetSafeHdc(), TRANSPARENT);
        cell.PaintText(rcText, grid, canvas.dc(), 0, 0, c.nColNo, c.nRowNo, c.nColType, c.nRowType, rcText, rcText,
                       s_pathsNoRect, c.dwAreaFlags, 0);
        canvas.SaveBmp(std::string("cell_password_path_") + std::to_string(&c - cases) + ".bmp");
        ::SetBkMode(expected.dc().GetSafeHdc(), TRANSPARENT);
        ::SetTextColor(expected.dc().GetSafeHdc(), ink);
        RECT rc = rcText;
        ::DrawTextA(expected.dc().GetSafeHdc(), c.szShown, -1, &rc, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        EXPECT_GE(canvas.SpanOf(ink).first, 0) << c.szWhat;
        EXPECT_TRUE(canvas.SameAs(expected)) << c.szWhat;
    }
}

// Painting stars in the cell's own colour and font leaves the DC with the colour and the font it
// had before.
TEST(GridCellPasswordPaths, TextColourAndFontRestored)
{
    PaintManagerScope pm;
    PasswordPathsHost host;
    ASSERT_TRUE(host.Open());
    CExtGridBaseWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 150), 9, 0, WS_CHILD | WS_VISIBLE));
    const RECT rcText = {2, 0, 198, 24};
    CellCanvas canvas(200, 24);
    const HDC hDC = canvas.dc().GetSafeHdc();
    ::SetBkMode(hDC, TRANSPARENT);
    const HGDIOBJ hFontBefore = ::GetStockObject(ANSI_VAR_FONT);
    ::SelectObject(hDC, hFontBefore);
    ::SetTextColor(hDC, RGB(1, 2, 3));
    CExtGridCellPassword cell;
    cell.TextSet("secret");
    cell.TextColorSet(0, RGB(200, 0, 0));
    cell.FontWeightSet(FW_BOLD);
    cell.PaintText(rcText, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcText, rcText, s_pathsNoRect, 0x200, 0);
    EXPECT_GE(canvas.SpanOf(RGB(200, 0, 0)).first, 0) << "the stars in the cell's colour";
    EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(hDC));
    EXPECT_EQ(hFontBefore, ::GetCurrentObject(hDC, OBJ_FONT));
    // Painted in the cell's bold font: wider than the same stars in the DC's font.
    CellCanvas plain(200, 24);
    ::SetBkMode(plain.dc().GetSafeHdc(), TRANSPARENT);
    ::SelectObject(plain.dc().GetSafeHdc(), hFontBefore);
    ::SetTextColor(plain.dc().GetSafeHdc(), RGB(200, 0, 0));
    RECT rc = rcText;
    ::DrawTextA(plain.dc().GetSafeHdc(), "******", -1, &rc, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    EXPECT_FALSE(canvas.SameAs(plain)) << "the cell's own font, not the DC's";
}
