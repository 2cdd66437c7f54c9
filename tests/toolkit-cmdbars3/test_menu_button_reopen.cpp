// A tool-bar button with a drop-down menu, driven with the mouse as a user does: the menu
// that closed through one of its commands opens again on the next click.
#include "cmdbars3_util.h"

#include <gtest/gtest.h>

#include <CExtCustomizeCmdTreeNode.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using cb3test::ShownToolBarFixture;
using scrolltest::ClientToScreenPt;
using scrolltest::MouseButton;
using scrolltest::MouseTo;

class MenuButtonReopen : public ShownToolBarFixture
{
protected:
    // The tool bar of a plain button and a menu button (bSplit: a split button), shown.
    void BuildBar(bool bSplit)
    {
        SetMenuButtonBar(bSplit);
        Relayout();
        Activate();
    }
    // Where the user presses to open the menu: the button's centre, or its arrow part.
    POINT OpenPoint()
    {
        CExtBarButton* pButton = m_bar.GetButton(1);
        const CRect rc = pButton->IsSeparatedDropDown() ? pButton->RectDropDown()
                                                        : m_bar.GetButtonRect(1);
        return ClientToScreenPt(m_bar.GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
    }
    void ClickAt(POINT ptScreen)
    {
        MouseTo(ptScreen);
        tbtest::Pump();
        MouseButton(false);
        tbtest::PumpUntil([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }, 500);
        tbtest::Pump();
        MouseButton(true);
        tbtest::PumpUntil([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 500);
        tbtest::Pump();
    }
    // The screen centre of item nIndex of the open menu.
    bool ItemPoint(int nIndex, POINT& pt)
    {
        CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        RECT rc;
        if (pTop == nullptr || pTop->GetSafeHwnd() == nullptr || !pTop->GetItemRect(nIndex, rc))
            return false;
        pt = ClientToScreenPt(pTop->GetSafeHwnd(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        return true;
    }
    // The menu is on screen and has finished appearing (it takes no input before).
    static bool MenuShown()
    {
        CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        return pTop != nullptr && pTop->GetSafeHwnd() != nullptr && pTop->IsWindowVisible()
            && pTop->IsAnimationFinished();
    }
};

// Open, choose "Zwei", open again, choose "Zwei" again (the menu keeps only the commands in
// use in sight, so "Eins" hides once "Zwei" has been used): each click on the button opens
// the menu, each click on an item sends its command and closes the menu.
TEST_F(MenuButtonReopen, AMenuClosedThroughACommandOpensAgainOnTheNextClick)
{
    for (const bool bSplit : {false, true}) {
        SCOPED_TRACE(bSplit ? "split button" : "menu button");
        m_frame.m_arrCommands.clear();
        BuildBar(bSplit);
        const int arrItems[] = {1, 1};
        for (const int nItem : arrItems) {
            SCOPED_TRACE(nItem);
            ClickAt(OpenPoint());
            ASSERT_TRUE(tbtest::PumpUntil(&MenuShown)) << "the click did not open the menu";
            EXPECT_EQ(1, m_bar.GetMenuTrackingButton());
            POINT pt;
            ASSERT_TRUE(ItemPoint(nItem, pt));
            // The item lights up under the mouse before the user clicks it.
            MouseTo(pt);
            ASSERT_TRUE(tbtest::PumpUntil([&] {
                CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
                return pTop != nullptr && pTop->GetCurIndex() == nItem;
            }));
            ClickAt(pt);
            ASSERT_TRUE(tbtest::PumpUntil([] { return !IsPopupMenuActive(); }));
            EXPECT_EQ(-1, m_bar.GetMenuTrackingButton());
            EXPECT_EQ(nullptr, CExtToolControlBar::g_pTrackingMenuTBB);
        }
        EXPECT_EQ((std::vector<UINT>{0x8132, 0x8132}), m_frame.m_arrCommands);
    }
}

// The same with the menu dismissed by a click outside it (on the plain button): the next
// click on the menu button opens it.
TEST_F(MenuButtonReopen, AMenuDismissedByAClickElsewhereOpensAgain)
{
    BuildBar(false);
    ClickAt(OpenPoint());
    ASSERT_TRUE(tbtest::PumpUntil(&MenuShown));
    const CRect rcPlain = m_bar.GetButtonRect(0);
    ClickAt(ClientToScreenPt(m_bar.GetSafeHwnd(), rcPlain.CenterPoint().x, rcPlain.CenterPoint().y));
    ASSERT_TRUE(tbtest::PumpUntil([] { return !IsPopupMenuActive(); }));
    m_frame.m_arrCommands.clear();
    ClickAt(OpenPoint());
    EXPECT_TRUE(tbtest::PumpUntil(&MenuShown));
    EXPECT_EQ(1, m_bar.GetMenuTrackingButton());
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
}

// A button that takes the command chosen in its menu (auto-change id): the menu runs modally
// inside the click, the chosen item ("&Zwei", by its mnemonic) becomes the button's command,
// is delivered at once, and a node of the button takes the command's text. The click and
// the key come from another thread while this one is held by the menu.
TEST_F(MenuButtonReopen, AnAutoChangeButtonTakesTheChosenCommandAndDeliversIt)
{
    const int nSavedAnimation = CExtPopupMenuWnd::g_nMenuAnimationKind;
    CExtPopupMenuWnd::g_nMenuAnimationKind = 0;
    for (const bool bNode : {false, true}) {
        SCOPED_TRACE(bNode ? "with a node" : "without a node");
        m_frame.m_arrCommands.clear();
        AddCommand(0x8101, "Messen");
        AddCommand(0x8130, "Ansicht");
        AddCommand(0x8131, "Eins");
        AddCommand(0x8132, "Zwei");
        // The menu shows the commands' menu texts: "Zwei" is chosen by its mnemonic.
        g_CmdManager->FindCommand(m_sProfile, 0x8131)->m_sMenuText = "&Eins";
        g_CmdManager->FindCommand(m_sProfile, 0x8132)->m_sMenuText = "&Zwei";
        const UINT ids[] = {0x8101, 0x8130};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 2));
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 0x8131, "&Eins");
        menu.AppendMenu(MF_STRING, 0x8132, "&Zwei");
        ASSERT_TRUE(m_bar.SetButtonMenu(1, menu.Detach(), false, true, false));
        CExtBarButton* pButton = m_bar.GetButton(1);
        // With a node, the menu is built from the node's children.
        CExtCustomizeCmdTreeNode node(0x8130, 0x8130, nullptr, 0x3, "Ansicht", "Ansicht");
        new CExtCustomizeCmdTreeNode(0x8131, 0x8131, &node, 0, "Eins", "&Eins");
        new CExtCustomizeCmdTreeNode(0x8132, 0x8132, &node, 0, "Zwei", "&Zwei");
        if (bNode)
            pButton->SetCustomizedCmdNode(&node);
        pButton->SetAutoChangeID(true);
        ASSERT_TRUE(pButton->IsAutoChangeID());
        Relayout();
        Activate();
        const POINT ptOpen = OpenPoint();
        // The input thread sees the menu by its window class only (Win32 calls are safe
        // across threads); a menu that does not end on the key is cancelled, so that this
        // thread, held inside the click by the menu, always comes back.
        std::atomic<int> nStage{0};   // 1 pressed, 2 menu seen, 3 key sent, 4 ended by the key
        std::thread input([&] {
            auto menuWnd = [] {
                HWND h = ::FindWindowA("ZidiZAZ-PopupMenu", nullptr);
                return h != nullptr && ::IsWindowVisible(h) ? h : nullptr;
            };
            auto waitFor = [](const std::function<bool()>& cond, DWORD dwMax) {
                const DWORD dwStart = ::GetTickCount();
                while (!cond()) {
                    if (::GetTickCount() - dwStart > dwMax)
                        return false;
                    ::Sleep(10);
                }
                return true;
            };
            if (!telvtest::MoveMouse(ptOpen))
                return;
            MouseButton(false);
            MouseButton(true);
            nStage = 1;
            if (!waitFor([&] { return menuWnd() != nullptr; }, 10000))
                return;
            nStage = 2;
            scrolltest::SendKey('Z', false);
            scrolltest::SendKey('Z', true);
            nStage = 3;
            if (waitFor([&] { return menuWnd() == nullptr; }, 10000)) {
                nStage = 4;
                return;
            }
            scrolltest::SendKey(VK_ESCAPE, false);
            scrolltest::SendKey(VK_ESCAPE, true);
            if (!waitFor([&] { return menuWnd() == nullptr; }, 5000))
                if (HWND h = menuWnd())
                    ::PostMessageA(h, WM_CANCELMODE, 0, 0);
        });
        tbtest::PumpUntil([&] { return nStage.load() >= 4 && !IsPopupMenuActive(); }, 30000);
        input.join();
        if (IsPopupMenuActive())
            CloseMenus();
        ASSERT_GE(nStage.load(), 2) << "the click opened no menu";
        ASSERT_EQ(4, nStage.load()) << "the key did not end the menu";
        tbtest::Pump();
        EXPECT_EQ(0x8132u, pButton->GetCmdID(true));
        EXPECT_EQ(std::vector<UINT>{0x8132}, m_frame.m_arrCommands);
        EXPECT_EQ(0, pButton->GetStyle() & TBBS_PRESSED);
        if (bNode) {
            EXPECT_EQ(CString("Zwei"), node.GetTextToolbar());
            EXPECT_EQ(CString("Zwei"), node.GetTextInMenu());
            EXPECT_EQ(CString("Zwei"), pButton->GetText());
            pButton->SetCustomizedCmdNode(nullptr);
        }
        CloseMenus();
        m_bar.RemoveAllButtons();
    }
    CExtPopupMenuWnd::g_nMenuAnimationKind = nSavedAnimation;
}

// A menu closed plainly, by Escape or by a cancel, ends the bar's menu tracking: its button
// is no longer pushed, and the mouse crossing the bar afterwards opens nothing (the button
// only lights up), while the next click opens the menu again.
TEST_F(MenuButtonReopen, AMenuClosedPlainlyLeavesItsButtonUnpushedAndHoverOpensNothing)
{
    BuildBar(false);
    struct Row { const char* what; std::function<void()> close; };
    const Row rows[] = {
        {"escape",
         [] {
             INPUT in[2] = {};
             in[0].type = in[1].type = INPUT_KEYBOARD;
             in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
             in[1].ki.dwFlags = KEYEVENTF_KEYUP;
             ::SendInput(2, in, sizeof(INPUT));
         }},
        {"cancel mode",
         [] {
             CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
             ASSERT_NE(nullptr, pTop);
             ::PostMessageA(pTop->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
         }},
    };
    const CRect rcPlain = m_bar.GetButtonRect(0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ClickAt(OpenPoint());
        ASSERT_TRUE(tbtest::PumpUntil(&MenuShown));
        ASSERT_NE(0u, m_bar.GetButtonStyle(1) & TBBS_PRESSED);
        // The pointer rests on the menu, off the bar, when the menu goes.
        POINT pt;
        ASSERT_TRUE(ItemPoint(0, pt));
        MouseTo(pt);
        tbtest::Pump();
        r.close();
        ASSERT_TRUE(tbtest::PumpUntil([] { return !IsPopupMenuActive(); }));
        EXPECT_FALSE(CExtToolControlBar::g_bMenuTracking);
        EXPECT_EQ(-1, m_bar.GetMenuTrackingButton());
        EXPECT_EQ(0u, m_bar.GetButtonStyle(1) & TBBS_PRESSED);
        EXPECT_FALSE(m_bar.GetButton(1)->IsPressedTracking());
        // Across the plain button onto the menu button: it lights up, no menu opens.
        MouseTo(ClientToScreenPt(m_bar.GetSafeHwnd(), rcPlain.CenterPoint().x, rcPlain.CenterPoint().y));
        ASSERT_TRUE(tbtest::PumpUntil([&] { return m_bar.GetButton(0)->IsHover(); }));
        MouseTo(OpenPoint());
        ASSERT_TRUE(tbtest::PumpUntil([&] { return m_bar.GetButton(1)->IsHover(); }));
        tbtest::Pump();
        EXPECT_FALSE(IsPopupMenuActive());
        int cx = 0, cy = 0;
        const std::vector<COLORREF> px = tbtest::ScreenPixels(m_bar.GetSafeHwnd(), cx, cy);
        tbtest::SaveBmp(px, cx, cy, std::string("menu_button_after_plain_close_") + (r.what[0] == 'e' ? "esc" : "cancel") + ".bmp");
        // Away from the bar again for the next row.
        MouseTo(ClientToScreenPt(m_bar.GetSafeHwnd(), rcPlain.CenterPoint().x, rcPlain.bottom + 60));
        ASSERT_TRUE(tbtest::PumpUntil([&] { return !m_bar.GetButton(1)->IsHover(); }));
    }
}

} // namespace
