// Property sheets with pages from resource templates, and the common dialogs.
#include "uitest.h"
#include "uitest_res.h"

namespace {

// Runs property sheets and the common colour and file dialogs without a user and checks what comes
// back from them. Pages log their notifications into the shared Recorder, so a sheet test clears
// that log before the sheet appears and then compares the whole sequence. A modal call blocks the
// test, so each such dialog is ended from inside: a page's OnSetActive or an OnInitDialog override
// posts the button press, and the dialog's own loop handles it later.
class CRecPage : public CPropertyPage {
public:
    CRecPage(UINT id, const char* name) : CPropertyPage(id), m_name(name) {}
    const char* m_name;
    bool pressOk = false;
    int m_nValue = 3;
    bool hasValue = false;
    void DoDataExchange(CDataExchange* pDX) override
    {
        // With the flag off the exchange does nothing, so such a page keeps m_nValue at 3 and
        // never looks for IDC_PAGEVALUE.
        if (hasValue)
            DDX_Text(pDX, IDC_PAGEVALUE, m_nValue);
    }
    BOOL OnSetActive() override
    {
        // The third value tells whether the permanent map already leads from the page's handle to
        // this object; the expected logs want TRUE.
        Recorder::Add(m_name, PSN_SETACTIVE, FromHandlePermanent(m_hWnd) == this);
        // The base runs before the simulated entry below, so nothing it writes to the field can
        // replace the 9.
        BOOL r = CPropertyPage::OnSetActive();
        if (pressOk) {
            // Cleared before posting, so a later activation of the same page does not press OK
            // again.
            pressOk = false;
            SetDlgItemText(IDC_PAGEVALUE, "9");  // the user's entry
            ::PostMessageA(::GetParent(m_hWnd), PSM_PRESSBUTTON, PSBTN_OK, 0);
        }
        return r;
    }
    BOOL OnKillActive() override
    {
        Recorder::Add(m_name, PSN_KILLACTIVE);
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Recorder::Add(m_name, PSN_APPLY);
        return CPropertyPage::OnApply();
    }
};

TEST(Sheet, ModalSheetEndsWithOkAfterKillActiveAndApply)
{
    // The sheet is given the addresses of the pages; declared first, they are destroyed after it.
    CRecPage p1(IDD_PAGE1, "page1"), p2(IDD_PAGE2, "page2");
    p1.hasValue = true;
    p1.pressOk = true;
    CPropertySheet sheet("Einstellungen");
    sheet.AddPage(&p1);
    sheet.AddPage(&p2);
    EXPECT_EQ(2, sheet.GetPageCount());
    EXPECT_EQ(1, sheet.GetPageIndex(&p2));
    Recorder::Clear();
    EXPECT_EQ(IDOK, sheet.DoModal());
    // page2 is never shown, so it adds no entry, not even for the apply.
    const std::vector<Rec> expected = {
        {"page1", (UINT)PSN_SETACTIVE, TRUE}, {"page1", (UINT)PSN_KILLACTIVE, 0}, {"page1", (UINT)PSN_APPLY, 0}};
    EXPECT_EQ(expected, Recorder::Log());
    EXPECT_EQ(9, p1.m_nValue);  // read back by the kill-active exchange
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}

TEST(Sheet, ModelessSheetSwitchesPages)
{
    CRecPage p1(IDD_PAGE1, "page1"), p2(IDD_PAGE2, "page2");
    CPropertySheet sheet("Modeless");
    sheet.AddPage(&p1);
    sheet.AddPage(&p2);
    Recorder::Clear();
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | DS_MODALFRAME));
    ASSERT_NE(nullptr, sheet.m_hWnd);
    EXPECT_EQ(&sheet, CWnd::FromHandlePermanent(sheet.m_hWnd));
    EXPECT_EQ(&p1, sheet.GetActivePage());
    ASSERT_TRUE(sheet.SetActivePage(&p2));
    EXPECT_EQ(&p2, sheet.GetActivePage());
    EXPECT_EQ(1, sheet.GetActiveIndex());
    ASSERT_NE(nullptr, sheet.GetTabControl());
    EXPECT_EQ(2, sheet.GetTabControl()->GetItemCount());
    const std::vector<Rec> expected = {
        {"page1", (UINT)PSN_SETACTIVE, TRUE}, {"page1", (UINT)PSN_KILLACTIVE, 0}, {"page2", (UINT)PSN_SETACTIVE, TRUE}};
    EXPECT_EQ(expected, Recorder::Log());
    // Destroyed only after the log was compared, so notifications during closing cannot disturb
    // it.
    sheet.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// Common dialogs, taken over by the object: OnInitDialog runs in the system's dialog and
