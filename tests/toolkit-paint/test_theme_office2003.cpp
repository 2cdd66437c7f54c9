// The Office 2003 family (Office 2003, its variant without scheme colours, Studio 2005 and
// 2008): colours per visual-style scheme, the gradients, disabled icons, the answers in
// high contrast and the bar and field painting.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ExtColor.h"
#include "ExtPaintFunctions.h"
#include "ExtCmdIcon.h"
#include "CExtBarButton.h"
#include "CExtMenuControlBar.h"
#include "CExtToolControlBar.h"
#include "CExtBarContentExpandButton.h"

#include <cstdlib>
#include <memory>

namespace {

const COLORREF kNavy = RGB(0, 0, 128);

struct StateColors
{
    COLORREF text, back, border, face1, face2;
};

template <class T>
StateColors StateColorsOf(T& pm, bool bA, bool bB, bool bC)
{
    StateColors c = {};
    pm.GetControlStateColors(bA, bB, bC, c.text, c.back, c.border, c.face1, c.face2);
    return c;
}

// Colours the tests give the indexes the answers read; each differs from every colour a
// theme computes.
const COLORREF kTintText = RGB(1, 2, 201), kTintGrey = RGB(3, 4, 203), kTintWindow = RGB(5, 6, 205),
               kTintFace = RGB(7, 8, 207), kTintShadow = RGB(9, 10, 209), kTintHilight = RGB(11, 12, 211),
               kTintLight = RGB(13, 14, 213), kTintBack = RGB(15, 16, 215);

template <class T>
void TintIndexes(T& pm)
{
    pm.m_mapTint[COLOR_BTNTEXT] = kTintText;
    pm.m_mapTint[1017] = kTintGrey;
    pm.m_mapTint[COLOR_WINDOW] = kTintWindow;
    pm.m_mapTint[COLOR_3DFACE] = kTintFace;
    pm.m_mapTint[COLOR_3DSHADOW] = kTintShadow;
    pm.m_mapTint[COLOR_BTNHIGHLIGHT] = kTintHilight;
    pm.m_mapTint[COLOR_3DLIGHT] = kTintLight;
    pm.m_mapTint[1000] = kTintBack;
}

bool SameColors(const StateColors& a, const StateColors& b)
{
    return a.text == b.text && a.back == b.back && a.border == b.border && a.face1 == b.face1
        && a.face2 == b.face2;
}

} // namespace

TEST(ThemeOffice2003, ControlStateColorsPerScheme)
{
    ScreenDepthScope depth(32);
    ASSERT_TRUE(g_PaintManagerHolder.m_UxTheme.IsAppThemed());
    const COLORREF face1 = RGB(255, 249, 237), face2 = RGB(255, 238, 194);
    struct Row { int nScheme; COLORREF pushedBack, pushedText, idleBorder; bool bSchemeFaces; };
    const Row rows[] = {
        { 1, kNavy, RGB(0, 0, 0), RGB(0, 53, 154), true },
        { 2, RGB(63, 93, 56), RGB(0, 0, 0), RGB(96, 119, 107), true },
        { 3, RGB(75, 75, 111), RGB(0, 0, 0), RGB(118, 116, 146), true },
        { 4, kNavy, RGB(0, 0, 0), RGB(0, 53, 154), true },
        { 5, kNavy, RGB(0, 0, 0), RGB(0, 53, 154), true },
        { 6, kNavy, RGB(0, 0, 0), RGB(0, 53, 154), true },
        { 0, kNavy, kNavy, COLORREF(-1), false },
    };
    for (const Row& r : rows) {
        SchemeScope scheme(r.nScheme);
        ContrastManager<CExtPaintManagerOffice2003> pm;
        ASSERT_EQ(r.nScheme, pm.GetLunaColorScheme());
        EXPECT_EQ(r.nScheme != 0, pm.IsThemedColorSchemeActive()) << r.nScheme;

        const StateColors pushed = StateColorsOf(pm, false, true, true);
        EXPECT_EQ(r.pushedText, pushed.text) << r.nScheme;
        EXPECT_EQ(r.pushedBack, pushed.back) << r.nScheme;
        EXPECT_EQ(r.pushedBack, pushed.border) << r.nScheme;
        EXPECT_EQ(r.bSchemeFaces ? face1 : RGB(233, 233, 244), pushed.face1) << r.nScheme;
        EXPECT_EQ(r.bSchemeFaces ? face2 : RGB(179, 179, 217), pushed.face2) << r.nScheme;

        // The idle states in the colours of the indexes they read, set here by the test.
        ContrastManager<CExtPaintManagerOffice2003> tinted;
        TintIndexes(tinted);
        for (int nCase = 0; nCase < 4; ++nCase) {
            const bool bA = (nCase & 1) != 0, bC = (nCase & 2) != 0;
            const StateColors c = StateColorsOf(tinted, bA, false, bC);
            EXPECT_EQ(bC ? kTintText : kTintGrey, c.text) << r.nScheme << nCase;
            EXPECT_EQ((bA || r.nScheme != 0) ? kTintWindow : kTintFace, c.back) << r.nScheme << nCase;
            EXPECT_EQ(kTintFace, c.face1) << r.nScheme << nCase;
            EXPECT_EQ(kTintFace, c.face2) << r.nScheme << nCase;
            const COLORREF border = r.idleBorder == COLORREF(-1) ? kTintShadow : r.idleBorder;
            EXPECT_EQ(border, c.border) << r.nScheme << nCase;
        }

        // The edit fields' second background follows the scheme.
        COLORREF text, border, back1, back2;
        tinted.GetEditFieldColors(false, false, true, text, border, back1, back2);
        EXPECT_EQ(r.nScheme != 0 ? kTintHilight : kTintLight, back2) << r.nScheme;
        tinted.GetEditFieldColors(true, false, true, text, border, back1, back2);
        EXPECT_EQ(kTintWindow, back2) << r.nScheme;

        // Studio keeps the plain colours whatever the scheme.
        ContrastManager<CExtPaintManagerStudio2005> studio;
        CExtPaintManager base;
        base.RecreateSysFontsAndBrushes();
        base.InitColorTable();
        EXPECT_TRUE(SameColors(StateColorsOf(studio, false, true, true),
                               StateColorsOf(base, false, true, true))) << r.nScheme;
        ContrastManager<CExtPaintManagerStudio2005> studioTinted;
        TintIndexes(studioTinted);
        EXPECT_EQ(kTintShadow, StateColorsOf(studioTinted, false, false, true).border) << r.nScheme;
    }
}

TEST(ThemeOffice2003, ThemedGradientColors)
{
    ASSERT_TRUE(g_PaintManagerHolder.m_UxTheme.IsAppThemed());
    for (int nScheme = 4; nScheme <= 6; ++nScheme) {
        SchemeScope scheme(nScheme);
        ContrastManager<CExtPaintManagerOffice2003> pm;
        COLORREF c1 = 0, c2 = 0;
        ASSERT_TRUE(pm.GetThemedGradientColors(&c1, &c2)) << nScheme;
        EXPECT_EQ(RGB(131, 175, 235), c1);
        EXPECT_EQ(RGB(255, 200, 91), c2);
        EXPECT_TRUE(pm.GetThemedGradientColors(nullptr, nullptr));
        // The icon tint: the first colour darker and more saturated.
        // Lightness 0.718 -> 0.287, saturation 0.722 -> 0.861.
        EXPECT_EQ(RGB(10, 63, 136), pm.GetIconTintColor());
    }
    // Blue, olive and silver build their colours from the task band's colours.
    const COLORREF band[7] = { RGB(200, 220, 250), RGB(100, 140, 220), RGB(40, 90, 200),
                               RGB(20, 60, 160), 0, 0, 0 };
    {
        SchemeScope scheme(1, band);
        ContrastManager<CExtPaintManagerOffice2003> pm;
        COLORREF c1 = 0, c2 = 0;
        ASSERT_TRUE(pm.GetThemedGradientColors(&c1, &c2));
        // Hue 0.615 and saturation 0.667 of the third colour, the mean lightness 0.755 of
        // the first two.
        EXPECT_EQ(RGB(150, 176, 234), c1);
        // The fourth colour with its hue 0.619 moved a hundredth towards 1.
        EXPECT_EQ(RGB(19, 56, 160), c2);
        COLORREF only2 = 0;
        ASSERT_TRUE(pm.GetThemedGradientColors(nullptr, &only2));
        EXPECT_EQ(c2, only2);
    }
    {
        // Without the task band's colours there is nothing to build from.
        SchemeScope scheme(2);
        ContrastManager<CExtPaintManagerOffice2003> pm;
        COLORREF c1 = 1, c2 = 2;
        EXPECT_FALSE(pm.GetThemedGradientColors(&c1, &c2));
        EXPECT_EQ(COLORREF(1), c1);
        EXPECT_EQ(COLORREF(-1), pm.GetIconTintColor());
    }
    {
        SchemeScope scheme(0);
        ContrastManager<CExtPaintManagerOffice2003> pm;
        EXPECT_FALSE(pm.GetThemedGradientColors(nullptr, nullptr));
    }
    // Studio replaces the colours of the blue and olive schemes.
    struct StudioRow { int nScheme; bool bResult; COLORREF c1, c2; };
    const StudioRow studioRows[] = {
        { 1, true, RGB(225, 225, 210), RGB(49, 106, 197) },
        { 2, true, RGB(225, 225, 210), RGB(147, 160, 112) },
        { 3, false, 0, 0 },
        { 4, true, RGB(225, 225, 210), RGB(49, 106, 197) },
        { 6, true, RGB(225, 225, 210), RGB(49, 106, 197) },
    };
    for (const StudioRow& r : studioRows) {
        SchemeScope scheme(r.nScheme);
        ContrastManager<CExtPaintManagerStudio2005> pm;
        COLORREF c1 = 0, c2 = 0;
        EXPECT_EQ(r.bResult, pm.GetThemedGradientColors(&c1, &c2)) << r.nScheme;
        if (r.bResult) {
            EXPECT_EQ(r.c1, c1) << r.nScheme;
            EXPECT_EQ(r.c2, c2) << r.nScheme;
        }
    }
}

