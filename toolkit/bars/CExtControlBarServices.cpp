// Static services of the control-bar layer: the drag-start detection of windows that start
// a drag by hand, the window-placement helpers, the marks of windows that host OLE
// controls, and the flagged notification.
#include "CExtControlBar.h"

#include "ExtBarsInternal.h"
#include "ExtToolBarCustomize.h"
#include "ExtWndPlacement.h"

#include <framework/app.h>

#include <algorithm>
#include <set>

using namespace ExtBars;

// ---------------------------------------------------------------------------------------
void CExtControlBar::OnFlaggedNotify(CExtControlBarNotifySink* pSink)
{
    if (pSink != nullptr && (m_nFlashFlags & 0x02) != 0)
        pSink->OnControlBarNotify(this, 0);
}

// ---------------------------------------------------------------------------------------
// The drag detection of every window that starts a drag by hand (control bars, tool bar
// buttons in customize mode, tree items): true when the cursor left the system's drag box
// (SM_CXDRAG wide, SM_CYDRAG high, round the press) before the release.
bool ExtDetectDragStart(HWND hWnd, CPoint ptClient, UINT nCancelMsg)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    CPoint ptStart = ptClient;
    ::ClientToScreen(hWnd, &ptStart);
    const int cxDrag = std::max(1, ::GetSystemMetrics(SM_CXDRAG));
    const int cyDrag = std::max(1, ::GetSystemMetrics(SM_CYDRAG));
    CRect rcStill(ptStart.x - cxDrag / 2, ptStart.y - cyDrag / 2, 0, 0);
    rcStill.right = rcStill.left + cxDrag;
    rcStill.bottom = rcStill.top + cyDrag;
    ::SetCapture(hWnd);
    auto end = [&](bool bResult) {
        if (::IsWindow(hWnd) && ::GetCapture() == hWnd)
            ::ReleaseCapture();
        return bResult;
    };
    for (;;) {
        if (!::IsWindow(hWnd))
            return false;
        if (::GetCapture() != hWnd)
            return end(false);
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return end(false);
        }
        if (msg.message == WM_CANCELMODE || msg.message == WM_ACTIVATEAPP
            || (msg.hwnd == hWnd && msg.message == nCancelMsg))
            return end(false);
        if (msg.hwnd == hWnd && msg.message >= WM_MOUSEFIRST && msg.message <= 0x20E) {
            if (msg.message != WM_MOUSEMOVE)
                continue;
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(hWnd, &pt);
            // Only a real move away from the press starts the drag.
            if (!rcStill.PtInRect(pt))
                return end(true);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

bool CExtControlBar::DetectDragStart(CWnd* pWnd, CPoint ptClient, UINT nCancelMsg)
{
    return ExtDetectDragStart(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, ptClient, nCancelMsg);
}

// ---------------------------------------------------------------------------------------
bool CExtControlBar::GetWindowPlacementSafe(HWND hWnd, WINDOWPLACEMENT& wp)
{
    return QueryWindowPlacement(hWnd, wp);
}

bool CExtControlBar::SetWindowPlacementSafe(HWND hWnd, const WINDOWPLACEMENT& wp)
{
    return ApplyWindowPlacement(hWnd, wp);
}

bool CExtControlBar::LoadWindowPlacementFromProfile(HWND hWnd, LPCTSTR strSection, LPCTSTR strEntry, bool bHidden)
{
    if (hWnd == nullptr || !::IsWindow(hWnd) || strSection == nullptr || strEntry == nullptr)
        return false;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return false;
    const CString strText = pApp->GetProfileString(strSection, strEntry, "");
    int values[6] = {};
    if (strText.IsEmpty() || !ParseWindowPlacementText(strText, values))
        return false;
    WINDOWPLACEMENT wp;
    if (!QueryWindowPlacement(hWnd, wp))
        return false;
    wp.rcNormalPosition = CRect(values[0], values[1], values[2], values[3]);
    wp.showCmd = bHidden ? SW_HIDE : static_cast<UINT>(values[4]);
    wp.flags = static_cast<UINT>(values[5]);
    return ApplyWindowPlacement(hWnd, wp);
}

bool CExtControlBar::SaveWindowPlacementToProfile(HWND hWnd, LPCTSTR strSection, LPCTSTR strEntry)
{
    if (hWnd == nullptr || !::IsWindow(hWnd) || strSection == nullptr || *strSection == '\0' || strEntry == nullptr
        || *strEntry == '\0')
        return false;
    return StoreWindowPlacementText(hWnd, strSection, strEntry);
}

// ---------------------------------------------------------------------------------------
namespace {

// Marks the permanent windows of the subtree that hold an OLE control site below them;
// true when the subtree holds one.
bool MarkOleSubtree(HWND hWnd)
{
    bool bHosts = false;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if (MarkOleSubtree(hChild))
            bHosts = true;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr) {
        if (bHosts)
            pWnd->m_nFlags |= WF_OLECTLCONTAINER;
        else
            pWnd->m_nFlags &= ~static_cast<UINT>(WF_OLECTLCONTAINER);
    }
    return bHosts || (pWnd != nullptr && pWnd->m_pCtrlSite != nullptr);
}

} // namespace

void CExtControlBar::UpdateOleControlContainerMarks(CWnd* pWnd)
{
    if (pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd()))
        return;
    MarkOleSubtree(pWnd->GetSafeHwnd());
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
    if (pFrame == nullptr || pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        return;
    // The mini frames holding the frame's floating bars are windows of their own.
    std::set<HWND> arrDone;
    for (CControlBar* pBar : pFrame->GetControlBarList()) {
        if (pBar == nullptr || !::IsWindow(pBar->GetSafeHwnd()) || pBar->IsDockBar())
            continue;
        CFrameWnd* pMini = pBar->GetParentFrame();
        if (pMini == nullptr || pMini == pFrame || !pMini->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
            continue;
        if (arrDone.insert(pMini->GetSafeHwnd()).second)
            MarkOleSubtree(pMini->GetSafeHwnd());
    }
}
