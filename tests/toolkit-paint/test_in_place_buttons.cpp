// The small buttons inside fields: push, drop-down, up and down buttons with their glyphs,
// and the filter and clear-filter image buttons, painted in the classic look.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintManagerHolder.h"

#include <string>

namespace {

// The canvas colour is none of the colours handed to the painter, so a pixel that still has it was
// not painted.
const COLORREF kCanvasInPlaceButtons = RGB(7, 8, 9);
const COLORREF kFaceInPlaceButtons = RGB(200, 200, 10), kLightInPlaceButtons = RGB(250, 250, 240), kDarkInPlaceButtons = RGB(60, 0, 60);
const COLORREF kBackground = RGB(0, 90, 90), kGlyph = RGB(180, 0, 0);
// On the 50 x 40 canvases this leaves a margin of 10 pixels on every side, where painting outside
// the button would show.
const RECT kRect = { 10, 10, 40, 30 };   // 30 x 20

// A requesting object that is no window: the classic drawing, never the visual style.
class SourceInPlaceButtons : public CObject
{
};

// Maps button types 0 to 3 to their glyph table entries. The index is not checked, so types 4 and
// 5, which show images instead of glyphs, must not be passed.
int GlyphEntryOf(int nType)
{
    static const int s_entries[4] = { 40, 3, 36, 37 };
    return s_entries[nType];
}

// Solid glyphs of a different size for each entry the buttons use (one pixel left out),
// put into the glyph table for the test, so that the drawn pixels tell which entry was used.
const UINT kSolid[64] = { 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };

// Swaps the four entries on construction and puts them back on destruction. A test declares it
// before its first painting and keeps it to the end, because both the painter and the expected
// values read the shared table.
class GlyphTableScope
{
public:
    GlyphTableScope()
    {
        // Done before the entries are saved and replaced, so that nothing this call does to the
        // table can overwrite the test glyphs.
        EnsureFirstPaintManagerInstalled();
        // Same order as the types in GlyphEntryOf. The largest, 5 x 5, needs 25 of the 64 values
        // in kSolid, and no two sizes are equal, so the bounds of the drawn pixels identify the
        // entry.
        const SIZE sizes[4] = { { 7, 3 }, { 5, 5 }, { 3, 7 }, { 6, 2 } };
        for (int i = 0; i < 4; ++i) {
            CExtGlyphBitmap& entry = ExtGlyphTableEntry(GlyphEntryOf(i));
            m_saved[i] = entry;
            // Every size reads kSolid from its start, so the pixel left out is the top left one in
            // each glyph. The colour count 2 covers the indices 0 (unpainted) and 1.
            entry = CExtGlyphBitmap(CExtGlyphBitmap(sizes[i].cx, sizes[i].cy, 2, kSolid));
        }
    }
    ~GlyphTableScope()
    {
        for (int i = 0; i < 4; ++i)
            ExtGlyphTableEntry(GlyphEntryOf(i)) = m_saved[i];
    }
private:
    CExtGlyphBitmap m_saved[4];
};

// Returns the live table entry, so while a GlyphTableScope exists this is the test glyph and not
// the built-in one.
const CExtGlyphBitmap& Glyph(int nEntry)
{
    return ExtGlyphTableEntry(nEntry);
}

// The glyph centred in a content rectangle.
RECT GlyphRect(const CExtGlyphBitmap& glyph, const RECT& rc)
{
    // The halves round down. The 7 x 3 glyph in kRect gets x = 10 + 23 / 2 = 21 and y = 10 + 17 /
    // 2 = 18, which gives (21, 18)-(28, 21).
    const int x = rc.left + (rc.right - rc.left - glyph.GetWidth()) / 2;
    const int y = rc.top + (rc.bottom - rc.top - glyph.GetHeight()) / 2;
    return RECT{ x, y, x + glyph.GetWidth(), y + glyph.GetHeight() };
}

// True when exactly the glyph's set pixels carry the colour at its place.
bool GlyphPixelsAre(const PixelCanvas& canvas, const CExtGlyphBitmap& glyph, const RECT& rcGlyph,
                    COLORREF clr)
{
    // The comparison works both ways: a set pixel without the colour fails, and so does an unset
    // pixel that has it. Pixels outside rcGlyph are not looked at, so callers check the bounds
    // separately.
    for (int y = 0; y < glyph.GetHeight(); ++y)
        for (int x = 0; x < glyph.GetWidth(); ++x)
            if ((glyph.GetPixel(x, y) != 0) != (canvas.At(rcGlyph.left + x, rcGlyph.top + y) == clr))
                return false;
    return true;
}

// Paints with the fixed rectangle and colours of these tests, so callers vary just the type, the
// state and the flags. The result is the painter's own, true when it drew the button.
bool Paint(CExtPaintManager& pm, PixelCanvas& canvas, int nType, bool bPushed, bool bHover,
           bool bFocused, bool bEnabled, DWORD dwFlags = 0)
{
    // Static, so every call passes the same object, which outlives the painting. Its address must
    // not be null, since the painter refuses a null source.
    static SourceInPlaceButtons s_src;
    return pm.PaintInPlaceButton(canvas.dc(), kRect, nType, bPushed, bHover, bFocused, bEnabled,
                                 kFaceInPlaceButtons, kLightInPlaceButtons, kDarkInPlaceButtons, kBackground, kGlyph, dwFlags, &s_src);
}

} // namespace

