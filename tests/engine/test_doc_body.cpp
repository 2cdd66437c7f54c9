// The document file's fields after the class record: exact bytes of a default
// document, round trip of every stored field, schema-1 files, and refusal of
// truncated files and of values the engine cannot use.
#include <gtest/gtest.h>

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include "TelvDocData.h"
#include "EngineApp.h"
#include "DocTestSupport.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

// Builds the expected bytes by hand, least significant byte first, so the tests compare the stored
// form with something the archive did not produce. f64 copies the double's bit pattern and writes
// its low half before its high half. For example, u32(0x3F771048) appends 48 10 77 3F.
struct LeWriter
{
    Bytes b;
    void u8(unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
    void u16(unsigned v) { u8(v & 0xFF); u8((v >> 8) & 0xFF); }
    void u32(uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    void f64(double d) { uint64_t v; std::memcpy(&v, &d, 8); u32(static_cast<uint32_t>(v)); u32(static_cast<uint32_t>(v >> 32)); }
};

// Returns a copy of the stored body. The archive is closed before the buffer is read because it
// holds writes back until it is flushed, and the bytes are copied out while the memory file that
// owns them still exists.
Bytes StoreBody(const CTelvDocData& d)
{
    CMemFile mf;
    {
        CArchive ar(&mf, CArchive::store);
        d.StoreBody(ar);
        ar.Close();
    }
    const BYTE* p = mf.GetBufferData();
    return Bytes(p, p + static_cast<size_t>(mf.GetLength()));
}

// Loads body bytes; returns the archive exception's cause, or -1 when none.
int LoadBody(CTelvDocData& d, const Bytes& bytes)
{
    // The schema number comes from the document's own mark, so a test of the old format must set
    // m_bSchema1File before calling; the number is not read from the bytes.
    return ArchiveLoadCause(bytes, [&](CArchive& ar) { d.LoadBody(ar, d.m_bSchema1File ? 1 : 2); });
}

// Compares the stored bytes with those of a fresh document, which covers the stored fields in one
// step. m_bAccumulateRestart is not part of the body, so it needs its own check.
void ExpectDefaults(const CTelvDocData& d)
{
    CTelvDocData ref;
    EXPECT_EQ(StoreBody(ref), StoreBody(d));
    EXPECT_EQ(0, d.m_bAccumulateRestart);
}

// Body offsets.
const size_t kModeOffset = 1 + 18 + 24;
// One id byte, nine words and six register values put the display settings at 43; their seven
// 32-bit values put the traces at 71.
const size_t kTraceOffset = kModeOffset + 28;
// The file groups records by trace and then by mode, the reverse of m_TraceParam[mode][trace]. A
// record takes 64 bytes, so trace 6, mode 1, field 44 lies at 71 + 13 * 64 + 44 = 947. Within a
// record, channel A is at 12, its maximum at 20 and its minimum at 28; channel B is at 36, with 44
// and 52.
size_t TraceField(int trace, int mode, size_t field) { return kTraceOffset + (trace * 2 + mode) * 64 + field; }

class DocBodyTest : public ::testing::Test
{
protected:
    void SetUp() override { theApp.BuildTables(); }
};
}

TEST_F(DocBodyTest, DefaultDocumentBytes)
{
    LeWriter w;
    w.u8(0x99);
    const unsigned words[9] = {0x1048, 0x3F77, 0, 0, 0x0400, 0x0400, 0, 0, 0};
    for (unsigned v : words)
        w.u16(v);
    const uint32_t sets[6] = {0x3F771048, 0x1000, 0x1008003F, 0x1000, 0x3F771048, 0x1100};
    for (uint32_t v : sets)
        w.u32(v);
    const uint32_t display[7] = {0, 60, 60, 0, 0, 1, 0};
    for (uint32_t v : display)
        w.u32(v);
    const uint32_t colors[8] = {0x0000FF, 0x00FFFF, 0x00FF80, 0xFFFF00, 0xFF80FF, 0x8080FF, 0xFF8080, 0x0080FF};
    // Trace outside, mode inside: TraceField relies on this order. Both modes of a trace start
    // with the same colour, and the maximum precedes the minimum in each range.
    for (int t = 0; t < 8; ++t)
    {
        for (int mode = 0; mode < 2; ++mode)
        {
            w.u32(0); w.u32(mode); w.u32(colors[t]);
            w.u32(0xFFFFFFFF); w.u32(0xFFFFFFFF); w.f64(1000.0); w.f64(-1000.0);
            w.u32(0xFFFFFFFF); w.u32(0xFFFFFFFF); w.f64(1000.0); w.f64(-1000.0);
            w.u32(0);
        }
    }
    // Checks the handwritten expectation before the document is involved: 1 + 18 + 24 + 28 + 16 *
    // 64 = 1095, the whole file less its 14-byte class record.
    ASSERT_EQ(1109u - 14u, w.b.size());
    CTelvDocData d;
    const Bytes stored = StoreBody(d);
    EXPECT_EQ(w.b, stored);
    const unsigned char head[5] = {0x99, 0x48, 0x10, 0x77, 0x3F};
    EXPECT_EQ(0, std::memcmp(head, stored.data(), 5));
}

TEST_F(DocBodyTest, EveryStoredFieldRoundTrips)
{
    CTelvDocData src;
    src.m_byEepId = 0x42;
    for (int i = 0; i < 9; ++i)
        src.m_wConfig[i] = static_cast<unsigned short>(0x1111 * (i + 1));
    for (int i = 0; i < 3; ++i)
    {
        src.m_dwRegisterSet[i][0] = 0xA0000000u + i;
        src.m_dwRegisterSet[i][1] = 0x0B000000u + i;
    }
    src.m_nDisplayMode = 1;
    src.m_nSamplesPerDivTime = 480;
    src.m_nSamplesPerDivXY = 15;
    src.m_bAccumulate = 1;
    src.m_bAccumulateRestart = 1;    // not stored
    src.m_bCircleScale = 1;
    src.m_bLegend = 0;
    src.m_bAntialias = 1;
    for (int mode = 0; mode < 2; ++mode)
    {
        for (int t = 0; t < 8; ++t)
        {
            _STRUCT_DATENSPUR_PARAM& p = src.m_TraceParam[mode][t];
            p.bEnabled = (t + mode) & 1;
            // The opposite of the default, which stores the mode's own number, so a field skipped
            // on load would show.
            p.nMode = 1 - mode;
            p.nChannelA = (t == 3) ? 14 : t;          // ids 0..7 except 3
            p.nChannelAIndex = t;
            p.dMinA = -1.5 * (t + 1);
            p.dMaxA = 2.25 * (t + 1);
            p.nChannelB = 14 - t;
            p.nChannelBIndex = 13 - t;
            p.dMinB = -3.0 - mode;
            p.dMaxB = 7.5 + mode;
            p.nOffsetY = -20 + t;
            p.crColor = 0x010203 * (t + 1) + mode;
        }
    }
    // The source must pass validation first, or the load could repair or refuse values and the
    // comparison would no longer test storage alone.
    ASSERT_TRUE(src.ValidateSettings());
    const Bytes stored = StoreBody(src);

    CTelvDocData dst;
    ASSERT_EQ(-1, LoadBody(dst, stored));
    EXPECT_EQ(0, dst.m_bConverted);
    EXPECT_EQ(0x42, dst.m_byEepId);
    EXPECT_EQ(0, std::memcmp(src.m_wConfig, dst.m_wConfig, sizeof(src.m_wConfig)));
    EXPECT_EQ(0, std::memcmp(src.m_dwRegisterSet, dst.m_dwRegisterSet, sizeof(src.m_dwRegisterSet)));
    EXPECT_EQ(1, dst.m_nDisplayMode);
    EXPECT_EQ(480, dst.m_nSamplesPerDivTime);
    EXPECT_EQ(15, dst.m_nSamplesPerDivXY);
    EXPECT_EQ(1, dst.m_bAccumulate);
    EXPECT_EQ(0, dst.m_bAccumulateRestart);
    EXPECT_EQ(1, dst.m_bCircleScale);
    EXPECT_EQ(0, dst.m_bLegend);
    EXPECT_EQ(1, dst.m_bAntialias);
    for (int mode = 0; mode < 2; ++mode)
    {
        for (int t = 0; t < 8; ++t)
        {
            const _STRUCT_DATENSPUR_PARAM& a = src.m_TraceParam[mode][t];
            const _STRUCT_DATENSPUR_PARAM& b = dst.m_TraceParam[mode][t];
            EXPECT_EQ(a.bEnabled, b.bEnabled);
            EXPECT_EQ(a.nMode, b.nMode);
            EXPECT_EQ(a.nChannelA, b.nChannelA);
            EXPECT_EQ(a.nChannelAIndex, b.nChannelAIndex);
            EXPECT_EQ(a.dMinA, b.dMinA);
            EXPECT_EQ(a.dMaxA, b.dMaxA);
            EXPECT_EQ(a.nChannelB, b.nChannelB);
            EXPECT_EQ(a.nChannelBIndex, b.nChannelBIndex);
            EXPECT_EQ(a.dMinB, b.dMinB);
            EXPECT_EQ(a.dMaxB, b.dMaxB);
            EXPECT_EQ(a.nOffsetY, b.nOffsetY);
            EXPECT_EQ(a.crColor, b.crColor);
        }
    }
    // Storing again would also reveal a difference in a stored field that the comparisons above do
    // not name.
    EXPECT_EQ(stored, StoreBody(dst));
}

TEST_F(DocBodyTest, SchemaOneRestoresTheEepromImageOnly)
{
    LeWriter w;
    // 75 filler bytes, the id byte and nine words make 94 bytes. A schema-1 load takes the id from
    // offset 75 and the words from offset 76 on.
    for (int i = 0; i < 75; ++i)
        w.u8(0xEE);                  // whatever the old version kept there
    w.u8(0x5A);
    for (unsigned i = 0; i < 9; ++i)
        w.u16(0x0101 * (i + 1));
    CTelvDocData d;
    d.m_nDisplayMode = 1;            // replaced by the defaults
    d.m_bSchema1File = 1;
    ASSERT_EQ(-1, LoadBody(d, w.b));
    EXPECT_EQ(1, d.m_bConverted);
    EXPECT_EQ(0x5A, d.m_byEepId);
    for (unsigned i = 0; i < 9; ++i)
        EXPECT_EQ(0x0101 * (i + 1), d.m_wConfig[i]);
    EXPECT_EQ(0, d.m_nDisplayMode);
    EXPECT_EQ(0x3F771048u, d.m_dwRegisterSet[0][0]);

    // Without the mark the same bytes are a truncated schema-2 body.
    CTelvDocData plain;
    // Read as schema 2, the display mode here would be 0xEEEEEEEE, yet the expected cause is the
    // end of the file: running out of bytes must be reported ahead of a bad value.
    EXPECT_EQ(CArchiveException::endOfFile, LoadBody(plain, w.b));
    EXPECT_EQ(0, plain.m_bConverted);
}

TEST_F(DocBodyTest, TruncatedBodiesFailAndLeaveDefaults)
{
    CTelvDocData src;
    src.m_nDisplayMode = 1;
    src.m_TraceParam[1][2].bEnabled = 1;
    const Bytes full = StoreBody(src);
    // The cuts fall before the first byte, after the id, after the nine words, two bytes into the
    // display mode at 45, before the first trace at 71, and one byte short of the end at 1094.
    const size_t lengths[] = {0, 1, 19, kModeOffset + 2, kTraceOffset, full.size() - 1};
    for (size_t len : lengths)
    {
        CTelvDocData d;
        // A value set before loading must go too: after a failure the document holds the defaults,
        // not its earlier contents, even when no byte could be read.
        d.m_byEepId = 0x12;
        EXPECT_EQ(CArchiveException::endOfFile, LoadBody(d, Bytes(full.begin(), full.begin() + len))) << len;
        ExpectDefaults(d);
    }
}

TEST_F(DocBodyTest, OutOfRangeValuesAreABadFormat)
{
    struct Case { const char* what; size_t offset; Bytes value; };
    auto le32 = [](uint32_t v) { LeWriter w; w.u32(v); return w.b; };
    auto f64 = [](double v) { LeWriter w; w.f64(v); return w.b; };
    // Each case spoils one field of a good body. Channel -1 is the default and loads, so the
    // negative channel case uses -2.
    const Case cases[] = {
        {"display mode 2", kModeOffset, le32(2)},
        {"display mode -1", kModeOffset, le32(0xFFFFFFFF)},
        {"channel A 3", TraceField(0, 0, 12), le32(3)},
        {"channel A 1000", TraceField(7, 1, 12), le32(1000)},
        {"channel B -2", TraceField(4, 1, 36), le32(0xFFFFFFFE)},
        {"maximum A NaN", TraceField(2, 0, 20), f64(std::nan(""))},
        {"minimum B infinite", TraceField(5, 1, 52), f64(-HUGE_VAL)},
    };
    CTelvDocData src;
    const Bytes good = StoreBody(src);
    for (const Case& c : cases)
    {
        Bytes bad = good;
        std::memcpy(&bad[c.offset], c.value.data(), c.value.size());
        CTelvDocData d;
        d.m_nSamplesPerDivTime = 480;
        EXPECT_EQ(CArchiveException::badIndex, LoadBody(d, bad)) << c.what;
        ExpectDefaults(d);
    }
    // The unchanged bytes load.
    CTelvDocData d;
    EXPECT_EQ(-1, LoadBody(d, good));
}

// What a file may carry that the display cannot use as it stands: a time base that does
// not exist loads as the default one (60), a range whose minimum is not below its maximum
// is repaired to end one unit below the maximum; a span that is not a normal positive
// number (it would divide the plot height into infinities) refuses the file.
TEST_F(DocBodyTest, DisplayValuesAreRepairedOrRefusedOnLoad)
{
    struct Write { size_t offset; Bytes value; };
    struct Case { const char* what; std::vector<Write> writes; int cause; };
    auto le32 = [](uint32_t v) { LeWriter w; w.u32(v); return w.b; };
    auto f64 = [](double v) { LeWriter w; w.f64(v); return w.b; };
    // The refused ranges fail on their span: 1e-310 - 0 is subnormal, 1e308 + 1e308 overflows to
    // infinity, and at 1e300 subtracting the repair's one unit changes nothing, so the span stays
    // 0.
    const Case cases[] = {
        {"time samples per division 1000", {{kModeOffset + 4, le32(1000)}}, -1},
        {"time samples per division 100000", {{kModeOffset + 4, le32(100000)}}, -1},
        {"X/Y samples per division 0", {{kModeOffset + 8, le32(0)}}, -1},
        {"minimum A = maximum A", {{TraceField(1, 0, 20), f64(5.0)}, {TraceField(1, 0, 28), f64(5.0)}}, -1},
        {"minimum B above maximum B", {{TraceField(6, 1, 44), f64(-2.0)}, {TraceField(6, 1, 52), f64(7.0)}}, -1},
        {"span 1e-310", {{TraceField(3, 0, 20), f64(1e-310)}, {TraceField(3, 0, 28), f64(0.0)}}, CArchiveException::badIndex},
        {"span beyond the largest double", {{TraceField(0, 1, 44), f64(1e308)}, {TraceField(0, 1, 52), f64(-1e308)}},
         CArchiveException::badIndex},
        {"maximum 1e300 equal to minimum", {{TraceField(2, 1, 20), f64(1e300)}, {TraceField(2, 1, 28), f64(1e300)}},
         CArchiveException::badIndex},
    };
    CTelvDocData src;
    const Bytes good = StoreBody(src);
    for (const Case& c : cases)
    {
        Bytes bytes = good;
        for (const Write& w : c.writes)
            std::memcpy(&bytes[w.offset], w.value.data(), w.value.size());
        CTelvDocData d;
        EXPECT_EQ(c.cause, LoadBody(d, bytes)) << c.what;
        // Holds for the refused files as well, because they leave the defaults, where both values
        // are 60.
        EXPECT_EQ(60, d.m_nSamplesPerDivTime) << c.what;
        EXPECT_EQ(60, d.m_nSamplesPerDivXY) << c.what;
        EXPECT_TRUE(d.ValidateSettings()) << c.what;
    }
    // The loop checks only that these two ranges load; here the repaired numbers are checked. The
    // minimum moves and the maximum stays: 5 and 5 become 4 and 5, and a minimum of 7 above a
    // maximum of -2 becomes -3.
    CTelvDocData d;
    Bytes bytes = good;
    std::memcpy(&bytes[TraceField(1, 0, 20)], f64(5.0).data(), 8);
    std::memcpy(&bytes[TraceField(1, 0, 28)], f64(5.0).data(), 8);
    std::memcpy(&bytes[TraceField(6, 1, 44)], f64(-2.0).data(), 8);
    std::memcpy(&bytes[TraceField(6, 1, 52)], f64(7.0).data(), 8);
    ASSERT_EQ(-1, LoadBody(d, bytes));
    EXPECT_EQ(4.0, d.m_TraceParam[0][1].dMinA);
    EXPECT_EQ(5.0, d.m_TraceParam[0][1].dMaxA);
    EXPECT_EQ(-3.0, d.m_TraceParam[1][6].dMinB);
    EXPECT_EQ(-2.0, d.m_TraceParam[1][6].dMaxB);
}
