// CExtToolControlBar: the bar's side of toolbar customization. The customize site runs the
// drag of a command node; the bar answers as drop target (where the node would land, the
// drop itself) and as drop source (what becomes of the dragged button), describes itself to
// the site's command tree, and offers the list of its buttons to hide and show.
#include "CExtToolControlBar.h"
#include "ExtToolBarCustomize.h"
#include "CExtBarContentExpandButton.h"
#include "CExtMenuControlBar.h"
#include "CExtPanelControlBar.h"
#include "CExtBarMdiDocButton.h"
#include "CExtBarMdiRightButton.h"

#include "CExtCustomizeCmdKeyTip.h"
#include "CExtCustomizeCmdTreeNode.h"
#include "CExtCustomizeSite.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtResourceManager.h"

#include <framework/frame.h>

namespace {

// The two MDI tests exclude each other: a right button never counts as a document button, even
// where its class would pass the first test. Callers rely on this, because the document button
// matters only at index 0, while right buttons are left out wherever they stand.
bool IsMdiDocButton(const CExtBarButton* pButton)
{
    return pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CExtBarMdiDocButton))
        && !pButton->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton));
}

bool IsMdiRightButton(const CExtBarButton* pButton)
{
    return pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton));
}

bool IsCtrlDown(DWORD dwKeyState)
{
    return (dwKeyState & MK_CONTROL) != 0;
}

// The buttons a node can be dropped at: without the chevron and the MDI buttons.
int DroppableButtonCount(CExtToolControlBar& bar)
{
    // Separators are counted too, since only null entries, the chevron, right buttons and a
    // document button at index 0 are skipped. A result of 0 makes the bar count as empty, and then
    // a drop needs no target button.
    int nCount = 0;
    for (int i = 0; i < bar.GetButtonsCount(); ++i) {
        CExtBarButton* pButton = bar.GetButton(i);
        if (pButton == nullptr || bar.IsContentExpandButton(i) || IsMdiRightButton(pButton)
            || (i == 0 && IsMdiDocButton(pButton)))
            continue;
        ++nCount;
    }
    return nCount;
}

} // namespace

// Bit 0x02 of m_nCustomizeFlags marks the bar as open to customization. Bit 0x01 of the same byte
// is a short-lived note for the running drag, so code that clears one must keep the other.
bool CExtToolControlBar::IsCustomizableBar() const
{
    return (m_nCustomizeFlags & 0x02) != 0;
}

// m_pDropTargetButton and m_pDragButton are plain pointers that may outlive their button while a
// drag changes the bar. The pointer is therefore looked up among the current buttons before
// anything is called on it.
void CExtToolControlBar::RedrawButtonSafe(CExtBarButton* pButton)
{
    if (pButton != nullptr && FindButtonIndex(pButton) >= 0)
        pButton->RedrawButton(false);
}

// ---- drop target --------------------------------------------------------------------------

int CExtToolControlBar::OnCustomizeTargetOver(CExtCustomizeCmdTreeNode* pNode, CPoint ptScreen,
                                              DWORD dwKeyState)
{
    if (!IsCustomizableBar() || m_hWnd == nullptr)
        return 0;
    // A floating bar's frame is raised so that other windows don't hide the place of the drop. It
    // is neither moved, resized nor activated, so the focus stays where the drag began.
    if (IsFloating())
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The values are those of DROPEFFECT_COPY (1) and DROPEFFECT_MOVE (2): Ctrl asks for a copy,
    // otherwise the node moves. The rest of the drag code tests these numbers directly.
    const int nEffect = IsCtrlDown(dwKeyState) ? 1 : 2;
    // With no button to aim at, the whole bar accepts the node. No target is set here, and
    // OnCustomizeTargetDrop has a branch of its own for this case that chooses the position.
    if (DroppableButtonCount(*this) <= 0)
        return nEffect;
    RedrawButtonSafe(m_pDropTargetButton);
    CPoint pt = ptScreen;
    ScreenToClient(&pt);
    const int nIndex = HitTestExt(pt.x, pt.y, 0, 0, true);
    CExtBarButton* pCandidate = GetButton(nIndex);
    // A separator or the chevron can't be a target itself, so the button just before it stands in.
    // If that is missing or is a separator as well, there is no candidate and the drop is refused
    // here.
    if (pCandidate != nullptr && (pCandidate->IsSeparator() || IsContentExpandButton(nIndex))) {
        CExtBarButton* pPrev = GetButton(nIndex - 1);
        pCandidate = (pPrev != nullptr && !pPrev->IsSeparator()) ? pPrev : nullptr;
    }
    // The button decides whether it accepts the node and on which side. Zero refuses, a negative
    // value means before the button and a positive one after it; OnCustomizeTargetDrop turns the
    // sign into an insert position.
    const int nSide = pCandidate != nullptr ? pCandidate->OnCustomizeDragOver(pt, pNode, true) : 0;
    // The old target is forgotten on refusal. Otherwise a drop at this point would still land
    // beside the button the cursor passed earlier.
    if (nSide == 0) {
        m_pDropTargetButton = nullptr;
        m_nDropSide = 0;
        UpdateWindow();
        return 0;
    }
    // The comparison must come before the two members are overwritten. Moving to the other half of
    // the same button counts as a change too, since the side is part of the target.
    const bool bChanged = m_pDropTargetButton != pCandidate || m_nDropSide != nSide;
    m_pDropTargetButton = pCandidate;
    m_nDropSide = nSide;
    if (bChanged)
        RedrawButtonSafe(pCandidate);
    UpdateWindow();
    return nEffect;
}