TEST(InPlaceButtons, NothingWithoutARequestingObject)
{
    TintedManager<CExtPaintManager> pm;
    PixelCanvas canvas(50, 40, kCanvasInPlaceButtons);
    // Hover, focus and enabled are all set here, so the missing source object is what makes the
    // painter return false and leave the canvas alone. The call with a source below shows that the
    // same rectangle does get painted.
    EXPECT_FALSE(pm.PaintInPlaceButton(canvas.dc(), kRect, 0, false, true, true, true, kFaceInPlaceButtons,
                                       kLightInPlaceButtons, kDarkInPlaceButtons, kBackground, kGlyph, 0, nullptr));
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kCanvasInPlaceButtons, RECT{ 0, 0, 50, 40 })));
    EXPECT_TRUE(Paint(pm, canvas, 0, false, false, false, true));
    EXPECT_FALSE(IsZeroRect(canvas.BoundsNot(kCanvasInPlaceButtons, RECT{ 0, 0, 50, 40 })));
}

TEST(InPlaceButtons, FaceFrameAndGlyphByTypeAndState)
{
    // Must exist before Glyph is called below, so that the expected sizes and the painted glyphs
    // come from the same test entries.
    GlyphTableScope glyphs;
    TintedManager<CExtPaintManager> pm;
    struct State { bool bPushed, bHover, bEnabled; };
    const State states[] = {
        { false, false, true }, { false, true, true }, { true, true, true }, { false, false, false },
    };
    for (int nType = 0; nType < 4; ++nType) {
        const CExtGlyphBitmap& glyph = Glyph(GlyphEntryOf(nType));
        for (const State& s : states) {
            const std::string what = "type " + std::to_string(nType) + " pushed " +
                                     std::to_string(s.bPushed) + " enabled " +
                                     std::to_string(s.bEnabled);
            PixelCanvas canvas(50, 40, kCanvasInPlaceButtons);
            EXPECT_TRUE(Paint(pm, canvas, nType, s.bPushed, s.bHover, false, s.bEnabled));
            // The button covers its rectangle and nothing else.
            EXPECT_TRUE(canvas.BoundsNot(kCanvasInPlaceButtons, RECT{ 0, 0, 50, 40 }) == kRect) << what;
            // A 3-D frame, sunken when pushed.
            const COLORREF tl = s.bPushed ? kDarkInPlaceButtons : kLightInPlaceButtons, br = s.bPushed ? kLightInPlaceButtons : kDarkInPlaceButtons;
            EXPECT_EQ(canvas.At(10, 20), tl) << what;
            EXPECT_EQ(canvas.At(25, 10), tl) << what;
            EXPECT_EQ(canvas.At(39, 20), br) << what;
            EXPECT_EQ(canvas.At(25, 29), br) << what;
            // Two pixels in from the corner is inside the frame and clear of every test glyph: the
            // widest, 7 pixels, starts at x = 21.
            EXPECT_EQ(canvas.At(12, 12), kFaceInPlaceButtons) << what;
            // The glyph, one pixel lower when pushed.
            RECT rcContent = kRect;
            // Only the vertical position changes: for type 0 the glyph's top goes from 18 to 19
            // while its left edge stays at 21.
            if (s.bPushed)
                ::OffsetRect(&rcContent, 0, 1);
            const RECT rcGlyph = GlyphRect(glyph, rcContent);
            // The button less one pixel on each side. This keeps the frame, which uses the same
            // light and dark colours as the embossed glyph, out of the bounds measured below.
            const RECT inner = { 11, 11, 39, 29 };
            if (s.bEnabled) {
                EXPECT_TRUE(GlyphPixelsAre(canvas, glyph, rcGlyph, kGlyph)) << what;
                // The bounds equal the full glyph rectangle in spite of the missing corner pixel,
                // because other pixels of its first row and first column are set.
                EXPECT_TRUE(canvas.BoundsOf(kGlyph, inner) == rcGlyph)
                    << what << " " << RectText(canvas.BoundsOf(kGlyph, inner));
            } else {
                // Embossed: the dark glyph in place over a light copy moved by (1, 1).
                EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kGlyph, inner))) << what;
                EXPECT_TRUE(GlyphPixelsAre(canvas, glyph, rcGlyph, kDarkInPlaceButtons)) << what;
                // The dark glyph covers most of the light copy, which shows along the right and
                // bottom edges. The right and bottom bounds, one pixel beyond the dark glyph,
                // therefore prove the shift.
                const RECT light = canvas.BoundsOf(kLightInPlaceButtons, inner);
                EXPECT_EQ(light.right, rcGlyph.right + 1) << what;
                EXPECT_EQ(light.bottom, rcGlyph.bottom + 1) << what;
            }
        }
    }
}

