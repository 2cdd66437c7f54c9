// The grid's editing loop keeps the queue's order: a message that ends the loop stays in its
// place, so the window it is for gets it after the editing is over and before everything that
// was queued behind it. The three messages are queued in one go on the editing thread while the
// loop runs: a first notification, which the grid's message filter lets through at once with the
// thread's own pump (so the loop, having looked at it, finds the next message of that window
// and number in its place); then the message of the case; then a later notification.
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{
const UINT kFirstId = 0x7E61, kCaseId = 0x7E62, kLaterId = 0x7E63;

// A command of the table as the host got it, and whether the editing loop ran then.
struct OrderArrival
{
    UINT nId;
    bool bLoopRunning;
    bool operator==(const OrderArrival& o) const { return nId == o.nId && bLoopRunning == o.bLoopRunning; }
};

std::ostream& operator<<(std::ostream& os, const OrderArrival& a)
{
    return os << "{" << std::hex << a.nId << std::dec << (a.bLoopRunning ? ", in the loop}" : ", after it}");
}

class OrderGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
    HWND m_hWndHost = nullptr;

protected:
    // The first notification goes through at once: taken from the queue and dispatched by the
    // filter itself, which leaves the rest to the loop.
    bool InplaceFilterMessage(MSG& msg, bool& bRemove, CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo,
                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                              const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcControl) override
    {
        if (msg.hwnd == m_hWndHost && msg.message == WM_COMMAND && LOWORD(msg.wParam) == kFirstId)
        {
            MSG msgNow;
            if (::PeekMessageA(&msgNow, m_hWndHost, WM_COMMAND, WM_COMMAND, PM_REMOVE))
                ::DispatchMessageA(&msgNow);
        }
        return CExtGridWnd::InplaceFilterMessage(msg, bRemove, cell, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo,
                                                 nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcControl);
    }
};

class OrderHost : public gridtest::Host
{
public:
    OrderGrid* m_pGrid = nullptr;
    std::mutex m_lock;
    std::vector<OrderArrival> m_got;

    std::vector<OrderArrival> Got()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_got;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) >= kFirstId && LOWORD(wParam) <= kLaterId)
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_got.push_back({LOWORD(wParam), m_pGrid != nullptr && m_pGrid->InplaceLoopRunning()});
            return 0;
        }
        return gridtest::Host::WindowProc(message, wParam, lParam);
    }
};
} // namespace

TEST(GridInplaceLoopEndings, AnEndingKeepsItsPlaceInTheQueueTable)
{
    struct Case
    {
        const char* szWhat;
        WORD nCaseCode; // the notification code (high word) of the case's command
        bool bEnds;
        std::vector<OrderArrival> order;
    } cases[] = {
        {"menu command: ends, handled before the later notification", 0, true,
         {{kFirstId, true}, {kCaseId, false}, {kLaterId, false}}},
        {"accelerator command: ends, handled before the later notification", 1, true,
         {{kFirstId, true}, {kCaseId, false}, {kLaterId, false}}},
        {"a control's notification: handled in the loop, in its turn", EN_CHANGE, false,
         {{kFirstId, true}, {kCaseId, true}, {kLaterId, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        PaintManagerScope pm;
        OrderHost host;
        OrderGrid grid;
        host.m_pGrid = &grid;
        ASSERT_TRUE(host.OpenWith(grid, 500, 200, 0x0A | 0x1000));
        grid.m_hWndHost = host.m_hWnd;
        grid.DefaultColumnWidthSet(200, false);
        grid.DefaultRowHeightSet(24, false);
        ASSERT_TRUE(grid.ColumnInsert(-1, 2, false) && grid.RowInsert(-1, 2, false));
        CExtGridCell* pCell = grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("abc");
        grid.RecalcScrollLayout();
        ASSERT_TRUE(gridtest::Activate(host));
        grid.FocusSet(POINT{1, 1}, false, false);

        bool bStillEditing = false;
        telvtest::EditingScript run(grid.m_hWnd, [&] { return grid.m_hWndInplaceEditor; });
        const bool bEdited = run.Edit([&] { return grid.EditCell(1, 1, 0, 0, true, "xy"); },
                                      [&](HWND hEditor) {
                                          // Queued together on the editing thread, inside the loop.
                                          run.OnGui([&] {
                                              const HWND h = host.m_hWnd;
                                              ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(kFirstId, EN_CHANGE), 0);
                                              ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(kCaseId, c.nCaseCode), 0);
                                              ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(kLaterId, EN_CHANGE), 0);
                                          });
                                          if (!run.WaitFor([&] { return host.Got().size() == 3; }) || c.bEnds
                                              || !run.Sync())
                                              return;
                                          bStillEditing =
                                              grid.m_hWndInplaceEditor == hEditor && ::IsWindowVisible(hEditor);
                                          gridtest::Tap(VK_ESCAPE);
                                      });
        EXPECT_TRUE(bEdited);
        EXPECT_EQ(c.order, host.Got());
        CString strText;
        pCell->TextGet(strText);
        if (c.bEnds)
        {
            EXPECT_EQ("xy", std::string(strText)) << "the editor commits through its focus loss";
        }
        else
        {
            EXPECT_TRUE(bStillEditing);
            EXPECT_EQ("abc", std::string(strText)) << "ended by Escape";
        }
    }
}
