// USB adapter: every register operation is one MPSSE command stream written to
// the bridge in one piece, followed by one read of the bytes clocked back.
#include "QUORVEL.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Pin values on the wire.
const unsigned char kSetLow = 0x80;
const unsigned char kSetHigh = 0x82;
// Bit 2 is the one zero in FB, so the value written for that pin is never driven; the 04 contained
// in the low-port values has no effect on the wire.
const unsigned char kLowDirection = 0xFB;   // pin 2 (data in) input, all others outputs
const unsigned char kLowSelect = 0x06;      // clock low, data out high, chip select low
const unsigned char kLowIdleBits = 0x06;
const unsigned char kHighDirection = 0xFF;
const unsigned char kHighIdleBit = 0x08;    // upper pin 3 is low only during a transaction
// The clock commands are the part of a stream that brings bytes back; the pin commands return
// nothing. Reply sizes below therefore follow from the number of words alone, two bytes for each.
const unsigned char kClockBytesInOut = 0x31;  // out on falling, in on rising edge, MSB first

const ULONG kPurgeBoth = FT_PURGE_RX | FT_PURGE_TX;
// Length of one Stream::Word: 3 for select, 3 for the clock command, 2 data bytes, 3 for idle. The
// size checks of the burst reads rely on this sum and must change together with Word.
const size_t kWordBytes = 11;
const size_t kIdleBytes = 3;

// The longest stream or reply the driver interface can carry in one call.
const uint64_t kMaxTransfer = 0xFFFFFFFFull;

