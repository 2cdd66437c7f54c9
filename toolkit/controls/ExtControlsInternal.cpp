/*
 * Gives the basic controls a shared stock of text, font, background, tip and list-painting
 * routines, together with the modal loop that follows a mouse press. The loop peeks at each
 * message first and decides whether to end on it, consume it or dispatch it, testing the held
 * buttons again before a drag, a repeat step or a dispatch. Control-specific behaviour comes in
 * through the callbacks of TrackingSteps. The tips and the popup-menu test share one menu site,
 * g_DefPopupMenuSite. Handlers run from the loop or from a paint flush can destroy the window, so
 * its handle is tested again afterwards.
 */
#include "ExtControlsInternal.h"
#include "ExtMouseState.h"

#include <framework/app.h>
#include <framework/thread.h>

#include "CExtComboBox.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"

#include "CExtToolControlBar.h"
#include "ExtMemoryDC.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManager.h"
#include "ExtPaintShared.h"
#include "ExtToolkitEntries.h"
#include "ExtWndClass.h"

#include <algorithm>
#include <cstdlib>

namespace extctl {

int DrawTextAuto(HDC hDC, LPCSTR strText, int nLength, RECT* pRect, UINT nFlags)
{
    if (hDC == nullptr || strText == nullptr || pRect == nullptr)
        return 0;
    return ExtRichDrawText(0, 0, hDC, strText, nLength, pRect, nFlags);
}

CExtPopupMenuTipWnd* SharedTipWnd()
{
    // The tip belongs to the menu site, so callers share it and must not delete it.
    return &CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
}

void ShowSharedTipText(CWnd* pTipWnd, CWnd* pOwner, const RECT& rcScreen, const CString& strText,
                       int nKind)
{
    CExtPopupMenuTipWnd* pTip = DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, pTipWnd);
    if (pTip == nullptr || pOwner == nullptr || strText.IsEmpty())
        return;
    // Text and kind are set before Show, so the shared tip does not appear with what the previous
    // control left in it.
    pTip->SetText(strText);
    pTip->SetTipKind(nKind);
    pTip->Show(pOwner, rcScreen);
}

bool IsPopupMenuOpen()
{
    EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
    // An entry that is not filled in counts as no menu open.
    return e.m_pfnIsPopupMenuActive != nullptr && e.m_pfnIsPopupMenuActive();
}

HFONT ControlFont(HWND hWnd)
{
    // The result is borrowed from a window or from the system stock; callers must not delete it.
    // WM_GETFONT answers null for a control that was never given a font, which is why the search
    // goes on.
    HFONT hFont = nullptr;
    if (hWnd != nullptr) {
        hFont = reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
        if (hFont == nullptr) {
            HWND hParent = ::GetParent(hWnd);
            if (hParent != nullptr)
                hFont = reinterpret_cast<HFONT>(::SendMessageA(hParent, WM_GETFONT, 0, 0));
        }
    }
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    return hFont;
}

HFONT CreateFontCopy(HFONT hFont, int nMinWeight, BYTE nStyleBits)
{
    // A new font is made even when nothing changes, because the caller deletes the result and must
    // not delete the control's own font. A null or unreadable hFont falls back to the default GUI
    // font's description.
    LOGFONTA lf = {};
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // The weight is only ever raised: with a minimum of 700, a 400 font becomes 700 and an 800
    // font stays 800. The style bits likewise only add, so an italic font stays italic when bit 1
    // is clear.
    if (lf.lfWeight < nMinWeight)
        lf.lfWeight = nMinWeight;
    if (nStyleBits & 0x01)
        lf.lfItalic = TRUE;
    if (nStyleBits & 0x02)
        lf.lfUnderline = TRUE;
    if (nStyleBits & 0x04)
        lf.lfStrikeOut = TRUE;
    return ::CreateFontIndirectA(&lf);
}

