// The Office 2007 look's tab windows beyond their item cells: flashing and tinted items, the
// second image set of a ribbon tab whose page is open over a minimised ribbon, the strip's
// background without a border line, the non-client ring, the item size, R1's border metric
// and Obsidian's glyph buttons. Items are painted from cell-coded strips (every cell one
// flat colour) so a pixel names the cell it came from.
#include <gtest/gtest.h>

#include "CExtPopupMenuWnd.h"
#include "CExtTabOneNoteWnd.h"
#include "CExtTabWnd.h"
#include "ExtPaintBarStateQuery.h"
#include "ExtPaintManagerOffice.h"
#include "ExtPaintRibbonBarQuery.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

const COLORREF kTabSlotsBack = RGB(0, 200, 0);

// Cell i of set A and of set B: distinct flat colours.
COLORREF TabSlotsCellA(int i) { return RGB(30 + 40 * i, 60, 200 - 30 * i); }
COLORREF TabSlotsCellB(int i) { return RGB(200 - 30 * i, 30 + 40 * i, 90); }

void TabSlotsCodedStrip(CExtBitmapCache& bmp, int nCells, SIZE sizeCell, COLORREF (*cell)(int))
{
    bmp.Empty();
    ASSERT_TRUE(bmp.CreateFilled(cell(0), SIZE{ sizeCell.cx, sizeCell.cy * nCells }));
    for (int i = 1; i < nCells; ++i)
        for (int y = 0; y < sizeCell.cy; ++y)
            for (int x = 0; x < sizeCell.cx; ++x)
                bmp.SetPixelColor(x, i * sizeCell.cy + y, cell(i), 255);
    bmp.OnContentChanged();
}

// The skin of a scheme with coded set A (and set B when the skin has one) on every side.
std::unique_ptr<CExtPaintManagerOffice2007_Impl> TabSlotsCoded(
    std::unique_ptr<CExtPaintManagerOffice2007_Impl> pSkin, int nCells)
{
    const SIZE size = pSkin->m_arrTabCellSize[0];
    TabSlotsCodedStrip(pSkin->m_arrBmpTabItem[0], nCells, size, &TabSlotsCellA);
    CExtPaintManagerOffice2007_Impl::RotateTabSides(pSkin->m_arrBmpTabItem, nCells, size);
    if (!pSkin->m_arrBmpTabItem2[0].IsEmpty()) {
        TabSlotsCodedStrip(pSkin->m_arrBmpTabItem2[0], nCells, size, &TabSlotsCellB);
        CExtPaintManagerOffice2007_Impl::RotateTabSides(pSkin->m_arrBmpTabItem2, nCells, size);
    }
    return pSkin;
}

std::unique_ptr<CExtPaintManagerOffice2007_Impl> TabSlotsCodedSkin(int nScheme)
{
    return TabSlotsCoded(Office2007Scheme(nScheme), nScheme == 0 ? 4 : 5);
}

// A tab window as the look sees it: item 1 may flash, the window may ask for forced colours.
class TabSlotsStrip : public CObject, public CExtPmTabWndQuery, public CExtPmTabItemFlashQuery
{
public:
    bool m_bFlash = false, m_bForced = false;
    DWORD m_dwStyleEx = 0;
    COLORREF m_clrFlashText = COLORREF(-1), m_clrFlashBack = COLORREF(-1);
    int PmTabGetItemCount() const override { return 3; }
    DWORD PmTabGetStyleEx() const override { return m_dwStyleEx; }
    int PmTabGetSelectedIndex() const override { return 0; }
    bool PmTabQueryForcedColors() const override { return m_bForced; }
    bool PmTabGetItemFlash(int nIndex, COLORREF& clrText, COLORREF& clrBack) const override
    {
        if (!m_bFlash || nIndex != 1)
            return false;
        clrText = m_clrFlashText;
        clrBack = m_clrFlashBack;
        return true;
    }
};

// The tab button of a ribbon page.
class TabSlotsRibbonTab : public CObject, public CExtPmRibbonTabPageQuery
{
public:
    bool m_bOpen = false;
    BYTE m_nFade = 0xFF;
    bool PmIsPageOpenOverMinimizedRibbon() const override { return m_bOpen; }
    BYTE PmGetTabFadeLevel() const override { return m_nFade; }
};

