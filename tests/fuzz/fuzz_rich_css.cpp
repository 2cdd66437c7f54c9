// Hostile-input runs of the rich documents' style-sheet parser, over sheets with every
// selector form (tags, classes, tag.class, each pseudo-class and pairs of them, comma
// lists), comments, "-->", quoted values and unbalanced braces.
//
// The verdict: every key of the rule map is non-empty, lower case, without a colon and
// trimmed of blanks, quotes and full stops, and holds a base rule holder (kind 6, no
// parent); every item of the layout's list is a variant holder listed under exactly one
// base holder, and every variant of a base holder is in the layout's list. Then the sheet
// styles a small document, the text is also applied to one element as a style text and
// given as the attributes of elements: every computed field of every element is within its
// list of codes (the fields every value is valid for are named where they are skipped).
#include <gtest/gtest.h>

#include "ExtRichContentLayout.h"
#include "ExtRichPropertyTable.h"
#include "FuzzEngine.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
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
        for (POSITION p2 = pBase->Rare().m_listVariants.GetHeadPosition(); p2 != nullptr;) {
            const CExtRichContentItem* pVariant = pBase->Rare().m_listVariants.GetNext(p2);
            if (!std::binary_search(items.begin(), items.end(), pVariant))
                return "a variant the layout does not own";
            if (pVariant->Rare().m_states.IsEmpty())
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
    // Lengths that are never negative once computed: every side of the eight rectangles, the
    // cell spacing, the background offsets, the indent, the outline and the limits (-1 none).
    const RECT* const arrRects[] = { &s.m_rcPadding, &s.m_rcBorder, &s.m_rcMargin, &s.m_rcCellPadding,
                                     &s.m_rcClip, &s.m_rcSlice, &s.m_rcBackgroundSlice,
                                     &s.m_rcBackgroundExtend };
    for (const RECT* pRect : arrRects)
        if (pRect->left < 0 || pRect->top < 0 || pRect->right < 0 || pRect->bottom < 0)
            return "a negative side of rectangle " + std::to_string(pRect - arrRects[0]);
    const Range lengths[] = {
        { "cell spacing x", s.m_sizeCellSpacing.cx, 0, LONG_MAX },
        { "cell spacing y", s.m_sizeCellSpacing.cy, 0, LONG_MAX },
        { "border spacing x", s.m_sizeBorderSpacing.cx, 0, LONG_MAX },
        { "border spacing y", s.m_sizeBorderSpacing.cy, 0, LONG_MAX },
        { "width", s.m_sizeExplicit.cx, -1, LONG_MAX },  { "height", s.m_sizeExplicit.cy, -1, LONG_MAX },
        { "background x", s.m_ptBackgroundPosition.x, 0, LONG_MAX },
        { "background y", s.m_ptBackgroundPosition.y, 0, LONG_MAX },
        { "background position flags", s.m_nBackgroundPosition, 0, 15 },
        { "text-indent", s.m_nTextIndent, 0, LONG_MAX }, { "outline-width", s.m_nOutlineWidth, 0, LONG_MAX },
        { "max-height", s.m_nMaxHeight, -1, LONG_MAX },  { "max-width", s.m_nMaxWidth, -1, LONG_MAX },
        { "min-height", s.m_nMinHeight, -1, LONG_MAX },  { "min-width", s.m_nMinWidth, -1, LONG_MAX },
        { "marker min width", s.m_nMarkerMinWidth, 0, LONG_MAX }, { "list start", s.m_nListStart, 0, LONG_MAX },
        { "focus off make unselected", s.m_nFocusOffMakeUnselected, 0, 2 },
        { "focus on make unselected sibling", s.m_nFocusOnMakeUnselectedSibling, 0, 2 },
        { "italic", s.m_font.m_lf.lfItalic, 0, 1 },  { "underline", s.m_font.m_lf.lfUnderline, 0, 1 },
        { "strike-out", s.m_font.m_lf.lfStrikeOut, 0, 1 }, { "line height", s.m_font.m_nLineHeight, -1, LONG_MAX },
    };
    for (const Range& r : lengths)
        if (r.nValue < r.nLow || r.nValue > r.nHigh)
            return std::string(r.strName) + " out of its codes: " + std::to_string(r.nValue);
    // Colours: an RGB value (top byte 0) or the "none" codes; a rule's own codes (such as the
    // border colour that says inherit) never reach a computed style.
    auto isColour = [](COLORREF clr, bool bTransparent) {
        return (clr >> 24) == 0 || clr == static_cast<COLORREF>(-1) || (bTransparent && clr == static_cast<COLORREF>(-2));
    };
    if (!isColour(s.m_clrText, false) || !isColour(s.m_clrBackground, true) || !isColour(s.m_clrOutline, false))
        return "a text, background or outline colour out of its codes";
    for (int i = 0; i < 4; ++i)
        if (!isColour(s.m_arrBorderColor[i], false))
            return "border colour " + std::to_string(i) + " out of its codes: " + std::to_string(s.m_arrBorderColor[i]);
    if (::memchr(s.m_font.m_lf.lfFaceName, 0, LF_FACESIZE) == nullptr)
        return "a face name without its end";
    if (!(s.m_font.m_dLineHeightFactor > -1e9 && s.m_font.m_dLineHeightFactor < 1e9))
        return "a line height factor that is no number";
    // Not checked, because every value is one: the offsets and their percentages, word and
    // letter spacing and the z-index (any whole number, negative ones included), the font
    // height (0 is the system's default height), and the texts (images, content, quotes).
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

// Every element of a styled document.
std::string CheckRichElements(const CExtRichContentLayout& doc)
{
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

// The sheet and the text as a style text over a small document, then the text as the
// attributes of elements.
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
    std::string strFault = CheckRichElements(doc);
    if (!strFault.empty())
        return strFault;
    // The text as the attributes of elements: the presentation attributes reach their own
    // parsers only so (a text that breaks the tags leaves fewer elements or none). Its first
    // 16 KiB: five copies of a large text would only time the tag scanner again, which the
    // runs of whole documents do.
    const std::string strTag = text.substr(0, 16384);
    const std::string strAttributes = "<html><body><div id=\"d\" " + strTag + ">x</div><table " + strTag
                                      + "><tr><td " + strTag + ">y</td></tr></table><font " + strTag
                                      + ">z</font><hr " + strTag + "></body></html>";
    CExtRichContentLayout docAttributes(strAttributes.c_str(), __EXT_RICH_TEXT_HTML, 0);
    docAttributes.LinkStyleSheets();
    docAttributes.ComputeStyles(nullptr, true, true);
    return CheckRichElements(docAttributes);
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
    // Every 24 rows once as a sheet and once as a style text; the presentation attributes
    // (the first 23 rows), which as declarations reach no parser, as the attributes of a tag.
    for (int nFirst = 0; nFirst < __EXT_RICH_PROPERTY_TABLE_ROWS; nFirst += 24) {
        std::string strDecls;
        for (int i = nFirst; i < nFirst + 24 && i < __EXT_RICH_PROPERTY_TABLE_ROWS; ++i)
            strDecls += std::string(CssPropertyTable[i].m_strName) + ": " + s_arrRichFuzzValues[i] + "; ";
        const std::string strSheet = "p, span, .a, td, li:hover { " + strDecls + "}";
        t.seeds.push_back(Bytes(strSheet.begin(), strSheet.end()));
        if (nFirst == 0) {
            std::string strAttributes;
            for (int i = 0; i < 23; ++i)
                strAttributes += std::string(CssPropertyTable[i].m_strName) + "=\"" + s_arrRichFuzzValues[i] + "\" ";
            t.seeds.push_back(Bytes(strAttributes.begin(), strAttributes.end()));
        } else {
            t.seeds.push_back(Bytes(strDecls.begin(), strDecls.end()));
        }
    }
    // Kept: the rule set that, repeated 1,492 times (811 KB), timed out: five holders with
    // relative values collected again for every parent, each lookup walking the rule map's
    // first-size table. Here ten copies (the runs make the long ones).
    std::string strKept;
    for (int i = 0; i < 10; ++i)
        strKept += "p, span, .a, td, li:hover { font-weight: bolder; border: 2px solid red; padding: 1px 2px 3px 4px; "
                   "margin: 1em 2em; line-height: 150%; text-indent: 1em; color: blue; direction: rtl; "
                   "text-align: justify; vertical-align: sub; text-decoration: underline line-through; "
                   "text-transform: uppercase; word-spacing: 3px; letter-spacing: -1px; margin-left: 1em; "
                   "margin-right: auto; margin-top: 2px; margin-bottom: 3%; padding-left: 4px; padding-right: 1px 2px; "
                   "padding-top: 2px; padding-bottom: 3px; border-color: red green blue; border-left: dotted red; }";
    t.seeds.push_back(Bytes(strKept.begin(), strKept.end()));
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

// A sheet of 4 MiB that piles up declarations in every way a sheet can: rule sets by the ten
// thousand, a selector list of 100,000 items over one block, one block of 70,000
// declarations, one declaration of 400,000 values and pseudo-class variants by the ten
// thousand. Parsed and styling a small document whose elements match its holders, it
// allocates no more than 96 bytes per byte of text (the guard counts every byte allocated,
// freed or not): items per declaration and value, or the block copied to every holder of a
// list, cost more than 1 GiB.
TEST(FuzzRichCss, HostileSheetAllocatesInProportion)
{
    const size_t nPart = (4u << 20) / 5;
    auto repeat = [nPart](std::string s, const std::string& strUnit, const std::string& strTail) {
        while (s.size() + strUnit.size() + strTail.size() <= nPart)
            s += strUnit;
        return s + strTail;
    };
    std::string strSheet;
    static const char* const arrSelectors[] = { "p", "span", "td", ".a", "li:hover", "a:visited" };
    for (int i = 0; strSheet.size() < nPart - 64; ++i)
        strSheet += std::string(arrSelectors[i % 6]) + "{color:red;margin:1px;font-weight:bold;x:y}";
    std::string strList;
    for (int i = 0; i < 100000; ++i)
        strList += (i % 3 == 0 ? "p" : i % 3 == 1 ? ".a" : "td") + std::to_string(i) + ",";
    strSheet += repeat(strList + "td{", "color:red;", "}");
    strSheet += repeat("ul{", "margin:1px 2px;", "}");
    strSheet += repeat("li{font-family:", "a,", "b}");
    strSheet += repeat("", "a:hover{color:red}", "");
    ASSERT_GE(strSheet.size(), (4u << 20) - 256);
    Target t;
    t.name = "rich-css-volume";
    t.allocationCap = 64u << 20;
    t.allocationTotalCap = 96 * strSheet.size();
    t.run = [](const Bytes& input) {
        const std::string text(input.begin(), input.end());
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.ParseStyleSheetText(text.c_str(), true);
        CExtRichContentLayout doc("<html><body><p class=\"a\"><span>x</span></p><table><tr><td>y</td></tr>"
                                  "</table><ul><li><a>z</a></li></ul></body></html>",
                                  __EXT_RICH_TEXT_HTML, 0);
        doc.m_listLinkedLayouts.AddHead(&layout);
        doc.ComputeStyles(nullptr, true, true);
        // The declarations reached the elements.
        for (POSITION pos = doc.m_listItems.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* p = doc.m_listItems.GetNext(pos);
            if (!p->IsElement() || p->IsClosingTag())
                continue;
            if (p->GetTagName() == "td" && p->GetStyle()->m_clrText != RGB(255, 0, 0))
                return Verdict::Fault("the list's block did not reach td");
            if (p->GetTagName() == "ul" && p->GetStyle()->m_rcMargin.left != 2)
                return Verdict::Fault("the large block did not reach ul");
        }
        return Verdict::Loaded();
    };
    const Verdict v = CheckOne(t, Bytes(strSheet.begin(), strSheet.end()));
    std::printf("a hostile sheet of %lu bytes: %lu bytes allocated\n", static_cast<unsigned long>(strSheet.size()),
                static_cast<unsigned long>(AllocationGuard::Total()));
    EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
}

// A list of 2,000 class selectors over one block of 16 KiB whose quotes break out (a
// backslash before a quote ends the block's "style" attribute early and the rest reads as
// the attributes width and align). Every holder of the list gets the same declarations and
// attributes, and the list costs a few KiB a selector, not a copy of the block each.
TEST(FuzzRichCss, SelectorListSharesABlockWhoseQuotesBreakOut)
{
    std::string strBlock;
    while (strBlock.size() < 16384)
        strBlock += "color: red; ";
    strBlock += "padding: 2px; x: \\\" width=50 align=right ";
    std::string strSheet;
    for (int i = 0; i < 2000; ++i)
        strSheet += (i == 0 ? ".c" : ", .c") + std::to_string(i);
    strSheet += " {" + strBlock + "}";
    Target t;
    t.name = "rich-css-shared";
    t.allocationTotalCap = 2000 * 4096 + 8 * strSheet.size();
    t.run = [](const Bytes& input) {
        const std::string text(input.begin(), input.end());
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.ParseStyleSheetText(text.c_str(), true);
        CExtRichContentLayout doc("<html><body><div id=\"a\" class=\"c0\">x</div><div id=\"b\" class=\"c1234\">y</div>"
                                  "<div id=\"c\" class=\"c1999\">z</div></body></html>",
                                  __EXT_RICH_TEXT_HTML, 0);
        doc.m_listLinkedLayouts.AddHead(&layout);
        doc.ComputeStyles(nullptr, true, true);
        std::string strFault;
        for (const char* strId : { "a", "b", "c" }) {
            const CExtRichContentItem* p = doc.FindId(strId);
            const CExtRichStyleDescription* pStyle = p != nullptr ? const_cast<CExtRichContentItem*>(p)->GetStyle() : nullptr;
            if (pStyle == nullptr)
                strFault = std::string("no element ") + strId;
            else if (pStyle->m_clrText != RGB(255, 0, 0) || pStyle->m_rcPadding.left != 2 || pStyle->m_rcPadding.bottom != 2
                     || pStyle->m_sizeExplicit.cx != 50 || pStyle->m_nTextAlign != 2)
                strFault = std::string("element ") + strId + " without the block's colour, padding, width or alignment";
        }
        doc.m_listLinkedLayouts.RemoveAll();
        return strFault.empty() ? Verdict::Loaded() : Verdict::Fault(strFault);
    };
    const Verdict v = CheckOne(t, Bytes(strSheet.begin(), strSheet.end()));
    std::printf("a list of 2000 selectors over a block of %lu bytes: %lu bytes allocated\n",
                static_cast<unsigned long>(strBlock.size()), static_cast<unsigned long>(AllocationGuard::Total()));
    EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
}

TEST(FuzzRichCss, MutatedSheets)
{
    RunFromEnvironment(RichCssTarget(), 600);
}
