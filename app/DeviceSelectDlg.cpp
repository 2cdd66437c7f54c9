/*
 * Keeps the program's chosen adapter in step with what is plugged in. A scan request starts a
 * worker, which rebuilds the model's list under the adapter lock and posts a message; its handler
 * copies the usable entries to m_Devices, decides, and lets SelectFromList open one. The serial
 * number in theApp.m_DeviceInfo is the shared mark of the adapter in use: it is set after a
 * successful open, cleared on failure or removal, and compared everywhere else. Main and document
 * windows are told of each outcome by messages sent after the lock is released.
 */
#include "DeviceSelectDlg.h"

#include <framework/dlgdata.h>

#include "EngineApp.h"
#include "MainFrame.h"
#include "OutputWin.h"
#include "Resource.h"
#include "TelvMessages.h"
#include "TelvModell.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CDeviceSelectDlg, CDeviceSelectDlgBase)
    ON_REGISTERED_MESSAGE(WM_USER_DEVICE_SCAN_FINISHED, &CDeviceSelectDlg::OnDeviceScanFinished)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DEVICE_LIST, &CDeviceSelectDlg::OnItemChangedDeviceList)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDeviceSelectDlg::CDeviceSelectDlg(CWnd* pParent)
    : CDeviceSelectDlgBase(static_cast<UINT>(IDD_DEVICE_SELECT), pParent), m_hScanThread(nullptr),
      m_nLastSeenCount(-1)
{
    // The window is created modeless together with the object, so its handle is there for the
    // worker to post to before a scan starts.
    Create(IDD_DEVICE_SELECT, pParent);
}

CDeviceSelectDlg::~CDeviceSelectDlg()
{
    // The window ends while the whole object still exists: the toolkit's layers handle its
    // last messages.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    // Closed only after DestroyWindow, because OnDestroy still waits on this handle.
    if (m_hScanThread)
        ::CloseHandle(m_hScanThread);
}

void CDeviceSelectDlg::DoDataExchange(CDataExchange* pDX)
{
    CDeviceSelectDlgBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELECT_HEADING, m_wndHeading);
    DDX_Control(pDX, IDC_DEVICE_LIST, m_List);
    DDX_Control(pDX, IDCANCEL, m_btnClose);
}

BOOL CDeviceSelectDlg::OnInitDialog()
{
    // The toolkit's initialisation binds the controls through the data exchange.
    CDeviceSelectDlgBase::OnInitDialog();
    m_wndHeading.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(theApp.m_fontBold.GetSafeHandle()), TRUE);
    CRect rc;
    m_List.GetWindowRect(&rc);
    CString column;
    column.LoadString(IDS_SERIAL_COLUMN);
    // The width of a vertical scroll bar is left free: a list 300 wide with a bar of 17 gets a
    // column of 283.
    m_List.InsertColumn(0, column, LVCFMT_LEFT, rc.Width() - ::GetSystemMetrics(SM_CXVSCROLL));
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    return TRUE;
}

// Only hides the window. It must live on, since later scans post to it and may show it again.
void CDeviceSelectDlg::OnCancel()
{
    ShowWindow(SW_HIDE);
}

// False without a handle. The worker returns 1, which cannot be mistaken for STILL_ACTIVE (259),
// so the exit code alone tells whether it has ended.
bool CDeviceSelectDlg::IsScanRunning() const
{
    DWORD code = 0;
    return m_hScanThread && ::GetExitCodeThread(m_hScanThread, &code) && code == STILL_ACTIVE;
}

void CDeviceSelectDlg::OnDeviceConnected(const char*)
{
    if (IsScanRunning())
        return;
    // The GUI thread owns the handle of the worker: it checks, waits for and closes it;
    // the worker never touches it.
    if (m_hScanThread)
    {
        ::CloseHandle(m_hScanThread);
        m_hScanThread = nullptr;
    }
    // Started suspended because the thread object deletes itself and closes its own handle when
    // the thread ends. The duplicate must be made before the worker can run; it stays valid
    // afterwards.
    CWinThread* thread = AfxBeginThread(&CDeviceSelectDlg::DeviceScanThread, this, THREAD_PRIORITY_NORMAL, 0,
                                        CREATE_SUSPENDED);
    if (!thread)
        return;
    ::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &m_hScanThread, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    thread->ResumeThread();
}

