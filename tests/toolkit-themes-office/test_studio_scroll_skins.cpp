// The Visual Studio 2010 look's scroll-bar skins: four records, one per orientation and set,
// each a whole skin the look builds with its colours; never in high contrast or for a zoom
// bar. Bars are painted through their paint record into memory and read back.
#include <gtest/gtest.h>

#include "CExtScrollBar.h"
#include "ExtPaintManagerOffice.h"
#include "ExtScrollBarPaint.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace {

// The look's colours the skins are made of.
const COLORREF kSkinHighlight = RGB(233, 236, 238), kSkinFace = RGB(216, 222, 230);
const COLORREF kSkinFrameLine = RGB(133, 145, 162), kSkinHotBorder = RGB(229, 195, 101);
const COLORREF kSkinText = RGB(27, 41, 62), kSkinGreyText = RGB(144, 144, 144);
const COLORREF kSkinTabFaceLight = RGB(202, 211, 226), kSkinTabFaceDark = RGB(176, 187, 207);
const COLORREF kSkinPressed = RGB(255, 232, 166);

// A bar 17 pixels thick and 160 long, arrows of 17, range 0..99 with a page of 20 at 40 (a
// disabled bar has no range, as its window reports none).
PAINTSCROLLBARDATA SkinBar(bool bHorizontal, bool bEnabled, bool bAlternate, int nHitPart,
                           bool bPressed)
{
    PAINTSCROLLBARDATA data;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (bEnabled) {
        si.nMax = 99;
        si.nPage = 20;
        si.nPos = si.nTrackPos = 40;
    }
    const RECT rc = bHorizontal ? RECT{ 0, 0, 160, 17 } : RECT{ 0, 0, 17, 160 };
    data.MeasureParts(rc, bHorizontal, bEnabled, si, 17, 8);
    data.m_nFlags = static_cast<BYTE>((bHorizontal ? 0x01 : 0) | (bEnabled ? 0x02 : 0)
                                      | (bPressed ? 0x04 : 0) | (bAlternate ? 0x08 : 0));
    data.m_nHitPart = nHitPart;
    return data;
}

bool SkinBetween(COLORREF c, COLORREF a, COLORREF b)
{
    auto in = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
    return in(GetRValue(c), GetRValue(a), GetRValue(b)) && in(GetGValue(c), GetGValue(a), GetGValue(b))
        && in(GetBValue(c), GetBValue(a), GetBValue(b));
}

std::string SkinHex(COLORREF clr)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return buf;
}

