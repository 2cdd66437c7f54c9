// Every presentation attribute and every CSS and "ui-" property: a table of declarations and
// the rule values they give, one behaviour group per test. Each case is collected from an
// element of its own in a document without style sheets, under a parent style whose values
// are set here (a 12-pixel font, and a value of its own for every property "inherit" copies).
// "=" stands for the value the rule holds when the element declares nothing.
// Then the family list that skips faces too long for a font, and the look of the elements
// the default style sheet describes.
#include "richdoc_style_util.h"
#include "richdoc_test_util.h"

#include "CExtRichDocObjectContainerGlobal.h"
#include "CExtRichDocObjectLayoutKeeper.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"
#include "ExtRichPropertyTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Reads one value out of a collected rule and gives it as text. Colours, rectangles, numbers and
// strings all become std::string, so one table type can hold every kind of case and one comparison
// serves them all. It is a plain function pointer, so a lambda converts to it only while it
// captures nothing.
typedef std::string (*ValTestField)(const CExtRichStyleRule&);

// The values -1 and -2 are markers, not colours, and are printed as signed numbers. Split into
// bytes, -1 would read rgb(255,255,255) and could not be told from white. The "background-color:
// transparent" case depends on this and expects "-2".
std::string ValTestColor(COLORREF clr)
{
    // COLORREF is unsigned, so the markers are cast before the comparison, and the value is cast
    // back to int so that it prints as "-1" or "-2" and not as a number above four billion.
    if (clr == static_cast<COLORREF>(-1) || clr == static_cast<COLORREF>(-2))
        return std::to_string(static_cast<int>(clr));
    // A COLORREF keeps red in its lowest byte, so the channels are taken out with the Windows
    // macros and written in the order red, green, blue. RGB(1, 2, 3) from the test parent reads
    // "rgb(1,2,3)".
    return "rgb(" + std::to_string(GetRValue(clr)) + "," + std::to_string(GetGValue(clr)) + ","
           + std::to_string(GetBValue(clr)) + ")";
}

// Gives the shortest usual form of a factor or percentage, so the tables must spell their values
// that way: 3.0 is "3", 0.8 is "0.8" and 1.25 is "1.25".
std::string ValTestDouble(double lf)
{
    char sz[64];
    // "%g" keeps six significant digits and drops trailing zeros. A factor worked out as a
    // quotient therefore compares equal to its short text even when its last binary digits are
    // off. The longest text it can give, about 13 characters, fits the buffer many times over.
    std::snprintf(sz, sizeof(sz), "%g", lf);
    return sz;
}

// left, top, right, bottom
std::string ValTestRect(const RECT& rc)
{
    // The order is that of the RECT members and not that of a CSS shorthand, which starts at the
    // top and runs clockwise. "margin: 1px 2px 3px 4px" means top 1, right 2, bottom 3, left 4 and
    // is therefore expected as "4,1,2,3".
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

// The four sides of a border array: left, right, top, bottom.
std::string ValTestSides(const int (&arr)[4])
{
    // The order differs from ValTestRect: here right comes second and top third. "border-style:
    // solid dotted dashed double" gives top 5, right 3, bottom 4 and left 6, so the text is
    // "6,3,5,4". The parameter is a reference to an array of exactly four, so an array of another
    // length does not compile.
    return std::to_string(arr[0]) + "," + std::to_string(arr[1]) + "," + std::to_string(arr[2]) + ","
           + std::to_string(arr[3]);
}

// Same side order as ValTestSides. The sides are parted by spaces because each colour text already
// contains commas.
std::string ValTestSideColors(const COLORREF (&arr)[4])
{
    return ValTestColor(arr[0]) + " " + ValTestColor(arr[1]) + " " + ValTestColor(arr[2]) + " "
           + ValTestColor(arr[3]);
}

// The last quote pair, open and close text.
std::string ValTestLastQuote(const CExtRichStyleDescription::QuoteList& list)
{
    // The tail is read only after this check, since an empty list has no last entry to take the
    // two texts from.
    if (list.IsEmpty())
        return "none";
    return std::string(list.GetTail().m_strOpen) + " " + std::string(list.GetTail().m_strClose);
}

// The argument is pasted into a lambda whose parameter is called r, so each table row must spell
// its field as r.something. The cast to long long lets bool, byte, int and enumeration members
// share one form: true prints as "1" and an unset -1 as "-1". Local variables of a test can't be
// used in the argument, as the lambda captures nothing.
#define VI(e) [](const CExtRichStyleRule& r) { return std::to_string(static_cast<long long>(e)); }
// For single colours; the two marker values come out as numbers, see ValTestColor.
#define VC(e) [](const CExtRichStyleRule& r) { return ValTestColor(e); }
// For factors and percentages held as floating-point numbers.
#define VD(e) [](const CExtRichStyleRule& r) { return ValTestDouble(e); }
// For texts. The argument must convert to std::string, which holds for the string members and also
// for the result of ValTestLastQuote, used this way in the quotes case.
#define VT(e) [](const CExtRichStyleRule& r) { return std::string(e); }
#define VR(e) [](const CExtRichStyleRule& r) { return ValTestRect(e); }
// For the four border styles, in the order left, right, top, bottom. VR, used for border widths,
// prints left, top, right, bottom, so the expected texts of the two can't be copied from one to
// the other.
#define VB(e) [](const CExtRichStyleRule& r) { return ValTestSides(e); }
#define VBC(e) [](const CExtRichStyleRule& r) { return ValTestSideColors(e); }

// One row of a table: an element, what it declares, the field to look at and the text that field
// must give. A declaration that touches several fields takes one row for each of them, as the
// border-left rows do.
struct ValTestCase
{
    // Used for the opening and for the closing tag, so it must be a bare element name.
    const char* strTag;
    // Pasted unchanged into the opening tag. Values are wrapped in double quotes, so a quoted text
    // inside a style, such as a font family, must use single quotes.
    const char* strAttributes;     // besides id="t"
    ValTestField pfnField;
    // With "=" the row checks that a declaration is refused or leaves this field alone, without
    // writing down the default. To show that a value really is written, some rows declare another
    // value first, so the result can't be mistaken for the default.
    const char* strExpected;       // "=": as without the attributes
};

// The parent's values that "inherit" copies, each one no keyword or default gives.
CExtRichStyleDescription ValTestParent()
{
    // Fields not set below keep what the constructor of the description gives them.
    CExtRichStyleDescription p;
    // A negative lfHeight is the height of the characters themselves, here 12 pixels. All
    // font-relative expectations come from it: 1em is 12, 2em is 24, a text indent of 50% is 6 and
    // a line height of 1.5 is 18. Changing it means recomputing those rows.
    p.m_font.m_lf.lfHeight = -12;
    // The "display: inherit" case expects this 9 back. The other values below are tied to their
    // "inherit" rows in the same way, so a number changed here has to be changed in the tables
    // too.
    p.m_nDisplay = 9;
    p.m_nPosition = 1;
    p.m_nFloat = 1;
    p.m_nVisibility = 2;
    p.m_nOverflow = 3;
    // The inherit case for this property first declares "separate", which stores 1. The 0 it then
    // expects can only have been written by "inherit". Empty cells, the clip mode and the list
    // position, all 0 here, are tested the same way.
    p.m_nBorderCollapse = 0;
    p.m_nCaptionSide = 1;
    p.m_nEmptyCells = 0;
    p.m_nTableLayout = 1;
    p.m_nMaxHeight = 33;
    p.m_nMaxWidth = 34;
    p.m_nMinHeight = 35;
    p.m_nMinWidth = 36;
    // Each side has a number of its own, in the order left, top, right, bottom, so a copy from the
    // wrong side shows up. "bottom: inherit" must bring over both the pixel value 8 and the
    // percentage 12 from the next line.
    p.m_rcOffset = { 5, 6, 7, 8 };
    p.m_rcOffsetPercent = { 9, 10, 11, 12 };
    p.m_nZIndexMode = 2;
    p.m_nClip = 0;
    p.m_rcClip = { 1, 2, 3, 4 };
    // The two directions differ so that "border-spacing: 1px inherit" can show that only the
    // second one is taken from the parent, as 6.
    p.m_sizeBorderSpacing = { 5, 6 };
    // A cursor given by an image has the number 0, as the url() case also expects. "cursor:
    // inherit" has to copy the number and the image name together.
    p.m_nCursor = 0;
    p.m_strCursorImage = "p.cur";
    p.m_clrOutline = RGB(1, 2, 3);
    // No other outline row expects 7 as a style, and the width 9 on the next line is no keyword's
    // width either (thin, medium and thick are 3, 5 and 7).
    p.m_nOutlineStyle = 7;
    p.m_nOutlineWidth = 9;
    p.m_strListStyleImage = "dot.bmp";
    p.m_nListStylePosition = 0;
    p.m_nListStyleType = 11;
    p.m_clrBackground = RGB(4, 5, 6);
    p.m_strBackgroundImage = "bg.bmp";
    // Mode, position number and point are copied as a group. "background-image: inherit" is
    // expected to take over mode 2 with the image name, and "background-position: inherit" the
    // number 13 and the point, whose y is 22.
    p.m_nBackgroundPositionMode = 2;
    p.m_nBackgroundPosition = 13;
    p.m_ptBackgroundPosition = { 21, 22 };
    return p;
}

// The rule an element <tag id="t" attributes> collects under the test parent; its item for
// the identifier cases.
std::string ValTestCollect(const char* strTag, const char* strAttributes, ValTestField pfnField,
                           std::string* pstrIds = nullptr)
{
    // The declarations follow the id, so an empty attribute text leaves a plain element with
    // nothing but its id. That form is the baseline for "=". Table cells and list items are put
    // straight into the body, without a table or list around them.
    const std::string strHtml = std::string("<html><body><") + strTag + " id=\"t\" " + strAttributes + ">x</"
                                + strTag + "></body></html>";
    // Made anew for each call, so no declaration can leak from one case into the next. The item
    // found below belongs to this document, so the layout has to stay alive until the field has
    // been read.
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.ParseText(strHtml.c_str(), __EXT_RICH_TEXT_HTML, 0, 0, true);
    // The whole document is styled once without a device context. Nothing of that result is
    // compared: the rule that counts is collected by hand below, because only there can the test's
    // own parent be passed in.
    layout.ComputeStyles(nullptr, true, true);
    CExtRichContentItem* p = layout.FindId("t");
    // An ASSERT macro can't be used in a function that returns a value, so the failure is recorded
    // here and the early return below keeps the null pointer from being used. If both sides of an
    // "=" row came back as "no element" they would compare equal, but this line has failed the
    // test by then.
    EXPECT_NE(p, nullptr) << strHtml;
    if (p == nullptr)
        return "no element";
    const CExtRichStyleDescription parent = ValTestParent();
    // Starts as a rule without declarations. MergeRules fills it through the reference, so
    // whatever the element does not declare stays at the rule's initial value.
    CExtRichStyleRule rule;
    // The item already went through ComputeStyles, so its state is reset before the rules are
    // collected a second time, now against the test parent.
    p->ResetComputedState(false, false, true);
    // The parent goes in by address. It is where "inherit" takes its values from and where lengths
    // in em and percentages of the font find the 12-pixel height.
    p->MergeRules(rule, &parent);
    // Name and ui ids live on the item and not in the rule, so they are copied out separately,
    // after the merge has run the attribute parsers. The text is "[name|source|destination]"; a
    // missing one leaves its place empty, as in "[|b|]".
    if (pstrIds != nullptr)
        *pstrIds = "[" + std::string(p->GetName()) + "|" + std::string(p->GetUiIdSrc()) + "|"
                   + std::string(p->GetUiIdDst()) + "]";
    // The result is a string of its own, so it outlives the rule and the document that end here.
    return pfnField(rule);
}

// Runs a table from top to bottom. Each row collects a document of its own, and an "=" row
// collects a second one for the comparison.
void ValTestRun(const ValTestCase* arrCases, size_t nCount)
{
    // A row that does not match is recorded and the loop goes on, so one run lists every wrong row
    // of the table.
    for (size_t i = 0; i < nCount; ++i) {
        const ValTestCase& c = arrCases[i];
        const std::string strActual = ValTestCollect(c.strTag, c.strAttributes, c.pfnField);
        // The text is compared with strcmp because comparing the pointers would only compare
        // addresses. For "=" the same tag and the same field are collected once more without
        // attributes, so the expected value is whatever this element starts with and a changed
        // default needs no edit in the tables.
        const std::string strExpected = std::strcmp(c.strExpected, "=") == 0
                                            ? ValTestCollect(c.strTag, "", c.pfnField)
                                            : std::string(c.strExpected);
        // The message rebuilds the opening tag, which is what identifies the row; the line number
        // reported is the same for all of them.
        EXPECT_EQ(strActual, strExpected) << "<" << c.strTag << " " << c.strAttributes << ">";
    }
}

// Counts the rows with sizeof, so it takes the array itself. With a pointer the quotient would be
// a wrong count.
#define VAL_TEST_RUN(arr) ValTestRun(arr, sizeof(arr) / sizeof(arr[0]))
} // namespace

// ---------------------------------------------------------------------------------------
// Presentation attributes
// ---------------------------------------------------------------------------------------

TEST(RichAttributeValues, FontColourAndAlignmentAttributes)
{
    // The signed sizes start from a factor of 1: "+2" gives 1 + 2 = 3 and "-1" gives 1 - 1 = 0,
    // while the absolute size stays as it was. Colours that can't be read, and a blank noshade,
    // change nothing. A background colour also sets its mode to 1, so colour and mode are checked
    // in pairs. The face is trimmed, and lower-cased like the rest of the tag text.
    const ValTestCase cases[] = {
        // size: a leading sign adds to the factor; text without digits is size 0.
        { "font", "size=\"x\"", VI(r.m_nFontSize), "0" },
        { "font", "size=\"+2\"", VD(r.m_dFontSizeFactor), "3" },
        { "font", "size=\"-1\"", VD(r.m_dFontSizeFactor), "0" },
        { "font", "size=\"-1\"", VI(r.m_nFontSize), "=" },
        { "hr", "noshade=\"noshade\"", VI(r.m_bNoShade), "1" },
        { "hr", "noshade=\" \t \"", VI(r.m_bNoShade), "=" },
        { "font", "face=\" Courier New \"", VT(r.m_strFontFamily), "courier new" },
        { "font", "color=\"Red\"", VC(r.m_clrText), "rgb(255,0,0)" },
        { "font", "color=\"#0000ff\"", VC(r.m_clrText), "rgb(0,0,255)" },
        { "font", "color=\"nocolour\"", VC(r.m_clrText), "=" },
        { "td", "bgcolor=\"#00ff00\"", VC(r.m_clrBackground), "rgb(0,255,0)" },
        { "td", "bgcolor=\"#00ff00\"", VI(r.m_nBackgroundColorMode), "1" },
        { "td", "bgcolor=\"transparent\"", VC(r.m_clrBackground), "=" },
        { "td", "bgcolor=\"transparent\"", VI(r.m_nBackgroundColorMode), "=" },
        // align: images float left and right, everything else aligns its text.
        { "img", "align=\"LEFT\"", VI(r.m_nFloat), "0" },
        { "img", "align=\"left\"", VI(r.m_nTextAlign), "=" },
        { "img", "align=\"char\"", VI(r.m_nFloat), "0" },
        { "img", "align=\" right \"", VI(r.m_nFloat), "1" },
        { "img", "align=\"center\"", VI(r.m_nTextAlign), "1" },
        { "img", "align=\"center\"", VI(r.m_nFloat), "=" },
        { "p", "align=\"left\"", VI(r.m_nTextAlign), "0" },
        { "p", "align=\"left\"", VI(r.m_nFloat), "=" },
        { "p", "align=\"char\"", VI(r.m_nTextAlign), "0" },
        { "p", "align=\"Center\"", VI(r.m_nTextAlign), "1" },
        { "p", "align=\"right\"", VI(r.m_nTextAlign), "2" },
        { "p", "align=\"justify\"", VI(r.m_nTextAlign), "3" },
        { "p", "align=\"JustifyWithLastLine\"", VI(r.m_nTextAlign), "4" },
        { "p", "align=\"middle\"", VI(r.m_nTextAlign), "=" },
        { "td", "valign=\"top\"", VI(r.m_nVerticalAlign), "0" },
        { "td", "valign=\"middle\"", VI(r.m_nVerticalAlign), "2" },
        { "td", "valign=\" CENTER \"", VI(r.m_nVerticalAlign), "2" },
        { "td", "valign=\"bottom\"", VI(r.m_nVerticalAlign), "3" },
        { "td", "valign=\"baseline\"", VI(r.m_nVerticalAlign), "5" },
        { "td", "valign=\"sub\"", VI(r.m_nVerticalAlign), "=" },
    };
    // In the align rows each value is checked on both fields. On an image "left" sets the float
    // and must leave the text alignment alone; on a paragraph it is the other way round. An image
    // with "center" is the exception, as it sets the text alignment to 1 and no float.
    VAL_TEST_RUN(cases);
}