void CExtToolControlBar::OnCustomizeTargetLeave()
{
    if (!IsCustomizableBar() || m_pDropTargetButton == nullptr)
        return;
    // The target is cleared before the redraw, so painting the old button already finds no drop
    // target in the bar. The local copy is what remains to name the button.
    CExtBarButton* pOld = m_pDropTargetButton;
    m_pDropTargetButton = nullptr;
    m_nDropSide = 0;
    RedrawButtonSafe(pOld);
    if (m_hWnd != nullptr)
        UpdateWindow();
}

// Beginning a group means two things that must stay in step: flag 0x10 on the button's customized
// node and a separator just before the button. The result tells whether the bar was changed; false
// leaves both as they were, except when inserting the separator fails after the flag was set.
bool CExtToolControlBar::ChangeGroupOfButton(CExtBarButton* pButton, bool bBeginGroup)
{
    const int nIndex = FindButtonIndex(pButton);
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
    if (nIndex < 0 || pNode == nullptr)
        return false;
    CExtBarButton* pPrev = GetButton(nIndex - 1);
    const bool bSeparatorBefore = pPrev != nullptr && pPrev->IsSeparator();
    if (!bBeginGroup) {
        if (bSeparatorBefore)
            RemoveButton(nIndex - 1, false);
        // ModifyFlags takes the flags to add first and those to remove second, the reverse of
        // CWnd::ModifyStyle. Here 0x10 is removed; a few lines on, where a group begins, it is
        // added.
        pNode->ModifyFlags(0, 0x10);
        return true;
    }
    // A group needs something before it to be separated from. The first button has nothing, a
    // button right after a leading MDI document button counts as first, and an existing separator
    // means the group is there already.
    if (nIndex == 0 || (nIndex == 1 && IsMdiDocButton(GetButton(0))) || bSeparatorBefore)
        return false;
    pNode->ModifyFlags(0x10, 0);
    // Command ID 0 makes the new button a separator. Inserting it at nIndex pushes the button to
    // nIndex + 1, so an index taken before this call is out of date afterwards.
    return InsertButton(nIndex, 0, false);
}

// The drop uses the target and side that the last OnCustomizeTargetOver stored, not the point
// passed in. Without a preceding call to it there is no target, and only an empty bar accepts the
// node.
bool CExtToolControlBar::OnCustomizeTargetDrop(CExtCustomizeCmdTreeNode* pNode, CPoint ptScreen,
                                               int nDropEffect)
{
    (void)ptScreen;
    if (!IsCustomizableBar() || nDropEffect == 0 || pNode == nullptr)
        return false;
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if (pSite == nullptr)
        return false;
    if (m_pDropTargetButton == nullptr) {
        // The target button went during the drag (its place was given to another button):
        // nothing is dropped.
        if (DroppableButtonCount(*this) > 0)
            return false;
        // An empty bar: the node goes first (after an MDI document button).
        const int nPos = IsMdiDocButton(GetButton(0)) ? 1 : 0;
        const bool bDone = pSite->InsertNodeToBar(this, pNode, nPos);
        RelayoutAfterCustomize();
        return bDone;
    }
    CExtBarButton* pTarget = m_pDropTargetButton;
    const int nSide = m_nDropSide;
    RedrawButtonSafe(pTarget);
    // A button dropped onto itself with a move only changes its group.
    if (pTarget == m_pDragButton && nDropEffect == 2) {
        // This is noted before the side is examined, because OnCustomizeSourceDragComplete needs
        // it even when nothing changes. A move would otherwise end there with the button taken off
        // the bar.
        m_bDroppedOnSelf = true;
        m_pDropTargetButton = nullptr;
        m_nDropSide = 0;
        // Side -2 leaves the group alone. Any other negative side ends the button's group, and a
        // positive one begins a group at the button.
        if (nSide == -2)
            return false;
        const bool bChanged = ChangeGroupOfButton(pTarget, nSide > 0);
        if (bChanged) {
            // Bit 0x01 tells OnCustomizeSourceDragComplete that this drop has done its work on the
            // dragged button, which then only needs a redraw and must not be removed.
            m_nCustomizeFlags |= 0x01;
            DoRecalcLayout();
            Invalidate();
        }
        UpdateWindow();
        return bChanged;
    }
    const int nTargetIndex = FindButtonIndex(pTarget);
    // A negative side takes the target's own index and so pushes the target on; a positive side
    // takes the next one. For a target at index 3, side -1 inserts at 3 and side 1 at 4.
    const int nPos = nSide < 0 ? nTargetIndex : nTargetIndex + 1;
    // The target is dropped before the insertion, which changes the buttons and their indexes.
    // nPos already holds all that is needed from it.
    m_pDropTargetButton = nullptr;
    m_nDropSide = 0;
    UpdateWindow();
    const bool bDone = pSite->InsertNodeToBar(this, pNode, nPos);
    RelayoutAfterCustomize();
    return bDone;
}

