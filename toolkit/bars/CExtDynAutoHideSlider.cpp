/*
 * Runs the window that slides an auto-hidden bar's content out of a frame edge and back in again.
 * AutoHideSlideShow is the centre: opening works out the free room, moves the bar's child window
 * into the slider and animates it, and closing gives the child back and resets the state. The
 * shown bar and its strip are kept as window handles that are looked up again at each use, while
 * the bits of m_nSliderFlags record whether the slider is out, has the focus, waits to hide or is
 * animating. While it is out, a mouse hook and a keyboard hook of the thread feed the active
 * slider, and a timer watches focus and cursor to close it. Caption, borders and resize edge lie
 * in the non-client area, so measuring, painting and hit testing share the same border rules.
 */
#include "CExtDynAutoHideSlider.h"

#include "CExtBarNcAreaButton.h"
#include "CExtControlBar.h"
#include "CExtDockBar.h"
#include "CExtDynAutoHideArea.h"
#include "CExtDynControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "CExtToolControlBar.h"
#include "ExtBarsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtResourceManager.h"
#include "ExtWndClass.h"

#include <algorithm>

using namespace ExtBars;

namespace {

// The name is used both to register the class and to create the window, so the two must stay the
// same.
const char kSliderClass[] = "ZidiZAZ-AutohideSlider";
const UINT kSliderCtrlId = 32766;
// The watch timer ticks every 100 ms while the slider is out; the hide timer gives the cursor 500
// ms to come back before the slider closes.
const UINT_PTR kTimerWatch = 1;
const UINT_PTR kTimerHide = 2;
// Smallest room, in pixels, in which the slider opens, and also the margin a resize keeps from
// each side of m_rcBounds.
const int kMinExtent = 20;

bool g_bSliderClassRegistered = false;

// Registers the window class at the first call and remembers the success. A failure is not
// remembered, so the next call tries again.
bool RegisterSliderClass()
{
    if (g_bSliderClassRegistered)
        return true;
    if (!ExtRegisterWndClass(kSliderClass, CS_GLOBALCLASS | CS_DBLCLKS))
        return false;
    g_bSliderClassRegistered = true;
    return true;
}

// Milliseconds of the high-resolution clock (the tick count may move in coarse steps).
double ClockMs()
{
    LARGE_INTEGER f, c;
    if (!::QueryPerformanceFrequency(&f) || f.QuadPart == 0 || !::QueryPerformanceCounter(&c))
        return static_cast<double>(::GetTickCount());
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// Waits until nStepMs have passed since dLast (nothing when they already have).
void WaitRestOfStep(double dLast, int nStepMs)
{
    for (;;) {
        // The sleep is rounded up to whole milliseconds, so 12.4 ms left sleeps 13; the loop then
        // measures again in case the sleep ended early.
        const double dRest = dLast + nStepMs - ClockMs();
        if (dRest <= 0)
            return;
        ::Sleep(static_cast<DWORD>(dRest) + 1);
    }
}

bool IsRtlFrame(HWND hFrame)
{
    return hFrame != nullptr && (::GetWindowLongA(hFrame, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

UINT SwapLeftRight(UINT nSide)
{
    if (nSide == AFX_IDW_DOCKBAR_LEFT)
        return AFX_IDW_DOCKBAR_RIGHT;
    if (nSide == AFX_IDW_DOCKBAR_RIGHT)
        return AFX_IDW_DOCKBAR_LEFT;
    return nSide;
}

// A side of the frame's client area as it shows on the screen: a right-to-left frame
// mirrors its client area, so its left side lies at the right.
UINT SideOnScreen(HWND hFrame, UINT nSide)
{
    return IsRtlFrame(hFrame) ? SwapLeftRight(nSide) : nSide;
}

// A child's rectangle in the frame's client coordinates. A mirrored frame maps the left
// screen edge to the larger coordinate, so the edges are put back in order.
CRect ChildRectIn(HWND hWnd, HWND hFrame)
{
    // In a mirrored client area 800 wide, a child over the left 200 screen pixels maps to left 800
    // and right 600; normalizing makes that 600 to 800, so Width() stays positive for the callers.
    CRect rc = WindowRectIn(hWnd, hFrame);
    rc.NormalizeRect();
    return rc;
}

bool IsMenuTrackingNow()
{
    return IsPopupMenuActive() || CExtToolControlBar::g_bMenuTracking;
}

bool IsWindowOrInside(HWND hWnd, HWND hParent)
{
    return hWnd != nullptr && hParent != nullptr && (hWnd == hParent || ::IsChild(hParent, hWnd));
}

// Sets the focus unless the bar refuses it. Without a bar there is nobody to ask and the focus
// simply moves; a null or destroyed window is ignored.
void FocusIfAllowed(CExtControlBar* pBar, HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    if (pBar == nullptr || pBar->QueryFocusChangeAllowed(CWnd::FromHandle(hWnd)))
        ::SetFocus(hWnd);
}

// The name of the shown bar's caption button under the cursor, in the bar's tip window
// (when it uses one), for the button's place on the screen.
void ShowCaptionButtonTip(CExtControlBar* pBar, CExtBarNcAreaButton* pButton, HWND hSlider)
{
    CWnd* pTip = pBar->GetNcTipWindow();
    if (pTip == nullptr)
        return;
    CRect rcWnd;
    ::GetWindowRect(hSlider, &rcWnd);
    TOOLINFO ti{};
    ti.cbSize = 48;
    ti.hinst = AfxGetInstanceHandle();
    pButton->ToolHitTest(pButton->m_rc.CenterPoint(), &ti);
    // The text callback value is a marker and not an allocated string, so it must be sorted out
    // before the text is shown and freed below.
    if (ti.lpszText == nullptr || ti.lpszText == LPSTR_TEXTCALLBACKA)
        return;
    // Button rectangles count from the slider window's corner; adding that corner's screen
    // position gives the place for the tip.
    CRect rc = pButton->m_rc;
    rc.OffsetRect(rcWnd.TopLeft());
    pBar->ShowNcButtonTip(pTip, rc, ti.lpszText);
    ::free(ti.lpszText);
}

} // namespace

// The slider that the two hooks serve. It is set when a slide-out has finished and cleared by
// RemoveHooks, so the three statics are reset together.
CExtDynAutoHideSlider* CExtDynAutoHideSlider::g_pActiveSlider = nullptr;
HHOOK CExtDynAutoHideSlider::g_hHookMouse = nullptr;
HHOOK CExtDynAutoHideSlider::g_hHookKeyboard = nullptr;

IMPLEMENT_DYNCREATE(CExtDynAutoHideSlider, CWnd)

CExtDynAutoHideSlider::CExtDynAutoHideSlider()
{
    RegisterWithPaintManager();
}

// Hooks still serving this slider are removed here, or their procedures would go on using a
// pointer to a deleted object.
CExtDynAutoHideSlider::~CExtDynAutoHideSlider()
{
    UninstallFromPaintManager();
    if (g_pActiveSlider == this)
        RemoveHooks();
}

// Creates the slider as an empty, hidden child of the frame; AutoHideSlideShow gives it its place
// later. The frame must have a window. A tooltip control that cannot be created does not count as
// a failure.
bool CExtDynAutoHideSlider::Create(CFrameWnd* pFrame)
{
    if (!HasWindow(pFrame) || !RegisterSliderClass())
        return false;
    // With this style the frame does not paint over the slider that lies on top of its client
    // area.
    if ((::GetWindowLongA(pFrame->GetSafeHwnd(), GWL_STYLE) & WS_CLIPCHILDREN) == 0)
        pFrame->ModifyStyle(0, WS_CLIPCHILDREN);
    if (!CWnd::Create(kSliderClass, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pFrame, kSliderCtrlId))
        return false;
    // A child may inherit the mirrored layout of its frame. Removing it keeps the slider's own
    // coordinates running from left to right on the screen, which the border, hit test and content
    // code relies on through SideOnScreen.
    ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0);
    EnableToolTips(TRUE);
    if (m_wndToolTip.Create(this))
        m_wndToolTip.Activate(TRUE);
    return true;
}

BOOL CExtDynAutoHideSlider::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterSliderClass() || !CWnd::PreCreateWindow(cs))
        return FALSE;
    // Set after the base call, so the window gets the slider's class whatever the base put there.
    cs.lpszClass = kSliderClass;
    return TRUE;
}

// The object deletes itself with its window, so it must be allocated with new and nobody may use
// it after the window is destroyed.
void CExtDynAutoHideSlider::PostNcDestroy()
{
    delete this;
}

CWnd* CExtDynAutoHideSlider::GetTipWnd()
{
    CExtControlBar* pBar = GetBarShown();
    return pBar != nullptr ? pBar->GetNcTipWindow() : nullptr;
}

// Goes through the stored handle and the permanent handle map at each call, so a bar whose window
// was destroyed while shown gives null and not a stale pointer. Callers must expect null at any
// time.
CExtControlBar* CExtDynAutoHideSlider::GetBarShown() const
{
    if (m_hWndBar == nullptr || !::IsWindow(m_hWndBar))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(m_hWndBar));
}