// The table shows how one written size ends up in different fields. A pixel size goes to
// m_sizeExplicit and a percentage to m_sizePercent, and the field not meant must keep its start
// value, hence the "=" rows beside the number rows.
TEST(RichAttributeValues, BordersPaddingsSpacingsSizesAndSpans)
{
    // Points are converted at 96 to the inch, so 12pt is 12 * 96 / 72 = 16, and 1em is the
    // parent's 12 pixels. The keywords "thin" and "medium" count as 0 for table borders and
    // spacing. A negative width becomes -1, the automatic size. Percentages above 100 are cut to
    // 100. A span that is no number or lies below 1 becomes 1.
    const ValTestCase cases[] = {
        { "table", "border=\"3\"", VR(r.m_rcBorder), "3,3,3,3" },
        { "table", "border=\"12pt\"", VR(r.m_rcBorder), "16,16,16,16" },
        { "table", "border=\"thin\"", VR(r.m_rcBorder), "0,0,0,0" },
        { "table", "cellpadding=\"4\"", VR(r.m_rcCellPadding), "4,4,4,4" },
        { "table", "cellpadding=\"1em\"", VR(r.m_rcCellPadding), "12,12,12,12" },
        { "table", "cellspacing=\"2px\"", VI(r.m_sizeCellSpacing.cx), "2" },
        { "table", "cellspacing=\"2px\"", VI(r.m_sizeCellSpacing.cy), "2" },
        { "table", "cellspacing=\"medium\"", VI(r.m_sizeCellSpacing.cy), "0" },
        { "td", "width=\"40\"", VI(r.m_sizeExplicit.cx), "40" },
        { "td", "width=\"-5\"", VI(r.m_sizeExplicit.cx), "-1" },
        { "td", "width=\"50%\"", VI(r.m_sizePercent.cx), "50" },
        { "td", "width=\"50%\"", VI(r.m_sizeExplicit.cx), "=" },
        { "td", "height=\"2em\"", VI(r.m_sizeExplicit.cy), "24" },
        { "td", "height=\"25%\"", VI(r.m_sizePercent.cy), "25" },
        { "td", "height=\"150%\"", VI(r.m_sizePercent.cy), "100" },
        { "td", "height=\"25%\"", VI(r.m_sizeExplicit.cy), "=" },
        { "td", "colspan=\"4\"", VI(r.m_sizeSpan.cx), "4" },
        { "td", "colspan=\"1\"", VI(r.m_sizeSpan.cx), "1" },
        { "td", "colspan=\"x\"", VI(r.m_sizeSpan.cx), "1" },
        { "td", "rowspan=\"3\"", VI(r.m_sizeSpan.cy), "3" },
        { "td", "rowspan=\"0\"", VI(r.m_sizeSpan.cy), "1" },
        { "td", "rowspan=\"-3\"", VI(r.m_sizeSpan.cy), "1" },
        // The limits: inherit, auto, a number without unit (its absolute value), a
        // percentage beside the pixels, lengths (negative ones as 0).
        { "div", "min-height=\"inherit\"", VI(r.m_nMinHeight), "35" },
        { "div", "min-height=\"auto\"", VI(r.m_nMinHeight), "-1" },
        { "div", "min-height=\"-20\"", VI(r.m_nMinHeight), "20" },
        { "div", "min-height=\"30%\"", VD(r.m_dMinHeightPercent), "30" },
        { "div", "min-height=\"30%\"", VI(r.m_nMinHeight), "=" },
        { "div", "min-height=\"5px\"", VI(r.m_nMinHeight), "5" },
        { "div", "min-height=\"-5px\"", VI(r.m_nMinHeight), "0" },
        { "div", "max-height=\"inherit\"", VI(r.m_nMaxHeight), "33" },
        { "div", "max-height=\"12pt\"", VI(r.m_nMaxHeight), "16" },
        { "div", "max-height=\"250%\"", VD(r.m_dMaxHeightPercent), "100" },
        { "div", "min-width=\"inherit\"", VI(r.m_nMinWidth), "36" },
        { "div", "min-width=\"auto\"", VI(r.m_nMinWidth), "-1" },
        { "div", "min-width=\"2em\"", VI(r.m_nMinWidth), "24" },
        { "div", "max-width=\"inherit\"", VI(r.m_nMaxWidth), "34" },
        { "div", "max-width=\"7\"", VI(r.m_nMaxWidth), "7" },
        { "div", "max-width=\"45%\"", VD(r.m_dMaxWidthPercent), "45" },
        { "div", "max-width=\"45%\"", VD(r.m_dMinWidthPercent), "=" },
    };
    // For the limits a missing unit matters: "-20" gives 20, its absolute value, while "-5px" is a
    // negative length and gives 0. The last row makes sure that a maximum in percent does not land
    // in the minimum's field.
    VAL_TEST_RUN(cases);
}

// The upper and lower case of an identifier can't be tested through a document, because the HTML
// parser changes it before the attribute parsers see it. So each parser is called directly first,
// and the document is used only for the question which of two attributes counts.
TEST(RichAttributeValues, IdentifiersAreTrimmedAndKeepTheirCase)
{
    // The parsers on attribute items made here (the HTML parser lower-cases whole tags).
    typedef void (*Parser)(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&,
                           const CExtRichStyleDescription*);
    // Holds a parser, the raw attribute text and the four identifiers the item must have
    // afterwards, written "id|name|source|destination".
    struct Case { Parser pfn; const char* strValue; const char* strIds; };
    // Each row fills one of the four places, so an identifier stored in the wrong one is seen.
    // White space goes only at the ends: " Mixed Case\t" keeps its inner space. Text that is blank
    // throughout gives the same result as no text at all.
    const Case cases[] = {
        { ParseHtmlId, " Mixed Case\t", "Mixed Case|||" },
        { ParseHtmlName, "\r\n Field One ", "|Field One||" },
        { ParseHtmlUiidsrc, "Src ", "||Src|" },
        { ParseHtmlUiiddst, " DST", "|||DST" },
        { ParseHtmlName, "   ", "|||" },
        { ParseHtmlId, "", "|||" },
    };
    for (const Case& c : cases) {
        // Declared before the two items, so it is destroyed after them. The items refer to it by
        // pointer.
        CExtRichContentLayout layout(nullptr, 0, 0);
        CExtRichContentItem item(&layout, CExtRichContentItem::__RCI_ELEMENT);
        CExtRichContentItem attr(&layout, CExtRichContentItem::__RCI_ATTRIBUTE);
        // Set directly, without going through the HTML parser, so the text reaches the parser
        // under test with its case and white space unchanged.
        attr.m_strValue = c.strValue;
        CExtRichStyleRule rule;
        // There is no parent style here: the last argument is null, which these four parsers
        // accept because an identifier takes nothing from a parent. The rule only fills the
        // parameter and is not looked at.
        c.pfn(&item, &attr, rule, nullptr);
        // All four are read after each parser, so a parser that also touched an identifier of
        // another kind would fail the row.
        const std::string strIds = std::string(item.GetId()) + "|" + std::string(item.GetName()) + "|"
                                   + std::string(item.GetUiIdSrc()) + "|" + std::string(item.GetUiIdDst());
        EXPECT_EQ(strIds, c.strIds) << c.strValue;
        // The lookup applies only to the row that really sets a name. The other ParseHtmlName row
        // is blank and leaves nothing to find.
        if (c.pfn == ParseHtmlName && !item.GetName().IsEmpty()) {
            // The raw attribute text was "\r\n Field One ", so finding the item shows that the
            // name was entered in the layout's index in its trimmed form. The very same item must
            // come back, not just some item.
            EXPECT_EQ(layout.FindName("Field One"), &item);
        }
        // Removed from the index before the item goes.
        item.SetId(nullptr);
        // Clearing has to happen inside the loop body, while the item still exists; the item ends
        // before the layout at the closing brace.
        item.SetName(nullptr);
        item.SetUiIdSrc(nullptr);
        item.SetUiIdDst(nullptr);
    }
    // In a document: the later of two attributes of one kind wins.
    std::string strIds;
    // The field passed here is only there because the function needs one; its text is dropped and
    // the identifiers are what counts. The second value also carries spaces, so the row checks
    // trimming and order at once: "a" is replaced by "b".
    ValTestCollect("span", "uiidsrc=\"a\" uiidsrc=\" b \"", VI(r.m_nDisplay), &strIds);
    EXPECT_EQ(strIds, "[|b|]");
}

// ---------------------------------------------------------------------------------------
// Box, border, background and positioning properties
// ---------------------------------------------------------------------------------------

TEST(RichBoxPropertyValues, KeywordProperties)
{
    // Each keyword has a fixed number, and the table pins it. Rows with two declarations first
    // store something else, so "visibility: hidden; visibility: visible" proves that 0 is written
    // and not just left over. Words a property does not know, such as "flex" or "sticky", leave
    // the field alone, and so does a value of two words where one is expected, as in
    // "table-layout: fixed auto".
    const ValTestCase cases[] = {
        { "span", "style=\"display: none\"", VI(r.m_nDisplay), "0" },
        { "span", "style=\"display: block\"", VI(r.m_nDisplay), "1" },
        { "div", "style=\"display: inline\"", VI(r.m_nDisplay), "2" },
        { "span", "style=\"display: inline-block\"", VI(r.m_nDisplay), "3" },
        { "span", "style=\"display: inline-table\"", VI(r.m_nDisplay), "4" },
        { "span", "style=\"display: list-item\"", VI(r.m_nDisplay), "5" },
        { "span", "style=\"display: run-in\"", VI(r.m_nDisplay), "6" },
        { "span", "style=\"display: table\"", VI(r.m_nDisplay), "7" },
        { "span", "style=\"display: table-caption\"", VI(r.m_nDisplay), "8" },
        { "span", "style=\"display: table-cell\"", VI(r.m_nDisplay), "9" },
        { "span", "style=\"display: table-column\"", VI(r.m_nDisplay), "10" },
        { "span", "style=\"display: table-column-group\"", VI(r.m_nDisplay), "11" },
        { "span", "style=\"display: table-footer-group\"", VI(r.m_nDisplay), "12" },
        { "span", "style=\"display: table-header-group\"", VI(r.m_nDisplay), "13" },
        { "span", "style=\"display: Table-Row\"", VI(r.m_nDisplay), "14" },
        { "span", "style=\"display: table-row-group\"", VI(r.m_nDisplay), "15" },
        { "span", "style=\"display: ui-dock\"", VI(r.m_nDisplay), "16" },
        { "span", "style=\"display: inherit\"", VI(r.m_nDisplay), "9" },
        { "span", "style=\"display: flex\"", VI(r.m_nDisplay), "=" },
        { "span", "style=\"position: absolute\"", VI(r.m_nPosition), "0" },
        { "span", "style=\"position: fixed\"", VI(r.m_nPosition), "1" },
        { "span", "style=\"position: relative\"", VI(r.m_nPosition), "2" },
        { "span", "style=\"position: relative; position: static\"", VI(r.m_nPosition), "3" },
        { "span", "style=\"position: inherit\"", VI(r.m_nPosition), "1" },
        { "span", "style=\"position: sticky\"", VI(r.m_nPosition), "=" },
        { "span", "style=\"float: left\"", VI(r.m_nFloat), "0" },
        { "span", "style=\"float: right\"", VI(r.m_nFloat), "1" },
        { "span", "style=\"float: left; float: none\"", VI(r.m_nFloat), "2" },
        { "span", "style=\"float: inherit\"", VI(r.m_nFloat), "1" },
        { "span", "style=\"float: center\"", VI(r.m_nFloat), "=" },
        { "span", "style=\"visibility: hidden; visibility: visible\"", VI(r.m_nVisibility), "0" },
        { "span", "style=\"visibility: hidden\"", VI(r.m_nVisibility), "1" },
        { "span", "style=\"visibility: collapse\"", VI(r.m_nVisibility), "2" },
        { "span", "style=\"visibility: inherit\"", VI(r.m_nVisibility), "2" },
        { "span", "style=\"overflow: hidden; overflow: visible\"", VI(r.m_nOverflow), "0" },
        { "span", "style=\"overflow: hidden\"", VI(r.m_nOverflow), "1" },
        { "span", "style=\"overflow: scroll\"", VI(r.m_nOverflow), "2" },
        { "span", "style=\"overflow: auto\"", VI(r.m_nOverflow), "3" },
        { "span", "style=\"overflow: inherit\"", VI(r.m_nOverflow), "3" },
        { "span", "style=\"border-collapse: collapse\"", VI(r.m_nBorderCollapse), "0" },
        { "span", "style=\"border-collapse: separate\"", VI(r.m_nBorderCollapse), "1" },
        { "span", "style=\"border-collapse: separate; border-collapse: inherit\"", VI(r.m_nBorderCollapse), "0" },
        { "span", "style=\"caption-side: top\"", VI(r.m_nCaptionSide), "0" },
        { "span", "style=\"caption-side: bottom\"", VI(r.m_nCaptionSide), "1" },
        { "span", "style=\"caption-side: inherit\"", VI(r.m_nCaptionSide), "1" },
        { "span", "style=\"empty-cells: hide\"", VI(r.m_nEmptyCells), "0" },
        { "span", "style=\"empty-cells: show\"", VI(r.m_nEmptyCells), "1" },
        { "span", "style=\"empty-cells: show; empty-cells: inherit\"", VI(r.m_nEmptyCells), "0" },
        { "span", "style=\"table-layout: auto\"", VI(r.m_nTableLayout), "0" },
        { "span", "style=\"table-layout: fixed\"", VI(r.m_nTableLayout), "1" },
        { "span", "style=\"table-layout: inherit\"", VI(r.m_nTableLayout), "1" },
        { "span", "style=\"table-layout: fixed auto\"", VI(r.m_nTableLayout), "=" },
    };
    // The numbers for display and vertical alignment come back in the default style sheet test, so
    // a renumbered keyword has to be changed in both places.
    VAL_TEST_RUN(cases);
}

