// How a tool bar reacts to the user and to the command system: hit testing, hover with its
// 100 ms timer, pressing and clicking buttons, double and right clicks, drop-down menu
// tracking, the cancel paths, command-UI updates and tool tips.
#include "CExtToolControlBar.h"
#include "ExtToolBarCustomize.h"
#include "ExtBarMenuTracking.h"
#include "ExtCustomizeSiteLookup.h"
#include "CExtBarContentExpandButton.h"
#include "CExtBarMdiRightButton.h"
#include "CExtCustomizeSite.h"
#include "ExtBarsInternal.h"
#include "ExtBarRibbonHooks.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"

#include <framework/frame.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using ExtBars::HasWindow;

namespace {

// UpdateHover starts this timer at the end of each full pass. SetTimer with the same window and id
// restarts the running timer instead of adding a second one, so a mouse that keeps moving pushes
// the tick back. OnHoverTimer stops it once the hover has been cleared.
const UINT kHoverTimer = 9950;

// The screen tip a tool bar shows for a button whose command node has one: one window for
// every bar of the process (one tip shows at a time), and the bar it shows for.
const char kScreenTipMarker[] = "ScreenTip";
// Created when the first tip is needed, then reused for the tips that follow, whichever bar they
// belong to.
CExtPopupScreenTipWnd* g_pBarScreenTip = nullptr;
// Null while no bar has a tip up. The handle is what lets a bar tell its own tip from one that
// another bar has shown since.
HWND g_hWndBarScreenTipOwner = nullptr;

// A tip still waiting out its show delay counts as shown. SyncBarScreenTip relies on that:
// otherwise each mouse move within the delay would start the tip over. The null test keeps a bar
// without a window from matching the null owner.
bool IsBarScreenTipShown(HWND hWndBar)
{
    return g_pBarScreenTip != nullptr && g_hWndBarScreenTipOwner == hWndBar && hWndBar != nullptr
        && g_pBarScreenTip->GetSafeHwnd() != nullptr
        && (::IsWindowVisible(g_pBarScreenTip->GetSafeHwnd()) || g_pBarScreenTip->GetPendingShowDelay() != 0);
}

// Does nothing when the tip belongs to another bar, so a late timer tick or the destruction of one
// bar does not take down a tip that a different bar has put up in the meantime.
void HideBarScreenTip(HWND hWndBar)
{
    if (g_pBarScreenTip == nullptr || g_hWndBarScreenTipOwner != hWndBar)
        return;
    g_pBarScreenTip->Hide();
    g_hWndBarScreenTipOwner = nullptr;
}

// Shows the tip of the bar's hover button in the bar's own tip window: the screen tip of the
// button's command node when the button's tool hit test asks the bar for it (the marker
// text), otherwise the plain tip text the hit test gave (with the shortcut when shown);
// without a tip the bar's tip window hides.
void SyncBarScreenTip(CExtToolControlBar* pBar, CPoint ptClient, bool bMenuActive)
{
    HWND hWndBar = pBar->GetSafeHwnd();
    CExtBarButton* pHover = pBar->GetButton(pBar->GetHoverButton());
    CExtCustomizeSite* pSite = pBar->GetCustomizeSite();
    // Besides a missing hover button, an open menu, switched-off tips and customize mode all end
    // the tip, so a tip that was already up disappears on the next mouse move after one of them
    // begins.
    if (pHover == nullptr || bMenuActive || CExtToolControlBar::g_bMenuTracking || !pBar->IsDisplayScreenTips()
        || (pSite != nullptr && pSite->IsCustomizeMode())) {
        HideBarScreenTip(hWndBar);
        return;
    }
    TOOLINFOA ti = {};
    ti.cbSize = 48;
    ti.hinst = ::GetModuleHandleA(nullptr);
    const INT_PTR nHit = pHover->OnToolHitTest(ptClient, &ti);
    CString sText;
    if (nHit > 0 && ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA)
        sText = ti.lpszText;
    // The hit test hands over a heap buffer. Its text has been copied into sText above, so it is
    // freed here on every path, before the returns below. LPSTR_TEXTCALLBACKA is a marker value
    // and not a pointer, so it must not reach free.
    if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA)
        ::free(ti.lpszText);
    const bool bMarker = sText == kScreenTipMarker;
    CExtCustomizeCmdTreeNode* pNode = pHover->GetCmdNode(true);
    // The argument is false only while the pointer is on the arrow part of a button with a
    // separate drop-down, so the two halves of such a button can show different tips. Without the
    // marker text pContent stays null and sText is shown as it is.
    const CExtCustomizeCmdScreenTip* pContent = bMarker && pNode != nullptr
        ? pNode->CmdScreenTipFindForDisplaying(!(pHover->IsSeparatedDropDown() && pHover->IsArrowPart()))
        : nullptr;
    // A marker whose node has no content for display hides the tip. Without that test the marker
    // word itself would appear as the tip text.
    if (sText.IsEmpty() || (bMarker && pContent == nullptr)) {
        HideBarScreenTip(hWndBar);
        return;
    }
    RECT rc = ti.rect;
    ::MapWindowPoints(hWndBar, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    // The hit test gives the rectangle in client coordinates; it has just been mapped to the
    // screen, which is how the tip keeps its target. An equal target means the mouse is still on
    // the same part, so the tip is left alone and does not flicker or restart its delay.
    if (IsBarScreenTipShown(hWndBar) && ::EqualRect(&g_pBarScreenTip->GetTarget(), &rc))
        return;
    if (g_pBarScreenTip == nullptr)
        g_pBarScreenTip = new CExtPopupScreenTipWnd;
    g_pBarScreenTip->Hide();
    // One window serves both kinds of tip, so each branch clears what the other may have left:
    // rich content goes with an empty text, and a plain text goes with emptied content.
    if (pContent != nullptr) {
        CString sAccel;
        if (pBar->IsDisplayShortcutKeysOnScreenTips())
            if (CExtCmdItem* pItem = pHover->FindCmdItem())
                sAccel = pItem->m_sAccelText;
        g_pBarScreenTip->SetContent(*pContent, sAccel.IsEmpty() ? nullptr : static_cast<LPCTSTR>(sAccel));
        g_pBarScreenTip->SetText("");
    } else {
        // A plain tip: the text as the hit test made it (it carries the shortcut already).
        g_pBarScreenTip->GetContent().Empty();
        g_pBarScreenTip->SetText(sText);
    }
    // The owner is recorded only when Show succeeds. After a failure it is null,
    // IsBarScreenTipShown gives false, and OnToolHitTest still lets the framework offer its own
    // tool tip.
    g_hWndBarScreenTipOwner = g_pBarScreenTip->Show(pBar, rc, false) ? hWndBar : nullptr;
    // The bar's own tip stands for the button now: the framework's tool tip that the same
    // move may have started goes.
    if (g_hWndBarScreenTipOwner != nullptr)
        CWnd::CancelToolTips(FALSE);
}

// PtInRect leaves out the right and bottom edges: a button from x = 10 to x = 30 contains 10 but
// not 30, so of two buttons that touch only one claims the shared edge. A null button contains
// nothing.
bool PtInButton(const CExtBarButton* pButton, CPoint pt)
{
    return pButton != nullptr && pButton->GetRect().PtInRect(pt) != FALSE;
}

// Whether the window under a point of the bar (client coordinates) counts as the bar. A ribbon
// bar put straight into its frame (no dock bar) that draws into the frame's caption has buttons
// over the frame's non-client area, where the window under the point is the frame: there the
// frame counts as the bar too.
bool IsBarUnderPoint(CExtToolControlBar* pBar, CPoint ptClient)
{
    POINT ptScreen = ptClient;
    ::ClientToScreen(pBar->m_hWnd, &ptScreen);
    const HWND hUnder = ::WindowFromPoint(ptScreen);
    if (hUnder == pBar->m_hWnd)
        return true;
    return hUnder != nullptr && pBar->m_pDockBar == nullptr && hUnder == ::GetParent(pBar->m_hWnd)
        && ExtRibbonBarInCaption(pBar) != nullptr;
}

} // namespace

