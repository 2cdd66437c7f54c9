// The grid base window's layout on fixed-size windows without scroll bars: outer stripes and
// corners, frozen bands, the scrollable data area, totals per scrolling mode, items per page,
// and scrolling refused while an in-place editor lives.
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <map>

namespace
{

// Column widths set by the test (default width where none is set); a scroll position the
// test chooses.
class GridLayoutWnd : public CExtGridBaseWnd
{
public:
    std::map<LONG, INT> m_widths;
    POINT m_ptPos = {0, 0};
    bool m_bFixedPos = false;
    INT ColumnExtentGet(LONG nColNo, INT& nBefore, INT& nAfter) const override
    {
        nBefore = nAfter = 0;
        const auto it = m_widths.find(nColNo);
        return it != m_widths.end() ? it->second : DefaultColumnWidthGet();
    }
    POINT GetScrollPosPt() const override { return m_bFixedPos ? m_ptPos : CExtGridBaseWnd::GetScrollPosPt(); }
};

struct GridLayoutFixture
{
    bool Open(DWORD dwStyle, int cx, int cy)
    {
        return host.OpenWith(grid, cx, cy, dwStyle);
    }
    RECT Relayout()
    {
        grid.RecalcScrollLayout();
        RECT rc;
        grid.QueryClientRect(rc);
        return rc;
    }
    PaintManagerScope pm;
    gridtest::Host host;
    GridLayoutWnd grid;
};

std::string GridLayoutText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom) + ")";
}
} // namespace

TEST(GridBaseLayout, OuterStripesAndTheDataArea)
{
    GridLayoutFixture f;
    ASSERT_TRUE(f.Open(0x0A, 300, 200)); // items on both axes
    f.grid.ColumnCountSet(3, false);
    f.grid.RowCountSet(5, false);
    f.grid.OuterRowCountTopSet(2, false);
    f.grid.OuterRowHeightSet(true, 0, 20);
    f.grid.OuterRowHeightSet(true, 1, 18);
    f.grid.OuterColumnCountLeftSet(1, false);
    f.grid.OuterColumnWidthSet(true, 0, 30);
    RECT rc = f.Relayout();
    EXPECT_EQ("(30,38,300,200)", GridLayoutText(rc));
    EXPECT_EQ("(30,0,300,38)", GridLayoutText(f.grid.LayoutRectGet(CExtGridBaseWnd::LR_OUTER_TOP)));
    EXPECT_EQ("(0,38,30,200)", GridLayoutText(f.grid.LayoutRectGet(CExtGridBaseWnd::LR_OUTER_LEFT)));
    EXPECT_EQ("(0,0,30,38)", GridLayoutText(f.grid.LayoutRectGet(CExtGridBaseWnd::LR_CORNER_TOP_LEFT)));
    EXPECT_TRUE(::IsRectEmpty(&f.grid.LayoutRectGet(CExtGridBaseWnd::LR_OUTER_BOTTOM)));

    // Without columns the outer rows measure 0: no top stripe.
    f.grid.ColumnCountSet(0, false);
    rc = f.Relayout();
    EXPECT_EQ(0, rc.top);
    EXPECT_TRUE(::IsRectEmpty(&f.grid.LayoutRectGet(CExtGridBaseWnd::LR_OUTER_TOP)));

    // A window lower than its outer rows: the bottom stripe starts where the top one ends.
    f.grid.ColumnCountSet(3, false);
    f.grid.OuterRowHeightSet(true, 0, 100);
    f.grid.OuterRowHeightSet(true, 1, 50);
    f.grid.OuterRowCountBottomSet(1, false);
    f.grid.OuterRowHeightSet(false, 0, 100);
    rc = f.Relayout();
    const RECT& rcTop = f.grid.LayoutRectGet(CExtGridBaseWnd::LR_OUTER_TOP);
    const RECT& rcBottom = f.grid.LayoutRectGet(CExtGridBaseWnd::LR_OUTER_BOTTOM);
    EXPECT_EQ(150, rcTop.bottom);
    EXPECT_EQ(150, rcBottom.top);
    EXPECT_TRUE(::IsRectEmpty(&rc));
}

