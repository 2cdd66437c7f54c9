// The MDI tab strips: what they share beside the template, and the plain strip's record.
#include "CExtTabMdiWnd.h"

#include "CExtControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "ExtPaintManager.h"

#include <framework/doc.h>

#include <cctype>

// Does the window work of the MDI tab strips that does not depend on the strip class, so that the
// template in the header stays small. One group of functions finds the MDI client and reads the
// active child, its icon, its title and its Close state; the template uses them to fill and
// refresh items. Another computes and paints the non-client rings of strip and client, which must
// agree on the side where the two meet. The functions keep no state between calls.
IMPLEMENT_DYNCREATE(CExtTabMdiWnd, CExtTabWnd)

CExtTabMdiWnd::CExtTabMdiWnd() = default;

CExtTabMdiWnd::~CExtTabMdiWnd() = default;

namespace ExtMdiTabs {

HWND FindMdiClient(HWND hWndParent)
{
    if (hWndParent == nullptr)
        return nullptr;
    // A framework MDI frame knows its client. Another parent has its direct children searched, in
    // z-order.
    if (CMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(hWndParent)))
        return pFrame->m_hWndMDIClient;
    for (HWND h = ::GetWindow(hWndParent, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char sz[513] = {};
        ::GetClassNameA(h, sz, 512);
        // Lower-casing makes the match ignore case. The cast to unsigned char is needed because
        // tolower is undefined for negative values.
        for (char* p = sz; *p != '\0'; ++p)
            *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (std::strstr(sz, "mdiclient") != nullptr)
            return h;
    }
    return nullptr;
}

HWND GetActiveChild(HWND hWndParent, HWND hWndMdiClient)
{
    if (CMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(hWndParent))) {
        // Without an active child here, the client itself is asked below.
        if (CMDIChildWnd* pChild = pFrame->MDIGetActive())
            return pChild->GetSafeHwnd();
    }
    if (hWndMdiClient == nullptr)
        return nullptr;
    HWND hActive = reinterpret_cast<HWND>(::SendMessageA(hWndMdiClient, WM_MDIGETACTIVE, 0, 0));
    return hActive != nullptr && ::IsWindow(hActive) ? hActive : nullptr;
}

bool IsChildClosable(HWND hWndChild)
{
    HMENU hMenu = ::GetSystemMenu(hWndChild, FALSE);
    if (hMenu == nullptr)
        return true;
    const UINT nState = ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND);
    // A menu without SC_CLOSE yields -1, which has every bit set and would read as greyed below;
    // it counts as closable instead.
    if (nState == UINT(-1))
        return true;
    return (nState & (MF_GRAYED | MF_DISABLED)) == 0;
}

bool QueryChildIcon(HWND hWndChild, CExtCmdIcon& icon)
{
    // Each source is tried only when the one before gave null, so an icon set on the window wins
    // over its class icon.
    HICON hIcon = reinterpret_cast<HICON>(::SendMessageA(hWndChild, WM_GETICON, ICON_SMALL, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::SendMessageA(hWndChild, WM_GETICON, ICON_BIG, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWndChild, GCLP_HICONSM));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWndChild, GCLP_HICON));
    if (hIcon == nullptr) {
        icon.Empty();
        return false;
    }
    icon.AssignFromHICON(hIcon, false);
    const SIZE size = icon.GetSize();
    if (size.cx != 16 || size.cy != 16)
        icon.ScaleToSize(SIZE{16, 16});
    return !icon.IsEmpty();
}

CString QueryChildText(HWND hWndChild)
{
    CString sText;
    if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndChild))) {
        if (CDocument* pDoc = pFrame->GetActiveDocument())
            sText = pDoc->GetTitle();
        if (sText.IsEmpty())
            sText = pFrame->GetTitle();
        // The number tells several windows on one document apart: title "Report" with window
        // number 2 gives "Report:2". It is added only here, not to the plain window text below.
        if (!sText.IsEmpty() && pFrame->m_nWindow > 0) {
            CString sNumber;
            sNumber.Format(":%d", pFrame->m_nWindow);
            sText += sNumber;
        }
    }
    if (sText.IsEmpty()) {
        const int n = ::GetWindowTextLengthA(hWndChild);
        if (n > 0) {
            std::string s(static_cast<size_t>(n) + 1, '\0');
            ::GetWindowTextA(hWndChild, &s[0], n + 1);
            // Going through c_str stops at the terminator, so a text shorter than the reported
            // length brings no trailing zeros.
            sText = s.c_str();
        }
    }
    return sText;
}

bool IsFrameBusy(HWND hWndFrame)
{
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndFrame));
    // Only a framework frame in print preview counts as busy; a window that is no such frame gives
    // false.
    return pFrame != nullptr && CExtControlBar::IsPrintPreviewActive(pFrame);
}

void CalcStripNcRect(RECT& rc, int nOrientation)
{
    ::InflateRect(&rc, -2, -2);
    // The side facing the client gets its 2 pixels back. With orientation 0 a window of 0, 0, 400,
    // 26 leaves a client area of 2, 2, 398, 26.
    switch (nOrientation) {
    case 0: rc.bottom += 2; break;
    case 1: rc.top -= 2; break;
    case 2: rc.right += 2; break;
    default: rc.left -= 2; break;
    }
}

