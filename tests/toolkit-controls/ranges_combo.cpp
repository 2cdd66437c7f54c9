// The themed combo box: the extended edge it drops, its colour answers, the drop button's
// side, the keyboard that skips disabled items and the parent's notifications, the edit
// hook's state and colours, and the item records (also for items from the dialog template).
#include <gtest/gtest.h>

#include <CExtComboBox.h>
#include <CExtEdit.h>
#include <ExtResizableDialog.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ranges_res.h"

using namespace ctltest;

namespace {

const COLORREF GREEN_RANGESCOMBO = RGB(0, 200, 0), CANVAS = RGB(1, 2, 3);

// The default processing of a list's character request finds the item by its first letter.
class CharToItemCombo : public CExtComboBox
{
protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CHARTOITEM)
            return FindString(-1, CString(static_cast<char>(LOWORD(wParam))));
        return CExtComboBox::DefWindowProc(message, wParam, lParam);
    }
};

class ComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(IDD_COMBOS));
        Pump(dlg.m_hDlg);
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        Pump(nullptr);
    }
    HWND Item(UINT nID) const { return ::GetDlgItem(dlg.m_hDlg, nID); }
    // The colours a colour request of the system control leaves in a DC and the brush.
    struct Answer { COLORREF text, back; HBRUSH brush; };
    Answer Ask(HWND hFrom, UINT nMessage)
    {
        HDC hDC = ::CreateCompatibleDC(nullptr);
        ::SetTextColor(hDC, CANVAS);
        ::SetBkColor(hDC, CANVAS);
        Answer a;
        a.brush = reinterpret_cast<HBRUSH>(::SendMessageA(::GetParent(hFrom), nMessage,
                                                          reinterpret_cast<WPARAM>(hDC),
                                                          reinterpret_cast<LPARAM>(hFrom)));
        a.text = ::GetTextColor(hDC);
        a.back = ::GetBkColor(hDC);
        ::DeleteDC(hDC);
        return a;
    }
    // Dark (arrow glyph) pixels in a band of columns of the combo's printed picture.
    static int DarkIn(const Picture& p, int xFrom, int xTo)
    {
        return p.Count(::GetSysColor(COLOR_BTNTEXT), RECT{xFrom, 0, xTo, p.Height()});
    }

    PaintManagerScope pm{new CExtPaintManager};
    TestDialog dlg;
};

TEST_F(ComboTest, DropsTheExtendedEdgeAtItsFirstPaintAndPutsTheButtonOnTheRightSide)
{
    CExtComboBox list, right;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_CB_LIST, &dlg));
    ASSERT_TRUE(right.SubclassDlgItem(IDC_CB_RIGHT, &dlg));
    // The system combo drops the edge of its template; a program may set it afterwards.
    ::SetWindowLongA(list.GetSafeHwnd(), GWL_EXSTYLE, list.GetExStyle() | WS_EX_CLIENTEDGE);
    ::SetWindowPos(list.GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ASSERT_NE(0u, list.GetExStyle() & WS_EX_CLIENTEDGE);
    list.Invalidate();
    list.UpdateWindow();
    EXPECT_EQ(0u, list.GetExStyle() & 0x20201);

    const int cxButton = ::GetSystemMetrics(SM_CXHTHUMB) + 2;
    const Picture pList = Picture::Of(list.GetSafeHwnd());
    const Picture pRight = Picture::Of(right.GetSafeHwnd());
    pRight.Save(ProgramFolder() + "combo_right.bmp");
    const int w = pList.Width();
    EXPECT_GT(DarkIn(pList, w - cxButton, w), 0);
    EXPECT_EQ(0, DarkIn(pList, 0, w - cxButton));
    EXPECT_GT(DarkIn(pRight, 0, cxButton), 0);
    EXPECT_EQ(0, DarkIn(pRight, cxButton, pRight.Width()));
}

