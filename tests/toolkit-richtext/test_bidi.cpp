// Bidirectional ordering with the single-byte test classification: upper-case letters are
// right-to-left ('A' to 'F' Arabic letters), '0'-'5' European and '6'-'9' Arabic digits,
// '[' ']' '{' '}' '^' the embedding, override and pop controls. Expected orders are worked
// out by hand from the bidirectional algorithm's rules.
#include "ExtRichBidi.h"
#include "ExtRichDrawText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Reorder(const std::string& s, int nBaseLevel, int nClassOption = 0,
                    bool bStrip = false, int nLineOption = 1, bool bSingleLine = true)
{
    CString str(s.c_str());
    EXPECT_TRUE(BidiReorderText(str, bSingleLine, nBaseLevel, nLineOption, nClassOption, bStrip));
    return std::string(static_cast<LPCSTR>(str));
}

std::string Alternating(int nCount)
{
    std::string s;
    for (int i = 0; i < nCount; ++i)
        s += (i % 2 == 0) ? ']' : '[';    // right-to-left, left-to-right, ... embeddings
    return s;
}

} // namespace

TEST(Bidi, ReferenceCasesOfTheTestClassification)
{
    const struct { const char* strIn; int nBase; const char* strOut; } cases[] = {
        { "car", 0, "car" },
        { "CAR", 0, "RAC" },
        { "car is THE CAR", 0, "car is RAC EHT" },        // neutral between L and R: base
        { "car is THE CAR", 1, "RAC EHT car is" },
        { "ABC 123", 0, "123 CBA" },                      // European digits after AL: AN
        { "GHI 123", 0, "123 IHG" },
        { "GHI $12", 0, "$12 IHG" },                      // ET before EN joins the number
        { "GHI 1,2", 0, "1,2 IHG" },                      // CS between EN: EN
        { "GHI 1,,2", 0, "2,,1 IHG" },                    // two CS: neutrals, R context
        { "ab 12 cd", 1, "ab 12 cd" },                    // L with EN at an odd base
        { "ab GH`I", 0, "ab I`HG" },                      // NSM takes the class before it
        { "GHI 1#$", 0, "1#$ IHG" },                      // every ET after EN is EN
        { "1#$%", 1, "1#$%" },
        { "ab 1#$ GH", 1, "HG ab 1#$" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.strOut, Reorder(c.strIn, c.nBase)) << c.strIn << " base " << c.nBase;
}

TEST(Bidi, CaseOptionsForceTheDirectionOfLetters)
{
    // -1: every letter left-to-right; words keep their order even at base level 1, and the
    // bytes keep their case.
    EXPECT_EQ("abc def", Reorder("abc def", 1, -1, true));
    EXPECT_EQ("ABC Def", Reorder("ABC Def", 1, -1, true));
    // +1: every letter right-to-left.
    EXPECT_EQ("fed cba", Reorder("abc def", 1, +1, true));
    EXPECT_EQ("fed CBA", Reorder("ABC def", 0, +1, true));
}

TEST(Bidi, MirroringAtOddLevelsOnly)
{
    // A right-to-left letter in parentheses: mirrored before the reversal, so the text
    // still opens on the left; without mirroring the reversal turns the parentheses round.
    EXPECT_EQ("(a)", Reorder("(a)", 1, +1, false, 1));
    EXPECT_EQ(")a(", Reorder("(a)", 1, +1, false, 0));
    EXPECT_EQ("<GH>", Reorder("<HG>", 0, 0, false, 1));
    // Only '<', '>', '(' and ')' are mirrored.
    char text[] = "[]{}()<>";
    const int levels[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
    BidiMirror(text, levels, 8);
    EXPECT_STREQ("[]{})(><", text);
}

TEST(Bidi, EmbeddingsOverridesAndTheirDepth)
{
    // A right-to-left override up to the pop: "cd" reversed; the controls are cleaned away.
    EXPECT_EQ("abdcef", Reorder("ab}cd^ef", 0, 0, true));
    // A left-to-right embedding inside right-to-left text keeps its letters in order.
    EXPECT_EQ("JIabHG", Reorder("GH[ab^IJ", 0, 0, true));
    // 60 embeddings reach level 60; a 61st, an override, still counts: "cd" becomes
    // right-to-left at level 61 and is turned round.
    EXPECT_EQ("dc", Reorder(Alternating(60) + "}cd", 0, 0, true));
    // 61 embeddings reach level 61; a 62nd (here an override to left-to-right) is ignored,
    // so "CD" stays right-to-left at the odd level 61.
    EXPECT_EQ("DC", Reorder(Alternating(61) + "{CD", 0, 0, true));
}

TEST(Bidi, CleanRemovesControlsAndNationalLetters)
{
    char text[] = "a[b]c{d}e^f~g\xE4h\x01i\x80j\xFFk";
    EXPECT_EQ(11, BidiClean(text, static_cast<int>(sizeof(text) - 1)));
    EXPECT_STREQ("abcdefghijk", text);
    char kept[] = " !Z\\_`z|\x7F";
    EXPECT_EQ(9, BidiClean(kept, 9));
    EXPECT_STREQ(" !Z\\_`z|\x7F", kept);
    // Every byte from 0x80 on goes, between two letters that stay.
    for (int n = 0x80; n <= 0xFF; ++n) {
        char one[] = { 'a', static_cast<char>(n), 'b', '\0' };
        EXPECT_EQ(2, BidiClean(one, 3)) << n;
        EXPECT_STREQ("ab", one) << n;
    }
}

TEST(Bidi, ClassificationTable)
{
    const char bytes[] = { 'a', 'A', 'F', 'G', 'Z', '0', '5', '6', '9', '`', '+', ',', '#',
                           ' ', '\t', '[', ']', '{', '}', '^', '|', '~', '\x15', '\x80' };
    const int withWs[] = { BIDI_L, BIDI_AL, BIDI_AL, BIDI_R, BIDI_R, BIDI_EN, BIDI_EN, BIDI_AN,
                           BIDI_AN, BIDI_NSM, BIDI_ES, BIDI_CS, BIDI_ET, BIDI_WS, BIDI_S,
                           BIDI_LRE, BIDI_RLE, BIDI_LRO, BIDI_RLO, BIDI_PDF, BIDI_B, BIDI_BN,
                           BIDI_WS, BIDI_ET };
    const int n = static_cast<int>(sizeof(bytes));
    int classes[sizeof(bytes)] = {};
    BidiClassify(bytes, classes, n, 0, true);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(withWs[i], classes[i]) << i;
    // Without white space S and WS count as other neutrals.
    BidiClassify(bytes, classes, n, 0, false);
    EXPECT_EQ(BIDI_ON, classes[13]);
    EXPECT_EQ(BIDI_ON, classes[14]);
    EXPECT_EQ(BIDI_ON, classes[22]);
    // Case options.
    BidiClassify(bytes, classes, 5, -1, true);
    EXPECT_EQ((std::vector<int>{ BIDI_L, BIDI_L, BIDI_L, BIDI_L, BIDI_L }),
              std::vector<int>(classes, classes + 5));
    BidiClassify(bytes, classes, 5, +1, true);
    EXPECT_EQ((std::vector<int>{ BIDI_AL, BIDI_AL, BIDI_AL, BIDI_R, BIDI_R }),
              std::vector<int>(classes, classes + 5));
}

TEST(Bidi, NationalLettersTakeTheDirectionTheCaseOptionGivesEveryLetter)
{
    // "ä", "Ä", "ß" and "é" are letters of the code page; "°" and the euro sign are not.
    const char bytes[] = { '\xE4', '\xC4', '\xDF', '\xE9', '\xB0', '\x80' };
    const int n = static_cast<int>(sizeof(bytes));
    const struct { int nOption; int arrExpected[6]; } cases[] = {
        { 0, { BIDI_ET, BIDI_ET, BIDI_ET, BIDI_ET, BIDI_ET, BIDI_ET } },
        { -1, { BIDI_L, BIDI_L, BIDI_L, BIDI_L, BIDI_ET, BIDI_ET } },
        { +1, { BIDI_R, BIDI_R, BIDI_R, BIDI_R, BIDI_ET, BIDI_ET } },
    };
    for (const auto& c : cases) {
        int classes[sizeof(bytes)] = {};
        BidiClassify(bytes, classes, n, c.nOption, true);
        EXPECT_EQ(std::vector<int>(c.arrExpected, c.arrExpected + n),
                  std::vector<int>(classes, classes + n)) << c.nOption;
    }
    // So a text that ends with one keeps its order at an odd base level (as a terminator
    // the last "ß" went to the front of the line), and right-to-left words turn whole.
    EXPECT_EQ("Gru\xDF und Ma\xDF", Reorder("Gru\xDF und Ma\xDF", 1, -1));
    EXPECT_EQ("\xDF" "aM dnu \xDF" "urG", Reorder("Gru\xDF und Ma\xDF", 1, +1));
}

TEST(Bidi, LinesAreReorderedOneByOne)
{
    EXPECT_EQ("ABC\r\nDEF\n\nx", Reorder("CBA\r\nFED\n\nx", 0, 0, false, 1, false));
    // Single-line mode drops the line breaks.
    EXPECT_EQ("FEDCBA", Reorder("ABC\r\nDEF", 0, 0, false, 1, true));
    CString empty;
    EXPECT_TRUE(BidiReorderText(empty, true, 1, 1, -1, true));
    EXPECT_TRUE(empty.IsEmpty());
}
