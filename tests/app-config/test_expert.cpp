// The expert page on the simulated chip: the new document's fields and words, field
// changes written back into the words, programming, verifying and reading the EEPROM.
#include "ConfigDlgFixture.h"

#include "EngineSim.h"
#include "TelvModell.h"

#include <cstring>

namespace
{
// Returns the control's text unchanged, without parsing it: the page shows a word as two hex bytes
// with the high byte first, so 0x1048 is compared as "10 48".
std::string Hex(HWND page, int id)
{
    return ItemText(page, id);
}

// Reads the register from the simulator itself, past the program's own driver path, so a wrong
// write cannot be hidden by an equally wrong read. A failed peek is recorded but does not stop the
// test; the caller then compares against 0.
unsigned long Peek(unsigned reg)
{
    unsigned long v = 0;
    EXPECT_EQ(1, TelvSim_PeekRegister(0, reg, &v));
    return v;
}
} // namespace

TEST(ExpertPage, NewDocumentShowsItsFieldsAndWords)
{
    AppStateScope state;
    ConfigEngine engine(kDefaultDevice);
    ConfigWindow w(engine.Doc());
    const HWND p = w.Page(CConfigDlg::TAB_EXPERT);
    struct Field
    {
        int id;
        const char* text;
    };
    // Texts are compared exactly, including the leading spaces of the gain entry. They belong to
    // the words expected further down: the low digit 8 of 0x1048, for example, is the IRATE code
    // shown as "2048".
    const Field fields[] = {
        {IDC_EXP_IRATE, "2048"},   {IDC_EXP_ZSIGNAL, "1 PULSE"}, {IDC_EXP_MODE, "DSP"},    {IDC_EXP_TPP, "1"},
        {IDC_EXP_FILTER, "HYSTERESIS"}, {IDC_EXP_TRGSLP, "FALL"}, {IDC_EXP_GAIN, "     1 V"},
        {IDC_EXP_EVLOW, "STORE"},  {IDC_EXP_EADC, "STORE"},      {IDC_EXP_EFAST, "STORE"}, {IDC_EXP_EGAIN, "STORE"},
        {IDC_EXP_EOFF, "STORE"},   {IDC_EXP_EABZ, "NONE"},       {IDC_EXP_VT, "32"},       {IDC_EXP_GAINCTL, "very slow"},
        {IDC_EXP_OFFSCTL, "very slow"},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.text, ComboText(p, f.id)) << f.id;
    EXPECT_EQ(BST_CHECKED, ::SendDlgItemMessageA(p, IDC_EXP_HLD, BM_GETCHECK, 0, 0));
    for (int id : {IDC_EXP_LEDMODE, IDC_EXP_LPF, IDC_EXP_PHBER, IDC_EXP_ASYNC, IDC_EXP_DISCTL})
        EXPECT_EQ(BST_UNCHECKED, ::SendDlgItemMessageA(p, id, BM_GETCHECK, 0, 0)) << id;
    EXPECT_EQ("99", Hex(p, IDC_EXP_EEP_ID));
    EXPECT_EQ("10 48", Hex(p, IDC_EXP_CFG1_L));
    EXPECT_EQ("3F 77", Hex(p, IDC_EXP_CFG1_H));
    EXPECT_EQ("00 00", Hex(p, IDC_EXP_CFG2_L));
    EXPECT_EQ("04 00", Hex(p, IDC_EXP_CNTRLG_COS));
    EXPECT_EQ("04 00", Hex(p, IDC_EXP_CNTRLG_SIN));
    EXPECT_EQ("0", ItemText(p, IDC_EXP_PHASE));
    EXPECT_EQ("0", ItemText(p, IDC_EXP_SYNC));
    // The phase text uses the decimal separator of the current locale, so it is assembled here
    // rather than written as a constant. \xB0 is the degree sign in the ANSI code page.
    EXPECT_EQ("Phasenkorrekturwert = 0" + LocaleDecimal() + "00\xB0", ItemText(p, IDC_EXP_PHASE_TEXT));
    // Without "Hex-Eingabe aktivieren" the words cannot be typed into.
    EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(p, IDC_EXP_CFG1_L), GWL_STYLE) & ES_READONLY);
    // The click does not toggle the check box by itself, as the next expectation shows. A test
    // therefore sets the check state first and then clicks, so that the page handles the state it
    // finds.
    ClickButton(p, IDC_EXP_HEX_INPUT);
    EXPECT_EQ(BST_UNCHECKED, ::SendDlgItemMessageA(p, IDC_EXP_HEX_INPUT, BM_GETCHECK, 0, 0));
    ::SendDlgItemMessageA(p, IDC_EXP_HEX_INPUT, BM_SETCHECK, BST_CHECKED, 0);
    ClickButton(p, IDC_EXP_HEX_INPUT);
    EXPECT_FALSE(::GetWindowLongA(::GetDlgItem(p, IDC_EXP_CFG1_L), GWL_STYLE) & ES_READONLY);
    // The adapter is open: the chip operations are offered; "Schreiben" only in the maker mode.
    for (int id : {IDC_PAGE_PROGRAM, IDC_PAGE_VERIFY, IDC_PAGE_READ})
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(p, id))) << id;
    EXPECT_FALSE(Shown(p, IDC_PAGE_WRITE));
}

