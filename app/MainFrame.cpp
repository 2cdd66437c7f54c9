#include "MainFrame.h"
#include "StartupTrace.h"

#include "AboutDlg.h"
#include "ConfigDlg.h"
#include "DeviceSelectDlg.h"
#include "OnlineMessungDlg.h"
#include "ExportDlg.h"
#include "EngineApp.h"
#include "ModalBoxes.h"
#include "OutputWin.h"
#include "Resource.h"
#include "TelvDoc.h"
#include "TelvMessages.h"
#include "TelvModell.h"
#include "TelvView.h"
#include "VersionInfo.h"

#include <framework/docmgr.h>

#include <CExtPopupMenuWnd.h>
#include <ExtCmdManager.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintShared.h>

#include <cstring>

CMeasuringPause::CMeasuringPause(HWND hDocWnd) : m_hDocWnd(hDocWnd), m_bWasMeasuring(theApp.m_bMeasuring)
{
    if (!m_bWasMeasuring)
        return;
    theApp.m_bMeasuring = 0;
    if (m_hDocWnd)
        ::SendMessageA(m_hDocWnd, WM_USER_DEVICE_STATUS_CHANGED, 0, 0);
}

CMeasuringPause::~CMeasuringPause()
{
    if (!m_bWasMeasuring)
        return;
    theApp.m_bMeasuring = 1;
    if (m_hDocWnd && ::IsWindow(m_hDocWnd))
        ::SendMessageA(m_hDocWnd, WM_USER_DEVICE_STATUS_CHANGED, 0, 0);
}

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

// The frame's own note to itself: go on with step wParam of the start (0 the device
// selection and the first scan, 1 the scan's chip and the oscilloscope, 2 the
// configuration).
static const UINT s_msgMainFrameBuildWindows = WM_APP + 0x53;
// The frame's timer that looks again whether the start's first scan has ended.
static const UINT_PTR s_nMainFrameFirstScanTimer = 0x5301;

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_REGISTERED_MESSAGE(WM_USER_SHOW_STATUS, &CMainFrame::OnShowStatus)
    ON_REGISTERED_MESSAGE(WM_USER_SHOW_INDICATOR, &CMainFrame::OnShowIndicator)
    ON_REGISTERED_MESSAGE(WM_USER_THEMESWITCH_BEFORE_CHANGING, &CMainFrame::OnThemeSwitchBefore)
    ON_REGISTERED_MESSAGE(WM_USER_THEMESWITCH_AFTER_CHANGING, &CMainFrame::OnThemeSwitchAfter)
    ON_REGISTERED_MESSAGE(WM_USER_CLOSE_ABOUT_DLG, &CMainFrame::OnCloseAboutDlg)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_COMMAND(ID_DEBUG_SHOW, &CMainFrame::OnShowDebugWindow)
    ON_COMMAND_RANGE(ID_DEBUG_LEVEL_0, ID_DEBUG_LEVEL_5, &CMainFrame::OnDebugLevel)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DEBUG_LEVEL_0, ID_DEBUG_LEVEL_5, &CMainFrame::OnUpdateDebugLevel)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MENUBAR, &CMainFrame::OnUpdateMenuBar)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_DIALOGBAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DIALOGBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_PANEL1, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PANEL1, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_PANEL2, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PANEL2, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND(ID_SELECT_ADAPTER, &CMainFrame::OnSelectAdapter)
    ON_COMMAND(ID_RESET_LAYOUT, &CMainFrame::OnResetLayout)
    ON_COMMAND(ID_EXPORT, &CMainFrame::OnExport)
    ON_COMMAND(ID_TB_EXPORT, &CMainFrame::OnExport)
    ON_COMMAND(ID_OSCILLOSCOPE, &CMainFrame::OnShowOscilloscope)
    ON_COMMAND(ID_TB_OSCI, &CMainFrame::OnShowOscilloscope)
    ON_UPDATE_COMMAND_UI(ID_OSCILLOSCOPE, &CMainFrame::OnUpdateShowOscilloscope)
    ON_UPDATE_COMMAND_UI(ID_TB_OSCI, &CMainFrame::OnUpdateShowOscilloscope)
    ON_COMMAND(ID_APP_ABOUT, &CMainFrame::OnAppAbout)
    ON_COMMAND(ID_TB_ABOUT, &CMainFrame::OnAppAbout)
    ON_COMMAND(ID_CONFIGURATION, &CMainFrame::OnShowConfiguration)
    ON_COMMAND(ID_TB_CONFIG, &CMainFrame::OnShowConfiguration)
    ON_UPDATE_COMMAND_UI(ID_CONFIGURATION, &CMainFrame::OnUpdateShowConfiguration)
    ON_UPDATE_COMMAND_UI(ID_TB_CONFIG, &CMainFrame::OnUpdateShowConfiguration)
    ON_MESSAGE(s_msgMainFrameBuildWindows, &CMainFrame::OnBuildModelessWindows)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_pDeviceSelectDlg(nullptr), m_pOscilloscopeDlg(nullptr), m_pConfigDlg(nullptr), m_pAboutDlg(nullptr), m_nLogoWidth(0), m_nLogoHeight(0)
{
    std::memset(&m_wpSaved, 0, sizeof(m_wpSaved));
    m_wpSaved.length = sizeof(m_wpSaved);
    m_hIndicatorIcons[0] = nullptr;
    const UINT ids[3] = {IDI_INDICATOR_1, IDI_INDICATOR_2, IDI_INDICATOR_3};
    for (int i = 0; i < 3; ++i)
        m_hIndicatorIcons[i + 1] = static_cast<HICON>(
            ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(ids[i]), IMAGE_ICON, 16, 16, LR_SHARED));
    RegisterWithPaintManager(true);
}

