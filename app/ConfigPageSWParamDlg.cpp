/*
 * Edits the SPI and display settings directly in theApp.m_Options: the handlers store a changed
 * value at once, so there is no apply step. Settings that concern the open adapter are then passed
 * on by closing it, selecting it again or updating g_TelvModell. UpdatePage brings the page in
 * line with the adapter and starts or stops the automatic divisor search, which OnTimer carries on
 * one step per tick. The search state is the timer id, the finished flag and the chip type last
 * seen; it has to outlast the adapter being closed between steps.
 */
#include "ConfigPageSWParamDlg.h"

#include <framework/dlgdata.h>

#include "ConfigVAZ2AVI2Dlg.h"
#include "DNAAMessageBox.h"
#include "EngineApp.h"
#include "TelvDialogBar.h"
#include "TelvDoc.h"
#include "TelvModell.h"
#include "VersionInfo.h"

#include <cstdio>
#include <cstring>

BEGIN_MESSAGE_MAP(CConfigPageSWParamDlg, CConfigPage)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_SW_AUTO, &CConfigPageSWParamDlg::OnAuto)
    ON_EN_CHANGE(IDC_SW_DIVISOR, &CConfigPageSWParamDlg::OnDivisorChange)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SW_DIVISOR_SPIN, &CConfigPageSWParamDlg::OnDivisorSpin)
    ON_BN_CLICKED(IDC_SW_BROADCAST, &CConfigPageSWParamDlg::OnBroadcast)
    ON_CBN_SELCHANGE(IDC_SW_ADDRESS, &CConfigPageSWParamDlg::OnAddressChange)
    ON_EN_CHANGE(IDC_SW_WAIT, &CConfigPageSWParamDlg::OnWaitChange)
    ON_BN_CLICKED(IDC_SW_RESET, &CConfigPageSWParamDlg::OnReset)
    ON_EN_CHANGE(IDC_SW_UNIT, &CConfigPageSWParamDlg::OnUnitChange)
    ON_EN_CHANGE(IDC_SW_FACTOR, &CConfigPageSWParamDlg::OnFactorChange)
    ON_CBN_SELCHANGE(IDC_SW_RESOLUTION, &CConfigPageSWParamDlg::OnResolutionChange)
END_MESSAGE_MAP()

CConfigPageSWParamDlg::CConfigPageSWParamDlg(CWnd* pOwner)
    : CConfigPage(IDD_CONFIG_SWPARAM, pOwner), m_pPanel(nullptr), m_nSearchChipType(0), m_bSearchFinished(0),
      m_nSearchTimer(0)
{
}

CConfigPageSWParamDlg::~CConfigPageSWParamDlg()
{
    delete m_pPanel;
}

void CConfigPageSWParamDlg::DoDataExchange(CDataExchange* pDX)
{
    CConfigPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SW_GROUP_SPI, m_wndGroupSpi);
    DDX_Control(pDX, IDC_SW_GROUP_DISPLAY, m_wndGroupDisplay);
    DDX_Control(pDX, IDC_SW_AUTO, m_wndAuto);
    DDX_Control(pDX, IDC_SW_DIVISOR, m_wndDivisor);
    DDX_Control(pDX, IDC_SW_DIVISOR_SPIN, m_wndSpin);
    DDX_Control(pDX, IDC_SW_FREQUENCY, m_wndFrequency);
    DDX_Control(pDX, IDC_SW_BROADCAST, m_wndBroadcast);
    DDX_Control(pDX, IDC_SW_ADDRESS, m_wndAddress);
    DDX_Control(pDX, IDC_SW_WAIT, m_wndWait);
    DDX_Control(pDX, IDC_SW_WARNING, m_wndWarning);
    DDX_Control(pDX, IDC_SW_RESET, m_wndReset);
    DDX_Control(pDX, IDC_SW_UNIT, m_wndUnit);
    DDX_Control(pDX, IDC_SW_FACTOR, m_wndFactor);
    DDX_Control(pDX, IDC_SW_RESOLUTION, m_wndResolution);
}

