// Declarations and presentation attributes into rule fields, the value appliers, the
// computed style of documents under the default style sheet, and the mended cases: rule
// holders with relative values under different parents, the font shorthand with a size,
// counters beside content, and "font-style: normal" inside italic text.
#include "richdoc_style_util.h"
#include "richdoc_test_util.h"

#include "ExtRichPropertyTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {
// What a rule's colour field holds while no declaration has given it a colour. RGB() leaves the
// top byte zero, so no real colour can equal this value.
const COLORREF s_clrPropTestNone = static_cast<COLORREF>(-1);

// An HTML document parsed, linked to its style sheets and styled from a DC whose font is
// Tahoma of the given height; elements are found by id.
typedef RichDocStyledDoc PropTestDoc;

// The rule an element with this style attribute collects (tag "span", default sheet linked).
// The parent style has a 12-pixel font.
struct PropTestRule
{
    // The declarations are pasted between double quotes into the style attribute, so strStyle must
    // not contain a double quote itself; font names in it use single ones. strTag matters where
    // the default sheet or a parser treats elements differently.
    explicit PropTestRule(const std::string& strStyle, const char* strTag = "span")
        : m_doc(("<html><body><" + std::string(strTag) + " id=\"t\" style=\"" + strStyle + "\">x</"
                 + strTag + "></body></html>")
                    .c_str())
    {
        // Set before the rules are merged, because em and percentage values are worked out against
        // this style and not against the element's real parent in the document: "50%" of a length
        // means 6 here.
        m_parent.m_font.m_lf.lfHeight = -12;
        CExtRichContentItem* p = m_doc.Item("t");
        // The ASSERT macros return from the function they stand in and cannot be used in a
        // constructor. The check is therefore a non-fatal one, and the test for null below keeps a
        // missing element from being used.
        EXPECT_NE(p, nullptr) << strStyle;
        if (p != nullptr) {
            // The document has already styled the element while it was built. That state is reset
            // first, so that MergeRules collects the declarations again, this time under m_parent.
            p->ResetComputedState(false, false, true);
            p->MergeRules(m_rule, &m_parent);
        }
    }
    PropTestDoc m_doc;
    CExtRichStyleDescription m_parent;
    // Starts as a default rule, so a field that the declarations do not reach shows the undeclared
    // value, for example -1 for a minimum width in pixels.
    CExtRichStyleRule m_rule;
};
} // namespace

// ---------------------------------------------------------------------------------------
// The table and the dispatch
// ---------------------------------------------------------------------------------------

TEST(RichPropertyTable, TwoPartsOfOneHundredAndFortySixNames)
{
    // The count is fatal because the loop below indexes 146 rows. A row added to the table also
    // moves the row numbers in the cases and, if it is an attribute, the border at 23.
    ASSERT_EQ(static_cast<int>(sizeof(CssPropertyTable) / sizeof(CssPropertyTable[0])), 146);
    // Rows as the table lists them at the ends and where the parts meet.
    struct Case { int nRow; const char* strName; RichPropertyParser pfn; };
    // Row 22 is the last attribute and row 23 the first property. Some names share a parser on
    // purpose: both counter properties do, and so do "ui-can-be-disable" and "ui-can-be-disabled",
    // which are two spellings of one setting.
    const Case cases[] = {
        { 0, "class", ParseHtmlClass },         { 22, "max-width", ParseHtmlMaxWidth },
        { 23, "visibility", ParseCssVisibility }, { 51, "width", ParseCssWidth },
        { 33, "counter-increment", ParseCssCounter }, { 34, "counter-reset", ParseCssCounter },
        { 113, "ui-can-be-disable", ParseUiCanBeDisabled },
        { 114, "ui-can-be-disabled", ParseUiCanBeDisabled }, { 145, "ui-sb-type", ParseUiSbType },
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(CssPropertyTable[c.nRow].m_strName, c.strName);
        EXPECT_EQ(CssPropertyTable[c.nRow].m_pfnParser, c.pfn) << c.strName;
    }
    // Every name reaches its own row's parser, in its own part only.
    for (int i = 0; i < 146; ++i) {
        const char* strName = CssPropertyTable[i].m_strName;
        // Rows 0 to 22 are attributes and rows 23 to 145 are properties. "max-width" in row 22
        // must therefore be found by the attribute lookup, and "visibility" in row 23 by the
        // property lookup.
        const bool bAttribute = i < 23;
        // The condition picks one of the two lookup functions and calls it with the name. A name
        // listed twice in one part with two different parsers would fail here for one of its rows.
        EXPECT_EQ((bAttribute ? RichFindAttributeParser : RichFindPropertyParser)(strName),
                  CssPropertyTable[i].m_pfnParser) << strName;
    }
    // "width" stands in both parts with a parser for each, so the lookup used decides how the
    // value is read. Names known only to the other part, unknown names and names with a leading
    // blank give a null pointer: the caller has to trim first.
    EXPECT_EQ(RichFindAttributeParser("width"), ParseHtmlWidth);
    EXPECT_EQ(RichFindPropertyParser("width"), ParseCssWidth);
    EXPECT_EQ(RichFindPropertyParser("class"), nullptr);
    EXPECT_EQ(RichFindAttributeParser("display"), nullptr);
    EXPECT_EQ(RichFindPropertyParser("colour"), nullptr);
    EXPECT_EQ(RichFindPropertyParser(" color"), nullptr);
}

TEST(RichPropertyTable, DeclarationsAndAttributesReachTheirParsers)
{
    // The elements cover the way from text to parser: names and keywords in capitals, two values
    // in one declaration, an unknown name before a valid one, the same property twice, and an
    // attribute alone and together with a style for the same field.
    PropTestDoc doc("<html><body>"
                    "<span id=\"upper\" style=\"DISPLAY: BLOCK\">a</span>"
                    "<span id=\"two\" style=\"display: block inline\">b</span>"
                    "<span id=\"later\" style=\"colour: red; color: blue\">c</span>"
                    "<span id=\"twice\" style=\"color: red; color: lime\">d</span>"
                    "<p id=\"attr\" align=\"center\">e</p>"
                    "<p id=\"both\" align=\"center\" style=\"text-align: left\">f</p>"
                    "<span id=\"w\" WIDTH=\"40\">g</span>"
                    "<span id=\"wcss\" style=\"Width: 30px\">h</span>"
                    "</body></html>");
    EXPECT_EQ(doc.Style("upper").m_nDisplay, 1);
    EXPECT_EQ(doc.Style("two").m_nDisplay, 2);
    // The unknown name "colour" is passed over without giving up the rest of the style text, so
    // the "color: blue" behind it still counts.
    EXPECT_EQ(doc.Style("later").m_clrText, RGB(0, 0, 255));
    EXPECT_EQ(doc.Style("twice").m_clrText, RGB(0, 255, 0));
    EXPECT_EQ(doc.Style("attr").m_nTextAlign, 1);
    // The attribute would give 1, as it does for the paragraph before; the style attribute is
    // applied over it and leaves 0 for left.
    EXPECT_EQ(doc.Style("both").m_nTextAlign, 0);
    EXPECT_EQ(doc.Style("w").m_sizeExplicit.cx, 40);
    EXPECT_EQ(doc.Style("wcss").m_sizeExplicit.cx, 30);
}

TEST(RichPropertyTable, RuleHolderSkipsTheSheetStepAndRunsItsStylePass)
{
    // sheetOther is declared first and so destroyed last. The link in sheet's list therefore never
    // points to a layout that is already gone.
    CExtRichContentLayout sheetOther(nullptr, 0, 0), sheet(nullptr, 0, 0);
    sheetOther.ParseStyleSheetText("y { color: red }", true);
    sheet.ParseStyleSheetText("y { display: block }", true);
    sheet.m_listLinkedLayouts.AddTail(&sheetOther);
    CExtRichContentItem* pHolder = sheet.FindRuleHolder("y");
    // "y" has a rule in both layouts, but the holder asked for belongs to sheet. Merging it must
    // bring in its own "display: block" and not walk on to the linked layout's "color: red".
    ASSERT_NE(pHolder, nullptr);
    CExtRichStyleRule rule;
    // A null parent will do here, since "display: block" is not relative to anything.
    pHolder->MergeRules(rule, nullptr);
    EXPECT_EQ(rule.m_nDisplay, 1);
    EXPECT_EQ(rule.m_clrText, s_clrPropTestNone);
}

// ---------------------------------------------------------------------------------------
// Presentation attributes
// ---------------------------------------------------------------------------------------