TEST(ThemeOffice2003, NoThemesNeverReportsAnActiveScheme)
{
    for (int nScheme = 0; nScheme <= 6; ++nScheme) {
        SchemeScope scheme(nScheme);
        TintedManager<CExtPaintManagerOffice2003NoThemes> pm;
        EXPECT_FALSE(pm.IsThemedColorSchemeActive()) << nScheme;
        EXPECT_FALSE(pm.GetThemedGradientColors(nullptr, nullptr)) << nScheme;
        EXPECT_EQ(29753u, pm.GetThemeNameResId());
        // Missing colours: always the plain toolbar gradient 3015 -> 3017.
        pm.m_mapTint[3015] = RGB(255, 0, 0);
        pm.m_mapTint[3017] = RGB(0, 0, 255);
        pm.m_mapTint[3039] = RGB(0, 255, 0);
        pm.m_mapTint[3040] = RGB(0, 255, 0);
        pm.m_mapTint[3041] = RGB(0, 255, 0);
        PixelCanvas canvas(40, 40);
        pm.PaintGradientRect(canvas.dc(), RECT{ 0, 0, 40, 40 }, true);
        EXPECT_NEAR(255, GetRValue(canvas.At(20, 0)), 8) << nScheme;
        EXPECT_NEAR(255, GetBValue(canvas.At(20, 39)), 8) << nScheme;
        EXPECT_EQ(0, GetGValue(canvas.At(20, 20))) << nScheme;
        PixelCanvas vertical(40, 40);
        pm.PaintGradientRect(vertical.dc(), RECT{ 0, 0, 40, 40 }, false, nullptr, 0,
                             COLORREF(-1), RGB(0, 255, 0));
        EXPECT_NEAR(255, GetRValue(vertical.At(0, 20)), 8) << nScheme;
        EXPECT_NEAR(255, GetBValue(vertical.At(39, 20)), 8) << nScheme;
        EXPECT_EQ(0, GetGValue(vertical.At(20, 20))) << nScheme;
    }
}

TEST(ThemeOffice2003, GradientRectColours)
{
    SchemeScope scheme(4);
    TintedManager<CExtPaintManagerOffice2003> pm;
    ASSERT_TRUE(pm.IsThemedColorSchemeActive());
    pm.m_mapTint[3039] = RGB(255, 0, 0);
    pm.m_mapTint[3040] = RGB(0, 255, 0);
    pm.m_mapTint[3041] = RGB(0, 0, 255);
    // With the scheme: three colours split at 5/11, from the top of a horizontal bar.
    PixelCanvas canvas(20, 110);
    pm.PaintGradientRect(canvas.dc(), RECT{ 0, 0, 20, 110 }, true);
    EXPECT_NEAR(255, GetRValue(canvas.At(10, 0)), 8);
    EXPECT_NEAR(255, GetGValue(canvas.At(10, 50)), 8);
    EXPECT_NEAR(255, GetBValue(canvas.At(10, 109)), 8);
    // ... and from the left of a vertical one.
    PixelCanvas vertical(110, 20);
    pm.PaintGradientRect(vertical.dc(), RECT{ 0, 0, 110, 20 }, false);
    EXPECT_NEAR(255, GetRValue(vertical.At(0, 10)), 8);
    EXPECT_NEAR(255, GetGValue(vertical.At(50, 10)), 8);
    EXPECT_NEAR(255, GetBValue(vertical.At(109, 10)), 8);
    // Both colours given: from colour 1 at the bottom to colour 2 at the top.
    PixelCanvas given(20, 60);
    pm.PaintGradientRect(given.dc(), RECT{ 0, 0, 20, 60 }, true, nullptr, 0, RGB(0, 0, 0),
                         RGB(255, 255, 255));
    EXPECT_GT(GetRValue(given.At(10, 0)), 240);
    EXPECT_LT(GetRValue(given.At(10, 59)), 15);
}

namespace {

class BarButtonStub : public CObject, public CExtPmBarButtonQuery, public CExtPmBarButtonRectQuery
{
public:
    explicit BarButtonStub(const RECT& rc) : m_rc(rc) {}
    CWnd* PmGetBar() const override { return nullptr; }
    RECT PmGetButtonRect() const override { return m_rc; }
    RECT m_rc;
};

} // namespace

// ---- high contrast -----------------------------------------------------------------------