// Covers how lengths are stored. Sizes and offsets keep pixels and percentages in separate fields,
// and the four-sided properties write into rectangles ordered left, top, right, bottom.
TEST(RichBoxPropertyValues, SizesOffsetsMarginsAndPaddings)
{
    // One box value goes to all sides, two are top and bottom then left and right ("5px 6px" gives
    // "6,5,6,5"), three are top, sides, bottom ("2px 3px 4px" gives "3,2,3,4"). A fifth value
    // makes the whole declaration fail. 57% is a telling number: stored as 0.57 and multiplied by
    // 100 in double arithmetic it is just below 57, and cutting off the fraction would give 56.
    const ValTestCase cases[] = {
        { "div", "style=\"width: 30px\"", VI(r.m_sizeExplicit.cx), "30" },
        { "div", "style=\"width: 25%\"", VI(r.m_sizePercent.cx), "25" },
        { "div", "style=\"width: 25%\"", VI(r.m_sizeExplicit.cx), "=" },
        { "div", "style=\"width: 200%\"", VI(r.m_sizePercent.cx), "100" },
        // "auto" is the automatic size (-1), no length of 0 pixels.
        { "div", "style=\"width: 30px; width: auto\"", VI(r.m_sizeExplicit.cx), "-1" },
        { "div", "style=\"width: 50%; width: Auto\"", VI(r.m_sizePercent.cx), "-1" },
        { "div", "style=\"height: auto\"", VI(r.m_sizeExplicit.cy), "-1" },
        { "td", "height=\"auto\"", VI(r.m_sizeExplicit.cy), "-1" },
        { "div", "style=\"height: 1in\"", VI(r.m_sizeExplicit.cy), "96" },
        { "div", "style=\"height: 75%\"", VI(r.m_sizePercent.cy), "75" },
        { "div", "style=\"max-height: none\"", VI(r.m_nMaxHeight), "-1" },
        { "div", "style=\"max-height: inherit\"", VI(r.m_nMaxHeight), "33" },
        { "div", "style=\"max-height: 20px\"", VI(r.m_nMaxHeight), "20" },
        { "div", "style=\"max-height: -7\"", VI(r.m_nMaxHeight), "7" },
        { "div", "style=\"max-height: 40%\"", VD(r.m_dMaxHeightPercent), "40" },
        { "div", "style=\"max-height: auto\"", VI(r.m_nMaxHeight), "0" },
        { "div", "style=\"max-width: 1in\"", VI(r.m_nMaxWidth), "96" },
        { "div", "style=\"max-width: none\"", VI(r.m_nMaxWidth), "-1" },
        { "div", "style=\"max-width: inherit\"", VI(r.m_nMaxWidth), "34" },
        { "div", "style=\"min-height: none\"", VI(r.m_nMinHeight), "0" },
        { "div", "style=\"min-height: inherit\"", VI(r.m_nMinHeight), "35" },
        { "div", "style=\"min-height: 2em\"", VI(r.m_nMinHeight), "24" },
        { "div", "style=\"min-width: inherit\"", VI(r.m_nMinWidth), "36" },
        { "div", "style=\"min-width: -3px\"", VI(r.m_nMinWidth), "0" },
        { "div", "style=\"min-width: 120%\"", VD(r.m_dMinWidthPercent), "100" },
        // Offsets: pixels or a percentage of their own, the other one unset (-32761).
        { "div", "style=\"left: 10px\"", VI(r.m_rcOffset.left), "10" },
        { "div", "style=\"left: 10px\"", VI(r.m_rcOffsetPercent.left), "-32761" },
        { "div", "style=\"top: 25%\"", VI(r.m_rcOffsetPercent.top), "25" },
        { "div", "style=\"top: 25%\"", VI(r.m_rcOffset.top), "-32761" },
        { "div", "style=\"left: 57%\"", VI(r.m_rcOffsetPercent.left), "57" },
        { "div", "style=\"right: -4px\"", VI(r.m_rcOffset.right), "-4" },
        { "div", "style=\"bottom: -10%\"", VI(r.m_rcOffsetPercent.bottom), "-10" },
        { "div", "style=\"bottom: inherit\"", VI(r.m_rcOffset.bottom), "8" },
        { "div", "style=\"bottom: inherit\"", VI(r.m_rcOffsetPercent.bottom), "12" },
        { "div", "style=\"top: inherit\"", VI(r.m_rcOffsetPercent.top), "10" },
        { "div", "style=\"left: auto\"", VI(r.m_rcOffset.left), "=" },
        { "div", "style=\"right: 1em\"", VI(r.m_rcOffset.right), "12" },
        // Box shorthands (left, top, right, bottom).
        { "div", "style=\"margin: 1px 2px 3px 4px\"", VR(r.m_rcMargin), "4,1,2,3" },
        { "div", "style=\"margin: 5px 6px\"", VR(r.m_rcMargin), "6,5,6,5" },
        { "div", "style=\"margin: 1em\"", VR(r.m_rcMargin), "12,12,12,12" },
        { "div", "style=\"margin: auto\"", VR(r.m_rcMargin), "0,0,0,0" },
        { "div", "style=\"margin: 1px 2px 3px 4px 5px\"", VR(r.m_rcMargin), "=" },
        { "div", "style=\"padding: 2px 3px 4px\"", VR(r.m_rcPadding), "3,2,3,4" },
        { "div", "style=\"padding: inherit\"", VR(r.m_rcPadding), "0,0,0,0" },
        { "div", "style=\"padding: 1px 2px 3px 4px\"", VR(r.m_rcPadding), "4,1,2,3" },
        { "div", "style=\"margin-left: 7px\"", VI(r.m_rcMargin.left), "7" },
        { "div", "style=\"margin-left: 7px\"", VI(r.m_rcMargin.right), "=" },
        { "div", "style=\"margin-right: 2em\"", VI(r.m_rcMargin.right), "24" },
        { "div", "style=\"margin-top: 3px\"", VI(r.m_rcMargin.top), "3" },
        { "div", "style=\"margin-top: -2px\"", VI(r.m_rcMargin.top), "=" },
        { "div", "style=\"margin-bottom: 12pt\"", VI(r.m_rcMargin.bottom), "16" },
        { "div", "style=\"margin-bottom: inherit\"", VI(r.m_rcMargin.bottom), "=" },
        { "div", "style=\"padding-left: 1px\"", VI(r.m_rcPadding.left), "1" },
        { "div", "style=\"padding-right: 2px\"", VI(r.m_rcPadding.right), "2" },
        { "div", "style=\"padding-top: 3px\"", VI(r.m_rcPadding.top), "3" },
        { "div", "style=\"padding-bottom: 4px\"", VI(r.m_rcPadding.bottom), "4" },
        { "div", "style=\"padding-bottom: 4px\"", VI(r.m_rcPadding.top), "=" },
    };
    // Negative input is treated by property: offsets keep it (-4 and -10), "min-width: -3px"
    // becomes 0, "max-height: -7" without a unit becomes 7, and a negative "margin-top" is
    // ignored. Setting an offset in one unit puts -32761 in the field of the other unit, so the
    // two don't both apply.
    VAL_TEST_RUN(cases);
}

// Styles and colours sit in arrays ordered left, right, top, bottom, while widths sit in a
// rectangle ordered left, top, right, bottom. A row about one side therefore uses an index for the
// style and a member name for the width.
TEST(RichBoxPropertyValues, BordersAndOutlines)
{
    // The border shorthands accept their parts in any order, as "double green 2px" and "3px dotted
    // blue" show, and skip a word they don't know: "wavy 1em" still sets the width to 12 and
    // leaves the style. The outline shorthand goes stage by stage through colour, style and width,
    // so "red 2px" without a style leaves the width unset.
    const ValTestCase cases[] = {
        // Styles in the order left, right, top, bottom.
        { "div", "style=\"border-left: 3px dotted blue\"", VI(r.m_arrBorderStyle[0]), "3" },
        { "div", "style=\"border-left: 3px dotted blue\"", VC(r.m_arrBorderColor[0]), "rgb(0,0,255)" },
        { "div", "style=\"border-left: 3px dotted blue\"", VI(r.m_rcBorder.left), "3" },
        { "div", "style=\"border-left: 3px dotted blue\"", VI(r.m_arrBorderStyle[1]), "=" },
        { "div", "style=\"border-left: 3px dotted blue\"", VI(r.m_rcBorder.right), "=" },
        { "div", "style=\"border-right: groove\"", VI(r.m_arrBorderStyle[1]), "7" },
        { "div", "style=\"border-top: dashed\"", VI(r.m_arrBorderStyle[2]), "4" },
        { "div", "style=\"border-bottom: double green 2px\"", VI(r.m_arrBorderStyle[3]), "6" },
        { "div", "style=\"border-bottom: double green 2px\"", VC(r.m_arrBorderColor[3]), "rgb(0,128,0)" },
        { "div", "style=\"border-bottom: double green 2px\"", VI(r.m_rcBorder.bottom), "2" },
        { "div", "style=\"border: ridge\"", VB(r.m_arrBorderStyle), "8,8,8,8" },
        { "div", "style=\"border: inset\"", VB(r.m_arrBorderStyle), "9,9,9,9" },
        { "div", "style=\"border: outset\"", VB(r.m_arrBorderStyle), "10,10,10,10" },
        { "div", "style=\"border: hidden\"", VB(r.m_arrBorderStyle), "0,0,0,0" },
        { "div", "style=\"border: none\"", VB(r.m_arrBorderStyle), "1,1,1,1" },
        { "div", "style=\"border: inherit\"", VB(r.m_arrBorderStyle), "2,2,2,2" },
        { "div", "style=\"border: wavy 1em\"", VR(r.m_rcBorder), "12,12,12,12" },
        { "div", "style=\"border: wavy 1em\"", VB(r.m_arrBorderStyle), "=" },
        // The box rule of the border aspects.
        { "div", "style=\"border-style: solid dotted dashed double\"", VB(r.m_arrBorderStyle), "6,3,5,4" },
        { "div", "style=\"border-style: solid dotted\"", VB(r.m_arrBorderStyle), "3,3,5,5" },
        { "div", "style=\"border-width: 1px 2px 3px\"", VR(r.m_rcBorder), "2,1,2,3" },
        { "div", "style=\"border-width: 4px\"", VR(r.m_rcBorder), "4,4,4,4" },
        { "div", "style=\"border-color: red green blue white\"", VBC(r.m_arrBorderColor),
          "rgb(255,255,255) rgb(0,128,0) rgb(255,0,0) rgb(0,0,255)" },
        { "div", "style=\"border-color: red\"", VBC(r.m_arrBorderColor),
          "rgb(255,0,0) rgb(255,0,0) rgb(255,0,0) rgb(255,0,0)" },
        { "div", "style=\"border-left-color: blue\"", VC(r.m_arrBorderColor[0]), "rgb(0,0,255)" },
        { "div", "style=\"border-right-color: blue\"", VC(r.m_arrBorderColor[1]), "rgb(0,0,255)" },
        { "div", "style=\"border-top-color: blue\"", VC(r.m_arrBorderColor[2]), "rgb(0,0,255)" },
        { "div", "style=\"border-bottom-color: blue\"", VC(r.m_arrBorderColor[3]), "rgb(0,0,255)" },
        { "div", "style=\"border-bottom-color: blue\"", VC(r.m_arrBorderColor[2]), "=" },
        { "div", "style=\"border-left-style: inset\"", VI(r.m_arrBorderStyle[0]), "9" },
        { "div", "style=\"border-right-style: solid\"", VI(r.m_arrBorderStyle[1]), "5" },
        { "div", "style=\"border-top-style: inset\"", VI(r.m_arrBorderStyle[2]), "9" },
        { "div", "style=\"border-bottom-style: dotted\"", VI(r.m_arrBorderStyle[3]), "3" },
        { "div", "style=\"border-left-style: bogus\"", VI(r.m_arrBorderStyle[0]), "=" },
        { "div", "style=\"border-left-width: 1px\"", VI(r.m_rcBorder.left), "1" },
        { "div", "style=\"border-right-width: 4px\"", VI(r.m_rcBorder.right), "4" },
        { "div", "style=\"border-top-width: 12pt\"", VI(r.m_rcBorder.top), "16" },
        { "div", "style=\"border-bottom-width: 1em\"", VI(r.m_rcBorder.bottom), "12" },
        { "div", "style=\"border-bottom-width: thick\"", VI(r.m_rcBorder.bottom), "=" },
        // Outlines: the staged shorthand and its parts.
        { "div", "style=\"outline: red dotted 2px\"", VC(r.m_clrOutline), "rgb(255,0,0)" },
        { "div", "style=\"outline: red dotted 2px\"", VI(r.m_nOutlineStyle), "1" },
        { "div", "style=\"outline: red dotted 2px\"", VI(r.m_nOutlineWidth), "2" },
        { "div", "style=\"outline: red 2px\"", VI(r.m_nOutlineWidth), "=" },
        { "div", "style=\"outline-color: invert\"", VC(r.m_clrOutline), "rgb(0,0,0)" },
        { "div", "style=\"outline-color: inherit\"", VC(r.m_clrOutline), "rgb(1,2,3)" },
        { "div", "style=\"outline-color: #102030\"", VC(r.m_clrOutline), "rgb(16,32,48)" },
        { "div", "style=\"outline-color: nocolour\"", VC(r.m_clrOutline), "=" },
        { "div", "style=\"outline-style: none\"", VI(r.m_nOutlineStyle), "0" },
        { "div", "style=\"outline-style: dashed\"", VI(r.m_nOutlineStyle), "2" },
        { "div", "style=\"outline-style: solid\"", VI(r.m_nOutlineStyle), "3" },
        { "div", "style=\"outline-style: double\"", VI(r.m_nOutlineStyle), "4" },
        { "div", "style=\"outline-style: groove\"", VI(r.m_nOutlineStyle), "5" },
        { "div", "style=\"outline-style: ridge\"", VI(r.m_nOutlineStyle), "6" },
        { "div", "style=\"outline-style: outset\"", VI(r.m_nOutlineStyle), "8" },
        { "div", "style=\"outline-style: inherit\"", VI(r.m_nOutlineStyle), "7" },
        { "div", "style=\"outline-width: thin\"", VI(r.m_nOutlineWidth), "3" },
        { "div", "style=\"outline-width: medium\"", VI(r.m_nOutlineWidth), "5" },
        { "div", "style=\"outline-width: thick\"", VI(r.m_nOutlineWidth), "7" },
        { "div", "style=\"outline-width: 4px\"", VI(r.m_nOutlineWidth), "4" },
        { "div", "style=\"outline-width: inherit\"", VI(r.m_nOutlineWidth), "9" },
        { "div", "style=\"outline-width: 50%\"", VI(r.m_nOutlineWidth), "=" },
        { "div", "style=\"outline-width: 3\"", VI(r.m_nOutlineWidth), "=" },
    };
    // Borders and outlines number their styles differently: dotted is 3 for a border and 1 for an
    // outline, solid 5 and 3. Width keywords also differ: "thick" is 7 for an outline and is
    // ignored for a border. "border-color: red green blue white" is top, right, bottom, left and
    // so appears in the array as white, green, red, blue.
    VAL_TEST_RUN(cases);
}

