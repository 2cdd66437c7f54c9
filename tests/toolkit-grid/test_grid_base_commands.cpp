// The grid base window's edit commands: the shortcut keys of the command mask, the framework's
// command identifiers with their update requests, select-all, the focus-move commands, Tab, the
// clipboard messages, the press that selects, the corner that is never edited, and losing the
// focus to the own editor.
#include "GridTestWindows.h"

#include "GridSelectionTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The commands that ran, the keys and clipboard messages that reached the default window
// procedure; with m_bPerform every clipboard command reports that it ran.
class GridCommandsWnd : public CExtGridBaseWnd
{
public:
    struct Run
    {
        DWORD dwCommand;
        bool bUpdate;
    };
    std::vector<Run> m_runs;
    std::vector<UINT> m_defaults; // messages (and, for keys, message + key << 16)
    bool m_bPerform = false;

    bool OnEditCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bReserved) override
    {
        m_runs.push_back({dwCommand, pCmdUI != nullptr});
        if (m_bPerform && pCmdUI == nullptr && (dwCommand & 0x2FF) != 0)
            return true;
        return CExtGridBaseWnd::OnEditCommand(dwCommand, pCmdUI, bReserved);
    }
    BOOL Translate(MSG& msg) { return PreTranslateMessage(&msg); }
    void SetEditor(HWND hWnd) { m_hWndInplaceEditor = hWnd; }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_KEYUP)
            m_defaults.push_back(message | ((UINT)wParam << 16));
        else if (message >= WM_CUT && message <= WM_UNDO)
            m_defaults.push_back(message);
        return CExtGridBaseWnd::DefWindowProc(message, wParam, lParam);
    }
};

// A command-UI object that keeps what it was told: -1 untouched, 0 disabled, 1 enabled.
class GridCommandsCmdUI : public CCmdUI
{
public:
    int m_nEnabled = -1;
    void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
};

std::string GridCommandsRuns(const std::vector<GridCommandsWnd::Run>& runs)
{
    std::string s;
    for (const auto& r : runs)
        s += (r.bUpdate ? "u" : "") + std::to_string(r.dwCommand) + " ";
    return s;
}

// A 5 x 4 grid selecting cells in a shown host.
struct GridCommandsFixture
{
    gridtest::Host host;
    GridCommandsWnd grid;
    bool Open(DWORD dwScrollItemStyle = 0x0A | 0x1000)
    {
        if (!host.OpenWith(grid, 400, 300, dwScrollItemStyle, 0, 500, 400))
            return false;
        grid.ColumnCountSet(5, false);
        grid.RowCountSet(4, false);
        grid.RecalcScrollLayout();
        return true;
    }
};
} // namespace