void TabSlotsPaintItem(CExtPaintManager& pm, CDC& dc, const RECT& rcItem, bool bSelected,
                       CObject* pOwner, int nIndex, LPCTSTR strText = "",
                       COLORREF clrForceText = COLORREF(-1), COLORREF clrForceBack = COLORREF(-1))
{
    pm.PaintTabItem(dc, RECT{ 0, 0, 240, 30 }, true, true, bSelected, false, false, false, false,
                    rcItem, 0, 0, nullptr, strText, nullptr, pOwner, nIndex, clrForceText,
                    clrForceBack, COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
}

// The cell of set A (0 and up), of set B (100 and up) a colour is, -1 for none.
int TabSlotsCellOf(COLORREF c)
{
    for (int i = 0; i < 5; ++i) {
        if (c == TabSlotsCellA(i))
            return i;
        if (c == TabSlotsCellB(i))
            return 100 + i;
    }
    return -1;
}

} // namespace

// An item whose bar flashes looks selected; with the bar's flash background the selected
// cell is drawn darkened, without colour and tinted in that colour, and the text takes the
// flash text colour. A custom background tints an item only where the strip allows it (a
// flashing item, a window asking for forced colours); elsewhere the cell stays as it is. An
// idle item has no cell to tint.
TEST(Office2007TabSlots, FlashingAndCustomColouredItemsAreTinted)
{
    ScreenDepthScope depth(32);
    auto pSkin = TabSlotsCodedSkin(1);
    const int kSelected = 3, kIdle = -1;   // Luna Blue's selected cell; an idle tab has none
    const COLORREF kTint = RGB(0, 0, 255), kFlashText = RGB(255, 255, 0);
    struct Case
    {
        const char* strName;
        bool bFlash, bForced;
        COLORREF clrFlashBack, clrForceBack;
        int nIndex;
        bool bSelected;
        int nCell;          // the untouched cell expected, or -2 for a blue-tinted cell
    };
    const Case cases[] = {
        { "flashing with a flash colour", true, false, kTint, COLORREF(-1), 1, false, -2 },
        { "flashing without a flash colour", true, false, COLORREF(-1), COLORREF(-1), 1, false, kSelected },
        { "not flashing", true, false, kTint, COLORREF(-1), 2, false, kIdle },
        { "custom background, plain strip", false, false, COLORREF(-1), kTint, 1, true, kSelected },
        { "custom background, forced colours", false, true, COLORREF(-1), kTint, 1, true, -2 },
        { "custom background, forced colours, idle", false, true, COLORREF(-1), kTint, 1, false, kIdle },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TabSlotsStrip strip;
        strip.m_bFlash = c.bFlash;
        strip.m_bForced = c.bForced;
        strip.m_clrFlashText = kFlashText;
        strip.m_clrFlashBack = c.clrFlashBack;
        PixelCanvas canvas(90, 30, kTabSlotsBack);
        TabSlotsPaintItem(*pSkin, canvas.dc(), RECT{ 0, 0, 90, 30 }, c.bSelected, &strip, c.nIndex,
                          "", COLORREF(-1), c.clrForceBack);
        const COLORREF clr = canvas.At(12, 15);
        if (c.nCell == -2) {
            EXPECT_EQ(-1, TabSlotsCellOf(clr));
            EXPECT_EQ(GetRValue(clr), GetGValue(clr));
            EXPECT_GT(GetBValue(clr), GetRValue(clr));
        } else if (c.nCell == kIdle) {
            EXPECT_EQ(kTabSlotsBack, clr);
        } else {
            EXPECT_EQ(c.nCell, TabSlotsCellOf(clr));
        }
    }
    // The flashing item's text is written in the flash text colour.
    TabSlotsStrip strip;
    strip.m_bFlash = true;
    strip.m_clrFlashText = kFlashText;
    strip.m_clrFlashBack = kTint;
    PixelCanvas canvas(90, 30, kTabSlotsBack);
    TabSlotsPaintItem(*pSkin, canvas.dc(), RECT{ 0, 0, 90, 30 }, false, &strip, 1, "WWWW");
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(kFlashText, RECT{ 0, 0, 90, 30 })));
}

