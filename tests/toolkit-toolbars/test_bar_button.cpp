// Bar buttons: command ids and the separator bit, measuring, texts and tips, split buttons
// with their arrow part, child buttons and the check-box, radio and label kinds.
#include "toolbar_util.h"

#include <CExtBarCheckBoxButton.h>

#include <cstdlib>

using namespace tbtest;

namespace {

class BarButton : public ToolBarFixture
{
};

// The tip of a button at a point: id and text (freed here).
std::pair<INT_PTR, std::string> TipOf(CExtBarButton* pButton, CPoint pt)
{
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    const INT_PTR nHit = pButton->OnToolHitTest(pt, &ti);
    std::string sText;
    if (nHit != -1 && ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA) {
        sText = ti.lpszText;
        ::free(ti.lpszText);
    }
    return {nHit, sText};
}

} // namespace

TEST(BarButtonIds, ZeroIdMakesSeparatorAndSettingAnIdClearsIt)
{
    CExtBarButton button(nullptr, 0, 0);
    EXPECT_EQ(UINT(TBBS_SEPARATOR), button.GetStyle() & 0x1);
    EXPECT_TRUE(button.IsSeparator());
    EXPECT_EQ(0x8101u, button.SetCmdID(0x8101, false, false));
    EXPECT_EQ(0u, button.GetStyle() & 0x1);
    EXPECT_EQ(0x8101u, button.GetCmdID(false));
    EXPECT_EQ(0x8101u, button.GetCmdID(true));
    // Only the effective id changes: the button stays a command.
    button.SetCmdID(0, true, false);
    EXPECT_EQ(0u, button.GetStyle() & 0x1);
    EXPECT_EQ(0x8101u, button.GetCmdID(false));
    EXPECT_EQ(0u, button.GetCmdID(true));
    // A style with the separator bit zeroes both ids.
    button.SetCmdID(0x8102, false, false);
    button.SetStyle(TBBS_SEPARATOR);
    EXPECT_EQ(0u, button.GetCmdID(false));
    EXPECT_EQ(0u, button.GetCmdID(true));
    // Created by class, a button is a separator until it gets an id.
    CObject* pDynamic = RUNTIME_CLASS(CExtBarButton)->CreateObject();
    ASSERT_NE(nullptr, pDynamic);
    EXPECT_TRUE(static_cast<CExtBarButton*>(pDynamic)->IsSeparator());
    delete pDynamic;
}

TEST(BarButtonIds, ChildButtonsAreOwnedAndRemovedByRange)
{
    CExtBarButton parent(nullptr, 0x8101, 0);
    CExtBarButton* pA = new CExtBarButton(nullptr, 0x8102, 0);
    CExtBarButton* pB = new CExtBarButton(nullptr, 0x8103, 0);
    CExtBarButton* pC = new CExtBarButton(nullptr, 0x8104, 0);
    parent.AppendChildButton(pA);
    parent.InsertChildButton(99, pC);   // past the end: appended
    parent.InsertChildButton(1, pB);
    ASSERT_EQ(3, parent.GetChildButtonCount());
    EXPECT_EQ(pB, parent.GetChildButton(1));
    EXPECT_EQ(nullptr, parent.GetChildButton(3));
    EXPECT_EQ(&parent, pC->GetParentButton());
    EXPECT_TRUE(parent.IsAncestorOf(pC, true));
    EXPECT_FALSE(parent.SetChildButton(5, pA));
    EXPECT_EQ(0, parent.RemoveChildButtons(3, 1, true));   // start past the end
    EXPECT_EQ(0, parent.RemoveChildButtons(0, 0, true));   // nothing to remove
    EXPECT_EQ(2, parent.RemoveChildButtons(1, -1, true));  // to the end
    ASSERT_EQ(1, parent.GetChildButtonCount());
    EXPECT_EQ(pA, parent.GetChildButton(0));
    EXPECT_EQ(-1, parent.FindChildButton(pB));
}

TEST_F(BarButton, SeparatorMeasuresSixAlongTheFlow)
{
    CExtBarButton sep(&m_bar, 0, 0);
    CClientDC dc(&m_bar);
    EXPECT_EQ(CSize(6, 22), sep.CalculateLayout(dc, CSize(23, 22), true));
    EXPECT_EQ(CSize(23, 6), sep.CalculateLayout(dc, CSize(23, 22), false));
    EXPECT_EQ(CSize(23, 6), sep.GetLayoutSize());
    // A button without a command item measures the bar's default size.
    CExtBarButton plain(&m_bar, 0x8170, 0);
    EXPECT_EQ(CSize(23, 22), plain.CalculateLayout(dc, m_bar.GetButtonDefaultSize(), true));
    EXPECT_EQ(CSize(23, 22), m_bar.GetButtonDefaultSize());
}

