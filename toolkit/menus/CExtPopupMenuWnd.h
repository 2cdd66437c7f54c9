// CExtPopupMenuWnd: the toolkit's popup menu. Built so far: its start-up registrations and a
// flat menu level filled from a Windows menu (the themed system menu of dialogs and frames):
// painted through the current paint manager's popup-menu operations, driven by the keyboard
// (through the site's thread hook) and the mouse, delivering the chosen command to its
// command target.
#pragma once

#include <framework/framework.h>
#include "CExtPopupBaseWnd.h"
#include "ExtPaintManager.h"

#include <vector>

class CExtPopupMenuWnd;

// The process's popup-menu site: the open menu tree, the thread hooks that route the
// keyboard and the mouse to it while it is open, and the caller's result variable.
class CExtPopupMenuSite
{
public:
    CExtPopupMenuSite();
    CExtPopupMenuSite(const CExtPopupMenuSite&) = delete;
    CExtPopupMenuSite& operator=(const CExtPopupMenuSite&) = delete;
    virtual ~CExtPopupMenuSite();

    bool IsEmpty() const { return m_pTopMenu == nullptr; }
    bool IsShutdownMode() const { return (m_nState & 0x01) != 0; }
    CExtPopupMenuWnd* GetTopMenu() const { return m_pTopMenu; }
    // Becomes the site of the menu (an open other menu is reset first) and hooks the thread.
    void SetTopMenu(CExtPopupMenuWnd* pMenu);
    // Closes the open tree and empties the site; the top menu object is deleted unless the
    // caller keeps it (a menu that failed to open stays with the caller that made it).
    void Reset(bool bDeleteTopMenu = true);
    void SetResultPointer(UINT* pResult) { if (!IsEmpty()) m_pResult = pResult; }
    UINT* GetResultPointer() const { return m_pResult; }
    CExtPopupMenuWnd* GetInputMenu() const { return IsEmpty() ? nullptr : m_pInputMenu; }
    void SetInputMenu(CExtPopupMenuWnd* pMenu) { if (!IsEmpty()) m_pInputMenu = pMenu; }
    void InstallHooks(bool bInstall);

    // Closes the thread's active popup menu unless the site is empty or resetting.
    static void CloseActiveMenu();

    static CExtPopupMenuSite g_DefPopupMenuSite;

private:
    static LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);

    BYTE m_nState;
    CExtPopupMenuWnd* m_pTopMenu;
    CExtPopupMenuWnd* m_pInputMenu;
    HHOOK m_hHookMouse;
    HHOOK m_hHookKeyboard;
    UINT* m_pResult;
};

// True while the thread's popup-menu site holds an open menu.
bool IsPopupMenuActive();

// The record of "CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu" (its address in wParam): the
// class of menu wanted and the asking object; a window that supplies a menu object of that
// class stores it in the result.
struct EXT_INSTANTIATE_POPUP_MENU_DATA
{
    CRuntimeClass* m_pMenuClass;
    CObject* m_pCookie;
    CExtPopupMenuWnd* m_pResult;
};

// A popup menu object for a window: the window, then its parents (a top-level frame asks its
// parent frame; any other top-level window ends the walk) are asked to supply one; without an
// answer an object of the class is created (null for a class that is no popup menu).
CExtPopupMenuWnd* FindCmdTargetUpChain(HWND hWndCmdTarget, CRuntimeClass* pMenuClass,
                                       CObject* pCookie = nullptr, LPARAM lParam = 0);

class CExtPopupMenuWnd : public CExtPopupBaseWnd, public CExtPmMenuQuery
{
    DECLARE_DYNCREATE(CExtPopupMenuWnd)
public:
    CExtPopupMenuWnd();
    ~CExtPopupMenuWnd() override;
    static UINT g_nMsgPrepareMenu;
    static UINT g_nMsgPrepareOneMenuLevel;
    static UINT g_nMsgPrepareDesktopBk;
    static UINT g_nMsgPopupNext;
    static UINT g_nMsgPopupPrev;
    static UINT g_nMsgNotifyMenuExpanded;
    static UINT g_nMsgNotifyMenuClosed;
    static UINT g_nMsgPopupDrawItem;
    static UINT g_nMsgPopupDrawLeftArea;
    static UINT g_nMsgPopupDrawBackground;
    static UINT g_nMsgCreateInplaceEdit;
    static UINT g_nMsgRibbonFileMenuButtonInvocation;
    static UINT g_nMsgRibbonFileMenuButtonQuery;
    static UINT g_nMsgItemCoveringNotification;
    static UINT g_nMsgTearOff;
    static UINT g_nMsgCustomFloatPos;
    static UINT g_nMsgInstantiatePopupMenu;

