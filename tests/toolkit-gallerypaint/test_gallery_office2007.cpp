// Tool boxes and galleries in the Office 2007 look: the bold font and the size of group items,
// member items on the gallery item skin, group captions in the skin's caption colour, the
// lines of a menu-like list, the backgrounds, and the side buttons at 21, 19 and 20 pixels
// with the skin's rows by state.
#include "GalleryTestSupport.h"
#include "ExtPaintManagerOffice.h"

#include <CExtRibbonGalleryPopupMenuWnd.h>

#include <functional>
#include <memory>

namespace {


// Holds the shared paint manager holder at one resolution for a scope. Each test that uses it
// declares it before making a manager, so the manager is destroyed first and lives wholly under
// the fixed resolution.
class DpiScope
{
public:
    // Both axes are saved in the initialisers, before the body overwrites them. They are kept
    // apart because the holder may have a different resolution on each axis.
    explicit DpiScope(int nDpi) : m_x(g_PaintManagerHolder.m_nDpiX), m_y(g_PaintManagerHolder.m_nDpiY)
    {
        g_PaintManagerHolder.SetScreenDpi(nDpi, nDpi);
    }
    ~DpiScope() { g_PaintManagerHolder.SetScreenDpi(m_x, m_y); }

private:
    int m_x, m_y;
};

using OfficePm = CExtPaintManagerOffice2007_Impl;

// What one skin is expected to show, so that the same test body can run over every entry of
// kSkins.
struct SkinRow
{
    const char* strName;
    // A factory and not an instance: each loop pass gets a fresh manager, so strips replaced for
    // one test do not reach the next, and no manager is built during static initialisation.
    std::function<std::unique_ptr<OfficePm>()> make;
    // The side-button row for state 0, the only state whose row differs between the skins: 0 in
    // R1, 4 in the R2 skins.
    int nDisabledRow;
    COLORREF clrCaption;
    COLORREF clrFill;
    // In R1 this equals the fill, so there the probe of the left edge cannot tell the frame from
    // the inside.
    COLORREF clrFrame;
};

// The window colour is mapped to kWindow while the pointer still has the spy's type; the plain
// list background is later compared with that value. The caller owns the result through the base
// class.
template <class T>
std::unique_ptr<OfficePm> MakeSpy()
{
    auto* p = new SpyManager<T>();
    p->m_mapTint = { { COLOR_WINDOW, kWindow } };
    return std::unique_ptr<OfficePm>(p);
}

const SkinRow kSkins[] = {
    { "R1", &MakeSpy<CExtPaintManagerOffice2007_R1>, 0, RGB(0, 0, 128), RGB(195, 202, 217), RGB(195, 202, 217) },
    { "R2 Luna Blue", &MakeSpy<CExtPaintManagerOffice2007_R2_LunaBlue>, 4, RGB(20, 20, 90), RGB(212, 230, 248), RGB(185, 208, 237) },
    { "R2 Obsidian", &MakeSpy<CExtPaintManagerOffice2007_R2_Obsidian>, 4, RGB(0, 0, 0), RGB(218, 226, 226), RGB(172, 172, 172) },
    { "R2 Silver", &MakeSpy<CExtPaintManagerOffice2007_R2_Silver>, 4, RGB(0, 0, 0), RGB(232, 234, 236), RGB(172, 172, 172) },
};

// Each SpyManager instantiation has its own m_calls, which cannot be reached through OfficePm, so
// the concrete type is found by trial. The reference returned is valid only as long as pm lives.
std::vector<PushButtonCall>& CallsOf(OfficePm& pm)
{
    // Every skin above is made as a spy of its class.
    if (auto* p = dynamic_cast<SpyManager<CExtPaintManagerOffice2007_R1>*>(&pm))
        return p->m_calls;
    if (auto* p = dynamic_cast<SpyManager<CExtPaintManagerOffice2007_R2_LunaBlue>*>(&pm))
        return p->m_calls;
    if (auto* p = dynamic_cast<SpyManager<CExtPaintManagerOffice2007_R2_Obsidian>*>(&pm))
        return p->m_calls;
    // A cast to a reference throws std::bad_cast on a mismatch, where a pointer cast would give
    // null. A skin added to kSkins needs its own branch above before its calls can be read.
    return dynamic_cast<SpyManager<CExtPaintManagerOffice2007_R2_Silver>&>(pm).m_calls;
}

// Side-button skins of solid rows (5 rows at the default cell heights), no margins.
void UseSolidSideButtons(OfficePm& pm)
{
    // Go by the heights and not by the names: the 21 px strip belongs to the top button, the 19 px
    // strip to the second and the 20 px strip to the third.
    MakeSolidStrip(pm.m_bmpRibbonToolMiddle, 15, 21, RowColors(5));
    MakeSolidStrip(pm.m_bmpRibbonToolFirst, 15, 19, RowColors(5));
    MakeSolidStrip(pm.m_bmpRibbonToolLast, 15, 20, RowColors(5));
    pm.m_rcRibbonPageColorMargins = RECT{ 0, 0, 0, 0 };
}

} // namespace

