// The colour picker control in a real window under Xvfb, driven by the real mouse and
// keyboard: which clicks and drags notify the parent (and with which three colours), that
// switching modes keeps the colour, that a key press ends a drag, and that printing the
// client area draws what painting draws, and the background behind the pickers.
#include <CExtColorCtrl.h>
#include <ExtColor.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtResourceManager.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "ColorsTestSupport.h"
#include "MouseMover.h"
#include "PaintManagerScope.h"

using colortest::Canvas;
using colortest::Hls;
using colortest::IsHls;

namespace {

struct CtrlNotification
{
    HWND hWndFrom;
    COLORREF clrRef, clrCurrent, clrPrevious;
    bool operator==(const CtrlNotification& o) const
    {
        return hWndFrom == o.hWndFrom && clrRef == o.clrRef && clrCurrent == o.clrCurrent && clrPrevious == o.clrPrevious;
    }
};

std::ostream& operator<<(std::ostream& os, const CtrlNotification& n)
{
    return os << std::hex << "(ref " << n.clrRef << ", current " << n.clrCurrent << ", previous " << n.clrPrevious << ")";
}

std::vector<CtrlNotification> g_ctrlNotifications;
int g_nCtrlContextMenus = 0;   // WM_CONTEXTMENU the parent got

LRESULT CALLBACK CtrlParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != 0 && message == CExtColorCtrl::g_nMsgColorChanged) {
        const COLORREF* p = reinterpret_cast<const COLORREF*>(lParam);
        g_ctrlNotifications.push_back(CtrlNotification{reinterpret_cast<HWND>(wParam), p[0], p[1], p[2]});
        return 0;
    }
    if (message == WM_CONTEXTMENU)
        ++g_nCtrlContextMenus;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The control counting the input messages it got, so a "nothing happened" check can first
// see that the input arrived.
class CtrlProbe : public CExtColorCtrl
{
public:
    int m_nLButtonUp = 0;
    int m_nRButtonUp = 0;
    int m_nMouseMove = 0;
    int m_nKeyDown = 0;
    int m_nKeyUp = 0;
    int m_nMButtonUp = 0;
    int m_nLButtonDblClk = 0;
    int m_nPaint = 0;
    int m_nEraseBkgnd = 0;
    int m_nCaptureChanged = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtColorCtrl::WindowProc(message, wParam, lParam);
        if (message == WM_LBUTTONUP)
            ++m_nLButtonUp;
        else if (message == WM_RBUTTONUP)
            ++m_nRButtonUp;
        else if (message == WM_MOUSEMOVE)
            ++m_nMouseMove;
        else if (message == WM_KEYDOWN)
            ++m_nKeyDown;
        else if (message == WM_KEYUP)
            ++m_nKeyUp;
        else if (message == WM_MBUTTONUP)
            ++m_nMButtonUp;
        else if (message == WM_LBUTTONDBLCLK)
            ++m_nLButtonDblClk;
        else if (message == WM_PAINT)
            ++m_nPaint;
        else if (message == WM_ERASEBKGND)
            ++m_nEraseBkgnd;
        else if (message == WM_CAPTURECHANGED)
            ++m_nCaptureChanged;
        return lResult;
    }
};

// A popup parent at (100, 100) with the control 300 x 300 at (10, 10) of its client area.
class CtrlFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        colortest::EnsureApp();
        static const char* s_strClass = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &CtrlParentProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = "TelvColorsCtrlParent";
            ::RegisterClassA(&wc);
            return "TelvColorsCtrlParent";
        }();
        g_ctrlNotifications.clear();
        g_nCtrlContextMenus = 0;
        m_hParent = ::CreateWindowExA(0, s_strClass, "colors", WS_POPUP | WS_VISIBLE, 100, 100, 320, 320, nullptr,
                                      nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, m_hParent);
        const RECT rc = {10, 10, 310, 310};
        ASSERT_TRUE(m_ctrl.Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE,
                                  rc, CWnd::FromHandle(m_hParent), 100));
        ::SetForegroundWindow(m_hParent);
        ::UpdateWindow(m_hParent);
        PumpPending();
    }
    void TearDown() override
    {
        ReleaseButtons();
        if (m_ctrl.GetSafeHwnd() != nullptr)
            m_ctrl.DestroyWindow();
        if (m_hParent != nullptr)
            ::DestroyWindow(m_hParent);
        PumpPending();
    }

    POINT Screen(int x, int y) const
    {
        POINT pt = {x, y};
        ::ClientToScreen(m_ctrl.GetSafeHwnd(), &pt);
        return pt;
    }
    static void SendButton(DWORD dwFlags)
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = dwFlags;
        ::SendInput(1, &in, sizeof(INPUT));
    }
    static void SendKey(WORD nVirtKey, bool bUp)
    {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = nVirtKey;
        in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &in, sizeof(INPUT));
    }
    void ReleaseButtons()
    {
        if ((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0)
            SendButton(MOUSEEVENTF_LEFTUP);
        PumpPending();
    }
    template <class TCond>
    static bool WaitFor(TCond cond)
    {
        return telvtest::PumpUntil(cond, 8000);
    }

    HWND m_hParent = nullptr;
    CtrlProbe m_ctrl;
};

// 300 x 300 chart: s = 20, centre cell at (150, 125), ring-1 cell 1 at (170, 125), cell 2
// one step on at (160, 142) (hue 59 degrees).
const POINT kCtrlCentre = {150, 125};
const POINT kCtrlCell1 = {170, 125};
const POINT kCtrlCell2 = {160, 142};

