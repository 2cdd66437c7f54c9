// Thread hook spies: one Windows hook per kind while spies need it, the flag bookkeeping,
// the order of spies and of a spy's handlers, walks that restart when the list changes,
// the translations of mouse, wheel and keyboard input into MSG records, and real input
// swallowed before it reaches the window.
#include "hooks_test_util.h"

#include "ExtHookSpy.h"
#include "ExtPaintManagerHolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using hooktest::g_log;
using hooktest::Hex4;
using hooktest::TestWindow;
using LogHookSpy = std::vector<std::string>;

namespace {

// Null means that no Windows hook is installed for that record. The tests address records by
// index: 0 mouse, 1 keyboard, 2 get-message, 4 sent messages, 5 returned messages.
HHOOK HookOf(int nRecord)
{
    return CExtHookSpy::GetHookSpyRecord(nRecord)->m_hHook;
}

// A spy that logs its handler calls under its name and can handle or change the list.
class LoggingSpy : public CExtHookSpy
{
public:
    // With non-zero flags the base constructor registers the spy at once, so its hooks are live
    // before a test can set the filter. Tests that need another position or other handlers pass no
    // flags and call RegisterSpy themselves.
    explicit LoggingSpy(const char* strName, DWORD dwFlags = 0)
        : CExtHookSpy(dwFlags), m_strName(strName)
    {
    }

    // Messages other than the filtered one are let through unlogged, since the hooks see all
    // traffic of the thread. The record is copied before the action runs, because pMSG is only
    // borrowed for the call. bHandle was read by the caller beforehand, so an action cannot change
    // the answer to the message it reacts to.
    bool LogHookSpy(const char* strWhat, MSG* pMSG, bool bHandle)
    {
        if (m_nFilterMessage != 0 && pMSG->message != m_nFilterMessage)
            return false;
        g_log.push_back(m_strName + ":" + strWhat + " " + Hex4(pMSG->message));
        m_msgLast = *pMSG;
        if (m_pfnAction)
            m_pfnAction(this);
        return bHandle;
    }
    bool OnSpyMessageFirst(MSG* p) override { return LogHookSpy("first", p, m_bHandleFirst); }
    // The second and last handlers report false regardless of m_bHandle, so they can show the
    // order of calls but cannot end a walk.
    bool OnSpyMessageSecond(MSG* p) override { return LogHookSpy("second", p, false); }
    bool OnSpyMessageLast(MSG* p) override { return LogHookSpy("last", p, false); }
    bool OnSpyMouseWheel(MSG* p) override { return LogHookSpy("wheel", p, m_bHandle); }
    bool OnSpyMouseMove(MSG* p) override { return LogHookSpy("move", p, m_bHandle); }
    bool OnSpyMouseClick(MSG* p) override { return LogHookSpy("click", p, m_bHandle); }
    bool OnSpyKey(MSG* p) override
    {
        // Other keys return false without a log entry, so they continue to the window as though
        // this spy were not there.
        if (m_nOnlyKey != 0 && p->wParam != m_nOnlyKey)
            return false;
        return LogHookSpy("key", p, m_bHandle);
    }
    bool OnSpyGetMessage(MSG* p) override { return LogHookSpy("get", p, m_bHandle); }
    bool OnSpyCallWndProc(MSG* p) override { return LogHookSpy("call", p, m_bHandle); }
    bool OnSpyCallWndProcRet(MSG* p) override { return LogHookSpy("ret", p, m_bHandle); }

    std::string m_strName;
    bool m_bHandle = false;
    bool m_bHandleFirst = false;
    UINT m_nFilterMessage = 0;
    WPARAM m_nOnlyKey = 0;
    MSG m_msgLast = {};
    void (*m_pfnAction)(LoggingSpy*) = nullptr;
};

class HookSpyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        // A hook left over from an earlier test would put foreign entries into this test's log, so
        // the test stops here and names the record.
        for (int i = 0; i < CExtHookSpy::HookSpyRecordCount; ++i)
            ASSERT_EQ(nullptr, HookOf(i)) << "record " << i << " left installed";
    }
};

