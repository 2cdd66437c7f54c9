// The grid window and the window manager: hiding the grid, deactivating the application or
// resizing a hidden grid ends a tracking left over from a held press; the mouse-activation
// answer is the click-focus mode and decides whether a press takes the focus; a press on the
// selection is held while the grid's cells can be dragged out; the own tool tip hears of the
// mouse through the grid's message translation.
#include "GridTestWindows.h"

#include "GridSelectionTestSupport.h"
#include "GridTestCell.h"
#include "MdiTestWindows.h"

#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <cstring>

#include <functional>
#include <string>
#include <vector>

namespace
{
// A header cell that keeps its column's width and the limits a test gives it.
class CGridLimitsHeaderCell : public CGridTestExtentsCell<CGridTestTextCell>
{
    DECLARE_DYNCREATE(CGridLimitsHeaderCell)
public:
    explicit CGridLimitsHeaderCell(CExtGridDataProvider* pProvider = nullptr)
        : CGridTestExtentsCell<CGridTestTextCell>(pProvider, 0, 100, 32767)
    {
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
};
IMPLEMENT_DYNCREATE(CGridLimitsHeaderCell, CGridTestTextCell)

class GridMessagesWnd : public CExtGridWnd
{
public:
    int m_nPresses = 0;
    int m_nReleases = 0;
    POINT m_ptLastMove = {-100, -100};
    INT MouseState() const { return m_nMouseState; }
    using CExtGridWnd::OnGridCellInplaceControlAdjustRect;
    using CExtGridWnd::EditCell;
    BOOL Translate(MSG* pMsg) { return PreTranslateMessage(pMsg); }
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

// True once the thread has taken in every mouse button message queued for it. A release left in
// the queue goes, when it is read, to the window then under the pointer or holding the capture:
// after the test's grid is gone, that is the grid of the next case at the same place, which
// then takes it for its own release.
bool MessagesButtonsTakenIn()
{
    return gridtest::Wait([] { return HIWORD(::GetQueueStatus(QS_MOUSEBUTTON)) == 0; });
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
    // The immediate tip of inner cells, the grid's own tips, and a text in cell (3, 4); the
    // grid's tool-tip control.
    bool OpenWithCellTip(HWND& hTip)
    {
        if (!Open(0, 0x1000000))
            return false;
        grid.TipStylesSet(0, 0);
        CExtGridCell* pCell = grid.GetCell(3, 4);
        if (pCell == nullptr)
            return false;
        pCell->TextSet("Messwert");
        hTip = grid.ToolTipHwnd();
        return hTip != nullptr;
    }
    // Handles the thread's messages until done (false after five seconds), offering each message
    // of the grid to the window's translation first, as the framework's pump does.
    template <class TDone>
    bool PumpTranslated(TDone done)
    {
        const DWORD dwStart = ::GetTickCount();
        while (!done())
        {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                if (msg.hwnd == grid.m_hWnd && grid.Translate(&msg))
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
    }
    bool Open(DWORD dwStyleDnD = 0, DWORD dwStyleEx = 0)
    {
        // What an earlier test left in the queue does not reach this grid.
        if (!MessagesButtonsTakenIn() || !host.OpenWith(grid, 400, 300, 0x0A | 0x1000, 0, 500, 400))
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
        if (!gridtest::Activate(host))
            return false;
        // The pointer starts on the host beside the grid.
        POINT ptAway = POINT{450, 350};
        host.ClientToScreen(&ptAway);
        return telvtest::MoveMouse(ptAway);
    }
    POINT CellPoint(LONG nCol, LONG nRow) const { return POINT{nCol * 50 + 25, nRow * 20 + 10}; }
    // A real left press at the client point, the button left down; true once the grid handled it.
    bool Press(POINT pt)
    {
        const int nPresses = grid.m_nPresses;
        return telvtest::MoveMouse(grid.Screen(pt)) && MessagesSendButton(MOUSEEVENTF_LEFTDOWN)
               && gridtest::Wait([&] { return grid.m_nPresses > nPresses; });
    }
    // The real release; true once a window of the thread has handled it (the grid, unless it
    // lost the capture and the pointer is elsewhere).
    bool Release() { return MessagesSendButton(MOUSEEVENTF_LEFTUP) && MessagesButtonsTakenIn(); }
};
} // namespace

// A press on the selection of a grid whose cells can be dragged out is held, with the capture,
// while the button is down; each message of the table either ends it (no state, no capture) or
// leaves it.
TEST(GridWndWindowMessages, HidingAndDeactivationEndTheTrackingTable)
{
    struct Case
    {
        const char* name;
        std::function<void(MessagesFixture&)> act;
        bool bEnds;
    };
    const Case cases[] = {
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
        {"ShowWindow hides the grid", [](MessagesFixture& f) { f.grid.ShowWindow(SW_HIDE); }, true},
    };
    LONG nCase = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MessagesFixture f;
        // The held press on the selection (the drag bit) keeps the capture until the release.
        ASSERT_TRUE(f.Open(CExtGridWnd::GGSD_DRAG_CELLS));
        f.grid.FocusSet(POINT{0, 0}, false, false, false, false);
        f.grid.SelectionAreaAdd(CRect(0, 0, 5, 9), true, false, false);
        // A point of its own for each case: a press where the last one was could count as its
        // double click.
        ++nCase;
        ASSERT_TRUE(f.Press(f.CellPoint(nCase % 6, 2 + nCase)));
        ASSERT_NE(0, f.grid.MouseState()) << "capture " << ::GetCapture() << " grid " << f.grid.m_hWnd << " presses "
                                          << f.grid.m_nPresses << " focus " << ::GetFocus();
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

// WM_MOUSEACTIVATE answers the click-focus mode. A real press takes the focus from the edit
// beside the grid only with the activating answer; the answers that eat the click are not
// pressed for real (the press would never arrive).
TEST(GridWndWindowMessages, TheMouseActivationAnswerIsTheClickFocusModeTable)
{
    struct Case
    {
        INT nMode;
        LRESULT lAnswer;
        bool bPress;
        bool bTakesFocus;
    };
    const Case cases[] = {
        {MA_ACTIVATE, MA_ACTIVATE, true, true},
        {MA_ACTIVATEANDEAT, MA_ACTIVATEANDEAT, false, false},
        {MA_NOACTIVATE, MA_NOACTIVATE, true, false},
        {MA_NOACTIVATEANDEAT, MA_NOACTIVATEANDEAT, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nMode);
        MessagesFixture f;
        ASSERT_TRUE(f.Open());
        f.grid.ClickFocusModeSet(c.nMode);
        EXPECT_EQ(c.lAnswer,
                  f.grid.SendMessage(WM_MOUSEACTIVATE, (WPARAM)f.host.m_hWnd, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
        if (!c.bPress)
            continue;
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

// Without a shared tip window the cell's tool tip goes into the grid's tool-tip control, the
// grid's whole window as its tool, while the pointer moves through the grid's translation.
TEST(GridWndWindowMessages, WithoutASharedTipTheCellFillsTheToolTipControl)
{
    MessagesFixture f;
    HWND hTip = nullptr;
    ASSERT_TRUE(f.OpenWithCellTip(hTip));
    auto pump = [&](auto done) { return f.PumpTranslated(done); };
    // The pointer first rests on another cell: a grid made under the pointer can have taken the
    // cell there as hovered (with its text then) before the test's text was set.
    const POINT ptOther = f.CellPoint(0, 0);
    ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(ptOther)));
    ASSERT_TRUE(pump([&] { return f.grid.m_ptLastMove.x == ptOther.x && f.grid.m_ptLastMove.y == ptOther.y; }));
    const POINT pt = f.CellPoint(3, 4);
    ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(pt)));
    ASSERT_TRUE(pump([&] { return f.grid.m_ptLastMove.x == pt.x && f.grid.m_ptLastMove.y == pt.y; }));
    // The grid's tool is its whole window; the moves that reach the grid while the pointer
    // comes to the cell (a move on its way across other cells among them) have been handled
    // once the tool holds the cell's text.
    char szText[80] = {};
    BOOL bTool = FALSE;
    pump([&] {
        TOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        ti.hwnd = f.host.m_hWnd;
        ti.uId = (UINT_PTR)f.grid.m_hWnd;
        ti.lpszText = szText;
        szText[0] = '\0';
        bTool = (BOOL)::SendMessageA(hTip, TTM_GETTOOLINFOA, 0, (LPARAM)&ti);
        return bTool && std::strcmp(szText, "Messwert") == 0;
    });
    EXPECT_TRUE(bTool) << "the cell's tool is in the control";
    EXPECT_STREQ("Messwert", szText);
}

// Editing a cell scrolled out of view brings it into view first. A negative index is the
// focus's on its own axis; the editor opens over the cell meant.
TEST(GridWndWindowMessages, EditingACellOutOfViewScrollsItInTable)
{
    struct Case
    {
        LONG nCol, nRow;        // as passed
        LONG nCellCol, nCellRow; // the cell edited
    };
    // The focus (9, 17) lies below and right of the 400 x 300 window's view of 50 x 20 cells:
    // columns 0-7 and rows 0-14 show.
    const Case cases[] = {
        {-1, -1, 9, 17},
        {-1, 3, 9, 3},
        {1, -1, 1, 17},
        {10, 25, 10, 25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nCol) + "," + std::to_string(c.nRow));
        MessagesFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.grid.ColumnInsert(6, 6, false));
        ASSERT_TRUE(f.grid.RowInsert(10, 20, false));
        for (LONG nCol = 0; nCol < 12; ++nCol)
            for (LONG nRow = 0; nRow < 30; ++nRow)
                ASSERT_NE(nullptr, f.grid.GetCell(nCol, nRow, 0, 0, RUNTIME_CLASS(CGridTestTextCell)));
        f.grid.RecalcScrollLayout();
        f.grid.FocusSet(POINT{9, 17}, false, false, false, false);
        RECT rcWhole = {}, rcCell = {}, rcClient = {};
        f.grid.GetClientRect(&rcClient);
        const bool bShownBefore = f.grid.CellRectGet(c.nCellCol, c.nCellRow, 0, 0, rcWhole, rcCell)
                                  && rcCell.right <= rcClient.right && rcCell.bottom <= rcClient.bottom;
        ASSERT_FALSE(bShownBefore) << "the cell starts out of view";
        bool bCellShown = false;
        RECT rcEditor = {};
        telvtest::EditingScript run(f.grid.m_hWnd, [&] { return f.grid.m_hWndInplaceEditor; });
        EXPECT_TRUE(run.Edit([&] { return f.grid.EditCell(c.nCol, c.nRow, 0, 0, true, nullptr); },
                             [&](HWND hEditor) {
                                 run.OnGui([&] {
                                     bCellShown = f.grid.CellRectGet(c.nCellCol, c.nCellRow, 0, 0, rcWhole, rcCell);
                                     ::GetWindowRect(hEditor, &rcEditor);
                                     ::MapWindowPoints(nullptr, f.grid.m_hWnd, reinterpret_cast<POINT*>(&rcEditor), 2);
                                     ::DestroyWindow(hEditor);
                                 });
                             }));
        ASSERT_TRUE(bCellShown);
        const POINT ptMiddle = {(rcEditor.left + rcEditor.right) / 2, (rcEditor.top + rcEditor.bottom) / 2};
        EXPECT_TRUE(::PtInRect(&rcCell, ptMiddle)) << "the editor lies over the cell";
        EXPECT_TRUE(rcCell.left >= 0 && rcCell.top >= 0 && rcCell.right <= rcClient.right
                    && rcCell.bottom <= rcClient.bottom)
            << "the cell is in view";
    }
}

// Filling the width without horizontal scrolling: a column may be resized only as far as the
// columns after it can give or take within their limits. Three columns of 100, 150 and 150
// (limits 20-300, 50-200, 100-120) fill 400 pixels.
TEST(GridWndWindowMessages, FillingTheWidthNarrowsTheResizeRangeTable)
{
    struct Case
    {
        const char* name;
        bool bFill;
        LONG nCol;
        INT nMin, nMax;
        bool bResizable;
    };
    const Case cases[] = {
        // T 400, the later ones 150..320: at most 400 - 150, at least 400 - 320.
        {"first column", true, 0, 80, 250, true},
        // T 300, the last one 100..120.
        {"middle column", true, 1, 180, 200, true},
        // T 150, nothing after it: its own limits cut to 120..120.
        {"last column", true, 2, 120, 120, false},
        {"first column without filling", false, 0, 20, 300, true},
    };
    const INT widths[] = {100, 150, 150}, mins[] = {20, 50, 100}, maxs[] = {300, 200, 120};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PaintManagerScope pm;
        gridtest::Host host;
        CExtGridWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 200, 0));
        ASSERT_TRUE(grid.ColumnInsert(0, 3, false) && grid.RowInsert(0, 2, false));
        grid.OuterRowCountTopSet(1, false);
        for (LONG nCol = 0; nCol < 3; ++nCol)
        {
            auto* pHeader = dynamic_cast<CGridLimitsHeaderCell*>(
                grid.GetCell(nCol, 0, 0, -1, RUNTIME_CLASS(CGridLimitsHeaderCell)));
            ASSERT_NE(nullptr, pHeader);
            pHeader->m_nExtent = widths[nCol];
            pHeader->m_nMin = mins[nCol];
            pHeader->m_nMax = maxs[nCol];
        }
        if (c.bFill)
            grid.ModifyGridStyleEx(CExtGridWnd::GGSX_FILL_WIDTH, 0, false);
        for (LONG nCol = 0; nCol < 3; ++nCol)
        {
            INT nBefore = -1, nAfter = -1;
            ASSERT_EQ(widths[nCol], grid.ColumnExtentGet(nCol, nBefore, nAfter));
            ASSERT_EQ(0, nBefore + nAfter);
        }
        INT nMin = -1, nMax = -1;
        EXPECT_EQ(c.bResizable, grid.ColumnExtentRangeGet(c.nCol, nMin, nMax));
        EXPECT_EQ(c.nMin, nMin);
        EXPECT_EQ(c.nMax, nMax);
    }
}

