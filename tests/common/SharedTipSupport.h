// Tests of tips shown in the popup menus' shared tip window: a scope that hides the window,
// empties its text and puts the cursor back when the test ends, and a wait (with the
// thread's messages handled) until the delayed tip is on the screen.
#pragma once

#include <CExtPopupMenuTipWnd.h>
#include <CExtPopupMenuWnd.h>

#include "PumpUntil.h"

namespace tiptest {

inline CExtPopupMenuTipWnd& SharedTip()
{
    return CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
}

class SharedTipScope
{
public:
    SharedTipScope()
    {
        ::GetCursorPos(&m_ptCursor);
        Reset();
    }
    ~SharedTipScope()
    {
        Reset();
        ::SetCursorPos(m_ptCursor.x, m_ptCursor.y);
    }
    static void Reset()
    {
        SharedTip().Hide();
        SharedTip().SetText("");
        SharedTip().SetTipKind(6);
    }

private:
    POINT m_ptCursor = {0, 0};
};

// Handles the thread's messages until the shared tip is visible (at most 5 s): it shows after
// its delay, and only while the cursor stays over its target.
inline bool WaitForSharedTip()
{
    CExtPopupMenuTipWnd& tip = SharedTip();
    return telvtest::PumpUntil([&tip] { return tip.GetSafeHwnd() != nullptr && ::IsWindowVisible(tip.GetSafeHwnd()); },
                               5000);
}

} // namespace tiptest