CExtDynAutoHideArea* CExtDynAutoHideSlider::GetArea() const
{
    if (m_hWndArea == nullptr || !::IsWindow(m_hWndArea))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtDynAutoHideArea, CWnd::FromHandlePermanent(m_hWndArea));
}

// Returns the side as seen on the screen, for code that works in the slider's unmirrored
// coordinates. Without a strip it returns 0, which falls into the default branch of the switches
// that use it.
UINT CExtDynAutoHideSlider::GetEffectiveSide() const
{
    CExtDynAutoHideArea* pArea = GetArea();
    if (pArea == nullptr)
        return 0;
    return SideOnScreen(::GetParent(m_hWnd), pArea->GetSide());
}

// Reports whether the shown bar has a caption and whether that lies at the top or at the left. The
// flag is preset to top, so it has a value even when no bar is shown.
bool CExtDynAutoHideSlider::HasCaption(bool* pbAtTop) const
{
    if (pbAtTop != nullptr)
        *pbAtTop = true;
    CExtControlBar* pBar = GetBarShown();
    return pBar != nullptr && pBar->IsBarWithGripper(pbAtTop, nullptr);
}

// ---------------------------------------------------------------------------------------
// Non-client metrics
void CExtDynAutoHideSlider::CalcNcBorders(RECT* prcBorders)
{
    ::SetRect(prcBorders, 2, 2, 2, 2);
    // The edge facing the middle of the frame is 5 pixels wide, the same 5 that OnNcHitTestSlider
    // treats as the resize edge. A slider at the top with an 18 pixel caption gets left 2, top 2 +
    // 18 = 20, right 2 and bottom 5.
    switch (GetEffectiveSide()) {
    case AFX_IDW_DOCKBAR_TOP: prcBorders->bottom = 5; break;
    case AFX_IDW_DOCKBAR_BOTTOM: prcBorders->top = 5; break;
    case AFX_IDW_DOCKBAR_LEFT: prcBorders->right = 5; break;
    case AFX_IDW_DOCKBAR_RIGHT: prcBorders->left = 5; break;
    default: break;
    }
    bool bAtTop = true;
    if (!HasCaption(&bAtTop))
        return;
    CExtControlBar* pBar = GetBarShown();
    if (bAtTop)
        prcBorders->top += pBar->GetGripperHeight();
    else
        prcBorders->left += pBar->GetGripperWidth();
}

// Computes the rectangles in window coordinates, with the window's corner at 0,0, and fills the
// ones whose pointer is not null. Without a bar, strip or window it leaves the targets as they
// are, so callers must clear them beforehand.
void CExtDynAutoHideSlider::CalcNcRects(RECT* prcInner, RECT* prcFrame, RECT* prcCaption)
{
    if (GetBarShown() == nullptr || GetArea() == nullptr || m_hWnd == nullptr)
        return;
    CRect rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    rcWnd.OffsetRect(-rcWnd.TopLeft());
    CRect rcBorders;
    CalcNcBorders(&rcBorders);
    bool bAtTop = true;
    const bool bCaption = HasCaption(&bAtTop);
    CExtControlBar* pBar = GetBarShown();
    CRect rcInner = rcWnd;
    rcInner.left += rcBorders.left;
    rcInner.top += rcBorders.top;
    rcInner.right -= rcBorders.right;
    rcInner.bottom -= rcBorders.bottom;
    // The inner rectangle starts where the caption does.
    if (bCaption) {
        if (bAtTop)
            rcInner.top -= pBar->GetGripperHeight();
        else
            rcInner.left -= pBar->GetGripperWidth();
    }
    // The frame is pushed 2 pixels outside the window on three sides, so just the line along the
    // free edge shows. For a 300 by 200 slider at the top it is -2,-2,302,200: only its bottom
    // lines fall inside the window.
    CRect rcFrame = rcWnd;
    rcFrame.InflateRect(2, 2);
    switch (GetEffectiveSide()) {
    case AFX_IDW_DOCKBAR_TOP: rcFrame.bottom = rcWnd.bottom; break;
    case AFX_IDW_DOCKBAR_BOTTOM: rcFrame.top = rcWnd.top; break;
    case AFX_IDW_DOCKBAR_LEFT: rcFrame.right = rcWnd.right; break;
    case AFX_IDW_DOCKBAR_RIGHT: rcFrame.left = rcWnd.left; break;
    default: break;
    }
    CRect rcCaption(0, 0, 0, 0);
    if (bCaption) {
        // The caption is cut from the inner rectangle. With an 18 pixel caption at the top of that
        // 300 by 200 slider, the inner rectangle is 2,2,298,195 and the caption 2,2,298,20.
        rcCaption = rcInner;
        if (bAtTop)
            rcCaption.bottom = rcCaption.top + pBar->GetGripperHeight();
        else
            rcCaption.right = rcCaption.left + pBar->GetGripperWidth();
    }
    if (prcInner != nullptr)
        *prcInner = rcInner;
    if (prcFrame != nullptr)
        *prcFrame = rcFrame;
    if (prcCaption != nullptr)
        *prcCaption = rcCaption;
}

// Shrinks the proposed window rectangle to the client area. The first rectangle is at the start of
// the structure, so the same code serves both forms of WM_NCCALCSIZE. A slider 200 high at the top
// with an 18 pixel caption loses 21 above and 5 below, which leaves 174.
void CExtDynAutoHideSlider::OnNcCalcSizeSlider(NCCALCSIZE_PARAMS* pParams)
{
    CRect rcBorders;
    CalcNcBorders(&rcBorders);
    bool bAtTop = true;
    if (HasCaption(&bAtTop)) {
        // One pixel between the caption and the content.
        if (bAtTop)
            ++rcBorders.top;
        else
            ++rcBorders.left;
    }
    // The borders are those the screen shows; the rectangle is in the frame's client
    // coordinates, which a right-to-left frame mirrors.
    if (IsRtlFrame(::GetParent(m_hWnd)))
        std::swap(rcBorders.left, rcBorders.right);
    RECT& rc = pParams->rgrc[0];
    rc.left += rcBorders.left;
    rc.top += rcBorders.top;
    rc.right -= rcBorders.right;
    rc.bottom -= rcBorders.bottom;
    // In the first and last steps of an animation the window is smaller than its borders; the
    // client area then becomes empty instead of turning inside out.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
}

