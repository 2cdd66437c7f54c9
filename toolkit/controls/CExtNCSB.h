// CExtNCSB_Impl<T> / CExtNCSB<T>: toolkit scroll bars for a standard control (list box,
// edit, tree, list view, combo box, scroll view) without touching its own scrolling. The
// control keeps its WS_HSCROLL / WS_VSCROLL bars and logic; small containers, each holding a
// toolkit scroll bar, lie exactly over those bars and the size-box corner, and the wrapper
// keeps the toolkit bars and the control's scroll state in step.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

#include "CExtNCSB_ScrollContainer.h"
#include "CExtScrollBar.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <cstring>

// Messages that can change the bars lead WindowProc to NcsbLayout, which creates the containers
// when needed, places them and, if asked, copies the control's scroll records into the toolkit
// bars. Scrolling travels the other way: a container sends WM_HSCROLL or WM_VSCROLL to the
// control, T handles it, and WindowProc then copies the outcome back to the bars. Containers are
// addressed by kind throughout: 0 is the host, 1 the corner, 2 the horizontal bar and 3 the
// vertical bar.
template <class T>
class CExtNCSB_Impl : public T
{
public:
    enum : BYTE
    {
        // Set from WM_DESTROY until the next PreSubclassWindow. Meanwhile no container is created,
        // NcsbLayout does nothing and scroll records read as zeros.
        NCSB_DISABLED = 0x01,
        // Set by the first paint, erase or non-client paint message; until then WindowProc hands
        // every other message straight to T.
        NCSB_PAINTED = 0x02,
    };
    enum : BYTE
    {
        // Selects GetScrollInfo and SetScrollInfo; without it the older range and position calls
        // are used, which carry no page size.
        NCSB_OPT_SCROLLINFO = 0x01,
        // Puts the control and its containers inside a kind 0 container that takes the control's
        // place in the parent.
        NCSB_OPT_HOST = 0x02,
        NCSB_OPT_SKIP_SAME_MOVE = 0x04,
        NCSB_OPT_NO_INITIAL_LAYOUT = 0x08,
        NCSB_OPT_WHEEL_REPAINT = 0x10,
        // Held while NcsbCreateContainers runs, so that a nested call backs out.
        NCSB_OPT_CREATING = 0x20,
        // With this bit or the next, the toolkit bar's whole record is written to the control
        // after a scroll message of that direction.
        NCSB_OPT_APPLY_HORZ = 0x40,
        NCSB_OPT_APPLY_VERT = 0x80,
    };

    explicit CExtNCSB_Impl(bool bNoInitialLayout = false, bool bHostContainer = false)
        : m_nNcsbState(0)
        , m_ptNcsbLastMouse{-32767, -32767}
        , m_nNcsbOptions(static_cast<BYTE>(NCSB_OPT_SCROLLINFO | NCSB_OPT_SKIP_SAME_MOVE
                                           | (bNoInitialLayout ? NCSB_OPT_NO_INITIAL_LAYOUT : 0)
                                           | (bHostContainer ? NCSB_OPT_HOST : 0)))
        , m_nNcsbFollowUp(0)
        , m_rcNcsbBorders{-1, -1, -1, -1}
        , m_clrNcsbBackground(COLORREF(-1))
    {
        for (int i = 0; i < 4; ++i) {
            m_hWndNcsbContainers[i] = nullptr;
            m_pNcsbContainers[i] = nullptr;
        }
    }
    // Needed for an object deleted while containers still exist. Virtual dispatch in a destructor
    // stops at this class, so an override of NcsbDestroyContainers in a derived class is not
    // reached from here.
    ~CExtNCSB_Impl() override
    {
        NcsbDestroyContainers();
    }

    // On unless the holder's switch for toolkit non-client scroll bars is off.
    static bool NcsbIsSwitchedOn() { return (g_PaintManagerHolder.m_dwOptions & 0x08) != 0; }