TEST(RichHtmlAttributes, FontSizesSpansExtentsAndClasses)
{
    // At 96 pixels per inch: sizes 1..7 in pixels.
    const int arrPixels[] = { 2, 7, 9, 12, 16, 19, 21 };
    std::string strHtml = "<html><body>";
    for (int i = 1; i <= 7; ++i)
        strHtml += "<font id=\"s" + std::to_string(i) + "\" size=\"" + std::to_string(i) + "\">x</font>";
    // Each element carries one odd value: spans of zero, below zero or without a number,
    // percentages above 100 or with a fraction, an alignment on an image and on a paragraph, an
    // unknown alignment, and an element with two id attributes.
    strHtml += "<font id=\"plus\" size=\"+1\">x</font><font id=\"minus\" size=\"-1\">x</font>"
               "<table><tr><td id=\"c0\" colspan=\"0\">x</td><td id=\"cm\" colspan=\"-3\">x</td>"
               "<td id=\"c4\" colspan=\"4\" rowspan=\"x\">x</td></tr></table>"
               "<div id=\"w50\" width=\"50%\">x</div><div id=\"w150\" width=\"150%\">x</div>"
               "<div id=\"w57\" width=\"57%\">x</div><div id=\"w29\" width=\"29%\">x</div>"
               "<div id=\"w60\" width=\"60.9%\">x</div>"
               "<div id=\"mh\" max-height=\"40%\">x</div>"
               "<img id=\"imgr\" align=\"right\"><p id=\"pr\" align=\"right\">x</p>"
               "<p id=\"pc\" align=\"char\">x</p>"
               "<span id=\"bg\" bgcolor=\"red\">x</span><span id=\"bgt\" bgcolor=\"transparent\">x</span>"
               "<span id=\"ident\" id=\"  Mixed Case  \">x</span>"
               "</body></html>";
    PropTestDoc doc(strHtml.c_str());
    // The pixel sizes in the table above hold at 96 pixels per inch only. At another screen
    // setting the test stops here with one clear failure in place of seven confusing ones.
    ASSERT_EQ(::GetDeviceCaps(doc.m_hDC, LOGPIXELSY), 96);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(doc.Style(("s" + std::to_string(i)).c_str()).m_font.m_lf.lfHeight, -arrPixels[i - 1])
            << "size " << i;
    // "+1" makes the factor 2.0 over the parent's 12 pixels; "-1" makes it 0.
    EXPECT_EQ(doc.Style("plus").m_font.m_lf.lfHeight, -24);
    // The factor 0 gives a height of 0 and not a small one: 12 times 0 is 0, where "+1" gives 12
    // times 2.0, or 24.
    EXPECT_EQ(doc.Style("minus").m_font.m_lf.lfHeight, 0);
    // Spans are never less than one cell: 0 and -3 both come out as 1, and so does the row span of
    // "x", which has no number in it.
    EXPECT_EQ(doc.Style("c0").m_sizeSpan.cx, 1);
    EXPECT_EQ(doc.Style("cm").m_sizeSpan.cx, 1);
    EXPECT_EQ(doc.Style("c4").m_sizeSpan.cx, 4);
    EXPECT_EQ(doc.Style("c4").m_sizeSpan.cy, 1);
    EXPECT_EQ(doc.Style("w50").m_sizePercent.cx, 50);
    // A percentage goes into its own field and leaves the pixel width at -1, so the two ways of
    // giving a width cannot both be in force.
    EXPECT_EQ(doc.Style("w50").m_sizeExplicit.cx, -1);
    // Percentages of a width stop at 100.
    EXPECT_EQ(doc.Style("w150").m_sizePercent.cx, 100);
    // Whole percentages stay whole (0.57 * 100 is a hair below 57); parts are cut off.
    EXPECT_EQ(doc.Style("w57").m_sizePercent.cx, 57);
    EXPECT_EQ(doc.Style("w29").m_sizePercent.cx, 29);
    EXPECT_EQ(doc.Style("w60").m_sizePercent.cx, 60);
    EXPECT_EQ(doc.Style("mh").m_dMaxHeightPercent, 40.0);
    // The attribute writes the maximum height only; the minimum stays undeclared.
    EXPECT_EQ(doc.Style("mh").m_nMinHeight, -1);
    // On an image "align" makes it float, with 1 for right. On a paragraph the same word sets the
    // text alignment to 2 and leaves the float at 2, the value for none.
    EXPECT_EQ(doc.Style("imgr").m_nFloat, 1);
    EXPECT_EQ(doc.Style("pr").m_nTextAlign, 2);
    EXPECT_EQ(doc.Style("pr").m_nFloat, 2);
    // An alignment word that is not supported ends up as 0, which is left.
    EXPECT_EQ(doc.Style("pc").m_nTextAlign, 0);
    EXPECT_EQ(doc.Style("bg").m_clrBackground, RGB(255, 0, 0));
    EXPECT_EQ(doc.Style("bg").m_nBackgroundColorMode, 1);
    // Mode 1 goes with a colour to be painted, mode 0 with a transparent background.
    EXPECT_EQ(doc.Style("bgt").m_nBackgroundColorMode, 0);
    // The later id attribute replaces the first one's registration, trimmed.
    EXPECT_EQ(doc.m_layout.FindId("ident"), nullptr);
    EXPECT_NE(doc.m_layout.FindId("Mixed Case"), nullptr);
}

TEST(RichHtmlAttributes, ClassNamesRegisterInOrderAndApplyTheirRules)
{
    // Both class rules with a tag set the same property, so the indent tells which one was met: 7
    // from "div.a", while 9 would mean that "span.a" had reached a div.
    PropTestDoc doc("<html><head><style>.b { color: red } div.a { text-indent: 7px } span.a { text-indent: 9px }"
                    "</style></head><body><div id=\"d\" class=\"A b\">x</div></body></html>");
    CExtRichContentItem* pDiv = doc.Item("d");
    ASSERT_NE(pDiv, nullptr);
    ASSERT_NE(pDiv->m_pClassNames, nullptr);
    std::string strNames;
    for (POSITION pos = pDiv->m_pClassNames->GetHeadPosition(); pos != nullptr;)
        strNames += std::string(pDiv->m_pClassNames->GetNext(pos)) + ";";
    // Class names are put into lower case, and each is registered twice, first alone and then with
    // the tag before it. That is how ".b" and "div.a" can both be looked up by name for one
    // element.
    EXPECT_EQ(strNames, "a;div.a;b;div.b;");
    EXPECT_EQ(doc.Style("d").m_clrText, RGB(255, 0, 0));
    EXPECT_EQ(doc.Style("d").m_nTextIndent, 7);
}

// ---------------------------------------------------------------------------------------
// Lengths and appliers
// ---------------------------------------------------------------------------------------

