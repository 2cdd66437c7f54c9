/*
 * Answers questions about libraries, screen depth and fonts straight from the system, caching
 * nothing. The only state is the depth override, which GetScreenColorDepth consults before it
 * touches the screen; IsFontFaceInstalled drives FaceNameEnumProc and reads its stop value as the
 * result.
 */
#include "ExtPaintFunctions.h"

#include <shlwapi.h>
#include <mbstring.h>

DWORD GetDllVersionNumber(LPCSTR strModuleName)
{
    if (strModuleName == nullptr)
        return 0;
    bool bLoadedHere = false;
    HMODULE hModule = ::GetModuleHandleA(strModuleName);
    if (hModule == nullptr) {
        hModule = ::LoadLibraryA(strModuleName);
        // Only a reference taken here is given back below; freeing a module that was already
        // loaded would drop a reference somebody else holds.
        bLoadedHere = hModule != nullptr;
    }
    if (hModule == nullptr)
        return 0;
    DWORD dwResult = 0;
    typedef HRESULT (CALLBACK* PFN_DLLGETVERSION)(DLLVERSIONINFO*);
    PFN_DLLGETVERSION pfn =
        reinterpret_cast<PFN_DLLGETVERSION>(::GetProcAddress(hModule, "DllGetVersion"));
    if (pfn != nullptr) {
        DLLVERSIONINFO info;
        ::ZeroMemory(&info, sizeof(info));
        info.cbSize = sizeof(info);
        // Version 5.82 becomes 0x00050052, so results compare correctly as plain numbers.
        if (SUCCEEDED(pfn(&info)))
            dwResult = MAKELONG(info.dwMinorVersion, info.dwMajorVersion);
    }
    if (bLoadedHere)
        ::FreeLibrary(hModule);
    return dwResult;
}

namespace {
// Zero or a negative value means no override.
int g_nScreenColorDepthOverride = 0;
}

void OverrideScreenColorDepth(int nBits)
{
    g_nScreenColorDepthOverride = nBits;
}

int GetScreenColorDepth()
{
    if (g_nScreenColorDepthOverride > 0)
        return g_nScreenColorDepthOverride;
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return 0;
    // Both factors count: a display with 4 planes of 1 bit has depth 4, one with a single 32-bit
    // plane has 32.
    const int nBits = ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
    ::ReleaseDC(nullptr, hDC);
    return nBits;
}

int CALLBACK FaceNameEnumProc(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    const char* strWanted = reinterpret_cast<const char*>(lParam);
    if (pLogFont == nullptr || strWanted == nullptr)
        return 1;
    return ::_mbsicoll(reinterpret_cast<const unsigned char*>(pLogFont->lfFaceName),
                       reinterpret_cast<const unsigned char*>(strWanted)) == 0 ? 0 : 1;
}

bool IsFontFaceInstalled(LPCSTR strFaceName)
{
    // LF_FACESIZE includes the terminator, so a name of 32 characters or more could never equal an
    // enumerated one.
    if (strFaceName == nullptr || *strFaceName == '\0' || lstrlenA(strFaceName) >= LF_FACESIZE)
        return false;
    // The enumeration needs a device context: without one it fails with 0, the answer that
    // also means "found".
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return false;
    // Every family is offered to the callback, which stops at the wanted one.
    const int nResult = ::EnumFontFamiliesA(hDC, nullptr, &FaceNameEnumProc,
                                            reinterpret_cast<LPARAM>(strFaceName));
    ::ReleaseDC(nullptr, hDC);
    return nResult == 0;
}
