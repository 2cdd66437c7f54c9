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
    // Return at once with what is there, else wait for the first byte. Wine 8 does not end
    // this read when the first byte arrives: it returns only when the whole constant has run
    // out, so the constant is added to every answer. At 20 ms the adapter's round trip took
    // 20-40 ms (measured over 200 frames) and, on a loaded machine, now and then passed the
    // library's 100 ms read time-out; at 5 ms every round trip measured stays below 20 ms.
    to.ReadIntervalTimeout = MAXDWORD;
    to.ReadTotalTimeoutMultiplier = MAXDWORD;
    to.ReadTotalTimeoutConstant = 5;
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
        const unsigned lateMs = responder->TakeReplyDelayMs();
        if (cs) LeaveCriticalSection(cs);
        if (lateMs != 0) Sleep(lateMs);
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
