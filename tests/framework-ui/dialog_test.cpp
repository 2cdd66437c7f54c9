// Dialogs: resource templates with initialisation data, the modal loop, data exchange,
// owner draw through reflection, modeless pre-translation, templates in memory.
#include "uitest.h"
#include "uitest_res.h"
#include <memory>

namespace {

// An owner-drawn button: the first drawing clicks OK, so the modal run ends only after
// the dialog was really shown and painted.
class COwnerDrawButton : public CButton {
public:
    std::vector<Rec> draws;
    void DrawItem(LPDRAWITEMSTRUCT d) override
    {
        draws.push_back({"draw", d->CtlID, d->itemAction});
        CDC* dc = CDC::FromHandle(d->hDC);
        dc->FillSolidRect(&d->rcItem, RGB(0, 128, 0));
        if (draws.size() == 1) {
            HWND hDlg = ::GetParent(m_hWnd);
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, IDOK));
        }
    }
};

class CComboDialog : public CDialog {
public:
    CComboDialog() : CDialog(IDD_COMBO) {}
    COwnerDrawButton m_button;
    CComboBox m_combo;
    int m_nKind = 2;
    int m_nValue = 17;
    std::vector<CString> comboItems, listItems;

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_ODBUTTON, m_button);
        DDX_Control(pDX, IDC_KIND, m_combo);
        DDX_CBIndex(pDX, IDC_KIND, m_nKind);
        DDX_Text(pDX, IDC_VALUE, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 0, 100);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (int i = 0; i < m_combo.GetCount(); i++) {
            CString s;
            m_combo.GetLBText(i, s);
            comboItems.push_back(s);
        }
        CListBox* list = static_cast<CListBox*>(GetDlgItem(IDC_ITEMS));
        for (int i = 0; i < list->GetCount(); i++) {
            CString s;
            list->GetText(i, s);
            listItems.push_back(s);
        }
        // The user changes the selection and the value before the click.
        m_combo.SetCurSel(1);
        SetDlgItemText(IDC_VALUE, "42");
        SetTimer(1, 20000, nullptr);  // guard: a dialog that is never painted ends as a failure
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR) { EndDialog(-2); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CComboDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(Dialog, ResourceTemplateWithInitDataEndsOnPostedClickAfterOwnerDraw)
{
    CComboDialog dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    // Initialisation data: the combo and the list box were filled from the type-240 resource.
    const std::vector<CString> combo = {"Messdaten", "Rohdaten", "\xDC" "berblick"};
    const std::vector<CString> list = {"erste Zeile", "zweite \"Zeile\""};
    EXPECT_EQ(combo, dlg.comboItems);
    EXPECT_EQ(list, dlg.listItems);
    // Data exchange ran both ways: index 2 shown at start, the changed values read at OK.
    EXPECT_EQ(1, dlg.m_nKind);
    EXPECT_EQ(42, dlg.m_nValue);
    // DDX_Control subclassed the button, whose DrawItem came by reflection.
    ASSERT_FALSE(dlg.m_button.draws.empty());
    EXPECT_EQ((Rec{"draw", IDC_ODBUTTON, ODA_DRAWENTIRE}), dlg.m_button.draws.front());
    // Everything is detached after the modal run.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, dlg.m_button.m_hWnd);
}

TEST(Dialog, MissingTemplateGivesMinusOne)
{
    CDialog dlg(4711);
    EXPECT_EQ(-1, dlg.DoModal());
    CDialog modeless;
    EXPECT_FALSE(modeless.Create(4711));
}

// ---------------------------------------------------------------------------------------
// Validation failure: the message goes through the application's message box, UpdateData
// answers FALSE and the value stays.
class CQuietApp : public CWinApp {
public:
    CQuietApp() : CWinApp("FrameworkUiTests") {}
    std::vector<CString> boxes;
    int DoMessageBox(LPCTSTR prompt, UINT, UINT) override
    {
        boxes.push_back(prompt);
        return IDOK;
    }
};

class CValueDialog : public CDialog {
public:
    int m_nValue = 5;
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_VALUE, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 0, 100);
    }
};

