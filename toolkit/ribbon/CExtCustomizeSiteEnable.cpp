// The customize site's enabling and its customize popup: the drop-down of a popup node that
// the user opened in customize mode, which may be parked while another one shows.
#include "CExtCustomizeSite.h"
#include "CExtCustomizeCmdTreeNode.h"
#include "CExtToolControlBar.h"
#include "CExtPopupMenuWnd.h"

namespace {

// Ends a customize popup: a tracked menu belongs to the popup-menu site, which closes and
// deletes it; one the site does not hold is closed and deleted here.
void EndPopup(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return;
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    // Only the top menu is handed to the site. A parked popup is normally not on top, so it takes
    // the path below and is destroyed here without disturbing the one that shows.
    if (site.GetTopMenu() == pPopup) {
        site.Reset(true);
        return;
    }
    if (pPopup->GetSafeHwnd() != nullptr)
        pPopup->CWnd::DestroyWindow();
    delete pPopup;
}

// Walks up from pNode through its parents, counting pNode itself. A null pOuter contains nothing,
// so callers can pass an unset member.
bool NodeIsOrLiesIn(CExtCustomizeCmdTreeNode* pNode, CExtCustomizeCmdTreeNode* pOuter)
{
    for (CExtCustomizeCmdTreeNode* p = pNode; p != nullptr && pOuter != nullptr; p = p->GetParentNode())
        if (p == pOuter)
            return true;
    return false;
}

} // namespace

