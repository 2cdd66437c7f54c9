// The grid window's cursors in the toolkit's resources: the open dividers of items of no
// extent, the arrows over outer cells and the copy cursor of dragged cells.
#include <CExtGridBaseWnd.h>
#include <ExtResourceManager.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A cursor drawn at (0, 0) on a grey 32 x 32 square: '#' dark, '.' light, ' ' the grey left
// where the cursor is transparent, at the given points.
std::string GridCursorPixels(HCURSOR hCursor, const std::vector<POINT>& points)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 32, 32);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    const RECT rc = {0, 0, 32, 32};
    HBRUSH hGrey = ::CreateSolidBrush(RGB(128, 128, 128));
    ::FillRect(hDC, &rc, hGrey);
    ::DeleteObject(hGrey);
    ::DrawIconEx(hDC, 0, 0, hCursor, 32, 32, 0, nullptr, DI_NORMAL);
    std::string s;
    for (const POINT& pt : points)
    {
        const COLORREF clr = ::GetPixel(hDC, pt.x, pt.y);
        const int nSum = GetRValue(clr) + GetGValue(clr) + GetBValue(clr);
        s += nSum < 100 ? '#' : (nSum > 600 ? '.' : ' ');
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return s;
}
} // namespace

// Each is a 32 x 32 cursor with its click point where it points. The arrows: the click point
// at the tip, the shaft behind it, the white border one pixel beyond the tip, a clear corner.
// The open divider: the centre clear between the bars, a bar, the shaft, a clear corner. The
// copy cursor: the pointer's tip (0, 0), inside its head (2, 6), the plus (21, 24), the solid
// frame of the box (16, 21), above the box (21, 16), a clear corner (31, 0).
TEST(GridCursors, EachIsAToolkitCursorWithItsClickPointAndShape)
{
    if (AfxGetApp() == nullptr)
        new CWinApp("GridCursorTests");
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
        auto hCursor =
            static_cast<HCURSOR>(::LoadImageA(hInst, MAKEINTRESOURCEA(c.nId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
        ASSERT_NE(nullptr, hCursor) << c.strWhat;
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(hCursor, &info)) << c.strWhat;
        EXPECT_FALSE(info.fIcon) << c.strWhat;
        EXPECT_EQ(c.xHot, info.xHotspot) << c.strWhat;
        EXPECT_EQ(c.yHot, info.yHotspot) << c.strWhat;
        BITMAP bm = {};
        ::GetObject(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
        EXPECT_EQ(32, bm.bmWidth) << c.strWhat;
        if (info.hbmColor != nullptr)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr)
            ::DeleteObject(info.hbmMask);
        EXPECT_EQ(c.strPixels, GridCursorPixels(hCursor, c.points)) << c.strWhat;
        ::DestroyCursor(hCursor);
    }
}

// A grid window holds the four resize cursors from its construction on, the zero-extent forms
// among them.
TEST(GridCursors, TheWindowLoadsItsResizeCursors)
{
    if (AfxGetApp() == nullptr)
        new CWinApp("GridCursorTests");
    PaintManagerScope pm;
    CExtGridBaseWnd grid;
    EXPECT_NE(nullptr, grid.m_hCursorResizeH);
    EXPECT_NE(nullptr, grid.m_hCursorResizeV);
    EXPECT_NE(nullptr, grid.m_hCursorResizeHZero);
    EXPECT_NE(nullptr, grid.m_hCursorResizeVZero);
}
