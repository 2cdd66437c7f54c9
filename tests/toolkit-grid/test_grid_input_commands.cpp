// The grid base window's commands and keys sent as messages, past what the command and key
// tables elsewhere show: the relayout command, the editor coming back after a focus-move
// command, a focus change the window refuses, the content pop-up closing on any key or click,
// the page keys with the exact scroll and Tab handing the focus to the dialog.
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include "GridSelectionTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridInplaceEdit.h>
#include <CExtGridWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A base window that may refuse every focus change and shows its content pop-up on request.
class GridInputCommandsWnd : public CExtGridBaseWnd
{
public:
    bool m_bRefuseFocus = false;
    int m_nFocusAsks = 0;
    bool OnFocusChanging(POINT ptOld, POINT& ptNew, bool& bEnsureColumnVisible, bool& bEnsureRowVisible,
                         bool& bSelect, bool& bRedraw) override
    {
        ++m_nFocusAsks;
        if (m_bRefuseFocus)
            return false;
        return CExtGridBaseWnd::OnFocusChanging(ptOld, ptNew, bEnsureColumnVisible, bEnsureRowVisible, bSelect,
                                                bRedraw);
    }
    bool ShowPopup(const RECT& rc) { return m_wndContentExpand.Activate(rc, this, 0x3EFE05F); }
    bool PopupShown() const
    {
        return m_wndContentExpand.GetSafeHwnd() != nullptr && ::IsWindowVisible(m_wndContentExpand.m_hWnd);
    }
    POINT Screen(POINT pt) const
    {
        ClientToScreen(&pt);
        return pt;
    }
    int m_nRightPresses = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtGridBaseWnd::WindowProc(message, wParam, lParam);
        if (message == WM_RBUTTONDOWN)
            ++m_nRightPresses;
        return lResult;
    }
};

// A host that keeps the WM_NEXTDLGCTL requests it gets (their wParam).
class GridInputDialogHost : public gridtest::Host
{
public:
    std::vector<WPARAM> m_nextControl;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NEXTDLGCTL)
            m_nextControl.push_back(wParam);
        return gridtest::Host::WindowProc(message, wParam, lParam);
    }
};

// Rows of 20 pixels under a client area 190 high: rows 0 to 8 whole, row 9 cut.
struct GridInputPagesFixture
{
    gridtest::Host host;
    GridInputCommandsWnd grid;
    bool Open(DWORD dwStyle, LONG nRows)
    {
        if (!host.OpenWith(grid, 300, 190, 0x0A | dwStyle, WS_VSCROLL, 400, 300))
            return false;
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(nRows, false);
        grid.RecalcScrollLayout();
        return grid.DefaultRowHeightGet() == 20;
    }
};
} // namespace

// Ctrl+R with the relayout bit lays the grid out anew for rows added without a layout and keeps
// the scroll position; without the bit the key leaves all as it was. The command ends a tracking.
TEST(GridInputCommands, RelayoutTable)
{
    struct Case
    {
        const char* name;
        DWORD dwMask;
        int nLimitGrowth; // of the vertical scroll limit, in rows
    };
    const Case cases[] = {
        {"with the relayout bit", 0x400, 20},
        {"without it", 0x100, 0},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputPagesFixture f;
        ASSERT_TRUE(f.Open(0x1000, 40));
        f.grid.m_dwEditCommandMask = c.dwMask;
        f.grid.ScrollBy(0, 5);
        ASSERT_EQ(5, f.grid.GetScrollPosPt().y);
        const int nLimit = f.grid.GetScrollLimit(SB_VERT);
        ASSERT_GT(nLimit, 5);
        f.grid.RowCountSet(60, false);
        {
            gridtest::ModifierScope ctrl({VK_CONTROL});
            f.grid.SendMessage(WM_KEYDOWN, 'R', 1);
        }
        EXPECT_EQ(nLimit + c.nLimitGrowth, f.grid.GetScrollLimit(SB_VERT));
        EXPECT_EQ(5, f.grid.GetScrollPosPt().y);
    }
    GridInputPagesFixture f;
    ASSERT_TRUE(f.Open(0x1000, 40));
    f.grid.m_nMouseState = 5;
    EXPECT_TRUE(f.grid.OnEditCommand(0x400, nullptr, true));
    EXPECT_EQ(0, f.grid.m_nMouseState);
}

