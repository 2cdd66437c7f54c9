/*
 * Implements a button on a tool or menu bar: it takes text and icon from a customized command node
 * or from the command manager, measures and paints itself, opens menus and delivers commands. The
 * bar drives it: measuring caches a size, SetRect places the button, and hover, press and release
 * follow, where a press opens a menu and a release delivers a command. State lives in flag bytes
 * and the style word; changes to them run through setters that also keep a hosted window in step
 * and capture the old and new looks for blending. Menu tracking is shared through static members
 * of the tool bar class, so code that opens or closes a menu must keep them consistent. Menus,
 * hooks and commands can destroy the bar, which is why window handles are copied first and tested
 * again afterwards.
 */
#include "CExtBarButton.h"
#include "ExtBarMenuTracking.h"
#include "ExtBarButtonText.h"
#include "CExtBarContentExpandButton.h"
#include "CExtMenuControlBar.h"
#include "CExtToolControlBar.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtCustomizeSite.h"
#include "CExtPopupMenuWnd.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtRibbonNode.h"
#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <framework/frame.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtBarButton, CObject)

namespace {

// Tests the handle with IsWindow as well as for null, because a CWnd object can still be in use
// here after its window has gone.
bool BarButtonLiveWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindow(pWnd->GetSafeHwnd());
}

// Measures a text through the toolkit's text engine when it is linked.
void MeasureText(HDC hDC, LPCSTR strText, RECT& rc, UINT nFlags, int nAngle)
{
    // Both branches pass DT_CALCRECT, so nothing is drawn and just the rectangle changes. When the
    // caller wraps text, the width it put into the rectangle is the limit for the line breaks.
    if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry()) {
        pfnDrawText(0, nAngle, hDC, strText, -1, &rc, nFlags | DT_CALCRECT, 0);
        return;
    }
    ::DrawTextA(hDC, strText, -1, &rc, nFlags | DT_CALCRECT);
    // The plain call measures unrotated text, so for a turned text width and height are exchanged:
    // a text of 60 by 14 comes back as 14 by 60.
    if (nAngle != 0)
        rc = RECT{rc.left, rc.top, rc.left + (rc.bottom - rc.top), rc.top + (rc.right - rc.left)};
}

// The status-bar prompt of a command on the frame that docks the bar (or the bar's owner).
void ShowStatusPrompt(CExtToolControlBar* pBar, UINT nCmdID)
{
    // Callers pass whatever bar they hold; a bar without a window is ignored, so no caller needs
    // its own test before asking for a prompt.
    if (!BarButtonLiveWindow(pBar))
        return;
    CWnd* pTarget = pBar->GetDockingFrame();
    if (pTarget == nullptr)
        pTarget = pBar->GetOwner();
    if (BarButtonLiveWindow(pTarget))
        ::SendMessageA(pTarget->GetSafeHwnd(), 0x0362 /* WM_SETMESSAGESTRING */, nCmdID, 0);
}

// A node flag that stands for one of the button's properties: set or cleared together with
// the button's own bit; either one set makes the property.
bool NodeFlag(const CExtCustomizeCmdTreeNode* pNode, DWORD dwFlag, bool bOwnBit)
{
    // Because either source is enough, clearing the button's bit alone would leave the property on
    // while the node still has its flag. The setters therefore write both.
    return bOwnBit || (pNode != nullptr && (pNode->GetFlags() & dwFlag) != 0);
}

// ModifyFlags takes the bits to add first and the bits to remove second, so one of the two
// arguments is zero in each call. A button without a node keeps just its own bit.
void SetNodeFlagToo(CExtCustomizeCmdTreeNode* pNode, DWORD dwFlag, bool bSet)
{
    if (pNode != nullptr)
        pNode->ModifyFlags(bSet ? dwFlag : 0, bSet ? 0 : dwFlag);
}

// The command manager's icon of a command (none for an empty one).
CExtCmdIcon* CommandIcon(LPCTSTR strProfile, UINT nCmdID)
{
    // The id is compared as a signed number: zero, the separator's id, and ids with the top bit
    // set, such as 0xFFFFFFFF read as -1, have no icon.
    if (strProfile == nullptr || static_cast<int>(nCmdID) <= 0)
        return nullptr;
    CExtCmdIcon* pIcon = g_CmdManager->GetCommandIcon(strProfile, nCmdID);
    // An empty icon is turned into null, so NodeTextInToolbar can take a non-null result to mean
    // that there is an image to show and leave the text out.
    return pIcon != nullptr && !pIcon->IsEmpty() ? pIcon : nullptr;
}

// The icon a node shows on a tool bar: none with the text-only style; its own image unless
// the command asks for the command manager's (state bit 0x200); else the command's icon.
CExtCmdIcon* NodeIconInToolbar(CExtCustomizeCmdTreeNode* pNode, CExtCmdItem* pItem, LPCTSTR strProfile, UINT nCmdID)
{
    // The two lowest flag bits hold the display style. With 2 no icon is looked up at all, which
    // is also what makes the text appear in NodeTextInToolbar.
    if ((pNode->GetFlags() & 0x3) == 2)
        return nullptr;
    // Without a command item there is no state bit to ask for the manager's icon, so the node's
    // own image wins.
    if (!pNode->GetIcon().IsEmpty() && (pItem == nullptr || (pItem->m_dwStateFlags & 0x200) == 0))
        return &pNode->GetIcon();
    return CommandIcon(strProfile, nCmdID);
}

// The text a node shows on a tool bar: none for the default styles when it shows an icon;
// else its own tool-bar or menu text, else the command's.
CString NodeTextInToolbar(CExtCustomizeCmdTreeNode* pNode, CExtCmdItem* pItem, LPCTSTR strProfile, UINT nCmdID,
                          bool bEvenWithIcon = false)
{
    const DWORD dwStyle = pNode->GetFlags() & 0x3;
    // Styles 0 and 1 drop the text when an icon is found, while 2 and 3 keep it. bEvenWithIcon
    // skips this test for callers that need a name for the button although the bar shows just its
    // image.
    if (!bEvenWithIcon && (dwStyle == 0 || dwStyle == 1)
        && NodeIconInToolbar(pNode, pItem, strProfile, nCmdID) != nullptr)
        return CString();
    if (!pNode->GetTextToolbar().IsEmpty())
        return pNode->GetTextToolbar();
    if (!pNode->GetTextInMenu().IsEmpty())
        return pNode->GetTextInMenu();
    // The order is node before command, and within each of them tool-bar text before menu text.
    // With no text anywhere the result is an empty string, which the measuring code treats as
    // nothing to draw.
    if (pItem != nullptr)
        return !pItem->m_sToolbarText.IsEmpty() ? pItem->m_sToolbarText : pItem->m_sMenuText;
    return CString();
}

// The text a node shows in a menu: its own menu or tool-bar text, else the command's.
CString NodeTextInMenu(const CExtCustomizeCmdTreeNode* pNode, const CExtCmdItem* pItem)
{
    // The same sources as for the tool bar in the opposite order, menu text first. The display
    // style plays no part, so a node that shows just an icon on the bar still has a caption in a
    // menu.
    if (!pNode->GetTextInMenu().IsEmpty())
        return pNode->GetTextInMenu();
    if (!pNode->GetTextToolbar().IsEmpty())
        return pNode->GetTextToolbar();
    if (pItem != nullptr)
        return !pItem->m_sMenuText.IsEmpty() ? pItem->m_sMenuText : pItem->m_sToolbarText;
    return CString();
}

// Whether a frame among the window's ancestors (a floating mini frame not counted) is in
// context-help mode.
bool AnyFrameInHelpMode(CWnd* pWnd)
{
    // The walk starts at the parent, so the window's own flag is not looked at, and a null window
    // gives false. DYNAMIC_DOWNCAST yields null for ancestors that are not frames, and those are
    // stepped over.
    for (CWnd* p = pWnd != nullptr ? pWnd->GetParent() : nullptr; p != nullptr; p = p->GetParent()) {
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, p);
        if (pFrame != nullptr && pFrame->m_bHelpMode)
            return true;
    }
    return false;
}

// Whether the tip window of the menu site (the tip that bars and controls share) is up.
bool IsMenuSiteTipShown()
{
    // The tip window may not have been created yet; its handle is then null and the tip counts as
    // hidden.
    const HWND hTip = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd().GetSafeHwnd();
    return hTip != nullptr && ::IsWindowVisible(hTip);
}

// Runs the menu of a button that adopts the chosen command. The call returns after the menu has
// closed, with the choice in nChosen. The popup is handed over: if it could not be tracked it goes
// to ExtDeleteUntrackedMenu here, so the caller must not use it afterwards.
void TrackAutoChangeMenu(CExtBarButton* pButton, CExtPopupMenuWnd* pPopup, UINT nFlags, CPoint ptScreen,
                         const CRect& rcScreen)
{
    // Modal: the chosen command becomes the button's own and is delivered at once.
    CExtToolControlBar* pBar = pButton->GetBar();
    // The handle is copied before the modal loop, since the bar may be destroyed while the menu is
    // open and pBar must then not be touched.
    const HWND hBar = pBar->GetSafeHwnd();
    pBar->SetHoverButton(pButton->GetIndexInBar());
    CExtToolControlBar::g_bMenuTracking = true;
    pPopup->SetCmdReceiverToItems(hBar, false);
    CExtToolControlBar::g_pTrackingMenuTBB = pButton;
    UINT nChosen = 0;
    const bool bTracked = pPopup->TrackPopupMenu(nFlags | 0x280, ptScreen.x, ptScreen.y, &rcScreen, pBar,
                                                 reinterpret_cast<LPVOID>(&PaintTrackedButtonOnMenu),
                                                 &nChosen, true);
    // Cleared just when it still names this button; another button's menu may have taken the
    // pointer over in the meantime.
    if (CExtToolControlBar::g_pTrackingMenuTBB == pButton)
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
    if (!bTracked) {
        ExtDeleteUntrackedMenu(pPopup);
        if (::IsWindow(hBar))
            CExtToolControlBar::CancelAllTracking();
        return;
    }
    // The order matters: the window is tested before pBar is used, and the bar is asked whether it
    // still has the button before pButton is used.
    if (!::IsWindow(hBar) || pBar->FindButtonIndex(pButton) < 0)
        return;
    pButton->ModifyStyle(0, TBBS_PRESSED);
    pBar->Invalidate();
    if (nChosen != 0) {
        // Changes the effective id alone, so the button keeps its base id. No redraw is asked for
        // because the layout is recalculated below, once the node's texts are in place too.
        pButton->SetCmdID(nChosen, true, false);
        if (CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false)) {
            CString sText;
            LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hBar);
            if (CExtCmdItem* pItem = strProfile != nullptr ? g_CmdManager->FindCommand(strProfile, nChosen) : nullptr)
                sText = !pItem->m_sToolbarText.IsEmpty() ? pItem->m_sToolbarText : pItem->m_sMenuText;
            // Node texts take precedence over the command's, so without this the button would keep
            // the caption of the previous choice. If the command is not found, both texts become
            // empty.
            pNode->SetTextInToolbar(sText);
            pNode->SetTextInMenu(sText);
        }
    }
    if (CFrameWnd* pFrame = pBar->GetParentFrame())
        pFrame->RecalcLayout(TRUE);
    else
        pBar->RecalcLayoutAndRedraw();
    pButton->OnDeliverCmd();
    // Delivering the command can close the window or remove the button, so both are tested again
    // before the command state is refreshed.
    if (::IsWindow(hBar) && pBar->FindButtonIndex(pButton) >= 0)
        pBar->UpdateButtonCmdUI(pBar->FindButtonIndex(pButton));
}

} // namespace

