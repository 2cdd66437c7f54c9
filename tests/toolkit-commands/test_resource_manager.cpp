// The resource manager: transparent default mode, custom languages, layout, fonts, sync.
#include <gtest/gtest.h>

#include <ExtResourceManager.h>

#include "cmdtest_res.h"

namespace {

TEST(ResourceManager, DefaultModeAsksTheResourceModule)
{
    CExtResourceManager rm;
    EXPECT_FALSE(rm.IsCustomLangAllowed());
    CString s = "x";
    WORD lang = 0;
    HINSTANCE hInst = nullptr;
    // A string that is not found still fills in the language and the module that were asked; only
    // the return value tells of the failure.
    EXPECT_FALSE(rm.LoadStringDefault(s, 4242, &lang, &hInst));
    EXPECT_EQ(1033, lang);
    EXPECT_EQ(AfxGetResourceHandle(), hInst);
    EXPECT_TRUE(rm.LoadStringDefault(s, ID_CMD_SAVE));
    EXPECT_STREQ("  Saves the active document  ", s);
    HRSRC hRsrc = nullptr;
    EXPECT_EQ(AfxGetResourceHandle(), rm.FindResourceHandle(RT_DIALOG, MAKEINTRESOURCEA(IDD_FONT_SANS), nullptr, &hRsrc));
    EXPECT_NE(nullptr, hRsrc);
    // Without a match the module handle itself is null, so callers can test the result without
    // passing the last argument.
    EXPECT_EQ(nullptr, rm.FindResourceHandle(RT_DIALOG, MAKEINTRESOURCEA(4242)));
    CMenu menu;
    EXPECT_TRUE(rm.LoadMenuById(menu, IDR_TESTMENU));
    EXPECT_EQ(2, ::GetMenuItemCount(menu.GetSafeHmenu()));
}

TEST(ResourceManager, CustomLanguageFallsBackTo1033)
{
    // 1031 is the desired language, but the resources used here exist in 1033, so each successful
    // load below goes through the fallback.
    CExtResourceManager rm(true, 1031);
    CString s;
    WORD lang = 0;
    ASSERT_TRUE(rm.LoadStringDefault(s, ID_CMD_OPEN, &lang));
    EXPECT_EQ(1033, lang);
    EXPECT_STREQ("Opens an existing file\t(read)\r\n Open ", s);
    // An entry of length 0 loads as the empty string.
    s = "x";
    EXPECT_TRUE(rm.LoadStringDefault(s, ID_CMD_EMPTY));
    EXPECT_STREQ("", s);
    // An empty string and a missing one differ only in the return value.
    EXPECT_FALSE(rm.LoadStringDefault(s, 4242));

    // The test destroys this table itself once it has read it.
    HACCEL hAccel = rm.LoadAcceleratorsById(IDR_TESTACCEL);
    ASSERT_NE(nullptr, hAccel);
    ACCEL acc[8];
    ASSERT_EQ(3, ::CopyAcceleratorTableA(hAccel, acc, 8));
    EXPECT_EQ(ID_CMD_OPEN, acc[0].cmd);
    EXPECT_EQ('O', acc[0].key);
    // The mask leaves out further flag bits, which do not matter here.
    EXPECT_EQ(FVIRTKEY | FCONTROL, acc[0].fVirt & (FVIRTKEY | FCONTROL));
    EXPECT_EQ(VK_F1, acc[2].key);
    ::DestroyAcceleratorTable(hAccel);

    CMenu menu;
    EXPECT_TRUE(rm.LoadMenuById(menu, IDR_TESTMENU));
    EXPECT_EQ(2, ::GetMenuItemCount(menu.GetSafeHmenu()));
    EXPECT_NE(nullptr, rm.FindResourceHandle(RT_DIALOG, MAKEINTRESOURCEA(IDD_FONT_SANS)));
    // Not there in 1031, nor in 1031 twice.
    EXPECT_EQ(nullptr, rm.FindResourceHandleEx(RT_DIALOG, MAKEINTRESOURCEA(IDD_FONT_SANS), 1031, 1031));
}

TEST(ResourceManager, LayoutDirection)
{
    struct Row { WORD lang; int layout; };
    // The direction follows the primary language in the low ten bits. 0x401 and 0x4001 both give
    // 0x01, Arabic, whatever the sublanguage; 0x40D gives 0x0D, Hebrew. 0x407 gives 0x07, German,
    // and runs left to right.
    const Row rows[] = {{0x40D, 1}, {0x401, 1}, {0x4001, 1}, {0x407, 0}, {0x409, 0}, {0x40C, 0}};
    CExtResourceManager rm(true);
    for (const Row& r : rows) {
        rm.SetLangIdDesired(r.lang);
        EXPECT_EQ(r.layout, rm.QueryLayoutDirection()) << std::hex << r.lang;
    }
    // SetLangLayout returns the previous setting. DWORD(-1) means that the language decides; 0
    // forces left to right, even for Hebrew set next, until -1 is put back.
    EXPECT_EQ(DWORD(-1), rm.SetLangLayout(0));
    rm.SetLangIdDesired(0x40D);
    EXPECT_EQ(0, rm.QueryLayoutDirection());
    EXPECT_EQ(0u, rm.SetLangLayout(DWORD(-1)));
    EXPECT_EQ(1, rm.QueryLayoutDirection());
}

// Counts the WM_SETFONT messages of a window through a pointer kept in its property "n". The
// counter must outlive the window or the property.
LRESULT CALLBACK CountFontProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_SETFONT) {
        auto n = reinterpret_cast<int*>(::GetPropA(h, "n"));
        // Messages that arrive during creation come before the property is set.
        if (n != nullptr)
            ++*n;
    }
    return ::DefWindowProcA(h, m, w, l);
}

