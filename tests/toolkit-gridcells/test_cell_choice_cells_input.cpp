// Combo and Boolean cells by real input through the message loop: the combo's editor in
// enumeration mode (arrow keys, wheel, double click, Delete, F4), a typed text that names an
// item becoming the current item, a click anywhere on a drop-list combo opening its list, and
// the Boolean cell's list of its two texts (from its drop-down button and from F4 in its
// editor).
#include "CellGridHost.h"
#include "CellInputScript.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellBool.h>
#include <CExtGridCellComboBox.h>
#include <CExtGridCellDropListComboBox.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <EditingScript.h>
#include <CExtPopupMenuWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The keys pressed and released in turn, with Shift and Ctrl released first (a modifier left
// held would make Delete a cut).
bool ChoiceKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> in;
    for (WORD vk : {VK_SHIFT, VK_CONTROL})
    {
        INPUT one = {};
        one.type = INPUT_KEYBOARD;
        one.ki.wVk = vk;
        one.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(one);
    }
    for (WORD vk : keys)
        for (bool bUp : {false, true})
        {
            INPUT one = {};
            one.type = INPUT_KEYBOARD;
            one.ki.wVk = vk;
            one.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
            in.push_back(one);
        }
    return ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == (UINT)in.size();
}

bool ChoiceMouse(std::initializer_list<DWORD> flags, int nWheel = 0)
{
    std::vector<INPUT> in;
    for (DWORD dwFlag : flags)
    {
        INPUT one = {};
        one.type = INPUT_MOUSE;
        one.mi.dwFlags = dwFlag;
        one.mi.mouseData = dwFlag == MOUSEEVENTF_WHEEL ? (DWORD)nWheel : 0;
        in.push_back(one);
    }
    return ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == (UINT)in.size();
}

// Runs an input script on a worker while this thread handles its messages; a failed script
// presses Escape and cancels the grid's modes until this thread is back.
bool ChoiceRun(const std::function<bool()>& script, HWND hWndGrid)
{
    telvtest::mousemover::TakeInDisplayEvents();
    std::atomic<bool> bDone{false}, bResult{false}, bBack{false};
    std::thread worker([&] {
        bResult = script();
        bDone = true;
        for (int i = 0; !bResult && !bBack && i < 40; ++i)
        {
            ::PostMessageA(hWndGrid, WM_CANCELMODE, 0, 0);
            ChoiceKeys({VK_ESCAPE});
            const DWORD dwStart = ::GetTickCount();
            while (!bBack && ::GetTickCount() - dwStart < 250)
                ::Sleep(2);
        }
    });
    CellInputPump([&] { return bDone.load(); }, 60000);
    bBack = true;
    worker.join();
    return bResult;
}

std::string ChoiceWindowText(HWND hWnd)
{
    char sz[64] = {};
    DWORD_PTR n = 0;
    ::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof(sz), (LPARAM)sz, SMTO_NORMAL, 2000, &n);
    return sz;
}

// A grid that writes down the lists its cells fill, the keys its editors hear, the changes by
// the user and the committed edits.
class ChoiceGrid : public CExtGridWnd
{
public:
    std::atomic<int> m_nListsFilled{0};
    std::atomic<HWND> m_hList{nullptr};
    std::atomic<int> m_nEditorKeyUps{0};
    std::vector<UINT> m_editorKeyUps;
    std::atomic<int> m_nChangedByUser{0};
    std::atomic<int> m_nCommits{0};
    void OnCellChangedByUser(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        ++m_nChangedByUser;
        CExtGridWnd::OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
    }
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
        ++m_nCommits;
    }
    bool ListShown() const
    {
        const HWND h = m_hList;
        if (m_nListsFilled == 0 || h == nullptr || !::IsWindowVisible(h))
            return false;
        CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
        CExtPopupMenuWnd* pTop = site.GetTopMenu();
        return pTop != nullptr && pTop->IsAnimationFinished() && site.GetAnimatingMenu() == nullptr;
    }
    bool HeardEditorKeyUp(UINT nVirtKey) const
    {
        for (int i = 0; i < m_nEditorKeyUps; ++i)
            if (m_editorKeyUps[(size_t)i] == nVirtKey)
                return true;
        return false;
    }

