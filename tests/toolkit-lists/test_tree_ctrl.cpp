// The tree control's item records, selection rules, boxes, delayed focus, layout and
// painting, in real windows under Xvfb.
#include "ImportSlotPatch.h"
#include "TreeTestSupport.h"

#include <ExtPaintManagerHolder.h>
#include <ExtPaintShared.h>

#include <framework/exceptions.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

using namespace treetest;

namespace {

const std::vector<std::pair<std::string, std::string>> s_treeFlat = {
    {"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}};

bool TreeCtrlTestThrows(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (CException* e) {
        e->Delete();
        return true;
    }
    return false;
}

} // namespace

TEST(TreeRecords, DeletingAllRootsLeavesNoRecordsAndNewItemsStartWithDefaults)
{
    TreeFixture f(TVS_HASBUTTONS, {{"A", ""}, {"A1", "A"}, {"B", ""}, {"B1", "B"}, {"B2", "B1"}, {"C", ""}});
    for (const auto& entry : f.items) {
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(entry.second);
        info.m_clrText = RGB(1, 2, 3);
        info.m_eBoxKind = CExtTreeCtrl::BoxCheck;
        info.m_nProgressMax = 7;
    }
    ASSERT_EQ(f.tree.TreeItemInfoCount(), 6u);
    f.tree.DeleteAllItems();
    EXPECT_EQ(f.tree.TreeItemInfoCount(), 0u);

    HTREEITEM hNew = f.tree.InsertItem("Neu");
    CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(hNew);
    for (COLORREF clr : {info.m_clrText, info.m_clrBackground, info.m_clrTextSelected, info.m_clrBackgroundSelected,
                         info.m_clrTextDisabled, info.m_clrBackgroundDisabled, info.m_clrTextHover})
        EXPECT_EQ(clr, COLORREF(-1));
    EXPECT_EQ(info.m_nFlags, 0);
    EXPECT_EQ(info.m_eBoxKind, CExtTreeCtrl::BoxNone);
    EXPECT_EQ(info.m_eValueKind, 0);
    EXPECT_EQ(info.m_nBoxState, 0);
    EXPECT_EQ(info.m_nIconIndex, -1);
    EXPECT_EQ(info.m_nIconIndexExpanded, -1);
    EXPECT_EQ(info.m_nProgressMin, 0);
    EXPECT_EQ(info.m_nProgressMax, 100);
    EXPECT_EQ(info.m_nProgressPos, 0);
    EXPECT_EQ(info.m_nValueWidth, 0);
    EXPECT_EQ(info.m_nDropDownHeight, 200);
    EXPECT_EQ(f.tree.TreeItemInfoCount(), 1u);

    // A deleted branch takes its descendants' records along, nothing else.
    HTREEITEM hChild = f.tree.InsertItem("Kind", hNew);
    f.tree.InsertItem("Enkel", hChild);
    f.tree.InsertItem("Zweiter");
    ASSERT_EQ(f.tree.TreeItemInfoCount(), 4u);
    f.tree.DeleteItem(hChild);
    EXPECT_EQ(f.tree.TreeItemInfoCount(), 2u);
    EXPECT_TRUE(TreeCtrlTestThrows([&] { f.tree.TreeItemInfoGet(nullptr); }));
}

// Look-ups over a small tree: a text found by walking one relation and then another (byte
// by byte, case counts), the caret's path from its root, and the selected items of a level
// in tree order, with and without going down, into selected items only when asked.
TEST(TreeRecords, FindTextCaretPathAndSelectedItems)
{
    TreeFixture f(TVS_HASBUTTONS | TVS_HASLINES,
                  {{"A", ""}, {"A1", "A"}, {"A2", "A"}, {"A2a", "A2"}, {"B", ""}, {"b", ""}, {"B1", "B"}});
    struct Find { const char* strStart; const char* strText; UINT nFirst, nNext; const char* strWant; };
    const Find finds[] = {
        {"", "B", TVGN_ROOT, TVGN_NEXT, "B"},
        {"", "b", TVGN_ROOT, TVGN_NEXT, "b"},
        {"", "A2a", TVGN_ROOT, TVGN_NEXT, "<none>"},   // the root level only
        {"A", "A2", TVGN_CHILD, TVGN_NEXT, "A2"},
        {"A", "A1", TVGN_NEXT, TVGN_NEXT, "<none>"},   // A's siblings
        {"A2a", "A", TVGN_PARENT, TVGN_PARENT, "A"},
        {"A2a", "A2", TVGN_PARENT, TVGN_PARENT, "A2"},
        {"B", "a1", TVGN_ROOT, TVGN_NEXT, "<none>"},
    };
    for (const Find& c : finds) {
        HTREEITEM hStart = *c.strStart == '\0' ? nullptr : f[c.strStart];
        EXPECT_EQ(c.strWant, f.NameOf(f.tree.FindItemByText(hStart, c.strText, c.nFirst, c.nNext)))
            << c.strStart << " / " << c.strText;
    }

    f.tree.Expand(f["A"], TVE_EXPAND);
    f.tree.Expand(f["A2"], TVE_EXPAND);
    auto names = [&](const CList<HTREEITEM, HTREEITEM>& list) {
        std::vector<std::string> out;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            out.push_back(f.NameOf(list.GetNext(pos)));
        return out;
    };
    CList<HTREEITEM, HTREEITEM> path;
    path.AddTail(f["B"]);
    f.tree.GetFocusedItemPath(path);
    EXPECT_TRUE(names(path).empty()) << "no caret, no path";
    f.tree.SelectItem(f["A2a"]);
    f.tree.GetFocusedItemPath(path);
    EXPECT_EQ((std::vector<std::string>{"A", "A2", "A2a"}), names(path));

    f.tree.TreeModifyStyle(CExtTreeCtrl::TreeMultipleSelection);
    for (const char* name : {"A", "A2", "A2a", "b"})
        f.tree.SetItemSelected(f[name], true);
    f.tree.SetItemSelected(f["A1"], false);
    struct Sel { const char* strParent; bool bRecurse, bIntoSelected, bTail; std::vector<std::string> want; };
    const Sel sels[] = {
        {"", false, false, true, {"A", "b"}},
        {"", false, false, false, {"b", "A"}},
        {"", true, false, true, {"A", "b"}},
        {"", true, true, true, {"A", "A2", "A2a", "b"}},
        {"A", false, false, true, {"A2"}},
        {"A", true, true, false, {"A2a", "A2"}},
        {"B", true, true, true, {}},
    };
    for (const Sel& c : sels) {
        CList<HTREEITEM, HTREEITEM> list;
        list.AddTail(f["B1"]);
        f.tree.GetSelectedItemsList(list, *c.strParent == '\0' ? nullptr : f[c.strParent], c.bRecurse,
                                    c.bIntoSelected, c.bTail);
        EXPECT_EQ(c.want, names(list)) << c.strParent << " " << c.bRecurse << c.bIntoSelected << c.bTail;
    }
}

TEST(TreeRecords, IconListRefusesPositionsOutsideIt)
{
    TreeFixture f(0, s_treeFlat);
    CExtCmdIcon icon;
    EXPECT_TRUE(TreeCtrlTestThrows([&] { f.tree.IconInsert(icon, 1); }));
    EXPECT_TRUE(TreeCtrlTestThrows([&] { f.tree.IconInsert(icon, -1); }));
    EXPECT_FALSE(TreeCtrlTestThrows([&] { f.tree.IconInsert(icon, 0); }));
    EXPECT_FALSE(TreeCtrlTestThrows([&] { f.tree.IconInsert(icon, 1); }));
    EXPECT_EQ(f.tree.IconGetCount(), 2);
    EXPECT_TRUE(TreeCtrlTestThrows([&] { f.tree.IconGetAt(2); }));
    const struct
    {
        int nFirst, nCount, nRemoved;
    } removals[] = {{-1, 1, 0}, {0, 0, 0}, {5, 1, 0}, {1, 9, 1}, {0, 1, 1}};
    for (const auto& r : removals)
        EXPECT_EQ(f.tree.IconRemove(r.nFirst, r.nCount), r.nRemoved) << r.nFirst << "," << r.nCount;
    EXPECT_EQ(f.tree.IconGetCount(), 0);
}

// A click sequence over a flat tree A..E and what stays selected, per behaviour style.
TEST(TreeSelection, ClicksSelectByTheBehaviourStyle)
{
    const DWORD kMulti = CExtTreeCtrl::TreeMultipleSelection, kToggle = CExtTreeCtrl::TreeSelectToggleItems;
    struct Click
    {
        const char* pItem;
        UINT nKeys;
    };
    const struct
    {
        const char* pName;
        DWORD dwBehaviour;
        std::vector<Click> clicks;
        std::vector<std::string> extraSelected;   // selected through the interface after the clicks
        std::vector<Click> moreClicks;
        std::vector<std::string> expected;
        const char* pAnchor;
    } cases[] = {
        {"single: a click selects alone", 0, {{"B", 0}, {"D", 0}}, {}, {}, {"D"}, "D"},
        {"single, toggle style: Ctrl+click selects only it", kToggle, {{"B", 0}, {"D", MK_CONTROL}}, {}, {}, {"D"}, "D"},
        {"multiple, toggle style: Ctrl+click adds", kMulti | kToggle, {{"B", 0}, {"D", MK_CONTROL}}, {}, {}, {"B", "D"}, "D"},
        {"multiple, toggle style: Ctrl+click again removes", kMulti | kToggle,
         {{"B", 0}, {"D", MK_CONTROL}, {"D", MK_CONTROL}}, {}, {}, {"B"}, "D"},
        {"multiple: Shift+click selects the range, keeps others and the anchor", kMulti, {{"B", 0}}, {"E"},
         {{"D", MK_SHIFT}}, {"B", "C", "D", "E"}, "B"},
        {"multiple: Shift+Ctrl+click moves the anchor", kMulti, {{"B", 0}}, {"E"}, {{"D", MK_SHIFT | MK_CONTROL}},
         {"B", "C", "D", "E"}, "D"},
        {"multiple: a plain click selects alone", kMulti, {{"B", 0}}, {"E"}, {{"D", 0}}, {"D"}, "D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        TreeFixture f(TVS_DISABLEDRAGDROP, s_treeFlat);
        f.tree.TreeModifyStyle(c.dwBehaviour);
        for (const Click& click : c.clicks)
            ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center(click.pItem, CExtTreeCtrl::PartLabel), click.nKeys));
        for (const std::string& name : c.extraSelected)
            f.tree.SetItemSelected(f[name], true, false);
        for (const Click& click : c.moreClicks)
            ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center(click.pItem, CExtTreeCtrl::PartLabel), click.nKeys));
        EXPECT_EQ(f.Selected(), c.expected);
        EXPECT_EQ(f.NameOf(f.tree.GetSelectionAnchor()), c.pAnchor);
    }
}

