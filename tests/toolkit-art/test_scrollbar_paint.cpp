// Scroll-bar paint records: part geometry (normal, whole range visible, disabled, shorter
// than both arrows), the record built from a real scroll-bar window, the hit-test order,
// the skin state fallback chain, the strip loaders and skinned painting.
#include <gtest/gtest.h>

#include "ExtPaintManager.h"
#include "ExtScrollBarPaint.h"
#include "ExtPaintShared.h"
#include "PaintTestSupport.h"

#include <vector>

namespace {

std::vector<int> RectScrollbarPaint(const RECT& rc)
{
    if (::IsRectEmpty(&rc))
        return {};
    return {rc.left, rc.top, rc.right, rc.bottom};
}

SCROLLINFO InfoScrollbarPaint(int nMin, int nMax, UINT nPage, int nPos)
{
    return MakeScrollInfo(nMin, nMax, nPage, nPos);
}

struct Geometry
{
    std::vector<int> first, second, thumb, before, after, track;
};

Geometry Of(const PAINTSCROLLBARDATA& d)
{
    return {RectScrollbarPaint(d.m_rcArrowFirst), RectScrollbarPaint(d.m_rcArrowSecond), RectScrollbarPaint(d.m_rcThumb), RectScrollbarPaint(d.m_rcPageBefore),
            RectScrollbarPaint(d.m_rcPageAfter), RectScrollbarPaint(d.m_rcTrack)};
}

void ExpectGeometry(const Geometry& e, const PAINTSCROLLBARDATA& d, const char* what)
{
    const Geometry g = Of(d);
    EXPECT_EQ(e.first, g.first) << what;
    EXPECT_EQ(e.second, g.second) << what;
    EXPECT_EQ(e.thumb, g.thumb) << what;
    EXPECT_EQ(e.before, g.before) << what;
    EXPECT_EQ(e.after, g.after) << what;
    EXPECT_EQ(e.track, g.track) << what;
}

} // namespace

TEST(ScrollBarGeometry, PartsAlongTheAxis)
{
    const RECT rcH = {0, 0, 200, 17};
    struct Row
    {
        const char* what;
        RECT rc;
        bool bHorizontal, bEnabled;
        SCROLLINFO si;
        int nArrow, nMinThumb;
        Geometry expected;
    };
    const Row rows[] = {
        // Page 10 of 0..99 at the start: thumb MulDiv(166, 10, 99) = 17 long.
        {"start", rcH, true, true, InfoScrollbarPaint(0, 99, 10, 0), 17, 8,
         {{0, 0, 17, 17}, {183, 0, 200, 17}, {17, 0, 34, 17}, {}, {34, 0, 183, 17}, {17, 0, 183, 17}}},
        // Position 45 of extent 90: moved by MulDiv(149, 45, 90) = 75.
        {"middle", rcH, true, true, InfoScrollbarPaint(0, 99, 10, 45), 17, 8,
         {{0, 0, 17, 17}, {183, 0, 200, 17}, {92, 0, 109, 17}, {17, 0, 92, 17}, {109, 0, 183, 17}, {17, 0, 183, 17}}},
        // At the end: no page after the thumb.
        {"end", rcH, true, true, InfoScrollbarPaint(0, 99, 10, 90), 17, 8,
         {{0, 0, 17, 17}, {183, 0, 200, 17}, {166, 0, 183, 17}, {17, 0, 166, 17}, {}, {17, 0, 183, 17}}},
        // The minimum is subtracted first.
        {"offset range", rcH, true, true, InfoScrollbarPaint(100, 199, 10, 145), 17, 8,
         {{0, 0, 17, 17}, {183, 0, 200, 17}, {92, 0, 109, 17}, {17, 0, 92, 17}, {109, 0, 183, 17}, {17, 0, 183, 17}}},
        // No page: the thumb is as long as an arrow.
        {"no page", rcH, true, true, InfoScrollbarPaint(0, 10, 0, 5), 17, 0,
         {{0, 0, 17, 17}, {183, 0, 200, 17}, {85, 0, 102, 17}, {17, 0, 85, 17}, {102, 0, 183, 17}, {17, 0, 183, 17}}},
        // A short page gets the minimum thumb length.
        {"minimum thumb", rcH, true, true, InfoScrollbarPaint(0, 999, 1, 0), 17, 8,
         {{0, 0, 17, 17}, {183, 0, 200, 17}, {17, 0, 25, 17}, {}, {25, 0, 183, 17}, {17, 0, 183, 17}}},
        // Disabled: no thumb and no pages, only arrows and track.
        {"disabled", rcH, true, false, InfoScrollbarPaint(0, 99, 10, 45), 17, 8,
         {{0, 0, 17, 17}, {183, 0, 200, 17}, {}, {}, {}, {17, 0, 183, 17}}},
        // Shorter than both arrows: they share the bar at its middle.
        {"short", RECT{0, 0, 20, 17}, true, true, InfoScrollbarPaint(0, 99, 10, 45), 17, 8,
         {{0, 0, 10, 17}, {10, 0, 20, 17}, {}, {}, {}, {}}},
        // Too short for a thumb (inner length 5): arrows and track only.
        {"no room", RECT{0, 0, 39, 17}, true, true, InfoScrollbarPaint(0, 99, 10, 45), 17, 8,
         {{0, 0, 17, 17}, {22, 0, 39, 17}, {}, {}, {}, {17, 0, 22, 17}}},
        {"vertical", RECT{0, 0, 17, 200}, false, true, InfoScrollbarPaint(0, 99, 10, 45), 17, 8,
         {{0, 0, 17, 17}, {0, 183, 17, 200}, {0, 92, 17, 109}, {0, 17, 17, 92}, {0, 109, 17, 183}, {0, 17, 17, 183}}},
    };
    for (const Row& r : rows)
    {
        PAINTSCROLLBARDATA d;
        d.MeasureParts(r.rc, r.bHorizontal, r.bEnabled, r.si, r.nArrow, r.nMinThumb);
        ExpectGeometry(r.expected, d, r.what);
        EXPECT_EQ(r.bHorizontal, d.IsHorizontal()) << r.what;
        EXPECT_EQ(r.bEnabled, d.IsEnabled()) << r.what;
    }
}

