#include "CExtCustomizeSite.h"
#include "ExtCustomizeSiteBars.h"
#include "CExtCustomizeCmdTreeNode.h"
#include "CExtBarButton.h"
#include "CExtToolControlBar.h"
#include "CExtDockBar.h"

#include "CExtPopupMenuWnd.h"
#include "ExtCmdManager.h"
#include "ExtHookSink.h"
#include "ExtPaintShared.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"
#include "ExtCustomizeSiteLookup.h"
#include "ExtCustomizeCmdNodeCopy.h"
#include "ExtPopupMenuCustomize.h"
#include "ExtCustomizeSiteDrag.h"

#include <algorithm>
#include <map>
#include <vector>

UINT CExtCustomizeSite::g_nMsgQueryCustomizeSite = 0;
UINT CExtCustomizeSite::g_nMsgAssignAccelTable = 0;
UINT CExtCustomizeSite::g_nMsgSyncAccelTable = 0;
UINT CExtCustomizeSite::g_nMsgSyncContent = 0;
UINT CExtCustomizeSite::g_nMsgDelayCustomization = 0;

static CExtRegisteredMessage s_msgCustomizeSite0 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgQueryCustomizeSite, "CExtCustomizeSite::g_nMsgQueryCustomizeSite");
static CExtRegisteredMessage s_msgCustomizeSite1 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgAssignAccelTable, "CExtCustomizeSite::g_nMsgAssignAccelTable");
static CExtRegisteredMessage s_msgCustomizeSite2 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgSyncAccelTable, "CExtCustomizeSite::g_nMsgSyncAccelTable");
static CExtRegisteredMessage s_msgCustomizeSite3 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgSyncContent, "CExtCustomizeSite::g_nMsgSyncContent");
static CExtRegisteredMessage s_msgCustomizeSite4 FW_REGISTRATION_ATTR(CExtCustomizeSite::g_nMsgDelayCustomization, "CExtCustomizeSite::g_nMsgDelayCustomization");

namespace {

// The live sites; the user-interface thread alone touches it.
std::vector<CExtCustomizeSite*>& LiveSites()
{
    static std::vector<CExtCustomizeSite*> s_arr;
    return s_arr;
}

void BarLeavesSites(CExtToolControlBar* pBar)
{
    for (CExtCustomizeSite* pSite : std::vector<CExtCustomizeSite*>(LiveSites()))
        pSite->BarUnregister(pBar);
}

// The bars and the menus find sites, and the bars leave them, through these functions.
struct CustomizeSiteLookupInstaller
{
    CustomizeSiteLookupInstaller()
    {
        g_pfnExtFindCustomizeSite = &CExtCustomizeSite::FindForWindow;
        CExtPopupMenuCustomize::g_pfnFindSite = &CExtCustomizeSite::FindForWindow;
        g_pfnExtBarLeavesCustomizeSites = &BarLeavesSites;
    }
} s_lookupInstaller FW_REGISTRATION_ATTR;

// The windows that sites serve; the user-interface thread alone touches it.
std::map<HWND, CExtCustomizeSite*>& SiteMap()
{
    static std::map<HWND, CExtCustomizeSite*> s_map;
    return s_map;
}

// A deep copy of a node and its children, without the flags given.
CExtCustomizeCmdTreeNode* CloneNode(const CExtCustomizeCmdTreeNode* pNode, DWORD dwFlagsRemove)
{
    return ExtCloneCmdNode(pNode, dwFlagsRemove);
}

// Whether a node lies in a tree (the root itself included).
bool IsNodeInTree(const CExtCustomizeCmdTreeNode* pNode, const CExtCustomizeCmdTreeNode* pRoot)
{
    for (; pNode != nullptr && pRoot != nullptr; pNode = pNode->GetParentNode())
        if (pNode == pRoot)
            return true;
    return false;
}

// The commands of the button menu.
const UINT kMenuButton = 30221;
const UINT kCmdResetToolbar = 30213;
const UINT kCmdResetButton = 30222;
const UINT kCmdDeleteButton = 30223;
const UINT kCmdName = 30224;
const UINT kCmdImageFirst = 30225;   // copy, paste, reset and edit the image
const UINT kCmdImageLast = 30228;
const UINT kCmdStyleDefault = 30229;
const UINT kCmdStyleTextAlways = 30230;
const UINT kCmdStyleTextInMenus = 30231;
const UINT kCmdStyleImageAndText = 30232;
const UINT kCmdBeginGroup = 30233;
const UINT kCmdChangeImage = 30401;


// Watches the windows a site is registered for: "Reset Toolbar" reaches the frame as a
// command after the bar it came from became the site's current bar.
class CSiteWindowHook : public CExtHookSink
{
public:
    explicit CSiteWindowHook(CExtCustomizeSite* pSite) : m_pSite(pSite) {}
    bool DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                               LPARAM& lParam) override
    {
        if (nMessage == WM_COMMAND && LOWORD(wParam) == kCmdResetToolbar) {
            if (CExtToolControlBar* pBar = m_pSite->ActiveBarGet())
                if (m_pSite->BarResetQuery(pBar))
                    m_pSite->BarReset(pBar, true);
            lResult = 0;
            return true;
        }
        return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
    }

private:
    CExtCustomizeSite* m_pSite;
};

