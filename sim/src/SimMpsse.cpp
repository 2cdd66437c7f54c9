/*
 * Emulates the MPSSE command engine of a USB bridge with an SPI chip behind it. Write collects
 * bytes in a pending buffer, Parse executes the commands that are complete, and shifted data
 * passes through ClockByte to the chip. Replies gather in a receive queue that Read drains. Chip
 * selection follows the low pin state, so a command stream must select the chip before it shifts
 * data, or the chip sees none of it.
 */
#include "telvsim/SimMpsse.h"

#include <algorithm>

namespace telvsim {

namespace {
const size_t kRxLimit = 1u << 20;  // the bridge's buffers are finite; so is ours

// Swaps nibbles, then bit pairs, then neighbouring bits: 0x01 becomes 0x10, 0x40 and finally 0x80.
uint8_t Reverse(uint8_t b)
{
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    b = static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
    return b;
}
}  // namespace

SimMpsse::SimMpsse(uint32_t deviceType, SimChip* chip) : m_type(deviceType), m_chip(chip) {}

bool SimMpsse::HighSpeed() const { return m_type == 6 || m_type == 7 || m_type == 8; }

double SimMpsse::SpiClockHz() const
{
    // The faster base needs both a high-speed type and the divide-by-5 switched off. On the 12 MHz
    // base a divisor of 5 gives 12e6 / (6 * 2) = 1 MHz.
    const double base = (HighSpeed() && !m_divBy5) ? 60.0e6 : 12.0e6;
    return base / ((1.0 + m_divisor) * 2.0);
}

void SimMpsse::SetBitMode(uint8_t /*mask*/, uint8_t mode)
{
    const bool mpsse = mode == 0x02;
    // Only a change into MPSSE mode clears the parser; setting the mode again keeps a
    // half-received command.
    if (mpsse && !m_mpsse) {
        m_pending.clear();
        m_loopback = false;
    }
    m_mpsse = mpsse;
}

void SimMpsse::Reset()
{
    m_mpsse = false;
    m_pending.clear();
    m_rx.clear();
    // Goes through SetLow instead of assigning the fields, so the chip is told if its selection
    // changes.
    SetLow(0, 0);
    m_highValue = m_highDir = 0;
    m_divisor = 0xFFFF;
    m_divBy5 = true;
    m_loopback = m_adaptive = m_threePhase = false;
}

void SimMpsse::Purge(bool rx, bool tx)
{
    if (rx) m_rx.clear();
    if (tx) m_pending.clear();
}

void SimMpsse::InjectReceived(const std::vector<uint8_t>& bytes)
{
    // Bytes beyond the 1 MiB limit are dropped silently.
    for (uint8_t b : bytes)
        if (m_rx.size() < kRxLimit) m_rx.push_back(b);
}

void SimMpsse::Write(const uint8_t* data, size_t n)
{
    if (!m_mpsse) return;  // outside MPSSE mode the bytes go nowhere we model
    // A command may be spread over several writes; its first part waits here for the rest.
    m_pending.insert(m_pending.end(), data, data + n);
    Parse();
}

size_t SimMpsse::Read(uint8_t* data, size_t n)
{
    // Does not wait: a short queue gives fewer bytes than asked, an empty one gives 0.
    const size_t k = std::min(n, m_rx.size());
    for (size_t i = 0; i < k; ++i) {
        data[i] = m_rx.front();
        m_rx.pop_front();
    }
    return k;
}

void SimMpsse::SetLow(uint8_t value, uint8_t dir)
{
    // The chip hears only real changes of selection, so writing the same pin state again does not
    // start a new frame.
    const bool before = ChipSelected();
    m_lowValue = value;
    m_lowDir = dir;
    const bool after = ChipSelected();
    if (m_chip && before != after) {
        if (after) m_chip->Select();
        else m_chip->Deselect();
    }
}

void SimMpsse::BadCommand(uint8_t cmd)
{
    // The regular answer is 0xFA and the rejected opcode. Garbled alters the echo: 0xAA comes back
    // as 0xFA 0xFF.
    switch (m_sync) {
    case SyncBehaviour::Answer: m_rx.push_back(0xFA); m_rx.push_back(cmd); break;
    case SyncBehaviour::Silent: break;
    case SyncBehaviour::Garbled: m_rx.push_back(0xFA); m_rx.push_back(static_cast<uint8_t>(cmd ^ 0x55)); break;
    }
}

uint8_t SimMpsse::ClockByte(uint8_t out, bool lsbFirst)
{
    m_bits += 8;
    const uint8_t wire = lsbFirst ? Reverse(out) : out;
    // With no selected chip to answer, the input reads as all ones.
    uint8_t in = 0xFF;
    // In loopback the host gets its own byte back; a selected chip is still clocked, but its
    // answer is discarded.
    if (m_loopback) {
        in = wire;
        if (m_chip && ChipSelected()) m_chip->Exchange(wire);
    } else if (m_chip && ChipSelected()) {
        in = m_chip->Exchange(wire);
    }
    return lsbFirst ? Reverse(in) : in;
}

void SimMpsse::Parse()
{
    // Advances only past complete commands. A break leaves it at the start of an unfinished one,
    // which the erase at the end keeps for the next call.
    size_t pos = 0;
    const size_t end = m_pending.size();
    auto push = [this](uint8_t b) {
        if (m_rx.size() < kRxLimit) m_rx.push_back(b);
    };
    while (pos < end) {
        const uint8_t cmd = m_pending[pos];
        const size_t left = end - pos;
        size_t used = 1;
        // Opcode plus two operand bytes. The divisor comes low byte first, so 86 05 00 sets 5.
        if (cmd == 0x80 || cmd == 0x82 || cmd == 0x86) {
            if (left < 3) break;
            const uint8_t a = m_pending[pos + 1], b = m_pending[pos + 2];
            if (cmd == 0x80) SetLow(a, b);
            else if (cmd == 0x82) { m_highValue = a; m_highDir = b; }
            else m_divisor = static_cast<uint16_t>(a | (b << 8));
            used = 3;
        } else if (cmd == 0x81) {
            push(m_lowValue);
        } else if (cmd == 0x83) {
            push(m_highValue);
        } else if (cmd == 0x84 || cmd == 0x85) {
            m_loopback = cmd == 0x84;
        } else if (cmd == 0x87) {
            // send immediate: the simulated queue is always flushed
        } else if (HighSpeed() && (cmd == 0x8A || cmd == 0x8B)) {
            // On types that are not high speed, this opcode and the next two pairs end in
            // BadCommand.
            m_divBy5 = cmd == 0x8B;
        } else if (HighSpeed() && (cmd == 0x8C || cmd == 0x8D)) {
            m_threePhase = cmd == 0x8C;
        } else if (HighSpeed() && (cmd == 0x96 || cmd == 0x97)) {
            m_adaptive = cmd == 0x96;
        } else if (cmd < 0x80 && !(cmd & 0x40) && (cmd & 0x30)) {
            // Data shifting on TDI/TDO: bit 1 bit mode, bit 3 LSB first,
            // bit 4 write, bit 5 read.
            const bool bitMode = (cmd & 0x02) != 0;
            const bool lsb = (cmd & 0x08) != 0;
            const bool wr = (cmd & 0x10) != 0;
            const bool rd = (cmd & 0x20) != 0;
            if (bitMode) {
                const size_t need = wr ? 3 : 2;
                if (left < need) break;
                // The length byte holds the count minus one: 7 means 8 bits.
                const unsigned bits = m_pending[pos + 1] + 1u;
                m_bits += bits;
                if (rd) push(0xFF);  // partial bytes never reach the chip's 16-bit words
                used = need;
            } else {
                if (left < 3) break;
                // Low byte first and minus one: 03 00 means 4 bytes, FF FF means 65536.
                const size_t len = static_cast<size_t>(m_pending[pos + 1]) + (static_cast<size_t>(m_pending[pos + 2]) << 8) + 1;
                // Must come before any clocking: the command is parsed again from its start after
                // the next Write, and the chip must not see bytes twice.
                if (wr && left < 3 + len) break;
                for (size_t i = 0; i < len; ++i) {
                    const uint8_t in = ClockByte(wr ? m_pending[pos + 3 + i] : 0x00, lsb);
                    if (rd) push(in);
                }
                used = 3 + (wr ? len : 0);
            }
        } else {
            // Only the opcode is consumed, so parsing resumes at the byte after it.
            BadCommand(cmd);
        }
        pos += used;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(pos));
}

}  // namespace telvsim
