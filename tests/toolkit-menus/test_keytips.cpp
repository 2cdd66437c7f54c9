// Key tips of menus: in key-tip mode the level that takes the keyboard labels its items with
// their key sequences (centred at the item's text start on its bottom edge, the drop-down
// part's at the far end), half transparent for disabled items; typing narrows the labels and
// a complete sequence chooses the item or opens its sub-menu, which then shows its own.
#include "menutest_util.h"

#include <CExtCustomizeCmdTreeNode.h>
#include <CExtPopupMenuTipWnd.h>

#include <set>
#include <string>

using namespace menutest;

namespace {

class MenuKeyTips : public FrameMenuTest<ReceiverFrame>
{
protected:
    // 100 "O", 101 "S1", 102 "S2", 103 disabled "D", a sub-menu "U" (with 104 "X") whose
    // drop-down part has "V" too.
    CExtPopupMenuWnd* Open()
    {
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 4);
        const char* tips[] = {"O", "s1", "S2", "D"};
        for (int i = 0; i < 4; ++i)
            p->ItemGetInfo(i).m_sKeyTip = tips[i];
        p->ItemGetInfo(3).m_bEnabled = false;
        auto* pSub = new CExtPopupMenuWnd;
        pSub->ItemInsertSpecial(104, -1, "Innen", nullptr);
        pSub->ItemGetInfo(0).m_sKeyTip = "X";
        EXPECT_TRUE(p->ItemInsertPopup(pSub, -1, "Unter"));
        p->ItemGetInfo(4).m_sKeyTip = "U";
        p->ItemGetInfo(4).m_sKeyTipDropDown = "V";
        EXPECT_TRUE(p->TrackPopupMenu(0x10000000, 150, 150));
        EXPECT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished()
                                           && !p->GetKeyTipsShown().empty(); }));
        return p;
    }
    static std::set<std::string> Labels(const CExtPopupMenuWnd* p)
    {
        std::set<std::string> s;
        for (const auto& k : p->GetKeyTipsShown()) {
            EXPECT_TRUE(::IsWindowVisible(k.pWnd->GetSafeHwnd()));
            s.insert(static_cast<LPCTSTR>(p->ItemGetInfo(k.nItem).GetKeyTipText(k.nPart)));
        }
        return s;
    }
};

} // namespace

TEST_F(MenuKeyTips, LabelsSitAtTheirItemsAndFadeForDisabledOnes)
{
    CExtPopupMenuWnd* p = Open();
    EXPECT_EQ((std::set<std::string>{"O", "S1", "S2", "D", "U", "V"}), Labels(p));
    for (const auto& k : p->GetKeyTipsShown()) {
        const CExtPopupMenuWnd::MENUITEMDATA& item = p->ItemGetInfo(k.nItem);
        RECT rcItem;
        ASSERT_TRUE(p->GetItemRect(k.nItem, rcItem, true));
        POINT anchor = k.nPart == 0 ? POINT{rcItem.left + item.m_nIconAreaWidth, rcItem.bottom}
                                    : POINT{rcItem.right, rcItem.bottom};
        ::ClientToScreen(p->GetSafeHwnd(), &anchor);
        RECT rcTip;
        ::GetWindowRect(k.pWnd->GetSafeHwnd(), &rcTip);
        EXPECT_LE(std::abs((rcTip.left + rcTip.right) / 2 - anchor.x), 1) << k.nItem << "/" << k.nPart;
        EXPECT_LE(std::abs((rcTip.top + rcTip.bottom) / 2 - anchor.y), 1) << k.nItem << "/" << k.nPart;
        // Owned by the menu, never active.
        EXPECT_EQ(p->GetSafeHwnd(), ::GetWindow(k.pWnd->GetSafeHwnd(), GW_OWNER));
        BYTE nAlpha = 0;
        DWORD dwFlags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(k.pWnd->GetSafeHwnd(), nullptr, &nAlpha, &dwFlags));
        EXPECT_EQ(k.nItem == 3 ? 128 : 255, nAlpha) << k.nItem;
    }
    // Closing the menu takes the labels with it.
    std::vector<HWND> windows;
    for (const auto& k : p->GetKeyTipsShown())
        windows.push_back(k.pWnd->GetSafeHwnd());
    CExtPopupMenuSite::CloseActiveMenu();
    Pump();
    for (HWND h : windows)
        EXPECT_FALSE(::IsWindow(h));
}

