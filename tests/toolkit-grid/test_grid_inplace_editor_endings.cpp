// How the grid's in-place editors end and what they do with keys, on the real cells, typed and
// clicked for real while the editor runs in the grid's loop:
// - text editors (plain, number, currency): Tab is ignored, Enter in a read-only cell ends
//   without applying, cancel mode and the application's deactivation end without applying, an
//   Escape the cell takes in its pre-translation keeps the editor open, and the pointer over
//   the editor is an I-beam;
// - Tab in a child grid moves the dialog focus for the field, hot-key, address and slider
//   editors, and the focus stays where the dialog put it;
// - arrow keys leave the address, duration and lat/long editors at the edge and go on editing
//   the next cell, unless the grid scrolls that way in mode 3;
// - a start character reaches the real address and duration editors;
// - the slider ends without applying on cancel mode and when another application's window
//   comes to the front; the field, hot-key, address and text editors end without applying when
//   the focus leaves for another application, and apply when it moves within this one.
#include "GridEditingLoop.h"
#include "GridPointerMoves.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridCellDateTime.h>
#include <CExtGridCellDuration.h>
#include <CExtGridCellHotKey.h>
#include <CExtGridCellIPAddress.h>
#include <CExtGridCellLL.h>
#include <CExtGridCellSlider.h>
#include <CExtGridCellSystemCurrency.h>
#include <CExtGridCellSystemNumber.h>
#include <CExtGridInplaceEditors.h>
#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
class EndingsEditorGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
    std::mutex m_lock;
    std::vector<std::pair<UINT, WPARAM>> m_editorGot; // messages the editors handled
    std::vector<bool> m_reported;                      // text editors' reports: applied or not
    std::atomic<int> m_nCommits{0};
    std::atomic<bool> m_bTakeEscape{false};

    int Got(UINT message, WPARAM wParam)
    {
        std::lock_guard<std::mutex> g(m_lock);
        int n = 0;
        for (const auto& m : m_editorGot)
            if (m.first == message && m.second == wParam)
                ++n;
        return n;
    }
    std::vector<bool> Reported()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_reported;
    }

    bool OnGridCellInplaceControlWindowProc(CExtGridCell& cell, LRESULT& lResult, UINT message, WPARAM wParam,
                                            LPARAM lParam, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_editorGot.emplace_back(message, wParam);
        }
        return CExtGridWnd::OnGridCellInplaceControlWindowProc(cell, lResult, message, wParam, lParam, hWndEditor,
                                                               nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                               nColType, nRowType);
    }
    bool OnGridCellInplaceControlPreTranslateMessage(CExtGridCell& cell, MSG* pMsg, HWND hWndEditor,
                                                     LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                     LONG nRowNo, INT nColType, INT nRowType) override
    {
        if (m_bTakeEscape && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_editorGot.emplace_back(WM_APP, VK_ESCAPE); // taken here
            return true;
        }
        return CExtGridWnd::OnGridCellInplaceControlPreTranslateMessage(cell, pMsg, hWndEditor, nVisibleColNo,
                                                                        nVisibleRowNo, nColNo, nRowNo, nColType,
                                                                        nRowType);
    }
    void OnGridCellInplaceControlTextChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, LPCSTR lpszText, bool bApply) override
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_reported.push_back(bApply);
        }
        CExtGridWnd::OnGridCellInplaceControlTextChanged(cell, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                         lpszText, bApply);
    }
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        ++m_nCommits;
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
    }
};

// A host with a second control beside the grid, to which it moves the dialog focus when a
// child asks it to (as a dialog does on Tab).
class EndingsHost : public gridtest::Host
{
public:
    CWnd m_wndNext;
    std::vector<WPARAM> m_nextCtl;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NEXTDLGCTL)
        {
            m_nextCtl.push_back(wParam);
            ::SetFocus(m_wndNext.m_hWnd);
            return 0;
        }
        return gridtest::Host::WindowProc(message, wParam, lParam);
    }
};