TEST(ExpertPage, AFieldChangeWritesTheWordsBackAndClearsTheUnshownStoreBit)
{
    AppStateScope state;
    ConfigEngine engine(kDefaultDevice);
    ConfigWindow w(engine.Doc());
    const HWND p = w.Page(CConfigDlg::TAB_EXPERT);
    // Cleared first so that the modified flag expected below can come from the field change alone.
    engine.Doc()->SetModifiedFlag(FALSE);
    // Choosing "2" sets bit 8 of the low word, 0x1048 to 0x1148. Writing the fields back also
    // clears bit 11 of the high word, 0x3F77 to 0x3777. That is bit 27 of CFG1, a store bit that
    // no control on the page shows.
    SelectComboItem(p, IDC_EXP_TPP, 1);   // "2"
    EXPECT_EQ("11 48", Hex(p, IDC_EXP_CFG1_L));
    EXPECT_EQ("37 77", Hex(p, IDC_EXP_CFG1_H));
    EXPECT_EQ(0x1148, engine.Doc()->m_wConfig[0]);
    EXPECT_EQ(0x3777, engine.Doc()->m_wConfig[1]);
    EXPECT_TRUE(engine.Doc()->IsModified());
    EXPECT_EQ("2", ComboText(p, IDC_EXP_TPP));

    // ZSIGNAL "DISABLE": bit 5 set, bit 4 clear.
    SelectComboItem(p, IDC_EXP_ZSIGNAL, 0);
    EXPECT_EQ(0x1168, engine.Doc()->m_wConfig[0]);
    // A CFG2 field: PHBER and the phase through the spin, clamped at 20.
    ClickButton(p, IDC_EXP_PHBER);
    // The box is still unchecked when clicked, so bit 14 of the CFG2 high word has to stay clear.
    // It is set after the second click, when the box has been checked beforehand.
    EXPECT_EQ(0u, engine.Doc()->m_wConfig[3] & 0x4000u);
    ::SendDlgItemMessageA(p, IDC_EXP_PHBER, BM_SETCHECK, BST_CHECKED, 0);
    ClickButton(p, IDC_EXP_PHBER);
    EXPECT_EQ(0x4000, engine.Doc()->m_wConfig[3]);
    // Sends the notification a spin control would send to its parent. Three steps of 10 starting
    // at 0 would reach 30; the page stops at 20.
    for (int i = 0; i < 3; ++i)
    {
        NMUPDOWN ud{};
        ud.hdr.hwndFrom = ::GetDlgItem(p, IDC_EXP_PHASE_SPIN);
        ud.hdr.idFrom = IDC_EXP_PHASE_SPIN;
        ud.hdr.code = UDN_DELTAPOS;
        ud.iDelta = 10;
        ::SendMessageA(p, WM_NOTIFY, IDC_EXP_PHASE_SPIN, reinterpret_cast<LPARAM>(&ud));
    }
    EXPECT_EQ("20", ItemText(p, IDC_EXP_PHASE));
    // 20 is 0x14, which lies in the upper byte of the high word as 0x1400; together with PHBER,
    // 0x4000, this gives 0x5400. The text below shows 10.00 degrees for it, half a degree per
    // step.
    EXPECT_EQ(0x5400, engine.Doc()->m_wConfig[3]);   // PHASE 20 in bits 24-29, PHBER in 30
    EXPECT_EQ("Phasenkorrekturwert = 10" + LocaleDecimal() + "00\xB0", ItemText(p, IDC_EXP_PHASE_TEXT));
}

