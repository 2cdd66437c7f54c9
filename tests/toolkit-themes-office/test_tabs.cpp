// Tab items of the Office looks painted from the skin: the state cells (an idle tab draws
// no cell, only its text), the rotated copies of the left and right strips, and the items
// of tab windows by the states the window reports.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"
#include "ExtRichDrawText.h"
#include "CExtPopupMenuWnd.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const COLORREF kBackTabs = RGB(0, 200, 0);
const COLORREF kWhiteTabBorder = RGB(172, 180, 192);

} // namespace

TEST(OfficeTabs, StateCellsOfTheWhiteSet)
{
    CExtPaintManagerOffice2010_R1 white;
    struct Row { bool bSelected, bHot, bPressed; int nCell; };
    const Row rows[] = {
        { false, false, false, -1 }, { false, true, false, 1 }, { false, true, true, 0 },
        { true, false, false, 0 }, { true, true, false, 0 }, { true, true, true, 0 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.nCell, white.TabStateCell(r.bSelected, r.bHot, r.bPressed))
            << r.bSelected << r.bHot << r.bPressed;
    CExtPaintManagerOffice2010_R2_Blue blue;
    EXPECT_EQ(-1, blue.TabStateCell(false, false, false));
    EXPECT_EQ(0, blue.TabStateCell(false, true, false));
    EXPECT_EQ(1, blue.TabStateCell(true, false, false));
}

TEST(OfficeTabs, IdleTabDrawsNoCellButItsText)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    PixelCanvas canvas(80, 24, kBackTabs);
    ASSERT_TRUE(white.PaintSkinnedTabItem(canvas.dc(), RECT{ 0, 0, 80, 24 }, 0, false, false,
                                          false, false, true, "Seite", nullptr));
    // Only text pixels: nothing at the border or the corners.
    EXPECT_EQ(kBackTabs, canvas.At(40, 0));
    EXPECT_EQ(kBackTabs, canvas.At(0, 12));
    const RECT rcInk = canvas.BoundsNot(kBackTabs, RECT{ 0, 0, 80, 24 });
    EXPECT_FALSE(::IsRectEmpty(&rcInk));
    EXPECT_GT(rcInk.left, 10);
    EXPECT_LT(rcInk.right, 70);

    // The selected tab draws its cell: the border across the top.
    canvas.Fill(kBackTabs);
    ASSERT_TRUE(white.PaintSkinnedTabItem(canvas.dc(), RECT{ 0, 0, 80, 24 }, 0, false, true,
                                          false, false, true, "Seite", nullptr));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(40, 0));
    EXPECT_EQ(kBackTabs, canvas.At(79, 12)) << "one pixel left free at the trailing edge";
}

TEST(OfficeTabs, LeftAndRightStripsUseTheRotatedCopies)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    ASSERT_EQ(23, white.m_arrBmpTabItem[2].GetSize().cx);
    ASSERT_EQ(52, white.m_arrBmpTabItem[2].GetSize().cy);
    // Left: the tab's closed side faces left, the open side the page on the right.
    PixelCanvas canvas(23, 61, kBackTabs);
    ASSERT_TRUE(white.PaintSkinnedTabItem(canvas.dc(), RECT{ 0, 0, 23, 61 }, 2, false, true,
                                          false, false, true, nullptr, nullptr));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(0, 30));
    EXPECT_NE(kWhiteTabBorder, canvas.At(22, 30));
    EXPECT_EQ(kBackTabs, canvas.At(11, 60)) << "the bottom row stays free";
    // An inverted left item takes the right strip (closed on the right) and counts as
    // not selected: hot, it shows the hot cell with its golden border.
    const COLORREF kHotBorder = RGB(221, 207, 155);
    canvas.Fill(kBackTabs);
    ASSERT_TRUE(white.PaintSkinnedTabItem(canvas.dc(), RECT{ 0, 0, 23, 61 }, 2, true, true,
                                          true, false, true, nullptr, nullptr));
    EXPECT_EQ(kHotBorder, canvas.At(22, 30));
    EXPECT_NE(kHotBorder, canvas.At(0, 30));
}

