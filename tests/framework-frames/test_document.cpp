// Documents through the single-document template and the document manager: new, save,
// open, recent files, the question to save a changed document, the German reports of
// broken files and failed saves, the command line, the shell file types, form views.
#include "framestest.h"
#include <fstream>
#include <shlobj.h>

namespace {

// The archive writes a DWORD low byte first, so the file starts with 0x54 0x56 0x4C 0x44, the
// letters T, V, L, D in reading order. The handmade short file further down relies on this.
const DWORD kMagic = 0x444C5654;   // "TVLD"

// Each overridden step notes its name before the base class does its work, so the log shows the
// order in which the framework calls the steps, even where one is called from inside another.
class CSerialDoc : public CDocument {
    DECLARE_DYNCREATE(CSerialDoc)
public:
    CString m_text;
    int m_value = 0;
    // Set by a test to make the next store fail. DeleteContents does not reset it, so it outlives
    // File New and the test has to clear it itself.
    bool m_bFailStore = false;

    BOOL OnNewDocument() override
    {
        CallLog::Add("doc.OnNewDocument");
        return CDocument::OnNewDocument();
    }
    BOOL OnOpenDocument(LPCTSTR p) override
    {
        CallLog::Add("doc.OnOpenDocument");
        return CDocument::OnOpenDocument(p);
    }
    BOOL OnSaveDocument(LPCTSTR p) override
    {
        CallLog::Add("doc.OnSaveDocument");
        return CDocument::OnSaveDocument(p);
    }
    // The single-document template reuses one document object, so this is what makes File New
    // start empty. A new data member that belongs to the content has to be reset here too.
    void DeleteContents() override
    {
        CallLog::Add("doc.DeleteContents");
        m_text.Empty();
        m_value = 0;
    }
    // The stored form is magic, value and text length at four bytes each, then the text bytes
    // without a terminator. ReadDocText skips exactly these 12 header bytes, so both must change
    // together.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            // Throws before the first byte is written, so a failed save has to be reported from
            // the exception alone.
            if (m_bFailStore)
                AfxThrowFileException(CFileException::diskFull);
            ar << kMagic << (LONG)m_value << (DWORD)m_text.GetLength();
            ar.Write((LPCTSTR)m_text, (UINT)m_text.GetLength());
        } else {
            DWORD magic, len;
            LONG value;
            ar >> magic;
            if (magic != kMagic)
                AfxThrowArchiveException(CArchiveException::badSchema);
            ar >> value >> len;
            // The length comes from the file and sizes the buffer below, so it is limited before
            // memory is taken for it. 1000000 itself is still accepted.
            if (len > 1000000)
                AfxThrowArchiveException(CArchiveException::badIndex);
            // The text is read into a local and the members are set last: if EnsureRead throws
            // because the file ends early, m_value and m_text keep what DeleteContents left.
            CString s;
            ar.EnsureRead(s.GetBuffer((int)len), len);
            // The length is passed because the bytes from the file carry no terminator by which it
            // could be found.
            s.ReleaseBuffer((int)len);
            m_value = value;
            m_text = s;
        }
    }
};
IMPLEMENT_DYNCREATE(CSerialDoc, CDocument)

// A window inside the view that notes the initial update.
class CInnerWnd : public CWnd {
public:
    LRESULT OnInitialUpdateMsg(WPARAM, LPARAM)
    {
        CallLog::Add("inner.WM_INITIALUPDATE");
        return 0;
    }
    // The view creates this window with new and keeps no pointer to it, so the object frees itself
    // once its window is gone. It must not be made on the stack or as a member.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CInnerWnd, CWnd)
    ON_MESSAGE(WM_INITIALUPDATE, &CInnerWnd::OnInitialUpdateMsg)
END_MESSAGE_MAP()

class CSerialView : public CView {
    DECLARE_DYNCREATE(CSerialView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        CallLog::Add("view.OnInitialUpdate");
        CView::OnInitialUpdate();
    }
    // The base class is not called; the log entry is the whole effect, which lets the tests count
    // updates exactly.
    void OnUpdate(CView*, LPARAM, CObject*) override { CallLog::Add("view.OnUpdate"); }
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        // The base class goes first, and its -1 is passed on so that window creation stops before
        // a child is added.
        if (CView::OnCreate(lpcs) == -1)
            return -1;
        CInnerWnd* pInner = new CInnerWnd;
        pInner->Create(AfxRegisterWndClass(0), "innen", WS_CHILD, CRect(0, 0, 10, 10), this, 1);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSerialView, CView)
BEGIN_MESSAGE_MAP(CSerialView, CView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CDocFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CDocFrame)
};
IMPLEMENT_DYNCREATE(CDocFrame, CFrameWnd)

