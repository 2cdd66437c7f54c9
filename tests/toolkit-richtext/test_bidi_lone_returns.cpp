// Right-to-left ordering of a text of several lines where lines end with a lone carriage return:
// each line is ordered on its own and the break characters stay where they were. Capital
// letters are right-to-left letters here; the visual orders are worked out by hand.
#include "ExtRichDrawText.h"

#include <gtest/gtest.h>

#include <string>

TEST(BidiLoneReturns, EachLineOrderedOnItsOwnBreaksKept)
{
    const struct
    {
        const char* strIn;
        int nBase;
        const char* strOut;
    } cases[] = {
        { "CBA\rFED\nx", 0, "ABC\rDEF\nx" },
        { "\rCBA", 0, "\rABC" },
        { "CBA\r", 0, "ABC\r" },
        { "CBA\r\rFED", 0, "ABC\r\rDEF" },
        { "ab CD\rEF gh", 0, "ab DC\rFE gh" },
        { "CBA\r\nFED\rIHG", 0, "ABC\r\nDEF\rGHI" },
        // A right-to-left base: the line's runs change places, a left-to-right word keeps its
        // letters; the next line is ordered apart.
        { "ab CD\ref", 1, "DC ab\ref" },
    };
    for (const auto& c : cases) {
        CString str(c.strIn);
        EXPECT_TRUE(BidiReorderText(str, false, c.nBase, 1, 0, false)) << c.strIn;
        EXPECT_EQ(std::string(c.strOut), std::string(static_cast<LPCSTR>(str))) << c.strIn << " base " << c.nBase;
    }
}
