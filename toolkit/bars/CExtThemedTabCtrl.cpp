// The themed standard tab control: reading the tabs, hit testing and painting.
#include "CExtThemedTabCtrl.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"

#include <cstring>

// Draws a standard tab control through the current paint manager instead of its own look, and
// handles the mouse to match. Painting and hit testing both read the tabs afresh from the control
// through CollectItems, so no copy of the tabs has to be kept in step and a click is judged by the
// rectangles that are drawn. WindowProc answers paint, print and left-button messages itself,
// passes the rest to the base class, then repaints or looks for the up-down child once the control
// has changed. The paint manager registration lasts from constructor to destructor, so a change
// can be reported while no window exists.
IMPLEMENT_DYNCREATE(CExtThemedTabCtrl, CTabCtrl)

CExtThemedTabCtrl::CExtThemedTabCtrl()
{
    RegisterWithPaintManager();
}

CExtThemedTabCtrl::~CExtThemedTabCtrl()
{
    UninstallFromPaintManager();
    // The up-down wrapper belongs to this object, which creates it in SubclassUpDown; deleting
    // null is harmless when no up-down was ever found.
    delete m_pWndSpin;
}

// Fills one slot per tab, so the vector index equals the tab index even when a tab cannot be read.
// Returns the number of tabs read, 0 without a window, and 1 with an empty vector when the control
// has no tabs, so callers must look at the vector as well. With bAdjust the rectangles are also
// closed up and inflated for drawing.
int CExtThemedTabCtrl::CollectItems(std::vector<CExtThemedTabItem>& arrItems, bool bAdjust)
{
    arrItems.clear();
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return 0;
    const int nCount = static_cast<int>(::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0));
    if (nCount <= 0)
        return 1;
    const int nSel = static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0));
    int nValid = 0;
    arrItems.resize(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) {
        CExtThemedTabItem& item = arrItems[static_cast<size_t>(i)];
        RECT rc{0, 0, 0, 0};
        if (!::SendMessageA(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)))
            ::SetRectEmpty(&rc);
        item.m_rcReported = item.m_rcAdjusted = rc;
        char szText[1025] = {};
        TCITEMA tci{};
        tci.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE | TCIF_PARAM;
        tci.dwStateMask = 0xFFFFFFFFu;
        tci.pszText = szText;
        tci.cchTextMax = 1024;
        // A tab that cannot be read stays in its slot without its flags and is not counted; the
        // later loops pass over it by asking IsValid.
        if (!::SendMessageA(m_hWnd, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tci)))
            continue;
        szText[1024] = '\0';
        // The control may point pszText at its own text, or set it to null, instead of filling the
        // buffer, so the text is taken from the structure and not from szText.
        item.m_sText = tci.pszText != nullptr ? tci.pszText : "";
        item.m_nImage = tci.iImage;
        item.m_dwState = tci.dwState;
        item.m_lParam = tci.lParam;
        item.m_nIndex = i;
        item.m_dwFlags = 0x01 | (i == nSel ? 0x02 : 0);
        ++nValid;
    }
    if (!bAdjust || nValid == 0)
        return nValid;
    const DWORD dwStyle = GetStyle();
    const bool bFlatSeparators = (::SendMessageA(m_hWnd, TCM_GETEXTENDEDSTYLE, 0, 0) & TCS_EX_FLATSEPARATORS) != 0;
    // Neighbours of one row meet: the gap is the separator or shared between them.
    for (size_t i = 1; i < arrItems.size(); ++i) {
        CExtThemedTabItem& prev = arrItems[i - 1];
        CExtThemedTabItem& item = arrItems[i];
        if (!prev.IsValid() || !item.IsValid())
            continue;
        // Only tabs with the same top and bottom are neighbours; the last tab of one row and the
        // first of the next must not be joined.
        if (prev.m_rcAdjusted.top != item.m_rcAdjusted.top || prev.m_rcAdjusted.bottom != item.m_rcAdjusted.bottom)
            continue;
        if (item.m_rcAdjusted.left <= prev.m_rcAdjusted.right)
            continue;
        if (bFlatSeparators) {
            item.m_rcSeparator.SetRect(prev.m_rcAdjusted.right, item.m_rcAdjusted.top, item.m_rcAdjusted.left,
                                       item.m_rcAdjusted.bottom);
        } else {
            // With a right edge of 50 and the next left edge of 53, both edges move to (50 + 53) /
            // 2 = 51. With flat separators the tabs keep their edges and the separator spans 50 to
            // 53.
            const int nMid = (prev.m_rcAdjusted.right + item.m_rcAdjusted.left) / 2;
            prev.m_rcAdjusted.right = nMid;
            item.m_rcAdjusted.left = nMid;
        }
    }
    if ((dwStyle & TCS_BUTTONS) == 0) {
        for (CExtThemedTabItem& item : arrItems) {
            if (!item.IsValid())
                continue;
            // Inflating comes after the gaps are closed, because inflated rectangles could hide a
            // gap from the test above. The separator grows by the same amounts to keep matching
            // its tabs.
            item.m_rcAdjusted.InflateRect(m_nInflateLeft, m_nInflateTop, m_nInflateRight, m_nInflateBottom);
            if (!item.m_rcSeparator.IsRectEmpty())
                item.m_rcSeparator.InflateRect(m_nInflateLeft, m_nInflateTop, m_nInflateRight, m_nInflateBottom);
        }
    }
    return nValid;
}

