// Simulated MPSSE engine of an FTDI bridge with an SPI chip on its low port:
// pin 0 clock, pin 1 data out, pin 2 data in, pin 3 chip select (active low).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "telvsim/SimChip.h"

namespace telvsim {

enum class SyncBehaviour {
    Answer,   // a bad command is answered with FA and the command byte
    Silent,   // bad commands are swallowed: no answer at all
    Garbled,  // bad commands are answered, but never as FA <command>
};

class SimMpsse {
public:
    SimMpsse(uint32_t deviceType, SimChip* chip);

    void SetBitMode(uint8_t mask, uint8_t mode);
    bool InMpsseMode() const { return m_mpsse; }
    void Reset();                      // device reset: engine state back to power-up
    void Purge(bool rx, bool tx);
    void Write(const uint8_t* data, size_t n);
    size_t Available() const { return m_rx.size(); }
    size_t Read(uint8_t* data, size_t n);
    // Injects bytes into the receive queue, as stale data would sit there.
    void InjectReceived(const std::vector<uint8_t>& bytes);

    void SetSyncBehaviour(SyncBehaviour b) { m_sync = b; }

    // State for tests and the timing model.
    uint8_t LowValue() const { return m_lowValue; }
    uint8_t LowDirection() const { return m_lowDir; }
    uint8_t HighValue() const { return m_highValue; }
    uint8_t HighDirection() const { return m_highDir; }
    uint16_t Divisor() const { return m_divisor; }
    bool DivideBy5() const { return m_divBy5; }
    bool Loopback() const { return m_loopback; }
    uint64_t BitsClocked() const { return m_bits; }
    double SpiClockHz() const;

private:
    bool HighSpeed() const;
    bool ChipSelected() const { return (m_lowDir & 0x08) && !(m_lowValue & 0x08); }
    void SetLow(uint8_t value, uint8_t dir);
    void Parse();
    void BadCommand(uint8_t cmd);
    uint8_t ClockByte(uint8_t out, bool lsbFirst);

    uint32_t m_type;
    SimChip* m_chip;
    bool m_mpsse = false;
    std::vector<uint8_t> m_pending;  // command bytes not yet complete
    std::deque<uint8_t> m_rx;
    SyncBehaviour m_sync = SyncBehaviour::Answer;
    uint8_t m_lowValue = 0, m_lowDir = 0, m_highValue = 0, m_highDir = 0;
    uint16_t m_divisor = 0xFFFF;
    bool m_divBy5 = true, m_loopback = false, m_adaptive = false, m_threePhase = false;
    uint64_t m_bits = 0;
};

}  // namespace telvsim