// What a site keeps beside its class: the watcher of its windows.
struct SiteExtra
{
    CSiteWindowHook* m_pHook = nullptr;
    // The initial node of the site's running drag.
    CExtCustomizeCmdTreeNode* m_pDragInitialNode = nullptr;
};

std::map<const CExtCustomizeSite*, SiteExtra>& SiteExtras()
{
    static std::map<const CExtCustomizeSite*, SiteExtra> s_map;
    return s_map;
}

} // namespace

CExtCustomizeSite::CExtCustomizeSite()
{
    LiveSites().push_back(this);
}

// The site's own commands: "Reset Toolbar", which its window hook takes at the frame, and
// the items of its button menu, which it carries out itself. Nobody else handles them, so
// their state is never asked of the frame.
bool CExtCustomizeSite::IsSiteCommand(UINT nCmdID) const
{
    return nCmdID == kCmdResetToolbar || (nCmdID >= kCmdResetButton && nCmdID <= kCmdBeginGroup)
        || nCmdID == kCmdChangeImage;
}

CExtCustomizeSite::~CExtCustomizeSite()
{
    auto& arrSites = LiveSites();
    arrSites.erase(std::remove(arrSites.begin(), arrSites.end(), this), arrSites.end());
    auto itExtra = SiteExtras().find(this);
    if (itExtra != SiteExtras().end() && itExtra->second.m_pHook != nullptr) {
        itExtra->second.m_pHook->RemoveAllWindowHooks();
        delete itExtra->second.m_pHook;
        itExtra->second.m_pHook = nullptr;
    }
    // The bars that still know the site let go of it and of its nodes.
    std::vector<CExtToolControlBar*> arrBars;
    for (const auto& entry : m_mapBars)
        arrBars.push_back(entry.first);
    for (CExtToolControlBar* pBar : arrBars)
        BarUnregister(pBar);
    DropTargetUnregisterAll();
    m_mapBars.clear();
    for (auto& entry : m_mapInitialTrees)
        delete entry.second;
    m_mapInitialTrees.clear();
    SiteExtras().erase(this);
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
    // The site watches the window's commands ("Reset Toolbar").
    CSiteWindowHook*& pHook = SiteExtras()[this].m_pHook;
    if (pHook == nullptr)
        pHook = new CSiteWindowHook(this);
    if (!pHook->IsHookedWindow(hWnd))
        pHook->SetupWindowHook(hWnd);
    return true;
}

void CExtCustomizeSite::UnregisterWindow(HWND hWnd)
{
    auto& map = SiteMap();
    auto it = map.find(hWnd);
    if (it != map.end() && it->second == this)
        map.erase(it);
    auto itExtra = SiteExtras().find(this);
    CSiteWindowHook* pHook = itExtra != SiteExtras().end() ? itExtra->second.m_pHook : nullptr;
    if (pHook != nullptr && hWnd != nullptr && pHook->IsHookedWindow(hWnd))
        pHook->SetupWindowHook(hWnd, true);
}

