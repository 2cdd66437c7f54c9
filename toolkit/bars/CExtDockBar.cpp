/*
 * Implements the dock bars along the four sides of a frame, which nest in numbered circles from
 * the outside (circle 0) inwards. A dock bar keeps its bars in one flat array: a null ends a row,
 * and a control id cast to a pointer holds the place of a bar that has left. Docking, removal,
 * layout and circle clean-up all edit this array and rely on entry 0 staying null. Docking changes
 * the array, the window parent and the bar's dock pointer, then asks the frame for a delayed
 * layout; the frame's size-parent message later leads to CalcFixedLayout, which moves the bars.
 * The dock bars of one side are linked to their outer and inner neighbours, and those links must
 * agree with the circle numbers.
 */
#include "CExtDockBar.h"
#include "ExtCustomizeSiteLookup.h"

#include "CExtControlBar.h"
#include "CExtDynControlBar.h"
#include "CExtDynAutoHideArea.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtWndClass.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNCREATE(CExtDockBar, CDockBar)
IMPLEMENT_DYNCREATE(CExtDockOuterBar, CExtDockBar)

using namespace ExtBars;

namespace {

const char kDockBarClassName[] = "ZidiZAZ-DockBar";
bool g_bDockBarClassRegistered = false;
const UINT kDeferredLayoutTimerId = 901;

// The order matters. InsertCircle takes entry 3 as the right dock bar, and new dock bars are put
// into the z-order in this sequence, so the right one comes last in its circle and the next circle
// can be placed after it.
const UINT kSideIds[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                          AFX_IDW_DOCKBAR_RIGHT};

// The array holds CControlBar pointers as void, so the cast has to go back through CControlBar
// first. Place holders are plain numbers and must be sorted out before the runtime class check,
// which would read memory at that address.
CExtControlBar* ExtBar(void* p)
{
    if (p == nullptr || FwIsPlaceHolder(p))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CObject*>(static_cast<CControlBar*>(p)));
}

void* PlaceHolderOf(UINT nID)
{
    return reinterpret_cast<void*>(static_cast<UINT_PTR>(nID));
}

bool DocksAsFixedFullRow(void* p)
{
    CExtControlBar* pExt = ExtBar(p);
    return pExt != nullptr && pExt->DocksAsFixedBar() && pExt->OccupiesFullRow();
}

// The dock bars of one side have the same control id in every circle, so the id alone does not
// find one; the circle number has to match too. Dock bars without a window are passed over.
// Returns null when the frame has no such dock bar.
CExtDockBar* FirstOfCircle(CFrameWnd* pFrame, UINT nCircle, UINT nID)
{
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pBar);
        if (pDock != nullptr && HasWindow(pDock) && pDock->GetCircleNo() == nCircle
            && static_cast<UINT>(::GetDlgCtrlID(pDock->GetSafeHwnd())) == nID)
            return pDock;
    }
    return nullptr;
}


} // namespace

// ---------------------------------------------------------------------------------------
CExtDockBar::CExtDockBar(UINT nCircleNo)
    : CDockBar(FALSE)
    , m_nCircleNo(nCircleNo)
{
    RegisterDockBarClass();
    RegisterWithPaintManager();
}

CExtDockBar::~CExtDockBar()
{
    UninstallFromPaintManager();
}

// Registers the window class once for the process. The flag is set after a success, so a failed
// attempt is repeated by the next constructor or PreCreateWindow call.
bool CExtDockBar::RegisterDockBarClass()
{
    if (g_bDockBarClassRegistered)
        return true;
    if (!ExtRegisterWndClass(kDockBarClassName, CS_DBLCLKS | CS_GLOBALCLASS))
        return false;
    g_bDockBarClassRegistered = true;
    return true;
}

BOOL CExtDockBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CDockBar::PreCreateWindow(cs))
        return FALSE;
    if (RegisterDockBarClass())
        cs.lpszClass = kDockBarClassName;
    return TRUE;
}

