/*
 * Drives a COM port with blocking three-byte transfers on a handle opened for overlapped I/O. Open
 * creates the handle, has SetupPort save the old line settings and apply new ones, and sets
 * m_bOpen last; WriteFrame and ReadFrame refuse to run before that. Close puts the saved settings
 * back and leaves the object ready for another Open. CSerial takes no lock for its handle and
 * OVERLAPPED members, so callers must run its operations one at a time. The ring buffers carry no
 * frame data here; WriteFrame just asks one for its fill.
 */
#include "Serial.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// CRingBuffer

CRingBuffer::CRingBuffer() : m_pData(nullptr), m_nCapacity(0), m_nWritePos(0), m_nReadPos(0), m_nCount(0)
{
    InitializeCriticalSection(&m_cs);
}

CRingBuffer::~CRingBuffer()
{
    Release();
    DeleteCriticalSection(&m_cs);
}

int CRingBuffer::Write(const unsigned char* data, unsigned long n)
{
    EnterCriticalSection(&m_cs);
    int ok = 0;
    // Subtracting instead of adding keeps the test from overflowing: with capacity 8 and 6 held, 3
    // bytes exceed the 2 free and nothing is stored.
    if (m_pData && data && n <= m_nCapacity - m_nCount) {
        for (unsigned long i = 0; i < n; ++i) {
            m_pData[m_nWritePos] = data[i];
            if (++m_nWritePos == m_nCapacity) m_nWritePos = 0;
        }
        // The count tells full from empty, since the two positions are equal in either case.
        m_nCount += n;
        ok = 1;
    }
    LeaveCriticalSection(&m_cs);
    return ok;
}

unsigned long CRingBuffer::Read(unsigned char* data, unsigned long n)
{
    EnterCriticalSection(&m_cs);
    unsigned long k = 0;
    if (m_pData && data) {
        k = n < m_nCount ? n : m_nCount;
        for (unsigned long i = 0; i < k; ++i) {
            data[i] = m_pData[m_nReadPos];
            if (++m_nReadPos == m_nCapacity) m_nReadPos = 0;
        }
        m_nCount -= k;
    }
    LeaveCriticalSection(&m_cs);
    return k;
}

unsigned long CRingBuffer::Count()
{
    EnterCriticalSection(&m_cs);
    const unsigned long n = m_nCount;
    LeaveCriticalSection(&m_cs);
    return n;
}

void CRingBuffer::Clear()
{
    EnterCriticalSection(&m_cs);
    m_nWritePos = m_nReadPos = m_nCount = 0;
    LeaveCriticalSection(&m_cs);
}

void CRingBuffer::Release()
{
    EnterCriticalSection(&m_cs);
    // delete[] accepts null, so Release may run repeatedly; afterwards Write and Read return 0
    // because m_pData is null.
    delete[] m_pData;
    m_pData = nullptr;
    m_nCapacity = 0;
    m_nWritePos = m_nReadPos = m_nCount = 0;
    LeaveCriticalSection(&m_cs);
}

// ---------------------------------------------------------------------------
// CSerial

CSerial::CSerial()
    : m_dwLastResult(0), m_dwBaudRate(0), m_byDataBits(0), m_dwParity(0), m_dwStopBits(0), m_dwHandshake(0),
      m_dwReadTimeout(1000), m_dwReserved(1), m_dwRxBufferSize(100), m_dwTxQueueSize(0), m_bOpen(FALSE),
      m_hEventThread(nullptr), m_hStopEvent(nullptr), m_dwThreadWord(0), m_dwPort(0), m_hPort(nullptr),
      m_bBuffered(TRUE), m_dwWriteRingCapacity(0)
{
    std::memset(&m_ovWrite, 0, sizeof m_ovWrite);
    std::memset(&m_ovWait, 0, sizeof m_ovWait);
    std::memset(&m_ovRead, 0, sizeof m_ovRead);
    // A DCBlength of 0 tells Close that no settings have been saved.
    std::memset(&m_dcbSaved, 0, sizeof m_dcbSaved);
}

CSerial::~CSerial() { Close(); }

void CSerial::EmptyHook1(unsigned long) {}
void CSerial::EmptyHook2(unsigned long, unsigned long) {}
void CSerial::EmptyHook2(unsigned long, void*) {}

unsigned long CSerial::Open(unsigned long port, EBAUDRATE baud)
{
    if (m_hPort) return SER_ALREADY_OPEN;
    if (port > 9999) port = 9999;
    char path[32];
    // Port names from COM10 up can be opened only with the device prefix in front.
    std::snprintf(path, sizeof path, "\\\\.\\COM%lu", port);
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        m_hPort = nullptr;
        return SER_CANNOT_OPEN;
    }
    m_hPort = h;
    // SetupPort reads both members: it works on m_hPort, and with m_bBuffered false it leaves the
    // interval timeout at 0.
    m_bBuffered = FALSE;

    unsigned long rc = SetupPort(baud);
    if (rc == SER_OK && !SetupComm(m_hPort, 256, 256)) rc = GetLastError();
    if (rc == SER_OK && !SetCommMask(m_hPort, 0)) {
        rc = GetLastError();
        // A failure without an error code must not pass as SER_OK, which is 0.
        if (rc == 0) rc = SER_SETTINGS_REFUSED;
    }
    if (rc != SER_OK) {
        // Undoes the partial open, so the next attempt is not turned away as SER_ALREADY_OPEN.
        Close();
        return rc;
    }
    if (!m_hPort) return SER_NOT_OPEN;
    COMMPROP props;
    std::memset(&props, 0, sizeof props);
    props.wPacketLength = sizeof props;
    m_dwTxQueueSize = 0;
    if (GetCommProperties(m_hPort, &props)) m_dwTxQueueSize = props.dwMaxTxQueue;
    if (m_dwTxQueueSize == 0) m_dwTxQueueSize = 256;
    m_dwRxBufferSize = 256;
    // WriteFrame measures free space against this; at 0 it would refuse each frame as
    // SER_WRITE_RING_FULL.
    m_dwWriteRingCapacity = 256;
    m_dwPort = port;
    m_dwLastResult = 0;
    m_bOpen = TRUE;
    return SER_OK;
}

