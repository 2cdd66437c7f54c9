// The configuration window: a tab control whose tabs switch between the sensor, expert,
// SPI/display and streaming pages, and in the maker mode the register page. It takes the
// document's update hints, passes them to its pages, and once per connection offers to
// read the connected sensor's parameters.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "CExtButton.h"
#include "DocumentEx.h"
#include "ExtNcFrame.h"
#include "ExtWndState.h"

class CConfigPageSensorDlg;
class CConfigPageExpertDlg;
class CConfigPageSWParamDlg;
class CConfigPageStreamingDlg;
class CConfigPageZELKDlg;
class CTelvDoc;

enum
{
    IDD_CONFIG = 181,
    IDC_CONFIG_TAB = 1609
};

class CConfigDlg : public CExtNCW<CExtWS<CDialogEx, 301>>
{
public:
    typedef CExtNCW<CExtWS<CDialogEx, 301>> CBaseDlg;
    enum { TAB_SENSOR, TAB_EXPERT, TAB_SWPARAM, TAB_STREAMING, TAB_ZELK, PAGES };

    // Creates the modeless window at once.
    explicit CConfigDlg(CWnd* pParent);
    ~CConfigDlg() override;

    void OnUpdate(CObject* pSender, LPARAM lHint, CObject* pHint) override;
    // The page of a tab index (null outside 0..4 or before the pages exist).
    CWnd* Page(int index) const;
    CTelvDoc* Document() const;

    CFont m_fontTab;
    CTabCtrl m_wndTab;
    CExtButton m_wndClose;
    HANDLE m_hQuestionLatch;
    CConfigPageSensorDlg* m_pSensorPage;
    CConfigPageExpertDlg* m_pExpertPage;
    CConfigPageSWParamDlg* m_pSWParamPage;
    CConfigPageStreamingDlg* m_pStreamingPage;
    CConfigPageZELKDlg* m_pZELKPage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RefreshPages();
    void AskForSensorParameters();

    afx_msg void OnDestroy();
    afx_msg void OnSelChangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