BOOL CExtDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The CBRS bits share the numeric range of ordinary window styles, so they are kept in
    // m_dwStyle and stripped from the style given to Windows.
    m_dwStyle = dwStyle & CBRS_ALL;
    const CRect rcEmpty(0, 0, 0, 0);
    if (!CWnd::CreateEx(0, kDockBarClassName, nullptr,
                        (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rcEmpty,
                        pParentWnd, nID))
        return FALSE;
    // Start collapsed onto the side the dock bar belongs to.
    CRect rc;
    ::GetClientRect(pParentWnd->GetSafeHwnd(), &rc);
    // Gives the new window no thickness on its own side. In an 800 by 600 client area the right
    // dock bar starts at x 800 with width 0 and height 600, and the first layout gives it its real
    // size.
    switch (nID) {
    case AFX_IDW_DOCKBAR_TOP: rc.bottom = rc.top; break;
    case AFX_IDW_DOCKBAR_LEFT: rc.right = rc.left; break;
    case AFX_IDW_DOCKBAR_RIGHT: rc.left = rc.right; break;
    case AFX_IDW_DOCKBAR_BOTTOM: rc.top = rc.bottom; break;
    default: break;
    }
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // A child of a mirrored parent inherits the right-to-left layout style. It is taken off again
    // because the row layout counts its coordinates from the left; the frame-changed call makes
    // Windows apply the new style.
    const DWORD dwRtl = WS_EX_LAYOUTRTL | WS_EX_RTLREADING;
    const DWORD dwEx = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
    if ((dwEx & dwRtl) != 0) {
        ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(dwEx & ~dwRtl));
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

BOOL CExtDockBar::DestroyWindow()
{
    // Has to come before the base call: Windows destroys child windows together with their parent,
    // so bars still parented here would be lost with the dock bar.
    DetachAllBars();
    return CDockBar::DestroyWindow();
}

// Cuts the links on both sides without joining the two neighbours, which suits a frame that is
// going away as a whole. To take one dock bar out of a living chain use RemoveFromCircleChain. A
// neighbour's pointer is cleared just when it still points here, and a second call, as from
// WM_NCDESTROY after WM_DESTROY, finds nothing to do.
void CExtDockBar::UnlinkCircle()
{
    if (m_pDockBarOuter != nullptr && m_pDockBarOuter->m_pDockBarInner == this)
        m_pDockBarOuter->m_pDockBarInner = nullptr;
    if (m_pDockBarInner != nullptr && m_pDockBarInner->m_pDockBarOuter == this)
        m_pDockBarInner->m_pDockBarOuter = nullptr;
    m_pDockBarOuter = nullptr;
    m_pDockBarInner = nullptr;
}

LRESULT CExtDockBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CREATE:
        EnableToolTips(TRUE);
        break;
    case WM_DESTROY:
        // Destroyed with its frame: the bars go with it, they only lose their dock bar.
        DetachAllBars(false);
        UnlinkCircle();
        break;
    case WM_NCDESTROY:
        UnlinkCircle();
        break;
    // DoPaint fills the client area through a memory bitmap, so erasing first would add nothing
    // but flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        return 0;   // no non-client area
    case WM_HELPHITTEST:
        return 0;
    case WM_SIZEPARENT:
        return OnSizeParentEx(wParam, lParam);
    case WM_CONTEXTMENU:
        // The casts keep the sign. On a monitor left of the primary one the low word 0xFFF6 means
        // x = -10, not 65526.
        OnContextMenuDock(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_CANCELMODE: {
        const LRESULT lResult = CDockBar::WindowProc(nMsg, wParam, lParam);
        if (!IsInContextHelpMode())
            CExtPopupMenuSite::CloseActiveMenu();
        CWnd::CancelToolTips(FALSE);
        return lResult;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        CDC* pDC = CDC::FromHandle(hDC);
        if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0 && pDC != nullptr) {
            CRect rcWnd, rcClient;
            ::GetWindowRect(m_hWnd, &rcWnd);
            ::GetClientRect(m_hWnd, &rcClient);
            ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.left));
            const CPoint ptOffset(rcClient.left - rcWnd.left, rcClient.top - rcWnd.top);
            // When the non-client area is asked for as well, the context's origin is the window's
            // corner, so the client painting has to be moved by the client offset. The old origin
            // is put back before the children print.
            const bool bShift = (lParam & PRF_NONCLIENT) != 0 && ptOffset != CPoint(0, 0);
            POINT ptOld{};
            if (bShift)
                ::OffsetViewportOrgEx(hDC, ptOffset.x, ptOffset.y, &ptOld);
            // The painting leaves the docked bars out of the clip region; the bars print
            // themselves into the same context afterwards.
            const int nSaved = ::SaveDC(hDC);
            DoPaint(pDC);
            ::RestoreDC(hDC, nSaved);
            if (bShift)
                ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
        }
        if ((lParam & PRF_CHILDREN) != 0)
            PrintChildWindowsTo(m_hWnd, nMsg, hDC, static_cast<DWORD>(lParam), true);
        return 1;
    }
    default:
        break;
    }
    return CDockBar::WindowProc(nMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Context menu
bool CExtDockBar::IsInContextHelpMode() const
{
    if (CWinApp* pApp = AfxGetApp())
        if (pApp->m_bHelpMode)
            return true;
    for (CFrameWnd* p = GetParentFrame(); p != nullptr; p = p->GetParentFrame())
        if (p->m_bHelpMode)
            return true;
    return false;
}

void CExtDockBar::OnContextMenuDock(CPoint ptScreen)
{
    // No bar list while the user customizes.
    if (ExtIsCustomizingWindow(m_hWnd) || IsInContextHelpMode())
        return;
    // The bar list of the docking frame, offered for the first bar docked here.
    CExtControlBar* pFirst = nullptr;
    // Stops at the first toolkit bar. Place holders and row ends give no bar, and bars of other
    // classes are skipped; without a toolkit bar there is no menu.
    for (int i = 0; i < m_arrBars.GetSize() && pFirst == nullptr; ++i)
        if (CControlBar* pBar = GetDockedControlBar(i))
            pFirst = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    if (pFirst == nullptr)
        return;
    CWnd* pOwner = pFirst->GetOwner();
    if (pOwner == nullptr)
        pOwner = CWnd::FromHandle(::GetParent(pFirst->GetSafeHwnd()));
    CFrameWnd* pFrame = pFirst->GetDockingFrame();
    if (pOwner == nullptr || pFrame == nullptr)
        return;
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return;
    // The order of the tests counts: the menu must exist before the frame's bar list can be put
    // into it, and its items can be counted after that. On any failure the popup is still owned
    // here and is deleted; once tracking has begun this method no longer touches it.
    if (!pPopup->CreatePopupMenu(pOwner->GetSafeHwnd())
        || !CExtControlBar::TrackBarContextMenu(pFrame, pPopup, 0, this, WM_CONTEXTMENU, nullptr)
        || pPopup->ItemGetCount() == 0) {
        delete pPopup;
        return;
    }
    if (pFirst->QueryFocusChangeAllowed(pOwner))
        pOwner->SetFocus();
    pPopup->TrackPopupMenu(0x800, ptScreen.x, ptScreen.y);
}

// ---------------------------------------------------------------------------------------
// Array helpers
int CExtDockBar::RowStart(int nPos) const
{
    // In [null, A, B, null, C, null] position 2 (B) goes back to 1, because entry 0 is null. Place
    // holders are not null and count as part of their row.
    while (nPos > 0 && m_arrBars[nPos - 1] != nullptr)
        --nPos;
    return nPos;
}

// Returns the index of the null that ends the row, or the array size when the last row has no
// closing null. Callers that insert after the row must tell the two apart, as
// DockControlBarNextToRow does.
int CExtDockBar::RowEnd(int nPos) const
{
    const int nSize = static_cast<int>(m_arrBars.GetSize());
    while (nPos < nSize && m_arrBars[nPos] != nullptr)
        ++nPos;
    return nPos;
}

// Removes one entry and keeps two row ends from standing side by side. From [null, A, null, B,
// null] removing position 1 leaves [null, null, B, null], and the second null goes too, giving
// [null, B, null]. Position 0 is refused, so the leading null stays. One call can thus shorten the
// array by two, and positions behind nPos have to be looked up again.
void CExtDockBar::RemoveEntryAt(int nPos)
{
    if (nPos <= 0 || nPos >= m_arrBars.GetSize())
        return;
    m_arrBars.RemoveAt(nPos);
    if (m_arrBars[nPos - 1] == nullptr && nPos < m_arrBars.GetSize() && m_arrBars[nPos] == nullptr)
        m_arrBars.RemoveAt(nPos);
}

// Place holders count as content. A circle that holds nothing but the place of a floating bar is
// therefore kept by OptimizeCircles, and the bar can come back to it.
bool CExtDockBar::IsEmptyBarArray() const
{
    for (int i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] != nullptr)
            return false;
    return true;
}

// The first bar, at position 1, has the leading null in front of it, which must not be removed or
// doubled, so positions up to 1 are left alone; this also covers a bar that is not found.
void CExtDockBar::SetRowBreakBefore(CControlBar* pBar, bool bBreak)
{
    const int nPos = FindBar(pBar);
    if (nPos <= 1)
        return;
    const bool bHasBreak = m_arrBars[nPos - 1] == nullptr;
    if (bBreak && !bHasBreak)
        m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
    else if (!bBreak && bHasBreak)
        m_arrBars.RemoveAt(nPos - 1);
}

// During a size-parent pass m_rectLayout holds the space the frame still has to give. Outside such
// a pass it is empty, and the parent's whole client area stands in for it.
CSize CExtDockBar::GetAvailableSize() const
{
    if (!m_rectLayout.IsRectEmpty())
        return m_rectLayout.Size();
    CRect rc;
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hParent != nullptr)
        ::GetClientRect(hParent, &rc);
    return rc.Size();
}

// Gives the length along the row: width for a horizontal dock bar, height for a vertical one. A
// dock bar that is collapsed still yields 3, so callers do not get a zero or negative length.
int CExtDockBar::GetAvailableRowLength(bool bHorz) const
{
    CRect rc = m_rectLayout;
    if (rc.IsRectEmpty() && m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    const int n = bHorz ? rc.Width() : rc.Height();
    return n < 1 ? 3 : n;
}

// ---------------------------------------------------------------------------------------
// Docking
void CExtDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    DockControlBar(pBar, lpRect, false, false);
}

