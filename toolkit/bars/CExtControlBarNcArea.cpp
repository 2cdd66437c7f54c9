// What a control bar shows and handles outside its client area: the painted frame, the
// caption or gripper with the bar's text, the caption buttons with their hover, press,
// click and tips, the flashing caption and the bar context menu with the list of bars.
#include "CExtControlBar.h"
#include "CExtDynControlBar.h"

#include "CExtBarNcAreaButton.h"
#include "CExtDockBar.h"
#include "CExtDynAutoHideArea.h"
#include "CExtDynAutoHideSlider.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"
#include "ExtCmdManager.h"
#include "ExtMouseState.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"

#include <algorithm>
#include <cstring>

using namespace ExtBars;

// Gives a control bar its non-client side: painting, hit testing, clicks, tips and menus run from
// window messages through the bar to its caption buttons. The bar owns the buttons, and each
// button asks its NcButtons_Handle hooks first, so a derived bar can replace a step. Button
// rectangles are relative to the window that holds the caption: the bar itself, its mini frame
// when floating, or the auto-hide slider. Layout must therefore run before painting and hit
// testing, and hit testing leaves in the button state what the next paint shows. Menus are offered
// to a frame as an event before and after the default items are built.
IMPLEMENT_DYNCREATE(CExtBarNcAreaButton, CObject)
IMPLEMENT_DYNCREATE(CExtBarNcAreaButtonClose, CExtBarNcAreaButton)
IMPLEMENT_DYNCREATE(CExtBarNcAreaButtonAutoHide, CExtBarNcAreaButton)
IMPLEMENT_DYNCREATE(CExtBarNcAreaButtonMenu, CExtBarNcAreaButton)
// The nested record's class record, written out (the macros name top-level classes).
CRuntimeClass CExtControlBar::POPUP_MENU_EVENT_DATA::classPOPUP_MENU_EVENT_DATA = {
    "CExtControlBar::POPUP_MENU_EVENT_DATA", sizeof(CExtControlBar::POPUP_MENU_EVENT_DATA), 0xFFFF, nullptr,
    RUNTIME_CLASS(CObject), nullptr};
// Links the hand-written class record into MFC's class list during static initialisation, the part
// that the IMPLEMENT macros do for the button classes above. The record has no create function, so
// objects of this class can't be made by CreateObject.
static AFX_CLASSINIT s_initPopupMenuEventData FW_REGISTRATION_ATTR(
    &CExtControlBar::POPUP_MENU_EVENT_DATA::classPOPUP_MENU_EVENT_DATA);
// Has to return the hand-written record, because IsKindOf and DYNAMIC_DOWNCAST judge an object by
// what this override reports.
CRuntimeClass* CExtControlBar::POPUP_MENU_EVENT_DATA::GetRuntimeClass() const
{
    return &classPOPUP_MENU_EVENT_DATA;
}

namespace {

// String resource numbers passed to LoadToolkitString. Each use also passes an English text, so a
// resource that is absent doesn't leave a menu item or tip blank.
const UINT kStrShowHidePanels = 30009;
const UINT kStrHide = 30048;
const UINT kStrOptions = 30049;
const UINT kStrAutoHide = 30056;
const UINT kNcAreaCmdCustomize = 30189;

// Counts every non-zero layout direction as right to left. Button layout, the caption text
// rectangle and the gripper painting all ask here, so they mirror together.
bool NcAreaIsRtlReading()
{
    return g_ResourceManager->QueryLayoutDirection() != 0;
}

// Checks the other two buttons as well, so that a left press combined with the right or middle
// button never shows a caption button as pressed.
bool LeftButtonOnlyDown()
{
    return ExtIsMouseButtonHeld(ExtPrimaryMouseButton()) && !ExtIsMouseButtonHeld(ExtSecondaryMouseButton())
        && !ExtIsMouseButtonHeld(VK_MBUTTON);
}

// Falls back to strDefault when the load fails and also when it succeeds with an empty string. The
// helper object stays alive across the load and is released on return.
CString LoadToolkitString(UINT nID, LPCTSTR strDefault)
{
    CString str;
    CExtLocalResourceHelper rh;
    if (!g_ResourceManager->LoadStringDefault(str, nID) || str.IsEmpty())
        str = strDefault;
    return str;
}

} // namespace

// ---------------------------------------------------------------------------------------
// CExtBarNcAreaButton
CExtBarNcAreaButton::CExtBarNcAreaButton(CExtControlBar* pBar) : m_pBar(pBar), m_rc(0, 0, 0, 0) {}

CExtBarNcAreaButton::~CExtBarNcAreaButton() = default;

// Deletes the object itself, so a button must come from new, as in CreateNcAreaButtons, and must
// not be touched after this call.
void CExtBarNcAreaButton::Destroy()
{
    delete this;
}

// The three queries answer false for a button without a bar, so callers may combine them without
// testing m_pBar first.
bool CExtBarNcAreaButton::IsBarFixed() const { return m_pBar != nullptr && m_pBar->IsFixedMode(); }
bool CExtBarNcAreaButton::IsBarFloating() const { return m_pBar != nullptr && m_pBar->IsFloating(); }
bool CExtBarNcAreaButton::IsBarVisible() const { return m_pBar != nullptr && m_pBar->IsVisible(); }

// A docked bar reports its own caption state. A floating one counts as active when the keyboard
// focus is on its mini frame or on a window inside it.
bool CExtBarNcAreaButton::IsBarActive() const
{
    if (m_pBar == nullptr)
        return false;
    if (!m_pBar->IsFloating())
        return m_pBar->IsCaptionActive();
    CFrameWnd* pMini = m_pBar->GetParentFrame();
    HWND hFocus = ::GetFocus();
    return pMini != nullptr && hFocus != nullptr
        && (hFocus == pMini->GetSafeHwnd() || ::IsChild(pMini->GetSafeHwnd(), hFocus));
}

// Returns whether the bar is in auto-hide mode; the two optional results tell whether the slider
// has it out and whether the focus is in the slider. Both are cleared first, so they are also
// valid on the early returns and when there is no slider window.
bool CExtBarNcAreaButton::IsBarAutoHidden(bool* pbShown, bool* pbActive) const
{
    if (pbShown != nullptr)
        *pbShown = false;
    if (pbActive != nullptr)
        *pbActive = false;
    if (m_pBar == nullptr || !m_pBar->AutoHideModeGet())
        return false;
    // The slider is looked up only when a caller wants one of the details, so the plain question
    // stays cheap.
    if (pbShown == nullptr && pbActive == nullptr)
        return true;
    CExtDynAutoHideSlider* pSlider = CExtDynAutoHideArea::SliderOfBar(m_pBar);
    if (pSlider != nullptr && pSlider->GetSafeHwnd() != nullptr) {
        // One slider can serve several bars, so being out is not enough: it has to be showing this
        // very bar.
        if (pbShown != nullptr)
            *pbShown = pSlider->IsOut() && pSlider->GetBarShown() == m_pBar;
        if (pbActive != nullptr)
            *pbActive = pSlider->IsFocusInside();
    }
    return true;
}

CFrameWnd* CExtBarNcAreaButton::GetBarDockingFrame() const
{
    return m_pBar != nullptr ? m_pBar->GetDockingFrame() : nullptr;
}