// Single selection: a Ctrl+click moves the caret on the press, but with the toggle style only
// on the release. Each change of the caret the parent hears notes whether the button was still
// down in the thread's key state while it came.
TEST(TreeSelection, ToggleStyleMovesTheCaretOfACtrlClickOnTheRelease)
{
    const struct
    {
        DWORD dwBehaviour;
        std::vector<bool> expected;   // per caret change of the Ctrl+click: left button still down
    } cases[] = {
        {0, {true}},
        {CExtTreeCtrl::TreeSelectToggleItems, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwBehaviour);
        TreeFixture f(TVS_DISABLEDRAGDROP, s_treeFlat);
        f.tree.TreeModifyStyle(c.dwBehaviour);
        ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center("B", CExtTreeCtrl::PartLabel), 0));
        ASSERT_EQ(f.tree.GetSelectedItem(), f["B"]);
        std::vector<bool> changes;
        f.host.onNotify = [&](UINT nCode) {
            if (nCode == TVN_SELCHANGEDA)
                changes.push_back(::GetKeyState(VK_LBUTTON) < 0);
        };
        ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center("D", CExtTreeCtrl::PartLabel), MK_CONTROL));
        f.host.onNotify = nullptr;
        EXPECT_EQ(changes, c.expected);
        EXPECT_EQ(f.tree.GetSelectedItem(), f["D"]);
        EXPECT_EQ(f.Selected(), (std::vector<std::string>{"D"}));
    }
}

// Shift ranges over a collapsed branch and a disabled item, by behaviour bits 28 and 30.
TEST(TreeSelection, ShiftRangesCoverCollapsedAndDisabledItemsOnlyByStyle)
{
    const DWORD kMulti = CExtTreeCtrl::TreeMultipleSelection;
    const struct
    {
        DWORD dwBehaviour;
        std::vector<std::string> expected;
    } cases[] = {
        {kMulti, {"A", "B", "D"}},
        {kMulti | CExtTreeCtrl::TreeSelectCollapsedItems, {"A", "B", "B1", "B2", "D"}},
        {kMulti | CExtTreeCtrl::TreeSelectDisabledItems, {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwBehaviour);
        TreeFixture f(TVS_DISABLEDRAGDROP | TVS_HASBUTTONS,
                      {{"A", ""}, {"B", ""}, {"B1", "B"}, {"B2", "B"}, {"C", ""}, {"D", ""}});
        f.tree.TreeItemInfoGet(f["C"]).Set(CExtTreeCtrl::TREEITEMINFO_t::FlagDisabled, true);
        f.tree.TreeModifyStyle(c.dwBehaviour);
        ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center("A", CExtTreeCtrl::PartLabel), 0));
        ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center("D", CExtTreeCtrl::PartLabel), MK_SHIFT));
        EXPECT_EQ(f.Selected(), c.expected);
    }
}

// Shift with the arrow keys over a flat tree A..E, the caret on A and the anchor set there by
// an Up key that finds no item above: what is selected after each key, per behaviour style.
// Without the toggle bit the range from the old caret to the new one is added; with it the
// range from the anchor to the old caret goes and the one from the new caret to the anchor
// comes; single selection keeps only the caret. Ctrl moves the caret alone.
TEST(TreeSelection, ShiftArrowsSelectRangesByTheBehaviourStyle)
{
    const DWORD kMulti = CExtTreeCtrl::TreeMultipleSelection, kToggle = CExtTreeCtrl::TreeSelectToggleItems;
    struct Step { WORD vkModifier, vk; std::vector<std::string> selected; const char* strCaret; };
    struct Case { const char* strName; DWORD dwBehaviour; std::vector<Step> steps; };
    const Case cases[] = {
        {"multiple", kMulti,
         {{VK_SHIFT, VK_DOWN, {"A", "B"}, "B"},
          {VK_SHIFT, VK_DOWN, {"A", "B", "C"}, "C"},
          {VK_SHIFT, VK_UP, {"A", "B", "C"}, "B"},
          {VK_CONTROL, VK_DOWN, {"A", "B", "C"}, "C"},
          {VK_CONTROL, VK_DOWN, {"A", "B", "C"}, "D"}}},
        {"multiple, toggle style", kMulti | kToggle,
         {{VK_SHIFT, VK_DOWN, {"A", "B"}, "B"},
          {VK_SHIFT, VK_DOWN, {"A", "B", "C"}, "C"},
          {VK_SHIFT, VK_UP, {"A", "B"}, "B"}}},
        {"single", 0,
         {{VK_SHIFT, VK_DOWN, {"B"}, "B"},
          {VK_SHIFT, VK_DOWN, {"C"}, "C"},
          {VK_SHIFT, VK_UP, {"B"}, "B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TreeFixture f(TVS_DISABLEDRAGDROP, s_treeFlat);
        f.tree.TreeModifyStyle(c.dwBehaviour);
        f.tree.FocusItem(f["A"], true, true, false);
        ::SetFocus(f.tree.m_hWnd);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.tree.m_hWnd; }));
        ASSERT_TRUE(TypeKey(f.log, VK_UP));
        ASSERT_EQ(f.NameOf(f.tree.GetSelectionAnchor()), "A");
        for (const Step& st : c.steps) {
            SCOPED_TRACE(std::string(st.vkModifier == VK_SHIFT ? "Shift+" : "Ctrl+") + (st.vk == VK_UP ? "Up" : "Down"));
            ASSERT_TRUE(TypeChord(f.log, st.vkModifier, st.vk));
            EXPECT_EQ(f.Selected(), st.selected);
            EXPECT_EQ(f.NameOf(f.tree.GetSelectedItem()), st.strCaret);
        }
    }
}

// Behaviour bit 25 makes an item enabled only while all its ancestors are; a click on a
// disabled item moves the caret there only with bit 29, and selects it only with bit 30 too.
TEST(TreeSelection, DisabledItemsFollowTheirParentAndTakeTheCaretOnlyByStyle)
{
    const DWORD kFocus = CExtTreeCtrl::TreeFocusDisabledItems, kSelect = CExtTreeCtrl::TreeSelectDisabledItems;
    for (const bool bByParent : {false, true}) {
        SCOPED_TRACE(bByParent ? "bit 25" : "no bit 25");
        TreeFixture f(TVS_DISABLEDRAGDROP, {{"P", ""}, {"C", "P"}});
        f.tree.TreeItemInfoGet(f["P"]).Set(CExtTreeCtrl::TREEITEMINFO_t::FlagDisabled, true);
        f.tree.TreeModifyStyle(bByParent ? DWORD(CExtTreeCtrl::TreeDisableByParent) : DWORD(0));
        EXPECT_EQ(!bByParent, f.tree.OnQueryItemEnabled(f["C"]));
    }
    struct Case { const char* name; DWORD dwBehaviour; const char* strCaret; std::vector<std::string> selected; };
    const Case cases[] = {
        {"plain", 0, "A", {"A"}},
        {"bit 29", kFocus, "D", {}},
        {"bits 29 and 30", kFocus | kSelect, "D", {"D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(TVS_DISABLEDRAGDROP, s_treeFlat);
        f.tree.TreeItemInfoGet(f["D"]).Set(CExtTreeCtrl::TREEITEMINFO_t::FlagDisabled, true);
        f.tree.TreeModifyStyle(c.dwBehaviour);
        f.tree.FocusItem(f["A"], true, true, false);
        ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center("D", CExtTreeCtrl::PartLabel), 0));
        EXPECT_EQ(c.strCaret, f.NameOf(f.tree.GetSelectedItem()));
        EXPECT_EQ(c.selected, f.Selected());
    }
}

// A range whose far end lies in a branch collapsed after it was reached ends at the branch.
TEST(TreeSelection, RangeEndInsideACollapsedBranchEndsTheWalk)
{
    TreeFixture f(TVS_HASBUTTONS, {{"A", ""}, {"B", ""}, {"B1", "B"}, {"C", ""}});
    f.tree.TreeModifyStyle(CExtTreeCtrl::TreeMultipleSelection);
    f.tree.SelectRange(f["A"], f["B1"], true, true, false, false);
    EXPECT_EQ(f.Selected(), (std::vector<std::string>{"A", "B"}));
    f.tree.SelectRange(f["C"], f["B1"], true, true, false, false);
    EXPECT_EQ(f.Selected(), (std::vector<std::string>{"A", "B", "C"}));
}

