// CExtBarButton: the operations that serve a customize site (the button's command-tree
// nodes, drag-and-drop in customize mode), key tips, and the defaults of the ribbon hooks.
// A plain tool bar has no site and no ribbon; these operations then answer their defaults.
#include "CExtBarButton.h"
#include "ExtBarButtonText.h"
#include "CExtToolControlBar.h"

#include "CExtCustomizeCmdKeyTip.h"
#include "CExtCustomizeCmdTreeNode.h"
#include "CExtCustomizeSite.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtPopupMenuWnd.h"
#include "CExtRibbonNode.h"
#include "CExtRibbonPage.h"
#include "ExtCmdItem.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintRibbonButton.h"
#include "ExtPaintShared.h"

#include <framework/frame.h>

#include <algorithm>

namespace {

// Accepts null, so callers can pass the result of GetBar() or GetCtrl() unchecked. The IsWindow()
// test also rejects an object that still holds a handle after its window is gone.
bool CustomizeButtonLiveWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindow(pWnd->GetSafeHwnd());
}

// Bits count from zero, so nBit 10 tests 0x400. The unsigned 1 keeps the shift defined for bit 31,
// which is used below.
bool IsBit(UINT dwState, int nBit)
{
    return (dwState & (1u << nBit)) != 0;
}

// Writes the flag in both directions: a false bSet clears a flag that was set earlier. The first
// argument of ModifyFlags() carries the bits to add, the second the bits to remove.
void SetNodeFlag(CExtCustomizeCmdTreeNode* pNode, DWORD dwFlag, bool bSet)
{
    if (bSet)
        pNode->ModifyFlags(dwFlag, 0);
    else
        pNode->ModifyFlags(0, dwFlag);
}

// The toolkit cursor of the customize-mode width handle.
constexpr UINT kIdcCustomizeResize = 30262;

} // namespace

// ---- customization ----------------------------------------------------------------------

CExtCustomizeSite* CExtBarButton::GetCustomizeSite()
{
    CExtToolControlBar* pBar = GetBar();
    return pBar != nullptr ? pBar->GetCustomizeSite() : nullptr;
}

// A separator, a button with a live control window, or one without a customized node refuses.
// OnCustomizeDragOver() asks the same question, so such a button is no drop target either.
bool CExtBarButton::CanStartCustomizeDrag()
{
    if (IsSeparator())
        return false;
    if (CWnd* pCtrl = GetCtrl())
        if (CustomizeButtonLiveWindow(pCtrl))
            return false;
    return m_pCmdNodeCustomized != nullptr;
}

// Copies the hidden style bit into node flag 0x400, clearing the flag when the button is shown
// again. The copy goes one way, from button to node, so it has to be repeated after the style
// changes.
void CExtBarButton::SyncNodeHiddenFlag()
{
    if (GetBar() == nullptr || m_pCmdNodeCustomized == nullptr)
        return;
    SetNodeFlag(m_pCmdNodeCustomized, 0x400, (m_nStyle & TBBS_HIDDEN) != 0);
}

bool CExtBarButton::IsCustomizeActiveButton()
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    return pSite != nullptr && pSite->GetActiveButton() == this;
}

void CExtBarButton::SetCustomizeActiveButton()
{
    if (IsSeparator())
        return;
    CExtCustomizeSite* pSite = GetCustomizeSite();
    CExtToolControlBar* pBar = GetBar();
    if (pSite == nullptr || pBar == nullptr)
        return;
    // The site is told before the redraw, so painting that asks for the active button works from
    // the new state.
    pSite->ActiveButtonSet(this, pBar->GetSafeHwnd());
    RedrawButton(false);
}

