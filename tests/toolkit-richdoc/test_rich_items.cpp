// Items' computed state: styles and own rules on request and their reset, the display,
// visibility and ability queries, scrolled rectangles; the layout's clearing; element
// identifiers, embedded windows by name and the window-name hash map.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// root > div > span > "word"; every element with a rectangle set by the test.
struct ItemsTestDocument
{
    // Builds the chain from the root down, since each Add needs its parent to exist already. The
    // rectangles nest (span in div, div in root) and the word has its span's rectangle, so the
    // scrolling test can work out its expected numbers from these.
    ItemsTestDocument() : layout(nullptr, 0, 0)
    {
        pRoot = Add(nullptr, CExtRichContentItem::__RCI_ROOT, "");
        pDiv = Add(pRoot, CExtRichContentItem::__RCI_ELEMENT, "div");
        pSpan = Add(pDiv, CExtRichContentItem::__RCI_ELEMENT, "span");
        pWord = Add(pSpan, CExtRichContentItem::__RCI_TEXT, "word");
        pRoot->m_rcItem = { 0, 0, 200, 200 };
        pDiv->m_rcItem = { 10, 10, 110, 110 };
        pSpan->m_rcItem = { 20, 20, 60, 40 };
        pWord->m_rcItem = { 20, 20, 60, 40 };
        // The word is left out because it has no style of its own: its GetStyle answers the
        // span's, so the span's display covers both.
        for (CExtRichContentItem* p : { pRoot, pDiv, pSpan })
            p->GetStyle()->m_nDisplay = 1;
    }
    // Creates an item on the layout's heap list and hangs it under its parent. The layout member
    // has to be constructed first, as each item is given its address.
    CExtRichContentItem* Add(CExtRichContentItem* pParent, int nKind, const char* str)
    {
        CExtRichContentItem* p = new CExtRichContentItem(&layout, nKind);
        p->m_strText = str;
        layout.m_listItems.AddTail(p);
        // The root has no parent, so it is only listed in the layout and not linked to another
        // item.
        if (pParent != nullptr)
            CExtRichContentLayout::AppendChild(pParent, p);
        return p;
    }
    CExtRichContentLayout layout;
    CExtRichContentItem* pRoot;
    CExtRichContentItem* pDiv;
    CExtRichContentItem* pSpan;
    CExtRichContentItem* pWord;
};
} // namespace

// Reads the fields straight after construction, before any call that makes a style, an own rule or
// a table layout on request; such a call made earlier would spoil the null checks at the end.
TEST(RichItems, FreshItemFields)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    CExtRichContentItem item(&layout, CExtRichContentItem::__RCI_ELEMENT);
    // Both values are long so that sizes, flags and booleans of different types fit one table; the
    // field name is printed when a row fails.
    struct Case { const char* strField; long nActual; long nExpected; };
    const Case cases[] = {
        { "cell span x", item.Rare().m_sizeCellSpan.cx, 1 }, { "cell span y", item.Rare().m_sizeCellSpan.cy, 1 },
        { "child index", item.m_nChildIndex, -1 }, { "list number", item.Rare().m_nListNumber, -1 },
        { "marker width", item.Rare().m_nMarkerWidth, -1 }, { "min x", item.m_sizeMin.cx, -1 },
        { "min y", item.m_sizeMin.cy, -1 }, { "scroll tracking part", item.Rare().m_nScrollTrackingPart, -1 },
        { "measured x", item.m_sizeMeasured.cx, 0 }, { "scroll x", item.Rare().m_ptScroll.x, 0 },
        { "text flags", item.m_nTextFlags, 0 }, { "cache flags", item.m_nCacheFlags, 0 },
        { "rule merged", item.m_bRuleMerged, 0 }, { "style valid", item.m_bStyleValid, 0 },
        { "states", item.Rare().m_states.IsEmpty(), 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nActual, c.nExpected) << c.strField;
    EXPECT_EQ(item.m_pStyle, nullptr);
    EXPECT_EQ(item.m_pOwnRule, nullptr);
    EXPECT_EQ(item.m_pTableLayout, nullptr);

    // The layout's own defaults.
    EXPECT_EQ(std::string(layout.m_strTabText), "    ");
    EXPECT_EQ(layout.m_nLayoutFlags, 6);
    // The bucket count decides which keys share a chain; RichHashMap works out its expected
    // buckets with the same 17.
    EXPECT_EQ(layout.m_mapWindowIds.GetBucketCount(), 17u);
}

