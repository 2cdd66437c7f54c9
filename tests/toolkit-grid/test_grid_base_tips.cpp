// The grid base window's tip windows: cancel mode hides the shared and the own tip and
// forgets the pending expansion; the delay before an expansion runs on the window's timer and
// starts again for each cell the pointer moves onto.
#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <PaintManagerScope.h>
#include <MouseMover.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The pending expansion set by the test, the hover record and the content-expand pop-up.
class GridTipsBaseWnd : public CExtGridBaseWnd
{
public:
    void TipPendingSet(LONG nColNo, LONG nRowNo)
    {
        m_htTipPending.Empty();
        m_htTipPending.m_dwAreaFlags = CExtGridHitTestRecord::INNER;
        m_htTipPending.m_nColNo = nColNo;
        m_htTipPending.m_nRowNo = nRowNo;
    }
    const CExtGridHitTestRecord& HoverRecord() const { return m_htHover; }
    HWND ExpandHwnd() const { return m_wndContentExpand.GetSafeHwnd(); }
    // The last mouse move the window has handled.
    POINT m_ptLastMove = {-100, -100};
    // A real move to the client point, from a point of no cell; true once the window has
    // handled the move there.
    bool MoveMouseTo(POINT pt)
    {
        for (const POINT ptTo : {POINT{250, 150}, pt})
        {
            POINT ptScreen = ptTo;
            ClientToScreen(&ptScreen);
            if (!telvtest::MoveMouse(ptScreen)
                || !gridtest::Wait([&] { return m_ptLastMove.x == ptTo.x && m_ptLastMove.y == ptTo.y; }))
                return false;
        }
        return true;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtGridBaseWnd::WindowProc(message, wParam, lParam);
        if (message == WM_MOUSEMOVE)
            m_ptLastMove = POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        return lResult;
    }
};

// Records the timers that reach the window and lets the test set the pending expansion.
class GridTipsWnd : public GridTipsBaseWnd
{
public:
    UINT m_nTimerSeen = 0;
    HWND ToolTipGet() const { return m_wndToolTip.GetSafeHwnd(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && m_nTimerSeen == 0)
        {
            m_nTimerSeen = (UINT)wParam;
            ::KillTimer(m_hWnd, wParam);
            return 0;
        }
        return GridTipsBaseWnd::WindowProc(message, wParam, lParam);
    }
};

// Writes down the cells whose content the tip-delay timer expands at once, and the delays the
// pointer's moves start.
class GridTipsExpandWnd : public GridTipsBaseWnd
{
public:
    std::vector<POINT> m_expanded;
    std::vector<UINT> m_delays;
    bool ExpandDelayStart(const CExtGridHitTestRecord& ht, UINT nDelay) override
    {
        if (nDelay == 0)
        {
            m_expanded.push_back(POINT{ht.m_nColNo, ht.m_nRowNo});
            return true;
        }
        m_delays.push_back(nDelay);
        return GridTipsBaseWnd::ExpandDelayStart(ht, nDelay);
    }
};

// The wheel messages that reached the window (the sign that the wheel's input arrived) and the
// content-expand pop-up's requests to paint a cell into it.
class GridTipsWheelWnd : public GridTipsBaseWnd
{
public:
    int m_nWheels = 0;
    int m_nPaintRequests = 0;
    // The hover record as the first wheel message left it.
    CExtGridHitTestRecord m_htAfterWheel;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = GridTipsBaseWnd::WindowProc(message, wParam, lParam);
        if (message == WM_MOUSEWHEEL && m_nWheels++ == 0)
            m_htAfterWheel = HoverRecord();
        if (message == CExtContentExpandWnd::g_nMsgPaintItemContent && message != 0)
            ++m_nPaintRequests;
        return lResult;
    }
};

bool GridTipsShown(CExtPopupMenuTipWnd& wnd)
{
    return wnd.GetSafeHwnd() != nullptr && ::IsWindowVisible(wnd.GetSafeHwnd());
}
} // namespace

