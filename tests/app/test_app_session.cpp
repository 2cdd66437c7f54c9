// TelvApp.exe from the outside, in use: the dialog bar and the two measurement panels on
// the simulated adapter and chip, the maker chord from the keyboard and the "Datei" menu.
#include "AppDriver.h"
#include "MouseMover.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A first start of the program with an empty profile, which is removed again at the end.
class TelvAppSession : public ::testing::Test
{
protected:
    void StartProgram()
    {
        ASSERT_TRUE(app.Start());
        frame = app.WaitMainWindow();
        ASSERT_NE(nullptr, frame);
        // The sensor question of the recognised chip holds the frame until it is answered.
        ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    }
    CleanProfile profile;
    AppProcess app;
    HWND frame = nullptr;
};

TEST_F(TelvAppSession, DialogBarStartsAndStopsMeasuringOnTheSimulatedChip)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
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

bool IsGrey(COLORREF c)
{
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::abs(r - g) < 40 && std::abs(g - b) < 40 && std::abs(r - b) < 40;
}
} // namespace

TEST_F(TelvAppSession, ThePanelsShowTheSimulatedChipWhileMeasuring)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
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
    // The shot without a tip left from where the pointer stood: the pointer goes to a free
    // corner, the tip goes, and the cosine ADC's next value on the screen shows the panels
    // painted since.
    std::string tip;
    EXPECT_TRUE(ParkPointerAwayFrom(app, 10000, &tip)) << tip;
    const std::vector<DWORD> lastShown = ScreenPixels(adc);
    EXPECT_TRUE(WaitFor([&] { return ScreenPixels(adc) != lastShown; }, 10000));
    SaveWindowShot(frame, telv_test::BuildPath(std::string(TELV_APP_ARTEFACT_DIR) + "/telvapp_measuring.bmp"));

    // Stopped, the panels keep what they showed last.
    ::SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ("Start", WindowText(button));
    EXPECT_FALSE(WindowText(gain).empty());
    ASSERT_EQ(0, app.Close());
}

