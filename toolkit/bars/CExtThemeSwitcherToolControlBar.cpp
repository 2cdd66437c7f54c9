/*
 * Runs a toolbar whose buttons each install one paint manager, the object that draws the user
 * interface. LoadThemeList reads the toolbar and bitmap resources in three icon sizes and gives a
 * theme a separate command per size, so the maps between command, theme and class hold the rest
 * together. InitThemeList needs a window and builds the buttons from those maps. A click goes from
 * the button to OnThemeCommand; a menu choice reaches the same method through WindowProc. The bar
 * also hooks its frame and replaces a marker item in the frame's menus with the theme list.
 */
#include "CExtThemeSwitcherToolControlBar.h"

#include "CExtMiniDockFrameWnd.h"
#include "CExtCustomizeSite.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtCmdProfile.h"
#include "ExtCustomizeSiteLookup.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"

#include <framework/frame.h>

#include <vector>

IMPLEMENT_DYNCREATE(CExtThemeSwitcherToolButton, CExtBarButton)
IMPLEMENT_DYNCREATE(CExtThemeSwitcherToolControlBar, CExtToolControlBar)

namespace {

// Whether the customize site serving the window customizes now: in customize mode, or while
// it drags a command.
bool IsSiteCustomizing(HWND hWnd)
{
    // A window that no site serves counts as not being customized.
    const CExtCustomizeSite* pSite = ExtFindCustomizeSite(hWnd);
    return pSite != nullptr && (pSite->IsCustomizeMode() || pSite->IsCustomizing());
}

// Theme id to the class name of its paint manager. The three ids between 29768 and 29772
// have no row; the classes live in the theme libraries and are found by name at run time.
struct ThemeRow
{
    UINT m_nThemeID;
    LPCSTR m_strClass;
    LPCSTR m_strName = nullptr;   // the display name where the string table keeps none
};

// Rows are found by id, so their order has no effect. A theme in the toolbar resource without a
// row here still gets a command and a button, but no class is found for it and UpdateThemeButton
// keeps that button disabled.
const ThemeRow g_arrThemeTable[] = {
    {29750, "CExtPaintManager"},
    {29751, "CExtPaintManagerXP"},
    {29752, "CExtPaintManagerOffice2003"},
    {29753, "CExtPaintManagerOffice2003NoThemes"},
    {29754, "CExtPaintManagerStudio2005", "Visual Studio 2005"},
    {29755, "CExtPaintManagerStudio2008", "Visual Studio 2008"},
    {29756, "CExtPaintManagerNativeXP"},
    {29757, "CExtPaintManagerOffice2007_R1"},
    {29758, "CExtPaintManagerOffice2007_R2_LunaBlue"},
    {29759, "CExtPaintManagerOffice2007_R2_Obsidian"},
    {29760, "CExtPaintManagerOffice2007_R2_Silver"},
    {29761, "CExtPaintManagerOffice2007_R3_LunaBlue"},
    {29762, "CExtPaintManagerOffice2007_R3_Obsidian"},
    {29763, "CExtPaintManagerOffice2007_R3_Silver"},
    {29764, "CExtPaintManagerOffice2010_R1"},
    {29765, "CExtPaintManagerOffice2010_R2_Blue"},
    {29766, "CExtPaintManagerOffice2010_R2_Silver"},
    {29767, "CExtPaintManagerOffice2010_R2_Black"},
    {29768, "CExtPaintManagerStudio2010"},
    {29772, "CExtPaintManagerWindows7"},
    {29773, "CExtPaintManagerWindows8"},
    {29774, "CExtPaintManagerWindows10"},
    {29775, "CExtPaintManagerOffice2013_AsureDarkGrey"},
    {29776, "CExtPaintManagerOffice2013_AsureLightGrey"},
    {29777, "CExtPaintManagerOffice2013_AsureWhite"},
    {29778, "CExtPaintManagerOffice2013_GreenDarkGrey"},
    {29779, "CExtPaintManagerOffice2013_GreenLightGrey"},
    {29780, "CExtPaintManagerOffice2013_GreenWhite"},
    {29781, "CExtPaintManagerOffice2013_OrangeDarkGrey"},
    {29782, "CExtPaintManagerOffice2013_OrangeLightGrey"},
    {29783, "CExtPaintManagerOffice2013_OrangeWhite"},
    {29784, "CExtPaintManagerOffice2013_RedDarkGrey"},
    {29785, "CExtPaintManagerOffice2013_RedLightGrey"},
    {29786, "CExtPaintManagerOffice2013_RedWhite"},
    {29787, "CExtPaintManagerStudio2012"},
    {29788, "CExtPaintManagerStudio2013"},
    {29789, "CExtPaintManagerStudioLight2015"},
    {29790, "CExtPaintManagerStudioDark2015"},
    {29791, "CExtPaintManagerStudioBlue2015"},
    {29792, "CExtPaintManager_ZidiZAZ_Black"},
    {29793, "CExtPaintManager_ZidiZAZ_Grey"},
    {29794, "CExtPaintManager_ZidiZAZ_Silver"},
    {29795, "CExtPaintManager_ZidiZAZ_BBlue"},
    {29796, "CExtPaintManager_ZidiZAZ_SkyBlue"},
    {29797, "CExtPaintManager_ZidiZAZ_Gold"},
    {29798, "CExtPaintManager_ZidiZAZ_White"},
    {29799, "CExtPaintManager_ZidiZAZ_SteelBlue"},
    {29800, "CExtPaintManager_Photoshop"},
};

const ThemeRow* FindThemeRow(UINT nThemeID)
{
    for (const ThemeRow& row : g_arrThemeTable)
        if (row.m_nThemeID == nThemeID)
            return &row;
    return nullptr;
}

// The position here is the size index used throughout the class: 0 for 16, 1 for 24 and 2 for 32.
// The index of m_mapThemeToCmd and both icon size settings follow the same order.
const UINT g_arrResourceIDs[3] = {
    CExtThemeSwitcherToolControlBar::IDR_THEME_SWITCHER_16,
    CExtThemeSwitcherToolControlBar::IDR_THEME_SWITCHER_24,
    CExtThemeSwitcherToolControlBar::IDR_THEME_SWITCHER_32,
};

// A window object can still hold a handle after the window is gone, so the handle itself is
// checked with the system as well.
bool ThemeSwitcherIsLiveWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindow(pWnd->GetSafeHwnd());
}

} // namespace