TEST(GridBaseLayout, FrozenBandsAndTotals)
{
    GridLayoutFixture f;
    ASSERT_TRUE(f.Open(0x0A, 500, 200));
    f.grid.ColumnCountSet(4, false);
    f.grid.RowCountSet(5, false); // all fit: no scroll bar takes room
    f.grid.FrozenColumnCountLeftSet(3, false);
    f.grid.FrozenColumnCountRightSet(2, false);
    const RECT rc = f.Relayout();
    // 3 left and 1 right of 4 columns of 64.
    EXPECT_EQ("(0,0,192,200)", GridLayoutText(f.grid.LayoutRectGet(CExtGridBaseWnd::LR_FROZEN_LEFT)));
    EXPECT_EQ("(436,0,500,200)", GridLayoutText(f.grid.LayoutRectGet(CExtGridBaseWnd::LR_FROZEN_RIGHT)));
    EXPECT_EQ("(192,0,436,200)", GridLayoutText(rc));
    EXPECT_EQ(0, f.grid.GetTotalSize().cx); // nothing left to scroll
    EXPECT_EQ(5, f.grid.GetTotalSize().cy);

    struct Case
    {
        DWORD dwModes;
        LONG nCx, nCy;
    };
    const Case cases[] = {
        {0x00, 4, 5},          // both axes unscrolled: the counts
        {0x08, 0, 5},          // one unscrolled: 0 there
        {0x09, 0, 5},          // pixels: the widths of the columns after the frozen one
        {0x0B, 0x7FFFFFFF, 5}, // a cached axis
    };
    for (const Case& c : cases)
    {
        f.grid.ModifyScrollItemStyle(c.dwModes, 0x0F, false);
        if (c.dwModes == 0x09)
        {
            f.grid.FrozenColumnCountLeftSet(1, false);
            f.grid.FrozenColumnCountRightSet(0, false);
            f.grid.m_widths = {{1, 10}, {2, 20}, {3, 30}};
        }
        const SIZE sz = f.grid.GetTotalSize();
        if (c.dwModes == 0x09)
            EXPECT_EQ(60, sz.cx) << c.dwModes;
        else
            EXPECT_EQ(c.nCx, sz.cx) << c.dwModes;
        EXPECT_EQ(c.nCy, sz.cy) << c.dwModes;
    }
    EXPECT_EQ(-1, f.grid.ColumnCountGet()); // the cached axis counts -1
}

TEST(GridBaseLayout, PageInItems)
{
    GridLayoutFixture f;
    ASSERT_TRUE(f.Open(0x0A, 350, 200));
    f.grid.ColumnCountSet(10, false);
    f.grid.RowCountSet(3, false);
    f.grid.m_bFixedPos = true;
    struct Case
    {
        const char* name;
        std::map<LONG, INT> widths;
        LONG nPos;
        int nDirection;
        LONG nPage;
    };
    const Case cases[] = {
        {"the first column wider than the area", {{0, 500}}, 0, 1, 1},
        {"columns of 100 from the start", {}, 0, 1, 3},
        {"at the end the count goes on backwards", {}, 8, 1, 3},
        {"backwards from column 5", {}, 5, -1, 3},
    };
    for (const Case& c : cases)
    {
        f.grid.m_widths = c.widths;
        if (c.widths.empty())
            for (LONG i = 0; i < 10; ++i)
                f.grid.m_widths[i] = 100;
        f.grid.m_ptPos = POINT{c.nPos, 0};
        f.Relayout();
        EXPECT_EQ(c.nPage, f.grid.PageInItemsGet(c.nDirection).cx) << c.name;
    }
}

TEST(GridBaseLayout, NoScrollingWhileAnEditorLives)
{
    GridLayoutFixture f;
    ASSERT_TRUE(f.Open(0x0A, 200, 100));
    f.grid.ColumnCountSet(20, false);
    f.grid.RowCountSet(50, false);
    f.grid.RecalcScrollLayout();
    HWND hEditor = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, f.grid.m_hWnd, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(nullptr, hEditor);
    f.grid.m_hWndInplaceEditor = hEditor;
    const POINT ptBefore = f.grid.GetScrollPosPt();
    EXPECT_FALSE(f.grid.ScrollBy(0, 3));
    POINT ptScreen = {20, 20};
    ::ClientToScreen(f.grid.m_hWnd, &ptScreen);
    EXPECT_FALSE(f.grid.DoMouseWheel(0, -120, ptScreen));
    EXPECT_EQ(ptBefore.y, f.grid.GetScrollPosPt().y);
    EXPECT_TRUE(::IsWindow(hEditor));
    // Without the editor the same step scrolls.
    ::DestroyWindow(hEditor);
    f.grid.m_hWndInplaceEditor = nullptr;
    EXPECT_TRUE(f.grid.ScrollBy(0, 3));
    EXPECT_EQ(ptBefore.y + 3, f.grid.GetScrollPosPt().y);
}

