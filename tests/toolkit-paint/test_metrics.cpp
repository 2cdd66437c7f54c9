// Base metrics of bars and menus and the inherited-background request.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace {

class FakeMenu : public CObject, public CExtPmMenuQuery
{
public:
    FakeMenu(DWORD dwStyle, bool bRibbon) : m_dwStyle(dwStyle), m_bRibbon(bRibbon) {}
    DWORD PmGetMenuStyle() const override { return m_dwStyle; }
    bool PmIsRibbonStyle() const override { return m_bRibbon; }
    bool PmIsRightToLeft() const override { return false; }
    DWORD m_dwStyle;
    bool m_bRibbon;
};

class PlainObject : public CObject
{
};

} // namespace

TEST(PaintMetrics, MenuBorderMetricsGrowOnlyForRibbonApplicationMenus)
{
    TintedManager<CExtPaintManager> pm;
    struct Case { DWORD dwStyle; bool bRibbon; bool bMenu; LONG nBottom; };
    const Case cases[] = {
        { 0, false, false, 2 },
        { 0x200000, true, false, 2 },      // not a menu at all
        { 0, true, true, 2 },              // ribbon menu, no application-menu bit
        { 0x200000, false, true, 2 },      // application-menu bit without ribbon style
        { 0x200000, true, true, 30 },
        { 0x4200000, true, true, 30 },
    };
    for (const Case& c : cases) {
        FakeMenu menu(c.dwStyle, c.bRibbon);
        PlainObject plain;
        RECT rc = { -1, -1, -1, -1 };
        pm.GetMenuBorderMetrics(rc, c.bMenu ? static_cast<CObject*>(&menu) : &plain, 0);
        EXPECT_EQ(rc.left, 2);
        EXPECT_EQ(rc.top, 2);
        EXPECT_EQ(rc.right, 2);
        EXPECT_EQ(rc.bottom, c.nBottom) << std::hex << c.dwStyle << " ribbon " << c.bRibbon;
    }
}

TEST(PaintMetrics, MenuSideBarExtentsFollowTheStyleWord)
{
    TintedManager<CExtPaintManager> pm;
    struct Case { DWORD dwStyle; int n1, n2; };
    const Case cases[] = {
        { 0, 0, 0 },
        { 0x8000000, 0, 0 },
        { 0x4000000, 10, 10 },
        { 0x4000000 | 0x8000000, 10, 0 },
        { 0x4000000 | 0x200000 | 0x7, 10, 10 },
    };
    for (const Case& c : cases) {
        FakeMenu menu(c.dwStyle, false);
        int n1 = -5, n2 = -5;
        EXPECT_EQ(pm.GetMenuSideBarExtent(n1, n2, &menu, 0), c.dwStyle);
        EXPECT_EQ(n1, c.n1) << std::hex << c.dwStyle;
        EXPECT_EQ(n2, c.n2) << std::hex << c.dwStyle;
    }
    int n1 = -5, n2 = -5;
    EXPECT_EQ(pm.GetMenuSideBarExtent(n1, n2, nullptr, 0), 0u);
    EXPECT_EQ(n1, 0);
    EXPECT_EQ(n2, 0);
}

TEST(PaintMetrics, MenuCaptionMeasuresTextPlusMargins)
{
    TintedManager<CExtPaintManager> pm;
    PixelCanvas canvas(10, 10);
    SIZE size = { 7, 7 };
    pm.MeasureMenuCaption(size, canvas.dc(), "", nullptr, 0);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    size = { 7, 7 };
    pm.MeasureMenuCaption(size, canvas.dc(), nullptr, nullptr, 0);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);

    SIZE text = {};
    HDC hDC = canvas.dc().GetSafeHdc();
    HGDIOBJ hOld = ::SelectObject(hDC, pm.GetMenuCaptionFont(nullptr, 0));
    ::GetTextExtentPoint32A(hDC, "Ansicht", 7, &text);
    ::SelectObject(hDC, hOld);
    pm.MeasureMenuCaption(size, canvas.dc(), "Ansicht", nullptr, 0);
    EXPECT_EQ(size.cx, text.cx + 20);
    EXPECT_EQ(size.cy, text.cy + 8);
}

