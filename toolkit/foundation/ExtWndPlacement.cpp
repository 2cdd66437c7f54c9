// Window placement text.
#include "ExtWndPlacement.h"

#include <framework/app.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The structure is zeroed and its length set before the call, because GetWindowPlacement fails
// when length is not the structure's size. On false from the handle check wp is left untouched.
bool QueryWindowPlacement(HWND hWnd, WINDOWPLACEMENT& wp)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    std::memset(&wp, 0, sizeof(wp));
    wp.length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(hWnd, &wp) != FALSE;
}

bool ApplyWindowPlacement(HWND hWnd, const WINDOWPLACEMENT& wp)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    return ::SetWindowPlacement(hWnd, &wp) != FALSE;
}

// The normal rectangle is written, not the current one, so a window closed while maximised keeps
// its restored size: "10,20,650,500,3,0" is a maximised window (showCmd 3) that restores to 640 by
// 480. The minimised and maximised positions are not stored. Both profile keys must be non-empty
// and the window alive.
bool StoreWindowPlacementText(HWND hWnd, LPCTSTR strSection, LPCTSTR strEntry)
{
    if (strSection == nullptr || strSection[0] == '\0' || strEntry == nullptr
        || strEntry[0] == '\0' || hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    WINDOWPLACEMENT wp;
    if (!QueryWindowPlacement(hWnd, wp))
        return false;
    CString s;
    s.Format("%d,%d,%d,%d,%d,%d", static_cast<int>(wp.rcNormalPosition.left),
             static_cast<int>(wp.rcNormalPosition.top), static_cast<int>(wp.rcNormalPosition.right),
             static_cast<int>(wp.rcNormalPosition.bottom), static_cast<int>(wp.showCmd),
             static_cast<int>(wp.flags));
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileString(strSection, strEntry, s);
    return true;
}

// The numbers go into values as they are read, so after a false return the array may be partly
// overwritten and must not be used. Spaces are refused; a leading plus or minus sign is accepted.
bool ParseWindowPlacementText(LPCTSTR strText, int values[6])
{
    if (strText == nullptr)
        return false;
    const char* p = strText;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            if (*p != ',')
                return false;
            ++p;
        }
        const char* start = p;
        if (*p == '-' || *p == '+')
            ++p;
        if (*p < '0' || *p > '9')
            return false;
        long long v = 0;
        while (*p >= '0' && *p <= '9') {
            v = v * 10 + (*p - '0');
            // The limit is tested after each digit, so v cannot overflow however long the digit
            // run is. The accepted range is symmetric, -2147483647 to 2147483647.
            if (v > 0x7FFFFFFFLL)
                return false;
            ++p;
        }
        // start still points at the sign: for "-8" v is 8 and -8 is stored.
        values[i] = static_cast<int>(*start == '-' ? -v : v);
    }
    // Text after the sixth number, even a blank, makes the whole text invalid.
    return *p == '\0';
}

void ClampPlacementToWorkArea(HWND hWnd, RECT& rc)
{
    // An inverted rectangle is made empty first, so the width and height computed below are never
    // negative.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    HMONITOR hMonitor = ::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi;
    std::memset(&mi, 0, sizeof(mi));
    mi.cbSize = sizeof(mi);
    RECT rcWork;
    if (hMonitor != nullptr && ::GetMonitorInfoA(hMonitor, &mi)) {
        rcWork = mi.rcWork;
        // The normal rectangle of a top-level window is in workspace coordinates: relative
        // to the work area of the primary monitor.
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0
            && (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
            MONITORINFO miPrimary;
            std::memset(&miPrimary, 0, sizeof(miPrimary));
            miPrimary.cbSize = sizeof(miPrimary);
            const POINT origin = {0, 0};
            HMONITOR hPrimary = ::MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY);
            if (hPrimary != nullptr && ::GetMonitorInfoA(hPrimary, &miPrimary)) {
                // With a 40 pixel taskbar at the top of the primary monitor dy is 40, and a work
                // area from 40 to 1080 becomes 0 to 1040, the same coordinates as the normal
                // rectangle.
                const int dx = miPrimary.rcWork.left - miPrimary.rcMonitor.left;
                const int dy = miPrimary.rcWork.top - miPrimary.rcMonitor.top;
                ::OffsetRect(&rcWork, -dx, -dy);
            }
        }
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    }
    const int cxWork = rcWork.right - rcWork.left;
    const int cyWork = rcWork.bottom - rcWork.top;
    // Without a usable work area the position is left as it is.
    if (cxWork <= 0 || cyWork <= 0)
        return;
    int cx = rc.right - rc.left;
    int cy = rc.bottom - rc.top;
    // The size is cut before the position is corrected; only then does moving the right edge in
    // keep the left edge inside as well. In a work area from 0 to 1920, a rectangle from 1800 to
    // 2200 keeps its width of 400 and moves to 1520.
    if (cx > cxWork)
        cx = cxWork;
    if (cy > cyWork)
        cy = cyWork;
    int x = rc.left;
    int y = rc.top;
    if (x + cx > rcWork.right)
        x = rcWork.right - cx;
    if (y + cy > rcWork.bottom)
        y = rcWork.bottom - cy;
    if (x < rcWork.left)
        x = rcWork.left;
    if (y < rcWork.top)
        y = rcWork.top;
    rc.left = x;
    rc.top = y;
    rc.right = x + cx;
    rc.bottom = y + cy;
}

// True means that a stored text was found. A text that does not parse leaves the placement as it
// was, and the window is only redrawn.
bool RestoreWindowPlacementText(HWND hWnd, LPCTSTR strSection, LPCTSTR strEntry,
                                bool bForceHideWindow)
{
    if (strSection == nullptr || strSection[0] == '\0' || strEntry == nullptr
        || strEntry[0] == '\0' || hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return false;
    const CString sText = pApp->GetProfileString(strSection, strEntry, nullptr);
    if (sText.IsEmpty())
        return false;
    // The window's present placement is the starting point, so the length and the minimised and
    // maximised positions, which the text lacks, keep valid values.
    WINDOWPLACEMENT wp;
    int v[6];
    if (QueryWindowPlacement(hWnd, wp) && ParseWindowPlacementText(sText, v)) {
        wp.rcNormalPosition.left = v[0];
        wp.rcNormalPosition.top = v[1];
        wp.rcNormalPosition.right = v[2];
        wp.rcNormalPosition.bottom = v[3];
        wp.showCmd = static_cast<UINT>(v[4]);
        wp.flags = static_cast<UINT>(v[5]);
        // Replacing the stored command keeps SetWindowPlacement from showing the window while its
        // position is still restored.
        if (bForceHideWindow)
            wp.showCmd = SW_HIDE;
        // A placement stored with another monitor layout must not put the window off-screen.
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            ClampPlacementToWorkArea(hWnd, wp.rcNormalPosition);
        ApplyWindowPlacement(hWnd, wp);
    }
    ::RedrawWindow(hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    return true;
}
