// The chevron's "&Add or Remove Buttons" item: the buttons of the bars in the bar's row to
// show or hide, "Reset Toolbar" for each bar and "&Customize ...", only for bars a customize
// site serving the frame knows; a bar the user made offers no buttons.
#include "cmdbars3_util.h"

#include <CExtBarContentExpandButton.h>
#include <CExtCustomizeSite.h>

#include <set>
#include <string>

using cb3test::CRecordingSite;

namespace {

// A site that reports chosen bars as made by the user.
class CUserBarSite : public CRecordingSite
{
public:
    std::set<CExtToolControlBar*> m_setUserBars;
    bool BarGetInfo(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode** ppActiveTree,
                    CExtCustomizeCmdTreeNode** ppInitialTree, CString* pName, bool* pbUserBar) override
    {
        const bool bKnown = CRecordingSite::BarGetInfo(pBar, ppActiveTree, ppInitialTree, pName, pbUserBar);
        if (bKnown && pbUserBar != nullptr)
            *pbUserBar = m_setUserBars.count(pBar) != 0;
        return bKnown;
    }
};

// One menu level as text: "[Text]" a popup item, "-" a separator, a command its text with
// "+" when checked; items separated by single spaces.
std::string Describe(CExtPopupMenuWnd* pMenu)
{
    std::string s;
    for (int i = 0; pMenu != nullptr && i < pMenu->ItemGetCount(); ++i) {
        const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetInfo(i);
        if (!s.empty())
            s += ' ';
        if (item.IsSeparator())
            s += '-';
        else if (item.IsPopup())
            s += "[" + std::string(static_cast<LPCSTR>(item.m_sText)) + "]";
        else
            s += std::string(static_cast<LPCSTR>(item.m_sText)) + (item.m_bChecked ? "+" : "");
    }
    return s;
}

int FindItemByText(CExtPopupMenuWnd* pMenu, LPCSTR strText)
{
    for (int i = 0; pMenu != nullptr && i < pMenu->ItemGetCount(); ++i)
        if (pMenu->ItemGetInfo(i).m_sText == strText)
            return i;
    return -1;
}

class AddRemoveButtons : public cb3test::SiteToolBarFixtureOf<CUserBarSite>
{
protected:
    CExtToolControlBar m_bar2;

