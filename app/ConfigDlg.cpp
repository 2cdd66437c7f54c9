/*
 * Hosts the configuration pages as child windows of a tab control and passes document updates on
 * to them. The constructor creates the window, which runs OnInitDialog and builds the five pages;
 * OnDestroy deletes them together, so a null m_pSensorPage stands for no pages at all. Selecting a
 * tab shows its page, hides the others and updates the shown one. OnUpdate acts on the hint: 0
 * refreshes the pages, 1 also offers to read the sensor parameters, 2 adds or removes the ZELK
 * tab.
 */
#include "ConfigDlg.h"

#include <framework/dlgdata.h>

#include "ConfigPageExpertDlg.h"
#include "ConfigPageSWParamDlg.h"
#include "ConfigPageSensorDlg.h"
#include "ConfigPageStreamingDlg.h"
#include "ConfigPageZELKDlg.h"
#include "DNAAMessageBox.h"
#include "EngineApp.h"
#include "StartupTrace.h"
#include "TelvDoc.h"
#include "TelvModell.h"
#include "VersionInfo.h"

BEGIN_MESSAGE_MAP(CConfigDlg, CConfigDlg::CBaseDlg)
    ON_WM_DESTROY()
    ON_NOTIFY(TCN_SELCHANGE, IDC_CONFIG_TAB, &CConfigDlg::OnSelChangeTab)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CWnd* pParent)
    : CBaseDlg(static_cast<UINT>(IDD_CONFIG), pParent), m_hQuestionLatch(::CreateSemaphoreA(nullptr, 1, 1, nullptr)),
      m_pSensorPage(nullptr), m_pExpertPage(nullptr), m_pSWParamPage(nullptr), m_pStreamingPage(nullptr),
      m_pZELKPage(nullptr)
{
    // OnInitDialog runs inside this call, so the members it relies on must be set in the
    // initialiser list.
    Create(IDD_CONFIG, pParent);
}

CConfigDlg::~CConfigDlg()
{
    // Done here while the object is still a CConfigDlg, so that OnDestroy runs and frees the
    // pages.
    if (m_hWnd)
        DestroyWindow();
    if (m_hQuestionLatch)
        ::CloseHandle(m_hQuestionLatch);
}

void CConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    CBaseDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONFIG_TAB, m_wndTab);
    DDX_Control(pDX, IDCANCEL, m_wndClose);
}

CTelvDoc* CConfigDlg::Document() const
{
    // Null when no document is attached or it is of another type; the pages get that null passed
    // on.
    return dynamic_cast<CTelvDoc*>(m_pDocument);
}

CWnd* CConfigDlg::Page(int index) const
{
    switch (index)
    {
    case TAB_SENSOR: return m_pSensorPage;
    case TAB_EXPERT: return m_pExpertPage;
    case TAB_SWPARAM: return m_pSWParamPage;
    case TAB_STREAMING: return m_pStreamingPage;
    case TAB_ZELK: return m_pZELKPage;
    default: return nullptr;
    }
}