// ---- hit testing and hover -----------------------------------------------------------------

int CExtToolControlBar::HitTestExt(int x, int y, UINT nStyleRequired, UINT nStyleExcluded,
                                   bool bNearest) const
{
    if (m_hWnd == nullptr)
        return -1;
    const CPoint pt(x, y);
    // While the bar holds the mouse it also gets points that lie under other windows. Such a point
    // is no hit even when a button's rectangle contains it. The nearest search skips this test
    // because its point may lie off the bar.
    if (!bNearest && ::GetCapture() == m_hWnd
        && !IsBarUnderPoint(const_cast<CExtToolControlBar*>(this), pt))
        return -1;
    int nNearest = -1;
    double dBest = 0;
    bool bBestSpans = false;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (!pButton->IsVisible() || !IsUsableForLayout(i))
            continue;
        const UINT nStyle = pButton->GetStyle();
        // A button qualifies when it has all the required style bits and none of the excluded
        // ones; zero for both accepts every style.
        if ((nStyle & nStyleRequired) != nStyleRequired || (nStyle & nStyleExcluded) != 0)
            continue;
        const CRect rc = pButton->GetRect();
        if (rc.PtInRect(pt))
            return i;
        if (!bNearest)
            continue;
        // True when the point lies in the button's own row on a horizontal bar, or in its own
        // column on a vertical one.
        const bool bSpans = IsHorizontalBar() ? (y >= rc.top && y < rc.bottom)
                                              : (x >= rc.left && x < rc.right);
        const CPoint c = rc.CenterPoint();
        const double d = std::floor(std::sqrt(double(c.x - x) * (c.x - x) + double(c.y - y) * (c.y - y)));
        // Sharing the row or column beats distance, and distance decides only between equals. For
        // a point at (50,10) on a horizontal bar, a button at (100,0)-(120,20) is 60 away but in
        // the row; one at (40,22)-(60,42) is only 22 away but outside it, so the first wins. On a
        // tie the lower index stays.
        if (nNearest < 0 || (bSpans && !bBestSpans) || (bSpans == bBestSpans && d < dBest)) {
            nNearest = i;
            dBest = d;
            bBestSpans = bSpans;
        }
    }
    return bNearest ? nNearest : -1;
}

// Separators are left out, so a point on one gives -1, the same as empty bar area. Callers that
// need to find separators use HitTestExt without a filter, as the double-click handler does.
int CExtToolControlBar::HitTestButton(int x, int y) const
{
    return HitTestExt(x, y, 0, TBBS_SEPARATOR, false);
}

// A negative coordinate means "use the cursor's present position", and callers pass (-1,-1) for
// that. Points such as (32767,32767) pass through unchanged and hit no button, which is how
// callers clear the hover. The same far point is the result when the bar has no window or the
// cursor cannot be read.
CPoint CExtToolControlBar::NormalizeHoverPoint(CPoint point) const
{
    if (point.x >= 0 && point.y >= 0)
        return point;
    POINT pt;
    if (m_hWnd == nullptr || !::GetCursorPos(&pt))
        return CPoint(32767, 32767);
    ::ScreenToClient(m_hWnd, &pt);
    return pt;
}

// Works in two stages. The loop first sets or clears each button's hot flag and picks the
// candidate under the point; then the candidate is compared with m_nHoverIndex and the buttons are
// told of leaving and entering. The result is true when a flag, the index or the drop-down part
// changed. The call also rearms the hover timer, so a caller that wants the timer off must stop it
// afterwards.
bool CExtToolControlBar::UpdateHover(int x, int y, bool bUpdateWindow)
{
    if (m_hWnd == nullptr)
        return false;
    // While the bar itself is held for a drag (waiting for the mouse to move, or dragged) or
    // resized, hover stays as it is: a hover that ends releases the mouse capture, which the
    // drag needs to follow the mouse and to see the button come up, and puts the idle prompt
    // over the drag's prompt.
    if ((m_nTrackFlags & 0x0F) != 0)
        return false;
    // A hover change starts and stops runs of the buttons' looks; a run that ends meanwhile
    // does not start another pass.
    struct Guard
    {
        bool& b;
        bool bOld;
        // The old value is put back instead of plain false, so when one pass runs inside another
        // the flag stays set until the outer pass is done.
        explicit Guard(bool& bFlag) : b(bFlag), bOld(bFlag) { b = true; }
        ~Guard() { b = bOld; }
    } guard(m_bInUpdateHover);
    const CPoint pt = NormalizeHoverPoint(CPoint(x, y));
    bool bChanged = false;
    int nCandidate = -1;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (!pButton->IsVisible() || !IsUsableForLayout(i))
            continue;
        const bool bContains = (!pButton->IsDisabled() || IsButtonUsable(pButton))
            && !pButton->IsSeparator() && PtInButton(pButton, pt);
        if (bContains) {
            // A button with child buttons can contain the point together with one of its children.
            // With the parent at index 2 and the child at index 3, the parent is taken first and
            // the child then replaces it; both are drawn hot. If the child comes first, the parent
            // does not take its place.
            if (nCandidate < 0 || pButton->GetChildButtonCount() == 0) {
                nCandidate = i;
                if (!pButton->IsHover()) {
                    pButton->SetHover(true);
                    pButton->RedrawButton(false);
                    bChanged = true;
                }
            }
        } else if (pButton->IsHover()) {
            pButton->SetHover(false);
            pButton->RedrawButton(false);
            bChanged = true;
        }
    }
    CExtBarButton* pCandidate = GetButton(nCandidate);
    const bool bInDropDown = pCandidate != nullptr && pCandidate->IsSeparatedDropDown()
        && pCandidate->RectDropDown().PtInRect(pt);
    const bool bOldDropDown = (m_nNavFlags & 0x01) != 0;
    // Bit 0x01 of m_nNavFlags remembers whether the pointer was on the drop-down part. Moving from
    // the face of a split button to its arrow therefore counts as a change although the index is
    // the same: the button is entered again, but it is not told that it was left.
    if (nCandidate != m_nHoverIndex || bInDropDown != bOldDropDown) {
        m_nNavFlags = bInDropDown ? BYTE(m_nNavFlags | 0x01) : BYTE(m_nNavFlags & ~0x01);
        bool bSuppress = false;
        if (CExtBarButton* pOld = GetButton(m_nHoverIndex))
            if (m_nHoverIndex != nCandidate)
                pOld->OnHover(pt, false, bSuppress);
        // A button's OnHover may run code that destroys the bar's window, so the window is tested
        // before the pass goes on; the same holds after the enter call below.
        if (!::IsWindow(m_hWnd))
            return bChanged;
        m_nHoverIndex = nCandidate;
        bChanged = true;
        // No hover-enter while the buttons are customized or a command is dragged.
        CExtCustomizeSite* pSite = GetCustomizeSite();
        const bool bCustomizing = pSite != nullptr
            && (pSite->IsCustomizeMode() || pSite->GetActiveButton() != nullptr || pSite->DraggedNodeGet() != nullptr);
        // The comparison with m_ptLastHover keeps passes made while the mouse rests, such as those
        // from timers, from entering a button again. While a menu is tracked, disabled buttons and
        // the MDI right button are not entered either.
        if (pCandidate != nullptr && pt != m_ptLastHover && !bCustomizing
            && !(g_bMenuTracking && (pCandidate->IsDisabled() || pCandidate->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton))))) {
            // Stored before the call, so that a pass started from within OnHover at the same point
            // does not enter the button a second time.
            m_ptLastHover = pt;
            pCandidate->OnHover(pt, true, bSuppress);
            if (!::IsWindow(m_hWnd))
                return bChanged;
        }
    }
    if (CExtBarButton* pHover = GetButton(m_nHoverIndex)) {
        m_ptLastHover = pt;
        bool bSuppress = false;
        pHover->OnHovering(pt, bSuppress);
    }
    if (bUpdateWindow && bChanged)
        ::UpdateWindow(m_hWnd);
    // The capture is given up once the pointer has left the bar, unless a button is pressed or a
    // popup menu is open. A pressed button needs it to see the mouse button come up outside the
    // bar.
    if (::GetCapture() == m_hWnd && m_nPressedIndex < 0 && !IsPopupMenuActive()
        && !IsBarUnderPoint(this, pt))
        ::ReleaseCapture();
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and the window procedure answers
    // that by clearing the hover index. The candidate of this pass is therefore stored once more.
    m_nHoverIndex = nCandidate;
    ::SetTimer(m_hWnd, kHoverTimer, 100, nullptr);
    return bChanged;
}

