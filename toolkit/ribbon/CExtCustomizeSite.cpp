#include "CExtCustomizeSite.h"
#include "CExtCustomizeCmdTreeNode.h"
#include "CExtBarButton.h"
#include "CExtToolControlBar.h"

#include "ExtStartup.h"
#include "ExtCustomizeSiteLookup.h"

#include <map>

UINT CExtCustomizeSite::g_nMsgQueryCustomizeSite = 0;
UINT CExtCustomizeSite::g_nMsgAssignAccelTable = 0;
UINT CExtCustomizeSite::g_nMsgSyncAccelTable = 0;
UINT CExtCustomizeSite::g_nMsgSyncContent = 0;
UINT CExtCustomizeSite::g_nMsgDelayCustomization = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgQueryCustomizeSite, "CExtCustomizeSite::g_nMsgQueryCustomizeSite");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgAssignAccelTable, "CExtCustomizeSite::g_nMsgAssignAccelTable");
static CExtRegisteredMessage s_msg2 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgSyncAccelTable, "CExtCustomizeSite::g_nMsgSyncAccelTable");
static CExtRegisteredMessage s_msg3 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgSyncContent, "CExtCustomizeSite::g_nMsgSyncContent");
static CExtRegisteredMessage s_msg4 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgDelayCustomization, "CExtCustomizeSite::g_nMsgDelayCustomization");

namespace {

// The bars find sites through this lookup.
struct CustomizeSiteLookupInstaller
{
    CustomizeSiteLookupInstaller() { g_pfnExtFindCustomizeSite = &CExtCustomizeSite::FindForWindow; }
} s_lookupInstaller FW_REGISTRATION_ATTR;

// The windows that sites serve; the user-interface thread alone touches it.
std::map<HWND, CExtCustomizeSite*>& SiteMap()
{
    static std::map<HWND, CExtCustomizeSite*> s_map;
    return s_map;
}

} // namespace

CExtCustomizeSite::CExtCustomizeSite() = default;

CExtCustomizeSite::~CExtCustomizeSite()
{
    for (auto& entry : m_mapBarRoots)
        delete entry.second;
    m_mapBarRoots.clear();
    auto& map = SiteMap();
    for (auto it = map.begin(); it != map.end();) {
        if (it->second == this)
            it = map.erase(it);
        else
            ++it;
    }
}

CExtCustomizeSite* CExtCustomizeSite::FindForWindow(HWND hWnd)
{
    const auto& map = SiteMap();
    for (HWND h = hWnd; h != nullptr && ::IsWindow(h); h = ::GetParent(h)) {
        auto it = map.find(h);
        if (it != map.end())
            return it->second;
    }
    return nullptr;
}

bool CExtCustomizeSite::RegisterWindow(HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    SiteMap()[hWnd] = this;
    return true;
}

void CExtCustomizeSite::UnregisterWindow(HWND hWnd)
{
    auto& map = SiteMap();
    auto it = map.find(hWnd);
    if (it != map.end() && it->second == this)
        map.erase(it);
}

void CExtCustomizeSite::BarRegister(CExtToolControlBar* pBar)
{
    if (pBar == nullptr || IsBarRegistered(pBar) || !pBar->SetCustomizeSite(this))
        return;
    CBarCustomizeInfo& info = m_mapBars[pBar];
    pBar->OnCustomizeInitNode(info.m_sName, nullptr);
}

bool CExtCustomizeSite::IsBarRegistered(CExtToolControlBar* pBar) const
{
    return pBar != nullptr && m_mapBars.find(pBar) != m_mapBars.end();
}

void CExtCustomizeSite::ActiveBarSet(CExtToolControlBar* pBar)
{
    m_pActiveBar = IsBarRegistered(pBar) ? pBar : nullptr;
}

bool CExtCustomizeSite::BarGetInfo(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode** ppActiveTree,
                                   CExtCustomizeCmdTreeNode** ppInitialTree, CString* pName, bool* pbUserBar)
{
    if (ppActiveTree != nullptr)
        *ppActiveTree = nullptr;
    if (ppInitialTree != nullptr)
        *ppInitialTree = nullptr;
    if (pName != nullptr)
        pName->Empty();
    if (pbUserBar != nullptr)
        *pbUserBar = false;
    auto it = m_mapBars.find(pBar);
    if (it == m_mapBars.end())
        return false;
    if (ppActiveTree != nullptr)
        *ppActiveTree = GetBarRootNode(pBar);
    if (pName != nullptr)
        *pName = it->second.m_sName;
    if (pbUserBar != nullptr)
        *pbUserBar = (it->second.m_nFlags & 0x01) != 0;
    return true;
}

