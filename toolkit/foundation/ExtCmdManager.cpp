// The command manager and its global holder.
#include "ExtCmdManager.h"

#include <framework/bars.h>
#include <framework/frame.h>

#include "ExtBitmap.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"
#include "ExtSystemColours.h"

// Keeps named command profiles and a table saying which window uses which profile, behind one
// global holder. Most calls take a profile name, look the profile up and pass the work on, failing
// quietly when the name is unknown. System changes enter through the holder, which lets through
// those from the message source window, and then go to each profile in turn. The manager owns the
// profiles while the window table merely points at them, so a profile's bindings must be gone
// before it is deleted.
CExtCmdManagerAutoPtr g_CmdManager EXT_INIT_ORDER_CMD_MANAGER;

namespace {
const char kDefaultProfile[] = "default";
}

// Null and the empty string both mean "default", so FindProfile(nullptr) and
// FindProfile("default") reach the same entry.
CString CExtCmdManager::NormName(LPCTSTR strProfileName)
{
    if (strProfileName == nullptr || strProfileName[0] == '\0')
        return CString(kDefaultProfile);
    return CString(strProfileName);
}

// The default profile exists from the start, so calls without a name work before any profile has
// been set up.
CExtCmdManager::CExtCmdManager()
{
    m_profiles[CString(kDefaultProfile)] = new CExtCmdProfile(kDefaultProfile);
}

// Deletes through m_profiles alone; several windows may share one profile, so deleting through
// m_windows could free it twice.
CExtCmdManager::~CExtCmdManager()
{
    for (auto& e : m_profiles)
        delete e.second;
    m_profiles.clear();
    m_windows.clear();
}

// Empties the profile but keeps it registered, along with its window bindings.
void CExtCmdManager::ProfileWipe(LPCTSTR strProfileName)
{
    if (CExtCmdProfile* p = FindProfile(strProfileName))
        p->CmdRemoveAll();
}

void CExtCmdManager::OnGlobalPaintManagerChanged()
{
    for (auto& e : m_profiles)
        e.second->OnGlobalPaintManagerChanged();
}

// Bars tell the command manager of the system changes they hear; the kept facts about the
// system's colours go with each.
void CExtCmdManager::OnSysColorChange(CExtPaintManager* pPM)
{
    // The facts are dropped before the profiles run, so whatever they rebuild cannot use colour
    // facts kept from before the change. The next three handlers keep the same order.
    ExtForgetSystemColourFacts();
    for (auto& e : m_profiles)
        e.second->OnSysColorChange(pPM);
}

void CExtCmdManager::OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    ExtForgetSystemColourFacts();
    for (auto& e : m_profiles)
        e.second->OnSettingChange(pPM, uFlags, lpszSection);
}

void CExtCmdManager::OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, INT nResX, INT nResY)
{
    ExtForgetSystemColourFacts();
    for (auto& e : m_profiles)
        e.second->OnDisplayChange(pPM, nDepthBPP, nResX, nResY);
}

void CExtCmdManager::OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    ExtForgetSystemColourFacts();
    for (auto& e : m_profiles)
        e.second->OnThemeChanged(pPM, wParam, lParam);
}

// The common lookup for the forwarding methods; it returns null for an unknown name and never
// creates a profile.
CExtCmdProfile* CExtCmdManager::FindProfile(LPCTSTR strProfileName)
{
    auto it = m_profiles.find(NormName(strProfileName));
    return it != m_profiles.end() ? it->second : nullptr;
}

// Creates the profile only if the name is free, then binds hWnd if one is given. The manager takes
// over pNewProfile only when it stores it; if the name already exists, the pointer is not used and
// stays with the caller.
bool CExtCmdManager::EnsureProfileForWindow(LPCTSTR strProfileName, HWND hWnd,
                                            CExtCmdProfile* pNewProfile)
{
    const CString sName = NormName(strProfileName);
    // The entry is filed under sName whatever name pNewProfile carries, so the two should agree:
    // ProfileNameForWindow returns the profile's own m_sName.
    if (m_profiles.find(sName) == m_profiles.end())
        m_profiles[sName] = pNewProfile != nullptr ? pNewProfile : new CExtCmdProfile(sName);
    if (hWnd != nullptr)
        return BindWindowToProfile(sName, hWnd);
    return true;
}

