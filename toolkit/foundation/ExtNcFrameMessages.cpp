// Skinned non-client frames: the message handling around the host's window procedure.
#include "ExtNcFrame.h"
#include "ExtToolkitEntries.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerNcFrame.h"
#include "ExtSystemColours.h"

#ifndef WM_DWMCOMPOSITIONCHANGED
// Gives a host window a skinned frame by treating its messages before and after normal processing.
// The early stages return true when a message is finished, with its answer in lResult, and false
// to let it go on; the post stage then completes the work, for example by releasing the update
// lock that OnSysCommand took. State bits shared by the stages record activation, locking and size
// or move loops. For caption buttons, mouse moves set the hovered command, a press stores the
// pressed one, and a release over the same button sends it as WM_SYSCOMMAND, which comes back
// through these stages.
#define WM_DWMCOMPOSITIONCHANGED 0x031E
#endif

namespace {

// The visual style's own caption and frame drawing requests.
const UINT WM_NCUAHDRAWCAPTION_ = 0x00AE;
const UINT WM_NCUAHDRAWFRAME_ = 0x00AF;

// The cast to short keeps the sign: on a monitor left of the primary one, x = -5 arrives as 0xFFFB
// and would otherwise be read as 65531.
int GET_X_LPARAM_(LPARAM l) { return static_cast<short>(LOWORD(l)); }
int GET_Y_LPARAM_(LPARAM l) { return static_cast<short>(HIWORD(l)); }

// WS_CAPTION consists of two bits, so finding either one set is enough to clear both. OnSysCommand
// and the WM_CAPTURECHANGED handling put them back from m_dwSavedStyle.
void RemoveCaptionBits(HWND hWnd)
{
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    if ((dwStyle & WS_CAPTION) != 0)
        ::SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~DWORD(WS_CAPTION)));
}

// Compares class names up the whole base chain, so classes derived from CMiniFrameWnd count too. A
// window without a permanent CWnd is taken as no mini frame.
bool IsMiniFrameWindow(HWND hWnd)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr)
        return false;
    CRuntimeClass* pClass = pWnd->GetRuntimeClass();
    for (; pClass != nullptr; pClass = pClass->m_pBaseClass)
        if (lstrcmpA(pClass->m_lpszClassName, "CMiniFrameWnd") == 0)
            return true;
    return false;
}

} // namespace

void CExtNcFrameImpl::PumpOneMessage(bool& bQuit)
{
    bQuit = false;
    MSG msg;
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return;
    // The peek has removed WM_QUIT, so it is posted again for the outer message loop to find, and
    // the caller is told through bQuit.
    if (msg.message == WM_QUIT) {
        ::PostQuitMessage(0);
        bQuit = true;
        return;
    }
    CWinThread* pThread = AfxGetThread();
    // A true result from PreTranslateMessage means that the message was consumed; dispatching it
    // as well would handle it twice.
    if (pThread == nullptr || !pThread->PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void CExtNcFrameImpl::RunIdle()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread == nullptr)
        return;
    // OnIdle returns nonzero to ask for another turn. The cap ends this after the call with count
    // 65, so idle work that keeps asking cannot hold up a drag.
    for (LONG nCount = 0; pThread->OnIdle(nCount); ++nCount) {
        if (nCount > 64)
            break;
    }
}

bool CExtNcFrameImpl::NcFramePreWindowProc(LRESULT& lResult, UINT message, WPARAM wParam,
                                           LPARAM lParam)
{
    // The shell tells every top-level window of a change of its task bar (auto-hide, edge)
    // with WM_SETTINGCHANGE; a display change may move it; and a frame created after a
    // change no frame heard of asks again.
    if (message == WM_SETTINGCHANGE || message == WM_DISPLAYCHANGE || message == WM_NCCREATE)
        ForgetTaskBarState();
    // The system's colours are told of alike; a high contrast scheme comes with both a colour
    // and a setting change.
    if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE || message == WM_THEMECHANGED
        || message == WM_DISPLAYCHANGE || message == WM_NCCREATE)
        ExtForgetSystemColourFacts();
    // The test against 0 keeps WM_NULL from matching while the holder's message number is still
    // zero.
    if (message == g_PaintManagerHolder.m_nMsgPaintManagerChanged && message != 0) {
        lResult = 0;
        m_bridge.CExtPmBridgeNC::OnPaintManagerChanged(m_bridge.BridgePaintManager());
        return true;
    }
    // Gives a sender the object behind a window handle: wParam points to the slot that receives
    // it. The bridge is replaced by lParam even when the slot is null, so a zero lParam
    // disconnects the bridge.
    if (message == g_nMsgFindExtNcFrameImpl) {
        lResult = 0;
        CExtNcFrameImpl** ppSlot = reinterpret_cast<CExtNcFrameImpl**>(wParam);
        if (ppSlot != nullptr)
            *ppSlot = this;
        m_pBridge = reinterpret_cast<IExtNcFrameImplBridge*>(lParam);
        return true;
    }
    return false;
}

