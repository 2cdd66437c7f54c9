// The application object: profile values and the recent-file list in the registry.
#include "uitest.h"

namespace {

CString ReadRegString(const char* key, const char* value)
{
    char buf[MAX_PATH] = "";
    DWORD size = sizeof buf, type = 0;
    HKEY h;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return CString("<no key>");
    LONG r = ::RegQueryValueExA(h, value, nullptr, &type, (LPBYTE)buf, &size);
    ::RegCloseKey(h);
    return r == ERROR_SUCCESS && type == REG_SZ ? CString(buf) : CString("<none>");
}

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("UiTestApp") {}
};

TEST(Application, ProfileValuesLiveUnderTheApplicationKey)
{
    CTestApp app;
    // Constructing the object is enough to make it the current application and the current thread
    // object.
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_EQ(&app, AfxGetThread());
    EXPECT_STREQ("UiTestApp", AfxGetAppName());
    // This name and the application name form the path Software\Telv-Test\UiTestApp, under which
    // each section is a key of its own.
    app.SetRegistryKey("Telv-Test");
    EXPECT_STREQ("Telv-Test", app.m_pszRegistryKey);
    EXPECT_STREQ("UiTestApp", app.m_pszProfileName);
    ASSERT_TRUE(app.WriteProfileInt("Options", "InterfaceType", 1));
    ASSERT_TRUE(app.WriteProfileString("Options", "ComPort", "COM7"));
    BYTE blob[3] = {1, 2, 3};
    ASSERT_TRUE(app.WriteProfileBinary("Options", "Blob", blob, 3));
    EXPECT_EQ(1u, app.GetProfileInt("Options", "InterfaceType", 0));
    // A value that was never written gives the caller's default, here 9.
    EXPECT_EQ(9u, app.GetProfileInt("Options", "Missing", 9));
    EXPECT_EQ(CString("COM7"), app.GetProfileString("Options", "ComPort"));
    EXPECT_EQ(CString("COM7"), ReadRegString("Software\\Telv-Test\\UiTestApp\\Options", "ComPort"));
    LPBYTE data = nullptr;
    UINT n = 0;
    ASSERT_TRUE(app.GetProfileBinary("Options", "Blob", &data, &n));
    ASSERT_EQ(3u, n);
    EXPECT_EQ(3, data[2]);
    // GetProfileBinary allocates the buffer with new[], and the caller has to free it.
    delete[] data;
    HKEY section = app.GetSectionKey("Options");
    ASSERT_NE(nullptr, section);
    ::RegCloseKey(section);
    HKEY appKey = app.GetAppRegistryKey();
    ASSERT_NE(nullptr, appKey);
    // The section is deleted relative to appKey, so that handle must stay open until after this
    // call. The read below then falls back to its default 0 instead of the stored 1.
    EXPECT_TRUE(app.DelRegTree(appKey, "Options"));
    ::RegCloseKey(appKey);
    EXPECT_EQ(0u, app.GetProfileInt("Options", "InterfaceType", 0));
}

TEST(Application, RecentFileListKeepsFourNewestFirst)
{
    {
        // The inner scope destroys this object before the second one is created, so what the
        // second one lists was read back from the registry.
        CTestApp app;
        app.SetRegistryKey("Telv-Test");
        app.LoadStdProfileSettings(4);
        ASSERT_NE(nullptr, app.m_pRecentFileList);
        EXPECT_EQ(4, app.m_pRecentFileList->GetSize());
        // Five different names overfill the four places: after the fifth the list is e, d, c, b.
        // The sixth equals c except for case, so it replaces that entry with its own spelling and
        // pushes nobody out. Entries left by an earlier run do not matter, because the last four
        // different names fill the list.
        const char* files[] = {"C:\\a.telv", "C:\\b.telv", "C:\\c.telv", "C:\\d.telv", "C:\\e.telv", "c:\\C.TELV"};
        for (const char* f : files)
            app.AddToRecentFileList(f);
        app.SaveStdProfileSettings();
    }
    struct Case {
        const char* entry;
        const char* expected;
    };
    // c.telv came again (other case): it moved to the top; a.telv fell out.
    const Case cases[] = {{"File1", "c:\\C.TELV"}, {"File2", "C:\\e.telv"}, {"File3", "C:\\d.telv"},
                          {"File4", "C:\\b.telv"}, {"File5", "<none>"}};
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.expected), ReadRegString("Software\\Telv-Test\\UiTestApp\\Recent File List", c.entry))
            << c.entry;
    // A new application object reads the same list back.
    CTestApp again;
    again.SetRegistryKey("Telv-Test");
    again.LoadStdProfileSettings(4);
    EXPECT_EQ(CString("c:\\C.TELV"), (*again.m_pRecentFileList)[0]);
    // The registry names count from 1 and the list from 0, so File4 is index 3.
    EXPECT_EQ(CString("C:\\b.telv"), (*again.m_pRecentFileList)[3]);
    // Removing an entry and saving drops it from the registry.
    again.m_pRecentFileList->Remove(0);
    again.SaveStdProfileSettings();
    EXPECT_EQ(CString("C:\\e.telv"), ReadRegString("Software\\Telv-Test\\UiTestApp\\Recent File List", "File1"));
    // Three names remain after the removal, so saving must also delete the old File4 value.
    // Writing just the remaining names would leave C:\b.telv here.
    EXPECT_EQ(CString("<none>"), ReadRegString("Software\\Telv-Test\\UiTestApp\\Recent File List", "File4"));
}

