// The clipboard and editing shortcuts the grid's editing loop performs itself, typed for real.
// Ctrl+X and Shift+Delete: whatever control the key lands in, exactly one cut is made (a copy in
// a read-only cell). The address editor's fields are plain edits that cut on the Ctrl+X
// character, which the loop never lets come; a control that answers the key with a non-zero
// result leaves the cut to the grid. Copy, select-all and undo reach the editor the same way.
#include "GridEditingLoop.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridCellIPAddress.h>
#include <CExtGridInplaceEditors.h>
#include <CExtGridWnd.h>
#include <ClipboardText.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace
{
// The cut and copy requests sent to any window of the grid's thread while a test runs.
std::atomic<int> g_nCuts{0}, g_nCopies{0};
LRESULT CALLBACK CountClipboardRequests(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (p->message == WM_CUT)
            ++g_nCuts;
        else if (p->message == WM_COPY)
            ++g_nCopies;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

class ClipboardRequestCounter
{
public:
    ClipboardRequestCounter()
    {
        g_nCuts = g_nCopies = 0;
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CountClipboardRequests, nullptr, ::GetCurrentThreadId());
    }
    ~ClipboardRequestCounter()
    {
        if (m_hHook != nullptr)
            ::UnhookWindowsHookEx(m_hHook);
    }
    bool Ok() const { return m_hHook != nullptr; }

private:
    HHOOK m_hHook = nullptr;
};
} // namespace

// A text cell that answers the cut keys' key-down for its editor with 1 (as a control that
// leaves the cut to the grid does), so that the editor never sees them.
class CCutAnsweringCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CCutAnsweringCell)
public:
    explicit CCutAnsweringCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnInplaceControlWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam, HWND hWndEditor,
                                    CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                    LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                    const RECT& rcCell, const RECT& rcEditor) override
    {
        if (message == WM_KEYDOWN && (wParam == 'X' || wParam == VK_DELETE) && ::GetFocus() == hWndEditor
            && ((::GetKeyState(VK_CONTROL) & 0x8000) != 0 || (::GetKeyState(VK_SHIFT) & 0x8000) != 0))
        {
            lResult = 1;
            return true;
        }
        return CGridTestTextCell::OnInplaceControlWindowProc(lResult, message, wParam, lParam, hWndEditor, wnd,
                                                             nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                             nRowType, rcCellExtra, rcCell, rcEditor);
    }
};
IMPLEMENT_DYNCREATE(CCutAnsweringCell, CGridTestTextCell)

namespace
{
class CutGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
};

struct CutFixture : gridtest::EditingLoopFixture<gridtest::Host, CutGrid>
{
    bool Open()
    {
        return gridtest::OpenEditingGrid(host, grid);
    }
    // Edits the cell; the script runs on a worker with the editor's window.
    bool Edit(LONG nColNo, LONG nRowNo, const std::function<void(telvtest::EditingScript&, HWND)>& script)
    {
        return gridtest::EditWithScript(grid, nColNo, nRowNo, nullptr, script);
    }
};

std::string CutWindowText(HWND hWnd)
{
    char sz[64] = {};
    ::SendMessageA(hWnd, WM_GETTEXT, sizeof(sz), (LPARAM)sz);
    return sz;
}

std::pair<DWORD, DWORD> CutSelection(HWND hWnd)
{
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    return {dwStart, dwEnd};
}
} // namespace