struct EndingsEditorFixture : gridtest::EditingLoopFixture<EndingsHost, EndingsEditorGrid>
{
    // Two columns of 120 and two rows of 24; the grid style gets the bits added.
    bool Open(DWORD dwGridStyleAdd = 0)
    {
        if (!host.OpenWith(grid, 500, 200, 0x0A | 0x1000))
            return false;
        if (!host.m_wndNext.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                                     CRect(10, 300, 210, 324), &host, 9))
            return false;
        grid.DefaultColumnWidthSet(120, false);
        grid.DefaultRowHeightSet(24, false);
        grid.ModifyGridStyle(dwGridStyleAdd, 0, false);
        if (!grid.ColumnInsert(-1, 2, false) || !grid.RowInsert(-1, 2, false))
            return false;
        grid.RecalcScrollLayout();
        return gridtest::Activate(host);
    }
    CExtGridCell* Cell(LONG nColNo, LONG nRowNo, CRuntimeClass* pClass)
    {
        return grid.GetCell(nColNo, nRowNo, 0, 0, pClass);
    }
    // The cell of the class; an address cell holds 10.0.0.1.
    CExtGridCell* CellWithValue(LONG nColNo, LONG nRowNo, CRuntimeClass* pClass)
    {
        CExtGridCell* pCell = Cell(nColNo, nRowNo, pClass);
        if (auto* pAddress = DYNAMIC_DOWNCAST(CExtGridCellIPAddress, pCell))
            pAddress->PackedValueSet(MAKEIPADDRESS(10, 0, 0, 1));
        return pCell;
    }
    CString Text(LONG nColNo, LONG nRowNo)
    {
        CString s;
        if (CExtGridCell* p = grid.GetCell(nColNo, nRowNo))
            p->TextGet(s);
        return s;
    }
    // The cell edited as the grid starts it; with bActivate through the grid's activation
    // itself (a grid scrolled in mode 3 starts no editing of its own).
    bool Edit(LONG nColNo, LONG nRowNo, LPCSTR lpszStart,
              const std::function<void(telvtest::EditingScript&, HWND)>& script, bool bActivate = false)
    {
        grid.FocusSet(POINT{nColNo, nRowNo}, false, false);
        telvtest::EditingScript run(grid.m_hWnd, [this] { return grid.m_hWndInplaceEditor; });
        return run.Edit(
            [&] {
                if (!bActivate)
                    return grid.EditCell(nColNo, nRowNo, 0, 0, true, lpszStart);
                RECT rcWhole = {}, rcCell = {};
                LONG nVisibleColNo = 0, nVisibleRowNo = 0;
                const RECT rcEmpty = {};
                return grid.CellRectGet(nColNo, nRowNo, 0, 0, rcWhole, rcCell, &nVisibleColNo, &nVisibleRowNo)
                       && grid.InplaceActivate(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, 0, 0, rcWhole, rcCell,
                                               rcEmpty, false, lpszStart, grid.m_hWnd);
            },
            [&](HWND hEditor) { script(run, hEditor); });
    }
};

std::string EditorText(HWND hWnd)
{
    char sz[128] = {};
    ::SendMessageA(hWnd, WM_GETTEXT, sizeof(sz), (LPARAM)sz);
    return sz;
}

enum class TextEnding
{
    Tab,             // Tab: ignored, then Escape
    ReadOnlyEnter,   // Enter in a read-only cell
    CancelMode,      // cancel mode sent to the editor
    Deactivated,     // the application's deactivation told to the editor
    Activated,       // its activation: nothing, then Escape
    EscapeTakenFirst // the cell's pre-translation takes Escape, then Enter
};
} // namespace

