// Tab metrics of each look: the margins around the items, the item size and thickness, the
// border metric and the strip buttons' place; plain pixels at every DPI.
#include "Paint3Support.h"

TEST(TabMetrics, BaseMarginsAreFourTwoTwoAtEveryDpi)
{
    for (int nDpi : {96, 120, 144, 192}) {
        // Scope and manager are made anew in each round, so no metric can carry over from the
        // previous DPI.
        DpiScope dpi(nDpi);
        ReadyManager<CExtPaintManager> base;
        FakeTabWnd tab;
        // None of the expected margins is negative, so a value the call failed to write would
        // show.
        int a = -1, b = -1, c = -1;
        base.pm.GetTabItemMetrics(&tab, a, b, c);
        EXPECT_EQ(4, a) << nDpi;
        EXPECT_EQ(2, b) << nDpi;
        EXPECT_EQ(2, c) << nDpi;
        // A grouped strip keeps the outer margin it was given.
        tab.m_dwStyle = 0x80;
        // 7 differs from the usual 2, so overwriting it in a grouped strip would be noticed.
        c = 7;
        base.pm.GetTabItemMetrics(&tab, a, b, c);
        EXPECT_EQ(7, c);
        ReadyManager<CExtPaintManagerXP> xp;
        // The tab is shared with the base checks and must be ungrouped again. c still holds 7
        // here, so the 2 below proves that it was written.
        tab.m_dwStyle = 0;
        xp.pm.GetTabItemMetrics(&tab, a, b, c);
        EXPECT_EQ(4, a);
        EXPECT_EQ(2, c);
        // No theme answers a border metric or changes the thickness in the base.
        int nValue = -5;
        // False tells the caller that there is no metric to use.
        EXPECT_FALSE(base.pm.QueryTabBorderMetric(nValue, 0, &tab));
        int nThickness = 20;
        base.pm.AdjustTabItemThickness(&tab, 1, nThickness);
        EXPECT_EQ(20, nThickness);
    }
}

TEST(TabMetrics, Studio2005MarginsAndTheSlantedItems)
{
    for (int nDpi : {96, 144}) {
        DpiScope dpi(nDpi);
        ReadyManager<CExtPaintManagerStudio2005> studio;
        if (studio.pm.IsHighContrastMode())
            GTEST_SKIP() << "high contrast";
        FakeTabWnd tab;
        int a, b, c;
        // The three variables are uninitialised, so an ungrouped call has to set them all.
        studio.pm.GetTabItemMetrics(&tab, a, b, c);
        EXPECT_EQ(0, a);
        EXPECT_EQ(2, b);
        EXPECT_EQ(2, c);
        tab.m_dwStyle = 0x80;
        studio.pm.GetTabItemMetrics(&tab, a, b, c);
        // Grouping widens this margin from 0 to 3.
        EXPECT_EQ(3, a);
        tab.m_dwStyle = 0;
        // Style 2: the first and last items grow by 12 along the strip, every item is 19
        // thick.
        studio.pm.m_nTabShapeStyle = 2;
        // Orientations 0 and 1 run along x, 2 and 3 along y. The length is therefore cx in the
        // first pair and cy in the second, with the thickness in the other field.
        struct Row { int nCount, nItem, nOrientation; SIZE expected; };
        const Row rows[] = {
            { 3, 0, 0, { 62, 19 } }, { 3, 1, 0, { 50, 19 } }, { 3, 2, 0, { 62, 19 } },
            { 1, 0, 1, { 62, 19 } },  // a single item is first and last: 12 once
            { 3, 0, 2, { 19, 42 } }, { 3, 1, 3, { 19, 30 } },
        };
        for (const Row& r : rows) {
            tab.m_nCount = r.nCount;
            tab.m_nOrientation = r.nOrientation;
            // The size is changed in place, so each row starts afresh. For the first item of
            // three, {50, 23} becomes {50 + 12, 19}; in orientation 2, {23, 30} becomes {19, 30 +
            // 12}.
            SIZE size = r.nOrientation < 2 ? SIZE{50, 23} : SIZE{23, 30};
            studio.pm.AdjustTabItemSize(&tab, r.nItem, nullptr, size);
            EXPECT_EQ(r.expected.cx, size.cx) << r.nCount << r.nItem << r.nOrientation;
            EXPECT_EQ(r.expected.cy, size.cy) << r.nCount << r.nItem << r.nOrientation;
        }
        // Styles 1 and 3 leave the size alone; the buttons move one pixel right.
        studio.pm.m_nTabShapeStyle = 3;
        SIZE size = {50, 23};
        // The tab still has the last row's count of 3 and orientation 3. Under style 2 the width
        // would have become 19 here, so 50 shows that the shape style decides.
        studio.pm.AdjustTabItemSize(&tab, 0, nullptr, size);
        EXPECT_EQ(50, size.cx);
        RECT rcButton = {10, 2, 24, 16};
        studio.pm.AdjustTabButtonRect(rcButton, &tab);
        // Both edges move by one, so the button keeps its width of 14.
        EXPECT_EQ(11, rcButton.left);
        EXPECT_EQ(25, rcButton.right);
    }
}