TEST(RichAppliers, LengthsFontSizesLineHeightsAndImageReferences)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    CExtRichStyleDescription parent;
    // A height below zero is a character height in a LOGFONT. Lengths relative to it come out
    // positive all the same: 50% gives 6 and 2em gives 24.
    parent.m_font.m_lf.lfHeight = -12;
    double lfFraction = 1.0;
    bool bPercent = false, bPlain = false;
    // 99 is the fallback handed in, chosen to be unlike any real result in this group. Getting it
    // back means that the text was not accepted as a length, as with "thin".
    EXPECT_EQ(layout.ParseLength("12px", true, parent, 99), 12);
    EXPECT_EQ(layout.ParseLength("-3px", true, parent, 99), -3);
    EXPECT_EQ(layout.ParseLength("thin", true, parent, 99), 99);
    // The optional outputs tell the caller how the number came about: 12 times 0.5 is 6, the
    // fraction 0.5 is reported with it, and the text counts as a percentage and not as a plain
    // number.
    EXPECT_EQ(layout.ParseLength("50%", true, parent, 99, &lfFraction, &bPercent, &bPlain), 6);
    EXPECT_TRUE(bPercent);
    EXPECT_FALSE(bPlain);
    EXPECT_EQ(lfFraction, 0.5);
    // Negative pixels are accepted as a length, but a negative percentage is refused and gives the
    // fallback. Appliers that allow no negative pixels have to check for them on their own.
    EXPECT_EQ(layout.ParseLength("-50%", true, parent, 99, &lfFraction, &bPercent), 99);
    // The unit "__qem" is read as an ordinary em.
    EXPECT_EQ(layout.ParseLength("2__qem", true, parent, 99), layout.ParseLength("2em", true, parent, 99));
    EXPECT_EQ(layout.ParseLength("2em", true, parent, 99), 24);

    // The item refers to the layout, so it is declared after it and destroyed before it. It stands
    // in no document; the appliers get the parent's style handed in.
    CExtRichContentItem item(&layout, CExtRichContentItem::__RCI_ELEMENT);
    CExtRichStyleRule rule;
    // A percentage is kept as a factor of the parent's size and not turned into pixels at this
    // point: 150% is stored as 1.5.
    EXPECT_TRUE(item.ApplyFontSize(rule, &parent, "150%"));
    EXPECT_EQ(rule.m_dFontSizeFactor, 1.5);
    rule.Reset();
    // A size of 0 is refused. The caller learns this from the result, and the field keeps the 0
    // that means no size was declared.
    EXPECT_FALSE(item.ApplyFontSize(rule, &parent, "0"));
    EXPECT_EQ(rule.m_nFontSize, 0);
    // The keyword has a size of its own, 16, whatever the parent's 12 pixels are.
    EXPECT_TRUE(item.ApplyFontSize(rule, &parent, "medium"));
    EXPECT_EQ(rule.m_nFontSize, 16);
    // A negative percentage is no percentage of the parent: the default 1 over 100.
    rule.Reset();
    EXPECT_TRUE(item.ApplyFontSize(rule, &parent, "-50%"));
    EXPECT_EQ(rule.m_dFontSizeFactor, 0.01);
    EXPECT_EQ(rule.m_nFontSize, 0);
    EXPECT_TRUE(item.ApplyLineHeight(rule, &parent, "2"));
    // A number without a unit is multiplied by the parent's font height: 2 times 12 is 24.
    EXPECT_EQ(rule.m_nLineHeight, 24);
    EXPECT_FALSE(item.ApplyLineHeight(rule, &parent, "0"));
    EXPECT_TRUE(item.ApplyBackgroundImage(rule, &parent, "url('a.png')"));
    // Copied out before the second call writes the same field. Without the copy, the quoted form
    // would be compared with the result of the unquoted one.
    const CString strQuoted = rule.m_strBackgroundImage;
    EXPECT_TRUE(item.ApplyBackgroundImage(rule, &parent, "url(a.png)"));
    EXPECT_EQ(std::string(strQuoted), "a.png");
    EXPECT_EQ(std::string(rule.m_strBackgroundImage), "a.png");
    EXPECT_EQ(rule.m_nBackgroundPositionMode, 3);
    // Background positions: keywords, and kinds that must agree.
    CExtRichStyleRule pos;
    EXPECT_TRUE(item.ApplyBackgroundPosition(pos, &parent, "center", 2, 1));
    EXPECT_TRUE(item.ApplyBackgroundPosition(pos, &parent, "top", 2, 2));
    // The two axes share one field as bits: 2 for the centred horizontal place and 4 for top make
    // 6. In the same way "left top" gives 1 | 4 in the background declaration further down.
    EXPECT_EQ(pos.m_nBackgroundPosition, 6);
    EXPECT_TRUE(item.ApplyBackgroundPosition(pos, &parent, "10%", 2, 1));
    // The first value was a percentage, so pixels for the second are refused, and the mode falls
    // back to 0 instead of keeping half a position.
    EXPECT_FALSE(item.ApplyBackgroundPosition(pos, &parent, "4px", 2, 2));
    EXPECT_EQ(pos.m_nBackgroundPositionMode, 0);
    // A bare number other than 0 has no unit and is no position, even when it is the only value.
    EXPECT_FALSE(item.ApplyBackgroundPosition(pos, &parent, "7", 1, 1));
    // Border appliers need a side.
    EXPECT_FALSE(item.ApplyBorderStyle(rule, "solid", false, false, false, false));
    EXPECT_TRUE(item.ApplyBorderStyle(rule, "SOLID", false, false, true, false));
    // The four flags stand for left, right, top and bottom, in the order of the array. The third
    // flag is the only one set, so index 2 is written; 5 is the value for solid, whatever the case
    // of the word.
    EXPECT_EQ(rule.m_arrBorderStyle[2], 5);
    EXPECT_FALSE(item.ApplyBorderColor(rule, "inherit", true, false, false, false));
    // A margin below zero is refused, although ParseLength itself accepts negative pixels.
    EXPECT_FALSE(item.ApplyMargin(rule, &parent, "-2px", true, false, false, false));
    // Content text: quotes, none and attributes.
    CExtRichContentItem* pAttr = new CExtRichContentItem(&layout, CExtRichContentItem::__RCI_ATTRIBUTE);
    // Stored in lower case, as the lookups below expect: both "TITLE" in FindAttribute and "attr(
    // TITLE )" with its inner blanks have to find it.
    pAttr->m_strText = "title";
    pAttr->m_strValue = "T";
    item.m_listAttributes.AddTail(pAttr);
    // Piece by piece: the opening quote, the blank, "T" from the title, nothing for "none", the
    // next blank, nothing for the unknown attribute "x", and the closing quote. Blanks between the
    // pieces are text and stay; no quotes are declared, so plain double ones are used.
    EXPECT_EQ(std::string(item.ExpandContent("open-quote attr( TITLE )none attr(x)close-quote")), "\" T \"");
    EXPECT_EQ(item.FindAttribute("TITLE"), pAttr);
}

// ---------------------------------------------------------------------------------------
// CSS properties
// ---------------------------------------------------------------------------------------

TEST(RichCssProperties, DeclarationsIntoRuleFields)
{
    {
        // 9 is the value for a table cell, the same that the default sheet gives to "td".
        PropTestRule r("display: TABLE-CELL");
        EXPECT_EQ(r.m_rule.m_nDisplay, 9);
    }
    {
        // A display value that is not known leaves 2, the value for inline, which is also what a
        // rule without any display declaration holds.
        PropTestRule r("display: flex");
        EXPECT_EQ(r.m_rule.m_nDisplay, 2);
    }
    {
        // Three values mean top, both sides, and bottom, so left and right take the 2 in the
        // middle.
        PropTestRule r("margin: 1px 2px 3px");
        EXPECT_EQ(r.m_rule.m_rcMargin.top, 1);
        EXPECT_EQ(r.m_rule.m_rcMargin.left, 2);
        EXPECT_EQ(r.m_rule.m_rcMargin.right, 2);
        EXPECT_EQ(r.m_rule.m_rcMargin.bottom, 3);
    }
    {
        // The shorthand goes the way of the single margins: the negative value is not taken, and
        // none of the four sides gets -4.
        PropTestRule r("margin: -4px");
        EXPECT_EQ(r.m_rule.m_rcMargin.left, 0);
        EXPECT_EQ(r.m_rule.m_rcMargin.top, 0);
        EXPECT_EQ(r.m_rule.m_rcMargin.right, 0);
        EXPECT_EQ(r.m_rule.m_rcMargin.bottom, 0);
    }
    {
        // Width, style and colour are told apart by what they are and not by their place, so both
        // orders have to fill the rule alike on all four sides.
        PropTestRule a("border: 2px solid red"), b("border: red 2px solid");
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a.m_rule.m_arrBorderStyle[i], 5);
            EXPECT_EQ(a.m_rule.m_arrBorderColor[i], RGB(255, 0, 0));
            EXPECT_EQ(a.m_rule.m_arrBorderStyle[i], b.m_rule.m_arrBorderStyle[i]);
            EXPECT_EQ(a.m_rule.m_arrBorderColor[i], b.m_rule.m_arrBorderColor[i]);
        }
        EXPECT_EQ(a.m_rule.m_rcBorder.left, 2);
        EXPECT_EQ(a.m_rule.m_rcBorder.bottom, 2);
        // A RECT is four LONG values without padding between them, so comparing its bytes compares
        // exactly its four sides.
        EXPECT_EQ(std::memcmp(&a.m_rule.m_rcBorder, &b.m_rule.m_rcBorder, sizeof(RECT)), 0);
    }
    {
        // With two values the first goes to top and bottom and the second to left and right. The
        // array begins with left and right, so the first colour is found at the higher indexes.
        PropTestRule r("border-color: red green");
        // left, right, top, bottom
        EXPECT_EQ(r.m_rule.m_arrBorderColor[2], RGB(255, 0, 0));
        EXPECT_EQ(r.m_rule.m_arrBorderColor[3], RGB(255, 0, 0));
        EXPECT_EQ(r.m_rule.m_arrBorderColor[0], RGB(0, 128, 0));
        EXPECT_EQ(r.m_rule.m_arrBorderColor[1], RGB(0, 128, 0));
    }
    {
        PropTestRule r("outline: solid red");
        EXPECT_EQ(r.m_rule.m_clrOutline, RGB(255, 0, 0));
        EXPECT_EQ(r.m_rule.m_nOutlineStyle, 0);
    }
    {
        // The shorthand spreads over six fields. "left" and "top" are joined as bits, 1 and 4, and
        // mode 1 marks a position given by keywords.
        PropTestRule r("background: red url(a.png) no-repeat fixed left top");
        EXPECT_EQ(r.m_rule.m_clrBackground, RGB(255, 0, 0));
        EXPECT_EQ(std::string(r.m_rule.m_strBackgroundImage), "a.png");
        EXPECT_EQ(r.m_rule.m_nBackgroundRepeat, 3);
        EXPECT_EQ(r.m_rule.m_nBackgroundAttachment, 1);
        EXPECT_EQ(r.m_rule.m_nBackgroundPosition, 1 | 4);
        EXPECT_EQ(r.m_rule.m_nBackgroundPositionMode, 1);
    }
    {
        PropTestRule r("background: url(a.png)");
        EXPECT_EQ(r.m_rule.m_clrBackground, s_clrPropTestNone);
        EXPECT_TRUE(r.m_rule.m_strBackgroundImage.IsEmpty());
    }
    {
        // Three positions: everything as it was before the declaration.
        PropTestRule r("background-color: blue; background: red url(a.png) repeat fixed left top right");
        EXPECT_EQ(r.m_rule.m_clrBackground, RGB(0, 0, 255));
        EXPECT_TRUE(r.m_rule.m_strBackgroundImage.IsEmpty());
        EXPECT_EQ(r.m_rule.m_nBackgroundAttachment, 0);
    }
    // Mode 2 goes with a number that was taken. "5px" has a unit and is no z-index, so it leaves
    // mode 0, the mode that "auto" gives as well.
    struct ZCase { const char* strStyle; int nMode; int nValue; };
    const ZCase zcases[] = {
        { "z-index: 5", 2, 5 }, { "z-index: 0", 0, -32761 }, { "z-index: 5px", 0, -32761 },
    };
    for (const ZCase& c : zcases) {
        PropTestRule r(c.strStyle);
        EXPECT_EQ(r.m_rule.m_nZIndexMode, c.nMode) << c.strStyle;
        EXPECT_EQ(r.m_rule.m_nZIndex, c.nValue) << c.strStyle;
    }
    {
        // The values come in the order top, right, bottom, left, while a RECT starts with left:
        // the 4 at the end of the text is the first field. m_nClip is 0 when a rectangle is in
        // force and 1 for "auto".
        PropTestRule r("clip: rect(1px, 2px, 3px, 4px)");
        EXPECT_EQ(r.m_rule.m_nClip, 0);
        EXPECT_EQ(r.m_rule.m_rcClip.left, 4);
        EXPECT_EQ(r.m_rule.m_rcClip.top, 1);
        EXPECT_EQ(r.m_rule.m_rcClip.right, 2);
        EXPECT_EQ(r.m_rule.m_rcClip.bottom, 3);
    }
    {
        // One value in the rectangle that is no pixel length spoils all of it, and the clip stays
        // at 1, "auto".
        PropTestRule r("clip: rect(10%, 2px, 3px, 4px)");
        EXPECT_EQ(r.m_rule.m_nClip, 1);
    }
    {
        // The first spacing is the horizontal one. The minimum width shows the split between the
        // two kinds of size again: 20.0 in the percentage field and -1, undeclared, in the pixel
        // field.
        PropTestRule r("border-spacing: 4px 2px; min-width: 20%");
        EXPECT_EQ(r.m_rule.m_sizeBorderSpacing.cx, 4);
        EXPECT_EQ(r.m_rule.m_sizeBorderSpacing.cy, 2);
        EXPECT_EQ(r.m_rule.m_dMinWidthPercent, 20.0);
        EXPECT_EQ(r.m_rule.m_nMinWidth, -1);
    }
    {
        // A spacing has no percentage form, so both directions stay at 0.
        PropTestRule r("border-spacing: 50%");
        EXPECT_EQ(r.m_rule.m_sizeBorderSpacing.cx, 0);
        EXPECT_EQ(r.m_rule.m_sizeBorderSpacing.cy, 0);
    }
    struct CursorCase { const char* strStyle; int nCursor; const char* strImage; };
    // A cursor is either an image, with the number 0 and the file's name, or a keyword with an
    // empty name. "hand" is no keyword of its own here: it gives 1, as "auto" does.
    const CursorCase cursors[] = {
        { "cursor: url(link.cur)", 0, "link.cur" }, { "cursor: pointer", 10, "" }, { "cursor: hand", 1, "" },
    };
    for (const CursorCase& c : cursors) {
        PropTestRule r(c.strStyle);
        EXPECT_EQ(r.m_rule.m_nCursor, c.nCursor) << c.strStyle;
        EXPECT_EQ(std::string(r.m_rule.m_strCursorImage), c.strImage) << c.strStyle;
    }
}