class CTestForm : public CFormView {
    DECLARE_DYNCREATE(CTestForm)
public:
    // The framework creates views through their runtime class without arguments, so the default
    // constructor has to supply the dialog template's id.
    CTestForm() : CFormView(IDD_FORMVIEW) {}
    void OnInitialUpdate() override
    {
        CallLog::Add("form.OnInitialUpdate");
        CFormView::OnInitialUpdate();
    }
};
IMPLEMENT_DYNCREATE(CTestForm, CFormView)

class CScrollTestView : public CScrollView {
    DECLARE_DYNCREATE(CScrollTestView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CScrollTestView, CScrollView)

CString g_nextFileName;
// Stands in for the file dialog. An empty g_nextFileName acts like Cancel, so a question for a
// name that a test did not prepare ends the command instead of waiting for a user.
BOOL PromptHook(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*)
{
    if (g_nextFileName.IsEmpty())
        return FALSE;
    fileName = g_nextFileName;
    return TRUE;
}

CString TempDir()
{
    char sz[MAX_PATH];
    ::GetTempPathA(MAX_PATH, sz);
    // GetTempPathA ends its result with a backslash, and so does this path, so callers append a
    // bare file name. If the directory is already there the creation fails, which does no harm.
    CString dir = CString(sz) + "telvdoc\\";
    ::CreateDirectoryA(dir, nullptr);
    return dir;
}

// What a document file holds, read without the framework's document.
std::string ReadDocText(const CString& path)
{
    // Binary mode keeps line ends and control characters in the header as they are, so the offset
    // of 12 holds.
    std::ifstream f((LPCTSTR)path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A missing file reads as zero bytes and gives the same answer as one with a cut header. A
    // file of exactly 12 bytes is a document with empty text and gives "".
    if (all.size() < 12)
        return "<kurz>";
    return all.substr(12);
}

void WriteBytes(const CString& path, const std::string& bytes)
{
    std::ofstream f((LPCTSTR)path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

class DocumentTest : public ::testing::Test {
protected:
    CDocManager* m_pMgr = nullptr;
    CSingleDocTemplate* m_pTemplate = nullptr;
    CString m_dir;

    // Every test gets its own manager and template. The call log is cleared after they are set up,
    // so it starts with the calls the test itself causes.
    void SetUp() override
    {
        PrepareTestApp();
        m_pMgr = new CDocManager;
        AfxSetDocManager(m_pMgr);
        m_pMgr->m_pfnPromptFileName = PromptHook;
        m_pTemplate = new CSingleDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CSerialDoc), RUNTIME_CLASS(CDocFrame),
                                             RUNTIME_CLASS(CSerialView));
        m_pMgr->AddDocTemplate(m_pTemplate);
        TestApp().m_prompts.clear();
        TestApp().m_answers.clear();
        CallLog::Clear();
        g_nextFileName.Empty();
        m_dir = TempDir();
        // Files left by an earlier run would let a failed save pass unnoticed, because the old
        // content could still match.
        for (const char* n : {"eins.tdk", "zwei.tdk", "kaputt.tdk", "kurz.tdk"})
            ::DeleteFileA(m_dir + n);
    }
    void TearDown() override
    {
        TestApp().m_answers.clear();
        // Null when the test has already closed its document, as the frame-closing test does.
        // Documents of other templates are not seen here; tests that use them close them
        // themselves.
        CDocument* pDoc = m_pTemplate->m_pOnlyDoc;
        if (pDoc) {
            pDoc->SetModifiedFlag(FALSE);
            pDoc->OnCloseDocument();
        }
        // Messages still queued from the closing are handled while the manager and the template
        // exist. After that the pointer to the main window is dropped, and the manager is detached
        // before it is deleted.
        PumpPending();
        TestApp().m_pMainWnd = nullptr;
        AfxSetDocManager(nullptr);
        delete m_pMgr;
    }
    // The cast is unchecked and holds because m_pTemplate is registered with CSerialDoc. The
    // result is null when no document is open, and View, Frame and FrameTitle must not be called
    // then.
    CSerialDoc* Doc() const { return static_cast<CSerialDoc*>(m_pTemplate->m_pOnlyDoc); }
    CView* View() const
    {
        POSITION pos = Doc()->GetFirstViewPosition();
        return pos ? Doc()->GetNextView(pos) : nullptr;
    }
    CFrameWnd* Frame() const { return View() ? View()->GetParentFrame() : nullptr; }
    CString FrameTitle() const
    {
        CString s;
        Frame()->GetWindowText(s);
        return s;
    }
    // A saved document with this text.
    void SaveAs(const CString& path, const char* text)
    {
        // Saving goes through the frame's menu command, so command routing is covered as well. The
        // name is set for a document without a path, which has to ask for one, and emptied
        // afterwards so that later questions count as cancelled.
        Doc()->m_text = text;
        Doc()->SetModifiedFlag();
        g_nextFileName = path;
        ::SendMessageA(Frame()->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);
        g_nextFileName.Empty();
    }
};

TEST_F(DocumentTest, FileNewMakesDocumentFrameAndViewAndReachesTheViewWithTheInitialUpdate)
{
    m_pMgr->OnFileNew();
    ASSERT_NE(Doc(), nullptr);
    ASSERT_NE(View(), nullptr);
    ASSERT_NE(Frame(), nullptr);
    // view.OnUpdate follows view.OnInitialUpdate because CView's own OnInitialUpdate calls it. The
    // inner window comes last: the message reaches the view before the view's children.
    const std::vector<std::string> expected = {
        "doc.OnNewDocument", "doc.DeleteContents", "view.OnInitialUpdate", "view.OnUpdate", "inner.WM_INITIALUPDATE",
    };
    EXPECT_EQ(CallLog::Get(), expected);
    EXPECT_TRUE(View()->m_bInitialUpdateDone);
    EXPECT_TRUE(::IsWindowVisible(Frame()->m_hWnd));
    EXPECT_EQ(Frame()->GetActiveView(), View());
    EXPECT_EQ(Frame()->GetActiveDocument(), Doc());
    EXPECT_EQ(::GetDlgCtrlID(View()->m_hWnd), AFX_IDW_PANE_FIRST);
    EXPECT_STREQ(Doc()->GetTitle(), "Testdok");
    EXPECT_STREQ(FrameTitle(), "Testdok - Dokument");
    EXPECT_EQ(TestApp().m_pMainWnd, Frame());
}

TEST_F(DocumentTest, SaveOpenAndRecentFilesReuseTheOneDocumentAndFrame)
{
    m_pMgr->OnFileNew();
    CSerialDoc* pDoc = Doc();
    CFrameWnd* pFrame = Frame();
    const CString path = m_dir + "eins.tdk";
    pDoc->m_value = 42;
    // \xC4 is a capital A umlaut in the Windows-1252 code page, one byte. The text has 11
    // characters, so the file is 12 + 11 = 23 bytes long.
    SaveAs(path, "Messreihe \xC4");
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetPathName().CompareNoCase(path), 0);
    EXPECT_EQ(ReadDocText(path), "Messreihe \xC4");
    EXPECT_STREQ(FrameTitle(), "eins.tdk - Dokument");
    ASSERT_NE(TestApp().m_pRecentFileList, nullptr);
    EXPECT_EQ((*TestApp().m_pRecentFileList)[0].CompareNoCase(path), 0);
    // No file with the suffix .~sav may be left beside the document after a successful save.
    EXPECT_EQ(::GetFileAttributesA(path + ".~sav"), INVALID_FILE_ATTRIBUTES);

    m_pMgr->OnFileNew();
    EXPECT_EQ(Doc(), pDoc);
    EXPECT_EQ(Frame(), pFrame);
    EXPECT_TRUE(pDoc->m_text.IsEmpty());
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());

