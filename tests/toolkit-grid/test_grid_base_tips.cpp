// The grid base window's tip windows: cancel mode hides the shared and the own tip and
// forgets the pending expansion; the delay before an expansion runs on the window's timer.
#include <CExtGridBaseWnd.h>
#include <PaintManagerScope.h>
#include <PumpUntil.h>

#include <framework/app.h>

#include <gtest/gtest.h>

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
