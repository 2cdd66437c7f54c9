// Helpers shared by the frame, bar, document, printing and OLE tests.
#pragma once
#include <framework/framework.h>
#include <framework/ui.h>
#include <framework/ui2.h>
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>
#include "frames_res.h"
#include "FrameworkPump.h"

// The application object of the test program: answers message boxes from a script and
// keeps what they said.
class CFramesTestApp : public CWinApp {
public:
    CFramesTestApp();
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    std::vector<std::string> m_prompts;
    std::deque<int> m_answers;   // next answers; without one: IDCANCEL or IDOK
};
CFramesTestApp& TestApp();
// Registry key, recent-file list, OLE and common controls, once.
void PrepareTestApp();

// Calls made, in order.
struct CallLog {
    static std::vector<std::string>& Get()
    {
        static std::vector<std::string> v;
        return v;
    }
    static void Add(const std::string& s) { Get().push_back(s); }
    static void Clear() { Get().clear(); }
};

// PumpPending() (FrameworkPump.h) handles everything already queued for this thread.

// A window rectangle in the client coordinates of another window.
inline CRect RectIn(HWND hWnd, HWND hParent)
{
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ::MapWindowPoints(nullptr, hParent, (LPPOINT)&r, 2);
    return r;
}

// The colour of a client pixel as the window shows it (read from the window's surface,
// which the display may show a little later).
inline COLORREF ScreenPixel(HWND hWnd, int x, int y)
{
    HDC hdc = ::GetDC(hWnd);
    COLORREF c = ::GetPixel(hdc, x, y);
    ::ReleaseDC(hWnd, hdc);
    return c;
}
