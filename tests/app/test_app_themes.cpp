// TelvApp.exe in the Office looks: the theme a user picked last time is kept in the
// toolkit's state under the program's version key; the test writes that state for each
// look, starts the program and reads its windows' pixels. The captions of the two panel
// bars must be readable (WCAG contrast of at least 4.5 between the text and the caption
// band), both while another window has the focus and while the panel has it. Screenshots
// of the frame, the oscilloscope and the configuration window go into the build folder.
#include "AppDriver.h"
#include "TestPaths.h"

#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintManagerOffice.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
const int kPanelBar1 = 32876, kPanelBar2 = 32877;
const int kRadioMesswert = 1892;   // the first control of the first panel
const UINT kOscilloscope = 32867, kConfiguration = 32865;
const int kMenuBar = 32829;

struct ThemeCase
{
    const char* name;        // screenshot stem
    CRuntimeClass* pClass;
};

const ThemeCase kThemes[] = {
    {"office2010_white", RUNTIME_CLASS(CExtPaintManagerOffice2010_R1)},
    {"office2010_silver", RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Silver)},
    {"office2010_black", RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black)},
    {"office2007_r1", RUNTIME_CLASS(CExtPaintManagerOffice2007_R1)},
    {"office2007_lunablue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue)},
    {"office2007_obsidian", RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Obsidian)},
    {"office2007_silver", RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Silver)},
    {"office2007_r2_lunablue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)},
    {"office2007_r2_obsidian", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian)},
    {"office2007_r2_silver", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Silver)},
};

