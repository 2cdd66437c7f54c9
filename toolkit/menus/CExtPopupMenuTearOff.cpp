// Tear-off menus: a press on a menu's tear-off bar starts a drag in which the menu's command
// receiver supplies a floating bar with the menu's commands. Outside the zone round the start
// point and the bar band the menu hides and the bar follows the cursor; back inside, the bar
// hides and the menu shows again. The release (or any key) ends the drag where it is.
#include "CExtPopupMenuWnd.h"
#include "CExtPopupMenuTipWnd.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManagerHolder.h"

#include <framework/bars.h>
#include <framework/frame.h>

// The drag whose loop is running. DoLoop sets it, and both the end of DoLoop and the destructor
// clear it only while it still points to the same object.
CExtPopupMenuWnd::TEAROFFNOTIFICATON* CExtPopupMenuWnd::TEAROFFNOTIFICATON::g_pActive = nullptr;
// Optional replacement for the dock site's own floating; while it is null, OnDragStep calls
// FloatControlBar itself.
void (*CExtPopupMenuWnd::g_pfnFloatTornOffBar)(CControlBar* pBar, POINT ptScreen) = nullptr;
void (*CExtPopupMenuWnd::g_pfnMenuTreeClosed)(bool bAlways) = nullptr;

// ---- the tear-off bar of a menu -------------------------------------------------------------

bool CExtPopupMenuWnd::HasTearOffBar() const
{
    // Without this track flag the menu has no bar, and the parents are not looked at.
    if ((m_dwTrackFlags & 0x40000) == 0)
        return false;
    // Once an item has been chosen the tree closes: no bar any more.
    const CExtPopupMenuWnd* pRoot = this;
    // The chosen mark is read from the root, so one choice takes the bar away from every submenu
    // below it too.
    while (pRoot->m_pParentMenu != nullptr)
        pRoot = pRoot->m_pParentMenu;
    return !pRoot->m_bItemChosen;
}

int CExtPopupMenuWnd::GetTearOffBarHeight() const
{
    // With no paint manager the height stays at 8 unscaled pixels.
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    return pPM != nullptr ? pPM->ScaleForDpi(8) : 8;
}

// Gives the bar in client coordinates of the menu; IsInTearOffZone maps it to the screen. On false
// the rectangle is empty. With content from 0, 0, borders of 2 and a left area of 24, the bar
// starts at x 27 and y 3, and at a height of 8 it ends at y 11.
bool CExtPopupMenuWnd::GetTearOffBarRect(RECT& rc) const
{
    ::SetRectEmpty(&rc);
    if (!HasTearOffBar())
        return false;
    RECT M;
    AdjustClientForBorders(M);
    const RECT& C = m_rcContent;
    ::SetRect(&rc, C.left + M.left + m_nLeftAreaWidth + 1, C.top + M.top + 1, C.right - M.right - 1,
              C.top + M.top + 1 + GetTearOffBarHeight());
    return true;
}

// The notification lives on this stack frame, and NotifyAndRun returns only once the drag is over,
// so the call blocks in a nested message loop. True means that the drag was done and not
// cancelled.
bool CExtPopupMenuWnd::StartTearOff()
{
    POINT pt;
    if (m_hWnd == nullptr || !::GetCursorPos(&pt))
        return false;
    HideTips(true);
    TEAROFFNOTIFICATON notification(this, pt);
    return notification.NotifyAndRun();
}

// ---- the drag ---------------------------------------------------------------------------------

CExtPopupMenuWnd::TEAROFFNOTIFICATON::TEAROFFNOTIFICATON(CExtPopupMenuWnd* pMenu, POINT ptStart)
    : CExtHookSink(true)
    , m_hWndMenu(pMenu->GetSafeHwnd())
    , m_pMenu(pMenu)
    , m_ptStart(ptStart)
{
    // The zone begins as a point and grows by the threshold on each side: a start at x 100 with a
    // threshold of 4 gives 96 to 104.
    m_rcStartZone = {ptStart.x, ptStart.y, ptStart.x, ptStart.y};
    ::InflateRect(&m_rcStartZone, m_sizeThreshold.cx, m_sizeThreshold.cy);
}

