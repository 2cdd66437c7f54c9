// What the paint manager asks of real tool bars and popup menus: bar-button rectangles by
// the side a bar is docked at, and the side bar of resizable menus.
#include <gtest/gtest.h>
#include "PaintBarSupport.h"

#include "CExtBarButton.h"
#include "CExtPopupMenuWnd.h"
#include "CExtToolControlBar.h"
#include "ExtResourceManager.h"

namespace {

using TestToolBar = FixedToolBar;

// Runs the adjustment on a copy of one fixed 40 x 40 rectangle and returns the result. The two
// constants below differ in which axis loses 2 pixels a side: upright leaves 38 x 36, lying 36 x
// 38, so swapped axes cannot pass.
RECT Adjusted(CExtPaintManager& pm, CObject* pBar)
{
    RECT rc = { 10, 20, 50, 60 };
    pm.AdjustBarButtonRect(pBar, rc);
    return rc;
}

const RECT kUpright = { 11, 22, 49, 58 };   // 1 across, 2 along a vertical bar
const RECT kLying = { 12, 21, 48, 59 };     // 2 along, 1 across a horizontal bar

::testing::AssertionResult SameRect(const RECT& expected, const RECT& actual)
{
    // On a mismatch only the actual edges are printed, so a failure has to be read together with
    // the trace or the caller's expected rectangle.
    if (::EqualRect(&expected, &actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.left << "," << actual.top << ","
                                         << actual.right << "," << actual.bottom;
}

} // namespace

TEST(PaintBarQueries, BarButtonsShrinkByTheSideTheBarIsDockedAt)
{
    CExtPaintManager pm;
    // The frame must come from the heap: CFrameWnd deletes itself once its window is destroyed, so
    // the pointer is dead after the final DestroyWindow. The bar lives on the stack and outlives
    // its own window.
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
    TestToolBar bar;
    ASSERT_TRUE(bar.CreateIn(pFrame, 0xE800 + 20));
    // Both calls must come before the first DockControlBar. The bar's call gives it its dock
    // context, and the frame's call creates the four dock bars that the ids in the rows are looked
    // up among.
    bar.EnableDocking(CBRS_ALIGN_ANY);
    pFrame->EnableDocking(CBRS_ALIGN_ANY);

    struct Row { UINT nDockBar; bool bVertical; RECT rc; };
    const Row rows[] = {
        { AFX_IDW_DOCKBAR_TOP, false, kLying },
        { AFX_IDW_DOCKBAR_LEFT, true, kUpright },
        { AFX_IDW_DOCKBAR_BOTTOM, false, kLying },
        { AFX_IDW_DOCKBAR_RIGHT, true, kUpright },
    };
    for (const Row& r : rows) {
        // The same bar moves from side to side, so each pass also shows that nothing of the
        // previous side sticks.
        pFrame->DockControlBar(&bar, r.nDockBar);
        SCOPED_TRACE(testing::Message() << std::hex << r.nDockBar);
        ASSERT_EQ(pFrame, bar.m_pDockSite);
        EXPECT_EQ(r.nDockBar, bar.GetDockBarCtrlId());
        EXPECT_EQ(r.bVertical, bar.IsDockedVertically());
        EXPECT_EQ(!r.bVertical, bar.IsDockedHorizontally());
        EXPECT_TRUE(SameRect(r.rc, Adjusted(pm, &bar)));
    }

    // Floating in a mini frame the bar is neither; its buttons shrink as on a lying bar,
    // whatever alignment bits the bar still carries.
    pFrame->FloatControlBar(&bar, CPoint(200, 200));
    EXPECT_EQ(UINT(AFX_IDW_DOCKBAR_FLOAT), bar.GetDockBarCtrlId());
    EXPECT_FALSE(bar.IsDockedVertically());
    EXPECT_FALSE(bar.IsDockedHorizontally());
    // Outside a dock site this bit alone would make the bar vertical, as the next test expects. In
    // a floating dock bar it must not count, so the rectangle stays the lying one.
    bar.m_dwStyle |= CBRS_ALIGN_LEFT;
    EXPECT_TRUE(SameRect(kLying, Adjusted(pm, &bar)));

    bar.DestroyWindow();
    pFrame->DestroyWindow();
}

TEST(PaintBarQueries, BarsOutsideADockSiteGoByTheirAlignmentBits)
{
    CExtPaintManager pm;
    struct Row { DWORD dwStyle; bool bVertical; bool bHorizontal; };
    // An alignment bit or a border bit is enough to give a direction, and the floating bit does
    // not cancel it. The first row has no direction at all, the last has both.
    const Row rows[] = {
        { 0, false, false },
        { CBRS_ALIGN_TOP, false, true },
        { CBRS_ALIGN_BOTTOM, false, true },
        { CBRS_ALIGN_LEFT, true, false },
        { CBRS_ALIGN_RIGHT, true, false },
        { CBRS_BORDER_LEFT, true, false },
        { CBRS_BORDER_RIGHT, true, false },
        { CBRS_BORDER_TOP, false, true },
        { CBRS_BORDER_BOTTOM, false, true },
        { CBRS_ALIGN_LEFT | CBRS_FLOATING, true, false },
        { CBRS_ALIGN_TOP | CBRS_BORDER_LEFT, true, true },
    };
    for (const Row& r : rows) {
        CExtToolControlBar bar;             // no window, no dock site
        bar.m_dwStyle = r.dwStyle;
        SCOPED_TRACE(testing::Message() << std::hex << r.dwStyle);
        EXPECT_EQ(r.bVertical, bar.IsDockedVertically());
        EXPECT_EQ(r.bHorizontal, bar.IsDockedHorizontally());
        EXPECT_EQ(UINT(AFX_IDW_DOCKBAR_FLOAT), bar.GetDockBarCtrlId());
        // Vertical is asked first: the last row answers true to both questions and still expects
        // the upright rectangle, while the row with neither falls back to lying.
        EXPECT_TRUE(SameRect(r.bVertical ? kUpright : kLying, Adjusted(pm, &bar)));
    }
    // Objects that are no control bar count as lying bars.
    CExtBarButton button(nullptr, 7);
    EXPECT_TRUE(SameRect(kLying, Adjusted(pm, &button)));
    EXPECT_TRUE(SameRect(kLying, Adjusted(pm, nullptr)));
}

TEST(PaintBarQueries, BarButtonsLeadToTheirBar)
{
    TestToolBar bar;
    CExtBarButton button(&bar, 0x8001, TBBS_CHECKBOX);
    EXPECT_EQ(&bar, button.GetBar());
    // The paint manager's query interface must yield the same object as GetBar, so both sides are
    // compared as CWnd pointers.
    EXPECT_EQ(static_cast<CWnd*>(&bar), static_cast<CExtPmBarButtonQuery&>(button).PmGetBar());
    EXPECT_EQ(UINT(TBBS_CHECKBOX), button.GetStyle());
    // A button without a command is a separator.
    CExtBarButton separator(&bar, 0, 0);
    // Only the separator bit is checked, so other style bits may be set as well.
    EXPECT_EQ(UINT(TBBS_SEPARATOR), separator.GetStyle() & TBBS_SEPARATOR);
    button.SetBar(nullptr);
    EXPECT_EQ(nullptr, static_cast<CExtPmBarButtonQuery&>(button).PmGetBar());
    EXPECT_TRUE(CExtBarButton().IsKindOf(RUNTIME_CLASS(CExtBarButton)));
}

TEST(PaintBarQueries, MenuStyleWordsOfRootAndSubMenus)
{
    CExtPaintManager pm;
    CExtPopupMenuWnd root, child;
    // The parent link is set by hand because neither menu is ever opened as a window.
    child.m_pParentMenu = &root;
    child.m_bTopLevel = false;

    struct Row { DWORD dwRoot, dwChild; DWORD dwChildStyle; bool bChildRibbon;
                 int n1, n2; LONG nRootBorder, nChildBorder; };
    // In the child's word 0x4000000 gives both extents 10, and adding 0x8000000 takes the second
    // back to 0; 0x8000000 alone gives none. The root's bottom border grows to 30 only with
    // 0x100000 and 0x200000 together.
    const Row rows[] = {
        { 0, 0, 0, false, 0, 0, 2, 2 },
        { 0, 0x4000000, 0x4000000, false, 10, 10, 2, 2 },
        { 0, 0xC000000, 0xC000000, false, 10, 0, 2, 2 },
        { 0, 0x8000000, 0x8000000, false, 0, 0, 2, 2 },
        // the application-menu strip is reported by the root only
        { 0x300000, 0x4300000, 0x4100000, true, 10, 10, 30, 2 },
        // ribbon style comes down from the root
        { 0x100000, 0x200000, 0, true, 0, 0, 2, 2 },
        { 0x200000, 0x100000, 0x100000, true, 0, 0, 2, 2 },
    };
    for (const Row& r : rows) {
        root.SetTrackFlags(r.dwRoot);
        child.SetTrackFlags(r.dwChild);
        SCOPED_TRACE(testing::Message() << std::hex << r.dwRoot << " / " << r.dwChild);
        EXPECT_EQ(r.dwRoot, root.GetMenuStyle());
        // The child's word loses 0x200000, so 0x4300000 reads back as 0x4100000, while the root
        // returns its flags unchanged.
        EXPECT_EQ(r.dwChildStyle, child.GetMenuStyle());
        EXPECT_EQ(r.bChildRibbon, child.IsRibbonStyle());
        // Starting at -1 proves that an expected 0 was really written by the call.
        int n1 = -1, n2 = -1;
        EXPECT_EQ(r.dwChildStyle, pm.GetMenuSideBarExtent(n1, n2, &child, 0));
        EXPECT_EQ(r.n1, n1);
        EXPECT_EQ(r.n2, n2);
        RECT rc = {};
        pm.GetMenuBorderMetrics(rc, &root, 0);
        EXPECT_EQ(r.nRootBorder, rc.bottom);
        // The rectangle still holds the root's values here. In the 0x300000 row bottom must go
        // from 30 to 2, so the call has to overwrite it.
        pm.GetMenuBorderMetrics(rc, &child, 0);
        EXPECT_EQ(r.nChildBorder, rc.bottom);
    }
}

TEST(PaintBarQueries, MenuDirectionFollowsTheRootAndTheResourceManager)
{
    CExtPopupMenuWnd root, child;
    child.m_pParentMenu = &root;
    child.m_bTopLevel = false;
    // The resource manager is global, so its layout is saved here and put back at the end. The
    // checks between are EXPECTs because a failing ASSERT would return before the restore.
    const DWORD dwOld = g_ResourceManager->GetLangLayout();
    g_ResourceManager->SetLangLayout(0);
    EXPECT_FALSE(root.IsRightToLeft());
    EXPECT_FALSE(child.IsRightToLeft());
    g_ResourceManager->SetLangLayout(LAYOUT_RTL);
    EXPECT_TRUE(root.IsRightToLeft());
    EXPECT_TRUE(child.IsRightToLeft());
    EXPECT_TRUE(static_cast<CExtPmMenuQuery&>(child).PmIsRightToLeft());
    g_ResourceManager->SetLangLayout(dwOld);
}

TEST(PaintBarQueries, MenuSideAreaPaintsTheStripOrTheTearOffBar)
{
    TintedManager<CExtPaintManager> pm;
    const COLORREF shadow = RGB(200, 0, 0), window = RGB(0, 200, 0), highlight = RGB(0, 0, 200);
    // Three distinct colours let a single pixel tell which colour index painted it.
    pm.m_mapTint[COLOR_3DSHADOW] = shadow;
    pm.m_mapTint[COLOR_WINDOW] = window;
    pm.m_mapTint[COLOR_HIGHLIGHT] = highlight;
    const COLORREF bg = RGB(255, 255, 255);
    const RECT rcArea = { 4, 4, 44, 34 };
    // The canvas is larger than the area on all four sides, so painting outside the area would
    // widen the measured bounds.
    const RECT rcAll = { 0, 0, 48, 40 };
    CExtPopupMenuWnd menu;

    // no size grip: nothing
    {
        PixelCanvas canvas(48, 40, bg);
        menu.SetTrackFlags(0);
        pm.PaintMenuSideArea(canvas.dc(), rcArea, &menu, 0);
        const RECT rcPainted = canvas.BoundsNot(bg, rcAll);
        EXPECT_TRUE(::IsRectEmpty(&rcPainted));
    }
    // a size grip: a sunken 10-pixel strip at the right edge
    {
        PixelCanvas canvas(48, 40, bg);
        menu.SetTrackFlags(0x4000000);
        pm.PaintMenuSideArea(canvas.dc(), rcArea, &menu, 0);
        // The strip is as wide as the extent of 10 expected for this flag: 44 - 10 = 34 up to 44,
        // over the full height of the area.
        const RECT rcStrip = { 34, 4, 44, 34 };
        EXPECT_TRUE(SameRect(rcStrip, canvas.BoundsNot(bg, rcAll)));
        // Shadow at the top left and window colour at the bottom right make the sunken edge; the
        // middle keeps the background, so the strip is an outline and not a fill.
        EXPECT_EQ(shadow, canvas.At(34, 4));
        EXPECT_EQ(window, canvas.At(43, 33));
        EXPECT_EQ(bg, canvas.At(38, 18));
    }
    // vertical resizing only: the whole area is the tear-off bar
    {
        PixelCanvas canvas(48, 40, bg);
        menu.SetTrackFlags(0xC000000);
        pm.PaintMenuSideArea(canvas.dc(), rcArea, &menu, 0);
        // The bar leaves the area's left column and bottom row unpainted: left 4 + 1 = 5, bottom
        // 34 - 1 = 33.
        const RECT rcBar = { 5, 4, 44, 33 };
        EXPECT_TRUE(SameRect(rcBar, canvas.BoundsNot(bg, rcAll)));
        EXPECT_EQ(highlight, canvas.At(20, 20));
    }
}
