// The program's windows in the test process: the debug window's logs, its start-up wait,
// the device selection on the simulated adapters and the export's measuring pause.
#include "AppDriver.h"

#include "DeviceSelectDlg.h"
#include "EngineApp.h"
#include "MainFrame.h"
#include "OutputWin.h"
#include "TelvMessages.h"
#include "TelvModell.h"
#include "TelvView.h"
#include "PaintManagerScope.h"
#include "ScreenCapture.h"
#include "StaticPlus.h"
#include "telv_ftd2xx.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
template <typename F>
bool PumpUntil(F cond, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!cond())
    {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        Pump();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

std::string Text(CWnd& w)
{
    CString s;
    w.GetWindowText(s);
    return std::string(s);
}

// The debug window on its own thread, as the program starts it; ended and deleted after.
struct DebugWindowScope
{
    COutputWin* thread;
    COutputWin* saved;
    DebugWindowScope()
    {
        saved = theApp.m_pDebugThread;
        thread = StartDebugWindowThread(RUNTIME_CLASS(COutputWin), 60000);
        theApp.m_pDebugThread = thread;
    }
    ~DebugWindowScope()
    {
        theApp.m_pDebugThread = saved;
        if (!thread)
            return;
        // A window that came late (a loaded machine) is still waited for: its thread only
        // ends with it, or with a quit message when it never came.
        WaitForDebugWindow(thread, 60000);
        if (thread->m_hDebugWnd)
            ::SendMessageA(thread->m_hDebugWnd, WM_USER_DESTROY_OUTPUT_WIN, 0, 0);
        else
            ::PostThreadMessageA(thread->m_nThreadID, WM_QUIT, 0, 0);
        ::WaitForSingleObject(thread->m_hThread, INFINITE);
        delete thread;
    }
    CDebugWinDlg& Dlg() { return thread->m_dlg; }
};

// A thread of the debug window's kind whose window never comes up.
class CFailingOutputWin : public COutputWin
{
    DECLARE_DYNCREATE(CFailingOutputWin)
public:
    BOOL InitInstance() override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CFailingOutputWin, COutputWin)

// Records the registered messages the program sends to its main window and document.
class CRecorderWnd : public CWnd
{
public:
    std::vector<std::string> statuses;
    std::vector<WPARAM> indicators;
    int deviceStatusChanged = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER_SHOW_STATUS)
            statuses.push_back(wParam ? reinterpret_cast<const char*>(wParam) : "");
        else if (message == WM_USER_SHOW_INDICATOR)
            indicators.push_back(wParam);
        else if (message == WM_USER_DEVICE_STATUS_CHANGED)
            ++deviceStatusChanged;
        else
            return CWnd::WindowProc(message, wParam, lParam);
        return 0;
    }
};
} // namespace

TEST(DebugWindow, LogsMirrorLineFeedsAndHonourTheirSwitches)
{
    DebugWindowScope scope;
    ASSERT_NE(nullptr, scope.thread);
    HWND wnd = scope.thread->m_hDebugWnd;
    ASSERT_NE(nullptr, wnd);
    EXPECT_NE(::GetCurrentThreadId(), ::GetWindowThreadProcessId(wnd, nullptr));
    EXPECT_FALSE(::IsWindowVisible(wnd));
    CDebugWinDlg& dlg = scope.Dlg();

    ::SendMessageA(wnd, WM_USER_PRINT_OUT1, 0, reinterpret_cast<LPARAM>("eins\nzwei\ndrei\n"));
    EXPECT_EQ("eins\nzwei\ndrei\n", Text(dlg.m_edPc));
    EXPECT_EQ("\r\n\r\n\r\n", Text(dlg.m_edDevice));
    ::SendMessageA(wnd, WM_USER_PRINT_OUT2, 0, reinterpret_cast<LPARAM>("T\n"));
    EXPECT_EQ("\r\n\r\n\r\nT\n", Text(dlg.m_edDevice));
    EXPECT_EQ("eins\nzwei\ndrei\n\r\n", Text(dlg.m_edPc));
    ::SendMessageA(wnd, WM_USER_PRINT_OUT1, 0, 0);   // no text: ignored

    // "PC-Programm" unchecked: the first log takes nothing.
    ::SendMessageA(dlg.m_chkPc.m_hWnd, BM_CLICK, 0, 0);
    ::SendMessageA(wnd, WM_USER_PRINT_OUT1, 0, reinterpret_cast<LPARAM>("weg\n"));
    EXPECT_EQ("eins\nzwei\ndrei\n\r\n", Text(dlg.m_edPc));

    ::SendMessageA(wnd, WM_USER_CLEAR_OUTPUT_WIN, 0, 0);
    EXPECT_EQ("", Text(dlg.m_edPc));
    EXPECT_EQ("", Text(dlg.m_edDevice));

    ::SendMessageA(wnd, WM_USER_SHOW_OUTPUT_WIN, 1, 0);
    EXPECT_TRUE(::IsWindowVisible(wnd));
    ::SendMessageA(wnd, WM_USER_SHOW_OUTPUT_WIN, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(wnd));
}

