// Functions of libraries loaded at their first call (framework/lazylib.h).
#include <framework/lazylib.h>

#include <cderr.h>

namespace {

// One function of a library: looked up once, by the first caller (a second thread that
// calls at the same time looks it up too and finds the same address).
struct LazyProc
{
    const char* dll;
    const char* name;
    FARPROC proc;
    LONG looked;
};

FARPROC LazyResolve(LazyProc& p)
{
    if (::InterlockedCompareExchange(&p.looked, 0, 0) != 0)
        return p.proc;
    HMODULE hModule = ::LoadLibraryA(p.dll);
    FARPROC proc = hModule ? ::GetProcAddress(hModule, p.name) : nullptr;
    // The library stays loaded for the rest of the process, as if it had been imported.
    p.proc = proc;
    ::InterlockedExchange(&p.looked, 1);
    return proc;
}

// A dialog function that could not be found: the extended error says so.
LONG g_bLazyCommDlgMissing = 0;

template <class F>
F LazyProcOf(LazyProc& p)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(LazyResolve(p)));
}

LazyProc g_lazy_getOpenFileName = {"comdlg32.dll", "GetOpenFileNameA", nullptr, 0};
LazyProc g_lazy_getSaveFileName = {"comdlg32.dll", "GetSaveFileNameA", nullptr, 0};
LazyProc g_lazy_chooseColor = {"comdlg32.dll", "ChooseColorA", nullptr, 0};
LazyProc g_lazy_chooseFont = {"comdlg32.dll", "ChooseFontA", nullptr, 0};
LazyProc g_lazy_printDlg = {"comdlg32.dll", "PrintDlgA", nullptr, 0};
LazyProc g_lazy_commDlgExtendedError = {"comdlg32.dll", "CommDlgExtendedError", nullptr, 0};
LazyProc g_lazy_getDefaultPrinter = {"winspool.drv", "GetDefaultPrinterA", nullptr, 0};
LazyProc g_lazy_playSound = {"winmm.dll", "PlaySoundA", nullptr, 0};

template <class T>
BOOL LazyCallDialog(LazyProc& p, T* pArg)
{
    typedef BOOL(WINAPI * F)(T*);
    F f = LazyProcOf<F>(p);
    if (!f) {
        ::InterlockedExchange(&g_bLazyCommDlgMissing, 1);
        return FALSE;
    }
    ::InterlockedExchange(&g_bLazyCommDlgMissing, 0);
    return f(pArg);
}

} // namespace

BOOL WINAPI FwGetOpenFileNameA(LPOPENFILENAMEA pOfn)
{
    return LazyCallDialog(g_lazy_getOpenFileName, pOfn);
}

BOOL WINAPI FwGetSaveFileNameA(LPOPENFILENAMEA pOfn)
{
    return LazyCallDialog(g_lazy_getSaveFileName, pOfn);
}

BOOL WINAPI FwChooseColorA(LPCHOOSECOLORA pCc)
{
    return LazyCallDialog(g_lazy_chooseColor, pCc);
}

BOOL WINAPI FwChooseFontA(LPCHOOSEFONTA pCf)
{
    return LazyCallDialog(g_lazy_chooseFont, pCf);
}

BOOL WINAPI FwPrintDlgA(LPPRINTDLGA pPd)
{
    return LazyCallDialog(g_lazy_printDlg, pPd);
}

DWORD WINAPI FwCommDlgExtendedError()
{
    if (::InterlockedCompareExchange(&g_bLazyCommDlgMissing, 0, 0) != 0)
        return CDERR_INITIALIZATION;
    typedef DWORD(WINAPI * F)();
    F f = LazyProcOf<F>(g_lazy_commDlgExtendedError);
    return f ? f() : CDERR_INITIALIZATION;
}

BOOL WINAPI FwGetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer)
{
    typedef BOOL(WINAPI * F)(LPSTR, LPDWORD);
    F f = LazyProcOf<F>(g_lazy_getDefaultPrinter);
    if (!f) {
        ::SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    return f(pszBuffer, pcchBuffer);
}

BOOL WINAPI FwPlaySoundA(LPCSTR pszSound, HMODULE hModule, DWORD dwFlags)
{
    typedef BOOL(WINAPI * F)(LPCSTR, HMODULE, DWORD);
    F f = LazyProcOf<F>(g_lazy_playSound);
    return f ? f(pszSound, hModule, dwFlags) : FALSE;
}
