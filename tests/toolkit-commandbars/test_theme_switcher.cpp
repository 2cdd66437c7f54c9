// The theme switcher with the toolkit's theme resources: the buttons and their tips in bar
// order, icon sizes on the bar and in menus, installing a theme by a click, the marker item
// that expands to the theme list, and the mapping between menu and bar commands.
#include "toolbar_util.h"

#include <CExtCustomizeCmdTreeNode.h>
#include <CExtCustomizeSite.h>
#include <CExtThemeSwitcherToolControlBar.h>
#include <ExtCmdIcon.h>

#include <gtest/gtest.h>

#include "PaintManagerScope.h"

#include <string>
#include <vector>

namespace {

using tbtest::PumpUntil;

// Indexes match the bar's button indexes, and an empty string stands for a separator.
const char* const kBarOrder[] = {
    "Zidi-ZAZ White", "Zidi-ZAZ Gold", "Zidi-ZAZ Steel Blue", "Zidi-ZAZ Bright Blue",
    "Zidi-ZAZ Sky Blue", "Zidi-ZAZ Silver", "Zidi-ZAZ Grey", "Zidi-ZAZ Shinny Black", "",
    "Visual Studio Light 2015", "Visual Studio 2010", "",
    "Office 2013 Orange White", "Office 2013 Green White", "Office 2013 Asure White", "",
    "Office 2010 Black", "Office 2010 Silver", "Office 2010 Blue", "Office 2010 White", "",
    "Windows 10", "Windows 8", "Windows 7", "Photoshop",
};
// 21 names and 4 separators make 25.
const int kButtons = static_cast<int>(sizeof(kBarOrder) / sizeof(kBarOrder[0]));


// Sets up a frame with a docked theme bar. The helpers find a button by its tip, click it, or run
// a popup menu through the same preparation message that menu tracking sends.
class ThemeSwitcherTest : public ::testing::Test
{
protected:
    tbtest::CCommandFrame m_frame;
    CExtThemeSwitcherToolControlBar m_bar;
    tbtest::ToolBarStateScope m_scope;
    PaintManagerScope m_pmScope;
    CString m_sFrameProfile;

    void SetUp() override
    {
        // A known starting look, so the tests that click a theme begin with a different one in
        // force.
        g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager));
        ASSERT_TRUE(m_frame.CreateFrame(900, 300));
        m_sFrameProfile.Format("ThemeFrame%p", static_cast<void*>(this));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(m_sFrameProfile, m_frame.GetSafeHwnd()));
        ASSERT_TRUE(m_frame.AddBar(m_bar, "Darstellung", 0xE810,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS));
        m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        // The bar hooks its frame once its private message arrives.
        ASSERT_TRUE(PumpUntil([this] { return m_bar.IsHookedWindow(m_frame.GetSafeHwnd()); }));
        // Runs only after the bar has hooked the frame. The second argument picks the icon size on
        // the bar: 1 gives 24 pixels here, and 2 gives 32 in the reinitialising test.
        ASSERT_TRUE(m_bar.InitThemeList(0, 1));
        m_frame.LayoutNow();
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        // The profile goes after the window that was registered with it.
        g_CmdManager->DeleteProfile(m_sFrameProfile, true);
    }
    std::string TipOf(UINT nCmdID)
    {
        CExtCmdItem* pItem = g_CmdManager->FindCommand(m_bar.GetProfileName(), nCmdID);
        // "(none)" keeps a missing command apart from a command whose tip is empty.
        return pItem != nullptr ? std::string(static_cast<LPCTSTR>(pItem->m_sTipTool)) : "(none)";
    }
    SIZE IconSize(UINT nCmdID)
    {
        CExtCmdIcon* pIcon = g_CmdManager->GetCommandIcon(m_bar.GetProfileName(), nCmdID);
        return pIcon != nullptr ? pIcon->GetSize() : SIZE{0, 0};
    }
    int FindButtonByTip(const char* strTip)
    {
        // Separators are skipped because they have no command to look up. The first match wins,
        // and -1 means that no button has the tip.
        for (int i = 0; i < ThemeButtons(); ++i)
            if (!m_bar.GetButton(i)->IsSeparator() && TipOf(m_bar.GetButtonID(i)) == strTip)
                return i;
        return -1;
    }
    // The theme buttons: every button but the trailing chevron of the tool bar.
    int ThemeButtons()
    {
        const int n = m_bar.GetButtonsCount();
        // With 26 buttons of which the last is the chevron, this gives 25. The test for n > 0
        // keeps an empty bar from being asked for button -1.
        return n > 0 && m_bar.IsContentExpandButton(n - 1) ? n - 1 : n;
    }
    void Click(int nIndex)
    {
        // The messages carry client coordinates and are sent directly, so the click is handled on
        // return and needs no real cursor.
        const CPoint pt = m_bar.GetButtonRect(nIndex).CenterPoint();
        m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // A popup menu for the frame with the marker item between two commands, prepared as the
    // menu tracking prepares every level before it opens.
    CExtPopupMenuWnd* PrepareMenu(int nMarkers, BYTE& nFlagsOut, DWORD dwTrackFlags = 0)
    {
        // The caller owns the returned menu and must delete it. On failure the result is null and
        // nFlagsOut is left as it was.
        CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
        if (!pPopup->CreatePopupMenu(m_frame.GetSafeHwnd())) {
            delete pPopup;
            return nullptr;
        }
        // Set before the message below is sent, because the handler decides by these flags whether
        // to expand the marker.
        pPopup->m_dwTrackFlags |= dwTrackFlags;
        pPopup->ItemInsertSpecial(0x8101, -1, "Vorher", nullptr);
        for (int i = 0; i < nMarkers; ++i)
            pPopup->ItemInsertSpecial(CExtThemeSwitcherToolControlBar::ID_THEME_LIST_MARKER, -1,
                                      "Themen", nullptr);
        pPopup->ItemInsertSpecial(0x8102, -1, "Nachher", nullptr);
        // The handler changes the flags in place, and they are read back after the send. Bit 0x01
        // is not set at the start, so finding it afterwards means that the handler changed the
        // menu.
        CExtPopupMenuWnd::PrepareMenuData_t data = {0x04, pPopup};
        m_frame.SendMessage(CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel,
                            reinterpret_cast<WPARAM>(&data), reinterpret_cast<LPARAM>(pPopup));
        nFlagsOut = data.m_nFlags;
        return pPopup;
    }
};

TEST_F(ThemeSwitcherTest, BarShowsTwentyOneThemesAndFourSeparatorsInReverseResourceOrder)
{
    // An ASSERT, since the loop below indexes both the bar and kBarOrder up to this count.
    ASSERT_EQ(kButtons, ThemeButtons());
    for (int i = 0; i < kButtons; ++i) {
        CExtBarButton* pButton = m_bar.GetButton(i);
        ASSERT_TRUE(pButton->IsKindOf(RUNTIME_CLASS(CExtThemeSwitcherToolButton))) << i;
        if (*kBarOrder[i] == '\0') {
            EXPECT_TRUE(pButton->IsSeparator()) << i;
            continue;
        }
        EXPECT_EQ(kBarOrder[i], TipOf(m_bar.GetButtonID(i))) << i;
        const SIZE size = IconSize(m_bar.GetButtonID(i));
        EXPECT_EQ(24, size.cx) << i;
        EXPECT_EQ(24, size.cy) << i;
        // The same theme at the menu size has a 16-pixel icon.
        const UINT nMenuCmd = m_bar.GetMenuCommandFor(m_bar.GetButtonID(i));
        ASSERT_NE(0u, nMenuCmd) << i;
        EXPECT_EQ(16, IconSize(nMenuCmd).cx) << i;
        EXPECT_EQ(kBarOrder[i], TipOf(nMenuCmd)) << i;
    }
}

TEST_F(ThemeSwitcherTest, ClickingAThemeInstallsItsPaintManagerAndChecksItsButton)
{
    const int nWin7 = FindButtonByTip("Windows 7");
    ASSERT_GE(nWin7, 0);
    Click(nWin7);
    CExtPaintManager* pInstalled = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_NE(nullptr, pInstalled);
    EXPECT_EQ(29772u, pInstalled->GetThemeNameResId());
    EXPECT_STREQ("CExtPaintManagerWindows7", pInstalled->GetRuntimeClass()->m_lpszClassName);
    // Called directly, because the test does not rely on idle processing to update the checks.
    m_bar.OnUpdateCmdUI(&m_frame, FALSE);
    for (int i = 0; i < ThemeButtons(); ++i) {
        if (m_bar.GetButton(i)->IsSeparator())
            continue;
        // Exactly the clicked button may be checked; a check left on another theme fails here too.
        EXPECT_EQ(i == nWin7, (m_bar.GetButtonStyle(i) & TBBS_CHECKED) != 0) << i;
        EXPECT_EQ(0u, m_bar.GetButtonStyle(i) & TBBS_DISABLED) << i;
    }
    // The theme in force installs nothing again.
    Click(nWin7);
    // The same pointer as before shows that the manager object was kept and not replaced by a new
    // one of the same class.
    EXPECT_EQ(pInstalled, g_PaintManagerHolder.GetCurrentPaintManager());

    // A menu command of the theme list reaches the bar and switches as well.
    const int nGold = FindButtonByTip("Zidi-ZAZ Gold");
    ASSERT_GE(nGold, 0);
    const UINT nMenuGold = m_bar.GetMenuCommandFor(m_bar.GetButtonID(nGold));
    // The bar answers 0 for a command it has handled. The menu command is sent to the bar itself,
    // which is also the receiver that the expanded menu items name.
    EXPECT_EQ(0, m_bar.SendMessage(WM_COMMAND, nMenuGold, 0));
    EXPECT_EQ(29797u, g_PaintManagerHolder.GetCurrentPaintManager()->GetThemeNameResId());
}

