// Icons placed by alignment and drawn in their states, icons with bold captions, the
// text-only push button and the raised frame with its face, read back from memory bitmaps.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ExtCmdIcon.h"

#include <string>

namespace {

const COLORREF kBackButtons = RGB(255, 255, 255);
const COLORREF kIconColor = RGB(250, 0, 0);

// A solid icon of one colour.
void MakeSolidIcon(CExtCmdIcon& icon, int cx, int cy, COLORREF clr = kIconColor)
{
    icon.Empty();
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(clr, SIZE{ cx, cy }));
}

// A theme that reports high contrast on demand.
template <class TBase>
class ContrastManagerButtons : public TintedManager<TBase>
{
public:
    bool IsHighContrastMode() override { return m_bHighContrast; }
    bool m_bHighContrast = false;
};

// A theme that keeps the push-button records it is asked to paint.
class PushButtonSpyButtons : public TintedManager<CExtPaintManager>
{
public:
    struct Call
    {
        CObject* pSrc;
        LPARAM lParam;
        RECT rc;
        std::string text;
        CExtCmdIcon* pIcon;
        HFONT hFont;
        UINT nAlign;
        BYTE nStates, nStates2;
    };
    void PaintPushButton(CDC&, PAINTPUSHBUTTONDATA& data) override
    {
        m_calls.push_back(Call{ data.m_pHelperSrc, data.m_lParam, data.m_rcClient,
                                data.m_sText != nullptr ? data.m_sText : "", data.m_pIcon,
                                data.m_hFont, data.m_nTextAlignment, data.m_nStates,
                                data.m_nStates2 });
    }
    std::vector<Call> m_calls;
};

// A requesting object of no particular kind.
class SourceButtons : public CObject
{
};

} // namespace