    // Cleared so that front() below is the first call of this open and not one from the File New
    // before it.
    CallLog::Clear();
    EXPECT_EQ(m_pMgr->OpenDocumentFile(path), pDoc);
    EXPECT_STREQ(pDoc->m_text, "Messreihe \xC4");
    EXPECT_EQ(pDoc->m_value, 42);
    EXPECT_EQ(Frame(), pFrame);
    EXPECT_EQ(CallLog::Get().front(), "doc.OnOpenDocument");

    // The first recent file opens through its menu command.
    m_pMgr->OnFileNew();
    EXPECT_TRUE(pDoc->m_text.IsEmpty());
    ::SendMessageA(pFrame->m_hWnd, WM_COMMAND, ID_FILE_MRU_FILE1, 0);
    EXPECT_STREQ(pDoc->m_text, "Messreihe \xC4");
    EXPECT_EQ(pDoc->GetPathName().CompareNoCase(path), 0);
}

TEST_F(DocumentTest, AChangedDocumentAsksBeforeItGoes)
{
    m_pMgr->OnFileNew();
    const CString path = m_dir + "eins.tdk";
    // One row for each answer. Cancel keeps the changed text and the old file, No drops the text
    // and keeps the old file, Yes writes the file and then empties the document.
    struct Case {
        int answer;
        const char* docText;   // after File New
        bool modified;
        const char* fileText;
    } cases[] = {
        {IDCANCEL, "neu", true, "alt"},
        {IDNO, "", false, "alt"},
        {IDYES, "", false, "neu"},
    };
    for (const Case& k : cases) {
        // In the first round the file does not exist yet, so this fails with a message, which is
        // cleared below before the count. In later rounds it gives the document its path back
        // after File New has taken it away.
        m_pMgr->OpenDocumentFile(path);
        SaveAs(path, "alt");
        Doc()->m_text = "neu";
        Doc()->SetModifiedFlag();
        TestApp().m_prompts.clear();
        TestApp().m_answers = {k.answer};
        m_pMgr->OnFileNew();
        ASSERT_EQ(TestApp().m_prompts.size(), 1u);
        // \x84 and \x93 are the German quotation marks in Windows-1252. The literal is split after
        // \x84 because the e of "eins" is a hex digit and would be read as part of the escape.
        EXPECT_EQ(TestApp().m_prompts[0], "\xC4nderungen an \x84" "eins.tdk\x93 speichern?");
        EXPECT_STREQ(Doc()->m_text, k.docText) << k.answer;
        EXPECT_EQ(Doc()->IsModified() != FALSE, k.modified) << k.answer;
        EXPECT_EQ(ReadDocText(path), k.fileText) << k.answer;
        // After Cancel the document is still changed; without this the open in the next round
        // would ask its own question.
        Doc()->SetModifiedFlag(FALSE);
    }
}

