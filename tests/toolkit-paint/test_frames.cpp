// Combo and edit frames, menu borders, tear-off bars, insertion marks and caption buttons.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ExtColor.h"
#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"

// Checks the pixels of frames, borders, tear-off dots, insertion marks and caption buttons against
// known colours. A typical test puts distinct tints into the map of a TintedManager, paints one
// element into a PixelCanvas, then reads single pixels or the bounds of one colour. Tints have to
// be in place before painting, and colours that are told apart must differ from one another and
// from the background, or a swapped side would go unnoticed. The last test sends the same frame
// operations through several manager classes by way of FrameManager and PaintFrame.
TEST(Fields, ComboFrameWithoutOwnColoursUsesTheThemeEdges)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF light = RGB(250, 250, 250), face = RGB(200, 180, 160), window = RGB(255, 255, 254);
    pm.m_mapTint[1006] = light;
    pm.m_mapTint[1000] = face;
    pm.m_mapTint[COLOR_WINDOW] = window;
    PixelCanvas canvas(80, 22, RGB(0, 0, 0));
    HDC hDC = canvas.dc().GetSafeHdc();
    // The tenth comes off the lightness, the midpoint of the largest and smallest channel, not off
    // each channel: (200 + 160) / 2 = 180 becomes 162, and 186 and 137 lie about evenly around
    // that. GetNearestColor rounds the expected value to what the canvas can hold, as on a display
    // with few colours.
    const COLORREF darker = ::GetNearestColor(hDC, RGB(186, 162, 137));  // face, a tenth darker
    PAINTCOMBOFRAMEDATA data(nullptr, RECT{ 0, 0, 80, 22 }, false, false, true);
    pm.PaintComboFrame(canvas.dc(), data);
    // Outer frame in the face colour on both sides, inside it the darkened face.
    EXPECT_EQ(canvas.At(0, 0), face);
    EXPECT_EQ(canvas.At(79, 21), face);
    EXPECT_EQ(canvas.At(10, 1), darker);
    EXPECT_EQ(canvas.At(1, 10), darker);
    // The idle button (15 pixels at the right end of the inner rectangle, inset by one)
    // is framed in the window colour.
    EXPECT_EQ(canvas.At(79 - 15 + 1, 10), window);
    EXPECT_EQ(canvas.At(77, 10), window);
    // Right to left the button moves to the left end.
    PixelCanvas rtl(80, 22, RGB(0, 0, 0));
    // The extra last argument turns on right-to-left layout. The button then covers 1 to 16, and
    // its inset frame has columns 2 and 14 as its sides.
    PAINTCOMBOFRAMEDATA mirrored(nullptr, RECT{ 0, 0, 80, 22 }, false, false, true, true);
    pm.PaintComboFrame(rtl.dc(), mirrored);
    EXPECT_EQ(rtl.At(2, 10), window);
    EXPECT_EQ(rtl.At(1 + 15 - 2, 10), window);
}