// WM_USER is 0x400 and 77 is 0x4D, so the probe is 0x44D and appears in the logs as "044D".
// IsLoggedMessage does not list it, so TestWndProc adds no entry of its own.
const UINT kProbe = WM_USER + 77;

} // namespace

TEST_F(HookSpyTest, OneMouseHookServesAllMouseKindsUntilTheLastBitGoes)
{
    LoggingSpy a("A");
    a.RegisterSpy(CExtHookSpy::HookSpyMouseMove);
    const HHOOK hMouse = HookOf(0);
    ASSERT_NE(nullptr, hMouse);
    a.RegisterSpy(CExtHookSpy::HookSpyMouseWheel);
    EXPECT_EQ(hMouse, HookOf(0));                  // no second hook
    // The move bit 0x01 and the wheel bit 0x10 add up to 0x11. Taking the move bit away below
    // leaves 0x10.
    EXPECT_EQ(DWORD(0x11), a.GetSpyFlags());
    // The spy is listed once although it registered twice; a second entry would make it get the
    // same event twice.
    EXPECT_EQ(1, CExtHookSpy::GetHookSpyRecord(0)->m_listSpies.GetCount());
    a.UnregisterSpy(CExtHookSpy::HookSpyMouseMove);
    EXPECT_EQ(hMouse, HookOf(0));                  // the wheel bit keeps it
    EXPECT_EQ(DWORD(0x10), a.GetSpyFlags());
    EXPECT_TRUE(CExtHookSpy::IsSpyRegistered(&a));
    a.UnregisterSpy(CExtHookSpy::HookSpyMouseWheel);
    EXPECT_EQ(nullptr, HookOf(0));
    EXPECT_EQ(DWORD(0), a.GetSpyFlags());
    EXPECT_FALSE(CExtHookSpy::IsSpyRegistered(&a));

    // Two spies of one kind share one hook; it goes with the last of them.
    LoggingSpy b("B", CExtHookSpy::HookSpyKeyboard);
    const HHOOK hKeyboard = HookOf(1);
    ASSERT_NE(nullptr, hKeyboard);
    a.RegisterSpy(CExtHookSpy::HookSpyKeyboard);
    EXPECT_EQ(hKeyboard, HookOf(1));
    // Without an argument all of the spy's bits go. The hook must stay, since A is still in the
    // keyboard record's list.
    b.UnregisterSpy();
    EXPECT_EQ(hKeyboard, HookOf(1));
    a.UnregisterSpy();
    EXPECT_EQ(nullptr, HookOf(1));
}

TEST_F(HookSpyTest, FlagsAndRecordsPerRegistration)
{
    // One registration per row: the flags passed in, the flags the spy must then report, and which
    // of the six records must have a hook.
    struct Row { DWORD reg; DWORD flags; bool hooks[6]; };
    // The combined row reads as 0x100 + 0x040 + 0x020, which needs records 4, 2 and 1.
    // HookSpyLastHandler adds the top bit, so 0x80000160 is reported. That handler bit is kept
    // because real hook kinds accompany it, unlike the bits of the final row.
    const Row rows[] = {
        {0x001, 0x001, {true, false, false, false, false, false}},
        {0x020, 0x020, {false, true, false, false, false, false}},
        {0x040, 0x040, {false, false, true, false, false, false}},
        {0x100, 0x100, {false, false, false, false, true, false}},
        {0x200, 0x200, {false, false, false, false, false, true}},
        {0x160 | CExtHookSpy::HookSpyLastHandler, 0x80000160,
         {false, true, true, false, true, false}},
        // Handler bits alone: nothing is registered and the bits are not kept.
        {CExtHookSpy::HookSpyFirstHandler | CExtHookSpy::HookSpySecondHandler, 0,
         {false, false, false, false, false, false}},
    };
    for (const Row& r : rows) {
        // A fresh spy for each row, so flags and list entries from the row before cannot influence
        // the result.
        LoggingSpy s("S");
        s.RegisterSpy(r.reg, false);
        EXPECT_EQ(r.flags, s.GetSpyFlags()) << std::hex << r.reg;
        for (int i = 0; i < 6; ++i) {
            if (i == 3)
                continue;  // the system message filter hook is global-only on Windows
            EXPECT_EQ(r.hooks[i], HookOf(i) != nullptr) << std::hex << r.reg << " record " << i;
            // Hook and membership must agree: with a single spy around, a record has a hook
            // exactly when that spy is in its list.
            EXPECT_EQ(r.hooks[i], CExtHookSpy::GetHookSpyRecord(i)->IsMember(&s));
        }
        s.UnregisterSpy();
        EXPECT_EQ(DWORD(0), s.GetSpyFlags());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(nullptr, HookOf(i));
    }
    // Flags 0 unregister everything; a spy leaves every record in its destructor.
    LoggingSpy t("T", CExtHookSpy::HookSpyGetMessage | CExtHookSpy::HookSpyCallWndProc);
    EXPECT_NE(nullptr, HookOf(2));
    t.RegisterSpy(0);
    EXPECT_EQ(nullptr, HookOf(2));
    EXPECT_EQ(nullptr, HookOf(4));
    {
        LoggingSpy u("U", CExtHookSpy::HookSpyCallWndProcRet);
        EXPECT_NE(nullptr, HookOf(5));
    }
    EXPECT_EQ(nullptr, HookOf(5));
    EXPECT_FALSE(CExtHookSpy::IsSpyRegistered(nullptr));
    EXPECT_FALSE(CExtHookSpy::IsSpyRegistered(&t, 0));
}

