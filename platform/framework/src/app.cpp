// The application object, the profile, the recent-file list and the message box.
#include <framework/app.h>
#include <framework/menu.h>
#include <framework/exceptions.h>
#include <framework/docmgr.h>
#include "uistate.h"
#include <cstdlib>

namespace {
// Set by the CWinApp constructor and cleared by the destructor, so AfxGetApp returns null before
// an application object exists and after it is gone. If several are built, the latest one wins.
CWinApp* g_pApp = nullptr;
thread_local bool g_oleInitialised = false;   // OLE is per thread

// The copy comes from _strdup, so it must be released with free, as the CWinApp destructor does. A
// null input stays null, which lets later code tell "not set" from "set to empty".
LPTSTR DupString(LPCTSTR s)
{
    return s ? _strdup(s) : nullptr;
}
}  // namespace

CWinApp* AFXAPI AfxGetApp()
{
    return g_pApp;
}

LPCTSTR AFXAPI AfxGetAppName()
{
    return g_pApp ? g_pApp->m_pszAppName : "";
}

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

void CWinApp::OnAppExit()
{
    // Exit asks the main window to close instead of ending the message loop directly, so the
    // window's own WM_CLOSE handling still decides what happens. SendMessage returns only once
    // that handling is done.
    CWnd* pMain = m_pMainWnd;
    if (pMain && pMain->m_hWnd && ::IsWindow(pMain->m_hWnd))
        ::SendMessageA(pMain->m_hWnd, WM_CLOSE, 0, 0);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    // Without a help file there is nothing to show.
    if (!m_pszHelpFilePath || !*m_pszHelpFilePath)
        return;
    CWnd* pMain = m_pMainWnd;
    ::WinHelpA(pMain ? pMain->m_hWnd : nullptr, m_pszHelpFilePath, nCmd, dwData);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    // Without a document manager the start position is null, so a caller's loop over the templates
    // ends before its first step.
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    // A null name is kept as null here, and AfxWinInit later fills it from the title resource or
    // the executable name.
    m_pszAppName = DupString(lpszAppName);
    m_bAutoDelete = FALSE;
    m_hThread = nullptr;
    m_nThreadID = ::GetCurrentThreadId();
    // An application object defined at namespace scope is constructed before the entry point runs,
    // which is how AfxWinMain can find it through AfxGetApp.
    g_pApp = this;
    FwGetThreadState()->pCurrentWinThread = this;
    m_hInstance = AfxGetInstanceHandle();
}

CWinApp::~CWinApp()
{
    if (m_pDocManager)
    {
        // The shared pointer is cleared before the delete, so AfxGetDocManager does not hand out a
        // destroyed manager. The comparison leaves a manager registered by someone else in place.
        if (AfxGetDocManager() == m_pDocManager)
            AfxSetDocManager(nullptr);
        delete m_pDocManager;
        m_pDocManager = nullptr;
    }
    delete m_pRecentFileList;
    // These strings are released with free because DupString allocates them. Code that replaces
    // one must use the same allocator and give each member its own copy.
    free((void*)m_pszAppName);
    free((void*)m_pszRegistryKey);
    free((void*)m_pszProfileName);
    free((void*)m_pszExeName);
    // The global and the per-thread pointer are reset only if they still name this object, so
    // destroying an older application object does not unhook a newer one.
    if (g_pApp == this)
        g_pApp = nullptr;
    FwThreadState* st = FwGetThreadState();
    if (st->pCurrentWinThread == this)
        st->pCurrentWinThread = nullptr;
}

int CWinApp::ExitInstance()
{
    // A failure to save settings is swallowed so that the exit code is still returned.
    try {
        if (m_pRecentFileList)
            SaveStdProfileSettings();
    } catch (CException* e) {
        e->Delete();
    }
    // When the last message fetched is WM_QUIT, its wParam is the value passed to PostQuitMessage.
    return (int)m_msgCur.wParam;
}