// Shortcut keys sent as WM_KEYDOWN (WM_KEYUP) with the modifiers in the key state: the command
// of the key runs when its bit is in the mask; the key that runs nothing goes on to the default
// procedure.
TEST(GridBaseCommands, ShortcutKeysTable)
{
    struct Case
    {
        const char* name;
        DWORD dwMask;
        std::vector<int> modifiers;
        UINT nMsg;
        UINT nVirtKey;
        DWORD dwRuns; // 0: nothing ran
        bool bDefault;
    };
    const Case cases[] = {
        {"Ctrl+C copies", 0xFFFF, {VK_CONTROL}, WM_KEYDOWN, 'C', 0x1, false},
        {"Ctrl+C with mask 0", 0, {VK_CONTROL}, WM_KEYDOWN, 'C', 0, true},
        {"Ctrl+Alt+C", 0xFFFF, {VK_CONTROL, VK_MENU}, WM_KEYDOWN, 'C', 0, true},
        {"Ctrl+Shift+C", 0xFFFF, {VK_CONTROL, VK_SHIFT}, WM_KEYDOWN, 'C', 0, true},
        {"Ctrl+Insert copies", 0x1, {VK_CONTROL}, WM_KEYDOWN, VK_INSERT, 0x1, false},
        {"Ctrl+X cuts", 0x2, {VK_CONTROL}, WM_KEYDOWN, 'X', 0x2, false},
        {"Shift+Delete cuts", 0x2, {VK_SHIFT}, WM_KEYDOWN, VK_DELETE, 0x2, false},
        {"Ctrl+V pastes", 0x4, {VK_CONTROL}, WM_KEYDOWN, 'V', 0x4, false},
        {"Shift+Insert pastes", 0x4, {VK_SHIFT}, WM_KEYDOWN, VK_INSERT, 0x4, false},
        {"Ctrl+Z undoes", 0x8, {VK_CONTROL}, WM_KEYDOWN, 'Z', 0x8, false},
        {"Delete clears", 0x200, {}, WM_KEYDOWN, VK_DELETE, 0x200, false},
        {"Shift+Delete without cut in the mask", 0x200, {VK_SHIFT}, WM_KEYDOWN, VK_DELETE, 0, true},
        {"Ctrl+C without copy in the mask", 0xFFFE, {VK_CONTROL}, WM_KEYDOWN, 'C', 0, true},
        {"X alone", 0xFFFF, {}, WM_KEYDOWN, 'X', 0, true},
        {"the release of Ctrl+C is taken", 0x1, {VK_CONTROL}, WM_KEYUP, 'C', 0, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridCommandsFixture f;
        ASSERT_TRUE(f.Open());
        f.grid.m_dwEditCommandMask = c.dwMask;
        f.grid.m_bPerform = true;
        {
            gridtest::ModifierScope keys(c.modifiers);
            f.grid.SendMessage(c.nMsg, c.nVirtKey, 1);
        }
        const std::string expected = c.dwRuns != 0 ? std::to_string(c.dwRuns) + " " : "";
        EXPECT_EQ(expected, GridCommandsRuns(f.grid.m_runs));
        const bool bDefault = !f.grid.m_defaults.empty() && f.grid.m_defaults[0] == (c.nMsg | (c.nVirtKey << 16));
        EXPECT_EQ(c.bDefault, bDefault);
    }
}

// The framework's identifiers of the edit commands reach their bits while the mask holds them:
// an update request answers handled and enables or disables; other identifiers route on.
TEST(GridBaseCommands, FrameworkCommandIdentifiersTable)
{
    struct Case
    {
        const char* name;
        UINT nID;
        DWORD dwMask;
        BOOL bHandled;
        int nEnabled;
        DWORD dwCommand;
    };
    const Case cases[] = {
        {"copy", 0xE122, 0xFFFF, TRUE, 0, 0x1},
        {"cut", 0xE123, 0xFFFF, TRUE, 0, 0x2},
        {"paste", 0xE125, 0xFFFF, TRUE, 0, 0x4},
        {"clear", 0xE120, 0xFFFF, TRUE, 0, 0x200},
        {"select all", 0xE12A, 0xFFFF, TRUE, 1, 0x100},
        {"undo", 0xE12B, 0xFFFF, TRUE, 0, 0x8},
        {"clear all is none of them", 0xE121, 0xFFFF, FALSE, -1, 0},
        {"select all outside the mask", 0xE12A, 0xFEFF, FALSE, -1, 0},
        {"copy outside the mask", 0xE122, 0x100, FALSE, -1, 0},
    };
    PaintManagerScope pm;
    GridCommandsFixture f;
    ASSERT_TRUE(f.Open());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        f.grid.m_dwEditCommandMask = c.dwMask;
        f.grid.m_runs.clear();
        GridCommandsCmdUI ui;
        ui.m_nID = c.nID;
        EXPECT_EQ(c.bHandled, f.grid.OnCmdMsg(c.nID, (int)CN_UPDATE_COMMAND_UI, &ui, nullptr));
        EXPECT_EQ(c.nEnabled, ui.m_nEnabled);
        const std::string expected = c.dwCommand != 0 ? "u" + std::to_string(c.dwCommand) + " " : "";
        EXPECT_EQ(expected, GridCommandsRuns(f.grid.m_runs));
    }
    // The commands themselves: the base selects all and copies nothing.
    f.grid.m_dwEditCommandMask = 0xFFFF;
    f.grid.FocusSet(POINT{1, 1});
    EXPECT_TRUE(f.grid.OnCmdMsg(0xE12A, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(std::vector<CRect>{CRect(0, 0, 4, 3)}, gridtest::SelectionAreas(f.grid));
    EXPECT_FALSE(f.grid.OnCmdMsg(0xE122, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(std::vector<CRect>{CRect(0, 0, 4, 3)}, gridtest::SelectionAreas(f.grid));
}

// Select all selects every cell, and is disabled on an unbounded axis or an empty one.
TEST(GridBaseCommands, SelectAllTable)
{
    struct Case
    {
        const char* name;
        DWORD dwScrollItemStyle;
        LONG nColumns, nRows;
        int nEnabled;
        std::vector<CRect> areas;
    };
    const Case cases[] = {
        {"7 x 9 cells", 0x0A | 0x1000, 7, 9, 1, {CRect(0, 0, 6, 8)}},
        {"rows unbounded", 0x0E | 0x1000, 7, -1, 0, {CRect(2, 2, 2, 2)}},
        {"no rows", 0x0A | 0x1000, 7, 0, 0, {}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridCommandsWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, c.dwScrollItemStyle, 0, 500, 400));
        grid.ColumnCountSet(c.nColumns, false);
        grid.RowCountSet(c.nRows, false);
        grid.m_dwEditCommandMask = 0x100;
        if (c.nRows != 0)
            grid.FocusSet(POINT{2, 2});
        GridCommandsCmdUI ui;
        EXPECT_TRUE(grid.OnEditCommand(0x100, &ui, true));
        EXPECT_EQ(c.nEnabled, ui.m_nEnabled);
        {
            gridtest::ModifierScope ctrl({VK_CONTROL});
            grid.SendMessage(WM_KEYDOWN, 'A', 1);
        }
        EXPECT_EQ(c.areas, gridtest::SelectionAreas(grid));
    }
}

// The focus-move commands are enabled while the neighbour differs from the focus; executed they
// move the focus and select it.
TEST(GridBaseCommands, FocusMoveCommandsTable)
{
    struct Case
    {
        const char* name;
        DWORD dwCommand;
        POINT ptFocus;
        int nEnabled;
        POINT ptAfter;
    };
    const Case cases[] = {
        {"next column at the last column", 0x800, {4, 1}, 0, {4, 1}},
        {"next column", 0x800, {2, 1}, 1, {3, 1}},
        {"previous column at column 0", 0x1000, {0, 1}, 0, {0, 1}},
        {"previous column", 0x1000, {3, 1}, 1, {2, 1}},
        {"next row at the last row", 0x2000, {2, 3}, 0, {2, 3}},
        {"previous row", 0x4000, {2, 3}, 1, {2, 2}},
        {"no focus", 0x800, {-1, -1}, -1, {-1, -1}},
    };
    PaintManagerScope pm;
    GridCommandsFixture f;
    ASSERT_TRUE(f.Open());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        f.grid.FocusSet(c.ptFocus, false, false, c.ptFocus.x >= 0, false);
        GridCommandsCmdUI ui;
        EXPECT_TRUE(f.grid.OnEditCommand(c.dwCommand, &ui, true));
        EXPECT_EQ(c.nEnabled, ui.m_nEnabled);
        EXPECT_TRUE(f.grid.OnEditCommand(c.dwCommand, nullptr, true));
        EXPECT_EQ(c.ptAfter.x, f.grid.FocusGet().x);
        EXPECT_EQ(c.ptAfter.y, f.grid.FocusGet().y);
        if (c.ptAfter.x >= 0)
        {
            EXPECT_EQ(std::vector<CRect>{CRect(c.ptAfter.x, c.ptAfter.y, c.ptAfter.x, c.ptAfter.y)},
                      gridtest::SelectionAreas(f.grid));
        }
    }
}

// Tab as the message loop hands it over: with both bits of a pair in the mask it runs the pair's
// forward command, with Shift the backward one; with Ctrl or Alt, or without a whole pair,
// nothing runs and the message is not taken.
TEST(GridBaseCommands, TabRunsTheFocusMoveCommandsTable)
{
    struct Case
    {
        const char* name;
        DWORD dwMask;
        std::vector<int> modifiers;
        DWORD dwRuns;
    };
    const Case cases[] = {
        {"Tab, columns", 0x1800, {}, 0x800},
        {"Shift+Tab, columns", 0x1800, {VK_SHIFT}, 0x1000},
        {"Ctrl+Tab", 0x1800, {VK_CONTROL}, 0},
        {"Alt+Tab", 0x1800, {VK_MENU}, 0},
        {"Tab, rows", 0x6000, {}, 0x2000},
        {"Shift+Tab, rows", 0x6000, {VK_SHIFT}, 0x4000},
        {"Tab, the columns pair wins", 0x7800, {}, 0x800},
        {"Tab, half a pair", 0x0800, {}, 0},
    };
    PaintManagerScope pm;
    GridCommandsFixture f;
    ASSERT_TRUE(f.Open());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        f.grid.m_dwEditCommandMask = c.dwMask;
        f.grid.FocusSet(POINT{2, 2});
        f.grid.m_runs.clear();
        MSG msg = {f.grid.m_hWnd, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
        BOOL bTaken = FALSE;
        {
            gridtest::ModifierScope keys(c.modifiers);
            bTaken = f.grid.Translate(msg);
        }
        const std::string expected = c.dwRuns != 0 ? std::to_string(c.dwRuns) + " " : "";
        EXPECT_EQ(expected, GridCommandsRuns(f.grid.m_runs));
        EXPECT_EQ(c.dwRuns != 0, bTaken != FALSE);
    }
}

// The clipboard messages run their command when its bit is set and it ran; otherwise they reach
// the default procedure.
TEST(GridBaseCommands, ClipboardMessagesTable)
{
    struct Case
    {
        const char* name;
        UINT nMsg;
        DWORD dwMask;
        LRESULT lResult;
        DWORD dwRuns;
        bool bDefault;
    };
    const Case cases[] = {
        {"WM_COPY", WM_COPY, 0x1, 0, 0x1, false},
        {"WM_COPY with its bit clear", WM_COPY, 0xFFFE, 0, 0, true},
        {"WM_CUT", WM_CUT, 0x2, 0, 0x2, false},
        {"WM_PASTE", WM_PASTE, 0x4, 0, 0x4, false},
        {"WM_CLEAR", WM_CLEAR, 0x200, 0, 0x200, false},
        {"WM_UNDO", WM_UNDO, 0x8, 1, 0x8, false},
        {"WM_UNDO with its bit clear", WM_UNDO, 0x1, 0, 0, true},
    };
    PaintManagerScope pm;
    GridCommandsFixture f;
    ASSERT_TRUE(f.Open());
    f.grid.m_bPerform = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        f.grid.m_dwEditCommandMask = c.dwMask;
        f.grid.m_runs.clear();
        f.grid.m_defaults.clear();
        const LRESULT lResult = f.grid.SendMessage(c.nMsg);
        if (!c.bDefault)
        {
            EXPECT_EQ(c.lResult, lResult);
        }
        const std::string expected = c.dwRuns != 0 ? std::to_string(c.dwRuns) + " " : "";
        EXPECT_EQ(expected, GridCommandsRuns(f.grid.m_runs));
        EXPECT_EQ(c.bDefault ? std::vector<UINT>{c.nMsg} : std::vector<UINT>{}, f.grid.m_defaults);
    }
}

namespace
{
class GridCommandsPressWnd : public GridCommandsWnd
{
public:
    bool IsPressSelectEnabled() const override { return true; }
    const CExtGridHitTestRecord& Anchor() const { return m_htPressAnchor; }
};
} // namespace

// A press on an inner cell focuses it; on a selected cell the selection stays for a drag, on
// another cell it is replaced, or with Ctrl (and several rows or columns allowed) added to.
TEST(GridBaseCommands, PressSelectTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleAdd;
        std::vector<int> modifiers;
        POINT ptPress;
        bool bResult;
        std::vector<CRect> areas;
    };
    const CRect rcStart(0, 0, 2, 2);
    const Case cases[] = {
        {"on the selection", 0, {}, {1, 1}, true, {rcStart}},
        {"on the selection with Ctrl", 0x1000000 | 0x800, {VK_CONTROL}, {1, 1}, true, {rcStart}},
        {"beside it", 0, {}, {4, 3}, true, {CRect(4, 3, 4, 3)}},
        {"beside it with Ctrl", 0x1000000 | 0x800, {VK_CONTROL}, {4, 3}, false, {rcStart, CRect(4, 3, 4, 3)}},
        {"with Ctrl but one area only", 0x1000000, {VK_CONTROL}, {4, 3}, false, {CRect(4, 3, 4, 3)}},
        {"with Shift", 0, {VK_SHIFT}, {4, 3}, false, {rcStart}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridCommandsPressWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000 | c.dwStyleAdd, 0, 500, 400));
        grid.ColumnCountSet(5, false);
        grid.RowCountSet(4, false);
        grid.FocusSet(POINT{0, 0}, false, false, false, false);
        grid.SelectionAreaAdd(rcStart, true, false, false);
        CExtGridHitTestRecord ht;
        ht.m_dwAreaFlags = CExtGridHitTestRecord::INNER;
        ht.m_nColNo = c.ptPress.x;
        ht.m_nRowNo = c.ptPress.y;
        bool bResult = false;
        {
            gridtest::ModifierScope keys(c.modifiers);
            bResult = grid.OnPressSelect(ht);
        }
        EXPECT_EQ(c.bResult, bResult);
        EXPECT_EQ(c.areas, gridtest::SelectionAreas(grid));
        const bool bFocused = c.modifiers.empty() || c.modifiers[0] != VK_SHIFT;
        EXPECT_EQ(bFocused ? c.ptPress.x : 0, grid.FocusGet().x);
        EXPECT_EQ(bFocused ? c.ptPress.y : 0, grid.FocusGet().y);
    }
}