// A background is spread over several fields that have to agree: the colour with its mode, the
// image, and the position with its own mode that says which of the position fields counts.
TEST(RichBoxPropertyValues, Backgrounds)
{
    // The colour modes are 0 for transparent, 1 for a colour and 2 for inherit. The position modes
    // are 1 for a keyword, 2 for percentages and 3 for pixels; a pair that can't be combined, like
    // "10px 20%", gives 0. A single keyword is centred in the other direction, so "bottom" and
    // "center bottom" are both 14.
    const ValTestCase cases[] = {
        { "div", "style=\"background-color: transparent\"", VC(r.m_clrBackground), "-2" },
        { "div", "style=\"background-color: transparent\"", VI(r.m_nBackgroundColorMode), "0" },
        { "div", "style=\"background-color: inherit\"", VC(r.m_clrBackground), "rgb(4,5,6)" },
        { "div", "style=\"background-color: inherit\"", VI(r.m_nBackgroundColorMode), "2" },
        { "div", "style=\"background-color: #0000ff\"", VC(r.m_clrBackground), "rgb(0,0,255)" },
        { "div", "style=\"background-color: #0000ff\"", VI(r.m_nBackgroundColorMode), "1" },
        { "div", "style=\"background-color: nocolour\"", VC(r.m_clrBackground), "=" },
        { "div", "style=\"background-image: url(a.png); background-image: none\"", VT(r.m_strBackgroundImage), "" },
        { "div", "style=\"background-image: url('A.png')\"", VT(r.m_strBackgroundImage), "a.png" },
        { "div", "style=\"background-image: url('A.png')\"", VI(r.m_nBackgroundPositionMode), "3" },
        { "div", "style=\"background-image: (x.png)\"", VT(r.m_strBackgroundImage), "x.png" },
        { "div", "style=\"background-image: inherit\"", VT(r.m_strBackgroundImage), "bg.bmp" },
        { "div", "style=\"background-image: inherit\"", VI(r.m_nBackgroundPositionMode), "2" },
        { "div", "style=\"background-repeat: no-repeat; background-repeat: repeat\"", VI(r.m_nBackgroundRepeat), "0" },
        { "div", "style=\"background-repeat: repeat-x\"", VI(r.m_nBackgroundRepeat), "1" },
        { "div", "style=\"background-repeat: repeat-y\"", VI(r.m_nBackgroundRepeat), "2" },
        { "div", "style=\"background-repeat: no-repeat\"", VI(r.m_nBackgroundRepeat), "3" },
        { "div", "style=\"background-repeat: inherit\"", VI(r.m_nBackgroundRepeat), "4" },
        { "div", "style=\"background-repeat: tile\"", VI(r.m_nBackgroundRepeat), "=" },
        { "div", "style=\"background-attachment: fixed; background-attachment: scroll\"",
          VI(r.m_nBackgroundAttachment), "0" },
        { "div", "style=\"background-attachment: fixed\"", VI(r.m_nBackgroundAttachment), "1" },
        { "div", "style=\"background-attachment: inherit\"", VI(r.m_nBackgroundAttachment), "2" },
        // One position: keywords only.
        { "div", "style=\"background-position: top\"", VI(r.m_nBackgroundPosition), "6" },
        { "div", "style=\"background-position: center\"", VI(r.m_nBackgroundPosition), "10" },
        { "div", "style=\"background-position: bottom\"", VI(r.m_nBackgroundPosition), "14" },
        { "div", "style=\"background-position: left\"", VI(r.m_nBackgroundPosition), "9" },
        { "div", "style=\"background-position: right\"", VI(r.m_nBackgroundPosition), "11" },
        { "div", "style=\"background-position: right\"", VI(r.m_nBackgroundPositionMode), "1" },
        { "div", "style=\"background-position: inherit\"", VI(r.m_nBackgroundPosition), "13" },
        { "div", "style=\"background-position: inherit\"", VI(r.m_ptBackgroundPosition.y), "22" },
        { "div", "style=\"background-position: 7px\"", VI(r.m_nBackgroundPositionMode), "=" },
        // Two positions: keywords combine, numbers of one kind.
        { "div", "style=\"background-position: right bottom\"", VI(r.m_nBackgroundPosition), "15" },
        { "div", "style=\"background-position: center bottom\"", VI(r.m_nBackgroundPosition), "14" },
        { "div", "style=\"background-position: left center\"", VI(r.m_nBackgroundPosition), "3" },
        { "div", "style=\"background-position: top left\"", VI(r.m_nBackgroundPosition), "5" },
        { "div", "style=\"background-position: left middle\"", VI(r.m_nBackgroundPositionMode), "0" },
        { "div", "style=\"background-position: 25% 75%\"", VI(r.m_nBackgroundPositionMode), "2" },
        { "div", "style=\"background-position: 25% 75%\"", VI(r.m_ptBackgroundPosition.x), "25" },
        { "div", "style=\"background-position: 25% 75%\"", VI(r.m_ptBackgroundPosition.y), "75" },
        { "div", "style=\"background-position: 57% 29%\"", VI(r.m_ptBackgroundPosition.x), "57" },
        { "div", "style=\"background-position: 57% 29%\"", VI(r.m_ptBackgroundPosition.y), "29" },
        { "div", "style=\"background-position: 0.5% 150%\"", VI(r.m_ptBackgroundPosition.x), "0" },
        { "div", "style=\"background-position: 0.5% 150%\"", VI(r.m_ptBackgroundPosition.y), "100" },
        { "div", "style=\"background-position: 10px 20px\"", VI(r.m_nBackgroundPositionMode), "3" },
        { "div", "style=\"background-position: 10px 20px\"", VI(r.m_ptBackgroundPosition.x), "10" },
        { "div", "style=\"background-position: 10px 1em\"", VI(r.m_ptBackgroundPosition.y), "12" },
        { "div", "style=\"background-position: 10px 20%\"", VI(r.m_nBackgroundPositionMode), "0" },
        // The shorthand: colour, image, repeat, attachment, then positions.
        { "div", "style=\"background: inherit\"", VT(r.m_strBackgroundImage), "bg.bmp" },
        { "div", "style=\"background: inherit\"", VC(r.m_clrBackground), "rgb(4,5,6)" },
        { "div", "style=\"background: #ff0000 none repeat-y scroll\"", VC(r.m_clrBackground), "rgb(255,0,0)" },
        { "div", "style=\"background: #ff0000 none repeat-y scroll\"", VI(r.m_nBackgroundRepeat), "2" },
        { "div", "style=\"background: #ff0000 none repeat-y scroll\"", VI(r.m_nBackgroundAttachment), "0" },
        { "div", "style=\"background: blue url(b.png) repeat scroll center\"", VI(r.m_nBackgroundPosition), "10" },
        { "div", "style=\"background: blue url(b.png) repeat scroll center\"", VT(r.m_strBackgroundImage), "b.png" },
        { "div", "style=\"background: red url(a.png) repeat fixed 5px 6px\"", VI(r.m_ptBackgroundPosition.y), "6" },
        { "div", "style=\"background: red url(a.png) repeat fixed 5px 6%\"", VC(r.m_clrBackground), "=" },
        { "div", "style=\"background: red url(a.png) repeat fixed 5px 6%\"", VT(r.m_strBackgroundImage), "=" },
        { "div", "style=\"background: red url(a.png) repeat fixed 5px 6%\"", VI(r.m_nBackgroundRepeat), "=" },
        { "div", "style=\"background: red url(a.png) repeat fixed 5px 6%\"", VI(r.m_nBackgroundAttachment), "=" },
    };
    // Percentages of a position lose their fraction and stop at 100, so "0.5% 150%" is 0 and 100.
    // The shorthand takes effect as a whole: in the four rows ending in "5px 6%" the mixed
    // position is found last, yet colour, image, repeat and attachment must all be as if nothing
    // had been declared.
    VAL_TEST_RUN(cases);
}

// These properties keep a mode beside their value, and the rows check how the two change together.
TEST(RichBoxPropertyValues, ZIndexClipAndBorderSpacing)
{
    // "z-index: auto" sets the mode to 0 but leaves the earlier 5 in place, while an unusable
    // "50%" also resets the value to -32761. The parts of rect() come as top, right, bottom, left,
    // so "rect(1em, 2px, 3px, 12pt)" is stored as left 16, top 12, right 2, bottom 3.
    const ValTestCase cases[] = {
        { "div", "style=\"z-index: -3\"", VI(r.m_nZIndexMode), "2" },
        { "div", "style=\"z-index: -3\"", VI(r.m_nZIndex), "-3" },
        { "div", "style=\"z-index: 5; z-index: auto\"", VI(r.m_nZIndexMode), "0" },
        { "div", "style=\"z-index: 5; z-index: auto\"", VI(r.m_nZIndex), "5" },
        { "div", "style=\"z-index: inherit\"", VI(r.m_nZIndexMode), "2" },
        { "div", "style=\"z-index: 5; z-index: 50%\"", VI(r.m_nZIndexMode), "0" },
        { "div", "style=\"z-index: 5; z-index: 50%\"", VI(r.m_nZIndex), "-32761" },
        { "div", "style=\"clip: auto\"", VI(r.m_nClip), "1" },
        { "div", "style=\"clip: auto; clip: inherit\"", VI(r.m_nClip), "0" },
        { "div", "style=\"clip: inherit\"", VR(r.m_rcClip), "1,2,3,4" },
        { "div", "style=\"clip: rect(1px, 2px, 3px, 4px)\"", VR(r.m_rcClip), "4,1,2,3" },
        { "div", "style=\"clip: rect(1em, 2px, 3px, 12pt)\"", VR(r.m_rcClip), "16,12,2,3" },
        { "div", "style=\"clip: rect(5px)\"", VI(r.m_rcClip.left), "5" },
        { "div", "style=\"clip: rect(5px)\"", VI(r.m_nClip), "0" },
        { "div", "style=\"clip: rect(5px)\"", VI(r.m_rcClip.top), "=" },
        { "div", "style=\"clip: rect(1px, , 3px, 4px)\"", VI(r.m_nClip), "1" },
        { "div", "style=\"clip: rect(1px, 2px, 3px, 40%)\"", VR(r.m_rcClip), "-1,-1,-1,-1" },
        { "div", "style=\"clip: circle(3px)\"", VI(r.m_nClip), "=" },
        { "table", "style=\"border-spacing: 3px\"", VI(r.m_sizeBorderSpacing.cx), "3" },
        { "table", "style=\"border-spacing: 3px\"", VI(r.m_sizeBorderSpacing.cy), "3" },
        { "table", "style=\"border-spacing: 7\"", VI(r.m_sizeBorderSpacing.cy), "7" },
        { "table", "style=\"border-spacing: 1em 2em\"", VI(r.m_sizeBorderSpacing.cx), "12" },
        { "table", "style=\"border-spacing: 1em 2em\"", VI(r.m_sizeBorderSpacing.cy), "24" },
        { "table", "style=\"border-spacing: inherit\"", VI(r.m_sizeBorderSpacing.cx), "5" },
        { "table", "style=\"border-spacing: 1px inherit\"", VI(r.m_sizeBorderSpacing.cy), "6" },
        { "table", "style=\"border-spacing: 1px 2px 3px\"", VI(r.m_sizeBorderSpacing.cx), "=" },
    };
    // A rect() with a single part writes only the left side. An empty part turns the clip mode to
    // 1, the number of "auto", and a percentage sets all four sides to -1. One border spacing
    // counts for both directions, and a third value makes the declaration fail.
    VAL_TEST_RUN(cases);
}

// ---------------------------------------------------------------------------------------
// "ui-" extension properties
// ---------------------------------------------------------------------------------------