// Finds the caption wherever it currently lives. The caption rectangle is relative to the window's
// corner while the window rectangle is in screen coordinates, so adding the window's top left to
// the first gives a screen position. On false the caption is empty, but the window rectangle may
// already be filled, and the two flags may not have been written.
bool CExtBarNcAreaButton::GetCaptionInfo(RECT* pRcCaption, RECT* pRcWindow, bool* pbAtTop, bool* pbText) const
{
    if (pRcCaption != nullptr)
        ::SetRectEmpty(pRcCaption);
    if (pRcWindow != nullptr)
        ::SetRectEmpty(pRcWindow);
    if (m_pBar == nullptr || !HasWindow(m_pBar))
        return false;
    // While floating, the mini frame draws the caption, so both rectangles come from it, and such
    // a caption is always at the top and has text.
    if (m_pBar->IsFloating()) {
        CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_pBar->GetParentFrame());
        if (pMini == nullptr)
            return false;
        if (pRcWindow != nullptr)
            ::GetWindowRect(pMini->GetSafeHwnd(), pRcWindow);
        if (pRcCaption != nullptr)
            *pRcCaption = pMini->GetCaptionRect();
        if (pbAtTop != nullptr)
            *pbAtTop = true;
        if (pbText != nullptr)
            *pbText = true;
        return true;
    }
    CExtDynAutoHideSlider* pSlider =
        m_pBar->AutoHideModeGet() ? CExtDynAutoHideArea::SliderOfBar(m_pBar) : nullptr;
    // A slider object whose window hasn't been created has no usable rectangle, so the bar's own
    // window is used instead.
    if (pSlider != nullptr && pSlider->GetSafeHwnd() == nullptr)
        pSlider = nullptr;
    if (pRcWindow != nullptr)
        ::GetWindowRect(pSlider != nullptr ? pSlider->GetSafeHwnd() : m_pBar->GetSafeHwnd(), pRcWindow);
    if (!m_pBar->IsBarWithGripper(pbAtTop, pbText))
        return false;
    if (pRcCaption != nullptr) {
        // For an auto-hide bar with a slider window the slider holds the caption, so its rectangle
        // must come from there to match the window rectangle chosen above.
        if (pSlider != nullptr)
            pSlider->CalcNcRects(nullptr, nullptr, pRcCaption);
        else
            *pRcCaption = m_pBar->GetGripperRect();
    }
    return true;
}

// Places this button next to pPrevVisible, the nearest visible button laid out before it, or at
// the caption's end when that is null. Must be called in array order, since it reads the rectangle
// just computed for the previous button.
void CExtBarNcAreaButton::Layout(CExtBarNcAreaButton* pPrevVisible)
{
    if (m_pBar == nullptr || m_pBar->NcButtons_HandleReposition(pPrevVisible, this, m_pBar, 0))
        return;
    CRect rcCaption, rcWindow;
    bool bAtTop = false;
    // Without a caption the rectangle is emptied, which IsEmpty-guarded drawing, hit testing and
    // clicks then treat as no button.
    if (!GetCaptionInfo(&rcCaption, &rcWindow, &bAtTop, nullptr) || rcCaption.IsRectEmpty()) {
        m_rc.SetRectEmpty();
        return;
    }
    // A caption at the side stacks square buttons downwards. For a caption 20 wide starting at 0,0
    // the first spans 3 to 17 both across and down; the next starts at 17 + 3 = 20 and ends at 34.
    if (!bAtTop) {
        CRect rc = rcCaption;
        rc.DeflateRect(3, 2);
        rc.bottom = rc.top + rc.Width();
        rc.OffsetRect(0, 1);
        if (pPrevVisible != nullptr)
            rc.OffsetRect(0, pPrevVisible->m_rc.bottom + 3 - rc.top);
        m_rc = rc;
        return;
    }
    CRect rc = m_rc;
    // The paint manager may set its own rectangle for a top caption; the fixed layout below
    // applies only when it declines.
    if (g_PaintManagerHolder->LayoutCaptionButton(rc, rcCaption, this, pPrevVisible)) {
        m_rc = rc;
        return;
    }
    // Square buttons run from right to left. In a caption 200 by 20 at 0,0 the area is 2 to 198
    // across and 4 to 17 down, so the first button is 13 wide and spans 184 to 197. The next moves
    // left by 16 to 168 to 181, leaving a gap of 3.
    rc.SetRect(rcCaption.left + 2, rcCaption.top + 4, rcCaption.right - 2, rcCaption.bottom - 3);
    rc.left = rc.right - rc.Height();
    rc.OffsetRect(-1, 0);
    if (pPrevVisible != nullptr)
        rc.OffsetRect(pPrevVisible->m_rc.left - 3 - rc.right, 0);
    m_rc = rc;
}

// Decides from the current state of the bar each time and stores nothing. The derived classes call
// this first and only then read m_pBar without a test, relying on false for a null bar.
bool CExtBarNcAreaButton::QueryVisible() const
{
    if (m_pBar == nullptr)
        return false;
    bool bVisible = false;
    if (m_pBar->NcButtons_HandleQueryVisibility(bVisible, const_cast<CExtBarNcAreaButton*>(this), m_pBar, 0))
        return bVisible;
    // A bar that isn't visible itself can still have its caption on screen in the auto-hide
    // slider, so it keeps its buttons while it is slid out.
    if (!IsBarVisible()) {
        bool bShown = false;
        return IsBarAutoHidden(&bShown) && bShown;
    }
    CRect rcCaption;
    return GetCaptionInfo(&rcCaption, nullptr, nullptr, nullptr) && !rcCaption.IsRectEmpty();
}

// Draws nothing of its own; only the bar's hook can paint a plain button. Derived buttons go on to
// DrawDefault when the hook declines.
void CExtBarNcAreaButton::Draw(CDC& dc)
{
    if (IsEmpty() || m_pBar == nullptr)
        return;
    m_pBar->NcButtons_HandleDraw(dc, this, m_pBar, 0);
}

// Updates the hover and pressed bits as a side effect, so the caller has to compare m_nState
// before and after to know whether a repaint is due. Inside the button it returns 0, which differs
// from HTCLIENT, the answer for a miss; the caption buttons turn any hit into HTMINBUTTON.
UINT CExtBarNcAreaButton::HitTest(const CPoint& ptWindow)
{
    if (m_pBar != nullptr) {
        UINT nHit = HTCLIENT;
        if (m_pBar->NcButtons_HandleHitTest(nHit, ptWindow, this, m_pBar, 0))
            return nHit;
    }
    if (!IsEmpty() && m_rc.PtInRect(ptWindow)) {
        m_nState |= stateHover;
        // The pressed look follows the live mouse state, so moving back onto the button with the
        // left button still held shows it pressed again.
        if (LeftButtonOnlyDown())
            m_nState |= statePressed;
        else
            m_nState &= ~statePressed;
        return 0;
    }
    m_nState &= ~(stateHover | statePressed);
    return HTCLIENT;
}

// A null result means the button has no opinion about the cursor at this point, unless the bar's
// hook supplied that null itself.
HCURSOR CExtBarNcAreaButton::QueryCursor(const CPoint& ptWindow)
{
    if (m_pBar != nullptr) {
        HCURSOR hCursor = nullptr;
        if (m_pBar->NcButtons_HandleQueryCursor(hCursor, ptWindow, this, m_pBar, 0))
            return hCursor;
    }
    return (!IsEmpty() && m_rc.PtInRect(ptWindow)) ? CExtControlBar::g_hCursorArrow : nullptr;
}

bool CExtBarNcAreaButton::ClickQueryHandled(const CPoint& ptWindow)
{
    return m_pBar != nullptr && m_pBar->NcButtons_HandleClick(this, ptWindow, m_pBar, 0);
}

// The window is tested because the action that precedes this call may have destroyed it.
void CExtBarNcAreaButton::NotifyClicked(const CPoint& ptWindow)
{
    if (m_pBar != nullptr && HasWindow(m_pBar))
        m_pBar->NcButtons_PostClick(this, ptWindow, m_pBar, 0);
}

// Shared opening of the Click overrides. True means the caller should carry out its action; false
// means the click is settled and bResult is what Click has to return: true when the bar's hook
// took it, false when the point missed the button.
bool CExtBarNcAreaButton::ClickInside(const CPoint& ptWindow, bool& bResult)
{
    bResult = true;
    if (ClickQueryHandled(ptWindow))
        return false;
    if (IsEmpty() || !m_rc.PtInRect(ptWindow)) {
        // The bar is told about misses too, so NcButtons_PostClick can't be read as proof that
        // this button was hit.
        NotifyClicked(ptWindow);
        bResult = false;
        return false;
    }
    return true;
}

// Calls the base HitTest by its qualified name; a virtual call would come back to the derived
// override, which calls this method, and recurse without end.
UINT CExtBarNcAreaButton::HitTestAsMinButton(const CPoint& ptWindow)
{
    return CExtBarNcAreaButton::HitTest(ptWindow) == HTCLIENT ? HTCLIENT : UINT(HTMINBUTTON);
}

bool CExtBarNcAreaButton::Click(const CPoint& ptWindow)
{
    bool bResult = false;
    return ClickInside(ptWindow, bResult) || bResult;
}

