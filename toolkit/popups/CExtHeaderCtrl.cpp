#include "CExtHeaderCtrl.h"

#include "CExtContentExpandWnd.h"
#include "CExtListCtrl.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CExtHeaderCtrl, CHeaderCtrl)

UINT CExtHeaderCtrl::g_nMsgHeaderButtonClick = 0;

static CExtRegisteredMessage s_msgHeaderButtonClick FW_REGISTRATION_ATTR(CExtHeaderCtrl::g_nMsgHeaderButtonClick, "CExtHeaderCtrl::g_nMsgHeaderButtonClick");

namespace {

const int s_nHeaderNoPoint = -32767;
const UINT s_nHeaderFrameChanged =
    SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// A cursor of the toolkit's resources, loaded from whichever module the resource manager finds
// it in (the resource handle points there while it loads); null when it is missing.
HCURSOR HeaderLoadToolkitCursor(UINT nID)
{
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(nID));
    if (hInst == nullptr)
        return nullptr;
    HINSTANCE hOld = AfxGetResourceHandle();
    AfxSetResourceHandle(hInst);
    HCURSOR hCursor = static_cast<HCURSOR>(
        ::LoadImageA(hInst, MAKEINTRESOURCEA(nID), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    AfxSetResourceHandle(hOld);
    return hCursor;
}

HCURSOR HeaderCopyArrow()
{
    return static_cast<HCURSOR>(::CopyImage(::LoadCursor(nullptr, IDC_ARROW), IMAGE_CURSOR, 0, 0, 0));
}

CExtPaintManager* HeaderPM()
{
    return g_PaintManagerHolder.GetCurrentPaintManager();
}

bool HeaderRectHasArea(const RECT& rc)
{
    return rc.right > rc.left && rc.bottom > rc.top;
}

} // namespace

CExtHeaderCtrl::CExtHeaderCtrl()
    : m_ptPress(s_nHeaderNoPoint, s_nHeaderNoPoint), m_nHoverItem(-1), m_nHoverOrder(-1), m_nPressedItem(-1),
      m_nPressedOrder(-1), m_nWidthAtPress(s_nHeaderNoPoint), m_nStateFlags(0)
{
    m_hCursorNormal = HeaderCopyArrow();
    m_hCursorResize = HeaderLoadToolkitCursor(30262);
    m_hCursorOpenDivider = HeaderLoadToolkitCursor(30263);
    m_hCursorDrag = HeaderCopyArrow();
    m_hCursorNoDrop = HeaderLoadToolkitCursor(30290);
    RegisterWithPaintManager(true);
}

CExtHeaderCtrl::~CExtHeaderCtrl()
{
    UninstallFromPaintManager();
    for (HCURSOR h : {m_hCursorNormal, m_hCursorResize, m_hCursorOpenDivider, m_hCursorDrag, m_hCursorNoDrop})
        if (h != nullptr)
            ::DestroyCursor(h);
}

void CExtHeaderCtrl::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtPmBridgeImpl::OnPaintManagerChanged(pChanged);
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, s_nHeaderFrameChanged);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

void CExtHeaderCtrl::OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndSource, WPARAM wParam, LPARAM lParam)
{
    CExtPmBridgeImpl::OnThemeChanged(pPM, pWndSource, wParam, lParam);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CExtHeaderCtrl::ResetTracking()
{
    m_ptPress = CPoint(s_nHeaderNoPoint, s_nHeaderNoPoint);
    m_nHoverItem = m_nHoverOrder = -1;
    m_nPressedItem = m_nPressedOrder = -1;
    m_nWidthAtPress = s_nHeaderNoPoint;
    m_nStateFlags = 0;
}

void CExtHeaderCtrl::PreSubclassWindow()
{
    CHeaderCtrl::PreSubclassWindow();
    m_arrExtData.clear();
    ResetTracking();
}

void CExtHeaderCtrl::PostNcDestroy()
{
    m_arrExtData.clear();
    ResetTracking();
    CHeaderCtrl::PostNcDestroy();
}

void CExtHeaderCtrl::SyncExtendedData() const
{
    const int nCount = m_hWnd != nullptr ? GetItemCount() : 0;
    m_arrExtData.resize(static_cast<size_t>(std::max(nCount, 0)));
}

CExtHeaderCtrl::EXTENDED_ITEM_DATA& CExtHeaderCtrl::ExtendedItemDataGet(int nItem)
{
    SyncExtendedData();
    ASSERT(nItem >= 0 && nItem < static_cast<int>(m_arrExtData.size()));
    return m_arrExtData.at(static_cast<size_t>(nItem));
}

bool CExtHeaderCtrl::ReadOrder(std::vector<int>& arr) const
{
    arr.clear();
    if (m_hWnd == nullptr)
        return false;
    const int nCount = GetItemCount();
    if (nCount <= 0)
        return false;
    try {
        arr.assign(static_cast<size_t>(nCount), -1);
    } catch (...) {
        arr.clear();
        return false;
    }
    if (!GetOrderArray(arr.data(), nCount)) {
        arr.clear();
        return false;
    }
    return true;
}

int CExtHeaderCtrl::OrderIndexFromItem(int nItem) const
{
    std::vector<int> arr;
    if (nItem < 0 || !ReadOrder(arr) || nItem >= static_cast<int>(arr.size()))
        return -1;
    for (size_t i = 0; i < arr.size(); ++i)
        if (arr[i] == nItem)
            return static_cast<int>(i);
    return -1;
}

int CExtHeaderCtrl::ItemFromOrderIndex(int nOrderIndex) const
{
    std::vector<int> arr;
    if (nOrderIndex < 0 || !ReadOrder(arr) || nOrderIndex >= static_cast<int>(arr.size()))
        return -1;
    return arr[static_cast<size_t>(nOrderIndex)];
}

int CExtHeaderCtrl::ItemWidthGet(int nItem) const
{
    if (m_hWnd == nullptr)
        return 0;
    HDITEMA hdi = {};
    hdi.mask = HDI_WIDTH;
    if (!GetItem(nItem, &hdi))
        return 0;
    return hdi.cxy;
}

void CExtHeaderCtrl::ItemWidthSet(int nItem, int nWidth, bool bRedraw)
{
    if (m_hWnd == nullptr || nItem < 0 || nItem >= GetItemCount())
        return;
    const EXTENDED_ITEM_DATA& data = ExtendedItemDataGet(nItem);
    nWidth = std::max(nWidth, data.m_nExtentMin);
    nWidth = std::min(nWidth, data.m_nExtentMax);
    nWidth = std::max(nWidth, 0);
    if (nWidth == ItemWidthGet(nItem))
        return;
    HDITEMA hdi = {};
    hdi.mask = HDI_WIDTH;
    hdi.cxy = nWidth;
    SetItem(nItem, &hdi);
    if (bRedraw) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        ::UpdateWindow(m_hWnd);
    }
}

