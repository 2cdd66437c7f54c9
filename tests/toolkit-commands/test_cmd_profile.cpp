// Command profiles and the command manager: ids, icons, bindings.
#include <gtest/gtest.h>

#include <ExtCmdManager.h>

#include <CExtToolControlBar.h>
#include <framework/frame.h>

#include <vector>

namespace {

// An icon of w x h filled with one colour, so that icons can be told apart.
CExtCmdIcon* MakeIcon(COLORREF clr, int w = 4, int h = 4)
{
    // The caller receives a raw pointer. Either it goes to CmdSetIcon with true as the last
    // argument, which hands the object over, or the test has to delete it.
    auto* p = new CExtCmdIcon;
    SIZE sz = {w, h};
    p->m_bmpNormal.CreateFilled(clr, sz);
    return p;
}

COLORREF IconColor(CExtCmdIcon* p)
{
    // COLORREF(-1) is 0xFFFFFFFF, and RGB() leaves the top byte zero, so a missing icon cannot
    // compare equal to an expected colour.
    return p != nullptr ? p->m_bmpNormal.GetPixelColor(0, 0) : COLORREF(-1);
}

// Allocating with id 0 asks the profile to choose: it takes the highest free id from 0xFFFE down.
// With 0xFFFE and 0xFFFC taken the answer is 0xFFFD, so gaps are filled, and a low id such as 100
// has no influence.
TEST(CmdProfile, AllocatesIdsDownwardsFromFFFE)
{
    struct Row { std::vector<UINT> taken; UINT expected; };
    const Row rows[] = {
        {{}, 0xFFFE},
        {{0xFFFE, 0xFFFD}, 0xFFFC},
        {{0xFFFE}, 0xFFFD},
        {{0xFFFE, 0xFFFC}, 0xFFFD},
        {{100}, 0xFFFE},
    };
    for (const Row& r : rows) {
        // Each row needs a fresh profile, because ids registered by one row would shift the choice
        // in the next.
        CExtCmdProfile profile("ids");
        for (UINT id : r.taken)
            ASSERT_NE(nullptr, profile.CmdAllocPtr(id));
        CExtCmdItem* p = profile.CmdAllocPtr(0);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(r.expected, p->m_nCmdID);
        EXPECT_EQ(&profile, p->m_pProfile);
    }
    CExtCmdProfile profile("dup");
    ASSERT_NE(nullptr, profile.CmdAllocPtr(500));
    // A duplicate id gives null instead of the existing item, and so does an id with the top bit
    // set. Id 0 is a request only when allocating; looking it up finds nothing.
    EXPECT_EQ(nullptr, profile.CmdAllocPtr(500));
    EXPECT_EQ(nullptr, profile.CmdAllocPtr(0x80000000u));
    EXPECT_EQ(nullptr, profile.CmdGetPtr(0));
    EXPECT_FALSE(profile.CmdIsRegistered(0x80000001u));
}

TEST(CmdProfile, RemovingACommandRenumbersTheIconsAfterIt)
{
    CExtCmdProfile profile("icons");
    const COLORREF colours[5] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0),
                                 RGB(50, 0, 0)};
    for (UINT i = 0; i < 5; ++i) {
        ASSERT_NE(nullptr, profile.CmdAllocPtr(100 + i));
        ASSERT_TRUE(profile.CmdSetIcon(100 + i, MakeIcon(colours[i]), true));
        // Icons are appended in the order they are set, so command 100 + i starts with icon index
        // i.
        EXPECT_EQ(static_cast<int>(i), profile.CmdGetPtr(100 + i)->m_nIconIdx);
    }
    bool removed = false;
    // Command 102 holds icon 2. Once it is gone, 103 moves from index 3 to 2 and 104 from 4 to 3,
    // while 100 and 101 keep theirs.
    EXPECT_TRUE(profile.CmdRemove(102, &removed));
    EXPECT_TRUE(removed);
    EXPECT_EQ(4, profile.GetIconCount());
    struct Row { UINT id; int index; COLORREF colour; };
    const Row rows[] = {
        {100, 0, colours[0]}, {101, 1, colours[1]}, {103, 2, colours[3]}, {104, 3, colours[4]},
    };
    for (const Row& r : rows) {
        // Index and colour are checked together: a right index into a list that was not closed up,
        // or the reverse, would show the wrong picture.
        EXPECT_EQ(r.index, profile.CmdGetPtr(r.id)->m_nIconIdx) << r.id;
        EXPECT_EQ(r.colour, IconColor(profile.CmdGetIcon(r.id))) << r.id;
    }
    // The return value does not tell whether anything was removed. An unregistered id still
    // returns true, and only the flag says false; id 0 is refused outright.
    EXPECT_TRUE(profile.CmdRemove(102, &removed));   // no longer registered
    EXPECT_FALSE(removed);
    EXPECT_FALSE(profile.CmdRemove(0, &removed));

    // Removing an icon alone renumbers in the same way.
    EXPECT_TRUE(profile.CmdSetIcon(100, nullptr, false));
    // Index -1 means the command has no icon. Command 101 now moves from 1 to 0, and 104 from 3 to
    // 2 with its own colour.
    EXPECT_EQ(-1, profile.CmdGetPtr(100)->m_nIconIdx);
    EXPECT_EQ(0, profile.CmdGetPtr(101)->m_nIconIdx);
    EXPECT_EQ(colours[4], IconColor(profile.CmdGetIcon(104)));
}