namespace
{
// A grid window whose editing requests are only noted (no editor opens).
class GridInputEditRestartWnd : public CExtGridWnd
{
public:
    struct Call
    {
        LONG nCol, nRow;
        INT nColType, nRowType;
        bool bReplace;
    };
    std::vector<Call> m_calls;
    bool EditCell(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bReplaceActive, LPCSTR) override
    {
        m_calls.push_back({nColNo, nRowNo, nColType, nRowType, bReplaceActive});
        return false;
    }
};
} // namespace

// The focus moves to the next column while the keyboard focus is in the cell's text editor: the
// editing starts again on the new focus cell, unless the highest bit of the mask says not to. A
// move made while the grid itself has the keyboard focus edits nothing.
TEST(GridInputCommands, AFocusMoveFromTheEditorEditsTheNewCellTable)
{
    struct Case
    {
        const char* name;
        DWORD dwMask;
        bool bEditorFocused;
        size_t nEdits;
    };
    const Case cases[] = {
        {"from the editor", 0x1800, true, 1},
        {"from the editor, editing again refused by the mask", 0x80001800, true, 0},
        {"from the grid", 0x1800, false, 0},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridInputEditRestartWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 200, 0x0A | 0x1000, 0, 500, 300));
        grid.DefaultRowHeightSet(20, false);
        grid.DefaultColumnWidthSet(60, false);
        ASSERT_TRUE(grid.ColumnInsert(0, 4, false));
        ASSERT_TRUE(grid.RowInsert(0, 3, false));
        CExtGridCell* pCell = grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
        ASSERT_NE(nullptr, pCell);
        grid.RecalcScrollLayout();
        grid.m_dwEditCommandMask = c.dwMask;
        grid.FocusSet(POINT{1, 1}, false, false, true, false);
        ASSERT_TRUE(gridtest::Activate(host));
        grid.SetFocus();
        if (c.bEditorFocused)
        {
            RECT rcWhole = {}, rcCell = {};
            ASSERT_TRUE(grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell));
            auto* pEdit = new CExtGridInplaceEdit(&grid, grid, *pCell, 1, 1, 1, 1, 0, 0, rcWhole, rcCell, rcCell);
            const HWND hEdit = CExtGridInplaceEdit::CreateFor(pEdit);
            ASSERT_NE(nullptr, hEdit);
            ::SetFocus(hEdit);
            ASSERT_EQ(hEdit, ::GetFocus());
        }
        EXPECT_TRUE(grid.OnEditCommand(0x800, nullptr, true));
        EXPECT_EQ(2, grid.FocusGet().x);
        EXPECT_EQ(1, grid.FocusGet().y);
        ASSERT_EQ(c.nEdits, grid.m_calls.size());
        if (c.nEdits == 1)
        {
            EXPECT_EQ(-1, grid.m_calls[0].nCol);
            EXPECT_EQ(-1, grid.m_calls[0].nRow);
            EXPECT_EQ(0, grid.m_calls[0].nColType);
            EXPECT_EQ(0, grid.m_calls[0].nRowType);
            EXPECT_TRUE(grid.m_calls[0].bReplace);
        }
    }
}

