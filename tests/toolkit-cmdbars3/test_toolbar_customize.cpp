// Tool-bar customization: the bar as drop target and drop source of the customize site's
// node drags (group changes by dropping a button on itself, copies, moves, an emptied bar),
// its name in the command tree, and the list of buttons to hide and show.
#include "cmdbars3_util.h"

#include <CExtCustomizeCmdTreeNode.h>

using cb3test::CRecordingSite;
using cb3test::ShownToolBarFixture;

namespace {

class ToolBarCustomize : public ShownToolBarFixture
{
protected:
    CRecordingSite m_site;

    void SetUp() override
    {
        ShownToolBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetThreeButtons(0x8104);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_bar.SetCustomizeSite(&m_site));
        Relayout();
        // The bar describes itself to the site: every button gets its node.
        ASSERT_TRUE(cb3test::BindButtonsToTheirNodes(m_bar, m_site));
    }
    std::string Layout() { return cb3test::ButtonLayout(m_bar); }
    CPoint ScreenAt(int nIndex, int nQuarter)
    {
        const CRect rc = m_bar.GetButtonRect(nIndex);
        CPoint pt(rc.left + (nQuarter == 0 ? 1 : rc.Width() - 2), rc.CenterPoint().y);
        m_bar.ClientToScreen(&pt);
        return pt;
    }
    // Drags the button at an index (the site's drag loop) and drops it on a point of a bar.
    int DragDrop(int nFrom, CExtToolControlBar& target, CPoint ptScreen, DWORD dwKeys)
    {
        CExtBarButton* pDrag = m_bar.GetButton(nFrom);
        m_bar.m_pDragButton = pDrag;
        CExtCustomizeCmdTreeNode* pNode = pDrag->GetCmdNode(false);
        const int nEffect = target.OnCustomizeTargetOver(pNode, ptScreen, dwKeys);
        if (nEffect != 0)
            target.OnCustomizeTargetDrop(pNode, ptScreen, nEffect);
        else
            target.OnCustomizeTargetLeave();
        m_bar.OnCustomizeSourceDragComplete(nEffect, false, nullptr);
        Relayout();
        return nEffect;
    }
};

} // namespace

TEST_F(ToolBarCustomize, DropOnOwnRightHalfBeginsGroupLeftHalfEndsIt)
{
    ASSERT_EQ("1 2 3", Layout());
    EXPECT_EQ(2, DragDrop(1, m_bar, ScreenAt(1, 3), 0));
    EXPECT_EQ("1 | 2 3", Layout());
    EXPECT_EQ(0x10u, m_bar.GetButton(2)->GetCmdNode(false)->GetFlags() & 0x10);
    EXPECT_EQ(3, m_bar.GetNodePosition(4, nullptr));
    bool bGroup = false;
    EXPECT_EQ(1, m_bar.GetNodePosition(2, &bGroup));
    EXPECT_TRUE(bGroup);
    // Again on the right half: a separator is there already, nothing changes.
    DragDrop(2, m_bar, ScreenAt(2, 3), 0);
    EXPECT_EQ("1 | 2 3", Layout());
    EXPECT_EQ(2, DragDrop(2, m_bar, ScreenAt(2, 0), 0));
    EXPECT_EQ("1 2 3", Layout());
    EXPECT_EQ(0u, m_bar.GetButton(1)->GetCmdNode(false)->GetFlags() & 0x10);
    // The first button cannot begin a group.
    DragDrop(0, m_bar, ScreenAt(0, 3), 0);
    EXPECT_EQ("1 2 3", Layout());
}

TEST_F(ToolBarCustomize, MoveAndCtrlCopy)
{
    // Moving the first button after the last.
    EXPECT_EQ(2, DragDrop(0, m_bar, ScreenAt(2, 3), 0));
    EXPECT_EQ("2 3 1", Layout());
    // Ctrl copies: the source keeps its button.
    EXPECT_EQ(1, DragDrop(0, m_bar, ScreenAt(2, 3), MK_CONTROL));
    EXPECT_EQ("2 3 1 2", Layout());
    // Every button has its own node in the bar's command tree.
    EXPECT_EQ(4, m_site.GetBarRootNode(&m_bar)->GetNodeCount());
}