// The text editors' endings and keys; the editor starts with "7" typed over the cell's "12".
TEST(GridInplaceEditorEndings, TextEditorsTable)
{
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        TextEnding how;
        bool bOpenAfterTheKey; // the editor still there after the key (or message)
        int nCommits;
    } cases[] = {
        {"plain: Tab", RUNTIME_CLASS(CGridTestTextCell), TextEnding::Tab, true, 0},
        {"currency: Tab", RUNTIME_CLASS(CExtGridCellSystemCurrency), TextEnding::Tab, true, 0},
        {"plain: read-only Enter", RUNTIME_CLASS(CGridTestTextCell), TextEnding::ReadOnlyEnter, false, 0},
        {"currency: read-only Enter", RUNTIME_CLASS(CExtGridCellSystemCurrency), TextEnding::ReadOnlyEnter, false, 0},
        {"plain: cancel mode", RUNTIME_CLASS(CGridTestTextCell), TextEnding::CancelMode, false, 0},
        {"number: cancel mode", RUNTIME_CLASS(CExtGridCellSystemNumber), TextEnding::CancelMode, false, 0},
        {"currency: deactivation", RUNTIME_CLASS(CExtGridCellSystemCurrency), TextEnding::Deactivated, false, 0},
        {"number: deactivation", RUNTIME_CLASS(CExtGridCellSystemNumber), TextEnding::Deactivated, false, 0},
        {"number: activation", RUNTIME_CLASS(CExtGridCellSystemNumber), TextEnding::Activated, true, 0},
        {"plain: Escape taken by the cell", RUNTIME_CLASS(CGridTestTextCell), TextEnding::EscapeTakenFirst, true, 1},
        {"currency: Escape taken by the cell", RUNTIME_CLASS(CExtGridCellSystemCurrency),
         TextEnding::EscapeTakenFirst, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        EndingsEditorFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.Cell(0, 0, c.pClass);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("12");
        if (c.how == TextEnding::ReadOnlyEnter)
            pCell->ModifyStyle(0x20000000, 0);
        f.grid.m_bTakeEscape = c.how == TextEnding::EscapeTakenFirst;
        CString strBefore;
        pCell->TextGet(strBefore);
        std::string strShown = "?", strAfterKey = "!";
        bool bOpen = !c.bOpenAfterTheKey;
        EXPECT_TRUE(f.Edit(0, 0, nullptr, [&](telvtest::EditingScript& run, HWND hEditor) {
            if (c.how != TextEnding::ReadOnlyEnter)
            {
                gridtest::Tap('7');
                if (!run.Sync())
                    return;
            }
            strShown = EditorText(hEditor);
            switch (c.how)
            {
            case TextEnding::Tab: gridtest::Tap(VK_TAB); break;
            case TextEnding::ReadOnlyEnter: gridtest::Tap(VK_RETURN); break;
            case TextEnding::CancelMode: ::SendMessageA(hEditor, WM_CANCELMODE, 0, 0); break;
            case TextEnding::Deactivated: ::SendMessageA(hEditor, WM_ACTIVATEAPP, FALSE, 0); break;
            case TextEnding::Activated: ::SendMessageA(hEditor, WM_ACTIVATEAPP, TRUE, 0); break;
            case TextEnding::EscapeTakenFirst: gridtest::Tap(VK_ESCAPE); break;
            }
            if (!run.Sync())
                return;
            bOpen = ::IsWindow(hEditor) && ::IsWindowVisible(hEditor);
            if (!bOpen)
                return;
            strAfterKey = EditorText(hEditor);
            gridtest::Tap(c.how == TextEnding::EscapeTakenFirst ? VK_RETURN : VK_ESCAPE);
            run.Sync();
        }));
        EXPECT_EQ(c.bOpenAfterTheKey, bOpen);
        if (c.how != TextEnding::ReadOnlyEnter)
        {
            EXPECT_NE(std::string::npos, strShown.find('7')) << strShown;
        }
        if (c.bOpenAfterTheKey)
        {
            EXPECT_EQ(strShown, strAfterKey);
        }
        EXPECT_EQ(c.nCommits, (int)f.grid.m_nCommits);
        const std::vector<bool> reported = f.grid.Reported();
        ASSERT_EQ(1u, reported.size());
        EXPECT_EQ(c.nCommits != 0, reported[0]);
        if (c.how == TextEnding::EscapeTakenFirst)
        {
            EXPECT_EQ(1, f.grid.Got(WM_APP, VK_ESCAPE));
            EXPECT_EQ(0, f.grid.Got(WM_KEYDOWN, VK_ESCAPE)) << "the editor never saw the Escape";
        }
        else
        {
            EXPECT_EQ(std::string(strBefore), std::string(f.Text(0, 0)));
        }
    }
}

