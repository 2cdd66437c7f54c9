// The tool bar's own key tip: the keys typed so far, emptied whenever the tips are shown or
// hidden, and the buttons' tips narrowed to those keys.
#include "cmdbars3_util.h"

#include <CExtCustomizeCmdKeyTip.h>
#include <CExtCustomizeCmdTreeNode.h>
#include <CExtPopupMenuTipWnd.h>

#include <string>

using cb3test::ShownToolBarFixture;

namespace {

class BarKeyTip : public ShownToolBarFixture
{
protected:
    CExtCustomizeCmdTreeNode m_nodeAB{0x8101, 0x8101};
    CExtCustomizeCmdTreeNode m_nodeAC{0x8102, 0x8102};
    CExtCustomizeCmdTreeNode m_nodeD{0x8103, 0x8103};
    void SetUp() override
    {
        ShownToolBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetThreeButtons(0x8103);
        if (HasFatalFailure())
            return;
        Relayout();
        m_nodeAB.CmdKeyTipSet(new CExtCustomizeCmdKeyTip, false);
        m_nodeAB.CmdKeyTipGet()->SetFromText("AB");
        m_nodeAC.CmdKeyTipSet(new CExtCustomizeCmdKeyTip, false);
        m_nodeAC.CmdKeyTipGet()->SetFromText("AC");
        m_nodeD.CmdKeyTipSet(new CExtCustomizeCmdKeyTip, false);
        m_nodeD.CmdKeyTipGet()->SetFromText("D");
        m_bar.GetButton(0)->SetCustomizedCmdNode(&m_nodeAB);
        m_bar.GetButton(1)->SetCustomizedCmdNode(&m_nodeAC);
        m_bar.GetButton(2)->SetCustomizedCmdNode(&m_nodeD);
        m_bar.m_nToolBarFlags |= 0x20;
        Activate();
    }
    void TearDown() override
    {
        m_bar.HideKeyTips();
        for (int i = 0; i < 3; ++i)
            m_bar.GetButton(i)->SetCustomizedCmdNode(nullptr);
        ShownToolBarFixture::TearDown();
    }
    // The text each button's key-tip window shows, "-" for none shown: "B C -".
    std::string Tips()
    {
        std::string s;
        for (int i = 0; i < 3; ++i) {
            CExtPopupKeyTipWnd* pWnd = m_bar.GetButton(i)->GetKeyTipWnd();
            CString sText = "-";
            if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && pWnd->IsWindowVisible())
                sText = pWnd->GetText();
            s += (i > 0 ? " " : "") + std::string(static_cast<LPCSTR>(sText));
        }
        return s;
    }
};

} // namespace

TEST_F(BarKeyTip, TypedKeysNarrowTheTipsAndShowingOrHidingForgetsThem)
{
    CExtCustomizeCmdKeyTip* pTyped = m_bar.GetKeyTip();
    ASSERT_NE(nullptr, pTyped);
    EXPECT_EQ(pTyped, m_bar.GetKeyTip());   // one key tip per bar
    ASSERT_TRUE(m_bar.ShowKeyTips(nullptr));
    EXPECT_EQ("AB AC D", Tips());
    pTyped->KeyCodeAppend('A');
    m_bar.SetButtonsKeyTipMode(pTyped);
    EXPECT_EQ("B C -", Tips());
    CExtCustomizeCmdKeyTip keys;
    keys.SetFromText("A");
    EXPECT_TRUE(m_bar.KeyTipQuery(keys));
    keys.SetFromText("AB");
    EXPECT_FALSE(m_bar.KeyTipQuery(keys));
    // Hiding the tips forgets the typed keys; so does showing them.
    m_bar.HideKeyTips();
    EXPECT_EQ(0, pTyped->KeyCodeGetCount());
    EXPECT_EQ("- - -", Tips());
    pTyped->KeyCodeAppend('D');
    ASSERT_TRUE(m_bar.ShowKeyTips(nullptr));
    EXPECT_EQ(0, pTyped->KeyCodeGetCount());
    EXPECT_EQ("AB AC D", Tips());
}

TEST_F(BarKeyTip, NoTypedKeysShowEveryTip)
{
    ASSERT_TRUE(m_bar.ShowKeyTips(nullptr));
    CExtCustomizeCmdKeyTip typed;
    typed.SetFromText("A");
    m_bar.SetButtonsKeyTipMode(&typed);
    EXPECT_EQ("B C -", Tips());
    m_bar.SetButtonsKeyTipMode(nullptr);
    EXPECT_EQ("AB AC D", Tips());
}

// A button's menus open with the key-tip flag (0x10000000) while the bar shows its key tips,
// so that the menu shows key tips of its own; without shown tips the flag stays out. The side
// code of a bar docked at the top (4) is there either way.
TEST_F(BarKeyTip, MenusOpenWithTheKeyTipFlagWhileTheBarShowsItsTips)
{
    struct Case
    {
        const char* what;
        bool bShow;
        UINT nFlags;
    };
    const Case cases[] = {
        {"tips shown", true, 0x10000000 | 4},
        {"tips hidden", false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bShow)
            ASSERT_TRUE(m_bar.ShowKeyTips(nullptr));
        else
            m_bar.HideKeyTips();
        ASSERT_EQ(c.bShow, m_bar.AreKeyTipsShown());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.nFlags, m_bar.GetButton(i)->GetTrackPopupFlags() & (0x10000000 | 0x0F)) << i;
    }
}