// Puts the bar into the array first and removes its old entry afterwards. A bar moved within this
// dock bar is therefore in the array twice for a while, and nPos tells which entry is the new one.
// Without a rectangle the bar gets a row of its own at the end. Nothing happens when the bar is
// docked here already and no rectangle, or its present one, is given.
void CExtDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect, bool bReposition, bool bNoOptimize)
{
    if (!HasWindow(pBar) || m_hWnd == nullptr)
        return;
    CRect rcBar;
    ::GetWindowRect(pBar->GetSafeHwnd(), &rcBar);
    if (pBar->m_pDockBar == this && (lpRect == nullptr || rcBar == CRect(*lpRect)))
        return;

    // Style bits go both ways: the dock bar takes over the fixed or dynamic sizing of the bar
    // docked last, and the bar takes the dock bar's alignment and loses its floating bit.
    m_dwStyle = (m_dwStyle & ~(CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC))
        | (pBar->m_dwStyle & (CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC));
    DWORD dwBarStyle = pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    dwBarStyle |= (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
    pBar->SetBarStyle(dwBarStyle);

    CDockBar* pOld = pBar->m_pDockBar;
    bool bReshow = false;
    if (pOld != nullptr && pOld != this && IsStyleVisible(pBar->GetSafeHwnd())) {
        ::ShowWindow(pBar->GetSafeHwnd(), SW_HIDE);   // no flicker on the way
        bReshow = true;
    }

    int nPos = -1;
    if (lpRect != nullptr) {
        CRect rc(*lpRect);
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc.right));
        nPos = Insert(pBar, rc, rc.CenterPoint());
        // A fixed bar that fills its row must not get a neighbour. With such a bar F in [null, F,
        // X, null] and X just inserted at 2, a null goes in between, giving [null, F, null, X,
        // null]; X has moved to 3, hence the increment. The next test does the same for a full-row
        // bar behind the new one.
        if (nPos > 1 && DocksAsFixedFullRow(m_arrBars[nPos - 1])) {
            m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
            ++nPos;
        }
        if (nPos + 1 < m_arrBars.GetSize() && DocksAsFixedFullRow(m_arrBars[nPos + 1]))
            m_arrBars.InsertAt(nPos + 1, static_cast<void*>(nullptr));
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    } else {
        m_arrBars.Add(pBar);
        m_arrBars.Add(static_cast<void*>(nullptr));
        // The bar is the last entry but one: [null] becomes [null, A, null] and nPos is 1.
        nPos = static_cast<int>(m_arrBars.GetSize()) - 2;
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, -2 * ::GetSystemMetrics(SM_CXBORDER),
                       -2 * ::GetSystemMetrics(SM_CYBORDER), 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }

    if (::GetParent(pBar->GetSafeHwnd()) != m_hWnd) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        // A fixed bar may still sit in another frame than its docking frame, such as a floating
        // one. That frame is hidden and the waiting paint messages are worked off before the bar's
        // window leaves it.
        if (pExt != nullptr && pExt->IsFixedMode() && pExt->DocksAsFixedBar()) {
            CFrameWnd* pParentFrame = pExt->GetParentFrame();
            if (pParentFrame != nullptr && pParentFrame != pExt->GetDockingFrame()) {
                ::ShowWindow(pParentFrame->GetSafeHwnd(), SW_HIDE);
                FlushPendingPaintMessages();
            }
        }
        ::SetParent(pBar->GetSafeHwnd(), m_hWnd);
    }

    CExtDockBar* pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, pOld);
    if (pOld == this) {
        // Passing nPos as the excluded position makes the search find the old entry, and it also
        // keeps RemoveControlBar from clearing the bar's dock pointer.
        RemoveControlBar(pBar, nPos, 0, true);
    } else if (pOldExt != nullptr) {
        // A bar that goes from a docked place to a floating one leaves a place holder behind (1),
        // so its place is remembered. In the other cases the entry is removed (0).
        pOldExt->RemoveControlBar(pBar, -1, (m_bFloating && !pOldExt->m_bFloating) ? 1 : 0, false);
        if (!pOldExt->m_bFloating && !bNoOptimize && !m_bLockOptimization && HasWindow(pOldExt))
            pOldExt->OnDynamicLayoutOptimize();
    } else if (pOld != nullptr) {
        pOld->CDockBar::RemoveControlBar(pBar, -1, 0);
    }

    pBar->m_pDockBar = this;
    // The parent frame of a floating dock bar is the small floating frame, not the frame the bar
    // docks to, so the site is set here just for a docked place.
    if (pBar->m_pDockSite == nullptr && !m_bFloating)
        pBar->m_pDockSite = GetParentFrame();
    if (bReshow)
        ::ShowWindow(pBar->GetSafeHwnd(), SW_SHOWNA);
    else if (bReposition && lpRect != nullptr) {
        CRect rc(*lpRect);
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc.right));
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
    // The bar now has a real docked place, so a place holder left in any dock bar of the frame is
    // out of date. While the bar floats the place holder has to stay.
    if (!m_bFloating)
        RemovePlaceHolder(pBar, true);

    // A full-row bar is the only bar of its row.
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    if (pExt != nullptr && pExt->OccupiesFullRow()) {
        // Looked up again because removing the old entry or the place holder may have shifted the
        // array.
        nPos = FindBar(pBar);
        if (nPos > 0) {
            const bool bFirst = m_arrBars[nPos - 1] == nullptr;
            const bool bLast = nPos + 1 >= m_arrBars.GetSize() || m_arrBars[nPos + 1] == nullptr;
            if (bLast && !bFirst) {
                m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
            } else if (bFirst && !bLast) {
                m_arrBars.InsertAt(nPos + 1, static_cast<void*>(nullptr));
            } else if (!bFirst && !bLast) {
                // The bar stands in the middle of a row and is moved in front of it. From [null,
                // A, F, B, null] with F at 2 the row start is 1; taking F out and inserting a null
                // and then F at 1 gives [null, F, null, A, B, null]. When F is first or last in
                // its row, one null beside it is enough.
                const int nStart = RowStart(nPos);
                m_arrBars.RemoveAt(nPos);
                m_arrBars.InsertAt(nStart, static_cast<void*>(nullptr));
                m_arrBars.InsertAt(nStart, pBar);
            }
        }
    }
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->DelayRecalcLayout();
}

BOOL CExtDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder)
{
    return RemoveControlBar(pBar, nPosExclude, nAddPlaceHolder, true) ? TRUE : FALSE;
}

// nAddPlaceHolder chooses what stays behind: 1 turns the entry into a place holder, 0 removes it
// together with any place holder of the bar in the frame, and -1 removes the entry but leaves
// place holders alone. Resizable bars are treated as 0. nPosExclude names an entry to skip when
// the bar is in the array twice. Returns false when the bar is not found.
bool CExtDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder, bool bDelayRecalc)
{
    if (pBar == nullptr)
        return false;
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    if (pExt != nullptr && !pExt->DocksAsFixedBar())
        nAddPlaceHolder = 0;   // resizable bars keep no place
    const int nPos = FindBar(pBar, nPosExclude);
    if (nPos <= 0)
        return false;
    if (nAddPlaceHolder == 1 && HasWindow(pBar)) {
        void* pId = PlaceHolderOf(static_cast<UINT>(::GetDlgCtrlID(pBar->GetSafeHwnd())));
        m_arrBars[nPos] = pId;
        // A dock bar keeps one place holder per id. If another entry has the id already, the one
        // just written is dropped and the older place wins.
        for (int i = 1; i < m_arrBars.GetSize(); ++i) {
            if (i != nPos && m_arrBars[i] == pId) {
                RemoveEntryAt(nPos);   // the bar has a place holder already
                break;
            }
        }
    } else {
        RemoveEntryAt(nPos);
        if (nAddPlaceHolder != -1)
            RemovePlaceHolder(pBar, true);
    }
    // With an excluded position the bar is still docked here under its new entry, so the pointer
    // has to stay.
    if (pBar->m_pDockBar == this && nPosExclude == -1)
        pBar->m_pDockBar = nullptr;
    if (pBar->m_pDockContext == nullptr && pExt == nullptr)
        return false;
    if (m_bFloating && GetDockedVisibleCount() == 0) {
        HWND hFrame = ::GetParent(m_hWnd);
        if (hFrame != nullptr)
            ::ShowWindow(hFrame, SW_HIDE);
        return true;
    }
    if (bDelayRecalc) {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->DelayRecalcLayout();
    }
    return true;
}

void CExtDockBar::RemovePlaceHolder(CControlBar* pBar, bool bSearchFrame, bool* pbRemoved)
{
    if (!HasWindow(pBar))
        return;
    RemovePlaceHolder(static_cast<UINT>(::GetDlgCtrlID(pBar->GetSafeHwnd())), bSearchFrame, pbRemoved);
}

void CExtDockBar::RemovePlaceHolder(UINT nID, bool bSearchFrame, bool* pbRemoved)
{
    // Id 0 would be the same value as the null that ends a row, and the search would delete row
    // ends. Place holders are 16-bit ids, so larger values cannot be one.
    if (nID == 0 || nID >= 0x10000)
        return;
    void* pId = PlaceHolderOf(nID);
    for (int i = 1; i < m_arrBars.GetSize(); ++i) {
        if (m_arrBars[i] == pId) {
            RemoveEntryAt(i);
            if (pbRemoved != nullptr)
                *pbRemoved = true;
            return;
        }
    }
    if (bSearchFrame)
        RemovePlaceHolderFromFrame(GetParentFrame(), nID, pbRemoved);
}