// The pointer over a text editor is an I-beam, whatever the editor's window class would show.
TEST(GridInplaceEditorEndings, IBeamOverTheTextEditorsTable)
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridCellSystemCurrency)})
    {
        SCOPED_TRACE(pClass->m_lpszClassName);
        EndingsEditorFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.Cell(0, 0, pClass));
        const HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW), hBeam = ::LoadCursor(nullptr, IDC_IBEAM);
        RECT rcGrid = {};
        f.grid.GetWindowRect(&rcGrid);
        ASSERT_TRUE(telvtest::MoveMouse(POINT{rcGrid.left + 300, rcGrid.top + 150}));
        HCURSOR hOver = nullptr;
        LRESULT lAnswer = 0;
        EXPECT_TRUE(f.Edit(0, 0, nullptr, [&](telvtest::EditingScript& run, HWND hEditor) {
            ULONG_PTR nClassCursor = 0;
            run.OnGui([&] {
                nClassCursor = ::SetClassLongPtrA(hEditor, GCLP_HCURSOR, (LONG_PTR)hArrow);
                ::SetCursor(hArrow);
            });
            RECT rc = {};
            ::GetWindowRect(hEditor, &rc);
            const POINT ptCentre = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            auto seen = [&] { return f.grid.Got(WM_SETCURSOR, (WPARAM)hEditor) > 0; };
            // The move onto the editor, until the editor has been asked for its cursor (the
            // script fails when it never is; the waits in between fail nothing).
            const bool bSeen = gridtest::MoveMouseUntil(ptCentre, seen, 5, [](const std::function<bool()>& done) {
                return telvtest::PumpUntil(done, 1500);
            });
            if (bSeen || run.WaitFor(seen, 0))
            {
                run.Sync();
                run.OnGui([&] {
                    hOver = ::GetCursor();
                    lAnswer = ::SendMessageA(hEditor, WM_SETCURSOR, (WPARAM)hEditor, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                });
            }
            run.OnGui([&] { ::SetClassLongPtrA(hEditor, GCLP_HCURSOR, (LONG_PTR)nClassCursor); });
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }));
        EXPECT_EQ(hBeam, hOver);
        EXPECT_EQ(1, lAnswer);
    }
}

// Tab (Shift+Tab) in a grid inside a dialog-like host: the editor asks the host to move the
// dialog focus (0 next, 1 previous); the host moves it to its other control, the editor ends
// through that focus loss, applying, and the focus stays on the control the host chose (the address
// editor, going, gives the focus to the grid only when it still had it).
TEST(GridInplaceEditorEndings, TabMovesTheDialogFocusTable)
{
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        bool bShift;
    } cases[] = {
        {"duration", RUNTIME_CLASS(CExtGridCellDuration), false},
        {"duration, Shift+Tab", RUNTIME_CLASS(CExtGridCellDuration), true},
        {"lat/long", RUNTIME_CLASS(CExtGridCellLL), false},
        {"hot key", RUNTIME_CLASS(CExtGridCellHotKey), false},
        {"address", RUNTIME_CLASS(CExtGridCellIPAddress), false},
        {"slider", RUNTIME_CLASS(CExtGridCellSlider), false},
        {"slider, Shift+Tab", RUNTIME_CLASS(CExtGridCellSlider), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        EndingsEditorFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.CellWithValue(0, 0, c.pClass));
        HWND hEditor = nullptr, hFocusAfter = nullptr;
        HWND hPropertiesWindow = (HWND)-1;
        EXPECT_TRUE(f.Edit(0, 0, nullptr, [&](telvtest::EditingScript& run, HWND h) {
            hEditor = h;
            run.OnGui([&] {
                if (auto* pLL = dynamic_cast<CExtGridInplaceLL*>(CWnd::FromHandlePermanent(h)))
                    hPropertiesWindow = static_cast<CExtLLBaseControlProperties*>(pLL)->GetControlHwnd();
            });
            if (c.bShift)
                gridtest::Keys({VK_SHIFT, VK_TAB, -VK_TAB, -VK_SHIFT});
            else
                gridtest::Tap(VK_TAB);
            run.Sync();
        }));
        EXPECT_FALSE(::IsWindow(hEditor));
        hFocusAfter = ::GetFocus();
        EXPECT_EQ(std::vector<WPARAM>{c.bShift ? 1u : 0u}, f.host.m_nextCtl);
        EXPECT_EQ(f.host.m_wndNext.m_hWnd, hFocusAfter);
        EXPECT_EQ(1, (int)f.grid.m_nCommits) << "the focus loss applies";
        if (c.pClass == RUNTIME_CLASS(CExtGridCellLL))
        {
            EXPECT_EQ(hEditor, hPropertiesWindow) << "the lat/long properties answer with the editor's window";
        }
    }
}