TEST_F(HookSpyTest, SentMessagesReachSpiesHeadFirstWithTheirHandlersInOrder)
{
    TestWindow w;
    LoggingSpy a("A"), b("B");
    // Both spies watch just the probe, because the hook reports any message sent within the thread
    // and others would disturb the exact comparison.
    a.m_nFilterMessage = b.m_nFilterMessage = kProbe;
    a.RegisterSpy(CExtHookSpy::HookSpyCallWndProc | CExtHookSpy::HookSpyFirstHandler
                      | CExtHookSpy::HookSpySecondHandler | CExtHookSpy::HookSpyLastHandler,
                  false);
    // Passing true puts B ahead of A although it registered later. B asked for the last handler
    // but not for the first and second ones, so it logs just "call" and "last".
    b.RegisterSpy(CExtHookSpy::HookSpyCallWndProc | CExtHookSpy::HookSpyLastHandler, true);
    g_log.clear();
    ::SendMessageA(w.hwnd(), kProbe, 5, 6);
    const LogHookSpy expected = {"B:call 044D", "B:last 044D", "A:first 044D", "A:second 044D",
                          "A:call 044D", "A:last 044D"};
    EXPECT_EQ(expected, g_log);
    EXPECT_EQ(w.hwnd(), a.m_msgLast.hwnd);
    EXPECT_EQ(WPARAM(5), a.m_msgLast.wParam);
    EXPECT_EQ(LPARAM(6), a.m_msgLast.lParam);

    // A handled first handler ends that spy's offer; the walk ends with it.
    a.m_bHandleFirst = true;
    // A has to leave the list and register again to change its place. Now it stands before B, and
    // its handled first handler keeps both its own remaining handlers and B from being called.
    a.UnregisterSpy(CExtHookSpy::HookSpyCallWndProc);
    a.RegisterSpy(CExtHookSpy::HookSpyCallWndProc | CExtHookSpy::HookSpyFirstHandler, true);
    g_log.clear();
    ::SendMessageA(w.hwnd(), kProbe, 0, 0);
    EXPECT_EQ(LogHookSpy({"A:first 044D"}), g_log);
}

TEST_F(HookSpyTest, ReturnHookSeesSentMessagesAfterTheWindow)
{
    TestWindow w;
    LoggingSpy a("A", CExtHookSpy::HookSpyCallWndProcRet | CExtHookSpy::HookSpyCallWndProc);
    a.m_nFilterMessage = WM_COMMAND;
    g_log.clear();
    // The answer is 1000 + 3 = 1003, so watching a sent message on both sides does not alter its
    // result. The log places the window's own entry between the two hooks.
    EXPECT_EQ(1003, ::SendMessageA(w.hwnd(), WM_COMMAND, 3, 0));
    EXPECT_EQ(LogHookSpy({"A:call 0111", "wnd:0111", "A:ret 0111"}), g_log);
}