// The tab of a page open over a minimised ribbon takes its state's cell from the second
// set; a skin without that set (R1) shows the first set's hot cell. A closed page's tab
// keeps the first set. The edge fades with the tab.
TEST(Office2007TabSlots, OpenPageTabsUseTheSecondImageSet)
{
    ScreenDepthScope depth(32);
    struct Case { int nScheme; bool bOpen; bool bSelected; int nCell; };
    const Case cases[] = {
        { 1, true, true, 100 + 3 }, { 2, true, true, 100 + 3 }, { 3, true, true, 100 + 3 },
        { 1, false, true, 3 },
        { 0, true, true, 0 },        // R1: no second set, the first set's hot cell
        { 0, false, true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "skin " << c.nScheme << (c.bOpen ? " open" : " closed"));
        auto pSkin = TabSlotsCodedSkin(c.nScheme);
        TabSlotsRibbonTab tab;
        tab.m_bOpen = c.bOpen;
        PixelCanvas canvas(90, 30, kTabSlotsBack);
        TabSlotsPaintItem(*pSkin, canvas.dc(), RECT{ 0, 0, 90, 30 }, c.bSelected, &tab, 0);
        EXPECT_EQ(c.nCell, TabSlotsCellOf(canvas.At(12, 15)));
    }
    // The edge at the trailing end: drawn when the tab is shown, not when it has faded out.
    auto pSkin = Office2007Scheme(1);
    pSkin->m_arrBmpTabItem[0].Empty();
    pSkin->m_arrBmpTabItem[0].CreateFilled(kTabSlotsBack, SIZE{ 57, 120 });
    CExtPaintManagerOffice2007_Impl::RotateTabSides(pSkin->m_arrBmpTabItem, 5, SIZE{ 57, 24 });
    TabSlotsRibbonTab tab;
    for (BYTE nFade : { BYTE(0xFF), BYTE(0) }) {
        tab.m_nFade = nFade;
        PixelCanvas canvas(90, 30, kTabSlotsBack);
        TabSlotsPaintItem(*pSkin, canvas.dc(), RECT{ 0, 0, 90, 30 }, false, &tab, 0);
        EXPECT_EQ(nFade != 0, canvas.At(89, 12) != kTabSlotsBack) << int(nFade);
    }
}

// Behind the strip of a tab window only the inherited background shows (no border line at
// the items' edge); any other strip, and high contrast, keep the base's fill and line.
TEST(Office2007TabSlots, TabWindowStripsHaveNoBorderLine)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> luna(false), lunaContrast(true);
    const COLORREF kFace = RGB(10, 20, 30), kLine = RGB(250, 240, 230);
    for (auto* pm : { &luna, &lunaContrast }) {
        pm->m_mapTint[COLOR_3DHILIGHT] = kLine;
        pm->m_mapTint[CExtPaintManager::CLR_3DFACE_OUT] = kFace;
    }
    CExtTabWnd tabWnd;
    TabSlotsStrip otherStrip;
    struct Case { const char* strName; CExtPaintManager* pPM; CObject* pOwner; bool bBaseLine; };
    const Case cases[] = {
        { "tab window", &luna, &tabWnd, false },
        { "other strip", &luna, &otherStrip, true },
        { "tab window in high contrast", &lunaContrast, &tabWnd, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        PixelCanvas canvas(100, 40, kTabSlotsBack);
        c.pPM->PaintTabStripBackground(canvas.dc(), RECT{ 0, 0, 100, 40 }, RECT{ 0, 0, 100, 24 },
                                       0, 0, 0, c.pOwner);
        EXPECT_EQ(c.bBaseLine ? kLine : kTabSlotsBack, canvas.At(50, 24));
        EXPECT_EQ(c.bBaseLine ? kFace : kTabSlotsBack, canvas.At(50, 10));
    }
}

