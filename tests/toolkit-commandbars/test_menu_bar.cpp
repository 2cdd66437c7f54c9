// The menu bar: buttons from the frame's menu, and the keyboard menu mode driven through the
// frame's messages (Alt alone, Alt with a letter, arrows, Esc, clicks, keypad character entry,
// AltGr typing and an open combo list).
#include "menubar_util.h"

#include <framework/controls.h>

#include <CExtBarCheckBoxButton.h>
#include <CExtCustomizeCmdTreeNode.h>
#include <CExtCustomizeSite.h>

#include "MouseMover.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using mbtest::KeyData;
using mbtest::MenuBarFixture;

TEST_F(MenuBarFixture, FrameMenuBecomesButtonsWithItsTextsAndTheFrameLosesItsMenu)
{
    EXPECT_EQ(nullptr, ::GetMenu(m_frame.GetSafeHwnd()));
    EXPECT_EQ(0xCC, m_bar.GetOptionFlags());
    EXPECT_EQ(0x03, m_bar.GetStateFlags());
    const char* const expected[] = {"&Datei", "&Bearbeiten", "", "&Ansicht", "E&xtras", "&4 Fenster"};
    ASSERT_EQ(6, m_bar.GetButtonsCount());
    for (int i = 0; i < 6; ++i) {
        CExtBarButton* pButton = m_bar.GetButton(i);
        EXPECT_FALSE(pButton->IsKindOf(RUNTIME_CLASS(CExtBarContentExpandButton))) << i;
        if (*expected[i] == '\0') {
            EXPECT_TRUE(pButton->IsSeparator()) << i;
            continue;
        }
        EXPECT_EQ(expected[i], ButtonText(i)) << i;
        EXPECT_NE(nullptr, pButton->GetMenu()) << i;
        EXPECT_TRUE(pButton->IsAbleToTrackMenu(false)) << i;
    }
    EXPECT_EQ(CSize(22, 19), m_bar.GetButtonDefaultSize());
    EXPECT_TRUE(m_bar.IsMultiRowLayout());
    EXPECT_EQ(nullptr, m_bar.GetContentExpandButton());
}

TEST_F(MenuBarFixture, NarrowBarWrapsItsButtonsIntoRowsInsteadOfHidingThem)
{
    const CSize sizeWide = m_bar.CalcDynamicLayout(600, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
    const CSize sizeNarrow = m_bar.CalcDynamicLayout(90, LM_HORZ | LM_COMMIT);
    EXPECT_GT(sizeNarrow.cy, sizeWide.cy);
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
        EXPECT_TRUE(m_bar.GetButton(i)->IsVisible()) << i;
}

// The rows of a wrapped menu bar touch each other: each row begins right below the one
// above it, where a tool bar leaves a gap.
TEST_F(MenuBarFixture, RowsOfAWrappedMenuBarTouchEachOther)
{
    m_bar.CalcDynamicLayout(90, LM_HORZ | LM_COMMIT);
    // The top and bottom of each row of buttons, in order.
    std::map<int, int> rows;
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_bar.GetButton(i);
        if (!pButton->IsVisible() || pButton->IsSeparator())
            continue;
        const CRect rc = pButton->GetRect();
        int& nBottom = rows[rc.top];
        nBottom = std::max(nBottom, int(rc.bottom));
    }
    ASSERT_GE(rows.size(), 2u);
    for (auto it = rows.begin(), next = std::next(rows.begin()); next != rows.end(); ++it, ++next)
        EXPECT_EQ(it->second, next->first) << "row at " << it->first;
}

TEST_F(MenuBarFixture, LoneAltEntersKeyboardModeOnTheFirstButtonAndASecondAltLeaves)
{
    AltDown();
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    AltUp();
    EXPECT_TRUE(m_bar.IsKeyboardMode());
    EXPECT_TRUE(m_bar.AreKeyTipsShown());
    EXPECT_EQ(0, m_bar.GetTrackingIndex());
    EXPECT_EQ(static_cast<UINT>(TBBS_PRESSED), m_bar.GetButtonStyle(0) & TBBS_PRESSED);
    EXPECT_EQ(-1, OpenMenuButton());

    AltDown();
    AltUp();
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    EXPECT_FALSE(m_bar.AreKeyTipsShown());
    EXPECT_FALSE(IsPressed(0));
    EXPECT_EQ(-1, m_bar.GetTrackingIndex());
}

