// The device selection: a worker rebuilds the adapter list; the evaluation on the GUI
// thread notices a removed adapter, opens the only one or the last used one, and shows
// the list when the user must choose.
#pragma once

#include <framework/framework.h>
#include <framework/dialog.h>
#include <framework/controls.h>

#include "CExtButton.h"
#include "DynamicArray.h"
#include "ExtNcFrame.h"
#include "ExtResizableDialog.h"
#include "QUORVEL.h"
#include "StaticPlus.h"

// The toolkit's resizable dialog with the skinned frame.
typedef CExtNCW<CExtResizableDialog> CDeviceSelectDlgBase;

class CDeviceSelectDlg : public CDeviceSelectDlgBase
{
public:
    explicit CDeviceSelectDlg(CWnd* pParent);
    ~CDeviceSelectDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    // Starts a scan unless one runs.
    void OnDeviceConnected(const char* reason);
    static UINT AFX_CDECL DeviceScanThread(LPVOID pParam);
    void RefreshList();
    void ForgetDeviceList();
    static void OnDeviceRemoved(const char* serial);
    // Opens the adapter of the first selected list item.
    void SelectFromList();
    // True while the scan worker runs.
    bool IsScanRunning() const;

    CDynamicArray<FT_DEVICE_LIST_INFO_NODE> m_Devices;
    HANDLE m_hScanThread;   // owned by the GUI thread
    int m_nLastSeenCount;
    CStaticPlus m_wndHeading;
    CListCtrl m_List;
    CExtButton m_btnClose;

    afx_msg LRESULT OnDeviceScanFinished(WPARAM wParam, LPARAM lParam);
    afx_msg void OnItemChangedDeviceList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
