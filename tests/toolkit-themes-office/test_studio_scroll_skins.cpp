// The Visual Studio 2010 look's scroll-bar skins: four records, one per orientation and set,
// offered only once they hold pictures; never in high contrast or to a zoom bar.
#include <gtest/gtest.h>

#include "CExtScrollBar.h"
#include "ExtPaintManagerOffice.h"
#include "ExtScrollBarPaint.h"
#include "ThemeTestSupport.h"

#include <set>

namespace {

void GiveThumbPicture(SCROLLBARSKINDATA& rec)
{
    rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_THUMB)].CreateFilled(
        RGB(1, 2, 3), SIZE{ 8, 8 }, 0xFF);
}

} // namespace

TEST(StudioScrollSkins, FourRecordsByOrientationAndSetOnlyOnceFilled)
{
    ContrastManager<CExtPaintManagerStudio2010> pm;
    CExtScrollBar bar;
    CExtZoomScrollBar zoom;
    struct Case { bool bHorizontal, bAlternate; };
    const Case cases[] = { { true, false }, { false, false }, { true, true }, { false, true } };
    // As built the look has no pictures for them: the bars keep their own drawing.
    for (const Case& c : cases)
        EXPECT_EQ(nullptr, pm.GetScrollBarSkinData(c.bHorizontal, &bar, 0, c.bAlternate))
            << c.bHorizontal << c.bAlternate;
    for (SCROLLBARSKINDATA& rec : pm.m_arrScrollBarSkins)
        GiveThumbPicture(rec);
    // Filled: four different records of the look, the same one each time for a case.
    std::set<const SCROLLBARSKINDATA*> seen;
    for (const Case& c : cases) {
        SCROLLBARSKINDATA* p = pm.GetScrollBarSkinData(c.bHorizontal, &bar, 0, c.bAlternate);
        ASSERT_NE(nullptr, p) << c.bHorizontal << c.bAlternate;
        EXPECT_TRUE(p >= &pm.m_arrScrollBarSkins[0] && p <= &pm.m_arrScrollBarSkins[3]);
        EXPECT_EQ(p, pm.GetScrollBarSkinData(c.bHorizontal, &bar, 7, c.bAlternate));
        seen.insert(p);
    }
    EXPECT_EQ(4u, seen.size());
    // Never for a zoom bar.
    for (const Case& c : cases)
        EXPECT_EQ(nullptr, pm.GetScrollBarSkinData(c.bHorizontal, &zoom, 0, c.bAlternate));
    // Never in high contrast, filled or not.
    ContrastManager<CExtPaintManagerStudio2010> contrast(true);
    for (SCROLLBARSKINDATA& rec : contrast.m_arrScrollBarSkins)
        GiveThumbPicture(rec);
    for (const Case& c : cases)
        EXPECT_EQ(nullptr, contrast.GetScrollBarSkinData(c.bHorizontal, &bar, 0, c.bAlternate));
}