// ends it as a click would.
class CQuickColor : public CColorDialog {
public:
    using CColorDialog::CColorDialog;
    int button = IDOK;
    bool attached = false;
    BOOL OnInitDialog() override
    {
        attached = FromHandlePermanent(m_hWnd) == this;
        // Posted, not sent: the click is handled only after OnInitDialog has returned.
        PostMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, button));
        return TRUE;
    }
};

TEST(CommonDialogs, ColorDialogAnswersItsColorOrCancel)
{
    struct Case {
        int button;
        INT_PTR result;
    };
    const Case cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}};
    for (const Case& c : cases) {
        CQuickColor dlg(RGB(10, 200, 30), CC_FULLOPEN);
        dlg.button = c.button;
        EXPECT_EQ(c.result, dlg.DoModal());
        EXPECT_TRUE(dlg.attached);
        EXPECT_EQ(nullptr, dlg.m_hWnd);
        if (c.result == IDOK) {
            EXPECT_EQ(RGB(10, 200, 30), dlg.GetColor());
        }
    }
}

class CQuickFile : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    // Path to type into the dialog, set before DoModal; left empty, the dialog is cancelled
    // instead.
    CString name;
    bool attached = false;
    BOOL OnInitDialog() override
    {
        attached = FromHandlePermanent(m_hWnd) == this;
        if (!name.IsEmpty()) {
            // The file name field of the dialog, then OK.
            ::SetDlgItemTextA(m_hWnd, 0x47C /* cmb13 */, name);
            ::SetDlgItemTextA(m_hWnd, 0x480 /* edt1 */, name);
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, IDOK));
        } else {
            PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, IDCANCEL));
        }
        return TRUE;
    }
};

TEST(CommonDialogs, FileDialogGivesThePathOrCancel)
{
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    {
        CQuickFile dlg(FALSE, "telv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Telv-Dateien (*.telv)|*.telv|Alle Dateien (*.*)|*.*||");
        // The structure holds only a pointer, so dir has to outlive DoModal.
        dlg.m_ofn.lpstrInitialDir = dir;
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(dlg.attached);
    }
    CQuickFile dlg(FALSE, "telv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   "Telv-Dateien (*.telv)|*.telv|Alle Dateien (*.*)|*.*||");
    dlg.m_ofn.lpstrInitialDir = dir;
    CString full(dir);
    // GetTempPathA ends its result with a backslash, so the bare name can be appended directly.
    full += "messung";
    dlg.name = full;
    ASSERT_EQ(IDOK, dlg.DoModal());
    // The typed name has no extension, so the default one is added: "messung" becomes
    // "messung.telv".
    EXPECT_EQ(CString("messung.telv"), dlg.GetFileName());
    EXPECT_EQ(CString("telv"), dlg.GetFileExt());
    EXPECT_EQ(CString("messung"), dlg.GetFileTitle());
    POSITION pos = dlg.GetStartPosition();
    ASSERT_NE(nullptr, pos);
    CString first = dlg.GetNextPathName(pos);
    EXPECT_EQ(dlg.GetPathName(), first);
    // With a single selection the first call already returns the last path and sets pos to null.
    EXPECT_EQ(nullptr, pos);
}

}  // namespace