// WCAG relative luminance and contrast ratio.
double Luminance(COLORREF c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b)
{
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Colours of a screen rectangle, rows from the top.
std::vector<COLORREF> ScreenRect(const RECT& rc)
{
    std::vector<COLORREF> px;
    for (DWORD p : ScreenPixels(rc))
        px.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return px;
}

// The caption band of a docked panel bar: the non-client strip above its client area,
// without the bar's outer three columns on each side and without its right half, where
// the close button sits.
RECT CaptionBand(HWND bar)
{
    RECT rcWnd, rcClient;
    ::GetWindowRect(bar, &rcWnd);
    ::GetClientRect(bar, &rcClient);
    POINT pt = {0, 0};
    ::ClientToScreen(bar, &pt);
    RECT rc = {rcWnd.left + 3, rcWnd.top, (rcWnd.left + rcWnd.right) / 2, pt.y};
    return rc;
}

struct CaptionReading
{
    int textPixels = 0;        // pixels of the text at the asked contrast or better against their row
    int inkPixels = 0;         // pixels that differ from their row's band colour at all
    double bestContrast = 1.0;
    std::vector<COLORREF> pixels;
};

// Each row of the band is one colour (the band is a vertical gradient or solid); the
// row's most frequent colour is its band colour and the other pixels are text.
CaptionReading ReadCaption(const RECT& rc, double minContrast = 4.5)
{
    CaptionReading r;
    r.pixels = ScreenRect(rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    for (int y = 0; y < h; ++y)
    {
        std::map<COLORREF, int> count;
        for (int x = 0; x < w; ++x)
            ++count[r.pixels[y * w + x]];
        COLORREF back = 0;
        int most = 0;
        for (const auto& c : count)
            if (c.second > most)
                most = c.second, back = c.first;
        for (int x = 0; x < w; ++x)
        {
            const COLORREF c = r.pixels[y * w + x];
            if (c == back)
                continue;
            ++r.inkPixels;
            const double k = Contrast(c, back);
            r.bestContrast = std::max(r.bestContrast, k);
            if (k >= minContrast)
                ++r.textPixels;
        }
    }
    return r;
}

// A real click at a screen point.
void ClickAt(int x, int y)
{
    const int cx = ::GetSystemMetrics(SM_CXSCREEN) - 1, cy = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT in[3] = {};
    for (INPUT& i : in)
    {
        i.type = INPUT_MOUSE;
        i.mi.dx = x * 65535 / cx;
        i.mi.dy = y * 65535 / cy;
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(3, in, sizeof(INPUT));
}

// A real click at the centre of a window.
void ClickCentre(HWND h)
{
    RECT rc;
    ::GetWindowRect(h, &rc);
    ClickAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// A real press and release of a key.
void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
}

HWND FocusOf(HWND frame)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(frame, nullptr), &info);
    return info.hwndFocus;
}

std::string Shot(const std::string& name)
{
    return telv_test::BuildPath(std::string(TELV_APP_ARTEFACT_DIR) + "/telvapp_" + name + ".bmp");
}

// A visible top-level window of the program other than the frame, once there is one.
HWND WaitOtherTop(AppProcess& app, HWND frame, const char* title)
{
    HWND found = nullptr;
    WaitFor([&] {
        for (HWND h : app.TopWindows())
            if (h != frame && ::IsWindowVisible(h) && (title == nullptr || WindowText(h) == title))
                return (found = h) != nullptr;
        return false;
    }, 20000);
    return found;
}

// The texts a window shows in its static controls and group box captions, each with the
// screen rectangle its text stands in: a static's whole window; a group box's top strip
// (its caption line), without the frame's outer three columns on each side.
struct ShownText
{
    std::string text;
    RECT rc;
};

BOOL CALLBACK CollectWindow(HWND h, LPARAM l)
{
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
    return TRUE;
}

std::vector<ShownText> ShownTexts(HWND root, bool bGroupCaptions)
{
    std::vector<HWND> all;
    ::EnumChildWindows(root, &CollectWindow, reinterpret_cast<LPARAM>(&all));
    std::vector<ShownText> texts;
    for (HWND h : all)
    {
        const std::string text = WindowText(h);
        if (text.empty() || !::IsWindowVisible(h) || !::IsWindowEnabled(h))
            continue;
        const LONG style = ::GetWindowLongA(h, GWL_STYLE);
        RECT rc;
        ::GetWindowRect(h, &rc);
        const std::string cls = ClassName(h);
        if (cls == "Static")
        {
            const LONG type = style & SS_TYPEMASK;
            if (type > SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
                continue;   // pictures, frames and owner-drawn statics
            texts.push_back({text, rc});
        }
        else if (bGroupCaptions && cls == "Button" && (style & 0x0F) == BS_GROUPBOX)
        {
            rc.left += 3;
            rc.right -= 3;
            rc.bottom = std::min<LONG>(rc.bottom, rc.top + 16);
            texts.push_back({text, rc});
        }
    }
    return texts;
}

// The texts of a window whose pixels reach the contrast at fewer than 8 points ("text: best
// contrast" each).
std::vector<std::string> UnreadableTexts(const std::vector<ShownText>& texts, double minContrast)
{
    std::vector<std::string> bad;
    for (const ShownText& t : texts)
    {
        const CaptionReading r = ReadCaption(t.rc, minContrast);
        if (r.textPixels < 8)
            bad.push_back("\"" + t.text + "\": best contrast " + std::to_string(r.bestContrast) + " over "
                          + std::to_string(r.inkPixels) + " text pixels");
    }
    return bad;
}

bool AllTextsInked(const std::vector<ShownText>& texts)
{
    for (const ShownText& t : texts)
        if (ReadCaption(t.rc).inkPixels == 0)
            return false;
    return true;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
        all += "\n  " + l;
    return all;
}

// Starts the program in a look, as a user who picked it last time finds it (the toolkit's
// state as the program keeps it), with its sensor question answered and the frame in front;
// null when any step fails.
HWND StartInLook(AppProcess& app, const ThemeCase& theme)
{
    CExtPaintManager* pTheme = static_cast<CExtPaintManager*>(theme.pClass->CreateObject());
    if (pTheme == nullptr || !g_PaintManagerHolder.InstallPaintManager(pTheme)
        || !g_PaintManagerHolder.SaveState("Telv-Monitor", "Telv", "Telv_v2.1.1.6") || !app.Start())
        return nullptr;
    HWND frame = app.WaitMainWindow();
    if (frame == nullptr || !app.AnswerSensorQuestion(IDNO)
        || !WaitFor([&] { return ::IsWindowEnabled(frame) != 0; }, 10000) || !ToFront(frame))
        return nullptr;
    return frame;
}

// The configuration window, opened through its command and painted; null when it does not
// show.
HWND OpenConfiguration(AppProcess& app, HWND frame)
{
    // The frame takes commands again once the window shown before has gone.
    WaitFor([&] {
        for (HWND h : app.TopWindows())
            if (h != frame && ::IsWindowVisible(h))
                return false;
        return ::IsWindowEnabled(frame) != 0;
    }, 10000);
    ::PostMessageA(frame, WM_COMMAND, kConfiguration, 0);
    HWND config = WaitOtherTop(app, frame, "Konfiguration");
    if (config != nullptr)
        ::RedrawWindow(config, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return config;
}

class TelvAppThemes : public ::testing::TestWithParam<ThemeCase>
{
};

} // namespace

TEST_P(TelvAppThemes, PanelCaptionsAreReadableInEveryState)
{
    const ThemeCase& theme = GetParam();
    CleanProfile profile;
    AppProcess app;
    HWND frame = StartInLook(app, theme);
    ASSERT_NE(nullptr, frame) << theme.name;
    HWND bars[2] = {FindDescendant(frame, kPanelBar1), FindDescendant(frame, kPanelBar2)};
    ASSERT_NE(nullptr, bars[0]);
    ASSERT_NE(nullptr, bars[1]);
    ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // Neither panel has the focus: both captions inactive. A caption follows the focus at
    // the program's next command update (when its message loop goes idle), not at the
    // focus change itself: the start moves the focus through the windows it builds (the
    // second panel's first control among them) and last to the view when the sensor
    // question closes, so a caption may still show the active look for a moment. The test
    // waits for the readable inactive caption; one that stays active or unreadable fails.
    for (HWND bar : bars)
    {
        const RECT band = CaptionBand(bar);
        ASSERT_GT(band.bottom - band.top, 8) << WindowText(bar);
        EXPECT_FALSE(::IsChild(bar, FocusOf(frame))) << WindowText(bar);
        WaitFor([&] { return ReadCaption(band).textPixels >= 40; }, 10000);
        const CaptionReading r = ReadCaption(band);
        EXPECT_GT(r.inkPixels, 40) << theme.name << " " << WindowText(bar) << ": no caption text";
        EXPECT_GE(r.textPixels, 40) << theme.name << " inactive " << WindowText(bar) << ": best contrast "
                                    << r.bestContrast << " over " << r.inkPixels << " text pixels";
    }
    SaveWindowShot(frame, Shot(std::string(theme.name) + "_main"));

    // A click into the first panel gives it the focus and makes its caption active.
    HWND radio = FindDescendant(bars[0], kRadioMesswert);
    ASSERT_NE(nullptr, radio);
    const std::vector<COLORREF> before = ScreenRect(CaptionBand(bars[0]));
    ClickCentre(radio);
    ASSERT_TRUE(WaitFor([&] { HWND f = FocusOf(frame); return f == bars[0] || ::IsChild(bars[0], f); }, 10000))
        << theme.name << ": the click did not reach the panel";
    ASSERT_TRUE(WaitFor([&] { return ScreenRect(CaptionBand(bars[0])) != before; }, 10000))
        << theme.name << ": the caption did not change when its panel took the focus";
    const CaptionReading active = ReadCaption(CaptionBand(bars[0]));
    EXPECT_GE(active.textPixels, 40) << theme.name << " active: best contrast " << active.bestContrast << " over "
                                     << active.inkPixels << " text pixels";
    SaveWindowShot(frame, Shot(std::string(theme.name) + "_active"));

    // The first menu of the menu bar ("Datei"), opened by a click on its button, over the
    // frame; Escape closes it again.
    HWND menuBar = FindDescendant(frame, kMenuBar);
    ASSERT_NE(nullptr, menuBar);
    RECT rcMenuBar;
    ::GetWindowRect(menuBar, &rcMenuBar);
    const std::vector<HWND> topsBefore = app.TopWindows();
    auto newPopups = [&] {
        std::vector<HWND> popups;
        for (HWND h : app.TopWindows())
            if (::IsWindowVisible(h) && std::find(topsBefore.begin(), topsBefore.end(), h) == topsBefore.end())
                popups.push_back(h);
        return popups;
    };
    ClickAt(rcMenuBar.left + 24, (rcMenuBar.top + rcMenuBar.bottom) / 2);
    ASSERT_TRUE(WaitFor([&] { return !newPopups().empty(); }, 10000)) << theme.name << ": no menu opened";
    for (HWND popup : newPopups())
        ::RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveWindowShot(frame, Shot(std::string(theme.name) + "_menu"));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return newPopups().empty(); }, 10000)) << theme.name << ": the menu stayed open";

    // The oscilloscope and the configuration window in the same look.
    ::PostMessageA(frame, WM_COMMAND, kOscilloscope, 0);
    HWND scope = WaitOtherTop(app, frame, nullptr);
    ASSERT_NE(nullptr, scope);
    ::RedrawWindow(scope, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveWindowShot(scope, Shot(std::string(theme.name) + "_scope"));
    ::PostMessageA(scope, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(scope) || !::IsWindowVisible(scope); }, 10000));

    HWND config = OpenConfiguration(app, frame);
    ASSERT_NE(nullptr, config);
    // The shot once the dialog's texts (its buttons' captions too) have been painted.
    WaitFor([&] { return AllTextsInked(ShownTexts(config, true)); }, 10000);
    SaveWindowShot(config, Shot(std::string(theme.name) + "_config"));
    ::PostMessageA(config, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(config); }, 10000));

    ASSERT_EQ(0, app.Close());
}

