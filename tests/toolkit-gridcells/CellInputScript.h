// Real keys and mouse clicks for the cell tests on a grid window under Xvfb: the input goes
// through the system's queue from a worker thread, so it also reaches the modal loops of a popup
// list, a popup menu and a pressed button, while the test's thread handles its messages.
#pragma once

#include <CExtGridWnd.h>
#include <MouseMover.h>

#include <framework/app.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// While set, the pump offers each message to its window's PreTranslateMessage first, as the
// application's message loop does.
inline bool g_bCellInputPreTranslate = false;

// The wheel messages the pump has taken from the queue.
inline std::atomic<int> g_nCellInputWheels{0};

// Handles this thread's messages until done or the time is up.
inline bool CellInputPump(const std::function<bool()>& done, DWORD dwMs = 10000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - dwStart > dwMs)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_MOUSEWHEEL)
                ++g_nCellInputWheels;
            if (g_bCellInputPreTranslate)
                if (CWnd* pWnd = CWnd::FromHandlePermanent(msg.hwnd))
                    if (pWnd->PreTranslateMessage(&msg))
                        continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// Handles the input still queued for this thread once a script is over: the release of the key
// that ended an editing, say, is taken by this test's windows. Left in the queue, it would go to
// whatever window has the focus when the queue is next read, such as the next case's editor.
inline void CellInputTakeLeftInput()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The waits of the current script that ended in time: a failed script's message names the
// wait that did not.
inline std::atomic<int> g_nCellInputWaitsDone{0};

// On the worker: waits for what this thread's messages make true.
inline bool CellInputWaitFor(const std::function<bool()>& done, DWORD dwMs = 10000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - dwStart > dwMs)
            return false;
        ::Sleep(2);
    }
    ++g_nCellInputWaitsDone;
    return true;
}

// Puts the grid's focus on the cell, paints the grid and gives it the keyboard focus; true once
// it has the focus.
inline bool CellInputFocusCell(CExtGridWnd& grid, LONG nColNo, LONG nRowNo)
{
    grid.FocusSet(POINT{nColNo, nRowNo}, true, true, true, true);
    grid.UpdateWindow();
    grid.SetFocus();
    return CellInputPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); });
}

// One key event: the key and whether it is its release.
struct CellInputKey
{
    WORD vk;
    bool bUp;
};

// Queues the key events through the system's input in one go (a modifier sent on its own does
// not show in the key state under Wine).
inline bool CellInputSendKeys(const std::vector<CellInputKey>& keys)
{
    std::vector<INPUT> in(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = keys[i].vk;
        in[i].ki.dwFlags = keys[i].bUp ? KEYEVENTF_KEYUP : 0;
    }
    return ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == (UINT)in.size();
}

// Runs an input script on a worker thread while this thread handles its messages. When the
// script fails, a list or a pressed button may still hold this thread in its modal loop: the
// worker then presses Escape and cancels the grid's modes until this thread is back.
inline bool CellInputRun(const std::function<bool()>& script, HWND hWndGrid = nullptr)
{
    telvtest::mousemover::TakeInDisplayEvents();
    g_nCellInputWaitsDone = 0;
    std::atomic<bool> bDone{false}, bResult{false}, bBack{false};
    std::thread worker([&] {
        bResult = script();
        bDone = true;
        for (int i = 0; !bResult && !bBack && i < 40; ++i)
        {
            if (hWndGrid != nullptr)
                ::PostMessageA(hWndGrid, WM_CANCELMODE, 0, 0);
            CellInputSendKeys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
            const DWORD dwStart = ::GetTickCount();
            while (!bBack && ::GetTickCount() - dwStart < 250)
                ::Sleep(2);
        }
    });
    CellInputPump([&] { return bDone.load(); }, 60000);
    bBack = true;
    worker.join();
    CellInputTakeLeftInput();
    return bResult;
}

// A key pressed and released, with a modifier held around it when one is given.
inline std::vector<CellInputKey> CellInputChord(WORD vk, WORD vkModifier = 0)
{
    if (vkModifier == 0)
        return {{vk, false}, {vk, true}};
    return {{vkModifier, false}, {vk, false}, {vk, true}, {vkModifier, true}};
}

// The keys that type a text (letters, digits and the shifted characters of the layout).
inline std::vector<CellInputKey> CellInputTyping(const char* szText)
{
    std::vector<CellInputKey> keys;
    for (const char* p = szText; *p != '\0'; ++p)
    {
        const SHORT nScan = ::VkKeyScanA(*p);
        const WORD vk = (WORD)(nScan & 0xFF);
        const bool bShift = (nScan & 0x100) != 0;
        for (const CellInputKey& k : CellInputChord(vk, bShift ? VK_SHIFT : 0))
            keys.push_back(k);
    }
    return keys;
}

inline bool CellInputMouseButton(DWORD dwFlag)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlag;
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}
} // namespace
