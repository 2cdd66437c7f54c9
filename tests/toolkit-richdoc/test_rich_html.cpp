// The HTML parser: trees built with implicit closing, the statuses of nesting errors,
// refused tags, comments, pre and style elements, head items and links.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct HtmlTestCase
{
    const char* strText;
    bool bResult;
    const char* strTree;
};

void HtmlTestRun(const HtmlTestCase* pCases, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i) {
        const HtmlTestCase& c = pCases[i];
        SCOPED_TRACE(c.strText);
        CExtRichContentLayout layout(nullptr, 0, 0);
        EXPECT_EQ(layout.ParseHtml(c.strText, true), c.bResult);
        EXPECT_EQ(RichDocDumpTree(layout), c.strTree);
        EXPECT_EQ(layout.GetDocFormat(), 1);
    }
}
} // namespace

TEST(RichHtml, TreesOfCleanDocuments)
{
    const HtmlTestCase cases[] = {
        { "a<b>b</b>c", true, "root[a, b[b], c]" },
        { "<ul><li>a<li>b</ul>", true, "root[ul[li[a], li[b]]]" },
        { "<table><tr><td>1<td>2<tr><td>3</table>", true, "root[table[tr[td[1], td[2]], tr[td[3]]]]" },
        { "<table><thead><tr><th>h<tbody><tr><td>1</table>x", true,
          "root[table[thead[tr[th[h]]], tbody[tr[td[1]]]], x]" },
        { "<dl><dt>t<dd>d<dt>u</dl>", true, "root[dl[dt[t], dd[d], dt[u]]]" },
        { "<select><option>a<option>b</select>", true, "root[select[option[a], option[b]]]" },
        { "<br></br>", true, "root[br]" },
        { "a<br/>b<img src=x>c", true, "root[a, br, b, img, c]" },
        { "<p>a</div>b", true, "root[p[a], b]" },
        { "<p>a<div>b</div>", true, "root[p[a], div[b]]" },
        { "<!doctype html><html><body>x</body></html>", true, "root[!doctype, html[body[x]]]" },
        { "<B>Bold</B>", true, "root[b[Bold]]" },
        { "a&lt;b&gt;b&lt;/b&gt;c", true, "root[a<b>b</b>c]" },
        { "&#65;&x41;&nosuch;", true, "root[AA&nosuch;]" },
        { "one /* two */ three", true, "root[one, _, three]" },
        { "a<!-- <b>not</b> -->b", true, "root[ab]" },
        { "a<!-- to the end", true, "root[a]" },
        { "x < y", true, "root[x, _, <, _, y]" },
        { "a<b", true, "root[a]" },
        { "<pre>a\nb</pre>c\nd", true, "root[pre[a, br, _, b], c, _, d]" },
        { "\r\n\t<i>x</i>\t\r\n", true, "root[i[x]]" },
        { "", true, "no root" },
    };
    HtmlTestRun(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(RichHtml, NestingErrorsKeepTheTree)
{
    const HtmlTestCase cases[] = {
        { "<p>one<p>two", false, "root!3[p[one], p!3[two]]" },
        { "x</b>y", false, "root[x, y]" },
        { "<b>x", false, "root!3[b!3[x]]" },
        { "<div><span>x</div>", false, "root!3[div!3[span!3[x]]]" },
    };
    HtmlTestRun(cases, sizeof(cases) / sizeof(cases[0]));

    // The closing tag that matched nothing is marked and stays out of the tree.
    CExtRichContentLayout layout(nullptr, 0, 0);
    EXPECT_FALSE(layout.ParseHtml("x</b>y", true));
    EXPECT_EQ(RichDocDumpList(layout), "root|x|b!1|y");
}

TEST(RichHtml, RefusedTagsLeaveTheFlatList)
{
    struct Case { const char* strText; const char* strList; };
    const Case cases[] = {
        { "<td =x>", "td!2" },
        { "a<b>b<p class=x =y>c", "a|b|b|p!2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        CExtRichContentLayout layout(nullptr, 0, 0);
        EXPECT_FALSE(layout.ParseHtml(c.strText, true));
        EXPECT_EQ(layout.GetRoot(), nullptr);
        EXPECT_EQ(RichDocDumpList(layout), c.strList);
    }
}

TEST(RichHtml, HeadItemsStyleAndLinks)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    EXPECT_FALSE(layout.ParseHtml("<head><title>T</title><style type=text/css><!-- p { color: red } --></style>"
                                  "<link type=\"text/css\" rel=StyleSheet href='a.css'>"
                                  "<link rel=stylesheet href=b.css><meta name=x></head>x",
                                  true));
    // The style text is one run, kept as written.
    EXPECT_EQ(RichDocDumpTree(layout),
              "root[head[title[T], style[ p { color: red } -->], link!6, link, meta], x]");
    struct Kind { const char* strName; int nKind; bool bClosing; };
    const Kind expected[] = {
        { "title", 7, false }, { "title", 7, true }, { "style", 8, false }, { "style", 8, true },
        { "link", 11, false }, { "link", 11, false }, { "meta", 10, false },
    };
    ASSERT_EQ(layout.m_listHeadItems.GetCount(), static_cast<INT_PTR>(sizeof(expected) / sizeof(expected[0])));
    POSITION pos = layout.m_listHeadItems.GetHeadPosition();
    for (const Kind& k : expected) {
        const CExtRichContentItem* p = layout.m_listHeadItems.GetNext(pos);
        SCOPED_TRACE(k.strName);
        EXPECT_EQ(std::string(p->m_strText), k.strName);
        EXPECT_EQ(p->m_nKind, k.nKind);
        EXPECT_EQ(p->IsClosingTag(), k.bClosing);
        EXPECT_FALSE(p->IsElement());
    }
    const CExtRichContentItem* pStyle = layout.GetRoot()->m_listChildren.GetHead()->m_listChildren.GetHead()->m_pNext;
    EXPECT_EQ((pStyle->m_nItemFlags & CExtRichContentItem::__RCI_ITEM_STYLE_COMMENT) != 0, true);
}

TEST(RichHtml, TagFlagsAndLowerCasedAttributes)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    EXPECT_TRUE(layout.ParseHtml("<FONT Face=\"Courier New\">x</FONT><hr/><p/>y<a href='q'/>\"z</a>", true));
    // "/>" before a quote does not close the tag.
    EXPECT_EQ(RichDocDumpTree(layout), "root[font[x], hr, p, y, a[\"z]]");
    const CExtRichContentItem* pFont = layout.GetRoot()->m_listChildren.GetHead();
    EXPECT_EQ(RichDocTexts(pFont->m_listAttributes), (std::vector<std::string>{ "face=courier new" }));
    struct Flags { const char* strName; BYTE nFlags; };
    const Flags expected[] = { { "font", 0 }, { "hr", 2 }, { "p", 2 }, { "y", 0 }, { "a", 0 } };
    POSITION pos = layout.GetRoot()->m_listChildren.GetHeadPosition();
    for (const Flags& f : expected) {
        const CExtRichContentItem* p = layout.GetRoot()->m_listChildren.GetNext(pos);
        SCOPED_TRACE(f.strName);
        EXPECT_EQ(p->m_nTagFlags & 3, f.nFlags);
    }
}

TEST(RichHtml, TagNamesAttributesAndSelectorKeysInLowerCaseBeyondAscii)
{
    // Letters outside ASCII are lowered by the code page (here 1252: \xC4 is "Ä", \xE4 "ä",
    // \xDC "Ü", \xFC "ü"), plain ASCII ones as ever.
    if (::GetACP() != 1252)
        GTEST_SKIP() << "the expected bytes are those of code page 1252, this process has " << ::GetACP();
    const HtmlTestCase cases[] = {
        { "<DIV>x</DIV>", true, "root[div[x]]" },
        { "<\xDC" "BER>x</\xDC" "BER>", true, "root[\xFC" "ber[x]]" },
        { "<B>\xC4<I>\xDC</I></B>", true, "root[b[\xC4, i[\xDC]]]" },   // words keep their case
    };
    HtmlTestRun(cases, sizeof(cases) / sizeof(cases[0]));
    CExtRichContentLayout doc(nullptr, 0, 0);
    ASSERT_TRUE(doc.ParseHtml("<FONT F\xC4RBE='R\xD6T'>x</FONT>", true));
    const CExtRichContentItem* pFont = doc.GetRoot()->m_listChildren.GetHead();
    EXPECT_EQ(RichDocTexts(pFont->m_listAttributes), (std::vector<std::string>{ "f\xE4rbe=r\xF6t" }));

    CExtRichContentLayout sheet(nullptr, 0, 0);
    ASSERT_TRUE(sheet.ParseStyleSheetText("\xC4RGER, P.W\xC4RME, TD:HOVER { color: red }", true));
    for (const char* strKey : { "\xE4rger", "p.w\xE4rme", "td" }) {
        void* pHolder = nullptr;
        EXPECT_TRUE(sheet.m_mapRules.Lookup(strKey, pHolder)) << strKey;
    }
    EXPECT_EQ(sheet.m_mapRules.GetCount(), 3);
}

TEST(RichHtml, ImplicitClosingRules)
{
    const HtmlTestCase cases[] = {
        // a closing row in a cell closes the cell and the row
        { "<table><tr><td>1</tr><tr><td>2</table>", true, "root[table[tr[td[1]], tr[td[2]]]]" },
        // a row group opened in a cell lands in the table
        { "<table><tr><td>1<tbody><tr><td>2</table>", true, "root[table[tr[td[1]], tbody[tr[td[2]]]]]" },
        // a row group opened in a row: to the table, from a row of a group and from a bare row
        { "<table><thead><tr><tbody><tr><td>x</table>", true, "root[table[thead[tr], tbody[tr[td[x]]]]]" },
        { "<table><tr><tbody><tr><td>x</table>", true, "root[table[tr, tbody[tr[td[x]]]]]" },
        // a closing row group in a cell walks up to the group
        { "<table><tbody><tr><td>1</tbody>2</table>", true, "root[table[tbody[tr[td[1]]], 2]]" },
        // a closing table in a cell walks up to its own table only
        { "<table><tr><td><table><tr><td>x</table>y</table>", true,
          "root[table[tr[td[table[tr[td[x]]], y]]]]" },
        // a closing table in a row group closes the group and the table
        { "<table><tbody></table>z", true, "root[table[tbody], z]" },
        // body and head close each other
        { "<head>a<body>b<head>c</head>", true, "root[head[a], body[b], head[c]]" },
        { "<html><head>a<body>b</body></html>", true, "root[html[head[a], body[b]]]" },
        // a block after a paragraph in an auto-closing parent closes both
        { "<ul><li><p>a<div>b</div></ul>", true, "root[ul[li[p[a]], div[b]]]" },
        { "<p>a<table><tr><td>x</table>", true, "root[p[a], table[tr[td[x]]]]" },
        // a block-like closing tag in a paragraph is used up by closing it (and its
        // auto-closing parent): the list stays open
        { "<ul><li><p>a</ul>b", false, "root!3[ul!3[li[p[a]], b]]" },
        // definition parts, options and list items in their lists
        { "<dl><dd>a</dl>b", true, "root[dl[dd[a]], b]" },
        { "<select><option>a</select>b", true, "root[select[option[a]], b]" },
        { "<ol><li>a</ol>b", true, "root[ol[li[a]], b]" },
        // cells close cells, row groups close row groups
        { "<table><tr><th>a<td>b</table>", true, "root[table[tr[th[a], td[b]]]]" },
        { "<table><thead><tfoot></table>", true, "root[table[thead, tfoot]]" },
    };
    HtmlTestRun(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(RichHtml, CommentsInsideATag)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    // The comment's ">" does not end the tag; the comment and its markers are gone.
    EXPECT_TRUE(layout.ParseHtml("<b /* x > y */ class=k>t</b>u", true));
    EXPECT_EQ(RichDocDumpTree(layout), "root[b[t], u]");
    const CExtRichContentItem* pB = layout.GetRoot()->m_listChildren.GetHead();
    EXPECT_EQ(RichDocTexts(pB->m_listAttributes), (std::vector<std::string>{ "class=k" }));
}

namespace {
// A document that knows one style sheet by name, as a host that registered it would.
class HtmlTestSheetHost : public CExtRichContentLayout
{
public:
    HtmlTestSheetHost() : CExtRichContentLayout(nullptr, 0, 0) {}
    bool IsStyleSheetObject(LPCSTR strName) const override
    {
        return strName != nullptr && std::string(strName) == "known.css";
    }
};
} // namespace

TEST(RichHtml, LinksToRegisteredAndUnknownSheets)
{
    struct Case { const char* strText; bool bResult; const char* strTree; };
    const Case cases[] = {
        { "<link type=text/css rel=stylesheet href=known.css>x", true, "root[link, x]" },
        { "<link type='text/css' rel=\"StyleSheet\" href=\" Known.CSS \">x", true, "root[link, x]" },
        { "<link type=text/css rel=stylesheet href=other.css>x", false, "root[link!6, x]" },
        { "<link rel=stylesheet href=other.css>x", true, "root[link, x]" },
        { "<link type=text/css rel=stylesheet>x", true, "root[link, x]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        HtmlTestSheetHost layout;
        EXPECT_EQ(layout.ParseHtml(c.strText, true), c.bResult);
        EXPECT_EQ(RichDocDumpTree(layout), c.strTree);
    }
}
