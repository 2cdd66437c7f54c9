// TelvApp.exe from the outside: first start with an empty profile, its windows and the
// settings it writes, bad stored settings, a missing adapter library, the dialog bar on
// the simulated adapter and chip, and the debug log of the device selection.
#include "AppDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const char* const kDocClass = "CTELVDOC-{22D24953-FCCD-4539-A822-DCD9CEC9FFE6}";

struct ExpectedInt { const char* name; DWORD value; };
struct ExpectedText { const char* name; const char* value; };

// Writes the screen area of a window into a 24-bit BMP.
bool SaveWindowShot(HWND hwnd, const std::string& path)
{
    RECT rc;
    if (!::GetWindowRect(hwnd, &rc))
        return false;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::SelectObject(mem, old);
    const DWORD stride = ((w * 3) + 3) & ~3u;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
    fh.bfSize = fh.bfOffBits + stride * h;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fh), sizeof(fh));
    out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof(bi.bmiHeader));
    out.write(static_cast<const char*>(bits), stride * h);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return out.good();
}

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

    EXPECT_NE(nullptr, ::GetMenu(frame));

    // The document's hidden window, owned by the frame; the debug window on its own thread.
    // The hidden window comes last in the start-up, after the frame is shown.
    HWND doc = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (doc = app.FindTop(kDocClass, nullptr)) != nullptr; }, 10000));
    EXPECT_EQ(frame, ::GetWindow(doc, GW_OWNER));
    EXPECT_FALSE(::IsWindowVisible(doc));
    EXPECT_EQ(0u, static_cast<unsigned>(::GetWindowLongA(doc, GWL_STYLE) & (WS_CHILD | WS_VISIBLE)));
    HWND debug = app.FindTop(nullptr, "Telv - Debugfenster");
    ASSERT_NE(nullptr, debug);
    EXPECT_FALSE(::IsWindowVisible(debug));
    EXPECT_NE(::GetWindowThreadProcessId(frame, nullptr), ::GetWindowThreadProcessId(debug, nullptr));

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

    SaveWindowShot(frame, std::string(TELV_APP_ARTEFACT_DIR) + "/telvapp_main.bmp");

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
    // The toolkit's state under the version key.
    EXPECT_TRUE(KeyExists("ZidiZAZ\\Profiles\\Telv_v2.1.1.6\\PaintManager"));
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

TEST(TelvApp, DialogBarStartsAndStopsMeasuringOnTheSimulatedChip)
{
    CleanProfile profile;
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    HWND combo = FindDescendant(frame, 1970);
    ASSERT_NE(nullptr, combo);
    ASSERT_EQ(2, ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // The item texts travel between the processes as wide characters.
    wchar_t item[32] = L"";
    ::SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(L"VAZ2AVI", item);
    ::SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(L"Qor", item);
    EXPECT_EQ(0, ::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    HWND comPorts = FindDescendant(frame, 1971);
    ASSERT_NE(nullptr, comPorts);
    EXPECT_FALSE(::IsWindowEnabled(comPorts));
    EXPECT_EQ("40", WindowText(FindDescendant(frame, 1800)));

    // The simulated adapter is found and opened, the chip recognised: START/STOPP enables.
    HWND button = FindDescendant(frame, 1795);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ("Start", WindowText(button));
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(button) != 0; }, 20000));
    for (UINT id : {1789u, 1790u, 1791u, 1792u})
        EXPECT_TRUE(::IsWindowEnabled(FindDescendant(frame, static_cast<int>(id)))) << id;

    ::SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ("Stopp", WindowText(button));
    ::SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ("Start", WindowText(button));

    // The device selection's log line in the debug window's first log.
    HWND debug = app.FindTop(nullptr, "Telv - Debugfenster");
    ASSERT_NE(nullptr, debug);
    HWND log = FindDescendant(debug, 1003);
    ASSERT_NE(nullptr, log);
    EXPECT_NE(std::string::npos, WindowText(log).find("OnDeviceConnected : 1 device(s) found\r\n"));
    ASSERT_EQ(0, app.Close());
}


