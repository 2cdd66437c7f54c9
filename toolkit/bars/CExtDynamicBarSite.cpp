/*
 * Keeps the list of bars a frame currently shows as documents and turns a click on the page
 * strip's close button into hiding the selected page's bar. Bars join and leave the list as they
 * enter and leave document mode, and a page window is mapped back to its bar by searching that
 * list. The entries are plain pointers that are not owned, so a bar has to be removed before it
 * goes away.
 */
#include "CExtDynamicBarSite.h"

#include "CExtDynamicControlBar.h"
#include "CExtTabPageContainerWnd.h"
#include "ExtStartup.h"

#include <algorithm>

UINT CExtDynamicBarSite::g_nMsgFindDynamicBarSite = 0;

static CExtRegisteredMessage s_msgDynamicBarSite0 FW_REGISTRATION_ATTR(CExtDynamicBarSite::g_nMsgFindDynamicBarSite, "CExtDynamicBarSite::g_nMsgFindDynamicBarSite");

CExtDynamicBarSite::CExtDynamicBarSite() = default;

CExtDynamicBarSite::~CExtDynamicBarSite() = default;

void CExtDynamicBarSite::AddDocument(CExtDynamicControlBar* pBar)
{
    // EnterDocumentMode adds the bar again whenever it brings an open document forward, so repeats
    // are dropped here.
    if (pBar != nullptr && std::find(m_arrDocuments.begin(), m_arrDocuments.end(), pBar) == m_arrDocuments.end())
        m_arrDocuments.push_back(pBar);
}

void CExtDynamicBarSite::RemoveDocument(CExtDynamicControlBar* pBar)
{
    auto it = std::find(m_arrDocuments.begin(), m_arrDocuments.end(), pBar);
    if (it != m_arrDocuments.end())
        m_arrDocuments.erase(it);
}

CExtDynamicControlBar* CExtDynamicBarSite::FindBarForWindow(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    for (CExtDynamicControlBar* pBar : m_arrDocuments)
        if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr && pBar->GetContentWindow() == hWnd)
            return pBar;
    return nullptr;
}

bool CExtDynamicBarSite::OnPageContainerButtonClick(int nHitTest, bool bPressed, int nButton, UINT nFlags)
{
    (void)nFlags;
    if (nHitTest != -7 || bPressed || nButton != 1)
        return true;
    CExtTabPageContainerWnd* pPages = GetDocumentPageContainer();
    if (pPages == nullptr || pPages->GetSafeHwnd() == nullptr)
        return true;
    const int nSel = pPages->PageSelectionGet();
    CExtDynamicControlBar* pBar = nSel >= 0 ? FindBarForWindow(pPages->PageHwndGetSafe(nSel)) : nullptr;
    if (pBar == nullptr)
        return true;
    // The document closes: its bar stays in the document state, hidden.
    pBar->SetDynamicState(CExtDynamicControlBar::__EDBS_DOCUMENT, false);
    // The page is already gone through LeaveDocumentMode when the change succeeded, so the strip
    // must not act on its old index.
    return false;
}
