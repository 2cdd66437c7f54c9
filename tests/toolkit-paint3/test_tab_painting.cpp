// Tab items and strips in the classic looks: the base outlines of selected and unselected
// items, the band behind the items, the strip buttons, the clip region after Studio 2005
// items, the native and Studio 2008 items with and without visual styles, and the native
// look's frame fall-back.
#include "Paint3Support.h"
#include "HolderOsScope.h"

#include <framework/wnd.h>

namespace {

const COLORREF kBackTabPainting = RGB(0, 200, 0);

void PaintItem(CExtPaintManager& pm, CDC& dc, const RECT& rcItem, bool bSelected,
               CObject* pTab, int nIndex, bool bTopOrLeft = true, bool bHorizontal = true,
               const RECT& rcItems = RECT{0, 0, 0, 0})
{
    pm.PaintTabItem(dc, rcItems, bTopOrLeft, bHorizontal, bSelected, false, false, false, false,
                    rcItem, 0, 0, nullptr, nullptr, nullptr, pTab, nIndex, COLORREF(-1),
                    COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
}

} // namespace

TEST(TabItems, BaseSelectedItemIsOutlinedOpenTowardThePages)
{
    ReadyManager<CExtPaintManager> base;
    FakeTabWnd tab;
    PixelCanvas canvas(80, 40, kBackTabPainting);
    // A top strip: light left and top edges, the dark edge on the trailing side, the
    // bottom open; the item grows one pixel at its left.
    PaintItem(base.pm, canvas.dc(), RECT{10, 5, 60, 25}, true, &tab, 0);
    EXPECT_EQ(Sys(COLOR_3DHILIGHT), canvas.At(9, 15));
    EXPECT_EQ(Sys(COLOR_3DHILIGHT), canvas.At(30, 5));
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), canvas.At(59, 15));
    EXPECT_EQ(Sys(COLOR_3DFACE), canvas.At(30, 25)) << "the open side is filled";
    EXPECT_EQ(kBackTabPainting, canvas.At(30, 4));
    // A bottom strip: the outline runs along the bottom instead.
    canvas.Fill(kBackTabPainting);
    PaintItem(base.pm, canvas.dc(), RECT{10, 5, 60, 25}, true, &tab, 0, false, true);
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), canvas.At(30, 24));
    EXPECT_EQ(Sys(COLOR_3DFACE), canvas.At(30, 4)) << "open toward the pages above";
}

TEST(TabItems, BaseUnselectedItemShowsOnlyItsSeparator)
{
    ReadyManager<CExtPaintManager> base;
    FakeTabWnd tab;
    PixelCanvas canvas(80, 40, kBackTabPainting);
    PaintItem(base.pm, canvas.dc(), RECT{10, 5, 60, 25}, false, &tab, 1);
    const RECT rcInk = canvas.BoundsNot(kBackTabPainting, RECT{0, 0, 80, 40});
    EXPECT_EQ(RectText(RECT{59, 7, 60, 23}), RectText(rcInk))
        << "two pixels shorter at both ends, on the trailing side";
    EXPECT_EQ(Sys(COLOR_3DLIGHT), canvas.At(59, 15));
    // A vertical strip: the separator is the bottom row.
    canvas.Fill(kBackTabPainting);
    PaintItem(base.pm, canvas.dc(), RECT{10, 5, 30, 35}, false, &tab, 1, true, false);
    EXPECT_EQ(RectText(RECT{12, 34, 28, 35}),
              RectText(canvas.BoundsNot(kBackTabPainting, RECT{0, 0, 80, 40})));
}

TEST(TabItems, UnselectedBaseCaptionIsLightOnTheDarkStrip)
{
    ReadyManager<CExtPaintManager> base;
    FakeTabWnd tab;
    PixelCanvas canvas(120, 30, RGB(0, 0, 0));
    base.pm.PaintTabItem(canvas.dc(), RECT{0, 0, 0, 0}, true, true, false, false, false, false,
                         false, RECT{0, 0, 110, 24}, 0, 0, base.pm.m_hFontMenu, "Register",
                         nullptr, &tab, 1, COLORREF(-1), COLORREF(-1), COLORREF(-1),
                         COLORREF(-1), COLORREF(-1), false);
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(Sys(COLOR_3DHILIGHT), RECT{0, 0, 100, 24})));
}