// The non-client ring of a tab window is filled with colour 3001 of the scheme; a one-note
// strip and high contrast keep the base's 3-D frame.
TEST(Office2007TabSlots, TabWindowRingIsFilledWithTheSchemeColour)
{
    ScreenDepthScope depth(32);
    CExtTabWnd tabWnd;
    CExtTabOneNoteWnd oneNote;
    struct Case { int nScheme; COLORREF clr; };
    const Case cases[] = { { 1, RGB(191, 219, 255) }, { 2, RGB(83, 83, 83) }, { 3, RGB(215, 215, 229) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nScheme);
        auto pSkin = Office2007Scheme(c.nScheme);
        PixelCanvas canvas(60, 40, kTabSlotsBack);
        pSkin->PaintTabNcAreaFrame(canvas.dc(), RECT{ 0, 0, 60, 40 }, &tabWnd);
        EXPECT_EQ(c.clr, canvas.At(0, 0));
        EXPECT_EQ(c.clr, canvas.At(30, 20));
        canvas.Fill(kTabSlotsBack);
        pSkin->PaintTabNcAreaFrame(canvas.dc(), RECT{ 0, 0, 60, 40 }, &oneNote);
        EXPECT_EQ(kTabSlotsBack, canvas.At(30, 20));
        EXPECT_NE(kTabSlotsBack, canvas.At(0, 0));
    }
    ContrastManager<CExtPaintManagerOffice2007_R2_Obsidian> contrast(true);
    PixelCanvas canvas(60, 40, kTabSlotsBack);
    contrast.PaintTabNcAreaFrame(canvas.dc(), RECT{ 0, 0, 60, 40 }, &tabWnd);
    EXPECT_EQ(kTabSlotsBack, canvas.At(30, 20));
}

// Items measure 6 pixels wider and higher in every skinned look (the Office 2010 family
// included); high contrast keeps the measured size. R1 alone puts no extra space around its
// strip, except for a one-note strip and in high contrast.
TEST(Office2007TabSlots, ItemSizeAndR1BorderMetric)
{
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(false), r1Contrast(true);
    ContrastManager<CExtPaintManagerOffice2007_R2_Silver> silver(false);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false), whiteContrast(true);
    CExtTabWnd tabWnd;
    CExtTabOneNoteWnd oneNote;
    struct SizeCase { const char* strName; CExtPaintManager* pPM; SIZE expected; };
    const SizeCase sizes[] = {
        { "R1", &r1, { 46, 26 } },
        { "Silver", &silver, { 46, 26 } },
        { "Office 2010 White", &white, { 46, 26 } },
        { "R1 in high contrast", &r1Contrast, { 40, 20 } },
        { "Office 2010 White in high contrast", &whiteContrast, { 40, 20 } },
    };
    for (const SizeCase& c : sizes) {
        SIZE size = { 40, 20 };
        c.pPM->AdjustTabItemSize(&tabWnd, 0, nullptr, size);
        EXPECT_EQ(c.expected.cx, size.cx) << c.strName;
        EXPECT_EQ(c.expected.cy, size.cy) << c.strName;
    }
    struct MetricCase { const char* strName; CExtPaintManager* pPM; CObject* pOwner; bool bAnswer; };
    const MetricCase metrics[] = {
        { "R1", &r1, &tabWnd, true },
        { "R1, one-note strip", &r1, &oneNote, false },
        { "R1 in high contrast", &r1Contrast, &tabWnd, false },
        { "Silver", &silver, &tabWnd, false },
    };
    for (const MetricCase& c : metrics) {
        int nValue = 77;
        EXPECT_EQ(c.bAnswer, c.pPM->QueryTabBorderMetric(nValue, 0, c.pOwner)) << c.strName;
        EXPECT_EQ(c.bAnswer ? 0 : 77, nValue) << c.strName;
    }
}

