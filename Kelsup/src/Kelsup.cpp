// COM adapter: register transactions as sequences of 3-byte frame exchanges.
#include "Kelsup.h"

#include <cstring>
#include <new>

// Registered once per process at load; the library keeps the ids and sends none of them.
UINT SERIAL_MSG_WRITE_BUFFER_EMPTY =
    RegisterWindowMessageA("SERIAL_MSG_WRITE_BUFFER_EMPTY_{EF33B39B-9F09-4877-ADB5-00C678FB3E5A}");
UINT SERIAL_MSG_DATA_READ = RegisterWindowMessageA("SERIAL_MSG_DATA_READ_{B201A8DE-5254-4ccc-86ED-313AC028C979}");
UINT SERIAL_MSG_COM_EVENT = RegisterWindowMessageA("SERIAL_MSG_COM_EVENT_{24846A9B-3659-4fe4-B240-0EEFF094CB1F}");
[[maybe_unused]] static const UINT s_serialMessagesAgain[] = {
    RegisterWindowMessageA("SERIAL_MSG_WRITE_BUFFER_EMPTY_{EF33B39B-9F09-4877-ADB5-00C678FB3E5A}"),
    RegisterWindowMessageA("SERIAL_MSG_DATA_READ_{B201A8DE-5254-4ccc-86ED-313AC028C979}"),
    RegisterWindowMessageA("SERIAL_MSG_COM_EVENT_{24846A9B-3659-4fe4-B240-0EEFF094CB1F}"),
};