CExtToolControlBar* CExtCustomizeSite::DropTargetFromPoint(POINT ptScreen, CExtToolControlBar* pSource) const
{
    for (HWND h = ::WindowFromPoint(ptScreen); h != nullptr; h = ::GetParent(h)) {
        auto* pBar = dynamic_cast<CExtToolControlBar*>(CWnd::FromHandlePermanent(h));
        if (pBar != nullptr && (pBar == pSource || IsBarRegistered(pBar)))
            return pBar;
        if ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return nullptr;
}

bool CExtCustomizeSite::DoDragCmdNode(CExtToolControlBar* pSource, CExtCustomizeCmdTreeNode* pInitialNode,
                                      CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart)
{
    (void)pInitialNode;
    (void)rcStart;
    if (pSource == nullptr || pNode == nullptr || pSource->GetSafeHwnd() == nullptr || m_pDraggedNode != nullptr)
        return false;
    const HWND hWndSource = pSource->GetSafeHwnd();
    m_pDraggedNode = pNode;
    ::SetCapture(hWndSource);
    CExtToolControlBar* pTarget = nullptr;
    HWND hWndTarget = nullptr;
    int nEffect = 0;
    bool bCancelled = false;
    // The drop effect over a screen point: the bar under it decides (copy with Ctrl).
    auto dragOver = [&](POINT ptScreen) {
        CExtToolControlBar* pNew = DropTargetFromPoint(ptScreen, pSource);
        if (pTarget != nullptr && pNew != pTarget && ::IsWindow(hWndTarget))
            pTarget->OnCustomizeTargetLeave();
        pTarget = pNew;
        hWndTarget = pNew != nullptr ? pNew->GetSafeHwnd() : nullptr;
        DWORD dwKeys = MK_LBUTTON;
        if ((::GetKeyState(VK_CONTROL) & 0x8000) != 0)
            dwKeys |= MK_CONTROL;
        nEffect = pTarget != nullptr ? pTarget->OnCustomizeTargetOver(pNode, ptScreen, dwKeys) : 0;
        ::SetCursor(::LoadCursorA(nullptr, nEffect != 0 ? IDC_ARROW : IDC_NO));
    };
    // Mouse messages carry client coordinates of the window they were sent to.
    auto screenPoint = [](const MSG& msg) {
        POINT pt = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
        ::ClientToScreen(msg.hwnd, &pt);
        return pt;
    };
    for (;;) {
        if (::GetCapture() != hWndSource) {
            bCancelled = true;
            break;
        }
        MSG msg;
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            bCancelled = true;
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            dragOver(screenPoint(msg));
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            dragOver(screenPoint(msg));
            if (pTarget != nullptr && nEffect != 0)
                pTarget->OnCustomizeTargetDrop(pNode, screenPoint(msg), nEffect);
            else if (pTarget != nullptr)
                pTarget->OnCustomizeTargetLeave();
            pTarget = nullptr;
            break;
        }
        const bool bKey = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP
            || msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP;
        const bool bKeyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        if ((bKeyDown && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN
            || msg.message == WM_CANCELMODE) {
            bCancelled = true;
            break;
        }
        if (bKey) {
            // The keys belong to the drag while it lasts; Ctrl turns a move into a copy.
            if (msg.wParam == VK_CONTROL) {
                POINT pt;
                ::GetCursorPos(&pt);
                dragOver(pt);
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == hWndSource)
        ::ReleaseCapture();
    if (bCancelled) {
        if (pTarget != nullptr && ::IsWindow(hWndTarget))
            pTarget->OnCustomizeTargetLeave();
        nEffect = 0;
    }
    bool bKeepSelection = false;
    if (::IsWindow(hWndSource))
        pSource->OnCustomizeSourceDragComplete(nEffect, bCancelled, &bKeepSelection);
    m_pDraggedNode = nullptr;
    if (!bKeepSelection)
        ActiveButtonSet(nullptr, nullptr);
    return !bCancelled && nEffect != 0;
}

CExtCustomizeCmdTreeNode* CExtCustomizeSite::OnCmdNodeCreate(UINT nCmdIdBasic, UINT nCmdIdEffective,
                                                             CExtCustomizeCmdTreeNode* pParentNode,
                                                             DWORD dwFlags, LPCSTR strTextUser,
                                                             LPCSTR strTextMenu, int nValue1,
                                                             int nValue2, int nValue3)
{
    auto* pNode = new CExtCustomizeCmdTreeNode(nCmdIdBasic, nCmdIdEffective, pParentNode, dwFlags,
                                               strTextUser, strTextMenu);
    pNode->SetSizingValue(1, nValue1);
    pNode->SetSizingValue(2, nValue2);
    pNode->SetSizingValue(3, nValue3);
    return pNode;
}

CExtCustomizeCmdTreeNode* CExtCustomizeSite::GetBarRootNode(CExtToolControlBar* pBar)
{
    if (pBar == nullptr)
        return nullptr;
    CExtCustomizeCmdTreeNode*& pRoot = m_mapBarRoots[pBar];
    if (pRoot == nullptr)
        pRoot = new CExtCustomizeCmdTreeNode(0, 0, nullptr, 0x4);
    return pRoot;
}

CExtBarButton* CExtCustomizeSite::OnCreateToolbarButton(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode* pNode)
{
    auto* pButton = new CExtBarButton(pBar, pNode->GetCmdID(false), 0);
    pButton->SetCmdID(pNode->GetCmdID(true), true, false);
    return pButton;
}

bool CExtCustomizeSite::InsertNodeToBar(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode* pNode, int nPos)
{
    if (pBar == nullptr || pNode == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    auto* pCopy = new CExtCustomizeCmdTreeNode(pNode->GetCmdID(false), pNode->GetCmdID(true), nullptr,
                                               pNode->GetFlags() & ~DWORD(0x10), pNode->GetTextUser(),
                                               pNode->GetTextInMenu());
    pCopy->SetLParam(pNode->GetLParam());
    for (int i = 0; i < 4; ++i)
        pCopy->SetSizingValue(i, pNode->GetSizingValue(i));
    pCopy->CmdKeyTipGet()->m_arrKeyCodes = pNode->CmdKeyTipGet()->m_arrKeyCodes;
    CExtBarButton* pButton = OnCreateToolbarButton(pBar, pCopy);
    if (pButton == nullptr || !pBar->InsertButtonObject(nPos, pButton, false)) {
        delete pButton;
        delete pCopy;
        return false;
    }
    GetBarRootNode(pBar)->InsertNode(this, pCopy, pBar->GetNodePosition(pBar->FindButtonIndex(pButton), nullptr));
    pButton->SetBasicCmdNode(pCopy);
    pButton->SetCustomizedCmdNode(pCopy);
    pButton->OnCustomizeUpdateProps(pCopy);
    return true;
}
