/*
 * Switches a bar among docked, floating, document and auto-hidden states and moves its content
 * window between the bar and a document host, which is an MDI child frame or a tab page.
 * SetDynamicState is the central path: the menu commands and dragging out of a state go through
 * it, and it calls the helpers that unpin, float, show or re-parent before it records the new
 * state. Where the content lives is read from its real parent window, not from the recorded state.
 * State changes need a site, which is searched for by message and then cached.
 */
#include "CExtDynamicControlBar.h"

#include "CExtDynamicBarSite.h"
#include "CExtDynamicMDIChildWnd.h"
#include "CExtDynAutoHideArea.h"
#include "CExtDynAutoHideSlider.h"
#include "CExtDynTabControlBar.h"
#include "CExtTabPageContainerWnd.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "ExtBarsInternal.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtDynamicControlBar, CExtControlBar, VERSIONABLE_SCHEMA | 1)

bool CExtDynamicControlBar::g_bDragOutOfStateDefault = true;

using namespace ExtBars;

namespace {

// What a mini frame adds around its bar: the look's say when it shapes the frame itself,
// else the system's sizing border on every side and a small caption.
CSize MiniFrameNcSize(CExtMiniDockFrameWnd* pMini, CExtControlBar* pBar)
{
    // The rectangle goes in as the window and comes back as the client area, as with
    // WM_NCCALCSIZE, so the difference is the frame's thickness: a 200 wide window with a 192 wide
    // client gives 8.
    NCCALCSIZE_PARAMS params{};
    ::GetWindowRect(pMini->GetSafeHwnd(), &params.rgrc[0]);
    const CRect rcWindow(params.rgrc[0]);
    if (g_PaintManagerHolder->MiniFrameNcCalcSize(&params, pMini, pBar, 0)) {
        const CRect rcClient(params.rgrc[0]);
        return CSize(rcWindow.Width() - rcClient.Width(), rcWindow.Height() - rcClient.Height());
    }
    return CSize(2 * ::GetSystemMetrics(SM_CXFRAME),
                 2 * ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYSMCAPTION));
}

// The owner of a site writes its pointer through wParam. The message's return value is ignored, so
// a window that does not know the message simply leaves the result null.
CExtDynamicBarSite* AskForSite(HWND hWnd)
{
    CExtDynamicBarSite* pSite = nullptr;
    if (hWnd != nullptr)
        ::SendMessageA(hWnd, CExtDynamicBarSite::g_nMsgFindDynamicBarSite, reinterpret_cast<WPARAM>(&pSite), 0);
    return pSite;
}

} // namespace

// Bit 0x02 puts new document pages first in the container and bit 0x04 permits DragOutOfState, so
// the options start as 0x06, or 0x02 when the global default is off.
CExtDynamicControlBar::CExtDynamicControlBar()
    : m_nDynOptions(static_cast<BYTE>(0x02 | (g_bDragOutOfStateDefault ? 0x04 : 0)))
{
}

CExtDynamicControlBar::~CExtDynamicControlBar() = default;

// A site once found is kept and not asked for again. A failed search is not remembered, so a bar
// created before its frame can answer finds the site on a later call.
CExtDynamicBarSite* CExtDynamicControlBar::FindSite()
{
    if (m_pSite != nullptr)
        return m_pSite;
    if (!HasWindow(this))
        return nullptr;
    CFrameWnd* pStart = m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
    // A floating bar's mini frame is passed over in favour of the frame that owns it.
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pStart))
        pStart = pMini->GetParentFrame();
    m_pSite = AskForSite(pStart != nullptr ? pStart->GetSafeHwnd() : nullptr);
    // Fallback when the frame gave no answer: the bar itself and then each window above it are
    // asked, and the first answer ends the walk.
    for (HWND h = m_hWnd; m_pSite == nullptr && h != nullptr; h = ::GetParent(h))
        m_pSite = AskForSite(h);
    return m_pSite;
}

void CExtDynamicControlBar::DragStep(CPoint ptScreen, bool bCtrl)
{
    CExtControlBar::DragStep(ptScreen, bCtrl || m_nDynState == __EDBS_FLOATING);
}

void CExtDynamicControlBar::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    m_bridge.OnPaintManagerChanged(pChanged);
    CExtControlBar::OnPaintManagerChanged(pChanged);
}

HWND CExtDynamicControlBar::CDocumentBridge::GetBridgeHwnd()
{
    // Null while the content sits in the bar, so the bridge has a window only when something else
    // holds the content.
    return m_bar.IsContentOutside() ? m_bar.m_hWndContent : nullptr;
}

void CExtDynamicControlBar::GetCaptionText(int nKind, CString& strText) const
{
    if (!m_strCaption.IsEmpty())
        strText = m_strCaption;
    else
        CExtControlBar::GetCaptionText(nKind, strText);
}

