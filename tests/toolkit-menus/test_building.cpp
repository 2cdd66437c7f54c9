// Building menus: from menu handles and command trees (doubled separators, the recent-file
// placeholder with the application's recent files, group starts, hidden nodes, sub-menus and
// colour pop-ups), the MDI window list, and the export back into a menu handle.
#include "menutest_util.h"

#include <framework/app.h>
#include <CExtCustomizeCmdTreeNode.h>
#include <CExtPopupColorMenuWnd.h>

#include <string>

using namespace menutest;

namespace {

// Fixture for the building tests: a test fills a handle with Source or a command tree, lets a menu
// build itself from it, and compares the result through Ids. The application's recent-file list is
// swapped out for the duration of a test, so tests can replace it freely.
class MenuBuilding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateAt(60, 60, 400, 300));
        // Created on the heap because it needs the window handle, which exists once CreateAt has
        // succeeded. TearDown deletes it before the frame window is destroyed.
        m_pProfile = new ProfileScope(m_frame.GetSafeHwnd());
        // The application's own list is parked here and the slot set to null, so a test that calls
        // no SetRecentFiles runs without a list.
        m_pOldList = AfxGetApp()->m_pRecentFileList;
        AfxGetApp()->m_pRecentFileList = nullptr;
    }
    void TearDown() override
    {
        // A list left behind by a test belongs to the fixture. Deleting null is harmless when the
        // test installed none.
        delete AfxGetApp()->m_pRecentFileList;
        AfxGetApp()->m_pRecentFileList = m_pOldList;
        // Catches a handle still held at the end, for instance after an assertion returned early.
        // Tests that destroy the handle themselves set m_hMenu to null, so that it is not
        // destroyed twice.
        if (m_hMenu != nullptr)
            ::DestroyMenu(m_hMenu);
        delete m_pProfile;
        m_frame.DestroyWindow();
        Pump();
    }
    // A menu handle from a list of ids (0 a separator); texts "Punkt <id>".
    HMENU Source(std::initializer_list<UINT> ids)
    {
        // The handle is kept in the member as well as returned, so TearDown can release it if the
        // test stops early.
        m_hMenu = ::CreatePopupMenu();
        for (UINT id : ids) {
            if (id == 0) {
                ::AppendMenuA(m_hMenu, MF_SEPARATOR, 0, nullptr);
            } else {
                CString s;
                s.Format("Punkt %u", id);
                ::AppendMenuA(m_hMenu, MF_STRING, id, s);
            }
        }
        return m_hMenu;
    }
    void SetRecentFiles(int nCount)
    {
        // Room for 16 files, more than the ten used at most, so no entry is pushed out.
        auto* pList = new CRecentFileList(0, "Recent File List", "File%d", 16);
        // Files in the current directory: their display name is the file name.
        char szDir[MAX_PATH] = "";
        ::GetCurrentDirectoryA(MAX_PATH, szDir);
        // With nCount 3 the files are added as 03, 02, 01, which leaves 01 at the front and makes
        // the list order match the file numbers.
        for (int i = nCount; i >= 1; --i) {   // the last added is the first
            CString s;
            s.Format("%s\\Messung%02d.telv", szDir, i);
            pList->Add(s);
        }
        // Ownership passes to the application's slot. The old pointer is overwritten, not deleted,
        // so callers must have freed it and left the slot null.
        AfxGetApp()->m_pRecentFileList = pList;
    }
    // Flattens one menu level into its command ids in item order: a separator reads as 0 and a
    // sub-menu as ID_POPUP. Sub-menus are not entered.
    static std::vector<UINT> Ids(const CExtPopupMenuWnd& menu)
    {
        std::vector<UINT> v;
        for (int i = 0; i < menu.ItemGetCount(); ++i)
            v.push_back(menu.ItemGetCmdID(i));
        return v;
    }

    ReceiverFrame m_frame;
    ProfileScope* m_pProfile = nullptr;
    CRecentFileList* m_pOldList = nullptr;
    HMENU m_hMenu = nullptr;
};

} // namespace