// Returns where a drop would fall along the bar's axis: -1 for the first quarter of the button, 1
// for the last, -2 for the middle, and 0 when the button takes no part in customizing.
int CExtBarButton::OnCustomizeDragOver(CPoint point, CExtCustomizeCmdTreeNode* pNode, bool bDragging)
{
    (void)pNode;
    if (IsSeparator() || !CanStartCustomizeDrag() || m_pCmdNodeCustomized == nullptr)
        return 0;
    CExtToolControlBar* pBar = GetBar();
    // With no bar, a floating bar or no dock site, the axis is horizontal; the vertical split is
    // used only for a docked bar that is not docked horizontally.
    const bool bHorz = pBar == nullptr || pBar->IsDockedHorizontally() || pBar->IsFloating()
        || pBar->m_pDockSite == nullptr;
    const CRect rc = GetRect();
    int nCode;
    if (bHorz) {
        // For a button from 100 to 180 the limits are 120 and 160: x = 120 gives -1, 121 to 159
        // give -2, and 160 gives 1. The division truncates, so a button 3 wide has limits left + 0
        // and left + 1 and no middle zone at all.
        const int nQuarter = rc.left + rc.Width() / 4;
        const int nThreeQuarters = nQuarter + rc.Width() / 2;
        nCode = point.x <= nQuarter ? -1 : (point.x >= nThreeQuarters ? 1 : -2);
    } else {
        // The same split, measured from the top, so -1 means above and 1 below.
        const int nQuarter = rc.top + rc.Height() / 4;
        const int nThreeQuarters = nQuarter + rc.Height() / 2;
        nCode = point.y <= nQuarter ? -1 : (point.y >= nThreeQuarters ? 1 : -2);
    }
    if (CExtCustomizeSite* pSite = GetCustomizeSite()) {
        // A popup is tracked only during a real drag over a button that can open a menu. In all
        // other cases the site is told to cancel, so that a popup opened for a previous target
        // does not linger. The site gets screen coordinates, while rc and point are relative to
        // the bar.
        if (bDragging && IsAbleToTrackMenu(true) && CustomizeButtonLiveWindow(pBar)) {
            CRect rcScreen = rc;
            pBar->ClientToScreen(&rcScreen);
            CPoint ptScreen = point;
            pBar->ClientToScreen(&ptScreen);
            pSite->DropTargetPopupTrack(m_pCmdNodeCustomized, rcScreen, ptScreen, GetTrackPopupFlags());
        } else {
            pSite->DropTargetPopupCancel();
        }
    }
    return nCode;
}

// The basic node is the source from which OnCustomizeUpdateProps() refreshes the button by
// default. The customized node is the one consulted for dragging, the hidden flag, the resize
// cursor and key tips. The button keeps plain pointers to both and deletes neither here.
CExtCustomizeCmdTreeNode* CExtBarButton::GetCmdNode(bool bInitial)
{
    return bInitial ? m_pCmdNodeBasic : m_pCmdNodeCustomized;
}

void CExtBarButton::SetBasicCmdNode(CExtCustomizeCmdTreeNode* pNode)
{
    m_pCmdNodeBasic = pNode;
}

void CExtBarButton::SetCustomizedCmdNode(CExtCustomizeCmdTreeNode* pNode)
{
    // Stored before the update, because OnCustomizeUpdateProps() writes its texts into this
    // member. The null argument below makes it read IDs and flags from the basic node.
    m_pCmdNodeCustomized = pNode;
    if (pNode != nullptr && IsAutoChangeID() && CustomizeButtonLiveWindow(GetBar()))
        OnCustomizeUpdateProps(nullptr);
}

// Carries IDs and flags from the node to the button, then texts from the command item to the
// customized node. A null pNode falls back to the basic node; if that is null as well, only the
// text step can run.
void CExtBarButton::OnCustomizeUpdateProps(CExtCustomizeCmdTreeNode* pNode)
{
    if (pNode == nullptr)
        pNode = m_pCmdNodeBasic;
    if (pNode != nullptr) {
        SetCmdID(pNode->GetCmdID(false), false, false);
        SetCmdID(pNode->GetCmdID(true), true, false);
        // These flags only switch properties on. A flag missing from the node leaves the button's
        // property as it was.
        const DWORD dwFlags = pNode->GetFlags();
        if ((dwFlags & 0x20) != 0)
            SetAppendMdiWindowsMenu(true);
        if ((dwFlags & 0x40) != 0)
            SetSeparatedDropDown(true);
        if ((dwFlags & 0x80) != 0)
            SetAutoChangeID(true);
        if ((dwFlags & 0x100) != 0)
            SetNoRotateVerticalLayout(true);
    }
    // Tested after the flags are applied, so a node that carries 0x80 gets its texts refreshed in
    // this same call.
    if (IsAutoChangeID() && m_pCmdNodeCustomized != nullptr) {
        CString sText;
        // The toolbar text wins and the menu text replaces it only when it is empty. Both node
        // texts receive the same string, which is empty when no command item is found.
        if (CExtCmdItem* pItem = FindCmdItem())
            sText = !pItem->m_sToolbarText.IsEmpty() ? pItem->m_sToolbarText : pItem->m_sMenuText;
        m_pCmdNodeCustomized->SetTextUser(sText);
        m_pCmdNodeCustomized->SetTextInMenu(sText);
    }
}