HWND CExtDynamicControlBar::GetContentWindow() const
{
    // The cached handle comes first because content moved to a document host is no longer a child
    // of the bar and GW_CHILD could not find it. Only a missing or dead handle is looked up again,
    // and then the first child of the bar is taken as the content.
    if (m_hWndContent == nullptr || !::IsWindow(m_hWndContent))
        m_hWndContent = m_hWnd != nullptr ? ::GetWindow(m_hWnd, GW_CHILD) : nullptr;
    return m_hWndContent;
}

int CExtDynamicControlBar::GetDynamicState(BYTE* pbShown) const
{
    if (pbShown != nullptr) {
        if (m_nDynState == __EDBS_AUTO_HIDDEN) {
            // Shown only while the frame's slider displays the bar (its content then lives in
            // the slider).
            *pbShown = FALSE;
            CExtControlBar* pContainer = GetTabContainer();
            // Pinning applies to a whole tab container, so a bar inside one counts as auto-hidden
            // even when only the container carries the mode.
            const bool bAutoHidden = AutoHideModeGet() || (pContainer != nullptr && pContainer->AutoHideModeGet());
            CFrameWnd* pFrame = GetDockingFrame();
            if (m_hWnd != nullptr && bAutoHidden && pFrame != nullptr) {
                CExtDynAutoHideArea* arrAreas[4] = {};
                CExtDynAutoHideArea::GetFrameAutoHideAreas(pFrame->GetSafeHwnd(), &arrAreas[0], &arrAreas[1],
                                                           &arrAreas[2], &arrAreas[3]);
                for (CExtDynAutoHideArea* pArea : arrAreas) {
                    CExtDynAutoHideSlider* pSlider = pArea != nullptr ? pArea->GetAutoHideSlider() : nullptr;
                    if (pSlider == nullptr || pSlider->GetSafeHwnd() == nullptr)
                        continue;
                    // Three things must agree: the slider names this bar, the slider is visible,
                    // and the bar has no child left because its content has moved out.
                    if (pSlider->GetBarShown() == this && ::IsWindowVisible(pSlider->GetSafeHwnd())
                        && ::GetWindow(m_hWnd, GW_CHILD) == nullptr)
                        *pbShown = TRUE;
                    break;
                }
            }
        } else {
            *pbShown = IsHiddenInState() ? FALSE : TRUE;
        }
    }
    return m_nDynState;
}