TEST(Fields, ComboFrameDrawsTheDropDownArrowInTheButtonMovedWhenPushed)
{
    BuiltGlyphTableScope glyphs;
    TintedManager<CExtPaintManager> pm;
    // No tint is set for this colour, so the arrow is expected in the system's button text colour.
    const COLORREF arrow = ::GetSysColor(COLOR_BTNTEXT);
    pm.m_mapTint[1006] = RGB(250, 250, 250);
    pm.m_mapTint[1000] = RGB(200, 180, 160);
    pm.m_mapTint[COLOR_WINDOW] = RGB(255, 255, 254);
    const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(37);
    // The button: 15 pixels at the right end of the inner rectangle, inset by one.
    const RECT rcButton = { 80 - 1 - 15 + 1, 2, 80 - 2, 22 - 2 };
    for (bool bPushed : { false, true }) {
        PixelCanvas canvas(80, 22, RGB(9, 99, 9));
        PAINTCOMBOFRAMEDATA data(nullptr, RECT{ 0, 0, 80, 22 }, false, bPushed, true);
        pm.PaintComboFrame(canvas.dc(), data);
        RECT rcArrow = rcButton;
        if (bPushed)
            ::OffsetRect(&rcArrow, 1, 1);
        // The centring uses integer division, so an odd remainder leaves the spare pixel at the
        // right or bottom. The expected position has to round in the same way as the painter, or
        // the arrow would appear shifted by one.
        const int x0 = rcArrow.left + (rcArrow.right - rcArrow.left - glyph.GetWidth()) / 2;
        const int y0 = rcArrow.top + (rcArrow.bottom - rcArrow.top - glyph.GetHeight()) / 2;
        int nSet = 0;
        for (int y = 0; y < glyph.GetHeight(); ++y)
            for (int x = 0; x < glyph.GetWidth(); ++x)
                if (glyph.GetPixel(x, y) != 0) {
                    // Counts the non-zero pixels of the glyph, which are the ones that must show
                    // up in the arrow colour.
                    ++nSet;
                    EXPECT_EQ(canvas.At(x0 + x, y0 + y), arrow) << bPushed << " " << x << "," << y;
                }
        // An empty glyph would make the loop above pass without checking a pixel.
        EXPECT_GT(nSet, 3);
        // Nothing else of the arrow colour: exactly the glyph's pixels.
        int nArrow = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 80; ++x)
                nArrow += canvas.At(x, y) == arrow ? 1 : 0;
        // Equal counts rule out stray arrow pixels, such as a second arrow left at the unpushed
        // position. This works as long as the background and the three tints differ from the arrow
        // colour.
        EXPECT_EQ(nArrow, nSet) << bPushed;
    }
}

TEST(Fields, ControlFrameStates)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF window = RGB(255, 255, 254), dk = RGB(1, 1, 21), face = RGB(150, 151, 152);
    const COLORREF shadow = RGB(2, 2, 16), hilight = RGB(240, 240, 20), out = RGB(100, 0, 100);
    pm.m_mapTint[COLOR_WINDOW] = window;
    pm.m_mapTint[COLOR_3DDKSHADOW] = dk;
    pm.m_mapTint[COLOR_3DFACE] = face;
    pm.m_mapTint[COLOR_3DSHADOW] = shadow;
    pm.m_mapTint[COLOR_3DHILIGHT] = hilight;
    pm.m_mapTint[1000] = out;
    // The fields run hover, focused, enabled, while the record's constructor takes enabled before
    // focused; keep that in mind when adding a case.
    struct Case { bool bHover, bFocused, bEnabled; COLORREF edge, inner, outer; };
    // The number pairs in the case notes are system colour indexes, top-left side first: 15 is
    // COLOR_3DFACE, 16 COLOR_3DSHADOW, 20 COLOR_3DHILIGHT and 21 COLOR_3DDKSHADOW. So (16, 20) on
    // the edge means shadow along the top, which is the side read below.
    const Case cases[] = {
        // hot and focused: middle (21, 15) on the inner ring, outer (16, 20) on the edge
        { true, true, true, shadow, dk, 0 },
        // hot only: middle (16, 20) inside, the parent colour outside
        { true, false, true, out, shadow, 0 },
        // disabled: the face colour 1000 on the edge, the window-coloured ring inside
        { false, false, false, out, window, 0 },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(40, 20, RGB(0, 0, 0));
        PAINTCONTROLFRAMEDATA data(nullptr, RECT{ 0, 0, 40, 20 }, c.bHover, false, c.bEnabled,
                                   c.bFocused);
        pm.PaintControlFrame(canvas.dc(), data);
        EXPECT_EQ(canvas.At(10, 0), c.edge) << c.bHover << c.bFocused << c.bEnabled;
        EXPECT_EQ(canvas.At(10, 1), c.inner) << c.bHover << c.bFocused << c.bEnabled;
        // The middle keeps the canvas colour: the frame painter does not fill the control.
        EXPECT_EQ(canvas.At(10, 10), RGB(0, 0, 0));
    }
}