TEST(ResourceManager, FontIsAppliedToTheRequestedDepth)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountFontProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "CmdTestFontCounter";
    ::RegisterClassA(&wc);
    int counts[3] = {0, 0, 0};
    HWND top = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr, wc.hInstance, nullptr);
    HWND child = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 9, 9, top, nullptr, wc.hInstance, nullptr);
    HWND grand = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 9, 9, child, nullptr, wc.hInstance, nullptr);
    // The order matches counts: index 0 is the top window, 1 its child, 2 the grandchild.
    const HWND all[3] = {top, child, grand};
    for (int i = 0; i < 3; ++i)
        ::SetPropA(all[i], "n", reinterpret_cast<HANDLE>(&counts[i]));

    CExtResourceManager rm;
    rm.ApplyFontToWindow(top, 5);
    EXPECT_EQ(0, counts[0]);   // no face name: nothing sent
    EXPECT_EQ(nullptr, rm.GetFontFaceName());
    rm.SetFontFaceName("Tahoma");
    ASSERT_NE(nullptr, rm.GetFont());
    // Depth 0 reaches only the top window, 1 also its child, and 0x7FFE the whole tree. That adds
    // up to 3, 2 and 1 messages.
    rm.ApplyFontToWindow(top, 0);
    rm.ApplyFontToWindow(top, 1);
    rm.ApplyFontToWindow(top, 0x7FFE);
    EXPECT_EQ(3, counts[0]);
    EXPECT_EQ(2, counts[1]);
    EXPECT_EQ(1, counts[2]);
    LOGFONTA lf = {};
    ::GetObjectA(rm.GetFont(), sizeof(lf), &lf);
    EXPECT_STREQ("Tahoma", lf.lfFaceName);
    HFONT before = rm.GetFont();
    rm.SetFontFaceName("Tahoma");
    // Setting the same face again keeps the handle, so windows that already use the font are not
    // left with a deleted one.
    EXPECT_EQ(before, rm.GetFont());
    rm.SetFontFaceName(nullptr);
    EXPECT_EQ(nullptr, rm.GetFont());
    ::DestroyWindow(top);
}

TEST(ResourceManager, SynchronisationStreamCarriesLanguageState)
{
    CExtResourceManagerAutoPtr source;
    // The holder takes over the new manager; the test never deletes it.
    source.InstallResourceManager(new CExtResourceManager(true, 1031));
    CExtResourceManagerAutoPtr target;
    EXPECT_FALSE(target->IsCustomLangAllowed());
    // The caller owns the returned stream and releases it after use.
    IStream* pStream = source.CreateSyncStream();
    ASSERT_NE(nullptr, pStream);
    target.ApplySyncStream(pStream);
    pStream->Release();
    EXPECT_TRUE(target->IsCustomLangAllowed());
    // The target started as a default manager, so both values can only have come through the
    // stream.
    EXPECT_EQ(1031, target->GetLangIdDesired());
    // The global holder creates its default manager on first use.
    ASSERT_NE(nullptr, g_ResourceManager.GetResourceManager());
    EXPECT_STREQ("CExtResourceManager", g_ResourceManager->GetRuntimeClass()->m_lpszClassName);
    // The schema number is 1, combined with the MFC flag for versionable schemas in the top bit.
    EXPECT_EQ(0x80000001u, g_ResourceManager->GetRuntimeClass()->m_wSchema);
}

} // namespace
