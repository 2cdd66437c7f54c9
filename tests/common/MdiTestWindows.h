// An MDI frame and child owned by the test (on the stack), the child recording the system
// commands it is sent.
#pragma once

#include <framework/frame.h>

#include <vector>

class CMdiTestFrame : public CMDIFrameWnd
{
protected:
    void PostNcDestroy() override {}
};

class CMdiTestChild : public CMDIChildWnd
{
public:
    std::vector<UINT> m_arrSysCommands;

protected:
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_SYSCOMMAND)
            m_arrSysCommands.push_back(static_cast<UINT>(wParam & 0xFFF0));
        return CMDIChildWnd::WindowProc(nMsg, wParam, lParam);
    }
};