void CExtHeaderCtrl::SortOrderGet(CExtListCtrlDataSortOrder& order) const
{
    order = m_sortOrder;
}

void CExtHeaderCtrl::SortOrderSet(const CExtListCtrlDataSortOrder& order)
{
    m_sortOrder = order;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        ::UpdateWindow(m_hWnd);
    }
}

// ---- layout -----------------------------------------------------------------------------

void CExtHeaderCtrl::OnCalcItemLayout(int nItem, const RECT& rcItem, RECT* prcContent, RECT* prcIcon,
                                      RECT* prcText, RECT* prcSortArrow, RECT* prcButton, RECT* prcButtonIcon,
                                      bool* pbSorted, bool* pbSortedAscending) const
{
    RECT rcContent = rcItem, rcIcon = {0, 0, 0, 0}, rcText, rcArrow = {0, 0, 0, 0};
    RECT rcButton = {0, 0, 0, 0}, rcButtonIcon = {0, 0, 0, 0};
    bool bSorted = false, bAscending = false;
    CExtPaintManager* pPM = HeaderPM();
    const int nCount = m_hWnd != nullptr ? GetItemCount() : 0;
    CWnd* pThis = const_cast<CExtHeaderCtrl*>(this);
    const bool bValid = nItem >= 0 && nItem < nCount;
    const EXTENDED_ITEM_DATA* pData = bValid ? &ExtendedItemDataGet(nItem) : nullptr;
    if (pData != nullptr && !pData->m_iconButton.IsEmpty()) {
        int nLeft = 0, nRight = 0;
        if (pPM != nullptr)
            pPM->HeaderCtrlGetButtonMargins(nLeft, nRight, nItem, nCount, pThis);
        const SIZE size = pData->m_iconButton.GetSize();
        const int nOldRight = rcContent.right;
        rcContent.right -= nRight + size.cx + nLeft;
        ::SetRect(&rcButton, rcContent.right, rcItem.top, nOldRight, rcItem.bottom);
        rcButtonIcon = rcButton;
        rcButtonIcon.left += nLeft;
        rcButtonIcon.right -= nRight;
        rcButtonIcon.top = rcButton.top + (rcButton.bottom - rcButton.top - size.cy) / 2;
        rcButtonIcon.bottom = rcButtonIcon.top + size.cy;
    }
    RECT rcMargins = {3, 2, 3, 2};
    if (pPM != nullptr)
        pPM->HeaderCtrlGetItemMargins(rcMargins, nItem, nCount, pThis);
    rcContent.left += rcMargins.left;
    rcContent.top += rcMargins.top;
    rcContent.right -= rcMargins.right;
    rcContent.bottom -= rcMargins.bottom;
    rcText = rcContent;
    if (pData != nullptr && !pData->m_iconItem.IsEmpty()) {
        const SIZE size = pData->m_iconItem.GetSize();
        const int nGap = pPM != nullptr ? pPM->HeaderCtrlGetIconGap(nItem, nCount, pThis) : 3;
        rcText.left += nGap + size.cx;
        rcIcon.left = rcContent.left;
        rcIcon.right = rcContent.left + size.cx;
        rcIcon.top = rcContent.top + (rcContent.bottom - rcContent.top - size.cy) / 2;
        rcIcon.bottom = rcIcon.top + size.cy;
    }
    const int nSortPos = bValid ? m_sortOrder.FindItemIndex(nItem) : -1;
    if (nSortPos >= 0) {
        const int nArrow = pPM != nullptr ? pPM->HeaderCtrlGetSortArrowWidth(nItem, nCount, pThis) : 15;
        RECT rc = rcText;
        rc.left = rc.right - nArrow;
        if (rc.left >= rcText.left) {
            rcArrow = rc;
            const int nGap = pPM != nullptr ? pPM->HeaderCtrlGetSortArrowGap(nItem, nCount, pThis) : 3;
            rcText.right = rcArrow.left - nGap;
            bSorted = true;
            bAscending = m_sortOrder.m_arrItems[static_cast<size_t>(nSortPos)].m_bAscending;
        }
    }
    if (prcContent != nullptr) *prcContent = rcContent;
    if (prcIcon != nullptr) *prcIcon = rcIcon;
    if (prcText != nullptr) *prcText = rcText;
    if (prcSortArrow != nullptr) *prcSortArrow = rcArrow;
    if (prcButton != nullptr) *prcButton = rcButton;
    if (prcButtonIcon != nullptr) *prcButtonIcon = rcButtonIcon;
    if (pbSorted != nullptr) *pbSorted = bSorted;
    if (pbSortedAscending != nullptr) *pbSortedAscending = bAscending;
}