// Keys with a window that refuses every focus change, focus (1, 1) and the area (1, 1) selected:
// an arrow leaves the selection alone, Home sets its area before it asks (and keeps it), a
// focus-move command moves nothing; FocusSet reports the refusal.
TEST(GridInputCommands, ARefusedFocusTable)
{
    struct Case
    {
        const char* name;
        std::vector<int> modifiers;
        UINT nVirtKey; // 0: the focus-move command to the next column
        std::vector<CRect> areasAfter;
    };
    const Case cases[] = {
        {"Down", {}, VK_DOWN, {CRect(1, 1, 1, 1)}},
        {"Right", {}, VK_RIGHT, {CRect(1, 1, 1, 1)}},
        {"Shift+Down", {VK_SHIFT}, VK_DOWN, {CRect(1, 1, 1, 1)}},
        {"Home", {}, VK_HOME, {CRect(0, 1, 0, 1)}},
        {"the next-column command", {}, 0, {CRect(1, 1, 1, 1)}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputPagesFixture f;
        ASSERT_TRUE(f.Open(0x1000 | 0x800, 20));
        f.grid.m_dwEditCommandMask = 0x800;
        f.grid.FocusSet(POINT{1, 1}, false, false, true, false);
        ASSERT_EQ(std::vector<CRect>{CRect(1, 1, 1, 1)}, gridtest::SelectionAreas(f.grid));
        f.grid.m_bRefuseFocus = true;
        f.grid.m_nFocusAsks = 0;
        {
            gridtest::ModifierScope keys(c.modifiers);
            if (c.nVirtKey != 0)
                f.grid.SendMessage(WM_KEYDOWN, c.nVirtKey, 1);
            else
                EXPECT_TRUE(f.grid.OnEditCommand(0x800, nullptr, true));
        }
        EXPECT_EQ(1, f.grid.m_nFocusAsks);
        EXPECT_EQ(1, f.grid.FocusGet().x);
        EXPECT_EQ(1, f.grid.FocusGet().y);
        EXPECT_EQ(c.areasAfter, gridtest::SelectionAreas(f.grid));
    }
    GridInputPagesFixture f;
    ASSERT_TRUE(f.Open(0x1000, 20));
    f.grid.FocusSet(POINT{1, 1}, false, false, true, false);
    f.grid.m_bRefuseFocus = true;
    bool bRefused = false;
    const POINT ptOld = f.grid.FocusSet(POINT{2, 3}, true, true, true, true, &bRefused);
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(1, ptOld.x);
    EXPECT_EQ(1, ptOld.y);
    EXPECT_EQ(1, f.grid.FocusGet().x);
    EXPECT_EQ(std::vector<CRect>{CRect(1, 1, 1, 1)}, gridtest::SelectionAreas(f.grid));
}

// The content pop-up shown over cell (3, 3), away from the pointer, closes at the start of every
// key message and of a right click; the pop-up stays while only the pointer moves.
TEST(GridInputCommands, KeysAndClicksCloseTheContentPopupTable)
{
    struct Case
    {
        const char* name;
        UINT nMsg; // a sent key message; 0: a right click with real input; WM_MOUSEMOVE: a move
        WPARAM wParam;
        bool bShownAfter;
    };
    const Case cases[] = {
        {"a key down without a command", WM_KEYDOWN, 'Q', false},
        {"a key up", WM_KEYUP, 'Q', false},
        {"a system key down", WM_SYSKEYDOWN, 'Q', false},
        {"a system key up", WM_SYSKEYUP, 'Q', false},
        {"a right click", 0, 0, false},
        {"a move of the pointer", WM_MOUSEMOVE, 0, true},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputPagesFixture f;
        ASSERT_TRUE(f.Open(0x1000, 20));
        ASSERT_TRUE(gridtest::Activate(f.host));
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(POINT{40, 150})));
        ASSERT_TRUE(f.grid.ShowPopup(CRect(3 * 64, 60, 4 * 64, 80)));
        ASSERT_TRUE(f.grid.PopupShown());
        if (c.nMsg == 0)
        {
            const int nPresses = f.grid.m_nRightPresses;
            INPUT in[2] = {};
            in[0].type = in[1].type = INPUT_MOUSE;
            in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
            in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
            ASSERT_EQ(2u, ::SendInput(2, in, sizeof(INPUT)));
            ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_nRightPresses > nPresses; }));
        }
        else if (c.nMsg == WM_MOUSEMOVE)
            f.grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(44, 150));
        else
        {
            gridtest::ModifierScope keys({});
            f.grid.SendMessage(c.nMsg, c.wParam, 1);
        }
        EXPECT_EQ(c.bShownAfter, f.grid.PopupShown());
    }
}

