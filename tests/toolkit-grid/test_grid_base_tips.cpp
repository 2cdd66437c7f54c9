// The grid base window's tip windows: cancel mode hides the shared and the own tip and
// forgets the pending expansion; the delay before an expansion runs on the window's timer.
#include <CExtGridBaseWnd.h>
#include <PaintManagerScope.h>
#include <MouseMover.h>
#include <PumpUntil.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
class GridTipsHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridTipsTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "GridTipsHost", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 400, 300,
                        nullptr, nullptr) != FALSE;
    }
    ~GridTipsHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// Records the timers that reach the window and lets the test set the pending expansion.
class GridTipsWnd : public CExtGridBaseWnd
{
public:
    UINT m_nTimerSeen = 0;
    HWND ToolTipGet() const { return m_wndToolTip.GetSafeHwnd(); }
    void TipPendingSet(LONG nColNo, LONG nRowNo)
    {
        m_htTipPending.Empty();
        m_htTipPending.m_dwAreaFlags = CExtGridHitTestRecord::INNER;
        m_htTipPending.m_nColNo = nColNo;
        m_htTipPending.m_nRowNo = nRowNo;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && m_nTimerSeen == 0)
        {
            m_nTimerSeen = (UINT)wParam;
            ::KillTimer(m_hWnd, wParam);
            return 0;
        }
        return CExtGridBaseWnd::WindowProc(message, wParam, lParam);
    }
};

// Writes down the cells whose content the tip-delay timer expands at once.
class GridTipsExpandWnd : public CExtGridBaseWnd
{
public:
    std::vector<POINT> m_expanded;
    bool ExpandDelayStart(const CExtGridHitTestRecord& ht, UINT nDelay) override
    {
        if (nDelay == 0)
        {
            m_expanded.push_back(POINT{ht.m_nColNo, ht.m_nRowNo});
            return true;
        }
        return CExtGridBaseWnd::ExpandDelayStart(ht, nDelay);
    }
    void TipPendingSet(LONG nColNo, LONG nRowNo)
    {
        m_htTipPending.Empty();
        m_htTipPending.m_dwAreaFlags = CExtGridHitTestRecord::INNER;
        m_htTipPending.m_nColNo = nColNo;
        m_htTipPending.m_nRowNo = nRowNo;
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
    GridTipsHost host;
    GridTipsWnd grid;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 7, 0x0A, WS_CHILD | WS_VISIBLE));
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
    ASSERT_TRUE(telvtest::PumpUntil([&] { return GridTipsShown(*pShared) && GridTipsShown(grid.OwnTipWndGet()); },
                                    5000));
    grid.TipPendingSet(1, 2);
    ASSERT_FALSE(grid.TipPendingGet().IsEmpty());

    grid.PostMessage(WM_CANCELMODE);
    EXPECT_TRUE(telvtest::PumpUntil(
        [&] {
            return !GridTipsShown(*pShared) && !GridTipsShown(grid.OwnTipWndGet()) && grid.TipPendingGet().IsEmpty();
        },
        5000));
}

TEST(GridBaseTips, TheExpansionDelayRunsOnTheWindowsTimer)
{
    PaintManagerScope pm;
    GridTipsHost host;
    GridTipsWnd grid;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 7, 0x0A, WS_CHILD | WS_VISIBLE));
    CExtGridHitTestRecord ht;
    EXPECT_FALSE(grid.ExpandDelayStart(ht, 0)); // no delay: nothing to wait for
    ASSERT_TRUE(grid.ExpandDelayStart(ht, 10));
    EXPECT_TRUE(telvtest::PumpUntil([&] { return grid.m_nTimerSeen != 0; }, 5000));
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
        GridTipsHost host;
        GridTipsExpandWnd grid;
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 7, 0x0A, WS_CHILD | WS_VISIBLE));
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(3, false);
        grid.ModifyScrollItemStyleEx(c.dwStyleEx, 0, false);
        host.SetForegroundWindow();
        ASSERT_TRUE(telvtest::PumpUntil([&] { return ::GetActiveWindow() == host.m_hWnd; }, 5000));
        POINT pt = {100, 30};
        grid.ClientToScreen(&pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        grid.TipPendingSet(c.nCol, c.nRow);
        CExtGridHitTestRecord ht;
        ASSERT_TRUE(grid.ExpandDelayStart(ht, 10));
        if (c.bExpands)
        {
            ASSERT_TRUE(telvtest::PumpUntil([&] { return !grid.m_expanded.empty(); }, 5000));
            EXPECT_EQ(1, grid.m_expanded[0].x);
            EXPECT_EQ(1, grid.m_expanded[0].y);
            EXPECT_FALSE(grid.TipPendingGet().IsEmpty());
        }
        else
        {
            // The pending cell is forgotten once the timer has come.
            ASSERT_TRUE(telvtest::PumpUntil([&] { return grid.TipPendingGet().IsEmpty(); }, 5000));
            EXPECT_TRUE(grid.m_expanded.empty());
        }
    }
}

TEST(GridBaseTips, ANewWindowMakesItsToolTipControl)
{
    PaintManagerScope pm;
    GridTipsHost host;
    GridTipsWnd grid;
    ASSERT_TRUE(host.Open());
    EXPECT_EQ(nullptr, grid.ToolTipGet());
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 7, 0x0A, WS_CHILD | WS_VISIBLE));
    const HWND hTip = grid.ToolTipGet();
    ASSERT_NE(nullptr, hTip);
    char szClass[64] = {};
    ::GetClassNameA(hTip, szClass, sizeof(szClass));
    EXPECT_STREQ("tooltips_class32", szClass);
}
