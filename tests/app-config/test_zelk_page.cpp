// The maker's register page and its separator combo box: the register list, reading and
// writing by width, disabled buttons, the custom entry, commands and the stored sets.
#include "ConfigDlgFixture.h"

#include "EngineSim.h"
#include "SepComboBox.h"
#include "TelvModell.h"

#include <cstdio>

namespace
{
// Members are destroyed in reverse order, so the engine, whose document the window was given, must
// stay declared before w. page and p are borrowed from the dialog and hold only while w lives.
struct MakerWindow
{
    AppStateScope state;
    ConfigEngine engine;
    std::unique_ptr<ConfigWindow> w;
    HWND p = nullptr;
    CConfigPageZELKDlg* page = nullptr;
    explicit MakerWindow(int chip = 1) : engine(kDefaultDevice, "M", chip)
    {
        // The mode is set before the window exists because it decides which registers the list
        // offers; a later change shows after Hint(2).
        theApp.m_bMakerMode = 1;
        w.reset(new ConfigWindow(engine.Doc()));
        w->Hint(2);
        w->ShowTab(CConfigDlg::TAB_ZELK);
        page = w->dlg->m_pZELKPage;
        p = page->m_hWnd;
    }
    ~MakerWindow() { w.reset(); }
    // Finds the list position of a register by the number stored in the item. Position and number
    // part ways once an entry is left out: without entry 9, the item at position 9 is EEPROM.
    // Gives -1 when no item carries the number.
    int ItemOfEntry(int entry)
    {
        for (int i = 0; i < page->m_wndRegister.GetCount(); ++i)
            if (page->m_wndRegister.GetItemInfo(i)->nUserValue == entry)
                return i;
        return -1;
    }
    void SelectEntry(int entry) { SelectComboItem(p, IDC_ZELK_REGISTER, ItemOfEntry(entry)); }
    bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(p, id)) != FALSE; }
};
} // namespace

TEST(ZelkPage, TwentyRegistersWithAddressAndName)
{
    MakerWindow m;
    CSepComboBox& list = m.page->m_wndRegister;
    ASSERT_EQ(20, list.GetCount());
    const char* names[20] = {"MVAL", "CNT", "STAT", "ID/REV", "CMD", "CFG1", "CFG2", "CNTRLG", "CNTRLO", "RSV",
                             "EEPROM", "EEPDAT", "EEPSTAT", "EEPADR", "EEPOPC", "ADC", "CADC", "IP1", "IP2", "Custom"};
    // Both tables run in list order. An address does not identify an entry: EEPROM and EEPDAT
    // share 0x20, EEPSTAT and EEPADR share 0x21. Custom has dashes in place of an address.
    const char* addresses[20] = {"0x00", "0x04", "0x08", "0x0A", "0x0B", "0x0C", "0x10", "0x14", "0x18", "0x1C",
                                 "0x20", "0x20", "0x21", "0x21", "0x22", "0x24", "0x28", "0x2C", "0x30", "  ---"};
    for (int i = 0; i < 20; ++i)
    {
        CString address;
        // The item's own string is the address; the name is the text of the extra column.
        list.GetLBText(i, address);
        EXPECT_EQ(addresses[i], std::string(address)) << i;
        EXPECT_EQ(names[i], std::string(list.GetItemColumnText(i))) << i;
    }
    EXPECT_EQ(2, static_cast<int>(list.m_ColumnWidths.GetSize()));
    EXPECT_EQ(35, list.m_ColumnWidths[0]);

    // Outside the maker mode the reserved register goes for a Telvan chip.
    theApp.m_bMakerMode = 0;
    m.w->Hint(2);
    EXPECT_EQ(19, list.GetCount());
    // With RSV gone the later entries move up by one, so EEPROM comes from position 10 to 9.
    EXPECT_EQ("EEPROM", std::string(list.GetItemColumnText(9)));
}

TEST(ZelkPage, TheTelvMChipKeepsItsPhaseRegister)
{
    // For chip 2, position 9 holds PHASE instead of the reserved register, so leaving the maker
    // mode removes nothing and the count stays at 20.
    MakerWindow m(2);
    CSepComboBox& list = m.page->m_wndRegister;
    EXPECT_EQ("PHASE", std::string(list.GetItemColumnText(9)));
    theApp.m_bMakerMode = 0;
    m.w->Hint(2);
    EXPECT_EQ(20, list.GetCount());
    EXPECT_EQ("PHASE", std::string(list.GetItemColumnText(9)));
}

