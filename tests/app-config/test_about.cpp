// The About box: the version lines from the program and the USB adapter library, and the
// device group following the adapter once a second while the box is open.
#include "ConfigTestSupport.h"

#include "AboutDlg.h"
#include "ControlsTestSupport.h"
#include "EngineSim.h"
#include "TelvModell.h"

namespace
{
const char* const kScenario = "device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n";
}

TEST(AboutBox, VersionLineShowsTheLibraryVersionAsMajorPointMinorBuild)
{
    // The null serial opens no device; the version lines do not need one.
    ConfigEngine engine(kScenario, nullptr);
    // QUORVELLib's version resource says 1.2.5.
    const CString text = CAboutDlg::VersionText();
    // Minor version and build follow the point without a separator, so 1.2.5 reads 1.25.
    EXPECT_NE(-1, text.Find("\r\nDLL-Version Telvan:  1.25\r\n")) << static_cast<LPCSTR>(text);
    // Position 0 means that the text begins with this label.
    EXPECT_EQ(0, text.Find("Version: "));
}

TEST(AboutBox, DeviceTextByAdapterAndChip)
{
    AppStateScope state;
    struct Case
    {
        bool open;
        int chip;
        const char* expected;
    };
    // The expected serial line ends one character early: RX2A0001 is shown as RX2A000. With no
    // open device the chip type has no influence, and chip type 0 gives the unknown chip text.
    const Case cases[] = {
        {false, 1, "Kein Ger\xE4t vorhanden"},
        {true, 1, "USB-Adapter:\tRUDIX - USB to SPI (Ver.2)\r\nSeriennummer:\tRX2A000\r\n\r\nAngeschl. IC:\tRX-Telvan"},
        {true, 2, "USB-Adapter:\tRUDIX - USB to SPI (Ver.2)\r\nSeriennummer:\tRX2A000\r\n\r\nAngeschl. IC:\tRX-TelvM"},
        {true, 0, "USB-Adapter:\tRUDIX - USB to SPI (Ver.2)\r\nSeriennummer:\tRX2A000\r\n\r\nAngeschl. IC:\tUnbekannt"},
    };
    for (const Case& c : cases)
    {
        // A new engine for each case closes the adapter of the case before.
        ConfigEngine engine(kScenario, c.open ? "RX2A0001" : nullptr, c.chip);
        EXPECT_EQ(c.expected, std::string(CAboutDlg::DeviceText())) << c.open << " " << c.chip;
    }
}