namespace
{
// Sends a second WM_CANCELMODE from inside the first (when the resize in progress ends).
class GridLayoutCancelWnd : public CExtGridBaseWnd
{
public:
    int m_nCancels = 0, m_nResizeEnds = 0;
    void OnGridCancelMode() override
    {
        ++m_nCancels;
        CExtGridBaseWnd::OnGridCancelMode();
    }
    void ResizeTrackStep(bool bFinish) override
    {
        if (!bFinish)
            return;
        ++m_nResizeEnds;
        SendMessage(WM_CANCELMODE);
    }
};
} // namespace

TEST(GridBaseLayout, ASecondCancelModeDuringTheFirstDoesOnlyTheDefault)
{
    PaintManagerScope pm;
    gridtest::Host host;
    ASSERT_TRUE(host.Open());
    GridLayoutCancelWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 200, 100), 7, 0x0A, WS_CHILD | WS_VISIBLE));
    // Sized while not yet shown, the new window has already cancelled whatever it tracked:
    // counted are the cancels from here on.
    grid.m_nCancels = 0;
    grid.m_nMouseState = 8; // resizing a column
    grid.m_nResizeExtent = 40;
    grid.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(1, grid.m_nCancels);
    EXPECT_EQ(1, grid.m_nResizeEnds);
    EXPECT_EQ(0, grid.m_nMouseState);
    EXPECT_EQ(0, grid.m_nResizeExtent);
    EXPECT_EQ(-32767, grid.m_ptPressStart.x);
    // Idle again: the next one runs in full.
    grid.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(2, grid.m_nCancels);
    EXPECT_EQ(1, grid.m_nResizeEnds);
}

namespace
{
// A 2 x 2 join anchored at (3, 2).
class GridLayoutJoinWnd : public GridLayoutWnd
{
public:
    void CellJoinSpanGet(SIZE& sz, LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide) const override
    {
        sz.cx = sz.cy = 1;
        if (nColSide != 0 || nRowSide != 0 || nColNo < 3 || nColNo > 4 || nRowNo < 2 || nRowNo > 3)
            return;
        sz.cx = nColNo == 3 ? 2 : -1;
        sz.cy = nRowNo == 2 ? 2 : -1;
    }
};
} // namespace

TEST(GridBaseLayout, CellRectanglesScrolledFrozenAndJoined)
{
    PaintManagerScope pm;
    gridtest::Host host;
    ASSERT_TRUE(host.Open());
    GridLayoutJoinWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 7, 0x0A, WS_CHILD | WS_VISIBLE | WS_HSCROLL));
    grid.ColumnCountSet(30, false);
    grid.RowCountSet(5, false);
    grid.FrozenColumnCountLeftSet(1, false);
    grid.RecalcScrollLayout();
    RECT rcWhole, rcCell;
    // The join: the covered cell (4, 3) gives the whole 2 x 2 block.
    ASSERT_TRUE(grid.CellRectGet(4, 3, 0, 0, rcWhole, rcCell));
    EXPECT_EQ("(192,40,320,80)", GridLayoutText(rcWhole)); // columns 3-4 after the frozen column 0
    EXPECT_EQ(GridLayoutText(rcWhole), GridLayoutText(rcCell));
    // Scrolled by 10 columns: column 2 is out of view, the frozen column 0 stays.
    ASSERT_TRUE(grid.EnsureVisibleColumn(20, false));
    LONG nFirst = 0, nLast = -1, nX = 0;
    grid.VisibleColumnRangeGet(nFirst, nLast, nX);
    EXPECT_LE(nFirst, 20);
    EXPECT_GE(nLast, 20);
    EXPECT_FALSE(grid.CellRectGet(2, 1, 0, 0, rcWhole, rcCell));
    EXPECT_TRUE(::IsRectEmpty(&rcWhole) && ::IsRectEmpty(&rcCell));
    ASSERT_TRUE(grid.CellRectGet(0, 1, 0, 0, rcWhole, rcCell));
    EXPECT_EQ("(0,20,64,40)", GridLayoutText(rcWhole));
    // While locked, scrolling into view changes nothing and reports success.
    const POINT ptBefore = grid.GetScrollPosPt();
    grid.EnsureVisibleColumnLock();
    EXPECT_TRUE(grid.EnsureVisibleColumn(1, false));
    EXPECT_EQ(ptBefore.x, grid.GetScrollPosPt().x);
    grid.EnsureVisibleColumnUnlock();
    EXPECT_TRUE(grid.EnsureVisibleColumn(1, false));
    EXPECT_TRUE(grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell));
    EXPECT_FALSE(grid.EnsureVisibleColumn(30, false)); // no such column
}

