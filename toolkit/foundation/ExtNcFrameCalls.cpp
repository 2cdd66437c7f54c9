// Skinned non-client frames: the records and calls by which the frame asks the current
// paint manager's NcFrame_* operations with full argument lists, and the monitor lookup.
#include "ExtPaintManagerNcFrame.h"

#include "ExtPaintManager.h"

namespace {

typedef HMONITOR(WINAPI* PFN_MONITOR_FROM_RECT)(LPCRECT, DWORD);
typedef BOOL(WINAPI* PFN_GET_MONITOR_INFO)(HMONITOR, LPMONITORINFO);

} // namespace

EXT_NCFRAME_ARGS::EXT_NCFRAME_ARGS()
    : m_dwSignature(SIGNATURE)
    , m_lParam(0)
    , m_hIcon(nullptr)
    , m_pMinMaxInfo(nullptr)
{
    ::SetRectEmpty(&m_rcHelp);
    ::SetRectEmpty(&m_rcMinimize);
    ::SetRectEmpty(&m_rcMaximize);
    ::SetRectEmpty(&m_rcClose);
}

const EXT_NCFRAME_ARGS* ExtNcFrameArgs(LPARAM lParam)
{
    // Only the frame's own calls pass a record; it lives on the caller's stack, so a
    // plain caller value is told apart by the signature behind a plausible address.
    if (lParam == 0 || (lParam & 3) != 0 || static_cast<ULONG_PTR>(lParam) < 0x10000)
        return nullptr;
    const EXT_NCFRAME_ARGS* pArgs = reinterpret_cast<const EXT_NCFRAME_ARGS*>(lParam);
    MEMORY_BASIC_INFORMATION mbi;
    if (::VirtualQuery(pArgs, &mbi, sizeof(mbi)) != sizeof(mbi) || mbi.State != MEM_COMMIT
        || (mbi.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) == 0
        || (mbi.Protect & PAGE_GUARD) != 0)
        return nullptr;
    const BYTE* pEnd = static_cast<const BYTE*>(mbi.BaseAddress) + mbi.RegionSize;
    if (reinterpret_cast<const BYTE*>(pArgs) + sizeof(EXT_NCFRAME_ARGS) > pEnd)
        return nullptr;
    return pArgs->m_dwSignature == EXT_NCFRAME_ARGS::SIGNATURE ? pArgs : nullptr;
}

LPARAM ExtNcFrameCallerValue(LPARAM lParam)
{
    const EXT_NCFRAME_ARGS* pArgs = ExtNcFrameArgs(lParam);
    return pArgs != nullptr ? pArgs->m_lParam : lParam;
}

UINT ExtNcFramePackButtonStates(int nHelp, int nMinimize, int nMaximize, int nClose,
                                bool bActive, bool bEnabled, bool bRestore)
{
    UINT n = (UINT(nHelp & 0x0F) << EXT_NCFPB_SHIFT_HELP)
           | (UINT(nMinimize & 0x0F) << EXT_NCFPB_SHIFT_MINIMIZE)
           | (UINT(nMaximize & 0x0F) << EXT_NCFPB_SHIFT_MAXIMIZE)
           | (UINT(nClose & 0x0F) << EXT_NCFPB_SHIFT_CLOSE);
    if (bActive)
        n |= EXT_NCFPB_ACTIVE;
    if (bEnabled)
        n |= EXT_NCFPB_ENABLED;
    if (bRestore)
        n |= EXT_NCFPB_RESTORE;
    return n;
}

void ExtNcFrameMonitorArea(const RECT& rcAround, RECT& rcMonitor, RECT& rcWorkArea)
{
    ::SetRect(&rcMonitor, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWorkArea, 0))
        rcWorkArea = rcMonitor;
    HMODULE hUser = ::GetModuleHandleA("user32.dll");
    if (hUser == nullptr)
        return;
    PFN_MONITOR_FROM_RECT pfnFromRect = reinterpret_cast<PFN_MONITOR_FROM_RECT>(
        reinterpret_cast<void*>(::GetProcAddress(hUser, "MonitorFromRect")));
    PFN_GET_MONITOR_INFO pfnInfo = reinterpret_cast<PFN_GET_MONITOR_INFO>(
        reinterpret_cast<void*>(::GetProcAddress(hUser, "GetMonitorInfoA")));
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

RECT& ExtNcFrame_CalcButtonRect(CExtPaintManager& pm, RECT& rc, UINT nHitTest, bool bScreen,
                                bool bResizableH, bool bResizableV, HICON hIcon,
                                const CWnd* pWnd, const MINMAXINFO* pMinMax, LPARAM lParam)
{
    EXT_NCFRAME_ARGS args;
    args.m_lParam = lParam;
    args.m_hIcon = hIcon;
    args.m_pMinMaxInfo = pMinMax;
    const DWORD dwFlags = (bScreen ? DWORD(EXT_NCFHF_SCREEN) : 0u)
                        | (bResizableH ? DWORD(EXT_NCFHF_RESIZABLE_H) : 0u)
                        | (bResizableV ? DWORD(EXT_NCFHF_RESIZABLE_V) : 0u);
    ::SetRectEmpty(&rc);
    pm.NcFrame_CalcButtonRect(rc, nHitTest, dwFlags, pWnd, reinterpret_cast<LPARAM>(&args));
    return rc;
}

void ExtNcFrame_CalcLayout(CExtPaintManager& pm, HICON hIcon, RECT& rcIcon, RECT& rcText,
                           RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximize, RECT& rcClose,
                           const CWnd* pWnd, const MINMAXINFO* pMinMax, LPARAM lParam)
{
    EXT_NCFRAME_ARGS args;
    args.m_lParam = lParam;
    args.m_hIcon = hIcon;
    args.m_pMinMaxInfo = pMinMax;
    RECT rcButtons;
    ::SetRectEmpty(&rcIcon);
    ::SetRectEmpty(&rcText);
    pm.NcFrame_CalcLayout(hIcon, rcIcon, rcText, rcButtons, pWnd, reinterpret_cast<LPARAM>(&args));
    rcHelp = args.m_rcHelp;
    rcMinimize = args.m_rcMinimize;
    rcMaximize = args.m_rcMaximize;
    rcClose = args.m_rcClose;
}

void ExtNcFrame_Paint(CExtPaintManager& pm, CDC& dc, HICON hIcon, LPCTSTR strCaption,
                      UINT nDrawTextFlags, const RECT& rcWnd, const RECT& rcClient,
                      const RECT& rcIcon, const RECT& rcText, const RECT& rcHelp,
                      const RECT& rcMinimize, const RECT& rcMaximize, const RECT& rcClose,
                      bool bActive, bool bEnabled, bool bRestore, int nStateHelp,
                      int nStateMinimize, int nStateMaximize, int nStateClose,
                      const CWnd* pWnd, LPARAM lParam)
{
    EXT_NCFRAME_ARGS args;
    args.m_lParam = lParam;
    args.m_hIcon = hIcon;
    args.m_rcHelp = rcHelp;
    args.m_rcMinimize = rcMinimize;
    args.m_rcMaximize = rcMaximize;
    args.m_rcClose = rcClose;
    pm.NcFrame_Paint(dc, hIcon, strCaption, nDrawTextFlags, rcWnd, rcClient, rcIcon, rcText,
                     ExtNcFramePackButtonStates(nStateHelp, nStateMinimize, nStateMaximize,
                                                nStateClose, bActive, bEnabled, bRestore),
                     pWnd, reinterpret_cast<LPARAM>(&args));
}