TEST(InPlaceButtons, FlagsHideThePushAndDropDownGlyphs)
{
    GlyphTableScope glyphs;
    TintedManager<CExtPaintManager> pm;
    const RECT inner = { 11, 11, 39, 29 };
    struct Case { int nType; DWORD dwFlags; bool bGlyph; };
    // Flag 0x10000 hides the glyph of type 0 and 0x20000 that of type 1. Each is also tried on the
    // other type, where it must change nothing, and types 2 and 3 keep their glyphs with both
    // flags set.
    const Case cases[] = {
        { 0, 0x10000, false }, { 0, 0x20000, true }, { 1, 0x20000, false }, { 1, 0x10000, true },
        { 2, 0x30000, true }, { 3, 0x30000, true },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(50, 40, kCanvasInPlaceButtons);
        Paint(pm, canvas, c.nType, false, false, false, true, c.dwFlags);
        EXPECT_EQ(!IsZeroRect(canvas.BoundsOf(kGlyph, inner)), c.bGlyph)
            << c.nType << " " << c.dwFlags;
    }
}

TEST(InPlaceButtons, FocusedPushButtonGetsAFocusRectangleThreePixelsInside)
{
    TintedManager<CExtPaintManager> pm;
    SIZE offset = {};
    pm.GetFocusRectOffset(offset);
    for (bool bPushed : { false, true }) {
        // Two paintings that differ in the focus argument alone: any pixel that differs between
        // them belongs to the focus rectangle. Flag 0x10000 leaves the glyph out of both.
        PixelCanvas plain(50, 40, kCanvasInPlaceButtons), focused(50, 40, kCanvasInPlaceButtons);
        Paint(pm, plain, 0, bPushed, false, false, true, 0x10000);
        Paint(pm, focused, 0, bPushed, false, true, true, 0x10000);
        RECT rcFocus = kRect;
        ::InflateRect(&rcFocus, -3, -3);
        // A pushed button's focus rectangle moves up and left for a positive offset, against the
        // direction in which its content moves down.
        if (bPushed)
            ::OffsetRect(&rcFocus, -offset.cx, -offset.cy);
        int nDiffering = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) {
                if (plain.At(x, y) == focused.At(x, y))
                    continue;
                ++nDiffering;
                // On the one-pixel outline of rcFocus: inside the rectangle and on one of its four
                // edge lines. The right and bottom edges are exclusive, hence the - 1.
                const bool bOnFrame = x >= rcFocus.left && x < rcFocus.right && y >= rcFocus.top
                    && y < rcFocus.bottom
                    && (x == rcFocus.left || x == rcFocus.right - 1 || y == rcFocus.top
                        || y == rcFocus.bottom - 1);
                EXPECT_TRUE(bOnFrame) << "pushed " << bPushed << " at " << x << "," << y;
            }
        // The focus rectangle is dotted, so not every outline pixel changes. The outline of a 24 x
        // 14 rectangle has 2 * 24 + 2 * 14 - 4 = 72 pixels, and about half of them is well over
        // 20.
        EXPECT_GT(nDiffering, 20) << "pushed " << bPushed;
    }
    // Other types draw no focus rectangle.
    PixelCanvas plain(50, 40, kCanvasInPlaceButtons), focused(50, 40, kCanvasInPlaceButtons);
    Paint(pm, plain, 1, false, false, false, true);
    Paint(pm, focused, 1, false, false, true, true);
    EXPECT_TRUE(plain.SameAs(focused));
}

