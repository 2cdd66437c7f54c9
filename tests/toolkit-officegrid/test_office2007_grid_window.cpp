// A real grid window in the Office 2007 look: its header row and row-header column painted by
// the look (the outer-area gradient, the lines and separators, the last row-header column
// closed by a right line), read back from the screen. A screenshot is written into the build
// folder.
#include "OfficeGridTestSupport.h"

#include "GridTestWindows.h"

#include <ExtPaintManagerHolder.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>
#include <TestPaths.h>

using namespace officegrid;

// Three columns of 64 and three rows of 20 under one top outer row of 20 beside two left
// outer columns of 30 each: column header c spans x 60 + 64c to 124 + 64c, y 0 to 20; row
// header r of outer column k spans x 30k to 30k + 30, y 20 + 20r to 40 + 20r.
TEST(Office2007GridWindow, HeadersOfARealGrid)
{
    EnsureApp();
    PaintManagerScope scope;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_R1)));
    auto* pLook = dynamic_cast<Look*>(g_PaintManagerHolder.GetCurrentPaintManager());
    ASSERT_NE(pLook, nullptr);
    if (pLook->IsHighContrastMode())
        GTEST_SKIP() << "high contrast";
    gridtest::Host host;
    CExtGridWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 120, 0x0A));
    grid.ModifyScrollItemStyleEx(0x80000000u, 0, false);
    grid.ColumnCountSet(3, false);
    grid.RowCountSet(3, false);
    grid.OuterRowCountTopSet(1, false);
    grid.OuterColumnCountLeftSet(2, false);
    grid.OuterColumnWidthSet(true, 0, 30);
    grid.OuterColumnWidthSet(true, 1, 30);
    grid.RecalcScrollLayout();
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const RECT rcClient = { 0, 0, 300, 120 };
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(grid.m_hWnd, rcClient);
    ASSERT_EQ(px.size(), size_t(300 * 120));
    telvtest::WriteBmpFile(px, 300, 120, telv_test::BuildPath("tests/office2007_grid_headers.bmp"));
    auto at = [&](int x, int y) { return px[size_t(y) * 300 + size_t(x)]; };
    // The R1 skin's colours.
    const COLORREF clrLine = RGB(145, 153, 164), clrTop = RGB(253, 253, 253);
    struct Probe
    {
        const char* strWhat;
        int x, y;
        COLORREF clr;   // -2: not the line colour
    };
    const COLORREF kNotLine = COLORREF(-2);
    const Probe probes[] = {
        { "column header: top line (first header row)", 100, 0, clrLine },
        { "column header: bottom line", 100, 19, clrLine },
        { "column header: separator at the right edge", 123, 8, clrLine },
        { "column header: no separator near the top", 123, 2, kNotLine },
        { "column header: no separator near the bottom", 123, 17, kNotLine },
        { "first row-header column: left line", 0, 50, clrLine },
        { "first row-header column: separator", 29, 50, clrLine },
        { "first row-header column: no separator near the top", 29, 41, kNotLine },
        { "last row-header column: no left line", 30, 50, kNotLine },
        { "last row-header column: right line, full height", 59, 41, clrLine },
        { "row header: bottom line", 40, 59, clrLine },
    };
    // Under the top line the gradient's second row, still close to its top colour.
    const COLORREF clrSecond = at(100, 1);
    EXPECT_LE(std::abs(int(GetRValue(clrSecond)) - int(GetRValue(clrTop))), 4);
    EXPECT_LE(std::abs(int(GetBValue(clrSecond)) - int(GetBValue(clrTop))), 4);
    EXPECT_NE(clrSecond, clrLine);
    for (const Probe& p : probes) {
        if (p.clr == kNotLine)
            EXPECT_NE(at(p.x, p.y), clrLine) << p.strWhat;
        else
            EXPECT_EQ(at(p.x, p.y), p.clr) << p.strWhat;
    }
}