// Obsidian's strip buttons: a grey glyph, white while hot or pressed, black while hot in a
// popup menu; the other skins and high contrast keep the glyph in the text colour.
TEST(Office2007TabSlots, ObsidianGlyphButtons)
{
    BuiltGlyphTableScope glyphs;
    ContrastManager<CExtPaintManagerOffice2007_R2_Obsidian> obsidian(false), obsidianContrast(true);
    ContrastManager<CExtPaintManagerOffice2007_Black> black(false);
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> luna(false);
    const COLORREF kText = RGB(3, 150, 4);
    luna.m_mapTint[COLOR_BTNTEXT] = kText;
    obsidianContrast.m_mapTint[COLOR_BTNTEXT] = kText;
    CExtPopupMenuWnd menu;
    PixelCanvas canvas(20, 20, kTabSlotsBack);
    const RECT rc = { 2, 2, 18, 18 }, rcInside = { 3, 3, 17, 17 };
    const DWORD dwOn = __EXT_TAB_BUTTON_HORIZONTAL | __EXT_TAB_BUTTON_ENABLED;
    const COLORREF kGrey = RGB(141, 141, 141), kWhite = RGB(255, 255, 255);
    struct Case { const char* strName; CExtPaintManager* pPM; DWORD dwStates; CObject* pOwner; COLORREF clr; };
    const Case cases[] = {
        { "idle", &obsidian, dwOn, nullptr, kGrey },
        { "hot", &obsidian, dwOn | __EXT_TAB_BUTTON_HOVER, nullptr, kWhite },
        { "pressed", &obsidian, dwOn | __EXT_TAB_BUTTON_PUSHED, nullptr, kWhite },
        { "hot in a menu", &obsidian, dwOn | __EXT_TAB_BUTTON_HOVER, &menu, RGB(0, 0, 0) },
        { "Black alias, hot", &black, dwOn | __EXT_TAB_BUTTON_HOVER, nullptr, kWhite },
        { "Luna Blue", &luna, dwOn, nullptr, kText },
        { "high contrast", &obsidianContrast, dwOn | __EXT_TAB_BUTTON_HOVER, nullptr, kText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        canvas.Fill(kTabSlotsBack);
        c.pPM->PaintTabButtonFrame(canvas.dc(), rc, -7, c.dwStates, c.pOwner);
        EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(c.clr, rcInside)));
        for (COLORREF clrOther : { kGrey, kWhite }) {
            if (clrOther != c.clr) {
                EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(clrOther, rcInside)));
            }
        }
    }
}

// An item's icon leads its text: at the left of a lying item, at the top of an upright one,
// at its own size and centred across the item inside the 3-pixel inset; the text follows.
TEST(Office2007TabSlots, ItemsShowTheirIconBeforeTheText)
{
    ScreenDepthScope depth(32);
    auto pSkin = TabSlotsCodedSkin(1);
    const COLORREF kIcon = RGB(250, 10, 200);
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(kIcon, SIZE{ 16, 16 }));
    struct Case
    {
        const char* strSide;
        bool bTopOrLeft, bHorizontal;
        RECT rcItem, rcIcon, rcAfterIcon;
    };
    const Case cases[] = {
        { "top", true, true, { 0, 0, 90, 30 }, { 3, 7, 19, 23 }, { 21, 0, 90, 30 } },
        { "bottom", false, true, { 0, 0, 90, 30 }, { 3, 7, 19, 23 }, { 21, 0, 90, 30 } },
        { "left", true, false, { 0, 0, 30, 90 }, { 7, 3, 23, 19 }, { 0, 21, 30, 90 } },
        { "right", false, false, { 0, 0, 30, 90 }, { 7, 3, 23, 19 }, { 0, 21, 30, 90 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strSide);
        TabSlotsStrip strip;
        PixelCanvas canvas(c.rcItem.right, c.rcItem.bottom, kTabSlotsBack);
        // Item 2 is idle: no cell, so only the icon and the text leave ink.
        pSkin->PaintTabItem(canvas.dc(), c.rcItem, c.bTopOrLeft, c.bHorizontal, false, false,
                            false, false, false, c.rcItem, 0, 0, nullptr, "Seite", &icon, &strip,
                            2, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1),
                            COLORREF(-1), false);
        const RECT rcIcon = canvas.BoundsOf(kIcon, c.rcItem);
        EXPECT_TRUE(::EqualRect(&rcIcon, &c.rcIcon)) << RectText(rcIcon);
        // The text lies beyond the icon and its 2-pixel gap; nothing but the icon before.
        RECT rcBefore = c.rcItem;
        if (c.bHorizontal)
            rcBefore.right = c.rcAfterIcon.left;
        else
            rcBefore.bottom = c.rcAfterIcon.top;
        const RECT rcTextInk = canvas.BoundsNot(kTabSlotsBack, c.rcAfterIcon);
        EXPECT_FALSE(IsZeroRect(rcTextInk));
        int nStray = 0;
        for (int y = rcBefore.top; y < rcBefore.bottom; ++y)
            for (int x = rcBefore.left; x < rcBefore.right; ++x) {
                const COLORREF clr = canvas.At(x, y);
                const POINT pt = { x, y };
                if (clr != kTabSlotsBack && !(clr == kIcon && ::PtInRect(&c.rcIcon, pt)))
                    ++nStray;
            }
        EXPECT_EQ(0, nStray);
    }
}

