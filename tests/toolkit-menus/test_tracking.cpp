// Tracking: opening a tree through the site, keys and clicks through the system input, the
// modal wait and its result, delivery of the command after every menu window is gone, the
// prepare messages, replacing an open tree, system commands and the fade-out on close.
#include "menutest_util.h"

using namespace menutest;

namespace {

class MenuTracking : public FrameMenuTest<ReceiverFrame>
{
protected:
    MenuTracking() : FrameMenuTest<ReceiverFrame>(true) {}
    CExtPopupMenuWnd* Top() { return CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu(); }
};

} // namespace

TEST_F(MenuTracking, ModalTrackingReturnsTheChosenCommandOrZero)
{
    struct Row { const char* what; std::vector<WORD> keys; UINT flags; UINT result; bool posted; };
    const Row rows[] = {
        {"escape", {VK_ESCAPE}, 0x80, 0, false},
        {"down down return", {VK_DOWN, VK_DOWN, VK_RETURN}, 0x80, 101, true},
        {"first selected, return", {VK_RETURN}, 0xC0, 100, true},
        {"only reported", {VK_DOWN, VK_RETURN}, 0x280, 100, false},
        {"mnemonic", {'3'}, 0x80, 102, true},
    };
    for (const Row& r : rows) {
        m_frame.m_commands.clear();
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(Frame()));
        pMenu->ItemInsertSpecial(100, -1, "Punkt &1", nullptr);
        pMenu->ItemInsertSpecial(101, -1, "Punkt &2", nullptr);
        pMenu->ItemInsertSpecial(102, -1, "Punkt &3", nullptr);
        UINT nResult = 12345;
        KeyFeeder::Start(r.keys);
        ASSERT_TRUE(pMenu->TrackPopupMenu(r.flags, 100, 100, nullptr, nullptr, nullptr, &nResult)) << r.what;
        // Modal: the tree is closed when the call returns.
        EXPECT_FALSE(IsPopupMenuActive()) << r.what;
        EXPECT_FALSE(AnyMenuWindow()) << r.what;
        EXPECT_EQ(r.result, nResult) << r.what;
        PumpUntil([&] { return !m_frame.m_commands.empty(); }, r.posted ? 2000 : 100);
        if (r.posted) {
            ASSERT_EQ(1u, m_frame.m_commands.size()) << r.what;
            EXPECT_EQ(r.result, m_frame.m_commands[0].nID) << r.what;
        } else {
            EXPECT_TRUE(m_frame.m_commands.empty()) << r.what;
        }
        KeyFeeder::Stop();
    }
}

TEST_F(MenuTracking, TheCommandArrivesAfterEveryMenuWindowIsGone)
{
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 3);
    ASSERT_TRUE(pMenu->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Weiter"));
    pMenu->ItemGetPopup(3)->ItemInsertSpecial(200, -1, "&Tief", nullptr);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x40, 120, 120));
    HWND hRoot = pMenu->GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(hRoot));
    EXPECT_EQ(0, pMenu->GetCurrentItem());
    // Up wraps to the popup, Right opens it with its first item selected, Return chooses.
    CExtPopupMenuWnd* pChild = pMenu->ItemGetPopup(3);
    SendKey(VK_UP);
    ASSERT_TRUE(PumpUntil([&] { return pMenu->GetCurrentItem() == 3; }));
    SendKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return pChild->GetSafeHwnd() != nullptr && pChild->GetCurrentItem() == 0; }));
    EXPECT_EQ(3, pMenu->GetCurrentItem());
    // The child opens right of its item.
    RECT rcRoot, rcChild;
    ::GetWindowRect(hRoot, &rcRoot);
    ::GetWindowRect(pChild->GetSafeHwnd(), &rcChild);
    EXPECT_GE(rcChild.left, rcRoot.right - 4);
    // Left closes the child again, Right reopens it.
    SendKey(VK_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return pChild->GetSafeHwnd() == nullptr; }));
    EXPECT_TRUE(::IsWindowVisible(hRoot));
    SendKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return pChild->GetSafeHwnd() != nullptr && pChild->GetCurrentItem() == 0; }));
    SendKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    ASSERT_EQ(1u, m_frame.m_commands.size());
    EXPECT_EQ(200u, m_frame.m_commands[0].nID);
    EXPECT_TRUE(m_frame.m_commands[0].bMenusGone);
    EXPECT_FALSE(IsPopupMenuActive());
    // The menu played the command sound once.
    EXPECT_EQ(1, std::count(m_sounds.m_sounds.begin(), m_sounds.m_sounds.end(), 3));
}

