// Tag, style-attribute, value and text-run tokenizers.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// The same form as the lists RichDocTexts returns, so expected and parsed texts can be compared
// directly.
typedef std::vector<std::string> TokTestTexts;

// An element of a layout with a tag text, not in the layout's lists.
std::unique_ptr<CExtRichContentItem> TokTestElement(CExtRichContentLayout& layout, const char* strTag)
{
    // Because the layout does not list the item, the unique_ptr is what deletes it.
    std::unique_ptr<CExtRichContentItem> p(new CExtRichContentItem(&layout, CExtRichContentItem::__RCI_ELEMENT));
    p->m_strText = strTag;
    return p;
}

// The style attribute "style" with a value, ready to be split.
std::unique_ptr<CExtRichContentItem> TokTestStyle(CExtRichContentLayout& layout, const char* strValue)
{
    std::unique_ptr<CExtRichContentItem> p(new CExtRichContentItem(&layout, CExtRichContentItem::__RCI_ATTRIBUTE));
    p->m_strText = "style";
    p->m_strValue = strValue;
    return p;
}
} // namespace

// Splits tag texts, given without angle brackets, into a lower-case name and "name=value"
// attributes. Parsing cuts m_strText down to the tag name, so each row needs its own element.
TEST(RichTokenizers, TagAttributes)
{
    struct Case
    {
        const char* strTag;
        bool bResult;
        const char* strName;
        TokTestTexts attributes;
        int nStatus;
    };
    // Outer quotes are dropped, and double quotes inside a value come out escaped, whichever quote
    // enclosed it. A bare word at the end makes no attribute, but one before a pair runs into its
    // name: "noshade color=red" is a single attribute. A missing name fails with status 4 and
    // keeps what was read before it, as "a=1" in "p a=1 =x".
    const Case cases[] = {
        { "td width=\"40\" bgcolor='red'", true, "td", { "width=40", "bgcolor=red" }, 0 },
        { "hr noshade", true, "hr", {}, 0 },
        { "hr noshade color=red", true, "hr", { "noshade color=red" }, 0 },
        { "font FACE=Arial size=2", true, "font", { "face=Arial", "size=2" }, 0 },
        { "a title=\"say \\\"hi\\\"\" x=1", true, "a", { "title=say \\\"hi\\\"", "x=1" }, 0 },
        { "a x='a \"b\" c'", true, "a", { "x=a \\\"b\\\" c" }, 0 },
        { "a b=1 /* note */ c=2", true, "a", { "b=1", "c=2" }, 0 },
        { "p =x", false, "p", {}, 4 },
        { "p a=1 =x", false, "p", { "a=1" }, 4 },
        { "br", true, "br", {}, 0 },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strTag);
        std::unique_ptr<CExtRichContentItem> p = TokTestElement(layout, c.strTag);
        EXPECT_EQ(p->ParseTagAttributes(), c.bResult);
        EXPECT_EQ(std::string(p->m_strText), c.strName);
        EXPECT_EQ(RichDocTexts(p->m_listAttributes), c.attributes);
        EXPECT_EQ(p->m_nParseStatus, c.nStatus);
        if (c.bResult) {
            EXPECT_TRUE(p->m_strValue.IsEmpty());
        }
    }
    // A rule holder gets a tag text per rule set: the attributes of the earlier ones are not
    // read again (their quotes stay escaped once).
    CExtRichContentItem holder(&layout, CExtRichContentItem::__RCI_RULE_HOLDER);
    holder.m_strText = "p title=\"a\\\"b\"";
    EXPECT_TRUE(holder.ParseTagAttributes());
    // The second text replaces the name left by the first parse, while the attribute list stays
    // and grows from one entry to two.
    holder.m_strText = "p style=\"color: red\"";
    EXPECT_TRUE(holder.ParseTagAttributes());
    EXPECT_EQ(std::string(holder.m_strText), "p");
    ASSERT_EQ(holder.m_listAttributes.GetCount(), 2);
    // Reading this attribute a second time would escape its quote again and change the value.
    EXPECT_EQ(std::string(holder.m_listAttributes.GetHead()->m_strValue), "a\\\"b");
    // The style attribute was already split during the tag parse, which is why its kind has
    // changed.
    EXPECT_EQ(holder.m_listAttributes.GetTail()->m_nKind, CExtRichContentItem::__RCI_STYLE_ATTRIBUTE);
    // Closing tags are left alone.
    std::unique_ptr<CExtRichContentItem> pClosing = TokTestElement(layout, "td width=1");
    // Parsing a closing tag reports success but splits nothing, so the text keeps its attribute.
    pClosing->m_nTagFlags |= CExtRichContentItem::__RCI_TAG_CLOSING;
    EXPECT_TRUE(pClosing->ParseTagAttributes());
    EXPECT_EQ(std::string(pClosing->m_strText), "td width=1");
}