CSize CExtHeaderCtrl::OnCalcItemSize(int nItem) const
{
    if (m_hWnd == nullptr || nItem < 0 || nItem >= GetItemCount())
        return CSize(0, 0);
    CExtPaintManager* pPM = HeaderPM();
    const int nCount = GetItemCount();
    CWnd* pThis = const_cast<CExtHeaderCtrl*>(this);
    const EXTENDED_ITEM_DATA& data = ExtendedItemDataGet(nItem);
    int cx = 0, cyIcons = 0;
    if (!data.m_iconButton.IsEmpty()) {
        int nLeft = 3, nRight = 3;
        if (pPM != nullptr)
            pPM->HeaderCtrlGetButtonMargins(nLeft, nRight, nItem, nCount, pThis);
        const SIZE size = data.m_iconButton.GetSize();
        cx += size.cx + nLeft + nRight;
        cyIcons = std::max(cyIcons, static_cast<int>(size.cy));
    }
    if (!data.m_iconItem.IsEmpty()) {
        const SIZE size = data.m_iconItem.GetSize();
        cx += (pPM != nullptr ? pPM->HeaderCtrlGetIconGap(nItem, nCount, pThis) : 3) + size.cx;
        cyIcons = std::max(cyIcons, static_cast<int>(size.cy));
    }
    if (m_sortOrder.FindItemIndex(nItem) >= 0)
        cx += pPM != nullptr ? pPM->HeaderCtrlGetSortArrowGap(nItem, nCount, pThis) +
                                   pPM->HeaderCtrlGetSortArrowWidth(nItem, nCount, pThis)
                             : 18;
    char szText[1024] = {};
    HDITEMA hdi = {};
    hdi.mask = HDI_TEXT;
    hdi.pszText = szText;
    hdi.cchTextMax = static_cast<int>(sizeof(szText) - 1);
    GetItem(nItem, &hdi);
    RECT rcText = {0, 0, 0, 0};
    HDC hDC = ::GetDC(m_hWnd);
    HFONT hFont = pPM != nullptr ? pPM->GetTextFont(0) : nullptr;
    HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    ::DrawTextA(hDC, szText, -1, &rcText, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_CALCRECT);
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    RECT rcMargins = {3, 2, 3, 2};
    if (pPM != nullptr)
        pPM->HeaderCtrlGetItemMargins(rcMargins, nItem, nCount, pThis);
    cx += (rcText.right - rcText.left) + rcMargins.left + rcMargins.right;
    const int cy = std::max(static_cast<int>(rcText.bottom - rcText.top), cyIcons) + rcMargins.top + rcMargins.bottom;
    return CSize(cx, cy);
}

// ---- hit testing ------------------------------------------------------------------------

LRESULT CExtHeaderCtrl::OnHitTestMessage(HDHITTESTINFO* pInfo) const
{
    if (pInfo == nullptr)
        return -1;
    pInfo->iItem = -1;
    pInfo->flags = HHT_NOWHERE;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const POINT pt = pInfo->pt;
    if (pt.y < rcClient.top) {
        pInfo->flags = HHT_ABOVE;
        return -1;
    }
    if (pt.y >= rcClient.bottom) {
        pInfo->flags = HHT_BELOW;
        return -1;
    }
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        RECT rc;
        if (!GetItemRect(i, &rc) || !::PtInRect(&rc, pt))
            continue;
        pInfo->iItem = i;
        pInfo->flags = HHT_ONHEADER;
        int nNeighbourPos = -1;
        if (pt.x - rc.left < m_nDividerHotWidth) {
            pInfo->flags |= HHT_ONDIVIDER;
            nNeighbourPos = OrderIndexFromItem(i) - 1;
        } else if (rc.right - pt.x <= m_nDividerHotWidth) {
            pInfo->flags |= HHT_ONDIVIDER;
            nNeighbourPos = OrderIndexFromItem(i) + 1;
        }
        if ((pInfo->flags & HHT_ONDIVIDER) != 0 && nNeighbourPos >= 0) {
            const int nNeighbour = ItemFromOrderIndex(nNeighbourPos);
            if (nNeighbour >= 0 && ItemWidthGet(nNeighbour) == 0)
                pInfo->flags |= HHT_ONDIVOPEN;
        }
        return i;
    }
    return -1;
}

int CExtHeaderCtrl::HitTestEx(const POINT& ptClient, bool* pbOnButton, bool* pbOnDivider, bool bSkipHidden) const
{
    bool bOnButton = false, bOnDivider = false;
    int nResult = -1;
    if (pbOnButton != nullptr) *pbOnButton = false;
    if (pbOnDivider != nullptr) *pbOnDivider = false;
    if (m_hWnd == nullptr || GetItemCount() <= 0)
        return -1;
    HDHITTESTINFO hti = {};
    hti.pt = ptClient;
    nResult = static_cast<int>(::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti)));
    if (nResult < 0)
        return -1;
    RECT rcItem, rcButton;
    GetItemRect(nResult, &rcItem);
    OnCalcItemLayout(nResult, rcItem, nullptr, nullptr, nullptr, nullptr, &rcButton);
    if (HeaderRectHasArea(rcButton) && ::PtInRect(&rcButton, ptClient))
        bOnButton = true;
    if (rcItem.right - ptClient.x <= m_nDividerHotWidth) {
        bOnDivider = true;
    } else {
        const int nOrder = OrderIndexFromItem(nResult);
        if (nOrder > 0 && ptClient.x - rcItem.left < m_nDividerHotWidth) {
            const int nPrev = ItemFromOrderIndex(nOrder - 1);
            if (nPrev >= 0) {
                bOnDivider = true;
                nResult = nPrev;
            }
        }
    }
    if (bOnDivider) {
        if (ExtendedItemDataGet(nResult).IsResizable()) {
            bOnButton = false;
            if (bSkipHidden) {
                for (int nPos = OrderIndexFromItem(nResult) + 1;; ++nPos) {
                    const int nNext = ItemFromOrderIndex(nPos);
                    if (nNext < 0 || ItemWidthGet(nNext) != 0)
                        break;
                    nResult = nNext;
                }
            }
        } else {
            bOnDivider = false;
        }
    }
    if (!bOnDivider && bSkipHidden) {
        for (int nPos = OrderIndexFromItem(nResult); nPos >= 0; ++nPos) {
            const int nNext = ItemFromOrderIndex(nPos);
            if (nNext < 0 || ItemWidthGet(nNext) != 0)
                break;
            nResult = nNext;
            bOnDivider = true;
            bOnButton = false;
        }
    }
    if (pbOnButton != nullptr) *pbOnButton = bOnButton;
    if (pbOnDivider != nullptr) *pbOnDivider = bOnDivider;
    return nResult;
}

