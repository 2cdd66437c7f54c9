// The expert page of the configuration window: the chip's configuration image as raw
// hexadecimal words and field by field (CFG1 and CFG2 split into their bit fields), kept
// in step with each other and with the document; programming, verifying and reading the
// configuration EEPROM, and in the maker mode writing the image into the registers.
#pragma once

#include "ConfigPage.h"

#include "CExtButton.h"
#include "CExtCheckBox.h"
#include "CExtComboBox.h"
#include "CExtLabel.h"
#include "CExtSpinWnd.h"
#include "EditReplace.h"
#include "GroupLine.h"

enum
{
    IDD_CONFIG_EXPERT = 189,
    IDC_EXP_EEP_ID = 1315,
    IDC_EXP_CFG1_L = 1316,
    IDC_EXP_CFG1_H = 1317,
    IDC_EXP_CFG2_L = 1318,
    IDC_EXP_CFG2_H = 1319,
    IDC_EXP_PHASE_RSV = 1320,
    IDC_EXP_CNTRLG_COS = 1321,
    IDC_EXP_CNTRLG_SIN = 1322,
    IDC_EXP_CNTRLO_COS = 1323,
    IDC_EXP_CNTRLO_SIN = 1324,
    IDC_EXP_PHASE_RSV_LABEL = 1325,
    IDC_EXP_PHASE_RSV_0X = 1326,
    IDC_EXP_HEX_INPUT = 1917,
    IDC_EXP_FRAME = 1960,
    IDC_EXP_GROUP_CFG1L = 1897,
    IDC_EXP_GROUP_CFG1H = 1898,
    IDC_EXP_GROUP_CFG2 = 1899,
    IDC_EXP_HEADER = 1918,
    IDC_EXP_GAIN_LABEL = 1353, IDC_EXP_GAIN = 1352,
    IDC_EXP_TRGSLP_LABEL = 1355, IDC_EXP_TRGSLP = 1354,
    IDC_EXP_FILTER_LABEL = 1357, IDC_EXP_FILTER = 1356,
    IDC_EXP_MODE_LABEL = 1900, IDC_EXP_MODE = 1358,
    IDC_EXP_ZSIGNAL_LABEL = 1901, IDC_EXP_ZSIGNAL = 1359,
    IDC_EXP_TPP_LABEL = 1902, IDC_EXP_TPP = 1361,
    IDC_EXP_IRATE_LABEL = 1903, IDC_EXP_IRATE = 1360,
    IDC_EXP_LPF_LABEL = 1327, IDC_EXP_LPF = 1328,
    IDC_EXP_EOFF_LABEL = 1330, IDC_EXP_EOFF = 1332,
    IDC_EXP_EGAIN_LABEL = 1333, IDC_EXP_EGAIN = 1335,
    IDC_EXP_EABZ_LABEL = 1336, IDC_EXP_EABZ = 1338,
    IDC_EXP_EFAST_LABEL = 1339, IDC_EXP_EFAST = 1341,
    IDC_EXP_EADC_LABEL = 1342, IDC_EXP_EADC = 1344,
    IDC_EXP_EVLOW_LABEL = 1345, IDC_EXP_EVLOW = 1347,
    IDC_EXP_LEDMODE_LABEL = 1905, IDC_EXP_LEDMODE = 1348,
    IDC_EXP_HLD_LABEL = 1349, IDC_EXP_HLD = 1350,
    IDC_EXP_PHBER_LABEL = 1928, IDC_EXP_PHBER = 1371,
    IDC_EXP_PHASE_LABEL = 1906, IDC_EXP_PHASE = 1372,
    IDC_EXP_PHASE_SPIN = 1963, IDC_EXP_PHASE_TEXT = 1961,
    IDC_EXP_OFFSCTL_LABEL = 1907, IDC_EXP_OFFSCTL = 1370,
    IDC_EXP_GAINCTL_LABEL = 1908, IDC_EXP_GAINCTL = 1368,
    IDC_EXP_DISCTL_LABEL = 1909, IDC_EXP_DISCTL = 1367,
    IDC_EXP_ASYNC_LABEL = 1910, IDC_EXP_ASYNC = 1366,
    IDC_EXP_SYNC_LABEL = 1911, IDC_EXP_SYNC = 1365,
    IDC_EXP_TIMER_LABEL = 1913, IDC_EXP_TIMER = 1364,
    IDC_EXP_VT_LABEL = 1912, IDC_EXP_VT = 1369
};