// Arrow keys at the edge of the address, duration and lat/long editors (grid style 0x20 lets
// Left and Right leave, 0x40 Up and Down): leaving applies, the grid's focus moves and the
// editing goes on at the new cell; elsewhere, and along an axis the grid scrolls in mode 3, the
// key stays in the editor. The address editor
// has no field test; the field editors leave only from their first (Left) or last (Right) field.
TEST(GridInplaceEditorEndings, ArrowsLeaveAtTheEdgeTable)
{
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        int nField; // -1 first field selected, 1 last, 0 as it opens
        POINT from;
        WORD vk;
        bool bLeaves;
        POINT to;
        DWORD dwScrollAdd = 0; // added to the scroll item style: 0x1 columns, 0x4 rows in mode 3
    } cases[] = {
        {"address: Left from column 1", RUNTIME_CLASS(CExtGridCellIPAddress), 0, {1, 0}, VK_LEFT, true, {0, 0}},
        {"address: Right in the last column", RUNTIME_CLASS(CExtGridCellIPAddress), 0, {1, 0}, VK_RIGHT, false, {1, 0}},
        {"address: Up from row 1", RUNTIME_CLASS(CExtGridCellIPAddress), 0, {0, 1}, VK_UP, true, {0, 0}},
        {"duration: Right from the last field", RUNTIME_CLASS(CExtGridCellDuration), 1, {0, 0}, VK_RIGHT, true, {1, 0}},
        {"duration: Right from the first field", RUNTIME_CLASS(CExtGridCellDuration), -1, {0, 0}, VK_RIGHT, false,
         {0, 0}},
        {"duration: Left from the first field", RUNTIME_CLASS(CExtGridCellDuration), -1, {1, 0}, VK_LEFT, true, {0, 0}},
        {"lat/long: Left from the first field", RUNTIME_CLASS(CExtGridCellLL), -1, {1, 0}, VK_LEFT, true, {0, 0}},
        {"lat/long: Left from the last field", RUNTIME_CLASS(CExtGridCellLL), 1, {1, 0}, VK_LEFT, false, {1, 0}},
        {"address: Left from column 1, columns scroll mode 3", RUNTIME_CLASS(CExtGridCellIPAddress), 0, {1, 0},
         VK_LEFT, false, {1, 0}, 0x1},
        {"address: Up from row 1, rows scroll mode 3", RUNTIME_CLASS(CExtGridCellIPAddress), 0, {0, 1}, VK_UP, false,
         {0, 1}, 0x4},
        {"duration: Right from the last field, columns scroll mode 3", RUNTIME_CLASS(CExtGridCellDuration), 1, {0, 0},
         VK_RIGHT, false, {0, 0}, 0x1},
        {"lat/long: Left from the first field, columns scroll mode 3", RUNTIME_CLASS(CExtGridCellLL), -1, {1, 0},
         VK_LEFT, false, {1, 0}, 0x1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        EndingsEditorFixture f;
        ASSERT_TRUE(f.Open(0x20 | 0x40));
        if (c.dwScrollAdd != 0)
        {
            f.grid.ModifyScrollItemStyle(c.dwScrollAdd, 0, false);
            ASSERT_EQ(3, f.grid.GetScrollMode(c.dwScrollAdd == 0x1));
        }
        for (LONG nCol = 0; nCol < 2; ++nCol)
            for (LONG nRow = 0; nRow < 2; ++nRow)
                ASSERT_NE(nullptr, f.Cell(nCol, nRow, c.pClass));
        HWND hEditor = nullptr;
        bool bGone = false, bNextOpen = false, bSelected = c.nField == 0;
        POINT focusAfter = {-1, -1};
        EXPECT_TRUE(f.Edit(c.from.x, c.from.y, nullptr, [&](telvtest::EditingScript& run, HWND h) {
            hEditor = h;
            if (c.nField != 0)
                run.OnGui([&] {
                    if (auto* p = dynamic_cast<CExtDurationWnd*>(CWnd::FromHandlePermanent(h)))
                        bSelected = c.nField > 0 ? p->SelectLastItem() : p->SelectFirstItem();
                });
            gridtest::Tap(c.vk);
            if (!run.Sync())
                return;
            bGone = !::IsWindow(h);
            run.OnGui([&] { focusAfter = f.grid.FocusGet(); });
            const HWND hNext = f.grid.m_hWndInplaceEditor;
            bNextOpen = hNext != nullptr && hNext != h && ::IsWindowVisible(hNext);
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }, c.dwScrollAdd != 0));
        EXPECT_TRUE(bSelected);
        EXPECT_EQ(c.bLeaves, bGone);
        EXPECT_EQ(c.bLeaves, bNextOpen) << "the editing goes on at the new cell";
        EXPECT_EQ(c.to.x, focusAfter.x);
        EXPECT_EQ(c.to.y, focusAfter.y);
        EXPECT_EQ(c.bLeaves ? 1 : 0, (int)f.grid.m_nCommits) << "leaving applies; the next editor ends by Escape";
    }
}