// The hooks must be gone before the object is, since they call back into it.
CExtPopupMenuWnd::TEAROFFNOTIFICATON::~TEAROFFNOTIFICATON()
{
    RemoveAllWindowHooks();
    if (g_pActive == this)
        g_pActive = nullptr;
}

// The stage is stored before the message goes out, so the receiver can read it from the object
// passed in wParam. The send is synchronous and the receiver may close the menu or the bar
// meanwhile; callers test both again afterwards.
void CExtPopupMenuWnd::TEAROFFNOTIFICATON::SendStage(int nStage)
{
    m_nStage = nStage;
    HWND hReceiver = MenuAlive() ? m_pMenu->GetCmdReceiverHWND() : nullptr;
    if (hReceiver != nullptr && ::IsWindow(hReceiver))
        ::SendMessageA(hReceiver, g_nMsgTearOff, reinterpret_cast<WPARAM>(this), 0);
}

// The window handle is checked before the pointer is used. Looking the handle up in the permanent
// map also rejects a handle that the system has given to another window since, and m_pMenu is only
// compared here, not dereferenced.
bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::MenuAlive() const
{
    return m_hWndMenu != nullptr && ::IsWindow(m_hWndMenu) && CWnd::FromHandlePermanent(m_hWndMenu) == m_pMenu;
}

// Runs from the dragged menu up to the root and leaves out menus without a window. For a menu that
// is gone the list is empty, so loops over it do nothing.
std::vector<CExtPopupMenuWnd*> CExtPopupMenuWnd::TEAROFFNOTIFICATON::MenuChain() const
{
    std::vector<CExtPopupMenuWnd*> chain;
    if (!MenuAlive())
        return chain;
    for (CExtPopupMenuWnd* p = m_pMenu; p != nullptr; p = p->m_pParentMenu)
        if (p->GetSafeHwnd() != nullptr)
            chain.push_back(p);
    return chain;
}

// The query stage is the receiver's chance to supply the bar: when it returns, m_hWndBar must be a
// live window, or no drag starts.
bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::NotifyAndRun()
{
    HWND hReceiver = MenuAlive() ? m_pMenu->GetCmdReceiverHWND() : nullptr;
    if (hReceiver == nullptr || !::IsWindow(hReceiver))
        return false;
    SendStage(STAGE_QUERY);
    if (!MenuAlive() || m_hWndBar == nullptr || !::IsWindow(m_hWndBar) || IsCancelled())
        return false;
    // Only a window that already has a permanent control bar object with a dock site counts.
    // Otherwise m_pBar stays null, and the first OnDragStep cancels the drag.
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hWndBar);
    CControlBar* pBar = pWnd != nullptr ? dynamic_cast<CControlBar*>(pWnd) : nullptr;
    m_pBar = (pBar != nullptr && pBar->m_pDockSite != nullptr) ? pBar : nullptr;
    return DoLoop();
}

