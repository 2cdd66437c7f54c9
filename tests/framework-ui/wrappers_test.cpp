// The control wrappers set and read back what the controls hold.
#include "uitest.h"

namespace {

// Googletest builds a new fixture object per test, so the host window is fresh and child ids need
// to differ only within one test. The control wrappers are locals of the test body, so their
// destructors run before TearDown destroys the parent.
class WrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window classes must be registered before the first Create of a common control. The
        // Win95 set covers the list, tree, tab and similar controls; the IP address control needs
        // the separate internet set.
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES | ICC_USEREX_CLASSES};
        ::InitCommonControlsEx(&icc);
        ASSERT_TRUE(CreateTestWindow(host, "host", 400, 300));
    }
    void TearDown() override { host.DestroyWindow(); }
    CRect R() const { return CRect(0, 0, 200, 100); }
    CWnd host;
};

TEST_F(WrapperTest, RangesAndPositions)
{
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD, R(), &host, 1));
    // The range comes first because the control clips a position to its current range, and 1234
    // lies outside the default one.
    spin.SetRange32(-50, 5000);
    spin.SetPos(1234);
    int lo = 0, hi = 0;
    spin.GetRange32(lo, hi);
    EXPECT_EQ(-50, lo);
    EXPECT_EQ(5000, hi);
    EXPECT_EQ(1234, spin.GetPos32());

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, R(), &host, 2));
    progress.SetRange32(0, 400);
    progress.SetPos(300);
    progress.GetRange(lo, hi);
    EXPECT_EQ(400, hi);
    EXPECT_EQ(300, progress.GetPos());
    progress.SetStep(50);
    // 300 + 50 = 350 stays below the upper limit of 400, so the bar does not wrap round to its
    // start.
    progress.StepIt();
    EXPECT_EQ(350, progress.GetPos());

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | TBS_HORZ, R(), &host, 3));
    slider.SetRange(10, 90);
    slider.SetPos(95);  // clipped to the range
    EXPECT_EQ(10, slider.GetRangeMin());
    EXPECT_EQ(90, slider.GetRangeMax());
    EXPECT_EQ(90, slider.GetPos());

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | SBS_HORZ, R(), &host, 4));
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 40, 0};
    bar.SetScrollInfo(&si);
    // The thumb itself covers a page of 10, so the last position it can reach is 100 - (10 - 1) =
    // 91, not 100.
    EXPECT_EQ(91, bar.GetScrollLimit());
    EXPECT_EQ(40, bar.GetScrollPos());
}

TEST_F(WrapperTest, ListsAndTrees)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, R(), &host, 10));
    EXPECT_EQ(0, list.InsertColumn(0, "Name", LVCFMT_LEFT, 80));
    EXPECT_EQ(1, list.InsertColumn(1, "Wert", LVCFMT_RIGHT, 60));
    EXPECT_EQ(0, list.InsertItem(0, "Kanal"));
    EXPECT_TRUE(list.SetItemText(0, 1, "42"));
    EXPECT_TRUE(list.SetItemData(0, 0xBEEF));
    EXPECT_EQ(CString("Kanal"), list.GetItemText(0, 0));
    EXPECT_EQ(CString("42"), list.GetItemText(0, 1));
    EXPECT_EQ((DWORD_PTR)0xBEEF, list.GetItemData(0));
    ASSERT_NE(nullptr, list.GetHeaderCtrl());
    EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The position acts as a cursor: GetNextSelectedItem returns the item it stands on and moves
    // it to the next selected one. With a single row selected it is null after one call.
    POSITION pos = list.GetFirstSelectedItemPosition();
    ASSERT_NE(nullptr, pos);
    EXPECT_EQ(0, list.GetNextSelectedItem(pos));
    EXPECT_EQ(nullptr, pos);

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD, R(), &host, 11));
    HTREEITEM root = tree.InsertItem("Wurzel");
    HTREEITEM child = tree.InsertItem("Kind", root);
    tree.SetItemData(child, 7);
    EXPECT_EQ(child, tree.GetChildItem(root));
    EXPECT_EQ(root, tree.GetParentItem(child));
    EXPECT_EQ(CString("Kind"), tree.GetItemText(child));
    EXPECT_EQ((DWORD_PTR)7, tree.GetItemData(child));
    EXPECT_EQ(2u, tree.GetCount());

    CListBox lb;
    ASSERT_TRUE(lb.Create(WS_CHILD | LBS_SORT | LBS_HASSTRINGS, R(), &host, 12));
    lb.AddString("b");
    lb.AddString("a");
    CString s;
    lb.GetText(0, s);
    EXPECT_EQ(CString("a"), s);
    EXPECT_EQ(1, lb.FindStringExact(-1, "b"));

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, R(), &host, 13));
    combo.AddString("eins");
    combo.AddString("zwei");
    combo.SetCurSel(1);
    combo.GetLBText(combo.GetCurSel(), s);
    EXPECT_EQ(CString("zwei"), s);
}