TEST(OfficeTabs, PaintTabItemDrawsTheStateCellTextAndTrailingEdge)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    const RECT rcItem = { 0, 0, 80, 23 };
    const DWORD dwTop = __EXT_TAB_TOP_OR_LEFT | __EXT_TAB_HORIZONTAL | __EXT_TAB_ENABLED;
    PixelCanvas canvas(80, 23, kBackTabs);
    // Idle: no cell, but the text and the edge at the right end.
    white.PaintTabItem(canvas.dc(), rcItem, dwTop, "Seite", nullptr, nullptr);
    EXPECT_EQ(kBackTabs, canvas.At(40, 0));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(78, 10));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(79, 10));
    EXPECT_EQ(kBackTabs, canvas.At(78, 1)) << "the edge's transparent ends";
    const RECT rcInk = canvas.BoundsNot(kBackTabs, RECT{ 0, 0, 70, 23 });
    EXPECT_GT(rcInk.left, 10) << "the text, centred";

    // Selected: the cell's border across the top, and the selected text colour.
    canvas.Fill(kBackTabs);
    white.PaintTabItem(canvas.dc(), rcItem, dwTop | __EXT_TAB_SELECTED, "Seite", nullptr,
                       nullptr);
    EXPECT_EQ(kWhiteTabBorder, canvas.At(40, 0));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(78, 10));

    // A bottom strip: the edge turned by 180 degrees, one pixel down.
    canvas.Fill(kBackTabs);
    white.PaintTabItem(canvas.dc(), rcItem, __EXT_TAB_HORIZONTAL | __EXT_TAB_ENABLED, "Seite",
                       nullptr, nullptr);
    EXPECT_EQ(kBackTabs, canvas.At(78, 0));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(78, 11));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(79, 11));

    // High contrast: the skinned look stays away.
    white.m_bHighContrast = true;
    canvas.Fill(kBackTabs);
    white.PaintTabItem(canvas.dc(), rcItem, dwTop | __EXT_TAB_SELECTED, "Seite", nullptr,
                       nullptr);
    EXPECT_EQ(kBackTabs, canvas.At(40, 0));
    EXPECT_EQ(kBackTabs, canvas.At(78, 10));
}

TEST(OfficeTabs, PaintTabItemOfALeftStripUsesTheRotatedCopiesAndItsBottomEdge)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    const RECT rcItem = { 0, 0, 23, 61 };
    PixelCanvas canvas(23, 61, kBackTabs);
    white.PaintTabItem(canvas.dc(), rcItem,
                       __EXT_TAB_TOP_OR_LEFT | __EXT_TAB_SELECTED | __EXT_TAB_ENABLED, nullptr,
                       nullptr, nullptr);
    EXPECT_EQ(kWhiteTabBorder, canvas.At(0, 30));
    EXPECT_NE(kWhiteTabBorder, canvas.At(22, 30));
    // The edge lies across the bottom two rows (turned by 270 degrees), one pixel short of
    // the right side.
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(10, 59));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(10, 60));
    EXPECT_EQ(kBackTabs, canvas.At(22, 60));
    // Inverted: the right strip's copy, never selected.
    canvas.Fill(kBackTabs);
    white.PaintTabItem(canvas.dc(), rcItem,
                       __EXT_TAB_TOP_OR_LEFT | __EXT_TAB_SELECTED | __EXT_TAB_INVERTED
                           | __EXT_TAB_HOT | __EXT_TAB_ENABLED,
                       nullptr, nullptr, nullptr);
    const COLORREF kHotBorder = RGB(221, 207, 155);
    EXPECT_EQ(kHotBorder, canvas.At(22, 30));
    EXPECT_EQ(kBackTabs, canvas.At(0, 60)) << "the right strip's edge keeps its left pixel free";
    EXPECT_NE(kBackTabs, canvas.At(10, 60));
}

