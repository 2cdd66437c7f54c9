/*
 * Themes the native trackbar through three hooks: custom-draw notifications for channel, thumb and
 * ticks, the reflected colour request for the background, and the window procedure for tooltips
 * and repaints. OnCustomDraw passes a part to its paint method and from there to the paint
 * manager; a part that stays unpainted falls back to the trackbar. Since the trackbar holds on to
 * its background brush, colour, theme and system changes end in RefreshLook, which makes it ask
 * CtlColor again. Tooltips take one of two routes, chosen by whether GetTipWnd answers a window.
 */
#include "CExtSliderWnd.h"

#include "ExtControlsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManager.h"

IMPLEMENT_DYNCREATE(CExtSliderWnd, CSliderCtrl)

BEGIN_MESSAGE_MAP(CExtSliderWnd, CSliderCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CExtSliderWnd::OnCustomDraw)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CExtSliderWnd::CExtSliderWnd()
    : m_nAppearance(0)
    , m_nTipStyle(6)
    , m_clrBackground(COLORREF(-1))
    , m_clrBrush(COLORREF(-1))
    , m_nToolTipFlags(0)
{
    RegisterWithPaintManager(true);
    EnableToolTips(TRUE);
}

CExtSliderWnd::~CExtSliderWnd()
{
    // Ends the registration made in the constructor before the brush and the tooltip window go
    // away.
    UninstallFromPaintManager();
    m_brushBackground.DeleteObject();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DestroyWindow();
}

// ---- tooltips --------------------------------------------------------------------------------

int CExtSliderWnd::GetMaxTipWidth()
{
    return 250;
}

CWnd* CExtSliderWnd::GetTipWnd()
{
    // Tip style 0 keeps the slider's own tooltip control.
    return m_nTipStyle != 0 ? extctl::SharedTipWnd() : nullptr;
}

void CExtSliderWnd::ShowTipWnd(CWnd* pTipWnd, const RECT& rcWnd)
{
    // Bit 0 is the on/off switch for the shared tip as well, so a deactivated tooltip keeps its
    // text and style but is not shown.
    if ((m_nToolTipFlags & 0x01) != 0)
        extctl::ShowSharedTipText(pTipWnd, this, rcWnd, m_strToolTipText, m_nTipStyle);
}

// Creates the own tooltip control on first need; it can be called repeatedly and does nothing
// before the slider has a window. The new control starts inactive, so no tip appears until
// ActivateTooltip switches it on.
void CExtSliderWnd::EnsureToolTipCtrl()
{
    if (m_wndToolTip.GetSafeHwnd() != nullptr || m_hWnd == nullptr)
        return;
    if (m_wndToolTip.Create(this))
        m_wndToolTip.SendMessage(TTM_ACTIVATE, FALSE);
}

void CExtSliderWnd::ActivateTooltip(bool bActivate)
{
    // The flag is stored before the route is chosen. For the shared tip window it is all that is
    // needed, because ShowTipWnd tests it; the own control must also be told, and only once it has
    // a tool registered.
    m_nToolTipFlags = static_cast<BYTE>(bActivate ? (m_nToolTipFlags | 0x01) : (m_nToolTipFlags & ~0x01));
    if (GetTipWnd() != nullptr)
        return;
    if (m_wndToolTip.GetSafeHwnd() != nullptr && m_wndToolTip.SendMessage(TTM_GETTOOLCOUNT) > 0)
        m_wndToolTip.SendMessage(TTM_ACTIVATE, bActivate ? TRUE : FALSE);
}

void CExtSliderWnd::SetTooltipText(LPCTSTR strText, bool bActivate)
{
    // Takes down a tip that is already on screen before its text is replaced.
    CWnd::CancelToolTips();
    m_strToolTipText = strText != nullptr ? strText : "";
    if (GetTipWnd() != nullptr) {
        m_nToolTipFlags = static_cast<BYTE>(bActivate ? (m_nToolTipFlags | 0x01) : (m_nToolTipFlags & ~0x01));
        return;
    }
    EnsureToolTipCtrl();
    // The own control is activated only after the text was registered with it; the width limit
    // comes from the virtual GetMaxTipWidth, so a derived class can change it.
    if (extctl::SetToolTipText(m_wndToolTip, this, m_strToolTipText, GetMaxTipWidth()))
        ActivateTooltip(bActivate);
}

BOOL CExtSliderWnd::PreTranslateMessage(MSG* pMsg)
{
    // The own control learns about the mouse only through relayed messages, so this must run
    // before the message is dispatched. It is skipped when the shared tip window is in use or a
    // popup menu is open.
    if (!extctl::IsPopupMenuOpen() && GetTipWnd() == nullptr && m_hWnd != nullptr) {
        EnsureToolTipCtrl();
        if (m_wndToolTip.GetSafeHwnd() != nullptr)
            m_wndToolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    }
    return CSliderCtrl::PreTranslateMessage(pMsg);
}

INT_PTR CExtSliderWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    if (!extctl::TakeToolBarTip(this, point, pTI))
        return CSliderCtrl::OnToolHitTest(point, pTI);
    // -1 is the framework's answer for "no tool at this point", so once TakeToolBarTip has taken
    // the tip over, the framework shows none of its own.
    return -1;
}

