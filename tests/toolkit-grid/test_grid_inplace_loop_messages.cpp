// The grid's editing loop and the messages it meets, through the real queue:
// - Ctrl+X and Shift+Delete with nothing selected: one cut request (a copy in a read-only cell),
//   whoever makes it; the toolkit's edit makes it itself and the clipboard stays as it was.
// - The system's notices (colours, activation, cancel mode), a context menu elsewhere
//   and the editor's own focus loss end the loop and stay queued; a context menu for the editor
//   and another window's focus loss are handled inside it.
// - A message taken away behind the loop's back between its look and its take: the loop decides
//   on what the take handed out instead; one that ends the loop is kept and handled after the
//   editing, still ahead of what came in after it.
#include "GridEditingLoop.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridCellIPAddress.h>
#include <CExtGridWnd.h>
#include <ClipboardText.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>
#include <ThreadMessageHook.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace
{
const LPARAM kLoopProbe = 0x7E51;
const UINT kHeldFirstId = 0x7E71, kHeldCaseId = 0x7E72, kHeldLaterId = 0x7E73;
// A command that has the host start editing in its second grid.
const UINT kNestId = 0x7E74;
// The posted stand-in of a settings change (see MessageLookRewrite).
const UINT kSettingsStandIn = WM_APP + 0x152;

// A probe message as a window got it, and whether the editing loop ran then.
struct LoopArrival
{
    UINT message;
    UINT nId; // the command's identifier, 0 for other messages
    bool bLoopRunning;
    bool operator==(const LoopArrival& o) const
    {
        return message == o.message && nId == o.nId && bLoopRunning == o.bLoopRunning;
    }
};

std::ostream& operator<<(std::ostream& os, const LoopArrival& a)
{
    return os << "{" << std::hex << a.message << " " << a.nId << std::dec
              << (a.bLoopRunning ? ", in the loop}" : ", after it}");
}

class LoopGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
    std::mutex m_lock;
    std::vector<LoopArrival> m_editorGot;
    HWND m_hWndHost = nullptr;
    std::atomic<bool> m_bArmed{false}; // the hold test's first command was seen by the filter
    // How the filter treats the hold test's commands: 0 takes none of them; 1 takes the first
    // with removal and keeps the second once without removal, then lets it go; 2 takes the
    // first and the second with removal.
    int m_nFilterMode = 0;
    std::atomic<int> m_nFilterSawCase{0};

    std::vector<LoopArrival> EditorGot()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_editorGot;
    }

    // The probes that reach the editor are written down; a context menu is taken here, so that
    // no menu opens.
    bool OnGridCellInplaceControlWindowProc(CExtGridCell& cell, LRESULT& lResult, UINT message, WPARAM wParam,
                                            LPARAM lParam, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        if ((message == WM_CONTEXTMENU && lParam == kLoopProbe) || (message == WM_KILLFOCUS && wParam == kLoopProbe))
        {
            {
                std::lock_guard<std::mutex> g(m_lock);
                m_editorGot.push_back({message, 0, InplaceLoopRunning()});
            }
            if (message == WM_CONTEXTMENU)
            {
                lResult = 0;
                return true;
            }
        }
        return CExtGridWnd::OnGridCellInplaceControlWindowProc(cell, lResult, message, wParam, lParam, hWndEditor,
                                                               nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                               nColType, nRowType);
    }

protected:
    bool InplaceFilterMessage(MSG& msg, bool& bRemove, CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo,
                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                              const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcControl) override
    {
        if (msg.hwnd == m_hWndHost && msg.message == WM_COMMAND && LOWORD(msg.wParam) == kHeldFirstId)
        {
            m_bArmed = true;
            if (m_nFilterMode != 0)
            {
                bRemove = true;
                return true;
            }
        }
        if (msg.hwnd == m_hWndHost && msg.message == WM_COMMAND && LOWORD(msg.wParam) == kHeldCaseId)
        {
            const int nSeen = ++m_nFilterSawCase;
            if (m_nFilterMode == 2 || (m_nFilterMode == 1 && nSeen == 1))
            {
                bRemove = m_nFilterMode == 2;
                return true;
            }
        }
        return CExtGridWnd::InplaceFilterMessage(msg, bRemove, cell, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo,
                                                 nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcControl);
    }
};