// The configuration image's words in the document, in edit order.
enum { CFG_WORD_CFG1_L, CFG_WORD_CFG1_H, CFG_WORD_CFG2_L, CFG_WORD_CFG2_H, CFG_WORD_CNTRLG_COS, CFG_WORD_CNTRLG_SIN,
       CFG_WORD_CNTRLO_COS, CFG_WORD_CNTRLO_SIN, CFG_WORD_PHASE_RSV };

// The fields of CFG1 and CFG2 as the pages show them; chip type 2 (TelvM) has the
// glitch filter instead of the amplitude and the noise filter.
struct CCfg1Fields
{
    int nIrate, nZsignal, nMode, nTpp, nFilter, nTrgslp, nGain;
    int nError[6];   // EVLOW, EADC, EFAST, EABZ, EGAIN, EOFF: 0 NONE, 1 ACTIVE, 2 STORE
    int bHld, bLedMode, bLpf;
    void Decode(unsigned long cfg1, int chipType);
    // The word with these fields, the bits the fields do not own taken from keep.
    unsigned long Encode(unsigned long keep, int chipType) const;
};

struct CCfg2Fields
{
    int nTimer, nVt, nSync, bAsync, bDisctl, nGainCtl, nOffsCtl, nPhase, bPhber;
    void Decode(unsigned long cfg2);
    unsigned long Encode(unsigned long keep) const;
};

class CConfigPageExpertDlg : public CConfigPage
{
public:
    explicit CConfigPageExpertDlg(CWnd* pOwner);
    ~CConfigPageExpertDlg() override;

    enum { HEX_EDITS = 10 };
    static const int s_HexEditIds[HEX_EDITS];

    void UpdatePage(CTelvDoc* pDoc);
    void TransferCfg1(bool toControls);
    void TransferCfg2(bool toControls);
    void UpdateControlStates();
    void StartEepromRead(bool showMessages);
    bool IsReadRunning() const { return m_pReadThread != nullptr; }

    CCfg1Fields m_Cfg1;
    CCfg2Fields m_Cfg2;
    CWinThread* m_pReadThread;
    int m_bShowReadMessages;

    CGroupLine m_wndHeader;
    CEditReplace m_wndHex[HEX_EDITS];
    CExtLabel m_wndPhaseRsvLabel;
    CButton m_wndHexInput;
    CCaptionBarGroupBox m_wndGroup[3];
    enum { FIELD_COMBOS = 16, FIELD_CHECKS = 6, FIELD_LABELS = 25 };
    CExtComboBox m_wndCombo[FIELD_COMBOS];
    CExtCheckBox m_wndCheck[FIELD_CHECKS];
    CExtLabel m_wndLabel[FIELD_LABELS];
    CEditReplaceInt m_wndPhase;
    CEditReplace m_wndSync;
    CEditReplace m_wndTimer;
    CExtSpinWnd m_wndPhaseSpin;
    CStatic m_wndPhaseText;
    CExtButton m_wndButton[4];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    unsigned long DocCfg1() const;
    unsigned long DocCfg2() const;
    void SelectCombo(int id, int index);
    int ComboSel(int id) const;
    // The selected entry of a field's list into field; false (field unchanged) without one.
    bool TakeSelection(int id, int& field) const;
    void SetCheck(int id, int check);
    int GetCheck(int id) const;
    void RefreshPhaseText();
    void WriteRegisters();
    // Writes a new word into the register's two hexadecimal edits.
    void WriteWord(int lowIndex, unsigned long word);

    afx_msg void OnHexChange(UINT nId);
    afx_msg void OnCfg1Field(UINT nId);
    afx_msg void OnCfg2Field(UINT nId);
    afx_msg void OnPhaseSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnHexInput();
    afx_msg void OnProgram();
    afx_msg void OnVerify();
    afx_msg void OnRead();
    afx_msg void OnWrite();
    afx_msg LRESULT OnReadConfigDataFinished(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