TEST(GridBaseLayout, PixelRangesAreTheSameComputedOrWalked)
{
    for (bool bUniform : {false, true})
    {
        GridLayoutFixture f;
        ASSERT_TRUE(f.Open(0x09 | (bUniform ? DWORD(CExtGridBaseWnd::GBS_UNIFORM_WIDTH) : 0u), 300, 200));
        f.grid.ColumnCountSet(40, false);
        f.grid.RowCountSet(5, false);
        f.grid.m_bFixedPos = true;
        f.grid.m_ptPos = POINT{130, 0};
        f.Relayout();
        LONG nFirst = 0, nLast = -1, nX = 0;
        f.grid.VisibleColumnRangeGet(nFirst, nLast, nX);
        EXPECT_EQ(2, nFirst) << bUniform; // 128..192 holds the position
        EXPECT_EQ(6, nLast) << bUniform;  // 384..448 starts before 430
        EXPECT_EQ(-2, nX) << bUniform;
        EXPECT_EQ(5 * 64, f.grid.ColumnOffsetGet(5)) << bUniform;
    }
}

// Scrolling a column or row into view lands on the position the delta rules give: before the
// first visible one it is brought to the start, at or past the last it becomes the last one
// shown (rows uniform add one pixel or row), in between nothing moves. Columns of 64 and rows
// of 20 by default; the client area is sized exactly by the test.
TEST(GridBaseLayout, ScrollingIntoViewLandsOnTheRuleGivenPosition)
{
    struct Case
    {
        const char* name;
        bool bColumns;
        DWORD dwStyle; // mode and uniform bits
        int nDefault;  // default extent, 0 keeps 64 / 20
        int nClient;   // client width (columns) or height (rows)
        int nStart;    // scroll position before, on the axis
        LONG nNo;
        int nPos;      // scroll position after, on the axis
    };
    const DWORD C1 = 0x01 | 0x08, C2 = 0x02 | 0x08; // columns by pixels / items, rows by items
    const DWORD R1 = 0x04 | 0x02, R2 = 0x08 | 0x02; // rows by pixels / items, columns by items
    const DWORD UW = 0x200, UH = 0x400;
    const Case cases[] = {
        // 280 = 4 columns of 64 and 24 pixels over
        {"columns by items, uniform, past the last", true, C2 | UW, 0, 280, 0, 20, 17},
        {"columns by items, uniform, before the first", true, C2 | UW, 0, 280, 17, 5, 5},
        {"columns by items, uniform, inside", true, C2 | UW, 0, 280, 17, 18, 17},
        {"columns by items, uniform, wider than the client", true, C2 | UW, 300, 280, 0, 20, 20},
        {"columns by pixels, uniform, past the last", true, C1 | UW, 0, 280, 0, 20, 1088},
        {"columns by pixels, uniform, before the first", true, C1 | UW, 0, 280, 1088, 5, 320},
        {"columns by pixels, uniform, the first cut at its start", true, C1 | UW, 0, 280, 1100, 17, 1088},
        {"columns by pixels, uniform, wider than the client", true, C1 | UW, 300, 280, 0, 20, 6000},
        {"columns by pixels, widths walked, past the last", true, C1, 0, 280, 0, 20, 1064},
        // 256 = 4 columns exactly: the column asked for ends the view
        {"columns by items, uniform, the client a multiple", true, C2 | UW, 0, 256, 0, 20, 17},
        {"columns by pixels, uniform, the client a multiple", true, C1 | UW, 0, 256, 0, 20, 1088},
        {"columns by pixels, widths walked, the first cut", true, C1, 0, 280, 1100, 17, 1088},
        // widths walked by items: the whole columns that fit end with the one asked for
        {"columns by items, widths walked, past the last", true, C2, 0, 280, 0, 20, 17},
        {"columns by items, widths walked, the last one cut", true, C2, 0, 280, 0, 4, 1},
        {"columns by items, widths walked, the client a multiple", true, C2, 0, 256, 0, 20, 17},
        // 150 = 7 rows of 20 and 10 pixels over; 140 = 7 rows exactly
        {"rows by items, uniform, past the last", false, R2 | UH, 0, 150, 0, 20, 15},
        {"rows by items, uniform, the client a multiple", false, R2 | UH, 0, 140, 0, 20, 14},
        {"rows by items, uniform, taller than the client", false, R2 | UH, 200, 150, 0, 20, 21},
        {"rows by pixels, uniform, past the last", false, R1 | UH, 0, 150, 0, 20, 281},
        // (20 + 1 - 7) x 20 + 1: the view 281..421 ends with row 20 (400..420) whole
        {"rows by pixels, uniform, the client a multiple", false, R1 | UH, 0, 140, 0, 20, 281},
        {"rows by pixels, uniform, taller than the client", false, R1 | UH, 200, 150, 0, 20, 4001},
        {"rows by pixels, heights walked, past the last", false, R1, 0, 150, 0, 20, 270},
        {"rows by items, heights walked, past the last", false, R2, 0, 150, 0, 20, 14},
        {"rows by pixels, before the first", false, R1 | UH, 0, 150, 300, 3, 60},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        ASSERT_TRUE(host.Open(900, 700));
        GridLayoutWnd grid;
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 400, 300), 7, c.dwStyle, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL));
        grid.ColumnCountSet(30, false);
        grid.RowCountSet(40, false);
        if (c.nDefault != 0)
        {
            if (c.bColumns)
                grid.DefaultColumnWidthSet(c.nDefault, false);
            else
                grid.DefaultRowHeightSet(c.nDefault, false);
        }
        grid.RecalcScrollLayout();
        // The window sized so that its client area is exactly the case's (the other axis 200).
        RECT rcWnd, rcClient;
        grid.GetWindowRect(&rcWnd);
        grid.GetClientRect(&rcClient);
        const int cxClient = c.bColumns ? c.nClient : 200, cyClient = c.bColumns ? 200 : c.nClient;
        grid.SetWindowPos(nullptr, 0, 0, cxClient + (rcWnd.right - rcWnd.left) - rcClient.right,
                          cyClient + (rcWnd.bottom - rcWnd.top) - rcClient.bottom, SWP_NOMOVE | SWP_NOZORDER);
        grid.RecalcScrollLayout();
        grid.GetClientRect(&rcClient);
        ASSERT_EQ(cxClient, rcClient.right);
        ASSERT_EQ(cyClient, rcClient.bottom);
        if (c.nStart != 0)
            ASSERT_TRUE(grid.CExtScrollWnd::ScrollBy(c.bColumns ? c.nStart : 0, c.bColumns ? 0 : c.nStart, true));
        const POINT ptStart = grid.GetScrollPosPt();
        ASSERT_EQ(c.nStart, c.bColumns ? ptStart.x : ptStart.y);
        EXPECT_TRUE(c.bColumns ? grid.EnsureVisibleColumn(c.nNo, false) : grid.EnsureVisibleRow(c.nNo, false));
        const POINT ptNow = grid.GetScrollPosPt();
        EXPECT_EQ(c.nPos, c.bColumns ? ptNow.x : ptNow.y);
        EXPECT_EQ(0, c.bColumns ? ptNow.y : ptNow.x); // the other axis stays
    }
}

