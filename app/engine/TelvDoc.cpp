/*
 * Connects the document's data and the measuring engine to the framework's steps for new, open,
 * save and failed load. Opening first tests for the older file form and leaves the answer in
 * m_bSchema1File, which decides how Serialize reads the body. Loading that form marks the document
 * as converted, and OnSaveDocument then asks before it writes. Save As goes through OnSaveDocument
 * as well, so the question cannot be bypassed there.
 */
#include "TelvDoc.h"
#include "EngineApp.h"

#include <cstdlib>

namespace
{
// Command id of the large Save button of the tool bar.
const UINT ID_TELV_FILE_SAVE_LARGE = 32836;

const char kDefaultHinweis[] = "Hinweis";
const char kDefaultConvertedSave[] =
    "Das aktuelle Dokument wurde mit einer fr\xFCheren\nProgrammversion erstellt. Wenn Sie dieses Dokument\n"
    "jetzt speichern, kann es nur noch mit der aktuellen\nProgrammversion ge\xF6" "ffnet werden.\n\n"
    "M\xF6" "chten Sie dieses Dokument jetzt speichern?";

// Uses the built-in text when the string resource is missing or empty, so a message is never blank
// for lack of a resource.
CString LoadText(UINT id, const char* fallback)
{
    CString s;
    if (!s.LoadString(id) || s.IsEmpty())
        s = fallback;
    return s;
}
}

// VERSIONABLE_SCHEMA lets the archive accept a class record with another schema number and report
// it; SerializeDocument then does the checking.
IMPLEMENT_SERIAL(CTelvDoc, CDocumentEx, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CTelvDoc, CDocumentEx)
    ON_COMMAND(ID_FILE_SAVE, &CTelvDoc::OnFileSave)
    ON_COMMAND(ID_TELV_FILE_SAVE_LARGE, &CTelvDoc::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CTelvDoc::OnFileSaveAs)
END_MESSAGE_MAP()

CTelvDoc::CTelvDoc() {}

CTelvDoc::~CTelvDoc() {}

void CTelvDoc::Serialize(CArchive& ar)
{
    SerializeDocument(ar, RUNTIME_CLASS(CTelvDoc));
}

void CTelvDoc::SetModifiedFlag(BOOL bModified)
{
    CDocumentEx::SetModifiedFlag(bModified);
    UpdateFrameCounts();
}

BOOL CTelvDoc::OnNewDocument()
{
    CDocumentEx::OnNewDocument();
    ResetToDefaults();
    return TRUE;
}

void CTelvDoc::DeleteContents()
{
    ResetToDefaults();
    m_bConverted = 0;
}

BOOL CTelvDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // The flag must be set before the base class opens the file, because LoadBodyFields chooses
    // its layout by it. It is cleared afterwards so that a later load does not inherit it.
    m_bSchema1File = 0;
    const char* ext = theApp.m_strDocExtension.IsEmpty() ? ".telv" : (LPCSTR)theApp.m_strDocExtension;
    if (IsSchema1DocumentFile(lpszPathName, ext))
        m_bSchema1File = 1;
    const BOOL ok = CDocumentEx::OnOpenDocument(lpszPathName);
    m_bSchema1File = 0;
    return ok;
}

int CTelvDoc::AskSaveConverted()
{
    const CString caption = LoadText(IDS_TELV_HINWEIS, kDefaultHinweis);
    const CString text = LoadText(IDS_TELV_CONVERTED_SAVE, kDefaultConvertedSave);
    return ::MessageBoxA(nullptr, text, caption, MB_YESNO | MB_ICONEXCLAMATION);
}

BOOL CTelvDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    // Declining leaves the mark set, so the next attempt to save asks again.
    if (m_bConverted && AskSaveConverted() != IDYES)
        return FALSE;
    m_bConverted = 0;
    return CDocumentEx::OnSaveDocument(lpszPathName);
}

void CTelvDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    CDocumentEx::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
    // After a failed save the document in memory is kept as it is.
    if (bSaving)
        return;
    // A file that could not be read leaves nothing of itself behind.
    ResetToDefaults();
    m_bConverted = 0;
    // Views and dialogs still show the state from before the load, so each is initialised again
    // from the defaults.
    POSITION pos = GetFirstViewPosition();
    while (pos)
    {
        if (CView* view = GetNextView(pos))
            view->OnInitialUpdate();
    }
    pos = GetFirstDialogPosition();
    while (pos)
    {
        if (CDialogEx* dlg = GetNextDialog(pos))
            dlg->InitialUpdate();
    }
    HWND main = theApp.GetMainHwnd();
    if (!main)
    {
        if (CWnd* w = AfxGetMainWnd())
            main = w->m_hWnd;
    }
    // Updates the state of tool bar buttons and other command controls now instead of at the next
    // idle time.
    if (main)
        CWnd::SendMessageToDescendants(main, WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

BOOL CTelvDoc::SaveDocumentAs(LPCTSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName || !OnSaveDocument(lpszPathName))
        return FALSE;
    SetPathName(lpszPathName, TRUE);
    // The directory part keeps its trailing separator, so "C:\data\a.telv" gives "C:\data\".
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(lpszPathName, drive, dir, name, ext);
    theApp.m_Options.strDocumentDirectory = CString(drive) + dir;
    return TRUE;
}

void CTelvDoc::OnFileSaveAs()
{
    const CString filter = LoadText(IDS_TELV_FILE_FILTER, "Telv-Dateien (*.telv)|*.telv|Alle Dateien (*.*)|*.*|");
    const char* ext = theApp.m_strDocExtension.IsEmpty() ? ".telv" : (LPCSTR)theApp.m_strDocExtension;
    // The dialog wants the default extension without its dot.
    CFileDialog dlg(FALSE, ext[0] == '.' ? ext + 1 : ext, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, filter);
    // The dialog structure holds a bare pointer into this string, so folder must live until
    // DoModal returns.
    const CString folder = theApp.m_Options.strDocumentDirectory;
    dlg.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : (LPCSTR)folder;
    if (dlg.DoModal() != IDOK)
        return;
    SaveDocumentAs(dlg.GetPathName());
}

void CTelvDoc::UpdateViewsFromEngine(int hint)
{
    UpdateViews(nullptr, hint, nullptr, FALSE);
}

void CTelvDoc::UpdateDialogsFromEngine(int hint, BOOL visibleOnly)
{
    UpdateAllDialogs(nullptr, hint, nullptr, visibleOnly);
}