TEST(IconPlacement, AlignmentsAndMarginsPlaceIconAndTextInBothLayouts)
{
    TintedManager<CExtPaintManager> pm;
    CExtCmdIcon wide, tall;
    MakeSolidIcon(wide, 10, 8);
    MakeSolidIcon(tall, 8, 10);
    const RECT margins = { 2, 3, 4, 5 };
    // Horizontal layout: a 100 x 40 area, the 10 x 8 icon. Vertical layout (rotated bars):
    // a 30 x 100 area, the 8 x 10 icon, starting at the top-right corner.
    const RECT areaH = { 20, 10, 120, 50 }, areaV = { 10, 20, 40, 120 };
    struct Case { bool bHorizontal; UINT nAlign; bool bMargins; RECT rcIcon; RECT rcText; };
    const Case cases[] = {
        // left, top: the text follows the icon
        { true, 0 | 4, false, { 20, 10, 30, 18 }, { 30, 10, 120, 50 } },
        { true, 0 | 4, true, { 22, 13, 32, 21 }, { 36, 10, 120, 50 } },
        // right, centre
        { true, 2 | 8, false, { 110, 26, 120, 34 }, { 20, 10, 110, 50 } },
        { true, 2 | 8, true, { 106, 24, 116, 32 }, { 20, 10, 104, 50 } },
        // centre, top: the text goes below the icon
        { true, 1 | 4, false, { 65, 10, 75, 18 }, { 20, 18, 120, 50 } },
        { true, 1 | 4, true, { 63, 13, 73, 21 }, { 20, 26, 120, 50 } },
        // centre, bottom: the text goes above the icon
        { true, 1 | 16, false, { 65, 42, 75, 50 }, { 20, 10, 120, 42 } },
        { true, 1 | 16, true, { 63, 37, 73, 45 }, { 20, 10, 120, 34 } },
        // left, bottom
        { true, 0 | 16, true, { 22, 37, 32, 45 }, { 36, 10, 120, 50 } },
        // centred on both axes: no room for text
        { true, 1 | 8, false, { 65, 26, 75, 34 }, { 0, 0, 0, 0 } },
        // rotated: along the bar at the top, across it at the right edge
        { false, 0 | 4, false, { 32, 20, 40, 30 }, { 10, 30, 40, 120 } },
        { false, 0 | 4, true, { 28, 23, 36, 33 }, { 10, 33, 40, 120 } },
        // along: bottom; across: centred
        { false, 2 | 8, false, { 21, 110, 29, 120 }, { 10, 20, 40, 110 } },
        { false, 2 | 8, true, { 19, 105, 27, 115 }, { 10, 20, 40, 102 } },
        // along: centred; across: right edge, the text left of the icon
        { false, 1 | 4, false, { 32, 65, 40, 75 }, { 10, 20, 32, 120 } },
        // along: centred; across: left edge, the text right of the icon
        { false, 1 | 16, true, { 12, 63, 20, 73 }, { 20, 20, 40, 120 } },
        // centred both ways: no text
        { false, 1 | 8, false, { 21, 65, 29, 75 }, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        const RECT& area = c.bHorizontal ? areaH : areaV;
        PixelCanvas canvas(140, 140);
        RECT rcIcon = { -1, -1, -1, -1 }, rcText = { -1, -1, -1, -1 };
        pm.PaintIcon(canvas.dc(), c.bHorizontal, c.bHorizontal ? &wide : &tall, area, false,
                     true, false, c.nAlign, false, &rcIcon, &rcText,
                     c.bMargins ? &margins : nullptr);
        const std::string what = std::string(c.bHorizontal ? "horizontal" : "vertical") +
                                 " align " + std::to_string(c.nAlign) +
                                 (c.bMargins ? " margins" : "");
        EXPECT_TRUE(rcIcon == c.rcIcon) << what << " icon " << RectText(rcIcon);
        EXPECT_TRUE(rcText == c.rcText) << what << " text " << RectText(rcText);
        // The icon is drawn exactly where it was placed, inside the area.
        EXPECT_TRUE(canvas.BoundsNot(kBackButtons, RECT{ 0, 0, 140, 140 }) == c.rcIcon) << what;
        EXPECT_EQ(canvas.At(c.rcIcon.left, c.rcIcon.top), kIconColor) << what;
        RECT rcIn;
        ::IntersectRect(&rcIn, &rcIcon, &area);
        EXPECT_TRUE(rcIn == rcIcon) << what;
    }
}

TEST(IconPlacement, AreaTooSmallCentresOnBothAxesAndLeavesNoText)
{
    TintedManager<CExtPaintManager> pm;
    CExtCmdIcon icon;
    MakeSolidIcon(icon, 16, 16);
    PixelCanvas canvas(40, 40);
    RECT rcIcon, rcText;
    // 12 x 10 area, asked for left/top.
    pm.PaintIcon(canvas.dc(), true, &icon, RECT{ 10, 10, 22, 20 }, false, true, false, 0 | 4,
                 false, &rcIcon, &rcText);
    EXPECT_TRUE(rcIcon == (RECT{ 8, 7, 24, 23 })) << RectText(rcIcon);
    EXPECT_TRUE(IsZeroRect(rcText)) << RectText(rcText);
}

TEST(IconPlacement, MissingOrEmptyIconDrawsNothingAndLeavesTheAreaForText)
{
    TintedManager<CExtPaintManager> pm;
    CExtCmdIcon empty;
    const RECT area = { 5, 5, 60, 30 };
    for (CExtCmdIcon* pIcon : { static_cast<CExtCmdIcon*>(nullptr), &empty }) {
        PixelCanvas canvas(70, 40);
        RECT rcIcon = { 1, 2, 3, 4 }, rcText = {};
        pm.PaintIcon(canvas.dc(), true, pIcon, area, true, true, true, 1 | 8, false, &rcIcon,
                     &rcText);
        EXPECT_TRUE(IsZeroRect(rcIcon));
        EXPECT_TRUE(rcText == area);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kBackButtons, RECT{ 0, 0, 70, 40 })));
    }
}

