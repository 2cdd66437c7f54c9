// The grid base window's left button with real input: its own double-click count, Shift and
// Ctrl clicks on cells, row-header clicks and drags, a press on a selection that collapses
// it on release or becomes a drag when moved, and cancel mode ending each of these states.
#include "GridTestWindows.h"

#include "GridSelectionTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Columns 50 pixels wide and rows 20 high from (0, 0) of the client area (no outer areas unless
// a test adds them). Records the button events offered to the window and the handled releases.
class GridMouseWnd : public CExtGridBaseWnd
{
public:
    std::vector<INT> m_events; // left button presses and double clicks offered (events 1 and 2)
    int m_nReleases = 0;
    int m_nPresses = 0;
    bool m_bPressSelect = false;
    std::vector<POINT> m_dragged; // the anchors of presses that became drags
    POINT m_ptLastMove = {-100, -100}; // the last mouse move the window handled
    const CExtGridHitTestRecord& HoverRecord() const { return m_htHover; }
    bool IsPressSelectEnabled() const override { return m_bPressSelect; }
    bool OnMouseClickEvent(UINT nButton, INT nEvent, UINT nKeyFlags, POINT pt) override
    {
        if (nButton == 1 && (nEvent == 1 || nEvent == 2))
            m_events.push_back(nEvent);
        return CExtGridBaseWnd::OnMouseClickEvent(nButton, nEvent, nKeyFlags, pt);
    }
    void OnPressRelease(const CExtGridHitTestRecord& ht) override { m_dragged.push_back({ht.m_nColNo, ht.m_nRowNo}); }
    // The screen point of a client point.
    POINT Screen(POINT pt) const
    {
        ClientToScreen(&pt);
        return pt;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtGridBaseWnd::WindowProc(message, wParam, lParam);
        if (message == WM_LBUTTONUP)
            ++m_nReleases;
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            ++m_nPresses;
        if (message == WM_MOUSEMOVE)
            m_ptLastMove = POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        return lResult;
    }
};

// Modifiers down, the given button events, modifiers up, in one go through the input queue.
bool GridMouseSend(const std::vector<WORD>& modifiers, const std::vector<DWORD>& buttons)
{
    std::vector<INPUT> in;
    for (WORD vk : modifiers)
    {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        in.push_back(i);
    }
    for (DWORD dwFlags : buttons)
    {
        INPUT i = {};
        i.type = INPUT_MOUSE;
        i.mi.dwFlags = dwFlags;
        in.push_back(i);
    }
    for (WORD vk : modifiers)
    {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    return ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == in.size();
}

struct GridMouseFixture
{
    gridtest::Host host;
    GridMouseWnd grid;
    bool Open(DWORD dwScrollItemStyle, LONG nOuterLeft = 0)
    {
        if (!host.OpenWith(grid, 400, 300, 0x0A | dwScrollItemStyle, 0, 500, 400))
            return false;
        grid.DefaultColumnWidthSet(50, false);
        grid.DefaultRowHeightSet(20, false);
        grid.ColumnCountSet(6, false);
        grid.RowCountSet(10, false);
        if (nOuterLeft > 0)
        {
            grid.OuterColumnCountLeftSet(nOuterLeft, false);
            grid.OuterColumnWidthSet(true, 0, 40);
        }
        grid.RecalcScrollLayout();
        return gridtest::Activate(host);
    }
    // The middle of a cell, past the outer columns on the left.
    POINT CellPoint(LONG nCol, LONG nRow, LONG nOuterWidth = 0) const
    {
        return POINT{nOuterWidth + nCol * 50 + 25, nRow * 20 + 10};
    }
    bool Click(POINT ptClient, const std::vector<WORD>& modifiers = {})
    {
        const int nReleases = grid.m_nReleases;
        return telvtest::MoveMouse(grid.Screen(ptClient))
               && GridMouseSend(modifiers, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
               && gridtest::Wait([&] { return grid.m_nReleases > nReleases; });
    }
};
} // namespace

// Three presses at one point in quick succession: the first is a press, the others double clicks.
TEST(GridBaseMouse, ThreePressesCountOneTwoTwo)
{
    PaintManagerScope pm;
    GridMouseFixture f;
    ASSERT_TRUE(f.Open(0x1000));
    ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(f.CellPoint(2, 3))));
    ASSERT_TRUE(GridMouseSend({}, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP,
                                   MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}));
    ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nReleases >= 3; }));
    EXPECT_EQ((std::vector<INT>{1, 2, 2}), f.grid.m_events);
}

