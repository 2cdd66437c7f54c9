// Hostile-input runs of the rich documents' style-sheet parser, over sheets with every
// selector form (tags, classes, tag.class, each pseudo-class and pairs of them, comma
// lists), comments, "-->", quoted values and unbalanced braces.
//
// The verdict: every key of the rule map is non-empty, lower case, without a colon and
// trimmed of blanks, quotes and full stops, and holds a base rule holder (kind 6, no
// parent); every item of the layout's list is a variant holder listed under exactly one
// base holder, and every variant of a base holder is in the layout's list.
#include <gtest/gtest.h>

#include "ExtRichContentLayout.h"
#include "FuzzEngine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace telv_fuzz;

namespace
{
std::string CheckRichSheet(const CExtRichContentLayout& layout)
{
    std::vector<const CExtRichContentItem*> items;
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = layout.m_listItems.GetNext(pos);
        if (p->m_nKind != CExtRichContentItem::__RCI_RULE_HOLDER)
            return "an item that is no rule holder";
        items.push_back(p);
    }
    std::sort(items.begin(), items.end());
    if (std::adjacent_find(items.begin(), items.end()) != items.end())
        return "an item listed twice";
    size_t nVariants = 0;
    for (POSITION pos = layout.m_mapRules.GetStartPosition(); pos != nullptr;) {
        CString strKey;
        void* pValue = nullptr;
        layout.m_mapRules.GetNextAssoc(pos, strKey, pValue);
        const std::string key(strKey);
        if (key.empty())
            return "an empty key";
        if (key.find(':') != std::string::npos)
            return "a key with a colon: " + key;
        if (std::any_of(key.begin(), key.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
            return "a key not in lower case: " + key;
        static const char* const strTrimmed = " \t\r\n'\".";
        if (std::strchr(strTrimmed, key.front()) != nullptr || std::strchr(strTrimmed, key.back()) != nullptr)
            return "a key not trimmed: [" + key + "]";
        const CExtRichContentItem* pBase = static_cast<const CExtRichContentItem*>(pValue);
        if (pBase == nullptr || pBase->m_nKind != CExtRichContentItem::__RCI_RULE_HOLDER || pBase->m_pParent != nullptr)
            return "a key without a base rule holder";
        if (std::binary_search(items.begin(), items.end(), pBase))
            return "a base holder in the item list";
        if (layout.FindRuleHolder(key.c_str()) != pBase)
            return "a key that does not find its own holder";
        for (POSITION p2 = pBase->m_listVariants.GetHeadPosition(); p2 != nullptr;) {
            const CExtRichContentItem* pVariant = pBase->m_listVariants.GetNext(p2);
            if (!std::binary_search(items.begin(), items.end(), pVariant))
                return "a variant the layout does not own";
            if (pVariant->m_states.IsEmpty())
                return "a variant without a required state";
            ++nVariants;
        }
    }
    // Every item is some base holder's variant, and no variant is under two holders.
    if (nVariants != items.size())
        return "variants and items disagree: " + std::to_string(nVariants) + " and " + std::to_string(items.size());
    return std::string();
}

Verdict RunRichCss(const Bytes& input)
{
    const std::string text(input.begin(), input.end());
    CExtRichContentLayout layout(nullptr, 0, 0);
    if (!layout.ParseStyleSheetText(text.c_str(), true))
        return Verdict::Fault("a style sheet reported as failed");
    if (layout.GetDocFormat() != 2)
        return Verdict::Fault("a style sheet that is no style sheet document");
    const std::string strFault = CheckRichSheet(layout);
    if (!strFault.empty())
        return Verdict::Fault(strFault);
    return Verdict::Loaded();
}

Target RichCssTarget()
{
    Target t;
    t.name = "rich-css";
    t.text = true;
    static const char* const seeds[] = {
        "p, H1 { color: red }  .Warning { font-weight: bold } td.num { text-align: right }",
        "a:hover { color: red } a:visited:hover { color: blue } a::focus { x: y } q:before { content: '\"' }",
        "a:active, a:focus, a:selection, a:selected, a:pressed, a:link, a:disabled { ui-can-be-focused: yes }",
        "p:first-child { margin: 0 } p:first-letter { } p:first-line { } p:after { content: \"]\" }",
        "<!-- p { color: red } --> /* h1 { color: blue } */ h2 { margin: 0 auto; padding: 1px 2px }",
        "p { font-family: \"Courier New\", 'Times New Roman', serif; background: url(\"a.png\") }",
        "p { a { color: red } } } { h1 { x: y } ' p ' { } \" . \" { z: 1 } :hover { color: red } a:nosuch { }",
        "body { color: red /* never closed",
        "  \t\r\n  DIV.Box:HOVER , Span . x { border: 1px solid #ff0000 ; }  ",
    };
    for (const char* s : seeds)
        t.seeds.push_back(Bytes(s, s + std::strlen(s)));
    t.allocationCap = 4u << 20;
    t.run = RunRichCss;
    return t;
}
}  // namespace

TEST(FuzzRichCss, SeedsPass)
{
    const Target t = RichCssTarget();
    for (size_t i = 0; i < t.seeds.size(); ++i) {
        const Verdict v = CheckOne(t, t.seeds[i]);
        EXPECT_EQ(Outcome::Loaded, v.outcome) << "seed " << i << ": " << v.detail;
    }
}

TEST(FuzzRichCss, MutatedSheets)
{
    RunFromEnvironment(RichCssTarget(), 600);
}