// Builds the basic node from the button's IDs, properties and command item, and returns it. The
// customized pointer is left null, so the button cannot be dragged and has no key tip until
// SetCustomizedCmdNode() is called.
CExtCustomizeCmdTreeNode* CExtBarButton::OnCustomizeCreateNode(CExtCustomizeSite* pSite,
                                                              CExtCustomizeCmdTreeNode* pParentNode)
{
    if (IsSeparator() || pSite == nullptr)
        return nullptr;
    // Both pointers are dropped before creation, so a failed OnCmdNodeCreate() leaves the button
    // without nodes instead of with the previous ones.
    m_pCmdNodeBasic = m_pCmdNodeCustomized = nullptr;
    CExtCustomizeCmdTreeNode* pNode =
        pSite->OnCmdNodeCreate(GetCmdID(false), GetCmdID(true), nullptr, 0, nullptr, nullptr, 100, -2, 250);
    if (pNode == nullptr)
        return nullptr;
    m_pCmdNodeBasic = pNode;
    if (pParentNode != nullptr)
        pParentNode->InsertNode(pSite, pNode, -1);
    // A separator before the button makes the node begin a group.
    if (CExtToolControlBar* pBar = GetBar()) {
        const int nIndex = pBar->FindButtonIndex(this);
        // The first button has nothing before it, and the test also keeps nIndex - 1 from going
        // negative.
        if (nIndex > 0) {
            CExtBarButton* pPrev = pBar->GetButton(nIndex - 1);
            if (pPrev != nullptr && pPrev->IsSeparator())
                pNode->ModifyFlags(0x10, 0);
        }
    }
    // The command item is looked up only while the bar's window is live. Otherwise dwState is 0,
    // every IsBit() test below fails and the default sizing values apply.
    CExtCmdItem* pItem = CustomizeButtonLiveWindow(GetBar()) ? FindCmdItem() : nullptr;
    const UINT dwState = pItem != nullptr ? pItem->m_dwStateFlags : 0u;
    if (pItem != nullptr) {
        pNode->SetTextUser(pItem->m_sToolbarText);
        pNode->SetTextInMenu(pItem->m_sMenuText);
    }
    // Most of these flags come from either the button's own property or a state bit of the command
    // item; 0x20 has only the property as its source, and 0x200 only the state bit. The values
    // 0x20 to 0x100 are the ones OnCustomizeUpdateProps() reads back, so both places must change
    // together.
    DWORD dwAdd = 0;
    if (IsAppendMdiWindowsMenu())
        dwAdd |= 0x20;
    if (IsSeparatedDropDown() || IsBit(dwState, 17))
        dwAdd |= 0x40;
    if (IsAutoChangeID() || IsBit(dwState, 18))
        dwAdd |= 0x80;
    if (IsNoRotateVerticalLayout() || IsBit(dwState, 19))
        dwAdd |= 0x100;
    if (IsCtrlVisibleVertically() || IsBit(dwState, 21))
        dwAdd |= 0x40000;
    if (IsBit(dwState, 20))
        dwAdd |= 0x200;
    pNode->ModifyFlags(dwAdd, 0);
    if (pItem != nullptr) {
        pNode->SetSizingValue(0, pItem->m_nLParamA);
        pNode->SetSizingValue(1, pItem->m_nLParamB);
        pNode->SetSizingValue(2, pItem->m_nLParamC);
        pNode->SetSizingValue(3, pItem->m_nLParamD);
    } else {
        // The last three defaults repeat the values given to OnCmdNodeCreate() above.
        pNode->SetSizingValue(0, 0);
        pNode->SetSizingValue(1, 100);
        pNode->SetSizingValue(2, -2);
        pNode->SetSizingValue(3, 250);
    }
    // The kind of item the command is (plain, text field, combo, ...).
    if (IsBit(dwState, 10) && IsBit(dwState, 12))
        pNode->ModifyFlags(0x2800, 0x80000);
    else if (IsBit(dwState, 10) && IsBit(dwState, 28))
        pNode->ModifyFlags(0x80800, 0x2000);
    else if (IsBit(dwState, 10))
        pNode->ModifyFlags(0x800, 0x82000);
    else
        pNode->ModifyFlags(0, 0x86800);
    // From here on the item's bits decide both ways, so a flag the node already had is cleared
    // when its bit is off. Without a command item all of them are cleared.
    SetNodeFlag(pNode, 0x1000, IsBit(dwState, 11));
    // Must follow the choice of kind above, since it reads the flags set there. With state bits 10
    // and 13 the node gets 0x800 and then 0x4000; with bit 13 alone the kind step has cleared all
    // three tested flags and 0x4000 stays off. OnSetCursor() shows the resize cursor only for
    // nodes with 0x4000.
    if ((pNode->GetFlags() & (0x80000 | 0x2000 | 0x800)) != 0 && IsBit(dwState, 13))
        pNode->ModifyFlags(0x4000, 0);
    SetNodeFlag(pNode, 0x2000000, IsBit(dwState, 30));
    SetNodeFlag(pNode, 0x4000000, IsBit(dwState, 31));
    SetNodeFlag(pNode, 0x100000, IsBit(dwState, 29));
    SetNodeFlag(pNode, 0x8000, IsBit(dwState, 14));
    SetNodeFlag(pNode, 0x10000, IsBit(dwState, 15));
    SetNodeFlag(pNode, 0x20000, IsBit(dwState, 16));
    // The node tree takes over the content of the menu. The handle has to be read by
    // LoadMenuTree() before SetMenu() detaches it from the button.
    if (m_hMenu != nullptr) {
        pNode->LoadMenuTree(GetBar(), pSite, m_hMenu, IsTopLevelMenu());
        SetMenu(nullptr, true, true);
    }
    return m_pCmdNodeBasic;
}

