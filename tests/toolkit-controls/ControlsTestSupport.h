// Helpers of the control tests: a modeless test dialog that records its controls'
// notifications, a message pump that lets the windows see their keys first (as the
// program's loop does), system input through SendInput with a marker key that shows when
// everything sent before it has arrived, pictures of windows through WM_PRINTCLIENT, and a
// scope that installs a paint manager for one test.
#pragma once

#include <gtest/gtest.h>

#include <ExtMemoryDC.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <MouseMover.h>

#include <framework/app.h>
#include <framework/dialog.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls_res.h"

namespace ctltest {

inline void EnsureApp()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("ControlsTests");
}

// The notifications a dialog received from its controls: (control id, notification code).
using Notes = std::vector<std::pair<UINT, UINT>>;

class TestDialog : public CDialog
{
public:
    Notes m_notes;
    HWND m_hDlg = nullptr;

    bool Open(UINT nIDTemplate)
    {
        EnsureApp();
        if (!Create(nIDTemplate, nullptr))
            return false;
        m_hDlg = m_hWnd;
        ::SetWindowPos(m_hWnd, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        return true;
    }
    // Notifications with the given code only.
    std::vector<UINT> IdsWith(UINT nCode) const
    {
        std::vector<UINT> ids;
        for (const auto& n : m_notes)
            if (n.second == nCode)
                ids.push_back(n.first);
        return ids;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && lParam != 0) {
            m_notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
            // The dialog stays open: OK and Cancel are only recorded.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                return 0;
        }
        if (message == WM_COMMAND && lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            m_notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// Takes the queued messages; each message first goes through the PreTranslateMessage chain
// of the windows from its target up to the dialog.
inline bool PumpOne(HWND hDlg, const std::function<void(const MSG&)>& seen = nullptr)
{
    MSG msg;
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (seen)
        seen(msg);
    if (hDlg == nullptr || !::IsWindow(hDlg) || !CWnd::WalkPreTranslateTree(hDlg, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

inline void Pump(HWND hDlg)
{
    while (PumpOne(hDlg)) {
    }
}

// Takes messages until the condition holds; the bound only guards against a hang.
inline bool PumpUntil(HWND hDlg, const std::function<bool()>& done, int nMaxMs = 3000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > static_cast<DWORD>(nMaxMs))
            return false;
        Pump(hDlg);
        if (!done())
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Sends a marker key and takes messages until its release arrived: all input sent before
// has then been handled.
inline bool SyncInput(HWND hDlg)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_F24;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
    bool bSeen = false;
    const DWORD dwStart = ::GetTickCount();
    while (!bSeen && ::GetTickCount() - dwStart < 3000) {
        while (PumpOne(hDlg, [&](const MSG& m) {
            if ((m.message == WM_KEYUP || m.message == WM_SYSKEYUP) && m.wParam == VK_F24)
                bSeen = true;
        })) {
        }
        if (!bSeen)
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    Pump(hDlg);
    return bSeen;
}

inline void SendKey(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &in, sizeof(INPUT));
}

// Keys pressed and released one after another.
inline void TypeKeys(const std::vector<WORD>& keys)
{
    for (WORD vk : keys) {
        SendKey(vk, false);
        SendKey(vk, true);
    }
}

// The move is only sent: these tests wait for their input with a marker key (SyncInput).
inline void MouseTo(POINT ptScreen)
{
    telvtest::SendMouseMove(ptScreen);
}

inline void MouseButton(bool bUp)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = bUp ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &in, sizeof(INPUT));
}

inline POINT CenterOf(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// A point of the screen outside every test window.
inline POINT Elsewhere()
{
    return POINT{900, 700};
}

inline void ClickAt(POINT pt)
{
    MouseTo(pt);
    MouseButton(false);
    MouseButton(true);
}

// The window's picture: what it paints for WM_PRINTCLIENT (or WM_PRINT with the flags) into
// a 32-bit DIB, as rows of pixels (0x00RRGGBB).
class Picture
{
public:
    Picture() = default;
    // With bChildren the visible children print themselves over it at their places.
    static Picture Of(HWND hWnd, UINT nMessage = WM_PRINTCLIENT, DWORD dwFlags = PRF_CLIENT,
                      bool bChildren = false)
    {
        Picture p;
        RECT rc;
        if (nMessage == WM_PRINT)
            ::GetWindowRect(hWnd, &rc);
        else
            ::GetClientRect(hWnd, &rc);
        p.m_cx = rc.right - rc.left;
        p.m_cy = rc.bottom - rc.top;
        if (p.m_cx <= 0 || p.m_cy <= 0)
            return p;
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = p.m_cx;
        bmi.bmiHeader.biHeight = -p.m_cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        DWORD* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS,
                                             reinterpret_cast<void**>(&pBits), nullptr, 0);
        HDC hDC = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        RECT rcFill = {0, 0, p.m_cx, p.m_cy};
        HBRUSH hBrush = ::CreateSolidBrush(bChildren ? ::GetSysColor(COLOR_BTNFACE) : RGB(1, 2, 3));
        ::FillRect(hDC, &rcFill, hBrush);
        ::DeleteObject(hBrush);
        ::SendMessageA(hWnd, nMessage, reinterpret_cast<WPARAM>(hDC), dwFlags);
        if (bChildren)
            PrintChildWindowsTo(hWnd, nMessage, hDC, dwFlags, true);
        ::GdiFlush();
        p.m_pixels.assign(pBits, pBits + p.m_cx * p.m_cy);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        ::DeleteObject(hBitmap);
        return p;
    }
    // What the screen shows of a window (for screenshots to look at).
    static Picture FromScreen(HWND hWnd)
    {
        Picture p;
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        COLORREF* pBits = nullptr;
        HBITMAP hBitmap = CaptureScreenRectToDib(rc, &pBits);
        if (hBitmap == nullptr || pBits == nullptr)
            return p;
        p.m_cx = rc.right - rc.left;
        p.m_cy = rc.bottom - rc.top;
        ::GdiFlush();
        // The capture's rows run from the bottom up.
        const DWORD* pRows = reinterpret_cast<const DWORD*>(pBits);
        for (int y = p.m_cy - 1; y >= 0; --y)
            p.m_pixels.insert(p.m_pixels.end(), pRows + y * p.m_cx, pRows + (y + 1) * p.m_cx);
        ::DeleteObject(hBitmap);
        return p;
    }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    COLORREF At(int x, int y) const
    {
        const DWORD v = m_pixels[static_cast<size_t>(y * m_cx + x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    bool operator==(const Picture& o) const
    {
        return m_cx == o.m_cx && m_cy == o.m_cy && m_pixels == o.m_pixels;
    }
    bool operator!=(const Picture& o) const { return !(*this == o); }
    // Number of pixels of a colour inside a rectangle.
    int Count(COLORREF clr, const RECT& rc) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom && y < m_cy; ++y)
            for (int x = rc.left; x < rc.right && x < m_cx; ++x)
                if (At(x, y) == clr)
                    ++n;
        return n;
    }
    // Bounding box of the pixels that differ from a colour (all zero when none).
    RECT BoundsNot(COLORREF clr, const RECT& rcArea) const
    {
        RECT r = {0, 0, 0, 0};
        bool bAny = false;
        for (int y = rcArea.top; y < rcArea.bottom && y < m_cy; ++y)
            for (int x = rcArea.left; x < rcArea.right && x < m_cx; ++x)
                if (At(x, y) != clr) {
                    if (!bAny) {
                        ::SetRect(&r, x, y, x + 1, y + 1);
                        bAny = true;
                    } else {
                        r.left = std::min<LONG>(r.left, x);
                        r.top = std::min<LONG>(r.top, y);
                        r.right = std::max<LONG>(r.right, x + 1);
                        r.bottom = std::max<LONG>(r.bottom, y + 1);
                    }
                }
        return r;
    }
    // Writes the picture as a 24-bit BMP file.
    bool Save(const std::string& strPath) const
    {
        if (m_cx <= 0 || m_cy <= 0)
            return false;
        const int nStride = (m_cx * 3 + 3) & ~3;
        BITMAPFILEHEADER bfh = {};
        BITMAPINFOHEADER bih = {};
        bih.biSize = sizeof(bih);
        bih.biWidth = m_cx;
        bih.biHeight = m_cy;
        bih.biPlanes = 1;
        bih.biBitCount = 24;
        bfh.bfType = 0x4D42;
        bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
        bfh.bfSize = bfh.bfOffBits + static_cast<DWORD>(nStride * m_cy);
        FILE* f = std::fopen(strPath.c_str(), "wb");
        if (f == nullptr)
            return false;
        std::fwrite(&bfh, sizeof(bfh), 1, f);
        std::fwrite(&bih, sizeof(bih), 1, f);
        std::vector<BYTE> row(static_cast<size_t>(nStride), 0);
        for (int y = m_cy - 1; y >= 0; --y) {
            for (int x = 0; x < m_cx; ++x) {
                const DWORD v = m_pixels[static_cast<size_t>(y * m_cx + x)];
                row[static_cast<size_t>(x * 3)] = static_cast<BYTE>(v & 0xFF);
                row[static_cast<size_t>(x * 3 + 1)] = static_cast<BYTE>((v >> 8) & 0xFF);
                row[static_cast<size_t>(x * 3 + 2)] = static_cast<BYTE>((v >> 16) & 0xFF);
            }
            std::fwrite(row.data(), 1, row.size(), f);
        }
        std::fclose(f);
        return true;
    }

private:
    int m_cx = 0, m_cy = 0;
    std::vector<DWORD> m_pixels;
};

// The folder of the test program (screenshots go there).
inline std::string ProgramFolder()
{
    char sz[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
    std::string s(sz);
    const size_t n = s.find_last_of("\\/");
    return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

// Installs a paint manager for one test and puts the class installed before back.
class PaintManagerScope
{
public:
    explicit PaintManagerScope(CExtPaintManager* pPM)
        : m_pOldClass(g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass())
    {
        g_PaintManagerHolder.InstallPaintManager(pPM);
    }
    ~PaintManagerScope() { g_PaintManagerHolder.InstallPaintManagerClass(m_pOldClass); }

private:
    CRuntimeClass* m_pOldClass;
};

} // namespace ctltest
