// CExtTabWnd: hit testing, presses and releases of items and strip buttons, hover feedback
// and tool tips, the scroll buttons with their timer, select-on-hover, the list of all
// tabs, access characters and the modal loop that reorders items by dragging.
#include "CExtTabWnd.h"

#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtResourceManager.h"

#include <framework/frame.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The test treats __ETWH_BUTTON_LEFTUP as the highest button code and __ETWH_BUTTON_SCROLL_END as
// the lowest. A new button code has to lie between these two, or clicks and hover will handle it
// as plain strip area.
bool IsButtonCode(int nHit)
{
    return nHit <= __ETWH_BUTTON_LEFTUP && nHit >= __ETWH_BUTTON_SCROLL_END;
}

// The Tabs-list button drawn where the menu's combined area meets it.
void PaintTabListButtonForMenu(LPVOID pCookie, CDC& dc, const CWnd& wndMenu, const RECT& rc)
{
    (void)wndMenu;
    // The cookie is the `this` that ShowTabListMenu hands to TrackPopupMenu together with this
    // function's address. The address travels as an untyped pointer, so the compiler will not
    // notice if the parameter list here stops matching what the menu calls.
    CExtTabWnd* pTab = static_cast<CExtTabWnd*>(pCookie);
    if (pTab == nullptr || pTab->GetSafeHwnd() == nullptr)
        return;
    pTab->PaintButton(dc, CRect(rc), __ETWH_BUTTON_TAB_LIST, true, false, true, false, false, false);
}

// The upper-case form of a character of the ANSI code page.
UINT UpperChar(BYTE c)
{
    // CharUpperA gets a two-byte string, the character and its terminator, and changes it in
    // place: 'a' (0x61) becomes 'A' (0x41).
    char buf[2] = {static_cast<char>(c), 0};
    ::CharUpperA(buf);
    // The cast through BYTE keeps characters from 0x80 up in the range 128 to 255. A plain char
    // would be sign-extended on its way to UINT and compare unequal.
    return static_cast<BYTE>(buf[0]);
}

} // namespace

// ---- hit testing --------------------------------------------------------------------------

int CExtTabWnd::HitTest(CPoint point) const
{
    // Returns an item index from 0 up, or one of the __ETWH_ codes. The areas are tried from the
    // outside in: the client area, then the border area and the buttons, then the items band, and
    // last the items in it. All the rectangles come from the last layout, so the answer is as
    // current as that layout.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return __ETWH_NOWHERE;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (rcClient.IsRectEmpty() || !rcClient.PtInRect(point))
        return __ETWH_NOWHERE;
    struct Area {
        const CRect* pRect;
        int nHit;
    };
    // The first rectangle that contains the point wins, so the order of this table decides between
    // areas that overlap. PlaceButtons leaves a button that is not shown with an empty rectangle,
    // and the loop passes over it.
    const Area arr[] = {
        {&m_rcTabNearBorderArea, __ETWH_BORDER_AREA}, {&m_rcBtnScrollPrev, __ETWH_BUTTON_LEFTUP},
        {&m_rcBtnScrollNext, __ETWH_BUTTON_RIGHTDOWN}, {&m_rcBtnScrollHome, __ETWH_BUTTON_SCROLL_HOME},
        {&m_rcBtnScrollEnd, __ETWH_BUTTON_SCROLL_END}, {&m_rcBtnHelp, __ETWH_BUTTON_HELP},
        {&m_rcBtnClose, __ETWH_BUTTON_CLOSE}, {&m_rcBtnTabList, __ETWH_BUTTON_TAB_LIST},
    };
    for (const Area& a : arr)
        if (!a.pRect->IsRectEmpty() && a.pRect->PtInRect(point))
            return a.nHit;
    if (m_rcTabItemsArea.IsRectEmpty() || !m_rcTabItemsArea.PtInRect(point))
        return __ETWH_NOWHERE;
    if (m_nVisibleItemCount <= 0)
        return __ETWH_ITEMS_AREA;
    // Item rectangles start at 0 along the strip and ignore scrolling, while across the strip they
    // are already client coordinates. That is why one coordinate alone is converted. With the band
    // starting at 4 and a scroll position of 30, a click at x = 50 is looked up at 50 + 30 - 4 =
    // 76.
    CPoint pt = point;
    if (IsTabOrientationHorizontal())
        pt.x += m_nScrollPos - m_rcTabItemsArea.left;
    else
        pt.y += m_nScrollPos - m_rcTabItemsArea.top;
    // The visible range is left over from the last layout and is -1 to -1 when nothing was placed.
    // Checking it against the present count keeps the loop below from indexing past the item
    // array.
    const int nCount = GetItemCount();
    if (m_nVisibleFirst < 0 || m_nVisibleLast < 0 || m_nVisibleFirst >= nCount || m_nVisibleLast >= nCount
        || m_nVisibleFirst > m_nVisibleLast)
        return __ETWH_ITEMS_AREA;
    for (int i = m_nVisibleFirst; i <= m_nVisibleLast; ++i) {
        const TAB_ITEM_INFO* p = m_arrItems[static_cast<size_t>(i)];
        if (p->IsVisible() && p->m_rcItem.PtInRect(pt))
            return i;
    }
    return __ETWH_ITEMS_AREA;
}

// ---- clicks -------------------------------------------------------------------------------

void CExtTabWnd::RepaintNow()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