// ---- the button ------------------------------------------------------------------------------

CExtThemeSwitcherToolButton::CExtThemeSwitcherToolButton(CExtToolControlBar* pBar, UINT nCmdID,
                                                         UINT nStyle)
    : CExtBarButton(pBar, nCmdID, nStyle)
{
}

CExtThemeSwitcherToolControlBar* CExtThemeSwitcherToolButton::GetSwitcher()
{
    return DYNAMIC_DOWNCAST(CExtThemeSwitcherToolControlBar, GetBar());
}

// The bar's two callbacks get the click first, and true from either one ends the handling. The
// signed comparison then drops id 0 and ids with the top bit set, the same ids that
// GetMenuCommandFor and GetBarCommandFor turn away.
void CExtThemeSwitcherToolButton::OnDeliverCmd()
{
    CExtThemeSwitcherToolControlBar* pBar = GetSwitcher();
    if (pBar == nullptr || pBar->OnBeforeButtonCmd(this) || pBar->OnDeliverButtonCmd(this))
        return;
    if (static_cast<int>(GetCmdID(false)) > 0)
        pBar->OnThemeCommand(this);
}

// The state comes from the bar's maps and the current paint manager rather than from a command
// handler in the target, so the routing arguments play no part.
void CExtThemeSwitcherToolButton::OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex)
{
    (void)pTarget;
    (void)bDisableIfNoHandler;
    (void)nIndex;
    if (CExtThemeSwitcherToolControlBar* pBar = GetSwitcher())
        pBar->UpdateThemeButton(this);
}