void CExtDockBar::RemoveAllPlaceHolders(bool bSearchFrame)
{
    // Goes backwards and reads the size anew at each step, because removing one place holder can
    // take a doubled row end with it.
    for (int i = static_cast<int>(m_arrBars.GetSize()) - 1; i > 0; --i) {
        if (i < m_arrBars.GetSize() && FwIsPlaceHolder(m_arrBars[i]))
            RemovePlaceHolder(static_cast<UINT>(reinterpret_cast<UINT_PTR>(m_arrBars[i])), bSearchFrame);
    }
}

void CExtDockBar::RemovePlaceHolderFromFrame(CFrameWnd* pFrame, UINT nID, bool* pbRemoved)
{
    if (!HasWindow(pFrame))
        return;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pBar);
        if (pDock == nullptr)
            continue;
        bool bRemoved = false;
        // Must pass false here: with true, a dock bar without a match would search the frame
        // again, and the two methods would call each other without end. The search ends at the
        // first dock bar that had the place holder.
        pDock->RemovePlaceHolder(nID, false, &bRemoved);
        if (bRemoved) {
            if (pbRemoved != nullptr)
                *pbRemoved = true;
            return;
        }
    }
}

void CExtDockBar::DockControlBarAtEnd(CControlBar* pBar, bool bAtStart, bool bOptimize)
{
    if (!HasWindow(pBar) || m_hWnd == nullptr)
        return;
    const UINT nID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
    // Rows are laid out from the top left corner, so the row next to the client area is the last
    // one in a top or left dock bar and the first one in a right or bottom dock bar. Asking for
    // the start therefore has an effect on those two sides alone.
    const bool bStart = bAtStart && (nID == AFX_IDW_DOCKBAR_RIGHT || nID == AFX_IDW_DOCKBAR_BOTTOM);
    const int nPos = FindBar(pBar);
    if (nPos < 0) {
        ::ShowWindow(pBar->GetSafeHwnd(), SW_HIDE);
        ::SetParent(pBar->GetSafeHwnd(), m_hWnd);
        pBar->SetBarStyle((pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING))
                          | (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY);
        CDockBar* pOld = pBar->m_pDockBar;
        CExtDockBar* pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, pOld);
        if (pOldExt != nullptr && !pOldExt->m_bFloating) {
            pOldExt->RemoveControlBar(pBar, -1, 0, true);
            if (bOptimize && HasWindow(pOldExt))
                pOldExt->OnDynamicLayoutOptimize();
        } else if (pOld != nullptr && pOld != this) {
            pOld->CDockBar::RemoveControlBar(pBar, -1, 0);
        }
        if (bStart) {
            m_arrBars.InsertAt(1, static_cast<void*>(nullptr));
            m_arrBars.InsertAt(1, pBar);
        } else if (m_arrBars.GetSize() <= 1) {
            m_arrBars.Add(pBar);
            m_arrBars.Add(static_cast<void*>(nullptr));
        } else {
            // Joins the last row: before the array's final null.
            const int nLast = static_cast<int>(m_arrBars.GetSize()) - 1;
            if (m_arrBars[nLast] != nullptr) {
                m_arrBars.Add(pBar);
                m_arrBars.Add(static_cast<void*>(nullptr));
            } else {
                m_arrBars.InsertAt(nLast, pBar);
            }
        }
        pBar->m_pDockBar = this;
        if (pBar->m_pDockSite == nullptr)
            pBar->m_pDockSite = GetParentFrame();
        if (pBar->m_pDockContext != nullptr)
            pBar->m_pDockContext->m_uMRUDockID = nID;
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW
                           | SWP_FRAMECHANGED);
    } else if (!(bStart && nPos == 1)) {
        // A bar that is docked here already gets a new last row of its own, while a newcomer joins
        // the existing last row. Moving A in [null, A, null, B, null] first gives [null, B, null]
        // and then [null, B, null, A, null].
        RemoveEntryAt(nPos);
        if (bStart) {
            m_arrBars.InsertAt(1, static_cast<void*>(nullptr));
            m_arrBars.InsertAt(1, pBar);
        } else {
            if (m_arrBars.GetSize() == 0 || m_arrBars[m_arrBars.GetSize() - 1] != nullptr)
                m_arrBars.Add(static_cast<void*>(nullptr));
            m_arrBars.Add(pBar);
            m_arrBars.Add(static_cast<void*>(nullptr));
        }
    }
    if (bOptimize)
        OptimizeFrameCircles();
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->DelayRecalcLayout();
}

// Gives pBar a row of its own directly before or after the row of pRefBar. The bar is taken out of
// its old dock bar first, so the position of the reference bar is looked up after the array has
// settled. Passing the same bar twice is allowed and splits it off from its row.
void CExtDockBar::DockControlBarNextToRow(CControlBar* pRefBar, CControlBar* pBar, bool bBefore)
{
    if (!HasWindow(pBar) || m_hWnd == nullptr || pRefBar == nullptr)
        return;
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    if (::GetParent(pBar->GetSafeHwnd()) != m_hWnd) {
        // The whole byte is saved and put back, so bit 0x20 stays set if it was set before this
        // call.
        const BYTE nSaved = pExt != nullptr ? pExt->m_nTrackFlags : 0;
        if (pExt != nullptr)
            pExt->m_nTrackFlags |= 0x20;
        ::ShowWindow(pBar->GetSafeHwnd(), SW_HIDE);
        ::SetParent(pBar->GetSafeHwnd(), m_hWnd);
        if (pExt != nullptr)
            pExt->m_nTrackFlags = nSaved;
    }
    pBar->SetBarStyle((pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING))
                      | (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY);

    CDockBar* pOld = pBar->m_pDockBar;
    CExtDockBar* pOldExt = nullptr;
    CMiniDockFrameWnd* pOldMini = nullptr;
    // When the bar is its own reference, its old entry has to stay for now, since the position of
    // the new row is worked out from it. It is removed after the new entry is in.
    const bool bSelf = pOld == this && pBar == pRefBar;
    if (pOld == this && !bSelf) {
        const int nOldPos = FindBar(pBar);
        if (nOldPos > 0)
            RemoveEntryAt(nOldPos);
    } else if (pOld != nullptr && pOld != this) {
        ::ShowWindow(pBar->GetSafeHwnd(), SW_HIDE);
        pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, pOld);
        if (pOld->m_bFloating && HasWindow(pOld))
            pOldMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, CWnd::FromHandlePermanent(::GetParent(pOld->GetSafeHwnd())));
        if (pOldExt != nullptr && !pOldExt->m_bFloating)
            pOldExt->RemoveControlBar(pBar, -1, 0, true);
        else
            pOld->CDockBar::RemoveControlBar(pBar, -1, 0);
    }
    const int nVisibleBefore = GetDockedVisibleCount();

    const int nRef = FindBar(pRefBar);
    int nNewPos = -1;
    if (nRef <= 0) {
        // The reference bar is not here: a new last row.
        if (m_arrBars[m_arrBars.GetSize() - 1] != nullptr)
            m_arrBars.Add(static_cast<void*>(nullptr));
        m_arrBars.Add(pBar);
        m_arrBars.Add(static_cast<void*>(nullptr));
        nNewPos = static_cast<int>(m_arrBars.GetSize()) - 2;
    } else if (bBefore) {
        // The null goes in first and the bar then at the same index, which leaves the bar in
        // front. With B as reference in [null, A, B, null], the start is 1 and the result is
        // [null, P, null, A, B, null].
        nNewPos = RowStart(nRef);   // first entry of the reference bar's row
        m_arrBars.InsertAt(nNewPos, static_cast<void*>(nullptr));
        m_arrBars.InsertAt(nNewPos, pBar);
    } else {
        const int nEnd = RowEnd(nRef);   // the null after the reference bar's row
        if (nEnd >= m_arrBars.GetSize()) {
            m_arrBars.Add(static_cast<void*>(nullptr));
            m_arrBars.Add(pBar);
            m_arrBars.Add(static_cast<void*>(nullptr));
            nNewPos = static_cast<int>(m_arrBars.GetSize()) - 2;
        } else {
            // With A as reference in [null, A, null, B, null] the row ends at 2, the new bar goes
            // to 3, and the result is [null, A, null, P, null, B, null].
            nNewPos = nEnd + 1;
            m_arrBars.InsertAt(nNewPos, static_cast<void*>(nullptr));
            m_arrBars.InsertAt(nNewPos, pBar);
        }
    }
    if (bSelf) {
        // The bar is now in the array twice; leaving out the new position finds the old entry.
        const int nOld = FindBar(pBar, nNewPos);
        if (nOld > 0)
            RemoveEntryAt(nOld);
    }
    pBar->m_pDockBar = this;
    if (pBar->m_pDockSite == nullptr)
        pBar->m_pDockSite = GetParentFrame();
    if (pBar->m_pDockContext != nullptr)
        pBar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
    if (pOldMini != nullptr && nVisibleBefore == 0 && HasWindow(pOldMini)) {
        if (pOldMini->m_wndDockBar.GetDockedCount() == 0)
            pOldMini->DestroyWindow();
        else
            ::ShowWindow(pOldMini->GetSafeHwnd(), SW_HIDE);
    }
    ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    OnDynamicLayoutUpdate();
    if (pOldExt != nullptr && pOldExt != this && HasWindow(pOldExt))
        pOldExt->OnDynamicLayoutUpdate();
    if (DYNAMIC_DOWNCAST(CMiniDockFrameWnd, GetParentFrame()) == nullptr)
        OptimizeFrameCircles();
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->DelayRecalcLayout();
}

