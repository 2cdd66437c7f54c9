// Window hook sinks on real windows: chain order, handled messages, parameter changes,
// post notifications, restoring the previous procedure, WM_NCDESTROY, removal from all
// windows, owned sinks, and re-entrant changes of a chain while it dispatches.
#include "hooks_test_util.h"

#include "ExtHookSink.h"

#include <gtest/gtest.h>

#include <stdexcept>

using hooktest::g_log;
using hooktest::Hex4;
using hooktest::TestWindow;
using LogHookSink = std::vector<std::string>;

namespace {

// A sink that logs every hook event under its name and can be told to handle or to
// change messages.
class LoggingSink : public CExtHookSink
{
public:
    explicit LoggingSink(const char* strName, bool bEnabled = true)
        : CExtHookSink(bEnabled), m_strName(strName)
    {
    }

    // Touches this one bit, so the other bits of m_dwHookSinkFlags keep the state the base class
    // gave them.
    void SetNcDestroyStop(bool bStop)
    {
        if (bStop)
            m_dwHookSinkFlags |= HookSinkNcDestroyStop;
        else
            m_dwHookSinkFlags &= ~DWORD(HookSinkNcDestroyStop);
    }

    // Logs first and then tries the switches in a fixed order: throw, unhook, call the previous
    // procedure, handle. Unhooking does not return, so with that switch alone the method ends in
    // false and the message goes on to the window.
    bool OnHookedCommand(LRESULT& lResult, HWND, WORD wNotifyCode, WORD wID,
                         LPARAM) override
    {
        g_log.push_back(m_strName + ":cmd " + std::to_string(wNotifyCode) + "/"
                        + std::to_string(wID));
        // The log entry is already written at this point, so a test can tell a sink that threw
        // from one that was not called.
        if (m_bThrow)
            throw std::runtime_error("sink failure");
        // The second argument true means unhook. m_hWndUnhook has to be set beforehand, because
        // the handler ignores the window it is passed.
        if (m_bUnhookSelfOnCommand)
            SetupWindowHook(m_hWndUnhook, true);
        if (m_bCallPrevious) {
            // The window procedure runs inside this call with 77 and 88 in place of the sent
            // parameters. Returning true afterwards keeps the chain from running it a second time.
            lResult = CallPreviousWindowProc(WPARAM(77), LPARAM(88));
            return true;
        }
        if (m_bHandleCommand) {
            lResult = m_lHandleResult;
            return true;
        }
        return false;
    }
    bool OnHookedPaint(LRESULT& lResult, HWND, HDC) override
    {
        g_log.push_back(m_strName + ":paint");
        // m_hWndUnhook also serves as the window to validate, so a test that sets m_bHandlePaint
        // must fill it in. ValidateRect with a null window would affect all windows instead of
        // this one.
        if (m_bHandlePaint) {
            // Validate, as the window's own painting would have.
            ::ValidateRect(m_hWndUnhook, nullptr);
            lResult = 55;
            return true;
        }
        return false;
    }
    bool OnHookedNotify(LRESULT&, HWND, WPARAM wIdCtrl, LPARAM) override
    {
        g_log.push_back(m_strName + ":notify");
        return false;
    }
    // The parameters come by reference, so what is written here is seen by the base class routing
    // below and by whoever receives the message after this sink.
    bool DispatchHookedMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM& wParam,
                               LPARAM& lParam) override
    {
        if (m_bRewriteUser1 && nMessage == WM_USER + 1) {
            wParam = 0x1234;
            lParam = 0x5678;
        }
        return CExtHookSink::DispatchHookedMessage(lResult, hWnd, nMessage, wParam, lParam);
    }
    void OnHookedMessageProcessed(LRESULT lResult, HWND, UINT nMessage, WPARAM,
                                  LPARAM) override
    {
        // The same filter as in TestWndProc keeps creation, erase and activation messages out of
        // the log, so the tests can compare it as a whole.
        if (hooktest::IsLoggedMessage(nMessage))
            g_log.push_back(m_strName + ":post " + Hex4(nMessage) + "="
                            + std::to_string(lResult));
    }
    void OnHookedNcDestroy() override { g_log.push_back(m_strName + ":ncdestroy"); }
    void OnHookAttached(HWND) override { g_log.push_back(m_strName + ":attached"); }
    void OnHookDetached(HWND) override { g_log.push_back(m_strName + ":detached"); }

