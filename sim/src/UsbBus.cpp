/*
 * Plays the FTDI driver API on devices built from a scenario, each with a simulated chip and an
 * MPSSE engine connected to it. A driver call first passes Enter, which logs and counts it and can
 * return an injected fault before any device is touched. Calls that take a handle then look up the
 * device with Find, and a handle is valid only from Open to Close. Written bytes go to the engine,
 * whose replies are reported by GetQueueStatus and fetched by Read.
 */
#include "telvsim/UsbBus.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace telvsim {

namespace {
const size_t kLogLimit = 200000;  // bounded: a measuring program calls the driver endlessly

std::string Num(uint64_t v) { return std::to_string(v); }
}  // namespace

UsbBus::UsbBus(const Scenario& sc)
    : m_faults(sc.driverFaults), m_shortReads(sc.shortReads), m_timing(sc.timing),
      m_overrideCount(sc.overrideCount), m_reportedCount(sc.reportedCount)
{
    for (const DeviceSetup& setup : sc.devices) {
        std::unique_ptr<Dev> d(new Dev);
        d->setup = setup;
        d->chip.reset(new SimChip(setup.chip.config));
        for (const auto& f : setup.chip.fixed) d->chip->SetFixed32(f.first, f.second);
        for (const auto& e : setup.chip.eeprom) d->chip->SetEeprom(e.first, e.second);
        // The engine is given a plain pointer to the chip, so the chip has to be created first.
        d->engine.reset(new SimMpsse(setup.type, d->chip.get()));
        d->engine->SetSyncBehaviour(setup.sync);
        m_devs.push_back(std::move(d));
    }
}

uint32_t UsbBus::Enter(const char* fn, const std::string& args)
{
    // At 200000 entries the older half goes, leaving 100000, and the recorded writes are emptied.
    // The call counts stay, so fault windows keep counting from the first call.
    if (m_log.size() >= kLogLimit) {
        m_log.erase(m_log.begin(), m_log.begin() + kLogLimit / 2);
        m_writes.clear();
    }
    m_log.push_back(std::string(fn) + "(" + args + ")");
    uint32_t n = 0;
    // Counted per function and starting at 1, so a fault window refers to the nth call of that one
    // function.
    for (auto& c : m_callCounts)
        if (c.first == fn) n = ++c.second;
    if (n == 0) {
        m_callCounts.emplace_back(fn, 1);
        n = 1;
    }
    // With overlapping windows the first fault in scenario order wins.
    for (const DriverFault& f : m_faults)
        if (f.function == fn && f.window.Contains(n)) return f.status;
    return kFtOk;
}

UsbBus::Dev* UsbBus::Find(uintptr_t h)
{
    // Closed devices carry handle 0, so without this check a zero handle would match the first
    // closed device.
    if (h == 0) return nullptr;
    for (auto& d : m_devs)
        if (d->handle == h) return d.get();
    return nullptr;
}

uint32_t UsbBus::CreateDeviceInfoList(uint32_t* count)
{
    // The fault check comes before the argument check, so an injected status wins even when count
    // is null.
    if (uint32_t st = Enter("FT_CreateDeviceInfoList", "")) return st;
    if (!count) return kFtInvalidParameter;
    *count = m_overrideCount ? m_reportedCount : static_cast<uint32_t>(m_devs.size());
    return kFtOk;
}

uint32_t UsbBus::GetDeviceInfoList(DeviceRecord* records, uint32_t* count)
{
    if (uint32_t st = Enter("FT_GetDeviceInfoList", "")) return st;
    if (!records || !count) return kFtInvalidParameter;
    // The count argument is only written, not taken as a capacity: records must have room for all
    // devices, whatever number the scenario makes CreateDeviceInfoList report.
    for (size_t i = 0; i < m_devs.size(); ++i) {
        const Dev& d = *m_devs[i];
        DeviceRecord r;
        std::memset(&r, 0, sizeof r);
        // Bit 0 marks a device that is currently open.
        r.flags = d.setup.flags | (d.handle ? 1u : 0u);
        r.type = d.setup.type;
        r.id = d.setup.id;
        // Without a location from the scenario, devices get distinct ones by index: 0x111, 0x121,
        // 0x131.
        r.locId = d.setup.locId ? d.setup.locId : static_cast<uint32_t>(0x0111 + 0x10 * i);
        // Copying one byte less than the field keeps the zero from the memset as terminator;
        // longer texts are cut.
        std::strncpy(r.serial, d.setup.serial.c_str(), sizeof r.serial - 1);
        std::strncpy(r.description, d.setup.description.c_str(), sizeof r.description - 1);
        r.handle = d.handle;
        records[i] = r;
    }
    *count = static_cast<uint32_t>(m_devs.size());
    return kFtOk;
}

uint32_t UsbBus::Open(int index, uintptr_t* handle)
{
    if (uint32_t st = Enter("FT_Open", Num(static_cast<uint32_t>(index)))) return st;
    if (!handle) return kFtInvalidParameter;
    if (index < 0 || static_cast<size_t>(index) >= m_devs.size()) return kFtDeviceNotFound;
    Dev& d = *m_devs[static_cast<size_t>(index)];
    // A device has one handle at a time; a second open is refused until Close.
    if (d.handle) return kFtDeviceNotOpened;
    d.handle = m_nextHandle;
    // Handles are not handed out again, so one kept after Close finds no device.
    m_nextHandle += 0x10;
    *handle = d.handle;
    return kFtOk;
}

