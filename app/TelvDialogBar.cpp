/*
 * Lets the user choose the adapter interface, COM port and measuring period, start and stop
 * measuring and send four chip commands. The handlers write interface, port and period into
 * theApp's options. A new interface or port closes the present adapter under m_csAdapter and
 * refreshes the enabled states through UpdateControls; changes of the period and of the measuring
 * flag are posted to the document window. OnInitDialog must bind the controls before InitControls
 * fills them from the stored options.
 */
#include "TelvDialogBar.h"

#include "DeviceSelectDlg.h"
#include "EngineApp.h"
#include "MainFrame.h"
#include "OutputWin.h"
#include "Resource.h"
#include "TelvMessages.h"
#include "TelvModell.h"

#include <vector>

// The command range must span the ids of all four chip buttons; OnChipCommand ignores other ids
// inside it.
BEGIN_MESSAGE_MAP(CTelvDialogBar, CExtResizableDialog)
    ON_CBN_SELCHANGE(IDC_COMBO_INTERFACE, &CTelvDialogBar::OnInterfaceChanged)
    ON_CBN_SELCHANGE(IDC_COMBO_COMPORT, &CTelvDialogBar::OnComPortChanged)
    ON_EN_CHANGE(IDC_EDIT_INTERVAL, &CTelvDialogBar::OnIntervalChanged)
    ON_BN_CLICKED(IDC_BTN_STARTSTOP, &CTelvDialogBar::OnStartStop)
    ON_COMMAND_RANGE(IDC_BTN_CLRZ, IDC_BTN_WCFG, &CTelvDialogBar::OnChipCommand)
END_MESSAGE_MAP()

CTelvDialogBar::CTelvDialogBar() = default;

CTelvDialogBar::~CTelvDialogBar() = default;

void CTelvDialogBar::DoDataExchange(CDataExchange* pDX)
{
    CExtResizableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRP_INTERFACE, m_grpInterface);
    DDX_Control(pDX, IDC_COMBO_INTERFACE, m_cbInterface);
    DDX_Control(pDX, IDC_COMBO_COMPORT, m_cbComPort);
    DDX_Control(pDX, IDC_GRP_COMMANDS, m_grpCommands);
    DDX_Control(pDX, IDC_BTN_RESCNT, m_btnResCnt);
    DDX_Control(pDX, IDC_BTN_RESCTRL, m_btnResCtrl);
    DDX_Control(pDX, IDC_BTN_CLRZ, m_btnClrZ);
    DDX_Control(pDX, IDC_BTN_WCFG, m_btnWCfg);
    DDX_Control(pDX, IDC_GRP_MEASUREMENT, m_grpMeasurement);
    DDX_Control(pDX, IDC_EDIT_INTERVAL, m_edInterval);
    DDX_Control(pDX, IDC_BTN_STARTSTOP, m_btnStartStop);
}

BOOL CTelvDialogBar::OnInitDialog()
{
    // The base binds the controls through the data exchange.
    CExtResizableDialog::OnInitDialog();
    InitControls();
    return TRUE;
}

void CTelvDialogBar::InitControls()
{
    // WM_SETFONT does not hand over the font, so it is kept in a member for as long as the
    // controls use it.
    m_fontGroup.CreateFont(13, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    for (CExtGroupBox* group : {&m_grpInterface, &m_grpCommands, &m_grpMeasurement})
        group->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontGroup.GetSafeHandle()), TRUE);
    // Index -1 sets the height of the closed selection field, not of the list rows.
    m_cbInterface.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
    m_cbComPort.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);

    // List positions double as interface type numbers, so the order of these entries must fit the
    // stored option.
    m_cbInterface.AddString("VAZ2AVI");
    m_cbInterface.AddString("Qor");
    g_TelvModell.m_nInterfaceType = theApp.m_Options.nInterfaceType;
    m_cbInterface.SetCurSel(theApp.m_Options.nInterfaceType);

    std::vector<_STRUCT_COMPORT_ENTRY> ports(TELV_COMPORT_ENTRIES, _STRUCT_COMPORT_ENTRY());
    const int existing = EnumerateComPorts(ports.data());
    bool matched = false;
    for (int i = 0; i < TELV_COMPORT_ENTRIES; ++i)
    {
        // Busy ports are left out too, so a list position says nothing about the port number; the
        // number travels as item data.
        if (!ports[i].bExists || ports[i].bBusy)
            continue;
        const int item = m_cbComPort.AddString(ports[i].szName);
        m_cbComPort.SetItemData(item, static_cast<DWORD_PTR>(ports[i].nPort));
        if (ports[i].nPort == theApp.m_Options.byComPort)
        {
            m_cbComPort.SetCurSel(item);
            matched = true;
        }
    }
    // Ports were found but the stored one is not offered: if port 3 is stored and only 1 and 5 are
    // free, 255 replaces it. With a count of 0 the stored number is kept.
    if (existing > 0 && !matched)
        theApp.m_Options.byComPort = 255;

    m_edInterval.SetMode(CEditReplace::kDecimal, true);
    m_edInterval.m_nMin = 40;
    m_edInterval.m_nMax = 1000;
    m_edInterval.SetLimitText(4);
    m_edInterval.SetValue(static_cast<unsigned long>(theApp.m_Options.nTimerMeasurement), true);

    m_fontButton.CreateFont(16, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    m_btnStartStop.SetFont(&m_fontButton, TRUE);
    UpdateStartStopCaption();

    m_btnResCnt.SetTooltipTextById(IDS_TIP_RESCNT);
    m_btnResCtrl.SetTooltipTextById(IDS_TIP_RESCTRL);
    m_btnClrZ.SetTooltipTextById(IDS_TIP_CLRZ);
    m_btnWCfg.SetTooltipTextById(IDS_TIP_WCFG);
    UpdateControls();
}

