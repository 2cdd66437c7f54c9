// Button cells: the layout of the face, the icon and the check mark by the alignment styles, and
// no focus arrow, sort arrow or other button laid out whatever the sizes ask for.
#include <CExtGridBaseWnd.h>
#include <CExtGridCellButton.h>
#include <CExtGridWnd.h>

#include <gtest/gtest.h>

TEST(GridCellButton, FaceIconAndCheckLayout)
{
    CExtGridWnd wnd;
    CDC dc;
    // GetDC only lends the screen DC, so the test ends by detaching it for ReleaseDC; left
    // attached, the CDC destructor would call DeleteDC on it.
    dc.Attach(::GetDC(nullptr));
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle;
        const char* szText;
        // A 13 x 13 check is not placed as asked: beside the icon it is 13 wide and 16 high, alone
        // 16 wide and 13 high.
        SIZE szIcon, szCheck;
        // Text starts 4 after the last part on its left (19 + 4 = 23, with a check 34 + 4 = 38) or
        // ends 4 before a right icon (84 - 4 = 80).
        RECT rcIcon, rcCheck, rcText;
    };
    // A 100 x 30 cell; every other part asked for with a size.
    const Case cases[] = {
        {"icon, no text, centred", 0x300, "", {16, 16}, {0, 0}, {43, 7, 59, 23}, {0, 0, 0, 0}, {7, 4, 96, 26}},
        {"icon and text, 0x300 keeps left", 0x300, "OK", {16, 16}, {0, 0}, {3, 7, 19, 23}, {0, 0, 0, 0},
         {23, 4, 96, 26}},
        {"icon left, top", 0x1000, "OK", {16, 16}, {0, 0}, {3, 0, 19, 16}, {0, 0, 0, 0}, {23, 4, 96, 26}},
        {"icon right, bottom", 0x2200, "OK", {16, 16}, {0, 0}, {84, 14, 100, 30}, {0, 0, 0, 0}, {7, 4, 80, 26}},
        {"icon and check", 0, "OK", {16, 16}, {13, 13}, {3, 7, 19, 23}, {21, 7, 34, 23}, {38, 4, 96, 26}},
        {"check only", 0, "OK", {0, 0}, {13, 13}, {0, 0, 0, 0}, {3, 8, 19, 21}, {23, 4, 96, 26}},
    };
    for (const Case& c : cases)
    {
        CExtGridCellButton cell;
        cell.TextSet(c.szText);
        CExtGridCell::PART_RECTS parts = {};
        parts.m_rcContent = {0, 0, 100, 30};
        CExtGridCell::PART_SIZES sizes = {};
        sizes.m_szFocusArrow = {8, 8};
        sizes.m_szSortArrow = {14, 14};
        sizes.m_szIcon = c.szIcon;
        sizes.m_szCheck = c.szCheck;
        sizes.m_nSpinWidth = sizes.m_nDropDownWidth = sizes.m_nEllipsisWidth = 17;
        // The style is an argument here, so the case's alignment bits are joined to the cell's own
        // instead of being set on it.
        cell.CalcLayout(c.dwStyle | cell.GetStyle(), 0, parts, sizes, wnd, dc, 0, 0, 0, 0, 0, 0, 0x200, 0);
        // The face is the ellipsis rectangle, and it fills the whole cell despite the width of 17
        // asked for.
        EXPECT_EQ(CRect(0, 0, 100, 30), CRect(parts.m_rcEllipsis)) << c.szWhat;
        EXPECT_EQ(CRect(c.rcIcon), CRect(parts.m_rcIcon)) << c.szWhat;
        EXPECT_EQ(CRect(c.rcCheck), CRect(parts.m_rcCheck)) << c.szWhat;
        EXPECT_EQ(CRect(c.rcText), CRect(parts.m_rcText)) << c.szWhat;
        for (const RECT* p : {&parts.m_rcFocusArrow, &parts.m_rcSortArrow, &parts.m_rcDropDown, &parts.m_rcSpinUp,
                              &parts.m_rcSpinDown})
            EXPECT_TRUE(::IsRectEmpty(p)) << c.szWhat;
        EXPECT_EQ(-1, parts.m_nFocusGlyph) << c.szWhat;
    }
    ::ReleaseDC(nullptr, dc.Detach());
    CExtGridCellButton fresh;
    // Both bits, 0x80000000 and 0x08000000, must be set from construction; the mask leaves the
    // other styles open.
    EXPECT_EQ(0x88000000u, fresh.GetStyle() & 0x88000000u);
}