// The ring-1 colours of hue 0 and 59 degrees (lightness 6/7 + 0.1, full saturation): m2 = 1,
// m1 = 0.91428; red m2, blue m1 (233.14), green m1 at hue 0 and m1 + (m2 - m1) x 59 / 60
// (254.64) at 59.
const COLORREF kCtrlRing1Hue0 = RGB(255, 233, 233);
const COLORREF kCtrlRing1Hue59 = RGB(255, 254, 233);

} // namespace

TEST_F(CtrlFixture, ClicksNotifyOnlyWhenTheColourChanges)
{
    const COLORREF W = RGB(255, 255, 255);
    const COLORREF c1 = kCtrlRing1Hue0, c2 = kCtrlRing1Hue59;
    const HWND h = m_ctrl.GetSafeHwnd();
    enum Action { kClick, kRightClick, kSetColor, kSetColorNotify };
    // Setting a colour with notice tells the parent but keeps the previous colour (only a
    // pick makes the current colour the previous one).
    struct Row { const char* strName; Action action; POINT pt; COLORREF clrSet; std::vector<CtrlNotification> added; };
    const Row rows[] = {
        {"the current colour", kClick, kCtrlCentre, 0, {}},
        {"another cell", kClick, kCtrlCell1, 0, {{h, W, c1, W}}},
        {"set without notice", kSetColor, {}, c2, {}},
        {"the colour just set", kClick, kCtrlCell2, 0, {}},
        {"set with notice", kSetColorNotify, {}, c1, {{h, W, c1, W}}},
        {"the same colour with notice", kSetColorNotify, {}, c1, {}},
        {"back to white", kClick, kCtrlCentre, 0, {{h, W, W, c1}}},
        {"a right click", kRightClick, kCtrlCell1, 0, {}},
    };
    std::vector<CtrlNotification> expected;
    for (const Row& r : rows) {
        if (r.action == kSetColor || r.action == kSetColorNotify) {
            m_ctrl.SetColor(r.clrSet, r.action == kSetColorNotify);
            EXPECT_EQ(r.clrSet, m_ctrl.m_clrCurrent) << r.strName;
        } else if (r.action == kClick) {
            const int nUps = m_ctrl.m_nLButtonUp;
            ASSERT_TRUE(telvtest::ClickMouse(Screen(r.pt.x, r.pt.y))) << r.strName;
            ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nLButtonUp > nUps; })) << r.strName;
        } else {
            const int nUps = m_ctrl.m_nRButtonUp;
            ASSERT_TRUE(telvtest::MoveMouse(Screen(r.pt.x, r.pt.y))) << r.strName;
            SendButton(MOUSEEVENTF_RIGHTDOWN);
            SendButton(MOUSEEVENTF_RIGHTUP);
            ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nRButtonUp > nUps; })) << r.strName;
        }
        PumpPending();
        expected.insert(expected.end(), r.added.begin(), r.added.end());
        EXPECT_EQ(expected, g_ctrlNotifications) << r.strName;
        EXPECT_FALSE(m_ctrl.IsTracking()) << r.strName;
    }
    EXPECT_EQ(W, m_ctrl.m_clrCurrent);
}

TEST_F(CtrlFixture, ADragNotifiesOncePerChangeWithThePreviousColourOfThatStep)
{
    const COLORREF W = RGB(255, 255, 255);
    const COLORREF c1 = kCtrlRing1Hue0, c2 = kCtrlRing1Hue59;
    const HWND h = m_ctrl.GetSafeHwnd();
    struct Row { const char* strName; POINT pt; std::vector<CtrlNotification> added; };
    const Row rows[] = {
        {"onto cell 1", kCtrlCell1, {{h, W, c1, W}}},
        {"within cell 1", {kCtrlCell1.x + 2, kCtrlCell1.y + 2}, {}},
        {"onto cell 2", kCtrlCell2, {{h, W, c2, c1}}},
        {"back onto cell 1", kCtrlCell1, {{h, W, c1, c2}}},
        {"outside every cell", {5, 5}, {}},
    };
    ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCentre.x, kCtrlCentre.y)));
    SendButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.IsTracking(); }));
    EXPECT_EQ(m_ctrl.GetSafeHwnd(), ::GetCapture());
    EXPECT_TRUE(g_ctrlNotifications.empty());
    std::vector<CtrlNotification> expected;
    for (const Row& r : rows) {
        const int nMoves = m_ctrl.m_nMouseMove;
        ASSERT_TRUE(telvtest::MoveMouse(Screen(r.pt.x, r.pt.y))) << r.strName;
        ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nMouseMove > nMoves; })) << r.strName;
        PumpPending();
        expected.insert(expected.end(), r.added.begin(), r.added.end());
        EXPECT_EQ(expected, g_ctrlNotifications) << r.strName;
    }
    const int nUps = m_ctrl.m_nLButtonUp;
    SendButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nLButtonUp > nUps; }));
    EXPECT_FALSE(m_ctrl.IsTracking());
    EXPECT_NE(m_ctrl.GetSafeHwnd(), ::GetCapture());
    // After the release a move changes nothing.
    const int nMoves = m_ctrl.m_nMouseMove;
    ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCell2.x, kCtrlCell2.y)));
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nMouseMove > nMoves; }));
    EXPECT_EQ(expected, g_ctrlNotifications);
    EXPECT_EQ(c1, m_ctrl.m_clrCurrent);
}

TEST_F(CtrlFixture, AKeyPressEndsTheDrag)
{
    m_ctrl.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == m_ctrl.GetSafeHwnd(); }));
    ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCentre.x, kCtrlCentre.y)));
    SendButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.IsTracking() && ::GetCapture() == m_ctrl.GetSafeHwnd(); }));
    SendKey(VK_SHIFT, false);
    SendKey(VK_SHIFT, true);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nKeyDown > 0; }));
    EXPECT_FALSE(m_ctrl.IsTracking());
    EXPECT_NE(m_ctrl.GetSafeHwnd(), ::GetCapture());
    // The button is still down, but moving onto another cell no longer picks it.
    const int nMoves = m_ctrl.m_nMouseMove;
    ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCell1.x, kCtrlCell1.y)));
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nMouseMove > nMoves; }));
    EXPECT_TRUE(g_ctrlNotifications.empty());
    EXPECT_EQ(RGB(255, 255, 255), m_ctrl.m_clrCurrent);
}

