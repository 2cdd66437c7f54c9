// Popup-menu frames and extras, tool-box elements, progress bars and control colours of the
// Office 2007 skins. Images are replaced by flat-coloured fixtures, colour ids by distinct
// colours the test chooses, so each painted pixel names where it came from.
#include <gtest/gtest.h>

#include "CExtPopupMenuWnd.h"
#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

const COLORREF kMenusBack = RGB(0, 128, 255);

// A premultiplied opaque image of cx x (cy * nRows), row i in arrColours[i].
void MenusRowsImage(CExtBitmap& bmp, int cx, int cy, std::initializer_list<COLORREF> rows)
{
    const int nRows = static_cast<int>(rows.size());
    ASSERT_TRUE(bmp.CreateFilled(*rows.begin(), SIZE{ cx, cy * nRows }));
    int i = 0;
    for (COLORREF c : rows) {
        RGBQUAD q = { GetBValue(c), GetGValue(c), GetRValue(c), 255 };
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                bmp.SetPixel(x, i * cy + y, &q);
        ++i;
    }
    bmp.OnContentChanged();
    bmp.SetPremultipliedFlag(true);
}

template <class T>
std::unique_ptr<ContrastManager<T>> MenusSkin()
{
    return std::make_unique<ContrastManager<T>>(false);
}

bool MenusNear(COLORREF a, COLORREF b, int nTolerance = 3)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance
        && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance
        && std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

} // namespace

// The border image frames ordinary popup menus; the ribbon's popup menus keep the XP frame
// under R1, and a skin without the image gives the XP frame too.
TEST(Office2007Menus, MenuBorderFromTheSkin)
{
    ScreenDepthScope depth(32);
    const COLORREF clrBorder = RGB(10, 20, 30);
    CExtPopupMenuWnd menu;
    menu.SetTrackFlags(0);
    struct Case { const char* strName; bool bImage; bool bSkinned; };
    const Case cases[] = { { "border image", true, true }, { "no image", false, false } };
    for (const Case& c : cases) {
        auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R1>();
        pSkin->m_bmpMenuBorder.Empty();
        if (c.bImage)
            MenusRowsImage(pSkin->m_bmpMenuBorder, 12, 12, { clrBorder });
        PixelCanvas skinned(60, 40, kMenusBack), xp(60, 40, kMenusBack);
        pSkin->PaintMenuBorder(skinned.dc(), RECT{ 0, 0, 60, 40 }, &menu);
        pSkin->CExtPaintManagerXP::PaintMenuBorder(xp.dc(), RECT{ 0, 0, 60, 40 }, &menu);
        EXPECT_EQ(c.bSkinned, skinned.At(30, 20) == clrBorder) << c.strName;
        EXPECT_EQ(!c.bSkinned, skinned.SameAs(xp)) << c.strName;
        RECT rcMargins = {};
        pSkin->GetMenuBorderMetrics(rcMargins, &menu);
        if (c.bSkinned)
            EXPECT_EQ((RECT{ 1, 1, 1, 1 }), rcMargins);
    }
}