// Returns the index of the first tab whose adjusted rectangle holds the client point, or -1. The
// optional pItem is reset first, so a miss never leaves an older tab in it.
int CExtThemedTabCtrl::HitTestItem(int x, int y, CExtThemedTabItem* pItem)
{
    if (pItem != nullptr)
        pItem->Reset();
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return -1;
    std::vector<CExtThemedTabItem> arr;
    CollectItems(arr, true);
    for (const CExtThemedTabItem& item : arr) {
        if (item.IsValid() && item.m_rcAdjusted.PtInRect(CPoint(x, y))) {
            if (pItem != nullptr)
                *pItem = item;
            return item.m_nIndex;
        }
    }
    return -1;
}

void CExtThemedTabCtrl::PaintBackground(CDC& dc)
{
    CExtPaintManager* pPM = BridgePaintManager();
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (!pPM->PaintDockBarBackground(true, dc, this))
        dc.FillSolidRect(&rcClient, pPM->LookupColor(COLOR_3DFACE, this, 0));
    if ((GetStyle() & TCS_BUTTONS) != 0)
        return;
    CRect rcDisplay = rcClient;
    ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rcDisplay));
    CRect rcStrip = rcClient;
    // The strip runs from the client top to the top of the page area. If the page starts at 24,
    // the strip is 0 to 24 and the band below is its last two rows, 22 to 24.
    rcStrip.bottom = rcDisplay.top;
    if (rcStrip.IsRectEmpty())
        return;
    const CRect rcBand(rcClient.left, rcDisplay.top - 2, rcClient.right, rcDisplay.top);
    pPM->PaintTabClientArea(dc, rcStrip, rcBand, reinterpret_cast<LPARAM>(&rcStrip), 0, false, this, 0);
}

void CExtThemedTabCtrl::PaintItems(CDC& dc)
{
    PaintBackground(dc);
    std::vector<CExtThemedTabItem> arr;
    // The second test is needed because CollectItems returns 1 for a control without tabs.
    if (CollectItems(arr, true) <= 0 || arr.empty())
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    const DWORD dwStyle = GetStyle();
    const bool bButtons = (dwStyle & TCS_BUTTONS) != 0;
    CRect rcClient, rcDisplay;
    ::GetClientRect(m_hWnd, &rcClient);
    rcDisplay = rcClient;
    ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rcDisplay));
    // The page area is clipped out after the background is painted, so inflated tabs cannot draw
    // into it. The saved state brings the caller's clipping back at the end.
    const int nSaved = dc.SaveDC();
    if (!bButtons)
        dc.ExcludeClipRect(&rcDisplay);
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    // WM_GETFONT answers null while the control uses the system font, so a stock font stands in;
    // stock objects need no deleting.
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const bool bFocused = ::GetFocus() == m_hWnd && (dwStyle & TCS_FOCUSNEVER) == 0;
    auto paintOne = [&](const CExtThemedTabItem& item) {
        if (bButtons) {
            PAINTPUSHBUTTONDATA data(this, item.m_rcAdjusted, item.m_sText, nullptr, true,
                                     (dwStyle & TCS_FLATBUTTONS) != 0, false, item.IsSelected(), false,
                                     IsWindowEnabled() != FALSE, false, false, false, false, false, DT_CENTER,
                                     hFont);
            pPM->PaintPushButton(dc, data);
        } else {
            pPM->PaintTabItem(dc, rcClient, true, true, item.IsSelected(), true, false, false, false,
                              item.m_rcAdjusted, 0, 0, hFont, item.m_sText, nullptr, this, item.m_nIndex,
                              COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
        }
        if (item.IsSelected() && bFocused) {
            CRect rcFocus = item.m_rcAdjusted;
            rcFocus.DeflateRect(4, 2);
            dc.DrawFocusRect(&rcFocus);
        }
        if (!item.m_rcSeparator.IsRectEmpty())
            pPM->PaintSeparator(dc, item.m_rcSeparator, true, true, this, 0);
    };
    for (const CExtThemedTabItem& item : arr)
        if (item.IsValid() && !item.IsSelected())
            paintOne(item);
    // The selected tab is painted last so that its inflated rectangle lies over its neighbours.
    for (const CExtThemedTabItem& item : arr)
        if (item.IsValid() && item.IsSelected())
            paintOne(item);
    dc.RestoreDC(nSaved);
}

