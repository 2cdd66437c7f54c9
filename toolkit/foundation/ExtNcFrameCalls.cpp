// Skinned non-client frames: the monitor lookup for the maximised size and placement.
#include "ExtPaintManagerNcFrame.h"

#include "ExtPaintManager.h"

namespace {

// Finds the monitor and work rectangles around a given rectangle: it begins with the primary
// screen's values and replaces them with those of the nearest monitor when user32 has the
// multi-monitor functions and the lookup succeeds.
typedef HMONITOR(WINAPI* PFN_NCCALLS_MONITOR_FROM_RECT)(LPCRECT, DWORD);
typedef BOOL(WINAPI* PFN_NCCALLS_GET_MONITOR_INFO)(HMONITOR, LPMONITORINFO);

} // namespace

void ExtNcFrameMonitorArea(const RECT& rcAround, RECT& rcMonitor, RECT& rcWorkArea)
{
    ::SetRect(&rcMonitor, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWorkArea, 0))
        rcWorkArea = rcMonitor;
    HMODULE hUser = ::GetModuleHandleA("user32.dll");
    if (hUser == nullptr)
        return;
    PFN_NCCALLS_MONITOR_FROM_RECT pfnFromRect = reinterpret_cast<PFN_NCCALLS_MONITOR_FROM_RECT>(
        reinterpret_cast<void*>(::GetProcAddress(hUser, "MonitorFromRect")));
    PFN_NCCALLS_GET_MONITOR_INFO pfnInfo = reinterpret_cast<PFN_NCCALLS_GET_MONITOR_INFO>(
        reinterpret_cast<void*>(::GetProcAddress(hUser, "GetMonitorInfoA")));
    // Returning early still leaves both outputs usable, because they were filled from the primary
    // screen first. They are replaced together at the end, so the two rectangles describe the same
    // monitor.
    if (pfnFromRect == nullptr || pfnInfo == nullptr)
        return;
    HMONITOR hMonitor = pfnFromRect(&rcAround, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    if (hMonitor == nullptr || !pfnInfo(hMonitor, &mi))
        return;
    rcMonitor = mi.rcMonitor;
    rcWorkArea = mi.rcWork;
}