TEST_F(TelvAppSession, TheMakerChordTogglesTheTitleMarkerAndTheDebugWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    HWND debug = app.FindTop(nullptr, "Telv - Debugfenster");
    ASSERT_NE(nullptr, debug);
    const std::string title = WindowText(frame);
    const std::string marker = " - *** ZELK-Mode active ***";
    EXPECT_EQ(std::string::npos, title.find("ZELK"));

    // The keys as the user presses them, into the program's frame in the foreground. The
    // program asks for the keys' state when the letter arrives, and that state already holds
    // every key sent before, so Ctrl and Alt stay down until the program has answered.
    auto keys = [&](std::initializer_list<std::pair<WORD, bool>> list) {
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
    // The shown debug window takes the foreground; the chord goes to the frame. The system
    // names the frame the foreground at once, but the program's thread takes the activation
    // from its queue later; keys sent before that land in no window of the frame, so wait until
    // the thread itself has the frame active and a focus.
    const DWORD frameThread = ::GetWindowThreadProcessId(frame, nullptr);
    auto toFront = [&] {
        return WaitFor([&] {
            if (::GetForegroundWindow() != frame)
                ::SetForegroundWindow(frame);
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            return ::GetForegroundWindow() == frame && ::GetGUIThreadInfo(frameThread, &info) &&
                   info.hwndActive == frame && info.hwndFocus != nullptr;
        }, 10000);
    };
    // What the program's windows and its thread are doing, for a failure's message.
    auto state = [&] {
        std::string out;
        for (HWND top : app.TopWindows())
            if (::IsWindowVisible(top))
                out += "[" + ClassName(top) + " \"" + WindowText(top) + "\"] ";
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        ::GetGUIThreadInfo(frameThread, &info);
        char buf[160];
        std::snprintf(buf, sizeof(buf), "active %p focus %p capture %p fg %p", (void*)info.hwndActive,
                      (void*)info.hwndFocus, (void*)info.hwndCapture, (void*)::GetForegroundWindow());
        DWORD_PTR r = 0;
        const bool answers = ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &r) != 0;
        return out + buf + (answers ? " (the frame answers)" : " (the frame does not answer)");
    };
    // The chord into the frame, until the title reads `expected`. The keys are injected; the X
    // server never saw them pressed, so when the frame's X focus arrives after them, Wine
    // re-reads the X keyboard and releases Ctrl and Alt behind the program's back, and the
    // letter may come without them. That release is visible here at once (Ctrl reads up though
    // it was never let go), while the program may still hold the chord in its queue with the
    // keys down as they were: a busy machine changed the title only after the release was seen,
    // and a second chord then took the marker off again. So after a release the title has a
    // few seconds to change; a chord is pressed again only when it has not and reads unchanged
    // right before the keys go.
    const bool down = true, up = false;
    std::string attempts;
    auto chord = [&](const std::string& expected) {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const DWORD t0 = ::GetTickCount();
            if (!toFront())
                return false;
            attempts += " front after " + std::to_string(::GetTickCount() - t0) + " ms;";
            if (WindowText(frame) == expected)
                return true;
            if (keys({{VK_CONTROL, down}, {VK_MENU, down}, {'Z', down}}) != 3u)
                return false;
            // This thread may answer the key state from a cache of the last 50 ms; a release
            // stays, so it is read only after that.
            const DWORD sent = ::GetTickCount();
            bool released = false;
            bool changed = WaitFor([&] {
                if (WindowText(frame) == expected)
                    return true;
                released = ::GetTickCount() - sent > 100 && ::GetAsyncKeyState(VK_CONTROL) >= 0;
                return released;
            }, 20000) && WindowText(frame) == expected;
            keys({{'Z', up}, {VK_MENU, up}, {VK_CONTROL, up}});
            if (!changed && released)
                changed = WaitFor([&] { return WindowText(frame) == expected; }, 4000);
            attempts += std::string(changed ? " changed" : released ? " released" : " nothing") + " after " +
                        std::to_string(::GetTickCount() - sent) + " ms;";
            if (changed)
                return true;
            if (!released)
                return false;
        }
        return false;
    };

    ASSERT_TRUE(chord(title + marker)) << state() << attempts;
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(debug) != 0; }, 20000));
    // The debug window is shown by its own thread and activates itself a moment later; bring
    // the frame back only after that, or a slow machine lets the window take the second chord.
    WaitFor([&] { return ::GetForegroundWindow() == debug; }, 20000);

    ASSERT_TRUE(chord(title)) << state() << attempts;
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(debug) == 0; }, 20000)) << WindowText(frame);
    EXPECT_EQ(title, WindowText(frame));
    ASSERT_EQ(0, app.Close());
}

namespace
{
// The rows of text of a menu window as it is on the screen: runs of pixel rows that hold
// pixels standing out from the row's own background (the most frequent colour of the row's
// text part, right of the icon gutter). Separator lines, which cross the whole row, and runs
// lower than five pixels are no text.
std::vector<std::pair<int, int>> MenuTextRows(const std::vector<DWORD>& px, int w, int h)
{
    auto luma = [](DWORD c) { return static_cast<int>((299 * ((c >> 16) & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF)) / 1000); };
    const int x0 = w / 4, x1 = w - 6;
    std::vector<std::pair<int, int>> rows;
    int start = -1;
    for (int y = 0; y <= h; ++y)
    {
        bool ink = false;
        if (y < h && x1 > x0)
        {
            std::vector<DWORD> row(px.begin() + y * w + x0, px.begin() + y * w + x1);
            std::vector<DWORD> sorted = row;
            std::sort(sorted.begin(), sorted.end());
            DWORD background = sorted[0];
            size_t best = 0;
            for (size_t i = 0; i < sorted.size();)
            {
                size_t j = i;
                while (j < sorted.size() && sorted[j] == sorted[i])
                    ++j;
                if (j - i > best)
                {
                    best = j - i;
                    background = sorted[i];
                }
                i = j;
            }
            int count = 0;
            for (DWORD c : row)
                if (std::abs(luma(c) - luma(background)) >= 60)
                    ++count;
            ink = count > 0 && count < static_cast<int>(row.size()) / 2 && best > row.size() / 2;
        }
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0)
        {
            if (y - start >= 5)
                rows.emplace_back(start, y);
            start = -1;
        }
    }
    return rows;
}