// The ribbon's application menu (menu style bit 21): its own margins, the skin's value
// for each release, and its own image drawn as nine parts with those margins; an ordinary
// menu keeps the border image and the menu margins.
TEST(Office2007Menus, ApplicationMenuImageAndMargins)
{
    ScreenDepthScope depth(32);
    CExtPopupMenuWnd appMenu, plainMenu;
    appMenu.SetTrackFlags(0x200000);
    plainMenu.SetTrackFlags(0);
    struct Skin { const char* strName; std::unique_ptr<CExtPaintManagerOffice2007_Impl> p; RECT rcApp; };
    Skin skins[] = {
        { "R1", Office2007Scheme(0), { 8, 8, 8, 26 } },
        { "R2 Luna Blue", Office2007Scheme(1), { 6, 12, 6, 29 } },
        { "R2 Obsidian", Office2007Scheme(2), { 6, 12, 6, 29 } },
        { "R2 Silver", Office2007Scheme(3), { 6, 12, 6, 29 } },
        { "R3 Luna Blue", MenusSkin<CExtPaintManagerOffice2007_R3_LunaBlue>(), { 6, 18, 6, 29 } },
        { "R3 Obsidian", MenusSkin<CExtPaintManagerOffice2007_R3_Obsidian>(), { 6, 18, 6, 29 } },
        { "R3 Silver", MenusSkin<CExtPaintManagerOffice2007_R3_Silver>(), { 6, 18, 6, 29 } },
    };
    for (const Skin& k : skins) {
        EXPECT_FALSE(k.p->m_bmpMenuItems.IsEmpty()) << k.strName;
        RECT rc = {};
        k.p->GetMenuBorderMetrics(rc, &appMenu);
        EXPECT_EQ(k.rcApp, rc) << k.strName;
        k.p->GetMenuBorderMetrics(rc, &plainMenu);
        EXPECT_EQ((RECT{ 1, 1, 1, 1 }), rc) << k.strName;
    }

    // A coded 56 x 390 image: top band (12 rows), bottom band (29 rows), left and right
    // columns (6 pixels) and the middle, each one colour.
    auto& pSkin = skins[1].p;
    const COLORREF clrTop = RGB(200, 0, 0), clrBottom = RGB(0, 200, 0), clrLeft = RGB(0, 0, 200),
                   clrRight = RGB(200, 200, 0), clrMiddle = RGB(0, 200, 200), clrBorder = RGB(9, 9, 9);
    CExtBitmap& bmp = pSkin->m_bmpMenuItems;
    bmp.Empty();
    ASSERT_TRUE(bmp.CreateFilled(clrMiddle, SIZE{ 56, 390 }));
    for (int y = 0; y < 390; ++y)
        for (int x = 0; x < 56; ++x) {
            const COLORREF c = y < 12 ? clrTop : y >= 390 - 29 ? clrBottom : x < 6 ? clrLeft
                             : x >= 50 ? clrRight : clrMiddle;
            RGBQUAD q = { GetBValue(c), GetGValue(c), GetRValue(c), 255 };
            bmp.SetPixel(x, y, &q);
        }
    bmp.OnContentChanged();
    bmp.SetPremultipliedFlag(true);
    pSkin->m_bmpMenuBorder.Empty();
    MenusRowsImage(pSkin->m_bmpMenuBorder, 12, 12, { clrBorder });
    PixelCanvas canvas(300, 200, kMenusBack);
    pSkin->PaintMenuBorder(canvas.dc(), RECT{ 0, 0, 300, 200 }, &appMenu);
    EXPECT_EQ((RECT{ 0, 0, 300, 12 }), canvas.BoundsOf(clrTop, RECT{ 0, 0, 300, 200 }));
    EXPECT_EQ((RECT{ 0, 171, 300, 200 }), canvas.BoundsOf(clrBottom, RECT{ 0, 0, 300, 200 }));
    EXPECT_EQ((RECT{ 0, 12, 6, 171 }), canvas.BoundsOf(clrLeft, RECT{ 0, 0, 300, 200 }));
    EXPECT_EQ((RECT{ 294, 12, 300, 171 }), canvas.BoundsOf(clrRight, RECT{ 0, 0, 300, 200 }));
    EXPECT_EQ((RECT{ 6, 12, 294, 171 }), canvas.BoundsOf(clrMiddle, RECT{ 0, 0, 300, 200 }));
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(clrBorder, RECT{ 0, 0, 300, 200 })));
    PixelCanvas plain(300, 200, kMenusBack);
    pSkin->PaintMenuBorder(plain.dc(), RECT{ 0, 0, 300, 200 }, &plainMenu);
    EXPECT_EQ(clrBorder, plain.At(150, 100));
    EXPECT_TRUE(IsZeroRect(plain.BoundsOf(clrTop, RECT{ 0, 0, 300, 200 })));
}

// The caption band: the caption image over the band, the text 10 pixels in from the left
// in the caption colour.
TEST(Office2007Menus, CaptionTextStartsTenPixelsIn)
{
    ScreenDepthScope depth(32);
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    const COLORREF clrBand = RGB(200, 210, 220);
    MenusRowsImage(pSkin->m_bmpGripperStrip, 8, 23, { clrBand });
    pSkin->m_clrGripperStripText = RGB(200, 0, 0);
    CExtPopupMenuWnd menu;
    PixelCanvas canvas(200, 24, kMenusBack);
    pSkin->PaintMenuCaption(canvas.dc(), RECT{ 20, 0, 200, 24 }, "Menu", &menu);
    EXPECT_EQ(clrBand, canvas.At(22, 1));
    const RECT rcText = canvas.BoundsWhere(RECT{ 0, 0, 200, 24 }, [](COLORREF c) {
        return GetRValue(c) > 120 && GetGValue(c) < 100 && GetBValue(c) < 100;
    });
    ASSERT_FALSE(IsZeroRect(rcText));
    EXPECT_GE(rcText.left, 30);
    EXPECT_LE(rcText.left, 32);
}