BOOL CConfigDlg::OnInitDialog()
{
    StartupStep("Konfiguration: Fenster erzeugt");
    CBaseDlg::OnInitDialog();

    LOGFONTA lf;
    HFONT tabFont = reinterpret_cast<HFONT>(m_wndTab.SendMessage(WM_GETFONT));
    if (tabFont && ::GetObjectA(tabFont, sizeof(lf), &lf))
    {
        lf.lfWeight = FW_BOLD;
        // The tab control uses the font without owning it, so it has to be a member that lives as
        // long as the window.
        m_fontTab.CreateFontIndirect(&lf);
        m_wndTab.SetFont(&m_fontTab, TRUE);
    }
    m_wndTab.SetPadding(CSize(7, 3));
    // The ZELK page is created below like the others but gets no tab here; OnUpdate adds it on
    // hint 2 in maker mode.
    const UINT texts[4] = {IDS_CONFIG_TAB_SENSOR, IDS_CONFIG_TAB_EXPERT, IDS_CONFIG_TAB_SWPARAM,
                           IDS_CONFIG_TAB_STREAMING};
    for (int i = 0; i < 4; ++i)
    {
        CString text;
        text.LoadString(texts[i]);
        m_wndTab.InsertItem(i, text);
    }

    m_pSensorPage = new CConfigPageSensorDlg(this);
    m_pExpertPage = new CConfigPageExpertDlg(this);
    m_pSWParamPage = new CConfigPageSWParamDlg(this);
    m_pStreamingPage = new CConfigPageStreamingDlg(this);
    m_pZELKPage = new CConfigPageZELKDlg(this);
    StartupStep("Konfiguration: Reiter eingerichtet");
    m_pSensorPage->Create(IDD_CONFIG_SENSOR, &m_wndTab);
    StartupStep("Konfiguration: Seite Sensor erzeugt");
    m_pExpertPage->Create(IDD_CONFIG_EXPERT, &m_wndTab);
    StartupStep("Konfiguration: Seite Experte erzeugt");
    m_pSWParamPage->Create(IDD_CONFIG_SWPARAM, &m_wndTab);
    StartupStep("Konfiguration: Seite SPI/Anzeige erzeugt");
    m_pStreamingPage->Create(IDD_CONFIG_STREAMING, &m_wndTab);
    StartupStep("Konfiguration: Seite Streaming erzeugt");
    m_pZELKPage->Create(IDD_CONFIG_ZELK, &m_wndTab);
    StartupStep("Konfiguration: Seite ZELK erzeugt");

    CRect area;
    m_wndTab.GetClientRect(&area);
    // Turns the client area into the space left beside the tabs, so it has to follow the inserts.
    // The pages are children of the tab control and use its coordinates.
    m_wndTab.AdjustRect(FALSE, &area);
    for (int i = 0; i < PAGES; ++i)
    {
        CWnd* page = Page(i);
        if (!page || !page->m_hWnd)
            continue;
        VsEnableThemeDialogTexture(page->m_hWnd);
        page->MoveWindow(&area, TRUE);
        page->ShowWindow(i == TAB_SENSOR ? SW_SHOW : SW_HIDE);
    }
    return TRUE;
}

void CConfigDlg::OnSelChangeTab(NMHDR*, LRESULT* pResult)
{
    // Is -1 without a selection; then each page is hidden and none is updated.
    const int index = m_wndTab.GetCurSel();
    for (int i = 0; i < PAGES; ++i)
        if (CWnd* page = Page(i))
            if (page->m_hWnd)
                page->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
    // Only a shown window takes the keyboard focus: the maker switch updates the hidden
    // window too, and the focus must stay where the user works.
    if (CWnd* page = Page(index))
        if (page->m_hWnd && IsWindowVisible())
            page->SetFocus();
    CTelvDoc* doc = Document();
    switch (index)
    {
    case TAB_SENSOR: m_pSensorPage->UpdatePage(doc); break;
    case TAB_EXPERT: m_pExpertPage->UpdatePage(doc); break;
    case TAB_SWPARAM: m_pSWParamPage->UpdatePage(doc); break;
    case TAB_STREAMING: m_pStreamingPage->UpdatePage(doc); break;
    case TAB_ZELK: m_pZELKPage->UpdatePage(doc); break;
    default: break;
    }
    // Null when OnUpdate calls this directly.
    if (pResult)
        *pResult = 0;
}

void CConfigDlg::RefreshPages()
{
    CTelvDoc* doc = Document();
    if (!m_pSensorPage)
        return;
    m_pSensorPage->UpdatePage(doc);
    m_pExpertPage->UpdatePage(doc);
    m_pSWParamPage->UpdatePage(doc);
    m_pStreamingPage->UpdatePage(doc);
    m_pZELKPage->UpdatePage(doc);
}

