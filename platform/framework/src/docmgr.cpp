// The document manager: templates, File New / Open, recent files, the command line and
// the file types registered for the current user.
#include <framework/docmgr.h>
#include <framework/view.h>
#include <framework/app.h>
#include <commdlg.h>
#include <framework/lazylib.h>
#include <memory>

namespace {
// Routes a file command, a command line or a recent-file pick to the document template that should
// handle it. ParseCommandLine splits the text and ParseParam turns the pieces into one command,
// which ProcessShellCommand carries out. Opening asks the templates in list order how well they
// match the path and hands the file to the best one. The shared state is the current manager held
// here and its template list, so templates have to be added before a command can do anything. The
// same list drives the file types written under the user's Software\Classes key.
CDocManager* g_pDocManager = nullptr;

// Writes the default value of a key below the current user's Software\Classes. RegCreateKeyEx also
// makes missing parent keys, so callers may pass a nested path such as typeId\shell\open\command
// in one call.
BOOL SetClassesValue(LPCTSTR lpszKey, LPCTSTR lpszValue)
{
    CString path = CString("Software\\Classes\\") + lpszKey;
    HKEY hKey = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &hKey,
                          nullptr) != ERROR_SUCCESS)
        return FALSE;
    // REG_SZ data is counted with its terminator, so "abc" is written as 4 bytes.
    LONG r = ::RegSetValueExA(hKey, nullptr, 0, REG_SZ, (const BYTE*)lpszValue, (DWORD)strlen(lpszValue) + 1);
    ::RegCloseKey(hKey);
    return r == ERROR_SUCCESS;
}

// Returns an empty string for a key that is missing, a value that is not REG_SZ and a failed read
// alike; callers cannot tell these apart.
CString GetClassesValue(LPCTSTR lpszKey)
{
    CString path = CString("Software\\Classes\\") + lpszKey;
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return CString();
    char buf[1024] = "";
    // One byte is held back because registry strings may be stored without a terminator. At most
    // 1023 bytes are read, which leaves index 1023 free for the zero written below.
    DWORD cb = sizeof buf - 1, type = 0;
    LONG r = ::RegQueryValueExA(hKey, nullptr, nullptr, &type, (BYTE*)buf, &cb);
    ::RegCloseKey(hKey);
    if (r != ERROR_SUCCESS || type != REG_SZ)
        return CString();
    buf[std::min<DWORD>(cb, sizeof buf - 1)] = 0;
    return CString(buf);
}

CString ModulePath()
{
    char sz[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
    return CString(sz);
}

// The extensions of a template (".tlv;.tlx" or "*.tlv").
void SplitExtensions(const CString& ext, CStringArray& out)
{
    // For ".tlv; *.tlx" the first piece is ".tlv" and nStart becomes 5; the second is trimmed to
    // "*.tlx" and loses its star. The output is ".tlv" and ".tlx", each with its dot. After a
    // trailing ';' nStart equals the length, and the empty last piece is dropped.
    int nStart = 0;
    while (nStart <= ext.GetLength()) {
        int n = ext.Find(';', nStart);
        CString one = n < 0 ? ext.Mid(nStart) : ext.Mid(nStart, n - nStart);
        one.Trim();
        if (one.GetLength() > 0 && one[0] == '*')
            one = one.Mid(1);
        // A lone "." and a piece without a leading dot are dropped, so callers can rely on a dot
        // at index 0 and at least one character after it.
        if (one.GetLength() > 1 && one[0] == '.')
            out.Add(one);
        if (n < 0)
            break;
        nStart = n + 1;
    }
}
}  // namespace

CDocManager* AFXAPI AfxGetDocManager()
{
    // The default manager is made on first demand and is owned by the static pointer. If
    // AfxSetDocManager has set nullptr, the next call here puts that same default back.
    if (!g_pDocManager) {
        static std::unique_ptr<CDocManager> s_default(new CDocManager);
        g_pDocManager = s_default.get();
    }
    return g_pDocManager;
}

