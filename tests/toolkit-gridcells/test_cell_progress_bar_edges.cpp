// The progress bar at the ends of its range, on the classic path: a range whose minimum equals
// its maximum draws no bar (its percentage text still shows), and a position past the maximum
// gives a bar longer than the text rectangle, kept only by the device context's clipping.
#include "CellCanvas.h"
#include "CellGridHost.h"

#include <CExtGridCellProgress.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

// The text rectangle is (0, 0, 100, 20) on a canvas 160 pixels wide; the bar has one colour
// inside a one-pixel frame, light at the left, shadow at the right.
TEST(GridCellProgressEdges, BarAtTheEndsOfTheRangeTable)
{
    struct Case
    {
        const char* szWhat;
        LONG nMin, nMax, nPos;
        BYTE nFlags;
        bool bClipToText;  // the DC clipped to the text rectangle
        int nInkLeft, nInkRight; // the bar's columns on the canvas, [left, right); 0, 0: none
        int nFill;         // the bar colour's columns in row 10
        bool bLightEdge, bShadowEdge;
    };
    const Case cases[] = {
        {"minimum equals maximum: no bar", 7, 7, 7, 0, false, 0, 0, 0, false, false},
        {"minimum equals maximum, position elsewhere: no bar", 5, 5, 90, 0, false, 0, 0, 0, false, false},
        // f = 1.5: B = (0, 0, 150, 20), the frame at columns 0 and 149.
        {"150 of 0 to 100: the bar reaches past the text rectangle", 0, 100, 150, 0, false, 0, 150, 148, true, true},
        // Clipped at column 100: the shadow edge at 149 is cut away.
        {"150 of 0 to 100, clipped to the text rectangle", 0, 100, 150, 0, true, 0, 100, 99, true, false},
        // Reversed: B = (-50, 0, 100, 20); its light edge lies left of the canvas.
        {"150 of 0 to 100, reversed", 0, 100, 150, 2, false, 0, 100, 99, false, true},
    };
    PaintManagerScope pm;
    CellGridHost host;
    ASSERT_TRUE(host.Open("GridCellProgressEdgeTests"));
    CExtGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 280, 150), 9, 0, WS_CHILD | WS_VISIBLE));
    const COLORREF clrBar = RGB(10, 200, 30);
    const RECT rc = {0, 0, 100, 20}, rcNone = {0, 0, 0, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CExtGridCellProgress cell;
        cell.ModifyStyleEx(0, 0x80);
        cell.m_nMin = c.nMin;
        cell.m_nMax = c.nMax;
        cell.m_nPos = c.nPos;
        cell.m_nBarFlags = c.nFlags;
        cell.m_clrBar = cell.m_clrBarEnd = clrBar;
        CellCanvas canvas(160, 20);
        if (c.bClipToText)
            canvas.dc().IntersectClipRect(&rc);
        cell.PaintText(rc, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rc, rc, rcNone, 0x200, 0);
        const RECT rcInk = canvas.Inked();
        EXPECT_EQ(c.nInkLeft, rcInk.left);
        EXPECT_EQ(c.nInkRight, rcInk.right);
        EXPECT_EQ(c.nFill, canvas.CountInRow(10, clrBar));
        if (c.nInkRight > 0)
        {
            EXPECT_EQ(c.bLightEdge, canvas.At(rcInk.left, 10) == ::GetSysColor(COLOR_BTNHIGHLIGHT));
            EXPECT_EQ(c.bShadowEdge, canvas.At(rcInk.right - 1, 10) == ::GetSysColor(COLOR_BTNSHADOW));
        }
    }
}

// Minimum equal to maximum with the percentage shown: "0%" is drawn in the text colour and no
// bar colour appears.
TEST(GridCellProgressEdges, AnEmptyRangeShowsItsPercentageWithoutABar)
{
    PaintManagerScope pm;
    CellGridHost host;
    ASSERT_TRUE(host.Open("GridCellProgressEdgeTests"));
    CExtGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 280, 150), 9, 0, WS_CHILD | WS_VISIBLE));
    const COLORREF clrBar = RGB(10, 200, 30), clrText = RGB(200, 0, 150);
    CExtGridCellProgress cell;
    cell.ModifyStyleEx(0, 0x80);
    cell.m_nMin = cell.m_nMax = cell.m_nPos = 7;
    cell.m_clrBar = cell.m_clrBarEnd = clrBar;
    cell.m_clrText = clrText;
    cell.m_nTextMode = 2;
    const RECT rc = {0, 0, 100, 20}, rcNone = {0, 0, 0, 0};
    CellCanvas canvas(100, 20);
    cell.PaintText(rc, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rc, rc, rcNone, 0x200, 0);
    canvas.SaveBmp("gridcell_progress_empty_range.bmp");
    EXPECT_EQ(0, canvas.Count(clrBar));
    EXPECT_GT(canvas.Count(clrText), 0) << "the text \"0%\" is drawn";
}