namespace {

template <class T>
void ExpectXPAnswersInHighContrast(const char* strName)
{
    ScreenDepthScope depth(32);
    SchemeScope scheme(5);
    ContrastManager<T> pm(true);
    SCOPED_TRACE(strName);
    // The colour answers, read through indexes the test gives colours of its own.
    ContrastManager<TintedManager<T>> tinted(true);
    TintIndexes(tinted);
    const COLORREF kTintWindowText = RGB(17, 18, 217);
    tinted.m_mapTint[COLOR_WINDOWTEXT] = kTintWindowText;

    EXPECT_FALSE(pm.IsThemedColorSchemeActive());
    EXPECT_FALSE(pm.GetThemedGradientColors(nullptr, nullptr));
    EXPECT_TRUE(pm.IsFlatLookOption());
    for (int nCase = 0; nCase < 8; ++nCase) {
        const bool bA = (nCase & 1) != 0, bB = (nCase & 2) != 0, bC = (nCase & 4) != 0;
        // The plain state colours: navy selection when pressed and checked, else text (grey
        // text unless checked), window or face background, shadow border, face.
        const StateColors c = StateColorsOf(tinted, bA, bB, bC);
        if (bB && bC) {
            EXPECT_EQ(kNavy, c.text) << nCase;
            EXPECT_EQ(kNavy, c.back) << nCase;
            EXPECT_EQ(kNavy, c.border) << nCase;
            EXPECT_EQ(RGB(233, 233, 244), c.face1) << nCase;
            EXPECT_EQ(RGB(179, 179, 217), c.face2) << nCase;
        } else {
            EXPECT_EQ(bC ? kTintText : kTintGrey, c.text) << nCase;
            EXPECT_EQ(bA ? kTintWindow : kTintFace, c.back) << nCase;
            EXPECT_EQ(kTintShadow, c.border) << nCase;
            EXPECT_EQ(kTintFace, c.face1) << nCase;
            EXPECT_EQ(kTintFace, c.face2) << nCase;
        }
        // Edit fields: window text when active and checked, text when only checked, else grey
        // text; shadow border; both backgrounds window when active, else the 3-D light.
        COLORREF text, border, back1, back2;
        tinted.GetEditFieldColors(bA, bB, bC, text, border, back1, back2);
        EXPECT_EQ(bC ? (bA ? kTintWindowText : kTintText) : kTintGrey, text) << nCase;
        EXPECT_EQ(kTintShadow, border) << nCase;
        EXPECT_EQ(bA ? kTintWindow : kTintLight, back1) << nCase;
        EXPECT_EQ(bA ? kTintWindow : kTintLight, back2) << nCase;
    }
    EXPECT_EQ(COLORREF(-1), pm.GetIconTintColor());
    // A bar button's rectangle shrinks by one pixel on every side.
    RECT rc = { 0, 0, 30, 20 };
    pm.AdjustBarButtonRect(nullptr, rc);
    EXPECT_TRUE(rc == (RECT{ 1, 1, 29, 19 }));
    EXPECT_EQ(6, pm.GetBarBorderGap(nullptr));
    EXPECT_FALSE(pm.IsBarGradientBackground(nullptr));
    EXPECT_EQ(::GetSystemMetrics(SM_CYMENUCHECK), pm.GetMenuCheckSize());
    EXPECT_FALSE(pm.ShouldInheritBackground(nullptr, 0));
    SIZE size = { 7, 7 };
    pm.GetShadowOffset(size, 1);
    EXPECT_TRUE(size.cx == 0 && size.cy == 0);
    size = { 7, 7 };
    pm.GetBarCornerRounding(size);
    EXPECT_TRUE(size.cx == 0 && size.cy == 0);
    EXPECT_EQ(0.0, pm.GetIconDisabledLightness());
    EXPECT_EQ(0, pm.GetDockMarkerStyle());

    {
        // Frames as pixels: the status-pane kind of bar border is a one-pixel frame in the
        // shadow colour; a hot and focused field has its middle frame one pixel inside and its
        // outer frame on the edge, both in the hot border colour 2004. Inside and outside stay.
        const COLORREF kTintHotBorder = RGB(19, 20, 219);
        tinted.m_mapTint[2004] = kTintHotBorder;
        using Paint = void (*)(CExtPaintManagerXP& p, CDC& dc);
        struct Frame { const char* what; Paint paint; COLORREF clr; std::vector<POINT> on; POINT outside; };
        const Frame frames[] = {
            { "bar border",
              [](CExtPaintManagerXP& p, CDC& dc) {
                  PAINTSTATUSPANEDATA data(nullptr, 2, 0, RECT{ 1, 1, 30, 20 });
                  p.PaintControlBarBorders(dc, data);
              },
              kTintShadow, { { 1, 1 }, { 29, 1 }, { 1, 19 }, { 29, 19 }, { 15, 1 }, { 15, 19 }, { 1, 10 }, { 29, 10 } },
              { 0, 0 } },
            { "hot focused field",
              [](CExtPaintManagerXP& p, CDC& dc) {
                  PAINTCONTROLFRAMEDATA data(nullptr, RECT{ 2, 2, 30, 20 }, true, false, true, true);
                  p.PaintControlFrame(dc, data);
              },
              kTintHotBorder, { { 2, 2 }, { 29, 19 }, { 15, 2 }, { 2, 10 }, { 3, 3 }, { 28, 18 }, { 15, 3 }, { 28, 10 } },
              { 1, 1 } },
            // A hot combo field: its frame one pixel inside the edge in the hot border colour,
            // the edge itself in the bar face colour 1000 (the light colour of an active field).
            { "hot combo frame",
              [](CExtPaintManagerXP& p, CDC& dc) {
                  PAINTCOMBOFRAMEDATA data(nullptr, RECT{ 0, 0, 32, 22 }, true, false, true);
                  p.PaintComboFrame(dc, data);
              },
              kTintHotBorder, { { 1, 1 }, { 30, 20 }, { 15, 1 }, { 15, 20 }, { 1, 10 }, { 30, 10 } },
              { -1, -1 } },
        };
        for (const Frame& f : frames) {
            PixelCanvas canvas(32, 22, RGB(1, 2, 3));
            f.paint(tinted, canvas.dc());
            for (const POINT& pt : f.on)
                EXPECT_EQ(f.clr, canvas.At(pt.x, pt.y)) << f.what << " " << pt.x << "," << pt.y;
            EXPECT_EQ(RGB(1, 2, 3), canvas.At(f.outside.x < 0 ? 5 : 15, 10)) << f.what;
            if (f.outside.x >= 0) {
                EXPECT_EQ(RGB(1, 2, 3), canvas.At(f.outside.x, f.outside.y)) << f.what;
            }
        }
    }
    {
        // The hot combo field's edge: the bar face colour 1000 all round.
        PixelCanvas canvas(32, 22, RGB(1, 2, 3));
        PAINTCOMBOFRAMEDATA data(nullptr, RECT{ 0, 0, 32, 22 }, true, false, true);
        tinted.PaintComboFrame(canvas.dc(), data);
        for (const POINT& pt : { POINT{ 0, 0 }, POINT{ 31, 0 }, POINT{ 0, 21 }, POINT{ 31, 21 },
                                 POINT{ 15, 0 }, POINT{ 15, 21 }, POINT{ 0, 10 }, POINT{ 31, 10 } })
            EXPECT_EQ(kTintBack, canvas.At(pt.x, pt.y)) << "combo edge " << pt.x << "," << pt.y;
    }
    {
        // The bar's client area: filled with the bar face colour 1000.
        PixelCanvas canvas(32, 22, RGB(1, 2, 3));
        tinted.PaintControlBarClientArea(canvas.dc(), RECT{ 0, 0, 32, 22 }, nullptr);
        EXPECT_TRUE(canvas.BoundsOf(kTintBack, RECT{ 0, 0, 32, 22 }) == (RECT{ 0, 0, 32, 22 }));
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kTintBack, RECT{ 0, 0, 32, 22 })));
    }

    // Bar buttons: nothing of the gradient look.
    BarButtonStub button(RECT{ 2, 2, 30, 20 });
    PixelCanvas untouched(32, 22, RGB(1, 2, 3));
    pm.PaintBarButtonBackground(untouched.dc(), &button);
    EXPECT_TRUE(untouched.SameAs(PixelCanvas(32, 22, RGB(1, 2, 3))));

    // Disabled icons: the XP silhouette. A red pixel goes black (lightness and saturation
    // taken away), stays black through the tinted grey, is lifted half way to white - the
    // grey 127 - and keeps half its opacity: 255 x 0.5 truncated is 127.
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(255, 0, 0), SIZE{ 4, 4 }));
    ASSERT_TRUE(pm.GenerateDisabledIcon(icon));
    for (const POINT& pt : { POINT{ 0, 0 }, POINT{ 1, 1 }, POINT{ 3, 3 } }) {
        BYTE alpha = 0;
        EXPECT_EQ(RGB(127, 127, 127), icon.m_bmpDisabled.GetPixelColor(pt.x, pt.y, &alpha))
            << pt.x << "," << pt.y;
        EXPECT_EQ(127, alpha) << pt.x << "," << pt.y;
    }
}

} // namespace

TEST(ThemeOffice2003, HighContrastGivesTheXPAnswers)
{
    ExpectXPAnswersInHighContrast<CExtPaintManagerOffice2003>("Office 2003");
    ExpectXPAnswersInHighContrast<CExtPaintManagerOffice2003NoThemes>("Office 2003 no themes");
    ExpectXPAnswersInHighContrast<CExtPaintManagerStudio2005>("Studio 2005");
    ExpectXPAnswersInHighContrast<CExtPaintManagerStudio2008>("Studio 2008");
}

TEST(ThemeOffice2003, HighContrastAnswersOfTheVariants)
{
    SchemeScope scheme(2);
    ContrastManager<CExtPaintManagerOffice2003> office(true);
    ContrastManager<CExtPaintManagerOffice2003NoThemes> noThemes(true);
    ContrastManager<CExtPaintManagerStudio2005> studio(true);
    ContrastManager<CExtPaintManagerStudio2008> studio8(true);
    EXPECT_EQ(COLORREF(-1), office.GetIconDisabledTintColor());
    // The variant without scheme colours keeps its face tint even in high contrast.
    TintIndexes(noThemes);
    EXPECT_EQ(kTintFace, noThemes.GetIconDisabledTintColor());
    EXPECT_EQ(COLORREF(-1), studio.GetIconDisabledTintColor());
    EXPECT_EQ(0.0, studio.GetIconDisabledLightness());
    EXPECT_EQ(COLORREF(-1), studio.GetIconTintColor());
    EXPECT_EQ(0, studio.GetDockMarkerStyleAlt());
    EXPECT_EQ(0, studio8.GetDockMarkerStyle());
    // The tab colours of the base look: button text, bar face, highlight, dark shadow.
    ContrastManager<TintedManager<CExtPaintManagerStudio2005>> studioTinted(true);
    TintIndexes(studioTinted);
    const COLORREF kTintDarkShadow = RGB(21, 22, 221);
    studioTinted.m_mapTint[COLOR_3DDKSHADOW] = kTintDarkShadow;
    COLORREF text = 0, back = 0, light = 0, dark = 0;
    studioTinted.GetTabColors(text, back, light, dark);
    EXPECT_EQ(kTintText, text);
    EXPECT_EQ(kTintBack, back);
    EXPECT_EQ(kTintHilight, light);
    EXPECT_EQ(kTintDarkShadow, dark);
}

