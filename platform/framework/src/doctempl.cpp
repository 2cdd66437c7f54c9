// Document templates: the classes of document, frame and view of one kind of file, the
// parts of its resource string, and making the three together.
#include <framework/view.h>
#include <framework/docmgr.h>
#include <framework/app.h>

// Builds and tracks the document, frame and view that belong to one kind of file. OpenDocumentFile
// creates the document, then the frame with a create context naming the view class, then fills the
// document and finally runs the initial update; each later step needs the earlier ones. The single
// template keeps one document and reuses it, while the multi template makes a new one per call and
// keeps a list. Shared loops for saving, closing and matching reach the documents through
// GetFirstDocPosition and GetNextDoc. Documents point back to their template, and that link is
// cleared when either side lets go.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() {}

void CDocTemplate::LoadTemplate()
{
    // Loads once; a string that is still empty is tried again at the next call, which
    // AddDocTemplate makes.
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // The parts are separated by '\n'; a missing part is empty.
    rString.Empty();
    // For "A\nB\nC" and index 1 the loop moves nStart to 2, the next '\n' is at 3, and Mid(2, 1)
    // gives "B". Index 3 finds no third separator and returns FALSE. With "A\n" and index 1 nStart
    // equals the length, so the part exists but is empty and the result is TRUE; callers therefore
    // test for empty as well.
    int nStart = 0;
    for (int i = 0; i < (int)index; i++) {
        int n = m_strDocStrings.Find('\n', nStart);
        if (n < 0)
            return FALSE;
        nStart = n + 1;
    }
    if (nStart > m_strDocStrings.GetLength())
        return FALSE;
    int nEnd = m_strDocStrings.Find('\n', nStart);
    rString = nEnd < 0 ? m_strDocStrings.Mid(nStart) : m_strDocStrings.Mid(nStart, nEnd - nStart);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // The back pointer is cleared only if it still names this template, so a document that has
    // moved to another one keeps its new link.
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // The class check has to come before CreateObject, because the static_cast below does not
    // verify the type. A null result means a missing or unsuitable class or a failed creation.
    if (!m_pDocClass || !m_pDocClass->IsDerivedFrom(RUNTIME_CLASS(CDocument)))
        return nullptr;
    CDocument* pDoc = static_cast<CDocument*>(m_pDocClass->CreateObject());
    if (pDoc)
        AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    if (!m_pFrameClass || !m_pFrameClass->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    // The context goes through LoadFrame so that the view can be created with the frame and
    // attached to pDoc while the window is being built.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CFrameWnd* pFrame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!pFrame)
        return nullptr;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose window came and went has deleted itself; one that never got a
        // window is left alone rather than risk deleting it twice.
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        // A document that refuses, for instance because the user cancels, ends the loop, and the
        // remaining documents are not asked.
        if (!pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        // GetNextDoc moves pos on before the document is closed, so pos does not depend on a
        // document that may be gone after OnCloseDocument.
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
    }
}

// Rates how well this template suits a path: yesAlreadyOpen if one of its documents has it,
// yesAttemptNative if the extension fits, otherwise yesAttemptForeign. It never declines outright,
// so the manager can find a template for an unknown extension too.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    CString full = CDocManager::FullPath(lpszPathName);
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        // A document that has not been saved yet has an empty path and is passed over. Paths are
        // compared without regard to case, as Windows file names usually are.
        if (!pDoc->GetPathName().IsEmpty() && pDoc->GetPathName().CompareNoCase(full) == 0) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        // One or more extensions separated by ';'.
        CString name(lpszPathName);
        int nStart = 0;
        while (nStart <= ext.GetLength()) {
            int n = ext.Find(';', nStart);
            CString one = n < 0 ? ext.Mid(nStart) : ext.Mid(nStart, n - nStart);
            one.Trim();
            if (one.GetLength() > 0 && one[0] == '*')
                one = one.Mid(1);
            // Compares the end of the name: with ".tlv;.tlx" and PLAN.TLX the first piece fails,
            // nStart becomes 5, and ".tlx" matches the last four characters. The length check
            // comes first so that a name shorter than the extension is ruled out.
            if (!one.IsEmpty() && name.GetLength() >= one.GetLength() &&
                name.Right(one.GetLength()).CompareNoCase(one) == 0)
                return yesAttemptNative;
            if (n < 0)
                break;
            nStart = n + 1;
        }
    }
    return yesAttemptForeign;
}