// ---- notifications ----------------------------------------------------------------------

void CExtHeaderCtrl::SendHeaderNotify(UINT nCode, int nItem, int nButton, const HDITEMA* pItem)
{
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr)
        return;
    HDITEMA hdi = {};
    if (pItem != nullptr)
        hdi = *pItem;
    NMHEADERA nmh = {};
    nmh.hdr.hwndFrom = m_hWnd;
    nmh.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    nmh.hdr.code = nCode;
    nmh.iItem = nItem;
    nmh.iButton = nButton;
    nmh.pitem = &hdi;
    ::SendMessageA(hParent, WM_NOTIFY, nmh.hdr.idFrom, reinterpret_cast<LPARAM>(&nmh));
}

void CExtHeaderCtrl::OnItemTrackNotify(NMHEADER& nmh)
{
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (CExtListCtrl* pList = dynamic_cast<CExtListCtrl*>(pParent))
        pList->OnHeaderItemTrack(nmh);
}

void CExtHeaderCtrl::OnItemClick(int nItem, int nMouseButton)
{
    SendHeaderNotify(HDN_ITEMCLICKA, nItem, nMouseButton);
}

void CExtHeaderCtrl::OnItemButtonClick(int nItem)
{
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != nullptr)
        ::SendMessageA(hParent, g_nMsgHeaderButtonClick, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(this));
}

void CExtHeaderCtrl::OnItemDblClick(int nItem)
{
    SendHeaderNotify(HDN_ITEMDBLCLICKA, nItem, 0);
}

// ---- tips -------------------------------------------------------------------------------

CExtPopupMenuTipWnd* CExtHeaderCtrl::OnQueryTipWnd()
{
    if (m_nTipStyle == 0)
        return nullptr;
    return &CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
}

void CExtHeaderCtrl::OnShowTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR strText)
{
    if (pTipWnd == nullptr)
        return;
    if (!m_bToolTipsAllowed || strText == nullptr || *strText == '\0') {
        pTipWnd->Hide();
        return;
    }
    pTipWnd->SetText(strText);
    pTipWnd->SetTipKind(m_nTipStyle);
    pTipWnd->Show(this, rcScreen);
}

void CExtHeaderCtrl::HideTip()
{
    if (m_nTipStyle == 0)
        return;
    if (CExtPopupMenuTipWnd* pTip = OnQueryTipWnd())
        if (pTip->GetSafeHwnd() != nullptr)
            pTip->Hide();
}

// ---- state ------------------------------------------------------------------------------

bool CExtHeaderCtrl::IsActiveChain() const
{
    HWND hActive = ::GetActiveWindow();
    if (hActive == nullptr)
        return false;
    if (hActive == ::GetAncestor(m_hWnd, GA_ROOT))
        return true;
    return IsSameActiveWindowChain(m_hWnd, hActive, false, false, false);
}

bool CExtHeaderCtrl::IsUnderPointer(CPoint ptScreen) const
{
    return ::WindowFromPoint(ptScreen) == m_hWnd;
}

void CExtHeaderCtrl::EndTracking()
{
    if ((m_nStateFlags & STATE_END_TRACKING) != 0)
        return;
    m_nStateFlags |= STATE_END_TRACKING;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        if (IsResizing()) {
            const int nItem = m_nPressedItem;
            SendHeaderNotify(HDN_ENDTRACKA, nItem, 0);
            SendHeaderNotify(HDN_ITEMCHANGEDA, nItem, 0);
            HWND hParent = ::GetParent(m_hWnd);
            if (hParent != nullptr && ::IsWindowVisible(hParent))
                ::InvalidateRect(hParent, nullptr, TRUE);
        }
        if (m_nHoverItem >= 0 || m_nPressedItem >= 0)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    m_ptPress = CPoint(s_nHeaderNoPoint, s_nHeaderNoPoint);
    m_nWidthAtPress = s_nHeaderNoPoint;
    m_nHoverItem = m_nHoverOrder = -1;
    m_nPressedItem = m_nPressedOrder = -1;
    m_nStateFlags &= ~(STATE_ON_BUTTON | STATE_ON_DIVIDER);
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_nStateFlags &= ~STATE_END_TRACKING;
}

