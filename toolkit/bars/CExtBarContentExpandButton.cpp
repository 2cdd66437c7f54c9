/*
 * The chevron builds a popup menu from m_arrHiddenButtons and paints itself as active while there
 * is something for it to open. A press arrives in OnClick, which either closes the menu already
 * tracked for this button or calls OnTrackPopup; that fills a new menu and hands it to
 * TrackBarMenu. Bit 0 of the bar's m_nToolBarFlags keeps the button usable with an empty list and
 * adds the panels item. The tracking state lives in static members of CExtToolControlBar, shared
 * with the other buttons. OnTrackPopup returns UINT(-1) on every path, so its result does not tell
 * whether a menu opened.
 */
#include "CExtBarContentExpandButton.h"
#include "CExtToolControlBar.h"
#include "CExtControlBar.h"
#include "ExtToolBarCustomize.h"

#include "CExtCustomizeSite.h"
#include "CExtPopupMenuWnd.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"

#include <cstring>

// Dynamic creation uses the constructor without arguments, which leaves the bar null, so the
// methods have to cope with GetBar() returning null.
IMPLEMENT_DYNCREATE(CExtBarContentExpandButton, CExtBarButton)

namespace {

// "&Show/hide panels" with the frame's bars to show or hide, unless the frame builds the
// item itself (event 13) or has nothing to offer.
void AppendPanelsItem(CExtPopupMenuWnd* pPopup, CExtToolControlBar* pBar, CExtBarContentExpandButton* pChevron)
{
    CFrameWnd* pFrame = pBar != nullptr ? pBar->GetDockingFrame() : nullptr;
    if (pFrame == nullptr)
        return;
    CString sText;
    {
        CExtLocalResourceHelper rh;
        if (!g_ResourceManager->LoadStringDefault(sText, 30009) || sText.IsEmpty())
            sText = "&Show/hide panels";
    }
    // One data object serves two notifications: Notify(false) before the item is built, where true
    // means a handler took over, and Notify(true) afterwards in either case.
    CExtControlBar::POPUP_MENU_EVENT_DATA data(13, pPopup, pBar, CPoint(-1, -1), WM_NCLBUTTONDOWN, pChevron);
    if (!data.Notify(false)) {
        // The count before the insertion serves as the new item's index, which relies on position
        // -1 appending: with 3 items present the new one is item 3.
        const int nPos = pPopup->ItemGetCount();
        if (pPopup->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, sText)) {
            ExtMarkMenuRowItem(pPopup, nPos);
            CExtPopupMenuWnd* pChild = pPopup->ItemGetPopup(nPos);
            // A frame without bars to offer gets no empty sub-menu.
            if (pChild == nullptr
                || !CExtControlBar::TrackBarContextMenu(pFrame, pChild, 14, pBar, WM_NCLBUTTONDOWN, pChevron)
                || pChild->ItemGetCount() == 0)
                pPopup->ItemRemove(nPos);
        }
    }
    data.Notify(true);
}

} // namespace

CExtBarContentExpandButton::CExtBarContentExpandButton(CExtToolControlBar* pBar)
    : CExtBarButton(pBar, 0, 0)
{
    // UINT(-66) is 0xFFFFFFBE, far above the 16-bit range of ordinary command ids.
    SetCmdID(UINT(-66), false, false);
    EnableAnimation(false);
}

CExtBarContentExpandButton::~CExtBarContentExpandButton() = default;

CString CExtBarContentExpandButton::GetTipText()
{
    CString sText;
    if (!g_ResourceManager->LoadStringDefault(sText, 30045) || sText.IsEmpty())
        sText = "Where are buttons?";
    return sText;
}

CSize CExtBarContentExpandButton::CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz)
{
    // The look's own chevron, else a narrow strip across the bar.
    SIZE size = {0, 0};
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        if (pPM->MeasureToolbarExpandButton(size, sizeDefault, dc, bHorz, this, 0)) {
            m_sizeLayout = size;
            return m_sizeLayout;
        }
    // With a default size of 23 x 22 the strip is 11 x 22 on a horizontal bar and 23 x 11 on a
    // vertical one.
    m_sizeLayout = bHorz ? CSize(11, sizeDefault.cy) : CSize(sizeDefault.cx, 11);
    return m_sizeLayout;
}

