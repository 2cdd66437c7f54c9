// The SPI and display page: clock texts, the wait in 250 ns steps with its warning, the
// divisor search, broadcast, the remembered-answers reset, and the adapter panel's pins.
#include "ConfigDlgFixture.h"

#include "ConfigVAZ2AVI2Dlg.h"
#include "DNAAMessageBox.h"
#include "EngineSim.h"
#include "TelvModell.h"

namespace
{
std::string Localized(std::string text)
{
    const std::string sep = LocaleDecimal();
    const size_t dot = text.find('.');
    if (dot != std::string::npos)
        text.replace(dot, 1, sep);
    return text;
}

// The bytes of the driver's last write.
std::vector<unsigned char> LastWrite()
{
    const unsigned n = TelvSim_WriteCount();
    std::vector<unsigned char> bytes(64);
    if (n == 0)
        return {};
    const int got = TelvSim_GetWrite(n - 1, bytes.data(), static_cast<unsigned>(bytes.size()));
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}
} // namespace

TEST(SWParamPage, ClockTextsByDivisorAndDevice)
{
    struct Case
    {
        unsigned divisor;
        unsigned long flags;
        const char* text;
    };
    const Case cases[] = {
        {2, 2, "= 10.00 MHz"},     // high-speed device (flags not 0): 60 MHz base
        {2, 0, "= 2.00 MHz"},      // full-speed device: 12 MHz base
        {299, 0, "= 20.00 kHz"},
        {1, 0x10, "= 15.00 MHz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localized(c.text), std::string(CConfigPageSWParamDlg::FrequencyText(c.divisor, c.flags)));

    AppStateScope state;
    theApp.m_Options.wClockDivisor = 2;
    ConfigEngine engine("device type=8 serial=M desc=\"RUDIX - USB to SPI (Ver.2)\" flags=2 chip=telvan\n");
    ConfigWindow w(engine.Doc());
    EXPECT_EQ(Localized("= 10.00 MHz"), ItemText(w.Page(CConfigDlg::TAB_SWPARAM), IDC_SW_FREQUENCY));
    CloseModelAdapter();
    w.Hint(1);
    EXPECT_EQ("", ItemText(w.Page(CConfigDlg::TAB_SWPARAM), IDC_SW_FREQUENCY));
}

TEST(SWParamPage, WaitInStepsOf250NanosecondsWithItsWarning)
{
    AppStateScope state;
    theApp.m_Options.byWaitAfterRd0 = 22;
    ConfigEngine engine(kDefaultDevice);
    // The page shows the stored wait when it is built (the shared window keeps what an
    // earlier test typed).
    ConfigWindow w(engine.Doc(), ConfigWindow::Fresh);
    const HWND p = w.Page(CConfigDlg::TAB_SWPARAM);
    EXPECT_EQ("5500", ItemText(p, IDC_SW_WAIT));
    EXPECT_FALSE(Shown(p, IDC_SW_WARNING));
    struct Case
    {
        const char* typed;
        int stored;
        bool warning;
    };
    for (const Case& c : {Case{"1400", 6, false}, Case{"1374", 5, true}, Case{"1375", 6, false}, Case{"63750", 255, false}})
    {
        ::SetWindowTextA(::GetDlgItem(p, IDC_SW_WAIT), c.typed);
        EXPECT_EQ(c.stored, theApp.m_Options.byWaitAfterRd0) << c.typed;
        EXPECT_EQ(c.warning, Shown(p, IDC_SW_WARNING)) << c.typed;
    }
    // The open adapter stays the current device and takes the new wait.
    EXPECT_TRUE(IsAdapterOpen());
    EXPECT_STREQ("M", g_TelvModell.m_pszSelectedSerial);
    EXPECT_EQ(255, g_TelvModell.m_byWaitAfterRd0);
}

TEST(SWParamPage, TheWaitChangeKeepsTheOpenAdapterAsTheCurrentDevice)
{
    AppStateScope state;
    // Two accepted adapters; the second one is open.
    ConfigEngine engine("device type=8 serial=FIRST desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n"
                        "device type=8 serial=SECOND desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n",
                        "SECOND");
    ConfigWindow w(engine.Doc());
    ::SetWindowTextA(::GetDlgItem(w.Page(CConfigDlg::TAB_SWPARAM), IDC_SW_WAIT), "2000");
    EXPECT_STREQ("SECOND", g_TelvModell.m_pszSelectedSerial);
    EXPECT_EQ(8, g_TelvModell.m_byWaitAfterRd0);
    EXPECT_EQ(TELV_ADAPTER_USB_TO_SPI_V2, g_TelvModell.m_nAdapterKind);
}

TEST(SWParamPage, TheDivisorSearchStepsUntilAChipAnswers)
{
    AppStateScope state;
    theApp.m_Options.bClockDivisorAuto = 0;
    theApp.m_Options.wClockDivisor = 7;
    ConfigEngine engine(kDefaultDevice, "M", 0);
    ConfigWindow w(engine.Doc());
    CConfigPageSWParamDlg* page = w.dlg->m_pSWParamPage;
    const HWND p = page->m_hWnd;
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(p, IDC_SW_DIVISOR)));
    ::SendDlgItemMessageA(p, IDC_SW_AUTO, BM_SETCHECK, BST_CHECKED, 0);
    ClickButton(p, IDC_SW_AUTO);
    // Switching it on starts at divisor 1; the change closes the adapter, to be opened again.
    EXPECT_EQ(1, theApp.m_Options.wClockDivisor);
    EXPECT_FALSE(IsAdapterOpen());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(p, IDC_SW_DIVISOR)));
    // The device selection opens it again with the new divisor; no chip answers yet.
    for (unsigned expected = 2; expected <= 4; ++expected)
    {
        OpenUsbDevice("M");
        w.Hint(1);
        ASSERT_NE(0u, page->m_nSearchTimer);
        page->SendMessage(WM_TIMER, CConfigPageSWParamDlg::TIMER_SEARCH);
        EXPECT_EQ(expected, theApp.m_Options.wClockDivisor);
        EXPECT_EQ(std::to_string(expected), ItemText(p, IDC_SW_DIVISOR));
        EXPECT_FALSE(IsAdapterOpen());
    }
    // At divisor 4 the chip is recognised: the search ends there (the configuration window
    // offers to read the sensor's parameters; the answer is No).
    DnaaSectionScope section;
    MessageBoxResponder responder;
    responder.Queue(IDNO);
    OpenUsbDevice("M");
    theApp.m_nChipType = ProbeChipType();
    EXPECT_EQ(1, theApp.m_nChipType);
    w.Hint(1);
    page->SendMessage(WM_TIMER, CConfigPageSWParamDlg::TIMER_SEARCH);
    EXPECT_EQ(4, theApp.m_Options.wClockDivisor);
    EXPECT_EQ(0u, page->m_nSearchTimer);
    EXPECT_EQ(1, page->m_bSearchFinished);
    EXPECT_TRUE(IsAdapterOpen());
    EXPECT_EQ(1u, responder.seen.size());
}

