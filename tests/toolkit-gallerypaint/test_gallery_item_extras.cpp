// The smaller steps of gallery painting: the native look's heading painted as a popup-menu
// area of the menu that holds the gallery, the two lines of a menu-like list over the
// gallery's whole client height, the glyphs blended over the side buttons (the same glyph in
// every state), and the Office 2007 look's lines at the left of a centred picture.
#include "GalleryTestSupport.h"
#include "ExtPaintManagerOffice.h"

#include <CExtPopupMenuWnd.h>
#include <CExtRibbonGalleryPopupMenuWnd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The native look noting the popup-menu areas it is asked to paint (and painting none).
class AreaSpyNative : public SpyManager<CExtPaintManagerNativeXP>
{
public:
    struct Area { RECT rc; bool bText; CObject* pMenu; };
    std::vector<Area> m_areas;
    void PaintMenuCaption(CDC&, const RECT& rc, LPCTSTR strText, CObject* pMenu = nullptr,
                          LPARAM = 0) override
    {
        m_areas.push_back(Area{ rc, strText != nullptr, pMenu });
    }
};

// A gallery with a real window (its client rectangle is what the menu-like lines span),
// living in the host menu the test chooses.
class ExtrasGalleryWnd : public CWnd, public CExtPmToolBoxQuery, public CExtPmRibbonGalleryQuery
{
public:
    FakeToolBoxItem m_root;
    CObject* m_pHostMenu = nullptr;
    DWORD PmGetToolBoxStyle() const override { return 0; }
    CObject* PmGetToolBoxRootItem() const override { return const_cast<FakeToolBoxItem*>(&m_root); }
    CObject* PmGetToolBoxHostMenu() const override { return m_pHostMenu; }
    DWORD PmGetGalleryFlags() const override { return 0; }
    bool PmQueryPopupOpen() const override { return false; }
    CWnd* PmGetGalleryScrollBar() const override { return nullptr; }
    ~ExtrasGalleryWnd() override
    {
        if (GetSafeHwnd() != nullptr)
            DestroyWindow();
    }
};

const COLORREF kExtrasCanvas = RGB(1, 2, 3);
const COLORREF kLineDark = RGB(197, 197, 197), kLineLight = RGB(245, 245, 245);

} // namespace