void CExtThemedTabCtrl::PaintInto(CDC& dc)
{
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CExtMemoryDC dcMem(&dc, &rcClient);
    PaintItems(dcMem);
}

LRESULT CExtThemedTabCtrl::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint must run even if nothing is drawn, since they validate the
        // update region; otherwise Windows would keep sending WM_PAINT.
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        if (hDC != nullptr)
            PaintInto(*CDC::FromHandle(hDC));
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the erase as done, because PaintItems paints the whole background itself and a
        // separate erase would flicker.
        return 1;
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC == nullptr)
            return 0;
        if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0) {
            CRect rcClient;
            ::GetClientRect(m_hWnd, &rcClient);
            CPoint ptOffset(0, 0);
            // When the non-client area is requested too, the DC origin is the window corner, not
            // the client corner. A window at (100, 100) with its client area at (102, 102) gives
            // an offset of (2, 2).
            if ((lParam & PRF_NONCLIENT) != 0) {
                CRect rcWnd;
                ::GetWindowRect(m_hWnd, &rcWnd);
                ::ClientToScreen(m_hWnd, &ptOffset);
                ptOffset -= rcWnd.TopLeft();
            }
            CDC dcBmp;
            CDC* pDC = CDC::FromHandle(hDC);
            if (dcBmp.CreateCompatibleDC(pDC)) {
                CBitmap bmp;
                // The bitmap is made compatible with the target DC; a new memory DC holds a
                // monochrome bitmap and would give a monochrome copy.
                if (bmp.CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height())) {
                    CBitmap* pOld = dcBmp.SelectObject(&bmp);
                    PaintItems(dcBmp);
                    pDC->BitBlt(ptOffset.x, ptOffset.y, rcClient.Width(), rcClient.Height(), &dcBmp, 0, 0, SRCCOPY);
                    // The old bitmap goes back first, because GDI does not delete a bitmap that is
                    // still selected into a DC.
                    dcBmp.SelectObject(pOld);
                }
            }
        }
        if ((lParam & PRF_CHILDREN) != 0) {
            for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
                // Tests the child's own style bit, as IsWindowVisible would also fail when a
                // parent is hidden, and printing can happen then.
                if ((::GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) == 0)
                    continue;
                CRect rc;
                ::GetWindowRect(h, &rc);
                ::ScreenToClient(m_hWnd, &rc.TopLeft());
                // Each child draws from its own (0, 0), so the viewport origin is moved to the
                // child's corner and put back before the next one.
                POINT ptOld;
                ::OffsetViewportOrgEx(hDC, rc.left, rc.top, &ptOld);
                ::SendMessageA(h, WM_PRINT, wParam, lParam);
                ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
            }
        }
        return 0;
    }
    // The base class does not see the click, since its own hit test would use the unadjusted
    // rectangles. TCM_SETCURSEL sends no notifications, so TCN_SELCHANGING and TCN_SELCHANGE are
    // sent by hand around it. The casts to short keep negative coordinates negative.
    case WM_LBUTTONDOWN: {
        const int nHit = HitTestItem(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        const int nSel = static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0));
        if (nHit >= 0 && nHit != nSel) {
            // The parent may destroy the control while handling a notification, and this object
            // can be deleted with it. From here on the code uses the local handle and checks it
            // after each step before going on.
            HWND hWnd = m_hWnd;
            HWND hParent = ::GetParent(hWnd);
            NMHDR hdr{hWnd, static_cast<UINT_PTR>(::GetDlgCtrlID(hWnd)), static_cast<UINT>(TCN_SELCHANGING)};
            // A parent that answers TRUE keeps the current tab, as with the standard control.
            const LRESULT lRefuse = ::SendMessageA(hParent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
            if (!::IsWindow(hWnd) || lRefuse != 0)
                return 0;
            ::SendMessageA(hWnd, TCM_SETCURSEL, static_cast<WPARAM>(nHit), 0);
            if (!::IsWindow(hWnd))
                return 0;
            hdr.code = static_cast<UINT>(TCN_SELCHANGE);
            ::SendMessageA(hParent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
        }
        return 0;
    }
    case WM_LBUTTONUP:
        return 0;
    default:
        break;
    }
    // The base class runs first so that repainting sees the new state. During WM_NCDESTROY this
    // call may delete the object through PostNcDestroy, so nothing below may touch a member for
    // that message.
    const LRESULT lResult = CTabCtrl::WindowProc(nMsg, wParam, lParam);
    switch (nMsg) {
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_THEMECHANGED:
        if (::IsWindow(m_hWnd))
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        break;
    // These change the tabs, the selection or the scroll position. The whole client area is
    // repainted because a tab's drawn edges also depend on its neighbours.
    case WM_HSCROLL:
    case WM_VSCROLL:
    case TCM_SETITEMA:
    case TCM_SETITEMW:
    case TCM_INSERTITEMA:
    case TCM_INSERTITEMW:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
    case TCM_SETCURSEL:
        if (::IsWindow(m_hWnd))
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        break;
    default:
        break;
    }
    // The control makes its up-down child when the tabs no longer fit.
    switch (nMsg) {
    case TCM_INSERTITEMA:
    case TCM_INSERTITEMW:
    case WM_SIZE:
        if (::IsWindow(m_hWnd))
            SubclassUpDown();
        break;
    default:
        break;
    }
    return lResult;
}