int CWinApp::Run()
{
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    return CWinThread::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------
// Profile
CProfileStore CWinApp::Store() const
{
    // A store is built for each call from the current key and profile name, so a change made by
    // SetRegistryKey applies from the next profile access. Unset names are passed as empty
    // strings.
    return CProfileStore(m_pszRegistryKey ? m_pszRegistryKey : "", m_pszProfileName ? m_pszProfileName : "");
}

// Replaces the profile name as well, using the application name. Call it once the application name
// is settled and before LoadStdProfileSettings, because the recent files and the preview setting
// are read from whatever location is current at that moment.
void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    free((void*)m_pszRegistryKey);
    m_pszRegistryKey = DupString(lpszRegistryKey ? lpszRegistryKey : "");
    free((void*)m_pszProfileName);
    m_pszProfileName = DupString(m_pszAppName ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    // The cast selects the string overload, which makes its own copy, so the local CString may go
    // out of scope afterwards.
    SetRegistryKey((LPCTSTR)key);
}

HKEY CWinApp::GetAppRegistryKey() { return Store().GetAppRegistryKey(); }
HKEY CWinApp::GetSectionKey(LPCTSTR s) { return Store().GetSectionKey(s); }
UINT CWinApp::GetProfileInt(LPCTSTR s, LPCTSTR e, int d) { return Store().GetProfileInt(s, e, d); }
BOOL CWinApp::WriteProfileInt(LPCTSTR s, LPCTSTR e, int v) { return Store().WriteProfileInt(s, e, v); }
CString CWinApp::GetProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR d) { return Store().GetProfileString(s, e, d); }
BOOL CWinApp::WriteProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR v) { return Store().WriteProfileString(s, e, v); }
BOOL CWinApp::GetProfileBinary(LPCTSTR s, LPCTSTR e, LPBYTE* pp, UINT* pn) { return Store().GetProfileBinary(s, e, pp, pn); }
BOOL CWinApp::WriteProfileBinary(LPCTSTR s, LPCTSTR e, LPBYTE p, UINT n) { return Store().WriteProfileBinary(s, e, p, n); }

BOOL CWinApp::DelRegTree(HKEY hParentKey, const CString& strKeyName)
{
    return CProfileStore::DeleteKeyTree(hParentKey, strKeyName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // The list is capped at 16 entries, so a request for 20 gives 16. With 0 no list is created,
    // and OnUpdateRecentFileMenu then disables the menu item. A second call keeps the existing
    // list and its size.
    if (nMaxMRU > 16)
        nMaxMRU = 16;
    if (nMaxMRU != 0 && !m_pRecentFileList) {
        m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", (int)nMaxMRU);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = (int)GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    if (m_nNumPreviewPages != 0)
        WriteProfileInt("Settings", "PreviewPages", m_nNumPreviewPages);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList && lpszPathName)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

// ---------------------------------------------------------------------------------------
// Message box and wait cursor
int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    // hTop receives a window from the owner lookup that has to be enabled again after the box
    // closes.
    HWND hTop = nullptr;
    HWND hOwner = CWnd::GetSafeOwner_(nullptr, &hTop);
    // An icon is added only when the caller chose none. MB_YESNO alone becomes a question box,
    // MB_OK alone gets the exclamation mark, and button sets such as MB_RETRYCANCEL stay without
    // an icon.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    int r = ::MessageBoxA(hOwner, lpszPrompt ? lpszPrompt : "", m_pszAppName ? m_pszAppName : "", nType);
    if (hTop)
        ::EnableWindow(hTop, TRUE);
    return r;
}

// Keeps a nesting count: a positive code begins a wait, a negative one ends it, and 0 sets the
// wait cursor again if a wait is still active. For +1, +1, -1, -1 the count goes 1, 2, 1, 0, and
// the earlier cursor returns only at the last step.
void CWinApp::DoWaitCursor(int nCode)
{
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount > 0) {
        HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        // Only the outermost begin saves the old cursor. A nested one would save the hourglass
        // itself and restore that at the end.
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = old;
    } else {
        // Resetting to zero absorbs surplus end calls, so the next begin counts as the outermost
        // again.
        m_nWaitCursorCount = 0;
        ::SetCursor(m_hcurWaitCursorRestore ? m_hcurWaitCursorRestore : ::LoadCursor(nullptr, IDC_ARROW));
    }
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // With no application object the box has no owner window and an empty caption.
    return ::MessageBoxA(nullptr, lpszText ? lpszText : "", "", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    // A help ID of -1 means none was given, so the prompt's own string ID takes its place.
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox((LPCTSTR)text, nType, nIDHelp);
}

// ---------------------------------------------------------------------------------------
// Start-up
BOOL AFXAPI AfxOleInit()
{
    // The flag is set only on success, so a failed attempt is repeated by the next call on the
    // same thread. S_FALSE, returned when OLE was already initialised on the thread, also counts
    // as success and still has to be balanced by OleUninitialize, which AfxWinTerm does.
    if (!g_oleInitialised) {
        HRESULT hr = ::OleInitialize(nullptr);
        g_oleInitialised = SUCCEEDED(hr);
        return g_oleInitialised;
    }
    return TRUE;
}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    AfxSetInstanceHandle(hInstance);
    // The resource handle must be set before the title string is loaded further down.
    AfxSetResourceHandle(hInstance);
    AfxInitThread();
    // The result is not checked, so start-up goes on without OLE. AfxOleIsInitialized tells
    // callers whether it succeeded on their thread.
    AfxOleInit();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES |
                                             ICC_INTERNET_CLASSES | ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&icc);
    CWinApp* pApp = AfxGetApp();
    if (pApp) {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(hInstance, path, MAX_PATH);
        // The directory is cut off first so that a dot in a folder name is not taken for the
        // extension. "C:\Apps.x\Tool.v2.exe" gives "Tool.v2.exe" and then "Tool.v2", since only
        // the last dot counts.
        char* base = strrchr(path, '\\');
        base = base ? base + 1 : path;
        if (char* dot = strrchr(base, '.'))
            *dot = 0;
        // Names that are already set are left alone. The executable name must come first because
        // the profile name is copied from it.
        if (!pApp->m_pszExeName)
            pApp->m_pszExeName = DupString(base);
        if (!pApp->m_pszAppName) {
            CString title;
            if (title.LoadString(AFX_IDS_APP_TITLE))
                pApp->m_pszAppName = DupString(title);
            else
                pApp->m_pszAppName = DupString(base);
        }
        if (!pApp->m_pszProfileName)
            pApp->m_pszProfileName = DupString(pApp->m_pszExeName);
    }
    return TRUE;
}

