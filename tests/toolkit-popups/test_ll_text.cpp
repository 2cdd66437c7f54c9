// The text form of a position and its parser: each mode, other hemisphere letters, separator and
// decimal characters, fraction digits, truncation of the fraction, zero, the poles and 180
// degrees; reading back with blanks, short forms, out-of-range numbers, trailing words, foreign
// characters between the coordinates and plain garbage; where the scan stops; and the settings
// object's GetText and SetFromText over these. The expected texts and values are written out
// by hand.
#include <CExtLLBaseControlProperties.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Runs tables of positions and expected texts through the free formatting and parsing functions,
// and through a settings object carrying the same options. Coordinates are signed seconds of arc,
// positive for east and north, so 648000 is 180 degrees east. Formatting comes first, then reading
// and its failures, then how far a scan moves its pointer, and last the settings object's setter
// and the round trip, which join both directions. The tests share only constants and the two
// helper types, so they can run in any order.
const double kLLTDegree = 3600.0;
// 2 21' 03.5" east and 48 51' 24" north in seconds of arc.
const double kLLTLon = 2 * 3600 + 21 * 60 + 3.5, kLLTLat = 48 * 3600 + 51 * 60 + 24;

// A settings object without a window.
class LLTProperties : public CExtLLBaseControlProperties
{
public:
    // With both handles null, no window can receive or refuse a change record, so a coordinate
    // that stays unset in these tests was not vetoed from outside.
    HWND GetControlHwnd() const override { return nullptr; }
    HWND GetNotificationReceiver() const override { return nullptr; }
};

// The formatting options of one table row; a row that gives {} gets the defaults below. The digit
// count serves both directions: it sets how many digits are written, and the scale by which a
// fraction is read.
struct LLTChars
{
    CHAR chNorth = 'N', chSouth = 'S', chEast = 'E', chWest = 'W', chSeparator = ':', chDecimal = '.';
    int nDigits = 3;
    // Goes between the two coordinates when writing. The parser is not given it and accepts only
    // blanks there, so the tables that read text ignore this field.
    const char* szBetween = "   ";
};
} // namespace