// Catches what mouse messages cannot tell: the pointer leaving for another window, or the bar's
// frame being disabled or no longer active. A tick first repairs one stale hot button; if there is
// none, it keeps the hover, moves it to another button, or clears it together with the tips.
void CExtToolControlBar::OnHoverTimer()
{
    // Nothing changes while the bar is held for a drag or resized (see UpdateHover): the
    // timer keeps running, and its first tick after that brings the hover up to date.
    if ((m_nTrackFlags & 0x0F) != 0)
        return;
    // One stale hot button per tick.
    CExtBarButton* pHover = GetButton(m_nHoverIndex);
    for (CExtBarButton* pButton : m_arrButtons) {
        // An ancestor of the hover button is hot on purpose, because UpdateHover lights a parent
        // together with its child, so it is not treated as stale.
        if (pButton == pHover || !pButton->IsHover()
            || (pHover != nullptr && pButton->IsAncestorOf(pHover)))
            continue;
        pButton->SetHover(false);
        pButton->RedrawButton(false);
        ::KillTimer(m_hWnd, kHoverTimer);
        return;
    }
    POINT ptCursor;
    const bool bCursor = ::GetCursorPos(&ptCursor) != FALSE;
    bool bKeep = false;
    if (pHover != nullptr && bCursor && ::WindowFromPoint(ptCursor) == m_hWnd
        && ::IsWindowEnabled(m_hWnd) && ::IsWindowVisible(m_hWnd)
        && (m_pDockSite == nullptr || m_pDockSite->IsWindowEnabled())) {
        HWND hActive = ::GetActiveWindow();
        // GetActiveWindow covers only the calling thread and gives null when the active window
        // belongs to another one. The hover is kept in that case as long as the cursor is over the
        // bar.
        bKeep = hActive == nullptr || IsSameActiveWindowChain(m_hWnd, hActive, true, true, false);
    }
    if (bKeep) {
        POINT pt = ptCursor;
        ::ScreenToClient(m_hWnd, &pt);
        if (PtInButton(pHover, pt))
            return;
        ::KillTimer(m_hWnd, kHoverTimer);
        // The cursor is on the bar but off the hover button. UpdateHover looks for the new button
        // and starts the timer again; with a popup menu open the hover stays as it is and the
        // timer stays off.
        if (!IsPopupMenuActive())
            UpdateHover(-1, -1, false);
        return;
    }
    // The far point clears the hover of every button. The timer has to be stopped after this call
    // and not before it, since UpdateHover starts it again.
    UpdateHover(32767, 32767, false);
    ::KillTimer(m_hWnd, kHoverTimer);
    HideBarScreenTip(m_hWnd);
    CWnd::CancelToolTips();
}

// ---- mouse -------------------------------------------------------------------------------

bool CExtToolControlBar::OnBarMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // True makes the window procedure swallow the move: while a popup menu is open that is not
    // part of the bars' menu tracking, the buttons do not react to the mouse.
    if (IsPopupMenuActive() && !g_bMenuTracking)
        return true;
    if ((m_nTrackFlags & 0x07) != 0)
        return false;
    if (CExtBarButton* pPressed = GetButton(m_nPressedIndex)) {
        UINT nStyle = pPressed->GetStyle();
        // With the capture held, the pressed look follows the pointer: off the button it comes up,
        // back on it goes down, and the index stays so that the click can still be completed.
        // Without the capture, leaving the button ends the press, because the bar may never see
        // the button-up.
        if (::GetCapture() == m_hWnd) {
            if (PtInButton(pPressed, point))
                nStyle |= TBBS_PRESSED;
            else
                nStyle &= ~UINT(TBBS_PRESSED);
            SetButtonStyle(m_nPressedIndex, nStyle);
        } else if (!PtInButton(pPressed, point)) {
            SetButtonStyle(m_nPressedIndex, nStyle & ~UINT(TBBS_PRESSED));
            m_nPressedIndex = -1;
        }
        ::UpdateWindow(m_hWnd);
        return true;
    }
    // The negative point makes UpdateHover use the cursor's position now, which can be newer than
    // the point the message carries.
    const bool bChanged = UpdateHover(-1, -1, true);
    if (!::IsWindow(m_hWnd))
        return true;
    SyncBarScreenTip(this, point, IsPopupMenuActive());
    // UpdateHover releases the capture when the pointer is off the bar. This covers the pointer on
    // the bar with nothing hovered, pressed or showing its menu, where the capture serves no
    // purpose.
    if (::GetCapture() == m_hWnd && m_nHoverIndex < 0 && m_nPressedIndex < 0 && m_nMenuIndex < 0
        && IsBarUnderPoint(this, point))
        ::ReleaseCapture();
    return bChanged;
}

