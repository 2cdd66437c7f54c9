// The configuration window: its tabs, the maker tab, the question to read the sensor once
// per connection, and the streaming page's capacity and fill level.
#include "ConfigDlgFixture.h"

#include "ControlsTestSupport.h"

#include "DNAAMessageBox.h"
#include "EngineSim.h"
#include "TelvModell.h"

namespace
{
std::vector<std::string> TabTexts(CTabCtrl& tab)
{
    std::vector<std::string> texts;
    for (int i = 0; i < tab.GetItemCount(); ++i)
    {
        char text[64] = "";
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        tab.SendMessage(TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}

std::string Localized(std::string text)
{
    const size_t dot = text.find('.');
    if (dot != std::string::npos)
        text.replace(dot, 1, LocaleDecimal());
    return text;
}
} // namespace

TEST(ConfigDialog, TabsInOrderAndTheMakerTabOnlyInTheMakerMode)
{
    AppStateScope state;
    theApp.m_bMakerMode = 0;
    ConfigEngine engine(kDefaultDevice);
    ConfigWindow w(engine.Doc(), ConfigWindow::Fresh);
    EXPECT_EQ("Konfiguration", WindowText(w.dlg->m_hWnd));
    EXPECT_EQ((std::vector<std::string>{"Sensor - Parameter", "Sensor - Experte", "Software - SPI/Anzeige",
                                        "Software - Streaming"}),
              TabTexts(w.dlg->m_wndTab));
    EXPECT_TRUE(::IsWindowVisible(w.Page(CConfigDlg::TAB_SENSOR)));
    for (int i = 1; i < CConfigDlg::PAGES; ++i)
        EXPECT_FALSE(::IsWindowVisible(w.Page(i))) << i;

    // Pictures of the pages, for the eye.
    for (int tab = 0; tab < 4; ++tab)
    {
        w.ShowTab(tab);
        PumpPaint(w.dlg->m_hWnd);
        SaveWindowShot(w.dlg->m_hWnd, ("telv_config_tab" + std::to_string(tab) + ".bmp").c_str());
    }

    // Switching the maker mode on keeps the selected tab and adds "ZELK".
    w.ShowTab(CConfigDlg::TAB_STREAMING);
    theApp.m_bMakerMode = 1;
    w.Hint(2);
    EXPECT_EQ(5u, TabTexts(w.dlg->m_wndTab).size());
    EXPECT_EQ("ZELK", TabTexts(w.dlg->m_wndTab)[4]);
    EXPECT_EQ(CConfigDlg::TAB_STREAMING, w.dlg->m_wndTab.GetCurSel());
    EXPECT_TRUE(::IsWindowVisible(w.Page(CConfigDlg::TAB_STREAMING)));
    EXPECT_TRUE(Shown(w.Page(CConfigDlg::TAB_EXPERT), IDC_PAGE_WRITE));
    // Off again while the maker tab is shown: the sensor page comes back.
    w.ShowTab(CConfigDlg::TAB_ZELK);
    EXPECT_TRUE(::IsWindowVisible(w.Page(CConfigDlg::TAB_ZELK)));
    PumpPaint(w.dlg->m_hWnd);
    SaveWindowShot(w.dlg->m_hWnd, "telv_config_tab4.bmp");
    theApp.m_bMakerMode = 0;
    w.Hint(2);
    EXPECT_EQ(4u, TabTexts(w.dlg->m_wndTab).size());
    EXPECT_EQ(CConfigDlg::TAB_SENSOR, w.dlg->m_wndTab.GetCurSel());
    EXPECT_TRUE(::IsWindowVisible(w.Page(CConfigDlg::TAB_SENSOR)));
    EXPECT_FALSE(::IsWindowVisible(w.Page(CConfigDlg::TAB_ZELK)));
    // Enter and Escape inside a page neither close nor hide anything.
    ::SendMessageA(w.Page(CConfigDlg::TAB_SENSOR), WM_COMMAND, IDCANCEL, 0);
    ::SendMessageA(w.Page(CConfigDlg::TAB_SENSOR), WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindowVisible(w.Page(CConfigDlg::TAB_SENSOR)));
    EXPECT_TRUE(::IsWindowVisible(w.dlg->m_hWnd));
}

TEST(ConfigDialog, TheSensorQuestionComesOncePerConnection)
{
    AppStateScope state;
    DnaaSectionScope section;
    theApp.m_Options.nSensorReadAuto = 0;
    ConfigEngine engine(std::string(kDefaultDevice) + "eeprom 12 0x49 0x10\n");
    ConfigWindow w(engine.Doc(), ConfigWindow::Fresh);
    MessageBoxResponder responder;
    responder.Queue(IDYES);
    w.Hint(1);
    w.Hint(1);
    ASSERT_EQ(1u, responder.seen.size());
    EXPECT_EQ("Sensor-Parameter", responder.seen[0].caption);
    EXPECT_EQ("M\xF6" "chten Sie die Parameter des angeschlossenen\r\nSensors auslesen?", responder.seen[0].text);
    // Yes: CFG1_L comes from the EEPROM at once, the expert page's read follows.
    EXPECT_EQ(0x1049, engine.Doc()->m_wConfig[0]);
    CConfigPageExpertDlg* expert = w.dlg->m_pExpertPage;
    ASSERT_TRUE(PumpUntil([&] { return !expert->IsReadRunning(); }));
    EXPECT_EQ(1u, responder.seen.size());   // the silent read shows nothing
    EXPECT_EQ(0, theApp.m_Options.nSensorReadAuto);   // nothing remembered: the option stays

    // Closed and opened again: asked again; this time "not again" is ticked with Yes.
    CloseModelAdapter();
    w.Hint(1);
    OpenUsbDevice("M");
    responder.Queue(IDYES, [](HWND box) { ::SendMessageA(::GetDlgItem(box, IDC_DNAA_CHECK), BM_CLICK, 0, 0); });
    w.Hint(1);
    ASSERT_EQ(2u, responder.seen.size());
    EXPECT_EQ(1, theApp.m_Options.nSensorReadAuto);
    ASSERT_TRUE(PumpUntil([&] { return !expert->IsReadRunning(); }));
    // The next connection: no box; the remembered answer reads the sensor again.
    CloseModelAdapter();
    w.Hint(1);
    engine.Doc()->m_wConfig[0] = 0x1111;
    OpenUsbDevice("M");
    w.Hint(1);
    EXPECT_EQ(2u, responder.seen.size());
    EXPECT_EQ(0x1049, engine.Doc()->m_wConfig[0]);
    EXPECT_EQ(1, theApp.m_Options.nSensorReadAuto);
    ASSERT_TRUE(PumpUntil([&] { return !expert->IsReadRunning(); }));
    // Measured values change nothing here.
    w.Hint(3);
    EXPECT_EQ(2u, responder.seen.size());
}

TEST(ConfigDialog, StreamingCapacityAndFillLevel)
{
    AppStateScope state;
    CTempFolder folder;
    theApp.m_Options.strStreamDirectory = folder.Path().c_str();
    theApp.m_Options.nMaxSampleCount = 100000;
    ConfigEngine engine(kDefaultDevice);
    engine.Doc()->OpenStreamFile();
    ConfigWindow w(engine.Doc(), ConfigWindow::Fresh);
    w.ShowTab(CConfigDlg::TAB_STREAMING);
    const HWND p = w.Page(CConfigDlg::TAB_STREAMING);
    EXPECT_EQ(Localized("Samples (= 6.87 MByte)"), ItemText(p, IDC_STREAM_SIZE_TEXT));
    EXPECT_EQ("100000", ItemText(p, IDC_STREAM_SIZE));

    // Records arrive: the fill bar and its text follow within a tick.
    const std::vector<_STRUCT_FPGAVALUES> records = MarkedRecords(0, 1500);
    int written = 0;
    ASSERT_EQ(1, theApp.m_StreamFile.Append(records.data(), 1500, &written));
    const std::string fill = Localized("1500 Samples (= 0.10 MByte)");
    EXPECT_TRUE(PumpUntil([&] { return ItemText(p, IDC_STREAM_FILL) == fill; }, 5000)) << ItemText(p, IDC_STREAM_FILL);
    EXPECT_EQ(1500, static_cast<int>(::SendDlgItemMessageA(p, IDC_STREAM_FILL, PBM_GETPOS, 0, 0)));

    // Every accepted change of the capacity reopens the ring empty.
    ::SetWindowTextA(::GetDlgItem(p, IDC_STREAM_SIZE), "1000000");
    EXPECT_EQ(1000000, theApp.m_Options.nMaxSampleCount);
    EXPECT_EQ(Localized("Samples (= 68.66 MByte)"), ItemText(p, IDC_STREAM_SIZE_TEXT));
    EXPECT_EQ(0, theApp.m_StreamFile.GetHeldCount());
    EXPECT_EQ(1000000, theApp.m_StreamFile.GetCapacity());
    ASSERT_EQ(1, theApp.m_StreamFile.Append(records.data(), 10, &written));
    ::SetWindowTextA(::GetDlgItem(p, IDC_STREAM_SIZE), "2000");
    EXPECT_EQ(0, theApp.m_StreamFile.GetHeldCount());
    // "Stream rücksetzen" restarts it empty too.
    ASSERT_EQ(1, theApp.m_StreamFile.Append(records.data(), 10, &written));
    ClickButton(p, IDC_STREAM_RESET);
    EXPECT_EQ(0, theApp.m_StreamFile.GetHeldCount());
    theApp.m_StreamFile.Close();
}
