// The Visual Studio 2010 look on bars: dotted grips, which bars have a gradient face, the
// client areas of bars and dock sites, the menu selection face, the toolbar gradient behind
// a tool bar's child windows, and the Office 2003 bar gradient it leaves out.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

#include "CExtControlBar.h"
#include "CExtDynAutoHideSlider.h"
#include "CExtMenuControlBar.h"
#include "CExtToolControlBar.h"

#include <string>

namespace {

// Paints through a Visual Studio 2010 paint manager into off-screen canvases, then compares pixels
// with fixed colours or with what an older base class paints for the same object. The base
// painting is reached by a qualified call on the same manager, so both results share tints and
// contrast setting. The first three tests use bar objects that have no window; the last builds a
// real frame, because docked, floating and dock-site cases depend on live windows. Each screen
// depth scope is opened before the manager used under it, so the manager is destroyed before the
// depth is restored.
class CBarSlotsFrame : public CFrameWnd
{
protected:
    // The MFC frame deletes itself here by default. These frames live on the stack, so the
    // override must stay empty or the object would be freed wrongly.
    void PostNcDestroy() override {}
};

// Inverted rectangles count as having no area too. Applied to a bounding box from a canvas, a true
// answer means that no pixel matched.
bool BarSlotsNoArea(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// The pixels of two canvases are the same.
bool BarSlotsSamePixels(const PixelCanvas& a, const PixelCanvas& b, int cx, int cy)
{
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

// Upper limits alone would let black through, so blue must also exceed red. RGB(53,73,106) passes;
// black fails because 0 is not above 0, and white fails the limits.
bool BarSlotsDark(COLORREF c)
{
    // The dark-blue band runs from RGB(41,57,85) to RGB(53,73,106); its face lightens it a
    // little.
    return GetRValue(c) < 100 && GetGValue(c) < 120 && GetBValue(c) < 150 && GetBValue(c) > GetRValue(c);
}

class StudioBarSlots : public OfficeRealFrameTest
{
};

// Red, blue and green lie far apart, so a pixel can be told as a light dot, a dark dot or
// untouched ground by exact comparison.
const COLORREF kGripLight = RGB(250, 10, 10), kGripDark = RGB(10, 10, 250), kGripBack = RGB(0, 160, 0);

} // namespace

TEST_F(StudioBarSlots, GripDotsAlternateAlongTheEdgeOfBarsAndSliders)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    // Replacing the two tints after construction makes the dot colours known here, independent of
    // the theme's own values.
    pm.m_mapTint[3002] = kGripLight;
    pm.m_mapTint[3003] = kGripDark;
    CExtToolControlBar toolBar;
    CExtControlBar pane;
    CExtDynAutoHideSlider slider;
    CWnd plain;
    // Horizontal bars have their grip at the left (dots downwards), vertical ones at the top.
    struct Case { const char* strWhat; CObject* pSrc; bool bHorzBar, bFloating, bDots; };
    // The same tool bar object appears docked-style and floating, so only the flag in the paint
    // data separates those cases. The last row passes a plain window that is not a bar.
    const Case cases[] = {
        { "tool bar, horizontal", &toolBar, true, false, true },
        { "tool bar, vertical", &toolBar, false, false, true },
        { "pane", &pane, true, false, true },
        { "auto-hide slider", &slider, false, false, true },
        { "floating tool bar", &toolBar, true, true, false },
        { "no bar", &plain, true, false, false },
    };
    for (const Case& c : cases) {
        // The grip is 6 pixels thick and 60 long, which gives 30 dots of 2 pixels. Centred across
        // the thickness they start at 4 + (6 - 2) / 2 = 6.
        const RECT rc = c.bHorzBar ? RECT{ 4, 4, 10, 64 } : RECT{ 4, 4, 64, 10 };
        PAINTGRIPPERDATA data(c.pSrc, rc, RECT{ 0, 0, 0, 0 }, false, c.bFloating, c.bHorzBar,
                              false, "");
        PixelCanvas canvas(70, 70, kGripBack);
        pm.PaintGripper(canvas.dc(), data);
        if (!c.bDots) {
            // The Studio 2005 grip on the same object.
            PAINTGRIPPERDATA same(c.pSrc, rc, RECT{ 0, 0, 0, 0 }, false, c.bFloating,
                                  c.bHorzBar, false, "");
            // A second data object is used so that nothing the first painting may have changed in
            // its data reaches the comparison.
            PixelCanvas studio2005(70, 70, kGripBack);
            pm.CExtPaintManagerStudio2005::PaintGripper(studio2005.dc(), same);
            EXPECT_TRUE(BarSlotsSamePixels(canvas, studio2005, 70, 70)) << c.strWhat;
            continue;
        }
        // A row of 2-pixel dots across the middle of the grip, light, dark, light, ...
        for (int i = 0; i < 30; ++i) {
            // Dot 0 starts at 4 and is light, dot 1 at 6 is dark, and dot 29 covers 62 and 63,
            // ending exactly at the grip's far edge of 64.
            const int nAlong = 4 + 2 * i;
            const COLORREF clr = (i % 2) == 0 ? kGripLight : kGripDark;
            for (int d = 0; d < 2; ++d) {
                const POINT pt = c.bHorzBar ? POINT{ 6 + d, nAlong } : POINT{ nAlong, 6 + d };
                EXPECT_EQ(clr, canvas.At(pt.x, pt.y)) << c.strWhat << " dot " << i;
                // With d stepping across the grip and this check one pixel further along it, all
                // four pixels of the dot are covered.
                EXPECT_EQ(clr, c.bHorzBar ? canvas.At(pt.x, pt.y + 1) : canvas.At(pt.x + 1, pt.y))
                    << c.strWhat << " dot " << i;
            }
        }
        // Nothing else: the rest of the grip keeps what lay beneath.
        const RECT rcDots = c.bHorzBar ? RECT{ 6, 4, 8, 64 } : RECT{ 4, 6, 64, 8 };
        // The box around everything that is not background must equal the dot row: a smaller box
        // means missing dots at an end, a larger one stray pixels.
        const RECT rcAll = canvas.BoundsNot(kGripBack, RECT{ 0, 0, 70, 70 });
        EXPECT_TRUE(::EqualRect(&rcAll, &rcDots)) << c.strWhat;
    }
    // A pane's caption keeps its text; the dots run on after it.
    const RECT rcCaption = { 2, 2, 200, 20 };
    PAINTGRIPPERDATA caption(&pane, rcCaption, rcCaption, true, false, false, true, "Messwerte");
    PixelCanvas canvas(210, 30, kGripBack);
    pm.PaintGripper(canvas.dc(), caption);
    const RECT rcLight = canvas.BoundsOf(kGripLight, RECT{ 0, 0, 210, 30 });
    // The text is found by exclusion, as whatever is neither ground nor dot colour, so blended
    // edge pixels of the letters count as text too.
    const RECT rcText = canvas.BoundsWhere(RECT{ 0, 0, 210, 30 }, [](COLORREF v) {
        return v != kGripBack && v != kGripLight && v != kGripDark;
    });
    // Both boxes must hold something first, since the edges of an empty box would make the
    // distance checks below meaningless.
    ASSERT_FALSE(::IsRectEmpty(&rcText));
    ASSERT_FALSE(::IsRectEmpty(&rcLight));
    EXPECT_GE(rcLight.left, rcText.right + 4);
    // The caption ends at 200, but the row may close with a dark dot, so the last light one is
    // allowed to stop up to 4 pixels earlier.
    EXPECT_GE(rcLight.right, 196);
    // High contrast: the Studio 2005 grip.
    ContrastManager<CExtPaintManagerStudio2010> contrast(true);
    PAINTGRIPPERDATA a(&toolBar, RECT{ 4, 4, 10, 64 }, RECT{ 0, 0, 0, 0 }, false, false, true, false, "");
    // Copied before either painting, so both calls start from identical data.
    PAINTGRIPPERDATA b = a;
    PixelCanvas ca(70, 70, kGripBack), cb(70, 70, kGripBack);
    contrast.PaintGripper(ca.dc(), a);
    contrast.CExtPaintManagerStudio2005::PaintGripper(cb.dc(), b);
    EXPECT_TRUE(BarSlotsSamePixels(ca, cb, 70, 70));
}

TEST_F(StudioBarSlots, MenuSelectionFaceOnlyForSelectedItemsWhileThereIsOne)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    // Confirms that a fresh manager has the face, so the case without one differs only through the
    // emptying below.
    ASSERT_FALSE(pm.m_arrBmpTabButtonFaces[0].IsEmpty());
    const RECT rc = { 5, 5, 105, 27 };
    struct Case { const char* strWhat; BYTE nFlags; bool bEmptyFace; bool bAnswer; };
    const Case cases[] = { { "selected", 0x02, false, true },
                           { "not selected", 0x00, false, false },
                           { "selected, no face", 0x02, true, false } };
    for (const Case& c : cases) {
        // Each case gets its own manager, because emptying the face would otherwise carry over to
        // later cases.
        ContrastManager<CExtPaintManagerStudio2010> theme;
        if (c.bEmptyFace)
            theme.m_arrBmpTabButtonFaces[0].Empty();
        PAINTMENUITEMDATA item(nullptr, rc, rc, 0, "", "", nullptr, false, true, false, false,
                               false, true, false, false, false, 0);
        item.m_nFlags = c.nFlags;
        PixelCanvas canvas(110, 32, RGB(255, 255, 255));
        EXPECT_EQ(c.bAnswer, theme.PaintMenuItemSelectionSkin(canvas.dc(), item, rc)) << c.strWhat;
        if (!c.bAnswer) {
            // A false answer must also mean that the canvas was left untouched.
            EXPECT_TRUE(BarSlotsNoArea(canvas.BoundsNot(RGB(255, 255, 255), RECT{ 0, 0, 110, 32 })))
                << c.strWhat;
            continue;
        }
        // The hot face stretched over the item: its border, its flat lower half, the see-
        // through corner pixels, nothing outside.
        EXPECT_EQ(RGB(229, 195, 101), canvas.At(55, 5));
        // Right and bottom are exclusive, so the item's last row is 26 and its last column 104.
        // Row 23 is checked further down as the flat part, below the middle at 16 and clear of the
        // border.
        EXPECT_EQ(RGB(229, 195, 101), canvas.At(55, 26));
        EXPECT_EQ(RGB(229, 195, 101), canvas.At(5, 16));
        EXPECT_EQ(RGB(255, 236, 181), canvas.At(55, 23));
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(5, 5));
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(104, 26));
        // The box still equals the whole item although the corners stay white, because the border
        // between them touches all four sides.
        const RECT rcAll = canvas.BoundsNot(RGB(255, 255, 255), RECT{ 0, 0, 110, 32 });
        EXPECT_TRUE(::EqualRect(&rcAll, &rc));
    }
    ContrastManager<CExtPaintManagerStudio2010> contrast(true);
    PAINTMENUITEMDATA item(nullptr, rc, rc, 0, "", "", nullptr, false, true, false, false, false,
                           true, false, false, false, 0);
    item.m_nFlags = 0x02;
    PixelCanvas canvas(110, 32, RGB(255, 255, 255));
    EXPECT_FALSE(contrast.PaintMenuItemSelectionSkin(canvas.dc(), item, rc));
}