// The gutter of a popup-menu item ends in two lines of the skin's colours, unless the item
// paints no background.
TEST(Office2007Menus, GutterLinesOfMenuItems)
{
    ScreenDepthScope depth(32);
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_Silver>();
    CExtPopupMenuWnd menu;
    for (int nNoBack = 0; nNoBack < 2; ++nNoBack) {
        PixelCanvas canvas(120, 22, kMenusBack);
        PAINTMENUITEMDATA item(&menu, RECT{ 0, 0, 120, 22 }, RECT{ 0, 0, 120, 22 }, 26, "Datei",
                               "", nullptr, false, false, false, false, false, true, false, false,
                               false, 1);
        if (nNoBack != 0)
            item.m_nFlags2 |= 0x02;
        pSkin->PaintMenuItem(canvas.dc(), item);
        if (nNoBack == 0) {
            EXPECT_EQ(RGB(197, 197, 197), canvas.At(24, 11));
            EXPECT_EQ(RGB(245, 245, 245), canvas.At(25, 11));
        } else {
            EXPECT_NE(RGB(197, 197, 197), canvas.At(24, 11));
            EXPECT_NE(RGB(245, 245, 245), canvas.At(25, 11));
        }
    }
}

// The selection of ribbon-style menus from the left and right skins: the row of each part
// by the item's state; R1 takes its third row for a selected item.
TEST(Office2007Menus, SelectionRowsByState)
{
    ScreenDepthScope depth(32);
    const COLORREF L[3] = { RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0) };
    const COLORREF R[3] = { RGB(0, 10, 0), RGB(0, 20, 0), RGB(0, 30, 0) };
    struct Case { const char* strName; bool bR1, bSelected, bSplit, bSubActive; int nLeft, nRight; };
    const Case cases[] = {
        { "idle", false, false, false, false, 0, 0 },
        { "selected", false, true, false, false, 1, 1 },
        { "selected R1", true, true, false, false, 2, 2 },
        { "split selected", false, true, true, false, 1, 2 },
        { "split, submenu part active", false, true, true, true, 2, 1 },
        { "split selected R1", true, true, true, false, 2, 2 },
    };
    const COLORREF clrEdge = RGB(0, 0, 99);
    CExtPopupMenuWnd menu;
    menu.SetTrackFlags(0x100000);
    for (const Case& c : cases) {
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pSkin;
        if (c.bR1)
            pSkin = MenusSkin<CExtPaintManagerOffice2007_R1>();
        else
            pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
        // Tall and normal left and right parts, the right ones with an edge column where
        // they meet the left part; the submenu arrow.
        MenusRowsImage(pSkin->m_arrBmpMenuParts[0], 20, 44, { L[0], L[1], L[2] });
        MenusRowsImage(pSkin->m_arrBmpMenuParts[1], 14, 44, { R[0], R[1], R[2] });
        MenusRowsImage(pSkin->m_arrBmpMenuParts[2], 20, 22, { L[0], L[1], L[2] });
        MenusRowsImage(pSkin->m_arrBmpMenuParts[3], 14, 22, { R[0], R[1], R[2] });
        RGBQUAD q = { GetBValue(clrEdge), GetGValue(clrEdge), GetRValue(clrEdge), 255 };
        for (int y = 0; y < 66; ++y)
            pSkin->m_arrBmpMenuParts[3].SetPixel(0, y, &q);
        pSkin->m_arrBmpMenuParts[3].OnContentChanged();
        MenusRowsImage(pSkin->m_arrBmpMenuParts[4], 4, 7, { RGB(255, 255, 0) });
        PixelCanvas canvas(150, 22, kMenusBack);
        PAINTMENUITEMDATA item(&menu, RECT{ 0, 0, 150, 22 }, RECT{ 0, 0, 150, 22 }, 0, "", "",
                               nullptr, false, c.bSelected, false, false, false, true, false,
                               false, false, 1);
        if (c.bSplit)
            item.m_nFlags2 |= 0x08;
        if (c.bSubActive)
            item.m_nFlags3 |= 0x01;
        ASSERT_TRUE(pSkin->PaintMenuItemSelectionSkin(canvas.dc(), item, RECT{ 0, 0, 150, 22 }))
            << c.strName;
        EXPECT_EQ(L[c.nLeft], canvas.At(60, 11)) << c.strName;
        EXPECT_EQ(R[c.nRight], canvas.At(141, 11)) << c.strName;
        // The submenu part starts at 134; a selected item without a split shows no edge
        // there, any other item the right part's edge column.
        const bool bJoined = c.bSelected && !c.bSplit;
        EXPECT_EQ(bJoined, canvas.At(134, 11) != clrEdge) << c.strName;
    }
    // An ordinary (not ribbon-style) menu keeps the XP selection.
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    CExtPopupMenuWnd plain;
    PixelCanvas canvas(150, 22, kMenusBack);
    PAINTMENUITEMDATA item(&plain, RECT{ 0, 0, 150, 22 }, RECT{ 0, 0, 150, 22 }, 0, "", "",
                           nullptr, false, true, false, false, false, true, false, false, false, 1);
    EXPECT_FALSE(pSkin->PaintMenuItemSelectionSkin(canvas.dc(), item, RECT{ 0, 0, 150, 22 }));
}