TEST(CmdProfile, SetIconOwnsCopiesAndRefuses)
{
    CExtCmdProfile profile("set");
    ASSERT_NE(nullptr, profile.CmdAllocPtr(10));
    // An empty owned icon is deleted and leaves the command without icon.
    EXPECT_TRUE(profile.CmdSetIcon(10, new CExtCmdIcon, true));
    EXPECT_EQ(nullptr, profile.CmdGetIcon(10));
    EXPECT_EQ(0, profile.GetIconCount());
    // Unregistered id: refused, the caller keeps its icon.
    CExtCmdIcon* mine = MakeIcon(RGB(1, 2, 3));
    // With false as the last argument ownership stays here, so the same object can be used again
    // in the calls below.
    EXPECT_FALSE(profile.CmdSetIcon(11, mine, false));
    // Copy, then replace by content, then by an owned object.
    EXPECT_TRUE(profile.CmdSetIcon(10, mine, false));
    CExtCmdIcon* stored = profile.CmdGetIcon(10);
    ASSERT_NE(nullptr, stored);
    // The profile stored a copy, not the object that was passed.
    EXPECT_NE(mine, stored);
    CExtCmdIcon* second = MakeIcon(RGB(9, 9, 9));
    EXPECT_TRUE(profile.CmdSetIcon(10, second, false));
    // Setting another icon by copy overwrites the stored object in place, so a pointer obtained
    // earlier stays valid and shows the new colour.
    EXPECT_EQ(stored, profile.CmdGetIcon(10));
    EXPECT_EQ(RGB(9, 9, 9), IconColor(stored));
    EXPECT_TRUE(profile.CmdSetIcon(10, mine, true));
    // With true the passed object itself takes the place of the stored one, so "stored" is not
    // read from here on. The count stays 1 because the command's icon is replaced, not added.
    EXPECT_EQ(mine, profile.CmdGetIcon(10));
    EXPECT_EQ(1, profile.GetIconCount());
    // Only "second" is still owned by the test; "mine" went to the profile above.
    delete second;
}

TEST(CmdProfile, RemoveByMaskAndBasicCommands)
{
    CExtCmdProfile profile("mask");
    struct Row { UINT id; UINT state; UINT ex; };
    const Row rows[] = {{1, 0x2, 0}, {2, 0x6, 0}, {3, 0x0, 1}, {4, 0x800, 0}};
    for (const Row& r : rows) {
        CExtCmdItem* p = profile.CmdAllocPtr(r.id);
        p->m_dwStateFlags = r.state;
        p->m_dwExStateFlags = r.ex;
    }
    // With true as the third argument a command must have every bit of the mask: 0x6 removes
    // command 2, but command 1 has only 0x2 and stays.
    profile.CmdRemoveByMask(0x6, 0, true, false);   // both bits needed
    EXPECT_TRUE(profile.CmdIsRegistered(1));
    EXPECT_FALSE(profile.CmdIsRegistered(2));
    // With false one bit in either mask is enough: command 1 matches through 0x2 in its state,
    // command 3 through 0x1 in its extended state. Command 4 has 0x800 and matches neither.
    profile.CmdRemoveByMask(0x2, 0x1, false, false);
    EXPECT_FALSE(profile.CmdIsRegistered(1));
    EXPECT_FALSE(profile.CmdIsRegistered(3));
    EXPECT_TRUE(profile.CmdIsRegistered(4));

    // The id list has no count; a 0 ends it.
    const UINT good[] = {4, 0};
    EXPECT_TRUE(profile.SetBasicCommands(good, true));
    EXPECT_TRUE(profile.CmdGetPtr(4)->StateIsBasic());
    // Ids that the profile does not know make the call return false, yet command 4 still loses its
    // basic state. A false result therefore does not mean that nothing changed.
    const UINT bad[] = {4, 0xF060, 77, 0};
    EXPECT_FALSE(profile.SetBasicCommands(bad, false));
    EXPECT_FALSE(profile.CmdGetPtr(4)->StateIsBasic());
}

