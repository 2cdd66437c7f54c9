// The flat look's popup-menu items and bar borders, and the right-to-left embossing of
// the classic look.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "CExtToolControlBar.h"
#include "CExtMenuControlBar.h"

namespace {

class RightToLeftMenu : public CObject, public CExtPmMenuQuery
{
public:
    DWORD PmGetMenuStyle() const override { return 0; }
    bool PmIsRibbonStyle() const override { return false; }
    bool PmIsRightToLeft() const override { return true; }
};

} // namespace

TEST(MenuItemsXp, SelectedItemFillsAndFramesTheItemAndPlacesTheTexts)
{
    TintedManager<CExtPaintManagerXP> pm;
    const COLORREF gutter = RGB(1, 90, 1), area = RGB(2, 2, 180), hot = RGB(230, 200, 20);
    const COLORREF border = RGB(150, 0, 0), text = RGB(0, 0, 1), selText = RGB(0, 0, 2);
    pm.m_mapTint[1000] = gutter;
    pm.m_mapTint[2001] = area;
    pm.m_mapTint[1001] = hot;
    pm.m_mapTint[2004] = border;
    pm.m_mapTint[1018] = text;
    pm.m_mapTint[1019] = selText;

    const RECT rcFull = { 0, 0, 240, 24 }, rcItem = { 2, 0, 238, 24 };
    {
        PixelCanvas canvas(240, 24);
        PAINTMENUITEMDATA idle(nullptr, rcItem, rcFull, 26, "Datei", "Strg+O", nullptr, false,
                               false, false, false, false, true, false, false, false, 0);
        pm.PaintMenuItem(canvas.dc(), idle);
        EXPECT_EQ(canvas.At(0, 12), gutter);
        EXPECT_EQ(canvas.At(25, 0), gutter);
        EXPECT_EQ(canvas.At(26, 0), area);
        EXPECT_EQ(canvas.At(239, 23), area);
        // Text from the gutter plus 3 plus 5; accelerator ending 3 + 5 + 16 before the end.
        const RECT ink = canvas.BoundsOf(text, RECT{ 0, 0, 240, 24 });
        ASSERT_FALSE(::IsRectEmpty(&ink));
        EXPECT_GE(ink.left, 26 + 8);
        EXPECT_LE(ink.left, 26 + 8 + 2);
        const SIZE accel = MenuTextSize(pm, "Strg+O");
        EXPECT_LE(ink.right, 240 - 24);
        EXPECT_GE(ink.right, 240 - 24 - 4);   // the last glyph's side bearing
        EXPECT_GT(accel.cx, 0);
    }
    {
        PixelCanvas canvas(240, 24);
        PAINTMENUITEMDATA selected(nullptr, rcItem, rcFull, 26, "Datei", "", nullptr, false,
                                   true, false, false, false, true, false, false, false, 0);
        pm.PaintMenuItem(canvas.dc(), selected);
        EXPECT_EQ(canvas.At(0, 12), gutter);
        EXPECT_EQ(canvas.At(1, 12), gutter);
        EXPECT_EQ(canvas.At(2, 0), border);
        EXPECT_EQ(canvas.At(237, 23), border);
        EXPECT_EQ(canvas.At(3, 1), hot);
        EXPECT_EQ(canvas.At(200, 12), hot);
        EXPECT_EQ(canvas.At(239, 12), area);
        const RECT selInk = canvas.BoundsOf(selText, RECT{ 0, 0, 240, 24 });
        const RECT plainInk = canvas.BoundsOf(text, RECT{ 0, 0, 240, 24 });
        EXPECT_FALSE(::IsRectEmpty(&selInk));
        EXPECT_TRUE(::IsRectEmpty(&plainInk));
    }
}

