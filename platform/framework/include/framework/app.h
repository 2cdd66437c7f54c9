// The application object: start-up, the main message loop with idle processing, the
// registry profile and the recent-file list, and the framework's message box.
#pragma once
#include <framework/thread.h>
#include <framework/wnd.h>
#include <framework/profile.h>
#include <framework/fwres.h>

class CDocManager;
class CDocTemplate;
class CDocument;
class CCommandLineInfo;

#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FIRST 0xE110
#define ID_FILE_MRU_LAST 0xE11F
#define AFX_ABBREV_FILENAME_LEN 30

// Most recently used files, stored as "<format % index>" values under one profile section.
class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList();

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex) { return m_arrNames[nIndex]; }
    virtual void Remove(int nIndex);
    // Puts the file at the top; a file already in the list moves there.
    virtual void Add(LPCTSTR lpszPathName);
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Replaces the menu item of the first entry by one item per file (or greys it when empty).
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    CString* m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    CString m_strOriginal;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCTSTR m_pszAppName = nullptr;     // owned (allocated with malloc)
    LPCTSTR m_pszRegistryKey = nullptr; // owned
    LPCTSTR m_pszProfileName = nullptr; // owned; the application name under the registry key
    LPCTSTR m_pszExeName = nullptr;     // owned
    LPCTSTR m_pszHelpFilePath = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    int m_nNumPreviewPages = 0;
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;

    // Overridables
    virtual BOOL InitApplication() { return TRUE; }
    BOOL InitInstance() override { return TRUE; }
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    virtual void DoWaitCursor(int nCode);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);

    // Registry profile under HKEY_CURRENT_USER\Software\<key>\<profile name>.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    BOOL DelRegTree(HKEY hParentKey, const CString& strKeyName);
    // Reads the recent-file list ("Recent File List", "File1".."FileN") and the preview settings.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();

    HICON LoadIcon(LPCTSTR name) const { return ::LoadIconA(AfxGetResourceHandle(), name); }
    HICON LoadIcon(UINT id) const { return LoadIcon(MAKEINTRESOURCEA(id)); }
    HICON LoadStandardIcon(LPCTSTR name) const { return ::LoadIconA(nullptr, name); }
    HCURSOR LoadCursor(LPCTSTR name) const { return ::LoadCursorA(AfxGetResourceHandle(), name); }
    HCURSOR LoadCursor(UINT id) const { return LoadCursor(MAKEINTRESOURCEA(id)); }
    HCURSOR LoadStandardCursor(LPCTSTR name) const { return ::LoadCursorA(nullptr, name); }
    HCURSOR LoadOEMCursor(UINT id) const { return ::LoadCursorA(nullptr, MAKEINTRESOURCEA(id)); }

    // Documents: the application's document manager (created with the first template).
    CDocManager* m_pDocManager = nullptr;
    void AddDocTemplate(CDocTemplate* pTemplate);
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void EnableShellOpen() {}
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void UnregisterShellFileTypes();
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    virtual BOOL SaveAllModified();

    // The document templates in the order they were added (none without a manager).
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;

    BOOL m_bHelpMode = FALSE;   // the context-help pick loop runs
    // Shows the help of a context (HID_BASE_*) from the help file; nothing without one.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // ID_APP_EXIT: the main window is asked to close, as its close box would.
    afx_msg void OnAppExit();
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg BOOL OnOpenRecentFile(UINT nID);

    DECLARE_MESSAGE_MAP()

protected:
    CProfileStore Store() const;
};

CWinApp* AFXAPI AfxGetApp();
LPCTSTR AFXAPI AfxGetAppName();
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
// Start-up used by the program's WinMain (the library supplies one).
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxWinTerm();
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// Initialises COM (OLE) on the calling thread once; undone at AfxWinTerm.
BOOL AFXAPI AfxOleInit();
// Whether AfxOleInit succeeded on the calling thread.
BOOL AFXAPI AfxOleIsInitialized();