BOOL AFXAPI AfxOleIsInitialized()
{
    return g_oleInitialised;
}

void AFXAPI AfxWinTerm()
{
    // Must run on the thread that called AfxOleInit, because both the flag and OLE's own state
    // belong to that thread.
    if (g_oleInitialised) {
        ::OleUninitialize();
        g_oleInitialised = false;
    }
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    // This value stays in place when an exception ends start-up or the message loop, so the caller
    // sees -1.
    int nReturnCode = -1;
    CWinApp* pApp = AfxGetApp();
    try {
        if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) || !pApp)
            return -1;
        if (!pApp->InitApplication())
            return -1;
        // A false result means the message loop is not entered. Any main window already made is
        // destroyed, and ExitInstance is called here to supply the return code.
        if (!pApp->InitInstance()) {
            if (pApp->m_pMainWnd && pApp->m_pMainWnd->m_hWnd)
                pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        } else {
            nReturnCode = pApp->Run();
        }
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    // Reached after a caught exception too, so OLE is still shut down.
    AfxWinTerm();
    return nReturnCode;
}

// ---------------------------------------------------------------------------------------
// CRecentFileList
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nSize(nSize > 0 ? nSize : 0), m_arrNames(new CString[nSize > 0 ? nSize : 1]),
      m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen)
{
}

CRecentFileList::~CRecentFileList()
{
    delete[] m_arrNames;
}

// Closes the gap by moving later entries up one place, then empties the last slot. Removing index
// 1 from A, B, C, D leaves A, C, D and an empty slot. Entries must stay packed because UpdateMenu
// stops at the first empty one.
void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    for (int i = nIndex; i < m_nSize - 1; i++)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName || m_nSize == 0)
        return;
    char full[MAX_PATH];
    LPSTR filePart = nullptr;
    // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small. In
    // both cases the path is stored as given.
    DWORD n = ::GetFullPathNameA(lpszPathName, MAX_PATH, full, &filePart);
    CString path = (n > 0 && n < MAX_PATH) ? CString(full) : CString(lpszPathName);
    int i;
    // The search stops at the last slot without comparing it, since a match there and no match
    // lead to the same shift. With A, B, C, D, adding C gives C, A, B, D, while adding E gives E,
    // A, B, C and drops D. Case is ignored, so one file does not appear twice under different
    // capitals.
    for (i = 0; i < m_nSize - 1; i++) {
        if (m_arrNames[i].CompareNoCase(path) == 0)
            break;
    }
    for (; i > 0; i--)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = path;
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
{
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty())
        return FALSE;
    strName = m_arrNames[nIndex];
    // A file in the current directory is shown by its name only.
    if (lpszCurDir && nCurDir > 0 && strName.GetLength() > nCurDir &&
        _strnicmp(strName, lpszCurDir, (size_t)nCurDir) == 0 && strchr((LPCSTR)strName + nCurDir + 1, '\\') == nullptr)
        strName = CString((LPCSTR)strName + nCurDir + (((LPCSTR)strName)[nCurDir] == '\\' ? 1 : 0));
    // Over-long names are cut to the bare file name. If that is still too long, it is used only
    // when bAtLeastName is set; otherwise the full text stays.
    if (m_nMaxDisplayLength > 0 && strName.GetLength() > m_nMaxDisplayLength) {
        LPCSTR full = strName;
        LPCSTR base = strrchr(full, '\\');
        CString name = base ? CString(base + 1) : strName;
        if (bAtLeastName || name.GetLength() <= m_nMaxDisplayLength)
            strName = name;
    }
    return TRUE;
}