namespace
{
// The panel dialog inside a panel bar of the frame.
HWND PanelOf(HWND frame, int barId)
{
    HWND bar = FindDescendant(frame, barId);
    return bar ? ::GetWindow(bar, GW_CHILD) : nullptr;
}

// The colour at the centre of a window, as it is on the screen.
COLORREF CentreColour(HWND hwnd)
{
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    HDC screen = ::GetDC(nullptr);
    const COLORREF c = ::GetPixel(screen, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::ReleaseDC(nullptr, screen);
    return c;
}

// The pixels of a window's screen area (32 bits each).
std::vector<DWORD> ScreenPixels(HWND hwnd)
{
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    std::vector<DWORD> pixels(static_cast<size_t>(w > 0 && h > 0 ? w * h : 0));
    if (pixels.empty())
        return pixels;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    std::memcpy(pixels.data(), bits, pixels.size() * sizeof(DWORD));
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

bool IsGrey(COLORREF c)
{
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::abs(r - g) < 40 && std::abs(g - b) < 40 && std::abs(r - b) < 40;
}
} // namespace

TEST(TelvApp, ThePanelsShowTheSimulatedChipWhileMeasuring)
{
    CleanProfile profile;
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    HWND panel1 = PanelOf(frame, 32876), panel2 = PanelOf(frame, 32877);
    ASSERT_NE(nullptr, panel1);
    ASSERT_NE(nullptr, panel2);
    EXPECT_TRUE(::IsWindowVisible(panel1));
    EXPECT_TRUE(::IsWindowVisible(panel2));
    // Panel 1: the display mode radios and the first error LED; panel 2: the value of the
    // cosine gain and of the cosine ADC.
    EXPECT_EQ("Messwert", WindowText(FindDescendant(panel1, 1892)));
    HWND led = FindDescendant(panel1, 1802);
    HWND gain = FindDescendant(panel2, 1896), adc = FindDescendant(panel2, 1900);
    ASSERT_NE(nullptr, led);
    ASSERT_NE(nullptr, gain);
    ASSERT_NE(nullptr, adc);
    EXPECT_EQ("", WindowText(gain));
    EXPECT_TRUE(IsGrey(CentreColour(led)));
    // The LCD display stands where its hidden place holder is.
    HWND display = FindDescendant(panel1, 1546);
    ASSERT_NE(nullptr, display);
    const std::vector<DWORD> blank = ScreenPixels(display);
    ASSERT_FALSE(blank.empty());

    HWND button = FindDescendant(frame, 1795);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(button) != 0; }, 20000));
    ::SendMessageA(button, BM_CLICK, 0, 0);
    // The acquisition's values reach both panels: the numbers appear and the LEDs light.
    // The first tick may still show zeros; the chip's gain regulation stands near 1.
    const auto gainValue = [&] {
        std::string text = WindowText(gain);
        for (char& c : text)
            if (c == ',')
                c = '.';
        return std::atof(text.c_str());
    };
    EXPECT_TRUE(WaitFor([&] { return !WindowText(adc).empty() && gainValue() > 0.5 && gainValue() < 1.5; }, 10000))
        << WindowText(gain);
    EXPECT_TRUE(WaitFor([&] { return !IsGrey(CentreColour(led)); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return ScreenPixels(display) != blank; }, 10000));
    SaveWindowShot(frame, std::string(TELV_APP_ARTEFACT_DIR) + "/telvapp_measuring.bmp");

    // Stopped, the panels keep what they showed last.
    ::SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ("Start", WindowText(button));
    EXPECT_FALSE(WindowText(gain).empty());
    ASSERT_EQ(0, app.Close());
}