TEST_F(MenuTracking, TypedAheadKeysWhileTheMenuAnimatesAreNotLost)
{
    ValueScope<int> kind(CExtPopupMenuWnd::g_nMenuAnimationKind, 4);   // Fade
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 4);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    // The level animates: its input waits for the animation.
    ASSERT_EQ(pMenu, CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu());
    // Down, Down, Return typed at once, before the program takes input.
    for (WORD vk : {WORD(VK_DOWN), WORD(VK_DOWN), WORD(VK_RETURN)})
        SendKey(vk);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    ASSERT_EQ(1u, m_frame.m_commands.size());
    EXPECT_EQ(101u, m_frame.m_commands[0].nID);   // the second item
}

// Held keys: the system repeats the press with the previous-state bit set; only such repeats
// are throttled, a fresh press always reaches the menu.
TEST_F(MenuTracking, OnlyAutoRepeatedKeysAreThrottled)
{
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 6);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(PumpUntil([&] { return pMenu->IsAnimationFinished(); }));
    auto key = [](WORD vk, bool bUp) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &in, sizeof(INPUT));
    };
    // Every key sent so far has gone through the menu's hook.
    auto drained = [] {
        return PumpUntil([] {
            Pump();
            return HIWORD(::GetQueueStatus(QS_KEY)) == 0;
        });
    };
    struct Row { DWORD dwThrottle; int nPresses; int nExpected; };
    // Down held for three presses (the second and third are repeats), then released.
    const Row rows[] = {
        {60000, 3, 0},   // repeats far inside the throttle: only the first press moves
        {60000, 1, 1},   // a fresh press right after them is never throttled
        {0, 3, 4},       // no throttle: every repeat moves
    };
    for (const Row& r : rows) {
        ValueScope<DWORD> throttle(CExtPopupMenuWnd::g_nKeyThrottleMs, r.dwThrottle);
        for (int i = 0; i < r.nPresses; ++i)
            key(VK_DOWN, false);
        key(VK_DOWN, true);
        ASSERT_TRUE(drained());
        EXPECT_EQ(r.nExpected, pMenu->GetCurrentItem()) << "throttle " << r.dwThrottle << ", presses " << r.nPresses;
    }
    // While the level animates, a repeat is dropped and a press waits in the queue.
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    site.SetAnimatingMenu(pMenu);
    key(VK_UP, false);
    key(VK_UP, false);
    key(VK_UP, true);
    ASSERT_TRUE(drained());
    EXPECT_EQ(1u, site.GetQueuedKeyCount());
    EXPECT_EQ(4, pMenu->GetCurrentItem());
    site.SetAnimatingMenu(nullptr);
    site.FlushQueuedKeys();
    EXPECT_EQ(3, pMenu->GetCurrentItem());
}

TEST_F(MenuTracking, MouseHoverAndClickThroughTheSystemInput)
{
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 3);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 200, 160));
    HWND hMenu = pMenu->GetSafeHwnd();
    RECT rcItem;
    ASSERT_TRUE(pMenu->GetItemRect(2, rcItem, true));
    POINT pt = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    ::ClientToScreen(hMenu, &pt);
    ::SetCursorPos(pt.x, pt.y);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    ::SendInput(1, &move, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return pMenu->GetCurrentItem() == 2; }));
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &click[0], sizeof(INPUT));
    // The release follows once the program has taken the press.
    ASSERT_TRUE(PumpUntil([] { return ::GetKeyState(VK_LBUTTON) < 0; }));
    ::SendInput(1, &click[1], sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    EXPECT_EQ(102u, m_frame.m_commands[0].nID);
    EXPECT_FALSE(::IsWindow(hMenu));
}

TEST_F(MenuTracking, APrepareReceiverMayRefuseAndANewTreeReplacesTheOld)
{
    // Refused: nothing shows, the site stays empty.
    m_frame.m_nPrepareAnswer = 0x02;
    CExtPopupMenuWnd* pRefused = MakeMenu(Frame(), 2);
    EXPECT_FALSE(pRefused->TrackPopupMenu(0, 100, 100));
    EXPECT_EQ(1, m_frame.m_nPrepareMenu);
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_EQ(nullptr, pRefused->GetSafeHwnd());
    delete pRefused;
    m_frame.m_nPrepareAnswer = 0;

    // A fading tree is replaced by the next one at once, without fading.
    CExtPopupMenuWnd* pFirst = MakeMenu(Frame(), 2);
    ASSERT_TRUE(pFirst->TrackPopupMenu(0x100000, 100, 100));
    EXPECT_EQ(2, m_frame.m_nPrepareMenu);
    EXPECT_EQ(1, m_frame.m_nPrepareLevel);   // the refused menu asked no level
    HWND hFirst = pFirst->GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(hFirst));
    CExtPopupMenuWnd* pSecond = MakeMenu(Frame(), 2, 300);
    ASSERT_TRUE(pSecond->TrackPopupMenu(0, 300, 100));
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ(pSecond, Top());
    // The second opened without animation.
    EXPECT_NE(0u, pSecond->GetTrackFlags() & 0x8000);
}