TEST(IconPlacement, PushedIconMovesByTheFocusOffsetInEveryClassicTheme)
{
    CExtCmdIcon icon;
    MakeSolidIcon(icon, 10, 10);
    const RECT area = { 10, 10, 50, 50 };
    auto check = [&](CExtPaintManager& pm, const char* name) {
        SIZE offset = {};
        pm.GetFocusRectOffset(offset);
        PixelCanvas idle(60, 60), pushed(60, 60);
        RECT rcIdle, rcPushed, rcText;
        pm.PaintIcon(idle.dc(), true, &icon, area, false, true, false, 1 | 8, false, &rcIdle,
                     &rcText);
        pm.PaintIcon(pushed.dc(), true, &icon, area, true, true, false, 1 | 8, false, &rcPushed,
                     &rcText);
        RECT rcExpected = rcIdle;
        ::OffsetRect(&rcExpected, offset.cx, offset.cy);
        EXPECT_TRUE(rcPushed == rcExpected) << name << " " << RectText(rcPushed);
        // The raised-hot looks draw every enabled icon one pixel down and right.
        CExtPaintManagerXP* pXp = dynamic_cast<CExtPaintManagerXP*>(&pm);
        const int nRaised = pXp != nullptr && (pXp->m_nXpOptions & 0x01) != 0 ? 1 : 0;
        RECT rcDrawn = rcExpected;
        ::OffsetRect(&rcDrawn, nRaised, nRaised);
        EXPECT_TRUE(pushed.BoundsNot(kBackButtons, RECT{ 0, 0, 60, 60 }) == rcDrawn) << name;
    };
    TintedManager<CExtPaintManager> base;
    check(base, "base");
    TintedManager<CExtPaintManagerXP> xp;
    check(xp, "xp");
    TintedManager<CExtPaintManagerOffice2003> office;
    check(office, "office 2003");
    TintedManager<CExtPaintManagerStudio2005> studio;
    check(studio, "studio 2005");
}

TEST(IconPlacement, DisabledIconWithSingleColourIsEmbossedInBaseAndColourisedHigherInXp)
{
    CExtCmdIcon icon;
    MakeSolidIcon(icon, 10, 10, RGB(40, 40, 40));
    const RECT area = { 10, 10, 20, 20 };
    const COLORREF single = RGB(0, 0, 200);

    const COLORREF back = RGB(1, 2, 3);
    TintedManager<CExtPaintManager> base;
    PixelCanvas embossed(40, 40, back);
    base.PaintIcon(embossed.dc(), true, &icon, area, false, false, false, 0 | 4, false, nullptr,
                   nullptr, nullptr, single);
    // Two copies: one in place, one moved by (1, 1).
    EXPECT_TRUE(embossed.BoundsNot(back, RECT{ 0, 0, 40, 40 }) == (RECT{ 10, 10, 21, 21 }))
        << RectText(embossed.BoundsNot(back, RECT{ 0, 0, 40, 40 }));

    TintedManager<CExtPaintManagerXP> xp;
    PixelCanvas colourised(40, 40, back);
    xp.PaintIcon(colourised.dc(), true, &icon, area, false, false, false, 0 | 4, false, nullptr,
                 nullptr, nullptr, single);
    EXPECT_TRUE(colourised.BoundsNot(back, RECT{ 0, 0, 40, 40 }) == (RECT{ 10, 9, 20, 19 }))
        << RectText(colourised.BoundsNot(back, RECT{ 0, 0, 40, 40 }));
    // Tinted by the single colour: blue is the strongest channel.
    const COLORREF c = colourised.At(15, 12);
    EXPECT_GT(GetBValue(c), GetRValue(c));

    // Without a single colour both draw the disabled image in place.
    for (CExtPaintManager* pm : { static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&xp) }) {
        PixelCanvas plain(40, 40, back);
        pm->PaintIcon(plain.dc(), true, &icon, area, false, false, false, 0 | 4, false);
        const RECT drawn = plain.BoundsNot(back, RECT{ 0, 0, 40, 40 });
        EXPECT_FALSE(IsZeroRect(drawn));
        RECT rcIn;
        ::IntersectRect(&rcIn, &drawn, &area);
        EXPECT_TRUE(rcIn == drawn) << RectText(drawn);
    }
}