TEST(SWParamPage, BroadcastAndTheRememberedAnswersReset)
{
    AppStateScope state;
    DnaaSectionScope section;
    theApp.m_Options.bySpiHwa = 3;
    theApp.WriteProfileInt(TELV_DNAA_SECTION, TELV_DNAA_READ_CONFIG_DATA, 1);
    theApp.m_Options.nSensorReadAuto = 1;
    ConfigEngine engine(kDefaultDevice);
    // The page reads these settings when it is built.
    ConfigWindow w(engine.Doc(), ConfigWindow::Fresh);
    const HWND p = w.Page(CConfigDlg::TAB_SWPARAM);
    EXPECT_EQ("03", ComboText(p, IDC_SW_ADDRESS));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(p, IDC_SW_RESET)));

    ::SendDlgItemMessageA(p, IDC_SW_BROADCAST, BM_SETCHECK, BST_CHECKED, 0);
    ClickButton(p, IDC_SW_BROADCAST);
    EXPECT_EQ(255, theApp.m_Options.bySpiHwa);
    EXPECT_EQ(-1, static_cast<int>(::SendDlgItemMessageA(p, IDC_SW_ADDRESS, CB_GETCURSEL, 0, 0)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(p, IDC_SW_ADDRESS)));
    EXPECT_EQ(255, g_TelvModell.m_bySpiHwa);
    ::SendDlgItemMessageA(p, IDC_SW_BROADCAST, BM_SETCHECK, BST_UNCHECKED, 0);
    ClickButton(p, IDC_SW_BROADCAST);
    EXPECT_EQ(0, theApp.m_Options.bySpiHwa);
    EXPECT_EQ("00", ComboText(p, IDC_SW_ADDRESS));
    EXPECT_EQ(0, g_TelvModell.m_bySpiHwa);

    ClickButton(p, IDC_SW_RESET);
    EXPECT_EQ(0, CountDoNotAskAgainAnswers());
    EXPECT_EQ(0, theApp.m_Options.nSensorReadAuto);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(p, IDC_SW_RESET)));
}

