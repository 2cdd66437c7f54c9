/*
 * Fills the About box once when it opens and then keeps its device lines up to date. OnInitDialog
 * sets logo, address, links and version texts, starts the timer and calls OnTimer itself for the
 * first device text; each tick rebuilds that text with DeviceText and writes it if it has changed.
 * m_nTimerId is 0 while no timer runs, and both OnCancel and CloseBox stop the timer before the
 * box ends.
 */
#include "AboutDlg.h"

#include <framework/dlgdata.h>

#include "EngineApp.h"
#include "Resource.h"
#include "TelvModell.h"
#include "VersionInfo.h"

#include <shlwapi.h>

BEGIN_MESSAGE_MAP(CAboutDlg, CExtNCW<CExtResizableDialog>)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* pParent)
    : CExtNCW<CExtResizableDialog>(static_cast<UINT>(IDD_ABOUTBOX), pParent), m_nTimerId(0)
{
}

CAboutDlg::~CAboutDlg() {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_GROUP_PROGRAM, m_wndGroupProgram);
    DDX_Control(pDX, IDC_ABOUT_GROUP_MAKER, m_wndGroupMaker);
    DDX_Control(pDX, IDC_ABOUT_GROUP_DEVICE, m_wndGroupDevice);
    DDX_Control(pDX, IDC_ABOUT_PRODUCT, m_wndProduct);
    DDX_Control(pDX, IDC_ABOUT_LEGAL, m_wndLegal);
    DDX_Control(pDX, IDC_ABOUT_COMPANY, m_wndCompany);
    DDX_Control(pDX, IDC_ABOUT_VERSION, m_wndVersion);
    DDX_Control(pDX, IDC_ABOUT_ADDRESS, m_wndAddress);
    DDX_Control(pDX, IDC_ABOUT_WEB, m_wndWeb);
    DDX_Control(pDX, IDC_ABOUT_MAIL, m_wndMail);
    DDX_Control(pDX, IDC_ABOUT_LOGO, m_wndLogo);
    DDX_Control(pDX, IDC_ABOUT_DEVICE, m_wndDevice);
    DDX_Control(pDX, IDOK, m_wndOK);
}

void CAboutDlg::SetStaticText(CStaticPlus& wnd, const CString& text)
{
    if (wnd.m_strText == text)
        return;
    wnd.m_strText = text;
    wnd.Refresh();
}

void CAboutDlg::SetUpLink(CExtHyperLinkButton& wnd, const CString& text, LPCSTR scheme)
{
    wnd.SetWindowText(text);
    // The caption doubles as the target: the scheme is put in front of it, so the string resource
    // must hold no scheme of its own.
    wnd.SetURL(CString(scheme) + text);
    wnd.SetTextColorHover(wnd.GetTextColorNormal());
    wnd.SetHoverUnderline(true);
}

CString CAboutDlg::VersionText()
{
    CString product = theApp.m_pVersionInfo ? theApp.m_pVersionInfo->m_strProductVersion : CString();
    DLLVERSIONINFO info;
    // Zeroed first, so a library that is not loaded or lacks the export shows as 0.00.
    std::memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    typedef HRESULT(WINAPI * GetVersionFn)(DLLVERSIONINFO*);
    GetVersionFn fn = g_TelvModell.m_hQuorvelLib ? reinterpret_cast<GetVersionFn>(reinterpret_cast<void*>(
                                                       ::GetProcAddress(g_TelvModell.m_hQuorvelLib, "CQUORVEL_DllGetVersion")))
                                                 : nullptr;
    if (fn)
        fn(&info);
    CString text;
    // Minor and build stand together without a dot: 2, 5 and 7 print as 2.57.
    text.Format("Version: %s\r\nDLL-Version Telvan:  %d.%d%d\r\n", static_cast<LPCSTR>(product),
                static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion),
                static_cast<int>(info.dwBuildNumber));
    return text;
}

CString CAboutDlg::DeviceText()
{
    CString text;
    // Serves as the whole result while the adapter is closed.
    text.LoadString(IDS_NO_DEVICE);
    if (!IsAdapterOpen())
        return text;
    CString adapter, serial, chip, chipName, line;
    adapter.LoadString(IDS_ABOUT_USB_ADAPTER);
    serial.LoadString(IDS_ABOUT_SERIAL);
    chip.LoadString(IDS_ABOUT_CHIP);
    if (theApp.m_nChipType == 1)
        chipName = "RX-Telvan";
    else if (theApp.m_nChipType == 2)
        chipName = "RX-TelvM";
    else
        chipName.LoadString(IDS_UNKNOWN);
    text.Format("%s:\t%s\r\n", static_cast<LPCSTR>(adapter), theApp.m_DeviceInfo.Description);
    line.Format("%s:\t%s\r\n\r\n", static_cast<LPCSTR>(serial),
                static_cast<LPCSTR>(DropLastCharacter(theApp.m_DeviceInfo.SerialNumber)));
    text += line;
    line.Format("%s:\t%s", static_cast<LPCSTR>(chip), static_cast<LPCSTR>(chipName));
    text += line;
    return text;
}

BOOL CAboutDlg::OnInitDialog()
{
    // Comes first because it attaches the controls through DoDataExchange, and the lines below
    // write to them.
    CExtNCW<CExtResizableDialog>::OnInitDialog();

    if (m_Logo.Load(IDR_ABOUT_LOGO, "PNG"))
        m_wndLogo.SetPicture(m_Logo);

    CString text;
    text.LoadString(IDS_ABOUT_ADDRESS);
    SetStaticText(m_wndAddress, text);

    text.LoadString(IDS_ABOUT_WEB);
    SetUpLink(m_wndWeb, text, "http://");
    text.LoadString(IDS_ABOUT_MAIL);
    SetUpLink(m_wndMail, text, "mailto:");

    // Without version data these three controls keep the text of the dialog template.
    if (theApp.m_pVersionInfo)
    {
        SetStaticText(m_wndLegal, theApp.m_pVersionInfo->m_strLegalCopyright);
        SetStaticText(m_wndProduct, theApp.m_pVersionInfo->m_strProductName);
        SetStaticText(m_wndCompany, theApp.m_pVersionInfo->m_strCompanyName);
    }
    SetStaticText(m_wndVersion, VersionText());

    text.LoadString(IDS_NO_DEVICE);
    // Stays visible if SetTimer fails: m_nTimerId is then 0 and OnTimer hands the call to the base
    // class.
    m_wndDevice.SetWindowText(text);
    m_nTimerId = SetTimer(TIMER_REFRESH, REFRESH_MS, nullptr);
    OnTimer(m_nTimerId);
    return TRUE;
}

void CAboutDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != m_nTimerId || m_nTimerId == 0)
    {
        CExtNCW<CExtResizableDialog>::OnTimer(nIDEvent);
        return;
    }
    const CString text = DeviceText();
    CString shown;
    m_wndDevice.GetWindowText(shown);
    // Writing to an edit control resets its selection and scroll position, so unchanged text is
    // left alone.
    if (shown != text)
        m_wndDevice.SetWindowText(text);
}

void CAboutDlg::OnCancel()
{
    if (m_nTimerId)
        KillTimer(m_nTimerId);
    // A tick still in the queue after KillTimer then goes to the base class and no longer touches
    // the device text.
    m_nTimerId = 0;
    CExtNCW<CExtResizableDialog>::OnCancel();
}

void CAboutDlg::CloseBox()
{
    if (m_nTimerId)
        KillTimer(m_nTimerId);
    m_nTimerId = 0;
    EndDialog(IDOK);
}
