// The streaming page of the configuration window: the folder and capacity of the stream
// ring file, its fill level while measuring, and restarting it empty.
#pragma once

#include "ConfigPage.h"

#include "CExtButton.h"
#include "EditReplace.h"
#include "FilenameEdit.h"
#include "TextProgressCtrl.h"

enum
{
    IDD_CONFIG_STREAMING = 194,
    IDC_STREAM_DIR = 1773,
    IDC_STREAM_BROWSE = 1774,
    IDC_STREAM_SIZE = 1785,
    IDC_STREAM_FILL = 1786,
    IDC_STREAM_SIZE_TEXT = 1787,
    IDC_STREAM_RESET = 1788
};

class CConfigPageStreamingDlg : public CConfigPage
{
public:
    explicit CConfigPageStreamingDlg(CWnd* pOwner);
    ~CConfigPageStreamingDlg() override;

    enum { TIMER_FILL = 256, FILL_PERIOD_MS = 100, CAPACITY_MIN = 1000, CAPACITY_MAX = 1000000 };

    void UpdatePage(CTelvDoc* pDoc);
    // The ring's size in MByte for a number of records, as the page shows it.
    static double MBytes(unsigned records);

    UINT_PTR m_nTimerId;
    CFilenameEdit m_wndDir;
    CExtButton m_wndBrowse;
    CEditReplace m_wndSize;
    CStatic m_wndSizeText;
    CTextProgressCtrl m_wndFill;
    CExtButton m_wndReset;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RefreshSizeText();
    void ReopenRing();

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnBrowse();
    afx_msg void OnSizeChange();
    afx_msg void OnReset();
    DECLARE_MESSAGE_MAP()
};