void CConfigDlg::AskForSensorParameters()
{
    // Losing the adapter or the chip frees the latch for the next connection. Its maximum count is
    // 1, so repeated releases do not add up to several questions.
    if (!IsAdapterOpen() || theApp.m_nChipType == 0)
    {
        ::ReleaseSemaphore(m_hQuestionLatch, 1, nullptr);
        return;
    }
    // Taken once per connection: a second hint with the same chip asks nothing.
    if (::WaitForSingleObject(m_hQuestionLatch, 0) != WAIT_OBJECT_0)
        return;
    CString text, caption;
    text.LoadString(IDS_DNAA_READ_SENSOR);
    caption.LoadString(IDS_DNAA_READ_SENSOR_CAPTION);
    // A hidden window would take the activation back when the box closes, and the program's
    // keyboard input would go nowhere: the visible main window owns the box then.
    CWnd* owner = IsWindowVisible() ? static_cast<CWnd*>(this) : AfxGetMainWnd();
    const int answer = DNAAMessageBox(owner, text, caption, theApp.m_Options.nSensorReadAuto ? IDYES : IDNO);
    if (answer == IDYES)
    {
        m_pSensorPage->ReadCfg1FromEeprom();
        m_pExpertPage->StartEepromRead(false);
    }
    if (CountDoNotAskAgainAnswers() > 0)
        theApp.m_Options.nSensorReadAuto = answer == IDYES ? 1 : 0;
}

void CConfigDlg::OnUpdate(CObject*, LPARAM lHint, CObject*)
{
    if (!m_pSensorPage)
        return;
    switch (lHint)
    {
    case 0:
        RefreshPages();
        break;
    case 1:
        RefreshPages();
        AskForSensorParameters();
        break;
    case 2:
    {
        // Read before the tab can be deleted, because deleting the selected tab loses the
        // selection.
        const int current = m_wndTab.GetCurSel();
        int select = current;
        if (theApp.m_bMakerMode)
        {
            // The count checks here and below cover repeated hints, which would otherwise add a
            // second ZELK tab or delete one that is gone.
            if (m_wndTab.GetItemCount() < PAGES)
            {
                CString text;
                text.LoadString(IDS_CONFIG_TAB_ZELK);
                m_wndTab.InsertItem(TAB_ZELK, text);
            }
        }
        else
        {
            if (m_wndTab.GetItemCount() > TAB_ZELK)
                m_wndTab.DeleteItem(TAB_ZELK);
            if (current == TAB_ZELK)
                select = TAB_SENSOR;
        }
        m_wndTab.Invalidate();
        m_wndTab.SetCurSel(select);
        // SetCurSel sends no TCN_SELCHANGE, so the page change is made by hand.
        OnSelChangeTab(nullptr, nullptr);
        CTelvDoc* doc = Document();
        m_pSensorPage->UpdatePage(doc);
        m_pExpertPage->UpdatePage(doc);
        m_pZELKPage->UpdatePage(doc);
        break;
    }
    default:
        break;
    }
}

void CConfigDlg::OnDestroy()
{
    CBaseDlg::OnDestroy();
    for (int i = 0; i < PAGES; ++i)
    {
        CWnd* page = Page(i);
        // A parent gets WM_DESTROY before its children, so the page windows still exist; they go
        // before their objects are deleted.
        if (page && page->m_hWnd)
            page->DestroyWindow();
    }
    delete m_pSensorPage;
    delete m_pExpertPage;
    delete m_pSWParamPage;
    delete m_pStreamingPage;
    delete m_pZELKPage;
    // OnUpdate, RefreshPages and Page test or return these pointers, so a call after this point
    // finds null instead of a deleted page.
    m_pSensorPage = nullptr;
    m_pExpertPage = nullptr;
    m_pSWParamPage = nullptr;
    m_pStreamingPage = nullptr;
    m_pZELKPage = nullptr;
}
