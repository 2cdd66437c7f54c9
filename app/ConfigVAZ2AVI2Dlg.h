// The settings of the version-2 USB-to-SPI adapter inside the SPI page: the signal level
// (5 V or 3.3 V) and the supply output towards the sensor, driven through the adapter's
// upper output pins.
#pragma once

#include "ConfigPage.h"

#include "CExtCheckBox.h"
#include "CExtRadioButton.h"

enum
{
    IDD_CONFIG_VAZ2AVI2 = 205,
    IDC_VAZ2_GROUP = 1969,
    IDC_VAZ2_5V = 1966,
    IDC_VAZ2_3V3 = 1967,
    IDC_VAZ2_VOUT = 1968
};

// Output pins of the adapter's upper byte.
enum
{
    VAZ2_PIN_5V = 0x02,
    VAZ2_PIN_3V3 = 0x04,
    VAZ2_PIN_VOUT = 0x20
};

class CConfigVAZ2AVI2Dlg : public CConfigPage
{
public:
    explicit CConfigVAZ2AVI2Dlg(CWnd* pOwner);
    ~CConfigVAZ2AVI2Dlg() override;

    void UpdatePanel();

    CExtGroupBox m_wndGroup;
    CExtRadioButton m_wnd5V;
    CExtRadioButton m_wnd3V3;
    CExtCheckBox m_wndVOut;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void WriteLevel(bool b5V);
    void WriteSupply(bool bOn);

    afx_msg void On5V();
    afx_msg void On3V3();
    afx_msg void OnVOut();
    DECLARE_MESSAGE_MAP()
};