TEST(ScrollBarGeometry, WholeRangeVisibleAddsOneStep)
{
    PAINTSCROLLBARDATA d;
    d.MeasureParts(RECT{0, 0, 200, 17}, true, true, InfoScrollbarPaint(0, 99, 100, 0), 17, 8);
    EXPECT_EQ(100, d.m_si.nMax);
    EXPECT_EQ(0, d.m_si.nPos);
    // Page 99 of 0..99: one step more, so the thumb fills 99 of 100 steps.
    d.MeasureParts(RECT{0, 0, 200, 17}, true, true, InfoScrollbarPaint(0, 99, 99, 1), 17, 8);
    EXPECT_EQ(100, d.m_si.nMax);
    EXPECT_EQ(2, d.m_si.nPos);
    EXPECT_EQ(2, d.m_si.nTrackPos);
    // Thumb MulDiv(166, 99, 100) = 164 long, moved by MulDiv(2, 2, 2) = 2.
    EXPECT_EQ(std::vector<int>({19, 0, 183, 17}), RectScrollbarPaint(d.m_rcThumb));
    EXPECT_EQ(std::vector<int>({17, 0, 19, 17}), RectScrollbarPaint(d.m_rcPageBefore));
    EXPECT_TRUE(RectScrollbarPaint(d.m_rcPageAfter).empty());
    // A disabled bar keeps zero values.
    d.MeasureParts(RECT{0, 0, 200, 17}, true, false, InfoScrollbarPaint(0, 99, 100, 50), 17, 8);
    EXPECT_EQ(0, d.m_si.nMax);
    EXPECT_EQ(0, d.m_si.nPos);
}