void CExtCustomizeSite::BarRegister(CExtToolControlBar* pBar)
{
    if (pBar == nullptr || IsBarRegistered(pBar) || !pBar->SetCustomizeSite(this))
        return;
    CBarCustomizeInfo& info = m_mapBars[pBar];
    // Commands dragged over the bar reach it from now on (in and out of customize mode:
    // with Alt held a user drags outside it too).
    DropTargetRegister(pBar, pBar);
    // A menu bar shows the site's menu node; it has no trees of its own.
    if (ExtIsKindOfClassName(pBar, "CExtMenuControlBar")) {
        pBar->OnCustomizeInitNode(info.m_sName, nullptr);
        return;
    }
    // The initial tree: one node per button as the bar has them now; the buttons keep them
    // as their initial nodes. The bar's active tree starts as a copy, and the buttons take
    // its nodes as their current ones.
    const UINT nID = pBar->GetSafeHwnd() != nullptr ? static_cast<UINT>(pBar->GetDlgCtrlID()) : 0u;
    auto* pInitial = new CExtCustomizeCmdTreeNode(nID, nID, nullptr, 0x4);
    m_mapInitialTrees[pBar] = pInitial;
    pBar->OnCustomizeInitNode(info.m_sName, pInitial);
    CExtCustomizeCmdTreeNode* pActive = GetBarRootNode(pBar);
    while (pActive->GetNodeCount() > 0)
        delete pActive->ElementAt(0);
    for (int i = 0; i < pInitial->GetNodeCount(); ++i)
        pActive->InsertNode(this, CloneNode(pInitial->ElementAt(i), 0));
    for (int i = 0; i < pBar->GetButtonsCount(); ++i) {
        CExtBarButton* pButton = pBar->GetButton(i);
        CExtCustomizeCmdTreeNode* pNode = pButton != nullptr ? pButton->GetCmdNode(true) : nullptr;
        const int nPos = pNode != nullptr && pNode->GetParentNode() == pInitial ? pNode->GetOwnIndex() : -1;
        if (nPos >= 0)
            pButton->SetCustomizedCmdNode(pActive->ElementAt(nPos));
    }
}

void CExtCustomizeSite::BarUnregister(CExtToolControlBar* pBar)
{
    if (pBar == nullptr)
        return;
    // A bar that goes stops being a drop target, registered or not, and is told nothing
    // of a drag it gave a node up for.
    DropTargetUnregister(pBar);
    if (m_pDragSource == static_cast<ICustomizeDropSource*>(pBar))
        m_pDragSource = nullptr;
    if (m_mapBars.find(pBar) == m_mapBars.end())
        return;
    auto& mapRoots = m_mapBarRoots;
    auto& mapInitial = m_mapInitialTrees;
    CExtCustomizeCmdTreeNode* pInitial = nullptr;
    auto itInitial = mapInitial.find(pBar);
    if (itInitial != mapInitial.end())
        pInitial = itInitial->second;
    CExtCustomizeCmdTreeNode* pActive = nullptr;
    auto itRoot = mapRoots.find(pBar);
    if (itRoot != mapRoots.end())
        pActive = itRoot->second;
    // The buttons let go of the nodes that go with the bar's trees.
    for (int i = 0; i < pBar->GetButtonsCount(); ++i) {
        CExtBarButton* pButton = pBar->GetButton(i);
        if (pButton == nullptr)
            continue;
        if (IsNodeInTree(pButton->GetCmdNode(true), pInitial) || IsNodeInTree(pButton->GetCmdNode(true), pActive))
            pButton->SetBasicCmdNode(nullptr);
        if (IsNodeInTree(pButton->GetCmdNode(false), pInitial) || IsNodeInTree(pButton->GetCmdNode(false), pActive))
            pButton->SetCustomizedCmdNode(nullptr);
        if (m_pActiveButton == pButton)
            ActiveButtonSet(nullptr, nullptr);
    }
    for (CExtCustomizeCmdTreeNode** ppNode : {&m_pEditNode, &m_pDropTargetNode})
        if (IsNodeInTree(*ppNode, pInitial) || IsNodeInTree(*ppNode, pActive))
            *ppNode = nullptr;
    if (m_pActiveBar == pBar)
        m_pActiveBar = nullptr;
    if (m_hWndActive != nullptr && m_hWndActive == pBar->GetSafeHwnd())
        ActiveButtonSet(nullptr, nullptr);
    if (itInitial != mapInitial.end()) {
        delete pInitial;
        mapInitial.erase(itInitial);
    }
    if (itRoot != mapRoots.end()) {
        delete pActive;
        mapRoots.erase(itRoot);
    }
    m_mapBars.erase(pBar);
    if (pBar->GetCustomizeSite() == this)
        pBar->SetCustomizeSite(nullptr);
}