TEST_F(WrapperTest, TextAndSpecialControls)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, R(), &host, 20));
    edit.SetWindowText("Hallo Welt");
    // The end index is exclusive: characters 6 to 9 are "Welt", which ReplaceSel then swaps for
    // "Telv".
    edit.SetSel(6, 10);
    int a = 0, b = 0;
    edit.GetSel(a, b);
    EXPECT_EQ(6, a);
    EXPECT_EQ(10, b);
    edit.ReplaceSel("Telv");
    CString s;
    edit.GetWindowText(s);
    EXPECT_EQ(CString("Hallo Telv"), s);
    // The limit restrains later typing only, so 5 is accepted although the edit already holds ten
    // characters.
    edit.SetLimitText(5);
    EXPECT_EQ(5u, edit.GetLimitText());

    CIPAddressCtrl ip;
    ASSERT_TRUE(ip.Create(WS_CHILD, R(), &host, 21));
    ip.SetAddress(192, 168, 1, 20);
    BYTE p1, p2, p3, p4;
    EXPECT_EQ(4, ip.GetAddress(p1, p2, p3, p4));
    EXPECT_EQ(192, p1);
    EXPECT_EQ(20, p4);

    CHotKeyCtrl hot;
    ASSERT_TRUE(hot.Create(WS_CHILD, R(), &host, 22));
    hot.SetHotKey('O', HOTKEYF_CONTROL | HOTKEYF_ALT);
    WORD vk = 0, mods = 0;
    hot.GetHotKey(vk, mods);
    EXPECT_EQ('O', vk);
    EXPECT_EQ(HOTKEYF_CONTROL | HOTKEYF_ALT, mods);

    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD, R(), &host, 23));
    tab.InsertItem(0, "Register");
    tab.InsertItem(1, "EEPROM");
    tab.SetCurSel(1);
    EXPECT_EQ(2, tab.GetItemCount());
    EXPECT_EQ(1, tab.GetCurSel());

    CStatusBarCtrl status;
    ASSERT_TRUE(status.Create(WS_CHILD, R(), &host, 24));
    // The entries are right edges, not widths: the first part ends at 100, and -1 stretches the
    // second to the window's border.
    int parts[] = {100, -1};
    ASSERT_TRUE(status.SetParts(2, parts));
    status.SetText("Bereit", 1, 0);
    EXPECT_EQ(CString("Bereit"), status.GetText(1));
    EXPECT_EQ(6, status.GetTextLength(1));

    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | ES_MULTILINE, R(), &host, 25));
    rich.SetWindowText("abc");
    EXPECT_EQ(3, rich.GetTextLength());
    rich.SetSel(1, 2);
    long s1 = 0, s2 = 0;
    rich.GetSel(s1, s2);
    EXPECT_EQ(1, s1);
    EXPECT_EQ(2, s2);

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4));
    // An icon loaded with a null instance is a shared system icon, so it is not destroyed here.
    // The image list keeps its own copy of the picture.
    EXPECT_EQ(0, images.Add(::LoadIconA(nullptr, IDI_APPLICATION)));
    EXPECT_EQ(1, images.GetImageCount());
    // Comparing addresses shows that the handle leads back to this very wrapper and not to a
    // temporary one.
    EXPECT_EQ(&images, CImageList::FromHandle(images.m_hImageList));

    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host));
    CStatic label;
    ASSERT_TRUE(label.Create("Etikett", WS_CHILD, CRect(0, 0, 50, 20), &host, 26));
    // The label's window identifies the tool. GetText and UpdateTipText below find it by the same
    // window, so the update replaces the text and the count stays 1.
    EXPECT_TRUE(tip.AddTool(&label, "Hilfe"));
    tip.GetText(s, &label);
    EXPECT_EQ(CString("Hilfe"), s);
    tip.UpdateTipText("Neu", &label);
    tip.GetText(s, &label);
    EXPECT_EQ(CString("Neu"), s);
    EXPECT_EQ(1, tip.GetToolCount());
}

