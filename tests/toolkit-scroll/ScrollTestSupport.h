// Helpers of the scroll tests: a top-level host window that records the scroll
// notifications its children send, system input through SendInput, a driver thread that
// plays input while the test thread sits in a control's modal tracking loop, and pictures of
// windows through WM_PRINTCLIENT.
#pragma once

#include <gtest/gtest.h>

#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <framework/app.h>
#include <framework/thread.h>
#include <framework/wnd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scrolltest {

inline void EnsureApp()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("ScrollTests");
}

// One WM_HSCROLL or WM_VSCROLL as the parent saw it.
struct ScrollNote
{
    UINT nMessage;
    UINT nCode;
    int nPos;
    HWND hWndBar;
    DWORD dwTick;
};

// A top-level window that records the scroll notifications of its children (from any
// thread's point of view: the driver thread reads the count and the last note).
class HostWnd : public CWnd
{
public:
    bool Open(int cx = 400, int cy = 400, LPCSTR strTitle = "ScrollHost")
    {
        EnsureApp();
        LPCTSTR strClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                               ::GetSysColorBrush(COLOR_BTNFACE));
        if (!CreateEx(0, strClass, strTitle, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, cx, cy,
                      nullptr, nullptr))
            return false;
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        return true;
    }
    ~HostWnd() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    std::vector<ScrollNote> Notes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notes;
    }
    void ClearNotes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notes.clear();
        m_nCount = 0;
    }
    std::vector<UINT> Codes()
    {
        std::vector<UINT> codes;
        for (const ScrollNote& n : Notes())
            codes.push_back(n.nCode);
        return codes;
    }
    std::atomic<int> m_nCount{0};
    std::atomic<int> m_nLastCode{-1};
    std::atomic<int> m_nLastPos{-1};
    std::function<LRESULT(UINT, WPARAM, LPARAM, bool&)> m_fnHook;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL || message == WM_VSCROLL) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_notes.push_back(ScrollNote{message, LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                                             reinterpret_cast<HWND>(lParam), ::GetTickCount()});
            }
            m_nLastCode = LOWORD(wParam);
            m_nLastPos = static_cast<short>(HIWORD(wParam));
            ++m_nCount;
        }
        if (m_fnHook) {
            bool bHandled = false;
            const LRESULT r = m_fnHook(message, wParam, lParam, bHandled);
            if (bHandled)
                return r;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::mutex m_mutex;
    std::vector<ScrollNote> m_notes;
};

// Takes the waiting messages through the framework's own loop step, so that they pass the
// PreTranslateMessage walk of their windows as in a program.
inline void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!AfxPumpMessage())
            break;
    }
}

// Takes messages until the condition holds; the bound only guards against a hang.
inline bool PumpUntil(const std::function<bool()>& done, int nMaxMs = 5000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > static_cast<DWORD>(nMaxMs))
            return false;
        Pump();
        if (!done())
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// The mouse goes to the screen point and the display's answer to the move is taken in
// (MouseMover.h); true when the cursor is there.
inline bool MouseTo(POINT ptScreen)
{
    return telvtest::MoveMouse(ptScreen);
}

inline void MouseButton(bool bUp, bool bRight = false)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = bRight ? (bUp ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_RIGHTDOWN)
                           : (bUp ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN);
    ::SendInput(1, &in, sizeof(INPUT));
}

inline void SendKey(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    // The navigation block, not the number pad (which types digits with Num Lock on).
    if (vk >= VK_PRIOR && vk <= VK_DOWN)
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    ::SendInput(1, &in, sizeof(INPUT));
}

inline void Wheel(int nDelta)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(nDelta);
    ::SendInput(1, &in, sizeof(INPUT));
}

inline POINT ClientToScreenPt(HWND hWnd, int x, int y)
{
    POINT pt = {x, y};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}

// Waits (on the driver thread) until the condition holds; false after the bound.
inline bool WaitFor(const std::function<bool()>& done, int nMaxMs = 8000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > static_cast<DWORD>(nMaxMs))
            return false;
        ::Sleep(5);
    }
    return true;
}

// Runs the driver on a thread of its own while this thread takes messages (and sits in
// whatever modal loop they start) until the driver has finished and the condition holds.
inline bool DriveWhilePumping(const std::function<void()>& driver, const std::function<bool()>& done,
                              int nMaxMs = 15000)
{
    std::atomic<bool> bFinished{false};
    std::thread t([&] {
        driver();
        bFinished = true;
    });
    const bool bOk = PumpUntil([&] { return bFinished.load() && done(); }, nMaxMs);
    t.join();
    Pump();
    return bOk;
}

// The window's picture from WM_PRINTCLIENT as rows of 0x00RRGGBB pixels.
struct Picture
{
    int cx = 0, cy = 0;
    std::vector<DWORD> pixels;
    static Picture Of(HWND hWnd, UINT nMessage = WM_PRINTCLIENT)
    {
        Picture p;
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        p.cx = rc.right;
        p.cy = rc.bottom;
        if (p.cx <= 0 || p.cy <= 0)
            return p;
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = p.cx;
        bmi.bmiHeader.biHeight = -p.cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        DWORD* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits),
                                             nullptr, 0);
        HDC hDC = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        ::SendMessageA(hWnd, nMessage, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
        ::GdiFlush();
        p.pixels.assign(pBits, pBits + p.cx * p.cy);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        ::DeleteObject(hBitmap);
        return p;
    }
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y * cx + x)] & 0xFFFFFF; }
    // Writes a 24-bit BMP beside the test program (the build's bin folder).
    void Save(const char* strName) const
    {
        char sz[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, sz, MAX_PATH);
        std::string strPath(sz);
        const size_t n = strPath.find_last_of("\\/");
        strPath = (n == std::string::npos ? std::string() : strPath.substr(0, n + 1)) + strName;
        FILE* f = fopen(strPath.c_str(), "wb");
        if (f == nullptr)
            return;
        const int nRow = (cx * 3 + 3) & ~3;
        BITMAPFILEHEADER fh = {};
        BITMAPINFOHEADER ih = {};
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof(fh) + sizeof(ih);
        fh.bfSize = fh.bfOffBits + static_cast<DWORD>(nRow * cy);
        ih.biSize = sizeof(ih);
        ih.biWidth = cx;
        ih.biHeight = cy;
        ih.biPlanes = 1;
        ih.biBitCount = 24;
        fwrite(&fh, sizeof(fh), 1, f);
        fwrite(&ih, sizeof(ih), 1, f);
        std::vector<BYTE> row(static_cast<size_t>(nRow), 0);
        for (int y = cy - 1; y >= 0; --y) {
            for (int x = 0; x < cx; ++x) {
                const DWORD c = At(x, y);
                row[static_cast<size_t>(x * 3)] = BYTE(c & 0xFF);
                row[static_cast<size_t>(x * 3 + 1)] = BYTE((c >> 8) & 0xFF);
                row[static_cast<size_t>(x * 3 + 2)] = BYTE((c >> 16) & 0xFF);
            }
            fwrite(row.data(), 1, row.size(), f);
        }
        fclose(f);
    }
};

} // namespace scrolltest