TEST(MenuItemsBase, DisabledTextIsEmbossedOnlyRightToLeft)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF face = RGB(210, 210, 210), hilight = RGB(255, 255, 254), grey = RGB(128, 128, 129);
    pm.m_mapTint[1000] = face;
    pm.m_mapTint[COLOR_3DHILIGHT] = hilight;
    pm.m_mapTint[1020] = grey;
    const RECT rcItem = { 0, 0, 200, 24 };
    RightToLeftMenu rtl;
    for (bool bRTL : { false, true }) {
        PixelCanvas canvas(200, 24);
        PAINTMENUITEMDATA data(bRTL ? static_cast<CObject*>(&rtl) : nullptr, rcItem, rcItem, 24,
                               "Beenden", "", nullptr, false, false, false, false, false, false,
                               false, false, false, 0);
        pm.PaintMenuItem(canvas.dc(), data);
        const RECT all = { 0, 0, 200, 24 };
        // Right to left the painter embosses in the theme's colours; left to right the
        // text output's disabled effect (DrawState) draws in the system's colours.
        const RECT ink = canvas.BoundsOf(bRTL ? grey : ::GetSysColor(COLOR_BTNSHADOW), all);
        const RECT shadowInk = canvas.BoundsOf(hilight, all);
        EXPECT_FALSE(::IsRectEmpty(&ink)) << bRTL;
        EXPECT_EQ(::IsRectEmpty(&shadowInk), bRTL ? FALSE : TRUE) << bRTL;
        if (!bRTL) {
            const RECT themeGrey = canvas.BoundsOf(grey, all);
            EXPECT_TRUE(::IsRectEmpty(&themeGrey));
        }
        // Right to left, the text stands at the far side from the mirrored gutter.
        if (bRTL)
            EXPECT_GT(ink.left, 100);
        else
            EXPECT_LT(ink.right, 100);
    }
}

TEST(BarBordersXp, FloatingFrameRingsAndCorners)
{
    TintedManager<CExtPaintManagerXP> pm;
    const COLORREF shadow = RGB(60, 60, 61), inactive = RGB(9, 200, 9);
    pm.m_mapTint[COLOR_3DSHADOW] = shadow;
    pm.m_mapTint[2010] = inactive;
    PixelCanvas canvas(40, 30, RGB(255, 255, 255));
    PAINTDOCKFRAMEDATA data(nullptr, RECT{ 0, 0, 40, 30 }, RECT{ 4, 4, 36, 26 }, false, true);
    pm.PaintBarBorders(canvas.dc(), data);
    EXPECT_EQ(canvas.At(20, 0), shadow);
    EXPECT_EQ(canvas.At(20, 1), shadow);
    EXPECT_EQ(canvas.At(20, 2), inactive);
    EXPECT_EQ(canvas.At(2, 15), inactive);
    EXPECT_EQ(canvas.At(2, 2), shadow);      // corner pixels of the inner ring
    EXPECT_EQ(canvas.At(37, 27), shadow);
    EXPECT_EQ(canvas.At(20, 15), RGB(255, 255, 255));   // client area untouched
}

TEST(MenuSeparators, Studio2008GutterLinesAtTheGutterEdge)
{
    TintedManager<CExtPaintManagerStudio2008> pm;
    const COLORREF gutter = RGB(1, 90, 1), area = RGB(2, 2, 180), line = RGB(200, 3, 3);
    const COLORREF edge1 = RGB(100, 0, 1), edge2 = RGB(100, 0, 2);
    pm.m_mapTint[1000] = gutter;
    pm.m_mapTint[3015] = gutter;
    pm.m_mapTint[3016] = gutter;
    pm.m_mapTint[3017] = gutter;
    pm.m_mapTint[2001] = area;
    pm.m_mapTint[2002] = line;
    pm.m_mapTint[5000] = edge1;
    pm.m_mapTint[5001] = edge2;
    PixelCanvas canvas(100, 9);
    pm.PaintMenuSeparator(canvas.dc(), RECT{ 0, 0, 100, 9 }, 24, 0);
    EXPECT_EQ(canvas.At(10, 4), gutter);
    for (int y : { 0, 4, 8 }) {
        EXPECT_EQ(canvas.At(23, y), edge1) << y;
        EXPECT_EQ(canvas.At(24, y), edge2) << y;
    }
    EXPECT_EQ(canvas.At(26, 0), area);
    EXPECT_TRUE(canvas.BoundsOf(line, RECT{ 0, 0, 100, 9 }) == (RECT{ 27, 3, 100, 4 }));

    // Without background no decoration is drawn.
    PixelCanvas bare(100, 9, RGB(255, 255, 255));
    pm.PaintMenuSeparator(bare.dc(), RECT{ 0, 0, 100, 9 }, 24, 0x02);
    EXPECT_EQ(bare.At(23, 0), RGB(255, 255, 255));
    EXPECT_EQ(bare.At(24, 0), area);
}

