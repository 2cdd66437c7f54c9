// The customize site and its bars: registering gives the buttons an initial and a current
// node, "Reset Toolbar" gives a bar its registered buttons back, a bar that goes leaves the
// site, a site that goes lets go of its bars, and the button menu of customize mode.
#include "cmdbars3_util.h"

#include <string>
#include <vector>

using cb3test::ButtonLayout;
using cb3test::CRecordingSite;
using cb3test::SiteToolBarFixture;

namespace {

class CustomizeSiteBars : public SiteToolBarFixture
{
protected:
    void SetUp() override
    {
        SiteToolBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterBarWithSite(0x8105);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_site.IsBarRegistered(&m_bar));
        Relayout();
    }
};

} // namespace

TEST_F(CustomizeSiteBars, RegisteringGivesEachButtonAnInitialAndACurrentNode)
{
    CExtCustomizeCmdTreeNode* pActive = nullptr;
    CExtCustomizeCmdTreeNode* pInitial = nullptr;
    CString sName;
    ASSERT_TRUE(m_site.BarGetInfo(&m_bar, &pActive, &pInitial, &sName, nullptr));
    ASSERT_NE(nullptr, pActive);
    EXPECT_STREQ("Werkzeuge", sName);
    ASSERT_EQ(3, pActive->GetNodeCount());
    for (int i = 0; i < 3; ++i) {
        CExtBarButton* pButton = m_bar.GetButton(i);
        CExtCustomizeCmdTreeNode* pBasic = pButton->GetCmdNode(true);
        CExtCustomizeCmdTreeNode* pCurrent = pButton->GetCmdNode(false);
        ASSERT_NE(nullptr, pBasic) << i;
        EXPECT_EQ(pActive->ElementAt(i), pCurrent) << i;
        // Two nodes of the same command: the initial one stays as it was registered.
        EXPECT_NE(pBasic, pCurrent) << i;
        EXPECT_EQ(pButton->GetCmdID(), pBasic->GetCmdID()) << i;
        EXPECT_EQ(pButton->GetCmdID(), pCurrent->GetCmdID()) << i;
        EXPECT_EQ(0xE800u, pBasic->GetParentNode()->GetCmdID()) << i;
    }
}

TEST_F(CustomizeSiteBars, ResetGivesTheBarItsRegisteredButtonsBack)
{
    std::vector<CExtCustomizeCmdTreeNode*> arrInitial;
    for (int i = 0; i < 3; ++i)
        arrInitial.push_back(m_bar.GetButton(i)->GetCmdNode(true));
    CExtCustomizeCmdTreeNode extra(0x8104, 0x8104);
    ASSERT_TRUE(m_site.InsertNodeToBar(&m_bar, &extra, 0));
    ASSERT_TRUE(m_bar.RemoveButton(2));
    m_bar.GetButton(1)->GetCmdNode(false)->ModifyFlags(0x03);
    Relayout();
    ASSERT_EQ("4 1 3", ButtonLayout(m_bar));
    ASSERT_TRUE(m_site.BarReset(&m_bar, true));
    tbtest::Pump();
    EXPECT_EQ("1 2 3", ButtonLayout(m_bar));
    CExtCustomizeCmdTreeNode* pActive = nullptr;
    ASSERT_TRUE(m_site.BarGetInfo(&m_bar, &pActive, nullptr, nullptr, nullptr));
    ASSERT_EQ(3, pActive->GetNodeCount());
    for (int i = 0; i < 3; ++i) {
        CExtBarButton* pButton = m_bar.GetButton(i);
        // The same initial nodes; fresh current nodes, with the style the bar was given.
        EXPECT_EQ(arrInitial[static_cast<size_t>(i)], pButton->GetCmdNode(true)) << i;
        EXPECT_EQ(pActive->ElementAt(i), pButton->GetCmdNode(false)) << i;
        EXPECT_EQ(0u, pButton->GetCmdNode(false)->GetFlags() & 0x03) << i;
    }
    // A bar the site does not know is not touched.
    CExtToolControlBar other;
    EXPECT_FALSE(m_site.BarReset(&other, true));
}

