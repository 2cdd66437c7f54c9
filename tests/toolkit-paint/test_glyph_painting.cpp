// The paint manager's glyph painter and the built-in glyphs it puts into system-command
// boxes, caption buttons, submenu arrows, field drop buttons and menu expand buttons.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <set>

namespace {

const COLORREF kBackGlyphPainting = RGB(255, 255, 255);

// The glyph table is built for 96 DPI around every test and put back afterwards, an
// unbuilt table included.
class GlyphPainting : public ::testing::Test
{
protected:
    BuiltGlyphTableScope m_glyphs;
};

// The pixels of one colour, as a set of points.
std::set<std::pair<int, int>> PixelsOf(const PixelCanvas& canvas, COLORREF clr, const RECT& rc)
{
    std::set<std::pair<int, int>> pts;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (canvas.At(x, y) == clr)
                pts.insert({ x, y });
    return pts;
}

// The pixels a table entry sets when centred in rc, read from a plain glyph painting.
std::set<std::pair<int, int>> ExpectedGlyph(int nEntry, const RECT& rc, int cx, int cy)
{
    PixelCanvas canvas(cx, cy, kBackGlyphPainting);
    const COLORREF colours[2] = { 0, RGB(1, 2, 3) };
    ExtPaintGlyph(canvas.dc(), rc, ExtGlyphTableEntry(nEntry), colours);
    return PixelsOf(canvas, RGB(1, 2, 3), RECT{ 0, 0, cx, cy });
}

// A glyph with three colour indices: 0 transparent, 1 and 2.
const UINT kPixels[12] = { 1, 0, 2, 0,
                           0, 1, 2, 1,
                           2, 0, 0, 1 };

// Counts the glyphs it paints and marks where.
class CountingManager : public CExtPaintManager
{
public:
    void PaintGlyph(CDC& dc, const RECT& rc, const CExtGlyphBitmap& glyph,
                    const COLORREF* pColors) override
    {
        ++m_nCalls;
        m_rcLast = rc;
        CExtPaintManager::PaintGlyph(dc, rc, glyph, pColors);
    }
    int m_nCalls = 0;
    RECT m_rcLast = { 0, 0, 0, 0 };
};

// Opens the one-colour painter of table entries to the tests.
class EntryPainter : public CExtPaintManager
{
public:
    using CExtPaintManager::PaintGlyphEntry;
};

} // namespace

TEST_F(GlyphPainting, PixelsBeyondTheGlyphsColourCountStayUnpainted)
{
    // The glyph says two colour indices (0 and 1) but holds 2s and 3s: the caller's list has
    // two colours, so those pixels have none. The colours behind the list must not show.
    const UINT kOver[8] = { 1, 2, 3, 1,
                            3, 1, 2, 0 };
    const CExtGlyphBitmap glyph(4, 2, 2, kOver);
    struct { COLORREF list[2]; COLORREF behind[2]; } colours = {
        { 0, RGB(200, 0, 0) }, { RGB(0, 200, 0), RGB(0, 0, 200) } };
    CExtPaintManager pm;
    PixelCanvas canvas(8, 6, kBackGlyphPainting);
    pm.PaintGlyphAt(canvas.dc(), 2, 2, glyph, colours.list);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const int gx = x - 2, gy = y - 2;
            const bool bOne = gx >= 0 && gy >= 0 && gx < 4 && gy < 2 && kOver[gy * 4 + gx] == 1;
            EXPECT_EQ(bOne ? RGB(200, 0, 0) : kBackGlyphPainting, canvas.At(x, y)) << x << "," << y;
        }
}