// ---- answers with and without a scheme ---------------------------------------------------

TEST(ThemeOffice2003, AnswersOutsideHighContrast)
{
    ScreenDepthScope depth(32);
    SchemeScope scheme(0);
    ContrastManager<CExtPaintManagerOffice2003> pm;
    EXPECT_EQ(29752u, pm.GetThemeNameResId());
    EXPECT_FALSE(pm.IsFlatLookOption());
    RECT rc = { 0, 0, 30, 20 };
    pm.AdjustBarButtonRect(nullptr, rc);
    EXPECT_TRUE(rc == (RECT{ 0, 0, 30, 20 }));
    EXPECT_EQ(std::max(::GetSystemMetrics(SM_CYMENUCHECK), 18), pm.GetMenuCheckSize());
    EXPECT_TRUE(pm.ShouldInheritBackground(nullptr, 0));
    SIZE size = {};
    pm.GetShadowOffset(size, 1);
    EXPECT_TRUE(size.cx == 0 && size.cy == -1);
    pm.GetShadowOffset(size, 0);
    EXPECT_TRUE(size.cx == 0 && size.cy == 0);
    pm.GetBarCornerRounding(size);
    EXPECT_TRUE(size.cx == 4 && size.cy == 4);
    {
        ContrastManager<CExtPaintManagerOffice2003> tinted;
        TintIndexes(tinted);
        EXPECT_EQ(kTintFace, tinted.GetIconDisabledTintColor());
    }
    EXPECT_EQ(-0.5, pm.GetIconDisabledLightness());
    {
        ScreenDepthScope palette(8);
        RECT rcPalette = { 0, 0, 30, 20 };
        pm.AdjustBarButtonRect(nullptr, rcPalette);
        EXPECT_TRUE(rcPalette == (RECT{ 1, 1, 29, 19 }));
        EXPECT_FALSE(pm.ShouldInheritBackground(nullptr, 0));
    }
    // A frame of kind 2 in colour 3014.
    TintedManager<CExtPaintManagerOffice2003> tinted;
    tinted.m_mapTint[3014] = RGB(7, 77, 177);
    PixelCanvas canvas(20, 20);
    PAINTSTATUSPANEDATA data(nullptr, 2, 0, RECT{ 0, 0, 20, 20 });
    tinted.PaintControlBarBorders(canvas.dc(), data);
    EXPECT_EQ(RGB(7, 77, 177), canvas.At(0, 5));
    EXPECT_EQ(RGB(7, 77, 177), canvas.At(19, 5));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(5, 5));
}

TEST(ThemeOffice2003, StudioAnswers)
{
    ScreenDepthScope depth(32);
    struct Row { int nScheme; COLORREF tint; double lightness; };
    const Row rows[] = {
        { 2, RGB(164, 164, 144), -0.7 },
        { 1, kNavy, -0.7 },
        { 5, kNavy, -0.7 },
        { 0, COLORREF(-2), -0.5 },   // the Office 2003 answers
    };
    for (const Row& r : rows) {
        SchemeScope scheme(r.nScheme);
        ContrastManager<CExtPaintManagerStudio2005> pm;
        TintIndexes(pm);
        const COLORREF tint = r.tint == COLORREF(-2) ? kTintFace : r.tint;
        EXPECT_EQ(tint, pm.GetIconDisabledTintColor()) << r.nScheme;
        EXPECT_EQ(r.lightness, pm.GetIconDisabledLightness()) << r.nScheme;
        EXPECT_EQ(1, pm.GetDockMarkerStyle());
        EXPECT_EQ(1, pm.GetDockMarkerStyleAlt());
        COLORREF text, back, light, dark;
        pm.GetTabColors(text, back, light, dark);
        EXPECT_EQ(kTintText, text);
        EXPECT_EQ(kTintHilight, back);
        EXPECT_EQ(kTintShadow, light);
        EXPECT_EQ(kTintShadow, dark);
    }
    ContrastManager<CExtPaintManagerStudio2008> studio8;
    EXPECT_EQ(28, studio8.GetMenuGutterOffset());
    EXPECT_FALSE(studio8.IsObjectThemed(nullptr));
    ASSERT_TRUE(g_PaintManagerHolder.IsWin2000OrLater());
    EXPECT_EQ(4, studio8.GetDockMarkerStyle());
    {
        ScreenDepthScope shallow(16);
        EXPECT_EQ(1, studio8.GetDockMarkerStyle());
    }
    EXPECT_EQ(1, studio8.GetDockMarkerStyleAlt());
}

TEST(ThemeOffice2003, DisabledIconsAreTintedGrey)
{
    ScreenDepthScope depth(32);
    // Face colour pure blue: the tint keeps blue's hue at a low saturation.
    SchemeScope scheme(0);
    TintedManager<CExtPaintManagerOffice2003> office;
    TintedManager<CExtPaintManagerOffice2003NoThemes> noThemes;
    office.m_mapTint[COLOR_3DFACE] = RGB(0, 0, 255);
    noThemes.m_mapTint[COLOR_3DFACE] = RGB(0, 0, 255);
    CExtPaintManagerOffice2003* managers[2] = { &office, &noThemes };
    const BYTE alphas[2] = { 127, 76 };   // 0.5 and 0.3 of full opacity
    for (int i = 0; i < 2; ++i) {
        CExtCmdIcon icon;
        ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(255, 0, 0), SIZE{ 4, 4 }));
        icon.m_bmpNormal.SetPixelColor(0, 0, RGB(255, 255, 255), 255);
        managers[i]->GenerateDisabledIcon(icon);
        ASSERT_FALSE(icon.m_bmpDisabled.IsEmpty()) << i;
        BYTE alpha = 0;
        const COLORREF clr = icon.m_bmpDisabled.GetPixelColor(2, 2, &alpha);
        EXPECT_EQ(alphas[i], alpha) << i;
        // Grey 76 of the red, tinted: as light as that grey, bluish.
        EXPECT_EQ(GetRValue(clr), GetGValue(clr)) << i;
        EXPECT_GT(GetBValue(clr), GetRValue(clr)) << i;
        double h = 0, s = 0, l = 0;
        ColorToHLS(clr, &h, &s, &l);
        EXPECT_NEAR(76.0 / 255.0, l, 0.01) << i;
        EXPECT_NEAR(0.3, s, 0.02) << i;
        // White stays white (lightness 1, give or take the rounding of its lower opacity).
        const COLORREF clrWhite = icon.m_bmpDisabled.GetPixelColor(0, 0, &alpha);
        EXPECT_GE(GetRValue(clrWhite), 250) << i;
        EXPECT_GE(GetGValue(clrWhite), 250) << i;
        EXPECT_GE(GetBValue(clrWhite), 250) << i;
    }
}

// ---- bar painting ------------------------------------------------------------------------