void CExtToolControlBar::RelayoutAfterCustomize()
{
    if (m_hWnd == nullptr)
        return;
    // A docked bar may need another size after its buttons change, so the whole frame is laid out
    // again. A floating bar goes through RecalcLayoutAndRedraw, and a bar without a dock site lays
    // out just itself.
    if (m_pDockSite != nullptr && !IsFloating()) {
        Invalidate();
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->RecalcLayout();
    } else if (m_pDockSite != nullptr) {
        RecalcLayoutAndRedraw();
    } else {
        DoRecalcLayout();
    }
    Invalidate();
}

// ---- drop source --------------------------------------------------------------------------

void CExtToolControlBar::RemoveButtonWithGroup(CExtBarButton* pButton)
{
    // Takes the button away, keeps the group flags and separators of its neighbours consistent,
    // and finally deletes the button's customized node. Both the button and its node must be
    // treated as gone by the caller afterwards.
    const int nIndex = FindButtonIndex(pButton);
    if (nIndex < 0)
        return;
    // Everything that depends on the button or its index is read before RemoveButton: its node,
    // the separator before it and the node of its follower.
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
    CExtBarButton* pPrev = GetButton(nIndex - 1);
    const bool bSeparatorBefore = pPrev != nullptr && pPrev->IsSeparator();
    // The node of the next button (its group separator, if any, lies in between).
    CExtCustomizeCmdTreeNode* pNextNode = nullptr;
    for (int i = nIndex + 1; i < GetButtonsCount(); ++i) {
        CExtBarButton* pNext = GetButton(i);
        if (pNext == nullptr || pNext == m_pChevronButton)
            break;
        if (!pNext->IsSeparator()) {
            pNextNode = pNext->GetCmdNode(false);
            break;
        }
    }
    const bool bBeganGroup = pNode != nullptr && (pNode->GetFlags() & 0x10) != 0;
    RemoveButton(nIndex, false);
    // In A | B C, removing B passes flag 0x10 to C and keeps the separator, giving A | C. In A | B
    // | C, C has the flag already, so the last branch removes the separator at nIndex - 1 and
    // again A | C remains.
    if (bBeganGroup && pNextNode != nullptr && (pNextNode->GetFlags() & 0x10) == 0) {
        // The next button inherits the group and its separator stays.
        pNextNode->ModifyFlags(0x10, 0);
    } else if (nIndex == 0 && pNextNode != nullptr && (pNextNode->GetFlags() & 0x10) != 0) {
        // The first button went: the second no longer begins a group after nothing.
        pNextNode->ModifyFlags(0, 0x10);
        CExtBarButton* pNow = GetButton(0);
        if (pNow != nullptr && pNow->IsSeparator())
            RemoveButton(0, false);
    } else if (bSeparatorBefore) {
        RemoveButton(nIndex - 1, false);
    }
    // A separator left at the start of the bar separates nothing.
    CExtBarButton* pFirst = GetButton(0);
    if (pFirst != nullptr && pFirst->IsSeparator() && !IsContentExpandButton(0))
        RemoveButton(0, false);
    // The node is detached from its parent before it is deleted, so the command tree keeps no
    // pointer to freed memory. This comes last because the node's group flag decided the steps
    // above.
    if (pNode != nullptr) {
        if (CExtCustomizeCmdTreeNode* pParent = pNode->GetParentNode())
            pParent->DetachChild(pNode);
        delete pNode;
    }
}

DWORD CExtToolControlBar::OnCmdDragEnter(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwKeyState)
{
    return OnCmdDragOver(info, pt, dwKeyState);
}

DWORD CExtToolControlBar::OnCmdDragOver(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwKeyState)
{
    if (m_hWnd == nullptr || info.m_pNode == nullptr)
        return 0;
    // The site's drag calls bring client coordinates, while the OnCustomizeTarget methods take
    // screen coordinates. OnCmdDrop converts in the same way.
    ClientToScreen(&pt);
    const int nEffect = OnCustomizeTargetOver(info.m_pNode, pt, dwKeyState);
    return nEffect == 1 || nEffect == 2 ? DWORD(nEffect) : 0;
}

void CExtToolControlBar::OnCmdDragLeave()
{
    if (m_hWnd != nullptr)
        OnCustomizeTargetLeave();
}

bool CExtToolControlBar::OnCmdDrop(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwDropEffect)
{
    if (m_hWnd == nullptr || info.m_pNode == nullptr)
        return false;
    ClientToScreen(&pt);
    return OnCustomizeTargetDrop(info.m_pNode, pt, int(dwDropEffect));
}

void CExtToolControlBar::OnCmdDragComplete(DWORD dwDropEffect, bool bCanceled, bool* pbHandled)
{
    OnCustomizeSourceDragComplete(int(dwDropEffect), bCanceled, pbHandled);
}

