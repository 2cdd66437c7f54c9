// Simulated Telvan / TelvM interpolation chip on the SPI bus.
//
// The chip sees 16-bit command words, most significant byte first, with chip
// select asserted for each word:
//   bits 15-13  operation: 100 select register, 101 write data byte,
//               110 start reading a register, 111 shift out bits 15-0 of the
//               value being read, 000 shift out bits 31-16
//   bit 12      a hardware address is given in bits 11-8
//   bits 7-0    register address, data byte or 0
// Replies are full duplex: the two bytes clocked back during a word are the
// chip's output register as the previous word left it. A read therefore
// returns bits 15-0 during the 111 word and bits 31-16 during the word after it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace telvsim {

enum class ChipKind { None, Telvan, TelvM };

struct GeneratorConfig {
    bool enabled = true;
    double stepDegrees = 7.5;  // phase advance per read of register 0x00
    int amplitude = 12000;     // ADC amplitude of sine and cosine
};

struct ChipConfig {
    ChipKind kind = ChipKind::Telvan;
    int hardwareAddress = -1;  // -1: answers every hardware address
    GeneratorConfig generator;
};

class SimChip {
public:
    explicit SimChip(const ChipConfig& cfg = ChipConfig());

    // Bus side: chip select falls, bytes are exchanged, chip select rises.
    void Select();
    uint8_t Exchange(uint8_t mosi);
    void Deselect();
    // Convenience for adapters that move one whole word: select, two bytes, deselect.
    uint16_t TransferWord(uint16_t word);

    // Test and scenario side.
    ChipKind Kind() const { return m_cfg.kind; }
    uint32_t ChipId() const;
    uint32_t Peek32(uint8_t reg) const;          // value a read would return now, no side effects
    uint8_t RegisterByte(uint8_t reg) const { return m_regs[reg]; }
    void SetFixed32(uint8_t reg, uint32_t value); // scripted read value, replaces the generator
    void ClearFixed(uint8_t reg);
    uint8_t Eeprom(uint8_t addr) const { return m_eeprom[addr]; }
    void SetEeprom(uint8_t addr, uint8_t value) { m_eeprom[addr] = value; }
    bool EepromWriteEnabled() const { return m_eepromWriteEnable; }
    const std::vector<uint16_t>& Words() const { return m_words; }  // every word this chip accepted
    void ClearWords() { m_words.clear(); }
    uint32_t SampleCount() const { return m_samples; }

private:
    void ProcessWord(uint16_t word);
    void WriteByte(uint8_t reg, uint8_t value);
    uint32_t Read32(uint8_t reg);  // with generator side effects
    uint32_t Generated(uint8_t reg) const;
    bool Addressed(uint8_t firstByte) const;

    ChipConfig m_cfg;
    uint8_t m_regs[256];
    uint8_t m_eeprom[256];
    std::map<uint8_t, uint32_t> m_fixed;
    bool m_eepromWriteEnable = false;

    bool m_selected = false;
    int m_byteInWord = 0;
    bool m_wordAddressed = true;
    uint16_t m_shiftIn = 0;
    uint16_t m_out = 0;      // output register, clocked out during the next word
    uint16_t m_nextHigh = 0; // bits 31-16 of the value being read
    uint8_t m_pointer = 0;   // selected register

    std::vector<uint16_t> m_words;
    // Generator state.
    double m_phaseDeg = 0.0;
    uint32_t m_samples = 0;
    int32_t m_latchedCount = 0;
};

}  // namespace telvsim