bool CExtCustomizeSite::BarReset(CExtToolControlBar* pBar, bool bRedraw)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || m_mapBars.count(pBar) == 0)
        return false;
    auto itInitial = m_mapInitialTrees.find(pBar);
    CExtCustomizeCmdTreeNode* pInitial = itInitial != m_mapInitialTrees.end() ? itInitial->second : nullptr;
    if (pInitial == nullptr)
        return false;
    CExtCustomizeCmdTreeNode* pActive = GetBarRootNode(pBar);
    if (m_pActiveButton != nullptr && m_hWndActive == pBar->GetSafeHwnd())
        ActiveButtonSet(nullptr, nullptr);
    // The buttons go before the nodes they point at.
    pBar->RemoveAllButtons();
    if (IsNodeInTree(m_pEditNode, pActive))
        m_pEditNode = nullptr;
    while (pActive->GetNodeCount() > 0)
        delete pActive->ElementAt(0);
    for (int i = 0; i < pInitial->GetNodeCount(); ++i)
        pActive->InsertNode(this, CloneNode(pInitial->ElementAt(i), 0));
    if (!pBar->SetButtonsFromNode(pActive))
        return false;
    // Each new button keeps the initial node its place had.
    for (int i = 0; i < pBar->GetButtonsCount(); ++i) {
        CExtBarButton* pButton = pBar->GetButton(i);
        CExtCustomizeCmdTreeNode* pNode = pButton != nullptr ? pButton->GetCmdNode(false) : nullptr;
        const int nPos = pNode != nullptr && pNode->GetParentNode() == pActive ? pNode->GetOwnIndex() : -1;
        if (nPos >= 0)
            pButton->SetBasicCmdNode(pInitial->ElementAt(nPos));
    }
    if (bRedraw) {
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        pBar->DoRecalcLayout();
        if (CFrameWnd* pFrame = pBar->m_pDockSite)
            pFrame->RecalcLayout();
        ::RedrawWindow(pBar->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    return true;
}

bool CExtCustomizeSite::BarResetQuery(CExtToolControlBar* pBar)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    CString sFormat;
    if (!g_ResourceManager->LoadStringDefault(sFormat, 30220) || sFormat.IsEmpty())
        sFormat = "Reset changes made to '%s' toolbar?";
    CString sName, sText;
    pBar->GetWindowText(sName);
    sText.Format(sFormat, static_cast<LPCSTR>(sName));
    // The site's library goes into programs without the toolkit's message box; the system's
    // box asks the same question.
    CString sCaption;
    if (CWnd* pTop = pBar->GetTopLevelParent())
        pTop->GetWindowText(sCaption);
    return ::MessageBoxA(pBar->GetSafeHwnd(), sText, sCaption, MB_YESNO) == IDYES;
}

namespace {

// Tracks the button menu modally at the point: the choice comes back instead of being sent.
// The menus' site deletes the menu when it closes; one that did not open is deleted here.
UINT TrackButtonMenuModal(CExtPopupMenuWnd* pPopup, HWND hWndOwner, POINT ptScreen, LPVOID pCookie)
{
    (void)pCookie;
    UINT nChosen = 0;
    if (hWndOwner == nullptr
        || !pPopup->TrackPopupMenu(0x780, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, &nChosen)) {
        delete pPopup;
        return 0;
    }
    return nChosen;
}

} // namespace

