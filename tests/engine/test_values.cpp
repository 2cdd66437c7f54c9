// Value conversion and trace scales and points.
#include <gtest/gtest.h>

#include "TraceProcessor.h"
#include "TelvDocData.h"
#include "EngineApp.h"
#include "EngineTestUtil.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Every field starts at zero, so a conversion result depends only on the fields a test sets
// itself.
_STRUCT_FPGAVALUES ZeroRecord()
{
    _STRUCT_FPGAVALUES r;
    std::memset(&r, 0, sizeof(r));
    return r;
}

// One row of the conversion table: fill sets the raw fields, and element is the index in dValue
// where the result must appear. The lambdas in the table capture nothing, which is what lets them
// convert to a plain function pointer.
struct ConvertCase
{
    const char* what;
    void (*fill)(_STRUCT_FPGAVALUES&);
    int element;
    double expected;
};

// ADC values scale by 6000/32768, so 8192 gives 1500. Offsets and corrected values scale by
// 3000/32768, and a gain is 0.5 + raw/2048, so 1024 gives 1.0. The magnitude is taken from the
// corrected pair: 1125 and 1500 give 1875. Phase and vector are sign-extended to 32 bits and then
// read as unsigned, which turns -1 into 4294967295. The first counter is a remainder by 2^31 that
// keeps its sign: -2^31 - 3 gives -3.
const ConvertCase kConvertCases[] = {
    {"sine ADC 8192", [](_STRUCT_FPGAVALUES& r) { r.nSinAdc = 8192; }, 1, 1500.0},
    {"sine ADC -32768", [](_STRUCT_FPGAVALUES& r) { r.nSinAdc = -32768; }, 1, -6000.0},
    {"sine offset 16384", [](_STRUCT_FPGAVALUES& r) { r.nSinOffset = 16384; }, 2, 1500.0},
    {"sine offset -1", [](_STRUCT_FPGAVALUES& r) { r.nSinOffset = -1; }, 2, -0.091552734375},
    {"sine gain 0", [](_STRUCT_FPGAVALUES& r) { r.nSinGain = 0; }, 3, 0.5},
    {"sine gain 2047", [](_STRUCT_FPGAVALUES& r) { r.nSinGain = 2047; }, 3, 1.49951171875},
    {"corrected sine 8192", [](_STRUCT_FPGAVALUES& r) { r.nSinCorr = 8192; }, 5, 750.0},
    {"cosine ADC 4096", [](_STRUCT_FPGAVALUES& r) { r.nCosAdc = 4096; }, 6, 750.0},
    {"cosine offset -4096", [](_STRUCT_FPGAVALUES& r) { r.nCosOffset = -4096; }, 7, -375.0},
    {"cosine gain 1024", [](_STRUCT_FPGAVALUES& r) { r.nCosGain = 1024; }, 8, 1.0},
    {"corrected cosine -16384", [](_STRUCT_FPGAVALUES& r) { r.nCosCorr = -16384; }, 9, -1500.0},
    {"magnitude 3-4-5", [](_STRUCT_FPGAVALUES& r) { r.nSinCorr = 3 * 4096; r.nCosCorr = 4 * 4096; }, 10, 1875.0},
    {"phase positive", [](_STRUCT_FPGAVALUES& r) { r.nPhase = 1234; }, 11, 1234.0},
    {"phase sign-extended", [](_STRUCT_FPGAVALUES& r) { r.nPhase = -1; }, 11, 4294967295.0},
    {"vector -32768", [](_STRUCT_FPGAVALUES& r) { r.nVector = -32768; }, 12, 4294934528.0},
    {"counter small", [](_STRUCT_FPGAVALUES& r) { r.llCounter = 12345; }, 13, 12345.0},
    {"counter negative keeps sign", [](_STRUCT_FPGAVALUES& r) { r.llCounter = -5; }, 13, -5.0},
    {"counter modulo 2^31", [](_STRUCT_FPGAVALUES& r) { r.llCounter = 2147483648LL + 7; }, 13, 7.0},
    {"counter negative modulo", [](_STRUCT_FPGAVALUES& r) { r.llCounter = -2147483648LL - 3; }, 13, -3.0},
    {"second counter", [](_STRUCT_FPGAVALUES& r) { r.llCounter2 = 536870911; }, 14, 536870911.0},
};
}

