// Resource dialogs: templates through the resource manager, property-sheet font
// substitution, initialisation data, dialog units.
#include <gtest/gtest.h>

#include <ExtResDialog.h>
#include <ExtResourceManager.h>

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "cmdtest_res.h"

namespace {

// The result of GetFont is not looked at. Face and size start as empty and 0, so a template
// without a readable font shows up as a mismatch in the caller's comparison.
CString FaceOf(const std::vector<BYTE>& tmpl, WORD* pSize = nullptr)
{
    CString face;
    WORD size = 0;
    CDialogTemplate::GetFont(reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), face, size);
    if (pSize != nullptr)
        *pSize = size;
    return face;
}

// Looks in the test executable itself (null module). The pointer refers to the loaded module's own
// data, so callers neither free nor change it; an id without a dialog template gives null.
const DLGTEMPLATE* Resource(UINT id)
{
    HRSRC h = ::FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_DIALOG);
    return h != nullptr ? static_cast<const DLGTEMPLATE*>(::LockResource(::LoadResource(nullptr, h)))
                        : nullptr;
}

TEST(ResDialog, FontSubstitutionKeepsShellDlgAndReplacesSansSerif)
{
    CString sheetFace;
    WORD sheetSize = 0;
    ASSERT_TRUE(CExtResPP::stat_GetPropSheetFont(sheetFace, sheetSize, false));
    ASSERT_FALSE(sheetFace.IsEmpty());
    // The first call decides for both kinds.
    CString wizardFace;
    WORD wizardSize = 0;
    ASSERT_TRUE(CExtResPP::stat_GetPropSheetFont(wizardFace, wizardSize, true));
    EXPECT_STREQ(sheetFace, wizardFace);
    ASSERT_EQ(8, sheetSize) << "the table below assumes the 8-point sheet font";

    // The face pointers refer to the buffer of sheetFace, so that string must stay unchanged while
    // the rows are in use.
    struct Row { UINT id; const char* face; };
    const Row rows[] = {
        {IDD_FONT_SHELL, sheetFace == "MS Shell Dlg" ? "MS Shell Dlg" : static_cast<LPCSTR>(sheetFace)},
        {IDD_FONT_SANS, sheetFace},
        {IDD_FONT_ARIAL, "Arial"},
    };
    for (const Row& r : rows) {
        std::vector<BYTE> copy;
        // The result is true for the Arial template as well, whose face stays, so it does not tell
        // whether a font was replaced. The adjusted template goes to the copy; the resource is
        // passed as const.
        ASSERT_TRUE(CExtResDlg::SubstituteDialogFont(Resource(r.id), copy)) << r.id;
        WORD size = 0;
        EXPECT_STREQ(r.face, FaceOf(copy, &size)) << r.id;
        EXPECT_EQ(8, size) << r.id;
    }
    // A template in "MS Shell Dlg" stays byte for byte the same.
    std::vector<BYTE> copy;
    CExtResDlg::SubstituteDialogFont(Resource(IDD_FONT_SHELL), copy);
    if (sheetFace == "MS Shell Dlg") {
        // The sizes must agree first, because memcmp reads copy.size() bytes from the resource
        // too.
        ASSERT_EQ(CDialogTemplate::GetTemplateSize(Resource(IDD_FONT_SHELL)), copy.size());
        EXPECT_EQ(0, std::memcmp(copy.data(), Resource(IDD_FONT_SHELL), copy.size()));
    }
    EXPECT_FALSE(CExtResDlg::SubstituteDialogFont(nullptr, copy));
}

