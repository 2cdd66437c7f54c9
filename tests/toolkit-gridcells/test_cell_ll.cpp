// The latitude/longitude cell: angles compared with wrapping (both poles one place, 91 degrees
// wrapping to -89), the comparison by coordinate mode (cells of different modes by both
// coordinates, so the order does not depend on which cell is asked), its text read and written, unreadable
// text emptying the cell, and its stored form.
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
    a.LongitudeSet(10 * c_lfDegree, false);
    a.LatitudeSet(50 * c_lfDegree, false);
    b.LongitudeSet(20 * c_lfDegree, false);
    b.LatitudeSet(40 * c_lfDegree, false);
    struct Case
    {
        INT nMode;
        int nResult;
    };
    // Longitude first: a is west of b; latitude first: a is north of b.
    for (const Case& c : {Case{0, -1}, Case{1, 1}, Case{2, -1}, Case{3, 1}})
    {
        a.CoordinateModeSet(c.nMode);
        b.CoordinateModeSet(c.nMode);
        EXPECT_EQ(c.nResult, a.CompareEx(b, 0, 0)) << c.nMode;
        EXPECT_EQ(-c.nResult, b.CompareEx(a, 0, 0)) << c.nMode;
    }
    // Cells of different modes: both coordinates, longitude first, whichever cell is asked.
    a.CoordinateModeSet(1);
    b.CoordinateModeSet(0);
    EXPECT_EQ(-1, a.CompareEx(b, 0, 0));
    EXPECT_EQ(1, b.CompareEx(a, 0, 0));
    // Mode 2 with equal longitudes: the layered rule, which finds the same text here.
    b.LongitudeSet(10 * c_lfDegree, false);
    a.CoordinateModeSet(2);
    b.CoordinateModeSet(2);
    EXPECT_EQ(0, a.CompareEx(b, 0, 0));
}

TEST(GridCellLL, TextReadAndWritten)
{
    CExtGridCellLL cell;
    cell.CoordinateModeSet(1);
    cell.TextSet("48\xB0" "51'24\" N, 2\xB0" "21'3\" E");
    EXPECT_DOUBLE_EQ(48 * c_lfDegree + 51 * 60 + 24, cell.LatitudeGet());
    EXPECT_DOUBLE_EQ(2 * c_lfDegree + 21 * 60 + 3, cell.LongitudeGet());
    EXPECT_EQ("48\xB0" "51'24\" N, 2\xB0" "21'03\" E", LLText(cell));
    EXPECT_FALSE(cell.IsEmpty());
    cell.TextSet("-33.5, -70.25");
    EXPECT_DOUBLE_EQ(-33.5 * c_lfDegree, cell.LatitudeGet());
    EXPECT_DOUBLE_EQ(-70.25 * c_lfDegree, cell.LongitudeGet());
    EXPECT_EQ("33\xB0" "30'00\" S, 70\xB0" "15'00\" W", LLText(cell));
    // Unreadable or out of range: the cell is emptied, the position kept.
    for (const char* sz : {"abc", "91, 0", "10", "1, 2, 3", "10 70' , 5"})
    {
        CExtGridCellLL c2;
        c2.CoordinateModeSet(1);
        c2.TextSet("1, 2");
        ASSERT_FALSE(c2.IsEmpty());
        c2.TextSet(sz);
        EXPECT_TRUE(c2.IsEmpty()) << sz;
        EXPECT_DOUBLE_EQ(1 * c_lfDegree, c2.LatitudeGet()) << sz;
    }
    // From another kind of cell: its text.
    CExtGridCellString str;
    str.TextSet("10 N, 20 E");
    CExtGridCellLL fromText;
    fromText.CoordinateModeSet(1);
    fromText.Assign(str);
    EXPECT_DOUBLE_EQ(10 * c_lfDegree, fromText.LatitudeGet());
    EXPECT_DOUBLE_EQ(20 * c_lfDegree, fromText.LongitudeGet());
    VARIANT v;
    ::VariantInit(&v);
    cell.VariantGet(&v);
    EXPECT_EQ(VT_BSTR, v.vt);
    ::VariantClear(&v);
}

TEST(GridCellLL, StoredForm)
{
    CExtGridCellLL cell;
    cell.CoordinateModeSet(3);
    cell.LongitudeSet(-12.5 * c_lfDegree, false);
    cell.LatitudeSet(45 * c_lfDegree, false);
    cell.m_nOptions1 = 0x12;
    cell.m_nOptions2 = 0x34;
    const CellBytes expected = CellsExLayersForm(0x42000000, 0)
                                   .U64(LLBits(-12.5 * c_lfDegree))
                                   .U64(LLBits(45 * c_lfDegree))
                                   .U32(3)
                                   .Hex({0x12, 0x34})
                                   .b;
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { cell.Serialize(ar); }));
    CExtGridCellLL read;
    ASSERT_EQ(-1, CellsLoad(expected, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(LLText(cell), LLText(read));
    // A mode outside 0-3 and an angle beyond the pole are damaged forms.
    const CellBytes badMode = CellsExLayersForm(0x42000000, 0).U64(0).U64(0).U32(4).Hex({0, 0}).b;
    const CellBytes badAngle =
        CellsExLayersForm(0x42000000, 0).U64(0).U64(LLBits(400000.0)).U32(0).Hex({0, 0}).b;
    EXPECT_NE(-1, CellsLoad(badMode, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_NE(-1, CellsLoad(badAngle, [&](CArchive& ar) { read.Serialize(ar); }));
}