// A check box flips between unchecked and checked, a tri-state box cycles through all three
// states; both on a left release over the box (real clicks) and on Space with the caret there.
TEST(TreeBoxes, BoxesToggleOrCycleOnReleaseAndSpace)
{
    const struct
    {
        const char* pName;
        CExtTreeCtrl::e_box_kind_t eKind;
        std::vector<int> expected;   // after click, click, click, Space, Space
    } cases[] = {
        {"check box", CExtTreeCtrl::BoxCheck, {1, 0, 1, 0, 1}},
        {"tri-state box", CExtTreeCtrl::BoxTriState, {1, 2, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        TreeFixture f(TVS_DISABLEDRAGDROP, s_treeFlat);
        f.tree.TreeItemInfoGet(f["B"]).m_eBoxKind = c.eKind;
        ::SetFocus(f.tree.m_hWnd);
        Mouse mouse(f.log);
        std::vector<int> states;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, f.Center("B", CExtTreeCtrl::PartBox)));
            states.push_back(f.tree.TreeItemInfoGet(f["B"]).m_nBoxState);
        }
        ASSERT_EQ(f.tree.GetSelectedItem(), f["B"]);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(TypeKey(f.log, VK_SPACE));
            states.push_back(f.tree.TreeItemInfoGet(f["B"]).m_nBoxState);
        }
        EXPECT_EQ(states, c.expected);
    }
}

TEST(TreeBoxes, KeyboardOntoARadioItemChecksItAndUnchecksItsAdjacentRun)
{
    TreeFixture f(0, {{"R1", ""}, {"R2", ""}, {"R3", ""}, {"R4", ""}, {"R5", ""}});
    const struct
    {
        const char* pName;
        const char* pGroup;
        int nState;
    } setup[] = {{"R1", "a", 1}, {"R2", "a", 0}, {"R3", "b", 1}, {"R4", "a", 1}, {"R5", "a", 1}};
    for (const auto& s : setup) {
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f[s.pName]);
        info.m_eBoxKind = CExtTreeCtrl::BoxRadio;
        info.m_strRadioGroup = s.pGroup;
        info.m_nBoxState = s.nState;
    }
    f.tree.FocusItem(f["R4"]);
    ::SetFocus(f.tree.m_hWnd);
    ASSERT_TRUE(TypeKey(f.log, VK_UP));
    ASSERT_TRUE(TypeKey(f.log, VK_UP));
    ASSERT_TRUE(TypeKey(f.log, VK_UP));
    ASSERT_EQ(f.tree.GetSelectedItem(), f["R1"]);
    ASSERT_TRUE(TypeKey(f.log, VK_DOWN));
    ASSERT_EQ(f.tree.GetSelectedItem(), f["R2"]);
    // R2 checked and R1 (its run) unchecked; R3 (another name) and R4, R5 (the same name, but
    // not adjacent) untouched.
    std::vector<int> states;
    for (const char* p : {"R1", "R2", "R3", "R4", "R5"})
        states.push_back(f.tree.TreeItemInfoGet(f[p]).m_nBoxState);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 1, 1, 1}));
    // Right on a leaf: nothing expands, and the caret itself is checked. R1 gets the caret
    // unchecked through the interface; the key checks it and unchecks R2, its run.
    f.tree.TreeItemInfoGet(f["R1"]).m_nBoxState = 0;
    f.tree.FocusItem(f["R1"]);
    ASSERT_EQ(0, f.tree.TreeItemInfoGet(f["R1"]).m_nBoxState);
    ASSERT_TRUE(TypeKey(f.log, VK_RIGHT));
    states.clear();
    for (const char* p : {"R1", "R2", "R3", "R4", "R5"})
        states.push_back(f.tree.TreeItemInfoGet(f[p]).m_nBoxState);
    EXPECT_EQ(states, (std::vector<int>{1, 0, 1, 1, 1}));
    EXPECT_EQ(f.tree.GetSelectedItem(), f["R1"]);
}

namespace {

// The tree's timer calls and its delayed-focus timer's ticks, each call with the count of
// ticks and of delayed-focus notifications at that moment.
struct TreeTimerLog
{
    HWND hTree = nullptr;
    const TreeFixture* pFixture = nullptr;
    int nTicks = 0;
    std::vector<std::string> calls;
    static inline TreeTimerLog* s_p = nullptr;

    std::string Moment() const
    {
        return " t" + std::to_string(nTicks) + " n" + std::to_string(pFixture->host.DelayedFocus().size());
    }
    static UINT_PTR WINAPI Set(HWND hWnd, UINT_PTR nId, UINT nMs, TIMERPROC pfn)
    {
        if (s_p != nullptr && hWnd == s_p->hTree)
            s_p->calls.push_back("S" + std::to_string(nId) + " " + std::to_string(nMs) + s_p->Moment());
        return reinterpret_cast<UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC)>(
            ::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetTimer"))(hWnd, nId, nMs, pfn);
    }
    static BOOL WINAPI Kill(HWND hWnd, UINT_PTR nId)
    {
        if (s_p != nullptr && hWnd == s_p->hTree)
            s_p->calls.push_back("K" + std::to_string(nId) + s_p->Moment());
        return reinterpret_cast<BOOL(WINAPI*)(HWND, UINT_PTR)>(
            ::GetProcAddress(::GetModuleHandleA("user32.dll"), "KillTimer"))(hWnd, nId);
    }
    static LRESULT CALLBACK Tick(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_p != nullptr && p->hwnd == s_p->hTree
            && p->message == WM_TIMER && p->wParam == 666)
            ++s_p->nTicks;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
};

} // namespace

TEST(TreeFocus, DelayedFocusComesWithOneAndHalfASecondLaterWithZero)
{
    TreeFixture f(0, s_treeFlat);
    f.tree.FocusItem(f["A"]);
    ASSERT_TRUE(Pump([&] { return f.host.DelayedFocus().size() >= 2; }));
    f.host.heard.clear();
    ::SetFocus(f.tree.m_hWnd);
    TreeTimerLog log;
    log.hTree = f.tree.m_hWnd;
    log.pFixture = &f;
    TreeTimerLog::s_p = &log;
    telvtest::ImportSlotPatch set("user32.dll", "SetTimer", reinterpret_cast<void*>(&TreeTimerLog::Set));
    telvtest::ImportSlotPatch kill("user32.dll", "KillTimer", reinterpret_cast<void*>(&TreeTimerLog::Kill));
    struct Unhook
    {
        HHOOK h;
        ~Unhook()
        {
            ::UnhookWindowsHookEx(h);
            TreeTimerLog::s_p = nullptr;
        }
    } hook{::SetWindowsHookExA(WH_GETMESSAGE, &TreeTimerLog::Tick, nullptr, ::GetCurrentThreadId())};
    ASSERT_TRUE(set.Patched() && kill.Patched());
    // Two moves before the delay ends: the second restarts it, one 0 follows.
    ASSERT_TRUE(TypeKey(f.log, VK_DOWN));
    ASSERT_TRUE(TypeKey(f.log, VK_DOWN));
    ASSERT_TRUE(Pump([&] { return f.host.DelayedFocus().size() >= 3; }));
    EXPECT_EQ(f.host.DelayedFocus(), (std::vector<LPARAM>{1, 1, 0}));
    EXPECT_EQ(f.tree.GetSelectedItem(), f["C"]);
    // Each move set the 500 ms timer before its notification; the 0 came after the timer's
    // one tick, which killed it; nothing was set after that.
    std::vector<std::string> sets, afterTick;
    for (const std::string& c : log.calls) {
        if (c[0] == 'S' && c.compare(0, 4, "S666") == 0)
            sets.push_back(c);
        if (c.find(" t1 ") != std::string::npos)
            afterTick.push_back(c.substr(0, 4));
    }
    EXPECT_EQ((std::vector<std::string>{"S666 500 t0 n0", "S666 500 t0 n1"}), sets);
    ASSERT_FALSE(afterTick.empty());
    EXPECT_EQ(std::vector<std::string>(afterTick.size(), "K666"), afterTick);
    EXPECT_EQ(1, log.nTicks);
}