TEST(RichUiPropertyValues, KeywordTables)
{
    // Many words share one number; each spelling has its own row because each is a separate entry
    // that could be lost. What an unknown word does depends on the property: "ui-dock: middle"
    // falls back to 0 and an unknown background draw method to -1, but "ui-sbv: sometimes" and
    // "ui-delayed-draw: later" keep the number declared before. The rows with two declarations
    // tell these apart.
    const ValTestCase cases[] = {
        { "div", "style=\"ui-dock: top\"", VI(r.m_nDock), "1" },
        { "div", "style=\"ui-dock: pre-top\"", VI(r.m_nDock), "2" },
        { "div", "style=\"ui-dock: bottom\"", VI(r.m_nDock), "3" },
        { "div", "style=\"ui-dock: pre-bottom\"", VI(r.m_nDock), "4" },
        { "div", "style=\"ui-dock: left\"", VI(r.m_nDock), "5" },
        { "div", "style=\"ui-dock: pre-left\"", VI(r.m_nDock), "6" },
        { "div", "style=\"ui-dock: RIGHT\"", VI(r.m_nDock), "7" },
        { "div", "style=\"ui-dock: pre-right\"", VI(r.m_nDock), "8" },
        { "div", "style=\"ui-dock: fill\"", VI(r.m_nDock), "9" },
        { "div", "style=\"ui-dock: fill; ui-dock: middle\"", VI(r.m_nDock), "0" },
        { "div", "style=\"ui-sbh: hidden; ui-sbh: auto\"", VI(r.m_nScrollBarH), "0" },
        { "div", "style=\"ui-sbh: hidden\"", VI(r.m_nScrollBarH), "1" },
        { "div", "style=\"ui-sbh: visible\"", VI(r.m_nScrollBarH), "2" },
        { "div", "style=\"ui-sbh: visible; ui-sbh: scroll\"", VI(r.m_nScrollBarH), "2" },
        { "div", "style=\"ui-sbv: none\"", VI(r.m_nScrollBarV), "1" },
        { "div", "style=\"ui-sbv: visible\"", VI(r.m_nScrollBarV), "2" },
        { "div", "style=\"ui-sbv: hidden; ui-sbv: auto\"", VI(r.m_nScrollBarV), "0" },
        { "div", "style=\"ui-sbv: visible; ui-sbv: sometimes\"", VI(r.m_nScrollBarV), "2" },
        { "div", "style=\"ui-sb-type: 5; ui-sb-type: 0\"", VI(r.m_nScrollBarType), "0" },
        { "div", "style=\"ui-sb-type: 5; ui-sb-type: default\"", VI(r.m_nScrollBarType), "0" },
        { "div", "style=\"ui-sb-type: 5; ui-sb-type: similar\"", VI(r.m_nScrollBarType), "0" },
        { "div", "style=\"ui-sb-type: 1\"", VI(r.m_nScrollBarType), "1" },
        { "div", "style=\"ui-sb-type: inherit\"", VI(r.m_nScrollBarType), "1" },
        { "div", "style=\"ui-sb-type: 2\"", VI(r.m_nScrollBarType), "2" },
        { "div", "style=\"ui-sb-type: classic\"", VI(r.m_nScrollBarType), "2" },
        { "div", "style=\"ui-sb-type: pop-over-light\"", VI(r.m_nScrollBarType), "3" },
        { "div", "style=\"ui-sb-type: pop-light\"", VI(r.m_nScrollBarType), "3" },
        { "div", "style=\"ui-sb-type: 4\"", VI(r.m_nScrollBarType), "4" },
        { "div", "style=\"ui-sb-type: pop-over-full\"", VI(r.m_nScrollBarType), "4" },
        { "div", "style=\"ui-sb-type: popover-full\"", VI(r.m_nScrollBarType), "4" },
        { "div", "style=\"ui-sb-type: pop-full\"", VI(r.m_nScrollBarType), "4" },
        { "div", "style=\"ui-sb-type: 5\"", VI(r.m_nScrollBarType), "5" },
        { "div", "style=\"ui-sb-type: none\"", VI(r.m_nScrollBarType), "5" },
        { "div", "style=\"ui-sb-type: no\"", VI(r.m_nScrollBarType), "5" },
        { "div", "style=\"ui-sb-type: not\"", VI(r.m_nScrollBarType), "5" },
        { "div", "style=\"ui-sb-type: empty\"", VI(r.m_nScrollBarType), "5" },
        { "div", "style=\"ui-sb-type: Hidden\"", VI(r.m_nScrollBarType), "5" },
        { "div", "style=\"ui-draw-method: hollow\"", VI(r.m_nDrawMethod), "0" },
        { "div", "style=\"ui-draw-method: center\"", VI(r.m_nDrawMethod), "1" },
        { "div", "style=\"ui-draw-method: stretch\"", VI(r.m_nDrawMethod), "2" },
        { "div", "style=\"ui-draw-method: tile-horizontally\"", VI(r.m_nDrawMethod), "3" },
        { "div", "style=\"ui-draw-method: tile-vertically\"", VI(r.m_nDrawMethod), "4" },
        { "div", "style=\"ui-background-draw-method: hollow\"", VI(r.m_nBackgroundDrawMethod), "0" },
        { "div", "style=\"ui-background-draw-method: stretch\"", VI(r.m_nBackgroundDrawMethod), "2" },
        { "div", "style=\"ui-background-draw-method: tile\"", VI(r.m_nBackgroundDrawMethod), "5" },
        { "div", "style=\"ui-background-draw-method: tile; ui-background-draw-method: cover\"",
          VI(r.m_nBackgroundDrawMethod), "-1" },
        { "div", "style=\"ui-delayed-draw: 2; ui-delayed-draw: 0\"", VI(r.m_nDelayedDraw), "0" },
        { "div", "style=\"ui-delayed-draw: 2; ui-delayed-draw: default\"", VI(r.m_nDelayedDraw), "0" },
        { "div", "style=\"ui-delayed-draw: 2; ui-delayed-draw: bottom\"", VI(r.m_nDelayedDraw), "0" },
        { "div", "style=\"ui-delayed-draw: 2; ui-delayed-draw: bottommost\"", VI(r.m_nDelayedDraw), "0" },
        { "div", "style=\"ui-delayed-draw: 1\"", VI(r.m_nDelayedDraw), "1" },
        { "div", "style=\"ui-delayed-draw: 2\"", VI(r.m_nDelayedDraw), "2" },
        { "div", "style=\"ui-delayed-draw: post-sibling\"", VI(r.m_nDelayedDraw), "2" },
        { "div", "style=\"ui-delayed-draw: sibling\"", VI(r.m_nDelayedDraw), "2" },
        { "div", "style=\"ui-delayed-draw: level\"", VI(r.m_nDelayedDraw), "2" },
        { "div", "style=\"ui-delayed-draw: post-level\"", VI(r.m_nDelayedDraw), "2" },
        { "div", "style=\"ui-delayed-draw: 3\"", VI(r.m_nDelayedDraw), "3" },
        { "div", "style=\"ui-delayed-draw: pre-fa\"", VI(r.m_nDelayedDraw), "3" },
        { "div", "style=\"ui-delayed-draw: pre-fixed-absolute\"", VI(r.m_nDelayedDraw), "3" },
        { "div", "style=\"ui-delayed-draw: non-top\"", VI(r.m_nDelayedDraw), "3" },
        { "div", "style=\"ui-delayed-draw: non-topmost\"", VI(r.m_nDelayedDraw), "3" },
        { "div", "style=\"ui-delayed-draw: 4\"", VI(r.m_nDelayedDraw), "4" },
        { "div", "style=\"ui-delayed-draw: post-fa\"", VI(r.m_nDelayedDraw), "4" },
        { "div", "style=\"ui-delayed-draw: post-fixed-absolute\"", VI(r.m_nDelayedDraw), "4" },
        { "div", "style=\"ui-delayed-draw: top\"", VI(r.m_nDelayedDraw), "4" },
        { "div", "style=\"ui-delayed-draw: TopMost\"", VI(r.m_nDelayedDraw), "4" },
        { "div", "style=\"ui-delayed-draw: 3; ui-delayed-draw: later\"", VI(r.m_nDelayedDraw), "3" },
        { "div", "style=\"ui-list-navigation: yes\"", VI(r.m_nListNavigation), "3" },
        { "div", "style=\"ui-list-navigation: true\"", VI(r.m_nListNavigation), "3" },
        { "div", "style=\"ui-list-navigation: 1\"", VI(r.m_nListNavigation), "3" },
        { "div", "style=\"ui-list-navigation: list\"", VI(r.m_nListNavigation), "3" },
        { "div", "style=\"ui-list-navigation: list-y\"", VI(r.m_nListNavigation), "3" },
        { "div", "style=\"ui-list-navigation: list-xy\"", VI(r.m_nListNavigation), "4" },
        { "div", "style=\"ui-list-navigation: no\"", VI(r.m_nListNavigation), "1" },
        { "div", "style=\"ui-list-navigation: not\"", VI(r.m_nListNavigation), "1" },
        { "div", "style=\"ui-list-navigation: 0\"", VI(r.m_nListNavigation), "1" },
        { "div", "style=\"ui-list-navigation: none\"", VI(r.m_nListNavigation), "1" },
        { "div", "style=\"ui-list-navigation: no; ui-list-navigation: sideways\"", VI(r.m_nListNavigation), "0" },
        { "div", "style=\"ui-focus-ensure-visibility: yes\"", VI(r.m_nFocusEnsureVisibility), "2" },
        { "div", "style=\"ui-focus-ensure-visibility: true\"", VI(r.m_nFocusEnsureVisibility), "2" },
        { "div", "style=\"ui-focus-ensure-visibility: 1\"", VI(r.m_nFocusEnsureVisibility), "2" },
        { "div", "style=\"ui-focus-ensure-visibility: ensure\"", VI(r.m_nFocusEnsureVisibility), "2" },
        { "div", "style=\"ui-focus-ensure-visibility: no\"", VI(r.m_nFocusEnsureVisibility), "1" },
        { "div", "style=\"ui-focus-ensure-visibility: not\"", VI(r.m_nFocusEnsureVisibility), "1" },
        { "div", "style=\"ui-focus-ensure-visibility: 0\"", VI(r.m_nFocusEnsureVisibility), "1" },
        { "div", "style=\"ui-focus-ensure-visibility: none\"", VI(r.m_nFocusEnsureVisibility), "1" },
        { "div", "style=\"ui-focus-ensure-visibility: no; ui-focus-ensure-visibility: maybe\"",
          VI(r.m_nFocusEnsureVisibility), "0" },
    };
    // A digit in the style text is a word like any other and need not be the number stored.
    // "ui-delayed-draw: 3" does give 3, but "ui-list-navigation: 1" gives 3 and
    // "ui-list-navigation: 0" gives 1.
    VAL_TEST_RUN(cases);
}

// The three answers are 2 for "yes", "true" and "1", then 1 for "no", "not", "false" and "0", and
// 0 for any other single word, "inherit" included. Thus 0 means undecided and not "no".
TEST(RichUiPropertyValues, AbilitiesAndFocusBehavioursAreTriStates)
{
    // Every name of the twelve tri-state parsers, with a value of each of the three answers.
    const ValTestCase cases[] = {
        { "div", "style=\"ui-can-be-disable: yes\"", VI(r.m_stateAbilities.m_nDisabled), "2" },
        { "div", "style=\"ui-can-be-disabled: no\"", VI(r.m_stateAbilities.m_nDisabled), "1" },
        { "div", "style=\"ui-can-be-disabled: no; ui-can-be-disabled: 2\"", VI(r.m_stateAbilities.m_nDisabled), "0" },
        { "div", "style=\"ui-can-be-active: true\"", VI(r.m_stateAbilities.m_nActive), "2" },
        { "div", "style=\"ui-can-be-active: not\"", VI(r.m_stateAbilities.m_nActive), "1" },
        { "div", "style=\"ui-can-be-active: not; ui-can-be-active: y\"", VI(r.m_stateAbilities.m_nActive), "0" },
        { "div", "style=\"ui-can-be-focus: 1\"", VI(r.m_stateAbilities.m_nFocus), "2" },
        { "div", "style=\"ui-can-be-focused: false\"", VI(r.m_stateAbilities.m_nFocus), "1" },
        { "div", "style=\"ui-can-be-focused: 0\"", VI(r.m_stateAbilities.m_nFocus), "1" },
        { "div", "style=\"ui-can-be-selected: YES\"", VI(r.m_stateAbilities.m_nSelected), "2" },
        { "div", "style=\"ui-can-be-selection: no\"", VI(r.m_stateAbilities.m_nSelected), "1" },
        { "div", "style=\"ui-can-be-hover: true\"", VI(r.m_stateAbilities.m_nHover), "2" },
        { "div", "style=\"ui-can-be-hovered: 0\"", VI(r.m_stateAbilities.m_nHover), "1" },
        { "div", "style=\"ui-can-be-press: 1\"", VI(r.m_stateAbilities.m_nPressed), "2" },
        { "div", "style=\"ui-can-be-pressed: not\"", VI(r.m_stateAbilities.m_nPressed), "1" },
        { "div", "style=\"ui-can-be-pressed: not; ui-can-be-pressed: inherit\"", VI(r.m_stateAbilities.m_nPressed), "0" },
        { "div", "style=\"ui-can-be-link: yes\"", VI(r.m_stateAbilities.m_nLink), "2" },
        { "div", "style=\"ui-can-be-link: false\"", VI(r.m_stateAbilities.m_nLink), "1" },
        { "div", "style=\"ui-can-be-visit: yes\"", VI(r.m_stateAbilities.m_nVisited), "2" },
        { "div", "style=\"ui-can-be-visited: no\"", VI(r.m_stateAbilities.m_nVisited), "1" },
        { "div", "style=\"ui-focus-on-make-selected: yes\"", VI(r.m_nFocusOnMakeSelected), "2" },
        { "div", "style=\"ui-focus-on-make-selection: no\"", VI(r.m_nFocusOnMakeSelected), "1" },
        { "div", "style=\"ui-focus-on-make-selection: no; ui-focus-on-make-selected: never\"",
          VI(r.m_nFocusOnMakeSelected), "0" },
        { "div", "style=\"ui-focus-on-make-unselected-sibling: true\"", VI(r.m_nFocusOnMakeUnselectedSibling), "2" },
        { "div", "style=\"ui-focus-on-make-unselection-sibling: 0\"", VI(r.m_nFocusOnMakeUnselectedSibling), "1" },
        { "div", "style=\"ui-focus-off-make-unselected: 1\"", VI(r.m_nFocusOffMakeUnselected), "2" },
        { "div", "style=\"ui-focus-off-make-unselection: false\"", VI(r.m_nFocusOffMakeUnselected), "1" },
        { "div", "style=\"ui-focus-off-make-unselected-sibling: yes\"", VI(r.m_nFocusOffMakeUnselectedSibling), "2" },
        { "div", "style=\"ui-focus-off-make-unselection-sibling: not\"", VI(r.m_nFocusOffMakeUnselectedSibling), "1" },
        { "div", "style=\"ui-can-be-hover: yes no\"", VI(r.m_stateAbilities.m_nHover), "=" },
    };
    // The undecided rows first declare "no" or "not", so the 0 shows that an unknown word takes
    // back an earlier answer. Two words at once, as in "yes no", are a different matter: that
    // declaration is ignored and leaves the field as it was.
    VAL_TEST_RUN(cases);
}

// Slices and extensions follow the same one-to-four-value rule as margins; transparencies are
// stored on a scale from 0 to 255.
TEST(RichUiPropertyValues, SlicesExtensionsAndTransparencies)
{
    // Negative slice lengths count as 0: in "1em -2px" the top and bottom are 12 and the sides 0,
    // giving "0,12,0,12". A percentage of transparency is taken of 255 and cut to a whole number,
    // so 25% is 63.75 and is stored as 63. Plain numbers are limited to the scale: -5 gives 0 and
    // 999 gives 255. Lengths with a unit, such as 2pt or 3mm, are refused.
    const ValTestCase cases[] = {
        { "div", "style=\"ui-slice: 3px\"", VR(r.m_rcSlice), "3,3,3,3" },
        { "div", "style=\"ui-slice: 1px 2px 3px\"", VR(r.m_rcSlice), "2,1,2,3" },
        { "div", "style=\"ui-slice: 1px 2px 3px 4px\"", VR(r.m_rcSlice), "4,1,2,3" },
        { "div", "style=\"ui-slice: 1em -2px\"", VR(r.m_rcSlice), "0,12,0,12" },
        { "div", "style=\"ui-background-slice: 5px 6px\"", VR(r.m_rcBackgroundSlice), "6,5,6,5" },
        { "div", "style=\"ui-background-slice: 1px 2px 3px 4px 5px\"", VR(r.m_rcBackgroundSlice), "=" },
        { "div", "style=\"ui-background-extend: -2px\"", VR(r.m_rcBackgroundExtend), "0,0,0,0" },
        { "div", "style=\"ui-background-extend: 1px 2px 3px 4px\"", VR(r.m_rcBackgroundExtend), "4,1,2,3" },
        { "div", "style=\"ui-transparency: 0\"", VI(r.m_nTransparency), "0" },
        { "div", "style=\"ui-transparency: 100%\"", VI(r.m_nTransparency), "255" },
        { "div", "style=\"ui-transparency: 0%\"", VI(r.m_nTransparency), "0" },
        { "div", "style=\"ui-transparency: -5\"", VI(r.m_nTransparency), "0" },
        { "div", "style=\"ui-transparency: 255\"", VI(r.m_nTransparency), "255" },
        { "div", "style=\"ui-transparency: thin\"", VI(r.m_nTransparency), "=" },
        { "div", "style=\"ui-transparency: 2pt\"", VI(r.m_nTransparency), "=" },
        { "div", "style=\"ui-transparency: 1in\"", VI(r.m_nTransparency), "=" },
        { "div", "style=\"ui-background-transparency: 64\"", VI(r.m_nBackgroundTransparency), "64" },
        { "div", "style=\"ui-background-transparency: 25%\"", VI(r.m_nBackgroundTransparency), "63" },
        { "div", "style=\"ui-background-transparency: 999\"", VI(r.m_nBackgroundTransparency), "255" },
        { "div", "style=\"ui-background-transparency: 3mm\"", VI(r.m_nBackgroundTransparency), "=" },
    };
    VAL_TEST_RUN(cases);
}

// ---------------------------------------------------------------------------------------
// Text, font, list and generated-content properties
// ---------------------------------------------------------------------------------------

