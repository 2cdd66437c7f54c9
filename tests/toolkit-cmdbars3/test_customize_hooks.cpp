// The bar buttons' customize hooks (drop positions, node creation and the properties a node
// gives back) and their key tips, with a recording customize site on a shown tool bar.
#include "cmdbars3_util.h"

#include <CExtBarSliderButton.h>
#include <CExtCustomizeCmdKeyTip.h>
#include <CExtPopupMenuTipWnd.h>
#include <CExtRibbonButtonGroup.h>
#include <CExtRibbonButtonToolGroup.h>
#include <CExtRibbonNode.h>
#include <CExtRibbonPage.h>
#include <ExtPaintManager.h>

#include "PaintManagerScope.h"

using cb3test::CRecordingSite;
using cb3test::ShownToolBarFixture;

namespace {

// Each test starts from a shown bar and four registered commands. The site and the node tree are
// members of this class, so they are destroyed before the bar of the base fixture; that is why
// TearDown has to loosen the buttons from their nodes first.
class CustomizeHooks : public ShownToolBarFixture
{
protected:
    CRecordingSite m_site;
    // Parent of the nodes CreateNodes makes. It must outlive each use of a button's node pointers
    // within a test.
    CExtCustomizeCmdTreeNode m_root;

    void SetUp() override
    {
        ShownToolBarFixture::SetUp();
        // A failed ASSERT only leaves the base's SetUp, not this one, so the result is checked
        // before the bar is used.
        if (HasFatalFailure())
            return;
        for (UINT nID = 0x8101; nID <= 0x8104; ++nID)
            AddCommand(nID, "Knopf");
    }
    void TearDown() override
    {
        // The buttons' nodes live in the root; the buttons go with the bar.
        for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
            if (CExtBarButton* p = m_bar.GetButton(i)) {
                // Both pointers are cleared, because after CreateNodes the basic and the
                // customized one lead to the same node. This must come before the base's TearDown,
                // while the buttons can still be reached through the bar.
                p->SetBasicCmdNode(nullptr);
                p->SetCustomizedCmdNode(nullptr);
            }
        ShownToolBarFixture::TearDown();
    }
    // Gives every non-separator button a node (basic = customized).
    void CreateNodes()
    {
        for (int i = 0; i < m_bar.GetButtonsCount(); ++i) {
            CExtBarButton* p = m_bar.GetButton(i);
            // Separators are passed over because they answer a null node; the bar's own content
            // expand button stands for no command of the test.
            if (p == nullptr || p->IsSeparator() || m_bar.IsContentExpandButton(i))
                continue;
            // The call hangs the new node under m_root and also sets it as the button's basic
            // node, so only the customized pointer is left to set here.
            CExtCustomizeCmdTreeNode* pNode = p->OnCustomizeCreateNode(&m_site, &m_root);
            p->SetCustomizedCmdNode(pNode);
        }
    }
};

} // namespace

// Asks the button for its drop position along one row of points. The answer is -1 for the left
// quarter, -2 for the middle half and 1 for the right quarter, and both quarters include their
// inner boundary.
TEST_F(CustomizeHooks, DropSideByQuartersOfTheButton)
{
    const UINT ids[] = {0x8101, 0x8102};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 2));
    ASSERT_TRUE(m_bar.SetCustomizeSite(&m_site));
    Relayout();
    CreateNodes();
    CExtBarButton* pButton = m_bar.GetButton(1);
    const CRect rc = pButton->GetRect();
    // From a width of 8 on, the seven sampled points are all different: for 8 pixels from left 0
    // they are 0, 2, 3, 4, 5, 6 and 7.
    ASSERT_GE(rc.Width(), 8);
    // The right boundary is built from the left one rather than from the right edge, so that
    // rounding falls the same way as in the expected answers. For left 0 and width 26, q is 6 and
    // t is 19: 0 to 6 give -1, 7 to 18 give -2, 19 to 25 give 1.
    const int q = rc.left + rc.Width() / 4;
    const int t = q + rc.Width() / 2;
    const int y = rc.CenterPoint().y;
    struct { int x; int nExpected; } cases[] = {
        {rc.left, -1}, {q, -1}, {q + 1, -2}, {rc.CenterPoint().x, -2}, {t - 1, -2}, {t, 1}, {rc.right - 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nExpected, pButton->OnCustomizeDragOver(CPoint(c.x, y), nullptr, false)) << "x " << c.x;
    // A plain button never opens a drop-target drop-down; each query closes any.
    EXPECT_EQ(0, m_site.m_nDropTrack);
    // The site counts one cancel for each query above, so a further OnCustomizeDragOver call in
    // this test would have to be added to the expected number.
    EXPECT_EQ(static_cast<int>(sizeof(cases) / sizeof(cases[0])), m_site.m_nDropCancel);
}

