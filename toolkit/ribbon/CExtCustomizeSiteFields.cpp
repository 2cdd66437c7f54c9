// The customize site's answers for text and combo fields: the measured size of a field's
// drop-down list and the accepted text of a field.
#include "CExtCustomizeSite.h"
#include "CExtCustomizeCmdTreeNode.h"
#include "CExtBarButton.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"

#include <algorithm>

void CExtCustomizeSite::MeasureFieldListBox(SIZE& size, CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                            CWnd& wndListBox)
{
    RECT rcList = {0, 0, 0, 0};
    HWND hList = wndListBox.GetSafeHwnd();
    if (hList != nullptr)
        ::GetWindowRect(hList, &rcList);
    HWND hParent = hList != nullptr ? ::GetParent(hList) : nullptr;
    if (hParent == nullptr) {
        size = SIZE{rcList.right - rcList.left, rcList.bottom - rcList.top};
        return;
    }
    // The node's limits: -2 makes the list as wide as the field (no limit without a field).
    int nWidthLimit = pNode != nullptr ? pNode->GetSizingValue(2) : -1;
    const int nHeightLimit = pNode != nullptr ? pNode->GetSizingValue(3) : 0;
    if (nWidthLimit == -2 && pButton == nullptr)
        nWidthLimit = -1;
    const bool bFollowField = nWidthLimit == -2;
    // The work area of the monitor of the list's parent, less a popup's frame.
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    RECT rcWork = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (::GetMonitorInfoA(::MonitorFromWindow(hParent, MONITOR_DEFAULTTONEAREST), &mi))
        rcWork = mi.rcWork;
    int nAvailW = rcWork.right - rcWork.left, nAvailH = rcWork.bottom - rcWork.top;
    if (CExtPopupMenuWnd* pMenu = dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(hParent))) {
        RECT M;
        pMenu->AdjustClientForBorders(M);
        nAvailH -= M.top + M.bottom;
        if (!bFollowField)
            nAvailW -= M.left + M.right;
    }
    if (nWidthLimit > 0)
        nAvailW = std::min(nAvailW, nWidthLimit);
    int nWidth = bFollowField ? pButton->GetRect().Width() : 0;
    int nHeight = 0;
    bool bMeasured = false;
    const int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
    const int nHeightCap = nHeightLimit > 0 ? std::min(nHeightLimit, nAvailH) : nAvailH;
    for (int i = 0; i < nCount; ++i) {
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(::GetDlgCtrlID(hList));
        mis.itemID = static_cast<UINT>(i);
        mis.itemData = static_cast<ULONG_PTR>(::SendMessageA(hList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        if (::SendMessageA(hParent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis)) == 0)
            continue;
        if (!bFollowField) {
            nWidth = std::max(nWidth, static_cast<int>(mis.itemWidth));
            bMeasured = true;
        }
        if (nHeight < nHeightCap)
            nHeight = std::min(nHeight + static_cast<int>(mis.itemHeight), nHeightCap);
        else if (bFollowField)
            break;
    }
    if (bMeasured || !bFollowField)
        nWidth = std::max(nWidth, 10);
    nHeight = std::max(nHeight, 10);
    if (!bFollowField)
        nWidth = std::min(nWidth + ::GetSystemMetrics(SM_CXVSCROLL), std::max(nAvailW, nWidth));
    if (nHeightLimit > 0)
        nHeight = std::min(nHeight, nHeightLimit);
    size = SIZE{nWidth, nHeight};
}

void CExtCustomizeSite::OnTextFieldChanged(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CString& strFieldText,
                                           LPCTSTR strNew)
{
    (void)nReserved;
    (void)pNode;
    strFieldText = strNew != nullptr ? strNew : "";
    // A menu that shows the field (an item's in-place editor) closes once its text is taken.
    CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
    if (pTop != nullptr && pTop->GetSafeHwnd() != nullptr)
        ::PostMessageA(pTop->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
}