// Checks a style value at two levels: the declarations under the attribute, and the values under
// each declaration.
TEST(RichTokenizers, StyleAttributeDeclarations)
{
    struct Decl { const char* strName; TokTestTexts values; };
    struct Case { const char* strValue; bool bResult; std::vector<Decl> decls; };
    // Font families are split at commas and keep their inner blanks; the other properties here are
    // split at blanks, with "rgb(1, 2, 3)" held together and its blanks removed. The parts of a
    // content value are joined into one, and an empty content becomes "none". Property names are
    // lower-cased, while a value such as "Blue" keeps its case.
    const Case cases[] = {
        { "color: red; font-family: 'Courier New', serif", true,
          { { "color", { "red" } }, { "font-family", { "'Courier New'", "serif" } } } },
        { "margin: 0 auto;", true, { { "margin", { "0", "auto" } } } },
        { "font: 12px/14px arial", true, { { "font", { "12px/14px", "arial" } } } },
        { "color: rgb(1, 2, 3) red", true, { { "color", { "rgb(1,2,3)", "red" } } } },
        { "font-family: \"Times New Roman\" , serif", true, { { "font-family", { "Times New Roman", "serif" } } } },
        // double quotes arrive escaped from the tag parser
        { "content: \\\"a\\\" attr(Title) \\\"b\\\"", true, { { "content", { "aattr(title)b" } } } },
        { "content: \\\"ab", true, { { "content", { "\"ab" } } } },
        { "font-family: \"Times\", x", true, { { "font-family", { "Times", "x" } } } },
        { "content: 'x' y", true, { { "content", { "'x' y" } } } },
        { "content: ''", true, { { "content", { "none" } } } },
        { "content:", true, { { "content", { "none" } } } },
        { "COLOR:Blue", true, { { "color", { "Blue" } } } },
        { "width", true, { { "width", {} } } },
        // blanks after the last ";" are a last declaration of no name (no property takes it)
        { "color: red;  ", true, { { "color", { "red" } }, { "", {} } } },
        { "color: red;", true, { { "color", { "red" } } } },
        { ": red", false, {} },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strValue);
        std::unique_ptr<CExtRichContentItem> p = TokTestStyle(layout, c.strValue);
        EXPECT_EQ(p->ParseStyleAttribute(), c.bResult);
        // Holds for the failing row as well: the kind changes even when the value cannot be
        // parsed.
        EXPECT_EQ(p->m_nKind, CExtRichContentItem::__RCI_STYLE_ATTRIBUTE);
        EXPECT_EQ(p->m_nParseStatus, c.bResult ? 0 : 4);
        // Must stop the test on a mismatch, because the loop below takes one list entry per
        // expected declaration and would run past the end of a shorter list.
        ASSERT_EQ(p->m_listAttributes.GetCount(), static_cast<INT_PTR>(c.decls.size()));
        POSITION pos = p->m_listAttributes.GetHeadPosition();
        for (const Decl& d : c.decls) {
            const CExtRichContentItem* pDecl = p->m_listAttributes.GetNext(pos);
            EXPECT_EQ(pDecl->m_nKind, CExtRichContentItem::__RCI_DECLARATION);
            EXPECT_EQ(std::string(pDecl->m_strText), d.strName);
            EXPECT_EQ(RichDocTexts(pDecl->m_listAttributes), d.values);
        }
    }
    // Other attributes stay as they are.
    std::unique_ptr<CExtRichContentItem> pOther = TokTestStyle(layout, "color: red");
    pOther->m_strText = "class";
    // Being asked to split an attribute other than "style" is not an error; it returns true and
    // changes nothing.
    EXPECT_TRUE(pOther->ParseStyleAttribute());
    EXPECT_EQ(pOther->m_nKind, CExtRichContentItem::__RCI_ATTRIBUTE);
    EXPECT_EQ(std::string(pOther->m_strValue), "color: red");
}

// A declaration keeps its first 1024 values, blank- or comma-separated; the rest of a hostile
// value list makes no items.
TEST(RichTokenizers, ADeclarationKeepsItsFirst1024Values)
{
    // One property for each separator, as the two kinds of list are split differently.
    for (const char* strName : { "margin", "font-family" }) {
        SCOPED_TRACE(strName);
        const bool bCommas = std::string(strName) == "font-family";
        std::string strValue = std::string(strName) + ":";
        // Builds "margin: v0 v1 v2" or "font-family: v0, v1, v2" and so on up to v2999, far beyond
        // the limit.
        for (int i = 0; i < 3000; ++i)
            strValue += (i == 0 ? " v" : bCommas ? ", v" : " v") + std::to_string(i);
        CExtRichContentLayout layout(nullptr, 0, 0);
        std::unique_ptr<CExtRichContentItem> p = TokTestStyle(layout, strValue.c_str());
        EXPECT_TRUE(p->ParseStyleAttribute());
        ASSERT_EQ(p->m_listAttributes.GetCount(), 1);
        const TokTestTexts values = RichDocTexts(p->m_listAttributes.GetHead()->m_listAttributes);
        // Asserted first, since front and back of an empty vector are undefined.
        ASSERT_EQ(values.size(), 1024u);
        EXPECT_EQ(values.front(), "v0");
        // Numbering starts at 0, so the 1024th value is v1023.
        EXPECT_EQ(values.back(), "v1023");
    }
}