INT_PTR CExtBarNcAreaButton::ToolHitTest(const CPoint& ptWindow, TOOLINFO* pTI)
{
    INT_PTR nResult = -1;
    if (m_pBar != nullptr)
        m_pBar->NcButtons_HandleToolHitTest(nResult, ptWindow, pTI, this, m_pBar, 0);
    return nResult;
}

// Shared look of the caption buttons: collects the state bits and the bar's state and hands them
// with the glyph number to the paint manager.
void CExtBarNcAreaButton::DrawDefault(CDC& dc, int nGlyph)
{
    bool bActive = false;
    bool bShown = false;
    // For an auto-hide bar the activity comes from the focus inside the slider; only other bars
    // are asked through IsBarActive.
    if (!IsBarAutoHidden(&bShown, &bActive)) {
        bActive = IsBarActive();
    }
    if (m_pBar != nullptr) {
        // Walks the class chain comparing names, so bars derived from the tool bar class are
        // caught too; their buttons are drawn as inactive whatever the caption state is.
        for (CRuntimeClass* pClass = m_pBar->GetRuntimeClass(); pClass != nullptr; pClass = pClass->m_pBaseClass)
            if (std::strcmp(pClass->m_lpszClassName, "CExtToolControlBar") == 0)
                bActive = false;
    }
    const bool bEnabled = (m_nState & stateDisabled) == 0;
    // While a popup menu is up, or this button's own menu is open, hover and press are not shown
    // even if their bits are still set from before.
    const bool bFree = bEnabled && !IsPopupMenuActive() && (m_nState & stateUnderMenu) == 0;
    const bool bHover = bFree && (m_nState & stateHover) != 0;
    const bool bPressed = bFree && (m_nState & statePressed) != 0;
    const bool bResizableLook = !IsBarFixed() || (m_nState & stateUnderMenu) != 0;
    PAINTDOCKINGCAPTIONBUTTONDATA data(this, m_rc, nGlyph, bHover, bPressed, bEnabled, bActive, false,
                                       !bResizableLook);
    g_PaintManagerHolder->PaintDockingCaptionButton(dc, data);
}

// Fills pTI for this button and returns the bar's control ID as the tool number. Results of -1 and
// 0 leave pTI as it was, except for what the bar's hook may have written.
INT_PTR CExtBarNcAreaButton::FillToolInfo(TOOLINFO* pTI, LPCTSTR strText)
{
    if (m_pBar == nullptr)
        return -1;
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    INT_PTR nHook = -1;
    if (m_pBar->NcButtons_HandleToolHitTest(nHook, ptCursor, pTI, this, m_pBar, 0))
        return nHook;
    // For an auto-hide bar with no tip window to use, the answer is 0 and no text is allocated.
    if (IsBarAutoHidden() && m_pBar->GetNcTipWindow() == nullptr)
        return 0;
    if (pTI == nullptr)
        return -1;
    // The tool rectangle in client coordinates of the bar (of its mini frame when floating).
    HWND hRef = m_pBar->GetSafeHwnd();
    if (m_pBar->IsFloating()) {
        if (CFrameWnd* pMini = m_pBar->GetParentFrame())
            hRef = pMini->GetSafeHwnd();
    }
    CRect rcWnd;
    ::GetWindowRect(hRef, &rcWnd);
    CRect rc = m_rc;
    // Goes from window to screen to client coordinates, so a button in the caption above the
    // client area gets a negative top. With the window at 100,100 and the client origin at
    // 104,122, a button at 180,4 ends up at 176,-18.
    rc.OffsetRect(rcWnd.TopLeft());
    ::ScreenToClient(hRef, reinterpret_cast<POINT*>(&rc.left));
    ::ScreenToClient(hRef, reinterpret_cast<POINT*>(&rc.right));
    pTI->rect = rc;
    pTI->uId = static_cast<UINT_PTR>(::GetDlgCtrlID(m_pBar->GetSafeHwnd()));
    pTI->hwnd = m_pBar->GetSafeHwnd();
    const size_t nLen = std::strlen(strText != nullptr ? strText : "");
    // The text is copied with malloc because the receiver releases it with free, as MFC's tool tip
    // code and OnNcMouseMoveTips do. Memory from new or a pointer into a CString would break that.
    char* pCopy = static_cast<char*>(::malloc(nLen + 1));
    if (pCopy != nullptr) {
        std::memcpy(pCopy, strText != nullptr ? strText : "", nLen + 1);
        pTI->lpszText = pCopy;
    } else {
        // When memory runs out the callback marker stands in for the text. It isn't a real
        // pointer, so it must be neither read nor freed.
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return static_cast<INT_PTR>(pTI->uId);
}

// The loaded string lives only until this method returns, which is enough because FillToolInfo
// makes its own copy.
INT_PTR CExtBarNcAreaButton::SetTipText(TOOLINFO* pTI, UINT nStringID, LPCTSTR strDefault)
{
    const CString str = LoadToolkitString(nStringID, strDefault);
    return FillToolInfo(pTI, str);
}

// ---- close ----
bool CExtBarNcAreaButtonClose::QueryVisible() const
{
    if (!CExtBarNcAreaButton::QueryVisible() || !m_pBar->CanCloseBar())
        return false;
    // A fixed bar gets a close button only while it floats; a resizable bar has one when docked as
    // well.
    return !IsBarFixed() || IsBarFloating();
}

void CExtBarNcAreaButtonClose::Draw(CDC& dc)
{
    if (IsEmpty() || m_pBar == nullptr || m_pBar->NcButtons_HandleDraw(dc, this, m_pBar, 0))
        return;
    DrawDefault(dc, 1);
}

UINT CExtBarNcAreaButtonClose::HitTest(const CPoint& ptWindow)
{
    return HitTestAsMinButton(ptWindow);
}

bool CExtBarNcAreaButtonClose::Click(const CPoint& ptWindow)
{
    bool bResult = false;
    if (!ClickInside(ptWindow, bResult))
        return bResult;
    // The marks are cleared before the action, so the button doesn't come back highlighted when
    // the bar is shown again.
    m_nState &= ~(stateHover | statePressed);
    HideBar();
    NotifyClicked(ptWindow);
    return true;
}

// Hides the bar in the way its state needs. Fixed mode is tested first, so a fixed bar never
// reaches the auto-hide or mini frame handling.
void CExtBarNcAreaButtonClose::HideBar()
{
    CExtControlBar* pBar = m_pBar;
    if (IsBarFixed()) {
        pBar->ShowViaFrame(false, false, pBar->IsActiveTabOnlyMode());
    } else if (IsBarAutoHidden()) {
        // Auto-hide mode has to be left before hiding; otherwise the bar would be hidden while
        // still registered as an auto-hide bar.
        pBar->AutoHideModeSet(false, false, true, true);
        pBar->ShowViaFrame(false, false, false);
    } else {
        // FWS_SNAPTOBARS makes MFC size the mini frame to its bars, so the style is taken off
        // before the bar in it is hidden.
        if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->GetParentFrame()))
            pMini->ModifyStyle(FWS_SNAPTOBARS, 0);
        pBar->ShowViaFrame(false, false, pBar->IsActiveTabOnlyMode());
    }
}

INT_PTR CExtBarNcAreaButtonClose::ToolHitTest(const CPoint& ptWindow, TOOLINFO* pTI)
{
    (void)ptWindow;
    return SetTipText(pTI, kStrHide, "Hide");
}

// ---- auto-hide ----
void CExtBarNcAreaButtonAutoHide::Layout(CExtBarNcAreaButton* pPrevVisible)
{
    // A docked bar starts each layout with this button unmarked; in auto-hide mode the marks are
    // kept, so that a relayout of the slider doesn't drop the highlight under the cursor.
    if (!IsBarAutoHidden())
        m_nState &= ~(stateHover | statePressed);
    CExtBarNcAreaButton::Layout(pPrevVisible);
}

bool CExtBarNcAreaButtonAutoHide::QueryVisible() const
{
    if (!CExtBarNcAreaButton::QueryVisible() || !m_pBar->CanAutoHide() || IsBarFixed() || IsBarFloating())
        return false;
    // The button needs somewhere to send the bar: the dock bar must have an auto-hide area, and a
    // bar inside a mini frame is refused even if it isn't the one reported as floating.
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pBar->m_pDockBar);
    if (pDock == nullptr || pDock->GetAutoHideArea() == nullptr)
        return false;
    return DYNAMIC_DOWNCAST(CMiniDockFrameWnd, m_pBar->GetParentFrame()) == nullptr;
}