TEST(TabStrip, BaseBandBehindTheItems)
{
    ReadyManager<CExtPaintManager> base;
    if (base.pm.IsHighContrastMode())
        GTEST_SKIP() << "high contrast";
    FakeTabWnd tab;
    PixelCanvas canvas(100, 40, kBackTabPainting);
    const RECT rcClient = {0, 0, 100, 40}, rcBand = {0, 30, 100, 40};
    base.pm.PaintTabClientArea(canvas.dc(), rcClient, rcBand, 0, 0, false, &tab);
    EXPECT_EQ(Sys(COLOR_3DSHADOW), canvas.At(50, 10)) << "dark behind the items";
    EXPECT_EQ(Sys(COLOR_3DHILIGHT), canvas.At(50, 30)) << "light line along the band's top";
    EXPECT_EQ(Sys(COLOR_3DFACE), canvas.At(50, 35));
    // A bottom strip: the stripe is the band's bottom row, dark.
    canvas.Fill(kBackTabPainting);
    base.pm.PaintTabClientArea(canvas.dc(), rcClient, RECT{0, 0, 100, 10}, 0, 1, false, &tab);
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), canvas.At(50, 9));
    EXPECT_EQ(Sys(COLOR_3DFACE), canvas.At(50, 5));
    // Grouped: the face colour everywhere, no band.
    canvas.Fill(kBackTabPainting);
    base.pm.PaintTabClientArea(canvas.dc(), rcClient, rcBand, 0, 0, true, &tab);
    for (POINT pt : {POINT{50, 10}, POINT{50, 30}, POINT{50, 35}})
        EXPECT_EQ(Sys(COLOR_3DFACE), canvas.At(pt.x, pt.y));
}

TEST(TabStrip, BaseButtonsShowTheirGlyphAndA3DFrameByState)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> base;
    PixelCanvas canvas(20, 20, kBackTabPainting);
    const RECT rc = {2, 2, 18, 18};
    auto paint = [&](int nCode, DWORD dwStates) {
        canvas.Fill(kBackTabPainting);
        base.pm.PaintTabButtonFrame(canvas.dc(), rc, nCode, dwStates);
    };
    const DWORD dwOn = __EXT_TAB_BUTTON_HORIZONTAL | __EXT_TAB_BUTTON_ENABLED;
    paint(-7, dwOn | __EXT_TAB_BUTTON_PUSHED);
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), canvas.At(2, 2)) << "pushed: sunken";
    EXPECT_EQ(Sys(COLOR_3DHILIGHT), canvas.At(17, 17));
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(Sys(COLOR_BTNTEXT), RECT{3, 3, 17, 17})));
    paint(-7, dwOn | __EXT_TAB_BUTTON_HOVER);
    EXPECT_EQ(Sys(COLOR_3DHILIGHT), canvas.At(2, 2)) << "hovered: raised";
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), canvas.At(17, 17));
    paint(-7, dwOn);
    EXPECT_EQ(kBackTabPainting, canvas.At(2, 2)) << "idle: no frame";
    paint(-7, dwOn | __EXT_TAB_BUTTON_PUSHED | __EXT_TAB_BUTTON_NO_FRAME);
    EXPECT_EQ(kBackTabPainting, canvas.At(2, 2));
    // A disabled scroll button: the outlined triangle in the disabled text colour.
    paint(-4, __EXT_TAB_BUTTON_HORIZONTAL);
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(base.pm.LookupColor(CExtPaintManager::CLR_TEXT_DISABLED),
                                            RECT{3, 3, 17, 17})));
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(Sys(COLOR_BTNTEXT), RECT{3, 3, 17, 17})) ||
                Sys(COLOR_BTNTEXT) == base.pm.LookupColor(CExtPaintManager::CLR_TEXT_DISABLED));
}