// Tool-box items: the gradient set of the state, split at two fifths of the inside.
TEST(Office2007Menus, ToolBoxItemGradients)
{
    ScreenDepthScope depth(32);
    struct Case { const char* strName; bool bHot, bPressed, bChecked; COLORREF clrTop, clrLowerTop; };
    const Case cases[] = {
        { "idle (Luna Blue)", false, false, false, RGB(227, 239, 255), RGB(173, 209, 255) },
        { "hot", true, false, false, RGB(255, 217, 170), RGB(255, 171, 63) },
        { "pressed", false, true, false, RGB(255, 217, 170), RGB(255, 171, 63) },
        { "checked", false, false, true, RGB(255, 254, 228), RGB(255, 215, 103) },
        { "hot and checked", true, false, true, RGB(255, 189, 105), RGB(251, 140, 60) },
    };
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    // The frame is drawn in colour 3027, tinted here so its pixels name it.
    pSkin->m_mapTint = { { 3027, RGB(1, 2, 3) } };
    for (const Case& c : cases) {
        PixelCanvas canvas(100, 52, kMenusBack);
        // With frame: the inside is 50 rows from y = 1; its upper part 20 rows.
        pSkin->PaintPaneButton(canvas.dc(), RECT{ 0, 0, 100, 52 }, "", nullptr, true, c.bChecked,
                               c.bPressed, c.bHot);
        EXPECT_TRUE(MenusNear(c.clrTop, canvas.At(50, 1))) << c.strName;
        EXPECT_TRUE(MenusNear(c.clrLowerTop, canvas.At(50, 21))) << c.strName;
        EXPECT_EQ(RGB(1, 2, 3), canvas.At(0, 20)) << c.strName;
    }
    // 256 colours: the Office 2003 item.
    ScreenDepthScope depth8(8);
    PixelCanvas skinned(100, 30, kMenusBack), office2003(100, 30, kMenusBack);
    pSkin->PaintPaneButton(skinned.dc(), RECT{ 0, 0, 100, 30 }, "", nullptr, true, true, false, true);
    pSkin->CExtPaintManagerOffice2003::PaintPaneButton(office2003.dc(), RECT{ 0, 0, 100, 30 }, "",
                                                        nullptr, true, true, false, true);
    EXPECT_TRUE(skinned.SameAs(office2003));
}