// An editor rectangle reaching past the client area is cut to the scrollable data area for a
// cell in it; a cell of a frozen column or row keeps the rectangle it asked for. One frozen
// column on the left and one frozen row at the bottom of six by ten.
TEST(GridWndWindowMessages, EditorsOfFrozenCellsAreNotCutTable)
{
    struct Case
    {
        const char* name;
        LONG nCol, nRow;
        bool bCut;
    };
    const Case cases[] = {
        {"scrollable cell", 2, 3, true},
        {"frozen left column", 0, 3, false},
        {"frozen bottom row", 2, 9, false},
    };
    MessagesFixture f;
    ASSERT_TRUE(f.Open());
    f.grid.FrozenColumnCountLeftSet(1, false);
    f.grid.FrozenRowCountBottomSet(1, false);
    f.grid.RecalcScrollLayout();
    CExtGridCell* pCell = f.grid.GetCell(2, 3);
    ASSERT_NE(nullptr, pCell);
    RECT rcClient = {};
    f.grid.GetClientRect(&rcClient);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RECT rcAsked = {-500, -500, 5000, 5000};
        RECT rc = rcAsked;
        f.grid.OnGridCellInplaceControlAdjustRect(*pCell, nullptr, c.nCol, c.nRow, c.nCol, c.nRow, 0, 0, rc);
        if (c.bCut)
            EXPECT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= rcClient.right && rc.bottom <= rcClient.bottom
                        && !::IsRectEmpty(&rc));
        else
            EXPECT_TRUE(::EqualRect(&rc, &rcAsked));
    }
}