TEST(GridBaseTips, CancelModeHidesBothTipsAndForgetsThePendingExpansion)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridTipsWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A, 0, 400, 300));
    grid.ColumnCountSet(3, false);
    grid.RowCountSet(3, false);
    CExtPopupMenuTipWnd* pShared = grid.TipWndGet();
    ASSERT_NE(nullptr, pShared);
    RECT rcGrid;
    grid.GetWindowRect(&rcGrid);
    pShared->SetText("Kopf");
    ASSERT_TRUE(pShared->Show(&grid, RECT{rcGrid.left, rcGrid.top, rcGrid.left + 64, rcGrid.top + 20}, true));
    grid.OwnTipWndGet().SetText("Zelle");
    ASSERT_TRUE(grid.OwnTipWndGet().Show(&grid, RECT{rcGrid.left + 64, rcGrid.top + 20, rcGrid.left + 128,
                                                     rcGrid.top + 40}, true));
    ASSERT_TRUE(gridtest::Wait([&] { return GridTipsShown(*pShared) && GridTipsShown(grid.OwnTipWndGet()); }));
    grid.TipPendingSet(1, 2);
    ASSERT_FALSE(grid.TipPendingGet().IsEmpty());

    grid.PostMessage(WM_CANCELMODE);
    EXPECT_TRUE(gridtest::Wait(
        [&] {
            return !GridTipsShown(*pShared) && !GridTipsShown(grid.OwnTipWndGet()) && grid.TipPendingGet().IsEmpty();
        }));
}

TEST(GridBaseTips, TheExpansionDelayRunsOnTheWindowsTimer)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridTipsWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A, 0, 400, 300));
    CExtGridHitTestRecord ht;
    EXPECT_FALSE(grid.ExpandDelayStart(ht, 0)); // no delay: nothing to wait for
    ASSERT_TRUE(grid.ExpandDelayStart(ht, 10));
    EXPECT_TRUE(gridtest::Wait([&] { return grid.m_nTimerSeen != 0; }));
    EXPECT_EQ(653u, grid.m_nTimerSeen); // the tip-delay timer
}

// Three columns of 64 and three rows of 20; the pointer rests on cell (1, 1). When the delay
// ends, the pending cell expands only while the pointer is still on it and the style asks for
// tips or expansion; otherwise the pending cell is forgotten.
TEST(GridBaseTips, TheDelayExpandsThePendingCellUnderThePointer)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        LONG nCol, nRow;
        bool bExpands;
    };
    const Case cases[] = {
        {"the pointer on the pending cell", 0x2000000, 1, 1, true},
        {"the pointer on another cell", 0x2000000, 2, 1, false},
        {"no tip or expansion style", 0, 1, 1, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridTipsExpandWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A, 0, 400, 300));
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(3, false);
        grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        ASSERT_TRUE(gridtest::Activate(host));
        ASSERT_TRUE(grid.MoveMouseTo(POINT{100, 30}));
        grid.TipPendingSet(c.nCol, c.nRow);
        CExtGridHitTestRecord ht;
        ASSERT_TRUE(grid.ExpandDelayStart(ht, 10));
        if (c.bExpands)
        {
            ASSERT_TRUE(gridtest::Wait([&] { return !grid.m_expanded.empty(); }));
            EXPECT_EQ(1, grid.m_expanded[0].x);
            EXPECT_EQ(1, grid.m_expanded[0].y);
            EXPECT_FALSE(grid.TipPendingGet().IsEmpty());
        }
        else
        {
            // The pending cell is forgotten once the timer has come.
            ASSERT_TRUE(gridtest::Wait([&] { return grid.TipPendingGet().IsEmpty(); }));
            EXPECT_TRUE(grid.m_expanded.empty());
        }
    }
}

TEST(GridBaseTips, ANewWindowMakesItsToolTipControl)
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridTipsWnd grid;
    ASSERT_TRUE(host.Open(400, 300));
    EXPECT_EQ(nullptr, grid.ToolTipGet());
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 7, 0x0A, WS_CHILD | WS_VISIBLE));
    const HWND hTip = grid.ToolTipGet();
    ASSERT_NE(nullptr, hTip);
    char szClass[64] = {};
    ::GetClassNameA(hTip, szClass, sizeof(szClass));
    EXPECT_STREQ("tooltips_class32", szClass);
}

