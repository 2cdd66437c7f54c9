// Scenario of the simulated hardware: the USB devices the driver lists, the
// chip behind each of them, the chip behind the COM adapter, and injected faults.
// The text format is described in docs/simulator.md.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "telvsim/SimChip.h"
#include "telvsim/SimMpsse.h"

namespace telvsim {

const uint32_t kAllCalls = 0xFFFFFFFFu;

struct ChipSetup {
    ChipConfig config;
    std::vector<std::pair<uint8_t, uint32_t>> fixed;   // scripted register values
    std::vector<std::pair<uint8_t, uint8_t>> eeprom;   // EEPROM bytes set before start
};

struct DeviceSetup {
    uint32_t type = 8;
    uint32_t flags = 0;
    uint32_t id = 0x04036014;
    uint32_t locId = 0;
    std::string serial;
    std::string description;
    ChipSetup chip;
    SyncBehaviour sync = SyncBehaviour::Answer;
    bool staleAfterLoopback = false;  // bytes wait in the receive queue right after 84
};

// A call window: calls number from..to (1-based, counted per function or per frame).
struct CallWindow {
    uint32_t from = 1;
    uint32_t to = kAllCalls;
    bool Contains(uint32_t n) const { return n >= from && n <= to; }
};

struct DriverFault {
    std::string function;  // D2XX function name, e.g. "FT_Open"
    uint32_t status = 4;
    CallWindow window;
};

struct ShortRead {
    uint32_t missing = 1;  // bytes withheld from each affected FT_Read
    CallWindow window;
};

enum class ComReply { Ok, BadHeader, Short, None, Late };

struct ComFault {
    ComReply reply = ComReply::Ok;
    CallWindow window;  // counted in frames answered
};

struct TimingConfig {
    bool enabled = false;
    uint32_t usbRoundTripUs = 125;  // per write/read pair
};

struct Scenario {
    std::vector<DeviceSetup> devices;
    std::vector<DriverFault> driverFaults;
    std::vector<ShortRead> shortReads;
    ChipSetup comChip;
    std::vector<ComFault> comFaults;
    TimingConfig timing;
    bool overrideCount = false;  // FT_CreateDeviceInfoList reports reportedCount instead
    uint32_t reportedCount = 0;
};

// The scenario used when none is named: one healthy single-channel USB adapter
// with a Telvan chip, and a Telvan chip behind the COM adapter.
const char* DefaultScenarioText();

// Parses scenario text. On failure returns false and describes the first
// problem with its line number in *error; *out is left untouched.
bool ParseScenario(const std::string& text, Scenario* out, std::string* error);

// Reads and parses a scenario file (at most 64 KiB).
bool LoadScenarioFile(const std::string& path, Scenario* out, std::string* error);

}  // namespace telvsim