// Margins, alignments and wrap width start at -1, which stands for "not set" and makes the getters
// use their defaults. The button starts visible (bit 0x08 of the first flag byte) and without a
// hosted window or menu.
CExtBarButton::CExtBarButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle)
    : CExtAnimationClient(pBar != nullptr ? static_cast<CExtAnimationSite*>(pBar) : nullptr, true,
                          false, 0, 5, 40)
    , m_pBar(pBar)
    , m_pParentButton(nullptr)
    , m_nCmdID(0)
    , m_nEffectiveCmdID(0)
    , m_nStyle(nStyle)
    , m_sizeLayout(0, 0)
    , m_rcButton(0, 0, 0, 0)
    , m_nFlags1(0x08)
    , m_nFlags2(0)
    , m_nFlags3(0x01)
    , m_nTextAlign(-1)
    , m_nIconAlign(-1)
    , m_rcIconMargins(-1, -1, -1, -1)
    , m_rcTextMargins(-1, -1, -1, -1)
    , m_nTextWrapWidth(-1)
    , m_hWndCtrl(nullptr)
    , m_hMenu(nullptr)
{
    // Runs after the style is stored because it corrects it: id 0 adds the separator bit, and
    // another id removes it even if nStyle contained it.
    SetCmdID(nCmdID, false, false);
}

CExtBarButton::~CExtBarButton()
{
    // The menu handle is destroyed just when SetMenu was told to own it (bit 0x01); otherwise it
    // is left to whoever supplied it.
    if (m_hMenu != nullptr && (m_nFlags2 & 0x01) != 0 && ::IsMenu(m_hMenu))
        ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    DestroyKeyTipWnd();
    // Children belong to their parent and are deleted with it. A caller that wants to keep one
    // must take it out first with RemoveChildButtons and bDelete false.
    RemoveChildButtons(0, -1, true);
    // Destroys the hosted window. Whether its CWnd object is deleted too depends on the ownership
    // given when it was set, not on the true passed here, as SetCtrl reads the old flag before it
    // stores the new one.
    SetCtrl(nullptr, true);
    // The static pointer outlives the button, so it is reset here; later tracking code would
    // otherwise use a deleted object.
    if (CExtToolControlBar::g_pTrackingMenuTBB == this)
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
}

// ---- bar and ids ------------------------------------------------------------------------

bool CExtBarButton::IsReady()
{
    CExtToolControlBar* pBar = GetBar();
    return BarButtonLiveWindow(pBar) && pBar->IsButtonReady(this);
}

CExtToolControlBar* CExtBarButton::GetBar()
{
    return m_pBar;
}

// Passes the bar down through the whole tree of children, since each button asks its own m_pBar
// and not its parent's.
void CExtBarButton::SetBar(CExtToolControlBar* pBar)
{
    m_pBar = pBar;
    for (CExtBarButton* pChild : m_arrChildButtons)
        if (pChild != nullptr)
            pChild->SetBar(pBar);
}

bool CExtBarButton::IsLargeIcons()
{
    CExtToolControlBar* pBar = GetBar();
    return !IsSeparator() && pBar != nullptr && pBar->IsLargeIcons();
}

bool CExtBarButton::IsDisplayScreenTips()
{
    CExtToolControlBar* pBar = GetBar();
    return !IsSeparator() && pBar != nullptr && pBar->IsDisplayScreenTips();
}

bool CExtBarButton::IsDisplayShortcutKeysOnScreenTips()
{
    CExtToolControlBar* pBar = GetBar();
    return !IsSeparator() && pBar != nullptr && pBar->IsDisplayShortcutKeysOnScreenTips();
}

// The base id is the one the button was given; the effective id is the one it currently shows and
// can differ after a choice from an auto-change menu.
UINT CExtBarButton::GetCmdID(bool bEffective) const
{
    return bEffective ? m_nEffectiveCmdID : m_nCmdID;
}

// Returns the new id, except that it returns 0 when a redraw was due but the bar has no live
// window. The ids are stored even then.
UINT CExtBarButton::SetCmdID(UINT nCmdID, bool bEffectiveOnly, bool bRedraw)
{
    // Has to be worked out before the effective id is overwritten, because the comparison needs
    // the old value.
    const bool bRedrawDue = bRedraw && nCmdID != m_nEffectiveCmdID;
    m_nEffectiveCmdID = nCmdID;
    if (!bEffectiveOnly) {
        m_nCmdID = nCmdID;
        // Keeps the rule that a base id of 0 and the separator style go together. A change of the
        // effective id alone leaves the style untouched.
        if (nCmdID == 0)
            m_nStyle |= TBBS_SEPARATOR;
        else
            m_nStyle &= ~UINT(TBBS_SEPARATOR);
    }
    if (!bRedrawDue)
        return nCmdID;
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar))
        return 0;
    pBar->Invalidate(TRUE);
    // A new command can have a different text or icon and so a different size. The parent frame
    // lays out its bars again; a bar without one lays out itself.
    if (CFrameWnd* pFrame = pBar->GetParentFrame())
        pFrame->RecalcLayout(TRUE);
    else
        pBar->RecalcLayoutAndRedraw();
    return nCmdID;
}

bool CExtBarButton::IsSeparatedDropDown() const
{
    return NodeFlag(m_pCmdNodeCustomized, 0x40, (m_nFlags2 & 0x04) != 0);
}

void CExtBarButton::SetSeparatedDropDown(bool bSet)
{
    // The old value is read through the getter, which includes the node's flag, before either
    // source is changed. The hosted window is then updated just on a real change.
    const bool bOld = IsSeparatedDropDown();
    SetNodeFlagToo(m_pCmdNodeCustomized, 0x40, bSet);
    SetFlag2(0x04, bSet);
    if (bOld != bSet)
        UpdateCtrl();
}

bool CExtBarButton::IsAutoChangeID() const
{
    return NodeFlag(m_pCmdNodeCustomized, 0x80, (m_nFlags2 & 0x08) != 0);
}

void CExtBarButton::SetAutoChangeID(bool bSet)
{
    const bool bOld = IsAutoChangeID();
    SetNodeFlagToo(m_pCmdNodeCustomized, 0x80, bSet);
    SetFlag2(0x08, bSet);
    if (bSet)
        SetCmdID(m_nEffectiveCmdID, true, false);
    if (bOld != bSet)
        UpdateCtrl();
}

bool CExtBarButton::IsNoRotateVerticalLayout() const
{
    // On a panel bar the answer is true whatever the flags say, so clearing the property there has
    // no visible effect until the button moves to another kind of bar.
    if (m_pBar != nullptr && m_pBar->IsPanelBar())
        return true;
    return NodeFlag(m_pCmdNodeCustomized, 0x100, (m_nFlags2 & 0x20) != 0);
}

void CExtBarButton::SetNoRotateVerticalLayout(bool bSet)
{
    SetNodeFlagToo(m_pCmdNodeCustomized, 0x100, bSet);
    SetFlag2(0x20, bSet);
}

bool CExtBarButton::IsCtrlVisibleVertically() const
{
    return NodeFlag(m_pCmdNodeCustomized, 0x40000, (m_nFlags2 & 0x40) != 0);
}

void CExtBarButton::SetCtrlVisibleVertically(bool bSet)
{
    SetNodeFlagToo(m_pCmdNodeCustomized, 0x40000, bSet);
    SetFlag2(0x40, bSet);
    // The property decides whether a hosted window is shown in vertical layout, so the window is
    // shown or hidden at once.
    UpdateCtrl();
}

CWnd* CExtBarButton::GetCtrl()
{
    if (m_hWndCtrl == nullptr || !::IsWindow(m_hWndCtrl))
        return nullptr;
    // The permanent map gives the object that was attached to the window, with its real class,
    // which the IsKindOf test in UpdateCtrl depends on. FromHandle may give a temporary wrapper
    // instead, so the result should not be stored for later.
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hWndCtrl);
    return pWnd != nullptr ? pWnd : CWnd::FromHandle(m_hWndCtrl);
}

// Replaces the hosted window and destroys the previous one. With bNotOwned false the button also
// deletes the CWnd object, which must then have been allocated with new. DetachCtrl is the way to
// take a window out alive.
void CExtBarButton::SetCtrl(CWnd* pWnd, bool bNotOwned)
{
    if (m_hWndCtrl != nullptr && ::IsWindow(m_hWndCtrl)) {
        HWND hOld = m_hWndCtrl;
        // The handle is cleared before the window is destroyed, so messages sent during the
        // destruction that lead back to GetCtrl find no hosted window.
        m_hWndCtrl = nullptr;
        if (CWnd* pOld = CWnd::FromHandlePermanent(hOld)) {
            pOld->DestroyWindow();
            // Bit 0x20 still describes the old window at this point. It is overwritten for the new
            // one at the end, and that order must stay.
            if ((m_nFlags1 & 0x20) == 0)
                delete pOld;
        } else {
            ::DestroyWindow(hOld);
        }
    }
    m_hWndCtrl = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    m_nFlags1 = bNotOwned ? BYTE(m_nFlags1 | 0x20) : BYTE(m_nFlags1 & ~0x20);
}

// Gives the window back undestroyed and forgets it. The caller becomes responsible for it, and the
// destructor no longer touches it.
CWnd* CExtBarButton::DetachCtrl()
{
    CWnd* pWnd = GetCtrl();
    m_hWndCtrl = nullptr;
    return pWnd;
}

// ---- style and state ----------------------------------------------------------------------

void CExtBarButton::SetStyle(UINT nStyle)
{
    ApplyStyle(nStyle);
}

void CExtBarButton::ModifyStyle(UINT nAdd, UINT nRemove)
{
    // Bits are added first and removed second, so a bit named in both ends up cleared: adding 0x6
    // and removing 0x2 from 0 leaves 0x4.
    ApplyStyle((m_nStyle | nAdd) & ~nRemove);
}