// A heading is painted first as a popup-menu area without text over its rectangle, for the
// menu that holds the gallery when that is a popup menu, else for none; other items are not.
TEST(GalleryItemExtras, NativeHeadingIsAPopupMenuAreaOfItsMenu)
{
    CExtPopupMenuWnd popup;
    CExtRibbonGalleryPopupMenuWnd galleryPopup;
    CWnd notAMenu;
    struct Case { const char* strWhat; bool bHeading; CObject* pHost; bool bArea; CObject* pMenu; };
    const Case cases[] = {
        { "heading in a popup menu", true, &popup, true, &popup },
        { "heading in a gallery popup", true, &galleryPopup, true, &galleryPopup },
        { "heading in another window", true, &notAMenu, true, nullptr },
        { "heading without a host", true, nullptr, true, nullptr },
        { "member item", false, &popup, false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        AreaSpyNative pm;
        FakeGallery gallery;
        gallery.m_pHostMenu = c.pHost;
        FakeToolBoxItem group;
        group.m_pGroup = &gallery.m_root;
        FakeToolBoxItem member;
        member.m_pGroup = &group;
        PixelCanvas canvas(60, 30, kExtrasCanvas);
        const RECT rcItem = { 4, 3, 56, 27 };
        EXPECT_TRUE(pm.PaintGalleryItem(canvas.dc(), &gallery, rcItem, c.bHeading ? &group : &member));
        ASSERT_EQ(c.bArea ? 1u : 0u, pm.m_areas.size());
        if (c.bArea) {
            EXPECT_EQ(RectText(rcItem), RectText(pm.m_areas[0].rc));
            EXPECT_FALSE(pm.m_areas[0].bText);
            EXPECT_EQ(c.pMenu, pm.m_areas[0].pMenu);
        }
    }
}

// In a gallery popup shown as a menu-like list (style bit 0x200000), every item draws the two
// lines at the left edge of the gallery's client rectangle over its whole height, beyond the
// item's own rectangle; other hosts get no lines.
TEST(GalleryItemExtras, NativeMenuLikeLinesSpanTheGalleryClientHeight)
{
    CExtRibbonGalleryPopupMenuWnd menuLike, plainList;
    menuLike.SetTrackFlags(0x200000);
    CExtPopupMenuWnd popup;
    popup.SetTrackFlags(0x200000);   // the style bit on a menu that is no gallery popup
    struct Case { const char* strWhat; CObject* pHost; bool bHeading; bool bLines; };
    const Case cases[] = {
        { "menu-like list, member", &menuLike, false, true },
        { "menu-like list, heading", &menuLike, true, true },
        { "gallery popup without the style", &plainList, false, false },
        { "popup menu with the bit", &popup, false, false },
        { "no host", nullptr, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        AreaSpyNative pm;
        ExtrasGalleryWnd gallery;
        ASSERT_TRUE(gallery.CreateEx(0, AfxRegisterWndClass(0), "Galerie", WS_POPUP, 0, 0, 60, 80,
                                     nullptr, nullptr));
        gallery.m_pHostMenu = c.pHost;
        FakeToolBoxItem group;
        group.m_pGroup = &gallery.m_root;
        FakeToolBoxItem member;
        member.m_pGroup = &group;
        PixelCanvas canvas(60, 80, kExtrasCanvas);
        EXPECT_TRUE(pm.PaintGalleryItem(canvas.dc(), &gallery, RECT{ 20, 30, 50, 50 },
                                        c.bHeading ? &group : &member));
        for (int y : { 0, 40, 79 }) {
            EXPECT_EQ(Hex(c.bLines ? kLineDark : kExtrasCanvas), Hex(canvas.At(0, y))) << y;
            EXPECT_EQ(Hex(c.bLines ? kLineLight : kExtrasCanvas), Hex(canvas.At(1, y))) << y;
            EXPECT_EQ(Hex(kExtrasCanvas), Hex(canvas.At(2, y))) << y;
        }
    }
}

// The side buttons' glyphs are blended over the button at their own size, centred, by their
// alpha; the glyph of a button is the same in every state (a disabled button shows its row
// of the strip under it).
TEST(GalleryItemExtras, NativeSideButtonGlyphsBlendedCentredInEveryState)
{
    SpyManager<CExtPaintManagerNativeXP> pm;
    const int heights[3] = { 21, 19, 20 };
    const int rows[4] = { 0, 1, 2, 3 };
    std::copy(rows, rows + 4, pm.m_arrGalleryButtonRows);
    const COLORREF kGlyph[3] = { RGB(0, 0, 250), RGB(250, 0, 250), RGB(250, 250, 250) };
    const COLORREF kOther = RGB(90, 90, 90);
    for (int i = 0; i < 3; ++i) {
        MakeSolidStrip(pm.m_arrBmpGalleryScroll[i], 15, heights[i], RowColors(4));
        pm.m_arrGalleryButtonPadding[i] = RECT{ 0, 0, 0, 0 };
        // 5 x 3, its right column transparent.
        CExtBitmap& bmp = pm.m_arrBmpGalleryScroll[3 + i];
        bmp.Empty();
        ASSERT_TRUE(bmp.CreateFilled(kGlyph[i], SIZE{ 5, 3 }, 255));
        for (int y = 0; y < 3; ++y)
            bmp.SetPixelColor(4, y, kGlyph[i], 0);
        // Other glyph pictures the look keeps: never drawn.
        pm.m_arrBmpGalleryScroll[6 + i].Empty();
        ASSERT_TRUE(pm.m_arrBmpGalleryScroll[6 + i].CreateFilled(kOther, SIZE{ 5, 3 }, 255));
    }
    FakeGallery gallery;
    FakeGalleryScrollBar bar;
    bar.m_pGallery = &gallery;
    struct Case { int nButton; int nState; };
    const Case cases[] = { { 0, 1 }, { 0, 0 }, { 1, 2 }, { 1, 0 }, { 2, 3 }, { 2, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.nButton) + " state " + std::to_string(c.nState));
        bar.m_arrStates[0] = bar.m_arrStates[1] = bar.m_arrStates[2] = 1;
        bar.m_arrStates[c.nButton] = c.nState;
        PixelCanvas canvas(15, 60, kExtrasCanvas);
        pm.PaintRibbonGalleryScrollBar(canvas.dc(), &bar);
        const RECT& rc = bar.m_arrRects[c.nButton];
        // Centred: (15 - 5) / 2 = 5 across, (height - 3) / 2 down.
        const int x = rc.left + 5, y = rc.top + (rc.bottom - rc.top - 3) / 2;
        EXPECT_EQ(Hex(kGlyph[c.nButton]), Hex(canvas.At(x, y)));
        EXPECT_EQ(Hex(kGlyph[c.nButton]), Hex(canvas.At(x + 3, y + 2)));
        // Around it, and through its transparent column, the state's row of the strip.
        const std::string strRow = Hex(RowColor(rows[c.nState]));
        EXPECT_EQ(strRow, Hex(canvas.At(x - 1, y)));
        EXPECT_EQ(strRow, Hex(canvas.At(x + 4, y + 1)));
        EXPECT_EQ(strRow, Hex(canvas.At(x, y + 3)));
        EXPECT_EQ(strRow, Hex(canvas.At(x, y - 1)));
    }
}

// The Office 2007 look in a menu-like list: a member item shown by its picture alone gets the
// two lines at the picture's left edge over the picture's height.
TEST(GalleryItemExtras, Office2007LinesBesideACentredPicture)
{
    SpyManager<CExtPaintManagerOffice2007_R2_LunaBlue> pm;
    CExtRibbonGalleryPopupMenuWnd menuLike, plainList;
    menuLike.SetTrackFlags(0x200000);
    const COLORREF kIcon = RGB(10, 200, 90);
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateFilled(kIcon, SIZE{ 16, 16 }, 255);
    struct Case { const char* strWhat; CObject* pHost; RECT rcItem; int x, y; bool bLines; };
    const Case cases[] = {
        { "square item", &menuLike, { 0, 0, 40, 40 }, 12, 12, true },
        { "tall item off the corner", &menuLike, { 10, 5, 30, 45 }, 12, 17, true },
        { "not menu-like", &plainList, { 0, 0, 40, 40 }, 12, 12, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        FakeGallery gallery;
        gallery.m_pHostMenu = c.pHost;
        FakeToolBoxItem group;
        group.m_pGroup = &gallery.m_root;
        FakeToolBoxItem member;
        member.m_pGroup = &group;
        member.m_pIcon = &icon;
        PixelCanvas canvas(50, 50, kExtrasCanvas);
        EXPECT_TRUE(pm.PaintGalleryItem(canvas.dc(), &gallery, c.rcItem, &member));
        // The picture itself at (x, y), 16 x 16.
        EXPECT_EQ(Hex(kIcon), Hex(canvas.At(c.x + 2, c.y)));
        EXPECT_EQ(Hex(kIcon), Hex(canvas.At(c.x + 15, c.y + 15)));
        for (int y : { c.y, c.y + 15 }) {
            EXPECT_EQ(Hex(c.bLines ? kLineDark : kIcon), Hex(canvas.At(c.x, y))) << y;
            EXPECT_EQ(Hex(c.bLines ? kLineLight : kIcon), Hex(canvas.At(c.x + 1, y))) << y;
        }
        // Not above or below the picture.
        EXPECT_EQ(Hex(kExtrasCanvas), Hex(canvas.At(c.x, c.y - 1)));
        EXPECT_EQ(Hex(kExtrasCanvas), Hex(canvas.At(c.x, c.y + 16)));
    }
}