namespace {

// The button menu for a node whose host is a bar button (pButton, or none) or, with
// bMenuHost, an item of a popup menu: hWndHost carries the commands of the menu.
bool TrackButtonMenu(HWND hWndHost, bool bMenuHost, CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                     POINT ptScreen, bool bCanBeginGroup, bool& bDeleted, PFN_EXT_TRACK_BUTTON_MENU pfnTrack,
                     LPVOID pCookie)
{
    bDeleted = false;
    if (hWndHost == nullptr || !::IsWindow(hWndHost) || pNode == nullptr)
        return false;
    if (LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hWndHost))
        g_CmdManager->ImportMenuResource(strProfile, kMenuButton);
    auto* pMenu = new CExtPopupMenuWnd;
    if (!pMenu->LoadMenu(hWndHost, kMenuButton, true, true)) {
        delete pMenu;
        return false;
    }
    auto enable = [pMenu](UINT nCmdID, bool bEnable) {
        const int nPos = pMenu->ItemFindByCmdID(nCmdID);
        if (nPos >= 0)
            pMenu->ItemEnable(nPos, bEnable);
    };
    auto check = [pMenu](UINT nCmdID) {
        const int nPos = pMenu->ItemFindByCmdID(nCmdID);
        if (nPos >= 0)
            pMenu->ItemGetInfo(nPos).m_bChecked = true;
    };
    // This site keeps no images of its own: the image commands stay off.
    for (UINT nCmdID = kCmdImageFirst; nCmdID <= kCmdImageLast; ++nCmdID)
        enable(nCmdID, false);
    enable(kCmdChangeImage, false);
    if (!bCanBeginGroup)
        enable(kCmdBeginGroup, false);
    const DWORD dwFlags = pNode->GetFlags();
    static const UINT s_arrStyles[4] = {kCmdStyleDefault, kCmdStyleTextInMenus, kCmdStyleTextAlways,
                                        kCmdStyleImageAndText};
    check(s_arrStyles[dwFlags & 0x03]);
    if ((dwFlags & 0x10) != 0)
        check(kCmdBeginGroup);
    // "Name:" edits the button's text on the bar, or the item's text in its menu.
    CString sName = bMenuHost ? pNode->GetTextInMenu() : pNode->GetTextUser();
    const CString sNameBefore = sName;
    const int nNamePos = pMenu->ItemFindByCmdID(kCmdName);
    if (nNamePos >= 0)
        pMenu->ItemSetInplaceEdit(nNamePos, &sName, 100);
    if (pfnTrack == nullptr)
        pfnTrack = &TrackButtonMenuModal;
    const UINT nChosen = pfnTrack(pMenu, hWndHost, ptScreen, pCookie);
    bool bApplied = false;
    if (sName != sNameBefore) {
        if (bMenuHost)
            pNode->SetTextInMenu(sName);
        else
            pNode->SetTextUser(sName);
        bApplied = true;
    }
    DWORD dwAdd = 0, dwRemove = 0;
    switch (nChosen) {
    case kCmdResetButton:
        // The button's initial node gives its texts and style back.
        if (CExtCustomizeCmdTreeNode* pInitial = pButton != nullptr ? pButton->GetCmdNode(true) : nullptr) {
            if (pInitial != pNode) {
                pNode->SetTextUser(pInitial->GetTextUser());
                pNode->SetTextInMenu(pInitial->GetTextInMenu());
                dwAdd = pInitial->GetFlags() & 0x03;
                dwRemove = 0x03;
            }
        } else {
            dwRemove = 0x03;
        }
        bApplied = true;
        break;
    case kCmdDeleteButton:
        bDeleted = true;
        bApplied = true;
        break;
    case kCmdStyleDefault:
    case kCmdStyleTextInMenus:
    case kCmdStyleTextAlways:
    case kCmdStyleImageAndText:
        for (DWORD n = 0; n < 4; ++n)
            if (s_arrStyles[n] == nChosen)
                dwAdd = n;
        dwRemove = 0x03;
        bApplied = true;
        break;
    case kCmdBeginGroup:
        if ((dwFlags & 0x10) != 0)
            dwRemove = 0x10;
        else
            dwAdd = 0x10;
        bApplied = true;
        break;
    default:
        break;
    }
    if (dwAdd != 0 || dwRemove != 0)
        pNode->ModifyFlags(dwAdd, dwRemove);
    if (bApplied && !bDeleted && pButton != nullptr)
        pButton->RedrawButton(false);
    return bApplied;
}

} // namespace

bool ExtCustomizeSiteButtonMenu(CExtToolControlBar* pBar, CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                POINT ptScreen, bool bCanBeginGroup, bool& bDeleted,
                                PFN_EXT_TRACK_BUTTON_MENU pfnTrack, LPVOID pCookie)
{
    return TrackButtonMenu(pBar != nullptr ? pBar->GetSafeHwnd() : nullptr, false, pButton, pNode, ptScreen,
                           bCanBeginGroup, bDeleted, pfnTrack, pCookie);
}