bool CExtHeaderCtrl::UpdateCursor(CPoint ptScreen)
{
    if (m_hWnd == nullptr)
        return false;
    if (ptScreen.x == s_nHeaderNoPoint && ptScreen.y == s_nHeaderNoPoint)
        ::GetCursorPos(&ptScreen);
    if (!IsUnderPointer(ptScreen))
        return false;
    HCURSOR hCursor = m_hCursorNormal != nullptr ? m_hCursorNormal : ::LoadCursor(nullptr, IDC_ARROW);
    auto resize = [this] { return m_hCursorResize != nullptr ? m_hCursorResize : ::LoadCursor(nullptr, IDC_SIZEWE); };
    if (IsResizing()) {
        hCursor = resize();
    } else if (IsActiveChain()) {
        POINT pt = ptScreen;
        ::ScreenToClient(m_hWnd, &pt);
        bool bOnDivider = false;
        const int nItem = HitTestEx(pt, nullptr, &bOnDivider, true);
        if (bOnDivider && nItem >= 0 && nItem < GetItemCount()) {
            if (ItemWidthGet(nItem) == 0)
                hCursor = m_hCursorOpenDivider != nullptr ? m_hCursorOpenDivider : ::LoadCursor(nullptr, IDC_SIZEWE);
            else
                hCursor = resize();
        }
    }
    ::SetCursor(hCursor);
    return true;
}

// ---- dragging ---------------------------------------------------------------------------

bool CExtHeaderCtrl::IsItemDraggable(int nItem) const
{
    if (m_hWnd == nullptr)
        return false;
    bool bAllowed;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CListCtrl)))
        bAllowed = (::SendMessageA(pParent->m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_HEADERDRAGDROP) != 0;
    else
        bAllowed = (::GetWindowLongA(m_hWnd, GWL_STYLE) & HDS_DRAGDROP) != 0;
    if (!bAllowed || nItem == -1)
        return bAllowed;
    if (nItem < 0 || nItem >= GetItemCount())
        return false;
    return (ExtendedItemDataGet(nItem).m_nFlags & ITEM_NOT_DRAGGABLE) == 0;
}

CSize CExtHeaderCtrl::GetDragStartThreshold() const
{
    return CSize(3, 3);
}

int CExtHeaderCtrl::DropTargetFromPoint(const POINT& ptClient) const
{
    if (m_hWnd == nullptr)
        return -1;
    const int nCount = GetItemCount();
    if (nCount <= 0)
        return -1;
    HDHITTESTINFO hti = {};
    hti.pt = ptClient;
    const int nItem = static_cast<int>(::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti)));
    if (nItem >= 0) {
        RECT rc;
        GetItemRect(nItem, &rc);
        if (ptClient.x - rc.left < rc.right - ptClient.x)
            return nItem;
        const int nNext = ItemFromOrderIndex(OrderIndexFromItem(nItem) + 1);
        return nNext >= 0 ? nNext : nCount;
    }
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (ptClient.y < rcClient.top || ptClient.y >= rcClient.bottom)
        return -1;
    const int nLast = ItemFromOrderIndex(nCount - 1);
    RECT rcLast;
    if (nLast >= 0 && GetItemRect(nLast, &rcLast) && ptClient.x >= rcLast.right)
        return nCount;
    return -1;
}

void CExtHeaderCtrl::MoveColumn(int nFromItem, int nToItem)
{
    if (nFromItem < 0 || nToItem < 0 || m_hWnd == nullptr)
        return;
    std::vector<int> arr;
    if (!ReadOrder(arr))
        return;
    const int nCount = static_cast<int>(arr.size());
    if (nFromItem >= nCount || nToItem > nCount)
        return;
    const int nFromPos = OrderIndexFromItem(nFromItem);
    const int nToPos = nToItem == nCount ? nCount : OrderIndexFromItem(nToItem);
    if (nFromPos < 0 || nToPos < 0 || nFromPos == nToPos || nToPos == nFromPos + 1)
        return;
    arr.erase(arr.begin() + nFromPos);
    const int nInsert = nToPos > nFromPos ? nToPos - 1 : nToPos;
    arr.insert(arr.begin() + nInsert, nFromItem);
    SetOrderArray(nCount, arr.data());
}

bool CExtHeaderCtrl::OnPaintDraggedItem(CDC& dc, const RECT& rcItem)
{
    if (m_nPressedItem < 0 || m_nPressedItem >= GetItemCount())
        return false;
    PaintItemAt(dc, m_nPressedItem, rcItem, true);
    return true;
}

void CExtHeaderCtrl::PaintItemAt(CDC& dc, int nItem, const RECT& rcItem, bool bDragged)
{
    char szText[1024] = {};
    HDITEMA hdi = {};
    hdi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_IMAGE | HDI_ORDER;
    hdi.pszText = szText;
    hdi.cchTextMax = 1023;
    GetItem(nItem, &hdi);
    OnPaintItem(dc, hdi, nItem, rcItem, bDragged);
}