UINT AFX_CDECL CDeviceSelectDlg::DeviceScanThread(LPVOID pParam)
{
    CDeviceSelectDlg* dlg = static_cast<CDeviceSelectDlg*>(pParam);
    unsigned long status;
    {
        // Freeing and rebuilding happen under one lock, so nobody else who takes it meets the gap
        // between them. The block ends before the message is posted.
        CEngineLockGuard guard(theApp.m_csAdapter);
        g_TelvModell.FreeDeviceList();
        status = CreateAdapterDeviceList();
    }
    // Posted, not sent: the worker must not wait for the GUI thread, which may itself be waiting
    // for the worker in OnDestroy. A failed scan posts nothing, leaving m_Devices and the list as
    // they were.
    if (status == 0 && dlg->m_hWnd)
        ::PostMessageA(dlg->m_hWnd, WM_USER_DEVICE_SCAN_FINISHED, 0, 0);
    return 1;
}

void CDeviceSelectDlg::ForgetDeviceList()
{
    // -1 equals no real count, so the next successful scan is evaluated even if it finds as many
    // adapters as before. m_Devices keeps its entries until then.
    m_nLastSeenCount = -1;
    g_TelvModell.FreeDeviceList();
}

LRESULT CDeviceSelectDlg::OnDeviceScanFinished(WPARAM, LPARAM)
{
    {
        CEngineLockGuard guard(theApp.m_csAdapter);
    }
    const CTelvModell& m = g_TelvModell;
    const int n = m.m_DevList.pDevInfo ? static_cast<int>(m.m_DevList.dwNumDevs) : 0;
    if (n == m_nLastSeenCount)
        return 0;
    // Taken before the array is emptied; the comparison below needs the former number to recognise
    // a removal.
    const int old = m_Devices.GetCount();
    m_nLastSeenCount = n;
    m_Devices.RemoveAll();
    // Entries that SelectAdapter refuses are left out. With three found and one refused,
    // m_nLastSeenCount is 3 but m_Devices holds 2, so a row number here is no index into the
    // model's list.
    for (int i = 0; i < n; ++i)
        if (SelectAdapter(static_cast<unsigned short>(i)))
            m_Devices.Add(m.m_DevList.pDevInfo[i]);
    RefreshList();
    CTelvApp::DebugPrint("OnDeviceConnected : %d device(s) found\r\n", m_Devices.GetCount());

    const char* current = theApp.m_DeviceInfo.SerialNumber;
    // With fewer entries than before, nothing new is opened: if the current serial number is still
    // listed all stays as it is, otherwise the adapter is treated as removed.
    if (m_Devices.GetCount() < old)
    {
        for (int i = 0; i < m_Devices.GetCount(); ++i)
            if (std::strcmp(m_Devices.GetAt(i).SerialNumber, current) == 0)
                return 0;
        OnDeviceRemoved(DropLastCharacter(current));
        return 0;
    }
    const int items = m_List.GetItemCount();
    if (items == 0)
        return 0;
    // A single entry is taken whatever its serial number; among several, only the one matching the
    // current serial number. If -1 remains, the user has to choose.
    int choose = -1;
    if (items == 1)
        choose = 0;
    else
        for (int i = 0; i < m_Devices.GetCount(); ++i)
            if (std::strcmp(m_Devices.GetAt(i).SerialNumber, current) == 0)
                choose = i;
    if (choose >= 0)
    {
        for (int i = 0; i < items; ++i)
            m_List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        m_List.SetItemState(choose, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Selecting the row has already raised LVN_ITEMCHANGED, whose handler runs the same
        // function. This call then returns early: the adapter is open, or after a failure no row
        // is selected.
        SelectFromList();
        return 0;
    }
    ::PostMessageA(theApp.GetMainHwnd(), WM_USER_CLOSE_ABOUT_DLG, 0, 0);
    RefreshList();
    CenterWindow();
    ShowWindow(SW_SHOW);
    SetFocus();
    return 0;
}

void CDeviceSelectDlg::OnItemChangedDeviceList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The notification comes for every change of an item's state, deselection included, so
    // SelectFromList has to bear repeated calls and calls without a selection.
    SelectFromList();
}

