// The grid's editing loop while no message waits: it gives the cell its idle calls, and the
// thread's idle processing runs there too while the toolkit's idle switch is on.
#include "GridEditingLoop.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <ExtIdleSwitch.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <atomic>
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

// A host that counts the command-state updates the thread's idle processing sends its main
// window.
class IdleHost : public gridtest::Host
{
public:
    std::atomic<int> m_nIdleUpdates{0};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_IDLEUPDATECMDUI)
            ++m_nIdleUpdates;
        return gridtest::Host::WindowProc(message, wParam, lParam);
    }
};

struct IdleFixture : gridtest::EditingLoopFixture<IdleHost, IdleGrid>
{
    bool Open(CRuntimeClass* pCellClass)
    {
        return gridtest::OpenEditingGrid(host, grid, pCellClass, "alt");
    }
    CString Text() { return gridtest::EditingGridText(grid); }
    bool Edit(const std::function<void(telvtest::EditingScript&, HWND)>& script)
    {
        return gridtest::EditWithScript(grid, 1, 1, nullptr, script);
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

namespace
{
// The thread's main window and the idle switch as a test sets them, put back when it ends.
struct IdleSwitchScope
{
    CWinThread* pThread = AfxGetThread();
    CWnd* pMainBefore = pThread != nullptr ? pThread->m_pMainWnd : nullptr;
    IdleSwitchScope(bool bOn, CWnd* pMain)
    {
        ToolkitIdleSwitchSet(bOn);
        if (pThread != nullptr)
            pThread->m_pMainWnd = pMain;
    }
    ~IdleSwitchScope()
    {
        ToolkitIdleSwitchSet(false);
        if (pThread != nullptr)
            pThread->m_pMainWnd = pMainBefore;
    }
};
} // namespace

// The switch is off at the start. While it is off the editing loop runs no idle processing of
// the thread (the main window's command states wait for the editing's end); while it is on the
// thread's idle processing runs in the loop's idle times, after the cell's.
TEST(GridInplaceLoopIdle, ThreadIdleProcessingFollowsTheSwitchTable)
{
    EXPECT_FALSE(ToolkitIdleSwitchGet()) << "off at the start";
    for (bool bOn : {false, true})
    {
        SCOPED_TRACE(bOn ? "on" : "off");
        {
            std::lock_guard<std::mutex> g(CIdleRecordingCell::s_lock);
            CIdleRecordingCell::s_counts.clear();
        }
        IdleFixture f;
        ASSERT_TRUE(f.Open(RUNTIME_CLASS(CIdleRecordingCell)));
        IdleSwitchScope scope(bOn, &f.host);
        ASSERT_NE(nullptr, scope.pThread);
        int nDuringEditing = -1;
        EXPECT_TRUE(f.Edit([&](telvtest::EditingScript& run, HWND) {
            f.host.m_nIdleUpdates = 0;
            // Two idle times of the loop, one before a key and one after it.
            run.WaitFor([] {
                std::lock_guard<std::mutex> g(CIdleRecordingCell::s_lock);
                return CIdleRecordingCell::s_counts.size() >= 3;
            });
            gridtest::Tap(VK_SHIFT);
            run.Sync();
            const size_t nCalls = [] {
                std::lock_guard<std::mutex> g(CIdleRecordingCell::s_lock);
                return CIdleRecordingCell::s_counts.size();
            }();
            run.WaitFor([&] {
                std::lock_guard<std::mutex> g(CIdleRecordingCell::s_lock);
                return CIdleRecordingCell::s_counts.size() >= nCalls + 3;
            });
            if (bOn)
                run.WaitFor([&] { return f.host.m_nIdleUpdates >= 2; });
            nDuringEditing = f.host.m_nIdleUpdates;
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }));
        if (bOn)
        {
            EXPECT_GE(nDuringEditing, 2);
        }
        else
        {
            EXPECT_EQ(0, nDuringEditing);
        }
    }
}