// Empties the rows and clears the dock pointers of the bars. With bReparent the bar windows also
// move to their docking frames, so they outlive this window. The lock keeps size-parent and
// optimize calls that arrive in between from working on a half-emptied array; its former value is
// put back, so the method may run inside another locked section.
void CExtDockBar::DetachAllBars(bool bReparent)
{
    const bool bLockSaved = m_bLockOptimization;
    m_bLockOptimization = true;
    for (int i = static_cast<int>(m_arrBars.GetSize()) - 2; i >= 1; --i) {
        CControlBar* pBar = GetDockedControlBar(i);
        if (pBar != nullptr) {
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
            const BYTE nSaved = pExt != nullptr ? pExt->m_nTrackFlags : 0;
            if (pExt != nullptr)
                pExt->m_nTrackFlags |= 0x20;
            if (pBar->m_pDockBar == this)
                pBar->m_pDockBar = nullptr;
            CFrameWnd* pFrame = pExt != nullptr ? pExt->GetDockingFrame() : pBar->m_pDockSite;
            if (bReparent && HasWindow(pBar) && HasWindow(pFrame) && ::GetParent(pBar->GetSafeHwnd()) != pFrame->GetSafeHwnd())
                ::SetParent(pBar->GetSafeHwnd(), pFrame->GetSafeHwnd());
            if (pExt != nullptr)
                pExt->m_nTrackFlags = nSaved;
        }
        m_arrBars.RemoveAt(i);
    }
    if (bReparent && m_hWnd != nullptr) {
        // Bars taken out of the array earlier may still be child windows here.
        HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
        while (hChild != nullptr) {
            // Has to be read before SetParent, which takes the child out of this sibling chain.
            const HWND hNext = ::GetWindow(hChild, GW_HWNDNEXT);
            CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(hChild));
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
            CFrameWnd* pFrame = pExt != nullptr ? pExt->GetDockingFrame() : (pBar != nullptr ? pBar->m_pDockSite : nullptr);
            if (pBar != nullptr && HasWindow(pFrame)) {
                if (pBar->m_pDockBar == this)
                    pBar->m_pDockBar = nullptr;
                ::SetParent(hChild, pFrame->GetSafeHwnd());
            }
            hChild = hNext;
        }
    }
    m_bLockOptimization = bLockSaved;
}

// ---------------------------------------------------------------------------------------
// Circles
UINT CExtDockBar::GetInnerCircleNo()
{
    // This is more than a getter: on the innermost dock bar it creates a whole new circle in the
    // frame and returns its number, or 0 when that was not possible.
    if (m_pDockBarInner != nullptr)
        return m_pDockBarInner->m_nCircleNo;
    return AppendInnerCircle(GetParentFrame());
}

namespace {

// The inner edge a new dock bar starts with, from the dock bar outside it.
CRect InitialInnerEdge(CExtDockBar* pOuter, UINT nID)
{
    if (pOuter->GetSafeHwnd() != nullptr && IsStyleVisible(pOuter->GetSafeHwnd())
        && pOuter->GetDockedVisibleCount() > 0) {
        CRect rc;
        ::GetWindowRect(pOuter->GetSafeHwnd(), &rc);
        switch (nID) {
        case AFX_IDW_DOCKBAR_TOP: rc.bottom = rc.top; break;
        case AFX_IDW_DOCKBAR_LEFT: rc.right = rc.left; break;
        case AFX_IDW_DOCKBAR_RIGHT: rc.left = rc.right; break;
        default: rc.top = rc.bottom; break;
        }
        return rc;
    }
    return pOuter->GetInnerEdge();
}

CExtDockBar* CreateCircleDockBar(CFrameWnd* pFrame, UINT nCircle, UINT nID, CExtDockBar* pOuter)
{
    CExtDockBar* pNew = new CExtDockBar(nCircle);
    const DWORD dwAlign = CExtControlBar::GetDockBarStyle(nID) & CBRS_ALIGN_ANY;
    // Auto-delete is still off while the window is created, so a failed creation does not free the
    // object, and it is deleted here if it has no window. After success the flag goes on and the
    // object is freed with its window. Linking the new dock bar into the chain is left to the
    // callers.
    if (!pNew->Create(pFrame, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | dwAlign, nID)) {
        if (pNew->GetSafeHwnd() == nullptr)
            delete pNew;
        return nullptr;
    }
    pNew->m_bAutoDelete = TRUE;
    if (pOuter != nullptr) {
        pNew->m_dwStyle = pOuter->m_dwStyle;
        pNew->m_pAutoHideArea = pOuter->m_pAutoHideArea;
        pNew->m_rcInnerEdge = InitialInnerEdge(pOuter, nID);
    }
    return pNew;
}

} // namespace

// Adds one circle inside the innermost one, with the highest number in use plus 1. A side without
// an outer dock bar, or whose window cannot be created, is left out. The result 0 means failure,
// since a new circle has at least number 1.
UINT CExtDockBar::AppendInnerCircle(CFrameWnd* pFrame)
{
    if (!HasWindow(pFrame))
        return 0;
    UINT nMax = 0;
    bool bAny = false;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
        if (pDock != nullptr && HasWindow(pDock)) {
            nMax = bAny ? std::max(nMax, pDock->m_nCircleNo) : pDock->m_nCircleNo;
            bAny = true;
        }
    }
    if (!bAny)
        return 0;
    const UINT nNew = nMax + 1;
    HWND hAfter = nullptr;
    if (CExtDockBar* pRight = FirstOfCircle(pFrame, nMax, AFX_IDW_DOCKBAR_RIGHT))
        hAfter = pRight->GetSafeHwnd();
    for (UINT nID : kSideIds) {
        CExtDockBar* pOuter = FirstOfCircle(pFrame, nMax, nID);
        if (pOuter == nullptr)
            continue;
        while (pOuter->m_pDockBarInner != nullptr)
            pOuter = pOuter->m_pDockBarInner;
        CExtDockBar* pNew = CreateCircleDockBar(pFrame, nNew, nID, pOuter);
        if (pNew == nullptr)
            continue;
        pOuter->m_pDockBarInner = pNew;
        pNew->m_pDockBarOuter = pOuter;
        // The frame hands out its space to child windows in z-order, so a dock bar has to come
        // after those of the circle outside it. Each new window is placed behind the one before,
        // starting from the right dock bar of the outer circle.
        if (hAfter != nullptr)
            ::SetWindowPos(pNew->GetSafeHwnd(), hAfter, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
        hAfter = pNew->GetSafeHwnd();
    }
    // The auto-hide strips stay right after the outer dock bars.
    CExtDynAutoHideArea::AdjustFrameAreasZOrder(pFrame);
    return nNew;
}