// Scope guard for the device's critical section, so the many early returns in open and transfer
// code cannot leave it held. A critical section may be entered again by the thread that owns it.
class Lock {
public:
    explicit Lock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
    ~Lock() { LeaveCriticalSection(m_cs); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    CRITICAL_SECTION* m_cs;
};

// Channel bits of the first byte of a word: address flag and hardware address.
unsigned char ChannelBits(unsigned char channel)
{
    // Masking keeps the low four bits, so channel 3 gives 13 and channel 16 gives 10, the same as
    // channel 0. QUORVEL_NO_CHANNEL leaves the address flag clear, and the command byte goes out
    // unchanged.
    return channel == QUORVEL_NO_CHANNEL ? 0x00 : static_cast<unsigned char>(0x10 | (channel & 0x0F));
}

// Builds one MPSSE command stream in memory. The pin bytes are taken at construction, so a stream
// keeps the same idle levels throughout even if the object's pins are changed while it is being
// built.
class Stream {
public:
    Stream(unsigned char low, unsigned char high) : m_low(low), m_high(high) {}
    bool Reserve(uint64_t n)
    {
        // The limit comes before the cast, so a 64-bit size is not cut down where size_t has 32
        // bits.
        if (n > kMaxTransfer) return false;
        try {
            m_bytes.reserve(static_cast<size_t>(n));
        } catch (const std::exception&) {
            // Turns an allocation failure into a result the caller can map to a status, so no
            // exception leaves the library from here.
            return false;
        }
        return true;
    }
    void HighPort() { Put3(kSetHigh, m_high, kHighDirection); }
    // Closes a transaction by raising upper pin 3. With high pins 00 the opening command is 82 00
    // FF and this one 82 08 FF.
    void HighPortIdle() { Put3(kSetHigh, static_cast<unsigned char>(m_high | kHighIdleBit), kHighDirection); }
    // Chip select is bit 3 and is taken from m_low, not forced here: the default 08 gives 0E and
    // lifts select between words, while a value without bit 3 would leave it low.
    void Idle() { Put3(kSetLow, static_cast<unsigned char>(m_low | kLowIdleBits), kLowDirection); }
    // One 16-bit SPI exchange framed by chip select. The two bytes clocked in at the same time
    // belong to the reply, in the order of the words.
    void Word(unsigned char first, unsigned char second)
    {
        Put3(kSetLow, kLowSelect, kLowDirection);
        // The length field holds the byte count minus one, low byte first, so 01 00 clocks two
        // bytes.
        Put3(kClockBytesInOut, 0x01, 0x00);
        m_bytes.push_back(first);
        m_bytes.push_back(second);
        Idle();
    }
    void Idles(unsigned n)
    {
        // Repeating the idle command changes no pin; it merely takes the engine time to work
        // through, which gives the chip a pause without a second USB transfer. It adds no reply
        // bytes.
        for (unsigned i = 0; i < n; ++i) Idle();
    }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
    void Put3(unsigned char a, unsigned char b, unsigned char c)
    {
        m_bytes.push_back(a);
        m_bytes.push_back(b);
        m_bytes.push_back(c);
    }
    unsigned char m_low, m_high;
    std::vector<unsigned char> m_bytes;
};

// Value k of a burst or list reply: four bytes from offset 4k + 2.
unsigned long DecodeAt(const unsigned char* r, size_t k)
{
    // The first two reply bytes were clocked in during the first start word, before any data was
    // requested, hence the offset of 2. The low half arrives first, each half high byte first: 12
    // 34 56 78 decodes to 0x56781234.
    const unsigned char* p = r + 4 * k + 2;
    return static_cast<unsigned long>(p[1]) | (static_cast<unsigned long>(p[0]) << 8) |
           (static_cast<unsigned long>(p[3]) << 16) | (static_cast<unsigned long>(p[2]) << 24);
}

bool IsMpsseType(ULONG type)
{
    return type == FT_DEVICE_2232C || type == FT_DEVICE_2232H || type == FT_DEVICE_4232H || type == FT_DEVICE_232H;
}

bool IsHighSpeedType(ULONG type)
{
    // The 2232C has an MPSSE but not the high-speed clock commands, so OpenBySN uses this to
    // decide whether to send them.
    return type == FT_DEVICE_2232H || type == FT_DEVICE_4232H || type == FT_DEVICE_232H;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CQUORVEL::CQUORVEL() : m_hDevice(nullptr), m_ucLowOutput(0x08), m_ucHighOutput(0x00)
{
    InitializeCriticalSection(&m_csDevice);
}

CQUORVEL::CQUORVEL(const CQUORVEL& other)
    : m_hDevice(nullptr), m_ucLowOutput(other.m_ucLowOutput), m_ucHighOutput(other.m_ucHighOutput)
{
    // A critical section cannot be copied, so the new object sets up its own. The handle stays
    // null because two owners would both close the same device.
    InitializeCriticalSection(&m_csDevice);
}

CQUORVEL& CQUORVEL::operator=(const CQUORVEL& other)
{
    // Handle and critical section of the target are kept, so a device it has open stays open. No
    // pins are written here; the new values go out with the next transaction.
    if (this != &other) {
        m_ucLowOutput = other.m_ucLowOutput;
        m_ucHighOutput = other.m_ucHighOutput;
    }
    return *this;
}

CQUORVEL::~CQUORVEL()
{
    // Closing must come first, since CloseDevice enters the critical section that the next line
    // destroys.
    if (m_hDevice) CloseDevice();
    DeleteCriticalSection(&m_csDevice);
}

// For objects made with new, as CQUORVEL_CreateInstance does; the delete then runs inside the
// library that allocated them. The pointer is dead afterwards.
void CQUORVEL::DestroyInstance() { delete this; }

// ---------------------------------------------------------------------------
// Device list

unsigned long CQUORVEL::CreateFTDIDeviceList(_QUORVEL_DEVLIST* list)
{
    if (!list) return FT_INVALID_PARAMETER;
    // An earlier record array is overwritten, not freed, so a list in use must go through
    // DeleteFTDIDevicesList before it is filled again.
    list->pDevInfo = nullptr;
    DWORD count = 0;
    FT_STATUS st = FT_CreateDeviceInfoList(&count);
    // If a later step fails, this count stays while pDevInfo remains null. Users of the list must
    // therefore test the pointer too, as SearchFTDIDevice does.
    list->dwNumDevs = st == FT_OK ? count : 0;
    if (st != FT_OK) return st;
    if (count == 0) return FT_OK;
    // A count no allocation can hold must not reach new[] (it would throw, not fail).
    if (count > 0x7FFFFFFFu / sizeof(FT_DEVICE_LIST_INFO_NODE)) return QUORVEL_ERR_DEVICE_LIST;
    FT_DEVICE_LIST_INFO_NODE* records = nullptr;
    try {
        records = new FT_DEVICE_LIST_INFO_NODE[count];
    } catch (const std::exception&) {
        return QUORVEL_ERR_DEVICE_LIST;
    }
    // Records the driver does not fill then read as type 0 with an empty serial number, not as
    // random memory.
    std::memset(records, 0, sizeof(FT_DEVICE_LIST_INFO_NODE) * count);
    DWORD filled = count;
    st = FT_GetDeviceInfoList(records, &filled);
    if (st != FT_OK) {
        delete[] records;
        return st;
    }
    // Never claim more records than were allocated, should the set have grown meanwhile.
    list->dwNumDevs = filled < count ? filled : count;
    list->pDevInfo = records;
    return FT_OK;
}

void CQUORVEL::DeleteFTDIDevicesList(_QUORVEL_DEVLIST* list)
{
    if (!list) return;
    // Clearing both fields makes a second call on the same list harmless, as delete[] accepts
    // null.
    list->dwNumDevs = 0;
    delete[] list->pDevInfo;
    list->pDevInfo = nullptr;
}

int CQUORVEL::SearchFTDIDevice(char* serial, _QUORVEL_DEVLIST* list)
{
    // The signed test treats counts from 0x80000000 up as empty, because the index is returned as
    // an int. The result is the index, -1 for no match, or -2 for a match without MPSSE.
    if (!serial || !list || !list->pDevInfo || static_cast<LONG>(list->dwNumDevs) <= 0) return -1;
    const std::string wanted(serial);
    for (DWORD i = 0; i < list->dwNumDevs; ++i) {
        const FT_DEVICE_LIST_INFO_NODE& r = list->pDevInfo[i];
        // The length is bounded by the field, so a serial number that fills it without a
        // terminating zero is not read past its end. The comparison is exact, including case, and
        // the first match decides.
        const std::string have(r.SerialNumber, strnlen(r.SerialNumber, sizeof r.SerialNumber));
        if (have == wanted) return IsMpsseType(r.Type) ? static_cast<int>(i) : -2;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Open and close

unsigned long CQUORVEL::OpenBySN(char* serial, _QUORVEL_DEVLIST* list, unsigned short clockDivisor,
                                 unsigned char lowPins)
{
    // The search comes before the open check, so an unknown serial number reports
    // QUORVEL_ERR_NOT_FOUND even while a device is open. The index is also handed to FT_Open, so
    // the list must still match the driver's own.
    const int index = SearchFTDIDevice(serial, list);
    if (index == -1) return QUORVEL_ERR_NOT_FOUND;
    if (index < 0) return QUORVEL_ERR_NO_MPSSE;
    if (m_hDevice) return QUORVEL_ERR_ALREADY_OPEN;
    const ULONG type = list->pDevInfo[index].Type;

    Lock lock(&m_csDevice);
    FT_HANDLE h = nullptr;
    if (FT_Open(index, &h) != FT_OK) return QUORVEL_ERR_NOT_OPEN;
    // Set before the setup steps because SyncMPSSE takes the handle from here. If a later step
    // fails it stays set: IsDeviceOpen then returns 1, and CloseDevice is needed before another
    // attempt.
    m_hDevice = h;
    m_ucLowOutput = lowPins;

    FT_STATUS st;
    if ((st = FT_ResetDevice(h)) != FT_OK) return st;
    if ((st = FT_Purge(h, kPurgeBoth)) != FT_OK) return st;
    // A short reply does not fill a USB packet and waits in the bridge until this timer expires; 1
    // ms keeps the many small register reads quick.
    if ((st = FT_SetLatencyTimer(h, 1)) != FT_OK) return st;
    // The 500 ms read limit ends an FT_Read whose bytes never come, which Transact then recognises
    // by the count.
    if ((st = FT_SetTimeouts(h, 500, 500)) != FT_OK) return st;
    if ((st = FT_SetUSBParameters(h, 65536, 65536)) != FT_OK) return st;
    if ((st = FT_SetFlowControl(h, FT_FLOW_RTS_CTS, 0, 0)) != FT_OK) return st;
    // The mode is reset first, so the engine starts afresh even if an earlier user left the bridge
    // in another mode.
    if ((st = FT_SetBitMode(h, 0xFF, FT_BITMODE_RESET)) != FT_OK) return st;
    if ((st = FT_SetBitMode(h, 0xFF, FT_BITMODE_MPSSE)) != FT_OK) return st;
    Sleep(50);
    // Runs under the lock taken above and takes none itself. It must come before the setup bytes,
    // which have a meaning only to a running engine.
    if ((st = SyncMPSSE()) != FT_OK) return st;

    unsigned char setup[12];
    DWORD n = 0;
    if (IsHighSpeedType(type)) {
        setup[n++] = 0x8A;  // no clock divide by 5
        setup[n++] = 0x97;  // no adaptive clocking
        setup[n++] = 0x8D;  // no three-phase clocking
    }
    // Sets the SPI clock, divisor low byte first. On a high-speed bridge a divisor of 29 gives 60
    // MHz / (2 * 30) = 1 MHz; the 2232C works from 12 MHz and gives 200 kHz.
    setup[n++] = 0x86;
    setup[n++] = static_cast<unsigned char>(clockDivisor & 0xFF);
    setup[n++] = static_cast<unsigned char>(clockDivisor >> 8);
    setup[n++] = kSetLow;
    // Both ports are put at their idle levels here, so the first transaction starts from the same
    // state as later ones. The array is filled to 12 bytes for high-speed types and 9 for the
    // 2232C.
    setup[n++] = static_cast<unsigned char>(m_ucLowOutput | kLowIdleBits);
    setup[n++] = kLowDirection;
    setup[n++] = kSetHigh;
    setup[n++] = static_cast<unsigned char>(m_ucHighOutput | kHighIdleBit);
    setup[n++] = kHighDirection;
    DWORD written = 0;
    if ((st = FT_Write(h, setup, n, &written)) != FT_OK) return st;
    Sleep(20);
    // Drops anything still queued, so that the first reply starts at its first byte.
    return FT_Purge(h, kPurgeBoth);
}

unsigned long CQUORVEL::SyncMPSSE()
{
    FT_HANDLE h = m_hDevice;
    DWORD written = 0, waiting = 0;
    unsigned char cmd = 0x84;  // loop-back on
    FT_STATUS st = FT_Write(h, &cmd, 1, &written);
    if (st != FT_OK) return st;
    st = FT_GetQueueStatus(h, &waiting);
    if (st != FT_OK) return st;
    // Bytes before we asked for any: the engine's answer cannot be told apart.
    if (waiting != 0) return QUORVEL_ERR_MPSSE_SYNC;

    cmd = 0xAB;  // an invalid command, answered with FA AB
    if ((st = FT_Write(h, &cmd, 1, &written)) != FT_OK) return st;
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // yields 32.
    const DWORD start = GetTickCount();
    for (;;) {
        st = FT_GetQueueStatus(h, &waiting);
        if (st != FT_OK) return st;
        if (waiting != 0 || GetTickCount() - start >= 500) break;
        Sleep(1);
    }
    if (waiting == 0) return QUORVEL_ERR_MPSSE_SYNC;

    std::vector<unsigned char> bytes;
    try {
        bytes.resize(waiting);
    } catch (const std::exception&) {
        return FT_INSUFFICIENT_RESOURCES;
    }
    DWORD got = 0;
    if ((st = FT_Read(h, bytes.data(), waiting, &got)) != FT_OK) return st;
    bool found = false;
    // The pair may stand anywhere in the reply, after other bytes too. Writing i + 1 < got avoids
    // got - 1, which would wrap to a huge number for an empty read.
    for (DWORD i = 0; i + 1 < got && i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFA && bytes[i + 1] == 0xAB) found = true;
    if (!found) return QUORVEL_ERR_MPSSE_SYNC;

    cmd = 0x85;  // loop-back off
    if ((st = FT_Write(h, &cmd, 1, &written)) != FT_OK) return st;
    // The status of the call is the result; the number of waiting bytes is not examined.
    return FT_GetQueueStatus(h, &waiting);
}

unsigned long CQUORVEL::CloseDevice()
{
    if (!m_hDevice) return QUORVEL_ERR_NOT_OPEN;
    Lock lock(&m_csDevice);
    // The results of both resets are ignored, so FT_Close is reached even when the device no
    // longer responds.
    FT_SetBitMode(m_hDevice, 0xFF, FT_BITMODE_RESET);
    FT_ResetDevice(m_hDevice);
    const FT_STATUS st = FT_Close(m_hDevice);
    // Cleared whatever FT_Close returned, so a failed close cannot be repeated, but OpenBySN can
    // be called again.
    m_hDevice = nullptr;
    return st;
}

int CQUORVEL::IsDeviceOpen() { return m_hDevice != nullptr; }

// ---------------------------------------------------------------------------
// Transactions

namespace {

// Writes the stream, waits 2 ms, reads exactly `expected` bytes. A reply that
// does not arrive in full is an error even when the driver reports success.
FT_STATUS Transact(FT_HANDLE h, CRITICAL_SECTION* cs, const std::vector<unsigned char>& stream,
                   unsigned char* reply, DWORD expected)
{
    // Held over write and read together; otherwise another thread's stream could slip in between
    // and the two replies would be mixed up.
    Lock lock(cs);
    DWORD written = 0;
    FT_STATUS st = FT_Write(h, const_cast<unsigned char*>(stream.data()), static_cast<DWORD>(stream.size()), &written);
    if (st != FT_OK) return st;
    Sleep(2);
    DWORD got = 0;
    st = FT_Read(h, reply, expected, &got);
    // A read that times out returns FT_OK with a smaller count, so the count has to be checked as
    // well.
    if (st == FT_OK && got != expected) st = FT_IO_ERROR;
    return st;
}

}  // namespace

unsigned long CQUORVEL::WriteRegister8(unsigned char reg, unsigned char value, unsigned char channel)
{
    const unsigned char c = ChannelBits(channel);
    Stream s(m_ucLowOutput, m_ucHighOutput);
    s.HighPort();
    // A write takes two words, the address and then the data. Register 10 with value 55 on channel
    // 3 goes out as 93 10, B3 55.
    s.Word(0x80 | c, reg);
    s.Word(0xA0 | c, value);
    s.HighPortIdle();
    // The bytes clocked in during the two words carry nothing used here, but they must be fetched
    // or they would stand at the front of the next reply.
    unsigned char reply[4];
    return Transact(m_hDevice, &m_csDevice, s.Bytes(), reply, sizeof reply);
}

unsigned long CQUORVEL::WriteRegister16(unsigned char reg, unsigned short value, unsigned char channel)
{
    const unsigned char c = ChannelBits(channel);
    Stream s(m_ucLowOutput, m_ucHighOutput);
    s.HighPort();
    for (int i = 0; i < 2; ++i) {
        // Each byte gets its own address word, low byte at the lowest address: 0x1234 to register
        // 20 puts 34 in 20 and 12 in 21. The cast wraps the address, so FF is followed by 00.
        s.Word(0x80 | c, static_cast<unsigned char>(reg + i));
        s.Word(0xA0 | c, static_cast<unsigned char>(value >> (8 * i)));
    }
    s.HighPortIdle();
    unsigned char reply[8];
    return Transact(m_hDevice, &m_csDevice, s.Bytes(), reply, sizeof reply);
}

unsigned long CQUORVEL::WriteRegister32(unsigned char reg, unsigned long value, unsigned char channel)
{
    const unsigned char c = ChannelBits(channel);
    Stream s(m_ucLowOutput, m_ucHighOutput);
    s.HighPort();
    for (int i = 0; i < 4; ++i) {
        // Same layout over four registers: 0x12345678 leaves 78 at reg and 12 at reg + 3. Eight
        // words explain the 16 reply bytes.
        s.Word(0x80 | c, static_cast<unsigned char>(reg + i));
        s.Word(0xA0 | c, static_cast<unsigned char>(value >> (8 * i)));
    }
    s.HighPortIdle();
    unsigned char reply[16];
    return Transact(m_hDevice, &m_csDevice, s.Bytes(), reply, sizeof reply);
}

unsigned long CQUORVEL::ReadRegister32(unsigned char reg, unsigned long* out, unsigned char channel,
                                       unsigned char wait)
{
    const unsigned char c = ChannelBits(channel);
    // Waits above 72 are cut to 72 here, which keeps the stream at 471 bytes or fewer. The list
    // reads use their wait value uncut.
    const unsigned w = wait > QUORVEL_MAX_READ_WAIT ? QUORVEL_MAX_READ_WAIT : wait;
    Stream s(m_ucLowOutput, m_ucHighOutput);
    s.HighPort();
    // The exchange is staggered by one word: this one names the register, the E0 word brings back
    // the low half in r[2] and r[3], and the closing 00 word the upper half in r[4] and r[5].
    s.Word(0xC0 | c, reg);
    s.Idles(w);
    s.Word(0xE0 | c, 0x00);
    s.Idles(w);
    s.Word(0x00 | c, 0x00);
    s.HighPortIdle();
    unsigned char r[6];
    const FT_STATUS st = Transact(m_hDevice, &m_csDevice, s.Bytes(), r, sizeof r);
    // On failure *out keeps its old value. A null out still runs the whole transaction and returns
    // its status.
    if (st == FT_OK && out)
        *out = static_cast<unsigned long>(r[3]) | (static_cast<unsigned long>(r[2]) << 8) |
               (static_cast<unsigned long>(r[5]) << 16) | (static_cast<unsigned long>(r[4]) << 24);
    return st;
}

unsigned long CQUORVEL::ReadBurst(unsigned char reg, unsigned long* out, unsigned int count, unsigned char channel,
                                  unsigned char wait)
{
    const uint64_t perStep = 2 * kWordBytes + kIdleBytes * static_cast<uint64_t>(wait);
    // Checked before the array is allocated, so an impossible count costs no memory. The 17 is the
    // 3-byte high-port command plus the 14 closing bytes.
    if (static_cast<uint64_t>(count) * perStep + 17 > kMaxTransfer) return FT_INSUFFICIENT_RESOURCES;
    std::vector<unsigned char> regs;
    try {
        regs.assign(count, reg);
    } catch (const std::exception&) {
        return FT_INSUFFICIENT_RESOURCES;
    }
    // Reading one register count times becomes a list of count equal entries read in a single
    // pass, so the high-port command is sent once and not before each value.
    return ReadListBurst(regs.data(), out, count, 1, channel, wait);
}

unsigned long CQUORVEL::ReadListRegister(unsigned char* regs, unsigned long* out, unsigned int n,
                                         unsigned char channel, unsigned char wait)
{
    return ReadListBurst(regs, out, n, 1, channel, wait);
}

unsigned long CQUORVEL::ReadListBurst(unsigned char* regs, unsigned long* out, unsigned int n, unsigned int count,
                                      unsigned char channel, unsigned char wait)
{
    // Sizes in 64 bits and checked step by step, so no count can wrap them around.
    const uint64_t perStep = 2 * kWordBytes + kIdleBytes * static_cast<uint64_t>(wait);
    // The largest step is 22 + 3 * 255 = 787 bytes, below 2^10, and n is below 2^32, which gives
    // the bound.
    const uint64_t perPass = static_cast<uint64_t>(n) * perStep + 3;  // < 2^42
    // Dividing the limit avoids forming count * perPass before it is known to fit.
    if (perPass > kMaxTransfer || (count != 0 && perPass > (kMaxTransfer - 14) / count))
        return FT_INSUFFICIENT_RESOURCES;
    // The 14 are the closing word and the high-port idle command. With n = 2, count = 3 and wait =
    // 0 a pass takes 47 bytes, the stream 3 * 47 + 14 = 155 and the reply 4 * 6 + 2 = 26.
    const uint64_t streamSize = count * perPass + 14;
    const uint64_t reads = static_cast<uint64_t>(n) * count;  // < 2^64
    if (reads > (kMaxTransfer - 2) / 4) return FT_INSUFFICIENT_RESOURCES;
    const uint64_t replySize = 4 * reads + 2;
    // Null pointers are accepted when nothing is to be read; the closing word is still sent and
    // its two bytes are read.
    if (reads != 0 && (!regs || !out)) return FT_INVALID_PARAMETER;

    const unsigned char c = ChannelBits(channel);
    Stream s(m_ucLowOutput, m_ucHighOutput);
    std::vector<unsigned char> reply;
    // Reserves the exact length, so the appends below need no reallocation that could throw. A
    // change to the loop must be matched in perStep, perPass and the 14.
    if (!s.Reserve(streamSize)) return FT_INSUFFICIENT_RESOURCES;
    try {
        reply.resize(static_cast<size_t>(replySize));
    } catch (const std::exception&) {
        return FT_INSUFFICIENT_RESOURCES;
    }
    // Each pass opens with the high-port command; the start word of the next
    // read clocks out the upper half of the previous one, the closing 00 word
    // that of the last.
    for (unsigned int pass = 0; pass < count; ++pass) {
        s.HighPort();
        for (unsigned int i = 0; i < n; ++i) {
            s.Word(0xC0 | c, regs[i]);
            s.Idles(wait);
            s.Word(0xE0 | c, 0x00);
        }
    }
    s.Word(0x00 | c, 0x00);
    s.HighPortIdle();
    const FT_STATUS st = Transact(m_hDevice, &m_csDevice, s.Bytes(), reply.data(), static_cast<DWORD>(replySize));
    // Results lie pass after pass: register i of pass p is at out[p * n + i], so out needs room
    // for n * count values. It is left untouched on failure.
    if (st == FT_OK)
        for (uint64_t k = 0; k < reads; ++k) out[k] = DecodeAt(reply.data(), static_cast<size_t>(k));
    return st;
}

unsigned long CQUORVEL::SPIAccess(unsigned short word, unsigned short* reply)
{
    Stream s(m_ucLowOutput, m_ucHighOutput);
    s.HighPort();
    // High byte first, so 0xC010 goes out as C0 10. The reply is what the chip shifts out during
    // this same word; as in the register reads, data asked for here comes with a following word.
    s.Word(static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word & 0xFF));
    s.HighPortIdle();
    unsigned char r[2];
    const FT_STATUS st = Transact(m_hDevice, &m_csDevice, s.Bytes(), r, sizeof r);
    if (st == FT_OK && reply) *reply = static_cast<unsigned short>(r[0] * 256 + r[1]);
    return st;
}

// ---------------------------------------------------------------------------
// Upper pins

void CQUORVEL::SetOutputPins(unsigned char pins)
{
    // Remembered without forcing bit 3, because later transactions need that pin low while they
    // run. Pins 05 are sent as 82 0D FF here, yet GetOutputPins returns 05.
    m_ucHighOutput = pins;
    Lock lock(&m_csDevice);
    unsigned char cmd[3] = {kSetHigh, static_cast<unsigned char>(pins | kHighIdleBit), kHighDirection};
    DWORD written = 0;
    FT_Write(m_hDevice, cmd, sizeof cmd, &written);
}

unsigned char CQUORVEL::GetOutputPins() { return m_ucHighOutput; }

// ---------------------------------------------------------------------------
// Texts

void CQUORVEL::GetErrorDescription(unsigned long code, char* buffer, unsigned long size)
{
    if (!buffer || size == 0) return;  // no room even for the terminating zero
    const char* text = nullptr;
    char formatted[64];
    switch (code) {
    case 0: text = "No error\r\n"; break;
    case QUORVEL_ERR_DEVICE_LIST: text = "Error while creating device List.\r\n"; break;
    case QUORVEL_ERR_ALREADY_OPEN: text = "Device already open.\r\n"; break;
    case QUORVEL_ERR_NOT_FOUND: text = "No device with the specified device name found.\r\n"; break;
    case QUORVEL_ERR_NOT_OPEN: text = "No device open.\r\n"; break;
    case QUORVEL_ERR_NO_MPSSE: text = "Device Mode MPSSE not supportet\r\n"; break;
    case QUORVEL_ERR_MPSSE_SYNC: text = "Device-Mode MPSSE cannot be activated\r\n"; break;
    default:
        std::snprintf(formatted, sizeof formatted, "Internal driver Error 0x%02lX.\r\n", code);
        text = formatted;
        break;
    }
    const size_t len = std::strlen(text);
    // A text that does not fit is replaced by an empty string, not cut short: "No error" with its
    // line end needs 11 bytes, so a size of 10 yields nothing.
    if (len + 1 > size) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, text, len + 1);
}

// ---------------------------------------------------------------------------
// Exports with plain linkage

extern "C" CQUORVEL* CQUORVEL_CreateInstance() { return new (std::nothrow) CQUORVEL(); }

extern "C" HRESULT WINAPI CQUORVEL_DllGetVersion(DLLVERSIONINFO* info)
{
    // The size field tells which structure the caller passed; only the basic one is accepted,
    // since just its fields are filled.
    if (!info || info->cbSize != sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
    HMODULE module = GetModuleHandleA("QUORVELLIB");
    if (!module) return E_UNEXPECTED;
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16) /* RT_VERSION */);
    if (!res) return E_UNEXPECTED;
    const DWORD size = SizeofResource(module, res);
    HGLOBAL loaded = LoadResource(module, res);
    if (!loaded) return E_UNEXPECTED;
    const unsigned char* p = static_cast<const unsigned char*>(LockResource(loaded));
    if (!p) return E_UNEXPECTED;
    // The fixed file information starts with 0xFEEF04BD; file version MS at +8, LS at +12.
    for (DWORD off = 0; off + 16 <= size; off += 4) {
        DWORD sig;
        // Copied out byte by byte, so the resource data needs no particular alignment. The loop
        // bound leaves room for the 16 bytes read from off.
        std::memcpy(&sig, p + off, 4);
        if (sig != 0xFEEF04BDu) continue;
        DWORD ms, ls;
        std::memcpy(&ms, p + off + 8, 4);
        std::memcpy(&ls, p + off + 12, 4);
        info->dwMajorVersion = HIWORD(ms);
        info->dwMinorVersion = LOWORD(ms);
        info->dwBuildNumber = HIWORD(ls);
        info->dwPlatformID = 1;
        return S_OK;
    }
    return E_UNEXPECTED;
}

// Nothing is set up per process or thread, because each object initialises its own critical
// section.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
