// The stored form of the position settings, byte for byte as written out here: the defaults
// (option word 0x001914C0), a form with every field set otherwise, what reading ignores (the
// version, the high bytes of the characters, the high half of the notification value), and
// forms that must be refused: cut short anywhere, a text length beyond the data, a reference
// time with an unknown status, an angle that is no number. A refused form leaves the object as
// it was.
#include <CExtLLBaseControlProperties.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
using LLABytes = std::vector<BYTE>;

struct LLABuilder
{
    LLABytes b;
    LLABuilder& U8(BYTE n)
    {
        b.push_back(n);
        return *this;
    }
    LLABuilder& U32(DWORD n)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back((BYTE)(n >> (8 * i)));
        return *this;
    }
    LLABuilder& U64(ULONGLONG n)
    {
        for (int i = 0; i < 8; ++i)
            b.push_back((BYTE)(n >> (8 * i)));
        return *this;
    }
    LLABuilder& Dbl(double d)
    {
        ULONGLONG n = 0;
        std::memcpy(&n, &d, 8);
        return U64(n);
    }
    // A short text: its length in one byte, then its characters.
    LLABuilder& Str(const char* s)
    {
        U8((BYTE)std::strlen(s));
        for (const char* p = s; *p != '\0'; ++p)
            b.push_back((BYTE)*p);
        return *this;
    }
};

class LLAProperties : public CExtLLBaseControlProperties
{
public:
    HWND GetControlHwnd() const override { return nullptr; }
    HWND GetNotificationReceiver() const override { return nullptr; }
};

LLABytes LLAStore(LLAProperties& p)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        p.Serialize(ar);
        ar.Close();
    }
    LLABytes bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Reads the bytes into the object; the archive exception's cause, or -1 without one.
int LLALoad(const LLABytes& bytes, LLAProperties& p)
{
    static BYTE s_empty[1];
    CMemFile file(bytes.empty() ? s_empty : const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    try
    {
        CArchive ar(&file, CArchive::load);
        p.Serialize(ar);
        ar.Close();
    }
    catch (CArchiveException* e)
    {
        const int nCause = e->m_cause;
        e->Delete();
        return nCause;
    }
    return -1;
}

// The form of a new settings object: version 0, mode 0, the characters N S E W : . in 32 bits
// each, 3 fraction digits, the text of three blanks, notification value 0 in 8 bytes, the
// reference time not valid (status 1) at date 0, the option word (opacities 192 and 20, the
// first option byte's bits 0, 1 and 2 at bits 16, 19 and 20), then the longitude (negative
// zero), -180 and +180 degrees, the latitude (negative zero), -90 and +90 degrees.
LLABytes LLADefaultForm()
{
    LLABuilder b;
    b.U32(0).U32(0).U32('N').U32('S').U32('E').U32('W').U32(':').U32('.').U32(3).Str("   ");
    b.U64(0).U32(1).U64(0).U32(0x001914C0);
    b.U64(0x8000000000000000ULL).Dbl(-648000).Dbl(648000);
    b.U64(0x8000000000000000ULL).Dbl(-324000).Dbl(324000);
    return b.b;
}

// A settings object with every stored field away from its default.
void LLAFill(LLAProperties& p)
{
    p.SetMode(3);
    p.m_chNorth = 'n';
    p.m_chSouth = (CHAR)0xDF;
    p.m_chEast = 'O';
    p.m_chWest = 'w';
    p.m_chSeparator = ' ';
    p.m_chDecimal = ',';
    p.m_nFractionDigits = 5;
    p.m_strSeparator = "\t-\t";
    p.m_nNotificationValue = -3;
    p.m_dtReference = COleDateTime(44000.75);
    p.m_nOptions1 = 0xF8;
    p.m_nOptions2 = 0xFF;
    p.m_nZoneOpacityHighlighted = 0xFE;
    p.m_nZoneOpacityOther = 0x01;
    p.SetLongitudeRange(-36000.0, 72000.0);
    p.SetLatitudeRange(-3600.0, 7200.0);
    p.SetLongitude(-1800.5);
    p.SetLatitude(3600.25);
}

// The form of LLAFill's object: the south letter 0xDF sign-extended; the notification value -3
// in 64 bits; a valid reference time (status 0); option word: opacities 0xFE and 0x01; first
// option byte 0xF8 (bits 3-7) gives bits 28, 17, 18, 21 and 23; second byte 0xFF gives bits 24,
// 22, 25, 26, 27, 29, 30 and 31.
LLABytes LLAFilledForm()
{
    LLABuilder b;
    b.U32(0).U32(3).U32('n').U32(0xFFFFFFDF).U32('O').U32('w').U32(' ').U32(',').U32(5).Str("\t-\t");
    b.U64(0xFFFFFFFFFFFFFFFDULL).U32(0).Dbl(44000.75).U32(0xFFE601FE);
    b.Dbl(-1800.5).Dbl(-36000).Dbl(72000);
    b.Dbl(3600.25).Dbl(-3600).Dbl(7200);
    return b.b;
}
} // namespace