TEST_F(BarButton, TextStopsAtTheTabAndTipShowsTheShortcutOnRequest)
{
    AddCommand(0x8101, "Neu\tStrg+N", "Neu", "Strg+N");
    AddCommand(0x8102, "Ohne Tipp");
    ASSERT_TRUE(m_bar.InsertButton(-1, 0x8101, false));
    ASSERT_TRUE(m_bar.InsertButton(-1, 0x8102, false));
    CExtBarButton* pNew = m_bar.GetButton(0);
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ(CString("Neu"), pNew->GetText());

    struct Case { bool bTips, bKeys; INT_PTR nHit; const char* strTip; };
    const Case cases[] = {
        {true, true, 0x8101, "Neu (Strg+N)"},
        {true, false, 0x8101, "Neu"},
        {false, true, -1, ""},
    };
    for (const Case& c : cases) {
        CExtToolControlBar::g_bDisplayScreenTips = c.bTips;
        CExtToolControlBar::g_bShowShortcutKeysOnScreenTips = c.bKeys;
        const auto tip = TipOf(pNew, CPoint(1, 1));
        EXPECT_EQ(c.nHit, tip.first) << c.bTips << c.bKeys;
        EXPECT_EQ(c.strTip, tip.second) << c.bTips << c.bKeys;
    }
    // No tip text: no tool tip at all.
    CExtToolControlBar::g_bDisplayScreenTips = true;
    EXPECT_EQ(-1, TipOf(m_bar.GetButton(1), CPoint(1, 1)).first);
    // A separator has no text.
    CExtBarButton sep(&m_bar, 0, 0);
    EXPECT_TRUE(sep.GetText().IsEmpty());
}

TEST_F(BarButton, SplitButtonArrowOpensMenuAndMainPartDeliversOnce)
{
    AddCommand(0x8110, "Messen");
    AddCommand(0x8111, "Start");
    ASSERT_TRUE(m_bar.InsertButton(-1, 0x8110, false));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x8111, "Start");
    ASSERT_TRUE(m_bar.SetButtonMenu(0, menu.Detach(), false, true, false));
    CExtBarButton* pSplit = m_bar.GetButton(0);
    pSplit->SetSeparatedDropDown(true);
    DockTop();
    const CRect rcButton = m_bar.GetButtonRect(0);
    const CRect rcArrow = pSplit->RectDropDown();
    ASSERT_FALSE(rcButton.IsRectEmpty());
    EXPECT_EQ(rcButton.right, rcArrow.right);
    EXPECT_LT(rcButton.left, rcArrow.left);
    EXPECT_EQ(rcArrow.left, pSplit->RectWithoutDropDown().right);

    // The arrow part opens the menu and sends no command.
    Send(WM_LBUTTONDOWN, rcArrow.CenterPoint(), MK_LBUTTON);
    EXPECT_TRUE(IsPopupMenuActive());
    EXPECT_EQ(0, m_bar.GetMenuTrackingButton());
    Send(WM_LBUTTONUP, rcArrow.CenterPoint());
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
    CExtToolControlBar::CancelAllTracking();
    CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
    PumpUntil([] { return !IsPopupMenuActive(); });
    EXPECT_EQ(-1, m_bar.GetMenuTrackingButton());

    // The main part delivers the command exactly once and opens nothing.
    const CPoint ptMain(rcButton.left + 3, rcButton.CenterPoint().y);
    Click(ptMain);
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_EQ(std::vector<UINT>{0x8110}, m_frame.m_arrCommands);

    // Disabled: the arrow still opens the menu, the main part does nothing.
    m_frame.m_arrCommands.clear();
    m_frame.m_arrDisabled.push_back(0x8110);
    m_bar.UpdateButtonCmdUI(0);
    ASSERT_TRUE(pSplit->IsDisabled());
    Click(ptMain);
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
    Send(WM_LBUTTONDOWN, rcArrow.CenterPoint(), MK_LBUTTON);
    EXPECT_TRUE(IsPopupMenuActive());
    Send(WM_LBUTTONUP, rcArrow.CenterPoint());
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
}