void CExtBarContentExpandButton::Paint(CDC& dc, bool bPaintParents, bool bPaintChildren,
                                       bool bChildArg)
{
    if (!IsPaintRequired(dc))
        return;
    if (PaintAnimationFrame(dc))
        return;
    if (bPaintParents)
        PaintParentChain(dc);
    CExtToolControlBar* pBar = GetBar();
    // Customize mode paints a disabled button as enabled, yet suppresses its pressed and hover
    // looks.
    const bool bCustomize = pBar != nullptr && pBar->IsCustomizeMode();
    const bool bEnabled = !IsDisabled() || bCustomize;
    const bool bActive = (pBar != nullptr && (pBar->m_nToolBarFlags & 0x01) != 0)
        || !m_arrHiddenButtons.empty();
    bool bPressed = false, bHover = false;
    if (bActive) {
        bPressed = bEnabled && IsPressedOrChecked() && !bCustomize;
        bHover = bEnabled && !bCustomize && IsHover() && !CExtToolControlBar::g_bMenuTracking
            && !IsPopupMenuActive();
    }
    g_PaintManagerHolder->PaintToolbarExpandButton(dc, m_rcButton, IsHorizontalBarLayout(),
                                                   m_arrHiddenButtons.empty(),
                                                   bEnabled && bActive, bPressed, bHover, this, 0,
                                                   0);
    if (bPaintChildren)
        PaintChildren(dc, bChildArg);
}

UINT CExtBarContentExpandButton::GetTrackPopupFlags()
{
    UINT nFlags = CExtBarButton::GetTrackPopupFlags();
    // The hidden buttons show as tool-bar items when the bar's chevron menu says so.
    CExtToolControlBar* pBar = GetBar();
    if (pBar != nullptr && (pBar->m_nToolBarFlags & 0x01) != 0)
        nFlags |= 0x10000;
    else
        nFlags &= ~UINT(0x10000);
    // Both bits of 0x30 are cleared first, so nothing from the base class survives: a base value
    // of 0x30 ends as 0x20 with the option on and as 0 with it off.
    nFlags &= ~UINT(0x30);
    if (g_PaintManagerHolder->QueryChevronMenuOption())
        nFlags |= 0x20;
    return nFlags;
}