// Label width, the box width and the label's start, measured against fonts made here from the
// tree's font and against the native label rectangle. Bold is weight 700 (900 over a font of
// 700 or more); underlining is left out of the measure, so an underlined label is as wide as
// a plain one and a bold underlined one as a bold one.
TEST(TreeLayout, LabelWidthAndPartsFollowTheMargins)
{
    TreeFixture f(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                  {{"Wurzel", ""}, {"Kursiv", "Wurzel"}, {"Box", ""}, {"Fettgedruckt", ""}, {"Unterstrichen", ""},
                   {"Fett unterstrichen", ""}, {"Fett kursiv", ""}});
    f.tree.Expand(f["Wurzel"], TVE_EXPAND);
    using Info = CExtTreeCtrl::TREEITEMINFO_t;
    f.tree.TreeItemInfoGet(f["Kursiv"]).Set(Info::FlagItalic, true);
    f.tree.TreeItemInfoGet(f["Box"]).m_eBoxKind = CExtTreeCtrl::BoxCheck;
    f.tree.TreeItemInfoGet(f["Fettgedruckt"]).Set(Info::FlagBold, true);
    f.tree.TreeItemInfoGet(f["Unterstrichen"]).Set(Info::FlagUnderline, true);
    f.tree.TreeItemInfoGet(f["Fett unterstrichen"]).Set(Info::FlagBold, true);
    f.tree.TreeItemInfoGet(f["Fett unterstrichen"]).Set(Info::FlagUnderline, true);
    f.tree.TreeItemInfoGet(f["Fett kursiv"]).Set(Info::FlagBold, true);
    f.tree.TreeItemInfoGet(f["Fett kursiv"]).Set(Info::FlagItalic, true);
    enum { kPlain = 0, kBold = 1, kItalic = 2 };
    auto textWidth = [&](const char* p, int nStyle) {
        LOGFONTA lf = {};
        HFONT hFont = reinterpret_cast<HFONT>(f.tree.SendMessage(WM_GETFONT));
        ::GetObjectA(hFont != nullptr ? hFont : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        lf.lfItalic = (nStyle & kItalic) != 0 ? TRUE : FALSE;
        if ((nStyle & kBold) != 0)
            lf.lfWeight = lf.lfWeight >= 700 ? 900 : 700;
        HFONT hMeasure = ::CreateFontIndirectA(&lf);
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, hMeasure);
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, p, static_cast<int>(std::strlen(p)), &size);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        ::DeleteObject(hMeasure);
        return static_cast<int>(size.cx);
    };
    // The bold font must measure differently, or the bold rows would prove nothing.
    ASSERT_NE(textWidth("Fettgedruckt", kPlain), textWidth("Fettgedruckt", kBold));
    for (int nIndent : {10, 19}) {
        SCOPED_TRACE(nIndent);
        f.tree.SetIndent(static_cast<UINT>(nIndent));
        const int nIndentNow = static_cast<int>(f.tree.GetIndent());
        const int nBox = std::max(nIndentNow, 16);
        const struct
        {
            const char* pItem;
            int nWidth;
            int nStartAfterX0;
        } rows[] = {
            {"Wurzel", 3 + textWidth("Wurzel", kPlain) + 3, 1},
            {"Kursiv", 3 + textWidth("Kursiv", kItalic) + 3 + 3, 1},
            {"Box", 3 + textWidth("Box", kPlain) + 3, 1 + nBox + 2 * 1 + 1},
            {"Fettgedruckt", 3 + textWidth("Fettgedruckt", kBold) + 3, 1},
            {"Unterstrichen", 3 + textWidth("Unterstrichen", kPlain) + 3, 1},
            {"Fett unterstrichen", 3 + textWidth("Fett unterstrichen", kBold) + 3, 1},
            {"Fett kursiv", 3 + textWidth("Fett kursiv", kBold | kItalic) + 3 + 3, 1},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.pItem);
            const RECT rcLabel = f.Part(r.pItem, CExtTreeCtrl::PartLabel);
            const RECT rcNative = f.Native(r.pItem);
            EXPECT_EQ(rcLabel.right - rcLabel.left, r.nWidth);
            EXPECT_EQ(rcLabel.left - rcNative.left, r.nStartAfterX0);
            EXPECT_EQ(rcLabel.top, rcNative.top);
        }
        const RECT rcBox = f.Part("Box", CExtTreeCtrl::PartBox);
        EXPECT_EQ(rcBox.right - rcBox.left, nBox);
    }
}

namespace {

// The toolkit's text entry as the tree calls it: each text, its flags and its rectangle are
// kept, and the call goes on to the entry that was there.
struct TreeTextCall { std::string strText; UINT nFlags; RECT rc; };
std::vector<TreeTextCall> s_treeTextCalls;
PFN_EXT_RICH_DRAW_TEXT s_pfnTreeTextBefore = nullptr;

int TreeTextSpy(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nTextLength, LPRECT pRect,
                UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme, LPCWSTR strThemeClassList,
                DWORD dwThemeOpenFlags, int nThemePartID, int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                const DRAWSTATETEXTDATA* pDisabledTextData)
{
    s_treeTextCalls.push_back({std::string(strText, nTextLength < 0 ? std::strlen(strText) : static_cast<size_t>(nTextLength)),
                               nDrawTextFlags, *pRect});
    if (s_pfnTreeTextBefore != nullptr)
        return s_pfnTreeTextBefore(nFormat, nAngle, hDC, strText, nTextLength, pRect, nDrawTextFlags, nRichFlags,
                                   hWndTheme, strThemeClassList, dwThemeOpenFlags, nThemePartID, nThemeStateID,
                                   pThemeTextOptions, pDisabledTextData);
    return ::DrawTextA(hDC, strText, nTextLength, pRect, nDrawTextFlags);
}

} // namespace

// Labels are measured and drawn through the toolkit's text entry: measured single-line
// without prefixes, drawn single-line, vertically centred, without prefixes, inside the
// label less 3 pixels on each side.
TEST(TreeLayout, LabelsGoThroughTheToolkitsTextEntry)
{
    TreeFixture f(TVS_HASBUTTONS | TVS_HASLINES, {{"Messstelle & Kanal", ""}, {"Zweite", ""}});
    s_pfnTreeTextBefore = GetRichDrawTextEntry();
    s_treeTextCalls.clear();
    SetRichDrawTextEntry(&TreeTextSpy);
    const RECT rcLabel = f.Part("Messstelle & Kanal", CExtTreeCtrl::PartLabel);
    ::RedrawWindow(f.tree.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    SetRichDrawTextEntry(s_pfnTreeTextBefore);
    bool bMeasured = false, bDrawn = false;
    for (const TreeTextCall& call : s_treeTextCalls) {
        if (call.strText != "Messstelle & Kanal")
            continue;
        if ((call.nFlags & DT_CALCRECT) != 0) {
            bMeasured = true;
            EXPECT_EQ(UINT(DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX), call.nFlags);
        } else {
            bDrawn = true;
            EXPECT_EQ(UINT(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX), call.nFlags);
            EXPECT_EQ(rcLabel.left + 3, call.rc.left);
            EXPECT_EQ(rcLabel.right - 3, call.rc.right);
            EXPECT_EQ(rcLabel.top, call.rc.top);
            EXPECT_EQ(rcLabel.bottom, call.rc.bottom);
        }
    }
    EXPECT_TRUE(bMeasured);
    EXPECT_TRUE(bDrawn);
}

namespace {

// A bar docked at the right edge of its parent, 30 pixels wide, taking its share as control
// bars do when their parent repositions its bars.
class TreeCtrlTestSideBar : public CWnd
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZEPARENT) {
            auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
            RECT rc = pLayout->rect;
            rc.left = rc.right - 30;
            pLayout->rect.right = rc.left;
            AfxRepositionWindow(pLayout, m_hWnd, &rc);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::string TreeCtrlTestRectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

} // namespace

// A bar docked inside the tree takes its place when the tree subclasses the window and
// whenever the tree is sized; the rows, and so the hit test, end where the bar begins.
TEST(TreeLayout, DockedBarsArePlacedAndLeftOutOfTheRows)
{
    EnsureApp();
    TreeHostWnd host;
    HWND hNative = ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 400, 300,
                                     host.m_hWnd, reinterpret_cast<HMENU>(7), ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hNative);
    TreeCtrlTestSideBar bar;
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1),
                             CWnd::FromHandle(hNative), AFX_IDW_CONTROLBAR_FIRST));
    CountingTree tree;
    ASSERT_TRUE(tree.SubclassWindow(hNative));
    const HTREEITEM hItem = tree.InsertItem("Zeile", TVI_ROOT);
    for (const SIZE& size : {SIZE{400, 300}, SIZE{260, 180}}) {
        SCOPED_TRACE(size.cx);
        ::SetWindowPos(hNative, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT rcClient = {};
        ::GetClientRect(hNative, &rcClient);
        RECT rcBar = {};
        ::GetWindowRect(bar.m_hWnd, &rcBar);
        ::MapWindowPoints(nullptr, hNative, reinterpret_cast<POINT*>(&rcBar), 2);
        EXPECT_EQ(TreeCtrlTestRectText({rcClient.right - 30, 0, rcClient.right, rcClient.bottom}),
                  TreeCtrlTestRectText(rcBar));
        RECT rcRow = {}, rcRight = {};
        ASSERT_TRUE(tree.TreeItemGetRect(hItem, rcRow, CExtTreeCtrl::PartRow));
        ASSERT_TRUE(tree.TreeItemGetRect(hItem, rcRight, CExtTreeCtrl::PartRight));
        EXPECT_EQ(0, rcRow.left);
        EXPECT_EQ(rcClient.right - 30, rcRow.right);
        EXPECT_EQ(rcClient.right - 30, rcRight.right);
        const int y = (rcRow.top + rcRow.bottom) / 2;
        UINT nFlags = 0;
        EXPECT_EQ(hItem, tree.TreeItemHitTest(CPoint(rcClient.right - 31, y), nFlags));
        EXPECT_EQ(nullptr, tree.TreeItemHitTest(CPoint(rcClient.right - 10, y), nFlags)) << "on the bar";
    }
}

TEST(TreeLayout, HitTestTakesThePartsInTheirOrder)
{
    TreeFixture f(TVS_HASBUTTONS | TVS_LINESATROOT, {{"Wurzel", ""}, {"Kind", "Wurzel"}});
    f.tree.SetIndent(19);
    CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Wurzel"]);
    info.m_eBoxKind = CExtTreeCtrl::BoxCheck;
    info.m_nValueWidth = 40;
    CExtCmdIcon icon;
    icon.CreateEmptyIcon(g_PaintManagerHolder.GetCurrentPaintManager(), RGB(0, 128, 0), 16, 16);
    f.tree.IconInsert(icon, 0);
    info.m_nIconIndex = 0;
    const RECT rcN = f.Native("Wurzel");
    const int y = (rcN.top + rcN.bottom) / 2;
    const RECT rcLabel = f.Part("Wurzel", CExtTreeCtrl::PartLabel);
    // Expected positions written from the margins: box from x0 + 1, 19 wide; icon after the
    // box's right margin and its own left margin.
    const int x0 = rcN.left;
    const struct
    {
        int x;
        UINT nFlags;
    } points[] = {
        {x0 + 1 + 2, 0x80},
        {x0 + 1 + 19 + 1 + 1 + 8, TVHT_ONITEMICON},
        {(rcLabel.left + rcLabel.right) / 2, TVHT_ONITEMLABEL},
        {x0 - 19 + 9, TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT},
        // The value part starts one value left margin after the label (no value text: no text
        // margins) and is 40 wide; the right part follows at once.
        {rcLabel.right + 1, 0x100},
        {rcLabel.right + 1 + 39, 0x100},
        {rcLabel.right + 1 + 40, TVHT_ONITEMRIGHT},
        {rcLabel.right + 1 + 60, TVHT_ONITEMRIGHT},
    };
    ASSERT_GE(x0, 19);
    for (const auto& p : points) {
        SCOPED_TRACE(p.x);
        UINT nFlags = 0;
        EXPECT_EQ(f.tree.TreeItemHitTest(CPoint(p.x, y), nFlags), f["Wurzel"]);
        EXPECT_EQ(nFlags, p.nFlags);
    }
    UINT nFlags = 0;
    EXPECT_EQ(f.tree.TreeItemHitTest(CPoint(5, 290), nFlags), nullptr);
}