TEST(ValueConversion, FormulasTable)
{
    for (const ConvertCase& c : kConvertCases)
    {
        SCOPED_TRACE(c.what);
        _STRUCT_FPGAVALUES r = ZeroRecord();
        c.fill(r);
        _STRUCT_MESSWERTE v;
        // No row expects -123, so an element still holding it was not written by the conversion.
        for (double& d : v.dValue)
            d = -123.0;
        // Without a previous record there is nothing to subtract from, so the difference element
        // is skipped and not set to zero.
        ConvertRawRecord(&r, &v, nullptr);
        EXPECT_DOUBLE_EQ(c.expected, v.dValue[c.element]);
        // Elements without a channel and the difference (no previous) stay untouched.
        EXPECT_EQ(-123.0, v.dValue[0]);
        EXPECT_EQ(-123.0, v.dValue[4]);
        EXPECT_EQ(-123.0, v.dValue[15]);
    }
}

TEST(ValueConversion, CounterDifferenceFoldsIntoSigned32Bits)
{
    struct Case { double previous; int64_t current; double expected; };
    // The difference is current minus previous, folded into -2^31 up to 2^31 - 1, so a counter
    // that wraps still gives a small step. In the last row 2 + 2147483647 = 2147483649, and
    // subtracting 2^32 leaves -2147483647.
    const Case cases[] = {
        {10.0, 5, -5.0},
        {5.0, 10, 5.0},
        {0.0, 0, 0.0},
        {2147483647.0, -1, -2147483648.0},          // exactly -2^31 stays
        {2147483647.0, -2, 2147483647.0},           // below -2^31: +2^32
        {-2147483647.0, 1, -2147483648.0},          // exactly 2^31 becomes -2^31
        {-2147483647.0, 2, -2147483647.0},
    };
    for (const Case& c : cases)
    {
        _STRUCT_FPGAVALUES r = ZeroRecord();
        r.llCounter2 = c.current;
        _STRUCT_MESSWERTE prev;
        std::memset(&prev, 0, sizeof(prev));
        // The previous value comes from an already converted record, not a raw one, so records in
        // a series have to be converted in order.
        prev.dValue[MW_COUNTER2] = c.previous;
        _STRUCT_MESSWERTE v;
        std::memset(&v, 0, sizeof(v));
        ConvertRawRecord(&r, &v, &prev);
        EXPECT_EQ(c.expected, v.dValue[MW_COUNTER2_DIFF]) << c.previous << " -> " << c.current;
    }
}

namespace
{
// The application tables and a document with default settings.
class TraceTest : public ::testing::Test
{
protected:
    // Runs before each test, so settings changed by one test do not reach the next. The tables are
    // built before the document is constructed.
    void SetUp() override { theApp.BuildTables(); doc.reset(new CTelvDocData); }
    std::unique_ptr<CTelvDocData> doc;
};
}

