// TelvApp.exe from the outside, at start: a first start with an empty profile, its
// windows and the settings it writes, bad stored settings and a missing adapter library.
#include "AppDriver.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
const char* const kDocClass = "CTELVDOC-{22D24953-FCCD-4539-A822-DCD9CEC9FFE6}";

struct ExpectedInt { const char* name; DWORD value; };

struct ExpectedText { const char* name; const char* value; };
} // namespace

TEST(TelvApp, FirstStartShowsTheFrameAndWritesTheDefaultSettings)
{
    CleanProfile profile;
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);

    // Outer size and place of a first start.
    RECT rc;
    ::GetWindowRect(frame, &rc);
    EXPECT_EQ(2 * ::GetSystemMetrics(SM_CXFRAME) + 721, rc.right - rc.left);
    EXPECT_EQ(::GetSystemMetrics(SM_CYFRAME) + 480, rc.bottom - rc.top);
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_NEAR(cx / 2, (rc.left + rc.right) / 2, 2);
    EXPECT_NEAR(cy / 2, (rc.top + rc.bottom) / 2, 30);

    // The menus are the toolkit's menu bar (id 32829): the frame keeps no menu of its own.
    EXPECT_EQ(nullptr, ::GetMenu(frame));
    EXPECT_NE(nullptr, FindDescendant(frame, 32829));

    // The document's hidden window, owned by the frame; the debug window on its own thread.
    // Both come after the frame is shown.
    HWND doc = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (doc = app.FindTop(kDocClass, nullptr)) != nullptr; }, 10000));
    EXPECT_EQ(frame, ::GetWindow(doc, GW_OWNER));
    EXPECT_FALSE(::IsWindowVisible(doc));
    EXPECT_EQ(0u, static_cast<unsigned>(::GetWindowLongA(doc, GWL_STYLE) & (WS_CHILD | WS_VISIBLE)));
    HWND debug = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (debug = app.FindTop(nullptr, "Telv - Debugfenster")) != nullptr; }, 60000));
    EXPECT_FALSE(::IsWindowVisible(debug));
    EXPECT_NE(::GetWindowThreadProcessId(frame, nullptr), ::GetWindowThreadProcessId(debug, nullptr));

    // The start-up trace in the debug log ("PC-Programm"): each step once, in the order of
    // the start, with times since the process was created that never go back.
    const char* const kSteps[] = {
        "Statische Initialisierung", "InitInstance", "Darstellung geladen", "Adapterbibliotheken geladen",
        "Einstellungen gelesen", "Dokumentvorlage registriert", "Rahmenfenster angelegt",
        "Ansicht erzeugt", "Rahmenfenster erzeugt", "Befehle und Bilder geladen", "Men\xfcleiste erzeugt",
        "Symbolleiste angelegt", "Symbolleiste gef\xfcllt", "Leiste der Dialogleiste angelegt",
        "Symbolleiste und Dialogleiste erzeugt", "Darstellungsliste und Logo erzeugt", "Messfenster 1 erzeugt",
        "Messfenster erzeugt", "Statusleiste erzeugt, Andocken eingerichtet", "Layout geladen",
        "Erste Aktualisierung des Rahmens", "Rahmen aktualisiert", "Dialoge aktualisiert",
        "Hauptfenster und Dokument erzeugt", "Hauptfenster sichtbar", "Debugfenster gestartet", "Debugfenster erzeugt",
        "Nachrichtenschleife erreicht", "Ger\xe4teauswahl erzeugt", "Ger\xe4tesuche gestartet", "Ger\xe4tesuche ausgewertet", "Chip abgefragt",
        "Oszilloskop erzeugt",
        "Konfiguration: Fenster erzeugt", "Konfiguration: Reiter eingerichtet", "Konfiguration: Seite Sensor erzeugt",
        "Konfiguration: Seite Experte erzeugt", "Konfiguration: Seite SPI/Anzeige erzeugt",
        "Konfiguration: Seite Streaming erzeugt", "Konfiguration: Seite ZELK erzeugt", "Konfiguration erzeugt",
    };
    HWND pcLog = ::GetDlgItem(debug, 1003);
    ASSERT_NE(nullptr, pcLog);
    std::string log;
    ASSERT_TRUE(WaitFor([&] { return (log = WindowText(pcLog)).find("Konfiguration erzeugt") != std::string::npos; },
                        30000))
        << log;
    std::vector<std::string> steps;
    std::vector<unsigned long> times;
    for (size_t pos = 0; (pos = log.find("Start: ", pos)) != std::string::npos;) {
        const size_t end = log.find("\r\n", pos);
        const std::string line = log.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? log.size() : end + 2;
        unsigned long ms = 0;
        char step[128] = "";
        ASSERT_EQ(2, std::sscanf(line.c_str(), "Start: %lu ms  %127[^\r\n]", &ms, step)) << line;
        steps.push_back(step);
        times.push_back(ms);
    }
    EXPECT_EQ(std::vector<std::string>(std::begin(kSteps), std::end(kSteps)), steps) << log;
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_LE(times[i - 1], times[i]) << steps[i];
    // The first scan's result is taken in as soon as the scan has found the adapter: its
    // line comes after the scan's start and before the oscilloscope and the configuration,
    // which no one has asked for yet.
    const size_t scanStarted = log.find("Ger\xe4tesuche gestartet"), found = log.find("OnDeviceConnected : 1 device(s) found");
    ASSERT_NE(std::string::npos, found) << log;
    EXPECT_LT(scanStarted, found) << log;
    EXPECT_LT(found, log.find("Ger\xe4tesuche ausgewertet")) << log;
    EXPECT_LT(found, log.find("Oszilloskop erzeugt")) << log;

    // Tool bar, dialog bar and panels: the bars' titles.
    EXPECT_NE(nullptr, FindDescendant(frame, 32831));
    HWND dialogBar = FindDescendant(frame, 32872);
    ASSERT_NE(nullptr, dialogBar);
    EXPECT_EQ("Dialogleiste", WindowText(dialogBar));
    HWND panel1 = FindDescendant(frame, 32876), panel2 = FindDescendant(frame, 32877);
    ASSERT_NE(nullptr, panel1);
    ASSERT_NE(nullptr, panel2);
    EXPECT_EQ("TQ-Messung 1", WindowText(panel1));
    EXPECT_EQ("TQ-Messung 2", WindowText(panel2));
    RECT rcBar, rcPanel;
    ::GetWindowRect(dialogBar, &rcBar);
    ::GetWindowRect(panel1, &rcPanel);
    EXPECT_LT(rcBar.top, rcPanel.top);       // dialog bar docked at the top
    EXPECT_LT(rcPanel.left, rcBar.right);    // panels at the left

    // The configuration window is built at the start (once the frame has shown itself and
    // the first scan's adapter and chip are known: the trace above), hidden and owned by
    // nobody.
    HWND config = app.FindTop("#32770", "Konfiguration");
    ASSERT_NE(nullptr, config);
    EXPECT_FALSE(::IsWindowVisible(config));
    EXPECT_EQ(nullptr, ::GetWindow(config, GW_OWNER));
    // Once the simulated chip is recognised, it asks whether to read the sensor's parameters;
    // while the configuration is hidden the frame owns the question and waits for it.
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (question = app.SensorQuestion()) != nullptr; }, 90000));
    EXPECT_EQ(frame, ::GetWindow(question, GW_OWNER));
    EXPECT_FALSE(::IsWindowEnabled(frame));
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(frame) != 0; }, 10000));
    EXPECT_FALSE(::IsWindowVisible(config));

    SaveWindowShot(frame, telv_test::BuildPath(std::string(TELV_APP_ARTEFACT_DIR) + "/telvapp_main.bmp"));

    ASSERT_EQ(0, app.Close());

    const ExpectedInt ints[] = {
        {"InterfaceType", 0}, {"ComPort", 255}, {"SPI_ClockDivisor_Auto", 1}, {"SPI_ClockDivisor", 2},
        {"SPI_HWA", 255}, {"SPI_WaitAfterRD0", 22}, {"SensorReadAuto", 0}, {"TimerMeasurement", 40},
        {"ShowValueMVAL", 0}, {"ShowDebugOut", 1}, {"OnlineMessungDlgShowCmd", 0}, {"ConfigDlgShowCmd", 0},
        {"ExportType", 0}, {"ExportFormat", 0}, {"ExportOverwrite", 0}, {"MaxSampleCount", 100000},
        {"DisplayResolution", 0}, {"VAZ2AVIv2_5V", 0}, {"VAZ2AVIv2_VOut", 0},
    };
    for (const ExpectedInt& e : ints)
    {
        DWORD v = 0xDEADBEEF;
        EXPECT_TRUE(ReadDword("Options", e.name, &v)) << e.name;
        EXPECT_EQ(e.value, v) << e.name;
    }
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    ::GetLongPathNameA(temp, temp, MAX_PATH);
    const ExpectedText texts[] = {
        {"DocumentDirectory", ""}, {"ExportDirectory", ""}, {"StreamDirectory", temp},
        {"DisplayUnit", "Ink"}, {"DisplayScale", "1.000000"},
    };
    for (const ExpectedText& e : texts)
    {
        std::string v = "<absent>";
        EXPECT_TRUE(ReadString("Options", e.name, &v)) << e.name;
        EXPECT_EQ(e.value, v) << e.name;
    }
    std::string serial;
    EXPECT_TRUE(ReadString("Options", "DeviceSerialNo", &serial));
    EXPECT_EQ(25, CountValues("Options"));
    // The configuration's placement for the next start; "Nein" without the box ticked
    // remembers no answer.
    std::string placement;
    EXPECT_TRUE(ReadString("Dialogs", "ConfigDlg_v2.1.1.6", &placement));
    EXPECT_FALSE(placement.empty());
    EXPECT_LE(CountValues("DoNotAskAgainMessageBox"), 0);
    // The toolkit's state under the version key.
    EXPECT_TRUE(KeyExists("ZidiZAZ\\Profiles\\Telv_v2.1.1.6\\PaintManager"));
}