TEST_F(ToolBarCustomize, RemovingFirstOfGroupPassesGroupOn)
{
    DragDrop(1, m_bar, ScreenAt(1, 3), 0);
    ASSERT_EQ("1 | 2 3", Layout());
    // Dragging "2" away (dropped nowhere) passes its group to "3".
    m_bar.m_pDragButton = m_bar.GetButton(2);
    m_bar.OnCustomizeSourceDragComplete(2, false, nullptr);
    Relayout();
    EXPECT_EQ("1 | 3", Layout());
    EXPECT_EQ(0x10u, m_bar.GetButton(2)->GetCmdNode(false)->GetFlags() & 0x10);
}

TEST_F(ToolBarCustomize, EmptiedBarStillAcceptsDrop)
{
    CExtCustomizeCmdTreeNode node(0x8104, 0x8104, nullptr, 0, "Vier", "Vier");
    for (int i = 0; i < 3; ++i) {
        m_bar.m_pDragButton = m_bar.GetButton(0);
        m_bar.OnCustomizeSourceDragComplete(2, false, nullptr);
    }
    Relayout();
    ASSERT_EQ("", Layout());
    CRect rc;
    m_bar.GetClientRect(&rc);
    m_bar.ClientToScreen(&rc);
    const int nEffect = m_bar.OnCustomizeTargetOver(&node, rc.CenterPoint(), 0);
    EXPECT_EQ(2, nEffect);
    EXPECT_TRUE(m_bar.OnCustomizeTargetDrop(&node, rc.CenterPoint(), nEffect));
    Relayout();
    EXPECT_EQ("4", Layout());
    EXPECT_EQ(0x8104u, m_bar.GetButton(0)->GetCmdNode(false)->GetCmdID());
}

TEST_F(ToolBarCustomize, RebuildFromNodeGivesEachButtonANewButtonWithTheTreeChild)
{
    ASSERT_TRUE(m_bar.InsertButton(1, 0, false));   // a separator: no node, it stays
    Relayout();
    ASSERT_EQ("1 | 2 3", Layout());
    CExtCustomizeCmdTreeNode tree;
    std::vector<CExtCustomizeCmdTreeNode*> arrChildren;
    for (UINT nID = 0x8101; nID <= 0x8103; ++nID) {
        arrChildren.push_back(new CExtCustomizeCmdTreeNode(nID, nID, nullptr, 0, "Kind", "Kind"));
        tree.InsertNode(&m_site, arrChildren.back());
    }
    const int nCount = m_bar.GetButtonsCount();
    std::vector<CExtBarButton*> arrOld;
    std::vector<CExtCustomizeCmdTreeNode*> arrInitial;
    for (int i = 0; i < nCount; ++i) {
        arrOld.push_back(m_bar.GetButton(i));
        arrInitial.push_back(m_bar.GetButton(i)->GetCmdNode(true));
    }
    CExtBarButton* pSeparator = m_bar.GetButton(1);
    m_bar.OnCustomizeRebuildFromNode(&tree, true);
    ASSERT_EQ(nCount, m_bar.GetButtonsCount());
    EXPECT_EQ("1 | 2 3", Layout());
    EXPECT_EQ(pSeparator, m_bar.GetButton(1));
    EXPECT_EQ(arrOld.back(), m_bar.GetButton(nCount - 1));   // the chevron stays too
    // Buttons 0, 2 and 3 are new (the old ones lived until the new ones were in), with the
    // initial node of the one they replace and the tree's children in order.
    const int arrNodeButtons[] = {0, 2, 3};
    for (int k = 0; k < 3; ++k) {
        const int i = arrNodeButtons[k];
        CExtBarButton* pButton = m_bar.GetButton(i);
        EXPECT_NE(arrOld[static_cast<size_t>(i)], pButton) << i;
        EXPECT_EQ(arrInitial[static_cast<size_t>(i)], pButton->GetCmdNode(true)) << i;
        EXPECT_EQ(arrChildren[static_cast<size_t>(k)], pButton->GetCmdNode(false)) << i;
        EXPECT_EQ(&m_bar, pButton->GetBar()) << i;
    }
    // The tree goes before the bar: the buttons keep their own nodes.
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
        if (CExtBarButton* p = m_bar.GetButton(i))
            p->SetCustomizedCmdNode(p->GetCmdNode(true));
}