TEST(TabItems, Studio2005ItemsLeaveTheClipRegionAsTheyFoundIt)
{
    ScreenDepthScope depth(32);
    ReadyManager<CExtPaintManagerStudio2005> studio;
    if (studio.pm.IsHighContrastMode())
        GTEST_SKIP() << "high contrast";
    FakeTabWnd tab;
    tab.m_nSelected = 1;
    const RECT rcItems = {0, 0, 200, 30};
    for (int nStyle : {2, 1}) {
        studio.pm.m_nTabShapeStyle = nStyle;
        PixelCanvas canvas(200, 40, kBackTabPainting);
        HDC hDC = canvas.dc().GetSafeHdc();
        RECT rcBefore;
        const int nBefore = ::GetClipBox(hDC, &rcBefore);
        // Three items in a row into one DC, as the tab window paints them.
        PaintItem(studio.pm, canvas.dc(), RECT{4, 4, 64, 27}, false, &tab, 0, true, true, rcItems);
        RECT rcAfter;
        EXPECT_EQ(nBefore, ::GetClipBox(hDC, &rcAfter)) << nStyle;
        EXPECT_EQ(RectText(rcBefore), RectText(rcAfter)) << nStyle;
        PaintItem(studio.pm, canvas.dc(), RECT{64, 4, 124, 27}, true, &tab, 1, true, true, rcItems);
        PaintItem(studio.pm, canvas.dc(), RECT{124, 4, 184, 27}, false, &tab, 2, true, true, rcItems);
        // The last item's outline is drawn although the first items narrowed the clip.
        EXPECT_FALSE(IsZeroRect(canvas.BoundsNot(kBackTabPainting, RECT{150, 0, 200, 40}))) << nStyle;
        EXPECT_EQ(studio.pm.LookupColor(COLOR_3DSHADOW), canvas.At(154, 4))
            << nStyle << " top edge of item 2";
    }
}

TEST(TabItems, Studio2005RoundedSelectedItemIsWhiteWithAShadowOutline)
{
    ScreenDepthScope depth(32);
    ReadyManager<CExtPaintManagerStudio2005> studio;
    if (studio.pm.IsHighContrastMode())
        GTEST_SKIP() << "high contrast";
    FakeTabWnd tab;
    PixelCanvas canvas(80, 40, kBackTabPainting);
    PaintItem(studio.pm, canvas.dc(), RECT{10, 5, 60, 25}, true, &tab, 0);
    const COLORREF clrOutline = studio.pm.LookupColor(COLOR_3DSHADOW);
    EXPECT_EQ(clrOutline, canvas.At(30, 5)) << "the top edge";
    EXPECT_EQ(clrOutline, canvas.At(10, 15)) << "the leading side";
    EXPECT_EQ(RGB(252, 252, 254), canvas.At(30, 15));
    EXPECT_EQ(kBackTabPainting, canvas.At(10, 5)) << "the rounded corner";
    // Style 3: the unselected last item has no separator, the others do.
    canvas.Fill(kBackTabPainting);
    PaintItem(studio.pm, canvas.dc(), RECT{10, 5, 60, 25}, false, &tab, 1);
    EXPECT_EQ(clrOutline, canvas.At(60, 15));
    canvas.Fill(kBackTabPainting);
    PaintItem(studio.pm, canvas.dc(), RECT{10, 5, 60, 25}, false, &tab, 2);
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kBackTabPainting, RECT{0, 0, 80, 40})));
}

namespace {

class PlainWnd : public CWnd
{
public:
    bool Create()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, RECT{0, 0, 100, 50}, nullptr, 0)
            != FALSE;
    }
};

} // namespace