// Item scrolling over columns of unequal widths: the page shrinks while the view moves, and the
// column asked for is still reached. Six columns of 50 and four of 150 in 200 pixels.
TEST(GridBaseLayout, ScrollingIntoViewReachesPastAShrinkingPage)
{
    GridLayoutFixture f;
    // Columns and rows by items, widths walked.
    ASSERT_TRUE(f.host.OpenWith(f.grid, 500, 400, 0x02 | 0x08, WS_HSCROLL | WS_VSCROLL));
    f.grid.ColumnCountSet(10, false);
    f.grid.RowCountSet(3, false);
    for (LONG n = 0; n < 10; ++n)
        f.grid.m_widths[n] = n < 6 ? 50 : 150;
    f.grid.RecalcScrollLayout();
    RECT rcWnd, rcClient;
    f.grid.GetWindowRect(&rcWnd);
    f.grid.GetClientRect(&rcClient);
    f.grid.SetWindowPos(nullptr, 0, 0, 200 + (rcWnd.right - rcWnd.left) - rcClient.right,
                        150 + (rcWnd.bottom - rcWnd.top) - rcClient.bottom, SWP_NOMOVE | SWP_NOZORDER);
    const RECT rcData = f.Relayout();
    ASSERT_EQ(200, rcData.right - rcData.left);
    ASSERT_EQ(0, f.grid.GetScrollPosPt().x);
    // Column 9 alone fits before the far edge (150 + 150 > 200): the view starts at it.
    EXPECT_TRUE(f.grid.EnsureVisibleColumn(9, false));
    EXPECT_EQ(9, f.grid.GetScrollPosPt().x);
    LONG nFirst = 0, nLast = -1, nOrigin = 0;
    f.grid.VisibleColumnRangeGet(nFirst, nLast, nOrigin);
    EXPECT_EQ(9, nFirst);
    RECT rcWhole, rcCell;
    ASSERT_TRUE(f.grid.CellRectGet(9, 0, 0, 0, rcWhole, rcCell));
    EXPECT_EQ(rcData.left, rcWhole.left);
    EXPECT_EQ(rcData.left + 150, rcWhole.right);
}
