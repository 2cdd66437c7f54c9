// Popup menus in customize mode: what a level keeps of it beside the menu object (the
// insertion mark of a drag and its drop target), the marks painted over its items, and the
// presses of the user on its items (select, context menu, resizing an item's control).
#include "ExtPopupMenuCustomize.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "ExtCustomizeCmdNodeCopy.h"
#include "ExtCaptureLoop.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>
#include <map>
#include <memory>

CExtCustomizeSite* (*CExtPopupMenuCustomize::g_pfnFindSite)(HWND hWnd) = nullptr;

namespace {

constexpr DWORD NODE_RESIZABLE = 0x4000;
constexpr UINT kIdcCustomizeResize = 30262;

struct LevelState
{
    std::unique_ptr<CExtPopupMenuCustomize::CDropTarget> pDropTarget;
    // The node of an item this level gives up in a command drag, and whether that drag
    // ended on the item's own place in this level.
    CExtCustomizeCmdTreeNode* pDraggedNode = nullptr;
    bool bLandedOnItself = false;
};

// The customize state of the live menus (user-interface thread only).
std::map<const CExtPopupMenuWnd*, LevelState>& States()
{
    static std::map<const CExtPopupMenuWnd*, LevelState> s_map;
    return s_map;
}

const LevelState* FindState(const CExtPopupMenuWnd* pMenu)
{
    auto it = States().find(pMenu);
    return it != States().end() ? &it->second : nullptr;
}

CExtCustomizeCmdTreeNode* ItemNode(const CExtPopupMenuWnd* pMenu, int nItem)
{
    if (pMenu == nullptr || nItem < 0 || nItem >= pMenu->ItemGetCount())
        return nullptr;
    return pMenu->ItemGetInfo(nItem).m_pCmdNode;
}

POINT PointFromLParam(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void Invalidate(const CExtPopupMenuWnd* pMenu)
{
    if (pMenu->GetSafeHwnd() != nullptr)
        ::InvalidateRect(pMenu->GetSafeHwnd(), nullptr, FALSE);
}

// Makes the item the one the user works on: selected in its level and, through its node,
// the site's edited node (the frame moves to it).
bool TakeItem(CExtPopupMenuWnd* pMenu, int nItem, bool bOpenSubMenu)
{
    const HWND hWnd = pMenu->GetSafeHwnd();
    if (nItem != pMenu->GetCurIndex() || bOpenSubMenu)
        pMenu->SelectItem(nItem, bOpenSubMenu, true, false, false);
    if (!::IsWindow(hWnd))
        return false;
    CExtCustomizeSite* pSite = CExtPopupMenuCustomize::GetSite(pMenu);
    CExtCustomizeCmdTreeNode* pNode = ItemNode(pMenu, nItem);
    if (pSite != nullptr && pNode != nullptr && pSite->CustomizedNodeGet() != pNode) {
        pSite->CustomizedNodeSet(pNode);
        Invalidate(pMenu);
    }
    return true;
}

// The context menu of the item under a right press; the level is laid out again when the
// user changed the item.
void OnContextPress(CExtPopupMenuWnd* pMenu, POINT ptClient, bool& bRelayout)
{
    const int nItem = pMenu->HitTestItem(ptClient);
    CExtCustomizeCmdTreeNode* pNode = ItemNode(pMenu, nItem);
    CExtCustomizeSite* pSite = CExtPopupMenuCustomize::GetSite(pMenu);
    if (pNode == nullptr || pSite == nullptr || pMenu->ItemGetInfo(nItem).IsSeparator())
        return;
    const HWND hWnd = pMenu->GetSafeHwnd();
    if (!TakeItem(pMenu, nItem, false) || pSite->CustomizedNodeGet() != pNode)
        return;
    POINT ptScreen = ptClient;
    ::ClientToScreen(hWnd, &ptScreen);
    bool bDeleted = false;
    // The first item cannot begin a group.
    const bool bChanged = pSite->OnCustomizeTreeNodeContextMenu(nullptr, nullptr, pNode, ptScreen, nItem > 0, bDeleted);
    if (!::IsWindow(hWnd) || !bChanged)
        return;
    CExtCustomizeCmdTreeNode* pTree = pMenu->GetCmdNode();
    if (bDeleted) {
        if (pSite->CustomizedNodeGet() == pNode)
            pSite->CustomizedNodeSet(nullptr);
        pMenu->DeselectItem(false, true, false);
        // The item goes first: it points at the node.
        const int nPos = nItem < pMenu->ItemGetCount() && pMenu->ItemGetInfo(nItem).m_pCmdNode == pNode ? nItem : -1;
        if (nPos >= 0)
            pMenu->ItemRemove(nPos);
        if (CExtCustomizeCmdTreeNode* pParent = pNode->GetParentNode()) {
            pParent->DetachChild(pNode);
            delete pNode;
        }
    }
    // A level built from a command tree shows the tree as it is now (a new group start
    // is a separator).
    if (pTree != nullptr && ::IsWindow(hWnd)) {
        pMenu->DeselectItem(false, true, false);
        pMenu->UpdateFromCmdTarget(pMenu->GetCmdReceiverHWND(), pTree, pMenu->m_bTopLevel);
    }
    bRelayout = true;
}

// Resizes the in-place control of the current item by one of its edges, from the press
// until the release (a key, a right press or a lost capture leaves the width as it was).
void TrackGripZone(CExtPopupMenuWnd* pMenu, int nZone, POINT ptStart, bool& bRelayout)
{
    const int nItem = pMenu->GetCurIndex();
    if (nItem < 0 || nItem >= pMenu->ItemGetCount())
        return;
    const HWND hWnd = pMenu->GetSafeHwnd();
    const int nOldWidth = pMenu->ItemGetInfo(nItem).m_nEditWidth;
    int nWidth = nOldWidth;
    ::SetCapture(hWnd);
    bool bCancelled = false;
    for (;;) {
        MSG msg;
        if (!ExtCaptureLoopNextMessage(hWnd, msg)) {
            bCancelled = true;
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            POINT pt = PointFromLParam(msg.lParam);
            if (msg.hwnd != hWnd)
                ::MapWindowPoints(msg.hwnd, hWnd, &pt, 1);
            const int dx = pt.x - ptStart.x;
            nWidth = std::max(0, nOldWidth + (nZone > 0 ? dx : -dx));
            if (msg.message == WM_LBUTTONUP)
                break;
            continue;
        }
        // A key, another button or a cancel ends the drag and leaves the width; the key is
        // the drag's (an Esc that went on would cancel the customize dialog behind).
        if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) || msg.message == WM_CANCELMODE
            || msg.message == WM_RBUTTONDOWN) {
            bCancelled = true;
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (bCancelled || !::IsWindow(hWnd) || nWidth == nOldWidth || nItem >= pMenu->ItemGetCount())
        return;
    CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetInfo(nItem);
    item.m_nEditWidth = nWidth;
    pMenu->MeasureItem(item);
    bRelayout = true;
}

// Takes a node out of its tree as a dragged-away item goes: a group it began passes to the
// next node; a first node leaves no group at the top.
void RemoveNodeKeepingGroups(CExtCustomizeCmdTreeNode* pNode)
{
    CExtCustomizeCmdTreeNode* pParent = pNode->GetParentNode();
    if (pParent == nullptr)
        return;
    const int nPos = pNode->GetOwnIndex();
    CExtCustomizeCmdTreeNode* pNext = pParent->ElementAt(nPos + 1);
    if (pNext != nullptr) {
        if (nPos == 0)
            pNext->ModifyFlags(0, 0x10);
        else if ((pNode->GetFlags() & 0x10) != 0)
            pNext->ModifyFlags(0x10);
    }
    pParent->DetachChild(pNode);
    delete pNode;
}

// A left press on an item: once the pointer leaves the drag rectangle before the release,
// the site drags the item's node with this level as the source.
void DragItem(CExtPopupMenuWnd* pMenu, int nItem, POINT ptClient)
{
    CExtCustomizeSite* pSite = CExtPopupMenuCustomize::GetSite(pMenu);
    CExtCustomizeCmdTreeNode* pNode = ItemNode(pMenu, nItem);
    const HWND hWnd = pMenu->GetSafeHwnd();
    if (pSite == nullptr || pNode == nullptr || hWnd == nullptr)
        return;
    POINT ptScreen = ptClient;
    ::ClientToScreen(hWnd, &ptScreen);
    if (!::DragDetect(hWnd, ptScreen) || !::IsWindow(hWnd))
        return;
    RECT rcItem = {0, 0, 0, 0};
    pMenu->GetItemRect(nItem, rcItem, true);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
    LevelState& state = States()[pMenu];
    state.pDraggedNode = pNode;
    state.bLandedOnItself = false;
    Invalidate(pMenu);
    pSite->DoDragCmdNode(pMenu, nullptr, pNode, rcItem);
}

} // namespace

bool CExtPopupMenuCustomize::SetupItemFromNode(CExtPopupMenuWnd* pMenu, int nItem, HWND hWndCmdRecv,
                                               CExtCustomizeCmdTreeNode* pNode, int nNodePos)
{
    if (pMenu == nullptr || nItem < 0 || nItem >= pMenu->ItemGetCount())
        return false;
    pMenu->ItemGetInfo(nItem).m_pCmdNode = pNode;
    if (pNode == nullptr)
        return true;
    if (pNode->OnPopupMenuItemInit(pMenu, nItem, hWndCmdRecv, nNodePos))
        return true;
    CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetInfo(nItem);
    const DWORD dwFlags = pNode->GetFlags();
    item.m_bBold = (dwFlags & 0x8000000) != 0;
    item.m_bLargeItem = (dwFlags & 0x10000000) != 0;
    if (hWndCmdRecv != nullptr)
        item.m_hWndCmdReceiver = hWndCmdRecv;
    LPCTSTR strProfile = hWndCmdRecv != nullptr && g_CmdManager.GetCmdManager() != nullptr
        ? g_CmdManager->ProfileNameForWindow(hWndCmdRecv) : nullptr;
    const UINT nCmdID = pNode->GetCmdID(true);
    CExtCmdItem* pCmd = strProfile != nullptr && nCmdID != 0 ? g_CmdManager->FindCommand(strProfile, nCmdID) : nullptr;
    CString strText = pNode->GetTextInMenu();
    if (strText.IsEmpty() && pCmd != nullptr)
        strText = !pCmd->m_sMenuText.IsEmpty() ? pCmd->m_sMenuText : pCmd->m_sToolbarText;
    if (!strText.IsEmpty())
        item.SetText(strText);
    if (pCmd != nullptr && item.m_sAccelText.IsEmpty())
        item.m_sAccelText = pCmd->m_sAccelText;
    const bool bCommand = !item.IsPopup() && !item.IsSeparator();
    if (bCommand)
        item.m_bNoCmdManager = pCmd == nullptr;
    item.UpdateMnemonic();
    if (bCommand)
        pNode->OnPopupMenuItemPostInit(pMenu, nItem, hWndCmdRecv, nNodePos);
    return true;
}

bool CExtPopupMenuCustomize::InsertNodeCommandItem(CExtPopupMenuWnd* pMenu, UINT nCmdID, HWND hWndCmdRecv,
                                                   CExtCustomizeCmdTreeNode* pNode, bool bRowCell)
{
    if (pMenu == nullptr || !pMenu->ItemInsert(nCmdID, -1))
        return false;
    const int nItem = pMenu->ItemGetCount() - 1;
    if (!SetupItemFromNode(pMenu, nItem, hWndCmdRecv, pNode, pNode != nullptr ? pNode->GetOwnIndex() : -1))
        return false;
    if (bRowCell)
        pMenu->ItemGetInfo(nItem).m_bRowCell = true;
    return true;
}

CExtCustomizeSite* CExtPopupMenuCustomize::GetSite(const CExtPopupMenuWnd* pMenu)
{
    if (pMenu == nullptr || g_pfnFindSite == nullptr)
        return nullptr;
    const HWND hReceiver = pMenu->GetCmdReceiverHWND();
    return hReceiver != nullptr && ::IsWindow(hReceiver) ? g_pfnFindSite(hReceiver) : nullptr;
}

void CExtPopupMenuWnd::SetDropIndex(int nIndex)
{
    if (nIndex < -1 || nIndex > ItemGetCount())
        nIndex = -1;
    if (m_nDropIndex == nIndex)
        return;
    m_nDropIndex = nIndex;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

DWORD CExtPopupMenuWnd::OnCmdDragOver(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwKeyState)
{
    CExtPopupMenuCustomize::CDropTarget* pTarget = CExtPopupMenuCustomize::GetDropTarget(this);
    return pTarget != nullptr ? pTarget->OnCmdDragOver(info, pt, dwKeyState) : 0;
}

void CExtPopupMenuWnd::OnCmdDragLeave()
{
    SetDropIndex(-1);
}

bool CExtPopupMenuWnd::OnCmdDrop(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwDropEffect)
{
    CExtPopupMenuCustomize::CDropTarget* pTarget = CExtPopupMenuCustomize::GetDropTarget(this);
    return pTarget != nullptr && pTarget->OnCmdDrop(info, pt, dwDropEffect);
}

void CExtPopupMenuWnd::OnCmdDragComplete(DWORD dwDropEffect, bool bCanceled, bool* pbHandled)
{
    CExtPopupMenuCustomize::OnDragComplete(this, dwDropEffect, bCanceled, pbHandled);
}

bool CExtPopupMenuCustomize::GetDropMarkerRect(const CExtPopupMenuWnd* pMenu, int nItem, const RECT& rcInner,
                                               RECT& rcLine)
{
    const int nDropIndex = pMenu->GetDropIndex();
    if (nDropIndex < 0 || nItem < 0 || nItem >= pMenu->ItemGetCount())
        return false;
    bool bTop = nItem == nDropIndex;
    bool bBottom = false;
    if (!bTop && nItem + 1 == nDropIndex)
        bBottom = nItem + 1 == pMenu->ItemGetCount() || pMenu->ItemGetInfo(nItem + 1).IsSeparator();
    if (!bTop && !bBottom)
        return false;
    // The mark lies inside the item, against the edge.
    const int h = std::max(2, static_cast<int>(g_PaintManagerHolder->GetItemGripMetrics().cy));
    rcLine = rcInner;
    if (bTop)
        rcLine.bottom = rcLine.top + h;
    else
        rcLine.top = rcLine.bottom - h;
    return true;
}

int CExtPopupMenuCustomize::DropIndexFromPoint(const CExtPopupMenuWnd* pMenu, POINT ptClient)
{
    int nLastBottom = -1;
    for (int i = 0; i < pMenu->ItemGetCount(); ++i) {
        RECT rc;
        if (!pMenu->ItemGetInfo(i).IsDisplayed() || !pMenu->GetItemRect(i, rc, false) || ::IsRectEmpty(&rc))
            continue;
        nLastBottom = std::max(nLastBottom, static_cast<int>(rc.bottom));
        if (!::PtInRect(&rc, ptClient))
            continue;
        return ptClient.y < (rc.top + rc.bottom) / 2 ? i : i + 1;
    }
    RECT rcClient = {0, 0, 0, 0};
    if (pMenu->GetSafeHwnd() != nullptr)
        ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
    if (nLastBottom >= 0 && ptClient.y >= nLastBottom && ::PtInRect(&rcClient, ptClient))
        return pMenu->ItemGetCount();
    return -1;
}

bool CExtPopupMenuCustomize::IsItemFramed(const CExtPopupMenuWnd* pMenu, int nItem)
{
    if (pMenu == nullptr || !pMenu->IsCustomizeMode())
        return false;
    CExtCustomizeCmdTreeNode* pNode = ItemNode(pMenu, nItem);
    CExtCustomizeSite* pSite = GetSite(pMenu);
    if (pNode == nullptr || pSite == nullptr)
        return false;
    return pSite->CustomizedNodeGet() == pNode || pSite->DraggedNodeGet() == pNode
        || pSite->GetDropTargetPopupNode() == pNode;
}

void CExtPopupMenuCustomize::PaintItemMarks(const CExtPopupMenuWnd* pMenu, CDC& dc, CExtPaintManager* pPM,
                                            int nItem, const RECT& rcInner)
{
    if (pPM == nullptr)
        return;
    RECT rcLine;
    if (GetDropMarkerRect(pMenu, nItem, rcInner, rcLine))
        pPM->PaintMenuDropMarker(dc, rcLine, true, 0);
    if (IsItemFramed(pMenu, nItem))
        pPM->PaintMenuCustomizeFrame(dc, rcInner);
}

int CExtPopupMenuCustomize::HitTestGripZone(const CExtPopupMenuWnd* pMenu, POINT ptClient)
{
    const int nItem = pMenu != nullptr ? pMenu->GetCurIndex() : -1;
    CExtCustomizeCmdTreeNode* pNode = ItemNode(pMenu, nItem);
    if (pNode == nullptr || (pNode->GetFlags() & NODE_RESIZABLE) == 0 || !pMenu->IsCustomizeMode())
        return 0;
    RECT rc;
    if (!pMenu->GetItemRect(nItem, rc, true) || !::PtInRect(&rc, ptClient))
        return 0;
    const int nZone = std::max(2, static_cast<int>(g_PaintManagerHolder->GetItemGripMetrics().cx) / 2);
    if (ptClient.x < rc.left + nZone)
        return -1;
    if (ptClient.x >= rc.right - nZone)
        return 1;
    return 0;
}

bool CExtPopupMenuCustomize::OnLevelMessage(CExtPopupMenuWnd* pMenu, UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT& lResult, bool& bRelayout)
{
    lResult = 0;
    bRelayout = false;
    if (pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr || !pMenu->IsCustomizeMode())
        return false;
    switch (message) {
    case WM_DESTROY:
        // The window goes: no drag can land on it any more.
        RegisterDropTarget(pMenu, false);
        return false;
    case WM_MOUSEACTIVATE: {
        // The level comes to the top without activation and eats the press; the press is
        // handled once the activation is over.
        const HWND hWnd = pMenu->GetSafeHwnd();
        ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const UINT nPress = HIWORD(lParam);
        POINT pt;
        if ((nPress == WM_LBUTTONDOWN || nPress == WM_RBUTTONDOWN) && ::GetCursorPos(&pt)) {
            ::ScreenToClient(hWnd, &pt);
            ::PostMessageA(hWnd, WM_EXT_CUSTOMIZE_PRESS, nPress, MAKELPARAM(pt.x, pt.y));
        }
        lResult = MA_NOACTIVATEANDEAT;
        return true;
    }
    case WM_EXT_CUSTOMIZE_PRESS:
        if (wParam != WM_LBUTTONDOWN && wParam != WM_RBUTTONDOWN)
            return true;
        return OnLevelMessage(pMenu, static_cast<UINT>(wParam), MK_LBUTTON, lParam, lResult, bRelayout);
    case WM_LBUTTONDOWN: {
        const POINT pt = PointFromLParam(lParam);
        const int nZone = HitTestGripZone(pMenu, pt);
        if (nZone != 0) {
            TrackGripZone(pMenu, nZone, pt, bRelayout);
            return true;
        }
        const int nItem = pMenu->HitTestItem(pt);
        if (nItem == -2 || nItem == -3) {
            pMenu->PressScrollButton(nItem);
            return true;
        }
        if (nItem >= 0 && !pMenu->ItemGetInfo(nItem).IsSeparator()
            && TakeItem(pMenu, nItem, pMenu->ItemGetInfo(nItem).IsPopup()))
            DragItem(pMenu, nItem, pt);
        return true;
    }
    case WM_RBUTTONDOWN:
        OnContextPress(pMenu, PointFromLParam(lParam), bRelayout);
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        // Nothing is chosen while the menu is customized.
        return true;
    case WM_MOUSEMOVE: {
        const int nItem = pMenu->HitTestItem(PointFromLParam(lParam));
        if (nItem == -2 || nItem == -3)
            pMenu->PressScrollButton(nItem);
        return true;
    }
    case WM_SETCURSOR: {
        POINT pt;
        if (LOWORD(lParam) != HTCLIENT || !::GetCursorPos(&pt))
            return false;
        ::ScreenToClient(pMenu->GetSafeHwnd(), &pt);
        if (HitTestGripZone(pMenu, pt) == 0)
            return false;
        HCURSOR hCursor = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIdcCustomizeResize));
        if (hCursor == nullptr)
            hCursor = ::LoadCursorA(nullptr, IDC_SIZEWE);
        ::SetCursor(hCursor);
        lResult = TRUE;
        return true;
    }
    default:
        return false;
    }
}

