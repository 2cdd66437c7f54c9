// Stand-in for the FTDI D2XX driver library: the same entry points, ordinals
// and status values, answered by the simulated devices of the current scenario.
// Exports come from ftd2xx.def alone, so only the undecorated names appear.
#define TELV_FTD2XX_API
#include "telv_ftd2xx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "telvsim/UsbBus.h"

// Forwards the FT_ calls to one simulated bus shared by the whole process. A call takes the lock,
// reaches the bus through Bus(), which builds it on first use, and copies results to the caller
// only on FT_OK. The TelvSim_ functions work under the same lock on the same bus: they replace it,
// read its logs, or reach the chips and engines behind it.
static_assert(sizeof(FT_DEVICE_LIST_INFO_NODE) == 100, "device-list record is 100 bytes");
// Only sizes are compared, so a field moved in one record must be moved in the other too. The 100
// bytes are 4 * 4 + 16 + 64 + 4 and need a 4-byte handle; with 8-byte pointers the record has 104
// and the build stops.
static_assert(sizeof(telvsim::DeviceRecord) == sizeof(FT_DEVICE_LIST_INFO_NODE), "same record layout");

namespace {

CRITICAL_SECTION g_lock;
std::unique_ptr<telvsim::UsbBus> g_bus;

// Holds g_lock until the end of the scope, early returns included; declare it before the first use
// of the bus.
class Guard {
public:
    Guard() { EnterCriticalSection(&g_lock); }
    ~Guard() { LeaveCriticalSection(&g_lock); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

// The scenario named by TELV_SIM_SCENARIO, or the default one. A scenario that
// cannot be read leaves the bus without devices, so the problem shows instead
// of a silently substituted default.
telvsim::UsbBus& Bus()
{
    // The caller must hold g_lock, since test and creation are separate steps. The environment
    // variable is read only here, so a scenario loaded earlier through TelvSim_LoadScenario keeps
    // it from being consulted.
    if (!g_bus) {
        telvsim::Scenario sc;
        std::string err;
        const char* path = std::getenv("TELV_SIM_SCENARIO");
        const bool ok = (path && *path) ? telvsim::LoadScenarioFile(path, &sc, &err)
                                        : telvsim::ParseScenario(telvsim::DefaultScenarioText(), &sc, &err);
        if (!ok) {
            const std::string msg = "ftd2xx (simulated): " + err + "\n";
            OutputDebugStringA(msg.c_str());
            std::fputs(msg.c_str(), stderr);
            sc = telvsim::Scenario();
        }
        g_bus.reset(new telvsim::UsbBus(sc));
    }
    return *g_bus;
}

// The handle is a number carried in a pointer type; it is converted here, never dereferenced.
uintptr_t H(FT_HANDLE h) { return reinterpret_cast<uintptr_t>(h); }

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // reserved is null when the DLL is unloaded and non-null when the process ends; only an unload
    // cleans up here, the bus before the lock.
    if (reason == DLL_PROCESS_ATTACH) {
        InitializeCriticalSection(&g_lock);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        g_bus.reset();
        DeleteCriticalSection(&g_lock);
    }
    return TRUE;
}

extern "C" {

FT_STATUS WINAPI FT_CreateDeviceInfoList(LPDWORD lpdwNumDevs)
{
    Guard g;
    uint32_t n = 0;
    // A null pointer is passed on as null so that the bus chooses the status. The store below
    // relies on the bus never answering FT_OK to null; on any other status the caller's variable
    // stays untouched.
    const FT_STATUS st = Bus().CreateDeviceInfoList(lpdwNumDevs ? &n : nullptr);
    if (st == FT_OK) *lpdwNumDevs = n;
    return st;
}

FT_STATUS WINAPI FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* pDest, LPDWORD lpdwNumDevs)
{
    Guard g;
    uint32_t n = 0;
    // No capacity is passed along, so the caller's array must have room for the records the bus
    // writes.
    const FT_STATUS st = Bus().GetDeviceInfoList(reinterpret_cast<telvsim::DeviceRecord*>(pDest),
                                                 lpdwNumDevs ? &n : nullptr);
    if (st == FT_OK) *lpdwNumDevs = n;
    return st;
}

FT_STATUS WINAPI FT_Open(int deviceNumber, FT_HANDLE* pHandle)
{
    Guard g;
    uintptr_t h = 0;
    const FT_STATUS st = Bus().Open(deviceNumber, pHandle ? &h : nullptr);
    if (st == FT_OK) *pHandle = reinterpret_cast<FT_HANDLE>(h);
    return st;
}

FT_STATUS WINAPI FT_Close(FT_HANDLE h) { Guard g; return Bus().Close(H(h)); }
FT_STATUS WINAPI FT_ResetDevice(FT_HANDLE h) { Guard g; return Bus().ResetDevice(H(h)); }
FT_STATUS WINAPI FT_Purge(FT_HANDLE h, ULONG mask) { Guard g; return Bus().Purge(H(h), mask); }
FT_STATUS WINAPI FT_SetLatencyTimer(FT_HANDLE h, UCHAR ms) { Guard g; return Bus().SetLatencyTimer(H(h), ms); }
FT_STATUS WINAPI FT_SetTimeouts(FT_HANDLE h, ULONG rd, ULONG wr) { Guard g; return Bus().SetTimeouts(H(h), rd, wr); }
FT_STATUS WINAPI FT_SetUSBParameters(FT_HANDLE h, ULONG in, ULONG out) { Guard g; return Bus().SetUSBParameters(H(h), in, out); }
FT_STATUS WINAPI FT_SetFlowControl(FT_HANDLE h, USHORT flow, UCHAR xon, UCHAR xoff)
{
    Guard g;
    return Bus().SetFlowControl(H(h), flow, xon, xoff);
}
FT_STATUS WINAPI FT_SetBitMode(FT_HANDLE h, UCHAR mask, UCHAR mode) { Guard g; return Bus().SetBitMode(H(h), mask, mode); }

FT_STATUS WINAPI FT_Write(FT_HANDLE h, LPVOID buffer, DWORD n, LPDWORD written)
{
    Guard g;
    uint32_t w = 0;
    const FT_STATUS st = Bus().Write(H(h), static_cast<const uint8_t*>(buffer), n, written ? &w : nullptr);
    if (st == FT_OK) *written = w;
    return st;
}

FT_STATUS WINAPI FT_GetQueueStatus(FT_HANDLE h, DWORD* rxBytes)
{
    Guard g;
    uint32_t n = 0;
    const FT_STATUS st = Bus().GetQueueStatus(H(h), rxBytes ? &n : nullptr);
    if (st == FT_OK) *rxBytes = n;
    return st;
}

FT_STATUS WINAPI FT_Read(FT_HANDLE h, LPVOID buffer, DWORD n, LPDWORD received)
{
    Guard g;
    uint32_t r = 0;
    const FT_STATUS st = Bus().Read(H(h), static_cast<uint8_t*>(buffer), n, received ? &r : nullptr);
    if (st == FT_OK) *received = r;
    return st;
}

// ---- Control interface ----

int TelvSim_LoadScenario(const char* text, char* err, unsigned errSize)
{
    // Parsed into a local before the lock is taken, so a bad scenario leaves the current bus as it
    // was.
    telvsim::Scenario sc;
    std::string e;
    if (!telvsim::ParseScenario(text ? text : telvsim::DefaultScenarioText(), &sc, &e)) {
        if (err && errSize) {
            std::strncpy(err, e.c_str(), errSize - 1);
            // strncpy adds no terminator when the text fills the space: with errSize 8, seven
            // characters are copied and this sets the eighth.
            err[errSize - 1] = '\0';
        }
        return 0;
    }
    Guard g;
    g_bus.reset(new telvsim::UsbBus(sc));
    return 1;
}

unsigned TelvSim_GetCallLog(char* buf, unsigned size)
{
    Guard g;
    std::string all;
    for (const std::string& line : Bus().CallLog()) all += line + "\n";
    if (buf && size) {
        // One byte is kept for the terminator: a log of 10 characters and size 4 give 3
        // characters, yet 10 is returned, so a caller can ask for the length first and allocate
        // one more.
        const size_t k = all.size() < size - 1 ? all.size() : size - 1;
        std::memcpy(buf, all.data(), k);
        buf[k] = '\0';
    }
    return static_cast<unsigned>(all.size());
}

void TelvSim_ClearLog(void)
{
    Guard g;
    Bus().ClearLog();
    // Accepted words are kept by the chips, not in the bus log, so each chip is cleared as well.
    for (size_t i = 0; i < Bus().DeviceCount(); ++i) Bus().Chip(i)->ClearWords();
}

unsigned TelvSim_WriteCount(void) { Guard g; return static_cast<unsigned>(Bus().Writes().size()); }

int TelvSim_GetWrite(unsigned index, unsigned char* buf, unsigned size)
{
    Guard g;
    const auto& w = Bus().Writes();
    if (index >= w.size()) return -1;
    // Copies what fits but returns the full length: 5 bytes written and size 3 give 3 bytes and
    // the result 5.
    const size_t k = w[index].size() < size ? w[index].size() : size;
    if (buf && k) std::memcpy(buf, w[index].data(), k);
    return static_cast<int>(w[index].size());
}

int TelvSim_PeekRegister(unsigned dev, unsigned reg, unsigned long* value)
{
    Guard g;
    telvsim::SimChip* c = Bus().Chip(dev);
    // The range is checked before the cast to 8 bits, which would turn register 256 into 0.
    if (!c || reg > 255 || !value) return 0;
    *value = c->Peek32(static_cast<uint8_t>(reg));
    return 1;
}

int TelvSim_SetRegister(unsigned dev, unsigned reg, unsigned long value)
{
    Guard g;
    telvsim::SimChip* c = Bus().Chip(dev);
    if (!c || reg > 255) return 0;
    c->SetFixed32(static_cast<uint8_t>(reg), value);
    return 1;
}

int TelvSim_GetEeprom(unsigned dev, unsigned addr)
{
    Guard g;
    telvsim::SimChip* c = Bus().Chip(dev);
    if (!c || addr > 255) return -1;
    return c->Eeprom(static_cast<uint8_t>(addr));
}

unsigned TelvSim_GetChipWords(unsigned dev, unsigned short* buf, unsigned max)
{
    Guard g;
    telvsim::SimChip* c = Bus().Chip(dev);
    if (!c) return 0;
    const auto& w = c->Words();
    // A null buf copies nothing and still yields the count.
    for (unsigned i = 0; buf && i < max && i < w.size(); ++i) buf[i] = w[i];
    return static_cast<unsigned>(w.size());
}

int TelvSim_InjectReceived(unsigned dev, const unsigned char* bytes, unsigned n)
{
    Guard g;
    telvsim::SimMpsse* e = Bus().Engine(dev);
    // Null bytes are accepted only with n = 0, which injects an empty block.
    if (!e || (!bytes && n)) return 0;
    e->InjectReceived(std::vector<uint8_t>(bytes, bytes + n));
    return 1;
}

}  // extern "C"