// The content-expand pop-up the grid keeps is what it answers while its extended style asks for
// expansion over some area; without such a bit there is none and the tool-tip control serves.
TEST(GridBaseTips, TheContentExpandPopupIsTheGridsWhileExpansionIsAsked)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        bool bExpand;
    };
    const Case cases[] = {
        {"no tips", 0, false},
        {"tips at once only", 0x10F0000, false},
        {"inner cells expand", 0x2000000, true},
        {"left headers expand", 0x100000, true},
        {"bottom headers expand", 0x800000, true},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridTipsWheelWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A, 0, 400, 300));
        grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        CExtContentExpandWnd* pExpand = grid.GetContentExpandWnd();
        EXPECT_EQ(c.bExpand, pExpand != nullptr);
        if (pExpand == nullptr)
            continue;
        // A real pop-up over cell (1, 1), owned by the grid.
        ASSERT_TRUE(pExpand->Activate(RECT{64, 20, 128, 40}, &grid, 0x3EFE85F));
        RECT rcPopup = {};
        ::GetWindowRect(pExpand->GetSafeHwnd(), &rcPopup);
        RECT rcGrid = {};
        grid.GetWindowRect(&rcGrid);
        EXPECT_EQ(rcGrid.left + 64, rcPopup.left);
        EXPECT_EQ(rcGrid.top + 20, rcPopup.top);
        // It asks the grid to paint the cell's content into it.
        EXPECT_TRUE(gridtest::Wait([&] { return grid.m_nPaintRequests > 0; }));
    }
}

// Thirty rows of 20 in a grid 200 high that scrolls by rows; the pointer rests on cell (1, 2)
// when the wheel turns one notch down. The pop-up that expanded cell (0, 0) goes and that cell
// is no longer pending; the hover follows the cell that came under the pointer, when hover
// tracking or tips are asked for, and with expansion over inner cells that cell is the one
// pending now (leaving the cell hovered before does not forget it).
TEST(GridBaseTips, TheWheelHidesTheExpandedContentAndMovesTheHover)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        bool bPopup;
        bool bHover;
        bool bPending;
    };
    const Case cases[] = {
        {"an expanded cell and hover tracking", 0x2000000 | 0x1, true, true, true},
        {"hover tracking alone", 0x1, false, true, false},
        {"tips at once", 0x1000000, false, true, false},
        {"neither tracking nor tips", 0, false, false, false},
    };
    UINT nLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    ASSERT_GE(nLines, 1u);
    ASSERT_LT(nLines, 8u); // the page of ten rows is not the limit
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridTipsWheelWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A, WS_VSCROLL, 400, 300));
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(30, false);
        grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        grid.RecalcScrollLayout();
        ASSERT_TRUE(gridtest::Activate(host));
        grid.SetFocus();
        ASSERT_TRUE(grid.MoveMouseTo(POINT{100, 50})); // column 1 (64..128), row 2 (40..60)
        if (c.bPopup)
        {
            ASSERT_TRUE(grid.GetContentExpandWnd()->Activate(RECT{0, 0, 64, 20}, &grid, 0x3EFE85F));
            grid.TipPendingSet(0, 0);
        }
        ASSERT_EQ(0, grid.GetScrollPosPt().y);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
        ASSERT_EQ(1u, ::SendInput(1, &in, sizeof(INPUT)));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nWheels > 0; })) << "the wheel never reached the grid";
        EXPECT_EQ((LONG)nLines, grid.GetScrollPosPt().y);
        EXPECT_EQ(nullptr, grid.ExpandHwnd());
        const CExtGridHitTestRecord& htPending = grid.TipPendingGet();
        if (c.bPending)
        {
            EXPECT_EQ(1, htPending.m_nColNo);
            EXPECT_EQ(2 + (LONG)nLines, htPending.m_nRowNo);
        }
        else
        {
            EXPECT_TRUE(htPending.IsEmpty());
        }
        const CExtGridHitTestRecord& ht = grid.HoverRecord();
        if (c.bHover)
        {
            EXPECT_TRUE(ht.IsInnerCell());
            EXPECT_EQ(1, ht.m_nColNo);
            EXPECT_EQ(2 + (LONG)nLines, ht.m_nRowNo);
        }
        else
        {
            EXPECT_TRUE(ht.IsEmpty());
        }
        if (::GetCapture() == grid.m_hWnd)
            ::ReleaseCapture();
    }
}