BOOL CConfigPageSWParamDlg::OnInitDialog()
{
    CConfigPage::OnInitDialog();
    _STRUCT_OPTIONS& o = theApp.m_Options;
    m_wndGroupSpi.SetStyle(TELV_GROUPBOX_CAPTION_BAR);

    m_wndWait.SetMode(CEditReplace::kDecimal, true);
    m_wndWait.m_nMin = 0;
    m_wndWait.m_nMax = 63750;
    m_wndWait.SetLimitText(5);

    m_wndAuto.SetCheck(o.bClockDivisorAuto ? BST_CHECKED : BST_UNCHECKED);
    m_wndDivisor.SetMode(CEditReplace::kDecimal, true);
    m_wndDivisor.m_nMin = DIVISOR_MIN;
    m_wndDivisor.m_nMax = DIVISOR_MAX;
    m_wndDivisor.SetLimitText(5);
    m_wndSpin.SetRange32(DIVISOR_MIN, DIVISOR_MAX);
    m_wndDivisor.SetValue(o.wClockDivisor, true);
    UpdateFrequencyText();

    m_wndBroadcast.SetCheck(o.bySpiHwa == 255 ? BST_CHECKED : BST_UNCHECKED);
    m_wndAddress.SetCurSel(o.bySpiHwa == 255 ? -1 : o.bySpiHwa);

    m_wndWait.SetValue(static_cast<unsigned long>(o.byWaitAfterRd0) * 250u, false);
    m_wndWarning.ShowWindow(o.byWaitAfterRd0 < 6 ? SW_SHOW : SW_HIDE);

    m_wndReset.SetCheck(BST_UNCHECKED);
    m_wndGroupDisplay.SetStyle(TELV_GROUPBOX_CAPTION_BAR);

    m_wndUnit.SetMode(CEditReplace::kFreeText, true);
    m_wndUnit.SetText(o.strDisplayUnit, false);
    m_wndFactor.SetMode(CEditReplace::kDecimalText, true);
    CString factor;
    factor.Format("%lf", o.dDisplayScale);
    m_wndFactor.SetText(LocalizeDecimalPoint(factor), false);

    m_wndResolution.SetItemHeight(-1, 15);
    // The stored option is the index, which equals the number of decimals: entry 3 is 0.001, while
    // entry 0 stands for whole units. Inserting or reordering entries would change the meaning of
    // stored settings.
    const char* resolutions[] = {"1.0",        "0.1",         "0.01",        "0.001",       "0.0001",
                                 "0.00001",    "0.000001",    "0.0000001",   "0.00000001"};
    for (const char* r : resolutions)
        m_wndResolution.AddString(LocalizeDecimalPoint(r));
    m_wndResolution.SetCurSel(o.nDisplayResolution);

    // The panel is created for every adapter kind and merely hidden, so that UpdatePage can show
    // it later. If Create fails, the object stays without a window, hence the m_hWnd tests
    // elsewhere.
    m_pPanel = new CConfigVAZ2AVI2Dlg(this);
    if (m_pPanel->Create(IDD_CONFIG_VAZ2AVI2, this))
    {
        VsEnableThemeDialogTexture(m_pPanel->m_hWnd);
        m_pPanel->ShowWindow(SW_HIDE);
        CRect group;
        m_wndGroupSpi.GetWindowRect(&group);
        ScreenToClient(&group);
        m_pPanel->SetWindowPos(nullptr, group.right + 7, group.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (g_TelvModell.m_nAdapterKind == TELV_ADAPTER_USB_TO_SPI_V2)
            m_pPanel->ShowWindow(SW_SHOW);
    }
    UpdateControlStates();
    return TRUE;
}

// The search runs only with the USB interface, the automatic option and an open adapter. Losing
// the adapter stops the timer but leaves the divisor alone, so the search goes on from there once
// an adapter is open again.
void CConfigPageSWParamDlg::UpdatePage(CTelvDoc* pDoc)
{
    m_pDoc = pDoc;
    const CTelvModell& m = g_TelvModell;
    if (m.m_nInterfaceType == TELV_INTERFACE_USB && theApp.m_Options.bClockDivisorAuto)
    {
        if (IsAdapterOpen())
        {
            // A chip type other than the last one seen permits a new search. If a chip has just
            // been found, this costs one tick: OnTimer sees the nonzero type and finishes without
            // touching the divisor.
            if (theApp.m_nChipType != m_nSearchChipType)
            {
                m_nSearchChipType = theApp.m_nChipType;
                m_bSearchFinished = 0;
            }
            // A running timer is left alone, because setting it again would restart its two-second
            // period and frequent updates could hold the search off.
            if (!m_bSearchFinished && !m_nSearchTimer && m_hWnd)
                m_nSearchTimer = SetTimer(TIMER_SEARCH, SEARCH_PERIOD_MS, nullptr);
        }
        else
        {
            m_bSearchFinished = 0;
            StopSearch();
        }
    }
    else
    {
        StopSearch();
    }
    if (m_pPanel && m_pPanel->m_hWnd)
    {
        m_pPanel->ShowWindow(m.m_nAdapterKind == TELV_ADAPTER_USB_TO_SPI_V2 ? SW_SHOW : SW_HIDE);
        m_pPanel->UpdatePanel();
    }
    UpdateFrequencyText();
    UpdateControlStates();
}

void CConfigPageSWParamDlg::StopSearch()
{
    if (m_nSearchTimer && m_hWnd)
        KillTimer(m_nSearchTimer);
    m_nSearchTimer = 0;
}

// One step of the search. While no chip is recognised the divisor rises by one, from 1 to 299 in
// 298 ticks or about ten minutes of timer time; the next tick puts it back to 1 and ends the
// search. A recognised chip ends it at the current divisor.
void CConfigPageSWParamDlg::OnTimer(UINT_PTR nIDEvent)
{
    // KillTimer does not remove a WM_TIMER already in the queue, so a late tick is recognised by
    // the zero id and goes to the base class.
    if (nIDEvent != TIMER_SEARCH || m_nSearchTimer == 0)
    {
        CConfigPage::OnTimer(nIDEvent);
        return;
    }
    if (theApp.m_nChipType == 0)
    {
        const unsigned long divisor = m_wndDivisor.GetValue();
        if (divisor < DIVISOR_MAX)
        {
            m_wndDivisor.SetValue(divisor + 1, true);
            return;
        }
        m_wndDivisor.SetValue(DIVISOR_MIN, true);
    }
    m_bSearchFinished = 1;
    StopSearch();
}

void CConfigPageSWParamDlg::OnDestroy()
{
    // The panel's window goes before its object, and the pointer is cleared so that neither the
    // destructor nor a later UpdatePage uses it. StopSearch needs the page's handle, which is
    // still valid here.
    if (m_pPanel)
    {
        if (m_pPanel->m_hWnd)
            m_pPanel->DestroyWindow();
        delete m_pPanel;
        m_pPanel = nullptr;
    }
    StopSearch();
    CConfigPage::OnDestroy();
}

// Ticking the box starts over from the smallest divisor, the fastest clock; unticking keeps the
// divisor reached as the manual value. The option must be stored before the two calls at the end,
// since both read it.
void CConfigPageSWParamDlg::OnAuto()
{
    theApp.m_Options.bClockDivisorAuto = m_wndAuto.GetCheck() == BST_CHECKED ? 1 : 0;
    if (theApp.m_Options.bClockDivisorAuto)
    {
        m_wndDivisor.SetValue(DIVISOR_MIN, true);
        m_bSearchFinished = 0;
    }
    UpdateControlStates();
    UpdatePage(m_pDoc);
}

void CConfigPageSWParamDlg::OnDivisorChange()
{
    const unsigned short divisor = static_cast<unsigned short>(m_wndDivisor.GetValue());
    const bool changed = divisor != theApp.m_Options.wClockDivisor;
    theApp.m_Options.wClockDivisor = divisor;
    UpdateFrequencyText();
    // Only a new divisor needs the adapter opened again.
    if (!changed || !IsAdapterOpen())
        return;
    CEngineLockGuard guard(theApp.m_csAdapter);
    // The adapter is found and opened again with the new divisor.
    CTelvDialogBar::CloseAdapterAndForget();
}

void CConfigPageSWParamDlg::OnDivisorSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMUPDOWN* ud = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    // Signed arithmetic lets a step down from 1 arrive at 0 instead of wrapping round; the clamp
    // then makes it 1 again.
    long v = static_cast<long>(m_wndDivisor.GetValue()) + ud->iDelta;
    v = v < long(DIVISOR_MIN) ? long(DIVISOR_MIN) : (v > long(DIVISOR_MAX) ? long(DIVISOR_MAX) : v);
    m_wndDivisor.SetValue(static_cast<unsigned long>(v), true);
    if (pResult)
        *pResult = 0;
}