CMainFrame::~CMainFrame()
{
    UninstallFromPaintManager();
}

CTelvDoc* CMainFrame::GetFirstDocument()
{
    CDocManager* mgr = theApp.m_pDocManager;
    POSITION tp = mgr ? mgr->GetFirstDocTemplatePosition() : nullptr;
    CDocTemplate* first = tp ? mgr->GetNextDocTemplate(tp) : nullptr;
    POSITION dp = first ? first->GetFirstDocPosition() : nullptr;
    return dp ? dynamic_cast<CTelvDoc*>(first->GetNextDoc(dp)) : nullptr;
}

HWND CMainFrame::GetDocWindow()
{
    CTelvDoc* doc = GetFirstDocument();
    return doc ? doc->m_hDocWnd : nullptr;
}

void CMainFrame::RemoveDebugMenu()
{
    // "Debug" is the fourth of the five menus.
    if (m_wndMenuBar.m_hWnd && m_wndMenuBar.GetButtonsCount() > 4)
        m_wndMenuBar.RemoveButton(3, true);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    StartupStep("Rahmenfenster erzeugt");
    // Menus always open fully expanded.
    CExtPopupMenuWnd::g_bHideRarelyUsedItems = false;
    CExtPopupMenuWnd::g_bHighlightRarelyUsedItems = false;

    // The commands' texts and images live in the profile of the program's profile name.
    const CString profile = ProfileName();
    if (!g_CmdManager->EnsureProfileForWindow(profile, m_hWnd))
        return -1;
    // Both tool-bar pictures give the commands their images; grey is transparent.
    for (UINT id : {IDR_MAINFRAME, IDR_TOOLBAR_LARGE})
        g_CmdManager->ImportToolBarResource(profile, id, nullptr, nullptr, false, true, RGB(192, 192, 192));

    const DWORD barStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_GRIPPER | CBRS_TOP |
                           CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;
    StartupStep("Befehle und Bilder geladen");
    if (!m_wndMenuBar.Create(nullptr, this, ID_VIEW_MENUBAR, barStyle))
        return -1;
    StartupStep("Menüleiste erzeugt");
    if (!theApp.m_bMakerMode)
        RemoveDebugMenu();

    CString title;
    title.LoadString(IDS_TOOLBAR_TITLE);
    if (!m_wndToolBar.Create(title, this, ID_VIEW_TOOLBAR_BAR, barStyle))
        return -1;
    StartupStep("Symbolleiste angelegt");
    if (!m_wndToolBar.LoadToolBarResource(IDR_TOOLBAR_LARGE, true))
        return -1;
    StartupStep("Symbolleiste gefüllt");

    title.LoadString(IDS_DIALOGBAR_TITLE);
    if (!m_wndPanelBar.Create(title, this, ID_VIEW_DIALOGBAR, barStyle))
        return -1;
    StartupStep("Leiste der Dialogleiste angelegt");
    if (!m_wndDialogBar.Create(IDD_DIALOGBAR, &m_wndPanelBar))
        return -1;
    m_wndDialogBar.ShowWindow(SW_SHOW);
    StartupStep("Symbolleiste und Dialogleiste erzeugt");

    // The theme switcher is never shown: it gives the "Darstellung" menu its themes and
    // carries out the theme commands.
    if (!m_wndThemeSwitcher.Create(nullptr, this, ID_THEME_SWITCHER, barStyle & ~WS_VISIBLE) ||
        !m_wndThemeSwitcher.InitThemeList(0, 1))
        return -1;

    // The logo picture beside the tool bar, over the look's background.
    m_bmpLogo.Load(IDR_LOGO_PNG, "PNG");
    m_wndLogo.m_bThemedBackground = TRUE;
    if (m_wndLogo.Create("", WS_CHILD | 0x404, CRect(0, 0, 149, 32), this, 0xFFFF))
    {
        m_wndLogo.SetPicture(m_bmpLogo);
        m_wndLogo.ShowWindow(SW_SHOW);
    }
    if (!m_bmpLogo.IsEmpty())
    {
        m_nLogoWidth = static_cast<int>(m_bmpLogo.m_pBitmap->GetWidth());
        m_nLogoHeight = static_cast<int>(m_bmpLogo.m_pBitmap->GetHeight());
    }

    StartupStep("Darstellungsliste und Logo erzeugt");
    if (!CreatePanelBar(m_wndBarPanel1, m_dlgPanel1, IDD_TQ_MEASUREMENT1, IDS_TITLE_TQ1, ID_VIEW_PANEL1))
        return -1;
    StartupStep("Messfenster 1 erzeugt");
    if (!CreatePanelBar(m_wndBarPanel2, m_dlgPanel2, IDD_TQ_MEASUREMENT2, IDS_TITLE_TQ2, ID_VIEW_PANEL2))
        return -1;
    StartupStep("Messfenster erzeugt");

    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicatorsEx(indicators, 4))
        return -1;
    m_wndStatusBar.SetPaneSeparators(true);
    // The adapter pane is as wide as the longest status text in the look's normal font.
    CString sample;
    sample.LoadString(IDS_STATUS_TEMPLATE);
    int width = 200;
    if (HDC dc = ::GetDC(m_wndStatusBar.m_hWnd))
    {
        CExtPaintManager* pm = g_PaintManagerHolder.GetCurrentPaintManager();
        HFONT font = pm ? pm->GetTextFont(0) : nullptr;
        if (!font)
            font = reinterpret_cast<HFONT>(m_wndStatusBar.SendMessage(WM_GETFONT));
        HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size;
        if (::GetTextExtentPoint32A(dc, sample, sample.GetLength(), &size))
            width = size.cx;
        ::SelectObject(dc, old);
        ::ReleaseDC(m_wndStatusBar.m_hWnd, dc);
    }
    m_wndStatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, 0);
    if (!m_wndStatusBar.AddPane(ID_STATUS_ADAPTER, 1) || !m_wndStatusBar.AddPane(ID_STATUS_INDICATOR, 2))
        return -1;
    m_wndStatusBar.SetPaneWidth(m_wndStatusBar.CommandToIndex(ID_STATUS_ADAPTER), width);
    m_wndStatusBar.SetPaneWidth(m_wndStatusBar.CommandToIndex(ID_STATUS_INDICATOR), 14);
    CString none;
    none.LoadString(IDS_NO_DEVICE);
    m_wndStatusBar.SetPaneText(1, none);
    for (UINT id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        m_wndStatusBar.SetPaneTextFormat(m_wndStatusBar.CommandToIndex(id), DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    m_wndMenuBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    m_wndPanelBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    m_wndBarPanel1.EnableDocking(CBRS_ALIGN_ANY);
    m_wndBarPanel2.EnableDocking(CBRS_ALIGN_ANY);
    // The look chooses how resizable bars dock; a tab group's close button hides its shown page alone.
    CExtControlBar::g_nDockMarkerStyle = -1;
    CExtControlBar::g_bActiveTabOnlyMode = true;
    if (!CExtControlBar::FrameEnableDocking(this, CBRS_ALIGN_ANY, true))
        return -1;

    // The layout of the last run of this version, kept by the toolkit beside its theme; the
    // frame's placement is applied at the first activation. A missing or unreadable layout
    // leaves the bars as they are and the default layout follows.
    // The frame is not on the screen yet: the bars the layout docks one by one and the size
    // of a first start are laid out once, when all of them are in place.
    StartupStep("Statusleiste erzeugt, Andocken eingerichtet");
    m_bHoldLayout = true;
    const bool bLayout = LoadLayout();
    StartupStep("Layout geladen");
    if (!bLayout)
    {
        SetWindowPos(nullptr, 0, 0, 2 * ::GetSystemMetrics(SM_CXFRAME) + 721, ::GetSystemMetrics(SM_CYFRAME) + 480,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        OnResetLayout();
        CenterWindow();
    }
    m_bHoldLayout = false;
    if (m_bLayoutHeld)
    {
        m_bLayoutHeld = false;
        RecalcLayout(TRUE);
    }
    return 0;
}

CString CMainFrame::ProfileName()
{
    return theApp.m_pszProfileName ? theApp.m_pszProfileName : "Telv";
}

bool CMainFrame::LoadLayout()
{
    std::memset(&m_wpSaved, 0, sizeof(m_wpSaved));
    m_wpSaved.length = sizeof(m_wpSaved);
    if (CExtControlBar::LoadBarStateFromRegistry(this, theApp.m_pszRegistryKey, ProfileName(), theApp.GetVersionKey(),
                                                 &m_wpSaved, true, true, HKEY_CURRENT_USER, false))
    {
        // The show command comes from the registry: a frame comes back normal or maximised.
        if (m_wpSaved.showCmd != SW_SHOWMAXIMIZED)
            m_wpSaved.showCmd = SW_SHOWNORMAL;
        return true;
    }
    std::memset(&m_wpSaved, 0, sizeof(m_wpSaved));
    m_wpSaved.length = sizeof(m_wpSaved);
    return false;
}

bool CMainFrame::SaveLayout()
{
    return CExtControlBar::SaveBarStateToRegistry(this, theApp.m_pszRegistryKey, ProfileName(), theApp.GetVersionKey(),
                                                  &m_wpSaved, true, true, HKEY_CURRENT_USER, false);
}

BOOL CMainFrame::CreatePanelBar(CExtControlBarEx& bar, CDialog& panel, UINT nPanelId, UINT nTitleId, UINT nBarId)
{
    CString title;
    title.LoadString(nTitleId);
    bar.m_bCloseButton = bar.m_bAllowResizeDrag = bar.m_bAllowDockTracking = TRUE;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_GRIPPER | CBRS_TOP |
                        CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;
    if (!bar.Create(title, this, nBarId, style) || !panel.Create(nPanelId, &bar))
        return FALSE;
    VsEnableThemeDialogTexture(panel.m_hWnd);
    CRect rc;
    panel.GetWindowRect(&rc);
    bar.m_sizeFloated = rc.Size();
    panel.ShowWindow(SW_SHOW);
    return TRUE;
}

void CMainFrame::DockPanelBar(CExtControlBarEx& bar, CDialog& panel, int nExtraWidth)
{
    CRect rc(0, 0, 0, 0);
    if (panel.m_hWnd)
        panel.GetWindowRect(&rc);
    bar.m_sizeDockedV = CSize(rc.Width() + nExtraWidth, 0);
    bar.DockAtSide(AFX_IDW_DOCKBAR_LEFT, true, this, true);
}

void CMainFrame::DockDefaultLayout()
{
    DockControlBar(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
    ShowControlBar(&m_wndToolBar, TRUE, FALSE);
    DockControlBar(&m_wndPanelBar, AFX_IDW_DOCKBAR_TOP);
    ShowControlBar(&m_wndPanelBar, TRUE, FALSE);
    DockPanelBar(m_wndBarPanel1, m_dlgPanel1, 4);
    DockPanelBar(m_wndBarPanel2, m_dlgPanel2, 34);
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    StartupStep("Rahmenfenster angelegt");
    const BOOL result = CFrameWnd::OnCreateClient(lpcs, pContext);
    StartupStep("Ansicht erzeugt");
    // The panels take the document's update hints from now on: adapter and status changes,
    // the maker mode and every tick's new values. The oscilloscope and the configuration,
    // windows of their own and the costliest of the program (seconds each on a slow
    // machine), follow once the frame is on the screen (CreateOscilloscopeDlg,
    // CreateConfigDlg): nothing reaches them before.
    CDocumentEx* doc = GetFirstDocument();
    if (!doc && pContext)
        doc = dynamic_cast<CDocumentEx*>(pContext->m_pCurrentDoc);
    if (doc)
    {
        doc->AddDialog(&m_dlgPanel1);
        doc->AddDialog(&m_dlgPanel2);
    }
    return result;
}

void CMainFrame::JoinDocument(CDialogEx* pDialog, bool bFirstUpdate)
{
    CDocumentEx* doc = GetFirstDocument();
    if (!doc || !pDialog || !pDialog->m_hWnd)
        return;
    doc->AddDialog(pDialog);
    if (!bFirstUpdate)
        return;
    pDialog->InitialUpdate();
    // An adapter and chip found before the window was built: it gets the notice the others
    // got (the configuration asks then whether to read the sensor's parameters).
    if (IsSelectedAdapterOpen() && theApp.m_nChipType != 0)
        pDialog->OnUpdate(nullptr, 1, nullptr);
    bool after = false;
    POSITION pos = doc->GetFirstDialogPosition();
    while (pos)
    {
        CDialogEx* dlg = doc->GetNextDialog(pos);
        if (after && dlg)
            dlg->InitialUpdate();
        if (dlg == pDialog)
            after = true;
    }
}

CDeviceSelectDlg* CMainFrame::DeviceSelectDlg()
{
    if (!m_pDeviceSelectDlg && m_hWnd)
    {
        m_pDeviceSelectDlg = new CDeviceSelectDlg(this);
        StartupStep("Geräteauswahl erzeugt");
    }
    return m_pDeviceSelectDlg;
}

void CMainFrame::CreateOscilloscopeDlg()
{
    if (m_pOscilloscopeDlg)
        return;
    const CString version = theApp.m_pVersionInfo ? (LPCSTR)theApp.m_pVersionInfo->m_strProductVersion : "";
    m_pOscilloscopeDlg = new COnlineMessungDlg(CWnd::GetDesktopWindow());
    StartupStep("Oszilloskop erzeugt");
    if (!m_pOscilloscopeDlg->m_hWnd)
        return;
    m_bScopePlaced = m_pOscilloscopeDlg->EnableStateSaveRestore("Dialogs", "OnlineMessungDlg_v" + version, true);
    VsEnableThemeDialogTexture(m_pOscilloscopeDlg->m_hWnd);
    JoinDocument(m_pOscilloscopeDlg, m_bFirstUpdateDone);
}

void CMainFrame::CreateConfigDlg()
{
    if (m_pConfigDlg)
        return;
    // The document's list keeps its order: the oscilloscope before the configuration.
    CreateOscilloscopeDlg();
    const CString version = theApp.m_pVersionInfo ? (LPCSTR)theApp.m_pVersionInfo->m_strProductVersion : "";
    m_pConfigDlg = new CConfigDlg(CWnd::GetDesktopWindow());
    if (m_pConfigDlg->m_hWnd)
        m_bConfigPlaced = m_pConfigDlg->EnableStateSaveRestore("Dialogs", "ConfigDlg_v" + version, true);
    StartupStep("Konfiguration erzeugt");
    // Joining may ask the sensor question of a chip found before (a modal box): the trace
    // is written first.
    StartupTraceFlush();
    if (m_pConfigDlg->m_hWnd)
        JoinDocument(m_pConfigDlg, m_bFirstUpdateDone);
}

void CMainFrame::BuildModelessWindowsLater()
{
    // From here on a window built late gets the first update the template gave the others.
    m_bFirstUpdateDone = true;
    PostMessage(s_msgMainFrameBuildWindows, 0, 0);
}

LRESULT CMainFrame::OnBuildModelessWindows(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
    {
        StartupStep("Nachrichtenschleife erreicht");
        // The first scan starts now, not at the view's first tick: the user waits for the
        // device, and the worker finds it while this thread goes on.
        CDeviceSelectDlg* dlg = DeviceSelectDlg();
        if (dlg && !theApp.m_bMeasuring)
        {
            dlg->OnDeviceConnected("Device-Scan");
            if (dlg->m_hScanThread)
                ::DuplicateHandle(::GetCurrentProcess(), dlg->m_hScanThread, ::GetCurrentProcess(), &m_hFirstScan,
                                  SYNCHRONIZE, FALSE, 0);
            StartupStep("Gerätesuche gestartet");
        }
        PostMessage(s_msgMainFrameBuildWindows, 1, 0);
    }
    else if (wParam == 1)
    {
        // The scan's worker posts its result before it ends. While it runs, the frame looks
        // again from a timer (which comes only when no posted message waits: input is
        // answered in between); once it has ended, one more note to itself queues up behind
        // the result, which is then evaluated first.
        if (m_hFirstScan)
        {
            if (::WaitForSingleObject(m_hFirstScan, 0) == WAIT_TIMEOUT)
            {
                SetTimer(s_nMainFrameFirstScanTimer, 20, nullptr);
                return 0;
            }
            ::CloseHandle(m_hFirstScan);
            m_hFirstScan = nullptr;
            PostMessage(s_msgMainFrameBuildWindows, 1, 0);
            return 0;
        }
        StartupStep("Gerätesuche ausgewertet");
        // The chip on the adapter just opened, now rather than at the view's next tick,
        // which would come only after the windows below.
        if (CTelvView* view = dynamic_cast<CTelvView*>(GetActiveView()))
        {
            view->ProbeChip();
            StartupStep("Chip abgefragt");
        }
        CreateOscilloscopeDlg();
        PostMessage(s_msgMainFrameBuildWindows, 2, 0);
    }
    else
    {
        CreateConfigDlg();
    }
    StartupTraceFlush();
    return 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != s_nMainFrameFirstScanTimer)
    {
        CExtNCW<CFrameWnd>::OnTimer(nIDEvent);
        return;
    }
    KillTimer(s_nMainFrameFirstScanTimer);
    PostMessage(s_msgMainFrameBuildWindows, 1, 0);
}

void CMainFrame::ActivateFrame(int nCmdShow)
{
    if (m_wpSaved.showCmd != 0)
    {
        WINDOWPLACEMENT wp = m_wpSaved;
        m_wpSaved.showCmd = 0;
        // The oscilloscope and the configuration come back as they were at the last exit
        // (0 keeps them hidden).
        const int scopeShow = theApp.m_Options.nOnlineMessungDlgShowCmd;
        if (scopeShow != 0)
            CreateOscilloscopeDlg();
        if (scopeShow != 0 && m_pOscilloscopeDlg && m_pOscilloscopeDlg->m_hWnd)
            ShowOverFrame(m_pOscilloscopeDlg, m_bScopePlaced, scopeShow);
        const int configShow = theApp.m_Options.nConfigDlgShowCmd;
        if (configShow != 0)
            CreateConfigDlg();
        if (configShow != 0 && m_pConfigDlg && m_pConfigDlg->m_hWnd)
            ShowOverFrame(m_pConfigDlg, m_bConfigPlaced, configShow);
        wp.flags = 0;
        const UINT show = wp.showCmd;
        wp.showCmd = SW_HIDE;
        ::SetWindowPlacement(m_hWnd, &wp);
        StartupStep("Platzierung gesetzt");
        PrepareShowing(static_cast<int>(show));
        CFrameWnd::ActivateFrame(static_cast<int>(show));
        StartupStep("Rahmen aktiviert");
        return;
    }
    PrepareShowing(nCmdShow);
    CFrameWnd::ActivateFrame(nCmdShow);
}

void CMainFrame::PrepareShowing(int nCmdShow)
{
    if (!m_hWnd || ::IsWindowVisible(m_hWnd))
        return;
    // The document's name is in the title before the frame shows: set afterwards, the new
    // title repaints the skinned border once more.
    OnUpdateFrameTitle(TRUE);
    // A frame that is to show active takes the activation while it is still hidden: the
    // look repaints the skinned border at every step of an activation (the application's,
    // the caption's and the window's own notice), which on the screen costs a full border
    // paint each; hidden, the look paints nothing, and showing paints the border once.
    if (::GetActiveWindow() == m_hWnd)
        return;
    switch (nCmdShow)
    {
    case -1:   // a hidden frame shows normal
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        ::SetActiveWindow(m_hWnd);
        break;
    default:
        break;
    }
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    // A modified document shows "*" in front of its name.
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc)
    {
        CString name = doc->GetTitle();
        if (doc->IsModified())
            name = "*" + name;
        UpdateFrameTitleForDocument(name);
    }
    else
    {
        UpdateFrameTitleForDocument(nullptr);
    }
    if (theApp.m_bMakerMode)
    {
        CString text;
        GetWindowText(text);
        text += " - *** ZELK-Mode active ***";
        SetWindowText(text);
    }
}

void CMainFrame::ToggleMakerMode()
{
    CDocument* doc = GetActiveDocument();
    theApp.m_bMakerMode = !theApp.m_bMakerMode;
    if (theApp.m_pDebugThread && theApp.m_pDebugThread->m_hDebugWnd)
        ::SendMessageA(theApp.m_pDebugThread->m_hDebugWnd, WM_USER_SHOW_OUTPUT_WIN, theApp.m_bMakerMode ? 1 : 0, 0);
    if (theApp.m_bMakerMode)
        m_wndMenuBar.LoadMenuBar(IDR_MAINFRAME);
    else
        RemoveDebugMenu();
    OnUpdateFrameTitle(TRUE);
    if (CDocumentEx* docEx = dynamic_cast<CDocumentEx*>(doc))
    {
        docEx->UpdateAllDialogs(nullptr, 2, nullptr, FALSE);
        docEx->UpdateViews(nullptr, 2, nullptr, FALSE);
    }
    SetForegroundWindow();
    UpdateWindow();
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_COMMAND && m_wndThemeSwitcher.m_hWnd)
    {
        // A theme command: the device selection is hidden before the look changes.
        const UINT id = m_wndThemeSwitcher.GetBarCommandFor(LOWORD(pMsg->wParam));
        for (int i = 0; i < m_wndThemeSwitcher.GetButtonsCount(); ++i)
            if (id != 0 && m_wndThemeSwitcher.GetButtonID(i) == id)
            {
                SendMessage(WM_USER_THEMESWITCH_BEFORE_CHANGING, 0, 0);
                break;
            }
    }
    if (m_wndMenuBar.m_hWnd && m_wndMenuBar.TranslateMenuMessage(pMsg))
        return TRUE;
    if (m_wndThemeSwitcher.m_hWnd && m_wndThemeSwitcher.PreTranslateMessage(pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

namespace
{
// The show command of a visible window's placement; 0 for a hidden or missing one.
int ShownAs(CWnd* pWnd)
{
    if (!pWnd || !pWnd->m_hWnd || !pWnd->IsWindowVisible())
        return 0;
    WINDOWPLACEMENT wp;
    std::memset(&wp, 0, sizeof(wp));
    wp.length = sizeof(wp);
    return ::GetWindowPlacement(pWnd->m_hWnd, &wp) ? static_cast<int>(wp.showCmd) : 0;
}
} // namespace

void CMainFrame::OnClose()
{
    // A box still open over the frame or the configuration (the sensor question, a page's
    // message): it ends as if cancelled, and the frame closes once the box's caller has
    // returned, never from inside the box's loop.
    if (EndModalBoxes({m_hWnd, m_pConfigDlg ? m_pConfigDlg->m_hWnd : nullptr}) > 0)
    {
        PostMessage(WM_CLOSE);
        return;
    }
    theApp.m_Options.nOnlineMessungDlgShowCmd = ShownAs(m_pOscilloscopeDlg);
    theApp.m_Options.nConfigDlgShowCmd = ShownAs(m_pConfigDlg);
    CFrameWnd::OnClose();
}

BOOL CMainFrame::DestroyWindow()
{
    theApp.WriteProfileString("Options", "DeviceSerialNo", theApp.m_DeviceInfo.SerialNumber);
    CString serial = theApp.m_DeviceInfo.SerialNumber;
    serial.Remove('A');
    serial.Remove('B');
    CDeviceSelectDlg::OnDeviceRemoved(serial);

    SaveLayout();
    g_CmdManager->UnbindWindow(m_hWnd);
    return CFrameWnd::DestroyWindow();
}

void CMainFrame::OnDestroy()
{
    if (m_hFirstScan)
    {
        ::CloseHandle(m_hFirstScan);
        m_hFirstScan = nullptr;
    }
    if (m_pDeviceSelectDlg)
    {
        m_pDeviceSelectDlg->DestroyWindow();
        delete m_pDeviceSelectDlg;
        m_pDeviceSelectDlg = nullptr;
    }
    if (m_pOscilloscopeDlg)
    {
        if (m_pOscilloscopeDlg->m_hWnd)
            m_pOscilloscopeDlg->DestroyWindow();
        delete m_pOscilloscopeDlg;
        m_pOscilloscopeDlg = nullptr;
    }
    if (m_pConfigDlg)
    {
        m_pConfigDlg->DestroyWindow();
        delete m_pConfigDlg;
        m_pConfigDlg = nullptr;
    }
    if (m_wndLogo.m_hWnd && ::IsWindow(m_wndLogo.m_hWnd))
        m_wndLogo.DestroyWindow();
    CFrameWnd::OnDestroy();
}

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    if (m_bInRecalcLayout)
        return;
    if (m_bHoldLayout)
    {
        m_bLayoutHeld = true;
        return;
    }
    StartupLayoutPass();
    if (m_wndLogo.m_hWnd && m_wndToolBar.m_hWnd && m_nLogoWidth > 0)
    {
        CRect frame, bar;
        GetWindowRect(&frame);
        ScreenToClient(&frame);
        m_wndToolBar.GetWindowRect(&bar);
        ScreenToClient(&bar);
        const int cxFrame = ::GetSystemMetrics(SM_CXFRAME);
        CRect rc;
        rc.right = frame.right - cxFrame - 4;
        const int room = frame.right - bar.right;
        rc.left = frame.right - (room < 220 ? room : 220) + cxFrame + 2;
        rc.top = bar.top + 2;
        rc.bottom = bar.bottom - 2;
        const int h = static_cast<int>(static_cast<double>(rc.right - rc.left) * m_nLogoHeight / m_nLogoWidth);
        if (rc.Height() >= h)
        {
            const int margin = (rc.Height() - h) / 2;
            rc.top += margin;
            rc.bottom -= margin;
        }
        const DWORD style = m_wndToolBar.GetBarStyle();
        if (m_wndToolBar.IsWindowVisible() && !m_wndToolBar.IsFloating() &&
            (style & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) && !rc.IsRectEmpty() && rc.left < rc.right)
        {
            m_wndLogo.MoveWindow(&rc, TRUE);
            m_wndLogo.ShowWindow(SW_SHOW);
            m_wndLogo.Refresh();
        }
        else
        {
            m_wndLogo.ShowWindow(SW_HIDE);
        }
    }
    CFrameWnd::RecalcLayout(bNotify);
}

LRESULT CMainFrame::OnShowStatus(WPARAM wParam, LPARAM)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    if (m_wndStatusBar.m_hWnd)
        m_wndStatusBar.SetPaneText(1, text ? text : "");
    return 0;
}

LRESULT CMainFrame::OnShowIndicator(WPARAM wParam, LPARAM)
{
    if (wParam < 4 && m_wndStatusBar.m_hWnd)
        m_wndStatusBar.SendMessage(SB_SETICON, 2, reinterpret_cast<LPARAM>(m_hIndicatorIcons[wParam]));
    return 0;
}

void CMainFrame::SetPaintManagerOption()
{
    if (CExtPaintManager* pm = g_PaintManagerHolder.GetCurrentPaintManager())
        pm->m_nFontOptions |= 1;
}

void CMainFrame::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    if (pChanged == BridgePaintManager() && m_hWnd && ::IsWindow(m_hWnd))
    {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                           SWP_NOOWNERZORDER);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    SetPaintManagerOption();
    if (m_hWnd && ::IsWindow(m_hWnd))
        PostMessage(WM_USER_THEMESWITCH_AFTER_CHANGING, 0, 0);
}