// Runs the drag as a nested message loop. It ends when the drag is done or cancelled, when the
// menu or the bar window goes, or on WM_QUIT.
bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::DoLoop()
{
    g_pActive = this;
    m_nFlags &= ~FLAG_RESHOWING;
    m_nStage = STAGE_DRAGGING;
    // The hook goes on the bar's parent frame, or on the bar window itself when there is no bar
    // object. If no frame is found yet, OnDragStep sets the hook later.
    if (m_hWndHooked == nullptr) {
        if (m_pBar == nullptr) {
            m_hWndHooked = m_hWndBar;
        } else if (CFrameWnd* pFrame = m_pBar->GetParentFrame()) {
            m_hWndHooked = pFrame->GetSafeHwnd();
        }
        if (m_hWndHooked != nullptr)
            SetupWindowHook(m_hWndHooked);
    }
    while (!IsDone() && !IsCancelled()) {
        if (!MenuAlive())
            break;
        // Losing the bar counts as a cancel even if done was set, so the result is false.
        if (!::IsWindow(m_hWndBar)) {
            m_nFlags = static_cast<BYTE>((m_nFlags | FLAG_CANCELLED) & ~FLAG_DONE);
            break;
        }
        // Waiting messages, no idle work.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is posted again so that the outer message loop sees it as well. The break
            // leaves only the inner loop; the cancel flag ends the outer one.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                m_nFlags |= FLAG_CANCELLED;
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (IsDone() || IsCancelled())
            break;
        // A step runs on every pass, even when no mouse message came, because it reads the cursor
        // position itself.
        OnDragStep(false);
        FlushPendingPaintMessages();
        // Sleeps until input arrives, but for 20 ms at most, so the bar keeps up with the cursor.
        if (!IsDone() && !IsCancelled())
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    if (::GetCapture() == m_hWndBar)
        ::ReleaseCapture();
    // The hooks go before the finished stage, so frame messages that the receiver causes there no
    // longer reach DispatchHookedMessage.
    RemoveAllWindowHooks();
    m_hWndHooked = nullptr;
    if (MenuAlive()) {
        SendStage(STAGE_FINISHED);
        // A menu that ended hidden (its bar floats) closes with its tree.
        if (MenuAlive() && !::IsWindowVisible(m_hWndMenu)) {
            // Cleared before the tree closes, so code that runs during the closing finds no drag
            // in progress.
            g_pActive = nullptr;
            CExtPopupMenuSite::CloseActiveMenu();
            if (g_pfnMenuTreeClosed != nullptr)
                g_pfnMenuTreeClosed(false);
        }
    }
    if (g_pActive == this)
        g_pActive = nullptr;
    return IsDone();
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::IsInTearOffZone(POINT ptScreen) const
{
    if (::PtInRect(&m_rcStartZone, ptScreen))
        return true;
    RECT rcBar;
    // Without a bar rectangle only the start zone counts. Otherwise the band is widened by 15
    // pixels above and below but not sideways: a bar from y 100 to 108 catches the cursor from 85
    // to 123.
    if (!MenuAlive() || !m_pMenu->GetTearOffBarRect(rcBar))
        return false;
    ::MapWindowPoints(m_hWndMenu, nullptr, reinterpret_cast<POINT*>(&rcBar), 2);
    ::InflateRect(&rcBar, 0, 15);
    return ::PtInRect(&rcBar, ptScreen) != FALSE;
}

// One step of the drag, called by the loop and by the input hooks. It decides from the cursor
// position and from what is visible now, so it can be repeated at the same point.
void CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnDragStep(bool bFromInput)
{
    (void)bFromInput;
    if (IsDone() || !::IsWindow(m_hWndBar) || !MenuAlive())
        return;
    SendStage(STAGE_DRAGGING);
    // The receiver may have destroyed either window while it handled the message.
    if (!::IsWindow(m_hWndBar) || !MenuAlive())
        return;
    CFrameWnd* pFrame = m_pBar != nullptr ? m_pBar->GetParentFrame() : nullptr;
    CFrameWnd* pDockSite = m_pBar != nullptr ? m_pBar->m_pDockSite : nullptr;
    POINT pt;
    if (m_pBar == nullptr || pFrame == nullptr || pDockSite == nullptr || !::GetCursorPos(&pt)) {
        m_nFlags |= FLAG_CANCELLED;
        return;
    }
    if (IsInTearOffZone(pt)) {
        // The restoring runs only on the way back into the zone, while the menu is still hidden.
        if (!::IsWindowVisible(m_hWndMenu)) {
            // Back in the zone: the bar goes, the menu comes back with fresh shadows.
            if (::IsWindowVisible(m_hWndBar))
                pDockSite->ShowControlBar(m_pBar, FALSE, FALSE);
            m_nFlags |= FLAG_RESHOWING;
            FlushPendingPaintMessages();
            ::SetWindowPos(m_hWndMenu, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW
                               | SWP_NOOWNERZORDER);
            for (CExtPopupMenuWnd* p : MenuChain()) {
                // The old shadow must go before the redraw, because RDW_UPDATENOW paints at once
                // and would use it again.
                p->m_ShadowMain.DiscardPainted();
                ::RedrawWindow(p->GetSafeHwnd(), nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            }
            m_nFlags &= ~FLAG_RESHOWING;
        }
        HWND hShadow = m_pMenu->m_ctrlShadow.GetSafeHwnd();
        if (hShadow != nullptr && !::IsWindowVisible(hShadow))
            ::ShowWindow(hShadow, SW_SHOWNA);
    } else {
        // Floating is done once per drag, the first time the cursor leaves the zone; later exits
        // only show the bar again.
        if ((m_nFlags & FLAG_FLOATED) == 0) {
            m_nFlags |= FLAG_FLOATED;
            if (::IsWindowVisible(m_hWndBar)) {
                pDockSite->ShowControlBar(m_pBar, FALSE, FALSE);
                FlushPendingPaintMessages();
            }
            RECT rcFrame, rcMenu, rcCommon;
            ::GetWindowRect(pFrame->GetSafeHwnd(), &rcFrame);
            ::GetWindowRect(m_hWndMenu, &rcMenu);
            // The overlap matters only for a bar that floats already; one that is floated now has
            // the menu repainted in either case.
            const bool bRepaint = ::IntersectRect(&rcCommon, &rcFrame, &rcMenu) != FALSE;
            if (!m_pBar->IsFloating()) {
                // A provisional place: the frame is moved to the cursor further down in the same
                // step.
                const POINT ptFloat = {0, 0};
                if (g_pfnFloatTornOffBar != nullptr)
                    g_pfnFloatTornOffBar(m_pBar, ptFloat);
                else
                    pDockSite->FloatControlBar(m_pBar, CPoint(ptFloat));
                // Floating sends messages, so both windows are tested again before they are used.
                if (!::IsWindow(m_hWndBar) || !MenuAlive())
                    return;
                ::RedrawWindow(m_hWndMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            } else if (bRepaint) {
                ::RedrawWindow(m_hWndMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
        }
        // The layered shadows of the chain and the menu itself hide.
        for (CExtPopupMenuWnd* p : MenuChain()) {
            // The shadow is a window of its own and does not disappear with its menu.
            HWND hShadow = p->m_ctrlShadow.GetSafeHwnd();
            if (hShadow != nullptr && ::IsWindowVisible(hShadow))
                ::SetWindowPos(hShadow, nullptr, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        }
        if (::IsWindowVisible(m_hWndMenu))
            ::SetWindowPos(m_hWndMenu, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        // The bar's (now floating) frame follows the cursor.
        pFrame = m_pBar->GetParentFrame();
        // Floating can put the bar into another frame, so the frame read at the start of the step
        // no longer counts.
        if (pFrame == nullptr) {
            m_nFlags |= FLAG_CANCELLED;
            return;
        }
        HWND hFrame = pFrame->GetSafeHwnd();
        RECT rcFrame;
        ::GetWindowRect(hFrame, &rcFrame);
        // Keeps the cursor 30 pixels right of and 10 below the frame's corner: a cursor at 500,
        // 300 puts the frame at 470, 290. A frame already there is not moved.
        const POINT ptFrame = {pt.x - 30, pt.y - 10};
        if (rcFrame.left != ptFrame.x || rcFrame.top != ptFrame.y)
            ::SetWindowPos(hFrame, nullptr, ptFrame.x, ptFrame.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (m_hWndHooked == nullptr) {
            m_hWndHooked = hFrame;
            SetupWindowHook(hFrame);
        }
        // Shown after the move, so the bar does not flash at the provisional place.
        if (!::IsWindowVisible(m_hWndBar))
            pDockSite->ShowControlBar(m_pBar, TRUE, FALSE);
        RECT rcBar;
        ::GetWindowRect(m_hWndBar, &rcBar);
        for (CExtPopupMenuWnd* p : MenuChain()) {
            RECT rcMenu, rcCommon;
            if (!::IsWindowVisible(p->GetSafeHwnd()))
                continue;
            ::GetWindowRect(p->GetSafeHwnd(), &rcMenu);
            if (::IntersectRect(&rcCommon, &rcMenu, &rcBar))
                ::RedrawWindow(p->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
    }
    // Showing and hiding windows can lose the capture, so it is checked at each step; with it,
    // mouse messages arrive even when the cursor is outside the bar.
    if (::IsWindow(m_hWndBar) && ::GetCapture() != m_hWndBar)
        ::SetCapture(m_hWndBar);
}

// ---- input of the thread while the drag runs --------------------------------------------------

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnHookMouseWheel()
{
    return IsActive();
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnHookMouseMove()
{
    if (!IsActive())
        return false;
    OnDragStep(true);
    return true;
}

// The last step must come before the done flag, since OnDragStep returns at once when that is set.
// The posted message also ends the wait in DoLoop.
void CExtPopupMenuWnd::TEAROFFNOTIFICATON::EndByInput()
{
    OnDragStep(true);
    m_nFlags |= FLAG_DONE;
    if (::IsWindow(m_hWndBar))
        ::PostMessageA(m_hWndBar, WM_CANCELMODE, 0, 0);
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnHookMouseButton(UINT message)
{
    if (!IsActive())
        return false;
    // Releasing any of the three buttons ends the drag, over a client or a non-client area; other
    // button messages only get the answer true.
    switch (message) {
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_NCLBUTTONUP: case WM_NCRBUTTONUP: case WM_NCMBUTTONUP:
        EndByInput();
        break;
    default:
        break;
    }
    return true;
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnHookKey(UINT nVirtKey, UINT nRepCnt, UINT nFlags)
{
    (void)nVirtKey;
    (void)nRepCnt;
    (void)nFlags;
    if (!IsActive())
        return false;
    // The key code is not looked at, so Escape too ends the drag as done, leaving the bar or the
    // menu as the cursor position has it.
    EndByInput();
    return true;
}

// Messages of the bar's frame while the drag runs: a frame that sizes or hides itself makes
// the menus repaint their painted shadows, which take the bar into account.
bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                                                 WPARAM& wParam, LPARAM& lParam)
{
    if (m_hWndHooked == nullptr || !::IsWindow(m_hWndHooked) || !MenuAlive())
        return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
    m_nFlags &= ~FLAG_RESHOWING;
    bool bHandled = false;
    if (nMessage == WM_SIZE || nMessage == WM_WINDOWPOSCHANGED) {
        // A size or position change counts only when there is no bar object and the hooked window
        // is visible.
        bHandled = m_pBar == nullptr && ::IsWindowVisible(m_hWndHooked);
    } else if (nMessage == WM_SHOWWINDOW && wParam == FALSE) {
        m_nFlags |= FLAG_RESHOWING;
        bHandled = true;
    } else if (nMessage == g_nMsgCustomFloatPos && reinterpret_cast<HWND>(wParam) == m_hWndHooked && lParam != 0) {
        // Copied because the pointer in lParam belongs to the sender; the copy is emptied in
        // OnHookedMessageProcessed.
        m_rcCustomFloatPos = *reinterpret_cast<const RECT*>(lParam);
        bHandled = true;
    }
    // This only notes that a repaint is due; the message still goes on to the base class. Joining
    // with the old value keeps a request alive when a nested message needs no repaint.
    m_bRepaintMenus = m_bRepaintMenus || bHandled;
    return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
}

// After the frame has handled such a message the menus that paint their shadows repaint.
void CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnHookedMessageProcessed(LRESULT lResult, HWND hWndHooked, UINT nMessage,
                                                                    WPARAM wParam, LPARAM lParam)
{
    CExtHookSink::OnHookedMessageProcessed(lResult, hWndHooked, nMessage, wParam, lParam);
    if (!m_bRepaintMenus)
        return;
    // Reset before the repaint, so a hooked message arriving during the flush can ask for another
    // one.
    m_bRepaintMenus = false;
    for (CExtPopupMenuWnd* p : MenuChain())
        if (p->UsesPaintedShadow())
            ::InvalidateRect(p->GetSafeHwnd(), nullptr, TRUE);
    ::SetRectEmpty(&m_rcCustomFloatPos);
    FlushPendingPaintMessages();
}
