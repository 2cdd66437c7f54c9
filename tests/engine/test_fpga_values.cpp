// Unpacking of the seven measurement registers into the 72-byte raw record.
#include <gtest/gtest.h>

#include "FpgaValues.h"

#include <cstring>

namespace
{
// One row is the seven register values and the record expected from them. The rows are filled by
// position, so the order of the members must match the columns of the table.
struct UnpackCase
{
    const char* what;
    // Indexed by position in the register list, not by register address: regs[2] belongs to 0x14.
    unsigned long regs[7];   // 0x00, 0x04, 0x14, 0x18, 0x24, 0x28, 0x30
    int16_t cosAdc, sinAdc;
    int64_t counter, counter2;
    int32_t sinOffset, sinGain, cosOffset, cosGain, phase, vector, sinCorr, cosCorr;
};

// Each row isolates one field rule. Counters use the upper 30 bits, signed: 0xFFFFFFFC gives -1
// and 7 gives 1. Offsets are 13-bit two's complement, so 0x1FFF is -1 and 0x1000 is -4096. Gains
// are 11 bits without sign. The corrected values are sign and magnitude instead: 0x8001 is -1, and
// 0xBFFF is -16383 because bit 15 is the sign, bit 14 is ignored and 0x3FFF remains.
const UnpackCase kCases[] = {
    {"all zero", {0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"counter -1 and 1", {0xFFFFFFFC, 0x00000007, 0, 0, 0, 0, 0}, 0, 0, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {"counter extremes", {0x80000000, 0x7FFFFFFF, 0, 0, 0, 0, 0}, 0, 0, -536870912LL, 536870911LL, 0, 0, 0, 0, 0, 0, 0, 0},
    {"counter low bits dropped", {0xFFFFFFFF, 0x00000003, 0, 0, 0, 0, 0}, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"offsets -1 and 1", {0, 0, 0, 0x1FFF0001, 0, 0, 0}, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0, 0},
    {"offsets extremes, upper bits ignored", {0, 0, 0, 0xF000FFFF, 0, 0, 0}, 0, 0, 0, 0, -4096, 0, -1, 0, 0, 0, 0, 0},
    {"offsets positive max", {0, 0, 0, 0x0FFF0FFF, 0, 0, 0}, 0, 0, 0, 0, 4095, 0, 4095, 0, 0, 0, 0, 0},
    {"gains 11 bits unsigned", {0, 0, 0xFFFFFFFF, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 2047, 0, 2047, 0, 0, 0, 0},
    {"gains fields", {0, 0, 0x04000123, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0x400, 0, 0x123, 0, 0, 0, 0},
    {"ADC words signed", {0, 0, 0, 0, 0x80007FFF, 0, 0}, 32767, -32768, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"ADC -1 and 2", {0, 0, 0, 0, 0xFFFF0002, 0, 0}, 2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"corrected -1 and 2", {0, 0, 0, 0, 0, 0x80010002, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 2},
    {"corrected cosine sign bit 15", {0, 0, 0, 0, 0, 0x3FFFBFFF, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16383, -16383},
    {"corrected bits 30 and 14 ignored", {0, 0, 0, 0, 0, 0x40004000, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"vector and phase", {0, 0, 0, 0, 0, 0, 0x8000FFFF}, 0, 0, 0, 0, 0, 0, 0, 0, -1, -32768, 0, 0},
    {"vector and phase positive", {0, 0, 0, 0, 0, 0, 0x7FFF1234}, 0, 0, 0, 0, 0, 0, 0, 0, 0x1234, 32767, 0, 0},
};
}

TEST(RawRecord, RegisterListIsTheSevenMeasurementRegisters)
{
    // The order counts as much as the content, because UnpackFpgaValues takes the values by
    // position.
    const unsigned char expected[7] = {0x00, 0x04, 0x14, 0x18, 0x24, 0x28, 0x30};
    EXPECT_EQ(0, std::memcmp(expected, g_ValueRegisterList, sizeof(expected)));
}

TEST(RawRecord, UnpackTable)
{
    for (const UnpackCase& c : kCases)
    {
        SCOPED_TRACE(c.what);
        _STRUCT_FPGAVALUES r;
        // Each case starts from a zeroed record, so nothing carries over from the row before.
        std::memset(&r, 0, sizeof(r));
        UnpackFpgaValues(c.regs, &r);
        EXPECT_EQ(c.cosAdc, r.nCosAdc);
        EXPECT_EQ(c.sinAdc, r.nSinAdc);
        EXPECT_EQ(c.counter, r.llCounter);
        EXPECT_EQ(c.counter2, r.llCounter2);
        EXPECT_EQ(c.sinOffset, r.nSinOffset);
        EXPECT_EQ(c.sinGain, r.nSinGain);
        EXPECT_EQ(c.cosOffset, r.nCosOffset);
        EXPECT_EQ(c.cosGain, r.nCosGain);
        EXPECT_EQ(c.phase, r.nPhase);
        EXPECT_EQ(c.vector, r.nVector);
        EXPECT_EQ(c.sinCorr, r.nSinCorr);
        EXPECT_EQ(c.cosCorr, r.nCosCorr);
    }
}

TEST(RawRecord, ByteLayoutIsLittleEndianAndReservedFieldsUntouched)
{
    // Combines values from the table above so that nearly every field differs from zero and a
    // misplaced one shows up.
    const unsigned long regs[7] = {0xFFFFFFFC, 0x00000007, 0x04000123, 0x1FFF0001, 0xFFFF0002, 0x80010002, 0x8000FFFF};
    unsigned char bytes[72];
    std::memset(bytes, 0xAB, sizeof(bytes));   // reserved fields must keep what the caller had
    _STRUCT_FPGAVALUES r;
    // Brings the 0xAB pattern into the reserved fields as well, which the unpacking has to leave
    // alone.
    std::memcpy(&r, bytes, sizeof(r));
    UnpackFpgaValues(regs, &r);
    std::memcpy(bytes, &r, sizeof(r));

    const unsigned char expected[72] = {
        0x02, 0x00, 0xFF, 0xFF,                         // cosine ADC 2, sine ADC -1
        0xAB, 0xAB, 0xAB, 0xAB,                         // reserved
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // counter -1
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // second counter 1
        0xFF, 0xFF, 0xFF, 0xFF,                         // sine offset -1
        0x00, 0x04, 0x00, 0x00,                         // sine gain 0x400
        0xAB, 0xAB, 0xAB, 0xAB,
        0x01, 0x00, 0x00, 0x00,                         // cosine offset 1
        0x23, 0x01, 0x00, 0x00,                         // cosine gain 0x123
        0xAB, 0xAB, 0xAB, 0xAB,
        0xFF, 0xFF, 0xFF, 0xFF,                         // phase -1
        0xAB, 0xAB, 0xAB, 0xAB,
        0x00, 0x80, 0xFF, 0xFF,                         // vector -32768
        0xFF, 0xFF, 0xFF, 0xFF,                         // corrected sine -1
        0x02, 0x00, 0x00, 0x00,                         // corrected cosine 2
        0xAB, 0xAB, 0xAB, 0xAB,
    };
    // A single comparison of all 72 bytes fixes the offset, width and byte order of each field at
    // once. This matters because the stream file stores records in this form.
    EXPECT_EQ(0, std::memcmp(expected, bytes, sizeof(bytes)));
}