TEST(InPlaceButtons, FilterButtonsShowTheirImageAndAFaceOnlyWhenActive)
{
    TintedManager<CExtPaintManager> pm;
    ASSERT_FALSE(pm.GetFilterImage(true).IsEmpty());
    ASSERT_FALSE(pm.GetFilterImage(false).IsEmpty());
    const SIZE size = pm.GetFilterImage(true).GetSize();
    // Centred like the glyphs, with halves rounded down. The size comes from the image for true,
    // and the result bounds the drawing of both types.
    const RECT rcImage = { 10 + (30 - size.cx) / 2, 10 + (20 - size.cy) / 2,
                           10 + (30 - size.cx) / 2 + size.cx, 10 + (20 - size.cy) / 2 + size.cy };
    struct Case { bool bPushed, bHover, bFocused, bEnabled; bool bFace; };
    // The face appears when an enabled button is hovered, focused or pushed. The last case shows
    // that disabled wins: hover and focus together still give the bare image.
    const Case cases[] = {
        { false, false, false, true, false }, { false, true, false, true, true },
        { false, false, true, true, true },   { true, false, false, true, true },
        { false, true, true, false, false },
    };
    for (int nType : { 4, 5 }) {
        for (const Case& c : cases) {
            const std::string what = "type " + std::to_string(nType) + " hover " +
                                     std::to_string(c.bHover) + " focused " +
                                     std::to_string(c.bFocused) + " enabled " +
                                     std::to_string(c.bEnabled);
            PixelCanvas canvas(50, 40, kCanvasInPlaceButtons);
            EXPECT_TRUE(Paint(pm, canvas, nType, c.bPushed, c.bHover, c.bFocused, c.bEnabled));
            if (c.bFace) {
                EXPECT_EQ(canvas.At(10, 20), c.bPushed ? kDarkInPlaceButtons : kLightInPlaceButtons) << what;
                EXPECT_EQ(canvas.At(39, 20), c.bPushed ? kLightInPlaceButtons : kDarkInPlaceButtons) << what;
                EXPECT_EQ(canvas.At(12, 12), kFaceInPlaceButtons) << what;
            } else {
                // Only the image: everything else keeps the canvas colour.
                const RECT drawn = canvas.BoundsNot(kCanvasInPlaceButtons, RECT{ 0, 0, 50, 40 });
                // Checked first, because an empty rectangle would pass the containment test below
                // without any image having been drawn.
                EXPECT_FALSE(IsZeroRect(drawn)) << what;
                RECT rcIn;
                ::IntersectRect(&rcIn, &drawn, &rcImage);
                // The intersection equals the drawn bounds exactly when those bounds lie wholly
                // inside the image rectangle.
                EXPECT_TRUE(rcIn == drawn) << what << " " << RectText(drawn);
            }
        }
    }
    // The two images differ.
    PixelCanvas filter(50, 40, kCanvasInPlaceButtons), clear(50, 40, kCanvasInPlaceButtons);
    // Idle and enabled, so neither painting has a face and the difference can come from the images
    // alone.
    Paint(pm, filter, 4, false, false, false, true);
    Paint(pm, clear, 5, false, false, false, true);
    EXPECT_FALSE(filter.SameAs(clear));
}