void CExtDynamicControlBar::ShowInFrame(bool bShow)
{
    CFrameWnd* pFrame = GetDockingFrame();
    // The style bit is read instead of IsWindowVisible, which would also report false when only a
    // parent is hidden and so cause needless ShowControlBar calls.
    const bool bVisible = (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (pFrame != nullptr && bVisible != bShow)
        pFrame->ShowControlBar(this, bShow ? TRUE : FALSE, FALSE);
}

namespace {

// Set while a bar leaves the auto-hide strip: the strip puts the dynamic pages of a tab
// container back to docked through their state setter, which must not leave again.
bool g_bLeavingAutoHide = false;

} // namespace

void CExtDynamicControlBar::LeaveAutoHide(bool bShow)
{
    // The unit that is pinned is the tab container when the bar sits in one, so that is what gets
    // unpinned. If the guard is set or nothing is pinned, only the visibility is applied.
    CExtControlBar* pTarget = GetTabContainer() != nullptr ? GetTabContainer() : this;
    if (!g_bLeavingAutoHide && pTarget->AutoHideModeGet()) {
        g_bLeavingAutoHide = true;
        pTarget->AutoHideModeSet(false, false, true, false);
        g_bLeavingAutoHide = false;
    }
    if (HasWindow(this))
        ShowInFrame(bShow);
}

bool CExtDynamicControlBar::SetDynamicState(int nState, bool bShow)
{
    // The request is stored before anything can fail, because LeaveDocumentMode reads it to decide
    // whether to show the mini frame. m_nDynState is written after the switch, so until then the
    // helpers work with the old state.
    m_nRequestedState = nState;
    m_bRequestedShow = bShow;
    CExtDynamicBarSite* pSite = FindSite();
    if (pSite == nullptr || !HasWindow(this))
        return false;
    const int nHostKind = pSite->GetDocumentHostKind();
    // A hidden auto-hide request is carried out as a hidden docked bar: (auto-hidden, false)
    // unpins the bar, hides it and records the docked state with flag 0x01 set.
    const int nEffective = (nState == __EDBS_AUTO_HIDDEN && !bShow) ? __EDBS_DOCKED : nState;
    CExtControlBar* pContainer = GetTabContainer();
    const bool bAutoHidden = AutoHideModeGet() || (pContainer != nullptr && pContainer->AutoHideModeGet());
    switch (nEffective) {
    case __EDBS_FLOATING:
    case __EDBS_DOCKED:
        // Bit 0x40 is on in each state except document. It is cleared on the way into document
        // mode, put back if that fails, and restored by the same rule after loading.
        m_nBarFlags |= 0x40;
        if (IsContentOutside())
            LeaveDocumentMode();
        if (bAutoHidden) {
            if (g_bLeavingAutoHide) {
                // The strip is giving the bar back: only the state changes here.
                break;
            }
            // A bar about to float is unpinned hidden, so that it does not appear at its docked
            // place first. ShowInFrame below applies the requested visibility once it has moved.
            LeaveAutoHide(nEffective == __EDBS_DOCKED ? bShow : false);
        }
        if (nEffective == __EDBS_FLOATING && !IsFloating()) {
            CMiniDockFrameWnd* pOldMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, GetParentFrame());
            FloatBar(m_ptFloatPos.x, m_ptFloatPos.y, CBRS_ALIGN_TOP);
            if (pOldMini != nullptr && HasWindow(pOldMini) && pOldMini != GetParentFrame())
                pOldMini->RecalcLayout();
        }
        ShowInFrame(bShow);
        if (CFrameWnd* pFrame = GetParentFrame()) {
            // The mini frame may itself be hidden, which would keep the bar out of sight.
            // SW_SHOWNA shows it without taking the activation.
            if (bShow && DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pFrame) != nullptr)
                ::ShowWindow(pFrame->GetSafeHwnd(), SW_SHOWNA);
            pFrame->RecalcLayout();
        }
        break;
    case __EDBS_DOCUMENT:
        // Refused before any flag or window is touched, so the bar keeps its present place.
        if (GetContentWindow() == nullptr || nHostKind == 0)
            return false;
        m_nBarFlags &= ~0x40;
        // In document mode only the content is on view, inside the host, so the bar's own window
        // is hidden in its frame in either case.
        if (bAutoHidden)
            LeaveAutoHide(false);
        else
            ShowInFrame(false);
        if (CFrameWnd* pFrame = GetDockingFrame())
            pFrame->RecalcLayout();
        if (bShow) {
            if (!EnterDocumentMode()) {
                // Nothing shows the content: the bar stays where it was, visible.
                m_nBarFlags |= 0x40;
                ShowInFrame(true);
                return false;
            }
        } else {
            // Hiding a document takes the content back into the hidden bar, yet the state recorded
            // below is still document. Showing it again therefore goes through EnterDocumentMode
            // and builds a new page or frame.
            LeaveDocumentMode();
        }
        break;
    case __EDBS_AUTO_HIDDEN: {
        m_nBarFlags |= 0x40;
        if (!bAutoHidden) {
            if (IsContentOutside())
                LeaveDocumentMode();
            CExtControlBar* pPinned = pContainer != nullptr ? pContainer : this;
            // The bar or its container must be docked in the bar's own dock site before it is
            // pinned. One that floats or belongs to another frame is first docked at the left
            // side.
            if (m_pDockSite != nullptr && (pPinned->IsFloating() || pPinned->GetDockingFrame() != m_pDockSite))
                pPinned->DockAtSide(AFX_IDW_DOCKBAR_LEFT, false, m_pDockSite);
            ShowInFrame(true);
            if (!AutoHideModeSet(true, false, true, false)) {
                // The frame has no auto-hide strips: the bar stays docked.
                m_nDynState = __EDBS_DOCKED;
                m_dwDynFlags &= ~0x01;
                // The result is false although the bar is now docked and visible: it reports that
                // the requested state was not reached.
                return false;
            }
        }
        break;
    }
    default:
        return false;
    }
    m_nDynState = nEffective;
    // Bit 0x01 means hidden within the current state. WindowProc also updates it from the window's
    // real visibility.
    m_dwDynFlags = bShow ? (m_dwDynFlags & ~0x01) : (m_dwDynFlags | 0x01);
    // Auto-hiding a tab of a container pins the whole container: its dynamic tabs follow.
    if (nEffective == __EDBS_AUTO_HIDDEN && bShow && DYNAMIC_DOWNCAST(CExtDockDynTabBar, GetParent()) != nullptr) {
        std::vector<CControlBar*> arrPages;
        static_cast<CExtDockDynTabBar*>(GetParent())->CollectDockedBars(arrPages);
        for (CControlBar* pPage : arrPages) {
            CExtDynamicControlBar* pDynamic = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pPage);
            if (pDynamic == nullptr || pDynamic == this)
                continue;
            // The fields are written directly because calling SetDynamicState on a sibling would
            // reach this same loop and call back into this bar without end.
            pDynamic->m_nDynState = __EDBS_AUTO_HIDDEN;
            pDynamic->m_nRequestedState = __EDBS_AUTO_HIDDEN;
            pDynamic->m_dwDynFlags &= ~0x01;
        }
    }
    return true;
}