// An item directly under the root counts as a group, one level deeper as a member. Both carry the
// same text, so the different answers come from their place in the tree alone.
TEST(Office2007Gallery, GroupItemsMeasureTheirBoldTextAndMembersLeaveItToTheToolBox)
{
    DpiScope dpi(96);
    auto pm = MakeSpy<CExtPaintManagerOffice2007_R2_LunaBlue>();
    FakeToolBox box;
    FakeToolBoxItem group, member;
    group.m_pGroup = &box.m_root;
    group.m_strText = "Formatvorlagen";
    member.m_pGroup = &group;
    member.m_strText = "Formatvorlagen";
    EXPECT_EQ(pm->m_hFontMenuBold, pm->GetGalleryItemFont(&box, &group));
    EXPECT_EQ(pm->m_hFontMenu, pm->GetGalleryItemFont(&box, &member));

    // Measured with the manager's own bold font, so the expected size follows whatever font the
    // machine supplies. The group adds 20 px to the width and 8 px to the height.
    const SIZE ext = LineExtent(pm->m_hFontMenuBold, "Formatvorlagen");
    // With an empty extent the group case would pass at 20 px wide without proving that any text
    // was measured.
    ASSERT_GT(ext.cx, 0);
    struct Case { const char* strWhat; DWORD dwStyle; FakeToolBoxItem* pItem; SIZE expected; };
    // A size of -1 by -1 leaves the measuring to the tool box, while 0 by 0 is a real answer that
    // gives the caption no room. Style 0x10000 changes the answer for groups only.
    const Case cases[] = {
        { "group", 0, &group, { ext.cx + 20, ext.cy + 8 } },
        { "group, style 0x10000", 0x10000, &group, { 0, 0 } },
        { "member", 0, &member, { -1, -1 } },
        { "member, style 0x10000", 0x10000, &member, { -1, -1 } },
    };
    PixelCanvas canvas(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        box.m_dwStyle = c.dwStyle;
        // No case expects 7, so a call that leaves the size untouched fails.
        SIZE size = { 7, 7 };
        pm->GetGalleryItemSize(size, &canvas.dc(), &box, c.pItem);
        EXPECT_EQ(c.expected.cx, size.cx);
        EXPECT_EQ(c.expected.cy, size.cy);
        SIZE sizeScreen = { 7, 7 };
        pm->GetGalleryItemSize(sizeScreen, nullptr, &box, c.pItem);
        EXPECT_EQ(c.expected.cx, sizeScreen.cx) << "measured on the screen";
    }
    // High contrast: the base answers.
    SpyManager<CExtPaintManagerOffice2007_R2_LunaBlue> contrast(true);
    SIZE size = { 7, 7 };
    box.m_dwStyle = 0;
    contrast.GetGalleryItemSize(size, &canvas.dc(), &box, &group);
    EXPECT_EQ(-1, size.cx);
    EXPECT_EQ(nullptr, contrast.GetGalleryItemFont(&box, &group));
}