// Appends this theme to a popup menu. The text, tip and state come from the bar's own command,
// while the inserted id is the same theme's command in the menu icon size. False means nothing
// could be added for the button.
bool CExtThemeSwitcherToolButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return false;
    // A hidden button is left out of the menu, and that counts as success.
    if ((GetStyle() & TBBS_HIDDEN) != 0)
        return true;
    if (IsSeparator())
        return CExtBarButton::PutToPopupMenu(pPopup);
    CExtThemeSwitcherToolControlBar* pBar = GetSwitcher();
    if (!ThemeSwitcherIsLiveWindow(pBar))
        return false;
    const HWND hBar = pBar->GetSafeHwnd();
    LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hBar);
    CExtCmdItem* pItem = strProfile != nullptr ? g_CmdManager->FindCommand(strProfile, GetCmdID(false))
                                               : nullptr;
    if (pItem == nullptr)
        return false;
    // With bar size 0 and menu size 1, a button for theme 29754 holds the size 0 command, and this
    // yields the size 1 command of 29754. The result is 0 when the theme was not loaded in the
    // menu size, and then no item is added.
    const UINT nMenuCmd = pBar->GetMenuCommandFor(GetCmdID(false));
    if (nMenuCmd == 0)
        return false;
    const bool bNoText = (pPopup->GetTrackFlags() & 0x10000) != 0;
    if (!pPopup->ItemInsert(nMenuCmd, -1, nullptr, nullptr, hBar))
        return false;
    // The insert position of -1 appends, so the new item is the last one.
    const int nPos = pPopup->ItemGetCount() - 1;
    CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(nPos);
    item.SetText(bNoText ? "" : static_cast<LPCTSTR>(pItem->m_sMenuText));
    item.m_sAccelText.Empty();
    // Check mark and enabled state are copied from the button as it is now. PrepareMenu calls
    // UpdateThemeButton just before this method so that they match the current theme.
    item.m_bChecked = (GetStyle() & TBBS_CHECKED) != 0;
    item.m_bForceEnabled = !IsDisabled();
    item.m_bEnabled = !IsDisabled();
    item.m_bForceDisplay = true;
    if (!pItem->m_sTipTool.IsEmpty())
        item.m_sStatusTip = pItem->m_sTipTool;
    return true;
}

// ---- the bar: construction and the theme list ------------------------------------------------

CExtThemeSwitcherToolControlBar::CExtThemeSwitcherToolControlBar()
    : CExtHookSink(true)
{
    // The object's address keeps the profile name distinct between bars that exist at the same
    // time. LoadThemeList empties the whole profile, so two bars sharing one would wipe each
    // other's commands.
    m_sProfileName.Format("ThemeSwitcherToolControlBar-%p", static_cast<void*>(this));
    m_nCustomizeFlags = static_cast<BYTE>(m_nCustomizeFlags & ~0x02);
}

CExtThemeSwitcherToolControlBar::~CExtThemeSwitcherToolControlBar()
{
    // Covers a bar object that is destroyed without passing through PostNcDestroy.
    RemoveAllWindowHooks();
}

// Null means either that the id has no row or that no loaded module registers a class of that
// name. LoadThemeList stores the answer, so a theme library loaded later is noticed only when the
// list is loaded again.
CRuntimeClass* CExtThemeSwitcherToolControlBar::FindThemeClass(UINT nThemeID)
{
    const ThemeRow* pRow = FindThemeRow(nThemeID);
    return pRow != nullptr ? CRuntimeClass::FromName(pRow->m_strClass) : nullptr;
}