UINT CExtBarContentExpandButton::OnTrackPopup(CPoint point, bool bSelectAny,
                                              bool bForceNoAnimation)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsCustomizeMode() || IsDisabled())
        return UINT(-1);
    const int nIndex = pBar->FindButtonIndex(this);
    // A menu already tracked for this very button is not opened a second time.
    if (CExtToolControlBar::g_bMenuTracking && pBar->GetMenuTrackingButton() == nIndex)
        return UINT(-1);
    const bool bMenuOption = (pBar->m_nToolBarFlags & 0x01) != 0;
    if (!bMenuOption && m_arrHiddenButtons.empty())
        return UINT(-1);
    // The flag is carried across CancelAllTracking, so a tracking session in progress still counts
    // as one when the new menu is tracked.
    const bool bSaved = CExtToolControlBar::g_bMenuTracking;
    CExtToolControlBar::CancelAllTracking();
    CExtToolControlBar::g_bMenuTracking = bSaved;
    if (pBar->IsFloating()) {
        if (CFrameWnd* pFrame = pBar->GetParentFrame())
            pFrame->BringWindowToTop();
    }
    UINT nFlags = GetTrackPopupFlags() | 0x800;
    if (IsRibbonPageButton())
        nFlags |= 0x100100;
    CWnd* pTarget = GetCmdTargetWnd();
    CExtPopupMenuWnd* pPopup = InstantiatePopupMenu();
    if (pPopup == nullptr || pTarget == nullptr) {
        // One branch serves both failures, since deleting a null pointer does nothing. Up to the
        // call of TrackBarMenu this method owns the popup and deletes it on each early return.
        delete pPopup;
        return UINT(-1);
    }
    if (!pPopup->CreatePopupMenu(pTarget->GetSafeHwnd())) {
        delete pPopup;
        return UINT(-1);
    }
    pPopup->SetTrackFlags(nFlags);
    // The frame may build the menu itself.
    CExtControlBar::POPUP_MENU_EVENT_DATA data(12, pPopup, pBar, CPoint(-1, -1), WM_NCLBUTTONDOWN, this);
    const bool bInFrame = pBar->GetParentFrame() != nullptr;
    if (!data.Notify(false)) {
        // The hidden buttons in bar order; a leading separator is left out.
        const int nItemsBefore = pPopup->ItemGetCount();
        for (size_t i = 0; i < m_arrHiddenButtons.size(); ++i) {
            CExtBarButton* pButton = m_arrHiddenButtons[i];
            if (pButton == nullptr || (i == 0 && pButton->IsSeparator()))
                continue;
            pButton->PutToPopupMenu(pPopup);
        }
        // The item with command 0 divides the hidden buttons from the panels item, so it is added
        // only when the loop really put something in.
        if (pPopup->ItemGetCount() > nItemsBefore && bInFrame && bMenuOption)
            pPopup->ItemInsert(0, -1);
        if (bInFrame && bMenuOption)
            AppendPanelsItem(pPopup, pBar, this);
        // The customization entries of a bar that takes part in customization.
        if (pBar->IsCustomizableBar() && pBar->GetCustomizeSite() != nullptr)
            CExtToolControlBar::BuildAddRemoveButtonsMenu(pPopup, pBar);
    }
    // The closing notification goes out before the count is tested, because a handler may still
    // change the menu.
    data.Notify(true);
    if (pPopup->ItemGetCount() == 0) {
        delete pPopup;
        return UINT(-1);
    }
    // The button's rectangle and the click point are in the bar's client coordinates, while the
    // menu is placed on the screen.
    CRect rcScreen = m_rcButton;
    pBar->ClientToScreen(&rcScreen);
    CPoint ptScreen = point;
    pBar->ClientToScreen(&ptScreen);
    if (bSelectAny)
        nFlags |= 0x40;
    if (CExtToolControlBar::g_bMenuTrackingExpanded)
        nFlags |= 0x100;
    if (bForceNoAnimation)
        nFlags |= 0x8000;
    // The handle is copied because the bar's window may be destroyed while the menu is tracked; it
    // is tested before pBar is used again.
    const HWND hBar = pBar->GetSafeHwnd();
    TrackBarMenu(pPopup, nFlags, ptScreen, rcScreen, true);
    // Opened: the tracking flag is up; the customize site hears that the bar's menu opened.
    if (::IsWindow(hBar) && CExtToolControlBar::g_bMenuTracking
        && CExtToolControlBar::g_pTrackingMenuTBB == this && IsPopupMenuActive())
        if (CExtCustomizeSite* pSite = pBar->GetCustomizeSite())
            pSite->OnBarMenuOpened(pBar, pPopup);
    return UINT(-1);
}

void CExtBarContentExpandButton::OnClick(CPoint point, bool bDown)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->OnButtonClick(this, point, bDown) || pBar->IsCustomizeMode())
        return;
    if (!bDown)
        return;
    // OnTrackPopup turns this flag into 0x100, so it is cleared for a menu opened by a click.
    CExtToolControlBar::g_bMenuTrackingExpanded = false;
    // A second press on the button whose menu is open closes that menu instead of opening it
    // again.
    if (CExtToolControlBar::g_pTrackingMenuTBB == this) {
        CExtPopupMenuSite::CloseActiveMenu();
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
        return;
    }
    OnTrackPopup(point, false, false);
}

void CExtBarContentExpandButton::OnHover(CPoint point, bool bEnter, bool& bSuppressTips)
{
    bSuppressTips = false;
    CExtToolControlBar* pBar = GetBar();
    if (pBar != nullptr && pBar->IsCustomizeMode())
        return;
    CExtBarButton::OnHover(point, bEnter, bSuppressTips);
}

INT_PTR CExtBarContentExpandButton::OnToolHitTest(CPoint point, TOOLINFO* pTI)
{
    (void)point;
    if (pTI == nullptr)
        return -1;
    const CString sText = GetTipText();
    pTI->rect = GetRect();
    pTI->uId = 0xE001;
    pTI->hwnd = GetBar() != nullptr ? GetBar()->GetSafeHwnd() : nullptr;
    const size_t nLen = static_cast<size_t>(sText.GetLength());
    // The text is a malloc copy because MFC releases the tip text of a hit test with free. The
    // extra byte holds the terminator: "Where are buttons?" has 18 characters and takes 19 bytes.
    char* pText = static_cast<char*>(::malloc(nLen + 1));
    if (pText == nullptr) {
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    } else {
        std::memcpy(pText, static_cast<LPCSTR>(sText), nLen + 1);
        pTI->lpszText = pText;
    }
    return 0xE001;
}
