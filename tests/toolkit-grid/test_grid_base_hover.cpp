// The grid base window under a real pointer: the cursor it shows over outer cells, cell edges
// and inner cells, the retry of hover tracking while a popup menu has the input, and the
// capture that hover tracking holds while it highlights a cell.
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <CExtPopupMenuWnd.h>
#include <CursorPixels.h>
#include <ExtResourceManager.h>
#include <ImportSlotPatch.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Writes down the last mouse move that reached the window (after the window handled it).
class GridHoverWnd : public CExtGridBaseWnd
{
public:
    POINT m_ptLastMove = {-100, -100};
    int m_nMoves = 0;
    // The union of the regions the window was asked to repaint since the last reset.
    HRGN m_hrgnRepainted = ::CreateRectRgn(0, 0, 0, 0);
    ~GridHoverWnd() override { ::DeleteObject(m_hrgnRepainted); }
    void RepaintedReset() { ::SetRectRgn(m_hrgnRepainted, 0, 0, 0, 0); }
    const CExtGridHitTestRecord& HoverRecord() const { return m_htHover; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
        {
            HRGN hrgn = ::CreateRectRgn(0, 0, 0, 0);
            if (::GetUpdateRgn(m_hWnd, hrgn, FALSE) != ERROR)
                ::CombineRgn(m_hrgnRepainted, m_hrgnRepainted, hrgn, RGN_OR);
            ::DeleteObject(hrgn);
        }
        const LRESULT lResult = CExtGridBaseWnd::WindowProc(message, wParam, lParam);
        if (message == WM_MOUSEMOVE)
        {
            m_ptLastMove = POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)};
            ++m_nMoves;
        }
        return lResult;
    }
};

// A cursor's look: its click point and every pixel of it drawn on grey.
std::string GridHoverCursorLook(HCURSOR hCursor)
{
    if (hCursor == nullptr)
        return "none";
    std::vector<POINT> points;
    for (LONG y = 0; y < 32; ++y)
        for (LONG x = 0; x < 32; ++x)
            points.push_back(POINT{x, y});
    ICONINFO info = {};
    std::string s;
    if (::GetIconInfo(hCursor, &info))
    {
        s = std::to_string(info.xHotspot) + "," + std::to_string(info.yHotspot) + " ";
        if (info.hbmColor != nullptr)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr)
            ::DeleteObject(info.hbmMask);
    }
    return s + telvtest::CursorPixels(hCursor, points);
}

// The look of a cursor of the toolkit's resources (0: the system arrow).
std::string GridHoverExpectedLook(UINT nId)
{
    if (nId == 0)
        return GridHoverCursorLook(::LoadCursor(nullptr, IDC_ARROW));
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(nId));
    if (hInst == nullptr)
        return "no resource " + std::to_string(nId);
    auto hCursor = static_cast<HCURSOR>(::LoadImageA(hInst, MAKEINTRESOURCEA(nId), IMAGE_CURSOR, 0, 0,
                                                     LR_DEFAULTSIZE));
    const std::string s = GridHoverCursorLook(hCursor);
    if (hCursor != nullptr)
        ::DestroyCursor(hCursor);
    return s;
}

// Four columns of 64 and five rows of 20 in a window of 400 x 300, one top and one bottom
// outer row of 20, one left and one right outer column of 30: the data area is
// (30,20)-(370,280), column c starts at 30 + 64c, row r at 20 + 20r.
struct GridHoverFixture
{
    bool Open(DWORD dwStyle, DWORD dwStyleEx)
    {
        if (!host.OpenWith(grid, 400, 300, 0x0A | dwStyle))
            return false;
        grid.ColumnCountSet(4, false);
        grid.RowCountSet(5, false);
        grid.OuterRowCountTopSet(1, false);
        grid.OuterRowCountBottomSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnCountRightSet(1, false);
        grid.OuterColumnWidthSet(true, 0, 30);
        grid.OuterColumnWidthSet(false, 0, 30);
        grid.ModifyScrollItemStyleEx(dwStyleEx, 0, false);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        return gridtest::Activate(host);
    }
    // A real move to the client point; true once the window has handled a move there.
    bool MoveTo(POINT pt)
    {
        POINT ptScreen = pt;
        grid.ClientToScreen(&ptScreen);
        return telvtest::MoveMouse(ptScreen) && gridtest::Wait([&] {
                   return grid.m_ptLastMove.x == pt.x && grid.m_ptLastMove.y == pt.y;
               });
    }
    ~GridHoverFixture()
    {
        if (::GetCapture() == grid.m_hWnd)
            ::ReleaseCapture();
    }
    PaintManagerScope pm;
    gridtest::Host host;
    GridHoverWnd grid;
};
} // namespace

