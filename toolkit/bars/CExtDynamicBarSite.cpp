#include "CExtDynamicBarSite.h"

#include "ExtStartup.h"

#include <algorithm>

UINT CExtDynamicBarSite::g_nMsgFindDynamicBarSite = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtDynamicBarSite::g_nMsgFindDynamicBarSite, "CExtDynamicBarSite::g_nMsgFindDynamicBarSite");

CExtDynamicBarSite::CExtDynamicBarSite() = default;

CExtDynamicBarSite::~CExtDynamicBarSite() = default;

void CExtDynamicBarSite::AddDocument(CExtDynamicControlBar* pBar)
{
    if (pBar != nullptr && std::find(m_arrDocuments.begin(), m_arrDocuments.end(), pBar) == m_arrDocuments.end())
        m_arrDocuments.push_back(pBar);
}

void CExtDynamicBarSite::RemoveDocument(CExtDynamicControlBar* pBar)
{
    auto it = std::find(m_arrDocuments.begin(), m_arrDocuments.end(), pBar);
    if (it != m_arrDocuments.end())
        m_arrDocuments.erase(it);
}
