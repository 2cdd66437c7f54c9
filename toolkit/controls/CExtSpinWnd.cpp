/*
 * Draws an up-down control as two paint-manager buttons and keeps its own hot and pressed bits for
 * them, beside the native control, which still does the counting. WindowProc lets the native
 * control handle a mouse message first; the mouse methods then work out the new bits and the
 * capture, and ChangeState stores them, records the animation frames and invalidates. Painting
 * reads those bits in DoPaint unless an animation frame is shown instead. The non-client margins
 * depend on the edit buddy and the theme, and bit 0 of m_nFrameFlags tells whether they have been
 * calculated.
 */
#include "CExtSpinWnd.h"
#include "ExtMouseState.h"

#include "ExtControlsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManager.h"

IMPLEMENT_DYNCREATE(CExtSpinWnd, CSpinButtonCtrl)

namespace {

// Leaves size, position and z-order alone; SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE,
// where the margins are worked out.
const UINT kSpinFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED
                                | SWP_NOOWNERZORDER;

bool IsEditClass(HWND hWnd)
{
    // Compares the registered class name without regard to case, so a subclassed edit still
    // matches, while an edit-like control registered under another name does not.
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    return lstrcmpiA(szClass, "EDIT") == 0;
}

} // namespace

CExtSpinWnd::CExtSpinWnd()
    : CExtAnimationSingleton(true, 0, 5, 40, nullptr)
    , m_nStateFlags(0)
    , m_clrBackground(COLORREF(-1))
    , m_nFrameFlags(0)
{
}

CExtSpinWnd::~CExtSpinWnd()
{
    StopClientAnimation(this, false);
}

// ---- questions -------------------------------------------------------------------------------

HWND CExtSpinWnd::PrevWindow() const
{
    return m_hWnd != nullptr ? ::GetWindow(m_hWnd, GW_HWNDPREV) : nullptr;
}

void CExtSpinWnd::CalcButtonRects(RECT& rcFirst, RECT& rcSecond, const RECT* pSource) const
{
    RECT rc = {0, 0, 0, 0};
    // The rectangle comes from the caller, else from the client area, and stays empty without a
    // window.
    if (pSource != nullptr)
        rc = *pSource;
    else if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    rcFirst = rcSecond = rc;
    if ((GetStyle() & UDS_HORZ) != 0) {
        rcFirst.right = rcSecond.left = (rc.right - rc.left) / 2;
    } else {
        // The halves share their border without overlapping, and an odd pixel goes to the second:
        // a height of 21 from top 0 gives 0 to 10 and 10 to 21.
        rcFirst.bottom = rcSecond.top = rc.top + (rc.bottom - rc.top) / 2;
    }
}

bool CExtSpinWnd::HasEditBuddy() const
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    const DWORD dwStyle = GetStyle();
    // Without an alignment style the control isn't attached to its buddy's edge, so it counts as
    // standing alone and takes no margins or edit colours.
    if ((dwStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) == 0)
        return false;
    // With UDS_AUTOBUDDY the buddy is the previous window in z-order; otherwise the native control
    // is asked for it.
    if ((dwStyle & UDS_AUTOBUDDY) != 0)
        return IsEditClass(PrevWindow());
    return IsEditClass(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0)));
}

bool CExtSpinWnd::IsEnabledLook() const
{
    if (m_hWnd == nullptr || !::IsWindowEnabled(m_hWnd))
        return false;
    // An auto-buddy control follows its neighbour: it looks disabled when the previous window is
    // disabled or there is none, even if it is enabled itself.
    if ((GetStyle() & UDS_AUTOBUDDY) != 0) {
        HWND hPrev = PrevWindow();
        return hPrev != nullptr && ::IsWindowEnabled(hPrev);
    }
    return true;
}

bool CExtSpinWnd::IsBuddyReadOnly() const
{
    if (!HasEditBuddy())
        return false;
    return (::GetWindowLongA(PrevWindow(), GWL_STYLE) & ES_READONLY) != 0;
}

COLORREF CExtSpinWnd::GetBkColor() const
{
    return m_clrBackground;
}