TEST_F(BarButton, MenuButtonOpensOnPressAndDeliversNothing)
{
    AddCommand(0x8120, "Ansicht");
    ASSERT_TRUE(m_bar.InsertButton(-1, 0x8120, false));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x8121, "Eins");
    ASSERT_TRUE(m_bar.SetButtonMenu(0, menu.Detach(), false, true, false));
    DockTop();
    Send(WM_LBUTTONDOWN, Center(0), MK_LBUTTON);
    EXPECT_TRUE(IsPopupMenuActive());
    Send(WM_LBUTTONUP, Center(0));
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
}

TEST_F(BarButton, RightToLeftPutsTheDropDownPartAtTheLeft)
{
    AddCommand(0x8130, "Links");
    ASSERT_TRUE(m_bar.InsertButton(-1, 0x8130, false));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x8131, "Eins");
    ASSERT_TRUE(m_bar.SetButtonMenu(0, menu.Detach(), false, true, false));
    CExtBarButton* pSplit = m_bar.GetButton(0);
    pSplit->SetSeparatedDropDown(true);
    DockTop();
    m_bar.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    const CRect rcButton = pSplit->GetRect();
    const CRect rcArrow = pSplit->RectDropDown();
    EXPECT_EQ(rcButton.left, rcArrow.left);
    EXPECT_EQ(rcButton.left + pSplit->GetDropDownArrowExtent(true), rcArrow.right);
    m_bar.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

TEST(BarCheckBox, BoxStatesFollowCheckedMixedHoverPressedAndDisabled)
{
    struct Case { bool bRadio; UINT nStyle; bool bHover, bMark; int nState; };
    const Case cases[] = {
        {false, 0, false, false, 0},
        {false, TBBS_CHECKED, false, false, 1},
        {false, TBBS_INDETERMINATE, false, false, 2},
        {false, TBBS_CHECKED | TBBS_DISABLED, false, false, 10},
        {false, TBBS_INDETERMINATE, true, false, 8},
        {false, TBBS_CHECKED, true, true, 4},
        {false, 0, false, true, 3},          // the pressed mark alone makes it hot and pressed
        {false, TBBS_DISABLED, true, true, 9},
        {true, TBBS_INDETERMINATE, false, false, 1},   // mixed shows as selected
        {true, TBBS_CHECKED, true, false, 7},
        {true, 0, true, false, 6},
        {true, TBBS_DISABLED, false, false, 9},
    };
    for (const Case& c : cases) {
        CExtBarCheckBoxButton check(nullptr, 0x8140, 0);
        CExtBarRadioBoxButton radio(nullptr, 0x8141, 0);
        CExtBarCheckBoxButton& button = c.bRadio ? radio : check;
        button.SetStyle(c.nStyle);
        button.SetHover(c.bHover);
        if (c.bMark)
            button.PressedTrackingSet();
        EXPECT_EQ(c.nState, button.GetBoxState()) << "radio " << c.bRadio << " style " << std::hex
                                                  << c.nStyle << " hover " << c.bHover
                                                  << " mark " << c.bMark;
    }
    // While a tool-bar menu is open the glyphs show no hot state.
    ToolBarStateScope scope;
    CExtToolControlBar::g_bMenuTracking = true;
    CExtBarCheckBoxButton check(nullptr, 0x8140, 0);
    check.SetHover(true);
    EXPECT_EQ(0, check.GetBoxState());
}

TEST_F(BarButton, LabelNeverHoversPressesOrStaysDisabled)
{
    CExtBarLabelButton* pLabel = new CExtBarLabelButton(&m_bar, 0x8150, 0);
    AddCommand(0x8150, "Geber:");
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pLabel, false));
    pLabel->SetHover(true);
    pLabel->ModifyStyle(TBBS_PRESSED, 0);
    EXPECT_FALSE(pLabel->IsHover());
    EXPECT_FALSE(pLabel->IsPressedOrChecked());
    // The command-UI pass cannot disable it.
    m_bar.SetButtonStyle(0, TBBS_DISABLED);
    pLabel->OnUpdateCmdUI(&m_frame, true, 0);
    EXPECT_EQ(0u, m_bar.GetButtonStyle(0) & TBBS_DISABLED);
    DockTop();
    Click(Center(0));
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
}