TEST(RichCssProperties, TextFontListAndContentDeclarations)
{
    struct AlignCase { const char* strStyle; int nAlign; };
    // An align of -2 is only a mark in this table. It makes the loop read the vertical alignment
    // in place of the horizontal one and expect 3. The two justified rows differ in their order
    // alone, as the direction must not undo an alignment declared before it.
    const AlignCase aligns[] = {
        { "text-align: justify; direction: rtl", 5 }, { "direction: rtl; text-align: justify", 5 },
        { "direction: ltr", 0 }, { "vertical-align: 10px", -2 },
    };
    for (const AlignCase& c : aligns) {
        PropTestRule r(c.strStyle);
        const int nActual = c.nAlign == -2 ? r.m_rule.m_nVerticalAlign : r.m_rule.m_nTextAlign;
        EXPECT_EQ(nActual, c.nAlign == -2 ? 3 : c.nAlign) << c.strStyle;
    }
    {
        // One declaration may name several lines; the second word adds to the first and does not
        // replace it.
        PropTestRule r("text-decoration: underline line-through");
        EXPECT_EQ(r.m_rule.m_nUnderline, 1);
        EXPECT_EQ(r.m_rule.m_nLineThrough, 1);
    }
    {
        // In "12px/30px" the part before the slash is the font size and the part behind it the
        // line height. The name comes last, after the size.
        PropTestRule r("font: italic bold 12px/30px georgia");
        EXPECT_EQ(r.m_rule.m_nItalic, 1);
        EXPECT_EQ(r.m_rule.m_nFontWeight, 700);
        EXPECT_EQ(r.m_rule.m_nFontSize, 12);
        EXPECT_EQ(r.m_rule.m_nLineHeight, 30);
        EXPECT_EQ(std::string(r.m_rule.m_strFontFamily), "georgia");
    }
    {
        // Nothing is written for "inherit": size 0 and an empty name mean undeclared, so the
        // parent's font comes through.
        PropTestRule r("font: inherit");
        EXPECT_EQ(r.m_rule.m_nFontSize, 0);
        EXPECT_TRUE(r.m_rule.m_strFontFamily.IsEmpty());
    }
    {
        // Only the first name of the list is kept, without its quotes; the other names are not
        // stored as substitutes.
        PropTestRule r("font-family: 'courier new', arial");
        EXPECT_EQ(std::string(r.m_rule.m_strFontFamily), "courier new");
    }
    {
        PropTestRule r("list-style: square");
        EXPECT_EQ(r.m_rule.m_nListStyleType, -1);
    }
    {
        // "none" is taken for the image here and not for the kind of marker, so "square" behind it
        // still sets the type to 3. The position is 0 for inside.
        PropTestRule r("list-style: none inside square");
        EXPECT_TRUE(r.m_rule.m_strListStyleImage.IsEmpty());
        EXPECT_EQ(r.m_rule.m_nListStylePosition, 0);
        EXPECT_EQ(r.m_rule.m_nListStyleType, 3);
    }
    {
        // Quotes are read in pairs of an opening and a closing one. "a b" makes one pair, while
        // the odd "c" in the next case makes the whole declaration void, so that no half pair gets
        // into the list.
        PropTestRule r("quotes: a b");
        ASSERT_EQ(r.m_rule.m_listQuotes.GetCount(), 1);
        EXPECT_EQ(std::string(r.m_rule.m_listQuotes.GetHead().m_strOpen), "a");
        EXPECT_EQ(std::string(r.m_rule.m_listQuotes.GetHead().m_strClose), "b");
    }
    {
        PropTestRule r("quotes: a b c");
        EXPECT_EQ(r.m_rule.m_listQuotes.GetCount(), 0);
    }
    {
        PropTestRule r("color: transparent; color: inherit");
        EXPECT_EQ(r.m_rule.m_clrText, s_clrPropTestNone);
    }
    // content in a rule whose selector is q:before.
    RichDocSheetVariant v("q:before { content: open-quote }", "q");
    ASSERT_NE(v.m_pBase, nullptr);
    ASSERT_EQ(v.m_pBase->Rare().m_listVariants.GetCount(), 1);
    EXPECT_EQ(std::string(v.m_rule.m_strContentBefore), "open-quote");
    EXPECT_EQ(v.m_pVariant->Rare().m_states.m_nBefore, 2);
}