// A real move of the mouse to a screen point over the program, and a real click there. The
// move ends once the program has taken it in with the display's own answer to it: until
// then a crossing event the display still holds for the program (the sensor question closed
// under the pointer) can put the cursor back where it was, and a press would land there.
bool SessionMouseTo(const AppProcess& app, int x, int y, bool click)
{
    if (!telvtest::MoveMouseOverProcess(POINT{x, y}, app.Pid()))
        return false;
    if (!click)
        return true;
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, in, sizeof(INPUT)) == 2;
}
} // namespace

// "Datei", opened with a click on its menu-bar button: each of its five items ("Neu",
// "Öffnen…", "Speichern", "Speichern unter…", "Beenden") lights up under the mouse, which only
// an enabled item does, and a click on "Beenden" ends the program.
TEST_F(TelvAppSession, TheFileMenusItemsCanBeChosenAndBeendenEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(ToFront(frame));
    HWND menuBar = FindDescendant(frame, 32829);
    ASSERT_NE(nullptr, menuBar);
    RECT rcBar;
    ::GetWindowRect(menuBar, &rcBar);
    auto menuWindow = [&] {
        HWND found = nullptr;
        for (HWND top : app.TopWindows())
            if (::IsWindowVisible(top) && ClassName(top) == "ZidiZAZ-PopupMenu")
                found = top;
        return found;
    };
    ASSERT_TRUE(SessionMouseTo(app, rcBar.left + 24, (rcBar.top + rcBar.bottom) / 2, true))
        << "the mouse did not get onto \"Datei\"";
    ASSERT_TRUE(WaitFor([&] { return menuWindow() != nullptr; }, 10000)) << "the click opened no menu";
    HWND menu = menuWindow();
    RECT rcMenu;
    ::GetWindowRect(menu, &rcMenu);
    const int w = rcMenu.right - rcMenu.left, h = rcMenu.bottom - rcMenu.top;
    // The menu has finished appearing once two captures a moment apart agree and show rows
    // of text; the menu's window also covers the "Datei" button it joins (at its top), so the
    // items are the last five rows.
    std::vector<DWORD> shown = ScreenPixels(menu);
    std::vector<std::pair<int, int>> rows;
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<DWORD> now = ScreenPixels(menu);
        const bool same = now == shown;
        shown = now;
        if (!same)
            return false;
        rows = MenuTextRows(shown, w, h);
        return rows.size() >= 5;
    }, 10000)) << "text rows of the menu: " << rows.size();
    SaveWindowShot(menu, telv_test::BuildPath(std::string(TELV_APP_ARTEFACT_DIR) + "/telvapp_file_menu.bmp"));
    rows.erase(rows.begin(), rows.end() - 5);
    auto rowPixels = [&](const std::pair<int, int>& row) {
        const RECT rc = {rcMenu.left, rcMenu.top + row.first, rcMenu.right, rcMenu.top + row.second};
        return ScreenPixels(rc);
    };
    auto centreY = [&](const std::pair<int, int>& row) { return rcMenu.top + (row.first + row.second) / 2; };
    const int x = (rcMenu.left + rcMenu.right) / 2;
    const char* const names[] = {"Neu", "Oeffnen", "Speichern", "Speichern unter", "Beenden"};
    // From the last item up: each row is captured while the mouse is on another row (or on
    // none), then the mouse goes onto it and the row must change.
    for (int i = 4; i >= 0; --i)
    {
        const std::vector<DWORD> before = rowPixels(rows[i]);
        ASSERT_TRUE(SessionMouseTo(app, x, centreY(rows[i]), false)) << names[i];
        EXPECT_TRUE(WaitFor([&] { return rowPixels(rows[i]) != before; }, 10000))
            << names[i] << " does not light up under the mouse (a disabled item)";
    }
    SaveWindowShot(menu, telv_test::BuildPath(std::string(TELV_APP_ARTEFACT_DIR) + "/telvapp_file_menu_hover.bmp"));
    ASSERT_TRUE(SessionMouseTo(app, x, centreY(rows[4]), true)) << "the mouse did not get onto \"Beenden\"";
    DWORD exitCode = 1;
    ASSERT_TRUE(app.WaitExit(30000, &exitCode)) << "\"Beenden\" did not end the program";
    EXPECT_EQ(0u, exitCode);
}
