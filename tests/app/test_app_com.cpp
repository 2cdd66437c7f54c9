// TelvApp.exe from the outside on the simulated COM adapter, set up as scripts/run --com does
// (tests/app/with_com_adapter.sh): the port scan lists the program's port, the interface
// "Qor" on it finds the chip, switching the interface or the port and back finds it again,
// START measures, and the export of the run carries the chip's values.
#include "AppDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
int PortFromEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : 0;
}

std::vector<std::string> Split(const std::string& line, char sep)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep))
        fields.push_back(field);
    return fields;
}

// How often the program's debug log ("PC-Programm") says a scan's evaluation rebuilt the
// adapter list: each port or interface switch forgets the list, so the next evaluation
// rebuilds it and opens the adapter right after.
int ListRebuilds(const AppProcess& app)
{
    HWND debug = app.FindTop(nullptr, "Telv - Debugfenster");
    HWND log = debug ? ::GetDlgItem(debug, 1003) : nullptr;
    if (!log)
        return -1;
    const std::string text = WindowText(log);
    int n = 0;
    for (size_t pos = 0; (pos = text.find("OnDeviceConnected : 1 device(s) found", pos)) != std::string::npos; ++pos)
        ++n;
    return n;
}

// The visible window of the process with this title, or null.
HWND VisibleTop(const AppProcess& app, const char* title)
{
    for (HWND h : app.TopWindows())
        if (::IsWindowVisible(h) && WindowText(h) == title)
            return h;
    return nullptr;
}
// The text of a pane of the program's status bar, read into the program's own memory (a status
// bar answers its pane texts only there).
std::string PaneText(HWND frame, int pane)
{
    HWND status = FindDescendant(frame, 59393);
    DWORD pid = 0;
    if (!status || !::GetWindowThreadProcessId(status, &pid))
        return "<no status bar>";
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return "<no access>";
    std::string text;
    const SIZE_T size = 1024;
    if (void* remote = ::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE))
    {
        DWORD_PTR length = 0;
        if (::SendMessageTimeoutA(status, SB_GETTEXTLENGTHA, static_cast<WPARAM>(pane), 0, SMTO_NORMAL, 5000, &length) &&
            LOWORD(length) < size &&
            ::SendMessageTimeoutA(status, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(remote),
                                  SMTO_NORMAL, 5000, nullptr))
        {
            std::vector<char> local(size, 0);
            if (::ReadProcessMemory(process, remote, local.data(), size - 1, nullptr))
                text = local.data();
        }
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return text;
}

// The names in the dialog bar's COM port list, in order.
std::vector<std::wstring> ListedPorts(HWND ports)
{
    std::vector<std::wstring> names;
    for (LRESULT i = 0; i < ::SendMessageA(ports, CB_GETCOUNT, 0, 0); ++i)
    {
        wchar_t text[32] = L"";
        ::SendMessageW(ports, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        names.push_back(text);
    }
    return names;
}
} // namespace

// A COM port that another program holds is busy: the dialog bar leaves it out of its list, and a
// stored choice of it becomes "no port" (255), which the device selection reports as "Kein
// COM-Port ausgewählt". The same port, not held, is listed and stays chosen. The port here
// leads to a plain file (tests/app/with_com_adapter.sh): this test holds it without sharing.
TEST(TelvAppCom, APortHeldByAnotherProgramIsLeftOutAndItsChoiceBecomesNoPort)
{
    const int adapterPort = PortFromEnv("TELV_TEST_COM_ADAPTER");
    const char* unixFile = std::getenv("TELV_TEST_FILE_PORT");
    ASSERT_TRUE(adapterPort != 0 && unixFile) << "run through ctest: tests/app/with_com_adapter.sh sets up the ports";
    // The port after the chip's; its file through the drive of the whole file system.
    const int port = adapterPort + 2;
    const std::string name = "COM" + std::to_string(port);
    std::string file = std::string("Z:") + unixFile;
    std::replace(file.begin(), file.end(), '/', '\\');
    char target[1024] = "";
    ASSERT_NE(0u, ::QueryDosDeviceA(name.c_str(), target, sizeof(target))) << name << " is no port of the prefix";

    struct Row { const char* what; bool held; };
    for (const Row& r : {Row{"free", false}, Row{"held", true}})
    {
        SCOPED_TRACE(r.what);
        CleanProfile profile;
        WriteDword("Options", "InterfaceType", 1);
        WriteDword("Options", "ComPort", static_cast<DWORD>(port));
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (r.held)
        {
            holder = ::CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, holder) << file;
        }
        AppProcess app;
        ASSERT_TRUE(app.Start());
        HWND frame = app.WaitMainWindow();
        ASSERT_NE(nullptr, frame);
        HWND ports = FindDescendant(frame, 1971);
        ASSERT_NE(nullptr, ports);
        const std::vector<std::wstring> listed = ListedPorts(ports);
        const std::wstring wide(name.begin(), name.end());
        const auto at = std::find(listed.begin(), listed.end(), wide);
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), L"COM" + std::to_wstring(adapterPort)))
            << "the adapter's free port is listed";
        EXPECT_EQ(!r.held, at != listed.end());
        const LRESULT sel = ::SendMessageA(ports, CB_GETCURSEL, 0, 0);
        EXPECT_EQ(r.held ? -1 : static_cast<LRESULT>(at - listed.begin()), sel);
        // Neither "no port" nor a file opens as an adapter: the device selection says so.
        std::string pane;
        EXPECT_TRUE(WaitFor([&] { return (pane = PaneText(frame, 1)) == "Kein COM-Port ausgew\xe4hlt"; }, 60000))
            << pane;
        ASSERT_EQ(0, app.Close());
        if (holder != INVALID_HANDLE_VALUE)
            ::CloseHandle(holder);
        DWORD stored = 0;
        EXPECT_TRUE(ReadDword("Options", "ComPort", &stored));
        EXPECT_EQ(r.held ? 255u : static_cast<DWORD>(port), stored);
    }
}