// The id 0 in the list makes the separator at index 1. The first checks have to run before
// CreateNodes, because they show the button while it has no node.
TEST_F(CustomizeHooks, NoDropOnSeparatorsOrButtonsWithoutNode)
{
    const UINT ids[] = {0x8101, 0, 0x8102};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 3));
    ASSERT_TRUE(m_bar.SetCustomizeSite(&m_site));
    Relayout();
    CExtBarButton* pFirst = m_bar.GetButton(0);
    EXPECT_EQ(0, pFirst->OnCustomizeDragOver(pFirst->GetRect().TopLeft(), nullptr, false));
    EXPECT_FALSE(pFirst->CanStartCustomizeDrag());
    // From here the only change is the node: the same button that refused the drag now allows it,
    // while the separator still gets no node and takes no drop.
    CreateNodes();
    EXPECT_TRUE(pFirst->CanStartCustomizeDrag());
    CExtBarButton* pSeparator = m_bar.GetButton(1);
    EXPECT_EQ(0, pSeparator->OnCustomizeDragOver(pSeparator->GetRect().TopLeft(), nullptr, false));
    EXPECT_EQ(nullptr, pSeparator->OnCustomizeCreateNode(&m_site, &m_root));
}

// The last argument of OnCustomizeDragOver decides whether the drop-down may open. The point and
// the button stay the same in both calls, so the difference in the site's drop target comes from
// that argument alone.
TEST_F(CustomizeHooks, DraggingOverMenuButtonOpensItsDropDownAsTarget)
{
    const UINT ids[] = {0x8101};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
    ASSERT_TRUE(m_bar.SetCustomizeSite(&m_site));
    Relayout();
    CreateNodes();
    CExtBarButton* pButton = m_bar.GetButton(0);
    // Outside customize mode a menu button tracks its menu in customize mode too.
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 0x8102, "Eintrag");
    // The menu is set only after CreateNodes: creating a node turns a button's menu into child
    // nodes and takes it off the button, and then there would be no menu left to track.
    pButton->SetMenu(hMenu, false, true);
    ASSERT_TRUE(pButton->IsAbleToTrackMenu(true));
    const CPoint pt = pButton->GetRect().CenterPoint();
    pButton->OnCustomizeDragOver(pt, nullptr, true);
    EXPECT_EQ(1, m_site.m_nDropTrack);
    EXPECT_EQ(pButton->GetCmdNode(false), m_site.GetDropTargetPopupNode());
    // The second query, without permission to open, also closes what the first one opened, so the
    // site no longer holds a target node.
    pButton->OnCustomizeDragOver(pt, nullptr, false);
    EXPECT_EQ(nullptr, m_site.GetDropTargetPopupNode());
}

// Follows one command's fields into its node. The separator yields no node of its own but leaves
// the 0x10 flag on the node of the button after it, so the button at index 2 becomes the root's
// second node, with index 1.
TEST_F(CustomizeHooks, NodeCreationTakesGroupTextsSizingAndItemKindFlags)
{
    const UINT ids[] = {0x8101, 0, 0x8102, 0x8103};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 4));
    Relayout();
    CExtCmdItem* pItem2 = g_CmdManager->FindCommand(m_sProfile, 0x8102);
    ASSERT_NE(nullptr, pItem2);
    // The two texts differ so that a mix-up of the user text and the menu text would show; the
    // sizing figures include a negative one to show that the sign is kept.
    pItem2->m_sToolbarText = "Kurz";
    pItem2->m_sMenuText = "&Langer Text";
    pItem2->m_nLParamA = 7;
    pItem2->m_nLParamB = 120;
    pItem2->m_nLParamC = -3;
    pItem2->m_nLParamD = 300;
    // Bits 10 and 12: a text field with a list; bit 13 makes it resizable, 15 and 16
    // are copied to 0x10000 and 0x20000.
    pItem2->m_dwStateFlags |= (1u << 10) | (1u << 12) | (1u << 13) | (1u << 15) | (1u << 16);
    CExtCustomizeCmdTreeNode* pFirst = m_bar.GetButton(0)->OnCustomizeCreateNode(&m_site, &m_root);
    CExtCustomizeCmdTreeNode* pSecond = m_bar.GetButton(2)->OnCustomizeCreateNode(&m_site, &m_root);
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    // Only two buttons were asked for a node; the separator and the last button add nothing to the
    // root.
    EXPECT_EQ(2, m_root.GetNodeCount());
    EXPECT_EQ(1, pSecond->GetOwnIndex());
    EXPECT_EQ(pSecond, m_bar.GetButton(2)->GetCmdNode(true));
    EXPECT_EQ(0u, pFirst->GetFlags() & 0x10);
    EXPECT_EQ(0x10u, pSecond->GetFlags() & 0x10);
    // The group flag is masked out because it comes from the button's position, not from the
    // command. Bits 10 and 12 give 0x800 and 0x2000, together 0x2800; bit 13 gives 0x4000, bits 15
    // and 16 give 0x10000 and 0x20000.
    EXPECT_EQ(0x2800u | 0x4000u | 0x10000u | 0x20000u, pSecond->GetFlags() & ~0x10u);
    EXPECT_STREQ("Kurz", pSecond->GetTextUser());
    EXPECT_STREQ("&Langer Text", pSecond->GetTextInMenu());
    EXPECT_EQ(0x8102u, pSecond->GetCmdID(false));
    EXPECT_EQ(0x8102u, pSecond->GetCmdID(true));
    const int arrSizing[4] = {7, 120, -3, 300};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(arrSizing[i], pSecond->GetSizingValue(i));
}

