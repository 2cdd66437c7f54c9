// The SPI and display page of the configuration window: the SPI clock divisor (with an
// automatic search), the chip's hardware address, the wait after a read command, the
// display unit, factor and resolution of the measured value, and bringing back every
// suppressed question. Hosts the version-2 adapter's panel.
#pragma once

#include "ConfigPage.h"

#include "CExtCheckBox.h"
#include "CExtComboBox.h"
#include "CExtLabel.h"
#include "CExtSpinWnd.h"
#include "EditReplace.h"

class CConfigVAZ2AVI2Dlg;

enum
{
    IDD_CONFIG_SWPARAM = 190,
    IDC_SW_GROUP_SPI = 1722,
    IDC_SW_FREQUENCY = 1729,
    IDC_SW_AUTO = 1844,
    IDC_SW_DIVISOR = 1838,
    IDC_SW_DIVISOR_SPIN = 1847,
    IDC_SW_BROADCAST = 1843,
    IDC_SW_ADDRESS = 1837,
    IDC_SW_WAIT = 1834,
    IDC_SW_WARNING = 1835,
    IDC_SW_RESET = 1959,
    IDC_SW_GROUP_DISPLAY = 1075,
    IDC_SW_UNIT = 1842,
    IDC_SW_FACTOR = 1845,
    IDC_SW_RESOLUTION = 1846
};

class CConfigPageSWParamDlg : public CConfigPage
{
public:
    explicit CConfigPageSWParamDlg(CWnd* pOwner);
    ~CConfigPageSWParamDlg() override;

    enum { TIMER_SEARCH = 256, SEARCH_PERIOD_MS = 2000, DIVISOR_MIN = 1, DIVISOR_MAX = 299 };

    void UpdatePage(CTelvDoc* pDoc);
    void UpdateControlStates();
    void UpdateFrequencyText();
    // The SPI clock text for a divisor and the driver's flags of the open USB device.
    static CString FrequencyText(unsigned divisor, unsigned long deviceFlags);

    CConfigVAZ2AVI2Dlg* m_pPanel;
    int m_nSearchChipType;
    int m_bSearchFinished;
    UINT_PTR m_nSearchTimer;

    CCaptionBarGroupBox m_wndGroupSpi;
    CCaptionBarGroupBox m_wndGroupDisplay;
    CExtCheckBox m_wndAuto;
    CEditReplace m_wndDivisor;
    CExtSpinWnd m_wndSpin;
    CStatic m_wndFrequency;
    CExtCheckBox m_wndBroadcast;
    CExtComboBox m_wndAddress;
    CEditReplace m_wndWait;
    CStatic m_wndWarning;
    CExtCheckBox m_wndReset;
    CEditReplace m_wndUnit;
    CEditReplace m_wndFactor;
    CExtComboBox m_wndResolution;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void StopSearch();
    void RefreshVisibleDialogs();

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnAuto();
    afx_msg void OnDivisorChange();
    afx_msg void OnDivisorSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBroadcast();
    afx_msg void OnAddressChange();
    afx_msg void OnWaitChange();
    afx_msg void OnReset();
    afx_msg void OnUnitChange();
    afx_msg void OnFactorChange();
    afx_msg void OnResolutionChange();
    DECLARE_MESSAGE_MAP()
};