TEST(TabStrip, FrameOfTheNativeLookFallBackStaysOnTopOfTheBackground)
{
    ReadyManager<CExtPaintManagerNativeXP> native;
    PlainWnd wnd;
    ASSERT_TRUE(wnd.Create());
    PixelCanvas canvas(100, 50, kBackTabPainting);
    // Not a tab window: the base frame, over the window's background.
    native.pm.PaintTabNcAreaFrame(canvas.dc(), RECT{0, 0, 100, 50}, &wnd);
    EXPECT_EQ(Sys(COLOR_3DSHADOW), canvas.At(0, 0));
    EXPECT_EQ(Sys(COLOR_3DSHADOW), canvas.At(50, 0));
    EXPECT_EQ(Sys(COLOR_3DHILIGHT), canvas.At(99, 49));
    EXPECT_NE(kBackTabPainting, canvas.At(50, 25)) << "the background was painted first";
    wnd.DestroyWindow();
    // The flat looks: a one-colour frame.
    ReadyManager<CExtPaintManagerXP> xp;
    canvas.Fill(kBackTabPainting);
    xp.pm.PaintTabNcAreaFrame(canvas.dc(), RECT{0, 0, 100, 50}, nullptr);
    EXPECT_EQ(Sys(COLOR_3DSHADOW), canvas.At(0, 0));
    EXPECT_EQ(Sys(COLOR_3DSHADOW), canvas.At(99, 49));
    EXPECT_EQ(kBackTabPainting, canvas.At(50, 25));
}

namespace {

// Where a visual-style item went: its rectangle on the canvas and the side its marked top
// row ended on (0 top, 1 bottom, 2 left, 3 right).
struct StyledItemRow
{
    const char* strWhat;
    bool bTopOrLeft, bHorizontal;
    RECT rcItem;
    RECT rcPart;
    int nMarkSide;
};

void ExpectStyledItem(CExtPaintManager& pm, const StyledItemRow& r, int nState)
{
    SCOPED_TRACE(r.strWhat);
    FakeTabWnd tab;
    tab.m_nSelected = 1;
    PixelCanvas canvas(100, 80, kBackTabPainting);
    InjectedTabStyle::ClearDraws();
    PaintItem(pm, canvas.dc(), r.rcItem, true, &tab, 1, r.bTopOrLeft, r.bHorizontal);
    ASSERT_EQ(1u, InjectedTabStyle::Draws().size());
    EXPECT_EQ(1, InjectedTabStyle::Draws()[0].part);
    EXPECT_EQ(nState, InjectedTabStyle::Draws()[0].state);
    EXPECT_EQ(RectText(r.rcPart), RectText(canvas.BoundsNot(kBackTabPainting, RECT{0, 0, 100, 80})));
    const RECT& p = r.rcPart;
    const int cx = (p.left + p.right) / 2, cy = (p.top + p.bottom) / 2;
    const POINT ptMark = r.nMarkSide == 0 ? POINT{cx, p.top}
                       : r.nMarkSide == 1 ? POINT{cx, p.bottom - 1}
                       : r.nMarkSide == 2 ? POINT{p.left, cy}
                                          : POINT{p.right - 1, cy};
    EXPECT_EQ(InjectedTabStyle::kMark, canvas.At(ptMark.x, ptMark.y)) << "the outer edge";
    EXPECT_EQ(InjectedTabStyle::StateColour(nState), canvas.At(cx, cy));
}

} // namespace

TEST(TabItems, NativeSelectedItemIsTheStylePartTurnedTowardItsStrip)
{
    ReadyManager<CExtPaintManagerNativeXP> native;
    InjectedTabStyle style;
    // The selected item stands two pixels out on every side but the first or last; the
    // part is drawn for a top strip and turned for the others, its top toward the strip's
    // outside. Top and left items are moved two pixels toward the pages.
    const StyledItemRow rows[] = {
        { "top", true, true, {20, 10, 60, 30}, {18, 10, 62, 34}, 0 },
        { "bottom", false, true, {20, 10, 60, 30}, {18, 8, 62, 32}, 1 },
        { "left", true, false, {10, 20, 30, 60}, {10, 18, 34, 62}, 2 },
        { "right", false, false, {10, 20, 30, 60}, {8, 18, 32, 62}, 3 },
    };
    for (const StyledItemRow& r : rows)
        ExpectStyledItem(native.pm, r, 3);

    // An unselected item under the mouse: the hot state, not grown.
    FakeTabWnd tab;
    tab.m_nHover = 1;
    PixelCanvas canvas(100, 80, kBackTabPainting);
    InjectedTabStyle::ClearDraws();
    PaintItem(native.pm, canvas.dc(), RECT{20, 10, 60, 30}, false, &tab, 1);
    ASSERT_EQ(1u, InjectedTabStyle::Draws().size());
    EXPECT_EQ(2, InjectedTabStyle::Draws()[0].state);
    EXPECT_EQ(RectText(RECT{20, 12, 60, 32}), RectText(canvas.BoundsNot(kBackTabPainting, RECT{0, 0, 100, 80})));
}