TEST(ExpertPage, KeptBitsDependOnTheChipType)
{
    AppStateScope state;
    struct Case
    {
        int chip;
        unsigned short low, high;       // the image before the change
        int combo, entry;               // the field chosen
        unsigned short expLow, expHigh; // the image after
        const char* irate;              // what IRATE shows before the change
    };
    // First row: 0x080D loses its IRATE code 13, leaving 0x0800; code 2 and the TRGSLP bit 0x2000
    // are added, giving 0x2802. Second row: FILTER entry 3 sets bits 11 and 12, 0x1800, on top of
    // the kept 0xC000, giving 0xD800.
    const Case cases[] = {
        // IRATE code 13 shows "1000"; any CFG1 change writes code 2; bit 11 is kept (chip 1).
        {1, 0x080D, 0x0000, IDC_EXP_TRGSLP, 1, 0x2802, 0x0000, "1000"},
        // Chip type 2: GAIN bits 14, 15 and LPF bit 30 keep their values; FILTER uses bit 11.
        {2, 0xC000, 0x4000, IDC_EXP_FILTER, 3, 0xD800, 0x4000, "2000"},
    };
    // Both cases run in one window, so labels, visibility and list lengths have to change with the
    // chip type and not merely when the page is built.
    ConfigEngine engine(kDefaultDevice);
    ConfigWindow w(engine.Doc());
    const HWND p = w.Page(CConfigDlg::TAB_EXPERT);
    for (const Case& c : cases)
    {
        theApp.m_nChipType = c.chip;
        engine.Doc()->m_wConfig[0] = c.low;
        engine.Doc()->m_wConfig[1] = c.high;
        // The words and the chip type were set behind the page's back. The hint makes it reload
        // its controls; without it the selection below would start from the fields of the previous
        // case.
        w.Hint(0);
        EXPECT_EQ(c.irate, ComboText(p, IDC_EXP_IRATE));
        SelectComboItem(p, c.combo, c.entry);
        EXPECT_EQ(c.expLow, engine.Doc()->m_wConfig[0]) << c.chip;
        EXPECT_EQ(c.expHigh, engine.Doc()->m_wConfig[1]) << c.chip;
        EXPECT_EQ(c.chip == 2 ? "PHASE:" : "RSV:", ItemText(p, IDC_EXP_PHASE_RSV_LABEL));
        EXPECT_EQ(c.chip == 2, Shown(p, IDC_EXP_PHASE_RSV));
        EXPECT_EQ(c.chip != 2, Shown(p, IDC_EXP_LPF));
        EXPECT_EQ(c.chip == 2 ? 4 : 2, static_cast<int>(::SendDlgItemMessageA(p, IDC_EXP_FILTER, CB_GETCOUNT, 0, 0)));
    }
}

TEST(ExpertPage, ProgrammingWritesTheEepromAndTheRegisters)
{
    AppStateScope state;
    // Without the measurement generator the controller registers read what was written.
    ConfigEngine engine(std::string(kDefaultDevice) + "gen off\n");
    CTelvDoc* doc = engine.Doc();
    // Nine words, 18 bytes. Most of them have two different bytes, so that swapped bytes or
    // exchanged words show up in the comparisons below.
    const unsigned short image[9] = {0x1148, 0x3777, 0x1234, 0x0056, 0x0401, 0x0402, 0xFFF0, 0x0010, 0x00AB};
    std::memcpy(doc->m_wConfig, image, sizeof(image));
    ConfigWindow w(doc);
    const HWND p = w.Page(CConfigDlg::TAB_EXPERT);
    // Has to exist before the click, because the result is reported in a message box; it answers
    // the box and records its text, caption and icon.
    MessageBoxResponder responder;
    ClickButton(p, IDC_PAGE_PROGRAM);
    ASSERT_EQ(1u, responder.seen.size());
    EXPECT_EQ("Die EEPROM-Daten wurden erfolgreich programmiert.", responder.seen[0].text);
    EXPECT_EQ("Telv Konfiguration", responder.seen[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), responder.seen[0].icon);
    EXPECT_EQ(0x99, TelvSim_GetEeprom(0, 0));
    // Each word is stored low byte first from address 12 on: 0x1148 becomes 0x48 at 12 and 0x11 at
    // 13. The ninth word ends at address 29, so address 30 must still read 0xFF.
    const unsigned char bytes[18] = {0x48, 0x11, 0x77, 0x37, 0x34, 0x12, 0x56, 0x00, 0x01,
                                     0x04, 0x02, 0x04, 0xF0, 0xFF, 0x10, 0x00, 0xAB, 0x00};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(bytes[i], TelvSim_GetEeprom(0, 12 + i)) << "address " << 12 + i;
    EXPECT_EQ(0xFF, TelvSim_GetEeprom(0, 30));
    // A register joins two words, the second one in the upper half: 0x3777 and 0x1148 give
    // 0x37771148. Register numbers advance by 4, like the EEPROM addresses of the same words.
    EXPECT_EQ(0x37771148ul, Peek(12));
    EXPECT_EQ(0x00561234ul, Peek(16));
    EXPECT_EQ(0x04020401ul, Peek(20));
    EXPECT_EQ(0x0010FFF0ul, Peek(24));
    // The ninth word has no partner, so the upper half of this register is masked out of the
    // comparison.
    EXPECT_EQ(0x000000ABul, Peek(28) & 0xFFFFu);

    // Verification: equal, then an EEP_ID difference alone, then a changed word.
    responder.seen.clear();
    // The document is changed between the clicks while the EEPROM stays as programmed. A different
    // EEP_ID still counts as equal; changing the last word from 0x00AB to 0x00AC does not.
    ClickButton(p, IDC_PAGE_VERIFY);
    doc->m_byEepId = 0x55;
    ClickButton(p, IDC_PAGE_VERIFY);
    doc->m_wConfig[8] = 0x00AC;
    ClickButton(p, IDC_PAGE_VERIFY);
    ASSERT_EQ(3u, responder.seen.size());
    EXPECT_EQ("Die EEPROM-Daten wurden erfolgreich verifiziert.", responder.seen[0].text);
    EXPECT_EQ("Die EEPROM-Daten wurden erfolgreich verifiziert.", responder.seen[1].text);
    // The literal is split after \xFC because "be" would otherwise be read as further hex digits
    // of the escape.
    EXPECT_EQ("Die EEPROM-Daten stimmen nicht mit denen im Programm \xFC" "berein.", responder.seen[2].text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), responder.seen[2].icon);
}

