// Menu and toolbar import, the saved usage state.
#include <gtest/gtest.h>

#include <ExtCmdManager.h>
#include <ExtRegistryArchive.h>

#include <framework/archive.h>
#include <framework/file.h>

#include <cstring>

#include "cmdtest_res.h"

namespace {

TEST(CmdImport, MenuTextsAndAcceleratorsSplitAtTheTab)
{
    CExtCmdProfile profile("menu");
    // The last argument asks for the tips; the menu text and the accelerator come from the menu
    // itself.
    ASSERT_TRUE(profile.UpdateFromMenuResource(IDR_TESTMENU, false, true));
    struct Row { UINT id; const char* menu; const char* accel; const char* tip; };
    const Row rows[] = {
        {ID_CMD_OPEN, "Open", "Ctrl+O", "Open"},
        {ID_CMD_SAVE, "Save", "", ""},
        {ID_CMD_RECENT, "Last file", "", ""},
        {ID_CMD_HELP, "Help", "", ""},
    };
    for (const Row& r : rows) {
        CExtCmdItem* p = profile.CmdGetPtr(r.id);
        ASSERT_NE(nullptr, p) << r.id;
        EXPECT_STREQ(r.menu, p->m_sMenuText) << r.id;
        EXPECT_STREQ(r.accel, p->m_sAccelText) << r.id;
        EXPECT_STREQ(r.tip, p->m_sTipTool) << r.id;
    }
    EXPECT_STREQ("Saves the active document", profile.CmdGetPtr(ID_CMD_SAVE)->m_sTipStatus);
    // The four rows are all the commands there are, the one from the nested sub-menu included.
    EXPECT_EQ(4, profile.GetCmdCount());
    EXPECT_FALSE(profile.UpdateFromMenuResource(4242));
}

TEST(CmdImport, SubMenusOnlyWithTheRecursiveFlag)
{
    HMENU hMenu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TESTMENU));
    ASSERT_NE(nullptr, hMenu);
    // This handle belongs to hMenu and goes with it in DestroyMenu, so it is not destroyed
    // separately.
    HMENU hFile = ::GetSubMenu(hMenu, 0);
    CExtCmdProfile flat("flat");
    EXPECT_TRUE(flat.UpdateFromMenu(hFile, false, false, false));
    EXPECT_TRUE(flat.CmdIsRegistered(ID_CMD_OPEN));
    // ID_CMD_RECENT sits in a sub-menu of this one, which the import enters only with the
    // recursive flag.
    EXPECT_FALSE(flat.CmdIsRegistered(ID_CMD_RECENT));
    EXPECT_STREQ("", flat.CmdGetPtr(ID_CMD_OPEN)->m_sTipTool);   // tips not asked
    CExtCmdProfile deep("deep");
    EXPECT_TRUE(deep.UpdateFromMenu(hMenu, false, true, false));
    EXPECT_TRUE(deep.CmdIsRegistered(ID_CMD_RECENT));
    // A sub-menu's entries always load their tips.
    EXPECT_STREQ("Open", deep.CmdGetPtr(ID_CMD_OPEN)->m_sTipTool);
    EXPECT_FALSE(deep.UpdateFromMenu(nullptr));
    ::DestroyMenu(hMenu);

    // Replace flag: overwrite or only fill.
    CExtCmdItem t(ID_CMD_OPEN);
    // The command already exists in the profile with the text "Open". Without the replace flag
    // that text stays; with it the new one takes its place.
    t.m_sMenuText = "Oeffnen";
    EXPECT_TRUE(deep.CmdSetup(t, false));
    EXPECT_STREQ("Open", deep.CmdGetPtr(ID_CMD_OPEN)->m_sMenuText);
    EXPECT_TRUE(deep.CmdSetup(t, true));
    EXPECT_STREQ("Oeffnen", deep.CmdGetPtr(ID_CMD_OPEN)->m_sMenuText);
}