TEST(ThemeOffice2003, BarButtonBackgroundGradient)
{
    ScreenDepthScope depth(32);
    TintedManager<CExtPaintManagerOffice2003> pm;
    pm.m_mapTint[3043] = RGB(255, 255, 255);
    pm.m_mapTint[3044] = RGB(0, 0, 0);
    // A 30-pixel button: the gradient spans its inner 28 rows, light at the top.
    PixelCanvas canvas(40, 40, RGB(0, 128, 0));
    BarButtonStub tall(RECT{ 5, 5, 35, 35 });
    pm.PaintBarButtonBackground(canvas.dc(), &tall);
    EXPECT_EQ(RGB(0, 128, 0), canvas.At(20, 5));      // the outer row stays
    EXPECT_GT(GetRValue(canvas.At(20, 6)), 240);
    EXPECT_LT(GetRValue(canvas.At(20, 33)), 15);
    // A 12-pixel button shows only the upper part of a 21-pixel band.
    PixelCanvas small(40, 40, RGB(0, 128, 0));
    BarButtonStub low(RECT{ 5, 5, 35, 17 });
    pm.PaintBarButtonBackground(small.dc(), &low);
    EXPECT_GT(GetRValue(small.At(20, 6)), 240);
    EXPECT_GT(GetRValue(small.At(20, 15)), 100);
    EXPECT_EQ(RGB(0, 128, 0), small.At(20, 16));
    // A palette screen paints nothing of its own.
    ScreenDepthScope palette(8);
    PixelCanvas none(40, 40, RGB(0, 128, 0));
    pm.PaintBarButtonBackground(none.dc(), &tall);
    EXPECT_EQ(RGB(0, 128, 0), none.At(20, 20));
}

TEST(ThemeOffice2003, ControlFrameColoursByState)
{
    ScreenDepthScope depth(32);
    TintedManager<CExtPaintManagerOffice2003> pm;
    const COLORREF kHot = RGB(0, 0, 200), kFace = RGB(0, 160, 0), white = RGB(255, 255, 255);
    pm.m_mapTint[2004] = kHot;
    pm.m_mapTint[1000] = kFace;
    // The idle edge: the face darkened by a tenth of its lightness.
    const COLORREF clrDarkFace = RGB(0, 143, 0);
    struct Case { bool bHover, bFocused, bEnabled; COLORREF edge, inside; };
    const Case cases[] = {
        { false, false, true, clrDarkFace, white },
        { true, false, true, white, kHot },
        { false, true, true, white, kHot },
        { true, true, true, kHot, kHot },
        { false, false, false, kFace, white },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(40, 20);
        PAINTCONTROLFRAMEDATA data(nullptr, RECT{ 2, 2, 38, 18 }, c.bHover, false, c.bEnabled,
                                   c.bFocused);
        pm.PaintControlFrame(canvas.dc(), data);
        EXPECT_EQ(white, canvas.At(10, 1)) << c.bHover << c.bFocused << c.bEnabled;
        EXPECT_EQ(c.edge, canvas.At(10, 2)) << c.bHover << c.bFocused << c.bEnabled;
        EXPECT_EQ(c.inside, canvas.At(10, 3)) << c.bHover << c.bFocused << c.bEnabled;
        EXPECT_EQ(white, canvas.At(10, 10)) << c.bHover << c.bFocused << c.bEnabled;
    }
}

// ---- toolbars on real bar objects ----------------------------------------------------------

namespace {

// A toolbar or menu bar with chosen bar flags, aligned at the top or the left.
template <class TBar>
class FlaggedBar : public TBar
{
public:
    FlaggedBar(DWORD dwFlags, DWORD dwAlign) : m_dwFlags(dwFlags) { this->m_dwStyle = dwAlign; }
    ~FlaggedBar() override { this->m_pDockBar = nullptr; }
    DWORD PmGetBarFlags() const override { return m_dwFlags; }
    DWORD m_dwFlags;
};

const COLORREF kLightThemeOffice2003 = RGB(255, 0, 0);    // 3015
const COLORREF kDarkThemeOffice2003 = RGB(0, 0, 255);     // 3017
const COLORREF kPlain = RGB(0, 200, 0);    // 1000

template <class T>
void TintBars(TintedManager<T>& pm)
{
    pm.m_mapTint[3015] = kLightThemeOffice2003;
    pm.m_mapTint[3017] = kDarkThemeOffice2003;
    pm.m_mapTint[1000] = kPlain;
}

enum Look { kPlainFill, kGradientDown, kGradientAcross, kSomethingElse };

Look LookOf(PixelCanvas& canvas)
{
    const COLORREF c = canvas.At(20, 20);
    if (c == kPlain)
        return kPlainFill;
    const COLORREF top = canvas.At(20, 0), bottom = canvas.At(20, 39);
    const COLORREF left = canvas.At(0, 20), right = canvas.At(39, 20);
    if (GetRValue(top) > 230 && GetBValue(bottom) > 230 && left == right)
        return kGradientDown;
    if (GetRValue(left) > 230 && GetBValue(right) > 230 && top == bottom)
        return kGradientAcross;
    return kSomethingElse;
}

} // namespace

TEST(ThemeOffice2003, ToolbarClientAreaByPlacement)
{
    ScreenDepthScope depth(32);
    TintedManager<CExtPaintManagerOffice2003NoThemes> pm;
    TintBars(pm);
    CDockBar dockBar;
    struct Case
    {
        const char* strName; bool bMenuBar; DWORD dwFlags, dwAlign; bool bDockBar, bFloating;
        Look look; bool bGradientAnswer; int nBorderGap;
    };
    const Case cases[] = {
        { "docked at the top", false, 0, CBRS_ALIGN_TOP, true, false, kGradientDown, true, 6 },
        { "docked at the left", false, 0, CBRS_ALIGN_LEFT, true, false, kGradientAcross, true, 6 },
        { "floating", false, 0, CBRS_ALIGN_TOP, true, true, kPlainFill, false, 0 },
        { "floating with flag 2", false, 0x04, CBRS_ALIGN_TOP, true, true, kGradientDown, true, 0 },
        { "menu-like flag", false, 0x02, CBRS_ALIGN_TOP, true, false, kPlainFill, false, 6 },
        { "menu bar", true, 0, CBRS_ALIGN_TOP, true, false, kPlainFill, false, 0 },
        { "no dock bar", false, 0, CBRS_ALIGN_TOP, false, false, kPlainFill, false, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        dockBar.m_bFloating = c.bFloating;
        FlaggedBar<CExtToolControlBar> toolbar(c.dwFlags, c.dwAlign);
        FlaggedBar<CExtMenuControlBar> menubar(c.dwFlags, c.dwAlign);
        CControlBar& bar = c.bMenuBar ? static_cast<CControlBar&>(menubar)
                                      : static_cast<CControlBar&>(toolbar);
        bar.m_pDockBar = c.bDockBar ? &dockBar : nullptr;
        PixelCanvas canvas(40, 40, RGB(1, 2, 3));
        pm.PaintControlBarClientArea(canvas.dc(), RECT{ 0, 0, 40, 40 }, &bar);
        EXPECT_EQ(c.look, LookOf(canvas));
        if (c.look != kPlainFill) {
            // The corners are rounded off.
            EXPECT_EQ(RGB(1, 2, 3), canvas.At(0, 0));
            EXPECT_EQ(RGB(1, 2, 3), canvas.At(39, 39));
        }
        EXPECT_EQ(c.bGradientAnswer, pm.IsBarGradientBackground(&bar));
        EXPECT_EQ(c.nBorderGap, pm.GetBarBorderGap(&bar));
    }
    dockBar.m_bFloating = false;

    // High contrast: the plain fill of the base everywhere.
    ContrastManager<CExtPaintManagerOffice2003> contrast(true);
    TintIndexes(contrast);
    FlaggedBar<CExtToolControlBar> toolbar(0, CBRS_ALIGN_TOP);
    toolbar.m_pDockBar = &dockBar;
    PixelCanvas canvas(40, 40, RGB(1, 2, 3));
    contrast.PaintControlBarClientArea(canvas.dc(), RECT{ 0, 0, 40, 40 }, &toolbar);
    EXPECT_EQ(kTintBack, canvas.At(0, 0));
    EXPECT_EQ(kTintBack, canvas.At(20, 20));
    EXPECT_FALSE(contrast.IsBarGradientBackground(&toolbar));
}

TEST(ThemeOffice2003, ComboFrameOnABarButton)
{
    ScreenDepthScope depth(32);
    TintedManager<CExtPaintManagerOffice2003> pm;
    const COLORREF kIdle = RGB(200, 0, 0), kHot = RGB(0, 0, 200), kButton = RGB(0, 150, 0);
    pm.m_mapTint[2011] = kIdle;
    pm.m_mapTint[2004] = kHot;
    pm.m_mapTint[2012] = kButton;
    const COLORREF kGivenFrame = RGB(40, 50, 60);
    pm.m_mapTint[2001] = kGivenFrame;
    CExtBarButton button(nullptr, 100);
    const COLORREF back = RGB(1, 2, 3);
    struct Case { bool bHover, bPushed; COLORREF frame, buttonFrame; };
    const Case cases[] = {
        { false, false, kIdle, kButton },
        { true, false, kHot, kHot },
        { false, true, kHot, kHot },
    };
    const int nButton = pm.GetDropDownButtonWidth(&button, 0);
    for (const Case& c : cases) {
        PixelCanvas canvas(80, 22, back);
        PAINTCOMBOFRAMEDATA data(&button, RECT{ 0, 0, 80, 22 }, c.bHover, c.bPushed, true);
        pm.PaintComboFrame(canvas.dc(), data);
        // No frame of its own on the outer ring; the frame one pixel in.
        EXPECT_EQ(back, canvas.At(10, 0)) << c.bHover << c.bPushed;
        EXPECT_EQ(c.frame, canvas.At(10, 1)) << c.bHover << c.bPushed;
        EXPECT_EQ(c.frame, canvas.At(1, 10)) << c.bHover << c.bPushed;
        // The button's own frame at its left edge.
        EXPECT_EQ(c.buttonFrame, canvas.At(79 - nButton, 10)) << c.bHover << c.bPushed;
    }
    // Given colours, or a disabled field: the XP frame with its outer ring.
    PixelCanvas canvas(80, 22, back);
    PAINTCOMBOFRAMEDATA data(&button, RECT{ 0, 0, 80, 22 }, false, false, false);
    pm.PaintComboFrame(canvas.dc(), data);
    EXPECT_NE(back, canvas.At(10, 0));
    EXPECT_EQ(kGivenFrame, canvas.At(10, 1));
}

// ---- fields on real windows ----------------------------------------------------------------

namespace {

// A combo box and an edit-like child on a docked toolbar in a hidden top-level window.
// Nobody answers the inherited-background request, so the dock-bar background is the
// toolbar's gradient over the control's client area (the test gives it one colour).
class FieldWindows
{
public:
    FieldWindows()
    {
        m_hTop = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
        m_toolBar.Attach(::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 200, 100, m_hTop,
                                           nullptr, ::GetModuleHandleA(nullptr), nullptr));
        m_toolBar.m_pDockBar = &m_dockBar;
        combo.Create(WS_CHILD | CBS_DROPDOWNLIST, RECT{ 0, 0, 80, 200 }, &m_toolBar, 1);
        field.Attach(::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 30, 40, 20,
                                       m_toolBar.GetSafeHwnd(), nullptr,
                                       ::GetModuleHandleA(nullptr), nullptr));
    }
    ~FieldWindows()
    {
        ::DestroyWindow(field.Detach());
        combo.DestroyWindow();
        m_toolBar.m_pDockBar = nullptr;
        m_toolBar.Detach();
        ::DestroyWindow(m_hTop);
    }
    CComboBox combo;
    CWnd field;

private:
    class ToolBar : public CExtToolControlBar
    {
    };
    HWND m_hTop;
    CDockBar m_dockBar;
    ToolBar m_toolBar;
};

} // namespace

TEST(ThemeOffice2003, FieldFramesOverTheDockBarBackground)
{
    ScreenDepthScope depth(32);
    SchemeScope scheme(0);
    TintedManager<CExtPaintManagerOffice2003> pm;
    const COLORREF kFace = RGB(0, 160, 0), kIdle = RGB(200, 0, 0), kHot = RGB(0, 0, 200);
    const COLORREF back = RGB(1, 2, 3);
    pm.m_mapTint[1000] = kFace;
    pm.m_mapTint[2011] = kIdle;
    pm.m_mapTint[2004] = kHot;
    for (int nId : { 3015, 3017, 3039, 3040, 3041 })
        pm.m_mapTint[nId] = kFace;   // the toolbar's gradient in one colour
    FieldWindows windows;
    ASSERT_NE(nullptr, windows.combo.GetSafeHwnd());
    RECT rcCombo;
    ::GetClientRect(windows.combo.GetSafeHwnd(), &rcCombo);
    ASSERT_GE(rcCombo.bottom, 12);

    // An enabled combo box: the ring outside its frame shows the background, the frame
    // sits one pixel in; the field itself is left alone.
    PixelCanvas canvas(rcCombo.right, rcCombo.bottom, back);
    PAINTCOMBOFRAMEDATA data(&windows.combo, rcCombo, false, false, true);
    pm.PaintComboFrame(canvas.dc(), data);
    const int yMid = rcCombo.bottom / 2;
    EXPECT_EQ(kFace, canvas.At(0, yMid));
    EXPECT_EQ(kFace, canvas.At(10, 0));
    EXPECT_EQ(kIdle, canvas.At(1, yMid));
    EXPECT_EQ(back, canvas.At(10, yMid));
    // Disabled: the flat frame, then the background around the field's inner area.
    PixelCanvas disabled(rcCombo.right, rcCombo.bottom, back);
    PAINTCOMBOFRAMEDATA off(&windows.combo, rcCombo, false, false, false);
    pm.PaintComboFrame(disabled.dc(), off);
    EXPECT_EQ(kFace, disabled.At(0, yMid));
    EXPECT_EQ(kFace, disabled.At(1, yMid));
    EXPECT_EQ(back, disabled.At(10, yMid));

    // An edit-like field: a hot one gets its frame one pixel in and the background on
    // the ring around it; an idle one its frame on the edge.
    struct Case { bool bHover, bFocused; COLORREF edge, middle; };
    const Case cases[] = {
        { true, false, kFace, kHot },
        { false, true, kFace, kHot },
        { true, true, kHot, kHot },
        { false, false, RGB(0, 143, 0), back },
    };
    for (const Case& c : cases) {
        PixelCanvas field(40, 20, back);
        PAINTCONTROLFRAMEDATA frame(&windows.field, RECT{ 0, 0, 40, 20 }, c.bHover, false, true,
                                    c.bFocused);
        pm.PaintControlFrame(field.dc(), frame);
        EXPECT_EQ(c.edge, field.At(10, 0)) << c.bHover << c.bFocused;
        EXPECT_EQ(c.middle, field.At(10, 1)) << c.bHover << c.bFocused;
        EXPECT_EQ(back, field.At(10, 10)) << c.bHover << c.bFocused;
    }
}

// ---- the colour table --------------------------------------------------------------------

TEST(ThemeOffice2003, ColorTableOfEachSchemeSet)
{
    ScreenDepthScope depth(32);
    // Olive and silver build their base colours from the task band's colours.
    const COLORREF band[7] = { RGB(200, 210, 180), RGB(150, 160, 120), RGB(110, 130, 90),
                               RGB(90, 100, 60), 0, 0, 0 };
    struct Row { int nScheme; COLORREF c3043, c3044, c3039, c3040, c3041, c3015, c3017, c2008;
                 COLORREF A, B, c1000, c1001, cShadow, c3000, c1023, c1024; };
    // A and B are the two base colours; 1000, 1001, the shadow and 3000 are lightness and
    // saturation shifts of them (3000 is lighter in the silver scheme).
    const Row rows[] = {
        { 4, RGB(227, 239, 255), RGB(123, 164, 224), RGB(221, 236, 254), RGB(202, 225, 252),
          RGB(110, 155, 216), RGB(227, 239, 255), RGB(135, 173, 228), RGB(0, 45, 150),
          RGB(131, 175, 235), RGB(255, 200, 91), RGB(155, 191, 239), RGB(255, 239, 189),
          RGB(25, 89, 176), RGB(184, 209, 243), RGB(0, 45, 134), RGB(0, 45, 134) },
        { 2, RGB(237, 239, 214), RGB(181, 196, 143), RGB(244, 247, 222), RGB(206, 220, 167),
          RGB(177, 192, 139), RGB(255, 255, 237), RGB(184, 199, 146), RGB(117, 141, 94),
          RGB(167, 183, 151), RGB(88, 99, 59), RGB(184, 197, 171), RGB(195, 226, 143),
          RGB(91, 116, 67), RGB(204, 213, 195), RGB(90, 107, 70), RGB(90, 107, 70) },
        { 3, RGB(231, 233, 241), RGB(172, 170, 194), RGB(243, 244, 250), RGB(225, 226, 236),
          RGB(134, 130, 166), RGB(249, 249, 255), RGB(159, 157, 185), RGB(124, 124, 148),
          RGB(167, 183, 151), RGB(88, 99, 59), RGB(184, 197, 171), RGB(195, 226, 143),
          RGB(91, 116, 67), RGB(241, 244, 237), RGB(92, 91, 121), RGB(92, 91, 121) },
    };
    for (const Row& r : rows) {
        SchemeScope scheme(r.nScheme, band);
        ContrastManager<CExtPaintManagerOffice2003> pm;
        COLORREF A = 0, B = 0;
        ASSERT_TRUE(pm.GetThemedGradientColors(&A, &B)) << r.nScheme;
        EXPECT_EQ(r.A, A) << r.nScheme;
        EXPECT_EQ(r.B, B) << r.nScheme;
        const struct { int nId; COLORREF clr; } ids[] = {
            { 3043, r.c3043 }, { 3044, r.c3044 }, { 3039, r.c3039 }, { 3040, r.c3040 },
            { 3041, r.c3041 }, { 3015, r.c3015 }, { 3017, r.c3017 }, { 2008, r.c2008 },
        };
        for (const auto& id : ids)
            EXPECT_EQ(id.clr, pm.LookupColor(id.nId)) << r.nScheme << " " << id.nId;
        // Derived from the base colours; the button face entry holds the first one.
        EXPECT_EQ(r.A, pm.LookupColor(COLOR_3DFACE)) << r.nScheme;
        EXPECT_EQ(r.c1000, pm.LookupColor(1000)) << r.nScheme;
        EXPECT_EQ(r.c1001, pm.LookupColor(1001)) << r.nScheme;
        EXPECT_EQ(r.cShadow, pm.LookupColor(COLOR_3DSHADOW)) << r.nScheme;
        EXPECT_EQ(r.c3000, pm.LookupColor(3000)) << r.nScheme;
        // The expand-ball pair repeats the toolbar gradient's two ends.
        EXPECT_EQ(r.c3015, pm.LookupColor(3037)) << r.nScheme;
        EXPECT_EQ(r.c3017, pm.LookupColor(3038)) << r.nScheme;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(3021 + i, pm.m_arrButtonHighlightIds[i]) << r.nScheme;
        EXPECT_EQ(3042, pm.m_nOutlineColorId) << r.nScheme;
        // 1025 and 1026 are the entries of 1023 and 1024, with the scheme's text colours.
        EXPECT_EQ(ColorIndexOf(pm, 1023), ColorIndexOf(pm, 1025)) << r.nScheme;
        EXPECT_EQ(ColorIndexOf(pm, 1024), ColorIndexOf(pm, 1026)) << r.nScheme;
        EXPECT_EQ(r.c1023, pm.LookupColor(1025)) << r.nScheme;
        EXPECT_EQ(r.c1024, pm.LookupColor(1026)) << r.nScheme;
        // Building again from the same system entries gives the same table size.
        const int nSize = pm.GetColorTableSize();
        pm.Rebuild();
        EXPECT_EQ(nSize, pm.GetColorTableSize()) << r.nScheme;
    }
    {
        // Without a scheme: the plain table, no button highlights, no outline. The menu text
        // area 2001 is 14.3 % face over 85.7 % window: per channel (143 face + 857 window +
        // 500) / 1000 of (200, 180, 160) and (250, 240, 230) gives (243, 231, 220); 3015 is
        // that colour and 3043 shares its entry.
        SysColorScope colours({ { COLOR_3DFACE, RGB(200, 180, 160) }, { COLOR_WINDOW, RGB(250, 240, 230) } });
        SchemeScope scheme(0);
        ContrastManager<CExtPaintManagerOffice2003> pm;
        EXPECT_EQ(RGB(243, 231, 220), pm.LookupColor(2001));
        EXPECT_EQ(RGB(243, 231, 220), pm.LookupColor(3015));
        EXPECT_EQ(ColorIndexOf(pm, 3015), ColorIndexOf(pm, 3043));
        EXPECT_EQ(RGB(243, 231, 220), pm.LookupColor(3043));
        EXPECT_EQ(-1, ColorIndexOf(pm, 3039));
        EXPECT_EQ(-1, pm.m_nOutlineColorId);
        EXPECT_EQ(-1, pm.m_arrButtonHighlightIds[0]);
        EXPECT_EQ(RGB(200, 180, 160), pm.LookupColor(COLOR_3DFACE));
    }
    {
        // A palette screen: only 3014, the button shadow.
        SysColorScope colours({ { COLOR_3DSHADOW, RGB(101, 102, 103) } });
        ScreenDepthScope palette(8);
        SchemeScope scheme(4);
        ContrastManager<CExtPaintManagerOffice2003> pm;
        EXPECT_EQ(RGB(101, 102, 103), pm.LookupColor(COLOR_3DSHADOW));
        EXPECT_EQ(RGB(101, 102, 103), pm.LookupColor(3014));
        EXPECT_GE(ColorIndexOf(pm, 3014), 50);
        EXPECT_EQ(-1, ColorIndexOf(pm, 3015));
        EXPECT_EQ(-1, pm.m_nOutlineColorId);
    }
}

TEST(ThemeOffice2003, ChevronOfADockedGradientBarIsARoundedGradientEnd)
{
    ScreenDepthScope depth(32);
    TintedManager<CExtPaintManagerOffice2003NoThemes> pm;
    const COLORREF kTop = RGB(255, 0, 0), kFar = RGB(0, 0, 255);
    const COLORREF kHotTop = RGB(0, 255, 0), kHotBottom = RGB(0, 255, 255);
    const COLORREF kGlyph = RGB(255, 255, 0), kGlyphShadow = RGB(255, 0, 255);
    pm.m_mapTint[3004] = kTop;
    pm.m_mapTint[3005] = kFar;
    pm.m_mapTint[3006] = kHotTop;
    pm.m_mapTint[3007] = kHotBottom;
    pm.m_mapTint[3012] = kGlyphShadow;
    pm.m_mapTint[3013] = kGlyph;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CDockBar dockBar;
    FlaggedBar<CExtToolControlBar> bar(0, CBRS_ALIGN_TOP);
    ASSERT_TRUE(bar.CWnd::Create(nullptr, "Leiste", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 26),
                                 &parent, 1));
    bar.m_pDockBar = &dockBar;
    ASSERT_TRUE(pm.IsBarGradientBackground(&bar));
    CExtBarContentExpandButton chevron(&bar);
    // The chevron fills the far end of the bar's client area.
    RECT rcClient;
    bar.GetClientRect(&rcClient);
    const int cx = rcClient.right, cy = rcClient.bottom;
    ASSERT_GT(cx, 40);
    ASSERT_GT(cy, 16);
    const COLORREF kCanvas = RGB(1, 2, 3);
    const RECT rcButton = { cx - 14, 0, cx, cy }, rcAll = { 0, 0, cx, cy };
    auto paint = [&](bool bNothingHidden, bool bHover) {
        auto canvas = std::make_unique<PixelCanvas>(cx, cy, kCanvas);
        pm.PaintToolbarExpandButton(canvas->dc(), rcButton, true, bNothingHidden, true, false,
                                    bHover, &chevron);
        return canvas;
    };
    const int xMid = cx - 7;
    {
        auto canvas = paint(false, false);
        // Only the bar's far end is painted: the rest of the bar keeps its own background,
        // and the far corners are rounded off.
        EXPECT_TRUE(IsZeroRect(canvas->BoundsNot(kCanvas, RECT{ 0, 0, cx - 20, cy })));
        EXPECT_EQ(kCanvas, canvas->At(cx - 1, 0));
        // The upper three fifths run from the first colour down, the rest is the second.
        EXPECT_EQ(kTop, canvas->At(xMid, 0));
        EXPECT_EQ(kFar, canvas->At(cx - 13, cy - 3));
        const COLORREF mid = canvas->At(cx - 13, cy / 3);
        EXPECT_NE(kTop, mid);
        EXPECT_GT(GetRValue(mid), 0);
        EXPECT_GT(GetBValue(mid), 0);
        // The arrow and the more-mark, each with its shadow one pixel down-right.
        const RECT rcGlyph = canvas->BoundsOf(kGlyph, rcAll);
        ASSERT_FALSE(IsZeroRect(rcGlyph));
        EXPECT_GE(rcGlyph.left, cx - 20);
        const RECT rcShadow = canvas->BoundsOf(kGlyphShadow, rcAll);
        EXPECT_EQ(rcGlyph.right + 1, rcShadow.right);
        EXPECT_EQ(rcGlyph.bottom + 1, rcShadow.bottom);
        const RECT rcUpper = { cx - 20, 0, cx, cy / 2 }, rcLower = { cx - 20, cy / 2, cx, cy };
        EXPECT_FALSE(IsZeroRect(canvas->BoundsOf(kGlyph, rcUpper))) << "the more-mark";
        auto quiet = paint(true, false);
        EXPECT_TRUE(IsZeroRect(quiet->BoundsOf(kGlyph, rcUpper)))
            << "nothing hidden: the arrow alone";
        EXPECT_FALSE(IsZeroRect(quiet->BoundsOf(kGlyph, rcLower)));
    }
    {
        // Hot: the hot gradient from top to bottom over the whole end.
        auto canvas = paint(false, true);
        const COLORREF top = canvas->At(cx - 13, 1), bottom = canvas->At(cx - 13, cy - 3);
        EXPECT_EQ(0, GetRValue(top));
        EXPECT_EQ(255, GetGValue(top));
        EXPECT_LT(GetBValue(top), 60);
        EXPECT_GT(GetBValue(bottom), 195);
        EXPECT_TRUE(IsZeroRect(canvas->BoundsOf(kFar, rcAll)));
    }
    {
        // Not docked: no gradient band, the XP chevron.
        bar.m_pDockBar = nullptr;
        auto canvas = paint(false, false);
        EXPECT_TRUE(IsZeroRect(canvas->BoundsOf(kTop, rcAll)));
        EXPECT_TRUE(IsZeroRect(canvas->BoundsOf(kFar, rcAll)));
    }
    bar.m_pDockBar = nullptr;
    bar.DestroyWindow();
    parent.DestroyWindow();
}

namespace {

// A window that is a tab strip on one side (0 top, 1 bottom, 2 left, 3 right).
class TabSideProbe : public CWnd, public CExtPmTabWndQuery
{
public:
    explicit TabSideProbe(int nSide) : m_nSide(nSide) {}
    int PmTabGetItemCount() const override { return 0; }
    int PmTabGetSelectedIndex() const override { return -1; }
    int PmTabGetOrientation() const override { return m_nSide; }

private:
    int m_nSide;
};

// The distance of two colours (sum over the channels), for the ends of a gradient.
int Distance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b))
           + std::abs(GetBValue(a) - GetBValue(b));
}

// The pixels of one colour in an area.
int CountOf(const PixelCanvas& canvas, COLORREF clr, const RECT& rc)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += canvas.At(x, y) == clr ? 1 : 0;
    return n;
}

int ScreenBitsPerPixel()
{
    const HDC hDC = ::GetDC(nullptr);
    const int n = ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
    ::ReleaseDC(nullptr, hDC);
    return n;
}

} // namespace

namespace {
// A tinted manager whose high-contrast answer the test sets.
template <class TBase>
class WorkAreaContrast : public TintedManager<TBase>
{
public:
    WorkAreaContrast(std::initializer_list<std::pair<const int, COLORREF>> tints, bool bContrast)
        : TintedManager<TBase>(tints), m_bContrast(bContrast)
    {
    }
    bool IsHighContrastMode() override { return m_bContrast; }

private:
    bool m_bContrast;
};
} // namespace

TEST(WorkAreaBackground, BaseFillsTheFaceColourOffice2003RunsFromTheLightColourOnTheTabSide)
{
    const COLORREF kFace = RGB(10, 20, 30), kLightIdx = RGB(240, 40, 10), kHilightIdx = RGB(20, 200, 250);
    const std::initializer_list<std::pair<const int, COLORREF>> tints = {
        {COLOR_3DFACE, kFace}, {COLOR_3DLIGHT, kLightIdx}, {COLOR_3DHILIGHT, kHilightIdx}};
    // The base look, XP and native XP fill the rectangle with the face colour.
    {
        TintedManager<CExtPaintManager> base(tints);
        TintedManager<CExtPaintManagerXP> xp(tints);
        TintedManager<CExtPaintManagerNativeXP> native(tints);
        for (CExtPaintManager* pPM : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&xp),
                                      static_cast<CExtPaintManager*>(&native)}) {
            TabSideProbe tab(1);
            PixelCanvas canvas(40, 30, RGB(1, 1, 1));
            pPM->PaintWorkAreaBackground(canvas.dc(), RECT{5, 5, 35, 25}, &tab, 0);
            EXPECT_EQ(30 * 20, CountOf(canvas, kFace, RECT{5, 5, 35, 25})) << pPM->GetRuntimeClass()->m_lpszClassName;
            EXPECT_EQ(40 * 30 - 30 * 20, CountOf(canvas, RGB(1, 1, 1), RECT{0, 0, 40, 30}));
        }
    }
    // In high contrast, and on a screen of 8 bits per pixel or less, Office 2003 and Studio
    // fill like the base too, whatever the tab side.
    {
        struct Fallback { bool bContrast; int nBits; };
        const Fallback fallbacks[] = {{true, 0}, {false, 8}, {false, 4}};
        for (const Fallback& f : fallbacks) {
            WorkAreaContrast<CExtPaintManagerOffice2003> office(tints, f.bContrast);
            WorkAreaContrast<CExtPaintManagerStudio2005> studio(tints, f.bContrast);
            OverrideScreenColorDepth(f.nBits);
            for (CExtPaintManager* pPM : {static_cast<CExtPaintManager*>(&office), static_cast<CExtPaintManager*>(&studio)})
                for (int nSide : {0, 3}) {
                    TabSideProbe tab(nSide);
                    PixelCanvas canvas(40, 30, RGB(1, 1, 1));
                    pPM->PaintWorkAreaBackground(canvas.dc(), RECT{5, 5, 35, 25}, &tab, 0);
                    EXPECT_EQ(30 * 20, CountOf(canvas, kFace, RECT{5, 5, 35, 25}))
                        << f.bContrast << " " << f.nBits << " side " << nSide;
                    EXPECT_EQ(40 * 30 - 30 * 20, CountOf(canvas, RGB(1, 1, 1), RECT{0, 0, 40, 30}));
                }
            OverrideScreenColorDepth(0);
        }
    }
    if (CExtPaintManager().IsHighContrastMode() || ScreenBitsPerPixel() <= 8)
        GTEST_SKIP() << "the screen shows no gradients";
    // Office 2003 and Studio: 256 steps from the light colour on the tab side to the
    // highlight colour on the other; any other window (or none) counts as tabs on top.
    TintedManager<CExtPaintManagerOffice2003> office(tints);
    TintedManager<CExtPaintManagerStudio2005> studio(tints);
    struct Case { int nSide; POINT ptLight, ptFar; };
    // Rectangle 0,0 - 256 x 256: the first row or column is the light colour, the last one
    // the highlight colour's neighbour.
    const Case cases[] = {
        {0, {100, 0}, {100, 255}}, {1, {100, 255}, {100, 0}},
        {2, {0, 100}, {255, 100}}, {3, {255, 100}, {0, 100}},
        {-1, {100, 0}, {100, 255}},   // a plain window
        {-2, {100, 0}, {100, 255}},   // no window
    };
    for (CExtPaintManager* pPM : {static_cast<CExtPaintManager*>(&office), static_cast<CExtPaintManager*>(&studio)}) {
        for (const Case& c : cases) {
            TabSideProbe tab(c.nSide);
            CWnd plain;
            CWnd* pWnd = c.nSide >= 0 ? static_cast<CWnd*>(&tab) : c.nSide == -1 ? &plain : nullptr;
            PixelCanvas canvas(256, 256, RGB(1, 1, 1));
            pPM->PaintWorkAreaBackground(canvas.dc(), RECT{0, 0, 256, 256}, pWnd, 0);
            EXPECT_EQ(kLightIdx, canvas.At(c.ptLight.x, c.ptLight.y)) << c.nSide;
            const COLORREF clrFar = canvas.At(c.ptFar.x, c.ptFar.y);
            EXPECT_LE(Distance(clrFar, kHilightIdx), 12) << c.nSide;
            // Across the gradient the colour is the same.
            const bool bVertical = c.ptLight.x == c.ptFar.x;
            EXPECT_EQ(canvas.At(c.ptFar.x, c.ptFar.y),
                      bVertical ? canvas.At(7, c.ptFar.y) : canvas.At(c.ptFar.x, 7)) << c.nSide;
            EXPECT_EQ(0, CountOf(canvas, RGB(1, 1, 1), RECT{0, 0, 256, 256})) << c.nSide;
        }
    }
}