TEST_F(StudioBarSlots, ToolbarGradientBehindChildWindowsAndNoOffice2003BarGradient)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    CExtToolControlBar toolBar;
    PixelCanvas canvas(30, 100, RGB(0, 0, 0));
    pm.PaintToolbarChildBackground(canvas.dc(), &toolBar, nullptr, RECT{ 0, 0, 30, 100 });
    EXPECT_EQ(RGB(202, 211, 226), canvas.At(0, 0));
    EXPECT_EQ(RGB(202, 211, 226), canvas.At(29, 0));
    const COLORREF clrBottom = canvas.At(15, 99);
    // The channel values are promoted to int, so the difference can go negative before its
    // absolute value is taken. One step of tolerance leaves room for rounding in the last row.
    EXPECT_LE(std::abs(GetRValue(clrBottom) - 176), 1);
    EXPECT_LE(std::abs(GetGValue(clrBottom) - 187), 1);
    EXPECT_LE(std::abs(GetBValue(clrBottom) - 207), 1);
    // Equal colours at both ends of a row show that the gradient runs only from top to bottom.
    EXPECT_EQ(canvas.At(0, 50), canvas.At(29, 50));
    // The Office 2003 bar gradient, in any direction and with any colours: nothing.
    for (bool bHorizontal : { false, true }) {
        // No blend of the red and green passed below is black, so any painted pixel would show up
        // on this canvas.
        PixelCanvas none(30, 100, RGB(0, 0, 0));
        pm.PaintGradientRect(none.dc(), RECT{ 0, 0, 30, 100 }, bHorizontal, &toolBar, 0,
                             RGB(255, 0, 0), RGB(0, 255, 0));
        EXPECT_TRUE(BarSlotsNoArea(none.BoundsNot(RGB(0, 0, 0), RECT{ 0, 0, 30, 100 })))
            << bHorizontal;
    }
}

