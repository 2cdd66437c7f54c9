// Ribbon page tabs in the classic looks and in the native look.
#include "RibbonPaintSupport.h"

namespace {

// Paints single ribbon tabs onto this green and checks the result by comparison or by probing
// pixels. For the classic looks, the ribbon painter must give the same picture as the ordinary tab
// painter called with an adjusted rectangle. For the native look, the colour at the left edge
// tells which skin was chosen, and green there means none.
const COLORREF kTabBack = RGB(0, 200, 0);

} // namespace

TEST(RibbonTab, ClassicTabLowersItsTopAndAnUnselectedOneRaisesItsBottom)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerXP> xp;
    TestFont font;
    const RECT rc = { 0, 0, 80, 30 };
    // The ordinary tab painter takes the text's size as arguments, so it is measured here with the
    // same font.
    const SIZE sizeText = LineExtent(font.Get(), "Start");
    const COLORREF clr18 = base.pm.LookupColor(COLOR_BTNTEXT);
    const COLORREF clrOwn = RGB(200, 30, 30);

    // The ribbon tab is the classic top tab over the rectangle 2 lower at the top and, when
    // not selected, 2 higher at the bottom, its text in colour 18 unless a colour is given.
    struct Row
    {
        const char* strName;
        CExtPaintManager* pPM;
        bool bSelected;
        COLORREF clrGiven;
        RECT rcTab;
        COLORREF clrText;
    };
    // COLORREF(-1) stands for no given colour and leads to colour 18. The unselected rectangle 2
    // to 28 is the full 0 to 30 less 2 at either end.
    const Row rows[] = {
        { "selected", &base.pm, true, COLORREF(-1), { 0, 2, 80, 30 }, clr18 },
        { "unselected", &base.pm, false, COLORREF(-1), { 0, 2, 80, 28 }, clr18 },
        { "unselected, own colour", &base.pm, false, clrOwn, { 0, 2, 80, 28 }, clrOwn },
        { "XP, unselected", &xp.pm, false, COLORREF(-1), { 0, 2, 80, 28 }, clr18 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        PixelCanvas ribbon(80, 30, kTabBack), classic(80, 30, kTabBack);
        row.pPM->PaintRibbonTabItem(ribbon.dc(), rc, row.bSelected ? __EXT_TAB_SELECTED : 0,
                                    "Start", font.Get(), row.clrGiven, COLORREF(-1));
        row.pPM->PaintTabItem(classic.dc(), row.rcTab, true, true, row.bSelected, true, false,
                              false, false, row.rcTab, sizeText.cx, sizeText.cy, font.Get(),
                              "Start", nullptr, nullptr, 0, row.clrText, COLORREF(-1),
                              COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
        EXPECT_TRUE(ribbon.SameAs(classic));
        // The comparison alone would also pass if both painters had left out the text.
        EXPECT_FALSE(IsZeroRect(ribbon.BoundsOf(row.clrText, rc))) << "the text's colour";
        // The bounds of all that is not green show that the strips outside the adjusted rectangle
        // stay untouched, for example rows 28 and 29 under an unselected tab.
        const RECT rcInk = ribbon.BoundsNot(kTabBack, rc);
        EXPECT_GE(rcInk.top, 2);
        EXPECT_LE(rcInk.bottom, row.rcTab.bottom);
    }
}

TEST(RibbonTab, NativeTabSkinFollowsSelectionHoverAndOpenPage)
{
    BuiltGlyphTableScope glyphs;
    NativeThemingScope theming;
    ReadyManager<CExtPaintManagerNativeXP> native;
    ASSERT_TRUE(native.pm.IsRibbonSkinned()) << "visual styles are on in the test prefix";
    TestFont font;
    // The tab is 24 high on a canvas of 30, which leaves room to see the row that the skin adds
    // below it.
    const RECT rc = { 0, 0, 80, 24 };
    // The left edge of each tab skin: hover 160,190,226; selected 141,178,227; selected and
    // hovered 230,190,100.
    const COLORREF clrHover = RGB(160, 190, 226), clrSelected = RGB(141, 178, 227);
    const COLORREF clrSelectedHover = RGB(230, 190, 100);
    struct Row
    {
        const char* strName;
        bool bSelected, bHover, bPressed, bEnabled, bOpen;
        COLORREF clrEdge;     // kTabBack: no skin
    };
    // Hover counts only while the tab is enabled and not pressed: otherwise a selected tab falls
    // back to its plain skin, and a pressed unselected one gets none.
    const Row rows[] = {
        { "selected", true, false, false, true, false, clrSelected },
        { "selected, hovered", true, true, false, true, false, clrSelectedHover },
        { "selected, hovered and pressed", true, true, true, true, false, clrSelected },
        { "selected, hovered but disabled", true, true, false, false, false, clrSelected },
        { "unselected, hovered", false, true, false, true, false, clrHover },
        { "unselected, idle", false, false, false, true, false, kTabBack },
        { "unselected, hovered and pressed", false, true, true, true, false, kTabBack },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        FakeRibbonTab tab;
        tab.m_bHover = row.bHover;
        tab.m_bPressed = row.bPressed;
        tab.m_bEnabled = row.bEnabled;
        tab.m_bOpenOverMinimized = row.bOpen;
        PixelCanvas canvas(80, 30, kTabBack);
        native.pm.PaintRibbonTabItem(canvas.dc(), rc, row.bSelected ? __EXT_TAB_SELECTED : 0,
                                     "Start", font.Get(), COLORREF(-1), COLORREF(-1), &tab);
        // Halfway down the left edge, away from the corners and the text.
        EXPECT_EQ(row.clrEdge, canvas.At(0, 12));
        // The skin reaches one pixel below the tab's rectangle.
        if (row.clrEdge != kTabBack) {
            // The rectangle's bottom is exclusive, so its last row is 23 and row 24 is the extra
            // one.
            EXPECT_NE(kTabBack, canvas.At(40, 24));
        }
    }

    // An unselected tab whose page is open over the minimised ribbon gets the open skin.
    FakeRibbonTab open;
    // The table above leaves this flag false throughout; here it is the only one set, so neither
    // hover nor selection can account for a skin.
    open.m_bOpenOverMinimized = true;
    PixelCanvas canvas(80, 30, kTabBack);
    native.pm.PaintRibbonTabItem(canvas.dc(), rc, 0, "Start", font.Get(), COLORREF(-1),
                                 COLORREF(-1), &open);
    EXPECT_NE(kTabBack, canvas.At(40, 12));
    // The text is looked for in the manager's own tab text colour, since no colour was given in
    // the call.
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(native.pm.m_clrRibbonTabText, rc))) << "the theme's tab text colour";
}
