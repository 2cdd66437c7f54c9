// The tab strip of an MDI frame: one item per MDI child window (the item's value is the
// child's handle). The strip follows the children's titles, icons, visibility and
// closability, activates a child from its tab, closes the active child from its Close
// button and frames the MDI client window, which it hooks. CExtTMWI gives the behaviour to
// any tab strip class; CExtTabMdiWnd is the plain one, CExtTabMdiOneNoteWnd the one-note one.
#pragma once

#include <framework/framework.h>
#include <framework/frame.h>

#include "CExtTabWnd.h"
#include "ExtHookSink.h"
#include "ExtMemoryDC.h"

// What the MDI tab strips share that does not depend on the strip class.
namespace ExtMdiTabs {
// The MDI client of a frame: the frame's own when it is an MDI frame, else the first
// child of the window whose class name contains "mdiclient".
HWND FindMdiClient(HWND hWndParent);
// The active MDI child of a frame or client, or null.
HWND GetActiveChild(HWND hWndParent, HWND hWndMdiClient);
// Whether the child's system menu leaves Close enabled (true without a system menu).
bool IsChildClosable(HWND hWndChild);
// The child's icon (small, big, class small, class icon) copied at 16 x 16 into the icon.
bool QueryChildIcon(HWND hWndChild, CExtCmdIcon& icon);
// The child's title: for a frame its active document's title (else its own) with
// ":<window number>" when above 0; else the window text.
CString QueryChildText(HWND hWndChild);
// Whether the frame shows a print preview or holds an active in-place item.
bool IsFrameBusy(HWND hWndFrame);
// The window and client rectangles in window coordinates; false when there is no ring.
bool GetNcRects(HWND hWnd, CRect& rcWnd, CRect& rcClient);
// The non-client ring of the strip (every side loses 2 pixels but the one that faces the
// MDI client) and its frame.
void CalcStripNcRect(RECT& rc, int nOrientation);
void PaintStripNcArea(CWnd* pTab, CExtPaintManager* pPM, int nOrientation);
// The MDI client's ring: the margins and 2 pixels on every side but the strip's.
void CalcClientNcRect(RECT& rc, int nStripOrientation, bool bStripVisible, const RECT& rcMargins,
                      const RECT& rcMarginsEx);
// Whether a frame of the window's parent chain is hooked for in-place activation.
bool IsInPlaceFrameHooked(HWND hWnd);
// The strip's context menu at a screen point: offered to the frame as menu kind 7; a menu
// the frame filled is tracked with the frame focused and its pending layout handled first.
void TrackStripContextMenu(CExtTabWnd* pTab, HWND hWndFrame, CPoint ptScreen);
// The frame layout's query whether a child changes the layout: the MDI strips answer that
// they do not (record of kind 1 from a frame).
UINT QueryRepositionMessage();
void MarkRepositionQuery(bool bReflect, WPARAM wParam);
} // namespace ExtMdiTabs

// Mixes MDI behaviour into a tab strip class T and hooks the MDI client. Two flows meet here. From
// the client, hooked messages change items at once or post a timer message that runs
// SyncWithMdiChildren, which compares all items with the child windows. From the user, a new
// selection activates the child and the buttons post system commands to it. m_bInMdiSync separates
// the flows: while it is set, item changes come from the client and must not be sent back to it.
// Item text and icon are not stored but read from the child on request.
template <class T>
class CExtTMWI : public T, public CExtHookSink
{
public:
    using TAB_ITEM_INFO = typename T::TAB_ITEM_INFO;

    CExtTMWI() : CExtHookSink(true)
    {
        // Lets the strip answer the layout query in WindowProc; with this false,
        // MarkRepositionQuery leaves the record alone.
        this->m_bReflectQueryRepositionCalcEffect = true;
        ::SetRectEmpty(&m_rcMdiClientMargins);
        ::SetRectEmpty(&m_rcMdiClientMarginsEx);
    }

    bool IsMdiTabWindow() const override { return true; }