    void SetUp() override
    {
        SiteToolBarFixtureOf::SetUp();
        if (HasFatalFailure())
            return;
        RegisterBarWithSite(0x8106, true);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_site.IsBarRegistered(&m_bar));
        Relayout();
    }
    void TearDown() override
    {
        CloseMenus();
        m_bar2.SetCustomizeSite(nullptr);
        SiteToolBarFixtureOf::TearDown();
    }
    // A second tool bar docked at the top, to the right of the first one (its row) or below
    // it (a row of its own).
    void AddSecondBar(bool bSameRow)
    {
        ASSERT_TRUE(m_frame.AddBar(m_bar2, "Zweite", 0xE801,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        const UINT ids[] = {0x8104, 0x8105};
        ASSERT_TRUE(m_bar2.SetButtonsFromIds(ids, 2));
        CRect rc;
        m_bar.GetWindowRect(&rc);
        if (bSameRow)
            rc.OffsetRect(rc.Width() + 4, 0);
        else
            rc.OffsetRect(0, rc.Height() + 4);
        m_frame.DockControlBar(&m_bar2, AFX_IDW_DOCKBAR_TOP, &rc);
        Relayout();
        m_bar2.DoRecalcLayout();
        ASSERT_EQ(m_bar.m_pDockBar, m_bar2.m_pDockBar);
        // The dock bar keeps its rows as runs of bars between null entries.
        const CPtrArray& arr = m_bar.m_pDockBar->m_arrBars;
        int n1 = -1, n2 = -1;
        for (int i = 0; i < arr.GetSize(); ++i) {
            if (arr[i] == &m_bar)
                n1 = i;
            if (arr[i] == &m_bar2)
                n2 = i;
        }
        ASSERT_GE(n1, 0);
        ASSERT_GE(n2, 0);
        bool bNullBetween = false;
        for (int i = std::min(n1, n2) + 1; i < std::max(n1, n2); ++i)
            bNullBetween = bNullBetween || arr[i] == nullptr;
        ASSERT_EQ(bSameRow, !bNullBetween) << "the second bar is not where the test put it";
    }
    // The user clicks the chevron; the chevron's menu, or null when none opened.
    CExtPopupMenuWnd* ClickChevron(CExtToolControlBar& bar)
    {
        CExtBarContentExpandButton* pChevron = bar.GetContentExpandButton();
        if (pChevron == nullptr)
            return nullptr;
        const CPoint pt = pChevron->GetRect().CenterPoint();
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        tbtest::Pump();
        return IsPopupMenuActive() ? CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu() : nullptr;
    }
    // The child menu of the "&Add or Remove Buttons" item of a chevron menu.
    static CExtPopupMenuWnd* AddRemoveChild(CExtPopupMenuWnd* pMenu)
    {
        const int nItem = FindItemByText(pMenu, "&Add or Remove Buttons");
        return nItem >= 0 ? pMenu->ItemGetPopup(nItem) : nullptr;
    }
};

} // namespace

TEST_F(AddRemoveButtons, RegisteredBarOffersItsButtonsResetAndCustomize)
{
    m_bar.GetButton(1)->ModifyStyle(TBBS_HIDDEN, 0);
    Relayout();
    CExtPopupMenuWnd* pMenu = ClickChevron(m_bar);
    ASSERT_NE(nullptr, pMenu);
    // Nothing was pushed behind the chevron: the item alone, a full row of its own.
    EXPECT_EQ("[&Show/hide panels] [&Add or Remove Buttons]", Describe(pMenu));
    const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetInfo(1);
    EXPECT_TRUE(item.m_bForceDisplay);
    EXPECT_TRUE(item.m_bRowCell);
    EXPECT_TRUE(item.m_bRowWrap);
    CExtPopupMenuWnd* pChild = AddRemoveChild(pMenu);
    ASSERT_NE(nullptr, pChild);
    EXPECT_EQ("[Werkzeuge] - &Customize ...", Describe(pChild));
    EXPECT_TRUE(pChild->ItemGetInfo(2).m_bForceEnabled);
    EXPECT_EQ(30189u, pChild->ItemGetInfo(2).m_nCmdID);
    // The hidden button is listed unchecked; "Reset Toolbar" acts on this bar.
    CExtPopupMenuWnd* pButtons = pChild->ItemGetPopup(0);
    ASSERT_NE(nullptr, pButtons);
    EXPECT_EQ("Knopf 1+ Knopf 2 Knopf 3+ - Reset Toolbar", Describe(pButtons));
    const CExtPopupMenuWnd::MENUITEMDATA& reset = pButtons->ItemGetInfo(4);
    EXPECT_EQ(30213u, reset.m_nCmdID);
    EXPECT_TRUE(reset.m_bForceEnabled);
    EXPECT_EQ(m_bar.GetSafeHwnd(), reset.m_hWndCmdReceiver);
    // Building the menu made the bar the site's current bar.
    EXPECT_EQ(&m_bar, m_site.ActiveBarGet());
}

TEST_F(AddRemoveButtons, HiddenButtonsComeFirstThenASeparator)
{
    for (UINT nID = 0x8101; nID <= 0x8103; ++nID)
        g_CmdManager->FindCommand(m_sProfile, nID)->m_sToolbarText = "Sehr breiter Knopf";
    // The buttons of a registered bar show their nodes' texts.
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
        if (CExtCustomizeCmdTreeNode* pNode = m_bar.GetButton(i)->GetCmdNode(false))
            pNode->SetTextInToolbar("Sehr breiter Knopf");
    m_frame.SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Relayout();
    const auto& hidden = m_bar.GetContentExpandButton()->GetButtons();
    ASSERT_FALSE(hidden.empty());
    ASSERT_EQ(0x8103u, hidden.back()->GetCmdID());
    CExtPopupMenuWnd* pMenu = ClickChevron(m_bar);
    ASSERT_NE(nullptr, pMenu);
    const std::string s = Describe(pMenu);
    const std::string sEnd = "Knopf 3 - [&Show/hide panels] [&Add or Remove Buttons]";
    ASSERT_GE(s.size(), sEnd.size()) << s;
    EXPECT_EQ(sEnd, s.substr(s.size() - sEnd.size()));
}

TEST_F(AddRemoveButtons, BarsOfTheRowAreOfferedInDockOrder)
{
    AddSecondBar(true);
    m_site.BarRegister(&m_bar2);
    CExtPopupMenuWnd* pMenu = ClickChevron(m_bar);
    ASSERT_NE(nullptr, pMenu);
    CExtPopupMenuWnd* pChild = AddRemoveChild(pMenu);
    ASSERT_NE(nullptr, pChild);
    EXPECT_EQ("[Werkzeuge] [Zweite] - &Customize ...", Describe(pChild));
    CExtPopupMenuWnd* pSecond = pChild->ItemGetPopup(1);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ("Knopf 4+ Knopf 5+ - Reset Toolbar", Describe(pSecond));
    EXPECT_EQ(m_bar2.GetSafeHwnd(), pSecond->ItemGetInfo(3).m_hWndCmdReceiver);
}

TEST_F(AddRemoveButtons, BarOfTheRowTheSiteDoesNotKnowIsLeftOut)
{
    AddSecondBar(true);
    CExtPopupMenuWnd* pMenu = ClickChevron(m_bar);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ("[Werkzeuge] - &Customize ...", Describe(AddRemoveChild(pMenu)));
}

TEST_F(AddRemoveButtons, BarOfAnotherRowIsLeftOut)
{
    AddSecondBar(false);
    m_site.BarRegister(&m_bar2);
    CExtPopupMenuWnd* pMenu = ClickChevron(m_bar);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ("[Werkzeuge] - &Customize ...", Describe(AddRemoveChild(pMenu)));
}

TEST_F(AddRemoveButtons, UserBarOffersOnlyCustomizeAndReset)
{
    // The bar itself made by the user: no bars are offered at all.
    AddSecondBar(true);
    m_site.BarRegister(&m_bar2);
    m_site.m_setUserBars = {&m_bar};
    CExtPopupMenuWnd* pMenu = ClickChevron(m_bar);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ("&Customize ... Reset Toolbar", Describe(AddRemoveChild(pMenu)));
}

TEST_F(AddRemoveButtons, NeighbourMadeByTheUserIsLeftOut)
{
    AddSecondBar(true);
    m_site.BarRegister(&m_bar2);
    m_site.m_setUserBars = {&m_bar2};
    CExtPopupMenuWnd* pMenu = ClickChevron(m_bar);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ("[Werkzeuge] - &Customize ...", Describe(AddRemoveChild(pMenu)));
}

TEST_F(AddRemoveButtons, WithoutSiteForTheWindowNothingIsAdded)
{
    // Nothing hidden and no customize items: the chevron offers the frame's panels only.
    m_site.UnregisterWindow(m_frame.GetSafeHwnd());
    EXPECT_EQ("[&Show/hide panels]", Describe(ClickChevron(m_bar)));
}

TEST_F(AddRemoveButtons, SiteThatDoesNotKnowTheBarAddsNothing)
{
    m_site.UnregisterWindow(m_frame.GetSafeHwnd());
    CUserBarSite other;
    ASSERT_TRUE(other.RegisterWindow(m_frame.GetSafeHwnd()));
    ASSERT_TRUE(m_bar.SetCustomizeSite(&other));
    EXPECT_FALSE(other.IsBarRegistered(&m_bar));
    EXPECT_EQ("[&Show/hide panels]", Describe(ClickChevron(m_bar)));
    m_bar.SetCustomizeSite(nullptr);
    other.UnregisterWindow(m_frame.GetSafeHwnd());
}

TEST_F(AddRemoveButtons, BuilderAnswersFalseOnlyForBarsThatAreNoToolBars)
{
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(m_frame.GetSafeHwnd()));
    CExtControlBar plain;
    EXPECT_FALSE(CExtToolControlBar::BuildAddRemoveButtonsMenu(pPopup, &plain));
    EXPECT_EQ(0, pPopup->ItemGetCount());
    CExtToolControlBar unknown;   // no window: no site serves it
    EXPECT_TRUE(CExtToolControlBar::BuildAddRemoveButtonsMenu(pPopup, &unknown));
    EXPECT_EQ(0, pPopup->ItemGetCount());
    EXPECT_TRUE(CExtToolControlBar::BuildAddRemoveButtonsMenu(pPopup, &m_bar));
    EXPECT_EQ("[&Add or Remove Buttons]", Describe(pPopup));
    delete pPopup;
}