protected:
    bool OnGridCellPopupListBoxInitContent(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                           CExtGridCellPopupTrack& track) override
    {
        // The cell fills the list itself.
        const bool b = CExtGridWnd::OnGridCellPopupListBoxInitContent(cell, wndListBox, track);
        m_hList = wndListBox.GetSafeHwnd();
        ++m_nListsFilled;
        return b;
    }
    bool OnGridCellInplaceControlWindowProc(CExtGridCell& cell, LRESULT& lResult, UINT message, WPARAM wParam,
                                            LPARAM lParam, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        if (message == WM_KEYUP && m_editorKeyUps.size() < 64)
        {
            m_editorKeyUps.push_back((UINT)wParam);
            ++m_nEditorKeyUps;
        }
        return CExtGridWnd::OnGridCellInplaceControlWindowProc(cell, lResult, message, wParam, lParam, hWndEditor,
                                                               nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                               nColType, nRowType);
    }
};

// A grid of 4 columns and 6 rows of 90 x 22 pixels, focused.
struct ChoiceFixture
{
    bool Open()
    {
        if (!host.Open("GridCellChoiceInputTests") || !CellGridLay(grid, host))
            return false;
        grid.UpdateWindow();
        grid.SetFocus();
        return CellInputPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); });
    }
    void Focus(LONG nColNo, LONG nRowNo) { grid.FocusSet(POINT{nColNo, nRowNo}, true, true, true, true); }
    POINT CellPoint(LONG nColNo, LONG nRowNo, int dxFromLeft)
    {
        RECT rcWhole = {}, rcCell = {};
        grid.CellRectGet(nColNo, nRowNo, 0, 0, rcWhole, rcCell);
        POINT pt = {rcCell.left + dxFromLeft, (rcCell.top + rcCell.bottom) / 2};
        grid.ClientToScreen(&pt);
        return pt;
    }
    // A combo with "Rot", "Gruen", "Blau" at (1, 2), "Gruen" current.
    template <class TCombo>
    TCombo* Combo(bool bEnum)
    {
        auto* p = dynamic_cast<TCombo*>(grid.GetCell(1, 2, 0, 0, TCombo::GetThisClass()));
        if (p == nullptr)
            return nullptr;
        for (const char* sz : {"Rot", "Gruen", "Blau"})
            p->AddString(sz);
        p->EnumModeSet(bEnum);
        p->CurSelSet(1, true);
        return p;
    }

    PaintManagerScope pm;
    CellGridHost host;
    ChoiceGrid grid;
};

// Edits (1, 2) while the script runs on the worker once the editor has the focus.
bool ChoiceEdit(ChoiceGrid& grid, const char* szStart,
                const std::function<bool(telvtest::EditingScript& run, HWND hEditor)>& script)
{
    telvtest::EditingScript run(grid.GetSafeHwnd(), [&] { return grid.m_hWndInplaceEditor; });
    bool bScript = false;
    const bool bEdited = run.Edit(
        [&] { return static_cast<CExtGridBaseWnd&>(grid).EditCell(1, 2, 0, 0, true, szStart); },
        [&](HWND hEditor) {
            HWND hFocus = nullptr;
            if (run.WaitFor([&] {
                    run.OnGui([&] { hFocus = ::GetFocus(); });
                    return hFocus == hEditor;
                }))
                bScript = script(run, hEditor);
        });
    return bEdited && bScript;
}

std::string ChoiceCellText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return (LPCSTR)s;
}
} // namespace