TEST_F(DocumentTest, BrokenMissingAndUnsavableFilesAreReportedInGerman)
{
    m_pMgr->OnFileNew();
    const CString broken = m_dir + "kaputt.tdk";
    const CString shortFile = m_dir + "kurz.tdk";
    // The first four bytes are "Das " and not the magic number, so Serialize throws badSchema.
    WriteBytes(broken, "Das ist kein Dokument.");
    // The length 15 is given because the literal contains zero bytes. It is made of TVLD, the
    // value 1, the text length 0x3E8 = 1000 and only three text bytes: the length passes the limit
    // of 1000000, and EnsureRead then runs out of data.
    WriteBytes(shortFile, std::string("TVLD\x01\0\0\0\xE8\x03\0\0abc", 15));
    struct Case {
        CString path;
        const char* message;
    } cases[] = {
        {broken, "Das Dokument \x84kaputt.tdk\x93 kann nicht ge\xF6" "ffnet werden: die Datei ist besch\xE4"
                 "digt oder hat ein unbekanntes Format."},
        {shortFile, "Das Dokument \x84kurz.tdk\x93 kann nicht ge\xF6" "ffnet werden: die Datei ist besch\xE4"
                    "digt oder hat ein unbekanntes Format."},
        {m_dir + "fehlt.tdk", "Das Dokument \x84" "fehlt.tdk\x93 kann nicht ge\xF6" "ffnet werden: die Datei wurde "
                              "nicht gefunden."},
    };
    for (const Case& k : cases) {
        TestApp().m_prompts.clear();
        EXPECT_EQ(m_pMgr->OpenDocumentFile(k.path), nullptr);
        ASSERT_EQ(TestApp().m_prompts.size(), 1u) << k.path;
        EXPECT_EQ(TestApp().m_prompts[0], k.message);
        // A failed open must leave the frame standing with an empty document, not close the window
        // or show half of a file.
        ASSERT_NE(Frame(), nullptr);
        EXPECT_TRUE(Doc()->m_text.IsEmpty());
    }

    // A failed save leaves the old file as it was and no temporary file behind.
    const CString path = m_dir + "eins.tdk";
    SaveAs(path, "alt");
    Doc()->m_text = "neu";
    // The file already holds "alt", so the check below can tell an untouched file from one that
    // was truncated before Serialize threw.
    Doc()->m_bFailStore = true;
    TestApp().m_prompts.clear();
    EXPECT_FALSE(Doc()->DoSave(path));
    ASSERT_EQ(TestApp().m_prompts.size(), 1u);
    EXPECT_EQ(TestApp().m_prompts[0], "Das Dokument \x84" "eins.tdk\x93 kann nicht gespeichert werden: der "
                                      "Datentr\xE4ger ist voll.");
    EXPECT_EQ(ReadDocText(path), "alt");
    EXPECT_EQ(::GetFileAttributesA(path + ".~sav"), INVALID_FILE_ATTRIBUTES);
    Doc()->m_bFailStore = false;
    TestApp().m_prompts.clear();
    EXPECT_FALSE(Doc()->DoSave("C:\\gibt\\es\\nicht\\x.tdk"));
    ASSERT_EQ(TestApp().m_prompts.size(), 1u);
    // Only the start is compared, by rfind at position 0; the reason after the colon is left open
    // for this path.
    EXPECT_EQ(TestApp().m_prompts[0].rfind("Das Dokument \x84x.tdk\x93 kann nicht gespeichert werden: ", 0), 0u)
        << TestApp().m_prompts[0];
}