// Returns true only after setting the resize cursor, which needs the active button, a customized
// node with flag 0x4000 and a point on the handle. A false result means the cursor was not
// touched.
bool CExtBarButton::OnSetCursor(CPoint point)
{
    if (!IsCustomizeActiveButton() || m_pCmdNodeCustomized == nullptr
        || (m_pCmdNodeCustomized->GetFlags() & 0x4000) == 0 || !IsCustomizeResizeHit(point))
        return false;
    // The cursor is looked up in the executable's resources first; if it is not there, the
    // system's horizontal sizing arrow stands in.
    HCURSOR hCursor = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIdcCustomizeResize));
    if (hCursor == nullptr)
        hCursor = ::LoadCursorA(nullptr, IDC_SIZEWE);
    ::SetCursor(hCursor);
    return true;
}

// ---- key tips ---------------------------------------------------------------------------

CExtCustomizeCmdKeyTip* CExtBarButton::GetKeyTip()
{
    return m_pCmdNodeCustomized != nullptr ? m_pCmdNodeCustomized->CmdKeyTipGet() : nullptr;
}

// An empty result also stands for a button without a key tip. KeyTipDisplay() treats it as a
// reason to remove the tip window.
CString CExtBarButton::GetKeyTipText(int nStartPos)
{
    CExtCustomizeCmdKeyTip* pKeyTip = GetKeyTip();
    return pKeyTip != nullptr ? pKeyTip->GetTipText(nStartPos) : CString();
}

CWnd* CExtBarButton::GetKeyTipOwnerWnd()
{
    CExtToolControlBar* pBar = GetBar();
    if (!CustomizeButtonLiveWindow(pBar))
        return nullptr;
    // A bar with a dock site uses its parent frame. Otherwise the loop climbs from the bar to the
    // first ancestor without WS_CHILD, so the owner is a top-level window and never a child.
    if (pBar->m_pDockSite != nullptr)
        return pBar->GetParentFrame();
    for (HWND h = ::GetParent(pBar->GetSafeHwnd()); h != nullptr; h = ::GetParent(h))
        if ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) == 0)
            return CWnd::FromHandle(h);
    return nullptr;
}

// Starts from the bottom centre of the button, adjusts that for small and middle ribbon buttons,
// and converts to screen coordinates last. Without a live bar window the point stays in bar
// coordinates.
CPoint CExtBarButton::GetKeyTipPosition()
{
    const CRect rc = GetRect();
    const CPoint ptCenter = rc.CenterPoint();
    CPoint pt(ptCenter.x, rc.bottom);
    CExtToolControlBar* pBar = GetBar();
    // Level 2 is assumed outside a ribbon page, which skips the block below. The cast to
    // CExtRibbonPage relies on this: a level under 2 can only come from a button whose bar passed
    // the class check.
    const int nLevel = IsRibbonPageButton() ? RibbonGetCurrentLevel(0) : 2;
    if (nLevel < 2) {
        // Small and middle buttons of a ribbon group stand in three rows of the group's
        // content: the tip goes to the top, middle or bottom of the button by its row, at
        // its left part for a middle button.
        const CRect rcContent = static_cast<CExtRibbonPage*>(pBar)->GetGroupContentRect();
        // The height test guards the division below. A button whose centre lies outside the group
        // content keeps the bottom centre position.
        if (rcContent.Height() > 0 && rcContent.PtInRect(ptCenter)) {
            // With content top 20 and height 66, a centre at y = 31 gives 11 * 3 / 66 = 0, y = 53
            // gives 1 and y = 75 gives 2.
            const int nRow = std::min(2, static_cast<int>((ptCenter.y - rcContent.top) * 3 / rcContent.Height()));
            pt.y = nRow == 0 ? rc.top : (nRow == 1 ? ptCenter.y : rc.bottom);
            int nIndent = 18;
            if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
                nIndent = pPM->ScaleForDpi(18, 0);
            pt.x = nLevel == 1 ? rc.left + nIndent : ptCenter.x;
        }
    }
    if (pBar != nullptr && CustomizeButtonLiveWindow(pBar))
        pBar->ClientToScreen(&pt);
    return pt;
}