// The tops add up: 0, then 21, then 21 + 19 = 40. The last button would end at 40 + 20 = 60, but
// the client bottom of 55 stops it, and that bottom is also the value returned.
TEST(Office2007Gallery, SideButtonsAre21And19And20PixelsAndTheLastIsCutAtTheClientBottom)
{
    DpiScope dpi(96);
    auto pm = MakeSpy<CExtPaintManagerOffice2007_R1>();
    UseSolidSideButtons(*pm);
    FakeGallery gallery;
    gallery.m_dwFlags = 1;
    FakeGalleryScrollBar bar;
    bar.m_pGallery = &gallery;
    // Normal, hot and pressed: R1 rows 1, 2 and 3 tell the buttons apart.
    bar.m_arrStates[0] = 1;
    bar.m_arrStates[1] = 2;
    bar.m_arrStates[2] = 3;
    bar.m_rcClient = RECT{ 0, 0, 15, 55 };
    // Higher than the client area and than the 60 px of all three buttons, so that anything drawn
    // too far down would land on the canvas and be seen.
    PixelCanvas canvas(15, 70, RGB(1, 2, 3));
    EXPECT_EQ(55, pm->PaintRibbonGalleryScrollBar(canvas.dc(), &bar));
    struct Probe { int y; COLORREF clr; };
    // The first and last pixel row of each band, so that a height wrong by one pixel shows.
    const Probe probes[] = {
        { 0, RowColor(1) }, { 20, RowColor(1) }, { 21, RowColor(2) }, { 39, RowColor(2) },
        { 40, RowColor(3) }, { 54, RowColor(3) },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Hex(p.clr), Hex(canvas.At(7, p.y))) << "y " << p.y;
    EXPECT_EQ(Hex(RGB(1, 2, 3)), Hex(canvas.At(7, 56))) << "nothing below the client area";
}

// State 0 gives row 0 in R1 and row 4 in the R2 skins, and so does -1; state 9 gives row 3 like
// pressed. Only the top button is varied and probed, at y 10 within its 21 px.
TEST(Office2007Gallery, SideButtonRowsByState)
{
    DpiScope dpi(96);
    for (const SkinRow& skin : kSkins) {
        auto pm = skin.make();
        UseSolidSideButtons(*pm);
        struct Case { int nState; int nRow; };
        // A state outside 0 to 3 reads the nearest row of the table, never past it.
        const Case cases[] = { { 0, skin.nDisabledRow }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 9, 3 },
                               { -1, skin.nDisabledRow } };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(skin.strName) + " state " + std::to_string(c.nState));
            FakeGalleryScrollBar bar;
            bar.m_arrStates[0] = c.nState;
            PixelCanvas canvas(15, 60);
            pm->PaintRibbonGalleryScrollBar(canvas.dc(), &bar);
            EXPECT_EQ(Hex(RowColor(c.nRow)), Hex(canvas.At(7, 10)));
        }
    }
}

TEST(Office2007Gallery, MissingSideButtonSkinIsAFlatPushButton)
{
    auto pm = MakeSpy<CExtPaintManagerOffice2007_R2_Silver>();
    UseSolidSideButtons(*pm);
    pm->m_bmpRibbonToolLast.Empty();
    FakeGalleryScrollBar bar;
    bar.m_arrStates[2] = 0;
    PixelCanvas canvas(15, 60);
    pm->PaintRibbonGalleryScrollBar(canvas.dc(), &bar);
    const std::vector<PushButtonCall>& calls = CallsOf(*pm);
    // Exactly one call: the two buttons that still have strips must not go through the push button
    // painter.
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(RectText(bar.m_arrRects[2]), RectText(calls[0].rc));
    EXPECT_TRUE(calls[0].bFlat);
    EXPECT_FALSE(calls[0].bEnabled);
}

