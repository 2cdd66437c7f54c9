// Split items (a command part and an arrow part that opens the sub-menu) and rarely used
// items of popup menus in the classic and the flat look, read back from painted bitmaps.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"

namespace {

const COLORREF kFaceMenuItemLooks = RGB(10, 20, 30), kSelected = RGB(200, 10, 10), kShadow = RGB(60, 61, 62);
const COLORREF kLightMenuItemLooks = RGB(250, 250, 240), kText = RGB(0, 0, 1), kSelText = RGB(0, 0, 2);

// A popup item "Teilen" over (0, 0, 200, 24) without gutter; its arrow part is the 16
// pixels ending 3 before the right edge (181 ... 196).
PAINTMENUITEMDATA PopupItem(const RECT& rcItem, const RECT& rcFull, int nGutter, bool bSelected, bool bSplit,
                            bool bArrowActive)
{
    PAINTMENUITEMDATA d(nullptr, rcItem, rcFull, nGutter, "Teilen", "", nullptr, true, bSelected, false, false,
                        false, true, false, false, false, 0);
    if (bSplit)
        d.m_nFlags2 |= 0x08;
    if (bArrowActive)
        d.m_nFlags3 |= 0x01;
    return d;
}

// A command item "Selten" that is rarely used, with or without rarely used neighbours.
PAINTMENUITEMDATA RareItem(const RECT& rcItem, const RECT& rcFull, int nGutter, bool bSelected, bool bPrev,
                           bool bNext)
{
    return PAINTMENUITEMDATA(nullptr, rcItem, rcFull, nGutter, "Selten", "", nullptr, false, bSelected, false,
                             false, false, true, true, bPrev, bNext, 0);
}

class ClassicLook : public ::testing::Test
{
protected:
    ClassicLook()
    {
        pm.m_mapTint[CExtPaintManager::CLR_3DFACE_OUT] = kFaceMenuItemLooks;
        pm.m_mapTint[COLOR_HIGHLIGHT] = kSelected;
        pm.m_mapTint[COLOR_3DSHADOW] = kShadow;
        pm.m_mapTint[COLOR_3DHILIGHT] = kLightMenuItemLooks;
        pm.m_mapTint[CExtPaintManager::CLR_MENUTEXT_OUT] = kText;
        pm.m_mapTint[CExtPaintManager::CLR_MENUTEXT_IN] = kSelText;
    }
    TintedManager<CExtPaintManager> pm;
    const RECT rc = {0, 0, 200, 24};
};

} // namespace

TEST_F(ClassicLook, SplitItemsDivideTheCommandPartFromTheArrowPart)
{
    struct Row { const char* strCase; bool bSelected, bSplit, bArrowActive; COLORREF clrCommand, clrArrowPart; };
    // Sampled at (100, 4) in the command part and (182, 3) in the arrow part, clear of texts
    // and the arrow glyph.
    const Row rows[] = {
        {"plain popup, selected", true, false, false, kSelected, kSelected},
        {"split, selected, command part hot", true, true, false, kSelected, kFaceMenuItemLooks},
        {"split, selected, arrow part hot", true, true, true, kSelected, kSelected},
        {"split, not selected", false, true, false, kFaceMenuItemLooks, kFaceMenuItemLooks},
    };
    for (const Row& r : rows) {
        PixelCanvas canvas(200, 24);
        PAINTMENUITEMDATA d = PopupItem(rc, rc, 0, r.bSelected, r.bSplit, r.bArrowActive);
        pm.PaintMenuItem(canvas.dc(), d);
        EXPECT_EQ(r.clrCommand, canvas.At(100, 4)) << r.strCase;
        EXPECT_EQ(r.clrArrowPart, canvas.At(182, 3)) << r.strCase;
    }
    // Not selected, a split item shows the line between its parts at the arrow part's left
    // edge; a plain popup item has none.
    for (bool bSplit : {true, false}) {
        PixelCanvas canvas(200, 24);
        PAINTMENUITEMDATA d = PopupItem(rc, rc, 0, false, bSplit, false);
        pm.PaintMenuItem(canvas.dc(), d);
        const RECT line = canvas.BoundsNot(kFaceMenuItemLooks, RECT{176, 0, 181, 24});
        EXPECT_EQ(bSplit, !::IsRectEmpty(&line)) << "split " << bSplit;
        if (bSplit) {
            EXPECT_GE(line.left, 180);
            EXPECT_LE(line.right, 182);
        }
    }
}