LRESULT CMainFrame::OnThemeSwitchBefore(WPARAM, LPARAM)
{
    if (m_pDeviceSelectDlg && m_pDeviceSelectDlg->m_hWnd)
        m_pDeviceSelectDlg->ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CMainFrame::OnThemeSwitchAfter(WPARAM, LPARAM)
{
    SendMessage(WM_SYSCOLORCHANGE);
    CString text;
    text.LoadString(IsSelectedAdapterOpen() ? IDS_STATUS_TEMPLATE : IDS_NO_DEVICE);
    SendMessage(WM_USER_SHOW_STATUS, reinterpret_cast<WPARAM>((LPCSTR)text), 0);
    return 0;
}

LRESULT CMainFrame::OnCloseAboutDlg(WPARAM, LPARAM)
{
    if (m_pAboutDlg && m_pAboutDlg->m_hWnd)
        m_pAboutDlg->SendMessage(WM_CLOSE);
    return 0;
}

void CMainFrame::OnShowConfiguration()
{
    CreateConfigDlg();
    if (!m_pConfigDlg || !m_pConfigDlg->m_hWnd)
        return;
    ShowOverFrame(m_pConfigDlg, m_bConfigPlaced, m_pConfigDlg->IsIconic() ? SW_SHOWNORMAL : SW_SHOW);
    m_pConfigDlg->SetForegroundWindow();
}

void CMainFrame::OnUpdateShowConfiguration(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_pConfigDlg && m_pConfigDlg->m_hWnd && m_pConfigDlg->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dlg(nullptr);
    m_pAboutDlg = &dlg;
    dlg.DoModal();
    m_pAboutDlg = nullptr;
}

void CMainFrame::OnShowDebugWindow()
{
    if (theApp.m_pDebugThread && theApp.m_pDebugThread->m_hDebugWnd)
        ::SendMessageA(theApp.m_pDebugThread->m_hDebugWnd, WM_USER_SHOW_OUTPUT_WIN, 1, 0);
}

void CMainFrame::OnDebugLevel(UINT) {}

void CMainFrame::OnUpdateDebugLevel(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSelectedAdapterOpen());
}

