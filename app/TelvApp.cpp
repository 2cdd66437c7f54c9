// Start-up, settings and shut-down of the program.
#include "EngineApp.h"

#include "DocTemplateEx.h"
#include "MainFrame.h"
#include "OutputWin.h"
#include "StartupTrace.h"
#include "Resource.h"
#include "TelvDoc.h"
#include "TelvMessages.h"
#include "TelvModell.h"
#include "TelvView.h"
#include "VersionInfo.h"

#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintManagerOffice.h>

#include <framework/commondlg.h>
#include <framework/docmgr.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

HMODULE g_hUxTheme = nullptr;

namespace
{
// GDI+ and the visual-styles library live as long as the program.
struct CProcessLibraries
{
    ULONG_PTR gdiplusToken = 0;
    CProcessLibraries()
    {
        StartupStep("Statische Initialisierung");
        g_hUxTheme = ::LoadLibraryA("UxTheme.dll");
    }
    ~CProcessLibraries()
    {
        if (g_hUxTheme)
            ::FreeLibrary(g_hUxTheme);
        g_hUxTheme = nullptr;
    }
};
CProcessLibraries g_processLibraries;

// How long start-up waits for the debug window before it goes on without it.
const DWORD kDebugWindowWaitMs = 10000;
} // namespace

CTelvApp theApp;

BEGIN_MESSAGE_MAP(CTelvApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_TB_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CTelvApp::OnAppFileOpen)
    ON_COMMAND(ID_TB_OPEN, &CTelvApp::OnAppFileOpen)
    ON_COMMAND(ID_FILE_MRU_FILE1, &CTelvApp::OnOpenMostRecentFile)
END_MESSAGE_MAP()

namespace
{
CString AppLoadText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}
} // namespace

CString CTelvApp::GetVersionKey() const
{
    CString key;
    key.Format("%s_v%s", m_pszProfileName ? m_pszProfileName : "",
               m_pVersionInfo ? (LPCSTR)m_pVersionInfo->m_strProductVersion : "");
    return key;
}

void CTelvApp::OpenDocumentAgain(const CString& path)
{
    CDocument* open = nullptr;
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        open = frame->GetActiveDocument();
    if (open && open->GetPathName() == path)
        OnFileNew();
    OpenDocumentFile(path);
}

void CTelvApp::DebugPrint(const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    COutputWin* thread = theApp.m_pDebugThread;
    HWND wnd = thread ? thread->m_hDebugWnd : nullptr;
    if (wnd)
        ::SendMessageA(wnd, WM_USER_PRINT_OUT1, 0, reinterpret_cast<LPARAM>(text.data()));
}