TEST(MenuBorders, BaseBorderRings)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF face = RGB(11, 0, 0), dk = RGB(12, 0, 0), light = RGB(13, 0, 0), dark = RGB(14, 0, 0);
    pm.m_mapTint[1000] = face;
    pm.m_mapTint[1012] = dk;
    pm.m_mapTint[1006] = light;
    pm.m_mapTint[1009] = dark;
    PixelCanvas canvas(30, 30, RGB(255, 255, 255));
    pm.PaintMenuBorder(canvas.dc(), RECT{ 0, 0, 30, 30 });
    // Rings from the outside in. The two outer ones differ between the sides and give the raised
    // look; the two inner ones are plain face colour.
    const COLORREF topLeft[4] = { face, light, face, face };
    const COLORREF bottomRight[4] = { dk, dark, face, face };
    for (int i = 0; i < 4; ++i) {
        // The top side is read at column 15 and the right side at row 15, halfway along, away from
        // the corners.
        EXPECT_EQ(canvas.At(15, i), topLeft[i]) << i;
        EXPECT_EQ(canvas.At(29 - i, 15), bottomRight[i]) << i;
    }
    // The border is exactly four pixels thick, so the fifth row is still background.
    EXPECT_EQ(canvas.At(15, 4), RGB(255, 255, 255));
}

TEST(MenuButtons, Office2003TearOffDotsKeepTheirDistanceFromTheEnds)
{
    TintedManager<CExtPaintManagerOffice2003> pm;
    const COLORREF light = RGB(250, 250, 1), dark = RGB(1, 1, 120);
    pm.m_mapTint[3002] = light;
    pm.m_mapTint[3003] = dark;
    struct Case { int cx; RECT rcDark; };
    // The expected bounds fit dots 2 pixels wide at a step of 4, starting at 36. Width 82 has dots
    // at 36 and 40, ending at 42; width 100 has six, the last at 36 + 5 * 4 = 56, ending at 58.
    const Case cases[] = {
        { 24, { 0, 0, 0, 0 } },        // too narrow: no dots
        { 82, { 36, 3, 42, 5 } },      // two dots from 36 on
        { 100, { 36, 3, 58, 5 } },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(c.cx, 10);
        pm.PaintMenuTearOffButton(canvas.dc(), RECT{ 0, 0, c.cx, 10 }, false, false);
        const RECT rcDark = canvas.BoundsOf(dark, RECT{ 0, 0, c.cx, 10 });
        EXPECT_TRUE(rcDark == c.rcDark) << c.cx << ": " << rcDark.left << "," << rcDark.top
                                        << "," << rcDark.right << "," << rcDark.bottom;
        // The narrow case has to be left out: its limit would be 24 - 36 + 1 = -11, and the empty
        // bounds have a right edge of 0. For width 82 the limit is 47, one pixel past the end
        // margin.
        if (c.cx >= 82) {
            EXPECT_LE(canvas.BoundsOf(light, RECT{ 0, 0, c.cx, 10 }).right, c.cx - 36 + 1);
        }
    }
}

TEST(Marks, InsertionMarkStemsAndSerifs)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF ink = RGB(3, 4, 5);
    pm.m_mapTint[COLOR_BTNTEXT] = ink;
    PixelCanvas canvas(40, 40);
    pm.PaintInsertionMark(canvas.dc(), RECT{ 10, 10, 30, 30 }, true, true);
    // Vertical at the start: a 2-pixel stem on the left edge, grown by 1 at both ends,
    // serifs of 6 at the ends.
    EXPECT_TRUE(canvas.BoundsOf(ink, RECT{ 0, 0, 40, 40 }) == (RECT{ 7, 9, 13, 31 }));
    EXPECT_EQ(canvas.At(9, 20), ink);
    EXPECT_EQ(canvas.At(10, 20), ink);
    // The bounds alone would also fit a filled block; this pixel beside the stem shows that the
    // mark is narrow between its serifs.
    EXPECT_NE(canvas.At(11, 20), ink);
    EXPECT_EQ(canvas.At(7, 9), ink);
    // Last pixel of the lower serif, as right and bottom of the bounds are exclusive.
    EXPECT_EQ(canvas.At(12, 30), ink);
}