TEST(CmdManager, ProfilesAndWindowBindings)
{
    CExtCmdManager mgr;
    EXPECT_NE(nullptr, mgr.FindProfile(nullptr));
    // The empty name and "default" lead to the same profile, which exists as soon as the manager
    // does.
    EXPECT_EQ(mgr.FindProfile(""), mgr.FindProfile("default"));
    EXPECT_EQ(nullptr, mgr.FindProfile("App"));

    HWND frame = ::CreateWindowExA(0, "STATIC", "frame", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                   nullptr, nullptr);
    HWND child = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, frame, nullptr, nullptr,
                                   nullptr);
    HWND grandChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, child, nullptr,
                                        nullptr, nullptr);
    HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                   nullptr, nullptr);
    EXPECT_TRUE(mgr.EnsureProfileForWindow("App", frame));
    // Only the frame is bound. The lookup climbs from the grandchild through its parents until it
    // meets a bound window.
    EXPECT_STREQ("App", mgr.ProfileNameForWindow(grandChild));
    EXPECT_EQ(nullptr, mgr.ProfileNameForWindow(other));
    // An already bound window keeps its profile.
    EXPECT_TRUE(mgr.EnsureProfileForWindow("Second", nullptr));
    // The call returns true although the frame stays with "App", so the result alone does not
    // prove a new binding.
    EXPECT_TRUE(mgr.BindWindowToProfile("Second", frame));
    EXPECT_STREQ("App", mgr.ProfileNameForWindow(frame));
    EXPECT_FALSE(mgr.BindWindowToProfile("Missing", other));
    EXPECT_TRUE(mgr.BindWindowToProfile("App", other));

    EXPECT_FALSE(mgr.DeleteProfile("App", false));   // windows are bound
    EXPECT_NE(nullptr, mgr.NewCommand("App", 0));
    EXPECT_NE(nullptr, mgr.FindCommand("App", 0xFFFE));
    EXPECT_EQ(nullptr, mgr.FindCommand("Missing", 0xFFFE));

    bool deleted = true;
    // The second argument asks for the profile to be deleted along with its last binding. The flag
    // starts as true, so reading false afterwards shows that the call wrote it.
    EXPECT_TRUE(mgr.UnbindWindow(frame, true, &deleted));
    EXPECT_FALSE(deleted);   // "other" still uses it
    EXPECT_TRUE(mgr.UnbindWindow(other, true, &deleted));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, mgr.FindProfile("App"));
    EXPECT_FALSE(mgr.UnbindWindow(other));

    EXPECT_TRUE(mgr.BindWindowToProfile("Second", child));
    EXPECT_TRUE(mgr.BindWindowToProfile("Second", other));
    // The result is the number of windows released, here "child" and "other".
    EXPECT_EQ(2, mgr.UnbindAllWindows("Second"));
    EXPECT_TRUE(mgr.DeleteProfile("Second"));
    // The empty name means the default profile, which cannot be deleted.
    EXPECT_FALSE(mgr.DeleteProfile(""));
    ::DestroyWindow(frame);
    ::DestroyWindow(other);
}

TEST(CmdManager, AButtonOfAFloatingToolbarFindsTheFrameThatDocksIt)
{
    CExtCmdManager mgr;
    HWND frame = ::CreateWindowExA(0, "STATIC", "frame", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                   nullptr, nullptr);
    HWND floating = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "mini", WS_POPUP, 0, 0, 50, 50,
                                      nullptr, nullptr, nullptr, nullptr);
    HWND bar = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 40, 20, floating, nullptr,
                                 nullptr, nullptr);
    HWND button = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, bar, nullptr, nullptr,
                                    nullptr);
    ASSERT_TRUE(mgr.EnsureProfileForWindow("App", frame));
    // A plain parent chain does not reach the frame: the mini frame has no owner here.
    EXPECT_EQ(nullptr, mgr.ProfileNameForWindow(button));
    CExtToolControlBar toolBar;
    CFrameWnd frameObject;
    // Attaching ties the objects to the existing windows, so the lookup can get from the bar's
    // handle to the toolbar object and its m_pDockSite.
    toolBar.Attach(bar);
    frameObject.Attach(frame);
    EXPECT_EQ(nullptr, mgr.ProfileNameForWindow(button));   // not docked by a frame yet
    toolBar.m_pDockSite = &frameObject;
    EXPECT_STREQ("App", mgr.ProfileNameForWindow(button));
    // The objects give up their handles before the windows are destroyed, which leaves the
    // destruction to the two calls below.
    toolBar.m_pDockSite = nullptr;
    toolBar.Detach();
    frameObject.Detach();
    ::DestroyWindow(floating);
    ::DestroyWindow(frame);
}

TEST(CmdManager, GlobalHolderStartsWithTheDefaultProfile)
{
    ASSERT_NE(nullptr, g_CmdManager.GetCmdManager());
    EXPECT_NE(nullptr, g_CmdManager->FindProfile("default"));
    CExtCmdProfile copy;
    CExtCmdProfile src("src");
    src.m_nRarelyPercent = 33;
    src.m_nTotalTickCount = 12;
    src.CmdAllocPtr(5);
    src.CmdAllocPtr(6);
    src.CmdSetIcon(6, MakeIcon(RGB(7, 7, 7)), true);
    copy.AssignFromOther(src);
    EXPECT_STREQ("src", copy.m_sName);
    EXPECT_EQ(33u, copy.m_nRarelyPercent);
    EXPECT_EQ(12u, copy.m_nTotalTickCount);
    // Copied items must point to the profile that now holds them, not to the source.
    EXPECT_EQ(&copy, copy.CmdGetPtr(5)->m_pProfile);
    EXPECT_EQ(RGB(7, 7, 7), IconColor(copy.CmdGetIcon(6)));
    // The copy has its own icon object, so the two profiles do not share one.
    EXPECT_NE(src.CmdGetIcon(6), copy.CmdGetIcon(6));
}

} // namespace