TEST_F(MenuBuilding, DoubledSeparatorsAreDroppedAndALeadingOneIsKept)
{
    struct Row { std::initializer_list<UINT> source; std::vector<UINT> expected; };
    // The last row shows that just the repeats go: of three separators in a row one survives,
    // while the single one at the end stays although nothing follows it.
    const Row rows[] = {
        {{100, 0, 0, 101}, {100, 0, 101}},
        {{0, 100}, {0, 100}},
        {{100, 0, 0, 0, 101, 0}, {100, 0, 101, 0}},
    };
    for (const Row& r : rows) {
        CExtPopupMenuWnd menu;
        ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
        ASSERT_TRUE(menu.UpdateFromMenu(m_frame.GetSafeHwnd(), Source(r.source)));
        EXPECT_EQ(r.expected, Ids(menu));
        ::DestroyMenu(m_hMenu);
        // Source overwrites the member in the next pass, and TearDown would otherwise destroy the
        // dead handle again after the last one.
        m_hMenu = nullptr;
    }
}

TEST_F(MenuBuilding, TheRecentFilesGoWhereThePlaceholderStands)
{
    struct Row { int nFiles; std::vector<UINT> expected; };
    // The source is 100, separator, placeholder, separator, 101. Without files the placeholder
    // vanishes and its two separators meet, so one is dropped. With three files the ids count up
    // from the placeholder's own id, 0xE110 to 0xE112, and both separators stay.
    const Row rows[] = {
        {0, {100, 0, 101}},                              // the two separators become one
        {3, {100, 0, 0xE110, 0xE111, 0xE112, 0, 101}},   // entries between two separators
    };
    for (const Row& r : rows) {
        // Frees the previous row's list before SetRecentFiles overwrites the pointer. The row with
        // 0 files therefore runs with no list at all, not with an empty one.
        delete AfxGetApp()->m_pRecentFileList;
        AfxGetApp()->m_pRecentFileList = nullptr;
        if (r.nFiles > 0)
            SetRecentFiles(r.nFiles);
        CExtPopupMenuWnd menu;
        ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
        ASSERT_TRUE(menu.UpdateFromMenu(m_frame.GetSafeHwnd(), Source({100, 0, 0xE110, 0, 101})));
        EXPECT_EQ(r.expected, Ids(menu)) << r.nFiles << " files";
        ::DestroyMenu(m_hMenu);
        m_hMenu = nullptr;
    }
}

TEST_F(MenuBuilding, RecentFileTextsCarryTheirNumberAsMnemonic)
{
    // Ten files reach the point where the mnemonic changes: entries 1 to 9 underline their digit,
    // the tenth is written "1&0" and so answers to '0'.
    SetRecentFiles(10);
    CExtPopupMenuWnd menu;
    ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
    ASSERT_TRUE(menu.UpdateFromMenu(m_frame.GetSafeHwnd(), Source({0xE110})));
    ASSERT_EQ(11, menu.ItemGetCount());   // ten files and the separator after them
    EXPECT_STREQ("&1 Messung01.telv", menu.ItemGetText(0));
    // rfind with start position 0 can match at the very beginning alone, so a result of 0 means
    // that the text starts with this prefix.
    EXPECT_EQ(0, std::string(static_cast<LPCTSTR>(menu.ItemGetText(8))).rfind("&9 ", 0));
    EXPECT_EQ(0, std::string(static_cast<LPCTSTR>(menu.ItemGetText(9))).rfind("1&0 ", 0));
    // The tenth file has index 9, hence 0xE110 + 9 = 0xE119.
    EXPECT_EQ(0xE119u, menu.ItemGetCmdID(9));
    EXPECT_EQ('0', menu.ItemGetInfo(9).m_cMnemonic);
    // The command's texts carry the file too: 0xE111 is the second id, so its command is named
    // "Recent file 2" and its tip quotes the second file's display name.
    CExtCmdItem* pCmd = m_pProfile->Cmd(0xE111);
    ASSERT_NE(nullptr, pCmd);
    EXPECT_STREQ("Recent file 2", pCmd->m_sToolbarText);
    EXPECT_STREQ("Recent file 2 (\"Messung02.telv\")", pCmd->m_sTipTool);
    EXPECT_STREQ(pCmd->m_sTipTool, pCmd->m_sTipStatus);
    // Without the command manager no recent files are inserted.
    CExtPopupMenuWnd bare;
    ASSERT_TRUE(bare.CreatePopupMenu(m_frame.GetSafeHwnd()));
    // The ten-file list is still installed here, yet the placeholder disappears without entries
    // and without a separator in its place.
    ASSERT_TRUE(bare.UpdateFromMenu(m_frame.GetSafeHwnd(), Source({100, 0xE110, 101}), true, true, true));
    EXPECT_EQ((std::vector<UINT>{100, 101}), Ids(bare));
}