TEST(CaptionButtons, BaseFrameByState)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF hilight = ::GetSysColor(COLOR_3DHILIGHT), dk = ::GetSysColor(COLOR_3DDKSHADOW);
    // With a colour scheme where these two are equal, raised and pressed could not be told apart,
    // so the test stops here.
    ASSERT_NE(shadow, hilight);
    struct Case { bool bHover, bPushed, bEnabled; COLORREF outerTL, outerBR; };
    // Idle is raised, pushed swaps the two colours to look sunken, and hover has a pair of its
    // own. In the last case the button is pushed but disabled, and it must look idle.
    const Case cases[] = {
        { false, false, true, hilight, shadow },
        { false, true, true, shadow, hilight },
        { true, false, true, face, dk },
        { false, true, false, hilight, shadow },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(20, 20, RGB(1, 2, 3));
        // 11 x 11 on a caption: odd sizes move left and top by one, the rectangle grows by
        // one and its top-left by one more: (4, 4)-(16, 16).
        PAINTDOCKINGCAPTIONBUTTONDATA data(nullptr, RECT{ 5, 5, 16, 16 }, 1, c.bHover,
                                           c.bPushed, c.bEnabled, false);
        pm.PaintDockingCaptionButton(canvas.dc(), data);
        EXPECT_EQ(canvas.At(4, 10), c.outerTL) << c.bHover << c.bPushed << c.bEnabled;
        // Column 16 still belongs to the frame and 17 does not, so the lower corner (16, 16) named
        // above is the last painted pixel, not an exclusive edge.
        EXPECT_EQ(canvas.At(16, 10), c.outerBR) << c.bHover << c.bPushed << c.bEnabled;
        EXPECT_EQ(canvas.At(3, 10), RGB(1, 2, 3));
        EXPECT_EQ(canvas.At(17, 10), RGB(1, 2, 3));
    }
}

namespace {

// Gives any manager class the same fixed tints and a high contrast mode that the test controls, so
// one expected table can cover several themes. The red part of a system colour's tint is its
// index, for example 16 for COLOR_3DSHADOW, which makes a failed comparison easy to read.
template <class TBase>
class FrameManager : public TintedManager<TBase>
{
public:
    FrameManager()
    {
        // The map belongs to a base class that depends on the template argument, so it is found
        // only through this->.
        this->m_mapTint[COLOR_3DSHADOW] = RGB(16, 0, 0);
        this->m_mapTint[COLOR_WINDOW] = RGB(5, 0, 0);
        this->m_mapTint[COLOR_BTNTEXT] = RGB(18, 0, 0);
        this->m_mapTint[3027] = RGB(0, 30, 27);
        this->m_mapTint[COLOR_3DFACE] = RGB(15, 0, 0);
        this->m_mapTint[COLOR_3DDKSHADOW] = RGB(21, 0, 0);
    }
    // Replaces the query of the desktop setting, so results do not depend on the machine running
    // the test. The flag has to be set before painting.
    bool IsHighContrastMode() override { return m_bHighContrast; }
    bool m_bHighContrast = false;
};

enum FrameOp { Thin, Thick, Deep };

// Paints one frame operation into a 20 x 20 canvas and reads the four sides of the outer
// ring and of the ring inside it, and the middle.
struct FrameRings
{
    COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight, middle;
};

// Builds a fresh manager and canvas per call, so no state passes from one case to the next. The
// manager class is a template argument, while operation and contrast mode are ordinary ones; all
// instances therefore share one signature and fit into a table of function pointers.
template <class TBase>
FrameRings PaintFrame(FrameOp op, bool bHighContrast)
{
    FrameManager<TBase> pm;
    pm.m_bHighContrast = bHighContrast;
    PixelCanvas canvas(20, 20, RGB(9, 9, 9));
    const RECT rc = { 0, 0, 20, 20 };
    switch (op) {
    case Thin: pm.PaintThinSunkenBorder(canvas.dc(), rc); break;
    case Thick: pm.PaintThickFrame(canvas.dc(), rc); break;
    case Deep: pm.PaintDeepSunkenFrame(canvas.dc(), rc); break;
    }
    // Each side must be one colour along its length.
    for (int i = 2; i < 18; ++i) {
        EXPECT_EQ(canvas.At(i, 0), canvas.At(10, 0)) << i;
        EXPECT_EQ(canvas.At(0, i), canvas.At(0, 10)) << i;
        EXPECT_EQ(canvas.At(19, i), canvas.At(19, 10)) << i;
        EXPECT_EQ(canvas.At(i, 19), canvas.At(10, 19)) << i;
    }
    // Top must equal left, and right must equal bottom; that is what lets one reading stand for
    // two sides in the result.
    EXPECT_EQ(canvas.At(10, 0), canvas.At(0, 10));
    EXPECT_EQ(canvas.At(19, 10), canvas.At(10, 19));
    // The inner ring is read at one point on its top and one on its right side.
    return FrameRings{ canvas.At(10, 0), canvas.At(19, 10), canvas.At(10, 1), canvas.At(18, 10),
                       canvas.At(10, 10) };
}

} // namespace