// The combo's editor in enumeration mode on "Gruen" (of "Rot", "Gruen", "Blau"): Down steps to
// the item before, Up to the one after, a wheel notch towards the user to the one before and
// away to the one after (the grid hears of the change); each shows in the editor, and Enter
// keeps it. A double click steps back and ends the editing at once. Delete changes nothing.
TEST(GridCellChoiceInput, ComboEditorStepsInEnumerationModeTable)
{
    enum Action
    {
        Down,
        Up,
        WheelTowards,
        WheelAway,
        DoubleClick,
        Delete
    };
    struct Case
    {
        const char* szWhat;
        Action action;
        const char* szEnd;
        int nChanges; // the grid told of a change by the user while the editor was open
    };
    const Case cases[] = {
        {"Down: the item before", Down, "Rot", 0},
        {"Up: the item after", Up, "Blau", 0},
        {"wheel towards the user: the item before", WheelTowards, "Rot", 1},
        {"wheel away: the item after", WheelAway, "Blau", 1},
        {"double click: the item before, editing over", DoubleClick, "Rot", 0},
        {"Delete: nothing", Delete, "Gruen", 0},
    };
    for (const Case& c : cases)
    {
        ChoiceFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        auto* pCombo = f.Combo<CExtGridCellComboBox>(true);
        ASSERT_NE(nullptr, pCombo) << c.szWhat;
        f.Focus(1, 2);
        ChoiceGrid& grid = f.grid;
        std::string strStart, strAfter;
        int nChangesWhileOpen = -1;
        ASSERT_TRUE(ChoiceEdit(grid, nullptr, [&](telvtest::EditingScript& run, HWND hEditor) {
            strStart = ChoiceWindowText(hEditor);
            RECT rcEditor = {};
            ::GetWindowRect(hEditor, &rcEditor);
            const POINT ptEditor = {(rcEditor.left + rcEditor.right) / 2, (rcEditor.top + rcEditor.bottom) / 2};
            auto shows = [&](const char* sz) { return CellInputWaitFor([&] { return ChoiceWindowText(hEditor) == sz; }); };
            bool bArrived = false;
            switch (c.action)
            {
            case Down: bArrived = ChoiceKeys({VK_DOWN}) && shows(c.szEnd); break;
            case Up: bArrived = ChoiceKeys({VK_UP}) && shows(c.szEnd); break;
            case WheelTowards:
                bArrived = telvtest::MoveMouse(ptEditor) && ChoiceMouse({MOUSEEVENTF_WHEEL}, -120) && shows(c.szEnd);
                break;
            case WheelAway:
                bArrived = telvtest::MoveMouse(ptEditor) && ChoiceMouse({MOUSEEVENTF_WHEEL}, 120) && shows(c.szEnd);
                break;
            case DoubleClick:
                return telvtest::MoveMouse(ptEditor)
                       && ChoiceMouse({MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                                       MOUSEEVENTF_LEFTUP})
                       && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
            case Delete:
                // The key is taken from the queue without reaching the editor: a marker key
                // behind it shows it was.
                bArrived = ChoiceKeys({VK_DELETE}) && run.Sync();
                break;
            }
            if (!bArrived)
                return false;
            strAfter = ChoiceWindowText(hEditor);
            nChangesWhileOpen = grid.m_nChangedByUser;
            return ChoiceKeys({VK_RETURN}) && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        })) << c.szWhat;
        EXPECT_EQ("Gruen", strStart) << c.szWhat;
        if (c.action != DoubleClick)
        {
            EXPECT_EQ(c.szEnd, strAfter) << c.szWhat;
            EXPECT_EQ(c.nChanges, nChangesWhileOpen) << c.szWhat;
        }
        EXPECT_EQ(c.szEnd, ChoiceCellText(*pCombo)) << c.szWhat;
        EXPECT_EQ(pCombo->FindItemByText(c.szEnd), pCombo->CurSelGet()) << c.szWhat;
    }
}

// F4 in the combo's editor ends the editing and opens the list of the items with the current
// one selected; End and Enter choose "Blau".
TEST(GridCellChoiceInput, F4InTheComboEditorOpensTheList)
{
    ChoiceFixture f;
    ASSERT_TRUE(f.Open());
    auto* pCombo = f.Combo<CExtGridCellComboBox>(true);
    ASSERT_NE(nullptr, pCombo);
    f.Focus(1, 2);
    ChoiceGrid& grid = f.grid;
    int nSelected = -2, nCount = -1;
    bool bEditorGone = false;
    ASSERT_TRUE(ChoiceEdit(grid, nullptr, [&](telvtest::EditingScript& run, HWND hEditor) {
        if (!ChoiceKeys({VK_F4}) || !CellInputWaitFor([&] { return grid.ListShown(); }))
            return false;
        bEditorGone = !::IsWindow(hEditor);
        run.OnGui([&] {
            nCount = (int)::SendMessageA(grid.m_hList, LB_GETCOUNT, 0, 0);
            nSelected = (int)::SendMessageA(grid.m_hList, LB_GETCURSEL, 0, 0);
        });
        const HWND hList = grid.m_hList;
        return ChoiceKeys({VK_END, VK_RETURN}) && CellInputWaitFor([&] { return !::IsWindowVisible(hList); });
    }));
    EXPECT_TRUE(bEditorGone);
    EXPECT_EQ(3, nCount);
    EXPECT_EQ(1, nSelected);
    EXPECT_EQ("Blau", ChoiceCellText(*pCombo));
    EXPECT_EQ(2, pCombo->CurSelGet());
}