namespace
{
// The libraries of the process (lower-case base names), read from outside.
std::vector<std::string> ModulesOf(DWORD pid)
{
    std::vector<std::string> names;
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (snap == INVALID_HANDLE_VALUE)
        return names;
    MODULEENTRY32 me;
    me.dwSize = sizeof(me);
    for (BOOL ok = ::Module32First(snap, &me); ok; ok = ::Module32Next(snap, &me)) {
        std::string name = me.szModule;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    ::CloseHandle(snap);
    return names;
}

bool HasModule(const std::vector<std::string>& modules, const char* name)
{
    return std::find(modules.begin(), modules.end(), name) != modules.end();
}

bool HasChildOfClass(HWND parent, const char* className)
{
    struct Ctx { const char* name; bool found; } ctx{className, false};
    ::EnumChildWindows(
        parent,
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            Ctx* c = reinterpret_cast<Ctx*>(p);
            if (ClassName(h) == c->name)
                c->found = true;
            return !c->found;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}
} // namespace

// The common dialogs, the printer functions and the sound player are loaded when they are
// first used, not with the program: after the whole start (frame, first scan, oscilloscope,
// configuration and the sensor question) none of their libraries is in the process; the
// "Datei" menu's open command then shows the file dialog, with its library loaded.
TEST(TelvApp, DialogPrinterAndSoundLibrariesAreLoadedAtTheirFirstUse)
{
    CleanProfile profile;
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(frame) != 0; }, 10000));
    ASSERT_NE(nullptr, app.FindTop("#32770", "Konfiguration"));

    std::vector<std::string> modules = ModulesOf(app.Pid());
    // The list is read: the program's own libraries are in it.
    ASSERT_TRUE(HasModule(modules, "user32.dll"));
    ASSERT_TRUE(HasModule(modules, "quorvellib.dll"));
    for (const char* lazy : {"comdlg32.dll", "winspool.drv", "winmm.dll", "compstui.dll", "msacm32.dll"})
        EXPECT_FALSE(HasModule(modules, lazy)) << lazy;

    ::PostMessageA(frame, WM_COMMAND, 0xE101 /* ID_FILE_OPEN */, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (HWND h : app.TopWindows())
                if (ClassName(h) == "#32770" && ::IsWindowVisible(h) && ::GetWindow(h, GW_OWNER) == frame)
                    dialog = h;
            return dialog != nullptr;
        },
        30000));
    // A file dialog: the shell's view of the folder.
    EXPECT_TRUE(HasChildOfClass(dialog, "SHELLDLL_DefView"));
    modules = ModulesOf(app.Pid());
    EXPECT_TRUE(HasModule(modules, "comdlg32.dll"));
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(dialog); }, 10000));
    ASSERT_EQ(0, app.Close());
}