bool IsInPlaceFrameHooked(HWND hWnd)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    for (CFrameWnd* pFrame = pWnd != nullptr ? pWnd->GetParentFrame() : nullptr; pFrame != nullptr;
         pFrame = pFrame->GetParentFrame())
        if (pFrame->m_pNotifyHook != nullptr)
            return true;
    return false;
}

void TrackStripContextMenu(CExtTabWnd* pTab, HWND hWndFrame, CPoint ptScreen)
{
    if (pTab == nullptr || pTab->GetSafeHwnd() == nullptr || hWndFrame == nullptr)
        return;
    // The handle is kept because the strip may be gone when tracking ends; the last step tests it
    // without touching pTab.
    const HWND hTab = pTab->GetSafeHwnd();
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(hTab, RUNTIME_CLASS(CExtPopupMenuWnd), pTab);
    if (pPopup == nullptr)
        return;
    if (!pPopup->CreatePopupMenu(hWndFrame)) {
        delete pPopup;
        return;
    }
    CExtControlBar::POPUP_MENU_EVENT_DATA data(7, pPopup, pTab, ptScreen, WM_CONTEXTMENU, nullptr);
    // Tracking needs both a handler that accepts the notification and at least one item. Until
    // tracking starts, this function owns the popup and deletes it on each early exit.
    if (!data.Notify(false) || pPopup->ItemGetCount() == 0) {
        delete pPopup;
        return;
    }
    ::SetFocus(hWndFrame);
    // The frame's layout after the focus change comes before the menu measures its place.
    MSG msg;
    for (UINT nMsg : {UINT(WM_WINDOWPOSCHANGING), UINT(WM_WINDOWPOSCHANGED), UINT(WM_SIZE)})
        while (::PeekMessageA(&msg, nullptr, nMsg, nMsg, PM_REMOVE))
            ::DispatchMessageA(&msg);
    pPopup->TrackPopupMenu(0x880, ptScreen.x, ptScreen.y);
    if (::IsWindow(hTab))
        ::RedrawWindow(hTab, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

bool GetNcRects(HWND hWnd, CRect& rcWnd, CRect& rcClient)
{
    ::GetWindowRect(hWnd, &rcWnd);
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    // The client must be shifted first, while rcWnd still holds its screen origin. A window at
    // 100, 50 with its client at 102, 52 gives a client origin of 2, 2.
    rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
    return rcWnd != rcClient;
}

void PaintStripNcArea(CWnd* pTab, CExtPaintManager* pPM, int nOrientation)
{
    HWND hWnd = pTab->GetSafeHwnd();
    CRect rcWnd, rcClient;
    if (!GetNcRects(hWnd, rcWnd, rcClient))
        return;
    HDC hDC = ::GetWindowDC(hWnd);
    if (hDC == nullptr)
        return;
    {
        CDC& dcWnd = *CDC::FromHandle(hDC);
        // The client area is clipped out so that the ring is painted without covering the tabs.
        dcWnd.ExcludeClipRect(&rcClient);
        CExtMemoryDC dc(&dcWnd, &rcWnd);
        dc.FillSolidRect(&rcWnd, pPM->LookupColor(COLOR_3DFACE, pTab, 0));
        CRect rcFrame = rcWnd;
        // The frame is pushed 2 pixels past the window on the client's side, so that edge is
        // clipped away and strip and client look joined.
        switch (nOrientation) {
        case 0: rcFrame.bottom += 2; break;
        case 1: rcFrame.top -= 2; break;
        case 2: rcFrame.right += 2; break;
        default: rcFrame.left -= 2; break;
        }
        pPM->PaintTabNcAreaFrame(dc, rcFrame, pTab, 0);
    }
    ::ReleaseDC(hWnd, hDC);
}

void CalcClientNcRect(RECT& rc, int nStripOrientation, bool bStripVisible, const RECT& rcMargins,
                      const RECT& rcMarginsEx)
{
    // The side towards a visible strip gets no ring. For orientation 0 with extra margins 2, 0, 2,
    // 2, a rectangle 0, 0, 800, 600 becomes 4, 0, 796, 596.
    RECT rcRing{2, 2, 2, 2};
    if (bStripVisible) {
        switch (nStripOrientation) {
        case 0: rcRing.top = 0; break;
        case 1: rcRing.bottom = 0; break;
        case 2: rcRing.left = 0; break;
        default: rcRing.right = 0; break;
        }
    }
    rc.left += rcRing.left + rcMargins.left + rcMarginsEx.left;
    rc.top += rcRing.top + rcMargins.top + rcMarginsEx.top;
    rc.right -= rcRing.right + rcMargins.right + rcMarginsEx.right;
    rc.bottom -= rcRing.bottom + rcMargins.bottom + rcMarginsEx.bottom;
    // A window smaller than its ring ends with an empty client area, not an inverted one.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
}

UINT QueryRepositionMessage()
{
    // Read through a function so that the template's header need not include the control bar's
    // header.
    return CExtControlBar::g_nMsgQueryRepositionCalcEffect;
}

void MarkRepositionQuery(bool bReflect, WPARAM wParam)
{
    auto* pData = reinterpret_cast<CExtControlBar::QUERY_REPOSITION_CALC_EFFECT_DATA*>(wParam);
    if (!bReflect || pData == nullptr || !pData->IsQuery())
        return;
    // Only a query about a frame's children is answered; other records stay unchanged.
    if (pData->m_pWndToReposChilds != nullptr && pData->m_pWndToReposChilds->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        pData->SetNoEffect(true);
}

} // namespace ExtMdiTabs
