// The sensor page of the configuration window: the five user-level fields of CFG1_L under
// German names, written straight into the document, and programming, verifying and
// reading that one word of the configuration EEPROM.
#pragma once

#include "ConfigPage.h"

#include "CExtButton.h"
#include "CExtComboBox.h"
#include "CExtLabel.h"
#include "GroupLine.h"

enum
{
    IDD_CONFIG_SENSOR = 183,
    IDC_SENSOR_GROUP = 1928,
    IDC_SENSOR_AMPLITUDE_LABEL = 1929,
    IDC_SENSOR_AMPLITUDE = 1930,
    IDC_SENSOR_FILTER_LABEL = 1931,
    IDC_SENSOR_OUTPUT_LABEL = 1932,
    IDC_SENSOR_ZSIGNAL_LABEL = 1933,
    IDC_SENSOR_IRATE_LABEL = 1934,
    IDC_SENSOR_FILTER = 1935,
    IDC_SENSOR_OUTPUT = 1936,
    IDC_SENSOR_ZSIGNAL = 1937,
    IDC_SENSOR_IRATE = 1938,
    IDC_SENSOR_LINE = 1939
};

class CConfigPageSensorDlg : public CConfigPage
{
public:
    explicit CConfigPageSensorDlg(CWnd* pOwner);
    ~CConfigPageSensorDlg() override;

    void UpdatePage(CTelvDoc* pDoc);
    void UpdateControlStates();
    // The silent read after the user agreed to read the sensor: 1 on success, 0 on failure.
    int ReadCfg1FromEeprom();

    CCaptionBarGroupBox m_wndGroup;
    CExtComboBox m_wndIrate, m_wndZsignal, m_wndOutput, m_wndFilter, m_wndAmplitude;
    CExtLabel m_wndLabel[5];
    CGroupLine m_wndLine;
    CExtButton m_wndButton[4];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void AddStrings(CExtComboBox& combo, UINT nFirst, int nCount);
    // Reads CFG1_L from the EEPROM; a different word goes into the document.
    unsigned long ReadWord(bool& taken);

    afx_msg void OnSelChange(UINT nId);
    afx_msg void OnProgram();
    afx_msg void OnVerify();
    afx_msg void OnRead();
    afx_msg void OnWrite();
    DECLARE_MESSAGE_MAP()
};