TEST(RichTextPropertyValues, ColourAlignmentSpacingAndDecoration)
{
    // Some results depend on what the rule already holds. "justify" alone is 3, but after "right"
    // it is 5. "direction" writes to the text alignment as well, so a later "ltr" replaces
    // "center" by 0 and "rtl" gives 2. "none" does not take back an earlier underline or text
    // transform, and an unknown vertical alignment puts 3 in place of the earlier value.
    const ValTestCase cases[] = {
        { "p", "style=\"color: RED\"", VC(r.m_clrText), "rgb(255,0,0)" },
        { "p", "style=\"color: #00FF00\"", VC(r.m_clrText), "rgb(0,255,0)" },
        { "p", "style=\"color: red green\"", VC(r.m_clrText), "=" },
        { "p", "style=\"text-align: center\"", VI(r.m_nTextAlign), "1" },
        { "p", "style=\"text-align: center; text-align: left\"", VI(r.m_nTextAlign), "0" },
        { "p", "style=\"text-align: right\"", VI(r.m_nTextAlign), "2" },
        { "p", "style=\"text-align: justify\"", VI(r.m_nTextAlign), "3" },
        { "p", "style=\"text-align: right; text-align: justify\"", VI(r.m_nTextAlign), "5" },
        { "p", "style=\"text-align: justifywithlastline\"", VI(r.m_nTextAlign), "4" },
        { "p", "style=\"text-align: inherit\"", VI(r.m_nTextAlign), "-1" },
        { "p", "style=\"text-align: start\"", VI(r.m_nTextAlign), "=" },
        { "p", "style=\"text-align: center; direction: ltr\"", VI(r.m_nTextAlign), "0" },
        { "p", "style=\"direction: rtl\"", VI(r.m_nTextAlign), "2" },
        { "p", "style=\"direction: inherit\"", VI(r.m_nTextAlign), "=" },
        { "span", "style=\"vertical-align: top\"", VI(r.m_nVerticalAlign), "0" },
        { "span", "style=\"vertical-align: text-top\"", VI(r.m_nVerticalAlign), "1" },
        { "span", "style=\"vertical-align: middle\"", VI(r.m_nVerticalAlign), "2" },
        { "span", "style=\"vertical-align: bottom\"", VI(r.m_nVerticalAlign), "3" },
        { "span", "style=\"vertical-align: text-bottom\"", VI(r.m_nVerticalAlign), "4" },
        { "span", "style=\"vertical-align: baseline\"", VI(r.m_nVerticalAlign), "5" },
        { "span", "style=\"vertical-align: sub\"", VI(r.m_nVerticalAlign), "6" },
        { "span", "style=\"vertical-align: SUPER\"", VI(r.m_nVerticalAlign), "7" },
        { "span", "style=\"vertical-align: inherit\"", VI(r.m_nVerticalAlign), "-1" },
        { "span", "style=\"vertical-align: top; vertical-align: center\"", VI(r.m_nVerticalAlign), "3" },
        { "p", "style=\"white-space: pre; white-space: normal\"", VI(r.m_nWhiteSpace), "0" },
        { "p", "style=\"white-space: nowrap\"", VI(r.m_nWhiteSpace), "1" },
        { "p", "style=\"white-space: pre\"", VI(r.m_nWhiteSpace), "2" },
        { "p", "style=\"white-space: pre-line\"", VI(r.m_nWhiteSpace), "3" },
        { "p", "style=\"white-space: pre-wrap\"", VI(r.m_nWhiteSpace), "4" },
        { "p", "style=\"white-space: inherit\"", VI(r.m_nWhiteSpace), "5" },
        { "p", "style=\"white-space: wrap\"", VI(r.m_nWhiteSpace), "=" },
        { "p", "style=\"text-transform: capitalize\"", VI(r.m_nTextTransform), "0" },
        { "p", "style=\"text-transform: uppercase\"", VI(r.m_nTextTransform), "1" },
        { "p", "style=\"text-transform: lowercase\"", VI(r.m_nTextTransform), "2" },
        { "p", "style=\"text-transform: uppercase; text-transform: inherit\"", VI(r.m_nTextTransform), "-1" },
        { "p", "style=\"text-transform: uppercase; text-transform: none\"", VI(r.m_nTextTransform), "1" },
        { "p", "style=\"text-decoration: underline\"", VI(r.m_nUnderline), "1" },
        { "p", "style=\"text-decoration: underline\"", VI(r.m_nLineThrough), "=" },
        { "p", "style=\"text-decoration: line-through\"", VI(r.m_nLineThrough), "1" },
        { "p", "style=\"text-decoration: blink UNDERLINE\"", VI(r.m_nUnderline), "1" },
        { "p", "style=\"text-decoration: underline; text-decoration: none\"", VI(r.m_nUnderline), "1" },
        { "p", "style=\"text-indent: 10px\"", VI(r.m_nTextIndent), "10" },
        { "p", "style=\"text-indent: -5px\"", VI(r.m_nTextIndent), "0" },
        { "p", "style=\"text-indent: 50%\"", VI(r.m_nTextIndent), "6" },
        { "p", "style=\"text-indent: 1em\"", VI(r.m_nTextIndent), "12" },
        { "p", "style=\"letter-spacing: 2px\"", VI(r.m_nLetterSpacing), "2" },
        { "p", "style=\"letter-spacing: -1px\"", VI(r.m_nLetterSpacing), "-1" },
        { "p", "style=\"letter-spacing: 2px; letter-spacing: thin\"", VI(r.m_nLetterSpacing), "-32761" },
        { "p", "style=\"word-spacing: 3px\"", VI(r.m_nWordSpacing), "3" },
        { "p", "style=\"word-spacing: 1em\"", VI(r.m_nWordSpacing), "12" },
        { "p", "style=\"word-spacing: 12pt\"", VI(r.m_nWordSpacing), "16" },
        { "p", "style=\"line-height: 30px; line-height: normal\"", VI(r.m_nLineHeight), "-1" },
        { "p", "style=\"line-height: 150%; line-height: normal\"", VD(r.m_dLineHeightFactor), "1" },
        { "p", "style=\"line-height: 3\"", VI(r.m_nLineHeight), "36" },
        // A number without a unit: so many times the parent's 12 pixels, its fraction included.
        { "p", "style=\"line-height: 2\"", VI(r.m_nLineHeight), "24" },
        { "p", "style=\"line-height: 2\"", VD(r.m_dLineHeightFactor), "2" },
        { "p", "style=\"line-height: 1.5\"", VI(r.m_nLineHeight), "18" },
        { "p", "style=\"line-height: 0.5\"", VI(r.m_nLineHeight), "6" },
        { "p", "style=\"line-height: 1.25\"", VI(r.m_nLineHeight), "15" },
        { "p", "style=\"line-height: -2\"", VI(r.m_nLineHeight), "24" },
        { "p", "style=\"line-height: 0.0\"", VI(r.m_nLineHeight), "=" },
        { "p", "style=\"line-height: 30px; line-height: 0\"", VI(r.m_nLineHeight), "30" },
        { "p", "style=\"line-height: 200%\"", VD(r.m_dLineHeightFactor), "2" },
        { "p", "style=\"line-height: 200%\"", VI(r.m_nLineHeight), "=" },
        { "p", "style=\"line-height: 12px\"", VI(r.m_nLineHeight), "12" },
        { "p", "style=\"line-height: normal\"", VI(r.m_nLineHeight), "-1" },
        { "p", "style=\"line-height: normal\"", VD(r.m_dLineHeightFactor), "1" },
        { "p", "style=\"line-height: 150%\"", VD(r.m_dLineHeightFactor), "1.5" },
        { "p", "style=\"line-height: 18px\"", VI(r.m_nLineHeight), "18" },
        { "p", "style=\"line-height: 2em\"", VI(r.m_nLineHeight), "24" },
        { "p", "style=\"line-height: 0\"", VI(r.m_nLineHeight), "=" },
        { "p", "style=\"line-height: inherit\"", VI(r.m_nLineHeight), "=" },
    };
    // A line height uses one of two fields. A plain number is multiplied by the parent's 12 pixels
    // and stored as pixels, so 1.25 gives 15 and -2, taken without its sign, gives 24. A
    // percentage only sets the factor, and "normal" resets both, to -1 and 1. A height of 0 is
    // ignored, so an earlier 30px stays.
    VAL_TEST_RUN(cases);
}

// Font sizes and weights each have an absolute field and a relative one. Keywords and lengths fill
// the absolute field; "smaller", "larger", "lighter", "bolder" and percentages fill the relative
// one.
TEST(RichTextPropertyValues, FontProperties)
{
    // A family list gives its first usable name, without quotes and in lower case. "inherit" in
    // front of another name is skipped, so "inherit, Arial" gives "arial".
    const ValTestCase cases[] = {
        { "span", "style=\"font-size: xx-small\"", VI(r.m_nFontSize), "9" },
        { "span", "style=\"font-size: x-small\"", VI(r.m_nFontSize), "10" },
        { "span", "style=\"font-size: small\"", VI(r.m_nFontSize), "13" },
        { "span", "style=\"font-size: MEDIUM\"", VI(r.m_nFontSize), "16" },
        { "span", "style=\"font-size: large\"", VI(r.m_nFontSize), "18" },
        { "span", "style=\"font-size: x-large\"", VI(r.m_nFontSize), "24" },
        { "span", "style=\"font-size: xx-large\"", VI(r.m_nFontSize), "32" },
        { "span", "style=\"font-size: smaller\"", VD(r.m_dFontSizeFactor), "0.75" },
        { "span", "style=\"font-size: larger\"", VD(r.m_dFontSizeFactor), "1.25" },
        { "span", "style=\"font-size: 14px\"", VI(r.m_nFontSize), "14" },
        { "span", "style=\"font-size: 12pt\"", VI(r.m_nFontSize), "16" },
        { "span", "style=\"font-size: 2em\"", VI(r.m_nFontSize), "24" },
        { "span", "style=\"font-size: 80%\"", VD(r.m_dFontSizeFactor), "0.8" },
        { "span", "style=\"font-size: inherit\"", VI(r.m_nFontSize), "=" },
        { "span", "style=\"font-size: inherit\"", VD(r.m_dFontSizeFactor), "=" },
        { "span", "style=\"font-style: italic\"", VI(r.m_nItalic), "1" },
        { "span", "style=\"font-style: Oblique\"", VI(r.m_nItalic), "1" },
        { "span", "style=\"font-style: slanted\"", VI(r.m_nItalic), "=" },
        { "span", "style=\"font-weight: normal\"", VI(r.m_nFontWeight), "400" },
        { "span", "style=\"font-weight: bold\"", VI(r.m_nFontWeight), "700" },
        { "span", "style=\"font-weight: 600\"", VI(r.m_nFontWeight), "600" },
        { "span", "style=\"font-weight: 0\"", VI(r.m_nFontWeight), "=" },
        { "span", "style=\"font-weight: heavy\"", VI(r.m_nFontWeight), "=" },
        { "span", "style=\"font-weight: lighter\"", VI(r.m_nFontWeightDelta), "-300" },
        { "span", "style=\"font-weight: bolder\"", VI(r.m_nFontWeightDelta), "300" },
        { "span", "style=\"font-family: 'Courier New', arial\"", VT(r.m_strFontFamily), "courier new" },
        { "span", "style=\"font-family: inherit, Arial\"", VT(r.m_strFontFamily), "arial" },
        { "span", "style=\"font-family: inherit\"", VT(r.m_strFontFamily), "=" },
        { "span", "style=\"font: oblique 600 20px/2 verdana\"", VI(r.m_nItalic), "1" },
        { "span", "style=\"font: oblique 600 20px/2 verdana\"", VI(r.m_nFontWeight), "600" },
        { "span", "style=\"font: oblique 600 20px/2 verdana\"", VI(r.m_nFontSize), "20" },
        { "span", "style=\"font: oblique 600 20px/2 verdana\"", VI(r.m_nLineHeight), "24" },
        { "span", "style=\"font: oblique 600 20px/2 verdana\"", VT(r.m_strFontFamily), "verdana" },
        { "span", "style=\"font: bold 'Times New Roman'\"", VT(r.m_strFontFamily), "times new roman" },
        { "span", "style=\"font: bold 'Times New Roman'\"", VI(r.m_nFontWeight), "700" },
    };
    // In "20px/2" the line height is two times the parent's 12 pixels, that is 24, and not two
    // times the 20 pixels set in the same shorthand. The family of a font shorthand may contain
    // spaces when it is quoted, as "times new roman" shows.
    VAL_TEST_RUN(cases);
}