TEST(Dialog, DataExchangeValidatesAndReportsThroughTheApplication)
{
    CQuietApp app;
    CValueDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_COMBO));
    EXPECT_EQ(CString("5"), [&] { CString s; dlg.GetDlgItemText(IDC_VALUE, s); return s; }());
    struct Case {
        const char* text;
        BOOL ok;
        int value;
        size_t boxes;
    };
    // A number that parses is taken before its range is checked; text that does not parse
    // leaves the member as it was.
    const Case cases[] = {
        {"100", TRUE, 100, 0}, {" 7 ", TRUE, 7, 0}, {"101", FALSE, 101, 1}, {"abc", FALSE, 101, 2},
        {"", FALSE, 101, 3},   {"-1", FALSE, -1, 4}, {"0", TRUE, 0, 4},
    };
    for (const Case& c : cases) {
        dlg.SetDlgItemText(IDC_VALUE, c.text);
        EXPECT_EQ(c.ok, dlg.UpdateData(TRUE)) << c.text;
        EXPECT_EQ(c.value, dlg.m_nValue) << c.text;
        EXPECT_EQ(c.boxes, app.boxes.size()) << c.text;
    }
    ASSERT_EQ(4u, app.boxes.size());
    EXPECT_EQ(CString("Bitte geben Sie eine ganze Zahl zwischen 0 und 100 ein."), app.boxes[0]);
    EXPECT_EQ(CString("Bitte geben Sie eine ganze Zahl ein."), app.boxes[1]);
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// Pre-translation walks from the target up to its top-level window, a modeless dialog.
class CRecEdit : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_APP)
            Recorder::Add("edit", pMsg->message, (UINT)pMsg->wParam);
        return FALSE;
    }
};

class CModelessDialog : public CDialog {
public:
    CRecEdit m_edit;
    bool consume = false;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_NAME, m_edit); }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_APP)
            Recorder::Add("dialog", pMsg->message, (UINT)pMsg->wParam);
        if (consume)
            return TRUE;
        return CDialog::PreTranslateMessage(pMsg);
    }
};

class COwnerWnd : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_APP)
            Recorder::Add("owner", pMsg->message, (UINT)pMsg->wParam);
        return FALSE;
    }
};

TEST(Dialog, PreTranslateWalksFromTheTargetUpToTheModelessTopLevelDialog)
{
    COwnerWnd owner;
    ASSERT_TRUE(CreateTestWindow(owner));
    CModelessDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_MODELESS, &owner));
    EXPECT_EQ(owner.m_hWnd, ::GetWindow(dlg.m_hWnd, GW_OWNER));
    struct Case {
        HWND target;
        bool consume;
        std::vector<Rec> expected;
        const char* text;  // what the edit shows afterwards
    };
    const Case cases[] = {
        {dlg.m_edit.m_hWnd, false, {{"edit", WM_APP, 1}, {"dialog", WM_APP, 1}}, ""},
        {dlg.m_hWnd, false, {{"dialog", WM_APP, 2}}, ""},
        {dlg.m_edit.m_hWnd, true, {{"edit", WM_KEYDOWN, 'A'}, {"dialog", WM_KEYDOWN, 'A'}}, ""},
        {owner.m_hWnd, false, {{"owner", WM_APP, 3}}, ""},
    };
    UINT n = 1;
    for (const Case& c : cases) {
        Recorder::Clear();
        dlg.consume = c.consume;
        if (c.expected.front().msg == WM_KEYDOWN)
            ::PostMessageA(c.target, WM_KEYDOWN, 'A', 0x001E0001);
        else
            ::PostMessageA(c.target, WM_APP, n++, 0);
        PumpPending();
        EXPECT_EQ(c.expected, Recorder::Log());
        CString text;
        dlg.m_edit.GetWindowText(text);
        EXPECT_EQ(CString(c.text), text);  // the consumed key never reached the edit
    }
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// Templates: the font of classic and extended templates, read and changed; a changed
// template still creates its dialog with all controls.
int CountChildren(HWND h)
{
    int n = 0;
    for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        n++;
    return n;
}