// A scroll step hides the pop-up that expanded a cell and forgets the pending cell; a step of
// nothing leaves both.
TEST(GridBaseTips, AScrollStepHidesTheExpandedContent)
{
    struct Case
    {
        const char* name;
        int dx, dy;
        bool bHidden;
    };
    const Case cases[] = {
        {"a row down", 0, 1, true},
        {"a column right", 1, 0, true},
        {"no step", 0, 0, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridTipsWheelWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A, WS_HSCROLL | WS_VSCROLL, 400, 300));
        grid.ColumnCountSet(20, false);
        grid.RowCountSet(30, false);
        grid.ModifyScrollItemStyleEx(0x2000000, 0, false);
        grid.RecalcScrollLayout();
        ASSERT_TRUE(grid.GetContentExpandWnd()->Activate(RECT{64, 20, 128, 40}, &grid, 0x3EFE85F));
        grid.TipPendingSet(1, 1);
        grid.ScrollBy(c.dx, c.dy);
        EXPECT_EQ(c.bHidden, grid.ExpandHwnd() == nullptr);
        EXPECT_EQ(c.bHidden, grid.TipPendingGet().IsEmpty());
    }
}

namespace
{
// The windows a wheel message was taken from the queue for.
struct GridTipsWheelLog
{
    static std::vector<HWND>* s_p;
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_p != nullptr && p->message == WM_MOUSEWHEEL)
            s_p->push_back(p->hwnd);
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
};
std::vector<HWND>* GridTipsWheelLog::s_p = nullptr;
} // namespace

// The pop-up expanding cell (1, 2) lies under the pointer when the wheel turns one notch down
// over it: the pop-up passes the wheel on to the grid, which scrolls and moves the hover to the
// cell under the pointer, (1, 2 + the lines per notch) (the wheel's point is a screen point).
TEST(GridBaseTips, TheWheelOverTheExpandedContentScrollsAtThePointer)
{
    UINT nLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    ASSERT_GE(nLines, 1u);
    ASSERT_LT(nLines, 8u);
    PaintManagerScope pm;
    gridtest::Host host;
    GridTipsWheelWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A, WS_VSCROLL, 400, 300));
    grid.ColumnCountSet(3, false);
    grid.RowCountSet(30, false);
    grid.ModifyScrollItemStyleEx(0x2000000, 0, false);
    grid.RecalcScrollLayout();
    ASSERT_TRUE(gridtest::Activate(host));
    ASSERT_TRUE(grid.MoveMouseTo(POINT{100, 50})); // column 1 (64..128), row 2 (40..60)
    POINT pt = {100, 50};
    grid.ClientToScreen(&pt);
    ASSERT_TRUE(grid.GetContentExpandWnd()->Activate(RECT{64, 40, 128, 60}, &grid, 0x3EFE85F));
    const HWND hPopup = grid.ExpandHwnd();
    ASSERT_NE(nullptr, hPopup);
    ASSERT_TRUE(gridtest::Wait([&] { return ::WindowFromPoint(pt) == hPopup; }));
    std::vector<HWND> taken;
    GridTipsWheelLog::s_p = &taken;
    struct Unhook
    {
        HHOOK h;
        ~Unhook()
        {
            ::UnhookWindowsHookEx(h);
            GridTipsWheelLog::s_p = nullptr;
        }
    } hook{::SetWindowsHookExA(WH_GETMESSAGE, &GridTipsWheelLog::Hook, nullptr, ::GetCurrentThreadId())};
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    ASSERT_EQ(1u, ::SendInput(1, &in, sizeof(INPUT)));
    ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nWheels > 0; })) << "the wheel never reached the grid";
    ASSERT_EQ(std::vector<HWND>{hPopup}, taken) << "the wheel went elsewhere than to the pop-up: "
                                                << (void*)grid.m_hWnd << " grid, " << (void*)host.m_hWnd << " host";
    EXPECT_EQ((LONG)nLines, grid.GetScrollPosPt().y);
    // As the wheel left it (a move the display makes later would hide a wrong point).
    const CExtGridHitTestRecord& ht = grid.m_htAfterWheel;
    EXPECT_TRUE(ht.IsInnerCell());
    EXPECT_EQ(1, ht.m_nColNo);
    EXPECT_EQ(2 + (LONG)nLines, ht.m_nRowNo);
    if (::GetCapture() == grid.m_hWnd)
        ::ReleaseCapture();
}

