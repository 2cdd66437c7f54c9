// The sensor page: the new document's entries, the TelvM chip's differences, and
// programming only the identification byte, the CFG1_L word and the register.
#include "ConfigDlgFixture.h"

#include "EngineSim.h"
#include "TelvModell.h"

// The same document is shown for chip types 1 and 2 in one window. The chosen entries stay the
// same; the length of the filter list and the visibility of the amplitude field follow the chip
// type.
TEST(SensorPage, NewDocumentAndTheTelvMDifferences)
{
    AppStateScope state;
    struct Case
    {
        int chip;
        int filterEntries;
        bool amplitude;
    };
    ConfigEngine engine(kDefaultDevice);
    ConfigWindow w(engine.Doc());
    const HWND p = w.Page(CConfigDlg::TAB_SENSOR);
    for (const Case& c : {Case{1, 2, true}, Case{2, 4, false}})
    {
        theApp.m_nChipType = c.chip;
        // The chip type is a global that the page does not watch; the hint makes it rebuild its
        // lists for the new value.
        w.Hint(0);
        EXPECT_EQ("2048", ComboText(p, IDC_SENSOR_IRATE));
        EXPECT_EQ("1 Inkrement", ComboText(p, IDC_SENSOR_ZSIGNAL));
        EXPECT_EQ("Controller / DSP", ComboText(p, IDC_SENSOR_OUTPUT));
        EXPECT_EQ("Hysterese", ComboText(p, IDC_SENSOR_FILTER));
        EXPECT_EQ(c.filterEntries, static_cast<int>(::SendDlgItemMessageA(p, IDC_SENSOR_FILTER, CB_GETCOUNT, 0, 0)));
        EXPECT_EQ(c.amplitude, Shown(p, IDC_SENSOR_AMPLITUDE));
        if (c.amplitude) {
            EXPECT_EQ("     1 Vpp", ComboText(p, IDC_SENSOR_AMPLITUDE));
        }
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(p, IDC_PAGE_PROGRAM)));
    }
}

TEST(SensorPage, FilterChoicesByChipTypeAndTheExpertPageFollows)
{
    AppStateScope state;
    struct Case
    {
        int chip;
        unsigned short before;
        int entry;
        unsigned short after;
        const char* expert;
    };
    // Entry 3 sets bits 11 and 12: 0x1048 becomes 0x1848. On chip type 1 the filter is bit 12
    // alone, so entry 1 turns 0x0048 into 0x1048, and a set bit 11 neither changes nor shows as a
    // filter.
    const Case cases[] = {
        {2, 0x1048, 3, 0x1848, "BOTH"},
        {1, 0x0848, 0, 0x0848, "NONE"},   // bit 11 stays for other chips
        {1, 0x0048, 1, 0x1048, "HYSTERESIS"},
    };
    ConfigEngine engine(kDefaultDevice);
    ConfigWindow w(engine.Doc());
    for (const Case& c : cases)
    {
        theApp.m_nChipType = c.chip;
        engine.Doc()->m_wConfig[0] = c.before;
        engine.Doc()->SetModifiedFlag(FALSE);
        w.ShowTab(CConfigDlg::TAB_SENSOR);
        w.Hint(0);
        SelectComboItem(w.Page(CConfigDlg::TAB_SENSOR), IDC_SENSOR_FILTER, c.entry);
        EXPECT_EQ(c.after, engine.Doc()->m_wConfig[0]) << c.entry;
        // In the second case the word stays 0x0848, yet the document is expected to be modified:
        // making a selection counts as a change even when the value is the same.
        EXPECT_TRUE(engine.Doc()->IsModified());
        // No hint is sent here; changing to the expert tab has to be enough for it to show the new
        // word.
        w.ShowTab(CConfigDlg::TAB_EXPERT);
        EXPECT_EQ(c.expert, ComboText(w.Page(CConfigDlg::TAB_EXPERT), IDC_EXP_FILTER));
    }
}

TEST(SensorPage, ProgrammingWritesOnlyTheIdentificationTheWordAndTheRegister)
{
    AppStateScope state;
    // Fills addresses 10 to 15 with known values, so that the bytes on both sides of the word at
    // 12 and 13 reveal a write that is too wide.
    ConfigEngine engine(std::string(kDefaultDevice) + "eeprom 10 0x01 0x02 0x03 0x04 0x05 0x06\n");
    CTelvDoc* doc = engine.Doc();
    // Differs from the 0x99 expected at address 0 afterwards: this page writes the fixed
    // identification, not the document's value.
    doc->m_byEepId = 0x55;
    doc->m_wConfig[0] = 0x1148;
    ConfigWindow w(doc);
    const HWND p = w.Page(CConfigDlg::TAB_SENSOR);
    MessageBoxResponder responder;
    ClickButton(p, IDC_PAGE_PROGRAM);
    ASSERT_EQ(1u, responder.seen.size());
    EXPECT_EQ("Die EEPROM-Daten wurden erfolgreich programmiert.", responder.seen[0].text);
    EXPECT_EQ(0x99, TelvSim_GetEeprom(0, 0));
    EXPECT_EQ(0x01, TelvSim_GetEeprom(0, 10));
    EXPECT_EQ(0x02, TelvSim_GetEeprom(0, 11));
    EXPECT_EQ(0x48, TelvSim_GetEeprom(0, 12));
    EXPECT_EQ(0x11, TelvSim_GetEeprom(0, 13));
    EXPECT_EQ(0x05, TelvSim_GetEeprom(0, 14));
    EXPECT_EQ(0x06, TelvSim_GetEeprom(0, 15));
    unsigned long reg = 0;
    ASSERT_EQ(1, TelvSim_PeekRegister(0, 12, &reg));
    // The low half is compared, because the page programs the CFG1_L word and that is where it
    // lies in register 12.
    EXPECT_EQ(0x1148u, reg & 0xFFFFu);

    // Reading the same word back: success, but the document is not marked modified.
    doc->SetModifiedFlag(FALSE);
    responder.seen.clear();
    ClickButton(p, IDC_PAGE_READ);
    ClickButton(p, IDC_PAGE_VERIFY);
    // Both messages have to be there once the clicks are done; the test does no waiting of its own
    // between the read and the verification.
    ASSERT_EQ(2u, responder.seen.size());
    EXPECT_EQ("Die EEPROM-Daten wurden erfolgreich gelesen.", responder.seen[0].text);
    EXPECT_EQ("Die EEPROM-Daten wurden erfolgreich verifiziert.", responder.seen[1].text);
    EXPECT_FALSE(doc->IsModified());
}