bool ExtCustomizeSiteMenuItemMenu(HWND hWndOwner, CExtCustomizeCmdTreeNode* pNode, POINT ptScreen,
                                  bool bCanBeginGroup, bool& bDeleted, PFN_EXT_TRACK_BUTTON_MENU pfnTrack,
                                  LPVOID pCookie)
{
    return TrackButtonMenu(hWndOwner, true, nullptr, pNode, ptScreen, bCanBeginGroup, bDeleted, pfnTrack, pCookie);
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
    if (ppInitialTree != nullptr) {
        auto itInitial = m_mapInitialTrees.find(pBar);
        *ppInitialTree = itInitial != m_mapInitialTrees.end() ? itInitial->second : nullptr;
    }
    if (pName != nullptr)
        *pName = it->second.m_sName;
    if (pbUserBar != nullptr)
        *pbUserBar = (it->second.m_nFlags & 0x01) != 0;
    return true;
}

namespace {

// Commands that belong to the frame's own machinery and never go onto a bar: recent files,
// object verbs, system commands and the MDI child window entries.
bool IsCmdAllowedId(UINT nCmdID)
{
    return !((nCmdID >= 0xE110 && nCmdID <= 0xE11F) || (nCmdID >= 0xE210 && nCmdID <= 0xE21F)
             || (nCmdID >= 0xF000 && nCmdID <= 0xF1EF) || (nCmdID >= 0xFF00 && nCmdID <= 0xFF09));
}

// Whether the node's command may be dragged: the command profile of a window the site
// serves has it, and it is none of the frame's own commands.
bool IsDraggableCmd(const CExtCustomizeSite* pSite, const CExtCustomizeCmdTreeNode* pNode)
{
    const UINT nCmdID = pNode->GetCmdID(false);
    if (!IsCmdAllowedId(nCmdID))
        return false;
    for (const auto& entry : SiteMap()) {
        if (entry.second != pSite || !::IsWindow(entry.first))
            continue;
        if (LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(entry.first))
            return g_CmdManager->FindCommand(strProfile, nCmdID) != nullptr;
    }
    return false;
}

} // namespace

bool ExtCustomizeDragIsLive(const CExtCustomizeSite::CCmdDragInfo& info)
{
    if (info.m_pNode == nullptr)
        return false;
    for (CExtCustomizeSite* pSite : LiveSites()) {
        if (pSite->DraggedNodeGet() != info.m_pNode)
            continue;
        auto it = SiteExtras().find(pSite);
        return it != SiteExtras().end() && it->second.m_pDragInitialNode == info.m_pNodeI;
    }
    return false;
}