    std::string m_strName;
    bool m_bHandleCommand = false;
    LRESULT m_lHandleResult = 0;
    bool m_bHandlePaint = false;
    bool m_bRewriteUser1 = false;
    bool m_bCallPrevious = false;
    bool m_bThrow = false;
    bool m_bUnhookSelfOnCommand = false;
    HWND m_hWndUnhook = nullptr;
};

// A sink owned by its chains; counts its destructions.
int g_nOwnedDeleted = 0;
class OwnedSink : public LoggingSink
{
public:
    explicit OwnedSink(const char* strName) : LoggingSink(strName) {}
    ~OwnedSink() override { ++g_nOwnedDeleted; }
    // Returning true hands ownership to the hook chains, so an OwnedSink must come from new and
    // its pointer must not be used once its last window has let go of it.
    bool DeleteWhenDetached() override { return true; }
};

// Reads the procedure through the ANSI call, matching the ANSI classes registered for the test
// windows, so the result can be compared directly with a function address.
WNDPROC ProcOf(HWND hWnd)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongA(hWnd, GWL_WNDPROC));
}

// Tells two states apart: -1 means the window has no chain entry in the map, while 0 means a chain
// exists but holds no sinks. DestroyedSinkLeavesChainsSilentlyAndTheWindowStaysSubclassed depends
// on that difference.
INT_PTR ChainSize(HWND hWnd)
{
    CExtHookSink::HookChains_t* pChains = nullptr;
    if (!g_HookChainsMap.Lookup(hWnd, pChains))
        return -1;
    return pChains->m_arrHookSinks.GetSize();
}

WNDPROC ChainProc()
{
    return &CExtHookSink::HookChainsWndProc;
}

class HookSinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        g_nOwnedDeleted = 0;
        // Starting from null lets a test prove that TestWndProc did not get WM_NCDESTROY, since
        // its handler is what fills this variable.
        hooktest::g_pfnProcAtNcDestroy = nullptr;
    }
};

} // namespace

TEST_F(HookSinkTest, HookingTwiceGivesOneEntryAndOneAttach)
{
    // The window is declared before the sinks here and in most tests. Locals are destroyed in
    // reverse order, so the sinks leave the chain while the window still exists.
    TestWindow w;
    const WNDPROC pfnOriginal = ProcOf(w.hwnd());
    ASSERT_EQ(&hooktest::TestWndProc, pfnOriginal);
    LoggingSink a("A");
    EXPECT_TRUE(a.SetupWindowHook(w.hwnd()));
    EXPECT_TRUE(a.SetupWindowHook(w.hwnd()));
    // Asking for the head position does not add a second entry either; the sink is already in the
    // chain, so there is no new attach notification.
    EXPECT_TRUE(a.SetupWindowHook(w.hwnd(), false, true));
    EXPECT_EQ(1, ChainSize(w.hwnd()));
    EXPECT_EQ(LogHookSink({"A:attached"}), g_log);
    EXPECT_EQ(ChainProc(), ProcOf(w.hwnd()));
    EXPECT_TRUE(a.IsHookedWindow(w.hwnd()));

    // A second sink joins the same chain: the window is not subclassed again.
    LoggingSink b("B");
    EXPECT_TRUE(b.SetupWindowHook(w.hwnd()));
    EXPECT_EQ(2, ChainSize(w.hwnd()));
    CExtHookSink::HookChains_t* pChains = nullptr;
    ASSERT_TRUE(g_HookChainsMap.Lookup(w.hwnd(), pChains));
    // The chain must keep the procedure from before the first hook. Had the second sink stored the
    // current one, that would be HookChainsWndProc itself, and passing a message on would call it
    // without end.
    EXPECT_EQ(pfnOriginal, pChains->m_pWNDPROC);
}