TEST_F(MenuKeyTips, TypingNarrowsTheLabelsAndACompleteSequenceChoosesTheItem)
{
    CExtPopupMenuWnd* p = Open();
    // 'S' keeps S1 and S2; a key no label continues is not taken.
    int nIndex = -2;
    EXPECT_TRUE(p->ProcessKeyTipChar('S', &nIndex));
    EXPECT_EQ(1, nIndex);
    EXPECT_STREQ("S", p->GetKeyTipsTyped());
    EXPECT_EQ((std::set<std::string>{"S1", "S2"}), Labels(p));
    EXPECT_FALSE(p->ProcessKeyTipChar('9', &nIndex));
    EXPECT_EQ(-1, nIndex);
    EXPECT_EQ((std::set<std::string>{"S1", "S2"}), Labels(p));
    // '2' completes S2: its command reaches the receiver once the menu is gone.
    ::SendMessageA(p->GetSafeHwnd(), WM_KEYDOWN, '2', 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    ASSERT_EQ(1u, m_frame.m_commands.size());
    EXPECT_EQ(102u, m_frame.m_commands[0].nID);
    EXPECT_TRUE(m_frame.m_commands[0].bMenusGone);
}

TEST_F(MenuKeyTips, ASubMenuOpensOnItsKeyTipAndShowsItsOwn)
{
    CExtPopupMenuWnd* p = Open();
    // The drop-down part's tip opens the sub-menu.
    CExtPopupMenuWnd* pSub = p->ItemGetInfo(4).m_pPopup;
    ASSERT_NE(nullptr, pSub);
    ::SendMessageA(p->GetSafeHwnd(), WM_KEYDOWN, 'V', 0);
    ASSERT_TRUE(PumpUntil([&] { return pSub->GetSafeHwnd() != nullptr && pSub->IsAnimationFinished(); }));
    ASSERT_TRUE(PumpUntil([&] { return !pSub->GetKeyTipsShown().empty(); }));
    // The parent's labels gave way; the sub-menu's show.
    EXPECT_TRUE(p->GetKeyTipsShown().empty());
    EXPECT_EQ((std::set<std::string>{"X"}), Labels(pSub));
    ::SendMessageA(pSub->GetSafeHwnd(), WM_KEYDOWN, 'X', 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    EXPECT_EQ(104u, m_frame.m_commands[0].nID);
}

TEST_F(MenuKeyTips, AnItemBuiltFromANodeTakesTheNodesKeyTip)
{
    CExtCustomizeCmdTreeNode node(100, 100);
    node.CmdKeyTipGet()->SetFromText("ab");
    CExtPopupMenuWnd::MENUITEMDATA item;
    item.m_nCmdID = 100;
    item.m_sKeyTip = "Z";
    EXPECT_STREQ("Z", item.GetKeyTipText(0));
    item.m_pCmdNode = &node;
    EXPECT_STREQ("AB", item.GetKeyTipText(0));
    node.CmdKeyTipGet()->KeyCodeRemoveAll();
    EXPECT_STREQ("Z", item.GetKeyTipText(0));
    // Separators have none; without key-tip mode nothing shows.
    CExtPopupMenuWnd::MENUITEMDATA sep;
    sep.m_sKeyTip = "Q";
    EXPECT_STREQ("", sep.GetKeyTipText(0));
    CExtPopupMenuWnd* p = MakeMenu(Frame(), 2);
    p->ItemGetInfo(0).m_sKeyTip = "A";
    ASSERT_TRUE(p->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
    EXPECT_FALSE(p->IsKeyTipMode());
    EXPECT_TRUE(p->GetKeyTipsShown().empty());
    EXPECT_FALSE(p->ProcessKeyTipChar('A'));
}