TEST_F(MenuTracking, SystemCommandsFollowAMaximisedWindow)
{
    m_frame.ShowWindow(SW_SHOWMAXIMIZED);
    Pump();
    struct Row { UINT cmd; bool enabled; bool enabledLocked; };
    const Row rows[] = {
        {SC_RESTORE, true, true},
        {SC_MOVE, false, false},
        {SC_SIZE, false, false},
        {SC_MINIMIZE, true, true},
        {SC_MAXIMIZE, false, false},
        {SC_CLOSE, true, true},
    };
    for (bool bLocked : {false, true}) {
        ValueScope<bool> lock(CExtPopupMenuWnd::g_bLockWindowSizing, bLocked);
        auto* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(Frame()));
        ASSERT_TRUE(pMenu->UpdateFromMenu(Frame(), ::GetSystemMenu(Frame(), FALSE)));
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, 50, 50));
        for (const Row& r : rows) {
            const int n = pMenu->ItemFindByCmdID(r.cmd);
            ASSERT_GE(n, 0) << std::hex << r.cmd;
            EXPECT_EQ(bLocked ? r.enabledLocked : r.enabled, pMenu->ItemIsEnabled(n)) << std::hex << r.cmd;
        }
        CExtPopupMenuSite::CloseActiveMenu();
    }
    // A normal window with sizing locked offers no moving and no sizing.
    m_frame.ShowWindow(SW_RESTORE);
    Pump();
    ValueScope<bool> lock(CExtPopupMenuWnd::g_bLockWindowSizing, true);
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(Frame()));
    ASSERT_TRUE(pMenu->UpdateFromMenu(Frame(), ::GetSystemMenu(Frame(), FALSE)));
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 50, 50));
    EXPECT_FALSE(pMenu->ItemIsEnabled(pMenu->ItemFindByCmdID(SC_MOVE)));
    EXPECT_FALSE(pMenu->ItemIsEnabled(pMenu->ItemFindByCmdID(SC_MAXIMIZE)));
    EXPECT_FALSE(pMenu->ItemIsEnabled(pMenu->ItemFindByCmdID(SC_RESTORE)));
    EXPECT_TRUE(pMenu->ItemIsEnabled(pMenu->ItemFindByCmdID(SC_MINIMIZE)));
}

namespace {

// The XP look as it stands: its pop-ups cast the base's layered shadow of kind 4.
using ShadowLook = CExtPaintManagerXP;

} // namespace

TEST_F(MenuTracking, AFadingMenuFadesOutStepByStepOnClose)
{
    LookScope<ShadowLook> look;
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 2);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x100000, 100, 100));
    HWND hMenu = pMenu->GetSafeHwnd();
    ASSERT_TRUE(pMenu->IsFadeOutClose());
    // Shown, the level casts its layered shadow.
    ASSERT_TRUE(PumpUntil([&] { return pMenu->IsAnimationFinished() && pMenu->m_ctrlShadow.GetSafeHwnd() != nullptr; }));
    // Escape starts the fade: the menu stays on the screen, the site lets it go.
    ::SendMessageA(hMenu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsPopupMenuActive());
    ASSERT_TRUE(::IsWindow(hMenu));
    EXPECT_TRUE(pMenu->IsClosing());
    EXPECT_EQ(1, m_frame.m_nClosed);   // the receiver hears of the close once
    // The layered shadow fades with it.
    HWND hShadow = pMenu->m_ctrlShadow.GetSafeHwnd();
    EXPECT_EQ(255, pMenu->m_ctrlShadow.GetAlpha());
    const BYTE expected[] = {223, 191, 159, 128, 96, 64, 32, 0};
    for (BYTE a : expected) {
        ::SendMessageA(hMenu, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_FADE_OUT, 0);
        ASSERT_TRUE(::IsWindow(hMenu));
        BYTE nAlpha = 0;
        DWORD dwFlags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(hMenu, nullptr, &nAlpha, &dwFlags));
        EXPECT_EQ(a, nAlpha);
        EXPECT_NE(0u, dwFlags & LWA_ALPHA);
        EXPECT_NE(0, ::GetWindowLongA(hMenu, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
        ASSERT_TRUE(::IsWindow(hShadow));
        EXPECT_EQ(a, pMenu->m_ctrlShadow.GetAlpha());
    }
    // One more step ends the menu: window and object.
    const size_t nLive = CExtPopupMenuWnd::AllMenus().size();
    ::SendMessageA(hMenu, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_FADE_OUT, 0);
    EXPECT_FALSE(::IsWindow(hMenu));
    EXPECT_FALSE(::IsWindow(hShadow));
    EXPECT_EQ(nLive - 1, CExtPopupMenuWnd::AllMenus().size());
}