TEST(PaintMetrics, ControlBarBorderLinesAndTheThreeDFrame)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF face = RGB(12, 34, 56), light = RGB(200, 10, 10), dark = RGB(10, 10, 200);
    pm.m_mapTint[1000] = face;
    pm.m_mapTint[1006] = light;
    pm.m_mapTint[1009] = dark;
    const COLORREF bg = RGB(255, 255, 255);
    const int H = ::GetSystemMetrics(SM_CYBORDER) * 2;

    // Kind 2: a sunken 3D frame (dark at the top and left) around the rectangle.
    {
        PixelCanvas canvas(20, 20, bg);
        PAINTSTATUSPANEDATA data(nullptr, 2, 0, RECT{ 2, 2, 18, 18 });
        pm.PaintControlBarBorders(canvas.dc(), data);
        EXPECT_EQ(canvas.At(2, 2), dark);
        EXPECT_EQ(canvas.At(2, 10), dark);
        EXPECT_EQ(canvas.At(17, 17), light);
        EXPECT_EQ(canvas.At(10, 17), light);
        EXPECT_EQ(canvas.At(10, 10), bg);
    }
    // Left and bottom lines, flat: left at x 0 from the top to bottom - H, bottom at y 19.
    {
        PixelCanvas canvas(20, 20, bg);
        PAINTSTATUSPANEDATA data(nullptr, 0, 0x100 | 0x800, RECT{ 0, 0, 20, 20 });
        pm.PaintControlBarBorders(canvas.dc(), data);
        EXPECT_EQ(canvas.At(0, 0), face);
        EXPECT_EQ(canvas.At(0, 19 - H), face);
        EXPECT_EQ(canvas.At(5, 19), face);
        EXPECT_EQ(canvas.At(5, 18), bg);
        EXPECT_EQ(canvas.At(1, 5), bg);
        EXPECT_EQ(canvas.At(19, 5), bg);   // no right line
        EXPECT_EQ(canvas.At(5, 0), bg);    // no top line
    }
    // All four with the 3D bit: two sets of lines, the right and bottom moved inwards.
    {
        PixelCanvas canvas(20, 20, bg);
        PAINTSTATUSPANEDATA data(nullptr, 0, 0xF00 | 0x80, RECT{ 0, 0, 20, 20 });
        pm.PaintControlBarBorders(canvas.dc(), data);
        const int cells[][2] = { { 10, 0 }, { 10, 1 }, { 10, 18 }, { 10, 19 },
                                 { 0, 10 }, { 1, 10 }, { 18, 10 }, { 19, 10 } };
        for (const auto& c : cells)
            EXPECT_EQ(canvas.At(c[0], c[1]), face) << c[0] << "," << c[1];
        EXPECT_EQ(canvas.At(10, 2), bg);
        EXPECT_EQ(canvas.At(2, 10), bg);
        EXPECT_EQ(canvas.At(17, 10), bg);
    }
    // No side bits: nothing at all.
    {
        PixelCanvas canvas(20, 20, bg);
        PAINTSTATUSPANEDATA data(nullptr, 0, 0x80, RECT{ 0, 0, 20, 20 });
        pm.PaintControlBarBorders(canvas.dc(), data);
        EXPECT_TRUE(canvas.BoundsNot(bg, RECT{ 0, 0, 20, 20 }) == (RECT{ 0, 0, 0, 0 }));
    }
}

TEST(PaintMetrics, MenuCaptionBandAndTextByDirection)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF band = RGB(16, 60, 90), text = RGB(250, 250, 20), bg = RGB(255, 255, 255);
    pm.m_mapTint[COLOR_3DSHADOW] = band;
    pm.m_mapTint[COLOR_3DHILIGHT] = text;
    struct Case { bool bRightToLeft; const char* strText; };
    const Case cases[] = { { false, "Ansicht" }, { true, "Ansicht" }, { false, "" } };
    for (const Case& c : cases) {
        FakeMenu menu(0, false);
        struct RtlMenu : FakeMenu
        {
            RtlMenu() : FakeMenu(0, false) {}
            bool PmIsRightToLeft() const override { return true; }
        } rtl;
        PixelCanvas canvas(120, 24, bg);
        pm.PaintMenuCaption(canvas.dc(), RECT{ 0, 0, 120, 24 }, c.strText,
                            c.bRightToLeft ? static_cast<CObject*>(&rtl) : &menu, 0);
        // The band leaves 2 pixels at the left, top and right.
        EXPECT_EQ(canvas.At(1, 10), bg);
        EXPECT_EQ(canvas.At(10, 1), bg);
        EXPECT_EQ(canvas.At(118, 10), bg);
        EXPECT_EQ(canvas.At(2, 2), band);
        EXPECT_EQ(canvas.At(117, 23), band);
        const RECT ink = canvas.BoundsOf(text, RECT{ 0, 0, 120, 24 });
        if (*c.strText == '\0') {
            EXPECT_TRUE(::IsRectEmpty(&ink));
            continue;
        }
        ASSERT_FALSE(::IsRectEmpty(&ink)) << c.bRightToLeft;
        // Inset by 8 from the band: the text starts at 10 or ends at 110.
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.right, 110);
        if (c.bRightToLeft)
            EXPECT_GE(ink.right, 104);
        else
            EXPECT_LE(ink.left, 13);
        // Vertically centred in the band.
        EXPECT_LE(std::abs((ink.top - 2) - (24 - ink.bottom)), 3);
    }
}

TEST(PaintMetrics, MenuItemTextHeightIsTheFontHeightPlusTwo)
{
    TintedManager<CExtPaintManager> pm;
    for (bool bBold : { false, true }) {
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, bBold ? pm.m_hFontMenuBold : pm.m_hFontMenu);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(hDC, &tm);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        ASSERT_GT(tm.tmHeight, 0);
        EXPECT_EQ(pm.GetMenuItemTextHeight(bBold), tm.tmHeight + 2) << bBold;
    }
}

TEST(PaintMetrics, SkinVariantSetsAndTheValueSearch)
{
    // The dark variants and the second set, written out; every other code up to 40 answers
    // false.
    const std::set<int> dark = {3, 8, 9, 11, 12, 14, 15, 17, 18, 19, 22, 23, 24, 25, 30, 32};
    const std::set<int> second = {0, 4, 6, 26};
    for (int n = -2; n <= 40; ++n) {
        EXPECT_EQ(dark.count(n) == 1, CExtPaintManager::IsDarkSkinVariant(n)) << n;
        EXPECT_EQ(second.count(n) == 1, CExtPaintManager::IsSkinVariantInSecondSet(n)) << n;
    }
    // The search finds a value anywhere in the list, whatever its order.
    struct Row { std::vector<int> values; int n; bool bFound; };
    const Row rows[] = {
        {{}, 0, false}, {{5}, 5, true}, {{1, 2, 3}, 4, false}, {{9, -1, 7}, -1, true},
        {{9, -1, 7}, 7, true}, {{2, 2, 2}, 3, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.bFound, CExtPaintManager::IsPointInSortedRange(r.values, r.n)) << r.n;
}