unsigned long CSerial::SetupPort(EBAUDRATE baud)
{
    DCB dcb;
    std::memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(m_hPort, &dcb)) return SER_SETTINGS_REFUSED;
    // The copy is taken before any change. dcb starts from the port's present settings, so fields
    // not set below keep their values.
    m_dcbSaved = dcb;

    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    // Frames carry arbitrary bytes: with XON/XOFF on, 0x11 and 0x13 would be taken as flow
    // control, and with fNull set zero bytes would be dropped.
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    dcb.XonLim = 50;
    dcb.XoffLim = 100;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.ErrorChar = 0;
    dcb.EofChar = 0;
    dcb.EvtChar = 0;
    if (!SetCommState(m_hPort, &dcb)) return SER_SETTINGS_REFUSED;

    COMMTIMEOUTS to;
    std::memset(&to, 0, sizeof to);
    if (m_bBuffered) to.ReadIntervalTimeout = 100;
    // A read ends with its third byte, or after 100 ms with what has come. The write timeouts stay
    // 0, so a write has no time limit.
    to.ReadTotalTimeoutConstant = 100;
    if (!SetCommTimeouts(m_hPort, &to)) return SER_SETTINGS_REFUSED;

    // Recorded after the port has accepted everything; a refusal leaves these members as they
    // were.
    m_dwBaudRate = static_cast<DWORD>(baud);
    m_byDataBits = 8;
    m_dwParity = 0;
    m_dwStopBits = 0;
    m_dwHandshake = 0;
    m_dwReadTimeout = 100;
    return SER_OK;
}

unsigned long CSerial::WriteFrame(const unsigned char* frame)
{
    if (!m_hPort || !m_bOpen) return SER_NOT_OPEN;
    const unsigned long held = m_WriteRing.Count();
    // The first test guards the unsigned subtraction in the second.
    if (held > m_dwWriteRingCapacity || m_dwWriteRingCapacity - held < 3) return SER_WRITE_RING_FULL;
    DWORD errors = 0;
    COMSTAT stat;
    ClearCommError(m_hPort, &errors, &stat);
    std::memset(&m_ovWrite, 0, sizeof m_ovWrite);
    DWORD written = 0;
    if (!WriteFile(m_hPort, frame, 3, &written, &m_ovWrite)) {
        const DWORD err = GetLastError();
        if (err != ERROR_IO_PENDING) return err;
        // m_ovWrite has no event, so the wait is on the port handle itself; that works just while
        // one operation is in flight.
        if (!GetOverlappedResult(m_hPort, &m_ovWrite, &written, TRUE)) return ERROR_IO_PENDING;
    }
    return SER_OK;
}

// count is written on SER_OK alone and can be below 3 after a timeout, so callers must check it.
unsigned long CSerial::ReadFrame(unsigned char* frame, unsigned long* count)
{
    if (!m_hPort || !m_bOpen) return SER_NOT_OPEN;
    DWORD errors = 0;
    COMSTAT stat;
    ClearCommError(m_hPort, &errors, &stat);
    std::memset(&m_ovRead, 0, sizeof m_ovRead);
    DWORD got = 0;
    if (!ReadFile(m_hPort, frame, 3, &got, &m_ovRead)) {
        const DWORD err = GetLastError();
        if (err != ERROR_IO_PENDING) return err;
        if (!GetOverlappedResult(m_hPort, &m_ovRead, &got, TRUE)) return GetLastError();
    } else if (!GetOverlappedResult(m_hPort, &m_ovRead, &got, FALSE)) {
        return GetLastError();
    }
    if (count) *count = got;
    return SER_OK;
}

BOOL CSerial::Purge()
{
    if (!m_hPort) return TRUE;
    const BOOL ok = PurgeComm(m_hPort, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    m_ReadRing.Clear();
    m_WriteRing.Clear();
    return ok;
}

void CSerial::Close()
{
    if (m_hStopEvent) {
        SetEvent(m_hStopEvent);
        if (m_hEventThread) WaitForSingleObject(m_hEventThread, INFINITE);
        CloseHandle(m_hStopEvent);
        m_hStopEvent = nullptr;
    }
    m_ReadRing.Release();
    m_WriteRing.Release();
    OVERLAPPED* ovs[] = {&m_ovWrite, &m_ovWait, &m_ovRead};
    for (OVERLAPPED* ov : ovs) {
        if (ov->hEvent) CloseHandle(ov->hEvent);
        // Zeroed so that a second Close, such as the destructor's after CloseDevice, does not
        // close an event handle twice.
        std::memset(ov, 0, sizeof *ov);
    }
    if (m_hPort) {
        DWORD errors = 0;
        COMSTAT stat;
        ClearCommError(m_hPort, &errors, &stat);
        if (m_dcbSaved.DCBlength == sizeof(DCB)) SetCommState(m_hPort, &m_dcbSaved);  // only settings really read
        m_dwPort = 0;
        CloseHandle(m_hPort);
        m_hPort = nullptr;
    }
    m_ReadRing.Release();
    m_WriteRing.Release();
    m_bOpen = FALSE;
}