void CExtHeaderCtrl::DoDragColumn(int nItem, CPoint ptPressClient, bool bNotify)
{
    if (m_hWnd == nullptr || nItem < 0 || nItem >= GetItemCount())
        return;
    HWND hParent = ::GetParent(m_hWnd);
    if (bNotify && hParent != nullptr) {
        HDITEMA hdi = {};
        NMHEADERA nmh = {};
        nmh.hdr.hwndFrom = m_hWnd;
        nmh.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
        nmh.hdr.code = HDN_BEGINDRAG;
        nmh.iItem = nItem;
        nmh.pitem = &hdi;
        if (::SendMessageA(hParent, WM_NOTIFY, nmh.hdr.idFrom, reinterpret_cast<LPARAM>(&nmh)) != 0)
            return;
    }
    HideTip();
    const HWND hHeader = m_hWnd;
    RECT rcItem;
    GetItemRect(nItem, &rcItem);
    CExtContentExpandWnd wndImage, wndMarker;
    wndImage.Activate(rcItem, this, 0x03EFE05F);
    ::SetCursor(m_hCursorDrag != nullptr ? m_hCursorDrag : ::LoadCursor(nullptr, IDC_ARROW));
    const int nCount = GetItemCount();
    CPoint ptOffsetLast(0, 0);
    int nTarget = -1, nTargetPos = -2;
    for (bool bGoOn = true; bGoOn && ::IsWindow(hHeader);) {
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            if (msg.hwnd != hHeader) {
                bGoOn = false;
                break;
            }
            ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            const CPoint ptOffset(pt.x - ptPressClient.x, pt.y - ptPressClient.y);
            if (ptOffset == ptOffsetLast)
                break;
            ptOffsetLast = ptOffset;
            const int nNewTarget = DropTargetFromPoint(pt);
            const int nNewPos = nNewTarget == nCount ? nCount : (nNewTarget >= 0 ? OrderIndexFromItem(nNewTarget) : -1);
            if (nNewPos != nTargetPos) {
                nTargetPos = nNewPos;
                nTarget = nNewTarget;
                RECT rcMarker = {0, 0, 0, 0};
                if (nNewTarget >= 0 && nNewTarget < nCount) {
                    RECT rc;
                    GetItemRect(nNewTarget, &rc);
                    ::SetRect(&rcMarker, rc.left, rc.top, rc.left, rc.bottom);
                } else if (nNewTarget == nCount) {
                    RECT rc;
                    GetItemRect(ItemFromOrderIndex(nCount - 1), &rc);
                    ::SetRect(&rcMarker, rc.right, rc.top, rc.right, rc.bottom);
                }
                if (rcMarker.bottom == rcMarker.top) {
                    wndMarker.Deactivate();
                    nTarget = -1;
                    ::SetCursor(m_hCursorNoDrop != nullptr ? m_hCursorNoDrop : ::LoadCursor(nullptr, IDC_NO));
                } else {
                    wndMarker.Activate(rcMarker, this, 0x03EFF11F);
                    if (wndMarker.GetSafeHwnd() != nullptr && wndImage.GetSafeHwnd() != nullptr)
                        ::SetWindowPos(wndMarker.m_hWnd, wndImage.m_hWnd, 0, 0, 0, 0,
                                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                    ::SetCursor(m_hCursorDrag != nullptr ? m_hCursorDrag : ::LoadCursor(nullptr, IDC_ARROW));
                }
            }
            if (wndImage.GetSafeHwnd() != nullptr) {
                RECT rcImage = rcItem;
                ::OffsetRect(&rcImage, ptOffset.x, ptOffset.y);
                POINT ptTopLeft = {rcImage.left, rcImage.top};
                ::ClientToScreen(hHeader, &ptTopLeft);
                ::SetWindowPos(wndImage.m_hWnd, nullptr, ptTopLeft.x, ptTopLeft.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                ::UpdateWindow(wndImage.m_hWnd);
            }
            if (wndMarker.GetSafeHwnd() != nullptr)
                ::UpdateWindow(wndMarker.m_hWnd);
            ::UpdateWindow(hHeader);
            break;
        }
        case WM_MOUSEWHEEL:
            if (msg.hwnd != hHeader)
                bGoOn = false;
            else
                ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            bGoOn = false;
            break;
        case WM_KILLFOCUS:
            if (msg.hwnd == hHeader)
                bGoOn = false;
            else if (!AfxPumpMessage())
                bGoOn = false;
            break;
        case WM_SYSCOLORCHANGE: case WM_SETTINGCHANGE: case WM_ACTIVATEAPP: case WM_CANCELMODE:
        case WM_CONTEXTMENU: case WM_SYSCOMMAND:
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_XBUTTONDOWN:
        case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: case WM_XBUTTONDBLCLK:
            bGoOn = false;
            break;
        case WM_COMMAND:
            // A menu (code 0) or an accelerator (code 1) ends the drag; a control's
            // notification (its window in lParam) goes its way, even BN_CLICKED, whose code is 0.
            if (msg.lParam == 0 && (HIWORD(msg.wParam) == 0 || HIWORD(msg.wParam) == 1))
                bGoOn = false;
            else if (!AfxPumpMessage())
                bGoOn = false;
            break;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(msg.lParam) != hHeader)
                bGoOn = false;
            else if (!AfxPumpMessage())
                bGoOn = false;
            break;
        default:
            if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)) {
                ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
                bGoOn = false;
            } else if ((msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK) ||
                       msg.message == WM_NCMOUSEHOVER || msg.message == WM_NCMOUSELEAVE) {
                bGoOn = false;
            } else if (!AfxPumpMessage()) {
                bGoOn = false;
            }
            break;
        }
    }
    wndMarker.Deactivate();
    wndImage.Deactivate();
    if (!::IsWindow(hHeader))
        return;
    EndTracking();
    UpdateCursor();
    if (nTarget >= 0)
        MoveColumn(nItem, nTarget);
    if (bNotify && hParent != nullptr && ::IsWindow(hParent))
        SendHeaderNotify(HDN_ENDDRAG, nItem, 0);
    ::InvalidateRect(hHeader, nullptr, FALSE);
    ::UpdateWindow(hHeader);
}

// ---- painting ---------------------------------------------------------------------------

void CExtHeaderCtrl::OnPaintBackground(CDC& dc, const RECT& rcClient)
{
    if (CExtPaintManager* pPM = HeaderPM())
        pPM->PaintHeaderCtrlBackground(dc, rcClient, this);
}