namespace {

const unsigned char kFrameStart = 0x23;  // "#"

// Holds a critical section for the life of a scope, so early returns release it too. A copy would
// leave the section twice and is therefore deleted.
class Lock {
public:
    explicit Lock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
    ~Lock() { LeaveCriticalSection(m_cs); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    CRITICAL_SECTION* m_cs;
};

// Gives the channel bits that are ORed into the first frame byte: 3 gives 0x13, KELSUP_NO_CHANNEL
// gives 0. Just the low four bits count, so 18 selects the same as 2.
unsigned char ChannelBits(unsigned char channel)
{
    return channel == KELSUP_NO_CHANNEL ? 0x00 : static_cast<unsigned char>(0x10 | (channel & 0x0F));
}

}  // namespace

CKelsup::CKelsup()
{
    // The register methods take m_csDevice first and m_csFrame inside it; keep that order, or two
    // threads can deadlock.
    InitializeCriticalSection(&m_csDevice);
    InitializeCriticalSection(&m_csFrame);
}

CKelsup::CKelsup(const CKelsup&)
{
    // Critical sections and an open handle cannot be copied bytewise, so the source is ignored and
    // m_Serial starts from its default constructor.
    InitializeCriticalSection(&m_csDevice);
    InitializeCriticalSection(&m_csFrame);
}

CKelsup& CKelsup::operator=(const CKelsup&) { return *this; }

CKelsup::~CKelsup()
{
    DeleteCriticalSection(&m_csFrame);
    DeleteCriticalSection(&m_csDevice);
    // m_Serial closes the port as it is destroyed.
}

// For objects from Create_CKelsup_Instance: new and delete then run in the same module on the same
// heap. The pointer is dead afterwards.
void CKelsup::Destroy_CKelsup_Instance() { delete this; }

unsigned long CKelsup::OpenDevice(unsigned char comPort, CSerial::EBAUDRATE baud)
{
    Lock device(&m_csDevice);
    // Every failure of the open, a port that is already open included, becomes
    // KELSUP_ERR_NOT_FOUND.
    return m_Serial.Open(comPort, baud) == CSerial::SER_OK ? KELSUP_OK : KELSUP_ERR_NOT_FOUND;
}

unsigned long CKelsup::CloseDevice()
{
    // Waits until a running register operation has left m_csDevice, so the handle is not closed
    // between its frames.
    Lock device(&m_csDevice);
    if (!m_Serial.m_bOpen) return KELSUP_ERR_NOT_OPEN;
    m_Serial.Close();
    return KELSUP_OK;
}

int CKelsup::IsDeviceOpen() { return m_Serial.m_bOpen; }

int CKelsup::IsDeviceConnected() { return 1; }

// The answer of a frame that came too late (a slow adapter, a loaded machine) arrives after
// the purge of the next frame and would be read as that frame's answer: before the next frame
// the line is read until the late bytes have come and it is quiet again (or for a second at
// most), then purged.
void CKelsup::DrainOwedAnswer()
{
    // Each read lasts up to 100 ms: an answer that arrives after 250 ms is taken by the third
    // read, and the fourth, empty one ends the loop.
    m_bAnswerOwed = false;
    bool bAny = false;
    for (int i = 0; i < 10; ++i) {
        unsigned char in[3] = {0, 0, 0};
        unsigned long got = 0;
        const unsigned long st = m_Serial.ReadFrame(in, &got);
        if (st == CSerial::SER_NOT_OPEN) break;
        if (st != CSerial::SER_OK) got = 0;  // the read's time ran out with nothing
        if (got == 0 && bAny) break;
        bAny = bAny || got != 0;
    }
}

// Sends one frame and waits for its answer. r1 and r2 are written on KELSUP_OK alone, so callers
// must check the result before they use them.
unsigned long CKelsup::Exchange(unsigned char b1, unsigned char b2, unsigned char* r1, unsigned char* r2)
{
    Lock frame(&m_csFrame);
    if (m_bAnswerOwed) DrainOwedAnswer();
    // Bytes left from before would otherwise be counted as the start of this answer.
    m_Serial.Purge();
    const unsigned char out[3] = {kFrameStart, b1, b2};
    if (m_Serial.WriteFrame(out) != CSerial::SER_OK) return KELSUP_ERR_WRITE;
    unsigned char in[3] = {0, 0, 0};
    unsigned long got = 0;
    // A timeout shows as fewer than three bytes, and a wrong first byte means the stream is out of
    // step; either way the next call drains the line before it sends.
    if (m_Serial.ReadFrame(in, &got) != CSerial::SER_OK || got != 3 || in[0] != kFrameStart) {
        m_bAnswerOwed = true;
        return KELSUP_ERR_READ;
    }
    *r1 = in[1];
    *r2 = in[2];
    return KELSUP_OK;
}

// The low byte of word goes out first, and the first byte back becomes the low byte of reply:
// answer bytes 12 34 (hex) give 0x3412. reply may be null and is 0 after a failure.
unsigned long CKelsup::SPI_Zugriff(unsigned short word, unsigned short* reply)
{
    if (reply) *reply = 0;
    unsigned char r1 = 0, r2 = 0;
    const unsigned long st =
        Exchange(static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>(word >> 8), &r1, &r2);
    if (st == KELSUP_OK && reply) *reply = static_cast<unsigned short>(r1 + 256 * r2);
    return st;
}

// Two frames: 0x80 with the channel bits names the register, 0xA0 carries the value. m_csDevice
// spans both, so another register operation cannot change the address in between.
unsigned long CKelsup::WriteRegister8(unsigned char reg, unsigned char value, unsigned char channel)
{
    const unsigned char c = ChannelBits(channel);
    Lock device(&m_csDevice);
    unsigned char r1, r2;
    unsigned long st = Exchange(0x80 | c, reg, &r1, &r2);
    if (st == KELSUP_OK) st = Exchange(0xA0 | c, value, &r1, &r2);
    return st;
}

unsigned long CKelsup::WriteRegister16(unsigned char reg, unsigned short value, unsigned char channel)
{
    const unsigned char c = ChannelBits(channel);
    Lock device(&m_csDevice);
    unsigned char r1, r2;
    unsigned long st = KELSUP_OK;
    // One address and one data frame per byte, lowest byte first: 0x1234 to register 0x40 without
    // a channel sends 80 40, A0 34, 80 41, A0 12. A failure stops the loop with the earlier bytes
    // already sent.
    for (int i = 0; i < 2 && st == KELSUP_OK; ++i) {
        st = Exchange(0x80 | c, static_cast<unsigned char>(reg + i), &r1, &r2);
        if (st == KELSUP_OK) st = Exchange(0xA0 | c, static_cast<unsigned char>(value >> (8 * i)), &r1, &r2);
    }
    return st;
}

unsigned long CKelsup::WriteRegister32(unsigned char reg, unsigned long value, unsigned char channel)
{
    const unsigned char c = ChannelBits(channel);
    Lock device(&m_csDevice);
    unsigned char r1, r2;
    unsigned long st = KELSUP_OK;
    // reg + i is cut to a byte, so from register 0xFE the four bytes go to FE, FF, 00 and 01.
    for (int i = 0; i < 4 && st == KELSUP_OK; ++i) {
        st = Exchange(0x80 | c, static_cast<unsigned char>(reg + i), &r1, &r2);
        if (st == KELSUP_OK) st = Exchange(0xA0 | c, static_cast<unsigned char>(value >> (8 * i)), &r1, &r2);
    }
    return st;
}

// Names the register in a first frame whose answer is ignored, then fetches the value in two
// halves. If the third frame fails, out holds just bits 15-0; a null out still runs all frames.
unsigned long CKelsup::ReadRegister32(unsigned char reg, unsigned long* out, unsigned char channel)
{
    const unsigned char c = ChannelBits(channel);
    Lock device(&m_csDevice);
    if (out) *out = 0;
    unsigned char r1, r2;
    unsigned long st = Exchange(0xC0 | c, reg, &r1, &r2);
    if (st != KELSUP_OK) return st;
    // Frame bytes E0+C, 00: the reply carries bits 15-0, first byte high.
    unsigned short reply = 0;
    st = SPI_Zugriff(static_cast<unsigned short>(0xE0 | c), &reply);
    if (st != KELSUP_OK) return st;
    // SPI_Zugriff puts the first byte low, so the two are swapped back: bytes 12 34 arrive as
    // 0x3412 and give 0x1234.
    if (out) *out |= static_cast<unsigned long>(((reply & 0xFF) << 8) | (reply >> 8));
    // Frame bytes 00+C, 00: bits 31-16.
    st = SPI_Zugriff(static_cast<unsigned short>(c), &reply);
    if (st != KELSUP_OK) return st;
    if (out) *out |= static_cast<unsigned long>(((reply & 0xFF) << 8) | (reply >> 8)) << 16;
    return KELSUP_OK;
}

// Reads one register count times, not a run of addresses. The lock is taken anew for each value,
// so other operations may come in between; a failure leaves the later elements of out untouched.
unsigned long CKelsup::ReadBurst(unsigned char reg, unsigned long* out, unsigned int count, unsigned char channel)
{
    if (static_cast<int>(count) <= 0) return KELSUP_ERR_READ;
    unsigned long st = KELSUP_OK;
    for (unsigned int i = 0; i < count && st == KELSUP_OK; ++i) st = ReadRegister32(reg, out ? &out[i] : nullptr, channel);
    return st;
}

unsigned long CKelsup::ReadListRegister(unsigned char* regs, unsigned int n, unsigned long* out, unsigned char channel)
{
    // The count is tested before the pointer, so n = 0 with null regs gives KELSUP_ERR_READ.
    if (static_cast<int>(n) <= 0) return KELSUP_ERR_READ;
    if (!regs) return KELSUP_ERR_INVALID_PARAMETER;
    unsigned long st = KELSUP_OK;
    for (unsigned int i = 0; i < n && st == KELSUP_OK; ++i) st = ReadRegister32(regs[i], out ? &out[i] : nullptr, channel);
    return st;
}

void CKelsup::GetErrorDescription(unsigned long code, char* buffer, unsigned long size)
{
    const char* text = nullptr;
    switch (code) {
    case KELSUP_OK: text = "No error\r\n"; break;
    case KELSUP_ERR_NOT_FOUND: text = "No device with the specified device name found.\r\n"; break;
    case KELSUP_ERR_NOT_OPEN: text = "No device open.\r\n"; break;
    case KELSUP_ERR_INVALID_PARAMETER: text = "Invalid Parameter.\r\n"; break;
    case KELSUP_ERR_READ: text = "Error while reading data.\r\n"; break;
    case KELSUP_ERR_WRITE: text = "Error while writing data.\r\n"; break;
    default: return;  // not ours: the buffer stays as it was
    }
    if (!buffer || size == 0) return;
    const size_t len = std::strlen(text);
    // Text that does not fit is dropped whole: the 10 characters for KELSUP_OK need a size of 11,
    // and with 10 the buffer gets an empty string.
    if (len + 1 > size) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, text, len + 1);
}

extern "C" CKelsup* Create_CKelsup_Instance() { return new (std::nothrow) CKelsup(); }

extern "C" HRESULT WINAPI DllGetVersion(DLLVERSIONINFO* info)
{
    if (!info || info->cbSize != sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
    HMODULE module = GetModuleHandleA("Kelsup");
    if (!module) return E_UNEXPECTED;
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16) /* RT_VERSION */);
    if (!res) return E_UNEXPECTED;
    const DWORD size = SizeofResource(module, res);
    HGLOBAL loaded = LoadResource(module, res);
    if (!loaded) return E_UNEXPECTED;
    const unsigned char* p = static_cast<const unsigned char*>(LockResource(loaded));
    if (!p) return E_UNEXPECTED;
    // Looks for the VS_FIXEDFILEINFO signature in steps of four bytes instead of parsing the
    // version block; the bound keeps the 16 bytes used from there inside the resource.
    for (DWORD off = 0; off + 16 <= size; off += 4) {
        DWORD sig;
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

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