// Settles what becomes of the dragged button. After a move (2) its node stands at the new place,
// so the original goes; with no drop (0) it was dragged off and goes too; after a copy (1) it
// stays. A drop onto itself, a canceled drag or a group change keeps it in every case.
void CExtToolControlBar::OnCustomizeSourceDragComplete(int nDropEffect, bool bSkip, bool* pbKeepSelection)
{
    if (!IsCustomizableBar())
        return;
    CExtBarButton* pDrag = m_pDragButton;
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if ((m_nCustomizeFlags & 0x01) != 0 || bSkip) {
        RedrawButtonSafe(pDrag);
    } else if (pDrag != nullptr && FindButtonIndex(pDrag) >= 0 && (nDropEffect == 0 || nDropEffect == 2)) {
        // The completion call carries no point, so the cursor is asked where the drag ended. This
        // tells a button let go over itself from one dragged off the bar.
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        const int nUnder = HitTestButton(pt.x, pt.y);
        // The cursor test applies only when nothing was dropped. After a move the cursor's place
        // proves nothing, so m_bDroppedOnSelf alone protects the button there.
        if (m_bDroppedOnSelf || (nDropEffect == 0 && (GetButton(nUnder) == pDrag || m_pDropTargetButton == pDrag))) {
            // Dropped onto itself: nothing moves.
            if (pSite != nullptr && pSite->IsCustomizeMode() && pbKeepSelection != nullptr)
                *pbKeepSelection = true;
        } else {
            // The site's selection is released while the button still exists, since
            // RemoveButtonWithGroup deletes the node and takes the button off the bar.
            if (pSite != nullptr && pSite->GetActiveButton() == pDrag)
                pSite->ActiveButtonSet(nullptr, nullptr);
            RemoveButtonWithGroup(pDrag);
            if (pSite != nullptr)
                pSite->DragStateReset();
            RelayoutAfterCustomize();
            if (IsFloating())
                if (CFrameWnd* pFrame = GetParentFrame())
                    pFrame->SendMessage(WM_NCPAINT);
        }
    } else if (pDrag != nullptr && FindButtonIndex(pDrag) >= 0) {
        RedrawButtonSafe(pDrag);
        RelayoutAfterCustomize();
    }
    // The state of the drag ends here whatever the outcome, so the next one starts without it. The
    // mask clears just bit 0x01: flags of 0x03 become 0x02 and the bar stays customizable.
    m_nCustomizeFlags &= BYTE(~0x01);
    m_bDroppedOnSelf = false;
    m_pDragButton = nullptr;
    m_pDropTargetButton = nullptr;
    m_nDropSide = 0;
    if (m_hWnd != nullptr)
        UpdateWindow();
}

// ---- the context menu in customize mode --------------------------------------------------

bool CExtToolControlBar::TrackCustomizeContextMenu(int nIndex, CPoint ptScreen)
{
    // True means the click was dealt with, even if the user chose nothing or the bar went away
    // meanwhile. False means that this button has no customize menu: separators, the chevron, MDI
    // buttons and buttons without a customized node.
    CExtBarButton* pButton = GetButton(nIndex);
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if (pButton == nullptr || pSite == nullptr || !IsCustomizeMode() || pButton->IsSeparator()
        || pButton == m_pChevronButton || IsMdiDocButton(pButton) || IsMdiRightButton(pButton))
        return false;
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
    if (pNode == nullptr)
        return false;
    if (pSite->GetActiveButton() != nullptr)
        pSite->ActiveButtonSet(nullptr, nullptr);
    pButton->RedrawButton(false);
    if (!pSite->CustomizedNodeSet(pNode))
        return true;
    Invalidate();
    // A button can begin a group unless nothing (or only an MDI document button) lies
    // before it on its side.
    CExtBarButton* pNeighbour = GetButton(IsRightToLeft() ? nIndex + 1 : nIndex - 1);
    const bool bCanBeginGroup = pNeighbour != nullptr && pNeighbour != m_pChevronButton
        && !IsMdiDocButton(pNeighbour);
    bool bDeleted = false;
    // The menu runs its own message loop, during which the bar can be destroyed. The handle is
    // kept in a local so that the check after the menu touches no member of a bar that may be
    // gone.
    const HWND hWnd = m_hWnd;
    const bool bChosen = pSite->OnCustomizeTreeNodeContextMenu(this, pButton, pNode, ptScreen,
                                                                bCanBeginGroup, bDeleted);
    if (!::IsWindow(hWnd))
        return true;
    if (!bChosen) {
        pSite->CustomizedNodeSet(nullptr);
        Invalidate();
        return true;
    }
    // The menu may have changed the bar: find the button again.
    nIndex = FindButtonIndex(pButton);
    // The button left the bar while the menu was open, so pButton is used no further. Only the
    // site's customized node is reset and the bar laid out.
    if (nIndex < 0) {
        pSite->CustomizedNodeSet(nullptr);
        RelayoutAfterCustomize();
        return true;
    }
    if (bDeleted) {
        // The node goes with its button; the site keeps no pointer to it.
        pSite->CustomizedNodeSet(nullptr);
        if (pSite->GetActiveButton() == pButton)
            pSite->ActiveButtonSet(nullptr, nullptr);
        RemoveButtonWithGroup(pButton);
    } else {
        // The bar follows the node's group flag.
        const bool bBeginsGroup = (pNode->GetFlags() & 0x10) != 0;
        CExtBarButton* pPrev = GetButton(nIndex - 1);
        const bool bSeparatorBefore = pPrev != nullptr && pPrev->IsSeparator();
        // The menu changes only the node's flag, so the separator is brought in line with it here.
        // If flag and separator already agree, neither branch runs.
        if (!bBeginsGroup && bSeparatorBefore)
            RemoveButton(nIndex - 1, false);
        else if (bBeginsGroup && !bSeparatorBefore && bCanBeginGroup)
            InsertButton(nIndex, 0, false);
    }
    RelayoutAfterCustomize();
    return true;
}

