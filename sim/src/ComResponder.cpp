/*
 * Feeds the serial adapter's three-byte frames ('#', high byte, low byte) to a simulated chip and
 * appends the answers to the caller's buffer. Receive keeps an unfinished frame between calls, so
 * a frame may arrive in pieces. Scripted faults, picked by frame number, change the reply but not
 * the transfer.
 */
#include "telvsim/ComResponder.h"

namespace telvsim {

namespace {
const size_t kFrameLogLimit = 1u << 16;
// A late answer comes well after the library's 100 ms read time-out.
const unsigned kLateReplyMs = 300;
}

ComResponder::ComResponder(const Scenario& sc) : m_chip(sc.comChip.config), m_faults(sc.comFaults)
{
    for (const auto& f : sc.comChip.fixed) m_chip.SetFixed32(f.first, f.second);
    for (const auto& e : sc.comChip.eeprom) m_chip.SetEeprom(e.first, e.second);
}

ComReply ComResponder::ReplyFor(uint32_t frameNo) const
{
    // The first matching fault in scenario order wins, so an exception must come before a wider
    // window that also covers its frame.
    for (const ComFault& f : m_faults)
        if (f.window.Contains(frameNo)) return f.reply;
    return ComReply::Ok;
}

void ComResponder::Receive(const uint8_t* data, size_t n, std::vector<uint8_t>* reply)
{
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = data[i];
        if (m_have == 0 && b != '#') {  // out of step: wait for the next frame start
            ++m_discarded;
            continue;
        }
        m_partial[m_have++] = b;
        if (m_have < 3) continue;
        m_have = 0;
        if (m_frames.size() >= kFrameLogLimit) m_frames.erase(m_frames.begin(), m_frames.begin() + kFrameLogLimit / 2);
        m_frames.push_back({m_partial[0], m_partial[1], m_partial[2]});
        const uint16_t word = static_cast<uint16_t>((m_partial[1] << 8) | m_partial[2]);
        // The transfer comes before the fault is looked up: the chip has executed the word even if
        // its reply is then cut short or withheld.
        const uint16_t back = m_chip.TransferWord(word);
        const uint8_t r1 = static_cast<uint8_t>(back >> 8), r2 = static_cast<uint8_t>(back & 0xFF);
        switch (ReplyFor(++m_frameCount)) {
        case ComReply::Ok: reply->insert(reply->end(), {'#', r1, r2}); break;
        case ComReply::BadHeader: reply->insert(reply->end(), {'$', r1, r2}); break;
        case ComReply::Short: reply->insert(reply->end(), {'#', r1}); break;
        case ComReply::None: break;
        case ComReply::Late:
            reply->insert(reply->end(), {'#', r1, r2});
            m_lateMs = kLateReplyMs;
            break;
        }
    }
}

}  // namespace telvsim
