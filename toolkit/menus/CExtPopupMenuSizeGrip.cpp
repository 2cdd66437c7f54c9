// The size grip of a resizable menu: a band at the bottom of the content whose right end (or,
// for menus that only grow in height, the whole band) sizes the level in a loop of its own
// that holds the mouse capture until a button is released or a key is pressed.
#include "CExtPopupMenuWnd.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>

// Returns the grip's width in cx and the band's height in cy. A height of 0 means there is no
// band, and GetSizeGripBand then fails.
SIZE CExtPopupMenuWnd::GetSizeGripMetrics() const
{
    if (!IsResizable())
        return SIZE{0, 0};
    // The look measures the band (its height) and the grip at its right end (its width).
    int nHeight = 10, nWidth = (m_dwTrackFlags & 0x8000000) != 0 ? 0 : 10;
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        pPM->GetMenuSideBarExtent(nHeight, nWidth, const_cast<CExtPopupMenuWnd*>(this));
    return SIZE{std::max(nWidth, 0), std::max(nHeight, 0)};
}

// The band lies inside the borders at the bottom of the content. With content of 200 by 300 at the
// origin, borders of 2 and a grip 10 high, it runs from (2, 288) to (198, 298).
bool CExtPopupMenuWnd::GetSizeGripBand(RECT& rc) const
{
    ::SetRectEmpty(&rc);
    const SIZE grip = GetSizeGripMetrics();
    if (grip.cy <= 0 || ::IsRectEmpty(&m_rcContent))
        return false;
    RECT B = {2, 2, 2, 2};
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        pPM->GetMenuBorderMetrics(B, const_cast<CExtPopupMenuWnd*>(this));
    ::SetRect(&rc, m_rcContent.left + B.left, m_rcContent.bottom - B.bottom - grip.cy, m_rcContent.right - B.right,
              m_rcContent.bottom - B.bottom);
    return rc.right > rc.left;
}

// x and y are the screen position where the drag began, since they are compared with GetCursorPos.
// The result tells whether the window still exists, so after false the caller must not go on using
// it.
bool CExtPopupMenuWnd::TrackResize(int x, int y, bool bVerticalOnly)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || !::IsWindow(hWnd)) {
        m_bResizing = false;
        return false;
    }
    m_bResizing = true;
    // Deselecting may destroy the window, so it is tested again before the members are used.
    DeselectItem(true, true, false);
    if (!::IsWindow(hWnd))
        return false;
    SetInputMenu();
    HideTips(true);
    RECT rcStart;
    ::GetWindowRect(hWnd, &rcStart);
    const SIZE sizeStart = {rcStart.right - rcStart.left, rcStart.bottom - rcStart.top};
    SIZE sizeLast = sizeStart;
    ::SetCapture(hWnd);
    // Clearing m_bResizing from a handler also ends the loop.
    while (::IsWindow(hWnd) && m_bResizing) {
        MSG msg;
        // The message is only looked at here; each case decides whether to take it out of the
        // queue. The ending button or key is removed so that nothing else acts on it, while
        // WM_ACTIVATEAPP and WM_CANCELMODE are left in place.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        bool bEnd = false;
        switch (msg.message) {
        case WM_NCLBUTTONUP: case WM_NCRBUTTONUP: case WM_NCMBUTTONUP:
        case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
        case WM_KEYDOWN:
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            bEnd = true;
            break;
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
            bEnd = true;
            break;
        case WM_MOUSEMOVE: {
            ::PeekMessageA(&msg, msg.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            POINT pt;
            if (!::GetCursorPos(&pt))
                break;
            // The size is worked out from the start of the drag, not from the last step, so
            // clamping does not build up an offset. Starting 200 wide at x 500 with a maximum of
            // 260, the cursor at 600 gives 260, and back at 540 it gives 240.
            SIZE size = {sizeStart.cx + (bVerticalOnly ? 0 : pt.x - x), sizeStart.cy + (pt.y - y)};
            size.cx = std::min(std::max(size.cx, m_sizeMin.cx), m_sizeMax.cx);
            size.cy = std::min(std::max(size.cy, m_sizeMin.cy), m_sizeMax.cy);
            // The limits above could have altered the width, so a height-only drag puts it back.
            if (bVerticalOnly)
                size.cx = sizeStart.cx;
            if (size.cx == sizeLast.cx && size.cy == sizeLast.cy)
                break;
            // The content rectangle grows by the change since the last step, so sizeLast may be
            // updated only after dx and dy are taken.
            const int dx = size.cx - sizeLast.cx, dy = size.cy - sizeLast.cy;
            sizeLast = size;
            m_rcContent.right += dx;
            m_rcContent.bottom += dy;
            RecalcAppMenuButtons();
            OnResizeStep(dx, dy);
            // OnResizeStep may destroy the window, so the function leaves without touching a
            // member.
            if (!::IsWindow(hWnd))
                return false;
            // The shadow is removed before the window changes size and created again afterwards,
            // so that it is built for the new size.
            const bool bShadow = m_ctrlShadow.GetSafeHwnd() != nullptr;
            int nShadowKind = 0;
            if (bShadow) {
                m_ctrlShadow.DestroyWindow();
                if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
                    nShadowKind = pPM->GetShadowSize();
            }
            ::SetWindowPos(hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (bShadow && nShadowKind > 0)
                m_ctrlShadow.Create(hWnd, nShadowKind);
            SyncItems();
            ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
            FlushPendingPaintMessages();
            break;
        }
        default:
            // Anything else goes its normal way.
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // Taking WM_QUIT out of the queue would hide it from the outer message loop, so it
                // is posted again with the same exit code.
                if (msg.message == WM_QUIT) {
                    ::PostQuitMessage(static_cast<int>(msg.wParam));
                    bEnd = true;
                    break;
                }
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            break;
        }
        if (bEnd)
            break;
    }
    m_bResizing = false;
    // The capture is released only if this window still holds it; another window may have taken it
    // during the loop.
    if (::IsWindow(hWnd) && ::GetCapture() == hWnd)
        ::ReleaseCapture();
    return ::IsWindow(hWnd) != FALSE;
}
