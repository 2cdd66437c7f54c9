// Menu items: texts and accelerators, mnemonics, inserting and removing, the hiding of rarely
// used commands, the command-UI pass through the receiver frame and child menu objects.
#include "menutest_util.h"

using namespace menutest;

namespace {

class MenuItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateAt(40, 40, 400, 300));
        m_pProfile = new ProfileScope(m_frame.GetSafeHwnd());
        ASSERT_TRUE(m_menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
    }
    void TearDown() override
    {
        m_menu.ItemRemove(-1);
        delete m_pProfile;
        m_frame.DestroyWindow();
        Pump();
    }
    SiteScope m_site;
    ReceiverFrame m_frame;
    ProfileScope* m_pProfile = nullptr;
    CExtPopupMenuWnd m_menu;
};

// A menu class of the program, supplied by the receiver for sub-menus.
class OwnMenu : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(OwnMenu)
};
IMPLEMENT_DYNCREATE(OwnMenu, CExtPopupMenuWnd)

} // namespace

TEST_F(MenuItems, TextsSplitAtTheTabAndMnemonics)
{
    struct Row { const char* text; bool firstChar; const char* shown; const char* accel; char mnemonic; };
    const Row rows[] = {
        {"Open\tCtrl+O", false, "Open", "Ctrl+O", 0},
        {"Save &As", false, "Save &As", "", 'A'},
        {"Save &as", false, "Save &as", "", 'A'},
        {"Exit&", false, "Exit&", "", 0},
        {"Exit", false, "Exit", "", 0},
        {"Exit", true, "Exit", "", 'E'},
        {"&Datei\tAlt+D", true, "&Datei", "Alt+D", 'D'},
        {"", true, "", "", 0},
    };
    for (const Row& r : rows) {
        ValueScope<bool> first(CExtPopupMenuWnd::g_bMnemonicFromFirstChar, r.firstChar);
        ASSERT_TRUE(m_menu.ItemInsertSpecial(900, -1, r.text, nullptr)) << r.text;
        const int n = m_menu.ItemGetCount() - 1;
        EXPECT_STREQ(r.shown, m_menu.ItemGetText(n)) << r.text;
        EXPECT_STREQ(r.accel, m_menu.ItemGetAccelText(n)) << r.text;
        EXPECT_EQ(r.mnemonic, m_menu.ItemGetInfo(n).m_cMnemonic) << r.text;
    }
    // The command UI's text setter keeps a tab as it stands.
    CExtPopupMenuWnd::CExtPopupMenuCmdUI ui;
    ui.m_pItem = &m_menu.ItemGetInfo(0);
    ui.m_pPopup = &m_menu;
    ui.SetText("Open\tCtrl+O");
    EXPECT_STREQ("Open\tCtrl+O", m_menu.ItemGetText(0));
}

TEST_F(MenuItems, FindByMnemonicWrapsAndFindByTextSkipsTheStart)
{
    for (const char* s : {"&Alpha", "&Beta", "A&nton", "&Anna", "Sep"})
        m_menu.ItemInsertSpecial(900, -1, s, nullptr);
    m_menu.ItemInsert(0, 2);   // a separator between Beta and Anton
    // Alpha 0, Beta 1, separator 2, Anton 3, Anna 4, Sep 5
    EXPECT_EQ(0, m_menu.ItemFindByMnemonic('a', -1));
    EXPECT_EQ(4, m_menu.ItemFindByMnemonic('A', 0));
    EXPECT_EQ(0, m_menu.ItemFindByMnemonic('A', 4));          // wraps
    EXPECT_EQ(-1, m_menu.ItemFindByMnemonic('A', 4, false));  // no wrap
    EXPECT_EQ(-1, m_menu.ItemFindByMnemonic('Z', -1));
    EXPECT_EQ(3, m_menu.ItemFindByText("A&nton", -1));
    EXPECT_EQ(-1, m_menu.ItemFindByText("A&nton", 3));   // the start item never matches
    EXPECT_EQ(-1, m_menu.ItemFindByText("", -1));
}