void CExtThemeSwitcherToolControlBar::ClearThemeMaps()
{
    m_mapCmdToClass.clear();
    m_mapCmdToTheme.clear();
    for (auto& map : m_mapThemeToCmd)
        map.clear();
    m_listThemeOrder.clear();
}

// Rebuilds the commands, icons and maps from the resources of all three sizes. A missing or
// malformed resource ends the load with false and leaves m_bInitialized unset, so the next
// InitThemeList starts over; the clearing at the top removes what a partial load left behind.
// Single entries without a usable image are skipped without failing the load.
bool CExtThemeSwitcherToolControlBar::LoadThemeList()
{
    if (m_hWnd == nullptr)
        return false;
    CExtCmdProfile* pProfile = g_CmdManager->FindProfile(m_sProfileName);
    if (pProfile == nullptr) {
        if (!g_CmdManager->EnsureProfileForWindow(m_sProfileName, m_hWnd))
            return false;
        pProfile = g_CmdManager->FindProfile(m_sProfileName);
        if (pProfile == nullptr)
            return false;
    }
    // The maps hold command ids of this profile, so both are emptied together; otherwise the maps
    // would lead to commands that no longer exist.
    pProfile->CmdRemoveAll();
    ClearThemeMaps();
    CExtResourceManager* pRM = g_ResourceManager.GetResourceManager();
    for (int nSize = 0; nSize < 3; ++nSize) {
        m_mapThemeToCmd[nSize].clear();
        const UINT nResID = g_arrResourceIDs[nSize];
        HRSRC hRsrcTb = nullptr, hRsrcBmp = nullptr;
        HINSTANCE hInstTb = pRM->FindResourceHandle(RT_TOOLBAR, MAKEINTRESOURCEA(nResID), nullptr, &hRsrcTb);
        HINSTANCE hInstBmp = pRM->FindResourceHandle(RT_BITMAP, MAKEINTRESOURCEA(nResID), nullptr, &hRsrcBmp);
        if (hInstTb == nullptr || hRsrcTb == nullptr || hInstBmp == nullptr || hRsrcBmp == nullptr)
            return false;
        // version, width, height, count, then the ids: all 16-bit words.
        CExtResourceManager::CExtResourceMemoryBuffer buffer;
        if (!buffer.LoadFromResource(hInstTb, hRsrcTb) || buffer.GetSize() < 8)
            return false;
        const BYTE* p = buffer.GetBuffer();
        // Joins two bytes with the low byte first. Word 1 is made of bytes 2 and 3, and word 4,
        // the first id, of bytes 8 and 9.
        auto word = [p](DWORD i) { return static_cast<UINT>(p[2 * i] | (p[2 * i + 1] << 8)); };
        const int nWidth = static_cast<int>(word(1));
        const int nHeight = static_cast<int>(word(2));
        const int nCount = static_cast<int>(word(3));
        // The header takes 8 bytes and an id takes 2, so a count of 50 needs at least 108 bytes.
        // The check keeps the loop below from reading past the buffer.
        if (nWidth == 0 || nHeight == 0 || nCount == 0
            || buffer.GetSize() < 8u + 2u * static_cast<DWORD>(nCount))
            return false;
        CExtBitmap bmp;
        if (!bmp.LoadFromResourceHandle(hInstBmp, hRsrcBmp) || bmp.IsEmpty())
            return false;
        bmp.ConvertTo32Bpp();
        const SIZE sizeBmp = bmp.GetSize();
        int nImage = 0;
        for (int i = 0; i < nCount; ++i) {
            const UINT nThemeID = word(4 + static_cast<DWORD>(i));
            // Id 0 is a separator. It has no image in the strip, so the image counter stays put,
            // and it enters the order list once, from the first size.
            if (nThemeID == 0) {
                if (nSize == 0)
                    m_listThemeOrder.push_front(0);
                continue;
            }
            // The n-th non-separator entry takes the n-th image; an image outside the
            // bitmap counts as empty.
            CExtCmdIcon* pIcon = new CExtCmdIcon;
            const long long llRight = static_cast<long long>(nImage + 1) * nWidth;
            const RECT rc = {nImage * nWidth, 0, (nImage + 1) * nWidth, nHeight};
            // The counter moves on before any entry can be skipped, so a skipped theme still uses
            // up its image and later themes keep their own icons.
            ++nImage;
            // With 16-pixel images the third one spans 32 to 48. In a bitmap 40 pixels wide it
            // would end outside, so that entry gets no command in this size.
            if (llRight > sizeBmp.cx || nHeight > sizeBmp.cy || !pIcon->m_bmpNormal.AssignArea(bmp, &rc)
                || pIcon->IsEmpty()) {
                delete pIcon;
                continue;
            }
            // These three ids are the Office2007_R3 rows of the table. Without m_bAdmitR3 they get
            // no command and no button. The flag is read only during loading, so it has to be set
            // before the first InitThemeList.
            if (nThemeID >= 29761 && nThemeID <= 29763 && !m_bAdmitR3) {
                delete pIcon;
                continue;
            }
            CExtCmdItem* pItem = pProfile->CmdAllocPtr(0);
            if (pItem == nullptr) {
                delete pIcon;
                continue;
            }
            // The strings are stored under the theme id, not under the newly allocated command id.
            // The item therefore borrows the theme id while TipsLoad runs and gets its own id back
            // right after, before the profile and the maps use it.
            const UINT nNewID = pItem->m_nCmdID;
            pItem->m_dwStateFlags |= 0x10;
            pItem->m_nCmdID = nThemeID;
            pItem->TipsLoad();
            pItem->m_nCmdID = nNewID;
            // For example, 29754 falls back to "Visual Studio 2005" from the table when the string
            // table gives no text. The same text then serves as status tip, tooltip and menu text.
            if (pItem->m_sTipStatus.IsEmpty()) {
                const ThemeRow* pRow = FindThemeRow(nThemeID);
                if (pRow != nullptr && pRow->m_strName != nullptr)
                    pItem->m_sTipStatus = pRow->m_strName;
            }
            pItem->m_sTipTool = pItem->m_sTipStatus;
            pItem->m_sMenuText = pItem->m_sTipStatus;
            // The icon is deleted here only if the profile refuses it; after success it must not
            // be touched as ours.
            if (!pProfile->CmdSetIcon(nNewID, pIcon, true))
                delete pIcon;
            // A theme without a class still enters the other maps. It stays visible on the bar,
            // and its absence from this map is what disables it.
            if (CRuntimeClass* pClass = FindThemeClass(nThemeID))
                m_mapCmdToClass[nNewID] = pClass;
            m_mapCmdToTheme[nNewID] = nThemeID;
            m_mapThemeToCmd[nSize][nThemeID] = nNewID;
            // The order is taken from the first size alone, so a theme appears once. Adding at the
            // front reverses it: resource entries A, B, C become buttons C, B, A.
            if (nSize == 0)
                m_listThemeOrder.push_front(nThemeID);
        }
    }
    m_bInitialized = true;
    return true;
}