TEST_F(ComboTest, ColourAnswerFollowsTheEnabledStateAndTheUserBackground)
{
    CExtComboBox list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_CB_LIST, &dlg));
    HWND h = list.GetSafeHwnd();
    const Answer on = Ask(h, WM_CTLCOLORSTATIC);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), on.text);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), on.back);
    ASSERT_NE(nullptr, on.brush);
    // The same brush while the colour stays.
    EXPECT_EQ(on.brush, Ask(h, WM_CTLCOLOREDIT).brush);
    list.EnableWindow(FALSE);
    const Answer off = Ask(h, WM_CTLCOLORSTATIC);
    EXPECT_EQ(::GetSysColor(COLOR_GRAYTEXT), off.text);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), off.back);
    list.SetBkColor(GREEN_RANGESCOMBO);
    EXPECT_EQ(GREEN_RANGESCOMBO, Ask(h, WM_CTLCOLORSTATIC).back);
    list.EnableWindow(TRUE);
    EXPECT_EQ(GREEN_RANGESCOMBO, Ask(h, WM_CTLCOLORSTATIC).back);
}

TEST_F(ComboTest, ClosedListKeysSkipDisabledItemsAndNotifyOnce)
{
    CExtComboBox list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_CB_LIST, &dlg));
    for (const char* s : {"Null", "Eins", "Zwei", "Drei", "Vier"})
        list.AddString(s);
    for (int i = 0; i < 4; ++i)
        list.GetLbItem(i)->Enable(false);
    list.SetFocus();
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    dlg.m_notes.clear();

    TypeKeys({VK_HOME});
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(-1, list.GetCurSel());
    EXPECT_TRUE(dlg.m_notes.empty());

    TypeKeys({VK_END});
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(4, list.GetCurSel());
    const Notes pair = {{IDC_CB_LIST, CBN_SELENDOK}, {IDC_CB_LIST, CBN_SELCHANGE}};
    EXPECT_EQ(pair, dlg.m_notes);

    // Up from the last item finds no enabled item above it.
    dlg.m_notes.clear();
    TypeKeys({VK_UP});
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(4, list.GetCurSel());
    EXPECT_TRUE(dlg.m_notes.empty());
}

TEST_F(ComboTest, ProgrammaticSelectionNotifiesOnlyWithTheFlagAndOnlyOnChange)
{
    CExtComboBox list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_CB_LIST, &dlg));
    for (const char* s : {"Null", "Eins", "Zwei"})
        list.AddString(s);
    dlg.m_notes.clear();
    list.SetCurSel(1);
    EXPECT_TRUE(dlg.m_notes.empty());

    list.SetComboFlags(list.GetComboFlags() | CExtComboBoxBase::COMBO_NOTIFY_SELECTION);
    list.SetCurSel(2);
    const Notes pair = {{IDC_CB_LIST, CBN_SELENDOK}, {IDC_CB_LIST, CBN_SELCHANGE}};
    EXPECT_EQ(pair, dlg.m_notes);
    dlg.m_notes.clear();
    list.SetCurSel(2);
    EXPECT_TRUE(dlg.m_notes.empty());
    list.ResetContent();
    EXPECT_EQ((Notes{{IDC_CB_LIST, CBN_SELCHANGE}}), dlg.m_notes);
    EXPECT_EQ(0, list.GetLbItemCount());
}

TEST_F(ComboTest, DisabledDropDownKeepsItsEditEnabledButReadOnlyAndShareColours)
{
    CExtComboBox drop, list;
    ASSERT_TRUE(drop.SubclassDlgItem(IDC_CB_DROP, &dlg));
    ASSERT_TRUE(list.SubclassDlgItem(IDC_CB_LIST, &dlg));
    EXPECT_EQ(nullptr, list.GetEditHook());
    CExtComboEditCtrlHook* pEdit = drop.GetEditHook();
    ASSERT_NE(nullptr, pEdit);
    HWND hEdit = pEdit->GetSafeHwnd();
    EXPECT_EQ(drop.GetSafeHwnd(), ::GetParent(hEdit));

    drop.EnableWindow(FALSE);
    EXPECT_TRUE(::IsWindowEnabled(hEdit));
    EXPECT_NE(0, ::GetWindowLongA(hEdit, GWL_STYLE) & ES_READONLY);
    drop.EnableWindow(TRUE);
    EXPECT_EQ(0, ::GetWindowLongA(hEdit, GWL_STYLE) & ES_READONLY);

    // The edit's colour request reaches the hook, which takes the combo's colour.
    drop.SetBkColor(GREEN_RANGESCOMBO);
    EXPECT_EQ(GREEN_RANGESCOMBO, Ask(hEdit, WM_CTLCOLOREDIT).back);
}

