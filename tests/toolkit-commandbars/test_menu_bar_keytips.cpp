// The menu bar's buttons from the customize site's menu node, and the key tips that keyboard
// mode shows over them: letters typed narrow the tips and the complete tip opens or runs its
// button.
#include "menubar_util.h"

#include <CExtCustomizeCmdKeyTip.h>
#include <CExtCustomizeCmdTreeNode.h>
#include <CExtCustomizeSite.h>
#include <CExtPopupMenuTipWnd.h>

#include <string>
#include <vector>

namespace {

class MenuBarNode : public mbtest::MenuBarFixture
{
protected:
    CExtCustomizeSite m_site;
    CExtCustomizeCmdTreeNode m_root{0, 0, nullptr, 0x4};

    // Three command nodes of the frame menu's commands ("&Neu" of the first three menus);
    // the second begins a group. Key tips "D", "HI", "HA".
    void SetUp() override
    {
        MenuBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        const struct { UINT nCmd; DWORD dwFlags; const char* strTip; } nodes[] = {
            {0x8201, 0, "D"}, {0x8203, 0x10, "HI"}, {0x8205, 0, "HA"},
        };
        for (const auto& n : nodes) {
            auto* pNode = new CExtCustomizeCmdTreeNode(n.nCmd, n.nCmd, nullptr, n.dwFlags);
            pNode->CmdKeyTipSet(new CExtCustomizeCmdKeyTip, false);
            pNode->CmdKeyTipGet()->SetFromText(n.strTip);
            m_root.InsertNode(&m_site, pNode);
        }
        m_bar.SetCustomizeSite(&m_site);
        m_site.SetMenuNode(&m_root);
        ASSERT_TRUE(m_bar.UpdateMenuBar(true));
        tbtest::Pump();
    }
    void TearDown() override
    {
        MenuBarFixture::TearDown();
        // The buttons point at the nodes: they go first.
        m_bar.RemoveAllButtons();
        m_bar.DetachCustomizeNode();
        m_bar.SetCustomizeSite(nullptr);
    }
    CExtPopupKeyTipWnd* ShownTip(int nIndex)
    {
        CExtBarButton* pButton = m_bar.GetButton(nIndex);
        CExtPopupKeyTipWnd* pWnd = pButton != nullptr ? pButton->GetKeyTipWnd() : nullptr;
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || !pWnd->IsWindowVisible())
            return nullptr;
        return pWnd;
    }
    std::string TipText(int nIndex)
    {
        CExtPopupKeyTipWnd* pWnd = ShownTip(nIndex);
        if (pWnd == nullptr)
            return "(hidden)";
        return static_cast<LPCTSTR>(pWnd->GetText());
    }
    std::vector<std::string> AllTipTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
            texts.push_back(m_bar.GetButton(i)->IsSeparator() ? "|" : TipText(i));
        return texts;
    }
};

} // namespace

TEST_F(MenuBarNode, SiteMenuNodeSuppliesTheButtonsAndTheFrameMenuComesBackWithoutIt)
{
    ASSERT_EQ(4, m_bar.GetButtonsCount());
    const UINT expected[] = {0x8201, 0, 0x8203, 0x8205};
    for (int i = 0; i < 4; ++i) {
        CExtBarButton* pButton = m_bar.GetButton(i);
        EXPECT_EQ(expected[i] == 0, pButton->IsSeparator()) << i;
        if (expected[i] == 0)
            continue;
        EXPECT_EQ(expected[i], pButton->GetCmdID(false)) << i;
        EXPECT_EQ(m_root.ElementAt(i == 0 ? 0 : i - 1), pButton->GetCmdNode(false)) << i;
        EXPECT_EQ(m_root.ElementAt(i == 0 ? 0 : i - 1), pButton->GetCmdNode(true)) << i;
    }
    EXPECT_EQ(&m_root, m_bar.GetCustomizeNode());
    EXPECT_EQ(nullptr, m_bar.GetContentExpandButton());

    // A site without menu node leaves the bar to the frame's menu.
    m_site.SetMenuNode(nullptr);
    EXPECT_EQ(&m_root, m_bar.DetachCustomizeNode());
    ASSERT_TRUE(m_bar.UpdateMenuBar(true));
    ASSERT_EQ(6, m_bar.GetButtonsCount());
    EXPECT_EQ("&Datei", ButtonText(0));
    EXPECT_EQ("&4 Fenster", ButtonText(5));
}

