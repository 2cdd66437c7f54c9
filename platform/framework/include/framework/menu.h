// CMenu: menus and popup menus. Owner-drawn items reach DrawItem/MeasureItem through the
// owner window's default WM_DRAWITEM/WM_MEASUREITEM handling when the menu is attached.
#pragma once
#include <framework/cmdtarget.h>
#include <framework/gdi.h>

// Wraps one Win32 menu handle: a menu is created or loaded and passed to Attach, and the inline
// methods forward to the Win32 menu function on m_hMenu. Their results are the system's own, so
// failure shows as FALSE or as the function's error value. Handles that come back from the system,
// such as submenus, are turned into CMenu pointers through FromHandle. Owner-drawn items are
// handled by overriding the two virtuals at the end.
class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    HMENU m_hMenu = nullptr;

    CMenu() {}
    ~CMenu() override;
    operator HMENU() const { return GetSafeHmenu(); }
    // The check on this lets the call be made through a null CMenu pointer, which then yields a
    // null handle.
    HMENU GetSafeHmenu() const { return FwNonNullThis(this) ? m_hMenu : nullptr; }
    // Equality is that of the handles, so two objects without a menu compare equal.
    bool operator==(const CMenu& m) const { return m.m_hMenu == m_hMenu; }
    bool operator!=(const CMenu& m) const { return m.m_hMenu != m_hMenu; }

    static CMenu* PASCAL FromHandle(HMENU h);
    static CMenu* PASCAL FromHandlePermanent(HMENU h);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HMENU h);
    HMENU Detach();

    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(LPCTSTR name);
    BOOL LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCEA(id)); }
    BOOL LoadMenuIndirect(const void* tmpl) { return Attach(::LoadMenuIndirectA(tmpl)); }
    BOOL DestroyMenu();

    // Also destroys the submenu the item opens; RemoveMenu only detaches it, and its handle stays
    // valid.
    BOOL DeleteMenu(UINT pos, UINT flags) { return ::DeleteMenu(m_hMenu, pos, flags); }
    BOOL RemoveMenu(UINT pos, UINT flags) { return ::RemoveMenu(m_hMenu, pos, flags); }
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR item = nullptr) { return ::AppendMenuA(m_hMenu, flags, id, item); }
    // With MF_BITMAP the system reads the string argument as a bitmap handle. The menu does not
    // own the bitmap, which must outlive its use there.
    BOOL AppendMenu(UINT flags, UINT_PTR id, const CBitmap* bmp)
    { return ::AppendMenuA(m_hMenu, flags | MF_BITMAP, id, (LPCSTR)bmp->GetSafeHandle()); }
    BOOL InsertMenu(UINT pos, UINT flags, UINT_PTR id = 0, LPCTSTR item = nullptr)
    { return ::InsertMenuA(m_hMenu, pos, flags, id, item); }
    BOOL ModifyMenu(UINT pos, UINT flags, UINT_PTR id = 0, LPCTSTR item = nullptr)
    { return ::ModifyMenuA(m_hMenu, pos, flags, id, item); }
    BOOL InsertMenuItem(UINT item, LPMENUITEMINFOA mii, BOOL byPos = FALSE)
    { return ::InsertMenuItemA(m_hMenu, item, byPos, mii); }
    BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFOA mii, BOOL byPos = FALSE)
    { return ::GetMenuItemInfoA(m_hMenu, item, byPos, mii); }
    BOOL SetMenuItemInfo(UINT item, LPMENUITEMINFOA mii, BOOL byPos = FALSE)
    { return ::SetMenuItemInfoA(m_hMenu, item, byPos, mii); }
    UINT CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags)
    { return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags); }
    UINT EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }
    BOOL SetDefaultItem(UINT item, BOOL byPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, item, byPos); }
    // The Win32 call takes byPos before flags, the reverse of this method. Without a default item
    // the result is (UINT)-1.
    UINT GetDefaultItem(UINT flags, BOOL byPos = FALSE) { return ::GetMenuDefaultItem(m_hMenu, byPos, flags); }
    BOOL SetMenuItemBitmaps(UINT pos, UINT flags, const CBitmap* unchecked, const CBitmap* checked)
    {
        return ::SetMenuItemBitmaps(m_hMenu, pos, flags, (HBITMAP)unchecked->GetSafeHandle(),
                                    (HBITMAP)checked->GetSafeHandle());
    }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    // An item that opens a submenu has no command id and gives (UINT)-1.
    UINT GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
    // For a submenu item the low byte holds the flags and the high byte the submenu's item count:
    // 0x0310 is MF_POPUP with three items. A missing item gives (UINT)-1, which has every flag bit
    // set, so compare with it before testing flags.
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    int GetMenuString(UINT id, LPTSTR s, int n, UINT flags) const { return ::GetMenuStringA(m_hMenu, id, s, n, flags); }
    int GetMenuString(UINT id, CString& s, UINT flags) const;
    CMenu* GetSubMenu(int pos) const { return FromHandle(::GetSubMenu(m_hMenu, pos)); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, class CWnd* pWnd, LPCRECT r = nullptr);
    BOOL TrackPopupMenuEx(UINT flags, int x, int y, class CWnd* pWnd, LPTPMPARAMS p);
    BOOL SetMenuInfo(LPCMENUINFO mi) { return ::SetMenuInfo(m_hMenu, mi); }
    BOOL GetMenuInfo(LPMENUINFO mi) const { return ::GetMenuInfo(m_hMenu, mi); }
    DWORD GetMenuContextHelpId() const { return ::GetMenuContextHelpId(m_hMenu); }
    BOOL SetMenuContextHelpId(DWORD id) { return ::SetMenuContextHelpId(m_hMenu, id); }

    // Owner-drawn items.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
};
