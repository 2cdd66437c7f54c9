// Helpers of the command tests: a plain window that records the messages it receives.
#pragma once

#include <windows.h>

#include <vector>

struct RecordedMsg
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A top-level window whose procedure records every WM_COMMAND and WM_SYSCOMMAND and
// answers them with 1.
class RecordingWindow
{
public:
    RecordingWindow();
    ~RecordingWindow();
    HWND hwnd() const { return m_hWnd; }
    std::vector<RecordedMsg> msgs;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hWnd;
};

// Runs the posted messages of the thread's queue for this window.
void PumpPending(HWND hWnd);