TEST_F(GlyphPainting, TableEntriesOfThreeAndFourColoursAreOneColourThroughTheEntryPainter)
{
    // The boxes 50 and 51 (three indices) and the shaded arrows 41 to 44 (four): every
    // painted pixel of the glyph is in the one colour, nothing else is painted.
    EntryPainter pm;
    const COLORREF clr = RGB(1, 2, 3);
    for (int nEntry : { 50, 51, 41, 42, 43, 44 }) {
        const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(nEntry);
        ASSERT_GE(glyph.GetColorCount(), 3) << nEntry;
        PixelCanvas canvas(glyph.GetWidth(), glyph.GetHeight(), kBackGlyphPainting);
        pm.PaintGlyphEntry(canvas.dc(), RECT{ 0, 0, glyph.GetWidth(), glyph.GetHeight() },
                           nEntry, clr);
        int nPainted = 0;
        for (int y = 0; y < glyph.GetHeight(); ++y)
            for (int x = 0; x < glyph.GetWidth(); ++x) {
                const bool bSet = glyph.GetPixel(x, y) != 0;
                nPainted += bSet ? 1 : 0;
                EXPECT_EQ(bSet ? clr : kBackGlyphPainting, canvas.At(x, y)) << nEntry << " at " << x << "," << y;
            }
        EXPECT_GT(nPainted, 0) << nEntry;
    }
}

TEST_F(GlyphPainting, UnknownGlyphCodesAreEmptyAndPaintNothing)
{
    EntryPainter pm;
    for (int nEntry : { -1, 72, 1000 }) {
        EXPECT_TRUE(ExtGlyphTableEntry(nEntry).IsEmpty()) << nEntry;
        PixelCanvas canvas(20, 20, kBackGlyphPainting);
        pm.PaintGlyphEntry(canvas.dc(), RECT{ 0, 0, 20, 20 }, nEntry, RGB(1, 2, 3));
        EXPECT_TRUE(canvas.BoundsNot(kBackGlyphPainting, RECT{ 0, 0, 20, 20 }) == (RECT{ 0, 0, 0, 0 })) << nEntry;
    }
    // The last code still has its glyph.
    EXPECT_FALSE(ExtGlyphTableEntry(71).IsEmpty());
}

TEST_F(GlyphPainting, GlyphIsCentredWithOneColourPerIndex)
{
    CExtPaintManager pm;
    const CExtGlyphBitmap glyph(4, 3, 3, kPixels);
    const COLORREF colours[3] = { RGB(9, 9, 9), RGB(200, 0, 0), RGB(0, 0, 200) };
    struct Case { RECT rc; POINT origin; };
    const Case cases[] = {
        { { 0, 0, 4, 3 }, { 0, 0 } },
        { { 2, 1, 12, 10 }, { 5, 4 } },        // free 6 x 6: half of each
        { { 12, 10, 2, 1 }, { 5, 4 } },        // given inverted: the same pixels
        { { 3, 3, 8, 7 }, { 3, 3 } },          // free 1 x 1 rounds down
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(16, 12, kBackGlyphPainting);
        pm.PaintGlyph(canvas.dc(), c.rc, glyph, colours);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int gx = x - c.origin.x, gy = y - c.origin.y;
                COLORREF expected = kBackGlyphPainting;
                if (gx >= 0 && gy >= 0 && gx < 4 && gy < 3 && kPixels[gy * 4 + gx] != 0)
                    expected = colours[kPixels[gy * 4 + gx]];
                EXPECT_EQ(canvas.At(x, y), expected) << c.rc.left << "," << c.rc.top
                                                     << " at " << x << "," << y;
            }
        }
    }
    // A rectangle narrower or lower than the glyph, or empty, gets nothing.
    for (const RECT rc : { RECT{ 0, 0, 3, 3 }, RECT{ 0, 0, 4, 2 }, RECT{ 5, 5, 5, 9 } }) {
        PixelCanvas canvas(16, 12, kBackGlyphPainting);
        pm.PaintGlyph(canvas.dc(), rc, glyph, colours);
        EXPECT_TRUE(canvas.BoundsNot(kBackGlyphPainting, RECT{ 0, 0, 16, 12 }) == (RECT{ 0, 0, 0, 0 }));
    }
}