TEST_F(CtrlFixture, LosingTheFocusOrACancelModeEndsTheDrag)
{
    // The drag starts on the centre cell with the real mouse; then the focus goes to the
    // parent, or the system cancels modes. The button is still down, but a move onto
    // another cell picks nothing.
    struct Row { const char* strName; bool bCancelMode; };
    const Row rows[] = {{"focus to the parent", false}, {"cancel mode", true}};
    for (const Row& r : rows) {
        m_ctrl.SetFocus();
        ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == m_ctrl.GetSafeHwnd(); })) << r.strName;
        ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCentre.x, kCtrlCentre.y))) << r.strName;
        SendButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(WaitFor([&] { return m_ctrl.IsTracking() && ::GetCapture() == m_ctrl.GetSafeHwnd(); }))
            << r.strName;
        if (r.bCancelMode)
            m_ctrl.SendMessage(WM_CANCELMODE, 0, 0);
        else
            ::SetFocus(m_hParent);
        EXPECT_FALSE(m_ctrl.IsTracking()) << r.strName;
        EXPECT_NE(m_ctrl.GetSafeHwnd(), ::GetCapture()) << r.strName;
        const int nMoves = m_ctrl.m_nMouseMove;
        ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCell1.x, kCtrlCell1.y))) << r.strName;
        ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nMouseMove > nMoves; })) << r.strName;
        PumpPending();
        EXPECT_TRUE(g_ctrlNotifications.empty()) << r.strName;
        EXPECT_EQ(RGB(255, 255, 255), m_ctrl.m_clrCurrent) << r.strName;
        const int nUps = m_ctrl.m_nLButtonUp;
        SendButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nLButtonUp > nUps || (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }))
            << r.strName;
        PumpPending();
    }
}

TEST_F(CtrlFixture, AControlMadeByItsRuntimeClassShowsTheBasicChart)
{
    // Made by name, as a dialog template's custom control or a view would make it: the
    // chart's ring-1 cell right of the centre gives its colour to a real click.
    CObject* pObject = CRuntimeClass::CreateObject("CExtColorCtrl");
    ASSERT_NE(nullptr, pObject);
    CExtColorCtrl* pCtrl = dynamic_cast<CExtColorCtrl*>(pObject);
    ASSERT_NE(nullptr, pCtrl);
    m_ctrl.DestroyWindow();
    const RECT rc = {10, 10, 310, 310};
    ASSERT_TRUE(pCtrl->Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE, rc,
                              CWnd::FromHandle(m_hParent), 101));
    ::UpdateWindow(m_hParent);
    PumpPending();
    EXPECT_EQ(pCtrl->GetPicker(CExtColorCtrl::MODE_BASIC), pCtrl->GetActivePicker());
    POINT pt = kCtrlCell1;
    ::ClientToScreen(pCtrl->GetSafeHwnd(), &pt);
    ASSERT_TRUE(telvtest::ClickMouse(pt));
    ASSERT_TRUE(WaitFor([&] { return !g_ctrlNotifications.empty(); }));
    EXPECT_EQ(kCtrlRing1Hue0, pCtrl->m_clrCurrent);
    pCtrl->DestroyWindow();
    delete pCtrl;
}

TEST_F(CtrlFixture, KeyReleasesAndOtherButtonsDoNothingDuringADrag)
{
    // Each input arrives (the control counts it) and leaves the drag running: still tracking,
    // the capture held, nothing sent, no context menu from the right button's release; a move
    // onto cell 1 afterwards still picks it.
    m_ctrl.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == m_ctrl.GetSafeHwnd(); }));
    ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCentre.x, kCtrlCentre.y)));
    SendButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.IsTracking() && ::GetCapture() == m_ctrl.GetSafeHwnd(); }));
    struct Row { const char* strName; DWORD arrFlags[2]; bool bKey; int CtrlProbe::*pnCount; };
    const Row rows[] = {
        {"a key release", {0, 0}, true, &CtrlProbe::m_nKeyUp},
        {"a right click", {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}, false, &CtrlProbe::m_nRButtonUp},
        {"a middle click", {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP}, false, &CtrlProbe::m_nMButtonUp},
    };
    for (const Row& r : rows) {
        const int nBefore = m_ctrl.*r.pnCount;
        if (r.bKey) {
            SendKey(VK_SHIFT, true);
        } else {
            SendButton(r.arrFlags[0]);
            SendButton(r.arrFlags[1]);
        }
        ASSERT_TRUE(WaitFor([&] { return m_ctrl.*r.pnCount > nBefore; })) << r.strName;
        PumpPending();
        EXPECT_TRUE(m_ctrl.IsTracking()) << r.strName;
        EXPECT_EQ(m_ctrl.GetSafeHwnd(), ::GetCapture()) << r.strName;
        EXPECT_TRUE(g_ctrlNotifications.empty()) << r.strName;
        EXPECT_EQ(0, g_nCtrlContextMenus) << r.strName;
    }
    const int nMoves = m_ctrl.m_nMouseMove;
    ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCell1.x, kCtrlCell1.y)));
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nMouseMove > nMoves; }));
    PumpPending();
    const HWND h = m_ctrl.GetSafeHwnd();
    const COLORREF W = RGB(255, 255, 255);
    EXPECT_EQ((std::vector<CtrlNotification>{{h, W, kCtrlRing1Hue0, W}}), g_ctrlNotifications);
}