// All style changes made through SetStyle and ModifyStyle end here, so that arrow part, ids and
// hosted window follow the style. Writing m_nStyle directly bypasses that and the blending.
void CExtBarButton::ApplyStyle(UINT nNewStyle)
{
    // A button that goes down or comes up blends from its old look into the new one; a run
    // still under way continues from the look it was heading for.
    const bool bPressedBefore = IsPressedOrChecked();
    const UINT nOldStyle = m_nStyle;
    m_nStyle = nNewStyle;
    const bool bPressedAfter = IsPressedOrChecked();
    // The new style was put in just to ask whether the button would be down. The old one is
    // restored because the next capture has to paint the old look.
    m_nStyle = nOldStyle;
    const bool bAnimate = bPressedBefore != bPressedAfter;
    const int nKind = bPressedAfter ? __EAPT_BY_PRESSED_STATE_TURNED_ON
                                    : __EAPT_BY_PRESSED_STATE_TURNED_OFF;
    if (bAnimate) {
        SuspendAnimation();
        // If an earlier run already left a frame of its target look, that frame is kept as it is
        // and no new capture of the old look is made.
        if (GetStateFrame(true).IsEmpty())
            CaptureLook(false, nKind);
    }
    m_nStyle = nNewStyle;
    // The mark for the arrow part lasts while the button is pressed or hovered. Once neither holds
    // it is dropped, so that a later paint does not highlight the arrow.
    if ((nNewStyle & TBBS_PRESSED) == 0 && !IsHover())
        SetArrowPart(false);
    OnStateChanged();
    // The counterpart of the rule in SetCmdID: a button that becomes a separator loses both ids.
    if ((nNewStyle & TBBS_SEPARATOR) != 0)
        m_nCmdID = m_nEffectiveCmdID = 0;
    UpdateCtrl();
    if (bAnimate) {
        // The true argument goes with the new look and false with the old one. This capture comes
        // after the style and the hosted window have been updated, and before the animation
        // resumes.
        CaptureLook(true, nKind);
        ResumeAnimation();
    }
}

void CExtBarButton::SetVertLayout(bool bVert)
{
    m_nFlags1 = bVert ? BYTE(m_nFlags1 | 0x40) : BYTE(m_nFlags1 & ~0x40);
}

bool CExtBarButton::IsWrap(int nLayoutType) const
{
    // Layout types 0 and 1 have a bit each, and other values share bit 2. Type 5, for example,
    // reads and writes mask 0x04.
    const int nBit = (nLayoutType == 0 || nLayoutType == 1) ? nLayoutType : 2;
    return (m_nFlags1 & (1 << nBit)) != 0;
}

void CExtBarButton::SetWrap(int nLayoutType, bool bWrap)
{
    const int nBit = (nLayoutType == 0 || nLayoutType == 1) ? nLayoutType : 2;
    m_nFlags1 = bWrap ? BYTE(m_nFlags1 | (1 << nBit)) : BYTE(m_nFlags1 & ~(1 << nBit));
}

bool CExtBarButton::IsUsable()
{
    CExtToolControlBar* pBar = GetBar();
    return pBar == nullptr || pBar->IsButtonUsable(this);
}

void CExtBarButton::Show(bool bShow)
{
    m_nFlags1 = bShow ? BYTE(m_nFlags1 | 0x08) : BYTE(m_nFlags1 & ~0x08);
    UpdateCtrl();
    // Children follow the parent's visibility, so showing a parent also shows children that had
    // been hidden one by one.
    for (CExtBarButton* pChild : m_arrChildButtons)
        if (pChild != nullptr)
            pChild->Show(bShow);
}

void CExtBarButton::SetHover(bool bHover)
{
    if (bHover != IsHover()) {
        // The hover change blends from the old look, captured afresh, into the new one.
        const bool bAnimate = !IsAnimationSuspended();
        const int nKind = bHover ? __EAPT_BY_HOVERED_STATE_TURNED_ON
                                 : __EAPT_BY_HOVERED_STATE_TURNED_OFF;
        if (bAnimate) {
            SuspendAnimation();
            // Frames of an earlier run are discarded, so the blend starts from the look at this
            // moment and not from a half-finished one.
            ResetStateFrames();
            CaptureLook(false, nKind);
        }
        m_nFlags1 = bHover ? BYTE(m_nFlags1 | 0x10) : BYTE(m_nFlags1 & ~0x10);
        OnStateChanged();
        if (bAnimate) {
            CaptureLook(true, nKind);
            ResumeAnimation();
        }
    }
    // Runs even when the hover state did not change, which brings position and enabled state of a
    // hosted window up to date.
    UpdateCtrl();
}

// ---- animation ------------------------------------------------------------------------------

bool CExtBarButton::CaptureLook(bool bStart, int nKind)
{
    // Takes a frame just when the button can be seen: the window is live and visible, the button
    // is shown and has an area, and its animation site is its current bar. Otherwise it returns
    // false and no frame is captured.
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar) || !pBar->IsWindowVisible() || !IsVisible()
        || (m_nStyle & TBBS_HIDDEN) != 0 || m_rcButton.IsRectEmpty()
        || GetAnimationSite() != static_cast<CExtAnimationSite*>(pBar))
        return false;
    return CaptureStateFrame(bStart, nKind);
}

void CExtBarButton::OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind)
{
    CExtToolControlBar* pBar = GetBar();
    // The qualified call names the base class version, so an override in the tool bar class does
    // not run. It lays down the background that the button is then painted on.
    if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr)
        static_cast<CExtControlBar*>(pBar)->CExtControlBar::PaintClientArea(dc);
    // Parents are included because they lie behind the button, while children are left out;
    // PaintAnimationFrame paints them over the blended frame.
    Paint(dc, true, false, false);
    CExtAnimationClient::OnAnimationCapturePaint(dc, rc, bStart, nKind);
}

bool CExtBarButton::PaintAnimationFrame(CDC& dc)
{
    // A button created without a bar has no animation site, so the current bar is taken as the
    // site on the first paint that needs it.
    if (GetAnimationSite() == nullptr)
        if (CExtToolControlBar* pBar = GetBar())
            SetAnimationSite(pBar);
    if (!CExtAnimationClient::PaintAnimationFrame(dc))
        return false;
    // A true result tells Paint to stop, so the children have to be painted here or they would
    // vanish during a blend.
    PaintChildren(dc, true);
    return true;
}

CExtAnimationParameters* CExtBarButton::QueryAnimationParameters(int nKind)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    return pPM != nullptr ? pPM->GetAnimationParameters(nKind, this, this, 0) : nullptr;
}

// ---- text, icon, geometry -------------------------------------------------------------------

CExtCmdItem* CExtBarButton::FindCmdItem(bool bEffective)
{
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar))
        return nullptr;
    // Commands are stored per profile, and the profile is found through the bar's window. Without
    // a live bar or a profile the result is null, which callers must expect.
    LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(pBar->GetSafeHwnd());
    if (strProfile == nullptr)
        return nullptr;
    return g_CmdManager->FindCommand(strProfile, GetCmdID(bEffective));
}

int CExtBarButton::GetIndexInBar()
{
    CExtToolControlBar* pBar = GetBar();
    return pBar != nullptr ? pBar->FindButtonIndex(this) : -1;
}

CString CExtBarButton::GetText()
{
    if (IsSeparator())
        return CString();
    CExtCmdItem* pItem = FindCmdItem();
    if (m_pCmdNodeCustomized != nullptr) {
        CExtToolControlBar* pBar = GetBar();
        if (!BarButtonLiveWindow(pBar))
            return CString();
        // With a node its text is returned as it stands, possibly empty on purpose because the
        // icon is shown alone.
        return NodeTextInToolbar(m_pCmdNodeCustomized, pItem,
                                 g_CmdManager->ProfileNameForWindow(pBar->GetSafeHwnd()), m_nEffectiveCmdID);
    }
    if (pItem == nullptr)
        return CString();
    CString sText = pItem->m_sToolbarText;
    // A tab separates the caption from a shortcut hint: "Cut\tCtrl+X" gives "Cut". A text without
    // a tab is used whole.
    const int nTab = sText.Find('\t');
    if (nTab >= 0)
        sText = sText.Left(nTab);
    return sText;
}

CString ExtBarButtonTextEvenWithIcon(CExtBarButton* pButton)
{
    // The button's own text, unless its node's style leaves the text out for the icon.
    const CString sText = pButton->GetText();
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
    CExtToolControlBar* pBar = pButton->GetBar();
    // The second lookup is for one case: a node whose style hid the text behind its icon. A text
    // already found, a separator, a button without a node or a dead bar returns what GetText gave.
    if (!sText.IsEmpty() || pNode == nullptr || pButton->IsSeparator() || !BarButtonLiveWindow(pBar))
        return sText;
    return NodeTextInToolbar(pNode, pButton->FindCmdItem(), g_CmdManager->ProfileNameForWindow(pBar->GetSafeHwnd()),
                             pButton->GetCmdID(true), true);
}

CExtCmdIcon* CExtBarButton::GetIconPtr()
{
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar))
        return nullptr;
    LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(pBar->GetSafeHwnd());
    if (strProfile == nullptr || static_cast<int>(m_nEffectiveCmdID) <= 0)
        return nullptr;
    if (m_pCmdNodeCustomized != nullptr) {
        CExtCmdIcon* pIcon = NodeIconInToolbar(m_pCmdNodeCustomized, FindCmdItem(), strProfile, m_nEffectiveCmdID);
        // A node that shows no icon stays without one even when it takes over chosen commands, so
        // this test has to come before the one for flag 0x80.
        if (pIcon == nullptr)
            return nullptr;
        // A button that takes the chosen command shows that command's icon.
        if ((m_pCmdNodeCustomized->GetFlags() & 0x80) != 0)
            return g_CmdManager->GetCommandIcon(strProfile, m_nEffectiveCmdID);
        return pIcon;
    }
    // Unlike CommandIcon, this can return an icon that is empty. Callers that draw or measure test
    // IsEmpty as well as null.
    return g_CmdManager->GetCommandIcon(strProfile, m_nEffectiveCmdID);
}

CExtCmdIcon* CExtBarButton::GetIconPtrSafe()
{
    static CExtCmdIcon s_emptyIcon;
    CExtCmdIcon* pIcon = GetIconPtr();
    return pIcon != nullptr ? pIcon : &s_emptyIcon;
}

void CExtBarButton::SetRect(const RECT& rc)
{
    // Captured frames have the old size and place, so they are dropped before the new rectangle is
    // stored. A hosted window is moved last, because UpdateCtrl reads m_rcButton.
    ResetStateFrames();
    SetAnimationRect(rc);
    m_rcButton = rc;
    if (m_hWndCtrl != nullptr)
        UpdateCtrl();
}