// ---- look ------------------------------------------------------------------------------------

COLORREF CExtSliderWnd::SetBkColor(COLORREF clr)
{
    // COLORREF(-1) means "no own colour" and hands the choice back to the paint manager in
    // CtlColor.
    const COLORREF clrOld = m_clrBackground;
    m_clrBackground = clr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        RefreshLook();
    return clrOld;
}

void CExtSliderWnd::RefreshLook()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    HWND hWnd = m_hWnd;
    HWND hParent = ::GetParent(hWnd);
    if (hParent != nullptr) {
        // Moving the focus makes the trackbar rebuild its look, also its background brush.
        const bool bWasDisabled = !::IsWindowEnabled(hWnd);
        // A disabled window can't receive the focus, so it is enabled for the duration of the
        // focus change and disabled again afterwards.
        if (bWasDisabled)
            ::EnableWindow(hWnd, TRUE);
        // The focus has to really move: if the slider already has it, it goes to the parent and
        // back, otherwise to the slider and back to the previous owner.
        HWND hFocus = ::GetFocus();
        ::SetFocus(hFocus == hWnd ? hParent : hWnd);
        if (::IsWindow(hFocus))
            ::SetFocus(hFocus);
        // Focus messages run other windows' handlers, which may destroy this window; hence the
        // saved handle and the repeated IsWindow tests.
        if (bWasDisabled && ::IsWindow(hWnd))
            ::EnableWindow(hWnd, FALSE);
    }
    if (::IsWindow(hWnd)) {
        ::InvalidateRect(hWnd, nullptr, TRUE);
        ::UpdateWindow(hWnd);
    }
}

void CExtSliderWnd::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtPmBridgeImpl::OnPaintManagerChanged(pChanged);
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // A null pChanged counts as a change for everyone; a change of a manager other than the one in
    // use here is ignored.
    if (pChanged != nullptr && pChanged != BridgePaintManager())
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED
                       | SWP_NOOWNERZORDER);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    RefreshLook();
}

bool CExtSliderWnd::PaintChannel(CDC& dc, const RECT& rc, UINT nItemState)
{
    (void)nItemState;
    // Answering false means "not painted", and OnCustomDraw then leaves the part to the trackbar.
    if (dc.GetSafeHdc() == nullptr || !::RectVisible(dc.GetSafeHdc(), &rc) || m_nAppearance != 1)
        return false;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return false;
    return pPM->PaintSliderChannel(dc, rc, (GetStyle() & TBS_VERT) == 0, IsWindowEnabled() != FALSE,
                                   this, 0);
}

bool CExtSliderWnd::PaintThumb(CDC& dc, const RECT& rc, UINT nItemState)
{
    const DWORD dwStyle = GetStyle();
    if (dc.GetSafeHdc() == nullptr || !::RectVisible(dc.GetSafeHdc(), &rc) || m_nAppearance != 1
        || (dwStyle & TBS_NOTHUMB) != 0)
        return false;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return false;
    // The start value lies far outside the thumb, so a failed cursor query counts as not hovering.
    POINT ptCursor = {-32000, -32000};
    ::GetCursorPos(&ptCursor);
    ::ScreenToClient(m_hWnd, &ptCursor);
    // TBS_TOP and TBS_LEFT share one value, so the same tests serve both orientations. TBS_BOTH
    // alone sets all three flags, TBS_TOP alone only bTopLeft, and neither style only
    // bBottomRight.
    const bool bBoth = (dwStyle & TBS_BOTH) != 0;
    const bool bTopLeft = (dwStyle & TBS_TOP) != 0 || bBoth;
    const bool bBottomRight = (dwStyle & TBS_TOP) == 0;
    return pPM->PaintSliderThumb(dc, rc, (dwStyle & TBS_VERT) == 0, bTopLeft, bBoth, bBottomRight,
                                 IsWindowEnabled() != FALSE, (nItemState & CDIS_SELECTED) != 0,
                                 ::GetFocus() == m_hWnd, ::PtInRect(&rc, ptCursor) != FALSE,
                                 this, 0);
}

bool CExtSliderWnd::PaintTics(CDC& dc, const RECT& rc, UINT nItemState)
{
    (void)nItemState;
    // Unlike channel and thumb, ticks don't depend on m_nAppearance; only TBS_NOTICKS keeps them
    // from the paint manager.
    if (dc.GetSafeHdc() == nullptr || !::RectVisible(dc.GetSafeHdc(), &rc)
        || (GetStyle() & TBS_NOTICKS) != 0)
        return false;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return false;
    return pPM->PaintSliderTics(dc, rc, (GetStyle() & TBS_VERT) == 0, IsWindowEnabled() != FALSE,
                                this, 0);
}