TEST_F(ClassicLook, RarelyUsedItemsAreHalfTonedWithLinesWhereTheRunStartsAndEnds)
{
    struct Row { bool bPrev, bNext; bool bTopLine, bBottomLine; };
    const Row rows[] = {{false, false, true, true}, {true, false, false, true}, {false, true, true, false},
                        {true, true, false, false}};
    for (const Row& r : rows) {
        PixelCanvas canvas(200, 24);
        PAINTMENUITEMDATA d = RareItem(rc, rc, 0, false, r.bPrev, r.bNext);
        pm.PaintMenuItem(canvas.dc(), d);
        // The half-tone brush: on a true-colour screen one mixed colour over the whole
        // item, not the face of the plain items.
        EXPECT_NE(kFaceMenuItemLooks, canvas.At(150, 10)) << r.bPrev << r.bNext;
        EXPECT_EQ(canvas.At(150, 10), canvas.At(151, 10)) << r.bPrev << r.bNext;
        EXPECT_EQ(canvas.At(150, 10), canvas.At(100, 5)) << r.bPrev << r.bNext;
        EXPECT_EQ(r.bTopLine, canvas.At(150, 0) == kShadow && canvas.At(151, 0) == kShadow) << r.bPrev << r.bNext;
        EXPECT_EQ(r.bBottomLine, canvas.At(150, 23) == kLightMenuItemLooks && canvas.At(151, 23) == kLightMenuItemLooks) << r.bPrev << r.bNext;
    }
    // Selected, the item shows the selection, not the half-tone.
    PixelCanvas canvas(200, 24);
    PAINTMENUITEMDATA d = RareItem(rc, rc, 0, true, false, false);
    pm.PaintMenuItem(canvas.dc(), d);
    EXPECT_EQ(kSelected, canvas.At(150, 10));
    EXPECT_EQ(kSelected, canvas.At(151, 10));
}

TEST(FlatLook, SplitItemsAndTheRarelyUsedGutter)
{
    TintedManager<CExtPaintManagerXP> pm;
    const COLORREF gutter = RGB(1, 90, 1), rareGutter = RGB(1, 40, 120), area = RGB(2, 2, 180);
    const COLORREF hot = RGB(230, 200, 20), border = RGB(150, 0, 0), arrowHot = RGB(20, 180, 180);
    pm.m_mapTint[CExtPaintManager::CLR_3DFACE_OUT] = gutter;
    pm.m_mapTint[2006] = rareGutter;
    pm.m_mapTint[2001] = area;
    pm.m_mapTint[CExtPaintManager::CLR_3DFACE_IN] = hot;
    pm.m_mapTint[2004] = border;
    pm.m_mapTint[2003] = arrowHot;
    const RECT rcFull = {0, 0, 240, 24}, rcItem = {2, 0, 238, 24};
    // The arrow part of the item: 16 pixels ending 3 before its right edge (219 ... 234); a
    // selected split item draws a border-coloured line one pixel before it (x 218, from
    // y 1 to 22) and fills the strip from there with the arrow colour when the arrow is hot.
    struct Row { const char* strCase; bool bSplit, bArrowActive; COLORREF clrLine, clrStrip; };
    const Row rows[] = {
        {"plain popup", false, false, hot, hot},
        {"split, command part hot", true, false, border, hot},
        {"split, arrow part hot", true, true, border, arrowHot},
    };
    for (const Row& r : rows) {
        PixelCanvas canvas(240, 24);
        PAINTMENUITEMDATA d = PopupItem(rcItem, rcFull, 26, true, r.bSplit, r.bArrowActive);
        pm.PaintMenuItem(canvas.dc(), d);
        EXPECT_EQ(hot, canvas.At(100, 4)) << r.strCase;
        EXPECT_EQ(r.clrLine, canvas.At(218, 12)) << r.strCase;
        EXPECT_EQ(r.clrLine, canvas.At(218, 1)) << r.strCase;
        EXPECT_EQ(r.clrStrip, canvas.At(220, 2)) << r.strCase;
        EXPECT_EQ(border, canvas.At(2, 12)) << r.strCase;   // the selection's frame
    }
    // Rarely used items keep the text area and take the rarely used gutter colour.
    for (bool bRare : {false, true}) {
        PixelCanvas canvas(240, 24);
        PAINTMENUITEMDATA d(nullptr, rcItem, rcFull, 26, "Selten", "", nullptr, false, false, false, false, false,
                            true, bRare, false, false, 0);
        pm.PaintMenuItem(canvas.dc(), d);
        EXPECT_EQ(bRare ? rareGutter : gutter, canvas.At(5, 12)) << "rare " << bRare;
        EXPECT_EQ(bRare ? rareGutter : gutter, canvas.At(25, 0)) << "rare " << bRare;
        EXPECT_EQ(area, canvas.At(150, 12)) << "rare " << bRare;
        EXPECT_EQ(area, canvas.At(151, 12)) << "rare " << bRare;
    }
}