TEST(ScrollBarHitTest, OrderOfTheParts)
{
    PAINTSCROLLBARDATA d;
    d.MeasureParts(RECT{0, 0, 200, 17}, true, true, InfoScrollbarPaint(0, 99, 10, 45), 17, 8);
    struct Row { POINT pt; int nPart; };
    const Row rows[] = {{{5, 5}, 1}, {{190, 5}, 2}, {{100, 5}, 3}, {{50, 5}, 4},
                        {{150, 5}, 5}, {{100, 20}, -1}, {{-1, 5}, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(r.nPart, d.HitTest(r.pt)) << r.pt.x << "," << r.pt.y;
    // Overlapping rectangles: arrows before the thumb, the thumb before the pages.
    d.m_rcThumb = RECT{0, 0, 40, 17};
    EXPECT_EQ(1, d.HitTest(POINT{5, 5}));
    EXPECT_EQ(3, d.HitTest(POINT{30, 5}));
    d.m_rcPageAfter = RECT{0, 0, 200, 17};
    EXPECT_EQ(2, d.HitTest(POINT{190, 5}));
    EXPECT_EQ(4, d.HitTest(POINT{60, 5}));   // page before ahead of page after
    EXPECT_EQ(5, d.HitTest(POINT{150, 5}));
    EXPECT_EQ(5, d.UpdateHitPart(POINT{150, 5}));
    EXPECT_EQ(5, d.m_nHitPart);
    EXPECT_EQ(std::vector<int>({0, 0, 200, 17}), RectScrollbarPaint(d.GetHitPartRect()));
    EXPECT_TRUE(RectScrollbarPaint(d.GetPartRect(7)).empty());
    // An empty bar hits nothing.
    PAINTSCROLLBARDATA empty;
    EXPECT_EQ(-1, empty.HitTest(POINT{0, 0}));
    EXPECT_EQ(0x08, empty.m_nFlags);
}

namespace {

class TestScrollBar : public CWnd, public CExtScrollBarGeometrySource
{
public:
    int ScrollBarGetOrientation() override { return m_nOrientation; }
    int ScrollBarGetArrowSize(bool) override { return 17; }
    int ScrollBarGetMinThumbLength(bool) override { return 8; }
    int m_nOrientation = 0;
};

} // namespace

TEST(ScrollBarGeometry, RecordOfARealScrollBar)
{
    TestScrollBar bar;
    ASSERT_TRUE(bar.CreateEx(0, "SCROLLBAR", "", WS_POPUP | SBS_HORZ, CRect(0, 0, 200, 17),
                             nullptr, 0));
    SCROLLINFO si = InfoScrollbarPaint(100, 199, 10, 145);
    ::SetScrollInfo(bar.GetSafeHwnd(), SB_CTL, &si, FALSE);
    {
        PAINTSCROLLBARDATA d(&bar, true, 3, 7);
        EXPECT_EQ(0x0F, d.m_nFlags);
        EXPECT_EQ(3, d.m_nHitPart);
        EXPECT_EQ(7, d.m_lParam);
        EXPECT_EQ(99, d.m_si.nMax);
        EXPECT_EQ(45, d.m_si.nPos);
        ExpectGeometry({{0, 0, 17, 17}, {183, 0, 200, 17}, {92, 0, 109, 17}, {17, 0, 92, 17},
                        {109, 0, 183, 17}, {17, 0, 183, 17}},
                       d, "window");
    }
    bar.EnableWindow(FALSE);
    {
        PAINTSCROLLBARDATA d(&bar, false, -1, 0);
        EXPECT_EQ(0x09, d.m_nFlags);
        EXPECT_TRUE(RectScrollbarPaint(d.m_rcThumb).empty());
        EXPECT_EQ(std::vector<int>({17, 0, 183, 17}), RectScrollbarPaint(d.m_rcTrack));
    }
    // An orientation the record does not know: nothing measured.
    bar.m_nOrientation = 7;
    {
        PAINTSCROLLBARDATA d(&bar, false, -1, 0);
        EXPECT_TRUE(RectScrollbarPaint(d.m_rcBar).empty());
        EXPECT_TRUE(RectScrollbarPaint(d.m_rcArrowFirst).empty());
    }
    bar.DestroyWindow();
}

TEST(ScrollBarSkin, StateFallbackChain)
{
    SCROLLBARSKINDATA skin;
    auto put = [&](int nState, int nSlot, COLORREF clrImage, RECT rcMargins, COLORREF clrBack) {
        const int i = SCROLLBARSKINDATA::Index(nState, nSlot);
        if (clrImage != COLORREF(-1))
            skin.m_arrPartImages[i].CreateFilled(clrImage, SIZE{4, 4});
        skin.m_arrPartMargins[i] = rcMargins;
        skin.m_arrPartBackground[i] = clrBack;
    };
    put(0, __ESBP_THUMB, RGB(10, 0, 0), RECT{1, 1, 1, 1}, RGB(1, 1, 1));
    put(2, __ESBP_THUMB, RGB(20, 0, 0), RECT{2, 2, 2, 2}, COLORREF(-1));
    put(3, __ESBP_THUMB, COLORREF(-1), RECT{3, 3, 3, 3}, RGB(3, 3, 3));
    put(4, __ESBP_THUMB, COLORREF(-1), RECT{4, 4, 4, 4}, COLORREF(-1));
    struct Row { int nState; COLORREF clrImage; int nMargin; COLORREF clrBack; };
    const Row rows[] = {
        {4, RGB(20, 0, 0), 2, RGB(3, 3, 3)},   // 4 -> 3 -> 2, colour first met at 3
        {3, RGB(20, 0, 0), 2, RGB(3, 3, 3)},
        {2, RGB(20, 0, 0), 2, COLORREF(-1)},
        {1, RGB(10, 0, 0), 1, RGB(1, 1, 1)},   // 1 -> 0
        {0, RGB(10, 0, 0), 1, RGB(1, 1, 1)},
    };
    for (const Row& r : rows)
    {
        RECT rc = {-1, -1, -1, -1};
        COLORREF clr = 0x12345678;
        CExtBitmap& bmp = skin.GetPartImage(r.nState, __ESBP_THUMB, &rc, &clr);
        ASSERT_FALSE(bmp.IsEmpty()) << r.nState;
        EXPECT_EQ(r.clrImage, bmp.GetPixelColor(1, 1)) << r.nState;
        EXPECT_EQ(r.nMargin, rc.left) << r.nState;
        EXPECT_EQ(r.clrBack, clr) << r.nState;
    }
    // A slot without any image down to disabled: the empty image of state 0.
    RECT rc;
    COLORREF clr;
    EXPECT_TRUE(skin.GetPartImage(4, __ESBP_TRACK, &rc, &clr).IsEmpty());
    EXPECT_EQ(COLORREF(-1), clr);
    skin.Reset();
    EXPECT_TRUE(skin.GetPartImage(0, __ESBP_THUMB).IsEmpty());
    EXPECT_EQ(COLORREF(-1), skin.m_clrZoomLineDarkEnabled);
}

TEST(ScrollBarSkin, StripLoadersFillTheStates)
{
    // The gallery strip of the native theme stands in for a strip of four 21-pixel rows;
    // cut in three it gives rows of 28 pixels.
    SCROLLBARSKINDATA skin;
    ASSERT_TRUE(skin.LoadSkin(29978, 29978, 29978, RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3),
                              RGB(4, 4, 4)));
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(28, skin.m_arrPartImages[SCROLLBARSKINDATA::Index(s, __ESBP_THUMB)].GetSize().cy) << s;
    CExtBitmap& normal = skin.m_arrPartImages[SCROLLBARSKINDATA::Index(2, __ESBP_ARROW_FIRST)];
    CExtBitmap& copy = skin.m_arrPartImages[SCROLLBARSKINDATA::Index(1, __ESBP_ARROW_FIRST)];
    CExtBitmap& disabled = skin.m_arrPartImages[SCROLLBARSKINDATA::Index(0, __ESBP_ARROW_FIRST)];
    BYTE a1 = 0, a0 = 0;
    EXPECT_EQ(normal.GetPixelColor(11, 10), copy.GetPixelColor(11, 10));
    const COLORREF grey = disabled.GetPixelColor(11, 10, &a0);
    normal.GetPixelColor(11, 10, &a1);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_LT(a0, a1);
    EXPECT_EQ(RGB(2, 2, 2), skin.m_clrZoomLineDarkEnabled);
    // Rotated thumbs for a bar docked at the left: 28 x 22 becomes 22 x 28 ... turned.
    ASSERT_TRUE(skin.LoadSkin(29978, 29978, 29978, 0, 0, 0, 0, 0xE81C));
    EXPECT_EQ(28, skin.m_arrPartImages[SCROLLBARSKINDATA::Index(3, __ESBP_THUMB)].GetSize().cx);
    EXPECT_EQ(22, skin.m_arrPartImages[SCROLLBARSKINDATA::Index(3, __ESBP_ARROW_FIRST)].GetSize().cx);
    // Dimmed: the normal state is grey too.
    ASSERT_TRUE(skin.LoadSkinDimmed(29978, 29978, 29978, 0, 0, 0, 0));
    const COLORREF dimmed = skin.m_arrPartImages[SCROLLBARSKINDATA::Index(2, __ESBP_THUMB)].GetPixelColor(11, 10);
    EXPECT_EQ(GetRValue(dimmed), GetBValue(dimmed));
    // A missing strip leaves the table empty.
    EXPECT_FALSE(skin.LoadSkin(29978, 1, 29978, 0, 0, 0, 0));
    EXPECT_TRUE(skin.m_arrPartImages[SCROLLBARSKINDATA::Index(2, __ESBP_THUMB)].IsEmpty());
}

TEST(ScrollBarSkin, PaintsTheStateOfEachPart)
{
    ReadyManager<CExtPaintManager> pm;
    SCROLLBARSKINDATA skin;
    auto fill = [&](int nState, int nSlot, COLORREF clr) {
        skin.m_arrPartImages[SCROLLBARSKINDATA::Index(nState, nSlot)].CreateFilled(clr, SIZE{6, 6});
    };
    fill(1, __ESBP_TRACK, RGB(0, 0, 200));
    fill(2, __ESBP_TRACK, RGB(0, 0, 210));
    fill(1, __ESBP_ARROW_FIRST, RGB(0, 100, 0));
    fill(1, __ESBP_ARROW_SECOND, RGB(0, 110, 0));
    fill(1, __ESBP_THUMB, RGB(120, 0, 0));
    fill(3, __ESBP_THUMB, RGB(130, 0, 0));
    fill(4, __ESBP_ARROW_SECOND, RGB(0, 140, 0));
    skin.m_arrPartBackground[SCROLLBARSKINDATA::Index(4, __ESBP_PAGE_BEFORE)] = RGB(9, 9, 9);
    PixelCanvas canvas(200, 17, RGB(255, 255, 255));
    PAINTSCROLLBARDATA d;
    d.MeasureParts(RECT{0, 0, 200, 17}, true, true, InfoScrollbarPaint(0, 99, 10, 45), 17, 8);
    d.PaintSkinned(canvas.dc(), &pm.pm, &skin, 255);
    EXPECT_EQ(RGB(0, 100, 0), canvas.At(8, 8));
    EXPECT_EQ(RGB(0, 110, 0), canvas.At(190, 8));
    EXPECT_EQ(RGB(120, 0, 0), canvas.At(100, 8));
    EXPECT_EQ(RGB(0, 0, 200), canvas.At(50, 8));
    // Thumb hovered: the bar is hovered too (state 2 for the track).
    d.m_nHitPart = 3;
    d.PaintSkinned(canvas.dc(), &pm.pm, &skin, 255);
    EXPECT_EQ(RGB(130, 0, 0), canvas.At(100, 8));
    EXPECT_EQ(RGB(0, 0, 210), canvas.At(50, 8));
    // Second arrow pressed; the page before pressed fills with its colour.
    d.m_nFlags |= 0x04;
    d.m_nHitPart = 2;
    d.PaintSkinned(canvas.dc(), &pm.pm, &skin, 255);
    EXPECT_EQ(RGB(0, 140, 0), canvas.At(190, 8));
    d.m_nHitPart = 4;
    canvas.Fill(RGB(255, 255, 255));
    d.PaintSkinned(canvas.dc(), &pm.pm, &skin, 255);
    EXPECT_EQ(RGB(9, 9, 9), canvas.At(50, 8));
    // Disabled: state 0 has no image, nothing falls back below it.
    canvas.Fill(RGB(255, 255, 255));
    d.MeasureParts(RECT{0, 0, 200, 17}, true, false, InfoScrollbarPaint(0, 99, 10, 45), 17, 8);
    d.PaintSkinned(canvas.dc(), &pm.pm, &skin, 255);
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(8, 8));
}

