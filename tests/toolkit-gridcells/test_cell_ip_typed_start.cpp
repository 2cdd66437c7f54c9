// Typing on a focused address cell under the real keyboard: a lone first digit 0, 1 or 2 opens the
// address editor on the cell's address with that digit as the first byte, the caret behind it, so
// the digits typed after it go on in the first field; other characters open nothing and the cell
// keeps its address.
#include "CellGridHost.h"
#include "CellInputScript.h"

#include <CExtGridCellIPAddress.h>
#include <CExtGridWnd.h>
#include <ExtGridDataProvider.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
// The grid notes each key release it hears itself (while no editor has the focus) and the text
// each editing starts with.
class IpTypedGrid : public CExtGridWnd
{
public:
    std::atomic<int> m_nKeyUps{0};
    std::vector<std::string> m_starts;
    bool EditCell(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bReplaceActive,
                  LPCSTR lpszInitialText) override
    {
        m_starts.push_back(lpszInitialText != nullptr ? lpszInitialText : "(none)");
        return CExtGridWnd::EditCell(nColNo, nRowNo, nColType, nRowType, bReplaceActive, lpszInitialText);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYUP)
            ++m_nKeyUps;
        return CExtGridWnd::WindowProc(message, wParam, lParam);
    }
};

struct IpTypedFixture
{
    bool Open()
    {
        if (!host.Open("IpTypedStart") || !CellGridLay(grid, host))
            return false;
        grid.ModifyGridStyle(0x8000010, 0, false);
        pCell = dynamic_cast<CExtGridCellIPAddress*>(grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CExtGridCellIPAddress)));
        if (pCell == nullptr)
            return false;
        pCell->PackedValueSet(MAKEIPADDRESS(192, 168, 0, 1));
        return CellInputFocusCell(grid, 1, 2);
    }

    PaintManagerScope pm;
    CellGridHost host;
    IpTypedGrid grid;
    CExtGridCellIPAddress* pCell = nullptr;
};

DWORD IpTypedEditorAddress(HWND hEditor)
{
    DWORD dwAddress = 0;
    DWORD_PTR dwResult = 0;
    ::SendMessageTimeoutA(hEditor, IPM_GETADDRESS, 0, (LPARAM)&dwAddress, SMTO_NORMAL, 2000, &dwResult);
    return dwAddress;
}
} // namespace

TEST(GridCellIPAddressTyping, ALoneFirstDigitStartsTheEditorOnTheAddressTable)
{
    struct Case
    {
        const char* szFirst; // the key that starts it all
        const char* szMore;  // typed into the editor before Enter
        const char* szStart; // the text the editing started with (null: none started)
        bool bEditor;
        DWORD dwShown; // the editor's address right after it opened
        DWORD dwEnd;   // the cell's address at the end
    };
    const DWORD dwStart = MAKEIPADDRESS(192, 168, 0, 1);
    const Case cases[] = {
        {"1", "", "1.168.0.1", true, MAKEIPADDRESS(1, 168, 0, 1), MAKEIPADDRESS(1, 168, 0, 1)},
        {"0", "", "0.168.0.1", true, MAKEIPADDRESS(0, 168, 0, 1), MAKEIPADDRESS(0, 168, 0, 1)},
        {"2", "5", "2.168.0.1", true, MAKEIPADDRESS(2, 168, 0, 1), MAKEIPADDRESS(25, 168, 0, 1)},
        {"1", "0", "1.168.0.1", true, MAKEIPADDRESS(1, 168, 0, 1), MAKEIPADDRESS(10, 168, 0, 1)},
        {"5", "", nullptr, false, 0, dwStart},
        {"x", "", nullptr, false, 0, dwStart},
    };
    for (const Case& c : cases)
    {
        IpTypedFixture f;
        ASSERT_TRUE(f.Open()) << c.szFirst;
        IpTypedGrid& grid = f.grid;
        DWORD dwShown = 0;
        HWND hEditorSeen = nullptr;
        ASSERT_TRUE(CellInputRun([&] {
            if (!CellInputSendKeys(CellInputTyping(c.szFirst)))
                return false;
            if (!c.bEditor)
                // The grid hears the key's release after it handled the key press.
                return CellInputWaitFor([&] { return grid.m_nKeyUps > 0; });
            if (!CellInputWaitFor([&] { return grid.m_hWndInplaceEditor != nullptr; }))
                return false;
            const HWND hEditor = grid.m_hWndInplaceEditor;
            hEditorSeen = hEditor;
            if (!CellInputWaitFor([&] { return (dwShown = IpTypedEditorAddress(hEditor)) == c.dwShown; }, 3000))
                return false;
            std::vector<CellInputKey> keys = CellInputTyping(c.szMore);
            for (const CellInputKey& k : CellInputChord(VK_RETURN))
                keys.push_back(k);
            return CellInputSendKeys(keys) && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        }, grid.GetSafeHwnd())) << c.szFirst << c.szMore << ", waits done: " << g_nCellInputWaitsDone
                                << ", shown 0x" << std::hex << dwShown;
        EXPECT_EQ(c.bEditor, hEditorSeen != nullptr) << c.szFirst;
        EXPECT_EQ(c.szStart != nullptr ? std::vector<std::string>{c.szStart} : std::vector<std::string>{},
                  grid.m_starts)
            << c.szFirst;
        if (c.bEditor)
        {
            EXPECT_EQ(c.dwShown, dwShown) << c.szFirst;
        }
        EXPECT_EQ(c.dwEnd, f.pCell->PackedValueGet()) << c.szFirst << c.szMore;
        EXPECT_EQ(nullptr, grid.m_hWndInplaceEditor) << c.szFirst;
    }
}