// Routes a press or release by what lies under the point: strip buttons go to OnClickedButton and
// items to OnClickedItem, while a click elsewhere ends any press in progress and reports false.
// The release of a pressed item close button is dealt with here, before the ordinary item path.
bool CExtTabWnd::OnMouseClick(CPoint point, bool bPressed, int nButton, UINT nFlags)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    if (bPressed) {
        // A press in an inactive MDI child's strip activates that child first.
        HWND hFrame = ::GetParent(m_hWnd);
        // Climbs through the child windows until it meets an MDI child or a window that is not a
        // child. A strip outside MDI therefore ends at its top-level window and skips the
        // activation.
        while (hFrame != nullptr && (::GetWindowLongA(hFrame, GWL_STYLE) & WS_CHILD) != 0
               && (::GetWindowLongA(hFrame, GWL_EXSTYLE) & WS_EX_MDICHILD) == 0)
            hFrame = ::GetParent(hFrame);
        if (hFrame != nullptr && (::GetWindowLongA(hFrame, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0) {
            HWND hClient = ::GetParent(hFrame);
            if (hClient != nullptr
                && reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0)) != hFrame)
                ::SendMessageA(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hFrame), 0);
            // Activation runs other windows' handlers, which may destroy this strip. The click
            // then counts as handled and no further window state is used.
            if (!::IsWindow(m_hWnd))
                return true;
        }
    }
    const int nHit = HitTest(point);
    if (IsButtonCode(nHit))
        return OnClickedButton(nHit, bPressed, nButton, nFlags);
    if (nHit < 0) {
        PushedTrackingStop(true);
        RepaintNow();
        return false;
    }
    // Set before OnClickedItem runs, because PushedTrackingStart leaves the point alone while
    // PushedTrackingStop resets it to (-1, -1). A refused press thus leaves no drag origin behind.
    if (bPressed)
        m_ptStartDrag = point;
    // The close button acts on release, and the release must fall inside the button of the item
    // that was pressed, not of whichever item is now under the cursor. Sliding off before letting
    // go cancels the close.
    if (!bPressed && m_bPushedTrackingCloseButton && m_nPushedTrackingHitTest >= 0) {
        // Copied first because PushedTrackingStop sets the member back to -1.
        const int nPushed = m_nPushedTrackingHitTest;
        const TAB_ITEM_INFO* pPushed = GetItemAt(nPushed);
        const bool bInside = pPushed != nullptr && pPushed->m_rcCloseButton.PtInRect(point);
        // The press is over either way; the capture it took is given back.
        PushedTrackingStop(true);
        RepaintNow();
        if (bInside)
            OnClickedItemCloseButton(nPushed);
        return true;
    }
    return OnClickedItem(nHit, bPressed, nButton, nFlags);
}

// A press selects at once and the release merely ends the tracking. If PushedTrackingStart
// refuses, because another button or target is already held, the whole press is dropped and
// nothing is selected. The result is false for button 2 alone.
bool CExtTabWnd::OnClickedItem(int nIndex, bool bPressed, int nButton, UINT nFlags)
{
    (void)nFlags;
    if (bPressed && PushedTrackingStart(nButton, nIndex))
        SelectionSet(nIndex, true, true);
    else
        PushedTrackingStop(true);
    return nButton != 2;
}