// A plain press on a data cell of a grid without a drag bit selects the cell; only the
// extending bit (0x10000000) with a span bit tracks the press, and the drag with the button held
// moves the area's far corner along the spanned axes. The fixture's own style (cells, no span,
// no extending bit) tracks nothing, which is why its presses leave the state at 0.
TEST(GridWndWindowMessages, DraggingOverCellsExtendsTheSelectionTable)
{
    struct Case
    {
        const char* name;
        DWORD dwAdd;
        POINT ptFrom, ptTo; // cells
        bool bTracks;
        CRect rcAfter;
    };
    const Case cases[] = {
        {"both spans, down and right", 0x10000000 | 0x800 | 0x8000, {1, 2}, {3, 5}, true, CRect(1, 2, 3, 5)},
        {"both spans, up and left", 0x10000000 | 0x800 | 0x8000, {3, 5}, {1, 2}, true, CRect(3, 5, 1, 2)},
        {"rows only", 0x10000000 | 0x800, {1, 2}, {3, 5}, true, CRect(1, 2, 1, 5)},
        {"columns only", 0x10000000 | 0x8000, {1, 2}, {3, 5}, true, CRect(1, 2, 3, 2)},
        {"spans without the extending bit", 0x800 | 0x8000, {1, 2}, {3, 5}, false, CRect(1, 2, 1, 2)},
        {"the extending bit without a span", 0x10000000, {1, 2}, {3, 5}, false, CRect(1, 2, 1, 2)},
        {"plain cell selection", 0, {1, 2}, {3, 5}, false, CRect(1, 2, 1, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MessagesFixture f;
        ASSERT_TRUE(f.Open());
        f.grid.ModifyScrollItemStyle(c.dwAdd, 0, false);
        ASSERT_TRUE(f.Press(f.CellPoint(c.ptFrom.x, c.ptFrom.y)));
        EXPECT_EQ(std::vector<CRect>{CRect(c.ptFrom.x, c.ptFrom.y, c.ptFrom.x, c.ptFrom.y)},
                  gridtest::SelectionAreas(f.grid));
        EXPECT_EQ(c.bTracks, f.grid.MouseState() != 0);
        EXPECT_EQ(c.bTracks, ::GetCapture() == f.grid.m_hWnd);
        // Over a middle cell first, then the target: the move is heard by the grid either way
        // (it holds the capture, or the pointer is over it).
        const POINT ptMid = f.CellPoint(2, 4);
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(ptMid)));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_ptLastMove.x == ptMid.x && f.grid.m_ptLastMove.y == ptMid.y; }));
        const POINT ptTo = f.CellPoint(c.ptTo.x, c.ptTo.y);
        ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(ptTo)));
        ASSERT_TRUE(gridtest::Wait([&] { return f.grid.m_ptLastMove.x == ptTo.x && f.grid.m_ptLastMove.y == ptTo.y; }));
        const int nReleases = f.grid.m_nReleases;
        ASSERT_TRUE(f.Release());
        ASSERT_GT(f.grid.m_nReleases, nReleases) << "the release did not reach the grid";
        EXPECT_EQ(std::vector<CRect>{c.rcAfter}, gridtest::SelectionAreas(f.grid));
        EXPECT_EQ(0, f.grid.MouseState());
        EXPECT_NE(f.grid.m_hWnd, ::GetCapture());
    }
}

