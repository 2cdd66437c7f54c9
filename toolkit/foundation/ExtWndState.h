// Window-state template CExtWS<TBase, nTimerID>: themed background, the size gripper, the
// themed system menu and the saved placement of a dialog; and CExtADLG<TBase>, the
// pass-through layer between the resource dialog and CExtWS.
#pragma once

#include <framework/framework.h>
#include <framework/dialog.h>
#include <framework/gdi.h>
#include <framework/propsheet.h>

#include "CExtWSGripper.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtToolkitEntries.h"
#include "ExtWndPlacement.h"

// Shared pieces of every CExtWS instance.
namespace ExtWndState {
// The process-wide dialog brush of the paint manager's colour 1000, re-created only when
// that colour changes.
HBRUSH GetDialogBrush(CExtPaintManager* pPM);
// Registers the gripper window class "ZidiZAZ-SizeGripper" once per module.
bool RegisterGripperClass();
LPCSTR GripperClassName();
// Size of the gripper: the paint manager's minimum menu icon size (16 x 16 in the base look).
SIZE GripperSize(CExtPaintManager* pPM);
// Whether the lower-cased class name of hWnd contains the text.
bool ClassNameContains(HWND hWnd, LPCSTR strLowerText);
// Whether the window's own message map (not its bases') has an entry for the message.
bool HasOwnMessageEntry(const CWnd* pWnd, UINT nMessage);
// Excludes the visible child windows from the DC's clip region.
void ExcludeVisibleChildren(HWND hWnd, HDC hDC);
// Where the themed system menu opens without a given point: the left window edge plus the
// sizing-frame width (the right edge minus it under right-to-left layout; no frame width
// when maximised), below the caption (the client area's top).
POINT DefaultSystemMenuPoint(HWND hWnd);
// The track flags of the themed system menu: 68 from the keyboard, 4 from the mouse, one
// less under right-to-left layout, with the pass-through bit of the system icon.
UINT SystemMenuTrackFlags(bool bByKeyboard, bool bRightToLeft);
// Whether a popup menu is open, and closing it (no-ops without the menu library).
bool IsPopupMenuActive();
void CloseActiveMenu();
} // namespace ExtWndState

// Child id given to the gripper window. A dialog control with the same id could not be told apart
// from it by id.
#define EXT_GRIPPER_CTRL_ID 0x7FFE