TEST_F(HookSinkTest, SetupFailsOnlyForNullOrDeadWindowWhenHooking)
{
    LoggingSink a("A");
    HWND hWndDead = nullptr;
    {
        // The block's end destroys the window, so hWndDead keeps the value of a handle that no
        // longer names a window.
        TestWindow w;
        hWndDead = w.hwnd();
    }
    g_log.clear();
    EXPECT_FALSE(a.SetupWindowHook(nullptr));
    // A null handle is refused in both directions, whereas a dead but non-null handle is refused
    // just for hooking.
    EXPECT_FALSE(a.SetupWindowHook(nullptr, true));
    EXPECT_FALSE(a.SetupWindowHook(hWndDead));
    EXPECT_TRUE(a.SetupWindowHook(hWndDead, true));  // unhooking needs only a handle
    EXPECT_EQ(-1, ChainSize(hWndDead));
    EXPECT_TRUE(g_log.empty());
}

TEST_F(HookSinkTest, SinksAreOfferedMessagesInChainOrderThenThePreviousProcedure)
{
    TestWindow w;
    LoggingSink a("A"), b("B"), c("C");
    // The chain grows as A, then B A because B asks for the head, then B A C because C joins at
    // the tail.
    a.SetupWindowHook(w.hwnd());
    b.SetupWindowHook(w.hwnd(), false, true);   // at the head: offered first
    c.SetupWindowHook(w.hwnd());
    g_log.clear();

    // MAKEWPARAM(7, 3) puts id 7 in the low word and notification code 3 in the high word. The
    // sinks therefore log "3/7", and TestWndProc answers 1000 + 7 = 1007, which the post
    // notifications repeat.
    const LRESULT lr = ::SendMessageA(w.hwnd(), WM_COMMAND, MAKEWPARAM(7, 3), 0);
    EXPECT_EQ(1007, lr);
    const LogHookSink expected = {"B:cmd 3/7",         "A:cmd 3/7",         "C:cmd 3/7", "wnd:0111",
                          "B:post 0111=1007", "A:post 0111=1007", "C:post 0111=1007"};
    EXPECT_EQ(expected, g_log);
}

TEST_F(HookSinkTest, HandlingSinkEndsTheMessage)
{
    TestWindow w;
    LoggingSink a("A"), b("B"), c("C");
    a.SetupWindowHook(w.hwnd());
    b.SetupWindowHook(w.hwnd());
    c.SetupWindowHook(w.hwnd());
    // B sits in the middle on purpose: A shows that earlier sinks are still offered the message,
    // and C shows that later ones are not.
    b.m_bHandleCommand = true;
    b.m_lHandleResult = 31;
    b.m_bHandlePaint = true;
    b.m_hWndUnhook = w.hwnd();
    g_log.clear();

    // A handled command: no later sink, no window procedure, no post notification.
    EXPECT_EQ(31, ::SendMessageA(w.hwnd(), WM_COMMAND, MAKEWPARAM(9, 0), 0));
    EXPECT_EQ(LogHookSink({"A:cmd 0/9", "B:cmd 0/9"}), g_log);

    // A real repaint: the sink's painting replaces the window's own.
    g_log.clear();
    ::InvalidateRect(w.hwnd(), nullptr, TRUE);
    ::UpdateWindow(w.hwnd());
    EXPECT_EQ(LogHookSink({"A:paint", "B:paint"}), g_log);

    // Once the sink stops handling, the window paints again, with post notifications.
    b.m_bHandlePaint = false;
    // B's ValidateRect emptied the update region, so the window has to be invalidated again to get
    // another WM_PAINT. UpdateWindow sends that message straight to the window procedure, which is
    // why no pumping is needed here.
    g_log.clear();
    ::InvalidateRect(w.hwnd(), nullptr, TRUE);
    ::UpdateWindow(w.hwnd());
    // BeginPaint may send WM_ERASEBKGND while TestWndProc paints, but that message is not on the
    // logged list, so these seven entries are the whole log.
    const LogHookSink expected = {"A:paint", "B:paint", "C:paint", "wnd:000F",
                          "A:post 000F=0", "B:post 000F=0", "C:post 000F=0"};
    EXPECT_EQ(expected, g_log);
}