// The cursor after a real move to a point: over a header the arrow of its side (top 30275,
// bottom 30276, left 30278, right 30277) while scroll-item style bit 17 (column headers) or 16
// (row headers) asks for it; over an edge that resizes (bits 18, 20, 21) the resize cursor of
// the toolkit (columns 30262, rows 30260); elsewhere, over a corner or an inner cell without a
// cursor of its own, the arrow.
TEST(GridBaseHover, TheCursorOverOuterCellsAndEdges)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle, dwStyleEx;
        POINT pt;
        UINT nCursor; // 0: the arrow
    };
    const Case cases[] = {
        {"top header, column headers asked", 0x20000, 0x2, {126, 10}, 30275},
        {"bottom header", 0x20000, 0x2, {126, 290}, 30276},
        {"left header, row headers asked", 0x10000, 0x2, {15, 70}, 30278},
        {"right header", 0x10000, 0x2, {385, 70}, 30277},
        {"top header, only row headers asked", 0x10000, 0x2, {126, 10}, 0},
        {"left header, only column headers asked", 0x20000, 0x2, {15, 70}, 0},
        {"the top-left corner", 0x30000, 0x2, {15, 10}, 0},
        {"an inner cell", 0x30000, 0x1, {126, 70}, 0},
        {"inner hover tracking only, over a header", 0x20000, 0x1, {126, 10}, 30275},
        // The system's cursor question (WM_SETCURSOR) gets the same answer without hover tracking.
        {"no hover tracking", 0x30000, 0, {126, 10}, 30275},
        {"left edge of column 1's header, column resizing", 0x20000 | 0x40000, 0x2, {95, 10}, 30262},
        {"the same edge without column resizing", 0x20000, 0x2, {95, 10}, 30275},
        {"bottom edge of row 2's header, row resizing", 0x10000 | 0x100000, 0x2, {15, 78}, 30260},
        {"right edge of an inner cell, inner column resizing", 0x200000, 0x1, {156, 70}, 30262},
        {"the same edge, header resizing only", 0x40000, 0x1, {156, 70}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridHoverFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle, c.dwStyleEx));
        // Start from a point of the window that is no cell: the empty data area.
        ASSERT_TRUE(f.MoveTo(POINT{340, 250}));
        ASSERT_TRUE(f.MoveTo(c.pt)) << "the move never reached the grid";
        EXPECT_EQ(GridHoverExpectedLook(c.nCursor), GridHoverCursorLook(::GetCursor()));
    }
}

namespace
{
// The hover-retry timer's calls on one window, in order: "S654 10", "K654".
struct GridHoverTimerLog
{
    static GridHoverTimerLog* s_p;
    HWND hWnd = nullptr;
    std::vector<std::string> calls;

    static UINT_PTR WINAPI Set(HWND hWnd, UINT_PTR nId, UINT nMs, TIMERPROC pfn)
    {
        if (s_p != nullptr && hWnd == s_p->hWnd && nId == 654)
            s_p->calls.push_back("S654 " + std::to_string(nMs));
        return reinterpret_cast<UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC)>(
            ::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetTimer"))(hWnd, nId, nMs, pfn);
    }
    static BOOL WINAPI Kill(HWND hWnd, UINT_PTR nId)
    {
        if (s_p != nullptr && hWnd == s_p->hWnd && nId == 654)
            s_p->calls.push_back("K654");
        return reinterpret_cast<BOOL(WINAPI*)(HWND, UINT_PTR)>(
            ::GetProcAddress(::GetModuleHandleA("user32.dll"), "KillTimer"))(hWnd, nId);
    }
};
GridHoverTimerLog* GridHoverTimerLog::s_p = nullptr;
} // namespace

