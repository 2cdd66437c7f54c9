// The grid window and the window manager: hiding the grid, deactivating the application or
// resizing a hidden grid ends a tracking left over from a held press; the mouse-activation
// answer is the click-focus mode and decides whether a press takes the focus; a press on the
// selection is held while the grid's cells can be dragged out; the own tool tip hears of the
// mouse through the grid's message translation.
#include "GridTestWindows.h"

#include "GridSelectionTestSupport.h"
#include "GridTestCell.h"

#include <CExtGridWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class GridMessagesWnd : public CExtGridWnd
{
public:
    int m_nPresses = 0;
    int m_nReleases = 0;
    POINT m_ptLastMove = {-100, -100};
    INT MouseState() const { return m_nMouseState; }
    void ClickFocusModeSet(INT nMode) { m_nClickFocusMode = nMode; }
    void TipStylesSet(INT nShared, INT nOwn)
    {
        m_nTipStyleShared = nShared;
        m_nTipStyleOwn = nOwn;
    }
    HWND ToolTipHwnd() const { return m_wndToolTip.GetSafeHwnd(); }
    POINT Screen(POINT pt) const
    {
        ClientToScreen(&pt);
        return pt;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtGridWnd::WindowProc(message, wParam, lParam);
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            ++m_nPresses;
        if (message == WM_LBUTTONUP)
            ++m_nReleases;
        if (message == WM_MOUSEMOVE)
            m_ptLastMove = POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        return lResult;
    }
};

bool MessagesSendButton(DWORD dwFlags)
{
    INPUT i = {};
    i.type = INPUT_MOUSE;
    i.mi.dwFlags = dwFlags;
    return ::SendInput(1, &i, sizeof(INPUT)) == 1;
}

// Six columns of 50 and ten rows of 20 from the grid's client origin, cell selection; an edit
// control beside the grid in the host to hold the focus elsewhere.
struct MessagesFixture
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridMessagesWnd grid;
    CEdit edit;
    ~MessagesFixture()
    {
        if (grid.m_hWnd != nullptr && ::GetCapture() == grid.m_hWnd)
            ::ReleaseCapture();
        if (grid.m_hWnd != nullptr)
            grid.DestroyWindow();
    }
    bool Open(DWORD dwStyleDnD = 0, DWORD dwStyleEx = 0)
    {
        if (!telvtest::MoveMouse(POINT{2, 2}))
            return false;
        if (!host.OpenWith(grid, 400, 300, 0x0A | 0x1000, 0, 500, 400))
            return false;
        if (!edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(420, 10, 490, 30), &host, 8))
            return false;
        grid.DefaultColumnWidthSet(50, false);
        grid.DefaultRowHeightSet(20, false);
        if (!grid.ColumnInsert(0, 6, false) || !grid.RowInsert(0, 10, false))
            return false;
        for (LONG n = 0; n < 60; ++n)
        {
            CExtGridCell* pCell = grid.GetCell(n % 6, n / 6, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
            if (pCell == nullptr)
                return false;
            pCell->TextSet("x");
        }
        grid.ModifyGridStyleDnD(dwStyleDnD, 0, false);
        grid.ModifyScrollItemStyleEx(dwStyleEx, 0, false);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        return gridtest::Activate(host);
    }
    POINT CellPoint(LONG nCol, LONG nRow) const { return POINT{nCol * 50 + 25, nRow * 20 + 10}; }
    // A real left press at the client point, the button left down; true once the grid handled it.
    bool Press(POINT pt)
    {
        const int nPresses = grid.m_nPresses;
        return telvtest::MoveMouse(grid.Screen(pt)) && MessagesSendButton(MOUSEEVENTF_LEFTDOWN)
               && gridtest::Wait([&] { return grid.m_nPresses > nPresses; });
    }
    // The real release; true once a window of the thread has seen it (the grid, unless it lost
    // the capture).
    bool Release()
    {
        const int nReleases = grid.m_nReleases;
        if (!MessagesSendButton(MOUSEEVENTF_LEFTUP))
            return false;
        gridtest::Wait([&] { return grid.m_nReleases > nReleases || (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; });
        return true;
    }
};
} // namespace

// A press on a cell starts a selection tracking that holds the capture while the button is down;
// each message of the table either ends it (no state, no capture) or leaves it.
TEST(GridWndWindowMessages, HidingAndDeactivationEndTheTrackingTable)
{
    struct Case
    {
        const char* name;
        std::function<void(MessagesFixture&)> act;
        bool bEnds;
    };
    const Case cases[] = {
        {"ShowWindow hides the grid", [](MessagesFixture& f) { f.grid.ShowWindow(SW_HIDE); }, true},
        {"SetWindowPos hides the grid",
         [](MessagesFixture& f) {
             f.grid.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER
                                                          | SWP_NOACTIVATE);
         },
         true},
        {"WM_SIZE while the grid is not visible",
         [](MessagesFixture& f) {
             // Not visible without a hiding message of its own.
             ::SetWindowLong(f.grid.m_hWnd, GWL_STYLE, ::GetWindowLong(f.grid.m_hWnd, GWL_STYLE) & ~WS_VISIBLE);
             f.grid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
         },
         true},
        {"WM_ACTIVATEAPP deactivating", [](MessagesFixture& f) { f.grid.SendMessage(WM_ACTIVATEAPP, FALSE, 0); },
         true},
        {"WM_ACTIVATEAPP activating", [](MessagesFixture& f) { f.grid.SendMessage(WM_ACTIVATEAPP, TRUE, 0); },
         false},
        {"WM_SIZE while visible",
         [](MessagesFixture& f) { f.grid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300)); }, false},
        {"SetWindowPos moves the visible grid",
         [](MessagesFixture& f) { f.grid.SetWindowPos(nullptr, 1, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MessagesFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.Press(f.CellPoint(1, 1)));
        ASSERT_NE(0, f.grid.MouseState());
        ASSERT_EQ(f.grid.m_hWnd, ::GetCapture());
        c.act(f);
        if (c.bEnds)
        {
            EXPECT_EQ(0, f.grid.MouseState());
            EXPECT_NE(f.grid.m_hWnd, ::GetCapture());
        }
        else
        {
            EXPECT_NE(0, f.grid.MouseState());
            EXPECT_EQ(f.grid.m_hWnd, ::GetCapture());
        }
        ASSERT_TRUE(f.Release());
    }
}

