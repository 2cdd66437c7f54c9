// The document manager: the templates of the application, File New / Open, opening a
// file from the command line or the shell, the recent-file list, and registering the
// file types under the current user's classes. The application object forwards to it.
#pragma once
#include <framework/doc.h>

class CRecentFileList;

// What the command line asks for.
class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    ~CCommandLineInfo() override;

    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 }
        m_nShellCommand;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

    // One argument; flags start with '/' or '-'.
    virtual void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast);
    // Splits a command line (quotes group) and hands each argument to ParseParam.
    void ParseCommandLine(LPCTSTR lpszCommandLine);
};

class CDocManager : public CObject {
public:
    CDocManager();
    ~CDocManager() override;

    CPtrList m_templateList;
    CRecentFileList* m_pRecentFileList = nullptr;   // not owned
    CString m_strLastDir;
    // Answers the file dialogs in tests and batch runs: when set it replaces the dialog
    // and returns FALSE to cancel.
    BOOL (*m_pfnPromptFileName)(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                CDocTemplate* pTemplate) = nullptr;

    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const { return (CDocTemplate*)m_templateList.GetNext(pos); }
    int GetOpenDocumentCount();

    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    void AddToRecentFileList(LPCTSTR lpszPathName);

    // Shell integration (HKEY_CURRENT_USER\Software\Classes): the file extension and the
    // type with its open command and icon for every template with a registered type.
    virtual void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void UnregisterShellFileTypes();
    // Carries out the command line: new document, open a file, register or unregister.
    virtual BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    static CDocManager* AFXAPI GetDefault();

    // The full path of a file name as the document manager compares names.
    static CString AFXAPI FullPath(LPCTSTR lpszFileName);
};

// The process's document manager (the application object's); created on first use.
CDocManager* AFXAPI AfxGetDocManager();
void AFXAPI AfxSetDocManager(CDocManager* pDocManager);

// Routes the document manager's commands (File New, File Open, the recent files) when
// neither view, frame nor application handled them; frames call it last.
BOOL AFXAPI FwDocManagerCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
