// Helpers of the skinned-frame tests: cursor steps, screenshots and screen pixels.
#include "nc_test_util.h"

#include "TestPaths.h"

namespace {

LRESULT CALLBACK CursorStepProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CursorStepMessage()) {
        ::SetCursorPos(int(wParam), int(lParam));
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

} // namespace

HWND CursorStepWindow()
{
    static HWND s_hWnd = nullptr;
    if (s_hWnd != nullptr && ::IsWindow(s_hWnd))
        return s_hWnd;
    WNDCLASSA wc;
    ::ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = &CursorStepProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "TelvNcTestCursorStep";
    ::RegisterClassA(&wc);
    s_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
    return s_hWnd;
}

std::string SaveWindowShot(HWND hWnd, const char* strName)
{
    const RECT rc = WindowRectOf(hWnd);
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return std::string();
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi;
    ::ZeroMemory(&bmi, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBmp = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    const DWORD nStride = DWORD((cx * 3 + 3) & ~3);
    const DWORD nImage = nStride * DWORD(cy);
    BITMAPFILEHEADER bfh;
    ::ZeroMemory(&bfh, sizeof(bfh));
    bfh.bfType = 0x4D42;
    bfh.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    bfh.bfSize = bfh.bfOffBits + nImage;
    std::string strPath = telv_test::BuildPath(std::string(TELV_NCFRAME_ARTEFACT_DIR) + "/" + strName + ".bmp");
    HANDLE hFile = ::CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    bool bOk = hFile != INVALID_HANDLE_VALUE;
    if (bOk) {
        DWORD n = 0;
        bOk = ::WriteFile(hFile, &bfh, sizeof(bfh), &n, nullptr)
           && ::WriteFile(hFile, &bmi.bmiHeader, sizeof(BITMAPINFOHEADER), &n, nullptr)
           && ::WriteFile(hFile, pBits, nImage, &n, nullptr);
        ::CloseHandle(hFile);
    }
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return bOk ? strPath : std::string();
}

COLORREF ScreenPixelInWindow(HWND hWnd, int x, int y)
{
    const RECT rc = WindowRectOf(hWnd);
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF clr = ::GetPixel(hScreen, rc.left + x, rc.top + y);
    ::ReleaseDC(nullptr, hScreen);
    return clr;
}

namespace {

// Under Wine's X11 driver a captioned top-level window gets its non-client area from the
// window manager, and Xvfb has none: that area stays black whatever the frame paints, and
// a maximised window is restored again because no manager confirms the state. The
// driver reads "Decorated" and "Managed" once per process, so the first run writes both
// for this program and starts itself again; the second run draws its own non-client
// areas and keeps window states to itself.
struct CUndecoratedWindowsUnderWine
{
    CUndecoratedWindowsUnderWine()
    {
        HMODULE hNtdll = ::GetModuleHandleA("ntdll.dll");
        if (hNtdll == nullptr || ::GetProcAddress(hNtdll, "wine_get_version") == nullptr)
            return;
        char strExe[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, strExe, sizeof(strExe));
        const char* pName = strExe;
        for (const char* p = strExe; *p != '\0'; ++p)
            if (*p == '\\' || *p == '/')
                pName = p + 1;
        const std::string strKey = std::string("Software\\Wine\\AppDefaults\\") + pName
                                 + "\\X11 Driver";
        HKEY hKey = nullptr;
        char strValue[8] = "";
        DWORD nSize = sizeof(strValue);
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
            const bool bSet = ::RegQueryValueExA(hKey, "Decorated", nullptr, nullptr,
                                                 reinterpret_cast<BYTE*>(strValue), &nSize)
                                  == ERROR_SUCCESS
                           && (strValue[0] == 'N' || strValue[0] == 'n');
            ::RegCloseKey(hKey);
            if (bSet)
                return;
        }
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &hKey, nullptr) != ERROR_SUCCESS)
            return;
        ::RegSetValueExA(hKey, "Decorated", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
        ::RegSetValueExA(hKey, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
        ::RegCloseKey(hKey);
        STARTUPINFOA si;
        ::ZeroMemory(&si, sizeof(si));
        si.cb = sizeof(si);
        // Wine's loader now and then fails to map kernel32.dll into a fresh process on a busy
        // machine (STATUS_INVALID_FILE_FOR_SECTION before a line of the tests ran): start again.
        const DWORD kLoaderFailed = 0xC0000020;
        DWORD nExit = 1;
        for (int nAttempt = 0; nAttempt < 3; ++nAttempt) {
            PROCESS_INFORMATION pi;
            std::string strCmd = ::GetCommandLineA();
            if (!::CreateProcessA(nullptr, &strCmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &si, &pi))
                return;
            ::WaitForSingleObject(pi.hProcess, INFINITE);
            nExit = 1;
            ::GetExitCodeProcess(pi.hProcess, &nExit);
            ::CloseHandle(pi.hThread);
            ::CloseHandle(pi.hProcess);
            if (nExit != kLoaderFailed)
                break;
        }
        ::ExitProcess(nExit);
    }
} g_undecoratedWindowsUnderWine;

} // namespace