HFONT CreateButtonPaintFont(CExtPaintManager* pPM, CWnd* pButton, HFONT hFont, int nMinWeight,
                            BYTE nStyleBits)
{
    HFONT hTheme = hFont;
    if (pPM != nullptr && pPM->AdjustControlFont(hTheme, pButton, 0) && hTheme != nullptr)
        return hTheme;
    return CreateFontCopy(hFont, nMinWeight, nStyleBits);
}

void PaintBackground(CExtPaintManager* pPM, CWnd* pWnd, CDC& dc, const RECT& rc,
                     COLORREF clrOwn)
{
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || pPM == nullptr)
        return;
    if (pPM->ShouldInheritBackground(pWnd)) {
        // An own colour wins even when the theme wants the parent's background to show through.
        if (clrOwn != COLORREF(-1)) {
            extpaint::FillSolid(hDC, rc, clrOwn);
            return;
        }
        // The child exclusion changes the clip region, so the DC state is saved around it. It is
        // restored before the fallback fill, which therefore covers the whole rectangle.
        const int nSaved = ::SaveDC(hDC);
        ExcludeChildWindowsFromClip(hDC, pWnd->GetSafeHwnd(), &IsChildPaintedByParent);
        const bool bPainted = pPM->PaintDockBarBackground(true, dc, pWnd);
        ::RestoreDC(hDC, nSaved);
        if (!bPainted)
            extpaint::FillSolid(hDC, rc, pPM->LookupColor(CExtPaintManager::CLR_3DFACE_OUT, pWnd));
        return;
    }
    extpaint::FillSolid(hDC, rc, clrOwn != COLORREF(-1)
                           ? clrOwn
                           : pPM->LookupColor(CExtPaintManager::CLR_3DFACE_OUT, pWnd));
}

bool SetToolTipText(CToolTipCtrl& tip, CWnd* pOwner, const CString& strText, int nMaxWidth)
{
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == nullptr)
        return false;
    if (tip.GetSafeHwnd() == nullptr) {
        if (!tip.Create(pOwner))
            return false;
        tip.SendMessage(TTM_ACTIVATE, FALSE);
    }
    // The tool is added once; later calls find a count of one and only replace its text.
    if (tip.SendMessage(TTM_GETTOOLCOUNT) == 0) {
        CRect rcClient;
        pOwner->GetClientRect(&rcClient);
        tip.AddTool(pOwner, strText, &rcClient, 1);
    }
    tip.UpdateTipText(strText, pOwner, 1);
    // The limit is lifted first so that a width set for an earlier multi-line text does not stay
    // on. A tooltip breaks lines only when it has a maximum width, hence the second call for a
    // text with a carriage return.
    tip.SendMessage(TTM_SETMAXTIPWIDTH, 0, -1);
    if (strText.Find('\r') >= 0)
        tip.SendMessage(TTM_SETMAXTIPWIDTH, 0, nMaxWidth);
    return true;
}

bool ToolBarTipText(HWND hWnd, POINT pt, TOOLINFOA* pTI, CString& strText, bool& bHit)
{
    strText.Empty();
    bHit = false;
    HWND hParent = hWnd != nullptr ? ::GetParent(hWnd) : nullptr;
    // The permanent map yields only windows with a real object attached, so a plain parent window
    // gives null here and the function returns false.
    CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
    CExtToolControlBar* pBar = DYNAMIC_DOWNCAST(CExtToolControlBar, pParent);
    if (pBar == nullptr || pTI == nullptr)
        return false;
    POINT ptBar = pt;
    ::MapWindowPoints(hWnd, hParent, &ptBar, 1);
    // The caller's rectangle and window are kept because the bar may overwrite both during its hit
    // test. The rectangle is mapped as two points, its corners.
    const RECT rcOld = pTI->rect;
    HWND hOldWnd = pTI->hwnd;
    ::MapWindowPoints(hWnd, hParent, reinterpret_cast<POINT*>(&pTI->rect), 2);
    pTI->hwnd = hParent;
    const INT_PTR nHit = pBar->OnToolHitTest(CPoint(ptBar), pTI);
    pTI->hwnd = hOldWnd;
    pTI->rect = rcOld;
    LPSTR strBarText = pTI->lpszText;
    pTI->lpszText = nullptr;
    // The text-callback value is a marker and not an allocated string, so it is neither copied nor
    // freed. A hit without a text leaves bHit false: hit 5 with a null text reports no tool.
    if (strBarText != nullptr && strBarText != LPSTR_TEXTCALLBACKA) {
        strText = strBarText;
        bHit = nHit >= 0;
        ::free(strBarText);
    }
    return true;
}

