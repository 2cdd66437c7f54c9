// The native look on the visual style Wine really has: each push-button face, spin half,
// trackbar channel and thumb the look paints must be the style's own part, pixel for pixel,
// as the system draws it when asked directly. The test program carries no manifest for the
// common controls 6, which the look asks for before it draws natively; the look is told it
// has them (the style's drawing does not depend on them). Without an active style the tests
// say why they are skipped.
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "PaintTestSupport.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

#include <uxtheme.h>

#include <string>
#include <vector>

namespace {

const COLORREF kCanvasRealVisualStyle = RGB(1, 2, 3);

// The system's own visual-style entries, asked without the toolkit's binding.
class SystemStyle
{
public:
    SystemStyle() : m_hModule(::LoadLibraryA("uxtheme.dll"))
    {
        if (m_hModule == nullptr)
            return;
        m_pfnActive = reinterpret_cast<BOOL(WINAPI*)()>(::GetProcAddress(m_hModule, "IsThemeActive"));
        m_pfnOpen = reinterpret_cast<HTHEME(WINAPI*)(HWND, LPCWSTR)>(
            ::GetProcAddress(m_hModule, "OpenThemeData"));
        m_pfnClose = reinterpret_cast<HRESULT(WINAPI*)(HTHEME)>(
            ::GetProcAddress(m_hModule, "CloseThemeData"));
        m_pfnDraw = reinterpret_cast<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*,
                                                      const RECT*)>(
            ::GetProcAddress(m_hModule, "DrawThemeBackground"));
    }
    ~SystemStyle()
    {
        if (m_hModule != nullptr)
            ::FreeLibrary(m_hModule);
    }
    SystemStyle(const SystemStyle&) = delete;
    SystemStyle& operator=(const SystemStyle&) = delete;

    // Empty when the style can draw the class; else why not.
    std::string Missing(const wchar_t* strClass) const
    {
        if (m_pfnActive == nullptr || m_pfnOpen == nullptr || m_pfnDraw == nullptr)
            return "no uxtheme.dll with the drawing entries";
        if (!m_pfnActive())
            return "no visual style is active in this Wine prefix";
        if (!g_PaintManagerHolder.m_UxTheme.IsControlThemed(true))
            return "the toolkit does not see themed controls (themes not allowed for controls)";
        HTHEME hTheme = m_pfnOpen(nullptr, strClass);
        if (hTheme == nullptr) {
            std::string s(strClass, strClass + wcslen(strClass));
            return "the active visual style has no " + s + " class";
        }
        m_pfnClose(hTheme);
        return std::string();
    }
    // The part as the system draws it on the canvas.
    void Draw(const wchar_t* strClass, PixelCanvas& canvas, int nPart, int nState,
              const RECT& rc) const
    {
        HTHEME hTheme = m_pfnOpen(nullptr, strClass);
        ASSERT_NE(nullptr, hTheme);
        EXPECT_EQ(S_OK, m_pfnDraw(hTheme, canvas.dc().GetSafeHdc(), nPart, nState, &rc, nullptr));
        m_pfnClose(hTheme);
    }

private:
    HMODULE m_hModule;
    BOOL(WINAPI* m_pfnActive)() = nullptr;
    HTHEME(WINAPI* m_pfnOpen)(HWND, LPCWSTR) = nullptr;
    HRESULT(WINAPI* m_pfnClose)(HTHEME) = nullptr;
    HRESULT(WINAPI* m_pfnDraw)(HTHEME, HDC, int, int, const RECT*, const RECT*) = nullptr;
};

// The look is told the common controls 6 are loaded; put back at the end.
class CommonControls6Scope
{
public:
    CommonControls6Scope() : m_dwSaved(g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion)
    {
        g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion = MAKELONG(0, 6);
    }
    ~CommonControls6Scope() { g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion = m_dwSaved; }
    CommonControls6Scope(const CommonControls6Scope&) = delete;
    CommonControls6Scope& operator=(const CommonControls6Scope&) = delete;

private:
    DWORD m_dwSaved;
};

// Pixels that differ between two canvases of one size.
int DifferingPixels(const PixelCanvas& a, const PixelCanvas& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return n;
}

// Pixels of the canvas the part changed (it must draw something to count as a test).
int PaintedPixels(const PixelCanvas& c)
{
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            n += c.At(x, y) != kCanvasRealVisualStyle ? 1 : 0;
    return n;
}

void SaveCanvas(const PixelCanvas& c, const std::string& strName)
{
    std::vector<COLORREF> px;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            px.push_back(c.At(x, y));
    telvtest::WriteBmpFile(px, c.Width(), c.Height(),
                           telvtest::BesideTestProgram(strName.c_str()));
}

// Both pictures beside the test program, to look at.
void SaveBoth(const PixelCanvas& look, const PixelCanvas& style, const std::string& name)
{
    SaveCanvas(look, "real_style_" + name + "_look.bmp");
    SaveCanvas(style, "real_style_" + name + "_system.bmp");
}

} // namespace