TEST_F(MenuItems, InsertAndRemoveBounds)
{
    EXPECT_TRUE(m_menu.ItemInsertSpecial(900, 0, "Eins", nullptr));
    EXPECT_TRUE(m_menu.ItemInsertSpecial(901, 1, "Zwei", nullptr));   // position = count appends
    EXPECT_FALSE(m_menu.ItemInsertSpecial(902, 3, "Drei", nullptr));  // count + 1 fails
    EXPECT_FALSE(m_menu.ItemInsert(100, 3));
    EXPECT_TRUE(m_menu.ItemInsert(100, 0));                           // from the command profile
    EXPECT_STREQ("Eintrag &100", m_menu.ItemGetText(0));
    EXPECT_STREQ("Strg+0", m_menu.ItemGetAccelText(0));
    EXPECT_FALSE(m_menu.ItemInsert(555, -1));                         // not in the profile
    ASSERT_EQ(3, m_menu.ItemGetCount());
    EXPECT_EQ(2, m_menu.ItemFindByCmdID(901));
    EXPECT_EQ(-1, m_menu.ItemFindByCmdID(901, 2));
    EXPECT_FALSE(m_menu.ItemRemove(3));
    EXPECT_EQ(0u, m_menu.ItemGetCmdID(7));
    EXPECT_STREQ("", m_menu.ItemGetText(-4));
    bool bThrown = false;
    try {
        m_menu.ItemIsDisplayed(99);
    } catch (CNotSupportedException* e) {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    EXPECT_TRUE(m_menu.ItemRemove(1));
    EXPECT_EQ(2, m_menu.ItemGetCount());
    EXPECT_TRUE(m_menu.ItemRemove(-1));
    EXPECT_EQ(0, m_menu.ItemGetCount());
    EXPECT_TRUE(m_menu.IsAllItemsHidden());
}

TEST_F(MenuItems, RarelyUsedCommandsHideWithTheirSeparatorsUntilExpanded)
{
    // Commands used often: 100, 102, 104; never used: 101, 103, 105.
    for (UINT id : {100u, 102u, 104u})
        for (int i = 0; i < 10; ++i)
            m_pProfile->Cmd(id)->IncrementUsageCount();
    // 100 | sep | 101 | sep | 102 | sep | 103 | popup(105) | sep
    m_menu.ItemInsert(100);
    m_menu.ItemInsert(0);
    m_menu.ItemInsert(101);
    m_menu.ItemInsert(0);
    m_menu.ItemInsert(102);
    m_menu.ItemInsert(0);
    m_menu.ItemInsert(103);
    m_menu.ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Mehr");
    m_menu.ItemGetPopup(7)->ItemInsert(105);
    m_menu.ItemInsert(0);
    m_menu.SyncItems();
    const bool shown[] = {true, true, false, false, true, false, false, false, false};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(shown[i], m_menu.ItemIsDisplayed(i)) << i;
    // The popup whose child only holds rarely used commands hides too.
    EXPECT_TRUE(m_menu.ItemGetPopup(7)->IsAllItemsHidden());
    // Forced items show whatever their use.
    m_menu.ItemSetForceDisplay(6, true);
    EXPECT_TRUE(m_menu.ItemIsDisplayed(6));
    EXPECT_TRUE(m_menu.ItemIsDisplayed(5));   // the separator before it comes back
    m_menu.ItemSetForceDisplay(6, false);
    // Show all: everything but the trailing separator.
    m_menu.SetTrackFlags(0x100);
    m_menu.SyncItems();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(m_menu.ItemIsDisplayed(i)) << i;
    EXPECT_FALSE(m_menu.ItemIsDisplayed(8));
    EXPECT_TRUE(m_menu.ItemGetPopup(7)->ItemIsDisplayed(0));
}

TEST_F(MenuItems, CommandUiPassThroughTheReceiverFrame)
{
    for (UINT id : {100u, 101u, 102u, 103u, 104u, 105u, 106u})
        ASSERT_TRUE(m_menu.ItemInsert(id));
    CExtCmdItem* pClose = g_CmdManager->NewCommand(ProfileScope::Name(), SC_CLOSE);
    pClose->m_sMenuText = "&Beenden";
    ASSERT_TRUE(m_menu.ItemInsert(SC_CLOSE));
    ASSERT_TRUE(m_menu.ItemInsertSpecial(107, -1, "Eigen", nullptr));   // not routed: own state

    // With 0x400 a root runs no pass: nothing changes.
    m_menu.SetTrackFlags(0x400);
    m_menu.UpdateCmdUI();
    for (int i = 0; i < m_menu.ItemGetCount(); ++i)
        EXPECT_TRUE(m_menu.ItemIsEnabled(i)) << i;

    m_menu.SetTrackFlags(0);
    m_menu.UpdateCmdUI();
    struct Row { UINT id; bool enabled, checked, indeterminate, radio; const char* text; };
    const Row rows[] = {
        {100, false, false, false, false, "Eintrag &100"},   // no handler at all
        {101, false, false, false, false, "Eintrag &101"},   // disabled by its update handler
        {102, false, true, true, false, "Eintrag &102"},     // checked and indeterminate, no handler
        {103, false, false, false, true, "Eintrag &103"},    // radio, no handler
        {104, true, false, false, false, "Eintrag &104"},    // a command handler only
        {105, false, false, false, false, "Eintrag &105"},
        {106, false, false, false, false, "Neu\tStrg+N"},     // renamed (the tab kept), no handler
        {SC_CLOSE, true, false, false, false, "&Beenden"}, // system commands are not routed
        {107, true, false, false, false, "Eigen"},
    };
    for (const Row& r : rows) {
        const int n = m_menu.ItemFindByCmdID(r.id);
        ASSERT_GE(n, 0) << r.id;
        const auto& item = m_menu.ItemGetInfo(n);
        EXPECT_EQ(r.enabled, m_menu.ItemIsEnabled(n)) << r.id;
        EXPECT_EQ(r.checked, item.m_bChecked) << r.id;
        EXPECT_EQ(r.indeterminate, item.m_bIndeterminate) << r.id;
        EXPECT_EQ(r.radio, item.m_bRadio) << r.id;
        EXPECT_STREQ(r.text, item.m_sText) << r.id;
    }
    // SetCheck(0) clears both check bits again.
    CExtPopupMenuWnd::CExtPopupMenuCmdUI ui;
    ui.m_pItem = &m_menu.ItemGetInfo(2);
    ui.SetCheck(0);
    EXPECT_FALSE(m_menu.ItemGetInfo(2).m_bChecked);
    EXPECT_FALSE(m_menu.ItemGetInfo(2).m_bIndeterminate);
}

TEST_F(MenuItems, TheReceiverSuppliesItsOwnMenuObjectForAChild)
{
    m_frame.m_pSupplyClass = RUNTIME_CLASS(OwnMenu);
    ASSERT_TRUE(m_menu.ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Ansicht"));
    CExtPopupMenuWnd* pChild = m_menu.ItemGetPopup(0);
    ASSERT_NE(nullptr, pChild);
    EXPECT_TRUE(pChild->IsKindOf(RUNTIME_CLASS(OwnMenu)));
    EXPECT_EQ(&m_menu, pChild->m_pParentMenu);
    EXPECT_FALSE(pChild->m_bTopLevel);
    EXPECT_EQ(m_frame.GetSafeHwnd(), pChild->GetCmdReceiverHWND());
    EXPECT_EQ(CExtPopupMenuWnd::ID_POPUP, m_menu.ItemGetCmdID(0));
    // Without a supplier a plain menu object.
    m_frame.m_pSupplyClass = nullptr;
    ASSERT_TRUE(m_menu.ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Extras"));
    EXPECT_EQ(RUNTIME_CLASS(CExtPopupMenuWnd), m_menu.ItemGetPopup(1)->GetRuntimeClass());
    // A child menu cannot be made a root.
    EXPECT_FALSE(pChild->CreatePopupMenu(m_frame.GetSafeHwnd()));
}

TEST(MenuWindowChain, SameActiveWindowChain)
{
    HWND hTop = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hTop, nullptr, nullptr, nullptr);
    HWND hGrand = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, hChild, nullptr, nullptr, nullptr);
    HWND hOther = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(IsSameActiveWindowChain(hGrand, hTop, true, true, true));
    EXPECT_TRUE(IsSameActiveWindowChain(hGrand, hChild, true, true, true));
    EXPECT_FALSE(IsSameActiveWindowChain(hTop, hTop, true, true, true));   // a itself never counts
    EXPECT_FALSE(IsSameActiveWindowChain(hGrand, hOther, true, true, true));
    EXPECT_FALSE(IsSameActiveWindowChain(hGrand, nullptr, true, true, true));
    ::EnableWindow(hTop, FALSE);
    EXPECT_FALSE(IsSameActiveWindowChain(hGrand, hTop, true, true, true));
    EXPECT_TRUE(IsSameActiveWindowChain(hGrand, hTop, false, true, true));
    ::DestroyWindow(hTop);
    ::DestroyWindow(hOther);
}