bool RegisterPlainClass(LPCSTR strClassName, UINT nClassStyle)
{
    return ExtRegisterWndClass(strClassName, nClassStyle);
}

bool IsTrackingEndMessage(UINT nMessage)
{
    switch (nMessage) {
    case WM_QUIT:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CAPTURECHANGED:
        return true;
    default:
        // The range runs from the left button's release to the middle button's double click,
        // taking in right and middle presses. WM_MOUSEMOVE and WM_LBUTTONDOWN lie below it and do
        // not end tracking.
        return nMessage >= WM_LBUTTONUP && nMessage <= WM_MBUTTONDBLCLK;
    }
}

bool AreTrackingButtonsDown(HWND hWnd)
{
    if (!ExtIsMouseButtonHeld(ExtPrimaryMouseButton()) || ExtIsMouseButtonHeld(VK_MBUTTON)
        || ExtIsMouseButtonHeld(ExtSecondaryMouseButton()))
        return false;
    if (IsPopupMenuOpen()) {
        CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        HWND hMenu = pTop != nullptr ? pTop->GetSafeHwnd() : nullptr;
        if (hMenu == nullptr || (hMenu != hWnd && !::IsChild(hMenu, hWnd)))
            return false;
    }
    return true;
}

void FlushPendingPaints()
{
    MSG msg;
    // Peeking does not take a WM_PAINT off the queue; it goes only when the window validates its
    // region. The loop therefore relies on each paint handler doing so.
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

void AdvanceRepeatTimer(HWND hWnd, UINT_PTR nTimerId)
{
    // A 403 tick matches neither branch: a window timer is periodic and goes on ticking until it
    // is killed.
    if (nTimerId == 401) {
        ::SetTimer(hWnd, 402, 400, nullptr);
    } else if (nTimerId == 402) {
        ::KillTimer(hWnd, 402);
        FlushPendingPaints();
        // A paint handler may have destroyed the window during the flush.
        if (::IsWindow(hWnd))
            ::SetTimer(hWnd, 403, 100, nullptr);
    }
}

void PaintOwnerDrawnList(HWND hWnd, CExtComboBoxBase* pCombo, int nCount,
                         const std::function<bool(DRAWITEMSTRUCT&)>& drawItem)
{
    PAINTSTRUCT ps;
    HDC hPaintDC = ::BeginPaint(hWnd, &ps);
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    {
        // The inner block makes the memory DC go out of scope before EndPaint, while the paint DC
        // it was built on is still valid.
        CExtMemoryDC dc(CDC::FromHandle(hPaintDC), &rcClient,
                        CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
        HDC hDC = dc.GetSafeHdc();
        // Without a combo no item is drawn, yet BeginPaint and EndPaint still validate the window.
        if (pCombo != nullptr) {
            CExtPaintManager* pPM = pCombo->BridgePaintManager();
            HBRUSH hBrush = ::CreateSolidBrush(pPM != nullptr ? pPM->LookupColor(COLOR_WINDOW, pCombo)
                                                              : ::GetSysColor(COLOR_WINDOW));
            ::FillRect(hDC, &rcClient, hBrush);
            ::DeleteObject(hBrush);
            HFONT hFont = pCombo->GetWindowFontOrDefault();
            if (hFont == nullptr && pPM != nullptr)
                hFont = pPM->GetTextFont(0);
            HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
            const int nTop = static_cast<int>(::SendMessageA(hWnd, LB_GETTOPINDEX, 0, 0));
            const int nCurSel = static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0));
            const UINT nId = static_cast<UINT>(::GetDlgCtrlID(hWnd));
            // LB_GETTOPINDEX answers -1 on failure, which is raised to item 0.
            for (int i = std::max(nTop, 0); i < nCount; ++i) {
                DRAWITEMSTRUCT dis = {};
                dis.CtlType = ODT_LISTBOX;
                dis.CtlID = nId;
                dis.itemID = static_cast<UINT>(i);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.hDC = hDC;
                ::SendMessageA(hWnd, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&dis.rcItem));
                // With a client bottom of 100 and 18-pixel rows from 0, the row at 90 is drawn
                // although it is cut off, and the row at 108 ends the loop.
                if (dis.rcItem.top > rcClient.bottom)
                    break;
                dis.hwndItem = hWnd;
                // LB_GETSEL gives -1 on an error, so only a positive answer counts as selected.
                if (::SendMessageA(hWnd, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                    dis.itemState |= ODS_SELECTED;
                if (i == nCurSel)
                    dis.itemState |= ODS_FOCUS;
                if (!drawItem(dis))
                    break;
            }
            if (hOld != nullptr)
                ::SelectObject(hDC, hOld);
        }
    }
    ::EndPaint(hWnd, &ps);
}

void RunTrackingLoop(HWND hWnd, const TrackingSteps& steps)
{
    POINT ptLastDrag;
    ::GetCursorPos(&ptLastDrag);
    // The point is stored before the callback runs, so the quiet-queue check compares the cursor
    // with the last point handed out.
    auto dragTo = [&](POINT ptScreen) {
        ptLastDrag = ptScreen;
        return steps.drag(ptScreen);
    };
    bool bStop = false;
    while (!bStop && ::IsWindow(hWnd)) {
        if (!steps.canGoOn())
            break;
        MSG msg;
        // The message stays queued while it is judged. One that ends tracking is thus left for the
        // normal message loop to deliver.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // A quiet queue. Messages sent by other threads end the wait too, however often
            // they come; the cursor is looked at whenever nothing is left to take.
            const DWORD dwWait = ::MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            const bool bQuiet = dwWait == WAIT_TIMEOUT
                                || HIWORD(::GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT)) == 0;
            // At most 50 ms pass in one wait, after which canGoOn is asked again even if no
            // message came.
            if (bQuiet && steps.drag && steps.bDragWhenQuiet) {
                if (!AreTrackingButtonsDown(hWnd)) {
                    bStop = true;
                    continue;
                }
                POINT ptNow;
                ::GetCursorPos(&ptNow);
                if ((ptNow.x != ptLastDrag.x || ptNow.y != ptLastDrag.y) && !dragTo(ptNow))
                    bStop = true;
            }
            continue;
        }
        if (IsTrackingEndMessage(msg.message)) {
            bStop = true;
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam >= 401 && msg.wParam <= 403) {
            ::PeekMessageA(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE);
            if (!AreTrackingButtonsDown(hWnd)) {
                bStop = true;
                continue;
            }
            AdvanceRepeatTimer(hWnd, msg.wParam);
            // The paint flush on a 402 tick can end the window, so this test comes before the
            // repeat step touches it.
            if (!::IsWindow(hWnd))
                break;
            if (steps.repeat && !steps.repeat())
                bStop = true;
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            if (!AreTrackingButtonsDown(hWnd)) {
                bStop = true;
                continue;
            }
            if (steps.drag) {
                ::PeekMessageA(&msg, msg.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
                // Where the cursor was when it moved.
                if (!dragTo(msg.pt))
                    bStop = true;
                continue;
            }
            // Unlike a drag, a hover step does not consume the move; it goes on to the swallow
            // test and the dispatch below.
            if (steps.hover && !steps.hover())
                break;
        }
        if (steps.swallow && steps.swallow(msg)) {
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            continue;
        }
        if (!AreTrackingButtonsDown(hWnd)) {
            bStop = true;
            continue;
        }
        // False means WM_QUIT was taken from the queue. It is posted again so that the outer
        // message loop also ends.
        if (!AfxPumpMessage()) {
            ::PostQuitMessage(0);
            break;
        }
    }
}

} // namespace extctl