// Returns false without changing the site when it is already enabled, when there are no options or
// no frame window, or when the clipboard format cannot be registered.
bool CExtCustomizeSite::EnableCustomization(CWnd* pFrame, DWORD dwOptions)
{
    if ((m_nState & 0x01) != 0 || dwOptions == 0 || pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return false;
    if (RegisterCommandClipboardFormat() == 0)
        return false;
    m_dwOptions = dwOptions;
    m_pFrame = pFrame;
    RegisterWindow(pFrame->GetSafeHwnd());
    // Every tool bar of the frame joins: a frame's bar list, else the child windows in order.
    if (auto* pFrameWnd = dynamic_cast<CFrameWnd*>(pFrame)) {
        for (CControlBar* p : pFrameWnd->GetControlBarList())
            if (auto* pBar = dynamic_cast<CExtToolControlBar*>(p))
                BarRegister(pBar);
    } else {
        // FromHandlePermanent gives null for a child without a permanent MFC object, and the cast
        // passes that null on, so such windows are skipped.
        for (HWND h = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (auto* pBar = dynamic_cast<CExtToolControlBar*>(CWnd::FromHandlePermanent(h)))
                BarRegister(pBar);
    }
    // Set last: while the bars register, the site still answers that it is not enabled.
    m_nState |= 0x01;
    return true;
}

bool CExtCustomizeSite::IsCustomizationEnabled() const
{
    return (m_nState & 0x01) != 0 && m_dwOptions != 0;
}

CWnd* CExtCustomizeSite::GetCustomizedFrame() const
{
    return (m_nState & 0x01) != 0 ? m_pFrame : nullptr;
}

// Customize mode counts only while the site is enabled.
bool CExtCustomizeSite::IsCustomizeMode() const
{
    // Both bits are needed. SetCustomizeMode may set 0x02 on a disabled site, but 0x02 & 0x03 is
    // 0x02, not 0x03, so the mode shows only once 0x01 is set as well.
    return (m_nState & 0x03) == 0x03;
}

bool CExtCustomizeSite::IsCustomizing() const
{
    // A node being dragged counts as customizing even outside customize mode, as long as the site
    // is enabled.
    return IsCustomizeMode() || ((m_nState & 0x01) != 0 && m_pDraggedNode != nullptr);
}

void CExtCustomizeSite::OnBarMenuOpened(CExtToolControlBar* pBar, CExtPopupMenuWnd* pPopup)
{
    (void)pBar;
    (void)pPopup;
}

bool CExtCustomizeSite::DoCustomize(bool bPost)
{
    (void)bPost;
    // The customize dialog belongs to the sites that bring one.
    return false;
}

void CExtCustomizeSite::SetCustomizeMode(bool bOn)
{
    if (bOn)
        m_nState |= 0x02;
    else
        m_nState &= ~0x02;
}

bool CExtCustomizeSite::CustomizePopupTrack(CExtCustomizeCmdTreeNode* pNode, CWnd* pWndOwner, int x, int y,
                                            UINT nTrackFlags)
{
    if ((m_nState & 0x01) == 0 || pNode == nullptr)
        return false;
    // A popup cannot open for a node inside the one already open, nor for the dragged node or
    // anything below it.
    if (NodeIsOrLiesIn(pNode, m_pPopupNode) || NodeIsOrLiesIn(pNode, m_pDraggedNode))
        return false;
    // The parked popup belongs to this very node, so it is brought back instead of being built
    // anew.
    if (pNode == m_pPopupNodeSaved) {
        CustomizePopupUpdate(-1);
        return true;
    }
    // There is room for one parked popup. If the place is free and a popup is open, that one is
    // parked (1); otherwise the open one is closed and the parked one stays hidden (0). With A
    // open, tracking B parks A; tracking C then closes B and keeps A.
    CustomizePopupUpdate(m_pPopupSaved == nullptr && m_pPopup != nullptr ? 1 : 0);
    m_pPopupNode = pNode;
    const HWND hWndOwner = pWndOwner != nullptr ? pWndOwner->GetSafeHwnd() : nullptr;
    const HWND hWndFrame = m_pFrame != nullptr ? m_pFrame->GetSafeHwnd() : hWndOwner;
    auto* pPopup = new CExtPopupMenuWnd;
    if (!pPopup->UpdateFromCmdTarget(hWndFrame, pNode, true)
        || !pPopup->TrackPopupMenu(nTrackFlags | 0x4000, x, y)) {
        // On failure the new popup is ended and the open slot emptied; a popup parked above stays
        // parked.
        EndPopup(pPopup);
        m_pPopup = nullptr;
        m_pPopupNode = nullptr;
        return false;
    }
    m_pPopup = pPopup;
    return true;
}

// Moves popups between the open and the parked slot. 1 or more parks the open one; 0 closes the
// open one and keeps the parked one hidden; -1 closes the open one and restores the parked one; -2
// ends both; -3 ends the parked one and shows the open one. Other negative codes act as -1.
void CExtCustomizeSite::CustomizePopupUpdate(int nCode)
{
    if ((m_nState & 0x01) == 0)
        return;
    auto dropSaved = [this]() {
        EndPopup(m_pPopupSaved);
        m_pPopupSaved = nullptr;
        m_pPopupNodeSaved = nullptr;
    };
    auto closeOpen = [this]() {
        EndPopup(m_pPopup);
        m_pPopup = nullptr;
        m_pPopupNode = nullptr;
    };
    if (nCode == -3) {
        dropSaved();
        if (m_pPopup != nullptr && m_pPopup->GetSafeHwnd() != nullptr)
            m_pPopup->ShowWindow(SW_SHOWNA);
    } else if (nCode == -2) {
        if (m_pPopupNode != nullptr)
            closeOpen();
        dropSaved();
    } else if (nCode >= 1) {
        // The parked slot is overwritten without ending what it held, so callers pass 1 only while
        // it is empty, as CustomizePopupTrack and CustomizePopupSuspend do.
        m_pPopupSaved = m_pPopup;
        m_pPopupNodeSaved = m_pPopupNode;
        if (m_pPopupSaved != nullptr && m_pPopupSaved->GetSafeHwnd() != nullptr)
            m_pPopupSaved->ShowWindow(SW_HIDE);
        m_pPopup = nullptr;
        m_pPopupNode = nullptr;
    } else if (nCode < 0) {
        if (m_pPopup != nullptr)
            closeOpen();
        // Popup and node move together, and the parked slot is cleared so that no popup is held
        // twice and ended twice.
        m_pPopup = m_pPopupSaved;
        m_pPopupNode = m_pPopupNodeSaved;
        m_pPopupSaved = nullptr;
        m_pPopupNodeSaved = nullptr;
        if (m_pPopup != nullptr && m_pPopup->GetSafeHwnd() != nullptr)
            m_pPopup->ShowWindow(SW_SHOWNA);
    } else {
        if (m_pPopupSaved != nullptr && m_pPopupSaved->GetSafeHwnd() != nullptr)
            m_pPopupSaved->ShowWindow(SW_HIDE);
        if (m_pPopupNode != nullptr)
            closeOpen();
    }
    // The bars repaint their selection and their open-node marks.
    for (const auto& entry : m_mapBars)
        if (entry.first->GetSafeHwnd() != nullptr && entry.first->IsWindowVisible())
            entry.first->Invalidate();
}

void CExtCustomizeSite::CustomizePopupSuspend()
{
    if ((m_nState & 0x01) == 0 || m_pPopup == nullptr)
        return;
    // Parks the open popup if the parked slot is free, otherwise closes it.
    CustomizePopupUpdate(m_pPopupSaved == nullptr ? 1 : 0);
}