// One ParseTagAttributes call does both levels: it splits the tag and then the style value inside
// it, without a separate ParseStyleAttribute call.
TEST(RichTokenizers, StyleAttributeOfATag)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    std::unique_ptr<CExtRichContentItem> p =
        TokTestElement(layout, "p class=x style=\"color: red; font-family: 'Courier New', serif\"");
    EXPECT_TRUE(p->ParseTagAttributes());
    ASSERT_EQ(p->m_listAttributes.GetCount(), 2);
    const CExtRichContentItem* pStyle = p->m_listAttributes.GetTail();
    EXPECT_EQ(pStyle->m_nKind, CExtRichContentItem::__RCI_STYLE_ATTRIBUTE);
    ASSERT_EQ(pStyle->m_listAttributes.GetCount(), 2);
    EXPECT_EQ(RichDocTexts(pStyle->m_listAttributes.GetHead()->m_listAttributes), TokTestTexts{ "red" });
    // The extra parentheses keep the macro from taking the comma between the braces as an argument
    // separator; the single value above needs none.
    EXPECT_EQ(RichDocTexts(pStyle->m_listAttributes.GetTail()->m_listAttributes),
              (TokTestTexts{ "'Courier New'", "serif" }));
}

// Splits a text into words, blanks and line breaks. In the expected strings "|" separates the
// items, "_" is a blank and "br" a break.
TEST(RichTokenizers, TextRuns)
{
    struct Case { const char* strText; bool bBr; const char* strItems; };
    // A run of blanks gives one "_". With bBr set, a newline gives a break in the rows where it
    // starts the run, but not in "a \n\n b", where a space comes first. Known entities turn into
    // their character and join the word around them; "&#65;" is decimal and "&x41;" hexadecimal
    // for the same "A". Unknown or empty ones stay as written.
    const Case cases[] = {
        { "a &amp; b", false, "a|_|&|_|b" },
        { "a\nb", true, "a|br|_|b" },
        { "a\nb", false, "a|_|b" },
        { "a \n\n b", true, "a|_|b" },
        { "\na", true, "br|_|a" },
        { "&#65;", false, "A" },
        { "&x41;", false, "A" },
        { "&nosuch;", false, "&nosuch;" },
        { "&;", false, "&;" },
        { "x&lt;y&gt;", false, "x<y>" },
        { "a\r\nb", false, "a|_|b" },
        { "  a  ", false, "_|a|_" },
        { "a\tb", false, "a|_|b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        // The items go into the layout's own list, so each row needs a new layout to start from an
        // empty one.
        CExtRichContentLayout layout(nullptr, 0, 0);
        CExtRichContentItem run(&layout, CExtRichContentItem::__RCI_TEXT);
        run.m_strText = c.strText;
        EXPECT_TRUE(run.SplitTextRun(c.bBr));
        // The run hands its text over to the new items and keeps none of it.
        EXPECT_TRUE(run.m_strText.IsEmpty());
        EXPECT_EQ(RichDocDumpList(layout), c.strItems);
    }
}

TEST(RichTokenizers, NormalizeValueBlanks)
{
    struct Case { const char* strIn; const char* strOut; };
    const Case cases[] = {
        { "  a   b  ", "a b" },
        { "a  b    c", "a b c" },
        { "a b", "a b" },
        { "     ", "" },
        { "", "" },
        // only the space character: tabs stay where they are
        { "\ta  b\t", "\ta b\t" },
        { "a\t\tb", "a\t\tb" },
        { " \t ", "\t" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strIn);
        CString str(c.strIn);
        // Works in place: leading and trailing spaces go, and inner runs shrink to one space.
        NormalizeValueBlanks(str);
        EXPECT_EQ(std::string(str), c.strOut);
    }
    // Values of a font family are normalised this way.
    CExtRichContentLayout layout(nullptr, 0, 0);
    // The commas divide the list first, then each part is cleaned: "   Times   New  Roman "
    // becomes "Times New Roman".
    std::unique_ptr<CExtRichContentItem> p = TokTestStyle(layout, "font-family:   Times   New  Roman ,  x  y");
    EXPECT_TRUE(p->ParseStyleAttribute());
    ASSERT_EQ(p->m_listAttributes.GetCount(), 1);
    EXPECT_EQ(RichDocTexts(p->m_listAttributes.GetHead()->m_listAttributes), (TokTestTexts{ "Times New Roman", "x y" }));
}