TEST_F(StudioBarSlots, GradientFacesOnlyForFloatingBarsAndTheClientAreasOfBarsAndDockSites)
{
    // Declared before the bars, so the bar objects are destroyed first when the test ends.
    CBarSlotsFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Telv-Monitor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(20, 20, 420, 320)));
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true));
    CExtToolControlBar docked, floating;
    const DWORD dwBar = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC;
    ASSERT_TRUE(docked.Create("Werkzeuge", &frame, 0xE800, dwBar));
    ASSERT_TRUE(floating.Create("Messen", &frame, 0xE801, dwBar));
    // Docking has to be enabled on the frame first and then on each bar before the bars can be
    // docked.
    docked.EnableDocking(CBRS_ALIGN_ANY);
    floating.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&docked, AFX_IDW_DOCKBAR_TOP);
    frame.DockControlBar(&floating, AFX_IDW_DOCKBAR_TOP);
    frame.FloatControlBar(&floating, CPoint(500, 400));
    frame.RecalcLayout();
    PumpPending();
    // These checks establish the docked and floating states that the expectations below rely on;
    // without them a wrong answer could come from the setup.
    ASSERT_NE(nullptr, docked.m_pDockBar);
    ASSERT_FALSE(docked.IsFloating());
    ASSERT_TRUE(floating.IsFloating());
    CWnd* pDockSite = frame.GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, pDockSite);

    {
        ScreenDepthScope depth(32);
        ContrastManager<CExtPaintManagerStudio2010> pm;
        EXPECT_TRUE(pm.IsBarGradientBackground(&floating));
        EXPECT_FALSE(pm.IsBarGradientBackground(&docked));
        EXPECT_FALSE(pm.IsBarGradientBackground(&frame));
        EXPECT_FALSE(pm.IsBarGradientBackground(nullptr));

        // A docked tool bar's client area: the toolbar gradient from top to bottom.
        RECT rcClient;
        docked.GetClientRect(&rcClient);
        // The samples at the top row and at half height need a bar tall enough to keep them apart.
        ASSERT_GT(rcClient.bottom, 4);
        PixelCanvas bar(rcClient.right, rcClient.bottom, RGB(0, 0, 0));
        pm.PaintControlBarClientArea(bar.dc(), rcClient, &docked);
        EXPECT_EQ(RGB(202, 211, 226), bar.At(rcClient.right / 2, 0));
        EXPECT_EQ(bar.At(1, rcClient.bottom / 2), bar.At(rcClient.right - 2, rcClient.bottom / 2));
        // The gradient contains no black, so a black pixel left over would be a spot that was not
        // painted.
        EXPECT_TRUE(BarSlotsNoArea(bar.BoundsOf(RGB(0, 0, 0), rcClient)));

        // The frame's dock site: the dark band of the frame behind the bars.
        RECT rcSite;
        pDockSite->GetClientRect(&rcSite);
        ASSERT_GT(rcSite.bottom, 2);
        // White fails the dark test, so an unpainted site cannot pass, and leftover white reveals
        // gaps.
        PixelCanvas site(rcSite.right, rcSite.bottom, RGB(255, 255, 255));
        pm.PaintDockSiteBackground(site.dc(), rcSite, pDockSite);
        EXPECT_TRUE(BarSlotsDark(site.At(rcSite.right - 3, 1))) << std::hex << site.At(rcSite.right - 3, 1);
        EXPECT_TRUE(BarSlotsNoArea(site.BoundsOf(RGB(255, 255, 255), rcSite)));

        // Not a window: the Studio 2005 painting.
        for (bool bSite : { false, true }) {
            PixelCanvas a(40, 40, RGB(0, 0, 0)), b(40, 40, RGB(0, 0, 0));
            const RECT rc = { 0, 0, 40, 40 };
            if (bSite) {
                // A null window must give the same pixels as the base class for both kinds of
                // area.
                pm.PaintDockSiteBackground(a.dc(), rc, nullptr);
                pm.CExtPaintManagerStudio2005::PaintDockSiteBackground(b.dc(), rc, nullptr);
            } else {
                pm.PaintControlBarClientArea(a.dc(), rc, nullptr);
                pm.CExtPaintManagerStudio2005::PaintControlBarClientArea(b.dc(), rc, nullptr);
            }
            EXPECT_TRUE(BarSlotsSamePixels(a, b, 40, 40)) << bSite;
        }
    }
    {
        // 256 colours: no gradient faces.
        ScreenDepthScope depth(8);
        ContrastManager<CExtPaintManagerStudio2010> pm;
        // This is the same floating bar that got a true answer at 32 bits, so only the colour
        // depth differs.
        EXPECT_FALSE(pm.IsBarGradientBackground(&floating));
    }
    {
        // High contrast: the Office 2003 answer, and the Studio 2005 client areas.
        ScreenDepthScope depth(32);
        ContrastManager<CExtPaintManagerStudio2010> contrast(true);
        // Compared with the base class's answer instead of a fixed value, so the test holds
        // whichever way that class decides.
        EXPECT_EQ(contrast.CExtPaintManagerOffice2003::IsBarGradientBackground(&floating),
                  contrast.IsBarGradientBackground(&floating));
        RECT rcClient;
        docked.GetClientRect(&rcClient);
        PixelCanvas a(rcClient.right, rcClient.bottom, RGB(0, 0, 0));
        PixelCanvas b(rcClient.right, rcClient.bottom, RGB(0, 0, 0));
        contrast.PaintControlBarClientArea(a.dc(), rcClient, &docked);
        contrast.CExtPaintManagerStudio2005::PaintControlBarClientArea(b.dc(), rcClient, &docked);
        EXPECT_TRUE(BarSlotsSamePixels(a, b, rcClient.right, rcClient.bottom));
    }
    // Done while the bar objects still exist, since destroying the frame's window also destroys
    // the child windows they are attached to.
    frame.DestroyWindow();
}