namespace {

// The system's double-click time set for a scope and put back at its end, whatever ends it.
class CtrlDoubleClickTime
{
public:
    explicit CtrlDoubleClickTime(UINT nMs) : m_nBefore(::GetDoubleClickTime()) { Set(nMs); }
    ~CtrlDoubleClickTime() { ::SetDoubleClickTime(m_nBefore); }
    CtrlDoubleClickTime(const CtrlDoubleClickTime&) = delete;
    CtrlDoubleClickTime& operator=(const CtrlDoubleClickTime&) = delete;
    void Set(UINT nMs)
    {
        ::SetDoubleClickTime(nMs);
        EXPECT_EQ(nMs, ::GetDoubleClickTime());
    }

private:
    UINT m_nBefore;
};

} // namespace

TEST_F(CtrlFixture, ADoubleClickIsNoSecondPress)
{
    // A control of a class with double clicks: the second press of a double click on cell 1
    // arrives as a double click and picks nothing, even though the colour was set back to white
    // in between (a press there would pick cell 1 again). The first click comes under a
    // double-click time of 1 ms, so it pairs with no click before it; the second under 5 s.
    m_ctrl.DestroyWindow();
    const RECT rc = {10, 10, 310, 310};
    ASSERT_TRUE(m_ctrl.Create(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), "",
                              WS_CHILD | WS_VISIBLE, rc, CWnd::FromHandle(m_hParent), 100));
    ::UpdateWindow(m_hParent);
    PumpPending();
    CtrlDoubleClickTime clickTime(1);
    const int nUps = m_ctrl.m_nLButtonUp;
    ASSERT_TRUE(telvtest::ClickMouse(Screen(kCtrlCell1.x, kCtrlCell1.y)));
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nLButtonUp > nUps; }));
    PumpPending();
    ASSERT_EQ(0, m_ctrl.m_nLButtonDblClk) << "the first click paired with an earlier one";
    ASSERT_EQ(1u, g_ctrlNotifications.size());
    m_ctrl.SetColor(RGB(255, 255, 255), false);
    clickTime.Set(5000);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nLButtonUp > nUps + 1; }));
    PumpPending();
    EXPECT_EQ(1, m_ctrl.m_nLButtonDblClk);
    EXPECT_EQ(1u, g_ctrlNotifications.size());
    EXPECT_EQ(RGB(255, 255, 255), m_ctrl.m_clrCurrent);
    EXPECT_FALSE(m_ctrl.IsTracking());
}

namespace {

int g_nCtrlColourSends = 0;   // colour messages the thread's windows were sent

LRESULT CALLBACK CtrlSendHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && p != nullptr && p->message == CExtColorCtrl::g_nMsgColorChanged)
        ++g_nCtrlColourSends;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

TEST(ColorCtrl, AControlWithoutAParentPicksTheColourAndTellsNobody)
{
    // A top-level control, neither child nor owned: a click on cell 1 picks its colour, and no
    // window of the thread is sent the colour message.
    colortest::EnsureApp();
    g_nCtrlColourSends = 0;
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CtrlSendHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    CtrlProbe ctrl;
    ASSERT_TRUE(ctrl.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "", WS_POPUP | WS_VISIBLE,
                              CRect(110, 110, 410, 410), nullptr, 0));
    ASSERT_EQ(nullptr, ::GetParent(ctrl.GetSafeHwnd()));
    ::SetForegroundWindow(ctrl.GetSafeHwnd());
    ::UpdateWindow(ctrl.GetSafeHwnd());
    PumpPending();
    POINT pt = kCtrlCell1;
    ::ClientToScreen(ctrl.GetSafeHwnd(), &pt);
    const int nUps = ctrl.m_nLButtonUp;
    const bool bClicked = telvtest::ClickMouse(pt) && telvtest::PumpUntil([&] { return ctrl.m_nLButtonUp > nUps; }, 8000);
    PumpPending();
    ::UnhookWindowsHookEx(hHook);
    ctrl.DestroyWindow();
    ASSERT_TRUE(bClicked);
    EXPECT_EQ(kCtrlRing1Hue0, ctrl.m_clrCurrent);
    EXPECT_EQ(RGB(255, 255, 255), ctrl.m_clrPrevious);
    EXPECT_EQ(0, g_nCtrlColourSends);
}

namespace {

// A resource manager that finds the given strings (by id) and no others.
class CtrlStrings : public CExtResourceManager
{
public:
    explicit CtrlStrings(bool bFind) : CExtResourceManager(false, 1033, DWORD(-1)), m_bFind(bFind) {}
    bool LoadStringDefault(CString& str, UINT nID, WORD*, HINSTANCE*) override
    {
        if (!m_bFind)
            return false;
        str.Format("text %u", nID);
        return true;
    }

private:
    bool m_bFind;
};

} // namespace

TEST(ColorCtrl, ModeNamesComeFromTheStringsElseFromTheBuiltInTexts)
{
    // Strings 30343..30357 name modes 0..14; without them the built-in names serve. Mode 15
    // and anything outside has no name either way.
    struct Row { int nMode; const char* strFound; const char* strBuiltIn; };
    const Row rows[] = {
        {0, "text 30343", " basic colors"},
        {3, "text 30346", " hue, saturation and luminance - roller"},
        {6, "text 30349", " gray scale mixer"},
        {14, "text 30357", " yellow axis"},
        {15, "", ""},
        {-1, "", ""},
    };
    for (bool bFind : {true, false}) {
        g_ResourceManager.InstallResourceManager(new CtrlStrings(bFind));
        for (const Row& r : rows)
            EXPECT_EQ(CString(bFind ? r.strFound : r.strBuiltIn), CExtColorCtrl::GetModeName(r.nMode))
                << "mode " << r.nMode << (bFind ? " with" : " without") << " the strings";
    }
    g_ResourceManager.InstallResourceManager(nullptr);
}