// Tool-box items with an item image: the image of the state (set with frame or without),
// the frame's side columns in 3027, and on a framed item the text in the state's item
// colour; a state without its image keeps the gradient and the painter's own text colour.
// The Office skins themselves leave the item colours, the third set and the spare colours
// unset.
TEST(Office2007Menus, ToolBoxItemImagesAndTheirTextColour)
{
    ScreenDepthScope depth(32);
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    pSkin->m_mapTint = { { 3027, RGB(1, 2, 3) } };
    const COLORREF clrWith = RGB(240, 240, 200), clrWithout = RGB(200, 240, 240);
    const COLORREF clrItemText = RGB(200, 0, 0), clrOwnText = RGB(0, 0, 200);
    // Hot (state 3) has images in both sets; idle (state 0) has a colour but no image.
    MenusRowsImage(pSkin->m_arrToolBoxItemsA[3].m_bmp, 32, 32, { clrWith });
    MenusRowsImage(pSkin->m_arrToolBoxItemsB[3].m_bmp, 30, 30, { clrWithout });
    pSkin->m_arrToolBoxItemColors[3] = clrItemText;
    pSkin->m_arrToolBoxItemColors[0] = clrItemText;
    pSkin->m_arrToolBoxExpandText[0] = clrOwnText;
    pSkin->m_arrToolBoxExpandText[1] = clrOwnText;
    struct Case { const char* strName; bool bFrame, bHot; COLORREF clrFace; bool bSides; COLORREF clrText; };
    const Case cases[] = {
        { "hot, framed, image", true, true, clrWith, true, clrItemText },
        { "hot, without frame, image", false, true, clrWithout, false, clrOwnText },
        // Idle and framed, no image: the gradient's first set (Luna Blue, upper top).
        { "idle, framed, no image", true, false, RGB(227, 239, 255), true, clrOwnText },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(120, 40, kMenusBack);
        pSkin->PaintPaneButton(canvas.dc(), RECT{ 0, 0, 120, 40 }, "WWWW", nullptr, c.bFrame, false,
                               false, c.bHot);
        EXPECT_TRUE(MenusNear(c.clrFace, canvas.At(60, 1))) << c.strName;
        EXPECT_EQ(c.bSides, canvas.At(0, 20) == RGB(1, 2, 3)) << c.strName;
        EXPECT_EQ(c.bSides, canvas.At(119, 20) == RGB(1, 2, 3)) << c.strName;
        const RECT rcAll = { 1, 1, 119, 39 };
        EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(c.clrText, rcAll))) << c.strName;
        const COLORREF clrNot = c.clrText == clrItemText ? clrOwnText : clrItemText;
        EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(clrNot, rcAll))) << c.strName;
    }
    std::unique_ptr<CExtPaintManagerOffice2007_Impl> skins[] = {
        Office2007Scheme(0), Office2007Scheme(1), Office2007Scheme(2), Office2007Scheme(3),
        MenusSkin<CExtPaintManagerOffice2010_R1>(),
    };
    for (const auto& p : skins) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(COLORREF(-1), p->m_arrToolBoxItemColors[i]) << i;
            EXPECT_EQ(COLORREF(-1), p->m_arrToolBoxSpareColors[i]) << i;
            EXPECT_TRUE(p->m_arrToolBoxItemsC[i].m_bmp.IsEmpty()) << i;
            EXPECT_TRUE(IsZeroRect(p->m_arrToolBoxItemsC[i].m_rcMargins)) << i;
        }
    }
}

// The simple group band: white, a 3027 line along the bottom, above it (one pixel in from
// the top and the left) a gradient from 3028 down to 3029, or colour 16 at 256 colours,
// and the group's text over it.
TEST(Office2007Menus, SimpleGroupBand)
{
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R1>();
    const COLORREF clrLine = RGB(1, 1, 1), clrTop = RGB(250, 10, 10), clrBottom = RGB(10, 10, 250),
                   clrFlat = RGB(10, 250, 10);
    pSkin->m_mapTint = { { 3027, clrLine }, { 3028, clrTop }, { 3029, clrBottom },
                         { COLOR_3DSHADOW, clrFlat } };
    for (int nBits : { 32, 8 }) {
        ScreenDepthScope depth(nBits);
        PixelCanvas canvas(160, 22, kMenusBack);
        pSkin->PaintPaneTitle(canvas.dc(), RECT{ 0, 0, 160, 22 }, "");
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(80, 0)) << nBits;
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(0, 10)) << nBits;
        EXPECT_EQ(clrLine, canvas.At(80, 21)) << nBits;
        EXPECT_EQ(clrLine, canvas.At(0, 21)) << nBits;
        if (nBits == 8) {
            EXPECT_EQ((RECT{ 1, 1, 160, 21 }), canvas.BoundsOf(clrFlat, RECT{ 0, 0, 160, 22 }));
        } else {
            EXPECT_TRUE(MenusNear(clrTop, canvas.At(80, 1), 14));
            EXPECT_TRUE(MenusNear(clrBottom, canvas.At(80, 20), 14));
        }
        // The text lies on the band.
        PixelCanvas text(160, 22, kMenusBack);
        pSkin->PaintPaneTitle(text.dc(), RECT{ 0, 0, 160, 22 }, "Gruppe");
        EXPECT_FALSE(text.SameAs(canvas)) << nBits;
        EXPECT_EQ(clrLine, text.At(0, 21)) << nBits;
    }
    // Nothing for an empty rectangle.
    ScreenDepthScope depth(32);
    PixelCanvas canvas(20, 20, kMenusBack);
    pSkin->PaintPaneTitle(canvas.dc(), RECT{ 5, 5, 5, 15 }, "Gruppe");
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kMenusBack, RECT{ 0, 0, 20, 20 })));
}