TEST_F(HookSpyTest, GetMessageSpySeesRemovedQueuedMessages)
{
    TestWindow w;
    LoggingSpy a("A", CExtHookSpy::HookSpyGetMessage);
    a.m_nFilterMessage = kProbe;
    g_log.clear();
    ::PostMessageA(w.hwnd(), kProbe, 11, 12);
    MSG msg;
    // Peeking without removal is not offered; removal is.
    ASSERT_TRUE(::PeekMessageA(&msg, w.hwnd(), kProbe, kProbe, PM_NOREMOVE));
    EXPECT_TRUE(g_log.empty());
    ASSERT_TRUE(::PeekMessageA(&msg, w.hwnd(), kProbe, kProbe, PM_REMOVE));
    EXPECT_EQ(LogHookSpy({"A:get 044D"}), g_log);
    EXPECT_EQ(WPARAM(11), a.m_msgLast.wParam);
    EXPECT_EQ(LPARAM(12), a.m_msgLast.lParam);

    // The handler works on the queue's own record: a change reaches the caller.
    struct ChangingSpy : CExtHookSpy
    {
        ChangingSpy() : CExtHookSpy(HookSpyGetMessage) {}
        bool OnSpyGetMessage(MSG* p) override
        {
            if (p->message == kProbe)
                p->wParam = 99;
            // Returning false lets the message through with its changed wParam; the caller reads
            // 99 although 1 was posted.
            return false;
        }
    } changer;
    ::PostMessageA(w.hwnd(), kProbe, 1, 0);
    ASSERT_TRUE(::PeekMessageA(&msg, w.hwnd(), kProbe, kProbe, PM_REMOVE));
    EXPECT_EQ(WPARAM(99), msg.wParam);
}

TEST_F(HookSpyTest, WalkRestartsFromTheHeadWhenAHandlerRegistersASpy)
{
    TestWindow w;
    // m_pfnAction is a plain function pointer, which accepts just lambdas without captures. The
    // spy and the position therefore have to reach the action through statics.
    static LoggingSpy* s_pLate = nullptr;
    static bool s_bAtHead = false;
    LoggingSpy late("B");
    late.m_nFilterMessage = kProbe;
    s_pLate = &late;
    struct Row { bool atHead; LogHookSpy expected; };
    const Row rows[] = {
        // B joins at the head: the walk starts again and meets B first, then A again.
        {true, {"A:call 044D", "B:call 044D", "A:call 044D"}},
        // B joins at the tail: A is offered again, then B.
        {false, {"A:call 044D", "A:call 044D", "B:call 044D"}},
    };
    for (const Row& r : rows) {
        s_bAtHead = r.atHead;
        LoggingSpy a("A", CExtHookSpy::HookSpyCallWndProc);
        a.m_nFilterMessage = kProbe;
        // The action runs on both of A's calls. The second registration finds B already in the
        // list and changes nothing, so the walk is not started a third time. With B at the head
        // the order is A, restart, B, A.
        a.m_pfnAction = [](LoggingSpy*) {
            s_pLate->RegisterSpy(CExtHookSpy::HookSpyCallWndProc, s_bAtHead);
        };
        g_log.clear();
        ::SendMessageA(w.hwnd(), kProbe, 0, 0);
        EXPECT_EQ(r.expected, g_log) << "at head " << r.atHead;
        // B outlives the loop, so it is taken out by hand to give the next row a list without it;
        // A leaves through its destructor.
        late.UnregisterSpy();
    }
}