TEST_F(ToolBarCustomize, FallbackNameIsToolbarWithHexId)
{
    tbtest::CCommandFrame frame;
    ASSERT_TRUE(frame.CreateFrame(300, 200));
    CExtToolControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "", 0x1234));
    CString sName;
    ASSERT_TRUE(bar.OnCustomizeInitNode(sName, nullptr));
    EXPECT_STREQ("Toolbar #00001234", sName);
    bar.SetWindowText("Werkzeuge");
    ASSERT_TRUE(bar.OnCustomizeInitNode(sName, nullptr));
    EXPECT_STREQ("Werkzeuge", sName);
    frame.DestroyWindow();
}

namespace {

class CLayoutCountingFrame : public tbtest::CCommandFrame
{
public:
    int m_nLayouts = 0;
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        ++m_nLayouts;
        tbtest::CCommandFrame::RecalcLayout(bNotify);
    }
};

} // namespace

TEST(ToolBarVisibility, UncheckingHidesAtOnceAndFrameFollowsOnTimer)
{
    tbtest::ToolBarStateScope scope;
    scrolltest::EnsureApp();
    CLayoutCountingFrame frame;
    ASSERT_TRUE(frame.CreateFrame(640, 300, true, true));
    CString sProfile;
    sProfile.Format("Visibility%p", static_cast<void*>(&frame));
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(sProfile, frame.GetSafeHwnd()));
    for (UINT nID = 0x8101; nID <= 0x8103; ++nID)
        g_CmdManager->NewCommand(sProfile, nID)->m_sMenuText = "Eintrag";
    CExtToolControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Werkzeuge", 0xE800));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    const UINT ids[] = {0x8101, 0, 0x8102, 0x8103};
    ASSERT_TRUE(bar.SetButtonsFromIds(ids, 4));
    frame.LayoutNow();
    ASSERT_TRUE(bar.CanCustomizeButtons());
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(frame.GetSafeHwnd()));
    bar.FillVisibilityList(pPopup);
    ASSERT_EQ(3, pPopup->ItemGetCount());   // the separator is not listed
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pPopup->ItemGetInfo(i).m_bCheckBoxChecked) << i;
    ASSERT_TRUE(bar.GetButton(2)->IsVisible());
    const int nLayoutsBefore = frame.m_nLayouts;
    // The menu turns the check mark over and calls the item's callback.
    CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(1);
    ASSERT_NE(nullptr, item.m_pCbClick);
    item.m_bCheckBoxChecked = false;
    item.m_pCbClick(pPopup, 1);
    EXPECT_NE(0u, bar.GetButton(2)->GetStyle() & TBBS_HIDDEN);
    EXPECT_FALSE(bar.GetButton(2)->IsVisible());
    EXPECT_EQ(nLayoutsBefore, frame.m_nLayouts);   // the frame follows on the timer
    EXPECT_TRUE(tbtest::PumpUntil([&] { return frame.m_nLayouts > nLayoutsBefore; }));
    // Checking it again shows the button. The bar shrank while the button was hidden, so the
    // button may wait for the frame's relayout on the timer to get its room back.
    const int nLayoutsHidden = frame.m_nLayouts;
    item.m_bCheckBoxChecked = true;
    item.m_pCbClick(pPopup, 1);
    EXPECT_EQ(0u, bar.GetButton(2)->GetStyle() & TBBS_HIDDEN);
    EXPECT_TRUE(tbtest::PumpUntil([&] { return frame.m_nLayouts > nLayoutsHidden; }));
    EXPECT_TRUE(bar.GetButton(2)->IsVisible());
    delete pPopup;
    frame.DestroyWindow();
    g_CmdManager->DeleteProfile(sProfile, true);
}