TEST(Dialog, TemplateFontOfClassicAndExtendedTemplates)
{
    struct Case {
        UINT id;
        const char* face;
        WORD size;
        bool ex;
        int controls;
    };
    const Case cases[] = {
        {IDD_COMBO, "MS Shell Dlg", 8, true, 6},
        {IDD_MODELESS, "Tahoma", 8, true, 2},
        {IDD_CLASSIC, "Arial", 10, false, 2},
    };
    for (const Case& c : cases) {
        CDialogTemplate t;
        ASSERT_TRUE(t.Load(MAKEINTRESOURCEA(c.id))) << c.id;
        auto* p = static_cast<const DLGTEMPLATE*>(::GlobalLock(t.m_hTemplate));
        EXPECT_EQ(c.ex, CDialogTemplate::IsDialogEx(p) != 0);
        ::GlobalUnlock(t.m_hTemplate);
        CString face;
        WORD size = 0;
        ASSERT_TRUE(t.GetFont(face, size));
        EXPECT_EQ(CString(c.face), face);
        EXPECT_EQ(c.size, size);
        const DWORD before = t.m_dwTemplateSize;
        ASSERT_TRUE(t.SetFont("Courier New", 12));
        ASSERT_TRUE(t.GetFont(face, size));
        EXPECT_EQ(CString("Courier New"), face);
        EXPECT_EQ(12, size);
        EXPECT_NE(before, t.m_dwTemplateSize);
        SIZE du;
        t.GetSizeInDialogUnits(&du);
        EXPECT_GT(du.cx, 0);
        // The changed template creates the dialog with every control.
        p = static_cast<const DLGTEMPLATE*>(::GlobalLock(t.m_hTemplate));
        CDialog dlg;
        EXPECT_TRUE(dlg.CreateIndirect(p));
        ::GlobalUnlock(t.m_hTemplate);
        ASSERT_NE(nullptr, dlg.m_hWnd);
        EXPECT_EQ(c.controls, CountChildren(dlg.m_hWnd));
        LOGFONTA lf{};
        ::GetObjectA((HFONT)dlg.SendMessage(WM_GETFONT), sizeof lf, &lf);
        EXPECT_STREQ("Courier New", lf.lfFaceName);
        dlg.DestroyWindow();
    }
    // Garbage is refused, not read past its end.
    const BYTE junk[10] = {1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    CDialogTemplate bad;
    EXPECT_FALSE(bad.SetTemplate(reinterpret_cast<const DLGTEMPLATE*>(junk), sizeof junk));
}

// An in-memory template with initialisation data in memory, and a child dialog (DS_CONTROL)
// inside another window.
TEST(Dialog, IndirectTemplateWithInitDataAndChildDialog)
{
    // Classic template: popup with one list box (id 7), no font.
    struct alignas(4) {
        DLGTEMPLATE dt;
        WORD menu, cls, title;  // 18 + 6 bytes: the item starts DWORD-aligned
        DLGITEMTEMPLATE item;
        WORD clsOrd[2];
        WORD text;
        WORD extra;
    } tmpl{};
    tmpl.dt.style = WS_POPUP;
    tmpl.dt.cdit = 1;
    tmpl.dt.cx = 100;
    tmpl.dt.cy = 60;
    tmpl.item.style = WS_CHILD | WS_VISIBLE | LBS_NOTIFY;
    tmpl.item.cx = 80;
    tmpl.item.cy = 40;
    tmpl.item.id = 7;
    tmpl.clsOrd[0] = 0xFFFF;
    tmpl.clsOrd[1] = 0x0083;  // list box
    // Records: id 7, LB_ADDSTRING (old code 0x401), "eins"; id 7, 0x401, "zwei"; a record for
    // an unknown message that is skipped; end.
    const BYTE init[] = {7, 0, 0x01, 0x04, 5, 0, 0, 0, 'e', 'i', 'n', 's', 0,
                         7, 0, 0x01, 0x04, 5, 0, 0, 0, 'z', 'w', 'e', 'i', 0,
                         7, 0, 0x99, 0x00, 2, 0, 0, 0, 'x', 0,
                         0, 0};
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&tmpl.dt, nullptr, (void*)init));
    EXPECT_EQ(2, dlg.SendDlgItemMessage(7, LB_GETCOUNT));
    char buf[16] = "";
    dlg.SendDlgItemMessage(7, LB_GETTEXT, 1, (LPARAM)buf);
    EXPECT_STREQ("zwei", buf);

    // A child dialog from a resource, inside the first dialog.
    CDialog child;
    ASSERT_TRUE(child.Create(IDD_CHILD, &dlg));
    EXPECT_EQ(dlg.m_hWnd, ::GetParent(child.m_hWnd));
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    EXPECT_EQ(1, child.SendDlgItemMessage(1021, LB_GETCOUNT));  // its own initialisation data
    CRect r(0, 0, 4, 8);
    child.MapDialogRect(&r);
    EXPECT_GT(r.right, 0);
    child.DestroyWindow();
    dlg.DestroyWindow();
}

}  // namespace
