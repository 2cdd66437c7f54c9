// Skinned non-client frames: the frame's own moving and sizing loops, which keep the
// skinned frame drawn while the mouse drags.
#include "ExtNcFrame.h"

#include "ExtMemoryDC.h"

#include <algorithm>

namespace {

// Raises the thread and process priorities for the duration of a loop.
class CPriorityBoost
{
public:
    // Moves or sizes a window by hand in a modal loop. The loop notes the window's rectangle at
    // the start and works out each new one from that start and the whole mouse travel, so rounding
    // and limits do not add up. It looks at the next queued message without removing it,
    // classifies it, and then drops it, pumps it, tracks it or stops. A changed rectangle is
    // offered to the window through WM_MOVING or WM_SIZING before MoveWindow applies it. An option
    // bit marks the running loop, and the caller sends WM_EXITSIZEMOVE afterwards.
    CPriorityBoost()
        : m_nThreadPriority(::GetThreadPriority(::GetCurrentThread()))
        , m_dwPriorityClass(::GetPriorityClass(::GetCurrentProcess()))
    {
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
        ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    }
    ~CPriorityBoost()
    {
        ::SetThreadPriority(::GetCurrentThread(), m_nThreadPriority);
        if (m_dwPriorityClass != 0)
            ::SetPriorityClass(::GetCurrentProcess(), m_dwPriorityClass);
    }
private:
    int m_nThreadPriority;
    DWORD m_dwPriorityClass;
};

enum e_loop_step { LOOP_DROP, LOOP_END, LOOP_MOUSE, LOOP_PUMP };

e_loop_step ClassifyLoopMessage(UINT message)
{
    switch (message) {
    // WM_NCHITTEST can be queued because the frame's own mouse handling posts it; dropping it and
    // WM_NCMOUSEMOVE keeps hover tracking out of a drag.
    case WM_SIZE:
    case WM_ERASEBKGND:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCHITTEST:
    case WM_NCMOUSEMOVE:
        return LOOP_DROP;
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
        return LOOP_END;
    case WM_MOUSEMOVE:
        return LOOP_MOUSE;
    default:
        break;
    }
    // Non-client buttons, client mouse buttons and keys end the drag: WM_LBUTTONUP is 0x0202, and
    // Escape arrives as WM_KEYDOWN, 0x0100. The window stays where it was last put, since no path
    // goes back to the start rectangle.
    if ((message >= 0x00A1 && message <= 0x00A9) || (message >= 0x0201 && message <= 0x0209)
        || (message >= 0x0100 && message <= 0x0109))
        return LOOP_END;
    return LOOP_PUMP;
}

int SizingEdge(UINT nHitTest)
{
    switch (nHitTest) {
    case HTLEFT: return WMSZ_LEFT;
    case HTRIGHT: return WMSZ_RIGHT;
    case HTTOP: return WMSZ_TOP;
    case HTTOPLEFT: return WMSZ_TOPLEFT;
    case HTTOPRIGHT: return WMSZ_TOPRIGHT;
    case HTBOTTOM: return WMSZ_BOTTOM;
    case HTBOTTOMLEFT: return WMSZ_BOTTOMLEFT;
    case HTBOTTOMRIGHT: return WMSZ_BOTTOMRIGHT;
    default: return 0;
    }
}

// The window rectangle as MoveWindow takes it (parent client coordinates for a child).
RECT WindowRectForMove(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Lays out the children for a new client size before the window moves: the bars take
// their share through WM_SIZEPARENT, the main pane (0xE900) the rest.
void LayoutChildrenForSize(HWND hWnd, const RECT& rcNewWindow)
{
    RECT rcWnd, rcClient;
    ::GetWindowRect(hWnd, &rcWnd);
    ::GetClientRect(hWnd, &rcClient);
    // The frame's share is measured on the window as it is now and taken to stay the same: a
    // window 300 wide with a client width of 284 gives 16, so a new width of 500 is laid out as
    // 484.
    const int cxNc = (rcWnd.right - rcWnd.left) - rcClient.right;
    const int cyNc = (rcWnd.bottom - rcWnd.top) - rcClient.bottom;
    AFX_SIZEPARENTPARAMS layout;
    layout.hDWP = ::BeginDeferWindowPos(8);
    ::SetRect(&layout.rect, 0, 0, std::max(0, int(rcNewWindow.right - rcNewWindow.left) - cxNc),
              std::max(0, int(rcNewWindow.bottom - rcNewWindow.top) - cyNc));
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    layout.bStretch = TRUE;
    HWND hPane = nullptr;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        const int nId = ::GetDlgCtrlID(h);
        if (nId == 0xE900) {
            hPane = h;
            continue;
        }
        // Children are asked in z-order, and one that answers cuts its share off layout.rect, so
        // the z-order decides which bar lies outermost. The pane has to wait until the last share
        // is gone.
        if (nId <= 0xFFFF)
            ::SendMessageA(h, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (hPane != nullptr) {
        RECT rcPane = layout.rect;
        // CalcWindowRect widens the remaining area by the pane's own borders. A pane without a
        // permanent CWnd gets the bare remainder.
        if (CWnd* pPane = CWnd::FromHandlePermanent(hPane))
            pPane->CalcWindowRect(&rcPane);
        AfxRepositionWindow(&layout, hPane, &rcPane);
    }
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
}

// Runs one tracking loop: ends on the messages that end a drag, drops or pumps the
// others, and hands every cursor position of a mouse move on the window to onCursor.
// Other messages are pumped through onPump; between bursts the frame's idle work runs
// through onIdle.
template <class OnCursor, class OnPump, class OnIdle>
void RunTrackingLoop(HWND hWnd, OnCursor onCursor, OnPump onPump, OnIdle onIdle)
{
    CPriorityBoost boost;
    bool bEnd = false;
    while (!bEnd && ::IsWindow(hWnd)) {
        MSG msg;
        // WaitMessage sleeps until new input comes, so it is called only when the queue is empty;
        // messages already seen by a peek would not wake it.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            ::WaitMessage();
        while (!bEnd && ::IsWindow(hWnd) && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            const e_loop_step step = ClassifyLoopMessage(msg.message);
            // The ending message is left in the queue, so a button release still reaches
            // OnLButtonUp after the loop.
            if (step == LOOP_END) {
                bEnd = true;
                break;
            }
            if (step == LOOP_DROP) {
                ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
                continue;
            }
            if (step == LOOP_PUMP) {
                bool bQuit = false;
                onPump(bQuit);
                if (bQuit)
                    break;
                continue;
            }
            ::PeekMessageA(&msg, msg.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            if (msg.hwnd != hWnd)
                continue;
            // The live cursor position is used and not the one stored in the message, so a late
            // message still takes the window to where the mouse is now. A failed read ends the
            // drag.
            POINT pt;
            if (!::GetCursorPos(&pt)) {
                bEnd = true;
                break;
            }
            onCursor(pt);
        }
        if (!bEnd && ::IsWindow(hWnd))
            onIdle();
    }
}

// Moves the window to rcNew unless it is there already, letting it adjust the
// rectangle through nMessage (WM_MOVING or WM_SIZING); false when nothing moved.
bool TrackWindowTo(HWND hWnd, RECT rcNew, UINT nMessage, WPARAM wParam, bool bLayoutChildren)
{
    const RECT rcNow = WindowRectForMove(hWnd);
    if (::EqualRect(&rcNew, &rcNow))
        return false;
    // The handler may edit the rectangle in place, but the edit counts only when it returns
    // nonzero; otherwise the rectangle first computed is used.
    RECT rcAsked = rcNew;
    if (::SendMessageA(hWnd, nMessage, wParam, reinterpret_cast<LPARAM>(&rcAsked)) != 0)
        rcNew = rcAsked;
    if (bLayoutChildren)
        LayoutChildrenForSize(hWnd, rcNew);
    ::MoveWindow(hWnd, rcNew.left, rcNew.top, rcNew.right - rcNew.left, rcNew.bottom - rcNew.top, TRUE);
    ::SendMessageA(hWnd, WM_NCPAINT, 0, 0);
    FlushPendingPaintMessages();
    ::Sleep(1);
    return true;
}

} // namespace

void CExtNcFrameImpl::NcFrameMovingLoop(POINT ptStart)
{
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    m_nOptions |= NCOPT_MOVING_LOOP;
    ::SendMessageA(hWnd, WM_ENTERSIZEMOVE, 0, 0);
    ::SetCapture(hWnd);
    const RECT rcStart = WindowRectForMove(hWnd);
    bool bMoved = false;
    RunTrackingLoop(
        hWnd,
        [&](POINT pt) {
            // A child can't be dragged by a cursor outside its parent. The right and bottom edges
            // are exclusive, hence the minus one: with a parent from 100 to 500, a cursor at 700
            // counts as 499.
            const bool bChild = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0;
            if (bChild) {
                RECT rcParent;
                ::GetWindowRect(::GetParent(hWnd), &rcParent);
                pt.x = std::max(rcParent.left, std::min(pt.x, rcParent.right - 1));
                pt.y = std::max(rcParent.top, std::min(pt.y, rcParent.bottom - 1));
            }
            const int dx = pt.x - ptStart.x, dy = pt.y - ptStart.y;
            // Until the first move, a travel below 5 pixels on both axes is taken for a click: 4
            // and -3 do nothing, while 5 moves the window by the full 5. Afterwards the threshold
            // is off, so the window can return to its start.
            if (!bMoved && std::abs(dx) < 5 && std::abs(dy) < 5)
                return;
            RECT rcNew = rcStart;
            ::OffsetRect(&rcNew, dx, dy);
            if (TrackWindowTo(hWnd, rcNew, WM_MOVING, 0, false))
                bMoved = true;
        },
        [this](bool& bQuit) { PumpOneMessage(bQuit); },
        [this] { RunIdle(); });
    // A pumped message may have destroyed the window, so the members and the capture are touched
    // only while the handle is still valid.
    if (::IsWindow(hWnd)) {
        m_nOptions &= BYTE(~NCOPT_MOVING_LOOP);
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
    }
}

void CExtNcFrameImpl::NcFrameSizingLoop(UINT nHitTest, POINT ptStart)
{
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    m_nOptions |= NCOPT_SIZING_LOOP;
    ::SendMessageA(hWnd, WM_ENTERSIZEMOVE, 0, 0);
    ::SetCapture(hWnd);
    const RECT rcStart = WindowRectForMove(hWnd);
    // The limits are copied and adjusted once, before the drag, so they stay the same for its
    // whole length.
    MINMAXINFO mmi = m_mmiCache;
    AdjustMinMaxInfo(mmi);
    const int nEdge = SizingEdge(nHitTest);
    const bool bLeft = nHitTest == HTLEFT || nHitTest == HTTOPLEFT || nHitTest == HTBOTTOMLEFT;
    const bool bRight = nHitTest == HTRIGHT || nHitTest == HTTOPRIGHT || nHitTest == HTBOTTOMRIGHT;
    const bool bTop = nHitTest == HTTOP || nHitTest == HTTOPLEFT || nHitTest == HTTOPRIGHT;
    const bool bBottom = nHitTest == HTBOTTOM || nHitTest == HTBOTTOMLEFT
                      || nHitTest == HTBOTTOMRIGHT;
    RunTrackingLoop(
        hWnd,
        [&](POINT pt) {
            const int dx = pt.x - ptStart.x, dy = pt.y - ptStart.y;
            RECT rcNew = rcStart;
            const LONG minW = mmi.ptMinTrackSize.x, maxW = mmi.ptMaxTrackSize.x;
            const LONG minH = mmi.ptMinTrackSize.y, maxH = mmi.ptMaxTrackSize.y;
            // The opposite edge stays put, so a limit is applied by placing the left edge from the
            // right one: with right at 500 and minW 200, a left of 350 would be 150 wide and
            // becomes 300. The maximum is checked last and wins over the minimum; a maximum of 0
            // sets no limit.
            if (bLeft) {
                rcNew.left = rcStart.left + dx;
                if (rcNew.right - rcNew.left < minW)
                    rcNew.left = rcNew.right - minW;
                if (maxW > 0 && rcNew.right - rcNew.left > maxW)
                    rcNew.left = rcNew.right - maxW;
            }
            if (bRight) {
                rcNew.right = rcStart.right + dx;
                if (rcNew.right - rcNew.left < minW)
                    rcNew.right = rcNew.left + minW;
                if (maxW > 0 && rcNew.right - rcNew.left > maxW)
                    rcNew.right = rcNew.left + maxW;
            }
            if (bTop) {
                rcNew.top = rcStart.top + dy;
                if (rcNew.bottom - rcNew.top < minH)
                    rcNew.top = rcNew.bottom - minH;
                if (maxH > 0 && rcNew.bottom - rcNew.top > maxH)
                    rcNew.top = rcNew.bottom - maxH;
            }
            if (bBottom) {
                rcNew.bottom = rcStart.bottom + dy;
                if (rcNew.bottom - rcNew.top < minH)
                    rcNew.bottom = rcNew.top + minH;
                if (maxH > 0 && rcNew.bottom - rcNew.top > maxH)
                    rcNew.bottom = rcNew.top + maxH;
            }
            TrackWindowTo(hWnd, rcNew, WM_SIZING, WPARAM(nEdge), true);
        },
        [this](bool& bQuit) { PumpOneMessage(bQuit); },
        [this] { RunIdle(); });
    if (::IsWindow(hWnd)) {
        m_nOptions &= BYTE(~NCOPT_SIZING_LOOP);
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
    }
}