TEST_F(CustomizeSiteBars, ResetToolbarAtTheFrameAsksAndResetsTheCurrentBar)
{
    ASSERT_TRUE(m_bar.RemoveButton(0));
    Relayout();
    struct Case { CExtToolControlBar* pCurrent; bool bAnswer; size_t nAsked; const char* strLayout; };
    const Case cases[] = {
        {nullptr, true, 0, "2 3"},     // no current bar: nobody is asked
        {&m_bar, false, 1, "2 3"},     // the user says no
        {&m_bar, true, 1, "1 2 3"},
    };
    for (const Case& c : cases) {
        m_site.ActiveBarSet(c.pCurrent);
        m_site.m_bResetAnswer = c.bAnswer;
        m_site.m_arrResetAsked.clear();
        m_frame.m_arrCommands.clear();
        EXPECT_EQ(0, m_frame.SendMessage(WM_COMMAND, 30213, 0));
        tbtest::Pump();
        EXPECT_EQ(c.nAsked, m_site.m_arrResetAsked.size()) << c.strLayout;
        EXPECT_EQ(c.strLayout, ButtonLayout(m_bar));
        // The site takes the command whatever happens.
        EXPECT_TRUE(m_frame.m_arrCommands.empty()) << c.strLayout;
    }
    // Other commands still reach the frame.
    m_frame.SendMessage(WM_COMMAND, 0x8101, 0);
    EXPECT_EQ(std::vector<UINT>{0x8101}, m_frame.m_arrCommands);
}