// A free combo's editor: a typed text that names an item (in any letter case) makes that item
// current while the cell keeps the text as typed; a text naming none leaves no current item.
TEST(GridCellChoiceInput, TypedTextChoosesTheItemTable)
{
    struct Case
    {
        const char* szTyped;
        int nCurrent;
    };
    const Case cases[] = {
        {"blau", 2},
        {"Gelb", -1},
    };
    for (const Case& c : cases)
    {
        ChoiceFixture f;
        ASSERT_TRUE(f.Open()) << c.szTyped;
        auto* pCombo = f.Combo<CExtGridCellComboBox>(false);
        ASSERT_NE(nullptr, pCombo) << c.szTyped;
        f.Focus(1, 2);
        ChoiceGrid& grid = f.grid;
        ASSERT_TRUE(ChoiceEdit(grid, c.szTyped, [&](telvtest::EditingScript&, HWND hEditor) {
            return CellInputWaitFor([&] { return ChoiceWindowText(hEditor) == c.szTyped; }) && ChoiceKeys({VK_RETURN})
                   && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        })) << c.szTyped;
        EXPECT_EQ(c.szTyped, ChoiceCellText(*pCombo)) << c.szTyped;
        EXPECT_EQ(c.nCurrent, pCombo->CurSelGet()) << c.szTyped;
    }
}