// Only the pointer is swapped: the earlier manager is not deleted, and the new one stays the
// property of the caller.
void AFXAPI AfxSetDocManager(CDocManager* pDocManager)
{
    g_pDocManager = pDocManager;
}

CDocManager* AFXAPI CDocManager::GetDefault()
{
    return AfxGetDocManager();
}

// ---------------------------------------------------------------------------------------
CCommandLineInfo::CCommandLineInfo() : m_nShellCommand(FileNew) {}
CCommandLineInfo::~CCommandLineInfo() {}

// Flags are compared whole and without regard to case, and an unknown flag is ignored. Arguments
// that are not flags fill the file name first and then, after /pt, printer, driver and port in
// that order. Hence /pt has to come before the printer name, as it does in the command that
// RegisterShellFileTypes writes.
void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag) {
        CString flag(pszParam);
        if (flag.CompareNoCase("pt") == 0)
            m_nShellCommand = FilePrintTo;
        else if (flag.CompareNoCase("p") == 0)
            m_nShellCommand = FilePrint;
        else if (flag.CompareNoCase("dde") == 0)
            m_nShellCommand = FileDDE;
        else if (flag.CompareNoCase("Register") == 0 || flag.CompareNoCase("Regserver") == 0)
            m_nShellCommand = AppRegister;
        else if (flag.CompareNoCase("Unregister") == 0 || flag.CompareNoCase("Unregserver") == 0)
            m_nShellCommand = AppUnregister;
        else if (flag.CompareNoCase("Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (flag.CompareNoCase("Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        } else if (flag.CompareNoCase("nologo") == 0)
            m_bShowSplash = FALSE;
    } else {
        if (m_strFileName.IsEmpty())
            m_strFileName = pszParam;
        else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
            m_strPrinterName = pszParam;
        else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
            m_strDriverName = pszParam;
        else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
            m_strPortName = pszParam;
    }
    // Decided at the last argument, when all flags have been seen. A bare a.tlv turns FileNew into
    // FileOpen, whereas "/p a.tlv" stays FilePrint. With no arguments this method is not called
    // and FileNew stands.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
}

// Expects the arguments without the program's own name, since the first argument that is not a
// flag is taken as the file. A null pointer counts as an empty line.
void CCommandLineInfo::ParseCommandLine(LPCTSTR lpszCommandLine)
{
    CStringArray args;
    const char* p = lpszCommandLine ? lpszCommandLine : "";
    while (*p) {
        while (*p == ' ' || *p == '\t')
            p++;
        if (!*p)
            break;
        CString arg;
        BOOL bQuoted = FALSE;
        // A quote toggles the quoted state and is not copied, so "C:\My Files\a.tlv" in quotes
        // becomes one argument with its blank kept. An unclosed quote runs to the end of the line.
        while (*p && (bQuoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '"')
                bQuoted = !bQuoted;
            else
                arg += *p;
            p++;
        }
        args.Add(arg);
    }
    for (int i = 0; i < args.GetSize(); i++) {
        const CString& a = args[i];
        // A lone "/" or "-" has length 1 and is passed on as an ordinary argument. For a flag the
        // first character is stripped, so /pt and -pt both arrive as "pt".
        BOOL bFlag = a.GetLength() > 1 && (a[0] == '/' || a[0] == '-');
        ParseParam(bFlag ? (LPCTSTR)a + 1 : (LPCTSTR)a, bFlag, i == args.GetSize() - 1);
    }
}

// ---------------------------------------------------------------------------------------
CDocManager::CDocManager() {}

// Deletes just the templates marked m_bAutoDelete; the others belong to whoever made them. GetNext
// moves pos on before the delete. The global pointer is cleared if it names this manager, so that
// later calls do not reach a dead object.
CDocManager::~CDocManager()
{
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        CDocTemplate* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        if (pTemplate->m_bAutoDelete)
            delete pTemplate;
    }
    if (g_pDocManager == this)
        g_pDocManager = nullptr;
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // A second entry for the same template would count its documents twice and delete it twice in
    // the destructor. LoadTemplate does nothing if the strings are already there, so this is a
    // second chance for a template whose string was empty when it was constructed.
    if (pTemplate && !m_templateList.Find(pTemplate)) {
        pTemplate->LoadTemplate();
        m_templateList.AddTail(pTemplate);
    }
}

