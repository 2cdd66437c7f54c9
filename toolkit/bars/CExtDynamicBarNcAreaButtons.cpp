// The caption buttons of dynamic bars: close and auto-hide keep the bar's dynamic state in
// step with what the base buttons did; the menu button opens the state menu at the button.
#include "CExtDynamicControlBar.h"

#include "CExtDynAutoHideArea.h"
#include "CExtDynAutoHideSlider.h"
#include "CExtDynTabControlBar.h"
#include "CExtDynTabWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"

IMPLEMENT_DYNCREATE(CExtDynamicBarNcAreaButtonClose, CExtBarNcAreaButtonClose)
IMPLEMENT_DYNCREATE(CExtDynamicBarNcAreaButtonAutoHide, CExtBarNcAreaButtonAutoHide)
IMPLEMENT_DYNCREATE(CExtDynamicBarNcAreaButtonMenu, CExtBarNcAreaButtonMenu)

using namespace ExtBars;

namespace {

// The slide-out window showing the bar, when the bar is out of its auto-hide strip now.
CWnd* SliderShowing(CExtControlBar* pBar)
{
    CFrameWnd* pFrame = pBar->GetDockingFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return nullptr;
    CExtDynAutoHideArea* arrAreas[4] = {};
    CExtDynAutoHideArea::GetFrameAutoHideAreas(pFrame->GetSafeHwnd(), &arrAreas[0], &arrAreas[1], &arrAreas[2],
                                               &arrAreas[3]);
    for (CExtDynAutoHideArea* pArea : arrAreas) {
        CExtDynAutoHideSlider* pSlider = pArea != nullptr ? pArea->GetAutoHideSlider() : nullptr;
        if (pSlider != nullptr && pSlider->GetSafeHwnd() != nullptr && pSlider->GetBarShown() == pBar
            && ::IsWindowVisible(pSlider->GetSafeHwnd()))
            return pSlider;
    }
    return nullptr;
}

// Close, auto-hide and the state menu, in this order, for a bar that has no buttons yet.
void CreateDynamicNcButtons(CExtControlBar* pBar, std::vector<CExtBarNcAreaButton*>& arrButtons)
{
    if (!arrButtons.empty())
        return;
    arrButtons.push_back(new CExtDynamicBarNcAreaButtonClose(pBar));
    arrButtons.push_back(new CExtDynamicBarNcAreaButtonAutoHide(pBar));
    arrButtons.push_back(new CExtDynamicBarNcAreaButtonMenu(pBar));
}

} // namespace

void CExtDynamicControlBar::CreateNcAreaButtons()
{
    CreateDynamicNcButtons(this, m_arrNcButtons);
}

// A container of dynamic bars carries the dynamic buttons too: its menu button opens the
// state menu of the selected page.
void CExtDynamicTabbedControlBar::CreateNcAreaButtons()
{
    CreateDynamicNcButtons(this, m_arrNcButtons);
}

bool CExtDynamicControlBar::CanDockBeside(CExtControlBar* pBar) const
{
    if (m_nDynState != __EDBS_DOCKED)
        return false;
    const CExtDynamicControlBar* pOther = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pBar);
    if (pOther != nullptr && pOther->m_nDynState != __EDBS_DOCKED)
        return false;
    return CExtControlBar::CanDockBeside(pBar);
}

// ---- close ----
bool CExtDynamicBarNcAreaButtonClose::Click(const CPoint& ptWindow)
{
    bool bResult = false;
    if (!ClickInside(ptWindow, bResult))
        return bResult;
    m_nState &= ~(stateHover | statePressed);
    CExtControlBar* pBar = m_pBar;
    HideBar();
    // The bar remembers that it is hidden in its state.
    if (CExtDynamicControlBar* pDynamic = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pBar))
        if (HasWindow(pDynamic))
            pDynamic->SetDynamicState(pDynamic->GetDynamicState(), false);
    NotifyClicked(ptWindow);
    return true;
}