TEST_F(MenuBuilding, ExportToAMenuHandleWithAndWithoutAccelerators)
{
    CExtPopupMenuWnd menu;
    ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
    menu.ItemInsertSpecial(100, -1, "&Öffnen", "Strg+O");
    menu.ItemInsert(0, -1);
    ASSERT_TRUE(menu.ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Weiter"));
    menu.ItemGetPopup(2)->ItemInsertSpecial(200, -1, "&Tief", "F5");
    for (bool bAccel : {true, false}) {
        // The second pass sets the track flag under which the export leaves out the tab and the
        // accelerator text, at the top level and in the sub-menu alike.
        menu.SetTrackFlags(bAccel ? 0 : 0x20000000);
        for (bool bDeep : {true, false}) {
            // The caller owns the returned handle. DestroyMenu at the end of the pass also
            // destroys the attached sub-menu, so hSub needs no release of its own.
            HMENU h = menu.ExportToHMENU(bDeep);
            ASSERT_NE(nullptr, h);
            ASSERT_EQ(3, ::GetMenuItemCount(h));
            char sz[64] = "";
            ::GetMenuStringA(h, 0, sz, sizeof(sz), MF_BYPOSITION);
            EXPECT_STREQ(bAccel ? "&Öffnen\tStrg+O" : "&Öffnen", sz);
            EXPECT_EQ(100u, ::GetMenuItemID(h, 0));
            EXPECT_NE(0u, ::GetMenuState(h, 1, MF_BYPOSITION) & MF_SEPARATOR);
            HMENU hSub = ::GetSubMenu(h, 2);
            ASSERT_NE(nullptr, hSub);
            // A shallow export still attaches a sub-menu handle to the item, but leaves it empty.
            ASSERT_EQ(bDeep ? 1 : 0, ::GetMenuItemCount(hSub));
            if (bDeep) {
                ::GetMenuStringA(hSub, 0, sz, sizeof(sz), MF_BYPOSITION);
                EXPECT_STREQ(bAccel ? "&Tief\tF5" : "&Tief", sz);
                EXPECT_EQ(200u, ::GetMenuItemID(hSub, 0));
            }
            ::DestroyMenu(h);
        }
    }
}

namespace {

class MdiMain : public CMDIFrameWnd
{
protected:
    // The MFC base version deletes the object here. This one lives on the stack, so the override
    // must stay empty.
    void PostNcDestroy() override {}
};

class MdiChild : public CMDIChildWnd
{
protected:
    // Same reason as for MdiMain: the children are elements of a vector and must not delete
    // themselves.
    void PostNcDestroy() override {}
};

} // namespace

TEST_F(MenuBuilding, ElevenMdiChildrenGiveNineItemsASeparatorAndMoreWindows)
{
    MdiMain main;
    ASSERT_TRUE(main.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 480)));
    ASSERT_NE(nullptr, main.m_hWndMDIClient);
    // The fixture opened the profile with m_frame's handle. This test builds its menu for another
    // top-level window, so that window is registered under the same profile name.
    g_CmdManager->EnsureProfileForWindow(ProfileScope::Name(), main.GetSafeHwnd());
    // Sized once and not grown afterwards, since MFC keeps the address of a window object while
    // its window exists. Twelve children less the hidden one give the eleven of the test name.
    std::vector<MdiChild> children(12);
    for (size_t i = 0; i < children.size(); ++i) {
        CString s;
        s.Format("Dok%u", static_cast<unsigned>(i + 1));
        ASSERT_TRUE(children[i].Create(nullptr, s, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, &main));
    }
    // The third one is hidden: neither listed nor counted.
    children[2].ShowWindow(SW_HIDE);
    // Makes Dok2 the active window. It is the second one listed, after the item and the separator,
    // so the bullet is expected at index 3.
    main.MDIActivate(&children[1]);
    Pump();
    CExtPopupMenuWnd menu;
    ASSERT_TRUE(menu.CreatePopupMenu(main.GetSafeHwnd()));
    menu.ItemInsertSpecial(100, -1, "Fenster &teilen", nullptr);
    ASSERT_TRUE(menu.UpdateMdiWindowsMenu(&main));
    // Item, separator, nine windows, separator, More Windows.
    ASSERT_EQ(13, menu.ItemGetCount()) << ::GetDlgCtrlID(children[0].GetSafeHwnd()) << " "
                                       << (::GetParent(children[0].GetSafeHwnd()) == main.m_hWndMDIClient);
    EXPECT_EQ(0u, menu.ItemGetCmdID(1));
    EXPECT_STREQ("&1 Dok1", menu.ItemGetText(2));
    // The hidden Dok3 uses up no number: Dok4 moves up to &3 at index 4, and Dok10 becomes the
    // ninth and last window listed, at index 10.
    EXPECT_STREQ("&3 Dok4", menu.ItemGetText(4));
    EXPECT_STREQ("&9 Dok10", menu.ItemGetText(10));
    // A window's item carries the control id of the MDI child as its command id.
    EXPECT_EQ(static_cast<UINT>(::GetDlgCtrlID(children[9].GetSafeHwnd())), menu.ItemGetCmdID(10));
    EXPECT_EQ(0u, menu.ItemGetCmdID(11));
    EXPECT_EQ(0xFF09u, menu.ItemGetCmdID(12));
    EXPECT_STREQ("More Windows", menu.ItemGetText(12));
    // The active window is bulleted, the others are not.
    EXPECT_TRUE(menu.ItemGetInfo(3).m_bRadio);
    EXPECT_FALSE(menu.ItemGetInfo(2).m_bRadio);
    EXPECT_FALSE(menu.ItemGetInfo(3).m_bChecked);
    // Without an MDI frame nothing changes.
    CExtPopupMenuWnd other;
    ASSERT_TRUE(other.CreatePopupMenu(m_frame.GetSafeHwnd()));
    // A frame that is no MDI frame makes the call return false, and the menu stays empty.
    EXPECT_FALSE(other.UpdateMdiWindowsMenu(&m_frame));
    EXPECT_EQ(0, other.ItemGetCount());
    // An MDI child is destroyed through its MDI frame, so the children go while the main window
    // still exists.
    for (MdiChild& c : children)
        c.DestroyWindow();
    main.DestroyWindow();
    Pump();
}