// The band is the tab page image as deep as the image, reaching one pixel under the items,
// drawn nine-part with 3-pixel corners: its left border stays one pixel wide however wide
// the page (stretched whole it would widen with the page).
TEST(OfficeTabs, BandAlongTheStripSideOfThePage)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    ASSERT_EQ(89, white.m_arrBmpTabPage[0].GetSize().cy);
    const RECT rcPage = { 0, 0, 200, 150 }, rcItems = { 0, 0, 200, 24 };
    PixelCanvas canvas(200, 150, kBackTabs);
    white.PaintTabClientArea(canvas.dc(), rcPage, rcItems, 0, 0, false, nullptr);
    EXPECT_EQ(kBackTabs, canvas.At(100, 22));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(100, 23)) << "the band starts one pixel under the items";
    EXPECT_EQ(kWhiteTabBorder, canvas.At(100, 23 + 88));
    EXPECT_EQ(kBackTabs, canvas.At(100, 23 + 89)) << "as deep as the band image";
    EXPECT_EQ(kWhiteTabBorder, canvas.At(0, 60));
    EXPECT_NE(kWhiteTabBorder, canvas.At(1, 60)) << "the corner columns are not stretched";
    EXPECT_NE(kBackTabs, canvas.At(1, 60));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(199, 60));
    EXPECT_NE(kWhiteTabBorder, canvas.At(198, 60));

    // A strip at the bottom: the band ends one pixel inside the items.
    canvas.Fill(kBackTabs);
    white.PaintTabClientArea(canvas.dc(), rcPage, RECT{ 0, 126, 200, 150 }, 0, 1, false, nullptr);
    EXPECT_EQ(kWhiteTabBorder, canvas.At(100, 126));
    EXPECT_EQ(kBackTabs, canvas.At(100, 127));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(100, 127 - 89));
    EXPECT_EQ(kBackTabs, canvas.At(100, 127 - 90));

    // No band asked for, or no side: nothing.
    canvas.Fill(kBackTabs);
    white.PaintTabClientArea(canvas.dc(), rcPage, rcItems, 0, 0, true, nullptr);
    white.PaintTabClientArea(canvas.dc(), rcPage, rcItems, 0, 4, false, nullptr);
    EXPECT_EQ(kBackTabs, canvas.At(100, 24));
}

namespace {

// A tab window as the paint manager sees it: three items, one of them under the mouse or
// held down.
class ThreeTabs : public CObject, public CExtPmTabWndQuery
{
public:
    int m_nHover = -1, m_nPushed = -1;
    int PmTabGetItemCount() const override { return 3; }
    int PmTabGetSelectedIndex() const override { return 0; }
    int PmTabGetHoverIndex() const override { return m_nHover; }
    int PmTabGetPushedIndex() const override { return m_nPushed; }
};

void PaintWindowItem(CExtPaintManager& pm, CDC& dc, const RECT& rcItem, bool bSelected,
                     ThreeTabs& tabs, int nIndex, bool bGrouped = false)
{
    pm.PaintTabItem(dc, RECT{ 0, 0, 240, 23 }, true, true, bSelected, false, bGrouped, false,
                    false, rcItem, 0, 0, nullptr, nullptr, nullptr, &tabs, nIndex, COLORREF(-1),
                    COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
}

} // namespace

TEST(OfficeTabs, TabWindowItemsAreSkinnedByTheStatesTheWindowReports)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    const COLORREF kHotBorder = RGB(221, 207, 155);
    const RECT rcItem = { 0, 0, 80, 23 };
    ThreeTabs tabs;
    PixelCanvas canvas(80, 23, kBackTabs);
    // The selected item: the cell across the top and the edge at the right end.
    PaintWindowItem(white, canvas.dc(), rcItem, true, tabs, 0);
    EXPECT_EQ(kWhiteTabBorder, canvas.At(40, 0));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(78, 10));
    // An idle item: no cell, only the edge.
    canvas.Fill(kBackTabs);
    PaintWindowItem(white, canvas.dc(), rcItem, false, tabs, 1);
    EXPECT_EQ(kBackTabs, canvas.At(40, 0));
    EXPECT_EQ(kWhiteTabBorder, canvas.At(78, 10));
    // The item under the mouse: the hot cell with its golden border.
    tabs.m_nHover = 1;
    canvas.Fill(kBackTabs);
    PaintWindowItem(white, canvas.dc(), rcItem, false, tabs, 1);
    EXPECT_EQ(kHotBorder, canvas.At(40, 0));
    // Held down: the pressed cell (the White set's first, with the plain border).
    tabs.m_nPushed = 1;
    canvas.Fill(kBackTabs);
    PaintWindowItem(white, canvas.dc(), rcItem, false, tabs, 1);
    EXPECT_EQ(kWhiteTabBorder, canvas.At(40, 0));
    // A grouped item is inverted: the bottom strip's copy, closed at the bottom.
    tabs.m_nPushed = -1;
    canvas.Fill(kBackTabs);
    PaintWindowItem(white, canvas.dc(), rcItem, false, tabs, 1, true);
    EXPECT_EQ(kHotBorder, canvas.At(40, 22));
    EXPECT_NE(kHotBorder, canvas.At(40, 0));
}

namespace {

std::vector<std::string> g_detectedTabTexts;

int RecordTabText(const char* s, int n)
{
    g_detectedTabTexts.push_back(std::string(s, n < 0 ? std::strlen(s) : size_t(n)));
    return 3;
}

} // namespace