bool CExtCustomizeSite::DoDragCmdNode(ICustomizeDropSource* pSource, CExtCustomizeCmdTreeNode* pInitialNode,
                                      CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart)
{
    // Commands are dragged only on an enabled site whose options allow it; one drag at a
    // time, of a command the frame has and lets the user place.
    if ((m_nState & 0x01) == 0 || (m_dwOptions & OPT_DRAG_COMMANDS) == 0)
        return false;
    if (pSource == nullptr || pNode == nullptr || m_pDraggedNode != nullptr || !IsDraggableCmd(this, pNode))
        return false;
    const UINT cfCommand = RegisterCommandClipboardFormat();
    if (cfCommand == 0)
        return false;
    m_pDragSource = pSource;
    DraggedNodeSet(pNode);
    SiteExtras()[this].m_pDragInitialNode = pInitialNode;
    CCmdDragInfo info;
    info.m_pNodeI = pInitialNode;
    info.m_pNode = pNode;
    // The data source lives on the heap and keeps a reference of ours through the loop: a
    // target may still hold it when the loop returns, and it goes with the last reference.
    auto* pData = new COleDataSource;
    pData->CacheGlobalData(static_cast<CLIPFORMAT>(cfCommand), ExtCustomizeDragInfoToGlobal(info));
    pData->ExternalAddRef();
    DWORD dwLastEffect = DROPEFFECT_NONE;
    bool bCanceled = false;
    {
        CCmdDropSource dropSource(pSource, this);
        const DWORD dwEffects = pSource->CanMoveCmd() ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY;
        const DROPEFFECT dropResult = pData->DoDragDrop(dwEffects, &rcStart, &dropSource);
        dwLastEffect = dropSource.GetLastEffect();
        // A drag that never left the start rectangle, and a drop its target refused, leave
        // the source as it was, as Esc does: neither is a drag off every target, which
        // would make a bar give its button up.
        bCanceled = dropSource.IsCanceled() || !dropSource.m_bDragStarted
            || (dropResult == DROPEFFECT_NONE && dwLastEffect != DROPEFFECT_NONE);
    }
    pData->m_bAutoDelete = TRUE;
    pData->ExternalRelease();
    // The source hears of the outcome unless it went meanwhile (a bar whose window was
    // destroyed leaves the site, which forgets it as the drag's source).
    bool bHandled = false;
    if (m_pDragSource == pSource)
        pSource->OnCmdDragComplete(dwLastEffect, bCanceled, &bHandled);
    m_pDragSource = nullptr;
    DraggedNodeSet(nullptr);
    SiteExtras()[this].m_pDragInitialNode = nullptr;
    // Outside customize mode, after Esc, or with a popup parked when the drag began, the
    // customize popup closes; in customize mode a parked one is dropped and the open one
    // shows again. A drop-down opened as a target closes with it.
    const bool bCustomizeMode = IsCustomizeMode();
    if (!bCustomizeMode || bCanceled || m_pPopupSaved != nullptr) {
        CustomizePopupUpdate(m_pPopupSaved != nullptr && bCustomizeMode ? -3 : -2);
        DropTargetPopupCancel();
    }
    if (!bHandled)
        ActiveButtonSet(nullptr, nullptr);
    return !bCanceled && dwLastEffect != DROPEFFECT_NONE;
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
    CExtCustomizeCmdTreeNode* pCopy = CloneNode(pNode, 0x10);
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

namespace {
CFrameWnd* SiteFrame(const CExtCustomizeSite* pSite);
} // namespace

bool CExtCustomizeSite::OnCustomizeTreeNodeContextMenu(CExtToolControlBar* pBar, CExtBarButton* pButton,
                                                       CExtCustomizeCmdTreeNode* pNode, POINT ptScreen,
                                                       bool bCanBeginGroup, bool& bDeleted)
{
    // Without a bar the node is an item of a customized popup menu, whose commands are the
    // frame's.
    if (pBar == nullptr && pButton == nullptr) {
        CFrameWnd* pFrame = SiteFrame(this);
        return ExtCustomizeSiteMenuItemMenu(pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr, pNode, ptScreen,
                                            bCanBeginGroup, bDeleted);
    }
    return ExtCustomizeSiteButtonMenu(pBar, pButton, pNode, ptScreen, bCanBeginGroup, bDeleted);
}

namespace {

// The frame a site serves: the first registered window that is a frame.
CFrameWnd* SiteFrame(const CExtCustomizeSite* pSite)
{
    for (const auto& entry : SiteMap())
        if (entry.second == pSite && ::IsWindow(entry.first))
            if (auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(entry.first)))
                return pFrame;
    return nullptr;
}

// The frame's own tool bars (dock bars and other kinds of bar left out).
std::vector<CExtToolControlBar*> FrameToolBars(CFrameWnd* pFrame)
{
    std::vector<CExtToolControlBar*> arrBars;
    for (CControlBar* p : pFrame->GetControlBarList())
        if (auto* pBar = dynamic_cast<CExtToolControlBar*>(p))
            if (pBar->GetSafeHwnd() != nullptr)
                arrBars.push_back(pBar);
    return arrBars;
}

// The client of an MDI frame is switched off while the user customizes, so that no
// document window takes the clicks meant for the bars. A frame of any other kind keeps its
// view (its pane has the same id, but it is no MDI client).
void EnableMdiClient(CFrameWnd* pFrame, bool bEnable)
{
    auto* pMdiFrame = dynamic_cast<CMDIFrameWnd*>(pFrame);
    if (pMdiFrame != nullptr && pMdiFrame->m_hWndMDIClient != nullptr && ::IsWindow(pMdiFrame->m_hWndMDIClient))
        ::EnableWindow(pMdiFrame->m_hWndMDIClient, bEnable ? TRUE : FALSE);
}

// Lays the frame out and repaints it with all its bars, and each floating frame that holds
// one of its bars once.
void RedrawFrameAndBars(CFrameWnd* pFrame)
{
    std::vector<HWND> arrFloating;
    for (CControlBar* p : pFrame->GetControlBarList()) {
        if (p->GetSafeHwnd() == nullptr)
            continue;
        ::InvalidateRect(p->GetSafeHwnd(), nullptr, TRUE);
        if (!p->IsFloating())
            continue;
        CFrameWnd* pMini = p->GetParentFrame();
        if (pMini != nullptr && pMini != pFrame && pMini->GetSafeHwnd() != nullptr
            && std::find(arrFloating.begin(), arrFloating.end(), pMini->GetSafeHwnd()) == arrFloating.end())
            arrFloating.push_back(pMini->GetSafeHwnd());
    }
    pFrame->RecalcLayout();
    const UINT nFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
    pFrame->RedrawWindow(nullptr, nullptr, nFlags);
    for (HWND hWnd : arrFloating)
        if (::IsWindow(hWnd))
            ::RedrawWindow(hWnd, nullptr, nullptr, nFlags);
}

// Shows (or hides) every tool bar of the frame that carries a customize flag and is hidden
// (or shown): a docked one at the next idle time, a floating one at once. True when a docked
// bar was among them.
bool ShowFlaggedToolBars(CFrameWnd* pFrame, BYTE nFlag, bool bShow)
{
    bool bDockedChanged = false;
    for (CExtToolControlBar* pBar : FrameToolBars(pFrame)) {
        if ((pBar->m_nCustomizeFlags & nFlag) == 0 || (pBar->IsVisible() != FALSE) == bShow)
            continue;
        const bool bFloating = pBar->IsFloating() != FALSE;
        pFrame->ShowControlBar(pBar, bShow ? TRUE : FALSE, bFloating ? FALSE : TRUE);
        bDockedChanged = bDockedChanged || !bFloating;
    }
    return bDockedChanged;
}

// The registered bars of a site's bar map, in map order (a copy: the calls made on them may
// change the map).
template <class TMap>
std::vector<CExtToolControlBar*> BarsOf(const TMap& mapBars)
{
    std::vector<CExtToolControlBar*> arrBars;
    for (const auto& entry : mapBars)
        arrBars.push_back(entry.first);
    return arrBars;
}

// A bar takes part in customize mode when it is a customizable tool bar.
bool JoinsCustomizeMode(CExtControlBar* pBar)
{
    auto* pToolBar = dynamic_cast<CExtToolControlBar*>(pBar);
    return pToolBar != nullptr && pToolBar->IsCustomizableBar();
}

} // namespace