// The button owns the tip window: KeyTipDisplay() allocates it and this method deletes it. Calling
// it with no tip does nothing.
void CExtBarButton::DestroyKeyTipWnd()
{
    if (m_pKeyTipWnd == nullptr)
        return;
    CExtPopupKeyTipWnd* pWnd = m_pKeyTipWnd;
    // Cleared before the window is destroyed, so code that runs during DestroyWindow() finds no
    // tip on the button.
    m_pKeyTipWnd = nullptr;
    if (pWnd->GetSafeHwnd() != nullptr)
        pWnd->DestroyWindow();
    delete pWnd;
}

// Hiding here means destroying the tip window, unlike KeyTipFilter(), which only makes it
// invisible. Every early exit destroys it too, so a button that no longer qualifies cannot keep a
// stale tip.
void CExtBarButton::KeyTipDisplay(bool bShow, const CExtCustomizeCmdKeyTip* pTyped, HDWP* pDefer)
{
    CExtToolControlBar* pBar = GetBar();
    if (!bShow || !IsVisible() || (m_nStyle & TBBS_HIDDEN) != 0 || !CustomizeButtonLiveWindow(pBar)
        || !pBar->IsWindowVisible()) {
        DestroyKeyTipWnd();
        return;
    }
    // Keys already typed are skipped: after one key the text is requested from position 1, and
    // with nothing typed from 0.
    const CString sText = GetKeyTipText(pTyped != nullptr ? pTyped->KeyCodeGetCount() : 0);
    if (sText.IsEmpty()) {
        DestroyKeyTipWnd();
        return;
    }
    // The buttons of a marked ribbon group show no tips of their own.
    CExtBarButton* pOuter = this;
    while (pOuter->GetParentButton() != nullptr)
        pOuter = pOuter->GetParentButton();
    if (pOuter != this && ExtIsKindOfClassName(pOuter, "CExtRibbonButtonGroup")) {
        // The mark is the place of the outermost group's node: its parent is the quick access
        // collection. A group without a node or parent does not count, and its buttons go on to
        // show their tips.
        CExtCustomizeCmdTreeNode* pGroupNode = pOuter->GetCmdNode(false);
        CExtCustomizeCmdTreeNode* pParent = pGroupNode != nullptr ? pGroupNode->GetParentNode() : nullptr;
        if (pParent != nullptr && ExtIsKindOfClassName(pParent, "CExtRibbonNodeQuickAccessButtonsCollection")) {
            DestroyKeyTipWnd();
            return;
        }
    }
    if (m_pKeyTipWnd == nullptr)
        m_pKeyTipWnd = new CExtPopupKeyTipWnd;
    const CPoint pt = GetKeyTipPosition();
    if (!m_pKeyTipWnd->ShowAt(GetKeyTipOwnerWnd(), pt.x, pt.y, sText, IsNotDisabled(), pDefer)) {
        DestroyKeyTipWnd();
        return;
    }
    // With pDefer the caller is batching window positions, so no separate show call is made.
    // Otherwise the tip is shown without activation, which leaves the active window and the
    // keyboard focus alone.
    if (pDefer == nullptr && m_pKeyTipWnd->GetSafeHwnd() != nullptr)
        ::ShowWindow(m_pKeyTipWnd->GetSafeHwnd(), SW_SHOWNOACTIVATE);
}

// bSelf matters only for the button on which the call starts. Children are always called with
// true, so a caller can leave out a group's own tip and still reach everything beneath it.
void CExtBarButton::KeyTipDisplayRecursive(bool bShow, const CExtCustomizeCmdKeyTip* pTyped,
                                           bool bSelf, HDWP* pDefer)
{
    if (bSelf)
        KeyTipDisplay(bShow, pTyped, pDefer);
    for (CExtBarButton* pChild : m_arrChildButtons)
        if (pChild != nullptr)
            pChild->KeyTipDisplayRecursive(bShow, pTyped, true, pDefer);
}