uint32_t UsbBus::Close(uintptr_t h)
{
    if (uint32_t st = Enter("FT_Close", "")) return st;
    Dev* d = Find(h);
    if (!d) return kFtInvalidHandle;
    // The next Open finds empty queues, MPSSE mode off and the default clock.
    d->engine->Reset();
    d->handle = 0;
    return kFtOk;
}

uint32_t UsbBus::ResetDevice(uintptr_t h)
{
    if (uint32_t st = Enter("FT_ResetDevice", "")) return st;
    Dev* d = Find(h);
    if (!d) return kFtInvalidHandle;
    d->engine->Reset();
    return kFtOk;
}

uint32_t UsbBus::Purge(uintptr_t h, uint32_t mask)
{
    if (uint32_t st = Enter("FT_Purge", Num(mask))) return st;
    Dev* d = Find(h);
    if (!d) return kFtInvalidHandle;
    // Bit 0 empties the receive side, bit 1 the unparsed commands; mask 3 does both.
    d->engine->Purge((mask & 1) != 0, (mask & 2) != 0);
    return kFtOk;
}

uint32_t UsbBus::SetLatencyTimer(uintptr_t h, uint8_t ms)
{
    if (uint32_t st = Enter("FT_SetLatencyTimer", Num(ms))) return st;
    if (!Find(h)) return kFtInvalidHandle;
    // The value is range-checked but has no effect on timing.
    return ms >= 1 ? kFtOk : kFtInvalidParameter;
}

uint32_t UsbBus::SetTimeouts(uintptr_t h, uint32_t readMs, uint32_t writeMs)
{
    if (uint32_t st = Enter("FT_SetTimeouts", Num(readMs) + "," + Num(writeMs))) return st;
    return Find(h) ? kFtOk : kFtInvalidHandle;
}

uint32_t UsbBus::SetUSBParameters(uintptr_t h, uint32_t in, uint32_t out)
{
    if (uint32_t st = Enter("FT_SetUSBParameters", Num(in) + "," + Num(out))) return st;
    return Find(h) ? kFtOk : kFtInvalidHandle;
}

uint32_t UsbBus::SetFlowControl(uintptr_t h, uint16_t flow, uint8_t xon, uint8_t xoff)
{
    if (uint32_t st = Enter("FT_SetFlowControl", Num(flow) + "," + Num(xon) + "," + Num(xoff))) return st;
    return Find(h) ? kFtOk : kFtInvalidHandle;
}

uint32_t UsbBus::SetBitMode(uintptr_t h, uint8_t mask, uint8_t mode)
{
    if (uint32_t st = Enter("FT_SetBitMode", Num(mask) + "," + Num(mode))) return st;
    Dev* d = Find(h);
    if (!d) return kFtInvalidHandle;
    const uint32_t t = d->setup.type;
    // Types without MPSSE support are refused here, before the engine changes mode.
    if (mode == 0x02 && !(t == 4 || t == 6 || t == 7 || t == 8)) return kFtInvalidParameter;
    d->engine->SetBitMode(mask, mode);
    return kFtOk;
}

uint32_t UsbBus::Write(uintptr_t h, const uint8_t* data, uint32_t n, uint32_t* written)
{
    if (uint32_t st = Enter("FT_Write", Num(n))) return st;
    Dev* d = Find(h);
    if (!d) return kFtInvalidHandle;
    if (!data || !written) return kFtInvalidParameter;
    m_writes.emplace_back(data, data + n);
    d->engine->Write(data, n);
    // Leaves one stray byte in the receive queue. Only a write of exactly this one byte triggers
    // it, not the same opcode inside a longer write.
    if (d->setup.staleAfterLoopback && n == 1 && data[0] == 0x84) d->engine->InjectReceived({0x00});
    *written = n;
    return kFtOk;
}

uint32_t UsbBus::GetQueueStatus(uintptr_t h, uint32_t* available)
{
    if (uint32_t st = Enter("FT_GetQueueStatus", "")) return st;
    Dev* d = Find(h);
    if (!d) return kFtInvalidHandle;
    if (!available) return kFtInvalidParameter;
    *available = static_cast<uint32_t>(d->engine->Available());
    return kFtOk;
}

uint32_t UsbBus::Read(uintptr_t h, uint8_t* data, uint32_t n, uint32_t* received)
{
    if (uint32_t st = Enter("FT_Read", Num(n))) return st;
    // Counts reads over all devices and, unlike the count in Enter, leaves out calls that ended in
    // an injected fault.
    ++m_readCalls;
    Dev* d = Find(h);
    if (!d) return kFtInvalidHandle;
    if (!data || !received) return kFtInvalidParameter;
    // Matching short reads add up and stop at 0: asking for 4 with 1 and 2 missing fetches 1. The
    // bytes held back stay queued for a later read.
    uint32_t want = n;
    for (const ShortRead& s : m_shortReads)
        if (s.window.Contains(m_readCalls)) want = want > s.missing ? want - s.missing : 0;
    if (m_timing.enabled) {
        // One USB round trip plus the time the bytes took on the SPI wire.
        const uint64_t bits = d->engine->BitsClocked() - d->bitsAtLastRead;
        // At a 1 MHz clock, 32 bits add 32 microseconds to the round trip.
        const double us = m_timing.usbRoundTripUs + bits * 1.0e6 / d->engine->SpiClockHz();
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(us)));
    }
    // Updated even with timing off, so each read is charged only for bits clocked since the one
    // before.
    d->bitsAtLastRead = d->engine->BitsClocked();
    *received = static_cast<uint32_t>(d->engine->Read(data, want));
    return kFtOk;
}

}  // namespace telvsim
