// Style-sheet selectors: rule holders by key, pseudo-class variants, applying a sheet's
// rules to an element in cascade order, state sensitivity; the style-sheet parser.
#include "richdoc_test_util.h"

#include "ExtRichPropertyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The declarations of a rule holder: "name=value,value" per declaration, in order (kept
// as text or split, as the engine reads them).
std::vector<std::string> SelectorTestDeclarations(CExtRichContentItem* pHolder)
{
    std::vector<std::string> v;
    RichForEachDeclaration(pHolder, [&](CExtRichContentItem* pDecl) {
        std::string s = std::string(pDecl->m_strText) + "=";
        bool bFirst = true;
        for (const std::string& strValue : RichDocTexts(pDecl->m_listAttributes)) {
            s += (bFirst ? "" : ",") + strValue;
            bFirst = false;
        }
        v.push_back(s);
        return true;
    });
    return v;
}

// A rule holder whose collected rule the test writes itself.
void SelectorTestSetRule(CExtRichContentItem* pHolder, int nDisplay, COLORREF clrText)
{
    CExtRichStyleRule* pRule = pHolder->GetOwnRule();
    pRule->m_nDisplay = nDisplay;
    pRule->m_clrText = clrText;
    pHolder->m_bRuleMerged = true;
}

CExtRichContentItem* SelectorTestElement(CExtRichContentLayout& layout, const char* strTag)
{
    CExtRichContentItem* p = new CExtRichContentItem(&layout, CExtRichContentItem::__RCI_ELEMENT);
    p->m_strText = strTag;
    layout.m_listItems.AddTail(p);
    return p;
}

const COLORREF s_clrSelectorNone = static_cast<COLORREF>(-1);
} // namespace