// Bit 2 of the tab window's secondary style keeps '&' as a character; without it '&' marks
// the next letter, and the text is one character shorter.
TEST(Office2007TabSlots, TheWindowsStyleDecidesWhetherAmpersandsArePrefixes)
{
    ScreenDepthScope depth(32);
    auto pSkin = TabSlotsCodedSkin(1);
    struct Case { DWORD dwStyleEx; LPCTSTR strText; };
    const Case cases[] = { { 0x04, "W&W" }, { 0x00, "W&W" }, { 0x04, "WW" } };
    int arrWidth[3] = {};
    for (int i = 0; i < 3; ++i) {
        TabSlotsStrip strip;
        strip.m_dwStyleEx = cases[i].dwStyleEx;
        PixelCanvas canvas(120, 30, kTabSlotsBack);
        TabSlotsPaintItem(*pSkin, canvas.dc(), RECT{ 0, 0, 120, 30 }, false, &strip, 2,
                          cases[i].strText);
        const RECT rcInk = canvas.BoundsNot(kTabSlotsBack, RECT{ 0, 0, 119, 30 });
        ASSERT_FALSE(IsZeroRect(rcInk)) << i;
        arrWidth[i] = rcInk.right - rcInk.left;
    }
    // With the prefix processed the text is as wide as "WW" (its underline may reach a
    // pixel past the letter); kept, the '&' adds a glyph's width.
    EXPECT_LE(std::abs(arrWidth[2] - arrWidth[1]), 1);
    EXPECT_GT(arrWidth[0], arrWidth[1] + 3);
}

namespace {

// The tab of a ribbon page as a bar button: its hot and pressed states come from the
// button; its page may be open over a minimised ribbon.
class TabSlotsRibbonButton : public CObject, public CExtPmButtonQuery, public CExtPmRibbonTabPageQuery
{
public:
    bool m_bOpen = true, m_bHot = false, m_bPressed = false;
    RECT PmGetRect() const override { return RECT{ 0, 0, 90, 30 }; }
    bool PmIsHover() const override { return m_bHot; }
    bool PmIsPressed() const override { return m_bPressed; }
    void PmSetSize(const SIZE&) override {}
    bool PmIsPageOpenOverMinimizedRibbon() const override { return m_bOpen; }
};

} // namespace

// The tab of a page open over a minimised ribbon takes each state's cell from the second
// set of a skin that has one (cells 1 hot, 2 pressed, 3 selected, 4 selected and hot; an
// idle tab draws no cell); R1, without the second set, shows the first set's hot cell (0)
// whatever the state.
TEST(Office2007TabSlots, SecondImageSetCellsPerState)
{
    ScreenDepthScope depth(32);
    struct State { const char* strName; bool bSelected, bHot, bPressed; int nCellB, nCellR1; };
    const State states[] = {
        { "normal", false, false, false, -1, 0 },
        { "hot", false, true, false, 101, 0 },
        { "pressed", false, true, true, 102, 0 },
        { "selected", true, false, false, 103, 0 },
        { "selected and hot", true, true, false, 104, 0 },
    };
    // R1 (four cells, no second set) and the nine skins with five cells and both sets.
    struct Skin { const char* strName; std::function<std::unique_ptr<CExtPaintManagerOffice2007_Impl>()> make; bool bR1; };
    const Skin skins[] = {
        { "R1", [] { return Office2007Scheme(0); }, true },
        { "R2 Luna Blue", [] { return Office2007Scheme(1); }, false },
        { "R2 Obsidian", [] { return Office2007Scheme(2); }, false },
        { "R2 Silver", [] { return Office2007Scheme(3); }, false },
        { "R3 Luna Blue", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R3_LunaBlue>(false)); }, false },
        { "R3 Obsidian", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R3_Obsidian>(false)); }, false },
        { "R3 Silver", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R3_Silver>(false)); }, false },
        { "Blue", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_Blue>(false)); }, false },
        { "Black", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_Black>(false)); }, false },
        { "Silver", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_Silver>(false)); }, false },
    };
    for (const Skin& skin : skins) {
        auto pSkin = TabSlotsCoded(skin.make(), skin.bR1 ? 4 : 5);
        if (!skin.bR1)
            ASSERT_FALSE(pSkin->m_arrBmpTabItem2[0].IsEmpty()) << skin.strName << " has no second set";
        for (const State& s : states) {
            SCOPED_TRACE(::testing::Message() << "skin " << skin.strName << ", " << s.strName);
            TabSlotsRibbonButton tab;
            tab.m_bHot = s.bHot;
            tab.m_bPressed = s.bPressed;
            PixelCanvas canvas(90, 30, kTabSlotsBack);
            TabSlotsPaintItem(*pSkin, canvas.dc(), RECT{ 0, 0, 90, 30 }, s.bSelected, &tab, 0);
            const COLORREF clr = canvas.At(12, 15);
            const int nExpected = skin.bR1 ? s.nCellR1 : s.nCellB;
            if (nExpected == -1)
                EXPECT_EQ(kTabSlotsBack, clr) << "an idle tab draws no cell";
            else
                EXPECT_EQ(nExpected, TabSlotsCellOf(clr));
        }
    }
}