// The common font dialog, taken over: the face and size are chosen as a user would, then OK.
class CQuickFont : public CFontDialog {
public:
    using CFontDialog::CFontDialog;
    // Filled while the dialog initialises. It stays empty if the third entry is absent or its name
    // too long, which the test's IsEmpty check reports.
    CString chosenFace;
    void Choose(int id, int index)
    {
        HWND combo = ::GetDlgItem(m_hWnd, id);
        ::SendMessageA(combo, CB_SETCURSEL, (WPARAM)index, 0);
        // CB_SETCURSEL does not notify the parent, so the selection change a user's click would
        // cause is sent by hand. SendMessage returns only after the dialog has handled it.
        SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
    }
    BOOL OnInitDialog() override
    {
        // The face list depends on the fonts installed: take its third entry.
        HWND faces = ::GetDlgItem(m_hWnd, 0x470 /* cmb1 */);
        char face[LF_FACESIZE] = "";
        // The reported length excludes the terminating null, so "less than" leaves room for it: at
        // most 31 characters plus the null in 32 bytes.
        if (::SendMessageA(faces, CB_GETLBTEXTLEN, 2, 0) < LF_FACESIZE)
            ::SendMessageA(faces, CB_GETLBTEXT, 2, (LPARAM)face);
        chosenFace = face;
        Choose(0x470, 2);
        HWND sizes = ::GetDlgItem(m_hWnd, 0x472 /* cmb3 */);
        // The index of "12" is looked up only after the face change has been handled, so it fits
        // the size list as it then stands.
        Choose(0x472, (int)::SendMessageA(sizes, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"12"));
        // Posted, not sent: OK is then processed from the message loop, after OnInitDialog has
        // returned and the dialog is fully set up.
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, IDOK));
        return TRUE;
    }
};

TEST_F(WrapperTest, FontDialogAnswersTheChosenFont)
{
    LOGFONTA lf{};
    CClientDC dc(nullptr);
    // A negative height asks for character height in pixels. At 96 dots per inch, 12 points give
    // 12 * 96 / 72 = 16, hence -16.
    lf.lfHeight = -::MulDiv(12, dc.GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = FW_BOLD;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    CQuickFont dlg(&lf, CF_SCREENFONTS);
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(dlg.chosenFace.IsEmpty());
    EXPECT_EQ(dlg.chosenFace, dlg.GetFaceName());
    // The size is counted in tenths of a point, so the chosen "12" comes back as 120.
    EXPECT_EQ(120, dlg.GetSize());
    LOGFONTA chosen{};
    dlg.GetCurrentFont(&chosen);  // after the run: the answer in the object
    EXPECT_EQ(dlg.chosenFace, CString(chosen.lfFaceName));
}

}  // namespace