TEST_F(CtrlFixture, SwitchingModesKeepsTheColourAndIgnoresUnknownModes)
{
    const COLORREF clr = RGB(10, 200, 30);
    m_ctrl.SetColor(clr, false);
    for (int nMode = 0; nMode < CExtColorCtrl::MODE_COUNT; ++nMode) {
        m_ctrl.SetMode(nMode);
        EXPECT_EQ(nMode, m_ctrl.m_nMode);
        EXPECT_EQ(clr, m_ctrl.m_clrCurrent) << "mode " << nMode;
        EXPECT_EQ(clr, m_ctrl.GetActivePicker()->m_clr) << "mode " << nMode;
    }
    const int arrUnknown[] = {-1, 16, 1000};
    for (int nMode : arrUnknown) {
        m_ctrl.SetMode(nMode);
        EXPECT_EQ(CExtColorCtrl::MODE_DIFF, m_ctrl.m_nMode) << nMode;
    }
    EXPECT_TRUE(g_ctrlNotifications.empty());
    // Modes 9..14 show the planes of the red, green, blue, cyan, magenta and yellow axes.
    const int arrAxisOfMode[6] = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) {
        m_ctrl.SetMode(9 + i);
        const auto* pPlane = dynamic_cast<const CExtColorCtrl::xyz_plain_data_t*>(m_ctrl.GetActivePicker());
        ASSERT_NE(nullptr, pPlane) << "mode " << 9 + i;
        EXPECT_EQ(arrAxisOfMode[i], pPlane->m_nAxis) << "mode " << 9 + i;
    }
}

TEST(ColorCtrl, AModeOutsideTheTableGivenAtConstructionBecomesTheBasicChart)
{
    struct Row { int nGiven, nMode; };
    const Row rows[] = {{-1, 0}, {16, 0}, {1000, 0}, {0, 0}, {13, 13}, {15, 15}};
    for (const Row& r : rows) {
        CExtColorCtrl ctrl(r.nGiven);
        EXPECT_EQ(r.nMode, ctrl.m_nMode) << "given " << r.nGiven;
    }
}

TEST_F(CtrlFixture, AResizeMovesTheCellsAndKeepsTheirColours)
{
    // The control was laid out at 300 x 300, where cell 2 lies one step (-10, 17) from cell 1
    // and got hue 59. Resized to 200 x 200 the chart has s = 13, centre (100, 82), cell 1 at
    // (113, 82) and cell 2 one step (-6, 11) on at (107, 93); colours worked out again from
    // that step would give hue atan2(11, 7) = 57.5 -> 57, green m1 + (m2 - m1) x 57 / 60 =
    // 0.99571 (253.9), RGB(255, 253, 233). The resize keeps the colours of the first layout.
    ::SetWindowPos(m_ctrl.GetSafeHwnd(), nullptr, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc;
    ::GetClientRect(m_ctrl.GetSafeHwnd(), &rc);
    ASSERT_EQ(200, rc.right);
    ASSERT_EQ(200, rc.bottom);
    ::RedrawWindow(m_ctrl.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpPending();
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(m_ctrl.GetSafeHwnd(), rc);
    telvtest::WriteBmpFile(px, rc.right, rc.bottom, telvtest::BesideTestProgram("colors_ctrl_resized.bmp"));
    ASSERT_EQ(200u * 200u, px.size());
    struct Probe { const char* strName; POINT pt; COLORREF clr; };
    const Probe probes[] = {
        {"centre", {100, 82}, RGB(255, 255, 255)},
        {"cell 1", {113, 82}, kCtrlRing1Hue0},
        {"cell 2", {107, 93}, kCtrlRing1Hue59},
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(pr.clr, px[static_cast<size_t>(pr.pt.y) * 200 + pr.pt.x]) << pr.strName << ": " << std::hex
                                                                            << px[static_cast<size_t>(pr.pt.y) * 200 + pr.pt.x];
}

TEST_F(CtrlFixture, PrintingTheClientAreaDrawsWhatPaintingDraws)
{
    const int arrModes[] = {0, 1, 3, 4, 5, 9, 15};
    for (int nMode : arrModes) {
        m_ctrl.SetMode(nMode);
        m_ctrl.SetColor(RGB(40, 120, 200), false);
        ::RedrawWindow(m_ctrl.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpPending();
        RECT rc;
        ::GetClientRect(m_ctrl.GetSafeHwnd(), &rc);
        const std::vector<COLORREF> screen = telvtest::CaptureScreenPixels(m_ctrl.GetSafeHwnd(), rc);
        Canvas printed(rc.right, rc.bottom, RGB(1, 2, 3));
        EXPECT_EQ(1, ::SendMessageA(m_ctrl.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.DC()),
                                    PRF_CLIENT));
        const std::string strName = "colors_ctrl_mode" + std::to_string(nMode);
        telvtest::WriteBmpFile(screen, rc.right, rc.bottom, telvtest::BesideTestProgram((strName + "_painted.bmp").c_str()));
        printed.Save((strName + "_printed.bmp").c_str());
        const std::vector<COLORREF> print = printed.Pixels();
        ASSERT_EQ(screen.size(), print.size());
        int nDiffer = 0;
        for (size_t i = 0; i < screen.size(); ++i)
            nDiffer += screen[i] != print[i] ? 1 : 0;
        EXPECT_EQ(0, nDiffer) << "mode " << nMode;
    }
}

namespace {

// A look that says whether backgrounds are inherited, paints the inherited one in its own
// colour and answers its own face colour.
class CtrlBackLook : public CExtPaintManager
{
public:
    bool m_bInherit = false;
    bool m_bPaintsInherited = true;
    CWnd* m_pAsked = nullptr;
    bool ShouldInheritBackground(CObject* pHelperSrc, LPARAM) override
    {
        m_pAsked = dynamic_cast<CWnd*>(pHelperSrc);
        return m_bInherit;
    }
    bool PaintDockBarBackground(bool, CDC& dc, CWnd* pWnd, LPARAM) override
    {
        if (!m_bPaintsInherited)
            return false;
        RECT rc;
        ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
        HBRUSH hBrush = ::CreateSolidBrush(RGB(12, 34, 56));
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
        return true;
    }
    COLORREF LookupColor(int nColorIndex, CObject* pHelperSrc, LPARAM lParam) override
    {
        return nColorIndex == CLR_3DFACE_OUT ? RGB(200, 190, 90)
                                             : CExtPaintManager::LookupColor(nColorIndex, pHelperSrc, lParam);
    }
};

} // namespace

TEST_F(CtrlFixture, TheBackgroundIsTheInheritedOneWhenTheLookPaintsItElseTheFaceColour)
{
    // The RGB cube leaves the control's corners to the background (margin 5, white
    // transparent): pixel (1, 1) shows it.
    PaintManagerScope keep;
    auto* pLook = new CtrlBackLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    m_ctrl.SetMode(CExtColorCtrl::MODE_RGB_CUBE);
    struct Row { bool bInherit, bPaints; COLORREF clr; };
    const Row rows[] = {
        {true, true, RGB(12, 34, 56)},
        {true, false, RGB(200, 190, 90)},
        {false, true, RGB(200, 190, 90)},
    };
    for (const Row& r : rows) {
        pLook->m_bInherit = r.bInherit;
        pLook->m_bPaintsInherited = r.bPaints;
        pLook->m_pAsked = nullptr;
        Canvas printed(300, 300, RGB(1, 2, 3));
        ::SendMessageA(m_ctrl.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.DC()), PRF_CLIENT);
        EXPECT_EQ(static_cast<CWnd*>(&m_ctrl), pLook->m_pAsked) << r.bInherit << r.bPaints;
        EXPECT_EQ(r.clr, printed.Pixel(1, 1)) << r.bInherit << r.bPaints;
        EXPECT_EQ(r.clr, printed.Pixel(298, 2)) << r.bInherit << r.bPaints;
    }
}

namespace {

// A real left-button drag on the control: press at the first point, move through the others,
// release; each step waited for by the control's own count of the messages it got.
void CtrlDrag(CtrlProbe& ctrl, std::initializer_list<POINT> pts)
{
    auto screen = [&](POINT pt) {
        ::ClientToScreen(ctrl.GetSafeHwnd(), &pt);
        return pt;
    };
    const POINT* p = pts.begin();
    ASSERT_TRUE(telvtest::MoveMouse(screen(*p)));
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &in, sizeof(INPUT));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return ctrl.IsTracking(); }, 8000)) << "the press";
    for (++p; p != pts.end(); ++p) {
        const int nMoves = ctrl.m_nMouseMove;
        ASSERT_TRUE(telvtest::MoveMouse(screen(*p)));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return ctrl.m_nMouseMove > nMoves; }, 8000)) << "a move";
    }
    const int nUps = ctrl.m_nLButtonUp;
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof(INPUT));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return ctrl.m_nLButtonUp > nUps; }, 8000)) << "the release";
    PumpPending();
}

} // namespace

