// The simulated USB side: the FTDI devices of a scenario, each with its MPSSE
// engine and chip, reached through D2XX-shaped operations. Not thread-safe;
// the driver stand-in serialises calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "telvsim/Scenario.h"
#include "telvsim/SimChip.h"
#include "telvsim/SimMpsse.h"

namespace telvsim {

// D2XX status values.
enum : uint32_t {
    kFtOk = 0,
    kFtInvalidHandle = 1,
    kFtDeviceNotFound = 2,
    kFtDeviceNotOpened = 3,
    kFtIoError = 4,
    kFtInsufficientResources = 5,
    kFtInvalidParameter = 6,
};

// Same fields as the driver's 100-byte device-list record (32-bit build).
struct DeviceRecord {
    uint32_t flags;
    uint32_t type;
    uint32_t id;
    uint32_t locId;
    char serial[16];
    char description[64];
    uintptr_t handle;
};

class UsbBus {
public:
    explicit UsbBus(const Scenario& sc);

    uint32_t CreateDeviceInfoList(uint32_t* count);
    uint32_t GetDeviceInfoList(DeviceRecord* records, uint32_t* count);
    uint32_t Open(int index, uintptr_t* handle);
    uint32_t Close(uintptr_t h);
    uint32_t ResetDevice(uintptr_t h);
    uint32_t Purge(uintptr_t h, uint32_t mask);
    uint32_t SetLatencyTimer(uintptr_t h, uint8_t ms);
    uint32_t SetTimeouts(uintptr_t h, uint32_t readMs, uint32_t writeMs);
    uint32_t SetUSBParameters(uintptr_t h, uint32_t in, uint32_t out);
    uint32_t SetFlowControl(uintptr_t h, uint16_t flow, uint8_t xon, uint8_t xoff);
    uint32_t SetBitMode(uintptr_t h, uint8_t mask, uint8_t mode);
    uint32_t Write(uintptr_t h, const uint8_t* data, uint32_t n, uint32_t* written);
    uint32_t GetQueueStatus(uintptr_t h, uint32_t* available);
    uint32_t Read(uintptr_t h, uint8_t* data, uint32_t n, uint32_t* received);

    size_t DeviceCount() const { return m_devs.size(); }
    SimChip* Chip(size_t dev) { return dev < m_devs.size() ? m_devs[dev]->chip.get() : nullptr; }
    SimMpsse* Engine(size_t dev) { return dev < m_devs.size() ? m_devs[dev]->engine.get() : nullptr; }
    bool IsOpen(size_t dev) const { return dev < m_devs.size() && m_devs[dev]->handle != 0; }

    // What the driver saw: one line per call ("FT_Purge(3)") and the bytes of every FT_Write.
    const std::vector<std::string>& CallLog() const { return m_log; }
    const std::vector<std::vector<uint8_t>>& Writes() const { return m_writes; }
    void ClearLog() { m_log.clear(); m_writes.clear(); }

private:
    struct Dev {
        DeviceSetup setup;
        std::unique_ptr<SimChip> chip;
        std::unique_ptr<SimMpsse> engine;
        uintptr_t handle = 0;
        uint64_t bitsAtLastRead = 0;
    };
    Dev* Find(uintptr_t h);
    // Logs the call and answers the injected fault for it, if any (0 = none).
    uint32_t Enter(const char* fn, const std::string& args);

    std::vector<std::unique_ptr<Dev>> m_devs;
    std::vector<DriverFault> m_faults;
    std::vector<ShortRead> m_shortReads;
    TimingConfig m_timing;
    bool m_overrideCount;
    uint32_t m_reportedCount;
    std::vector<std::pair<std::string, uint32_t>> m_callCounts;
    uint32_t m_readCalls = 0;
    uintptr_t m_nextHandle = 0x51A0;
    std::vector<std::string> m_log;
    std::vector<std::vector<uint8_t>> m_writes;
};

}  // namespace telvsim