TEST(DebugWindow, AFullLogLosesItsOldestEightKilobytes)
{
    DebugWindowScope scope;
    ASSERT_NE(nullptr, scope.thread);
    HWND wnd = scope.thread->m_hDebugWnd;
    CDebugWinDlg& dlg = scope.Dlg();
    struct Case { int length; int expectedBefore; } cases[] = {
        {0x80000 - 2048 - 1, 0x80000 - 2048 - 1},   // one below the mark: nothing removed
        {0x80000 - 2048, 0x80000 - 2048 - 8192},    // at the mark: 8192 characters go
    };
    for (const Case& c : cases)
    {
        // Lines of 64 characters: the edit control measures a line at a time.
        std::string filler(static_cast<size_t>(c.length), 'x');
        for (size_t i = 62; i + 1 < filler.size(); i += 64)
        {
            filler[i] = '\r';
            filler[i + 1] = '\n';
        }
        filler[0] = 'A';
        ::SendMessageA(dlg.m_edDevice.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(filler.c_str()));
        ::SendMessageA(wnd, WM_USER_PRINT_OUT2, 0, reinterpret_cast<LPARAM>("!"));
        EXPECT_EQ(c.expectedBefore + 1, dlg.m_edDevice.GetWindowTextLength()) << c.length;
        char first[2] = "";
        ::SendMessageA(dlg.m_edDevice.m_hWnd, WM_GETTEXT, sizeof(first), reinterpret_cast<LPARAM>(first));
        EXPECT_EQ(c.length == cases[0].length, first[0] == 'A') << c.length;
    }
}

TEST(DebugWindow, StartUpGoesOnWhenTheWindowNeverComesUp)
{
    const DWORD start = ::GetTickCount();
    COutputWin* thread = StartDebugWindowThread(RUNTIME_CLASS(CFailingOutputWin), 20000);
    ASSERT_NE(nullptr, thread);
    EXPECT_LT(::GetTickCount() - start, 10000u);   // the thread's end, not the time limit
    EXPECT_EQ(nullptr, thread->m_hDebugWnd);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, 5000));
    delete thread;   // still ours: not deleted by its thread
}

TEST(DebugWindow, DebugPrintPassesOutsideTextVerbatim)
{
    DebugWindowScope scope;
    ASSERT_NE(nullptr, scope.thread);
    CTelvApp::DebugPrint("%s", "100%s%n\r\n");
    CDeviceSelectDlg::OnDeviceRemoved("FT%s%n%d");
    EXPECT_EQ("100%s%n\r\nOnDeviceRemoved : FT%s%n%d\r\n", Text(scope.Dlg().m_edPc));
}

const char* const kDefaultScenario =
    "device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\ncom chip=telvan\n";

class DeviceSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0u, LoadAdapterLibraries());
        savedInfo = theApp.m_DeviceInfo;
        savedMain = theApp.m_hMainWnd;
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "recorder", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        theApp.m_hMainWnd = main.m_hWnd;
        g_TelvModell.m_nInterfaceType = TELV_INTERFACE_USB;
    }
    void TearDown() override
    {
        CloseAdapter();
        g_TelvModell.FreeDeviceList();
        g_TelvModell.ReleaseAdapters();
        theApp.m_DeviceInfo = savedInfo;
        theApp.m_hMainWnd = savedMain;
        if (main.m_hWnd)
            main.DestroyWindow();
        char err[256];
        TelvSim_LoadScenario(kDefaultScenario, err, sizeof(err));
    }
    void LoadScenario(const char* text)
    {
        char err[256] = "";
        ASSERT_EQ(1, TelvSim_LoadScenario(text, err, sizeof(err))) << err;
    }
    // Starts a scan and waits for its evaluation.
    void Scan(CDeviceSelectDlg& dlg)
    {
        const int before = dlg.m_nLastSeenCount;
        dlg.m_nLastSeenCount = -2;
        dlg.OnDeviceConnected("Device-Scan");
        ASSERT_TRUE(PumpUntil([&] { return dlg.m_nLastSeenCount != -2; }, 20000));
        (void)before;
    }
    FT_DEVICE_LIST_INFO_NODE savedInfo;
    HWND savedMain = nullptr;
    CRecorderWnd main;
};

TEST_F(DeviceSelection, TheOnlyAdapterIsOpenedWithoutAsking)
{
    std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    CDeviceSelectDlg dlg(nullptr);
    Scan(dlg);
    ASSERT_TRUE(IsSelectedAdapterOpen());
    EXPECT_STREQ("RX2A0001", theApp.m_DeviceInfo.SerialNumber);
    EXPECT_FALSE(dlg.IsWindowVisible());
    ASSERT_FALSE(main.statuses.empty());
    EXPECT_EQ("USB: RUDIX - USB to SPI (Ver.2)  IC: Unbekannt", main.statuses.back());
    // The GUI thread still holds the finished worker's handle and starts the next scan.
    ASSERT_NE(nullptr, dlg.m_hScanThread);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(dlg.m_hScanThread, 5000));
    EXPECT_FALSE(dlg.IsScanRunning());
    dlg.OnDeviceConnected("Device-Scan");
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(dlg.m_hScanThread, 10000));
    Pump();
    dlg.DestroyWindow();
}

TEST_F(DeviceSelection, TheChosenOfTwoAdaptersIsTheOneOpened)
{
    LoadScenario("device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n"
                 "device type=8 serial=RX2A0002 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvm\n");
    std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    std::strcpy(theApp.m_DeviceInfo.SerialNumber, "RX2A0001");   // the last used one, listed first
    CDeviceSelectDlg dlg(nullptr);
    Scan(dlg);
    EXPECT_EQ(2, dlg.m_Devices.GetCount());
    ASSERT_TRUE(IsSelectedAdapterOpen());
    EXPECT_STREQ("RX2A0001", theApp.m_DeviceInfo.SerialNumber);
    ASSERT_NE(nullptr, g_TelvModell.m_pszSelectedSerial);
    EXPECT_STREQ("RX2A0001", g_TelvModell.m_pszSelectedSerial);
    // The chip behind the opened adapter is the Telvan one (the other is a TelvM).
    EXPECT_EQ(1, ProbeChipType());
    dlg.DestroyWindow();
}