// Uses the cached handle alone, since a bar that has never looked up its content cannot have moved
// it. The answer says only that another window is the parent; FindDocumentFrame and
// FindDocumentPage tell which host it is.
bool CExtDynamicControlBar::IsContentOutside() const
{
    const HWND hContent = m_hWndContent;
    return hContent != nullptr && ::IsWindow(hContent) && m_hWnd != nullptr && ::GetParent(hContent) != m_hWnd;
}

CExtDynamicMDIChildWnd* CExtDynamicControlBar::FindDocumentFrame() const
{
    if (!IsContentOutside())
        return nullptr;
    // The content may sit several levels below the frame, so each ancestor is tried.
    // FromHandlePermanent yields only existing MFC objects, and GetBar must match so that another
    // bar's frame is not taken.
    for (HWND h = ::GetParent(m_hWndContent); h != nullptr; h = ::GetParent(h)) {
        CExtDynamicMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CExtDynamicMDIChildWnd, CWnd::FromHandlePermanent(h));
        if (pChild != nullptr && pChild->GetBar() == this)
            return pChild;
    }
    return nullptr;
}

// The index is looked up by window handle each time and not stored, because inserting a page at
// position 0 or removing one shifts the others. The result is -1 when there is no live container
// or no matching page.
int CExtDynamicControlBar::FindDocumentPage(CExtDynamicBarSite* pSite) const
{
    CExtTabPageContainerWnd* pPages = pSite != nullptr ? pSite->GetDocumentPageContainer() : nullptr;
    if (pPages == nullptr || pPages->GetSafeHwnd() == nullptr || m_hWndContent == nullptr)
        return -1;
    for (int i = 0; i < pPages->PageGetCount(); ++i)
        if (pPages->PageHwndGet(i) == m_hWndContent)
            return i;
    return -1;
}

CExtDynamicMDIChildWnd* CExtDynamicControlBar::CreateDocumentFrame()
{
    CExtDynamicBarSite* pSite = FindSite();
    if (pSite == nullptr)
        return nullptr;
    // The bar's dock site is preferred, and the application's main window is the fallback. Without
    // an MDI client window there is nowhere to create a child, so the result is null.
    CMDIFrameWnd* pMdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pDockSite);
    if (pMdiFrame == nullptr)
        pMdiFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    if (pMdiFrame == nullptr || pMdiFrame->m_hWndMDIClient == nullptr)
        return nullptr;
    CExtDynamicMDIChildWnd* pChild = pSite->CreateDocumentFrame(this);
    if (pChild == nullptr)
        return nullptr;
    BYTE nMaximized = TRUE;
    // The value is set again after a refusal, so anything the site wrote while declining is
    // ignored and the frame opens maximized.
    if (!pSite->QueryMdiMaximized(&nMaximized))
        nMaximized = TRUE;
    // The two styles differ only by WS_MAXIMIZE (0x01000000).
    const DWORD dwStyle = nMaximized != 0 ? 0x51CF8000 : 0x50CF8000;
    if (pChild->m_hIcon == nullptr && !m_icon.IsEmpty())
        pChild->m_hIcon = const_cast<CExtCmdIcon&>(m_icon).CreateHICON();
    const CString strClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                                 reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), pChild->m_hIcon);
    CString strCaption;
    GetCaptionText(0, strCaption);
    if (!pChild->Create(strClass, strCaption, dwStyle, CFrameWnd::rectDefault, pMdiFrame)) {
        // A frame whose window never came does not delete itself.
        if (pChild->GetSafeHwnd() == nullptr)
            delete pChild;
        return nullptr;
    }
    return pChild;
}

