// Hostile-input runs of the rich documents' style-sheet parser, over sheets with every
// selector form (tags, classes, tag.class, each pseudo-class and pairs of them, comma
// lists), comments, "-->", quoted values and unbalanced braces.
//
// The verdict: every key of the rule map is non-empty, lower case, without a colon and
// trimmed of blanks, quotes and full stops, and holds a base rule holder (kind 6, no
// parent); every item of the layout's list is a variant holder listed under exactly one
// base holder, and every variant of a base holder is in the layout's list. Then the sheet
// styles a small document, and the text is also applied to one element as a style text:
// every computed field of every element is within its list of codes.
#include <gtest/gtest.h>

#include "ExtRichContentLayout.h"
#include "ExtRichPropertyTable.h"
#include "FuzzEngine.h"

#include <algorithm>
#include <climits>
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

// The computed fields of one element against their codes.
std::string CheckRichComputed(const CExtRichStyleDescription& s)
{
    struct Range { const char* strName; long nValue; long nLow; long nHigh; };
    const Range ranges[] = {
        { "display", s.m_nDisplay, 0, 16 },       { "position", s.m_nPosition, 0, 3 },
        { "float", s.m_nFloat, 0, 2 },            { "visibility", s.m_nVisibility, 0, 2 },
        { "overflow", s.m_nOverflow, 0, 3 },      { "border-collapse", s.m_nBorderCollapse, 0, 1 },
        { "caption-side", s.m_nCaptionSide, 0, 1 }, { "empty-cells", s.m_nEmptyCells, 0, 1 },
        { "table-layout", s.m_nTableLayout, 0, 1 }, { "text-align", s.m_nTextAlign, 0, 5 },
        { "vertical-align", s.m_nVerticalAlign, 0, 7 }, { "white-space", s.m_nWhiteSpace, 0, 4 },
        { "text-transform", s.m_nTextTransform, -1, 2 }, { "background-repeat", s.m_nBackgroundRepeat, 0, 3 },
        { "background-attachment", s.m_nBackgroundAttachment, 0, 1 },
        { "background position mode", s.m_nBackgroundPositionMode, 0, 3 },
        { "background colour mode", s.m_nBackgroundColorMode, 0, 1 },
        { "outline-style", s.m_nOutlineStyle, 0, 8 }, { "list-style-position", s.m_nListStylePosition, 0, 1 },
        { "list-style-type", s.m_nListStyleType, 0, 11 }, { "cursor", s.m_nCursor, 0, 17 },
        { "clip", s.m_nClip, 0, 1 },              { "ui-dock", s.m_nDock, 0, 10 },
        { "ui-sbh", s.m_nScrollBarH, 0, 2 },      { "ui-sbv", s.m_nScrollBarV, 0, 2 },
        { "ui-sb-type", s.m_nScrollBarType, 0, 5 }, { "ui-draw-method", s.m_nDrawMethod, -1, 5 },
        { "ui-background-draw-method", s.m_nBackgroundDrawMethod, -1, 5 },
        { "ui-delayed-draw", s.m_nDelayedDraw, 0, 4 }, { "ui-list-navigation", s.m_nListNavigation, 0, 4 },
        { "ui-focus-ensure-visibility", s.m_nFocusEnsureVisibility, 0, 2 },
        { "ui-transparency", s.m_nTransparency, 0, 255 },
        { "ui-background-transparency", s.m_nBackgroundTransparency, 0, 255 },
        { "noshade", s.m_bNoShade, 0, 1 },        { "width %", s.m_sizePercent.cx, -1, 100 },
        { "height %", s.m_sizePercent.cy, -1, 100 }, { "colspan", s.m_sizeSpan.cx, 1, LONG_MAX },
        { "rowspan", s.m_sizeSpan.cy, 1, LONG_MAX }, { "weight", s.m_font.m_lf.lfWeight, 0, 900 },
        { "margin left", s.m_rcMargin.left, 0, LONG_MAX }, { "margin bottom", s.m_rcMargin.bottom, 0, LONG_MAX },
        { "padding top", s.m_rcPadding.top, 0, LONG_MAX }, { "border right", s.m_rcBorder.right, 0, LONG_MAX },
        { "focus on make selected", s.m_nFocusOnMakeSelected, 0, 2 },
        { "focus off make unselected sibling", s.m_nFocusOffMakeUnselectedSibling, 0, 2 },
    };
    for (const Range& r : ranges)
        if (r.nValue < r.nLow || r.nValue > r.nHigh)
            return std::string(r.strName) + " out of its codes: " + std::to_string(r.nValue);
    if (s.m_nZIndexMode != 0 && s.m_nZIndexMode != 2)
        return "z-index mode " + std::to_string(s.m_nZIndexMode);
    for (int i = 0; i < 4; ++i)
        if (s.m_arrBorderStyle[i] < -1 || s.m_arrBorderStyle[i] > 10)
            return "border style " + std::to_string(s.m_arrBorderStyle[i]);
    for (int i = 0; i < state_info_t::__ENTRY_COUNT; ++i)
        if (s.m_stateAbilities.Entry(i) < 0 || s.m_stateAbilities.Entry(i) > 2)
            return "ability " + std::to_string(i);
    const double arrPercents[] = { s.m_dMaxHeightPercent, s.m_dMaxWidthPercent, s.m_dMinHeightPercent,
                                   s.m_dMinWidthPercent };
    for (double lf : arrPercents)
        if (lf != -1.0 && !(lf >= 0.0 && lf <= 100.0))
            return "a limit percentage " + std::to_string(lf);
    return std::string();
}

