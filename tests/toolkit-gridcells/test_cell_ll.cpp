// The latitude/longitude cell: angles compared with wrapping (both poles one place, 91 degrees
// wrapping to -89), the comparison by coordinate mode (cells of different modes: see
// test_cell_ll_compare_modes.cpp), its text read and written, unreadable text emptying the cell,
// and its stored form.
#include "GridCellsTestSupport.h"

#include <CExtGridCellLL.h>
#include <CExtGridCellString.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
std::string LLText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return std::string((LPCSTR)s);
}

ULONGLONG LLBits(double d)
{
    ULONGLONG n = 0;
    std::memcpy(&n, &d, 8);
    return n;
}

const double c_lfDegree = 3600.0;
} // namespace

TEST(GridCellLL, AnglesCompareWrapped)
{
    struct Case
    {
        bool bLatitude;
        double a, b;
        int nResult;
    };
    const Case cases[] = {
        {true, 90 * c_lfDegree, -90 * c_lfDegree, 0},
        {true, 91 * c_lfDegree, -89 * c_lfDegree, 0},
        {true, 91 * c_lfDegree, -88 * c_lfDegree, -1},
        {true, 10 * c_lfDegree, 20 * c_lfDegree, -1},
        {true, 450 * c_lfDegree, 90 * c_lfDegree, 0},
        {false, 180 * c_lfDegree, -180 * c_lfDegree, 0},
        {false, 181 * c_lfDegree, -179 * c_lfDegree, 0},
        {false, 30 * c_lfDegree, 29 * c_lfDegree, 1},
    };
    for (const Case& c : cases)
    {
        const int n = c.bLatitude ? CExtGridCellLL::CompareLatitudeSeconds(c.a, c.b)
                                  : CExtGridCellLL::CompareLongitudeSeconds(c.a, c.b);
        EXPECT_EQ(c.nResult, n) << c.bLatitude << " " << c.a << " " << c.b;
    }
    EXPECT_EQ(-324000.0, CExtGridCellLL::GetMinLatitudeSeconds());
    EXPECT_EQ(-648000.0, CExtGridCellLL::GetMinLongitudeSeconds());
}

TEST(GridCellLL, CompareByMode)
{
    CExtGridCellLL a, b;
    a.SetLongitude(10 * c_lfDegree, false);
    a.SetLatitude(50 * c_lfDegree, false);
    b.SetLongitude(20 * c_lfDegree, false);
    b.SetLatitude(40 * c_lfDegree, false);
    struct Case
    {
        INT nMode;
        int nResult;
    };
    // Longitude first: a is west of b; latitude first: a is north of b.
    for (const Case& c : {Case{0, -1}, Case{1, 1}, Case{2, -1}, Case{3, 1}})
    {
        a.SetMode(c.nMode);
        b.SetMode(c.nMode);
        EXPECT_EQ(c.nResult, a.CompareEx(b, 0, 0)) << c.nMode;
        EXPECT_EQ(-c.nResult, b.CompareEx(a, 0, 0)) << c.nMode;
    }
    // Mode 2 with equal longitudes: the layered rule, which finds the same text here.
    b.SetLongitude(10 * c_lfDegree, false);
    a.SetMode(2);
    b.SetMode(2);
    EXPECT_EQ(0, a.CompareEx(b, 0, 0));
}