TEST(RichSelectors, KeysVariantsAndRefusals)
{
    CExtRichContentLayout sheet(nullptr, 0, 0);
    CExtRichContentItem* pWarn = sheet.GetRuleHolder(" .Warning ");
    ASSERT_NE(pWarn, nullptr);
    EXPECT_EQ(sheet.GetRuleHolder("warning"), pWarn);
    EXPECT_EQ(sheet.GetRuleHolder("\t'WARNING'\r\n"), pWarn);
    EXPECT_EQ(sheet.FindRuleHolder("Warning."), pWarn);
    EXPECT_EQ(pWarn->m_nKind, CExtRichContentItem::__RCI_RULE_HOLDER);
    EXPECT_EQ(sheet.m_mapRules.GetCount(), 1);
    EXPECT_EQ(sheet.m_listItems.GetCount(), 0);     // a base holder is only in the map

    struct Case { const char* strSelector; bool bNull; const char* strBase; std::vector<int> entries; };
    const Case cases[] = {
        { ":hover", true, "", {} },
        { "a:unknown", true, "a", {} },
        { "", true, "", {} },
        { " . ", true, "", {} },
        { "a:hover", false, "a", { 9 } },
        { "A:HOVER", false, "a", { 9 } },
        { "a:visited:hover", false, "a", { 13, 9 } },
        { "a::focus", false, "a", { 7 } },
        { "a:selection", false, "a", { 8 } },
        { "a:selected:nosuch", false, "a", { 8 } },
        { "q:before", false, "q", { 1 } },
        { "p:first-line", false, "p", { 4 } },
        { "p:first-line:hover", false, "p", { 9 } },
        { "td:disabled", false, "td", { 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strSelector);
        const INT_PTR nItems = sheet.m_listItems.GetCount();
        CExtRichContentItem* pVariant = sheet.GetRuleHolder(c.strSelector);
        if (c.bNull) {
            EXPECT_EQ(pVariant, nullptr);
            EXPECT_EQ(sheet.m_listItems.GetCount(), nItems);
            continue;
        }
        ASSERT_NE(pVariant, nullptr);
        CExtRichContentItem* pBase = sheet.FindRuleHolder(c.strBase);
        ASSERT_NE(pBase, nullptr);
        EXPECT_NE(pVariant, pBase);
        EXPECT_EQ(pBase->Rare().m_listVariants.GetTail(), pVariant);
        EXPECT_EQ(sheet.m_listItems.GetTail(), pVariant);
        EXPECT_EQ(sheet.m_listItems.GetCount(), nItems + 1);
        state_info_t expected;
        for (int i : c.entries)
            expected.Entry(i) = 2;
        for (int i = 0; i < state_info_t::__ENTRY_COUNT; ++i)
            EXPECT_EQ(pVariant->Rare().m_states.Entry(i), expected.Entry(i)) << "entry " << i;
    }
    // "a:unknown" still made the base holder; a second "a:hover" is a second variant.
    CExtRichContentItem* pA = sheet.FindRuleHolder("a");
    const INT_PTR nVariants = pA->Rare().m_listVariants.GetCount();
    CExtRichContentItem* pAgain = sheet.GetRuleHolder("a:hover");
    EXPECT_EQ(pA->Rare().m_listVariants.GetCount(), nVariants + 1);
    EXPECT_EQ(pA->Rare().m_listVariants.GetTail(), pAgain);
    EXPECT_EQ(sheet.FindRuleHolder(""), nullptr);
    EXPECT_EQ(sheet.FindRuleHolder(nullptr), nullptr);
    EXPECT_EQ(sheet.FindRuleHolder("b"), nullptr);

    // Clearing deletes base holders and variants alike.
    sheet.Clear(true);
    EXPECT_TRUE(sheet.IsEmpty());
}

TEST(RichSelectors, ApplyingASheetsRulesToAnElement)
{
    CExtRichContentLayout sheet(nullptr, 0, 0);
    SelectorTestSetRule(sheet.GetRuleHolder("a"), 1, s_clrSelectorNone);
    SelectorTestSetRule(sheet.GetRuleHolder("a:hover"), 2, RGB(255, 0, 0));
    SelectorTestSetRule(sheet.GetRuleHolder("a:hover"), 2, RGB(0, 0, 255));
    SelectorTestSetRule(sheet.GetRuleHolder("a:visited:hover"), 7, s_clrSelectorNone);
    CExtRichContentItem* pBefore = sheet.GetRuleHolder("a:before");
    SelectorTestSetRule(pBefore, 2, s_clrSelectorNone);
    pBefore->GetOwnRule()->m_strContentBefore = "*";

    CExtRichContentLayout doc(nullptr, 0, 0);
    CExtRichContentItem* pA = SelectorTestElement(doc, "A");
    struct Case { const char* strName; std::vector<int> states; int nDisplay; COLORREF clrText; };
    const Case cases[] = {
        { "plain", {}, 1, s_clrSelectorNone },
        // both hover variants, in the order they were made
        { "hovered", { 9 }, 1, RGB(0, 0, 255) },
        { "visited and hovered", { 9, 13 }, 7, RGB(0, 0, 255) },
        { "visited only", { 13 }, 1, s_clrSelectorNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        pA->RareForWrite().m_states.Empty();
        for (int i : c.states)
            pA->RareForWrite().m_states.Entry(i) = 2;
        CExtRichStyleRule rule;
        sheet.ApplyRulesForSelector(pA, nullptr, rule, nullptr);
        EXPECT_EQ(rule.m_nDisplay, c.nDisplay);
        EXPECT_EQ(rule.m_clrText, c.clrText);
        EXPECT_EQ(std::string(rule.m_strContentBefore), "*");     // ":before" matches always
    }
    // An explicit key; a key with no holder; no item.
    CExtRichStyleRule rule;
    rule.m_nDisplay = 9;
    sheet.ApplyRulesForSelector(pA, "b", rule, nullptr);
    EXPECT_EQ(rule.m_nDisplay, 9);
    sheet.ApplyRulesForSelector(nullptr, "a", rule, nullptr);
    EXPECT_EQ(rule.m_nDisplay, 9);
    sheet.ApplyRulesForSelector(pA, "A", rule, nullptr);
    EXPECT_EQ(rule.m_nDisplay, 1);
}

TEST(RichSelectors, LinkedSheetsInCascadeOrderAndStateSensitivity)
{
    CExtRichContentLayout sheet1(nullptr, 0, 0), sheet2(nullptr, 0, 0);
    SelectorTestSetRule(sheet1.GetRuleHolder("p"), 1, RGB(1, 1, 1));
    SelectorTestSetRule(sheet2.GetRuleHolder("p"), 2, RGB(2, 2, 2));
    SelectorTestSetRule(sheet2.GetRuleHolder("p:focus"), 2, s_clrSelectorNone);
    SelectorTestSetRule(sheet1.GetRuleHolder("warn:hover"), 2, s_clrSelectorNone);

    CExtRichContentLayout doc(nullptr, 0, 0);
    doc.m_listLinkedLayouts.AddTail(&sheet1);
    doc.m_listLinkedLayouts.AddTail(&sheet2);
    CExtRichContentItem* pP = SelectorTestElement(doc, "p");

    // An element with attributes collects its declarations once: a changed sheet is not read
    // again until the rule is reset. One without attributes keeps no rule of its own and reads
    // the sheets at every collection.
    struct Case { const char* strName; bool bAttribute; int nAgain; };
    const Case cases[] = {
        { "with an attribute", true, 1 },
        { "without attributes", false, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        sheet1.FindRuleHolder("p")->GetOwnRule()->m_nDisplay = 1;
        CExtRichContentItem* pElement = SelectorTestElement(doc, "p");
        if (c.bAttribute) {
            CExtRichContentItem* pTitle = new CExtRichContentItem(&doc, CExtRichContentItem::__RCI_ATTRIBUTE, pElement);
            pTitle->m_strText = "title";
            pTitle->m_strValue = "t";
            pElement->m_listAttributes.AddTail(pTitle);
        }
        // The second sheet's display 2 equals the unset value: the first sheet's block stays.
        CExtRichStyleRule rule;
        pElement->MergeRules(rule, nullptr);
        EXPECT_EQ(rule.m_nDisplay, 1);
        EXPECT_EQ(rule.m_clrText, RGB(2, 2, 2));
        EXPECT_EQ(pElement->m_pOwnRule != nullptr, c.bAttribute);
        sheet1.FindRuleHolder("p")->GetOwnRule()->m_nDisplay = 7;
        CExtRichStyleRule again;
        pElement->MergeRules(again, nullptr);
        EXPECT_EQ(again.m_nDisplay, c.nAgain);
        EXPECT_EQ(again.m_clrText, RGB(2, 2, 2));
        pElement->ResetComputedState(false, false, true);
        CExtRichStyleRule fresh;
        pElement->MergeRules(fresh, nullptr);
        EXPECT_EQ(fresh.m_nDisplay, 7);
    }

    state_info_t focus, hover, none;
    focus.m_nFocus = 2;
    hover.m_nHover = 2;
    EXPECT_TRUE(pP->IsStateSensitive(focus));
    EXPECT_FALSE(pP->IsStateSensitive(hover));
    EXPECT_FALSE(pP->IsStateSensitive(none));
    // Through a class key.
    pP->m_pClassNames = new CStringList;
    pP->m_pClassNames->AddTail("warn");
    EXPECT_TRUE(pP->IsStateSensitive(hover));
    EXPECT_TRUE(sheet1.HasStateStyle(pP, hover));
    EXPECT_FALSE(sheet2.HasStateStyle(pP, hover));
    doc.ClearLinkedLayouts();
    EXPECT_FALSE(pP->IsStateSensitive(focus));
}

TEST(RichStyleSheets, RuleSetsIntoRuleHolders)
{
    struct Case
    {
        const char* strSheet;
        std::vector<std::pair<std::string, std::vector<std::string>>> holders;
    };
    const Case cases[] = {
        { "p, H1 { color: red }", { { "p", { "color=red" } }, { "h1", { "color=red" } } } },
        { "p { color: red } /* h1 { color: blue } */ h2 { margin: 0 }",
          { { "p", { "color=red" } }, { "h1", {} }, { "h2", { "margin=0" } } } },
        { "p { color: red } /* h1 { color: blue } h2 { margin: 0 }",
          { { "p", { "color=red" } }, { "h1", {} }, { "h2", {} } } },
        { "p { font-family: \"Courier New\", serif }", { { "p", { "font-family=\"Courier New\",serif" } } } },
        { "p { color: red } -->", { { "p", { "color=red" } } } },
        { "--> p { color: red }", { { "p", { "color=red" } } } },
        { "p {} h1 { }", { { "p", {} }, { "h1", {} } } },
        { "{ color: red } p", { { "p", {} } } },
        { "p { color: red", { { "p", {} } } },
        { "p { a { color: red } } h1 { x: y }", { { "p", { "a  color=red" } }, { "h1", { "x=y" } } } },
        { "p { color: red } p { margin: 0 }", { { "p", { "color=red", "margin=0" } } } },
        // a list shares one block; a holder listed twice has it twice
        { "a, B, a { color: red; margin: 0 1px }",
          { { "a", { "color=red", "margin=0,1px", "color=red", "margin=0,1px" } },
            { "b", { "color=red", "margin=0,1px" } } } },
        // a backslash before a quote ends the tag's quoted value: the tag parser stops at the
        // "=" of no name, and the block declares nothing; the next one reads as ever
        { "p { x: \\\" =y; color: red } p, h1 { margin: 0 }", { { "p", { "margin=0" } }, { "h1", { "margin=0" } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strSheet);
        CExtRichContentLayout sheet(nullptr, 0, 0);
        EXPECT_TRUE(sheet.ParseStyleSheetText(c.strSheet, true));
        EXPECT_EQ(sheet.GetDocFormat(), 2);
        for (const auto& h : c.holders) {
            SCOPED_TRACE(h.first);
            CExtRichContentItem* pHolder = sheet.FindRuleHolder(h.first.c_str());
            if (h.second.empty()) {
                EXPECT_TRUE(pHolder == nullptr || SelectorTestDeclarations(pHolder).empty());
                continue;
            }
            ASSERT_NE(pHolder, nullptr);
            EXPECT_EQ(SelectorTestDeclarations(pHolder), h.second);
            EXPECT_EQ(std::string(pHolder->m_strText), h.first);
        }
    }
}

TEST(RichStyleSheets, StyleElementsReachTheSheet)
{
    CExtRichContentLayout doc(nullptr, 0, 0);
    EXPECT_TRUE(doc.ParseHtml("<style><!-- a:hover { color: red } --></style><a>x</a>", true));
    // The variant the sheet made stays out of the tree (it would have opened an element
    // taking in everything after it).
    EXPECT_EQ(RichDocDumpTree(doc), "root[style[ a:hover { color: red } -->], a[x]]");
    CExtRichContentItem* pA = doc.FindRuleHolder("a");
    ASSERT_NE(pA, nullptr);
    ASSERT_EQ(pA->Rare().m_listVariants.GetCount(), 1);
    CExtRichContentItem* pHover = pA->Rare().m_listVariants.GetHead();
    EXPECT_EQ(pHover->Rare().m_states.m_nHover, 2);
    EXPECT_EQ(SelectorTestDeclarations(pHover), (std::vector<std::string>{ "color=red" }));
    EXPECT_TRUE(SelectorTestDeclarations(pA).empty());
    // The sheet adds to the rules already there.
    doc.ParseStyleSheet("b { color: blue }");
    EXPECT_NE(doc.FindRuleHolder("a"), nullptr);
    EXPECT_NE(doc.FindRuleHolder("b"), nullptr);
}

// The rule map's table grows with the sheet: its chains stay a few entries long (at its first
// size, 100,000 selectors made chains of thousands, and every lookup walked one).
TEST(RichStyleSheets, TheRuleMapGrowsWithTheSheet)
{
    struct Case { int nSelectors; bool bOneList; };
    const Case cases[] = { { 10, false }, { 1000, false }, { 20000, true }, { 20000, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nSelectors) + (c.bOneList ? " in one list" : " in rule sets"));
        std::string strSheet;
        for (int i = 0; i < c.nSelectors; ++i)
            strSheet += "s" + std::to_string(i) + (c.bOneList ? "," : "{color:red}");
        if (c.bOneList)
            strSheet += "{color:red}";
        CExtRichContentLayout sheet(nullptr, 0, 0);
        sheet.ParseStyleSheetText(strSheet.c_str(), true);
        ASSERT_EQ(sheet.m_mapRules.GetCount(), c.nSelectors);
        EXPECT_LE(sheet.m_mapRules.GetCount(), 2 * static_cast<INT_PTR>(sheet.m_mapRules.GetHashTableSize()));
        // Every holder found, each with the one block.
        for (int i = 0; i < c.nSelectors; i += c.nSelectors / 10 + 1) {
            CExtRichContentItem* pHolder = sheet.FindRuleHolder(("s" + std::to_string(i)).c_str());
            ASSERT_NE(pHolder, nullptr);
            EXPECT_EQ(SelectorTestDeclarations(pHolder), (std::vector<std::string>{ "color=red" }));
        }
    }
}

namespace {
// Two copies of one HTML document: the first merges each holder with its matching variants
// once per states and reuses that, the second merges every variant again for every element.
struct VariantMergeDocs
{
    explicit VariantMergeDocs(const std::string& strHtml)
        : reused(strHtml.c_str(), __EXT_RICH_TEXT_HTML, 0), oneByOne(strHtml.c_str(), __EXT_RICH_TEXT_HTML, 0)
    {
        oneByOne.m_bReuseVariantMerges = false;
        // Styled once: the ids are read with the attributes.
        for (CExtRichContentLayout* p : { &reused, &oneByOne }) {
            p->LinkStyleSheets();
            p->ComputeStyles(nullptr, true, true);
        }
    }
    // The entries (state_info_t) set to 2 on the element of each id, in both copies.
    void SetStates(const char* strId, const std::vector<int>& entries)
    {
        for (CExtRichContentLayout* p : { &reused, &oneByOne }) {
            CExtRichContentItem* pItem = p->FindId(strId);
            ASSERT_NE(pItem, nullptr) << strId;
            pItem->RareForWrite().m_states.Empty();
            for (int i : entries)
                pItem->RareForWrite().m_states.Entry(i) = 2;
        }
    }
    // Rules collected again from the sheets, styles computed again.
    void Compute()
    {
        for (CExtRichContentLayout* p : { &reused, &oneByOne }) {
            p->GetRoot()->ResetComputedState(true, true, true);
            p->ComputeStyles(nullptr, true, true);
        }
    }
    // Every element of the two copies, in document order, has the same computed style and
    // abilities; the number of elements compared.
    int ExpectSameStyles() const
    {
        int nElements = 0;
        const CExtRichContentItem* a = reused.GetRoot();
        const CExtRichContentItem* b = oneByOne.GetRoot();
        for (; a != nullptr && b != nullptr; a = a->GetNextInDocument(), b = b->GetNextInDocument()) {
            if (!a->IsElement())
                continue;
            ++nElements;
            CExtRichContentItem* pA = const_cast<CExtRichContentItem*>(a);
            CExtRichContentItem* pB = const_cast<CExtRichContentItem*>(b);
            const CExtRichContentItem* pId = pA->FindAttribute("id");
            SCOPED_TRACE(std::string(a->m_strText) + " " + (pId != nullptr ? std::string(pId->m_strValue) : std::string()));
            EXPECT_EQ(pA->GetStyle()->Compare(*pB->GetStyle()), 0);
            for (int i = 0; i < state_info_t::__ENTRY_COUNT; ++i)
                EXPECT_EQ(pA->GetStyle()->m_stateAbilities.Entry(i), pB->GetStyle()->m_stateAbilities.Entry(i)) << i;
        }
        EXPECT_TRUE(a == nullptr && b == nullptr);
        return nElements;
    }
    const CExtRichStyleDescription& Style(const char* strId)
    {
        CExtRichContentItem* p = reused.FindId(strId);
        EXPECT_NE(p, nullptr) << strId;
        return p != nullptr ? *p->GetStyle() : CExtRichStyleDescription::GetDefault();
    }
    CExtRichContentLayout reused;
    CExtRichContentLayout oneByOne;
};
} // namespace

// A holder's rule merged with the variants that match an element's states is kept and merged
// in one step: the styles are those of merging each variant for each element, whatever the
// states, the order of overlapping variants, the parent's size (em) and the fields the first
// declaration keeps; a sheet that gains a variant is read again.
TEST(RichSelectors, KeptVariantMergesStyleAsEachVariantMergedInTurn)
{
    const std::string strHtml =
        "<html><style>"
        "a { color: red; background-image: url(x.png); ui-sb-type: 2 }"
        "a:hover { color: blue; font-size: 1.5em; ui-dock: top }"
        "a:hover { text-decoration: underline; display: block; ui-dock: left }"
        "a:visited { color: green; background-image: none; line-height: normal; ui-sb-type: 3 }"
        "a:visited:hover { border-left-color: #020202; font-weight: bold; ui-sb-type: 1 }"
        "a:before { content: 'x' }"
        "a:focus { margin-left: 4px; word-spacing: 3px; background-image: url(f.png); ui-can-be-hovered: no }"
        "a:hover:focus { word-spacing: -2px; padding: 2px; line-height: 5px }"
        ".k { color: olive } .k:hover { font-size: 80% } .k:after { content: 'y' } .k:active { display: none }"
        "</style>"
        "<div style='font-size: 10px'><a id=a1>1</a><a id=a2>2</a><a id=a3 class=k>3</a><a id=a4>4</a>"
        "<a id=a5>5</a><a id=a6>6</a></div>"
        "<div style='font-size: 20px'><a id=b1>1</a><a id=b2>2</a><a id=b3 class=k>3</a><a id=b4>4</a>"
        "<span class=k id=b5>5</span><a id=b6>6</a><a id=b7>7</a></div></html>";
    VariantMergeDocs docs(strHtml);
    // Entries: 6 active, 7 focus, 9 hover, 13 visited.
    const struct { const char* strId; std::vector<int> entries; } states[] = {
        { "a1", { 9 } }, { "a2", {} }, { "a3", { 9, 6 } }, { "a4", { 13, 9 } }, { "a5", { 7 } },
        { "a6", { 13 } }, { "b1", { 9 } }, { "b2", { 13 } }, { "b3", { 7, 9 } }, { "b4", { 9, 7, 13 } },
        { "b5", { 6 } }, { "b6", {} }, { "b7", { 7 } },
    };
    for (const auto& s : states)
        docs.SetStates(s.strId, s.entries);
    // The second pass finds every merge kept by the first.
    for (int nPass = 0; nPass < 2; ++nPass) {
        SCOPED_TRACE(nPass);
        docs.Compute();
        // root, html, two div, 13 elements with ids (the style element is a head item)
        EXPECT_EQ(docs.ExpectSameStyles(), 17);
        // As the sheet says, in its order.
        EXPECT_EQ(docs.Style("a2").m_clrText, RGB(255, 0, 0));
        EXPECT_EQ(docs.Style("b6").m_clrText, RGB(255, 0, 0));
        EXPECT_EQ(docs.Style("a1").m_clrText, RGB(0, 0, 255));
        EXPECT_EQ(docs.Style("a1").m_font.m_lf.lfHeight, -15);
        EXPECT_EQ(docs.Style("b1").m_font.m_lf.lfHeight, -30);
        EXPECT_EQ(docs.Style("a4").m_clrText, RGB(0, 128, 0));
        EXPECT_EQ(docs.Style("a4").m_font.m_lf.lfWeight, 700);
        EXPECT_NE(docs.Style("a6").m_font.m_lf.lfWeight, 700);
        EXPECT_EQ(docs.Style("b3").m_clrText, RGB(128, 128, 0));
        EXPECT_EQ(docs.Style("a5").m_rcMargin.left, 4);
        EXPECT_EQ(docs.Style("a2").m_rcMargin.left, 0);
    }
    // A variant added to the sheet reaches the elements it matches at the next computation.
    for (CExtRichContentLayout* p : { &docs.reused, &docs.oneByOne })
        p->ParseStyleSheet("a:visited { color: #030303 }");
    docs.Compute();
    docs.ExpectSameStyles();
    EXPECT_EQ(docs.Style("b2").m_clrText, RGB(3, 3, 3));
    EXPECT_EQ(docs.Style("a4").m_clrText, RGB(3, 3, 3));
    EXPECT_EQ(docs.Style("a1").m_clrText, RGB(0, 0, 255));
}

// A document made of one part repeated, each with a sheet of generated content for every
// image: every image matches the variants of all parts (thousands in a long document). The
// styles are the same as with each variant merged for each image.
TEST(RichSelectors, RepeatedGeneratedContentSheetsStyleAsEachVariantMergedInTurn)
{
    const std::string strUnit =
        "<style>img:before { content: \"ab\" } img:after { content: \"c\" } img:hover { width: 3px }</style>"
        "<div style='width:30px;text-align:center'>x<nobr>y<img src=x style='padding:2px;height:9px'>"
        "<img src=x style='width:4px'></nobr><div style='float:left;width:5px;height:5px'></div>z "
        "<img src=x style='white-space:nowrap'><img id=h src=x></div>";
    std::string strHtml;
    for (int i = 0; i < 150; ++i)
        strHtml += strUnit;
    VariantMergeDocs docs(strHtml);
    CExtRichContentItem* pHolder = docs.reused.FindRuleHolder("img");
    ASSERT_NE(pHolder, nullptr);
    EXPECT_EQ(pHolder->Rare().m_listVariants.GetCount(), 450);
    docs.SetStates("h", { 9 });
    docs.Compute();
    // the root, and per part two div, nobr and four img
    EXPECT_EQ(docs.ExpectSameStyles(), 1 + 150 * 7);
    EXPECT_EQ(std::string(docs.Style("h").m_strContentBefore), "ab");
    EXPECT_EQ(std::string(docs.Style("h").m_strContentAfter), "c");
    EXPECT_EQ(docs.Style("h").m_sizeExplicit.cx, 3);
}
