// The Visual Studio 2010 look's tab items are 2 pixels larger both ways and 2 more along a
// strip at the top or the bottom; high contrast keeps the Studio 2005 size.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "ThemeTestSupport.h"

namespace {

// The look receives a tab window only as a CObject pointer, so this class also derives from
// CExtPmTabWndQuery to report which side its strip is on.
class CStripSide : public CObject, public CExtPmTabWndQuery
{
public:
    explicit CStripSide(int nSide) : m_nSide(nSide) {}
    int PmTabGetItemCount() const override { return 1; }
    int PmTabGetSelectedIndex() const override { return 0; }
    int PmTabGetOrientation() const override { return m_nSide; }
    int m_nSide;
};

} // namespace

TEST(StudioTabExtent, TwoMoreBothWaysAndTwoMoreAlongHorizontalStrips)
{
    ContrastManager<CExtPaintManagerStudio2010> pm;
    CStripSide top(0), bottom(1), left(2), right(3);
    struct Row { const char* strWhat; CObject* pTab; SIZE expected; };
    // Each row starts from 50 by 20: a top strip gives 50 + 2 + 2 = 54 by 20 + 2 = 22, a left one
    // only 52 by 22. A null tab window counts as a horizontal strip.
    const Row rows[] = {
        { "top", &top, { 54, 22 } },
        { "bottom", &bottom, { 54, 22 } },
        { "left", &left, { 52, 22 } },
        { "right", &right, { 52, 22 } },
        { "no tab window", nullptr, { 54, 22 } },
    };
    for (const Row& r : rows) {
        // Set afresh for each row, because the call enlarges the size in place.
        SIZE size = { 50, 20 };
        pm.AdjustTabItemExtent(r.pTab, 0, size);
        EXPECT_EQ(r.expected.cx, size.cx) << r.strWhat;
        EXPECT_EQ(r.expected.cy, size.cy) << r.strWhat;
    }
    ContrastManager<CExtPaintManagerStudio2010> contrast(true);
    // Also in high contrast, so its result serves as the reference instead of fixed numbers.
    ContrastManager<CExtPaintManagerStudio2005> studio2005(true);
    SIZE a = { 50, 20 }, b = { 50, 20 };
    contrast.AdjustTabItemExtent(&top, 0, a);
    studio2005.AdjustTabItemExtent(&top, 0, b);
    EXPECT_EQ(b.cx, a.cx);
    EXPECT_EQ(b.cy, a.cy);
}