// Walks along this side only: outwards while the number is too high, then inwards while it is too
// low, adding circles to the frame when the chain ends early. If the new circle got no dock bar on
// this side, the link is still null and the search gives up instead of repeating.
CExtDockBar* CExtDockBar::GetCircleDockBar(UINT nCircleNo)
{
    CExtDockBar* pDock = this;
    while (pDock != nullptr && pDock->m_nCircleNo > nCircleNo)
        pDock = pDock->m_pDockBarOuter;
    while (pDock != nullptr && pDock->m_nCircleNo < nCircleNo) {
        if (pDock->m_pDockBarInner == nullptr) {
            AppendInnerCircle(pDock->GetParentFrame());
            if (pDock->m_pDockBarInner == nullptr)
                return nullptr;
        }
        pDock = pDock->m_pDockBarInner;
    }
    return pDock;
}

CExtDockBar* CExtDockBar::GetSiblingDockBar(UINT nDockBarID, bool bCreate)
{
    if (m_hWnd != nullptr && static_cast<UINT>(::GetDlgCtrlID(m_hWnd)) == nDockBarID)
        return this;
    return FindCircleDockBar(GetParentFrame(), m_nCircleNo, nDockBarID, bCreate);
}

// Counts the resizable bars of the frame, without containers and fixed bars. With 3 such bars a
// request may create circles up to number 3, but not circle 4; an existing circle can be found
// whatever its number.
UINT CExtDockBar::GetCircleLimit(CFrameWnd* pFrame)
{
    if (!HasWindow(pFrame))
        return 0;
    UINT nBars = 0;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt == nullptr || pBar->IsDockBar() || pExt->IsFixedMode() || pExt->DocksAsFixedBar()
            || pExt->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
            continue;
        ++nBars;
    }
    return nBars;
}

CExtDockBar* CExtDockBar::FindCircleDockBar(CFrameWnd* pFrame, UINT nCircleNo, UINT nDockBarID, bool bCreate)
{
    if (!HasWindow(pFrame))
        return nullptr;
    // A circle no bar of the frame could fill is not made (four dock bars for each circle
    // up to it would be).
    if (bCreate && nCircleNo > GetCircleLimit(pFrame) && FirstOfCircle(pFrame, nCircleNo, nDockBarID) == nullptr)
        return nullptr;
    // Adds one circle per turn until the wanted one exists. If circle 1 is the innermost and 3 is
    // wanted, circles 2 and 3 are added and the next turn finds it. If the wanted side could not
    // be created, the next circle gets number 4, which is past the request, and the loop ends.
    for (;;) {
        if (CExtDockBar* pDock = FirstOfCircle(pFrame, nCircleNo, nDockBarID))
            return pDock;
        // Circles have dock bars at the four sides only.
        if (!bCreate || std::find(std::begin(kSideIds), std::end(kSideIds), nDockBarID) == std::end(kSideIds))
            return nullptr;
        const UINT nNew = AppendInnerCircle(pFrame);
        if (nNew == 0 || nNew > nCircleNo)
            return FirstOfCircle(pFrame, nCircleNo, nDockBarID);
    }
}