// Gives a sizing code just for the 5 pixels along the free edge, and HTCLIENT for the rest,
// caption included. During a resize the stored code is returned wherever the cursor is, so the
// sizing cursor stays.
UINT CExtDynAutoHideSlider::OnNcHitTestSlider(CPoint ptScreen)
{
    if (!IsOut() || IsAnimating())
        return HTCLIENT;
    if (IsResizing())
        return static_cast<UINT>(m_nResizeHit);
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    if (!rc.PtInRect(ptScreen))
        return HTCLIENT;
    switch (GetEffectiveSide()) {
    // Right and bottom lie outside a rectangle, so with bottom at 200 the edge is 195 to 199,
    // while an edge at top 100 is 100 to 104: five pixels either way.
    case AFX_IDW_DOCKBAR_TOP: return ptScreen.y >= rc.bottom - 5 ? HTBOTTOM : HTCLIENT;
    case AFX_IDW_DOCKBAR_LEFT: return ptScreen.x >= rc.right - 5 ? HTRIGHT : HTCLIENT;
    case AFX_IDW_DOCKBAR_RIGHT: return ptScreen.x < rc.left + 5 ? HTLEFT : HTCLIENT;
    case AFX_IDW_DOCKBAR_BOTTOM: return ptScreen.y < rc.top + 5 ? HTTOP : HTCLIENT;
    default: return HTCLIENT;
    }
}

// ---------------------------------------------------------------------------------------
// Painting
void CExtDynAutoHideSlider::PaintBackground(CDC& dc, const CRect& rc)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (!(pPM->CanPaintDockBarBackground(this) && pPM->PaintDockBarBackground(false, dc, this)))
        dc.FillSolidRect(&rc, pPM->LookupColor(COLOR_3DFACE, this));
}

// Paints borders and caption into a memory DC over the window DC. The client area is clipped out
// first, so the content is not painted over, and the inner block ends the memory DC before the
// window DC it was built on is released.
void CExtDynAutoHideSlider::OnNcPaintSlider()
{
    HDC hDC = ::GetWindowDC(m_hWnd);
    if (hDC == nullptr)
        return;
    CRect rcWnd, rcClient;
    WindowAndClientAtOrigin(m_hWnd, rcWnd, rcClient);
    ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    {
        CDC* pDC = CDC::FromHandle(hDC);
        CExtMemoryDC dc(pDC, &rcWnd, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
        PaintBackground(dc, rcWnd);
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        CRect rcInner, rcFrame, rcCaption;
        // CalcNcRects writes nothing when the bar or strip is missing, so empty rectangles here
        // mean that no frame and no caption are drawn.
        rcInner.SetRectEmpty();
        rcFrame.SetRectEmpty();
        rcCaption.SetRectEmpty();
        CalcNcRects(&rcInner, &rcFrame, &rcCaption);
        if (!rcFrame.IsRectEmpty()) {
            dc.Draw3dRect(&rcFrame, pPM->LookupColor(COLOR_3DFACE, this), pPM->LookupColor(COLOR_3DDKSHADOW, this));
            CRect rcIn = rcFrame;
            rcIn.DeflateRect(1, 1);
            dc.Draw3dRect(&rcIn, pPM->LookupColor(COLOR_3DHIGHLIGHT, this), pPM->LookupColor(COLOR_3DSHADOW, this));
        }
        CExtControlBar* pBar = GetBarShown();
        bool bAtTop = true;
        if (pBar != nullptr && !rcCaption.IsRectEmpty() && HasCaption(&bAtTop)) {
            // The buttons are laid out before the text rectangle is calculated and before they are
            // painted.
            pBar->LayoutNcAreaButtons();
            CRect rcText = rcCaption;
            const bool bVertText = !bAtTop;
            if (bVertText) {
                rcText.DeflateRect(0, 2);
                rcText.OffsetRect(-2, 0);
            } else {
                rcText.DeflateRect(2, 0);
            }
            pBar->CalcCaptionTextRect(rcText);
            CString strText;
            pBar->GetCaptionText(6, strText);
            CRgn rgn;
            rgn.CreateRectRgnIndirect(&rcCaption);
            ::SelectClipRgn(dc.GetSafeHdc(), static_cast<HRGN>(rgn.GetSafeHandle()));
            PAINTGRIPPERDATA data(pBar, rcCaption, rcText, IsFocusInside(), false, bVertText, true,
                                  strText.IsEmpty() ? "" : static_cast<LPCTSTR>(strText));
            if (g_ResourceManager->QueryLayoutDirection() != 0)
                data.m_nOptions |= 0x04;
            // The flash colours apply only in the phase of the flash that reports true; in the
            // other one the caption looks as usual. A colour of -1 stands for none set and takes
            // the system highlight colour.
            bool bPhase = false;
            if (pBar->FlashCaptionIsInProgress(&bPhase) && bPhase) {
                data.m_nOptions |= 0x08;
                data.m_clrText = pBar->m_clrFlashText != COLORREF(-1) ? pBar->m_clrFlashText
                                                                       : ::GetSysColor(COLOR_HIGHLIGHTTEXT);
                data.m_clrBack = pBar->m_clrFlashBack != COLORREF(-1) ? pBar->m_clrFlashBack
                                                                       : ::GetSysColor(COLOR_HIGHLIGHT);
            }
            pPM->PaintGripper(dc, data);
            pBar->PaintNcButtons(dc);
            ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
        }
    }
    ::ReleaseDC(m_hWnd, hDC);
}

// ---------------------------------------------------------------------------------------
// Sliding
CRect CExtDynAutoHideSlider::CutToFraction(const CRect& rcFull, UINT nSide, int nNum, int nDen)
{
    CRect rc = rcFull;
    switch (nSide) {
    case AFX_IDW_DOCKBAR_TOP: rc.bottom = rc.top + ::MulDiv(rcFull.Height(), nNum, nDen); break;
    case AFX_IDW_DOCKBAR_BOTTOM: rc.top = rc.bottom - ::MulDiv(rcFull.Height(), nNum, nDen); break;
    case AFX_IDW_DOCKBAR_LEFT: rc.right = rc.left + ::MulDiv(rcFull.Width(), nNum, nDen); break;
    case AFX_IDW_DOCKBAR_RIGHT: rc.left = rc.right - ::MulDiv(rcFull.Width(), nNum, nDen); break;
    default: break;
    }
    return rc;
}

// Puts the content at its full size and, when anchored, lines it up with the moving edge. At the
// top with a client height of 54 and content 174 high, y is 54 - 174 = -120, so the content's
// lower part shows. At the bottom and right the window's origin moves itself, so 0,0 already fits.
void CExtDynAutoHideSlider::PlaceContent(HWND hContent, UINT nSide, bool bAnchored)
{
    if (hContent == nullptr || !::IsWindow(hContent))
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CPoint pt(0, 0);
    if (bAnchored) {
        // While the edge moves the content moves with it.
        if (nSide == AFX_IDW_DOCKBAR_TOP)
            pt.y = rcClient.bottom - m_sizeContent.cy;
        else if (nSide == AFX_IDW_DOCKBAR_LEFT)
            pt.x = rcClient.right - m_sizeContent.cx;
    }
    ::SetWindowPos(hContent, HWND_BOTTOM, pt.x, pt.y, m_sizeContent.cx, m_sizeContent.cy, SWP_NOACTIVATE);
}

// Runs the steps of one slide and leaves the last placing to the caller. False means the window
// was destroyed by a message handled on the way, and the callers then return at once. bPlaced
// tells the caller that the first placement with SWP_FRAMECHANGED has been done.
bool CExtDynAutoHideSlider::AnimateSlide(const CRect& rcFull, UINT nSide, HWND hContent, bool bOut, bool& bPlaced)
{
    m_nSliderFlags |= 0x08;
    double dLast = ClockMs();
    for (int i = 0; i < CExtControlBar::g_nAutoHideAnimationSteps; ++i) {
        const int n = CExtControlBar::g_nAutoHideAnimationSteps;
        // With 4 steps and a full height of 200, sliding out shows 0, 40, 80 and 120, and the
        // caller then sets 200; sliding in shows 120, 80, 40 and 0, and the caller then hides the
        // window. The full size is never a step because the divisor is steps + 1.
        const CRect rc = CutToFraction(rcFull, nSide, bOut ? i : n - 1 - i, n + 1);
        if (bOut)
            ::SetWindowPos(m_hWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOCOPYBITS | SWP_SHOWWINDOW | (bPlaced ? 0 : SWP_FRAMECHANGED));
        else
            ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        bPlaced = true;
        // The cut above works in the frame's coordinates, but the content is placed in the
        // slider's own, which are not mirrored, so the side is translated first.
        PlaceContent(hContent, SideOnScreen(::GetParent(m_hWnd), nSide), true);
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_NOFRAME);
        // Messages are handled between steps so that the program keeps painting and reacting; the
        // time they take counts towards the step, because the wait below measures from its start.
        PumpPendingMessages();
        if (!::IsWindow(m_hWnd))
            return false;
        WaitRestOfStep(dLast, CExtControlBar::g_nAutoHideAnimationStepTime);
        dLast = ClockMs();
    }
    m_nSliderFlags &= ~0x08;
    return true;
}