// Starts a press that OnLButtonUpTracking completes or OnCancelModeBar drops. m_nPressedIndex
// carries it between them, so each path on which the press ends here must set the index back to
// -1.
void CExtToolControlBar::OnLButtonDownBar(UINT nFlags, CPoint point)
{
    m_nPressedIndex = HitTestButton(point.x, point.y);
    CExtBarButton* pButton = GetButton(m_nPressedIndex);
    if (pButton == nullptr) {
        m_nPressedIndex = -1;
        // A press outside the bar reaches it only while it holds the mouse: that ends what
        // the bar was doing. On the bar itself the press may start dragging the bar.
        if (::GetCapture() != m_hWnd || IsBarUnderPoint(this, point))
            CExtControlBar::WindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
        else
            SendMessage(WM_CANCELMODE);
        return;
    }
    if (ExtToolBarStartCustomizeDrag(this, m_nPressedIndex, point)) {
        m_nPressedIndex = -1;
        return;
    }
    // Brings the enabled state up to date before it is tested below, so the click is judged by the
    // command's state now and not by the last idle update.
    UpdateButtonCmdUI(m_nPressedIndex);
    // The menu of this button is already open, so the press does not start another one.
    if (g_bMenuTracking && m_nMenuIndex == m_nPressedIndex) {
        m_nPressedIndex = -1;
        return;
    }
    if (pButton->IsDisabled() && !pButton->CanStartMenuWhenDisabled()) {
        m_nPressedIndex = -1;
        return;
    }
    const int nIndex = m_nPressedIndex;
    pButton->ModifyStyle(TBBS_PRESSED, 0);
    pButton->PressedTrackingSet();
    pButton->RedrawButton(false);
    // The click can destroy the bar, so the handle is kept in a local variable and tested before
    // any member is read again.
    HWND hWnd = m_hWnd;
    pButton->OnClick(point, true);
    if (!::IsWindow(hWnd))
        return;
    CWnd* pCtrl = pButton->GetCtrl();
    // The bar takes the mouse only when the click opened no menu, the button has no visible
    // control of its own and it still stands at its index. In the other cases no button-up is
    // awaited, so the press ends at once.
    if (!g_bMenuTracking && (pCtrl == nullptr || !pCtrl->IsWindowVisible())
        && FindButtonIndex(pButton) == nIndex) {
        ::SetCapture(m_hWnd);
    } else {
        // A button whose menu is now open keeps its pressed look; SetHoverButton takes that away
        // when the menu index moves on. A button that has been removed or moved meanwhile is not
        // touched.
        if (FindButtonIndex(pButton) == nIndex && m_nMenuIndex != nIndex) {
            pButton->ModifyStyle(0, TBBS_PRESSED);
            pButton->PressedTrackingClear();
            pButton->RedrawButton(false);
        }
        m_nPressedIndex = -1;
    }
}

void CExtToolControlBar::OnLButtonUpTracking(UINT nFlags, CPoint point)
{
    (void)nFlags;
    const CPoint pt = NormalizeHoverPoint(point);
    CExtBarButton* pButton = GetButton(m_nPressedIndex);
    const int nIndex = m_nPressedIndex;
    UINT nNewStyle = 0;
    bool bOver = false;
    if (pButton != nullptr) {
        if (pButton->IsPressedTracking()) {
            pButton->PressedTrackingClear();
            pButton->RedrawButton(false);
        }
        // Cleared before the capture is released. ReleaseCapture leads through WM_CAPTURECHANGED
        // to OnCancelModeBar, which would otherwise treat this completed press as a cancelled one.
        m_nPressedIndex = -1;
        bOver = PtInButton(pButton, pt);
        nNewStyle = pButton->GetStyle() & ~UINT(TBBS_PRESSED);
        if (bOver) {
            // The update comes first so that the toggle below starts from the command's present
            // check state; the style is then read again because the update may have changed it.
            UpdateButtonCmdUI(nIndex);
            nNewStyle = pButton->GetStyle() & ~UINT(TBBS_PRESSED);
            if (!pButton->IsDisabled() && (nNewStyle & TBBS_CHECKBOX) != 0) {
                if ((nNewStyle & TBBS_INDETERMINATE) != 0)
                    nNewStyle &= ~UINT(TBBS_INDETERMINATE);
                // A checked button becomes unchecked and an unchecked one checked. An
                // indeterminate button loses that bit first, so without the checked bit it becomes
                // checked.
                nNewStyle ^= TBBS_CHECKED;
            }
        }
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        HWND hWnd = m_hWnd;
        if (bOver) {
            pButton->OnClick(pt, false);
            // The click's handler may have destroyed the bar or rearranged its buttons. The index
            // would then name another button, so neither the redraw nor the new style is applied.
            if (!::IsWindow(hWnd) || FindButtonIndex(pButton) != nIndex)
                return;
        }
        pButton->RedrawButton(false);
        if (!g_bMenuTracking) {
            // The toggled check is only provisional: the update that follows lets the command's
            // own handler have the last word, for example when the command did not change its
            // state.
            SetButtonStyle(nIndex, nNewStyle);
            UpdateButtonCmdUI(nIndex);
        }
    }
    FinishButtonAnimations();
    // All hot flags are dropped so that UpdateHover builds them anew from the cursor's position,
    // whatever the click did to the layout. The hover index is kept, so a button that is still
    // under the mouse is not left.
    for (CExtBarButton* p : m_arrButtons) {
        if (p->IsHover()) {
            p->SetHover(false);
            p->RedrawButton(false);
        }
    }
    UpdateHover(-1, -1, false);
}

void CExtToolControlBar::OnLButtonDblClkBar(UINT nFlags, CPoint point)
{
    // No style filter here, because a double click on a separator has a meaning of its own below:
    // it switches a docked bar to floating.
    const int nIndex = HitTestExt(point.x, point.y, 0, 0, false);
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton != nullptr) {
        if (pButton->OnDblClick(point))
            return;
        if (pButton->IsSeparator()) {
            if (m_pDockBar != nullptr && !IsFloating() && CanToggleFloatingState())
                ToggleFloatingState();
            return;
        }
        // Windows sends the double click in place of the second button-down. Replaying it as an up
        // and a down makes two fast clicks on a button count as two; otherwise the second would be
        // lost. The window is tested in between because the first message can destroy it.
        SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(point.x, point.y));
        if (::IsWindow(m_hWnd))
            SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    if (!IsFloating() && (m_nLayoutFlags & 0x04) == 0)
        return;
    CExtControlBar::WindowProc(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y));
}

// False passes the message on to the base class, which happens for empty bar area and for the
// chevron. The customize context menu has the first claim; only when it does not take the click is
// the hover cleared and the button itself asked.
bool CExtToolControlBar::OnRButtonUpBar(UINT nFlags, CPoint point)
{
    (void)nFlags;
    const int nIndex = HitTestButton(point.x, point.y);
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || pButton == m_pChevronButton)
        return false;
    CPoint ptScreen = point;
    ::ClientToScreen(m_hWnd, &ptScreen);
    if (TrackCustomizeContextMenu(nIndex, ptScreen))
        return true;
    if (m_nHoverIndex >= 0)
        UpdateHover(0x7FFFFFFF, 0x7FFFFFFF, true);
    return pButton->OnRClick(point, false);
}