TEST_F(ComboTest, RecordsFollowAddInsertAndDeleteAndTemplateItemsHaveTheirs)
{
    // The template's initial data filled the combo before it was subclassed.
    CharToItemCombo init;
    ASSERT_EQ(3, static_cast<int>(::SendMessageA(Item(IDC_CB_INIT), CB_GETCOUNT, 0, 0)));
    ASSERT_TRUE(init.SubclassDlgItem(IDC_CB_INIT, &dlg));
    ASSERT_EQ(3, init.GetLbItemCount());
    EXPECT_STREQ("Alpha", init.GetLbItem(0)->GetCell(0)->m_strText);
    EXPECT_STREQ("Gamma", init.GetLbItem(2)->GetCell(0)->m_strText);
    // A new item's record lands at its item's index.
    EXPECT_EQ(1, init.InsertString(1, "Beta"));
    EXPECT_STREQ("Beta", init.GetLbItem(1)->GetCell(0)->m_strText);
    EXPECT_STREQ("Delta", init.GetLbItem(2)->GetCell(0)->m_strText);
    EXPECT_EQ(4, init.GetLbItemCount());
    init.DeleteString(0);
    EXPECT_STREQ("Beta", init.GetLbItem(0)->GetCell(0)->m_strText);
    EXPECT_EQ(3, init.GetLbItemCount());
    // A failed delete changes nothing.
    EXPECT_EQ(CB_ERR, init.DeleteString(7));
    EXPECT_EQ(3, init.GetLbItemCount());

    EXPECT_TRUE(init.IsItemEnabled(2));
    EXPECT_FALSE(init.IsItemEnabled(3));
    EXPECT_FALSE(init.IsItemEnabled(-1));
    init.GetLbItem(1)->Enable(false);
    EXPECT_FALSE(init.IsItemEnabled(1));
    // A list's character request that lands on a disabled item is refused; one that lands
    // on an enabled item keeps its answer.
    EXPECT_EQ(-2, init.SendMessage(WM_CHARTOITEM, MAKEWPARAM('D', 0), 0));
    EXPECT_EQ(2, init.SendMessage(WM_CHARTOITEM, MAKEWPARAM('G', 0), 0));

    init.SetColumnWidth(0, 10);
    init.SetColumnWidth(1, 0);
    EXPECT_EQ(25, init.GetColumnWidth(0));
    EXPECT_EQ(0, init.GetColumnWidth(1));
    EXPECT_EQ(25, init.GetColumnWidth(2));
    EXPECT_EQ(-1, init.LookupColumnWidth(2));
}

