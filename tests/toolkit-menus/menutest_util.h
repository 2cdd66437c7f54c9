// Helpers of the popup-menu tests: a command receiver frame that records what reaches it,
// spaced key presses through the system input, and scopes that put back the process-wide
// switches a test changes.
#pragma once

#include <gtest/gtest.h>

#include <CExtPopupMenuWnd.h>
#include <ExtCmdItem.h>
#include <ExtCmdManager.h>
#include <ExtPaintManagerHolder.h>

#include <framework/frame.h>

#include "MouseMover.h"
#include "ScreenCapture.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace menutest {

// Windows of the framework need the application object; the tests make one on first use.
inline void EnsureApp()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("MenuTests");
}

inline void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Takes messages until the condition holds; the bound only guards against a hang.
inline bool PumpUntil(const std::function<bool()>& done, int nMaxMs = 3000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > static_cast<DWORD>(nMaxMs))
            return false;
        Pump();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Sends a marker key behind the input sent before and takes messages until the thread has
// taken the marker's press (its toggle state flips then): the input before it has arrived.
inline bool WaitForInputTaken()
{
    const SHORT nBefore = ::GetKeyState(VK_F24) & 1;
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_F24;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
    const bool bTaken = PumpUntil([&] { return (::GetKeyState(VK_F24) & 1) != nBefore; });
    Pump();
    return bTaken;
}

// A screen-compatible bitmap of one colour (the caller deletes it).
inline HBITMAP SolidBitmap(int cx, int cy, COLORREF clr)
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hbm);
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    const RECT rc = {0, 0, cx, cy};
    ::FillRect(hMem, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return hbm;
}

inline void SendKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
}

// Moves the mouse pointer to the screen point through the system's input and waits until the
// display has answered the move (see MouseMover.h); the caller waits for the program's answer.
inline void MoveMouseTo(POINT pt)
{
    telvtest::MoveMouse(pt);
}

// A left click where the pointer is: press and release queued one after the other.
inline void ClickLeft()
{
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, click, sizeof(INPUT));
}

inline void SendButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof(INPUT));
}

// Runs the steps one after another, 60 ms apart (or as given), from a thread timer: a modal
// menu or a drag that runs its own message loop inside the press (tear-off, size grip) gets the
// rest of the user's input there.
class Steps
{
public:
    static void Start(std::vector<std::function<void()>> steps, UINT nPeriodMs = 60)
    {
        s_steps() = std::move(steps);
        s_next() = 0;
        s_timer() = ::SetTimer(nullptr, 0, nPeriodMs, &Tick);
    }
    static void Stop()
    {
        if (s_timer() != 0)
            ::KillTimer(nullptr, s_timer());
        s_timer() = 0;
    }
    static bool Done() { return s_next() >= s_steps().size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (Done()) {
            Stop();
            return;
        }
        s_steps()[s_next()++]();
    }
    static std::vector<std::function<void()>>& s_steps() { static std::vector<std::function<void()>> v; return v; }
    static size_t& s_next() { static size_t n = 0; return n; }
    static UINT_PTR& s_timer() { static UINT_PTR t = 0; return t; }
};

// Presses the keys one after another, 30 ms apart, while the program runs its own message
// loop (a modal menu).
class KeyFeeder
{
public:
    static void Start(const std::vector<WORD>& keys)
    {
        std::vector<std::function<void()>> steps;
        for (WORD vk : keys)
            steps.emplace_back([vk] { SendKey(vk); });
        Steps::Start(std::move(steps), 30);
    }
    static void Stop() { Steps::Stop(); }
    static bool Done() { return Steps::Done(); }
};

// A step that puts the pointer at the screen point and lets the program see the move.
inline std::function<void()> MoveToStep(POINT pt)
{
    return [pt] {
        ::SetCursorPos(pt.x, pt.y);
        INPUT move = {};
        move.type = INPUT_MOUSE;
        move.mi.dwFlags = MOUSEEVENTF_MOVE;
        ::SendInput(1, &move, sizeof(INPUT));
    };
}