// Needs an existing window and size indexes from 0 to 2. The resources are read on the first call
// for a window; later calls reuse the loaded commands and only rebuild the buttons, which makes
// this the way to change icon sizes.
bool CExtThemeSwitcherToolControlBar::InitThemeList(int nMenuIconSize, int nBarIconSize)
{
    if (m_hWnd == nullptr)
        return false;
    if (nMenuIconSize < 0 || nMenuIconSize > 2 || nBarIconSize < 0 || nBarIconSize > 2)
        return false;
    if (!m_bInitialized && !LoadThemeList())
        return false;
    if (m_listThemeOrder.empty())
        return false;
    m_nMenuIconSize = nMenuIconSize;
    m_nBarIconSize = nBarIconSize;
    // The old buttons are removed before the new list is built, so an exception caught below can
    // leave the bar empty. The caller sees that only as false.
    try {
        SetButtonsFromIds(nullptr, 0);
        std::vector<UINT> arrIDs;
        for (UINT nThemeID : m_listThemeOrder)
            arrIDs.push_back(nThemeID == 0 ? 0 : GetCommandForTheme(nThemeID, m_nBarIconSize));
        const bool bResult = SetButtonsFromIds(arrIDs.data(), static_cast<int>(arrIDs.size()));
        RecalcLayoutAndRedraw();
        return bResult;
    } catch (...) {
        return false;
    }
}

