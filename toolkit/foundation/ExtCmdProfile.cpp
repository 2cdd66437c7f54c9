// Command profiles: items, ids and icons.
#include "ExtCmdProfile.h"

#include "ExtCmdIcon.h"

// A null name becomes an empty string, so m_sName can be read without a null check.
CExtCmdProfile::CExtCmdProfile(LPCTSTR strName)
    : m_sName(strName != nullptr ? strName : "")
    , m_nRarelyPercent(10)
    , m_nTotalTickCount(0)
    , m_nUserValue(0)
{
}

// The profile owns its icons and its items, and both lists hold raw pointers, so they are deleted
// here by hand.
CExtCmdProfile::~CExtCmdProfile()
{
    for (CExtCmdIcon* p : m_icons)
        delete p;
    m_icons.clear();
    for (auto& e : m_cmds)
        delete e.second;
    m_cmds.clear();
}

// Adds a command or merges the template into the one that already has this id. An invalid id or a
// null item from OnCreateCmdItem gives false. The optional flag becomes true only when a new item
// was stored, so a successful merge returns true with the flag false.
bool CExtCmdProfile::CmdSetup(const CExtCmdItem& cmdTemplate, bool bReplaceOld,
                              bool* pbWasAddedNew)
{
    if (pbWasAddedNew != nullptr)
        *pbWasAddedNew = false;
    if (!ExtCmdIsValidID(cmdTemplate.m_nCmdID))
        return false;
    auto it = m_cmds.find(cmdTemplate.m_nCmdID);
    if (it != m_cmds.end()) {
        if (bReplaceOld)
            it->second->OverwriteFromOther(cmdTemplate);
        else
            it->second->FillMissingFromOther(cmdTemplate);
        return true;
    }
    CExtCmdItem* pItem = OnCreateCmdItem(cmdTemplate);
    if (pItem == nullptr)
        return false;
    // The back pointer ties the item to this profile; it is set before the item goes into the map.
    pItem->m_pProfile = this;
    m_cmds[cmdTemplate.m_nCmdID] = pItem;
    if (pbWasAddedNew != nullptr)
        *pbWasAddedNew = true;
    return true;
}

// Deletes one icon and closes the gap in the vector, so higher indices must drop by one. With
// icons 0, 1 and 2, removing 1 turns an item's index 2 into 1. An item that used the removed index
// is lowered as well, so the caller has to drop or reset that item itself.
void CExtCmdProfile::RemoveIconAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetIconCount())
        return;
    delete m_icons[nIndex];
    m_icons.erase(m_icons.begin() + nIndex);
    for (auto& e : m_cmds)
        if (e.second->m_nIconIdx >= nIndex)
            --e.second->m_nIconIdx;
}

bool CExtCmdProfile::CmdRemove(UINT nCmdID, bool* pbWasRemoved)
{
    if (pbWasRemoved != nullptr)
        *pbWasRemoved = false;
    if (!ExtCmdIsValidID(nCmdID))
        return false;
    auto it = m_cmds.find(nCmdID);
    // An id that isn't there counts as success; pbWasRemoved tells the two cases apart.
    if (it == m_cmds.end())
        return true;
    CExtCmdItem* pItem = it->second;
    const int nIcon = pItem->m_nIconIdx;
    // The item leaves the map before it is deleted, and its icon goes last. RemoveIconAt walks the
    // map and would otherwise touch a deleted item.
    m_cmds.erase(it);
    delete pItem;
    if (pbWasRemoved != nullptr)
        *pbWasRemoved = true;
    if (nIcon >= 0)
        RemoveIconAt(nIcon);
    return true;
}

// Empties commands and icons together, since the items' icon indices mean nothing without the
// vector. The name and the counters stay.
void CExtCmdProfile::CmdRemoveAll()
{
    for (CExtCmdIcon* p : m_icons)
        delete p;
    m_icons.clear();
    for (auto& e : m_cmds)
        delete e.second;
    m_cmds.clear();
}