// While a popup menu of the toolkit is open (it takes the mouse moves), the hover update over a
// header does not track the hover: the window sets its hover-retry timer (654) for 10 ms instead, and each tick kills it and tries
// again, setting it anew while the menu stays. Once the menu has closed the next tick kills it,
// the hover takes the header under the pointer and sets its cursor, and nothing sets the timer
// again.
TEST(GridBaseHover, AnOpenMenuDefersTheHoverToTheRetryTimer)
{
    GridHoverFixture f;
    ASSERT_TRUE(f.Open(0x20000, 0x2));
    ASSERT_TRUE(f.MoveTo(POINT{340, 250}));
    GridHoverTimerLog log;
    log.hWnd = f.grid.m_hWnd;
    GridHoverTimerLog::s_p = &log;
    struct Unset
    {
        ~Unset() { GridHoverTimerLog::s_p = nullptr; }
    } unset;
    telvtest::ImportSlotPatch set("user32.dll", "SetTimer", reinterpret_cast<void*>(&GridHoverTimerLog::Set));
    telvtest::ImportSlotPatch kill("user32.dll", "KillTimer", reinterpret_cast<void*>(&GridHoverTimerLog::Kill));
    ASSERT_TRUE(set.Patched() && kill.Patched());

    struct CloseMenu
    {
        ~CloseMenu()
        {
            CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
            gridtest::Wait([] { return !IsPopupMenuActive(); });
        }
    } closeMenu;
    // A menu away from the grid (the host is at (40, 40), 600 x 500).
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(f.host.m_hWnd));
    pMenu->ItemInsertSpecial(100, -1, "Eins", nullptr);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 700, 600));
    ASSERT_TRUE(gridtest::Wait([&] { return IsPopupMenuActive(); }));

    // The pointer goes to the top header of column 1; the menu takes the input, so the hover
    // is asked for there by the window's own update.
    POINT ptHeader = {126, 10};
    POINT ptScreen = ptHeader;
    f.grid.ClientToScreen(&ptScreen);
    ASSERT_TRUE(telvtest::MoveMouse(ptScreen));
    EXPECT_FALSE(f.grid.HoverUpdate(&ptHeader));
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ("S654 10", log.calls.front());
    // The timer keeps coming back while the menu is open.
    ASSERT_TRUE(gridtest::Wait([&] { return log.calls.size() >= 4; }));
    EXPECT_TRUE(f.grid.HoverRecord().IsEmpty());

    CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
    ASSERT_TRUE(gridtest::Wait([&] { return !IsPopupMenuActive(); }));
    ASSERT_TRUE(gridtest::Wait([&] { return !f.grid.HoverRecord().IsEmpty(); }));
    const CExtGridHitTestRecord& ht = f.grid.HoverRecord();
    EXPECT_EQ(0x101u, ht.m_dwAreaFlags & 0xF0Fu);
    EXPECT_EQ(1, ht.m_nColNo);
    EXPECT_EQ(GridHoverExpectedLook(30275), GridHoverCursorLook(::GetCursor()));
    // Set and killed in turn, beginning with a set and ending with the kill of the last tick.
    for (size_t i = 0; i < log.calls.size(); ++i)
        EXPECT_EQ(i % 2 == 0 ? "S654 10" : "K654", log.calls[i]) << "call " << i;
    EXPECT_EQ("K654", log.calls.back());
}

// A hover change repaints what the extended style highlights: the hovered cell's column over
// the client's height, its row over the client's width, or the cell alone, the last only for
// the kind of cell (data or outer) the style names; without a highlight bit nothing.
TEST(GridBaseHover, AHoverChangeRepaintsTheHighlightedParts)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        POINT pt;                  // the hovered point: inner cell (1, 1) or top outer cell of column 1
        std::vector<RECT> repaint; // the region asked to repaint
    };
    const POINT ptInner = {120, 50}, ptTop = {120, 10};
    const RECT rcColumn = {94, 0, 158, 300}, rcRow = {0, 40, 400, 60};
    const Case cases[] = {
        {"data cell alone", 0x41, ptInner, {{94, 40, 158, 60}}},
        {"column", 0x11, ptInner, {rcColumn}},
        {"row", 0x05, ptInner, {rcRow}},
        {"column and row", 0x15, ptInner, {rcColumn, rcRow}},
        {"column wins over the cell alone", 0x61, ptInner, {rcColumn}},
        {"outer cells alone, a data cell hovered", 0x81, ptInner, {}},
        {"no highlight bit", 0x40, ptInner, {}},
        {"outer cell alone", 0x82, ptTop, {{94, 0, 158, 20}}},
        {"data cells alone, an outer cell hovered", 0x42, ptTop, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridHoverFixture f;
        ASSERT_TRUE(f.Open(0, c.dwStyleEx));
        // From a point of no cell; the repaints that move asked for are done first.
        ASSERT_TRUE(f.MoveTo(POINT{330, 200}));
        ASSERT_TRUE(gridtest::Wait([&] { return !::GetUpdateRect(f.grid.m_hWnd, nullptr, FALSE); }));
        f.grid.RepaintedReset();
        ASSERT_TRUE(f.MoveTo(c.pt));
        ASSERT_TRUE(gridtest::Wait([&] { return !::GetUpdateRect(f.grid.m_hWnd, nullptr, FALSE); }));
        HRGN hrgnExpected = ::CreateRectRgn(0, 0, 0, 0);
        for (const RECT& rc : c.repaint)
        {
            HRGN hrgn = ::CreateRectRgnIndirect(&rc);
            ::CombineRgn(hrgnExpected, hrgnExpected, hrgn, RGN_OR);
            ::DeleteObject(hrgn);
        }
        RECT rcBox;
        ::GetRgnBox(f.grid.m_hrgnRepainted, &rcBox);
        EXPECT_TRUE(::EqualRgn(hrgnExpected, f.grid.m_hrgnRepainted))
            << "repainted box " << rcBox.left << "," << rcBox.top << "," << rcBox.right << "," << rcBox.bottom;
        ::DeleteObject(hrgnExpected);
    }
}