// The cursors are checked in a loop because their numbers simply run on; everything else in this
// test uses the usual table, and the ":after" content needs a style sheet of its own.
TEST(RichTextPropertyValues, CursorListsContentAndQuotes)
{
    // The order is part of the test: a cursor's number is its place in this list plus one, from
    // "auto" as 1 to "wait" as 17. A name inserted in the middle shifts every number after it.
    const char* const arrCursors[] = {
        "auto", "crosshair", "default", "e-resize", "help", "move", "n-resize", "ne-resize", "nw-resize",
        "pointer", "progress", "s-resize", "se-resize", "sw-resize", "text", "w-resize", "wait",
    };
    // The count has to be kept equal to the number of names in the array above.
    for (int i = 0; i < 17; ++i) {
        // Kept in a variable because the collecting function gets only a pointer to its
        // characters, and the failure message needs the text again.
        const std::string strStyle = std::string("style=\"cursor: ") + arrCursors[i] + "\"";
        EXPECT_EQ(ValTestCollect("span", strStyle.c_str(), VI(r.m_nCursor)), std::to_string(i + 1)) << strStyle;
    }
    // An unknown cursor such as "grab" falls back to 1, the number of "auto", even after
    // "pointer". The list-style shorthand goes through image, position and type in that order, so
    // in "none square" the word "square" meets the place of the position and neither field
    // changes. Quotes are read in pairs: four words make two pairs, and one word alone makes none.
    const ValTestCase cases[] = {
        { "span", "style=\"cursor: inherit\"", VI(r.m_nCursor), "0" },
        { "span", "style=\"cursor: inherit\"", VT(r.m_strCursorImage), "p.cur" },
        { "span", "style=\"cursor: url('Hand.cur')\"", VT(r.m_strCursorImage), "hand.cur" },
        { "span", "style=\"cursor: url('Hand.cur')\"", VI(r.m_nCursor), "0" },
        { "span", "style=\"cursor: pointer; cursor: grab\"", VI(r.m_nCursor), "1" },
        { "li", "style=\"list-style-image: url(Dot.png)\"", VT(r.m_strListStyleImage), "dot.png" },
        { "li", "style=\"list-style-image: url(dot.png); list-style-image: none\"", VT(r.m_strListStyleImage), "" },
        { "li", "style=\"list-style-image: inherit\"", VT(r.m_strListStyleImage), "dot.bmp" },
        { "li", "style=\"list-style-image: dot.png\"", VT(r.m_strListStyleImage), "=" },
        { "li", "style=\"list-style-position: inside\"", VI(r.m_nListStylePosition), "0" },
        { "li", "style=\"list-style-position: outside\"", VI(r.m_nListStylePosition), "1" },
        { "li", "style=\"list-style-position: outside; list-style-position: inherit\"", VI(r.m_nListStylePosition), "0" },
        { "li", "style=\"list-style-position: middle\"", VI(r.m_nListStylePosition), "=" },
        { "li", "style=\"list-style-type: none\"", VI(r.m_nListStyleType), "0" },
        { "li", "style=\"list-style-type: circle\"", VI(r.m_nListStyleType), "1" },
        { "li", "style=\"list-style-type: disc\"", VI(r.m_nListStyleType), "2" },
        { "li", "style=\"list-style-type: square\"", VI(r.m_nListStyleType), "3" },
        { "li", "style=\"list-style-type: decimal\"", VI(r.m_nListStyleType), "4" },
        { "li", "style=\"list-style-type: decimal-leading-zero\"", VI(r.m_nListStyleType), "5" },
        { "li", "style=\"list-style-type: lower-alpha\"", VI(r.m_nListStyleType), "6" },
        { "li", "style=\"list-style-type: upper-alpha\"", VI(r.m_nListStyleType), "7" },
        { "li", "style=\"list-style-type: lower-latin\"", VI(r.m_nListStyleType), "8" },
        { "li", "style=\"list-style-type: upper-latin\"", VI(r.m_nListStyleType), "9" },
        { "li", "style=\"list-style-type: lower-roman\"", VI(r.m_nListStyleType), "10" },
        { "li", "style=\"list-style-type: Upper-Roman\"", VI(r.m_nListStyleType), "11" },
        { "li", "style=\"list-style-type: inherit\"", VI(r.m_nListStyleType), "11" },
        { "li", "style=\"list-style-type: greek\"", VI(r.m_nListStyleType), "=" },
        { "li", "style=\"list-style: url(a.png) outside decimal\"", VT(r.m_strListStyleImage), "a.png" },
        { "li", "style=\"list-style: url(a.png) outside decimal\"", VI(r.m_nListStylePosition), "1" },
        { "li", "style=\"list-style: url(a.png) outside decimal\"", VI(r.m_nListStyleType), "4" },
        { "li", "style=\"list-style: none square\"", VI(r.m_nListStyleType), "=" },
        { "li", "style=\"list-style: none square\"", VI(r.m_nListStylePosition), "=" },
        // (the HTML parser lower-cases the whole tag text)
        { "span", "style=\"content: Note\"", VT(r.m_strContent), "note" },
        { "span", "style=\"content: open-quote\"", VT(r.m_strContentBefore), "=" },
        { "q", "style=\"quotes: A b C d\"", VI(r.m_listQuotes.GetCount()), "2" },
        { "q", "style=\"quotes: A b C d\"", VT(ValTestLastQuote(r.m_listQuotes)), "c d" },
        { "q", "style=\"quotes: A\"", VI(r.m_listQuotes.GetCount()), "0" },
        { "span", "style=\"counter-reset: x; counter-increment: y\"", VT(r.m_strContent), "" },
    };
    VAL_TEST_RUN(cases);
    // The after-content of a rule whose selector is ":after".
    RichDocSheetVariant v("q:after { content: close-quote }", "q");
    // The lines below read through this pointer, so the test has to stop here if the sheet's
    // element was not found.
    ASSERT_NE(v.m_pBase, nullptr);
    // The rule for ":after" is kept as a variant on the base item, and the one rule in the sheet
    // must lead to exactly one variant.
    ASSERT_EQ(v.m_pBase->Rare().m_listVariants.GetCount(), 1);
    // The rule holds the keyword as written; no quotation mark has been put in its place at this
    // stage.
    EXPECT_EQ(std::string(v.m_rule.m_strContentAfter), "close-quote");
    // The ":after" selector alone decides which side the content goes to, so the other side must
    // stay empty.
    EXPECT_TRUE(v.m_rule.m_strContentBefore.IsEmpty());
    EXPECT_EQ(v.m_pVariant->Rare().m_states.m_nAfter, 2);
}

// ---------------------------------------------------------------------------------------
// Families too long for a face name
// ---------------------------------------------------------------------------------------

TEST(RichFontFamilies, AFamilyTooLongForAFaceIsRefusedAndTheNextOneTried)
{
    // 40 bytes, then 32 (one more than a face name holds), then 31 (the longest that fits).
    const std::string strLong40(40, 'q');
    // 26 letters and six more, 32 in all. A face name array has room for LF_FACESIZE characters
    // including the closing zero, so this text is too long by exactly that zero.
    const std::string strLong32 = "abcdefghijklmnopqrstuvwxyzabcdef";
    // The same text without its last letter, so the refused and the accepted name differ in length
    // only.
    const std::string strFits31 = strLong32.substr(0, 31);
    // Ties the literal to the size of the array. If either changed, the texts would no longer lie
    // on the two sides of the limit and the checks below would mean little.
    ASSERT_EQ(strLong32.size(), static_cast<size_t>(LF_FACESIZE));
    CExtRichContentLayout layout(nullptr, 0, 0);
    CExtRichContentItem item(&layout, CExtRichContentItem::__RCI_ELEMENT);
    {
        // One rule is used for all three calls on purpose: after the two refused names it must
        // still have no family, and that has to be checked before the accepted name is applied.
        CExtRichStyleRule rule;
        // The return value tells the caller whether the name was taken. A refused name is the
        // signal to go on to the next one in the list.
        EXPECT_FALSE(item.ApplyFontFamily(rule, strLong40.c_str()));
        EXPECT_FALSE(item.ApplyFontFamily(rule, strLong32.c_str()));
        EXPECT_TRUE(rule.m_strFontFamily.IsEmpty());
        // 31 characters and the closing zero fill the array completely, so this is the longest
        // name that can be accepted, and it must arrive uncut.
        EXPECT_TRUE(item.ApplyFontFamily(rule, strFits31.c_str()));
        EXPECT_EQ(std::string(rule.m_strFontFamily), strFits31);
    }
    // The style is a std::string here because it is put together at run time from the long names.
    struct Case { std::string strStyle; const char* strFamily; };
    // The ways a long name can appear: bare, in quotes, alone, and in the font shorthand, where
    // the names are parted by a space and not by a comma. The expected families are in lower case
    // because the document's tag text is lower-cased.
    const Case cases[] = {
        { "font-family: " + strLong40 + ", Arial", "arial" },
        { "font-family: '" + strLong32 + "', 'Tahoma'", "tahoma" },
        { "font-family: " + strLong40, "" },
        { "font: bold 12px/14px " + strLong40 + " arial", "arial" },
    };
    for (const Case& c : cases) {
        const std::string strAttributes = "style=\"" + c.strStyle + "\"";
        EXPECT_EQ(ValTestCollect("span", strAttributes.c_str(), VT(r.m_strFontFamily)), c.strFamily) << c.strStyle;
    }
    // Computed: the second family is the face; with no family that fits, the parent's face
    // stays.
    CExtRichContentLayout doc(nullptr, 0, 0);
    // The outer element has a face of its own, "tahoma", which differs from the second name in the
    // list. That way the result tells whether a span took its next family or kept the one it
    // inherited.
    const std::string strHtml = "<html><body><div style=\"font-family: tahoma\"><span id=\"next\" style=\"font-family: "
                                + strLong40 + ", Arial\">x</span><span id=\"none\" style=\"font-family: " + strLong40
                                + "\">y</span></div></body></html>";
    doc.ParseText(strHtml.c_str(), __EXT_RICH_TEXT_HTML, 0, 0, true);
    // From here on the finished styles are compared and not the collected rules, so the family
    // must have made its way into the font description.
    doc.ComputeStyles(nullptr, true, true);
    // Both elements are checked for existence before their styles are read through the pointers.
    ASSERT_NE(doc.FindId("next"), nullptr);
    ASSERT_NE(doc.FindId("none"), nullptr);
    EXPECT_STREQ(doc.FindId("next")->GetStyle()->m_font.m_lf.lfFaceName, "arial");
    EXPECT_STREQ(doc.FindId("none")->GetStyle()->m_font.m_lf.lfFaceName, "tahoma");

    // A font element's face of 32 bytes or more is refused as well: the family a sheet gave
    // the element before stays, and a face that fits still replaces it.
    // A font element's face of 32 bytes or more is refused as well: the family a sheet gave
    // the element before stays, and a face that fits still replaces it.
    const std::string strFaces = "<html><head><style>font { font-family: arial }</style></head><body>"
                                 "<font id=\"long\" face=\"" + strLong32 + "\">x</font>"
                                 "<font id=\"fits\" face=\"" + strFits31 + "\">y</font>"
                                 "<font id=\"none\">z</font></body></html>";
    // Unlike the two documents before, this one has a style sheet in its head, so the face
    // attribute competes with a family that has already been set for the same element.
    RichDocStyledDoc faces(strFaces.c_str());
    // The element without a face attribute is checked first. It shows that the sheet's rule works
    // at all; without this the next line would prove little.
    EXPECT_STREQ(faces.Style("none").m_font.m_lf.lfFaceName, "arial");
    EXPECT_STREQ(faces.Style("long").m_font.m_lf.lfFaceName, "arial");
    // The full 31 characters must be in the computed font as well, which fills the face array up
    // to its closing zero.
    EXPECT_STREQ(faces.Style("fits").m_font.m_lf.lfFaceName, strFits31.c_str());
}

// ---------------------------------------------------------------------------------------
// The system font keywords
// ---------------------------------------------------------------------------------------

namespace {
// The face of the system's menu font, as the system reports it.
std::string ValTestSystemMenuFace()
{
    // The structure and the calls are the ANSI ones, so the face name is a byte string and can be
    // compared directly with the families in the rules.
    NONCLIENTMETRICSA ncm = {};
    // Windows reads this size to know which layout of the structure it is given, and the call
    // fails when it is not set.
    ncm.cbSize = sizeof(ncm);
    // A failed call gives a text that is no face name, so the comparisons that use it fail and
    // show the reason.
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        return "no metrics";
    // The array is part of a local structure; returning std::string copies the name before the
    // structure goes.
    return ncm.lfMenuFont.lfFaceName;
}

// Being called at all is the answer: Windows calls this only for a matching font, so the font data
// is not looked at. The last parameter carries the address of the caller's flag.
int CALLBACK ValTestFaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    *reinterpret_cast<bool*>(lParam) = true;
    // Zero ends the enumeration. One match is enough, and a face can otherwise be reported many
    // times, once for each style and character set.
    return 0;
}

// Asks Windows for the fonts of exactly this face name and reports whether there was at least one.
bool ValTestFaceInstalled(const char* strFace)
{
    LOGFONTA lf = {};
    // With DEFAULT_CHARSET the fonts of every character set are listed. Symbol fonts such as
    // "Symbol" and "Marlett", which are among the candidates below, would be missed with a text
    // character set.
    lf.lfCharSet = DEFAULT_CHARSET;
    // Copies without a length check, so the name must be shorter than LF_FACESIZE. The candidates
    // passed in are short literals; the longest has 15 characters.
    std::strcpy(lf.lfFaceName, strFace);
    // Stays false when no font matches, because the callback is then not called at all.
    bool bFound = false;
    // The device context of the screen. It has to be handed back with ReleaseDC and the same null
    // window once the fonts have been listed.
    HDC hDC = ::GetDC(nullptr);
    ::EnumFontFamiliesExA(hDC, &lf, ValTestFaceFound, reinterpret_cast<LPARAM>(&bFound), 0);
    ::ReleaseDC(nullptr, hDC);
    return bFound;
}

// Every way of naming a system font, in a family list and in the font shorthand, gives the
// face the system reports for its menu font, as written; computed, it is the element's face.
void ValTestSystemFaces(const std::string& strFace)
{
    // The last two repeat earlier words in other spellings, to show that upper and lower case do
    // not matter.
    static const char* const s_arrKeywords[] = {
        "caption", "icon", "menu", "message-box", "small-caption", "status-bar", "CAPTION", "Status-Bar",
    };
    for (const char* strKeyword : s_arrKeywords) {
        // Each keyword appears bare, in quotes with a second family behind it, alone in the font
        // shorthand and after a style word. In the quoted form the system's face has to win over
        // "arial".
        const std::string arrStyles[] = {
            std::string("font-family: ") + strKeyword,
            std::string("font-family: '") + strKeyword + "', arial",
            std::string("font: ") + strKeyword,
            std::string("font: italic ") + strKeyword,
        };
        for (const std::string& strStyle : arrStyles) {
            // Straight to the applier (the HTML parser lower-cases attribute texts).
            CExtRichContentLayout layout(nullptr, 0, 0);
            CExtRichContentItem item(&layout, CExtRichContentItem::__RCI_ELEMENT);
            CExtRichStyleRule rule;
            // Must be true, as for an ordinary name that fits; a false here would make a family
            // list go on to its next entry.
            EXPECT_TRUE(item.ApplyFontFamily(rule, strKeyword)) << strKeyword;
            // The face is compared with its capital letters, for example "Courier New". Ordinary
            // families in the other tests come out in lower case, so the system's name has to be
            // put in as it stands.
            EXPECT_EQ(std::string(rule.m_strFontFamily), strFace) << strKeyword;
            const std::string strAttributes = "style=\"" + strStyle + "\"";
            // This way the keyword itself is lower-cased by the parser, but the face that replaces
            // it must still have the system's own spelling.
            EXPECT_EQ(ValTestCollect("span", strAttributes.c_str(), VT(r.m_strFontFamily)), strFace) << strStyle;
        }
    }
    CExtRichContentLayout doc(nullptr, 0, 0);
    // The outer element's face is "tahoma", so a keyword that was not understood would show up as
    // the inherited face.
    doc.ParseText("<html><body><div style=\"font-family: tahoma\"><span id=\"s\" style=\"font: bold status-bar\">"
                  "x</span></div></body></html>",
                  __EXT_RICH_TEXT_HTML, 0, 0, true);
    doc.ComputeStyles(nullptr, true, true);
    ASSERT_NE(doc.FindId("s"), nullptr);
    EXPECT_EQ(std::string(doc.FindId("s")->GetStyle()->m_font.m_lf.lfFaceName), strFace);
    // The weight in front of the keyword must survive: the keyword supplies only the face here,
    // and the bold stays at 700.
    EXPECT_EQ(doc.FindId("s")->GetStyle()->m_font.m_lf.lfWeight, 700);
}
} // namespace