// Group bands: white under a band whose colours run 3031, 3030, 3031 across (3033, 3032,
// 3033 when hot), a 3034 line along the bottom, the expand glyph 6 pixels in from the right.
TEST(Office2007Menus, GroupBandColoursAndGlyph)
{
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphs;
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R1>();
    pSkin->m_mapTint = { { 3027, RGB(1, 1, 1) },       { 3030, RGB(200, 100, 0) },
                         { 3031, RGB(100, 200, 0) },   { 3032, RGB(0, 100, 200) },
                         { 3033, RGB(0, 200, 100) },   { 3034, RGB(9, 9, 9) },
                         { COLOR_3DDKSHADOW, RGB(250, 0, 250) } };
    for (int nHot = 0; nHot < 2; ++nHot) {
        PixelCanvas canvas(201, 24, kMenusBack);
        pSkin->PaintCaptionBar(canvas.dc(), RECT{ 0, 0, 201, 24 }, "", nHot != 0, false, true,
                               false, true);
        const COLORREF clrEdge = nHot != 0 ? RGB(0, 200, 100) : RGB(100, 200, 0);
        const COLORREF clrMiddle = nHot != 0 ? RGB(0, 100, 200) : RGB(200, 100, 0);
        EXPECT_EQ(RGB(1, 1, 1), canvas.At(100, 0));
        EXPECT_EQ(RGB(9, 9, 9), canvas.At(100, 23));
        EXPECT_TRUE(MenusNear(clrEdge, canvas.At(1, 12), 4)) << nHot;
        EXPECT_TRUE(MenusNear(clrMiddle, canvas.At(100, 12), 4)) << nHot;
        const RECT rcGlyph = canvas.BoundsOf(RGB(250, 0, 250), RECT{ 0, 0, 201, 24 });
        ASSERT_FALSE(IsZeroRect(rcGlyph));
        EXPECT_LE(rcGlyph.right, 201 - 6);
        EXPECT_GE(rcGlyph.right, 201 - 8);
    }
}

// Group texts are bold unless the skin says otherwise: more ink for the same text.
TEST(Office2007Menus, GroupTextIsBold)
{
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    int arrInk[2] = {};
    for (int nBold = 0; nBold < 2; ++nBold) {
        pSkin->m_bToolBoxFontBold = nBold != 0;
        PixelCanvas canvas(200, 24, RGB(255, 255, 255));
        pSkin->PaintCaptionText(canvas.dc(), RECT{ 0, 0, 200, 24 }, "Werkzeuge");
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 200; ++x)
                if (canvas.At(x, y) != RGB(255, 255, 255))
                    ++arrInk[nBold];
        // The group text colour of Luna Blue.
        EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(RGB(21, 66, 139), RECT{ 0, 0, 200, 24 })));
    }
    EXPECT_GT(arrInk[1], arrInk[0]);
}

// Separator bands: a line in 3027 along the top over the band's gradient from white.
TEST(Office2007Menus, SeparatorBand)
{
    ScreenDepthScope depth(32);
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_Silver>();
    pSkin->m_mapTint = { { 3027, RGB(3, 2, 7) } };
    PixelCanvas canvas(60, 20, kMenusBack);
    pSkin->PaintSeparatorLine(canvas.dc(), RECT{ 0, 0, 60, 20 }, false);
    EXPECT_EQ(RGB(3, 2, 7), canvas.At(30, 0));
    EXPECT_TRUE(MenusNear(RGB(255, 255, 255), canvas.At(30, 1), 12));
    EXPECT_TRUE(MenusNear(RGB(120, 119, 151), canvas.At(30, 19), 12));
}

