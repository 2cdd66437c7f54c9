// Sort orders: renumbering after inserted, removed, moved and swapped series, merging, equality,
// uniqueness and the archive form.
#include <CExtGridDataSortOrder.h>

#include "GridHeaderTestSupport.h"
#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Each pair holds the series number and true for ascending, listed in rule order. Pairs and
// vectors compare by value, so a whole order can be checked in one EXPECT_EQ.
typedef std::vector<std::pair<LONG, bool>> SortRules;

// Copies the rules out through GetCount and GetAt, keeping their order, so a wrong series,
// direction or position shows up as a mismatch.
SortRules SortRulesOf(const CExtGridDataSortOrder& order)
{
    SortRules rules;
    for (INT i = 0; i < order.GetCount(); ++i)
        rules.push_back({order.GetAt(i).m_nRowColNo, order.GetAt(i).m_bAscending});
    return rules;
}

// Drops the directions, for cases that only check the renumbering.
std::vector<LONG> SortSeriesOf(const CExtGridDataSortOrder& order)
{
    std::vector<LONG> v;
    for (INT i = 0; i < order.GetCount(); ++i)
        v.push_back(order.GetAt(i).m_nRowColNo);
    return v;
}
} // namespace

TEST(GridSortOrder, Adjustments)
{
    enum Kind { Insert, Remove, Move, Swap };
    // For Insert and Remove, a is the first series and b the count. For Move, a is the series and
    // b the position it is put in front of, counted before the move. For Swap they are the two
    // series exchanged.
    struct Case { Kind kind; LONG a, b; std::vector<LONG> before, after; };
    // Inserting 3 series at 2 leaves 1 alone and turns 4 into 7. Removing 3 at 2 takes out series
    // 2 to 4, so rule 3 disappears and 6 becomes 3. Moving 1 in front of 4 makes it 3, while 2 and
    // 3 slide down to 1 and 2 and 5 stays. Moving 2 in front of 3 or of itself changes nothing.
    const Case cases[] = {
        {Insert, 2, 3, {1, 4}, {1, 7}},
        {Insert, 1, 2, {0, 1, 5}, {0, 3, 7}},
        {Insert, 2, 0, {1, 4}, {1, 4}},
        {Remove, 2, 3, {1, 3, 6}, {1, 3}},
        {Remove, 1, 2, {0, 1, 5}, {0, 3}},
        {Remove, 2, 2, {1, 3, 5}, {1, 3}},
        {Move, 1, 4, {1, 2, 3, 5}, {3, 1, 2, 5}},
        {Move, 1, 4, {1, 2, 3, 4}, {3, 1, 2, 4}},
        {Move, 3, 1, {1, 2, 3}, {2, 3, 1}},
        {Move, 2, 3, {1, 2, 3}, {1, 2, 3}},
        {Move, 2, 2, {1, 2, 3}, {1, 2, 3}},
        {Swap, 1, 3, {1, 2, 3}, {3, 2, 1}},
    };
    for (const Case& c : cases)
    {
        CExtGridDataSortOrder order;
        for (size_t i = 0; i < c.before.size(); ++i)
            order.Add(c.before[i], i % 2 == 0);
        switch (c.kind)
        {
        case Insert: order.AdjustForInsertRemove(c.a, c.b, true); break;
        case Remove: order.AdjustForInsertRemove(c.a, c.b, false); break;
        case Move: order.AdjustForMove(c.a, c.b); break;
        case Swap: order.AdjustForSwap(c.a, c.b); break;
        }
        EXPECT_EQ(c.after, SortSeriesOf(order)) << "kind " << c.kind << " (" << c.a << ", " << c.b << ")";
    }
    // Directions travel with their rules.
    CExtGridDataSortOrder order = gridtest::SortRulesOrder({{1, true}, {3, false}, {6, true}});
    // Series 2 to 4 go, so the middle rule is dropped and 6 becomes 3. It must stay ascending;
    // directions left behind by position would make it descending.
    order.AdjustForInsertRemove(2, 3, false);
    EXPECT_EQ((SortRules{{1, true}, {3, true}}), SortRulesOf(order));
}

TEST(GridSortOrder, MergeFrom)
{
    struct Case { SortRules mine, other; bool bInvert; SortRules result; };
    // A series already present keeps its place and takes the other order's direction; a new one is
    // appended. Inverting matters only when both directions agree: {2, true} merged with {2, true}
    // becomes {2, false}, while {2, false} simply replaces the direction.
    const Case cases[] = {
        {{{1, true}, {2, true}}, {{2, true}}, false, {{1, true}, {2, true}}},
        {{{1, true}, {2, true}}, {{2, true}}, true, {{1, true}, {2, false}}},
        {{{1, true}, {2, true}}, {{2, false}}, true, {{1, true}, {2, false}}},
        {{{1, true}, {2, true}}, {{3, false}}, false, {{1, true}, {2, true}, {3, false}}},
        {{{1, true}, {2, true}}, {{3, false}}, true, {{1, true}, {2, true}, {3, false}}},
        {{{1, true}, {2, true}}, {{1, false}}, false, {{1, false}, {2, true}}},
        {{{1, true}, {2, true}}, {{1, false}}, true, {{1, false}, {2, true}}},
        {{}, {{4, true}, {0, false}}, true, {{4, true}, {0, false}}},
        {{}, {{4, true}, {0, false}}, false, {{4, true}, {0, false}}},
        {{{5, false}}, {}, true, {{5, false}}},
    };
    for (const Case& c : cases)
    {
        CExtGridDataSortOrder order = gridtest::SortRulesOrder(c.mine);
        order.MergeFrom(gridtest::SortRulesOrder(c.other), c.bInvert);
        EXPECT_EQ(c.result, SortRulesOf(order)) << "invert " << c.bInvert;
    }
}