// A corner cell is never edited: the call answers false and leaves the focus where it was.
TEST(GridBaseCommands, EditingACornerIsRefused)
{
    PaintManagerScope pm;
    gridtest::Host host;
    CExtGridWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000, 0, 500, 400));
    grid.ColumnCountSet(3, false);
    grid.RowCountSet(3, false);
    grid.OuterColumnCountLeftSet(1, false);
    grid.OuterRowCountTopSet(1, false);
    grid.FocusSet(POINT{1, 2}, false, false, true, false);
    const int sides[][2] = {{-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& s : sides)
    {
        EXPECT_FALSE(static_cast<CExtGridBaseWnd&>(grid).EditCell(0, 0, s[0], s[1], true, nullptr)) << s[0] << "," << s[1];
        EXPECT_EQ(1, grid.FocusGet().x);
        EXPECT_EQ(2, grid.FocusGet().y);
        EXPECT_EQ(nullptr, grid.m_hWndInplaceEditor);
    }
}

// The focus leaving for the own in-place editor keeps a tracking and paints nothing; leaving for
// another window ends the tracking and repaints.
TEST(GridBaseCommands, LosingTheFocusToTheOwnEditorTable)
{
    struct Case
    {
        const char* name;
        bool bToEditor;
        INT nStateAfter;
        bool bRepaint;
    };
    const Case cases[] = {
        {"to the own editor", true, 5, false},
        {"to another window", false, 0, true},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridCommandsFixture f;
        ASSERT_TRUE(f.Open(0x0A | 0x1000));
        CWnd edit, other;
        ASSERT_TRUE(edit.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &f.grid, 11));
        ASSERT_TRUE(other.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(420, 10, 480, 30), &f.host, 12));
        f.grid.SetEditor(edit.m_hWnd);
        ASSERT_TRUE(gridtest::Activate(f.host));
        f.grid.SetFocus();
        ASSERT_EQ(f.grid.m_hWnd, ::GetFocus());
        f.grid.m_nMouseState = 5;
        f.grid.UpdateWindow();
        f.grid.ValidateRect(nullptr);
        (c.bToEditor ? edit : other).SetFocus();
        ASSERT_EQ((c.bToEditor ? edit : other).m_hWnd, ::GetFocus());
        EXPECT_EQ(c.nStateAfter, f.grid.m_nMouseState);
        RECT rcUpdate = {};
        EXPECT_EQ(c.bRepaint, f.grid.GetUpdateRect(&rcUpdate) != FALSE);
        f.grid.SetEditor(nullptr);
        f.grid.m_nMouseState = 0;
    }
}

