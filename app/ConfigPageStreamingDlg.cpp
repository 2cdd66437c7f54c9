/*
 * Sets the folder and the capacity of the stream's ring file and shows how full it is. A changed
 * setting goes into theApp.m_Options first, and then ReopenRing has the document open the file
 * again; OpenStreamFile takes no arguments, so this order matters. The fill bar is not told about
 * new samples but polls the held count by timer.
 */
#include "ConfigPageStreamingDlg.h"

#include <framework/dlgdata.h>

#include "EngineApp.h"
#include "ExportDlg.h"
#include "TelvDoc.h"

#include <shlwapi.h>

BEGIN_MESSAGE_MAP(CConfigPageStreamingDlg, CConfigPage)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_STREAM_BROWSE, &CConfigPageStreamingDlg::OnBrowse)
    ON_EN_CHANGE(IDC_STREAM_SIZE, &CConfigPageStreamingDlg::OnSizeChange)
    ON_BN_CLICKED(IDC_STREAM_RESET, &CConfigPageStreamingDlg::OnReset)
END_MESSAGE_MAP()

CConfigPageStreamingDlg::CConfigPageStreamingDlg(CWnd* pOwner)
    : CConfigPage(IDD_CONFIG_STREAMING, pOwner), m_nTimerId(0)
{
}

CConfigPageStreamingDlg::~CConfigPageStreamingDlg() {}

// A record counts 72 bytes and a MByte is 1024 * 1024 bytes: 1000000 records give 68.66. The
// product would wrap from 59652324 records on, well above the seven digits the size edit accepts.
double CConfigPageStreamingDlg::MBytes(unsigned records)
{
    // The byte count is formed in 32 bits, as the ring file's size is.
    const unsigned bytes = records * 72u;
    return bytes / 1024.0 / 1024.0;
}

void CConfigPageStreamingDlg::DoDataExchange(CDataExchange* pDX)
{
    CConfigPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STREAM_DIR, m_wndDir);
    DDX_Control(pDX, IDC_STREAM_BROWSE, m_wndBrowse);
    DDX_Control(pDX, IDC_STREAM_SIZE, m_wndSize);
    DDX_Control(pDX, IDC_STREAM_SIZE_TEXT, m_wndSizeText);
    DDX_Control(pDX, IDC_STREAM_FILL, m_wndFill);
    DDX_Control(pDX, IDC_STREAM_RESET, m_wndReset);
}

BOOL CConfigPageStreamingDlg::OnInitDialog()
{
    CConfigPage::OnInitDialog();
    const _STRUCT_OPTIONS& o = theApp.m_Options;
    // A stored folder that no longer exists is not put into the control, but the option keeps it.
    if (!o.strStreamDirectory.IsEmpty() && ::PathFileExistsA(o.strStreamDirectory))
        m_wndDir.SetPath(o.strStreamDirectory);
    m_wndSize.SetMode(CEditReplace::kDecimal, true);
    m_wndSize.m_nMin = CAPACITY_MIN;
    m_wndSize.m_nMax = CAPACITY_MAX;
    m_wndSize.SetLimitText(7);
    m_wndSize.SetValue(static_cast<unsigned long>(o.nMaxSampleCount), true);
    RefreshSizeText();
    // With the capacity as the range, the bar's position is the sample count itself, without
    // scaling.
    m_wndFill.SetRange32(0, o.nMaxSampleCount);
    m_wndFill.SetPos(0);
    m_wndFill.SendMessage(PBM_SETSHOWPERCENT_TP, FALSE, 0);
    m_nTimerId = SetTimer(TIMER_FILL, FILL_PERIOD_MS, nullptr);
    return TRUE;
}

void CConfigPageStreamingDlg::UpdatePage(CTelvDoc* pDoc)
{
    m_pDoc = pDoc;
    if (!m_hWnd)
        return;
    m_wndFill.SetRange32(0, theApp.m_Options.nMaxSampleCount);
    m_wndFill.SetPos(0);
}

void CConfigPageStreamingDlg::RefreshSizeText()
{
    CString text;
    text.Format("Samples (= %.2f MByte)", MBytes(static_cast<unsigned>(theApp.m_Options.nMaxSampleCount)));
    m_wndSizeText.SetWindowText(LocalizeDecimalPoint(text));
}

void CConfigPageStreamingDlg::OnTimer(UINT_PTR nIDEvent)
{
    // The timer runs on while the page is hidden; the visibility test then skips the formatting
    // and drawing.
    if (nIDEvent == m_nTimerId && m_nTimerId != 0 && IsWindowVisible())
    {
        const int held = theApp.m_StreamFile.m_nHeld;
        m_wndFill.SetPos(held);
        CString text;
        text.Format("%d Samples (= %.2f MByte)", held, MBytes(static_cast<unsigned>(held)));
        text = LocalizeDecimalPoint(text);
        CString shown;
        m_wndFill.GetWindowText(shown);
        if (shown != text)
            m_wndFill.SetWindowText(text);
    }
    CConfigPage::OnTimer(nIDEvent);
}

void CConfigPageStreamingDlg::OnDestroy()
{
    // The window handle stays valid while WM_DESTROY is handled, so KillTimer can follow the base
    // call.
    CConfigPage::OnDestroy();
    if (m_nTimerId)
        KillTimer(m_nTimerId);
    m_nTimerId = 0;
}

void CConfigPageStreamingDlg::ReopenRing()
{
    if (m_pDoc)
        m_pDoc->OpenStreamFile();
}

void CConfigPageStreamingDlg::OnBrowse()
{
    CString title, path;
    title.LoadString(IDS_STREAM_BROWSE_TITLE);
    if (!BrowseForFolder(this, title, theApp.m_Options.strStreamDirectory, path))
        return;
    if (path == theApp.m_Options.strStreamDirectory)
        return;
    theApp.m_Options.strStreamDirectory = path;
    ReopenRing();
    m_wndDir.SetPath(path);
}

void CConfigPageStreamingDlg::OnSizeChange()
{
    const int value = static_cast<int>(m_wndSize.GetValue());
    // This also stops a notification raised when OnInitDialog puts the stored number into the
    // edit, which would otherwise reopen the ring.
    if (value == theApp.m_Options.nMaxSampleCount)
        return;
    theApp.m_Options.nMaxSampleCount = value;
    ReopenRing();
    RefreshSizeText();
}

// Reopens the ring under unchanged settings. The bar shows zero until the next timer tick brings
// the actual count.
void CConfigPageStreamingDlg::OnReset()
{
    ReopenRing();
    m_wndFill.SetRange32(0, theApp.m_Options.nMaxSampleCount);
    m_wndFill.SetPos(0);
}
