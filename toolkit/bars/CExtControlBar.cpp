#include "CExtControlBar.h"

#include "ExtStartup.h"
#include "ExtToolkitEntries.h"

#include <framework/frame.h>

IMPLEMENT_DYNCREATE(CExtControlBar, CControlBar)

UINT CExtControlBar::g_nMsgQueryFocusChangingEnabled = 0;
UINT CExtControlBar::g_nMsgQueryRepositionCalcEffect = 0;
UINT CExtControlBar::g_nMsgQueryIcon = 0;
UINT CExtControlBar::g_nMsgPutToPopupMenu = 0;
UINT CExtControlBar::g_nMsgConstructPopupMenu = 0;
UINT CExtControlBar::g_nMsgCreateTabbedBar = 0;
UINT CExtControlBar::g_nMsgDrawTrackedArea = 0;
UINT CExtControlBar::g_nMsgCustomNcAreaQuery = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgQueryFocusChangingEnabled, "CExtControlBar::g_nMsgQueryFocusChangingEnabled");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgQueryRepositionCalcEffect, "CExtControlBar::g_nMsgQueryRepositionCalcEffect");
static CExtRegisteredMessage s_msg2 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgQueryIcon, "CExtControlBar::g_nMsgQueryIcon");
static CExtRegisteredMessage s_msg3 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgPutToPopupMenu, "CExtControlBar::g_nMsgPutToPopupMenu");
static CExtRegisteredMessage s_msg4 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgConstructPopupMenu, "CExtControlBar::g_nMsgConstructPopupMenu");
static CExtRegisteredMessage s_msg5 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgCreateTabbedBar, "CExtControlBar::g_nMsgCreateTabbedBar");
static CExtRegisteredMessage s_msg6 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgDrawTrackedArea, "CExtControlBar::g_nMsgDrawTrackedArea");
static CExtRegisteredMessage s_msg7 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgCustomNcAreaQuery, "CExtControlBar::g_nMsgCustomNcAreaQuery");

HCURSOR CExtControlBar::g_hCursorArrow = nullptr;
HCURSOR CExtControlBar::g_hCursorSizeAll = nullptr;
HCURSOR CExtControlBar::g_hCursorResizeH = nullptr;
HCURSOR CExtControlBar::g_hCursorResizeV = nullptr;

namespace {
// Shared handles of the system: nothing to free at exit.
struct CBarCursorsLoader
{
    CBarCursorsLoader()
    {
        CExtControlBar::g_hCursorArrow = ::LoadCursor(nullptr, IDC_ARROW);
        CExtControlBar::g_hCursorSizeAll = ::LoadCursor(nullptr, IDC_SIZEALL);
        CExtControlBar::g_hCursorResizeH = ::LoadCursor(nullptr, IDC_SIZEWE);
        CExtControlBar::g_hCursorResizeV = ::LoadCursor(nullptr, IDC_SIZENS);
    }
};
CBarCursorsLoader s_barCursors FW_REGISTRATION_ATTR;
} // namespace

CExtControlBar::CExtControlBar() = default;

CExtControlBar::~CExtControlBar() = default;

UINT CExtControlBar::GetDockBarCtrlId() const
{
    CWnd* pDockBar = m_pDockBar;
    if (pDockBar == nullptr && GetSafeHwnd() != nullptr)
        pDockBar = GetParent();
    if (pDockBar != nullptr && pDockBar->IsKindOf(RUNTIME_CLASS(CDockBar))
        && pDockBar->GetSafeHwnd() != nullptr)
        return static_cast<UINT>(::GetDlgCtrlID(pDockBar->GetSafeHwnd()));
    return AFX_IDW_DOCKBAR_FLOAT;
}

bool CExtControlBar::IsDockedHorizontally() const
{
    if (m_pDockSite == nullptr)
        return (m_dwStyle & 0xAA00) != 0;
    const UINT nId = GetDockBarCtrlId();
    return nId == AFX_IDW_DOCKBAR_TOP || nId == AFX_IDW_DOCKBAR_BOTTOM;
}

bool CExtControlBar::IsDockedVertically() const
{
    if (m_pDockSite == nullptr)
        return (m_dwStyle & 0x5500) != 0;
    const UINT nId = GetDockBarCtrlId();
    return nId == AFX_IDW_DOCKBAR_LEFT || nId == AFX_IDW_DOCKBAR_RIGHT;
}

bool CExtControlBar::PmIsDockedVertically() const
{
    return IsDockedVertically();
}

CFrameWnd* CExtControlBar::GetDockingFrame() const
{
    if (m_pDockSite != nullptr)
        return m_pDockSite;
    return m_hWnd != nullptr ? GetParentFrame() : nullptr;
}

bool CExtControlBar::UpdateCmdUINow(bool bDisableIfNoHandler)
{
    if ((m_nBarFlags & 0x10) != 0)
        return true;
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    m_nBarFlags |= 0x10;
    OnUpdateCmdUI(GetDockingFrame(), bDisableIfNoHandler ? TRUE : FALSE);
    m_nBarFlags &= ~0x10;
    return true;
}

void CExtControlBar::UpdateChildBarsCmdUI(CWnd* pWnd, bool bDisableIfNoHandler)
{
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(h));
        if (pBar != nullptr)
            pBar->UpdateCmdUINow(bDisableIfNoHandler);
    }
}

bool CExtControlBar::PreTranslateChildBars(CWnd* pWnd, MSG* pMsg)
{
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr || pMsg == nullptr)
        return false;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(h));
        if (pBar != nullptr && pBar->PreTranslateMessage(pMsg))
            return true;
    }
    return false;
}

namespace {

void UpdateChildBarsEntry(CWnd* pWnd, bool bDisable) { CExtControlBar::UpdateChildBarsCmdUI(pWnd, bDisable); }
bool PreTranslateChildBarsEntry(CWnd* pWnd, MSG* pMsg) { return CExtControlBar::PreTranslateChildBars(pWnd, pMsg); }

struct CBarEntriesRegistration
{
    CBarEntriesRegistration()
    {
        EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        e.m_pControlBarClass = RUNTIME_CLASS(CExtControlBar);
        e.m_pfnUpdateChildBarsCmdUI = &UpdateChildBarsEntry;
        e.m_pfnPreTranslateChildBars = &PreTranslateChildBarsEntry;
    }
};
CBarEntriesRegistration s_barEntries FW_REGISTRATION_ATTR;

} // namespace