// Editing a cell of a base grid comes into view and hands the cell's place to the activation:
// its visible and real numbers, sides, both rectangles, an empty control rectangle, the start
// flag and text, and the window as the parent; what the activation answers is the answer.
TEST(GridBaseCommands, EditCellHandsTheCellToTheActivationTable)
{
    struct Activation
    {
        LONG nVisibleColNo, nVisibleRowNo, nColNo, nRowNo;
        INT nColType, nRowType;
        RECT rcWhole, rcCell, rcControl;
        bool bReplace;
        std::string strText;
        HWND hWndParent;
    };
    class ActivationWnd : public GridCommandsWnd
    {
    public:
        std::vector<Activation> m_calls;
        bool m_bAnswer = true;
        bool InplaceActivate(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                             INT nRowType, const RECT& rcWhole, const RECT& rcCell, const RECT& rcControl,
                             bool bReplace, LPCSTR lpszText, HWND hWndParent) override
        {
            m_calls.push_back({nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcWhole, rcCell,
                               rcControl, bReplace, lpszText != nullptr ? lpszText : "(null)", hWndParent});
            return m_bAnswer;
        }
    };
    PaintManagerScope pm;
    gridtest::Host host;
    ActivationWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000, 0, 500, 400));
    grid.ColumnCountSet(5, false);
    grid.RowCountSet(4, false);
    grid.OuterColumnCountLeftSet(1, false);
    grid.RecalcScrollLayout();
    grid.FocusSet(POINT{3, 2}, false, false, true, false);
    struct Case
    {
        const char* name;
        LONG nColNo, nRowNo;
        INT nColType, nRowType;
        bool bReplace;
        const char* strText;
        bool bAnswer;
        LONG nExpectedColNo, nExpectedRowNo;
    };
    const Case cases[] = {
        {"inner cell with text", 1, 3, 0, 0, true, "7", true, 1, 3},
        {"the focus cell", -1, -1, 0, 0, false, nullptr, true, 3, 2},
        {"focus column, given row", -1, 0, 0, 0, true, nullptr, true, 3, 0},
        {"left outer cell", 0, 1, -1, 0, false, "a", true, 0, 1},
        {"the activation refuses", 2, 2, 0, 0, true, nullptr, false, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        grid.m_calls.clear();
        grid.m_bAnswer = c.bAnswer;
        EXPECT_EQ(c.bAnswer, static_cast<CExtGridBaseWnd&>(grid).EditCell(c.nColNo, c.nRowNo, c.nColType, c.nRowType,
                                                                           c.bReplace, c.strText));
        ASSERT_EQ(1u, grid.m_calls.size());
        const Activation& a = grid.m_calls[0];
        RECT rcWhole = {}, rcCell = {};
        LONG nVisibleColNo = -5, nVisibleRowNo = -5;
        ASSERT_TRUE(grid.CellRectGet(c.nExpectedColNo, c.nExpectedRowNo, c.nColType, c.nRowType, rcWhole, rcCell,
                                     &nVisibleColNo, &nVisibleRowNo));
        EXPECT_EQ(c.nExpectedColNo, a.nColNo);
        EXPECT_EQ(c.nExpectedRowNo, a.nRowNo);
        EXPECT_EQ(c.nColType, a.nColType);
        EXPECT_EQ(c.nRowType, a.nRowType);
        EXPECT_EQ(nVisibleColNo, a.nVisibleColNo);
        EXPECT_EQ(nVisibleRowNo, a.nVisibleRowNo);
        EXPECT_TRUE(::EqualRect(&rcWhole, &a.rcWhole));
        EXPECT_TRUE(::EqualRect(&rcCell, &a.rcCell));
        EXPECT_FALSE(::IsRectEmpty(&a.rcWhole));
        const RECT rcEmpty = {0, 0, 0, 0};
        EXPECT_TRUE(::EqualRect(&rcEmpty, &a.rcControl));
        EXPECT_EQ(c.bReplace, a.bReplace);
        EXPECT_EQ(std::string(c.strText != nullptr ? c.strText : "(null)"), a.strText);
        EXPECT_EQ(grid.m_hWnd, a.hWndParent);
    }
    // A corner, or a focus that is not set, never reaches the activation.
    grid.m_calls.clear();
    EXPECT_FALSE(static_cast<CExtGridBaseWnd&>(grid).EditCell(0, 0, -1, 1, true, nullptr));
    grid.FocusUnset(false);
    EXPECT_FALSE(static_cast<CExtGridBaseWnd&>(grid).EditCell(-1, -1, 0, 0, true, nullptr));
    EXPECT_TRUE(grid.m_calls.empty());

    // A cell below the view: 40 rows of 20 pixels, scrolled by rows. The view moves just far
    // enough for row 30 to be the last whole row in the client area before the activation gets
    // its place there.
    grid.RowCountSet(40, false);
    grid.DefaultRowHeightSet(20, false);
    grid.RecalcScrollLayout();
    RECT rcClient = {};
    grid.GetClientRect(&rcClient);
    const LONG nRowsShown = rcClient.bottom / 20;
    ASSERT_GE(nRowsShown, 2);
    ASSERT_LT(nRowsShown, 30);
    RECT rcWhole = {}, rcCell = {};
    ASSERT_FALSE(grid.CellRectGet(2, 30, 0, 0, rcWhole, rcCell)) << "row 30 starts out of view";
    grid.m_calls.clear();
    grid.m_bAnswer = true;
    EXPECT_TRUE(static_cast<CExtGridBaseWnd&>(grid).EditCell(2, 30, 0, 0, false, nullptr));
    ASSERT_EQ(1u, grid.m_calls.size());
    const Activation& a = grid.m_calls[0];
    EXPECT_EQ(2, a.nColNo);
    EXPECT_EQ(30, a.nRowNo);
    EXPECT_EQ(30 - nRowsShown + 1, grid.GetScrollPosPt().y) << "the first row shown";
    EXPECT_EQ(nRowsShown - 1, a.nVisibleRowNo);
    EXPECT_EQ((nRowsShown - 1) * 20, a.rcWhole.top);
    EXPECT_EQ(nRowsShown * 20, a.rcWhole.bottom);
}

// A plain base grid starts no editor of its own: its activation answers false for an inner cell
// in view, and so does editing that cell.
TEST(GridBaseCommands, PlainBaseGridEditsNothing)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridCommandsWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000, 0, 500, 400));
    grid.ColumnCountSet(5, false);
    grid.RowCountSet(4, false);
    grid.RecalcScrollLayout();
    RECT rcWhole = {}, rcCell = {};
    LONG nVisibleColNo = -1, nVisibleRowNo = -1;
    ASSERT_TRUE(grid.CellRectGet(1, 2, 0, 0, rcWhole, rcCell, &nVisibleColNo, &nVisibleRowNo));
    const RECT rcEmpty = {0, 0, 0, 0};
    CExtGridBaseWnd& base = grid;
    EXPECT_FALSE(base.InplaceActivate(nVisibleColNo, nVisibleRowNo, 1, 2, 0, 0, rcWhole, rcCell, rcEmpty, true, "7",
                                      grid.m_hWnd));
    EXPECT_FALSE(base.EditCell(1, 2, 0, 0, true, "7"));
    EXPECT_EQ(nullptr, grid.m_hWndInplaceEditor);
}