TEST(CmdImport, ToolbarCutsOneIconPerButton)
{
    CExtCmdProfile profile("tb");
    UINT* ids = nullptr;
    int count = 0;
    // On success the import allocates the id list, and the caller releases it with delete[].
    ASSERT_TRUE(profile.UpdateFromToolBarResource(IDR_TESTTOOLBAR, &ids, &count, false, true,
                                                  RGB(255, 0, 255)));
    ASSERT_NE(nullptr, ids);
    ASSERT_EQ(3, count);
    EXPECT_EQ(ID_CMD_OPEN, ids[0]);
    // A separator is listed with id 0 and is part of the count, but takes no image. Three entries
    // therefore give two icons, and the second image goes to ID_CMD_SAVE.
    EXPECT_EQ(0u, ids[1]);
    EXPECT_EQ(ID_CMD_SAVE, ids[2]);
    delete[] ids;
    EXPECT_EQ(2, profile.GetIconCount());
    CExtCmdIcon* open = profile.CmdGetIcon(ID_CMD_OPEN);
    CExtCmdIcon* save = profile.CmdGetIcon(ID_CMD_SAVE);
    ASSERT_TRUE(open && save);
    EXPECT_EQ(16, open->GetSize().cx);
    EXPECT_EQ(15, open->GetSize().cy);
    // The first image is red with a magenta column at x 0 and a near-magenta one at x 1.
    BYTE a = 0;
    open->m_bmpNormal.GetPixelColor(0, 3, &a);
    EXPECT_EQ(0, a);
    EXPECT_EQ(RGB(254, 0, 255), open->m_bmpNormal.GetPixelColor(1, 3, &a));
    EXPECT_EQ(255, a);
    EXPECT_EQ(RGB(200, 0, 0), open->m_bmpNormal.GetPixelColor(8, 3));
    EXPECT_EQ(RGB(0, 180, 0), save->m_bmpNormal.GetPixelColor(0, 3));
    EXPECT_STREQ("Open", profile.CmdGetPtr(ID_CMD_OPEN)->m_sTipTool);

    // The count is given even without the list.
    CExtCmdProfile second("tb2");
    count = 0;
    EXPECT_TRUE(second.UpdateFromToolBarResource(IDR_TESTTOOLBAR, nullptr, &count));
    EXPECT_EQ(3, count);
}

TEST(CmdImport, DamagedToolbarResourcesAreRefusedOrCutShort)
{
    CExtCmdProfile profile("bad");
    int count = -1;
    EXPECT_FALSE(profile.UpdateFromToolBarResource(IDR_BADTOOLBAR, nullptr, &count));
    EXPECT_EQ(0, profile.GetCmdCount());
    // Id 0 and an id without a resource are both refused.
    EXPECT_FALSE(profile.UpdateFromToolBarResource(0));
    EXPECT_FALSE(profile.UpdateFromToolBarResource(4242));
    // The third button has no image in the bitmap: not registered.
    EXPECT_TRUE(profile.UpdateFromToolBarResource(IDR_SHORTTOOLBAR, nullptr, &count));
    // The count follows the button list of the resource, not the number of commands registered.
    EXPECT_EQ(3, count);
    EXPECT_TRUE(profile.CmdIsRegistered(ID_CMD_SAVE));
    EXPECT_FALSE(profile.CmdIsRegistered(ID_CMD_HELP));
}

// Returns what SerializeState writes as 32-bit words, so a test can compare the whole image with a
// list of numbers.
std::vector<DWORD> StoreState(CExtCmdProfile& profile)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(profile.SerializeState(ar));
        // Flushes the archive; the length read below would otherwise miss what is still in its
        // buffer.
        ar.Close();
    }
    const UINT n = static_cast<UINT>(file.GetLength());
    std::vector<DWORD> out(n / 4);
    file.Seek(0, CFile::begin);
    file.Read(out.data(), n);
    return out;
}