TEST_F(ComboTest, OwnerDrawnComboWithoutStringsTakesItemDataNotText)
{
    CExtComboBox owner;
    ASSERT_TRUE(owner.SubclassDlgItem(IDC_CB_OWNER, &dlg));
    // Item data that is no text (read as one it would point nowhere).
    const LPARAM data[] = {0x1234, 0x7FFF0000};
    for (LPARAM d : data)
        EXPECT_GE(owner.SendMessage(CB_ADDSTRING, 0, d), 0);
    ASSERT_EQ(2, owner.GetLbItemCount());
    EXPECT_STREQ("", owner.GetLbItem(0)->GetCell(0)->m_strText);
    EXPECT_EQ(static_cast<DWORD_PTR>(0x1234), owner.GetItemData(0));

    // Comparing: only texts of a combo with strings, item 1 against item 2.
    COMPAREITEMSTRUCT cis = {};
    cis.CtlType = ODT_COMBOBOX;
    cis.itemID1 = 0;
    cis.itemID2 = 1;
    cis.itemData1 = reinterpret_cast<ULONG_PTR>("Anton");
    cis.itemData2 = reinterpret_cast<ULONG_PTR>("Berta");
    EXPECT_EQ(0, owner.CompareItem(&cis));
    CExtComboBox text;
    ASSERT_TRUE(text.SubclassDlgItem(IDC_CB_OWNERSTR, &dlg));
    EXPECT_LT(text.CompareItem(&cis), 0);
    std::swap(cis.itemData1, cis.itemData2);
    EXPECT_GT(text.CompareItem(&cis), 0);
    cis.itemID1 = static_cast<UINT>(-1);
    EXPECT_EQ(0, text.CompareItem(&cis));
}

TEST_F(ComboTest, OwnerDrawnCellsAreLaidOutInColumns)
{
    CExtComboBox text;
    ASSERT_TRUE(text.SubclassDlgItem(IDC_CB_OWNERSTR, &dlg));
    text.AddString("A");
    CExtComboBoxBase::LB_ITEM* pItem = text.GetLbItem(0);
    pItem->GetCell(0)->m_clrBack = RGB(255, 0, 0);
    pItem->InsertCell("B");
    pItem->GetCell(1)->m_clrBack = RGB(0, 0, 255);
    pItem->InsertCell("C");
    pItem->GetCell(2)->m_clrBack = GREEN_RANGESCOMBO;
    // Column 0 asks for 10 and is drawn 25 wide, column 1 is hidden, the last cell fills
    // the rest.
    text.SetColumnWidth(0, 10);
    text.SetColumnWidth(1, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 120;
    bmi.bmiHeader.biHeight = -16;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBmp = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = hDC;
    dis.rcItem = RECT{0, 0, 120, 16};
    text.DrawItem(&dis);
    // Margin 2, then 25 of red, no blue, green up to the margin at the right.
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(hDC, 3, 1));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(hDC, 26, 1));
    EXPECT_EQ(GREEN_RANGESCOMBO, ::GetPixel(hDC, 27, 1));
    EXPECT_EQ(GREEN_RANGESCOMBO, ::GetPixel(hDC, 117, 1));
    int nBlue = 0;
    for (int x = 0; x < 120; ++x)
        nBlue += ::GetPixel(hDC, x, 1) == RGB(0, 0, 255) ? 1 : 0;
    EXPECT_EQ(0, nBlue);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
}