// Accepts a command of any of the three sizes. Zero safely means unknown, because separators never
// enter the map.
UINT CExtThemeSwitcherToolControlBar::GetThemeForCommand(UINT nCmdID) const
{
    auto it = m_mapCmdToTheme.find(nCmdID);
    return it != m_mapCmdToTheme.end() ? it->second : 0;
}

UINT CExtThemeSwitcherToolControlBar::GetCommandForTheme(UINT nThemeID, int nSizeIndex) const
{
    if (nSizeIndex < 0 || nSizeIndex > 2)
        return 0;
    auto it = m_mapThemeToCmd[nSizeIndex].find(nThemeID);
    return it != m_mapThemeToCmd[nSizeIndex].end() ? it->second : 0;
}

// Goes from command to theme and back to a command, which translates between icon sizes. Zero and
// ids with the top bit set are rejected, and an unknown command also gives 0.
UINT CExtThemeSwitcherToolControlBar::GetMenuCommandFor(UINT nCmdID) const
{
    if (nCmdID == 0 || (nCmdID & 0x80000000u) != 0)
        return 0;
    const UINT nThemeID = GetThemeForCommand(nCmdID);
    return nThemeID != 0 ? GetCommandForTheme(nThemeID, m_nMenuIconSize) : 0;
}

// The reverse path for menu choices: the id of a menu item becomes the id that the bar's button
// carries, so the button can be found. If both sizes are equal, the id comes back unchanged.
UINT CExtThemeSwitcherToolControlBar::GetBarCommandFor(UINT nCmdID) const
{
    if (nCmdID == 0 || (nCmdID & 0x80000000u) != 0)
        return 0;
    const UINT nThemeID = GetThemeForCommand(nCmdID);
    return nThemeID != 0 ? GetCommandForTheme(nThemeID, m_nBarIconSize) : 0;
}

// ---- theme commands ----------------------------------------------------------------------------

bool CExtThemeSwitcherToolControlBar::OnThemeCommand(CExtThemeSwitcherToolButton* pButton)
{
    if (pButton == nullptr)
        return false;
    const UINT nCmdID = pButton->GetCmdID(false);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    const UINT nCurrentTheme = pPM != nullptr ? pPM->GetThemeNameResId() : 0;
    // Choosing the theme already in use succeeds without creating a paint manager. The test
    // against 0 matters because an unknown command also maps to 0 and would otherwise match a
    // missing paint manager.
    if (GetThemeForCommand(nCmdID) == nCurrentTheme && nCurrentTheme != 0)
        return true;
    auto it = m_mapCmdToClass.find(nCmdID);
    if (it == m_mapCmdToClass.end() || it->second == nullptr)
        return false;
    CObject* pObject = it->second->CreateObject();
    // The class was found by name alone, so the object's type is checked before use. A null from
    // CreateObject also ends up here, and deleting null does nothing.
    CExtPaintManager* pNew = dynamic_cast<CExtPaintManager*>(pObject);
    if (pNew == nullptr) {
        delete pObject;
        return false;
    }
    return g_PaintManagerHolder.InstallPaintManager(pNew);
}

