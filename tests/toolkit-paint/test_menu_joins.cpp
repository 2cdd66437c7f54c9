// The Office 2003 menu border joined to the button that opened the menu, and the Studio
// 2008 selection skin of menu items.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ExtPaintManagerHolder.h"

#include "CExtToolControlBar.h"
#include "ExtCmdIcon.h"

namespace {

const COLORREF kBackMenuJoins = RGB(255, 255, 255);
const COLORREF kMenuFace = RGB(10, 200, 10);     // 2000
const COLORREF kTextArea = RGB(200, 200, 10);    // 2001
const COLORREF kBorder = RGB(10, 10, 200);       // 2008
const COLORREF kJoint = RGB(200, 10, 200);       // 3008

class JoinManager : public TintedManager<CExtPaintManagerOffice2003>
{
public:
    JoinManager()
        : TintedManager<CExtPaintManagerOffice2003>(
              {{2000, kMenuFace}, {2001, kTextArea}, {2008, kBorder}, {3008, kJoint}})
    {
    }
    void GetBarCornerRounding(SIZE& size) override { size = m_sizeCorner; }
    bool IsThemedColorSchemeActive() override { return false; }
    SIZE m_sizeCorner = { 3, 3 };
};

class OwnerToolBar : public CExtToolControlBar
{
public:
    DWORD PmGetToolBarFlags() const override { return m_dwFlags; }
    e_tracked_button_t PmGetTrackedButton() const override { return m_eTracked; }
    DWORD m_dwFlags = 0;
    e_tracked_button_t m_eTracked = __PM_TRACKED_NONE;
};

class OwnedMenu : public CObject, public CExtPmMenuOwnerQuery
{
public:
    CControlBar* PmGetOwnerBar() const override { return m_pBar; }
    bool PmIsCombinedWithOwner() const override { return m_bCombined; }
    CControlBar* m_pBar = nullptr;
    bool m_bCombined = false;
};

// A menu (10, 10)-(70, 50) with its owner button above it (side 2).
const RECT kMenu = { 10, 10, 70, 50 };
const RECT kOwner = { 10, 0, 40, 11 };

} // namespace

TEST(Office2003MenuBorders, JoinedToTheOwnerOrStandingApart)
{
    CDockBar dockBar;
    OwnerToolBar toolBar;
    toolBar.m_pDockBar = &dockBar;
    struct Case
    {
        const char* strName;
        bool bCombined;
        bool bWithBar;
        OwnerToolBar::e_tracked_button_t eTracked;
        COLORREF clrFace;          // inside the menu
        COLORREF clrGap;           // on the top edge below the owner button
        COLORREF clrTopEdge;       // on the top edge beside the owner button
    };
    const Case cases[] = {
        // Not combined: the text-area face, the border open under the owner.
        { "apart", false, false, OwnerToolBar::__PM_TRACKED_NONE, kTextArea, kBackMenuJoins, kBorder },
        // Combined: the menu face, and the frame drawn round the whole menu.
        { "joined", true, false, OwnerToolBar::__PM_TRACKED_NONE, kMenuFace, kBorder, kBorder },
        { "joined, plain button", true, true, OwnerToolBar::__PM_TRACKED_WITHOUT_ICON, kMenuFace,
          kBorder, kBorder },
        // A button with an icon keeps the menu apart even when combined.
        { "icon button", true, true, OwnerToolBar::__PM_TRACKED_WITH_ICON, kTextArea, kBackMenuJoins,
          kBorder },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        JoinManager pm;
        OwnedMenu menu;
        menu.m_bCombined = c.bCombined;
        menu.m_pBar = c.bWithBar ? &toolBar : nullptr;
        toolBar.m_eTracked = c.eTracked;
        PixelCanvas canvas(80, 60, kBackMenuJoins);
        pm.PaintMenuBorderWithGap(canvas.dc(), kMenu, kOwner, 2, &menu);
        EXPECT_EQ(canvas.At(40, 30), c.clrFace);
        // The menu grows by one on the gap side: its top edge is row 9.
        EXPECT_EQ(canvas.At(25, 9), c.clrGap);
        EXPECT_EQ(canvas.At(55, 9), c.clrTopEdge);
        EXPECT_EQ(canvas.At(10, 30), kBorder);
        EXPECT_EQ(canvas.At(69, 30), kBorder);
        EXPECT_EQ(canvas.At(40, 49), kBorder);
        EXPECT_EQ(canvas.At(40, 50), kBackMenuJoins);
        EXPECT_EQ(canvas.At(25, 5), kBackMenuJoins);      // the owner button is left alone
    }
    toolBar.m_pDockBar = nullptr;
}