// The host takes the probes for itself and writes down when it got them.
class LoopHost : public gridtest::Host
{
public:
    LoopGrid* m_pGrid = nullptr;
    // The second grid, whose editing the nesting command starts.
    LoopGrid* m_pNested = nullptr;
    std::mutex m_lock;
    std::vector<LoopArrival> m_got;

    std::vector<LoopArrival> Got()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_got;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool bCommand =
            message == WM_COMMAND && LOWORD(wParam) >= kHeldFirstId && LOWORD(wParam) <= kHeldLaterId;
        if (message == WM_COMMAND && LOWORD(wParam) == kNestId && m_pNested != nullptr)
        {
            m_pNested->EditCell(1, 1, 0, 0, true, "nb");
            return 0;
        }
        const bool bProbe = (message == WM_KILLFOCUS || message == WM_SETTINGCHANGE) ? wParam == (WPARAM)kLoopProbe
                            : (message == WM_SYSCOLORCHANGE
                               || message == WM_ACTIVATEAPP || message == WM_CANCELMODE
                               || message == WM_CONTEXTMENU)
                                ? lParam == kLoopProbe
                                : false;
        if (bCommand || bProbe)
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_got.push_back({message, bCommand ? LOWORD(wParam) : 0u,
                             (m_pGrid != nullptr && m_pGrid->InplaceLoopRunning())
                                 || (m_pNested != nullptr && m_pNested->InplaceLoopRunning())});
            return 0;
        }
        return gridtest::Host::WindowProc(message, wParam, lParam);
    }
};

struct LoopFixture : gridtest::EditingLoopFixture<LoopHost, LoopGrid>
{
    LoopGrid nested;

    ~LoopFixture()
    {
        if (nested.m_hWnd != nullptr)
            nested.DestroyWindow();
    }
    // A second grid below the first, with the text "nested" in its cell (1, 1), whose editing
    // the host starts on the nesting command.
    bool OpenNested()
    {
        if (!nested.Create(&host, CRect(0, 220, 500, 420), 8, 0x0A | 0x1000, WS_CHILD | WS_VISIBLE))
            return false;
        nested.m_hWndHost = host.m_hWnd;
        host.m_pNested = &nested;
        nested.DefaultColumnWidthSet(200, false);
        nested.DefaultRowHeightSet(24, false);
        if (!nested.ColumnInsert(-1, 2, false) || !nested.RowInsert(-1, 2, false))
            return false;
        CExtGridCell* pCell = nested.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
        if (pCell == nullptr)
            return false;
        pCell->TextSet("nested");
        nested.RecalcScrollLayout();
        nested.FocusSet(POINT{1, 1}, false, false);
        return true;
    }
    bool Open()
    {
        host.m_pGrid = &grid;
        if (!gridtest::OpenEditingGrid(host, grid, RUNTIME_CLASS(CGridTestTextCell), "abc"))
            return false;
        grid.m_hWndHost = host.m_hWnd;
        return true;
    }
    CString Text(LONG nColNo = 1, LONG nRowNo = 1) { return gridtest::EditingGridText(grid, nColNo, nRowNo); }
    bool Edit(LONG nColNo, LONG nRowNo, LPCSTR lpszStart,
              const std::function<void(telvtest::EditingScript&, HWND)>& script)
    {
        return gridtest::EditWithScript(grid, nColNo, nRowNo, lpszStart, script);
    }
};