TEST_F(CtrlFixture, TheLightnessBarFollowsHueAndSaturationWhileThePanelPictureIsKept)
{
    // 300 x 300 at margin 4 and bar 20: panel 292 x 268 at (4, 4), bar 292 x 20 at (4, 276).
    // Column x of the bar is hue and saturation of the colour at lightness x / 292. A mark of
    // a colour neither picture carries goes into the cached panel picture: the panel (whose
    // picture no colour change touches) shows it after every step; into the bar's picture it
    // goes before a step that must not build the bar again.
    //   mixer: a drag on the panel from (146, 134) to (73, 67) sets hue 73 / 292 = 1/4 and
    //   saturation (268 - 67) / 268 = 3/4; a drag on the bar from 219 to 73 only the
    //   lightness (1/4); a colour set (green) brings hue 1/3 and saturation 1. Colours by
    //   hand: hue 1/4 at lightness 1/2 and saturation 3/4 has m2 0.875, m1 0.125, red halfway
    //   (127), green m2 (223), blue m1 (31); at lightness 1/4 m2 0.4375, m1 0.0625: 63, 111, 15.
    //   roller: centre (146, 134), radius (268 - 4) / 2 = 132. Pressed 66 left of the centre
    //   (hue 0, saturation 66^2 / 132^2 = 1/4, lightness kept at 1/2: m2 0.625, m1 0.375,
    //   RGB(159, 95, 95)) and dragged to 66 above it: hue 1/4 gives RGB(127, 159, 95), whose
    //   own saturation (max - min) / (max + min) = 64 / 254 and hue 1/4 the bar then shows;
    //   the bar drag to lightness 1/4 gives m2 0.31299, m1 0.18701: RGB(63, 79, 47).
    const double kQ = 64.0 / 254;
    struct Step
    {
        const char* strName;
        std::vector<POINT> drag;   // empty: the colour is set
        COLORREF clr;              // set, or expected after the drag
        double fHue, fSaturation, fLightness;
        bool bMarkBar;             // a mark in the bar's picture that must stay
    };
    struct Row { const char* strName; int nMode; std::vector<Step> steps; };
    const Row rows[] = {
        {"mixer", CExtColorCtrl::MODE_HSL_PANEL,
         {{"panel drag", {{150, 138}, {77, 71}}, RGB(127, 223, 31), 0.25, 0.75, 0.5, false},
          {"bar drag", {{223, 286}, {77, 286}}, RGB(63, 111, 15), 0.25, 0.75, 0.25, true},
          {"colour set", {}, RGB(0, 255, 0), 1.0 / 3, 1.0, 0.5, false}}},
        {"roller", CExtColorCtrl::MODE_HSL_ROLLER,
         {{"wheel drag", {{84, 138}, {150, 72}}, RGB(127, 159, 95), 0.25, kQ, 0.5, false},
          {"bar drag", {{223, 286}, {77, 286}}, RGB(63, 79, 47), 0.25, kQ, 0.25, true},
          {"colour set", {}, RGB(255, 0, 0), 0.0, 1.0, 0.5, false}}},
    };
    const POINT ptMark = {186, 194};   // in the panel picture; inside the wheel
    const COLORREF clrMark = RGB(1, 2, 3);
    for (const Row& r : rows) {
        m_ctrl.SetMode(r.nMode);
        m_ctrl.SetColor(RGB(0, 0, 255), false);
        auto* pPicker = static_cast<CExtColorCtrl::hsl_panel_data_t*>(m_ctrl.GetPicker(r.nMode));
        ASSERT_TRUE(pPicker->m_bPanelValid && pPicker->m_bBarValid) << r.strName;
        ASSERT_EQ(292, pPicker->m_cachePanel.Width()) << r.strName;
        ASSERT_EQ(268, pPicker->m_cachePanel.Height()) << r.strName;
        pPicker->m_cachePanel.SetPixel(ptMark.x, ptMark.y, clrMark);
        for (const Step& st : r.steps) {
            const std::string strName = std::string(r.strName) + ", " + st.strName;
            if (st.bMarkBar)
                pPicker->m_cacheBar.SetPixel(100, 10, clrMark);
            if (st.drag.empty()) {
                m_ctrl.SetColor(st.clr, false);
            } else {
                CtrlDrag(m_ctrl, {st.drag[0], st.drag[1]});
                if (HasFatalFailure())
                    return;
            }
            EXPECT_EQ(st.clr, m_ctrl.m_clrCurrent) << strName << ": " << std::hex << m_ctrl.m_clrCurrent;
            RECT rc;
            ::GetClientRect(m_ctrl.GetSafeHwnd(), &rc);
            const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(m_ctrl.GetSafeHwnd(), rc);
            ASSERT_EQ(300u * 300u, px.size());
            auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 300 + x]; };
            const std::string strFile = "colors_bar_mode" + std::to_string(r.nMode) + "_" +
                                        std::to_string(&st - r.steps.data()) + ".bmp";
            telvtest::WriteBmpFile(px, 300, 300, telvtest::BesideTestProgram(strFile.c_str()));
            EXPECT_EQ(clrMark, at(4 + ptMark.x, 4 + ptMark.y)) << strName << ": the panel was built again";
            // The bar, away from its marker (6 wide and framed, at 4 + trunc(292 x lightness)).
            const int nMarker = 4 + static_cast<int>(292 * st.fLightness);
            int nWrong = 0, nChecked = 0;
            for (int y : {277, 286, 294})
                for (int bx = 0; bx < 292; ++bx) {
                    if (std::abs(4 + bx - nMarker) <= 5 || (st.bMarkBar && bx == 100 && y == 286))
                        continue;
                    ++nChecked;
                    if (!IsHls(at(4 + bx, y), st.fHue, bx / 292.0, st.fSaturation) && nWrong++ < 3)
                        ADD_FAILURE() << strName << ", bar column " << bx << " row " << y << ": " << std::hex
                                      << at(4 + bx, y) << " for " << Hls(st.fHue, bx / 292.0, st.fSaturation);
                }
            EXPECT_EQ(0, nWrong) << strName;
            EXPECT_GT(nChecked, 800) << strName;
            if (st.bMarkBar) {
                EXPECT_EQ(clrMark, at(4 + 100, 276 + 10)) << strName << ": the bar was built again";
            }
        }
    }
}