// ---- painting --------------------------------------------------------------------------------

void CExtSpinWnd::PaintBackground(CDC& dc, const RECT& rc)
{
    CExtPaintManager* pPM = BridgePaintManager();
    HDC hDC = dc.GetSafeHdc();
    if (pPM == nullptr || hDC == nullptr)
        return;
    // An explicit colour wins. Otherwise the control blends into an edit buddy: window colour
    // while it can be edited, face colour when disabled or read-only. Without an edit buddy,
    // COLORREF(-1) is passed on unchanged.
    COLORREF clr = GetBkColor();
    if (clr == COLORREF(-1) && HasEditBuddy())
        clr = pPM->LookupColor((!IsEnabledLook() || IsBuddyReadOnly()) ? COLOR_3DFACE : COLOR_WINDOW,
                               this);
    extctl::PaintBackground(pPM, this, dc, rc, clr);
    pPM->PaintSessionHook(this, 0);
}

void CExtSpinWnd::DoPaint(CDC& dc, const RECT& rc)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || !::RectVisible(hDC, &rc))
        return;
    // A frame of a running animation replaces the whole normal drawing, background included.
    if (PaintAnimationFrame(dc))
        return;
    PaintBackground(dc, rc);
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return;
    const DWORD dwStyle = GetStyle();
    DWORD dwCommon = 0;
    if ((dwStyle & UDS_HORZ) != 0)
        dwCommon |= __EXT_SPIN_HORIZONTAL;
    if (IsEnabledLook())
        dwCommon |= __EXT_SPIN_ENABLED;
    if ((dwStyle & UDS_HOTTRACK) != 0)
        dwCommon |= __EXT_SPIN_HOT_TRACK;
    dwCommon |= __EXT_SPIN_FRAME_WHEN_FLAT;
    RECT rcFirst, rcSecond;
    CalcButtonRects(rcFirst, rcSecond, &rc);
    // Both halves start from the common flags and differ only in hot and pressed. With the button
    // held on the first half, dwFirst gains both flags and dwSecond neither.
    DWORD dwFirst = dwCommon, dwSecond = dwCommon;
    if (m_nStateFlags & SPIN_PRESSED_FIRST)
        dwFirst |= __EXT_SPIN_PRESSED;
    if (m_nStateFlags & SPIN_HOT_FIRST)
        dwFirst |= __EXT_SPIN_HOT;
    if (m_nStateFlags & SPIN_PRESSED_SECOND)
        dwSecond |= __EXT_SPIN_PRESSED;
    if (m_nStateFlags & SPIN_HOT_SECOND)
        dwSecond |= __EXT_SPIN_HOT;
    pPM->PaintSpinButton(dc, rcFirst, true, dwFirst, this, 0);
    pPM->PaintSpinButton(dc, rcSecond, false, dwSecond, this, 0);
}

void CExtSpinWnd::OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind)
{
    RECT rcCopy = rc;
    // Frames go through the same DoPaint as the screen, so they show whatever m_nStateFlags holds
    // at the moment of capture.
    DoPaint(dc, rcCopy);
    CExtAnimationSingleton::OnAnimationCapturePaint(dc, rc, bStart, nKind);
}

// ---- state -----------------------------------------------------------------------------------