TEST_F(ThemeSwitcherTest, MarkerItemExpandsToTheThemeListWithTheCurrentThemeChecked)
{
    const int nWin8 = FindButtonByTip("Windows 8");
    ASSERT_GE(nWin8, 0);
    Click(nWin8);
    BYTE nFlags = 0;
    CExtPopupMenuWnd* pPopup = PrepareMenu(1, nFlags);
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(0x01, nFlags & 0x01);
    // The marker is gone and the list has come in: 2 commands and 25 entries make 27.
    ASSERT_EQ(2 + kButtons, pPopup->ItemGetCount());
    EXPECT_EQ(-1, pPopup->ItemFindByCmdID(CExtThemeSwitcherToolControlBar::ID_THEME_LIST_MARKER));
    // The list is appended and does not take the marker's place: "Nachher" moves up to index 1 and
    // the themes start at index 2.
    EXPECT_EQ(0x8101u, pPopup->ItemGetCmdID(0));
    EXPECT_EQ(0x8102u, pPopup->ItemGetCmdID(1));
    for (int i = 0; i < kButtons; ++i) {
        const CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(2 + i);
        if (*kBarOrder[i] == '\0') {
            EXPECT_TRUE(item.IsSeparator()) << i;
            continue;
        }
        EXPECT_EQ(kBarOrder[i], std::string(static_cast<LPCTSTR>(item.m_sText))) << i;
        EXPECT_EQ(m_bar.GetMenuCommandFor(m_bar.GetButtonID(i)), item.m_nCmdID) << i;
        // The receiver must be the bar, since it is the bar that switches the theme on a menu
        // command.
        EXPECT_EQ(m_bar.GetSafeHwnd(), item.m_hWndCmdReceiver) << i;
        EXPECT_EQ(std::string(kBarOrder[i]) == "Windows 8", item.m_bChecked) << i;
        EXPECT_TRUE(item.IsEnabled()) << i;
        EXPECT_EQ(16, IconSize(item.m_nCmdID).cx) << i;
    }
    delete pPopup;
}

TEST_F(ThemeSwitcherTest, TwoMarkersGiveTheListTwiceAndMenusWithoutMarkerOrTornOffStayAsTheyAre)
{
    BYTE nFlags = 0;
    CExtPopupMenuWnd* pTwice = PrepareMenu(2, nFlags);
    ASSERT_NE(nullptr, pTwice);
    // Both markers are replaced, so the list appears twice: 2 + 2 * 25 = 52 items.
    EXPECT_EQ(2 + 2 * kButtons, pTwice->ItemGetCount());
    EXPECT_EQ(-1, pTwice->ItemFindByCmdID(CExtThemeSwitcherToolControlBar::ID_THEME_LIST_MARKER));
    delete pTwice;

    CExtPopupMenuWnd* pNone = PrepareMenu(0, nFlags);
    ASSERT_NE(nullptr, pNone);
    EXPECT_EQ(0, nFlags & 0x01);
    EXPECT_EQ(2, pNone->ItemGetCount());
    delete pNone;

    // With 0x4000 in the track flags the menu is left alone: the two commands and the marker
    // remain, and the changed bit stays clear.
    CExtPopupMenuWnd* pFlagged = PrepareMenu(1, nFlags, 0x4000);
    ASSERT_NE(nullptr, pFlagged);
    EXPECT_EQ(0, nFlags & 0x01);
    EXPECT_EQ(3, pFlagged->ItemGetCount());
    delete pFlagged;
}