void CExtCustomizeSite::OnCustomizeModeEnter()
{
    m_arrCustomizeModeBars.clear();
    auto enter = [this](CExtControlBar* pBar) {
        pBar->OnCustomizeModeEnter();
        if (JoinsCustomizeMode(pBar))
            m_arrCustomizeModeBars.push_back(pBar);
    };
    CFrameWnd* pFrame = SiteFrame(this);
    if (pFrame == nullptr) {
        for (CExtToolControlBar* pBar : BarsOf(m_mapBars))
            enter(pBar);
        return;
    }
    for (CControlBar* p : pFrame->GetControlBarList()) {
        if (auto* pDockBar = dynamic_cast<CExtDockBar*>(p))
            pDockBar->OnCustomizeModeEnter();
        else if (auto* pBar = dynamic_cast<CExtControlBar*>(p))
            enter(pBar);
    }
    EnableMdiClient(pFrame, false);
    RedrawFrameAndBars(pFrame);
    // Bars meant to be seen while the user customizes come out.
    if (ShowFlaggedToolBars(pFrame, 0x04, true))
        pFrame->RecalcLayout();
}

void CExtCustomizeSite::OnCustomizeModeLeave()
{
    // No node stays open and no button picked once the user has done customizing.
    DropTargetPopupCancel();
    ActiveButtonSet(nullptr, nullptr);
    CFrameWnd* pFrame = SiteFrame(this);
    if (pFrame == nullptr) {
        for (CExtToolControlBar* pBar : BarsOf(m_mapBars))
            pBar->OnCustomizeModeLeave();
        m_arrCustomizeModeBars.clear();
        return;
    }
    // Bars seen only while the user customizes go again.
    ShowFlaggedToolBars(pFrame, 0x08, false);
    pFrame->RecalcLayout();
    EnableMdiClient(pFrame, true);
    for (CControlBar* p : pFrame->GetControlBarList()) {
        if (auto* pDockBar = dynamic_cast<CExtDockBar*>(p))
            pDockBar->OnCustomizeModeLeave();
        else if (auto* pBar = dynamic_cast<CExtControlBar*>(p))
            pBar->OnCustomizeModeLeave();
    }
    RedrawFrameAndBars(pFrame);
    m_arrCustomizeModeBars.clear();
}
