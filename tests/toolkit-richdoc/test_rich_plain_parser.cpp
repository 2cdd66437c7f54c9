// The plain-text parser: a root, one paragraph, word, blank and mnemonic runs and line
// breaks, with the DrawText flags written as style rules and text flags.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A fixed height given to the layout by hand. The parser tests measure no font and open no device
// context, so the expected run heights can be this one number.
const int s_nPlainTestLineHeight = 13;

struct PlainTestDoc
{
    // Nothing is asserted here; the parse's result goes into bResult for the test to check. A text
    // without characters leaves the layout empty, and then Para() and Runs() must not be called.
    PlainTestDoc(const char* strText, UINT nFlags, UINT nRichFlags = 0) : layout(nullptr, 0, 0)
    {
        // This has to come before the parse: the tests read m_sizeMin.cy straight after it, with
        // no layout pass in between that could still fill in the height.
        layout.m_nDefaultLineHeight = s_nPlainTestLineHeight;
        bResult = layout.ParsePlainText(strText, nFlags, nRichFlags, true);
    }
    // The paragraph is the root's first child. GetHead needs a list with an element in it, so this
    // is for texts that produced a paragraph.
    CExtRichContentItem* Para() const { return layout.GetRoot()->m_listChildren.GetHead(); }
    // Runs with their flags: "F^" the prefix flag, "F~" prefix only.
    std::vector<std::string> Runs() const
    {
        std::vector<std::string> v;
        for (POSITION pos = Para()->m_listChildren.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = Para()->m_listChildren.GetNext(pos);
            // The leading "_" and the angle brackets keep the kinds of run apart where the text
            // alone would not. In "a& b" the blank is a mnemonic text run and reads " ^", while an
            // ordinary blank run reads "_ "; a tab reads "\t" as text and "_\t" as a blank under
            // DT_EXPANDTABS.
            std::string s = p->m_nKind == CExtRichContentItem::__RCI_SPACE ? "_" + std::string(p->m_strText)
                            : p->m_nKind == CExtRichContentItem::__RCI_ELEMENT ? "<" + std::string(p->m_strText) + ">"
                                                                               : std::string(p->m_strText);
            if (p->HasMnemonicPrefix())
                s += "^";
            if (p->IsPrefixOnly())
                s += "~";
            v.push_back(s);
        }
        return v;
    }
    CExtRichContentLayout layout;
    bool bResult;
};
typedef std::vector<std::string> PlainTestRuns;
} // namespace

TEST(RichPlainParser, RunsOfText)
{
    struct Case { const char* strText; UINT nFlags; PlainTestRuns runs; };
    // "x\n" ends in an empty blank run, so the line after the break exists. "\r\n" makes one
    // break, and DT_SINGLELINE keeps the line feed as text. The ellipsis flags and DT_MODIFYSTRING
    // cut words into single characters, so "ab cd" gives a, b, blank, c, d; with DT_MODIFYSTRING
    // alone the "&" also stays as a run of its own.
    const Case cases[] = {
        { "word", 0, { "word" } },
        { "&File", 0, { "F^", "ile" } },
        { "&File", DT_NOPREFIX, { "&File" } },
        { "&File", DT_HIDEPREFIX, { "F", "ile" } },
        { "a&&b", 0, { "a&b" } },
        { "&a &b", 0, { "a", "_ ", "b^" } },
        { "x\n", 0, { "x", "<br>", "_" } },
        { "a\nb", 0, { "a", "<br>", "b" } },
        { "a\r\nb", 0, { "a", "<br>", "b" } },
        { "a\nb", DT_SINGLELINE, { "a", "\n", "b" } },
        { "a\tb", 0, { "a", "\t", "b" } },
        { "a\tb", DT_EXPANDTABS, { "a", "_\t", "b" } },
        { "ab cd", DT_END_ELLIPSIS, { "a", "b", "_ ", "c", "d" } },
        { "ab  c", DT_WORD_ELLIPSIS, { "a", "b", "_ ", "_ ", "c" } },
        { "&ab", DT_MODIFYSTRING, { "&", "a", "b" } },
        { "&ab", DT_END_ELLIPSIS, { "a^", "b" } },
        { "&ab", DT_PREFIXONLY, { "a^~", "b~" } },
        // The character after "&" is the mnemonic run whatever it is: a blank, a tab, a
        // carriage return or a line feed (taken literally, no line break); a lone "&" at the
        // end shows nothing.
        { "a& b", 0, { "a", " ^", "b" } },
        { "a&\tb", 0, { "a", "\t^", "b" } },
        { "a&\rb", 0, { "a", "\r^", "b" } },
        { "a&\nb", 0, { "a", "\n^", "b" } },
        { "ab&", 0, { "ab" } },
        // Text that is measured or not clipped is never written back: no single characters.
        { "&ab cd", DT_MODIFYSTRING | DT_NOCLIP, { "a^", "b", "_ ", "cd" } },
        { "&ab cd", DT_MODIFYSTRING | DT_CALCRECT, { "a^", "b", "_ ", "cd" } },
        { "&ab cd", DT_MODIFYSTRING, { "&", "a", "b", "_ ", "c", "d" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strText) + " flags " + std::to_string(c.nFlags));
        PlainTestDoc doc(c.strText, c.nFlags);
        EXPECT_TRUE(doc.bResult);
        EXPECT_EQ(doc.layout.GetDocFormat(), 3);
        EXPECT_EQ(doc.Runs(), c.runs);
        // Every run is measured to a line at least; line breaks are blocks of their own.
        for (POSITION pos = doc.Para()->m_listChildren.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = doc.Para()->m_listChildren.GetNext(pos);
            EXPECT_TRUE(p->m_bRuleMerged);
            EXPECT_TRUE(p->m_bStyleValid);
            if (p->IsLineBreak()) {
                EXPECT_EQ(p->m_sizeMin.cy, 0);
                ASSERT_NE(p->m_pOwnRule, nullptr);
                EXPECT_EQ(p->m_pOwnRule->m_nDisplay, 1);
            } else {
                EXPECT_EQ(p->m_sizeMin.cy, s_nPlainTestLineHeight);
            }
        }
    }
    // An empty text is a successful parse that leaves nothing behind, so only the result and
    // IsEmpty() are looked at.
    PlainTestDoc empty("", 0);
    EXPECT_TRUE(empty.bResult);
    EXPECT_TRUE(empty.layout.IsEmpty());
}