bool CExtCmdManager::BindWindowToProfile(LPCTSTR strProfileName, HWND hWnd)
{
    if (hWnd == nullptr)
        return false;
    CExtCmdProfile* pProfile = FindProfile(strProfileName);
    if (pProfile == nullptr)
        return false;
    // The first binding wins. A window already bound to another profile keeps it and the call
    // still returns true; to move a window, call UnbindWindow first.
    if (m_windows.find(hWnd) == m_windows.end())
        m_windows[hWnd] = pProfile;
    return true;
}

// Removes one binding and, on request, the profile too once no other window uses it. With windows
// A and B on one profile, unbinding A keeps the profile and unbinding B deletes it. The return
// value tells whether hWnd was bound; the deletion is reported through pbProfileDeleted.
bool CExtCmdManager::UnbindWindow(HWND hWnd, bool bDeleteOrphanProfile, bool* pbProfileDeleted)
{
    if (pbProfileDeleted != nullptr)
        *pbProfileDeleted = false;
    if (hWnd == nullptr)
        return false;
    auto it = m_windows.find(hWnd);
    if (it == m_windows.end())
        return false;
    CExtCmdProfile* pProfile = it->second;
    // The profile pointer was saved first because erasing invalidates the iterator. Erasing before
    // the search below also keeps this window from counting as a remaining user.
    m_windows.erase(it);
    if (!bDeleteOrphanProfile)
        return true;
    for (auto& e : m_windows)
        if (e.second == pProfile)
            return true;
    // The table is keyed by name but only the pointer is known here, hence the walk. The loop must
    // stop after the erase because itP is no longer valid.
    for (auto itP = m_profiles.begin(); itP != m_profiles.end(); ++itP) {
        if (itP->second == pProfile) {
            m_profiles.erase(itP);
            delete pProfile;
            if (pbProfileDeleted != nullptr)
                *pbProfileDeleted = true;
            break;
        }
    }
    return true;
}

// Returns how many bindings were removed; 0 can mean an unknown profile or one without windows.
// The profile itself stays.
int CExtCmdManager::UnbindAllWindows(LPCTSTR strProfileName)
{
    CExtCmdProfile* pProfile = FindProfile(strProfileName);
    if (pProfile == nullptr)
        return 0;
    int n = 0;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (it->second == pProfile) {
            // erase returns the next valid position, so the iterator advances only in the other
            // branch.
            it = m_windows.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

// Unlike the lookups, this refuses a null or empty name, so the default profile goes only when it
// is named outright. A profile still in use is kept unless bUnbindWindows is set.
bool CExtCmdManager::DeleteProfile(LPCTSTR strProfileName, bool bUnbindWindows)
{
    if (strProfileName == nullptr || strProfileName[0] == '\0')
        return false;
    auto itP = m_profiles.find(CString(strProfileName));
    if (itP == m_profiles.end())
        return false;
    CExtCmdProfile* pProfile = itP->second;
    bool bBound = false;
    for (auto& e : m_windows)
        if (e.second == pProfile)
            bBound = true;
    if (bBound) {
        if (!bUnbindWindows)
            return false;
        // The bindings must go before the delete, or m_windows would hold dangling pointers. Only
        // m_windows changes here, so itP stays valid for the erase below.
        UnbindAllWindows(strProfileName);
    }
    m_profiles.erase(itP);
    delete pProfile;
    return true;
}

// Climbs from hWnd through its parents until a bound window is found, so a control inside a bound
// frame gets that frame's profile. Null means that no window on the way was bound. The returned
// text belongs to the profile, so it must not be kept beyond the profile's life or a change of its
// name.
LPCTSTR CExtCmdManager::ProfileNameForWindow(HWND hWnd)
{
    while (hWnd != nullptr) {
        auto it = m_windows.find(hWnd);
        if (it != m_windows.end())
            return it->second->m_sName;
        hWnd = ::GetParent(hWnd);
        // A bar (floating or docked) belongs to the frame that docks it.
        CWnd* pParent = hWnd != nullptr ? CWnd::FromHandlePermanent(hWnd) : nullptr;
        // FromHandlePermanent gives null for windows without a lasting C++ wrapper, and those are
        // climbed as plain parents. A CDockBar is a control bar too but is excluded, so the walk
        // passes through it by the ordinary parent chain.
        if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CControlBar))
            && !pParent->IsKindOf(RUNTIME_CLASS(CDockBar))) {
            CFrameWnd* pDockSite = static_cast<CControlBar*>(pParent)->m_pDockSite;
            HWND hDockSite = pDockSite != nullptr ? pDockSite->GetSafeHwnd() : nullptr;
            // Jumping to the frame lets the next turn of the loop test the frame's own binding. A
            // bar without a dock site is tested itself and the climb goes on from it.
            if (hDockSite != nullptr)
                hWnd = hDockSite;
        }
    }
    return nullptr;
}

