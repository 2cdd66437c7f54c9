#include "CExtDynamicControlBar.h"

#include "CExtDynamicBarSite.h"
#include "CExtMiniDockFrameWnd.h"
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