TEST(ResDialog, CreatedDialogsUseTheAdjustedFont)
{
    CString sheetFace;
    WORD sheetSize = 0;
    ASSERT_TRUE(CExtResPP::stat_GetPropSheetFont(sheetFace, sheetSize, false));
    struct Row { UINT id; const char* face; };
    const Row rows[] = {{IDD_FONT_SANS, sheetFace}, {IDD_FONT_ARIAL, "Arial"}};
    for (const Row& r : rows) {
        CExtResDlg dlg;
        ASSERT_TRUE(dlg.Create(r.id, nullptr)) << r.id;
        ASSERT_NE(nullptr, dlg.GetSafeHwnd());
        // The font belongs to the dialog, so the test only reads its description and does not
        // delete the handle.
        HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(dlg.GetSafeHwnd(), WM_GETFONT, 0, 0));
        LOGFONTA lf = {};
        ASSERT_NE(0, ::GetObjectA(hFont, sizeof(lf), &lf));
        EXPECT_STREQ(r.face, lf.lfFaceName) << r.id;
        // MapDialogRect counts x in quarters and y in eighths of the font's base units. With a
        // base width of 6 pixels, 1000 units would become 1000 * 6 / 4 = 1500 pixels, so the
        // result depends on the font really in use.
        RECT rc = {0, 0, 1000, 1000};
        ::MapDialogRect(dlg.GetSafeHwnd(), &rc);
        EXPECT_EQ(rc.right, dlg.DialogUnitsToPixelsX(1000));
        EXPECT_EQ(rc.bottom, dlg.DialogUnitsToPixelsY(1000));
        // Smaller lengths convert as the system maps them for this dialog's font.
        for (int n : {1, 3, 7, 10, 250}) {
            // Short lengths bring out the rounding: at a base width of 6, 3 units are 4.5 pixels,
            // and both conversions must settle on the same whole number.
            RECT small = {0, 0, n, n};
            ::MapDialogRect(dlg.GetSafeHwnd(), &small);
            EXPECT_EQ(small.right, dlg.DialogUnitsToPixelsX(n)) << n;
            EXPECT_EQ(small.bottom, dlg.DialogUnitsToPixelsY(n)) << n;
        }
        EXPECT_EQ(nullptr, dlg.GetKindName());
        dlg.DestroyWindow();
    }
    // An id without a template fails without a window: Create returns false, and DoModal answers
    // -1, which cannot be mistaken for a button id such as IDOK.
    CExtResDlg missing;
    EXPECT_FALSE(missing.Create(4242, nullptr));
    CExtResDlg missingModal(4242);
    EXPECT_EQ(-1, missingModal.DoModal());
}

// Ends from inside OnInitDialog, so a modal run returns without user input. What the test wants to
// know about the window is copied into a member, since the window is gone when DoModal returns.
class EndsItself : public CExtResDlg
{
public:
    EndsItself() : CExtResDlg(IDD_FONT_SANS) {}
    BOOL OnInitDialog() override
    {
        CExtResDlg::OnInitDialog();
        m_initFace = "";
        HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        // Zeroed, so that a failing GetObject leaves an empty face name and the comparison in the
        // test fails.
        LOGFONTA lf = {};
        ::GetObjectA(hFont, sizeof(lf), &lf);
        m_initFace = lf.lfFaceName;
        EndDialog(IDOK);
        return TRUE;
    }
    CString m_initFace;
};

TEST(ResDialog, ModalRunThroughTheResourceManager)
{
    CString sheetFace;
    WORD sheetSize = 0;
    CExtResPP::stat_GetPropSheetFont(sheetFace, sheetSize, false);
    EndsItself dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ(sheetFace, dlg.m_initFace);
    EXPECT_EQ(nullptr, dlg.GetSafeHwnd());
    // Modeless: a dialog that ends itself leaves no window and still reports success.
    EndsItself modeless;
    EXPECT_TRUE(modeless.Create(IDD_FONT_SANS, nullptr));
    EXPECT_EQ(nullptr, modeless.GetSafeHwnd());
}

// Window procedure of the counting child. The counter is an int owned by the test, reached through
// the window property "iu"; until that property is set, the message is swallowed without being
// counted.
LRESULT CALLBACK CountInitialUpdate(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == 0x0364) {
        auto n = reinterpret_cast<int*>(::GetPropA(h, "iu"));
        if (n != nullptr)
            ++*n;
        return 0;
    }
    if (m == LB_ADDSTRING)
        return -1;   // refuses every entry
    return ::DefWindowProcA(h, m, w, l);
}