TEST_F(ThemeSwitcherTest, MenuAndBarCommandsMapOntoEachOtherAndForeignIdsToNothing)
{
    for (int i = 0; i < ThemeButtons(); ++i) {
        const UINT nCmd = m_bar.GetButtonID(i);
        // Separators have the id 0 and no menu command.
        if (nCmd == 0)
            continue;
        const UINT nMenu = m_bar.GetMenuCommandFor(nCmd);
        EXPECT_NE(nCmd, nMenu) << i;
        EXPECT_EQ(nCmd, m_bar.GetBarCommandFor(nMenu)) << i;
        // A menu command maps to itself, so callers may pass either kind of command.
        EXPECT_EQ(nMenu, m_bar.GetMenuCommandFor(nMenu)) << i;
    }
    EXPECT_EQ(0u, m_bar.GetBarCommandFor(0));
    EXPECT_EQ(0u, m_bar.GetBarCommandFor(0x8101));
    EXPECT_EQ(0u, m_bar.GetMenuCommandFor(0x80000001u));
    // The resource id of a theme's name is no command either, even for a theme that is on the bar.
    EXPECT_EQ(0u, m_bar.GetBarCommandFor(29772));
}

TEST_F(ThemeSwitcherTest, ReinitialisingChangesTheIconSizeWithoutReloading)
{
    const UINT nFirstBefore = m_bar.GetButtonID(0);
    const UINT nMenuBefore = m_bar.GetMenuCommandFor(nFirstBefore);
    ASSERT_TRUE(m_bar.InitThemeList(0, 2));
    ASSERT_EQ(kButtons, ThemeButtons());
    const UINT nFirstAfter = m_bar.GetButtonID(0);
    // Another icon size means other bar commands, so ids read before InitThemeList must not be
    // used after it. The menu commands stay the same, which the next checks rely on.
    EXPECT_NE(nFirstBefore, nFirstAfter);
    EXPECT_EQ(32, IconSize(nFirstAfter).cx);
    // Same commands as before: nothing was loaded again.
    EXPECT_EQ(nMenuBefore, m_bar.GetMenuCommandFor(nFirstAfter));
    EXPECT_EQ(nFirstAfter, m_bar.GetBarCommandFor(nMenuBefore));
    EXPECT_EQ("Zidi-ZAZ White", TipOf(nFirstAfter));
}

} // namespace

// While the frame's bars are customized the marker stays where it is, also for a switcher the
// site never took as one of its bars: the site serving the frame says so, in customize mode
// and while it drags a command outside it.
TEST_F(ThemeSwitcherTest, MarkerStaysWhileTheFramesBarsAreCustomized)
{
    CExtCustomizeSite site;
    // The site is given a pointer to this node, so the pointer is cleared at the end, before the
    // node goes out of scope.
    CExtCustomizeCmdTreeNode dragged(0x8101, 0x8101);
    struct Case
    {
        const char* strName;
        bool bCustomizing;
        bool bDragging;
        int nItems;
        BYTE nChanged;
    };
    // The last row proves that the marker was only held back: with both states off, the same menu
    // expands to 2 + 25 items and the changed bit is set.
    const Case cases[] = {
        {"customizing", true, false, 3, 0},
        {"a command dragged", false, true, 3, 0},
        {"customizing over", false, false, 2 + kButtons, 1},
    };
    ASSERT_TRUE(site.EnableCustomization(&m_frame, 0x2F));
    // As a bar made after customization was enabled: the site never handed itself to it.
    m_bar.SetCustomizeSite(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        site.SetCustomizeMode(c.bCustomizing);
        // Passing null ends the drag, so no case inherits it from the one before.
        site.DraggedNodeSet(c.bDragging ? &dragged : nullptr);
        ASSERT_EQ(c.bCustomizing, site.IsCustomizeMode());
        BYTE nFlags = 0;
        CExtPopupMenuWnd* pPopup = PrepareMenu(1, nFlags);
        ASSERT_NE(nullptr, pPopup);
        EXPECT_EQ(c.nChanged, nFlags & 0x01);
        EXPECT_EQ(c.nItems, pPopup->ItemGetCount());
        // An unexpanded marker keeps index 1, between the two commands; -1 means it was replaced.
        EXPECT_EQ(c.bCustomizing || c.bDragging ? 1 : -1,
                  pPopup->ItemFindByCmdID(CExtThemeSwitcherToolControlBar::ID_THEME_LIST_MARKER));
        delete pPopup;
    }
    // The site is local and dies before TearDown destroys the frame, so it drops the node, leaves
    // customize mode and unregisters the frame here.
    site.DraggedNodeSet(nullptr);
    site.SetCustomizeMode(false);
    site.UnregisterWindow(m_frame.GetSafeHwnd());
}
