// Which queued messages end the grid's editing loop: a system command, a menu or accelerator
// command, the capture going to another window and a non-client click elsewhere end it, and
// stay queued for the windows they are for; a control's notification, the capture going to
// the editor and a non-client click on the editor are handled inside the loop, and the editing
// goes on. The messages come from another thread through the queue while real pointer moves
// keep the loop busy, as they would when the user moves the mouse meanwhile.
#include "GridEditingLoop.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace
{
const UINT kProbeCommand = 0x7E51;

// A message of the table as a window got it, and whether the editing loop ran at that time.
struct Arrival
{
    UINT message;
    bool bLoopRunning;
};

class EndingsGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
    std::mutex m_lock;
    std::vector<Arrival> m_editorGot;

    bool OnGridCellInplaceControlWindowProc(CExtGridCell& cell, LRESULT& lResult, UINT message, WPARAM wParam,
                                            LPARAM lParam, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        if ((message == WM_CAPTURECHANGED && (HWND)lParam == hWndEditor)
            || (message == WM_NCLBUTTONDOWN && wParam == HTNOWHERE))
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_editorGot.push_back({message, InplaceLoopRunning()});
        }
        return CExtGridWnd::OnGridCellInplaceControlWindowProc(cell, lResult, message, wParam, lParam, hWndEditor,
                                                               nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                               nColType, nRowType);
    }
};

// The host takes the table's messages for itself (nothing of them reaches the default handling)
// and writes down when it got them.
class EndingsHost : public gridtest::Host
{
public:
    EndingsGrid* m_pGrid = nullptr;
    std::mutex m_lock;
    std::vector<Arrival> m_got;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool bProbe = (message == WM_SYSCOMMAND && wParam == SC_RESTORE)
                            || (message == WM_COMMAND && LOWORD(wParam) == kProbeCommand)
                            || (message == WM_CAPTURECHANGED && lParam != 0)
                            || (message == WM_NCLBUTTONDOWN && wParam == HTNOWHERE);
        if (bProbe)
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_got.push_back({message, m_pGrid != nullptr && m_pGrid->InplaceLoopRunning()});
            return 0;
        }
        return gridtest::Host::WindowProc(message, wParam, lParam);
    }
};

struct EndingsFixture : gridtest::EditingLoopFixture<EndingsHost, EndingsGrid>
{
    bool Open()
    {
        host.m_pGrid = &grid;
        return gridtest::OpenEditingGrid(host, grid, RUNTIME_CLASS(CGridTestTextCell), "abc");
    }
    CString Text() { return gridtest::EditingGridText(grid); }
    int HostGot(UINT message, bool* pLoopRunning = nullptr)
    {
        std::lock_guard<std::mutex> g(host.m_lock);
        int n = 0;
        for (const Arrival& a : host.m_got)
            if (a.message == message)
            {
                ++n;
                if (pLoopRunning != nullptr)
                    *pLoopRunning = a.bLoopRunning;
            }
        return n;
    }
    int EditorGot(UINT message, bool* pLoopRunning = nullptr)
    {
        std::lock_guard<std::mutex> g(grid.m_lock);
        int n = 0;
        for (const Arrival& a : grid.m_editorGot)
            if (a.message == message)
            {
                ++n;
                if (pLoopRunning != nullptr)
                    *pLoopRunning = a.bLoopRunning;
            }
        return n;
    }
};
} // namespace