TEST_F(ToolBarCustomize, RemovedButtonIsNoLongerDragTargetOrActive)
{
    CExtBarButton* pButton = m_bar.GetButton(1);
    m_bar.m_pDragButton = pButton;
    m_bar.m_pDropTargetButton = pButton;
    m_bar.m_nDropSide = 1;
    pButton->SetCustomizeActiveButton();
    ASSERT_EQ(pButton, m_site.GetActiveButton());
    ASSERT_TRUE(m_bar.RemoveButton(1, true));
    EXPECT_EQ(nullptr, m_bar.m_pDragButton);
    EXPECT_EQ(nullptr, m_bar.m_pDropTargetButton);
    EXPECT_EQ(0, m_bar.m_nDropSide);
    EXPECT_EQ(nullptr, m_site.GetActiveButton());
    // A drag over the bar afterwards finds the remaining buttons only.
    CExtCustomizeCmdTreeNode node(0x8104, 0x8104);
    EXPECT_EQ(2, m_bar.OnCustomizeTargetOver(&node, ScreenAt(1, 3), 0));
    EXPECT_EQ(m_bar.GetButton(1), m_bar.m_pDropTargetButton);
    m_bar.OnCustomizeTargetLeave();
    EXPECT_EQ(nullptr, m_bar.m_pDropTargetButton);
}

namespace {

// A site whose context menu does what the test scripted: nothing chosen, a group flag
// switched, or the button deleted. It notes what the bar offered.
class CContextMenuSite : public CRecordingSite
{
public:
    enum class Choice { Cancel, BeginGroup, EndGroup, Delete };
    Choice m_choice = Choice::Cancel;
    bool m_bRefuseEdit = false;
    int m_nMenus = 0;
    bool m_bCanBeginGroup = false;
    UINT m_nNodeCmd = 0;
    POINT m_ptScreen = {};
    CExtCustomizeCmdTreeNode* m_pEditDuringMenu = nullptr;
    bool CustomizedNodeSet(CExtCustomizeCmdTreeNode* pNode) override
    {
        if (pNode != nullptr && m_bRefuseEdit)
            return false;
        return CRecordingSite::CustomizedNodeSet(pNode);
    }
    bool OnCustomizeTreeNodeContextMenu(CExtToolControlBar* pBar, CExtBarButton* pButton,
                                        CExtCustomizeCmdTreeNode* pNode, POINT ptScreen,
                                        bool bCanBeginGroup, bool& bDeleted) override
    {
        (void)pBar;
        (void)pButton;
        ++m_nMenus;
        m_bCanBeginGroup = bCanBeginGroup;
        m_nNodeCmd = pNode->GetCmdID(false);
        m_ptScreen = ptScreen;
        m_pEditDuringMenu = CustomizedNodeGet();
        bDeleted = m_choice == Choice::Delete;
        if (m_choice == Choice::BeginGroup)
            pNode->ModifyFlags(0x10, 0);
        else if (m_choice == Choice::EndGroup)
            pNode->ModifyFlags(0, 0x10);
        return m_choice != Choice::Cancel;
    }
};

class ToolBarCustomizeMenu : public ToolBarCustomize
{
protected:
    CContextMenuSite m_menuSite;
    void SetUp() override
    {
        ToolBarCustomize::SetUp();
        if (HasFatalFailure())
            return;
        // The same buttons and nodes, served by the scripted site in customize mode (which
        // counts only once the site is enabled on the frame).
        ASSERT_TRUE(m_menuSite.EnableCustomization(&m_frame, cb3test::kSiteOptions));
        ASSERT_TRUE(m_bar.SetCustomizeSite(&m_menuSite));
        m_menuSite.SetCustomizeMode(true);
        Relayout();
    }
    // The right button released over a button, as the user's click sends it.
    void RightClick(int nIndex)
    {
        const CPoint pt = m_bar.GetButtonRect(nIndex).CenterPoint();
        m_bar.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        Relayout();
    }
};

} // namespace

