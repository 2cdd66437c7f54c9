// Kelsup: register access to the Telvan chip through an SPI adapter on a COM
// port. Each 16-bit SPI word travels as the frame "#", byte 1, byte 2 and is
// answered by "#" and the two bytes clocked back.
#pragma once

#include <windows.h>
#include <shlwapi.h>

#include "Serial.h"

#ifdef KELSUP_BUILD
#define KELSUP_API  // exports are fixed by Kelsup.def
#else
#define KELSUP_API __declspec(dllimport)
#endif

enum {
    KELSUP_OK = 0,
    KELSUP_ERR_NOT_FOUND = 225,
    KELSUP_ERR_NOT_OPEN = 226,
    KELSUP_ERR_INVALID_PARAMETER = 227,
    KELSUP_ERR_READ = 228,
    KELSUP_ERR_WRITE = 229
};

#define KELSUP_NO_CHANNEL 255

class KELSUP_API CKelsup {
public:
    CKelsup();
    CKelsup(const CKelsup& other);  // a copy has its own, closed port
    CKelsup& operator=(const CKelsup& other);
    virtual ~CKelsup();

    void Destroy_CKelsup_Instance();

    unsigned long OpenDevice(unsigned char comPort, CSerial::EBAUDRATE baud);
    unsigned long CloseDevice();
    int IsDeviceOpen();
    int IsDeviceConnected();

    unsigned long WriteRegister8(unsigned char reg, unsigned char value, unsigned char channel);
    unsigned long WriteRegister16(unsigned char reg, unsigned short value, unsigned char channel);
    unsigned long WriteRegister32(unsigned char reg, unsigned long value, unsigned char channel);
    unsigned long ReadRegister32(unsigned char reg, unsigned long* out, unsigned char channel);
    unsigned long ReadBurst(unsigned char reg, unsigned long* out, unsigned int count, unsigned char channel);
    unsigned long ReadListRegister(unsigned char* regs, unsigned int n, unsigned long* out, unsigned char channel);
    unsigned long SPI_Zugriff(unsigned short word, unsigned short* reply);

    void GetErrorDescription(unsigned long code, char* buffer, unsigned long size);

    CSerial m_Serial;
    CRITICAL_SECTION m_csDevice;  // a whole register operation, open and close
    CRITICAL_SECTION m_csFrame;   // one frame exchange
    // An answer did not come whole in time: it may still come, and must not be taken for the
    // next frame's.
    bool m_bAnswerOwed = false;

private:
    unsigned long Exchange(unsigned char b1, unsigned char b2, unsigned char* r1, unsigned char* r2);
    void DrainOwedAnswer();
};

extern "C" {
KELSUP_API CKelsup* Create_CKelsup_Instance();
KELSUP_API HRESULT WINAPI DllGetVersion(DLLVERSIONINFO* info);
}
