// The parts of the FTDI D2XX driver interface the USB adapter library uses,
// and the control interface of our stand-in driver for tests and the simulator.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef PVOID FT_HANDLE;
typedef ULONG FT_STATUS;

enum {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INSUFFICIENT_RESOURCES = 5,
    FT_INVALID_PARAMETER = 6
};

// Device types as the driver numbers them.
enum {
    FT_DEVICE_2232C = 4,
    FT_DEVICE_232R = 5,
    FT_DEVICE_2232H = 6,
    FT_DEVICE_4232H = 7,
    FT_DEVICE_232H = 8
};

#define FT_PURGE_RX 1
#define FT_PURGE_TX 2
#define FT_FLOW_RTS_CTS 0x0100
#define FT_BITMODE_RESET 0x00
#define FT_BITMODE_MPSSE 0x02

// The driver's device-list record: 100 bytes.
typedef struct _ft_device_list_info_node {
    ULONG Flags;
    ULONG Type;
    ULONG ID;
    DWORD LocId;
    char SerialNumber[16];
    char Description[64];
    FT_HANDLE ftHandle;
} FT_DEVICE_LIST_INFO_NODE;

#ifndef TELV_FTD2XX_API
#define TELV_FTD2XX_API __declspec(dllimport)
#endif

TELV_FTD2XX_API FT_STATUS WINAPI FT_CreateDeviceInfoList(LPDWORD lpdwNumDevs);
TELV_FTD2XX_API FT_STATUS WINAPI FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* pDest, LPDWORD lpdwNumDevs);
TELV_FTD2XX_API FT_STATUS WINAPI FT_Open(int deviceNumber, FT_HANDLE* pHandle);
TELV_FTD2XX_API FT_STATUS WINAPI FT_Close(FT_HANDLE ftHandle);
TELV_FTD2XX_API FT_STATUS WINAPI FT_ResetDevice(FT_HANDLE ftHandle);
TELV_FTD2XX_API FT_STATUS WINAPI FT_Purge(FT_HANDLE ftHandle, ULONG mask);
TELV_FTD2XX_API FT_STATUS WINAPI FT_SetLatencyTimer(FT_HANDLE ftHandle, UCHAR latency);
TELV_FTD2XX_API FT_STATUS WINAPI FT_SetTimeouts(FT_HANDLE ftHandle, ULONG readTimeout, ULONG writeTimeout);
TELV_FTD2XX_API FT_STATUS WINAPI FT_SetUSBParameters(FT_HANDLE ftHandle, ULONG inTransferSize, ULONG outTransferSize);
TELV_FTD2XX_API FT_STATUS WINAPI FT_SetFlowControl(FT_HANDLE ftHandle, USHORT flowControl, UCHAR xon, UCHAR xoff);
TELV_FTD2XX_API FT_STATUS WINAPI FT_SetBitMode(FT_HANDLE ftHandle, UCHAR mask, UCHAR mode);
TELV_FTD2XX_API FT_STATUS WINAPI FT_Write(FT_HANDLE ftHandle, LPVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten);
TELV_FTD2XX_API FT_STATUS WINAPI FT_GetQueueStatus(FT_HANDLE ftHandle, DWORD* rxBytes);
TELV_FTD2XX_API FT_STATUS WINAPI FT_Read(FT_HANDLE ftHandle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesReturned);

// ---- Stand-in only: control of the simulated hardware (not in the vendor's driver) ----
// Replaces the simulated world by the given scenario text (NULL: the default
// scenario). Returns 1, or 0 with the problem in err.
TELV_FTD2XX_API int TelvSim_LoadScenario(const char* text, char* err, unsigned errSize);
// Call log, one "FT_Name(args)" per line; returns the length of the whole log.
TELV_FTD2XX_API unsigned TelvSim_GetCallLog(char* buf, unsigned size);
TELV_FTD2XX_API void TelvSim_ClearLog(void);
TELV_FTD2XX_API unsigned TelvSim_WriteCount(void);
// Bytes of the index-th FT_Write since the last clear; returns their number, -1 if none.
TELV_FTD2XX_API int TelvSim_GetWrite(unsigned index, unsigned char* buf, unsigned size);
// Chip of device dev: value a 32-bit read would see now (no side effects), scripted values, EEPROM.
TELV_FTD2XX_API int TelvSim_PeekRegister(unsigned dev, unsigned reg, unsigned long* value);
TELV_FTD2XX_API int TelvSim_SetRegister(unsigned dev, unsigned reg, unsigned long value);
TELV_FTD2XX_API int TelvSim_GetEeprom(unsigned dev, unsigned addr);
// Words the chip of device dev accepted since the last clear; returns their number.
TELV_FTD2XX_API unsigned TelvSim_GetChipWords(unsigned dev, unsigned short* buf, unsigned max);
// Inject bytes into device dev's receive queue (stale data).
TELV_FTD2XX_API int TelvSim_InjectReceived(unsigned dev, const unsigned char* bytes, unsigned n);

#ifdef __cplusplus
}
#endif
