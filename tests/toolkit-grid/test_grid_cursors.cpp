// The grid window's cursors in the toolkit's resources: the open dividers of items of no
// extent, the arrows over outer cells and the copy cursor of dragged cells.
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <CursorPixels.h>
#include <ExtResourceManager.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each is a 32 x 32 cursor with its click point where it points. The arrows: the click point
// at the tip, the shaft behind it, the white border one pixel beyond the tip, a clear corner.
// The open divider: the centre clear between the bars, a bar, the shaft, a clear corner. The
// copy cursor: the pointer's tip (0, 0), inside its head (2, 6), the plus (21, 24), the solid
// frame of the box (16, 21), above the box (21, 16), a clear corner (31, 0).
TEST(GridCursors, EachIsAToolkitCursorWithItsClickPointAndShape)
{
    gridtest::EnsureApp();
    struct Case
    {
        UINT nId;
        const char* strWhat;
        DWORD xHot, yHot;
        std::vector<POINT> points;
        const char* strPixels;
    };
    const Case cases[] = {
        {30275, "outer top: down", 15, 27, {{15, 27}, {15, 10}, {15, 28}, {0, 0}}, "##. "},
        {30276, "outer bottom: up", 15, 4, {{15, 4}, {15, 21}, {15, 3}, {0, 0}}, "##. "},
        {30278, "outer left: right", 27, 15, {{27, 15}, {10, 15}, {28, 15}, {0, 0}}, "##. "},
        {30277, "outer right: left", 4, 15, {{4, 15}, {21, 15}, {3, 15}, {0, 0}}, "##. "},
        {30261, "open divider, vertical", 15, 15, {{15, 15}, {12, 13}, {15, 5}, {0, 0}}, " ## "},
        {30263, "open divider, horizontal", 15, 15, {{15, 15}, {13, 12}, {5, 15}, {0, 0}}, " ## "},
        {30764, "copy of dragged cells", 0, 0, {{0, 0}, {2, 6}, {21, 24}, {16, 21}, {21, 16}, {31, 0}}, "#.##  "},
    };
    for (const Case& c : cases)
    {
        HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(c.nId));
        ASSERT_NE(nullptr, hInst) << c.strWhat;
        EXPECT_EQ(telvtest::CursorExpected(c.xHot, c.yHot, c.strPixels),
                  telvtest::CursorPictureLoad(hInst, c.nId, c.points).Describe())
            << c.strWhat;
    }
}

// A grid window holds the four resize cursors from its construction on, the zero-extent forms
// among them.
TEST(GridCursors, TheWindowLoadsItsResizeCursors)
{
    gridtest::EnsureApp();
    PaintManagerScope pm;
    CExtGridBaseWnd grid;
    EXPECT_NE(nullptr, grid.m_hCursorResizeH);
    EXPECT_NE(nullptr, grid.m_hCursorResizeV);
    EXPECT_NE(nullptr, grid.m_hCursorResizeHZero);
    EXPECT_NE(nullptr, grid.m_hCursorResizeVZero);
}