void CExtToolControlBar::OnCancelModeBar()
{
    // When the pressed button is also the one with the open menu, its pressed look belongs to the
    // menu and stays. The pressed index is cleared before ReleaseCapture, so the WM_CANCELMODE
    // that the lost capture sends finds no pressed button and the work is not repeated.
    CExtBarButton* pPressed = GetButton(m_nPressedIndex);
    if (pPressed != nullptr) {
        if (m_nPressedIndex != m_nMenuIndex)
            pPressed->ModifyStyle(0, TBBS_PRESSED);
        pPressed->PressedTrackingClear();
        m_nPressedIndex = -1;
    }
    if (m_nHoverIndex >= 0)
        UpdateHover(-1, -1, false);
    if (pPressed != nullptr) {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

// ---- menus -------------------------------------------------------------------------------

void CExtToolControlBar::SetHoverButton(int nIndex)
{
    // This works on m_nMenuIndex, the button shown as pressed while menus are tracked, and leaves
    // m_nHoverIndex alone. An index without a button, such as -1, only takes the look off the old
    // button.
    if (m_hWnd == nullptr || nIndex == m_nMenuIndex)
        return;
    if (CExtBarButton* pOld = GetButton(m_nMenuIndex)) {
        pOld->ModifyStyle(0, TBBS_CHECKED | TBBS_PRESSED | TBBS_INDETERMINATE);
        pOld->PressedTrackingClear();
        pOld->RedrawButton(false);
    }
    m_nMenuIndex = -1;
    if (CExtBarButton* pNew = GetButton(nIndex)) {
        m_nMenuIndex = nIndex;
        pNew->ModifyStyle(TBBS_PRESSED, TBBS_CHECKED | TBBS_INDETERMINATE);
        pNew->PressedTrackingSet();
        pNew->RedrawButton(false);
    }
}

void CExtToolControlBar::CancelAllTracking()
{
    // Ends tracking for all tool bars in g_arrAllBars, not just this one, because the tracking
    // flag is shared by them all.
    g_bMenuTracking = false;
    for (size_t i = 0; i < g_arrAllBars.size(); ++i) {
        CExtControlBar* pBar = g_arrAllBars[i];
        if (pBar != nullptr && HasWindow(pBar) && pBar->IsKindOf(RUNTIME_CLASS(CExtToolControlBar)))
            static_cast<CExtToolControlBar*>(pBar)->SetHoverButton(-1);
    }
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (!site.IsEmpty() && !site.IsShutdownMode()) {
        // The cancel message is posted, so the top menu closes from the message loop after this
        // call has returned and not in the middle of the caller's work.
        if (CExtPopupMenuWnd* pTop = site.GetTopMenu())
            if (pTop->GetSafeHwnd() != nullptr)
                ::PostMessageA(pTop->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    }
    CWnd::CancelToolTips();
}

// True means that the menu is open, was opened or has been asked for by a posted message. It is
// false in customize mode, without a window, for a hidden or disabled button and for one that has
// no menu to track.
bool CExtToolControlBar::TrackButtonMenu(int nIndex, bool bSelectFirst, bool bPost, bool bKeyboard)
{
    if (IsCustomizeMode() || m_hWnd == nullptr)
        return false;
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || (pButton->GetStyle() & (TBBS_HIDDEN | TBBS_DISABLED)) != 0
        || !pButton->IsAbleToTrackMenu(false))
        return false;
    if (g_bMenuTracking && m_nMenuIndex == nIndex)
        return true;
    POINT pt;
    if (!::GetCursorPos(&pt))
        return false;
    ::ScreenToClient(m_hWnd, &pt);
    // The message carries the index and the keyboard flag only; OnTrackButtonMenuMsg passes true
    // for bSelectFirst whatever was given here.
    if (bPost) {
        ::PostMessageA(m_hWnd, g_nMsgTrackButtonMenu, static_cast<WPARAM>(nIndex), bKeyboard ? 1 : 0);
        return true;
    }
    pButton->OnTrackPopup(pt, bSelectFirst, bKeyboard);
    return true;
}

LRESULT CExtToolControlBar::OnTrackButtonMenuMsg(WPARAM wParam, LPARAM lParam)
{
    CWnd* pTarget = m_pDockSite != nullptr ? static_cast<CWnd*>(GetDockingFrame()) : GetOwner();
    if (pTarget == nullptr)
        pTarget = GetParent();
    // A disabled target, as under a modal dialog, drops the request.
    if (pTarget != nullptr && !pTarget->IsWindowEnabled())
        return 0;
    const int nIndex = static_cast<int>(wParam);
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr) {
        CancelAllTracking();
        return 0;
    }
    // Things may have changed between posting and arrival, so the button is looked up and asked
    // again. The menu opens only while a popup menu is still active, that is, when moving on from
    // one menu to the next; otherwise tracking ends for all bars.
    if (pButton->IsAbleToTrackMenu(false) && IsPopupMenuActive()) {
        TrackButtonMenu(nIndex, true, false, lParam != 0);
    } else {
        CancelAllTracking();
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    return 0;
}

// Runs its own message loop while the frame is in help mode, until the user picks something to get
// help on. The result is the positive id picked, or -3 when there was none: no frame in help mode,
// a window gone, the mode ended, the program quitting, or a call made while the loop is already
// running.
int CExtToolControlBar::PickHelpCommand(CExtToolControlBar* pBar)
{
    static bool s_bRunning = false;
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || s_bRunning)
        return -3;
    CFrameWnd* pFrame = pBar->m_pDockSite;
    // A floating bar's parent frame is the mini frame around it, so the search goes one frame
    // further up, to the one whose help mode counts.
    if (pFrame == nullptr) {
        pFrame = pBar->GetParentFrame();
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
            pFrame = pFrame->GetParentFrame();
    }
    if (pFrame == nullptr || !pFrame->m_bHelpMode)
        return -3;
    s_bRunning = true;
    const HWND hFrame = pFrame->GetSafeHwnd(), hBar = pBar->GetSafeHwnd();
    int nResult = -3;
    for (;;) {
        // Messages dispatched below can destroy either window. The handles are tested first
        // because pFrame may be read only while its window exists.
        if (!::IsWindow(hFrame) || !::IsWindow(hBar) || !pFrame->m_bHelpMode)
            break;
        MSG msg;
        // The message is only looked at and stays in the queue until it is known whether it is a
        // pick or ordinary input to dispatch.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        int nPicked = 0;
        CWnd* pTarget = msg.hwnd != nullptr ? CWnd::FromHandlePermanent(msg.hwnd) : nullptr;
        CExtControlBar* pTargetBar = DYNAMIC_DOWNCAST(CExtControlBar, pTarget);
        if (msg.message == WM_LBUTTONDOWN && pTargetBar != nullptr) {
            nPicked = pTargetBar->OnHelpHitTestPoint(static_cast<short>(LOWORD(msg.lParam)),
                                                     static_cast<short>(HIWORD(msg.lParam)));
            if (nPicked <= 0)
                nPicked = 0;
        } else if (msg.message == WM_COMMAND && HIWORD(msg.wParam) <= 1) {
            // The high word is 0 for a menu item or a control's code 0 and 1 for an accelerator;
            // higher notification codes from controls are no picks.
            nPicked = LOWORD(msg.wParam);
        } else if (msg.message == WM_SYSCOMMAND) {
            const UINT nCmd = static_cast<UINT>(msg.wParam) & 0xFFF0;
            switch (nCmd) {
            case SC_SIZE: case SC_MOVE: case SC_MINIMIZE: case SC_MAXIMIZE: case SC_NEXTWINDOW:
            case SC_PREVWINDOW: case SC_CLOSE: case SC_RESTORE: case SC_TASKLIST:
                // The mask drops the low four bits, which Windows uses itself; the rest becomes a
                // compact id. SC_SIZE (0xF000) gives 0x1EF00, and SC_CLOSE (0xF060) gives 0x1EF00
                // + 0x60 / 16 = 0x1EF06.
                nPicked = static_cast<int>(0x1EF00 + (nCmd - 0xF000) / 16);
                break;
            default:
                nPicked = static_cast<int>(msg.wParam);
                break;
            }
        }
        // A picked message is taken off the queue without being dispatched, so the command or
        // click asks for help and is not carried out as well.
        if (nPicked > 0) {
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            nResult = nPicked;
            break;
        }
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        // This loop has taken the quit message from the program's main loop, so it is posted again
        // with its exit code.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    s_bRunning = false;
    return nResult;
}

// ---- keyboard helpers ----------------------------------------------------------------------

namespace {

// A button the keyboard can reach: shown on the bar, not hidden, not a separator.
bool IsNavigableButton(const CExtBarButton* pButton)
{
    // Disabled buttons count as reachable. Shown and not hidden are two separate tests, and a
    // button must pass both.
    return pButton != nullptr && pButton->IsVisible() && (pButton->GetStyle() & TBBS_HIDDEN) == 0
        && !pButton->IsSeparator();
}

} // namespace

bool CExtToolControlBar::CollectNavigableButtons(std::vector<int>& arrIndexes) const
{
    arrIndexes.clear();
    for (int i = 0; i < GetButtonsCount(); ++i)
        if (IsNavigableButton(m_arrButtons[static_cast<size_t>(i)]))
            arrIndexes.push_back(i);
    return !arrIndexes.empty();
}

int CExtToolControlBar::GetNextNavigableButton(UINT nKey, int nCurrent)
{
    // Bit 0x02 allows the left and right keys and bit 0x04 the up and down keys. A bar with
    // neither has no keyboard navigation, and -1 says that the key was not used.
    if ((m_nNavFlags & 0x06) == 0)
        return -1;
    if (nKey != VK_TAB && nKey != VK_LEFT && nKey != VK_UP && nKey != VK_RIGHT && nKey != VK_DOWN)
        return -1;
    const int nCount = GetButtonsCount();
    std::vector<int> arrNavigable;
    const bool bCollected = CollectNavigableButtons(arrNavigable);
    const bool bCurrentValid = nCurrent >= 0 && nCurrent < nCount
        && IsNavigableButton(m_arrButtons[static_cast<size_t>(nCurrent)]);
    if (nKey == VK_TAB) {
        const bool bBack = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (bCollected && bCurrentValid) {
            const auto it = std::find(arrNavigable.begin(), arrNavigable.end(), nCurrent);
            if (it != arrNavigable.end()) {
                const int nPos = static_cast<int>(it - arrNavigable.begin());
                const int nSize = static_cast<int>(arrNavigable.size());
                // Tab goes round the list in bar order. With {0, 2, 5} and 5 highlighted, Tab
                // gives position (2 + 1) % 3 = 0, button 0; with Shift it is (2 + 2) % 3 = 1,
                // button 2. Adding nSize - 1 for the step back avoids a negative remainder.
                return arrNavigable[static_cast<size_t>((nPos + (bBack ? nSize - 1 : 1)) % nSize)];
            }
        }
        if (!bCollected)
            nKey = bBack ? VK_LEFT : VK_RIGHT;
    }
    if (!bCurrentValid) {
        // Nothing highlighted yet: the leftmost button, the topmost of equals.
        int nBest = -1;
        CRect rcBest;
        for (int i = 0; i < nCount; ++i) {
            const CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
            if (!IsNavigableButton(pButton))
                continue;
            const CRect rc = pButton->GetRect();
            if (nBest < 0 || rc.left < rcBest.left || (rc.left == rcBest.left && rc.top < rcBest.top)) {
                nBest = i;
                rcBest = rc;
            }
        }
        return nBest;
    }
    if (nKey == VK_TAB)
        return -1;
    const bool bHorzKey = nKey == VK_LEFT || nKey == VK_RIGHT;
    // An arrow key across an axis the bar does not allow leaves the highlight where it is.
    if ((m_nNavFlags & (bHorzKey ? 0x02 : 0x04)) == 0)
        return nCurrent;
    const CExtBarButton* pCurrent = m_arrButtons[static_cast<size_t>(nCurrent)];
    const CRect rcCurrent = pCurrent->GetRect();
    const CPoint ptCurrent = rcCurrent.CenterPoint();
    // How far a rectangle's near edge lies beyond the current one in the key's direction
    // (negative when it does not lie wholly beyond), and how far its centre lies across.
    auto nearEdge = [&](const CRect& rc) {
        switch (nKey) {
        case VK_LEFT: return rcCurrent.left - rc.right;
        case VK_RIGHT: return rc.left - rcCurrent.right;
        case VK_UP: return rcCurrent.top - rc.bottom;
        default: return rc.top - rcCurrent.bottom;
        }
    };
    auto across = [&](const CRect& rc) {
        const CPoint pt = rc.CenterPoint();
        return bHorzKey ? std::abs(pt.y - ptCurrent.y) : std::abs(pt.x - ptCurrent.x);
    };
    // Scores are squared distances between centres, and the start value is also a limit: 181
    // squared is 32761 and passes, 182 squared is 33124 and does not.
    int nBest = -1, nBestScore = 32767;
    // Each pass is less strict than the one before. The first takes only buttons of the current
    // one's class that IsNavigationCandidate accepts, the second drops the class test, and the
    // third takes any reachable button. The first pass that finds one ends the search.
    for (int nPass = 0; nPass < 3; ++nPass) {
        for (int i = 0; i < nCount; ++i) {
            const CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
            if (i == nCurrent || !IsNavigableButton(pButton))
                continue;
            if (nPass == 0 && pButton->GetRuntimeClass() != pCurrent->GetRuntimeClass())
                continue;
            if (nPass < 2 && !IsNavigationCandidate(nCurrent, i))
                continue;
            const CRect rc = pButton->GetRect();
            const int nEdge = nearEdge(rc);
            // Only buttons wholly beyond the current one count. With a right edge at 40 and the
            // right key, a button starting at 40 has edge distance 0 and is accepted; one starting
            // at 38 gives -2 and is not.
            if (nEdge < 0)
                continue;
            const CPoint pt = rc.CenterPoint();
            const long long nDx = pt.x - ptCurrent.x, nDy = pt.y - ptCurrent.y;
            const long long nScore = nDx * nDx + nDy * nDy;
            if (nScore >= nBestScore)
                continue;
            if (nBest >= 0) {
                const CExtBarButton* pBest = m_arrButtons[static_cast<size_t>(nBest)];
                const CRect rcBest = pBest->GetRect();
                const int nBestEdge = nearEdge(rcBest);
                // A nearer centre does not win when the button starts farther away and has another
                // parent. From (0,0)-(20,20) going right, (20,30)-(40,50) scores 1300 with edge 0;
                // (24,0)-(44,20) scores 576 but has edge 4, so the first stays.
                if (nEdge > nBestEdge && pButton->GetParentButton() != pBest->GetParentButton())
                    continue;
                // With equal edges the button more in line wins. From (0,0)-(20,20) going right, a
                // wide button (20,0)-(80,20) scores 1600 and lies straight ahead; (20,20)-(40,40)
                // scores only 800 but is 20 across, so the wide one stays.
                if (nEdge == nBestEdge && across(rc) > across(rcBest))
                    continue;
            }
            nBest = i;
            nBestScore = static_cast<int>(nScore);
        }
        if (nBest >= 0)
            return OnNavigateToButton(nBest) ? nBest : -1;
    }
    return -1;
}

// Walks round the bar past separators and buttons that are hidden or not shown. It gives nCurrent
// back when no other button fits, -1 for a bar without buttons, and 0 for a bar with one button,
// whatever that button is.
int CExtToolControlBar::GetNextButtonIndex(int nCurrent, bool bForward, bool bSkipDisabled) const
{
    const int nCount = GetButtonsCount();
    if (nCount == 0)
        return -1;
    if (nCount == 1)
        return 0;
    int i = nCurrent;
    for (int n = 0; n < nCount; ++n) {
        // The count is added before the remainder so that stepping back from 0 wraps: with 4
        // buttons, (0 - 1 + 4) % 4 = 3.
        i = bForward ? (i + 1) % nCount : (i - 1 + nCount) % nCount;
        if (i == nCurrent)
            return nCurrent;
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (pButton->IsSeparator() || !pButton->IsVisible() || (pButton->GetStyle() & TBBS_HIDDEN) != 0)
            continue;
        if (bSkipDisabled && pButton->IsDisabled())
            continue;
        return i;
    }
    return nCurrent;
}

int CExtToolControlBar::FindButtonByAccelChar(char chAccel) const
{
    // The casts to unsigned char are needed because toupper takes only values from 0 to 255 or
    // EOF, while a plain char outside ASCII can be negative.
    const char chUpper = static_cast<char>(::toupper(static_cast<unsigned char>(chAccel)));
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (pButton == m_pChevronButton || pButton->IsSeparator()
            || (pButton->GetStyle() & TBBS_HIDDEN) != 0
            || static_cast<int>(pButton->GetCmdID(false)) <= 0
            || static_cast<int>(pButton->GetCmdID(true)) <= 0)
            continue;
        const CString sText = pButton->GetText();
        // The letter after the first ampersand is the access key, so "&Open" answers to both o and
        // O. A text without an ampersand, or with one at its very end, has none.
        const int nAmp = sText.Find('&');
        if (nAmp < 0 || nAmp + 1 >= sText.GetLength())
            continue;
        if (::toupper(static_cast<unsigned char>(sText[nAmp + 1])) != static_cast<unsigned char>(chUpper))
            continue;
        if (pButton->IsVisible())
            return i;
        // The first match decides. When that button is not shown on the bar, the chevron's index
        // stands in for it, or -1 if there is no chevron.
        return m_pChevronButton != nullptr ? FindButtonIndex(m_pChevronButton) : -1;
    }
    return -1;
}

// ---- command UI ----------------------------------------------------------------------------

void CExtToolControlBar::CExtToolControlBarCmdUI::Enable(BOOL bOn)
{
    // Set before the early return: it tells the framework's DoUpdate that a handler has decided
    // the state, so a missing command handler does not disable the item afterwards.
    m_bEnableChanged = TRUE;
    CExtToolControlBar* pBar = static_cast<CExtToolControlBar*>(m_pOther);
    if (pBar == nullptr || pBar->IsContentExpandButton(static_cast<int>(m_nIndex)))
        return;
    const int nIndex = static_cast<int>(m_nIndex);
    UINT nStyle = pBar->GetButtonStyle(nIndex);
    if (bOn)
        nStyle &= ~UINT(TBBS_DISABLED);
    else
        nStyle |= TBBS_DISABLED;
    pBar->SetButtonStyle(nIndex, nStyle);
}

void CExtToolControlBar::CExtToolControlBarCmdUI::SetCheck(int nCheck)
{
    CExtToolControlBar* pBar = static_cast<CExtToolControlBar*>(m_pOther);
    if (pBar == nullptr || pBar->IsContentExpandButton(static_cast<int>(m_nIndex)))
        return;
    const int nIndex = static_cast<int>(m_nIndex);
    UINT nStyle = pBar->GetButtonStyle(nIndex) & ~UINT(TBBS_CHECKED | TBBS_INDETERMINATE);
    // Set even for an unchecked state: once a command reports a check, its button is one that
    // OnLButtonUpTracking toggles on a click.
    nStyle |= TBBS_CHECKBOX;
    if (nCheck == 1)
        nStyle |= TBBS_CHECKED;
    else if (nCheck == 2)
        nStyle |= TBBS_INDETERMINATE;
    pBar->SetButtonStyle(nIndex, nStyle);
}

void CExtToolControlBar::CExtToolControlBarCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CExtToolControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    CWnd* pTargetWnd = pTarget;
    // A bar without a dock site sends its updates to its owner, or else its parent, whatever
    // target the caller gave, and does not run the base class's update.
    if (m_pDockSite == nullptr) {
        pTargetWnd = GetOwner();
        if (pTargetWnd == nullptr)
            pTargetWnd = GetParent();
        if (pTargetWnd == nullptr)
            return;
    } else {
        CExtControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHandler);
        if (pTargetWnd == nullptr)
            return;
    }
    // The buttons of a bar that is not on screen are not updated; OnLButtonDownBar brings a button
    // up to date before it acts on it.
    if (!::IsWindowVisible(m_hWnd))
        return;
    for (int i = 0; i < GetButtonsCount(); ++i)
        m_arrButtons[static_cast<size_t>(i)]->OnUpdateCmdUI(pTargetWnd, bDisableIfNoHandler != FALSE, i);
    UpdateDialogControls(pTargetWnd, bDisableIfNoHandler);
}

