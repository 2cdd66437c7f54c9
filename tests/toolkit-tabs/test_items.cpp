// Tab items without a window: insertion, removal, moving, selection, the group-active bit,
// searches, visibility counting and access characters.
#include "TabTestSupport.h"

using tabtest::CTestTabWnd;

namespace {

// Four items "A".."D" with LPARAM 1..4.
void FillFour(CExtTabWnd& tab)
{
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        tab.InsertItem(names[i], tabtest::kNoIcon, 0, -1, i + 1);
}

std::vector<LPARAM> Order(const CExtTabWnd& tab)
{
    std::vector<LPARAM> v;
    for (int i = 0; i < tab.GetItemCount(); ++i)
        v.push_back(tab.GetItemLParam(i));
    return v;
}

// A window that refuses to select one index.
class CRefusingTabWnd : public CExtTabWnd
{
public:
    int m_nRefused = -1;
    bool OnSelectionChange(int nOld, int nNew, bool bPreTest) override
    {
        if (bPreTest && nNew == m_nRefused)
            return false;
        return CExtTabWnd::OnSelectionChange(nOld, nNew, bPreTest);
    }
};

} // namespace

TEST(TabItems, InsertingAppendsOutOfRangeAndMovesTheSelection)
{
    CExtTabWnd tab;
    FillFour(tab);
    tab.SelectionSet(2);
    // Index -1 and an index beyond the count append.
    tab.InsertItem("E", tabtest::kNoIcon, 0, -1, 5);
    tab.InsertItem("F", tabtest::kNoIcon, 0, 99, 6);
    EXPECT_EQ(Order(tab), (std::vector<LPARAM>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tab.SelectionGet(), 2);
    // Before the selected item: the selection index follows its item.
    tab.InsertItem("G", tabtest::kNoIcon, 0, 1, 7);
    EXPECT_EQ(tab.SelectionGet(), 3);
    EXPECT_EQ(tab.GetSelectedItem()->LParamGet(), 3);
    // At the selected index itself: the new item goes before it.
    tab.InsertItem("H", tabtest::kNoIcon, 0, 3, 8);
    EXPECT_EQ(tab.SelectionGet(), 4);
    EXPECT_EQ(tab.GetSelectedItem()->LParamGet(), 3);
    // After it: unchanged.
    tab.InsertItem("I", tabtest::kNoIcon, 0, 5, 9);
    EXPECT_EQ(tab.SelectionGet(), 4);
    // The neighbour chain follows the array.
    for (int i = 0; i < tab.GetItemCount(); ++i) {
        EXPECT_EQ(tab.GetItemAt(i)->GetPrev(), tab.GetItemAt(i - 1)) << i;
        EXPECT_EQ(tab.GetItemAt(i)->GetNext(), tab.GetItemAt(i + 1)) << i;
    }
}

TEST(TabItems, RemovingClearsOrShiftsTheSelectionAndRejectsNegativeIndices)
{
    CExtTabWnd tab;
    FillFour(tab);
    tab.SelectionSet(3);
    // A negative index names no item: nothing changes and nothing is counted.
    EXPECT_EQ(tab.RemoveItems(-1, 2), 0);
    EXPECT_EQ(tab.RemoveItems(-5, 1), 0);
    EXPECT_EQ(Order(tab), (std::vector<LPARAM>{1, 2, 3, 4}));
    EXPECT_EQ(tab.SelectionGet(), 3);
    // Removing items before the selection lowers it by the number removed.
    EXPECT_EQ(tab.RemoveItems(0, 2), 2);
    EXPECT_EQ(Order(tab), (std::vector<LPARAM>{3, 4}));
    EXPECT_EQ(tab.SelectionGet(), 1);
    EXPECT_TRUE(tab.GetItemAt(1)->IsSelected());
    // A count beyond the end is limited to the items after the index.
    tab.InsertItem("E", tabtest::kNoIcon, 0, -1, 5);
    EXPECT_EQ(tab.RemoveItems(2, 10), 1);
    // Removing the selected item clears the selection.
    EXPECT_EQ(tab.RemoveItems(1, 1), 1);
    EXPECT_EQ(tab.SelectionGet(), -1);
    EXPECT_EQ(tab.GetSelectedItem(), nullptr);
    // A count of 0 removes nothing.
    EXPECT_EQ(tab.RemoveItems(0, 0), 0);
    EXPECT_EQ(tab.GetItemCount(), 1);
    EXPECT_EQ(tab.GetItemAt(0)->GetPrev(), nullptr);
    EXPECT_EQ(tab.GetItemAt(0)->GetNext(), nullptr);
}

TEST(TabItems, MovingKeepsTheItemsDataAndSelectsItAtItsNewPlace)
{
    CExtTabWnd tab;
    FillFour(tab);
    struct COwner : public CObject {} owner;
    tab.GetItemAt(0)->SetTabItemOwnerWnd(&owner);
    tab.GetItemAt(0)->ModifyStyleEx(0, __ETWI_EX_NO_CLOSE_ON_TAB);
    tab.GetItemAt(0)->TooltipTextSet("Tipp A");
    tab.SelectionSet(0);
    EXPECT_TRUE(tab.MoveItem(0, 2));
    EXPECT_EQ(Order(tab), (std::vector<LPARAM>{2, 3, 1, 4}));
    CExtTabWnd::TAB_ITEM_INFO* pMoved = tab.GetItemAt(2);
    EXPECT_EQ(pMoved->GetText(), CString("A"));
    EXPECT_EQ(pMoved->GetTabItemOwnerWnd(), &owner);
    EXPECT_EQ(pMoved->GetStyleEx(), DWORD(__ETWI_EX_NO_CLOSE_ON_TAB));
    EXPECT_EQ(pMoved->GetTooltipText(), CString("Tipp A"));
    EXPECT_EQ(tab.SelectionGet(), 2);
    EXPECT_TRUE(pMoved->IsSelected());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tab.GetItemAt(i)->IsSelected(), i == 2) << i;
    // Back to the front.
    EXPECT_TRUE(tab.MoveItem(2, 0));
    EXPECT_EQ(Order(tab), (std::vector<LPARAM>{1, 2, 3, 4}));
    EXPECT_EQ(tab.SelectionGet(), 0);
    // Refusals.
    EXPECT_FALSE(tab.MoveItem(1, 1));
    EXPECT_FALSE(tab.MoveItem(-1, 2));
    EXPECT_FALSE(tab.MoveItem(4, 0));
    EXPECT_FALSE(tab.MoveItem(0, 5));
    EXPECT_EQ(Order(tab), (std::vector<LPARAM>{1, 2, 3, 4}));
    CExtTabWnd empty;
    EXPECT_FALSE(empty.MoveItem(0, 0));
}

