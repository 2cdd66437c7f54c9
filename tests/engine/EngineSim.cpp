/*
 * Connects the engine tests to the simulated driver and builds the SPI words they expect. A test
 * usually resets the global model, loads a scenario, opens the device by serial number, clears the
 * log and then compares the chip's words or a count of driver calls with lists joined by Append.
 * The model is one global object that outlives a test, so it has to be brought back to a known
 * closed state before the next one.
 */
#include "EngineSim.h"

#include <sstream>

void LoadSimScenario(const std::string& text)
{
    char err[256] = "";
    ASSERT_EQ(1, TelvSim_LoadScenario(text.c_str(), err, sizeof(err))) << err;
}

std::vector<unsigned short> ChipWords(unsigned dev)
{
    // Asked without a buffer, the simulator gives the number of words, which sizes the vector for
    // the second call.
    const unsigned n = TelvSim_GetChipWords(dev, nullptr, 0);
    std::vector<unsigned short> w(n);
    if (n)
        TelvSim_GetChipWords(dev, w.data(), n);
    return w;
}

unsigned DriverWriteCalls()
{
    return DriverCalls("FT_Write");
}

unsigned DriverCalls(const char* function)
{
    // The bracket ends the name, so counting "FT_Write" does not also count a function whose name
    // merely begins that way.
    const std::string prefix = std::string(function) + "(";
    const unsigned n = TelvSim_GetCallLog(nullptr, 0);
    // One character more than the log's length leaves room for the terminating zero, which the
    // resize drops again.
    std::string s(n + 1, '\0');
    TelvSim_GetCallLog(&s[0], n + 1);
    s.resize(n);
    std::istringstream in(s);
    std::string line;
    unsigned writes = 0;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            ++writes;
    return writes;
}

void ResetModelForUsb()
{
    CTelvModell& m = g_TelvModell;
    if (m.m_pQuorvel && m.m_pQuorvel->IsDeviceOpen())
        m.m_pQuorvel->CloseDevice();
    m.FreeDeviceList();
    if (!m.m_pQuorvel || !m.m_pKelsup)
    {
        ASSERT_EQ(0u, LoadAdapterLibraries());
    }
    m.m_nInterfaceType = TELV_INTERFACE_USB;
    m.m_nAdapterKind = TELV_ADAPTER_NONE;
    m.m_wClockDivisor = 2;
    m.m_byWaitAfterRd0 = 22;
    m.m_bySpiHwa = 255;
    m.m_byComPort = 255;
    m.SetSelectedSerial(nullptr);
}

void OpenUsbDevice(const char* serial)
{
    CTelvModell& m = g_TelvModell;
    ASSERT_EQ(0u, CreateAdapterDeviceList());
    m.SetSelectedSerial(serial);
    ASSERT_EQ(0u, m.m_pQuorvel->OpenBySN(m.m_pszSelectedSerial, &m.m_DevList, m.m_wClockDivisor, 8));
    ASSERT_EQ(0u, m.m_pQuorvel->WriteRegister8(0x0B, 0x20, 255));
    ASSERT_TRUE(IsAdapterOpen());
}

void CloseModelAdapter()
{
    if (IsAdapterOpen())
        CloseAdapter();
}

std::vector<unsigned short> Write8Words(unsigned char reg, unsigned char value)
{
    return {static_cast<unsigned short>(0x8000 | reg), static_cast<unsigned short>(0xA000 | value)};
}

std::vector<unsigned short> Write32Words(unsigned char reg, unsigned long value)
{
    std::vector<unsigned short> w;
    // Low byte first, at rising addresses: 0x00040099 at 0x20 sends 0x99 to 0x20, 0x00 to 0x21,
    // 0x04 to 0x22 and 0x00 to 0x23.
    for (int i = 0; i < 4; ++i)
        Append(w, Write8Words(static_cast<unsigned char>(reg + i), static_cast<unsigned char>(value >> (8 * i))));
    return w;
}

std::vector<unsigned short> Read32Words(unsigned char reg)
{
    return {static_cast<unsigned short>(0xC000 | reg), 0xE000, 0x0000};
}

void Append(std::vector<unsigned short>& to, const std::vector<unsigned short>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}