// Every text of the main window (the dialog bar's group captions and labels, the labels of
// both panels) and the labels and caption-bar group captions of the configuration window's
// first page stand out from what is under them by a WCAG contrast of at least 4.5.
TEST_P(TelvAppThemes, StaticTextsAndGroupCaptionsAreReadable)
{
    const ThemeCase& theme = GetParam();
    CleanProfile profile;
    AppProcess app;
    HWND frame = StartInLook(app, theme);
    ASSERT_NE(nullptr, frame) << theme.name;
    ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    const std::vector<ShownText> mainTexts = ShownTexts(frame, true);
    // The dialog bar's three groups, its interval labels and the panels' labels at least.
    ASSERT_GE(mainTexts.size(), 20u) << theme.name;
    WaitFor([&] { return AllTextsInked(mainTexts); }, 10000);
    const std::vector<std::string> badMain = UnreadableTexts(mainTexts, 4.5);
    EXPECT_TRUE(badMain.empty()) << theme.name << ", main window:" << Joined(badMain);
    SaveWindowShot(frame, Shot(std::string(theme.name) + "_texts"));

    HWND config = OpenConfiguration(app, frame);
    ASSERT_NE(nullptr, config);
    // The configuration pages frame their groups with a caption bar in the look's frame
    // colour: its caption is read like every other text.
    const std::vector<ShownText> configTexts = ShownTexts(config, true);
    ASSERT_GE(configTexts.size(), 5u) << theme.name;
    WaitFor([&] { return AllTextsInked(configTexts); }, 10000);
    const std::vector<std::string> badConfig = UnreadableTexts(configTexts, 4.5);
    EXPECT_TRUE(badConfig.empty()) << theme.name << ", configuration:" << Joined(badConfig);
    SaveWindowShot(config, Shot(std::string(theme.name) + "_config_texts"));
    ::PostMessageA(config, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(config); }, 10000));

    ASSERT_EQ(0, app.Close());
}

INSTANTIATE_TEST_SUITE_P(Looks, TelvAppThemes, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });
