// The buttons in a control bar's caption (close, pin, options) in the Office 2007 looks and
// the Office 2010 family, painted into a bitmap: the glyph colour by state and by the kind
// of bar, the highlight fill and frame while hot or pressed.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include "CExtBarNcAreaButton.h"
#include "CExtControlBar.h"
#include "CExtToolControlBar.h"

#include <string>

namespace {

const COLORREF kBackCaptionButtons = RGB(0, 0, 255);
const RECT kButton = { 10, 10, 24, 24 };

int CountPixelsCaptionButtons(PixelCanvas& canvas, COLORREF clr)
{
    int n = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            n += canvas.At(x, y) == clr ? 1 : 0;
    return n;
}

enum : BYTE { kHover = 0x01, kPushed = 0x02, kEnabled = 0x04, kBarActive = 0x08, kPressedFrame = 0x10 };

template <class T>
void Paint(ContrastManager<T>& pm, PixelCanvas& canvas, CObject* pButton, BYTE nFlags)
{
    PAINTDOCKINGCAPTIONBUTTONDATA data(pButton, kButton, 1, (nFlags & kHover) != 0,
                                       (nFlags & kPushed) != 0, (nFlags & kEnabled) != 0,
                                       (nFlags & kBarActive) != 0, (nFlags & kPressedFrame) != 0,
                                       false);
    canvas.Fill(kBackCaptionButtons);
    pm.PaintDockingCaptionButton(canvas.dc(), data);
}

} // namespace

// The theme's colours are set by the test: the glyph pairs (first colour for a fixed bar,
// second for a resizable one) and the three highlight colours.
TEST(OfficeCaptionButtons, GlyphFillAndFrameByStateAndKindOfBar)
{
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphTable;
    ContrastManager<CExtPaintManagerOffice2007_R3_LunaBlue> pm(false);
    const COLORREF kHot = RGB(1, 200, 1), kPress = RGB(200, 1, 1), kFrame = RGB(1, 1, 200);
    pm.m_mapTint[1001] = kHot;
    pm.m_mapTint[2003] = kPress;
    pm.m_mapTint[2004] = kFrame;
    const COLORREF glyphs[8] = { RGB(10, 10, 10), RGB(20, 20, 20), RGB(30, 30, 30), RGB(40, 40, 40),
                                 RGB(50, 50, 50), RGB(60, 60, 60), RGB(70, 70, 70), RGB(80, 80, 80) };
    for (int i = 0; i < 8; ++i)
        pm.m_arrNcButtonGlyph[i] = glyphs[i];

    CExtToolControlBar toolBar;   // fixed size
    CExtControlBar panel;         // resizable
    CExtBarNcAreaButtonClose onToolBar(&toolBar), onPanel(&panel);
    const COLORREF kNone = COLORREF(-1);
    struct Case
    {
        const char* strWhat;
        CObject* pButton;
        BYTE nFlags;
        COLORREF clrGlyph, clrFill, clrFrame;
    };
    const Case cases[] = {
        { "tool bar, normal", &onToolBar, kEnabled, glyphs[6], kNone, kNone },
        { "panel, normal", &onPanel, kEnabled, glyphs[7], kNone, kNone },
        { "panel, normal, active bar", &onPanel, kEnabled | kBarActive, glyphs[7], kNone, kNone },
        { "tool bar, hot", &onToolBar, kEnabled | kHover, glyphs[4], kHot, kFrame },
        { "panel, hot", &onPanel, kEnabled | kHover, glyphs[5], kHot, kFrame },
        { "panel, pressed", &onPanel, kEnabled | kPushed, glyphs[3], kPress, kFrame },
        { "tool bar, pressed and hot", &onToolBar, kEnabled | kPushed | kHover, glyphs[2], kPress, kFrame },
        { "panel, pressed, pressed frame", &onPanel, kEnabled | kPushed | kPressedFrame, glyphs[3], kPress,
          kPress },
        { "tool bar, disabled", &onToolBar, 0, glyphs[0], kNone, kNone },
        { "panel, disabled and hot (no highlight)", &onPanel, kHover, glyphs[1], kNone, kNone },
    };
    PixelCanvas canvas(40, 40, kBackCaptionButtons);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        Paint(pm, canvas, c.pButton, c.nFlags);
        EXPECT_GT(CountPixelsCaptionButtons(canvas, c.clrGlyph), 4) << "glyph";
        for (COLORREF other : glyphs) {
            if (other != c.clrGlyph)
                EXPECT_EQ(0, CountPixelsCaptionButtons(canvas, other)) << "another state's glyph colour";
        }
        // The corner inside the button and the ring around it.
        EXPECT_EQ(c.clrFill == kNone ? kBackCaptionButtons : c.clrFill, canvas.At(kButton.left, kButton.top));
        EXPECT_EQ(c.clrFrame == kNone ? kBackCaptionButtons : c.clrFrame, canvas.At(kButton.left - 1, kButton.top - 1));
        EXPECT_EQ(c.clrFrame == kNone ? kBackCaptionButtons : c.clrFrame, canvas.At(kButton.right, kButton.bottom));
        EXPECT_EQ(kBackCaptionButtons, canvas.At(kButton.right + 1, kButton.bottom + 1));
    }

    // High contrast: the XP look, which knows none of the skin's glyph colours.
    pm.m_bHighContrast = true;
    Paint(pm, canvas, &onPanel, kEnabled);
    for (COLORREF clr : glyphs)
        EXPECT_EQ(0, CountPixelsCaptionButtons(canvas, clr)) << "high contrast";
    pm.m_bHighContrast = false;
}

// Each Office 2007 skin's glyph colours in the normal state: white on a tool bar's dark
// caption (black in Silver), black on other bars; the Office 2010 family as the first skin.
TEST(OfficeCaptionButtons, NormalGlyphColoursOfEachSkin)
{
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphTable;
    CExtToolControlBar toolBar;
    CExtControlBar panel;
    CExtBarNcAreaButtonClose onToolBar(&toolBar), onPanel(&panel);
    const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
    PixelCanvas canvas(40, 40, kBackCaptionButtons);
    struct Row { const char* strName; COLORREF clrFixed, clrOther; };
    auto check = [&](auto& pm, const Row& r) {
        SCOPED_TRACE(r.strName);
        Paint(pm, canvas, &onToolBar, kEnabled);
        EXPECT_GT(CountPixelsCaptionButtons(canvas, r.clrFixed), 4) << "tool bar";
        Paint(pm, canvas, &onPanel, kEnabled);
        EXPECT_GT(CountPixelsCaptionButtons(canvas, r.clrOther), 4) << "panel";
    };
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(false);
    ContrastManager<CExtPaintManagerOffice2007_R3_LunaBlue> luna(false);
    ContrastManager<CExtPaintManagerOffice2007_R3_Obsidian> obsidian(false);
    ContrastManager<CExtPaintManagerOffice2007_R3_Silver> silver(false);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    check(r1, { "Office 2007 R1", kWhite, kBlack });
    check(luna, { "Luna Blue", kWhite, kBlack });
    check(obsidian, { "Obsidian", kWhite, kBlack });
    check(silver, { "Silver", kBlack, kBlack });
    check(white, { "Office 2010 White", kWhite, kBlack });
}