namespace {

// The tree painted into a memory bitmap of its client size.
struct TreeCtrlTestPicture
{
    int cx = 0, cy = 0;
    std::vector<COLORREF> pixels;
    explicit TreeCtrlTestPicture(CExtTreeCtrl& tree)
    {
        RECT rc;
        tree.GetClientRect(&rc);
        cx = rc.right;
        cy = rc.bottom;
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, cx, cy);
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        tree.OnPaintEntireTree(*CDC::FromHandle(hMem));
        pixels.resize(static_cast<size_t>(cx * cy));
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                pixels[static_cast<size_t>(y * cx + x)] = ::GetPixel(hMem, x, y);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hMem);
        ::ReleaseDC(nullptr, hScreen);
    }
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * cx + x)]; }
    int Count(const RECT& rc, COLORREF clr) const
    {
        int n = 0;
        for (int y = std::max(0L, rc.top); y < std::min<LONG>(cy, rc.bottom); ++y)
            for (int x = std::max(0L, rc.left); x < std::min<LONG>(cx, rc.right); ++x)
                n += At(x, y) == clr ? 1 : 0;
        return n;
    }
    RECT Bounds(const RECT& rc, COLORREF clr) const
    {
        RECT out = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (int y = std::max(0L, rc.top); y < std::min<LONG>(cy, rc.bottom); ++y)
            for (int x = std::max(0L, rc.left); x < std::min<LONG>(cx, rc.right); ++x)
                if (At(x, y) == clr) {
                    out.left = std::min<LONG>(out.left, x);
                    out.top = std::min<LONG>(out.top, y);
                    out.right = std::max<LONG>(out.right, x + 1);
                    out.bottom = std::max<LONG>(out.bottom, y + 1);
                }
        return out;
    }
};

const COLORREF s_clrTreeTestLines = RGB(255, 0, 255);
const COLORREF s_clrTreeTestBorder = RGB(0, 200, 0);

} // namespace

// Lines and expand buttons only with their styles, buttons only for items with children.
TEST(TreePainting, LinesAndButtonsOnlyWithTheirStylesAndChildren)
{
    const struct
    {
        DWORD dwStyle;
        bool bLines, bButton;
    } cases[] = {
        {TVS_LINESATROOT, false, false},
        {TVS_LINESATROOT | TVS_HASLINES, true, false},
        {TVS_LINESATROOT | TVS_HASBUTTONS, false, true},
        {TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwStyle);
        TreeFixture f(c.dwStyle, {{"Eltern", ""}, {"Kind", "Eltern"}, {"Blatt", ""}});
        f.tree.SetIndent(19);
        f.tree.m_nLineStyle = 0;
        f.tree.m_clrLines = s_clrTreeTestLines;
        f.tree.m_clrButtonBorder = s_clrTreeTestBorder;
        TreeCtrlTestPicture pic(f.tree);
        const RECT rcParent = f.Part("Eltern", CExtTreeCtrl::PartIndent);
        const RECT rcLeaf = f.Part("Blatt", CExtTreeCtrl::PartIndent);
        EXPECT_EQ(pic.Count(rcLeaf, s_clrTreeTestLines) > 0, c.bLines);
        EXPECT_EQ(pic.Count(rcParent, s_clrTreeTestBorder) > 0, c.bButton);
        EXPECT_EQ(pic.Count(rcLeaf, s_clrTreeTestBorder), 0) << "a leaf has no button";
        if (c.bButton) {
            // A 9 x 9 square, a 5-pixel minus and (collapsed) a 5-pixel stroke in the sign colour.
            const RECT rcB = pic.Bounds(rcParent, s_clrTreeTestBorder);
            EXPECT_EQ(rcB.right - rcB.left, 9);
            EXPECT_EQ(rcB.bottom - rcB.top, 9);
            RECT rcInside = rcB;
            ::InflateRect(&rcInside, -1, -1);
            EXPECT_EQ(pic.Count(rcInside, s_clrTreeTestLines), 9) << "plus sign of a collapsed item";
            f.tree.Expand(f["Eltern"], TVE_EXPAND);
            TreeCtrlTestPicture picOpen(f.tree);
            EXPECT_EQ(picOpen.Count(rcInside, s_clrTreeTestLines), 5) << "minus sign of an expanded item";
        }
    }
}

// Button shapes: the square fills its 9 x 9 corners, the circle leaves them; the bitmap shape
// draws no outline, only the bitmap of the item's state (expanded or collapsed, the hot one
// while the pointer is on the button of a tree that hovers buttons) in its middle.
TEST(TreePainting, ButtonShapesSquareCircleAndBitmaps)
{
    const COLORREF clrBack = RGB(250, 250, 200);
    const COLORREF clrCollapsed = RGB(0, 0, 200), clrExpanded = RGB(0, 150, 0), clrExpandedHot = RGB(220, 0, 0);
    struct Case { const char* name; int nShape; bool bExpand; bool bHot; COLORREF clrCentre; bool bCornerBorder; };
    const Case cases[] = {
        {"square", 0, false, false, s_clrTreeTestLines, true},
        {"circle", 1, false, false, s_clrTreeTestLines, false},
        {"bitmap, collapsed", 2, false, false, clrCollapsed, false},
        {"bitmap, expanded", 2, true, false, clrExpanded, false},
        {"bitmap, expanded and hot", 2, true, true, clrExpandedHot, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(TVS_LINESATROOT | TVS_HASBUTTONS, {{"Eltern", ""}, {"Kind", "Eltern"}, {"Blatt", ""}});
        f.tree.SetIndent(19);
        f.tree.m_clrLines = s_clrTreeTestLines;
        f.tree.m_clrButtonBorder = s_clrTreeTestBorder;
        f.tree.m_clrBackground = clrBack;
        f.tree.m_nButtonShape = c.nShape;
        f.tree.m_bmpButtonCollapsed.CreateFilled(clrCollapsed, SIZE{5, 5});
        f.tree.m_bmpButtonExpanded.CreateFilled(clrExpanded, SIZE{5, 5});
        f.tree.m_bmpButtonExpandedHot.CreateFilled(clrExpandedHot, SIZE{5, 5});
        f.tree.m_bmpButtonCollapsedHot.CreateFilled(RGB(120, 120, 0), SIZE{5, 5});
        if (c.bExpand)
            f.tree.Expand(f["Eltern"], TVE_EXPAND);
        const RECT rcButton = f.Part("Eltern", CExtTreeCtrl::PartButton);
        const int xC = (rcButton.left + rcButton.right) / 2, yC = (rcButton.top + rcButton.bottom) / 2;
        if (c.bHot) {
            f.tree.TreeModifyStyleEx(CExtTreeCtrl::TreeHoverExpandButtons);
            Mouse mouse(f.log);
            ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, f.Center("Blatt", CExtTreeCtrl::PartLabel)));
            ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, POINT{xC, yC}));
            Pending();
            ASSERT_EQ(f["Eltern"], f.tree.GetHotItem());
        }
        TreeCtrlTestPicture pic(f.tree);
        EXPECT_EQ(c.clrCentre, pic.At(xC, yC));
        EXPECT_EQ(c.bCornerBorder, pic.At(xC - 4, yC - 4) == s_clrTreeTestBorder);
        if (c.nShape == 1) {
            EXPECT_EQ(s_clrTreeTestBorder, pic.At(xC - 4, yC)) << "the circle touches the square's sides";
        }
        if (c.nShape == 2) {
            EXPECT_EQ(0, pic.Count(rcButton, s_clrTreeTestBorder)) << "no outline";
            EXPECT_EQ(25, pic.Count(rcButton, c.clrCentre)) << "the whole 5 x 5 bitmap";
        }
        f.tree.TreeModifyStyleEx(0, CExtTreeCtrl::TreeHoverAnyTracking);
    }
}