// The popup state comes from the gallery and reaches the buttons through the bar's m_pGallery. It
// counts only while the gallery's flag 1 is set, which the second painting clears.
TEST(Office2007Gallery, OpenPopupLightensTheBackgroundAndShowsTheMoreButtonHot)
{
    DpiScope dpi(96);
    auto pm = MakeSpy<CExtPaintManagerOffice2007_R2_LunaBlue>();
    UseSolidSideButtons(*pm);
    FakeGallery gallery;
    gallery.m_dwFlags = 1;
    gallery.m_bPopupOpen = true;
    PixelCanvas canvas(60, 30, RGB(1, 2, 3));
    EXPECT_TRUE(pm->PaintGalleryBackground(canvas.dc(), RECT{ 0, 0, 60, 30 }, 0, 0, 0, 0, &gallery));
    // RGB(212,230,248): hue 210 degrees, saturation 0.72, lightness 0.902 -> 0.951.
    const COLORREF clr = canvas.At(30, 15);
    // Lightness goes half-way to white, (0.902 + 1) / 2 = 0.951, with hue and saturation kept. The
    // spread between the channels halves from 36 to 18 around 242.5, giving 233.5, 242.5 and
    // 251.5; the tolerance of 1 allows rounding either way.
    EXPECT_NEAR(233.5, GetRValue(clr), 1.0) << Hex(clr);
    EXPECT_NEAR(242.5, GetGValue(clr), 1.0) << Hex(clr);
    EXPECT_NEAR(251.5, GetBValue(clr), 1.0) << Hex(clr);
    EXPECT_EQ(Hex(RGB(185, 208, 237)), Hex(canvas.At(0, 0))) << "the frame";

    FakeGalleryScrollBar bar;
    bar.m_pGallery = &gallery;
    PixelCanvas buttons(15, 60);
    pm->PaintRibbonGalleryScrollBar(buttons.dc(), &bar);
    EXPECT_EQ(Hex(RowColor(1)), Hex(buttons.At(7, 10)));
    // The bar's own state for this button is unchanged; the open popup alone moves it from row 1
    // to row 2.
    EXPECT_EQ(Hex(RowColor(2)), Hex(buttons.At(7, 50))) << "the more button";
    // A popup list is no embedded gallery: its open state does not make the button hot.
    gallery.m_dwFlags = 0;
    // Painted over the same canvas with the popup still open: the solid row must replace the hot
    // one.
    pm->PaintRibbonGalleryScrollBar(buttons.dc(), &bar);
    EXPECT_EQ(Hex(RowColor(1)), Hex(buttons.At(7, 50)));
}

// Columns 0 and 1 are probed apart because a menu-like list has two lines there, 197 grey and then
// 245 grey, while the frame of an embedded gallery is one pixel wide and its fill begins at column
// 1.
TEST(Office2007Gallery, BackgroundsOfListsAndEmbeddedGalleries)
{
    CExtRibbonGalleryPopupMenuWnd menuLike, menu;
    // Track flag 0x200000 is the only difference between the two menus, so it alone decides
    // between the plain and the menu-like background.
    menuLike.SetTrackFlags(0x200000);
    for (const SkinRow& skin : kSkins) {
        auto pm = skin.make();
        struct Case { const char* strWhat; DWORD dwFlags; CObject* pMenu; COLORREF clrInside, clrLeft, clrLeft2; };
        const Case cases[] = {
            { "list", 0, &menu, kWindow, kWindow, kWindow },
            { "menu-like list", 0, &menuLike, RGB(233, 234, 238), RGB(197, 197, 197), RGB(245, 245, 245) },
            { "embedded", 1, nullptr, skin.clrFill, skin.clrFrame, skin.clrFill },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(skin.strName) + " " + c.strWhat);
            FakeGallery gallery;
            gallery.m_dwFlags = c.dwFlags;
            gallery.m_pHostMenu = c.pMenu;
            PixelCanvas canvas(40, 20, RGB(1, 2, 3));
            EXPECT_TRUE(pm->PaintGalleryBackground(canvas.dc(), RECT{ 0, 0, 40, 20 }, 0, 0, 0, 0, &gallery));
            EXPECT_EQ(Hex(c.clrInside), Hex(canvas.At(20, 10)));
            EXPECT_EQ(Hex(c.clrLeft), Hex(canvas.At(0, 10)));
            EXPECT_EQ(Hex(c.clrLeft2), Hex(canvas.At(1, 10)));
        }
    }
}