TEST(MeasuringPause, StopsWithOneNoticeAndComesBackAsItWas)
{
    CRecorderWnd doc;
    ASSERT_TRUE(doc.CreateEx(0, AfxRegisterWndClass(0), "doc", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    const int saved = theApp.m_bMeasuring;
    for (int measuring : {1, 0})
    {
        theApp.m_bMeasuring = measuring;
        doc.deviceStatusChanged = 0;
        {
            CMeasuringPause pause(doc.m_hWnd);
            EXPECT_EQ(0, theApp.m_bMeasuring);
            EXPECT_EQ(measuring, doc.deviceStatusChanged);
        }
        EXPECT_EQ(measuring, theApp.m_bMeasuring);
        EXPECT_EQ(2 * measuring, doc.deviceStatusChanged);
    }
    theApp.m_bMeasuring = saved;
    doc.DestroyWindow();
}

TEST_F(DeviceSelection, SeveralAdaptersWithoutTheLastUsedOneAreListedForTheUser)
{
    LoadScenario("device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n"
                 "device type=8 serial=RX2A0002 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvm\n");
    std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    CDeviceSelectDlg dlg(nullptr);
    Scan(dlg);
    EXPECT_FALSE(IsSelectedAdapterOpen());
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ("Angeschlossene USB-Adapter", Text(dlg));
    ASSERT_EQ(2, dlg.m_List.GetItemCount());
    EXPECT_STREQ("RX2A000", dlg.m_List.GetItemText(0, 0));
    EXPECT_STREQ("RX2A000", dlg.m_List.GetItemText(1, 0));
    // The user picks the second: that one is opened and marked as in use.
    dlg.m_List.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Pump();
    ASSERT_TRUE(IsSelectedAdapterOpen());
    EXPECT_STREQ("RX2A0002", theApp.m_DeviceInfo.SerialNumber);
    EXPECT_STREQ("RX2A0002", g_TelvModell.m_pszSelectedSerial);
    EXPECT_EQ(2, ProbeChipType());
    EXPECT_STREQ("RX2A000  (in Verwendung)", dlg.m_List.GetItemText(1, 0));
    dlg.DestroyWindow();
}

TEST_F(DeviceSelection, ARemovedAdapterIsClosedAndLogged)
{
    DebugWindowScope log;
    ASSERT_NE(nullptr, log.thread);
    LoadScenario("device type=8 serial=FT12345 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n");
    std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    CDeviceSelectDlg dlg(nullptr);
    Scan(dlg);
    ASSERT_TRUE(IsSelectedAdapterOpen());
    main.statuses.clear();
    main.indicators.clear();
    LoadScenario("# nothing plugged in\n");
    Scan(dlg);
    EXPECT_FALSE(IsSelectedAdapterOpen());
    EXPECT_STREQ("", theApp.m_DeviceInfo.SerialNumber);
    ASSERT_FALSE(main.statuses.empty());
    EXPECT_EQ("Kein Ger\xE4t vorhanden", main.statuses.back());
    EXPECT_EQ(std::vector<WPARAM>{0}, main.indicators);
    const std::string text = Text(log.Dlg().m_edPc);
    EXPECT_NE(std::string::npos, text.find("OnDeviceConnected : 1 device(s) found\r\n"));
    EXPECT_NE(std::string::npos, text.find("OnDeviceConnected : 0 device(s) found\r\nOnDeviceRemoved : FT1234\r\n"));
    dlg.DestroyWindow();
}

TEST_F(DeviceSelection, ADualChannelAdapterIsOpenedWithTheDivisorAndTheHardwareAddressCommand)
{
    LoadScenario("device type=6 serial=FT1234A desc=\"RUDIX - USB to SPI A\" chip=telvan\n"
                 "device type=6 serial=FT1234B desc=\"RUDIX - USB to SPI B\" chip=none\n");
    std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    const unsigned short savedDivisor = theApp.m_Options.wClockDivisor;
    theApp.m_Options.wClockDivisor = 5;
    TelvSim_ClearLog();
    CDeviceSelectDlg dlg(nullptr);
    const DWORD start = ::GetTickCount();
    Scan(dlg);
    ASSERT_TRUE(IsSelectedAdapterOpen());
    EXPECT_LT(::GetTickCount() - start, 2000u);
    EXPECT_STREQ("FT1234A", theApp.m_DeviceInfo.SerialNumber);
    // The description loses its channel letter.
    EXPECT_STREQ("RUDIX - USB to SPI", theApp.m_DeviceInfo.Description);
    // The clock divisor in the bridge's set-up: command 0x86 with the divisor, low byte first.
    bool divisorSet = false;
    for (unsigned i = 0; i < TelvSim_WriteCount() && !divisorSet; ++i)
    {
        unsigned char bytes[512];
        const int n = TelvSim_GetWrite(i, bytes, sizeof(bytes));
        for (int k = 0; k + 2 < n; ++k)
            if (bytes[k] == 0x86 && bytes[k + 1] == 5 && bytes[k + 2] == 0)
                divisorSet = true;
    }
    EXPECT_TRUE(divisorSet);
    // The chip got the hardware-address command: register 0x0B selected, 0x20 written.
    const unsigned count = TelvSim_GetChipWords(0, nullptr, 0);
    std::vector<unsigned short> words(count);
    if (count)
        TelvSim_GetChipWords(0, words.data(), count);
    bool commandSeen = false;
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == 0x800B && words[i + 1] == 0xA020)
            commandSeen = true;
    EXPECT_TRUE(commandSeen);
    theApp.m_Options.wClockDivisor = savedDivisor;
    dlg.DestroyWindow();
}

TEST_F(DeviceSelection, TheViewAnimatesTheIndicatorAndScansOnlyWhileNotMeasuring)
{
    std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    CDeviceSelectDlg dlg(nullptr);
    Scan(dlg);
    ASSERT_TRUE(IsSelectedAdapterOpen());
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(dlg.m_hScanThread, 10000));
    const int savedChip = theApp.m_nChipType, savedMeasuring = theApp.m_bMeasuring;
    CWnd* savedMainWnd = theApp.m_pMainWnd;
    theApp.m_nChipType = 1;

    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 60, 60), nullptr, 0));
    CTelvView* view = new CTelvView;   // a view deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &host, AFX_IDW_PANE_FIRST, nullptr));

    // Eight polls of the status register (two a second): the icons 1, 2, 3, 2, one a second.
    main.indicators.clear();
    for (int i = 0; i < 8; ++i)
        view->SendMessage(WM_TIMER, 512, 0);
    Pump();
    EXPECT_EQ((std::vector<WPARAM>{1, 2, 3, 2}), main.indicators);

    // The 1-second timer asks the frame's device selection for a scan, but not while measuring.
    CMainFrame frame;
    frame.m_pDeviceSelectDlg = &dlg;
    theApp.m_pMainWnd = &frame;
    // A scan asks the driver for its device list.
    const auto scans = [] {
        const unsigned n = TelvSim_GetCallLog(nullptr, 0);
        std::string log(n + 1, '\0');
        TelvSim_GetCallLog(&log[0], n + 1);
        int count = 0;
        for (size_t at = log.find("FT_CreateDeviceInfoList("); at != std::string::npos;
             at = log.find("FT_CreateDeviceInfoList(", at + 1))
            ++count;
        return count;
    };
    TelvSim_ClearLog();
    theApp.m_bMeasuring = 1;
    view->SendMessage(WM_TIMER, 256, 0);
    if (dlg.m_hScanThread) {
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(dlg.m_hScanThread, 10000));
    }
    EXPECT_EQ(0, scans());
    theApp.m_bMeasuring = 0;
    view->SendMessage(WM_TIMER, 256, 0);
    ASSERT_NE(nullptr, dlg.m_hScanThread);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(dlg.m_hScanThread, 10000));
    EXPECT_EQ(1, scans());
    Pump();

    frame.m_pDeviceSelectDlg = nullptr;
    theApp.m_pMainWnd = savedMainWnd;
    theApp.m_nChipType = savedChip;
    theApp.m_bMeasuring = savedMeasuring;
    view->DestroyWindow();
    host.DestroyWindow();
    dlg.DestroyWindow();
}