bool CExtBarButton::IsRightToLeftBar()
{
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar))
        return false;
    if ((::GetWindowLongA(pBar->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
        return true;
    // A bar outside a dock bar also takes the direction of its parent window. For a docked bar its
    // own extended style decides alone.
    if (pBar->m_pDockBar == nullptr) {
        HWND hParent = ::GetParent(pBar->GetSafeHwnd());
        return hParent != nullptr && (::GetWindowLongA(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    }
    return false;
}

// The strip at the trailing edge. For a button from 0 to 50 and an arrow extent of 12 it runs from
// 38 to 50, or from 0 to 12 on a right-to-left bar. On a vertical bar with rotated layout it is
// the bottom 12 pixels.
CRect CExtBarButton::RectDropDown()
{
    CRect rc = m_rcButton;
    CExtToolControlBar* pBar = GetBar();
    const bool bVertBar = pBar != nullptr && pBar->IsDockedVertically();
    if (IsNoRotateVerticalLayout() || !bVertBar) {
        const int nExtent = GetDropDownArrowExtent(true);
        if (IsRightToLeftBar())
            rc.right = rc.left + nExtent;
        else
            rc.left = rc.right - nExtent;
    } else {
        rc.top = rc.bottom - GetDropDownArrowExtent(false);
    }
    return rc;
}

CRect CExtBarButton::RectWithoutDropDown()
{
    CRect rc = m_rcButton;
    if (IsSeparatedDropDown())
        rc.right = RectDropDown().left;
    return rc;
}

// ---- menus --------------------------------------------------------------------------------

void CExtBarButton::SetMenu(HMENU hMenu, bool bTopLevel, bool bOwn)
{
    if (m_hMenu != nullptr && (m_nFlags2 & 0x01) != 0 && ::IsMenu(m_hMenu))
        ::DestroyMenu(m_hMenu);
    m_hMenu = hMenu;
    if (hMenu == nullptr)
        return;
    CExtToolControlBar* pBar = GetBar();
    if (BarButtonLiveWindow(pBar)) {
        // The menu's commands are entered into the bar's profile, where FindCmdItem looks commands
        // up. Without a live bar this step is left out.
        if (LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(pBar->GetSafeHwnd()))
            g_CmdManager->ImportMenu(strProfile, hMenu);
    }
    m_nFlags1 = bTopLevel ? BYTE(m_nFlags1 | 0x80) : BYTE(m_nFlags1 & ~0x80);
    // A button with a menu has something to open, so an earlier disabled state is lifted.
    ModifyStyle(0, TBBS_DISABLED);
    // Stored last because this bit was needed above to decide about the old menu. From here on,
    // true means that the destructor or the next SetMenu destroys the handle.
    SetFlag2(0x01, bOwn);
}

void CExtBarButton::SetAppendMdiWindowsMenu(bool bSet)
{
    SetFlag2(0x02, bSet);
}

bool CExtBarButton::IsDropDownArrowVisible(bool bCustomizeMode)
{
    CExtToolControlBar* pBar = GetBar();
    // The button of a menu bar opens a menu but shows no arrow. CalculateLayout makes the same
    // exception, so no room is reserved for an arrow that is not painted.
    return pBar != nullptr && IsAbleToTrackMenu(bCustomizeMode) && !pBar->IsMenuTitleBar();
}

bool CExtBarButton::IsAbleToTrackMenu(bool bCustomizeMode)
{
    (void)bCustomizeMode;
    if (m_hMenu != nullptr || IsKindOf(RUNTIME_CLASS(CExtBarContentExpandButton)))
        return true;
    // A node counts as a menu when it carries flag 0x4 or has child nodes. The flag alone is
    // enough, so an empty node can still open a popup.
    return m_pCmdNodeCustomized != nullptr
        && ((m_pCmdNodeCustomized->GetFlags() & 0x4) != 0 || m_pCmdNodeCustomized->GetNodeCount() > 0);
}

int CExtBarButton::GetDropDownArrowExtent(bool bHorz)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr)
        return g_PaintManagerHolder->GetDefaultDropDownArrowExtent(this, bHorz);
    return pBar->GetDropDownArrowExtent(this, bHorz);
}

int CExtBarButton::PmGetDropDownWidth(bool bHorizontal)
{
    return g_PaintManagerHolder->GetDefaultDropDownArrowExtent(this, bHorizontal);
}

CWnd* CExtBarButton::PmGetBar() const
{
    return m_pBar;
}

int CExtBarButton::PmGetRibbonLayoutKind() const
{
    // Reading the level changes nothing; the level query is only not declared constant.
    return const_cast<CExtBarButton*>(this)->RibbonGetCurrentLevel(0);
}

bool CExtBarButton::PmIsBarCurrentButton() const
{
    // A negative index means that no button is current. It is ruled out first, since a button that
    // is not on the bar also has a negative index and would otherwise match it.
    if (m_pBar == nullptr || m_pBar->GetHoverButton() < 0)
        return false;
    return m_pBar->GetHoverButton() == const_cast<CExtBarButton*>(this)->GetIndexInBar();
}

bool CExtBarButton::PmIsBarMenuTrackingButton() const
{
    if (m_pBar == nullptr || m_pBar->GetMenuTrackingButton() < 0)
        return false;
    return m_pBar->GetMenuTrackingButton() == const_cast<CExtBarButton*>(this)->GetIndexInBar();
}

// ---- measuring ----------------------------------------------------------------------------

int CExtBarButton::GetTextAlignment(bool bHorz)
{
    (void)bHorz;
    if (m_nTextAlign >= 0)
        return m_nTextAlign;
    // In these values the two low bits place the content along the row and the bits of 0x1C across
    // it. 8 is the start of the row, centred across, and 9 is centred both ways.
    return GetText().IsEmpty() ? 9 : 8;
}

CRect CExtBarButton::GetTextMargins(bool bHorz) const
{
    (void)bHorz;
    const CRect& r = m_rcTextMargins;
    // One negative side makes the whole set count as unset: (-1, 5, 5, 5) gives 2 on each side.
    // Zero is a valid margin and is kept.
    if (r.left < 0 || r.top < 0 || r.right < 0 || r.bottom < 0)
        return CRect(2, 2, 2, 2);
    return r;
}

CRect CExtBarButton::GetIconMargins(bool bHorz) const
{
    (void)bHorz;
    const CRect& r = m_rcIconMargins;
    // Follows the same rule as the text margins, so a caller has to set all four sides to replace
    // the default.
    if (r.left < 0 || r.top < 0 || r.right < 0 || r.bottom < 0)
        return CRect(2, 2, 2, 2);
    return r;
}

// Works out the size in steps: icon, then text, then outer margins, then the paint manager's
// adjustment, and last the arrow and what the look adds. The result is returned and kept in
// m_sizeLayout. Paint uses the same margin getters, so a change to one side needs the other.
CSize CExtBarButton::CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorzArg)
{
    const bool bHorz = IsNoRotateVerticalLayout() || bHorzArg;
    CExtToolControlBar* pBar = GetBar();
    // A hosted window gives its own size.
    if (CWnd* pCtrl = GetCtrl()) {
        // In vertical layout a hosted window may be hidden. The button then falls through and is
        // measured by its icon and text instead.
        if (!(IsVertLayout() && !IsCtrlVisibleVertically())) {
            CRect rcWnd;
            pCtrl->GetWindowRect(&rcWnd);
            // The width is the window's own, but the height is at least the default: a box of 100
            // by 20 on a bar with default height 22 measures 100 by 22.
            m_sizeLayout = CSize(rcWnd.Width(), std::max<int>(rcWnd.Height(), sizeDefault.cy));
            return m_sizeLayout;
        }
    }
    CSize size = sizeDefault;
    if (IsSeparator()) {
        // A separator takes 6 pixels along the bar and keeps the default extent across it.
        if (bHorz)
            size.cx = 6;
        else
            size.cy = 6;
    } else {
        // A button of a customized node measures what the node shows even when its command
        // is not in the profile; without node and command there is nothing to show.
        if (m_pCmdNodeCustomized == nullptr && FindCmdItem() == nullptr) {
            // Leaves before arrow and extra size are added, so such a button keeps exactly the
            // default size.
            m_sizeLayout = size;
            return size;
        }
        CSize sizeContent(0, 0);
        CExtCmdIcon* pIcon = GetIconPtr();
        if (pIcon != nullptr && !pIcon->IsEmpty()) {
            CSize sizeIcon = pIcon->GetSize();
            if (IsLargeIcons()) {
                // Large icons are the normal ones doubled, 16 by 16 becoming 32 by 32. Paint
                // scales the image by the same factor, and the two must agree.
                sizeIcon.cx *= 2;
                sizeIcon.cy *= 2;
            }
            const CRect rcM = GetIconMargins(bHorz);
            // Margins are given for a horizontal button. On a vertical one left and right apply to
            // the height, and top and bottom to the width.
            if (bHorz)
                sizeContent = CSize(sizeIcon.cx + rcM.left + rcM.right, sizeIcon.cy + rcM.top + rcM.bottom);
            else
                sizeContent = CSize(sizeIcon.cx + rcM.top + rcM.bottom, sizeIcon.cy + rcM.left + rcM.right);
        }
        const CString sText = GetText();
        if (!sText.IsEmpty()) {
            HFONT hFont = pBar != nullptr ? pBar->GetBarFont(!bHorz, true, this) : nullptr;
            if (hFont == nullptr)
                hFont = g_PaintManagerHolder->GetTextFont(0);
            // The device context belongs to the caller, so the previous font is kept and selected
            // again after the text has been measured.
            HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
            RECT rcText = {0, 0, 0, 0};
            const int nWrap = GetTextWrapWidth(bHorz);
            UINT nFlags = DT_LEFT | DT_TOP;
            // A negative wrap width means one line of any length. Otherwise the width goes into
            // the rectangle first, where the word break takes its limit from.
            if (nWrap < 0) {
                nFlags |= DT_SINGLELINE;
            } else {
                rcText.right = nWrap;
                nFlags |= DT_WORDBREAK;
            }
            MeasureText(dc.GetSafeHdc(), sText, rcText, nFlags, bHorz ? 0 : 90);
            if (hOld != nullptr)
                ::SelectObject(dc.GetSafeHdc(), hOld);
            const CRect rcM = GetTextMargins(bHorz);
            int w = rcText.right - rcText.left, h = rcText.bottom - rcText.top;
            if (bHorz) {
                w += rcM.left + rcM.right;
                h += rcM.top + rcM.bottom;
            } else {
                w += rcM.top + rcM.bottom;
                h += rcM.left + rcM.right;
            }
            const int a = GetTextAlignment(bHorz);
            const bool bCentred = (a & 3) == 1;
            // For text centred both ways, such as alignment 9 (9 & 3 is 1 and 9 & 0x1C is 8), icon
            // and text add nothing. The size then comes from the default, the margins and the
            // additions below.
            if (bCentred && (a & 0x1C) == 8) {
                sizeContent = CSize(0, 0);
            } else if (bHorz) {
                // Text beside the icon adds width and takes the larger height; text centred along
                // the row is stacked and adds height. An icon of 20 by 20 with a text of 40 by 16
                // gives 60 by 20 or 40 by 36.
                if (!bCentred) {
                    sizeContent.cx += w;
                    sizeContent.cy = std::max<int>(sizeContent.cy, h);
                } else {
                    sizeContent.cx = std::max<int>(sizeContent.cx, w);
                    sizeContent.cy += h;
                }
            } else {
                if (!bCentred) {
                    sizeContent.cx = std::max<int>(sizeContent.cx, w);
                    sizeContent.cy += h;
                } else {
                    sizeContent.cx += w;
                    sizeContent.cy = std::max<int>(sizeContent.cy, h);
                }
            }
            // Captions on a menu bar get 10 more pixels along the bar. This sits inside the text
            // branch, so a button without text does not get them.
            if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CExtMenuControlBar))) {
                if (bHorz)
                    sizeContent.cx += 10;
                else
                    sizeContent.cy += 10;
            }
        }
        const CRect rcOuter = GetOuterMargins(bHorz);
        if (bHorz) {
            sizeContent.cx += rcOuter.left + rcOuter.right;
            sizeContent.cy += rcOuter.top + rcOuter.bottom;
        } else {
            sizeContent.cx += rcOuter.top + rcOuter.bottom;
            sizeContent.cy += rcOuter.left + rcOuter.right;
        }
        // The content can enlarge the button but not shrink it below the default, which keeps
        // small buttons in a row equally large.
        size.cx = std::max(size.cx, sizeContent.cx);
        size.cy = std::max(size.cy, sizeContent.cy);
        SIZE sizeAdjusted = size;
        g_PaintManagerHolder->AdjustBarButtonSize(this, sizeAdjusted);
        size = sizeAdjusted;
    }
    // Comes after the paint manager's adjustment, so the arrow's extent is added to the adjusted
    // size. Without a bar the arrow is counted as well.
    if (!IsSeparator() && IsAbleToTrackMenu(false) && (pBar == nullptr || !pBar->IsMenuTitleBar())) {
        if (bHorz)
            size.cx += GetDropDownArrowExtent(true);
        else
            size.cy += GetDropDownArrowExtent(false);
    }
    // What the look adds to every button.
    SIZE sizeExtra = {0, 0};
    g_PaintManagerHolder->GetBarButtonExtraSize(sizeExtra, this, 0);
    // Along the bar the extra is added, while across it is a minimum: 23 by 22 with an extra of 4
    // by 24 becomes 27 by 24 on a horizontal bar.
    if (bHorz) {
        size.cx += sizeExtra.cx;
        size.cy = std::max<int>(size.cy, sizeExtra.cy);
    } else {
        size.cy += sizeExtra.cy;
        size.cx = std::max<int>(size.cx, sizeExtra.cx);
    }
    m_sizeLayout = size;
    return size;
}