// The tool-tip control hears the pointer only through the grid's translation: once the cell's
// tool is in the control, a further move within the cell, offered to the translation, brings the
// tip up after the control's own delay.
TEST(GridWndWindowMessages, TheRelayedMovesBringUpTheToolTipControl)
{
    MessagesFixture f;
    HWND hTip = nullptr;
    ASSERT_TRUE(f.OpenWithCellTip(hTip));
    auto pump = [&](auto done) { return f.PumpTranslated(done); };
    const POINT pt = f.CellPoint(3, 4);
    ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(pt)));
    ASSERT_TRUE(pump([&] { return f.grid.m_ptLastMove.x == pt.x && f.grid.m_ptLastMove.y == pt.y; }));
    EXPECT_FALSE(::IsWindowVisible(hTip));
    const POINT pt2 = POINT{pt.x + 2, pt.y + 1};
    ASSERT_TRUE(telvtest::MoveMouse(f.grid.Screen(pt2)));
    ASSERT_TRUE(pump([&] { return f.grid.m_ptLastMove.x == pt2.x && f.grid.m_ptLastMove.y == pt2.y; }));
    EXPECT_TRUE(pump([&] { return ::IsWindowVisible(hTip) != FALSE; })) << "the tool-tip control stayed hidden";
}

// TTN_SHOW from the grid's own tool tip: the tool tip hears a position change that keeps its
// place, size and z-order (raising it under the pointer would take a held drag's release);
// the same notice from another window reaches the tool tip not at all.
WNDPROC g_pfnTipProc = nullptr;
std::vector<UINT> g_tipPosFlags;
LRESULT CALLBACK GridTipSpyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGING)
        g_tipPosFlags.push_back(reinterpret_cast<const WINDOWPOS*>(lParam)->flags);
    return ::CallWindowProcA(g_pfnTipProc, hWnd, message, wParam, lParam);
}