TEST(AboutBox, DeviceLinesFollowTheAdapterWithinASecond)
{
    // Declared before the engine, so it is destroyed after it and puts back the device record and
    // chip type last.
    AppStateScope state;
    ConfigEngine engine(kScenario, nullptr);
    CAboutDlg dlg(nullptr);
    // Phase 0 checks the text without a device and opens the adapter, phase 1 waits for the device
    // lines and closes it, phase 2 waits for the lines to vanish and closes the box.
    int phase = 0;
    DWORD closedAt = 0, goneAfter = 0;
    std::string programTexts, shownOpen;
    ModalScript script([&]() -> bool {
        HWND h = dlg.m_hWnd;
        // The timer already runs before DoModal has created the window, so early ticks only wait.
        if (!h || !::IsWindowVisible(h))
            return false;
        const std::string device = ItemText(h, IDC_ABOUT_DEVICE);
        switch (phase)
        {
        case 0:
            EXPECT_EQ("Kein Ger\xE4t vorhanden", device);
            EXPECT_EQ("Programm-, Hersteller- und Ger\xE4teinformation", WindowText(h));
            OpenUsbDevice("RX2A0001");
            // The engine was built without a serial and copied no record, so this is done here.
            // The scenario has a single device, hence index 0.
            theApp.m_DeviceInfo = g_TelvModell.m_DevList.pDevInfo[0];
            phase = 1;
            return false;
        case 1:
            // Returning false keeps the script polling until the box has refreshed itself.
            if (device.find("RX2A000\r\n") == std::string::npos)
                return false;
            shownOpen = device;
            PumpPaint(h);
            SaveWindowShot(h, "telv_about.bmp");
            CloseModelAdapter();
            // Taken after the adapter has closed, so the measured time covers only the wait for
            // the refresh.
            closedAt = ::GetTickCount();
            phase = 2;
            return false;
        default:
            if (device != "Kein Ger\xE4t vorhanden")
                return false;
            // The unsigned difference stays right even if the tick count wraps in between.
            goneAfter = ::GetTickCount() - closedAt;
            dlg.SendMessage(WM_CLOSE);
            return true;
        }
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ("USB-Adapter:\tRUDIX - USB to SPI (Ver.2)\r\nSeriennummer:\tRX2A000\r\n\r\nAngeschl. IC:\tRX-Telvan",
              shownOpen);
    // Shows that the script got past both adapter changes before the box closed.
    EXPECT_EQ(2, phase);
    // The refresh timer runs once a second (a little slack for a loaded machine).
    EXPECT_LE(goneAfter, 1500u);
    // The box must have cleared its timer id by the time it is closed.
    EXPECT_EQ(0u, dlg.m_nTimerId);
}

TEST(AboutBox, WebAndMailAreLinksThatUnderlineInsteadOfRecolouring)
{
    AppStateScope state;
    ConfigEngine engine(kScenario, nullptr);
    CAboutDlg dlg(nullptr);
    std::vector<COLORREF> webPixels;
    std::string webText, mailText;
    COLORREF webHot = 0, mailHot = 0;
    ModalScript script([&]() -> bool {
        HWND h = dlg.m_hWnd;
        if (!h || !::IsWindowVisible(h))
            return false;
        PumpPaint(h);
        RECT rc;
        ::GetClientRect(dlg.m_wndWeb.m_hWnd, &rc);
        // Pixels and captions have to be read while the box is open, since its windows are gone
        // once DoModal returns. The link objects live on in dlg and are checked afterwards.
        webPixels = ScreenPixels(dlg.m_wndWeb.m_hWnd, rc);
        webText = WindowText(dlg.m_wndWeb.m_hWnd);
        mailText = WindowText(dlg.m_wndMail.m_hWnd);
        webHot = dlg.m_wndWeb.GetLinkTextColor(false, true, false, false, true, false);
        mailHot = dlg.m_wndMail.GetLinkTextColor(false, true, false, false, true, false);
        dlg.SendMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ("www.telv-sensorik.example", webText);
    EXPECT_EQ("info@telv-sensorik.example", mailText);

    struct Link
    {
        CExtHyperLinkButton* wnd;
        const char* name;
        const char* target;
    };
    const Link links[] = {
        {&dlg.m_wndWeb, "web", "http://www.telv-sensorik.example"},
        {&dlg.m_wndMail, "mail", "mailto:info@telv-sensorik.example"},
    };
    for (const Link& l : links)
    {
        EXPECT_EQ(l.target, std::string(l.wnd->GetURL()));
        EXPECT_TRUE(l.wnd->GetHoverUnderline()) << l.name;
        // Normal and highlighted: the link's own blue both times.
        EXPECT_EQ(RGB(0, 0, 255), l.wnd->GetTextColorNormal()) << l.name;
        // Hovering may add the underline but must leave the colour as it is.
        EXPECT_EQ(RGB(0, 0, 255), l.wnd->GetTextColorHover()) << l.name;
    }
    EXPECT_EQ(RGB(0, 0, 255), webHot);
    EXPECT_EQ(RGB(0, 0, 255), mailHot);
    // The caption as shown: blue text, nothing red.
    size_t blue = 0, red = 0;
    // Each comparison adds 0 or 1, so these are counts of pixels near pure blue and pure red. The
    // distance of 60 leaves room for smoothed glyph edges.
    for (COLORREF c : webPixels)
    {
        blue += ColorDistance(c, RGB(0, 0, 255)) < 60;
        red += ColorDistance(c, RGB(255, 0, 0)) < 60;
    }
    // More than 20 blue pixels prove that the caption was painted; otherwise a blank control would
    // pass the check for red.
    EXPECT_GT(blue, 20u);
    EXPECT_EQ(0u, red);
}