TEST_F(DocumentTest, ClosingTheFrameAsksForAChangedDocument)
{
    m_pMgr->OnFileNew();
    // The handle is kept because Frame() goes through the document, which no longer exists after
    // the second WM_CLOSE.
    HWND hFrame = Frame()->m_hWnd;
    Doc()->m_text = "ungespeichert";
    Doc()->SetModifiedFlag();
    TestApp().m_answers = {IDCANCEL};
    ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(hFrame));
    EXPECT_NE(Doc(), nullptr);
    TestApp().m_answers = {IDNO};
    ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(m_pTemplate->m_pOnlyDoc, nullptr);
    // One question for each WM_CLOSE: the cancelled one left the document changed, so the second
    // had to ask again.
    EXPECT_EQ(TestApp().m_prompts.size(), 2u);
}

TEST_F(DocumentTest, TemplateStringPartsAndFileTypeMatching)
{
    struct Case {
        CDocTemplate::DocStringIndex index;
        const char* text;
    } cases[] = {
        {CDocTemplate::windowTitle, "Dokument"},
        {CDocTemplate::docName, "Testdok"},
        {CDocTemplate::fileNewName, "Testdok"},
        {CDocTemplate::filterName, "Testdateien (*.tdk)"},
        {CDocTemplate::filterExt, ".tdk"},
        {CDocTemplate::regFileTypeId, "TelvTest.Dokument"},
        {CDocTemplate::regFileTypeName, "Telv-Testdokument"},
    };
    for (const Case& k : cases) {
        CString s;
        EXPECT_TRUE(m_pTemplate->GetDocString(s, k.index));
        EXPECT_STREQ(s, k.text) << k.index;
    }
    CDocument* pMatch = nullptr;
    // The extension matches without regard to case. Any other extension is still worth an attempt,
    // but only as foreign, so a template with the right extension can win over this one.
    EXPECT_EQ(m_pTemplate->MatchDocType("C:\\a\\b.TDK", pMatch), CDocTemplate::yesAttemptNative);
    EXPECT_EQ(m_pTemplate->MatchDocType("C:\\a\\b.txt", pMatch), CDocTemplate::yesAttemptForeign);
}