namespace {

// A command tree: the root owns its children.
struct TreeBuilding
{
    CExtCustomizeCmdTreeNode root;
    // Appends a node, so items come out in the order of the calls. The parent takes ownership, and
    // the returned pointer is good as long as the tree lives. Without a menu text the item falls
    // back on the command's text.
    CExtCustomizeCmdTreeNode* Add(CExtCustomizeCmdTreeNode* pParent, UINT nCmdID, DWORD dwFlags = 0,
                                  LPCSTR strMenuText = nullptr)
    {
        auto* p = new CExtCustomizeCmdTreeNode(nCmdID, nCmdID, nullptr, dwFlags, nullptr, strMenuText);
        pParent->InsertNode(nullptr, p);
        return p;
    }
};

} // namespace

TEST_F(MenuBuilding, FromACommandTree)
{
    // 100 | group: 101 (bold) | hidden 102 | "&Extras" > (103, 0, 104) | colour node | large 105
    TreeBuilding t;
    t.Add(&t.root, 100);
    // Flag 0x10 starts a group, which puts a separator before the item; the other flag makes it
    // bold.
    t.Add(&t.root, 101, 0x10 | 0x8000000, "&Fett");
    t.Add(&t.root, 102, 0x400);
    CExtCustomizeCmdTreeNode* pSub = t.Add(&t.root, 200, 0x4, "&Extras");
    t.Add(pSub, 103);
    t.Add(pSub, 0);
    t.Add(pSub, 104);
    CExtCustomizeCmdTreeNode* pColor = t.Add(&t.root, 106, 0x8000 | 0x20000, "&Farbe");
    pColor->SetLParam(77);
    t.Add(&t.root, 105, 0x10000000);
    // Set before the build, which takes the accelerator text over from the command.
    m_pProfile->Cmd(100)->m_sAccelText = "Strg+Q";

    // Declared after the tree and thus destroyed before it: the menu and its items point at nodes
    // that t.root owns.
    CExtPopupMenuWnd menu;
    ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
    ASSERT_TRUE(menu.UpdateFromCmdTarget(m_frame.GetSafeHwnd(), &t.root, true));
    EXPECT_EQ(&t.root, menu.GetCmdNode());
    const UINT P = CExtPopupMenuWnd::ID_POPUP;
    // The hidden 102 leaves no trace, and the separator before 101 comes from its group flag, not
    // from a node. Both the sub-menu and the colour node show up as ID_POPUP.
    EXPECT_EQ((std::vector<UINT>{100, 0, 101, P, P, 105}), Ids(menu));
    // Texts: the command's where the node has none, the node's own otherwise.
    EXPECT_STREQ("Eintrag &100", menu.ItemGetText(0));
    EXPECT_STREQ("Strg+Q", menu.ItemGetAccelText(0));
    EXPECT_EQ('1', menu.ItemGetInfo(0).m_cMnemonic);
    EXPECT_STREQ("&Fett", menu.ItemGetText(2));
    EXPECT_EQ('F', menu.ItemGetInfo(2).m_cMnemonic);
    EXPECT_TRUE(menu.ItemGetInfo(2).m_bBold);
    EXPECT_FALSE(menu.ItemGetInfo(0).m_bBold);
    EXPECT_TRUE(menu.ItemGetInfo(5).m_bLargeItem);
    // Node index and item index differ: 101 is child 1 of the root but item 2 of the menu, because
    // of the inserted separator.
    EXPECT_EQ(t.root.ElementAt(1), menu.ItemGetInfo(2).m_pCmdNode);
    // The sub-menu from the node's children, with the receiver and its parent.
    EXPECT_STREQ("&Extras", menu.ItemGetText(3));
    CExtPopupMenuWnd* pChild = menu.ItemGetInfo(3).m_pPopup;
    ASSERT_NE(nullptr, pChild);
    EXPECT_EQ((std::vector<UINT>{103, 0, 104}), Ids(*pChild));
    EXPECT_EQ(pSub, pChild->GetCmdNode());
    EXPECT_EQ(&menu, pChild->m_pParentMenu);
    EXPECT_EQ(m_frame.GetSafeHwnd(), pChild->GetCmdReceiverHWND());
    // The colour node: a colour pop-up with the node's cookie and buttons.
    auto* pColorMenu = dynamic_cast<CExtPopupColorMenuWnd*>(menu.ItemGetInfo(4).m_pPopup);
    ASSERT_NE(nullptr, pColorMenu);
    // The cookie is the value given to the node with SetLParam. The node's flags ask for the
    // custom button and not for the default one.
    EXPECT_EQ(77, pColorMenu->m_lParamCookie);
    EXPECT_TRUE(pColorMenu->IsCustomButtonShown());
    EXPECT_FALSE(pColorMenu->IsDefaultButtonShown());
    // Rebuilding from nothing empties the menu.
    ASSERT_TRUE(menu.UpdateFromCmdTarget(nullptr, nullptr, true));
    EXPECT_EQ(0, menu.ItemGetCount());
    EXPECT_EQ(nullptr, menu.GetCmdNode());
}

