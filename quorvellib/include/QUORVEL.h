// QUORVELLib: register access to the Telvan chip through a USB adapter whose
// FTDI bridge runs its MPSSE engine as SPI master (D2XX driver).
#pragma once

#include <windows.h>
#include <shlwapi.h>

#include "telv_ftd2xx.h"

#ifdef QUORVELLIB_BUILD
#define QUORVEL_API  // exports are fixed by QUORVELLib.def
#else
#define QUORVEL_API __declspec(dllimport)
#endif

// Status codes of the library; any other non-zero status is the driver's.
enum {
    QUORVEL_OK = 0,
    QUORVEL_ERR_DEVICE_LIST = 192,
    QUORVEL_ERR_ALREADY_OPEN = 193,
    QUORVEL_ERR_NOT_FOUND = 194,
    QUORVEL_ERR_NOT_OPEN = 195,
    QUORVEL_ERR_NO_MPSSE = 196,
    QUORVEL_ERR_MPSSE_SYNC = 197
};

#define QUORVEL_NO_CHANNEL 255
#define QUORVEL_MAX_READ_WAIT 72

// Device list: count and that many driver records.
struct _QUORVEL_DEVLIST {
    DWORD dwNumDevs;
    FT_DEVICE_LIST_INFO_NODE* pDevInfo;
};

class QUORVEL_API CQUORVEL {
public:
    CQUORVEL();
    CQUORVEL(const CQUORVEL& other);  // copies the pin bytes; a copy never owns the device
    CQUORVEL& operator=(const CQUORVEL& other);
    virtual ~CQUORVEL();

    void DestroyInstance();

    unsigned long CreateFTDIDeviceList(_QUORVEL_DEVLIST* list);
    void DeleteFTDIDevicesList(_QUORVEL_DEVLIST* list);
    int SearchFTDIDevice(char* serial, _QUORVEL_DEVLIST* list);
    unsigned long OpenBySN(char* serial, _QUORVEL_DEVLIST* list, unsigned short clockDivisor, unsigned char lowPins);
    unsigned long CloseDevice();
    int IsDeviceOpen();

    unsigned long WriteRegister8(unsigned char reg, unsigned char value, unsigned char channel);
    unsigned long WriteRegister16(unsigned char reg, unsigned short value, unsigned char channel);
    unsigned long WriteRegister32(unsigned char reg, unsigned long value, unsigned char channel);
    unsigned long ReadRegister32(unsigned char reg, unsigned long* out, unsigned char channel, unsigned char wait);
    unsigned long ReadBurst(unsigned char reg, unsigned long* out, unsigned int count, unsigned char channel,
                            unsigned char wait);
    unsigned long ReadListRegister(unsigned char* regs, unsigned long* out, unsigned int n, unsigned char channel,
                                   unsigned char wait);
    unsigned long ReadListBurst(unsigned char* regs, unsigned long* out, unsigned int n, unsigned int count,
                                unsigned char channel, unsigned char wait);
    unsigned long SPIAccess(unsigned short word, unsigned short* reply);

    void SetOutputPins(unsigned char pins);
    unsigned char GetOutputPins();

    void GetErrorDescription(unsigned long code, char* buffer, unsigned long size);

    // Driver handle, null while no device is open (read directly by the program).
    FT_HANDLE m_hDevice;
    // Held around every whole transaction, open and close.
    CRITICAL_SECTION m_csDevice;
    // Idle value of the low GPIO pins (0 clock, 1 data out, 2 data in, 3 chip select).
    unsigned char m_ucLowOutput;
    // Value of the eight upper GPIO pins.
    unsigned char m_ucHighOutput;

private:
    unsigned long SyncMPSSE();
};

extern "C" {
QUORVEL_API CQUORVEL* CQUORVEL_CreateInstance();
QUORVEL_API HRESULT WINAPI CQUORVEL_DllGetVersion(DLLVERSIONINFO* info);
}