TEST(GridSortOrder, EqualityUniquenessAndLookup)
{
    struct Case { SortRules a, b; bool bEqual; };
    // The same rules in another order are not equal, because earlier rules take precedence in a
    // sort. A longer order is not equal to its own prefix.
    const Case cases[] = {
        {{{2, true}, {0, false}}, {{2, true}, {0, true}}, false},
        {{{2, true}, {0, false}}, {{0, false}, {2, true}}, false},
        {{{2, true}, {0, false}}, {{2, true}, {0, false}}, true},
        {{{2, true}}, {{2, true}, {2, false}}, false},
        {{}, {}, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.bEqual, gridtest::SortRulesOrder(c.a).EqualTo(gridtest::SortRulesOrder(c.b)));
        // The operands are swapped here, so the comparison is also checked for symmetry.
        EXPECT_EQ(c.bEqual, gridtest::SortRulesOrder(c.b) == gridtest::SortRulesOrder(c.a));
    }
    // Uniqueness looks at series and direction together, so one series with both directions
    // passes. A repeated pair fails, even when another rule stands between the two.
    EXPECT_TRUE(gridtest::SortRulesOrder({{2, true}, {2, false}}).ItemsUnique());
    EXPECT_FALSE(gridtest::SortRulesOrder({{2, true}, {2, true}}).ItemsUnique());
    EXPECT_FALSE(gridtest::SortRulesOrder({{1, false}, {2, true}, {1, false}}).IsValid());
    EXPECT_EQ(-1, CExtGridDataSortOrder().FindItemIndex(0));
    // With series 7 present twice, the index of the first match is returned.
    EXPECT_EQ(1, gridtest::SortRulesOrder({{3, true}, {7, false}, {7, true}}).FindItemIndex(7));

    CExtGridDataSortOrder copy(gridtest::SortRulesOrder({{9, false}}));
    EXPECT_EQ((SortRules{{9, false}}), SortRulesOf(copy));
    // Assign replaces the rules held before; nothing of series 9 remains.
    copy.Assign(gridtest::SortRulesOrder({{1, true}, {2, true}}));
    EXPECT_EQ((SortRules{{1, true}, {2, true}}), SortRulesOf(copy));
    copy.Empty();
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(GridSortOrder, ArchiveForm)
{
    CExtGridDataSortOrder empty;
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0, 0}), GridStoreBytes([&](CArchive& ar) { empty.Serialize(ar); }));

    CExtGridDataSortOrder order = gridtest::SortRulesOrder({{2, true}, {0x01020304, false}, {-1, true}});
    const std::vector<BYTE> bytes = GridStoreBytes([&](CArchive& ar) { order.Serialize(ar); });
    // A 4-byte count comes first, then 5 bytes per rule: the series, low byte first, and a flag
    // byte that is 1 for ascending. Three rules take 4 + 3 * 5 = 19 bytes, and 0x01020304 is
    // stored as 4, 3, 2, 1.
    const std::vector<BYTE> expected = {3, 0, 0, 0, 2, 0, 0, 0, 1, 4, 3, 2, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1};
    EXPECT_EQ(expected, bytes);

    // Starts with a rule of its own, so a load that appended would fail the comparison.
    CExtGridDataSortOrder loaded = gridtest::SortRulesOrder({{5, true}});
    GridLoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.EqualTo(order));

    // Only bit 0 of the flag byte is read; loading empties the order first.
    GridLoadBytes({1, 0, 0, 0, 7, 0, 0, 0, 0xFE}, [&](CArchive& ar) { loaded.Serialize(ar); });
    // 0xFE is nonzero but has bit 0 clear, so the rule must come out descending.
    EXPECT_EQ((SortRules{{7, false}}), SortRulesOf(loaded));
    GridLoadBytes({0, 0, 0, 0}, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.IsEmpty());

    // A count the archive cannot hold.
    bool bThrown = false;
    try
    {
        // The count reads as 0x0FFFFFFF while the data holds just one complete rule.
        GridLoadBytes({0xFF, 0xFF, 0xFF, 0x0F, 7, 0, 0, 0, 1}, [&](CArchive& ar) { loaded.Serialize(ar); });
    }
    catch (CException* e)
    {
        bThrown = true;
        // MFC exceptions are caught by pointer, and the handler has to release them with Delete.
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    // The one rule that could be read must not be left behind after the failure.
    EXPECT_TRUE(loaded.IsEmpty());

    // The class is registered under its name with schema 1, creatable.
    CRuntimeClass* pClass = CRuntimeClass::FromName("CExtGridDataSortOrder");
    // A fatal check, since the next line dereferences the pointer.
    ASSERT_NE(nullptr, pClass);
    EXPECT_EQ(0x80000001u, pClass->m_wSchema);
}