TEST(CommandLineTest, ArgumentsBecomeShellCommands)
{
    // The rows also fix that a switch may start with / or -, that an unknown one such as /nologo
    // is skipped without losing the file name, and that quotes keep blanks within one argument.
    struct Case {
        const char* line;
        int command;
        const char* file;
        const char* printer;
    } cases[] = {
        {"", CCommandLineInfo::FileNew, "", ""},
        {"messung.tdk", CCommandLineInfo::FileOpen, "messung.tdk", ""},
        {"\"C:\\Eigene Dateien\\a b.tdk\"", CCommandLineInfo::FileOpen, "C:\\Eigene Dateien\\a b.tdk", ""},
        {"/p x.tdk", CCommandLineInfo::FilePrint, "x.tdk", ""},
        {"/pt x.tdk \"Labor Drucker\" treiber port", CCommandLineInfo::FilePrintTo, "x.tdk", "Labor Drucker"},
        {"/Register", CCommandLineInfo::AppRegister, "", ""},
        {"-unregserver", CCommandLineInfo::AppUnregister, "", ""},
        {"/nologo datei.tdk", CCommandLineInfo::FileOpen, "datei.tdk", ""},
    };
    for (const Case& k : cases) {
        CCommandLineInfo info;
        info.ParseCommandLine(k.line);
        EXPECT_EQ((int)info.m_nShellCommand, k.command) << k.line;
        EXPECT_STREQ(info.m_strFileName, k.file) << k.line;
        EXPECT_STREQ(info.m_strPrinterName, k.printer) << k.line;
    }
}

// Reads the default value of a key under the user's classes. A missing key gives "<fehlt>", a key
// without a default value gives "", so the tests can tell removed from empty.
CString ClassesValue(const char* key)
{
    HKEY h;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, CString("Software\\Classes\\") + key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<fehlt>";
    char sz[512] = "";
    DWORD cb = sizeof sz;
    ::RegQueryValueExA(h, nullptr, nullptr, nullptr, (BYTE*)sz, &cb);
    ::RegCloseKey(h);
    return sz;
}

TEST_F(DocumentTest, ShellFileTypesGoToTheUsersClassesAndLeaveForeignOnesAlone)
{
    // A second template whose extension belongs to another program.
    CSingleDocTemplate* pOther = new CSingleDocTemplate(IDR_NOMENU, RUNTIME_CLASS(CSerialDoc),
                                                        RUNTIME_CLASS(CDocFrame), RUNTIME_CLASS(CSerialView));
    // Seven parts separated by line feeds, in the order window title, document name, File New
    // name, filter name, filter extension, type id, type name.
    pOther->m_strDocStrings = "Fremd\nFremd\nFremd\nFremd (*.frd)\n.frd\nTelvTest.Fremd\nFremd";
    m_pMgr->AddDocTemplate(pOther);
    // The extension is given to another program before registering. The size 17 below is the 16
    // characters of "Anderes.Programm" and the terminator, which REG_SZ data includes.
    HKEY h;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Classes\\.frd", 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr);
    ::RegSetValueExA(h, nullptr, 0, REG_SZ, (const BYTE*)"Anderes.Programm", 17);
    ::RegCloseKey(h);

    m_pMgr->RegisterShellFileTypes(TRUE);
    EXPECT_STREQ(ClassesValue(".tdk"), "TelvTest.Dokument");
    EXPECT_STREQ(ClassesValue("TelvTest.Dokument"), "Telv-Testdokument");
    CString open = ClassesValue("TelvTest.Dokument\\shell\\open\\command");
    char exe[MAX_PATH];
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    EXPECT_EQ(open, CString("\"") + exe + "\" \"%1\"");
    EXPECT_NE(ClassesValue("TelvTest.Dokument\\shell\\print\\command").Find("/p"), -1);
    EXPECT_STREQ(ClassesValue(".frd"), "Anderes.Programm");

    CCommandLineInfo info;
    info.ParseCommandLine("/Unregister");
    // FALSE tells the application not to go on starting up: the command line asked for the
    // registry work and nothing else.
    EXPECT_FALSE(m_pMgr->ProcessShellCommand(info));
    EXPECT_STREQ(ClassesValue(".tdk"), "<fehlt>");
    EXPECT_STREQ(ClassesValue("TelvTest.Dokument"), "<fehlt>");
    EXPECT_STREQ(ClassesValue(".frd"), "Anderes.Programm");
    // The test works in the real registry of the current user, so the key it made itself is
    // removed again. The checks above are EXPECTs, which do not leave the test early when they
    // fail.
    CProfileStore::DeleteKeyTree(HKEY_CURRENT_USER, "Software\\Classes\\.frd");
}

TEST_F(DocumentTest, CommandLineOpensTheNamedFile)
{
    m_pMgr->OnFileNew();
    const CString path = m_dir + "zwei.tdk";
    SaveAs(path, "vom Aufruf");
    // Empties the document first, so that the text checked below can only have come from the file
    // named on the command line. The quotes added there allow for blanks in the temporary path.
    m_pMgr->OnFileNew();
    CCommandLineInfo info;
    info.ParseCommandLine(CString("\"") + path + "\"");
    EXPECT_TRUE(m_pMgr->ProcessShellCommand(info));
    EXPECT_STREQ(Doc()->m_text, "vom Aufruf");
}