TEST_F(MenuBuilding, ATreesRecentFilePlaceholder)
{
    struct Row { int nFiles; std::vector<UINT> expected; };
    // The tree is 100, separator, placeholder, separator, 101. Without files one of the two
    // separators is left; with two files the entries 0xE110 and 0xE111 stand between both.
    const Row rows[] = {
        {0, {100, 0, 101}},                           // the separator at the placeholder goes
        {2, {100, 0, 0xE110, 0xE111, 0, 101}},        // the entries where it stood
    };
    for (const Row& r : rows) {
        delete AfxGetApp()->m_pRecentFileList;
        AfxGetApp()->m_pRecentFileList = nullptr;
        if (r.nFiles > 0)
            SetRecentFiles(r.nFiles);
        // 100 | separator | placeholder | separator | 101
        TreeBuilding t;
        t.Add(&t.root, 100);
        t.Add(&t.root, 0);
        t.Add(&t.root, 0xE110);
        t.Add(&t.root, 0);
        t.Add(&t.root, 101);
        CExtPopupMenuWnd menu;
        ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
        ASSERT_TRUE(menu.UpdateFromCmdTarget(m_frame.GetSafeHwnd(), &t.root, true));
        EXPECT_EQ(r.expected, Ids(menu)) << r.nFiles << " files";
    }
    // A group start right after the placeholder adds no second separator.
    delete AfxGetApp()->m_pRecentFileList;
    AfxGetApp()->m_pRecentFileList = nullptr;
    TreeBuilding t;
    t.Add(&t.root, 100);
    t.Add(&t.root, 0);
    t.Add(&t.root, 0xE110);
    // With no files the separator node already stands directly before 101 once the placeholder is
    // gone, so the group flag finds its separator in place and the result is 100, 0, 101.
    t.Add(&t.root, 101, 0x10);
    CExtPopupMenuWnd menu;
    ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
    ASSERT_TRUE(menu.UpdateFromCmdTarget(m_frame.GetSafeHwnd(), &t.root, true));
    EXPECT_EQ((std::vector<UINT>{100, 0, 101}), Ids(menu));
}