// The cut and copy requests sent to any window of the thread while the watch lives.
struct ClipboardRequests
{
    std::atomic<int> nCuts{0}, nCopies{0};
    telvtest::SentMessageWatch watch{[this](const CWPSTRUCT& m) {
        if (m.message == WM_CUT)
            ++nCuts;
        else if (m.message == WM_COPY)
            ++nCopies;
    }};
};
} // namespace

// Nothing selected: Ctrl+X and Shift+Delete make one request, in the toolkit's edit (which
// sends itself the request on its key-down and leaves the clipboard alone) as in an address
// field (a plain edit, which gets the request from the grid); the clipboard keeps its text.
TEST(GridInplaceLoopMessages, CutWithNothingSelectedAsksOnceTable)
{
    struct Case
    {
        const char* szWhat;
        bool bAddress;
        int vkModifier, vkKey;
        DWORD dwStyle;
        int nCuts, nCopies;
    } cases[] = {
        {"text, Ctrl+X", false, VK_CONTROL, 'X', 0, 1, 0},
        {"text, Shift+Delete", false, VK_SHIFT, VK_DELETE, 0, 1, 0},
        {"read-only text, Ctrl+X", false, VK_CONTROL, 'X', 0x20000000, 0, 1},
        {"read-only text, Shift+Delete", false, VK_SHIFT, VK_DELETE, 0x20000000, 0, 1},
        {"address field, Ctrl+X", true, VK_CONTROL, 'X', 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        LoopFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.grid.GetCell(
            0, 0, 0, 0, c.bAddress ? RUNTIME_CLASS(CExtGridCellIPAddress) : RUNTIME_CLASS(CGridTestTextCell));
        ASSERT_NE(nullptr, pCell);
        if (c.bAddress)
            static_cast<CExtGridCellIPAddress*>(pCell)->PackedValueSet(MAKEIPADDRESS(192, 168, 7, 1));
        else
            pCell->TextSet("schnitt");
        pCell->ModifyStyle(c.dwStyle, 0);
        ASSERT_TRUE(telvtest::PutClipboardText("vorher"));
        ClipboardRequests requests;
        ASSERT_TRUE(requests.watch.IsHooked());
        std::string strAfter = "?";
        int nCuts = -1, nCopies = -1;
        EXPECT_TRUE(f.Edit(0, 0, nullptr, [&](telvtest::EditingScript& run, HWND hEditor) {
            HWND hTarget = hEditor;
            run.OnGui([&] { hTarget = ::GetFocus(); });
            if (hTarget != hEditor && !::IsChild(hEditor, hTarget))
                return;
            ::SendMessageA(hTarget, EM_SETSEL, 2, 2);
            // The modifier stays down until the key has been handled. The key goes only once
            // the test's thread reads the modifier as down: Wine keeps a thread's answer "not
            // down" for a while, and another thread's input does not renew it.
            gridtest::Keys({c.vkModifier});
            if (!run.WaitFor([&] {
                    bool bDown = false;
                    run.OnGui([&] { bDown = ::GetAsyncKeyState(c.vkModifier) < 0; });
                    return bDown;
                }))
                return;
            gridtest::Keys({c.vkKey});
            const bool bHandled = run.Sync();
            gridtest::Keys({-c.vkKey, -c.vkModifier});
            if (!bHandled || !run.Sync())
                return;
            char sz[32] = {};
            ::SendMessageA(hTarget, WM_GETTEXT, sizeof(sz), (LPARAM)sz);
            strAfter = sz;
            nCuts = requests.nCuts;
            nCopies = requests.nCopies;
            gridtest::Tap(VK_ESCAPE);
            run.Sync();
        }));
        EXPECT_EQ(c.nCuts, nCuts);
        EXPECT_EQ(c.nCopies, nCopies);
        if (!c.bAddress)
        {
            EXPECT_EQ("schnitt", strAfter);
        }
        EXPECT_EQ("vorher", telvtest::ReadClipboardText());
    }
}

// Messages posted while the editing loop runs: which end it. One that ends it stays queued: its
// window gets it after the editing, and the editor commits what it showed through its focus
// loss. One that does not is handled inside the loop, and the editing goes on. (The platform
// refuses to post a settings change, its parameter being a text: a posted stand-in is turned into
// one at every look and take, as a queue holding one would show it.)
TEST(GridInplaceLoopMessages, EndingsTable)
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
        LPARAM lParam;
        Target target;
        bool bEnds;
        bool bStandIn = false;
    } cases[] = {
        {"system colours changed", WM_SYSCOLORCHANGE, 0, kLoopProbe, ToHost, true},
        {"settings changed", WM_SETTINGCHANGE, kLoopProbe, 0, ToHost, true, true},
        {"the application deactivated", WM_ACTIVATEAPP, 0, kLoopProbe, ToHost, true},
        {"cancel mode", WM_CANCELMODE, 0, kLoopProbe, ToHost, true},
        {"a context menu elsewhere", WM_CONTEXTMENU, 0, kLoopProbe, ToHost, true},
        {"a context menu for the editor", WM_CONTEXTMENU, 0, kLoopProbe, ToEditor, false},
        {"another window's focus loss", WM_KILLFOCUS, kLoopProbe, 0, ToHost, false},
        {"the editor's focus loss", WM_KILLFOCUS, kLoopProbe, 0, ToEditor, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        LoopFixture f;
        ASSERT_TRUE(f.Open());
        bool bPosted = false, bStillEditing = false;
        std::atomic<int> nLooked{0};
        HWND hEditorSeen = nullptr;
        telvtest::MessageLookRewrite standIn([&](MSG& msg, bool) {
            if (msg.message == kSettingsStandIn && msg.hwnd == f.host.m_hWnd)
                msg.message = WM_SETTINGCHANGE;
        });
        // The loop's look at the probe: the sign that it arrived, wherever it goes then.
        telvtest::MessageLookWatch look([&](const MSG& msg, bool) {
            if (msg.message == c.message && msg.wParam == c.wParam && msg.lParam == c.lParam)
                ++nLooked;
        });
        EXPECT_TRUE(f.Edit(1, 1, "xy", [&](telvtest::EditingScript& run, HWND hEditor) {
            hEditorSeen = hEditor;
            // The loop is busy with input while the probe comes.
            gridtest::PointerMovesOver(hEditor, 12);
            bPosted = ::PostMessageA(c.target == ToHost ? f.host.m_hWnd : hEditor,
                                     c.bStandIn ? kSettingsStandIn : c.message, c.wParam, c.lParam)
                      != FALSE;
            if (!bPosted || !run.WaitFor([&] { return nLooked > 0; }) || c.bEnds || !run.Sync())
                return;
            bStillEditing = f.grid.m_hWndInplaceEditor == hEditor && ::IsWindowVisible(hEditor);
            gridtest::Tap(VK_ESCAPE);
        }));
        EXPECT_TRUE(bPosted);
        // What is left of the probe in the queue goes to its window now, as the program's own
        // loop would hand it on.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        EXPECT_FALSE(::IsWindow(hEditorSeen));
        const std::vector<LoopArrival> got = c.target == ToHost ? f.host.Got() : f.grid.EditorGot();
        if (c.bEnds)
        {
            if (c.target == ToHost)
            {
                EXPECT_EQ((std::vector<LoopArrival>{{c.message, 0, false}}), got);
            }
            else
            {
                EXPECT_TRUE(got.empty()) << "the editor was gone before its turn came";
            }
            EXPECT_EQ("xy", std::string(f.Text()));
        }
        else
        {
            EXPECT_EQ((std::vector<LoopArrival>{{c.message, 0, true}}), got);
            EXPECT_TRUE(bStillEditing);
            EXPECT_EQ("abc", std::string(f.Text())) << "ended by Escape";
        }
    }
}