    // ---- own virtual operations ----
    virtual HWND GetParentFrameHwnd() const
    {
        HWND hParent = this->m_hWnd != nullptr ? ::GetParent(this->m_hWnd) : nullptr;
        // Null also when the parent has no permanent framework object; SyncWithMdiChildren then
        // changes no items. FindMdiClient has no such condition and works from the bare parent
        // handle.
        return hParent != nullptr && CWnd::FromHandlePermanent(hParent) != nullptr ? hParent : nullptr;
    }
    virtual HWND FindMdiClient() const
    {
        return this->m_hWnd != nullptr ? ExtMdiTabs::FindMdiClient(::GetParent(this->m_hWnd)) : nullptr;
    }
    // Returns false only while the start delay runs, which keeps the timer alive; true means that
    // the timer can stop, even if there was nothing to do.
    virtual bool SyncWithMdiChildren();
    // Brings visibility, frame layout and tab layout in line with the present items. It does not
    // look at the child windows; that is the work of SyncWithMdiChildren.
    virtual bool UpdateMdiTabs();
    // With the defaults, items of hidden children are skipped. Callers that must not miss an item,
    // such as the sync, pass true for both flags.
    virtual int FindItemByHwnd(HWND hWnd, int nStartAfter = -1, bool bVisible = true, bool bInvisible = false) const
    {
        return this->FindItemByLParam(reinterpret_cast<LPARAM>(hWnd), nStartAfter, bVisible, bInvisible);
    }
    // Called during each size calculation of the client, just before the margins are read; an
    // override sets m_rcMdiClientMarginsEx here.
    virtual void AdjustMdiClientNcMargins() {}
    // Called with the face colour already filled in and before the tab frame is drawn, so an
    // override may cover all of rcPaint. Here the paint manager draws the border.
    virtual void PaintMdiClientNcArea(CDC& dc, const CRect& rcPaint, const CRect& rcClient, const CRect& rcInner,
                                      LPARAM lExtra)
    {
        this->BridgePaintManager()->PaintMdiClientBorder(dc, rcPaint, rcClient, rcInner, lExtra, this, 0);
    }

    BOOL Create(CWnd* pParentWnd, const RECT& rc = CRect(0, 0, 0, 0), UINT nDlgCtrlID = 0xFFFF,
                DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                DWORD dwTabStyle = __ETWS_ORIENT_TOP, CCreateContext* pContext = nullptr) override
    {
        // The children are not read during creation: timer 3 ticks every 10 ms and the first ticks
        // only count up from this zero.
        m_nSyncDelayCounter = 0;
        if (!T::Create(pParentWnd, rc, nDlgCtrlID, dwWindowStyle, dwTabStyle, pContext))
            return FALSE;
        HWND hClient = FindMdiClient();
        // Without a client the strip still exists, but has neither hook nor timer.
        if (hClient == nullptr)
            return TRUE;
        if (!this->IsHookedWindow(hClient)) {
            if (!this->SetupWindowHook(hClient, false, true))
                return FALSE;
            // Kept only when this call set the hook; WM_DESTROY uses the handle to remove it.
            m_hWndMdiClient = hClient;
        }
        ::SetTimer(this->m_hWnd, 3, 10, nullptr);
        return TRUE;
    }

    // The item of an MDI child: its state mirrors the child's.
    void OnQueryItemStyle(const TAB_ITEM_INFO* pItem, DWORD& dwStyle) const override
    {
        T::OnQueryItemStyle(pItem, dwStyle);
        HWND hChild = pItem != nullptr ? reinterpret_cast<HWND>(pItem->LParamGet()) : nullptr;
        // An item can outlive its window until the next sync, so the handle is tested and the base
        // class's style stands.
        if (hChild == nullptr || !::IsWindow(hChild))
            return;
        const DWORD dwChild = static_cast<DWORD>(::GetWindowLongA(hChild, GWL_STYLE));
        if ((dwChild & WS_VISIBLE) == 0)
            dwStyle |= __ETWI_INVISIBLE;
        if ((dwChild & WS_DISABLED) != 0)
            dwStyle |= __ETWI_DISABLED;
        else
            dwStyle &= ~__ETWI_DISABLED;
    }
    CExtCmdIcon* OnQueryItemIcon(const TAB_ITEM_INFO* pItem) const override
    {
        HWND hChild = pItem != nullptr ? reinterpret_cast<HWND>(pItem->LParamGet()) : nullptr;
        if (hChild == nullptr || !::IsWindow(hChild))
            return nullptr;
        if (!ExtMdiTabs::QueryChildIcon(hChild, m_iconMdiChild))
            return nullptr;
        // The one icon object serves all items and the next query overwrites it, so a caller must
        // use the result before asking again.
        return &m_iconMdiChild;
    }
    const CString* OnQueryItemText(const TAB_ITEM_INFO* pItem) const override
    {
        // One string is shared by all strips of the same T. The returned pointer stays valid, but
        // its text changes with the next query.
        static CString g_sItemText;
        HWND hChild = pItem != nullptr ? reinterpret_cast<HWND>(pItem->LParamGet()) : nullptr;
        if (hChild == nullptr || !::IsWindow(hChild))
            return nullptr;
        g_sItemText = ExtMdiTabs::QueryChildText(hChild);
        return &g_sItemText;
    }