// Returns true when the button accepts the key, even if more keys are needed. On acceptance pTyped
// grows by that key; on refusal it is unchanged and can be offered to the next button. bContinue
// is true only when an invoked action asks for it.
bool CExtBarButton::KeyTipTranslate(UINT nKey, CExtCustomizeCmdKeyTip* pTyped, bool bAllowInvoke,
                                    bool& bContinue)
{
    bContinue = false;
    CExtToolControlBar* pBar = GetBar();
    if (pTyped == nullptr || !CustomizeButtonLiveWindow(pBar) || !IsVisible() || (m_nStyle & TBBS_HIDDEN) != 0
        || IsDisabled())
        return false;
    CExtCustomizeCmdKeyTip* pKeyTip = GetKeyTip();
    // Only a tip that is visible on screen takes keys, so one hidden by KeyTipFilter() no longer
    // reacts.
    if (pKeyTip == nullptr || m_pKeyTipWnd == nullptr || m_pKeyTipWnd->GetSafeHwnd() == nullptr
        || !m_pKeyTipWnd->IsWindowVisible() || !pKeyTip->CompareWidthKeyCodes(*pTyped))
        return false;
    // The typed count is the index of the next key: with one key typed, nKey is compared with the
    // tip's key at index 1.
    if (pKeyTip->KeyCodeGetAt(pTyped->KeyCodeGetCount()) != nKey)
        return false;
    pTyped->KeyCodeAppend(nKey);
    // For a tip of two keys the first leaves 1 typed, so nothing is invoked; the second reaches 2
    // and runs the action if bAllowInvoke permits.
    if (pKeyTip->KeyCodeGetCount() <= pTyped->KeyCodeGetCount() && bAllowInvoke) {
        bool bInvokeContinue = false;
        KeyTipInvokeAction(bInvokeContinue);
        bContinue = bInvokeContinue;
    }
    return true;
}

void CExtBarButton::KeyTipFilter(const CExtCustomizeCmdKeyTip* pTyped)
{
    CExtToolControlBar* pBar = GetBar();
    if (pTyped == nullptr || !CustomizeButtonLiveWindow(pBar) || !IsVisible() || (m_nStyle & TBBS_HIDDEN) != 0)
        return;
    CExtCustomizeCmdKeyTip* pKeyTip = GetKeyTip();
    if (pKeyTip == nullptr || m_pKeyTipWnd == nullptr || m_pKeyTipWnd->GetSafeHwnd() == nullptr
        || !m_pKeyTipWnd->IsWindowVisible())
        return;
    // The window is hidden but kept, so the next KeyTipDisplay() can reuse it.
    if (!pKeyTip->CompareWidthKeyCodes(*pTyped))
        ::ShowWindow(m_pKeyTipWnd->GetSafeHwnd(), SW_HIDE);
}

// A button without a menu gives focus to its visible control or, lacking one, delivers its
// command, and sets bContinue to false. A button with a menu opens it and sets bContinue to true,
// also when the bar has no live window and nothing opens.
bool CExtBarButton::KeyTipInvokeAction(bool& bContinue)
{
    CExtToolControlBar* pBar = GetBar();
    if (!IsAbleToTrackMenu(false)) {
        bContinue = false;
        CWnd* pCtrl = GetCtrl();
        if (pCtrl != nullptr && CustomizeButtonLiveWindow(pCtrl) && pCtrl->IsWindowVisible()) {
            // If the bar holds the mouse capture, WM_CANCELMODE ends that mode first. It is sent,
            // not posted, so it is handled before the control gets the focus.
            if (CustomizeButtonLiveWindow(pBar) && ::GetCapture() == pBar->GetSafeHwnd())
                pBar->SendMessage(WM_CANCELMODE);
            pCtrl->SetFocus();
        } else {
            OnDeliverCmd();
        }
        return true;
    }
    bContinue = true;
    if (!CustomizeButtonLiveWindow(pBar))
        return true;
    CExtToolControlBar::g_bMenuTrackingExpanded = false;
    // Right and bottom edges lie outside a rectangle, so the - 1 keeps the point on the button's
    // last pixel.
    const CPoint pt(GetRect().right - 1, GetRect().bottom - 1);
    // All tips are hidden and the bar is repainted at once by UpdateWindow() before the popup
    // starts; otherwise old tips could remain next to the menu.
    for (int i = 0; i < pBar->GetButtonsCount(); ++i)
        if (CExtBarButton* pButton = pBar->GetButton(i))
            if (pButton->GetKeyTipWnd() != nullptr)
                pButton->KeyTipHide();
    pBar->HideKeyTips();
    pBar->Invalidate();
    pBar->UpdateWindow();
    OnTrackPopup(pt, true, true);
    return true;
}

// A button with children is no member, so a nested group ends the run that GetKeyTipRowRect()
// collects.
bool CExtBarButton::IsKeyTipRowMember()
{
    return IsVisible() && (m_nStyle & TBBS_HIDDEN) == 0 && !IsSeparator() && GetChildButtonCount() == 0;
}