void CExtHeaderCtrl::OnPaintItem(CDC& dc, const HDITEMA& item, int nItem, const RECT& rcItem, bool bDraggedImage)
{
    CExtPaintManager* pPM = HeaderPM();
    if (pPM == nullptr)
        return;
    RECT rcContent, rcIcon, rcText, rcArrow, rcButton, rcButtonIcon;
    bool bSorted = false, bAscending = false;
    OnCalcItemLayout(nItem, rcItem, &rcContent, &rcIcon, &rcText, &rcArrow, &rcButton, &rcButtonIcon, &bSorted,
                     &bAscending);
    EXTENDED_ITEM_DATA& data = ExtendedItemDataGet(nItem);
    const bool bResizing = IsResizing();
    const bool bHot = !bDraggedImage && !bResizing && nItem == m_nHoverItem &&
                      (m_nPressedItem < 0 || m_nPressedItem == nItem);
    const bool bPressed = !bDraggedImage && !bResizing && nItem == m_nPressedItem;
    const bool bButton = (bHot || bPressed) && (m_nStateFlags & STATE_ON_BUTTON) != 0;
    pPM->PaintHeaderCtrlItem(dc, rcItem, rcContent, rcIcon, rcText, rcArrow, rcButton, rcButtonIcon, bSorted,
                             bAscending, nItem, GetItemCount(), &data.m_iconItem, &data.m_iconButton, bHot,
                             bPressed, bButton, item.pszText, this);
}

void CExtHeaderCtrl::DoPaint()
{
    CPaintDC dcPaint(this);
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
    OnPaintBackground(dc, rcClient);
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        RECT rc;
        if (!GetItemRect(i, &rc) || !HeaderRectHasArea(rc) || !dc.RectVisible(&rc))
            continue;
        PaintItemAt(dc, i, rc, false);
    }
}

// ---- mouse ------------------------------------------------------------------------------

void CExtHeaderCtrl::OnLButtonDownImpl(CPoint pt)
{
    m_ptPress = CPoint(s_nHeaderNoPoint, s_nHeaderNoPoint);
    m_nWidthAtPress = s_nHeaderNoPoint;
    HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
    if (hTop != nullptr && ::GetForegroundWindow() != hTop)
        ::SetForegroundWindow(hTop);
    UpdateCursor();
    bool bOnButton = false, bOnDivider = false;
    const int nItem = HitTestEx(pt, &bOnButton, &bOnDivider, true);
    if (nItem < 0)
        return;
    m_nPressedItem = nItem;
    m_nPressedOrder = OrderIndexFromItem(nItem);
    m_nStateFlags = static_cast<BYTE>((m_nStateFlags & ~(STATE_ON_BUTTON | STATE_ON_DIVIDER)) |
                                      (bOnButton ? STATE_ON_BUTTON : 0) | (bOnDivider ? STATE_ON_DIVIDER : 0));
    CPoint ptScreen = pt;
    ::ClientToScreen(m_hWnd, &ptScreen);
    m_ptPress = ptScreen;
    m_nWidthAtPress = ItemWidthGet(nItem);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    if (::GetCapture() != m_hWnd)
        ::SetCapture(m_hWnd);
    HideTip();
    if (bOnDivider)
        SendHeaderNotify(HDN_BEGINTRACKA, nItem, 0);
}

void CExtHeaderCtrl::OnMouseMoveImpl(UINT nFlags, CPoint pt)
{
    (void)nFlags;
    if (m_nPressedItem >= 0) {
        HideTip();
        if ((m_nStateFlags & STATE_ON_DIVIDER) != 0) {
            CPoint ptScreen = pt;
            ::ClientToScreen(m_hWnd, &ptScreen);
            const int nItem = m_nPressedItem;
            ItemWidthSet(nItem, m_nWidthAtPress + (ptScreen.x - m_ptPress.x), true);
            UpdateCursor();
            if (IsResizing()) {
                // Everybody hears of the width the item has now, after its range and the
                // floor of 0 were applied: a list view sizes its column from this record.
                HDITEMA hdi = {};
                hdi.mask = HDI_WIDTH;
                hdi.cxy = ItemWidthGet(nItem);
                NMHEADERA nmh = {};
                nmh.hdr.hwndFrom = m_hWnd;
                nmh.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
                nmh.hdr.code = HDN_TRACKA;
                nmh.iItem = nItem;
                nmh.pitem = &hdi;
                OnItemTrackNotify(nmh);
                SendHeaderNotify(HDN_ITEMCHANGEDA, nItem, 0, &hdi);
                HWND hParent = ::GetParent(m_hWnd);
                if (hParent != nullptr && ::IsWindowVisible(hParent))
                    ::InvalidateRect(hParent, nullptr, TRUE);
            }
            return;
        }
        if ((m_nStateFlags & STATE_ON_BUTTON) == 0 && IsItemDraggable(m_nPressedItem)) {
            CPoint ptPressClient = m_ptPress;
            ::ScreenToClient(m_hWnd, &ptPressClient);
            const CSize sizeThreshold = GetDragStartThreshold();
            if (std::abs(pt.x - ptPressClient.x) >= sizeThreshold.cx ||
                std::abs(pt.y - ptPressClient.y) >= sizeThreshold.cy)
                DoDragColumn(m_nPressedItem, ptPressClient, true);
        }
        return;
    }
    CPoint ptScreen = pt;
    ::ClientToScreen(m_hWnd, &ptScreen);
    int nItem = -1;
    bool bOnButton = false, bOnDivider = false;
    if (IsActiveChain() && IsUnderPointer(ptScreen))
        nItem = HitTestEx(pt, &bOnButton, &bOnDivider, true);
    const BYTE nNewFlags = static_cast<BYTE>((bOnButton ? STATE_ON_BUTTON : 0) | (bOnDivider ? STATE_ON_DIVIDER : 0));
    const BYTE nOldFlags = m_nStateFlags & (STATE_ON_BUTTON | STATE_ON_DIVIDER);
    if (nItem == m_nHoverItem) {
        if (nNewFlags == nOldFlags)
            return;
        if ((nNewFlags ^ nOldFlags) == STATE_ON_DIVIDER && ::GetKeyState(VK_LBUTTON) < 0)
            return;
    }
    m_nHoverItem = nItem;
    m_nHoverOrder = nItem >= 0 ? OrderIndexFromItem(nItem) : -1;
    m_nStateFlags = static_cast<BYTE>((m_nStateFlags & ~(STATE_ON_BUTTON | STATE_ON_DIVIDER)) | nNewFlags);
    if (bOnDivider && nItem >= 0)
        SendHeaderNotify(HDN_BEGINTRACKA, nItem, 0);
    if (m_nPressedItem < 0) {
        if (nItem >= 0) {
            if (::GetCapture() != m_hWnd)
                ::SetCapture(m_hWnd);
            CExtPopupMenuTipWnd* pTip = m_nTipStyle != 0 && !IsPopupMenuActive() ? OnQueryTipWnd() : nullptr;
            if (pTip != nullptr) {
                RECT rcItem, rcContent, rcButton;
                GetItemRect(nItem, &rcItem);
                OnCalcItemLayout(nItem, rcItem, &rcContent, nullptr, nullptr, nullptr, &rcButton);
                const EXTENDED_ITEM_DATA& data = ExtendedItemDataGet(nItem);
                RECT rcTip = bOnButton ? rcButton : rcContent;
                rcTip.top = rcItem.top;
                rcTip.bottom = rcItem.bottom;
                POINT p[2] = {{rcTip.left, rcTip.top}, {rcTip.right, rcTip.bottom}};
                ::ClientToScreen(m_hWnd, &p[0]);
                ::ClientToScreen(m_hWnd, &p[1]);
                ::SetRect(&rcTip, p[0].x, p[0].y, p[1].x, p[1].y);
                OnShowTip(pTip, rcTip, bOnButton ? data.m_strTipTextButton : data.m_strTipTextItem);
            }
        } else if (::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
        }
    }
    if (::IsWindow(m_hWnd)) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        UpdateCursor();
    }
}