void CTelvApp::ReadOptions()
{
    const char* s = "Options";
    _STRUCT_OPTIONS& o = m_Options;
    o.nInterfaceType = static_cast<int>(GetProfileInt(s, "InterfaceType", 0));
    o.byComPort = static_cast<unsigned char>(GetProfileInt(s, "ComPort", -1));
    o.bClockDivisorAuto = static_cast<int>(GetProfileInt(s, "SPI_ClockDivisor_Auto", 1));
    o.wClockDivisor = static_cast<unsigned short>(GetProfileInt(s, "SPI_ClockDivisor", 2));
    o.bySpiHwa = static_cast<unsigned char>(GetProfileInt(s, "SPI_HWA", 255));
    o.byWaitAfterRd0 = static_cast<unsigned char>(GetProfileInt(s, "SPI_WaitAfterRD0", 22));
    o.nSensorReadAuto = static_cast<int>(GetProfileInt(s, "SensorReadAuto", 0));
    o.nTimerMeasurement = static_cast<int>(GetProfileInt(s, "TimerMeasurement", 40));
    o.bShowValueMval = static_cast<int>(GetProfileInt(s, "ShowValueMVAL", 0));
    o.bShowDebugOut = static_cast<int>(GetProfileInt(s, "ShowDebugOut", 1));
    o.nOnlineMessungDlgShowCmd = static_cast<int>(GetProfileInt(s, "OnlineMessungDlgShowCmd", 0));
    o.nConfigDlgShowCmd = static_cast<int>(GetProfileInt(s, "ConfigDlgShowCmd", 0));
    o.strDocumentDirectory = GetProfileString(s, "DocumentDirectory", "");
    o.nExportType = static_cast<int>(GetProfileInt(s, "ExportType", 0));
    o.strExportDirectory = GetProfileString(s, "ExportDirectory", "");
    o.nExportFormat = static_cast<int>(GetProfileInt(s, "ExportFormat", 0));
    o.bExportOverwrite = static_cast<int>(GetProfileInt(s, "ExportOverwrite", 0));
    o.strStreamDirectory = GetProfileString(s, "StreamDirectory", o.strStreamDirectory);
    o.nMaxSampleCount = static_cast<int>(GetProfileInt(s, "MaxSampleCount", 100000));
    o.strDisplayUnit = GetProfileString(s, "DisplayUnit", AppLoadText(IDS_UNIT_INK));
    // The resolution indexes a list of 0 to 8 decimals.
    const int resolution = static_cast<int>(GetProfileInt(s, "DisplayResolution", 0));
    o.nDisplayResolution = resolution < 0 ? 0 : (resolution > 8 ? 8 : resolution);
    // A scale that does not read as a number keeps 1.0 (a 0 would hide every value).
    const CString scale = GetProfileString(s, "DisplayScale", "1.0");
    double value = 1.0;
    o.dDisplayScale = std::sscanf(scale, "%lf", &value) == 1 ? value : 1.0;
    o.bAdapterV2_5V = static_cast<int>(GetProfileInt(s, "VAZ2AVIv2_5V", 0));
    o.bAdapterV2_VOut = static_cast<int>(GetProfileInt(s, "VAZ2AVIv2_VOut", 0));
}

void CTelvApp::WriteOptions()
{
    const char* s = "Options";
    const _STRUCT_OPTIONS& o = m_Options;
    WriteProfileInt(s, "InterfaceType", o.nInterfaceType);
    WriteProfileInt(s, "ComPort", o.byComPort);
    WriteProfileInt(s, "SPI_ClockDivisor_Auto", o.bClockDivisorAuto);
    WriteProfileInt(s, "SPI_ClockDivisor", o.wClockDivisor);
    WriteProfileInt(s, "SPI_HWA", o.bySpiHwa);
    WriteProfileInt(s, "SPI_WaitAfterRD0", o.byWaitAfterRd0);
    WriteProfileInt(s, "SensorReadAuto", o.nSensorReadAuto);
    WriteProfileInt(s, "TimerMeasurement", o.nTimerMeasurement);
    WriteProfileInt(s, "ShowValueMVAL", o.bShowValueMval);
    WriteProfileInt(s, "ShowDebugOut", o.bShowDebugOut);
    WriteProfileInt(s, "OnlineMessungDlgShowCmd", o.nOnlineMessungDlgShowCmd);
    WriteProfileInt(s, "ConfigDlgShowCmd", o.nConfigDlgShowCmd);
    WriteProfileString(s, "DocumentDirectory", o.strDocumentDirectory);
    WriteProfileInt(s, "ExportType", o.nExportType);
    WriteProfileString(s, "ExportDirectory", o.strExportDirectory);
    WriteProfileInt(s, "ExportFormat", o.nExportFormat);
    WriteProfileInt(s, "ExportOverwrite", o.bExportOverwrite);
    WriteProfileString(s, "StreamDirectory", o.strStreamDirectory);
    WriteProfileInt(s, "MaxSampleCount", o.nMaxSampleCount);
    WriteProfileString(s, "DisplayUnit", o.strDisplayUnit);
    WriteProfileInt(s, "DisplayResolution", o.nDisplayResolution);
    CString scale;
    scale.Format("%lf", o.dDisplayScale);
    WriteProfileString(s, "DisplayScale", scale);
    WriteProfileInt(s, "VAZ2AVIv2_5V", o.bAdapterV2_5V);
    WriteProfileInt(s, "VAZ2AVIv2_VOut", o.bAdapterV2_VOut);
}

