// CDatenspurDlg: the child dialog in the oscilloscope's tab that edits one trace: shown or
// not, its channel (two in X/Y mode), their ranges, the vertical position, lines or dots,
// and the colour. Every change goes into the document at once and redraws the graph.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "CExtButton.h"
#include "CExtColorButton.h"
#include "CExtComboBox.h"
#include "CExtSpinWnd.h"
#include "DocumentEx.h"
#include "EditReplace.h"
#include "EngineTypes.h"
#include "GroupLine.h"

class COnlineMessungDlg;
class CTelvDoc;

enum
{
    IDD_DATENSPUR = 165,
    IDS_WERT = 280,
    IDS_MINIMUM = 281,
    IDS_MAXIMUM = 282,
    IDS_X_WERT = 283,
    IDS_X_MINIMUM = 284,
    IDS_X_MAXIMUM = 285,
    IDC_TRACE_SHOW = 1088,
    IDC_TRACE_LINES = 1091,
    IDC_TRACE_POINTS = 1092,
    IDC_TRACE_LABEL_A = 1101,
    IDC_TRACE_CHANNEL_A = 1102,
    IDC_TRACE_LABEL_MIN_A = 1103,
    IDC_TRACE_LABEL_MAX_A = 1104,
    IDC_TRACE_MIN_A = 1105,
    IDC_TRACE_MAX_A = 1106,
    IDC_TRACE_AUTO_A = 1107,
    IDC_TRACE_LABEL_B = 1108,
    IDC_TRACE_CHANNEL_B = 1109,
    IDC_TRACE_LABEL_MIN_B = 1110,
    IDC_TRACE_LABEL_MAX_B = 1111,
    IDC_TRACE_MIN_B = 1112,
    IDC_TRACE_MAX_B = 1113,
    IDC_TRACE_AUTO_B = 1114,
    IDC_TRACE_COLOR = 1116,
    IDC_TRACE_SPIN_MIN_A = 1117,
    IDC_TRACE_SPIN_MAX_A = 1118,
    IDC_TRACE_SPIN_MAX_B = 1119,
    IDC_TRACE_SPIN_MIN_B = 1120,
    IDC_TRACE_LINE1 = 1173,
    IDC_TRACE_LINE2 = 1174,
    IDC_TRACE_RESET_POS = 1288
};

class CDatenspurDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CDatenspurDlg)
public:
    enum { WARNING_COLOR = RGB(255, 150, 150) };

    explicit CDatenspurDlg(COnlineMessungDlg* pOwner);
    ~CDatenspurDlg() override;

    void UpdateControls();
    void UpdateModeControls();
    void UpdateCircleScaleFlag();

    // The document: the dialog's own, else its owner's.
    CTelvDoc* GetTelvDoc() const;
    // The record of the owner's current trace in the current display mode (null without document).
    _STRUCT_DATENSPUR_PARAM* CurrentParam() const;

    // "%lf" of the value without trailing zeros (and without a trailing point).
    static CString TrimTrailingZeros(const CString& text);
    // A number as the range edits show it.
    static CString FormatRangeValue(double value);
    // The number of a range edit's text ("," read as "."); false when it holds none.
    static bool ScanRangeValue(const CString& text, double& value);

    COnlineMessungDlg* m_pOwner;
    int m_bInvalidMinA, m_bInvalidMaxA, m_bInvalidMinB, m_bInvalidMaxB;
    CBrush m_brWarning;

    CButton m_chkShow;
    CGroupLine m_wndLine1;
    CStatic m_lblA;
    CExtComboBox m_cboChannelA;
    CStatic m_lblMinA;
    CEditReplace m_edtMinA;
    CExtSpinWnd m_spnMinA;
    CExtButton m_btnAutoA;
    CStatic m_lblMaxA;
    CEditReplace m_edtMaxA;
    CExtSpinWnd m_spnMaxA;
    CStatic m_lblB;
    CExtComboBox m_cboChannelB;
    CStatic m_lblMinB;
    CEditReplace m_edtMinB;
    CExtSpinWnd m_spnMinB;
    CExtButton m_btnAutoB;
    CStatic m_lblMaxB;
    CEditReplace m_edtMaxB;
    CExtSpinWnd m_spnMaxB;
    CExtButton m_btnResetPos;
    CGroupLine m_wndLine2;
    CButton m_radLines;
    CButton m_radPoints;
    CExtColorButton m_btnColor;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Range A (bSecond false) or B: apply the edits' texts, validate, automatic range.
    void ApplyRange(bool bSecond);
    void ValidateRange(bool bSecond);
    void AutoRange(bool bSecond);
    void SpinRange(bool bSecond, bool bMaximum, int delta);
    void ChannelChanged(bool bSecond);
    void SetEditNumber(CEditReplace& edit, double value, bool notify);
    void InvalidateControlArea(CWnd& control);
    void UpdateGraph(int nRefresh);
    void MarkModified();

    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    afx_msg void OnShowClicked();
    afx_msg void OnAutoAClicked();
    afx_msg void OnAutoBClicked();
    afx_msg void OnModeClicked();
    afx_msg void OnResetPosition();
    afx_msg void OnChannelAChanged();
    afx_msg void OnChannelBChanged();
    afx_msg void OnRangeAChanged();
    afx_msg void OnRangeBChanged();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnColorChangedFinally(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