bool CExtNcFrameImpl::NcFrameWindowProc(LRESULT& lResult, UINT message, WPARAM wParam,
                                        LPARAM lParam)
{
    if ((m_nOptions & NCOPT_SKIN) == 0)
        return false;
    m_nStateA &= BYTE(~NCSA_MESSAGE_MARK);
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr)
        return false;
    // Branches that return true without setting a result answer with this zero.
    lResult = 0;
    switch (message) {
    case WM_CREATE:
        ClearHitCache();
        SetupDwmAttributes();
        if (IsNcSkinActive())
            RefreshNcFrame();
        return false;
    // NCSC_DESTROYING makes later WM_NCPAINT messages do nothing. The fall through is wanted for
    // clearing the hit cache; the test on the message below keeps destruction away from the
    // placement code.
    case WM_DESTROY:
    case WM_NCDESTROY:
        m_nStateC |= NCSC_DESTROYING;
        m_nStateC &= BYTE(~(NCSC_CREATED | NCSC_NCCALCSIZE_DONE));
        [[fallthrough]];
    case WM_SETTINGCHANGE:
        ClearHitCache();
        // A maximised window is put into the normal state over the new work area and then
        // maximised again, so that its size is worked out afresh. The second call uses the
        // untouched copy, which also brings back the user's own normal rectangle.
        if (message == WM_SETTINGCHANGE && IsNcSkinActive() && wParam == SPI_SETWORKAREA) {
            WINDOWPLACEMENT wp;
            if (GetNcFramePlacement(wp) && wp.showCmd == SW_MAXIMIZE) {
                RECT rcWnd, rcMonitor, rcWork;
                ::GetWindowRect(hWnd, &rcWnd);
                ExtNcFrameMonitorArea(rcWnd, rcMonitor, rcWork);
                WINDOWPLACEMENT wpNormal = wp;
                wpNormal.showCmd = SW_SHOWNORMAL;
                wpNormal.rcNormalPosition = rcWork;
                SetNcFramePlacement(wpNormal);
                SetNcFramePlacement(wp);
            }
        }
        return false;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // While updates are locked, size and position messages stop here, so the steps between two
        // states are not acted on. A size or move loop is exempt because it needs them at once.
        return IsNcSkinActive() && (m_nStateA & NCSA_SYSTEM_SIZEMOVE) == 0 && IsNcUpdateLocked();
    case WM_ACTIVATE: {
        if (LOWORD(wParam) != WA_INACTIVE)
            m_nStateA |= NCSA_DRAWN_ACTIVE;
        else
            m_nStateA &= BYTE(~NCSA_DRAWN_ACTIVE);
        const bool bEnabled = ::IsWindowEnabled(hWnd) != FALSE;
        // A frame that loses activation to a mini frame, such as a floating bar, is still drawn
        // active. This holds only while it is enabled: a frame disabled by a modal dialog is drawn
        // inactive.
        if (LOWORD(wParam) == WA_INACTIVE && bEnabled) {
            HWND hOther = reinterpret_cast<HWND>(lParam);
            if (hOther != nullptr && (hOther == hWnd || IsMiniFrameWindow(hOther)))
                m_nStateA |= NCSA_DRAWN_ACTIVE;
        }
        if (bEnabled) {
            InvalidateNcRegion();
            SetupNcRegion(nullptr);
        }
        SendNcPaint();
        InvalidateBridgeWindow(true);
        return false;
    }
    case WM_SETTEXT: {
        if (!IsNcSkinActive())
            return false;
        // Default handling of a new title redraws the system caption when the caption style is
        // present, which would paint over the skin. The bits are taken off for the call, and only
        // those that were there are put back, onto a style read again in case the call changed it.
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
        const DWORD dwCaption = dwStyle & WS_CAPTION;
        if (dwCaption != 0)
            ::SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~DWORD(WS_CAPTION)));
        lResult = NcFrameDefWindowProc(message, wParam, lParam);
        if (dwCaption != 0 && ::IsWindow(hWnd))
            ::SetWindowLongA(hWnd, GWL_STYLE,
                             ::GetWindowLongA(hWnd, GWL_STYLE) | static_cast<LONG>(dwCaption));
        SendNcPaint();
        InvalidateBridgeWindow(false);
        return true;
    }
    case WM_ACTIVATEAPP:
        // Only the loss of activation is recorded here; WM_ACTIVATE sets the flag when the frame
        // becomes active.
        if (!wParam)
            m_nStateA &= BYTE(~NCSA_DRAWN_ACTIVE);
        if (IsNcSkinActive())
            InvalidateBridgeWindow(false);
        SendNcPaint();
        return false;
    case WM_GETMINMAXINFO: {
        // During the frame's own loops the limits come from a copy made before the drag, so the
        // queries caused by MoveWindow are left to normal processing and do not touch m_mmiCache.
        if ((m_nOptions & (NCOPT_SIZING_LOOP | NCOPT_MOVING_LOOP)) != 0 || !IsNcSkinActive())
            return false;
        MINMAXINFO* pMMI = reinterpret_cast<MINMAXINFO*>(lParam);
        if (pMMI == nullptr)
            return false;
        // Default handling runs first so that the adjustment starts from the system's values. The
        // cache takes the result after the adjustment, and the sizing loop and the hit test read
        // it later.
        lResult = NcFrameDefWindowProc(message, wParam, lParam);
        const bool bAdjusted = AdjustMinMaxInfo(*pMMI);
        m_mmiCache = *pMMI;
        if (bAdjusted)
            lResult = 0;
        return bAdjusted;
    }
    case WM_DISPLAYCHANGE:
        ClearHitCache();
        return false;
    case WM_SETICON:
        // Only the small icon is taken over for the caption, and a null one leaves the present
        // icon in place. The message still goes on, so the window keeps its icon as usual.
        if (wParam == ICON_SMALL && lParam != 0) {
            AssignNcFrameIcon16(m_icon, reinterpret_cast<HICON>(lParam));
        }
        return false;
    case WM_NCCALCSIZE:
        if (!IsNcSkinActive() || ::IsIconic(hWnd))
            return false;
        // With both bits set, the present margins are applied to the proposed rectangle and the
        // skin is not asked: a window at left 100 with its client area at 108 adds 8 to the left
        // edge, so the client keeps its place within the frame.
        if ((m_nStateB & (NCSB_RESKINNING | NCSB_REGION_SUSPENDED))
            == (NCSB_RESKINNING | NCSB_REGION_SUSPENDED)) {
            RECT rcWnd, rcClient;
            ::GetWindowRect(hWnd, &rcWnd);
            ::GetClientRect(hWnd, &rcClient);
            ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
            RECT* pRect = reinterpret_cast<RECT*>(lParam);
            if (pRect != nullptr) {
                pRect->left += rcClient.left - rcWnd.left;
                pRect->top += rcClient.top - rcWnd.top;
                pRect->right -= rcWnd.right - rcClient.right;
                pRect->bottom -= rcWnd.bottom - rcClient.bottom;
            }
            return true;
        }
        OnNcCalcSize(lResult, wParam, lParam);
        // -1 is OnNcCalcSize's sign for not handled. The comma expression resets the result to 0
        // before false is returned, so the marker does not leak out.
        return lResult != LRESULT(-1) ? true : (lResult = 0, false);
    case WM_NCHITTEST:
        if (!IsNcSkinActive())
            return false;
        OnNcHitTest(lResult);
        return true;
    case WM_NCPAINT: {
        // A hidden window's frame is not on the screen (showing it paints the frame anew):
        // the skinned frame costs its drawing only when it can be seen.
        if ((m_nStateC & NCSC_DESTROYING) != 0 || !::IsWindowVisible(hWnd))
            return true;
        // An MDI child gets no WM_ACTIVATE, so its active look is worked out at each painting by
        // asking the MDI client which child is active.
        if (IsMdiChild()) {
            HWND hClient = ::GetParent(hWnd);
            if (reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0)) == hWnd)
                m_nStateA |= NCSA_DRAWN_ACTIVE;
            else
                m_nStateA &= BYTE(~NCSA_DRAWN_ACTIVE);
        }
        CWindowDC dc(GetNcFrameWnd());
        PaintSkinnedFrame(dc, false);
        return true;
    }
    case WM_NCACTIVATE:
        if (IsNcSkinActive()) {
            InvalidateBridgeWindow(false);
            // Default handling would draw the system caption of an MDI child. Redrawing is
            // switched off around the call, and since painting missed in that time is not made up
            // for, the whole window is then redrawn.
            if (IsMdiChild()) {
                ::SendMessageA(hWnd, WM_SETREDRAW, FALSE, 0);
                NcFrameDefWindowProc(message, wParam, lParam);
                ::SendMessageA(hWnd, WM_SETREDRAW, TRUE, 0);
                ::RedrawWindow(hWnd, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW
                                   | RDW_FRAME);
            }
            SendNcPaint();
        }
        lResult = TRUE;
        // The first WM_NCACTIVATE goes on to normal processing. Later ones are answered here with
        // TRUE, which permits the change of activation without the default caption drawing.
        if ((m_nStateC & NCSC_FIRST_NCACTIVATE) == 0) {
            m_nStateC |= NCSC_FIRST_NCACTIVATE;
            lResult = 0;
            return false;
        }
        return true;
    case WM_NCMOUSEMOVE: {
        if (!IsNcSkinActive())
            return false;
        InvalidateBridgeHotRect();
        // An empty close rectangle means that the button layout has not been worked out yet.
        if (::IsRectEmpty(&m_rcClose))
            RecalcNcFrameLayout();
        POINT pt;
        // The coordinates in the posted message do not matter to OnNcHitTest, which reads the
        // cursor position itself.
        if (::GetCursorPos(&pt))
            ::PostMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        const UINT nSC = HitTestCaptionButtons();
        if (nSC == m_nHoverSC)
            return true;
        m_nHoverSC = nSC;
        SendNcPaint();
        // Over a button the capture is taken so that mouse moves keep coming after the cursor
        // leaves the frame. They then arrive as WM_MOUSEMOVE, whose branch clears the hover state
        // and lets the capture go.
        if (nSC != 0) {
            if (::GetCapture() != hWnd)
                ::SetCapture(hWnd);
            ShowCaptionButtonTip(nSC);
        } else {
            HideCaptionButtonTip();
        }
        return true;
    }
    case WM_NCLBUTTONDOWN:
        if (!IsNcSkinActive())
            return false;
        return OnNcLButtonDown(lResult, wParam, lParam);
    case WM_NCLBUTTONUP:
        // A press on a button takes the capture, so its release comes as WM_LBUTTONUP and is
        // handled there; this one needs no action.
        return IsNcSkinActive();
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION) {
            if (IsCaptionCommandEnabled(SC_RESTORE) || IsCaptionCommandEnabled(SC_MAXIMIZE))
                ::SendMessageA(hWnd, WM_SYSCOMMAND, ::IsZoomed(hWnd) ? SC_RESTORE : SC_MAXIMIZE,
                               lParam);
            return true;
        }
        if (wParam == HTSYSMENU) {
            if (!IsCaptionCommandEnabled(SC_CLOSE))
                return false;
            ::SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            // The window may refuse to close, and then its frame is painted again.
            if (::IsWindow(hWnd))
                SendNcPaint();
            return true;
        }
        return false;
    case WM_NCUAHDRAWCAPTION_:
    case WM_NCUAHDRAWFRAME_:
        return IsNcSkinActive();
    case WM_INITDIALOG:
        SetupDwmAttributes();
        if (IsNcSkinActive()) {
            CExtPaintManager* pPM = GetNcFramePaintManager();
            const int nCaption = pPM->NcFrame_GetCaptionHeight(true, GetNcFrameWnd());
            // The difference in caption height is added to the dialog so that its client area
            // keeps its height: with a skin caption of 30 and a system caption of 23, the window
            // grows by 7.
            const int nDiff = nCaption - ::GetSystemMetrics(SM_CYCAPTION);
            if (nDiff != 0) {
                WINDOWPLACEMENT wp;
                if (GetNcFramePlacement(wp)) {
                    wp.rcNormalPosition.bottom += nDiff;
                    // The values are SW_SHOWNORMAL and SW_RESTORE: a minimised or maximised dialog
                    // is not resized. Only width and height are used, so the origin of the
                    // placement's coordinates plays no part.
                    if (wp.showCmd == 1 || wp.showCmd == 9)
                        ::SetWindowPos(hWnd, nullptr, 0, 0,
                                       wp.rcNormalPosition.right - wp.rcNormalPosition.left,
                                       wp.rcNormalPosition.bottom - wp.rcNormalPosition.top,
                                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW
                                           | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
                }
            }
            SetupNcRegion(nullptr);
        }
        return false;
    case WM_SYSCOMMAND:
        if (!IsNcSkinActive())
            return false;
        return OnSysCommand(lResult, wParam, lParam);
    case WM_MOUSEMOVE: {
        // Without a hovered button this is an ordinary client move and is left alone.
        if (m_nHoverSC == 0)
            return false;
        InvalidateBridgeHotRect();
        POINT pt;
        if (::GetCursorPos(&pt))
            ::PostMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        const UINT nSC = HitTestCaptionButtons();
        if (nSC != m_nHoverSC) {
            m_nHoverSC = nSC;
            SendNcPaint();
            // The capture is released only when the cursor is over no button and none is held
            // down. With a button held, it must stay, or the release outside the frame would be
            // missed.
            if (nSC != 0 || nSC != m_nPressedSC) {
                ShowCaptionButtonTip(nSC);
            } else {
                if (::GetCapture() == hWnd)
                    ::ReleaseCapture();
                HideCaptionButtonTip();
            }
        }
        return true;
    }
    case WM_LBUTTONDOWN: {
        if (IsMdiChild())
            ::SendMessageA(::GetParent(hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
        // Hovering has taken the capture, so a press on a caption button arrives as a client
        // message and is recorded here as in OnNcLButtonDown. The layout is renewed first so that
        // the hit test uses current rectangles.
        RecalcNcFrameLayout();
        m_nPressedSC = HitTestCaptionButtons();
        if (m_nPressedSC != 0) {
            if (::GetActiveWindow() != hWnd)
                ::SetActiveWindow(hWnd);
            SendNcPaint();
            InvalidateBridgeHotRect();
            ::SetCapture(hWnd);
        }
        return false;
    }
    case WM_LBUTTONUP:
        return OnLButtonUp(lResult);
    case WM_MDIACTIVATE:
    case WM_MDIRESTORE:
    case WM_MDIMAXIMIZE:
        if (IsNcSkinActive()) {
            // WM_SIZE with the unchanged client size makes the MDI client arrange its children
            // again.
            HWND hParent = ::GetParent(hWnd);
            if (hParent != nullptr) {
                RECT rc;
                ::GetClientRect(hParent, &rc);
                ::SendMessageA(hParent, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
            }
            SetupNcRegion(nullptr);
            if (message == WM_MDIACTIVATE && IsMdiChild()) {
                const HWND hOff = reinterpret_cast<HWND>(wParam);
                const HWND hOn = reinterpret_cast<HWND>(lParam);
                // Frame paintings already queued for either child would show the old state, so
                // they are removed before WM_NCACTIVATE is posted to draw both anew.
                MSG msg;
                if (hOff != nullptr && ::IsWindow(hOff)) {
                    while (::PeekMessageA(&msg, hOff, WM_NCPAINT, WM_NCPAINT, PM_REMOVE)) {}
                    ::PostMessageA(hOff, WM_NCACTIVATE, FALSE, 0);
                }
                if (hOn != nullptr && ::IsWindow(hOn)) {
                    while (::PeekMessageA(&msg, hOn, WM_NCPAINT, WM_NCPAINT, PM_REMOVE)) {}
                    ::PostMessageA(hOn, WM_NCACTIVATE, TRUE, 0);
                }
            }
        }
        return false;
    case WM_ENTERSIZEMOVE:
        // The frame's own loops send this message as well, so the bit covers their drags as much
        // as the system's. The matching WM_EXITSIZEMOVE is sent by OnNcLButtonDown.
        m_nStateA |= NCSA_SYSTEM_SIZEMOVE;
        return false;
    case WM_EXITSIZEMOVE:
        m_nStateA &= BYTE(~NCSA_SYSTEM_SIZEMOVE);
        return false;
    default:
        return false;
    }
}

void CExtNcFrameImpl::OnNcCalcSize(LRESULT& lResult, WPARAM, LPARAM lParam)
{
    HWND hWnd = GetNcFrameHwnd();
    HWND hWndClient = nullptr;
    if (IsMdiFrame(&hWndClient)) {
        // With flags of 0 only the style bits change and SetWindowPos is not called, which would
        // start another size calculation in the middle of this one.
        CWnd::ModifyStyle(hWndClient, WS_BORDER, 0, 0);
        CWnd::ModifyStyleEx(hWndClient, WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, WS_EX_CLIENTEDGE, 0);
    }
    if (IsMdiChild() && (m_nStateA & NCSA_DRAWN_ACTIVE) != 0 && ::IsZoomed(hWnd)) {
        lResult = LRESULT(-1);   // not handled
        return;
    }
    lResult = 0;
    if (!IsNcUpdateLocked()) {
        // For either value of wParam, lParam begins with the proposed window rectangle:
        // NCCALCSIZE_PARAMS has it as its first member. That is why wParam is not looked at.
        RECT* pRect = reinterpret_cast<RECT*>(lParam);
        CExtPaintManager* pPM = GetNcFramePaintManager();
        if (pRect != nullptr && pPM != nullptr) {
            RECT rcBorders, rcBordersCaption;
            pPM->NcFrame_GetBorderRects(rcBorders, rcBordersCaption, GetNcFrameWnd());
            // A bridge that reaches into the caption draws there itself, so only the plain border
            // is cut off at the top: with a border of 4 and a caption height of 30, the client
            // area starts 4 pixels down and not 30.
            const bool bBridgeCaption = m_pBridge != nullptr
                                     && m_pBridge->NcFrameImplBridge_IsExtendedToCaption();
            pRect->left += rcBordersCaption.left;
            pRect->top += bBridgeCaption ? rcBorders.top : rcBordersCaption.top;
            pRect->right -= rcBordersCaption.right;
            pRect->bottom -= rcBordersCaption.bottom;
        }
        MARGINS m = { 0, 0, 0, 0 };
        g_PaintManagerHolder.m_DWM.DwmExtendFrameIntoClientArea(hWnd, &m);
        m_nStateC |= NCSC_NCCALCSIZE_DONE;
    }
}

void CExtNcFrameImpl::OnNcHitTest(LRESULT& lResult)
{
    // The calls below can send messages that lead back here. A nested test answers HTNOWHERE at
    // once and leaves the stored hot state to the outer one.
    if (m_bHitTestBusy) {
        lResult = HTNOWHERE;
        return;
    }
    m_bHitTestBusy = true;
    HWND hWnd = GetNcFrameHwnd();
    POINT ptScreen;
    // If the cursor can't be read, this far-off point lies in no frame rectangle and the answer
    // stays HTCLIENT.
    POINT pt = { -32767, -32767 };
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    const bool bCursor = ::GetCursorPos(&ptScreen) != FALSE;
    if (bCursor) {
        pt.x = ptScreen.x - rcWnd.left;
        pt.y = ptScreen.y - rcWnd.top;
    } else {
        ptScreen = pt;
    }
    lResult = HTCLIENT;
    bool bDone = false;
    if (m_pBridge != nullptr) {
        // The region is deleted after the test, so the bridge must hand over a new one at each
        // call and keep no use of it.
        HRGN hRgn = m_pBridge->NcFrameImplBridge_GetNcResizingHRGN();
        if (hRgn != nullptr) {
            const bool bIn = ::PtInRegion(hRgn, pt.x, pt.y) != FALSE;
            ::DeleteObject(hRgn);
            if (bIn) {
                m_nHotHT = HTTOPLEFT;
                ::SetCursor(::LoadCursor(nullptr, IDC_SIZENWSE));
                lResult = HTTOPLEFT;
                bDone = true;
            }
        }
    }
    if (!bDone) {
        if (::IsRectEmpty(&m_rcClose))
            RecalcNcFrameLayout();
        const struct { const RECT* pRect; int nHT; } buttons[] = {
            { &m_rcClose, HTCLOSE }, { &m_rcMinimize, HTMINBUTTON },
            { &m_rcMaximize, HTMAXBUTTON }, { &m_rcHelp, HTHELP },
        };
        for (const auto& b : buttons) {
            if (!::PtInRect(b.pRect, pt))
                continue;
            m_nHotHT = b.nHT;
            // A button is reported as caption, which keeps the system from tracking and drawing
            // its own button; the real code is kept in m_nHotHT.
            lResult = HTCAPTION;
            TrackNcCursor(ptScreen, b.nHT, true);
            if (m_pBridge != nullptr) {
                HWND hBridge = m_pBridge->NcFrameImplBridge_GetSafeHwnd();
                if (hBridge != nullptr && ::IsWindow(hBridge)) {
                    RECT rcNew = *b.pRect;
                    ::InvalidateRect(hBridge, &rcNew, TRUE);
                    // The rectangle that was hot before is invalidated before it is replaced, or
                    // its highlight would stay on the bridge window.
                    if (!::EqualRect(&rcNew, &m_rcHotInBridge))
                        InvalidateBridgeHotRect();
                    m_rcHotInBridge = rcNew;
                }
            }
            bDone = true;
            break;
        }
    }
    if (!bDone) {
        RemoveCaptionBits(hWnd);
        ::Sleep(1);
        // The first match wins, so the order settles overlaps: corners come before the edges they
        // share, and the system menu before the caption it lies in.
        static const UINT s_order[] = { HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT,
                                        HTTOP, HTBOTTOM, HTLEFT, HTRIGHT, HTSYSMENU, HTCAPTION };
        RECT rcWndAtZero = rcWnd;
        for (UINT nHT : s_order) {
            RECT rc;
            GetNcHitTestRect(&rc, nHT, false, false, false, &m_mmiCache, &rcWndAtZero);
            if (::PtInRect(&rc, pt)) {
                lResult = LRESULT(nHT);
                m_nHotHT = int(nHT);
                TrackNcCursor(ptScreen, LPARAM(nHT), true);
                break;
            }
        }
    }
    m_bHitTestBusy = false;
}

bool CExtNcFrameImpl::OnNcLButtonDown(LRESULT& lResult, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = GetNcFrameHwnd();
    if ((m_nOptions & (NCOPT_OWN_SIZING | NCOPT_OWN_MOVING)) == 0) {
        // The frame's own loops are switched on at the first press, except for a caption press on
        // Windows 7 or later, which goes to the system's move loop. The bits are not cleared here,
        // so after one border press later caption drags use the own loop too.
        if (!(g_PaintManagerHolder.IsWin7OrLater() && wParam == HTCAPTION))
            m_nOptions |= NCOPT_OWN_SIZING | NCOPT_OWN_MOVING;
    }
    if ((m_nOptions & (NCOPT_OWN_SIZING | NCOPT_OWN_MOVING)) != 0) {
        if (::GetActiveWindow() != hWnd)
            ::SetActiveWindow(hWnd);
    }
    m_nPressedSC = HitTestCaptionButtons();
    if (m_nPressedSC != 0) {
        InvalidateBridgeHotRect();
        SendNcPaint();
        ::SetCapture(hWnd);
    }
    if (wParam == HTSYSMENU)
        return false;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const POINT ptStart = { GET_X_LPARAM_(lParam), GET_Y_LPARAM_(lParam) };
    if (wParam == HTCAPTION && (m_nOptions & NCOPT_OWN_MOVING) != 0) {
        // Moving needs a visible window that is neither disabled nor maximised. If the test fails,
        // the press is still consumed, so the system starts no loop of its own.
        if ((dwStyle & (WS_VISIBLE | WS_DISABLED | WS_MAXIMIZE)) == WS_VISIBLE) {
            NcFrameMovingLoop(ptStart);
            if (::IsWindow(hWnd))
                ::SendMessageA(hWnd, WM_EXITSIZEMOVE, 0, 0);
        }
        lResult = 0;
        return true;
    }
    // The hit codes from HTLEFT to HTBOTTOMRIGHT are consecutive, so one range covers the four
    // edges and four corners. Unlike moving, sizing is also refused to a minimised window.
    if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT && (m_nOptions & NCOPT_OWN_SIZING) != 0) {
        if ((dwStyle & (WS_VISIBLE | WS_MINIMIZE | WS_DISABLED | WS_MAXIMIZE)) == WS_VISIBLE) {
            NcFrameSizingLoop(UINT(wParam), ptStart);
            if (::IsWindow(hWnd))
                ::SendMessageA(hWnd, WM_EXITSIZEMOVE, 0, 0);
        }
        lResult = 0;
        return true;
    }
    lResult = NcFrameDefWindowProc(WM_NCLBUTTONDOWN, wParam, lParam);
    return true;
}

bool CExtNcFrameImpl::OnLButtonUp(LRESULT& lResult)
{
    HWND hWnd = GetNcFrameHwnd();
    InvalidateBridgeHotRect();
    ::SetRect(&m_rcHotInBridge, -1, -1, -1, -1);
    m_nHotHT = -1;
    if (m_nPressedSC == 0)
        return false;
    UINT nSC = m_nPressedSC;
    // The maximise and minimise buttons double as restore buttons, depending on the state of the
    // window now.
    if (nSC == SC_MAXIMIZE && ::IsZoomed(hWnd))
        nSC = SC_RESTORE;
    else if (nSC == SC_MINIMIZE && ::IsIconic(hWnd))
        nSC = SC_RESTORE;
    // The button state and the capture are cleared before the command goes out, because the
    // command may destroy the window or run a loop of its own.
    m_nPressedSC = 0;
    m_nHoverSC = 0;
    HideCaptionButtonTip();
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    SendNcPaint();
    lResult = 0;
    RECT rc;
    GetCaptionButtonRect(&rc, nSC);
    POINT pt;
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    if (!::GetCursorPos(&pt))
        return true;
    pt.x -= rcWnd.left;
    pt.y -= rcWnd.top;
    // Releasing the mouse away from the button cancels the press, and the message counts as
    // handled.
    if (!::PtInRect(&rc, pt))
        return true;
    // Maximise and restore share a button, so when one is disabled the other is tried before
    // giving up.
    if (!IsCaptionCommandEnabled(nSC)) {
        if (nSC == SC_MAXIMIZE && IsCaptionCommandEnabled(SC_RESTORE))
            nSC = SC_RESTORE;
        else if (nSC == SC_RESTORE && IsCaptionCommandEnabled(SC_MAXIMIZE))
            nSC = SC_MAXIMIZE;
        else
            return true;
    }
    if (nSC == SC_MAXIMIZE) {
        // A minimised MDI child is restored first, and the second test then skips maximising if
        // the restore has already led back to the maximised state.
        if (IsMdiChild() && ::IsIconic(hWnd) && g_PaintManagerHolder.IsWinVistaOrLater())
            ::SendMessageA(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (::IsWindow(hWnd) && !::IsZoomed(hWnd))
            ::SendMessageA(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return true;
    }
    ::SendMessageA(hWnd, WM_SYSCOMMAND, nSC, 0);
    if (nSC == SC_CLOSE && ::IsWindow(hWnd))
        SendNcPaint();
    return true;
}

bool CExtNcFrameImpl::OnSysCommand(LRESULT& lResult, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = GetNcFrameHwnd();
    // The low four bits belong to the system: a double click on the caption sends 0xF032, which
    // must compare equal to SC_MAXIMIZE, 0xF030.
    const UINT nSC = UINT(wParam) & 0xFFF0;
    // An open popup menu of the thread closes first.
    EXT_TOOLKIT_ENTRIES& entries = ExtToolkitEntries();
    if (entries.m_pfnCloseActiveMenu != nullptr)
        entries.m_pfnCloseActiveMenu();
    CWnd::CancelToolTips(FALSE);
    m_wndTip.Hide();
    m_wndTip.Destroy();
    // These commands pass without a lock, and the post stage leaves out the same ones, so no
    // unlock follows.
    if (nSC == SC_SIZE || nSC == SC_NEXTWINDOW || nSC == SC_PREVWINDOW)
        return false;
    if (!IsCaptionCommandEnabled(nSC))
        return false;
    // The hit test may have taken the caption style off; it is put back so that the command is
    // carried out on a window with its caption.
    CWnd::ModifyStyle(hWnd, 0, m_dwSavedStyle & WS_CAPTION, 0);
    if (UsesCustomMaximize() && (nSC == SC_MINIMIZE || nSC == SC_MAXIMIZE || nSC == SC_RESTORE)) {
        WINDOWPLACEMENT wp;
        if (!GetNcFramePlacement(wp))
            return false;
        // The show state is remembered so that restoring leads back to it: a maximised window that
        // is minimised stores SW_MAXIMIZE and comes back maximised. If it is already maximised at
        // that point, restoring means the normal size. The stored value serves once and is then
        // cleared.
        if (nSC == SC_MINIMIZE) {
            m_nSavedShowCmd = wp.showCmd;
            wp.showCmd = SW_SHOWMINIMIZED;
        } else if (nSC == SC_MAXIMIZE) {
            wp.showCmd = SW_MAXIMIZE;
        } else {
            UINT nShow = m_nSavedShowCmd != 0 ? m_nSavedShowCmd : UINT(SW_RESTORE);
            if (nShow == SW_MAXIMIZE && ::IsZoomed(hWnd))
                nShow = SW_RESTORE;
            wp.showCmd = nShow;
            m_nSavedShowCmd = 0;
        }
        HWND hWndCover = nullptr;
        // A plain window is laid over the MDI child while its placement changes, to hide the steps
        // in between. It must be destroyed afterwards, and the command then counts as done.
        if (wp.showCmd == SW_MAXIMIZE && IsMdiChild()) {
            RECT rc;
            ::GetWindowRect(hWnd, &rc);
            hWndCover = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_DISABLED | WS_VISIBLE,
                                          rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                          hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        }
        SetNcFramePlacement(wp);
        if (hWndCover != nullptr) {
            ::DestroyWindow(hWndCover);
            lResult = 0;
            return true;
        }
        return false;
    }
    // Minimising a maximised MDI child passes the maximised state on. A visible sibling that is
    // not minimised is sought further down the z-order and then further up; activation moves on,
    // this child is minimised, and the child then active is maximised. Without such a sibling the
    // ordinary path follows.
    if (nSC == SC_MINIMIZE && IsMdiChild() && ::IsZoomed(hWnd)) {
        HWND hClient = ::GetParent(hWnd);
        HWND hOther = nullptr;
        for (HWND h = ::GetWindow(hWnd, GW_HWNDNEXT); h != nullptr && hOther == nullptr;
             h = ::GetWindow(h, GW_HWNDNEXT))
            if (::IsWindowVisible(h) && !::IsIconic(h))
                hOther = h;
        for (HWND h = ::GetWindow(hWnd, GW_HWNDPREV); h != nullptr && hOther == nullptr;
             h = ::GetWindow(h, GW_HWNDPREV))
            if (::IsWindowVisible(h) && !::IsIconic(h))
                hOther = h;
        if (hOther != nullptr) {
            RECT rc;
            ::GetClientRect(hClient, &rc);
            HWND hCover = ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_DISABLED | WS_VISIBLE,
                                            0, 0, rc.right, rc.bottom, hClient, nullptr,
                                            ::GetModuleHandleA(nullptr), nullptr);
            ::SendMessageA(hClient, WM_MDINEXT, reinterpret_cast<WPARAM>(hWnd), 0);
            NcFrameDefWindowProc(WM_SYSCOMMAND, wParam, lParam);
            HWND hActive = reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0));
            if (hActive != nullptr) {
                ::SendMessageA(hClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hActive), 0);
                ::SendMessageA(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hActive), 0);
            }
            if (hCover != nullptr)
                ::DestroyWindow(hCover);
            lResult = 0;
            return true;
        }
    }
    if ((m_nOptions & NCOPT_SKIN) != 0 && (m_nStateC & NCSC_MDI_RESTORED) == 0 && nSC != SC_MOVE
        && IsMdiChild())
        m_nStateC |= NCSC_MDI_RESTORED;
    // Updates stay locked while the command is carried out, and the post stage unlocks them.
    // SC_CLOSE takes no lock because the window may not be there afterwards.
    if (nSC != SC_CLOSE)
        LockNcUpdate(true);
    return false;
}

