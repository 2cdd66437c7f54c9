// Character references in the machine's code page, ampersands that no semicolon closes,
// "/*" in ordinary text, and documents nested deeper than the tree keeps.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The byte the active ANSI code page has for a code point, or 0 when it has no single byte.
char MendsTestAnsiByte(unsigned int nCode)
{
    const wchar_t wch = static_cast<wchar_t>(nCode);
    char buf[8] = {};
    BOOL bUsedDefault = FALSE;
    const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wch, 1, buf, sizeof(buf), nullptr,
                                        &bUsedDefault);
    return n == 1 && !bUsedDefault ? buf[0] : 0;
}
} // namespace

TEST(RichMends, CharacterReferencesInTheAnsiCodePage)
{
    struct Case { const char* strName; unsigned int nCode; };
    const Case cases[] = {
        { "#8364", 0x20AC }, { "#x20AC", 0x20AC }, { "x20ac", 0x20AC }, { "euro", 0x20AC },
        { "#228", 0xE4 }, { "Auml", 0xC4 }, { "auml", 0xE4 }, { "AElig", 0xC6 }, { "aelig", 0xE6 },
        { "THORN", 0xDE }, { "thorn", 0xFE }, { "ETH", 0xD0 }, { "Ouml", 0xD6 }, { "szlig", 0xDF },
        { "#65", 'A' }, { "nbsp", 0xA0 }, { "#8212", 0x2014 }, { "mdash", 0x2014 },
        { "#9731", 0x2603 }, { "hearts", 0x2665 }, { "#x1F600", 0 }, { "#99999999999", 0 },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        const char chExpected = c.nCode != 0 && c.nCode <= 0xFFFF ? MendsTestAnsiByte(c.nCode) : 0;
        EXPECT_EQ(layout.DecodeEntity(c.strName), chExpected);
        // In text: the byte, or the reference as written when the code page has none.
        const std::string strRef = std::string("&") + c.strName + ";";
        const std::string strExpected = chExpected != 0 ? std::string(1, chExpected) : strRef;
        CExtRichContentLayout doc(nullptr, 0, 0);
        EXPECT_TRUE(doc.ParseHtml(strRef.c_str(), true));
        EXPECT_EQ(RichDocDumpTree(doc), "root[" + strExpected + "]");
    }
    // Upper- and lower-case letters differ whatever the code page.
    EXPECT_NE(layout.DecodeEntity("Auml"), layout.DecodeEntity("auml"));
    // This machine writes the euro sign: not the low byte of its code point (0xAC).
    if (MendsTestAnsiByte(0x20AC) != 0)
        EXPECT_NE(layout.DecodeEntity("#8364"), static_cast<char>(0xAC));
}

TEST(RichMends, AmpersandsWithoutSemicolonLoseNoText)
{
    const std::string strLong(40, 'x');
    struct Case { std::string strText; std::string strItems; };
    const Case cases[] = {
        { "Daten & Export", "Daten|_|&|_|Export" },
        { "a &b c", "a|_|&b|_|c" },
        { "R&D", "R&D" },
        { "a&", "a&" },
        { "a&b&amp;c", "a&b&c" },
        // a reference ends after 32 characters: the text stays whole, the next one decodes
        { "&" + strLong + ";", "&" + strLong + ";" },
        { "&" + strLong + " &amp;", "&" + strLong + "|_|&" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        CExtRichContentLayout layout(nullptr, 0, 0);
        CExtRichContentItem run(&layout, CExtRichContentItem::__RCI_TEXT);
        run.m_strText = c.strText.c_str();
        EXPECT_TRUE(run.SplitTextRun(false));
        EXPECT_EQ(RichDocDumpList(layout), c.strItems);
    }
}

TEST(RichMends, UnclosedCommentMarkInTextIsText)
{
    const struct { const char* strText; const char* strTree; } cases[] = {
        { "C:/*.telv", "root[C:/*.telv]" },
        { "Dateien C:/*.telv <b>fett</b>", "root[Dateien, _, C:/*.telv, _, b[fett]]" },
        { "a/*x*/b C:/*.telv", "root[ab, _, C:/*.telv]" },
        { "a /* b */ c", "root[a, _, c]" },
        { "<b x=1 /* y>z", "no root" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strText);
        CExtRichContentLayout layout(nullptr, 0, 0);
        EXPECT_TRUE(layout.ParseHtml(c.strText, true));
        EXPECT_EQ(RichDocDumpTree(layout), c.strTree);
    }
}

TEST(RichMends, DeepNestingStopsAtTheLimit)
{
    const int nLimit = 256;
    struct Case { int nOpen; int nClose; bool bResult; int nDepth; };
    const Case cases[] = {
        { 100000, 100000, true, nLimit },   // every closing tag finds its element
        { 100000, 0, false, nLimit },
        { 300, 300, true, nLimit },
        { 255, 255, true, 256 },            // 255 divs and their text: 256 deep
        { 10, 10, true, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nOpen) + " open, " + std::to_string(c.nClose) + " closed");
        std::string s;
        for (int i = 0; i < c.nOpen; ++i)
            s += "<div>";
        s += "x";
        for (int i = 0; i < c.nClose; ++i)
            s += "</div>";
        s += "y";
        CExtRichContentLayout layout(nullptr, 0, 0);
        EXPECT_EQ(layout.ParseHtml(s.c_str(), true), c.bResult);
        ASSERT_NE(layout.GetRoot(), nullptr);
        EXPECT_EQ(RichDocDepth(layout), c.nDepth);
        // Nothing is lost: every div and both words are in the tree.
        int nDivs = 0, nWords = 0;
        for (const CExtRichContentItem* p = layout.GetRoot(); p != nullptr; p = p->GetNextInDocument()) {
            nDivs += p->m_nKind == CExtRichContentItem::__RCI_ELEMENT;
            nWords += p->m_nKind == CExtRichContentItem::__RCI_TEXT;
        }
        EXPECT_EQ(nDivs, c.nOpen);
        EXPECT_EQ(nWords, c.nClose > 0 ? 2 : 1);     // without closing tags "x" and "y" are one word
        // With every tag closed, the last word is the root's.
        if (c.bResult)
            EXPECT_EQ(std::string(layout.GetRoot()->m_listChildren.GetTail()->m_strText), "y");
    }
}
