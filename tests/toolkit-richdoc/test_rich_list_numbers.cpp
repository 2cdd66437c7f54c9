// Marker texts of list items and the bullet sizes.
#include "ExtRichListNumbers.h"

#include <gtest/gtest.h>

#include <string>

// Feeds tables of numbers to the list-number formatters and compares the returned marker texts
// exactly. The first test goes through FormatListNumber, where the type picks the form and the
// fallback flag decides whether a number that form cannot write comes out in decimal or empty. The
// second calls the alphabet, letter and Roman formatters directly and checks the two bullet sizes.
TEST(RichListNumbers, MarkerTextsByType)
{
    struct Case { int nType; int nNumber; bool bFallback; const char* strExpected; };
    // Letters count without a zero digit: 26 is z, 27 is aa, and 53 gives BA because 53 - 1 = 2 *
    // 26 + 0. Roman numerals stop at 4000, so 4001 depends on the fallback.
    const Case cases[] = {
        // none and bullets: nothing, whatever the fallback
        { -1, 3, true, "" }, { 0, 3, true, "" }, { 1, 3, true, "" }, { 2, 3, true, "" },
        { 3, 3, false, "" },
        // decimal forms
        { 4, 7, false, "7" }, { 4, -3, false, "-3" }, { 5, 7, false, "07" }, { 5, 0, false, "00" },
        { 5, 123, false, "123" }, { 5, -5, false, "-5" },
        // letters
        { 6, 1, false, "a" }, { 6, 26, false, "z" }, { 6, 27, false, "aa" }, { 6, 28, false, "ab" },
        { 8, 52, false, "az" }, { 7, 53, false, "BA" }, { 7, 702, false, "ZZ" }, { 9, 703, false, "AAA" },
        { 6, 0, true, "0" }, { 6, 0, false, "" }, { 7, -4, true, "-4" },
        // Roman numerals
        { 10, 14, false, "xiv" }, { 11, 1994, false, "MCMXCIV" }, { 11, 3999, false, "MMMCMXCIX" },
        { 11, 3888, false, "MMMDCCCLXXXVIII" }, { 11, 4000, false, "MMMM" }, { 11, 4001, true, "4001" },
        { 11, 4001, false, "" }, { 10, 0, true, "0" }, { 10, 1, false, "i" },
        // other types: empty, or the decimal number with the fallback
        { 12, 5, false, "" }, { 12, 5, true, "5" }, { -2, 5, true, "5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.nType) + " number " + std::to_string(c.nNumber)
                     + (c.bFallback ? " with fallback" : ""));
        EXPECT_STREQ(static_cast<LPCSTR>(FormatListNumber(c.nType, c.nNumber, c.bFallback)), c.strExpected);
    }
    // 3888 has the longest numeral in the range up to 4000.
    EXPECT_EQ(FormatListNumber(11, 3888, false).GetLength(), 15);
}

TEST(RichListNumbers, AlphabetsAndBullets)
{
    struct Case { int nNumber; const char* strAlphabet; bool bFallback; const char* strExpected; };
    // With two letters, 1 and 2 take one place, 3 to 6 take two, and 7 starts three. 5 in xyz is
    // xy because 5 - 1 = 1 * 3 + 1.
    const Case cases[] = {
        { 1, "01", false, "0" }, { 2, "01", false, "1" }, { 3, "01", false, "00" },
        { 6, "01", false, "11" }, { 7, "01", false, "000" }, { 5, "xyz", false, "xy" },
        { 0, "xyz", true, "0" }, { -1, "xyz", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nNumber) + " in " + c.strAlphabet);
        EXPECT_STREQ(static_cast<LPCSTR>(FormatNumberInAlphabet(c.nNumber, c.strAlphabet, c.bFallback)),
                     c.strExpected);
    }
    EXPECT_STREQ(static_cast<LPCSTR>(FormatAlphabeticNumber(28, true, false)), "AB");
    EXPECT_STREQ(static_cast<LPCSTR>(FormatRomanNumber(9, false, false)), "ix");
    const SIZE round = GetRoundBulletSize(), square = GetSquareBulletSize();
    EXPECT_EQ(round.cx, 8);
    EXPECT_EQ(round.cy, 8);
    EXPECT_EQ(square.cx, 5);
    EXPECT_EQ(square.cy, 5);
}