void CExtBarNcAreaButtonAutoHide::Draw(CDC& dc)
{
    if (IsEmpty() || m_pBar == nullptr || m_pBar->NcButtons_HandleDraw(dc, this, m_pBar, 0))
        return;
    DrawDefault(dc, IsBarAutoHidden() ? 11 : 10);
}

UINT CExtBarNcAreaButtonAutoHide::HitTest(const CPoint& ptWindow)
{
    return HitTestAsMinButton(ptWindow);
}

bool CExtBarNcAreaButtonAutoHide::Click(const CPoint& ptWindow)
{
    bool bResult = false;
    if (!ClickInside(ptWindow, bResult))
        return bResult;
    m_nState &= ~(stateHover | statePressed);
    ToggleAutoHide();
    NotifyClicked(ptWindow);
    return true;
}

// In a tab group the whole container is switched rather than the single bar, while the new mode is
// the opposite of this bar's own current mode.
void CExtBarNcAreaButtonAutoHide::ToggleAutoHide()
{
    CExtControlBar* pTarget = m_pBar->GetTabContainer() != nullptr ? m_pBar->GetTabContainer() : m_pBar;
    pTarget->AutoHideModeSet(!m_pBar->AutoHideModeGet(), false, true, false);
}

INT_PTR CExtBarNcAreaButtonAutoHide::ToolHitTest(const CPoint& ptWindow, TOOLINFO* pTI)
{
    (void)ptWindow;
    return SetTipText(pTI, kStrAutoHide, "Auto Hide");
}

// ---- options menu ----
bool CExtBarNcAreaButtonMenu::QueryVisible() const
{
    if (!CExtBarNcAreaButton::QueryVisible() || !m_pBar->CanShowOptionsMenu())
        return false;
    // Only a fixed bar that is floating, such as a torn-off tool bar, has the options button; both
    // conditions are required.
    return IsBarFixed() && IsBarFloating();
}

bool CExtBarNcAreaButtonMenu::PmIsMenuAvailable() const
{
    return m_pBar != nullptr && m_pBar->CanShowOptionsMenu() && !m_pBar->IsCustomizeMode();
}

void CExtBarNcAreaButtonMenu::Draw(CDC& dc)
{
    if (IsEmpty() || m_pBar == nullptr || m_pBar->NcButtons_HandleDraw(dc, this, m_pBar, 0))
        return;
    if (m_pBar->IsCustomizeMode())
        m_nState &= ~(stateHover | statePressed);
    DrawDefault(dc, 3);
}

// The base method runs first so that the hover bits stay up to date, but in customize mode the
// button reports no hit at all.
UINT CExtBarNcAreaButtonMenu::HitTest(const CPoint& ptWindow)
{
    const UINT nHit = CExtBarNcAreaButton::HitTest(ptWindow);
    if (m_pBar != nullptr && m_pBar->IsCustomizeMode())
        return HTCLIENT;
    return nHit == HTCLIENT ? HTCLIENT : UINT(HTMINBUTTON);
}

// Fills pPopup with a submenu of the frame's bars unless the receiver of event 10 answers that it
// has built the menu. The second notification is sent in both cases, and the result tells whether
// there is anything to show.
bool CExtBarNcAreaButtonMenu::BuildOptionsMenu(CExtPopupMenuWnd* pPopup)
{
    CExtControlBar::POPUP_MENU_EVENT_DATA data(10, pPopup, m_pBar, CPoint(-1, -1), WM_NCLBUTTONDOWN, this);
    if (!data.Notify(false)) {
        const CString strPanels = LoadToolkitString(kStrShowHidePanels, "&Show/hide panels");
        CExtPopupMenuWnd* pChild = pPopup->InstantiateChild(this);
        if (pChild != nullptr) {
            pChild->CreatePopupMenu(pPopup->GetCmdReceiverHWND());
            // The count before the insertion is the index the appended submenu will get, kept so
            // the entry can be removed again if its list fails or stays empty.
            const int nPos = pPopup->ItemGetCount();
            pPopup->ItemInsertPopup(pChild, -1, strPanels);
            if (!CExtControlBar::TrackBarContextMenu(GetBarDockingFrame(), pChild, 11, m_pBar,
                                                     WM_NCLBUTTONDOWN, this)
                || pChild->ItemGetCount() == 0)
                pPopup->ItemRemove(nPos);
        }
    }
    data.Notify(true);
    return pPopup->ItemGetCount() > 0;
}

// Doesn't use ClickInside, because customize mode has to swallow the click before the position is
// tested. Until tracking starts this method owns the popup and deletes it on each failure; after
// TrackPopupMenu it doesn't touch it again.
bool CExtBarNcAreaButtonMenu::Click(const CPoint& ptWindow)
{
    if (ClickQueryHandled(ptWindow))
        return true;
    m_nState &= ~(stateHover | statePressed);
    if (m_pBar == nullptr || m_pBar->IsCustomizeMode()) {
        NotifyClicked(ptWindow);
        return true;
    }
    if (IsEmpty() || !m_rc.PtInRect(ptWindow)) {
        NotifyClicked(ptWindow);
        return false;
    }
    CFrameWnd* pFrame = GetBarDockingFrame();
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(m_pBar->GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr || !pPopup->CreatePopupMenu(pFrame != nullptr ? pFrame->GetSafeHwnd() : m_pBar->GetSafeHwnd())) {
        delete pPopup;
        NotifyClicked(ptWindow);
        return false;
    }
    if (!BuildOptionsMenu(pPopup)) {
        delete pPopup;
        NotifyClicked(ptWindow);
        return false;
    }
    const bool bTracked = TrackMenuAtButton(pPopup, pFrame, m_pBar);
    NotifyClicked(ptWindow);
    return bTracked;
}

// Turns the button rectangle into screen coordinates, widens it by 1 on each side and passes it as
// the area the menu should leave free. The focus moves to pFocus first, provided pAsker allows it.
bool CExtBarNcAreaButtonMenu::TrackMenuAtButton(CExtPopupMenuWnd* pPopup, CWnd* pFocus, CExtControlBar* pAsker)
{
    CRect rcCaption, rcWindow;
    GetCaptionInfo(&rcCaption, &rcWindow, nullptr, nullptr);
    CRect rcExclude = m_rc;
    rcExclude.OffsetRect(rcWindow.TopLeft());
    rcExclude.InflateRect(1, 1);
    if (pFocus != nullptr && pAsker->QueryFocusChangeAllowed(pFocus))
        pFocus->SetFocus();
    const CPoint pt = rcExclude.CenterPoint();
    return pPopup->TrackPopupMenu(0x824, pt.x, pt.y, &rcExclude, this);
}

INT_PTR CExtBarNcAreaButtonMenu::ToolHitTest(const CPoint& ptWindow, TOOLINFO* pTI)
{
    (void)ptWindow;
    return SetTipText(pTI, kStrOptions, "Options");
}

// ---------------------------------------------------------------------------------------
// POPUP_MENU_EVENT_DATA
CExtControlBar::POPUP_MENU_EVENT_DATA::POPUP_MENU_EVENT_DATA(WORD nKind, CExtPopupMenuWnd* pPopup, CWnd* pSource,
                                                            CPoint ptScreen, UINT nMsg, CObject* pExtra)
    : m_nKind(nKind), m_pPopup(pPopup), m_pSource(pSource), m_nMsg(nMsg), m_pExtra(pExtra), m_ptScreen(ptScreen)
{
    // A negative coordinate, such as the -1,-1 that callers here pass, asks for the cursor
    // position. If that can't be read the point becomes 0,0.
    if (m_ptScreen.x < 0 || m_ptScreen.y < 0) {
        if (!::GetCursorPos(&m_ptScreen))
            m_ptScreen = CPoint(0, 0);
    }
}

CExtControlBar::POPUP_MENU_EVENT_DATA::~POPUP_MENU_EVENT_DATA() = default;

// Tells the kinds that concern a list of bars from the others: 11, the submenu of the options
// button, belongs to them, while 10, the options menu itself, doesn't.
bool CExtControlBar::POPUP_MENU_EVENT_DATA::IsBarListEvent() const
{
    return m_nKind <= 6 || m_nKind == 11 || m_nKind == 14;
}