TEST_F(HookSpyTest, SpyRemovedDuringAWalkIsNotCalled)
{
    TestWindow w;
    static LoggingSpy* s_pVictim = nullptr;
    LoggingSpy victim("B", CExtHookSpy::HookSpyCallWndProc);
    victim.m_nFilterMessage = kProbe;
    s_pVictim = &victim;
    // Registration through the constructor puts the new spy at the head, so A runs while B is
    // still waiting in the list.
    LoggingSpy a("A", CExtHookSpy::HookSpyCallWndProc);   // at the head, before B
    a.m_nFilterMessage = kProbe;
    a.m_pfnAction = [](LoggingSpy*) { s_pVictim->UnregisterSpy(); };
    g_log.clear();
    ::SendMessageA(w.hwnd(), kProbe, 0, 0);
    // Removing B changes the list, so the walk starts over and offers the message to A again. A's
    // second attempt to remove B has no effect, and the walk ends.
    EXPECT_EQ(LogHookSpy({"A:call 044D", "A:call 044D"}), g_log);

    // A spy that unregisters itself in its first handler gets no further handler.
    LoggingSpy self("S");
    self.m_nFilterMessage = kProbe;
    // S takes the default position at the head. It asks for the last handler as well, so a missing
    // "S:last" shows that the walk notices the spy has gone between two of its handlers.
    self.RegisterSpy(CExtHookSpy::HookSpyCallWndProc | CExtHookSpy::HookSpyFirstHandler
                     | CExtHookSpy::HookSpyLastHandler);
    self.m_pfnAction = [](LoggingSpy* p) { p->UnregisterSpy(); };
    // A must now be passive, since its old action would try to unregister the victim again in the
    // middle of this walk.
    a.m_pfnAction = nullptr;
    g_log.clear();
    ::SendMessageA(w.hwnd(), kProbe, 0, 0);
    EXPECT_EQ(LogHookSpy({"S:first 044D", "A:call 044D"}), g_log);
}

TEST_F(HookSpyTest, WheelTranslation)
{
    LoggingSpy a("A", CExtHookSpy::HookSpyMouseWheel);
    ASSERT_TRUE(g_PaintManagerHolder.IsWin2000OrLater());
    const int nLines = static_cast<int>(g_PaintManagerHolder.GetWheelScrollLines());
    // The expected amount is one less than the system setting when that is above 2: 3 lines give
    // 2, while 2 and 1 stay as they are.
    const int nExpected = nLines > 2 ? nLines - 1 : nLines;
    MOUSEHOOKSTRUCTEX mhs = {};
    // No real window is needed: the hook procedure is called directly, and the test merely checks
    // that the handle is copied into the record.
    mhs.hwnd = reinterpret_cast<HWND>(0x4321);
    mhs.pt = {300, 200};

    // A zero delta is swallowed with no handler called.
    mhs.mouseData = 0;
    // A result of 1 is the hook procedure's way of telling Windows to discard the input.
    EXPECT_EQ(1, CExtHookSpy::SpyMouseHookProc(HC_ACTION, WM_MOUSEWHEEL,
                                                reinterpret_cast<LPARAM>(&mhs)));
    EXPECT_TRUE(g_log.empty());

    struct Row { short delta; short expectedHigh; };
    // The sign is reversed, so a turn of +120 yields a negative amount. Just the direction counts,
    // not the distance: -240 gives the same value as -120.
    const Row rows[] = {{120, short(-nExpected)}, {-120, short(nExpected)},
                        {-240, short(nExpected)}};
    for (const Row& r : rows) {
        g_log.clear();
        // The wheel distance belongs in the high word. For -120 the WORD is 0xFF88, which makes
        // mouseData 0xFF880000.
        mhs.mouseData = DWORD(WORD(r.delta)) << 16;
        EXPECT_TRUE(CExtHookSpy::SpyMouseHookProc(HC_ACTION, WM_MOUSEWHEEL,
                                                   reinterpret_cast<LPARAM>(&mhs)) != 1);
        EXPECT_EQ(LogHookSpy({"A:wheel 020A"}), g_log);
        EXPECT_EQ(mhs.hwnd, a.m_msgLast.hwnd);
        EXPECT_EQ(0, LOWORD(a.m_msgLast.wParam));
        EXPECT_EQ(r.expectedHigh, short(HIWORD(a.m_msgLast.wParam))) << r.delta;
        EXPECT_EQ(MAKELPARAM(300, 200), a.m_msgLast.lParam);
    }
    // A handled turn is discarded.
    a.m_bHandle = true;
    mhs.mouseData = DWORD(WORD(120)) << 16;
    EXPECT_EQ(1, CExtHookSpy::SpyMouseHookProc(HC_ACTION, WM_MOUSEWHEEL,
                                                reinterpret_cast<LPARAM>(&mhs)));
}