    bool OnSelectionChange(int nOld, int nNew, bool bPreTest) override
    {
        if (IsCustomizeMode())
            return false;
        const bool bResult = T::OnSelectionChange(nOld, nNew, bPreTest);
        HWND hClient = FindMdiClient();
        // Only a real user or program selection reaches the child. During a sync the client is
        // already the source of the change, in a drag the order is still moving, and a pre-test
        // has not selected anything yet.
        if (nNew >= 0 && nNew < this->GetItemCount() && !m_bInMdiSync && !this->IsInDragLoop() && !bPreTest
            && hClient != nullptr) {
            HWND hChild = reinterpret_cast<HWND>(this->GetItemLParam(nNew));
            if (hChild != nullptr && ::IsWindow(hChild)) {
                // No flicker of the client while the children change places.
                ::SendMessageA(hClient, WM_SETREDRAW, FALSE, 0);
                // Skipping a child that is already active avoids a needless activation. Otherwise
                // the message passes this object's own hook, which sets m_bInMdiSync and so ends
                // the round trip there.
                if (ExtMdiTabs::GetActiveChild(::GetParent(this->m_hWnd), hClient) != hChild)
                    ::SendMessageA(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild), 0);
                ::SendMessageA(hClient, WM_SETREDRAW, TRUE, 0);
                ::RedrawWindow(hClient, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            }
        }
        // The client's ring may depend on the selected item, as with the one-note strip's colour.
        // SWP_FRAMECHANGED makes the client compute and paint its non-client area again without
        // moving.
        if (hClient != nullptr)
            ::SetWindowPos(hClient, nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE
                               | SWP_NOCOPYBITS);
        return bResult;
    }
    void OnItemInserted(int nIndex, TAB_ITEM_INFO* pItem) override
    {
        T::OnItemInserted(nIndex, pItem);
        // The first item makes an empty strip appear. Later ones need no visibility update, and a
        // sync makes its own at the end.
        if (this->GetItemCount() == 1 && !m_bInMdiSync && !this->IsInDragLoop())
            UpdateMdiTabs();
    }
    void OnItemsRemoving(int nIndex, int nCount, bool bBefore) override
    {
        T::OnItemsRemoving(nIndex, nCount, bBefore);
        // The count is tested after the removal, so that the strip hides once its last item has
        // gone.
        if (!bBefore && this->GetItemCount() == 0 && !m_bInMdiSync && !this->IsInDragLoop())
            UpdateMdiTabs();
    }
    void OnRemovingAllItems(bool bBefore) override
    {
        T::OnRemovingAllItems(bBefore);
        if (!bBefore && !m_bInMdiSync && !this->IsInDragLoop())
            UpdateMdiTabs();
    }
    void AdjustVisibility() override;
    bool OnClickedButton(int nHitTest, bool bPressed, int nButton, UINT nFlags) override
    {
        // Only button 1 operates the strip's buttons; others are refused before the base class
        // sees them.
        if (nButton != 1 || IsCustomizeMode())
            return false;
        const bool bResult = T::OnClickedButton(nHitTest, bPressed, nButton, nFlags);
        // The command goes out on release, not on press. The window is tested again because the
        // base class's handling may have destroyed it.
        if (bPressed || this->m_hWnd == nullptr || !::IsWindow(this->m_hWnd))
            return bResult;
        const DWORD dwStyle = this->GetTabWndStyle();
        if (nHitTest == __ETWH_BUTTON_CLOSE && (dwStyle & __ETWS_ENABLED_BTN_CLOSE) != 0)
            PostChildCommand(this->SelectionGet(), SC_CLOSE);
        else if (nHitTest == __ETWH_BUTTON_HELP && (dwStyle & __ETWS_ENABLED_BTN_HELP) != 0)
            PostChildCommand(this->SelectionGet(), SC_CONTEXTHELP);
        return bResult;
    }
    bool OnClickedItem(int nIndex, bool bPressed, int nButton, UINT nFlags) override
    {
        if (nButton != 1 || IsCustomizeMode())
            return false;
        return T::OnClickedItem(nIndex, bPressed, nButton, nFlags);
    }
    // The close button of an item closes that item's child (the item under the press is the
    // selected one by then).
    void OnClickedItemCloseButton(int nIndex) override
    {
        // The style bit follows the Close state of the active child, as set by the last sync.
        if ((this->GetTabWndStyle() & __ETWS_ENABLED_BTN_CLOSE) != 0)
            PostChildCommand(nIndex, SC_CLOSE);
    }
    bool PushedTrackingStart(int nButton, int nHitTest) override
    {
        return !IsCustomizeMode() && T::PushedTrackingStart(nButton, nHitTest);
    }
    bool HoverTrackingStart(int nHitTest) override
    {
        return !IsCustomizeMode() && T::HoverTrackingStart(nHitTest);
    }

