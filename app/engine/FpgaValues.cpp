/*
 * Turns the seven register words of one list read into the signed fields of a raw record.
 * UnpackFpgaValues indexes regs in the order of g_ValueRegisterList, so the two must change
 * together.
 */
#include "FpgaValues.h"

const unsigned char g_ValueRegisterList[TELV_VALUE_REGISTER_COUNT] = {
    0x00, 0x04, 0x14, 0x18, 0x24, 0x28, 0x30
};

namespace
{
// Sign-extends the low 'bits' bits of v.
int32_t SignExtend(uint32_t v, unsigned bits)
{
    const uint32_t mask = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1u);
    v &= mask;
    const uint32_t sign = 1u << (bits - 1);
    // Flipping the sign bit and subtracting it again makes the upper half negative: with 13 bits,
    // 0x1FFF becomes 0x0FFF, and minus 0x1000 that is -1.
    return static_cast<int32_t>((v ^ sign) - sign);
}

// A counter register: bits 31-2 as a signed number.
int64_t CounterValue(uint32_t v)
{
    // The result rounds down: 0xFFFFFFFF is -1 and stays -1, where a division by 4 would give 0.
    const int32_t s = static_cast<int32_t>(v);
    // Arithmetic shift spelled out, so it does not depend on the compiler.
    return static_cast<int64_t>(s < 0 ? ~((~s) >> 2) : (s >> 2));
}

// A magnitude with a separate sign bit.
int32_t SignMagnitude(uint32_t magnitude, bool negative)
{
    const int32_t m = static_cast<int32_t>(magnitude);
    return negative ? -m : m;
}
}

void UnpackFpgaValues(const unsigned long regs[TELV_VALUE_REGISTER_COUNT], _STRUCT_FPGAVALUES* rec)
{
    const uint32_t r00 = static_cast<uint32_t>(regs[0]);
    const uint32_t r04 = static_cast<uint32_t>(regs[1]);
    const uint32_t r14 = static_cast<uint32_t>(regs[2]);
    const uint32_t r18 = static_cast<uint32_t>(regs[3]);
    const uint32_t r24 = static_cast<uint32_t>(regs[4]);
    const uint32_t r28 = static_cast<uint32_t>(regs[5]);
    const uint32_t r30 = static_cast<uint32_t>(regs[6]);

    rec->nCosAdc = static_cast<int16_t>(SignExtend(r24 & 0xFFFFu, 16));
    rec->nSinAdc = static_cast<int16_t>(SignExtend(r24 >> 16, 16));
    rec->llCounter = CounterValue(r00);
    rec->llCounter2 = CounterValue(r04);
    rec->nSinOffset = SignExtend(r18 >> 16, 13);
    rec->nSinGain = static_cast<int32_t>((r14 >> 16) & 0x7FFu);
    rec->nCosOffset = SignExtend(r18, 13);
    rec->nCosGain = static_cast<int32_t>(r14 & 0x7FFu);
    rec->nPhase = SignExtend(r30, 16);
    rec->nVector = SignExtend(r30 >> 16, 16);
    // Bits 30 and 14 of the register are ignored. A low half of 0x8005 gives a cosine correction
    // of -5.
    rec->nSinCorr = SignMagnitude((r28 >> 16) & 0x3FFFu, (r28 & 0x80000000u) != 0);
    rec->nCosCorr = SignMagnitude(r28 & 0x3FFFu, (r28 & 0x8000u) != 0);
}