TEST(ZelkPage, ReadAndWriteEnabledByTheRegistersDirection)
{
    MakerWindow m;
    struct Case
    {
        int entry;
        bool read, write;
        const char* address;
        const char* width;
    };
    // The address field shows two hex digits without the 0x prefix, and the width is padded to two
    // characters, hence " 8" with a leading space.
    const Case cases[] = {
        {0, true, false, "00", "32"},   {2, true, false, "08", "16"}, {4, false, true, "0B", " 8"},
        {5, true, true, "0C", "32"},    {13, false, true, "21", " 8"}, {14, false, true, "22", " 8"},
        {15, true, false, "24", "32"},
    };
    for (const Case& c : cases)
    {
        // Selecting an entry fills in address and width and switches the buttons. Both fields stay
        // locked for these entries, since the register itself fixes them.
        m.SelectEntry(c.entry);
        EXPECT_EQ(c.read, m.Enabled(IDC_ZELK_READ)) << c.entry;
        EXPECT_EQ(c.write, m.Enabled(IDC_ZELK_WRITE)) << c.entry;
        EXPECT_EQ(c.address, ItemText(m.p, IDC_ZELK_ADDRESS)) << c.entry;
        EXPECT_EQ(c.width, ComboText(m.p, IDC_ZELK_WIDTH)) << c.entry;
        EXPECT_FALSE(m.Enabled(IDC_ZELK_ADDRESS));
        EXPECT_FALSE(m.Enabled(IDC_ZELK_WIDTH));
    }
    // Without an open adapter nothing can be sent.
    CloseModelAdapter();
    // Entry 15 is still selected and is readable, so its read button goes off because of the
    // closed adapter and not because of the register's direction.
    m.w->Hint(1);
    for (int id : {IDC_ZELK_READ, IDC_ZELK_WRITE, IDC_ZELK_SETHWA, IDC_ZELK_RESCNT, IDC_ZELK_SET1_WRITE})
        EXPECT_FALSE(m.Enabled(id)) << id;
}

TEST(ZelkPage, ReadingShiftsTheWordAndTheCustomEntryChoosesItsWidth)
{
    MakerWindow m;
    // ID/REV (0x0A): the word at 0x08, shifted right by 16 bits, shown in 8 bits.
    unsigned long word = 0;
    // The expected value is taken from the simulator, so the test does not depend on a particular
    // chip revision.
    ASSERT_EQ(1, TelvSim_PeekRegister(0, 0x08, &word));
    m.SelectEntry(3);
    ClickButton(m.p, IDC_ZELK_READ);
    char expected[8];
    // Register 0x0A lies two bytes into the word at 0x08, hence 16 bits. A word of 0x12345678
    // gives 0x1234 after the shift and "34" after the mask.
    std::snprintf(expected, sizeof(expected), "%02lX", (word >> 16) & 0xFF);
    EXPECT_EQ(expected, ItemText(m.p, IDC_ZELK_DATA));
    // Another register: the data goes back to 0.
    m.SelectEntry(5);
    // CFG1 is 32 bits wide, so the cleared field shows four bytes.
    EXPECT_EQ("00 00 00 00", ItemText(m.p, IDC_ZELK_DATA));

    // Custom: address and width free; " 8" limits the data to two digits and 0xFF.
    m.SelectEntry(19);
    EXPECT_TRUE(m.Enabled(IDC_ZELK_ADDRESS));
    EXPECT_TRUE(m.Enabled(IDC_ZELK_WIDTH));
    // Item 0 is the 8-bit width and item 1 the 16-bit one. The width is chosen before the data is
    // typed because it sets the field's limits.
    SelectComboItem(m.p, IDC_ZELK_WIDTH, 0);
    EXPECT_EQ(0xFF, m.page->m_wndData.m_nMax);
    EXPECT_EQ(2, static_cast<int>(m.page->m_wndData.GetLimitText()));
    ::SetWindowTextA(::GetDlgItem(m.p, IDC_ZELK_ADDRESS), "1C");
    ::SetWindowTextA(::GetDlgItem(m.p, IDC_ZELK_DATA), "5A");
    ClickButton(m.p, IDC_ZELK_WRITE);
    unsigned long rsv = 0;
    ASSERT_EQ(1, TelvSim_PeekRegister(0, 0x1C, &rsv));
    // Only the low byte is compared, as an 8-bit write says nothing about the rest of the word.
    EXPECT_EQ(0x5Au, rsv & 0xFFu);
    // 16 bits at the same address.
    SelectComboItem(m.p, IDC_ZELK_WIDTH, 1);
    ::SetWindowTextA(::GetDlgItem(m.p, IDC_ZELK_DATA), "1234");
    // The address is not typed again: 1C has to survive the change of width for this write to
    // reach the same register.
    ClickButton(m.p, IDC_ZELK_WRITE);
    ASSERT_EQ(1, TelvSim_PeekRegister(0, 0x1C, &rsv));
    EXPECT_EQ(0x1234u, rsv & 0xFFFFu);
}