CRect CExtBarButton::GetKeyTipRowRect()
{
    CRect rc = GetRect();
    // In a top-level ribbon group (not a tool group) a row of buttons shares one key-tip
    // row: the rectangle spans the run of row members around the button, which ends after
    // a member that wraps.
    CExtBarButton* pParent = GetParentButton();
    if (!IsKeyTipRowMember() || pParent == nullptr || pParent->GetParentButton() != nullptr
        || !ExtIsKindOfClassName(pParent, "CExtRibbonButtonGroup")
        || ExtIsKindOfClassName(pParent, "CExtRibbonButtonToolGroup"))
        return rc;
    const int nIndex = pParent->FindChildButton(this);
    if (nIndex < 0)
        return rc;
    // Only the left and right edges grow; top and bottom remain those of the button itself.
    auto widen = [&rc](CExtBarButton* p) {
        const CRect rcOther = p->GetRect();
        rc.left = std::min(rc.left, rcOther.left);
        rc.right = std::max(rc.right, rcOther.right);
    };
    // A button that wraps is the last of its row, so nothing to its right is added.
    if (!IsWrap(2)) {
        for (int i = nIndex + 1; i < pParent->GetChildButtonCount(); ++i) {
            CExtBarButton* p = pParent->GetChildButton(i);
            if (p == nullptr || !p->IsKeyTipRowMember())
                break;
            widen(p);
            if (p->IsWrap(2))
                break;
        }
    }
    // To the left, a neighbour that wraps closes the previous row and is left out, while to the
    // right it is included. For children A, B, C, D, E where B and D wrap, C yields C to D, B
    // yields A to B, and E stands alone.
    for (int i = nIndex - 1; i >= 0; --i) {
        CExtBarButton* p = pParent->GetChildButton(i);
        if (p == nullptr || !p->IsKeyTipRowMember() || p->IsWrap(2))
            break;
        widen(p);
    }
    return rc;
}

// ---- ribbon hooks -------------------------------------------------------------------------

bool CExtBarButton::IsRibbonPageButton()
{
    return ExtIsKindOfClassName(GetBar(), "CExtRibbonPage");
}

// Returns null for a node of another class, so callers need a single null check for both "no node"
// and "no ribbon node".
CExtRibbonNode* CExtBarButton::GetRibbonNode(bool bInitial)
{
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(bInitial);
    return ExtIsKindOfClassName(pNode, "CExtRibbonNode") ? static_cast<CExtRibbonNode*>(pNode) : nullptr;
}

// bFlag is written on each call. Without a ribbon node the answer is size 2 and no wrap at any
// level.
int CExtBarButton::RibbonGetSizeForLevel(int nLevel, bool& bFlag)
{
    CExtRibbonNode* pNode = GetRibbonNode();
    bFlag = pNode != nullptr && pNode->GetWrapForLevel(nLevel);
    return pNode != nullptr ? pNode->GetSizeForLevel(nLevel) : 2;
}

// The argument has no effect. Nodes in the right-hand or quick access collection are held at level
// 0 whatever level they store, and a button without a ribbon node reports 2.
int CExtBarButton::RibbonGetCurrentLevel(int nLevel)
{
    (void)nLevel;
    CExtRibbonNode* pNode = GetRibbonNode();
    if (pNode == nullptr)
        return 2;
    CExtCustomizeCmdTreeNode* pParent = pNode->GetParentNode();
    if (ExtIsKindOfClassName(pParent, "CExtRibbonNodeRightButtonsCollection")
        || ExtIsKindOfClassName(pParent, "CExtRibbonNodeQuickAccessButtonsCollection"))
        return 0;
    return pNode->GetCurrentLevel();
}

int CExtBarButton::RibbonGetFirstValue()
{
    CExtRibbonNode* pNode = GetRibbonNode();
    return pNode != nullptr ? pNode->GetFirstValue() : 30;
}

// Returns false, with nothing stored, when there is no ribbon node; RibbonGetFirstValue() then
// keeps answering 30.
bool CExtBarButton::RibbonSetFirstValue(int nValue)
{
    CExtRibbonNode* pNode = GetRibbonNode();
    if (pNode == nullptr)
        return false;
    pNode->SetFirstValue(nValue);
    return true;
}

int CExtBarButton::RibbonGetSecondValue()
{
    CExtRibbonNode* pNode = GetRibbonNode();
    return pNode != nullptr ? pNode->GetSecondValue() : 30;
}

// Widens the caller's range to the levels where size or wrap changes, for this button and its
// descendants. Both arguments must be initialized by the caller, as they are compared before they
// are written. With size 2 for levels 30 to 11, 1 for 10 to 4 and 0 below, the changes are found
// at 30, 10 and 3.
void CExtBarButton::RibbonGetLevelRange(int& nMin, int& nMax)
{
    // A starting value that differs from the ordinary sizes, so level 30 itself counts as a
    // change.
    int nPrevValue = 32761;
    bool bPrevFlag = false;
    for (int nLevel = 30; nLevel >= 0; --nLevel) {
        bool bFlag = false;
        const int nValue = RibbonGetSizeForLevel(nLevel, bFlag);
        if (nValue != nPrevValue || bFlag != bPrevFlag) {
            if (nLevel < nMin)
                nMin = nLevel;
            if (nLevel > nMax)
                nMax = nLevel;
        }
        nPrevValue = nValue;
        bPrevFlag = bFlag;
    }
    for (CExtBarButton* pChild : m_arrChildButtons)
        if (pChild != nullptr)
            pChild->RibbonGetLevelRange(nMin, nMax);
}