// Replaces the single placeholder item with one item per stored file, using consecutive command
// IDs from m_nID upward. Index 0 can be read even for a list of size 0, because the constructor
// allocates at least one string.
void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    if (!pCmdUI->m_pMenu) {
        pCmdUI->Enable(!m_arrNames[0].IsEmpty());
        return;
    }
    // The placeholder's text is saved before the items are deleted, so it can be shown again when
    // the list is empty.
    if (m_strOriginal.IsEmpty())
        pCmdUI->m_pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_arrNames[0].IsEmpty()) {
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    CMenu* pMenu = pCmdUI->m_pMenu;
    // Items from the previous update are removed first, or each update would add them again. IDs
    // not in the menu simply fail to delete.
    for (int i = 0; i < m_nSize; i++)
        pMenu->DeleteMenu(pCmdUI->m_nID + (UINT)i, MF_BYCOMMAND);
    char dir[MAX_PATH] = "";
    int nDir = (int)::GetCurrentDirectoryA(MAX_PATH, dir);
    int inserted = 0;
    for (int i = 0; i < m_nSize; i++) {
        CString name;
        if (!GetDisplayName(name, i, dir, nDir))
            break;
        CString text;
        // The shortcut digit is the position modulo 10. With m_nStart 0 the first entry gets "&1",
        // the tenth "&0" and the eleventh "&1" again.
        text.Format("&%d %s", (i + 1 + (int)m_nStart) % 10, (LPCSTR)name);
        pMenu->InsertMenu(pCmdUI->m_nIndex + (UINT)i, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID + (UINT)i, text);
        inserted++;
    }
    // Moves the index to the last inserted item, so a loop that steps through the menu continues
    // after the new ones. Three files inserted at index 5 leave it at 7. At least one was
    // inserted, since an empty first entry returned earlier, so the subtraction cannot go below
    // zero.
    pCmdUI->m_nIndex += (UINT)(inserted - 1);
    pCmdUI->m_nIndexMax = (UINT)pMenu->GetMenuItemCount();
    // Enable is not called on this path, so the flag is set by hand to mark the item's state as
    // decided.
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    for (int i = 0; i < m_nSize; i++) {
        CString entry;
        // Entry names count from 1, so with the format "File%d" slot 0 is stored as "File1".
        // WriteList must use the same numbering.
        entry.Format(m_strEntryFormat, i + 1);
        m_arrNames[i] = pApp->GetProfileString(m_strSectionName, entry, "");
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    // The section is rewritten as a whole so removed entries disappear.
    pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; i++) {
        if (m_arrNames[i].IsEmpty())
            continue;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        pApp->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
    }
}

// --- Documents ----------------------------------------------------------------------
// The application forwards to its document manager, which holds the templates, the
// open and new commands, the shell registration and the command line.

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The manager is created with the first template and owned by the application, whose
    // destructor deletes it. It is also published through AfxSetDocManager because the forwarding
    // methods below fetch it with AfxGetDocManager, not from the member.
    if (m_pDocManager == nullptr)
    {
        m_pDocManager = new CDocManager;
        AfxSetDocManager(m_pDocManager);
    }
    m_pDocManager->AddDocTemplate(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) { return AfxGetDocManager()->OpenDocumentFile(lpszFileName); }
void CWinApp::OnFileNew() { AfxGetDocManager()->OnFileNew(); }
void CWinApp::OnFileOpen() { AfxGetDocManager()->OnFileOpen(); }
void CWinApp::RegisterShellFileTypes(BOOL bCompat) { AfxGetDocManager()->RegisterShellFileTypes(bCompat); }
void CWinApp::UnregisterShellFileTypes() { AfxGetDocManager()->UnregisterShellFileTypes(); }
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) { return AfxGetDocManager()->ProcessShellCommand(rCmdInfo); }
BOOL CWinApp::SaveAllModified() { return AfxGetDocManager()->SaveAllModified(); }
// Reads the command line that AfxWinInit stored, so it belongs in InitInstance or later.
void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) { rCmdInfo.ParseCommandLine(m_lpCmdLine); }
BOOL CWinApp::OnOpenRecentFile(UINT nID) { return FwDocManagerCmdMsg(nID, CN_COMMAND, nullptr, nullptr); }