// The embossed glyph: the glyph in the window colour, then the same glyph one pixel higher
// in the embossed colour, so the light copy shows only along its lower edge. The separator's
// glyph: the separator glyph colour over the window colour.
TEST(Office2007Menus, EmbossedAndSeparatorGlyphColours)
{
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphs;
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_Silver>();
    const COLORREF clrWindow = RGB(250, 250, 200), clrEmbossed = RGB(20, 90, 20),
                   clrGlyph = RGB(90, 20, 20);
    pSkin->m_mapTint = { { COLOR_WINDOW, clrWindow } };
    pSkin->m_clrToolBoxEmbossed = clrEmbossed;
    pSkin->m_clrToolBoxSeparatorGlyph = clrGlyph;
    PixelCanvas canvas(40, 40, kMenusBack);
    pSkin->PaintCaptionBarGlyph(canvas.dc(), RECT{ 0, 0, 40, 40 });
    const RECT rcAll = { 0, 0, 40, 40 };
    const RECT rcDark = canvas.BoundsOf(clrEmbossed, rcAll);
    const RECT rcLight = canvas.BoundsOf(clrWindow, rcAll);
    ASSERT_FALSE(IsZeroRect(rcDark));
    ASSERT_FALSE(IsZeroRect(rcLight));
    EXPECT_EQ(rcDark.bottom + 1, rcLight.bottom);
    EXPECT_EQ((RECT{ rcDark.left, rcDark.top, rcDark.right, rcDark.bottom + 1 }),
              canvas.BoundsNot(kMenusBack, rcAll));

    PixelCanvas band(80, 12, kMenusBack);
    pSkin->PaintSeparatorLine(band.dc(), RECT{ 0, 0, 80, 12 }, true);
    EXPECT_FALSE(IsZeroRect(band.BoundsOf(clrGlyph, RECT{ 0, 1, 80, 12 })));
    EXPECT_FALSE(IsZeroRect(band.BoundsOf(clrWindow, RECT{ 0, 1, 80, 12 })));
    PixelCanvas plain(80, 12, kMenusBack);
    pSkin->PaintSeparatorLine(plain.dc(), RECT{ 0, 0, 80, 12 }, false);
    EXPECT_TRUE(IsZeroRect(plain.BoundsOf(clrGlyph, RECT{ 0, 0, 80, 12 })));
}