// Every Office 2007 skin draws a flashing item from its selected cell: as it is when the
// bar gives no flash colour, greyed and tinted in the flash colour when it does. The
// selected cell is 2 in R1's four-cell strip and 3 in the five-cell strips of the others.
TEST(Office2007TabSlots, FlashingItemsInEverySkin)
{
    ScreenDepthScope depth(32);
    struct Skin { const char* strName; std::function<std::unique_ptr<CExtPaintManagerOffice2007_Impl>()> make; int nSelected; };
    const Skin skins[] = {
        { "R1", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R1>(false)); }, 2 },
        { "R2 Luna Blue", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>(false)); }, 3 },
        { "R2 Obsidian", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R2_Obsidian>(false)); }, 3 },
        { "R2 Silver", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R2_Silver>(false)); }, 3 },
        { "R3 Luna Blue", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R3_LunaBlue>(false)); }, 3 },
        { "R3 Obsidian", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R3_Obsidian>(false)); }, 3 },
        { "R3 Silver", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_R3_Silver>(false)); }, 3 },
        { "Blue", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_Blue>(false)); }, 3 },
        { "Black", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_Black>(false)); }, 3 },
        { "Silver", [] { return std::unique_ptr<CExtPaintManagerOffice2007_Impl>(new ContrastManager<CExtPaintManagerOffice2007_Silver>(false)); }, 3 },
    };
    const COLORREF kTint = RGB(0, 0, 255);
    for (const Skin& skin : skins) {
        SCOPED_TRACE(skin.strName);
        auto pSkin = skin.make();
        // The skin's own strip, coded: the cell count and size are the skin's.
        const int nCells = pSkin->m_arrBmpTabItem[0].GetSize().cy / pSkin->m_arrTabCellSize[0].cy;
        ASSERT_EQ(skin.nSelected == 2 ? 4 : 5, nCells);
        TabSlotsCodedStrip(pSkin->m_arrBmpTabItem[0], nCells, pSkin->m_arrTabCellSize[0], &TabSlotsCellA);
        CExtPaintManagerOffice2007_Impl::RotateTabSides(pSkin->m_arrBmpTabItem, nCells,
                                                        pSkin->m_arrTabCellSize[0]);
        for (COLORREF clrFlash : { COLORREF(-1), kTint }) {
            SCOPED_TRACE(clrFlash == kTint ? "with a flash colour" : "without a flash colour");
            TabSlotsStrip strip;
            strip.m_bFlash = true;
            strip.m_clrFlashBack = clrFlash;
            PixelCanvas canvas(90, 30, kTabSlotsBack);
            TabSlotsPaintItem(*pSkin, canvas.dc(), RECT{ 0, 0, 90, 30 }, false, &strip, 1);
            const COLORREF clr = canvas.At(12, 15);
            if (clrFlash == COLORREF(-1)) {
                EXPECT_EQ(skin.nSelected, TabSlotsCellOf(clr));
            } else {
                EXPECT_EQ(-1, TabSlotsCellOf(clr));
                EXPECT_EQ(GetRValue(clr), GetGValue(clr));
                EXPECT_GT(GetBValue(clr), GetRValue(clr));
            }
            // The item beside it does not flash and, idle, draws no cell.
            PixelCanvas idle(90, 30, kTabSlotsBack);
            TabSlotsPaintItem(*pSkin, idle.dc(), RECT{ 0, 0, 90, 30 }, false, &strip, 2);
            EXPECT_EQ(kTabSlotsBack, idle.At(12, 15));
        }
    }
}