// Brings one button in line with the current theme. A command with a known class is enabled, and
// checked if it belongs to the installed paint manager; any other command is disabled and
// unchecked. Both the command updates and PrepareMenu rely on it.
void CExtThemeSwitcherToolControlBar::UpdateThemeButton(CExtThemeSwitcherToolButton* pButton)
{
    if (pButton == nullptr)
        return;
    const UINT nOldStyle = pButton->GetStyle();
    UINT nStyle = nOldStyle;
    const UINT nCmdID = pButton->GetCmdID(false);
    if (m_mapCmdToClass.find(nCmdID) != m_mapCmdToClass.end()) {
        nStyle &= ~UINT(TBBS_DISABLED);
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        // The current theme is looked up in the bar size because the buttons carry commands of
        // that size. When it has no command there, the check mark is left as it was.
        const UINT nCurrent = pPM != nullptr
            ? GetCommandForTheme(pPM->GetThemeNameResId(), m_nBarIconSize) : 0;
        if (nCurrent != 0) {
            if (nCmdID == nCurrent)
                nStyle |= TBBS_CHECKED;
            else
                nStyle &= ~UINT(TBBS_CHECKED);
        }
    } else {
        nStyle &= ~UINT(TBBS_CHECKED);
        nStyle |= TBBS_DISABLED;
    }
    // Updates come often and mostly change nothing, so an unchanged style returns early and avoids
    // needless repainting.
    if (nStyle == nOldStyle)
        return;
    pButton->SetStyle(nStyle);
    if ((nStyle & TBBS_HIDDEN) == 0 && pButton->IsVisible())
        pButton->RedrawButton(false);
}

// ---- window ------------------------------------------------------------------------------------

CExtBarButton* CExtThemeSwitcherToolControlBar::CreateButtonForCmd(UINT nCmdID, UINT nStyle)
{
    // PrepareMenu and WindowProc cast buttons to this type and pass over others, so a different
    // button class would drop out of the menus and of menu command handling.
    return new CExtThemeSwitcherToolButton(this, nCmdID, nStyle);
}

BOOL CExtThemeSwitcherToolControlBar::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                               AFX_CMDHANDLERINFO* pHandlerInfo)
{
    (void)nID;
    (void)nCode;
    (void)pExtra;
    (void)pHandlerInfo;
    // Reports that the bar handles no command through the MFC routing. Theme commands travel by
    // OnDeliverCmd and WindowProc instead.
    return FALSE;
}

void CExtThemeSwitcherToolControlBar::PreSubclassWindow()
{
    CExtToolControlBar::PreSubclassWindow();
    g_CmdManager->EnsureProfileForWindow(m_sProfileName, m_hWnd);
    // A newly attached window has to load its list again. The hook request below is posted rather
    // than sent, so the parent chain is searched once messages are being processed and not in the
    // middle of window creation.
    m_bInitialized = false;
    ::PostMessageA(m_hWnd, WM_THEME_SWITCHER_HOOK_FRAME, 0, 0);
}

bool CExtThemeSwitcherToolControlBar::DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked,
                                                            UINT nMessage, WPARAM& wParam,
                                                            LPARAM& lParam)
{
    // Messages of the hooked frame are wrapped so that they pass through the same check as the
    // bar's own. The menu data is reached through the pointer in wParam, so changes made there are
    // seen by the sender.
    MSG msg = {};
    msg.hwnd = hWndHooked;
    msg.message = nMessage;
    msg.wParam = wParam;
    msg.lParam = lParam;
    if (PreTranslateMessage(&msg)) {
        lResult = 0;
        return true;
    }
    return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
}

