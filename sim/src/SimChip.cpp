/*
 * Simulates the chip's word protocol, registers, EEPROM and a rotating sine/cosine signal. Between
 * Select and Deselect, Exchange gathers two bytes into a word and ProcessWord executes it. Its
 * result waits in m_out and is clocked out during the next accepted word, so replies lag by one
 * word. Read values come from Read32, which advances the signal when the counter is read and then
 * uses the same lookup as Peek32.
 */
#include "telvsim/SimChip.h"

#include <cmath>
#include <cstring>

namespace telvsim {

namespace {
const double kPi = 3.14159265358979323846;
const size_t kWordLogLimit = 1u << 16;  // keeps a long-running program from growing without end

// The casts to 16 bits strip the sign extension; without them a negative lo would fill the upper
// half. Pack16(1, -1) gives 0x0001FFFF.
uint32_t Pack16(int32_t hi, int32_t lo)
{
    return (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16) | static_cast<uint16_t>(lo);
}

// Encodes a sign bit plus a magnitude clipped to 14 bits: -5 with signBit 15 becomes 0x8005.
uint32_t SignMagnitude14(int32_t v, int signBit)
{
    uint32_t mag = static_cast<uint32_t>(v < 0 ? -v : v);
    if (mag > 0x3FFF) mag = 0x3FFF;
    return mag | (v < 0 ? (1u << signBit) : 0u);
}
}  // namespace

SimChip::SimChip(const ChipConfig& cfg) : m_cfg(cfg)
{
    std::memset(m_regs, 0, sizeof m_regs);
    std::memset(m_eeprom, 0xFF, sizeof m_eeprom);
    m_eeprom[0] = 0x99;  // marker byte of a programmed chip
    const uint32_t id = ChipId();
    // Stored low byte first, as Peek32 assembles it: for Telvan, registers 8 to 11 hold 01 23 91
    // 00.
    for (int i = 0; i < 4; ++i) m_regs[8 + i] = static_cast<uint8_t>(id >> (8 * i));
}

uint32_t SimChip::ChipId() const
{
    switch (m_cfg.kind) {
    case ChipKind::Telvan: return 0x00912301u;  // bits 23-20 = 9
    case ChipKind::TelvM:  return 0x00634501u;  // bits 23-20 = 6
    default: return 0xFFFFFFFFu;
    }
}

bool SimChip::Addressed(uint8_t firstByte) const
{
    if (!(firstByte & 0x10)) return true;           // no hardware address: every chip listens
    if (m_cfg.hardwareAddress < 0) return true;
    // A chip at address 3 accepts first byte 0x93 and ignores 0x94.
    return (firstByte & 0x0F) == (m_cfg.hardwareAddress & 0x0F);
}

void SimChip::Select()
{
    m_selected = true;
    m_byteInWord = 0;
    m_wordAddressed = true;
}

void SimChip::Deselect()
{
    // A word cut short by chip select is dropped.
    m_selected = false;
    m_byteInWord = 0;
}

uint8_t SimChip::Exchange(uint8_t mosi)
{
    if (m_cfg.kind == ChipKind::None || !m_selected) return 0xFF;  // MISO pulled up
    uint8_t reply;
    if (m_byteInWord == 0) {
        m_wordAddressed = Addressed(mosi);
        reply = m_wordAddressed ? static_cast<uint8_t>(m_out >> 8) : 0xFF;
        m_shiftIn = static_cast<uint16_t>(mosi << 8);
        m_byteInWord = 1;
    } else {
        reply = m_wordAddressed ? static_cast<uint8_t>(m_out & 0xFF) : 0xFF;
        m_shiftIn = static_cast<uint16_t>(m_shiftIn | mosi);
        m_byteInWord = 0;
        // m_out was sampled above before ProcessWord replaces it, which produces the one-word
        // delay. A word for another address is neither logged nor executed and leaves m_out as it
        // was.
        if (m_wordAddressed) ProcessWord(m_shiftIn);
    }
    return reply;
}

uint16_t SimChip::TransferWord(uint16_t word)
{
    Select();
    const uint8_t hi = Exchange(static_cast<uint8_t>(word >> 8));
    const uint8_t lo = Exchange(static_cast<uint8_t>(word & 0xFF));
    Deselect();
    return static_cast<uint16_t>((hi << 8) | lo);
}

void SimChip::ProcessWord(uint16_t word)
{
    if (m_words.size() >= kWordLogLimit)
        m_words.erase(m_words.begin(), m_words.begin() + kWordLogLimit / 2);
    m_words.push_back(word);
    const uint8_t low = static_cast<uint8_t>(word & 0xFF);
    switch (word >> 13) {
    case 4:  // select register
        m_pointer = low;
        m_out = 0;
        break;
    case 5:  // write data byte
        // The pointer does not advance, so repeated data words write the same register until
        // another is selected.
        WriteByte(m_pointer, low);
        m_out = 0;
        break;
    case 6: {  // start reading
        // All 32 bits are taken at once, so both halves belong to the same sample although they
        // leave in separate words. The register comes from this word; m_pointer is not used.
        const uint32_t v = Read32(low);
        m_out = static_cast<uint16_t>(v & 0xFFFF);
        m_nextHigh = static_cast<uint16_t>(v >> 16);
        break;
    }
    case 7:  // low half went out during this word; the high half follows
        m_out = m_nextHigh;
        break;
    default:  // 000 closes a read; other operations are not decoded
        m_out = 0;
        break;
    }
}

void SimChip::WriteByte(uint8_t reg, uint8_t value)
{
    if (reg >= 0x08 && reg <= 0x0A) return;  // identification is read-only
    m_regs[reg] = value;
    if (reg == 0x22) {
        // EEPROM access: bits 0-1 = 3 open the EEPROM for writing, bit 2 writes
        // the byte in register 0x20 to the address in register 0x21, bit 3 reads
        // that address into register 0x20.
        if (!(value & 0x0C)) m_eepromWriteEnable = (value & 0x03) == 0x03;
        // The enable flag changes only when bits 2 and 3 are clear: writing 3 opens, a later 4
        // stores the byte, 0 closes. A 7 while closed neither opens nor stores.
        if ((value & 0x04) && m_eepromWriteEnable) m_eeprom[m_regs[0x21]] = m_regs[0x20];
        if (value & 0x08) m_regs[0x20] = m_eeprom[m_regs[0x21]];
    }
}

void SimChip::SetFixed32(uint8_t reg, uint32_t value) { m_fixed[reg] = value; }
void SimChip::ClearFixed(uint8_t reg) { m_fixed.erase(reg); }

// Computes values from the current phase and sample count without changing them, so Peek32 can
// call it freely.
uint32_t SimChip::Generated(uint8_t reg) const
{
    const double rad = m_phaseDeg * kPi / 180.0;
    const int amp = m_cfg.generator.amplitude;
    const int32_t sinAdc = static_cast<int32_t>(std::lround(amp * std::sin(rad))) + 35;
    const int32_t cosAdc = static_cast<int32_t>(std::lround(amp * std::cos(rad))) - 20;
    const int32_t sinCor = static_cast<int32_t>(std::lround(8000 * std::sin(rad)));
    const int32_t cosCor = static_cast<int32_t>(std::lround(8000 * std::cos(rad)));
    // 1024 counts per signal period.
    const int32_t count = static_cast<int32_t>(std::floor(m_phaseDeg * 1024.0 / 360.0));
    switch (reg) {
    // The count sits above two zero bits: 90 degrees is 256 counts and reads as 1024.
    case 0x00: return static_cast<uint32_t>(count) << 2;
    case 0x04: return static_cast<uint32_t>(m_latchedCount) << 2;
    case 0x14: return (static_cast<uint32_t>(1024 + (m_samples & 7)) << 16) | (1010u + ((m_samples >> 3) & 7));
    // The mask keeps 13-bit two's complement fields: -12 becomes 0x1FF4.
    case 0x18: return ((static_cast<uint32_t>(-12) & 0x1FFF) << 16) | (7u & 0x1FFF);
    case 0x24: return Pack16(sinAdc, cosAdc);
    case 0x28: return (SignMagnitude14(sinCor, 15) << 16) | SignMagnitude14(cosCor, 15);
    case 0x30: {
        double wrapped = std::fmod(m_phaseDeg, 360.0);
        // Moves the upper half turn to negative angles: 270 degrees becomes -90 and phi -16384.
        if (wrapped >= 180.0) wrapped -= 360.0;
        const int32_t phi = static_cast<int32_t>(std::lround(wrapped / 180.0 * 32767.0));
        return Pack16(8000 + static_cast<int32_t>(m_samples % 5), phi);
    }
    default: return 0;
    }
}

// Must list the same registers as the switch in Generated; one missing here would be read from the
// plain register bytes instead.
static bool IsMeasurementRegister(uint8_t reg)
{
    return reg == 0x00 || reg == 0x04 || reg == 0x14 || reg == 0x18 || reg == 0x24 || reg == 0x28 ||
           reg == 0x30;
}

uint32_t SimChip::Peek32(uint8_t reg) const
{
    // A scripted value takes precedence over the generator, and the generator over stored bytes.
    auto it = m_fixed.find(reg);
    if (it != m_fixed.end()) return it->second;
    if (m_cfg.generator.enabled && IsMeasurementRegister(reg)) return Generated(reg);
    uint32_t v = 0;
    // The cast wraps the index: reading 0xFE combines registers FE, FF, 00 and 01.
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_regs[static_cast<uint8_t>(reg + i)];
    return v;
}

uint32_t SimChip::Read32(uint8_t reg)
{
    // Only register 0x00 moves the signal, so registers read after it describe the same sample. It
    // moves even if that register has a scripted value.
    if (reg == 0x00 && m_cfg.generator.enabled) {
        // Each sample starts with the counter: the signal moves on.
        const double before = m_phaseDeg;
        m_phaseDeg += m_cfg.generator.stepDegrees;
        if (m_phaseDeg > 1.0e9 || m_phaseDeg < -1.0e9) m_phaseDeg = 0.0;
        // Latches the count on entering another period: with 7.5-degree steps, going from 352.5 to
        // 360 latches 1024.
        if (std::floor(before / 360.0) != std::floor(m_phaseDeg / 360.0))
            m_latchedCount = static_cast<int32_t>(std::floor(m_phaseDeg / 360.0) * 1024.0);
        ++m_samples;
    }
    return Peek32(reg);
}

}  // namespace telvsim