void CTelvDialogBar::UpdateStartStopCaption()
{
    if (!m_btnStartStop.m_hWnd)
        return;
    CString caption;
    caption.LoadString(theApp.m_bMeasuring ? IDS_STOP : IDS_START);
    m_btnStartStop.SetWindowText(caption);
    m_btnStartStop.LoadIconsByIds(theApp.m_bMeasuring ? IDI_STOP : IDI_START);
}

void CTelvDialogBar::UpdateControls()
{
    if (!m_hWnd)
        return;
    if (theApp.m_Options.nInterfaceType == TELV_INTERFACE_USB)
    {
        m_cbComPort.SetCurSel(-1);
        m_cbComPort.EnableWindow(FALSE);
    }
    else
    {
        // Stays -1 when no item carries the stored port, which clears the selection.
        int sel = -1;
        for (int i = 0; i < m_cbComPort.GetCount(); ++i)
            if (static_cast<int>(m_cbComPort.GetItemData(i)) == theApp.m_Options.byComPort)
            {
                sel = i;
                break;
            }
        m_cbComPort.SetCurSel(sel);
        m_cbComPort.EnableWindow(TRUE);
    }
    // An open adapter alone is not enough: chip type 0 keeps the five buttons disabled.
    const BOOL ready = IsSelectedAdapterOpen() && theApp.m_nChipType != 0;
    for (CExtButton* button : {&m_btnResCnt, &m_btnResCtrl, &m_btnClrZ, &m_btnWCfg, &m_btnStartStop})
        button->EnableWindow(ready);
}

// Goes by the model's interface type, not the option: OnInterfaceChanged has already stored the
// new option, while the adapter to close belongs to the old type. The handlers below call this
// with m_csAdapter held.
void CTelvDialogBar::CloseAdapterAndForget()
{
    CTelvModell& m = g_TelvModell;
    if (m.m_nInterfaceType == TELV_INTERFACE_USB && m.m_pQuorvel)
    {
        m.m_pQuorvel->CloseDevice();
        m.m_nAdapterKind = TELV_ADAPTER_NONE;
    }
    else if (m.m_nInterfaceType == TELV_INTERFACE_COM && m.m_pKelsup)
    {
        m.m_pKelsup->CloseDevice();
    }
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        if (frame->m_pDeviceSelectDlg)
            frame->m_pDeviceSelectDlg->ForgetDeviceList();
}

void CTelvDialogBar::OnInterfaceChanged()
{
    // No selection (CB_ERR, -1) falls back to type 0.
    theApp.m_Options.nInterfaceType = m_cbInterface.GetCurSel() < 0 ? 0 : m_cbInterface.GetCurSel();
    {
        CEngineLockGuard guard(theApp.m_csAdapter);
        CloseAdapterAndForget();
    }
    // Must follow the close, which reads the old type from here.
    g_TelvModell.m_nInterfaceType = theApp.m_Options.nInterfaceType;
    UpdateControls();
}

void CTelvDialogBar::OnComPortChanged()
{
    const int sel = m_cbComPort.GetCurSel();
    if (sel >= 0)
    {
        theApp.m_Options.byComPort = static_cast<unsigned char>(m_cbComPort.GetItemData(sel));
        CEngineLockGuard guard(theApp.m_csAdapter);
        CloseAdapterAndForget();
    }
    UpdateControls();
}

void CTelvDialogBar::OnIntervalChanged()
{
    // Runs at each change of the text, not just at the end of the entry.
    theApp.m_Options.nTimerMeasurement = static_cast<int>(m_edInterval.GetValue());
    if (HWND doc = CMainFrame::GetDocWindow())
        ::PostMessageA(doc, WM_USER_DEVICE_STATUS_CHANGED, 0, 0);
}

// Toggles, so a caller that wants to stop must first check m_bMeasuring, as CTelvView::OnUpdate
// does.
void CTelvDialogBar::OnStartStop()
{
    theApp.m_bMeasuring = !theApp.m_bMeasuring;
    UpdateStartStopCaption();
    if (HWND doc = CMainFrame::GetDocWindow())
        ::PostMessageA(doc, WM_USER_DEVICE_STATUS_CHANGED, 0, 0);
}

void CTelvDialogBar::OnChipCommand(UINT nID)
{
    unsigned char value = 0;
    // Each command is a single bit of register 11: 1, 2, 4 and 16 are bits 0, 1, 2 and 4.
    switch (nID)
    {
    case IDC_BTN_RESCNT: value = 1; break;
    case IDC_BTN_RESCTRL: value = 2; break;
    case IDC_BTN_CLRZ: value = 4; break;
    case IDC_BTN_WCFG: value = 16; break;
    default: return;
    }
    AdapterWriteRegister8(11, value);
}