TEST(RichUiProperties, ExtensionValuesIntoRuleFields)
{
    // A pointer to a member lets one loop check different fields of the rule. It can only name
    // fields of type int, so values of another type need a check of their own, like the hover
    // ability and the slice below.
    struct Case { const char* strStyle; int CExtRichStyleRule::*pField; int nExpected; };
    // Transparency runs to 255: 50% is 127.5, cut off to 127, and 300 is held at 255, while
    // numbers with a unit are refused and leave -1. What an unknown word does depends on the
    // property: "fancy" keeps the scroll bar type 4 set before it, but "repeat" takes the draw
    // method from 5 back to -1.
    const Case cases[] = {
        { "ui-dock: Pre-Fill", &CExtRichStyleRule::m_nDock, 10 },
        { "ui-dock: middle", &CExtRichStyleRule::m_nDock, 0 },
        { "ui-sb-type: popover-light", &CExtRichStyleRule::m_nScrollBarType, 3 },
        { "ui-sb-type: 3", &CExtRichStyleRule::m_nScrollBarType, 3 },
        { "ui-sb-type: 4; ui-sb-type: fancy", &CExtRichStyleRule::m_nScrollBarType, 4 },
        { "ui-delayed-draw: inherit", &CExtRichStyleRule::m_nDelayedDraw, 1 },
        { "ui-transparency: 128", &CExtRichStyleRule::m_nTransparency, 128 },
        { "ui-transparency: 50%", &CExtRichStyleRule::m_nTransparency, 127 },
        { "ui-transparency: 300", &CExtRichStyleRule::m_nTransparency, 255 },
        { "ui-transparency: 10px", &CExtRichStyleRule::m_nTransparency, -1 },
        { "ui-transparency: 2em", &CExtRichStyleRule::m_nTransparency, -1 },
        { "ui-draw-method: tile", &CExtRichStyleRule::m_nDrawMethod, 5 },
        { "ui-draw-method: tile; ui-draw-method: repeat", &CExtRichStyleRule::m_nDrawMethod, -1 },
        { "ui-list-navigation: list-x", &CExtRichStyleRule::m_nListNavigation, 2 },
        { "ui-sbh: none", &CExtRichStyleRule::m_nScrollBarH, 1 },
    };
    for (const Case& c : cases) {
        PropTestRule r(c.strStyle);
        EXPECT_EQ(r.m_rule.*c.pField, c.nExpected) << c.strStyle;
    }
    // These abilities know three values: 2 for yes, 1 for no and 0 for not stated. An unknown word
    // such as "maybe" counts as not stated. The name may be written "hover" or "hovered", and no
    // blank is needed after the colon.
    struct TriCase { const char* strStyle; int nExpected; };
    const TriCase tri[] = {
        { "ui-can-be-hover:yes", 2 }, { "ui-can-be-hovered: FALSE", 1 }, { "ui-can-be-hover: maybe", 0 },
    };
    for (const TriCase& c : tri) {
        PropTestRule r(c.strStyle);
        EXPECT_EQ(r.m_rule.m_stateAbilities.m_nHover, c.nExpected) << c.strStyle;
    }
    // Two values are spread as for a margin: the first to top and bottom, the second to left and
    // right.
    PropTestRule slice("ui-slice: 4px 8px");
    EXPECT_EQ(slice.m_rule.m_rcSlice.top, 4);
    EXPECT_EQ(slice.m_rule.m_rcSlice.bottom, 4);
    EXPECT_EQ(slice.m_rule.m_rcSlice.left, 8);
    EXPECT_EQ(slice.m_rule.m_rcSlice.right, 8);
}

// ---------------------------------------------------------------------------------------
// The default style sheet and computed styles
// ---------------------------------------------------------------------------------------

TEST(RichComputedStyle, DefaultSheetGivesTheElementsTheirLook)
{
    // The font height of the document's DC, from which the relative sizes below start. The
    // heading's size is 2 times 13, and the root itself must show this very value.
    const LONG L = -13;
    PropTestDoc doc("<html><body><h1 id=\"h1\">a</h1><small id=\"small\">b</small><b id=\"b\">c</b>"
                    "<ul><li id=\"li\">d</li></ul><table id=\"table\"><tr><td id=\"td\">e</td></tr></table>"
                    "<a id=\"a\">f</a><pre id=\"pre\">g</pre><i id=\"i\"><span id=\"upright\" "
                    "style=\"font-style: normal\">h</span></i></body></html>",
                    L);
    EXPECT_EQ(doc.Style("h1").m_font.m_lf.lfHeight, -2 * 13);
    EXPECT_EQ(doc.Style("h1").m_font.m_lf.lfWeight, 700);
    EXPECT_EQ(doc.Style("h1").m_nDisplay, 1);
    // 13 x 0.75 = 9.75, truncated.
    EXPECT_EQ(doc.Style("small").m_font.m_lf.lfHeight, -9);
    EXPECT_EQ(doc.Style("b").m_font.m_lf.lfWeight, 700);
    // 5 is a list item, 9 a table cell and 7 a table. None of these elements has a style of its
    // own in the document, so the values can only come from the default sheet.
    EXPECT_EQ(doc.Style("li").m_nDisplay, 5);
    EXPECT_EQ(doc.Style("td").m_nDisplay, 9);
    EXPECT_EQ(doc.Style("td").m_nTextAlign, 0);
    EXPECT_EQ(doc.Style("table").m_nDisplay, 7);
    const state_info_t& ab = doc.Style("a").m_stateAbilities;
    // The abilities are separate fields, so they are gathered in an array to be checked in one
    // loop. A link has all six of them at 2, which is yes.
    const int arrAbilities[] = { ab.m_nActive, ab.m_nFocus, ab.m_nHover, ab.m_nPressed, ab.m_nLink, ab.m_nVisited };
    for (int n : arrAbilities)
        EXPECT_EQ(n, 2);
    EXPECT_EQ(doc.Style("pre").m_nWhiteSpace, 2);
    EXPECT_EQ(doc.Style("i").m_font.m_lf.lfItalic, 1);
    // The span stands inside the italic element and has to get out of it by its own "font-style:
    // normal".
    EXPECT_EQ(doc.Style("upright").m_font.m_lf.lfItalic, 0);
    // The root's font is the DC's.
    EXPECT_EQ(doc.m_layout.GetRoot()->GetStyle()->m_font.m_lf.lfHeight, L);
    EXPECT_STREQ(doc.m_layout.GetRoot()->GetStyle()->m_font.m_lf.lfFaceName, "Tahoma");
}