TEST(MenuItemsXp, SelectedItemInTheLiveColourTableIsHighlightedWithDarkText)
{
    // No tint: the colours come from the theme's own table built from the system colours.
    TintedManager<CExtPaintManagerXP> pm;
    const COLORREF hot = pm.LookupColor(1001), selText = pm.LookupColor(1019), border = pm.LookupColor(2004);
    const RECT rcFull = { 0, 0, 240, 24 }, rcItem = { 2, 0, 238, 24 };
    PixelCanvas canvas(240, 24);
    PAINTMENUITEMDATA selected(nullptr, rcItem, rcFull, 26, "Datei", "Strg+O", nullptr, false,
                               true, false, false, false, true, false, false, false, 0);
    pm.PaintMenuItem(canvas.dc(), selected);
    EXPECT_EQ(hot, canvas.At(120, 12));
    EXPECT_EQ(border, canvas.At(2, 0));
    const RECT ink = canvas.BoundsOf(selText, RECT{ 26, 0, 240, 24 });
    EXPECT_FALSE(::IsRectEmpty(&ink));
    EXPECT_NE(hot, selText);
}

namespace {

class BorderToolBar : public CExtToolControlBar
{
public:
    DWORD PmGetToolBarFlags() const override { return 0; }
    bool PmIsNoBorderWhenDocked() const override { return m_bNoBorder; }
    bool m_bNoBorder = false;
};

class BorderMenuBar : public CExtMenuControlBar
{
};

template <class TBase>
class ContrastManagerMenusXp : public TintedManager<TBase>
{
public:
    bool IsHighContrastMode() override { return m_bHighContrast; }
    bool m_bHighContrast = false;
};

} // namespace

TEST(BarBordersXp, DockedFrameFillAndTheHighContrastOutline)
{
    const COLORREF face = RGB(20, 120, 220), frame = RGB(220, 20, 20), back = RGB(255, 255, 255);
    CDockBar dockBar;
    BorderToolBar bordered, borderless;
    borderless.m_bNoBorder = true;
    BorderMenuBar menuBar;
    for (CControlBar* pBar : { static_cast<CControlBar*>(&bordered),
                               static_cast<CControlBar*>(&borderless),
                               static_cast<CControlBar*>(&menuBar) })
        pBar->m_pDockBar = &dockBar;
    struct Case
    {
        const char* strName;
        CObject* pSrc;
        bool bNoFrameLine;
        bool bHighContrast;
        COLORREF clrEdge;      // on the outer edge, away from the corners
        COLORREF clrInside;    // between the edge and the client area
        bool bOutline;         // the focus outline changes the edge against the plain look
    };
    const Case cases[] = {
        { "no source", nullptr, false, false, frame, face, false },
        { "no frame line", nullptr, true, false, face, face, false },
        { "toolbar", &bordered, false, false, frame, face, false },
        { "borderless docked toolbar", &borderless, false, false, back, back, false },
        { "toolbar in high contrast", &bordered, false, true, frame, face, true },
        { "menu bar in high contrast", &menuBar, false, true, frame, face, false },
        { "no source in high contrast", nullptr, false, true, frame, face, false },
    };
    for (const Case& c : cases) {
        ContrastManagerMenusXp<CExtPaintManagerXP> pm;
        pm.m_mapTint[1000] = face;
        pm.m_mapTint[COLOR_3DFACE] = frame;
        pm.m_bHighContrast = c.bHighContrast;
        PixelCanvas canvas(60, 30, back);
        PAINTDOCKFRAMEDATA data(c.pSrc, RECT{ 0, 0, 60, 30 }, RECT{ 4, 4, 56, 26 }, true, false);
        if (c.bNoFrameLine)
            data.m_nFlags |= 0x04;
        pm.PaintBarBorders(canvas.dc(), data);
        EXPECT_EQ(canvas.At(2, 15), c.clrInside) << c.strName;
        EXPECT_EQ(canvas.At(30, 27), c.clrInside) << c.strName;
        EXPECT_EQ(canvas.At(30, 15), back) << c.strName;   // the client area stays
        // The dotted outline inverts every other pixel of the edge.
        int nOther = 0;
        for (int x = 2; x < 58; ++x)
            nOther += canvas.At(x, 0) != c.clrEdge ? 1 : 0;
        if (c.bOutline) {
            EXPECT_GE(nOther, 20) << c.strName;
        } else {
            EXPECT_EQ(nOther, 0) << c.strName;
        }
    }
    for (CControlBar* pBar : { static_cast<CControlBar*>(&bordered),
                               static_cast<CControlBar*>(&borderless),
                               static_cast<CControlBar*>(&menuBar) })
        pBar->m_pDockBar = nullptr;
}