TEST_F(AddRemoveButtons, ChoosingResetToolbarMakesItsBarCurrentAndTheSiteResetsIt)
{
    AddSecondBar(true);
    m_site.BarRegister(&m_bar2);
    // The user took the first button off the second bar.
    ASSERT_TRUE(m_bar2.RemoveButton(0));
    Relayout();
    struct Case { bool bAnswer; std::vector<UINT> ids; };
    const Case cases[] = {{false, {0x8105}}, {true, {0x8104, 0x8105}}};
    for (const Case& c : cases) {
        m_site.m_bResetAnswer = c.bAnswer;
        m_site.m_arrResetAsked.clear();
        m_site.ActiveBarSet(&m_bar);
        CExtPopupMenuWnd* pMenu = ClickChevron(m_bar);
        ASSERT_NE(nullptr, pMenu);
        ASSERT_EQ(&m_bar, m_site.ActiveBarGet());
        CExtPopupMenuWnd* pSecond = AddRemoveChild(pMenu)->ItemGetPopup(1);
        ASSERT_NE(nullptr, pSecond);
        const int nReset = FindItemByText(pSecond, "Reset Toolbar");
        ASSERT_GE(nReset, 0);
        m_frame.m_arrCommands.clear();
        EXPECT_TRUE(pSecond->ChooseItem(nReset));
        // The command goes to the second bar, which becomes current; at the frame the site
        // asks the user and resets that bar when the answer is yes. The frame never sees it.
        tbtest::PumpUntil([this] { return !m_site.m_arrResetAsked.empty(); });
        EXPECT_EQ(&m_bar2, m_site.ActiveBarGet()) << c.bAnswer;
        EXPECT_EQ(std::vector<CExtToolControlBar*>{&m_bar2}, m_site.m_arrResetAsked) << c.bAnswer;
        std::vector<UINT> ids;
        for (int i = 0; i < m_bar2.GetButtonsCount(); ++i)
            if (!m_bar2.IsContentExpandButton(i) && !m_bar2.GetButton(i)->IsSeparator())
                ids.push_back(m_bar2.GetButton(i)->GetCmdID());
        EXPECT_EQ(c.ids, ids) << c.bAnswer;
        EXPECT_TRUE(m_frame.m_arrCommands.empty()) << c.bAnswer;
        CloseMenus();
    }
}