TEST(ExpertPage, AFailedEepromWriteIsReported)
{
    AppStateScope state;
    // The same steps twice: once to count the driver writes up to the click, once with
    // every write from then on failing.
    unsigned writesBefore = 0;
    // Both runs must build the engine and the window in the same way, or the count from the first
    // would not fit the second. With 10 writes counted, failures begin at write 11, the first one
    // caused by the click.
    for (int run = 0; run < 2; ++run)
    {
        std::string scenario = kDefaultDevice;
        if (run == 1)
            scenario += "fail FT_Write from=" + std::to_string(writesBefore + 1) + "\n";
        ConfigEngine engine(scenario);
        ConfigWindow w(engine.Doc());
        const HWND p = w.Page(CConfigDlg::TAB_EXPERT);
        if (run == 0)
        {
            // Taken while the window and the engine still exist, so writes made when they are torn
            // down are not counted.
            writesBefore = DriverWriteCalls();
            continue;
        }
        MessageBoxResponder responder;
        ClickButton(p, IDC_PAGE_PROGRAM);
        ASSERT_EQ(1u, responder.seen.size());
        EXPECT_EQ("Fehler beim Schreiben des EEPROM aufgetreten!", responder.seen[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), responder.seen[0].icon);
        EXPECT_EQ(0xFF, TelvSim_GetEeprom(0, 12));
    }
    // With a count of 0 the failure would begin at the very first write, and the second run would
    // no longer tell a failed programming from a failed set-up.
    EXPECT_GT(writesBefore, 0u);
}

TEST(ExpertPage, TwoQuickReadsStartOneWorkerAndTheWordsComeFromTheEeprom)
{
    AppStateScope state;
    // Eighteen bytes from address 12, low byte first: 0x49 0x10 is the word 0x1049, the third pair
    // is 0x1000 and the last pair 0x0012.
    ConfigEngine engine(std::string(kDefaultDevice) +
                        "eeprom 12 0x49 0x10 0x77 0x3F 0x00 0x10 0x00 0x00 0x00 0x04 0x00 0x04 0x00 0x00 0x00 0x00 "
                        "0x12 0x00\n");
    ConfigWindow w(engine.Doc());
    CConfigPageExpertDlg* page = w.dlg->m_pExpertPage;
    const HWND p = page->m_hWnd;
    MessageBoxResponder responder;
    ClickButton(p, IDC_PAGE_READ);
    // Remembered before the second click, so that a replaced thread object would be noticed by the
    // pointer comparison.
    CWinThread* first = page->m_pReadThread;
    ClickButton(p, IDC_PAGE_READ);
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(first, page->m_pReadThread);
    // The worker reports back through the message queue, so messages have to be pumped. Waiting
    // for the message box as well as for the end of the thread keeps the test from looking too
    // early.
    ASSERT_TRUE(PumpUntil([&] { return !page->IsReadRunning() && !responder.seen.empty(); }));
    // The condition never becomes true, so this pumps for the full 100 ms. A second worker's
    // message box would turn up in that time and break the count of one.
    PumpUntil([] { return false; }, 100);
    ASSERT_EQ(1u, responder.seen.size());
    EXPECT_EQ("Die EEPROM-Daten wurden erfolgreich gelesen.", responder.seen[0].text);
    EXPECT_EQ("10 49", Hex(p, IDC_EXP_CFG1_L));
    EXPECT_EQ("10 00", Hex(p, IDC_EXP_CFG2_L));
    EXPECT_EQ("00 12", Hex(p, IDC_EXP_PHASE_RSV));
    EXPECT_EQ(0x1049, engine.Doc()->m_wConfig[0]);
    EXPECT_EQ(0x1000, engine.Doc()->m_wConfig[2]);
    EXPECT_EQ("1024", ComboText(p, IDC_EXP_IRATE));
    EXPECT_EQ(0x99, engine.Doc()->m_byEepId);
}