// A start character given to the grid's own address and duration editors: a digit becomes the
// address's first byte with the caret after it; a letter or digit reaches the duration editor as
// its key-down, anything else does not.
TEST(GridInplaceEditorEndings, StartTextOnTheRealEditorsTable)
{
    {
        EndingsEditorFixture f;
        ASSERT_TRUE(f.Open());
        auto* pCell = DYNAMIC_DOWNCAST(CExtGridCellIPAddress, f.Cell(0, 0, RUNTIME_CLASS(CExtGridCellIPAddress)));
        ASSERT_NE(nullptr, pCell);
        pCell->PackedValueSet(MAKEIPADDRESS(10, 0, 0, 1));
        DWORD dwShown = 0, dwStart = 9, dwEnd = 9;
        bool bAddressEditor = false;
        EXPECT_TRUE(f.Edit(0, 0, "5", [&](telvtest::EditingScript& run, HWND hEditor) {
            HWND hField = nullptr;
            run.OnGui([&] {
                bAddressEditor = dynamic_cast<CExtGridInplaceEditIPAddress*>(CWnd::FromHandlePermanent(hEditor))
                                 != nullptr;
                hField = ::GetFocus();
            });
            ::SendMessageA(hEditor, IPM_GETADDRESS, 0, (LPARAM)&dwShown);
            if (hField != nullptr && ::IsChild(hEditor, hField))
                ::SendMessageA(hField, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }));
        EXPECT_TRUE(bAddressEditor);
        EXPECT_EQ(MAKEIPADDRESS(5, 0, 0, 1), dwShown);
        EXPECT_EQ(1u, dwStart);
        EXPECT_EQ(1u, dwEnd);
    }
    struct Case
    {
        const char* szStart;
        WPARAM nKeyDown; // 0: none
    } cases[] = {{"7", '7'}, {"b", 'b'}, {"-", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szStart);
        EndingsEditorFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CExtGridCellDuration, f.Cell(0, 0, RUNTIME_CLASS(CExtGridCellDuration))));
        bool bDurationEditor = false;
        int nKeyDowns = -1;
        EXPECT_TRUE(f.Edit(0, 0, c.szStart, [&](telvtest::EditingScript& run, HWND hEditor) {
            run.OnGui([&] {
                bDurationEditor =
                    dynamic_cast<CExtGridInplaceDuration*>(CWnd::FromHandlePermanent(hEditor)) != nullptr;
            });
            nKeyDowns = f.grid.Got(WM_KEYDOWN, c.nKeyDown != 0 ? c.nKeyDown : (WPARAM)(BYTE)c.szStart[0]);
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }));
        EXPECT_TRUE(bDurationEditor);
        EXPECT_EQ(c.nKeyDown != 0 ? 1 : 0, nKeyDowns);
    }
}