TEST_F(GlyphPainting, GlyphOutsideTheClipIsNotPainted)
{
    CExtPaintManager pm;
    const CExtGlyphBitmap glyph(4, 3, 3, kPixels);
    const COLORREF colours[3] = { 0, RGB(200, 0, 0), RGB(0, 0, 200) };
    PixelCanvas canvas(16, 12, kBackGlyphPainting);
    HDC hDC = canvas.dc().GetSafeHdc();
    ::IntersectClipRect(hDC, 0, 0, 8, 12);
    pm.PaintGlyphAt(canvas.dc(), 10, 2, glyph, colours);
    pm.PaintGlyphAt(canvas.dc(), 1, 2, glyph, colours);
    EXPECT_TRUE(canvas.BoundsNot(kBackGlyphPainting, RECT{ 0, 0, 16, 12 }) == (RECT{ 1, 2, 5, 5 }));
}

TEST_F(GlyphPainting, StockGlyphsGoThroughTheCurrentPaintManager)
{
    CRuntimeClass* pPrevious = g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass();
    CountingManager* pCounting = new CountingManager;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pCounting));
    PixelCanvas canvas(20, 20, kBackGlyphPainting);
    PaintStockGlyphByCode(canvas.dc(), RECT{ 2, 2, 18, 18 }, -7, false, false, false, false,
                          RGB(0, 90, 0), 0, 0, true);
    EXPECT_EQ(pCounting->m_nCalls, 1);
    EXPECT_TRUE(pCounting->m_rcLast == (RECT{ 2, 2, 18, 18 }));
    EXPECT_EQ(PixelsOf(canvas, RGB(0, 90, 0), RECT{ 0, 0, 20, 20 }),
              ExpectedGlyph(1, RECT{ 2, 2, 18, 18 }, 20, 20));
    EXPECT_FALSE(ExpectedGlyph(1, RECT{ 2, 2, 18, 18 }, 20, 20).empty());
    // Codes without a glyph ask for none.
    PaintStockGlyphByCode(canvas.dc(), RECT{ 2, 2, 18, 18 }, -1, false, false, false, false,
                          RGB(0, 90, 0), 0, 0, true);
    EXPECT_EQ(pCounting->m_nCalls, 1);
    g_PaintManagerHolder.InstallPaintManagerClass(pPrevious);
}

TEST_F(GlyphPainting, SystemCommandGlyphs)
{
    struct Entry { UINT nCmd; int nEntry; };
    const Entry entries[] = { { SC_CLOSE, 1 }, { SC_MINIMIZE, 6 }, { SC_MAXIMIZE, 8 },
                              { SC_RESTORE, 7 }, { SC_CONTEXTHELP, 9 }, { SC_MOVE, -1 },
                              { 0, -1 }, { 1234, -1 } };
    for (const Entry& e : entries)
        EXPECT_EQ(CExtPaintManager::SysCommandGlyphEntry(e.nCmd), e.nEntry) << e.nCmd;

    TintedManager<CExtPaintManager> pm;
    const COLORREF text = RGB(5, 6, 7), selected = RGB(250, 6, 7);
    const COLORREF light = RGB(240, 241, 242), shadow = RGB(120, 121, 122);
    pm.m_mapTint.insert({ { 1018, text }, { 1019, selected }, { 1006, light }, { 1009, shadow } });
    const RECT box = { 4, 4, 20, 20 }, pushedBox = { 5, 5, 21, 21 }, all = { 0, 0, 24, 24 };
    const auto close = ExpectedGlyph(1, box, 24, 24);
    ASSERT_FALSE(close.empty());
    struct Case { bool bSelected, bPushed, bEnabled; COLORREF clr; RECT where; };
    const Case cases[] = {
        { false, false, true, text, box },
        { true, false, true, selected, box },
        { false, true, true, text, pushedBox },      // moved by the focus offset
        { false, false, false, shadow, box },        // dark copy in place
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(24, 24, kBackGlyphPainting);
        pm.PaintSysCommandGlyph(canvas.dc(), SC_CLOSE, box, c.bSelected, c.bPushed, c.bEnabled);
        EXPECT_EQ(PixelsOf(canvas, c.clr, all), ExpectedGlyph(1, c.where, 24, 24))
            << c.bSelected << c.bPushed << c.bEnabled;
    }
    {   // Disabled: the light copy one pixel down and right shows where the dark one is not.
        PixelCanvas canvas(24, 24, kBackGlyphPainting);
        pm.PaintSysCommandGlyph(canvas.dc(), SC_CLOSE, box, false, false, false);
        std::set<std::pair<int, int>> lightExpected;
        for (const auto& p : ExpectedGlyph(1, RECT{ 5, 5, 21, 21 }, 24, 24))
            if (close.count(p) == 0)
                lightExpected.insert(p);
        EXPECT_EQ(PixelsOf(canvas, light, all), lightExpected);
    }
    {   // A given colour wins; other commands paint nothing.
        PixelCanvas canvas(24, 24, kBackGlyphPainting);
        pm.PaintSysCommandGlyph(canvas.dc(), SC_MINIMIZE, box, true, false, false, RGB(0, 0, 99));
        EXPECT_EQ(PixelsOf(canvas, RGB(0, 0, 99), all), ExpectedGlyph(6, box, 24, 24));
        pm.PaintSysCommandGlyph(canvas.dc(), SC_MOVE, RECT{ 0, 0, 24, 24 }, false, false, true);
        EXPECT_TRUE(PixelsOf(canvas, text, all).empty());
    }
}