TEST(SmallFrames, SunkenThickAndDeepFramesByTheme)
{
    const COLORREF c16 = RGB(16, 0, 0), c5 = RGB(5, 0, 0), c18 = RGB(18, 0, 0);
    const COLORREF c3027 = RGB(0, 30, 27), bg = RGB(9, 9, 9);
    struct Case
    {
        const char* strName;
        FrameRings (*pfnPaint)(FrameOp, bool);
        FrameOp op;
        bool bHighContrast;
        FrameRings expected;
    };
    // A background colour in the inner fields means the frame is one pixel thick; the thick frame
    // fills both rings. In high contrast the Office 2003 manager gives up its own colour 3027 for
    // the flat shadow frame, and its deep frame changes from a single ring to nested ones whose
    // outer two match the base manager's.
    const Case cases[] = {
        { "thin, base", &PaintFrame<CExtPaintManager>, Thin, false, { c16, c5, bg, bg, bg } },
        { "thin, native", &PaintFrame<CExtPaintManagerNativeXP>, Thin, false, { c16, c5, bg, bg, bg } },
        { "thin, flat", &PaintFrame<CExtPaintManagerXP>, Thin, false, { c16, c16, bg, bg, bg } },
        { "thin, Office 2003", &PaintFrame<CExtPaintManagerOffice2003>, Thin, false,
          { c3027, c3027, bg, bg, bg } },
        { "thin, Office 2003 in high contrast", &PaintFrame<CExtPaintManagerOffice2003>, Thin, true,
          { c16, c16, bg, bg, bg } },
        { "thick, base", &PaintFrame<CExtPaintManager>, Thick, false, { c18, c18, c18, c18, bg } },
        { "thick, flat", &PaintFrame<CExtPaintManagerXP>, Thick, false, { c18, c18, c18, c18, bg } },
        { "deep, Office 2003", &PaintFrame<CExtPaintManagerOffice2003>, Deep, false,
          { c16, c16, bg, bg, bg } },
        { "deep, Office 2003 in high contrast", &PaintFrame<CExtPaintManagerOffice2003>, Deep, true,
          { RGB(15, 0, 0), RGB(21, 0, 0), RGB(255, 255, 255), c16, bg } },
    };
    for (const Case& c : cases) {
        const FrameRings got = c.pfnPaint(c.op, c.bHighContrast);
        EXPECT_EQ(got.outerTopLeft, c.expected.outerTopLeft) << c.strName;
        EXPECT_EQ(got.outerBottomRight, c.expected.outerBottomRight) << c.strName;
        EXPECT_EQ(got.innerTopLeft, c.expected.innerTopLeft) << c.strName;
        EXPECT_EQ(got.innerBottomRight, c.expected.innerBottomRight) << c.strName;
        EXPECT_EQ(got.middle, c.expected.middle) << c.strName;
    }
}