    virtual bool NcsbIsDisabled() const { return (m_nNcsbState & NCSB_DISABLED) != 0; }
    virtual bool NcsbUseHostContainer() const { return (m_nNcsbOptions & NCSB_OPT_HOST) != 0; }
    // A child control shares its parent with the containers, which are then its siblings. A
    // top-level control is returned itself and becomes the owner of popup containers.
    virtual HWND NcsbGetContainerParent() const
    {
        HWND hWnd = this->m_hWnd;
        if (hWnd == nullptr)
            return nullptr;
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
            return ::GetParent(hWnd);
        return hWnd;
    }
    virtual bool NcsbIsVertBarOnLeft() const
    {
        return this->m_hWnd != nullptr && (::GetWindowLongA(this->m_hWnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    }
    // Returns a container only while its window lives and the framework's permanent map still ties
    // that handle to the stored object. The stored pointer is compared but not dereferenced, so an
    // entry whose container has already deleted itself, or whose handle was reused, yields null.
    virtual CExtNCSB_ScrollContainer* NcsbGetContainer(int nKind) const
    {
        if (nKind < 0 || nKind > 3)
            return nullptr;
        HWND hWnd = m_hWndNcsbContainers[nKind];
        if (hWnd == nullptr || !::IsWindow(hWnd) || m_pNcsbContainers[nKind] == nullptr)
            return nullptr;
        if (CWnd::FromHandlePermanent(hWnd) != m_pNcsbContainers[nKind])
            return nullptr;
        return m_pNcsbContainers[nKind];
    }
    // On success the container belongs to its own window and deletes itself when that window goes;
    // the two arrays only refer to it.
    virtual CExtNCSB_ScrollContainer* NcsbCreateContainer(int nKind, HWND hWndParent)
    {
        if (NcsbIsDisabled() || this->m_hWnd == nullptr || hWndParent == nullptr)
            return nullptr;
        CExtNCSB_ScrollContainer* pContainer = new CExtNCSB_ScrollContainer(this->m_hWnd, nKind);
        if (!pContainer->Create(CWnd::FromHandle(hWndParent))) {
            // A container that failed has no window and is still ours.
            delete pContainer;
            return nullptr;
        }
        m_hWndNcsbContainers[nKind] = pContainer->m_hWnd;
        m_pNcsbContainers[nKind] = pContainer;
        return pContainer;
    }
    // Creates the set once: if any of kinds 1 to 3 exists, it reports success without doing
    // anything. A partial set is not kept, because one failed creation removes the others.
    virtual bool NcsbCreateContainers()
    {
        if (NcsbIsDisabled() || this->m_hWnd == nullptr)
            return false;
        if (NcsbGetContainer(2) != nullptr || NcsbGetContainer(3) != nullptr || NcsbGetContainer(1) != nullptr)
            return true;
        HWND hParent = NcsbGetContainerParent();
        if (hParent == nullptr || (m_nNcsbOptions & NCSB_OPT_CREATING) != 0)
            return false;
        // Creating a host reparents and resizes the control, and the messages this sends can reach
        // NcsbLayout and then this method again before any container is recorded.
        m_nNcsbOptions |= NCSB_OPT_CREATING;
        bool bOk = true;
        if (NcsbUseHostContainer()) {
            CExtNCSB_ScrollContainer* pHost = NcsbGetContainer(0);
            if (pHost == nullptr)
                pHost = NcsbCreateContainer(0, hParent);
            if (pHost == nullptr)
                bOk = false;
            else
                hParent = pHost->m_hWnd;
        }
        if (bOk) {
            // The host is left out here because the bars and the corner are created inside it.
            const int kinds[3] = {2, 3, 1};
            for (int nKind : kinds) {
                if (NcsbCreateContainer(nKind, hParent) == nullptr) {
                    bOk = false;
                    break;
                }
            }
            if (!bOk) {
                NcsbDestroyContainers();
                NcsbClearContainers();
            }
        }
        m_nNcsbOptions &= static_cast<BYTE>(~NCSB_OPT_CREATING);
        return bOk;
    }
    // Each container is destroyed before its slot is emptied, since NcsbGetContainer needs the
    // slot to find it. The host's slot is left as it is; callers that are finished with it follow
    // up with NcsbClearContainers.
    virtual void NcsbDestroyContainers()
    {
        const int kinds[3] = {2, 3, 1};
        for (int nKind : kinds) {
            if (CExtNCSB_ScrollContainer* p = NcsbGetContainer(nKind))
                ::DestroyWindow(p->m_hWnd);
            m_hWndNcsbContainers[nKind] = nullptr;
            m_pNcsbContainers[nKind] = nullptr;
        }
        // The control is a child of the host, so destroying the host here would also destroy the
        // control, possibly in the middle of its own WM_DESTROY. A posted WM_CLOSE waits until the
        // current message is done.
        if (CExtNCSB_ScrollContainer* pHost = NcsbGetContainer(0))
            ::PostMessageA(pHost->m_hWnd, WM_CLOSE, 0, 0);
    }
    // This is the bar's thickness: the height of a horizontal bar or the width of a vertical one.
    virtual int NcsbGetBarSize(bool bHorizontal) const
    {
        return ::GetSystemMetrics(bHorizontal ? SM_CYHSCROLL : SM_CXVSCROLL);
    }
    virtual void NcsbGetControlScrollInfo(bool bHorizontal, SCROLLINFO& si) const
    {
        NcsbReadInfo(this->m_hWnd, bHorizontal ? SB_HORZ : SB_VERT, si);
    }
    virtual void NcsbSetControlScrollInfo(bool bHorizontal, SCROLLINFO& si)
    {
        NcsbWriteInfo(this->m_hWnd, bHorizontal ? SB_HORZ : SB_VERT, si, true);
    }
    virtual void NcsbGetBarScrollInfo(CExtScrollBar* pBar, SCROLLINFO& si) const
    {
        NcsbReadInfo(pBar != nullptr ? pBar->GetSafeHwnd() : nullptr, SB_CTL, si);
    }
    // Sets only the position of the control's own bar, taken from the toolkit bar; range and page
    // stay as they are, and SetScrollPos does not scroll the content. bTrack is passed on to
    // GetPosEx.
    virtual void NcsbScrollControlToBar(bool bHorizontal, bool bTrack)
    {
        CExtNCSB_ScrollContainer* p = NcsbGetContainer(bHorizontal ? 2 : 3);
        CExtScrollBar* pBar = p != nullptr ? p->GetScrollBar() : nullptr;
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || this->m_hWnd == nullptr)
            return;
        ::SetScrollPos(this->m_hWnd, bHorizontal ? SB_HORZ : SB_VERT, pBar->GetPosEx(bTrack), TRUE);
    }
    // Both sides of one direction: the container takes the control's enabled state, and the
    // control's and the bar's records are read while the control is enabled (cleared
    // otherwise). Null when the direction has no bar.
    CExtScrollBar* NcsbReadBothSides(bool bHorizontal, SCROLLINFO& siControl, SCROLLINFO& siBar,
                                     bool& bEnabled)
    {
        CExtNCSB_ScrollContainer* p = NcsbGetContainer(bHorizontal ? 2 : 3);
        CExtScrollBar* pBar = p != nullptr ? p->GetScrollBar() : nullptr;
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || this->m_hWnd == nullptr)
            return nullptr;
        // The container follows the control even if nothing is read, so a disabled control also
        // has a disabled container.
        bEnabled = ::IsWindowEnabled(this->m_hWnd) != FALSE;
        ::EnableWindow(p->m_hWnd, bEnabled);
        // Clearing first gives a disabled control two identical records, which both callers then
        // see as nothing to copy.
        NcsbClear(siControl);
        NcsbClear(siBar);
        if (bEnabled) {
            NcsbGetControlScrollInfo(bHorizontal, siControl);
            NcsbGetBarScrollInfo(pBar, siBar);
        }
        return pBar;
    }
    // The reverse of NcsbSyncBarFromControl. WindowProc calls it after that sync, and only for a
    // direction whose apply option is set.
    virtual void NcsbApplyBarToControl(bool bHorizontal)
    {
        SCROLLINFO siControl, siBar;
        bool bEnabled = false;
        if (NcsbReadBothSides(bHorizontal, siControl, siBar, bEnabled) == nullptr)
            return;
        // A bytewise comparison works because NcsbClear zeroes both records before they are
        // filled; equal records cause no write and no redraw.
        if (std::memcmp(&siControl, &siBar, sizeof(SCROLLINFO)) != 0) {
            siBar.fMask = SIF_ALL;
            NcsbSetControlScrollInfo(bHorizontal, siBar);
        }
    }
    virtual void NcsbSyncBarFromControl(bool bHorizontal)
    {
        SCROLLINFO siControl, siBar;
        bool bEnabled = false;
        CExtScrollBar* pBar = NcsbReadBothSides(bHorizontal, siControl, siBar, bEnabled);
        if (pBar == nullptr)
            return;
        // The masks say which fields were asked for, not what the scroll state is, so they are
        // taken out of the comparison.
        siControl.fMask = siBar.fMask = 0;
        if (std::memcmp(&siControl, &siBar, sizeof(SCROLLINFO)) != 0) {
            siControl.fMask = SIF_ALL;
            // No redraw is requested here because the bar is invalidated and updated below in any
            // case.
            NcsbWriteInfo(pBar->m_hWnd, SB_CTL, siControl, false);
        }
        // The bar is usable only if the page does not cover the whole range. With nMin 0 and nMax
        // 99 there are 100 units: a page of 10 enables the bar and a page of 100 disables it. A
        // page of 0 means no page size is known, so a non-empty range is enough. A disabled
        // control has a cleared record and fails at 0 < 0.
        const bool bBarEnabled = bEnabled && siControl.nMin < siControl.nMax
                                 && (siControl.nPage == 0
                                     || static_cast<int>(siControl.nPage) < siControl.nMax - siControl.nMin + 1);
        ::EnableWindow(pBar->m_hWnd, bBarEnabled);
        ::InvalidateRect(pBar->m_hWnd, nullptr, TRUE);
        ::UpdateWindow(pBar->m_hWnd);
    }
    // The corner has no scroll state, so it is only repainted.
    virtual void NcsbSyncBars()
    {
        NcsbSyncBarFromControl(true);
        NcsbSyncBarFromControl(false);
        if (CExtNCSB_ScrollContainer* pCorner = NcsbGetContainer(1)) {
            ::InvalidateRect(pCorner->m_hWnd, nullptr, TRUE);
            ::UpdateWindow(pCorner->m_hWnd);
        }
    }
    // Returns true if a container was moved, resized, shown or hidden, which WindowProc uses to
    // decide whether to repaint the control. Syncing the bars alone does not count as a change.
    virtual bool NcsbLayout(bool bSync)
    {
        HWND hWnd = this->m_hWnd;
        if (NcsbIsDisabled() || hWnd == nullptr)
            return false;
        // Without a parent the containers have nowhere to live, so existing ones are dropped and a
        // later call can build a new set.
        if (NcsbGetContainerParent() == nullptr) {
            NcsbDestroyContainers();
            NcsbClearContainers();
            return false;
        }
        if (!NcsbCreateContainers())
            return false;
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        const bool bVisible = (dwStyle & WS_VISIBLE) != 0;
        // Windows keeps WS_HSCROLL and WS_VSCROLL in step with the bars it currently shows, so the
        // style bits tell which containers are wanted.
        const bool bHorz = bVisible && (dwStyle & WS_HSCROLL) != 0;
        const bool bVert = bVisible && (dwStyle & WS_VSCROLL) != 0;
        const int cyHorz = NcsbGetBarSize(true), cxVert = NcsbGetBarSize(false);
        const bool bLeft = NcsbIsVertBarOnLeft();
        // The control's bars lie just outside its client area, hence the negative or overshooting
        // client coordinates. With a client area of 183 by 83 and bars 17 thick, the horizontal
        // bar is (0, 83, 183, 100), the vertical one (183, 0, 200, 83) and the corner (183, 83,
        // 200, 100). On the left, the vertical bar spans x from -17 to 0.
        RECT rc[4] = {};
        rc[2] = RECT{rcClient.left, rcClient.bottom, rcClient.right, rcClient.bottom + cyHorz};
        rc[3] = bLeft ? RECT{rcClient.left - cxVert, rcClient.top, rcClient.left, rcClient.bottom}
                      : RECT{rcClient.right, rcClient.top, rcClient.right + cxVert, rcClient.bottom};
        rc[1] = RECT{rc[3].left, rc[2].top, rc[3].right, rc[2].bottom};
        // The corner exists only where both bars meet.
        const bool bShow[4] = {false, bHorz && bVert, bHorz, bVert};
        // Must agree with the child mode test in the container's Create, as it decides whether
        // positions are relative to a parent or to the screen.
        const bool bChild = (dwStyle & WS_CHILD) != 0 && ::GetParent(hWnd) != nullptr
                            && ::GetParent(hWnd) != ::GetDesktopWindow();
        bool bChanged = false;
        const int kinds[3] = {2, 3, 1};
        for (int nKind : kinds) {
            CExtNCSB_ScrollContainer* p = NcsbGetContainer(nKind);
            if (p == nullptr)
                continue;
            // Goes through screen coordinates, which is where a popup container stays; a child
            // container is then mapped into its parent, since SetWindowPos expects that.
            RECT rcWanted = rc[nKind];
            ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcWanted), 2);
            HWND hContainerParent = ::GetParent(p->m_hWnd);
            if (bChild && hContainerParent != nullptr)
                ::MapWindowPoints(nullptr, hContainerParent, reinterpret_cast<POINT*>(&rcWanted), 2);
            RECT rcNow;
            ::GetWindowRect(p->m_hWnd, &rcNow);
            if (bChild && hContainerParent != nullptr)
                ::MapWindowPoints(nullptr, hContainerParent, reinterpret_cast<POINT*>(&rcNow), 2);
            const bool bNowVisible = ::IsWindowVisible(p->m_hWnd) != FALSE;
            // Skipping unchanged containers avoids needless repaints and keeps the return value
            // meaningful. IsWindowVisible also looks at the ancestors, so under a hidden parent a
            // wanted container counts as changed on each pass.
            if (bNowVisible == bShow[nKind] && ::EqualRect(&rcNow, &rcWanted))
                continue;
            UINT nFlags = SWP_NOCOPYBITS | SWP_NOOWNERZORDER | (bShow[nKind] ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
            HWND hAfter = HWND_TOP;
            // Popup containers must stay above the control's window without taking the activation
            // from it.
            if (!bChild) {
                hAfter = HWND_TOPMOST;
                nFlags |= SWP_NOACTIVATE;
            }
            ::SetWindowPos(p->m_hWnd, hAfter, rcWanted.left, rcWanted.top, rcWanted.right - rcWanted.left,
                           rcWanted.bottom - rcWanted.top, nFlags);
            bChanged = true;
        }
        if (bSync)
            NcsbSyncBars();
        return bChanged;
    }
    // WindowProc asks this in its default case, so messages with a case of their own are not
    // affected by the answer. A true answer runs a layout before T sees the message.
    virtual bool NcsbIsLayoutTrigger(UINT nMessage) const
    {
        return (nMessage >= 0x100 && nMessage <= 0x109) || (nMessage >= 0x200 && nMessage <= 0x209);
    }

    BYTE m_nNcsbState;
    // The last mouse position passed on to T, in client coordinates; -32767 in both fields means
    // none yet.
    POINT m_ptNcsbLastMouse;
    BYTE m_nNcsbOptions;
    // Bit 0x01 is for horizontal and bit 0x02 for vertical scrolling: after such a message the
    // control's own bar is moved to the toolkit bar's position.
    BYTE m_nNcsbFollowUp;
    // Border widths, not coordinates. The wrapper calculates and paints the frame itself only when
    // all four are zero or more; the initial -1 leaves that to T.
    RECT m_rcNcsbBorders;
    // Frame colour; -1 takes the background from the paint manager.
    COLORREF m_clrNcsbBackground;

