// Helpers of the colour tests: the test program's application object, the HLS conversion
// written out by hand, a canvas of known pixels the picker records paint into, and a runner
// that plays a scenario inside the modal loop of the next dialog and answers the message
// boxes the scenario raises.
#pragma once

#include <gtest/gtest.h>

#include <framework/app.h>
#include <framework/wnd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FrameworkPump.h"
#include "MouseMover.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"
#include "TestApp.h"

namespace colortest {

constexpr const char* kCompany = "TelvColorsTest";
constexpr const char* kAppName = "ColorsTests";

inline CWinApp* EnsureApp() { return telvtest::EnsureTestApp(kAppName, kCompany); }

// The HLS to RGB conversion written out: grey l x 255 without saturation; else the levels
// m2 = l (1 + s) up to half lightness, l + s - l s above, m1 = 2l - m2, and per channel
// (hue + 1/3 red, hue green, hue - 1/3 blue, kept in 0..1) a rise over the first sixth, m2 up
// to a half, a fall to two thirds, m1 after; each channel x 255 truncated. Where a channel
// is a whole number (0.2 x 255 = 51) the last bit of the floating-point unit decides the
// truncation (51 or 50.999... and 50; this platform's unit keeps some intermediates in
// extended precision and rounds others to doubles), so there both neighbours fit; every
// other channel must be exact.
typedef long double HlsReal;

inline HlsReal HlsLevel(HlsReal m1, HlsReal m2, HlsReal t)
{
    if (t < 0.0L)
        t += 1.0L;
    if (t > 1.0L)
        t -= 1.0L;
    if (6.0L * t < 1.0L)
        return m1 + (m2 - m1) * 6.0L * t;
    if (2.0L * t < 1.0L)
        return m2;
    if (3.0L * t < 2.0L)
        return m1 + (m2 - m1) * (2.0L / 3.0L - t) * 6.0L;
    return m1;
}

// The three channels x 255, red first.
inline void HlsChannels(double h, double l, double s, HlsReal arr[3])
{
    const HlsReal L = l, S = s, H = h;
    if (s == 0.0) {
        arr[0] = arr[1] = arr[2] = L * 255.0L;
        return;
    }
    const HlsReal m2 = l <= 0.5 ? L * (1.0L + S) : L + S - L * S;
    const HlsReal m1 = 2.0L * L - m2;
    arr[0] = HlsLevel(m1, m2, H + 1.0L / 3.0L) * 255.0L;
    arr[1] = HlsLevel(m1, m2, H) * 255.0L;
    arr[2] = HlsLevel(m1, m2, H - 1.0L / 3.0L) * 255.0L;
}

inline COLORREF Hls(double h, double l, double s)
{
    HlsReal arr[3];
    HlsChannels(h, l, s, arr);
    return RGB(static_cast<int>(arr[0]) & 0xFF, static_cast<int>(arr[1]) & 0xFF, static_cast<int>(arr[2]) & 0xFF);
}

// pbTie (optional) tells whether a channel of the colour is a whole number.
inline bool IsHls(COLORREF clr, double h, double l, double s, bool* pbTie = nullptr)
{
    HlsReal arr[3];
    HlsChannels(h, l, s, arr);
    const int arrGot[3] = {GetRValue(clr), GetGValue(clr), GetBValue(clr)};
    if (pbTie != nullptr)
        *pbTie = false;
    for (int i = 0; i < 3; ++i) {
        const HlsReal fWhole = std::floor(arr[i] + 0.5L);
        const bool bTie = std::fabs(arr[i] - fWhole) < 1e-9L;
        if (bTie && pbTie != nullptr)
            *pbTie = true;
        const int nWhole = static_cast<int>(fWhole);
        if (arrGot[i] != (static_cast<int>(arr[i]) & 0xFF) && !(bTie && (arrGot[i] == nWhole || arrGot[i] == nWhole - 1)))
            return false;
    }
    return true;
}

// A cx x cy memory picture of 32-bit pixels, filled with a background colour.
class Canvas
{
public:
    Canvas(int cx, int cy, COLORREF clrBack = RGB(10, 200, 10)) : m_cx(cx), m_cy(cy)
    {
        HDC hScreen = ::GetDC(nullptr);
        m_hDC = ::CreateCompatibleDC(hScreen);
        ::ReleaseDC(nullptr, hScreen);
        BITMAPINFO bmi = telvtest::TopDown32(cx, cy);
        m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        Fill(clrBack);
    }
    ~Canvas()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC DC() const { return m_hDC; }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    void Fill(COLORREF clr)
    {
        RECT rc = {0, 0, m_cx, m_cy};
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(m_hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
        ::GdiFlush();
    }
    COLORREF Pixel(int x, int y) const
    {
        ::GdiFlush();
        if (x < 0 || y < 0 || x >= m_cx || y >= m_cy)
            return CLR_INVALID;
        const DWORD v = m_pBits[static_cast<size_t>(y) * m_cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> out;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                out.push_back(Pixel(x, y));
        return out;
    }
    bool Save(const char* strName) const
    {
        return telvtest::WriteBmpFile(Pixels(), m_cx, m_cy, telvtest::BesideTestProgram(strName));
    }

private:
    int m_cx, m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
};

// The texts of a window and its descendants, joined by line feeds.
inline std::string AllTexts(HWND hWnd)
{
    std::string s;
    char sz[512] = {};
    ::GetWindowTextA(hWnd, sz, sizeof(sz));
    s += sz;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        s += "\n";
        s += AllTexts(h);
    }
    return s;
}

inline std::string WindowText(HWND hWnd)
{
    char sz[512] = {};
    ::GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
}

// The texts of the descendants of a window that read right to left (WS_EX_RTLREADING).
inline std::string RightToLeftTexts(HWND hWnd)
{
    std::string s;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if ((::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0)
            s += WindowText(h) + "\n";
        s += RightToLeftTexts(h);
    }
    return s;
}

// Plays a scenario inside the modal loop of the next dialog the thread activates (the
// scenario gets the dialog once its loop is idle). Every further dialog activated meanwhile
// is a message box: its caption and texts are recorded and its OK button clicked with the
// real mouse from inside its own loop. A dialog still up when the scenario returns is ended with IDCANCEL.
class DialogScenario
{
public:
    struct Box
    {
        std::string strCaption;
        std::string strTexts;
        std::string strRightToLeftTexts;
    };

