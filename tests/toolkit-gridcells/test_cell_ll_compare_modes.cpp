// Two latitude/longitude cells compare by the coordinates the asked cell shows, whatever the
// other cell shows: both, longitude first (0) or latitude first (1), longitude only (2),
// latitude only (3). A tie on what the asked cell shows goes on to the text comparison, where a
// text that is the start of the other's is the smaller one.
#include <CExtGridCellLL.h>

#include <gtest/gtest.h>

namespace
{
const double c_lfDeg = 3600.0;

struct LLPlace
{
    double lfLonDeg, lfLatDeg;
};
} // namespace

TEST(GridCellLLCompare, ModeOfTheAskedCellTable)
{
    // P lies west and north of Q; R has P's longitude and Q's latitude; S lies east of P at
    // P's latitude.
    const LLPlace P = {10, 50}, Q = {20, 40}, R = {10, 40}, S = {30, 50};
    struct Case
    {
        const char* szWhat;
        INT nModeA, nModeB;
        LLPlace a, b;
        int nResult; // a.CompareEx(b)
    } cases[] = {
        // One mode on both sides.
        {"both longitude first", 0, 0, P, Q, -1},
        {"both latitude first", 1, 1, P, Q, 1},
        {"both longitude only", 2, 2, P, Q, -1},
        {"both latitude only", 3, 3, P, Q, 1},
        {"longitude first, tie on longitude: latitude decides", 0, 0, P, R, 1},
        {"latitude first, tie on latitude: longitude decides", 1, 1, P, S, -1},
        {"longitude only, tie: equal texts", 2, 2, P, R, 0},
        {"latitude only, tie: equal texts", 3, 3, P, S, 0},
        // Modes differ: the asked cell's mode rules.
        {"latitude first against longitude first", 1, 0, P, Q, 1},
        {"longitude first against latitude first", 0, 1, P, Q, -1},
        {"latitude only against longitude first", 3, 0, P, Q, 1},
        {"latitude only against longitude only", 3, 2, P, Q, 1},
        {"longitude only against latitude only", 2, 3, P, Q, -1},
        {"longitude only against latitude first", 2, 1, P, Q, -1},
        {"latitude first against longitude only", 1, 2, Q, P, -1},
        // Modes differ and the asked cell's coordinates tie: the asked cell's text is the
        // start of the other's ("E:010:00:00.000" against "E:010:00:00.000   N:40:00:00.000").
        {"longitude only, tie, against both", 2, 0, P, R, -1},
        {"latitude only, tie, against latitude first", 3, 1, S, P, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CExtGridCellLL a, b;
        a.SetLongitude(c.a.lfLonDeg * c_lfDeg, false);
        a.SetLatitude(c.a.lfLatDeg * c_lfDeg, false);
        b.SetLongitude(c.b.lfLonDeg * c_lfDeg, false);
        b.SetLatitude(c.b.lfLatDeg * c_lfDeg, false);
        a.SetMode(c.nModeA);
        b.SetMode(c.nModeB);
        EXPECT_EQ(c.nResult, a.CompareEx(b, 0, 0));
        // The same pair through the sorting entry point.
        EXPECT_EQ(c.nResult, a.Compare(6, b, 0, 0, 0));
    }
}