// Appends one record without padding: control id (2 bytes), message (2), text length (4), then the
// text. The length includes the closing zero, so "Eins" has length 5 and its record takes 2 + 2 +
// 4 + 5 = 13 bytes.
void AddRecord(std::vector<BYTE>& v, WORD ctrl, WORD msg, const char* text)
{
    const DWORD len = static_cast<DWORD>(std::strlen(text) + 1);
    const BYTE* p = reinterpret_cast<const BYTE*>(&ctrl);
    v.insert(v.end(), p, p + 2);
    p = reinterpret_cast<const BYTE*>(&msg);
    v.insert(v.end(), p, p + 2);
    p = reinterpret_cast<const BYTE*>(&len);
    v.insert(v.end(), p, p + 4);
    v.insert(v.end(), text, text + len);
}

TEST(ResDialog, InitialisationDataFillsListsAndIsBounded)
{
    // A plain hidden window stands in for the dialog: the records address their targets by child
    // id, so no dialog template is needed.
    HWND dlg = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND list = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 50, 50, dlg,
                                  reinterpret_cast<HMENU>(IDC_LIST), nullptr, nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountInitialUpdate;
    wc.lpszClassName = "CmdTestInitialUpdate";
    ::RegisterClassA(&wc);
    HWND counter = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 5, 5, dlg,
                                     reinterpret_cast<HMENU>(998), nullptr, nullptr);
    // The child window keeps the address of this local variable, so the windows are destroyed
    // before the function returns.
    int updates = 0;
    ::SetPropA(counter, "iu", reinterpret_cast<HANDLE>(&updates));

    std::vector<BYTE> data;
    AddRecord(data, IDC_LIST, 0x0401, "Eins");          // translated to LB_ADDSTRING
    AddRecord(data, IDC_LIST, 0x0777, "skipped");       // unknown message
    AddRecord(data, IDC_LIST, LB_ADDSTRING, "Zwei");
    // A zero word in the place of the next control id closes the list.
    data.push_back(0);
    data.push_back(0);
    EXPECT_TRUE(CExtResDlg::ExecuteDlgInitData(dlg, data.data(), static_cast<DWORD>(data.size())));
    // "Eins" and "Zwei" arrive. The unknown message between them is passed over and does not end
    // the walk.
    EXPECT_EQ(2, ::SendMessageA(list, LB_GETCOUNT, 0, 0));
    // The broadcast comes once for the whole call, not once for each record.
    EXPECT_EQ(1, updates);

    // A record whose length runs past the block stops the walk there.
    std::vector<BYTE> cut;
    AddRecord(cut, IDC_LIST, LB_ADDSTRING, "Drei");
    // Bytes 4 and 5 are the low half of the length field, which follows the two words. The length
    // 5 turns into 0xFFFF = 65535, far beyond the 13 bytes of the block.
    cut[4] = 0xFF;
    cut[5] = 0xFF;
    // Stopping at a damaged record still counts as success: the list keeps its 2 entries, and the
    // broadcast goes out, raising the count to 2.
    EXPECT_TRUE(CExtResDlg::ExecuteDlgInitData(dlg, cut.data(), static_cast<DWORD>(cut.size())));
    EXPECT_EQ(2, ::SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(2, updates);

    // A control that refuses (a send answering -1) ends without the broadcast.
    std::vector<BYTE> refused;
    // The target is the counting child, id 998, whose window procedure answers LB_ADDSTRING with
    // -1.
    AddRecord(refused, 998, LB_ADDSTRING, "niemand");
    refused.push_back(0);
    refused.push_back(0);
    EXPECT_FALSE(CExtResDlg::ExecuteDlgInitData(dlg, refused.data(), static_cast<DWORD>(refused.size())));
    EXPECT_EQ(2, updates);
    // Without data only the broadcast.
    EXPECT_TRUE(CExtResDlg::ExecuteDlgInitData(dlg, nullptr, 0));
    EXPECT_EQ(3, updates);
    ::DestroyWindow(dlg);
}

