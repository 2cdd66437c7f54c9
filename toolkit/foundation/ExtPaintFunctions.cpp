#include "ExtPaintFunctions.h"

#include <shlwapi.h>

DWORD GetDllVersionNumber(LPCSTR strModuleName)
{
    if (strModuleName == nullptr)
        return 0;
    bool bLoadedHere = false;
    HMODULE hModule = ::GetModuleHandleA(strModuleName);
    if (hModule == nullptr) {
        hModule = ::LoadLibraryA(strModuleName);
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
        if (SUCCEEDED(pfn(&info)))
            dwResult = MAKELONG(info.dwMinorVersion, info.dwMajorVersion);
    }
    if (bLoadedHere)
        ::FreeLibrary(hModule);
    return dwResult;
}

namespace {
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
    const int nBits = ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
    ::ReleaseDC(nullptr, hDC);
    return nBits;
}

namespace {
int CALLBACK FaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    *reinterpret_cast<bool*>(lParam) = true;
    return 0;
}
} // namespace

bool IsFontFaceInstalled(LPCSTR strFaceName)
{
    if (strFaceName == nullptr || *strFaceName == '\0' || lstrlenA(strFaceName) >= LF_FACESIZE)
        return false;
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return false;
    LOGFONTA lf;
    ::ZeroMemory(&lf, sizeof(lf));
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, strFaceName, LF_FACESIZE);
    bool bFound = false;
    ::EnumFontFamiliesExA(hDC, &lf, &FaceFound, reinterpret_cast<LPARAM>(&bFound), 0);
    ::ReleaseDC(nullptr, hDC);
    return bFound;
}