// Clicks on cell (3, 3) with the area (0, 0)-(1, 1) selected and the focus on (0, 0).
TEST(GridBaseMouse, ModifiedClicksOnCellsTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        std::vector<WORD> modifiers;
        std::vector<CRect> areas;
        POINT ptFocus;
    };
    const Case cases[] = {
        {"a plain click", 0x1000, {}, {CRect(3, 3, 3, 3)}, {3, 3}},
        {"Shift without several areas replaces", 0x1000 | 0x800 | 0x8000, {VK_SHIFT}, {CRect(3, 3, 3, 3)}, {3, 3}},
        {"Shift with several areas extends the last", 0x1000 | 0x1000000 | 0x800 | 0x8000, {VK_SHIFT},
         {CRect(0, 0, 3, 3)}, {3, 3}},
        {"Ctrl with several areas adds", 0x1000 | 0x1000000, {VK_CONTROL}, {CRect(0, 0, 1, 1), CRect(3, 3, 3, 3)},
         {3, 3}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridMouseFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle));
        f.grid.FocusSet(POINT{0, 0}, false, false, false, false);
        f.grid.SelectionAreaAdd(CRect(0, 0, 1, 1), true, false, false);
        ASSERT_TRUE(f.Click(f.CellPoint(3, 3), c.modifiers));
        EXPECT_EQ(c.areas, gridtest::SelectionAreas(f.grid));
        EXPECT_EQ(c.ptFocus.x, f.grid.FocusGet().x);
        EXPECT_EQ(c.ptFocus.y, f.grid.FocusGet().y);
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

// A click on the row header (a left outer column 40 pixels wide) selects the whole row, anchored
// on the far side; with dragging allowed a drag down the header, even with the pointer far to
// the right over the data, extends the rows.
TEST(GridBaseMouse, RowHeaderClicksAndDragsTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        bool bDrag;
        std::vector<CRect> areas;
        LONG nFocusRow;
    };
    const Case cases[] = {
        {"a click selects the row", 0x2000 | 0x10000, false, {CRect(5, 1, 0, 1)}, 1},
        {"without the header bit nothing", 0x2000, false, {CRect(0, 7, 5, 7)}, 7},
        {"a drag down extends the rows", 0x2000 | 0x10000 | 0x10000000 | 0x800, true, {CRect(5, 1, 0, 4)}, 4},
        {"without extending the press tracks nothing", 0x2000 | 0x10000 | 0x10000000, false, {CRect(5, 1, 0, 1)}, 1},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridMouseFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle, 1));
        f.grid.FocusSet(POINT{2, 7}, false, false, true, false);
        const POINT ptHeader = {20, 1 * 20 + 10};
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(ptHeader)));
        const int nPresses = f.grid.m_nPresses;
        ASSERT_TRUE(GridMouseSend({}, {MOUSEEVENTF_LEFTDOWN}));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nPresses > nPresses; }));
        EXPECT_EQ(c.bDrag ? f.grid.m_hWnd : nullptr, ::GetCapture());
        if (c.bDrag)
        {
            // Far right, over the data of row 4.
            ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(POINT{330, 4 * 20 + 10})));
            ASSERT_TRUE(gridtest::Wait([&] { return f.grid.FocusGet().y == 4; }));
        }
        const int nReleases = f.grid.m_nReleases;
        ASSERT_TRUE(GridMouseSend({}, {MOUSEEVENTF_LEFTUP}));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nReleases > nReleases; }));
        EXPECT_EQ(c.areas, gridtest::SelectionAreas(f.grid));
        EXPECT_EQ(c.nFocusRow, f.grid.FocusGet().y);
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_EQ(0, f.grid.m_nMouseState);
    }
}