// Updates one button at once, between idle passes, which the press and release handlers need
// before they trust its enabled and checked state.
void CExtToolControlBar::UpdateButtonCmdUI(int nIndex)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        return;
    CWnd* pTarget = GetOwner();
    if (pTarget == nullptr)
        pTarget = GetParent();
    if (pTarget == nullptr && m_pDockSite == nullptr)
        return;
    // A docked bar whose owner is no frame asks its docking frame instead, since the test below
    // reads the frame's m_bAutoMenuEnable to decide whether commands without a handler are
    // disabled.
    if (m_pDockSite != nullptr && (pTarget == nullptr || !pTarget->IsKindOf(RUNTIME_CLASS(CFrameWnd))))
        pTarget = GetDockingFrame();
    bool bDisable = true;
    if (pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        bDisable = static_cast<CFrameWnd*>(pTarget)->m_bAutoMenuEnable != FALSE;
    pButton->OnUpdateCmdUI(pTarget, bDisable, nIndex);
}

INT_PTR CExtToolControlBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    // While the bar's own tip is up or waiting to show, the framework gets no hit, so two tips do
    // not appear for one button.
    if (!IsDisplayScreenTips() || g_bMenuTracking || IsPopupMenuActive() || IsBarScreenTipShown(m_hWnd))
        return -1;
    const int nIndex = HitTestButton(point.x, point.y);
    if (CExtBarButton* pButton = GetButton(nIndex)) {
        const INT_PTR nHit = pButton->OnToolHitTest(point, pTI);
        // A node's screen tip is the bar's own to show, never the framework's tool tip.
        if (nHit != -1 && pTI != nullptr && pTI->lpszText != nullptr && pTI->lpszText != LPSTR_TEXTCALLBACKA
            && ::strcmp(pTI->lpszText, kScreenTipMarker) == 0) {
            ::free(pTI->lpszText);
            // The buffer is gone, so the pointer is cleared to keep the caller from reading or
            // freeing it again.
            pTI->lpszText = nullptr;
            return -1;
        }
        if (nHit != -1)
            return nHit;
    }
    return CExtControlBar::OnToolHitTest(point, pTI);
}