void CExtSliderWnd::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMCUSTOMDRAW* pCD = reinterpret_cast<NMCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    if (pCD == nullptr)
        return;
    // The trackbar sends the per-part notifications only if the first stage asks for them with
    // CDRF_NOTIFYITEMDRAW.
    if (pCD->dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (pCD->dwDrawStage != CDDS_ITEMPREPAINT || pCD->hdc == nullptr)
        return;
    CDC* pDC = CDC::FromHandle(pCD->hdc);
    bool bPainted = false;
    switch (pCD->dwItemSpec) {
    // Ticks are painted over the whole client area, whereas the thumb and channel use the
    // rectangle from the notification.
    case TBCD_TICS: {
        RECT rcClient = {0, 0, 0, 0};
        ::GetClientRect(m_hWnd, &rcClient);
        bPainted = PaintTics(*pDC, rcClient, pCD->uItemState);
        break;
    }
    case TBCD_THUMB:
        bPainted = PaintThumb(*pDC, pCD->rc, pCD->uItemState);
        break;
    case TBCD_CHANNEL:
        bPainted = PaintChannel(*pDC, pCD->rc, pCD->uItemState);
        break;
    default:
        break;
    }
    *pResult = bPainted ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
}

// Answers the trackbar's own background request. The returned brush stays owned by
// m_brushBackground, so the receiver must not delete it, and it is valid until a later call
// replaces it.
HBRUSH CExtSliderWnd::CtlColor(CDC* pDC, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC || pDC == nullptr)
        return nullptr;    // the parent's default answer
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return nullptr;
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &rcClient);
    HDC hDC = pDC->GetSafeHdc();
    bool bInherited = false;
    // An explicit colour wins over inheritance, and an empty client area is skipped because it
    // gives no usable bitmap for the pattern.
    if (m_clrBackground == COLORREF(-1) && pPM->ShouldInheritBackground(this)
        && rcClient.right > 0 && rcClient.bottom > 0) {
        HDC hMemDC = ::CreateCompatibleDC(hDC);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, rcClient.right, rcClient.bottom);
        if (hMemDC != nullptr && hBitmap != nullptr) {
            HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
            ExcludeChildWindowsFromClip(hMemDC, m_hWnd, &IsChildPaintedByParent);
            bInherited = pPM->PaintDockBarBackground(true, *CDC::FromHandle(hMemDC), this);
            ::SelectObject(hMemDC, hOld);
            // The old brush is given up only once the parent's background was really painted;
            // otherwise the solid colour below takes over.
            if (bInherited) {
                m_brushBackground.DeleteObject();
                m_brushBackground.Attach(::CreatePatternBrush(hBitmap));
                m_clrBrush = 0;
            }
        }
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        if (hMemDC != nullptr)
            ::DeleteDC(hMemDC);
    }
    if (bInherited)
        return static_cast<HBRUSH>(m_brushBackground.GetSafeHandle());
    const COLORREF clr = m_clrBackground != COLORREF(-1)
                             ? m_clrBackground
                             : pPM->LookupColor(CExtPaintManager::CLR_3DFACE_OUT, this);
    // m_clrBrush remembers the colour of the solid brush, so repeated requests for the same colour
    // reuse one GDI object.
    if (clr != m_clrBrush || m_brushBackground.GetSafeHandle() == nullptr) {
        m_brushBackground.DeleteObject();
        m_brushBackground.CreateSolidBrush(clr);
        m_clrBrush = clr;
    }
    return static_cast<HBRUSH>(m_brushBackground.GetSafeHandle());
}

BOOL CExtSliderWnd::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Nothing is erased here; the trackbar fills its background with the brush from CtlColor while
    // painting, which avoids a separate erase pass.
    return FALSE;
}

LRESULT CExtSliderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Kept in a local because m_hWnd is cleared if the window is destroyed while the base class
    // handles the message.
    HWND hWnd = m_hWnd;
    switch (message) {
    // Swallowed, so the default handling doesn't change the focus-cue state or repaint for it.
    case WM_UPDATEUISTATE:
        return 0;
    case WM_ENABLE:
    case WM_SETTEXT: {
        const LRESULT r = CSliderCtrl::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd)) {
            ::InvalidateRect(hWnd, nullptr, TRUE);
            ::UpdateWindow(hWnd);
        }
        return r;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE: {
        const LRESULT r = CSliderCtrl::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            RefreshLook();
        return r;
    }
    case WM_MOUSEMOVE:
        // The shared tip window gets no relayed messages, so the mouse move itself triggers it,
        // given an active tip with a text and no open popup menu.
        if (m_nTipStyle != 0 && (m_nToolTipFlags & 0x01) != 0 && !m_strToolTipText.IsEmpty()
            && !extctl::IsPopupMenuOpen()) {
            if (CWnd* pTip = GetTipWnd()) {
                RECT rcWnd;
                ::GetWindowRect(hWnd, &rcWnd);
                ShowTipWnd(pTip, rcWnd);
            }
        }
        break;
    case WM_NOTIFY:
        if (GetTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr && lParam != 0) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            // Raises the own tooltip above other windows as it appears, without activating it.
            if (pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd() && pHdr->code == TTN_SHOW)
                ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        }
        break;
    default:
        break;
    }
    return CSliderCtrl::WindowProc(message, wParam, lParam);
}