DWORD CExtPopupMenuCustomize::CDropTarget::OnCmdDragOver(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt,
                                                         DWORD dwKeyState)
{
    // A level that was not built from a command tree has nowhere to keep a dropped node.
    if (info.m_pNode == nullptr || m_pMenu->GetCmdNode() == nullptr || !m_pMenu->IsCustomizeMode()) {
        m_pMenu->SetDropIndex(-1);
        return 0;
    }
    const int nIndex = DropIndexFromPoint(m_pMenu, pt);
    m_pMenu->SetDropIndex(nIndex);
    if (nIndex < 0)
        return 0;
    return (dwKeyState & MK_CONTROL) != 0 ? 1 : 2;
}

void CExtPopupMenuCustomize::CDropTarget::OnCmdDragLeave()
{
    m_pMenu->SetDropIndex(-1);
}

bool CExtPopupMenuCustomize::CDropTarget::OnCmdDrop(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt,
                                                    DWORD dwDropEffect)
{
    const int nIndex = DropIndexFromPoint(m_pMenu, pt);
    m_pMenu->SetDropIndex(-1);
    CExtCustomizeCmdTreeNode* pTree = m_pMenu->GetCmdNode();
    CExtCustomizeCmdTreeNode* pNode = info.m_pNode;
    if (dwDropEffect == 0 || nIndex < 0 || pTree == nullptr || pNode == nullptr || pNode == pTree)
        return false;
    // An item of this level moved onto its own place stays as it is.
    LevelState& state = States()[m_pMenu];
    if (pNode == state.pDraggedNode && dwDropEffect == 2) {
        for (int i = 0; i < m_pMenu->ItemGetCount(); ++i) {
            if (m_pMenu->ItemGetInfo(i).m_pCmdNode == pNode && (nIndex == i || nIndex == i + 1)) {
                state.bLandedOnItself = true;
                return true;
            }
        }
    }
    // The node of the marked item gives the place in the tree; after the last item the node
    // goes to the end.
    int nPos = -1;
    for (int i = nIndex; i < m_pMenu->ItemGetCount() && nPos < 0; ++i) {
        CExtCustomizeCmdTreeNode* pAt = m_pMenu->ItemGetInfo(i).m_pCmdNode;
        if (pAt != nullptr && pAt->GetParentNode() == pTree)
            nPos = pAt->GetOwnIndex();
    }
    // The menu keeps a copy of what was dropped; the drag's source decides about its own.
    CExtCustomizeCmdTreeNode* pCopy = ExtCloneCmdNode(pNode, 0x10);
    if (pCopy == nullptr)
        return false;
    pTree->InsertNode(nullptr, pCopy, nPos);
    m_pMenu->DeselectItem(false, true, false);
    m_pMenu->UpdateFromCmdTarget(m_pMenu->GetCmdReceiverHWND(), pTree, m_pMenu->m_bTopLevel);
    if (m_pMenu->GetSafeHwnd() != nullptr)
        ::SendMessageA(m_pMenu->GetSafeHwnd(), WM_EXT_CUSTOMIZE_RELAYOUT, 0, 0);
    return true;
}