TEST_F(ToolBarCustomizeMenu, GroupChoicesMoveTheSeparator)
{
    ASSERT_EQ("1 2 3", Layout());
    CPoint ptCentre = m_bar.GetButtonRect(1).CenterPoint();
    m_bar.ClientToScreen(&ptCentre);
    m_menuSite.m_choice = CContextMenuSite::Choice::BeginGroup;
    RightClick(1);
    ASSERT_EQ(1, m_menuSite.m_nMenus);
    EXPECT_EQ(0x8102u, m_menuSite.m_nNodeCmd);
    EXPECT_TRUE(m_menuSite.m_bCanBeginGroup);
    // The site knew which node it edited, and the menu came where the button was clicked.
    EXPECT_EQ(m_bar.GetButton(2)->GetCmdNode(false), m_menuSite.m_pEditDuringMenu);
    EXPECT_EQ(ptCentre.x, m_menuSite.m_ptScreen.x);
    EXPECT_EQ(ptCentre.y, m_menuSite.m_ptScreen.y);
    EXPECT_EQ("1 | 2 3", Layout());
    m_menuSite.m_choice = CContextMenuSite::Choice::EndGroup;
    RightClick(2);
    EXPECT_EQ("1 2 3", Layout());
    // The first button is offered no group, and a flag set anyway adds no separator.
    m_menuSite.m_choice = CContextMenuSite::Choice::BeginGroup;
    RightClick(0);
    EXPECT_FALSE(m_menuSite.m_bCanBeginGroup);
    EXPECT_EQ("1 2 3", Layout());
}

TEST_F(ToolBarCustomizeMenu, DeleteRemovesTheButtonAndPassesItsGroupOn)
{
    m_menuSite.m_choice = CContextMenuSite::Choice::BeginGroup;
    RightClick(1);
    ASSERT_EQ("1 | 2 3", Layout());
    // The bar's tree: the one the enabled site gave the bar's buttons.
    CExtCustomizeCmdTreeNode* pRoot = m_bar.GetButton(0)->GetCmdNode(false)->GetParentNode();
    ASSERT_NE(nullptr, pRoot);
    ASSERT_EQ(3, pRoot->GetNodeCount());
    m_menuSite.m_choice = CContextMenuSite::Choice::Delete;
    RightClick(2);
    EXPECT_EQ("1 | 3", Layout());
    EXPECT_EQ(0x10u, m_bar.GetButton(2)->GetCmdNode(false)->GetFlags() & 0x10);
    EXPECT_EQ(2, pRoot->GetNodeCount());
    EXPECT_EQ(nullptr, m_menuSite.CustomizedNodeGet());
    // Deleting the first button: the next one no longer begins a group after nothing.
    RightClick(0);
    EXPECT_EQ("3", Layout());
    EXPECT_EQ(0u, m_bar.GetButton(0)->GetCmdNode(false)->GetFlags() & 0x10);
    EXPECT_EQ(1, pRoot->GetNodeCount());
}

TEST_F(ToolBarCustomizeMenu, CancelRefusalAndOutsideCustomizeModeChangeNothing)
{
    // Closed without a choice: the edit node is released, the bar stays.
    RightClick(1);
    EXPECT_EQ(1, m_menuSite.m_nMenus);
    EXPECT_EQ(nullptr, m_menuSite.CustomizedNodeGet());
    EXPECT_EQ("1 2 3", Layout());
    // A site that refuses the edit shows no menu.
    m_menuSite.m_bRefuseEdit = true;
    m_menuSite.m_choice = CContextMenuSite::Choice::Delete;
    RightClick(1);
    EXPECT_EQ(1, m_menuSite.m_nMenus);
    EXPECT_EQ("1 2 3", Layout());
    // Outside customize mode the right click is the button's own.
    m_menuSite.m_bRefuseEdit = false;
    m_menuSite.SetCustomizeMode(false);
    RightClick(1);
    EXPECT_EQ(1, m_menuSite.m_nMenus);
    EXPECT_EQ("1 2 3", Layout());
}