TEST_F(DocumentTest, FormViewIsTheDialogTemplateAsChildOfTheFrame)
{
    CSingleDocTemplate* pForm = new CSingleDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CSerialDoc),
                                                       RUNTIME_CLASS(CDocFrame), RUNTIME_CLASS(CTestForm));
    CDocManager mgr;
    mgr.AddDocTemplate(pForm);
    // The local manager replaces the fixture's for this test. It lives on the stack, so the
    // fixture's manager has to be put back before the function ends.
    AfxSetDocManager(&mgr);
    mgr.OnFileNew();
    CDocument* pDoc = pForm->m_pOnlyDoc;
    ASSERT_NE(pDoc, nullptr);
    POSITION pos = pDoc->GetFirstViewPosition();
    CView* pView = pos ? pDoc->GetNextView(pos) : nullptr;
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CFormView)));
    EXPECT_EQ(::GetDlgCtrlID(pView->m_hWnd), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(::GetWindowLongA(pView->m_hWnd, GWL_STYLE) & WS_CHILD);
    EXPECT_NE(::GetDlgItem(pView->m_hWnd, IDC_EDIT_VALUE), nullptr);
    EXPECT_NE(std::find(CallLog::Get().begin(), CallLog::Get().end(), "form.OnInitialUpdate"), CallLog::Get().end());
    // TearDown looks only at m_pTemplate and would miss this document, so it is closed and its
    // messages are pumped while the local manager still exists.
    pDoc->OnCloseDocument();
    PumpPending();
    AfxSetDocManager(m_pMgr);
    TestApp().m_pMainWnd = nullptr;
}

TEST_F(DocumentTest, FilesDroppedOnTheFrameOpen)
{
    m_pMgr->OnFileNew();
    const CString path = m_dir + "zwei.tdk";
    SaveAs(path, "gezogen");
    m_pMgr->OnFileNew();
    ASSERT_TRUE(Doc()->m_text.IsEmpty());
    // The shell's drop record: DROPFILES, then the names, then an empty name.
    std::string names = std::string((LPCTSTR)path) + '\0' + '\0';
    // By the rules of WM_DROPFILES the receiver releases the block with DragFinish, so the test
    // does not free it after sending.
    HGLOBAL hDrop = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    DROPFILES* pDrop = static_cast<DROPFILES*>(::GlobalLock(hDrop));
    // The offset from the start of the block to the names. fWide is FALSE because they are stored
    // as single-byte characters.
    pDrop->pFiles = sizeof(DROPFILES);
    pDrop->fWide = FALSE;
    memcpy(reinterpret_cast<BYTE*>(pDrop) + sizeof(DROPFILES), names.data(), names.size());
    ::GlobalUnlock(hDrop);
    ::SendMessageA(Frame()->m_hWnd, WM_DROPFILES, (WPARAM)hDrop, 0);
    EXPECT_STREQ(Doc()->m_text, "gezogen");
    EXPECT_EQ(Doc()->GetPathName().CompareNoCase(path), 0);
}

TEST_F(DocumentTest, UpdateAllViewsSkipsTheSender)
{
    m_pMgr->OnFileNew();
    CView* pFirst = View();
    CCreateContext context;
    context.m_pCurrentDoc = Doc();
    context.m_pNewViewClass = RUNTIME_CLASS(CSerialView);
    // Takes the next pane id because the first view already has AFX_IDW_PANE_FIRST.
    CWnd* pSecond = Frame()->CreateView(&context, AFX_IDW_PANE_FIRST + 1);
    ASSERT_NE(pSecond, nullptr);
    int nViews = 0;
    // GetNextView is called for its side effect: it moves pos on and sets it to null after the
    // last view.
    for (POSITION pos = Doc()->GetFirstViewPosition(); pos; Doc()->GetNextView(pos))
        nViews++;
    EXPECT_EQ(nViews, 2);
    CallLog::Clear();
    Doc()->UpdateAllViews(pFirst);
    EXPECT_EQ(CallLog::Get(), std::vector<std::string>{"view.OnUpdate"});
    CallLog::Clear();
    Doc()->UpdateAllViews(nullptr);
    EXPECT_EQ(CallLog::Get(), (std::vector<std::string>{"view.OnUpdate", "view.OnUpdate"}));
    // A view that goes leaves the document's list.
    pSecond->DestroyWindow();
    nViews = 0;
    for (POSITION pos = Doc()->GetFirstViewPosition(); pos; Doc()->GetNextView(pos))
        nViews++;
    EXPECT_EQ(nViews, 1);
}