// A real pointer from a point of no cell onto data cell (0, 0), on to data cell (1, 0) and out
// of the grid onto its host. While the style highlights data cells (bit 0) the grid holds the
// capture over a cell, the move to the next cell repaints both cells and keeps the capture,
// and the move out of the window (which reaches the grid through the capture) releases it and
// forgets the hovered cell; without a highlight bit no capture is taken and a move repaints
// nothing.
TEST(GridBaseHover, TrackingAcrossDataCellsHoldsTheCaptureUntilThePointerLeaves)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        bool bCapturesFirst; // over cell (0, 0), come from no cell
        bool bCaptures;      // over cell (1, 0), come from cell (0, 0)
        std::vector<RECT> repaint; // asked to repaint by the move from cell (0, 0) to cell (1, 0)
    };
    const RECT rcCell00 = {30, 20, 94, 40}, rcCell10 = {94, 20, 158, 40};
    const Case cases[] = {
        {"data cells highlighted", 0x41, true, true, {rcCell00, rcCell10}},
        {"columns of data cells highlighted", 0x11, true, true, {{30, 0, 94, 300}, {94, 0, 158, 300}}},
        {"no highlight bit", 0x40, false, false, {}},
        // Only header cells are highlighted: coming onto a data cell asks for no highlight, but
        // leaving a hovered cell for another one redraws both and captures for the new one,
        // whatever its kind.
        {"header cells highlighted only", 0x42, false, true, {rcCell00, rcCell10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridHoverFixture f;
        ASSERT_TRUE(f.Open(0, c.dwStyleEx));
        ASSERT_TRUE(f.MoveTo(POINT{330, 200}));
        ASSERT_TRUE(f.MoveTo(POINT{62, 30}));
        EXPECT_EQ(c.bCapturesFirst ? f.grid.m_hWnd : nullptr, ::GetCapture());
        ASSERT_TRUE(gridtest::Wait([&] { return !::GetUpdateRect(f.grid.m_hWnd, nullptr, FALSE); }));
        f.grid.RepaintedReset();

        ASSERT_TRUE(f.MoveTo(POINT{126, 30}));
        EXPECT_EQ(c.bCaptures ? f.grid.m_hWnd : nullptr, ::GetCapture());
        if (c.bCaptures)
        {
            EXPECT_EQ(1, f.grid.HoverRecord().m_nColNo);
            EXPECT_EQ(0, f.grid.HoverRecord().m_nRowNo);
        }
        ASSERT_TRUE(gridtest::Wait([&] { return !::GetUpdateRect(f.grid.m_hWnd, nullptr, FALSE); }));
        HRGN hrgnExpected = ::CreateRectRgn(0, 0, 0, 0);
        for (const RECT& rc : c.repaint)
        {
            HRGN hrgn = ::CreateRectRgnIndirect(&rc);
            ::CombineRgn(hrgnExpected, hrgnExpected, hrgn, RGN_OR);
            ::DeleteObject(hrgn);
        }
        RECT rcBox;
        ::GetRgnBox(f.grid.m_hrgnRepainted, &rcBox);
        EXPECT_TRUE(::EqualRgn(hrgnExpected, f.grid.m_hrgnRepainted))
            << "repainted box " << rcBox.left << "," << rcBox.top << "," << rcBox.right << "," << rcBox.bottom;
        ::DeleteObject(hrgnExpected);

        if (c.bCaptures)
        {
            // The host's client area right of the grid (400 x 300 at its origin).
            ASSERT_TRUE(f.MoveTo(POINT{450, 150}));
            EXPECT_EQ(nullptr, ::GetCapture());
            EXPECT_TRUE(f.grid.HoverRecord().IsEmpty());
        }
    }
}