// Opens the slider for pBar or closes it. Opening lends the bar's first child window to the
// slider; closing returns it to its owner. One slider holds one bar at a time, so opening another
// closes the present one first. When there is no room, or the bar has no strip, opening gives up
// before it changes the slider's state.
void CExtDynAutoHideSlider::AutoHideSlideShow(CExtControlBar* pBar, bool bShow, bool bAnimate, bool bUnused)
{
    (void)bUnused;
    if (!HasWindow(pBar) || m_hWnd == nullptr)
        return;
    if (CWnd* pTip = pBar->GetNcTipWindow())
        if (pTip->GetSafeHwnd() != nullptr)
            pTip->ShowWindow(SW_HIDE);
    const bool bAnimSettings = CExtControlBar::g_nAutoHideAnimationSteps > 0
                               && CExtControlBar::g_nAutoHideAnimationStepTime > 0;
    HWND hFrame = ::GetParent(m_hWnd);
    if (bShow) {
        if (IsPopupMenuActive())
            CExtPopupMenuSite::CloseActiveMenu();
        if (m_wndToolTip.GetSafeHwnd() != nullptr)
            m_wndToolTip.SendMessage(TTM_POP, 0, 0);
        CExtControlBar* pShown = GetBarShown();
        // Opening the bar that is already out does nothing, so repeated calls neither restart the
        // animation nor move the content again.
        if (pShown == pBar && IsOut())
            return;
        if (pShown != nullptr && IsOut())
            AutoHideSlideShow(pShown, false, bAnimate);
        const bool bAnimated = bAnimate && bAnimSettings && !CExtControlBar::g_bAutoHideNoSlideOutAnimation;
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hFrame));
        if (pFrame == nullptr)
            return;
        // The room inside the strips (or the dock bars) of the four sides, in the frame's
        // client coordinates: a side's strip, its dock bar and its slider stand together
        // whichever way the frame is laid out.
        CRect rcC, rcE;
        ::GetClientRect(hFrame, &rcC);
        rcE = rcC;
        const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                AFX_IDW_DOCKBAR_RIGHT};
        for (UINT nSide : kSides) {
            CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nSide));
            CExtDynAutoHideArea* pArea = pDock != nullptr ? pDock->GetAutoHideArea() : nullptr;
            bool bHave = false;
            CRect rc;
            // A visible strip sets the limit, since it lies inside its dock bar; otherwise a
            // visible dock bar does. With neither, that side keeps the limit reached so far.
            if (pArea != nullptr && pArea->GetSafeHwnd() != nullptr && IsStyleVisible(pArea->GetSafeHwnd())) {
                rc = ChildRectIn(pArea->GetSafeHwnd(), hFrame);
                bHave = true;
            } else if (HasWindow(pDock) && IsStyleVisible(pDock->GetSafeHwnd())) {
                rc = ChildRectIn(pDock->GetSafeHwnd(), hFrame);
                bHave = true;
            }
            switch (nSide) {
            case AFX_IDW_DOCKBAR_TOP:
                // In a client area of 800 by 600 with a top strip from y 50 to 72, rcE.top becomes
                // 72 and rcC.top becomes max(0, 72) = 72. rcE takes each limit as it is, while rcC
                // can only shrink.
                rcE.top = bHave ? rc.bottom : rcC.top;
                rcC.top = std::max(rcC.top, rcE.top);
                break;
            case AFX_IDW_DOCKBAR_BOTTOM:
                rcE.bottom = bHave ? rc.top : rcC.bottom;
                rcC.bottom = std::min(rcC.bottom, rcE.bottom);
                break;
            case AFX_IDW_DOCKBAR_LEFT:
                rcE.left = bHave ? rc.right : rcC.left;
                rcC.left = std::max(rcC.left, rcE.left);
                break;
            default:
                rcE.right = bHave ? rc.left : rcC.right;
                rcC.right = std::min(rcC.right, rcE.right);
                break;
            }
        }
        CRect rcW;
        // Also ends here when the two rectangles do not overlap, for example in a frame that is
        // almost closed by its bars.
        if (!rcW.IntersectRect(&rcC, &rcE) || rcW.Width() < kMinExtent || rcW.Height() < kMinExtent)
            return;
        CExtDockBar* pBarDock = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar);
        CExtDynAutoHideArea* pArea = pBarDock != nullptr ? pBarDock->GetAutoHideArea() : nullptr;
        if (pArea == nullptr || pArea->GetSafeHwnd() == nullptr)
            return;
        UINT nSide = pArea->GetSide();
        CExtControlBar* pSizeBar = pBar;
        // A bar inside an inner dock bar is a page of a container, and the container's docked size
        // is the one to use.
        if (CExtDockDynBar* pInner = DYNAMIC_DOWNCAST(CExtDockDynBar, pBar->m_pDockBar))
            if (CExtControlBar* pContainer = DYNAMIC_DOWNCAST(CExtControlBar, pInner->GetParent()))
                pSizeBar = pContainer;
        const bool bHorzSide = nSide == AFX_IDW_DOCKBAR_TOP || nSide == AFX_IDW_DOCKBAR_BOTTOM;
        CSize size = bHorzSide ? pSizeBar->m_sizeDockedH : pSizeBar->m_sizeDockedV;
        // Raised to the minimum first and then cut to the room: a docked width of 5 becomes 20,
        // and one of 900 in a room of 800 becomes 800.
        size.cx = std::min<LONG>(std::max<LONG>(size.cx, kMinExtent), rcE.Width());
        size.cy = std::min<LONG>(std::max<LONG>(size.cy, kMinExtent), rcE.Height());
        if (size.cx < kMinExtent || size.cy < kMinExtent)
            return;
        // The state is filled in before the borders are calculated below, because CalcNcBorders
        // finds side and caption through these handles.
        m_nSliderFlags |= 0x01;
        m_hWndBar = pBar->GetSafeHwnd();
        m_rcBounds = rcE;
        m_hWndArea = pArea->GetSafeHwnd();
        if (bHorzSide) {
            // A size stored by an earlier resize replaces the docked one; a negative value means
            // none is stored. It is taken as it is, after the limits above.
            if (pBar->GetAutoHideHeight() >= 0)
                size.cy = pBar->GetAutoHideHeight();
        } else if (pBar->GetAutoHideWidth() >= 0) {
            size.cx = pBar->GetAutoHideWidth();
        }
        CRect rcFull = rcW;
        switch (nSide) {
        // Only the depth changes; the slider spans the room in the other direction. With room from
        // y 72 to 580 and a depth of 200, a top slider covers 72 to 272.
        case AFX_IDW_DOCKBAR_TOP: rcFull.bottom = rcW.top + size.cy; break;
        case AFX_IDW_DOCKBAR_BOTTOM: rcFull.top = rcW.bottom - size.cy; break;
        case AFX_IDW_DOCKBAR_LEFT: rcFull.right = rcW.left + size.cx; break;
        default: rcFull.left = rcW.right - size.cx; break;
        }
        CRect rcBorders;
        CalcNcBorders(&rcBorders);
        m_sizeContent.cx = std::max<LONG>(0, rcFull.Width() - rcBorders.left - rcBorders.right);
        m_sizeContent.cy = std::max<LONG>(0, rcFull.Height() - rcBorders.top - rcBorders.bottom);
        bool bAtTop = true;
        // Takes off the same pixel between caption and content that OnNcCalcSizeSlider adds, so
        // this size equals the client area of the fully opened window.
        if (HasCaption(&bAtTop)) {
            if (bAtTop)
                m_sizeContent.cy = std::max<LONG>(0, m_sizeContent.cy - 1);
            else
                m_sizeContent.cx = std::max<LONG>(0, m_sizeContent.cx - 1);
        }
        // The content is the bar's first child window. A bar without one still slides out, and the
        // slider paints its own background in that case.
        HWND hContent = ::GetWindow(pBar->GetSafeHwnd(), GW_CHILD);
        if (hContent != nullptr) {
            ::SetParent(hContent, m_hWnd);
            ::SetWindowPos(hContent, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW
                               | SWP_NOOWNERZORDER | SWP_NOZORDER);
        }
        // Becomes true with the first placement, so SWP_FRAMECHANGED, which makes the window
        // recalculate its borders for the new bar and side, is passed once whether or not the
        // slide is animated.
        bool bPlaced = false;
        if (bAnimated && !AnimateSlide(rcFull, nSide, hContent, true, bPlaced))
            return;
        ::SetWindowPos(m_hWnd, HWND_TOP, rcFull.left, rcFull.top, rcFull.Width(), rcFull.Height(),
                       SWP_NOCOPYBITS | SWP_SHOWWINDOW | (bPlaced ? 0 : SWP_FRAMECHANGED));
        PlaceContent(hContent, nSide, false);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        // The hooks look at this pointer, so it is set first. Both come after the animation, so
        // mouse and keys handled during the slide do not reach the slider through the hooks.
        g_pActiveSlider = this;
        InstallHooks();
        pBar->m_nNcFlags &= ~0x01;
        for (int i = 0; i < pBar->GetNcButtonCount(); ++i)
            pBar->GetNcButton(i)->m_nState &= ~(CExtBarNcAreaButton::stateHover | CExtBarNcAreaButton::statePressed);
        ::SetTimer(m_hWnd, kTimerWatch, 100, nullptr);
        return;
    }
    // Sliding in.
    if (!IsOut())
        return;
    int nIndex = -1;
    if (CExtDynAutoHideArea* pHolder = CExtDynAutoHideArea::FindAutoHideArea(pBar, &nIndex)) {
        // The deselection comes from here, so the flags keep the strip from sliding anything in
        // answer and let it work while the frame is not active.
        pHolder->m_nAreaFlags |= 0x03;
        pHolder->SelectionSet(-1, false, false);
        pHolder->m_nAreaFlags &= ~0x03;
    }
    // Taken out before the animation, so that input handled between its steps cannot start a
    // second action through the hooks.
    if (g_pActiveSlider == this)
        RemoveHooks();
    const bool bAnimated = bAnimate && bAnimSettings && !CExtControlBar::g_bAutoHideNoSlideInAnimation;
    CExtControlBar* pShown = GetBarShown();
    HWND hContent = ::GetWindow(m_hWnd, GW_CHILD);
    if (bAnimated && GetArea() != nullptr) {
        bool bPlaced = false;
        // Starts from the present rectangle and not from the one computed at opening, because the
        // user may have resized the slider since.
        if (!AnimateSlide(ChildRectIn(m_hWnd, hFrame), GetArea()->GetSide(), hContent, false, bPlaced))
            return;
    }
    if (pShown != nullptr) {
        pShown->m_nNcFlags &= ~0x01;
        for (int i = 0; i < pShown->GetNcButtonCount(); ++i)
            pShown->GetNcButton(i)->m_nState &= ~(CExtBarNcAreaButton::stateHover | CExtBarNcAreaButton::statePressed);
    }
    ::KillTimer(m_hWnd, kTimerWatch);
    ::KillTimer(m_hWnd, kTimerHide);
    m_nSliderFlags &= ~0x04;
    bool bFocusWasInside = false;
    // The content goes back to the bar it belongs to.
    CExtControlBar* pOwner = pShown != nullptr ? pShown : pBar;
    if (hContent != nullptr && HasWindow(pOwner)) {
        // Must be asked before the content changes its parent; afterwards it is no child of the
        // slider and the answer would be no.
        bFocusWasInside = IsWindowOrInside(::GetFocus(), m_hWnd);
        ::SetParent(hContent, pOwner->GetSafeHwnd());
        CRect rc;
        ::GetClientRect(pOwner->GetSafeHwnd(), &rc);
        ::SetWindowPos(hContent, HWND_BOTTOM, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOCOPYBITS | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER | SWP_NOZORDER | SWP_NOACTIVATE);
    // The slider's own strip is deselected before its handle is cleared below, since GetArea needs
    // that handle.
    if (CExtDynAutoHideArea* pArea = GetArea()) {
        pArea->m_nAreaFlags |= 0x03;
        pArea->SelectionSet(-1, false, true);
        pArea->m_nAreaFlags &= ~0x03;
    }
    // Clears out, focus and hide pending in one go; from here on IsOut is false and a late timer
    // tick closes nothing.
    m_nSliderFlags &= ~0x07;
    m_hWndArea = nullptr;
    m_hWndBar = nullptr;
    m_pNcButtonHover = nullptr;
    m_pNcButtonPressed = nullptr;
    m_pReserved = nullptr;
    m_rcBounds.SetRectEmpty();
    m_nResizeHit = HTCLIENT;
    // The focus would otherwise stay in content that has left the slider, so it goes to the frame,
    // unless the bar refuses.
    if (bFocusWasInside && hFrame != nullptr) {
        if (pOwner == nullptr || pOwner->QueryFocusChangeAllowed(CWnd::FromHandle(hFrame)))
            ::SetFocus(hFrame);
    }
}

// ---------------------------------------------------------------------------------------
// Timers and closing
bool CExtDynAutoHideSlider::IsCursorAway() const
{
    CPoint pt;
    if (!::GetCursorPos(&pt))
        return false;
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    if (rc.PtInRect(pt))
        return false;
    if (m_hWndArea != nullptr && ::IsWindow(m_hWndArea)) {
        ::GetWindowRect(m_hWndArea, &rc);
        rc.InflateRect(2, 2);
        if (rc.PtInRect(pt))
            return false;
    }
    return true;
}

// Brings the focus bit in line with the real focus and repaints the caption, which is drawn
// differently with and without it. Nothing is repainted when the bit already fits.
void CExtDynAutoHideSlider::CheckFocusInside()
{
    const bool bInside = IsWindowOrInside(::GetFocus(), m_hWnd);
    if (bInside == IsFocusInside())
        return;
    m_nSliderFlags = static_cast<BYTE>(bInside ? (m_nSliderFlags | 0x02) : (m_nSliderFlags & ~0x02));
    ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
}

// Closes a slider that has lost both focus and cursor. If a tick sees the focus go while the
// cursor is away, that tick just updates the caption; the next one, 100 ms later, starts the hide
// timer, and 500 ms after that the cursor is checked once more. Closing thus begins about 600 ms
// after the first tick.
void CExtDynAutoHideSlider::OnSliderTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerWatch) {
        if (!IsOut() || !::IsWindowVisible(m_hWnd)) {
            ::KillTimer(m_hWnd, kTimerWatch);
            return;
        }
        if (IsResizing() || IsAnimating())
            return;
        CExtControlBar* pBar = GetBarShown();
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
        if (CExtControlBar::GetDraggedBar() != nullptr || (pFrame != nullptr && CExtControlBar::IsPrintPreviewActive(pFrame))
            || (pBar != nullptr && pBar->IsCustomizeMode())) {
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            return;
        }
        const bool bInside = IsWindowOrInside(::GetFocus(), m_hWnd);
        if (bInside != IsFocusInside()) {
            CheckFocusInside();
            return;
        }
        if (!IsFocusInside() && !IsHidePending() && IsCursorAway()) {
            // The bit stops the later ticks from starting the timer again, which would put the
            // closing off each time.
            m_nSliderFlags |= 0x04;
            ::SetTimer(m_hWnd, kTimerHide, 500, nullptr);
        }
        return;
    }
    if (nIDEvent == kTimerHide) {
        // The timer is left running here, so the question comes up again 500 ms later, until the
        // menu is gone.
        if (IsMenuTrackingNow())
            return;
        // Cleared even when the slider stays open, so that the watch timer can start a new wait
        // once the cursor leaves again.
        m_nSliderFlags &= ~0x04;
        ::KillTimer(m_hWnd, kTimerHide);
        if (IsOut() && ::IsWindowVisible(m_hWnd) && IsCursorAway())
            if (CExtControlBar* pBar = GetBarShown())
                AutoHideSlideShow(pBar, false, true);
        return;
    }
    Default();
}

// Closes at once and without animation. During a slide or a resize it does nothing, as closing
// would pull the content away in the middle of that work.
void CExtDynAutoHideSlider::OnCancelModeSlider()
{
    if (IsOut() && !IsAnimating() && !IsResizing())
        if (CExtControlBar* pBar = GetBarShown())
            AutoHideSlideShow(pBar, false, false);
}

// Shows the bar's context menu for the caption and borders. Nothing happens over the client area,
// in customize mode, or while the frame or one of its parent frames is in help mode.
void CExtDynAutoHideSlider::OnContextMenuSlider(CPoint ptScreen)
{
    CExtControlBar* pBar = GetBarShown();
    if (pBar == nullptr || pBar->IsCustomizeMode())
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.right));
    if (rcClient.PtInRect(ptScreen))
        return;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    if (pFrame == nullptr)
        return;
    for (CFrameWnd* pParent = pFrame; pParent != nullptr; pParent = pParent->GetParentFrame())
        if (pParent->m_bHelpMode)
            return;
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return;
    if (!pPopup->CreatePopupMenu(pFrame->GetSafeHwnd())) {
        delete pPopup;
        return;
    }
    CExtControlBar::TrackBarContextMenu(pFrame, pPopup, 4, this, WM_CONTEXTMENU, pBar);
    // Until it is tracked the popup belongs to this method, so an empty menu is deleted here like
    // one that could not be created.
    if (pPopup->ItemGetCount() == 0) {
        delete pPopup;
        return;
    }
    pPopup->TrackPopupMenu(0x800, ptScreen.x, ptScreen.y);
}

// ---------------------------------------------------------------------------------------
// Hooks
void CExtDynAutoHideSlider::InstallHooks()
{
    if (g_hHookMouse == nullptr)
        g_hHookMouse = ::SetWindowsHookExA(WH_MOUSE, HookMouseProc, nullptr, ::GetCurrentThreadId());
    if (g_hHookKeyboard == nullptr)
        g_hHookKeyboard = ::SetWindowsHookExA(WH_KEYBOARD, HookKeyboardProc, nullptr, ::GetCurrentThreadId());
}

// Clearing the handles lets the next opening set the hooks again; clearing the slider pointer
// makes the procedures pass everything on.
void CExtDynAutoHideSlider::RemoveHooks()
{
    if (g_hHookMouse != nullptr)
        ::UnhookWindowsHookEx(g_hHookMouse);
    if (g_hHookKeyboard != nullptr)
        ::UnhookWindowsHookEx(g_hHookKeyboard);
    g_hHookMouse = nullptr;
    g_hHookKeyboard = nullptr;
    g_pActiveSlider = nullptr;
}

// Turns the key into a message for the slider, so its strip keys and Escape work although the
// focus may be in another window of the thread. A key that the slider handles is eaten.
LRESULT CALLBACK CExtDynAutoHideSlider::HookKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Copied first, because handling the key may close the slider and clear the static handle
    // before the next hook is called.
    HHOOK hHook = g_hHookKeyboard;
    if (nCode == HC_ACTION) {
        CExtDynAutoHideSlider* pSlider = g_pActiveSlider;
        if (pSlider != nullptr && pSlider->IsOut() && pSlider->GetSafeHwnd() != nullptr
            && ::IsWindowVisible(pSlider->GetSafeHwnd())) {
            MSG msg{};
            msg.hwnd = pSlider->GetSafeHwnd();
            // Bit 31 of the hook's lParam is set when the key is being released.
            msg.message = (lParam & 0x80000000) != 0 ? WM_KEYUP : WM_KEYDOWN;
            msg.wParam = wParam;
            msg.lParam = lParam;
            if (pSlider->PreTranslateMessage(&msg))
                return 1;
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CExtDynAutoHideSlider::HookMouseProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HHOOK hHook = g_hHookMouse;
    if (nCode == HC_ACTION) {
        CExtDynAutoHideSlider* pSlider = g_pActiveSlider;
        if (pSlider != nullptr && pSlider->IsOut() && pSlider->GetSafeHwnd() != nullptr
            && ::IsWindowVisible(pSlider->GetSafeHwnd())) {
            // Moves and the presses and releases of the three buttons are passed to the slider;
            // wheel and double-click messages match no case and go on to the next hook. Client and
            // non-client forms are treated alike.
            const UINT nMsg = static_cast<UINT>(wParam);
            switch (nMsg) {
            case WM_NCMOUSEMOVE: case WM_MOUSEMOVE:
            case WM_NCLBUTTONDOWN: case WM_LBUTTONDOWN:
            case WM_NCLBUTTONUP: case WM_LBUTTONUP:
            case WM_NCRBUTTONDOWN: case WM_RBUTTONDOWN: case WM_NCRBUTTONUP: case WM_RBUTTONUP:
            case WM_NCMBUTTONDOWN: case WM_MBUTTONDOWN: case WM_NCMBUTTONUP: case WM_MBUTTONUP: {
                // The point that goes with the message: with input queued the cursor may
                // already be elsewhere.
                const MOUSEHOOKSTRUCT* pInfo = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
                CPoint pt;
                if (pInfo != nullptr)
                    pt = pInfo->pt;
                else if (!::GetCursorPos(&pt))
                    return -1;
                // A value other than 0 keeps the message from its window.
                if (pSlider->HookMouse(nMsg, pt))
                    return -1;
                break;
            }
            default:
                break;
            }
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

bool CExtDynAutoHideSlider::IsOverSlider(CPoint ptScreen) const
{
    return IsWindowOrInside(::WindowFromPoint(ptScreen), m_hWnd);
}

// Hands the event to its handler; true means that the message is eaten. The right and middle
// buttons are never eaten.
bool CExtDynAutoHideSlider::HookMouse(UINT nMsg, CPoint ptScreen)
{
    switch (nMsg) {
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
        return HookMouseMove(ptScreen);
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDOWN:
        return HookLButtonDown(ptScreen);
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
        return HookLButtonUp(ptScreen);
    case WM_NCRBUTTONDOWN: case WM_RBUTTONDOWN: case WM_NCRBUTTONUP: case WM_RBUTTONUP:
        // A right click outside drops the pressed caption button. One over the slider brings the
        // focus in, and WM_SETFOCUS then passes it to the content.
        if (!IsOverSlider(ptScreen)) {
            m_pNcButtonPressed = nullptr;
        } else if (!IsWindowOrInside(::GetFocus(), m_hWnd)) {
            FocusIfAllowed(GetBarShown(), m_hWnd);
        }
        return false;
    default:
        m_pNcButtonPressed = nullptr;
        return false;
    }
}

// Outside a resize it tracks the caption button under the cursor and lets the message through.
// During a resize it moves the free edge and eats the message.
bool CExtDynAutoHideSlider::HookMouseMove(CPoint ptScreen)
{
    CExtControlBar* pBar = GetBarShown();
    if (!IsResizing()) {
        if (pBar == nullptr || IsMenuTrackingNow() || CExtControlBar::GetDraggedBar() != nullptr)
            return false;
        if (IsOverSlider(ptScreen)) {
            CExtBarNcAreaButton* pButton = nullptr;
            pBar->HitTestNcButtons(ptScreen, &pButton);
            if (pButton != nullptr)
                ShowCaptionButtonTip(pBar, pButton, m_hWnd);
            // The caption is repainted only when another button, or none, comes under the cursor,
            // not at every move.
            if (pButton != m_pNcButtonHover) {
                m_pNcButtonHover = pButton;
                ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
            }
        } else if (m_pNcButtonHover != nullptr) {
            m_pNcButtonHover->m_nState &= ~(CExtBarNcAreaButton::stateHover | CExtBarNcAreaButton::statePressed);
            m_pNcButtonHover = nullptr;
            ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        }
        return false;
    }
    HWND hFrame = ::GetParent(m_hWnd);
    CPoint pt = ptScreen;
    ::ScreenToClient(hFrame, &pt);
    CRect rc = ChildRectIn(m_hWnd, hFrame);
    const CRect rcOld = rc;
    CRect rcLimit = m_rcBounds;
    // With bounds from y 72 to 580 the edge may go from 92 to 560, so a slider at the top that
    // starts at 72 can be 20 to 488 high.
    rcLimit.DeflateRect(kMinExtent, kMinExtent);
    // The code names the edge as the screen shows it; a mirrored frame has that edge on the
    // other side of its client coordinates.
    int nEdge = m_nResizeHit;
    if (IsRtlFrame(hFrame))
        nEdge = nEdge == HTLEFT ? HTRIGHT : (nEdge == HTRIGHT ? HTLEFT : nEdge);
    switch (nEdge) {
    case HTBOTTOM: rc.bottom = std::min(std::max(pt.y, rcLimit.top), rcLimit.bottom); break;
    case HTTOP: rc.top = std::min(std::max(pt.y, rcLimit.top), rcLimit.bottom); break;
    case HTRIGHT: rc.right = std::min(std::max(pt.x, rcLimit.left), rcLimit.right); break;
    case HTLEFT: rc.left = std::min(std::max(pt.x, rcLimit.left), rcLimit.right); break;
    default: break;
    }
    if (rc != rcOld && pBar != nullptr) {
        // The new size is stored in the bar, where the next opening finds it.
        if (m_nResizeHit == HTLEFT || m_nResizeHit == HTRIGHT)
            pBar->SetAutoHideWidth(rc.Width());
        else
            pBar->SetAutoHideHeight(rc.Height());
        ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOCOPYBITS | SWP_NOACTIVATE);
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }
    return true;
}

// Tries the resize edge first, then caption and buttons. A press in the content is passed on,
// while one in the caption or on a button is eaten.
bool CExtDynAutoHideSlider::HookLButtonDown(CPoint ptScreen)
{
    if (!IsOverSlider(ptScreen))
        return false;
    if (!IsResizing()) {
        const UINT nHit = OnNcHitTestSlider(ptScreen);
        if (nHit == HTLEFT || nHit == HTRIGHT || nHit == HTTOP || nHit == HTBOTTOM) {
            m_nResizeHit = static_cast<int>(nHit);
            CPoint pt = ptScreen;
            ::ScreenToClient(::GetParent(m_hWnd), &pt);
            m_nResizeStart = (nHit == HTLEFT || nHit == HTRIGHT) ? pt.x : pt.y;
            m_nResizeStartCopy = m_nResizeStart;
            // The moves and the release reach the thread wherever the cursor goes.
            ::SetCapture(m_hWnd);
            return true;
        }
    }
    CExtControlBar* pBar = GetBarShown();
    if (pBar == nullptr)
        return false;
    CRect rcCaption(0, 0, 0, 0);
    CalcNcRects(nullptr, nullptr, &rcCaption);
    CRect rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    // The caption rectangle counts from the window's corner, so the screen point is moved into the
    // same coordinates.
    const bool bInCaption = rcCaption.PtInRect(CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top)) != FALSE;
    if (bInCaption) {
        HWND hContent = ::GetWindow(m_hWnd, GW_CHILD);
        // The content gets the focus directly; the slider itself is used only when there is none.
        FocusIfAllowed(pBar, hContent != nullptr ? hContent : m_hWnd);
    }
    CExtBarNcAreaButton* pButton = nullptr;
    pBar->HitTestNcButtons(ptScreen, &pButton);
    m_pNcButtonPressed = pButton;
    if (pButton != nullptr)
        pButton->m_nState |= CExtBarNcAreaButton::stateHover | CExtBarNcAreaButton::statePressed;
    ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
    return pButton != nullptr || bInCaption;
}

bool CExtDynAutoHideSlider::HookLButtonUp(CPoint ptScreen)
{
    if (IsResizing()) {
        // Reset before the capture is released, so that the WM_CAPTURECHANGED this causes finds no
        // resize to end.
        m_nResizeHit = HTCLIENT;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        return true;
    }
    if (!IsOverSlider(ptScreen) || m_pNcButtonPressed == nullptr)
        return false;
    CExtControlBar* pBar = GetBarShown();
    // Kept in a local because the member is cleared before the button is compared and clicked.
    CExtBarNcAreaButton* pPressed = m_pNcButtonPressed;
    CExtBarNcAreaButton* pButton = nullptr;
    if (pBar != nullptr)
        pBar->HitTestNcButtons(ptScreen, &pButton);
    m_pNcButtonPressed = nullptr;
    pPressed->m_nState &= ~(CExtBarNcAreaButton::stateHover | CExtBarNcAreaButton::statePressed);
    // A release away from the button that was pressed cancels the click, yet the message is eaten
    // because it belongs to a press that was.
    if (pButton != pPressed || pBar == nullptr) {
        ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        return true;
    }
    CRect rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    const CPoint ptWindow = CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top);
    // Every button kind acts on the bar with the slider closed.
    AutoHideSlideShow(pBar, false, false);
    PumpPendingMessages();
    if (HasWindow(pBar))
        pPressed->Click(ptWindow);
    return true;
}

// ---------------------------------------------------------------------------------------
// Keys, tips
BOOL CExtDynAutoHideSlider::PreTranslateMessage(MSG* pMsg)
{
    if (CExtDynAutoHideArea* pArea = GetArea())
        if (pArea->PreTranslateMessage(pMsg))
            return TRUE;
    CExtControlBar* pBar = GetBarShown();
    if (pBar != nullptr && (pBar->m_nNcFlags & 0x08) != 0 && pMsg->message == WM_KEYDOWN
        && pMsg->wParam == VK_ESCAPE && IsWindowOrInside(::GetFocus(), m_hWnd)) {
        AutoHideSlideShow(pBar, false, true);
        return TRUE;
    }
    if (m_wndToolTip.GetSafeHwnd() != nullptr && (pBar == nullptr || pBar->GetNcTipWindow() == nullptr))
        m_wndToolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// Serves bars that have no tip window of their own. It does not report a hit but always returns
// -1; instead it registers the button under the cursor as tool 1 of the slider's tooltip control.
INT_PTR CExtDynAutoHideSlider::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    CExtControlBar* pBar = GetBarShown();
    if (pBar == nullptr || (pBar->m_dwStyle & CBRS_TOOLTIPS) == 0 || pBar->GetNcTipWindow() != nullptr || !IsOut()
        || m_wndToolTip.GetSafeHwnd() == nullptr || IsMenuTrackingNow() || CExtControlBar::GetDraggedBar() != nullptr)
        return -1;
    CPoint ptScreen = point;
    ::ClientToScreen(m_hWnd, &ptScreen);
    CRect rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    const CPoint ptWindow = CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top);
    for (int i = 0; i < pBar->GetNcButtonCount(); ++i) {
        CExtBarNcAreaButton* pButton = pBar->GetNcButton(i);
        if (pButton->QueryVisible() && !pButton->IsEmpty() && pButton->m_rc.PtInRect(ptWindow)) {
            TOOLINFO ti{};
            ti.cbSize = sizeof(ti);
            if (pButton->ToolHitTest(ptWindow, &ti) >= 0 && ti.lpszText != nullptr
                && ti.lpszText != LPSTR_TEXTCALLBACKA) {
                // The tool's rectangle must be in client coordinates, so the button's is moved
                // from window to screen and then to client. Since captions lie outside the client
                // area, its top or left can be negative.
                CRect rc = pButton->m_rc;
                rc.OffsetRect(rcWnd.TopLeft());
                ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc.left));
                ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc.right));
                CToolTipCtrl& tip = const_cast<CToolTipCtrl&>(m_wndToolTip);
                // The old tool is removed first, so just one exists and it follows the button
                // under the cursor.
                tip.DelTool(const_cast<CExtDynAutoHideSlider*>(this), 1);
                tip.AddTool(const_cast<CExtDynAutoHideSlider*>(this), ti.lpszText, &rc, 1);
                ::free(ti.lpszText);
            }
            break;
        }
    }
    (void)pTI;
    return -1;
}

