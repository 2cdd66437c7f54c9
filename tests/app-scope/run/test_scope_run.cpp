// TelvApp.exe from the outside: the oscilloscope window exists hidden from the start, the
// "Oszilloskop..." command shows it with its check mark, and a maximised oscilloscope comes
// back maximised at the next start; a closed one stays hidden. Trace 1 of a new document,
// given "Sinus ADC" and ticked, draws while measuring the sine the panel shows.
#include "AppDriver.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const UINT kCmdOscilloscope = 32867;

class ScopeRun : public ::testing::Test
{
protected:
    CleanProfile profile;
};

int GridPixels(HWND hwnd)
{
    int n = 0;
    for (DWORD p : ScreenPixels(hwnd))
        n += (p & 0xFFFFFF) == 0x969696;
    return n;
}

HWND FindScope(const AppProcess& app)
{
    return app.FindTop("#32770", "Oszilloskop");
}
}

TEST_F(ScopeRun, TheMenuCommandShowsTheOscilloscopeAndAMaximisedOneComesBack)
{
    {
        AppProcess first;
        ASSERT_TRUE(first.Start());
        HWND frame = first.WaitMainWindow(90000);
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(first.AnswerSensorQuestion(IDNO));
        HWND scope = FindScope(first);
        ASSERT_NE(nullptr, scope);
        EXPECT_FALSE(::IsWindowVisible(scope));
        EXPECT_EQ(nullptr, ::GetWindow(scope, GW_OWNER));
        ::SendMessageA(frame, WM_COMMAND, kCmdOscilloscope, 0);
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(scope) != FALSE; }, 30000));
        ::ShowWindow(scope, SW_MAXIMIZE);
        ASSERT_TRUE(WaitFor([&] { return ::IsZoomed(scope) != FALSE; }, 30000));
        ASSERT_EQ(0, first.Close());
    }
    DWORD show = 0;
    ASSERT_TRUE(ReadDword("Options", "OnlineMessungDlgShowCmd", &show));
    EXPECT_EQ(static_cast<DWORD>(SW_SHOWMAXIMIZED), show);
    {
        AppProcess second;
        ASSERT_TRUE(second.Start());
        ASSERT_NE(nullptr, second.WaitMainWindow(90000));
        ASSERT_TRUE(second.AnswerSensorQuestion(IDNO));
        HWND scope = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (scope = FindScope(second)) != nullptr && ::IsWindowVisible(scope); }, 30000));
        EXPECT_TRUE(::IsZoomed(scope));
        // The graph has its picture: the grey dashes of its grid on black.
        EXPECT_TRUE(WaitFor([&] { return GridPixels(scope) > 200; }, 30000));
        SaveWindowShot(scope, telv_test::BuildPath(std::string(TELV_SCOPE_ARTEFACT_DIR) + "/telvapp_scope.bmp"));
        // Closing the oscilloscope before the program: it stays hidden next time.
        ::SendMessageA(scope, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(scope); }, 30000));
        ASSERT_EQ(0, second.Close());
    }
    ASSERT_TRUE(ReadDword("Options", "OnlineMessungDlgShowCmd", &show));
    EXPECT_EQ(0u, show);
}

namespace
{
// The value of a panel's number field ("-123,45" in the user's notation).
bool PanelNumber(HWND field, double* value)
{
    std::string text = WindowText(field);
    if (text.empty())
        return false;
    for (char& c : text)
        if (c == ',')
            c = '.';
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end && end != text.c_str();
}

// Rows and columns of a window's screen pixels that have this colour.
struct Extent
{
    int top = -1, bottom = -1, columns = 0;
};
// Only the columns from firstColumn on count: the legend stands at the top left in the
// trace's colour.
Extent ExtentOf(HWND hwnd, DWORD rgb, int rows, int firstColumn)
{
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    const int w = rc.right - rc.left;
    const std::vector<DWORD> pixels = ScreenPixels(hwnd);
    Extent e;
    std::vector<bool> column(static_cast<size_t>(w > 0 ? w : 0), false);
    for (int y = 0; y < rows && w > 0 && static_cast<size_t>((y + 1) * w) <= pixels.size(); ++y)
        for (int x = firstColumn; x < w; ++x)
            if ((pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFF) == rgb)
            {
                if (e.top < 0)
                    e.top = y;
                e.bottom = y;
                column[static_cast<size_t>(x)] = true;
            }
    for (bool c : column)
        e.columns += c ? 1 : 0;
    return e;
}
} // namespace

