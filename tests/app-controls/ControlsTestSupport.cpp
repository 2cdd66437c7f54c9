#include "ControlsTestSupport.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
const char* HostClass()
{
    static const char* s_pszClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = "TelvControlsTestHost";
        ::RegisterClassA(&wc);
        INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES };
        ::InitCommonControlsEx(&icc);
        return "TelvControlsTestHost";
    }();
    return s_pszClass;
}
} // namespace

namespace {
// One top-level window for the whole run: hiding or destroying a visible top-level window
// costs seconds under an X server without a window manager; child windows do not.
HWND SharedTopLevel()
{
    static HWND s_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, HostClass(), "Test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                           20, 20, 640, 480, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    return s_hWnd;
}
} // namespace

HostWindow::HostWindow(int cx, int cy)
{
    m_wnd.CreateEx(0, HostClass(), "Test", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, cx, cy, SharedTopLevel(),
                   nullptr);
    m_hFont = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                            "Tahoma");
    PumpPaint(m_wnd.m_hWnd);
}

HostWindow::~HostWindow()
{
    if (m_wnd.m_hWnd)
        m_wnd.DestroyWindow();
    ::DeleteObject(m_hFont);
}

void PumpPaint(HWND hWnd)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::GdiFlush();
}

bool PumpUntil(const std::function<bool()>& done, DWORD failsafeMs)
{
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        PumpPending();
        if (done())
            return true;
        if (::GetTickCount() - start > failsafeMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

COLORREF ScreenPixel(HWND hWnd, int x, int y)
{
    HDC hDC = ::GetDC(hWnd);
    const COLORREF clr = ::GetPixel(hDC, x, y);
    ::ReleaseDC(hWnd, hDC);
    return clr;
}

std::vector<COLORREF> ScreenPixels(HWND hWnd, const RECT& rc)
{
    std::vector<COLORREF> out;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return out;
    HDC hDC = ::GetDC(hWnd);
    HDC hMem = ::CreateCompatibleDC(hDC);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    DWORD* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, cx, cy, hDC, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    out.reserve(static_cast<size_t>(cx * cy));
    for (int i = 0; i < cx * cy; ++i)
        out.push_back(RGB((pBits[i] >> 16) & 0xFF, (pBits[i] >> 8) & 0xFF, pBits[i] & 0xFF));
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(hWnd, hDC);
    return out;
}

void SaveWindowShot(HWND hWnd, const char* pszName)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    const std::vector<COLORREF> px = ScreenPixels(hWnd, rc);
    const int cx = rc.right, cy = rc.bottom;
    if (px.empty())
        return;
    char szModule[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szModule, MAX_PATH);
    std::string path(szModule);
    path = path.substr(0, path.find_last_of("\\/") + 1) + pszName;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    const int stride = cx * 3 + ((4 - (cx * 3) % 4) % 4);
    BITMAPFILEHEADER bf = {};
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof(bi);
    bi.biWidth = cx;
    bi.biHeight = cy;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    bi.biSizeImage = static_cast<DWORD>(stride * cy);
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof(bf) + sizeof(bi);
    bf.bfSize = bf.bfOffBits + bi.biSizeImage;
    std::fwrite(&bf, sizeof(bf), 1, f);
    std::fwrite(&bi, sizeof(bi), 1, f);
    std::vector<unsigned char> row(static_cast<size_t>(stride), 0);
    for (int y = cy - 1; y >= 0; --y) {
        for (int x = 0; x < cx; ++x) {
            const COLORREF c = px[static_cast<size_t>(y * cx + x)];
            row[static_cast<size_t>(x * 3)] = GetBValue(c);
            row[static_cast<size_t>(x * 3 + 1)] = GetGValue(c);
            row[static_cast<size_t>(x * 3 + 2)] = GetRValue(c);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
}

int ColorDistance(COLORREF a, COLORREF b)
{
    const int dr = std::abs(GetRValue(a) - GetRValue(b));
    const int dg = std::abs(GetGValue(a) - GetGValue(b));
    const int db = std::abs(GetBValue(a) - GetBValue(b));
    return dr > dg ? (dr > db ? dr : db) : (dg > db ? dg : db);
}