TEST_F(MenuBarFixture, AltWithALetterOpensThatMenuWithoutKeyboardMode)
{
    AltDown();
    EXPECT_EQ(0, Key(WM_SYSKEYDOWN, 'B', true));
    EXPECT_EQ(1, OpenMenuButton());
    Key(WM_SYSKEYUP, 'B', true);
    AltUp();
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    EXPECT_EQ(1, OpenMenuButton());
}

TEST_F(MenuBarFixture, ArrowsWrapAroundAndSkipDisabledButtonsEscLeaves)
{
    m_bar.SetButtonStyle(4, m_bar.GetButtonStyle(4) | TBBS_DISABLED);   // "E&xtras"
    AltDown();
    AltUp();
    ASSERT_TRUE(m_bar.IsKeyboardMode());
    // From the first button left to the last; from the last right to the first; the
    // separator and the disabled button are passed over.
    const struct { UINT nKey; int nExpected; } steps[] = {
        {VK_LEFT, 5}, {VK_RIGHT, 0}, {VK_RIGHT, 1}, {VK_RIGHT, 3}, {VK_RIGHT, 5},
        {VK_LEFT, 3}, {VK_LEFT, 1},
    };
    for (const auto& step : steps) {
        KeyPress(step.nKey);
        EXPECT_EQ(step.nExpected, m_bar.GetTrackingIndex()) << step.nKey;
        for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
            EXPECT_EQ(i == step.nExpected, IsPressed(i)) << "key " << step.nKey << " button " << i;
    }
    EXPECT_TRUE(m_bar.IsKeyboardMode());
    EXPECT_EQ(-1, OpenMenuButton());
    KeyPress(VK_ESCAPE);
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
        EXPECT_FALSE(IsPressed(i)) << i;
}

TEST_F(MenuBarFixture, DownArrowOpensTheHighlightedMenuAndALetterOpensItsMenu)
{
    AltDown();
    AltUp();
    KeyPress(VK_RIGHT);
    Key(WM_KEYDOWN, VK_DOWN, false);
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    EXPECT_EQ(1, OpenMenuButton());
    CExtToolControlBar::CancelAllTracking();
    CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
    tbtest::Pump();

    AltDown();
    AltUp();
    ASSERT_TRUE(m_bar.IsKeyboardMode());
    Key(WM_KEYDOWN, 'A', false);
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    EXPECT_EQ(3, OpenMenuButton());
}

TEST_F(MenuBarFixture, AClickInTheFrameEndsKeyboardMode)
{
    AltDown();
    AltUp();
    ASSERT_TRUE(m_bar.IsKeyboardMode());
    m_frame.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    EXPECT_FALSE(IsPressed(0));
}

TEST_F(MenuBarFixture, AltWithKeypadDigitsTypesACharacterAndOpensNothing)
{
    // Alt+4 would open "&4 Fenster"; Alt with keypad 4, 6 is character entry.
    AltDown();
    for (UINT nKey : {VK_NUMPAD4, VK_NUMPAD6}) {
        EXPECT_EQ(0, Key(WM_SYSKEYDOWN, nKey, true));
        Key(WM_SYSKEYUP, nKey, true);
    }
    AltUp();
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    EXPECT_EQ(-1, OpenMenuButton());

    AltDown();
    Key(WM_SYSKEYDOWN, '4', true);
    EXPECT_EQ(5, OpenMenuButton());
}

TEST_F(MenuBarFixture, AltGrTypingInAnEditIsLeftToTheEdit)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 200, 60), &m_frame, 0x3001));
    edit.SetFocus();
    ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    BYTE state[256];
    ::GetKeyboardState(state);
    // The same Alt+D once with the left Alt key and once with AltGr (right Alt and Ctrl).
    const struct { bool bAltGr; bool bSwallowed; int nOpen; } cases[] = {
        {true, false, -1},
        {false, true, 0},
    };
    for (const auto& c : cases) {
        state[VK_RMENU] = c.bAltGr ? 0x80 : 0;
        state[VK_LCONTROL] = state[VK_CONTROL] = c.bAltGr ? 0x80 : 0;
        state[VK_MENU] = 0x80;
        ::SetKeyboardState(state);
        MSG msg = {edit.GetSafeHwnd(), WM_SYSKEYDOWN, 'D', KeyData('D', true, false), 0, {0, 0}};
        EXPECT_EQ(c.bSwallowed, m_bar.TranslateMenuMessage(&msg)) << c.bAltGr;
        EXPECT_EQ(c.nOpen, OpenMenuButton()) << c.bAltGr;
    }
    edit.DestroyWindow();
}