// Sends the event to the frame and returns true if the receiver answered non-zero. It is called
// twice for a menu: with false before the default items, where true means they are to be left out,
// and with true once the items are in place. Bit 0x01 of m_nFlags tells the receiver which call it
// is.
bool CExtControlBar::POPUP_MENU_EVENT_DATA::Notify(bool bPost)
{
    m_nFlags = static_cast<BYTE>((m_nFlags & ~0x01) | (bPost ? 0x01 : 0));
    // The target is worked out once and kept, so both calls reach the same window, and a target
    // set beforehand is respected.
    if (m_pTarget == nullptr && HasWindow(m_pSource)) {
        if (CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, m_pSource))
            m_pTarget = pBar->m_pDockSite;
        if (m_pTarget == nullptr) {
            CFrameWnd* pFrame = m_pSource->GetParentFrame();
            // A mini frame only holds the floating bar, so the search goes on to the frame that
            // owns it.
            if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
                pFrame = pFrame->GetParentFrame();
            m_pTarget = pFrame != nullptr ? static_cast<CWnd*>(pFrame)
                                          : CWnd::FromHandle(::GetParent(m_pSource->GetSafeHwnd()));
        }
    }
    if (!HasWindow(m_pTarget))
        return false;
    // SendMessage returns only after the event was handled, so passing the address of an object on
    // the caller's stack is sound.
    return ::SendMessageA(m_pTarget->GetSafeHwnd(), g_nMsgConstructPopupMenu, reinterpret_cast<WPARAM>(this), 0) != 0;
}

// ---------------------------------------------------------------------------------------
// Buttons of the bar
void CExtControlBar::DeleteNcButtons()
{
    std::vector<CExtBarNcAreaButton*> arr;
    arr.swap(m_arrNcButtons);
    for (CExtBarNcAreaButton* pButton : arr)
        if (pButton != nullptr)
            pButton->Destroy();
}

CExtBarNcAreaButton* CExtControlBar::GetNcButton(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrNcButtons.size()))
        return nullptr;
    return m_arrNcButtons[static_cast<size_t>(nIndex)];
}

void CExtControlBar::CreateNcAreaButtons()
{
    // Makes repeated calls harmless: existing buttons are kept rather than doubled.
    if (!m_arrNcButtons.empty())
        return;
    // The order decides the placement: the first button sits at the end of the caption and each
    // visible one after it lies further in.
    m_arrNcButtons.push_back(new CExtBarNcAreaButtonClose(this));
    m_arrNcButtons.push_back(new CExtBarNcAreaButtonAutoHide(this));
    m_arrNcButtons.push_back(new CExtBarNcAreaButtonMenu(this));
}

// Lays the buttons out from the right, then mirrors them within the caption for right-to-left
// reading. Side captions stack downwards and are not mirrored.
void CExtControlBar::LayoutNcAreaButtons()
{
    CExtBarNcAreaButton* pPrev = nullptr;
    for (CExtBarNcAreaButton* pButton : m_arrNcButtons) {
        pButton->Layout(pPrev);
        // Only a visible button becomes the neighbour of the next, so a hidden one leaves no gap
        // in the row.
        if (pButton->QueryVisible())
            pPrev = pButton;
    }
    bool bAtTop = false;
    if (!NcAreaIsRtlReading() || m_arrNcButtons.empty())
        return;
    CRect rcCaption;
    if (!m_arrNcButtons.front()->GetCaptionInfo(&rcCaption, nullptr, &bAtTop, nullptr) || !bAtTop)
        return;
    for (CExtBarNcAreaButton* pButton : m_arrNcButtons) {
        if (!pButton->QueryVisible() || pButton->IsEmpty())
            continue;
        const int nWidth = pButton->m_rc.Width();
        // Reflects the button about the caption's middle. In a caption from 0 to 200, a button at
        // 184 to 197 moves to 200 - 197 = 3 and ends at 16.
        pButton->m_rc.left = rcCaption.left + rcCaption.right - pButton->m_rc.right;
        pButton->m_rc.right = pButton->m_rc.left + nWidth;
    }
}

// The default hooks decline, which lets the button's own behaviour run. An override that returns
// true takes the step over and must fill the result parameter where there is one.
bool CExtControlBar::NcButtons_HandleClick(CExtBarNcAreaButton*, CPoint, CExtControlBar*, LPARAM) { return false; }
void CExtControlBar::NcButtons_PostClick(CExtBarNcAreaButton*, CPoint, CExtControlBar*, LPARAM) {}
bool CExtControlBar::NcButtons_HandleQueryVisibility(bool&, CExtBarNcAreaButton*, CExtControlBar*, LPARAM) { return false; }
bool CExtControlBar::NcButtons_HandleDraw(CDC&, CExtBarNcAreaButton*, CExtControlBar*, LPARAM) { return false; }
bool CExtControlBar::NcButtons_HandleHitTest(UINT&, CPoint, CExtBarNcAreaButton*, CExtControlBar*, LPARAM) { return false; }
bool CExtControlBar::NcButtons_HandleQueryCursor(HCURSOR&, CPoint, CExtBarNcAreaButton*, CExtControlBar*, LPARAM) { return false; }
bool CExtControlBar::NcButtons_HandleReposition(CExtBarNcAreaButton*, CExtBarNcAreaButton*, CExtControlBar*, LPARAM) { return false; }
bool CExtControlBar::NcButtons_HandleToolHitTest(INT_PTR&, CPoint, TOOLINFO*, CExtBarNcAreaButton*, CExtControlBar*, LPARAM) { return false; }

// Serves two kinds of caller. With ppButton it returns the first button hit; without it, it visits
// all visible buttons so that the ones the cursor left lose their highlight. HTCLIENT means no
// button was hit. A changed state is repainted at once.
UINT CExtControlBar::HitTestNcButtons(CPoint ptScreen, CExtBarNcAreaButton** ppButton)
{
    if (ppButton != nullptr)
        *ppButton = nullptr;
    // Button rectangles are relative to the window that carries the caption, so the screen point
    // has to be measured from that same window.
    HWND hRef = m_hWnd;
    if (IsFloating()) {
        if (CFrameWnd* pMini = GetParentFrame())
            hRef = pMini->GetSafeHwnd();
    } else if (AutoHideModeGet()) {
        // The slider showing the bar holds its caption.
        CExtDynAutoHideSlider* pSlider = CExtDynAutoHideArea::SliderOfBar(this);
        // Buttons of an auto-hide bar exist on screen only while a visible slider shows this bar;
        // otherwise their old rectangles could still catch the point.
        if (pSlider == nullptr || pSlider->GetBarShown() != this || !::IsWindowVisible(pSlider->GetSafeHwnd()))
            return HTCLIENT;
        hRef = pSlider->GetSafeHwnd();
    }
    if (hRef == nullptr)
        return HTCLIENT;
    if (GetDraggedBar() != nullptr || IsPopupMenuActive())
        return HTCLIENT;
    CRect rcWnd;
    ::GetWindowRect(hRef, &rcWnd);
    const CPoint pt = ptScreen - rcWnd.TopLeft();
    const bool bTracking = (m_nTrackFlags & 0x04) != 0 || GetDraggedBar() != nullptr;
    UINT nAnswer = HTCLIENT;
    bool bRepaint = false;
    for (CExtBarNcAreaButton* pButton : m_arrNcButtons) {
        if (!pButton->QueryVisible())
            continue;
        // In a hover-only call during tracking, a marked button just has its marks cleared and is
        // not hit tested, since HitTest would set them again under the cursor.
        if (ppButton == nullptr && (pButton->m_nState & 0x03) != 0
            && (bTracking || (m_nTrackFlags & 0x03) != 0)) {
            pButton->m_nState &= ~0x03;
            bRepaint = true;
            continue;
        }
        const BYTE nOld = pButton->m_nState;
        const UINT nHit = pButton->HitTest(pt);
        if (nOld != pButton->m_nState)
            bRepaint = true;
        if (nHit == HTCLIENT)
            continue;
        if (ppButton != nullptr) {
            *ppButton = pButton;
            // Returning here skips the repaint after the loop, so a change found so far has to be
            // painted now.
            if (bRepaint)
                ::SendMessageA(hRef, WM_NCPAINT, 0, 0);
            return nHit;
        }
        nAnswer = nHit;
    }
    if (bRepaint)
        ::SendMessageA(hRef, WM_NCPAINT, 0, 0);
    return nAnswer;
}