TEST(Office2003MenuBorders, ChevronGetsOnlyTheCornerJoint)
{
    CDockBar dockBar;
    OwnerToolBar toolBar;
    toolBar.m_pDockBar = &dockBar;
    toolBar.m_eTracked = OwnerToolBar::__PM_TRACKED_CHEVRON;
    OwnedMenu menu;
    menu.m_pBar = &toolBar;
    menu.m_bCombined = true;
    // Each side's patch of the corner size w x h = 3 x 3, at the menu's right end.
    struct Case { int nSide; RECT rcPatch; };
    const Case cases[] = {
        { 1, { 70 - 3 - 2, 50 - 3 - 1, 70, 50 - 1 } },
        { 2, { 70 - 3 - 2, 10 + 1, 70, 10 + 1 + 3 } },
        { 3, { 70 - 3, 50 - 3 - 1, 70, 50 - 1 } },
        { 4, { 70 - 3 - 2, 50 - 3, 70 - 1, 50 } },
    };
    for (const Case& c : cases) {
        JoinManager pm;
        PixelCanvas canvas(80, 60, kBackMenuJoins);
        pm.PaintMenuBorderWithGap(canvas.dc(), kMenu, kOwner, c.nSide, &menu);
        EXPECT_TRUE(canvas.BoundsNot(kBackMenuJoins, RECT{ 0, 0, 80, 60 }) == c.rcPatch) << c.nSide;
        EXPECT_EQ(canvas.At(c.rcPatch.left, c.rcPatch.top), kJoint) << c.nSide;
    }
    {   // The menu bar's chevron is an ordinary button; a loose toolbar keeps the flat look.
        JoinManager pm;
        toolBar.m_pDockBar = nullptr;
        PixelCanvas canvas(80, 60, kBackMenuJoins);
        pm.PaintMenuBorderWithGap(canvas.dc(), kMenu, kOwner, 2, &menu);
        EXPECT_EQ(canvas.At(40, 30), kMenuFace);
        EXPECT_EQ(canvas.At(55, 9), kBorder);
        EXPECT_EQ(canvas.At(25, 9), kMenuFace);   // the flat look's open edge
        EXPECT_EQ(canvas.At(10 + 3, 50 - 3), kMenuFace);
    }
}

TEST(Studio2008MenuSelection, SkinnedSelectionOfTheSystemsScheme)
{
    TintedManager<CExtPaintManagerStudio2008> pm;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(pm.m_arrMenuSelectionSkins[i].IsEmpty()) << i;
        EXPECT_EQ(pm.m_arrMenuSelectionSkins[i].GetBitsPerPixel(), 32) << i;
    }
    const CExtBitmapCache* pSkin = pm.GetMenuSelectionSkin();
    ASSERT_NE(pSkin, nullptr);   // the test system reports Windows Vista or later
    EXPECT_EQ(pSkin, &pm.m_arrMenuSelectionSkins[4]);

    const RECT rcItem = { 0, 0, 120, 22 };
    PAINTMENUITEMDATA data(nullptr, rcItem, rcItem, 0, "", "", nullptr, false, true, false,
                           false, false, true, false, false, false, 0);
    PixelCanvas expected(120, 22, kBackMenuJoins);
    pSkin->DrawSkinnedWhole(expected.dc().GetSafeHdc(), rcItem, RECT{ 3, 3, 3, 3 },
                            CExtBitmap::__EDM_STRETCH);
    PixelCanvas canvas(120, 22, kBackMenuJoins);
    EXPECT_TRUE(pm.PaintMenuItemSelectionSkin(canvas.dc(), data, rcItem));
    EXPECT_TRUE(canvas.SameAs(expected));
    // The corners keep the skin's unscaled 3-pixel borders, the middle is stretched.
    const SIZE size = pSkin->GetSize();
    EXPECT_EQ(canvas.At(0, 11), pSkin->GetPixelColor(0, size.cy / 2));
    EXPECT_EQ(canvas.At(60, 0), pSkin->GetPixelColor(size.cx / 2, 0));

    // A whole selected item shows the skin instead of the flat selection.
    pm.m_mapTint[1001] = RGB(1, 2, 3);
    PixelCanvas item(120, 22, kBackMenuJoins);
    pm.PaintMenuItem(item.dc(), data);
    EXPECT_EQ(item.At(60, 0), pSkin->GetPixelColor(size.cx / 2, 0));
    EXPECT_NE(item.At(60, 11), RGB(1, 2, 3));

    // Unselected items have no skin.
    data.m_nFlags &= ~0x02;
    PixelCanvas idle(120, 22, kBackMenuJoins);
    EXPECT_FALSE(pm.PaintMenuItemSelectionSkin(idle.dc(), data, rcItem));
    EXPECT_TRUE(idle.BoundsNot(kBackMenuJoins, rcItem) == (RECT{ 0, 0, 0, 0 }));
}