// Feeds single state bits of a command through node creation and compares the whole flag word, so
// a flag that appears without being expected fails the case as well.
TEST_F(CustomizeHooks, ItemStateBitsGiveNodeFlags)
{
    const UINT ids[] = {0x8101};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
    Relayout();
    CExtCmdItem* pItem = g_CmdManager->FindCommand(m_sProfile, 0x8101);
    ASSERT_NE(nullptr, pItem);
    // The bits move in groups. Bits 10 to 16 land one place higher, as 1 << 10 (0x400) becomes
    // 0x800; bits 17 to 20 land eleven places lower, as 1 << 17 becomes 0x40. Bit 28 is tried
    // together with bit 10 and adds 0x80000, and bit 13 has an effect only beside a kind bit such
    // as 10.
    struct { UINT dwBits; DWORD dwFlags; } cases[] = {
        {0, 0},
        {(1u << 10) | (1u << 28), 0x80800},
        {1u << 10, 0x800},
        {(1u << 10) | (1u << 13), 0x800 | 0x4000},
        {1u << 13, 0},   // resizable only for item kinds
        {1u << 11, 0x1000},
        {1u << 14, 0x8000},
        {1u << 17, 0x40},
        {1u << 18, 0x80},
        {1u << 19, 0x100},
        {1u << 20, 0x200},
        {1u << 21, 0x40000},
        {1u << 29, 0x100000},
        {1u << 30, 0x2000000},
        {1u << 31, 0x4000000},
    };
    // The command belongs to the command manager, so its own bits are kept under each case and put
    // back after the loop. Without the base value, bits from one case would carry over into the
    // next.
    const UINT dwBase = pItem->m_dwStateFlags;
    for (const auto& c : cases) {
        pItem->m_dwStateFlags = dwBase | c.dwBits;
        // No parent is given, so the node is judged by its command alone and no group of sibling
        // nodes plays a part.
        CExtCustomizeCmdTreeNode* pNode = m_bar.GetButton(0)->OnCustomizeCreateNode(&m_site, nullptr);
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(c.dwFlags, pNode->GetFlags()) << std::hex << "bits 0x" << c.dwBits;
    }
    pItem->m_dwStateFlags = dwBase;
}

// Three menu entries become two child nodes: the separator is not a node but the 0x10 flag on the
// entry that follows it. The button gives up its menu, since the nodes now describe it.
TEST_F(CustomizeHooks, MenuOfButtonBecomesChildNodesAndIsDropped)
{
    const UINT ids[] = {0x8101};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
    Relayout();
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 0x8102, "Eins");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING, 0x8103, "Zwei");
    CExtBarButton* pButton = m_bar.GetButton(0);
    pButton->SetMenu(hMenu, false, true);
    CExtCustomizeCmdTreeNode* pNode = pButton->OnCustomizeCreateNode(&m_site, &m_root);
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(nullptr, pButton->GetMenu());
    ASSERT_EQ(2, pNode->GetNodeCount());
    EXPECT_EQ(0x8102u, pNode->ElementAt(0)->GetCmdID());
    EXPECT_EQ(0x8103u, pNode->ElementAt(1)->GetCmdID());
    EXPECT_EQ(0x10u, pNode->ElementAt(1)->GetFlags() & 0x10);
}

// Properties go from the node to the button in OnCustomizeUpdateProps, while the hidden state goes
// the other way, from the button's style into the node's 0x400 flag in SyncNodeHiddenFlag.
TEST_F(CustomizeHooks, NodePropertiesAndHiddenFlagReachTheButton)
{
    const UINT ids[] = {0x8101};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
    Relayout();
    CExtBarButton* pButton = m_bar.GetButton(0);
    // The two ids differ so that the basic and the customized one can be told apart. The flags
    // 0x40 and 0x100 turn on the two properties expected below; 0x80, which would turn on the
    // automatic id change, is left out.
    CExtCustomizeCmdTreeNode node(0x8102, 0x8103, nullptr, 0x40 | 0x100);
    pButton->OnCustomizeUpdateProps(&node);
    EXPECT_EQ(0x8102u, pButton->GetCmdID(false));
    EXPECT_EQ(0x8103u, pButton->GetCmdID(true));
    EXPECT_TRUE(pButton->IsSeparatedDropDown());
    EXPECT_TRUE(pButton->IsNoRotateVerticalLayout());
    EXPECT_FALSE(pButton->IsAutoChangeID());
    pButton->SetCustomizedCmdNode(&node);
    pButton->ModifyStyle(TBBS_HIDDEN);
    pButton->SyncNodeHiddenFlag();
    EXPECT_EQ(0x400u, node.GetFlags() & 0x400);
    // The second argument of ModifyStyle names the styles to remove. The sync is run again to show
    // that it clears the flag as well as setting it.
    pButton->ModifyStyle(0, TBBS_HIDDEN);
    pButton->SyncNodeHiddenFlag();
    EXPECT_EQ(0u, node.GetFlags() & 0x400);
    // The node is a local that ends with this function, before TearDown runs, so the button has to
    // let go of it here.
    pButton->SetCustomizedCmdNode(nullptr);
}