// Makes room for an empty circle at nCircleNo by pushing the present one and those inside it one
// number inwards. If the present circle is empty on all four sides it serves as it is. The four
// old dock bars are collected before anything is created, because the renumbering below would make
// a search by number find the wrong ones.
void CExtDockBar::InsertCircle(CFrameWnd* pFrame, UINT nCircleNo)
{
    if (!HasWindow(pFrame))
        return;
    CExtDockBar* arrOld[4] = {};
    bool bAllEmpty = true;
    for (int i = 0; i < 4; ++i) {
        arrOld[i] = FindCircleDockBar(pFrame, nCircleNo, kSideIds[i], true);
        if (arrOld[i] == nullptr)
            return;
        if (!arrOld[i]->IsEmptyBarArray())
            bAllEmpty = false;
    }
    if (bAllEmpty) {
        CExtDynAutoHideArea::AdjustFrameAreasZOrder(pFrame);
        return;
    }
    HWND hAfter = nullptr;
    if (arrOld[3]->m_pDockBarOuter != nullptr)
        hAfter = arrOld[3]->m_pDockBarOuter->GetSafeHwnd();
    for (int i = 0; i < 4; ++i) {
        CExtDockBar* pOld = arrOld[i];
        CExtDockBar* pOuter = pOld->m_pDockBarOuter;
        CExtDockBar* pNew = CreateCircleDockBar(pFrame, nCircleNo, kSideIds[i], pOuter != nullptr ? pOuter : pOld);
        if (pNew == nullptr)
            continue;
        pNew->m_dwStyle = pOld->m_dwStyle;
        pNew->m_pAutoHideArea = pOld->m_pAutoHideArea;
        pNew->m_pDockBarOuter = pOuter;
        pNew->m_pDockBarInner = pOld;
        if (pOuter != nullptr)
            pOuter->m_pDockBarInner = pNew;
        pOld->m_pDockBarOuter = pNew;
        // Renumbers this side's chain from the old dock bar inwards. Inserting at 1 with circles
        // 0, 1 and 2 turns 1 and 2 into 2 and 3, and the new dock bar is the one with number 1.
        for (CExtDockBar* p = pOld; p != nullptr; p = p->m_pDockBarInner)
            ++p->m_nCircleNo;
        if (hAfter != nullptr)
            ::SetWindowPos(pNew->GetSafeHwnd(), hAfter, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
        hAfter = pNew->GetSafeHwnd();
    }
    CExtDynAutoHideArea::AdjustFrameAreasZOrder(pFrame);
}

void CExtDockBar::InsertCircleAt(UINT nCircleNo)
{
    InsertCircle(GetParentFrame(), nCircleNo);
}

void CExtDockBar::InsertCircleAfter()
{
    InsertCircle(GetParentFrame(), m_nCircleNo + 1);
}

// Removes circles that are empty on all four sides and closes the gaps in the numbers. Circle 0 is
// the starting point and is not removed. With circles 0 to 3 and circle 1 empty, 1 goes away and 2
// and 3 become 1 and 2. One occupied side keeps the whole circle, so the four sides stay in step.
void CExtDockBar::OptimizeCircles(CFrameWnd* pFrame)
{
    if (!HasWindow(pFrame))
        return;
    CExtDockBar* arr[4] = {};
    for (int i = 0; i < 4; ++i)
        arr[i] = FirstOfCircle(pFrame, 0, kSideIds[i]);
    if (arr[0] == nullptr)
        return;
    for (int i = 0; i < 4; ++i)
        arr[i] = arr[i] != nullptr ? arr[i]->m_pDockBarInner : nullptr;
    UINT nRemoved = 0;
    while (arr[0] != nullptr && arr[1] != nullptr && arr[2] != nullptr && arr[3] != nullptr) {
        CExtDockBar* arrNext[4];
        bool bAllEmpty = true;
        for (int i = 0; i < 4; ++i) {
            // Must be read first: RemoveFromCircleChain clears the link and destroys the dock bar.
            arrNext[i] = arr[i]->m_pDockBarInner;
            arr[i]->m_nCircleNo -= nRemoved;
            if (!arr[i]->IsEmptyBarArray())
                bAllEmpty = false;
        }
        if (bAllEmpty) {
            for (CExtDockBar* p : arr)
                p->RemoveFromCircleChain();
            ++nRemoved;
        } else {
            for (CExtDockBar* p : arr)
                p->OnDynamicLayoutOptimize();
        }
        for (int i = 0; i < 4; ++i)
            arr[i] = arrNext[i];
    }
}

void CExtDockBar::OptimizeFrameCircles()
{
    if (m_bLockOptimization)
        return;
    OptimizeCircles(GetParentFrame());
}

// Joins the outer and inner neighbour and clears its own links before the window is destroyed;
// otherwise UnlinkCircle, called on destruction, would cut the neighbours' links. The frame's list
// also has to lose the dock bar while the object exists.
void CExtDockBar::RemoveFromCircleChain()
{
    CExtDockBar* pOuter = m_pDockBarOuter;
    CExtDockBar* pInner = m_pDockBarInner;
    if (pOuter != nullptr)
        pOuter->m_pDockBarInner = pInner;
    if (pInner != nullptr)
        pInner->m_pDockBarOuter = pOuter;
    m_pDockBarOuter = nullptr;
    m_pDockBarInner = nullptr;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RemoveControlBar(this);
    // Copied to a local because with auto-delete on the object is gone after DestroyWindow, and
    // its members must not be read any more. Without auto-delete it is freed here, so callers must
    // not use the pointer afterwards in either case.
    const BOOL bAutoDelete = m_bAutoDelete;
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (!bAutoDelete)
        delete this;
}

void CExtDockBar::OnDynamicLayoutUpdate()
{
    // The second flag stops recursion: CalcFixedLayout calls this method, so a nested layout that
    // leads back to this dock bar ends here.
    if (m_bLockOptimization || m_bInDynamicLayoutUpdate)
        return;
    m_bInDynamicLayoutUpdate = true;
    // Nested containers re-lay out their inner dock bars.
    for (CExtDockDynBar* pInner : NestedInnerDockBars())
        pInner->OnDynamicLayoutUpdate();
    m_bInDynamicLayoutUpdate = false;
}

void CExtDockBar::OnDynamicLayoutOptimize()
{
    if (m_bLockOptimization)
        return;
    // Nested containers dissolve when emptied or left with one bar.
    for (CExtDockDynBar* pInner : NestedInnerDockBars()) {
        const HWND hInner = pInner->GetSafeHwnd();
        if (hInner != nullptr && ::IsWindow(hInner) && CWnd::FromHandlePermanent(hInner) == pInner)
            pInner->OnDynamicLayoutOptimize();
    }
}

std::vector<CExtDockDynBar*> CExtDockBar::NestedInnerDockBars() const
{
    // The result is a copy of the pointers, so callers can go through it while m_arrBars changes.
    // The containers keep ownership. It covers the containers directly in this dock bar, not those
    // nested deeper.
    std::vector<CExtDockDynBar*> arr;
    for (int i = 1; i < m_arrBars.GetSize(); ++i) {
        void* p = m_arrBars[i];
        if (p == nullptr || FwIsPlaceHolder(p))
            continue;
        CExtDynControlBar* pContainer =
            DYNAMIC_DOWNCAST(CExtDynControlBar, static_cast<CObject*>(static_cast<CControlBar*>(p)));
        if (pContainer != nullptr && pContainer->HasInnerDockBar())
            arr.push_back(pContainer->m_pWndDynDocker);
    }
    return arr;
}

// ---------------------------------------------------------------------------------------
// Layout
LRESULT CExtDockBar::OnSizeParentEx(WPARAM wParam, LPARAM lParam)
{
    if (m_bLockOptimization)
        return 0;
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const CRect rcSaved = m_rectLayout;
    const BOOL bQuerySaved = m_bLayoutQuery;
    // The base call leads to CalcFixedLayout, which reads the space and the query flag from these
    // two members. A null hDWP means the frame is just asking for sizes and no window may move.
    // Both are put back afterwards, so a value from an outer pass survives.
    m_rectLayout = lpLayout->rect;
    m_bLayoutQuery = lpLayout->hDWP == nullptr;
    const LRESULT lResult = CControlBar::OnSizeParent(wParam, lParam);
    m_rectLayout = rcSaved;
    m_bLayoutQuery = bQuerySaved;
    const UINT nID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
    if ((m_dwStyle & CBRS_ALIGN_ANY) != 0 && nID != AFX_IDW_DOCKBAR_FLOAT) {
        if (lpLayout->hDWP != nullptr)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        // The base call has already taken this dock bar's share out of the rectangle, so the edge
        // of the rest that faces the dock bar is its inner edge. In an 800 by 600 client area with
        // a top dock bar 30 high, the rest starts at y 30 and the inner edge runs from (0, 30) to
        // (800, 30).
        CRect rc(lpLayout->rect);
        switch (nID) {
        case AFX_IDW_DOCKBAR_TOP: rc.bottom = rc.top; break;
        case AFX_IDW_DOCKBAR_LEFT: rc.right = rc.left; break;
        case AFX_IDW_DOCKBAR_RIGHT: rc.left = rc.right; break;
        default: rc.top = rc.bottom; break;
        }
        if (CFrameWnd* pFrame = GetParentFrame()) {
            ::ClientToScreen(pFrame->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc.left));
            ::ClientToScreen(pFrame->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc.right));
            // A frame laid out right to left mirrors its client area: its left end shows at
            // the right of the screen, so the top and bottom edges come out reversed.
            rc.NormalizeRect();
        }
        m_rcInnerEdge = rc;
    }
    return lResult;
}