TEST(GridInplaceLoopEndings, QueuedMessagesTable)
{
    enum Target
    {
        ToHost,
        ToEditor
    };
    struct Case
    {
        const char* szWhat;
        UINT message;
        WPARAM wParam;
        int nLParam; // 0: 0, 1: the grid's window, 2: the editor's window
        Target target;
        bool bEnds;
    } cases[] = {
        {"system command", WM_SYSCOMMAND, SC_RESTORE, 0, ToHost, true},
        {"menu command", WM_COMMAND, MAKEWPARAM(kProbeCommand, 0), 0, ToHost, true},
        {"accelerator command", WM_COMMAND, MAKEWPARAM(kProbeCommand, 1), 0, ToHost, true},
        {"a control's notification", WM_COMMAND, MAKEWPARAM(kProbeCommand, EN_CHANGE), 1, ToHost, false},
        {"capture to the grid", WM_CAPTURECHANGED, 0, 1, ToHost, true},
        {"capture to the editor", WM_CAPTURECHANGED, 0, 2, ToEditor, false},
        {"non-client click elsewhere", WM_NCLBUTTONDOWN, HTNOWHERE, 0, ToHost, true},
        {"non-client click on the editor", WM_NCLBUTTONDOWN, HTNOWHERE, 0, ToEditor, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        EndingsFixture f;
        ASSERT_TRUE(f.Open());
        bool bStillEditing = false;
        f.grid.FocusSet(POINT{1, 1}, false, false);
        telvtest::EditingScript run(f.grid.m_hWnd, [&] { return f.grid.m_hWndInplaceEditor; });
        auto arrived = [&] { return (c.target == ToHost ? f.HostGot(c.message) : f.EditorGot(c.message)) > 0; };
        auto script = [&](HWND hEditor) {
            const LPARAM lParam = c.nLParam == 1 ? (LPARAM)f.grid.m_hWnd : c.nLParam == 2 ? (LPARAM)hEditor : 0;
            gridtest::PointerMovesOver(hEditor, 16);
            ::PostMessageA(c.target == ToHost ? f.host.m_hWnd : hEditor, c.message, c.wParam, lParam);
            if (!run.WaitFor(arrived) || c.bEnds || !run.Sync())
                return;
            bStillEditing = f.grid.m_hWndInplaceEditor == hEditor && ::IsWindowVisible(hEditor);
            gridtest::Tap(VK_ESCAPE);
        };
        const bool bEdited = run.Edit([&] { return f.grid.EditCell(1, 1, 0, 0, true, "xy"); }, script);
        EXPECT_TRUE(bEdited);
        bool bLoopRunning = true;
        const int nGot =
            c.target == ToHost ? f.HostGot(c.message, &bLoopRunning) : f.EditorGot(c.message, &bLoopRunning);
        EXPECT_EQ(1, nGot);
        if (c.bEnds)
        {
            // The loop left the message queued: its window got it after the editing was over,
            // and the editor committed what it showed through its focus loss.
            EXPECT_FALSE(bLoopRunning);
            EXPECT_EQ("xy", std::string(f.Text()));
        }
        else
        {
            EXPECT_TRUE(bLoopRunning);
            EXPECT_TRUE(bStillEditing);
            EXPECT_EQ("abc", std::string(f.Text())) << "ended by Escape";
        }
    }
}

// A quit request ends the editing loop and stays queued, once, with its exit code, for the
// application's own loop; the editor commits what it showed through its focus loss.
TEST(GridInplaceLoopEndings, QuitRequestStaysQueued)
{
    EndingsFixture f;
    ASSERT_TRUE(f.Open());
    f.grid.FocusSet(POINT{1, 1}, false, false);
    telvtest::EditingScript run(f.grid.m_hWnd, [&] { return f.grid.m_hWndInplaceEditor; });
    const bool bEdited = run.Edit([&] { return f.grid.EditCell(1, 1, 0, 0, true, "xy"); },
                                  [&](HWND hEditor) {
                                      gridtest::PointerMovesOver(hEditor, 16);
                                      run.OnGui([] { ::PostQuitMessage(7); });
                                      run.WaitFor([&] { return !f.grid.InplaceLoopRunning(); });
                                  });
    // Taken out here whatever happened, so that no later test meets it.
    std::vector<WPARAM> quits;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        quits.push_back(msg.wParam);
    EXPECT_TRUE(bEdited);
    EXPECT_EQ(std::vector<WPARAM>{7}, quits);
    EXPECT_EQ("xy", std::string(f.Text()));
}