TEST(TabItems, Studio2008ItemsInTheStyleAndDrawnWithoutIt)
{
    HolderOsScope windows10(10, 0);   // the Studio 2008 items move by the Vista rule
    ReadyManager<CExtPaintManagerStudio2008> studio;
    if (studio.pm.IsHighContrastMode())
        GTEST_SKIP() << "high contrast";
    InjectedTabStyle style;
    // With visual styles: as the native items, but a top item does not grow toward the
    // pages and a bottom item sits one pixel higher.
    const StyledItemRow rows[] = {
        { "top", true, true, {20, 10, 60, 30}, {18, 10, 62, 32}, 0 },
        { "bottom", false, true, {20, 10, 60, 30}, {18, 9, 62, 31}, 1 },
        { "left", true, false, {10, 20, 30, 60}, {10, 18, 34, 62}, 2 },
        { "right", false, false, {10, 20, 30, 60}, {8, 18, 32, 62}, 3 },
    };
    for (const StyledItemRow& r : rows)
        ExpectStyledItem(studio.pm, r, 3);

    // Without them: an outline in the shadow colour open toward the pages, the selected
    // item filled almost white.
    style.Off();
    const COLORREF clrOutline = studio.pm.LookupColor(COLOR_3DSHADOW);
    const COLORREF clrFace = RGB(252, 252, 254);
    FakeTabWnd tab;
    tab.m_nSelected = 1;
    PixelCanvas canvas(100, 80, kBackTabPainting);
    InjectedTabStyle::ClearDraws();
    PaintItem(studio.pm, canvas.dc(), RECT{20, 10, 60, 30}, true, &tab, 1);
    EXPECT_TRUE(InjectedTabStyle::Draws().empty());
    struct Probe { int x, y; COLORREF clr; const char* strWhat; };
    const Probe top[] = {
        { 40, 20, clrFace, "face" },      { 18, 20, clrOutline, "leading side" },
        { 40, 10, clrOutline, "top" },    { 62, 20, clrOutline, "trailing side" },
        { 63, 20, kBackTabPainting, "outside" },     { 40, 9, kBackTabPainting, "above" },
        { 17, 20, kBackTabPainting, "before" },
    };
    for (const Probe& p : top)
        EXPECT_EQ(p.clr, canvas.At(p.x, p.y)) << "top: " << p.strWhat;
    canvas.Fill(kBackTabPainting);
    PaintItem(studio.pm, canvas.dc(), RECT{20, 10, 60, 30}, true, &tab, 1, false, true);
    const Probe bottom[] = {
        { 40, 20, clrFace, "face" },       { 40, 29, clrOutline, "bottom" },
        { 62, 20, clrOutline, "trailing side" }, { 40, 30, kBackTabPainting, "below" },
    };
    for (const Probe& p : bottom)
        EXPECT_EQ(p.clr, canvas.At(p.x, p.y)) << "bottom: " << p.strWhat;
    // An unselected item: the outline only.
    canvas.Fill(kBackTabPainting);
    tab.m_nSelected = 2;
    PaintItem(studio.pm, canvas.dc(), RECT{20, 10, 60, 30}, false, &tab, 0);
    EXPECT_EQ(kBackTabPainting, canvas.At(40, 20));
    EXPECT_EQ(clrOutline, canvas.At(20, 20));
    EXPECT_EQ(clrOutline, canvas.At(40, 12));
    EXPECT_EQ(clrOutline, canvas.At(60, 20));
}