TEST(TabMetrics, UnknownStudio2005ShapeIsNotSupportedWhenMeasuredOrPainted)
{
    ReadyManager<CExtPaintManagerStudio2005> studio;
    if (studio.pm.IsHighContrastMode())
        GTEST_SKIP() << "high contrast";
    // A shape number the Studio 2005 look does not know.
    studio.pm.m_nTabShapeStyle = 5;
    FakeTabWnd tab;
    SIZE size = {50, 23};
    bool bThrown = false;
    try {
        studio.pm.AdjustTabItemSize(&tab, 0, nullptr, size);
    } catch (CNotSupportedException* e) {
        bThrown = true;
        // MFC exceptions are thrown by pointer, and the handler that ends one has to release it
        // with Delete. This is why the test catches by hand and keeps a flag.
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    // The size is as it was passed in, so the exception comes before any adjustment.
    EXPECT_EQ(50, size.cx);
    PixelCanvas canvas(80, 30, RGB(0, 200, 0));
    // Without the reset the first exception would satisfy the check for painting.
    bThrown = false;
    try {
        studio.pm.PaintTabItem(canvas.dc(), RECT{0, 0, 80, 30}, true, true, true, false, false,
                               false, false, RECT{2, 2, 60, 25}, 0, 0, nullptr, "Seite",
                               nullptr, &tab, 0, COLORREF(-1), COLORREF(-1), COLORREF(-1),
                               COLORREF(-1), COLORREF(-1), false);
    } catch (CNotSupportedException* e) {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    // No pixel differs from the fill, so the shape is rejected before the first drawing call.
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(RGB(0, 200, 0), RECT{0, 0, 80, 30})))
        << "nothing is drawn";
}

TEST(TabMetrics, VisualStyleLooksFollowTheThemeSwitch)
{
    ReadyManager<CExtPaintManagerNativeXP> native;
    ReadyManager<CExtPaintManagerStudio2008> studio;
    FakeTabWnd tab;
    // Asked at run time, so the test holds with visual styles on or off, and the expected values
    // follow the answer.
    const bool bThemed = CExtPaintManagerNativeXP::IsNativeThemed();
    int a, b, c;
    native.pm.GetTabItemMetrics(&tab, a, b, c);
    EXPECT_EQ(bThemed ? 0 : 4, a);
    EXPECT_EQ(bThemed ? 0 : 2, c);
    studio.pm.GetTabItemMetrics(&tab, a, b, c);
    // Zero either way, unlike the native look, which returns to the base value of 4 without a
    // theme.
    EXPECT_EQ(0, a);
    EXPECT_EQ(bThemed ? 0 : 2, c);
    // A bottom strip's items are two pixels thicker than a top strip's, unless grouped.
    int nTop = 20, nBottom = 20;
    // The second argument is the orientation, 0 for top and 1 for bottom. The extra two pixels do
    // not depend on the theme.
    native.pm.AdjustTabItemThickness(&tab, 0, nTop);
    native.pm.AdjustTabItemThickness(&tab, 1, nBottom);
    EXPECT_EQ(20, nTop);
    EXPECT_EQ(22, nBottom);
    tab.m_dwStyle = 0x80;
    // The thickness is adjusted in place and holds 22 from the call before, so it starts again at
    // 20.
    nBottom = 20;
    native.pm.AdjustTabItemThickness(&tab, 1, nBottom);
    EXPECT_EQ(20, nBottom);
    tab.m_dwStyle = 0;
    int nValue = 0;
    EXPECT_EQ(bThemed, native.pm.QueryTabBorderMetric(nValue, 0, &tab));
    if (bThemed) {
        // nValue is checked only when the query returned true.
        EXPECT_EQ(1, nValue);
    }
    // The OneNote flag makes the native look refuse the border metric even with a theme, while the
    // hover repaint still follows the theme.
    tab.m_bOneNote = true;
    EXPECT_FALSE(native.pm.QueryTabBorderMetric(nValue, 0, &tab));
    EXPECT_EQ(bThemed, native.pm.IsTabHoverRepaintNeeded(&tab));
    ReadyManager<CExtPaintManager> base;
    EXPECT_FALSE(base.pm.IsTabHoverRepaintNeeded(&tab));
}