TEST_F(GlyphPainting, CaptionButtonGlyphs)
{
    {   // Base: glyph 1 shows as 21 in the button text colour, pushed one pixel further.
        TintedManager<CExtPaintManager> pm;
        const COLORREF clrText = ::GetSysColor(COLOR_BTNTEXT);
        const COLORREF clrGrey = ::GetSysColor(COLOR_GRAYTEXT);
        struct Case { bool bPushed, bEnabled; COLORREF clr; int dx; };
        for (const Case& c : { Case{ false, true, clrText, 0 }, Case{ true, true, clrText, 1 },
                               Case{ false, false, clrGrey, 0 } }) {
            PixelCanvas canvas(24, 24, kBackGlyphPainting);
            PAINTDOCKINGCAPTIONBUTTONDATA data(nullptr, RECT{ 4, 4, 18, 18 }, 1, false,
                                               c.bPushed, c.bEnabled, false);
            pm.PaintDockingCaptionButton(canvas.dc(), data);
            // Grown by 1 and then 1 more at the top and left: (2, 2)-(19, 19).
            RECT rcGlyph = { 2, 2, 19, 19 };
            ::OffsetRect(&rcGlyph, c.dx, c.dx);
            EXPECT_EQ(PixelsOf(canvas, c.clr, RECT{ 3, 3, 18, 18 }),
                      ExpectedGlyph(21, rcGlyph, 24, 24)) << c.bPushed << c.bEnabled;
        }
    }
    {   // Flat look: the glyph colour by state, the close glyph of an active caption 16.
        TintedManager<CExtPaintManagerXP> pm;
        const COLORREF grey = RGB(100, 100, 101), dark = RGB(20, 21, 22), white = RGB(250, 251, 252);
        pm.m_mapTint[COLOR_3DSHADOW] = grey;
        pm.m_mapTint[COLOR_3DDKSHADOW] = dark;
        pm.m_mapTint[COLOR_HIGHLIGHTTEXT] = white;
        struct Case { BYTE nFlags; int nEntry; COLORREF clr; };
        const Case cases[] = {
            { 0x04, 1, white },                 // enabled, bar inactive
            { 0x04 | 0x08, 16, dark },          // bar active: the thin cross
            { 0x04 | 0x08 | 0x10, 16, white },  // pressed border: the light colour
            { 0x04 | 0x08 | 0x20, 1, dark },    // not on a caption: the plain glyph
            { 0x04 | 0x01, 1, RGB(0, 0, 0) },   // hovered: black
            { 0x00, 1, grey },                  // disabled
        };
        for (const Case& c : cases) {
            PixelCanvas canvas(24, 24, kBackGlyphPainting);
            PAINTDOCKINGCAPTIONBUTTONDATA data(nullptr, RECT{ 4, 4, 18, 18 }, 1, false, false,
                                               false, false);
            data.m_nFlags = c.nFlags;
            pm.PaintDockingCaptionButton(canvas.dc(), data);
            EXPECT_EQ(PixelsOf(canvas, c.clr, RECT{ 5, 5, 17, 17 }),
                      ExpectedGlyph(c.nEntry, RECT{ 4, 4, 18, 18 }, 24, 24))
                << int(c.nFlags);
        }
    }
}

