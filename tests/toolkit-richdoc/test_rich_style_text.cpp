// A style text applied over an element's computed style, border colours that say "inherit"
// through two linked style sheets, and the rows of applying a rule over a parent's style
// that take the parent's value, keep it or set their own.
#include "richdoc_style_util.h"
#include "richdoc_test_util.h"

#include "ExtRichPropertyTable.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectLayoutKeeper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
// A parsed HTML document, linked to its sheets, styled from a DC with a Tahoma font of 12
// pixels; parsed (keeping the document objects added before) when the test says so.
class StyleTextTestDoc : public RichDocStyledDoc
{
public:
    // A negative font height in GDI is a character height and not a cell height, so -12 gives a
    // 12-pixel em. Construction leaves the parsing to the test, so a test can register linked
    // sheets before it calls Parse().
    explicit StyleTextTestDoc(const char* strHtml) : RichDocStyledDoc(strHtml, -12, false) {}
};
} // namespace

// Each case parses a new document, applies its texts to "d" in order and reads one value twice:
// right after the texts and again after an unforced Compute. The last part shows the opposite for
// a forced Compute, which drops the applied texts.
TEST(RichStyleText, TextsGoOverTheElementsCurrentStyle)
{
    // A block of 20 pixels with margins and a red text under a 12-pixel parent.
    const char* const strHtml =
        "<html><body><div style=\"font-size: 12px\"><div id=\"d\" style=\"font-size: 20px; margin: 4px; "
        "color: red; border-left: 2px solid green\">x</div></div></body></html>";
    // Every getter narrows its value to long, so that one table can hold heights, colours, weights
    // and widths side by side. Expected colours need the same cast.
    struct Case
    {
        const char* strName;
        std::vector<const char*> arrTexts;
        std::function<long(const CExtRichStyleDescription&)> get;
        long nExpected;
    };
    // The stored height keeps GDI's negative sign, so a font of 40 pixels is expected as -40.
    auto height = [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_font.m_lf.lfHeight); };
    auto display = [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_nDisplay); };
    auto marginLeft = [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_rcMargin.left); };
    auto marginRight = [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_rcMargin.right); };
    auto text = [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_clrText); };
    auto weight = [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_font.m_lf.lfWeight); };
    // Index 0 of the border colours is the left side and index 2 the top. The last two cases
    // depend on this: border-top-color must show at 2 and leave 0 alone.
    auto borderLeft = [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_arrBorderColor[0]); };
    auto borderTop = [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_arrBorderColor[2]); };
    auto borderWidth = [](const CExtRichStyleDescription& s) { return static_cast<long>(s.m_rcBorder.left); };
    // Each text starts from the result of the one before: 150% takes 20 to 30, then 2em takes 30
    // to 60, hence -60. Applied to the declared 20 instead, the second text would give -40. In CSS
    // "green" is RGB(0, 128, 0) and "lime" the full RGB(0, 255, 0).
    const std::vector<Case> cases = {
        // em is the element's own size: 2 x 20, not 2 x 12.
        { "2em of 20 pixels", { "font-size: 2em" }, height, -40 },
        { "150 % of 20 pixels", { "font-size: 150%" }, height, -30 },
        { "display stays", { "font-size: 2em" }, display, 1 },
        { "margins stay", { "color: blue" }, marginLeft, 4 },
        { "one side changes", { "margin-left: 9px" }, marginLeft, 9 },
        { "the other sides stay", { "margin-left: 9px" }, marginRight, 4 },
        { "colour changes", { "color: blue" }, text, static_cast<long>(RGB(0, 0, 255)) },
        { "a second text keeps the first", { "color: blue", "font-weight: bold" }, text,
          static_cast<long>(RGB(0, 0, 255)) },
        { "the second text applies", { "color: blue", "font-weight: bold" }, weight, 700 },
        { "a later text wins", { "color: blue", "color: lime" }, text, static_cast<long>(RGB(0, 255, 0)) },
        { "relative sizes accumulate", { "font-size: 150%", "font-size: 2em" }, height, -60 },
        { "display declared", { "display: none" }, display, 0 },
        { "border colour stays", { "color: blue" }, borderLeft, static_cast<long>(RGB(0, 128, 0)) },
        { "border width stays", { "color: blue" }, borderWidth, 2 },
        { "border colour of another side", { "border-top-color: blue" }, borderTop, static_cast<long>(RGB(0, 0, 255)) },
        { "that side alone", { "border-top-color: blue" }, borderLeft, static_cast<long>(RGB(0, 128, 0)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // ApplyStyleText changes the element's current style, so a document shared between cases
        // would carry one case's texts into the next.
        StyleTextTestDoc doc(strHtml);
        doc.Parse();
        // All the relative sizes in the table are worked out from 20 pixels. If this start is
        // wrong, the assertion ends the whole test, not just this case.
        ASSERT_EQ(doc.Style("d").m_font.m_lf.lfHeight, -20);
        CExtRichContentItem* p = doc.m_layout.FindId("d");
        // The order of the texts matters: with "color: blue" and then "color: lime" the last one
        // has to win.
        for (const char* str : c.arrTexts)
            p->ApplyStyleText(str);
        EXPECT_EQ(c.get(doc.Style("d")), c.nExpected);
        // A later update that is not forced keeps it all.
        doc.Compute(false);
        // The same value is expected again, so an unforced Compute must not rebuild this element
        // from its declarations.
        EXPECT_EQ(c.get(doc.Style("d")), c.nExpected);
    }
    // A forced update goes back to the element's own declarations.
    StyleTextTestDoc doc(strHtml);
    doc.Parse();
    // Both values move away from the declared ones, to -40 and 0, so finding -20 and 4 afterwards
    // can only come from the forced update.
    doc.m_layout.FindId("d")->ApplyStyleText("font-size: 2em; margin: 0");
    doc.Compute(true);
    EXPECT_EQ(doc.Style("d").m_font.m_lf.lfHeight, -20);
    EXPECT_EQ(doc.Style("d").m_rcMargin.left, 4);
}

// Tests the cascade across two sheets together with inheritance: for a span's left side the later
// sheet's "inherit" replaces the first sheet's red, while the other three sides keep red. What the
// left side then shows depends on the span's parent, which is transparent, green or undeclared.
TEST(RichStyleText, BorderColourInheritThroughTwoSheets)
{
    // The first sheet gives every span red borders and divs transparent ones, the second
    // lets spans take the left colour of their parent.
    CExtRichDocObjectLayoutKeeper* pFirst = new CExtRichDocObjectLayoutKeeper("first.css");
    ASSERT_TRUE(pFirst->SetText("div { border-color: transparent } span { border-color: red }",
                                __EXT_RICH_TEXT_CSS, 0, 0, true));
    CExtRichDocObjectLayoutKeeper* pSecond = new CExtRichDocObjectLayoutKeeper("second.css");
    ASSERT_TRUE(pSecond->SetText("span { border-left-color: inherit }", __EXT_RICH_TEXT_CSS, 0, 0, true));
    // Each href repeats the name given to one of the keepers, which ties the link to its sheet
    // text. The order of the links decides the cascade: with second.css first, the red of
    // border-color would also cover the left side.
    StyleTextTestDoc doc("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"first.css\">"
                         "<link rel=\"stylesheet\" type=\"text/css\" href=\"second.css\"></head><body>"
                         "<div id=\"d\"><span id=\"s1\">x</span></div>"
                         "<p id=\"p\" style=\"border-color: green\"><span id=\"s2\">y</span></p>"
                         "<p id=\"q\"><span id=\"s3\">z</span></p></body></html>");
    // Both sheets have to be among the document objects before Parse(), because the links are met
    // during parsing.
    doc.m_layout.GetDocObjects()->AddObject(pFirst, false);
    doc.m_layout.GetDocObjects()->AddObject(pSecond, false);
    doc.Parse();
    // All bits set is a value RGB() can't produce, since it leaves the high byte 0. That keeps "no
    // colour" apart from black, which is 0, and the s1 and s3 rows rely on the difference.
    const COLORREF clrNone = static_cast<COLORREF>(-1);
    struct Case { const char* strId; int nSide; COLORREF clr; };
    const Case cases[] = {
        { "d", 0, clrNone },                // transparent: no colour
        { "s1", 0, clrNone },               // the parent's "no colour", not black
        { "s1", 1, RGB(255, 0, 0) },        // the first sheet's colour on the other sides
        { "s1", 2, RGB(255, 0, 0) },
        { "p", 0, RGB(0, 128, 0) },
        { "s2", 0, RGB(0, 128, 0) },        // the parent's green
        { "s2", 3, RGB(255, 0, 0) },
        { "q", 0, RGB(0, 0, 0) },           // declared nowhere: black
        { "s3", 0, RGB(0, 0, 0) },          // the parent's black
    };
    // The cases only read computed styles, so they can share one document.
    for (const Case& c : cases)
        EXPECT_EQ(doc.Style(c.strId).m_arrBorderColor[c.nSide], c.clr) << c.strId << " side " << c.nSide;
}

// Applies one rule at a time over a fixed parent and compares the resulting fields as text. A
// field can come out in three ways: as the parent's value, as the rule's own, or, for some
// undeclared fields, as a value that is neither.
TEST(RichStyleText, RuleRowsOverAParent)
{
    CExtRichStyleDescription parent;
    parent.m_nCursor = 0;
    parent.m_strCursorImage = "parent.cur";
    // Mode 2 carries a value, mode 1 inherits. Under inherit, and when the mode is undeclared, the
    // rule's own 99 is ignored and "2 7" comes through; only mode 2 lets the rule's number in.
    parent.m_nZIndexMode = 2;
    parent.m_nZIndex = 7;
    parent.m_nBackgroundRepeat = 1;
    parent.m_nBackgroundAttachment = 1;
    parent.m_nBackgroundPosition = 6;
    parent.m_nBackgroundPositionMode = 1;
    parent.m_strBackgroundImage = "parent.png";
    parent.m_strListStyleImage = "marker.png";
    parent.m_nTransparency = 100;
    parent.m_nBackgroundTransparency = 110;
    parent.m_nMaxHeight = 50;
    parent.m_nMinWidth = 20;
    parent.m_dMaxWidthPercent = 80.0;
    parent.m_sizeBorderSpacing = { 3, 4 };
    parent.m_nOutlineStyle = 3;
    parent.m_nListStylePosition = 0;
    parent.m_nListStyleType = 7;
    parent.m_nDisplay = 9;
    parent.m_nVisibility = 1;
    parent.m_nPosition = 2;
    parent.m_nOverflow = 2;
    parent.m_nFloat = 1;
    parent.m_nClip = 0;
    parent.m_nBorderCollapse = 0;
    parent.m_nCaptionSide = 1;
    parent.m_nEmptyCells = 0;
    parent.m_nTableLayout = 1;
    parent.m_nDelayedDraw = 2;
    parent.m_nScrollBarType = 3;
    parent.m_nWhiteSpace = 2;
    parent.m_arrBorderStyle[1] = 6;
    // A setter fills in only the fields its case declares; everything else stays as Reset() left
    // it.
    typedef std::function<void(CExtRichStyleRule&)> Set;
    typedef std::function<std::string(const CExtRichStyleDescription&)> Get;
    auto num = [](long n) { return std::to_string(n); };
    struct Case { const char* strName; Set set; Get get; std::string strExpected; };
    // The blank is written even when there is no image, so a cleared image reads "0 " with a
    // trailing blank. The background text ends the same way.
    const Get cursor = [&](const CExtRichStyleDescription& s) {
        return num(s.m_nCursor) + " " + std::string(s.m_strCursorImage);
    };
    const Get zindex = [&](const CExtRichStyleDescription& s) { return num(s.m_nZIndexMode) + " " + num(s.m_nZIndex); };
    const Get background = [&](const CExtRichStyleDescription& s) {
        return num(s.m_nBackgroundRepeat) + " " + num(s.m_nBackgroundAttachment) + " " + num(s.m_nBackgroundPosition)
               + " " + num(s.m_nBackgroundPositionMode) + " " + std::string(s.m_strBackgroundImage);
    };
    const Get listImage = [](const CExtRichStyleDescription& s) { return std::string(s.m_strListStyleImage); };
    const Get transparencies = [&](const CExtRichStyleDescription& s) {
        return num(s.m_nTransparency) + " " + num(s.m_nBackgroundTransparency);
    };
    // The cast drops any fraction of the percentage, so the cases use whole numbers such as 80.0
    // and 30.0.
    const Get extremes = [&](const CExtRichStyleDescription& s) {
        return num(s.m_nMaxHeight) + " " + num(s.m_nMinWidth) + " " + num(static_cast<long>(s.m_dMaxWidthPercent));
    };
    const Get spacing = [&](const CExtRichStyleDescription& s) {
        return num(s.m_sizeBorderSpacing.cx) + " " + num(s.m_sizeBorderSpacing.cy);
    };
    // The keyword fields in one line: outline style, list position, list type, display,
    // visibility, position, overflow, float, clip, collapse, caption, empty cells, table
    // layout, delayed draw, scroll-bar type, white space, right border style.
    const Get keywords = [&](const CExtRichStyleDescription& s) {
        // The expected strings are matched by position, so a field added, removed or moved here
        // changes all three keyword rows.
        return num(s.m_nOutlineStyle) + " " + num(s.m_nListStylePosition) + " " + num(s.m_nListStyleType) + " "
               + num(s.m_nDisplay) + " " + num(s.m_nVisibility) + " " + num(s.m_nPosition) + " "
               + num(s.m_nOverflow) + " " + num(s.m_nFloat) + " " + num(s.m_nClip) + " "
               + num(s.m_nBorderCollapse) + " " + num(s.m_nCaptionSide) + " " + num(s.m_nEmptyCells) + " "
               + num(s.m_nTableLayout) + " " + num(s.m_nDelayedDraw) + " " + num(s.m_nScrollBarType) + " "
               + num(s.m_nWhiteSpace) + " " + num(s.m_arrBorderStyle[1]);
    };
    // Cursor 0 takes the rule's image even when it is empty, giving "0 ", while cursor 3 keeps the
    // parent's image unless the rule has one. The spacing members are independent: with only cy
    // set to 0, cx still comes from the parent, giving "3 0".
    const std::vector<Case> cases = {
        { "cursor inherit with the parent's image", [](CExtRichStyleRule& r) { r.m_nCursor = 18; }, cursor, "0 parent.cur" },
        { "cursor undeclared: kept", [](CExtRichStyleRule&) {}, cursor, "0 parent.cur" },
        { "cursor url", [](CExtRichStyleRule& r) { r.m_nCursor = 0; r.m_strCursorImage = "own.cur"; }, cursor, "0 own.cur" },
        { "cursor keyword", [](CExtRichStyleRule& r) { r.m_nCursor = 3; }, cursor, "3 parent.cur" },
        { "cursor keyword with an image", [](CExtRichStyleRule& r) { r.m_nCursor = 3; r.m_strCursorImage = "own.cur"; }, cursor, "3 own.cur" },
        { "cursor 0 without an image", [](CExtRichStyleRule& r) { r.m_nCursor = 0; }, cursor, "0 " },
        { "an image alone over the kept cursor", [](CExtRichStyleRule& r) { r.m_strCursorImage = "own.cur"; }, cursor, "0 own.cur" },
        { "z-index inherit", [](CExtRichStyleRule& r) { r.m_nZIndexMode = 1; r.m_nZIndex = 99; }, zindex, "2 7" },
        { "z-index auto: kept", [](CExtRichStyleRule& r) { r.m_nZIndex = 99; }, zindex, "2 7" },
        { "z-index value", [](CExtRichStyleRule& r) { r.m_nZIndexMode = 2; r.m_nZIndex = 9; }, zindex, "2 9" },
        { "no background image", [](CExtRichStyleRule&) {}, background, "3 0 0 0 " },
        { "background inherit", [](CExtRichStyleRule& r) { r.m_nBackgroundPositionMode = 4; }, background, "1 1 6 1 parent.png" },
        { "background with inherit codes",
          [](CExtRichStyleRule& r) {
              // In contrast to mode 4, which takes the whole background from the parent, mode 3
              // stays in the result and the other fields inherit through codes of their own:
              // repeat 4 becomes 1, attachment 2 becomes 1, and the image text "inherit" becomes
              // parent.png.
              r.m_nBackgroundPositionMode = 3;
              r.m_nBackgroundRepeat = 4;
              r.m_nBackgroundAttachment = 2;
              r.m_strBackgroundImage = "inherit";
          },
          background, "1 1 6 3 parent.png" },
        { "background of its own",
          [](CExtRichStyleRule& r) {
              // The attachment is left undeclared here and comes out as 0, not as the parent's 1.
              r.m_nBackgroundPositionMode = 1;
              r.m_nBackgroundRepeat = 2;
              r.m_nBackgroundPosition = 9;
              r.m_strBackgroundImage = "own.png";
          },
          background, "2 0 9 1 own.png" },
        { "background mode without an image text", [](CExtRichStyleRule& r) { r.m_nBackgroundPositionMode = 1; }, background, "3 0 6 1 " },
        { "list image inherit", [](CExtRichStyleRule& r) { r.m_strListStyleImage = "inherit"; }, listImage, "marker.png" },
        { "list image undeclared: kept", [](CExtRichStyleRule&) {}, listImage, "marker.png" },
        { "list image of its own", [](CExtRichStyleRule& r) { r.m_strListStyleImage = "own.png"; }, listImage, "own.png" },
        { "transparencies undeclared", [](CExtRichStyleRule&) {}, transparencies, "100 110" },
        { "transparencies 0", [](CExtRichStyleRule& r) { r.m_nTransparency = 0; r.m_nBackgroundTransparency = 0; }, transparencies, "0 0" },
        { "max and min undeclared", [](CExtRichStyleRule&) {}, extremes, "50 20 80" },
        { "max and min declared", [](CExtRichStyleRule& r) { r.m_nMaxHeight = 0; r.m_nMinWidth = 5; r.m_dMaxWidthPercent = 30.0; }, extremes, "0 5 30" },
        { "border spacing undeclared", [](CExtRichStyleRule&) {}, spacing, "3 4" },
        { "border spacing one member", [](CExtRichStyleRule& r) { r.m_sizeBorderSpacing.cy = 0; }, spacing, "3 0" },
        { "keywords undeclared", [](CExtRichStyleRule&) {}, keywords, "3 0 7 2 1 3 0 2 0 0 1 0 1 0 0 2 -1" },
        { "keywords inherit",
          [](CExtRichStyleRule& r) {
              // The inherit code differs from field to field, so a number has no meaning without
              // its field. Undeclared, the display, position, overflow, float, delayed draw,
              // scroll-bar type and right border style don't follow the parent: display gives 2,
              // and only code 17 brings in the parent's 9.
              r.m_nOutlineStyle = 9;
              r.m_nListStylePosition = 2;
              r.m_nListStyleType = 12;
              r.m_nDisplay = 17;
              r.m_nVisibility = 3;
              r.m_nPosition = 4;
              r.m_nOverflow = 4;
              r.m_nFloat = 3;
              r.m_nClip = 2;
              r.m_nBorderCollapse = 2;
              r.m_nCaptionSide = 2;
              r.m_nEmptyCells = 2;
              r.m_nTableLayout = 2;
              r.m_nDelayedDraw = 1;
              r.m_nScrollBarType = 1;
              r.m_nWhiteSpace = 5;
              r.m_arrBorderStyle[1] = 2;
          },
          keywords, "3 0 7 9 1 2 2 1 0 0 1 0 1 2 3 2 6" },
        // Values of the rule's own (where the keep value and the parent's are the only two
        // codes, the field stays undeclared).
        { "keywords of its own",
          [](CExtRichStyleRule& r) {
              r.m_nOutlineStyle = 4;
              r.m_nListStyleType = 10;
              r.m_nDisplay = 7;
              r.m_nVisibility = 2;
              // Zero is a real value for position and float, distinct from undeclared, which comes
              // out as 3 and 2.
              r.m_nPosition = 0;
              r.m_nOverflow = 3;
              r.m_nFloat = 0;
              r.m_nDelayedDraw = 4;
              r.m_nScrollBarType = 5;
              r.m_nWhiteSpace = 1;
              r.m_arrBorderStyle[1] = 9;
          },
          keywords, "4 0 10 7 2 0 3 0 0 0 1 0 1 4 5 1 9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // As collected: every rule starts from a reset.
        CExtRichStyleRule rule;
        // Without the reset, fields a case doesn't set would not reliably read as undeclared.
        rule.Reset();
        c.set(rule);
        CExtRichStyleDescription r;
        // The result starts as a new description for each case, but the parent is shared, so the
        // expectations hold only as long as ApplyTo leaves the parent unchanged.
        rule.ApplyTo(parent, r);
        EXPECT_EQ(c.get(r), c.strExpected);
    }
}

namespace {
// A rule holder's declarations as "name:value value;" in order, over all its style
// attributes (kept as text or split, as the engine reads them).
std::string StyleTextTestDeclarations(const CExtRichContentItem* pHolder)
{
    // Each value is followed by a blank and each declaration by a semicolon, so "margin: 2px"
    // reads "margin:2px ;". A holder without declarations gives an empty string.
    std::string s;
    RichForEachDeclaration(const_cast<CExtRichContentItem*>(pHolder), [&](CExtRichContentItem* pDecl) {
        s += std::string(pDecl->m_strText) + ":";
        for (const std::string& str : RichDocTexts(pDecl->m_listAttributes))
            s += str + " ";
        s += ";";
        // Returning true lets the walk go on to the next declaration.
        return true;
    });
    return s;
}
} // namespace

// Parses one block shared by five selectors plus a second h1 rule, then looks up each holder by
// key and compares its declarations in order.
TEST(RichStyleText, EverySelectorOfAListGetsTheBlock)
{
    CExtRichContentLayout sheet(nullptr, 0, 0);
    sheet.ParseStyleSheetText("p, H1, .w, div p, p { color: red; font-family: 'Courier New', serif }\n"
                              "h1 { margin: 2px }",
                              true);
    // The comma of the font list is gone and the quotes stay, because each family is a separate
    // value.
    const std::string strBlock = "color:red ;font-family:'Courier New' serif ;";
    struct Case { const char* strKey; std::string strDeclarations; };
    // Keys are lower case and without the class dot: "H1" is found as "h1" and ".w" as "w". The
    // shared block comes before the margin because its rule stands first in the sheet.
    const Case cases[] = {
        { "p", strBlock + strBlock },               // listed twice: twice
        { "h1", strBlock + "margin:2px ;" },
        { "w", strBlock },
        // A selector with a blank reads as a tag text of its own ("div" with an attribute
        // "p style"): a holder without declarations, whatever the other selectors got.
        { "div p", "" },
    };
    for (const Case& c : cases) {
        const CExtRichContentItem* pHolder = sheet.FindRuleHolder(c.strKey);
        // A missing holder and an empty one are different results: "div p" has to exist and yet
        // hold nothing.
        ASSERT_NE(pHolder, nullptr) << c.strKey;
        EXPECT_EQ(StyleTextTestDeclarations(pHolder), c.strDeclarations) << c.strKey;
    }
    // Four keys for six selectors: the repeated "p" and the second h1 rule add to holders that
    // already exist.
    EXPECT_EQ(sheet.m_mapRules.GetCount(), 4);
}