// Goes through the array once, placing bars along the row and rows one behind the other, and
// returns the size needed. A query pass does the same arithmetic without moving windows, but a row
// break found on the way is written into the array in both kinds of pass.
CSize CExtDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize sizeResult = CControlBar::CalcFixedLayout(bStretch, bHorz);
    const CSize sizeAvail = GetAvailableSize();
    const bool bHorzBar = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    AFX_SIZEPARENTPARAMS layout{};
    layout.hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
    CPoint pt(0, 0);
    int nThick = 0;
    bool bWrapped = false;
    auto endRow = [&]() {
        // A row without a visible bar has no thickness and takes no space, whether it holds hidden
        // bars, place holders or nothing.
        if (nThick == 0)
            return;
        if (bHorzBar) {
            pt.y += nThick;
            sizeResult.cx = std::max(sizeResult.cx, static_cast<LONG>(pt.x));
            sizeResult.cy = std::max(sizeResult.cy, static_cast<LONG>(pt.y - 1));
            pt.x = 0;
        } else {
            pt.x += nThick;
            sizeResult.cy = std::max(sizeResult.cy, static_cast<LONG>(pt.y));
            sizeResult.cx = std::max(sizeResult.cx, static_cast<LONG>(pt.x - 1));
            pt.y = 0;
        }
        nThick = 0;
    };
    for (int nPos = 0; nPos < m_arrBars.GetSize(); ++nPos) {
        void* pEntry = m_arrBars[nPos];
        if (pEntry == nullptr) {
            endRow();
            continue;
        }
        CControlBar* pBar = GetDockedControlBar(nPos);
        if (pBar == nullptr || !HasWindow(pBar))
            continue;   // place holder
        CRect rcWnd, rcClient;
        ::GetWindowRect(pBar->GetSafeHwnd(), &rcWnd);
        ::GetClientRect(pBar->GetSafeHwnd(), &rcClient);
        // For a fixed bar the least length is what its borders take; a resizable bar states its
        // own minimum.
        int nMinLength = bHorzBar ? rcWnd.Width() - rcClient.Width() : rcWnd.Height() - rcClient.Height();
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt != nullptr && !pExt->IsFixedMode())
            nMinLength = bHorzBar ? pExt->CalcMinWidth() : pExt->CalcMinHeight();
        if (!pBar->IsVisible()) {
            if (!bWrapped)
                pBar->RecalcDelayShow(&layout);
            continue;
        }
        const CSize sizeBar = pBar->CalcDynamicLayout(-1, LayoutModeOf(pBar));
        CRect rc(pt, sizeBar);
        const CRect rcPrev = WindowRectIn(pBar->GetSafeHwnd(), m_hWnd);
        const int nAvail = bHorzBar ? sizeAvail.cx : sizeAvail.cy;
        LONG& rcStart = bHorzBar ? rc.left : rc.top;
        LONG& rcEnd = bHorzBar ? rc.right : rc.bottom;
        const int nPoint = bHorzBar ? pt.x : pt.y;
        const int nPrevStart = bHorzBar ? rcPrev.left : rcPrev.top;
        auto shift = [&](int d) { if (bHorzBar) rc.OffsetRect(d, 0); else rc.OffsetRect(0, d); };
        if (nPrevStart > rcStart)
            shift(nPrevStart - rcStart);   // bars keep their dragged place
        // First uses up the gap before the bar, then cuts it. With 800 available, a bar 200 long
        // whose old place starts at 700 and a row filled up to 650, the bar would end at 900. It
        // moves back by min(100, 50) = 50 to 650, and its end is cut from 850 to 800, leaving a
        // length of 150.
        if (rcEnd > nAvail) {
            shift(-static_cast<int>(std::min<LONG>(rcEnd - nAvail, rcStart - nPoint)));
            rcEnd = std::min<LONG>(rcEnd, nAvail);
        }
        if (bWrapped) {
            // A bar that has just wrapped starts its new row at 0; its old offset belonged to the
            // row it left.
            shift(-rcStart);
            bWrapped = false;
        } else {
            const int nLength = static_cast<int>(rcEnd - rcStart);
            // Wraps a bar that was cut below its minimum or starts beyond the end. The first bar
            // of a row does not wrap, so one that is too long for any row is cut instead of being
            // pushed on without end.
            const bool bWrap = (nLength < nMinLength || (rcStart >= nAvail && m_arrBars[nPos - 1] != nullptr))
                && BarMayWrap(pBar) && m_arrBars[nPos - 1] != nullptr;
            if (bWrap) {
                // The null takes the bar's index and the bar moves up by one. The loop's increment
                // then lands on the bar and passes over the null, so the row has to be closed by
                // hand here.
                m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
                bWrapped = true;
                endRow();
                continue;   // the null ends the row; the bar comes next
            }
        }
        if (!m_bLayoutQuery) {
            if (rc != rcPrev) {
                // The docked rectangle is remembered in the bar's dock context, except for a
                // floating bar, whose position here says nothing about a docked place.
                if ((pBar->m_dwStyle & CBRS_FLOATING) == 0 && pBar->m_pDockContext != nullptr)
                    pBar->m_pDockContext->m_rectMRUDockPos = rc;
                AfxRepositionWindow(&layout, pBar->GetSafeHwnd(), &rc);
            }
        }
        if (bHorzBar) {
            // Counts the full size, not the cut one. After the bar cut to 650..800 the point is
            // 850, so a following fixed bar finds no room and wraps.
            pt.x = rc.left + sizeBar.cx;
            nThick = std::max(nThick, static_cast<int>(sizeBar.cy));
        } else {
            pt.y = rc.top + sizeBar.cy;
            nThick = std::max(nThick, static_cast<int>(sizeBar.cx));
        }
        pBar->RecalcDelayShow(&layout);
    }
    endRow();
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
    CRect rcInside(0, 0, 0, 0);
    CalcInsideRect(rcInside, bHorz);
    // The row ends were counted one pixel short, and this gives the pixel back: rows 26 and 30
    // thick make 55 in the loop and 56 here. A size of 0 stays 0, so an empty dock bar takes no
    // space, and the stretched direction is left as it is.
    if (sizeResult.cx != 0 && !(bStretch && bHorz) && rcInside.Width() != 1)
        ++sizeResult.cx;
    if (sizeResult.cy != 0 && !(bStretch && !bHorz) && rcInside.Height() != 1)
        ++sizeResult.cy;
    // Inner dock bars of nested containers follow after the windows have been moved; in a query
    // pass nothing has moved.
    if (!m_bLayoutQuery)
        OnDynamicLayoutUpdate();
    return sizeResult;
}

void CExtDockBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (rcClient.IsRectEmpty())
        return;
    // The docked bars are child windows and paint themselves. Without this the bitmap copied at
    // the end would cover them. It changes the clip region of the caller's context, which is why
    // the print handler saves and restores that context.
    ExcludeChildWindowsFromClip(pDC->GetSafeHdc(), m_hWnd);
    CExtMemoryDC dc(pDC, &rcClient);
    g_PaintManagerHolder->PaintDockBarClientArea(dc, rcClient, this, 0);
    g_PaintManagerHolder->PaintSessionHook(this, 0);
}

void CExtDockBar::DrawBorders(CDC* pDC, CRect& rect)
{
    (void)pDC;
    (void)rect;   // the toolkit's dock bars draw no borders of their own
}

void CExtDockBar::RepaintDockedBar(CControlBar* pBar)
{
    if (HasWindow(pBar))
        ::RedrawWindow(pBar->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME);
}

std::vector<CControlBar*> CExtDockBar::GetRowBars(CControlBar* pBar) const
{
    std::vector<CControlBar*> arr;
    // FindBar of the framework is not const, though it changes nothing. A bar that is not docked
    // here gives an empty list, and place holders in the row are left out.
    const int nPos = const_cast<CExtDockBar*>(this)->FindBar(pBar);
    if (nPos <= 0)
        return arr;
    for (int i = RowStart(nPos); i < m_arrBars.GetSize() && m_arrBars[i] != nullptr; ++i)
        if (CControlBar* p = GetDockedControlBar(i))
            arr.push_back(p);
    return arr;
}

// ---------------------------------------------------------------------------------------
CExtDockOuterBar::CExtDockOuterBar()
    : CExtDockBar(0)
{
}

CExtDockOuterBar::~CExtDockOuterBar() = default;

// Tries to lay out the frame and reports whether it did. False means the moment is wrong, for
// example a hidden frame, a layout under way or the bar state being loaded, and the timer keeps
// running and tries again. Bit 0x01 keeps a call made from within RecalcLayout from starting a
// second layout.
bool CExtDockOuterBar::DeferredFrameLayoutStep()
{
    if ((m_nOuterFlags & 0x01) != 0)
        return false;
    CFrameWnd* pFrame = GetParentFrame();
    if (!HasWindow(pFrame) || pFrame->m_bInRecalcLayout || !IsStyleVisible(pFrame->GetSafeHwnd()))
        return false;
    // Loading or saving the bar state moves bars around: the layout waits for its end.
    if (CExtControlBar::IsFrameInBarStateSerialization(pFrame))
        return false;
    m_nOuterFlags |= 0x01;
    pFrame->RecalcLayout(TRUE);
    m_nOuterFlags &= ~0x01;
    return true;
}

LRESULT CExtDockOuterBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_LBUTTONDBLCLK: {
        // A double click on the rows opens the customize dialog of the frame's site.
        if (IsInContextHelpMode())
            return 0;
        CExtCustomizeSite* pSite = ExtFindCustomizeSite(m_hWnd);
        // Without a customize site the double click goes on to the base class. While customizing
        // is already on it is swallowed.
        if (pSite == nullptr)
            break;
        if (!pSite->IsCustomizeMode())
            pSite->DoCustomize(false);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kDeferredLayoutTimerId) {
            if (DeferredFrameLayoutStep()) {
                ::KillTimer(m_hWnd, kDeferredLayoutTimerId);
                m_nOuterFlags &= ~0x02;
            }
            return 0;
        }
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    default:
        break;
    }
    return CExtDockBar::WindowProc(nMsg, wParam, lParam);
}

// Toolkit bars in resizable mode do not wrap: CalcFixedLayout cuts them to the space left. Fixed
// bars, and bars of other classes, may move to a new row.
bool CExtDockBar::BarMayWrap(CControlBar* pBar)
{
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    return pExt == nullptr || pExt->IsFixedMode();
}