// Three commands to the host queued at once: the first is taken away by a look-watch at the
// moment the loop looks at it to take it, so the take hands out the second. A second that ends
// the loop is kept and handled as soon as the editing is over, still before the third; one that
// does not is handled in the loop in its turn. When the loop's filter asked to take the first
// with removal, the second is held by the loop and goes to the filter on the next pass: kept
// there (no removal), it stays held and comes back, ahead of the third; taken with removal, it
// is dropped.
TEST(GridInplaceLoopMessages, TakenBehindTheLoopsBackTable)
{
    struct Case
    {
        const char* szWhat;
        WORD nCaseCode;
        int nFilterMode;
        bool bEnds;
        std::vector<LoopArrival> order;
        int nFilterSawCase; // -1: not counted
    } cases[] = {
        {"menu command: kept, handled after the editing, before the later one", 0, 0, true,
         {{WM_COMMAND, kHeldFirstId, true}, {WM_COMMAND, kHeldCaseId, false}, {WM_COMMAND, kHeldLaterId, false}},
         -1},
        {"a control's notification: handled in the loop", EN_CHANGE, 0, false,
         {{WM_COMMAND, kHeldFirstId, true}, {WM_COMMAND, kHeldCaseId, true}, {WM_COMMAND, kHeldLaterId, true}},
         -1},
        {"held notification kept once by the filter: handled in the loop, before the later one", EN_CHANGE, 1,
         false,
         {{WM_COMMAND, kHeldFirstId, true}, {WM_COMMAND, kHeldCaseId, true}, {WM_COMMAND, kHeldLaterId, true}},
         2},
        {"held menu command kept once by the filter: ends the loop, handled after it, before the later one", 0, 1,
         true,
         {{WM_COMMAND, kHeldFirstId, true}, {WM_COMMAND, kHeldCaseId, false}, {WM_COMMAND, kHeldLaterId, false}},
         2},
        {"held notification taken by the filter with removal: dropped", EN_CHANGE, 2, false,
         {{WM_COMMAND, kHeldFirstId, true}, {WM_COMMAND, kHeldLaterId, true}}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        LoopFixture f;
        ASSERT_TRUE(f.Open());
        f.grid.m_nFilterMode = c.nFilterMode;
        bool bInHook = false, bTakenAway = false;
        // Armed by the loop's filter, the next look at the first command (the one before the
        // take) takes it away and hands it to the host.
        telvtest::MessageLookWatch takeAway([&](const MSG& msg, bool bRemoved) {
            if (bInHook || bRemoved || !f.grid.m_bArmed || msg.hwnd != f.host.m_hWnd || msg.message != WM_COMMAND
                || LOWORD(msg.wParam) != kHeldFirstId)
                return;
            f.grid.m_bArmed = false;
            bInHook = true;
            MSG msgNow;
            if (::PeekMessageA(&msgNow, f.host.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            {
                bTakenAway = LOWORD(msgNow.wParam) == kHeldFirstId;
                ::DispatchMessageA(&msgNow);
            }
            bInHook = false;
        });
        ASSERT_TRUE(takeAway.IsHooked());
        // The arrivals in the loop the case waits for before it ends the editing itself.
        size_t nInLoop = 0;
        for (const LoopArrival& a : c.order)
            nInLoop += a.bLoopRunning ? 1 : 0;
        bool bStillEditing = false;
        EXPECT_TRUE(f.Edit(1, 1, "xy", [&](telvtest::EditingScript& run, HWND hEditor) {
            run.OnGui([&] {
                const HWND h = f.host.m_hWnd;
                ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(kHeldFirstId, EN_CHANGE), 0);
                ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(kHeldCaseId, c.nCaseCode), 0);
                ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(kHeldLaterId, EN_CHANGE), 0);
            });
            if (!run.WaitFor([&] { return f.host.Got().size() >= nInLoop; }) || c.bEnds || !run.Sync())
                return;
            bStillEditing = f.grid.m_hWndInplaceEditor == hEditor && ::IsWindowVisible(hEditor);
            gridtest::Tap(VK_ESCAPE);
        }));
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        EXPECT_TRUE(bTakenAway);
        EXPECT_EQ(c.order, f.host.Got());
        if (c.nFilterSawCase >= 0)
        {
            EXPECT_EQ(c.nFilterSawCase, f.grid.m_nFilterSawCase.load());
        }
        if (c.bEnds)
        {
            EXPECT_EQ("xy", std::string(f.Text())) << "the editor commits through its focus loss";
        }
        else
        {
            EXPECT_TRUE(bStillEditing);
            EXPECT_EQ("abc", std::string(f.Text()));
        }
    }
}