// A left click on a drop-list combo, away from its drop-down button (near its left end and in
// its middle), opens its list; Home and Enter choose "Rot".
TEST(GridCellChoiceInput, AClickOnADropListComboOpensItsListTable)
{
    for (const int dx : {10, 45})
    {
        ChoiceFixture f;
        ASSERT_TRUE(f.Open()) << dx;
        auto* pCombo = f.Combo<CExtGridCellDropListComboBox>(false);
        ASSERT_NE(nullptr, pCombo) << dx;
        f.Focus(1, 2);
        f.grid.UpdateWindow();
        ChoiceGrid& grid = f.grid;
        const POINT pt = f.CellPoint(1, 2, dx);
        ASSERT_TRUE(ChoiceRun([&] {
            if (!telvtest::MoveMouse(pt) || !ChoiceMouse({MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
                || !CellInputWaitFor([&] { return grid.ListShown(); }))
                return false;
            const HWND hList = grid.m_hList;
            return ChoiceKeys({VK_HOME, VK_RETURN}) && CellInputWaitFor([&] { return !::IsWindowVisible(hList); });
        }, grid.GetSafeHwnd())) << dx;
        EXPECT_EQ(1, grid.m_nListsFilled.load()) << dx;
        EXPECT_EQ("Rot", ChoiceCellText(*pCombo)) << dx;
        EXPECT_EQ(0, pCombo->CurSelGet()) << dx;
    }
}

// The Boolean cell's list: its true text with item data 1 and its false text with 0, the
// current value's entry selected; choosing the other entry sets the value and the grid hears of
// a committed edit. Opened from the drop-down button and by F4 in the cell's editor.
TEST(GridCellChoiceInput, TheBooleanListTable)
{
    struct Case
    {
        const char* szWhat;
        bool bFromEditor;
    };
    const Case cases[] = {
        {"the drop-down button", false},
        {"F4 in the editor", true},
    };
    for (const Case& c : cases)
    {
        ChoiceFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        auto* pBool = dynamic_cast<CExtGridCellBool*>(f.grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CExtGridCellBool)));
        ASSERT_NE(nullptr, pBool) << c.szWhat;
        pBool->ValueTextSet(true, "Ja");
        pBool->ValueTextSet(false, "Nein");
        pBool->ValueSet(true);
        f.Focus(1, 2);
        f.grid.UpdateWindow();
        ChoiceGrid& grid = f.grid;
        std::vector<std::string> texts;
        std::vector<LPARAM> data;
        int nSelected = -2;
        auto readList = [&] {
            const HWND hList = grid.m_hList;
            const int n = (int)::SendMessageA(hList, LB_GETCOUNT, 0, 0);
            for (int i = 0; i < n; ++i)
            {
                char sz[32] = {};
                ::SendMessageA(hList, LB_GETTEXT, (WPARAM)i, (LPARAM)sz);
                texts.push_back(sz);
                data.push_back(::SendMessageA(hList, LB_GETITEMDATA, (WPARAM)i, 0));
            }
            nSelected = (int)::SendMessageA(hList, LB_GETCURSEL, 0, 0);
        };
        // In the list: read it, then Down and Enter choose the false text.
        auto inTheList = [&](const std::function<void(std::function<void()>)>& onGui) {
            if (!CellInputWaitFor([&] { return grid.ListShown(); }))
                return false;
            onGui(readList);
            const HWND hList = grid.m_hList;
            return ChoiceKeys({VK_DOWN, VK_RETURN}) && CellInputWaitFor([&] { return !::IsWindowVisible(hList); });
        };
        if (c.bFromEditor)
        {
            ASSERT_TRUE(ChoiceEdit(grid, nullptr, [&](telvtest::EditingScript& run, HWND) {
                return ChoiceKeys({VK_F4})
                       && inTheList([&](std::function<void()> fn) { run.OnGui(fn); });
            })) << c.szWhat;
        }
        else
        {
            // The drop-down button takes the right end of the cell.
            RECT rcWhole = {}, rcCell = {};
            ASSERT_TRUE(grid.CellRectGet(1, 2, 0, 0, rcWhole, rcCell)) << c.szWhat;
            POINT ptButton = {rcCell.right - 4, (rcCell.top + rcCell.bottom) / 2};
            grid.ClientToScreen(&ptButton);
            ASSERT_TRUE(ChoiceRun([&] {
                if (!telvtest::MoveMouse(ptButton) || !ChoiceMouse({MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}))
                    return false;
                // The list runs in the test thread's loop; its messages answer the worker.
                return inTheList([&](std::function<void()> fn) { fn(); });
            }, grid.GetSafeHwnd())) << c.szWhat;
        }
        EXPECT_EQ((std::vector<std::string>{"Ja", "Nein"}), texts) << c.szWhat;
        EXPECT_EQ((std::vector<LPARAM>{1, 0}), data) << c.szWhat;
        EXPECT_EQ(0, nSelected) << c.szWhat;
        EXPECT_FALSE(pBool->ValueGet()) << c.szWhat;
        EXPECT_EQ("Nein", ChoiceCellText(*pBool)) << c.szWhat;
        EXPECT_GE(grid.m_nCommits.load(), 1) << c.szWhat;
    }
}

// The Boolean cell makes no editor when it shows a check mark without a drop-down button and
// both its texts are empty; with a text, or with the drop-down button, it makes one.
TEST(GridCellChoiceInput, BooleanEditorOnlyWithSomethingToShowTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwAdd, dwRemove;
        const char* szTrue;
        bool bEditor;
    };
    const Case cases[] = {
        {"check mark, no drop-down, no texts", 0x10000, 0x2000000, "", false},
        {"check mark, no drop-down, a text", 0x10000, 0x2000000, "Ja", true},
        {"check mark and drop-down, no texts", 0x10000, 0, "", true},
    };
    for (const Case& c : cases)
    {
        ChoiceFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CExtGridCellBool cell;
        cell.ModifyStyle(c.dwAdd, c.dwRemove);
        cell.ValueTextSet(true, c.szTrue);
        cell.ValueTextSet(false, "");
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(1, 2, 0, 0, rcWhole, rcCell)) << c.szWhat;
        HWND hEditor = cell.OnInplaceControlCreate(&f.grid, f.grid, 1, 2, 1, 2, 0, 0, rcWhole, rcCell, rcCell);
        EXPECT_EQ(c.bEditor, hEditor != nullptr) << c.szWhat;
        if (hEditor != nullptr)
            ::DestroyWindow(hEditor);
    }
}