// The page keys in cell mode on 40 rows: a page is the 9 whole rows. The top row and the focus
// row afterwards; Ctrl (and Ctrl+Shift with several rows allowed) go to the ends.
TEST(GridInputCommands, PageKeysTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleAdd;
        LONG nTopBefore, nFocusBefore;
        std::vector<int> modifiers;
        UINT nVirtKey;
        LONG nTopAfter, nFocusAfter;
        CRect rcAreaAfter;
    };
    const Case cases[] = {
        {"PageDown on the last whole row", 0, 0, 8, {}, VK_NEXT, 9, 17, CRect(1, 17, 1, 17)},
        {"PageDown above it", 0, 0, 3, {}, VK_NEXT, 0, 8, CRect(1, 8, 1, 8)},
        {"PageUp on the first row shown", 0, 10, 10, {}, VK_PRIOR, 1, 1, CRect(1, 1, 1, 1)},
        {"PageUp below it", 0, 10, 15, {}, VK_PRIOR, 10, 10, CRect(1, 10, 1, 10)},
        {"Ctrl+PageDown", 0, 0, 3, {VK_CONTROL}, VK_NEXT, 31, 39, CRect(1, 39, 1, 39)},
        {"Ctrl+PageUp", 0, 10, 15, {VK_CONTROL}, VK_PRIOR, 0, 0, CRect(1, 0, 1, 0)},
        {"Ctrl+Shift+PageDown extends", 0x800, 0, 3, {VK_CONTROL, VK_SHIFT}, VK_NEXT, 31, 39, CRect(1, 3, 1, 39)},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputPagesFixture f;
        ASSERT_TRUE(f.Open(0x1000 | c.dwStyleAdd, 40));
        f.grid.ScrollBy(0, c.nTopBefore);
        ASSERT_EQ(c.nTopBefore, f.grid.GetScrollPosPt().y);
        f.grid.FocusSet(POINT{1, c.nFocusBefore}, false, false, true, false);
        {
            gridtest::ModifierScope keys(c.modifiers);
            f.grid.SendMessage(WM_KEYDOWN, c.nVirtKey, 1);
        }
        EXPECT_EQ(c.nTopAfter, f.grid.GetScrollPosPt().y);
        EXPECT_EQ(1, f.grid.FocusGet().x);
        EXPECT_EQ(c.nFocusAfter, f.grid.FocusGet().y);
        EXPECT_EQ(std::vector<CRect>{c.rcAreaAfter}, gridtest::SelectionAreas(f.grid));
    }
}

// Tab that runs no command asks the parent for the next control (Shift+Tab for the previous
// one); the focus and the selection stay.
TEST(GridInputCommands, TabAsksTheParentForTheNextControlTable)
{
    struct Case
    {
        const char* name;
        std::vector<int> modifiers;
        WPARAM wPrevious;
    };
    const Case cases[] = {
        {"Tab", {}, 0},
        {"Shift+Tab", {VK_SHIFT}, 1},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputDialogHost host;
        GridInputCommandsWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 190, 0x0A | 0x1000, 0, 400, 300));
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(5, false);
        grid.RecalcScrollLayout();
        grid.FocusSet(POINT{1, 1}, false, false, true, false);
        {
            gridtest::ModifierScope keys(c.modifiers);
            grid.SendMessage(WM_KEYDOWN, VK_TAB, 1);
        }
        EXPECT_EQ(std::vector<WPARAM>{c.wPrevious}, host.m_nextControl);
        EXPECT_EQ(1, grid.FocusGet().x);
        EXPECT_EQ(1, grid.FocusGet().y);
        EXPECT_EQ(std::vector<CRect>{CRect(1, 1, 1, 1)}, gridtest::SelectionAreas(grid));
    }
}
