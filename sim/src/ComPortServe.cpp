#include <windows.h>

#include <string>

#include "telvsim/ComResponder.h"

namespace telvsim {

unsigned long ServeComPort(const char* port, ComResponder* responder, volatile long* stop, void* criticalSection,
                           void* readyEvent)
{
    std::string path = port;
    if (path.compare(0, 4, "\\\\.\\") != 0) path = "\\\\.\\" + path;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    DCB dcb;
    ZeroMemory(&dcb, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    GetCommState(h, &dcb);
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = FALSE;
    dcb.fOutX = dcb.fInX = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    SetCommState(h, &dcb);
    COMMTIMEOUTS to;
    ZeroMemory(&to, sizeof to);
    to.ReadIntervalTimeout = MAXDWORD;  // return at once with what is there ...
    to.ReadTotalTimeoutMultiplier = MAXDWORD;
    to.ReadTotalTimeoutConstant = 20;   // ... or after 20 ms for the first byte
    SetCommTimeouts(h, &to);
    PurgeComm(h, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    if (readyEvent) SetEvent(static_cast<HANDLE>(readyEvent));
    CRITICAL_SECTION* cs = static_cast<CRITICAL_SECTION*>(criticalSection);
    unsigned long rc = 0;
    std::vector<uint8_t> reply;
    while (!*stop) {
        uint8_t buf[256];
        DWORD got = 0;
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            rc = GetLastError();
            break;
        }
        if (got == 0) continue;
        reply.clear();
        if (cs) EnterCriticalSection(cs);
        responder->Receive(buf, got, &reply);
        if (cs) LeaveCriticalSection(cs);
        size_t off = 0;
        while (off < reply.size()) {
            DWORD put = 0;
            if (!WriteFile(h, reply.data() + off, static_cast<DWORD>(reply.size() - off), &put, nullptr)) {
                rc = GetLastError();
                break;
            }
            off += put;
        }
        if (rc) break;
    }
    CloseHandle(h);
    return rc;
}

}  // namespace telvsim