TEST(ZelkPage, StoredSetsFollowTheDocumentAndAreWrittenAsAPair)
{
    MakerWindow m;
    EXPECT_EQ("3F 77 10 48", ItemText(m.p, IDC_ZELK_SET1_CFG1));
    EXPECT_EQ("10 08 00 3F", ItemText(m.p, IDC_ZELK_SET2_CFG1));
    EXPECT_EQ("00 00 11 00", ItemText(m.p, IDC_ZELK_SET3_CFG2));
    // The flag is cleared first, so that finding it set below proves that the edit did it.
    m.engine.Doc()->SetModifiedFlag(FALSE);
    ::SetWindowTextA(::GetDlgItem(m.p, IDC_ZELK_SET2_CFG2), "00 00 12 34");
    // The first index is the set and the second the register, both from 0: [1][1] is CFG2 of set
    // 2. Typing alone updates the document, before any button is clicked.
    EXPECT_EQ(0x1234ul, m.engine.Doc()->m_dwRegisterSet[1][1]);
    EXPECT_TRUE(m.engine.Doc()->IsModified());
    ClickButton(m.p, IDC_ZELK_SET2_WRITE);
    unsigned long cfg1 = 0, cfg2 = 0;
    // One click writes both registers, CFG1 at 12 (0x0C) and CFG2 at 16 (0x10). CFG1 was never
    // edited, so it must arrive as the 0x1008003F shown at the start.
    ASSERT_EQ(1, TelvSim_PeekRegister(0, 12, &cfg1));
    ASSERT_EQ(1, TelvSim_PeekRegister(0, 16, &cfg2));
    EXPECT_EQ(0x1008003Ful, cfg1);
    EXPECT_EQ(0x1234ul, cfg2);
    // A command: CLRZ writes 0x04 into register 11.
    ClickButton(m.p, IDC_ZELK_CLRZ);
    unsigned long cmd = 0;
    // Register 11 is read through the word that starts at 8. It is byte 3 of that word, so its
    // value sits (11 - 8) * 8 = 24 bits up.
    ASSERT_EQ(1, TelvSim_PeekRegister(0, 8, &cmd));
    EXPECT_EQ(0x04u, (cmd >> 24) & 0xFFu);
}

// Drives the dropped list directly with key and mouse messages and reads the selection back after
// each one. A key press steps over one separator at most, which is why two adjacent ones and a
// trailing one are in the list.
TEST(SepComboBox, TheArrowKeysSkipSeparatorsAndTheirClicks)
{
    HWND host = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr,
                                  nullptr, nullptr);
    CSepComboBox combo;
    ASSERT_TRUE(combo.CreateEx(0, "COMBOBOX", "",
                               WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                               CRect(10, 10, 200, 250), CWnd::FromHandle(host), 77));
    const char* items[] = {"a", "sep1", "sep2", "b", "c", "sepLast"};
    for (const char* t : items)
        combo.AddString(t);
    // Index -1 sets the height of the closed selection field, index 0 that of the rows in the
    // list.
    combo.SetItemHeight(-1, 15);
    combo.SetItemHeight(0, 15);
    // Rows are a(0), sep1(1), sep2(2), b(3), c(4), sepLast(5); the expected selections below are
    // these indexes.
    for (int i : {1, 2, 5})
        combo.GetItemInfo(i)->bSeparator = 1;
    combo.SetCurSel(0);
    combo.ShowDropDown(TRUE);
    PumpPending();
    // The list's window is looked up only after the drop-down has opened and its messages have
    // run.
    ASSERT_NE(nullptr, combo.m_wndList.m_hWnd);
    const HWND list = combo.m_wndList.m_hWnd;
    // Down from "a": the first separator is skipped, the second one is reached.
    ::SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(2, static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0)));
    ::SendMessageA(list, LB_SETCURSEL, 4, 0);
    // Down from "c": the separator is the last item, the key does nothing.
    ::SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(4, static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0)));
    // Up from "b" onto "sep2": it is skipped, landing on "sep1".
    ::SendMessageA(list, LB_SETCURSEL, 3, 0);
    ::SendMessageA(list, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(1, static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0)));
    // A click on a separator row is swallowed.
    RECT rc;
    ::SendMessageA(list, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&rc));
    ::SendMessageA(list, LB_SETCURSEL, 4, 0);
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 2, rc.top + 2));
    // The selection was put on 4 just before, so a click that got through to row 5 would show as
    // 5.
    EXPECT_EQ(4, static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0)));
    // The list is closed and the combo destroyed before its parent, while the C++ object still
    // owns a live window.
    combo.ShowDropDown(FALSE);
    combo.DestroyWindow();
    ::DestroyWindow(host);
}