TEST(IconPlacement, HoveredIconIsRaisedOverItsSilhouetteInXpAndFlatInOffice2003)
{
    CExtCmdIcon icon;
    MakeSolidIcon(icon, 10, 10);
    const RECT area = { 10, 10, 20, 20 };
    const COLORREF silhouette = RGB(0, 0, 160);

    TintedManager<CExtPaintManagerXP> xp;
    ASSERT_NE(xp.m_nXpOptions & 0x01, 0);
    PixelCanvas raised(40, 40);
    xp.PaintIcon(raised.dc(), true, &icon, area, false, true, true, 0 | 4, false, nullptr,
                 nullptr, nullptr, silhouette);
    // Silhouette at (+1, +1), the icon 2 pixels up and left of it, at (-1, -1).
    EXPECT_TRUE(raised.BoundsNot(kBackButtons, RECT{ 0, 0, 40, 40 }) == (RECT{ 9, 9, 21, 21 }))
        << RectText(raised.BoundsNot(kBackButtons, RECT{ 0, 0, 40, 40 }));
    EXPECT_EQ(raised.At(9, 9), kIconColor);
    EXPECT_EQ(raised.At(18, 18), kIconColor);
    const COLORREF shadow = raised.At(20, 20);
    EXPECT_NE(shadow, kIconColor);
    EXPECT_NE(shadow, kBackButtons);
    // The uncovered edges of the silhouette, right and bottom, are all of it.
    EXPECT_EQ(raised.At(20, 11), shadow);
    EXPECT_EQ(raised.At(11, 20), shadow);
    EXPECT_EQ(raised.At(19, 19), shadow);

    // Mirrored: the drawing point moves left instead of right.
    PixelCanvas mirrored(40, 40);
    xp.PaintIcon(mirrored.dc(), true, &icon, area, false, true, true, 0 | 4, true, nullptr,
                 nullptr, nullptr, silhouette);
    EXPECT_TRUE(mirrored.BoundsNot(kBackButtons, RECT{ 0, 0, 40, 40 }) == (RECT{ 7, 9, 19, 21 }))
        << RectText(mirrored.BoundsNot(kBackButtons, RECT{ 0, 0, 40, 40 }));

    // An icon with its own hover image is drawn once, at the raised drawing point.
    CExtCmdIcon own;
    MakeSolidIcon(own, 10, 10);
    ASSERT_TRUE(own.m_bmpHover.CreateFilled(RGB(0, 200, 0), SIZE{ 10, 10 }));
    own.m_dwFlags |= CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_HOVER;
    PixelCanvas ownHover(40, 40);
    xp.PaintIcon(ownHover.dc(), true, &own, area, false, true, true, 0 | 4, false, nullptr,
                 nullptr, nullptr, silhouette);
    EXPECT_TRUE(ownHover.BoundsNot(kBackButtons, RECT{ 0, 0, 40, 40 }) == (RECT{ 11, 11, 21, 21 }));
    EXPECT_EQ(ownHover.At(15, 15), RGB(0, 200, 0));

    for (int i = 0; i < 2; ++i) {
        TintedManager<CExtPaintManagerOffice2003> office;
        TintedManager<CExtPaintManagerStudio2008> studio;
        CExtPaintManagerXP& pm = i == 0 ? static_cast<CExtPaintManagerXP&>(office)
                                        : static_cast<CExtPaintManagerXP&>(studio);
        EXPECT_EQ(pm.m_nXpOptions & 0x01, 0);
        PixelCanvas flat(40, 40);
        pm.PaintIcon(flat.dc(), true, &icon, area, false, true, true, 0 | 4, false, nullptr,
                     nullptr, nullptr, silhouette);
        EXPECT_TRUE(flat.BoundsNot(kBackButtons, RECT{ 0, 0, 40, 40 }) == area) << i;
    }
}

TEST(IconWithCaption, TextColumnAndIconCentredInItsColumn)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF text = RGB(0, 0, 120);
    pm.m_mapTint[COLOR_BTNTEXT] = text;
    CExtCmdIcon icon;
    MakeSolidIcon(icon, 16, 12);
    const RECT rc = { 10, 5, 200, 35 };   // 30 high

    // With text: the icon in the leading column of 16 + 8 pixels, the text after it.
    PixelCanvas both(220, 40);
    pm.PaintIconWithCaption(both.dc(), rc, "Titel", &icon, true, false, false, false, false);
    EXPECT_TRUE(both.BoundsOf(kIconColor, RECT{ 0, 0, 220, 40 }) == (RECT{ 14, 14, 30, 26 }))
        << RectText(both.BoundsOf(kIconColor, RECT{ 0, 0, 220, 40 }));
    const RECT textBounds = both.BoundsOf(text, RECT{ 0, 0, 220, 40 });
    EXPECT_FALSE(IsZeroRect(textBounds));
    EXPECT_GE(textBounds.left, 34);
    EXPECT_LT(textBounds.left, 40);

    // Without the text switch: the icon centred in the whole rectangle, no text.
    PixelCanvas iconOnly(220, 40);
    pm.PaintIconWithCaption(iconOnly.dc(), rc, "Titel", &icon, false, false, false, false, false);
    EXPECT_TRUE(iconOnly.BoundsNot(kBackButtons, RECT{ 0, 0, 220, 40 }) == (RECT{ 97, 14, 113, 26 }))
        << RectText(iconOnly.BoundsNot(kBackButtons, RECT{ 0, 0, 220, 40 }));

    // Without an icon the text starts at the rectangle's left edge, as the bold caption
    // alone would draw it.
    PixelCanvas textOnly(220, 40), bold(220, 40);
    pm.PaintIconWithCaption(textOnly.dc(), rc, "Titel", nullptr, true, false, false, false, false);
    pm.PaintBoldCaptionText(bold.dc(), rc, "Titel", false, false, false, false);
    EXPECT_TRUE(textOnly.SameAs(bold));
    const RECT leftText = textOnly.BoundsOf(text, RECT{ 0, 0, 220, 40 });
    EXPECT_GE(leftText.left, 10);
    EXPECT_LT(leftText.left, 16);

    // Nothing in a rectangle that is not visible.
    PixelCanvas none(220, 40);
    pm.PaintIconWithCaption(none.dc(), RECT{ 10, 10, 10, 30 }, "Titel", &icon, true, true, true,
                            true, true);
    EXPECT_TRUE(IsZeroRect(none.BoundsNot(kBackButtons, RECT{ 0, 0, 220, 40 })));
}

TEST(IconWithCaption, CaptionColourBySwitches)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF normal = RGB(0, 0, 120), highlighted = RGB(0, 130, 0), forced = RGB(140, 0, 0);
    pm.m_mapTint[COLOR_BTNTEXT] = normal;
    pm.m_mapTint[COLOR_WINDOW] = highlighted;
    // (b, pushed, hover, e) -> colour 5 when (b or pushed) and hover and e.
    struct Case { bool b, pushed, hover, e; COLORREF clrText; COLORREF expected; };
    const Case cases[] = {
        { false, false, false, false, COLORREF(-1), normal },
        { true, false, true, true, COLORREF(-1), highlighted },
        { false, true, true, true, COLORREF(-1), highlighted },
        { true, true, false, true, COLORREF(-1), normal },
        { true, true, true, false, COLORREF(-1), normal },
        { false, false, true, true, COLORREF(-1), normal },
        { true, false, true, true, forced, forced },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(200, 40);
        pm.PaintIconWithCaption(canvas.dc(), RECT{ 0, 0, 200, 40 }, "Titel", nullptr, true, c.b,
                                c.pushed, c.hover, c.e, c.clrText);
        EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(c.expected, RECT{ 0, 0, 200, 40 })))
            << c.b << c.pushed << c.hover << c.e;
        for (COLORREF other : { normal, highlighted, forced }) {
            if (other == c.expected)
                continue;
            EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(other, RECT{ 0, 0, 200, 40 })))
                << c.b << c.pushed << c.hover << c.e;
        }
    }
}

TEST(SimplePushButton, HandsATextOnlyRecordToThePushButtonPainter)
{
    PushButtonSpyButtons pm;
    PixelCanvas canvas(100, 40);
    SourceButtons src;
    HFONT hFont = pm.m_hFontMenuBold;
    struct Case { bool s1, s7, pushed, hover; BYTE nStates, nStates2; };
    // Switches (1, s1, hover, pushed, 0, 1, s7) -> state bits 0-3 and 5-7.
    const Case cases[] = {
        { false, false, false, false, 0x01 | 0x40, 0 },
        { true, false, false, false, 0x01 | 0x02 | 0x40, 0 },
        { false, true, false, false, 0x01 | 0x40 | 0x80, 0 },
        { false, false, true, false, 0x01 | 0x08 | 0x40, 0 },
        { false, false, false, true, 0x01 | 0x04 | 0x40, 0 },
        { true, true, true, true, 0x01 | 0x02 | 0x04 | 0x08 | 0x40 | 0x80, 0 },
    };
    for (const Case& c : cases) {
        pm.m_calls.clear();
        pm.PaintSimplePushButton(canvas.dc(), RECT{ 5, 5, 90, 30 }, 77, "OK", c.s1, c.s7, c.pushed,
                                 c.hover, hFont, &src, 1234);
        ASSERT_EQ(pm.m_calls.size(), 1u);
        const PushButtonSpyButtons::Call& call = pm.m_calls[0];
        EXPECT_EQ(call.nStates, c.nStates) << c.s1 << c.s7 << c.pushed << c.hover;
        EXPECT_EQ(call.nStates2, c.nStates2);
        EXPECT_EQ(call.pSrc, &src);
        EXPECT_EQ(call.lParam, 0);
        EXPECT_TRUE(call.rc == (RECT{ 5, 5, 90, 30 }));
        EXPECT_EQ(call.text, "OK");
        EXPECT_EQ(call.pIcon, nullptr);
        EXPECT_EQ(call.hFont, hFont);
        EXPECT_EQ(call.nAlign, 9u);
    }
    // An empty rectangle is not painted.
    pm.m_calls.clear();
    pm.PaintSimplePushButton(canvas.dc(), RECT{ 5, 5, 5, 30 }, 0, "OK", false, false, false, false,
                             hFont, &src);
    EXPECT_TRUE(pm.m_calls.empty());
}

// Without a spy the base look paints the simple push button itself: a raised frame around the
// face and the caption in the button text colour, nothing outside the rectangle.
TEST(SimplePushButton, BaseLookPaintsARaisedFaceWithItsCaption)
{
    const COLORREF kCanvas = RGB(1, 2, 3), kFace = RGB(200, 200, 190), kLight = RGB(250, 250, 240);
    const COLORREF kShadow = RGB(120, 120, 110), kText = RGB(0, 0, 160);
    struct Tinted : TintedManager<CExtPaintManager>
    {
        Tinted(COLORREF clrFace, COLORREF clrLight, COLORREF clrShadow, COLORREF clrText)
        {
            m_mapTint = { { CLR_3DFACE_OUT, clrFace }, { CLR_3DHILIGHT_OUT, clrLight },
                          { CLR_3DSHADOW_OUT, clrShadow }, { COLOR_BTNTEXT, clrText } };
        }
    } pm(kFace, kLight, kShadow, kText);
    PixelCanvas canvas(100, 40, kCanvas);
    pm.PaintSimplePushButton(canvas.dc(), RECT{ 5, 5, 90, 30 }, 0, "OK", false, false, false, false,
                             nullptr, nullptr);
    EXPECT_EQ(canvas.At(5, 5), kLight);
    EXPECT_EQ(canvas.At(89, 29), kShadow);
    EXPECT_EQ(canvas.At(8, 17), kFace);
    const RECT rcText = canvas.BoundsOf(kText, RECT{ 5, 5, 90, 30 });
    ASSERT_FALSE(IsZeroRect(rcText));
    EXPECT_NEAR((rcText.left + rcText.right) / 2, 47, 2);
    EXPECT_NEAR((rcText.top + rcText.bottom) / 2, 17, 2);
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kCanvas, RECT{ 0, 0, 100, 5 })));
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kCanvas, RECT{ 90, 0, 100, 40 })));
}