TEST(TelvAppCom, MeasuresOnTheSimulatedComAdapterAndExportsTheChipsValues)
{
    const int port = PortFromEnv("TELV_TEST_COM_ADAPTER");
    ASSERT_NE(0, port) << "run through ctest: tests/app/with_com_adapter.sh sets up the ports";
    CleanProfile profile;
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string exportDir = std::string(temp) + "telv_com_export";
    ::CreateDirectoryA(exportDir.c_str(), nullptr);
    const std::string exported = exportDir + "\\Telv_Export.csv";
    ::DeleteFileA(exported.c_str());
    // The settings scripts/run --com writes, and an export as CSV of the measured values.
    WriteDword("Options", "InterfaceType", 1);
    WriteDword("Options", "ComPort", static_cast<DWORD>(port));
    WriteString("Options", "ExportDirectory", exportDir.c_str());
    WriteDword("Options", "ExportType", 0);
    WriteDword("Options", "ExportFormat", 0);
    WriteDword("Options", "ExportOverwrite", 1);

    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    // The dialog bar: "Qor" with the program's port listed and chosen.
    HWND interfaces = FindDescendant(frame, 1970), ports = FindDescendant(frame, 1971);
    ASSERT_NE(nullptr, interfaces);
    ASSERT_NE(nullptr, ports);
    EXPECT_EQ(1, ::SendMessageA(interfaces, CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(::IsWindowEnabled(ports));
    const LRESULT sel = ::SendMessageA(ports, CB_GETCURSEL, 0, 0);
    ASSERT_GE(sel, 0) << "the port scan did not list COM" << port;
    wchar_t item[32] = L"";
    ::SendMessageW(ports, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(L"COM" + std::to_wstring(port), std::wstring(item));
    // The whole list: every COM port of the prefix that the system answers for when its name
    // is asked for, "COM1" to "COM255" one by one, in the order of their numbers (both ends of
    // the pair among them: Wine lets a second program open either end, so none is busy).
    std::vector<std::wstring> expectedPorts, listedPorts;
    for (int n = 1; n <= 255; ++n)
    {
        char target[1024];
        if (::QueryDosDeviceA(("COM" + std::to_string(n)).c_str(), target, sizeof(target)))
            expectedPorts.push_back(L"COM" + std::to_wstring(n));
    }
    for (LRESULT i = 0; i < ::SendMessageA(ports, CB_GETCOUNT, 0, 0); ++i)
    {
        wchar_t text[32] = L"";
        ::SendMessageW(ports, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        listedPorts.push_back(text);
    }
    EXPECT_EQ(expectedPorts, listedPorts);
    EXPECT_NE(expectedPorts.end(), std::find(expectedPorts.begin(), expectedPorts.end(), L"COM" + std::to_wstring(port + 1)))
        << "the chip's end is a port of the prefix";

    HWND start = FindDescendant(frame, 1795);
    ASSERT_NE(nullptr, start);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(start) != 0; }, 60000)) << "no chip found on the COM adapter";

    // Switching the interface closes the open adapter at once (START off) and forgets the
    // device list: the next scan opens an adapter of the new kind, and the chip found on it
    // enables START again. Both ways: to the USB adapter and back to the COM adapter.
    const auto chooseInterface = [&](int index) {
        ::SendMessageA(interfaces, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(::GetParent(interfaces), WM_COMMAND, MAKEWPARAM(1970, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(interfaces));
    };
    for (int index : {0, 1})
    {
        chooseInterface(index);
        EXPECT_FALSE(::IsWindowEnabled(start)) << "interface " << index;
        EXPECT_EQ(index == 1, ::IsWindowEnabled(ports) != 0) << "interface " << index;
        EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(start) != 0; }, 60000)) << "interface " << index;
    }
    EXPECT_EQ(sel, ::SendMessageA(ports, CB_GETCURSEL, 0, 0));

    // Switching the port closes the adapter at once and forgets the list: the next scan opens
    // the adapter on the new port. The other listed port has no chip on it (here the chip's
    // own end, which Wine lets a second program open); back on the program's port the chip
    // is found again.
    const LRESULT count = ::SendMessageA(ports, CB_GETCOUNT, 0, 0);
    LRESULT other = CB_ERR;
    for (LRESULT i = 0; i < count && other == CB_ERR; ++i)
        if (i != sel)
            other = i;
    ASSERT_NE(CB_ERR, other) << "only COM" << port << " is listed";
    const auto choosePort = [&](LRESULT index) {
        const int before = ListRebuilds(app);
        ::SendMessageA(ports, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(::GetParent(ports), WM_COMMAND, MAKEWPARAM(1971, CBN_SELCHANGE), reinterpret_cast<LPARAM>(ports));
        EXPECT_FALSE(::IsWindowEnabled(start)) << "port item " << index;
        // The adapter on the new port is opened by the evaluation that rebuilds the list.
        EXPECT_TRUE(WaitFor([&] { return ListRebuilds(app) > before; }, 60000)) << "port item " << index;
    };
    choosePort(other);
    EXPECT_EQ(other, ::SendMessageA(ports, CB_GETCURSEL, 0, 0));
    choosePort(sel);
    EXPECT_EQ(sel, ::SendMessageA(ports, CB_GETCURSEL, 0, 0));
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(start) != 0; }, 60000)) << "no chip found back on COM" << port;
    ::SendMessageA(start, BM_CLICK, 0, 0);
    HWND bar2 = FindDescendant(frame, 32877);
    ASSERT_NE(nullptr, bar2);
    HWND sine = FindDescendant(::GetWindow(bar2, GW_CHILD), 1901);
    ASSERT_NE(nullptr, sine);
    // A few changes of the panel's value: the COM adapter reads far fewer records a tick.
    std::string last;
    int changes = 0;
    EXPECT_TRUE(WaitFor([&] {
        const std::string now = WindowText(sine);
        if (!now.empty() && now != last)
        {
            last = now;
            ++changes;
        }
        return changes > 5;
    }, 60000)) << changes << " changes, last " << last;
    ::SendMessageA(start, BM_CLICK, 0, 0);

    // The export, as the user runs it: "Exportieren", then "Schließen".
    ::PostMessageA(frame, WM_COMMAND, 32868, 0);
    HWND dlg = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dlg = VisibleTop(app, "Exportieren")) != nullptr; }, 30000));
    HWND status = FindDescendant(dlg, 1778);
    ASSERT_NE(nullptr, status);
    ::SendMessageTimeoutA(::GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0, SMTO_BLOCK, 10000, nullptr);
    EXPECT_TRUE(WaitFor([&] { return WindowText(status) == "Exportieren erfolgreich abgeschlossen."; }, 60000))
        << WindowText(status);
    ::SendMessageTimeoutA(::GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0, SMTO_BLOCK, 10000, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(dlg); }, 30000));
    ASSERT_EQ(0, app.Close());

    // The chip's sine ADC (default amplitude: (35 +- 12000) * 1500 / 8192 mV) in every record,
    // moving from record to record (7.5 degrees of the sine each).
    std::ifstream in(exported);
    ASSERT_TRUE(in.good()) << exported;
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(0u, line.find("\"TimeStamp\";\"Sinus ADC\";")) << line;
    const double highest = (35 + 12000) * 1500.0 / 8192.0, lowest = (35 - 12000) * 1500.0 / 8192.0;
    int records = 0;
    double lo = 1e9, hi = -1e9;
    while (std::getline(in, line))
    {
        const std::vector<std::string> f = Split(line, ';');
        ASSERT_GE(f.size(), 15u) << line;
        const double v = std::atof(f[1].c_str());
        EXPECT_GE(v, lowest - 0.01) << line;
        EXPECT_LE(v, highest + 0.01) << line;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ++records;
    }
    EXPECT_GT(records, 5);
    EXPECT_LT(lo, hi);
    ::DeleteFileA(exported.c_str());
    ::RemoveDirectoryA(exportDir.c_str());
}