// ---------------------------------------------------------------------------------------
LRESULT CExtDynAutoHideSlider::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    // Reports the background as erased without drawing, which avoids flicker; WM_PAINT fills it
    // when there is no content to cover it.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        if (hDC != nullptr && ::GetWindow(m_hWnd, GW_CHILD) == nullptr) {
            CRect rc;
            ::GetClientRect(m_hWnd, &rc);
            PaintBackground(*CDC::FromHandle(hDC), rc);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_NCCALCSIZE:
        OnNcCalcSizeSlider(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        return 0;
    case WM_NCPAINT:
        OnNcPaintSlider();
        return 0;
    case WM_NCHITTEST:
        return static_cast<LRESULT>(OnNcHitTestSlider(CPoint(static_cast<short>(LOWORD(lParam)),
                                                             static_cast<short>(HIWORD(lParam)))));
    case WM_CONTEXTMENU:
        OnContextMenuSlider(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_CANCELMODE: {
        const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
        OnCancelModeSlider();
        return lResult;
    }
    // Ignored, so that a close request cannot destroy the slider, which is reused for the bars of
    // its side.
    case WM_CLOSE:
        return 0;
    case WM_DESTROY: {
        // The hooks go first, before the content is destroyed, so that no input reaches a slider
        // that is being taken apart.
        if (g_pActiveSlider == this)
            RemoveHooks();
        if (HWND hContent = ::GetWindow(m_hWnd, GW_CHILD))
            ::DestroyWindow(hContent);
        ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
    case WM_TIMER:
        OnSliderTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_SETFOCUS: {
        const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
        if (IsOut() && ::IsWindowVisible(m_hWnd))
            if (HWND hContent = ::GetWindow(m_hWnd, GW_CHILD))
                FocusIfAllowed(GetBarShown(), hContent);
        return lResult;
    }
    case WM_SIZE: {
        const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
        // During an animation the stored size must stay the full one, because PlaceContent uses it
        // to shift the content. At other times, as in a resize, the content follows the client
        // area.
        if (IsOut() && !IsAnimating()) {
            CRect rc;
            ::GetClientRect(m_hWnd, &rc);
            m_sizeContent = rc.Size();
            if (HWND hContent = ::GetWindow(m_hWnd, GW_CHILD))
                ::SetWindowPos(hContent, nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return lResult;
    }
    // The frame's layout sends this to its children to let them claim room. Returning without
    // touching the rectangle makes the slider float over the other windows and take no space from
    // them.
    case WM_SIZEPARENT:
        return 0;
    case WM_CAPTURECHANGED:
        // Whoever takes the mouse away ends a resize.
        if (IsResizing() && reinterpret_cast<HWND>(lParam) != m_hWnd)
            m_nResizeHit = HTCLIENT;
        break;
    default:
        break;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
}
