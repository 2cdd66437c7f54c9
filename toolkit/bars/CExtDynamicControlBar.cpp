#include "CExtDynamicControlBar.h"

#include "CExtDynamicBarSite.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "ExtBarsInternal.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtDynamicControlBar, CExtControlBar, VERSIONABLE_SCHEMA | 1)

bool CExtDynamicControlBar::g_bDragOutOfStateDefault = true;

using namespace ExtBars;

namespace {

CExtDynamicBarSite* AskForSite(HWND hWnd)
{
    CExtDynamicBarSite* pSite = nullptr;
    if (hWnd != nullptr)
        ::SendMessageA(hWnd, CExtDynamicBarSite::g_nMsgFindDynamicBarSite, reinterpret_cast<WPARAM>(&pSite), 0);
    return pSite;
}

} // namespace

CExtDynamicControlBar::CExtDynamicControlBar()
    : m_nDynOptions(static_cast<BYTE>(0x02 | (g_bDragOutOfStateDefault ? 0x04 : 0)))
{
}

CExtDynamicControlBar::~CExtDynamicControlBar() = default;

CExtDynamicBarSite* CExtDynamicControlBar::FindSite()
{
    if (m_pSite != nullptr)
        return m_pSite;
    if (!HasWindow(this))
        return nullptr;
    CFrameWnd* pStart = m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pStart))
        pStart = pMini->GetParentFrame();
    m_pSite = AskForSite(pStart != nullptr ? pStart->GetSafeHwnd() : nullptr);
    for (HWND h = m_hWnd; m_pSite == nullptr && h != nullptr; h = ::GetParent(h))
        m_pSite = AskForSite(h);
    return m_pSite;
}

HWND CExtDynamicControlBar::GetContentWindow() const
{
    if (m_hWndContent == nullptr || !::IsWindow(m_hWndContent))
        m_hWndContent = m_hWnd != nullptr ? ::GetWindow(m_hWnd, GW_CHILD) : nullptr;
    return m_hWndContent;
}

int CExtDynamicControlBar::GetDynamicState(BYTE* pbShown) const
{
    if (pbShown != nullptr) {
        if (m_nDynState == __EDBS_AUTO_HIDDEN)
            *pbShown = FALSE;   // shown only while an auto-hide slider displays it
        else
            *pbShown = IsHiddenInState() ? FALSE : TRUE;
    }
    return m_nDynState;
}

void CExtDynamicControlBar::ShowInFrame(bool bShow)
{
    CFrameWnd* pFrame = GetDockingFrame();
    const bool bVisible = (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (pFrame != nullptr && bVisible != bShow)
        pFrame->ShowControlBar(this, bShow ? TRUE : FALSE, FALSE);
}

bool CExtDynamicControlBar::SetDynamicState(int nState, bool bShow)
{
    m_nRequestedState = nState;
    m_bRequestedShow = bShow;
    CExtDynamicBarSite* pSite = FindSite();
    if (pSite == nullptr || !HasWindow(this))
        return false;
    const int nHostKind = pSite->GetDocumentHostKind();
    int nEffective = (nState == __EDBS_AUTO_HIDDEN && !bShow) ? __EDBS_DOCKED : nState;
    switch (nEffective) {
    case __EDBS_FLOATING:
    case __EDBS_DOCKED:
        m_nBarFlags |= 0x40;
        if (m_nDynState == __EDBS_DOCUMENT)
            LeaveDocumentMode();
        if (nEffective == __EDBS_FLOATING && !IsFloating()) {
            FloatBar(m_ptFloatPos.x, m_ptFloatPos.y, CBRS_ALIGN_TOP);
        }
        ShowInFrame(bShow);
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->RecalcLayout();
        break;
    case __EDBS_DOCUMENT:
        if (GetContentWindow() == nullptr || nHostKind == 0)
            return false;
        m_nBarFlags &= ~0x40;
        ShowInFrame(false);
        if (bShow) {
            if (!EnterDocumentMode())
                return false;
        } else {
            LeaveDocumentMode();
        }
        break;
    case __EDBS_AUTO_HIDDEN:
        return false;   // the frame has no auto-hide areas
    default:
        return false;
    }
    m_nDynState = nEffective;
    m_dwDynFlags = bShow ? (m_dwDynFlags & ~0x01) : (m_dwDynFlags | 0x01);
    return true;
}

bool CExtDynamicControlBar::EnterDocumentMode()
{
    CExtDynamicBarSite* pSite = FindSite();
    HWND hContent = GetContentWindow();
    if (pSite == nullptr || hContent == nullptr || pSite->GetDocumentHostKind() == 0)
        return false;
    // Document hosts (MDI child frames, tab pages) come with the site's frames.
    return false;
}

bool CExtDynamicControlBar::LeaveDocumentMode()
{
    CExtDynamicBarSite* pSite = FindSite();
    if (pSite != nullptr)
        pSite->RemoveDocument(this);
    return true;
}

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
    if (IsHiddenInState() && m_hWnd != nullptr)
        CControlBar::DelayShow(FALSE);
    if (m_nDynState == __EDBS_DOCUMENT)
        EnterDocumentMode();
    else
        LeaveDocumentMode();
}