// The sheet and the text as a style text over a small document.
std::string CheckRichStyled(const CExtRichContentLayout& sheet, const std::string& text)
{
    CExtRichContentLayout doc("<html><head><style>td { color: red }</style></head><body>"
                              "<p id=\"p\" class=\"a b\" align=\"right\"><span id=\"s\">x</span> y</p>"
                              "<table border=\"1\" width=\"50%\"><tr><td id=\"td\" colspan=\"2\">z</td>"
                              "</tr></table><ul><li id=\"li\"><a id=\"a\">w</a></li></ul></body></html>",
                              __EXT_RICH_TEXT_HTML, 0);
    doc.LinkStyleSheets();
    doc.m_listLinkedLayouts.AddHead(const_cast<CExtRichContentLayout*>(&sheet));
    doc.ComputeStyles(nullptr, true, true);
    if (CExtRichContentItem* pSpan = doc.FindId("s"))
        pSpan->ApplyStyleText(text.c_str());
    for (POSITION pos = doc.m_listItems.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = doc.m_listItems.GetNext(pos);
        if (!p->IsElement())
            continue;
        const std::string strFault = CheckRichComputed(*p->GetStyle());
        if (!strFault.empty())
            return std::string(p->m_strText) + ": " + strFault;
    }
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
    std::string strFault = CheckRichSheet(layout);
    if (!strFault.empty())
        return Verdict::Fault(strFault);
    strFault = CheckRichStyled(layout, text);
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
    // Every property name with values it takes, as a sheet and as a style text.
    static const char* const s_arrRichFuzzValues[] = {
        "a b", "x", "src1", "dst1", "n1", "+1", "1", "arial", "red", "#00ff00", "center", "middle",
        "2px", "3", "4", "50%", "20px", "2", "3", "10px", "40%", "1em", "80%", "hidden",
        "table-cell", "pre-fill", "fixed", "show", "bottom", "4px 2px", "collapse", "5",
        "'<' '>' '[' ']'", "item 2", "item", "open-quote attr(title)", "-3px", "10%", "auto",
        "2em", "rect(1px, 2px, 3px, 4px)", "url('link.cur')", "right", "scroll", "visible",
        "hidden", "relative", "none inside square", "url('b.png')", "outside", "upper-roman",
        "150px", "30px", "none", "20%", "2px", "auto", "red dotted thick", "invert", "double",
        "medium", "red url(a.png) no-repeat fixed left top", "transparent", "repeat-x", "fixed",
        "url(a.png)", "10% 20%", "pre-wrap", "italic bold 12px/30px georgia",
        "'courier new', monospace", "oblique", "larger", "bolder", "2px solid red",
        "1px 2px 3px 4px", "1em 2em", "150%", "1em", "blue", "rtl", "justify", "sub",
        "underline line-through", "uppercase", "3px", "-1px", "1em", "auto", "2px", "3%", "4px",
        "1px 2px", "2px", "3px", "red green blue", "dotted red", "dashed", "inset 2px", "outset",
        "2px solid blue", "red", "green", "blue", "yellow", "thin", "medium", "thick", "5px",
        "1px 2px 3px", "solid", "dotted", "groove", "ridge", "no", "true", "1", "false", "0",
        "not", "maybe", "yes", "no", "true", "1", "false", "0", "not", "maybe", "yes", "no",
        "true", "1", "false", "0", "not", "list-xy", "tile", "stretch", "4px 8px", "1 2 3 4",
        "50%", "128", "ensure", "1px 2px", "post-sibling", "popover-full",
    };
    static_assert(sizeof(s_arrRichFuzzValues) / sizeof(s_arrRichFuzzValues[0]) == __EXT_RICH_PROPERTY_TABLE_ROWS,
                  "one value for each name of the table");
    for (int nFirst = 0; nFirst < __EXT_RICH_PROPERTY_TABLE_ROWS; nFirst += 24) {
        std::string strDecls;
        for (int i = nFirst; i < nFirst + 24 && i < __EXT_RICH_PROPERTY_TABLE_ROWS; ++i)
            strDecls += std::string(CssPropertyTable[i].m_strName) + ": " + s_arrRichFuzzValues[i] + "; ";
        const std::string strSheet = "p, span, .a, td, li:hover { " + strDecls + "}";
        t.seeds.push_back(Bytes(strSheet.begin(), strSheet.end()));
        t.seeds.push_back(Bytes(strDecls.begin(), strDecls.end()));
    }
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
