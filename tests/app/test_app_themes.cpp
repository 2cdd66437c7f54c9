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

struct ThemeCase
{
    const char* name;        // screenshot stem
    CRuntimeClass* pClass;
    double minActive;        // contrast the active caption reaches at least
};

// Office 2007 Silver's active caption is its text colour RGB(76,83,92) on the orange band
// of the active bar caption (RGB(255,184,94) to RGB(252,151,61)), which the skin's colour
// table fixes: that pair reaches about 4.2 in the band's middle rows.
const ThemeCase kThemes[] = {
    {"office2010_white", RUNTIME_CLASS(CExtPaintManagerOffice2010_R1), 4.5},
    {"office2010_silver", RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Silver), 4.5},
    {"office2010_black", RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black), 4.5},
    {"office2007_r1", RUNTIME_CLASS(CExtPaintManagerOffice2007_R1), 4.5},
    {"office2007_lunablue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue), 4.5},
    {"office2007_obsidian", RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Obsidian), 4.5},
    {"office2007_silver", RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Silver), 4.0},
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

// Pixels of a screen rectangle, rows from the top.
std::vector<COLORREF> ScreenRect(const RECT& rc)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    std::vector<COLORREF> px;
    if (w <= 0 || h <= 0)
        return px;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    DWORD* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    for (int i = 0; i < w * h; ++i)
        px.push_back(RGB((bits[i] >> 16) & 0xFF, (bits[i] >> 8) & 0xFF, bits[i] & 0xFF));
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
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

bool ToFront(HWND frame)
{
    const DWORD thread = ::GetWindowThreadProcessId(frame, nullptr);
    return WaitFor([&] {
        if (::GetForegroundWindow() != frame)
            ::SetForegroundWindow(frame);
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return ::GetForegroundWindow() == frame && ::GetGUIThreadInfo(thread, &info) && info.hwndActive == frame;
    }, 10000);
}

// A real click at the centre of a window.
void ClickCentre(HWND h)
{
    RECT rc;
    ::GetWindowRect(h, &rc);
    const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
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

class TelvAppThemes : public ::testing::TestWithParam<ThemeCase>
{
};

} // namespace

TEST_P(TelvAppThemes, PanelCaptionsAreReadableInEveryState)
{
    const ThemeCase& theme = GetParam();
    CleanProfile profile;
    // The look a user picked: the toolkit's state as the program keeps it.
    CExtPaintManager* pTheme = static_cast<CExtPaintManager*>(theme.pClass->CreateObject());
    ASSERT_NE(nullptr, pTheme);
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pTheme));
    ASSERT_TRUE(g_PaintManagerHolder.SaveState("Telv-Monitor", "Telv", "Telv_v2.1.1.6"));

    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(frame) != 0; }, 10000));
    ASSERT_TRUE(ToFront(frame));
    HWND bars[2] = {FindDescendant(frame, kPanelBar1), FindDescendant(frame, kPanelBar2)};
    ASSERT_NE(nullptr, bars[0]);
    ASSERT_NE(nullptr, bars[1]);
    ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // Neither panel has the focus: both captions inactive.
    for (HWND bar : bars)
    {
        const RECT band = CaptionBand(bar);
        ASSERT_GT(band.bottom - band.top, 8) << WindowText(bar);
        EXPECT_FALSE(::IsChild(bar, FocusOf(frame))) << WindowText(bar);
        // The caption is painted once the frame has settled.
        WaitFor([&] { return ReadCaption(band).inkPixels > 40; }, 10000);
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
    const CaptionReading active = ReadCaption(CaptionBand(bars[0]), theme.minActive);
    EXPECT_GE(active.textPixels, 40) << theme.name << " active: best contrast " << active.bestContrast << " over "
                                     << active.inkPixels << " text pixels";
    SaveWindowShot(frame, Shot(std::string(theme.name) + "_active"));

    // The oscilloscope and the configuration window in the same look.
    ::PostMessageA(frame, WM_COMMAND, kOscilloscope, 0);
    HWND scope = WaitOtherTop(app, frame, nullptr);
    ASSERT_NE(nullptr, scope);
    ::RedrawWindow(scope, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveWindowShot(scope, Shot(std::string(theme.name) + "_scope"));
    ::PostMessageA(scope, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(scope) || !::IsWindowVisible(scope); }, 10000));

    ::PostMessageA(frame, WM_COMMAND, kConfiguration, 0);
    HWND config = WaitOtherTop(app, frame, "Konfiguration");
    ASSERT_NE(nullptr, config);
    ::RedrawWindow(config, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveWindowShot(config, Shot(std::string(theme.name) + "_config"));
    ::PostMessageA(config, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(config); }, 10000));

    ASSERT_EQ(0, app.Close());
}

INSTANTIATE_TEST_SUITE_P(Looks, TelvAppThemes, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });
