// Popup-menu items, separators and the Office 2003 expand button.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ExtCmdIcon.h"
#include "ExtGlyphPaint.h"

namespace {

const COLORREF kFaceMenus = RGB(210, 211, 212);     // 1000
const COLORREF kTextMenus = RGB(5, 6, 7);           // 1018
const COLORREF kLightMenus = RGB(240, 241, 242);    // 1006
const COLORREF kShadowMenus = RGB(120, 121, 122);   // 1009

void TintMenuColours(TintedManager<CExtPaintManager>& pm)
{
    pm.m_mapTint[1000] = kFaceMenus;
    pm.m_mapTint[1018] = kTextMenus;
    pm.m_mapTint[1006] = kLightMenus;
    pm.m_mapTint[1009] = kShadowMenus;
}

// The ink of a single-line text drawn in a rectangle with the menu font.
RECT InkOfText(CExtPaintManager& pm, LPCSTR strText, const RECT& rc, int cx, int cy)
{
    PixelCanvas canvas(cx, cy, kFaceMenus);
    HDC hDC = canvas.dc().GetSafeHdc();
    HGDIOBJ hOld = ::SelectObject(hDC, pm.m_hFontMenu);
    ::SetTextColor(hDC, kTextMenus);
    ::SetBkMode(hDC, TRANSPARENT);
    RECT r = rc;
    ::DrawTextA(hDC, strText, -1, &r, DT_SINGLELINE);
    ::SelectObject(hDC, hOld);
    return canvas.BoundsOf(kTextMenus, RECT{ 0, 0, cx, cy });
}

} // namespace

TEST(MenuItems, TextAndAcceleratorPositions)
{
    TintedManager<CExtPaintManager> pm;
    TintMenuColours(pm);
    const RECT rcItem = { 0, 0, 240, 24 };
    PixelCanvas canvas(240, 24);
    PAINTMENUITEMDATA data(nullptr, rcItem, rcItem, 26, "Datei", "Strg+O", nullptr, false,
                           false, false, false, false, true, false, false, false, 0);
    pm.PaintMenuItem(canvas.dc(), data);

    // Text area: after the gutter and one pixel, deflated by 3 and by 3 more sideways.
    const RECT rcText = { 26 + 1 + 6, 3, 240 - 6, 21 };
    const SIZE text = MenuTextSize(pm, "Datei"), accel = MenuTextSize(pm, "Strg+O");
    const int yText = rcText.top + (rcText.bottom - rcText.top - text.cy) / 2;
    const RECT expectedText = InkOfText(pm, "Datei",
                                        RECT{ rcText.left, yText, rcText.left + text.cx, yText + text.cy },
                                        240, 24);
    const int yAccel = rcText.top + (rcText.bottom - rcText.top - accel.cy) / 2;
    const RECT expectedAccel = InkOfText(pm, "Strg+O",
                                         RECT{ rcText.right - 16 - accel.cx, yAccel, rcText.right - 16, yAccel + accel.cy },
                                         240, 24);
    ASSERT_FALSE(::IsRectEmpty(&expectedText));
    ASSERT_FALSE(::IsRectEmpty(&expectedAccel));
    EXPECT_TRUE(canvas.BoundsOf(kTextMenus, RECT{ 0, 0, 120, 24 }) == expectedText);
    EXPECT_TRUE(canvas.BoundsOf(kTextMenus, RECT{ 120, 0, 240, 24 }) == expectedAccel);
    EXPECT_LE(expectedAccel.right, 240 - 6 - 16);
    // The gutter stays free of text and is face-coloured.
    EXPECT_TRUE(canvas.BoundsNot(kFaceMenus, RECT{ 0, 0, 33, 24 }) == (RECT{ 0, 0, 0, 0 }));
}

TEST(MenuItems, IconBoxSizes)
{
    TintedManager<CExtPaintManager> pm;
    struct Case { int cx, cy; SIZE box; };
    const Case cases[] = {
        { 0, 0, { 16, 16 } },     // no icon
        { 24, 24, { 24, 24 } },
        { 16, 12, { 16, 16 } },
        { 12, 8, { 12, 12 } },
        { 20, 10, { 20, 10 } },   // 19 pixels or wider keeps its height
        { 10, 14, { 10, 14 } },
    };
    for (const Case& c : cases) {
        CExtCmdIcon icon;
        if (c.cx > 0) {
            ASSERT_TRUE(icon.CreateEmptyIcon(&pm, RGB(0, 128, 0), c.cx, c.cy));
        }
        const SIZE box = CExtPaintManager::MenuItemIconBoxSize(c.cx > 0 ? &icon : nullptr);
        EXPECT_EQ(box.cx, c.box.cx) << c.cx << "x" << c.cy;
        EXPECT_EQ(box.cy, c.box.cy) << c.cx << "x" << c.cy;
    }
    EXPECT_EQ(CExtPaintManager::MenuItemIconBoxSize(nullptr).cx, 16);
}

TEST(MenuItems, CheckedItemWithIconGetsAMarkAreaTwoPixelsAroundTheBox)
{
    TintedManager<CExtPaintManager> pm;
    TintMenuColours(pm);
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(0, 128, 0), SIZE{ 16, 12 }));
    ASSERT_FALSE(icon.IsEmpty());
    const RECT rcItem = { 0, 0, 200, 24 };
    PixelCanvas canvas(200, 24);
    PAINTMENUITEMDATA data(nullptr, rcItem, rcItem, 24, "", "", &icon, false, false, true,
                           false, false, true, false, false, false, 0);
    pm.PaintMenuItem(canvas.dc(), data);
    // Box 16 x 16 centred in the 24-pixel gutter: (4, 4)-(20, 20); mark area (2, 2)-(22, 22).
    EXPECT_EQ(canvas.At(2, 2), kShadowMenus);     // sunken frame
    EXPECT_EQ(canvas.At(21, 21), kLightMenus);
    EXPECT_EQ(canvas.At(2, 12), kShadowMenus);
    EXPECT_EQ(canvas.At(21, 12), kLightMenus);
    EXPECT_EQ(canvas.At(1, 12), kFaceMenus);
    EXPECT_EQ(canvas.At(22, 12), kFaceMenus);
    // The icon sits at the box's top-left in its own size.
    const RECT rcIconInk = canvas.BoundsOf(RGB(0, 128, 0), RECT{ 0, 0, 30, 24 });
    EXPECT_TRUE(rcIconInk == (RECT{ 4, 4, 20, 16 }))
        << rcIconInk.left << "," << rcIconInk.top << "," << rcIconInk.right << "," << rcIconInk.bottom
        << " at 10,10: " << std::hex << canvas.At(10, 10);
}

TEST(MenuItems, CheckMarkPositionWithoutIcon)
{
    TintedManager<CExtPaintManager> pm;
    TintMenuColours(pm);
    const RECT rcItem = { 0, 0, 200, 22 };
    PixelCanvas canvas(200, 22);
    PAINTMENUITEMDATA data(nullptr, rcItem, rcItem, 24, "", "", nullptr, false, false, true,
                           false, false, true, false, false, false, 0);
    pm.PaintMenuItem(canvas.dc(), data);
    // Box (4, 3)-(20, 19), centre (12, 11): the 7 x 7 mark starts 3 pixels before it.
    EXPECT_TRUE(canvas.BoundsOf(kTextMenus, RECT{ 0, 0, 30, 22 }) == (RECT{ 9, 8, 16, 15 }));
    EXPECT_EQ(canvas.At(2, 1), kShadowMenus);
    EXPECT_EQ(canvas.At(21, 20), kLightMenus);

    // A radio item gets the 6 x 6 dot at the same place.
    PixelCanvas radio(200, 22);
    PAINTMENUITEMDATA dot(nullptr, rcItem, rcItem, 24, "", "", nullptr, false, false, false,
                          true, false, true, false, false, false, 0);
    pm.PaintMenuItem(radio.dc(), dot);
    EXPECT_TRUE(radio.BoundsOf(kTextMenus, RECT{ 0, 0, 30, 22 }) == (RECT{ 9, 8, 15, 14 }));
}

TEST(MenuSeparators, XpLineAfterTheGutter)
{
    TintedManager<CExtPaintManagerXP> pm;
    const COLORREF gutter = RGB(1, 100, 1), area = RGB(2, 2, 200), line = RGB(200, 3, 3);
    pm.m_mapTint[1000] = gutter;
    pm.m_mapTint[2001] = area;
    pm.m_mapTint[2002] = line;
    {
        PixelCanvas canvas(100, 9);
        pm.PaintMenuSeparator(canvas.dc(), RECT{ 0, 0, 100, 9 }, 20, 0);
        // y = top + height / 2 - 1 = 3, from 3 pixels after the gutter to the end.
        EXPECT_TRUE(canvas.BoundsOf(line, RECT{ 0, 0, 100, 9 }) == (RECT{ 23, 3, 100, 4 }));
        EXPECT_EQ(canvas.At(10, 3), gutter);
        EXPECT_EQ(canvas.At(19, 8), gutter);
        EXPECT_EQ(canvas.At(21, 3), area);
        EXPECT_EQ(canvas.At(50, 2), area);
        EXPECT_EQ(canvas.At(50, 4), area);
    }
    {
        PixelCanvas canvas(100, 10);
        pm.PaintMenuSeparator(canvas.dc(), RECT{ 0, 0, 100, 10 }, 0, 0);
        EXPECT_TRUE(canvas.BoundsOf(line, RECT{ 0, 0, 100, 10 }) == (RECT{ 3, 4, 100, 5 }));
        EXPECT_EQ(canvas.At(0, 0), area);
    }
    {
        // No background: the gutter is left alone, the text area is still filled.
        PixelCanvas canvas(100, 9, RGB(255, 255, 255));
        pm.PaintMenuSeparator(canvas.dc(), RECT{ 0, 0, 100, 9 }, 20, 0x02);
        EXPECT_EQ(canvas.At(10, 3), RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(50, 2), area);
        EXPECT_EQ(canvas.At(50, 3), line);
    }
}

TEST(MenuButtons, Office2003ExpandBallFollowsItsWeightMask)
{
    // The mask as it is drawn: rows y = 0..15 from the top, columns x = 0..15.
    static const BYTE rows[16][16] = {
    { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEA, 0xEA, 0xC6, 0xC6, 0xC6, 0xC6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF },
    { 0xFF, 0xFF, 0xFF, 0xEA, 0xFC, 0xFC, 0xEA, 0xEA, 0xC6, 0xB4, 0x90, 0x90, 0xC6, 0xFF, 0xFF, 0xFF },
    { 0xFF, 0xFF, 0xEA, 0xFC, 0xFC, 0xFC, 0xEA, 0xEA, 0xC6, 0xB4, 0x90, 0x7E, 0x6C, 0xB4, 0xFF, 0xFF },
    { 0xFF, 0xEA, 0xFC, 0xFC, 0xFC, 0xFC, 0xEA, 0xEA, 0xC6, 0xB4, 0x90, 0x7E, 0x6C, 0x6C, 0xC6, 0xFF },
    { 0xFF, 0xEA, 0xFC, 0xFC, 0xFC, 0xFC, 0xEA, 0xC6, 0xC6, 0xB4, 0x90, 0x7E, 0x6C, 0x5A, 0x5A, 0xFF },
    { 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xC6, 0xB4, 0xB4, 0x90, 0x7E, 0x6C, 0x5A, 0x48, 0xB4 },
    { 0xC6, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xC6, 0xC6, 0xB4, 0x90, 0x7E, 0x6C, 0x5A, 0x5A, 0x48, 0x6C },
    { 0xB4, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xB4, 0xB4, 0x90, 0x7E, 0x7E, 0x6C, 0x5A, 0x48, 0x48, 0x48 },
    { 0xB4, 0xB4, 0xB4, 0xB4, 0xB4, 0xB4, 0x90, 0x90, 0x7E, 0x7E, 0x6C, 0x5A, 0x5A, 0x48, 0x36, 0x36 },
    { 0xB4, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x7E, 0x7E, 0x6C, 0x6C, 0x5A, 0x48, 0x36, 0x24, 0x5A },
    { 0xC6, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x6C, 0x5A, 0x48, 0x36, 0x36, 0x24, 0x24, 0x7E },
    { 0xFF, 0x7E, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x48, 0x48, 0x36, 0x36, 0x24, 0x24, 0x12, 0x12, 0xFF },
    { 0xFF, 0xC6, 0x5A, 0x5A, 0x5A, 0x48, 0x48, 0x36, 0x36, 0x24, 0x24, 0x12, 0x12, 0x00, 0x6C, 0xFF },
    { 0xFF, 0xFF, 0x90, 0x36, 0x36, 0x36, 0x24, 0x24, 0x12, 0x12, 0x12, 0x00, 0x00, 0x36, 0xFF, 0xFF },
    { 0xFF, 0xFF, 0xFF, 0x7E, 0x24, 0x24, 0x12, 0x12, 0x12, 0x00, 0x00, 0x00, 0x48, 0xFF, 0xFF, 0xFF },
    { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x5A, 0x24, 0x12, 0x00, 0x00, 0x36, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF },
    };
    // The double chevron drawn over the ball is recorded, not painted, so that every
    // pixel of the ball can be read.
    class BallOnly : public TintedManager<CExtPaintManagerOffice2003>
    {
    public:
        void PaintGlyph(CDC&, const RECT& rc, const CExtGlyphBitmap& glyph, const COLORREF*) override
        {
            m_rcGlyph = rc;
            m_pGlyph = &glyph;
        }
        RECT m_rcGlyph = { 0, 0, 0, 0 };
        const CExtGlyphBitmap* m_pGlyph = nullptr;
    };
    BallOnly pm;
    const COLORREF c37 = RGB(10, 200, 60), c38 = RGB(250, 20, 130), face = RGB(33, 44, 55);
    pm.m_mapTint[3037] = c37;
    pm.m_mapTint[3038] = c38;
    pm.m_mapTint[1000] = face;
    pm.m_mapTint[2001] = face;   // the flat look's item face
    // 17 pixels wide: the ball stands in the leading 16; 20 high: 2 pixels from the top.
    PixelCanvas canvas(17, 20);
    pm.PaintMenuExpandButton(canvas.dc(), RECT{ 0, 0, 17, 20 }, false, false);
    auto channel = [](int a38, int a37, int w) { return a38 - (a38 - a37) * w / 255; };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int w = rows[y][x];
            const COLORREF expected = w == 255
                ? face
                : RGB(channel(GetRValue(c38), GetRValue(c37), w),
                      channel(GetGValue(c38), GetGValue(c37), w),
                      channel(GetBValue(c38), GetBValue(c37), w));
            EXPECT_EQ(canvas.At(x, y + 2), expected) << "x " << x << " y " << y;
        }
    }
    EXPECT_EQ(canvas.At(16, 10), face);
    EXPECT_EQ(canvas.At(8, 0), face);
    EXPECT_EQ(canvas.At(8, 19), face);
    // The chevron (entry 68) goes over the whole face rectangle.
    EXPECT_EQ(pm.m_pGlyph, &ExtGlyphTableEntry(68));
    EXPECT_TRUE(pm.m_rcGlyph == (RECT{ 0, 0, 17, 20 }));
}

TEST(MenuButtons, HoverShowsOnTheExpandButtonOnlyInTheOffice2003Family)
{
    auto paint = [](CExtPaintManager& pm, bool bHover, PixelCanvas& canvas) {
        pm.PaintMenuExpandButton(canvas.dc(), RECT{ 0, 0, 40, 18 }, false, bHover);
    };
    {
        TintedManager<CExtPaintManager> pm;
        PixelCanvas idle(40, 18), hover(40, 18);
        paint(pm, false, idle);
        paint(pm, true, hover);
        EXPECT_TRUE(idle.SameAs(hover));
        EXPECT_NE(idle.At(20, 1), RGB(255, 255, 255));   // an item face was painted
    }
    {
        TintedManager<CExtPaintManagerXP> pm;
        PixelCanvas idle(40, 18), hover(40, 18);
        paint(pm, false, idle);
        paint(pm, true, hover);
        EXPECT_TRUE(idle.SameAs(hover));
    }
    {
        TintedManager<CExtPaintManagerOffice2003> pm;
        const COLORREF hot = RGB(230, 200, 20), border = RGB(150, 0, 0);
        pm.m_mapTint[1001] = hot;
        pm.m_mapTint[2004] = border;
        PixelCanvas idle(40, 18), hover(40, 18);
        paint(pm, false, idle);
        paint(pm, true, hover);
        EXPECT_FALSE(idle.SameAs(hover));
        EXPECT_EQ(hover.At(0, 0), border);      // the selected item's frame
        EXPECT_EQ(hover.At(1, 1), hot);
        EXPECT_NE(idle.At(1, 1), hot);
    }
}

namespace {

// A popup menu as the expand button's source: its last item's gutter width.
class GutterMenu : public CObject, public CExtPmMenuQuery
{
public:
    GutterMenu(int nGutter, bool bRightToLeft) : m_nGutter(nGutter), m_bRightToLeft(bRightToLeft) {}
    DWORD PmGetMenuStyle() const override { return 0; }
    bool PmIsRibbonStyle() const override { return false; }
    bool PmIsRightToLeft() const override { return m_bRightToLeft; }
    int PmGetLastItemGutterWidth() const override { return m_nGutter; }
    int m_nGutter;
    bool m_bRightToLeft;
};

} // namespace

TEST(MenuButtons, FlatExpandButtonContinuesTheGutterOfTheLastItem)
{
    const COLORREF gutter = RGB(1, 120, 1), area = RGB(2, 2, 190), hot = RGB(230, 200, 20);
    const COLORREF border = RGB(150, 0, 0);
    auto tint = [&](std::map<int, COLORREF>& map) {
        map[1000] = gutter;
        map[2001] = area;
        map[1001] = hot;
        map[2004] = border;
        map[1018] = RGB(0, 0, 0);
        // The Office 2003 gutter gradient, made one plain colour.
        for (int id : { 3015, 3016, 3017, 3018, 3019, 3020 })
            map[id] = gutter;
    };
    struct Case { int nGutter; bool bRightToLeft; bool bOffice; bool bHover; RECT rcGutter; };
    const Case cases[] = {
        { 24, false, false, false, { 0, 0, 24, 18 } },
        { 24, true, false, false, { 56, 0, 80, 18 } },
        { 0, false, false, false, { 0, 0, 0, 0 } },        // a menu without items
        { 20, false, false, true, { 0, 0, 20, 18 } },      // hover changes nothing in XP
        { 24, false, true, false, { 0, 0, 24, 18 } },
        { 22, true, true, false, { 58, 0, 80, 18 } },
    };
    for (const Case& c : cases) {
        GutterMenu menu(c.nGutter, c.bRightToLeft);
        PixelCanvas canvas(80, 18);
        if (c.bOffice) {
            TintedManager<CExtPaintManagerOffice2003> pm;
            tint(pm.m_mapTint);
            pm.PaintMenuExpandButton(canvas.dc(), RECT{ 0, 0, 80, 18 }, false, c.bHover, &menu, 0);
        } else {
            TintedManager<CExtPaintManagerXP> pm;
            tint(pm.m_mapTint);
            pm.PaintMenuExpandButton(canvas.dc(), RECT{ 0, 0, 80, 18 }, false, c.bHover, &menu, 0);
        }
        const RECT rcGutterInk = canvas.BoundsOf(gutter, RECT{ 0, 0, 80, 18 });
        EXPECT_TRUE(rcGutterInk == c.rcGutter)
            << "gutter " << c.nGutter << " rtl " << c.bRightToLeft << " office " << c.bOffice
            << ": " << rcGutterInk.left << "," << rcGutterInk.top << "," << rcGutterInk.right
            << "," << rcGutterInk.bottom;
        // Beyond the gutter the item's text area, at both ends of the button.
        const int xArea = c.bRightToLeft ? 0 : 79;
        EXPECT_EQ(canvas.At(xArea, 1), area) << c.nGutter;
        EXPECT_EQ(canvas.At(c.bRightToLeft ? 80 - c.nGutter - 1 : c.nGutter, 1), area) << c.nGutter;
    }
}