TEST(SWParamPage, DisplayUnitFactorAndResolution)
{
    AppStateScope state;
    theApp.m_Options.strDisplayUnit = "Ink";
    theApp.m_Options.dDisplayScale = 1.0;
    theApp.m_Options.nDisplayResolution = 2;
    ConfigEngine engine(kDefaultDevice);
    // The page reads these settings when it is built.
    ConfigWindow w(engine.Doc(), ConfigWindow::Fresh);
    const HWND p = w.Page(CConfigDlg::TAB_SWPARAM);
    EXPECT_EQ("Ink", ItemText(p, IDC_SW_UNIT));
    EXPECT_EQ(Localized("1.000000"), ItemText(p, IDC_SW_FACTOR));
    EXPECT_EQ(Localized("0.01"), ComboText(p, IDC_SW_RESOLUTION));
    EXPECT_EQ(9, static_cast<int>(::SendDlgItemMessageA(p, IDC_SW_RESOLUTION, CB_GETCOUNT, 0, 0)));
    ::SetWindowTextA(::GetDlgItem(p, IDC_SW_FACTOR), "2,5");
    EXPECT_DOUBLE_EQ(2.5, theApp.m_Options.dDisplayScale);
    ::SetWindowTextA(::GetDlgItem(p, IDC_SW_UNIT), "mm");
    EXPECT_EQ("mm", std::string(theApp.m_Options.strDisplayUnit));
    SelectComboItem(p, IDC_SW_RESOLUTION, 4);
    EXPECT_EQ(4, theApp.m_Options.nDisplayResolution);
}

TEST(AdapterPanel, OutputPinsByAdapterKindAndClicks)
{
    AppStateScope state;
    theApp.m_Options.bAdapterV2_5V = 0;
    theApp.m_Options.bAdapterV2_VOut = 0;
    ConfigEngine engine(kDefaultDevice);
    CQUORVEL* usb = g_TelvModell.m_pQuorvel;
    ASSERT_EQ(1, SelectAdapter(0));
    ASSERT_EQ(TELV_ADAPTER_USB_TO_SPI_V2, g_TelvModell.m_nAdapterKind);
    usb->SetOutputPins(0xD9);   // bits 0, 3, 4, 6, 7 belong to others
    ConfigWindow w(engine.Doc());
    CConfigVAZ2AVI2Dlg* panel = w.dlg->m_pSWParamPage->m_pPanel;
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->GetStyle() & WS_VISIBLE);
    // Default settings: 3.3 V level, no supply; other bits unchanged.
    EXPECT_EQ(0xDD, usb->GetOutputPins());
    EXPECT_EQ((std::vector<unsigned char>{0x82, 0xDD | 0x08, 0xFF}), LastWrite());
    EXPECT_EQ(BST_CHECKED, ::SendDlgItemMessageA(panel->m_hWnd, IDC_VAZ2_3V3, BM_GETCHECK, 0, 0));

    // The selected radio button again: nothing is written.
    const unsigned writes = TelvSim_WriteCount();
    ClickButton(panel->m_hWnd, IDC_VAZ2_3V3);
    EXPECT_EQ(writes, TelvSim_WriteCount());
    // 5 V and the supply.
    ::SendDlgItemMessageA(panel->m_hWnd, IDC_VAZ2_5V, BM_SETCHECK, BST_CHECKED, 0);
    ::SendDlgItemMessageA(panel->m_hWnd, IDC_VAZ2_3V3, BM_SETCHECK, BST_UNCHECKED, 0);
    ClickButton(panel->m_hWnd, IDC_VAZ2_5V);
    EXPECT_EQ(1, theApp.m_Options.bAdapterV2_5V);
    EXPECT_EQ(0xDB, usb->GetOutputPins());
    ::SendDlgItemMessageA(panel->m_hWnd, IDC_VAZ2_VOUT, BM_SETCHECK, BST_CHECKED, 0);
    ClickButton(panel->m_hWnd, IDC_VAZ2_VOUT);
    EXPECT_EQ(0xFB, usb->GetOutputPins());

    // Another adapter kind: the pins become 0 and the panel is hidden.
    g_TelvModell.m_nAdapterKind = TELV_ADAPTER_DULMEC;
    w.Hint(0);
    EXPECT_EQ(0, usb->GetOutputPins());
    EXPECT_FALSE(panel->GetStyle() & WS_VISIBLE);
}