    // One item of a level.
    struct MENUITEMDATA
    {
        UINT m_nCmdID = 0;          // ID_SEPARATOR (0) for a separator
        CString m_strText;          // menu text with its '&' mnemonic marker
        CString m_strAccelText;     // text after the TAB
        bool m_bSeparator = false;
        bool m_bPopup = false;      // a sub-menu (shown, not opened by this level)
        bool m_bEnabled = true;
        bool m_bDefault = false;
        bool m_bChecked = false;
        bool m_bRadio = false;
        bool m_bSelected = false;
        RECT m_rcItem = {0, 0, 0, 0};   // client coordinates after measuring

        bool IsSelectable() const { return !m_bSeparator; }
        // The upper-cased character after the text's '&' ('&&' is a literal), or 0.
        UINT GetMnemonic() const;
        bool IsSystemCommand() const { return m_nCmdID >= 0xF000 && m_nCmdID < 0xF1F0; }
    };

    // The owner that receives the chosen command (false for no window).
    virtual bool CreatePopupMenu(HWND hWndCmdRecv);
    // Replaces the items by those of the Windows menu: texts split at the TAB, separators,
    // grey and default states; a system menu takes the state of each system command from
    // the command target window.
    virtual bool UpdateFromMenu(HWND hWndCmdProfileInfo, HMENU hMenu, bool bPopupMenu = true,
                                bool bTopLevel = true, bool bNoRefToCmdMngr = false);
    // Opens the menu: flags (alignment nibble, 0x40 select the first item, 0x200 report the
    // command only), point, exclusion rectangle, and the caller's result variable.
    virtual bool TrackPopupMenu(UINT nTrackFlags, int x, int y, const RECT* pRectExclude = nullptr,
                                LPVOID pCbPaintCombinedCookie = nullptr,
                                LPVOID pCbPaintCombinedContent = nullptr, UINT* pResultCmdID = nullptr,
                                bool bCookieIsObject = false);
    // Ends the tree with the command (0: cancelled) and delivers it to the target (null: the
    // command target of the menu).
    virtual bool EndMenuWithCommand(UINT nCmdID, HWND hWndTarget = nullptr);
    // Closes this level.
    virtual void CloseMenu();
    // The horizontal offset the themed system menu adds to its position under right-to-left
    // layout (a plain menu has no side area: 0).
    virtual int GetMenuRtlWidthOffset() const;

    // Items.
    int ItemGetCount() const { return static_cast<int>(m_items.size()); }
    const MENUITEMDATA& ItemGetInfo(int nIndex) const { return m_items[static_cast<size_t>(nIndex)]; }
    int ItemFindPosForCmdID(UINT nCmdID) const;
    int ItemGetDefault() const;
    int GetCurrentItem() const { return m_nCurIndex; }
    // Selects the item (-1: none) and repaints; false for a separator or a bad index.
    bool SelectItem(int nIndex);
    // Runs the item: an enabled command item ends the menu with its command.
    bool ChooseItem(int nIndex);
    // The item under a client point, or -1.
    int ItemHitTest(POINT ptClient) const;

    HWND GetCmdTargetWnd() const { return m_hWndCmdReceiver; }
    // Measured size of the window (borders and items).
    SIZE CalcWindowSize();

    // Keyboard input of the level (from the site's hook or the window): true when used.
    virtual bool OnKeyboardInput(UINT nVirtKey);

    // Track flags of the menu level; the application-menu strip (0x200000) is reported by
    // the root level only.
    virtual DWORD GetTrackFlags() const;
    virtual void SetTrackFlags(DWORD dwTrackFlags);
    // The style word the paint manager reads: the track flags.
    DWORD GetMenuStyle() const { return GetTrackFlags(); }
    // A ribbon-style popup (0x100000 on this level, else on a parent level).
    bool IsRibbonStyle() const;
    // Laid out right to left: as the parent level, else by the resource manager's layout.
    bool IsRightToLeft() const;

    DWORD PmGetMenuStyle() const override;
    bool PmIsRibbonStyle() const override;
    bool PmIsRightToLeft() const override;
    // Every item of a level shares the level's gutter.
    int PmGetLastItemGutterWidth() const override;

    bool m_bTopLevel;                      // root of a menu tree, no parent level
    DWORD m_dwTrackFlags;
    CExtPopupMenuWnd* m_pParentMenu;       // parent level of a sub-menu, null for a root

    // The in-place editor of a menu item.
    class CInPlaceEditWnd : public CWnd
    {
    public:
        static UINT g_nMsgDeleteSelection;
        static UINT g_nMsgSelectAll;
    };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    virtual void PaintMenu(CDC& dc);
    // Item indices reachable by the arrows, from a start in a direction, wrapping.
    int FindNextSelectable(int nStart, bool bForward) const;
    void MeasureItems(CDC& dc);

    std::vector<MENUITEMDATA> m_items;
    HWND m_hWndCmdReceiver;
    int m_nCurIndex;
    bool m_bSysMenu;
    int m_nItemHeight;
    int m_nSeparatorHeight;
    int m_nGutterWidth;
    SIZE m_sizeWindow;
    HFONT m_hFontMenu;
};