TEST(LLArchive, DefaultsAndAFilledObjectByteForByte)
{
    LLAProperties defaults;
    EXPECT_EQ(LLADefaultForm(), LLAStore(defaults));
    EXPECT_EQ(0x001914C0u, defaults.GetOptionWord());
    LLAProperties filled;
    LLAFill(filled);
    EXPECT_EQ(LLAFilledForm(), LLAStore(filled));

    // Read back into an object set otherwise, each stores the same bytes again.
    LLAProperties readDefaults;
    LLAFill(readDefaults);
    ASSERT_EQ(-1, LLALoad(LLADefaultForm(), readDefaults));
    EXPECT_EQ(LLADefaultForm(), LLAStore(readDefaults));
    EXPECT_STREQ("W:000:00:00.000   S:00:00:00.000", readDefaults.GetText());
    LLAProperties readFilled;
    ASSERT_EQ(-1, LLALoad(LLAFilledForm(), readFilled));
    EXPECT_EQ(LLAFilledForm(), LLAStore(readFilled));
    EXPECT_EQ(3, readFilled.GetMode());
    EXPECT_EQ(-3, readFilled.m_nNotificationValue);
    EXPECT_EQ(0xF8, readFilled.m_nOptions1);
    EXPECT_EQ(0xFF, readFilled.m_nOptions2);
    EXPECT_EQ(0xFE, readFilled.m_nZoneOpacityHighlighted);
    EXPECT_EQ(0x01, readFilled.m_nZoneOpacityOther);
    EXPECT_EQ(COleDateTime::valid, readFilled.m_dtReference.m_status);
    EXPECT_EQ(44000.75, readFilled.m_dtReference.m_dt);
    EXPECT_STREQ("n 01 00 00,25000", readFilled.GetText());
    // Reading sends no message and does not ask the range: the stored value is taken as it is.
    EXPECT_EQ(3600.25, readFilled.LatitudeGet());
    EXPECT_EQ(-1800.5, readFilled.LongitudeGet());
}

// Each option bit goes to its own bit of the option word, and back.
TEST(LLArchive, OptionWordBitsTable)
{
    struct Row
    {
        BYTE nOptions1, nOptions2;
        DWORD dwWord; // with both opacities 0
    };
    const Row rows[] = {
        {0x01, 0, 1UL << 16}, {0x10, 0, 1UL << 17}, {0x20, 0, 1UL << 18}, {0x02, 0, 1UL << 19},
        {0x04, 0, 1UL << 20}, {0x40, 0, 1UL << 21}, {0, 0x02, 1UL << 22}, {0x80, 0, 1UL << 23},
        {0, 0x01, 1UL << 24}, {0, 0x04, 1UL << 25}, {0, 0x08, 1UL << 26}, {0, 0x10, 1UL << 27},
        {0x08, 0, 1UL << 28}, {0, 0x20, 1UL << 29}, {0, 0x40, 1UL << 30}, {0, 0x80, 1UL << 31},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.dwWord);
        LLAProperties p;
        p.m_nZoneOpacityHighlighted = 0;
        p.m_nZoneOpacityOther = 0;
        p.m_nOptions1 = r.nOptions1;
        p.m_nOptions2 = r.nOptions2;
        EXPECT_EQ(r.dwWord, p.GetOptionWord());
        LLAProperties q;
        q.SetOptionWord(r.dwWord | 0x3344);
        EXPECT_EQ(r.nOptions1, q.m_nOptions1);
        EXPECT_EQ(r.nOptions2, q.m_nOptions2);
        EXPECT_EQ(0x44, q.m_nZoneOpacityHighlighted);
        EXPECT_EQ(0x33, q.m_nZoneOpacityOther);
    }
}