// Runs the same checks twice, with the menu face the system has and with a different one set for
// the time of the test. The second round shows that the keywords follow the setting and don't just
// happen to match a fixed name. The old setting is put back at the end.
TEST(RichFontFamilies, SystemFontKeywordsNameTheSystemsMenuFace)
{
    // The next check goes through this pointer, so the test has to stop when there is no resource
    // manager.
    ASSERT_NE(g_ResourceManager.GetResourceManager(), nullptr);
    // No face of the application's own overrides the system's here.
    ASSERT_EQ(g_ResourceManager.GetResourceManager()->GetFontFaceName(), nullptr);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_NE(pPM, nullptr);
    // The paint manager keeps the system fonts it has made. Making them again first gives both
    // sides of the comparison the same, current state, whatever ran before this test.
    pPM->RecreateSysFontsAndBrushes();
    // Kept for the whole test: it is the expected face of the first round, the name the second
    // face must differ from, and the face that has to be back at the end.
    const std::string strSystem = ValTestSystemMenuFace();
    ASSERT_FALSE(strSystem.empty());
    {
        // Adds this text to every failure reported inside the braces. The helper's own messages
        // name only the keyword or the style, and the helper runs twice.
        SCOPED_TRACE("the system's menu face " + strSystem);
        ValTestSystemFaces(strSystem);
    }

    // Another menu face set in the system: the keywords follow it once the fonts are made
    // again (as after a change of the system's settings).
    NONCLIENTMETRICSA ncmSaved = {};
    // The saved metrics have two uses: they are the pattern for the changed ones and the values
    // put back at the end. They must be read before anything is set.
    ncmSaved.cbSize = sizeof(ncmSaved);
    // Leaving the test here does no harm to the system's settings, as nothing has been changed
    // yet.
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncmSaved), &ncmSaved, 0));
    const char* strOther = nullptr;
    // Takes the first face that differs from the present one and is installed. With the same face
    // the second round would show nothing, and a name without an installed font might not be used
    // as it stands.
    for (const char* strCandidate : { "Courier New", "Times New Roman", "Arial", "Symbol", "Marlett" })
        if (strSystem != strCandidate && ValTestFaceInstalled(strCandidate)) {
            strOther = strCandidate;
            break;
        }
    // The copy below needs a name, so the test stops when no candidate was found.
    ASSERT_NE(strOther, nullptr) << "no second face installed";
    // A full copy, so that the menu face is the only difference and the other fonts and sizes are
    // set to what they already were.
    NONCLIENTMETRICSA ncm = ncmSaved;
    std::strcpy(ncm.lfMenuFont.lfFaceName, strOther);
    // The last argument is 0, so the change is neither written to the user's profile nor announced
    // to other windows. For the same reason nobody tells the paint manager about it, and its fonts
    // have to be made again by hand.
    ASSERT_TRUE(::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
    // Asks the system again before going on, so a setting that was not taken over is reported here
    // and not as dozens of wrong keywords. It is an EXPECT because an ASSERT would leave the test
    // without putting the old setting back.
    EXPECT_EQ(ValTestSystemMenuFace(), strOther);
    // Must come after the setting and before the checks; until then the paint manager still has
    // the fonts made from the old face.
    pPM->RecreateSysFontsAndBrushes();
    {
        SCOPED_TRACE(std::string("the menu face set to ") + strOther);
        // An ASSERT that fails inside the helper ends only the helper, so control still comes back
        // here and reaches the lines that restore the setting.
        ValTestSystemFaces(strOther);
    }
    // Puts back the whole saved structure. With EXPECT the test goes on even if this fails, so the
    // fonts are made again in either case.
    EXPECT_TRUE(::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof(ncmSaved), &ncmSaved, 0));
    // Later tests use the same paint manager, so its fonts must match the restored setting again.
    pPM->RecreateSysFontsAndBrushes();
    EXPECT_EQ(ValTestSystemMenuFace(), strSystem);
}

// ---------------------------------------------------------------------------------------
// The default style sheet
// ---------------------------------------------------------------------------------------

TEST(RichDefaultSheet, TheStoredTextAndTheLookOfEveryElement)
{
    // Finds the built-in sheet under its fixed name in the container shared by the whole program.
    // The two checks that follow come before the cast, as a static_cast does not test the object's
    // type itself.
    CExtRichDocObjectBase* pDefault = CExtRichDocObjectContainerGlobal::GetInstance().FindObject("$-default-css-$");
    ASSERT_NE(pDefault, nullptr);
    ASSERT_TRUE(pDefault->IsLayoutKeeper());
    // Copied into a string of the test's own, so the length and the characters are looked up in
    // one and the same text.
    const CString strText = static_cast<CExtRichDocObjectLayoutKeeper*>(pDefault)->GetText();
    // Pins the stored text to the character. Any edit of the sheet, even a space, changes this
    // number, and the author of the edit then has to look at the table below as well.
    EXPECT_EQ(strText.GetLength(), 3925);
    EXPECT_LT(strText.Find('\n'), strText.GetLength());
    // Lines end with a line feed alone. Carriage returns would add one character for each line and
    // change the length checked above.
    EXPECT_EQ(strText.Find('\r'), -1);

    // Styled from a DC whose font is 16 pixels high (L = 16).
    CExtRichContentLayout layout(nullptr, 0, 0);
    // Every element to be checked has an id equal to its tag name, which the table below uses to
    // find it. Table parts, list items and definitions are nested as in a real document, because
    // their look includes values passed down from the elements around them. None of them has
    // attributes that style it, so what is measured comes from the sheet and from inheritance.
    layout.ParseText("<html><body>"
                     "<img id=\"img\"><br id=\"br\"><hr id=\"hr\"><p id=\"p\">p</p><div id=\"div\">d</div>"
                     "<layer id=\"layer\">l</layer><nav id=\"nav\">n</nav><marquee id=\"marquee\">m</marquee>"
                     "<address id=\"address\">a</address><blockquote id=\"blockquote\">b</blockquote>"
                     "<q id=\"q\">q</q><center id=\"center\">c</center><map id=\"map\">m</map>"
                     "<span id=\"span\">s</span><i id=\"i\">i</i><b id=\"b\">b</b><u id=\"u\">u</u>"
                     "<s id=\"s\">s</s><strike id=\"strike\">s</strike>"
                     "<h1 id=\"h1\">1</h1><h2 id=\"h2\">2</h2><h3 id=\"h3\">3</h3><h4 id=\"h4\">4</h4>"
                     "<h5 id=\"h5\">5</h5><h6 id=\"h6\">6</h6>"
                     "<table id=\"table\"><caption id=\"caption\">c</caption><thead id=\"thead\"><tr id=\"tr\">"
                     "<th id=\"th\">h</th></tr></thead><tbody id=\"tbody\"><tr><td id=\"td\">d</td></tr></tbody>"
                     "<tfoot id=\"tfoot\"><tr><td>f</td></tr></tfoot></table>"
                     "<ul id=\"ul\"><li id=\"li\">l</li></ul><menu id=\"menu\">m</menu><dir id=\"dir\">d</dir>"
                     "<ol id=\"ol\"><li>o</li></ol><dl id=\"dl\"><dt id=\"dt\">t</dt><dd id=\"dd\">d</dd></dl>"
                     "<ins id=\"ins\">i</ins><strong id=\"strong\">s</strong><cite id=\"cite\">c</cite>"
                     "<em id=\"em\">e</em><var id=\"var\">v</var><dfn id=\"dfn\">d</dfn>"
                     "<tt id=\"tt\">t</tt><code id=\"code\">c</code><kbd id=\"kbd\">k</kbd><samp id=\"samp\">s</samp>"
                     "<pre id=\"pre\">p</pre><listing id=\"listing\">l</listing>"
                     "<big id=\"big\">b</big><small id=\"small\">s</small><del id=\"del\">d</del>"
                     "<sub id=\"sub\">s</sub><sup id=\"sup\">s</sup><nobr id=\"nobr\">n</nobr>"
                     "<noframes id=\"noframes\">n</noframes><noscript id=\"noscript\">n</noscript>"
                     "<iframe id=\"iframe\">i</iframe>"
                     "</body></html>",
                     __EXT_RICH_TEXT_HTML, 0, 0, true);
    // Comes after parsing and before the styles are computed.
    layout.LinkStyleSheets();
    {
        // The negative height asks for characters 16 pixels high. The device context lives only
        // inside these braces: it is needed while the styles are computed, and the comparisons
        // afterwards read stored numbers only.
        RichDocFontDC dc(-16);
        RichDocComputeStyles(layout, dc.m_hDC, true);
    }

    // The counterpart of ValTestField for finished styles. It takes the computed description and
    // not the collected rule, so inheritance and font sizes are already worked out in what it
    // reads.
    typedef std::string (*Field)(const CExtRichStyleDescription&);
// These macros are local to the test and use the parameter name s, so a row can't mix up a style
// field with the rule field r of the tables above. They are undefined again after the table.
#define DS_I(e) [](const CExtRichStyleDescription& s) { return std::to_string(static_cast<long long>(e)); }
#define DS_R(e) [](const CExtRichStyleDescription& s) { return ValTestRect(e); }
#define DS_T(e) [](const CExtRichStyleDescription& s) { return std::string(e); }
    // Fields that are used in many rows get a name here; those needed once or twice are written
    // with the macro in the row itself.
    const Field fDisplay = DS_I(s.m_nDisplay);
    // Computed heights are negative, as in the parent style of the other tests: "-32" stands for
    // characters 32 pixels high.
    const Field fHeight = DS_I(s.m_font.m_lf.lfHeight);
    const Field fWeight = DS_I(s.m_font.m_lf.lfWeight);
    const Field fItalic = DS_I(s.m_font.m_lf.lfItalic);
    const Field fUnderline = DS_I(s.m_font.m_lf.lfUnderline);
    const Field fStrike = DS_I(s.m_font.m_lf.lfStrikeOut);
    // The face is an array of characters inside the font structure, and DS_T copies it up to its
    // closing zero.
    const Field fFace = DS_T(s.m_font.m_lf.lfFaceName);
    const Field fMargin = DS_R(s.m_rcMargin);
    const Field fTextAlign = DS_I(s.m_nTextAlign);
    const Field fVAlign = DS_I(s.m_nVerticalAlign);
    const Field fWhiteSpace = DS_I(s.m_nWhiteSpace);
    const Field fListType = DS_I(s.m_nListStyleType);
    const Field fBorder = DS_R(s.m_rcBorder);
    // Works like ValTestCase, but names an element of the one shared document by its id and has no
    // "=" form: every expected value is written out.
    struct Case { const char* strId; Field pfn; const char* strExpected; };
    // The numbers are those of the keyword tests: display 7 is a table, 9 a cell, 5 a list item
    // and 0 none. Colours are printed as plain integers here, so 8421504 is 128 * 65536 + 128 *
    // 256 + 128, the grey rgb(128,128,128). The heights of "big" and "small" are 16 * 1.25 = 20
    // and 16 * 0.75 = 12, the factors "larger" and "smaller" have in the font test.
    const Case cases[] = {
        { "img", fDisplay, "2" },
        { "br", fDisplay, "1" },
        { "br", DS_I(s.m_sizePercent.cx), "100" },
        { "br", DS_I(s.m_sizeExplicit.cy), "0" },
        { "hr", fDisplay, "1" },
        { "hr", DS_I(s.m_sizeExplicit.cy), "0" },
        { "hr", fBorder, "1,1,1,1" },
        { "hr", DS_I(s.m_arrBorderStyle[0]), "9" },
        { "hr", DS_I(s.m_arrBorderColor[3]), "8421504" },
        { "hr", fMargin, "0,8,0,8" },
        { "p", fDisplay, "1" },
        { "div", fDisplay, "1" },
        { "layer", fDisplay, "1" },
        { "nav", fDisplay, "1" },
        { "marquee", fDisplay, "3" },
        { "address", fDisplay, "1" },
        { "address", fItalic, "1" },
        { "blockquote", fDisplay, "1" },
        { "blockquote", fMargin, "16,40,16,40" },
        { "q", fDisplay, "2" },
        { "center", fDisplay, "1" },
        { "center", fTextAlign, "1" },
        { "map", fDisplay, "2" },
        { "span", fDisplay, "2" },
        { "i", fDisplay, "2" },
        { "i", fItalic, "1" },
        { "b", fDisplay, "2" },
        { "b", fWeight, "700" },
        { "u", fDisplay, "2" },
        { "u", fUnderline, "1" },
        { "s", fDisplay, "2" },
        { "s", fStrike, "1" },
        { "strike", fStrike, "1" },
        // h1..h6: 2, 1.5, 1.17, 1, .83, .67 em of 16 pixels, rounded; bold; their margins.
        { "h1", fHeight, "-32" },
        { "h1", fMargin, "0,11,0,11" },
        { "h1", fWeight, "700" },
        { "h2", fHeight, "-24" },
        { "h2", fMargin, "0,13,0,13" },
        { "h2", fWeight, "700" },
        { "h3", fHeight, "-19" },
        { "h3", fMargin, "0,16,0,16" },
        { "h4", fHeight, "-16" },
        { "h4", fMargin, "0,21,0,21" },
        { "h4", fWeight, "700" },
        { "h5", fHeight, "-13" },
        { "h5", fMargin, "0,27,0,27" },
        { "h6", fHeight, "-11" },
        { "h6", fMargin, "0,37,0,37" },
        { "h6", fDisplay, "1" },
        { "table", fDisplay, "7" },
        { "table", DS_I(s.m_nBorderCollapse), "1" },
        { "table", DS_I(s.m_sizeBorderSpacing.cx), "0" },
        { "table", DS_I(s.m_arrBorderColor[0]), "8421504" },
        { "thead", fDisplay, "13" },
        { "thead", fVAlign, "2" },
        { "tbody", fDisplay, "15" },
        { "tbody", fVAlign, "2" },
        { "tfoot", fDisplay, "12" },
        { "tfoot", fVAlign, "2" },
        { "tr", fDisplay, "14" },
        { "th", fDisplay, "9" },
        { "th", fWeight, "700" },
        { "th", fTextAlign, "0" },
        { "td", fDisplay, "9" },
        { "td", fTextAlign, "0" },
        { "caption", fDisplay, "8" },
        { "caption", fTextAlign, "1" },
        { "ul", fDisplay, "1" },
        { "ul", fListType, "2" },
        { "ul", fMargin, "16,0,16,0" },
        { "menu", fListType, "2" },
        { "menu", fMargin, "16,0,16,0" },
        { "dir", fListType, "2" },
        { "ol", fDisplay, "1" },
        { "ol", fListType, "4" },
        { "ol", fMargin, "0,16,0,16" },
        { "li", fDisplay, "5" },
        { "li", DS_I(s.m_rcMargin.left), "32" },
        { "dd", fDisplay, "1" },
        { "dd", fMargin, "40,0,0,0" },
        { "dl", fDisplay, "1" },
        { "dl", fMargin, "0,16,0,16" },
        { "dt", fDisplay, "1" },
        { "ins", fUnderline, "1" },
        { "strong", fWeight, "700" },
        { "cite", fItalic, "1" },
        { "em", fItalic, "1" },
        { "var", fItalic, "1" },
        { "dfn", fItalic, "1" },
        { "tt", fFace, "courier new" },
        { "code", fFace, "courier new" },
        { "kbd", fFace, "courier new" },
        { "samp", fFace, "courier new" },
        { "pre", fDisplay, "1" },
        { "pre", fFace, "monospace" },
        { "pre", fWhiteSpace, "2" },
        { "pre", fMargin, "0,16,0,16" },
        { "listing", fWhiteSpace, "2" },
        { "listing", fFace, "monospace" },
        { "big", fHeight, "-20" },
        { "small", fHeight, "-12" },
        { "del", fStrike, "1" },
        { "sub", fVAlign, "6" },
        { "sub", fHeight, "-12" },
        { "sup", fVAlign, "7" },
        { "sup", fHeight, "-12" },
        { "nobr", fWhiteSpace, "1" },
        { "noframes", fDisplay, "0" },
        { "noscript", fDisplay, "0" },
        { "iframe", fBorder, "2,2,2,2" },
        { "iframe", DS_I(s.m_arrBorderStyle[2]), "9" },
    };
#undef DS_I
#undef DS_R
#undef DS_T
    // All rows read the one document styled above; nothing in the loop changes it, so the order of
    // the rows does not matter.
    for (const Case& c : cases) {
        CExtRichContentItem* p = layout.FindId(c.strId);
        // An EXPECT with the check below, and not an ASSERT, so a missing element fails its own
        // rows while the rest of the table is still compared.
        EXPECT_NE(p, nullptr) << c.strId;
        if (p != nullptr) {
            // The message gives only the id, and an element can have several rows. The expected
            // and the actual value in the report tell which field was meant.
            EXPECT_EQ(c.pfn(*p->GetStyle()), c.strExpected) << c.strId;
        }
    }
}