namespace
{
// Where the loader put each library of the process (lower-case base name -> address).
std::map<std::string, uintptr_t> ModuleBasesOf(DWORD pid)
{
    std::map<std::string, uintptr_t> bases;
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (snap == INVALID_HANDLE_VALUE)
        return bases;
    MODULEENTRY32 me;
    me.dwSize = sizeof(me);
    for (BOOL ok = ::Module32First(snap, &me); ok; ok = ::Module32Next(snap, &me)) {
        std::string name = me.szModule;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bases[name] = reinterpret_cast<uintptr_t>(me.modBaseAddr);
    }
    ::CloseHandle(snap);
    return bases;
}

// The address the file's PE header says it was linked for (0 when the header cannot be read).
uintptr_t LinkedImageBase(const std::string& path)
{
    unsigned char header[1024] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    const size_t n = std::fread(header, 1, sizeof(header), f);
    std::fclose(f);
    if (n < 0x40 || header[0] != 'M' || header[1] != 'Z')
        return 0;
    DWORD peOffset = 0;
    std::memcpy(&peOffset, header + 0x3c, sizeof(peOffset));
    // "PE\0\0", the file header (20 bytes), then the optional header with ImageBase at 28.
    const size_t at = static_cast<size_t>(peOffset) + 4 + 20 + 28;
    if (at + 4 > n || std::memcmp(header + peOffset, "PE\0\0", 4) != 0)
        return 0;
    DWORD base = 0;
    std::memcpy(&base, header + at, sizeof(base));
    return base;
}
} // namespace

