// A top-level host window for the controls under test, and pixel reads of what a window
// painted on the screen.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class HostWindow
{
public:
    explicit HostWindow(int cx = 320, int cy = 200);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    CWnd* Wnd() { return &m_wnd; }
    HWND Hwnd() const { return m_wnd.m_hWnd; }
    HFONT Font() const { return m_hFont; }

    CWnd m_wnd;
    HFONT m_hFont;
};

// Paints everything that waits for painting.
void PumpPaint(HWND hWnd);
// Dispatches every waiting message.
void PumpPending();
// Pumps messages until the condition holds (the limit only keeps a broken build from hanging).
bool PumpUntil(const std::function<bool()>& done, DWORD failsafeMs = 20000);
// The colour of a pixel of a window's client area as the screen shows it.
COLORREF ScreenPixel(HWND hWnd, int x, int y);
// All colours of a client rectangle of a window, row by row.
std::vector<COLORREF> ScreenPixels(HWND hWnd, const RECT& rc);
// Writes the client area of the window to a BMP file in the build folder.
void SaveWindowShot(HWND hWnd, const char* pszName);

// Distance of two colours: the largest channel difference.
int ColorDistance(COLORREF a, COLORREF b);
