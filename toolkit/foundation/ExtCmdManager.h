// The command manager: the toolkit's registry of named command profiles, and the windows
// bound to them, so that menus, toolbars and ribbons find the commands of their frame.
#pragma once

#include <framework/framework.h>

#include <map>
#include <string>

#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "ExtCmdProfile.h"

// Two maps carry the state: one finds a profile by name, the other finds the profile of a window
// handle. Several windows may point at one profile, while a window has at most one entry. Both
// maps hold raw pointers, which is why copying is deleted: a copied manager would refer to the
// same profile objects.
class CExtCmdManager
{
public:
    CExtCmdManager();
    CExtCmdManager(const CExtCmdManager&) = delete;
    CExtCmdManager& operator=(const CExtCmdManager&) = delete;

    virtual ~CExtCmdManager();
    virtual void ProfileWipe(LPCTSTR strProfileName = nullptr);
    virtual void OnGlobalPaintManagerChanged();
    virtual void OnSysColorChange(CExtPaintManager* pPM);
    virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, INT nResX, INT nResY);
    virtual void OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);

    CExtCmdProfile* FindProfile(LPCTSTR strProfileName);
    bool EnsureProfileForWindow(LPCTSTR strProfileName, HWND hWnd = nullptr,
                                CExtCmdProfile* pNewProfile = nullptr);
    bool BindWindowToProfile(LPCTSTR strProfileName, HWND hWnd);
    bool UnbindWindow(HWND hWnd, bool bDeleteOrphanProfile = false,
                      bool* pbProfileDeleted = nullptr);
    int UnbindAllWindows(LPCTSTR strProfileName);
    bool DeleteProfile(LPCTSTR strProfileName, bool bUnbindWindows = false);
    LPCTSTR ProfileNameForWindow(HWND hWnd);

    // The default id 0 matches CExtCmdProfile::CmdAllocPtr, where 0 asks for a free id, searched
    // from 0xFFFE downwards.
    CExtCmdItem* NewCommand(LPCTSTR strProfileName, UINT nCmdID = 0);
    CExtCmdItem* FindCommand(LPCTSTR strProfileName, UINT nCmdID);
    // The flags mirror CExtCmdProfile::CmdSetup: there, false for bReplaceOld fills in what an
    // existing command lacks, and true overwrites it.
    bool UpdateCommand(LPCTSTR strProfileName, const CExtCmdItem& cmdTemplate,
                       bool bReplaceOld = false, bool* pbWasAddedNew = nullptr);
    bool RemoveCommand(LPCTSTR strProfileName, UINT nCmdID, bool* pbWasRemoved = nullptr);
    // The masks and the two "all bits" flags have the same shape as in
    // CExtCmdProfile::CmdRemoveByMask, which explains how they combine.
    bool RemoveCommandsByMask(LPCTSTR strProfileName, DWORD dwMask, DWORD dwExMask = 0,
                              bool bAllBitsOnly = false, bool bExAllBitsOnly = false);
    CExtCmdIcon* GetCommandIcon(LPCTSTR strProfileName, UINT nCmdID);
    // In CExtCmdProfile::CmdSetIcon the flag bUseCmdIconObject decides ownership: true stores the
    // given object itself, false stores a copy of it.
    bool SetCommandIconPtr(LPCTSTR strProfileName, UINT nCmdID, CExtCmdIcon* pCmdIcon,
                           bool bUseCmdIconObject);
    bool SetCommandIcon(LPCTSTR strProfileName, UINT nCmdID, const CExtCmdIcon& icon);
    bool SetCommandIconFromBitmap(LPCTSTR strProfileName, UINT nCmdID, const CExtBitmap& bmp,
                                  COLORREF clrTransparent, const RECT* pRectBmpSrc = nullptr);
    bool ResetUsageStatistics(LPCTSTR strProfileName);
    bool SetBasicCommands(LPCTSTR strProfileName, const UINT* pCommands, bool bOn = true);
    bool ImportMenuResource(LPCTSTR strProfileName, UINT nMenuResourceID, bool bReplaceOld = false,
                            bool bLoadTips = true);
    bool ImportMenu(LPCTSTR strProfileName, HMENU hMenu, bool bReplaceOld = false,
                    bool bRecursive = true, bool bLoadTips = true);
    bool ImportToolBarResource(LPCTSTR strProfileName, UINT nResourceID, UINT** ppAllIDs = nullptr,
                               int* pnAllIDsCount = nullptr, bool bReplaceOld = false,
                               bool bLoadTips = true, COLORREF clrBmpTransparent = COLORREF(-1));
    bool ImportToolBarResourceById(LPCTSTR strProfileName, LPCTSTR strResourceName,
                                   UINT** ppAllIDs = nullptr, int* pnAllIDsCount = nullptr,
                                   bool bReplaceOld = false, bool bLoadTips = true,
                                   COLORREF clrBmpTransparent = COLORREF(-1));

    // Counts named profiles, not bound windows.
    int GetProfileCount() const { return static_cast<int>(m_profiles.size()); }

private:
    static CString NormName(LPCTSTR strProfileName);

    // Lookup uses the ordering of CString, so a name must have the same form when it is stored and
    // when it is searched.
    std::map<CString, CExtCmdProfile*> m_profiles;
    // The key is the raw handle, which Windows can reuse after a window is destroyed, so a stale
    // entry could later match an unrelated window.
    std::map<HWND, CExtCmdProfile*> m_windows;
};

// Holds the one pointer through which the toolkit reaches its manager. Copying is deleted so that
// two holders can't end up with the same pointer.
class CExtCmdManagerAutoPtr
{
public:
    CExtCmdManagerAutoPtr();
    ~CExtCmdManagerAutoPtr();
    CExtCmdManagerAutoPtr(const CExtCmdManagerAutoPtr&) = delete;
    CExtCmdManagerAutoPtr& operator=(const CExtCmdManagerAutoPtr&) = delete;

    CExtCmdManager* GetCmdManager() { return m_pManager; }
    // Hands out the stored pointer unchecked, exactly as GetCmdManager does.
    CExtCmdManager* operator->() { return m_pManager; }

    void OnGlobalPaintManagerChanged();
    // This and the three notifications below take the window that the change came from, a
    // parameter that the manager's own versions don't have.
    void OnSysColorChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc);
    void OnSettingChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, UINT uFlags,
                         LPCTSTR lpszSection);
    void OnDisplayChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, INT nDepthBPP, INT nResX,
                         INT nResY);
    void OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam);

private:
    CExtCmdManager* m_pManager;
};

// The language leaves open the order in which static objects of different source files are
// constructed, so constructors of other static objects can't rely on this one being ready.
extern CExtCmdManagerAutoPtr g_CmdManager;