// ---- painting -----------------------------------------------------------------------------

CWnd* CExtBarButton::GetCmdTargetWnd()
{
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar))
        return nullptr;
    // The owner receives the commands when it has a live window, otherwise the bar's parent does.
    // The result can be null, so callers test it.
    CWnd* pOwner = pBar->GetOwner();
    if (BarButtonLiveWindow(pOwner))
        return pOwner;
    return pBar->GetParent();
}

bool CExtBarButton::IsHorizontalBarLayout()
{
    CExtToolControlBar* pBar = GetBar();
    // Without a bar, on a panel bar and for buttons that do not rotate, the layout counts as
    // horizontal even if the bar itself stands upright.
    if (pBar == nullptr || pBar->IsPanelBar() || IsNoRotateVerticalLayout())
        return true;
    return pBar->IsHorizontalBar();
}

bool CExtBarButton::IsPaintRequired(CDC& dc)
{
    // RectVisible tests against the clipping region, so buttons outside the part being repainted
    // cost no further work.
    return IsVisible() && (m_nStyle & TBBS_HIDDEN) == 0 && !m_rcButton.IsRectEmpty()
        && ::RectVisible(dc.GetSafeHdc(), &m_rcButton);
}

void CExtBarButton::PaintParentChain(CDC& dc)
{
    std::vector<CExtBarButton*> chain;
    for (CExtBarButton* p = m_pParentButton; p != nullptr; p = p->m_pParentButton)
        chain.push_back(p);
    // The chain was collected from the nearest parent outwards and is painted in reverse, so outer
    // buttons lie behind inner ones. Each is painted without its own parents and children;
    // otherwise the call would come back to this button.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Paint(dc, false, false, false);
}

void CExtBarButton::PaintChildren(CDC& dc, bool bNoNested)
{
    for (CExtBarButton* pChild : m_arrChildButtons)
        if (pChild != nullptr && pChild->IsVisible() && (pChild->m_nStyle & TBBS_HIDDEN) == 0)
            pChild->Paint(dc, false, !bNoNested, false);
}

COLORREF CExtBarButton::GetBarPaintColor(CDC& dc)
{
    CExtToolControlBar* pBar = GetBar();
    return pBar != nullptr ? pBar->GetButtonPaintColor(dc, this) : COLORREF(-1);
}

void CExtBarButton::Paint(CDC& dc, bool bPaintParents, bool bPaintChildren, bool bChildArg)
{
    if (!IsPaintRequired(dc))
        return;
    // While a change of look is blending, the blended frame is the button.
    if (PaintAnimationFrame(dc))
        return;
    if (bPaintParents)
        PaintParentChain(dc);
    // A visible hosted window draws itself. In vertical layout, when that window is hidden, the
    // button paints its icon and text in its place.
    if (GetCtrl() != nullptr && !(IsVertLayout() && !IsCtrlVisibleVertically()))
        return;
    CExtToolControlBar* pBar = GetBar();
    const bool bCustomize = pBar != nullptr && pBar->IsCustomizeMode();
    // In customize mode the button is a thing to select and drag, so it is shown enabled and
    // without pressed, hovered or indeterminate looks, whatever its real state.
    bool bPushed = IsPressedOrChecked() && !bCustomize;
    const bool bEnabled = !IsDisabled() || bCustomize;
    bool bHover = IsHover() && !bCustomize;
    if (!bCustomize && (pBar == nullptr || !pBar->IsHoverKeptDuringMenuTracking())) {
        // While a menu is open the hover look is suppressed, unless the bar asks to keep it.
        // Without a menu, a button being held down looks hovered even if its hover bit is not set.
        if (CExtToolControlBar::g_bMenuTracking || IsPopupMenuActive())
            bHover = false;
        else if (!bHover)
            bHover = IsPressedTracking();
    }
    const bool bIndeterminate = IsIndeterminate() && !bCustomize;
    CExtCmdIcon* pIcon = GetIconPtr();
    // The scaled copy lives here, outside the block, because pIcon points to it until the paint
    // manager has finished.
    CExtCmdIcon iconLarge;
    if (pIcon != nullptr && !pIcon->IsEmpty() && IsLargeIcons()) {
        CSize s = pIcon->GetSize();
        iconLarge.AssignScaledCopy(*pIcon, CSize(s.cx * 2, s.cy * 2));
        pIcon = &iconLarge;
    }
    const bool bHorz = IsHorizontalBarLayout();
    const CString sText = GetText();
    HFONT hFont = pBar != nullptr ? pBar->GetBarFont(!bHorz, false, this) : nullptr;
    // The background shows through unless the button is enabled and also hovered or pushed, so a
    // disabled button is transparent even when it is checked.
    const bool bTransparent = !(bEnabled && (bHover || bPushed));
    const bool bConstruction = (m_nFlags3 & 0x01) != 0;
    const bool bChecked = (m_nStyle & TBBS_CHECKED) != 0;
    PAINTPUSHBUTTONDATA data(this, m_rcButton, sText, pIcon, bHorz, true, bHover, bPushed,
                             bIndeterminate, bEnabled, bConstruction, false, false,
                             IsDropDownArrowVisible(false), bTransparent,
                             static_cast<UINT>(GetTextAlignment(bHorz)), hFont, nullptr);
    // The button is painted with the margins it was measured with: around the whole content,
    // around the icon and around the text, so that icon and text keep apart as measured.
    const CRect rcOuter = GetOuterMargins(bHorz), rcIconM = GetIconMargins(bHorz),
                rcTextM = GetTextMargins(bHorz);
    const RECT arrMargins[3] = {rcOuter, rcIconM, rcTextM};
    // The margins go into one flat array, four values a set: 0 to 3 the outer ones, 4 to 7 the
    // icon's, 8 to 11 the text's. The top margin of the icon, for instance, is at 1 * 4 + 1 = 5.
    for (int i = 0; i < 3; ++i) {
        data.m_arrReserved[i * 4 + 0] = arrMargins[i].left;
        data.m_arrReserved[i * 4 + 1] = arrMargins[i].top;
        data.m_arrReserved[i * 4 + 2] = arrMargins[i].right;
        data.m_arrReserved[i * 4 + 3] = arrMargins[i].bottom;
    }
    // The icon takes the button's icon alignment. Beside a caption an icon centred both ways
    // (the default, 9) would leave the caption no room at all: the icon keeps the start of
    // the row there, where the measured layout put it, still centred across (8).
    int nIconAlign = GetIconAlignment(bHorz);
    if (!sText.IsEmpty() && (nIconAlign & 0x03) == 1 && (nIconAlign & 0x1C) == 8)
        nIconAlign = 8;
    // Despite its name, this field carries the icon alignment to the paint manager.
    data.m_nFocusInset = nIconAlign;
    // Tells the paint manager to wrap the caption, under the same condition as in CalculateLayout;
    // otherwise text measured on several lines would be drawn on one.
    if (GetTextWrapWidth(bHorz) >= 0)
        data.m_nFlags |= 0x02;
    if (IsSeparatedDropDown()) {
        data.m_nStates2 |= 0x10;
        if (IsArrowPart())
            data.m_nStates2 |= 0x40;
        // The mouse over the arrow part of a split button.
        if (IsArrowPart() && IsHover() && !bCustomize)
            data.m_nStates2 |= 0x80;
    }
    if (bChecked)
        data.m_nStates |= 0x10;
    data.m_nExtra2 = static_cast<int>(GetBarPaintColor(dc));
    // The button whose menu is open gives way to the tip the menu shows: it paints as a plain,
    // transparent button while the tip is up.
    if (CExtToolControlBar::g_bMenuTracking && pBar != nullptr
        && pBar->GetMenuTrackingButton() >= 0 && pBar->GetMenuTrackingButton() == GetIndexInBar()
        && IsMenuSiteTipShown()) {
        // Has to follow the code that sets the state bits, because it takes back the checked bit
        // 0x10 among others.
        data.m_nStates &= static_cast<BYTE>(~(0x04 | 0x08 | 0x10 | 0x80));
        data.m_nStates2 |= 0x08;
    }
    g_PaintManagerHolder->PaintPushButton(dc, data);
    // Drawn after the button so that the selection frame lies on top of it.
    PaintCustomizeHighlight(dc);
    if (bPaintChildren)
        PaintChildren(dc, bChildArg);
}