CExtPopupMenuCustomize::CDropTarget* CExtPopupMenuCustomize::GetDropTarget(CExtPopupMenuWnd* pMenu)
{
    if (pMenu == nullptr || !pMenu->IsCustomizeMode())
        return nullptr;
    std::unique_ptr<CDropTarget>& pTarget = States()[pMenu].pDropTarget;
    if (!pTarget)
        pTarget.reset(new CDropTarget(pMenu));
    return pTarget.get();
}

void CExtPopupMenuCustomize::RegisterDropTarget(CExtPopupMenuWnd* pMenu, bool bRegister)
{
    CExtCustomizeSite* pSite = GetSite(pMenu);
    if (pSite == nullptr)
        return;
    if (bRegister) {
        if (pMenu->IsCustomizeMode() && pMenu->GetSafeHwnd() != nullptr)
            pSite->DropTargetRegister(pMenu, pMenu);
    } else {
        pSite->DropTargetUnregister(pMenu);
    }
}

CExtCustomizeCmdTreeNode* CExtPopupMenuCustomize::GetDraggedNode(const CExtPopupMenuWnd* pMenu)
{
    const LevelState* pState = FindState(pMenu);
    return pState != nullptr ? pState->pDraggedNode : nullptr;
}

void CExtPopupMenuCustomize::OnDragComplete(CExtPopupMenuWnd* pMenu, DWORD dwDropEffect, bool bCancelled,
                                            bool* pbHandled)
{
    pMenu->SetDropIndex(-1);
    LevelState& state = States()[pMenu];
    CExtCustomizeCmdTreeNode* pNode = state.pDraggedNode;
    const bool bLandedOnItself = state.bLandedOnItself;
    state.pDraggedNode = nullptr;
    state.bLandedOnItself = false;
    const HWND hWnd = pMenu->GetSafeHwnd();
    if (pNode == nullptr || hWnd == nullptr)
        return;
    Invalidate(pMenu);
    const bool bStays = bCancelled || dwDropEffect == 1 || bLandedOnItself;
    if (bStays) {
        if (pbHandled != nullptr && bLandedOnItself)
            *pbHandled = true;
        return;
    }
    // The item has gone elsewhere (a move) or off the menu (no target): it leaves this
    // level, and its node leaves the tree.
    CExtCustomizeCmdTreeNode* pTree = pMenu->GetCmdNode();
    if (pTree == nullptr || pNode == pTree || pNode->GetParentNode() == nullptr)
        return;
    if (CExtCustomizeSite* pSite = GetSite(pMenu)) {
        if (pSite->CustomizedNodeGet() == pNode)
            pSite->CustomizedNodeSet(nullptr);
    }
    pMenu->DeselectItem(false, true, false);
    if (!::IsWindow(hWnd))
        return;
    for (int i = pMenu->ItemGetCount() - 1; i >= 0; --i)
        if (pMenu->ItemGetInfo(i).m_pCmdNode == pNode)
            pMenu->ItemRemove(i);
    RemoveNodeKeepingGroups(pNode);
    pMenu->UpdateFromCmdTarget(pMenu->GetCmdReceiverHWND(), pTree, pMenu->m_bTopLevel);
    ::SendMessageA(hWnd, WM_EXT_CUSTOMIZE_RELAYOUT, 0, 0);
}

void CExtPopupMenuCustomize::Forget(const CExtPopupMenuWnd* pMenu)
{
    States().erase(pMenu);
}