TEST(RealVisualStyle, PushButtonFacesAreTheButtonStylesOwn)
{
    CommonControls6Scope comctl6;
    SystemStyle style;
    const std::string why = style.Missing(L"BUTTON");
    if (!why.empty())
        GTEST_SKIP() << why;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    // Record states (first and second flag byte) and the push-button state of the style.
    struct Case { const char* name; BYTE states, states2; int nState; };
    const Case cases[] = {
        { "normal", 0x41, 0, 1 },       // PBS_NORMAL
        { "hot", 0x45, 0, 2 },          // PBS_HOT
        { "pressed", 0x4D, 0, 3 },      // PBS_PRESSED
        { "disabled", 0x01, 0, 4 },     // PBS_DISABLED
        { "default", 0x41, 0x02, 5 },   // PBS_DEFAULTED
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas look(75, 23, kCanvasRealVisualStyle), system(75, 23, kCanvasRealVisualStyle);
        PAINTPUSHBUTTONDATA data(nullptr, RECT{ 0, 0, 75, 23 }, "", nullptr, true, false, false,
                                 false, false, true, false);
        data.m_nStates = c.states;
        data.m_nStates2 = c.states2;
        ready.pm.PaintPushButton(look.dc(), data);
        style.Draw(L"BUTTON", system, 1, c.nState, RECT{ 0, 0, 75, 23 });
        SaveBoth(look, system, std::string("button_") + c.name);
        EXPECT_GT(PaintedPixels(system), 0);
        EXPECT_EQ(0, DifferingPixels(look, system));
    }
}

TEST(RealVisualStyle, SpinHalvesAreTheSpinStylesOwn)
{
    CommonControls6Scope comctl6;
    SystemStyle style;
    const std::string why = style.Missing(L"SPIN");
    if (!why.empty())
        GTEST_SKIP() << why;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    // Up (1), down (2), right (3) and left (4) halves; normal 1, hot 2, pressed 3, disabled 4.
    struct Case { bool bUp; DWORD dwStates; int nPart, nState; };
    const DWORD E = __EXT_SPIN_ENABLED;
    const Case cases[] = {
        { true, E, 1, 1 },
        { false, E | __EXT_SPIN_HOT, 2, 2 },
        { true, E | __EXT_SPIN_HORIZONTAL | __EXT_SPIN_PRESSED, 3, 3 },
        { false, E | __EXT_SPIN_HORIZONTAL, 4, 1 },
        { true, __EXT_SPIN_HOT, 1, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPart * 10 + c.nState);
        PixelCanvas look(17, 11, kCanvasRealVisualStyle), system(17, 11, kCanvasRealVisualStyle);
        ready.pm.PaintSpinButton(look.dc(), RECT{ 0, 0, 17, 11 }, c.bUp, c.dwStates);
        style.Draw(L"SPIN", system, c.nPart, c.nState, RECT{ 0, 0, 17, 11 });
        SaveBoth(look, system, "spin_" + std::to_string(c.nPart * 10 + c.nState));
        EXPECT_GT(PaintedPixels(system), 0);
        EXPECT_EQ(0, DifferingPixels(look, system));
    }
}

TEST(RealVisualStyle, TrackbarChannelAndThumbAreTheTrackbarStylesOwn)
{
    CommonControls6Scope comctl6;
    SystemStyle style;
    const std::string why = style.Missing(L"TRACKBAR");
    if (!why.empty())
        GTEST_SKIP() << why;
    ReadyManager<CExtPaintManagerNativeXP> ready;
    {
        // The horizontal channel (TKP_TRACK, normal).
        PixelCanvas look(60, 6, kCanvasRealVisualStyle), system(60, 6, kCanvasRealVisualStyle);
        EXPECT_TRUE(ready.pm.PaintSliderChannel(look.dc(), RECT{ 0, 0, 60, 6 }, true, true));
        style.Draw(L"TRACKBAR", system, 1, 1, RECT{ 0, 0, 60, 6 });
        SaveBoth(look, system, "channel");
        EXPECT_GT(PaintedPixels(system), 0);
        EXPECT_EQ(0, DifferingPixels(look, system));
    }
    {
        // A thumb pointing up (TKP_THUMBTOP), hot.
        PixelCanvas look(11, 21, kCanvasRealVisualStyle), system(11, 21, kCanvasRealVisualStyle);
        EXPECT_TRUE(ready.pm.PaintSliderThumb(look.dc(), RECT{ 0, 0, 11, 21 }, true, true, false,
                                              false, true, false, false, true));
        style.Draw(L"TRACKBAR", system, 5, 2, RECT{ 0, 0, 11, 21 });
        SaveBoth(look, system, "thumb");
        EXPECT_GT(PaintedPixels(system), 0);
        EXPECT_EQ(0, DifferingPixels(look, system));
    }
}