// Each row goes through the free function and then through a settings object, against the same
// expected text, so the two paths cannot drift apart unnoticed.
TEST(LLText, FormatTable)
{
    LLTChars other;
    other.chEast = 'O';
    other.chSeparator = '/';
    other.chDecimal = ',';
    other.nDigits = 2;
    other.szBetween = " | ";
    LLTChars digits0;
    digits0.nDigits = 0;
    LLTChars digits5;
    digits5.nDigits = 5;
    LLTChars between;
    between.szBetween = "\n";
    struct Row
    {
        const char* szCase;
        double lfLon, lfLat;
        int nMode;
        LLTChars chars;
        const char* szExpected;
    };
    // Worked example: 8463.5 seconds leave 1263.5 after 2 degrees and 3.5 after 21 minutes, giving
    // 002:21:03.500. Longitude degrees are padded to three digits, latitude degrees to two. The
    // sign shows only as the hemisphere letter, and cutting the fraction works on the magnitude,
    // so -59.9999 gives S and 59.999. For 91 north, 327600 / 3600 is 91, and 91 modulo 91 is 0.
    const Row rows[] = {
        {"the defaults: zero reads west and south", -0.0, -0.0, 0, {}, "W:000:00:00.000   S:00:00:00.000"},
        {"positive zero reads west and south too", 0.0, 0.0, 0, {}, "W:000:00:00.000   S:00:00:00.000"},
        {"mode 0", kLLTLon, kLLTLat, 0, {}, "E:002:21:03.500   N:48:51:24.000"},
        {"mode 1", kLLTLon, kLLTLat, 1, {}, "N:48:51:24.000   E:002:21:03.500"},
        {"mode 2", kLLTLon, kLLTLat, 2, {}, "E:002:21:03.500"},
        {"mode 3", kLLTLon, kLLTLat, 3, {}, "N:48:51:24.000"},
        {"a mode beyond 3 has no text", kLLTLon, kLLTLat, 4, {}, ""},
        {"a negative mode has no text", kLLTLon, kLLTLat, -1, {}, ""},
        {"west and south", -kLLTLon, -kLLTLat, 0, {}, "W:002:21:03.500   S:48:51:24.000"},
        {"other letters, characters and two digits", kLLTLon, kLLTLat, 0, other, "O/002/21/03,50 | N/48/51/24,00"},
        {"no fraction digits: the fraction is a single 0", kLLTLon, kLLTLat, 0, digits0,
         "E:002:21:03.0   N:48:51:24.0"},
        {"59.9999 seconds: cut off, not rounded", 59.9999, -59.9999, 0, {}, "E:000:00:59.999   S:00:00:59.999"},
        {"59.9999 seconds in five digits", 59.9999, 0, 2, digits5, "E:000:00:59.99990"},
        {"0.29 seconds is 290 thousandths, though its binary form lies a hair below", 0.29, 0.29, 0, {},
         "E:000:00:00.290   N:00:00:00.290"},
        {"180 east and 90 south", 648000, -324000, 0, {}, "E:180:00:00.000   S:90:00:00.000"},
        {"180 west", -648000, 0, 2, {}, "W:180:00:00.000"},
        {"91 north as given: degrees modulo 91", 0, 327600, 3, {}, "N:00:00:00.000"},
        {"the map's tip: a line break between", kLLTLon, kLLTLat, 0, between, "E:002:21:03.500\nN:48:51:24.000"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        const LLTChars& c = r.chars;
        const CString s = FormatLLText(r.lfLon, r.lfLat, r.nMode, c.chNorth, c.chSouth, c.chEast, c.chWest,
                                       c.chSeparator, c.chDecimal, c.nDigits, c.szBetween);
        // The std::string on one side makes this compare characters; two plain char pointers would
        // be compared as addresses.
        EXPECT_EQ(std::string(r.szExpected), (LPCSTR)s);
        // The settings object's text form is the same with its own characters.
        LLTProperties p;
        p.SetMode(r.nMode);
        p.m_chNorth = c.chNorth;
        p.m_chSouth = c.chSouth;
        p.m_chEast = c.chEast;
        p.m_chWest = c.chWest;
        // This character stands between the parts of one coordinate, while m_strSeparator below
        // stands between the two coordinates.
        p.m_chSeparator = c.chSeparator;
        p.m_chDecimal = c.chDecimal;
        p.m_nFractionDigits = c.nDigits;
        p.m_strSeparator = c.szBetween;
        p.SetLongitude(r.lfLon);
        // Zero would read as S, so the N expected in the 91 degree row also shows that the object
        // holds 327600 and did not refuse it.
        p.SetLatitude(r.lfLat);
        EXPECT_EQ(std::string(r.szExpected), (LPCSTR)p.GetText());
    }
    // The single coordinates.
    EXPECT_STREQ("E:002:21:03.500", FormatLongitudeText(kLLTLon, 'E', 'W', ':', '.', 3));
    // The dashes are the separator asked for here, not minus signs; the negative value shows only
    // as S.
    EXPECT_STREQ("S-48-51-24,0", FormatLatitudeText(-kLLTLat, 'N', 'S', '-', ',', 1));
}

TEST(LLText, ParseTable)
{
    LLTChars other;
    other.chEast = 'O';
    other.chSeparator = '/';
    other.chDecimal = ',';
    other.nDigits = 2;
    LLTChars digits1;
    digits1.nDigits = 1;
    // 400 nines exceed the largest double, about 1.8e308, so the row using this text must fail
    // instead of yielding infinity.
    const std::string strHuge = "N:" + std::string(400, '9');
    struct Row
    {
        const char* szCase;
        std::string strText;
        int nMode;
        LLTChars chars;
        bool bOk;
        double lfLon, lfLat; // when read
    };
    // Worked values: "N 12 30" is 12 * 3600 + 30 * 60 = 45000. The fraction is a count of its
    // smallest unit, so "99.5" with three digits means 5 thousandths, 99.005, while "24.5" with
    // one digit means 24.5. In "N::30" the empty part is skipped and 30 becomes the degrees,
    // 108000 seconds. In "N:1a:2b" the letters drop out, leaving 3600 + 120 = 3720. Numbers above
    // the usual limits, such as 75 minutes, are simply added up.
    const Row rows[] = {
        {"the default text", "W:000:00:00.000   S:00:00:00.000", 0, {}, true, 0, 0},
        {"mode 0", "E:002:21:03.500   N:48:51:24.000", 0, {}, true, kLLTLon, kLLTLat},
        {"mode 1", "N:48:51:24.000   E:002:21:03.500", 1, {}, true, kLLTLon, kLLTLat},
        {"mode 1 with the longitude first fails", "E:002:21:03.500   N:48:51:24.000", 1, {}, false, 0, 0},
        {"mode 2", "W:010:30:00.000", 2, {}, true, -37800, 0},
        {"mode 3", "S:33:30:00.250", 3, {}, true, 0, -120600.25},
        {"mode 4 reads nothing", "N:10:00:00.000", 4, {}, false, 0, 0},
        {"blanks between the parts", "N 12 30", 3, {}, true, 0, 45000},
        {"leading blanks, tabs and line ends are skipped", " \t\r\n N:10", 3, {}, true, 0, 36000},
        {"a hemisphere letter X fails", "X:12:00:00.000", 3, {}, false, 0, 0},
        {"a lower-case letter fails", "n:12:00:00.000", 3, {}, false, 0, 0},
        {"two letters fail", "NS:12:00:00.000", 3, {}, false, 0, 0},
        {"words after the complete fraction stop the scan", "N:12:30:00.000 and more words", 3, {}, true, 0,
         45000},
        {"a separator after the complete fraction", "N:12:30:00.000:", 3, {}, true, 0, 45000},
        {"the fraction counts in the fraction digits", "E:400:75:99.5", 2, {}, true, 400 * 3600 + 75 * 60 + 99.005,
         0},
        {"no range check: 95 north", "N:95:00:00.000", 3, {}, true, 0, 342000},
        {"trailing non-digits of a number are ignored", "N:1a:2b", 3, {}, true, 0, 3720},
        {"an empty part is no part", "N::30", 3, {}, true, 0, 30 * kLLTDegree},
        {"the longitude alone in mode 0 fails", "E:002:21:03.500", 0, {}, false, 0, 0},
        {"the latitude alone in mode 1 fails", "N:48:51:24.000", 1, {}, false, 0, 0},
        {"foreign characters between the coordinates fail", "E:002:21:03.500 | N:48:51:24.000", 0, {}, false, 0, 0},
        {"one blank between the coordinates is enough", "E:002:21:03.500 N:48:51:24.000", 0, {}, true, kLLTLon,
         kLLTLat},
        {"other characters", "O/002/21/03,50  N/48/51/24,00", 0, other, true, kLLTLon, kLLTLat},
        {"one fraction digit", "N:48:51:24.5", 3, digits1, true, 0, kLLTLat + 0.5},
        {"an empty text", "", 3, {}, false, 0, 0},
        {"blanks only", "   ", 3, {}, false, 0, 0},
        {"garbage", "Paris", 0, {}, false, 0, 0},
        {"separators only", ":::..", 3, {}, false, 0, 0},
        {"digits beyond any number", strHuge, 3, {}, false, 0, 0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        const LLTChars& c = r.chars;
        // The start values 111 and 222 match no row's result, so a coordinate that was never
        // written cannot pass for one that was read, not even where zero is expected.
        CExtLongitude lon(111.0);
        CExtLatitude lat(222.0);
        const bool bOk = ParseLLText(r.strText.c_str(), r.nMode, c.chNorth, c.chSouth, c.chEast, c.chWest,
                                     c.chSeparator, c.chDecimal, c.nDigits, lon, lat);
        EXPECT_EQ(r.bOk, bOk);
        // Failing rows hold only placeholder coordinates, and a wrong result has already been
        // reported above, so there is nothing useful left to compare.
        if (!r.bOk || !bOk)
            continue;
        // A coordinate the mode does not read stays what it was.
        EXPECT_NEAR(r.nMode == 3 ? 111.0 : r.lfLon, lon.m_lfValue, 1e-7);
        EXPECT_NEAR(r.nMode == 2 ? 222.0 : r.lfLat, lat.m_lfValue, 1e-7);
    }
}

// The scan of one coordinate moves the position on: past the words it read, onto the first
// character after a complete coordinate, or onto the terminating zero (never beyond it).
TEST(LLText, WhereTheScanStops)
{
    struct Row
    {
        const char* szText;
        bool bOk;
        size_t nStop;
    };
    // The blank that ends a complete coordinate is consumed, but just that one: "N:1:2:3.4" fills
    // offsets 0 to 8, the blank is at 9 and the scan stops at 10. A text that ends early stops on
    // its terminating zero, at offset 3 for "N:1".
    const Row rows[] = {
        {"N:1:2:3.4 rest", true, 10},
        {"N:1", true, 3},
        {"N 1 2 3 4   S", true, 10},
        {"", false, 0},
        {"   ", false, 3},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szText);
        // The parser takes this pointer by reference and advances it, so the row's own pointer is
        // kept as the origin for the offset.
        LPCSTR p = r.szText;
        CExtLatitude lat;
        EXPECT_EQ(r.bOk, ParseLatitudeText(p, 'N', 'S', ':', '.', 3, lat));
        EXPECT_EQ(r.nStop, (size_t)(p - r.szText));
    }
    LPCSTR p = "W:001:00:00.000   S:02:00:00.000";
    CExtLongitude lon;
    ASSERT_TRUE(ParseLongitudeText(p, 'E', 'W', ':', '.', 3, lon));
    EXPECT_EQ(-3600.0, lon.m_lfValue);
    // One of the three blanks is gone and two remain. A following scan skips leading blanks, which
    // is how two coordinates are read one after the other from a single pointer.
    EXPECT_STREQ("  S:02:00:00.000", p);
}

// SetFromText: a text that does not read changes nothing and answers false; one that reads sets
// both coordinates of the mode and answers true, also when the range refuses a coordinate.
TEST(LLText, SetFromTextTable)
{
    struct Row
    {
        const char* szCase;
        int nMode;
        const char* szText;
        double lfLonMax; // the longitude's upper bound
        bool bResult;
        double lfLon, lfLat;
    };
    // These start values differ from every coordinate the rows can set, so an expected lfLon0 or
    // lfLat0 means the setter left that coordinate alone.
    const double lfLon0 = 10 * kLLTDegree, lfLat0 = 20 * kLLTDegree;
    // With the bound at 40 degrees, 144000 seconds, the 50 degrees read as 180000 are refused, yet
    // the latitude is still set and the answer is true. With the bad letter X, the longitude
    // before it reads well but must not be stored, so both coordinates have to be parsed before
    // either is set.
    const Row rows[] = {
        {"both read", 0, "E:002:21:03.500   N:48:51:24.000", 648000, true, kLLTLon, kLLTLat},
        {"the longitude alone", 2, "W:001:00:00.000", 648000, true, -kLLTDegree, lfLat0},
        {"the latitude alone", 3, "S:01:00:00.000", 648000, true, lfLon0, -kLLTDegree},
        {"the range refuses the longitude: still read", 0, "E:050:00:00.000   N:01:00:00.000", 40 * kLLTDegree, true,
         lfLon0, kLLTDegree},
        {"the second coordinate fails: nothing changes", 0, "E:050:00:00.000   X:01:00:00.000", 648000, false, lfLon0,
         lfLat0},
        {"garbage", 1, "Paris", 648000, false, lfLon0, lfLat0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.szCase);
        LLTProperties p;
        p.SetMode(r.nMode);
        ASSERT_TRUE(p.SetLongitude(lfLon0));
        ASSERT_TRUE(p.SetLatitude(lfLat0));
        // The range is narrowed only after the start values are in; 10 degrees lies inside even
        // the narrowest one, 40 degrees.
        p.SetLongitudeRange(-648000.0, r.lfLonMax);
        EXPECT_EQ(r.bResult, p.SetFromText(r.szText));
        EXPECT_NEAR(r.lfLon, p.LongitudeGet(), 1e-7);
        EXPECT_NEAR(r.lfLat, p.LatitudeGet(), 1e-7);
    }
}

// The text form reads back to the same text in every mode.
TEST(LLText, TextReadsBackToItself)
{
    // No value has more than three decimals, so the cut after three digits loses nothing. The
    // pairs cover both signs, the 180 and 90 degree limits, and a fraction one thousandth short of
    // a full minute.
    const double values[][2] = {{kLLTLon, kLLTLat}, {-kLLTLon, -kLLTLat}, {648000, 324000}, {-0.25, 59.999}};
    for (int nMode = 0; nMode <= 3; ++nMode)
        for (const auto& v : values)
        {
            // Object b never receives the numbers, only the text made by a, so its own text can
            // match only if reading recovered the position.
            LLTProperties a, b;
            a.SetMode(nMode);
            b.SetMode(nMode);
            a.SetLongitude(v[0]);
            a.SetLatitude(v[1]);
            const CString strText = a.GetText();
            SCOPED_TRACE((LPCSTR)strText);
            CExtLongitude lon;
            CExtLatitude lat;
            // Only success is checked here, as the values read are covered by comparing the texts
            // below.
            ASSERT_TRUE(a.ParseText(strText, lon, lat));
            ASSERT_TRUE(b.SetFromText(strText));
            // In modes 2 and 3 the coordinate left out may differ between the objects; the text
            // does not show it, so the comparison still holds.
            EXPECT_EQ(strText, b.GetText());
        }
}