// Replaces each marker item with the current buttons and returns whether a marker was found. A
// menu without one is left alone.
bool CExtThemeSwitcherToolControlBar::PrepareMenu(CExtPopupMenuWnd* pPopup)
{
    // The flag is looked for in the menu and in its parents, so a submenu is also skipped when a
    // menu above it carries the flag.
    for (CExtPopupMenuWnd* p = pPopup; p != nullptr; p = p->m_pParentMenu)
        if ((p->m_dwTrackFlags & 0x4000) != 0)
            return false;
    // The bar takes no part in customizing itself, so it asks the site serving its window
    // (the frame's) too: while the bars are customized menus keep their marker.
    if (IsCustomizeMode() || IsSiteCustomizing(m_hWnd))
        return false;
    bool bChanged = false;
    for (;;) {
        const int nPos = pPopup->ItemFindByCmdID(m_nMarkerCmdID, -1);
        if (nPos < 0)
            break;
        bChanged = true;
        // The marker goes before the buttons are added. Each pass takes one away, which is what
        // brings the loop to its end. The themes are appended at the end of the menu, not at the
        // marker's old position.
        pPopup->ItemRemove(nPos);
        for (int i = 0; i < GetButtonsCount(); ++i) {
            CExtThemeSwitcherToolButton* pButton =
                DYNAMIC_DOWNCAST(CExtThemeSwitcherToolButton, GetButton(i));
            if (pButton == nullptr)
                continue;
            UpdateThemeButton(pButton);
            pButton->PutToPopupMenu(pPopup);
        }
    }
    return bChanged;
}

BOOL CExtThemeSwitcherToolControlBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr || !m_bInitialized || m_hWnd == nullptr)
        return FALSE;
    // The id is a variable, and while it is 0 it would equal WM_NULL. The second test keeps such a
    // message from being read as menu data.
    if (pMsg->message != CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel
        || CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel == 0)
        return FALSE;
    auto* pData = reinterpret_cast<CExtPopupMenuWnd::PrepareMenuData_t*>(pMsg->wParam);
    if (pData == nullptr || pData->m_pPopup == nullptr)
        return FALSE;
    // The flag tells the sender that the menu was changed. The result stays FALSE even so, which
    // lets the message travel on to other receivers.
    if (PrepareMenu(pData->m_pPopup))
        pData->m_nFlags |= 0x01;
    return FALSE;
}

LRESULT CExtThemeSwitcherToolControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_THEME_SWITCHER_HOOK_FRAME) {
        // The first window up the parent chain that is no child and no floating frame is the
        // frame whose menus may carry the theme list.
        HWND hWnd = ::GetParent(m_hWnd);
        while (hWnd != nullptr) {
            const bool bChild = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0;
            CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
            const bool bMiniFrame = pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd));
            if (!bChild && !bMiniFrame)
                break;
            hWnd = ::GetParent(hWnd);
        }
        // The check keeps a repeated request from hooking the same frame twice. Without a suitable
        // frame nothing is hooked.
        if (hWnd != nullptr && !IsHookedWindow(hWnd))
            SetupWindowHook(hWnd);
        return 0;
    }
    // A zero lParam marks a command from a menu or an accelerator rather than from a control.
    // Items added by PutToPopupMenu carry this bar's window, and their ids may belong to the menu
    // size, hence the translation before the button lookup. Commands that match no button go on to
    // the base class.
    if (nMsg == WM_COMMAND && lParam == 0) {
        const UINT nBarCmd = GetBarCommandFor(LOWORD(wParam));
        const int nIndex = nBarCmd != 0 ? FindButtonByCmd(nBarCmd) : -1;
        CExtThemeSwitcherToolButton* pButton =
            DYNAMIC_DOWNCAST(CExtThemeSwitcherToolButton, GetButton(nIndex));
        if (pButton != nullptr) {
            OnThemeCommand(pButton);
            return 0;
        }
    }
    return CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
}

void CExtThemeSwitcherToolControlBar::PostNcDestroy()
{
    // The hooks go first, so no frame message reaches the bar while its maps and profile are taken
    // down. The base call stays last because PostNcDestroy in MFC may delete the object, after
    // which no member can be used.
    RemoveAllWindowHooks();
    m_bInitialized = false;
    ClearThemeMaps();
    g_CmdManager->DeleteProfile(m_sProfileName, true);
    CExtToolControlBar::PostNcDestroy();
}