TEST_F(ComboTest, ThemeFramesTakeTheOwnBackgroundOfComboAndEdit)
{
    CExtComboBox list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_CB_LIST, &dlg));
    // Neither focus nor mouse on the combo: its idle look.
    ::SetFocus(Item(IDC_CB_EDIT));
    MouseTo(Elsewhere());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(0, Picture::Of(list.GetSafeHwnd()).Count(GREEN_RANGESCOMBO, RECT{0, 0, 400, 100}));
    list.SetBkColor(GREEN_RANGESCOMBO);
    const Picture p = Picture::Of(list.GetSafeHwnd());
    p.Save(ProgramFolder() + "combo_green.bmp");
    // Round the drop button's face, inside the themed frame.
    const int w = p.Width();
    EXPECT_EQ(GREEN_RANGESCOMBO, p.At(w - 3, p.Height() / 2));

    CExtEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_CB_EDIT, &dlg));
    // Idle (the focus on the list, the mouse elsewhere): the frame's middle ring on the
    // window's edge, its inner ring in the field's colour all round.
    ::SetFocus(list.GetSafeHwnd());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    auto innerRing = [](const Picture& p) {
        const int w = p.Width(), h = p.Height();
        return std::vector<COLORREF>{ p.At(w / 2, 1), p.At(1, h / 2), p.At(w - 2, h / 2),
                                      p.At(w / 2, h - 2) };
    };
    const COLORREF kWindow = ::GetSysColor(COLOR_WINDOW);
    // The frame as the screen shows it (printing leaves the non-client frame out).
    auto shot = [&] {
        ::RedrawWindow(edit.GetSafeHwnd(), nullptr, nullptr,
                       RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        Pump(dlg.m_hDlg);
        return Picture::FromScreen(edit.GetSafeHwnd());
    };
    const Picture plain = shot();
    EXPECT_EQ(std::vector<COLORREF>(4, kWindow), innerRing(plain)) << "the field colour";
    edit.SetBkColor(GREEN_RANGESCOMBO);
    const Picture pe = shot();
    pe.Save(ProgramFolder() + "edit_green.bmp");
    EXPECT_EQ(std::vector<COLORREF>(4, GREEN_RANGESCOMBO), innerRing(pe)) << "the edit's own colour";
    EXPECT_NE(GREEN_RANGESCOMBO, pe.At(pe.Width() / 2, 0)) << "the middle ring keeps its colour";
    EXPECT_EQ(GREEN_RANGESCOMBO, pe.At(pe.Width() - 4, pe.Height() / 2)) << "and so does the field";
    // Focused: the middle ring moves in and the outer ring takes the dialog's face colour.
    ::SetFocus(edit.GetSafeHwnd());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    const Picture focused = shot();
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), focused.At(focused.Width() / 2, 0));
    EXPECT_NE(GREEN_RANGESCOMBO, focused.At(focused.Width() / 2, 1));
}

} // namespace

namespace {

// A resizable dialog that keeps a background colour of its own.
class ColouredDialog : public CExtResizableDialog
{
public:
    void SetOwnBackground(COLORREF clr) { m_clrBackground = clr; }
};

} // namespace

TEST(EditFrame, OuterRingTakesTheResizableDialogsOwnColour)
{
    PaintManagerScope look(new CExtPaintManager);
    ColouredDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_COMBOS, nullptr));
    CExtEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_CB_EDIT, &dlg));
    // The frame of a focused edit (not hovered) into a 40 x 20 DIB: its outer ring, top,
    // left, right and bottom.
    auto outerRing = [&edit] {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 40;
        bmi.bmiHeader.biHeight = -20;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HDC hDC = ::CreateCompatibleDC(nullptr);
        HBITMAP hBmp = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
        PAINTCONTROLFRAMEDATA data(&edit, RECT{0, 0, 40, 20}, false, false, true, true);
        g_PaintManagerHolder.GetCurrentPaintManager()->PaintControlFrame(*CDC::FromHandle(hDC), data);
        std::vector<COLORREF> v = {::GetPixel(hDC, 20, 0), ::GetPixel(hDC, 0, 10),
                                   ::GetPixel(hDC, 39, 10), ::GetPixel(hDC, 20, 19)};
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hDC);
        return v;
    };
    const COLORREF kFace = ::GetSysColor(COLOR_BTNFACE), kOwn = RGB(10, 150, 220);
    ASSERT_NE(kFace, kOwn);
    EXPECT_EQ(std::vector<COLORREF>(4, kFace), outerRing())
        << "without a colour of its own: the dialog face";
    dlg.SetOwnBackground(kOwn);
    EXPECT_EQ(std::vector<COLORREF>(4, kOwn), outerRing()) << "the dialog's own colour";
    edit.UnsubclassWindow();
    dlg.DestroyWindow();
}