// ---- the bar in the command tree -----------------------------------------------------------

bool CExtToolControlBar::OnCustomizeInitNode(CString& sName, CExtCustomizeCmdTreeNode* pNode)
{
    // Finds a name for the bar from several sources in turn: the command's menu text, its toolbar
    // text, the string resource with the bar's ID, the window text, and last a name made from the
    // ID. An ID of 0x1234 gives "Toolbar #00001234", and a bar without a window uses 0.
    sName.Empty();
    const UINT nID = m_hWnd != nullptr ? static_cast<UINT>(GetDlgCtrlID()) : 0u;
    if (m_hWnd != nullptr) {
        if (LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(m_hWnd))
            if (CExtCmdItem* pItem = g_CmdManager->FindCommand(strProfile, nID))
                sName = !pItem->m_sMenuText.IsEmpty() ? pItem->m_sMenuText : pItem->m_sToolbarText;
        if (sName.IsEmpty())
            g_ResourceManager->LoadStringDefault(sName, nID);
        if (sName.IsEmpty())
            GetWindowText(sName);
    }
    if (sName.IsEmpty())
        sName.Format("Toolbar #%08X", nID);
    // A caller that passes no node wants just the name.
    if (pNode == nullptr)
        return true;
    pNode->SetTextUser(sName);
    pNode->SetTextInMenu(sName);
    CExtCustomizeSite* pSite = GetCustomizeSite();
    const int nCount = GetButtonsCount();
    for (int n = 0; n < nCount; ++n) {
        // The nodes are made in reading order, which in a right-to-left bar is the reverse of the
        // button order. With four buttons the indexes visited are then 3, 2, 1, 0.
        const int i = IsRightToLeft() ? nCount - 1 - n : n;
        CExtBarButton* pButton = GetButton(i);
        if (pButton == nullptr || pButton->IsSeparator() || IsContentExpandButton(i))
            continue;
        pButton->OnCustomizeCreateNode(pSite, pNode);
    }
    return true;
}

int CExtToolControlBar::GetNodePosition(int nIndex, bool* pbBeginsGroup)
{
    if (pbBeginsGroup != nullptr)
        *pbBeginsGroup = false;
    if (!IsCustomizableBar() || GetButtonsCount() == 0)
        return 0;
    // Turns a button index into a position among the child nodes by counting the buttons before it
    // that have a customized node. In A | B C, where the separator has no node, C has index 3 but
    // position 2.
    int nPos = 0;
    for (int i = 0; i < nIndex && i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = GetButton(i);
        if (pButton != nullptr && pButton->GetCmdNode(false) != nullptr)
            ++nPos;
    }
    if (pbBeginsGroup != nullptr) {
        CExtBarButton* pPrev = GetButton(nIndex - 1);
        *pbBeginsGroup = pPrev != nullptr && pPrev->IsSeparator();
    }
    return nPos;
}

// ---- rebuilding from the command tree ------------------------------------------------------

bool CExtToolControlBar::SetButtonsFromNode(CExtCustomizeCmdTreeNode* pNode)
{
    // The old buttons go first, so a null node simply empties the bar. On a later failure the bar
    // isn't restored: it holds what was built up to then.
    RemoveAllButtons();
    if (pNode == nullptr)
        return true;
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if (pSite == nullptr)
        return false;
    const bool bRightToLeft = IsRightToLeft();
    for (int i = 0; i < pNode->GetNodeCount(); ++i) {
        CExtCustomizeCmdTreeNode* pChild = pNode->ElementAt(i);
        if (pChild == nullptr)
            continue;
        // The separator goes in before its button. In a right-to-left bar both are inserted at 0,
        // so children A and B, with B beginning a group, end up as B | A. The first child gets no
        // separator even if its flag is set.
        if (i > 0 && (pChild->GetFlags() & 0x10) != 0
            && !InsertButton(bRightToLeft ? 0 : GetButtonsCount(), 0, false))
            return false;
        CExtBarButton* pButton = nullptr;
        try {
            pButton = pSite->OnCreateToolbarButton(this, pChild);
        } catch (CException* e) {
            // Reported to the user; the buttons made so far stay.
            e->ReportError();
            e->Delete();
        }
        if (pButton == nullptr)
            return false;
        // Until the bar has accepted the button it belongs to this method, which must delete it on
        // failure.
        if (!InsertButtonObject(bRightToLeft ? 0 : GetButtonsCount(), pButton, false)) {
            delete pButton;
            return false;
        }
        // The button answers for its node: texts, key tip and customization come from it.
        if (pButton->GetCmdNode(true) == nullptr)
            pButton->SetBasicCmdNode(pChild);
        if (pButton->GetCmdNode(false) == nullptr)
            pButton->SetCustomizedCmdNode(pChild);
    }
    EnsureContentExpandButton();
    return true;
}