// Progress bars: the fill reaches the share of the position plus the fill's right margin;
// an endless bar's part moves from the left end to the right end; with the frame flag the
// frame skin surrounds a bar two pixels smaller on each side; without the bar skin (or the
// frame skin asked for) the control paints.
TEST(Office2007Menus, ProgressBarFill)
{
    ScreenDepthScope depth(32);
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R1>();
    const COLORREF clrFill = RGB(0, 200, 0), clrBack = RGB(200, 200, 200);
    ASSERT_TRUE(pSkin->m_arrBmpProgress[0].CreateFilled(clrFill, SIZE{ 182, 8 }));
    RGBQUAD q = { 200, 200, 200, 255 };
    for (int y = 0; y < 8; ++y)
        for (int x = 92; x < 182; ++x)
            pSkin->m_arrBmpProgress[0].SetPixel(x, y, &q);
    pSkin->m_arrBmpProgress[0].OnContentChanged();
    pSkin->m_arrBmpProgress[0].SetPremultipliedFlag(true);
    // The frame skin (flag 0x04): one colour, blended with margins of 2 on each side; the
    // bar inside it is 196 pixels wide from x 2.
    const COLORREF clrFrame = RGB(90, 0, 90);
    ASSERT_TRUE(pSkin->m_arrBmpProgress[1].CreateFilled(clrFrame, SIZE{ 10, 10 }));
    pSkin->m_arrBmpProgress[1].SetPremultipliedFlag(true);
    struct Case { const char* strName; int nPos, nRange; bool bEndless, bFrame; int nFrom, nTo; };
    const Case cases[] = {
        { "half", 50, 100, false, false, 0, 110 },
        { "empty", 0, 100, false, false, 0, 0 },
        // A third of 200 is 67 (rounded); it starts at 0 and at 200 - 67.
        { "endless at the start", 0, 100, true, false, 0, 67 },
        { "endless at the end", 100, 100, true, false, 133, 200 },
        // Framed: 2 + 196 / 2 + 10.
        { "half, framed", 50, 100, false, true, 2, 110 },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(200, 10, kMenusBack);
        PAINTPROGRESSDATA data(c.nPos, c.nRange, RECT{ 0, 0, 200, 10 }, true, true, false, nullptr);
        if (c.bEndless)
            data.m_nFlags |= 0x08;
        if (c.bFrame)
            data.m_nFlags |= 0x04;
        EXPECT_TRUE(pSkin->PaintProgressBar(canvas.dc(), data)) << c.strName;
        const RECT rc = canvas.BoundsOf(clrFill, RECT{ 0, 5, 200, 6 });
        EXPECT_EQ(c.nFrom, rc.left) << c.strName;
        EXPECT_EQ(c.nTo, rc.right) << c.strName;
        const int xEnd = c.bFrame ? 197 : 199;
        EXPECT_EQ(clrBack, canvas.At(c.nTo < 200 ? xEnd : 0, 5)) << c.strName;
        EXPECT_EQ(c.bFrame, canvas.At(100, 0) == clrFrame && canvas.At(0, 5) == clrFrame
                                && canvas.At(199, 9) == clrFrame) << c.strName;
    }
    // The frame asked for without its skin: false.
    pSkin->m_arrBmpProgress[1].Empty();
    {
        PixelCanvas canvas(200, 10, kMenusBack);
        PAINTPROGRESSDATA data(50, 100, RECT{ 0, 0, 200, 10 }, true, true, false, nullptr);
        data.m_nFlags |= 0x04;
        EXPECT_FALSE(pSkin->PaintProgressBar(canvas.dc(), data));
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kMenusBack, RECT{ 0, 0, 200, 10 })));
    }
    pSkin->m_arrBmpProgress[0].Empty();
    PixelCanvas canvas(200, 10, kMenusBack);
    PAINTPROGRESSDATA data(50, 100, RECT{ 0, 0, 200, 10 }, true, true, false, nullptr);
    EXPECT_FALSE(pSkin->PaintProgressBar(canvas.dc(), data));
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kMenusBack, RECT{ 0, 0, 200, 10 })));
}

// Screen tips: the gradient from white at the top inside the one-pixel inset.
TEST(Office2007Menus, ScreenTipBackground)
{
    ScreenDepthScope depth(32);
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    pSkin->m_bmpScreenTip.Empty();
    PixelCanvas canvas(100, 60, kMenusBack);
    pSkin->PaintScreenTipBackground(canvas.dc(), RECT{ 0, 0, 100, 60 });
    EXPECT_EQ(kMenusBack, canvas.At(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(50, 1));
    EXPECT_TRUE(MenusNear(RGB(204, 219, 240), canvas.At(50, 58), 3));
}

// Group-box frames are rounded rectangles in colour 1032 when the box has no colour of its
// own.
TEST(Office2007Menus, GroupBoxFrameIsRounded)
{
    auto pSkin = MenusSkin<CExtPaintManagerOffice2007_R2_Obsidian>();
    pSkin->m_mapTint = { { 1032, RGB(250, 10, 10) } };
    PixelCanvas frame(60, 40, kMenusBack);
    pSkin->PaintGroupBoxFrame(frame.dc(), RECT{ 0, 0, 60, 40 }, COLORREF(-1));
    EXPECT_EQ(RGB(250, 10, 10), frame.At(30, 0));
    EXPECT_EQ(RGB(250, 10, 10), frame.At(0, 20));
    EXPECT_EQ(kMenusBack, frame.At(0, 0));
    EXPECT_EQ(kMenusBack, frame.At(30, 20));
    // Exactly the system's rounded rectangle with a 10 x 10 corner ellipse, one pixel wide.
    PixelCanvas system(60, 40, kMenusBack);
    HDC hDC = system.dc().GetSafeHdc();
    HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(250, 10, 10));
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(hDC, 0, 0, 60, 40, 10, 10);
    ::SelectObject(hDC, hOldBrush);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
    EXPECT_TRUE(frame.SameAs(system));
}