void CDeviceSelectDlg::SelectFromList()
{
    const int i = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (i < 0 || i >= m_Devices.GetCount())
        return;
    // A copy, because its description is shortened below and the entry in m_Devices must stay
    // whole.
    FT_DEVICE_LIST_INFO_NODE node = m_Devices.GetAt(i);
    // Without this test, each further notification for the same row would close and reopen the
    // adapter in use.
    if (IsSelectedAdapterOpen() && std::strcmp(node.SerialNumber, theApp.m_DeviceInfo.SerialNumber) == 0)
        return;
    CTelvModell& m = g_TelvModell;
    {
        CEngineLockGuard guard(theApp.m_csAdapter);
        // The chosen entry is the one opened: its serial number selects it in the model's list.
        if (m.m_nInterfaceType == TELV_INTERFACE_USB)
        {
            m.SetSelectedSerial(node.SerialNumber);
            m.m_wClockDivisor = theApp.m_Options.wClockDivisor;
            m.m_byWaitAfterRd0 = theApp.m_Options.byWaitAfterRd0;
            // The model's index is looked up by serial number, since m_Devices may have skipped
            // entries. A null list ends the loop at once.
            for (unsigned j = 0; m.m_DevList.pDevInfo && j < m.m_DevList.dwNumDevs; ++j)
                if (std::strcmp(m.m_DevList.pDevInfo[j].SerialNumber, node.SerialNumber) == 0)
                    SelectAdapter(static_cast<unsigned short>(j));
        }
        else if (m.m_nInterfaceType == TELV_INTERFACE_COM)
        {
            m.m_byComPort = theApp.m_Options.byComPort;
        }
        if (m.m_nInterfaceType == TELV_INTERFACE_COM && m.m_pKelsup)
        {
            m.m_pKelsup->OpenDevice(m.m_byComPort, CSerial::EBaud9600);
        }
        else if (m.m_nInterfaceType == TELV_INTERFACE_USB && m.m_pQuorvel)
        {
            // The kind is carried over the close, so that opening runs with the value in force
            // before it.
            const int kind = m.m_nAdapterKind;
            CloseAdapter();
            m.m_nAdapterKind = kind;
            m.m_pQuorvel->OpenBySN(m.m_pszSelectedSerial, &m.m_DevList, m.m_wClockDivisor, 8);
        }
    }
    const HWND main = theApp.GetMainHwnd();
    // The results of the open calls are not used; whether the adapter is open now decides for both
    // interface types.
    if (IsSelectedAdapterOpen())
    {
        if (m.m_nInterfaceType == TELV_INTERFACE_USB)
        {
            m.m_pQuorvel->WriteRegister8(0x0B, 0x20, 255);
            m.m_bySpiHwa = theApp.m_Options.bySpiHwa;
        }
        // Cuts a channel letter and the character before it: "XY A" has length 4, index 2 becomes
        // the end, and "XY" remains. The length test keeps the index from going below zero.
        const size_t len = std::strlen(node.Description);
        if (len >= 2 && (node.Description[len - 1] == 'A' || node.Description[len - 1] == 'B'))
            node.Description[len - 2] = '\0';
        theApp.m_DeviceInfo = node;
        theApp.m_nChipType = 0;
        CString unknown, text;
        unknown.LoadString(IDS_UNKNOWN);
        text.Format("USB: %s  IC: %s", node.Description, (LPCSTR)unknown);
        if (main)
            ::SendMessageA(main, WM_USER_SHOW_STATUS, reinterpret_cast<WPARAM>((LPCSTR)text), 0);
    }
    else
    {
        // Deselecting lets the user pick the same row again: only a change of state raises the
        // notification that tries to open it.
        for (int k = 0; k < m_List.GetItemCount(); ++k)
            m_List.SetItemState(k, 0, LVIS_SELECTED);
        std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
        CString text;
        if (m.m_nInterfaceType == TELV_INTERFACE_USB)
            text.LoadString(IDS_NO_DEVICE);
        else if (m.m_nInterfaceType == TELV_INTERFACE_COM)
            text.LoadString(IDS_NO_COMPORT);
        if (main)
        {
            ::SendMessageA(main, WM_USER_SHOW_STATUS, reinterpret_cast<WPARAM>((LPCSTR)text), 0);
            ::SendMessageA(main, WM_USER_SHOW_INDICATOR, 0, 0);
        }
        if (m.m_nInterfaceType == TELV_INTERFACE_USB)
            AfxMessageBox(IDS_OPEN_FAILED, MB_ICONERROR);
    }
    if (HWND doc = CMainFrame::GetDocWindow())
        ::SendMessageA(doc, WM_USER_DEVICE_STATUS_CHANGED, 0, 0);
    RefreshList();
}

