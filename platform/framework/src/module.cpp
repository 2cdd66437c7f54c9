// Module state shared by the whole program: instance and resource handles, diagnostics.
#include <framework/modulestate.h>

namespace {
// Constant-initialised: valid before any static constructor asks for it.
AFX_MODULE_STATE g_moduleState = {nullptr, nullptr};
}

// The call below is made for its side effect: it fills in the instance handle before the caller
// can read the structure directly.
AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState()
{
    AfxGetInstanceHandle();
    return &g_moduleState;
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    // Looked up at first use; setting the handle to null makes the next call look it up again.
    if (g_moduleState.m_hCurrentInstanceHandle == nullptr)
        g_moduleState.m_hCurrentInstanceHandle = GetModuleHandleA(nullptr);
    return g_moduleState.m_hCurrentInstanceHandle;
}

void AFXAPI AfxSetInstanceHandle(HINSTANCE hInst) { g_moduleState.m_hCurrentInstanceHandle = hInst; }

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return g_moduleState.m_hCurrentResourceHandle ? g_moduleState.m_hCurrentResourceHandle : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInst) { g_moduleState.m_hCurrentResourceHandle = hInst; }

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType)
{
    // The current resource module first, then the program itself.
    HINSTANCE h = AfxGetResourceHandle();
    if (FindResourceA(h, lpszName, lpszType) != nullptr)
        return h;
    HINSTANCE hApp = AfxGetInstanceHandle();
    if (hApp != h && FindResourceA(hApp, lpszName, lpszType) != nullptr)
        return hApp;
    // When neither module has the resource the first handle comes back, not null, so the caller
    // learns of the miss from its own load, as CMenu::LoadMenu does.
    return h;
}

void AFX_CDECL FwTrace(const char* fmt, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    // Longer text is cut to 1023 characters and a terminator.
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    OutputDebugStringA(buf);
}

void AFXAPI FwAssertFailed(const char* expr, const char* file, int line)
{
    // Traces and returns: the code after a failed assertion goes on running.
    FwTrace("Assertion failed: %s (%s:%d)\n", expr, file, line);
}
