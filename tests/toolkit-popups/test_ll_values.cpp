// The latitude and longitude value types: folding into range (with and without the lower end),
// taking an angle apart into hemisphere, degrees, minutes, seconds and fraction, building one
// from its parts, replacing one part, moving a longitude through 180 degrees and comparing two
// angles as places. Every expected value is worked out by hand in seconds of arc.
#include <CExtLLBaseControlProperties.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Seconds of arc in one degree, 60 * 60. The tables hold angles in seconds, so 91 degrees is 91 *
// 3600 = 327600.
const double kLLVDegree = 3600.0;

// The same double, negative zero told from positive zero.
::testing::AssertionResult LLVSame(double lfExpected, double lfActual)
{
    // Operator == holds for -0.0 against 0.0, so the sign bits must match too. A NaN on either
    // side fails, because NaN is unequal even to itself.
    if (lfExpected == lfActual && std::signbit(lfExpected) == std::signbit(lfActual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << lfExpected << (std::signbit(lfExpected) ? " (negative)" : "")
                                         << ", got " << lfActual << (std::signbit(lfActual) ? " (negative)" : "");
}
} // namespace

// Checks each row twice, through the static Normalize and through the constructor's flag, so the
// two ways of folding cannot drift apart.
TEST(LLValues, NormalizeTable)
{
    struct Row
    {
        const char* szCase;
        bool bLatitude;
        double lfValue;
        // Concerns the lower end alone: when true, a result of exactly -324000 (latitude) or
        // -648000 (longitude) becomes the upper end instead. Other results stay as they are.
        bool bExcludeMinimum;
        double lfExpected;
    };
    // Folding moves a value by whole widths of its range: 648000 for a latitude, 1296000 for a
    // longitude. So 91 north becomes 327600 - 648000 = -320400, which is 89 south, not a
    // reflection at the pole. Odd multiples of the half turn keep the side they came from: 540
    // east ends at 648000, 540 west at -648000 unless the minimum is excluded.
    const Row rows[] = {
        {"latitude 91 degrees wraps to 89 south", true, 327600, false, -320400},
        {"latitude 91 south wraps to 89 north", true, -327600, false, 320400},
        {"latitude 90 south kept", true, -324000, false, -324000},
        {"latitude 90 south without the minimum is 90 north", true, -324000, true, 324000},
        {"latitude 90 north kept", true, 324000, true, 324000},
        {"latitude 450 degrees is 90 north", true, 1620000, false, 324000},
        {"latitude 271 degrees is 89 south", true, 975600, false, -320400},
        {"latitude 12 degrees kept", true, 43200, true, 43200},
        {"longitude 180 east kept", false, 648000, true, 648000},
        {"longitude 180 west kept", false, -648000, false, -648000},
        {"longitude 180 west without the minimum is 180 east", false, -648000, true, 648000},
        {"longitude 181 east is 179 west", false, 651600, false, -644400},
        {"longitude 181 west is 179 east", false, -651600, false, 644400},
        {"longitude 540 degrees is 180 east", false, 1944000, false, 648000},
        {"longitude 540 west is 180 west", false, -1944000, false, -648000},
        {"longitude 540 west without the minimum is 180 east", false, -1944000, true, 648000},
        {"longitude 720 degrees is 0", false, 2592000, false, 0},
        {"negative zero stays negative zero", false, -0.0, true, -0.0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        const double lf = r.bLatitude ? CExtLatitude::Normalize(r.lfValue, r.bExcludeMinimum)
                                      : CExtLongitude::Normalize(r.lfValue, r.bExcludeMinimum);
        // EXPECT_EQ would take either zero. This check requires 720 degrees to give positive zero
        // and the -0.0 row to keep its sign.
        EXPECT_TRUE(LLVSame(r.lfExpected, lf));
        // The constructor with its normalize flag folds alike.
        const double lfBuilt = r.bLatitude ? CExtLatitude(r.lfValue, true, r.bExcludeMinimum).m_lfValue
                                           : CExtLongitude(r.lfValue, true, r.bExcludeMinimum).m_lfValue;
        EXPECT_TRUE(LLVSame(r.lfExpected, lfBuilt));
    }
    // The lower ends in seconds: 90 * 3600 = 324000 and 180 * 3600 = 648000, both negative.
    EXPECT_EQ(-324000.0, CExtLatitude::GetMinimum());
    EXPECT_EQ(-648000.0, CExtLongitude::GetMinimum());
}

// Takes each angle apart twice, once through the static Decompose with its output arguments and
// once through the accessors of an object, and expects the same parts.
TEST(LLValues, DecomposeTable)
{
    struct Row
    {
        const char* szCase;
        bool bLatitude;
        double lfValue;
        bool bNormalize;
        // The sign is 1 for north and east, -1 for south and west, and -1 for either zero. The
        // other parts are magnitudes and carry no sign.
        int nSign, nDegrees, nMinutes, nSeconds;
        double lfFraction;
    };
    // Worked example: 45296.25 = 12 * 3600 + 34 * 60 + 56 + 0.25. Without folding, the degrees
    // wrap at one more than the largest degree, so 91 % 91 gives 0 and 361 % 181 gives 180. With
    // folding, 91 north first becomes -320400 and then reads as 89 south.
    const Row rows[] = {
        {"negative zero counts west", false, -0.0, false, -1, 0, 0, 0, 0.0},
        {"positive zero counts west too", false, 0.0, false, -1, 0, 0, 0, 0.0},
        {"180 east", false, 648000, false, 1, 180, 0, 0, 0.0},
        {"90 north", true, 324000, false, 1, 90, 0, 0, 0.0},
        {"12 34 56.25 east", false, 45296.25, false, 1, 12, 34, 56, 0.25},
        {"12 34 56.25 west", false, -45296.25, false, -1, 12, 34, 56, 0.25},
        {"59.9999 seconds south: cut off, not rounded", true, -59.9999, false, -1, 0, 0, 59, 0.9999},
        {"91 north not folded: degrees modulo 91", true, 327600, false, 1, 0, 0, 0, 0.0},
        {"91 north folded: 89 south", true, 327600, true, -1, 89, 0, 0, 0.0},
        {"361 east not folded: degrees modulo 181", false, 1299600, false, 1, 180, 0, 0, 0.0},
        {"361 east folded: 1 east", false, 1299600, true, 1, 1, 0, 0, 0.0},
        {"a value that is no number has no parts", false, std::numeric_limits<double>::quiet_NaN(), false, -1, 0, 0,
         0, 0.0},
        {"an infinite value has no parts", true, std::numeric_limits<double>::infinity(), false, 1, 0, 0, 0, 0.0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        // No row expects a 7, so an output that Decompose leaves unwritten fails the checks below,
        // also for NaN and infinity.
        int nSign = 7, nDegrees = 7, nMinutes = 7, nSeconds = 7;
        double lfFraction = 7;
        if (r.bLatitude)
            CExtLatitude::Decompose(r.lfValue, r.bNormalize, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
        else
            CExtLongitude::Decompose(r.lfValue, r.bNormalize, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
        EXPECT_EQ(r.nSign, nSign);
        EXPECT_EQ(r.nDegrees, nDegrees);
        EXPECT_EQ(r.nMinutes, nMinutes);
        EXPECT_EQ(r.nSeconds, nSeconds);
        // A tolerance is needed because 59.9999 less its 59 whole seconds is not exactly the
        // double 0.9999.
        EXPECT_NEAR(r.lfFraction, lfFraction, 1e-9);
        // The part accessors answer the same parts.
        if (r.bLatitude)
        {
            // Built without folding, so the object keeps 327600 for 91 north. The flag given to
            // each accessor then decides whether that reading is folded, which is why the same
            // stored value can read as 0 degrees or as 89.
            const CExtLatitude lat(r.lfValue);
            EXPECT_EQ(r.nSign, lat.GetHemisphere(r.bNormalize));
            EXPECT_EQ(r.nDegrees, lat.GetDegrees(r.bNormalize));
            EXPECT_EQ(r.nMinutes, lat.GetMinutes(r.bNormalize));
            EXPECT_EQ(r.nSeconds, lat.GetSeconds(r.bNormalize));
            EXPECT_NEAR(r.lfFraction, lat.GetFraction(r.bNormalize), 1e-9);
        }
        else
        {
            const CExtLongitude lon(r.lfValue);
            EXPECT_EQ(r.nSign, lon.GetHemisphere(r.bNormalize));
            EXPECT_EQ(r.nDegrees, lon.GetDegrees(r.bNormalize));
            EXPECT_EQ(r.nMinutes, lon.GetMinutes(r.bNormalize));
            EXPECT_EQ(r.nSeconds, lon.GetSeconds(r.bNormalize));
            EXPECT_NEAR(r.lfFraction, lon.GetFraction(r.bNormalize), 1e-9);
        }
    }
}

// The expected value is the sign times (degrees * 3600 + minutes * 60 + seconds + fraction),
// folded afterwards only if the row asks for it.
TEST(LLValues, BuiltFromPartsTable)
{
    struct Row
    {
        const char* szCase;
        bool bLatitude;
        // The direction lies in nSign alone, so 91 south is given as -1 and 91. With all parts
        // zero the sign still counts: -1 gives -0.0 and 1 gives 0.0.
        int nSign, nDegrees, nMinutes, nSeconds;
        double lfFraction;
        bool bNormalize, bExcludeMinimum;
        double lfExpected;
    };
    // The parts are not limited to their usual ranges: 75 minutes and 90 seconds give 4500 + 90 =
    // 4590. Folding 91 south gives -327600 + 648000 = 320400.
    const Row rows[] = {
        {"the default parts: negative zero", false, -1, 0, 0, 0, 0.0, false, false, -0.0},
        {"positive sign, all zero", true, 1, 0, 0, 0, 0.0, false, false, 0.0},
        {"12 34 56.25 east", false, 1, 12, 34, 56, 0.25, false, false, 45296.25},
        {"12 34 56.25 west", false, -1, 12, 34, 56, 0.25, true, true, -45296.25},
        {"91 south, folded: 89 north", true, -1, 91, 0, 0, 0.0, true, false, 320400},
        {"91 south, as given", true, -1, 91, 0, 0, 0.0, false, false, -327600},
        {"180 west without the minimum: 180 east", false, -1, 180, 0, 0, 0.0, true, true, 648000},
        {"180 west with the minimum", false, -1, 180, 0, 0, 0.0, true, false, -648000},
        {"minutes and seconds beyond their ranges simply add", true, 1, 0, 75, 90, 0.0, false, false, 4590},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        const double lf = r.bLatitude ? CExtLatitude(r.nSign, r.nDegrees, r.nMinutes, r.nSeconds, r.lfFraction,
                                                     r.bNormalize, r.bExcludeMinimum)
                                            .m_lfValue
                                      : CExtLongitude(r.nSign, r.nDegrees, r.nMinutes, r.nSeconds, r.lfFraction,
                                                      r.bNormalize, r.bExcludeMinimum)
                                            .m_lfValue;
        // An exact comparison works here because whole seconds and the fraction 0.25 have exact
        // binary forms.
        EXPECT_TRUE(LLVSame(r.lfExpected, lf));
    }
    // The default value of both types is negative zero.
    EXPECT_TRUE(LLVSame(-0.0, CExtLatitude().m_lfValue));
    EXPECT_TRUE(LLVSame(-0.0, CExtLongitude().m_lfValue));
}

TEST(LLValues, CompareTable)
{
    struct Row
    {
        const char* szCase;
        bool bLatitude;
        double a, b;
        int nExpected;
    };
    // Angles are compared after folding: 91 north counts as -320400 and so lies below 88 south,
    // -316800. The two ends of a range are equal to each other, but against another angle each
    // keeps its own side: 180 west is below 179 east, 180 east above it.
    const Row rows[] = {
        {"180 west and 180 east are one place", false, -648000, 648000, 0},
        {"90 south and 90 north are one place", true, -324000, 324000, 0},
        {"91 north and 89 south are one place", true, 327600, -320400, 0},
        {"181 east and 179 west are one place", false, 651600, -644400, 0},
        {"negative and positive zero", false, -0.0, 0.0, 0},
        {"10 north below 20 north", true, 36000, 72000, -1},
        {"20 north above 10 north", true, 72000, 36000, 1},
        {"180 west below 179 east", false, -648000, 644400, -1},
        {"180 east above 179 east", false, 648000, 644400, 1},
        {"91 north (89 south) below 88 south", true, 327600, -316800, -1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        EXPECT_EQ(r.nExpected, r.bLatitude ? CExtLatitude::Compare(r.a, r.b) : CExtLongitude::Compare(r.a, r.b));
        // Swapping the arguments must negate the answer, and equal places must stay 0 in both
        // orders.
        EXPECT_EQ(-r.nExpected, r.bLatitude ? CExtLatitude::Compare(r.b, r.a) : CExtLongitude::Compare(r.b, r.a));
    }
}

TEST(LLValues, AddWrappedTable)
{
    struct Row
    {
        const char* szCase;
        double lfStart, lfOffset, lfExpected;
    };
    // Sums that leave the range are folded by whole turns of 1296000: 179 + 2 = 181 degrees
    // becomes -179. A sum that lands exactly on an end stays there, so -170 - 10 gives -180 and
    // not 180. An offset of 1296001 moves the longitude by a single second.
    const Row rows[] = {
        {"179 east plus 2 degrees: 179 west", 179 * kLLVDegree, 2 * kLLVDegree, -179 * kLLVDegree},
        {"179 west less 2 degrees: 179 east", -179 * kLLVDegree, -2 * kLLVDegree, 179 * kLLVDegree},
        {"170 east plus 10 degrees: 180 east", 170 * kLLVDegree, 10 * kLLVDegree, 180 * kLLVDegree},
        {"170 west less 10 degrees: 180 west (the minimum kept)", -170 * kLLVDegree, -10 * kLLVDegree,
         -180 * kLLVDegree},
        {"a whole turn and a second", 5 * kLLVDegree, 1296001, 5 * kLLVDegree + 1},
        {"a second east of 10 west", -10 * kLLVDegree, 1, -10 * kLLVDegree + 1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        CExtLongitude lon(r.lfStart);
        lon.AddWrapped(r.lfOffset);
        EXPECT_EQ(r.lfExpected, lon.m_lfValue);
    }
}

// Each part setter answers the old part; the others and the sign stay (zero counts as west or
// south, so a degree typed into zero goes west or south); a part that is already the new one
// changes nothing.
TEST(LLValues, PartSettersTable)
{
    // Picks the setter a row calls, so that all four can share one table.
    enum Which
    {
        Degrees,
        Minutes,
        Seconds,
        Fraction
    };
    struct Row
    {
        const char* szCase;
        bool bLatitude;
        double lfStart;
        Which which;
        // A double because the fraction needs it; for degrees, minutes and seconds it is cast to
        // int at the call.
        double lfPart;
        bool bNormalize;
        double lfOld, lfExpected;
    };
    // Replacing the degrees of 45296.25 by 100 gives 360000 + 2040 + 56.25 = 362096.25. Setting 30
    // minutes on 90 north gives 325800, and with folding 325800 - 648000 = -322200. The old part
    // is the one before the change, hence 0 minutes in both of those rows.
    const Row rows[] = {
        {"degrees of 12 34 56.25 east to 100", false, 45296.25, Degrees, 100, false, 12, 362096.25},
        {"minutes already 34", false, 45296.25, Minutes, 34, false, 34, 45296.25},
        {"seconds of 12 34 56.25 west to 0", false, -45296.25, Seconds, 0, false, 56, -45240.25},
        {"fraction 0.25 to 0.5", false, 45296.25, Fraction, 0.5, false, 0.25, 45296.5},
        {"5 degrees into zero: south", true, 0.0, Degrees, 5, false, 0, -18000},
        {"5 degrees into zero longitude: west", false, 0.0, Degrees, 5, false, 0, -18000},
        {"30 minutes onto 90 north, folded: 89 30 south", true, 324000, Minutes, 30, true, 0, -322200},
        {"30 minutes onto 90 north, as given", true, 324000, Minutes, 30, false, 0, 325800},
        {"seconds 59 of 1 north", true, 3600, Seconds, 59, false, 0, 3659},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        // No row expects an old part of -1 or a final value of 0, so neither starting value can
        // pass as a result.
        double lfOld = -1, lfValue = 0;
        if (r.bLatitude)
        {
            CExtLatitude lat(r.lfStart);
            switch (r.which)
            {
            case Degrees: lfOld = lat.SetDegrees((int)r.lfPart, r.bNormalize); break;
            case Minutes: lfOld = lat.SetMinutes((int)r.lfPart, r.bNormalize); break;
            case Seconds: lfOld = lat.SetSeconds((int)r.lfPart, r.bNormalize); break;
            case Fraction: lfOld = lat.SetFraction(r.lfPart, r.bNormalize); break;
            }
            lfValue = lat.m_lfValue;
        }
        else
        {
            CExtLongitude lon(r.lfStart);
            switch (r.which)
            {
            case Degrees: lfOld = lon.SetDegrees((int)r.lfPart, r.bNormalize); break;
            case Minutes: lfOld = lon.SetMinutes((int)r.lfPart, r.bNormalize); break;
            case Seconds: lfOld = lon.SetSeconds((int)r.lfPart, r.bNormalize); break;
            case Fraction: lfOld = lon.SetFraction(r.lfPart, r.bNormalize); break;
            }
            lfValue = lon.m_lfValue;
        }
        // The whole parts come back as int and widen to double; the tolerance matters for
        // fractions.
        EXPECT_NEAR(r.lfOld, lfOld, 1e-9);
        EXPECT_NEAR(r.lfExpected, lfValue, 1e-9);
    }
}

// The first flag of Assign asks for folding, the second excludes the lower end, as in Normalize.
TEST(LLValues, AssignWithAndWithoutFolding)
{
    const CExtLatitude lat91(327600);
    CExtLatitude lat;
    lat.Assign(lat91, false, false);
    EXPECT_EQ(327600, lat.m_lfValue);
    // The source still holds 327600, so this call folds the original angle and replaces what the
    // first call stored.
    lat.Assign(lat91, true, false);
    EXPECT_EQ(-320400, lat.m_lfValue);
    const CExtLongitude lonWest180(-648000);
    CExtLongitude lon;
    lon.Assign(lonWest180, true, true);
    EXPECT_EQ(648000, lon.m_lfValue);
    // The target holds 648000 from the call before, so getting -648000 shows that the lower end is
    // kept and the old value overwritten.
    lon.Assign(lonWest180, true, false);
    EXPECT_EQ(-648000, lon.m_lfValue);
    // A plain copy copies the double.
    const CExtLongitude copy = lonWest180;
    EXPECT_EQ(-648000, copy.m_lfValue);
}