void CExtNcFrameImpl::NcFramePostWindowProc(LRESULT& lResult, UINT message, WPARAM wParam,
                                            LPARAM lParam)
{
    if ((m_nOptions & NCOPT_SKIN) == 0)
        return;
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr)
        return;
    switch (message) {
    case WM_CREATE:
        m_nStateC |= NCSC_CREATED;
        break;
    case WM_SIZE:
        if (!IsNcSkinActive())
            break;
        // A new size moves the buttons, so the hovered and pressed commands no longer match what
        // lies under the cursor.
        m_nHoverSC = 0;
        m_nPressedSC = 0;
        ClearHitCache();
        if ((::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) {
            m_nStateA &= BYTE(~NCSA_NO_FRAMECHANGED);
            SetupNcRegion(nullptr);
        }
        {
            HWND hClient = nullptr;
            if (IsMdiFrame(&hClient)) {
                HWND hActive = reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0));
                if (hActive != nullptr)
                    ::SendMessageA(hActive, WM_NCMOUSEMOVE, 0, 0);
            }
        }
        break;
    case WM_INITDIALOG:
        // A dialog built hidden (a modeless window kept until it is needed) takes no focus
        // now: the focus would activate a window no one sees and leave the active one
        // inactive, and the skinned frames of both would be drawn for it. Its first control
        // gets the focus when it is shown and activated.
        if (lResult != 0 && IsNcSkinActive()
            && (::GetWindowLongA(hWnd, GWL_STYLE) & (WS_VISIBLE | WS_CHILD)) == 0)
            lResult = 0;
        break;
    case WM_ENABLE:
        // Only disabling is handled: the frame turns inactive, and enabling does not turn it back,
        // since that waits for the next activation.
        if (!wParam && (m_nStateA & NCSA_DRAWN_ACTIVE) != 0) {
            m_nStateA &= BYTE(~NCSA_DRAWN_ACTIVE);
            if (IsNcSkinActive())
                SendNcPaint();
        }
        break;
    case WM_WINDOWPOSCHANGING:
        // Setting a window region sends this message again; the bit breaks that circle.
        if (IsNcSkinActive() && (m_nStateB & NCSB_SETTING_REGION) == 0) {
            const WINDOWPOS* pWP = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (pWP == nullptr)
                break;
            if ((pWP->flags & SWP_FRAMECHANGED) == 0)
                m_nStateA |= NCSA_NO_FRAMECHANGED;
            else
                m_nStateA &= BYTE(~NCSA_NO_FRAMECHANGED);
            // A maximised MDI child has its frame outside the visible part of the client, so its
            // shaped region is removed.
            if (IsMdiChild() && ::IsZoomed(hWnd))
                ::SetWindowRgn(hWnd, nullptr, FALSE);
            else
                SetupNcRegion(pWP);
        }
        break;
    case WM_WINDOWPOSCHANGED:
        if (!IsNcSkinActive())
            break;
        m_nStateA &= BYTE(~NCSA_NO_FRAMECHANGED);
        if (IsMdiChild() && ::IsZoomed(hWnd)) {
            HWND hClient = ::GetParent(hWnd);
            RECT rc;
            ::GetClientRect(hClient, &rc);
            ::SendMessageA(hClient, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
        }
        if ((m_nStateC & NCSC_MDI_RESTORED) != 0) {
            SendNcPaint();
            InvalidateBridgeWindow(true);
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        m_nStateA &= BYTE(~NCSA_MESSAGE_MARK);
        break;
    case WM_SYSCOMMAND: {
        if (!IsNcSkinActive())
            break;
        const UINT nSC = UINT(wParam) & 0xFFF0;
        if (nSC == SC_SIZE || nSC == SC_NEXTWINDOW || nSC == SC_PREVWINDOW)
            break;
        if ((m_nStateC & NCSC_MDI_RESTORED) != 0)
            m_nOptions |= NCOPT_SKIN;
        m_nStateC &= BYTE(~NCSC_MDI_RESTORED);
        // This releases the lock from OnSysCommand and must come before the validity test, so that
        // it does not depend on the window still existing.
        if (nSC != SC_CLOSE)
            LockNcUpdate(false);
        if (!::IsWindow(hWnd))
            break;
        if (IsMdiChild() && ::IsZoomed(hWnd)) {
            ::SetWindowRgn(hWnd, nullptr, TRUE);
            NcFrameRecalcLayout();
            ::PostMessageA(::GetParent(hWnd), WM_MDIREFRESHMENU, 0, 0);
        } else if (!UsesCustomMaximize()) {
            SetupNcRegion(nullptr);
        }
        if (::IsWindowVisible(hWnd)) {
            if (nSC == SC_MAXIMIZE && IsMdiChild()) {
                RECT rc;
                ::GetWindowRect(hWnd, &rc);
                ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(rc.left, rc.top));
                HWND hClient = ::GetParent(hWnd);
                RECT rcClient;
                ::GetWindowRect(hClient, &rcClient);
                ::SendMessageA(hClient, WM_SIZE, SIZE_RESTORED,
                               MAKELPARAM(rcClient.right - rcClient.left,
                                          rcClient.bottom - rcClient.top));
                ::SendMessageA(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
            }
            // Maximising and restoring change the client area too, so everything is redrawn; other
            // commands need only the frame.
            if (nSC == SC_MAXIMIZE || nSC == SC_RESTORE)
                ::RedrawWindow(hWnd, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
            else
                SendNcPaint();
        }
        break;
    }
    case WM_CAPTURECHANGED:
        // Once the capture goes to another window, the caption style that the hit test may have
        // removed is restored.
        if (IsNcSkinActive() && reinterpret_cast<HWND>(lParam) != hWnd)
            CWnd::ModifyStyle(hWnd, 0, m_dwSavedStyle & WS_CAPTION, 0);
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC == nullptr)
            break;
        if ((lParam & PRF_NONCLIENT) != 0 && IsNcSkinActive()) {
            RECT rcWnd, rcClient;
            ::GetWindowRect(hWnd, &rcWnd);
            ::GetClientRect(hWnd, &rcClient);
            ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
            ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
            ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
            const int nSaved = ::SaveDC(hDC);
            ::IntersectClipRect(hDC, rcWnd.left, rcWnd.top, rcWnd.right, rcWnd.bottom);
            ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
            CDC dc;
            dc.Attach(hDC);
            PaintSkinnedFrame(dc, false);
            // The context belongs to the sender; without Detach the CDC destructor would delete
            // it.
            dc.Detach();
            ::RestoreDC(hDC, nSaved);
        }
        if ((lParam & PRF_CHILDREN) != 0)
            PrintChildWindowsTo(hWnd, message, hDC, DWORD(lParam), true);
        break;
    }
    case WM_DWMCOMPOSITIONCHANGED:
        // Switching desktop composition is treated like a change of skin, followed by a new layout
        // of the frame.
        m_bridge.CExtPmBridgeNC::OnPaintManagerChanged(GetNcFramePaintManager());
        NcFrameRecalcLayout();
        if (m_pBridge != nullptr && !::IsZoomed(hWnd)
            && !g_PaintManagerHolder.m_DWM.IsCompositionEnabled())
            ::RedrawWindow(::GetDesktopWindow(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    default:
        break;
    }
    (void)lResult;
}