TEST(TreePainting, FullRowSelectionFillsTheRowAndRecoloursLinesAndButton)
{
    const COLORREF clrSelBack = RGB(10, 20, 200), clrSelText = RGB(250, 240, 0);
    TreeFixture f(TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS | TVS_FULLROWSELECT | TVS_SHOWSELALWAYS,
                  {{"Eltern", ""}, {"Kind", "Eltern"}, {"Blatt", ""}});
    f.tree.SetIndent(19);
    f.tree.m_nLineStyle = 0;
    f.tree.m_clrLines = s_clrTreeTestLines;
    f.tree.m_clrButtonBorder = s_clrTreeTestBorder;
    CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Eltern"]);
    info.m_clrBackgroundSelected = clrSelBack;
    info.m_clrTextSelected = clrSelText;
    f.tree.SetItemSelected(f["Eltern"], true, false);
    TreeCtrlTestPicture pic(f.tree);
    const RECT rcRow = f.Part("Eltern", CExtTreeCtrl::PartRow);
    const RECT rcLabel = f.Part("Eltern", CExtTreeCtrl::PartLabel);
    // The background reaches both ends of the row.
    EXPECT_EQ(pic.At(rcRow.right - 2, (rcRow.top + rcRow.bottom) / 2), clrSelBack);
    EXPECT_EQ(pic.At(rcLabel.right + 5, rcRow.top), clrSelBack);
    // Lines and the button frame take the row's text colour, nothing of their own colours.
    const RECT rcIndent = {rcRow.left, rcRow.top, rcLabel.left, rcRow.bottom};
    EXPECT_EQ(pic.Count(rcIndent, s_clrTreeTestLines), 0);
    EXPECT_EQ(pic.Count(rcIndent, s_clrTreeTestBorder), 0);
    EXPECT_GT(pic.Count(rcIndent, clrSelText), 9 * 4 - 4);
    // The button: its frame in the text colour, filled with the row's background, not white.
    const RECT rcButton = f.Part("Eltern", CExtTreeCtrl::PartButton);
    const int xC = (rcButton.left + rcButton.right) / 2, yC = (rcButton.top + rcButton.bottom) / 2;
    EXPECT_EQ(pic.At(xC - 4, yC - 4), clrSelText) << "frame corner";
    for (const POINT& pt : {POINT{xC - 2, yC - 2}, POINT{xC + 2, yC - 2}, POINT{xC - 2, yC + 2}, POINT{xC + 2, yC + 2}})
        EXPECT_EQ(pic.At(pt.x, pt.y), clrSelBack) << "fill at " << pt.x - xC << "," << pt.y - yC;
    EXPECT_EQ(pic.At(xC, yC), clrSelText) << "sign";
    // The unselected leaf keeps them.
    EXPECT_GT(pic.Count(f.Part("Blatt", CExtTreeCtrl::PartIndent), s_clrTreeTestLines), 0);
}

// The selected background by focus and system: the highlight colour while the tree has the
// focus; without it the button face, a tenth darker in lightness on Windows Vista (6.0 only)
// while controls are themed.
TEST(TreePainting, UnfocusedSelectionIsDarkerOnlyOnVista)
{
    // Themed controls need common controls 6, as a program with the usual manifest has them
    // (the test program itself carries none): the version the look sees is set by each case.
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    const DWORD dwComCtlBefore = ux.m_dwComCtlVersion;
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF clrDarker = PmAdjustColorHLS(clrFace, 0.0, -0.1, 0.0);
    struct Case { const char* name; DWORD dwMajor, dwMinor; WORD nComCtl; bool bFocused; COLORREF clrWant; };
    const Case cases[] = {
        {"vista, unfocused", 6, 0, 6, false, clrDarker},
        {"vista, unfocused, common controls 5", 6, 0, 5, false, clrFace},
        {"windows 7, unfocused", 6, 1, 6, false, clrFace},
        {"xp, unfocused", 5, 1, 6, false, clrFace},
        {"vista, focused", 6, 0, 6, true, ::GetSysColor(COLOR_HIGHLIGHT)},
    };
    const BYTE nFlags1 = g_PaintManagerHolder.m_nOsFlags1, nFlags2 = g_PaintManagerHolder.m_nOsFlags2;
    const CString strOs = g_PaintManagerHolder.m_strOsDescription;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(TVS_SHOWSELALWAYS, {{"Gewaehlt", ""}, {"Andere", ""}});
        f.tree.FocusItem(f["Gewaehlt"], true, true, false);
        if (c.bFocused) {
            ::SetFocus(f.tree.m_hWnd);
            ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.tree.m_hWnd; }));
        } else {
            ::SetFocus(f.host.m_hWnd);
            ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.host.m_hWnd; }));
        }
        g_PaintManagerHolder.ClassifySystem(c.dwMajor, c.dwMinor, VER_PLATFORM_WIN32_NT);
        ux.m_dwComCtlVersion = MAKELONG(0, c.nComCtl);
        EXPECT_TRUE(c.nComCtl < 6 || ux.IsControlThemed(true)) << "visual styles are on in the test prefix";
        TreeCtrlTestPicture pic(f.tree);
        ux.m_dwComCtlVersion = dwComCtlBefore;
        g_PaintManagerHolder.m_nOsFlags1 = nFlags1;
        g_PaintManagerHolder.m_nOsFlags2 = nFlags2;
        g_PaintManagerHolder.m_strOsDescription = strOs;
        const RECT rcLabel = f.Part("Gewaehlt", CExtTreeCtrl::PartLabel);
        EXPECT_EQ(c.clrWant, pic.At(rcLabel.left + 1, rcLabel.top + 1));
        EXPECT_EQ(c.clrWant, pic.At(rcLabel.right - 2, rcLabel.bottom - 2));
    }
    EXPECT_NE(clrFace, clrDarker) << "the darker shade differs";
}

// Progress value parts: segmented blocks of 3/5 of the inner height, 2 apart; a range that
// is empty or a position outside it shows frame and background only.
TEST(TreePainting, ProgressValuePartsDrawTheirBlocks)
{
    const COLORREF clrBar = RGB(0, 0, 255), clrBack = RGB(255, 255, 0), clrFrame = RGB(255, 0, 0);
    const struct
    {
        int nKind, nMin, nMax, nPos;
        bool bBar;
    } cases[] = {
        {CExtTreeCtrl::ValueProgressSegmented, 0, 100, 100, true},
        {CExtTreeCtrl::ValueProgressSmooth, 0, 100, 50, true},
        {CExtTreeCtrl::ValueProgressSegmented, 50, 50, 50, false},
        {CExtTreeCtrl::ValueProgressSmooth, 60, 10, 20, false},
        {CExtTreeCtrl::ValueProgressSmooth, 0, 100, 120, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind * 1000 + c.nMin * 10 + c.nPos);
        TreeFixture f(0, {{"Fortschritt", ""}});
        f.tree.m_clrProgressBar = clrBar;
        f.tree.m_clrProgressBackground = clrBack;
        f.tree.m_clrProgressBorder = clrFrame;
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Fortschritt"]);
        info.m_eValueKind = c.nKind;
        info.m_nValueWidth = 120;
        info.m_nProgressMin = c.nMin;
        info.m_nProgressMax = c.nMax;
        info.m_nProgressPos = c.nPos;
        TreeCtrlTestPicture pic(f.tree);
        const RECT rcN = f.Native("Fortschritt");
        const RECT rcValue = f.Part("Fortschritt", CExtTreeCtrl::PartValue);
        EXPECT_GT(pic.Count(rcValue, clrFrame), 0);
        EXPECT_GT(pic.Count(rcValue, clrBack), 0);
        EXPECT_EQ(pic.Count(rcValue, clrBar) > 0, c.bBar);
        if (!c.bBar || c.nKind != CExtTreeCtrl::ValueProgressSegmented)
            continue;
        // Inner height from the native row: value part to one below it, outer top + 1 and
        // bottom - 2, inner 2 inside.
        const int nInnerHeight = (rcN.bottom + 1 - 2) - (rcN.top + 1) - 4;
        const int b = std::max(nInnerHeight * 3 / 5, 1);
        const int y = (rcN.top + rcN.bottom) / 2;
        std::vector<int> runs;
        int nRun = 0;
        for (int x = rcValue.left; x < rcValue.right; ++x) {
            if (pic.At(x, y) == clrBar)
                ++nRun;
            else if (nRun > 0) {
                runs.push_back(nRun);
                nRun = 0;
            }
        }
        ASSERT_GE(runs.size(), 3u);
        for (int r : runs)
            EXPECT_EQ(r, b);
        // Whole blocks only: (inner width + 2) / (b + 2) of them.
        const int nInnerWidth = 120 - 4;
        EXPECT_EQ(static_cast<int>(runs.size()), (nInnerWidth + 2) / (b + 2));
    }
}