void CExtControlBar::PaintNcButtons(CDC& dc)
{
    for (CExtBarNcAreaButton* pButton : m_arrNcButtons)
        if (pButton->QueryVisible())
            pButton->Draw(dc);
}

// Serves MFC's own tool tips. It declines whenever the bar has the popup tip window, because
// OnNcMouseMoveTips shows the tip there and two tips would appear for one button.
INT_PTR CExtControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (IsCustomizeMode() || IsPopupMenuActive() || m_bNoNcTips != 0)
        return -1;
    if (const_cast<CExtControlBar*>(this)->GetNcTipWindow() != nullptr)
        return -1;
    CPoint ptScreen = point;
    ::ClientToScreen(m_hWnd, &ptScreen);
    CRect rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    const CPoint pt = ptScreen - rcWnd.TopLeft();
    for (CExtBarNcAreaButton* pButton : m_arrNcButtons)
        if (pButton->QueryVisible() && !pButton->IsEmpty() && pButton->m_rc.PtInRect(pt))
            return pButton->ToolHitTest(pt, pTI);
    return -1;
}

// Null means that this bar shows no tips in the popup tip window; OnToolHitTest and FillToolInfo
// base their choice on the same answer.
CWnd* CExtControlBar::GetNcTipWindow()
{
    // The caption buttons name themselves in the popup menus' tip window; a bar without tool
    // tips, or one that asked for none, keeps quiet.
    if (!g_bShowNcTips || m_bNoNcTips != 0 || (m_dwStyle & CBRS_TOOLTIPS) == 0)
        return nullptr;
    return &CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
}

void CExtControlBar::ShowNcButtonTip(CWnd* pTip, const RECT& rcScreen, LPCTSTR strText)
{
    CExtPopupMenuTipWnd* pMenuTip = DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, pTip);
    if (pMenuTip == nullptr || strText == nullptr || *strText == '\0')
        return;
    // A tool bar at the bottom of the frame has no room below it: its tips go above.
    bool bAtBottom = false;
    // A bar with a dock site is judged by the ID of its dock bar; one without is judged by its own
    // alignment style.
    if (DocksAsFixedBar()) {
        if (m_pDockSite != nullptr)
            bAtBottom = m_pDockBar != nullptr && ::GetDlgCtrlID(m_pDockBar->GetSafeHwnd()) == AFX_IDW_DOCKBAR_BOTTOM;
        else
            bAtBottom = (m_dwStyle & CBRS_ALIGN_BOTTOM) != 0;
    }
    pMenuTip->SetTipKind(bAtBottom ? CExtPopupMenuTipWnd::__ETS_INV_RECTANGLE_NO_ICON
                                   : CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
    pMenuTip->SetText(strText);
    pMenuTip->Show(this, rcScreen);
}

// Shows the tip of the button under the cursor, but only while the bar belongs to the active
// window chain. The TOOLINFO is used merely to fetch the text, which this method then owns.
void CExtControlBar::OnNcMouseMoveTips(CPoint ptScreen)
{
    if (!IsInActiveWindowChain())
        return;
    CWnd* pTip = GetNcTipWindow();
    if (pTip == nullptr)
        return;
    CExtBarNcAreaButton* pButton = nullptr;
    HitTestNcButtons(ptScreen, &pButton);
    if (pButton == nullptr)
        return;
    TOOLINFO ti{};
    ti.cbSize = 48;
    ti.hinst = AfxGetInstanceHandle();
    CRect rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    pButton->ToolHitTest(ptScreen - rcWnd.TopLeft(), &ti);
    // Separates allocated text from null, left by a button that has no tip, and from the callback
    // marker; only allocated text reaches the free below, and it does so even when it is empty.
    if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA) {
        if (*ti.lpszText != '\0') {
            CRect rc = pButton->m_rc;
            rc.OffsetRect(rcWnd.TopLeft());
            ShowNcButtonTip(pTip, rc, ti.lpszText);
        }
        ::free(ti.lpszText);
    }
}

// ---------------------------------------------------------------------------------------
// Caption
void CExtControlBar::GetCaptionText(int nKind, CString& strText) const
{
    (void)nKind;
    strText.Empty();
    if (m_hWnd != nullptr) {
        // The buffer takes at most 255 characters and the terminator, so a longer window title is
        // cut. A bar without a window yields an empty text.
        char text[256] = "";
        ::GetWindowTextA(m_hWnd, text, sizeof(text));
        strText = text;
    }
}

// Shrinks rc to the part of the caption that the buttons leave free. Without any button objects rc
// stays as it is, and the paint manager's margins are not applied either.
void CExtControlBar::CalcCaptionTextRect(CRect& rc) const
{
    if (m_arrNcButtons.empty())
        return;
    bool bAtTop = false;
    if (!IsFloating() && !IsBarWithGripper(&bAtTop))
        return;
    CExtBarNcAreaButton* pLast = nullptr;
    // Searches from the back, because the last visible button is the one furthest from the
    // caption's end and so the one that borders on the text.
    for (auto it = m_arrNcButtons.rbegin(); it != m_arrNcButtons.rend() && pLast == nullptr; ++it)
        if ((*it)->QueryVisible())
            pLast = *it;
    CRect rcMargins(0, 0, 0, 0);
    g_PaintManagerHolder->GetCaptionTextMargins(&rcMargins, const_cast<CExtControlBar*>(this));
    rc.DeflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
    if (pLast == nullptr)
        return;
    if (IsDockedHorizontally() && !bAtTop && !IsFloating()) {
        // In a side caption the buttons stand at the top, so the text starts one pixel below the
        // lowest of them and is limited to the bottom edge.
        rc.top = std::min<LONG>(pLast->m_rc.bottom + 1, rc.bottom);
    } else if (NcAreaIsRtlReading()) {
        rc.left = pLast->m_rc.right + 1;
        if (rc.right < rc.left)
            rc.right = rc.left;
    } else {
        // With the last button starting at 168 the text ends at 167. If that falls left of rc.left
        // the width becomes zero, so a narrow caption never gives an inverted rectangle.
        rc.right = pLast->m_rc.left - 1;
        if (rc.left > rc.right)
            rc.left = rc.right;
    }
}

// Paints from back to front: background, borders, resizer strips, then the gripper with its text
// and buttons. The client area is clipped out first so that the background fill can't reach it.
void CExtControlBar::PaintNcArea(CDC& dc)
{
    CRect rcWnd, rcClient;
    ::GetWindowRect(m_hWnd, &rcWnd);
    ::GetClientRect(m_hWnd, &rcClient);
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.right));
    // Both rectangles become relative to the window corner, which is the origin of a window DC.
    // The client rectangle must move first, since the next line sets the origin of rcWnd to zero.
    rcClient.OffsetRect(-rcWnd.TopLeft());
    rcWnd.OffsetRect(-rcWnd.TopLeft());
    ::ExcludeClipRect(dc.GetSafeHdc(), rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (!(pPM->CanPaintDockBarBackground(this) && pPM->PaintDockBarBackground(false, dc, this)))
        dc.FillSolidRect(&rcWnd, pPM->LookupColor(1000, this));
    const bool bFloating = IsFloating();
    PAINTDOCKFRAMEDATA frame(this, rcWnd, rcClient, IsCaptionActive(), bFloating, !IsFixedMode(), !IsFixedMode());
    pPM->PaintBarBorders(dc, frame);
    // A floating bar has no resizer strips or gripper here, because its mini frame provides the
    // caption.
    if (!bFloating) {
        const bool bHorz = IsDockedHorizontally();
        if (!m_rcRowResizer.IsRectEmpty())
            pPM->PaintResizerStrip(dc, m_rcRowResizer, bHorz, this);
        if (!m_rcNextResizer.IsRectEmpty())
            pPM->PaintResizerStrip(dc, m_rcNextResizer, !bHorz, this);
        if (!m_rcPrevResizer.IsRectEmpty())
            pPM->PaintResizerStrip(dc, m_rcPrevResizer, !bHorz, this);
    }
    bool bAtTop = false;
    if (IsBarWithGripper(&bAtTop) && !bFloating) {
        const CRect rcCaption = GetGripperRect();
        CRect rcText = rcCaption;
        const bool bVertText = IsDockedHorizontally() && !bAtTop;
        if (bVertText) {
            rcText.DeflateRect(0, 2);
            rcText.OffsetRect(-2, 0);
        } else {
            rcText.DeflateRect(2, 0);
        }
        CalcCaptionTextRect(rcText);
        CString strText;
        GetCaptionText(0, strText);
        CRgn rgn;
        // Limits drawing to the caption, so that long text or a button can't spill into the
        // borders. This replaces the earlier clip, and the clip is removed altogether once the
        // buttons are done.
        rgn.CreateRectRgnIndirect(&rcCaption);
        ::SelectClipRgn(dc.GetSafeHdc(), static_cast<HRGN>(rgn.GetSafeHandle()));
        PAINTGRIPPERDATA data(this, rcCaption, rcText, IsCaptionActive(), false, bVertText, !IsFixedMode(),
                              strText.IsEmpty() ? "" : static_cast<LPCTSTR>(strText));
        if (NcAreaIsRtlReading())
            data.m_nOptions |= 0x04;
        bool bPhase = false;
        // Only the highlighted half of a flash changes the colours; in the other half the caption
        // is painted as usual. A colour of -1 stands for the system highlight colour.
        if (FlashCaptionIsInProgress(&bPhase) && bPhase) {
            data.m_nOptions |= 0x08;
            data.m_clrText = m_clrFlashText != COLORREF(-1) ? m_clrFlashText : ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            data.m_clrBack = m_clrFlashBack != COLORREF(-1) ? m_clrFlashBack : ::GetSysColor(COLOR_HIGHLIGHT);
        }
        pPM->PaintGripper(dc, data);
        // The buttons come after the gripper, whose background would otherwise cover them.
        PaintNcButtons(dc);
        ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
    }
}