bool CExtDynamicControlBar::DragOutOfState()
{
    if ((m_nDynOptions & 0x04) == 0 || !HasWindow(this))
        return false;
    if (g_bDisableDragAndResize)
        return true;
    CPoint pt;
    if (!::GetCursorPos(&pt))
        return false;
    if (!SetDynamicState(__EDBS_DOCKED, false))
        return true;
    const bool bMarkers = IsDockMarkerMode();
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
    const HWND hBar = m_hWnd;
    pFloated->FloatBar(ptTarget.x, ptTarget.y, CBRS_ALIGN_TOP);
    if (!::IsWindow(hBar) || !HasWindow(pFloated))
        return false;
    if (CFrameWnd* pParent = pFloated->GetParentFrame()) {
        ::ShowWindow(pParent->GetSafeHwnd(), SW_SHOWNA);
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
    const CPoint ptGrab = pt - rcFloated.TopLeft();
    if (!bMarkers && HasWindow(pSite))
        pSite->ShowControlBar(this, TRUE, FALSE);
    pFloated->TrackDragLoop(pt, ptGrab, 1, 1);
    return true;
}

bool CExtDynamicControlBar::FillStateMenu(CExtPopupMenuWnd* pPopup)
{
    CExtDynamicBarSite* pSite = FindSite();
    if (pPopup == nullptr || pSite == nullptr)
        return false;
    const int nHostKind = pSite->GetDocumentHostKind();
    auto isStateCmd = [](UINT nCmd) { return nCmd >= ID_DOCKABLE && nCmd <= ID_HIDE; };
    if (pPopup->ItemGetCount() > 0) {
        const int nLast = pPopup->ItemGetCount() - 1;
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
    const bool bInOwnSite = m_pDockSite != nullptr && GetParentFrame() == m_pDockSite;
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
            bEnabled = m_nDynState == __EDBS_AUTO_HIDDEN
                || (m_nDynState == __EDBS_DOCKED && bInOwnSite && CanAutoHide());
            break;
        case ID_HIDE:
            bEnabled = CanCloseBar();
            break;
        case ID_TABBED_DOCUMENT:
        case ID_MDI_DOCUMENT:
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
            SetDynamicState(AutoHideModeGet() ? __EDBS_DOCKED : __EDBS_AUTO_HIDDEN, true);
            return 0;
        case ID_HIDE: SetDynamicState(m_nDynState, false); return 0;
        default: break;
        }
        break;
    case WM_SIZE:
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED:
        if (m_hWnd != nullptr) {
            const bool bVisible = nMsg == WM_SHOWWINDOW ? wParam != 0
                                                         : (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
            if (bVisible)
                m_dwDynFlags &= ~0x01;
            else if (m_nDynState == __EDBS_FLOATING || m_nDynState == __EDBS_DOCKED)
                m_dwDynFlags |= 0x01;
        }
        break;
    case WM_DESTROY:
        if (CExtDynamicBarSite* pSite = FindSite())
            pSite->OnBarDestroyed(this, TRUE, FALSE);
        break;
    default:
        break;
    }
    return CExtControlBar::WindowProc(nMsg, wParam, lParam);
}