// ---- auto-hide ----
bool CExtDynamicBarNcAreaButtonAutoHide::Click(const CPoint& ptWindow)
{
    bool bResult = false;
    if (!ClickInside(ptWindow, bResult))
        return bResult;
    m_nState &= ~(stateHover | statePressed);
    CExtControlBar* pBar = m_pBar;
    ToggleAutoHide();
    if (!HasWindow(pBar))
        return true;
    // The bar (or its tab container) went into or out of the strip: the dynamic state
    // follows, for every dynamic page of a container that is not shown as a document.
    CExtControlBar* pContainer = pBar->GetTabContainer();
    const bool bAutoHidden = (pContainer != nullptr ? pContainer : pBar)->AutoHideModeGet();
    const int nState = bAutoHidden ? CExtDynamicControlBar::__EDBS_AUTO_HIDDEN : CExtDynamicControlBar::__EDBS_DOCKED;
    std::vector<CExtDynamicControlBar*> arrBars;
    if (CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pContainer)) {
        if (CExtDynTabWnd* pTabWnd = pTabs->GetTabWnd())
            for (int i = 0; i < pTabWnd->GetItemCount(); ++i)
                if (CExtDynamicControlBar* p = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pTabWnd->GetTabBar(i, false)))
                    if (p->m_nDynState != CExtDynamicControlBar::__EDBS_DOCUMENT)
                        arrBars.push_back(p);
    } else if (CExtDynamicControlBar* p = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pBar)) {
        arrBars.push_back(p);
    }
    for (CExtDynamicControlBar* p : arrBars)
        p->m_nDynState = nState;
    NotifyClicked(ptWindow);
    return true;
}

// ---- state menu ----
CExtDynamicControlBar* CExtDynamicBarNcAreaButtonMenu::GetTargetBar() const
{
    if (CExtDynamicControlBar* pBar = DYNAMIC_DOWNCAST(CExtDynamicControlBar, m_pBar))
        return pBar;
    CExtDynamicTabbedControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynamicTabbedControlBar, m_pBar);
    if (pTabs == nullptr)
        return nullptr;
    CExtControlBar* pPage = pTabs->GetSelectedBar();
    if (pPage == nullptr) {
        CExtDynTabWnd* pTabWnd = pTabs->GetTabWnd();
        if (pTabWnd != nullptr && pTabWnd->GetItemCount() > 0)
            pPage = pTabWnd->GetTabBar(0, true);
    }
    return DYNAMIC_DOWNCAST(CExtDynamicControlBar, pPage);
}

bool CExtDynamicBarNcAreaButtonMenu::QueryVisible() const
{
    if (!CExtBarNcAreaButton::QueryVisible())
        return false;
    CExtDynamicControlBar* pTarget = GetTargetBar();
    return pTarget != nullptr && pTarget->CanShowOptionsMenu() && !pTarget->IsFixedMode() && !IsBarFixed();
}

bool CExtDynamicBarNcAreaButtonMenu::Click(const CPoint& ptWindow)
{
    if (ClickQueryHandled(ptWindow))
        return true;
    CExtDynamicControlBar* pTarget = GetTargetBar();
    if (m_pBar == nullptr || pTarget == nullptr || m_pBar->IsCustomizeMode()) {
        m_nState &= ~(stateHover | statePressed);
        NotifyClicked(ptWindow);
        return true;
    }
    if (IsEmpty() || !m_rc.PtInRect(ptWindow)) {
        m_nState &= ~(stateHover | statePressed);
        NotifyClicked(ptWindow);
        return false;
    }
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(pTarget->GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd), this);
    // The state commands go to the bar itself.
    if (pPopup == nullptr || !pPopup->CreatePopupMenu(pTarget->GetSafeHwnd())) {
        delete pPopup;
        NotifyClicked(ptWindow);
        return false;
    }
    // The frame may fill the menu itself; otherwise the bar's state menu goes in.
    CExtControlBar::POPUP_MENU_EVENT_DATA data(15, pPopup, pTarget, CPoint(-1, -1), WM_NCLBUTTONDOWN, this);
    if (!data.Notify(false) && !pTarget->FillStateMenu(pPopup)) {
        delete pPopup;
        NotifyClicked(ptWindow);
        return false;
    }
    if (pPopup->ItemGetCount() == 0) {
        delete pPopup;
        NotifyClicked(ptWindow);
        return false;
    }
    m_nState |= statePressed;
    CWnd* pFocus = SliderShowing(pTarget);
    if (pFocus == nullptr)
        pFocus = pTarget;
    const bool bTracked = TrackMenuAtButton(pPopup, pFocus, pTarget);
    NotifyClicked(ptWindow);
    return bTracked;
}
