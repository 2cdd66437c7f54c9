// Benchmarks on the simulated adapter: loads a scenario with one USB-to-SPI device of
// serial number "BENCH" (plus the given lines) and opens it through the device model as
// the user interface does. False (with a note printed) when that fails.
#pragma once

#include <cstdio>
#include <string>

#include "TelvModell.h"
#include "telv_ftd2xx.h"

inline bool OpenSimulatedBenchAdapter(const std::string& extraScenario)
{
    char err[256] = "";
    const std::string scenario =
        "device type=8 serial=BENCH desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n" + extraScenario;
    if (!TelvSim_LoadScenario(scenario.c_str(), err, sizeof(err))) {
        std::printf("scenario refused: %s\n", err);
        return false;
    }
    if (LoadAdapterLibraries() != 0)
        std::printf("note: not every adapter library loaded\n");
    CTelvModell& m = g_TelvModell;
    m.m_nInterfaceType = TELV_INTERFACE_USB;
    m.m_bySpiHwa = 255;
    m.m_byWaitAfterRd0 = 22;
    if (!m.m_pQuorvel || CreateAdapterDeviceList() != 0)
        return false;
    m.SetSelectedSerial("BENCH");
    if (m.m_pQuorvel->OpenBySN(m.m_pszSelectedSerial, &m.m_DevList, 2, 8) != 0)
        return false;
    m.m_pQuorvel->WriteRegister8(0x0B, 0x20, 255);
    return true;
}
