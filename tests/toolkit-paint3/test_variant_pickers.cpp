// The pickers the variant looks load their skins and colours with: which of the four
// designs (white, blue, silver, black) a variant code starts from, the colour recoloured
// through a transform list, the value for code 1, and the caption-button skins that give way
// to their alternative in the dark variants.
#include "Paint3Support.h"

#include <string>

namespace {

// Lifts every channel by 51 (channel tolerance 255 takes every colour).
EXT_COLOR_TRANSFORM_CHAIN LiftChain()
{
    EXT_COLOR_TRANSFORM_CHAIN chain = {};
    chain.m_arrSteps[0] = { 3, 0, 0, 0, 0.0, 255.0, 0, 0, 51 };
    return chain;
}

const COLORREF W = RGB(180, 190, 200), B = RGB(40, 80, 160), S = RGB(120, 120, 130),
               K = RGB(20, 20, 20);
// The same four lifted by 51.
const COLORREF Wl = RGB(231, 241, 251), Bl = RGB(91, 131, 211), Sl = RGB(171, 171, 181),
               Kl = RGB(71, 71, 71);

} // namespace

TEST(VariantPickers, ValueColourAndValueForCodeOneByVariant)
{
    const EXT_COLOR_TRANSFORM_CHAIN lift = LiftChain();
    struct Row
    {
        int nVariant;
        char cValue;      // 'd' the default, '1' to '3' the values
        COLORREF clr;     // PickVariantColor of W, B, S, K through the lift
    };
    const Row rows[] = {
        { 0, 'd', W },    { 1, '1', B },    { 2, '2', S },    { 3, '3', K },
        { 4, 'd', Wl },   { 5, '1', Bl },   { 6, '1', Bl },   { 18, '1', Bl },
        { 19, '3', Kl },  { 20, '2', Sl },  { 21, '2', Sl },  { 22, '1', Bl },
        { 25, '1', Bl },  { 26, 'd', Wl },  { 29, 'd', Wl },  { 30, '3', Kl },
        { 31, '1', Bl },  { 32, '3', Kl },  { 33, 'd', Wl },  { -1, 'd', W },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("variant " + std::to_string(r.nVariant));
        EXPECT_EQ(r.cValue, CExtPaintManager::PickVariantValue(r.nVariant, 'd', '1', '2', '3'));
        EXPECT_EQ(r.clr, CExtPaintManager::PickVariantColor(r.nVariant, W, B, S, K, lift));
        EXPECT_EQ(r.nVariant == 1 ? 20 : 10, CExtPaintManager::PickIfVariantOne(r.nVariant, 10, 20));
    }
}

// The list's entries run in order and an empty one is skipped.
TEST(VariantPickers, TransformListRunsInOrderAndSkipsEmptyEntries)
{
    EXT_COLOR_TRANSFORM_CHAIN chain = LiftChain();
    chain.m_arrSteps[1].m_nMode = 0;
    chain.m_arrSteps[1].m_nParam8 = 120;   // ignored: the entry is empty
    chain.m_arrSteps[2] = { 3, 0, 0, 0, 0.0, 255.0, 0, 0, 51 };
    EXPECT_EQ(RGB(112, 122, 132), CExtPaintManager::ApplyColorTransforms(RGB(10, 20, 30), chain));
    const EXT_COLOR_TRANSFORM_CHAIN empty = {};
    EXPECT_EQ(RGB(10, 20, 30), CExtPaintManager::ApplyColorTransforms(RGB(10, 20, 30), empty));
}

// 28254, 28288, 28292 and 28296 take their alternative in a dark variant; other ids, and
// those ids in other variants, stay.
TEST(VariantPickers, BitmapIdsOfTheDarkVariants)
{
    struct Row
    {
        int nVariant;
        UINT nId;
        UINT nExpected;
    };
    const Row rows[] = {
        { 3, 28254, 28268 },  { 2, 28254, 28254 },  { 8, 28288, 28268 },  { 32, 28292, 28268 },
        { 19, 28296, 28268 }, { 0, 28296, 28296 },  { 26, 28288, 28288 }, { 3, 28255, 28255 },
        { 3, 29000, 29000 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.nExpected, CExtPaintManager::PickVariantBitmapId(r.nVariant, r.nId, 28268))
            << r.nVariant << " " << r.nId;
}