void CDeviceSelectDlg::RefreshList()
{
    if (!m_List.m_hWnd)
        return;
    m_List.SetRedraw(FALSE);
    CString inUse;
    inUse.LoadString(IDS_IN_USE);
    const int count = m_Devices.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const FT_DEVICE_LIST_INFO_NODE& d = m_Devices.GetAt(i);
        CString text = DropLastCharacter(d.SerialNumber);
        if (text.IsEmpty())
            text = inUse;
        if (std::strcmp(d.SerialNumber, theApp.m_DeviceInfo.SerialNumber) == 0)
            text += "  " + inUse;
        // Existing rows are reused and only missing ones inserted, so a refresh does not drop the
        // selection of rows that stay.
        if (m_List.GetItemCount() <= i)
            m_List.InsertItem(i, text);
        m_List.SetItemText(i, 0, text);
    }
    // Surplus rows go from the same index, as the later ones move up: with 5 rows and 3 devices,
    // row 3 is deleted twice.
    while (m_List.GetItemCount() > count)
        m_List.DeleteItem(count);
    m_List.SetRedraw(TRUE);
    m_List.Invalidate(TRUE);
    m_List.UpdateWindow();
}

// Static, so it works on the global model and application alone; the caller updates the list. The
// serial number serves only the debug output.
void CDeviceSelectDlg::OnDeviceRemoved(const char* serial)
{
    CTelvModell& m = g_TelvModell;
    if (IsSelectedAdapterOpen())
    {
        if (m.m_nInterfaceType == TELV_INTERFACE_USB)
        {
            m.m_pQuorvel->CloseDevice();
            m.m_nAdapterKind = TELV_ADAPTER_NONE;
        }
        else
        {
            m.m_pKelsup->CloseDevice();
        }
        std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    }
    CString text;
    text.LoadString(IDS_NO_DEVICE);
    if (HWND main = theApp.GetMainHwnd())
    {
        ::SendMessageA(main, WM_USER_SHOW_STATUS, reinterpret_cast<WPARAM>((LPCSTR)text), 0);
        ::SendMessageA(main, WM_USER_SHOW_INDICATOR, 0, 0);
    }
    if (HWND doc = CMainFrame::GetDocWindow())
        ::SendMessageA(doc, WM_USER_DEVICE_STATUS_CHANGED, 0, 0);
    // The serial number is outside text: an argument, never the format.
    CTelvApp::DebugPrint("OnDeviceRemoved : %s\r\n", serial ? serial : "");
}

void CDeviceSelectDlg::OnDestroy()
{
    CDeviceSelectDlgBase::OnDestroy();
    // The worker uses this object, so destruction may not go on before it ends. With one handle,
    // WAIT_OBJECT_0 + 1 means messages are waiting and the loop continues; WAIT_OBJECT_0 means the
    // worker has finished.
    if (IsScanRunning())
    {
        // The worker posts to this window; let its message go while waiting.
        while (::MsgWaitForMultipleObjects(1, &m_hScanThread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
        }
    }
}
