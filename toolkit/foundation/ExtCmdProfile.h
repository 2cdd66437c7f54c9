// Command profiles: one named set of command items and the icons of those commands, with
// the usage statistics of the rarely-used-commands feature.
#pragma once

#include <framework/framework.h>
#include <framework/menu.h>

#include <map>
#include <vector>

#include "ExtCmdItem.h"

class CExtCmdIcon;
class CExtBitmap;
class CExtPaintManager;

// Items and icons live in separate containers, joined by the icon index kept in each item. Code
// that adds or removes icons must keep those indices in step, so changes should go through the Cmd
// methods. Copying is deleted because the profile owns raw pointers; AssignFromOther makes the
// deep copy instead.
class CExtCmdProfile
{
public:
    explicit CExtCmdProfile(LPCTSTR strName = nullptr);
    CExtCmdProfile(const CExtCmdProfile&) = delete;
    CExtCmdProfile& operator=(const CExtCmdProfile&) = delete;

    virtual ~CExtCmdProfile();
    virtual bool CmdSetup(const CExtCmdItem& cmdTemplate, bool bReplaceOld = false,
                          bool* pbWasAddedNew = nullptr);
    virtual bool CmdRemove(UINT nCmdID, bool* pbWasRemoved = nullptr);
    virtual void CmdRemoveAll();
    virtual void CmdRemoveByMask(DWORD dwMask, DWORD dwExMask = 0, bool bAllBitsOnly = false,
                                 bool bExAllBitsOnly = false);
    virtual CExtCmdItem* CmdAllocPtr(UINT nCmdID = 0);
    virtual CExtCmdItem* CmdGetPtr(UINT nCmdID);
    // With bUseCmdIconObject true, a stored icon belongs to the profile and must come from new,
    // because it is released with delete.
    virtual bool CmdSetIcon(UINT nCmdID, CExtCmdIcon* pCmdIcon, bool bUseCmdIconObject);
    virtual CExtCmdIcon* CmdGetIcon(UINT nCmdID);
    virtual bool CmdIsRegistered(UINT nCmdID);
    virtual bool UpdateFromMenuResource(UINT nMenuResourceID, bool bReplaceOld = false,
                                        bool bLoadTips = true);
    virtual bool UpdateFromMenu(HMENU hMenu, bool bReplaceOld = false, bool bRecursive = true,
                                bool bLoadTips = true);
    // COLORREF(-1) can't be a real RGB value, as its high byte is set, so it can stand for "no
    // colour given".
    virtual bool UpdateFromToolBarResource(UINT nResourceID, UINT** ppAllIDs = nullptr,
                                           int* pnAllIDsCount = nullptr, bool bReplaceOld = false,
                                           bool bLoadTips = true,
                                           COLORREF clrBmpTransparent = COLORREF(-1));
    virtual bool UpdateFromToolBar(CWnd* pToolBar, bool bReplaceOld = false, bool bLoadTips = true);
    virtual bool SetBasicCommands(const UINT* pCommands, bool bOn = true);
    virtual bool SerializeState(CArchive& ar, bool bEnableThrowExceptions = false);
    virtual bool SerializeStateInRegistry(LPCTSTR strSectionNameCompany,
                                          LPCTSTR strSectionNameProduct, bool bSave,
                                          HKEY hKeyRoot = HKEY_CURRENT_USER,
                                          bool bEnableThrowExceptions = false);
    virtual void OnGlobalPaintManagerChanged();
    virtual void OnSysColorChange(CExtPaintManager* pPM);
    virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, INT nResX, INT nResY);
    virtual void OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);
    virtual void ResetUsageStatistics();
    virtual void AssignFromOther(const CExtCmdProfile& other);
    // Called by CmdSetup and AssignFromOther; returning null makes the first fail and the second
    // skip that command.
    virtual CExtCmdItem* OnCreateCmdItem(const CExtCmdItem& cmdTemplate);

    int GetIconCount() const { return static_cast<int>(m_icons.size()); }
    int GetCmdCount() const { return static_cast<int>(m_cmds.size()); }

    CString m_sName;
    // Starts at 10 and is carried along by AssignFromOther.
    UINT m_nRarelyPercent;
    // Set back to 0 together with the items' own statistics, so that total and parts stay
    // comparable.
    UINT m_nTotalTickCount;
    // Keyed by command id and owning the items, whose m_pProfile points back here.
    std::map<UINT, CExtCmdItem*> m_cmds;
    // Owned icons, addressed by position through m_nIconIdx; a negative index means that the
    // command has none.
    std::vector<CExtCmdIcon*> m_icons;
    UINT m_nUserValue;

private:
    // Private because it leaves the affected item's own index for the caller to settle.
    void RemoveIconAt(int nIndex);
};