// A point at the middle of a rectangle.
POINT SkinMiddle(const RECT& rc)
{
    return POINT{ (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
}

} // namespace

TEST(StudioScrollSkins, FourRecordsByOrientationAndSetEachAWholeSkin)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    CExtScrollBar bar;
    // The toolkit's bars ask for the alternate set: it lies on the light highlight colour,
    // the other set on the face colour.
    struct Case { bool bHorizontal, bAlternate; COLORREF clrTrack; };
    const Case cases[] = { { true, true, kSkinHighlight }, { false, true, kSkinHighlight },
                           { true, false, kSkinFace }, { false, false, kSkinFace } };
    std::set<const SCROLLBARSKINDATA*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bHorizontal ? "horizontal" : "vertical")
                     + (c.bAlternate ? ", alternate set" : ", other set"));
        SCROLLBARSKINDATA* pSkin = pm.GetScrollBarSkinData(c.bHorizontal, &bar, 0, c.bAlternate);
        ASSERT_NE(nullptr, pSkin);
        EXPECT_TRUE(pSkin >= &pm.m_arrScrollBarSkins[0] && pSkin <= &pm.m_arrScrollBarSkins[3]);
        EXPECT_EQ(pSkin, pm.GetScrollBarSkinData(c.bHorizontal, &bar, 7, c.bAlternate));
        seen.insert(pSkin);

        // Painted through the bar's record, which asks the look for the skin itself.
        PAINTSCROLLBARDATA data = SkinBar(c.bHorizontal, true, c.bAlternate, __ESBH_NOWHERE, false);
        ASSERT_FALSE(::IsRectEmpty(&data.m_rcThumb));
        PixelCanvas canvas(160, 160, RGB(1, 2, 3));
        data.Paint(canvas.dc(), &pm);
        // The track shows the set's colour on both sides of the thumb.
        for (const RECT* pPage : { &data.m_rcPageBefore, &data.m_rcPageAfter }) {
            const POINT pt = SkinMiddle(*pPage);
            EXPECT_EQ(SkinHex(c.clrTrack), SkinHex(canvas.At(pt.x, pt.y)));
        }
        // The thumb keeps one pixel off the bar's long edges: its frame line runs one pixel in,
        // and across its middle the light tab-face gradient.
        const POINT ptThumb = SkinMiddle(data.m_rcThumb);
        if (c.bHorizontal) {
            EXPECT_EQ(SkinHex(c.clrTrack), SkinHex(canvas.At(ptThumb.x, 0)));
            EXPECT_EQ(SkinHex(kSkinFrameLine), SkinHex(canvas.At(ptThumb.x, 1)));
            EXPECT_EQ(SkinHex(kSkinFrameLine), SkinHex(canvas.At(ptThumb.x, 15)));
            EXPECT_EQ(SkinHex(kSkinFrameLine), SkinHex(canvas.At(data.m_rcThumb.left, 8)));
        } else {
            EXPECT_EQ(SkinHex(c.clrTrack), SkinHex(canvas.At(0, ptThumb.y)));
            EXPECT_EQ(SkinHex(kSkinFrameLine), SkinHex(canvas.At(1, ptThumb.y)));
            EXPECT_EQ(SkinHex(kSkinFrameLine), SkinHex(canvas.At(15, ptThumb.y)));
            EXPECT_EQ(SkinHex(kSkinFrameLine), SkinHex(canvas.At(8, data.m_rcThumb.top)));
        }
        EXPECT_TRUE(SkinBetween(canvas.At(ptThumb.x, ptThumb.y), kSkinTabFaceLight, kSkinTabFaceDark))
            << SkinHex(canvas.At(ptThumb.x, ptThumb.y));
        // Each arrow a dark triangle 7 pixels wide and 4 deep on the track colour, which
        // covers the whole bar.
        for (const RECT* pArrow : { &data.m_rcArrowFirst, &data.m_rcArrowSecond }) {
            const RECT rcInk = canvas.BoundsOf(kSkinText, *pArrow);
            EXPECT_EQ(c.bHorizontal ? 4 : 7, rcInk.right - rcInk.left);
            EXPECT_EQ(c.bHorizontal ? 7 : 4, rcInk.bottom - rcInk.top);
            EXPECT_EQ(SkinHex(c.clrTrack), SkinHex(canvas.At(pArrow->left + 2, pArrow->top + 2)));
        }
        const RECT rcOther = canvas.BoundsOf(RGB(1, 2, 3), data.m_rcBar);
        EXPECT_TRUE(::IsRectEmpty(&rcOther)) << "unpainted pixels";
    }
    EXPECT_EQ(4u, seen.size());
}

// What the parts show as the mouse moves over them, presses them, or the bar is disabled.
TEST(StudioScrollSkins, PartsByState)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    const COLORREF kBack = RGB(1, 2, 3);
    // Where a part is read: its border one pixel in from the bar's long edge half way along
    // the part, its face 4 pixels in from its top-left corner (clear of a triangle), or its
    // middle.
    enum { kBorder, kFace, kMiddle };
    struct Case {
        const char* strWhat; int nHitPart; bool bPressed; int nProbePart; int nProbe;
        COLORREF clrExpected;
    };
    const Case cases[] = {
        // A hovered thumb or arrow gets the hot border; a pressed one the pressed face inside it.
        { "thumb hovered", __ESBH_THUMB, false, __ESBH_THUMB, kBorder, kSkinHotBorder },
        { "thumb pressed", __ESBH_THUMB, true, __ESBH_THUMB, kFace, kSkinPressed },
        { "first arrow hovered", __ESBH_ARROW_FIRST, false, __ESBH_ARROW_FIRST, kBorder, kSkinHotBorder },
        { "second arrow pressed", __ESBH_ARROW_SECOND, true, __ESBH_ARROW_SECOND, kFace, kSkinPressed },
        // The mouse elsewhere on the bar leaves the arrows without a face, on the track.
        { "arrow while the thumb is hovered", __ESBH_THUMB, false, __ESBH_ARROW_FIRST, kBorder, kSkinHighlight },
        // A pressed page turns the light tab-face colour; the other page keeps the track.
        { "page pressed", __ESBH_PAGE_AFTER, true, __ESBH_PAGE_AFTER, kMiddle, kSkinTabFaceLight },
        { "other page", __ESBH_PAGE_AFTER, true, __ESBH_PAGE_BEFORE, kMiddle, kSkinHighlight },
        { "page hovered", __ESBH_PAGE_AFTER, false, __ESBH_PAGE_AFTER, kMiddle, kSkinHighlight },
    };
    for (bool bHorizontal : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.strWhat) + (bHorizontal ? ", horizontal" : ", vertical"));
            PAINTSCROLLBARDATA data = SkinBar(bHorizontal, true, true, c.nHitPart, c.bPressed);
            PixelCanvas canvas(160, 160, kBack);
            data.Paint(canvas.dc(), &pm);
            const RECT rcPart = data.GetPartRect(c.nProbePart);
            ASSERT_FALSE(::IsRectEmpty(&rcPart));
            POINT pt = SkinMiddle(rcPart);
            if (c.nProbe == kBorder) {
                if (bHorizontal)
                    pt.y = 1;
                else
                    pt.x = 1;
            } else if (c.nProbe == kFace) {
                pt = POINT{ rcPart.left + 4, rcPart.top + 4 };
            }
            EXPECT_EQ(SkinHex(c.clrExpected), SkinHex(canvas.At(pt.x, pt.y)));
        }
    }
    // A disabled bar: grey triangles on the track colour, no thumb.
    for (bool bHorizontal : { true, false }) {
        PAINTSCROLLBARDATA data = SkinBar(bHorizontal, false, true, __ESBH_NOWHERE, false);
        PixelCanvas canvas(160, 160, kBack);
        data.Paint(canvas.dc(), &pm);
        EXPECT_TRUE(::IsRectEmpty(&data.m_rcThumb));
        const RECT rcInk = canvas.BoundsOf(kSkinGreyText, data.m_rcArrowFirst);
        EXPECT_EQ(bHorizontal ? 4 : 7, rcInk.right - rcInk.left) << bHorizontal;
        const RECT rcDark = canvas.BoundsOf(kSkinText, data.m_rcBar);
        EXPECT_TRUE(::IsRectEmpty(&rcDark)) << bHorizontal;
        const POINT pt = SkinMiddle(data.m_rcTrack);
        EXPECT_EQ(SkinHex(kSkinHighlight), SkinHex(canvas.At(pt.x, pt.y))) << bHorizontal;
    }
}