TEST_F(ScopeRun, TraceOneOfANewDocumentOnSinusAdcFollowsTheSineThePanelShows)
{
    // The simulated chip's sine ADC word swings by 4400 around 35: (35 +- 4400) * 1500 / 8192
    // mV, inside the +-1000 mV of a new document's trace.
    const double kHighest = (35 + 4400) * 1500.0 / 8192.0, kLowest = (35 - 4400) * 1500.0 / 8192.0;
    const std::string scenario = TestFolder() + "\\scope_run_scenario.txt";
    {
        std::ofstream out(scenario);
        out << "device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n"
               "gen on amplitude=4400\n";
    }
    ::SetEnvironmentVariableA("TELV_SIM_SCENARIO", scenario.c_str());
    AppProcess app;
    ASSERT_TRUE(app.Start());
    ::SetEnvironmentVariableA("TELV_SIM_SCENARIO", nullptr);
    HWND frame = app.WaitMainWindow(90000);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    const std::string title = WindowText(frame);
    EXPECT_EQ(std::string::npos, title.find('*')) << title;

    // First shown, the window stands at its template place counted from the frame's client
    // area (hidden, it stands there counted from the screen's corner).
    ::SetWindowPos(frame, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND scope = FindScope(app);
    ASSERT_NE(nullptr, scope);
    RECT hidden{}, shown{};
    ::GetWindowRect(scope, &hidden);
    POINT client{0, 0};
    ::ClientToScreen(frame, &client);
    ::SendMessageA(frame, WM_COMMAND, kCmdOscilloscope, 0);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(scope) != FALSE; }, 30000));
    ::GetWindowRect(scope, &shown);
    EXPECT_EQ(hidden.left + client.x, shown.left);
    EXPECT_EQ(hidden.top + client.y, shown.top);

    HWND show = FindDescendant(scope, 1088), value = FindDescendant(scope, 1102);
    HWND graph = FindDescendant(scope, 1075);
    ASSERT_NE(nullptr, show);
    ASSERT_NE(nullptr, value);
    ASSERT_NE(nullptr, graph);
    // A new document's trace has no value yet: "Anzeigen" waits for one.
    EXPECT_FALSE(::IsWindowEnabled(show));
    EXPECT_EQ(CB_ERR, ::SendMessageA(value, CB_GETCURSEL, 0, 0));
    // "Sinus ADC", the first entry of "Wert", chosen as the list tells its parent.
    ::SendMessageA(value, CB_SETCURSEL, 0, 0);
    ::SendMessageA(::GetParent(value), WM_COMMAND, MAKEWPARAM(1102, CBN_SELCHANGE), reinterpret_cast<LPARAM>(value));
    ASSERT_TRUE(::IsWindowEnabled(show));
    ::SendMessageA(show, BM_CLICK, 0, 0);
    ASSERT_EQ(BST_CHECKED, ::SendMessageA(show, BM_GETCHECK, 0, 0));
    // "Wert" names what the trace plots, and the document is now modified.
    const LRESULT sel = ::SendMessageA(value, CB_GETCURSEL, 0, 0);
    ASSERT_GE(sel, 0);
    wchar_t item[64] = L"";
    ::SendMessageW(value, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(L"Sinus ADC", item);
    // The modified document's name gets "*" in front; the rest of the title stays.
    EXPECT_TRUE(WaitFor([&] { return WindowText(frame) == "*" + title; }, 10000)) << WindowText(frame);

    HWND start = FindDescendant(frame, 1795);
    ASSERT_NE(nullptr, start);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(start) != 0; }, 30000));
    ::SendMessageA(start, BM_CLICK, 0, 0);
    HWND bar2 = FindDescendant(frame, 32877);
    ASSERT_NE(nullptr, bar2);
    HWND sine = FindDescendant(::GetWindow(bar2, GW_CHILD), 1901);
    ASSERT_NE(nullptr, sine);

    // The trace in trace 1's red covers the plot's width once a view of records has come.
    RECT rcGraph{};
    ::GetWindowRect(graph, &rcGraph);
    const int plot = (rcGraph.bottom - rcGraph.top) - 20;
    const int width = rcGraph.right - rcGraph.left;
    Extent red;
    std::vector<double> seen;
    ASSERT_TRUE(WaitFor([&] {
        double v = 0;
        if (PanelNumber(sine, &v))
            seen.push_back(v);
        red = ExtentOf(graph, 0xFF0000, plot, width / 2);
        return red.columns > (width - width / 2) * 9 / 10 && seen.size() > 5;
    }, 60000)) << red.columns << " of " << width - width / 2 << " columns";
    SaveWindowShot(scope, telv_test::BuildPath(std::string(TELV_SCOPE_ARTEFACT_DIR) + "/telvapp_scope_measuring.bmp"));
    SaveWindowShot(frame, telv_test::BuildPath(std::string(TELV_SCOPE_ARTEFACT_DIR) + "/telvapp_frame_measuring.bmp"));
    // The panel shows the chip's sine: values inside its swing, not all the same.
    double lo = 1e9, hi = -1e9;
    for (double v : seen)
    {
        EXPECT_GE(v, kLowest - 0.01);
        EXPECT_LE(v, kHighest + 0.01);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, hi);
    // Value v of a +-1000 mV trace stands at (plot / 2) - v * plot / 2000 from the top: the
    // trace reaches from the sine's top to its bottom, not a flat line.
    const double yHigh = plot / 2.0 - kHighest * plot / 2000.0, yLow = plot / 2.0 - kLowest * plot / 2000.0;
    EXPECT_NEAR(yHigh, red.top, 3.0) << "plot " << plot;
    EXPECT_NEAR(yLow, red.bottom, 3.0) << "plot " << plot;

    // The whole screen while measuring, the frame in the top left corner and the oscilloscope
    // in the bottom right one, clear of panel 2's values; the pointer parked where it raises
    // no tip. Then the trace and the panel's sine change on the screen at their new places.
    RECT rcScope{};
    ::GetWindowRect(scope, &rcScope);
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    ::SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(scope, HWND_TOP, cx - (rcScope.right - rcScope.left), cy - (rcScope.bottom - rcScope.top), 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE);
    ::GetWindowRect(scope, &rcScope);
    RECT rcPanel2{}, overlap{};
    ::GetWindowRect(::GetWindow(bar2, GW_CHILD), &rcPanel2);
    // Panel 2's value column down to the sine ADC's row stays in sight.
    RECT rcSine{};
    ::GetWindowRect(sine, &rcSine);
    const RECT rcValues{rcPanel2.left, rcPanel2.top, rcSine.right, rcSine.bottom};
    EXPECT_FALSE(::IntersectRect(&overlap, &rcScope, &rcValues));
    std::string tip;
    EXPECT_TRUE(ParkPointerAwayFrom(app, 10000, &tip)) << tip;
    const std::vector<DWORD> traceBefore = ScreenPixels(graph), sineBefore = ScreenPixels(sine);
    EXPECT_TRUE(WaitFor([&] { return ScreenPixels(graph) != traceBefore && ScreenPixels(sine) != sineBefore; }, 30000));
    red = ExtentOf(graph, 0xFF0000, plot, width / 2);
    EXPECT_GT(red.columns, (width - width / 2) * 9 / 10);
    SaveWindowShot(::GetDesktopWindow(),
                   telv_test::BuildPath(std::string(TELV_SCOPE_ARTEFACT_DIR) + "/telvapp_screen_measuring.bmp"));

    ::SendMessageA(start, BM_CLICK, 0, 0);
    // The modified document is not saved: the program asks, the test answers "No".
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    HWND ask = nullptr;
    if (WaitFor([&] {
            for (HWND h : app.TopWindows())
                if (::IsWindowVisible(h) && ClassName(h) == "#32770" && ::GetWindow(h, GW_OWNER) == frame &&
                    ::GetDlgItem(h, IDNO))
                    return (ask = h) != nullptr;
            return !::IsWindow(frame);
        }, 30000) && ask)
        ::SendMessageTimeoutA(::GetDlgItem(ask, IDNO), BM_CLICK, 0, 0, SMTO_BLOCK, 10000, nullptr);
    DWORD code = 1;
    EXPECT_TRUE(app.WaitExit(30000, &code));
    EXPECT_EQ(0u, code);
}