void CConfigPageSWParamDlg::OnBroadcast()
{
    _STRUCT_OPTIONS& o = theApp.m_Options;
    const bool broadcast = m_wndBroadcast.GetCheck() == BST_CHECKED;
    o.bySpiHwa = broadcast ? 255 : 0;
    m_wndAddress.SetCurSel(broadcast ? -1 : 0);
    CTelvModell& m = g_TelvModell;
    if (m.m_nInterfaceType == TELV_INTERFACE_USB && IsAdapterOpen())
    {
        m.m_pQuorvel->WriteRegister8(0x0B, 0x20, 255);
        m.m_bySpiHwa = o.bySpiHwa;
    }
    UpdateControlStates();
}

void CConfigPageSWParamDlg::OnAddressChange()
{
    // Broadcast clears the selection to -1, which must not be stored as an address: the cast would
    // turn it into 255, the broadcast value.
    const int sel = m_wndAddress.GetCurSel();
    if (sel < 0)
        return;
    theApp.m_Options.bySpiHwa = static_cast<unsigned char>(sel);
    CTelvModell& m = g_TelvModell;
    if (m.m_nInterfaceType == TELV_INTERFACE_USB && IsAdapterOpen())
    {
        m.m_pQuorvel->WriteRegister8(0x0B, 0x20, 255);
        m.m_bySpiHwa = theApp.m_Options.bySpiHwa;
    }
}