TEST_F(HookSpyTest, MouseKindsNeedTheirOwnBits)
{
    TestWindow w(nullptr, 50, 40, 200, 150);
    POINT ptClient0 = {0, 0};
    ::ClientToScreen(w.hwnd(), &ptClient0);
    LoggingSpy a("A", CExtHookSpy::HookSpyMouseClick);
    MOUSEHOOKSTRUCTEX mhs = {};
    mhs.hwnd = w.hwnd();
    // The point is given in screen coordinates, 10 and 20 pixels from the client origin, so the
    // spy must arrive at the client point (10, 20) wherever the host window stands.
    mhs.pt = {ptClient0.x + 10, ptClient0.y + 20};
    const LPARAM lp = reinterpret_cast<LPARAM>(&mhs);

    // A null expected string means that the spy must not be called. The spy holds just the
    // client-area click bit, so non-client clicks, moves and the wheel have to pass it by.
    struct Row { UINT msg; const char* expected; };
    const Row rows[] = {
        {WM_LBUTTONDOWN, "A:click 0201"}, {WM_RBUTTONUP, "A:click 0205"},
        {WM_MBUTTONDBLCLK, "A:click 0209"}, {WM_NCLBUTTONDOWN, nullptr},
        {WM_MOUSEMOVE, nullptr}, {WM_NCMOUSEMOVE, nullptr}, {WM_MOUSEWHEEL, nullptr},
    };
    for (const Row& r : rows) {
        g_log.clear();
        CExtHookSpy::SpyMouseHookProc(HC_ACTION, r.msg, lp);
        if (r.expected != nullptr)
            EXPECT_EQ(LogHookSpy({r.expected}), g_log) << Hex4(r.msg);
        else
            EXPECT_TRUE(g_log.empty()) << Hex4(r.msg);
    }
    // A click: screen point in lParam, client point in pt.
    g_log.clear();
    CExtHookSpy::SpyMouseHookProc(HC_ACTION, WM_LBUTTONDOWN, lp);
    EXPECT_EQ(MAKELPARAM(mhs.pt.x, mhs.pt.y), a.m_msgLast.lParam);
    EXPECT_EQ(10, a.m_msgLast.pt.x);
    EXPECT_EQ(20, a.m_msgLast.pt.y);
    // With client coordinates the spy gets the client point in lParam.
    a.SetClientCoordinates(true);
    CExtHookSpy::SpyMouseHookProc(HC_ACTION, WM_LBUTTONDOWN, lp);
    // The setting stays on for the rest of the test, so the move checked at the end also carries
    // client coordinates in lParam.
    EXPECT_EQ(MAKELPARAM(10, 20), a.m_msgLast.lParam);

    // Non-client clicks and moves with their bits; a move reports the cursor position.
    a.RegisterSpy(CExtHookSpy::HookSpyNcMouseClick | CExtHookSpy::HookSpyNcMouseMove);
    ::SetCursorPos(ptClient0.x + 33, ptClient0.y + 44);
    g_log.clear();
    CExtHookSpy::SpyMouseHookProc(HC_ACTION, WM_NCLBUTTONDOWN, lp);
    CExtHookSpy::SpyMouseHookProc(HC_ACTION, WM_NCMOUSEMOVE, lp);
    CExtHookSpy::SpyMouseHookProc(HC_ACTION, WM_MOUSEMOVE, lp);   // no move bit
    // The non-client move is delivered as WM_MOUSEMOVE, hence 0200. Its point is (33, 44) from the
    // cursor position and not (10, 20) from the hook structure. The WM_MOUSEMOVE sent last adds no
    // entry.
    EXPECT_EQ(LogHookSpy({"A:click 00A1", "A:move 0200"}), g_log);
    EXPECT_EQ(MAKELPARAM(33, 44), a.m_msgLast.lParam);
    EXPECT_EQ(33, a.m_msgLast.pt.x);
    EXPECT_EQ(44, a.m_msgLast.pt.y);
}

