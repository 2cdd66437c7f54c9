// The SPI adapter at the far end of the COM port: takes 3-byte frames
// "#", first SPI byte, second SPI byte, clocks the two bytes through the
// simulated chip and answers "#" with the two bytes clocked back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "telvsim/Scenario.h"
#include "telvsim/SimChip.h"

namespace telvsim {

class ComResponder {
public:
    explicit ComResponder(const Scenario& sc);

    // Consumes bytes that arrived from the port and appends the bytes to send back.
    void Receive(const uint8_t* data, size_t n, std::vector<uint8_t>* reply);

    SimChip& Chip() { return m_chip; }
    const std::vector<std::array<uint8_t, 3>>& Frames() const { return m_frames; }
    size_t DiscardedBytes() const { return m_discarded; }
    void ClearLog() { m_frames.clear(); m_discarded = 0; }
    // The wait before the bytes of the last Receive go out (a late answer), once.
    unsigned TakeReplyDelayMs()
    {
        const unsigned ms = m_lateMs;
        m_lateMs = 0;
        return ms;
    }

private:
    ComReply ReplyFor(uint32_t frameNo) const;

    SimChip m_chip;
    std::vector<ComFault> m_faults;
    uint8_t m_partial[3] = {0, 0, 0};
    size_t m_have = 0;
    uint32_t m_frameCount = 0;
    std::vector<std::array<uint8_t, 3>> m_frames;
    size_t m_discarded = 0;
    unsigned m_lateMs = 0;
};

#ifdef _WIN32
// Serves one COM port ("COM8" or a full device path) until *stop becomes
// non-zero. Port settings: 9600 8N1, binary, no flow control. Returns 0, or the
// Windows error that ended it. The lock (a CRITICAL_SECTION), when given, is
// held while the responder is used, so a test thread can read its log safely;
// the event, when given, is set once the port is open and set up.
unsigned long ServeComPort(const char* port, ComResponder* responder, volatile long* stop,
                           void* criticalSection = nullptr, void* readyEvent = nullptr);
#endif

}  // namespace telvsim