// First the creation on request, then the reset, which is run on the div so that the root shows
// that nothing above is touched and the span shows what recursion adds.
TEST(RichItems, StylesAndRulesOnRequestAndTheirReset)
{
    ItemsTestDocument doc;
    // A run answers its element's style; elements make their own once.
    EXPECT_EQ(doc.pWord->GetStyle(), doc.pSpan->GetStyle());
    // GetStyle was just called on the word, yet it still holds no style: a run borrows the
    // element's without storing the pointer.
    EXPECT_EQ(doc.pWord->m_pStyle, nullptr);
    EXPECT_NE(doc.pSpan->GetStyle(), doc.pDiv->GetStyle());
    EXPECT_EQ(doc.pSpan->GetStyle(), doc.pSpan->GetStyle());
    // The rule is made by the first call; the second has to give the same object, otherwise
    // settings written through the first pointer would be lost.
    CExtRichStyleRule* pRule = doc.pSpan->GetOwnRule();
    EXPECT_EQ(doc.pSpan->GetOwnRule(), pRule);

    // Puts all three elements in a state that a reset visibly changes: display 7, where a reset
    // gives 2, and both flags set. It also makes the styles and rules exist, so the checks below
    // can read m_pStyle and m_pOwnRule directly.
    auto dirty = [&doc]() {
        for (CExtRichContentItem* p : { doc.pRoot, doc.pDiv, doc.pSpan }) {
            p->GetStyle()->m_nDisplay = 7;
            p->m_bStyleValid = true;
            p->GetOwnRule()->m_nDisplay = 7;
            p->m_bRuleMerged = true;
        }
    };
    struct Case
    {
        const char* strName;
        bool bRecursive, bStyle, bRule;
        // expected per item root, div, span: style reset?, rule reset?
        bool arrStyleReset[3];
        bool arrRuleReset[3];
    };
    // In "both, subtree" the root keeps 7 and its flags, while the div and the span go back to 2
    // with flags cleared. In "nothing" recursion is on, but with neither part chosen no item
    // changes.
    const Case cases[] = {
        { "nothing", true, false, false, { false, false, false }, { false, false, false } },
        { "style of the div", false, true, false, { false, true, false }, { false, false, false } },
        { "rule of the div", false, false, true, { false, false, false }, { false, true, false } },
        { "both, subtree", true, true, true, { false, true, true }, { false, true, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // Needed before each case, because the one before it leaves reset values behind that would
        // pass for a reset made here.
        dirty();
        doc.pDiv->ResetComputedState(c.bRecursive, c.bStyle, c.bRule);
        CExtRichContentItem* arr[3] = { doc.pRoot, doc.pDiv, doc.pSpan };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(arr[i]->m_bStyleValid, !c.arrStyleReset[i]) << i;
            // Reads through the stored pointer, so the reset has to put the defaults into an
            // object that stays in place; dropping the object would leave a null pointer here.
            EXPECT_EQ(arr[i]->m_pStyle->m_nDisplay, c.arrStyleReset[i] ? 2 : 7) << i;
            EXPECT_EQ(arr[i]->m_bRuleMerged, !c.arrRuleReset[i]) << i;
            EXPECT_EQ(arr[i]->m_pOwnRule->m_nDisplay, c.arrRuleReset[i] ? 2 : 7) << i;
        }
    }
}

// Asks each question twice, for the span alone and with its ancestors checked. The difference
// between the two answers is what the last two rows are about.
TEST(RichItems, DisplayVisibilityAndAbilities)
{
    struct Case
    {
        const char* strName;
        int nDivDisplay, nDivVisibility;    // the ancestor
        int nSpanDisplay, nSpanVisibility, nSpanHover, nSpanFocus;
        // The "Checked" fields are the answers when the first argument is true, that is, when the
        // ancestors count too.
        bool bDisplayed, bDisplayedChecked, bShown, bShownChecked, bHover, bHoverChecked,
            bFocus, bFocusChecked;
    };
    // The span's own hidden state leaves it displayed but not shown. A hidden ancestor is
    // stricter: in "ancestor hidden" the checked IsDisplayed is false as well, while the unchecked
    // answers stay true. A hover value of 2 allows hovering and 1 forbids it; a focus value of 2
    // allows focus and 0 does not.
    const Case cases[] = {
        { "plain", 1, 0, 2, 0, 2, 0, true, true, true, true, true, true, false, false },
        { "focusable", 1, 0, 2, 0, 2, 2, true, true, true, true, true, true, true, true },
        { "display none", 1, 0, 0, 0, 2, 2, false, false, false, false, false, false, false, false },
        { "hidden", 1, 0, 2, 1, 2, 2, true, true, false, false, false, false, false, false },
        { "collapsed", 1, 0, 2, 2, 2, 2, true, true, false, false, false, false, false, false },
        { "no hover ability", 1, 0, 2, 0, 1, 2, true, true, true, true, false, false, true, true },
        { "ancestor hidden", 1, 1, 2, 0, 2, 2, true, false, true, false, true, false, true, false },
        { "ancestor not displayed", 0, 0, 2, 0, 2, 2, true, false, true, false, true, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // A new document for each case, so no style value is carried over from the row before.
        ItemsTestDocument doc;
        CExtRichStyleDescription& div = *doc.pDiv->GetStyle();
        div.m_nDisplay = c.nDivDisplay;
        div.m_nVisibility = c.nDivVisibility;
        CExtRichStyleDescription& span = *doc.pSpan->GetStyle();
        span.m_nDisplay = c.nSpanDisplay;
        span.m_nVisibility = c.nSpanVisibility;
        span.m_stateAbilities.m_nHover = c.nSpanHover;
        span.m_stateAbilities.m_nFocus = c.nSpanFocus;
        EXPECT_EQ(doc.pSpan->IsDisplayed(false), c.bDisplayed);
        EXPECT_EQ(doc.pSpan->IsDisplayed(true), c.bDisplayedChecked);
        EXPECT_EQ(doc.pSpan->IsShown(false), c.bShown);
        EXPECT_EQ(doc.pSpan->IsShown(true), c.bShownChecked);
        EXPECT_EQ(doc.pSpan->CanBeHovered(false, true), c.bHover);
        EXPECT_EQ(doc.pSpan->CanBeHovered(true, true), c.bHoverChecked);
        EXPECT_EQ(doc.pSpan->CanBeFocused(false), c.bFocus);
        EXPECT_EQ(doc.pSpan->CanBeFocused(true), c.bFocusChecked);
        // The word follows its element, but needs no hover ability of its own.
        EXPECT_EQ(doc.pWord->IsShown(false), c.bShown);
        // With the second argument false the hover ability is not asked for: in "no hover ability"
        // the span cannot be hovered but its word can.
        EXPECT_EQ(doc.pWord->CanBeHovered(false, false), c.bShown);
        // Holds even in the rows where the span is focusable, although the word answers the span's
        // style: focus belongs to elements, not to runs.
        EXPECT_FALSE(doc.pWord->CanBeFocused(false));
    }
    // Attributes and head items are never displayed.
    CExtRichContentLayout layout(nullptr, 0, 0);
    // Nothing is set on these items and they are not added to the layout, so they differ in their
    // kind alone.
    for (int nKind : { 3, 4, 5, 6, 7, 8, 11 }) {
        CExtRichContentItem item(&layout, nKind);
        EXPECT_FALSE(item.IsDisplayed(false)) << nKind;
    }
}

// The first half checks how far up the ancestors' scroll offsets are subtracted, the second how a
// rectangle is judged against the ancestors' rectangles.
TEST(RichItems, ScrolledRectanglesAndVisibilityThroughAncestors)
{
    ItemsTestDocument doc;
    doc.pRoot->RareForWrite().m_ptScroll = { 1, 2 };
    doc.pDiv->RareForWrite().m_ptScroll = { 5, 7 };
    doc.pSpan->RareForWrite().m_ptScroll = { 100, 100 };     // its own scroll moves only its children
    struct Case { const char* strName; int nDivPosition; int nSpanPosition; RECT rcSpan; RECT rcWord; };
    // In "static" the span loses the root's and the div's scroll, (1+5, 2+7) = (6, 9): 20,20
    // becomes 14,11. The word loses the span's 100,100 too and lands at -86,-89. An absolute or
    // fixed span stays at 20,20. With an absolute div the walk takes the div's 5,7 and stops
    // before the root's, giving 15,13.
    const Case cases[] = {
        { "static", 3, 3, { 14, 11, 54, 31 }, { -86, -89, -46, -69 } },
        { "span absolute", 3, 0, { 20, 20, 60, 40 }, { -80, -80, -40, -60 } },
        { "span fixed", 3, 1, { 20, 20, 60, 40 }, { -80, -80, -40, -60 } },
        { "div absolute: stops after it", 0, 3, { 15, 13, 55, 33 }, { -85, -87, -45, -67 } },
        { "span relative", 3, 2, { 14, 11, 54, 31 }, { -86, -89, -46, -69 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // Both positions are written in each round, because the rows share one document and its
        // scroll offsets.
        doc.pDiv->GetStyle()->m_nPosition = c.nDivPosition;
        doc.pSpan->GetStyle()->m_nPosition = c.nSpanPosition;
        RECT rc;
        doc.pSpan->GetScrolledRect(&rc);
        EXPECT_TRUE(::EqualRect(&rc, &c.rcSpan)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
        // The word's GetStyle answers the span's style, but an absolute span must not make the
        // word itself count as absolute: it is still moved by the span's scroll, from 20 to -80.
        doc.pWord->GetScrolledRect(&rc);
        EXPECT_TRUE(::EqualRect(&rc, &c.rcWord)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }

    // Inside, sticking out by a pixel, outside: the span against its scrolled ancestors.
    ItemsTestDocument geo;
    struct Geo { const char* strName; RECT rcSpan; bool bWhole; bool bPartial; };
    // The div spans 10 to 110, so a right edge of 111 is no longer wholly inside but still
    // overlaps. The span at 120 to 160 lies within the root's 200 and is refused by the div alone.
    const Geo geos[] = {
        { "inside", { 20, 20, 60, 40 }, true, true },
        { "one pixel out", { 20, 20, 111, 40 }, false, true },
        { "outside the div", { 120, 20, 160, 40 }, false, false },
        { "covers the div", { 0, 0, 150, 150 }, false, true },
    };
    for (const Geo& g : geos) {
        SCOPED_TRACE(g.strName);
        geo.pSpan->m_rcItem = g.rcSpan;
        EXPECT_EQ(geo.pSpan->IsVisibleThroughAncestors(false, false), g.bWhole);
        EXPECT_EQ(geo.pSpan->IsVisibleThroughAncestors(false, true), g.bPartial);
        // With the first argument true the answer is true for each of these rectangles, even the
        // one outside the div.
        EXPECT_TRUE(geo.pSpan->IsVisibleThroughAncestors(true, false));
    }
}

// Fills the containers by hand or by parsing, checks that they hold something, then clears.
// Without the checks beforehand, an empty result would prove nothing.
TEST(RichItems, ClearingALayout)
{
    struct Case { bool bFreeDocObjects; };
    // The expected state is the same for both values of the flag: whatever happens to the document
    // objects, the items, rules, lists and indexes are emptied.
    for (const Case& c : { Case{ true }, Case{ false } }) {
        SCOPED_TRACE(c.bFreeDocObjects);
        // Declared before the layout that links to it, so it is destroyed after it and the link
        // never outlives its target. Being on the stack, it may only be unlinked by Clear, not
        // deleted.
        CExtRichContentLayout sheet(nullptr, 0, 0);
        CExtRichContentLayout layout(nullptr, 0, 0);
        ASSERT_TRUE(layout.ParseHtml("<p id=x>a</p><style>p { color: red }</style>", true));
        layout.m_listLinkedLayouts.AddTail(&sheet);
        layout.GetRoot()->m_listChildren.GetHead()->SetId("x");
        layout.GetRoot()->m_listChildren.GetHead()->SetName("n");
        // The paint lists hold plain item pointers; if Clear left them, they would still name a
        // root the layout no longer has.
        layout.m_listPaintRelative.AddTail(layout.GetRoot());
        layout.m_listPaintWork2.AddTail(layout.GetRoot());
        ASSERT_FALSE(layout.IsEmpty());
        ASSERT_NE(layout.FindId("x"), nullptr);
        // The style element filled the rule map: Clear has something to empty.
        ASSERT_EQ(layout.m_mapRules.GetCount(), 1);
        ASSERT_NE(layout.FindRuleHolder("p"), nullptr);
        layout.Clear(c.bFreeDocObjects);
        EXPECT_TRUE(layout.IsEmpty());
        EXPECT_EQ(layout.m_mapRules.GetCount(), 0);
        EXPECT_EQ(layout.m_listHeadItems.GetCount(), 0);
        EXPECT_EQ(layout.m_listLinkedLayouts.GetCount(), 0);
        EXPECT_EQ(layout.m_listPaintRelative.GetCount(), 0);
        EXPECT_EQ(layout.m_listPaintWork2.GetCount(), 0);
        EXPECT_EQ(layout.FindId("x"), nullptr);
        EXPECT_EQ(layout.FindName("n"), nullptr);
        EXPECT_EQ(layout.GetRoot(), nullptr);
    }
    // Only rules make a layout not empty too.
    CExtRichContentLayout rules(nullptr, 0, 0);
    EXPECT_TRUE(rules.IsEmpty());
    // The result is not used: asking for the holder is enough to add one for this selector, unlike
    // FindRuleHolder, which serves as a plain check above.
    rules.GetRuleHolder("p");
    EXPECT_FALSE(rules.IsEmpty());
}

// Covers lookup, replacement, removal and duplicates. The rule to keep is that an item may remove
// an index entry only while the entry points to that item.
TEST(RichIdentifiers, IndexesOfIdsNamesAndUiIds)
{
    ItemsTestDocument doc;
    EXPECT_TRUE(doc.pDiv->SetId("Main"));
    EXPECT_TRUE(doc.pDiv->SetName("Form1"));
    EXPECT_TRUE(doc.pSpan->SetUiIdSrc("Src"));
    EXPECT_TRUE(doc.pSpan->SetUiIdDst("Dst"));
    struct Case { const char* strName; CExtRichContentItem* pFound; CExtRichContentItem* pExpected; };
    // All lookups run while the table is built, before any text changes. Ids and both ui-ids are
    // found in any letter case, names only as written, so "form1" misses "Form1". Empty and null
    // texts find nothing.
    const Case cases[] = {
        { "id as set", doc.layout.FindId("Main"), doc.pDiv },
        { "id in other case", doc.layout.FindId("mAIN"), doc.pDiv },
        { "name as set", doc.layout.FindName("Form1"), doc.pDiv },
        { "name in other case", doc.layout.FindName("form1"), nullptr },
        { "uiidsrc", doc.layout.FindUiIdSrc("SRC"), doc.pSpan },
        { "uiiddst", doc.layout.FindUiIdDst("dst"), doc.pSpan },
        { "empty id", doc.layout.FindId(""), nullptr },
        { "null name", doc.layout.FindName(nullptr), nullptr },
        { "unknown", doc.layout.FindId("other"), nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pFound, c.pExpected) << c.strName;
    // Only the index folds the case; the items give back the text exactly as it was set.
    EXPECT_EQ(std::string(doc.pDiv->GetId()), "Main");
    EXPECT_EQ(std::string(doc.pDiv->GetName()), "Form1");
    EXPECT_EQ(std::string(doc.pSpan->GetUiIdSrc()), "Src");
    EXPECT_EQ(std::string(doc.pSpan->GetUiIdDst()), "Dst");

    // A new id leaves no entry of the old one; a null id leaves none at all.
    EXPECT_TRUE(doc.pDiv->SetId("second"));
    EXPECT_EQ(doc.layout.FindId("main"), nullptr);
    EXPECT_EQ(doc.layout.FindId("SECOND"), doc.pDiv);
    // False here means that no entry was made, not that nothing happened: the old id is gone from
    // both the item and the index.
    EXPECT_FALSE(doc.pDiv->SetId(nullptr));
    EXPECT_TRUE(doc.pDiv->GetId().IsEmpty());
    EXPECT_EQ(doc.layout.FindId("second"), nullptr);
    EXPECT_EQ(doc.layout.m_mapIds.GetCount(), 0);
    // A later element with the same id takes the entry.
    doc.pDiv->SetName("same");
    doc.pSpan->SetName("same");
    EXPECT_EQ(doc.layout.FindName("same"), doc.pSpan);
    // An entry without an item is refused, so a found entry can be told from a missing one by its
    // pointer.
    EXPECT_FALSE(doc.layout.RegisterId("x", nullptr));
    // The element that does not hold the entry takes another text: the entry of the one that
    // holds it stays, for every kind of text.
    struct Kind { const char* strWhat; bool (CExtRichContentItem::*pfnSet)(LPCSTR);
                  CExtRichContentItem* (CExtRichContentLayout::*pfnFind)(LPCSTR) const; };
    const Kind kinds[] = {
        { "id", &CExtRichContentItem::SetId, &CExtRichContentLayout::FindId },
        { "name", &CExtRichContentItem::SetName, &CExtRichContentLayout::FindName },
        { "ui-id source", &CExtRichContentItem::SetUiIdSrc, &CExtRichContentLayout::FindUiIdSrc },
        { "ui-id target", &CExtRichContentItem::SetUiIdDst, &CExtRichContentLayout::FindUiIdDst },
    };
    for (const Kind& k : kinds) {
        EXPECT_TRUE((doc.pDiv->*k.pfnSet)("shared"));
        EXPECT_TRUE((doc.pSpan->*k.pfnSet)("shared"));
        ASSERT_EQ((doc.layout.*k.pfnFind)("shared"), doc.pSpan) << k.strWhat;
        // The div's old text is still "shared", but that entry now points to the span. Removing it
        // by text alone would make the span impossible to find.
        EXPECT_TRUE((doc.pDiv->*k.pfnSet)("own"));
        EXPECT_EQ((doc.layout.*k.pfnFind)("shared"), doc.pSpan) << k.strWhat;
        EXPECT_EQ((doc.layout.*k.pfnFind)("own"), doc.pDiv) << k.strWhat;
        // The holder itself moves its entry.
        EXPECT_TRUE((doc.pSpan->*k.pfnSet)("moved"));
        EXPECT_EQ((doc.layout.*k.pfnFind)("shared"), nullptr) << k.strWhat;
        EXPECT_EQ((doc.layout.*k.pfnFind)("moved"), doc.pSpan) << k.strWhat;
    }
}

// Follows one window through registration, attachment by id, detachment and destruction. Two
// mappings must agree at each step, name to window and window to name, along with the element's
// m_hWnd.
TEST(RichIdentifiers, EmbeddedWindowsByName)
{
    // A real window is needed, since the last part depends on the system knowing that the handle
    // has died. It is a popup without a parent and is never shown.
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "embedded", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    CExtRichContentLayout layout(nullptr, 0, 0);
    // Registered before the document: the element takes it up when its id comes.
    layout.SetEmbeddedWindow("EDIT1", hWnd);
    EXPECT_EQ(layout.GetEmbeddedWindow("edit1"), hWnd);
    // The name comes back in lower case although it was registered as "EDIT1"; this is why the id
    // "Edit1" below matches it.
    EXPECT_EQ(std::string(layout.GetEmbeddedWindowId(hWnd)), "edit1");
    ASSERT_TRUE(layout.ParseHtml("<div>a</div><p>b</p>", true));
    CExtRichContentItem* pDiv = layout.GetRoot()->m_listChildren.GetHead();
    pDiv->SetId("Edit1");
    EXPECT_EQ(pDiv->m_hWnd, hWnd);
    // The name index is another matter: names keep their case.
    pDiv->SetName("EDIT1");
    EXPECT_EQ(layout.FindName("edit1"), nullptr);

    // Detached by a null window: the name goes, the element loses it, and the handle's name
    // goes too (a handle given again to another window would map to a stale name).
    layout.SetEmbeddedWindow("edit1", nullptr);
    EXPECT_EQ(layout.GetEmbeddedWindow("edit1"), nullptr);
    EXPECT_EQ(pDiv->m_hWnd, nullptr);
    EXPECT_TRUE(layout.GetEmbeddedWindowId(hWnd).IsEmpty());

    // Again, then the window dies: looked up, it is gone; passing the dead handle drops its name.
    layout.SetEmbeddedWindow("edit1", hWnd);
    // The element kept its id when the window was detached, so registering the name again attaches
    // the window at once, without another SetId.
    EXPECT_EQ(pDiv->m_hWnd, hWnd);
    ::DestroyWindow(hWnd);
    EXPECT_EQ(layout.GetEmbeddedWindow("edit1"), nullptr);
    // A dead handle acts like a null one: the name, the element's handle and the reverse entry all
    // go. The handle serves here only as a value to look up.
    layout.SetEmbeddedWindow("edit1", hWnd);
    EXPECT_TRUE(layout.GetEmbeddedWindowId(hWnd).IsEmpty());
    EXPECT_EQ(pDiv->m_hWnd, nullptr);
    EXPECT_TRUE(layout.m_mapWindowIds.IsEmpty());
}

// The keys are plain numbers cast to handles, chosen for the bucket they fall in; no window call
// is made with them.
TEST(RichHashMap, ChainsBucketsAndRecycling)
{
    typedef CExtHashMapT<HWND, HWND, CString, CString> HashMapTest;
    HashMapTest map;
    struct Bucket { UINT_PTR nKey; UINT nBucket; };
    // The low four bits are dropped and the rest is taken modulo 17: 0xF gives 0, 0x110 gives 17
    // and so bucket 0, 0x120 gives 18 and so 1, 0x2A0 gives 42 and so 8.
    const Bucket buckets[] = { { 0x0, 0 }, { 0xF, 0 }, { 0x10, 1 }, { 0x110, 0 }, { 0x120, 1 }, { 0x2A0, 8 } };
    for (const Bucket& b : buckets)
        EXPECT_EQ(map.BucketOf(reinterpret_cast<HWND>(b.nKey)), b.nBucket) << b.nKey;

    // A new key reads as an empty string.
    EXPECT_TRUE(map.LookupOrAdd(reinterpret_cast<HWND>(0x110)).IsEmpty());
    // Reading through LookupOrAdd has already added the key, so the count is 1 without any
    // assignment.
    EXPECT_EQ(map.GetCount(), 1);
    // 45 more keys: more than four blocks, many in one chain.
    for (UINT_PTR i = 1; i <= 45; ++i) {
        CString str;
        str.Format("w%u", static_cast<unsigned>(i));
        // Each key is a multiple of 0x110, which is 17 after the shift, so they all fall in bucket
        // 0 and form one long chain. The assignment works because the call returns the stored
        // value by reference.
        map.LookupOrAdd(reinterpret_cast<HWND>(i * 0x110)) = str;
    }
    // 45 and not 46: the first key, 0x110, was already there, and its empty string was overwritten
    // by "w1".
    EXPECT_EQ(map.GetCount(), 45);
    for (UINT_PTR i = 1; i <= 45; ++i) {
        CString str, strExpected;
        strExpected.Format("w%u", static_cast<unsigned>(i));
        ASSERT_TRUE(map.Lookup(reinterpret_cast<HWND>(i * 0x110), str)) << i;
        EXPECT_EQ(std::string(str), std::string(strExpected));
    }
    // Removing every other key, then adding again, reuses nodes and keeps the rest.
    for (UINT_PTR i = 2; i <= 45; i += 2)
        EXPECT_TRUE(map.RemoveKey(reinterpret_cast<HWND>(i * 0x110)));
    EXPECT_FALSE(map.RemoveKey(reinterpret_cast<HWND>(2 * 0x110)));
    // The even numbers from 2 to 44 are 22 keys, which leaves 45 - 22 = 23. The failed second
    // removal above must not lower the count.
    EXPECT_EQ(map.GetCount(), 23);
    // 0x7 falls in bucket 0 too, so the new node joins the very chain that was just thinned out.
    map.LookupOrAdd(reinterpret_cast<HWND>(0x7)) = "new";
    CString str;
    // Key 3 stood between two removed ones, so finding it shows that the chain was joined up again
    // around the gaps.
    EXPECT_TRUE(map.Lookup(reinterpret_cast<HWND>(3 * 0x110), str));
    EXPECT_EQ(std::string(str), "w3");
    EXPECT_FALSE(map.Lookup(reinterpret_cast<HWND>(4 * 0x110), str));
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup(reinterpret_cast<HWND>(3 * 0x110), str));
    // RemoveAll must leave a map that can still take keys, not only one that reads as empty.
    map.LookupOrAdd(reinterpret_cast<HWND>(0x20)) = "after";
    EXPECT_TRUE(map.RemoveKey(reinterpret_cast<HWND>(0x20)));
    EXPECT_TRUE(map.IsEmpty());
}