// The slider ends without applying on cancel mode, whatever its thumb shows.
TEST(GridInplaceEditorEndings, SliderCancelModeDiscards)
{
    EndingsEditorFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CExtGridCellSlider, f.Cell(0, 0, RUNTIME_CLASS(CExtGridCellSlider))));
    HWND hEditor = nullptr;
    int nPosMoved = -1;
    EXPECT_TRUE(f.Edit(0, 0, nullptr, [&](telvtest::EditingScript& run, HWND h) {
        hEditor = h;
        const int nPos = (int)::SendMessageA(h, TBM_GETPOS, 0, 0);
        gridtest::Tap(VK_RIGHT);
        if (!run.Sync())
            return;
        nPosMoved = (int)::SendMessageA(h, TBM_GETPOS, 0, 0) - nPos;
        ::SendMessageA(h, WM_CANCELMODE, 0, 0);
        run.Sync();
    }));
    EXPECT_GT(nPosMoved, 0) << "the thumb moved";
    EXPECT_FALSE(::IsWindow(hEditor));
    EXPECT_EQ(0, (int)f.grid.m_nCommits);
}

namespace
{
// On the worker: another application's window comes to the front (a top-level window of the
// worker's thread, brought forward as a click on it would) and stays there until the editor is
// gone (5 s at most); the worker serves it meanwhile. True when it was in front then.
bool OtherApplicationForward(HWND hEditor)
{
    const HWND hOther = ::CreateWindowExA(0, "STATIC", "andere Anwendung", WS_POPUP | WS_VISIBLE, 700, 420, 200, 120,
                                          nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(hOther);
    const DWORD dwStart = ::GetTickCount();
    while (::IsWindow(hEditor) && ::GetTickCount() - dwStart < 5000)
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    const bool bInFront = ::GetForegroundWindow() == hOther;
    if (::IsWindow(hEditor))
        ::PostMessageA(hEditor, WM_KEYDOWN, VK_ESCAPE, 0);
    ::DestroyWindow(hOther);
    return bInFront;
}

// Where the focus was while the editor edited, and whether another application's window came to
// the front as the focus left.
struct FocusAwayResult
{
    bool bOnEditor = false;
    bool bOnEditorChild = false;
    bool bOtherInFront = false;
};

// On the worker, while the editor hEditor edits: notes where the focus is, then takes it away, to
// another application's window brought to the front (bOtherApplication) or to the host's other
// control.
FocusAwayResult FocusAway(telvtest::EditingScript& run, EndingsEditorFixture& f, HWND hEditor, bool bOtherApplication)
{
    FocusAwayResult r;
    run.OnGui([&] {
        const HWND hFocus = ::GetFocus();
        r.bOnEditor = hFocus == hEditor;
        r.bOnEditorChild = ::IsChild(hEditor, hFocus) != FALSE;
    });
    if (bOtherApplication)
        r.bOtherInFront = OtherApplicationForward(hEditor);
    else
    {
        run.OnGui([&] { ::SetFocus(f.host.m_wndNext.m_hWnd); });
        run.Sync();
    }
    return r;
}
} // namespace

// Another application's window coming to the front while the slider edits: the application
// loses its activation and the slider closes without applying what its thumb shows.
TEST(GridInplaceEditorEndings, SliderLosingTheActivationDiscards)
{
    EndingsEditorFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CExtGridCellSlider, f.Cell(0, 0, RUNTIME_CLASS(CExtGridCellSlider))));
    HWND hEditor = nullptr;
    int nPosMoved = -1;
    bool bOtherInFront = false;
    EXPECT_TRUE(f.Edit(0, 0, nullptr, [&](telvtest::EditingScript& run, HWND h) {
        hEditor = h;
        const int nPos = (int)::SendMessageA(h, TBM_GETPOS, 0, 0);
        gridtest::Tap(VK_RIGHT);
        if (!run.Sync())
            return;
        nPosMoved = (int)::SendMessageA(h, TBM_GETPOS, 0, 0) - nPos;
        bOtherInFront = OtherApplicationForward(h);
    }));
    EXPECT_GT(nPosMoved, 0) << "the thumb moved";
    EXPECT_TRUE(bOtherInFront);
    EXPECT_FALSE(::IsWindow(hEditor));
    EXPECT_EQ(0, (int)f.grid.m_nCommits);
}

