// CDocument: the file behind the views; loading and saving through CArchive with the
// German report of what went wrong, the modified flag and the question to save it.
#include <framework/view.h>
#include <framework/docmgr.h>
#include <framework/app.h>

namespace {
// The file name of a path (what titles and prompts show).
CString FileNameOf(const CString& path)
{
    // Cuts after whichever separator comes last, as both kinds may be mixed: in C:\a/b.txt the
    // backslash is at 2 and the slash at 4, which leaves b.txt. With neither, both are -1 and the
    // path is returned whole.
    int n = path.ReverseFind('\\');
    int m = path.ReverseFind('/');
    if (m > n)
        n = m;
    return n >= 0 ? path.Mid(n + 1) : path;
}

CString UntitledName()
{
    CString s;
    if (!s.LoadString(AFX_IDS_UNTITLED))
        s = "Unbenannt";
    return s;
}
}  // namespace

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() {}

CDocument::~CDocument()
{
    // Views that still point here lose the link.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        if (pView->m_pDocument == this)
            pView->m_pDocument = nullptr;
    }
    m_viewList.RemoveAll();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    // The full path is stored first, because the title is cut from it and the recent file list
    // gets the same string.
    m_strPathName = CDocManager::FullPath(lpszPathName);
    SetTitle(FileNameOf(m_strPathName));
    if (bAddToMRU)
        AfxGetDocManager()->AddToRecentFileList(m_strPathName);
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView)
{
    if (m_viewList.Find(pView))
        return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// Removing the last view of an auto-delete document ends in delete this, by way of
// OnChangedViewList and OnCloseDocument, so the caller must not touch the document afterwards. A
// view that is not in the list is ignored.
void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // A document that lost its last view closes.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

// A null pSender reaches all views. GetNext has already moved pos on when OnUpdate runs.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

// Collects the distinct parent frames in view order, numbers them from 1 and refreshes their
// titles. Several views in one frame count once, and views without a window are skipped. Two
// frames get 1 and 2; a single frame gets 0.
void CDocument::UpdateFrameCounts()
{
    // Frames are numbered when the document shows in more than one.
    CPtrList frames;
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        if (!pView->m_hWnd)
            continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && !frames.Find(pFrame))
            frames.AddTail(pFrame);
    }
    int nFrames = (int)frames.GetCount();
    int n = 1;
    for (POSITION pos = frames.GetHeadPosition(); pos; n++) {
        CFrameWnd* pFrame = static_cast<CFrameWnd*>(frames.GetNext(pos));
        pFrame->m_nWindow = nFrames > 1 ? n : 0;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The caller owns the returned CFile and hands it back through ReleaseFile, which deletes it.
CFile* CDocument::GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    CFile* pFile = new CFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

// If Close throws, the delete is not reached; the open and save methods still have pFile set then,
// and their error path aborts and frees the file.
void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (bAbort)
        pFile->Abort();
    else
        pFile->Close();
    delete pFile;
}