void CConfigPageSWParamDlg::OnWaitChange()
{
    _STRUCT_OPTIONS& o = theApp.m_Options;
    const unsigned long ns = m_wndWait.GetValue();
    // Rounds to the nearest 250 ns step: 1374 ns gives 5 and shows the warning, 1375 ns gives 6
    // and hides it. The edit's maximum of 63750 gives 255, the most the byte can hold.
    o.byWaitAfterRd0 = static_cast<unsigned char>((ns + 125u) / 250u);
    m_wndWarning.ShowWindow(o.byWaitAfterRd0 < 6 ? SW_SHOW : SW_HIDE);
    if (!IsAdapterOpen())
        return;
    CEngineLockGuard guard(theApp.m_csAdapter);
    CTelvModell& m = g_TelvModell;
    if (m.m_nInterfaceType == TELV_INTERFACE_USB)
    {
        // The open adapter stays the current device: it is found by its serial number,
        // not replaced by the first accepted entry of the list.
        for (unsigned i = 0; m.m_DevList.pDevInfo && i < m.m_DevList.dwNumDevs; ++i)
        {
            const FT_DEVICE_LIST_INFO_NODE& rec = m.m_DevList.pDevInfo[i];
            if (std::strncmp(rec.SerialNumber, theApp.m_DeviceInfo.SerialNumber, sizeof(rec.SerialNumber)) != 0)
                continue;
            // The model takes the serial number, divisor and wait only if the selection succeeds.
            // The loop ends either way, as the matching entry has been tried.
            if (SelectAdapter(static_cast<unsigned short>(i)))
            {
                m.SetSelectedSerial(rec.SerialNumber);
                m.m_wClockDivisor = o.wClockDivisor;
                m.m_byWaitAfterRd0 = o.byWaitAfterRd0;
            }
            break;
        }
    }
    else if (m.m_nInterfaceType == TELV_INTERFACE_COM)
    {
        m.m_byComPort = o.byComPort;
    }
}