// Reading ignores the version, takes the low byte of each character and the low half of the
// notification value; what it read stores in the written form.
TEST(LLArchive, WhatReadingIgnores)
{
    LLABuilder b;
    b.U32(0x55).U32(1).U32(0x12345641).U32('S').U32('E').U32(0xFFFFFF57).U32(':').U32('.').U32(3).Str("   ");
    b.U64(0xAAAAAAAA00000005ULL).U32(1).U64(0).U32(0x001914C0);
    b.Dbl(0).Dbl(-648000).Dbl(648000).Dbl(0).Dbl(-324000).Dbl(324000);
    LLAProperties p;
    ASSERT_EQ(-1, LLALoad(b.b, p));
    EXPECT_EQ('A', p.m_chNorth);
    EXPECT_EQ('W', p.m_chWest);
    EXPECT_EQ(5, p.m_nNotificationValue);
    EXPECT_EQ(1, p.GetMode());
    LLABuilder again;
    again.U32(0).U32(1).U32('A').U32('S').U32('E').U32('W').U32(':').U32('.').U32(3).Str("   ");
    again.U64(5).U32(1).U64(0).U32(0x001914C0);
    again.Dbl(0).Dbl(-648000).Dbl(648000).Dbl(0).Dbl(-324000).Dbl(324000);
    EXPECT_EQ(again.b, LLAStore(p));
}

// A form cut short at any byte, or carrying what no object stores, raises the archive exception
// and leaves the object as it was.
TEST(LLArchive, RefusedFormsLeaveTheObjectTable)
{
    struct Row
    {
        std::string strCase;
        LLABytes bytes;
    };
    std::vector<Row> rows;
    const LLABytes full = LLAFilledForm();
    for (size_t n = 0; n < full.size(); ++n)
        rows.push_back({"cut after " + std::to_string(n) + " bytes", LLABytes(full.begin(), full.begin() + (long)n)});
    // The text's length: after 0xFF a 16-bit length, after 0xFFFF a 32-bit one.
    const size_t nTextAt = 9 * 4;
    {
        LLABytes hostile(full.begin(), full.begin() + (long)nTextAt);
        for (BYTE n : {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F})
            hostile.push_back(n);
        hostile.insert(hostile.end(), 64, 'x');
        rows.push_back({"a text longer than the data", hostile});
    }
    {
        LLABytes hostile(full.begin(), full.begin() + (long)nTextAt);
        for (BYTE n : {0xFF, 0x00, 0x10})
            hostile.push_back(n);
        hostile.insert(hostile.end(), 100, 'x');
        rows.push_back({"a 16-bit text length beyond the data", hostile});
    }
    // The reference time's status after the text (4 bytes of length and text) and the 8 bytes
    // of the notification value.
    const size_t nStatusAt = nTextAt + 4 + 8;
    for (DWORD dwStatus : {3UL, 0xFFFFFFFFUL, 0x80000000UL})
    {
        LLABytes hostile = full;
        for (int i = 0; i < 4; ++i)
            hostile[nStatusAt + i] = (BYTE)(dwStatus >> (8 * i));
        rows.push_back({"reference time status " + std::to_string(dwStatus), hostile});
    }
    const size_t nAnglesAt = nStatusAt + 4 + 8 + 4;
    const double badAngles[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    for (int nAngle = 0; nAngle < 6; ++nAngle)
        for (double lf : badAngles)
        {
            LLABytes hostile = full;
            std::memcpy(&hostile[nAnglesAt + 8 * nAngle], &lf, 8);
            rows.push_back({"angle " + std::to_string(nAngle) + " is " + std::to_string(lf), hostile});
        }
    ASSERT_EQ(nAnglesAt + 48, full.size());
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.strCase);
        LLAProperties p;
        const LLABytes before = LLAStore(p);
        EXPECT_NE(-1, LLALoad(r.bytes, p));
        EXPECT_EQ(before, LLAStore(p));
    }
}