namespace {

// A pop-up that counts its deletion; the buttons below instantiate it but find no window to
// send its commands to.
int g_nPopupsMade = 0;
int g_nPopupsDeleted = 0;

class CCountedPopup : public CExtPopupMenuWnd
{
public:
    CCountedPopup() { ++g_nPopupsMade; }
    ~CCountedPopup() override { ++g_nPopupsDeleted; }
};

template <class TBase>
class CTargetlessButton : public TBase
{
public:
    using TBase::TBase;
    CWnd* GetCmdTargetWnd() override { return nullptr; }
    CExtPopupMenuWnd* InstantiatePopupMenu() override { return new CCountedPopup; }
};

} // namespace

// A menu button and the chevron that find no command target open nothing, and the pop-up they
// instantiated for it is deleted again.
TEST_F(BarButton, AMenuWithoutTargetWindowOpensNothingAndItsPopupGoes)
{
    AddCommand(0x8120, "Ansicht");
    struct Case
    {
        const char* strName;
        CExtBarButton* pButton;
    };
    auto* pMenuButton = new CTargetlessButton<CExtBarButton>(&m_bar, 0x8120, 0);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x8121, "Eins");
    pMenuButton->SetMenu(menu.Detach(), false, true);
    auto* pChevron = new CTargetlessButton<CExtBarContentExpandButton>(&m_bar);
    pChevron->m_arrHiddenButtons.push_back(pMenuButton);   // something to list
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pMenuButton, false));
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pChevron, false));
    DockTop();
    const Case cases[] = {{"menu button", pMenuButton}, {"chevron", pChevron}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        g_nPopupsMade = g_nPopupsDeleted = 0;
        c.pButton->OnTrackPopup(c.pButton->GetRect().CenterPoint(), false, true);
        EXPECT_EQ(1, g_nPopupsMade);
        EXPECT_EQ(1, g_nPopupsDeleted);
        EXPECT_FALSE(IsPopupMenuActive());
        EXPECT_EQ(nullptr, CExtToolControlBar::g_pTrackingMenuTBB);
    }
    pChevron->m_arrHiddenButtons.clear();
}

namespace {

// A bar whose button creation fails with the framework's silent exception from a given id on.
class CFailingBar : public CExtToolControlBar
{
public:
    UINT m_nFailFrom = 0x8160;
    CExtBarButton* CreateButtonForCmd(UINT nCmdID, UINT nStyle) override
    {
        if (nCmdID >= m_nFailFrom)
            AfxThrowUserException();
        return CExtToolControlBar::CreateButtonForCmd(nCmdID, nStyle);
    }
};
using FailingBarButton = ToolBarFixtureOf<CFailingBar>;

} // namespace

// A failure of the framework while a button is made is caught by the bar: the call answers
// false and the buttons made before stay.
TEST_F(FailingBarButton, AFailingButtonCreationIsCaughtAndKeepsTheEarlierButtons)
{
    const UINT ids[] = {0x8150, 0x8151, 0x8160, 0x8152};
    EXPECT_FALSE(m_bar.SetButtonsFromIds(ids, 4));
    ASSERT_GE(m_bar.GetButtonsCount(), 2);
    EXPECT_EQ(0x8150u, m_bar.GetButtonID(0));
    EXPECT_EQ(0x8151u, m_bar.GetButtonID(1));
    const int nBefore = m_bar.GetButtonsCount();
    EXPECT_FALSE(m_bar.InsertButton(0, 0x8161, false));
    EXPECT_EQ(nBefore, m_bar.GetButtonsCount());
    EXPECT_TRUE(m_bar.InsertButton(0, 0x8153, false));
    EXPECT_EQ(0x8153u, m_bar.GetButtonID(0));
    // Replacing a button's command: the failing one leaves the button in place, a good one
    // replaces it.
    const int nCount = m_bar.GetButtonsCount();
    CExtBarButton* pKept = m_bar.GetButton(1);
    EXPECT_FALSE(m_bar.SetButtonCommand(1, 0x8162));
    EXPECT_EQ(nCount, m_bar.GetButtonsCount());
    EXPECT_EQ(pKept, m_bar.GetButton(1));
    EXPECT_EQ(0x8150u, m_bar.GetButtonID(1));
    EXPECT_TRUE(m_bar.SetButtonCommand(1, 0x8154));
    EXPECT_EQ(0x8154u, m_bar.GetButtonID(1));
    EXPECT_EQ(nCount, m_bar.GetButtonsCount());
}