TEST(RaisedFrameAndFace, BaseFramesAndFillsOffice2003OnlyFills)
{
    const COLORREF face = RGB(10, 200, 10), shadow = RGB(90, 0, 90), canvasBack = RGB(1, 2, 3);
    const RECT outer = { 2, 2, 30, 20 }, inner = { 5, 5, 27, 17 };
    auto paint = [&](CExtPaintManager& pm, PixelCanvas& canvas) {
        pm.PaintRaisedFrameAndFace(1, 2, canvas.dc(), 3, 4, outer, inner, 5, 6, 7, nullptr, 0);
    };
    auto checkBase = [&](PixelCanvas& canvas, const char* name) {
        EXPECT_EQ(canvas.At(2, 10), RGB(255, 255, 255)) << name;    // left edge
        EXPECT_EQ(canvas.At(10, 2), RGB(255, 255, 255)) << name;    // top edge
        EXPECT_EQ(canvas.At(29, 10), shadow) << name;               // right edge
        EXPECT_EQ(canvas.At(10, 19), shadow) << name;               // bottom edge
        EXPECT_EQ(canvas.At(3, 3), canvasBack) << name;             // between frame and face
        EXPECT_TRUE(canvas.BoundsOf(face, RECT{ 0, 0, 40, 30 }) == inner) << name;
    };
    ContrastManagerButtons<CExtPaintManager> base;
    base.m_mapTint[COLOR_3DSHADOW] = shadow;
    base.m_mapTint[CExtPaintManager::CLR_3DFACE_OUT] = face;
    PixelCanvas baseCanvas(40, 30, canvasBack);
    paint(base, baseCanvas);
    checkBase(baseCanvas, "base");

    ContrastManagerButtons<CExtPaintManagerXP> xp;
    xp.m_mapTint = base.m_mapTint;
    PixelCanvas xpCanvas(40, 30, canvasBack);
    paint(xp, xpCanvas);
    checkBase(xpCanvas, "xp");

    ContrastManagerButtons<CExtPaintManagerOffice2003> office;
    office.m_mapTint = base.m_mapTint;
    PixelCanvas officeCanvas(40, 30, canvasBack);
    paint(office, officeCanvas);
    EXPECT_TRUE(officeCanvas.BoundsNot(canvasBack, RECT{ 0, 0, 40, 30 }) == inner);
    EXPECT_TRUE(officeCanvas.BoundsOf(face, RECT{ 0, 0, 40, 30 }) == inner);

    office.m_bHighContrast = true;
    PixelCanvas contrastCanvas(40, 30, canvasBack);
    paint(office, contrastCanvas);
    checkBase(contrastCanvas, "office 2003, high contrast");
}

TEST(ShadowRect, FillsWithTheSystemShadowColour)
{
    TintedManager<CExtPaintManager> pm;
    PixelCanvas canvas(20, 20);
    pm.PaintShadowRect(canvas.dc(), RECT{ 3, 4, 13, 9 }, 1, 2);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    EXPECT_TRUE(canvas.BoundsOf(shadow, RECT{ 0, 0, 20, 20 }) == (RECT{ 3, 4, 13, 9 }));
    EXPECT_TRUE(canvas.BoundsNot(kBackButtons, RECT{ 0, 0, 20, 20 }) == (RECT{ 3, 4, 13, 9 }));
}