TEST(ScrollBarSkin, ExplicitLoaderRowsGlyphsAndColours)
{
    // The gallery strip (rows of 21 pixels) as the part strip, the scroll-button glyphs
    // and skins of the native theme for the other images.
    SCROLLBARSKINDATA skin;
    const RECT rcPart = {3, 3, 3, 3}, rcBack = {1, 2, 3, 4}, rcOuter = {2, 2, 2, 2};
    ASSERT_TRUE(skin.LoadSkinExplicit(29978, 21, 29858, &rcPart, RGB(5, 5, 5), RGB(6, 6, 6),
                                      29858, 29861, 29859, 29862, true, 29857, 29855, &rcBack,
                                      &rcOuter));
    auto img = [&](int s, int slot) -> CExtBitmap& {
        return skin.m_arrPartImages[SCROLLBARSKINDATA::Index(s, slot)];
    };
    CExtBitmap strip;
    ASSERT_TRUE(strip.LoadFromResource(MAKEINTRESOURCEA(29978)));
    // Row 1 (y 21..41): thumb of state 1 and arrows of state 2; rows 2 and 3: states 3, 4.
    struct Row { int nState, nSlot, nRow; };
    const Row rows[] = {{1, __ESBP_THUMB, 1}, {2, __ESBP_ARROW_FIRST, 1},
                        {2, __ESBP_ARROW_SECOND, 1}, {3, __ESBP_ARROW_FIRST, 2},
                        {3, __ESBP_THUMB, 2}, {4, __ESBP_ARROW_SECOND, 3}, {4, __ESBP_THUMB, 3}};
    for (const Row& r : rows)
    {
        CExtBitmap& b = img(r.nState, r.nSlot);
        ASSERT_EQ(21, b.GetSize().cy) << r.nState << "/" << r.nSlot;
        EXPECT_EQ(strip.GetPixelColor(11, r.nRow * 21 + 10), b.GetPixelColor(11, 10))
            << r.nState << "/" << r.nSlot;
        EXPECT_EQ(3, skin.m_arrPartMargins[SCROLLBARSKINDATA::Index(r.nState, r.nSlot)].left);
    }
    // Arrows of a bar the mouse is not over have no image at all; the thumb of state 2
    // comes from state 1.
    EXPECT_TRUE(skin.GetPartImage(1, __ESBP_ARROW_FIRST).IsEmpty());
    EXPECT_TRUE(img(2, __ESBP_THUMB).IsEmpty());
    EXPECT_FALSE(skin.GetPartImage(2, __ESBP_THUMB).IsEmpty());
    // Glyphs of states 1 and 0, turned for a horizontal bar (7 x 6 becomes 6 x 7).
    for (int s : {0, 1})
        for (int slot : {__ESBP_GLYPH_FIRST, __ESBP_GLYPH_SECOND})
        {
            EXPECT_EQ(6, img(s, slot).GetSize().cx) << s << "/" << slot;
            EXPECT_EQ(7, img(s, slot).GetSize().cy) << s << "/" << slot;
        }
    // The gripper whole in states 1, 3 and 4.
    for (int s : {1, 3, 4})
        EXPECT_EQ(7, img(s, __ESBP_GLYPH_THUMB).GetSize().cx) << s;
    EXPECT_TRUE(img(2, __ESBP_GLYPH_THUMB).IsEmpty());
    // Track and pressed pages turned as well: the height of their picture becomes the width.
    CExtBitmap track, pages;
    ASSERT_TRUE(track.LoadFromResource(MAKEINTRESOURCEA(29857)));
    ASSERT_TRUE(pages.LoadFromResource(MAKEINTRESOURCEA(29855)));
    ASSERT_NE(track.GetSize().cx, track.GetSize().cy);
    EXPECT_EQ(track.GetSize().cy, skin.m_bmpBackground.GetSize().cx);
    EXPECT_EQ(track.GetSize().cx, skin.m_bmpBackground.GetSize().cy);
    EXPECT_EQ(pages.GetSize().cy, img(4, __ESBP_PAGE_BEFORE).GetSize().cx);
    EXPECT_EQ(pages.GetSize().cy, img(4, __ESBP_PAGE_AFTER).GetSize().cx);
    // Colours: the background everywhere except the pressed pages.
    EXPECT_EQ(RGB(5, 5, 5), skin.m_arrPartBackground[SCROLLBARSKINDATA::Index(0, __ESBP_TRACK)]);
    EXPECT_EQ(RGB(5, 5, 5), skin.m_arrPartBackground[SCROLLBARSKINDATA::Index(4, __ESBP_THUMB)]);
    EXPECT_EQ(RGB(6, 6, 6), skin.m_arrPartBackground[SCROLLBARSKINDATA::Index(4, __ESBP_PAGE_BEFORE)]);
    EXPECT_EQ(RGB(6, 6, 6), skin.m_arrPartBackground[SCROLLBARSKINDATA::Index(4, __ESBP_PAGE_AFTER)]);
    EXPECT_EQ(RGB(5, 5, 5), skin.m_arrPartBackground[SCROLLBARSKINDATA::Index(3, __ESBP_PAGE_AFTER)]);
    EXPECT_EQ(4, skin.m_rcBackgroundMargins.bottom);
    EXPECT_EQ(2, skin.m_rcOuterMargins.left);
}