TEST(Office2007Gallery, MemberItemsOnTheirSkinCell)
{
    auto pm = MakeSpy<CExtPaintManagerOffice2007_R2_Obsidian>();
    const int nCell = pm->m_nRibbonSlot280Metric;
    // The strip below is built with this cell height. If the metric changed, the test stops here
    // with a clear reason.
    ASSERT_EQ(66, nCell);
    MakeSolidStrip(pm->m_bmpRibbonGallery, 10, nCell, RowColors(3));
    pm->m_rcGalleryItemSkinMargins = RECT{ 0, 0, 0, 0 };
    FakeToolBox box;
    FakeToolBoxItem group;
    group.m_pGroup = &box.m_root;
    using Q = CExtPmToolBoxItemQuery;
    const COLORREF kCanvas = RGB(1, 2, 3);
    struct Case { DWORD dwState; COLORREF clr; };
    // Hot alone takes row 0, pressed or checked row 1, checked and hot together row 2. The canvas
    // colour stands for no highlight, which is also what a hot item gets when it is disabled or
    // invisible.
    const Case cases[] = {
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED, kCanvas },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED | Q::__PM_TBI_HOT, RowColor(0) },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED | Q::__PM_TBI_PRESSED, RowColor(1) },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED | Q::__PM_TBI_CHECKED, RowColor(1) },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED | Q::__PM_TBI_CHECKED | Q::__PM_TBI_HOT, RowColor(2) },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_HOT, kCanvas },   // disabled
        { Q::__PM_TBI_ENABLED | Q::__PM_TBI_HOT, kCanvas },   // invisible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.dwState));
        FakeToolBoxItem item;
        item.m_pGroup = &group;
        item.m_dwState = c.dwState;
        PixelCanvas canvas(30, 30, kCanvas);
        // True is returned even when no highlight is drawn, so it tells that the item was handled
        // and not that pixels changed.
        EXPECT_TRUE(pm->PaintGalleryItem(canvas.dc(), &box, RECT{ 0, 0, 30, 30 }, &item));
        EXPECT_EQ(Hex(c.clr), Hex(canvas.At(15, 15)));
    }
}

TEST(Office2007Gallery, CaptionsInTheSkinsColourWithTheListLinesAtTheirText)
{
    TestFont font;
    CExtRibbonGalleryPopupMenuWnd menuLike;
    menuLike.SetTrackFlags(0x200000);
    for (const SkinRow& skin : kSkins) {
        SCOPED_TRACE(skin.strName);
        auto pm = skin.make();
        FakeToolBox box;
        // The lines depend on the host menu: the tool box itself carries no flag for them.
        box.m_pHostMenu = &menuLike;
        FakeToolBoxItem group;
        group.m_pGroup = &box.m_root;
        group.m_strText = "WWWW";
        group.m_hFont = font.Get();
        PixelCanvas canvas(100, 22, RGB(255, 255, 255));
        EXPECT_TRUE(pm->PaintGalleryItem(canvas.dc(), &box, RECT{ 0, 0, 100, 22 }, &group));
        // The search starts at x 5, past the two lines in columns 3 and 4, so only the text can
        // supply the colour.
        EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(skin.clrCaption, RECT{ 5, 2, 100, 20 })))
            << "the caption in " << Hex(skin.clrCaption);
        // The text starts 3 px in; the two lines stand there, 1 px short at top and bottom.
        EXPECT_EQ(Hex(RGB(197, 197, 197)), Hex(canvas.At(3, 1)));
        // In an item 22 px high the lines run from y 1 to y 20, which leaves rows 0 and 21 free of
        // them.
        EXPECT_EQ(Hex(RGB(197, 197, 197)), Hex(canvas.At(3, 20)));
        EXPECT_EQ(Hex(RGB(245, 245, 245)), Hex(canvas.At(4, 10)));
        EXPECT_NE(Hex(RGB(197, 197, 197)), Hex(canvas.At(3, 0)));
        EXPECT_NE(Hex(RGB(197, 197, 197)), Hex(canvas.At(3, 21)));
    }
}
