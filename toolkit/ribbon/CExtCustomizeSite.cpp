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