int CExtToolControlBar::OnHelpHitTestPoint(int x, int y)
{
    CExtBarButton* pButton = GetButton(HitTestExt(x, y, 0, 0, false));
    if (pButton == nullptr)
        return -1;
    const int nHit = pButton->OnHelpHitTest(CPoint(x, y));
    // -1 means that there is no button at the point, -2 that there is one without help of its own.
    // PickHelpCommand treats both as no pick and lets the click go on.
    return (nHit == -1 || nHit == -2) ? -2 : nHit;
}

// ---- the bar as the animation site --------------------------------------------------------

void CExtToolControlBar::FinishButtonAnimations()
{
    // Goes from the end, so that a client leaving the list when its timer stops does not shift
    // those still to come.
    for (int i = GetClientCount() - 1; i >= 0; --i)
        if (CExtAnimationClient* pClient = GetClientAt(i))
            StopClientTimer(pClient);
}

void CExtToolControlBar::OnTimerReleased(UINT nTimerId)
{
    CExtControlBar::OnTimerReleased(nTimerId);
    // Only a bar on screen, in a frame that takes input, follows the cursor; a bar whose
    // window is going (hidden first) does not.
    if (m_bInUpdateHover || m_hWnd == nullptr || !::IsWindow(m_hWnd) || !::IsWindowVisible(m_hWnd)
        || !::IsWindowEnabled(m_hWnd) || m_pDockSite == nullptr
        || !::IsWindowEnabled(m_pDockSite->GetSafeHwnd()))
        return;
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr && !::IsWindowEnabled(pOwner->GetSafeHwnd()))
        return;
    UpdateHover(-1, -1, false);
}