TEST(OfficeTabs, TabTextsGoThroughTheTextEntryUprightOrReadingUpwards)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    struct DetectorScope
    {
        PFN_DETECT_RICH_TEXT_FORMAT pfnSaved = g_pfnDetectRichTextFormat;
        DetectorScope() { g_pfnDetectRichTextFormat = &RecordTabText; }
        ~DetectorScope() { g_pfnDetectRichTextFormat = pfnSaved; }
    } detector;
    // Top strip: upright, wider than tall; left strip: turned, taller than wide.
    const struct { int nSide; RECT rc; bool bTall; } cases[] = {
        { 0, { 0, 0, 80, 24 }, false },
        { 2, { 0, 0, 24, 80 }, true },
    };
    for (const auto& c : cases) {
        g_detectedTabTexts.clear();
        PixelCanvas canvas(c.rc.right, c.rc.bottom, kBackTabs);
        ASSERT_TRUE(white.PaintSkinnedTabItem(canvas.dc(), c.rc, c.nSide, false, false, false,
                                              false, true, "Seite", nullptr));
        // Measured, then drawn.
        EXPECT_EQ((std::vector<std::string>{ "Seite", "Seite" }), g_detectedTabTexts) << c.nSide;
        const RECT rcInk = canvas.BoundsNot(kBackTabs, c.rc);
        ASSERT_FALSE(::IsRectEmpty(&rcInk)) << c.nSide;
        EXPECT_EQ(c.bTall, rcInk.bottom - rcInk.top > rcInk.right - rcInk.left) << c.nSide;
    }
}