// Moves the content into the site's host, or brings the existing document forward if the content
// is already outside. The result is false when no host took the content. SetDynamicState then
// makes the bar visible again, so the failure paths here must leave the content inside it.
bool CExtDynamicControlBar::EnterDocumentMode()
{
    CExtDynamicBarSite* pSite = FindSite();
    const HWND hContent = GetContentWindow();
    if (pSite == nullptr || hContent == nullptr || m_hWnd == nullptr)
        return false;
    const int nHostKind = pSite->GetDocumentHostKind();
    if (nHostKind == 0)
        return false;
    if (IsContentOutside()) {
        // Already a document: bring it forward.
        if (nHostKind == 3) {
            const int nPage = FindDocumentPage(pSite);
            if (nPage >= 0)
                pSite->GetDocumentPageContainer()->PageSelectionSet(nPage);
        } else if (CExtDynamicMDIChildWnd* pChild = FindDocumentFrame()) {
            CMDIFrameWnd* pMdiFrame = pChild->GetMDIFrame();
            if (pMdiFrame != nullptr && pMdiFrame->MDIGetActive() != pChild)
                pChild->MDIActivate();
        }
        // Registered again in case the site's list lost the bar, for example after loading;
        // AddDocument ignores repeats.
        pSite->AddDocument(this);
        return true;
    }
    CString strCaption;
    GetCaptionText(0, strCaption);
    if (nHostKind == 3) {
        CExtTabPageContainerWnd* pPages = pSite->GetDocumentPageContainer();
        if (pPages == nullptr || pPages->GetSafeHwnd() == nullptr)
            return false;
        // The control id is saved before the move so that it can be written back when the content
        // returns to the bar, whatever id it has carried as a page.
        m_nContentId = ::GetWindowLongA(hContent, GWL_ID);
        ::ShowWindow(hContent, SW_HIDE);
        ::SetParent(hContent, pPages->GetSafeHwnd());
        CRect rc;
        pPages->GetClientRect(&rc);
        ::SetWindowPos(hContent, HWND_BOTTOM, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
        // New pages go to the front when option bit 0x02 is set, as the constructor does.
        const int nPos = (m_nDynOptions & 0x02) != 0 ? 0 : -1;
        // If the container refuses the page, the move is undone in full: parent, control id, size
        // and visibility, so the bar again looks as it did before.
        if (!pPages->PageInsert(hContent, m_icon.IsEmpty() ? nullptr : &m_icon, strCaption, nPos, true)) {
            ::SetParent(hContent, m_hWnd);
            ::SetWindowLongA(hContent, GWL_ID, m_nContentId);
            RepositionSingleChild(-1, -1, true);
            ::ShowWindow(hContent, SW_SHOW);
            return false;
        }
        pSite->AddDocument(this);
        return true;
    }
    // Any host kind other than 0 and 3 gets an MDI child frame.
    CExtDynamicMDIChildWnd* pChild = CreateDocumentFrame();
    if (pChild == nullptr)
        return false;
    pChild->SetWindowText(strCaption);
    // MFC rebuilds the caption from m_strTitle in OnUpdateFrameTitle, so setting the window text
    // alone would not last.
    pChild->m_strTitle = strCaption;
    pChild->AttachContent(hContent);
    CMDIFrameWnd* pMdiFrame = pChild->GetMDIFrame();
    HMENU hMenu = nullptr;
    HACCEL hAccel = nullptr;
    if (m_nDocumentMenuId != 0) {
        CMenu menu;
        if (g_ResourceManager->LoadMenuById(menu, m_nDocumentMenuId)) {
            // Detach keeps the local CMenu from destroying the handle when it goes out of scope;
            // the child frame holds it from here on.
            hMenu = menu.Detach();
            pChild->m_hMenuOwned = hMenu;
        }
        if (m_bDocumentAccelerators) {
            hAccel = g_ResourceManager->LoadAcceleratorsById(m_nDocumentMenuId);
            pChild->m_hAccelOwned = hAccel;
        }
    }
    // The MDI frame's own menu and accelerators fill whatever is missing. They are borrowed, so
    // they go only to SetHandles and are not stored in the owned members.
    if (pMdiFrame != nullptr) {
        if (hMenu == nullptr)
            hMenu = pMdiFrame->m_hMenuDefault;
        if (hAccel == nullptr)
            hAccel = pMdiFrame->m_hAccelTable;
    }
    // Done before MDIActivate so that activation already finds the menu and accelerators of this
    // document.
    pChild->SetHandles(hMenu, hAccel);
    pChild->OnUpdateFrameTitle(TRUE);
    pChild->MDIActivate();
    if (pMdiFrame != nullptr && pChild->m_hMenuOwned != nullptr) {
        CMenu* pMenu = CMenu::FromHandle(pChild->m_hMenuOwned);
        pMdiFrame->MDISetMenu(pMenu, nullptr);
        // Windows does not repaint the menu bar after MDISetMenu by itself, so the redraw is asked
        // for here.
        pMdiFrame->DrawMenuBar();
    }
    pSite->AddDocument(this);
    return true;
}

// Brings the content home from its MDI child or tab page and lays the bar out again. With nothing
// outside it only drops the bar from the site's list and returns true, so it can be called for an
// ordinary bar. False means there is no site or the content did not come back.
bool CExtDynamicControlBar::LeaveDocumentMode()
{
    CExtDynamicBarSite* pSite = FindSite();
    if (pSite == nullptr)
        return false;
    pSite->RemoveDocument(this);
    if (!IsContentOutside() || pSite->GetDocumentHostKind() == 0)
        return true;
    const HWND hContent = m_hWndContent;
    if (CExtDynamicMDIChildWnd* pChild = FindDocumentFrame()) {
        // The frame hands the content back while it is destroyed.
        pChild->MDIDestroy();
        if (::IsWindow(pChild->GetSafeHwnd()))
            pChild->DestroyWindow();
    } else {
        // The content is moved back into the bar before its page is removed, so the container is
        // no longer its parent when it drops the page.
        const int nPage = FindDocumentPage(pSite);
        ::ShowWindow(hContent, SW_HIDE);
        ::SetParent(hContent, m_hWnd);
        ::SetWindowLongA(hContent, GWL_ID, m_nContentId);
        if (nPage >= 0)
            pSite->GetDocumentPageContainer()->PageRemove(nPage, 1, false);
    }
    // The content may have been destroyed along with its host or still belong to another window.
    // Layout goes on only once it is really a child of the bar.
    if (!::IsWindow(hContent) || ::GetParent(hContent) != m_hWnd)
        return false;
    if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame())) {
        // The frame no longer follows its bar by itself: it gets the bar's floating size
        // around it again, where it stands.
        pMini->ModifyStyle(FWS_SNAPTOBARS, 0);
        // Example: a floating size of 300 x 200 with a frame of 8 x 27 gives a window of 304 x 223
        // after the 4 is taken off each way.
        const CSize sizeNc = MiniFrameNcSize(pMini, this);
        ::SetWindowPos(pMini->GetSafeHwnd(), nullptr, 0, 0, m_sizeFloated.cx + sizeNc.cx - 4,
                       m_sizeFloated.cy + sizeNc.cy - 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The requested state is tested, not m_nDynState, which still holds the state being left
        // while SetDynamicState runs.
        if ((m_nRequestedState == __EDBS_FLOATING || m_nRequestedState == __EDBS_DOCKED) && m_bRequestedShow) {
            CControlBar::DelayShow(TRUE);
            ::ShowWindow(pMini->GetSafeHwnd(), SW_SHOWNA);
            pMini->RecalcLayout();
        }
    }
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->DelayRecalcLayout();
    // The content is sized inside the bar while still hidden and shown only afterwards, so it does
    // not appear at its old size.
    RepositionSingleChild(-1, -1, true);
    ::ShowWindow(hContent, SW_SHOW);
    LayoutNcAreaButtons();
    return true;
}