// Editing loops nested on one thread: a command handled in the first grid's loop starts the
// editing of a second grid, whose loop runs inside it (the first editor ends through its focus
// loss). A message the inner loop keeps when it ends (taken behind its back as above, a menu
// command) is not handled while the outer loop still runs: the thread's last loop hands it on
// once it is over, still ahead of what came in after it.
TEST(GridInplaceLoopMessages, NestedLoopsLeaveTheKeptMessageToTheLastOne)
{
    LoopFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.OpenNested());
    bool bInHook = false, bTakenAway = false, bNestedEdited = false, bOuterEnded = false;
    telvtest::MessageLookWatch takeAway([&](const MSG& msg, bool bRemoved) {
        if (bInHook || bRemoved || !f.nested.m_bArmed || msg.hwnd != f.host.m_hWnd || msg.message != WM_COMMAND
            || LOWORD(msg.wParam) != kHeldFirstId)
            return;
        f.nested.m_bArmed = false;
        bInHook = true;
        MSG msgNow;
        if (::PeekMessageA(&msgNow, f.host.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        {
            bTakenAway = LOWORD(msgNow.wParam) == kHeldFirstId;
            ::DispatchMessageA(&msgNow);
        }
        bInHook = false;
    });
    ASSERT_TRUE(takeAway.IsHooked());
    EXPECT_TRUE(f.Edit(1, 1, "xy", [&](telvtest::EditingScript& run, HWND hEditor) {
        // A notification: handled inside the first loop, where it starts the second editing.
        ::PostMessageA(f.host.m_hWnd, WM_COMMAND, MAKEWPARAM(kNestId, EN_CHANGE), 0);
        if (!run.WaitFor([&] {
                const HWND hNested = f.nested.m_hWndInplaceEditor;
                return hNested != nullptr && ::IsWindowVisible(hNested) && f.nested.InplaceLoopRunning();
            }))
            return;
        bNestedEdited = true;
        bOuterEnded = !::IsWindow(hEditor);
        run.OnGui([&] {
            const HWND h = f.host.m_hWnd;
            ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(kHeldFirstId, EN_CHANGE), 0);
            ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(kHeldCaseId, 0), 0);
            ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(kHeldLaterId, EN_CHANGE), 0);
        });
        run.WaitFor([&] { return !f.nested.InplaceLoopRunning(); });
    }));
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_TRUE(bNestedEdited);
    EXPECT_TRUE(bOuterEnded) << "the first editor ended through its focus loss";
    EXPECT_TRUE(bTakenAway);
    EXPECT_EQ((std::vector<LoopArrival>{{WM_COMMAND, kHeldFirstId, true},
                                        {WM_COMMAND, kHeldCaseId, false},
                                        {WM_COMMAND, kHeldLaterId, false}}),
              f.host.Got());
    EXPECT_TRUE(f.nested.m_hWndInplaceEditor == nullptr);
    EXPECT_EQ("xy", std::string(f.Text()));
    CString strNested;
    if (CExtGridCell* p = f.nested.GetCell(1, 1))
        p->TextGet(strNested);
    EXPECT_EQ("nb", std::string(strNested)) << "the second editor commits through its focus loss";
}