// In an address field (a plain edit) the cut keys cut the field's selected digits, once.
TEST(GridInplaceCutKeys, AddressFieldCutsOnceTable)
{
    struct Case
    {
        const char* szWhat;
        int vkModifier, vkKey;
    } cases[] = {
        {"Ctrl+X", VK_CONTROL, 'X'},
        {"Shift+Delete", VK_SHIFT, VK_DELETE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CutFixture f;
        ASSERT_TRUE(f.Open());
        auto* pCell = DYNAMIC_DOWNCAST(CExtGridCellIPAddress,
                                       f.grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtGridCellIPAddress)));
        ASSERT_NE(nullptr, pCell);
        pCell->PackedValueSet(MAKEIPADDRESS(192, 168, 7, 1));
        ASSERT_TRUE(telvtest::PutClipboardText("vorher"));
        ClipboardRequestCounter counter;
        ASSERT_TRUE(counter.Ok());
        bool bEditorKind = false;
        std::string strBefore = "?", strAfter = "?";
        int nCuts = -1, nCopies = -1;
        EXPECT_TRUE(f.Edit(0, 0, [&](telvtest::EditingScript& run, HWND hEditor) {
            HWND hField = nullptr;
            run.OnGui([&] {
                bEditorKind = DYNAMIC_DOWNCAST(CExtGridInplaceEditIPAddress, CWnd::FromHandlePermanent(hEditor))
                              != nullptr;
                hField = ::GetFocus();
            });
            if (hField == nullptr || !::IsChild(hEditor, hField))
                return;
            ::SendMessageA(hField, EM_SETSEL, 0, -1);
            strBefore = CutWindowText(hField);
            gridtest::Keys({c.vkModifier, c.vkKey, -c.vkKey, -c.vkModifier});
            if (!run.Sync())
                return;
            strAfter = CutWindowText(hField);
            nCuts = g_nCuts;
            nCopies = g_nCopies;
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }));
        EXPECT_TRUE(bEditorKind);
        EXPECT_EQ("192", strBefore);
        EXPECT_EQ("", strAfter);
        EXPECT_EQ("192", telvtest::ReadClipboardText());
        // The field cuts Shift+Delete on its own key-down (no request goes out); Ctrl+X it gets
        // from the grid as one request. No copy is asked for.
        EXPECT_LE(nCuts, 1);
        EXPECT_EQ(0, nCopies);
    }
}

// A control that answers the key-down with a non-zero result leaves the cut to the grid: it
// sends the cut, or the copy for a read-only cell.
TEST(GridInplaceCutKeys, NonZeroAnswerLeavesTheCutToTheGridTable)
{
    struct Case
    {
        const char* szWhat;
        int vkModifier, vkKey;
        DWORD dwStyle;
        const char* szAfter;
        int nCuts, nCopies;
    } cases[] = {
        {"Ctrl+X", VK_CONTROL, 'X', 0, "", 1, 0},
        {"Shift+Delete", VK_SHIFT, VK_DELETE, 0, "", 1, 0},
        {"Ctrl+X read-only", VK_CONTROL, 'X', 0x20000000, "schere", 0, 1},
        {"Shift+Delete read-only", VK_SHIFT, VK_DELETE, 0x20000000, "schere", 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CutFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CCutAnsweringCell));
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("schere");
        pCell->ModifyStyle(c.dwStyle, 0);
        ASSERT_TRUE(telvtest::PutClipboardText("vorher"));
        ClipboardRequestCounter counter;
        ASSERT_TRUE(counter.Ok());
        std::string strAfter = "?";
        int nCuts = -1, nCopies = -1;
        EXPECT_TRUE(f.Edit(1, 1, [&](telvtest::EditingScript& run, HWND hEditor) {
            ::SendMessageA(hEditor, EM_SETSEL, 0, -1);
            gridtest::Keys({c.vkModifier, c.vkKey, -c.vkKey, -c.vkModifier});
            if (!run.Sync())
                return;
            strAfter = CutWindowText(hEditor);
            nCuts = g_nCuts;
            nCopies = g_nCopies;
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }));
        EXPECT_EQ(c.szAfter, strAfter);
        EXPECT_EQ(c.nCuts, nCuts);
        EXPECT_EQ(c.nCopies, nCopies);
        EXPECT_EQ("schere", telvtest::ReadClipboardText());
    }
}