void CExtToolControlBar::OnCustomizeRebuildFromNode(CExtCustomizeCmdTreeNode* pNode, bool bRelayout)
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if (pNode == nullptr || pSite == nullptr)
        return;
    // The buttons with an initial node take the node's children in order (from the end in a
    // right-to-left bar); a button without one (a separator, the chevron) stays as it is.
    const bool bRightToLeft = IsRightToLeft();
    int nChild = bRightToLeft ? pNode->GetNodeCount() - 1 : 0;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pOld = GetButton(i);
        CExtCustomizeCmdTreeNode* pInitial = pOld != nullptr ? pOld->GetCmdNode(true) : nullptr;
        if (pInitial == nullptr)
            continue;
        CExtCustomizeCmdTreeNode* pChild = pNode->ElementAt(nChild);
        // The child index moves on before the new button is created. If creation or insertion
        // fails, the old button stays, and the following buttons are still paired with their own
        // children.
        nChild += bRightToLeft ? -1 : 1;
        CExtBarButton* pNew = pSite->OnCreateToolbarButton(this, pInitial);
        if (pNew == nullptr)
            continue;
        // The new button goes in at i and pushes the old one to i + 1, where it is then removed.
        // The count is the same after each round, so the loop neither skips a button nor meets one
        // twice.
        if (!InsertButtonObject(i, pNew, false)) {
            delete pNew;
            continue;
        }
        pNew->SetBasicCmdNode(pInitial);
        pNew->SetCustomizedCmdNode(pChild);
        RemoveButton(i + 1, false);
    }
    if (bRelayout)
        RecalcLayoutAndRedraw();
}

// One test decides for the whole visibility feature, so CanCustomizeButtons, FillVisibilityList
// and SetButtonVisibleByUser agree on the buttons. Flag 0x200 on the customized node keeps a
// button off the list; a button without a node is listed.
bool CExtToolControlBar::IsVisibilityListButton(int nIndex)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || pButton->IsSeparator() || IsContentExpandButton(nIndex)
        || pButton->IsKindOf(RUNTIME_CLASS(CExtBarMdiDocButton)))
        return false;
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
    return pNode == nullptr || (pNode->GetFlags() & 0x200) == 0;
}

bool CExtToolControlBar::CanCustomizeButtons()
{
    if (!IsCustomizableBar() || IsPanelBar() || IsKindOf(RUNTIME_CLASS(CExtPanelControlBar))
        || IsKindOf(RUNTIME_CLASS(CExtMenuControlBar)) || m_hWnd == nullptr || !IsWindowVisible())
        return false;
    for (int i = 0; i < GetButtonsCount(); ++i)
        if (IsVisibilityListButton(i))
            return true;
    return false;
}

void CExtToolControlBar::FillVisibilityList(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        if (!IsVisibilityListButton(i))
            continue;
        CExtBarButton* pButton = GetButton(i);
        const UINT nCmdID = pButton->GetCmdID(true);
        CString sText;
        if (CExtCmdItem* pItem = pButton->FindCmdItem())
            sText = !pItem->m_sMenuText.IsEmpty() ? pItem->m_sMenuText : pItem->m_sToolbarText;
        // The item is appended, so the count before the insertion is its index afterwards: with 4
        // items in the menu the new one is number 4.
        const int nPos = pPopup->ItemGetCount();
        if (!pPopup->ItemInsert(nCmdID, -1, sText.IsEmpty() ? nullptr : static_cast<LPCSTR>(sText)))
            continue;
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(nPos);
        item.m_bCheckBoxChecked = (pButton->GetStyle() & TBBS_HIDDEN) == 0;
        item.m_bChecked = item.m_bCheckBoxChecked;
        item.m_bNoCmdManager = true;
        item.m_bForceEnabled = true;
        // The item carries the bar's window handle rather than a pointer to the bar.
        // OnVisibilityItemClick looks the window up again and does nothing if it no longer belongs
        // to such a bar.
        item.m_hWndCmdReceiver = m_hWnd;
        // A click finds its button by command ID alone. An item with ID 0 couldn't be told from
        // others, so it gets no callback.
        if (nCmdID != 0)
            item.m_pCbClick = &CExtToolControlBar::OnVisibilityItemClick;
    }
}

void CExtToolControlBar::OnVisibilityItemClick(CExtPopupMenuWnd* pPopup, int nItem)
{
    if (pPopup == nullptr || nItem < 0 || nItem >= pPopup->ItemGetCount())
        return;
    CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(nItem);
    // The menu has turned the check mark over already; the button follows it.
    item.m_bChecked = item.m_bCheckBoxChecked;
    CWnd* pWnd = CWnd::FromHandlePermanent(item.m_hWndCmdReceiver);
    auto* pBar = dynamic_cast<CExtToolControlBar*>(pWnd);
    if (pBar == nullptr)
        return;
    pBar->SetButtonVisibleByUser(item.m_nCmdID, item.m_bCheckBoxChecked);
}

// Only the first listed button with the command ID is changed. If two buttons share an ID, the
// later one keeps its state, whichever of the two menu items was clicked.
void CExtToolControlBar::SetButtonVisibleByUser(UINT nCmdID, bool bShow)
{
    for (int i = 0; i < GetButtonsCount(); ++i) {
        if (!IsVisibilityListButton(i) || GetButton(i)->GetCmdID(true) != nCmdID)
            continue;
        CExtBarButton* pButton = GetButton(i);
        // As with ModifyFlags, the style to add comes first and the one to remove second. Showing
        // removes TBBS_HIDDEN and hiding adds it, and the node's hidden flag is then brought in
        // line.
        pButton->ModifyStyle(bShow ? 0 : TBBS_HIDDEN, bShow ? TBBS_HIDDEN : 0);
        pButton->SyncNodeHiddenFlag();
        break;
    }
    DoRecalcLayout();
    Invalidate();
    UpdateWindow();
    // The bar is laid out at once, but the frame's layout is left to a timer, because this runs
    // from a click in a menu that may still be open.
    if (GetParentFrame() != nullptr)
        SetTimer(kTimerDelayedFrameRelayout, 1, nullptr);
}