TEST_F(MenuBarFixture, AltDoesNothingWhileAComboListIsDroppedDown)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                             CRect(10, 40, 200, 200), &m_frame, 0x3002));
    combo.AddString("Eins");
    combo.AddString("Zwei");
    combo.SetFocus();
    // The keys go to the focused combo box; the frame's pre-translation hands them to the
    // bar (a lone Alt that reached the frame itself would open the system menu loop).
    auto lonePress = [this, &combo] {
        MSG down = {combo.GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU, KeyData(VK_MENU, true, false), 0, {0, 0}};
        MSG up = {combo.GetSafeHwnd(), WM_KEYUP, VK_MENU, KeyData(VK_MENU, false, true), 0, {0, 0}};
        const bool bDown = m_bar.TranslateMenuMessage(&down);
        const bool bUp = m_bar.TranslateMenuMessage(&up);
        MSG msg;
        for (int i = 0; i < 100 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        return std::make_pair(bDown, bUp);
    };
    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    EXPECT_EQ(std::make_pair(false, false), lonePress());
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(FALSE);
    ASSERT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(std::make_pair(false, true), lonePress());
    EXPECT_TRUE(m_bar.IsKeyboardMode());
    combo.DestroyWindow();
}

TEST_F(MenuBarFixture, WindowMenuTitleIsStoredWithoutMnemonicsAndTrimmed)
{
    m_bar.SetWindowMenuTitle("  &Fen&ster  ");
    EXPECT_EQ(CString("Fenster"), m_bar.GetWindowMenuTitle());
    m_bar.SetWindowMenuTitle(nullptr);
    EXPECT_EQ(CString(""), m_bar.GetWindowMenuTitle());
}