TEST(CmdUsageState, ImageOfAnUnusedProfileAndOfCountedCommands)
{
    CExtCmdProfile profile("state");
    profile.CmdAllocPtr(100);
    // Five leading words, the total of counted uses and the closing 0. The command is registered
    // but unused and leaves no record.
    EXPECT_EQ((std::vector<DWORD>{0, 0, 0, 0, 0, 0, 0}), StoreState(profile));

    CExtCmdItem* a = profile.CmdGetPtr(100);
    CExtCmdItem* basic = profile.CmdAllocPtr(200);
    CExtCmdItem* sys = profile.CmdAllocPtr(0xF010);
    a->IncrementUsageCount();
    a->IncrementUsageCount();
    // Set directly, because IncrementUsageCount does not count a basic command. Only the filter
    // applied on storing can keep this record out.
    basic->m_nUsageTickCount = 5;
    basic->StateSetBasic(true);
    sys->m_nUsageTickCount = 5;
    // After the five leading words comes the total 2, then the pair of id 100 and count 2, then
    // the closing 0. The basic and the system command are missing despite their counts of 5.
    EXPECT_EQ((std::vector<DWORD>{0, 0, 0, 0, 0, 2, 100, 2, 0}), StoreState(profile));
}

TEST(CmdUsageState, LoadingSkipsUnknownBasicAndSystemRecords)
{
    // Five leading words, the total 40, then pairs of id and count up to the 0: 100 with 7, 555
    // with 3, 200 with 4 and 0xF010 with 6. Id 555 is not registered, 200 is basic and 0xF010 is a
    // system command, so only the 7 is taken over.
    const DWORD image[] = {9, 9, 9, 9, 9, 40, 100, 7, 555, 3, 200, 4, 0xF010, 6, 0};
    CExtCmdProfile profile("load");
    profile.CmdAllocPtr(100);
    profile.CmdAllocPtr(200)->StateSetBasic(true);
    profile.CmdAllocPtr(0xF010);
    // This id has no record in the image. Its count of 11 survives, so loading does not reset the
    // commands it finds no record for.
    profile.CmdAllocPtr(300)->m_nUsageTickCount = 11;
    CMemFile file;
    file.Write(image, sizeof(image));
    file.Seek(0, CFile::begin);
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(profile.SerializeState(ar));
    EXPECT_EQ(40u, profile.m_nTotalTickCount);
    EXPECT_EQ(7u, profile.CmdGetPtr(100)->m_nUsageTickCount);
    EXPECT_EQ(0u, profile.CmdGetPtr(200)->m_nUsageTickCount);
    EXPECT_EQ(0u, profile.CmdGetPtr(0xF010)->m_nUsageTickCount);
    EXPECT_EQ(11u, profile.CmdGetPtr(300)->m_nUsageTickCount);

    // A truncated image fails without throwing, or throws when asked.
    const DWORD shortImage[] = {0, 0, 0};
    CMemFile f2;
    f2.Write(shortImage, sizeof(shortImage));
    f2.Seek(0, CFile::begin);
    CArchive ar2(&f2, CArchive::load);
    EXPECT_FALSE(profile.SerializeState(ar2, false));
}

TEST(CmdUsageState, StoredInTheRegistryUnderCommandManager)
{
    // A company name of the test's own keeps its keys apart from others; the whole branch is
    // deleted at the end.
    const char* company = "ZZCmdTestCompany";
    CExtCmdProfile profile("RegProfile");
    profile.CmdAllocPtr(100)->IncrementUsageCount();
    ASSERT_TRUE(profile.SerializeStateInRegistry(company, "Product", true));
    const CString path = BuildProfileRegistryPath("CommandManager", "RegProfile", company, "Product");
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey));
    ::RegCloseKey(hKey);
    EXPECT_NE(nullptr, std::strstr(path, "CommandManager"));

    CExtCmdProfile loaded("RegProfile");
    // Registered before loading, because records of unknown ids are skipped.
    loaded.CmdAllocPtr(100);
    ASSERT_TRUE(loaded.SerializeStateInRegistry(company, "Product", false));
    EXPECT_EQ(1u, loaded.m_nTotalTickCount);
    EXPECT_EQ(1u, loaded.CmdGetPtr(100)->m_nUsageTickCount);
    CExtCmdProfile missing("NotThere");
    // Nothing was ever stored under this profile name, so loading fails.
    EXPECT_FALSE(missing.SerializeStateInRegistry(company, "Product", false, HKEY_CURRENT_USER, true));
    ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + company);
}

} // namespace