// The focus leaving for another application's window ends the field, hot-key and address
// editors without applying; the focus going to another window of this application applies.
// The editors are children, to which no activation message comes: they tell the two apart by
// where the focus went.
TEST(GridInplaceEditorEndings, FocusToAnotherApplicationDiscardsTable)
{
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        bool bOtherApplication;
        int nCommits;
    } cases[] = {
        {"date-time, other application", RUNTIME_CLASS(CExtGridCellDateTime), true, 0},
        {"duration, other application", RUNTIME_CLASS(CExtGridCellDuration), true, 0},
        {"lat/long, other application", RUNTIME_CLASS(CExtGridCellLL), true, 0},
        {"hot key, other application", RUNTIME_CLASS(CExtGridCellHotKey), true, 0},
        {"address, other application", RUNTIME_CLASS(CExtGridCellIPAddress), true, 0},
        {"duration, this application", RUNTIME_CLASS(CExtGridCellDuration), false, 1},
        {"hot key, this application", RUNTIME_CLASS(CExtGridCellHotKey), false, 1},
        {"address, this application", RUNTIME_CLASS(CExtGridCellIPAddress), false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        EndingsEditorFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.CellWithValue(0, 0, c.pClass));
        HWND hEditor = nullptr;
        FocusAwayResult away;
        EXPECT_TRUE(f.Edit(0, 0, nullptr, [&](telvtest::EditingScript& run, HWND h) {
            hEditor = h;
            away = FocusAway(run, f, h, c.bOtherApplication);
        }));
        EXPECT_TRUE(away.bOnEditor || away.bOnEditorChild) << "the editor had the focus";
        EXPECT_EQ(c.bOtherApplication, away.bOtherInFront);
        EXPECT_FALSE(::IsWindow(hEditor));
        EXPECT_EQ(c.nCommits, (int)f.grid.m_nCommits);
        EXPECT_EQ(0, f.grid.Got(WM_ACTIVATEAPP, FALSE)) << "no activation message reached the editor";
    }
}

// The text editors end alike: what was typed is dropped when the focus leaves for another
// application's window, and applied when the focus moves to another window of this one.
TEST(GridInplaceEditorEndings, TextEditorsFocusToAnotherApplicationTable)
{
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        bool bOtherApplication;
    } cases[] = {
        {"plain, other application", RUNTIME_CLASS(CGridTestTextCell), true},
        {"number, other application", RUNTIME_CLASS(CExtGridCellSystemNumber), true},
        {"currency, other application", RUNTIME_CLASS(CExtGridCellSystemCurrency), true},
        {"plain, this application", RUNTIME_CLASS(CGridTestTextCell), false},
        {"number, this application", RUNTIME_CLASS(CExtGridCellSystemNumber), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        EndingsEditorFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.Cell(0, 0, c.pClass);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("12");
        const std::string strBefore(f.Text(0, 0));
        HWND hEditor = nullptr;
        std::string strShown;
        FocusAwayResult away;
        EXPECT_TRUE(f.Edit(0, 0, nullptr, [&](telvtest::EditingScript& run, HWND h) {
            hEditor = h;
            gridtest::Tap('7');
            if (!run.Sync())
                return;
            strShown = EditorText(h);
            away = FocusAway(run, f, h, c.bOtherApplication);
        }));
        EXPECT_TRUE(away.bOnEditor) << "the editor had the focus";
        EXPECT_EQ(std::string::npos, strShown.find("12")) << strShown;
        EXPECT_NE(std::string::npos, strShown.find('7')) << strShown;
        EXPECT_EQ(c.bOtherApplication, away.bOtherInFront);
        EXPECT_FALSE(::IsWindow(hEditor));
        const std::vector<bool> reported = f.grid.Reported();
        ASSERT_EQ(1u, reported.size());
        EXPECT_EQ(!c.bOtherApplication, reported[0]);
        EXPECT_EQ(c.bOtherApplication ? 0 : 1, (int)f.grid.m_nCommits);
        const std::string strAfter(f.Text(0, 0));
        if (c.bOtherApplication)
        {
            EXPECT_EQ(strBefore, strAfter);
        }
        else
        {
            EXPECT_NE(strBefore, strAfter);
            EXPECT_NE(std::string::npos, strAfter.find('7')) << strAfter;
        }
    }
}