TEST_F(TraceTest, ScalesTable)
{
    struct Case
    {
        const char* what;
        int mode, spd;
        double minA, maxA, minB, maxB;
        int vertical;
        float width, height;
        double scaleX, offsetX, scaleY, offsetY, perDiv;
    };
    // In time mode ten divisions span the width: 600 / (10 * 60) = 1. The range fills the height
    // less 20 pixels: -200 / 2000 = -0.1, and offset 100 puts the maximum at y = 0. The vertical
    // offset is added to that, and a division is a tenth of the range. In X/Y mode range A runs
    // across and B upwards in a centred square: the fourth row covers x from 150 to 450 and y from
    // 50 to 350.
    const Case cases[] = {
        {"time -1000..1000 h 220", 0, 60, -1000, 1000, 0, 0, 0, 600, 220, 1.0, 0.0, -0.1, 100.0, 200.0},
        {"time with vertical offset", 0, 60, -1000, 1000, 0, 0, 25, 600, 220, 1.0, 0.0, -0.1, 125.0, 200.0},
        {"time 0..500 spd 15", 0, 15, 0, 500, 0, 0, 0, 300, 520, 2.0, 0.0, -1.0, 500.0, 50.0},
        {"xy square from height", 1, 60, -1000, 1000, -500, 500, 0, 600, 420, 0.15, 300.0, -0.3, 200.0, -1.0},
        {"xy square from width", 1, 60, 0, 100, 0, 200, 0, 300, 800, 2.0, 50.0, -1.0, 490.0, -1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        doc->m_nDisplayMode = c.mode;
        doc->m_nSamplesPerDivTime = c.spd;
        for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        {
            _STRUCT_DATENSPUR_PARAM& p = doc->m_TraceParam[c.mode][t];
            p.dMinA = c.minA; p.dMaxA = c.maxA; p.dMinB = c.minB; p.dMaxB = c.maxB;
            p.nOffsetY = c.vertical;
            // The -1 marks the value as unwritten: time rows must replace it, while X/Y rows
            // expect to find it again.
            doc->m_Traces[t].dValuePerDiv = -1.0;
        }
        doc->ComputeTraceScales(c.width, c.height);
        for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        {
            const _STRUCT_DATENSPUR& tr = doc->m_Traces[t];
            EXPECT_DOUBLE_EQ(c.scaleX, tr.dScaleX);
            EXPECT_DOUBLE_EQ(c.offsetX, tr.dOffsetX);
            EXPECT_DOUBLE_EQ(c.scaleY, tr.dScaleY);
            EXPECT_DOUBLE_EQ(c.offsetY, tr.dOffsetY);
            EXPECT_DOUBLE_EQ(c.perDiv, tr.dValuePerDiv);   // X/Y leaves it unchanged
        }
    }
}

TEST_F(TraceTest, PointsFollowScalesForEnabledTracesOnly)
{
    CTraceProcessor proc(doc.get());
    doc->m_nDisplayMode = TELV_DISPLAY_TIME;
    doc->m_TraceParam[0][0].bEnabled = 1;
    // A channel number is one less than its element in dValue, because element 0 belongs to no
    // channel.
    doc->m_TraceParam[0][0].nChannelA = 0;       // sine ADC, element 1
    doc->m_TraceParam[0][1].bEnabled = 1;
    doc->m_TraceParam[0][1].nChannelA = 12;      // measured value, element 13
    doc->m_Traces[2].nCount = 77;                // disabled: kept
    // Points are computed from the stored scales, so this has to come first. The default settings
    // give one pixel per sample, a y scale of -0.1 and an offset of 100 at this size, which the
    // expectations below rely on.
    doc->ComputeTraceScales(600.0f, 220.0f);

    std::vector<_STRUCT_MESSWERTE> values(5);
    for (int k = 0; k < 5; ++k)
    {
        std::memset(&values[k], 0, sizeof(_STRUCT_MESSWERTE));
        values[k].dValue[1] = 100.0 * k;
        values[k].dValue[13] = -10.0 * k;
    }
    proc.ComputeTracePoints(values.data(), 5);
    ASSERT_EQ(5, doc->m_Traces[0].nCount);
    ASSERT_EQ(5, doc->m_Traces[1].nCount);
    EXPECT_EQ(77, doc->m_Traces[2].nCount);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_FLOAT_EQ(static_cast<float>(k), doc->m_Traces[0].pt[k].x);
        // For k = 4 the value 400 gives y = 60, and on the second trace -40 gives 104. Larger
        // values lie higher, since y grows downwards.
        EXPECT_FLOAT_EQ(static_cast<float>(-0.1 * 100.0 * k + 100.0), doc->m_Traces[0].pt[k].y);
        EXPECT_FLOAT_EQ(static_cast<float>(-0.1 * -10.0 * k + 100.0), doc->m_Traces[1].pt[k].y);
    }

    // X/Y: x from channel A, y from channel B.
    doc->m_nDisplayMode = TELV_DISPLAY_XY;
    doc->m_TraceParam[1][3].bEnabled = 1;
    doc->m_TraceParam[1][3].nChannelA = 0;
    doc->m_TraceParam[1][3].nChannelB = 12;
    // The scales still belong to time mode until they are computed again for the new mode and
    // size.
    doc->ComputeTraceScales(600.0f, 420.0f);
    proc.ComputeTracePoints(values.data(), 5);
    ASSERT_EQ(5, doc->m_Traces[3].nCount);
    EXPECT_EQ(5, doc->m_Traces[0].nCount) << "time-mode traces are not touched in X/Y mode";
    const _STRUCT_DATENSPUR& xy = doc->m_Traces[3];
    // The expected point uses the trace's own scales, so this checks which channel feeds which
    // axis. The scale numbers themselves are covered by ScalesTable.
    EXPECT_FLOAT_EQ(static_cast<float>(xy.dScaleX * 400.0 + xy.dOffsetX), xy.pt[4].x);
    EXPECT_FLOAT_EQ(static_cast<float>(xy.dScaleY * -40.0 + xy.dOffsetY), xy.pt[4].y);
}