protected:
    void PreSubclassWindow() override
    {
        // Lets one object serve another window after its first was destroyed, as PostNcDestroy
        // leaves the flag set.
        m_nNcsbState &= static_cast<BYTE>(~NCSB_DISABLED);
        T::PreSubclassWindow();
        if (!NcsbIsSwitchedOn())
            return;
        HWND hWnd = this->m_hWnd;
        char szClass[64] = {};
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        // The real window class is checked, not T, because the object may be attached to any kind
        // of window.
        if (lstrcmpiA(szClass, "LISTBOX") == 0 || lstrcmpiA(szClass, "COMBOLBOX") == 0)
            m_nNcsbOptions |= NCSB_OPT_WHEEL_REPAINT;
        if (g_PaintManagerHolder.IsWinVistaOrLater() && lstrcmpiA(szClass, "SysTreeView32") == 0)
            m_nNcsbFollowUp |= 0x03;
        const LONG lStyle = ::GetWindowLongA(hWnd, GWL_STYLE);
        // The containers overlap the control's outer area as siblings, or as children when T is
        // their parent window; without clipping, the control would paint over them.
        if ((lStyle & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN)) != (WS_CLIPSIBLINGS | WS_CLIPCHILDREN))
            ::SetWindowLongA(hWnd, GWL_STYLE, lStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        if ((m_nNcsbOptions & NCSB_OPT_NO_INITIAL_LAYOUT) == 0)
            NcsbLayout(true);
    }
    void PostNcDestroy() override
    {
        // The containers' pointers are only forgotten here, not followed. NCSB_PAINTED stays set,
        // so a window attached later gets full handling from its first message.
        m_nNcsbState |= NCSB_DISABLED | NCSB_PAINTED;
        NcsbClearContainers();
        m_ptNcsbLastMouse = POINT{-32767, -32767};
        T::PostNcDestroy();
    }
    // Works in three steps: preparation before T, then T itself, then a sync of the bars with what
    // T did. A case that returns early in the first switch keeps the message from T.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (!NcsbIsSwitchedOn())
            return T::WindowProc(message, wParam, lParam);
        if ((m_nNcsbState & NCSB_PAINTED) == 0 && message != WM_PAINT && message != WM_ERASEBKGND
            && message != WM_NCPAINT)
            return T::WindowProc(message, wParam, lParam);
        HWND hWnd = this->m_hWnd;
        const bool bOwnFrame = m_rcNcsbBorders.left >= 0 && m_rcNcsbBorders.top >= 0
                               && m_rcNcsbBorders.right >= 0 && m_rcNcsbBorders.bottom >= 0;
        switch (message) {
        case WM_DESTROY:
            // Set before the containers go, so that messages arriving during their destruction
            // cannot create new ones.
            m_nNcsbState |= NCSB_DISABLED;
            NcsbDestroyContainers();
            NcsbClearContainers();
            break;
        case WM_PAINT:
        case WM_ERASEBKGND:
            m_nNcsbState |= NCSB_PAINTED;
            break;
        case WM_NCCALCSIZE:
            // Replaces the standard calculation. The RECT cast suits both forms of the message,
            // since NCCALCSIZE_PARAMS begins with a RECT. A window of 200 by 100 at (0, 0) with
            // borders of 1 and a right-hand bar 17 wide gets the client area (1, 1, 182, 99).
            if (bOwnFrame && lParam != 0) {
                RECT* pRect = reinterpret_cast<RECT*>(lParam);
                pRect->left += m_rcNcsbBorders.left;
                pRect->top += m_rcNcsbBorders.top;
                pRect->right -= m_rcNcsbBorders.right;
                pRect->bottom -= m_rcNcsbBorders.bottom;
                const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
                if ((dwStyle & WS_HSCROLL) != 0)
                    pRect->bottom -= NcsbGetBarSize(true);
                if ((dwStyle & WS_VSCROLL) != 0) {
                    if (NcsbIsVertBarOnLeft())
                        pRect->left += NcsbGetBarSize(false);
                    else
                        pRect->right -= NcsbGetBarSize(false);
                }
                // A window smaller than its borders and bars gets an empty client area instead of
                // an inverted one.
                if (pRect->right < pRect->left)
                    pRect->right = pRect->left;
                if (pRect->bottom < pRect->top)
                    pRect->bottom = pRect->top;
                return 0;
            }
            break;
        case WM_NCPAINT:
            m_nNcsbState |= NCSB_PAINTED;
            // With its own frame T never sees the message, so no standard border or bar is drawn
            // underneath the containers.
            if (bOwnFrame) {
                NcsbPaintOwnFrame();
                NcsbLayout(true);
                return 0;
            }
            NcsbLayout(true);
            break;
        case WM_SIZE:
        case WM_ENABLE:
        case WM_SHOWWINDOW:
        case WM_WINDOWPOSCHANGED:
            NcsbLayout(true);
            break;
        case WM_MOUSEMOVE:
            // Windows also sends WM_MOUSEMOVE when windows under a resting pointer change, and
            // moving containers does just that; a repeat of the last position is dropped. The
            // casts to short keep negative coordinates, which occur during mouse capture.
            if ((m_nNcsbOptions & NCSB_OPT_SKIP_SAME_MOVE) != 0) {
                const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                if (pt.x == m_ptNcsbLastMouse.x && pt.y == m_ptNcsbLastMouse.y)
                    return 0;
                m_ptNcsbLastMouse = pt;
            }
            break;
        default:
            if (NcsbIsLayoutTrigger(message) && NcsbLayout(true))
                ::InvalidateRect(hWnd, nullptr, TRUE);
            break;
        }
        const LRESULT r = T::WindowProc(message, wParam, lParam);
        // T may have destroyed the window and the object with it. The saved handle is tested
        // first, so no member is read once the window is gone.
        if (!::IsWindow(hWnd) || this->m_hWnd != hWnd)
            return r;
        switch (message) {
        case WM_PAINT:
            // The control may have changed its range or position without any scroll message; its
            // next paint brings the bars up to date.
            NcsbSyncBars();
            break;
        case WM_HSCROLL:
            // Runs after T has scrolled, so the bar shows the position the control accepted. The
            // apply option takes precedence over the follow-up bit.
            NcsbSyncBars();
            if ((m_nNcsbOptions & NCSB_OPT_APPLY_HORZ) != 0)
                NcsbApplyBarToControl(true);
            else if ((m_nNcsbFollowUp & 0x01) != 0)
                NcsbScrollControlToBar(true, true);
            break;
        case WM_VSCROLL:
            NcsbSyncBars();
            if ((m_nNcsbOptions & NCSB_OPT_APPLY_VERT) != 0)
                NcsbApplyBarToControl(false);
            else if ((m_nNcsbFollowUp & 0x02) != 0)
                NcsbScrollControlToBar(false, true);
            break;
        case WM_MOUSEWHEEL:
            // UpdateWindow delivers WM_PAINT at once, and its handling also syncs the bars.
            if ((m_nNcsbOptions & NCSB_OPT_WHEEL_REPAINT) != 0) {
                ::InvalidateRect(hWnd, nullptr, TRUE);
                ::UpdateWindow(hWnd);
            }
            break;
        default:
            break;
        }
        return r;
    }

    // Empties all four slots, the host's included, without touching any window.
    void NcsbClearContainers()
    {
        for (int i = 0; i < 4; ++i) {
            m_hWndNcsbContainers[i] = nullptr;
            m_pNcsbContainers[i] = nullptr;
        }
    }
    static void NcsbClear(SCROLLINFO& si)
    {
        std::memset(&si, 0, sizeof(si));
        si.cbSize = sizeof(SCROLLINFO);
    }
    // Always leaves a defined record: zeros for a null window or a disabled wrapper, otherwise the
    // values read. If GetScrollInfo is off or fails, range and position come from the older calls,
    // the page stays 0 and the tracking position equals the position.
    void NcsbReadInfo(HWND hWnd, int nBar, SCROLLINFO& si) const
    {
        NcsbClear(si);
        if (NcsbIsDisabled() || hWnd == nullptr)
            return;
        si.fMask = SIF_ALL;
        if ((m_nNcsbOptions & NCSB_OPT_SCROLLINFO) != 0 && ::GetScrollInfo(hWnd, nBar, &si))
            return;
        NcsbClear(si);
        si.fMask = SIF_ALL;
        int nMin = 0, nMax = 0;
        ::GetScrollRange(hWnd, nBar, &nMin, &nMax);
        si.nMin = nMin;
        si.nMax = nMax;
        si.nPos = si.nTrackPos = ::GetScrollPos(hWnd, nBar);
    }
    // The older calls honour the mask for range and position, but have no way to pass on a page
    // size.
    void NcsbWriteInfo(HWND hWnd, int nBar, SCROLLINFO& si, bool bRedraw)
    {
        if (hWnd == nullptr)
            return;
        if ((m_nNcsbOptions & NCSB_OPT_SCROLLINFO) != 0) {
            ::SetScrollInfo(hWnd, nBar, &si, bRedraw ? TRUE : FALSE);
            return;
        }
        if ((si.fMask & SIF_RANGE) != 0)
            ::SetScrollRange(hWnd, nBar, si.nMin, si.nMax, bRedraw ? TRUE : FALSE);
        if ((si.fMask & SIF_POS) != 0)
            ::SetScrollPos(hWnd, nBar, si.nPos, bRedraw ? TRUE : FALSE);
    }
    // Fills the window outside the client area, the bars' places included; WindowProc runs
    // NcsbLayout right afterwards to bring the containers up to date.
    void NcsbPaintOwnFrame()
    {
        HWND hWnd = this->m_hWnd;
        RECT rcWnd, rcClient;
        ::GetWindowRect(hWnd, &rcWnd);
        ::GetClientRect(hWnd, &rcClient);
        ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
        // Equal rectangles mean there is no frame to paint. Otherwise both are moved to the
        // window's corner, the origin of a window DC; the client rectangle goes first because
        // moving rcWnd sets its left and top to 0.
        if (::EqualRect(&rcWnd, &rcClient))
            return;
        ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
        ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
        HDC hDC = ::GetWindowDC(hWnd);
        if (hDC == nullptr)
            return;
        ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
        {
            // The inner block ends the memory DC before hDC, on which it was built, is released.
            CExtMemoryDC dc(CDC::FromHandle(hDC), &rcWnd);
            CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
            if (m_clrNcsbBackground != COLORREF(-1)) {
                HBRUSH hBrush = ::CreateSolidBrush(m_clrNcsbBackground);
                ::FillRect(dc.GetSafeHdc(), &rcWnd, hBrush);
                ::DeleteObject(hBrush);
            } else if (pPM == nullptr || !pPM->PaintDockBarBackground(false, dc, this)) {
                HBRUSH hBrush = ::CreateSolidBrush(pPM != nullptr ? pPM->LookupColor(21, this) : ::GetSysColor(21));
                ::FillRect(dc.GetSafeHdc(), &rcWnd, hBrush);
                ::DeleteObject(hBrush);
            }
        }
        ::ReleaseDC(hWnd, hDC);
    }

    // Both arrays are indexed by kind and filled together; NcsbGetContainer checks one against the
    // other.
    HWND m_hWndNcsbContainers[4];
    CExtNCSB_ScrollContainer* m_pNcsbContainers[4];
};

// The class to use with a concrete control; all behaviour comes from the base, and only the two
// start options are passed on.
template <class T>
class CExtNCSB : public CExtNCSB_Impl<T>
{
public:
    explicit CExtNCSB(bool bNoInitialLayout = false, bool bHostContainer = false)
        : CExtNCSB_Impl<T>(bNoInitialLayout, bHostContainer)
    {
    }
};