// With dragging of the selection on, a press on a selected cell waits: released within 3 pixels
// it collapses the selection to that cell (with Ctrl and several areas the areas stay); moved
// further it becomes a drag of the selection from the pressed cell.
TEST(GridBaseMouse, PressOnTheSelectionTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        std::vector<WORD> modifiers;
        POINT ptMove; // from the press point
        std::vector<CRect> areas;
        bool bDragged;
    };
    const CRect rcSel(0, 0, 2, 2), rcOther(4, 5, 4, 5);
    const Case cases[] = {
        {"released where pressed", 0x1000, {}, {0, 0}, {CRect(1, 1, 1, 1)}, false},
        {"released 3 pixels away", 0x1000, {}, {3, 3}, {CRect(1, 1, 1, 1)}, false},
        {"moved 4 pixels", 0x1000, {}, {4, 0}, {rcSel}, true},
        {"with Ctrl and several areas", 0x1000 | 0x1000000 | 0x800, {VK_CONTROL}, {0, 0},
         {rcOther, rcSel, CRect(1, 1, 1, 1)}, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridMouseFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle));
        f.grid.m_bPressSelect = true;
        f.grid.FocusSet(POINT{0, 0}, false, false, false, false);
        if ((c.dwStyle & 0x1000000) != 0)
            f.grid.SelectionAreaAdd(rcOther, true, false, false);
        f.grid.SelectionAreaAdd(rcSel, (c.dwStyle & 0x1000000) == 0, false, false);
        const POINT ptPress = {1 * 50 + 20, 1 * 20 + 8};
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(ptPress)));
        std::vector<INPUT> in;
        for (WORD vk : c.modifiers)
        {
            INPUT i = {};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            in.push_back(i);
        }
        const int nPresses = f.grid.m_nPresses;
        {
            INPUT i = {};
            i.type = INPUT_MOUSE;
            i.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            in.push_back(i);
        }
        ASSERT_EQ(in.size(), ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nPresses > nPresses; }));
        EXPECT_EQ(10, f.grid.m_nMouseState);
        if (c.ptMove.x != 0 || c.ptMove.y != 0)
        {
            ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(POINT{ptPress.x + c.ptMove.x, ptPress.y + c.ptMove.y})));
            if (c.bDragged)
                ASSERT_TRUE(gridtest::Wait([&] { return !f.grid.m_dragged.empty(); }));
        }
        in.clear();
        {
            INPUT i = {};
            i.type = INPUT_MOUSE;
            i.mi.dwFlags = MOUSEEVENTF_LEFTUP;
            in.push_back(i);
        }
        for (WORD vk : c.modifiers)
        {
            INPUT i = {};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            i.ki.dwFlags = KEYEVENTF_KEYUP;
            in.push_back(i);
        }
        const int nReleases = f.grid.m_nReleases;
        ASSERT_EQ(in.size(), ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nReleases > nReleases; }));
        EXPECT_EQ(c.areas, gridtest::SelectionAreas(f.grid));
        EXPECT_EQ(c.bDragged ? 1u : 0u, f.grid.m_dragged.size());
        if (c.bDragged && !f.grid.m_dragged.empty())
        {
            EXPECT_EQ(1, f.grid.m_dragged[0].x);
            EXPECT_EQ(1, f.grid.m_dragged[0].y);
        }
        EXPECT_EQ(0, f.grid.m_nMouseState);
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

// Each state that holds the mouse ends with WM_CANCELMODE: no state, no capture, no hovered
// cell. With the button still down a later move over other cells and the release change
// nothing (the selection stays as the cancel left it).
TEST(GridBaseMouse, CancelModeEndsEveryStateTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        DWORD dwStyleEx;
        LONG nOuterLeft;
        bool bPressSelect;
        bool bPress;    // the state comes from a press (else from hovering)
        POINT ptAt;     // the pointer (a press there with bPress)
        INT nState;     // the state before the cancel
    };
    const Case cases[] = {
        {"hovering a highlighted data cell", 0x1000, 0x41, 0, false, false, {75, 30}, 0},
        {"dragging down the row header", 0x2000 | 0x10000 | 0x10000000 | 0x800, 0, 1, false, true, {20, 30}, 1},
        {"dragging over cells", 0x1000 | 0x10000000 | 0x800 | 0x8000, 0, 0, false, true, {75, 30}, 7},
        {"pressing on the selection", 0x1000, 0, 0, true, true, {75, 30}, 10},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridMouseFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle, c.nOuterLeft));
        f.grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        f.grid.m_bPressSelect = c.bPressSelect;
        f.grid.FocusSet(POINT{0, 0}, false, false, false, false);
        f.grid.SelectionAreaAdd(CRect(0, 0, 2, 2), true, false, false);
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(c.ptAt)));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_ptLastMove.x == c.ptAt.x && f.grid.m_ptLastMove.y == c.ptAt.y; }));
        if (c.bPress)
        {
            const int nPresses = f.grid.m_nPresses;
            ASSERT_TRUE(GridMouseSend({}, {MOUSEEVENTF_LEFTDOWN}));
            ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nPresses > nPresses; }));
        }
        else
            ASSERT_FALSE(f.grid.HoverRecord().IsEmpty());
        ASSERT_EQ(c.nState, f.grid.m_nMouseState);
        ASSERT_EQ(f.grid.m_hWnd, ::GetCapture());

        f.grid.SendMessage(WM_CANCELMODE);
        EXPECT_EQ(0, f.grid.m_nMouseState);
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_TRUE(f.grid.HoverRecord().IsEmpty());
        if (!c.bPress)
            continue;
        const std::vector<CRect> areas = gridtest::SelectionAreas(f.grid);
        const POINT ptFocus = f.grid.FocusGet();
        const POINT ptFar = f.CellPoint(4, 6, c.nOuterLeft > 0 ? 40 : 0);
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(ptFar)));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_ptLastMove.x == ptFar.x && f.grid.m_ptLastMove.y == ptFar.y; }));
        const int nReleases = f.grid.m_nReleases;
        ASSERT_TRUE(GridMouseSend({}, {MOUSEEVENTF_LEFTUP}));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nReleases > nReleases; }));
        EXPECT_EQ(areas, gridtest::SelectionAreas(f.grid));
        EXPECT_EQ(ptFocus.x, f.grid.FocusGet().x);
        EXPECT_EQ(ptFocus.y, f.grid.FocusGet().y);
        EXPECT_EQ(0, f.grid.m_nMouseState);
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}