TEST(MenuItemIconsXp, HoveredIconStandsAboveItsSilhouetteInTheRaisedLookOnly)
{
    const COLORREF green = RGB(0, 128, 0), shadow = RGB(90, 91, 92), hot = RGB(250, 240, 200);
    auto paint = [&](CExtPaintManagerXP& pm, PixelCanvas& canvas) {
        CExtCmdIcon icon;
        EXPECT_TRUE(icon.m_bmpNormal.CreateFilled(green, SIZE{ 16, 16 }));
        const RECT rcItem = { 0, 0, 200, 24 };
        PAINTMENUITEMDATA data(nullptr, rcItem, rcItem, 24, "", "", &icon, false, true, false,
                               false, false, true, false, false, false, 0);
        pm.PaintMenuItemIcon(canvas.dc(), data);
    };
    // The box: 16 x 16 centred in the 24-pixel gutter one pixel nearer the leading edge,
    // (3, 4)-(19, 20).
    {
        TintedManager<CExtPaintManagerXP> pm;
        pm.m_mapTint[COLOR_3DSHADOW] = shadow;
        pm.m_nXpOptions |= 0x01;
        PixelCanvas canvas(40, 24, hot);
        paint(pm, canvas);
        // The silhouette one pixel down and right of the box, the icon 2 pixels up and
        // left of the silhouette.
        EXPECT_TRUE(canvas.BoundsNot(hot, RECT{ 0, 0, 40, 24 }) == (RECT{ 2, 3, 20, 21 }));
        const COLORREF silhouette = canvas.At(19, 20);
        EXPECT_EQ(canvas.At(4, 20), silhouette);
        EXPECT_EQ(canvas.At(19, 5), silhouette);
        EXPECT_NE(silhouette, hot);
        EXPECT_NE(canvas.At(2, 3), silhouette);
        EXPECT_NE(canvas.At(2, 3), hot);
        EXPECT_EQ(canvas.At(2, 3), canvas.At(17, 18));   // the icon itself
    }
    {
        TintedManager<CExtPaintManagerOffice2003> pm;
        pm.m_mapTint[COLOR_3DSHADOW] = shadow;
        pm.m_nXpOptions &= ~0x01;
        PixelCanvas canvas(40, 24, hot);
        paint(pm, canvas);
        EXPECT_TRUE(canvas.BoundsNot(hot, RECT{ 0, 0, 40, 24 }) == (RECT{ 3, 4, 19, 20 }));
        EXPECT_EQ(canvas.At(3, 4), canvas.At(18, 19));   // one flat icon
    }
}