namespace {

// A combo that logs its hover timer's ticks and the hover argument of each frame painting.
class HoverCombo : public CExtComboBox
{
public:
    std::vector<std::string> m_log;
    void PaintComboFrame(bool bPushed, bool bHover, CDC* pDC) override
    {
        m_log.push_back(bHover ? "frame hot" : "frame cold");
        CExtComboBox::PaintComboFrame(bPushed, bHover, pDC);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == 1)
            m_log.push_back("tick");
        return CExtComboBox::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST_F(ComboTest, HoverFlagComesWithTheMouseAndGoesWithTheTimer)
{
    HoverCombo combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_CB_LIST, &dlg));
    const HWND hCombo = combo.GetSafeHwnd();
    ::SetFocus(Item(IDC_CB_EDIT));
    MouseTo(Elsewhere());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    ASSERT_EQ(0, combo.GetMouseFlags() & 0x02);
    ::RedrawWindow(hCombo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    combo.m_log.clear();

    // The mouse comes over the combo (two moves: a cursor request can carry the position
    // of the message before it).
    const POINT ptIn = CenterOf(hCombo);
    MouseTo(ptIn);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    MouseTo(POINT{ptIn.x + 1, ptIn.y});
    ASSERT_TRUE(PumpUntil(dlg.m_hDlg, [&] { return (combo.GetMouseFlags() & 0x02) != 0; }))
        << "the hover flag comes with the mouse";
    ASSERT_FALSE(combo.m_log.empty());
    EXPECT_EQ("frame hot", combo.m_log.back()) << "painted hot once the flag is on";
    const size_t nHotPaints = std::count(combo.m_log.begin(), combo.m_log.end(), "frame hot");
    // While it stays there the timer ticks without painting again.
    ASSERT_TRUE(PumpUntil(dlg.m_hDlg, [&] {
        return std::count(combo.m_log.begin(), combo.m_log.end(), "tick") >= 2;
    })) << "the hover timer runs";
    EXPECT_EQ(nHotPaints,
              static_cast<size_t>(std::count(combo.m_log.begin(), combo.m_log.end(), "frame hot")));
    EXPECT_EQ(0, std::count(combo.m_log.begin(), combo.m_log.end(), "frame cold"));

    // The mouse leaves: the next tick paints it cold once, clears the flag and stops.
    combo.m_log.clear();
    MouseTo(Elsewhere());
    ASSERT_TRUE(PumpUntil(dlg.m_hDlg, [&] { return (combo.GetMouseFlags() & 0x02) == 0; }))
        << "the hover flag goes with the timer";
    const std::vector<std::string> expected = {"tick", "frame cold"};
    ASSERT_GE(combo.m_log.size(), 2u);
    EXPECT_EQ(expected, std::vector<std::string>(combo.m_log.end() - 2, combo.m_log.end()));
    EXPECT_FALSE(::KillTimer(hCombo, 1)) << "the timer has stopped";
    combo.UnsubclassWindow();
}

TEST_F(ComboTest, OwnTooltipTakesTextsButNotAnEmptyOne)
{
    CExtComboBox list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_CB_LIST, &dlg));
    CToolTipCtrl& tip = list.GetToolTipCtrl();
    list.SetTooltipText("", true);
    list.SetTooltipText(static_cast<LPCTSTR>(nullptr), true);
    EXPECT_EQ(nullptr, tip.GetSafeHwnd()) << "an empty text changes nothing";
    list.SetTooltipText("Schnittstelle", true);
    ASSERT_NE(nullptr, tip.GetSafeHwnd());
    EXPECT_EQ(1, static_cast<int>(tip.SendMessage(TTM_GETTOOLCOUNT)));
    char buf[64] = {};
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = list.GetSafeHwnd();
    ti.uId = 1;
    ti.lpszText = buf;
    tip.SendMessage(TTM_GETTEXTA, sizeof(buf), reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ("Schnittstelle", buf);
    EXPECT_EQ(-1, static_cast<int>(tip.SendMessage(TTM_GETMAXTIPWIDTH)));
    list.SetTooltipText("", true);
    buf[0] = '\0';
    tip.SendMessage(TTM_GETTEXTA, sizeof(buf), reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ("Schnittstelle", buf) << "kept";
    list.SetTooltipText("COM-Port\r\noder USB", true);
    EXPECT_EQ(250, static_cast<int>(tip.SendMessage(TTM_GETMAXTIPWIDTH)));
}