// Only the constructors are passed on; behaviour and state are those of TBase.
template <class TBase>
class CExtADLG : public TBase
{
public:
    CExtADLG() = default;
    CExtADLG(UINT nIDTemplate, CWnd* pParentWnd) : TBase(nIDTemplate, pParentWnd) {}
    CExtADLG(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : TBase(lpszTemplateName, pParentWnd) {}
};

// The work is done in the WindowProc override, which sees each message before TBase dispatches it
// to the message maps. Derived classes therefore keep their own handlers, but some messages are
// answered here and never reach them. nTimerID is taken from the window's timer ids: a derived
// class must not use the same id, because WM_TIMER with it is consumed here.
template <class TBase, UINT nTimerID = 301>
class CExtWS : public TBase
{
public:
    CExtWS() { Construct(); }
    CExtWS(UINT nIDTemplate, CWnd* pParentWnd) : TBase(nIDTemplate, pParentWnd) { Construct(); }
    CExtWS(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : TBase(lpszTemplateName, pParentWnd)
    {
        Construct();
    }
    // Covers an object that goes away while its gripper window still exists; the handle is null
    // when the window has already been destroyed.
    ~CExtWS() override
    {
        if (m_wndGripper.GetSafeHwnd() != nullptr)
            m_wndGripper.DestroyWindow();
    }

    // The paint manager of the window (the global one).
    virtual CExtPaintManager* WsPaintManager() { return g_PaintManagerHolder.GetCurrentPaintManager(); }

    // Bit 0x08 records the wanted state, and a call that would not change it does nothing. While
    // there is no gripper window only the bit changes; UpdateSizeGripper sets it afresh when it
    // creates the gripper.
    virtual void ShowSizeGripper(bool bShow = true)
    {
        const bool bNow = (m_nWsFlags & 0x08) != 0;
        if (bNow == bShow)
            return;
        if (bShow)
            m_nWsFlags |= 0x08;
        else
            m_nWsFlags &= ~0x08;
        HWND hGrip = m_wndGripper.GetSafeHwnd();
        if (hGrip == nullptr)
            return;
        ::ShowWindow(hGrip, bShow ? SW_SHOW : SW_HIDE);
        // The area the gripper covered is invalidated in this window's client coordinates, so the
        // background is painted there again.
        if (!bShow) {
            RECT rc;
            ::GetWindowRect(hGrip, &rc);
            ::MapWindowPoints(nullptr, this->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
            ::InvalidateRect(this->m_hWnd, &rc, TRUE);
        }
    }

    // Fails while no section and entry have been given through EnableStateSaveRestore. It does not
    // look at bit 0x02, so it can also be called directly.
    virtual bool SaveWindowState()
    {
        return StoreWindowPlacementText(this->m_hWnd, m_strSection, m_strEntry);
    }

    virtual bool LoadWindowState(bool bForceHideWindow = false)
    {
        return RestoreWindowPlacementText(this->m_hWnd, m_strSection, m_strEntry, bForceHideWindow);
    }

    // Sets the profile keys, switches on saving at WM_DESTROY and loads at once. The result tells
    // only about the load: it is false on a first run with nothing stored, or before the window
    // exists, yet saving stays enabled. Call it once the window is created if the old placement is
    // to be applied.
    virtual bool EnableStateSaveRestore(LPCTSTR strSection, LPCTSTR strEntry,
                                        bool bForceHideWindow = false)
    {
        m_strSection = strSection != nullptr ? strSection : "";
        m_strEntry = strEntry != nullptr ? strEntry : "";
        m_nWsFlags |= 0x02;
        return LoadWindowState(bForceHideWindow);
    }

    // The keys are kept, so direct calls of SaveWindowState and LoadWindowState go on working.
    virtual void DisableStateSaveRestore() { m_nWsFlags &= ~0x02; }

    // Shows the window's system menu as a themed popup menu; true while it is tracked.
    virtual bool TrackSystemMenu(const POINT* pPoint, bool bByKeyboard)
    {
        HWND hWnd = this->m_hWnd;
        // Only windows with the WS_POPUP style get the themed menu; for others the callers get
        // false.
        if (hWnd == nullptr || (::GetWindowLongA(hWnd, GWL_STYLE) & WS_POPUP) == 0)
            return false;
        if (ExtWndState::IsPopupMenuActive())
            ExtWndState::CloseActiveMenu();
        // Cleared before the remaining checks, so the bit cannot stay set from the menu closed
        // above when this call opens none.
        m_nWsFlags &= ~0x04;
        // With FALSE the handle is that of the window's own menu, which belongs to the window and
        // must not be destroyed here.
        HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
        if (hSysMenu == nullptr)
            return false;
        EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        if (e.m_pfnTrackSystemMenu == nullptr)
            return false;
        const bool bRTL = (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        const POINT pt = pPoint != nullptr ? *pPoint : ExtWndState::DefaultSystemMenuPoint(hWnd);
        const UINT nFlags = ExtWndState::SystemMenuTrackFlags(bByKeyboard, bRTL);
        HWND hFocus = ::GetFocus();
        // The focus is moved only when it is outside this window, so a control that has it keeps
        // it.
        if (hFocus == nullptr || (hFocus != hWnd && !::IsChild(hWnd, hFocus)))
            ::SetFocus(hWnd);
        // An empty rectangle at the point itself: no area is kept free of the menu.
        const RECT rcExclude = {pt.x, pt.y, pt.x, pt.y};
        // The timer stands in for a closing notice: every 20 ms WM_TIMER asks whether a menu is
        // still open, and when none is it clears bit 0x04 and stops the timer.
        if (e.m_pfnTrackSystemMenu(hWnd, hSysMenu, pt, bRTL, nFlags, rcExclude)) {
            m_nWsFlags |= 0x04;
            ::SetTimer(hWnd, nTimerID, 20, nullptr);
        }
        return (m_nWsFlags & 0x04) != 0;
    }

    // Creates the gripper on the first call and moves and resizes it on later ones, then brings
    // the flag bits into line with the window. It may be called repeatedly, and does nothing
    // before this window exists.
    virtual void UpdateSizeGripper()
    {
        HWND hWnd = this->m_hWnd;
        if (hWnd == nullptr)
            return;
        const SIZE sz = ExtWndState::GripperSize(WsPaintManager());
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        // Bottom right corner of the client area: for a client area of 400 by 300 and a 16 by 16
        // gripper this is 384,284 to 400,300.
        const RECT rc = {rcClient.right - sz.cx, rcClient.bottom - sz.cy, rcClient.right,
                         rcClient.bottom};
        if (!ExtWndState::RegisterGripperClass())
            return;
        HWND hGrip = m_wndGripper.GetSafeHwnd();
        bool bVisible;
        if (hGrip != nullptr) {
            ::SetWindowPos(hGrip, nullptr, rc.left, rc.top, sz.cx, sz.cy,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
            // The style bit is read because IsWindowVisible would also report false while the
            // parent is hidden, and the gripper would then be hidden for good.
            bVisible = (::GetWindowLongA(hGrip, GWL_STYLE) & WS_VISIBLE) != 0;
        } else {
            // The window of the gripper class is the gripper object's own from its first
            // message: it paints itself and is the handle that sizes this window's corner.
            if (!m_wndGripper.CreateEx(0, ExtWndState::GripperClassName(), "",
                                       WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc, this,
                                       EXT_GRIPPER_CTRL_ID))
                return;
            hGrip = m_wndGripper.GetSafeHwnd();
            // A new gripper is created without WS_VISIBLE and shown below only when this window
            // has a sizing frame. Later calls keep whatever ShowSizeGripper has chosen.
            bVisible = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_THICKFRAME) != 0;
        }
        // Remembers the layout direction so that WM_WINDOWPOSCHANGED can notice a switch and call
        // this method again.
        if (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
            m_nWsFlags |= 0x20;
        else
            m_nWsFlags &= ~0x20;
        // Bit 0x08 has to match what is shown, because ShowSizeGripper returns early when it
        // equals the request. The call after it also raises the gripper above its sibling
        // controls.
        if (bVisible)
            m_nWsFlags |= 0x08;
        else
            m_nWsFlags &= ~0x08;
        ::SetWindowPos(hGrip, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED
                           | (bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }

    HWND GetGripperHwnd() const { return m_wndGripper.GetSafeHwnd(); }
    BYTE GetWsFlags() const { return m_nWsFlags; }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        const UINT m = pMsg->message;
        // Bit 29 of lParam is the context code, set while Alt is down, so this is Alt+Space. A
        // popup window consumes these messages, otherwise the standard system menu would open
        // beside the themed one.
        if ((m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP) && pMsg->wParam == VK_SPACE
            && (pMsg->lParam & (1 << 29)) != 0 && this->m_hWnd != nullptr) {
            const bool bPopup = (::GetWindowLongA(this->m_hWnd, GWL_STYLE) & WS_POPUP) != 0;
            if (m == WM_SYSKEYUP)
                return bPopup ? TRUE : FALSE;
            HWND hActive = ::GetActiveWindow();
            // The menu does not open when another popup window is active, but the key is consumed
            // all the same.
            if ((hActive == this->m_hWnd || hActive == nullptr
                 || (::GetWindowLongA(hActive, GWL_STYLE) & WS_POPUP) == 0)
                && bPopup && (::GetWindowLongA(this->m_hWnd, GWL_STYLE) & WS_SYSMENU) != 0)
                TrackSystemMenu(nullptr, true);
            if (bPopup)
                return TRUE;
        }
        return TBase::PreTranslateMessage(pMsg);
    }

protected:
    // A colour in m_clrBackground wins over the theme. With neither a colour nor an inheriting
    // theme nothing is drawn, and the result of WM_ERASEBKGND remains.
    void PaintBackground(HDC hDC, const RECT& rcClient)
    {
        CExtPaintManager* pPM = WsPaintManager();
        const bool bInherit = pPM != nullptr && pPM->ShouldInheritBackground(this);
        if (bInherit && m_clrBackground == COLORREF(-1)) {
            ExcludeChildWindowsFromClip(hDC, this->m_hWnd, IsChildPaintedByParent);
            // FromHandle may return a temporary wrapper, so the pointer is used at once and not
            // stored.
            CDC* pDC = CDC::FromHandle(hDC);
            pPM->PaintDockBarBackground(true, *pDC, this);
        } else if (m_clrBackground != COLORREF(-1)) {
            HBRUSH hBrush = ::CreateSolidBrush(m_clrBackground);
            ::FillRect(hDC, &rcClient, hBrush);
            ::DeleteObject(hBrush);
        }
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Kept in a local because TBase may destroy the window while handling a message, which
        // clears m_hWnd; the code after such a call tests this copy.
        HWND hWnd = this->m_hWnd;
        switch (message) {
        case WM_CREATE:
            // Dialogs and property sheets wait for WM_INITDIALOG, when their controls exist; other
            // windows never get that message and create the gripper here.
            if (this->IsKindOf(RUNTIME_CLASS(CDialog)) || this->IsKindOf(RUNTIME_CLASS(CPropertySheet)))
                return TBase::WindowProc(message, wParam, lParam);
            [[fallthrough]];
        case WM_INITDIALOG: {
            // Done before the base call, so the gripper already exists when a derived class
            // initialises its dialog.
            UpdateSizeGripper();
            return TBase::WindowProc(message, wParam, lParam);
        }
        case WM_DESTROY:
            // Saved before TBase sees the message, while the handle can still be asked for its
            // placement.
            if (m_nWsFlags & 0x02)
                SaveWindowState();
            return TBase::WindowProc(message, wParam, lParam);
        case WM_PAINT: {
            // Counts CDialog objects and windows whose class name holds "#", such as the system
            // dialog class "#32770". Other windows with a paint handler of their own are left
            // entirely to it.
            const bool bDialog = this->IsKindOf(RUNTIME_CLASS(CDialog))
                || ExtWndState::ClassNameContains(hWnd, "#");
            const bool bOwn = ExtWndState::HasOwnMessageEntry(this, WM_PAINT);
            if (bOwn && !bDialog)
                return TBase::WindowProc(message, wParam, lParam);
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(hWnd, &ps);
            RECT rcClient;
            ::GetClientRect(hWnd, &rcClient);
            PaintBackground(hDC, rcClient);
            if (CExtPaintManager* pPM = WsPaintManager())
                pPM->PaintSessionHook(this, 0);
            ::EndPaint(hWnd, &ps);
            if (bOwn)
                TBase::WindowProc(message, wParam, lParam);
            return 0;
        }
        case WM_ERASEBKGND: {
            if (ExtWndState::HasOwnMessageEntry(this, WM_ERASEBKGND))
                return TBase::WindowProc(message, wParam, lParam);
            HDC hDC = reinterpret_cast<HDC>(wParam);
            // WindowFromDC gives null for a memory DC, which is accepted. A DC of another window
            // is left alone, since the child exclusion is computed for this window.
            HWND hOwner = ::WindowFromDC(hDC);
            if (hOwner == hWnd || hOwner == nullptr) {
                CExtPaintManager* pPM = WsPaintManager();
                // The background is drawn in WM_PAINT in this case; reporting it as erased avoids
                // filling it twice and the flicker that brings.
                if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0 && pPM != nullptr
                    && pPM->ShouldInheritBackground(this))
                    return 1;
                ExcludeChildWindowsFromClip(hDC, hWnd, IsChildPaintedByParent);
            }
            return TBase::WindowProc(message, wParam, lParam);
        }
        case WM_WINDOWPOSCHANGED: {
            const LRESULT r = TBase::WindowProc(message, wParam, lParam);
            // A handler reached through TBase may have destroyed the window; nothing below may run
            // then.
            if (!::IsWindow(hWnd))
                return r;
            HWND hGrip = m_wndGripper.GetSafeHwnd();
            if (hGrip != nullptr) {
                const bool bRtl = (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
                // The layout direction has changed since the gripper was last set up.
                if (bRtl != ((m_nWsFlags & 0x20) != 0))
                    UpdateSizeGripper();
                // Keeps the gripper in the corner at each size or position change without touching
                // its size, and repaints it at once.
                const SIZE sz = ExtWndState::GripperSize(WsPaintManager());
                RECT rcClient;
                ::GetClientRect(hWnd, &rcClient);
                ::SetWindowPos(hGrip, nullptr, rcClient.right - sz.cx, rcClient.bottom - sz.cy, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
                ::InvalidateRect(hGrip, nullptr, TRUE);
                ::UpdateWindow(hGrip);
            }
            const WINDOWPOS* pWP = reinterpret_cast<const WINDOWPOS*>(lParam);
            // Without SWP_NOSIZE the size may have changed. The background can depend on the whole
            // area, so the window is redrawn first without its children and then each visible
            // child. Standard dialogs are left out.
            if (pWP != nullptr && (pWP->flags & SWP_NOSIZE) == 0 && ::IsWindowVisible(hWnd)
                && !ExtWndState::ClassNameContains(hWnd, "#32770")) {
                const UINT nFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME;
                ::RedrawWindow(hWnd, nullptr, nullptr, nFlags | RDW_NOCHILDREN);
                for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
                    if (::IsWindowVisible(h))
                        ::RedrawWindow(h, nullptr, nullptr, nFlags);
            }
            return r;
        }
        case WM_NCLBUTTONDOWN:
            // Consumed whether or not a menu opens, because the default handling would open the
            // standard system menu.
            if (wParam == HTSYSMENU) {
                TrackSystemMenu(nullptr, false);
                return 0;
            }
            break;
        case WM_NCRBUTTONDOWN:
            // The press on the icon is only swallowed; its menu opens on release.
            if (wParam == HTSYSMENU)
                return 0;
            if (wParam == HTCAPTION) {
                POINT pt;
                ::GetCursorPos(&pt);
                TrackSystemMenu(&pt, false);
                return 0;
            }
            break;
        case WM_NCRBUTTONUP:
            if (wParam == HTCAPTION || wParam == HTSYSMENU) {
                POINT pt;
                ::GetCursorPos(&pt);
                // The caption menu opens at the cursor, the icon's menu at the default point.
                // TrackSystemMenu first closes a menu still open from the press.
                TrackSystemMenu(wParam == HTCAPTION ? &pt : nullptr, false);
                return 0;
            }
            break;
        case WM_NCLBUTTONDBLCLK:
            // The first click of the pair has opened the menu. It is closed, and the message goes
            // on to the default handling, which closes the window on a double click on the icon.
            if (wParam == HTSYSMENU)
                ExtWndState::CloseActiveMenu();
            break;
        case WM_TIMER:
            if (wParam == nTimerID) {
                if (!ExtWndState::IsPopupMenuActive()) {
                    m_nWsFlags &= ~0x04;
                    ::KillTimer(hWnd, nTimerID);
                }
                return 0;
            }
            break;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC: {
            // TBase runs first so that handlers can set the text colour in the DC; for the dialog
            // and message box its brush is then replaced.
            const LRESULT r = TBase::WindowProc(message, wParam, lParam);
            CExtPaintManager* pPM = WsPaintManager();
            if (message != WM_CTLCOLORSTATIC)
                return reinterpret_cast<LRESULT>(ExtWndState::GetDialogBrush(pPM));
            char szClass[16] = "";
            ::GetClassNameA(reinterpret_cast<HWND>(lParam), szClass, sizeof(szClass));
            // Read-only and disabled edit controls send WM_CTLCOLORSTATIC too; they keep the
            // answer of TBase. The short buffer is enough: a longer class name is cut to 15
            // characters and still differs from "static".
            if (lstrcmpiA(szClass, "static") != 0)
                return r;
            ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            // In a child window with an inherited background the null brush leaves the control's
            // background unfilled, so what is already painted there shows through.
            if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0 && pPM != nullptr
                && pPM->ShouldInheritBackground(this))
                return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
            return reinterpret_cast<LRESULT>(ExtWndState::GetDialogBrush(pPM));
        }
        case WM_PRINT:
        case WM_PRINTCLIENT: {
            TBase::WindowProc(message, wParam, lParam);
            HDC hDC = reinterpret_cast<HDC>(wParam);
            if (hDC == nullptr)
                return 1;
            if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0) {
                POINT ptOldOrg = {0, 0};
                // With PRF_NONCLIENT the DC starts at the window's corner. For a window at 100,100
                // whose client area starts at 104,130 the origin is moved by 4,30 and set back
                // after painting.
                const bool bShift = (lParam & PRF_NONCLIENT) != 0;
                if (bShift) {
                    RECT rcWnd;
                    ::GetWindowRect(hWnd, &rcWnd);
                    POINT ptClient = {0, 0};
                    ::ClientToScreen(hWnd, &ptClient);
                    ::OffsetViewportOrgEx(hDC, ptClient.x - rcWnd.left, ptClient.y - rcWnd.top,
                                          &ptOldOrg);
                }
                // The saved state is restored right after the background, because the clip
                // exclusion of the children must not affect what is drawn later.
                const int nSaved = ::SaveDC(hDC);
                ExtWndState::ExcludeVisibleChildren(hWnd, hDC);
                RECT rcClient;
                ::GetClientRect(hWnd, &rcClient);
                PaintBackground(hDC, rcClient);
                ::RestoreDC(hDC, nSaved);
                if (CExtPaintManager* pPM = WsPaintManager())
                    pPM->PaintSessionHook(this, 0);
                if (bShift)
                    ::SetViewportOrgEx(hDC, ptOldOrg.x, ptOldOrg.y, nullptr);
            }
            if ((lParam & PRF_CHILDREN) != 0)
                PrintChildWindowsTo(hWnd, message, hDC, static_cast<DWORD>(lParam), true);
            return 1;
        }
        default:
            break;
        }
        return TBase::WindowProc(message, wParam, lParam);
    }

    CString m_strSection;
    CString m_strEntry;
    // State bits: 0x02 save the placement at WM_DESTROY, 0x04 a system menu is being tracked, 0x08
    // the gripper is shown, 0x20 right-to-left layout when the gripper was last updated.
    BYTE m_nWsFlags;
    // COLORREF(-1) means no colour of its own; PaintBackground then turns to the theme.
    COLORREF m_clrBackground;
    CExtWSGripper m_wndGripper;   // the gripper child; its window dies with this one's

private:
    // Shared by all three constructors, so a new plain field needs its start value here.
    void Construct()
    {
        m_nWsFlags = 0;
        m_clrBackground = COLORREF(-1);
    }
};