TEST_F(GlyphPainting, SubmenuArrowGlyphsAndTheFieldDropArrow)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF text = RGB(5, 6, 7), face = RGB(210, 211, 212);
    pm.m_mapTint[1018] = text;
    pm.m_mapTint[1000] = face;
    const RECT rcItem = { 0, 0, 200, 24 };
    // The arrow area: 16 pixels at the trailing end of the item deflated by 3.
    const RECT rcArrow = { 200 - 3 - 16, 3, 200 - 3, 21 };
    for (bool bSplit : { false, true }) {
        PixelCanvas canvas(200, 24, kBackGlyphPainting);
        PAINTMENUITEMDATA data(nullptr, rcItem, rcItem, 24, "", "", nullptr, true, false, false,
                               false, false, true, false, false, false, 0);
        data.m_nFlags2 |= 0x04 | (bSplit ? 0x08 : 0);
        pm.PaintMenuItem(canvas.dc(), data);
        const auto expected = ExpectedGlyph(bSplit ? 70 : 71, rcArrow, 200, 24);
        ASSERT_FALSE(expected.empty()) << bSplit;
        EXPECT_EQ(PixelsOf(canvas, text, RECT{ 150, 0, 200, 24 }), expected) << bSplit;
    }
    {   // A disabled field's drop button shows entry 37 in its last drop-button width.
        PixelCanvas canvas(200, 24, kBackGlyphPainting);
        PAINTMENUITEMDATA data(nullptr, rcItem, rcItem, 24, "", "", nullptr, true, false, false,
                               false, false, false, false, false, false, 0);
        data.m_rcInPlaceWnd = RECT{ 60, 4, 150, 20 };
        pm.PaintMenuItemInPlaceWnd(canvas.dc(), data);
        const int nButton = pm.GetDropDownButtonWidth();
        // Field (58, 2)-(152, 23), with the button (58, 2)-(152 + w, 23), deflated by 2.
        const RECT rcButton = { 152 + nButton - 2 - nButton, 4, 152 + nButton - 2, 21 };
        const auto expected = ExpectedGlyph(37, rcButton, 200, 24);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(PixelsOf(canvas, text, RECT{ 0, 0, 200, 24 }), expected);
    }
}

TEST_F(GlyphPainting, ExpandButtonGlyph)
{
    const COLORREF text = RGB(5, 6, 7);
    const RECT all = { 0, 0, 40, 18 };
    {
        TintedManager<CExtPaintManager> pm;
        pm.m_mapTint[1018] = text;
        PixelCanvas canvas(40, 18, kBackGlyphPainting);
        pm.PaintMenuExpandButton(canvas.dc(), all, false, false);
        const auto expected = ExpectedGlyph(68, RECT{ 1, 0, 39, 18 }, 40, 18);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(PixelsOf(canvas, text, all), expected);
    }
    {
        TintedManager<CExtPaintManagerXP> pm;
        pm.m_mapTint[1018] = text;
        PixelCanvas canvas(40, 18, kBackGlyphPainting);
        pm.PaintMenuExpandButton(canvas.dc(), all, false, true);
        EXPECT_EQ(PixelsOf(canvas, text, all), ExpectedGlyph(68, all, 40, 18));
    }
    {   // Office 2003: over the ball, in the face rectangle.
        TintedManager<CExtPaintManagerOffice2003> pm;
        pm.m_mapTint[1018] = text;
        PixelCanvas canvas(40, 18, kBackGlyphPainting);
        pm.PaintMenuExpandButton(canvas.dc(), all, false, false);
        EXPECT_EQ(PixelsOf(canvas, text, all), ExpectedGlyph(68, all, 40, 18));
    }
}