void CExtSpinWnd::ChangeState(BYTE nNewBits, BYTE nMask, int nKind)
{
    // Only bits inside the mask change: stored 0x05, mask 0x03 and new bits 0x02 give 0x04 | 0x02
    // = 0x06. This keeps SPIN_CANCELLING and, for hover changes, the pressed bits.
    const BYTE nStored = static_cast<BYTE>((m_nStateFlags & ~nMask) | (nNewBits & nMask));
    // The order matters: one frame is captured with the old bits, then the new ones are stored,
    // then the other frame is captured. Storing first would make both frames alike. If animation
    // is already suspended or there is no window, the bits are just stored.
    if (!IsAnimationSuspended() && m_hWnd != nullptr) {
        SuspendAnimation();
        CaptureStateFrame(false, nKind);
        m_nStateFlags = nStored;
        CaptureStateFrame(true, nKind);
        ResumeAnimation();
    } else {
        m_nStateFlags = nStored;
    }
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CExtSpinWnd::OnMouseClickEvent(int x, int y, bool bDown, int nButton)
{
    if (nButton != 1 || m_hWnd == nullptr)
        return false;
    RECT rcFirst, rcSecond;
    CalcButtonRects(rcFirst, rcSecond);
    const POINT pt = {x, y};
    const bool bInFirst = ::PtInRect(&rcFirst, pt) != FALSE;
    const bool bInSecond = ::PtInRect(&rcSecond, pt) != FALSE;
    // The bits are built from scratch, so a button release clears pressed simply by not setting it
    // again.
    BYTE nNew = 0;
    if (bInFirst)
        nNew |= SPIN_HOT_FIRST;
    if (bInSecond)
        nNew |= SPIN_HOT_SECOND;
    if (bDown && bInFirst)
        nNew |= SPIN_PRESSED_FIRST;
    if (bDown && bInSecond)
        nNew |= SPIN_PRESSED_SECOND;
    const BYTE nMask = SPIN_HOT_FIRST | SPIN_HOT_SECOND | SPIN_PRESSED_FIRST | SPIN_PRESSED_SECOND;
    const bool bAnyPressed = (nNew & (SPIN_PRESSED_FIRST | SPIN_PRESSED_SECOND)) != 0;
    // Capture is held while the pointer is over a half, even with no button down, because only
    // then do moves outside the window arrive and clear the hot bit. The native control releases
    // its capture on button up, so it is taken again here.
    if (bInFirst || bInSecond || bAnyPressed) {
        if (::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
    } else if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    // Changing the capture sends WM_CAPTURECHANGED, and its handlers may destroy the window.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return true;
    // Same picture as before, so no new animation is started.
    if ((m_nStateFlags & nMask) == nNew)
        return true;
    const bool bPressChanged = ((m_nStateFlags ^ nNew) & (SPIN_PRESSED_FIRST | SPIN_PRESSED_SECOND)) != 0;
    ChangeState(nNew, nMask,
                (bPressChanged && bAnyPressed) ? __EAPT_BY_PRESSED_STATE_TURNED_ON
                                               : __EAPT_BY_PRESSED_STATE_TURNED_OFF);
    return true;
}

bool CExtSpinWnd::OnMouseMoveEvent(int x, int y)
{
    if (m_hWnd == nullptr || extctl::IsPopupMenuOpen())
        return false;
    HWND hActive = ::GetActiveWindow();
    HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
    // Hovering counts only in the active top-level window, and only while that window is enabled
    // and visible, so controls of background windows don't light up or take the capture.
    if (hActive == nullptr || hTop == nullptr || ::GetAncestor(hActive, GA_ROOT) != hTop
        || !::IsWindowEnabled(hTop) || !::IsWindowVisible(hTop))
        return false;
    if ((m_nStateFlags & (SPIN_PRESSED_FIRST | SPIN_PRESSED_SECOND)) != 0) {
        // Pressed bits without a held button mean that the release went elsewhere; WM_CANCELMODE
        // resets both the native control and the bits here.
        if (!ExtIsMouseButtonHeld(ExtPrimaryMouseButton())) {
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            return false;
        }
    }
    RECT rcFirst, rcSecond;
    CalcButtonRects(rcFirst, rcSecond);
    const POINT pt = {x, y};
    const bool bInFirst = ::PtInRect(&rcFirst, pt) != FALSE;
    const bool bInSecond = ::PtInRect(&rcSecond, pt) != FALSE;
    BYTE nNew = 0;
    if (bInFirst)
        nNew |= SPIN_HOT_FIRST;
    if (bInSecond)
        nNew |= SPIN_HOT_SECOND;
    // While a half is pressed, leaving the window doesn't release the capture, so the button
    // release still arrives here.
    if (bInFirst || bInSecond) {
        if (::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
    } else if ((m_nStateFlags & (SPIN_PRESSED_FIRST | SPIN_PRESSED_SECOND)) == 0
               && ::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    // The mask leaves the pressed bits alone: dragging off a held half makes it pressed but not
    // hot until the button is released.
    const BYTE nMask = SPIN_HOT_FIRST | SPIN_HOT_SECOND;
    if ((m_nStateFlags & nMask) == nNew)
        return false;
    ChangeState(nNew, nMask,
                (bInFirst || bInSecond) ? __EAPT_BY_HOVERED_STATE_TURNED_ON
                                        : __EAPT_BY_HOVERED_STATE_TURNED_OFF);
    return true;
}

void CExtSpinWnd::OnCancelModeImpl()
{
    if ((m_nStateFlags & SPIN_CANCELLING) != 0)
        return;
    // ReleaseCapture below sends WM_CAPTURECHANGED at once; this bit stops that handler from
    // sending WM_CANCELMODE again and stops a nested call of this method. It must be cleared on
    // the way out.
    m_nStateFlags |= SPIN_CANCELLING;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    const BYTE nMask = SPIN_HOT_FIRST | SPIN_HOT_SECOND | SPIN_PRESSED_FIRST | SPIN_PRESSED_SECOND;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && (m_nStateFlags & nMask) != 0) {
        // Read before ChangeState clears the bits, as it decides which kind of transition is
        // animated.
        const bool bWasPressed = (m_nStateFlags & (SPIN_PRESSED_FIRST | SPIN_PRESSED_SECOND)) != 0;
        ChangeState(0, nMask, bWasPressed ? __EAPT_BY_PRESSED_STATE_TURNED_OFF
                                          : __EAPT_BY_HOVERED_STATE_TURNED_OFF);
    }
    m_nStateFlags &= static_cast<BYTE>(~SPIN_CANCELLING);
}

// ---- frame -----------------------------------------------------------------------------------

void CExtSpinWnd::RecalcFrame()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kSpinFrameChangedFlags);
}

void CExtSpinWnd::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // Margins come from the paint manager, so the old ones are void. RecalcFrame leads to
    // WM_NCCALCSIZE, which sets the bit again; without a window it stays clear until the first
    // paint.
    m_nFrameFlags &= static_cast<BYTE>(~0x01);
    RecalcFrame();
    CExtAnimationSingleton::OnPaintManagerChanged(pChanged);
}