TEST(StudioScrollSkins, NoneForZoomBarsOrInHighContrast)
{
    ScreenDepthScope depth(32);
    CExtZoomScrollBar zoom;
    CExtScrollBar bar;
    ContrastManager<CExtPaintManagerStudio2010> pm;
    ContrastManager<CExtPaintManagerStudio2010> contrast(true);
    for (bool bHorizontal : { true, false })
        for (bool bAlternate : { true, false }) {
            EXPECT_EQ(nullptr, pm.GetScrollBarSkinData(bHorizontal, &zoom, 0, bAlternate));
            EXPECT_EQ(nullptr, contrast.GetScrollBarSkinData(bHorizontal, &bar, 0, bAlternate));
            EXPECT_NE(nullptr, pm.GetScrollBarSkinData(bHorizontal, &bar, 0, bAlternate));
        }
}

// On a 256-colour screen the look builds no skins: a table built there answers none, and so
// does one rebuilt there after it was built for a deeper screen; back on the deeper screen
// the rebuilt table has its skins again. The look's other generated faces go with them (the
// menu selection face answers no).
TEST(StudioScrollSkins, NoneOnA256ColourScreenAlsoAfterADeeperOne)
{
    CExtScrollBar bar;
    ScreenDepthScope first(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    struct Step { int nBits; bool bSkins; };
    const Step steps[] = { { 32, true }, { 8, false }, { 32, true }, { 8, false } };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.nBits) + " bits");
        ScreenDepthScope depth(s.nBits);
        pm.Rebuild();
        ContrastManager<CExtPaintManagerStudio2010> fresh;
        for (CExtPaintManagerStudio2010* p : { static_cast<CExtPaintManagerStudio2010*>(&pm),
                                               static_cast<CExtPaintManagerStudio2010*>(&fresh) }) {
            for (bool bHorizontal : { true, false })
                for (bool bAlternate : { true, false })
                    EXPECT_EQ(s.bSkins, p->GetScrollBarSkinData(bHorizontal, &bar, 0, bAlternate) != nullptr)
                        << (p == &pm ? "rebuilt " : "fresh ") << bHorizontal << bAlternate;
            PAINTMENUITEMDATA item(nullptr, RECT{ 0, 0, 40, 20 }, RECT{ 0, 0, 40, 20 }, 0, "", "",
                                   nullptr, false, true, false, false, false, true, false, false,
                                   false, 0);
            item.m_nFlags = 0x02;
            PixelCanvas canvas(40, 20, RGB(255, 255, 255));
            EXPECT_EQ(s.bSkins, p->PaintMenuItemSelectionSkin(canvas.dc(), item, RECT{ 0, 0, 40, 20 }))
                << (p == &pm ? "rebuilt" : "fresh");
        }
    }
}
