// Pixels of a window as the screen shows them, and 24-bit BMP files of them (the
// screenshots the look tests write next to the test program).
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace telvtest {

// The header of a cx x cy picture of 32-bit pixels, rows from the top.
inline BITMAPINFO TopDown32(int cx, int cy)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    return bmi;
}

// The pixels of cx x cy at (x, y) of the DC, row by row, top-down; none when they cannot be read.
inline std::vector<COLORREF> CaptureDCPixels(HDC hDC, int x, int y, int cx, int cy)
{
    std::vector<COLORREF> out;
    if (cx <= 0 || cy <= 0)
        return out;
    HDC hMem = ::CreateCompatibleDC(hDC);
    BITMAPINFO bmi = TopDown32(cx, cy);
    DWORD* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    if (hBitmap != nullptr && pBits != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        ::BitBlt(hMem, 0, 0, cx, cy, hDC, x, y, SRCCOPY);
        ::GdiFlush();
        out.reserve(static_cast<size_t>(cx) * static_cast<size_t>(cy));
        for (int i = 0; i < cx * cy; ++i)
            out.push_back(RGB((pBits[i] >> 16) & 0xFF, (pBits[i] >> 8) & 0xFF, pBits[i] & 0xFF));
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
    }
    ::DeleteDC(hMem);
    return out;
}

// The pixels of rc (client coordinates of hWnd) from the screen, row by row, top-down.
inline std::vector<COLORREF> CaptureScreenPixels(HWND hWnd, const RECT& rc)
{
    HDC hDC = ::GetDC(hWnd);
    std::vector<COLORREF> out = CaptureDCPixels(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    ::ReleaseDC(hWnd, hDC);
    return out;
}

// The pixels of the whole window, frame included, row by row, top-down, read from the window's
// own drawing surface: what the window has painted shows at once, where the screen (under Wine)
// shows it only once the surface has been handed to the display.
inline std::vector<COLORREF> CaptureWindowPixels(HWND hWnd)
{
    RECT rcWindow = {};
    if (!::GetWindowRect(hWnd, &rcWindow))
        return {};
    HDC hDC = ::GetWindowDC(hWnd);
    std::vector<COLORREF> out =
        CaptureDCPixels(hDC, 0, 0, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top);
    ::ReleaseDC(hWnd, hDC);
    return out;
}

// Writes cx x cy pixels (top-down rows) as a 24-bit BMP file; false when it cannot.
inline bool WriteBmpFile(const std::vector<COLORREF>& px, int cx, int cy, const std::string& strPath)
{
    if (cx <= 0 || cy <= 0 || px.size() < static_cast<size_t>(cx) * static_cast<size_t>(cy))
        return false;
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (f == nullptr)
        return false;
    const DWORD stride = (static_cast<DWORD>(cx) * 3 + 3) & ~3u;
    BITMAPFILEHEADER bf = {};
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof(bi);
    bi.biWidth = cx;
    bi.biHeight = cy;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    bi.biSizeImage = stride * static_cast<DWORD>(cy);
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof(bf) + sizeof(bi);
    bf.bfSize = bf.bfOffBits + bi.biSizeImage;
    bool bOk = std::fwrite(&bf, sizeof(bf), 1, f) == 1 && std::fwrite(&bi, sizeof(bi), 1, f) == 1;
    std::vector<BYTE> row(stride, 0);
    for (int y = cy - 1; bOk && y >= 0; --y) {
        for (int x = 0; x < cx; ++x) {
            const COLORREF c = px[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)];
            row[static_cast<size_t>(x) * 3] = GetBValue(c);
            row[static_cast<size_t>(x) * 3 + 1] = GetGValue(c);
            row[static_cast<size_t>(x) * 3 + 2] = GetRValue(c);
        }
        bOk = std::fwrite(row.data(), 1, row.size(), f) == row.size();
    }
    return std::fclose(f) == 0 && bOk;
}

// The path of a file beside the test program (the build's bin folder).
inline std::string BesideTestProgram(const char* strName)
{
    char sz[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
    const std::string strModule(sz);
    const size_t n = strModule.find_last_of("\\/");
    return (n == std::string::npos ? std::string() : strModule.substr(0, n + 1)) + strName;
}

// The cx x cy pixels of a bitmap as 32-bit values (alpha in the top byte), row by row,
// top-down; empty when they cannot be read.
inline std::vector<DWORD> ReadBitmapBits32(HBITMAP hBitmap, int cx, int cy)
{
    std::vector<DWORD> bits(static_cast<size_t>(cx > 0 ? cx : 0) * static_cast<size_t>(cy > 0 ? cy : 0));
    if (bits.empty() || hBitmap == nullptr)
        return {};
    BITMAPINFO bmi = TopDown32(cx, cy);
    HDC hDC = ::GetDC(nullptr);
    const int nRows = ::GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(cy), bits.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hDC);
    if (nRows != cy)
        return {};
    return bits;
}

} // namespace telvtest