TEST_F(HookSpyTest, KeyboardTranslation)
{
    TestWindow w;
    ::SetFocus(w.hwnd());
    LoggingSpy a("A", CExtHookSpy::HookSpyKeyboard);
    struct Row { LPARAM keyFlags; UINT msg; LPARAM lParam; };
    // Bit 31 decides the message: it is set in 0xC01E0001, which becomes WM_KEYUP. 0x401E0003 has
    // just bit 30, meaning the key was already down, so it remains a WM_KEYDOWN with repeat count
    // 3.
    const Row rows[] = {
        {0x001E0001, WM_KEYDOWN, 0x001E0001},
        {LPARAM(0xC01E0001u), WM_KEYUP, LPARAM(0xC01E0001u)},
        {0x401E0003, WM_KEYDOWN, 0x401E0003},
    };
    for (const Row& r : rows) {
        g_log.clear();
        EXPECT_NE(1, CExtHookSpy::SpyKeyboardHookProc(HC_ACTION, 'A', r.keyFlags));
        EXPECT_EQ(LogHookSpy({"A:key " + Hex4(r.msg)}), g_log);
        // A keyboard hook is told the key and its flags but no window, so the record's window has
        // to come from the current focus.
        EXPECT_EQ(::GetFocus(), a.m_msgLast.hwnd);
        EXPECT_EQ(WPARAM('A'), a.m_msgLast.wParam);
        EXPECT_EQ(r.lParam, a.m_msgLast.lParam);
    }
    // Only HC_ACTION is offered.
    g_log.clear();
    // HC_NOREMOVE reports a keystroke that stays in the queue and will be reported again on
    // removal; offering both would show the spy one press twice.
    CExtHookSpy::SpyKeyboardHookProc(HC_NOREMOVE, 'A', 0x001E0001);
    EXPECT_TRUE(g_log.empty());
    a.m_bHandle = true;
    EXPECT_EQ(1, CExtHookSpy::SpyKeyboardHookProc(HC_ACTION, 'A', 0x001E0001));
}

TEST_F(HookSpyTest, SwallowedKeystrokeNeverReachesTheFocusWindow)
{
    TestWindow w;
    ::SetForegroundWindow(hooktest::HostWindow());
    ::SetFocus(w.hwnd());
    hooktest::PumpMessages();
    // Input made with SendInput goes to the window that has the focus. Without it the keys would
    // land elsewhere and the waits below would run out.
    ASSERT_EQ(w.hwnd(), ::GetFocus());
    LoggingSpy a("A", CExtHookSpy::HookSpyKeyboard);
    a.m_nOnlyKey = 'Q';
    a.m_bHandle = true;

    // Presses and releases a key, then takes the input from the queue until the release
    // has been seen (by the spy or by the window); the bound only guards against a hang.
    auto press = [](WORD vk, const char* strReleaseSeen) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = vk;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
        // SendInput returns before the keys arrive, so the loop keeps pumping and looking. 500
        // rounds of 10 ms give the input about five seconds at least before the loop gives up.
        for (int i = 0; i < 500; ++i) {
            hooktest::PumpMessages();
            if (std::find(g_log.begin(), g_log.end(), strReleaseSeen) != g_log.end())
                break;
            ::Sleep(10);
        }
        hooktest::PumpMessages();
    };
    g_log.clear();
    press('Q', "A:key 0101");   // swallowed by the spy
    press('W', "wnd:0101");     // not handled: reaches the window
    // Q leaves two entries from the spy and none from the window, not even a WM_CHAR, because the
    // key press is discarded before TranslateMessage can see it. W is logged by the window as
    // 0100, then 0102 from the translation, then 0101.
    const LogHookSpy expected = {"A:key 0100", "A:key 0101", "wnd:0100", "wnd:0102", "wnd:0101"};
    EXPECT_EQ(expected, g_log);
}
