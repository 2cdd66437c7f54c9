/*
 * Keeps the adapter's signal level and sensor supply in step with two options in theApp. A click
 * stores the option first and, on the USB interface, hands it to WriteLevel or WriteSupply, which
 * change their own bits of the output pins and keep the others. UpdatePanel shows the options in
 * the controls and puts both onto the pins, or clears the pins for another adapter kind.
 */
#include "ConfigVAZ2AVI2Dlg.h"

#include <framework/dlgdata.h>

#include "EngineApp.h"
#include "TelvModell.h"

BEGIN_MESSAGE_MAP(CConfigVAZ2AVI2Dlg, CConfigPage)
    ON_BN_CLICKED(IDC_VAZ2_5V, &CConfigVAZ2AVI2Dlg::On5V)
    ON_BN_CLICKED(IDC_VAZ2_3V3, &CConfigVAZ2AVI2Dlg::On3V3)
    ON_BN_CLICKED(IDC_VAZ2_VOUT, &CConfigVAZ2AVI2Dlg::OnVOut)
END_MESSAGE_MAP()

CConfigVAZ2AVI2Dlg::CConfigVAZ2AVI2Dlg(CWnd* pOwner) : CConfigPage(IDD_CONFIG_VAZ2AVI2, pOwner) {}

CConfigVAZ2AVI2Dlg::~CConfigVAZ2AVI2Dlg() {}

void CConfigVAZ2AVI2Dlg::DoDataExchange(CDataExchange* pDX)
{
    CConfigPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VAZ2_GROUP, m_wndGroup);
    DDX_Control(pDX, IDC_VAZ2_5V, m_wnd5V);
    DDX_Control(pDX, IDC_VAZ2_3V3, m_wnd3V3);
    DDX_Control(pDX, IDC_VAZ2_VOUT, m_wndVOut);
}

BOOL CConfigVAZ2AVI2Dlg::OnInitDialog()
{
    CConfigPage::OnInitDialog();
    m_wndGroup.SetStyle(TELV_GROUPBOX_CAPTION_BAR);
    m_wnd5V.SetTooltipTextById(IDS_TIP_VAZ2_5V);
    m_wnd3V3.SetTooltipTextById(IDS_TIP_VAZ2_3V3);
    m_wndVOut.SetTooltipTextById(IDS_TIP_VAZ2_VOUT);
    return TRUE;
}

void CConfigVAZ2AVI2Dlg::WriteLevel(bool b5V)
{
    CQUORVEL* usb = g_TelvModell.m_pQuorvel;
    if (!usb)
        return;
    unsigned char pins = usb->GetOutputPins();
    // Both level bits are cleared and one is set in the same write, so the two are not driven
    // together: 0x24 (3.3 V with supply) becomes 0x22 for 5 V.
    pins = static_cast<unsigned char>((pins & ~(VAZ2_PIN_5V | VAZ2_PIN_3V3)) | (b5V ? VAZ2_PIN_5V : VAZ2_PIN_3V3));
    usb->SetOutputPins(pins);
}

void CConfigVAZ2AVI2Dlg::WriteSupply(bool bOn)
{
    CQUORVEL* usb = g_TelvModell.m_pQuorvel;
    if (!usb)
        return;
    unsigned char pins = usb->GetOutputPins();
    pins = static_cast<unsigned char>(bOn ? (pins | VAZ2_PIN_VOUT) : (pins & ~VAZ2_PIN_VOUT));
    usb->SetOutputPins(pins);
}

void CConfigVAZ2AVI2Dlg::UpdatePanel()
{
    const _STRUCT_OPTIONS& o = theApp.m_Options;
    // Without a window only the check marks are skipped; the pins below still follow the options.
    if (m_hWnd)
    {
        m_wnd5V.SetCheck(o.bAdapterV2_5V ? BST_CHECKED : BST_UNCHECKED);
        m_wnd3V3.SetCheck(o.bAdapterV2_5V ? BST_UNCHECKED : BST_CHECKED);
        m_wndVOut.SetCheck(o.bAdapterV2_VOut ? BST_CHECKED : BST_UNCHECKED);
    }
    const CTelvModell& m = g_TelvModell;
    if (m.m_nInterfaceType != TELV_INTERFACE_USB || !m.m_pQuorvel)
        return;
    if (m.m_nAdapterKind == TELV_ADAPTER_USB_TO_SPI_V2)
    {
        WriteLevel(o.bAdapterV2_5V != 0);
        WriteSupply(o.bAdapterV2_VOut != 0);
    }
    else
    {
        m.m_pQuorvel->SetOutputPins(0);
    }
}

void CConfigVAZ2AVI2Dlg::On5V()
{
    const int checked = m_wnd5V.GetCheck() == BST_CHECKED ? 1 : 0;
    if (checked == theApp.m_Options.bAdapterV2_5V)
        return;
    theApp.m_Options.bAdapterV2_5V = checked;
    if (g_TelvModell.m_nInterfaceType == TELV_INTERFACE_USB)
        WriteLevel(checked != 0);
}

void CConfigVAZ2AVI2Dlg::On3V3()
{
    // The option holds the 5 V state, so this button compares the other way round: equal values
    // mean a change. Checked (1) while 5 V is stored (1) stores 0.
    const int checked = m_wnd3V3.GetCheck() == BST_CHECKED ? 1 : 0;
    if (checked != theApp.m_Options.bAdapterV2_5V)
        return;
    theApp.m_Options.bAdapterV2_5V = checked ? 0 : 1;
    if (g_TelvModell.m_nInterfaceType == TELV_INTERFACE_USB)
        WriteLevel(theApp.m_Options.bAdapterV2_5V != 0);
}

void CConfigVAZ2AVI2Dlg::OnVOut()
{
    const int checked = m_wndVOut.GetCheck() == BST_CHECKED ? 1 : 0;
    if (checked == theApp.m_Options.bAdapterV2_VOut)
        return;
    theApp.m_Options.bAdapterV2_VOut = checked;
    if (g_TelvModell.m_nInterfaceType == TELV_INTERFACE_USB)
        WriteSupply(checked != 0);
}