// ---- the window procedure ------------------------------------------------------------------

// How deep command questions are passed on from bar to owner at the moment (an owner chain
// never loops, the limit only keeps a mistaken one from running the stack out).
static int s_toolBarInputCmdRouteDepth = 0;

BOOL CExtToolControlBar::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                  AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CExtControlBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The menus of the bar's buttons name the bar as their command receiver. Their items ask
    // here whether a command is enabled, checked or handled at all; the bar answers for its
    // own commands and passes the question on to the window it works for, the owner. A chosen
    // command itself arrives as WM_COMMAND, which the bar hands to the owner as a message, so
    // that whoever watches the owner's messages sees it; it is not routed here.
    const bool bQuestion = nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)
        || (nCode == static_cast<int>(CN_COMMAND) && pHandlerInfo != nullptr);
    if (!bQuestion || m_hWnd == nullptr || s_toolBarInputCmdRouteDepth >= 8)
        return FALSE;
    CWnd* pOwner = GetOwner();
    // Only window objects already tied to the handle are used. A temporary wrapper would have none
    // of the owner's command handlers and would answer no to everything.
    CWnd* pTarget = CWnd::FromHandlePermanent(pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr);
    if (pTarget == nullptr || pTarget == this)
        return FALSE;
    ++s_toolBarInputCmdRouteDepth;
    const BOOL bResult = pTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    --s_toolBarInputCmdRouteDepth;
    return bResult;
}

LRESULT CExtToolControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The casts through short keep the sign that captured mouse input needs: a low word of 0xFFFB
    // is -5, and not 65531.
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    // The test for zero matters because an unregistered message id of 0 would match WM_NULL.
    if (nMsg == g_nMsgTrackButtonMenu && g_nMsgTrackButtonMenu != 0)
        return OnTrackButtonMenuMsg(wParam, lParam);
    if (nMsg == CExtPopupMenuWnd::g_nMsgNotifyMenuClosed && nMsg != 0) {
        // OnBarMouseMove ignores moves while a popup menu is open, so the hover may be out of date
        // when it closes.
        UpdateHover(-1, -1, false);
        return 0;
    }
    // "Reset Toolbar" from the bar's menus: the bar becomes the site's current bar; the
    // command goes on to the frame.
    if (nMsg == WM_COMMAND && lParam == 0 && LOWORD(wParam) == 30213)
        ExtToolBarOnResetToolbarCommand(this);
    switch (nMsg) {
    case WM_MOUSEMOVE:
        if (OnBarMouseMove(static_cast<UINT>(wParam), pt))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        if ((m_nTrackFlags & 0x07) != 0)
            break;
        OnLButtonDownBar(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_LBUTTONUP:
        // A button-up is the bar's own only when a button is pressed or hovered; otherwise, and
        // while the track flags are set, it belongs to the base class.
        if ((m_nPressedIndex < 0 && m_nHoverIndex < 0) || (m_nTrackFlags & 0x07) != 0)
            break;
        OnLButtonUpTracking(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_LBUTTONDBLCLK:
        if ((m_nTrackFlags & 0x07) != 0)
            break;
        OnLButtonDblClkBar(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_RBUTTONUP:
        if (OnRButtonUpBar(static_cast<UINT>(wParam), pt))
            return 0;
        break;
    case WM_CANCELMODE: {
        const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
        OnCancelModeBar();
        return lResult;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the mouse. When it is not this bar, the press and the
        // hover are cancelled first, and the indexes are then cleared even if the cancelling found
        // a button under the cursor again.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd && (m_nPressedIndex >= 0 || m_nHoverIndex >= 0)) {
            SendMessage(WM_CANCELMODE);
            m_nPressedIndex = m_nHoverIndex = -1;
        }
        break;
    case WM_TIMER:
        if (wParam == kHoverTimer) {
            OnHoverTimer();
            return 0;
        }
        if (wParam == kTimerDelayedFrameRelayout) {
            OnDelayedFrameRelayoutTimer();
            return 0;
        }
        break;
    case WM_ACTIVATEAPP:
        return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    case WM_SETCURSOR: {
        // The button under the mouse may name its own cursor (a text field its I-beam).
        POINT ptCursor;
        if (reinterpret_cast<HWND>(wParam) == m_hWnd && LOWORD(lParam) == HTCLIENT && ::GetCursorPos(&ptCursor)
            && ::ScreenToClient(m_hWnd, &ptCursor)) {
            const int nIndex = HitTestButton(ptCursor.x, ptCursor.y);
            CExtBarButton* pButton = nIndex >= 0 ? GetButton(nIndex) : nullptr;
            // A button that names no cursor leaves the choice to the base class. TRUE keeps the
            // default handling from replacing the cursor just set.
            if (HCURSOR hCursor = pButton != nullptr ? pButton->OnQueryCursor(CPoint(ptCursor)) : nullptr) {
                ::SetCursor(hCursor);
                return TRUE;
            }
        }
        break;
    }
    case WM_DESTROY:
        // Done while m_hWnd is still valid, because HideBarScreenTip recognises the bar's tip by
        // that handle.
        HideBarScreenTip(m_hWnd);
        ExtToolBarLeaveCustomizeSites(this);
        m_ptLastHover = CPoint(-32767, -32767);
        break;
    case WM_NCDESTROY:
        m_ptLastHover = CPoint(-32767, -32767);
        break;
    case WM_WINDOWPOSCHANGED: {
        // The base class takes in the new position and size first; the layout after it depends on
        // them.
        const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
        DoRecalcLayout();
        RedrawBar();
        return lResult;
    }
    case WM_SIZE: {
        const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
        RecalcLayoutAndRedraw();
        return lResult;
    }
    case WM_SETTINGCHANGE: {
        const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
        // A bar without a dock site lays itself out at once. For a docked one the whole frame's
        // layout is asked for, since its size affects what is docked around it.
        if (m_pDockSite == nullptr)
            RecalcLayoutAndRedraw();
        else
            RecalcFrameLayoutDelayed();
        return lResult;
    }
    default:
        break;
    }
    return CExtControlBar::WindowProc(nMsg, wParam, lParam);
}