// The two scroll buttons act on the press, so that holding one down keeps the strip moving. Home,
// End and the tab list act on the release. The result is true in each case, even for a disabled
// button, so the caller sees the click as used up.
bool CExtTabWnd::OnClickedButton(int nHitTest, bool bPressed, int nButton, UINT nFlags)
{
    (void)nFlags;
    if (bPressed) {
        if (PushedTrackingStart(nButton, nHitTest)) {
            RepaintNow();
            if (nHitTest == __ETWH_BUTTON_LEFTUP)
                ScrollStep(-1, true);
            else if (nHitTest == __ETWH_BUTTON_RIGHTDOWN)
                ScrollStep(+1, true);
        }
        return true;
    }
    PushedTrackingStop(true);
    // PushedTrackingStop may have sent WM_CANCELMODE to the window, so the handle is checked again
    // before anything below uses it.
    if (nButton != 1 || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return true;
    const DWORD dwStyle = GetTabWndStyle();
    const int nCount = GetItemCount();
    switch (nHitTest) {
    case __ETWH_BUTTON_SCROLL_HOME:
        if (nCount > 0 && (dwStyle & __ETWS_ENABLED_BTN_SCROLL_HOME) != 0)
            EnsureItemVisible(0, true);
        break;
    case __ETWH_BUTTON_SCROLL_END:
        if (nCount > 0 && (dwStyle & __ETWS_ENABLED_BTN_SCROLL_END) != 0)
            EnsureItemVisible(nCount - 1, true);
        break;
    case __ETWH_BUTTON_TAB_LIST:
        if ((dwStyle & __ETWS_ENABLED_BTN_TAB_LIST) != 0 && nCount > 0)
            ShowTabListMenu();
        break;
    default:
        break;
    }
    return true;
}

// ---- pushed and hover tracking ------------------------------------------------------------

bool CExtTabWnd::PushedTrackingStart(int nButton, int nHitTest)
{
    // One press at a time: while a button is held on some target, a different mouse button or a
    // different target is refused. The same pair again is let through and simply restarts the
    // tracking.
    if (m_nPushedTrackingButton >= 0 && m_nPushedTrackingHitTest != -1
        && (m_nPushedTrackingButton != nButton || m_nPushedTrackingHitTest != nHitTest))
        return false;
    ClearPressedBits();
    if (IsButtonCode(nHitTest)) {
        const DWORD dw = GetTabWndStyle();
        bool bEnabled = false;
        switch (nHitTest) {
        case __ETWH_BUTTON_SCROLL_END: bEnabled = (dw & __ETWS_ENABLED_BTN_SCROLL_END) != 0; break;
        case __ETWH_BUTTON_SCROLL_HOME: bEnabled = (dw & __ETWS_ENABLED_BTN_SCROLL_HOME) != 0; break;
        case __ETWH_BUTTON_CLOSE: bEnabled = (dw & __ETWS_ENABLED_BTN_CLOSE) != 0; break;
        case __ETWH_BUTTON_HELP: bEnabled = (dw & __ETWS_ENABLED_BTN_HELP) != 0; break;
        case __ETWH_BUTTON_RIGHTDOWN: bEnabled = (dw & __ETWS_ENABLED_BTN_DOWN) != 0; break;
        case __ETWH_BUTTON_LEFTUP: bEnabled = (dw & __ETWS_ENABLED_BTN_UP) != 0; break;
        case __ETWH_BUTTON_TAB_LIST:
            // An enabled style bit is not enough here, since a list without items would have
            // nothing to show.
            bEnabled = (dw & __ETWS_ENABLED_BTN_TAB_LIST) != 0 && GetItemCount() > 0;
            break;
        default: break;
        }
        // Strip buttons answer to button 1 while their enabled bit is set. The refusal comes
        // before any tracking member is written, so the caller finds no press recorded for it.
        if (nButton != 1 || !bEnabled)
            return false;
        SetPressedBit(nHitTest, true);
        UpdateTabWnd(true);
    }
    m_nState |= stPushedTracking;
    m_bPushedTrackingCloseButton = false;
    m_nPushedTrackingButton = nButton;
    m_nPushedTrackingHitTest = nHitTest;
    if (const TAB_ITEM_INFO* pItem = GetItemAt(nHitTest)) {
        // No point is passed in, so the cursor position is read and converted. Close button
        // rectangles are stored in client coordinates with the scrolling already applied, so no
        // scroll correction is needed as it is in HitTest.
        CPoint pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        if (!pItem->m_rcCloseButton.IsRectEmpty() && pItem->m_rcCloseButton.PtInRect(pt)) {
            // With __ETWS_EX_CLOSE_ON_SELECTED_ONLY the item must already be selected.
            // OnClickedItem selects after this call, so the press that selects an item cannot also
            // arm its close button.
            if ((GetTabWndStyleEx() & __ETWS_EX_CLOSE_ON_SELECTED_ONLY) == 0 || nHitTest == m_nSelIndex)
                m_bPushedTrackingCloseButton = true;
        }
    }
    // Capture makes the release and the moves arrive here even when the cursor has left the strip.
    // The drag threshold in OnMouseMove depends on that.
    if (::GetCapture() != m_hWnd)
        ::SetCapture(m_hWnd);
    return true;
}

// Puts the press state back to none: drag origin (-1, -1), button and target -1, pressed bit off.
// Calling it when nothing is pressed is normal, as the click handlers do so freely. Pass false to
// keep the mouse capture.
void CExtTabWnd::PushedTrackingStop(bool bReleaseCapture)
{
    // Letting go in the middle of a smooth scroll has to stop it, because without the page style
    // the pending distance reaches to the end of the strip. With __ETWS_SCROLL_BY_PAGE no cancel
    // is sent, and the timer finishes the page it began.
    if ((GetTabWndStyle() & __ETWS_SCROLL_BY_PAGE) == 0 && m_nScrollPendingDistance != 0 && m_hWnd != nullptr)
        ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
    m_ptStartDrag = CPoint(-1, -1);
    if (IsButtonCode(m_nPushedTrackingHitTest)) {
        SetPressedBit(m_nPushedTrackingHitTest, false);
        UpdateTabWnd(true);
    }
    m_bPushedTrackingCloseButton = false;
    m_nState &= ~stPushedTracking;
    m_nPushedTrackingButton = -1;
    m_nPushedTrackingHitTest = -1;
    // Released after the members are reset, because ReleaseCapture sends WM_CAPTURECHANGED at once
    // and its handler should find the press already over.
    if (bReleaseCapture && m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

bool CExtTabWnd::InActiveChain() const
{
    HWND hActive = ::GetActiveWindow();
    return IsSameActiveWindowChain(m_hWnd, hActive, true, true, false);
}

// Makes nHitTest the hovered target, repaints, and shows the tip when it is a strip button. Item
// tips are left to OnMouseMove, which knows the item text, so for an item this method just hides
// the old tip. False means that the strip is not in the active window chain and nothing was
// changed.
bool CExtTabWnd::HoverTrackingStart(int nHitTest)
{
    if (nHitTest == m_nHoverTrackingHitTest)
        return true;
    if (!InActiveChain())
        return false;
    m_nState |= stHoverTracking;
    m_nHoverTrackingHitTest = nHitTest;
    RepaintNow();
    // Without capture no move would arrive once the cursor leaves the window, and the highlight
    // would stay. OnMouseMove gives the capture back through HoverTrackingStop when the cursor is
    // over no button and no item.
    if (::GetCapture() != m_hWnd)
        ::SetCapture(m_hWnd);
    CExtPopupMenuTipWnd* pTip = GetMenuTipWnd();
    if (!AreTooltipsEnabled() || (pTip == nullptr && m_wndToolTip.GetSafeHwnd() == nullptr))
        return true;
    CString sText;
    if (IsButtonCode(nHitTest))
        sText = LoadButtonTip(nHitTest);
    if (!sText.IsEmpty()) {
        const CRect rc = GetButtonRect(nHitTest);
        // The menu tip is placed in screen coordinates, whereas the tool tip control takes the
        // rectangle in client coordinates of this window.
        if (pTip != nullptr) {
            CRect rcScreen = rc;
            ClientToScreen(&rcScreen);
            ShowMenuTip(pTip, rcScreen, sText);
        } else {
            SetToolTip(sText, rc);
        }
    } else {
        HideTips();
    }
    return true;
}

void CExtTabWnd::HoverTrackingStop(bool bReleaseCapture)
{
    // The index is cleared even when the state bit is already off, so the next HoverTrackingStart
    // cannot mistake a stale index for the current target and return early.
    m_nHoverTrackingHitTest = -1;
    if ((m_nState & stHoverTracking) == 0)
        return;
    m_nState &= ~stHoverTracking;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        if (bReleaseCapture && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

// Item close buttons react to the cursor, so strips that have them repaint on hover in any case.
// For the rest the paint manager decides.
bool CExtTabWnd::IsHoverRepaintNeeded()
{
    if ((GetTabWndStyleEx() & __ETWS_EX_CLOSE_ON_TABS) != 0)
        return true;
    return BridgePaintManager()->IsTabHoverRepaintNeeded(this, 0);
}

// ---- tips ---------------------------------------------------------------------------------

CString CExtTabWnd::LoadButtonTip(int nHitTest)
{
    // The resource string comes first and the English word is the fallback. Close and the tab list
    // have no fallback, so if their resource is missing the text stays empty and
    // HoverTrackingStart hides the tip instead of showing a blank one.
    UINT nID = 0;
    const char* strFallback = "";
    switch (nHitTest) {
    case __ETWH_BUTTON_LEFTUP: nID = 30052; strFallback = "Previous"; break;
    case __ETWH_BUTTON_RIGHTDOWN: nID = 30053; strFallback = "Next"; break;
    case __ETWH_BUTTON_HELP: nID = 30054; strFallback = "Help"; break;
    case __ETWH_BUTTON_CLOSE: nID = 30055; break;
    case __ETWH_BUTTON_TAB_LIST: nID = 30342; break;
    case __ETWH_BUTTON_SCROLL_HOME: nID = 30385; strFallback = "Home"; break;
    case __ETWH_BUTTON_SCROLL_END: nID = 30386; strFallback = "End"; break;
    default: return CString();
    }
    CString s;
    if (!g_ResourceManager->LoadStringDefault(s, nID) || s.IsEmpty())
        s = strFallback;
    return s;
}

// A tip may be on show in the menu tip window, in this strip's own tool tip control or through the
// framework, so the three are ended together. m_bToolAdded keeps DelTool from being called for a
// tool that was not added.
void CExtTabWnd::HideTips()
{
    if (CExtPopupMenuTipWnd* pTip = GetMenuTipWnd())
        pTip->Hide();
    if (m_wndToolTip.GetSafeHwnd() != nullptr && m_bToolAdded) {
        m_wndToolTip.DelTool(this, 1);
        m_bToolAdded = false;
    }
    CWnd::CancelToolTips();
}

void CExtTabWnd::SetToolTip(const CString& sText, const CRect& rc)
{
    // The control holds a single tool, with ID 1, for the entire strip. The old one is removed
    // first so that the text and rectangle are replaced and not added a second time.
    if (m_bToolAdded)
        m_wndToolTip.DelTool(this, 1);
    m_bToolAdded = m_wndToolTip.AddTool(this, sText, &rc, 1) != FALSE;
}

CExtPopupMenuTipWnd* CExtTabWnd::GetMenuTipWnd()
{
    return &CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
}

void CExtTabWnd::ShowMenuTip(CExtPopupMenuTipWnd* pTip, const CRect& rcScreen, LPCTSTR strText)
{
    if (pTip == nullptr)
        return;
    pTip->SetTipKind(6);
    pTip->SetText(strText);
    pTip->Show(this, rcScreen);
}

// ---- mouse moves --------------------------------------------------------------------------

void CExtTabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // DragLoop reads the moves from the queue itself, and a move that still gets here meanwhile
    // must not start hover tracking or a second drag.
    if (m_bInDragLoop || m_hWnd == nullptr)
        return;
    if ((m_nState & stPushedTracking) != 0) {
        // A negative target is a strip button, which cannot be dragged. When no pressed bit is
        // left and no scroll is pending, the press has nothing more to do and is cancelled.
        if (m_nPushedTrackingHitTest < 0) {
            HideTips();
            if (!AnyPressedBit() && m_nScrollPendingDistance == 0)
                ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            return;
        }
        const int nIndex = m_nPushedTrackingHitTest;
        // The drag begins when the cursor is more than 5 pixels from the press in either
        // direction: from x = 100, 105 is still a click and 106 is a drag. An origin of -1 means
        // no item press was recorded, and a press on a close button does not turn into a drag.
        if (m_ptStartDrag.x >= 0
            && (std::abs(point.x - m_ptStartDrag.x) > 5 || std::abs(point.y - m_ptStartDrag.y) > 5)
            && !m_bPushedTrackingCloseButton && OnStartDragItem(nIndex)) {
            if (!::IsWindow(m_hWnd))
                return;
            HideTips();
            DragLoop(nIndex);
        }
        return;
    }
    if (!InActiveChain())
        return;
    const int nHit = HitTest(point);
    if (IsButtonCode(nHit)) {
        if (nHit == m_nHoverTrackingHitTest || HoverTrackingStart(nHit))
            return;
    } else if (nHit < 0) {
        HoverTrackingStop(true);
        RepaintNow();
    } else if (nHit != m_nHoverTrackingHitTest) {
        if (!HoverTrackingStart(nHit) || IsHoverRepaintNeeded())
            RepaintNow();
    }
    if (nHit >= 0 && m_nVisibleItemCount > 0) {
        // Resting on an item for 200 ms selects it. Further moves over the same item do not
        // restart the timer, because its index is already stored, so the time counts from entering
        // the item and not from the last move.
        if ((GetTabWndStyle() & __ETWS_HOVER_FOCUS) != 0 && nHit != m_nHoverSelectIndex) {
            HoverSelectStart(-1);
            HoverSelectStart(nHit, 200);
            return;
        }
        CExtPopupMenuTipWnd* pTip = GetMenuTipWnd();
        if (AreTooltipsEnabled() && (pTip != nullptr || m_wndToolTip.GetSafeHwnd() != nullptr)) {
            TAB_ITEM_INFO* pItem = GetItemAt(nHit);
            CString sText = pItem->GetTooltipText();
            // An item without a tip text of its own shows its full caption, provided the layout
            // shrank the items and cut this one's text.
            if (sText.IsEmpty() && (m_nState & stItemsShrunk) != 0 && pItem->IsTextClipped())
                sText = pItem->GetText();
            if (!sText.IsEmpty()) {
                // The item where it is drawn: in the items area, moved back by the scroll
                // position.
                CRect rc = GetItemClientRect(nHit);
                if (pTip != nullptr) {
                    rc.InflateRect(4, 4);
                    ClientToScreen(&rc);
                    ShowMenuTip(pTip, rc, sText);
                } else {
                    SetToolTip(sText, rc);
                }
                return;
            }
        }
    }
    if (nHit < 0 || nHit != m_nHoverTrackingHitTest || !IsButtonCode(nHit))
        HideTips();
}

// Arms timer 2 for one item, or cancels it when nIndex is negative. At most one item waits at a
// time: the old timer is killed and the index cleared before the new item is checked, so a refused
// item leaves no selection pending.
bool CExtTabWnd::HoverSelectStart(int nIndex, UINT nPeriod)
{
    if (nIndex < 0) {
        if (m_nHoverSelectIndex >= 0 && m_hWnd != nullptr)
            ::KillTimer(m_hWnd, 2);
        m_nHoverSelectIndex = -1;
        return true;
    }
    if (m_nHoverSelectIndex >= 0 && m_hWnd != nullptr)
        ::KillTimer(m_hWnd, 2);
    m_nHoverSelectIndex = -1;
    const TAB_ITEM_INFO* pItem = GetItemAt(nIndex);
    if (m_nVisibleItemCount <= 0 || pItem == nullptr || !pItem->IsVisible() || m_hWnd == nullptr)
        return false;
    m_nHoverSelectIndex = nIndex;
    ::SetTimer(m_hWnd, 2, nPeriod, nullptr);
    return true;
}

// ---- scrolling and timers -----------------------------------------------------------------

void CExtTabWnd::ScrollStep(int nDelta, bool bSmooth)
{
    // Works in two ways. With bSmooth, nDelta gives just the direction; the distance is stored in
    // m_nScrollPendingDistance and timer 1 is started. Without it the position moves by nDelta
    // itself, clamped to 0 and m_nScrollMaxPos. OnTabTimer makes the second kind of call until the
    // stored distance is used up.
    if (!IsScrollingNeeded() || m_rcTabItemsArea.IsRectEmpty() || m_arrItems.empty() || m_nVisibleItemCount <= 0)
        return;
    const bool bPage = (GetTabWndStyle() & __ETWS_SCROLL_BY_PAGE) != 0;
    const int nBandLen = IsTabOrientationHorizontal() ? m_rcTabItemsArea.Width() : m_rcTabItemsArea.Height();
    if (nDelta < 0) {
        if (m_nScrollPos <= 0)
            return;
        if (!bSmooth) {
            m_nScrollPos = std::max(m_nScrollPos + nDelta, 0);
            UpdateTabWnd(true);
            return;
        }
        m_nScrollPendingDistance = bPage ? -nBandLen : -m_nScrollPos;
    } else {
        if (m_nScrollPos >= m_nScrollMaxPos)
            return;
        if (!bSmooth) {
            m_nScrollPos = std::min(m_nScrollPos + nDelta, m_nScrollMaxPos);
            UpdateTabWnd(true);
            return;
        }
        // With a band of 200, position 50 and a maximum of 500, paging sets 200 as the distance.
        // Otherwise it is 450, the entire way to the end, and the scroll goes on until the button
        // is let go.
        m_nScrollPendingDistance = bPage ? nBandLen : m_nScrollMaxPos - m_nScrollPos;
    }
    if (m_hWnd != nullptr)
        ::SetTimer(m_hWnd, 1, 20, nullptr);
}

void CExtTabWnd::OnTabTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == 1) {
        int d = m_nScrollPendingDistance;
        if (d != 0) {
            // Moves at most 10 pixels per tick. A distance of 25 goes in steps of 10, 10 and 5,
            // leaving 15, 5 and 0, and the third tick kills the timer. Negative distances run the
            // same way towards 0.
            const int nStep = std::max(-10, std::min(10, d));
            d = d > 0 ? std::max(0, d - 10) : std::min(0, d + 10);
            m_nScrollPendingDistance = d;
            ScrollStep(nStep, false);
        }
        if (m_nScrollPendingDistance == 0 && m_hWnd != nullptr)
            ::KillTimer(m_hWnd, 1);
        return;
    }
    ::KillTimer(m_hWnd, 2);
    // The index is taken and cleared first, so that the next move over the item can arm the timer
    // again.
    const int nCandidate = m_nHoverSelectIndex;
    m_nHoverSelectIndex = -1;
    const TAB_ITEM_INFO* pItem = GetItemAt(nCandidate);
    if (pItem == nullptr || nCandidate == m_nSelIndex || m_nVisibleItemCount <= 0 || !pItem->IsVisible())
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    // The cursor may have left in the 200 ms without a move being handled here, so its position is
    // looked up afresh and must still be on the same item.
    if (HitTest(pt) == nCandidate)
        SelectionSet(nCandidate, true, true);
}

// ---- the list of all tabs -----------------------------------------------------------------

void CExtTabWnd::ShowTabListMenu()
{
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return;
    if (!pPopup->CreatePopupMenu(m_hWnd)) {
        delete pPopup;
        return;
    }
    const bool bGrouped = (GetTabWndStyle() & __ETWS_GROUPED) != 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        TAB_ITEM_INFO* pItem = m_arrItems[static_cast<size_t>(i)];
        // Done before the visibility test, so a group whose first item is hidden is still set
        // apart from the one before it.
        if (bGrouped && i > 0 && pItem->IsGroupStart())
            pPopup->ItemInsert(0, -1);
        if (!pItem->IsVisible())
            continue;
        CExtCmdIcon icon;
        if (CExtCmdIcon* pIcon = OnQueryItemIcon(pItem))
            if (!pIcon->IsEmpty())
                icon.AssignFromCmdIcon(*pIcon);
        // The entries stand for items, not commands of the command manager.
        CExtPopupMenuWnd::MENUITEMDATA mi;
        mi.m_hWndCmdReceiver = m_hWnd;
        // The item index is carried in the command ID: item 3 gets 0xFFFF + 3 = 0x10002, and the
        // selection below subtracts the same base. Change both places together.
        mi.m_nCmdID = static_cast<UINT>(0xFFFF + i);
        mi.m_nItemIndex = pPopup->ItemGetCount();
        mi.SetText(pItem->GetText());
        mi.m_iconOwn = icon;
        mi.m_bNoCmdManager = true;
        mi.m_bChecked = i == m_nSelIndex;
        mi.m_bEnabled = pItem->IsEnabled();
        pPopup->ItemInsertData(-1, mi);
    }
    pPopup->SyncItems();
    CRect rcButton = m_rcBtnTabList;
    ClientToScreen(&rcButton);
    UINT nAlign = 4;
    switch (GetOrientation()) {
    case 1: nAlign = 6; break;
    case 2: nAlign = 1; break;
    case 3: nAlign = 3; break;
    default: break;
    }
    UINT nCmd = 0;
    // The strip can be destroyed while the menu is up. This copy of the handle is what can still
    // be tested afterwards without touching the object.
    HWND hWnd = m_hWnd;
    if (!pPopup->TrackPopupMenu(0xFA0u | nAlign, rcButton.left, rcButton.bottom, &rcButton, this,
                                reinterpret_cast<LPVOID>(&PaintTabListButtonForMenu), &nCmd))
        return;
    if (!::IsWindow(hWnd))
        return;
    // nCmd starts at 0, so a menu closed without a choice stays below the base and selects
    // nothing. The index is compared with the count again because items may have gone while the
    // menu was open.
    if (nCmd >= 0xFFFFu) {
        const int nIndex = static_cast<int>(nCmd - 0xFFFFu);
        if (nIndex < GetItemCount())
            SelectionSet(nIndex, true, true);
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---- access characters --------------------------------------------------------------------

int CExtTabWnd::FindItemByAccessChar(UINT nChar, int nStartAfter, bool bRestartAtZero) const
{
    if (nChar == '0')
        return -1;
    // The cast keeps the low 8 bits of nChar, the range that UpperChar handles. Comparing two
    // upper-case forms makes the search ignore case.
    const UINT nUpper = UpperChar(static_cast<BYTE>(nChar));
    if (nUpper == 0)
        return -1;
    const int nCount = GetItemCount();
    auto matches = [&](int i) {
        if (i == nStartAfter)
            return false;
        const TAB_ITEM_INFO* p = m_arrItems[static_cast<size_t>(i)];
        if (!p->IsVisible() || !p->IsEnabled())
            return false;
        const CString s = p->GetText();
        // The access character is the one right after the first '&': "&File" answers to F. A
        // caption without '&', or with '&' as its last character, has none.
        const int nAmp = s.Find('&');
        if (nAmp < 0 || nAmp + 1 >= s.GetLength())
            return false;
        const BYTE c = static_cast<BYTE>(s[nAmp + 1]);
        return UpperChar(c) == nUpper;
    };
    // The search starts behind nStartAfter and then wraps, so repeating a character steps through
    // the items that share it. With nStartAfter 2 and five items the order is 3, 4, 0, 1. Passing
    // -1 starts at item 0.
    int nStart = std::max(0, nStartAfter + 1);
    bool bFirstPass = true;
    if (nStart >= nCount) {
        if (bRestartAtZero)
            nStart = 0;
        else
            bFirstPass = false;
    }
    if (bFirstPass)
        for (int i = nStart; i < nCount; ++i)
            if (matches(i))
                return i;
    if (nStartAfter > 0)
        for (int i = 0; i < std::min(nStartAfter, nCount); ++i)
            if (matches(i))
                return i;
    return -1;
}

// ---- dragging -----------------------------------------------------------------------------

bool CExtTabWnd::OnStartDragItem(int nIndex)
{
    const TAB_ITEM_INFO* pItem = GetItemAt(nIndex);
    const DWORD dwStyle = GetTabWndStyle();
    if (pItem == nullptr || (dwStyle & __ETWS_ITEM_DRAGGING) == 0 || (dwStyle & __ETWS_GROUPED) != 0)
        return false;
    // Items that stand for windows of dynamic control bars are dragged by the bar's site
    // once the sites can drag document pages; until then every allowed item reorders.
    return true;
}

// Runs its own message loop until the button is released or something interrupts the drag. Without
// the marker style the item moves live under the cursor and nDragged follows it. With the marker
// style a line shows the drop position and the move is made once, after the loop. A true result
// means the loop ran, not that an item moved.
bool CExtTabWnd::DragLoop(int nIndex)
{
    if (m_bInDragLoop || m_hWnd == nullptr)
        return false;
    const DWORD dwStyleEx = GetTabWndStyleEx();
    const bool bMarker = (dwStyleEx & __ETWS_EX_ITEM_DRAGGING_MARKER) != 0;
    if (bMarker && (dwStyleEx & __ETWS_EX_ITEM_DRAGGING_IMAGE) != 0)
        return false;   // no floating item image in this build: the drag does not start
    const bool bHorz = IsTabOrientationHorizontal();
    HCURSOR hCursor = bMarker ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(30211)) : nullptr;
    int nDragged = nIndex;
    int nDropIndex = -1;
    HWND hWnd = m_hWnd;
    if (::GetCapture() != hWnd)
        ::SetCapture(hWnd);
    m_bInDragLoop = true;
    bool bScrollStarted = false;
    // Forgetting the drop index along with hiding the line means that a release at that moment
    // leaves the order unchanged.
    auto hideMarker = [&]() {
        if (m_hWndMarker != nullptr)
            ::ShowWindow(m_hWndMarker, SW_HIDE);
        nDropIndex = -1;
    };
    auto showMarker = [&](CRect rc) {
        if (bHorz)
            rc.InflateRect(1, 0);
        else
            rc.InflateRect(0, 1);
        ClientToScreen(&rc);
        // Created on first use and then moved about. WS_EX_NOACTIVATE keeps the popup from taking
        // the activation, and activation messages are among those that end the drag.
        if (m_hWndMarker == nullptr)
            m_hWndMarker = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "",
                                             WS_POPUP | SS_BLACKRECT, rc.left, rc.top, rc.Width(), rc.Height(),
                                             hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
        if (m_hWndMarker != nullptr)
            ::SetWindowPos(m_hWndMarker, HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOACTIVATE | SWP_SHOWWINDOW);
    };
    auto onMove = [&](CPoint pt) {
        if (hCursor != nullptr)
            ::SetCursor(hCursor);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        CRect rcClient;
        ::GetClientRect(hWnd, &rcClient);
        const int nAlong = bHorz ? pt.x : pt.y;
        const int nStart = bHorz ? rcClient.left : rcClient.top;
        const int nEnd = bHorz ? rcClient.right : rcClient.bottom;
        bScrollStarted = false;
        // Beyond either end of the window the strip scrolls towards the cursor. No drop target is
        // worked out while it moves, since the items are sliding past, and coming back inside
        // stops the scroll at once.
        if (nAlong < nStart || nAlong >= nEnd) {
            if (m_nScrollPendingDistance == 0) {
                ScrollStep(nAlong < nStart ? -1 : +1, true);
                bScrollStarted = m_nScrollPendingDistance != 0;
            }
            if (bScrollStarted || m_nScrollPendingDistance != 0) {
                if (bMarker)
                    hideMarker();
                return;
            }
        } else if (m_nScrollPendingDistance != 0) {
            ::KillTimer(hWnd, 1);
            m_nScrollPendingDistance = 0;
        }
        const int nTarget = HitTest(pt);
        if (!bMarker) {
            if (nTarget < 0 || nTarget == nDragged)
                return;
            // Prevents flicker between items of unequal length. Drag A (0 to 40) onto B (40 to
            // 140) at x = 45: B now lies at 0 to 100, so the cursor is over B again and the next
            // move would swap them back. While the cursor stays inside B's old place, a swap with
            // a neighbour is held off.
            if (!m_rcLastMovedItem.IsRectEmpty() && m_rcLastMovedItem.PtInRect(pt) && std::abs(nTarget - nDragged) < 2)
                return;
            int nBefore = 0, nAfter = 0, nAcross = 0;
            GetItemsAreaMargins(nBefore, nAfter, nAcross);
            // Taken before MoveItem changes the layout. The rectangle is then shifted by the
            // leading margin and the scroll position, because it is compared with client points.
            m_rcLastMovedItem = m_arrItems[static_cast<size_t>(nTarget)]->m_rcItem;
            if (bHorz)
                m_rcLastMovedItem.OffsetRect(nBefore - m_nScrollPos, 0);
            else
                m_rcLastMovedItem.OffsetRect(0, nBefore - m_nScrollPos);
            if (MoveItem(nDragged, nTarget, true)) {
                nDragged = nTarget;
                SelectionSet(nTarget, false, false);
            } else {
                // The order did not change, so the old rectangle must not hold off the next
                // attempt.
                m_rcLastMovedItem.SetRectEmpty();
            }
            return;
        }
        if (nTarget < 0 || nTarget == nDragged) {
            hideMarker();
            return;
        }
        const CRect rcTarget = GetItemClientRect(nTarget);
        // The half of the item under the cursor picks the side: from the middle on the drop goes
        // behind it, before the middle in front of it.
        const int nMid = bHorz ? rcTarget.CenterPoint().x : rcTarget.CenterPoint().y;
        int nNewDrop;
        CRect rcMarker = rcTarget;
        if (nAlong >= nMid) {
            // Dropping behind the left neighbour would put the item where it already is, so no
            // marker is offered. The other half has the matching test for the right neighbour.
            if (nDragged == nTarget + 1) {
                hideMarker();
                return;
            }
            nNewDrop = nTarget + 1;
            if (bHorz)
                rcMarker.left = rcMarker.right;
            else
                rcMarker.top = rcMarker.bottom;
        } else {
            if (nTarget == nDragged + 1) {
                hideMarker();
                return;
            }
            nNewDrop = nTarget;
            if (bHorz)
                rcMarker.right = rcMarker.left;
            else
                rcMarker.bottom = rcMarker.top;
        }
        // The second half of item 1 and the first half of item 2 both give drop index 2 and the
        // same edge, so the marker is not moved again between them.
        if (nNewDrop != nDropIndex) {
            nDropIndex = nNewDrop;
            showMarker(rcMarker);
        }
    };
    // The wait ends after 50 ms even without input, so the window check in the loop condition is
    // repeated regularly.
    for (bool bRun = true; bRun && ::IsWindow(hWnd);) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG msg;
        // Messages are looked at without being removed, so that their kind can be decided first
        // and WM_QUIT can stay in the queue.
        while (bRun && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!::IsWindow(hWnd)) {
                bRun = false;
                break;
            }
            const UINT m = msg.message;
            if (m == WM_SETCURSOR && hCursor != nullptr) {
                ::PeekMessageA(&msg, msg.hwnd, m, m, PM_REMOVE);
                ::SetCursor(hCursor);
                continue;
            }
            if (m == WM_MOUSEMOVE) {
                ::PeekMessageA(&msg, msg.hwnd, m, m, PM_REMOVE);
                // Captured moves can have negative coordinates, left of or above the strip. The
                // casts to short keep the sign that LOWORD and HIWORD drop.
                CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                if (msg.hwnd != hWnd)
                    ::MapWindowPoints(msg.hwnd, hWnd, &pt, 1);
                onMove(pt);
                continue;
            }
            // Decided before dispatch, while msg still holds the message. The message is then
            // delivered as usual, so the button release also reaches the normal handlers, and the
            // loop ends afterwards.
            const bool bEnds = m == WM_SYSCOLORCHANGE || m == WM_SETTINGCHANGE || m == WM_ACTIVATEAPP
                || m == WM_CANCELMODE || m == WM_CONTEXTMENU || (m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK)
                || m == WM_LBUTTONUP || (m >= WM_RBUTTONDOWN && m <= WM_MOUSEWHEEL)
                || (m == WM_CAPTURECHANGED && reinterpret_cast<HWND>(msg.lParam) != hWnd);
            if (m == WM_QUIT) {
                // Left in the queue for the program's own loop.
                bRun = false;
                break;
            }
            // The message looked at goes on as usual, and only that one: a paint or timer
            // message waits behind mouse input that arrives meanwhile, and a move taken by
            // the ordinary pump would be lost to the drag.
            if (!::PeekMessageA(&msg, msg.hwnd, m, m, PM_REMOVE) && !::PeekMessageA(&msg, nullptr, m, m, PM_REMOVE))
                continue;
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            // A handler may have destroyed the window or given the capture away. Without capture
            // the release could go to another window and the loop would not see it.
            if (bEnds || !::IsWindow(hWnd) || ::GetCapture() != hWnd)
                bRun = false;
        }
    }
    if (m_hWndMarker != nullptr) {
        ::DestroyWindow(m_hWndMarker);
        m_hWndMarker = nullptr;
    }
    if (::IsWindow(hWnd)) {
        if (bMarker && nDropIndex >= 0) {
            // The drop index counts the dragged item in its old place. Taking that item out moves
            // the later ones down by one: item 1 dropped at 4 ends at index 3, while item 3
            // dropped at 1 stays at 1. The corrected value is used for the selection further down
            // too.
            if (nDropIndex > nDragged)
                --nDropIndex;
            MoveItem(nDragged, nDropIndex, false);
        }
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
        m_nPushedTrackingHitTest = -1;
        m_nScrollPendingDistance = 0;
        m_rcLastMovedItem.SetRectEmpty();
        ::KillTimer(hWnd, 1);
        // Item rectangles still describe the order before the drop, so the layout is marked stale
        // and redone before the selection is set.
        m_nState |= stLayoutOutOfDate;
        UpdateTabWnd(true);
        if (bMarker && nDropIndex >= 0)
            SelectionSet(std::min(nDropIndex, GetItemCount() - 1), false, false);
        m_bInDragLoop = false;
    }
    return true;
}