// The themed progress value asks the look to draw position − minimum of maximum − minimum
// over the value part, and draws the smooth bar itself when the look declines; the endless
// value shows a run of a third of the whole blocks, at the left at the minimum and ending at
// the right end at the maximum.
TEST(TreePainting, ThemedAndEndlessProgressValues)
{
    class ProgressLook : public CExtPaintManager
    {
    public:
        bool bAnswer = true;
        std::vector<PAINTPROGRESSDATA> asked;
        bool PaintProgressBar(CDC& dc, PAINTPROGRESSDATA& data) override
        {
            asked.push_back(data);
            if (bAnswer)
                dc.FillSolidRect(&data.m_rcProgress, RGB(0, 200, 0));
            return bAnswer;
        }
    };
    const COLORREF clrBar = RGB(0, 0, 255), clrBack = RGB(255, 255, 0), clrFrame = RGB(255, 0, 0);
    struct Case { const char* name; int nKind; bool bLookDraws; int nPos; };
    const Case cases[] = {
        {"themed, drawn by the look", CExtTreeCtrl::ValueProgressThemed, true, 30},
        {"themed, declined", CExtTreeCtrl::ValueProgressThemed, false, 50},
        {"endless at the minimum", CExtTreeCtrl::ValueProgressEndless, true, 10},
        {"endless at the maximum", CExtTreeCtrl::ValueProgressEndless, true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressLook* pLook = new ProgressLook;
        pLook->bAnswer = c.bLookDraws;
        g_PaintManagerHolder.InstallPaintManager(pLook);
        TreeFixture f(0, {{"Fortschritt", ""}});
        f.tree.m_clrProgressBar = clrBar;
        f.tree.m_clrProgressBackground = clrBack;
        f.tree.m_clrProgressBorder = clrFrame;
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Fortschritt"]);
        info.m_eValueKind = c.nKind;
        info.m_nValueWidth = 120;
        info.m_nProgressMin = 10;
        info.m_nProgressMax = 90;
        info.m_nProgressPos = c.nPos;
        pLook->asked.clear();
        TreeCtrlTestPicture pic(f.tree);
        const RECT rcValue = f.Part("Fortschritt", CExtTreeCtrl::PartValue);
        if (c.nKind == CExtTreeCtrl::ValueProgressThemed) {
            ASSERT_EQ(1u, pLook->asked.size());
            EXPECT_EQ(c.nPos - 10, pLook->asked[0].m_nPos);
            EXPECT_EQ(80, pLook->asked[0].m_nRange);
            EXPECT_TRUE(::EqualRect(&rcValue, &pLook->asked[0].m_rcProgress));
            EXPECT_EQ(c.bLookDraws, pic.Count(rcValue, RGB(0, 200, 0)) > 0);
            EXPECT_EQ(!c.bLookDraws, pic.Count(rcValue, clrFrame) > 0);
            if (!c.bLookDraws) {
                // the smooth bar: half of the inner width at the middle of the range
                const int y = (rcValue.top + 1 + rcValue.bottom - 2) / 2;
                int nBar = 0;
                for (int x = rcValue.left; x < rcValue.right; ++x)
                    nBar += pic.At(x, y) == clrBar ? 1 : 0;
                EXPECT_EQ((120 - 4) / 2, nBar);
            }
        } else {
            EXPECT_TRUE(pLook->asked.empty());
            const int nInnerLeft = rcValue.left + 2, nInnerWidth = 120 - 4;
            const int nInnerHeight = (rcValue.bottom - 2) - (rcValue.top + 1) - 4;
            const int b = std::max(nInnerHeight * 3 / 5, 1);
            const int n = (nInnerWidth + 2) / (b + 2), nRun = std::max(1, n / 3);
            const int nFirstBlock = c.nPos == 10 ? 0 : n - nRun;
            const RECT rcBar = pic.Bounds(rcValue, clrBar);
            EXPECT_EQ(nInnerLeft + nFirstBlock * (b + 2), rcBar.left);
            EXPECT_EQ(nInnerLeft + (nFirstBlock + nRun - 1) * (b + 2) + b, rcBar.right);
        }
    }
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
}

// Boxes are drawn by the look with the state number for the box state: 0..2 when enabled,
// 6..8 while the pointer is on the box of a tree that hovers that kind of box, 9..11 when
// the item is disabled; over the box rectangle, with no text.
TEST(TreePainting, BoxesAskTheLookWithTheirStateNumbers)
{
    class BoxLook : public CExtPaintManager
    {
    public:
        struct Asked { bool bRadio; int nState; RECT rc; std::string strText; };
        std::vector<Asked> asked;
        void PaintCheckBox(CDC& dc, PAINTCHECKRADIODATA& data) override
        {
            asked.push_back({false, data.m_nState, data.m_rcClient, data.m_sText != nullptr ? data.m_sText : "<null>"});
            CExtPaintManager::PaintCheckBox(dc, data);
        }
        void PaintRadioButton(CDC& dc, PAINTCHECKRADIODATA& data) override
        {
            asked.push_back({true, data.m_nState, data.m_rcClient, data.m_sText != nullptr ? data.m_sText : "<null>"});
            CExtPaintManager::PaintRadioButton(dc, data);
        }
    };
    struct Case { const char* name; int nKind; int nBoxState; bool bDisabled; DWORD dwHover; bool bPointerOnBox; int nWant; };
    const Case cases[] = {
        {"check, unchecked", CExtTreeCtrl::BoxCheck, 0, false, 0, false, 0},
        {"check, checked", CExtTreeCtrl::BoxCheck, 1, false, 0, false, 1},
        {"tri-state, indeterminate", CExtTreeCtrl::BoxTriState, 2, false, 0, false, 2},
        {"check, hot", CExtTreeCtrl::BoxCheck, 1, false, CExtTreeCtrl::TreeHoverCheckBoxes, true, 7},
        {"check, pointer there but no hover bit", CExtTreeCtrl::BoxCheck, 1, false, CExtTreeCtrl::TreeHoverRadioBoxes, true, 1},
        {"check, disabled", CExtTreeCtrl::BoxCheck, 1, true, 0, false, 10},
        {"radio, unchecked", CExtTreeCtrl::BoxRadio, 0, false, 0, false, 0},
        {"radio, hot", CExtTreeCtrl::BoxRadio, 0, false, CExtTreeCtrl::TreeHoverRadioBoxes, true, 6},
        {"radio, disabled, checked", CExtTreeCtrl::BoxRadio, 1, true, 0, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxLook* pLook = new BoxLook;
        g_PaintManagerHolder.InstallPaintManager(pLook);
        TreeFixture f(0, {{"Kasten", ""}, {"Andere", ""}});
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Kasten"]);
        info.m_eBoxKind = static_cast<CExtTreeCtrl::e_box_kind_t>(c.nKind);
        info.m_nBoxState = c.nBoxState;
        info.Set(CExtTreeCtrl::TREEITEMINFO_t::FlagDisabled, c.bDisabled);
        f.tree.TreeModifyStyleEx(c.dwHover);
        if (c.bPointerOnBox) {
            Mouse mouse(f.log);
            ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, f.Center("Andere", CExtTreeCtrl::PartLabel)));
            ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, f.Center("Kasten", CExtTreeCtrl::PartBox)));
            Pending();
        }
        pLook->asked.clear();
        TreeCtrlTestPicture pic(f.tree);
        ASSERT_EQ(1u, pLook->asked.size());
        EXPECT_EQ(c.nKind == CExtTreeCtrl::BoxRadio, pLook->asked[0].bRadio);
        EXPECT_EQ(c.nWant, pLook->asked[0].nState);
        const RECT rcBox = f.Part("Kasten", CExtTreeCtrl::PartBox);
        EXPECT_TRUE(::EqualRect(&rcBox, &pLook->asked[0].rc));
        EXPECT_EQ("", pLook->asked[0].strText);
        f.tree.TreeModifyStyleEx(0, CExtTreeCtrl::TreeHoverAnyTracking);
    }
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
}

TEST(TreePainting, InsertionMarkIsALineWithTicksAtBothEnds)
{
    const COLORREF clrMark = RGB(200, 0, 100);
    for (const BOOL bAfter : {FALSE, TRUE}) {
        SCOPED_TRACE(bAfter ? "after" : "before");
        TreeFixture f(0, s_treeFlat);
        f.tree.SetInsertMarkColor(clrMark);
        f.tree.SetInsertMark(f["C"], bAfter);
        TreeCtrlTestPicture pic(f.tree);
        const RECT rcRow = f.Part("C", CExtTreeCtrl::PartRow);
        const RECT rcLabel = f.Part("C", CExtTreeCtrl::PartLabel);
        // The 2-pixel line lies just inside the row's top edge, or its bottom edge after it.
        const int y0 = bAfter ? rcRow.bottom - 2 : rcRow.top;
        // Column by column: the rows of mark colour at the left end, the middle and the right end.
        auto columnSpan = [&](int x) {
            int nTop = -1, nBottom = -1;
            for (int y = std::max(0, y0 - 6); y < y0 + 8; ++y)
                if (pic.At(x, y) == clrMark) {
                    if (nTop < 0)
                        nTop = y;
                    nBottom = y + 1;
                }
            return std::make_pair(nTop - y0, nBottom - y0);
        };
        const struct
        {
            int x;
            std::pair<int, int> span;
        } columns[] = {
            {rcLabel.left, {-3, 5}},     {rcLabel.left + 1, {-2, 4}}, {rcLabel.left + 2, {-1, 3}},
            {rcLabel.left + 10, {0, 2}}, {rcRow.right - 3, {-1, 3}},  {rcRow.right - 1, {-3, 5}},
        };
        for (const auto& c : columns)
            EXPECT_EQ(columnSpan(c.x), c.span) << c.x;
        EXPECT_EQ(pic.At(rcLabel.left - 1, y0), pic.At(rcLabel.left - 2, y0 + 8)) << "nothing left of the label";
    }
}