// The adapter libraries and the driver DLL are loaded with the program at every start; each
// lands where it was linked for, so the loader never has to move it and apply its relocations
// (Kelsup.dll was linked onto the address of Wine's msvcrt.dll and moved at each start).
TEST(TelvApp, OwnLibrariesLoadWhereTheyAreLinked)
{
    CleanProfile profile;
    AppProcess app;
    ASSERT_TRUE(app.Start());
    ASSERT_NE(nullptr, app.WaitMainWindow());
    const std::map<std::string, uintptr_t> bases = ModuleBasesOf(app.Pid());
    for (const char* file : {"Kelsup.dll", "QUORVELLib.dll", "ftd2xx.dll"}) {
        std::string name = file;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto it = bases.find(name);
        ASSERT_NE(bases.end(), it) << file;
        const uintptr_t linked = LinkedImageBase(TestFolder() + "\\" + file);
        ASSERT_NE(0u, linked) << file;
        EXPECT_EQ(linked, it->second) << file;
    }
    ASSERT_EQ(0, app.Close());
}

TEST(TelvApp, BadStoredSettingsAreKeptInRange)
{
    CleanProfile profile;
    WriteDword("Options", "DisplayResolution", 12);   // 0..8
    WriteString("Options", "DisplayScale", "abc");    // keeps 1.0
    WriteString("Options", "DisplayUnit", "mm");
    AppProcess app;
    ASSERT_TRUE(app.Start());
    ASSERT_NE(nullptr, app.WaitMainWindow());
    ASSERT_EQ(0, app.Close());
    DWORD v = 0;
    EXPECT_TRUE(ReadDword("Options", "DisplayResolution", &v));
    EXPECT_EQ(8u, v);
    std::string s;
    EXPECT_TRUE(ReadString("Options", "DisplayScale", &s));
    EXPECT_EQ("1.000000", s);
    EXPECT_TRUE(ReadString("Options", "DisplayUnit", &s));
    EXPECT_EQ("mm", s);
}

