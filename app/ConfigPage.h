// What the configuration pages share: a child dialog of the configuration window's tab
// control that ignores Enter and Escape, keeps the document it shows, and asks and
// reports with message boxes captioned "Telv Konfiguration".
#pragma once

#include <framework/framework.h>
#include <framework/dialog.h>

#include "CExtButton.h"
#include "CaptionBarGroupBox.h"

class CTelvDoc;

enum
{
    IDS_CONFIG_TAB_SENSOR = 4000,
    IDS_CONFIG_TAB_EXPERT = 4001,
    IDS_CONFIG_TAB_SWPARAM = 4002,
    IDS_CONFIG_TAB_STREAMING = 4003,
    IDS_CONFIG_TAB_ZELK = 4004,
    IDS_CONFIG_CAPTION = 4005,
    IDS_EEPROM_PROGRAMMED = 4006,
    IDS_EEPROM_WRITE_ERROR = 4007,
    IDS_EEPROM_VERIFIED = 4008,
    IDS_EEPROM_DIFFERENT = 4009,
    IDS_EEPROM_READ = 4010,
    IDS_EEPROM_READ_ERROR = 4011,
    IDS_PHASE_CORRECTION = 4012,
    // Tips of the expert page's field labels: GAIN ... TIMER.
    IDS_TIP_GAIN = 4016,
    // The sensor page's list texts.
    IDS_SENSOR_ZSIGNAL_FIRST = 4048,
    IDS_SENSOR_MODE_FIRST = 4051,
    IDS_SENSOR_FILTER_FIRST = 4055,
    IDS_TIP_VAZ2_5V = 4064,
    IDS_TIP_VAZ2_3V3 = 4065,
    IDS_TIP_VAZ2_VOUT = 4066,
    IDS_STREAM_BROWSE_TITLE = 4067,
    // Buttons the sensor and expert pages share.
    IDC_PAGE_PROGRAM = 1914,
    IDC_PAGE_VERIFY = 1915,
    IDC_PAGE_READ = 1916,
    IDC_PAGE_WRITE = 1940
};

// The toolkit group boxes of the pages draw their caption as a bar.
enum { TELV_GROUPBOX_CAPTION_BAR = 4 };

class CConfigPage : public CDialog
{
public:
    CConfigPage(UINT nIDTemplate, CWnd* pOwner);
    ~CConfigPage() override;

    CTelvDoc* m_pDoc;

    // The page's message box: text from the string table, caption "Telv Konfiguration".
    int PageMessage(UINT nTextId, UINT nType);

protected:
    // "Programmieren", "Verifizieren", "Lesen" and "Schreiben" of the sensor and expert pages.
    static void BindChipButtons(CDataExchange* pDX, CExtButton (&buttons)[4]);
    void OnOK() override {}
    void OnCancel() override {}
};

// Shows or hides a control of the dialog.
void ShowDlgItem(CWnd* pDlg, int nId, bool bShow);
void EnableDlgItem(CWnd* pDlg, int nId, bool bEnable);