// The client area of a window as the screen shows it after a full repaint.
struct ClientPixels
{
    RECT rc = {0, 0, 0, 0};
    std::vector<COLORREF> px;
    bool IsComplete() const { return !px.empty() && px.size() == static_cast<size_t>(rc.right) * static_cast<size_t>(rc.bottom); }
    COLORREF At(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(rc.right) + static_cast<size_t>(x)]; }
};

// Repaints the window, reads its client area from the screen and writes the picture beside
// the test program under the name given (to look at).
inline ClientPixels ShootClient(HWND hWnd, const char* strFileName)
{
    ClientPixels shot;
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::GetClientRect(hWnd, &shot.rc);
    shot.px = telvtest::CaptureScreenPixels(hWnd, shot.rc);
    telvtest::WriteBmpFile(shot.px, shot.rc.right, shot.rc.bottom, telvtest::BesideTestProgram(strFileName));
    return shot;
}

// True while any menu object of the process has a window.
inline bool AnyMenuWindow()
{
    for (CExtPopupMenuWnd* p : CExtPopupMenuWnd::AllMenus())
        if (p->GetSafeHwnd() != nullptr && ::IsWindow(p->GetSafeHwnd()))
            return true;
    return false;
}

// A frame that receives the menus' commands and notifications, with command-UI handlers:
// 101 disabled, 102 checked indeterminate, 103 radio, 104 only a command handler, 105
// nothing at all, 106 renamed.
class ReceiverFrame : public CFrameWnd
{
public:
    struct Command { UINT nID; bool bMenusGone; };
    std::vector<Command> m_commands;
    std::vector<std::pair<WPARAM, LPARAM>> m_sysCommands;
    int m_nPrepareMenu = 0, m_nPrepareLevel = 0;
    BYTE m_nPrepareAnswer = 0;
    int m_nClosed = 0;
    int m_nWheelEvents = 0;   // wheel events the menus offered to the receiver
    bool m_bOwnerDraw = false;
    std::vector<std::pair<UINT, BYTE>> m_drawn;   // command id and flags of owner-drawn items
    CRuntimeClass* m_pSupplyClass = nullptr;

    bool CreateAt(int x, int y, int cx, int cy)
    {
        EnsureApp();
        const RECT rc = {x, y, x + cx, y + cy};
        if (!Create(nullptr, "Menütest", WS_OVERLAPPEDWINDOW, rc))
            return false;
        ShowWindow(SW_SHOW);
        ::SetForegroundWindow(m_hWnd);
        ::SetFocus(m_hWnd);
        Pump();
        return true;
    }

protected:
    // The tests own the frame object (a frame deletes itself by default).
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && lParam == 0) {
            m_commands.push_back({static_cast<UINT>(LOWORD(wParam)), !AnyMenuWindow()});
            return 0;
        }
        if (message == WM_SYSCOMMAND) {
            m_sysCommands.emplace_back(wParam, lParam);
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgPrepareMenu || message == CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel) {
            auto* pData = reinterpret_cast<CExtPopupMenuWnd::PrepareMenuData_t*>(wParam);
            ++(message == CExtPopupMenuWnd::g_nMsgPrepareMenu ? m_nPrepareMenu : m_nPrepareLevel);
            if (pData != nullptr && message == CExtPopupMenuWnd::g_nMsgPrepareMenu)
                pData->m_nFlags |= m_nPrepareAnswer;
            return 0;
        }
        if (message == CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent) {
            ++m_nWheelEvents;
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgNotifyMenuClosed) {
            ++m_nClosed;
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgPopupDrawItem && m_bOwnerDraw) {
            auto* pData = reinterpret_cast<CExtPopupMenuWnd::DrawItemData_t*>(lParam);
            m_drawn.emplace_back(pData->m_pItemData->m_nCmdID, pData->m_nFlags);
            HBRUSH hBrush = ::CreateSolidBrush(RGB(255, 0, 0));
            ::FillRect(pData->m_pDC->GetSafeHdc(), pData->m_pRectItem, hBrush);
            ::DeleteObject(hBrush);
            return 1;
        }
        if (message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu && m_pSupplyClass != nullptr) {
            auto* pData = reinterpret_cast<EXT_INSTANTIATE_POPUP_MENU_DATA*>(wParam);
            pData->m_pResult = static_cast<CExtPopupMenuWnd*>(m_pSupplyClass->CreateObject());
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg void OnUpdateDisabled(CCmdUI* pUI) { pUI->Enable(FALSE); }
    afx_msg void OnUpdateIndeterminate(CCmdUI* pUI) { pUI->SetCheck(2); }
    afx_msg void OnUpdateRadio(CCmdUI* pUI) { pUI->SetRadio(TRUE); }
    afx_msg void OnCommand104() {}
    afx_msg void OnUpdateRenamed(CCmdUI* pUI) { pUI->SetText("Neu\tStrg+N"); }
    DECLARE_MESSAGE_MAP()
};