namespace
{
// A device selection that counts the scan evaluations it is handed.
class CCountingSelectDlg : public CDeviceSelectDlg
{
public:
    int m_nEvaluations = 0;
    CCountingSelectDlg() : CDeviceSelectDlg(nullptr) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER_DEVICE_SCAN_FINISHED)
            ++m_nEvaluations;
        return CDeviceSelectDlg::WindowProc(message, wParam, lParam);
    }
};

// One scan as the view starts it, left to its own evaluation: the worker posts the result
// before it ends, so once it has ended what is queued holds the evaluation.
void ScanAsIs(CCountingSelectDlg& dlg)
{
    const int before = dlg.m_nEvaluations;
    dlg.OnDeviceConnected("Device-Scan");
    ASSERT_NE(nullptr, dlg.m_hScanThread);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(dlg.m_hScanThread, 10000));
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_nEvaluations > before; }, 10000));
}

int DriverCalls(const char* name)
{
    const unsigned n = TelvSim_GetCallLog(nullptr, 0);
    std::string log(n + 1, '\0');
    TelvSim_GetCallLog(&log[0], n + 1);
    const std::string call = std::string(name) + "(";
    int count = 0;
    for (size_t at = log.find(call); at != std::string::npos; at = log.find(call, at + 1))
        if (at == 0 || log[at - 1] == '\n')
            ++count;
    return count;
}