CExtCmdItem* CExtCmdManager::NewCommand(LPCTSTR strProfileName, UINT nCmdID)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr ? p->CmdAllocPtr(nCmdID) : nullptr;
}

CExtCmdItem* CExtCmdManager::FindCommand(LPCTSTR strProfileName, UINT nCmdID)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr ? p->CmdGetPtr(nCmdID) : nullptr;
}

bool CExtCmdManager::UpdateCommand(LPCTSTR strProfileName, const CExtCmdItem& cmdTemplate,
                                   bool bReplaceOld, bool* pbWasAddedNew)
{
    // Cleared before the lookup, so the caller reads a defined value even when the profile does
    // not exist.
    if (pbWasAddedNew != nullptr)
        *pbWasAddedNew = false;
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr && p->CmdSetup(cmdTemplate, bReplaceOld, pbWasAddedNew);
}

bool CExtCmdManager::RemoveCommand(LPCTSTR strProfileName, UINT nCmdID, bool* pbWasRemoved)
{
    if (pbWasRemoved != nullptr)
        *pbWasRemoved = false;
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr && p->CmdRemove(nCmdID, pbWasRemoved);
}

// True means the profile was found, not that a command matched the masks.
bool CExtCmdManager::RemoveCommandsByMask(LPCTSTR strProfileName, DWORD dwMask, DWORD dwExMask,
                                          bool bAllBitsOnly, bool bExAllBitsOnly)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    if (p == nullptr)
        return false;
    p->CmdRemoveByMask(dwMask, dwExMask, bAllBitsOnly, bExAllBitsOnly);
    return true;
}

CExtCmdIcon* CExtCmdManager::GetCommandIcon(LPCTSTR strProfileName, UINT nCmdID)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr ? p->CmdGetIcon(nCmdID) : nullptr;
}

bool CExtCmdManager::SetCommandIconPtr(LPCTSTR strProfileName, UINT nCmdID, CExtCmdIcon* pCmdIcon,
                                       bool bUseCmdIconObject)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr && p->CmdSetIcon(nCmdID, pCmdIcon, bUseCmdIconObject);
}

bool CExtCmdManager::SetCommandIcon(LPCTSTR strProfileName, UINT nCmdID, const CExtCmdIcon& icon)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    if (p == nullptr)
        return false;
    // An empty icon is passed on as a null pointer instead of being copied.
    if (icon.IsEmpty())
        return p->CmdSetIcon(nCmdID, nullptr, false);
    // The copy exists only until this method returns, so its address must not be kept; the final
    // false does not ask for the object itself to be used.
    CExtCmdIcon copy(icon);
    return p->CmdSetIcon(nCmdID, &copy, false);
}

// Builds an icon from a bitmap, or from the part of it that pRectBmpSrc names. An empty source
// bitmap sends a null icon to the profile, whereas a failed or empty area copy returns false
// before the profile is touched.
bool CExtCmdManager::SetCommandIconFromBitmap(LPCTSTR strProfileName, UINT nCmdID,
                                              const CExtBitmap& bmp, COLORREF clrTransparent,
                                              const RECT* pRectBmpSrc)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    if (p == nullptr)
        return false;
    if (bmp.IsEmpty())
        return p->CmdSetIcon(nCmdID, nullptr, false);
    CExtCmdIcon icon;
    if (!icon.m_bmpNormal.AssignArea(bmp, pRectBmpSrc) || icon.m_bmpNormal.IsEmpty())
        return false;
    // COLORREF(-1) means no transparent colour, and the pixels then stay as copied. Otherwise the
    // conversion to 32 bits comes first, so the replacement works on the 32-bit image.
    if (clrTransparent != COLORREF(-1)) {
        icon.m_bmpNormal.ConvertTo32Bpp();
        icon.m_bmpNormal.ReplaceColorRange(clrTransparent, 0, 0);
    }
    return p->CmdSetIcon(nCmdID, &icon, false);
}