// WM_MOUSEACTIVATE answers the click-focus mode, and a real press takes the focus from the edit
// beside the grid only with the activating answers.
TEST(GridWndWindowMessages, TheMouseActivationAnswerIsTheClickFocusModeTable)
{
    struct Case
    {
        INT nMode;
        LRESULT lAnswer;
        bool bTakesFocus;
    };
    const Case cases[] = {
        {MA_ACTIVATE, MA_ACTIVATE, true},
        {MA_ACTIVATEANDEAT, MA_ACTIVATEANDEAT, true},
        {MA_NOACTIVATE, MA_NOACTIVATE, false},
        {MA_NOACTIVATEANDEAT, MA_NOACTIVATEANDEAT, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nMode);
        MessagesFixture f;
        ASSERT_TRUE(f.Open());
        f.grid.ClickFocusModeSet(c.nMode);
        EXPECT_EQ(c.lAnswer,
                  f.grid.SendMessage(WM_MOUSEACTIVATE, (WPARAM)f.host.m_hWnd, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
        f.edit.SetFocus();
        ASSERT_EQ(f.edit.m_hWnd, ::GetFocus());
        ASSERT_TRUE(f.Press(f.CellPoint(2, 2)));
        ASSERT_TRUE(f.Release());
        EXPECT_EQ(c.bTakesFocus ? f.grid.m_hWnd : f.edit.m_hWnd, ::GetFocus());
    }
}

// With the drag bit of style word 3 a press on the selection keeps it while the button is down
// (the press may still become a drag) and collapses it to the pressed cell on a release where
// it was pressed; without the bit the press selects the pressed cell at once.
TEST(GridWndWindowMessages, APressOnTheSelectionIsHeldWithTheDragBitTable)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleDnD;
        std::vector<CRect> areasWhileDown;
        bool bHeld;
    };
    const CRect rcSel(0, 0, 2, 2), rcPressed(1, 1, 1, 1);
    const Case cases[] = {
        {"drag bit", CExtGridWnd::GGSD_DRAG_CELLS, {rcSel}, true},
        {"drop bit only", CExtGridWnd::GGSD_DROP_CELLS, {rcPressed}, false},
        {"no bit", 0, {rcPressed}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MessagesFixture f;
        ASSERT_TRUE(f.Open(c.dwStyleDnD));
        f.grid.FocusSet(POINT{0, 0}, false, false, false, false);
        f.grid.SelectionAreaAdd(rcSel, true, false, false);
        ASSERT_TRUE(f.Press(f.CellPoint(1, 1)));
        EXPECT_EQ(c.bHeld ? 10 : 0, f.grid.MouseState() == 10 ? 10 : 0);
        EXPECT_EQ(c.areasWhileDown, gridtest::SelectionAreas(f.grid));
        ASSERT_TRUE(f.Release());
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.MouseState() == 0; }));
        EXPECT_EQ(std::vector<CRect>{rcPressed}, gridtest::SelectionAreas(f.grid));
    }
}

// Without a shared tip window the cell's tool tip goes into the grid's tool-tip control, which
// shows once the mouse messages the grid translates have reached it and the pointer rests.
TEST(GridWndWindowMessages, TheToolTipControlHearsTheMouseThroughTheGridsTranslation)
{
    MessagesFixture f;
    // The immediate tip of inner cells.
    ASSERT_TRUE(f.Open(0, 0x1000000));
    f.grid.TipStylesSet(0, 0);
    CExtGridCell* pCell = f.grid.GetCell(3, 4);
    ASSERT_NE(pCell, nullptr);
    pCell->TextSet("Messwert");
    const HWND hTip = f.grid.ToolTipHwnd();
    ASSERT_NE(nullptr, hTip);
    // The framework's pump offers each message to the window's translation first.
    auto pump = [&](auto done) {
        const DWORD dwStart = ::GetTickCount();
        while (!done())
        {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                if (msg.hwnd == f.grid.m_hWnd && f.grid.PreTranslateMessage(&msg))
                    continue;
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (done())
                return true;
            if (::GetTickCount() - dwStart > 5000)
                return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return true;
    };
    const POINT pt = f.CellPoint(3, 4);
    ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(pt)));
    ASSERT_TRUE(pump([&] { return f.grid.m_ptLastMove.x == pt.x && f.grid.m_ptLastMove.y == pt.y; }));
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = f.grid.m_hWnd;
    ti.uId = 0;
    char szText[80] = {};
    ti.lpszText = szText;
    EXPECT_TRUE(::SendMessageA(hTip, TTM_GETTOOLINFOA, 0, (LPARAM)&ti)) << "the cell's tool is in the control";
    EXPECT_STREQ("Messwert", szText);
    EXPECT_TRUE(pump([&] { return ::IsWindowVisible(hTip) != FALSE; })) << "the tool tip shows";
}