// Message boxes of this thread met while a modal loop runs: their text and whether they
// show the error icon; each is answered OK. A thread timer looks for them.
struct MessageBoxCatcher
{
    struct Box { std::string text; bool errorIcon; };
    static std::vector<Box>& Boxes()
    {
        static std::vector<Box> boxes;
        return boxes;
    }
    UINT_PTR timer;
    MessageBoxCatcher()
    {
        Boxes().clear();
        timer = ::SetTimer(nullptr, 0, 20, &Tick);
    }
    ~MessageBoxCatcher() { ::KillTimer(nullptr, timer); }
    static BOOL CALLBACK Found(HWND hwnd, LPARAM)
    {
        char cls[16] = "";
        ::GetClassNameA(hwnd, cls, sizeof(cls));
        if (std::strcmp(cls, "#32770") != 0 || !::IsWindowVisible(hwnd) || !::GetDlgItem(hwnd, 0xFFFF))
            return TRUE;
        char text[256] = "";
        ::GetDlgItemTextA(hwnd, 0xFFFF, text, sizeof(text));
        bool errorIcon = false;
        for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            const HICON icon = reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
            if (icon && icon == ::LoadIconA(nullptr, IDI_HAND))
                errorIcon = true;
        }
        Boxes().push_back({text, errorIcon});
        ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        return FALSE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ::EnumThreadWindows(::GetCurrentThreadId(), &Found, 0);
    }
};
} // namespace

// A scan that finds as many adapters as the one before changes nothing, even when the
// adapters were exchanged: the list, the adapter in use and the status stay as they were.
TEST_F(DeviceSelection, AScanFindingAsManyAdaptersAsBeforeChangesNothing)
{
    std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    CCountingSelectDlg dlg;
    ScanAsIs(dlg);
    ASSERT_TRUE(IsSelectedAdapterOpen());
    ASSERT_STREQ("RX2A0001", theApp.m_DeviceInfo.SerialNumber);
    ASSERT_EQ(1, dlg.m_List.GetItemCount());
    const CString listed = dlg.m_List.GetItemText(0, 0);
    EXPECT_STREQ("RX2A000  (in Verwendung)", listed);
    main.statuses.clear();
    main.indicators.clear();

    LoadScenario("device type=8 serial=RX2A0777 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n");
    TelvSim_ClearLog();
    ScanAsIs(dlg);
    EXPECT_EQ(1, DriverCalls("FT_CreateDeviceInfoList"));   // the scan itself ran
    ASSERT_EQ(1, dlg.m_Devices.GetCount());
    EXPECT_STREQ("RX2A0001", dlg.m_Devices.GetAt(0).SerialNumber);
    EXPECT_STREQ(listed, dlg.m_List.GetItemText(0, 0));
    EXPECT_STREQ("RX2A0001", theApp.m_DeviceInfo.SerialNumber);
    EXPECT_TRUE(main.statuses.empty());
    EXPECT_TRUE(main.indicators.empty());
    EXPECT_EQ(0, DriverCalls("FT_Open"));
    dlg.DestroyWindow();
}