    // ---- the MDI client's messages ----
    bool DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                               LPARAM& lParam) override;

    HWND GetHookedMdiClient() const { return m_hWndMdiClient; }
    bool IsInMdiSync() const { return m_bInMdiSync; }

    // Mutable because the const icon query fills it.
    mutable CExtCmdIcon m_iconMdiChild;
    // Set while items are changed to match the client. It stops OnSelectionChange from activating
    // a child, the insert and remove handlers from updating the strip each time, and a sync from
    // starting inside another.
    bool m_bInMdiSync = false;
    int m_nSyncDelayCounter = 0;
    // Number of sync requests that are only counted after creation. With 2, the first and second
    // return false and the third does the work; later requests run at once, as the counter stays
    // at 2 until the window is destroyed or created again.
    int m_nSyncDelay = 2;
    // Outer margins of the client, zero from the constructor. The ring and the tab frame are
    // painted inside them.
    RECT m_rcMdiClientMargins;
    // Inner margins between the tab frame and the client area, refreshed by
    // AdjustMdiClientNcMargins.
    RECT m_rcMdiClientMarginsEx;

protected:
    // No customize site serves the tab strips.
    bool IsCustomizeMode() const { return false; }
    // Both messages are posted, so the strip finishes its click handling before the child reacts.
    // That matters for SC_CLOSE, which can remove the very item that was clicked. WM_CANCELMODE is
    // posted first to end any tracking in the strip.
    void PostChildCommand(int nIndex, UINT nCommand)
    {
        HWND hChild = reinterpret_cast<HWND>(this->GetItemLParam(nIndex));
        if (nIndex < 0 || hChild == nullptr || !::IsWindow(hChild))
            return;
        POINT pt{0, 0};
        ::GetCursorPos(&pt);
        ::PostMessageA(this->m_hWnd, WM_CANCELMODE, 0, 0);
        ::PostMessageA(hChild, WM_SYSCOMMAND, nCommand, MAKELPARAM(pt.x, pt.y));
    }
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    // The client this object hooked, or null. It saves searching for the client again during
    // destruction.
    HWND m_hWndMdiClient = nullptr;
};