// Copy, select-all and undo in a text editor: the selection before the keys is set, the keys are
// typed, and what the editor and the clipboard show afterwards is read.
TEST(GridInplaceLoopShortcuts, CopySelectAllUndoTable)
{
    const DWORD kUnchecked = (DWORD)-1; // the selection after undo is the edit's business
    struct Case
    {
        const char* szWhat;
        DWORD dwSelStart, dwSelEnd; // set before the keys
        bool bTypeFirst;            // 'q' typed over the selection first
        int vkModifier, vkKey;
        const char* szText;
        DWORD dwAfterStart, dwAfterEnd;
        const char* szClipboard;
    } cases[] = {
        {"Ctrl+C", 0, 3, false, VK_CONTROL, 'C', "schere", 0, 3, "sch"},
        {"Ctrl+Insert", 2, 5, false, VK_CONTROL, VK_INSERT, "schere", 2, 5, "her"},
        {"Ctrl+A", 2, 2, false, VK_CONTROL, 'A', "schere", 0, 6, "vorher"},
        {"Ctrl+Z", 0, 6, true, VK_CONTROL, 'Z', "schere", kUnchecked, kUnchecked, "vorher"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CutFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("schere");
        ASSERT_TRUE(telvtest::PutClipboardText("vorher"));
        std::string strTyped = "?", strAfter = "?";
        std::pair<DWORD, DWORD> sel;
        EXPECT_TRUE(f.Edit(1, 1, [&](telvtest::EditingScript& run, HWND hEditor) {
            ::SendMessageA(hEditor, EM_SETSEL, c.dwSelStart, c.dwSelEnd);
            if (c.bTypeFirst)
            {
                gridtest::Tap('Q');
                if (!run.Sync())
                    return;
                strTyped = CutWindowText(hEditor);
            }
            gridtest::Keys({c.vkModifier, c.vkKey, -c.vkKey, -c.vkModifier});
            if (!run.Sync())
                return;
            strAfter = CutWindowText(hEditor);
            sel = CutSelection(hEditor);
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }));
        if (c.bTypeFirst)
        {
            EXPECT_EQ("q", strTyped);
        }
        EXPECT_EQ(c.szText, strAfter);
        if (c.dwAfterStart != kUnchecked)
        {
            EXPECT_EQ(c.dwAfterStart, sel.first);
            EXPECT_EQ(c.dwAfterEnd, sel.second);
        }
        EXPECT_EQ(c.szClipboard, telvtest::ReadClipboardText());
    }
}

// A text cell that bars the Delete key while its editor is open.
class CDeleteBarredCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CDeleteBarredCell)
public:
    explicit CDeleteBarredCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool DeleteKeyAllowed() const override { return false; }
};
IMPLEMENT_DYNCREATE(CDeleteBarredCell, CGridTestTextCell)

// Paste by Shift+Insert and Delete as the loop performs them: Delete removes one character, a
// line break (CR/LF) as a whole, nothing in a read-only cell or a cell that bars the key; the
// cell keeps its text until the editing ends, which here discards.
TEST(GridInplaceLoopShortcuts, PasteAndDeleteTable)
{
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        DWORD dwStyle, dwStyleEx;
        const char* szText;
        DWORD dwSelStart, dwSelEnd;
        int vkModifier, vkKey; // vkModifier 0: the key alone
        const char* szAfter;
    } cases[] = {
        {"Shift+Insert over a selection", RUNTIME_CLASS(CGridTestTextCell), 0, 0, "schere", 1, 4, VK_SHIFT,
         VK_INSERT, "sPAPIERre"},
        {"Shift+Insert at the caret", RUNTIME_CLASS(CGridTestTextCell), 0, 0, "schere", 6, 6, VK_SHIFT, VK_INSERT,
         "scherePAPIER"},
        {"Delete", RUNTIME_CLASS(CGridTestTextCell), 0, 0, "schere", 0, 0, 0, VK_DELETE, "chere"},
        {"Delete before CR/LF", RUNTIME_CLASS(CGridTestTextCell), 0, 0x10, "ab\r\ncd", 2, 2, 0, VK_DELETE, "abcd"},
        {"Delete, read-only", RUNTIME_CLASS(CGridTestTextCell), 0x20000000, 0, "schere", 0, 0, 0, VK_DELETE,
         "schere"},
        {"Delete barred by the cell", RUNTIME_CLASS(CDeleteBarredCell), 0, 0, "schere", 0, 0, 0, VK_DELETE,
         "schere"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CutFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.grid.GetCell(1, 1, 0, 0, c.pClass);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet(c.szText);
        pCell->ModifyStyle(c.dwStyle, 0);
        pCell->ModifyStyleEx(c.dwStyleEx, 0);
        ASSERT_TRUE(telvtest::PutClipboardText("PAPIER"));
        std::string strBefore = "?", strAfter = "?";
        EXPECT_TRUE(f.Edit(1, 1, [&](telvtest::EditingScript& run, HWND hEditor) {
            strBefore = CutWindowText(hEditor);
            ::SendMessageA(hEditor, EM_SETSEL, c.dwSelStart, c.dwSelEnd);
            if (c.vkModifier != 0)
                gridtest::Keys({c.vkModifier, c.vkKey, -c.vkKey, -c.vkModifier});
            else
                gridtest::Tap(c.vkKey);
            // The marker key comes after the keys: once it is taken, they have been.
            if (!run.Sync())
                return;
            strAfter = CutWindowText(hEditor);
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }));
        EXPECT_EQ(c.szText, strBefore);
        EXPECT_EQ(c.szAfter, strAfter);
        CString strCell;
        pCell->TextGet(strCell);
        EXPECT_STREQ(c.szText, (LPCSTR)strCell);
    }
}