bool CExtCmdManager::ResetUsageStatistics(LPCTSTR strProfileName)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    if (p == nullptr)
        return false;
    p->ResetUsageStatistics();
    return true;
}

bool CExtCmdManager::SetBasicCommands(LPCTSTR strProfileName, const UINT* pCommands, bool bOn)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr && p->SetBasicCommands(pCommands, bOn);
}

bool CExtCmdManager::ImportMenuResource(LPCTSTR strProfileName, UINT nMenuResourceID,
                                        bool bReplaceOld, bool bLoadTips)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr && p->UpdateFromMenuResource(nMenuResourceID, bReplaceOld, bLoadTips);
}

bool CExtCmdManager::ImportMenu(LPCTSTR strProfileName, HMENU hMenu, bool bReplaceOld,
                                bool bRecursive, bool bLoadTips)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr && p->UpdateFromMenu(hMenu, bReplaceOld, bRecursive, bLoadTips);
}

bool CExtCmdManager::ImportToolBarResource(LPCTSTR strProfileName, UINT nResourceID,
                                           UINT** ppAllIDs, int* pnAllIDsCount, bool bReplaceOld,
                                           bool bLoadTips, COLORREF clrBmpTransparent)
{
    CExtCmdProfile* p = FindProfile(strProfileName);
    return p != nullptr
        && p->UpdateFromToolBarResource(nResourceID, ppAllIDs, pnAllIDsCount, bReplaceOld,
                                        bLoadTips, clrBmpTransparent);
}

bool CExtCmdManager::ImportToolBarResourceById(LPCTSTR strProfileName, LPCTSTR strResourceName,
                                               UINT** ppAllIDs, int* pnAllIDsCount,
                                               bool bReplaceOld, bool bLoadTips,
                                               COLORREF clrBmpTransparent)
{
    // Reads the id from the low 16 bits of the pointer value, as MAKEINTRESOURCE packs it:
    // MAKEINTRESOURCE(130) gives 130. The text is never read, so the argument must be a packed id,
    // not a pointer to a name.
    const UINT nID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(strResourceName) & 0xFFFF);
    return ImportToolBarResource(strProfileName, nID, ppAllIDs, pnAllIDsCount, bReplaceOld,
                                 bLoadTips, clrBmpTransparent);
}

// ---- holder ----------------------------------------------------------------------------------

CExtCmdManagerAutoPtr::CExtCmdManagerAutoPtr() : m_pManager(new CExtCmdManager) {}

// Deletes the manager and with it every profile; commands and profiles obtained through the holder
// must not be used after this.
CExtCmdManagerAutoPtr::~CExtCmdManagerAutoPtr()
{
    delete m_pManager;
    m_pManager = nullptr;
}

// Not tied to a source window, unlike the four handlers below, so each call reaches the profiles.
void CExtCmdManagerAutoPtr::OnGlobalPaintManagerChanged()
{
    m_pManager->OnGlobalPaintManagerChanged();
}

void CExtCmdManagerAutoPtr::OnSysColorChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc)
{
    // A notification from a window other than the message source is dropped, so several bars
    // hearing the same change do not each trigger the work. The handlers below apply the same
    // test.
    if (g_PaintManagerHolder.IsMessageSourceWindow(pWndNotifySrc))
        m_pManager->OnSysColorChange(pPM);
}

void CExtCmdManagerAutoPtr::OnSettingChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc,
                                            UINT uFlags, LPCTSTR lpszSection)
{
    if (g_PaintManagerHolder.IsMessageSourceWindow(pWndNotifySrc))
        m_pManager->OnSettingChange(pPM, uFlags, lpszSection);
}

void CExtCmdManagerAutoPtr::OnDisplayChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc,
                                            INT nDepthBPP, INT nResX, INT nResY)
{
    if (g_PaintManagerHolder.IsMessageSourceWindow(pWndNotifySrc))
        m_pManager->OnDisplayChange(pPM, nDepthBPP, nResX, nResY);
}

void CExtCmdManagerAutoPtr::OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndNotifySrc,
                                           WPARAM wParam, LPARAM lParam)
{
    if (g_PaintManagerHolder.IsMessageSourceWindow(pWndNotifySrc))
        m_pManager->OnThemeChanged(pPM, wParam, lParam);
}