TEST(TabItems, SelectionClearsOnNegativeIndicesAndHonoursRefusals)
{
    CRefusingTabWnd tab;
    FillFour(tab);
    tab.GetItemAt(1)->ModifyStyle(0, __ETWI_DISABLED);
    tab.m_nRefused = 3;
    EXPECT_EQ(tab.SelectionSet(2), -1);
    EXPECT_EQ(tab.SelectionGet(), 2);
    // A disabled item and a refused one leave the selection as it is and answer it.
    EXPECT_EQ(tab.SelectionSet(1), 2);
    EXPECT_EQ(tab.SelectionSet(3), 2);
    EXPECT_EQ(tab.SelectionGet(), 2);
    // Any negative index clears.
    EXPECT_EQ(tab.SelectionSet(-7), 2);
    EXPECT_EQ(tab.SelectionGet(), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(tab.GetItemAt(i)->IsSelected()) << i;
}

TEST(TabItems, OnlyOneItemOfAGroupStaysActiveInIt)
{
    CExtTabWnd tab;
    // Two groups: 0-2 and 3-5.
    for (int i = 0; i < 6; ++i)
        tab.InsertItem("x", tabtest::kNoIcon, (i == 0 || i == 3) ? __ETWI_GROUP_START : 0, -1, i);
    auto active = [&]() {
        std::vector<int> v;
        for (int i = 0; i < 6; ++i)
            if (tab.GetItemAt(i)->IsInGroupActive())
                v.push_back(i);
        return v;
    };
    tab.SelectionSet(1);
    EXPECT_EQ(active(), (std::vector<int>{1}));
    tab.SelectionSet(4);
    // Item 1 keeps bit 3 (its group's active item); item 4 gets bit 3 with the selection.
    EXPECT_EQ(active(), (std::vector<int>{1, 4}));
    tab.SelectionSet(2);
    EXPECT_EQ(active(), (std::vector<int>{2, 4}));
    // A group start made active clears the next active item of its own group only.
    tab.GetItemAt(3)->ModifyStyle(0, __ETWI_IN_GROUP_ACTIVE);
    EXPECT_EQ(active(), (std::vector<int>{2, 3}));
    // Setting bit 2 directly sets bit 3 too.
    tab.GetItemAt(5)->ModifyStyle(0, __ETWI_SELECTED);
    EXPECT_TRUE(tab.GetItemAt(5)->IsInGroupActive());
    EXPECT_FALSE(tab.GetItemAt(3)->IsInGroupActive());
    int nFirst = -1, nLast = -1;
    tab.GetItemGroupRange(4, nFirst, nLast);
    EXPECT_EQ(nFirst, 3);
    EXPECT_EQ(nLast, 5);
    tab.GetItemGroupRange(0, nFirst, nLast);
    EXPECT_EQ(nFirst, 0);
    EXPECT_EQ(nLast, 2);
}

TEST(TabItems, VisibleCountFollowsEveryOperation)
{
    CExtTabWnd tab;
    FillFour(tab);
    tab.InsertItem("hidden", tabtest::kNoIcon, __ETWI_INVISIBLE, -1, 5);
    EXPECT_EQ(tab.GetVisibleItemCount(), 4);
    EXPECT_EQ(tab.PmTabGetItemCount(), 5);
    EXPECT_TRUE(tab.GetItemAt(1)->VisibleSet(false));
    EXPECT_FALSE(tab.GetItemAt(1)->VisibleSet(false));
    EXPECT_EQ(tab.GetVisibleItemCount(), 3);
    tab.RemoveItems(1, 1);
    EXPECT_EQ(tab.GetVisibleItemCount(), 3);
    EXPECT_EQ(tab.FindItemByLParam(5), -1);                  // visible ones only
    EXPECT_EQ(tab.FindItemByLParam(5, -1, false, true), 3);  // invisible ones only
    EXPECT_EQ(tab.FindItemByLParam(5, -1, true, true), 3);   // both
    EXPECT_EQ(tab.FindItemByLParam(3, 1), -1);               // starts after index 1
    EXPECT_EQ(tab.FindItemByStyle(__ETWI_INVISIBLE), 3);
    EXPECT_EQ(tab.FindItemByStyle(0, __ETWI_INVISIBLE, 0), 1);
    tab.RemoveAllItems();
    EXPECT_EQ(tab.GetItemCount(), 0);
    EXPECT_EQ(tab.SelectionGet(), -1);
}

TEST(TabItems, AccessCharacterSearchOrder)
{
    CExtTabWnd tab;
    const char* names[] = {"&Datei", "&Bearbeiten", "&daten", "Ohne", "&&Und", "&Dritte", "x&"};
    for (const char* s : names)
        tab.InsertItem(s);
    tab.GetItemAt(5)->ModifyStyle(0, __ETWI_DISABLED);
    struct Case {
        UINT nChar;
        int nStartAfter;
        bool bRestart;
        int nExpected;
    };
    const Case cases[] = {
        {'d', -1, true, 0},   // first pass from 0, case-insensitive
        {'D', 0, true, 2},    // the start item itself is skipped
        {'d', 2, true, 0},    // wraps to the second pass
        {'d', 6, true, 0},    // start past the end restarts at 0
        {'d', 6, false, 0},   // no first pass, the second pass finds it
        {'b', -1, true, 1},
        {'o', -1, true, -1},  // no ampersand
        {'&', -1, true, 4},   // "&&" marks the ampersand
        {'0', -1, true, -1},  // '0' never matches
        {'x', -1, true, -1},  // a trailing ampersand marks nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(tab.FindItemByAccessChar(c.nChar, c.nStartAfter, c.bRestart), c.nExpected)
            << char(c.nChar) << " after " << c.nStartAfter;
    // The disabled "&Dritte" is never found.
    EXPECT_EQ(tab.FindItemByAccessChar('d', 2, false), 0);
}

TEST(TabItems, OrientationIsTheLowTwoStyleBits)
{
    CExtTabWnd tab;
    EXPECT_EQ(tab.ModifyTabWndStyle(0, __ETWS_ORIENT_LEFT), DWORD(0));
    EXPECT_EQ(tab.GetOrientation(), 2);
    EXPECT_EQ(tab.SetOrientation(5), 2);
    EXPECT_EQ(tab.GetOrientation(), 1);
    EXPECT_TRUE(tab.IsTabOrientationHorizontal());
    EXPECT_FALSE(tab.IsTabOrientationTopOrLeft());
}