LRESULT CExtControlBar::OnNcPaintBar()
{
    // A layout marked as pending by bit 0x80 is carried out before the first paint that needs it.
    // The bit is cleared beforehand so that one request leads to one layout.
    if ((m_nBarFlags & 0x80) != 0) {
        m_nBarFlags &= ~0x80;
        LayoutNcAreaButtons();
    }
    HDC hDC = ::GetWindowDC(m_hWnd);
    if (hDC == nullptr)
        return 0;
    CRect rcWnd, rcClient;
    ::GetWindowRect(m_hWnd, &rcWnd);
    ::GetClientRect(m_hWnd, &rcClient);
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.right));
    rcClient.OffsetRect(-rcWnd.TopLeft());
    rcWnd.OffsetRect(-rcWnd.TopLeft());
    ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    {
        CDC* pDC = CDC::FromHandle(hDC);
        // Painting goes through a memory DC to avoid flicker. The enclosing block ends its life
        // before ReleaseDC gives back the window DC it was built on.
        CExtMemoryDC dc(pDC, &rcWnd, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
        // The receiver of the query gets the memory DC's handle and can paint the whole area
        // itself; the default painting runs only if it doesn't claim to have done so.
        if (!SendCustomNcAreaQuery(static_cast<DWORD>(reinterpret_cast<DWORD_PTR>(dc.GetSafeHdc()))))
            PaintNcArea(dc);
    }
    ::ReleaseDC(m_hWnd, hDC);
    g_PaintManagerHolder->PaintSessionHook(this, 0);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Flashing
bool CExtControlBar::FlashCaption(int nCount, int nStepMs, COLORREF clrText, COLORREF clrBack)
{
    if (!HasWindow(this))
        return false;
    m_nFlashFlags &= ~0x01;
    if (nCount < 1 || nStepMs < 1) {
        m_nFlashCount = 0;
        ::KillTimer(m_hWnd, m_nFlashTimerId);
        // With the count at 0 and the phase bit cleared, the timer handler does nothing but redraw
        // the caption in its normal colours.
        OnFlashCaptionTimer();
        return true;
    }
    m_clrFlashText = clrText;
    m_clrFlashBack = clrBack;
    m_nFlashCount = nCount;
    // Setting a timer with the ID of a running one replaces it, so a second call changes the pace
    // without leaving two timers.
    m_nFlashStepMs = nStepMs;
    ::SetTimer(m_hWnd, m_nFlashTimerId, static_cast<UINT>(nStepMs), nullptr);
    return true;
}

// Each flash takes two ticks: one sets the phase bit and paints the highlight, the next clears it,
// repaints and counts down. FlashCaption(2, 500, ...) thus highlights at 500 and 1500 ms, restores
// at 1000 and 2000 ms, and then stops the timer.
void CExtControlBar::OnFlashCaptionTimer()
{
    if ((m_nFlashFlags & 0x01) != 0) {
        m_nFlashFlags &= ~0x01;
        RedrawCaption();
        --m_nFlashCount;
        if (m_nFlashCount <= 0) {
            m_nFlashCount = 0;
            if (m_hWnd != nullptr)
                ::KillTimer(m_hWnd, m_nFlashTimerId);
        }
        return;
    }
    if (m_nFlashCount > 0)
        m_nFlashFlags |= 0x01;
    RedrawCaption();
}

// The phase is true only while the highlight is to be shown, so a caller that paints needs both
// the result and the phase.
bool CExtControlBar::FlashCaptionIsInProgress(bool* pbPhase) const
{
    if (pbPhase != nullptr)
        *pbPhase = false;
    if (!HasWindow(this) || m_nFlashCount == 0)
        return false;
    if (pbPhase != nullptr)
        *pbPhase = (m_nFlashFlags & 0x01) != 0;
    return true;
}

// Repaints the caption in the window that shows it at the moment. The sent WM_NCPAINT is handled
// before this method returns, so the flash phase on screen matches the bit just changed.
void CExtControlBar::RedrawCaption()
{
    if (!HasWindow(this))
        return;
    if (AutoHideModeGet()) {
        int nIndex = -1;
        // The tab in the auto-hide area stands for the bar even when the slider is closed, so it
        // is redrawn as well.
        if (CExtDynAutoHideArea* pArea = CExtDynAutoHideArea::FindAutoHideArea(this, &nIndex))
            if (::IsWindowVisible(pArea->GetSafeHwnd()))
                ::InvalidateRect(pArea->GetSafeHwnd(), nullptr, TRUE);
        CExtDynAutoHideSlider* pSlider = CExtDynAutoHideArea::SliderOfBar(this);
        if (pSlider != nullptr && pSlider->GetBarShown() == this && ::IsWindowVisible(pSlider->GetSafeHwnd()))
            ::SendMessageA(pSlider->GetSafeHwnd(), WM_NCPAINT, 0, 0);
        return;
    }
    // For a tabbed bar the container draws the caption, so painting the bar's own frame would have
    // no effect on it.
    if (CExtControlBar* pTab = GetTabContainer()) {
        if (IsStyleVisible(pTab->GetSafeHwnd()))
            ::SendMessageA(pTab->GetSafeHwnd(), WM_NCPAINT, 0, 0);
        return;
    }
    if (IsStyleVisible(m_hWnd))
        ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, GetParentFrame()))
        if (IsStyleVisible(pMini->GetSafeHwnd()))
            ::SendMessageA(pMini->GetSafeHwnd(), WM_NCPAINT, 0, 0);
}

// ---------------------------------------------------------------------------------------
// Context menus
bool CExtControlBar::AppendToContextMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr || (m_nBarFlags & 0x40) == 0 || g_bBarsMenuLocked || m_hWnd == nullptr)
        return false;
    return pPopup->ItemInsert(static_cast<UINT>(::GetDlgCtrlID(m_hWnd)));
}