TEST_F(CtrlFixture, StateChangesRedrawAtOnceAndPaletteNewsLeavesARepaintDue)
{
    // Per message: its answer, the paints (and background erases) it causes before it
    // returns, whether the whole client area is left to repaint, and whether that repaint
    // erases. A true-colour display has no palette to realise, so both palette messages get
    // the default answer 0.
    HWND hWnd = m_ctrl.GetSafeHwnd();
    struct Row {
        const char* strName;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT lResult;
        int nPaints, nErases;
        bool bDue;
    };
    const Row rows[] = {
        {"WM_SETTEXT", WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new text"), TRUE, 1, 1, false},
        {"WM_ENABLE off", WM_ENABLE, FALSE, 0, 0, 1, 1, false},
        {"WM_ENABLE on", WM_ENABLE, TRUE, 0, 0, 1, 1, false},
        {"WM_QUERYNEWPALETTE", WM_QUERYNEWPALETTE, 0, 0, 0, 0, 0, true},
        {"WM_PALETTECHANGED", WM_PALETTECHANGED, reinterpret_cast<WPARAM>(m_hParent), 0, 0, 0, 0, true},
        {"WM_UPDATEUISTATE", WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0, 0, 0, 0, false},
    };
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    for (const Row& r : rows) {
        ::UpdateWindow(hWnd);
        ::ValidateRect(hWnd, nullptr);
        const int nPaints = m_ctrl.m_nPaint, nErases = m_ctrl.m_nEraseBkgnd;
        EXPECT_EQ(r.lResult, ::SendMessageA(hWnd, r.message, r.wParam, r.lParam)) << r.strName;
        EXPECT_EQ(r.nPaints, m_ctrl.m_nPaint - nPaints) << r.strName;
        EXPECT_EQ(r.nErases, m_ctrl.m_nEraseBkgnd - nErases) << r.strName;
        RECT rcDue = {};
        const bool bDue = ::GetUpdateRect(hWnd, &rcDue, FALSE) != FALSE;
        EXPECT_EQ(r.bDue, bDue) << r.strName;
        if (bDue) {
            EXPECT_TRUE(::EqualRect(&rcDue, &rcClient)) << r.strName;
            ::UpdateWindow(hWnd);
            EXPECT_EQ(r.nPaints + 1, m_ctrl.m_nPaint - nPaints) << r.strName;
            EXPECT_EQ(0, m_ctrl.m_nEraseBkgnd - nErases) << r.strName << ": the repaint does not erase";
        }
    }
}

TEST_F(CtrlFixture, ErasingLeavesTheBackgroundAndPrintingDrawsLikePrintingTheClient)
{
    // A control whose class brush is white: the default erase would paint it white; the
    // control answers TRUE and leaves the pixels.
    CExtColorCtrl ctrl;
    const RECT rc = {0, 0, 60, 60};
    ASSERT_TRUE(ctrl.Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                            "", WS_CHILD | WS_VISIBLE, rc, CWnd::FromHandle(m_hParent), 101));
    Canvas erased(60, 60, RGB(1, 2, 3)), byDefault(60, 60, RGB(1, 2, 3));
    EXPECT_NE(0, ::SendMessageA(ctrl.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(erased.DC()), 0));
    ::DefWindowProcA(ctrl.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(byDefault.DC()), 0);
    EXPECT_EQ(RGB(255, 255, 255), byDefault.Pixel(30, 30)) << "the class brush erases by default";
    for (int y = 0; y < 60; y += 7)
        for (int x = 0; x < 60; x += 7)
            EXPECT_EQ(RGB(1, 2, 3), erased.Pixel(x, y)) << "(" << x << ", " << y << ")";
    ctrl.DestroyWindow();

    // WM_PRINT draws the client area as WM_PRINTCLIENT does: the chart (white centre cell at
    // (150, 125)) over the whole 300 x 300.
    Canvas client(300, 300, RGB(1, 2, 3)), printed(300, 300, RGB(1, 2, 3));
    EXPECT_EQ(1, ::SendMessageA(m_ctrl.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(client.DC()),
                                PRF_CLIENT));
    EXPECT_EQ(1, ::SendMessageA(m_ctrl.GetSafeHwnd(), WM_PRINT, reinterpret_cast<WPARAM>(printed.DC()),
                                PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND));
    printed.Save("colors_ctrl_wm_print.bmp");
    EXPECT_EQ(RGB(255, 255, 255), printed.Pixel(kCtrlCentre.x, kCtrlCentre.y));
    EXPECT_EQ(kCtrlRing1Hue0, printed.Pixel(kCtrlCell1.x, kCtrlCell1.y));
    int nDiffer = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            nDiffer += client.Pixel(x, y) != printed.Pixel(x, y) ? 1 : 0;
    EXPECT_EQ(0, nDiffer);
}