// A button that changes its id automatically writes its command's toolbar text over both texts of
// a customized node when it is given that node.
TEST_F(CustomizeHooks, AutoChangeIdTakesCommandTextsIntoNode)
{
    const UINT ids[] = {0x8101};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
    Relayout();
    g_CmdManager->FindCommand(m_sProfile, 0x8101)->m_sToolbarText = "Fett";
    CExtBarButton* pButton = m_bar.GetButton(0);
    CExtCustomizeCmdTreeNode basic(0x8101, 0x8101, nullptr, 0x80);
    CExtCustomizeCmdTreeNode customized(0x8101, 0x8101, nullptr, 0, "alt", "alt");
    pButton->SetBasicCmdNode(&basic);
    // Called with no node, and at this point only the basic one is set, so the automatic id change
    // comes from that node's 0x80 flag. It must be on before the customized node is set, because
    // that is the step that copies the texts.
    pButton->OnCustomizeUpdateProps(nullptr);
    ASSERT_TRUE(pButton->IsAutoChangeID());
    pButton->SetCustomizedCmdNode(&customized);
    EXPECT_STREQ("Fett", customized.GetTextUser());
    EXPECT_STREQ("Fett", customized.GetTextInMenu());
    pButton->SetBasicCmdNode(nullptr);
    pButton->SetCustomizedCmdNode(nullptr);
}

// A separator leaves the site without an active button; an ordinary button becomes the active one
// and makes its bar the site's active window.
TEST_F(CustomizeHooks, ActiveButtonOfSite)
{
    const UINT ids[] = {0x8101, 0, 0x8102};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 3));
    ASSERT_TRUE(m_bar.SetCustomizeSite(&m_site));
    Relayout();
    m_bar.GetButton(1)->SetCustomizeActiveButton();
    EXPECT_EQ(nullptr, m_site.GetActiveButton());
    m_bar.GetButton(2)->SetCustomizeActiveButton();
    EXPECT_TRUE(m_bar.GetButton(2)->IsCustomizeActiveButton());
    EXPECT_FALSE(m_bar.GetButton(0)->IsCustomizeActiveButton());
    EXPECT_EQ(m_bar.GetSafeHwnd(), m_site.GetActiveWindow());
    // The site would otherwise keep pointers to the button and its bar after this test.
    m_site.ActiveButtonSet(nullptr, nullptr);
}

// Without a ribbon node a button answers fixed values and refuses new ones; with one, the same
// calls read from and write to the node.
TEST(CustomizeDefaults, PlainButtonAnswersRibbonDefaults)
{
    CExtBarButton button(nullptr, 0x8101, 0);
    // Starts as true so that the false expected below must have been written by the call.
    bool bFlag = true;
    EXPECT_EQ(2, button.RibbonGetSizeForLevel(3, bFlag));
    EXPECT_FALSE(bFlag);
    EXPECT_EQ(2, button.RibbonGetCurrentLevel(0));
    EXPECT_EQ(30, button.RibbonGetFirstValue());
    EXPECT_EQ(30, button.RibbonGetSecondValue());
    EXPECT_FALSE(button.RibbonSetFirstValue(5));
    EXPECT_FALSE(button.RibbonSetSecondValue(5));
    EXPECT_EQ(2, button.RibbonGetDefaultLevel());
    EXPECT_FALSE(button.IsRibbonPageButton());
    EXPECT_EQ(nullptr, button.GetRibbonNode());
    EXPECT_EQ(nullptr, button.GetKeyTip());
    EXPECT_TRUE(button.GetKeyTipText(0).IsEmpty());
    // A ribbon node answers its own values; a level range spans where the sizes change.
    CExtRibbonNode node;
    // Sizes 0 and 1 on neighbouring levels make level 0 differ from level 1, which puts the lower
    // end of the range at 0.
    node.SetSizeForLevel(0, 0);
    node.SetSizeForLevel(1, 1);
    node.SetFirstValue(12);
    button.SetCustomizedCmdNode(&node);
    EXPECT_EQ(&node, button.GetRibbonNode());
    EXPECT_EQ(12, button.RibbonGetFirstValue());
    EXPECT_TRUE(button.RibbonSetFirstValue(14));
    EXPECT_EQ(14, node.GetFirstValue());
    EXPECT_EQ(1, button.RibbonGetSizeForLevel(1, bFlag));
    // Both start outside the levels 0 to 30, so a call that left them alone would fail.
    int nMin = 100, nMax = -1;
    button.RibbonGetLevelRange(nMin, nMax);
    EXPECT_EQ(0, nMin);
    EXPECT_EQ(30, nMax);
    // The node was declared after the button and is destroyed before it, so the button must not
    // keep the pointer.
    button.SetCustomizedCmdNode(nullptr);
}

