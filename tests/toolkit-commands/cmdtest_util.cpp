/*
 * Gives the tests a window that stores the commands it gets. The first object registers the class;
 * each one then saves its own address in its window, where the procedure finds it to append to
 * msgs. Sent commands are recorded at once, posted ones only when PumpPending dispatches them.
 */
#include "cmdtest_util.h"

RecordingWindow::RecordingWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &RecordingWindow::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "CmdTestRecorder";
        ::RegisterClassA(&wc);
        registered = true;
    }
    m_hWnd = ::CreateWindowExA(0, "CmdTestRecorder", "rec", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                               nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

RecordingWindow::~RecordingWindow()
{
    ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK RecordingWindow::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND || message == WM_SYSCOMMAND) {
        auto* self = reinterpret_cast<RecordingWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        // Null until the constructor has stored the address, after CreateWindowExA returns.
        if (self != nullptr)
            self->msgs.push_back({message, wParam, lParam});
        return 1;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

void PumpPending(HWND hWnd)
{
    MSG msg;
    while (::PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}
