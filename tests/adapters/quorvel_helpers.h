// Shared helpers of the USB adapter tests: scenario set-up through the
// stand-in driver's control interface, and expected MPSSE streams.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "QUORVEL.h"

using Bytes = std::vector<unsigned char>;

inline void LoadScenario(const char* text)
{
    char err[256] = "";
    ASSERT_EQ(1, TelvSim_LoadScenario(text, err, sizeof err)) << err;
}

inline std::vector<std::string> CallLog()
{
    const unsigned n = TelvSim_GetCallLog(nullptr, 0);
    std::string s(n + 1, '\0');
    TelvSim_GetCallLog(&s[0], n + 1);
    s.resize(n);
    std::vector<std::string> lines;
    std::istringstream in(s);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline Bytes WriteAt(unsigned index)
{
    const int n = TelvSim_GetWrite(index, nullptr, 0);
    if (n < 0) return Bytes();
    Bytes b(static_cast<size_t>(n));
    TelvSim_GetWrite(index, b.data(), static_cast<unsigned>(b.size()));
    return b;
}

inline Bytes LastWrite()
{
    const unsigned n = TelvSim_WriteCount();
    return n ? WriteAt(n - 1) : Bytes();
}

// Expected streams, composed from the pin commands: select 80 06 FB, clock
// 31 01 00 + two bytes, deselect 80 (low|06) FB; high port 82 v FF, after the
// transaction 82 (v|08) FF.
struct Expect {
    unsigned char low = 0x08, high = 0x00;
    Bytes b;
    Expect& HighPort() { b.insert(b.end(), {0x82, high, 0xFF}); return *this; }
    Expect& HighIdle() { b.insert(b.end(), {0x82, static_cast<unsigned char>(high | 0x08), 0xFF}); return *this; }
    Expect& Idle(unsigned n = 1)
    {
        for (unsigned i = 0; i < n; ++i) b.insert(b.end(), {0x80, static_cast<unsigned char>(low | 0x06), 0xFB});
        return *this;
    }
    Expect& Word(unsigned char x, unsigned char y)
    {
        b.insert(b.end(), {0x80, 0x06, 0xFB, 0x31, 0x01, 0x00, x, y});
        return Idle();
    }
};

inline std::string Hex(const Bytes& b)
{
    std::string s;
    char t[4];
    for (unsigned char c : b) {
        snprintf(t, sizeof t, "%02X ", c);
        s += t;
    }
    return s;
}

// A USB adapter object over the simulated device set of a scenario, with the
// device list built and, on request, device 0 opened.
class UsbAdapterTest : public ::testing::Test {
protected:
    void SetUpWith(const char* scenario, bool open)
    {
        LoadScenario(scenario);
        dev = CQUORVEL_CreateInstance();
        ASSERT_NE(nullptr, dev);
        ASSERT_EQ(0u, dev->CreateFTDIDeviceList(&list));
        if (open) {
            ASSERT_GT(list.dwNumDevs, 0u);
            ASSERT_EQ(0u, dev->OpenBySN(list.pDevInfo[0].SerialNumber, &list, 0x0005, 0x08));
        }
        TelvSim_ClearLog();
    }
    void TearDown() override
    {
        if (dev) {
            dev->DeleteFTDIDevicesList(&list);
            dev->DestroyInstance();
        }
    }
    CQUORVEL* dev = nullptr;
    _QUORVEL_DEVLIST list = {0, nullptr};
};