// A bar created without a name is called by its command string: a string with a status
// prompt and a short name after the line break gives the short name, a string without one
// the whole string; a given name stays.
TEST(MenuBarName, ABarWithoutNameTakesTheShortNameOfItsCommandString)
{
    struct Case
    {
        LPCSTR strGiven;
        UINT nID;
        LPCSTR strExpected;
    };
    const Case cases[] = {
        {nullptr, 31201, "Men\xfcleiste"},
        {nullptr, 31202, "Leiste ohne Kurznamen"},
        {"Hauptmen\xfc", 31201, "Hauptmen\xfc"},
    };
    for (const Case& c : cases) {
        tbtest::CCommandFrame frame;
        ASSERT_TRUE(frame.CreateFrame(400, 200, true, true));
        CExtMenuControlBar bar;
        ASSERT_TRUE(frame.AddBar(bar, c.strGiven, c.nID,
                                 WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        CString sText;
        bar.GetWindowText(sText);
        EXPECT_EQ(CString(c.strExpected), sText) << c.nID;
        frame.DestroyWindow();
    }
}

// A menu bar built from its site's menu node: each top-level node is a button, and a press on
// one drops the menu of that node's children (not the frame's menu).
TEST_F(MenuBarFixture, AButtonBuiltFromANodeDropsTheNodesMenu)
{
    CExtCustomizeSite site;
    CExtCustomizeCmdTreeNode root;
    auto* pFile = new CExtCustomizeCmdTreeNode(0x8310, 0x8310, nullptr, 0x4, "&Projekt", "&Projekt");
    root.InsertNode(&site, pFile);
    pFile->InsertNode(&site, new CExtCustomizeCmdTreeNode(0x8311, 0x8311, nullptr, 0, "\xd6" "ffnen", "\xd6&ffnen"));
    pFile->InsertNode(&site, new CExtCustomizeCmdTreeNode(0x8312, 0x8312, nullptr, 0, "Sichern", "&Sichern"));
    auto* pHelp = new CExtCustomizeCmdTreeNode(0x8320, 0x8320, nullptr, 0x4, "&Hilfe", "&Hilfe");
    root.InsertNode(&site, pHelp);
    pHelp->InsertNode(&site, new CExtCustomizeCmdTreeNode(0x8321, 0x8321, nullptr, 0, "Info", "&Info"));
    for (UINT nID : {0x8310u, 0x8311u, 0x8312u, 0x8320u, 0x8321u})
        g_CmdManager->NewCommand(m_sProfile, nID);
    site.SetMenuNode(&root);
    ASSERT_TRUE(m_bar.SetCustomizeSite(&site));
    ASSERT_TRUE(m_bar.UpdateMenuBar(true));
    m_frame.LayoutNow();
    ASSERT_EQ("&Projekt", ButtonText(0));
    ASSERT_EQ("&Hilfe", ButtonText(1));
    // The drop-down buttons have no command to update: even a frame that reports the nodes'
    // ids disabled leaves them enabled.
    m_frame.m_arrDisabled = {0x8310, 0x8320};
    m_bar.OnUpdateCmdUI(&m_frame, TRUE);
    m_frame.m_arrDisabled.clear();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(m_bar.GetButton(i)->IsDisabled()) << i;

    struct Case
    {
        int nButton;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {0, {"\xd6&ffnen", "&Sichern"}},
        {1, {"&Info"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nButton);
        CPoint pt = m_bar.GetButtonRect(c.nButton).CenterPoint();
        m_bar.ClientToScreen(&pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(2, in, sizeof(INPUT));
        ASSERT_TRUE(tbtest::PumpUntil([] { return IsPopupMenuActive(); }));
        EXPECT_EQ(c.nButton, OpenMenuButton());
        CExtPopupMenuWnd* pMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        ASSERT_NE(nullptr, pMenu);
        std::vector<std::string> items;
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
            items.push_back(static_cast<LPCTSTR>(pMenu->ItemGetText(i)));
        EXPECT_EQ(c.items, items);
        CExtToolControlBar::CancelAllTracking();
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        ASSERT_TRUE(tbtest::PumpUntil([] { return !IsPopupMenuActive(); }));
        CExtToolControlBar::g_bMenuTracking = false;
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
    }
    m_bar.SetCustomizeSite(nullptr);
    m_bar.DetachCustomizeNode();
}

// A check box on the menu bar shows hot while the bar's keyboard selection is on it, and only
// then: a lone Alt selects the first button, Left wraps round to the check box (the last
// button), Right wraps on to the first button and Left comes back, Esc leaves the keyboard
// mode; the box stays checked throughout. The keys are real.
TEST_F(MenuBarFixture, ACheckBoxShowsHotUnderTheKeyboardSelection)
{
    auto* pCheck = new CExtBarCheckBoxButton(&m_bar, 0x8205, 0);
    const int nIndex = m_bar.GetButtonsCount() - (m_bar.GetContentExpandButton() != nullptr ? 1 : 0);
    ASSERT_TRUE(m_bar.InsertButtonObject(nIndex, pCheck, true));
    ASSERT_EQ(nIndex, m_bar.FindButtonIndex(pCheck));
    m_frame.LayoutNow();
    pCheck->SetStyle(TBBS_CHECKED);
    EXPECT_EQ(1, pCheck->GetBoxState());
    struct Case
    {
        const char* what;
        WORD vk;
        int nTracking;
        int nState;   // checked (1) + 3 * look (0 normal, 2 hot)
    };
    const Case cases[] = {
        {"Alt", VK_MENU, 0, 1},
        {"Left", VK_LEFT, nIndex, 1 + 3 * 2},
        {"Right", VK_RIGHT, 0, 1},
        {"Left again", VK_LEFT, nIndex, 1 + 3 * 2},
        {"Esc", VK_ESCAPE, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = c.vk;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
        ASSERT_TRUE(tbtest::PumpUntil([&] {
            return m_bar.GetTrackingIndex() == c.nTracking && (::GetAsyncKeyState(c.vk) & 0x8000) == 0;
        }, 8000)) << "tracking index " << m_bar.GetTrackingIndex();
        tbtest::Pump();
        EXPECT_EQ(c.nTracking, m_bar.GetTrackingIndex());
        EXPECT_EQ(c.nState, pCheck->GetBoxState());
    }
    m_bar.SetTrackingIndex(-1);
}

} // namespace