TEST_F(MenuBarNode, KeyboardModeShowsKeyTipsTypedKeysNarrowThemAndTheWholeTipRunsTheCommand)
{
    EXPECT_EQ((std::vector<std::string>{"(hidden)", "|", "(hidden)", "(hidden)"}), AllTipTexts());
    AltDown();
    AltUp();
    ASSERT_TRUE(m_bar.IsKeyboardMode());
    EXPECT_TRUE(m_bar.AreKeyTipsShown());
    EXPECT_EQ((std::vector<std::string>{"D", "|", "HI", "HA"}), AllTipTexts());
    // Each tip sits at its button's bottom centre.
    for (int i : {0, 2, 3}) {
        CRect rcButton = m_bar.GetButton(i)->GetRect();
        m_bar.ClientToScreen(&rcButton);
        CRect rcTip;
        ShownTip(i)->GetWindowRect(&rcTip);
        EXPECT_TRUE(rcTip.PtInRect(CPoint(rcButton.CenterPoint().x, rcButton.bottom))) << i;
    }

    // A key that begins no tip and is no mnemonic is swallowed and changes nothing.
    EXPECT_EQ(0, Key(WM_KEYDOWN, 'Q', false));
    EXPECT_EQ((std::vector<std::string>{"D", "|", "HI", "HA"}), AllTipTexts());
    EXPECT_TRUE(m_bar.IsKeyboardMode());

    // 'H' begins two tips: they show the key still to type, the other tip goes.
    Key(WM_KEYDOWN, 'H', false);
    Key(WM_KEYUP, 'H', false);
    EXPECT_TRUE(m_bar.IsKeyboardMode());
    EXPECT_EQ((std::vector<std::string>{"(hidden)", "|", "I", "A"}), AllTipTexts());
    ASSERT_NE(nullptr, m_bar.GetTypedKeyTip());
    EXPECT_EQ(1, m_bar.GetTypedKeyTip()->KeyCodeGetCount());
    EXPECT_TRUE(m_frame.m_arrCommands.empty());

    // 'A' completes "HA": keyboard mode ends, every tip goes and the button's command runs.
    Key(WM_KEYDOWN, 'A', false);
    Key(WM_KEYUP, 'A', false);
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    EXPECT_FALSE(m_bar.AreKeyTipsShown());
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
        EXPECT_EQ(nullptr, m_bar.GetButton(i)->GetKeyTipWnd()) << i;
    EXPECT_EQ(std::vector<UINT>{0x8205}, m_frame.m_arrCommands);
    EXPECT_EQ(0, m_bar.GetTypedKeyTip()->KeyCodeGetCount());
}

TEST_F(MenuBarNode, LeavingKeyboardModeHalfwayForgetsTheTypedKeys)
{
    AltDown();
    AltUp();
    Key(WM_KEYDOWN, 'H', false);
    ASSERT_EQ((std::vector<std::string>{"(hidden)", "|", "I", "A"}), AllTipTexts());
    KeyPress(VK_ESCAPE);
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
        EXPECT_EQ(nullptr, m_bar.GetButton(i)->GetKeyTipWnd()) << i;

    // The next time every tip is back and one key completes "D".
    AltDown();
    AltUp();
    EXPECT_EQ((std::vector<std::string>{"D", "|", "HI", "HA"}), AllTipTexts());
    Key(WM_KEYDOWN, 'D', false);
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    EXPECT_EQ(std::vector<UINT>{0x8201}, m_frame.m_arrCommands);
}