// Tab-strip buttons (scroll arrows, close) of the dark looks: the glyph is grey, light grey
// while hovered, black while hovered in a popup menu; the frame keeps its two 3-D colours.
// The light looks and high contrast keep the glyph in the text colours.
TEST(OfficeTabs, DarkLooksPaintTabButtonGlyphsGreyAndLightWhileHovered)
{
    BuiltGlyphTableScope glyphs;
    ContrastManager<CExtPaintManager_Photoshop> photoshop(false), photoshopContrast(true);
    ContrastManager<CExtPaintManagerOffice2010_R2_Black> black(false);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    // The text and 3-D colours the glyphs and frames are expected in are set here.
    const COLORREF kText = RGB(3, 150, 4), kDark = RGB(1, 2, 200), kLight = RGB(200, 1, 2);
    white.SetColorAt(kText, COLOR_BTNTEXT);
    photoshopContrast.SetColorAt(kText, COLOR_BTNTEXT);
    photoshop.SetColorAt(kDark, COLOR_3DDKSHADOW);
    photoshop.SetColorAt(kLight, COLOR_3DHILIGHT);
    CExtPopupMenuWnd menu;
    PixelCanvas canvas(20, 20, kBackTabs);
    const RECT rc = { 2, 2, 18, 18 }, rcInside = { 3, 3, 17, 17 };
    const DWORD dwOn = __EXT_TAB_BUTTON_HORIZONTAL | __EXT_TAB_BUTTON_ENABLED;
    auto glyphIn = [&](CExtPaintManager& pm, DWORD dwStates, CObject* pOwner, COLORREF clr) {
        canvas.Fill(kBackTabs);
        pm.PaintTabButtonFrame(canvas.dc(), rc, -7, dwStates, pOwner);
        return !IsZeroRect(canvas.BoundsOf(clr, rcInside));
    };
    const COLORREF clrGrey = RGB(141, 141, 141), clrLight = RGB(220, 220, 220);
    struct Case { const char* strName; CExtPaintManager* pPM; DWORD dwStates; CObject* pOwner; COLORREF clr; };
    const Case cases[] = {
        { "Photoshop idle", &photoshop, dwOn, nullptr, clrGrey },
        { "Photoshop disabled", &photoshop, __EXT_TAB_BUTTON_HORIZONTAL, nullptr, clrGrey },
        { "Photoshop pushed", &photoshop, dwOn | __EXT_TAB_BUTTON_PUSHED, nullptr, clrGrey },
        { "Photoshop hovered", &photoshop, dwOn | __EXT_TAB_BUTTON_HOVER, nullptr, clrLight },
        { "Photoshop hovered in a menu", &photoshop, dwOn | __EXT_TAB_BUTTON_HOVER, &menu, RGB(0, 0, 0) },
        { "Office 2010 Black hovered", &black, dwOn | __EXT_TAB_BUTTON_HOVER, nullptr, clrLight },
        { "Office 2010 White idle", &white, dwOn, nullptr, kText },
        { "Photoshop in high contrast", &photoshopContrast, dwOn, nullptr, kText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        EXPECT_TRUE(glyphIn(*c.pPM, c.dwStates, c.pOwner, c.clr));
        for (COLORREF clrOther : { clrGrey, clrLight })
            if (clrOther != c.clr)
                EXPECT_FALSE(glyphIn(*c.pPM, c.dwStates, c.pOwner, clrOther));
    }
    // The frame of a pushed button is sunken, of a hovered one raised, in the 3-D colours.
    canvas.Fill(kBackTabs);
    photoshop.PaintTabButtonFrame(canvas.dc(), rc, -7, dwOn | __EXT_TAB_BUTTON_PUSHED);
    EXPECT_EQ(kDark, canvas.At(2, 2));
    EXPECT_EQ(kLight, canvas.At(17, 17));
    canvas.Fill(kBackTabs);
    photoshop.PaintTabButtonFrame(canvas.dc(), rc, -7, dwOn | __EXT_TAB_BUTTON_HOVER);
    EXPECT_EQ(kLight, canvas.At(2, 2));
    EXPECT_EQ(kDark, canvas.At(17, 17));
}

namespace {

// What the caption painter of the push buttons was given.
struct TabContentSeen
{
    int nCalls = 0;
    std::string strText;
    RECT rcClient = {};
    HFONT hFont = nullptr;
    COLORREF clrShown = 0;
};

// A look that notes the push-button record its caption painter gets, and paints nothing.
template <class T>
class TabContentRecorder : public ContrastManager<T>
{
public:
    TabContentRecorder() : ContrastManager<T>(false) {}
    void PaintPushButtonText(LPARAM, CDC&, const RECT&, PAINTPUSHBUTTONDATA& data) override
    {
        ++m_seen.nCalls;
        m_seen.strText = data.m_sText;
        m_seen.rcClient = data.m_rcClient;
        m_seen.hFont = data.m_hFont;
        m_seen.clrShown = data.m_arrColors[data.IsEnabled() ? 1 : 0];
    }
    TabContentSeen m_seen;
};

} // namespace

// A tab item's text goes to the push buttons' content painter over the item less 3 pixels all
// round, in the item's font and the skin's tab text colour of its state (disabled: colour
// 1017, RGB(141,141,141) in every Office 2007 skin); a colour given by the caller wins.
TEST(OfficeTabs, TabContentGoesToThePushButtonContentPainterInTheTabColours)
{
    ScreenDepthScope depth(32);
    TabContentRecorder<CExtPaintManagerOffice2007_R2_Obsidian> obsidian;
    TabContentRecorder<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    const HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    struct Case {
        const char* strWhat;
        CExtPaintManagerOffice2007_Impl* pPM;
        TabContentSeen* pSeen;
        bool bSelected, bEnabled;
        COLORREF clrGiven, clrExpected;
    };
    const COLORREF kNone = COLORREF(-1);
    const Case cases[] = {
        { "Obsidian, normal", &obsidian, &obsidian.m_seen, false, true, kNone, RGB(255, 255, 255) },
        { "Obsidian, selected", &obsidian, &obsidian.m_seen, true, true, kNone, RGB(0, 0, 0) },
        { "Obsidian, disabled", &obsidian, &obsidian.m_seen, false, false, kNone, RGB(141, 141, 141) },
        { "Luna Blue, normal", &luna, &luna.m_seen, false, true, kNone, RGB(22, 22, 100) },
        { "Luna Blue, selected", &luna, &luna.m_seen, true, true, kNone, RGB(22, 22, 100) },
        { "Luna Blue, the caller's colour", &luna, &luna.m_seen, true, true, RGB(1, 2, 3), RGB(1, 2, 3) },
    };
    const RECT rcItem = { 10, 4, 90, 28 }, rcContent = { 13, 7, 87, 25 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        *c.pSeen = TabContentSeen();
        PixelCanvas canvas(100, 32, kBackTabs);
        ASSERT_TRUE(c.pPM->PaintSkinnedTabItem(canvas.dc(), rcItem, 0, false, c.bSelected, false,
                                               false, c.bEnabled, "Seite", hFont, c.clrGiven));
        ASSERT_EQ(1, c.pSeen->nCalls);
        EXPECT_EQ("Seite", c.pSeen->strText);
        EXPECT_TRUE(::EqualRect(&c.pSeen->rcClient, &rcContent));
        EXPECT_EQ(hFont, c.pSeen->hFont);
        EXPECT_EQ(c.clrExpected, c.pSeen->clrShown);
    }
}
