// The device model: the program's single point of access to the chip. It owns both
// adapter objects and their libraries, keeps the device list, the selected device
// and the transfer settings, and routes every register access to the adapter of
// the configured interface kind.
#pragma once

#include "EngineTypes.h"

#include "QUORVEL.h"
#include "Kelsup.h"

// One COM port of the port scan.
struct _STRUCT_COMPORT_ENTRY
{
    int bExists;
    int bBusy;
    char szName[16];
    int nPort;
};
enum { TELV_COMPORT_ENTRIES = 255 };

// USB adapter kinds found by SelectAdapter.
enum
{
    TELV_ADAPTER_NONE = 0,
    TELV_ADAPTER_USB_TO_SPI = 1,      // dual channel "USB to SPI"
    TELV_ADAPTER_KAVRION = 2,         // dual channel Kavrion
    TELV_ADAPTER_DULMEC = 3,          // single channel Dulmec
    TELV_ADAPTER_USB_TO_SPI_V2 = 4    // "USB to SPI (Ver.2)"
};

class CTelvModell
{
public:
    CTelvModell();
    virtual ~CTelvModell();
    CTelvModell(const CTelvModell&) = delete;
    CTelvModell& operator=(const CTelvModell&) = delete;

    // Stores a copy of the selected device's serial number; m_pszSelectedSerial
    // then points at the copy, which outlives any rescan of the device list.
    void SetSelectedSerial(const char* serial);

    // Frees the device list by the kind that built it.
    void FreeDeviceList();
    // Destroys both adapter objects and unloads both libraries.
    void ReleaseAdapters();

    int m_nInterfaceType;             // 0 USB, 1 COM
    int m_nAdapterKind;               // TELV_ADAPTER_*
    CQUORVEL* m_pQuorvel;
    CKelsup* m_pKelsup;
    HMODULE m_hQuorvelLib;
    HMODULE m_hKelsupLib;
    _QUORVEL_DEVLIST m_DevList;
    char* m_pszSelectedSerial;        // the selected USB device's serial number
    unsigned short m_wClockDivisor;   // "SPI_ClockDivisor"
    unsigned char m_byWaitAfterRd0;   // "SPI_WaitAfterRD0"
    unsigned char m_bySpiHwa;         // "SPI_HWA": channel byte of every access
    unsigned char m_byComPort;        // "ComPort"

    enum { LIST_NONE = -1 };
    int m_nDevListKind;               // interface kind that built m_DevList, or LIST_NONE
    char m_szSelectedSerial[16];
};

extern CTelvModell g_TelvModell;

unsigned long LoadAdapterLibraries();
// The same with the library file names given (LoadAdapterLibraries uses
// "quorvellib.dll" and "Kelsup.dll").
unsigned long LoadAdapterLibrariesFrom(const char* usbLibrary, const char* comLibrary);
unsigned long CreateAdapterDeviceList();
int SelectAdapter(unsigned short index);
unsigned long CloseAdapter();
bool IsAdapterOpen();
unsigned long AdapterWriteRegister8(unsigned char reg, unsigned char value);
unsigned long AdapterWriteRegister16(unsigned char reg, unsigned short value);
unsigned long AdapterWriteRegister32(unsigned char reg, unsigned long value);
unsigned long AdapterReadRegister32(unsigned char reg, unsigned long* out);
int ProbeChipType();
int EnumerateComPorts(_STRUCT_COMPORT_ENTRY* entries);

// EEPROM access through registers 0x20 (access word) and 0x22 (access mode).
unsigned long WriteEeprom(int address, int count, const unsigned char* bytes);
unsigned long ReadEeprom(int address, int count, unsigned char* bytes);
// The configuration image's read: count bytes from EEPROM address 12.
unsigned long ReadEeprom(int count, unsigned char* bytes);

// Reads *count raw records (one list read of the seven measurement registers each);
// *count returns the number produced.
unsigned long ReadValueList(_STRUCT_FPGAVALUES* records, int* count);

// EEPROM address of the configuration image, and its size.
enum { TELV_EEPROM_IMAGE_ADDRESS = 12, TELV_EEPROM_IMAGE_SIZE = 18 };