// MFC calls this when the parent reflects one of the control's notifications. It only asks for a
// repaint and leaves the answer to the base class.
BOOL CExtThemedTabCtrl::OnChildNotify(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (nMsg == WM_NOTIFY && lParam != 0) {
        const UINT nCode = reinterpret_cast<const NMHDR*>(lParam)->code;
        if (nCode == static_cast<UINT>(TCN_SELCHANGING) || nCode == static_cast<UINT>(TCN_SELCHANGE)
            || nCode == static_cast<UINT>(TCN_KEYDOWN))
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    return CTabCtrl::OnChildNotify(nMsg, wParam, lParam, pResult);
}

// Wraps the control's up-down child in a themed window object. It may be called repeatedly: it
// does nothing while a wrapper is attached, and reuses a wrapper whose window has gone.
void CExtThemedTabCtrl::SubclassUpDown()
{
    // The up-down child appears when the tabs overflow; it is found by descending first children.
    if (m_pWndSpin != nullptr && m_pWndSpin->GetSafeHwnd() != nullptr)
        return;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_CHILD)) {
        char sz[64] = {};
        ::GetClassNameA(h, sz, 63);
        if (::lstrcmpiA(sz, "msctls_updown32") != 0)
            continue;
        // The handle already belongs to another permanent CWnd, and MFC allows only one for each
        // window.
        if (CWnd::FromHandlePermanent(h) != nullptr)
            return;
        if (m_pWndSpin == nullptr) {
            // The themed up-down class lives in the controls library, found by name.
            CRuntimeClass* pClass = CRuntimeClass::FromName("CExtSpinWnd");
            CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
            m_pWndSpin = dynamic_cast<CWnd*>(pObject);
            // Without the class, or if the object is not a CWnd, the up-down keeps its standard
            // look and a later call tries again.
            if (m_pWndSpin == nullptr) {
                delete pObject;
                return;
            }
        }
        if (m_pWndSpin->SubclassWindow(h))
            ::SetWindowLongA(h, GWL_STYLE, ::GetWindowLongA(h, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        return;
    }
}

void CExtThemedTabCtrl::PreSubclassWindow()
{
    CTabCtrl::PreSubclassWindow();
    ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // A control that already exists when it is attached, such as one from a dialog template, may
    // already have its up-down child.
    SubclassUpDown();
}

void CExtThemedTabCtrl::PostNcDestroy()
{
    CTabCtrl::PostNcDestroy();
    // Must stay the last step, since no member may be used afterwards. The flag may only be set
    // for objects made with new.
    if (m_bAutoDelete)
        delete this;
}

void CExtThemedTabCtrl::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // Ignores changes to a paint manager other than the one this control now uses.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || pChanged != BridgePaintManager())
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (m_pWndSpin != nullptr && m_pWndSpin->GetSafeHwnd() != nullptr)
        ::RedrawWindow(m_pWndSpin->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}