// An item matches when it shares a bit with either mask. The "all bits" flags narrow this further:
// with dwMask 0x3 and flags 0x1 the item matches, but not with bAllBitsOnly, as 0x1 differs from
// 0x3. With that flag a match on the extended mask alone isn't enough either, unless dwMask is 0.
void CExtCmdProfile::CmdRemoveByMask(DWORD dwMask, DWORD dwExMask, bool bAllBitsOnly,
                                     bool bExAllBitsOnly)
{
    // The ids are collected first because CmdRemove erases from m_cmds, which would invalidate the
    // iterator of a running loop.
    std::vector<UINT> ids;
    for (auto& e : m_cmds) {
        const DWORD s = e.second->m_dwStateFlags & dwMask;
        const DWORD x = e.second->m_dwExStateFlags & dwExMask;
        if (s == 0 && x == 0)
            continue;
        if (bAllBitsOnly && s != dwMask)
            continue;
        if (bExAllBitsOnly && x != dwExMask)
            continue;
        ids.push_back(e.first);
    }
    for (UINT id : ids)
        CmdRemove(id);
}

// Creates an empty command and returns it, still owned by the profile. Id 0 picks the highest free
// id: 0xFFFE in an empty profile, 0xFFFD if just 0xFFFE is taken. A given id that already exists
// yields null, not the existing item.
CExtCmdItem* CExtCmdProfile::CmdAllocPtr(UINT nCmdID)
{
    if (nCmdID == 0) {
        if (m_cmds.empty()) {
            nCmdID = 0xFFFE;
        } else {
            for (UINT n = 0xFFFE; n >= 1; --n) {
                if (m_cmds.find(n) == m_cmds.end()) {
                    nCmdID = n;
                    break;
                }
            }
            if (nCmdID == 0)
                return nullptr;
        }
    } else if (m_cmds.find(nCmdID) != m_cmds.end()) {
        return nullptr;
    }
    CExtCmdItem cmd(nCmdID);
    if (!CmdSetup(cmd, false))
        return nullptr;
    return CmdGetPtr(nCmdID);
}

CExtCmdItem* CExtCmdProfile::CmdGetPtr(UINT nCmdID)
{
    if (!ExtCmdIsValidID(nCmdID))
        return nullptr;
    auto it = m_cmds.find(nCmdID);
    return it != m_cmds.end() ? it->second : nullptr;
}

bool CExtCmdProfile::CmdSetIcon(UINT nCmdID, CExtCmdIcon* pCmdIcon, bool bUseCmdIconObject)
{
    if (!ExtCmdIsValidID(nCmdID))
        return false;
    // An empty icon is treated like a null one, so it removes the command's icon. If the caller
    // passed ownership, the object is deleted at this point.
    if (pCmdIcon != nullptr && pCmdIcon->IsEmpty()) {
        if (bUseCmdIconObject)
            delete pCmdIcon;
        pCmdIcon = nullptr;
    }
    CExtCmdItem* pItem = CmdGetPtr(nCmdID);
    if (pItem == nullptr)
        return false;
    if (pCmdIcon != nullptr) {
        // An index outside the vector counts as "no icon yet", and the icon is appended.
        if (pItem->m_nIconIdx < 0 || pItem->m_nIconIdx >= GetIconCount()) {
            CExtCmdIcon* pStored = pCmdIcon;
            if (!bUseCmdIconObject) {
                pStored = new CExtCmdIcon(*pCmdIcon);
                if (pStored->IsEmpty()) {
                    delete pStored;
                    return false;
                }
            }
            m_icons.push_back(pStored);
            // The new icon is the last element, so its index is the count less one.
            pItem->m_nIconIdx = GetIconCount() - 1;
        } else if (bUseCmdIconObject) {
            // Replacing the object in its slot keeps the index, so no other item needs adjusting.
            delete m_icons[pItem->m_nIconIdx];
            m_icons[pItem->m_nIconIdx] = pCmdIcon;
        } else {
            m_icons[pItem->m_nIconIdx]->AssignFromCmdIcon(*pCmdIcon);
        }
        return true;
    }
    if (pItem->m_nIconIdx >= 0) {
        const int nIcon = pItem->m_nIconIdx;
        RemoveIconAt(nIcon);
        // RemoveIconAt has just lowered this item's own index as well. Had it been 2, it would now
        // be 1 and show another command's icon, so it is set to -1.
        pItem->m_nIconIdx = -1;
    }
    return true;
}

