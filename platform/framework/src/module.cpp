// Module state shared by the whole program: instance and resource handles, diagnostics.
#include <framework/fwdefs.h>

namespace {
HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hResource = nullptr;
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    if (g_hInstance == nullptr)
        g_hInstance = GetModuleHandleA(nullptr);
    return g_hInstance;
}

void AFXAPI AfxSetInstanceHandle(HINSTANCE hInst) { g_hInstance = hInst; }

HINSTANCE AFXAPI AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }

void AFXAPI AfxSetResourceHandle(HINSTANCE hInst) { g_hResource = hInst; }

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType)
{
    // The current resource module first, then the program itself.
    HINSTANCE h = AfxGetResourceHandle();
    if (FindResourceA(h, lpszName, lpszType) != nullptr)
        return h;
    HINSTANCE hApp = AfxGetInstanceHandle();
    if (hApp != h && FindResourceA(hApp, lpszName, lpszType) != nullptr)
        return hApp;
    return h;
}

void AFX_CDECL FwTrace(const char* fmt, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    OutputDebugStringA(buf);
}

void AFXAPI FwAssertFailed(const char* expr, const char* file, int line)
{
    FwTrace("Assertion failed: %s (%s:%d)\n", expr, file, line);
}