TEST_F(HookSinkTest, DisabledSinkSeesOnlyPostNotifications)
{
    TestWindow w;
    LoggingSink a("A", false);
    // Set so that a wrongly offered command would show: the sink would answer with its
    // m_lHandleResult of 0 instead of letting the window answer 1000 + 5 = 1005.
    a.m_bHandleCommand = true;
    a.SetupWindowHook(w.hwnd());
    EXPECT_FALSE(a.IsHookSinkEnabled());
    g_log.clear();
    EXPECT_EQ(1005, ::SendMessageA(w.hwnd(), WM_COMMAND, 5, 0));
    // The header lives on the stack, which is enough because SendMessage returns only after the
    // message has been processed.
    NMHDR hdr = {w.hwnd(), 5, 0};
    ::SendMessageA(w.hwnd(), WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(LogHookSink({"wnd:0111", "A:post 0111=1005", "wnd:004E", "A:post 004E=0"}), g_log);
}

TEST_F(HookSinkTest, RoutingTableReachesEachHandler)
{
    // Each routed message lands in its own handler with the parameters taken apart.
    struct RoutingSink : CExtHookSink
    {
        LogHookSink seen;
        bool OnHookedCommand(LRESULT&, HWND, WORD n, WORD id, LPARAM l) override
        {
            seen.push_back("cmd " + std::to_string(n) + " " + std::to_string(id) + " "
                           + std::to_string(l));
            return true;
        }
        bool OnHookedNotify(LRESULT&, HWND, WPARAM w, LPARAM) override
        {
            seen.push_back("notify " + std::to_string(w));
            return true;
        }
        bool OnHookedPaint(LRESULT&, HWND, HDC h) override
        {
            seen.push_back("paint " + std::to_string(reinterpret_cast<UINT_PTR>(h)));
            return true;
        }
        bool OnHookedEraseBackground(LRESULT&, HWND, HDC h) override
        {
            seen.push_back("erase " + std::to_string(reinterpret_cast<UINT_PTR>(h)));
            return true;
        }
        bool OnHookedPrint(LRESULT&, HWND, HDC h) override
        {
            seen.push_back("print " + std::to_string(reinterpret_cast<UINT_PTR>(h)));
            return true;
        }
        bool OnHookedNcPaint(LRESULT&, HWND, HRGN h) override
        {
            seen.push_back("ncpaint " + std::to_string(reinterpret_cast<UINT_PTR>(h)));
            return true;
        }
    } sink;
    // A made-up handle is enough, because DispatchHookedMessage is called directly and the
    // handlers only record numbers. The HDC and HRGN values in the rows are likewise plain
    // integers that nothing draws with.
    HWND hWnd = reinterpret_cast<HWND>(0x1000);
    struct Row { UINT msg; WPARAM w; LPARAM l; const char* expected; };
    // The wParam numbers differ from row to row, so a message landing in the wrong handler or with
    // the wrong argument gives a different string. MAKEWPARAM(15, 2) with lParam 99 becomes "cmd 2
    // 15 99": code, id, lParam. WM_PRINT and WM_PRINTCLIENT share one handler.
    const Row rows[] = {
        {WM_PAINT, 11, 0, "paint 11"},
        {WM_ERASEBKGND, 12, 0, "erase 12"},
        {WM_NOTIFY, 13, 0, "notify 13"},
        {WM_NCPAINT, 14, 0, "ncpaint 14"},
        {WM_COMMAND, MAKEWPARAM(15, 2), 99, "cmd 2 15 99"},
        {WM_PRINT, 16, 0, "print 16"},
        {WM_PRINTCLIENT, 17, 0, "print 17"},
    };
    for (const Row& r : rows) {
        sink.seen.clear();
        LRESULT lr = 0;
        // DispatchHookedMessage takes both parameters by non-const reference, so the const row
        // values have to be copied into variables first.
        WPARAM w = r.w;
        LPARAM l = r.l;
        EXPECT_TRUE(sink.DispatchHookedMessage(lr, hWnd, r.msg, w, l)) << r.expected;
        EXPECT_EQ(LogHookSink({r.expected}), sink.seen);
    }
    // Other messages are not routed.
    for (UINT msg : {UINT(WM_SIZE), UINT(WM_NCDESTROY), UINT(WM_USER + 1), UINT(WM_SETFOCUS)}) {
        sink.seen.clear();
        LRESULT lr = 0;
        WPARAM w = 0;
        LPARAM l = 0;
        // The result is false for WM_NCDESTROY too: sinks learn of it through OnHookedNcDestroy,
        // not by handling it here.
        EXPECT_FALSE(sink.DispatchHookedMessage(lr, hWnd, msg, w, l)) << msg;
        EXPECT_TRUE(sink.seen.empty());
    }
}

TEST_F(HookSinkTest, ChangedParametersReachThePreviousProcedureAndPostNotifications)
{
    TestWindow w;
    LoggingSink a("A");
    a.m_bRewriteUser1 = true;
    a.SetupWindowHook(w.hwnd());
    g_log.clear();
    // The message is sent with 1 and 2, yet TestWndProc must record 0x1234 and 0x5678, the values
    // the sink wrote through its references. The answer 4242 is a constant and does not depend on
    // them.
    EXPECT_EQ(4242, ::SendMessageA(w.hwnd(), WM_USER + 1, 1, 2));
    EXPECT_EQ(WPARAM(0x1234), hooktest::g_wParamSeen);
    EXPECT_EQ(LPARAM(0x5678), hooktest::g_lParamSeen);
    EXPECT_EQ(LogHookSink({"wnd:0401", "A:post 0401=4242"}), g_log);
}

TEST_F(HookSinkTest, CallPreviousWindowProcUsesTheCurrentMessage)
{
    TestWindow w;
    LoggingSink a("A");
    a.m_bCallPrevious = true;
    a.SetupWindowHook(w.hwnd());
    g_log.clear();
    // Copied by value, because the pointer leads to the thread's own record, which changes while a
    // message is dispatched. Comparing through the pointer afterwards would compare the record
    // with itself.
    const MSG before = *AfxGetCurrentMessage();
    // The sink passes (77, 88) on with the current message id: WM_COMMAND id 77.
    EXPECT_EQ(1077, ::SendMessageA(w.hwnd(), WM_COMMAND, 3, 4));
    EXPECT_EQ(WPARAM(77), hooktest::g_wParamSeen);
    EXPECT_EQ(LPARAM(88), hooktest::g_lParamSeen);
    // There is no "A:post" entry: the sink returned true, and a handled message gets no post
    // notification even though the window procedure ran inside the sink's call.
    EXPECT_EQ(LogHookSink({"A:cmd 0/3", "wnd:0111"}), g_log);
    // The thread's current message is back to what it was.
    const MSG after = *AfxGetCurrentMessage();
    EXPECT_EQ(before.hwnd, after.hwnd);
    EXPECT_EQ(before.message, after.message);
    EXPECT_EQ(before.wParam, after.wParam);
    EXPECT_EQ(before.lParam, after.lParam);
}

TEST_F(HookSinkTest, UnhookingTheLastSinkRestoresTheExactPreviousProcedure)
{
    TestWindow w;
    const WNDPROC pfnOriginal = ProcOf(w.hwnd());
    LoggingSink a("A"), b("B");
    a.SetupWindowHook(w.hwnd());
    b.SetupWindowHook(w.hwnd());
    g_log.clear();
    // A was hooked first, so this also checks that the saved procedure belongs to the chain and
    // not to the sink that caused the subclassing.
    EXPECT_TRUE(a.SetupWindowHook(w.hwnd(), true));
    EXPECT_EQ(ChainProc(), ProcOf(w.hwnd()));  // B still hooks it
    EXPECT_EQ(1, ChainSize(w.hwnd()));
    EXPECT_TRUE(b.SetupWindowHook(w.hwnd(), true));
    EXPECT_EQ(pfnOriginal, ProcOf(w.hwnd()));
    EXPECT_EQ(-1, ChainSize(w.hwnd()));
    EXPECT_EQ(LogHookSink({"A:detached", "B:detached"}), g_log);
    EXPECT_TRUE(b.SetupWindowHook(w.hwnd(), true));  // nothing hooked: still true

    // Later messages go straight to the window's own procedure.
    g_log.clear();
    EXPECT_EQ(1001, ::SendMessageA(w.hwnd(), WM_COMMAND, 1, 0));
    EXPECT_EQ(LogHookSink({"wnd:0111"}), g_log);
}

TEST_F(HookSinkTest, NcDestroyNotifiesAllSinksAndRestoresTheProcedureFirst)
{
    TestWindow w;
    const WNDPROC pfnOriginal = ProcOf(w.hwnd());
    // Destroy clears the handle held by the TestWindow, so a copy is needed for the checks that
    // follow.
    const HWND hWnd = w.hwnd();
    LoggingSink a("A"), b("B"), c("C");
    a.SetupWindowHook(hWnd);
    b.SetupWindowHook(hWnd);
    c.SetupWindowHook(hWnd);
    g_log.clear();
    w.Destroy();
    // The sinks get the ncdestroy call in chain order, then the window procedure runs. Neither a
    // detached nor a post entry follows, because the chain is gone by the time the window has
    // processed the message.
    EXPECT_EQ(LogHookSink({"A:ncdestroy", "B:ncdestroy", "C:ncdestroy", "wnd:0082"}), g_log);
    // The window procedure saw WM_NCDESTROY with its own procedure back in place.
    EXPECT_EQ(pfnOriginal, hooktest::g_pfnProcAtNcDestroy);
    EXPECT_EQ(-1, ChainSize(hWnd));
    EXPECT_FALSE(a.IsHookedWindow(hWnd));
}

TEST_F(HookSinkTest, NcDestroyStopBitEndsNotificationsAndKeepsItFromTheWindow)
{
    TestWindow w;
    const HWND hWnd = w.hwnd();
    LoggingSink a("A"), b("B"), c("C");
    // The bit is set before the window is destroyed, since the chain consults it while
    // WM_NCDESTROY is being delivered.
    b.SetNcDestroyStop(true);
    a.SetupWindowHook(hWnd);
    b.SetupWindowHook(hWnd);
    c.SetupWindowHook(hWnd);
    g_log.clear();
    w.Destroy();
    // A only; B (the stopper) and C are not notified, the window never sees it.
    EXPECT_EQ(LogHookSink({"A:ncdestroy"}), g_log);
    EXPECT_EQ(nullptr, hooktest::g_pfnProcAtNcDestroy);
    // Stopping the message does not stop the clean-up: the map entry goes away here as well.
    EXPECT_EQ(-1, ChainSize(hWnd));
}

TEST_F(HookSinkTest, RemoveAllWindowHooksLeavesEveryWindow)
{
    TestWindow w1, w2, w3;
    LoggingSink a("A"), other("O");
    for (HWND h : {w1.hwnd(), w2.hwnd(), w3.hwnd()})
        a.SetupWindowHook(h);
    // w2 is the one window with two sinks, so it must stay subclassed after A leaves, while w1 and
    // w3 lose their last sink and get their procedure back.
    other.SetupWindowHook(w2.hwnd());
    CList<HWND, HWND> listHooked;
    a.CollectHookedWindows(listHooked);
    EXPECT_EQ(3, listHooked.GetCount());
    g_log.clear();

    a.RemoveAllWindowHooks();
    // One detach notification arrives per window, three in total; the log does not name the
    // windows, so their order is not checked.
    EXPECT_EQ(LogHookSink({"A:detached", "A:detached", "A:detached"}), g_log);
    for (HWND h : {w1.hwnd(), w2.hwnd(), w3.hwnd()})
        EXPECT_FALSE(a.IsHookedWindow(h));
    EXPECT_EQ(&hooktest::TestWndProc, ProcOf(w1.hwnd()));
    EXPECT_EQ(&hooktest::TestWndProc, ProcOf(w3.hwnd()));
    EXPECT_EQ(ChainProc(), ProcOf(w2.hwnd()));   // the other sink still hooks it
    EXPECT_TRUE(other.IsHookedWindow(w2.hwnd()));
    // Emptied first, so that the count below can come only from the second collection.
    listHooked.RemoveAll();
    a.CollectHookedWindows(listHooked);
    EXPECT_EQ(0, listHooked.GetCount());
}

TEST_F(HookSinkTest, OwnedSinksAreDeletedWhenUnhookedOrWhenTheirWindowGoes)
{
    TestWindow w1, w2;
    OwnedSink* p1 = new OwnedSink("P1");
    p1->SetupWindowHook(w1.hwnd());
    // This deletes the sink, as w1 was the only window it hooked. p1 dangles from here on and is
    // not used again.
    p1->SetupWindowHook(w1.hwnd(), true);
    EXPECT_EQ(1, g_nOwnedDeleted);
    EXPECT_EQ(&hooktest::TestWndProc, ProcOf(w1.hwnd()));

    OwnedSink* p2 = new OwnedSink("P2");
    OwnedSink* p3 = new OwnedSink("P3");
    p2->SetupWindowHook(w2.hwnd());
    p3->SetupWindowHook(w2.hwnd());
    g_log.clear();
    w2.Destroy();
    // One deletion from p1 plus two from p2 and p3 makes 3; the counter is not reset between the
    // two halves.
    EXPECT_EQ(3, g_nOwnedDeleted);
    // Chain destruction deletes them without a detach notification.
    EXPECT_EQ(LogHookSink({"P2:ncdestroy", "P3:ncdestroy", "wnd:0082"}), g_log);
}

TEST_F(HookSinkTest, DestroyedSinkLeavesChainsSilentlyAndTheWindowStaysSubclassed)
{
    TestWindow w;
    {
        // LoggingSink has no destructor body of its own, so the sink leaves its chains while the
        // base class is being destroyed. At that stage a virtual call no longer reaches
        // LoggingSink's overrides.
        LoggingSink a("A");
        a.SetupWindowHook(w.hwnd());
        g_log.clear();
    }
    EXPECT_TRUE(g_log.empty());            // no detach notification
    EXPECT_EQ(0, ChainSize(w.hwnd()));     // the chain is empty but still there
    EXPECT_EQ(ChainProc(), ProcOf(w.hwnd()));
    // With an empty chain the message goes straight to the saved procedure, which answers 1000 + 2
    // = 1002.
    EXPECT_EQ(1002, ::SendMessageA(w.hwnd(), WM_COMMAND, 2, 0));
    EXPECT_EQ(LogHookSink({"wnd:0111"}), g_log);
    // Another sink coming and going takes the chain down.
    LoggingSink b("B");
    // B joins the empty chain that A left behind. Its removal goes through SetupWindowHook, which
    // takes down a chain that has become empty, so TestWndProc is put back.
    b.SetupWindowHook(w.hwnd());
    b.SetupWindowHook(w.hwnd(), true);
    EXPECT_EQ(&hooktest::TestWndProc, ProcOf(w.hwnd()));
}

TEST_F(HookSinkTest, SinkUnhookingItselfDuringDispatchIsSafe)
{
    TestWindow w;
    const WNDPROC pfnOriginal = ProcOf(w.hwnd());
    LoggingSink a("A");
    a.m_bUnhookSelfOnCommand = true;
    // The sink needs its own window here, because its command handler unhooks whatever
    // m_hWndUnhook names.
    a.m_hWndUnhook = w.hwnd();
    a.SetupWindowHook(w.hwnd());
    g_log.clear();
    // The chain goes while its dispatch runs; the message still reaches the window and
    // no post notification follows.
    EXPECT_EQ(1004, ::SendMessageA(w.hwnd(), WM_COMMAND, 4, 0));
    EXPECT_EQ(LogHookSink({"A:cmd 0/4", "A:detached", "wnd:0111"}), g_log);
    EXPECT_EQ(pfnOriginal, ProcOf(w.hwnd()));
    EXPECT_EQ(-1, ChainSize(w.hwnd()));
}

TEST_F(HookSinkTest, ExceptionOfASinkDoesNotLeaveTheWindowProcedure)
{
    TestWindow w;
    LoggingSink a("A");
    a.m_bThrow = true;
    a.SetupWindowHook(w.hwnd());
    g_log.clear();
    const MSG before = *AfxGetCurrentMessage();
    // The exception is absorbed before it can cross the system's call into the window procedure.
    // The message is dropped with the result 0, and the window itself does not see it.
    EXPECT_EQ(0, ::SendMessageA(w.hwnd(), WM_COMMAND, 6, 0));
    EXPECT_EQ(LogHookSink({"A:cmd 0/6"}), g_log);
    EXPECT_EQ(before.message, AfxGetCurrentMessage()->message);
    // The chain still works afterwards.
    a.m_bThrow = false;
    g_log.clear();
    EXPECT_EQ(1006, ::SendMessageA(w.hwnd(), WM_COMMAND, 6, 0));
    EXPECT_EQ(LogHookSink({"A:cmd 0/6", "wnd:0111", "A:post 0111=1006"}), g_log);
}

TEST_F(HookSinkTest, NestedMessagesSeeTheirOwnCurrentMessage)
{
    TestWindow w;
    // A sink that sends a second command from inside the first, to check that the inner dispatch
    // saves and restores the thread's current message.
    struct NestingSink : CExtHookSink
    {
        HWND hWnd = nullptr;
        LogHookSink seen;
        bool OnHookedCommand(LRESULT& lResult, HWND, WORD, WORD wID, LPARAM) override
        {
            seen.push_back("outer " + Hex4(AfxGetCurrentMessage()->message) + " "
                           + std::to_string(AfxGetCurrentMessage()->wParam));
            // Only id 1 nests. The inner command has id 2, so the recursion ends after one level,
            // and that command goes on to the window.
            if (wID == 1) {
                ::SendMessageA(hWnd, WM_COMMAND, 2, 0);   // nested
                seen.push_back("after " + Hex4(AfxGetCurrentMessage()->message) + " "
                               + std::to_string(AfxGetCurrentMessage()->wParam));
                // Without arguments the call takes the parameters of the current message. If the
                // inner command had left its own behind, the result would be 1002 instead of the
                // 1001 the test expects.
                lResult = CallPreviousWindowProc();
                return true;
            }
            return false;
        }
    } sink;
    sink.hWnd = w.hwnd();
    sink.SetupWindowHook(w.hwnd());
    EXPECT_EQ(1001, ::SendMessageA(w.hwnd(), WM_COMMAND, 1, 0));
    EXPECT_EQ(LogHookSink({"outer 0111 1", "outer 0111 2", "after 0111 1"}), sink.seen);
}

namespace {

// A framework window that logs the messages its window procedure receives.
class LoggingFrameworkWnd : public CWnd
{
public:
    // WM_COMMAND is answered here with 500 plus the id and does not reach the framework.
    // WM_NCDESTROY is logged but must still go to CWnd::WindowProc, which detaches the object and
    // calls PostNcDestroy.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            g_log.push_back("cwnd:" + Hex4(message) + " " + std::to_string(wParam) + " cur "
                            + Hex4(AfxGetCurrentMessage()->message));
        if (message == WM_NCDESTROY)
            g_log.push_back("cwnd:" + Hex4(message));
        if (message == WM_COMMAND)
            return 500 + LOWORD(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The object lives on the test's stack, so unlike many framework windows it must not delete
    // itself here.
    void PostNcDestroy() override { g_log.push_back("cwnd:postncdestroy"); }
};

} // namespace

TEST_F(HookSinkTest, FrameworkWindowKeepsItsProcedureAndCleanUp)
{
    LoggingFrameworkWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "fw", WS_CHILD | WS_VISIBLE,
                             CRect(0, 0, 50, 50), CWnd::FromHandle(hooktest::HostWindow()), 7));
    const HWND hWnd = wnd.GetSafeHwnd();
    const WNDPROC pfnFramework = ProcOf(hWnd);
    // The window has to start with the framework's own procedure; otherwise the checks below would
    // not show that the hook chain cooperates with it.
    ASSERT_EQ(AfxGetAfxWndProc(), pfnFramework);
    LoggingSink a("A");
    a.SetupWindowHook(hWnd);
    g_log.clear();

    // The sink first, then the framework's procedure with its own current message.
    EXPECT_EQ(503, ::SendMessageA(hWnd, WM_COMMAND, 3, 0));
    EXPECT_EQ(LogHookSink({"A:cmd 0/3", "cwnd:0111 3 cur 0111", "A:post 0111=503"}), g_log);

    // Destroying it: the sink hears WM_NCDESTROY, the framework still gets it with its
    // own procedure in place and detaches the object.
    g_log.clear();
    wnd.DestroyWindow();
    EXPECT_EQ(LogHookSink({"A:ncdestroy", "cwnd:0082", "cwnd:postncdestroy"}), g_log);
    EXPECT_EQ(nullptr, wnd.GetSafeHwnd());
    EXPECT_EQ(-1, ChainSize(hWnd));
    // The permanent handle map must have dropped the window too, which shows that the framework's
    // own WM_NCDESTROY handling ran in full.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}