TEST(Application, MessageBoxGoesThroughTheApplication)
{
    // While this object exists it is the current application, so AfxMessageBox ends in the
    // override and no box waits for a user.
    struct CBoxApp : CWinApp {
        CBoxApp() : CWinApp("UiTestApp") {}
        CString prompt;
        UINT type = 0;
        int DoMessageBox(LPCTSTR p, UINT t, UINT) override
        {
            prompt = p;
            type = t;
            return IDNO;
        }
    } app;
    EXPECT_EQ(IDNO, AfxMessageBox("Wirklich?", MB_YESNO));
    EXPECT_EQ(CString("Wirklich?"), app.prompt);
    EXPECT_EQ((UINT)MB_YESNO, app.type);
}

}  // namespace

namespace {

// Idle processing: command UI of the main window's children first, temporary objects next.
class CIdleMain : public CWnd {
public:
    int idleUpdates = 0;
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        idleUpdates++;
        return 0;
    }
    afx_msg LRESULT OnEnd(WPARAM, LPARAM)
    {
        DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CIdleMain, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIdleMain::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_APP + 3, &CIdleMain::OnEnd)
END_MESSAGE_MAP()

class CIdleBar : public CWnd {
public:
    // Not owned; it must be set before the first idle update, since its message map decides which
    // buttons stay enabled.
    CCmdTarget* target = nullptr;
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM disable, LPARAM)
    {
        // The WPARAM carries the disable-if-no-handler flag, which is passed on unchanged.
        UpdateDialogControls(target, (BOOL)disable);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CIdleBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIdleBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

class CIdleApp : public CWinApp {
public:
    CIdleApp() : CWinApp("UiTestApp") {}
    int exits = 0;
    int ExitInstance() override
    {
        exits++;
        // The added 40 makes the result recognisable: the base class returns 0 here, so Run must
        // give 40 if it passes on the value of ExitInstance.
        return CWinApp::ExitInstance() + 40;
    }
    // The empty body is enough, because the map entry alone counts as a handler and keeps the
    // button with 0x8101 enabled.
    afx_msg void OnHandled() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CIdleApp, CWinApp)
    ON_COMMAND(0x8101, &CIdleApp::OnHandled)
END_MESSAGE_MAP()

TEST(Application, IdleUpdatesCommandUIAndFreesTemporaryObjects)
{
    CIdleApp app;
    CIdleMain main;
    ASSERT_TRUE(CreateTestWindow(main, "main", 200, 100, WS_POPUP | WS_VISIBLE));
    CIdleBar bar;
    bar.target = &app;
    ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), &main, 1));
    CButton handled, unhandled;
    ASSERT_TRUE(handled.Create("a", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 10, 10), &bar, 0x8101));
    ASSERT_TRUE(unhandled.Create("b", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 10, 10), &bar, 0x8102));
    app.m_pMainWnd = &main;
    EXPECT_EQ(&main, AfxGetMainWnd());

    // Created through the plain API, this window has no CWnd of its own, so FromHandle has to make
    // a temporary one.
    HWND foreign = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CWnd::FromHandle(foreign)->m_nFlags |= 0x4000;  // marks this temporary object

    // The first idle call updates the command UI and leaves temporary objects alone; the second
    // call frees them. A pointer from FromHandle must therefore not be kept across idle time.
    EXPECT_TRUE(app.OnIdle(0));  // more idle work to come
    EXPECT_EQ(1, main.idleUpdates);
    EXPECT_TRUE(handled.IsWindowEnabled());
    EXPECT_FALSE(unhandled.IsWindowEnabled());
    EXPECT_EQ(0x4000u, CWnd::FromHandle(foreign)->m_nFlags & 0x4000);  // still the same object
    EXPECT_FALSE(app.OnIdle(1));  // done
    EXPECT_EQ(0u, CWnd::FromHandle(foreign)->m_nFlags & 0x4000);      // a new one
    ::DestroyWindow(foreign);

    // The loop ends when the main window goes: its destruction posts the quit message.
    main.PostMessage(WM_APP + 3);
    // The message posted above already waits in the queue. Run dispatches it to OnEnd, which
    // destroys the main window, and the quit message that follows leads to ExitInstance.
    EXPECT_EQ(40, app.Run());
    EXPECT_EQ(1, app.exits);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_FALSE(::IsWindow(bar.m_hWnd));
}

}  // namespace