TEST_F(CustomizeSiteBars, ABarWhoseWindowGoesLeavesTheSite)
{
    auto* pBar = new CExtToolControlBar;
    ASSERT_TRUE(m_frame.AddBar(*pBar, "Zweite", 0xE801,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
    const UINT ids[] = {0x8104, 0x8105};
    ASSERT_TRUE(pBar->SetButtonsFromIds(ids, 2));
    m_frame.DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    Relayout();
    m_site.BarRegister(pBar);
    ASSERT_TRUE(m_site.IsBarRegistered(pBar));
    m_site.ActiveBarSet(pBar);
    m_site.ActiveButtonSet(pBar->GetButton(0), pBar->GetSafeHwnd());
    pBar->DestroyWindow();
    EXPECT_FALSE(m_site.IsBarRegistered(pBar));
    EXPECT_EQ(nullptr, m_site.ActiveBarGet());
    EXPECT_EQ(nullptr, m_site.GetActiveButton());
    EXPECT_EQ(nullptr, m_site.GetActiveWindow());
    EXPECT_FALSE(m_site.BarGetInfo(pBar, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, pBar->GetCustomizeSite());
    for (int i = 0; i < pBar->GetButtonsCount(); ++i) {
        EXPECT_EQ(nullptr, pBar->GetButton(i)->GetCmdNode(true)) << i;
        EXPECT_EQ(nullptr, pBar->GetButton(i)->GetCmdNode(false)) << i;
    }
    delete pBar;
    // The first bar is still served.
    EXPECT_TRUE(m_site.IsBarRegistered(&m_bar));
    m_site.ActiveBarSet(&m_bar);
    EXPECT_EQ(&m_bar, m_site.ActiveBarGet());
}

TEST_F(CustomizeSiteBars, ASiteThatGoesFirstLetsGoOfItsBars)
{
    auto* pSite = new CRecordingSite;
    m_site.BarUnregister(&m_bar);
    ASSERT_FALSE(m_site.IsBarRegistered(&m_bar));
    pSite->BarRegister(&m_bar);
    ASSERT_EQ(pSite, m_bar.GetCustomizeSite());
    ASSERT_NE(nullptr, m_bar.GetButton(0)->GetCmdNode(false));
    delete pSite;
    EXPECT_EQ(nullptr, m_bar.GetCustomizeSite());
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i) {
        EXPECT_EQ(nullptr, m_bar.GetButton(i)->GetCmdNode(true)) << i;
        EXPECT_EQ(nullptr, m_bar.GetButton(i)->GetCmdNode(false)) << i;
    }
    // The bar goes on as a plain bar: its menus and clicks find no site.
    const CPoint pt = m_bar.GetButtonRect(1).CenterPoint();
    m_bar.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    tbtest::Pump();
    EXPECT_EQ(std::vector<UINT>{0x8102}, m_frame.m_arrCommands);
}

// ---- the button menu of customize mode ----------------------------------------------------

namespace {

// A site whose button menu is answered by the test: it describes the menu it was given
// (text, "~" disabled, "+" checked, "-" a separator), may type a name, and picks a command.
class CMenuSite : public CRecordingSite
{
public:
    std::string m_sMenu;
    UINT m_nChoice = 0;
    CString m_sTypedName;
    bool OnCustomizeTreeNodeContextMenu(CExtToolControlBar* pBar, CExtBarButton* pButton,
                                        CExtCustomizeCmdTreeNode* pNode, POINT ptScreen, bool bCanBeginGroup,
                                        bool& bDeleted) override
    {
        return ExtCustomizeSiteButtonMenu(pBar, pButton, pNode, ptScreen, bCanBeginGroup, bDeleted, &Track, this);
    }
    static UINT Track(CExtPopupMenuWnd* pPopup, HWND hWndOwner, POINT ptScreen, LPVOID pCookie)
    {
        (void)hWndOwner;
        (void)ptScreen;
        auto* pSite = static_cast<CMenuSite*>(pCookie);
        std::string& s = pSite->m_sMenu;
        s.clear();
        for (int i = 0; i < pPopup->ItemGetCount(); ++i) {
            CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(i);
            if (!s.empty())
                s += ' ';
            if (item.IsSeparator()) {
                s += '-';
                continue;
            }
            s += std::string(item.m_bEnabled ? "" : "~") + static_cast<LPCSTR>(item.m_sText)
                + (item.m_bChecked ? "+" : "");
            if (item.m_nCmdID == 30224 && item.m_pEditValue != nullptr && !pSite->m_sTypedName.IsEmpty())
                *item.m_pEditValue = pSite->m_sTypedName;
        }
        delete pPopup;
        return pSite->m_nChoice;
    }
};

class ButtonMenu : public cb3test::SiteToolBarFixtureOf<CMenuSite>
{
protected:
    void SetUp() override
    {
        SiteToolBarFixtureOf::SetUp();
        if (HasFatalFailure())
            return;
        RegisterBarWithSite(0x8103);
        if (HasFatalFailure())
            return;
        m_site.SetCustomizeMode(true);
        Relayout();
    }
    // The right button released over a button, as the user's click sends it.
    void RightClick(int nIndex, UINT nChoice)
    {
        m_site.m_nChoice = nChoice;
        const CPoint pt = m_bar.GetButtonRect(nIndex).CenterPoint();
        m_bar.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        Relayout();
    }
};

const char* const kImageItems = "~&Copy Button Image ~&Paste Button Image ~&Reset Button Image "
                                "~&Edit Button Image ~Change &Button Image";

} // namespace

TEST_F(ButtonMenu, TheMenuOffersTheButtonsCommandsWithItsState)
{
    RightClick(1, 0);
    EXPECT_EQ(std::string("&Reset &Delete Name: - ") + kImageItems
                  + " - &Default Style+ &Text Only (Always) Text &Only (In Menus) Image &and Text - &Begin a Group",
              m_site.m_sMenu);
    // The first button cannot begin a group; a button in a group shows its flag; a style
    // shows as checked.
    RightClick(0, 0);
    EXPECT_NE(std::string::npos, m_site.m_sMenu.find("~&Begin a Group"));
    m_bar.GetButton(2)->GetCmdNode(false)->ModifyFlags(0x10 | 0x02);
    RightClick(2, 0);
    EXPECT_NE(std::string::npos, m_site.m_sMenu.find("&Default Style &Text Only (Always)+"));
    EXPECT_NE(std::string::npos, m_site.m_sMenu.find(" &Begin a Group+"));
    // Closed without a choice: nothing changed.
    EXPECT_EQ("1 2 3", ButtonLayout(m_bar));
}

TEST_F(ButtonMenu, ChoicesChangeTheNodeAndTheBar)
{
    struct Step { int nButton; UINT nChoice; DWORD dwFlags; const char* strLayout; };
    const Step steps[] = {
        {1, 30232, 0x03, "1 2 3"},      // image and text
        {1, 30230, 0x02, "1 2 3"},      // text only (always)
        {1, 30231, 0x01, "1 2 3"},      // text only (in menus)
        {1, 30229, 0x00, "1 2 3"},      // default style
        {1, 30233, 0x10, "1 | 2 3"},    // begin a group
        {2, 30233, 0x00, "1 2 3"},      // the same button, now behind the separator
    };
    for (const Step& step : steps) {
        CExtCustomizeCmdTreeNode* pNode = m_bar.GetButton(step.nButton)->GetCmdNode(false);
        RightClick(step.nButton, step.nChoice);
        EXPECT_EQ(step.dwFlags, pNode->GetFlags() & 0x13) << step.nChoice;
        EXPECT_EQ(step.strLayout, ButtonLayout(m_bar)) << step.nChoice;
    }
    // Delete takes the button off the bar.
    RightClick(1, 30223);
    EXPECT_EQ("1 3", ButtonLayout(m_bar));
}

TEST_F(ButtonMenu, TheNameAndResetComeBackToTheInitialNode)
{
    CExtCustomizeCmdTreeNode* pNode = m_bar.GetButton(1)->GetCmdNode(false);
    const CString sInitial = m_bar.GetButton(1)->GetCmdNode(true)->GetTextUser();
    m_site.m_sTypedName = "Neuer Name";
    RightClick(1, 30232);
    EXPECT_STREQ("Neuer Name", pNode->GetTextUser());
    EXPECT_EQ(0x03u, pNode->GetFlags() & 0x03);
    m_site.m_sTypedName.Empty();
    RightClick(1, 30222);
    EXPECT_STREQ(sInitial, pNode->GetTextUser());
    EXPECT_EQ(0u, pNode->GetFlags() & 0x03);
}

namespace {

// While the real button menu is open, picks its "&Begin a Group" item as a click would.
void CALLBACK PickBeginGroup(HWND hWnd, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(hWnd, nID);
    CExtPopupMenuWnd* pMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
    if (pMenu == nullptr)
        return;
    const int nPos = pMenu->ItemFindByCmdID(30233);
    if (nPos >= 0)
        pMenu->ChooseItem(nPos);
}

// A site that shows the button menu itself, tracked as the user sees it.
class CRealMenuSite : public CRecordingSite
{
public:
    bool OnCustomizeTreeNodeContextMenu(CExtToolControlBar* pBar, CExtBarButton* pButton,
                                        CExtCustomizeCmdTreeNode* pNode, POINT ptScreen, bool bCanBeginGroup,
                                        bool& bDeleted) override
    {
        return ExtCustomizeSiteButtonMenu(pBar, pButton, pNode, ptScreen, bCanBeginGroup, bDeleted);
    }
};

} // namespace

TEST_F(CustomizeSiteBars, TheButtonMenuOpensAndReportsTheChoice)
{
    CRealMenuSite site;
    m_site.BarUnregister(&m_bar);
    ASSERT_TRUE(site.EnableCustomization(&m_frame, cb3test::kSiteOptions));
    ASSERT_TRUE(site.IsBarRegistered(&m_bar));
    site.SetCustomizeMode(true);
    Activate();
    const UINT_PTR nTimer = ::SetTimer(m_frame.GetSafeHwnd(), 0x3721, 50, &PickBeginGroup);
    ASSERT_NE(0u, nTimer);
    const CPoint pt = m_bar.GetButtonRect(1).CenterPoint();
    m_bar.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    ::KillTimer(m_frame.GetSafeHwnd(), 0x3721);
    Relayout();
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_EQ("1 | 2 3", ButtonLayout(m_bar));
    EXPECT_EQ(0x10u, m_bar.GetButton(2)->GetCmdNode(false)->GetFlags() & 0x10);
    site.SetCustomizeMode(false);
    site.BarUnregister(&m_bar);
}

// A node that takes a child becomes a container (flag 0x4), wherever the child goes; the
// child comes in at the place asked for, or at the end for a place outside the list.
TEST(CmdTreeNodeInsert, TheParentGainsTheContainerFlagAndChildrenGoWhereAsked)
{
    struct Row
    {
        const char* strName;
        int nPos;
        std::vector<UINT> ids;   // children's ids afterwards (two were there: 1, 2)
    };
    const Row rows[] = {
        {"at the end (-1)", -1, {1, 2, 9}},
        {"beyond the end", 7, {1, 2, 9}},
        {"first", 0, {9, 1, 2}},
        {"between", 1, {1, 9, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        CExtCustomizeCmdTreeNode parent(100, 100, nullptr, 0x10);
        EXPECT_EQ(0x10u, parent.GetFlags());
        parent.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(1, 1, nullptr, 0));
        parent.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(2, 2, nullptr, 0));
        auto* pChild = new CExtCustomizeCmdTreeNode(9, 9, nullptr, 0);
        parent.InsertNode(nullptr, pChild, row.nPos);
        EXPECT_EQ(0x14u, parent.GetFlags());
        EXPECT_EQ(0u, pChild->GetFlags()) << "the child keeps its own flags";
        EXPECT_EQ(&parent, pChild->GetParentNode());
        std::vector<UINT> ids;
        for (int i = 0; i < parent.GetNodeCount(); ++i)
            ids.push_back(parent.ElementAt(i)->GetCmdID(false));
        EXPECT_EQ(row.ids, ids);
    }
}

namespace {

// A site with one command of its own.
class COwnCommandSite : public CRecordingSite
{
public:
    UINT m_nOwnCommand = 0;
    bool IsSiteCommand(UINT nCmdID) const override { return nCmdID != 0 && nCmdID == m_nOwnCommand; }
};
using OwnCommandSiteBars = cb3test::SiteToolBarFixtureOf<COwnCommandSite>;

} // namespace

// The frame reports every command of the bar disabled. With a customize site, a button whose
// node is kept out of command updates (flag 8) and a button of one of the site's own commands
// keep their state; the others follow the frame. Without the site every button follows it.
TEST_F(OwnCommandSiteBars, CommandUpdatesLeaveOutNodesWithFlag8AndTheSitesOwnCommands)
{
    RegisterBarWithSite(0x8105);
    ASSERT_FALSE(HasFatalFailure());
    m_site.m_nOwnCommand = 0x8103;
    CExtCustomizeCmdTreeNode* pNode = m_bar.GetButton(1)->GetCmdNode(false);
    ASSERT_NE(nullptr, pNode);
    pNode->ModifyFlags(0x8);
    m_frame.m_arrDisabled = {0x8101, 0x8102, 0x8103};
    struct Case
    {
        const char* what;
        bool bSite;
        bool bDisabled[3];
    };
    const Case cases[] = {
        {"with the site", true, {true, false, false}},
        {"without a site", false, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_bar.SetCustomizeSite(c.bSite ? &m_site : nullptr);
        ASSERT_EQ(c.bSite ? static_cast<CExtCustomizeSite*>(&m_site) : nullptr, m_bar.GetCustomizeSite());
        for (int i = 0; i < 3; ++i)
            m_bar.SetButtonStyle(i, m_bar.GetButtonStyle(i) & ~UINT(TBBS_DISABLED));
        m_bar.OnUpdateCmdUI(&m_frame, TRUE);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.bDisabled[i], m_bar.GetButton(i)->IsDisabled()) << i;
    }
    m_bar.SetCustomizeSite(&m_site);
}

// The base site's own commands ("Reset Toolbar", which its window hook takes at the frame, and
// the items of its button menu) have no handler in the frame. Buttons of them keep their
// state in command updates while the bar has the site; without the site, or for a command
// that is not the site's, the frame's answer (no handler: disabled) holds.
TEST_F(SiteToolBarFixture, ButtonsOfTheBaseSitesOwnCommandsKeepTheirState)
{
    RegisterBarWithSite(0x8103);
    ASSERT_FALSE(HasFatalFailure());
    struct Button
    {
        UINT nID;
        bool bSitesOwn;
    };
    const Button buttons[] = {
        {30213, true},    // Reset Toolbar
        {30222, true},    // the button menu's first item
        {30233, true},    // its last item before the images
        {30401, true},    // Change Button Image
        {30221, false},   // the button menu itself, no command
        {30234, false},
        {30189, false},   // the customize dialog, which the base site does not bring
    };
    std::vector<UINT> ids;
    for (const Button& b : buttons) {
        AddCommand(b.nID, "Befehl");
        ids.push_back(b.nID);
    }
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids.data(), static_cast<int>(ids.size())));
    ASSERT_EQ(static_cast<int>(ids.size()), m_bar.GetButtonsCount() - (m_bar.GetContentExpandButton() != nullptr ? 1 : 0));
    for (const bool bSite : {true, false}) {
        SCOPED_TRACE(bSite ? "with the site" : "without a site");
        m_bar.SetCustomizeSite(bSite ? &m_site : nullptr);
        for (size_t i = 0; i < ids.size(); ++i)
            m_bar.SetButtonStyle(static_cast<int>(i), m_bar.GetButtonStyle(static_cast<int>(i)) & ~UINT(TBBS_DISABLED));
        m_bar.OnUpdateCmdUI(&m_frame, TRUE);
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(!(bSite && buttons[i].bSitesOwn), m_bar.GetButton(static_cast<int>(i))->IsDisabled()) << ids[i];
    }
    m_bar.SetCustomizeSite(&m_site);
}