// Stores four DWORDs in a fixed order: state, flags, menu id and accelerator switch. Reading must
// match that order exactly. Loading then moves the content to fit the state just read.
void CExtDynamicControlBar::SerializeDynamicProps(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_nDynState) << m_dwDynFlags << static_cast<DWORD>(m_nDocumentMenuId)
           << static_cast<DWORD>(m_bDocumentAccelerators);
        return;
    }
    DWORD dwState = 0, dwFlags = 0, dwMenu = 0, dwAccel = 0;
    ar >> dwState >> dwFlags >> dwMenu >> dwAccel;
    if (dwState > __EDBS_AUTO_HIDDEN)
        dwState = __EDBS_DOCKED;   // a damaged record loads as an ordinary bar
    m_nDynState = static_cast<int>(dwState);
    m_dwDynFlags = dwFlags;
    m_nDocumentMenuId = dwMenu;
    m_bDocumentAccelerators = dwAccel != 0 ? TRUE : FALSE;
    if (m_nDynState != __EDBS_DOCUMENT)
        m_nBarFlags |= 0x40;
    // DelayShow only notes the change, and the next frame layout applies it, so no layout runs in
    // the middle of loading.
    if (IsHiddenInState() && m_hWnd != nullptr)
        CControlBar::DelayShow(FALSE);
    // Loading over a bar that is a document now needs the second branch: the content is fetched
    // back when the stored state is another one.
    if (m_nDynState == __EDBS_DOCUMENT)
        EnterDocumentMode();
    else
        LeaveDocumentMode();
}