// A shown trace whose value is not chosen (or lies outside the record) has no points, even
// where it had points before: element 0 of a record is no channel's value, and a line drawn
// from it would be a flat line under a legend naming a channel. In X/Y mode both values are
// needed. A trace with its value keeps drawing beside them.
TEST_F(TraceTest, AShownTraceWithoutItsValueHasNoPoints)
{
    CTraceProcessor proc(doc.get());
    std::vector<_STRUCT_MESSWERTE> values(4);
    for (int k = 0; k < 4; ++k)
    {
        std::memset(&values[k], 0, sizeof(_STRUCT_MESSWERTE));
        values[k].dValue[1] = 50.0 * k;
    }
    struct Case { const char* what; int mode; int chA; int chB; int expected; };
    // Channel -1 would map to element 0, and TELV_VALUE_COUNT - 1 to the element just past the
    // last one. Both must be caught before dValue is indexed. Time mode ignores channel B, so -1
    // there does not stop the trace from drawing.
    const Case cases[] = {
        {"time, no value", TELV_DISPLAY_TIME, -1, -1, 0},
        {"time, value beyond the record", TELV_DISPLAY_TIME, TELV_VALUE_COUNT - 1, -1, 0},
        {"time, value far below", TELV_DISPLAY_TIME, -1000, -1, 0},
        {"time, sine ADC", TELV_DISPLAY_TIME, 0, -1, 4},
        {"x/y, no x value", TELV_DISPLAY_XY, -1, 0, 0},
        {"x/y, no y value", TELV_DISPLAY_XY, 0, -1, 0},
        {"x/y, y value beyond the record", TELV_DISPLAY_XY, 0, TELV_VALUE_COUNT - 1, 0},
        {"x/y, both values", TELV_DISPLAY_XY, 0, 0, 4},
    };
    for (const Case& c : cases)
    {
        doc->m_nDisplayMode = c.mode;
        // The parameters are indexed by the mode the document works with, as CurrentMode returns
        // it.
        const int mode = doc->CurrentMode();
        _STRUCT_DATENSPUR_PARAM& p = doc->m_TraceParam[mode][5];
        p.bEnabled = 1;
        p.nChannelA = c.chA;
        p.nChannelB = c.chB;
        doc->ComputeTraceScales(600.0f, 220.0f);
        // Three differs from both possible results, 0 and 4, so a count left over from before
        // cannot pass.
        doc->m_Traces[5].nCount = 3;   // points of an earlier pass
        proc.ComputeTracePoints(values.data(), 4);
        EXPECT_EQ(c.expected, doc->m_Traces[5].nCount) << c.what;
    }
}

TEST_F(TraceTest, PointCountNeverExceedsWindowOrBuffer)
{
    CTraceProcessor proc(doc.get());
    doc->m_nDisplayMode = TELV_DISPLAY_TIME;
    doc->m_TraceParam[0][0].bEnabled = 1;
    doc->m_TraceParam[0][0].nChannelA = 0;
    // The input is longer than the point buffer, so the window or the buffer sets the count and
    // not the number of values.
    std::vector<_STRUCT_MESSWERTE> values(TELV_TRACE_POINTS + 100);
    std::memset(values.data(), 0, values.size() * sizeof(_STRUCT_MESSWERTE));

    struct Case { int spd; int expected; };
    // The window is ten divisions of samples, limited to 1 through 4800: 15 gives 150, 100000 is
    // cut to 4800, and -7 is raised to 1.
    const Case cases[] = {{15, 150}, {480, 4800}, {100000, 4800}, {-7, 1}};
    for (const Case& c : cases)
    {
        doc->m_nSamplesPerDivTime = c.spd;
        EXPECT_EQ(c.expected, doc->GetWindowSize()) << c.spd;
        // Only the count is checked here, so no scales are computed for the new window.
        proc.ComputeTracePoints(values.data(), static_cast<int>(values.size()));
        EXPECT_EQ(c.expected, doc->m_Traces[0].nCount) << c.spd;
    }
    // A display mode outside 0/1 is treated as time mode.
    doc->m_nSamplesPerDivTime = 30;
    doc->m_nDisplayMode = 7;
    EXPECT_EQ(300, doc->GetWindowSize());
}