// Fills pPopup with the frame's bars unless the receiver of the event did so. True says only that
// the menu was processed, not that it has items, so callers must check the count; the popup stays
// theirs.
bool CExtControlBar::TrackBarContextMenu(CFrameWnd* pFrame, CExtPopupMenuWnd* pPopup, WORD nKind, CWnd* pSource,
                                         UINT nMsg, CObject* pExtra)
{
    if (pPopup == nullptr)
        return false;
    POPUP_MENU_EVENT_DATA data(nKind, pPopup, pSource, CPoint(-1, -1), nMsg, pExtra);
    if (!data.Notify(false) && HasWindow(pFrame)) {
        std::vector<CExtControlBar*> arr;
        CollectFrameBars(nullptr, pFrame, arr, 0xFFF);
        LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(pFrame->GetSafeHwnd());
        const bool bPreview = IsPrintPreviewActive(pFrame);
        CExtControlBar* pPrevListed = nullptr;
        for (CExtControlBar* pBar : arr) {
            // Skips containers created by the toolkit for docking and bars that are hidden for the
            // time being, as neither is something the user can switch on from a list.
            if (pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)) || (pBar->m_nStateFlags & tempHide) != 0)
                continue;
            if (bPreview && (pBar->m_dwStyle & CBRS_HIDE_INPLACE) != 0)
                continue;
            CString strText;
            pBar->GetCaptionText(0, strText);
            if (strText.IsEmpty())
                continue;
            // Puts a separator between fixed and resizable bars. If the bar then isn't added the
            // separator remains and the next bar may bring another, which is why the loop further
            // down clears up.
            if (pPrevListed != nullptr && pPrevListed->DocksAsFixedBar() != pBar->DocksAsFixedBar())
                pPopup->ItemInsert(0);
            const UINT nID = static_cast<UINT>(::GetDlgCtrlID(pBar->GetSafeHwnd()));
            if (strProfile != nullptr) {
                CExtCmdItem* pCmd = g_CmdManager->FindCommand(strProfile, nID);
                if (pCmd == nullptr)
                    pCmd = g_CmdManager->NewCommand(strProfile, nID);
                if (pCmd != nullptr) {
                    // The command has to carry the current caption before the bar is added, since
                    // the item is inserted by command ID alone.
                    pCmd->m_sMenuText = strText;
                    pCmd->m_sToolbarText = strText;
                }
            }
            const int nBefore = pPopup->ItemGetCount();
            if (pBar->AppendToContextMenu(pPopup)) {
                // Names the item directly if it came out without text, for example when the frame
                // has no command profile.
                if (pPopup->ItemGetCount() > nBefore && pPopup->ItemGetText(nBefore).IsEmpty())
                    pPopup->ItemSetText(nBefore, strText);
                pPrevListed = pBar;
            }
        }
        // No two separators in a row, none at the start.
        for (int i = pPopup->ItemGetCount() - 1; i >= 0; --i) {
            const bool bSep = pPopup->ItemGetInfo(i).IsSeparator();
            if (bSep && (i == 0 || pPopup->ItemGetInfo(i - 1).IsSeparator()))
                pPopup->ItemRemove(i);
        }
    }
    data.Notify(true);
    // Trailing separators are trimmed only after the second notification, because the receiver may
    // have added or removed items at the end.
    while (pPopup->ItemGetCount() > 0 && pPopup->ItemGetInfo(pPopup->ItemGetCount() - 1).IsSeparator())
        pPopup->ItemRemove(pPopup->ItemGetCount() - 1);
    (void)kNcAreaCmdCustomize;
    return true;
}

// Builds and shows the bar's context menu. An empty menu counts as failure and is deleted here;
// once TrackPopupMenu has been called the popup is no longer deleted by this method.
bool CExtControlBar::OpenContextMenu(WORD nKind, UINT nMsg, CPoint ptScreen)
{
    CFrameWnd* pFrame = GetDockingFrame();
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = CWnd::FromHandle(::GetParent(m_hWnd));
    if (pFrame == nullptr || pOwner == nullptr)
        return false;
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return false;
    if (!pPopup->CreatePopupMenu(pOwner->GetSafeHwnd())
        || !TrackBarContextMenu(pFrame, pPopup, nKind, this, nMsg, nullptr) || pPopup->ItemGetCount() == 0) {
        delete pPopup;
        return false;
    }
    if (QueryFocusChangeAllowed(pOwner))
        pOwner->SetFocus();
    if (!pPopup->TrackPopupMenu(0x800, ptScreen.x, ptScreen.y))
        return false;
    return true;
}

// Offers a piece of non-client work to the dock site, or else to the owner or parent. True means
// that the receiver set bit 0x01 in the data, which tells the caller to skip its own handling.
bool CExtControlBar::SendCustomNcAreaQuery(DWORD dwValue)
{
    if (!IsCustomNcAreaQueryEnabled())
        return false;
    CWnd* pTarget = HasWindow(m_pDockSite) ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
    if (pTarget == nullptr && m_hWnd != nullptr)
        pTarget = CWnd::FromHandle(::GetParent(m_hWnd));
    if (!HasWindow(pTarget))
        return false;
    CUSTOM_NC_AREA_QUERY_DATA data;
    data.m_pBar = this;
    data.m_dwValue = dwValue;
    ::SendMessageA(pTarget->GetSafeHwnd(), g_nMsgCustomNcAreaQuery, reinterpret_cast<WPARAM>(&data), 0);
    return (data.m_nFlags & 0x01) != 0;
}

// ---------------------------------------------------------------------------------------
// Non-client mouse
LRESULT CExtControlBar::OnNcHitTestBar(CPoint ptScreen)
{
    if (GetDraggedBar() != nullptr)
        return HTNOWHERE;
    const UINT nHit = HitTestNcButtons(ptScreen);
    if (nHit != HTCLIENT) {
        m_nNcFlags |= 0x04;
        return nHit;
    }
    // A press on a button keeps its mark until the release, wherever the cursor is asked
    // about meanwhile: the release gives the capture back.
    const bool bPressOnButton = ::GetCapture() == m_hWnd && ExtIsMouseButtonHeld(VK_LBUTTON);
    // The cursor has left the buttons: the mark is dropped and one repaint is posted, rather than
    // sent from within the hit test.
    if ((m_nNcFlags & 0x04) != 0 && !bPressOnButton) {
        m_nNcFlags &= ~0x04;
        ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
    }
    return HitTestResizeZones(ptScreen);
}

// Handles a left press outside the client area. Fixed and floating bars are only activated; for
// the others a press on a button takes the capture and leaves the action to OnNcButtonsLButtonUp,
// while any other press may start resizing.
void CExtControlBar::OnNcLButtonDownBar(UINT nHitTest, CPoint ptScreen)
{
    ActivateOnClick();
    if (IsFixedMode() || IsFloating())
        return;
    CExtBarNcAreaButton* pButton = nullptr;
    HitTestNcButtons(ptScreen, &pButton);
    if (nHitTest != HTLEFT && nHitTest != HTBOTTOM && !IsAtMinimumLength() && pButton == nullptr
        && QueryFocusChangeAllowed(this))
        ::SetFocus(m_hWnd);
    if (pButton == nullptr && StartResizingAt(ptScreen))
        return;
    const BYTE nOld = m_nNcFlags;
    if (pButton == nullptr) {
        m_nNcFlags &= ~0x04;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    } else {
        // The capture brings the release to this window even if the cursor has moved off the
        // button, and bit 0x04 marks the press as one that began on a button. The release handler
        // requires both.
        m_nNcFlags |= 0x04;
        ::SetCapture(m_hWnd);
    }
    if (((nOld ^ m_nNcFlags) & 0x04) != 0) {
        ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        if (HWND hParent = ::GetParent(m_hWnd))
            ::SendMessageA(hParent, WM_NCPAINT, 0, 0);
    }
}

// Completes a press begun on a button; returns false when there was none, so the caller can treat
// the release otherwise. The release point decides, so letting go outside the buttons triggers no
// action.
bool CExtControlBar::OnNcButtonsLButtonUp(CPoint ptScreen)
{
    if ((m_nNcFlags & 0x04) == 0 || ::GetCapture() != m_hWnd)
        return false;
    // Mark and capture are given up before the click is carried out, because the action may hide
    // the bar or run a menu that needs the mouse.
    m_nNcFlags &= ~0x04;
    ::ReleaseCapture();
    HWND hRef = m_hWnd;
    if (IsFloating())
        if (CFrameWnd* pMini = GetParentFrame())
            hRef = pMini->GetSafeHwnd();
    CRect rcWnd;
    ::GetWindowRect(hRef, &rcWnd);
    const CPoint pt = ptScreen - rcWnd.TopLeft();
    // The loop walks a copy, since a click can lead to the bar's own array being emptied, which
    // would invalidate the iteration.
    const std::vector<CExtBarNcAreaButton*> arr = m_arrNcButtons;
    for (CExtBarNcAreaButton* pButton : arr) {
        if (!pButton->QueryVisible())
            continue;
        if (pButton->Click(pt))
            break;
        // A click can end with the bar's window gone even if the button reports false, and the
        // remaining buttons must not be asked then.
        if (!HasWindow(this))
            break;
    }
    if (HasWindow(this))
        ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
    return true;
}