// Dotted lines (the default line style) set every other pixel: vertical lines on even rows,
// horizontal lines never two neighbours; solid lines set them all.
TEST(TreePainting, DottedLinesSetEveryOtherPixel)
{
    for (const int nLineStyle : {0, 1}) {
        SCOPED_TRACE(nLineStyle);
        TreeFixture f(TVS_LINESATROOT | TVS_HASLINES, {{"Eltern", ""}, {"Kind", "Eltern"}, {"Mitte", ""}, {"Blatt", ""}});
        f.tree.SetIndent(19);
        f.tree.m_nLineStyle = nLineStyle;
        f.tree.m_clrLines = s_clrTreeTestLines;
        TreeCtrlTestPicture pic(f.tree);
        // "Mitte" has siblings above and below: its indent column carries a line through the
        // whole row (the native label's height) and a horizontal line to its label.
        const RECT rcIndent = f.Part("Mitte", CExtTreeCtrl::PartIndent);
        const RECT rcN = f.Native("Mitte");
        int xLine = -1, nBest = 0;
        for (int x = rcIndent.left; x < rcIndent.right; ++x) {
            const int n = pic.Count(RECT{x, rcN.top, x + 1, rcN.bottom}, s_clrTreeTestLines);
            if (n > nBest) {
                nBest = n;
                xLine = x;
            }
        }
        ASSERT_GE(xLine, 0) << "no vertical line";
        int yLine = -1;
        nBest = 0;
        for (int y = rcN.top; y < rcN.bottom; ++y) {
            const int n = pic.Count(RECT{xLine + 1, y, rcIndent.right, y + 1}, s_clrTreeTestLines);
            if (n > nBest) {
                nBest = n;
                yLine = y;
            }
        }
        ASSERT_GE(yLine, 0) << "no horizontal line";
        // The vertical line, outside the row where the horizontal line starts on it.
        int nSet = 0, nOdd = 0, nRows = 0, nEvenRows = 0;
        for (int y = rcN.top; y < rcN.bottom; ++y) {
            if (y == yLine)
                continue;
            const bool bSet = pic.At(xLine, y) == s_clrTreeTestLines;
            nSet += bSet ? 1 : 0;
            nOdd += bSet && (y & 1) != 0 ? 1 : 0;
            ++nRows;
            nEvenRows += (y & 1) == 0 ? 1 : 0;
        }
        int nNeighbours = 0;
        for (int x = xLine + 1; x + 1 < rcIndent.right; ++x)
            nNeighbours += pic.At(x, yLine) == s_clrTreeTestLines && pic.At(x + 1, yLine) == s_clrTreeTestLines ? 1 : 0;
        if (nLineStyle == 0) {
            EXPECT_EQ(nSet, nRows) << "a solid vertical line";
            EXPECT_GE(nBest, 4);
            EXPECT_GT(nNeighbours, 0);
        } else {
            EXPECT_EQ(nOdd, 0) << "vertical dots on even rows only";
            EXPECT_EQ(nSet, nEvenRows) << "on every even row";
            EXPECT_EQ(nNeighbours, 0) << "horizontal dots alternate";
            EXPECT_GE(nBest, 2);
        }
    }
}

// Icons the test draws itself: an 8 x 8 icon is centred in its part (as wide as the icon, as
// high as the row) one icon left margin after the label start; an expanded item shows its
// expanded icon; a disabled item shows the icon's disabled form, none of its own colour.
TEST(TreePainting, IconsCentredByStateAndGreyedWhenDisabled)
{
    const COLORREF clrOpen = RGB(0, 160, 0), clrShut = RGB(200, 0, 0);
    struct Case { const char* name; bool bExpand, bDisabled; COLORREF clrWant, clrNot; };
    const Case cases[] = {
        {"collapsed", false, false, clrShut, clrOpen},
        {"expanded", true, false, clrOpen, clrShut},
        {"disabled", false, true, CLR_NONE, clrShut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(TVS_LINESATROOT | TVS_HASBUTTONS, {{"Eltern", ""}, {"Kind", "Eltern"}});
        f.tree.SetIndent(19);
        CExtCmdIcon iconShut, iconOpen;
        SolidIcon(iconShut, 8, 8, clrShut);
        SolidIcon(iconOpen, 8, 8, clrOpen);
        f.tree.IconInsert(iconShut, 0);
        f.tree.IconInsert(iconOpen, 1);
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Eltern"]);
        info.m_nIconIndex = 0;
        info.m_nIconIndexExpanded = 1;
        info.Set(CExtTreeCtrl::TREEITEMINFO_t::FlagDisabled, c.bDisabled);
        if (c.bExpand)
            f.tree.Expand(f["Eltern"], TVE_EXPAND);
        const RECT rcN = f.Native("Eltern");
        const int xIcon = rcN.left + 1, yIcon = rcN.top + (rcN.bottom - rcN.top - 8) / 2;
        const RECT rcWant = {xIcon, yIcon, xIcon + 8, yIcon + 8};
        TreeCtrlTestPicture pic(f.tree);
        const RECT rcRow = {rcN.left, rcN.top, rcN.left + 40, rcN.bottom};
        EXPECT_EQ(pic.Count(rcRow, c.clrNot), 0);
        if (c.clrWant != CLR_NONE) {
            EXPECT_EQ(TreeCtrlTestRectText(pic.Bounds(rcRow, c.clrWant)), TreeCtrlTestRectText(rcWant));
            EXPECT_EQ(pic.Count(rcWant, c.clrWant), 64);
        } else {
            EXPECT_GT(64 - pic.Count(rcWant, ::GetSysColor(COLOR_WINDOW)), 0) << "the disabled form is drawn";
        }
    }
}

// The caret gets a dotted focus rectangle around its label only while the tree has the focus.
TEST(TreePainting, CaretHasAFocusRectangleOnlyWhileFocused)
{
    TreeFixture f(TVS_DISABLEDRAGDROP, s_treeFlat);
    f.tree.FocusItem(f["B"], false, true, false);   // the caret, not selected: no background
    ASSERT_EQ(f.tree.GetSelectedItem(), f["B"]);
    ASSERT_FALSE(f.tree.IsItemSelected(f["B"]));
    const RECT rcLabel = f.Part("B", CExtTreeCtrl::PartLabel);
    const COLORREF clrBack = ::GetSysColor(COLOR_WINDOW);
    for (const bool bFocused : {false, true}) {
        SCOPED_TRACE(bFocused);
        ::SetFocus(bFocused ? f.tree.m_hWnd : f.host.m_hWnd);
        ASSERT_EQ(::GetFocus() == f.tree.m_hWnd, bFocused);
        TreeCtrlTestPicture pic(f.tree);
        // The top and bottom edge of the label: every other pixel set when focused.
        for (const int y : {static_cast<int>(rcLabel.top), static_cast<int>(rcLabel.bottom) - 1}) {
            int nSet = 0, nAdjacent = 0;
            for (int x = rcLabel.left; x < rcLabel.right; ++x) {
                const bool bSet = pic.At(x, y) != clrBack;
                nSet += bSet ? 1 : 0;
                nAdjacent += bSet && x + 1 < rcLabel.right && pic.At(x + 1, y) != clrBack ? 1 : 0;
            }
            const int nWidth = rcLabel.right - rcLabel.left;
            if (bFocused) {
                EXPECT_GE(nSet, nWidth / 2 - 1) << "edge at " << y;
                EXPECT_EQ(nAdjacent, 0) << "dotted";
            } else {
                EXPECT_EQ(nSet, 0) << "edge at " << y;
            }
        }
        // The other items have none.
        const RECT rcOther = f.Part("D", CExtTreeCtrl::PartLabel);
        EXPECT_EQ(pic.Count(RECT{rcOther.left, rcOther.top, rcOther.right, rcOther.top + 1}, clrBack),
                  rcOther.right - rcOther.left);
    }
}

// On a grandchild's row the column of its parent carries a vertical line through the whole row
// when the parent has a next sibling, and none otherwise; the grandparent (a last root) none.
TEST(TreePainting, AncestorWithANextSiblingContinuesItsLineThroughDeeperRows)
{
    const struct
    {
        bool bParentSibling;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bParentSibling);
        std::vector<std::pair<std::string, std::string>> table = {{"Opa", ""}, {"Vater", "Opa"}, {"Enkel", "Vater"}};
        if (c.bParentSibling)
            table.push_back({"Onkel", "Opa"});
        TreeFixture f(TVS_LINESATROOT | TVS_HASLINES, table);
        f.tree.SetIndent(19);
        f.tree.m_nLineStyle = 0;
        f.tree.m_clrLines = s_clrTreeTestLines;
        f.tree.Expand(f["Opa"], TVE_EXPAND);
        f.tree.Expand(f["Vater"], TVE_EXPAND);
        TreeCtrlTestPicture pic(f.tree);
        const RECT rcN = f.Native("Enkel");
        ASSERT_GE(rcN.left, 3 * 19);
        const int nHeight = rcN.bottom - rcN.top;
        // Columns one indent wide, right to left: the grandchild's own, its parent's, the root's.
        const RECT rcParentColumn = {rcN.left - 2 * 19, rcN.top, rcN.left - 19, rcN.bottom};
        const RECT rcRootColumn = {rcN.left - 3 * 19, rcN.top, rcN.left - 2 * 19, rcN.bottom};
        int nBest = 0;
        for (int x = rcParentColumn.left; x < rcParentColumn.right; ++x)
            nBest = std::max(nBest, pic.Count(RECT{x, rcN.top, x + 1, rcN.bottom}, s_clrTreeTestLines));
        if (c.bParentSibling)
            EXPECT_GE(nBest, nHeight - 1) << "a line through the row";
        else
            EXPECT_EQ(nBest, 0);
        EXPECT_EQ(pic.Count(rcParentColumn, s_clrTreeTestLines), nBest) << "one vertical line, nothing else";
        EXPECT_EQ(pic.Count(rcRootColumn, s_clrTreeTestLines), 0);
    }
}

// A text value part is drawn only while the item's label has text.
TEST(TreePainting, EmptyLabelHidesTheValueText)
{
    for (const char* pszLabel : {"Name", ""}) {
        SCOPED_TRACE(pszLabel);
        TreeFixture f(0, {{"Wert", ""}});
        f.tree.SetItemText(f["Wert"], pszLabel);
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Wert"]);
        info.m_eValueKind = CExtTreeCtrl::ValueText;
        info.m_nValueWidth = 120;
        info.m_strValueText = "WWWWWW";
        TreeCtrlTestPicture pic(f.tree);
        const RECT rcValue = f.Part("Wert", CExtTreeCtrl::PartValue);
        ASSERT_GT(rcValue.right - rcValue.left, 100);
        const int nBackground = pic.Count(rcValue, pic.At(rcValue.left, rcValue.top));
        const int nAll = (rcValue.right - rcValue.left) * (rcValue.bottom - rcValue.top);
        if (*pszLabel != '\0') {
            EXPECT_GT(nAll - nBackground, 20) << "the value text is drawn";
        } else {
            EXPECT_EQ(nBackground, nAll) << "nothing but background";
        }
    }
}