TEST_F(TraceTest, SettingsValidation)
{
    EXPECT_TRUE(doc->ValidateSettings());
    struct Case { const char* what; void (*spoil)(CTelvDocData&); };
    // Each row breaks one setting, and one is enough for refusal. Rows for both display modes
    // appear, so parameters of the mode not being shown are validated too. Channel 3 would be
    // element 4, which has no channel. NaN compares false with every number, so an ordinary
    // minimum and maximum comparison alone would not reject it.
    const Case cases[] = {
        {"display mode 2", [](CTelvDocData& d) { d.m_nDisplayMode = 2; }},
        {"display mode -1", [](CTelvDocData& d) { d.m_nDisplayMode = -1; }},
        {"samples per division 61", [](CTelvDocData& d) { d.m_nSamplesPerDivTime = 61; }},
        {"samples per division huge", [](CTelvDocData& d) { d.m_nSamplesPerDivXY = 0x7FFFFFFF; }},
        {"channel 3 is not defined", [](CTelvDocData& d) { d.m_TraceParam[0][2].nChannelA = 3; }},
        {"channel 15", [](CTelvDocData& d) { d.m_TraceParam[1][7].nChannelB = 15; }},
        {"channel -2", [](CTelvDocData& d) { d.m_TraceParam[1][0].nChannelA = -2; }},
        {"infinite maximum", [](CTelvDocData& d) { d.m_TraceParam[0][0].dMaxA = HUGE_VAL; }},
        {"NaN minimum", [](CTelvDocData& d) { d.m_TraceParam[1][5].dMinB = std::nan(""); }},
    };
    for (const Case& c : cases)
    {
        // A fresh document for each row keeps an earlier fault from causing the refusal.
        CTelvDocData d;
        c.spoil(d);
        EXPECT_FALSE(d.ValidateSettings()) << c.what;
    }
    // Accepted values at the edges: 15 and 480 samples per division, and channels 0 and 14.
    CTelvDocData ok;
    ok.m_nDisplayMode = 1;
    ok.m_nSamplesPerDivTime = 480;
    ok.m_nSamplesPerDivXY = 15;
    ok.m_TraceParam[0][0].nChannelA = 14;
    ok.m_TraceParam[1][0].nChannelB = 0;
    EXPECT_TRUE(ok.ValidateSettings());
}

// A range that is empty, reversed or too narrow to divide by never yields an infinite
// scale: the empty and reversed ones are repaired to end one unit below the maximum.
TEST_F(TraceTest, ScalesStayFiniteForUnusableRanges)
{
    struct Case { const char* what; double mn, mx; double scaleY; };
    // The drawing height is 200 pixels. Both 5..5 and 9..3 are repaired to a span of one, 4..5 and
    // 2..3, giving -200. For 1e-310 the quotient would be about 2e312, beyond what a double can
    // hold, so the scale becomes 0.
    const Case cases[] = {
        {"minimum = maximum", 5.0, 5.0, -200.0},
        {"minimum above maximum", 9.0, 3.0, -200.0},
        {"span 1e-310", 0.0, 1e-310, 0.0},
        {"usable", -100.0, 100.0, -1.0},
    };
    doc->m_nDisplayMode = TELV_DISPLAY_TIME;
    for (const Case& c : cases)
    {
        // The range goes into A for time mode and into B for X/Y mode, because those are the
        // ranges that set the y scale in each.
        doc->m_TraceParam[0][4].dMinA = c.mn;
        doc->m_TraceParam[0][4].dMaxA = c.mx;
        doc->m_TraceParam[1][4].dMinB = c.mn;
        doc->m_TraceParam[1][4].dMaxB = c.mx;
        doc->ComputeTraceScales(600.0f, 220.0f);
        // The reference stays valid when the scales are computed again, so the X/Y checks below
        // read the new values through it.
        const _STRUCT_DATENSPUR& tr = doc->m_Traces[4];
        EXPECT_DOUBLE_EQ(c.scaleY, tr.dScaleY) << c.what;
        EXPECT_TRUE(std::isfinite(tr.dOffsetY)) << c.what;
        doc->m_nDisplayMode = TELV_DISPLAY_XY;
        doc->ComputeTraceScales(600.0f, 420.0f);
        EXPECT_TRUE(std::isfinite(tr.dScaleY) && std::isfinite(tr.dOffsetY)) << c.what;
        EXPECT_TRUE(std::isfinite(tr.dScaleX) && std::isfinite(tr.dOffsetX)) << c.what;
        // The next row starts with a time-mode computation and compares scaleY with the time-mode
        // number, so the mode has to be set back.
        doc->m_nDisplayMode = TELV_DISPLAY_TIME;
    }
    // The stored range itself is not changed by computing scales.
    EXPECT_EQ(-100.0, doc->m_TraceParam[0][4].dMinA);
}