BOOL CTelvApp::InitInstance()
{
    StartupStep("InitInstance");
    SetRegistryKey("Telv-Monitor");
    LoadStdProfileSettings(4);

    char module[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, module, MAX_PATH - 1);
    m_pVersionInfo = new CVersionInfo(module);

    const CString versionKey = GetVersionKey();
    if (!g_PaintManagerHolder.LoadState("Telv-Monitor", m_pszProfileName, versionKey))
    {
        if (VsIsAppThemed() && VsIsThemeActive())
            g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerOffice2010_R1);
        else
            g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerNativeXP);
    }
    CMainFrame::SetPaintManagerOption();
    StartupStep("Darstellung geladen");

    INITCOMMONCONTROLSEX icc;
    icc.dwSize = 8;
    icc.dwICC = 0xFF;
    ::InitCommonControlsEx(&icc);

    // Both adapter libraries must be there; without them nothing is shown.
    if (LoadAdapterLibraries() != 0)
        return FALSE;
    StartupStep("Adapterbibliotheken geladen");

    if (!CWinApp::InitInstance())
        return FALSE;

    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    ::GetLongPathNameA(temp, temp, MAX_PATH);
    m_Options.strStreamDirectory = temp;

    // The serial number field holds 15 characters; a longer stored text is cut.
    const CString serial = GetProfileString("Options", "DeviceSerialNo", "");
    std::memset(m_DeviceInfo.SerialNumber, 0, sizeof(m_DeviceInfo.SerialNumber));
    std::strncpy(m_DeviceInfo.SerialNumber, serial, sizeof(m_DeviceInfo.SerialNumber) - 1);
    ReadOptions();
    m_bOptionsRead = TRUE;

    StartupStep("Einstellungen gelesen");

    m_fontBold.CreateFont(13, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");

    BuildTables();

    CSingleDocTemplateEx* pTemplate = new CSingleDocTemplateEx(IDR_MAINFRAME, RUNTIME_CLASS(CTelvDoc),
                                                               RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CTelvView));
    if (!pTemplate)
        return FALSE;
    AddDocTemplate(pTemplate);
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);
    CString ext;
    pTemplate->GetDocString(ext, CDocTemplate::filterExt);
    if (!ext.IsEmpty())
        m_strDocExtension = ext;
    CString shellNew;
    shellNew.Format("%s\\ShellNew", (LPCSTR)m_strDocExtension);
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, shellNew);

    StartupStep("Dokumentvorlage registriert");
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (cmdInfo.m_strFileName.IsEmpty() && m_pRecentFileList && m_pRecentFileList->GetSize() > 0)
    {
        const CString first = (*m_pRecentFileList)[0];
        if (!first.IsEmpty() && ::PathFileExistsA(first))
        {
            cmdInfo.m_strFileName = first;
            cmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
        }
    }
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    StartupStep("Hauptfenster und Dokument erzeugt");

    POSITION tp = m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
    CDocTemplate* first = tp ? m_pDocManager->GetNextDocTemplate(tp) : nullptr;
    POSITION dp = first ? first->GetFirstDocPosition() : nullptr;
    CTelvDoc* doc = dp ? dynamic_cast<CTelvDoc*>(first->GetNextDoc(dp)) : nullptr;
    if (!doc || !m_pMainWnd)
        return FALSE;
    doc->m_hDocWnd = ::CreateWindowExA(0, TELV_DOC_WINDOW_CLASS, "", 0, 0, 0, 1, 1, m_pMainWnd->m_hWnd, nullptr,
                                       nullptr, static_cast<CTelvDocEngine*>(doc));
    if (!doc->m_hDocWnd)
        return FALSE;

    m_pMainWnd->DragAcceptFiles(TRUE);
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    StartupStep("Hauptfenster sichtbar");
    // The debug window builds itself on its own thread once the frame is on the screen:
    // built beside the frame, it slowed the frame's own building (under an emulator the
    // two threads share its translation of new code). Nothing before writes to it (the
    // start-up trace is kept until then); start-up waits for it here, before the message
    // loop and the first scan, which report to it.
    m_pDebugThread = BeginDebugWindowThread(RUNTIME_CLASS(COutputWin));
    StartupStep("Debugfenster gestartet");
    WaitForDebugWindow(m_pDebugThread, kDebugWindowWaitMs);
    StartupStep("Debugfenster erzeugt");
    // The oscilloscope and the configuration window come once the frame is on the screen
    // and its message loop runs; the first scan (the view's timer) finds the configuration
    // there for its sensor question.
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        frame->BuildModelessWindowsLater();
    StartupTraceFlush();
    return TRUE;
}

