// Serial port transport of the COM adapter library: the port opened for
// overlapped I/O with fixed line settings, 3-byte frames straight to the port.
// Part of Kelsup's public header only because CKelsup holds a CSerial by value.
#pragma once

#include <windows.h>

// Byte ring with all-or-nothing writes. Kelsup never gives it storage.
class CRingBuffer {
public:
    CRingBuffer();
    virtual ~CRingBuffer();

    int Write(const unsigned char* data, unsigned long n);  // 1 when all n bytes fit, else 0 (nothing written)
    unsigned long Read(unsigned char* data, unsigned long n);
    unsigned long Count();
    void Clear();
    void Release();  // clears and frees the storage

    CRITICAL_SECTION m_cs;
    unsigned char* m_pData;
    unsigned long m_nCapacity;
    unsigned long m_nWritePos;
    unsigned long m_nReadPos;
    unsigned long m_nCount;

private:
    CRingBuffer(const CRingBuffer&);
    CRingBuffer& operator=(const CRingBuffer&);
};

class CSerial {
public:
    enum EBAUDRATE {
        EBaud110 = 110, EBaud300 = 300, EBaud600 = 600, EBaud1200 = 1200, EBaud2400 = 2400,
        EBaud4800 = 4800, EBaud9600 = 9600, EBaud14400 = 14400, EBaud19200 = 19200, EBaud38400 = 38400,
        EBaud57600 = 57600, EBaud115200 = 115200
    };

    // Results of the port operations (inside Kelsup only); other values are Windows errors.
    enum {
        SER_OK = 0,
        SER_ALREADY_OPEN = 0xCC0001,
        SER_CANNOT_OPEN = 0xCC0002,
        SER_NOT_OPEN = 0xCC0004,
        SER_SETTINGS_REFUSED = 0xCC0020,
        SER_WRITE_RING_FULL = 0xCC0400
    };

    CSerial();
    virtual ~CSerial();
    virtual void EmptyHook1(unsigned long a);
    virtual void EmptyHook2(unsigned long a, unsigned long b);
    virtual void EmptyHook2(unsigned long a, void* b);

    unsigned long Open(unsigned long port, EBAUDRATE baud);
    void Close();
    unsigned long SetupPort(EBAUDRATE baud);
    unsigned long WriteFrame(const unsigned char* frame);
    unsigned long ReadFrame(unsigned char* frame, unsigned long* count);
    BOOL Purge();

    DWORD m_dwLastResult;        // cleared by the constructor and a successful open
    DWORD m_dwBaudRate;          // line settings as last applied
    BYTE m_byDataBits;
    DWORD m_dwParity;
    DWORD m_dwStopBits;
    DWORD m_dwHandshake;
    DWORD m_dwReadTimeout;       // ms
    DWORD m_dwReserved;          // 1
    DWORD m_dwRxBufferSize;
    DWORD m_dwTxQueueSize;
    BOOL m_bOpen;
    OVERLAPPED m_ovWrite;
    OVERLAPPED m_ovWait;
    OVERLAPPED m_ovRead;
    HANDLE m_hEventThread;       // the buffered mode's event thread: never created
    HANDLE m_hStopEvent;
    DWORD m_dwThreadWord;
    CRingBuffer m_ReadRing;
    CRingBuffer m_WriteRing;
    DCB m_dcbSaved;              // the port's settings before the open, restored on close
    DWORD m_dwPort;
    HANDLE m_hPort;
    BOOL m_bBuffered;
    DWORD m_dwWriteRingCapacity;

private:
    CSerial(const CSerial&);
    CSerial& operator=(const CSerial&);
};