void CExtBarButton::PaintCustomizeHighlight(CDC& dc)
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if (pSite == nullptr || !pSite->IsCustomizeMode() || m_pCmdNodeCustomized == nullptr
        || pSite->CustomizedNodeGet() != m_pCmdNodeCustomized)
        return;
    g_PaintManagerHolder->PaintCustomizeSelectionFrame(dc, m_rcButton);
}

// ---- input -------------------------------------------------------------------------------

bool CExtBarButton::CanHoverTrackMenu()
{
    CExtToolControlBar* pBar = GetBar();
    return pBar != nullptr && pBar->IsMenuHoverTrackingEnabled();
}

CExtPopupMenuWnd* CExtBarButton::InstantiatePopupMenu()
{
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar))
        return nullptr;
    // The caller owns the popup it gets here and has to delete it until it is handed over for
    // tracking.
    return FindCmdTargetUpChain(pBar->GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd), this);
}

UINT CExtBarButton::GetTrackPopupFlags()
{
    CExtToolControlBar* pBar = GetBar();
    UINT nFlags = 0;
    if (pBar == nullptr)
        return 4;
    if (pBar->AreKeyTipsShown())
        nFlags |= 0x10000000;
    // The low value depends on the side where the bar is docked: left 1, right 3, bottom 6. Bars
    // docked elsewhere, floating bars and a missing bar give 4.
    if (pBar->IsDockedAtLeft())
        nFlags |= 1;
    else if (pBar->IsDockedAtRight())
        nFlags |= 3;
    else if (pBar->IsDockedAtBottom())
        nFlags |= 6;
    else
        nFlags |= 4;
    if (CExtRibbonNode* pNode = GetRibbonNode())
        nFlags |= pNode->GetRibbonFlags();
    return nFlags;
}

// Opens the button's menu, or hands the request to a hosted window. The result is UINT(-1) on each
// path, so it does not tell whether a menu appeared.
UINT CExtBarButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation)
{
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar) || pBar->IsCustomizeMode())
        return UINT(-1);
    if (IsDisabled() && !CanStartMenuWhenDisabled())
        return UINT(-1);
    // A hosted window opens its own list or menu: it gets the button and bSelectAny in a message,
    // and no popup is created here.
    if (CWnd* pCtrl = GetCtrl()) {
        pCtrl->SendMessage(CExtToolControlBar::g_nMsgContinueTrackMenu,
                           reinterpret_cast<WPARAM>(this), bSelectAny ? 1 : 0);
        return UINT(-1);
    }
    if (!IsAbleToTrackMenu(false))
        return UINT(-1);
    const int nIndex = GetIndexInBar();
    // The menu of this button is already open; opening it again would close it and start over.
    if (CExtToolControlBar::g_bMenuTracking && pBar->GetMenuTrackingButton() == nIndex)
        return UINT(-1);
    // Saved because the cancelling below can change the static flag. The failing paths put it
    // back, and so does the normal path before tracking starts.
    const bool bSavedTracking = CExtToolControlBar::g_bMenuTracking;
    if (IsSeparatedDropDown())
        SetArrowPart(true);
    CExtToolControlBar::CancelAllTracking();
    if (pBar->IsFloating()) {
        if (CFrameWnd* pFrame = pBar->GetParentFrame())
            pFrame->BringWindowToTop();
    }
    CWnd* pTarget = GetCmdTargetWnd();
    CExtPopupMenuWnd* pPopup = InstantiatePopupMenu();
    // One of the two may exist without the other. Deleting a null popup does nothing, so both
    // cases share this exit.
    if (pPopup == nullptr || pTarget == nullptr) {
        delete pPopup;
        CExtToolControlBar::g_bMenuTracking = bSavedTracking;
        return UINT(-1);
    }
    UINT nFlags = GetTrackPopupFlags() | 0x800 | (IsRibbonPageButton() ? 0x100100 : 0x20);
    if (bForceNoAnimation)
        nFlags |= 0x8000;
    if (bSelectAny)
        nFlags |= 0x40;
    // The menu of the customized node, else the menu handle; the Window menu of an MDI frame
    // lists the frame's documents below.
    const HWND hTarget = pTarget->GetSafeHwnd();
    bool bFilled = pPopup->CreatePopupMenu(hTarget);
    if (bFilled) {
        // A node takes precedence over a menu handle. If both are present, the handle's items do
        // not appear.
        if (m_pCmdNodeCustomized != nullptr)
            bFilled = pPopup->UpdateFromCmdTarget(hTarget, m_pCmdNodeCustomized, true);
        else
            bFilled = pPopup->UpdateFromMenu(hTarget, m_hMenu, IsTopLevelMenu(), true, false);
    }
    // The popup has not been handed over yet, so it is deleted here. Once one of the tracking
    // calls below has it, this method must not.
    if (!bFilled) {
        delete pPopup;
        CExtToolControlBar::g_bMenuTracking = bSavedTracking;
        return UINT(-1);
    }
    pPopup->SetTrackFlags(nFlags);
    // The list of documents is added to a menu that is already filled, so this must stay after the
    // update from node or handle.
    if (IsAppendMdiWindowsMenu() && !pBar->IsCustomizeMode())
        pPopup->UpdateMdiWindowsMenu(pTarget);
    CExtToolControlBar::g_bMenuTracking = bSavedTracking;
    CRect rcScreen = m_rcButton;
    pBar->ClientToScreen(&rcScreen);
    CPoint ptScreen = point;
    pBar->ClientToScreen(&ptScreen);
    if (CExtToolControlBar::g_bMenuTrackingExpanded)
        nFlags |= 0x100;
    // In help mode a choice should ask for help rather than change the button, and a bar inside a
    // popup menu is already part of a tracked menu. Both use the ordinary tracking.
    if (IsAutoChangeID() && !AnyFrameInHelpMode(pBar) && DYNAMIC_DOWNCAST(CExtPopupMenuWnd, pBar->GetParent()) == nullptr) {
        TrackAutoChangeMenu(this, pPopup, nFlags, ptScreen, rcScreen);
        return UINT(-1);
    }
    TrackBarMenu(pPopup, nFlags, ptScreen, rcScreen, false);
    return UINT(-1);
}

// Prepares the bar for a popup that the caller builds itself. The saved flag is written before the
// first test, so it is valid on a false result too. After true, other menus have been cancelled
// and the caller goes on to TrackOwnPopup.
bool CExtBarButton::BeginOwnPopup(bool& bSavedTracking)
{
    bSavedTracking = CExtToolControlBar::g_bMenuTracking;
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar) || pBar->IsCustomizeMode() || IsDisabled())
        return false;
    const int nIndex = GetIndexInBar();
    if (CExtToolControlBar::g_bMenuTracking && pBar->GetMenuTrackingButton() == nIndex)
        return false;
    CExtToolControlBar::CancelAllTracking();
    if (pBar->IsFloating())
        if (CFrameWnd* pFrame = pBar->GetParentFrame())
            pFrame->BringWindowToTop();
    return true;
}

// Shows a popup the caller has filled, with the same flags as OnTrackPopup. The bar is used
// without a test, so call it after BeginOwnPopup has returned true and while the bar is still
// alive. The popup is handed over with the call.
void CExtBarButton::TrackOwnPopup(CExtPopupMenuWnd* pPopup, CPoint point, bool bSelectAny, bool bForceNoAnimation)
{
    CExtToolControlBar* pBar = GetBar();
    CRect rcScreen = m_rcButton;
    pBar->ClientToScreen(&rcScreen);
    CPoint ptScreen = point;
    pBar->ClientToScreen(&ptScreen);
    UINT nFlags = GetTrackPopupFlags() | 0x800 | (IsRibbonPageButton() ? 0x100100 : 0x20);
    if (bSelectAny)
        nFlags |= 0x40;
    if (CExtToolControlBar::g_bMenuTrackingExpanded)
        nFlags |= 0x100;
    if (bForceNoAnimation)
        nFlags |= 0x8000;
    if (IsSeparatedDropDown())
        SetArrowPart(true);
    TrackBarMenu(pPopup, nFlags, ptScreen, rcScreen, false);
}

void CExtBarButton::TrackBarMenu(CExtPopupMenuWnd* pPopup, UINT nFlags, CPoint ptScreen,
                                 const CRect& rcScreen, bool bDeepReceiver)
{
    CExtToolControlBar* pBar = GetBar();
    const int nIndex = GetIndexInBar();
    pBar->SetHoverButton(nIndex);
    HWND hBar = pBar->GetSafeHwnd();
    pPopup->SetCmdReceiverToItems(hBar, bDeepReceiver);
    // Set before the menu is opened, so that code running during the call can already tell which
    // button the menu belongs to.
    CExtToolControlBar::g_pTrackingMenuTBB = this;
    // The menu shows the button in its part that joins the button.
    if (!pPopup->TrackPopupMenu(nFlags, ptScreen.x, ptScreen.y, &rcScreen, pBar,
                                reinterpret_cast<LPVOID>(&PaintTrackedButtonOnMenu), nullptr,
                                true)) {
        // The popup did not open: it is disposed of here and the tracking state is reset, so the
        // caller has nothing to clean up.
        ExtDeleteUntrackedMenu(pPopup);
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
        CExtToolControlBar::CancelAllTracking();
        return;
    }
    // The bar's window may have gone during the call, so the copied handle is tested before pBar
    // is used. The hover button is set again because opening the menu can have changed it.
    if (::IsWindow(hBar)) {
        CExtToolControlBar::g_bMenuTracking = true;
        pBar->SetHoverButton(nIndex);
    }
}

void CExtBarButton::OnHover(CPoint point, bool bEnter, bool& bSuppressTips)
{
    bSuppressTips = false;
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar) || pBar->IsCustomizeMode())
        return;
    HWND hBar = pBar->GetSafeHwnd();
    if (!bEnter) {
        // While the button's menu is open, the arrow part stays marked even though the mouse has
        // left.
        if (!IsPopupMenuActive())
            SetArrowPart(false);
        ShowStatusPrompt(pBar, AFX_IDS_IDLEMESSAGE);
        // The capture is given up just when the bar holds it and no button is pressed; a press in
        // progress needs it to see the release.
        if (::GetCapture() == hBar && pBar->GetPressedButton() < 0)
            ::ReleaseCapture();
        return;
    }
    // Parents light up together with the child, each redrawn without an immediate update so that
    // the paints can be combined.
    for (CExtBarButton* p = this; p != nullptr; p = p->m_pParentButton) {
        p->SetHover(true);
        p->RedrawButton(false);
    }
    if (!IsPopupMenuActive())
        SetArrowPart(IsSeparatedDropDown() && RectDropDown().PtInRect(point));
    if (!CExtToolControlBar::g_bMenuTracking) {
        UINT nPrompt = m_nEffectiveCmdID;
        // Buttons without a command of their own, such as titles on a menu bar, show the idle
        // message instead of a prompt.
        if (pBar->IsMenuTitleBar() || IsKindOf(RUNTIME_CLASS(CExtBarContentExpandButton))
            || static_cast<int>(m_nCmdID) <= 0)
            nPrompt = AFX_IDS_IDLEMESSAGE;
        ShowStatusPrompt(pBar, nPrompt);
    } else if (CanHoverTrackMenu()) {
        OnTrackPopup(point, false, false);
    } else {
        return;
    }
    // Opening a menu can destroy the bar's window, so the handle is checked before the capture is
    // touched.
    if (!::IsWindow(hBar))
        return;
    CWnd* pCtrl = GetCtrl();
    if (pCtrl == nullptr || !pCtrl->IsWindowVisible()) {
        // With the capture the bar still gets mouse messages when the pointer leaves it. It is not
        // taken from a visible hosted window or while this button's popup is open, as both need
        // the mouse themselves.
        if (::GetCapture() != hBar && !IsPopupMenuActive())
            ::SetCapture(hBar);
    }
}