CExtCmdIcon* CExtCmdProfile::CmdGetIcon(UINT nCmdID)
{
    CExtCmdItem* pItem = CmdGetPtr(nCmdID);
    if (pItem == nullptr || pItem->m_nIconIdx < 0 || pItem->m_nIconIdx >= GetIconCount())
        return nullptr;
    return m_icons[pItem->m_nIconIdx];
}

bool CExtCmdProfile::CmdIsRegistered(UINT nCmdID) { return CmdGetPtr(nCmdID) != nullptr; }

// The list ends at the first 0. System commands and unknown ids turn the result to false, but the
// loop goes on and still sets the rest.
bool CExtCmdProfile::SetBasicCommands(const UINT* pCommands, bool bOn)
{
    if (pCommands == nullptr)
        return false;
    bool bResult = true;
    for (; *pCommands != 0; ++pCommands) {
        CExtCmdItem* pItem = ExtCmdIsSysCommand(*pCommands) ? nullptr : CmdGetPtr(*pCommands);
        if (pItem == nullptr) {
            bResult = false;
            continue;
        }
        pItem->StateSetBasic(bOn);
    }
    return bResult;
}

void CExtCmdProfile::OnGlobalPaintManagerChanged()
{
    for (auto& e : m_cmds)
        e.second->OnGlobalPaintManagerChanged();
}

void CExtCmdProfile::OnSysColorChange(CExtPaintManager* pPM)
{
    for (auto& e : m_cmds)
        e.second->OnSysColorChange(pPM);
}

void CExtCmdProfile::OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    for (auto& e : m_cmds)
        e.second->OnSettingChange(pPM, uFlags, lpszSection);
}

void CExtCmdProfile::OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, INT nResX, INT nResY)
{
    for (auto& e : m_cmds)
        e.second->OnDisplayChange(pPM, nDepthBPP, nResX, nResY);
}

void CExtCmdProfile::OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    for (auto& e : m_cmds)
        e.second->OnThemeChanged(pPM, wParam, lParam);
}

void CExtCmdProfile::ResetUsageStatistics()
{
    for (auto& e : m_cmds)
        e.second->ResetUsageStatistics();
    m_nTotalTickCount = 0;
}

void CExtCmdProfile::AssignFromOther(const CExtCmdProfile& other)
{
    // Without this test CmdRemoveAll would empty the very profile that is being copied.
    if (&other == this)
        return;
    m_sName = other.m_sName;
    m_nRarelyPercent = other.m_nRarelyPercent;
    m_nTotalTickCount = other.m_nTotalTickCount;
    m_nUserValue = other.m_nUserValue;
    CmdRemoveAll();
    for (const auto& e : other.m_cmds) {
        CExtCmdItem* pItem = OnCreateCmdItem(*e.second);
        if (pItem == nullptr)
            continue;
        pItem->m_pProfile = this;
        m_cmds[e.first] = pItem;
    }
    // Icons are copied in the same order, so an index that was valid in the other profile picks
    // the matching icon here.
    for (const CExtCmdIcon* p : other.m_icons)
        m_icons.push_back(new CExtCmdIcon(*p));
}

// The one place where the profile allocates items; an override can supply a derived item type. The
// profile later frees the result with delete.
CExtCmdItem* CExtCmdProfile::OnCreateCmdItem(const CExtCmdItem& cmdTemplate)
{
    return new CExtCmdItem(cmdTemplate);
}