TEST(ScrollBarSkin, OuterMarginsShrinkArrowsAndThumb)
{
    ReadyManager<CExtPaintManager> pm;
    SCROLLBARSKINDATA skin;
    skin.m_arrPartImages[SCROLLBARSKINDATA::Index(1, __ESBP_ARROW_FIRST)].CreateFilled(RGB(0, 100, 0), SIZE{4, 4});
    skin.m_arrPartImages[SCROLLBARSKINDATA::Index(1, __ESBP_THUMB)].CreateFilled(RGB(120, 0, 0), SIZE{4, 4});
    skin.m_rcOuterMargins = RECT{2, 3, 2, 3};
    PixelCanvas canvas(200, 17, RGB(255, 255, 255));
    PAINTSCROLLBARDATA d;
    d.MeasureParts(RECT{0, 0, 200, 17}, true, true, InfoScrollbarPaint(0, 99, 10, 45), 17, 8);
    d.PaintSkinned(canvas.dc(), &pm.pm, &skin, 255);
    // First arrow: in by 2 at the left, 3 at top and bottom, not at its track side.
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(1, 8));
    EXPECT_EQ(RGB(0, 100, 0), canvas.At(2, 8));
    EXPECT_EQ(RGB(0, 100, 0), canvas.At(16, 8));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(8, 2));
    EXPECT_EQ(RGB(0, 100, 0), canvas.At(8, 3));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(8, 14));
    // Thumb: only the sides along the axis.
    EXPECT_EQ(RGB(120, 0, 0), canvas.At(92, 8));
    EXPECT_EQ(RGB(120, 0, 0), canvas.At(108, 8));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(100, 2));
    EXPECT_EQ(RGB(120, 0, 0), canvas.At(100, 3));
}

