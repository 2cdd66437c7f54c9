// The grid's editing loop while no message waits: it gives the cell its idle calls.
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

// A text cell that writes down its idle calls and asks for more until the count 2.
class CIdleRecordingCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CIdleRecordingCell)
public:
    explicit CIdleRecordingCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnInplaceControlIdle(HWND, CExtGridBaseWnd&, LONG nIdleCount) override
    {
        std::lock_guard<std::mutex> g(s_lock);
        s_counts.push_back(nIdleCount);
        return nIdleCount < 2;
    }
    static std::mutex s_lock;
    static std::vector<LONG> s_counts;
};
IMPLEMENT_DYNCREATE(CIdleRecordingCell, CGridTestTextCell)
std::mutex CIdleRecordingCell::s_lock;
std::vector<LONG> CIdleRecordingCell::s_counts;

namespace
{
class IdleGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
};

struct IdleFixture
{
    PaintManagerScope pm;
    gridtest::Host host;
    IdleGrid grid;

    ~IdleFixture()
    {
        if (grid.m_hWnd != nullptr)
            grid.DestroyWindow();
    }
    bool Open(CRuntimeClass* pCellClass)
    {
        if (!host.OpenWith(grid, 500, 200, 0x0A | 0x1000))
            return false;
        grid.DefaultColumnWidthSet(200, false);
        grid.DefaultRowHeightSet(24, false);
        if (!grid.ColumnInsert(-1, 2, false) || !grid.RowInsert(-1, 2, false))
            return false;
        CExtGridCell* pCell = grid.GetCell(1, 1, 0, 0, pCellClass);
        if (pCell == nullptr)
            return false;
        pCell->TextSet("alt");
        grid.RecalcScrollLayout();
        return gridtest::Activate(host);
    }
    CString Text()
    {
        CString s;
        if (CExtGridCell* p = grid.GetCell(1, 1))
            p->TextGet(s);
        return s;
    }
    bool Edit(const std::function<void(telvtest::EditingScript&, HWND)>& script)
    {
        grid.FocusSet(POINT{1, 1}, false, false);
        telvtest::EditingScript run(grid.m_hWnd, [this] { return grid.m_hWndInplaceEditor; });
        return run.Edit([&] { return grid.EditCell(1, 1, 0, 0, true, nullptr); },
                        [&](HWND hEditor) { script(run, hEditor); });
    }
};

} // namespace

// While the queue is empty the cell's idle operation is called with the counts 0, 1, 2, ... for
// as long as it asks for more; each idle time starts again at 0.
TEST(GridInplaceLoopIdle, CellIdleCallsCountFromZero)
{
    {
        std::lock_guard<std::mutex> g(CIdleRecordingCell::s_lock);
        CIdleRecordingCell::s_counts.clear();
    }
    IdleFixture f;
    ASSERT_TRUE(f.Open(RUNTIME_CLASS(CIdleRecordingCell)));
    EXPECT_TRUE(f.Edit([&](telvtest::EditingScript& run, HWND) {
        // Two idle times: one before a key and one after it.
        run.WaitFor([] {
            std::lock_guard<std::mutex> g(CIdleRecordingCell::s_lock);
            return CIdleRecordingCell::s_counts.size() >= 3;
        });
        gridtest::Tap(VK_SHIFT);
        run.Sync();
        run.WaitFor([] {
            std::lock_guard<std::mutex> g(CIdleRecordingCell::s_lock);
            return CIdleRecordingCell::s_counts.size() >= 6;
        });
        gridtest::Tap(VK_ESCAPE);
        run.Sync();
    }));
    std::vector<LONG> counts;
    {
        std::lock_guard<std::mutex> g(CIdleRecordingCell::s_lock);
        counts = CIdleRecordingCell::s_counts;
    }
    ASSERT_GE(counts.size(), 6u);
    // Every run of calls is 0, 1, 2 (the third answer asks for no more), unless a message
    // came in between.
    for (size_t i = 0; i < counts.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_LE(counts[i], 2);
        if (i == 0 || counts[i - 1] == 2)
        {
            EXPECT_EQ(0, counts[i]);
        }
        else
        {
            EXPECT_TRUE(counts[i] == 0 || counts[i] == counts[i - 1] + 1);
        }
    }
}