TEST(MenuBordersWithGap, ClassicTwoFramesOpenTowardsTheOwner)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF face = RGB(200, 200, 200), light = RGB(250, 250, 10), shadow = RGB(100, 10, 10),
                   darkest = RGB(10, 10, 100);
    pm.m_mapTint.insert({ { 1000, face }, { 1006, light }, { 1009, shadow }, { 1012, darkest } });
    // Border widths 2: the menu grows 2 towards the owner above, its frame 2 more; the
    // owner loses 2 along the gap.
    PixelCanvas canvas(80, 60, kBackMenuJoins);
    pm.PaintMenuBorderWithGap(canvas.dc(), kMenu, kOwner, 2, nullptr);
    struct Px { int x, y; COLORREF clr; };
    const Px px[] = {
        { 69, 6, shadow }, { 69, 30, shadow }, { 40, 49, shadow },      // outer right, bottom
        { 68, 7, darkest }, { 68, 30, darkest }, { 40, 48, darkest },   // inner right, bottom
        { 10, 30, face }, { 11, 30, light },                            // outer and inner left
        { 55, 6, kBackMenuJoins }, { 55, 7, kBackMenuJoins },                             // no line on the gap side
        { 55, 8, face }, { 40, 30, face },                              // the grown face
        { 20, 5, kBackMenuJoins }, { 20, 8, face },       // the owner: grown face, no frame lines
        { 40, 50, kBackMenuJoins }, { 70, 30, kBackMenuJoins },
    };
    for (const Px& p : px)
        EXPECT_EQ(canvas.At(p.x, p.y), p.clr) << p.x << "," << p.y;

    // The flat look: one frame around the menu grown by 1, open over the owner's inside.
    TintedManager<CExtPaintManagerXP> xp;
    xp.m_mapTint.insert({ { 2000, kMenuFace }, { 2008, kBorder } });
    PixelCanvas flat(80, 60, kBackMenuJoins);
    xp.PaintMenuBorderWithGap(flat.dc(), kMenu, kOwner, 2, nullptr);
    EXPECT_EQ(flat.At(55, 9), kBorder);
    EXPECT_EQ(flat.At(25, 9), kMenuFace);
    EXPECT_EQ(flat.At(10, 9), kBorder);
    EXPECT_EQ(flat.At(69, 30), kBorder);
    EXPECT_EQ(flat.At(40, 30), kMenuFace);
    EXPECT_EQ(flat.At(25, 8), kBackMenuJoins);
}

TEST(Studio2008MenuSelection, SkinByColourSchemeBeforeVista)
{
    TintedManager<CExtPaintManagerStudio2008> pm;
    // Member order: blue, olive, silver, royale, Vista.
    struct Case { int nScheme, nSkin; };
    const Case cases[] = { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 2 }, { 6, 2 },
                           { 0, -1 }, { 7, -1 } };
    for (const Case& c : cases) {
        SchemeScope scheme(c.nScheme);
        ASSERT_FALSE(g_PaintManagerHolder.IsWinVistaOrLater());
        ASSERT_EQ(pm.GetLunaColorScheme(), c.nScheme);
        const CExtBitmapCache* pSkin = pm.GetMenuSelectionSkin();
        if (c.nSkin < 0)
            EXPECT_EQ(pSkin, nullptr) << c.nScheme;
        else
            EXPECT_EQ(pSkin, &pm.m_arrMenuSelectionSkins[c.nSkin]) << c.nScheme;
    }
    // Without a scheme a selected item shows no selection at all, yet no flat one either.
    SchemeScope none(0);
    const COLORREF area = RGB(1, 2, 200), hot = RGB(250, 1, 2), border = RGB(2, 250, 1);
    pm.m_mapTint.insert({ { 2001, area }, { 1001, hot }, { 2004, border } });
    const RECT rcItem = { 0, 0, 120, 22 };
    PAINTMENUITEMDATA data(nullptr, rcItem, rcItem, 0, "", "", nullptr, false, true, false,
                           false, false, true, false, false, false, 0);
    PixelCanvas canvas(120, 22, kBackMenuJoins);
    EXPECT_TRUE(pm.PaintMenuItemSelectionSkin(canvas.dc(), data, rcItem));
    EXPECT_TRUE(canvas.BoundsNot(kBackMenuJoins, rcItem) == (RECT{ 0, 0, 0, 0 }));
    pm.PaintMenuItem(canvas.dc(), data);
    EXPECT_TRUE(canvas.BoundsNot(area, rcItem) == (RECT{ 0, 0, 0, 0 }));
}