TEST(RichComputedStyle, NegativeFontSizePercentageGivesTheSystemsSizeAndAFont)
{
    // 12 px times 0.01 truncates to 0: a height of 0 is the system's default size, a font
    // all the same.
    PropTestDoc doc("<html><body><span id=\"n\" style=\"font-size: -50%\">x</span></body></html>");
    EXPECT_EQ(doc.Style("n").m_font.m_lf.lfHeight, 0);
    // The font is a new GDI object that belongs to the test, so it has to be deleted. The check
    // before is not fatal, hence the second look at the handle.
    HFONT hFont = doc.Style("n").CreateFont(0, false);
    EXPECT_NE(hFont, nullptr);
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

TEST(RichComputedStyle, StyleTextLastsUntilAForcedUpdate)
{
    PropTestDoc doc("<html><body><p id=\"p\" style=\"text-indent: 5px\">x</p></body></html>");
    // A copy and not a reference, because ApplyStyleText changes the element's style in place and
    // the old values are needed twice below.
    const CExtRichStyleDescription before(doc.Style("p"));
    doc.Item("p")->ApplyStyleText("color: blue");
    // Comparing with a copy that differs in the colour alone shows more than the new colour: the
    // indent of 5 pixels and all other compared values must have stayed.
    CExtRichStyleDescription expected(before);
    expected.m_clrText = RGB(0, 0, 255);
    EXPECT_EQ(doc.Style("p").Compare(expected), 0);
    // An update without force keeps what ApplyStyleText did. The forced one works the style out
    // again from the document's own declarations, and the blue is gone.
    doc.Compute(false);
    EXPECT_EQ(doc.Style("p").m_clrText, RGB(0, 0, 255));
    doc.Compute(true);
    EXPECT_EQ(doc.Style("p").Compare(before), 0);
    // ComputeStyles on an empty layout does nothing.
    CExtRichContentLayout empty(nullptr, 0, 0);
    // The missing DC does no harm, since an empty layout has no element to style.
    empty.ComputeStyles(nullptr, true, true);
    EXPECT_TRUE(empty.IsEmpty());
}

// ---------------------------------------------------------------------------------------
// Mended cases
// ---------------------------------------------------------------------------------------

TEST(RichComputedStyle, LineHeightsUnderTheirParents)
{
    // A number without a unit is so many times the parent's font height, in pixels, and the
    // same factor of the element's own line; 0 is refused (the parent's line height stays); a
    // percentage is a factor of the element's own line; pixels are pixels and no factor.
    PropTestDoc doc("<html><body>"
                    "<div style=\"font-size: 12px; line-height: 30px\"><span id=\"zero\" style=\"line-height: 0\">a</span>"
                    "<span id=\"two\" style=\"line-height: 2\">b</span><span id=\"half\" style=\"line-height: 1.5\">c</span>"
                    "<span id=\"pct\" style=\"line-height: 200%\">d</span><span id=\"px\" style=\"line-height: 12px\">e</span>"
                    "<span id=\"normal\" style=\"line-height: normal\">f</span></div>"
                    "<div style=\"font-size: 20px\"><span id=\"two20\" style=\"line-height: 2\">g</span>"
                    "<span id=\"half20\" style=\"line-height: 1.5\">h</span></div>"
                    "</body></html>");
    struct Case { const char* strId; int nLineHeight; double lfFactor; };
    // "two" is 2 times 12 pixels and "two20" is 2 times 20, each with the factor 2.0. "pct" keeps
    // the inherited 30 pixels and carries its 200% in the factor only. "normal" gives up both: no
    // pixel height and the factor 1.0.
    const Case cases[] = {
        { "zero", 30, 1.0 },  { "two", 24, 2.0 },    { "half", 18, 1.5 },   { "pct", 30, 2.0 },
        { "px", 12, 1.0 },    { "normal", -1, 1.0 }, { "two20", 40, 2.0 },  { "half20", 30, 1.5 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.Style(c.strId).m_font.m_nLineHeight, c.nLineHeight) << c.strId;
        EXPECT_EQ(doc.Style(c.strId).m_font.m_dLineHeightFactor, c.lfFactor) << c.strId;
    }
}

TEST(RichPropertyMends, RelativeSheetValuesFollowEachParent)
{
    // One rule holder, two parents: em resolves against each (it was collected once, against
    // the first element's parent, and gave the second one 18 too).
    // (".big" would also meet the default sheet's rule for "big" elements: a class key is
    // the selector without its full stop.)
    PropTestDoc doc("<html><head><style>.huge { font-size: 1.5em } .fixed { font-size: 7px }</style></head><body>"
                    "<div style=\"font-size: 12px\"><span class=\"huge\" id=\"s1\">x</span>"
                    "<span class=\"fixed\" id=\"f1\">x</span></div>"
                    "<div style=\"font-size: 20px\"><span class=\"huge\" id=\"s2\">y</span>"
                    "<span class=\"fixed\" id=\"f2\">x</span></div></body></html>");
    // 1.5 times 12 and 1.5 times 20. A rule collected once and used for both would show 18 twice.
    EXPECT_EQ(doc.Style("s1").m_font.m_lf.lfHeight, -18);
    EXPECT_EQ(doc.Style("s2").m_font.m_lf.lfHeight, -30);
    EXPECT_EQ(doc.Style("f1").m_font.m_lf.lfHeight, -7);
    EXPECT_EQ(doc.Style("f2").m_font.m_lf.lfHeight, -7);
    // A holder without relative values keeps its one collected rule; one with them does not.
    CExtRichContentItem* pFixed = doc.m_layout.FindRuleHolder("fixed");
    CExtRichContentItem* pBig = doc.m_layout.FindRuleHolder("huge");
    ASSERT_NE(pFixed, nullptr);
    ASSERT_NE(pBig, nullptr);
    // The flag decides whether a collected rule may be used again under any parent: 7px means the
    // same everywhere, 1.5em does not.
    EXPECT_FALSE(pFixed->m_bRuleNeedsParent);
    EXPECT_TRUE(pBig->m_bRuleNeedsParent);
}

TEST(RichPropertyMends, RelativeSheetValuesUnderEqualAndDifferentParents)
{
    // Parents alternate between equal and different styles (and one parent is itself a
    // relative element), so a rule collected under one parent is met again under an equal
    // one and under a different one in every order.
    PropTestDoc doc("<html><head><style>.huge { font-size: 1.5em } .half { font-size: 50% }</style></head>"
                    "<body style=\"color: #000080\">"
                    "<div style=\"font-size: 12px\"><span class=\"huge\" id=\"a1\">x</span>"
                    "<span class=\"half\" id=\"a2\">x</span></div>"
                    "<div style=\"font-size: 20px\"><span class=\"huge\" id=\"b1\">x</span>"
                    "<span class=\"half\" id=\"b2\">x</span></div>"
                    "<div style=\"font-size: 12px\"><span class=\"huge\" id=\"c1\">x</span>"
                    "<span class=\"half\" id=\"c2\">x</span></div>"
                    "<div style=\"font-size: 12px; color: #ff0000\"><span class=\"huge\" id=\"d1\">x</span>"
                    "<span class=\"half\" id=\"d2\">x</span></div>"
                    "<div style=\"font-size: 12px\"><span class=\"huge\" id=\"e1\">"
                    "<span class=\"huge\" id=\"e2\">x</span><span class=\"half\" id=\"e3\">x</span></span></div>"
                    "<div style=\"font-size: 20px\"><span class=\"half\" id=\"f2\">x</span>"
                    "<span class=\"huge\" id=\"f1\">x</span></div>"
                    "</body></html>");
    struct Case { const char* strId; LONG nHeight; COLORREF clrText; };
    // The sizes follow the direct parent. "e1" is 1.5 times 12, or 18; its child "e2" is 1.5 times
    // 18, or 27, and "e3" half of 18, or 9. The colour comes from the body except under the red
    // parent of "d1" and "d2".
    const Case arrCases[] = {
        { "a1", -18, RGB(0, 0, 128) },   { "a2", -6, RGB(0, 0, 128) },
        { "b1", -30, RGB(0, 0, 128) },   { "b2", -10, RGB(0, 0, 128) },
        { "c1", -18, RGB(0, 0, 128) },   { "c2", -6, RGB(0, 0, 128) },
        { "d1", -18, RGB(255, 0, 0) }, { "d2", -6, RGB(255, 0, 0) },
        { "e1", -18, RGB(0, 0, 128) },   { "e2", -27, RGB(0, 0, 128) }, { "e3", -9, RGB(0, 0, 128) },
        { "f1", -30, RGB(0, 0, 128) },   { "f2", -10, RGB(0, 0, 128) },
    };
    for (const Case& c : arrCases) {
        EXPECT_EQ(doc.Style(c.strId).m_font.m_lf.lfHeight, c.nHeight) << c.strId;
        EXPECT_EQ(doc.Style(c.strId).m_clrText, c.clrText) << c.strId;
    }
    // Elements under equal parents are styled alike in every value; under parents that
    // differ only in their colour they differ in that colour alone.
    struct Pair { const char* strFirst; const char* strSecond; bool bEqual; };
    // "d1" has the same size as "a1" and still counts as different, since its parent is red. "f1"
    // and "f2" stand in the opposite order to "b1" and "b2", so the order in which the two rules
    // are met must not show.
    const Pair arrPairs[] = {
        { "a1", "c1", true },  { "a2", "c2", true },  { "b1", "f1", true }, { "b2", "f2", true },
        { "a1", "e1", true },  { "a1", "b1", false }, { "a2", "b2", false }, { "a1", "d1", false },
        { "e1", "e2", false },
    };
    for (const Pair& pr : arrPairs)
        EXPECT_EQ(doc.Style(pr.strFirst).Compare(doc.Style(pr.strSecond)) == 0, pr.bEqual)
            << pr.strFirst << " " << pr.strSecond;
    // Once the colour is evened out in a copy, nothing else may be left that differs. This is what
    // proves that a rule kept from another parent has not leaked any other value.
    CExtRichStyleDescription redOne(doc.Style("a1"));
    redOne.m_clrText = RGB(255, 0, 0);
    EXPECT_EQ(redOne.Compare(doc.Style("d1")), 0);
    // A forced update styles them the same way again.
    doc.Compute(true);
    // The second pass meets rules that the first one has already collected, so a rule kept under
    // the wrong parent would show here even if the first pass was right.
    for (const Case& c : arrCases)
        EXPECT_EQ(doc.Style(c.strId).m_font.m_lf.lfHeight, c.nHeight) << c.strId << " forced";
}

TEST(RichPropertyMends, FontShorthandSizeAndCountersBesideContent)
{
    {
        // The weight stays at 0, undeclared: the shorthand does not write a normal weight when
        // none is given.
        PropTestRule r("font: 12px arial");
        EXPECT_EQ(r.m_rule.m_nFontSize, 12);
        EXPECT_EQ(std::string(r.m_rule.m_strFontFamily), "arial");
        EXPECT_EQ(r.m_rule.m_nFontWeight, 0);
    }
    {
        // A percentage in the shorthand goes the same way as in "font-size": it is stored as the
        // factor 1.5 and not as pixels.
        PropTestRule r("font: bold 150% palatino");
        EXPECT_EQ(r.m_rule.m_nFontWeight, 700);
        EXPECT_EQ(r.m_rule.m_dFontSizeFactor, 1.5);
        EXPECT_EQ(std::string(r.m_rule.m_strFontFamily), "palatino");
    }
    {
        // The counter properties come after the content and must not put their names "y" or "z" in
        // place of it.
        PropTestRule r("content: x; counter-reset: y; counter-increment: z");
        EXPECT_EQ(std::string(r.m_rule.m_strContent), "x");
    }
}

TEST(RichPropertyMends, DeclaredInitialValuesOverrideEarlierRulesAndParents)
{
    // A declared value that is also the value a rule holds when it declares nothing
    // ("display: inline", "position: static", "line-height: normal", ...) is still declared:
    // it overrides an earlier rule (the default sheet's or a class's) and the parent's value.
    // Each document has "y" without that declaration and "x" with it.
    typedef std::string (*Field)(const CExtRichStyleDescription&);
    struct Case {
        const char* strName;
        const char* strSheet;
        const char* strBody;
        Field pfnField;
        const char* strWithout;
        const char* strWith;
    };
// Fields of type double are cast to int where the macro is used, since std::to_string would write
// them with six decimals, "150.000000" for "150". The expression refers to the style by the name
// "s".
#define RICH_FIELD(expr) [](const CExtRichStyleDescription& s) { return std::to_string(expr); }
#define RICH_TEXT(expr) [](const CExtRichStyleDescription& s) { return std::string(expr); }
    // Values that pass down to children are set on a parent and then declared anew on "x". Values
    // that do not are set by a class, which "x" shares with "y" before a second class changes them
    // back. The size cases also check that giving up one axis leaves the other alone.
    const Case arrCases[] = {
        { "display over the sheet's list item", ".flat { display: inline }",
          "<ul><li id=\"y\">a</li><li id=\"x\" class=\"flat\">b</li></ul>", RICH_FIELD(s.m_nDisplay), "5", "2" },
        { "display inherit of an inline parent", "",
          "<div style=\"display: inline\"><div id=\"y\">a</div><div id=\"x\" style=\"display: inherit\">b</div></div>",
          RICH_FIELD(s.m_nDisplay), "1", "2" },
        { "position static after relative", ".moved { position: relative } .still { position: static }",
          "<span id=\"y\" class=\"moved\">a</span><span id=\"x\" class=\"moved still\">b</span>",
          RICH_FIELD(s.m_nPosition), "2", "3" },
        { "float none after left", ".left { float: left } .nofloat { float: none }",
          "<span id=\"y\" class=\"left\">a</span><span id=\"x\" class=\"left nofloat\">b</span>",
          RICH_FIELD(s.m_nFloat), "0", "2" },
        { "overflow visible after hidden", ".cut { overflow: hidden } .whole { overflow: visible }",
          "<div id=\"y\" class=\"cut\">a</div><div id=\"x\" class=\"cut whole\">b</div>",
          RICH_FIELD(s.m_nOverflow), "1", "0" },
        { "visibility visible under hidden", "",
          "<div style=\"visibility: hidden\"><span id=\"y\">a</span><span id=\"x\" style=\"visibility: visible\">b</span></div>",
          RICH_FIELD(s.m_nVisibility), "1", "0" },
        { "cursor auto under pointer", "",
          "<div style=\"cursor: pointer\"><span id=\"y\">a</span><span id=\"x\" style=\"cursor: auto\">b</span></div>",
          RICH_FIELD(s.m_nCursor), "10", "1" },
        { "outline-style none under solid", "",
          "<div style=\"outline-style: solid\"><span id=\"y\">a</span><span id=\"x\" style=\"outline-style: none\">b</span></div>",
          RICH_FIELD(s.m_nOutlineStyle), "3", "0" },
        { "outline-width 0px under thick", "",
          "<div style=\"outline-width: thick\"><span id=\"y\">a</span><span id=\"x\" style=\"outline-width: 0px\">b</span></div>",
          RICH_FIELD(s.m_nOutlineWidth), "7", "0" },
        { "list-style-position outside under inside", "",
          "<ul style=\"list-style-position: inside\"><li id=\"y\">a</li><li id=\"x\" style=\"list-style-position: outside\">b</li></ul>",
          RICH_FIELD(s.m_nListStylePosition), "0", "1" },
        { "list-style-image none under an image", "",
          "<ul style=\"list-style-image: url(dot.bmp)\"><li id=\"y\">a</li><li id=\"x\" style=\"list-style-image: none\">b</li></ul>",
          RICH_TEXT(s.m_strListStyleImage), "dot.bmp", "" },
        { "border-collapse separate under collapse", "",
          "<div style=\"border-collapse: collapse\"><span id=\"y\">a</span><span id=\"x\" style=\"border-collapse: separate\">b</span></div>",
          RICH_FIELD(s.m_nBorderCollapse), "0", "1" },
        { "caption-side top under bottom", "",
          "<div style=\"caption-side: bottom\"><span id=\"y\">a</span><span id=\"x\" style=\"caption-side: top\">b</span></div>",
          RICH_FIELD(s.m_nCaptionSide), "1", "0" },
        { "empty-cells show under hide", "",
          "<div style=\"empty-cells: hide\"><span id=\"y\">a</span><span id=\"x\" style=\"empty-cells: show\">b</span></div>",
          RICH_FIELD(s.m_nEmptyCells), "0", "1" },
        { "table-layout auto under fixed", "",
          "<div style=\"table-layout: fixed\"><span id=\"y\">a</span><span id=\"x\" style=\"table-layout: auto\">b</span></div>",
          RICH_FIELD(s.m_nTableLayout), "1", "0" },
        { "clip auto under a rectangle", "",
          "<div style=\"clip: rect(1px, 2px, 3px, 4px)\"><span id=\"y\">a</span><span id=\"x\" style=\"clip: auto\">b</span></div>",
          RICH_FIELD(s.m_nClip), "0", "1" },
        { "z-index auto under 5", "",
          "<div style=\"z-index: 5\"><span id=\"y\">a</span><span id=\"x\" style=\"z-index: auto\">b</span></div>",
          RICH_FIELD(s.m_nZIndexMode), "2", "0" },
        { "line-height normal under pixels", "",
          "<div style=\"line-height: 30px\"><span id=\"y\">a</span><span id=\"x\" style=\"line-height: normal\">b</span></div>",
          RICH_FIELD(s.m_font.m_nLineHeight), "30", "-1" },
        { "line-height normal under a percentage", "",
          "<div style=\"line-height: 150%\"><span id=\"y\">a</span><span id=\"x\" style=\"line-height: normal\">b</span></div>",
          RICH_FIELD(static_cast<int>(s.m_font.m_dLineHeightFactor * 100)), "150", "100" },
        { "max-width none under pixels", "",
          "<div style=\"max-width: 100px\"><span id=\"y\">a</span><span id=\"x\" style=\"max-width: none\">b</span></div>",
          RICH_FIELD(s.m_nMaxWidth), "100", "-1" },
        { "max-height none under a percentage", "",
          "<div style=\"max-height: 40%\"><span id=\"y\">a</span><span id=\"x\" style=\"max-height: none\">b</span></div>",
          RICH_FIELD(static_cast<int>(s.m_dMaxHeightPercent)), "40", "-1" },
        { "max-height auto attribute under pixels", "",
          "<div max-height=\"60\"><span id=\"y\">a</span><span id=\"x\" max-height=\"auto\">b</span></div>",
          RICH_FIELD(s.m_nMaxHeight), "60", "-1" },
        { "background-repeat no-repeat after repeat-x",
          ".tiled { background-image: url(a.bmp); background-repeat: repeat-x } .once { background-repeat: no-repeat }",
          "<div id=\"y\" class=\"tiled\">a</div><div id=\"x\" class=\"tiled once\">b</div>",
          RICH_FIELD(s.m_nBackgroundRepeat), "1", "3" },
        { "background-attachment scroll after fixed",
          ".pinned { background-image: url(a.bmp); background-attachment: fixed } .moving { background-attachment: scroll }",
          "<div id=\"y\" class=\"pinned\">a</div><div id=\"x\" class=\"pinned moving\">b</div>",
          RICH_FIELD(s.m_nBackgroundAttachment), "1", "0" },
        { "background-image none after an image",
          ".pic { background-image: url(a.bmp) } .plain { background-image: none }",
          "<div id=\"y\" class=\"pic\">a</div><div id=\"x\" class=\"pic plain\">b</div>",
          RICH_TEXT(s.m_strBackgroundImage), "a.bmp", "" },
        // "auto" is the automatic size, -1 in pixels and in percent.
        { "width auto after pixels", "p { width: 40px } p.x { width: auto }",
          "<p id=\"y\">a</p><p id=\"x\" class=\"x\">b</p>", RICH_FIELD(s.m_sizeExplicit.cx), "40", "-1" },
        { "width pixels after auto", "p { width: auto } p.x { width: 40px }",
          "<p id=\"y\">a</p><p id=\"x\" class=\"x\">b</p>", RICH_FIELD(s.m_sizeExplicit.cx), "-1", "40" },
        { "width auto after a percentage", ".half { width: 50% } .free { width: auto }",
          "<div id=\"y\" class=\"half\">a</div><div id=\"x\" class=\"half free\">b</div>",
          RICH_FIELD(s.m_sizePercent.cx), "50", "-1" },
        { "width auto attribute after the sheet's pixels", "p { width: 40px }",
          "<p id=\"y\">a</p><p id=\"x\" width=\"auto\">b</p>", RICH_FIELD(s.m_sizeExplicit.cx), "40", "-1" },
        { "width auto in the style after the sheet's pixels", "p { width: 40px }",
          "<p id=\"y\">a</p><p id=\"x\" style=\"width: auto\">b</p>", RICH_FIELD(s.m_sizeExplicit.cx), "40", "-1" },
        { "width auto keeps the height", "p { width: 40px; height: 30px } p.x { width: auto }",
          "<p id=\"y\">a</p><p id=\"x\" class=\"x\">b</p>", RICH_FIELD(s.m_sizeExplicit.cy), "30", "30" },
        { "height auto after pixels", "p { height: 30px } p.x { height: auto }",
          "<p id=\"y\">a</p><p id=\"x\" class=\"x\">b</p>", RICH_FIELD(s.m_sizeExplicit.cy), "30", "-1" },
        { "height pixels after auto", "p { height: auto } p.x { height: 30px }",
          "<p id=\"y\">a</p><p id=\"x\" class=\"x\">b</p>", RICH_FIELD(s.m_sizeExplicit.cy), "-1", "30" },
        { "height auto after a percentage", ".half { height: 50% } .free { height: auto }",
          "<div id=\"y\" class=\"half\">a</div><div id=\"x\" class=\"half free\">b</div>",
          RICH_FIELD(s.m_sizePercent.cy), "50", "-1" },
        { "height auto keeps the width", "p { width: 40px; height: 30px } p.x { height: auto }",
          "<p id=\"y\">a</p><p id=\"x\" class=\"x\">b</p>", RICH_FIELD(s.m_sizeExplicit.cx), "40", "40" },
    };
#undef RICH_FIELD
#undef RICH_TEXT
    for (const Case& c : arrCases) {
        const std::string strHtml = std::string("<html><head><style>") + c.strSheet + "</style></head><body>"
                                    + c.strBody + "</body></html>";
        PropTestDoc doc(strHtml.c_str());
        // "y" is as important as "x": it shows that the earlier rule or the parent's value really
        // took hold. Without it, the second check could pass simply because nothing had ever been
        // set.
        EXPECT_EQ(c.pfnField(doc.Style("y")), c.strWithout) << c.strName;
        EXPECT_EQ(c.pfnField(doc.Style("x")), c.strWith) << c.strName;
    }
}

TEST(RichPropertyMends, DeclaredInitialValuesInAStyleText)
{
    // A style text that declares the value a rule holds when it declares nothing changes the
    // element all the same; the other values stay.
    PropTestDoc doc("<html><head><style>.cut { overflow: hidden } .pic { background-image: url(a.bmp) }"
                    "</style></head><body><div id=\"d\" class=\"cut pic\" style=\"position: relative; "
                    "float: left; margin: 3px\">x</div></body></html>");
    // A reference on purpose: the style is changed in place by ApplyStyleText, so the same name
    // shows the values before and after it.
    const CExtRichStyleDescription& s = doc.Style("d");
    // These starting values are all different from the ones applied below. If one of them were
    // already the initial value, the later check on it would prove nothing, so a mismatch ends the
    // test.
    ASSERT_EQ(s.m_nDisplay, 1);
    ASSERT_EQ(s.m_nPosition, 2);
    ASSERT_EQ(s.m_nFloat, 0);
    ASSERT_EQ(s.m_nOverflow, 1);
    ASSERT_EQ(std::string(s.m_strBackgroundImage), "a.bmp");
    doc.Item("d")->ApplyStyleText("display: inline; position: static");
    EXPECT_EQ(s.m_nDisplay, 2);
    EXPECT_EQ(s.m_nPosition, 3);
    // The first text names neither the float nor the overflow, so left and hidden have to outlast
    // it although both were set by other rules.
    EXPECT_EQ(s.m_nFloat, 0);
    EXPECT_EQ(s.m_nOverflow, 1);
    doc.Item("d")->ApplyStyleText("float: none; overflow: visible; background-image: none");
    EXPECT_EQ(s.m_nFloat, 2);
    EXPECT_EQ(s.m_nOverflow, 0);
    EXPECT_EQ(std::string(s.m_strBackgroundImage), "");
    // Without an image there is no position to keep either, and the mode goes back to 0 together
    // with the name.
    EXPECT_EQ(s.m_nBackgroundPositionMode, 0);
    // Values from the first style text are still there after the second one: the texts add up and
    // do not start from the sheet again.
    EXPECT_EQ(s.m_nDisplay, 2);
    EXPECT_EQ(s.m_rcMargin.left, 3);
}

TEST(RichPropertyMends, AutoSizesInAStyleText)
{
    // "auto" in a style text gives up the element's size; a text about the other axis, or
    // about something else, keeps it.
    PropTestDoc doc("<html><head><style>p { width: 40px; height: 30px } .half { width: 50% }</style></head><body>"
                    "<p id=\"p\">x</p><p id=\"h\" class=\"half\">y</p></body></html>");
    // Bound once and read after each style text, so the checks below follow one element through a
    // chain of changes in which every step builds on the one before.
    const CExtRichStyleDescription& p = doc.Style("p");
    ASSERT_EQ(p.m_sizeExplicit.cx, 40);
    ASSERT_EQ(p.m_sizeExplicit.cy, 30);
    doc.Item("p")->ApplyStyleText("color: red");
    EXPECT_EQ(p.m_sizeExplicit.cx, 40);
    EXPECT_EQ(p.m_sizeExplicit.cy, 30);
    doc.Item("p")->ApplyStyleText("width: auto");
    EXPECT_EQ(p.m_sizeExplicit.cx, -1);
    // Both fields of the axis have to be -1. A percentage left behind would still give the element
    // a width.
    EXPECT_EQ(p.m_sizePercent.cx, -1);
    EXPECT_EQ(p.m_sizeExplicit.cy, 30);
    doc.Item("p")->ApplyStyleText("height: auto");
    // The height is given up after the width, and the width must not come back from the sheet's 40
    // pixels when the second text is applied.
    EXPECT_EQ(p.m_sizeExplicit.cx, -1);
    EXPECT_EQ(p.m_sizeExplicit.cy, -1);
    // An axis that was set to "auto" can be given pixels again, and the width beside it stays
    // automatic.
    doc.Item("p")->ApplyStyleText("height: 12px");
    EXPECT_EQ(p.m_sizeExplicit.cy, 12);
    EXPECT_EQ(p.m_sizeExplicit.cx, -1);
    const CExtRichStyleDescription& h = doc.Style("h");
    ASSERT_EQ(h.m_sizePercent.cx, 50);
    // The same from the other side: this width came as a percentage, and "auto" clears it without
    // leaving a pixel width in its place.
    doc.Item("h")->ApplyStyleText("width: auto");
    EXPECT_EQ(h.m_sizePercent.cx, -1);
    EXPECT_EQ(h.m_sizeExplicit.cx, -1);
}

// Whether a sheet's holder reads the parent's style, decided from its kept text: marks hidden
// by quotes, backslashes or blanks inside parentheses still count, texts without a mark do not.
// The expected sizes are those of the units on parents of 12 and 20 pixels.
TEST(RichPropertyMends, SheetHoldersKeptAsTextFindTheirRelativeValues)
{
    struct Case
    {
        const char* strRule;   // the declarations of ".k"
        bool bNeedsParent;
        LONG nHeight12, nHeight20;
    };
    // In the quoted rows the unit is split or separated by quote marks, yet it still resolves as
    // em. The background row is true because its file name reads "aem.png" without the blanks;
    // this costs only a new collection for each parent, and the size stays 7. "inherit" and a line
    // height without a unit need the parent too, while the font size remains the parent's own.
    const Case cases[] = {
        { "font-size: 1.5em", true, -18, -30 },
        { "font-size: \"1.5\"em", true, -18, -30 },
        { "font-size: '1.5e'm", true, -18, -30 },
        { "font-size: 50%", true, -6, -10 },
        { "FONT-SIZE: 1.5EM", true, -18, -30 },
        { "font-size: 7px", false, -7, -7 },
        { "font-size: 7px; color: red; margin: 1px 2px", false, -7, -7 },
        { "background: url(a e m.png); font-size: 7px", true, -7, -7 },
        { "font-size: inherit", true, -12, -20 },
        { "line-height: 2", true, -12, -20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strRule);
        // The declarations go into a style element and not into an attribute, so the double quotes
        // in the second row do not end anything. The parents take turns, 12, 20, 12, 20 pixels, so
        // that "c" and "d" meet a rule already collected for another parent.
        const std::string strHtml = std::string("<html><head><style>.k { ") + c.strRule
                                    + " }</style></head><body>"
                                      "<div style=\"font-size: 12px\"><span class=\"k\" id=\"a\">x</span></div>"
                                      "<div style=\"font-size: 20px\"><span class=\"k\" id=\"b\">y</span></div>"
                                      "<div style=\"font-size: 12px\"><span class=\"k\" id=\"c\">x</span></div>"
                                      "<div style=\"font-size: 20px\"><span class=\"k\" id=\"d\">y</span></div>"
                                      "</body></html>";
        PropTestDoc doc(strHtml.c_str());
        // Parents that alternate find the rule collected under each of them.
        EXPECT_EQ(doc.Style("a").m_font.m_lf.lfHeight, c.nHeight12);
        EXPECT_EQ(doc.Style("b").m_font.m_lf.lfHeight, c.nHeight20);
        EXPECT_EQ(doc.Style("c").m_font.m_lf.lfHeight, c.nHeight12);
        EXPECT_EQ(doc.Style("d").m_font.m_lf.lfHeight, c.nHeight20);
        // The class is looked up without its full stop. The flag is read after the sizes, so a
        // wrong decision shows together with its effect on the four elements.
        CExtRichContentItem* pHolder = doc.m_layout.FindRuleHolder("k");
        ASSERT_NE(pHolder, nullptr);
        EXPECT_EQ(pHolder->m_bRuleNeedsParent, c.bNeedsParent);
    }
}