void CConfigPageSWParamDlg::OnReset()
{
    ClearDoNotAskAgainAnswers();
    theApp.m_Options.nSensorReadAuto = 0;
    UpdateControlStates();
}

void CConfigPageSWParamDlg::RefreshVisibleDialogs()
{
    if (m_pDoc)
        m_pDoc->UpdateAllDialogs(nullptr, 0, nullptr, TRUE);
}

void CConfigPageSWParamDlg::OnUnitChange()
{
    CString text;
    m_wndUnit.GetWindowText(text);
    theApp.m_Options.strDisplayUnit = text;
    RefreshVisibleDialogs();
}

// A comma is accepted as the decimal point: "2,5" is stored as 2.5. Empty text or text without a
// leading number keeps the former scale, so it is not lost while the user retypes it.
void CConfigPageSWParamDlg::OnFactorChange()
{
    CString text;
    m_wndFactor.GetWindowText(text);
    text.Replace(',', '.');
    double value = 0;
    if (std::sscanf(text, "%lf", &value) == 1)
        theApp.m_Options.dDisplayScale = value;
    RefreshVisibleDialogs();
}

void CConfigPageSWParamDlg::OnResolutionChange()
{
    const int sel = m_wndResolution.GetCurSel();
    if (sel >= 0)
        theApp.m_Options.nDisplayResolution = sel;
    RefreshVisibleDialogs();
}

void CConfigPageSWParamDlg::UpdateControlStates()
{
    if (!m_hWnd)
        return;
    const bool manual = theApp.m_Options.bClockDivisorAuto == 0;
    m_wndDivisor.EnableWindow(manual);
    m_wndSpin.EnableWindow(manual);
    m_wndAddress.EnableWindow(theApp.m_Options.bySpiHwa != 255);
    m_wndReset.EnableWindow(CountDoNotAskAgainAnswers() != 0);
}

// The result is base / 2 / (divisor + 1) in MHz. With the 60 MHz base, divisor 1 gives 15.00 MHz
// and 299 gives 100.00 kHz; with the 12 MHz base, 3.00 MHz and 20.00 kHz. The Hz form needs
// divisors beyond the page's range: 65535 with 12 MHz gives 91.55 Hz.
CString CConfigPageSWParamDlg::FrequencyText(unsigned divisor, unsigned long deviceFlags)
{
    const float base = deviceFlags != 0 ? 60.0f : 12.0f;
    const float f = base * 0.5f / static_cast<float>(divisor + 1);
    CString text;
    if (f < 0.001f)
        text.Format("= %.2f Hz", f * 1000000.0f);
    else if (f < 1.0f)
        text.Format("= %.2f kHz", f * 1000.0f);
    else
        text.Format("= %.2f MHz", f);
    return LocalizeDecimalPoint(text);
}

// Without an open adapter the text is empty, since the base clock depends on the device's flags.
// The label is written only when its text differs, which spares needless redrawing.
void CConfigPageSWParamDlg::UpdateFrequencyText()
{
    if (!m_hWnd)
        return;
    CString text;
    if (IsAdapterOpen())
        text = FrequencyText(theApp.m_Options.wClockDivisor, theApp.m_DeviceInfo.Flags);
    CString shown;
    m_wndFrequency.GetWindowText(shown);
    if (shown != text)
        m_wndFrequency.SetWindowText(text);
}