TEST_F(DocumentTest, ScrollViewScrollsInDeviceUnitsAndMovesTheViewportOrigin)
{
    CSingleDocTemplate* pScroll = new CSingleDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CSerialDoc),
                                                         RUNTIME_CLASS(CDocFrame), RUNTIME_CLASS(CScrollTestView));
    CDocManager mgr;
    mgr.AddDocTemplate(pScroll);
    AfxSetDocManager(&mgr);
    mgr.OnFileNew();
    CDocument* pDoc = pScroll->m_pOnlyDoc;
    ASSERT_NE(pDoc, nullptr);
    POSITION pos = pDoc->GetFirstViewPosition();
    CScrollTestView* pView = static_cast<CScrollTestView*>(pDoc->GetNextView(pos));
    HWND hFrame = pView->GetParentFrame()->m_hWnd;
    ::SetWindowPos(hFrame, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Total size, page and line in pixels. The total is far larger than the 400 by 300 frame, so
    // both scroll bars must appear.
    pView->SetScrollSizes(MM_TEXT, CSize(2000, 1500), CSize(100, 120), CSize(10, 12));
    DWORD dwStyle = (DWORD)::GetWindowLongA(pView->m_hWnd, GWL_STYLE);
    EXPECT_TRUE(dwStyle & WS_VSCROLL);
    EXPECT_TRUE(dwStyle & WS_HSCROLL);
    CRect rc;
    ::GetClientRect(pView->m_hWnd, &rc);
    // Each row starts from the position the row before left. Down: 0 + 12 = 12, then + 120 = 132;
    // across: 0 + 100 = 100. At the bottom the position is the total less the visible height, and
    // one more line down must not pass it. SB_TOP has the same value as SB_LEFT.
    struct Case {
        UINT msg;
        UINT code;
        CPoint expected;
    } cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, CPoint(0, 12)},
        {WM_VSCROLL, SB_PAGEDOWN, CPoint(0, 132)},
        {WM_HSCROLL, SB_PAGEDOWN, CPoint(100, 132)},
        {WM_VSCROLL, SB_BOTTOM, CPoint(100, 1500 - rc.Height())},
        {WM_VSCROLL, SB_LINEDOWN, CPoint(100, 1500 - rc.Height())},
        {WM_HSCROLL, SB_TOP, CPoint(0, 1500 - rc.Height())},
    };
    for (const Case& k : cases) {
        ::SendMessageA(pView->m_hWnd, k.msg, k.code, 0);
        EXPECT_EQ(pView->GetScrollPosition(), k.expected) << k.msg << "/" << k.code;
    }
    CClientDC dc(pView);
    pView->OnPrepareDC(&dc);
    POINT org;
    ::GetViewportOrgEx(dc.GetSafeHdc(), &org);
    // The origin moves by the negative scroll position, so a point at the scroll position is drawn
    // at the window's upper left corner.
    EXPECT_EQ(CPoint(org), CPoint(0, -(1500 - rc.Height())));
    pView->ScrollToPosition(CPoint(30, 40));
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(30, 40));

    // Metric sizes become device sizes through the map mode.
    pView->SetScrollSizes(MM_LOMETRIC, CSize(1000, 1000));
    HDC hdc = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(hdc, LOGPIXELSX);
    ::ReleaseDC(nullptr, hdc);
    int nMode;
    SIZE total, page, line;
    pView->GetDeviceScrollSizes(nMode, total, page, line);
    EXPECT_EQ(nMode, MM_LOMETRIC);
    // 1000 units of 0.1 mm are 100 mm. At 96 dpi MulDiv gives 1000 * 960 / 254 = 3780, and a tenth
    // of that is 378 pixels; two pixels are allowed for rounding.
    EXPECT_NEAR(total.cx, MulDiv(1000, dpi * 10, 254) / 10, 2);
    pDoc->OnCloseDocument();
    PumpPending();
    AfxSetDocManager(m_pMgr);
    TestApp().m_pMainWnd = nullptr;
}

}  // namespace