// The file is opened before the document is touched, so one that cannot be opened leaves the
// present contents alone. Once reading starts they are gone, and a failure ends with an emptied
// document, a report and FALSE.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, 0);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);
    CException* pError = nullptr;
    try {
        {
            // The inner block destroys the archive before the file it uses is released.
            // bNoFlushOnDelete keeps its destructor from flushing when an exception unwinds
            // through here.
            CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
            ar.m_pDocument = this;
            // A file of length 0 opens as an empty document, without a call to Serialize.
            if (pFile->GetLength() != 0)
                Serialize(ar);
            ar.Close();
        }
        ReleaseFile(pFile, FALSE);
        // Null marks the file as released, so the error path does not release it again.
        pFile = nullptr;
    } catch (CException* e) {
        // The handlers only record the error, and turn foreign exceptions into a CException, so
        // that one path below cleans up, reports and deletes it.
        pError = e;
    } catch (const std::bad_alloc&) {
        pError = new CMemoryException;
    } catch (...) {
        pError = new CArchiveException(CArchiveException::genericException, lpszPathName);
    }
    if (pError) {
        if (pFile)
            ReleaseFile(pFile, TRUE);
        DeleteContents();
        ReportSaveLoadException(lpszPathName, pError, FALSE, 0);
        pError->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The document is written beside the target and replaces it only when complete, so
    // a failed save leaves the old file as it was.
    CString strTarget(lpszPathName);
    // Being in the target's directory, the finished file can take its place by a rename: a.dat is
    // first written as a.dat.~sav.
    CString strTemp = strTarget + ".~sav";
    CFileException fe;
    CFile* pFile = GetFile(strTemp, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile) {
        fe.m_strFileName = strTarget;
        ReportSaveLoadException(lpszPathName, &fe, TRUE, 0);
        return FALSE;
    }
    CException* pError = nullptr;
    try {
        {
            CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
            ar.m_pDocument = this;
            Serialize(ar);
            ar.Close();
        }
        ReleaseFile(pFile, FALSE);
        pFile = nullptr;
        // The file was opened with shareExclusive and must be closed before it can be moved. A
        // failed move is thrown so that it takes the common error path, which deletes the
        // temporary file; pFile is already null there.
        if (!::MoveFileExA(strTemp, strTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            CFileException::ThrowOsError((LONG)::GetLastError(), strTarget);
    } catch (CException* e) {
        pError = e;
    } catch (const std::bad_alloc&) {
        pError = new CMemoryException;
    } catch (...) {
        pError = new CArchiveException(CArchiveException::genericException, lpszPathName);
    }
    if (pError) {
        if (pFile)
            ReleaseFile(pFile, TRUE);
        ::DeleteFileA(strTemp);
        ReportSaveLoadException(lpszPathName, pError, TRUE, 0);
        pError->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Joins a head naming the document and a reason chosen by the exception's class and cause. For a
// missing a.dat on opening, the reason is "die Datei wurde nicht gefunden."; a null e gives the
// unknown error.
CString AFXAPI CDocument::SaveLoadMessage(LPCTSTR lpszPathName, CException* e, BOOL bSaving)
{
    CString name = (lpszPathName && *lpszPathName) ? FileNameOf(lpszPathName) : UntitledName();
    CString head;
    // The escapes are Windows-1252 bytes. Literals are split after an escape such as \xF6 where
    // the next letter is a hex digit, since the compiler would otherwise take it into the escape.
    if (bSaving)
        head.Format("Das Dokument \x84%s\x93 kann nicht gespeichert werden", (LPCTSTR)name);
    else
        head.Format("Das Dokument \x84%s\x93 kann nicht ge\xF6" "ffnet werden", (LPCTSTR)name);
    CString reason;
    if (e && e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
        int cause = static_cast<CArchiveException*>(e)->m_cause;
        switch (cause) {
        case CArchiveException::endOfFile:
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
        case CArchiveException::genericException:
            reason = bSaving ? "die Daten konnten nicht geschrieben werden."
                             : "die Datei ist besch\xE4" "digt oder hat ein unbekanntes Format.";
            break;
        default:
            reason = "ein unerwarteter Fehler ist aufgetreten.";
            break;
        }
    } else if (e && e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        switch (static_cast<CFileException*>(e)->m_cause) {
        case CFileException::fileNotFound: reason = "die Datei wurde nicht gefunden."; break;
        case CFileException::badPath: reason = "der Pfad ist ung\xFCltig."; break;
        case CFileException::accessDenied: reason = "der Zugriff wurde verweigert."; break;
        case CFileException::sharingViolation:
        case CFileException::lockViolation: reason = "die Datei wird von einem anderen Programm verwendet."; break;
        case CFileException::diskFull: reason = "der Datentr\xE4ger ist voll."; break;
        case CFileException::endOfFile:
            reason = bSaving ? "die Daten konnten nicht geschrieben werden."
                             : "die Datei ist besch\xE4" "digt oder hat ein unbekanntes Format.";
            break;
        default: reason = "ein Ein-/Ausgabefehler ist aufgetreten."; break;
        }
    } else if (e && e->IsKindOf(RUNTIME_CLASS(CMemoryException))) {
        reason = "nicht gen\xFCgend Arbeitsspeicher.";
    } else {
        // Other exception classes supply their own text; if that fails or is empty, the general
        // sentence stands in.
        char sz[256] = "";
        if (e && e->GetErrorMessage(sz, sizeof sz) && sz[0])
            reason = sz;
        else
            reason = "ein unbekannter Fehler ist aufgetreten.";
    }
    return head + ": " + reason;
}

// Does not delete e, which may be a local object, as when GetFile fails in the open and save
// methods.
void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    // A user exception was reported by whoever threw it.
    if (e && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return;
    AfxMessageBox(SaveLoadMessage(lpszPathName, e, bSaving), MB_OK | MB_ICONEXCLAMATION, nIDPDefault);
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames takes the views away; the document must not close twice.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        // Starts from the head again each time, because destroying one frame can take several
        // views off the list.
        CView* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->m_hWnd ? pView->GetParentFrame() : nullptr;
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else if (pView->m_hWnd) {
            pView->DestroyWindow();
        }
        // A view still at the head, such as one without a window, is removed by hand; otherwise
        // the loop would not end.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    // Without auto-delete the emptied object lives on. With it, the object is gone on return, and
    // callers must not use it.
    if (m_bAutoDelete)
        delete this;
}

// TRUE lets the caller go on: nothing was modified, the user chose no, or the save succeeded.
// Cancel gives FALSE, and so does a yes whose save fails or is cancelled at the file prompt.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : FileNameOf(m_strPathName);
    if (name.IsEmpty())
        name = UntitledName();
    CString prompt;
    prompt.Format("\xC4nderungen an \x84%s\x93 speichern?", (LPCTSTR)name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, 0)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Only the last frame of the document asks.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        CFrameWnd* pFrame = pView->m_hWnd ? pView->GetParentFrame() : nullptr;
        if (pFrame && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

// Without a name it prompts, proposing the current path or, for a document that has none and
// bReplace set, a name made from the title. With bReplace FALSE the file is written but the
// document keeps its own path and title.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            newName = m_strTitle;
            // Windows does not allow these characters in file names; the title "A/B: 1" becomes
            // "AB 1".
            newName.Remove('\\');
            newName.Remove('/');
            newName.Remove(':');
            newName.Remove('*');
            newName.Remove('?');
            newName.Remove('"');
            newName.Remove('<');
            newName.Remove('>');
            newName.Remove('|');
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
                // Of a list of extensions only the first is used: ".txt;.log" gives n = 4 and so
                // ".txt". The comparison ignores case, so "Plan.TXT" gets no second extension.
                int n = ext.Find(';');
                if (n >= 0)
                    ext = ext.Left(n);
                if (newName.Right(ext.GetLength()).CompareNoCase(ext) != 0)
                    newName += ext;
            }
        }
        if (!AfxGetDocManager()->DoPromptFileName(newName, 0, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                                  m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // Done only after a successful save, so a failed one under a new name keeps the old path.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // INVALID_FILE_ATTRIBUTES has all bits set, so it must be ruled out before the read-only bit
    // is tested. A file that has vanished is therefore written again under its path, while a
    // read-only one leads to the prompt for another name.
    DWORD dwAttrib = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(m_strPathName);
    if (dwAttrib != INVALID_FILE_ATTRIBUTES && (dwAttrib & FILE_ATTRIBUTE_READONLY))
        return DoSave(nullptr);
    if (m_strPathName.IsEmpty())
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The document's own handlers come first; the template sees only what they leave unhandled.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // This may delete the document, so nothing may follow that uses it.
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}