// A level counts for the range where the size or the wrap flag changes against the level
// above (level 30 always counts: it is compared with no level at all).
TEST(CustomizeDefaults, LevelRangeFollowsTheNodesSizesAndWrapFlags)
{
    struct Case
    {
        const char* strName;
        int nSizeLevel, nSize;   // -1: no size set
        int nWrapLevel;          // -1: no wrap flag set
        int nMin, nMax;
    };
    // The lower end is the level just below the first change: a wrap at 12 makes level 11 differ
    // from 12, and a size at 7 makes 6 differ from 7. A wrap at 0 has no level below it, so the
    // range starts at 0 itself, which differs from 1.
    const Case cases[] = {
        {"nothing set", -1, 0, -1, 30, 30},
        {"wrap at 12 only", -1, 0, 12, 11, 30},
        {"wrap at 0 only", -1, 0, 0, 0, 30},
        {"size at 7, wrap at 20", 7, 1, 20, 6, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtBarButton button(nullptr, 0x8101, 0);
        CExtRibbonNode node;
        if (c.nSizeLevel >= 0)
            node.SetSizeForLevel(c.nSizeLevel, c.nSize);
        if (c.nWrapLevel >= 0)
            node.SetWrapForLevel(c.nWrapLevel, true);
        button.SetCustomizedCmdNode(&node);
        if (c.nWrapLevel >= 0) {
            bool bFlag = false;
            button.RibbonGetSizeForLevel(c.nWrapLevel, bFlag);
            EXPECT_TRUE(bFlag);
            // The level above has no wrap flag, and the variable still holds true from the call
            // before, so the query has to reset it as well as set it.
            button.RibbonGetSizeForLevel(c.nWrapLevel + 1, bFlag);
            EXPECT_FALSE(bFlag);
        }
        int nMin = 100, nMax = -1;
        button.RibbonGetLevelRange(nMin, nMax);
        EXPECT_EQ(c.nMin, nMin);
        EXPECT_EQ(c.nMax, nMax);
        button.SetCustomizedCmdNode(nullptr);
    }
}

// The pop-ups of a button with a ribbon node carry the node's own flags beside the bar's
// side code (4 for a bar docked at the top).
TEST_F(CustomizeHooks, RibbonNodeAddsItsOwnTrackFlags)
{
    const UINT ids[] = {0x8101};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
    CExtBarButton* pButton = m_bar.GetButton(0);
    ASSERT_NE(nullptr, pButton);
    EXPECT_EQ(4u, pButton->GetTrackPopupFlags());
    struct Case
    {
        const char* strName;
        // Tells a node left as it was made from one whose flags were set to 0; both have
        // dwRibbonFlags 0 in the table.
        bool bSet;
        DWORD dwRibbonFlags;
        UINT nExpected;
    };
    // A new node brings 0x00100000 with it. Setting flags replaces that value rather than adding
    // to it, so the last case gives 0x00E00004 and not 0x00F00004.
    const Case cases[] = {
        {"node as made", false, 0, 4u | 0x00100000u},
        {"no flags", true, 0, 4u},
        {"other flags", true, 0x00E00000, 4u | 0x00E00000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRibbonNode node;
        if (c.bSet)
            node.SetRibbonFlags(c.dwRibbonFlags);
        pButton->SetCustomizedCmdNode(&node);
        EXPECT_EQ(c.nExpected, pButton->GetTrackPopupFlags());
        // The button outlives the node of this pass, so it is loosened before the node ends.
        pButton->SetCustomizedCmdNode(nullptr);
    }
    // A plain node adds nothing.
    CExtCustomizeCmdTreeNode plain;
    pButton->SetCustomizedCmdNode(&plain);
    EXPECT_EQ(4u, pButton->GetTrackPopupFlags());
    pButton->SetCustomizedCmdNode(nullptr);
}

// In a top-level ribbon group a button's key-tip row spans the run of buttons around it up to
// and including the one that wraps; in a tool group, or a group inside a group, a button keeps
// its own rectangle. Only the left and right edges change.
TEST(CustomizeDefaults, KeyTipRowSpansTheButtonsRowInATopLevelGroup)
{
    enum Holder { TOP_GROUP, TOOL_GROUP, NESTED_GROUP };
    struct Case
    {
        const char* strName;
        Holder holder;
        int nButton;
        RECT expected;
    };
    // Four buttons side by side, 10 wide, at different heights; the second one wraps.
    const RECT rects[4] = {{0, 0, 10, 20}, {10, 5, 20, 25}, {20, 0, 30, 20}, {30, 2, 40, 22}};
    const Case cases[] = {
        {"first of the row", TOP_GROUP, 0, {0, 0, 20, 20}},
        {"the wrapping one", TOP_GROUP, 1, {0, 5, 20, 25}},
        {"after the wrap", TOP_GROUP, 2, {20, 0, 40, 20}},
        {"last", TOP_GROUP, 3, {20, 2, 40, 22}},
        {"in a tool group", TOOL_GROUP, 0, {0, 0, 10, 20}},
        {"in a group inside a group", NESTED_GROUP, 2, {20, 0, 30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRibbonButtonGroup outer;
        CExtRibbonButtonToolGroup toolGroup;
        CExtBarButton* pHolder = c.holder == TOOL_GROUP ? static_cast<CExtBarButton*>(&toolGroup) : &outer;
        // The group holding the buttons is itself made a child here, which is all that separates
        // this case from the top-level one: the third button then ends at 30 instead of 40.
        if (c.holder == NESTED_GROUP) {
            pHolder = new CExtRibbonButtonGroup;
            outer.AppendChildButton(pHolder);
        }
        CExtBarButton* buttons[4];
        for (int i = 0; i < 4; ++i) {
            buttons[i] = new CExtBarButton(nullptr, 0x8101 + static_cast<UINT>(i), 0);
            buttons[i]->Show(true);
            buttons[i]->SetRect(rects[i]);
            pHolder->AppendChildButton(buttons[i]);
        }
        buttons[1]->SetWrap(2, true);
        EXPECT_EQ(CRect(c.expected), buttons[c.nButton]->GetKeyTipRowRect());
    }
}

// ---- key tips --------------------------------------------------------------------------

namespace {

// Two buttons whose tips, "AB" and "C", share no first key, so one typed key already decides
// between them. The nodes are members, and the inherited TearDown takes them off the buttons
// before they are destroyed.
class KeyTips : public CustomizeHooks
{
protected:
    CExtCustomizeCmdTreeNode m_nodeAB{0x8101, 0x8101};
    CExtCustomizeCmdTreeNode m_nodeC{0x8102, 0x8102};
    void SetUp() override
    {
        CustomizeHooks::SetUp();
        if (HasFatalFailure())
            return;
        const UINT ids[] = {0x8101, 0x8102};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 2));
        Relayout();
        m_nodeAB.CmdKeyTipSet(new CExtCustomizeCmdKeyTip, false);
        // The text is set through the node's getter, so it reaches the tip the node really holds.
        m_nodeAB.CmdKeyTipGet()->SetFromText("AB");
        m_nodeC.CmdKeyTipSet(new CExtCustomizeCmdKeyTip, false);
        m_nodeC.CmdKeyTipGet()->SetFromText("C");
        m_bar.GetButton(0)->SetCustomizedCmdNode(&m_nodeAB);
        m_bar.GetButton(1)->SetCustomizedCmdNode(&m_nodeC);
    }
    // Checks the window as well as the object, because a tip that was filtered out may still have
    // its object while nothing is on the screen.
    bool TipShown(int nIndex)
    {
        CExtPopupKeyTipWnd* pWnd = m_bar.GetButton(nIndex)->GetKeyTipWnd();
        return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && pWnd->IsWindowVisible();
    }
};

} // namespace

TEST_F(KeyTips, TwoKeyTipWaitsForSecondKeyThenInvokes)
{
    // Collects the keys accepted so far; the show, filter and translate calls compare a button's
    // tip with it, so both buttons must be given the same one.
    CExtCustomizeCmdKeyTip typed;
    CExtBarButton* pButton = m_bar.GetButton(0);
    pButton->KeyTipShow(&typed);
    m_bar.GetButton(1)->KeyTipShow(&typed);
    ASSERT_TRUE(TipShown(0));
    ASSERT_TRUE(TipShown(1));
    CString sText;
    pButton->GetKeyTipWnd()->GetWindowText(sText);
    bool bContinue = true;
    // A key that is not next in the tip is refused and changes nothing.
    EXPECT_FALSE(pButton->KeyTipTranslate('B', &typed, true, bContinue));
    EXPECT_EQ(0, typed.KeyCodeGetCount());
    // The first key of two is accepted and stored in typed, but the tip is not complete, so no
    // command is sent yet.
    EXPECT_TRUE(pButton->KeyTipTranslate('A', &typed, true, bContinue));
    EXPECT_FALSE(bContinue);
    EXPECT_EQ(1, typed.KeyCodeGetCount());
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
    // The other tips no longer match what was typed and hide; this one now shows "B".
    m_bar.GetButton(1)->KeyTipFilter(&typed);
    EXPECT_FALSE(TipShown(1));
    pButton->KeyTipShow(&typed);
    EXPECT_TRUE(TipShown(0));
    // The argument is the number of keys to skip: with one key typed, "AB" leaves "B".
    EXPECT_STREQ("B", pButton->GetKeyTipText(typed.KeyCodeGetCount()));
    // This key completes the tip, and since the third argument asks for it, the button's command
    // is sent.
    EXPECT_TRUE(pButton->KeyTipTranslate('B', &typed, true, bContinue));
    EXPECT_FALSE(bContinue);
    EXPECT_EQ(std::vector<UINT>{0x8101}, m_frame.m_arrCommands);
    pButton->KeyTipHide();
    m_bar.GetButton(1)->KeyTipHide();
    EXPECT_EQ(nullptr, pButton->GetKeyTipWnd());
}

TEST_F(KeyTips, BarShowsAndHidesEveryTipAndFindsTheTypedOne)
{
    // ShowKeyTips refuses to work for a window that is not active, as the end of this test shows.
    Activate();
    ASSERT_EQ(m_frame.GetSafeHwnd(), ::GetActiveWindow());
    // Without the bar's permission the tips show, but the bar does not call them shown.
    ASSERT_EQ(0, m_bar.m_nToolBarFlags & 0x30);
    ASSERT_TRUE(m_bar.ShowKeyTips(nullptr));
    EXPECT_TRUE(TipShown(0));
    EXPECT_TRUE(TipShown(1));
    EXPECT_FALSE(m_bar.AreKeyTipsShown());
    m_bar.HideKeyTips();
    EXPECT_EQ(nullptr, m_bar.GetButton(0)->GetKeyTipWnd());
    EXPECT_EQ(nullptr, m_bar.GetButton(1)->GetKeyTipWnd());

    // This bit is the permission: with it set, the bar also reports its tips as shown.
    m_bar.m_nToolBarFlags |= 0x20;
    // In the caller's deferred-position block the tips appear when the caller ends it.
    HDWP hDefer = ::BeginDeferWindowPos(4);
    // The handle is passed by address because DeferWindowPos can return a different one, and the
    // caller has to end the block with the latest. The bar already reports its tips as shown here,
    // before the block is ended.
    ASSERT_TRUE(m_bar.ShowKeyTips(&hDefer));
    EXPECT_TRUE(m_bar.AreKeyTipsShown());
    ASSERT_NE(nullptr, hDefer);
    ::EndDeferWindowPos(hDefer);
    EXPECT_TRUE(TipShown(0));
    EXPECT_TRUE(TipShown(1));
    // Only the full tip finds its button: a beginning such as "A", a longer text such as "ABC" and
    // an empty one all give -1.
    struct { const char* strTyped; int nIndex; } cases[] = {
        {"AB", 0}, {"C", 1}, {"A", -1}, {"ABC", -1}, {"X", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        CExtCustomizeCmdKeyTip typed;
        typed.SetFromText(c.strTyped);
        EXPECT_EQ(c.nIndex, m_bar.FindButtonByKeyTip(typed)) << c.strTyped;
    }
    m_bar.HideKeyTips();
    EXPECT_FALSE(m_bar.AreKeyTipsShown());
    EXPECT_EQ(nullptr, m_bar.GetButton(0)->GetKeyTipWnd());
    EXPECT_EQ(nullptr, m_bar.GetButton(1)->GetKeyTipWnd());

    // The bar of a window that is not active shows nothing.
    HWND hOther = ::CreateWindowExA(0, "STATIC", "Andere", WS_POPUP | WS_VISIBLE, 700, 400, 80, 40,
                                    nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hOther);
    ::SetActiveWindow(hOther);
    // Lets the messages of the activation change be handled before the active window is checked.
    tbtest::Pump();
    ASSERT_EQ(hOther, ::GetActiveWindow());
    EXPECT_FALSE(m_bar.ShowKeyTips(nullptr));
    EXPECT_FALSE(m_bar.AreKeyTipsShown());
    EXPECT_EQ(nullptr, m_bar.GetButton(0)->GetKeyTipWnd());
    ::DestroyWindow(hOther);
}

// The third argument false accepts the key and completes the tip, yet sends no command.
TEST_F(KeyTips, CompletedTipWithoutInvokeDeliversNothing)
{
    CExtCustomizeCmdKeyTip typed;
    CExtBarButton* pButton = m_bar.GetButton(1);
    pButton->KeyTipShow(&typed);
    bool bContinue = true;
    EXPECT_TRUE(pButton->KeyTipTranslate('C', &typed, false, bContinue));
    EXPECT_FALSE(bContinue);
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
    pButton->KeyTipHide();
}

TEST_F(KeyTips, EmptyTipHiddenOrDisabledButtonShowNoWindow)
{
    CExtCustomizeCmdKeyTip typed;
    CExtBarButton* pButton = m_bar.GetButton(0);
    pButton->KeyTipShow(&typed);
    ASSERT_TRUE(TipShown(0));
    m_nodeAB.CmdKeyTipGet()->KeyCodeRemoveAll();
    // Showing again with an empty tip must also remove the window that the first call made, which
    // is why it was checked to be visible before.
    pButton->KeyTipShow(&typed);
    EXPECT_EQ(nullptr, pButton->GetKeyTipWnd());
    m_nodeAB.CmdKeyTipSet(new CExtCustomizeCmdKeyTip, false);
    m_nodeAB.CmdKeyTipGet()->SetFromText("ab");   // keys are upper case
    EXPECT_STREQ("AB", pButton->GetKeyTipText(0));
    pButton->ModifyStyle(TBBS_HIDDEN);
    pButton->KeyTipShow(&typed);
    EXPECT_EQ(nullptr, pButton->GetKeyTipWnd());
    pButton->ModifyStyle(0, TBBS_HIDDEN);
    // A disabled button shows its tip but takes no keys.
    pButton->ModifyStyle(TBBS_DISABLED);
    pButton->KeyTipShow(&typed);
    EXPECT_TRUE(TipShown(0));
    bool bContinue = false;
    // The key is the right first one, so the refusal comes from the disabled state alone.
    EXPECT_FALSE(pButton->KeyTipTranslate('A', &typed, true, bContinue));
    pButton->KeyTipHide();
}

TEST_F(KeyTips, TipSitsUnderTheButtonCentre)
{
    CExtBarButton* pButton = m_bar.GetButton(0);
    CRect rc = pButton->GetRect();
    // The button's rectangle is in the bar's client coordinates, whereas the tip's position is
    // given in screen coordinates.
    m_bar.ClientToScreen(&rc);
    EXPECT_EQ(CPoint(rc.CenterPoint().x, rc.bottom), pButton->GetKeyTipPosition());
    EXPECT_EQ(&m_frame, pButton->GetKeyTipOwnerWnd());
    EXPECT_TRUE(pButton->IsKeyTipRowMember());
    // The button counts as a row member, but it is not in a ribbon group, so its row is just its
    // own rectangle.
    EXPECT_EQ(pButton->GetRect(), pButton->GetKeyTipRowRect());
}

namespace {

// A ribbon page whose groups' content area is what the test gives it.
class CContentAreaRibbonPage : public CExtRibbonPage
{
public:
    // Replacing the computed area lets the test place buttons against fixed rows without creating
    // the page's window.
    CRect m_rcContent;
    CRect GetGroupContentRect() override { return m_rcContent; }
};

// A look whose ribbon page margins, group height and caption line are the test's.
class CRibbonContentLook : public CExtPaintManager
{
public:
    void GetRibbonPageMargins(RECT& rcMargins, CObject* pPage, LPARAM lParam) override
    {
        (void)pPage;
        (void)lParam;
        ::SetRect(&rcMargins, 4, 30, 6, 2);
    }
    int GetRibbonGroupCaptionHeight(CObject* pHelperSrc, LPARAM lParam) override
    {
        (void)pHelperSrc;
        (void)lParam;
        // Despite the method's name, the content area takes this as the height of the whole group;
        // the caption line's 15 is then taken off it, which leaves 75.
        return 90;
    }
    int GetRibbonTextLineHeight(CObject* pHelperSrc, LPARAM lParam) override
    {
        (void)pHelperSrc;
        (void)lParam;
        return 15;
    }
};

} // namespace

// On a ribbon page, a small or middle button (level 0 or 1) whose centre lies in the groups'
// content area has its tip at its top, middle or bottom by the third of the area its centre
// is in, at the button's centre (level 0) or 18 pixels into it (level 1); a large button, a
// button outside the area and a button without ribbon node keep the place under the centre.
TEST(RibbonPageKeyTips, TipStandsByTheButtonsRowInTheGroupContent)
{
    // The 18 pixels of a middle button's tip are scaled with the screen, so the expected positions
    // hold only where 18 stays 18.
    ASSERT_EQ(18, g_PaintManagerHolder->ScaleForDpi(18, 0));   // the figures are those of 96 DPI
    CContentAreaRibbonPage page;
    page.m_rcContent.SetRect(0, 10, 300, 70);   // rows: 10..29, 30..49, 50..69
    struct Case
    {
        const char* strName;
        int nLevel;        // -1: no ribbon node
        RECT rcButton;
        POINT ptTip;
    };
    // The button's centre picks the row. Top 21 and bottom 37 give 29, the last line of the first
    // row, so the tip stands at the top, 21; one pixel lower the centre is 30 and the tip moves to
    // the middle, 30. The area's bottom, 70, is already outside. For level 1 the x is the left
    // edge plus 18, as 100 gives 118.
    const Case cases[] = {
        {"small, top row", 0, {20, 12, 60, 28}, {40, 12}},
        {"small, middle row", 0, {20, 32, 60, 48}, {40, 40}},
        {"small, bottom row", 0, {20, 52, 60, 68}, {40, 68}},
        {"middle, top row", 1, {100, 12, 180, 28}, {118, 12}},
        {"middle, middle row", 1, {100, 32, 180, 48}, {118, 40}},
        {"middle, bottom row", 1, {100, 52, 180, 68}, {118, 68}},
        {"centre on the first row's last line", 0, {20, 21, 60, 37}, {40, 21}},
        {"centre on the second row's first line", 0, {20, 22, 60, 38}, {40, 30}},
        {"centre on the last row's last line", 0, {20, 61, 60, 77}, {40, 77}},
        {"centre just below the content", 0, {20, 62, 60, 78}, {40, 78}},
        {"large", 2, {200, 12, 240, 68}, {220, 68}},
        {"small, below the content", 0, {20, 72, 60, 88}, {40, 88}},
        {"no ribbon node", -1, {20, 12, 60, 28}, {40, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRibbonNode node;
        node.SetCmdID(0x8150, false);
        node.SetCmdID(0x8150, true);
        if (c.nLevel >= 0)
            node.SetCurrentLevel(c.nLevel);
        CExtBarButton button(&page, 0x8150, 0);
        if (c.nLevel >= 0)
            button.SetCustomizedCmdNode(&node);
        button.SetRect(c.rcButton);
        EXPECT_EQ(CPoint(c.ptTip), button.GetKeyTipPosition());
        button.SetCustomizedCmdNode(nullptr);
    }
}

// The groups' content area of a page: its client rectangle less the look's page margins,
// as high as the look's group less the group's caption line.
TEST(RibbonPageKeyTips, GroupContentIsTheClientLessTheLooksMarginsAndCaptionLine)
{
    PaintManagerScope pmScope;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CRibbonContentLook));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Gastgeber", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    struct Case
    {
        const char* strName;
        int cy;                 // the page's window height
        int nBottom;            // the content's bottom: -1 the client's bottom less the margin
    };
    // With a top margin of 30 the full group ends at 105. A client 100 high ends the area at 98
    // instead, and one 20 high would end it at 18, above its top, so the bottom is held at 30 and
    // the area is empty.
    const Case cases[] = {
        {"taller than a group", 200, 30 + 90 - 15},
        {"cut by the bottom margin", 100, -1},
        {"no room below the top margin", 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRibbonPage page;
        EXPECT_EQ(CRect(0, 0, 0, 0), page.GetGroupContentRect()) << "without a window";
        // The qualified name takes the plain window creation of CWnd, so the page gets exactly the
        // style and size given here.
        ASSERT_TRUE(page.CWnd::CreateEx(0, AfxRegisterWndClass(0), "Seite", WS_CHILD | WS_VISIBLE,
                                        CRect(0, 0, 400, c.cy), &host, 0x8151));
        CRect rcClient;
        page.GetClientRect(&rcClient);
        ASSERT_GT(rcClient.Width(), 100);
        // Computed from the client rectangle as measured, so the expectation does not depend on
        // the window and client heights being equal.
        const int nBottom = c.nBottom >= 0 ? c.nBottom : rcClient.bottom - 2;
        EXPECT_EQ(CRect(4, 30, rcClient.right - 6, nBottom), page.GetGroupContentRect())
            << "client " << rcClient.right << " x " << rcClient.bottom;
        // The page's window goes before the page object ends and before its parent is destroyed.
        page.DestroyWindow();
    }
    host.DestroyWindow();
}