template <class T>
bool CExtTMWI<T>::SyncWithMdiChildren()
{
    if (m_nSyncDelayCounter < m_nSyncDelay) {
        ++m_nSyncDelayCounter;
        return false;
    }
    // Counts as done, so a timer tick that falls into a running sync or a drag does not repeat.
    if (m_bInMdiSync || this->IsInDragLoop())
        return true;
    m_bInMdiSync = true;
    HWND hFrame = GetParentFrameHwnd();
    HWND hClient = FindMdiClient();
    HWND hActive = hFrame != nullptr && hClient != nullptr ? ExtMdiTabs::GetActiveChild(hFrame, hClient) : nullptr;
    // Null also covers a missing frame or client, in which case the items are left as they are.
    if (hActive == nullptr) {
        m_bInMdiSync = false;
        if (hFrame != nullptr && hClient != nullptr) {
            // No child any more: items of destroyed children go, the strip hides.
            for (int i = this->GetItemCount() - 1; i >= 0; --i)
                if (!::IsWindow(reinterpret_cast<HWND>(this->GetItemLParam(i))))
                    this->RemoveItems(i, 1, false);
            UpdateMdiTabs();
        }
        return true;
    }
    const bool bClosable = ExtMdiTabs::IsChildClosable(hActive);
    if (bClosable)
        this->m_dwTabWndStyle |= __ETWS_ENABLED_BTN_CLOSE;
    else
        this->m_dwTabWndStyle &= ~__ETWS_ENABLED_BTN_CLOSE;
    // Starting from the first sibling visits all children of the client, whichever is active.
    for (HWND hChild = ::GetWindow(hActive, GW_HWNDFIRST); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // Hidden items must be found too, or a hidden child would get a second item at each sync.
        const int nItem = FindItemByHwnd(hChild, -1, true, true);
        if (nItem < 0) {
            // Text and icon stay empty because the query overrides read them from the child. The
            // item goes to the end, which is why the last index is selected below.
            this->InsertItem(nullptr, static_cast<const CExtCmdIcon*>(nullptr), 0, -1,
                             reinterpret_cast<LPARAM>(hChild));
            if (hChild == hActive)
                this->SelectionSet(this->GetItemCount() - 1, true, false);
        } else if (hChild == hActive) {
            this->SelectionSet(nItem, true, false);
        }
    }
    // The index moves on only when an item stays, since a removal shifts the next item into the
    // same place.
    for (int i = 0; i < this->GetItemCount();) {
        TAB_ITEM_INFO* pItem = this->GetItemAt(i);
        HWND hChild = reinterpret_cast<HWND>(pItem->LParamGet());
        if (!::IsWindow(hChild)) {
            this->RemoveItems(i, 1, false);
            continue;
        }
        // Only the active child's Close state was read above, so the other items keep the style
        // from the time they were last active.
        if (hChild == hActive)
            pItem->ModifyStyleEx(__ETWI_EX_NO_CLOSE_ON_TAB, bClosable ? 0 : __ETWI_EX_NO_CLOSE_ON_TAB);
        pItem->VisibleSet((::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE) != 0);
        ++i;
    }
    // Cleared before the update, so that the strip is laid out once for all changes and later
    // selections reach the children again.
    m_bInMdiSync = false;
    const bool bResult = UpdateMdiTabs();
    if (this->m_hWnd != nullptr)
        ::InvalidateRect(this->m_hWnd, nullptr, TRUE);
    return bResult;
}

template <class T>
bool CExtTMWI<T>::UpdateMdiTabs()
{
    if (this->m_hWnd == nullptr || !::IsWindow(this->m_hWnd))
        return true;
    const bool bWasVisible = ::IsWindowVisible(this->m_hWnd) != FALSE;
    AdjustVisibility();
    const bool bVisible = ::IsWindowVisible(this->m_hWnd) != FALSE;
    // Only a real change of visibility asks the frame for a new layout, because only then does the
    // space left for the client change.
    if (bWasVisible != bVisible) {
        if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(GetParentFrameHwnd())))
            pFrame->DelayRecalcLayout(TRUE);
    }
    // The layout is marked stale in any case, as titles or item states may have changed without
    // the strip appearing or hiding.
    this->m_nState |= T::stLayoutOutOfDate;
    if (this->RecalcLayout())
        this->RepaintNow();
    return true;
}

