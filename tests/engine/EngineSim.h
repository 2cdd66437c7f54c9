// Control of the simulated hardware behind the stand-in driver, for engine tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelvModell.h"
#include "telv_ftd2xx.h"

// Replaces the simulated world; fails the test when the text is refused.
void LoadSimScenario(const std::string& text);
// Words the chip of device 0 accepted since the last clear.
std::vector<unsigned short> ChipWords(unsigned dev = 0);
// Number of FT_Write calls in the driver's call log since the last clear.
unsigned DriverWriteCalls();
// Number of calls of one driver function ("FT_Read") since the last clear.
unsigned DriverCalls(const char* function);

// Fresh device model state: libraries loaded, USB interface, no device open.
void ResetModelForUsb();
// Lists the devices and opens the one with this serial number as the user
// interface does (clock divisor 2, low pins 8, then register 0x0B = 0x20).
void OpenUsbDevice(const char* serial);
void CloseModelAdapter();

// The SPI words of register transactions with no hardware address.
std::vector<unsigned short> Write8Words(unsigned char reg, unsigned char value);
std::vector<unsigned short> Write32Words(unsigned char reg, unsigned long value);
std::vector<unsigned short> Read32Words(unsigned char reg);
void Append(std::vector<unsigned short>& to, const std::vector<unsigned short>& more);