// Turns a bar in another state into a floating one under the cursor and goes straight on into a
// drag. The steps are: dock it hidden, make it visible, float it, let the layout settle, then
// track the mouse. True is also returned when dragging is disabled or the state change is refused,
// with no drag started.
bool CExtDynamicControlBar::DragOutOfState()
{
    if ((m_nDynOptions & 0x04) == 0 || !HasWindow(this))
        return false;
    if (g_bDisableDragAndResize)
        return true;
    CPoint pt;
    if (!::GetCursorPos(&pt))
        return false;
    // Going through docked and hidden brings the content back from its document host or the
    // auto-hide strip without showing the bar at its docked place.
    if (!SetDynamicState(__EDBS_DOCKED, false))
        return true;
    const bool bMarkers = IsDockMarkerMode();
    // Places the frame so that the cursor falls near its upper left: a cursor at (500, 300) gives
    // a target of (485, 255).
    const CPoint ptTarget = pt - CPoint(15, 45);
    CFrameWnd* pSite = m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
    if (HasWindow(pSite))
        pSite->ShowControlBar(this, TRUE, TRUE);
    // A bar inside row containers of a mini frame takes its outermost container along.
    CExtControlBar* pFloated = this;
    if (DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame()) != nullptr) {
        for (CExtControlBar* p = GetRowContainer(); p != nullptr; p = p->GetRowContainer())
            pFloated = p;
    }
    // The handle is kept in a local because floating and idle work below can destroy the bar's
    // window, and IsWindow on the copy detects that.
    const HWND hBar = m_hWnd;
    pFloated->FloatBar(ptTarget.x, ptTarget.y, CBRS_ALIGN_TOP);
    if (!::IsWindow(hBar) || !HasWindow(pFloated))
        return false;
    if (CFrameWnd* pParent = pFloated->GetParentFrame()) {
        ::ShowWindow(pParent->GetSafeHwnd(), SW_SHOWNA);
        // MFC carries out a delayed layout while it handles WM_IDLEUPDATECMDUI. The message sent
        // next therefore gives the frame its size before it is measured for the drag.
        pParent->DelayRecalcLayout();
        ::SendMessageA(pParent->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    if (pFloated != this) {
        ::ShowWindow(pFloated->GetSafeHwnd(), SW_SHOWNA);
        pFloated->RepositionSingleChild(-1, -1, true);
        if (CWinThread* pThread = AfxGetThread())
            pThread->OnIdle(0);
        if (!::IsWindow(hBar))
            return false;
    }
    RepositionSingleChild(-1, -1, true);
    CRect rcFloated;
    HWND hFloatedFrame = pFloated->GetParentFrame() != nullptr ? pFloated->GetParentFrame()->GetSafeHwnd()
                                                               : pFloated->GetSafeHwnd();
    ::GetWindowRect(hFloatedFrame, &rcFloated);
    // Measured from the frame's real position rather than assumed, since FloatBar need not land
    // exactly on the target. With the frame at (485, 255) and the cursor at (500, 300) the grab
    // point is (15, 45).
    const CPoint ptGrab = pt - rcFloated.TopLeft();
    if (!bMarkers && HasWindow(pSite))
        pSite->ShowControlBar(this, TRUE, FALSE);
    pFloated->TrackDragLoop(pt, ptGrab, 1, 1);
    return true;
}

bool CExtDynamicControlBar::InsertCommandIntoMenu(CExtPopupMenuWnd* pPopup, int nPos)
{
    if (pPopup == nullptr || m_hWnd == nullptr)
        return false;
    // The bar's control id serves as its menu command. Zero is refused because a menu item with id
    // 0 is treated as a separator.
    const UINT nCmdID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
    if (nCmdID == 0)
        return false;
    return pPopup->ItemInsert(nCmdID, nPos);
}

// Offers the state commands in a popup. An empty popup loads the state menu resource whole, while
// a filled one gets the resource's state items appended after a separator. A second pass over the
// whole popup then sets marks, enables items and removes those that do not apply.
bool CExtDynamicControlBar::FillStateMenu(CExtPopupMenuWnd* pPopup)
{
    CExtDynamicBarSite* pSite = FindSite();
    if (pPopup == nullptr || pSite == nullptr)
        return false;
    const int nHostKind = pSite->GetDocumentHostKind();
    // Relies on the state command ids forming one unbroken range from ID_DOCKABLE to ID_HIDE.
    auto isStateCmd = [](UINT nCmd) { return nCmd >= ID_DOCKABLE && nCmd <= ID_HIDE; };
    if (pPopup->ItemGetCount() > 0) {
        const int nLast = pPopup->ItemGetCount() - 1;
        // Command id 0 stands for a separator, so a popup that already ends in one does not get a
        // second.
        if (pPopup->ItemGetCmdID(nLast) != 0)
            pPopup->ItemInsert(0);
        CMenu menu;
        if (!g_ResourceManager->LoadMenuById(menu, kStateMenuId))
            return false;
        HMENU hSub = ::GetSubMenu(menu.GetSafeHmenu(), 0);
        if (hSub == nullptr)
            return false;
        const int nCount = ::GetMenuItemCount(hSub);
        for (int i = 0; i < nCount; ++i) {
            char szText[256] = "";
            // Built afresh for each item because GetMenuItemInfoA overwrites cch with the text
            // length, which would cut short the next item's text.
            MENUITEMINFOA mii{};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
            mii.dwTypeData = szText;
            mii.cch = sizeof(szText);
            if (!::GetMenuItemInfoA(hSub, static_cast<UINT>(i), TRUE, &mii))
                continue;
            if ((mii.fType & MFT_SEPARATOR) != 0 || mii.hSubMenu != nullptr || !isStateCmd(mii.wID))
                continue;
            if ((mii.wID == ID_TABBED_DOCUMENT || mii.wID == ID_MDI_DOCUMENT) && nHostKind == 0)
                continue;
            CString sText(szText), sAccel;
            // Splits the resource text: from "Hide\tCtrl+H\nHides the bar" the part after the line
            // break is dropped, then "Hide" becomes the text and "Ctrl+H" the accelerator.
            const int nPrompt = sText.Find('\n');
            if (nPrompt >= 0)
                sText = sText.Left(nPrompt);
            const int nTab = sText.Find('\t');
            if (nTab >= 0) {
                sAccel = sText.Mid(nTab + 1);
                sText = sText.Left(nTab);
            }
            pPopup->ItemInsertSpecial(mii.wID, -1, sText, sAccel, nullptr, 0, m_hWnd);
        }
    } else if (!pPopup->LoadMenu(m_hWnd, kStateMenuId, true, true)) {
        return false;
    }
    pPopup->UpdateSystemCommandItems();

    // Radio marks and enabled states of the state items; document items the host cannot show
    // are removed.
    const bool bAvailable = CanBeAvailable();
    // Auto-hide is offered to a docked bar only when it sits directly in its own dock site, not in
    // a mini frame.
    const bool bInOwnSite = m_pDockSite != nullptr && GetParentFrame() == m_pDockSite;
    // Runs from the end so that removing an item does not shift the ones still to be visited.
    for (int i = pPopup->ItemGetCount() - 1; i >= 0; --i) {
        const UINT nCmd = pPopup->ItemGetCmdID(i);
        bool bChecked = false, bEnabled = true;
        switch (nCmd) {
        case ID_DOCKABLE:
            bChecked = m_nDynState == __EDBS_DOCKED;
            bEnabled = bAvailable;
            break;
        case ID_FLOATING:
            bChecked = m_nDynState == __EDBS_FLOATING;
            bEnabled = bAvailable;
            break;
        case ID_AUTO_HIDE:
            bChecked = m_nDynState == __EDBS_AUTO_HIDDEN;
            // Kept enabled while the bar is auto-hidden, because the same command then switches it
            // back to docked.
            bEnabled = m_nDynState == __EDBS_AUTO_HIDDEN
                || (m_nDynState == __EDBS_DOCKED && bInOwnSite && CanAutoHide());
            break;
        case ID_HIDE:
            bEnabled = CanCloseBar();
            break;
        case ID_TABBED_DOCUMENT:
        case ID_MDI_DOCUMENT:
            // Host kind 0 loses both document items, kind 1 loses the tabbed one, kinds 2 and 3
            // lose the MDI one, and other values keep both.
            if (nHostKind == 0 || (nHostKind == 1 && nCmd == ID_TABBED_DOCUMENT)
                || ((nHostKind == 2 || nHostKind == 3) && nCmd == ID_MDI_DOCUMENT)) {
                pPopup->ItemRemove(i);
                continue;
            }
            bChecked = m_nDynState == __EDBS_DOCUMENT;
            bEnabled = bAvailable;
            break;
        default:
            continue;
        }
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(i);
        item.m_bRadio = bChecked;
        pPopup->ItemEnable(i, bEnabled);
    }
    if (!CanCloseBar()) {
        for (int i = pPopup->ItemGetCount() - 1; i >= 0; --i) {
            if (pPopup->ItemGetCmdID(i) != SC_CLOSE)
                continue;
            pPopup->ItemRemove(i);
            // The separator above a removed close item goes too, and --i keeps the loop in step:
            // with the close item at 5 and the separator at 4, both are removed and the loop goes
            // on at 3.
            if (i > 0 && pPopup->ItemGetCmdID(i - 1) == 0)
                pPopup->ItemRemove(--i);
        }
    }
    return true;
}

LRESULT CExtDynamicControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_DOCKABLE: SetDynamicState(__EDBS_DOCKED, true); return 0;
        case ID_FLOATING: SetDynamicState(__EDBS_FLOATING, true); return 0;
        case ID_TABBED_DOCUMENT:
        case ID_MDI_DOCUMENT: SetDynamicState(__EDBS_DOCUMENT, true); return 0;
        case ID_AUTO_HIDE:
            // The command is a toggle that follows the bar's actual pin mode, not the recorded
            // state.
            SetDynamicState(AutoHideModeGet() ? __EDBS_DOCKED : __EDBS_AUTO_HIDDEN, true);
            return 0;
        // The current state is passed on unchanged, so in most states hiding does not forget where
        // the bar belongs; an auto-hidden bar becomes a docked one.
        case ID_HIDE: SetDynamicState(m_nDynState, false); return 0;
        default: break;
        }
        break;
    case WM_SIZE:
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED:
        if (m_hWnd != nullptr) {
            // WM_SHOWWINDOW arrives before the style changes, so its wParam is used. The other two
            // messages read the style bit.
            const bool bVisible = nMsg == WM_SHOWWINDOW ? wParam != 0
                                                         : (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
            if (bVisible)
                m_dwDynFlags &= ~0x01;
            else if (m_nDynState == __EDBS_FLOATING || m_nDynState == __EDBS_DOCKED)
                m_dwDynFlags |= 0x01;
        }
        break;
    case WM_DESTROY:
        // A document page or frame showing the content goes with the bar.
        if (IsContentOutside())
            LeaveDocumentMode();
        // The site is told after the content has come home and before the base class handles the
        // message, while the bar's window still exists. The default OnBarDestroyed drops the bar
        // from the document list.
        if (CExtDynamicBarSite* pSite = FindSite())
            pSite->OnBarDestroyed(this, TRUE, FALSE);
        break;
    default:
        break;
    }
    return CExtControlBar::WindowProc(nMsg, wParam, lParam);
}