TEST(RichPlainParser, DrawTextFlagsAsStyleRules)
{
    struct Case
    {
        UINT nFlags;
        UINT nRichFlags;
        // In these columns -1 stands for a value no flag has set. The height percentage is
        // expected on the paragraph and on the root alike.
        int nParaAlign, nParaWhiteSpace, nRootVertical, nHeightPercent;
    };
    // DT_VCENTER alone changes nothing; it needs DT_SINGLELINE. DT_BOTTOM works without
    // DT_SINGLELINE once RDT_FIT_HEIGHT is given. DT_WORDBREAK turns the white-space value from 2
    // to 4, but DT_SINGLELINE takes that back to 2.
    const Case cases[] = {
        { 0, 0, -1, 2, -1, -1 },
        { DT_CENTER, 0, 1, 2, -1, -1 },
        { DT_RIGHT, 0, 2, 2, -1, -1 },
        { DT_CENTER | DT_SINGLELINE | DT_VCENTER, 0, 1, 2, 2, 100 },
        { DT_SINGLELINE | DT_BOTTOM, 0, -1, 2, 3, 100 },
        { DT_VCENTER, 0, -1, 2, -1, -1 },
        { DT_BOTTOM, RDT_FIT_HEIGHT, -1, 2, 3, 100 },
        { DT_WORDBREAK, 0, -1, 4, -1, -1 },
        { DT_WORDBREAK | DT_SINGLELINE, 0, -1, 2, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFlags);
        PlainTestDoc doc("a b", c.nFlags, c.nRichFlags);
        const CExtRichContentItem* pRoot = doc.layout.GetRoot();
        const CExtRichContentItem* pPara = doc.Para();
        EXPECT_TRUE(pRoot->m_bRuleMerged);
        EXPECT_TRUE(pPara->m_bRuleMerged);
        ASSERT_NE(pPara->m_pOwnRule, nullptr);
        EXPECT_EQ(std::string(pPara->m_strText), "p");
        EXPECT_EQ(pPara->m_pOwnRule->m_nDisplay, 1);
        EXPECT_EQ(pPara->m_pOwnRule->m_nTextAlign, c.nParaAlign);
        EXPECT_EQ(pPara->m_pOwnRule->m_nWhiteSpace, c.nParaWhiteSpace);
        EXPECT_EQ(pPara->m_pOwnRule->m_sizePercent.cy, c.nHeightPercent);
        // The root may have no rule of its own when no flag needs one. That counts as -1, the same
        // as a rule that leaves the value unset.
        const int nRootVertical = pRoot->m_pOwnRule != nullptr ? pRoot->m_pOwnRule->m_nVerticalAlign : -1;
        const int nRootHeight = pRoot->m_pOwnRule != nullptr ? pRoot->m_pOwnRule->m_sizePercent.cy : -1;
        EXPECT_EQ(nRootVertical, c.nRootVertical);
        EXPECT_EQ(nRootHeight, c.nHeightPercent);
    }
}

TEST(RichPlainParser, LineBreaksOnEmptyLinesKeepALine)
{
    PlainTestDoc doc("a\n\n  \nb\n", 0);
    // The first break ends the line "a" and gets no height (-1). The second follows it directly
    // and the third has only two blanks before it, so both get 13. The fourth ends "b" and gets -1
    // again; the empty blank run after it stands for the last line.
    EXPECT_EQ(doc.Runs(), (PlainTestRuns{ "a", "<br>", "<br>", "_  ", "<br>", "b", "<br>", "_" }));
    // Heights of the line breaks' own rules: only a break on an empty line (blanks count
    // as nothing) has one.
    std::vector<int> heights;
    for (POSITION pos = doc.Para()->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = doc.Para()->m_listChildren.GetNext(pos);
        if (p->IsLineBreak())
            heights.push_back(p->m_pOwnRule->m_sizeExplicit.cy);
    }
    EXPECT_EQ(heights, (std::vector<int>{ -1, s_nPlainTestLineHeight, s_nPlainTestLineHeight, -1 }));
    // A break with nothing at all before it counts as one on an empty line too, so the very first
    // run already carries the height of 13.
    PlainTestDoc first("\nx", 0);
    EXPECT_EQ(first.Para()->m_listChildren.GetHead()->m_pOwnRule->m_sizeExplicit.cy, s_nPlainTestLineHeight);
}