void CExtSpinWnd::PreSubclassWindow()
{
    CSpinButtonCtrl::PreSubclassWindow();
    // The object may be attached to a new window, so state, margins and captured frames start
    // afresh, and the animation covers the current client area.
    m_nStateFlags = 0;
    m_nFrameFlags = 0;
    StopClientTimer(this);
    GetStateFrame(false).Empty();
    GetStateFrame(true).Empty();
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &rcClient);
    SetAnimationRect(rcClient);
}

LRESULT CExtSpinWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Tested after the native handling, which may destroy the window and clear m_hWnd.
    HWND hWnd = m_hWnd;
    switch (message) {
    case WM_PAINT: {
        // A window attached after its creation hasn't passed WM_NCCALCSIZE through here yet. The
        // frame is recalculated before the paint DC is opened, so that the client rectangle read
        // below already excludes the margins.
        if ((m_nFrameFlags & 0x01) == 0)
            RecalcFrame();
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        if (dcPaint.RectVisible(&rcClient)) {
            CExtMemoryDC dc(&dcPaint, &rcClient,
                            CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
            DoPaint(dc, rcClient);
        }
        return 0;
    }
    // Reports the erase as done, since WM_PAINT fills the background off-screen and erasing first
    // would flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NCCALCSIZE: {
        if (HasEditBuddy() && lParam != 0) {
            // wParam decides between a plain RECT and NCCALCSIZE_PARAMS, but both begin with the
            // proposed window rectangle, so one cast serves both.
            RECT* pRect = reinterpret_cast<RECT*>(lParam);    // first rectangle of either form
            RECT rcMargins = {0, 0, 0, 0};
            if (CExtPaintManager* pPM = BridgePaintManager()) {
                const DWORD dwStyle = GetStyle();
                const LONG lBuddyStyle = ::GetWindowLongA(PrevWindow(), GWL_STYLE);
                pPM->GetSpinButtonMargins(rcMargins, (dwStyle & UDS_ALIGNLEFT) != 0,
                                          (dwStyle & UDS_ALIGNRIGHT) != 0,
                                          (lBuddyStyle & (WS_HSCROLL | WS_VSCROLL)) != 0);
            }
            // Whatever is cut off becomes non-client area: margins 0, 1, 1, 1 turn 0, 0, 17, 22
            // into 0, 1, 16, 21.
            pRect->left += rcMargins.left;
            pRect->top += rcMargins.top;
            pRect->right -= rcMargins.right;
            pRect->bottom -= rcMargins.bottom;
            if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0)
                ::OffsetRect(pRect, 3, 0);
        }
        m_nFrameFlags |= 0x01;
        return 0;
    }
    case WM_NCPAINT:
        // This control draws no frame itself; it asks the neighbouring edit to redraw its own.
        if (HasEditBuddy()) {
            if (HWND hPrev = PrevWindow())
                ::SendMessageA(hPrev, WM_NCPAINT, 0, 0);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        const LRESULT r = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        // The short casts keep the sign: under capture the pointer can be left of or above the
        // client area, where the low word 0xFFFB means -5, not 65531.
        if (::IsWindow(hWnd))
            OnMouseClickEvent(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), message == WM_LBUTTONDOWN, 1);
        return r;
    }
    case WM_MOUSEMOVE: {
        const LRESULT r = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            OnMouseMoveEvent(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return r;
    }
    case WM_CANCELMODE: {
        const LRESULT r = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            OnCancelModeImpl();
        return r;
    }
    case WM_CAPTURECHANGED: {
        const LRESULT r = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        // A plain release has a zero lParam and needs no reset; only another window taking the
        // capture cancels hot and pressed.
        if (::IsWindow(hWnd) && (m_nStateFlags & SPIN_CANCELLING) == 0 && lParam != 0
            && reinterpret_cast<HWND>(lParam) != hWnd)
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return r;
    }
    case WM_SIZE: {
        // Frames captured at the old size no longer fit, so the animation is stopped and they are
        // dropped before the new area is set.
        StopClientTimer(this);
        GetStateFrame(false).Empty();
        GetStateFrame(true).Empty();
        RECT rcClient = {0, 0, 0, 0};
        ::GetClientRect(hWnd, &rcClient);
        SetAnimationRect(rcClient);
        break;
    }
    case WM_ACTIVATEAPP: {
        const LRESULT r = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        // When the application is deactivated, a held or hovered half would otherwise stay lit.
        if (::IsWindow(hWnd) && !wParam)
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return r;
    }
    case WM_ENABLE:
    case WM_SETTEXT: {
        const LRESULT r = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd)) {
            ::InvalidateRect(hWnd, nullptr, TRUE);
            ::UpdateWindow(hWnd);
        }
        return r;
    }
    case WM_TIMER:
        // Only timers that the animation recognises end here; others, such as the native control's
        // repeat timer, must reach the base class.
        if (OnAnimationTimer(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_UPDATEUISTATE:
        return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        if (wParam != 0) {
            RECT rcClient = {0, 0, 0, 0};
            ::GetClientRect(hWnd, &rcClient);
            // Draws straight into the caller's DC, using the same DoPaint as the screen but
            // without the off-screen buffer.
            DoPaint(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rcClient);
        }
        return 1;
    }
    case UDM_SETBUDDY:
        // Placing this window directly behind its buddy makes PrevWindow answer that buddy, which
        // the read-only test, the margins and WM_NCPAINT rely on when UDS_AUTOBUDDY isn't set. The
        // message then goes on to the native control, which records the buddy.
        if (wParam != 0 && ::IsWindow(reinterpret_cast<HWND>(wParam)))
            ::SetWindowPos(hWnd, reinterpret_cast<HWND>(wParam), 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        break;
    default:
        break;
    }
    return CSpinButtonCtrl::WindowProc(message, wParam, lParam);
}