int CTelvApp::ExitInstance()
{
    // A start that ended before the settings were read leaves the profile as it was.
    if (m_bOptionsRead)
        g_PaintManagerHolder.SaveState("Telv-Monitor", m_pszProfileName, GetVersionKey());
    m_StreamFile.Close();
    g_TelvModell.ReleaseAdapters();
    if (m_pDebugThread)
    {
        // A start that ended early may not have waited for the window yet.
        WaitForDebugWindow(m_pDebugThread, kDebugWindowWaitMs);
        if (HWND wnd = m_pDebugThread->m_hDebugWnd)
            ::SendMessageA(wnd, WM_USER_DESTROY_OUTPUT_WIN, 0, 0);
        else
            ::PostThreadMessageA(m_pDebugThread->m_nThreadID, WM_QUIT, 0, 0);   // never came: its loop ends
        if (m_pDebugThread->m_hThread)
            ::WaitForSingleObject(m_pDebugThread->m_hThread, INFINITE);
        delete m_pDebugThread;
        m_pDebugThread = nullptr;
    }
    delete m_pVersionInfo;
    m_pVersionInfo = nullptr;
    if (m_bOptionsRead)
        WriteOptions();
    return CWinApp::ExitInstance();
}

BOOL CTelvApp::PreTranslateMessage(MSG* pMsg)
{
    // The hidden maker mode: Ctrl+Alt+Z. A modifier counts as down by the system's state now or
    // by the state that goes with this message: Wine may answer the asynchronous state from a
    // per-thread cache up to 50 ms old, older than the keys just taken from the queue.
    const auto down = [](int vk) { return ::GetAsyncKeyState(vk) < 0 || ::GetKeyState(vk) < 0; };
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Z' && down(VK_CONTROL) && down(VK_MENU))
    {
        if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->ToggleMakerMode();
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

void CTelvApp::OnAppFileOpen()
{
    CString filter;
    filter.LoadString(IDS_TELV_FILE_FILTER);
    CFileDialog* dlg = new CFileDialog(TRUE, m_strDocExtension, nullptr, 0x806, filter, nullptr);
    dlg->m_ofn.lpstrInitialDir = m_Options.strDocumentDirectory;
    if (dlg->DoModal() == IDOK)
    {
        const CString path = dlg->GetPathName();
        OpenDocumentAgain(path);
        char drive[_MAX_DRIVE] = "", dir[_MAX_DIR] = "";
        _splitpath(path, drive, dir, nullptr, nullptr);
        m_Options.strDocumentDirectory = CString(drive) + dir;
    }
    delete dlg;
}

void CTelvApp::OnOpenMostRecentFile()
{
    if (!m_pRecentFileList || m_pRecentFileList->GetSize() == 0 || (*m_pRecentFileList)[0].IsEmpty())
        return;
    OpenDocumentAgain((*m_pRecentFileList)[0]);
}