// A command profile bound to the receiver with commands 100..110 ("Eintrag 100" ...) and the
// system commands; removed at the end of the test.
class ProfileScope
{
public:
    explicit ProfileScope(HWND hWnd)
    {
        g_CmdManager->EnsureProfileForWindow(Name(), hWnd);
        for (UINT id = 100; id <= 110; ++id) {
            CExtCmdItem* p = g_CmdManager->NewCommand(Name(), id);
            CString s;
            s.Format("Eintrag &%u\tStrg+%u", id, id - 100);
            const int nTab = s.Find('\t');
            p->m_sMenuText = s.Left(nTab);
            p->m_sAccelText = s.Mid(nTab + 1);
        }
    }
    ~ProfileScope() { g_CmdManager->DeleteProfile(Name(), true); }
    static LPCTSTR Name() { return "MenuTests"; }
    CExtCmdItem* Cmd(UINT id) { return g_CmdManager->FindCommand(Name(), id); }
};

// Records the sounds the menus play instead of playing them.
class SoundScope : public CExtSoundPlayer
{
public:
    SoundScope() : m_pOld(CExtSoundPlayer::Install(this)) {}
    ~SoundScope() override { CExtSoundPlayer::Install(m_pOld); }
    void PlayUiSound(int nSoundID) override { m_sounds.push_back(nSoundID); }
    std::vector<int> m_sounds;

private:
    CExtSoundPlayer* m_pOld;
};

template <class T>
class ValueScope
{
public:
    ValueScope(T& ref, T value) : m_ref(ref), m_old(ref) { m_ref = value; }
    ~ValueScope() { m_ref = m_old; }

private:
    T& m_ref;
    T m_old;
};

// A root menu of the receiver filled with special items (their own texts and states).
inline CExtPopupMenuWnd* MakeMenu(HWND hReceiver, int nItems, UINT nFirstID = 100)
{
    auto* pMenu = new CExtPopupMenuWnd;
    pMenu->CreatePopupMenu(hReceiver);
    for (int i = 0; i < nItems; ++i) {
        CString s;
        s.Format("Punkt %d", i + 1);
        pMenu->ItemInsertSpecial(nFirstID + static_cast<UINT>(i), -1, s, nullptr);
    }
    return pMenu;
}

// Opens a root menu of four items of the receiver at (150, 150) with the track flags and waits
// for its show animation.
inline CExtPopupMenuWnd* OpenFourItemMenu(HWND hReceiver, DWORD dwTrackFlags)
{
    CExtPopupMenuWnd* p = MakeMenu(hReceiver, 4);
    EXPECT_TRUE(p->TrackPopupMenu(dwTrackFlags, 150, 150));
    EXPECT_TRUE(PumpUntil([&] { return p->IsAnimationFinished(); }));
    return p;
}

