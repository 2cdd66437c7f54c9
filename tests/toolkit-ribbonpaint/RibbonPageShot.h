// A popup window that paints a test ribbon page (any object with Paint(CExtPaintManager&,
// CDC&)) through its own message loop, and the window's screen pixels written as a 24-bit
// BMP. Shared by the ribbon page screenshot tests of the classic and the Office looks.
#pragma once

#include "RibbonPaintSupport.h"

#include <string>

template <class TPage>
struct RibbonShotWindow
{
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        auto* pThis = reinterpret_cast<RibbonShotWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (nMsg == WM_ERASEBKGND)
            return 1;
        if (nMsg == WM_PAINT && pThis != nullptr) {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(hWnd, &ps);
            CDC dc;
            dc.Attach(hDC);
            pThis->pPage->Paint(*pThis->pPM, dc);
            dc.Detach();
            ::EndPaint(hWnd, &ps);
            ++pThis->nPaints;
            return 0;
        }
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }

    RibbonShotWindow(CExtPaintManager& pm, TPage& page, const char* strClass, int cx, int cy)
        : pPM(&pm), pPage(&page)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = strClass;
        ::RegisterClassA(&wc);
        hWnd = ::CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP, 10, 10, cx, cy,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~RibbonShotWindow() { ::DestroyWindow(hWnd); }

    // Shows the window and lets the message loop deliver its paint; false when no paint came
    // within the time limit.
    bool ShowAndWaitForPaint()
    {
        ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
        ::InvalidateRect(hWnd, nullptr, FALSE);
        const DWORD nStart = ::GetTickCount();
        while (nPaints == 0 && ::GetTickCount() - nStart < 10000) {
            MSG msg;
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            } else {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            }
        }
        ::GdiFlush();
        return nPaints > 0;
    }

    CExtPaintManager* pPM;
    TPage* pPage;
    HWND hWnd = nullptr;
    int nPaints = 0;
};

// The window's pixels as the screen shows them (canvas: as large as the window), written as
// a 24-bit BMP.
inline bool SaveRibbonScreenShot(HWND hWnd, const std::string& strPath, PixelCanvas& canvas,
                                 int cx, int cy)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(canvas.dc().GetSafeHdc(), 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
    ::GdiFlush();
    const int nStride = (cx * 3 + 3) & ~3;
    std::string bytes(static_cast<size_t>(nStride * cy), '\0');
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            const COLORREF clr = canvas.At(x, cy - 1 - y);
            char* p = &bytes[static_cast<size_t>(y * nStride + x * 3)];
            p[0] = static_cast<char>(GetBValue(clr));
            p[1] = static_cast<char>(GetGValue(clr));
            p[2] = static_cast<char>(GetRValue(clr));
        }
    BITMAPFILEHEADER bfh = {};
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = cx;
    bih.biHeight = cy;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bfh.bfType = 0x4D42;
    bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
    bfh.bfSize = bfh.bfOffBits + static_cast<DWORD>(bytes.size());
    HANDLE hFile = ::CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    const bool bOk = ::WriteFile(hFile, &bfh, sizeof(bfh), &n, nullptr)
                  && ::WriteFile(hFile, &bih, sizeof(bih), &n, nullptr)
                  && ::WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    ::CloseHandle(hFile);
    return bOk;
}