void CExtBarButton::OnClick(CPoint point, bool bDown)
{
    CExtToolControlBar* pBar = GetBar();
    // The bar sees the click first and can consume it by returning true. In customize mode a click
    // does not operate the button.
    if (pBar == nullptr || pBar->OnButtonClick(this, point, bDown) || pBar->IsCustomizeMode())
        return;
    const bool bInArrow = IsSeparatedDropDown() && RectDropDown().PtInRect(point);
    // A disabled button ignores the mouse, except for the arrow part of a split button that may
    // open its menu when disabled.
    if (IsDisabled() && !(CanStartMenuWhenDisabled() && bInArrow))
        return;
    if (bDown) {
        // Must be read before the cancelling in the next line, which can reset the static pointer;
        // the second press on a button would then reopen its menu instead of closing it.
        const bool bClosing = CExtToolControlBar::g_pTrackingMenuTBB == this && IsPopupMenuActive();
        CExtToolControlBar::CancelAllTracking();
        SetArrowPart(false);
        bool bPlainClick;
        // A split button opens its menu from the arrow alone, and the rest acts as a plain button.
        // A button that is not split is plain just when it has no menu.
        if (IsSeparatedDropDown()) {
            SetArrowPart(bInArrow);
            bPlainClick = !bInArrow;
        } else {
            bPlainClick = !IsAbleToTrackMenu(false);
        }
        // A plain press shows the command's prompt and nothing more. The command is delivered on
        // release, so the user can still move away.
        if (bPlainClick) {
            ShowStatusPrompt(pBar, m_nCmdID);
            return;
        }
        if (CExtToolControlBar::g_bMenuTracking && pBar->GetMenuTrackingButton() == GetIndexInBar())
            return;
        CExtToolControlBar::g_bMenuTrackingExpanded = false;
        if (bClosing) {
            CExtPopupMenuSite::CloseActiveMenu();
            CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
        } else {
            OnTrackPopup(point, false, false);
        }
        return;
    }
    ShowStatusPrompt(pBar, AFX_IDS_IDLEMESSAGE);
    const bool bWasArrow = IsArrowPart() && bInArrow;
    SetArrowPart(false);
    // The menu was already handled on the press, so the release must not deliver a command as
    // well.
    if (IsAbleToTrackMenu(false) && !IsSeparatedDropDown())
        return;
    if (bWasArrow || bInArrow)
        return;
    CWnd* pCtrl = GetCtrl();
    if (pCtrl != nullptr && pCtrl->IsWindowVisible()) {
        // The bar would otherwise keep the mouse while the user works in the hosted window, so the
        // capture is ended with WM_CANCELMODE.
        if (::GetCapture() == pBar->GetSafeHwnd())
            pBar->SendMessage(WM_CANCELMODE);
        return;
    }
    OnDeliverCmd();
}

bool CExtBarButton::OnRClick(CPoint point, bool bDown)
{
    CExtToolControlBar* pBar = GetBar();
    return pBar != nullptr && pBar->OnButtonRClick(this, point, bDown);
}

bool CExtBarButton::OnDblClick(CPoint point)
{
    // The first click of the pair may have opened the menu; it is closed before the bar handles
    // the double click.
    if (CExtToolControlBar::g_pTrackingMenuTBB == this) {
        CExtPopupMenuSite::CloseActiveMenu();
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
    }
    CExtToolControlBar* pBar = GetBar();
    return pBar != nullptr && pBar->OnButtonDblClick(this, point);
}

// The bar has two chances to step in: the first hook can cancel the command, and the second can
// carry it out itself. If neither returns true, the command item sends the message to the bar's
// owner or parent.
void CExtBarButton::OnDeliverCmd()
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->OnBeforeButtonCmd(this))
        return;
    // The command may change the bar or close its window: no change of look runs on.
    pBar->FinishButtonAnimations();
    if (pBar->OnDeliverButtonCmd(this))
        return;
    // Tested again because the hooks have run code that may have closed the bar. Ids that are zero
    // or negative as signed numbers are not sent.
    if (static_cast<int>(m_nCmdID) <= 0 || !BarButtonLiveWindow(pBar))
        return;
    CExtCmdItem* pItem = FindCmdItem();
    if (pItem == nullptr)
        return;
    CWnd* pTarget = GetCmdTargetWnd();
    if (!BarButtonLiveWindow(pTarget))
        return;
    // The command item sends WM_COMMAND, or WM_SYSCOMMAND with the cursor for window
    // commands.
    pItem->Deliver(pTarget->GetSafeHwnd(), true);
}

// Returns the effective id when there is a tip to show, else -1. Text put into pTI is allocated
// with malloc because MFC frees it with free; another allocator would break that.
INT_PTR CExtBarButton::OnToolHitTest(CPoint point, TOOLINFO* pTI)
{
    if (!IsDisplayScreenTips())
        return -1;
    if (IsSeparatedDropDown()) {
        SetArrowPart(RectDropDown().PtInRect(point));
        // The bar keeps a copy of the arrow state in bit 0x01 of its flags, so it can tell which
        // half of a split button the tip belongs to.
        if (CExtToolControlBar* pBar = GetBar())
            pBar->m_nNavFlags = IsArrowPart() ? BYTE(pBar->m_nNavFlags | 0x01)
                                              : BYTE(pBar->m_nNavFlags & ~0x01);
    }
    // A node with a screen tip for the part under the point: the bar shows that tip itself
    // (the tool's text is the marker that tells it so).
    if (m_pCmdNodeBasic != nullptr) {
        const bool bArrow = IsSeparatedDropDown() && IsArrowPart();
        // The argument selects the part: true asks for the tip of the main area and false for that
        // of the arrow.
        const CExtCustomizeCmdScreenTip* pTip = m_pCmdNodeBasic->CmdScreenTipFindForDisplaying(!bArrow);
        if (pTip != nullptr && !pTip->IsEmpty()) {
            if (pTI == nullptr)
                return static_cast<INT_PTR>(m_nEffectiveCmdID);
            // The tip's area is the part under the mouse, not the whole button, so moving between
            // the two halves counts as a change of tool.
            pTI->rect = bArrow ? RectDropDown() : RectWithoutDropDown();
            pTI->uId = m_nEffectiveCmdID;
            pTI->hwnd = GetBar()->GetSafeHwnd();
            static const char s_szMarker[] = "ScreenTip";
            char* pText = static_cast<char*>(::malloc(sizeof(s_szMarker)));
            if (pText != nullptr)
                ::memcpy(pText, s_szMarker, sizeof(s_szMarker));
            // If no memory is available, the text callback value stands in, which is not a pointer
            // that would be freed.
            pTI->lpszText = pText != nullptr ? pText : LPSTR_TEXTCALLBACKA;
            return static_cast<INT_PTR>(m_nEffectiveCmdID);
        }
    }
    CExtCmdItem* pItem = FindCmdItem();
    if (pItem == nullptr || pItem->m_sTipTool.IsEmpty())
        return -1;
    if (pTI == nullptr)
        return static_cast<INT_PTR>(m_nEffectiveCmdID);
    CString sTip = pItem->m_sTipTool;
    // A command with tip "Save" and accelerator "Ctrl+S" shows "Save (Ctrl+S)". The addition
    // depends on the bar's setting for shortcut keys.
    if (IsDisplayShortcutKeysOnScreenTips() && !pItem->m_sAccelText.IsEmpty())
        sTip += " (" + pItem->m_sAccelText + ")";
    pTI->rect = m_rcButton;
    pTI->uId = m_nEffectiveCmdID;
    pTI->hwnd = GetBar()->GetSafeHwnd();
    const size_t nLen = static_cast<size_t>(sTip.GetLength());
    // The extra byte is for the terminating zero, which the copy below includes.
    char* pText = static_cast<char*>(::malloc(nLen + 1));
    if (pText == nullptr) {
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    } else {
        ::memcpy(pText, static_cast<LPCSTR>(sTip), nLen + 1);
        pTI->lpszText = pText;
    }
    return static_cast<INT_PTR>(m_nEffectiveCmdID);
}

int CExtBarButton::OnHelpHitTest(CPoint point)
{
    if (IsSeparator())
        return -1;
    CExtToolControlBar* pBar = GetBar();
    if (IsAbleToTrackMenu(false)) {
        CFrameWnd* pFrame = pBar != nullptr ? pBar->GetDockingFrame() : nullptr;
        // Outside help mode a button with a menu answers -3 and opens nothing. In help mode the
        // menu is opened and the command picked from it is returned.
        if (pFrame == nullptr || !pFrame->m_bHelpMode)
            return -3;
        OnTrackPopup(point, false, false);
        return CExtToolControlBar::PickHelpCommand(pBar);
    }
    // Help is looked up for the base command, not for the one an auto-change button currently
    // shows.
    CExtCmdItem* pItem = FindCmdItem(false);
    return pItem != nullptr ? static_cast<int>(m_nCmdID) : -1;
}

void CExtBarButton::OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr)
        return;
    if (pTarget == nullptr)
        pTarget = pBar->GetOwner();
    if (pTarget == nullptr || IsSeparator())
        return;
    // A menu bar's drop-down buttons (from a menu or from a node) have no command to update.
    if (pBar->IsMenuTitleBar() && IsAbleToTrackMenu(false))
        return;
    // The site's own commands and the nodes that take no updates keep their state.
    if (CExtCustomizeSite* pSite = GetCustomizeSite()) {
        if (m_pCmdNodeCustomized != nullptr && (m_pCmdNodeCustomized->GetFlags() & 0x8) != 0)
            return;
        if (pSite->IsSiteCommand(m_nCmdID))
            return;
    }
    CExtToolControlBar::CExtToolControlBarCmdUI state;
    state.m_pOther = pBar;
    state.m_nIndex = static_cast<UINT>(nIndex);
    state.m_nIndexMax = static_cast<UINT>(pBar->GetButtonsCount());
    // The effective id is used, so the handler of the command last chosen decides about the state,
    // not that of the base command.
    state.m_nID = m_nEffectiveCmdID;
    state.DoUpdate(pTarget, bDisableIfNoHandler);
}