int CDocManager::GetOpenDocumentCount()
{
    int n = 0;
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        CDocTemplate* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        POSITION p2 = pTemplate->GetFirstDocPosition();
        while (p2) {
            pTemplate->GetNextDoc(p2);
            n++;
        }
    }
    return n;
}

CString AFXAPI CDocManager::FullPath(LPCTSTR lpszFileName)
{
    if (!lpszFileName || !*lpszFileName)
        return CString();
    char sz[MAX_PATH * 2] = "";
    char* pFile = nullptr;
    DWORD n = ::GetFullPathNameA(lpszFileName, sizeof sz, sz, &pFile);
    // GetFullPathName returns 0 on failure and the needed size when the buffer is too small. In
    // both cases the name is passed back as it was given, so the result is not certain to be
    // absolute.
    if (n == 0 || n >= sizeof sz)
        return CString(lpszFileName);
    return CString(sz);
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        AfxMessageBox("Es ist keine Dokumentvorlage eingerichtet.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // New uses the first template in the list, so the order of the AddDocTemplate calls decides
    // which kind of document it makes. The null path asks the template for an empty document.
    CDocTemplate* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetHead());
    pTemplate->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString newName;
    if (!DoPromptFileName(newName, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(newName);
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU)
{
    if (!lpszFileName || !*lpszFileName)
        return nullptr;
    // The path is made absolute first because MatchDocType compares it as text with the paths of
    // open documents; a relative name would miss a file that is already open.
    CString full = FullPath(lpszFileName);
    CDocTemplate* pBest = nullptr;
    CDocument* pOpen = nullptr;
    CDocTemplate::Confidence best = CDocTemplate::noAttempt;
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        CDocTemplate* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        CDocument* pMatch = nullptr;
        CDocTemplate::Confidence c = pTemplate->MatchDocType(full, pMatch);
        // Relies on the Confidence values rising from noAttempt to yesAlreadyOpen. The strict
        // comparison lets the earlier template win a tie: if two return yesAttemptForeign, the
        // first in the list gets the file.
        if (c > best) {
            best = c;
            pBest = pTemplate;
            pOpen = pMatch;
        }
        if (c == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (pOpen) {
        // Already open: its frame comes to the front.
        POSITION pos = pOpen->GetFirstViewPosition();
        if (pos) {
            CView* pView = pOpen->GetNextView(pos);
            CFrameWnd* pFrame = pView->GetParentFrame();
            if (pFrame)
                pFrame->ActivateFrame();
        }
        return pOpen;
    }
    if (!pBest) {
        AfxMessageBox("F\xFCr diese Datei ist keine Dokumentvorlage eingerichtet.", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return pBest->OpenDocumentFile(full);
}

void CDocManager::AddToRecentFileList(LPCTSTR lpszPathName)
{
    // A list set on the manager takes precedence; without one the path goes to the application's
    // list, and without an application it is dropped.
    if (m_pRecentFileList) {
        m_pRecentFileList->Add(lpszPathName);
        return;
    }
    CWinApp* pApp = AfxGetApp();
    if (pApp)
        pApp->AddToRecentFileList(lpszPathName);
}

BOOL CDocManager::SaveAllModified()
{
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        CDocTemplate* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        // Stops at the first refusal. Documents saved before that point stay saved, so a FALSE
        // result does not mean that nothing was written.
        if (!pTemplate->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        CDocTemplate* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        pTemplate->CloseAllDocuments(bEndSession);
    }
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    // An installed callback replaces the whole dialog and is responsible for filling fileName
    // itself.
    if (m_pfnPromptFileName)
        return m_pfnPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
    // Filter "name\0*.ext\0" of each template (or the given one), then all files.
    CString filter;
    CString defExt;
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        CDocTemplate* pT = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        if (pTemplate && pT != pTemplate)
            continue;
        CString name, ext;
        if (!pT->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty())
            continue;
        pT->GetDocString(ext, CDocTemplate::filterExt);
        CStringArray exts;
        SplitExtensions(ext, exts);
        if (exts.GetSize() == 0)
            continue;
        // The first usable extension becomes the default one. The dialog wants it without the dot,
        // so ".tlv" is stored as "tlv".
        if (defExt.IsEmpty())
            defExt = exts[0].Mid(1);
        CString pattern;
        for (int i = 0; i < exts.GetSize(); i++) {
            if (i)
                pattern += ";";
            pattern += "*" + exts[i];
        }
        filter += name;
        // '\x01' holds the place of the zero byte while the filter is put together, because a C
        // string literal appended with '\0' inside would be cut off there.
        filter += '\x01';
        filter += pattern;
        filter += '\x01';
    }
    filter += "Alle Dateien (*.*)\x01*.*\x01";
    // The list has to end with two zero bytes. The last '\x01' becomes the first of them, and the
    // string's own terminator is the second.
    filter.Replace('\x01', '\0');
    char szFile[MAX_PATH * 2] = "";
    lstrcpynA(szFile, fileName, sizeof szFile);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    CWnd* pMain = AfxGetMainWnd();
    ofn.hwndOwner = pMain ? pMain->GetSafeHwnd() : nullptr;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = sizeof szFile;
    ofn.lpstrDefExt = defExt.IsEmpty() ? nullptr : (LPCTSTR)defExt;
    // The literal is split after \xD6 because a hex escape takes in every hex digit that follows;
    // the two letters f would become part of the number.
    ofn.lpstrTitle = bOpenFileDialog ? "\xD6" "ffnen" : "Speichern unter";
    ofn.Flags = lFlags | OFN_EXPLORER | OFN_ENABLESIZING | (bOpenFileDialog ? 0 : OFN_OVERWRITEPROMPT);
    BOOL bResult = bOpenFileDialog ? FwGetOpenFileNameA(&ofn) : FwGetSaveFileNameA(&ofn);
    // On cancel or failure fileName keeps the value the caller passed in.
    if (bResult)
        fileName = szFile;
    return bResult;
}

void CDocManager::RegisterShellFileTypes(BOOL bCompat)
{
    CString exe = ModulePath();
    int nIcon = 0;
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        CDocTemplate* pT = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        // Counted before any template is skipped, so a template's icon index follows its place in
        // the list: the first template gets 1 even if others have no type id. Reordering the
        // templates changes the icons.
        nIcon++;
        CString typeId, typeName, ext;
        if (!pT->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty())
            continue;
        // A type id with a path separator would write outside its own key.
        if (typeId.FindOneOf("\\/") >= 0)
            continue;
        pT->GetDocString(typeName, CDocTemplate::regFileTypeName);
        if (typeName.IsEmpty())
            typeName = typeId;
        SetClassesValue(typeId, typeName);
        CString icon;
        icon.Format("%s,%d", (LPCTSTR)exe, nIcon);
        SetClassesValue(typeId + "\\DefaultIcon", icon);
        // The quotes around the program and %1 keep paths with blanks in one piece when
        // ParseCommandLine splits the arguments again.
        SetClassesValue(typeId + "\\shell\\open\\command", "\"" + exe + "\" \"%1\"");
        if (bCompat) {
            SetClassesValue(typeId + "\\shell\\print\\command", "\"" + exe + "\" /p \"%1\"");
            // The shell fills in %1 with the file, %2 with the printer, %3 with the driver and %4
            // with the port, the order in which ParseParam assigns them after /pt.
            SetClassesValue(typeId + "\\shell\\printto\\command", "\"" + exe + "\" /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        }
        pT->GetDocString(ext, CDocTemplate::filterExt);
        CStringArray exts;
        SplitExtensions(ext, exts);
        for (int i = 0; i < exts.GetSize(); i++) {
            // An extension that belongs to another program keeps its owner.
            CString current = GetClassesValue(exts[i]);
            if (current.IsEmpty() || current == typeId)
                SetClassesValue(exts[i], typeId);
        }
    }
}

void CDocManager::UnregisterShellFileTypes()
{
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        CDocTemplate* pT = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        CString typeId, ext;
        if (!pT->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty() ||
            typeId.FindOneOf("\\/") >= 0)
            continue;
        pT->GetDocString(ext, CDocTemplate::filterExt);
        CStringArray exts;
        SplitExtensions(ext, exts);
        // An extension goes only if it still names this type id; one that has since been given to
        // another program is left alone.
        for (int i = 0; i < exts.GetSize(); i++)
            if (GetClassesValue(exts[i]) == typeId)
                CProfileStore::DeleteKeyTree(HKEY_CURRENT_USER, CString("Software\\Classes\\") + exts[i]);
        CProfileStore::DeleteKeyTree(HKEY_CURRENT_USER, CString("Software\\Classes\\") + typeId);
    }
}

// FALSE tells the caller not to go on running: either opening failed, or the job, such as printing
// or registering, is already done. Commands without a case of their own, such as FileDDE, return
// TRUE.
BOOL CDocManager::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return AfxGetMainWnd() != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        if (!OpenDocumentFile(rCmdInfo.m_strFileName))
            return FALSE;
        CWnd* pMain = AfxGetMainWnd();
        // SendMessage returns only after the command has been handled, whereas a posted message
        // could still be waiting when the program ends.
        if (pMain && pMain->m_hWnd)
            ::SendMessageA(pMain->m_hWnd, WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        return FALSE;   // the program ends after printing
    }
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        return FALSE;
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        return FALSE;
    default:
        return TRUE;
    }
}

// ---------------------------------------------------------------------------------------
BOOL AFXAPI FwDocManagerCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Reads the global directly instead of calling AfxGetDocManager, so that merely routing a
    // command does not create a default manager. FALSE leaves the command to other handlers.
    if (!g_pDocManager || g_pDocManager->m_templateList.IsEmpty())
        return FALSE;
    BOOL bMine = nID == ID_FILE_NEW || nID == ID_FILE_OPEN || (nID >= ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST);
    if (!bMine)
        return FALSE;
    if (nCode == (int)CN_UPDATE_COMMAND_UI) {
        if (nID >= ID_FILE_MRU_FIRST)
            return FALSE;   // the application's recent-file menu handler decides
        static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        return TRUE;
    }
    if (nCode != CN_COMMAND)
        return FALSE;
    // With a handler info the caller is only asking whether the command has a handler; it is
    // answered with TRUE and nothing is run.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = nullptr;
        pHandlerInfo->pmf = nullptr;
        return TRUE;
    }
    CDocManager* pMgr = g_pDocManager;
    if (nID == ID_FILE_NEW) {
        pMgr->OnFileNew();
    } else if (nID == ID_FILE_OPEN) {
        pMgr->OnFileOpen();
    } else {
        CWinApp* pApp = AfxGetApp();
        CRecentFileList* pList = pMgr->m_pRecentFileList ? pMgr->m_pRecentFileList
                                                         : (pApp ? pApp->m_pRecentFileList : nullptr);
        int nIndex = (int)(nID - ID_FILE_MRU_FIRST);
        // An empty slot still counts as handled, so the command is not routed any further. The
        // index is the distance from ID_FILE_MRU_FIRST, so the first entry is 0.
        if (!pList || nIndex >= pList->GetSize() || (*pList)[nIndex].IsEmpty())
            return TRUE;
        // Works on its own string, so the path does not depend on the list entry while the file is
        // being opened.
        CString name = (*pList)[nIndex];
        // A recent file that no longer opens leaves the list.
        if (!pMgr->OpenDocumentFile(name))
            pList->Remove(nIndex);
    }
    return TRUE;
}