namespace {

class TestZoomBar : public TestScrollBar
{
public:
    bool ScrollBarIsZoom() override { return true; }
};

} // namespace

TEST(ScrollBarZoom, RoundButtonsWithShadedRingsAndSigns)
{
    ReadyManager<CExtPaintManager> pm;
    TestZoomBar bar;
    ASSERT_TRUE(bar.CreateEx(0, "SCROLLBAR", "", WS_POPUP | SBS_HORZ, CRect(0, 0, 200, 17),
                             nullptr, 0));
    SCROLLINFO si = InfoScrollbarPaint(0, 99, 10, 45);
    ::SetScrollInfo(bar.GetSafeHwnd(), SB_CTL, &si, FALSE);
    const COLORREF c20 = pm.pm.LookupColor(COLOR_BTNHIGHLIGHT);
    const COLORREF c21 = pm.pm.LookupColor(COLOR_3DDKSHADOW);
    const COLORREF c16 = pm.pm.LookupColor(COLOR_BTNSHADOW);
    const COLORREF c18 = pm.pm.LookupColor(COLOR_BTNTEXT);
    const double top = -3.14159265358979 / 2, bottom = 3.14159265358979 / 2;
    // The second arrow (183..200) is a circle of radius 8 around (191, 8), the first
    // (0..17) one around (8, 8).
    struct Row { int nHit; bool bPressed; COLORREF clrFill; bool bSwapped; };
    const Row rows[] = {
        {-1, false, pm.pm.LookupColor(COLOR_BTNFACE), false},
        {2, false, BrushColor(pm.pm.GetMixedBrush(4)), false},
        {2, true, BrushColor(pm.pm.GetMixedBrush(6)), true},
    };
    for (const Row& r : rows)
    {
        PixelCanvas canvas(200, 17, RGB(1, 2, 3));
        PAINTSCROLLBARDATA d(&bar, r.bPressed, r.nHit, 0);
        d.Paint(canvas.dc(), &pm.pm);
        const COLORREF outerLight = r.bSwapped ? c21 : c20, outerDark = r.bSwapped ? c20 : c21;
        const COLORREF innerLight = r.bSwapped ? c16 : c20, innerDark = r.bSwapped ? c20 : c16;
        SCOPED_TRACE(testing::Message() << "hit " << r.nHit << " pressed " << r.bPressed);
        EXPECT_EQ(ShadedEllipseColorAt(top, outerLight, outerDark), canvas.At(191, 0));
        EXPECT_EQ(ShadedEllipseColorAt(top, innerLight, innerDark), canvas.At(191, 1));
        EXPECT_EQ(ShadedEllipseColorAt(bottom, outerLight, outerDark), canvas.At(191, 16));
        EXPECT_EQ(ShadedEllipseColorAt(bottom, innerLight, innerDark), canvas.At(191, 15));
        // Face inside the rings, off the sign.
        EXPECT_EQ(r.clrFill, canvas.At(187, 11));
        // Plus: both bars three pixels each side of the centre; minus: the level bar only.
        for (int i = -3; i <= 3; ++i)
        {
            EXPECT_EQ(c18, canvas.At(191 + i, 8));
            EXPECT_EQ(c18, canvas.At(191, 8 + i));
            EXPECT_EQ(c18, canvas.At(8 + i, 8));
        }
        EXPECT_NE(c18, canvas.At(191 + 4, 8));
        EXPECT_NE(c18, canvas.At(8, 6));
        // The first arrow is at rest in every row.
        EXPECT_EQ(ShadedEllipseColorAt(top, c20, c21), canvas.At(8, 0));
        EXPECT_EQ(pm.pm.LookupColor(COLOR_BTNFACE), canvas.At(4, 11));
    }
    {
        // Thumb at the start: the track (17..183) shows its line through the middle and
        // the tick at its centre, each in colour 16 with a colour 20 copy one pixel right
        // and down, on the colour 1000 background.
        si = InfoScrollbarPaint(0, 99, 10, 0);
        ::SetScrollInfo(bar.GetSafeHwnd(), SB_CTL, &si, FALSE);
        PixelCanvas canvas(200, 17, RGB(1, 2, 3));
        PAINTSCROLLBARDATA d(&bar, false, -1, 0);
        d.Paint(canvas.dc(), &pm.pm);
        EXPECT_EQ(c16, canvas.At(60, 8));
        EXPECT_EQ(c20, canvas.At(60, 9));
        EXPECT_EQ(pm.pm.LookupColor(1000), canvas.At(60, 7));
        EXPECT_EQ(pm.pm.LookupColor(1000), canvas.At(60, 10));
        // The light copy of the line crosses the tick.
        for (int y = 5; y < 12; ++y)
            EXPECT_EQ(y == 9 ? c20 : c16, canvas.At(100, y)) << y;
        EXPECT_EQ(c20, canvas.At(101, 12));
        EXPECT_EQ(pm.pm.LookupColor(1000), canvas.At(100, 13));
    }
    bar.DestroyWindow();
}