void CExtHeaderCtrl::OnLButtonUpImpl(CPoint pt)
{
    if (m_nPressedItem < 0)
        return;
    CPoint ptScreen = pt;
    ::ClientToScreen(m_hWnd, &ptScreen);
    int nItem = -1;
    bool bOnButton = false, bOnDivider = false;
    if (IsUnderPointer(ptScreen))
        nItem = HitTestEx(pt, &bOnButton, &bOnDivider, true);
    if (nItem >= 0 && nItem == m_nPressedItem && !IsResizing()) {
        const bool bButton = (m_nStateFlags & STATE_ON_BUTTON) != 0;
        EndTracking();
        if (bButton)
            OnItemButtonClick(nItem);
        else
            OnItemClick(nItem, 0);
        return;
    }
    EndTracking();
}

LRESULT CExtHeaderCtrl::DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CHeaderCtrl::WindowProc(message, wParam, lParam);
}

LRESULT CExtHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CExtContentExpandWnd::g_nMsgPaintItemContent && message != 0) {
        auto* pData = reinterpret_cast<CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA*>(wParam);
        if (pData == nullptr || pData->m_pDC == nullptr)
            return 0;
        return OnPaintDraggedItem(*pData->m_pDC, pData->m_rcItem) ? 1 : 0;
    }
    const CPoint ptClient(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_PAINT:
        DoPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_WINDOWPOSCHANGING: {
        const LRESULT lResult = DefaultWindowProc(message, wParam, lParam);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return lResult;
    }
    case WM_SETCURSOR:
        return UpdateCursor() ? TRUE : FALSE;
    case WM_MOUSEMOVE:
        OnMouseMoveImpl(static_cast<UINT>(wParam), ptClient);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDownImpl(ptClient);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUpImpl(ptClient);
        return 0;
    case WM_LBUTTONDBLCLK: {
        bool bOnDivider = false;
        const int nItem = HitTestEx(ptClient, nullptr, &bOnDivider, true);
        if (bOnDivider && nItem >= 0)
            OnItemDblClick(nItem);
        return 0;
    }
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const int nItem = HitTestEx(ptClient, nullptr, nullptr, false);
        if (nItem >= 0) {
            EndTracking();
            OnItemClick(nItem, message == WM_RBUTTONDOWN ? 1 : 2);
        }
        return 0;
    }
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return 0;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        EndTracking();
        return DefaultWindowProc(message, wParam, lParam);
    case HDM_HITTEST:
        return OnHitTestMessage(reinterpret_cast<HDHITTESTINFO*>(lParam));
    case HDM_INSERTITEMA:
    case HDM_INSERTITEMW: {
        EndTracking();
        SyncExtendedData();
        const LRESULT lResult = DefaultWindowProc(message, wParam, lParam);
        if (lResult >= 0) {
            const size_t nAt = std::min(static_cast<size_t>(lResult), m_arrExtData.size());
            m_arrExtData.insert(m_arrExtData.begin() + static_cast<ptrdiff_t>(nAt), EXTENDED_ITEM_DATA());
        }
        SyncExtendedData();
        return lResult;
    }
    case HDM_DELETEITEM: {
        EndTracking();
        SyncExtendedData();
        const int nItem = static_cast<int>(wParam);
        const LRESULT lResult = DefaultWindowProc(message, wParam, lParam);
        if (lResult != 0 && nItem >= 0 && nItem < static_cast<int>(m_arrExtData.size()))
            m_arrExtData.erase(m_arrExtData.begin() + nItem);
        SyncExtendedData();
        return lResult;
    }
    default:
        break;
    }
    return DefaultWindowProc(message, wParam, lParam);
}