void CExtBarButton::RedrawButton(bool bUpdateNow)
{
    CExtToolControlBar* pBar = GetBar();
    if (!BarButtonLiveWindow(pBar) || !IsVisible() || (m_nStyle & TBBS_HIDDEN) != 0)
        return;
    const int nIndex = GetIndexInBar();
    // A button with a place in the bar is invalidated through its index. Others, such as child
    // buttons, have none and fall back to their own rectangle.
    if (nIndex >= 0)
        pBar->InvalidateButton(nIndex);
    else if (!IsInvalidateSuppressed() && !m_rcButton.IsRectEmpty())
        pBar->InvalidateRect(&m_rcButton, TRUE);
    if (bUpdateNow)
        pBar->UpdateWindow();
}

// ---- child buttons -----------------------------------------------------------------------

bool CExtBarButton::IsAncestorOf(const CExtBarButton* pButton, bool bDirectOnly) const
{
    if (pButton == nullptr)
        return false;
    for (const CExtBarButton* p = pButton->m_pParentButton; p != nullptr; p = p->m_pParentButton) {
        // The test comes before the one for bDirectOnly, so the direct parent is still found and
        // the walk ends after it. A button is not its own ancestor.
        if (p == this)
            return true;
        if (bDirectOnly)
            return false;
    }
    return false;
}

CExtBarButton* CExtBarButton::GetChildButton(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetChildButtonCount())
        return nullptr;
    // The slot itself can hold null, because SetChildButton accepts it; a null result therefore
    // does not prove that the index was out of range.
    return m_arrChildButtons[static_cast<size_t>(nIndex)];
}

bool CExtBarButton::SetChildButton(int nIndex, CExtBarButton* pButton)
{
    // The parent link is cleared before the index is checked, so after a failed call the button
    // has no parent. The button formerly in the slot is not deleted, so fetch it first if it has
    // to be freed.
    if (pButton != nullptr)
        pButton->m_pParentButton = nullptr;
    if (nIndex < 0 || nIndex >= GetChildButtonCount())
        return false;
    m_arrChildButtons[static_cast<size_t>(nIndex)] = pButton;
    if (pButton != nullptr)
        pButton->m_pParentButton = this;
    return true;
}

void CExtBarButton::InsertChildButton(int nIndex, CExtBarButton* pButton)
{
    if (pButton == nullptr)
        return;
    pButton->m_pParentButton = nullptr;
    // An index outside the list means the end: with three children, -1 and 7 both insert at 3.
    // From then on the parent deletes the button in its destructor unless it is removed first.
    if (nIndex < 0 || nIndex > GetChildButtonCount())
        nIndex = GetChildButtonCount();
    m_arrChildButtons.insert(m_arrChildButtons.begin() + nIndex, pButton);
    pButton->m_pParentButton = this;
}

int CExtBarButton::RemoveChildButtons(int nIndex, int nCount, bool bDelete)
{
    const int nSize = GetChildButtonCount();
    if (nCount == 0 || nIndex < 0 || nIndex >= nSize)
        return 0;
    // A negative count means up to the end, and one that is too large is cut: with five children,
    // index 3 and count 4 remove two. The return value is the count after this correction.
    if (nCount < 0 || nIndex + nCount > nSize)
        nCount = nSize - nIndex;
    std::vector<CExtBarButton*> removed(m_arrChildButtons.begin() + nIndex,
                                        m_arrChildButtons.begin() + nIndex + nCount);
    // The entries leave the list before any button is deleted, so code that runs during a deletion
    // does not find pointers to buttons already freed.
    m_arrChildButtons.erase(m_arrChildButtons.begin() + nIndex,
                            m_arrChildButtons.begin() + nIndex + nCount);
    for (CExtBarButton* p : removed) {
        if (p == nullptr)
            continue;
        p->m_pParentButton = nullptr;
        if (bDelete)
            delete p;
    }
    return nCount;
}

int CExtBarButton::FindChildButton(const CExtBarButton* pButton) const
{
    for (int i = 0; i < GetChildButtonCount(); ++i)
        if (m_arrChildButtons[static_cast<size_t>(i)] == pButton)
            return i;
    return -1;
}

// ---- hosted window ------------------------------------------------------------------------

void CExtBarButton::UpdateCtrl()
{
    CExtToolControlBar* pBar = GetBar();
    // Called from many setters, so it has to put up with early states: no hosted window, no live
    // bar, or a bar that does not report the button as ready.
    if (m_hWndCtrl == nullptr || !BarButtonLiveWindow(pBar) || !IsReady())
        return;
    CWnd* pCtrl = GetCtrl();
    if (pCtrl == nullptr)
        return;
    const bool bShow = IsVisible() && (m_nStyle & TBBS_HIDDEN) == 0
        && !(IsVertLayout() && !IsCtrlVisibleVertically());
    HWND hCtrl = pCtrl->GetSafeHwnd();
    if (bShow) {
        CRect rcWnd;
        ::GetWindowRect(hCtrl, &rcWnd);
        ::MapWindowPoints(nullptr, pBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcWnd), 2);
        // The window keeps its own size and is centred across the bar. A box 22 high in a button
        // 30 high moves down by (30 - 22) / 2 = 4. In vertical layout the widths are used instead.
        CRect rcNew(m_rcButton.TopLeft(), rcWnd.Size());
        if (IsVertLayout())
            rcNew.OffsetRect((m_rcButton.Width() - rcWnd.Width()) / 2, 0);
        else
            rcNew.OffsetRect(0, (m_rcButton.Height() - rcWnd.Height()) / 2);
        if (rcNew != rcWnd)
            ::SetWindowPos(hCtrl, nullptr, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    ::ShowWindow(hCtrl, bShow ? SW_SHOW : SW_HIDE);
    ::EnableWindow(hCtrl, IsDisabled() ? FALSE : TRUE);
    if (pCtrl->IsKindOf(RUNTIME_CLASS(CButton))) {
        // These are the values of BM_SETCHECK: 1 checked, 2 indeterminate, 0 unchecked. Pressed or
        // checked wins over indeterminate.
        const WPARAM nCheck = IsPressedOrChecked() ? 1 : (IsIndeterminate() ? 2 : 0);
        ::SendMessageA(hCtrl, BM_SETCHECK, nCheck, 0);
    }
}

// Adds the button to a menu, as a submenu, a separator or a plain item. Returns false if nothing
// was inserted, and a submenu built for it has then been deleted.
bool CExtBarButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return false;
    // A hosted window is asked first and can insert an item of its own, which a nonzero answer
    // confirms. On zero the button is inserted like any other.
    if (CWnd* pCtrl = GetCtrl()) {
        if (pCtrl->SendMessage(CExtControlBar::g_nMsgPutToPopupMenu,
                               reinterpret_cast<WPARAM>(pPopup), 0) != 0)
            return true;
    }
    CExtCmdItem* pItem = FindCmdItem(false);
    CExtCustomizeCmdTreeNode* pNode = m_pCmdNodeCustomized;
    if (IsAbleToTrackMenu(false)) {
        CString sText;
        if (pItem != nullptr)
            sText = !pItem->m_sToolbarText.IsEmpty() ? pItem->m_sToolbarText : pItem->m_sMenuText;
        if (pNode != nullptr && !pNode->GetTextInMenu().IsEmpty())
            sText = pNode->GetTextInMenu();
        CExtPopupMenuWnd* pChild = new CExtPopupMenuWnd;
        CWnd* pTarget = GetCmdTargetWnd();
        bool bFilled = pTarget != nullptr && pChild->CreatePopupMenu(pTarget->GetSafeHwnd());
        if (bFilled)
            bFilled = pNode != nullptr
                ? pChild->UpdateFromCmdTarget(pTarget->GetSafeHwnd(), pNode, false)
                : pChild->UpdateFromMenu(pTarget->GetSafeHwnd(), m_hMenu, IsTopLevelMenu(), true, false);
        if (!bFilled) {
            delete pChild;
            return false;
        }
        if (!pPopup->ItemInsertPopup(pChild, -1, sText, GetIconPtrSafe())) {
            // The child menu is owned here until the insertion succeeds. After that it belongs to
            // the parent menu and must not be deleted.
            delete pChild;
            return false;
        }
        // The item was inserted at position -1, the end of the list, so it is the last one. The
        // reference must be used before further items are added.
        CExtPopupMenuWnd::MENUITEMDATA& itemMenu = pPopup->ItemGetInfo(pPopup->ItemGetCount() - 1);
        itemMenu.m_pCmdNode = pNode;
        // In a list of tool-bar items (the chevron's) it is one of them.
        if ((pPopup->GetTrackFlags() & 0x10000) != 0)
            itemMenu.m_bRowCell = true;
        return true;
    }
    if (IsSeparator())
        return pPopup->ItemInsert(0, -1);
    bool bInserted;
    if ((pPopup->GetTrackFlags() & 0x10000) != 0) {
        // The chevron's list: the button as it shows on the bar.
        CString sText = GetText();
        CWnd* pTarget = GetCmdTargetWnd();
        // Uses the effective id, so an auto-change button appears with its last choice. A null
        // text instead of an empty one lets the call tell that no caption was given.
        bInserted = pPopup->ItemInsert(m_nEffectiveCmdID, -1, sText.IsEmpty() ? nullptr : static_cast<LPCSTR>(sText),
                                       GetIconPtrSafe(), pTarget != nullptr ? pTarget->GetSafeHwnd() : nullptr);
        if (bInserted) {
            CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(pPopup->ItemGetCount() - 1);
            // The state is copied once at insertion, so the item shows how the button stood when
            // the list was built.
            item.m_bChecked = (m_nStyle & TBBS_CHECKED) != 0;
            item.m_bEnabled = IsNotDisabled();
            item.m_bRowCell = true;
            if (CExtCmdItem* pEffective = FindCmdItem(true))
                if (!pEffective->m_sTipTool.IsEmpty())
                    item.m_sStatusTip = pEffective->m_sTipTool;
        }
    } else {
        bInserted = pPopup->ItemInsert(m_nEffectiveCmdID, -1);
    }
    if (!bInserted)
        return false;
    if (pNode != nullptr) {
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(pPopup->ItemGetCount() - 1);
        item.m_pCmdNode = pNode;
        // A text from the node replaces the one set at insertion, also in the chevron's list, so
        // an icon-only button gets a readable caption. An empty result leaves the item's text
        // alone.
        const CString sMenuText = NodeTextInMenu(pNode, pItem);
        if (!sMenuText.IsEmpty())
            item.m_sText = sMenuText;
    }
    return true;
}