    explicit DialogScenario(std::function<void(HWND)> fn) : m_fn(std::move(fn))
    {
        s_pActive = this;
        m_hHook = ::SetWindowsHookExA(WH_CBT, &DialogScenario::CbtProc, nullptr, ::GetCurrentThreadId());
    }
    ~DialogScenario()
    {
        if (m_hHook != nullptr)
            ::UnhookWindowsHookEx(m_hHook);
        s_pActive = nullptr;
    }
    DialogScenario(const DialogScenario&) = delete;
    DialogScenario& operator=(const DialogScenario&) = delete;

    bool Ran() const { return m_bRan; }
    const std::vector<Box>& Boxes() const { return m_boxes; }

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        DialogScenario* p = s_pActive;
        if (p != nullptr && nCode == HCBT_DESTROYWND && reinterpret_cast<HWND>(wParam) == p->m_hAnswered)
            p->m_hAnswered = nullptr;
        if (p != nullptr && nCode == HCBT_ACTIVATE && reinterpret_cast<HWND>(wParam) != p->m_hAnswered) {
            HWND hWnd = reinterpret_cast<HWND>(wParam);
            char cls[16] = {};
            ::GetClassNameA(hWnd, cls, sizeof(cls));
            if (std::string(cls) == "#32770") {
                if (p->m_hDlg == nullptr) {
                    p->m_hDlg = hWnd;
                    ::SetTimer(nullptr, 0, 0, &DialogScenario::DialogTimerProc);
                } else if (hWnd != p->m_hDlg && hWnd != p->m_hBox) {
                    p->m_hBox = hWnd;
                    ::SetTimer(nullptr, 0, 0, &DialogScenario::BoxTimerProc);
                }
            }
        }
        return ::CallNextHookEx(p != nullptr ? p->m_hHook : nullptr, nCode, wParam, lParam);
    }
    static void CALLBACK DialogTimerProc(HWND, UINT, UINT_PTR nID, DWORD)
    {
        ::KillTimer(nullptr, nID);
        DialogScenario* p = s_pActive;
        if (p == nullptr || p->m_bRan)
            return;
        p->m_bRan = true;
        HWND hDlg = p->m_hDlg;
        p->m_fn(hDlg);
        if (::IsWindow(hDlg) && ::IsWindowVisible(hDlg))
            ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    }
    // The box is answered as a user does: a real click on its OK button, once the button
    // shows (the press and release reach it through the box's own loop).
    static void CALLBACK BoxTimerProc(HWND, UINT, UINT_PTR nID, DWORD)
    {
        ::KillTimer(nullptr, nID);
        DialogScenario* p = s_pActive;
        if (p == nullptr || p->m_hBox == nullptr)
            return;
        HWND hBox = p->m_hBox;
        HWND hOk = ::GetDlgItem(hBox, IDOK);
        if (hOk == nullptr || !::IsWindowVisible(hBox) || !::IsWindowVisible(hOk) || !::IsWindowEnabled(hOk)) {
            ::SetTimer(nullptr, 0, 10, &DialogScenario::BoxTimerProc);
            return;
        }
        p->m_boxes.push_back(Box{WindowText(hBox), AllTexts(hBox), RightToLeftTexts(hBox)});
        p->m_hBox = nullptr;
        p->m_hAnswered = hBox;   // until it goes: activated again by the click, it is no new box
        RECT rc = {};
        ::GetWindowRect(hOk, &rc);
        EXPECT_TRUE(telvtest::ClickMouse(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}))
            << "the click on the box's OK button";
    }

    std::function<void(HWND)> m_fn;
    HHOOK m_hHook = nullptr;
    HWND m_hDlg = nullptr;
    HWND m_hBox = nullptr;
    HWND m_hAnswered = nullptr;
    bool m_bRan = false;
    std::vector<Box> m_boxes;
    static inline DialogScenario* s_pActive = nullptr;
};

} // namespace colortest