TEST(TelvApp, WithoutTheComAdapterLibraryNothingIsShownAndNothingWritten)
{
    CleanProfile profile;
    WriteDword("Options", "TimerMeasurement", 123);
    char base[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, base);
    const std::string dir = std::string(base) + "telvapp-nocom-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(dir.c_str(), nullptr);
    for (const char* f : {"TelvApp.exe", "QUORVELLib.dll", "ftd2xx.dll"})
        ASSERT_TRUE(::CopyFileA((TestFolder() + "\\" + f).c_str(), (dir + "\\" + f).c_str(), FALSE)) << f;
    {
        AppProcess app;
        ASSERT_TRUE(app.Start(dir));
        DWORD code = 0;
        ASSERT_TRUE(app.WaitExit(30000, &code));
        EXPECT_NE(0u, code);
        EXPECT_TRUE(app.TopWindows().empty());
    }
    DWORD v = 0;
    EXPECT_TRUE(ReadDword("Options", "TimerMeasurement", &v));
    EXPECT_EQ(123u, v);
    EXPECT_EQ(1, CountValues("Options"));
    for (const char* f : {"TelvApp.exe", "QUORVELLib.dll", "ftd2xx.dll"})
        ::DeleteFileA((dir + "\\" + f).c_str());
    ::RemoveDirectoryA(dir.c_str());
}

namespace
{
std::vector<unsigned char> FileBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        unsigned char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

// The image an icon group of the module names, as the system picks it for the size.
std::vector<unsigned char> IconImageOf(HMODULE module, int id, int size)
{
    HRSRC group = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14));   // RT_GROUP_ICON
    if (!group)
        return {};
    PBYTE dir = static_cast<PBYTE>(::LockResource(::LoadResource(module, group)));
    const int image = dir ? ::LookupIconIdFromDirectoryEx(dir, TRUE, size, size, LR_DEFAULTCOLOR) : 0;
    HRSRC found = image ? ::FindResourceA(module, MAKEINTRESOURCEA(image), MAKEINTRESOURCEA(3)) : nullptr;   // RT_ICON
    if (!found)
        return {};
    const unsigned char* data = static_cast<const unsigned char*>(::LockResource(::LoadResource(module, found)));
    return data ? std::vector<unsigned char>(data, data + ::SizeofResource(module, found)) : std::vector<unsigned char>();
}
} // namespace

// Every icon the program holds is the picture drawn for it at build time (the program's icon,
// the status indicator's three, START and STOPP, the oscilloscope's end mark, the toolkit's
// colour dialog): two resource scripts must not both give an image the same id, or the linker
// keeps one picture for both icons.
TEST(TelvApp, EveryIconOfTheProgramIsItsOwnPicture)
{
    struct Icon { int id; const char* file; int size; };
    const Icon icons[] = {
        {128, "app/art/128_app.ico", 32},
        {136, "app/art/136_indicator_dim.ico", 16},
        {137, "app/art/137_indicator_mid.ico", 16},
        {138, "app/art/138_indicator_bright.ico", 16},
        {191, "app/art/191_scope_end.ico", 16},
        {199, "app/art/199_start.ico", 16},
        {200, "app/art/200_stop.ico", 16},
        {30001, "resources/art/30001_color_dialog.ico", 32},
    };
    const std::string exe = TestFolder() + "\\TelvApp.exe";
    HMODULE module = ::LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module);
    for (const Icon& icon : icons)
    {
        // An .ico file of one image: a 6-byte header, one 16-byte entry, then the image.
        const std::vector<unsigned char> file = FileBytes(telv_test::BuildPath(icon.file));
        ASSERT_GT(file.size(), 22u) << icon.file;
        const std::vector<unsigned char> drawn(file.begin() + 22, file.end());
        EXPECT_TRUE(drawn == IconImageOf(module, icon.id, icon.size)) << "icon " << icon.id;
    }
    ::FreeLibrary(module);
}