template <class T>
void CExtTMWI<T>::AdjustVisibility()
{
    HWND hWnd = this->m_hWnd;
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    // Hides the strip with no items, with none visible, or during print preview.
    const bool bHide = this->GetItemCount() == 0 || this->GetVisibleItemCount() == 0
        || ExtMdiTabs::IsFrameBusy(GetParentFrameHwnd());
    if (bHide) {
        // The window's own style bit is tested rather than IsWindowVisible, which would also
        // report false under a hidden parent.
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0)
            ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE
                               | SWP_NOSENDCHANGING);
        // No item is on show, so the range of visible items is emptied.
        this->m_nVisibleFirst = this->m_nVisibleLast = -1;
        return;
    }
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) == 0) {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The client's ring has no side towards a visible strip, so the client must compute its
        // non-client area again once the strip appears.
        if (HWND hClient = FindMdiClient())
            ::SetWindowPos(hClient, nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

template <class T>
LRESULT CExtTMWI<T>::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The test against 0 keeps WM_NULL from being taken for the query when the message has no
    // number.
    if (nMsg == ExtMdiTabs::QueryRepositionMessage() && nMsg != 0) {
        ExtMdiTabs::MarkRepositionQuery(this->m_bReflectQueryRepositionCalcEffect, wParam);
        return 0;
    }
    switch (nMsg) {
    case WM_WINDOWPOSCHANGING:
        // Makes Windows send WM_NCCALCSIZE even when the size stays the same, so a change of
        // orientation or visibility reaches the ring.
        if (lParam != 0)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_FRAMECHANGED;
        break;
    case WM_NCCALCSIZE:
        if (::IsWindowVisible(this->m_hWnd) && lParam != 0) {
            // With wParam set, lParam points to a parameter block whose first rectangle is the new
            // window rectangle; otherwise it points to the rectangle itself. Either one is turned
            // into the client rectangle in place.
            RECT& rc = wParam != 0 ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                   : *reinterpret_cast<RECT*>(lParam);
            ExtMdiTabs::CalcStripNcRect(rc, this->GetOrientation());
            return 0;
        }
        break;
    case WM_NCPAINT:
        ExtMdiTabs::PaintStripNcArea(this, this->BridgePaintManager(), this->GetOrientation());
        return 0;
    case WM_CONTEXTMENU: {
        if (IsCustomizeMode() || ExtMdiTabs::IsInPlaceFrameHooked(this->m_hWnd))
            return 0;
        // The words are signed: on a monitor left of the primary one, 0xFFF6 must be read as -10,
        // not 65526.
        const CPoint ptScreen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CPoint ptClient = ptScreen;
        ::ScreenToClient(this->m_hWnd, &ptClient);
        const int nHit = this->HitTest(ptClient);
        // The tab under the pointer is selected first, which also activates its child, so the menu
        // applies to the window that was clicked.
        if (nHit >= 0)
            this->SelectionSet(nHit, true, true);
        HWND hFrame = GetParentFrameHwnd();
        ExtMdiTabs::TrackStripContextMenu(this, hFrame != nullptr ? hFrame : ::GetParent(this->m_hWnd), ptScreen);
        return 0;
    }
    case WM_TIMER:
        if (wParam == 3) {
            // This serves both the start timer and the messages the hook posts. Ending the timer
            // when none runs has no effect.
            if (m_bInMdiSync || SyncWithMdiChildren())
                ::KillTimer(this->m_hWnd, 3);
            return 0;
        }
        break;
    case WM_DESTROY:
        ::KillTimer(this->m_hWnd, 3);
        // The hook must go while this object still has its window. The counter is reset so that a
        // strip created again waits as before.
        if (m_hWndMdiClient != nullptr && this->IsHookedWindow(m_hWndMdiClient))
            this->SetupWindowHook(m_hWndMdiClient, true);
        m_hWndMdiClient = nullptr;
        m_nSyncDelayCounter = 0;
        break;
    default:
        break;
    }
    return T::WindowProc(nMsg, wParam, lParam);
}

template <class T>
bool CExtTMWI<T>::DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                                        LPARAM& lParam)
{
    HWND hTab = this->m_hWnd;
    // Without a strip window the client gets its messages as if there were no strip.
    if (hTab == nullptr || !::IsWindow(hTab))
        return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
    const bool bStripVisible = ::IsWindowVisible(hTab) != FALSE;
    switch (nMessage) {
    case WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_FRAMECHANGED;
        break;
    case WM_NCCALCSIZE:
        if (lParam != 0) {
            // The margins are refreshed first, since they depend on the strip's visibility and
            // orientation at this moment. The result replaces the client's own calculation, so
            // returning true ends the handling.
            AdjustMdiClientNcMargins();
            RECT& rc = wParam != 0 ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                   : *reinterpret_cast<RECT*>(lParam);
            ExtMdiTabs::CalcClientNcRect(rc, this->GetOrientation(), bStripVisible, m_rcMdiClientMargins,
                                         m_rcMdiClientMarginsEx);
            lResult = 0;
            return true;
        }
        break;
    case WM_NCPAINT: {
        CRect rcWnd, rcClient;
        // With no ring there is nothing to paint, and the message takes its normal way.
        if (!ExtMdiTabs::GetNcRects(hWndHooked, rcWnd, rcClient))
            break;
        HDC hDC = ::GetWindowDC(hWndHooked);
        if (hDC == nullptr)
            break;
        {
            CDC& dcWnd = *CDC::FromHandle(hDC);
            // Keeps the ring's fill off the child windows inside the client area.
            dcWnd.ExcludeClipRect(&rcClient);
            CExtMemoryDC dc(&dcWnd, &rcWnd);
            CRect rcPaint = rcWnd;
            rcPaint.DeflateRect(m_rcMdiClientMargins.left, m_rcMdiClientMargins.top, m_rcMdiClientMargins.right,
                                m_rcMdiClientMargins.bottom);
            CExtPaintManager* pPM = this->BridgePaintManager();
            dc.FillSolidRect(&rcPaint, pPM->LookupColor(COLOR_3DFACE, this, 0));
            // An override is called only if some ring is left inside the outer margins.
            if (rcPaint != rcClient) {
                CRect rcInner = rcPaint;
                rcInner.DeflateRect(m_rcMdiClientMarginsEx.left, m_rcMdiClientMarginsEx.top,
                                    m_rcMdiClientMarginsEx.right, m_rcMdiClientMarginsEx.bottom);
                PaintMdiClientNcArea(dc, rcPaint, rcClient, rcInner, 0);
            }
            CRect rcFrame = rcPaint;
            // The frame's edge towards a visible strip is moved 2 pixels out, where it is clipped.
            // The strip does the same on its side, so one frame seems to run around both.
            if (bStripVisible) {
                switch (this->GetOrientation()) {
                case 0: rcFrame.top -= 2; break;
                case 1: rcFrame.bottom += 2; break;
                case 2: rcFrame.left -= 2; break;
                default: rcFrame.right += 2; break;
                }
            }
            pPM->PaintTabNcAreaFrame(dc, rcFrame, this, 0);
        }
        ::ReleaseDC(hWndHooked, hDC);
        lResult = 0;
        return true;
    }
    case WM_MDIDESTROY: {
        const int nItem = FindItemByHwnd(reinterpret_cast<HWND>(wParam), -1, true, true);
        if (nItem >= 0) {
            // The item goes before its window does. The flag keeps the selection change that may
            // follow from activating another child while the client is still closing this one.
            m_bInMdiSync = true;
            this->RemoveItems(nItem, 1, false);
            m_bInMdiSync = false;
        }
        ::PostMessageA(hTab, WM_TIMER, 3, 0);
        break;
    }
    case WM_MDICREATE:
    // Posted rather than synced here, because the client has not handled the message yet and a new
    // child would not be found.
    case WM_MDIREFRESHMENU:
        ::PostMessageA(hTab, WM_TIMER, 3, 0);
        break;
    case WM_MDIACTIVATE: {
        const int nItem = FindItemByHwnd(reinterpret_cast<HWND>(wParam), -1, true, true);
        if (nItem >= 0) {
            // The client is already activating this child. With the flag set, the selection
            // follows without sending WM_MDIACTIVATE again, which would come back to this case.
            m_bInMdiSync = true;
            this->SelectionSet(nItem, true, true);
            m_bInMdiSync = false;
        }
        ::PostMessageA(hTab, WM_TIMER, 3, 0);
        break;
    }
    default:
        break;
    }
    return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
}

// The plain strip takes all its MDI behaviour from the template and adds only its runtime class
// record.
class CExtTabMdiWnd : public CExtTMWI<CExtTabWnd>
{
    DECLARE_DYNCREATE(CExtTabMdiWnd)
public:
    CExtTabMdiWnd();
    ~CExtTabMdiWnd() override;
};