namespace {

// Control theming on for the test process (its common controls report version 5, and the
// visual style of the Wine prefix is active), put back afterwards.
class ControlThemingScope
{
public:
    // The old value is saved in the initialiser, before the body overwrites it. The setting sits
    // in the global paint manager holder, so without the destructor it would carry over into later
    // tests.
    ControlThemingScope() : m_dwSaved(g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion)
    {
        g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion = 0x00060000;
    }
    ~ControlThemingScope() { g_PaintManagerHolder.m_UxTheme.m_dwComCtlVersion = m_dwSaved; }

private:
    DWORD m_dwSaved;
};

// A window the visual style is opened for.
class ThemedWindow : public CWnd
{
public:
    ThemedWindow()
    {
        // Created without WS_VISIBLE, so it does not appear on screen; the tests need its handle
        // for opening theme data and its address as the source object.
        Attach(::CreateWindowExA(0, "BUTTON", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr));
    }
    // Detach hands back the handle and clears it in the object first, so the base destructor has
    // no window left to destroy a second time.
    ~ThemedWindow() override { ::DestroyWindow(Detach()); }
};

} // namespace

TEST(InPlaceButtons, ThemedButtonsDrawTheVisualStylePartInTheMappedState)
{
    ControlThemingScope theming;
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    ThemedWindow wnd;
    // These checks stop the test early when no visual style can be opened, instead of letting
    // every comparison below fail. The data is closed again because the loop opens its own for
    // each class.
    ASSERT_TRUE(ux.IsControlThemed(true));
    ASSERT_NE(ux.OpenThemeData(wnd.GetSafeHwnd(), L"BUTTON"), nullptr);
    ux.CloseThemeData();
    GlyphTableScope glyphs;
    TintedManager<CExtPaintManager> pm;
    // The last two members are the expected style states: nButton for type 0 and nOther for types
    // 1 to 3. They differ in the focused case, 5 against 1.
    struct State { bool bPushed, bHover, bFocused, bEnabled; int nButton, nOther; };
    // Push button: 2 hot, 5 focused, 1 normal, 3 pushed, 4 disabled; the others without
    // the focused state.
    const State states[] = {
        { false, false, false, true, 1, 1 }, { false, true, false, true, 2, 2 },
        { false, false, true, true, 5, 1 },  { true, true, false, true, 3, 3 },
        { false, true, true, false, 4, 4 },
    };
    // Indexed by type together with parts: the up and down buttons share the SPIN class and differ
    // by part, 1 and 2.
    const LPCWSTR classes[4] = { L"BUTTON", L"COMBOBOX", L"SPIN", L"SPIN" };
    const int parts[4] = { 1, 1, 1, 2 };
    for (int nType = 0; nType < 4; ++nType) {
        for (const State& s : states) {
            const int nState = nType == 0 ? s.nButton : s.nOther;
            const std::string what = "type " + std::to_string(nType) + " state " +
                                     std::to_string(nState);
            PixelCanvas painted(50, 40, kCanvasInPlaceButtons), expected(50, 40, kCanvasInPlaceButtons);
            EXPECT_TRUE(pm.PaintInPlaceButton(painted.dc(), kRect, nType, s.bPushed, s.bHover,
                                              s.bFocused, s.bEnabled, kFaceInPlaceButtons, kLightInPlaceButtons, kDarkInPlaceButtons,
                                              kBackground, kGlyph, 0, &wnd));
            // The background, the style's part, and only the push button's glyph (the
            // style draws the arrows itself), not moved when pushed.
            HDC hDC = expected.dc().GetSafeHdc();
            // The fill has to come before the style's part, which is drawn over it in the same
            // rectangle.
            HBRUSH hBrush = ::CreateSolidBrush(kBackground);
            ::FillRect(hDC, &kRect, hBrush);
            ::DeleteObject(hBrush);
            ASSERT_NE(ux.OpenThemeData(wnd.GetSafeHwnd(), classes[nType]), nullptr);
            ux.DrawThemeBackground(hDC, parts[nType], nState, &kRect, &kRect);
            ux.CloseThemeData();
            if (nType == 0) {
                const CExtGlyphBitmap& glyph = Glyph(40);
                // The glyph goes over the part, centred in the unmoved kRect even when pushed. The
                // disabled form paints the light copy first, so the dark one covers it where they
                // overlap.
                if (s.bEnabled) {
                    const COLORREF colours[2] = { 0, kGlyph };
                    ExtPaintGlyph(expected.dc(), kRect, glyph, colours);
                } else {
                    const COLORREF light[2] = { 0, kLightInPlaceButtons }, dark[2] = { 0, kDarkInPlaceButtons };
                    RECT rcShadow = kRect;
                    ::OffsetRect(&rcShadow, 1, 1);
                    ExtPaintGlyph(expected.dc(), rcShadow, glyph, light);
                    ExtPaintGlyph(expected.dc(), kRect, glyph, dark);
                }
                // The disabled case is focused too, so its focus rectangle is expected as well.
                // The text and background colours are set first because the dotted pattern of
                // DrawFocusRect depends on them.
                if (s.bFocused) {
                    RECT rcFocus = kRect;
                    ::InflateRect(&rcFocus, -3, -3);
                    if (s.bPushed) {
                        SIZE offset = {};
                        pm.GetFocusRectOffset(offset);
                        ::OffsetRect(&rcFocus, -offset.cx, -offset.cy);
                    }
                    ::SetTextColor(hDC, RGB(0, 0, 0));
                    ::SetBkColor(hDC, RGB(255, 255, 255));
                    ::DrawFocusRect(hDC, &rcFocus);
                }
            }
            // Compares whole canvases, so painting outside the button would fail as well as a
            // wrong part, state or glyph.
            EXPECT_TRUE(painted.SameAs(expected)) << what;
            // Not the classic frame.
            EXPECT_NE(painted.At(12, 12), kFaceInPlaceButtons) << what;
        }
    }
    // The states do look different: normal, pushed and disabled push buttons.
    PixelCanvas normal(50, 40, kCanvasInPlaceButtons), pushed(50, 40, kCanvasInPlaceButtons), disabled(50, 40, kCanvasInPlaceButtons);
    // Flag 0x10000 removes the glyph and no button is focused, so any difference between the three
    // comes from the style's part in its state.
    pm.PaintInPlaceButton(normal.dc(), kRect, 0, false, false, false, true, kFaceInPlaceButtons, kLightInPlaceButtons, kDarkInPlaceButtons,
                          kBackground, kGlyph, 0x10000, &wnd);
    pm.PaintInPlaceButton(pushed.dc(), kRect, 0, true, false, false, true, kFaceInPlaceButtons, kLightInPlaceButtons, kDarkInPlaceButtons,
                          kBackground, kGlyph, 0x10000, &wnd);
    pm.PaintInPlaceButton(disabled.dc(), kRect, 0, false, false, false, false, kFaceInPlaceButtons, kLightInPlaceButtons,
                          kDarkInPlaceButtons, kBackground, kGlyph, 0x10000, &wnd);
    EXPECT_FALSE(normal.SameAs(pushed));
    EXPECT_FALSE(normal.SameAs(disabled));
}