TEST(TelvApp, TheMakerChordTogglesTheTitleMarkerAndTheDebugWindow)
{
    CleanProfile profile;
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    HWND debug = app.FindTop(nullptr, "Telv - Debugfenster");
    ASSERT_NE(nullptr, debug);
    const std::string title = WindowText(frame);
    const std::string marker = " - *** ZELK-Mode active ***";
    EXPECT_EQ(std::string::npos, title.find("ZELK"));

    // The keys as the user presses them, into the program's frame in the foreground. The
    // program asks for the keys' state when the letter arrives, so Ctrl and Alt stay down
    // until the program has answered.
    auto keys = [&](std::initializer_list<std::pair<WORD, bool>> list) {
        ::SetForegroundWindow(frame);
        std::vector<INPUT> in;
        for (const auto& k : list)
        {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = k.first;
            i.ki.dwFlags = k.second ? 0 : KEYEVENTF_KEYUP;
            in.push_back(i);
        }
        return ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    };
    const bool down = true, up = false;
    // Ctrl with Z, then Ctrl and Alt with Y, then the chord: had either of the first two
    // toggled the mode, the chord would switch it back off.
    EXPECT_EQ(7u, keys({{VK_CONTROL, down}, {'Z', down}, {'Z', up}, {VK_MENU, down}, {'Y', down}, {'Y', up},
                        {'Z', down}}));
    EXPECT_TRUE(WaitFor([&] { return WindowText(frame) == title + marker; }, 5000)) << WindowText(frame);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(debug) != 0; }, 5000));
    keys({{'Z', up}, {VK_MENU, up}, {VK_CONTROL, up}});

    keys({{VK_CONTROL, down}, {VK_MENU, down}, {'Z', down}});
    EXPECT_TRUE(WaitFor([&] { return WindowText(frame) == title; }, 5000)) << WindowText(frame);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(debug) == 0; }, 5000)) << WindowText(frame);
    keys({{'Z', up}, {VK_MENU, up}, {VK_CONTROL, up}});
    EXPECT_EQ(title, WindowText(frame));
    ASSERT_EQ(0, app.Close());
}

namespace
{
// The top-level window of the process that holds a bar with this id, or null.
HWND TopOfBar(const AppProcess& app, int barId, HWND* bar)
{
    for (HWND top : app.TopWindows())
        if (HWND found = FindDescendant(top, barId))
        {
            *bar = found;
            return top;
        }
    return nullptr;
}
} // namespace

TEST(TelvApp, AFloatedPanelComesBackFloatingAtTheNextStart)
{
    CleanProfile profile;
    RECT floated{};
    {
        AppProcess app;
        ASSERT_TRUE(app.Start());
        HWND frame = app.WaitMainWindow();
        ASSERT_NE(nullptr, frame);
        HWND bar = FindDescendant(frame, 32876);
        ASSERT_NE(nullptr, bar);
        // A double click on the docked bar floats it.
        ::SendMessageA(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
        ASSERT_TRUE(WaitFor([&] { return ::GetAncestor(bar, GA_ROOT) != frame; }, 5000));
        ::GetWindowRect(::GetAncestor(bar, GA_ROOT), &floated);
        EXPECT_TRUE(::IsWindowVisible(bar));
        ASSERT_EQ(0, app.Close());
    }
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    HWND bar = nullptr;
    HWND top = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (top = TopOfBar(app, 32876, &bar)) != nullptr; }, 5000));
    EXPECT_NE(frame, top);
    EXPECT_EQ(frame, ::GetWindow(top, GW_OWNER));
    EXPECT_TRUE(::IsWindowVisible(bar));
    RECT rc{};
    ::GetWindowRect(top, &rc);
    EXPECT_EQ(floated.left, rc.left);
    EXPECT_EQ(floated.top, rc.top);
    // The panel floats with its bar; the other panel stays docked in the frame.
    HWND panel = ::GetWindow(bar, GW_CHILD);
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ("Messwert", WindowText(FindDescendant(panel, 1892)));
    EXPECT_NE(nullptr, FindDescendant(frame, 32877));
    ASSERT_EQ(0, app.Close());
}
