// Driving a grid's in-place editing from a worker thread. Editing a cell does not return until
// the editing is over: the editor runs in the grid's own loop on the test's thread. So the test's
// steps run on a worker: it types and clicks through the system's input queue, waits for the
// signs that its input arrived, and has the test's thread look at the windows between its steps
// (OnGui runs code there, inside whatever loop is running).
//
// On the test's thread:
//     telvtest::EditingScript script(grid.m_hWnd, [&] { return grid.m_hWndInplaceEditor; });
//     EXPECT_TRUE(script.Edit([&] { return grid.EditCell(...); }, [&](HWND hEditor) { ...worker steps... }));
// or, when the script's own input starts the editing:
//     script.Start([&] { ...worker steps... });
//     EXPECT_TRUE(script.Finish());
//
// A step that waits in vain fails the script and tells the grid to end its editing
// (WM_CANCELMODE), so that a loop never outlives the test; so does a script that ends with an
// editor still open.
#pragma once

#include "ThreadMessageHook.h"

#include <framework/app.h>

#include <atomic>
#include <functional>
#include <thread>

namespace telvtest {

class EditingScript
{
public:
    // hWndEnd: the grid; editor: the grid's open editor (null when none).
    EditingScript(HWND hWndEnd, std::function<HWND()> editor)
        : m_hWndEnd(hWndEnd), m_editor(std::move(editor)), m_markerWatch([this](const MSG& msg, bool bRemoved) {
              if (bRemoved && msg.message == WM_KEYUP && msg.wParam == kMarkerKey)
                  ++m_nMarkersTaken;
          })
    {
        m_hDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hRunner = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ::SetWindowLongPtrA(m_hRunner, GWLP_USERDATA, (LONG_PTR)this);
        m_pfnStatic = (WNDPROC)::SetWindowLongPtrA(m_hRunner, GWLP_WNDPROC, (LONG_PTR)&RunnerProc);
    }
    ~EditingScript()
    {
        Finish();
        if (m_hRunner != nullptr)
            ::DestroyWindow(m_hRunner);
        if (m_hDone != nullptr)
            ::CloseHandle(m_hDone);
    }
    EditingScript(const EditingScript&) = delete;
    EditingScript& operator=(const EditingScript&) = delete;

    // ---- on the test's thread
    void Start(std::function<void()> script)
    {
        ::ResetEvent(m_hDone);
        m_worker = std::thread([this, script] {
            script();
            // The script ends with the editing over.
            WaitFor([this] { return m_editor() == nullptr; });
            ::SetEvent(m_hDone);
        });
    }
    // Handles this thread's messages until the script is over; false when a step waited in vain.
    bool Finish()
    {
        if (!m_worker.joinable())
            return !m_bFailed;
        CWinThread* pThread = AfxGetThread();
        while (::WaitForSingleObject(m_hDone, 0) != WAIT_OBJECT_0)
        {
            MSG msg;
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            {
                if (msg.message == WM_QUIT || !pThread->PumpMessage())
                    break;
                continue;
            }
            ::MsgWaitForMultipleObjects(1, &m_hDone, FALSE, 50, QS_ALLINPUT);
        }
        m_worker.join();
        return !m_bFailed;
    }
    bool Failed() const { return m_bFailed; }
    // Runs start here (the call that edits; it returns when the editing is over) while the
    // script runs on the worker with the editor's window once it shows. True when start answered
    // true and no step of the script waited in vain.
    bool Edit(const std::function<bool()>& start, const std::function<void(HWND hEditor)>& script)
    {
        Start([this, &script] {
            if (const HWND hEditor = WaitEditor())
                script(hEditor);
        });
        const bool bStarted = start();
        const bool bScript = Finish();
        return bStarted && bScript;
    }

    // ---- on the worker
    // Waits (5 s at most) for the condition; in vain, the script has failed and the editing is
    // told to end.
    bool WaitFor(const std::function<bool()>& done, DWORD dwTimeoutMs = 5000)
    {
        const DWORD dwStart = ::GetTickCount();
        while (!done())
        {
            if (::GetTickCount() - dwStart > dwTimeoutMs)
            {
                m_bFailed = true;
                ::PostMessageA(m_hWndEnd, WM_CANCELMODE, 0, 0);
                return false;
            }
            ::Sleep(5);
        }
        return true;
    }
    // The grid's editor once it shows; null when none shows in time.
    HWND WaitEditor()
    {
        HWND hEditor = nullptr;
        WaitFor([&] {
            hEditor = m_editor();
            return hEditor != nullptr && ::IsWindowVisible(hEditor);
        });
        return hEditor;
    }
    // Runs fn on the test's thread and returns when it is done.
    void OnGui(std::function<void()> fn) { ::SendMessageA(m_hRunner, kRunMessage, 0, (LPARAM)&fn); }
    // Everything typed or clicked before has been taken from the queue by the test's thread once
    // this returns true (a marker key's release is sent behind it and waited for).
    bool Sync()
    {
        const int nBefore = m_nMarkersTaken;
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = kMarkerKey;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
        return WaitFor([&] { return m_nMarkersTaken > nBefore; });
    }

private:
    static const UINT kRunMessage = WM_APP + 0x3E1;
    static const WORD kMarkerKey = VK_F24;

    static LRESULT CALLBACK RunnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* pThis = (EditingScript*)::GetWindowLongPtrA(hWnd, GWLP_USERDATA);
        if (message == kRunMessage)
        {
            (*(std::function<void()>*)lParam)();
            return 0;
        }
        return ::CallWindowProcA(pThis->m_pfnStatic, hWnd, message, wParam, lParam);
    }

    HWND m_hWndEnd;
    std::function<HWND()> m_editor;
    std::atomic<int> m_nMarkersTaken{0};
    MessageLookWatch m_markerWatch;
    std::atomic<bool> m_bFailed{false};
    HANDLE m_hDone = nullptr;
    HWND m_hRunner = nullptr;
    WNDPROC m_pfnStatic = nullptr;
    std::thread m_worker;
};

} // namespace telvtest