// Choosing the adapter already in use does nothing; choosing the other one opens it.
TEST_F(DeviceSelection, ChoosingTheAdapterInUseDoesNothing)
{
    LoadScenario("device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n"
                 "device type=8 serial=RX2A0002 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvm\n");
    std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    std::strcpy(theApp.m_DeviceInfo.SerialNumber, "RX2A0001");
    CCountingSelectDlg dlg;
    ScanAsIs(dlg);
    ASSERT_TRUE(IsSelectedAdapterOpen());
    ASSERT_STREQ("RX2A0001", theApp.m_DeviceInfo.SerialNumber);

    struct Choice { int item; int opens; const char* inUse; size_t statuses; };
    const Choice choices[] = {
        {0, 0, "RX2A0001", 0},   // in use already
        {1, 1, "RX2A0002", 1},   // the other one
        {1, 0, "RX2A0002", 0},   // now that one is in use
    };
    for (const Choice& c : choices)
    {
        for (int k = 0; k < dlg.m_List.GetItemCount(); ++k)
            dlg.m_List.SetItemState(k, 0, LVIS_SELECTED | LVIS_FOCUSED);
        Pump();
        main.statuses.clear();
        TelvSim_ClearLog();
        dlg.m_List.SetItemState(c.item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Pump();
        ASSERT_EQ(c.item, dlg.m_List.GetNextItem(-1, LVNI_SELECTED)) << c.item;
        EXPECT_EQ(c.opens, DriverCalls("FT_Open") + DriverCalls("FT_OpenEx")) << c.item;
        EXPECT_STREQ(c.inUse, theApp.m_DeviceInfo.SerialNumber) << c.item;
        EXPECT_EQ(c.statuses, main.statuses.size()) << c.item;
        EXPECT_TRUE(IsSelectedAdapterOpen()) << c.item;
    }
    dlg.DestroyWindow();
}

// An adapter that cannot be opened: the current device is cleared, the status names what is
// missing with the indicator off, and only the USB interface shows the error box.
TEST_F(DeviceSelection, AFailedOpenIsReportedForEachInterface)
{
    const unsigned char savedPort = theApp.m_Options.byComPort;
    struct Case { int iface; const char* status; std::vector<std::string> boxes; };
    const Case cases[] = {
        {TELV_INTERFACE_USB, "Kein Ger\xE4t vorhanden", {"Der USB-Adapter konnte nicht ge\xF6""ffnet werden."}},
        {TELV_INTERFACE_COM, "Kein COM-Port ausgew\xE4hlt", {}},
    };
    for (const Case& c : cases)
    {
        LoadScenario("device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n"
                     "fail FT_Open status=3\n");
        g_TelvModell.m_nInterfaceType = c.iface;
        theApp.m_Options.byComPort = 255;   // no port
        std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
        std::strcpy(theApp.m_DeviceInfo.SerialNumber, "OLD0001");
        main.statuses.clear();
        main.indicators.clear();
        MessageBoxCatcher catcher;
        CCountingSelectDlg dlg;
        ScanAsIs(dlg);
        EXPECT_FALSE(IsSelectedAdapterOpen()) << c.iface;
        EXPECT_STREQ("", theApp.m_DeviceInfo.SerialNumber) << c.iface;
        ASSERT_FALSE(main.statuses.empty()) << c.iface;
        EXPECT_EQ(c.status, main.statuses.back()) << c.iface;
        EXPECT_EQ(std::vector<WPARAM>{0}, main.indicators) << c.iface;
        std::vector<std::string> texts;
        for (const auto& box : MessageBoxCatcher::Boxes())
        {
            texts.push_back(box.text);
            EXPECT_TRUE(box.errorIcon) << box.text;
        }
        EXPECT_EQ(c.boxes, texts) << c.iface;
        EXPECT_EQ(-1, dlg.m_List.GetNextItem(-1, LVNI_SELECTED)) << c.iface;
        dlg.DestroyWindow();
        CloseAdapter();
        g_TelvModell.FreeDeviceList();
    }
    theApp.m_Options.byComPort = savedPort;
}

// The device selection is the toolkit's resizable dialog with the skinned frame: its heading a
// picture static in the application's bold font, "Schließen" the toolkit's button, the list a
// plain report list view (one selection, shown always, no sorting header, whole rows) with one
// column "Seriennummer" as wide as the list less a vertical scroll bar.
TEST(DeviceSelectionWindow, IsTheToolkitsSkinnedDialogWithABoldHeading)
{
    // The application's bold font, made at start-up (not in this test program).
    if (!theApp.m_fontBold.GetSafeHandle())
        theApp.m_fontBold.CreateFont(13, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    PaintManagerScope look;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(CRuntimeClass::FromName("CExtPaintManagerOffice2010_R1")));
    CDeviceSelectDlg dlg(nullptr);
    ASSERT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CExtResizableDialog)));
    char caption[64] = "";
    ::GetWindowTextA(dlg.m_hWnd, caption, sizeof(caption));
    EXPECT_STREQ("Angeschlossene USB-Adapter", caption);

    struct Control { int id; CRuntimeClass* cls; const char* text; };
    const Control controls[] = {
        {1130, RUNTIME_CLASS(CStaticPlus), "USB-Adapter ausw\xe4hlen"},
        {IDCANCEL, RUNTIME_CLASS(CExtButton), "Schlie\xdf" "en"},
    };
    for (const Control& c : controls)
    {
        HWND h = ::GetDlgItem(dlg.m_hWnd, c.id);
        ASSERT_NE(nullptr, h) << c.id;
        CWnd* object = CWnd::FromHandlePermanent(h);
        ASSERT_NE(nullptr, object) << c.id << ": not bound to an object";
        EXPECT_TRUE(object->IsKindOf(c.cls)) << c.id << " is " << object->GetRuntimeClass()->m_lpszClassName;
        char text[64] = "";
        ::GetWindowTextA(h, text, sizeof(text));
        EXPECT_STREQ(c.text, text) << c.id;
    }
    HWND heading = ::GetDlgItem(dlg.m_hWnd, 1130);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(heading, WM_GETFONT, 0, 0));
    EXPECT_EQ(theApp.m_fontBold.GetSafeHandle(), font);
    LOGFONTA lf = {};
    ASSERT_NE(0, ::GetObjectA(font, sizeof(lf), &lf));
    EXPECT_EQ(700, lf.lfWeight);

    HWND list = ::GetDlgItem(dlg.m_hWnd, 1154);
    ASSERT_NE(nullptr, list);
    char cls[64] = "";
    ::GetClassNameA(list, cls, sizeof(cls));
    EXPECT_STREQ(WC_LISTVIEWA, cls);
    const LONG style = ::GetWindowLongA(list, GWL_STYLE);
    EXPECT_EQ(LVS_REPORT, style & LVS_TYPEMASK);
    for (LONG bit : {LVS_SINGLESEL, LVS_SHOWSELALWAYS, LVS_NOSORTHEADER})
        EXPECT_NE(0, style & bit) << std::hex << bit;
    EXPECT_NE(0u, ListView_GetExtendedListViewStyle(list) & LVS_EX_FULLROWSELECT);
    HWND header = ListView_GetHeader(list);
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(1, Header_GetItemCount(header));
    char column[64] = "";
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = column;
    col.cchTextMax = sizeof(column);
    ASSERT_TRUE(::SendMessageA(list, LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&col)));
    EXPECT_STREQ("Seriennummer", column);
    RECT rcList;
    ::GetWindowRect(list, &rcList);
    EXPECT_EQ(rcList.right - rcList.left - ::GetSystemMetrics(SM_CXVSCROLL), col.cx);

    // In a look with a skinned frame the toolkit paints the dialog's frame.
    EXPECT_TRUE(dlg.IsNcSkinActive());
    dlg.CenterWindow();
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Pump();
    CRect rc;
    dlg.GetWindowRect(&rc);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rc);
    telvtest::WriteBmpFile(px, rc.Width(), rc.Height(), telvtest::BesideTestProgram("telvapp_device_select.bmp"));
    dlg.DestroyWindow();
}