void CExtToolControlBar::OnDelayedFrameRelayoutTimer()
{
    // Not while a menu is open, a button tracks its menu or a bar is dragged.
    if (IsPopupMenuActive() || g_bMenuTracking || GetDraggedControlBar() != nullptr)
        return;
    // The timer is stopped only here, past the check above. While a menu or a bar drag is active
    // it keeps firing, and each tick tries again until the layout can be done.
    KillTimer(kTimerDelayedFrameRelayout);
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return;
    pFrame->RecalcLayout(TRUE);
    if (pFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
        pFrame->SendMessage(WM_NCPAINT);
}

// ---- key tips ----------------------------------------------------------------------------

void CExtToolControlBar::ShowKeyTipsFlag(bool bShow)
{
    // Bit 0x20 is the condition for showing and bit 0x10 records that tips are shown. A request to
    // show without 0x20 clears 0x10, just as hiding does.
    if (bShow && (m_nToolBarFlags & 0x20) != 0)
        m_nToolBarFlags |= 0x10;
    else
        m_nToolBarFlags &= BYTE(~0x10);
}

CExtCustomizeCmdKeyTip* CExtToolControlBar::GetKeyTip()
{
    // The key-tip class lives with the customization classes; a program without them has
    // no key tips.
    if (m_pKeyTip == nullptr) {
        // The class is looked up by name at run time, so this code needs no direct link to it. If
        // it isn't found the result is null and callers must allow for that; the next call looks
        // again.
        CRuntimeClass* pClass = CRuntimeClass::FromName("CExtCustomizeCmdKeyTip");
        CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
        m_pKeyTip = static_cast<CExtCustomizeCmdKeyTip*>(pObject);
    }
    return m_pKeyTip;
}

bool CExtToolControlBar::KeyTipQuery(const CExtCustomizeCmdKeyTip& keys)
{
    CExtCustomizeCmdKeyTip* pKeyTip = GetKeyTip();
    return pKeyTip != nullptr && pKeyTip->CompareWidthKeyCodes(keys);
}

void CExtToolControlBar::SetButtonsKeyTipMode(const CExtCustomizeCmdKeyTip* pTyped)
{
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = GetButton(i);
        if (pButton == nullptr)
            continue;
        CExtCustomizeCmdKeyTip* pKeyTip = pButton->GetKeyTip();
        // With no keys typed every button shows its tip. Otherwise the buttons whose tip matches
        // the typed keys show it, and the rest, including those without a tip, are filtered.
        if (pTyped == nullptr || (pKeyTip != nullptr && pKeyTip->CompareWidthKeyCodes(*pTyped)))
            pButton->KeyTipShow(pTyped);
        else
            pButton->KeyTipFilter(pTyped);
    }
}

int CExtToolControlBar::FindButtonByKeyTip(const CExtCustomizeCmdKeyTip& typed)
{
    if (typed.IsEmpty())
        return -1;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = GetButton(i);
        CExtCustomizeCmdKeyTip* pKeyTip = pButton != nullptr ? pButton->GetKeyTip() : nullptr;
        // The numbers of keys must be equal as well, so a button with a two-key tip isn't chosen
        // after the first key. Empty input finds nothing, and of two equal tips the button with
        // the lower index wins.
        if (pKeyTip != nullptr && pKeyTip->KeyCodeGetCount() == typed.KeyCodeGetCount()
            && pKeyTip->CompareWidthKeyCodes(typed))
            return i;
    }
    return -1;
}

bool CExtToolControlBar::ShowKeyTips(HDWP* pDefer)
{
    // Every showing starts with no keys typed.
    if (m_pKeyTip != nullptr)
        m_pKeyTip->KeyCodeRemoveAll();
    if (m_hWnd == nullptr)
        return false;
    // The application is about to lose the activation: the tips would outlive it.
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, WM_ACTIVATEAPP, WM_ACTIVATEAPP, PM_NOREMOVE) && msg.wParam == FALSE)
        return false;
    // Only the bar of the active window (its frame, or the frame that owns its floating frame).
    const HWND hActive = ::GetActiveWindow();
    const HWND hRoot = ::GetAncestor(m_hWnd, GA_ROOT);
    if (hActive == nullptr || (hActive != hRoot && ::GetWindow(hRoot, GW_OWNER) != hActive))
        return false;
    ShowKeyTipsFlag(true);
    // All tip windows are placed in one batch. A caller that shows the tips of several bars passes
    // its own batch, otherwise one is opened here. 64 is only the initial capacity, which Windows
    // enlarges as needed.
    HDWP hDefer = pDefer != nullptr ? *pDefer : ::BeginDeferWindowPos(64);
    for (int i = 0; i < GetButtonsCount(); ++i)
        if (CExtBarButton* pButton = GetButton(i))
            pButton->KeyTipShow(nullptr, &hDefer);
    // Deferring a window can return a different handle, so the current one is handed back to the
    // caller, who also ends the batch. The tips aren't in place before that, so the painting below
    // is left out.
    if (pDefer != nullptr) {
        *pDefer = hDefer;
        return true;
    }
    if (hDefer != nullptr)
        ::EndDeferWindowPos(hDefer);
    // The tips paint now, not after the next message the user's key press brings.
    for (int i = 0; i < GetButtonsCount(); ++i)
        if (CExtBarButton* pButton = GetButton(i))
            if (CExtPopupKeyTipWnd* pTip = pButton->GetKeyTipWnd())
                if (pTip->GetSafeHwnd() != nullptr)
                    ::UpdateWindow(pTip->GetSafeHwnd());
    return true;
}