TEST_F(CtrlFixture, ANewLookRepaintsTheControlInItsColours)
{
    // The RGB cube leaves pixel (1, 1) to the background; the new look's face colour shows
    // there once the control has repainted after the change.
    PaintManagerScope keep;
    m_ctrl.SetMode(CExtColorCtrl::MODE_RGB_CUBE);
    PumpPending();
    const RECT rcCorner = {0, 0, 4, 4};
    ASSERT_NE(RGB(200, 190, 90), telvtest::CaptureScreenPixels(m_ctrl.GetSafeHwnd(), rcCorner)[1 * 4 + 1]);
    const int nPaints = m_ctrl.m_nPaint;
    auto* pLook = new CtrlBackLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nPaint > nPaints; }));
    PumpPending();
    RECT rc;
    ::GetClientRect(m_ctrl.GetSafeHwnd(), &rc);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(m_ctrl.GetSafeHwnd(), rc);
    telvtest::WriteBmpFile(px, rc.right, rc.bottom, telvtest::BesideTestProgram("colors_ctrl_new_look.bmp"));
    EXPECT_EQ(RGB(200, 190, 90), px[1 * 300 + 1]);
    EXPECT_EQ(RGB(200, 190, 90), px[2 * 300 + 298]);
}

TEST_F(CtrlFixture, CaptureTakenByAnotherWindowLeavesTheDragOn)
{
    // The drag starts on the centre cell; the parent then takes the mouse capture. The
    // control keeps tracking: once the capture is given up, a move over cell 1 with the
    // button still down picks that cell, and the release ends the drag.
    ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCentre.x, kCtrlCentre.y)));
    SendButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.IsTracking() && ::GetCapture() == m_ctrl.GetSafeHwnd(); }));
    const int nChanged = m_ctrl.m_nCaptureChanged;
    ::SetCapture(m_hParent);
    EXPECT_EQ(1, m_ctrl.m_nCaptureChanged - nChanged);
    EXPECT_TRUE(m_ctrl.IsTracking());
    ::ReleaseCapture();
    const int nMoves = m_ctrl.m_nMouseMove;
    ASSERT_TRUE(telvtest::MoveMouse(Screen(kCtrlCell1.x, kCtrlCell1.y)));
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nMouseMove > nMoves && !g_ctrlNotifications.empty(); }));
    EXPECT_EQ(kCtrlRing1Hue0, m_ctrl.m_clrCurrent);
    ASSERT_EQ(1u, g_ctrlNotifications.size());
    EXPECT_EQ(kCtrlRing1Hue0, g_ctrlNotifications[0].clrCurrent);
    const int nUps = m_ctrl.m_nLButtonUp;
    SendButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return m_ctrl.m_nLButtonUp > nUps; }));
    EXPECT_FALSE(m_ctrl.IsTracking());
}