namespace
{
// Handles only the mouse messages of the thread (the timers wait) until the condition holds.
template <class TCondition>
bool GridTipsPumpMouseOnly(TCondition done)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - dwStart > 5000)
            return false;
        MSG msg;
        if (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSE);
    }
    return true;
}

// A real move to the client point; only mouse messages are handled until the window has
// handled the move there.
bool GridTipsMoveMouseOnly(GridTipsBaseWnd& grid, POINT pt)
{
    POINT ptScreen = pt;
    grid.ClientToScreen(&ptScreen);
    return telvtest::MoveMouse(ptScreen)
           && GridTipsPumpMouseOnly([&] { return grid.m_ptLastMove.x == pt.x && grid.m_ptLastMove.y == pt.y; });
}
} // namespace

// With the delayed expansion of data cells (extended bit 25) the pointer comes onto cell (1, 1)
// and, before the delay's timer is handled, onto cell (2, 1): the pending cell follows the
// pointer and, once the timers run, the content of (2, 1) alone expands; (1, 1) never does.
// Without the bit nothing is pending.
TEST(GridBaseTips, MovingOnBeforeTheDelayEndsRestartsItForTheNewCell)
{
    struct Case
    {
        const char* name;
        DWORD dwStyleEx;
        bool bExpands;
    };
    const Case cases[] = {
        {"delayed expansion of data cells", 0x2000000, true},
        {"delayed expansion of outer cells only", 0x400000, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridTipsExpandWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0x0A, 0, 400, 300));
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(3, false);
        grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        ASSERT_TRUE(gridtest::Activate(host));
        // From a point of no cell (columns of 64, rows of 20).
        ASSERT_TRUE(grid.MoveMouseTo(POINT{250, 150}));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.TipPendingGet().IsEmpty(); }));
        // The window came up under the pointer where the last test left it: the moves the
        // display sent for that point (over a cell, perhaps) are handled by now and count not.
        grid.m_delays.clear();

        for (const LONG nCol : {1, 2})
        {
            ASSERT_TRUE(GridTipsMoveMouseOnly(grid, POINT{nCol * 64 + 32, 30}));
            EXPECT_TRUE(grid.m_expanded.empty());
            const CExtGridHitTestRecord& htPending = grid.TipPendingGet();
            if (c.bExpands)
            {
                EXPECT_EQ(nCol, htPending.m_nColNo);
                EXPECT_EQ(1, htPending.m_nRowNo);
            }
            else
                EXPECT_TRUE(htPending.IsEmpty());
        }
        // Each cell the pointer comes onto starts the delay anew, at 200 ms.
        const std::vector<UINT> delays = c.bExpands ? std::vector<UINT>{200, 200} : std::vector<UINT>{};
        EXPECT_EQ(delays, grid.m_delays);
        if (!c.bExpands)
            continue;
        ASSERT_TRUE(gridtest::Wait([&] { return !grid.m_expanded.empty(); }));
        ASSERT_EQ(1u, grid.m_expanded.size());
        EXPECT_EQ(2, grid.m_expanded[0].x);
        EXPECT_EQ(1, grid.m_expanded[0].y);
    }
}