void CExtToolControlBar::HideKeyTips()
{
    for (int i = 0; i < GetButtonsCount(); ++i)
        if (CExtBarButton* pButton = GetButton(i))
            pButton->KeyTipHide();
    // The flag goes down with the tips, and the typed keys are forgotten so that they don't count
    // towards the next showing.
    ShowKeyTipsFlag(false);
    if (m_pKeyTip != nullptr)
        m_pKeyTip->KeyCodeRemoveAll();
}

// ---- the customize drag of a button -------------------------------------------------------

bool ExtToolBarStartCustomizeDrag(CExtToolControlBar* pBar, int nIndex, CPoint point)
{
    // Starts the customize drag when a button is pressed. False means the press isn't one for
    // customization and can be handled as usual; true means it was used up here, even if no drag
    // followed.
    CExtBarButton* pButton = pBar != nullptr ? pBar->GetButton(nIndex) : nullptr;
    CExtCustomizeSite* pSite = pBar != nullptr ? pBar->GetCustomizeSite() : nullptr;
    if (pButton == nullptr || pSite == nullptr || !pBar->IsCustomizableBar() || pButton->GetCmdNode(false) == nullptr)
        return false;
    const bool bCustomizeMode = pSite->IsCustomizeMode();
    // Outside customize mode a button can be dragged only with the Alt key held down.
    if (!bCustomizeMode && (::GetKeyState(VK_MENU) & 0x8000) == 0)
        return false;
    pBar->m_nPressedIndex = -1;
    if (!pButton->CanStartCustomizeDrag())
        return true;
    // The calls below send messages and run loops in which the bar may be destroyed or rebuilt.
    // After each such stage the saved handle is checked first, and then that the button still
    // stands at the same index.
    const HWND hWnd = pBar->GetSafeHwnd();
    pBar->SendMessage(WM_CANCELMODE);
    if (!::IsWindow(hWnd) || pBar->FindButtonIndex(pButton) != nIndex)
        return true;
    // In customize mode the pressed button becomes the selected one; a popup button shows
    // its drop-down (unless it shows already), any other button sets the open one aside.
    if (bCustomizeMode) {
        pButton->SetCustomizeActiveButton();
        CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
        if ((pNode->GetFlags() & 0x4) != 0 || pButton->IsAbleToTrackMenu(true)) {
            if (pSite->CustomizePopupNodeGet() != pNode) {
                pSite->CustomizePopupUpdate(-2);
                CRect rc = pButton->GetRect();
                pBar->ClientToScreen(&rc);
                const bool bHorz = pBar->IsDockedHorizontally() || pBar->IsFloating();
                // The drop-down opens below the button in a horizontal or floating bar and to its
                // right in a vertical one. A button at left 100, top 20, right 123, bottom 42
                // gives the point 100, 42 or 123, 20.
                pSite->CustomizePopupTrack(pNode, pBar, bHorz ? rc.left : rc.right, bHorz ? rc.bottom : rc.top,
                                           pButton->GetTrackPopupFlags());
            }
        } else {
            pSite->CustomizePopupSuspend();
        }
        if (!::IsWindow(hWnd) || pBar->FindButtonIndex(pButton) != nIndex)
            return true;
    }
    // The drag button is set before the drag begins, because OnCustomizeTargetDrop compares its
    // target with it to recognize a drop onto itself. What an earlier drag left in the target, the
    // side and bit 0x01 is cleared as well.
    pBar->m_pDragButton = pButton;
    pBar->m_pDropTargetButton = nullptr;
    pBar->m_nDropSide = 0;
    pBar->m_nCustomizeFlags &= BYTE(~0x01);
    pButton->RedrawButton(false);
    if (ExtDetectDragStart(hWnd, point, WM_LBUTTONUP) && pBar->FindButtonIndex(pButton) == nIndex) {
        // The drop-down of the button being dragged goes: its items are the dragged node's,
        // which the drag may take off the bar.
        if (pSite->CustomizePopupNodeGet() == pButton->GetCmdNode(false))
            pSite->CustomizePopupUpdate(-2);
        CRect rcStart = pButton->GetRect();
        pBar->ClientToScreen(&rcStart);
        pSite->DoDragCmdNode(pBar, pButton->GetCmdNode(true), pButton->GetCmdNode(false), rcStart);
    }
    // OnCustomizeSourceDragComplete clears this state only after a real drag. A plain click ends
    // without one, so the state is cleared here too, provided the bar's window still exists.
    if (::IsWindow(hWnd)) {
        pBar->m_pDragButton = nullptr;
        pBar->m_pDropTargetButton = nullptr;
        pBar->m_nDropSide = 0;
        pBar->m_nCustomizeFlags &= BYTE(~0x01);
    }
    return true;
}