TEST(GridWndWindowMessages, TheOwnToolTipShowingKeepsItsPlaceTable)
{
    struct Case
    {
        const char* name;
        bool bFromTheToolTip;
        size_t nChanges;
    };
    const Case cases[] = {
        {"from the own tool tip", true, 1},
        {"from another window", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MessagesFixture f;
        ASSERT_TRUE(f.Open(0, 0x1000000));
        f.grid.TipStylesSet(0, 0);
        const HWND hTip = f.grid.ToolTipHwnd();
        ASSERT_NE(nullptr, hTip);
        RECT rcBefore = {};
        ::GetWindowRect(hTip, &rcBefore);
        const HWND hNextBefore = ::GetWindow(hTip, GW_HWNDNEXT);
        g_tipPosFlags.clear();
        g_pfnTipProc = (WNDPROC)::SetWindowLongPtrA(hTip, GWLP_WNDPROC, (LONG_PTR)&GridTipSpyProc);
        NMHDR hdr = {};
        hdr.hwndFrom = c.bFromTheToolTip ? hTip : f.edit.m_hWnd;
        hdr.code = TTN_SHOW;
        f.grid.SendMessage(WM_NOTIFY, 0, (LPARAM)&hdr);
        ::SetWindowLongPtrA(hTip, GWLP_WNDPROC, (LONG_PTR)g_pfnTipProc);
        ASSERT_EQ(c.nChanges, g_tipPosFlags.size());
        if (c.nChanges > 0)
        {
            const UINT nKeep = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
            EXPECT_EQ(nKeep, g_tipPosFlags[0] & nKeep);
        }
        RECT rcAfter = {};
        ::GetWindowRect(hTip, &rcAfter);
        EXPECT_TRUE(::EqualRect(&rcBefore, &rcAfter));
        EXPECT_EQ(hNextBefore, ::GetWindow(hTip, GW_HWNDNEXT));
    }
}

// A press in a grid inside an MDI child that is not the active one, with the click-focus mode
// that takes the focus: the child is activated and the grid gets the focus. With real input the
// window manager activates the child on its own as well; a press posted to the grid (no window
// manager involved) shows that the grid activates its child itself.
TEST(GridWndWindowMessages, APressActivatesTheGridsMdiChildTable)
{
    struct Case
    {
        const char* name;
        bool bRealInput;
    };
    const Case cases[] = {
        {"real input", true},
        {"a press posted to the grid", false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host unused; // makes sure the application object exists
        ASSERT_TRUE(unused.Open(10, 10));
        unused.ShowWindow(SW_HIDE);
        CMdiTestFrame frame;
        ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 700, 520)));
        CMdiTestChild first, second;
        ASSERT_TRUE(second.Create(nullptr, "Zwei", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 300),
                                  &frame));
        GridMessagesWnd grid;
        ASSERT_TRUE(grid.Create(&second, CRect(0, 0, 300, 250), 7, 0x0A | 0x1000, WS_CHILD | WS_VISIBLE));
        grid.DefaultColumnWidthSet(50, false);
        grid.DefaultRowHeightSet(20, false);
        ASSERT_TRUE(grid.ColumnInsert(0, 4, false) && grid.RowInsert(0, 5, false));
        grid.ClickFocusModeSet(MA_ACTIVATE);
        ASSERT_TRUE(first.Create(nullptr, "Eins", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                 CRect(330, 0, 640, 300), &frame));
        frame.MDIActivate(&first);
        first.SetFocus();
        ASSERT_TRUE(gridtest::Activate(frame));
        ASSERT_TRUE(gridtest::Wait([&] { return frame.MDIGetActive() == &first; }));
        ASSERT_NE(grid.m_hWnd, ::GetFocus());

        const int nPresses = grid.m_nPresses;
        const POINT pt = {75, 30};
        if (c.bRealInput)
        {
            ASSERT_TRUE(telvtest::MoveMouse(grid.Screen(pt)));
            ASSERT_TRUE(MessagesSendButton(MOUSEEVENTF_LEFTDOWN) && MessagesSendButton(MOUSEEVENTF_LEFTUP));
        }
        else
        {
            grid.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            grid.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        }
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nPresses > nPresses && grid.m_nReleases > 0; }));
        EXPECT_EQ((CMDIChildWnd*)&second, frame.MDIGetActive());
        EXPECT_EQ(grid.m_hWnd, ::GetFocus());
        grid.DestroyWindow();
        first.DestroyWindow();
        second.DestroyWindow();
        frame.DestroyWindow();
    }
}