TEST(GridCellLL, TextReadAndWritten)
{
    CExtGridCellLL cell;
    cell.SetMode(1);
    cell.TextSet("N:48:51:24.000   E:002:21:03.000");
    EXPECT_DOUBLE_EQ(48 * c_lfDegree + 51 * 60 + 24, cell.LatitudeGet());
    EXPECT_DOUBLE_EQ(2 * c_lfDegree + 21 * 60 + 3, cell.LongitudeGet());
    EXPECT_EQ("N:48:51:24.000   E:002:21:03.000", LLText(cell));
    EXPECT_FALSE(cell.IsEmpty());
    // Any blanks between the parts; the fraction counts in thousandths.
    cell.TextSet("S 33 30 0 250 W 70 15");
    EXPECT_DOUBLE_EQ(-(33.5 * c_lfDegree + 0.25), cell.LatitudeGet());
    EXPECT_DOUBLE_EQ(-70.25 * c_lfDegree, cell.LongitudeGet());
    EXPECT_EQ("S:33:30:00.250   W:070:15:00.000", LLText(cell));
    // Unreadable: the cell is emptied, the position kept.
    for (const char* sz : {"abc", "", "N:10:00:00.000", "X:10:00:00.000   E:001:00:00.000",
                           "E:001:00:00.000   N:10:00:00.000", "N:10:00:00.000 | E:001:00:00.000"})
    {
        CExtGridCellLL c2;
        c2.SetMode(1);
        c2.TextSet("N:01:00:00.000   E:002:00:00.000");
        ASSERT_FALSE(c2.IsEmpty());
        c2.TextSet(sz);
        EXPECT_TRUE(c2.IsEmpty()) << sz;
        EXPECT_DOUBLE_EQ(1 * c_lfDegree, c2.LatitudeGet()) << sz;
        EXPECT_DOUBLE_EQ(2 * c_lfDegree, c2.LongitudeGet()) << sz;
    }
    // From another kind of cell: its text.
    CExtGridCellString str;
    str.TextSet("N:10:00:00.000 E:020:00:00.000");
    CExtGridCellLL fromText;
    fromText.SetMode(1);
    fromText.Assign(str);
    EXPECT_DOUBLE_EQ(10 * c_lfDegree, fromText.LatitudeGet());
    EXPECT_DOUBLE_EQ(20 * c_lfDegree, fromText.LongitudeGet());
    VARIANT v;
    ::VariantInit(&v);
    cell.VariantGet(&v);
    EXPECT_EQ(VT_BSTR, v.vt);
    EXPECT_STREQ(L"S:33:30:00.250   W:070:15:00.000", v.bstrVal);
    ::VariantClear(&v);
}

// The stored form: the CExtGridCellEx part, then the properties' form: version 0, mode, the six
// characters, fraction digits, separator text, notification value in 8 bytes, reference time
// (status 1 = not valid, date 0.0), the option word (the zone opacities 192 and 20 in the low
// 16 bits; first option byte 0x12 gives bits 17 and 19, second 0x34 bits 25, 27 and 29) and the
// six angles: longitude, its minimum and maximum, latitude, its minimum and maximum.
TEST(GridCellLL, StoredForm)
{
    CExtGridCellLL cell;
    cell.SetMode(3);
    cell.SetLongitude(-12.5 * c_lfDegree, false);
    cell.SetLatitude(45 * c_lfDegree, false);
    cell.m_nOptions1 = 0x12;
    cell.m_nOptions2 = 0x34;
    const CellBytes expected = CellsExLayersForm(0x42000000, 0)
                                   .U32(0)
                                   .U32(3)
                                   .U32('N').U32('S').U32('E').U32('W').U32(':').U32('.')
                                   .U32(3)
                                   .Str("   ")
                                   .U64(0)
                                   .U32(1).U64(0)
                                   .U32(0x2A0A14C0)
                                   .U64(LLBits(-45000.0)).U64(LLBits(-648000.0)).U64(LLBits(648000.0))
                                   .U64(LLBits(162000.0)).U64(LLBits(-324000.0)).U64(LLBits(324000.0))
                                   .b;
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { cell.Serialize(ar); }));
    CExtGridCellLL read;
    ASSERT_EQ(-1, CellsLoad(expected, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(LLText(cell), LLText(read));
    EXPECT_EQ(3, read.GetMode());
    EXPECT_EQ(0x12, read.m_nOptions1);
    EXPECT_EQ(0x34, read.m_nOptions2);
    // A form cut anywhere inside the properties ends in an archive exception.
    const size_t nCellPart = CellsExLayersForm(0x42000000, 0).b.size();
    for (size_t n = nCellPart; n < expected.size(); ++n)
    {
        const CellBytes cut(expected.begin(), expected.begin() + (long)n);
        CExtGridCellLL cutRead;
        EXPECT_NE(-1, CellsLoad(cut, [&](CArchive& ar) { cutRead.Serialize(ar); })) << n << " bytes";
    }
}