TEST(ResDialog, InitialisationDataReachesComboBoxesInTheirOwnMessages)
{
    // Registers the ComboBoxEx window class; without it the creation of the second combo box below
    // could fail.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_USEREX_CLASSES};
    ASSERT_TRUE(::InitCommonControlsEx(&icc));
    HWND dlg = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    // There is no CBS_SORT, so entries keep the order of the records: "Rot" stays at index 0
    // although "Gruen" sorts before it.
    HWND combo = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 100, dlg,
                                   reinterpret_cast<HMENU>(701), nullptr, nullptr);
    HWND comboEx = ::CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | CBS_DROPDOWNLIST, 0, 30, 80, 100,
                                     dlg, reinterpret_cast<HMENU>(702), nullptr, nullptr);
    ASSERT_NE(nullptr, combo);
    ASSERT_NE(nullptr, comboEx);
    struct Row { WORD ctrl; WORD msg; const char* text; };
    const Row rows[] = {
        {701, 0x0403, "Rot"},          // the resource form of CB_ADDSTRING
        {701, CB_ADDSTRING, "Gruen"},  // given directly
        {702, 0x1234, "Blau"},         // the resource form of CBEM_INSERTITEM: appended
        {702, 0x1234, "Gelb"},
        {701, 0x0402, "skipped"},      // no message of the translation table
    };
    std::vector<BYTE> data;
    for (const Row& r : rows)
        AddRecord(data, r.ctrl, r.msg, r.text);
    data.push_back(0);
    data.push_back(0);
    EXPECT_TRUE(CExtResDlg::ExecuteDlgInitData(dlg, data.data(), static_cast<DWORD>(data.size())));
    struct Expect { HWND h; int index; const char* text; };
    const Expect expected[] = {
        {combo, 0, "Rot"}, {combo, 1, "Gruen"}, {comboEx, 0, "Blau"}, {comboEx, 1, "Gelb"},
    };
    // Exactly two each: the record with message 0x0402 must not add a third entry to the plain
    // combo box.
    EXPECT_EQ(2, ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(2, ::SendMessageA(comboEx, CB_GETCOUNT, 0, 0));
    for (const Expect& e : expected) {
        char text[32] = "";
        COMBOBOXEXITEMA item = {};
        // The two classes are read back differently. CBEM_GETITEM is told the size of the buffer,
        // while CB_GETLBTEXT is not, so the 32 bytes must hold the longest text in the table plus
        // its closing zero.
        if (e.h == comboEx) {
            item.mask = CBEIF_TEXT;
            item.iItem = e.index;
            item.pszText = text;
            item.cchTextMax = sizeof(text);
            ASSERT_TRUE(::SendMessageA(comboEx, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        } else {
            ::SendMessageA(combo, CB_GETLBTEXT, e.index, reinterpret_cast<LPARAM>(text));
        }
        EXPECT_STREQ(e.text, text) << e.index;
    }
    ::DestroyWindow(dlg);
}

} // namespace

namespace {

// Gives the dialog's own consent to mirroring. The test shows that a plain CExtResDlg withholds
// it.
class RtlDialog : public CExtResDlg
{
public:
    bool AllowsRtlLayout() const override { return true; }
};

TEST(ResDialog, RightToLeftOnlyForDialogsThatAllowIt)
{
    CExtResourceManager* pRM = g_ResourceManager.GetResourceManager();
    // The resource manager is shared by the whole process. The earlier layout is kept and put back
    // at the end, so that later tests do not get mirrored dialogs.
    const DWORD old = pRM->SetLangLayout(1);
    struct Row { bool allows; bool rtl; };
    const Row rows[] = {{false, false}, {true, true}};
    for (const Row& r : rows) {
        CExtResDlg plain;
        RtlDialog mirrored;
        // Both objects exist in each round, but only the chosen one gets a window. The layout is
        // set before Create because the extended style is read right after it.
        CExtResDlg& dlg = r.allows ? static_cast<CExtResDlg&>(mirrored) : plain;
        ASSERT_TRUE(dlg.Create(IDD_FONT_SHELL, nullptr));
        EXPECT_EQ(r.rtl, (::GetWindowLongA(dlg.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
            << r.allows;
        dlg.DestroyWindow();
    }
    // The counterpart: consent alone is not enough. With layout 0 even a dialog that allows
    // mirroring is created without WS_EX_LAYOUTRTL.
    pRM->SetLangLayout(0);
    RtlDialog notNow;
    ASSERT_TRUE(notNow.Create(IDD_FONT_SHELL, nullptr));
    EXPECT_EQ(0, ::GetWindowLongA(notNow.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    notNow.DestroyWindow();
    pRM->SetLangLayout(old);
}

} // namespace