// An invisible or hidden button measures 0 by 0 and so takes no room. For the others the paint
// manager fills in the size.
CSize CExtBarButton::RibbonCalcSize(CDC& dc, int nLevel)
{
    SIZE size{0, 0};
    if (!IsVisible() || (GetStyle() & TBBS_HIDDEN) != 0)
        return CSize(size);
    g_PaintManagerHolder->MeasureRibbonButton(size, dc, nLevel, this);
    return CSize(size);
}

LPARAM CExtBarButton::RibbonLayout(LPARAM lParamArg)
{
    return g_PaintManagerHolder->LayoutRibbonButton(lParamArg, this);
}

// The reader's LayoutChildren() below leads here, so a paint manager that calls it while laying
// out a group descends one level through each child's RibbonLayout(). Hidden children are skipped
// and keep their previous rectangles.
void CExtBarButton::RibbonLayoutChildren(LPARAM lParamArg)
{
    for (int i = 0; i < GetChildButtonCount(); ++i) {
        CExtBarButton* pChild = GetChildButton(i);
        if (pChild != nullptr && pChild->IsVisible() && (pChild->GetStyle() & TBBS_HIDDEN) == 0)
            pChild->RibbonLayout(lParamArg);
    }
}

namespace {

// What the looks' ribbon measurement and layout read of a bar button.
class CBarButtonRibbonReader : public CExtPmRibbonButtonReader
{
public:
    // The check to make first: it accepts null and objects of other classes. Most other methods
    // use the result of Button() directly and need an object that passed it.
    bool IsButton(CObject* pButton) override { return Button(pButton) != nullptr; }
    bool IsSeparator(CObject* pButton) override { return Button(pButton)->IsSeparator(); }
    // Either node counts, so a button that has only its basic node also answers true.
    bool HasCmdNode(CObject* pButton) override
    {
        CExtBarButton* p = Button(pButton);
        return p->GetCmdNode(false) != nullptr || p->GetCmdNode(true) != nullptr;
    }
    int GetLayoutKind(CObject* pButton) override { return Button(pButton)->RibbonGetCurrentLevel(0); }
    CExtCmdIcon* GetIcon(CObject* pButton) override { return Button(pButton)->GetIconPtr(); }
    // A ribbon button shows its text beside its icon whatever the node's display style.
    CString GetText(CObject* pButton) override { return ExtBarButtonTextEvenWithIcon(Button(pButton)); }
    bool HasDropDownMenu(CObject* pButton) override
    {
        return Button(pButton)->IsAbleToTrackMenu(false);
    }
    HFONT GetFont(CObject* pButton) override
    {
        CExtBarButton* p = Button(pButton);
        CExtToolControlBar* pBar = p->GetBar();
        return pBar != nullptr ? pBar->GetBarFont(false, true, p) : nullptr;
    }
    void LayoutChildren(CObject* pButton, LPARAM lParamArg) override
    {
        Button(pButton)->RibbonLayoutChildren(lParamArg);
    }
    CObject* GetRibbonNode(CObject* pButton) override
    {
        return Button(pButton)->GetRibbonNode(false);
    }
    bool IsTrackedMenuButton(CObject* pButton) override
    {
        return Button(pButton) == CExtToolControlBar::g_pTrackingMenuTBB;
    }
    bool IsBarFloating(CObject* pButton) override
    {
        CExtToolControlBar* pBar = Button(pButton)->GetBar();
        return pBar != nullptr && pBar->IsFloating();
    }

private:
    // The runtime class is verified before the static cast, so an object of another class yields
    // null and not a wrongly typed pointer.
    static CExtBarButton* Button(CObject* pObject)
    {
        return pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(CExtBarButton))
            ? static_cast<CExtBarButton*>(pObject) : nullptr;
    }
};

// Ties the installed pointer to the reader's lifetime. The member is constructed before the
// constructor body installs it, and the destructor body removes it before the member is destroyed,
// so the installed pointer does not outlive the reader.
struct CBarButtonRibbonReaderRegistration
{
    CBarButtonRibbonReader m_reader;
    CBarButtonRibbonReaderRegistration() { CExtPmRibbonButtonReader::Install(&m_reader); }
    ~CBarButtonRibbonReaderRegistration() { CExtPmRibbonButtonReader::Install(nullptr); }
};
CBarButtonRibbonReaderRegistration s_ribbonReader FW_REGISTRATION_ATTR;

} // namespace