namespace {

// Who heard of a closing menu, in order: 'R' the command receiver, 'N' the notify window,
// with the command the notice carried.
using ClosedLog = std::vector<std::pair<char, WPARAM>>;

class ClosedLogFrame : public ReceiverFrame
{
public:
    ClosedLog* m_pLog = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgNotifyMenuClosed && m_pLog != nullptr)
            m_pLog->emplace_back('R', wParam);
        return ReceiverFrame::WindowProc(message, wParam, lParam);
    }
};

class ClosedLogWnd : public CWnd
{
public:
    ClosedLog* m_pLog = nullptr;
    bool CreateHidden()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Benachrichtigung", WS_POPUP, 0, 0, 10, 10, nullptr, 0) != FALSE;
    }

protected:
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgNotifyMenuClosed && m_pLog != nullptr)
            m_pLog->emplace_back('N', wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MenuClosedNotice : public FrameMenuTest<ClosedLogFrame>
{
protected:
    MenuClosedNotice() : FrameMenuTest<ClosedLogFrame>(true) {}
};

} // namespace

// However a root closes, its command receiver and its notify window hear of it once; a tree
// ended by a command or by Escape tells the notify window that first (with the command, or
// 0); a sub-menu closing alone tells nobody, a fading root nobody more when its fade ends.
TEST_F(MenuClosedNotice, EveryWayARootClosesIsToldOnceToTheReceiverAndTheNotifyWindow)
{
    ClosedLogWnd notify;
    ASSERT_TRUE(notify.CreateHidden());
    ClosedLog log;
    m_frame.m_pLog = &log;
    notify.m_pLog = &log;
    const POINT ptOutside = {480, 420};   // in the frame, away from the menu at (150, 150)
    struct Row
    {
        const char* what;
        DWORD dwFlags;
        std::function<void(CExtPopupMenuWnd*)> close;
        ClosedLog expected;
    };
    const Row rows[] = {
        // Escape ends the tree with no command: the notify window hears that first.
        {"escape", 0, [](CExtPopupMenuWnd*) { SendKey(VK_ESCAPE); }, {{'N', 0}, {'R', 0}, {'N', 0}}},
        {"return on the first item", 0x40, [](CExtPopupMenuWnd*) { SendKey(VK_RETURN); },
         {{'N', 100}, {'R', 0}, {'N', 0}}},
        {"click outside", 0,
         [&](CExtPopupMenuWnd*) {
             MoveMouseTo(ptOutside);
             ClickLeft();
         },
         {{'R', 0}, {'N', 0}}},
        {"cancel mode", 0,
         [](CExtPopupMenuWnd* p) { ::PostMessageA(p->GetSafeHwnd(), WM_CANCELMODE, 0, 0); },
         {{'R', 0}, {'N', 0}}},
        {"escape on a fading menu", 0x100000, [](CExtPopupMenuWnd*) { SendKey(VK_ESCAPE); },
         {{'N', 0}, {'R', 0}, {'N', 0}}},
        {"sub-menu closed by left, then escape", 0x40,
         [](CExtPopupMenuWnd* p) {
             CExtPopupMenuWnd* pChild = p->ItemGetPopup(3);
             SendKey(VK_UP);
             ASSERT_TRUE(PumpUntil([&] { return p->GetCurrentItem() == 3; }));
             SendKey(VK_RIGHT);
             ASSERT_TRUE(PumpUntil([&] { return pChild->GetSafeHwnd() != nullptr; }));
             SendKey(VK_LEFT);
             ASSERT_TRUE(PumpUntil([&] { return pChild->GetSafeHwnd() == nullptr; }));
             SendKey(VK_ESCAPE);
         },
         {{'N', 0}, {'R', 0}, {'N', 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        log.clear();
        CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 3);
        ASSERT_TRUE(pMenu->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Weiter"));
        pMenu->ItemGetPopup(3)->ItemInsertSpecial(200, -1, "&Tief", nullptr);
        pMenu->m_hWndNotify = notify.GetSafeHwnd();
        ASSERT_TRUE(pMenu->TrackPopupMenu(r.dwFlags, 150, 150));
        HWND hMenu = pMenu->GetSafeHwnd();
        ASSERT_TRUE(PumpUntil([&] { return pMenu->IsAnimationFinished(); }));
        r.close(pMenu);
        // A fading menu stays on the screen a while: its end is waited for too.
        ASSERT_TRUE(PumpUntil([&] { return !IsPopupMenuActive() && !::IsWindow(hMenu); }));
        EXPECT_EQ(r.expected, log);
    }
    m_frame.m_pLog = nullptr;
    notify.DestroyWindow();
}