// A test with a command-receiving frame at (60, 60, 500 x 400) and sounds switched off. The
// mouse pointer rests far from the frame and its menus, whatever an earlier test left it
// over (a menu opening under it would take the item there as hovered), and goes back
// afterwards; a profile for the frame is made when the test asks for one.
template <class TFrame = ReceiverFrame>
class FrameMenuTest : public ::testing::Test
{
protected:
    explicit FrameMenuTest(bool bWithProfile = false) : m_bWithProfile(bWithProfile) {}
    void SetUp() override
    {
        ::GetCursorPos(&m_ptCursor);
        ::SetCursorPos(1200, 1000);
        ASSERT_TRUE(m_frame.CreateAt(60, 60, 500, 400));
        if (m_bWithProfile)
            m_pProfile = new ProfileScope(m_frame.GetSafeHwnd());
    }
    void TearDown() override
    {
        CExtPopupMenuSite::CloseActiveMenu();
        KeyFeeder::Stop();
        Pump();
        delete m_pProfile;
        m_pProfile = nullptr;
        m_frame.DestroyWindow();
        Pump();
        ::SetCursorPos(m_ptCursor.x, m_ptCursor.y);
    }
    HWND Frame() { return m_frame.GetSafeHwnd(); }

    POINT m_ptCursor = {0, 0};
    SoundScope m_sounds;
    TFrame m_frame;
    ProfileScope* m_pProfile = nullptr;

private:
    bool m_bWithProfile;
};

// The flat look, recording what the menus ask it to paint: the split and popup-open bits of
// every item (by text) and the states of the scroll and expand buttons.
class RecordingLook : public CExtPaintManagerXP
{
public:
    struct Button { bool bHover, bPushed, bTop; };
    void PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data) override
    {
        m_flags[data.m_sText != nullptr ? std::string(data.m_sText) : std::string()] =
            std::make_pair(data.m_nFlags2, data.m_nFlags3);
        CExtPaintManagerXP::PaintMenuItem(dc, data);
    }
    void PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bTop, const RECT& rc, CObject* pHelperSrc,
                               LPARAM lParam) override
    {
        m_scroll.push_back({bHover, bPushed, bTop});
        CExtPaintManagerXP::PaintMenuScrollButton(dc, bHover, bPushed, bTop, rc, pHelperSrc, lParam);
    }
    void PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bPushed, bool bHover, CObject* pHelperSrc,
                               LPARAM lParam) override
    {
        m_expand.push_back({bHover, bPushed, false});
        CExtPaintManagerXP::PaintMenuExpandButton(dc, rc, bPushed, bHover, pHelperSrc, lParam);
    }
    void Clear()
    {
        m_flags.clear();
        m_scroll.clear();
        m_expand.clear();
    }
    std::map<std::string, std::pair<BYTE, BYTE>> m_flags;
    std::vector<Button> m_scroll, m_expand;
};

// Installs a look (a new object of the class) for one test and puts the former look back.
template <class TLook>
class LookScope
{
public:
    LookScope()
        : m_pOld(g_PaintManagerHolder.GetCurrentPaintManager() != nullptr
                     ? g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass()
                     : nullptr)
    {
        m_pLook = new TLook;
        g_PaintManagerHolder.InstallPaintManager(m_pLook);
    }
    ~LookScope()
    {
        if (m_pOld != nullptr)
            g_PaintManagerHolder.InstallPaintManagerClass(m_pOld);
    }
    TLook* m_pLook;

private:
    CRuntimeClass* m_pOld;
};
typedef LookScope<RecordingLook> RecordingLookScope;

// The screen point at the middle of a rectangle of the menu's client area.
inline POINT ClientCenterOnScreen(CExtPopupMenuWnd* p, const RECT& rc)
{
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(p->GetSafeHwnd(), &pt);
    return pt;
}

// Closes whatever menu a test left open and removes its objects.
struct SiteScope
{
    ~SiteScope()
    {
        CExtPopupMenuSite::CloseActiveMenu();
        KeyFeeder::Stop();
        Pump();
    }
};

} // namespace menutest