// ---------------------------------------------------------------------------------------
CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The document may outlive the template and must not keep a pointer to it.
    if (m_pOnlyDoc)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // BEFORE_START_POSITION is only a marker for "one document to come", not a real list node.
    // GetNextDoc recognises it and sets the position to null, so a loop runs at most once.
    return m_pOnlyDoc ? BEFORE_START_POSITION : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* pDoc = nullptr;
    if (rPos == BEFORE_START_POSITION)
        pDoc = m_pOnlyDoc;
    rPos = nullptr;
    return pDoc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    // Takes the name from the resource string, then the general untitled text, then the built-in
    // word, so the title is not left empty.
    if (!GetDocString(title, docName) || title.IsEmpty())
        title.LoadString(AFX_IDS_UNTITLED);
    if (title.IsEmpty())
        title = "Unbenannt";
    pDocument->SetTitle(title);
}

// Opens a path, or an empty document when the path is null, in the one document this template
// keeps. A null result can also mean that the user refused to give up the current contents, which
// then stay as they were.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    BOOL bWasModified = FALSE;
    if (m_pOnlyDoc) {
        // The one document is reused: it must be allowed to go first.
        pDocument = m_pOnlyDoc;
        if (!pDocument->SaveModified())
            return nullptr;
        POSITION pos = pDocument->GetFirstViewPosition();
        CView* pView = pos ? pDocument->GetNextView(pos) : nullptr;
        pFrame = pView ? pView->GetParentFrame() : nullptr;
    } else {
        pDocument = CreateNewDocument();
        if (!pDocument) {
            AfxMessageBox("Das Dokument konnte nicht angelegt werden.", MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
        bCreated = TRUE;
    }
    if (!pFrame) {
        // No frame yet: one for the document; it must not close the document on failure.
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        // While the frame is being made, a failing window could otherwise take the document with
        // it, and the delete below would hit it a second time. The old setting is restored at
        // once, whether or not the frame was made.
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (!pFrame) {
            AfxMessageBox("Das Fenster des Dokuments konnte nicht angelegt werden.", MB_OK | MB_ICONEXCLAMATION);
            // Only a document made in this call is deleted; a reused one remains the template's
            // document.
            if (bCreated)
                delete pDocument;
            return nullptr;
        }
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            if (bCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        // The flag is cleared before loading so that it can serve as a probe. If OnOpenDocument
        // fails and the flag is still FALSE, the old contents count as untouched and the earlier
        // flag is put back; if it is TRUE, loading had already changed them.
        bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            if (bCreated) {
                pFrame->DestroyWindow();
            } else if (!pDocument->IsModified()) {
                pDocument->SetModifiedFlag(bWasModified);
            } else {
                // The old contents are gone: start over with an empty document.
                SetDefaultTitle(pDocument);
                if (!pDocument->OnNewDocument())
                    pFrame->DestroyWindow();
            }
            return nullptr;
        }
        // The path is set only after a successful load, so a failed open does not give the
        // document the name of a file it does not hold.
        pDocument->SetPathName(lpszPathName);
    }
    CWinApp* pApp = AfxGetApp();
    // The first frame becomes the main window only if the application has none yet; an existing
    // main window is not replaced.
    if (bCreated && pApp && !pApp->m_pMainWnd)
        pApp->m_pMainWnd = pFrame;
    // Comes last so that the views get their first update when the document already has its
    // contents.
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---------------------------------------------------------------------------------------
CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    // Looks the resource up first, since a menu and an accelerator table are optional for a
    // template. Both handles belong to the template and are released in its destructor.
    if (::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), RT_MENU))
        m_hMenuShared = ::LoadMenuA(hInst, MAKEINTRESOURCEA(nIDResource));
    if (::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), RT_ACCELERATOR))
        m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(nIDResource));
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
    // The documents are not deleted here, only cut loose, so that none is left pointing to the
    // destroyed template.
    for (POSITION pos = m_docList.GetHeadPosition(); pos;)
        static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    // A document is listed once even if it is added again; a double entry would survive
    // RemoveDocument, which takes out a single node.
    if (!m_docList.Find(pDoc))
        m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    POSITION pos = m_docList.Find(pDoc);
    if (pos)
        m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        title = "Unbenannt";
    CString n;
    // The counter goes up before it is used: at 2, the next title is "Unbenannt3". It is not
    // turned back when OnNewDocument fails afterwards, so numbers can be skipped but are not given
    // twice.
    n.Format("%u", ++m_nUntitledCount);
    pDocument->SetTitle(title + n);
}

// Makes a new document and frame on each call and does not look for one that already has the path
// open; CDocManager::OpenDocumentFile does that beforehand, so a direct call can open the same
// file twice.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = CreateNewDocument();
    if (!pDocument)
        return nullptr;
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        // Without a frame nothing else would clean up the document, so it is deleted directly.
        // Once the frame exists, the failure paths below destroy the window instead.
        delete pDocument;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            pFrame->DestroyWindow();
            return nullptr;
        }
    } else if (!pDocument->OnOpenDocument(lpszPathName)) {
        pFrame->DestroyWindow();
        return nullptr;
    } else {
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