void CMainFrame::OnUpdateMenuBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(1);
    pCmdUI->Enable(FALSE);
}

void CMainFrame::OnSelectAdapter()
{
    ::PostMessageA(GetSafeHwnd(), WM_USER_CLOSE_ABOUT_DLG, 0, 0);
    if (!DeviceSelectDlg())
        return;
    m_pDeviceSelectDlg->RefreshList();
    m_pDeviceSelectDlg->CenterWindow();
    m_pDeviceSelectDlg->ShowWindow(SW_SHOW);
    m_pDeviceSelectDlg->SetFocus();
}

void CMainFrame::OnResetLayout()
{
    DockDefaultLayout();
    RecalcLayout(TRUE);
}

void CMainFrame::OnExport()
{
    // The export reads the ring file: acquisition pauses for its whole run and resumes
    // as it was before.
    {
        CMeasuringPause pause(GetDocWindow());
        m_wndDialogBar.UpdateStartStopCaption();
        CExportDlg dlg;
        dlg.m_pParentWnd = this;
        dlg.DoModal();
    }
    m_wndDialogBar.UpdateStartStopCaption();
}

void CMainFrame::OnShowOscilloscope()
{
    CreateOscilloscopeDlg();
    if (!m_pOscilloscopeDlg || !m_pOscilloscopeDlg->m_hWnd)
        return;
    ShowOverFrame(m_pOscilloscopeDlg, m_bScopePlaced, m_pOscilloscopeDlg->IsIconic() ? SW_SHOWNORMAL : SW_SHOW);
    m_pOscilloscopeDlg->SetForegroundWindow();
}

void CMainFrame::OnUpdateShowOscilloscope(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_pOscilloscopeDlg && m_pOscilloscopeDlg->m_hWnd && m_pOscilloscopeDlg->IsWindowVisible());
}

void CMainFrame::ShowOverFrame(CDialogEx* pDialog, bool& bPlaced, int nCmdShow)
{
    if (!pDialog || !pDialog->m_hWnd)
        return;
    if (!bPlaced && m_hWnd && !pDialog->IsWindowVisible())
    {
        // Created for the desktop, the window stands at its template position from the
        // screen's corner; the same position from the frame's client area, kept on the
        // frame's monitor.
        CRect rc;
        pDialog->GetWindowRect(&rc);
        POINT origin = {0, 0};
        ::ClientToScreen(m_hWnd, &origin);
        rc.OffsetRect(origin);
        rc = ClampRectToMonitor(rc, true, true);
        pDialog->SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    bPlaced = true;
    pDialog->ShowDialog(nCmdShow);
}
