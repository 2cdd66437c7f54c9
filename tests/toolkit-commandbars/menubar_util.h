// Helpers of the menu-bar tests: a frame menu of five top-level items, key messages as the
// keyboard makes them, and a fixture with a menu bar docked at the top of a shown frame.
#pragma once

#include "toolbar_util.h"

#include <CExtMenuControlBar.h>

#include <gtest/gtest.h>

namespace mbtest {

// "&Datei", "&Bearbeiten", a separator, "&Ansicht", "E&xtras", "&4 Fenster": five popups.
inline HMENU CreateFrameMenu()
{
    HMENU hMenu = ::CreateMenu();
    const char* const titles[] = {"&Datei", "&Bearbeiten", nullptr, "&Ansicht", "E&xtras", "&4 Fenster"};
    UINT nCmd = 0x8201;
    for (const char* strTitle : titles) {
        if (strTitle == nullptr) {
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        HMENU hPopup = ::CreatePopupMenu();
        ::AppendMenuA(hPopup, MF_STRING, nCmd++, "&Neu");
        ::AppendMenuA(hPopup, MF_STRING, nCmd++, "&Schliessen");
        ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), strTitle);
    }
    return hMenu;
}

// lParam of a key message: repeat count 1, the scan code, the Alt context bit, and for a
// release the previous-state and transition bits.
inline LPARAM KeyData(UINT nVirtKey, bool bAlt, bool bUp)
{
    const UINT nScan = ::MapVirtualKeyA(nVirtKey, 0);
    LPARAM l = 1 | (static_cast<LPARAM>(nScan & 0xFF) << 16);
    if (bAlt)
        l |= 1 << 29;
    if (bUp)
        l |= (1 << 30) | (1u << 31);
    return l;
}

// Puts back the keyboard state, the menu bars' process-wide flags and closes menus.
class KeyboardStateScope
{
public:
    KeyboardStateScope()
    {
        ::GetKeyboardState(m_state);
        m_bOtherKey = CExtMenuControlBar::g_bOtherKeyPressed;
        m_bKeypad = CExtMenuControlBar::g_bAltKeypadEntry;
    }
    ~KeyboardStateScope()
    {
        ::SetKeyboardState(m_state);
        CExtMenuControlBar::g_bOtherKeyPressed = m_bOtherKey;
        CExtMenuControlBar::g_bAltKeypadEntry = m_bKeypad;
    }

private:
    BYTE m_state[256];
    bool m_bOtherKey, m_bKeypad;
};

// A menu bar docked at the top of a shown frame (of the frame class given), built from the
// frame's menu (CreateFrameMenu unless the test gives its own); the frame has the focus.
template <class TFrame>
class MenuBarFixtureOf : public ::testing::Test
{
protected:
    TFrame m_frame;
    CExtMenuControlBar m_bar;
    mbtest::KeyboardStateScope m_keys;
    tbtest::ToolBarStateScope m_scope;
    CString m_sProfile;

    // The frame's menu; OnMenuImported runs once its commands are in the profile.
    virtual HMENU CreateTestMenu() { return CreateFrameMenu(); }
    virtual void OnMenuImported() {}

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(640, 300, true, true));
        m_sProfile.Format("MenuBarTest%p", static_cast<void*>(this));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(m_sProfile, m_frame.GetSafeHwnd()));
        HMENU hMenu = CreateTestMenu();
        ASSERT_TRUE(g_CmdManager->ImportMenu(m_sProfile, hMenu, false, true, false));
        OnMenuImported();
        if (HasFatalFailure())
            return;
        ::SetMenu(m_frame.GetSafeHwnd(), hMenu);
        ASSERT_TRUE(m_frame.AddBar(m_bar, "Menue", 0xE81F,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS
                                       | CBRS_SIZE_DYNAMIC));
        m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        m_frame.LayoutNow();
        ::SetForegroundWindow(m_frame.GetSafeHwnd());
        ::SetFocus(m_frame.GetSafeHwnd());
        tbtest::Pump();
    }
    void TearDown() override
    {
        CExtToolControlBar::CancelAllTracking();
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        tbtest::PumpUntil([] { return !IsPopupMenuActive(); });
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        g_CmdManager->DeleteProfile(m_sProfile, true);
    }
    // A key message as the frame receives it when it has the focus.
    LRESULT Key(UINT nMsg, UINT nVirtKey, bool bAlt)
    {
        const bool bUp = nMsg == WM_KEYUP || nMsg == WM_SYSKEYUP;
        const LRESULT lResult = m_frame.SendMessage(nMsg, nVirtKey, KeyData(nVirtKey, bAlt, bUp));
        // The bar posts its requests to itself (option bit 3). Bounded: a dropped combo list
        // keeps its own messages coming.
        MSG msg;
        for (int i = 0; i < 100 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        return lResult;
    }
    void AltDown() { Key(WM_SYSKEYDOWN, VK_MENU, true); }
    void AltUp() { Key(WM_KEYUP, VK_MENU, false); }
    void KeyPress(UINT nVirtKey)
    {
        Key(WM_KEYDOWN, nVirtKey, false);
        Key(WM_KEYUP, nVirtKey, false);
    }
    std::string ButtonText(int nIndex)
    {
        CExtBarButton* pButton = m_bar.GetButton(nIndex);
        return pButton != nullptr ? std::string(static_cast<LPCTSTR>(pButton->GetText())) : "(none)";
    }
    bool IsPressed(int nIndex) { return (m_bar.GetButtonStyle(nIndex) & TBBS_PRESSED) != 0; }
    // The button whose menu is open, the bar's menu button (-1 when none). The menu site
    // remembers the opening button only while the cursor rests on it, so a menu opened from
    // the keyboard is told by the bar's mark alone.
    int OpenMenuButton()
    {
        if (!IsPopupMenuActive() || !CExtToolControlBar::g_bMenuTracking)
            return -1;
        return m_bar.GetMenuTrackingButton();
    }
};

class MenuBarFixture : public MenuBarFixtureOf<tbtest::CCommandFrame>
{
};

} // namespace mbtest
