// CExtPopupMenuWnd: the toolkit's popup menu. A menu is a tree of menu windows, one root
// level and one child level per open sub-menu, opened through the process's popup-menu site
// (which routes the thread's keyboard and mouse to the menu while it is open), measured,
// placed inside the monitor's work area, painted through the current paint manager and
// delivering the chosen command to its command receiver after the whole tree has closed.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>
#include "CExtPopupBaseWnd.h"
#include "ExtCmdIcon.h"
#include "ExtPaintManager.h"
#include "ExtHookSink.h"
#include "../ribbon/CExtCustomizeSite.h"

#include <deque>
#include <map>
#include <vector>

class CExtPopupMenuWnd;
class CExtPopupMenuTipWnd;
class CExtPopupKeyTipWnd;
class CExtPopupScreenTipWnd;
class CExtCustomizeCmdScreenTip;
class CExtCmdItem;
class CControlBar;
class CExtCustomizeCmdTreeNode;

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
    // The level that takes the keyboard; in key-tip mode its key tips show and the former
    // level's go.
    void SetInputMenu(CExtPopupMenuWnd* pMenu);
    // The level whose show animation runs (input waits for it).
    CExtPopupMenuWnd* GetAnimatingMenu() const { return IsEmpty() ? nullptr : m_pAnimatingMenu; }
    void SetAnimatingMenu(CExtPopupMenuWnd* pMenu);
    CExtPopupMenuWnd* GetTopMenuIfActive() const { return GetAnimatingMenu(); }
    void InstallHooks(bool bInstall);
    void RegisterClosingMenu(CExtPopupMenuWnd* pMenu) { m_mapClosing[pMenu] = false; }
    void UnregisterClosingMenu(CExtPopupMenuWnd* pMenu) { m_mapClosing.erase(pMenu); }
    bool IsClosingMenu(CExtPopupMenuWnd* pMenu) const { return m_mapClosing.count(pMenu) != 0; }

    // Closes the thread's active popup menu unless the site is empty or resetting.
    static void CloseActiveMenu();
    // The tip window that bars and controls share for their own tips (a tip style other
    // than the standard tool tips); created on first use, destroyed with the site.
    CExtPopupMenuTipWnd& GetTipWnd();

    // Key presses that arrived while a level animated, replayed when it finished.
    void FlushQueuedKeys();
    size_t GetQueuedKeyCount() const { return m_queuedKeys.size(); }

    static CExtPopupMenuSite g_DefPopupMenuSite;

    // The last mouse message the hook let through to its window (screen point): the level
    // that receives it does not translate it a second time.
    UINT m_nPassedMouseMsg = 0;
    POINT m_ptPassedMouse = {0, 0};
    LRESULT PassMouseOn(HHOOK hHook, int nCode, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    bool PassKeyToMenu(UINT nVirtKey, LPARAM lKeyData, bool* pbPassOn = nullptr);

    BYTE m_nState;
    CExtPopupMenuWnd* m_pTopMenu;
    CExtPopupMenuWnd* m_pInputMenu;
    CExtPopupMenuWnd* m_pAnimatingMenu;
    HHOOK m_hHookMouse;
    HHOOK m_hHookKeyboard;
    UINT* m_pResult;
    std::map<CExtPopupMenuWnd*, bool> m_mapClosing;
    std::deque<std::pair<UINT, LPARAM>> m_queuedKeys;
    DWORD m_dwLastKeyTime;
    CExtPopupMenuTipWnd* m_pTipWnd = nullptr;
};

// True while the thread's popup-menu site holds an open menu.
bool IsPopupMenuActive();
// Whether window a lies in the chain of visible or pop-up ancestors that also holds b; the
// toolkit's hover-tracking controls ask it before reacting to the mouse.
bool IsSameActiveWindowChain(HWND a, HWND b, bool bCheckEnabled, bool bCheckVisible,
                             bool bFailWhileMenuOpen);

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

class CExtPopupMenuWnd : public CExtPopupBaseWnd,
                         public CExtPmMenuQuery,
                         public CExtPmMenuOwnerQuery,
                         public CExtCustomizeSite::ICustomizeDropTarget,
                         public CExtCustomizeSite::ICustomizeDropSource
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

    // Process-wide switches.
    static bool g_bMnemonicFromFirstChar;   // an item without '&' takes its first character
    static bool g_bLockWindowSizing;        // system menus offer no sizing, moving, maximising
    static bool g_bHideRarelyUsedItems;     // hide rarely used commands until expanded
    static bool g_bLargeIcons;
    static bool g_bUseWorkArea;             // menus stay inside the work area, not the monitor
    static int g_nMenuAnimationKind;        // the show animation of menu levels
    static DWORD g_nKeyThrottleMs;          // auto-repeated keys faster than this are dropped

    enum : UINT { ID_POPUP = 0xFFFFFFFFu };
    enum { ID_TIMER_FADE_OUT = 674, ID_TIMER_SUBMENU = 675 };

    // The record of the two prepare messages (its address in wParam; lParam is the menu).
    struct PrepareMenuData_t
    {
        BYTE m_nFlags;   // bit 0 changed (set by the receiver), 1 cancel, 2 one level
        CExtPopupMenuWnd* m_pPopup;
    };

    class CInPlaceEditWnd;
    // Callbacks of an in-place edit item: the check of every change (old and new text), the
    // store of the final text, and a hook that sees every message of the edit first.
    typedef bool (*PFN_INPLACE_EDIT_VERIFY)(CInPlaceEditWnd& edit, LPVOID pCookie, LPCTSTR strOld, LPCTSTR strNew);
    typedef void (*PFN_INPLACE_EDIT_APPLY)(CInPlaceEditWnd& edit, LPVOID pCookie, LPCTSTR strText);
    typedef bool (*PFN_INPLACE_EDIT_WNDPROC)(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                             CInPlaceEditWnd& edit, LPVOID pCookie);

    // One item of a menu, copied by value into and out of the item array.
    struct MENUITEMDATA
    {
        CExtPopupMenuWnd* m_pPopup = nullptr;   // owned sub-menu of a popup item
        int m_nItemIndex = -100;
        UINT m_nCmdID = 0;                      // 0 separator, ID_POPUP sub-menu
        CString m_sText;
        CString m_sAccelText;
        CString m_sStatusTip;
        CString m_sExtendedText;
        CExtCmdIcon m_iconOwn;
        int m_nMeasuredWidth = 0, m_nMeasuredHeight = 0;
        RECT m_rcCachedInner = {0, 0, 0, 0}, m_rcCachedOuter = {0, 0, 0, 0};
        int m_nIconAreaWidth = 0;
        int m_nIndentLeft = -1, m_nIndentTop = -1, m_nIndentRight = -1, m_nIndentBottom = -1;
        bool m_bSelected = false, m_bDisplayed = false, m_bForceDisplay = false;
        bool m_bRowCell = false, m_bRowWrap = false, m_bBold = false, m_bPopupDisabled = false;
        bool m_bForceEnabled = false, m_bAppMenuLook = false, m_bPaintEnabled = false;
        bool m_bLargeItem = false, m_bChecked = false, m_bRadio = false, m_bEnabled = true;
        bool m_bIndeterminate = false, m_bCheckBoxChecked = false, m_bNoCmdManager = false;
        bool m_bIconOnly = false, m_bDefault = false;
        // The item's sub-menu is drawn joined with the item that opens it (the look decides).
        bool m_bCombinedLook = false;
        void (*m_pCbClick)(CExtPopupMenuWnd* pMenu, int nItem) = nullptr;
        char m_cMnemonic = 0;
        HWND m_hWndCmdReceiver = nullptr;
        CExtPopupMenuWnd* m_pOwnerMenu = nullptr;
        // The command-tree node the item was built from (not owned), or null.
        CExtCustomizeCmdTreeNode* m_pCmdNode = nullptr;
        // The item's own key tips (one character a key, "F", "B2"): the item's and its
        // drop-down part's. An item built from a node takes the node's key tip first.
        CString m_sKeyTip, m_sKeyTipDropDown;
        // Shown by the last expand of hidden items (it grows in while the level expands).
        bool m_bNewlyShown = false;
        // The key tip of part 0 (the item) or 1 (the drop-down part).
        CString GetKeyTipText(int nPart) const;
        // In-place edit item: the caller's text (an item with it is an edit item), the edit
        // window while it exists, the callbacks with their cookie, the edit's width.
        CString* m_pEditValue = nullptr;
        HWND m_hWndInplaceEdit = nullptr;
        PFN_INPLACE_EDIT_VERIFY m_pCbEditVerify = nullptr;
        PFN_INPLACE_EDIT_APPLY m_pCbEditApply = nullptr;
        PFN_INPLACE_EDIT_WNDPROC m_pCbEditWndProc = nullptr;
        LPVOID m_pEditCookie = nullptr;
        int m_nEditWidth = 0;
        bool m_bEditEnabled = true;
        bool m_bEditTextPending = false;
        CString m_sEditPendingText;

        bool IsInplaceEdit() const { return m_pEditValue != nullptr; }
        // The edit part at the item's far end (menu client coordinates).
        RECT GetInplaceEditRect(const RECT& rcItem, bool bRightToLeft) const;
        CInPlaceEditWnd* GetInplaceEdit() const;
        CString GetInplaceEditText() const;
        bool CreateInplaceEdit(CExtPopupMenuWnd* pMenu, const RECT& rc);

        // A split item: a popup item whose command part runs its own command (this one)
        // while its arrow part (the 16 pixels at the far side) opens the sub-menu.
        UINT m_nSplitCmdID = 0;

        bool IsSeparator() const { return m_nCmdID == 0; }
        bool IsPopup() const { return m_nCmdID == ID_POPUP; }
        bool IsSplit() const { return IsPopup() && m_nSplitCmdID != 0; }
        bool IsDisplayed() const { return m_bDisplayed || m_bForceDisplay; }
        bool IsSystemCommand() const { return m_nCmdID >= 0xF000 && m_nCmdID < 0xF1F0; }
        bool IsEnabled() const;
        // The text, split at a tab into text and accelerator text.
        void SetText(LPCTSTR strText);
        // The text as it stands (command UI): no split.
        void SetTextPlain(LPCTSTR strText);
        void UpdateMnemonic();
        int IndentLeft() const { return m_nIndentLeft < 0 ? 1 : m_nIndentLeft; }
        int IndentTop() const { return m_nIndentTop < 0 ? 0 : m_nIndentTop; }
        int IndentRight() const { return m_nIndentRight < 0 ? 1 : m_nIndentRight; }
        int IndentBottom() const { return m_nIndentBottom < 0 ? 1 : m_nIndentBottom; }
        // The command item of the item (looked up, never stored), or null.
        CExtCmdItem* GetCmd() const;
        // A command the user rarely chooses: hidden until the menu is expanded. Usage only
        // counts once the profile has recorded some.
        bool IsRarelyUsedCmd() const;
        // The item's tip: its own status text, else its command's (the window commands take
        // the framework's prompts); empty for separators and popup items.
        CString GetTipText() const;
        // The screen-tip content of the item's command (its node's), null when it has none.
        CExtCustomizeCmdScreenTip* GetScreenTip() const;
        // Shows the command's screen tip at the item in the tip window (nothing again while it
        // shows there); false when the item has no screen tip or its menu no window.
        bool ShowScreenTip(CExtPopupScreenTipWnd& tip) const;
    };

    // Command-UI object of the command-UI pass.
    class CExtPopupMenuCmdUI : public CCmdUI
    {
    public:
        void Enable(BOOL bOn = TRUE) override;
        void SetCheck(int nCheck = 1) override;
        void SetRadio(BOOL bOn = TRUE) override;
        void SetText(LPCTSTR lpszText) override;
        HWND m_hWndCmdReceiver = nullptr;
        CExtPopupMenuWnd* m_pPopup = nullptr;
        MENUITEMDATA* m_pItem = nullptr;
        bool m_bHandled = false;
    };

    // The record of "CExtPopupMenuWnd::g_nMsgPopupDrawItem" (its address in lParam).
    struct DrawItemData_t
    {
        CDC* m_pDC;
        const RECT* m_pRectItem;
        const RECT* m_pRectItemWithIndents;
        MENUITEMDATA* m_pItemData;
        CExtPopupMenuWnd* m_pPopup;
        BYTE m_nFlags;   // 0 owner draw, 1 popup, 2 rarely used, 3 previous, 4 next is
    };
    // The record of "CExtPopupMenuWnd::g_nMsgPopupDrawBackground".
    struct DrawBackgroundData_t
    {
        CDC* m_pDC;
        RECT m_rcContent;
        CExtPopupMenuWnd* m_pPopup;
        BYTE m_nFlags;   // set by the receiver: 0 background painted, 1 border painted
    };
    static bool g_bHighlightRarelyUsedItems;

    // The record of "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery" (its address in
    // wParam): one of the two bottom buttons of an application menu (track flag 0x200000).
    // While laying out the receiver answers the button's width; while painting it paints the
    // button into the DC at the rectangle. Flags: bit 0 the button is the current item, bit 1
    // and the left mouse button is down, bit 2 set by the receiver: answered.
    struct FileMenuButtonQueryData_t
    {
        CExtPopupMenuWnd* m_pPopup = nullptr;
        DWORD m_dwButtonFlag = 0;   // 0x400000 (area -6) or 0x800000 (area -7)
        CDC* m_pDC = nullptr;
        int m_nWidth = 0;
        RECT m_rcButton = {0, 0, 0, 0};
        BYTE m_nFlags = 0;
        CExtCmdIcon m_icon;
        CString m_sText;
    };
    // The record of "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation" (its address in
    // wParam), sent after the menu has gone: the chosen button and the two windows asked;
    // flags bit 0 set by the receiver: handled (the notify window is not asked then).
    struct FileMenuButtonInvocationData_t
    {
        DWORD m_dwButtonFlag = 0;
        HWND m_hWndCmdReceiver = nullptr;
        HWND m_hWndNotify = nullptr;
        BYTE m_nFlags = 0;
    };
    // Whether this root or its parent root is an application menu (track flag 0x200000).
    bool IsAppMenuStyle() const;
    // Asks the command receiver, then the notify window, about a bottom button; stops at the
    // first answer. False when nobody answered.
    bool QueryFileMenuButton(FileMenuButtonQueryData_t& data) const;

    // ---- items ----
    virtual bool CreatePopupMenu(HWND hWndCmdRecv);
    // Replaces the items by those of the Windows menu (sub-menus become child menus).
    virtual bool UpdateFromMenu(HWND hWndCmdProfileInfo, HMENU hMenu, bool bPopupMenu = true,
                                bool bTopLevel = true, bool bNoRefToCmdMngr = false);
    // Removes every item (closing and deleting sub-menus) and, with a menu, fills from it.
    virtual bool UpdateFromMenuLevel(HMENU hMenu = nullptr, bool bNoRefToCmdMngr = false);
    // Fills the menu from the children of a command-tree node (sub-menus from their own
    // children); a null node only empties the menu. The receiver is kept when null.
    bool UpdateFromCmdTarget(HWND hWndCmdRecv, CExtCustomizeCmdTreeNode* pNode, bool bTopLevel = true);
    CExtCustomizeCmdTreeNode* GetCmdNode() const { return m_pCmdNode; }

    // Key tips (track flag 0x10000000 on the tree): shown for the visible items while the
    // level takes the keyboard, filtered by the keys typed so far; the complete sequence
    // invokes its item. ProcessKeyTipChar answers whether a tip took the key (the item's
    // index through pIndex).
    bool IsKeyTipMode() const;
    void ShowKeyTips(bool bShow);
    bool ProcessKeyTipChar(UINT nVirtKey, int* pIndex = nullptr);
    const CString& GetKeyTipsTyped() const { return m_sKeyTipsTyped; }
    // The key-tip windows shown now: item index, part and window.
    struct KeyTipShown_t { int nItem; int nPart; CExtPopupKeyTipWnd* pWnd; };
    const std::vector<KeyTipShown_t>& GetKeyTipsShown() const { return m_arrKeyTipsShown; }
    // Fills the menu from a menu resource (its first sub-menu with bPopupMenu).
    virtual bool LoadMenu(HWND hWndCmdRecv, UINT nResourceID, bool bPopupMenu = true, bool bNoRefToCmdMngr = false);
    // Appends the list of the MDI frame's visible document windows (nine, then "More
    // Windows"); false when no MDI frame is found.
    virtual bool UpdateMdiWindowsMenu(CWnd* pWndStart = nullptr);
    // A new popup menu handle with the items (the caller owns it); accelerator texts follow
    // a tab unless the track flags hold 0x20000000.
    virtual HMENU ExportToHMENU(bool bDeep = true) const;
    // Recent-file menu texts and tips with the full path instead of the display name; the
    // active window's item checked instead of bulleted.
    static bool g_bMruMenuFullPath;
    static bool g_bMruTipFullPath;
    static bool g_bMdiListUseCheckMarks;
    virtual HWND GetCmdReceiverHWND() const { return m_hWndCmdReceiver; }
    // A band at the menu's left edge that the items leave free (its opener paints it).
    void SetLeftAreaWidth(int nWidth) { m_nLeftAreaWidth = nWidth; }
    int GetLeftAreaWidth() const { return m_nLeftAreaWidth; }
    HWND GetCmdTargetWnd() const { return m_hWndCmdReceiver; }
    virtual void SetCmdReceiverToItems(HWND hWnd, bool bDeep);

    int ItemGetCount() const { return static_cast<int>(m_arrItems.size()); }
    virtual UINT ItemGetCmdID(int nPos) const;
    virtual CString ItemGetText(int nPos) const;
    virtual CString ItemGetAccelText(int nPos) const;
    virtual int ItemFindByCmdID(UINT nCmdID, int nPosStart = -1) const;
    int ItemFindPosForCmdID(UINT nCmdID) const { return ItemFindByCmdID(nCmdID); }
    virtual bool ItemSetText(int nPos, LPCTSTR strText);
    virtual bool ItemSetAccelText(int nPos, LPCTSTR strText);
    virtual CExtPopupMenuWnd* ItemGetPopup(int nPos) const;
    virtual bool ItemIsDisplayed(int nPos) const;   // throws for a bad index
    virtual void ItemSetForceDisplay(int nPos, bool bForce = true);
    virtual bool ItemRemove(int nPos = -1);
    virtual bool ItemIsEnabled(int nPos) const;
    virtual void ItemEnable(int nPos, bool bEnable = true);
    virtual bool ItemIsDefault(int nPos) const;
    virtual void ItemSetDefault(int nPos, bool bDefault = true);
    virtual bool ItemIsBold(int nPos) const;
    virtual void ItemSetBold(int nPos, bool bBold = true);
    virtual bool ItemInsert(UINT nCmdID = 0, int nPos = -1, LPCTSTR strText = nullptr,
                            const CExtCmdIcon* pIcon = nullptr, HWND hWndSpecCmdReceiver = nullptr);
    virtual bool ItemInsertSpecial(UINT nCmdID, int nPos, LPCTSTR strText, LPCTSTR strAccelText,
                                   const CExtCmdIcon* pIcon = nullptr, int nKind = 0,
                                   HWND hWndSpecCmdReceiver = nullptr);
    virtual bool ItemInsertPopup(CExtPopupMenuWnd* pChild, int nPos, LPCTSTR strText,
                                 const CExtCmdIcon* pIcon = nullptr);
    virtual MENUITEMDATA* ItemInsertData(int nPos, const MENUITEMDATA& data);
    virtual int ItemFindByMnemonic(char cMnemonic, int nStart = -1, bool bWrap = true,
                                   bool bOnlyDisplayed = true) const;
    virtual int ItemFindByText(LPCTSTR strText, int nStart = -1) const;
    virtual bool IsAllItemsHidden() const;
    const MENUITEMDATA& ItemGetInfo(int nIndex) const { return m_arrItems[static_cast<size_t>(nIndex)]; }
    MENUITEMDATA& ItemGetInfo(int nIndex) { return m_arrItems[static_cast<size_t>(nIndex)]; }
    int ItemGetDefault() const;
    virtual CString GetMenuCaption() const { return m_sCaption; }
    virtual void SetMenuCaption(LPCTSTR strText)
    {
        m_sCaption = strText != nullptr ? strText : "";
        m_sizeCaption = {0, 0};
        m_bCaptionMeasured = false;
    }
    // The caption band's size as the look measures the caption text, cached until the
    // caption changes; (0, 0) without a caption.
    SIZE MeasureMenuCaption() const;
    // Paints the caption band (measured first) into the rectangle.
    void PaintMenuCaption(CDC& dc, RECT rc);

    // Command-UI pass and the system-command states.
    virtual void UpdateCmdUI();
    void UpdateSystemCommandItems();
    // Which items show (rarely used ones hidden) and the content size.
    virtual void SyncItems();
    // A child menu object for a popup item.
    CExtPopupMenuWnd* InstantiateChild(CObject* pCookie);

    // ---- tracking ----
    virtual bool TrackPopupMenu(UINT nTrackFlags, int x, int y, const RECT* pRectExclude = nullptr,
                                LPVOID pCbPaintCombinedCookie = nullptr,
                                LPVOID pCbPaintCombinedContent = nullptr, UINT* pResultCmdID = nullptr,
                                bool bCookieIsObject = false);
    virtual bool TrackLevel(UINT nTrackFlags, int x, int y, const RECT* pRectExclude,
                            LPVOID pCookie, LPVOID pPaintCallback, bool bCookieIsObject);
    virtual bool ChooseItem(int nIndex);
    virtual bool EndMenuWithCommand(UINT nCmdID, HWND hWndTarget = nullptr);
    virtual void CloseMenu(bool bUpwards = false);
    virtual void SetInputMenu();
    virtual void ReleaseInputMenu();
    virtual CExtPopupMenuWnd* GetInputMenu();
    bool IsFadeOutClose() const override;
    bool IsCustomizeMode() const override;
    bool IsHelpMode() const override;
    virtual bool IsFloatingTree() const;
    bool IsClosing() const { return m_bClosing; }
    BOOL DestroyWindow() override;
    // Marks a close the user caused: this level, its parent and the open sub-menu of its
    // current item.
    virtual void MarkUserDismissed();
    virtual bool IsUserDismissed() const { return m_bUserDismissed; }

    // ---- command drags in customize mode ----
    // The insertion mark of a command drag: before the item at the index (the item count:
    // after the last one), -1 none. A change repaints the level.
    void SetDropIndex(int nIndex);
    int GetDropIndex() const { return m_nDropIndex; }
    // A customized level takes dropped commands (points in its client coordinates) and
    // gives up its items.
    DWORD OnCmdDragOver(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwKeyState) override;
    void OnCmdDragLeave() override;
    bool OnCmdDrop(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwDropEffect) override;
    void OnCmdDragComplete(DWORD dwDropEffect, bool bCanceled, bool* pbHandled) override;
    // Paints the opener item (cookie: its index in the parent level) under the part of a
    // joined sub-menu that covers it; the opener rectangle is in screen coordinates.
    static void PaintItemCovering(int nItem, CDC* pDC, CExtPopupMenuWnd* pSubMenu, const RECT* pRectOpener);
    // Opens the sub-menu of a popup item beside it (bSelectFirst: by keyboard).
    bool OpenSubMenu(int nIndex, bool bSelectFirst);
    int GetFadeStep() const { return m_nFadeStep; }
    int m_nFadeStepCount;    // 8
    UINT m_nFadePeriod;      // 20 ms
    HWND m_hWndNotify;       // second receiver of the closed notification

    // ---- geometry ----
    virtual void MeasureItem(MENUITEMDATA& item);
    virtual SIZE CalcWindowSize();
    virtual RECT CalcWindowRect(SIZE size);
    virtual bool GetItemRect(int nIndex, RECT& rc, bool bInner = true) const;
    virtual void AdjustClientForBorders(RECT& rcMargins) const;
    // Item index, -1 nothing, -2/-3 scroll buttons, -4 expand button, -5 tear-off bar,
    // -6/-7 the bottom buttons of an application menu. The flags tell whether the point is
    // on the in-place part of an item or on the arrow part of a popup item.
    virtual int HitTestItem(const POINT* pPtClient, bool* pbOnPart1, bool* pbOnArrow) const;
    int HitTestItem(POINT ptClient) const { return HitTestItem(&ptClient, nullptr, nullptr); }
    int ItemHitTest(POINT ptClient) const { return HitTestItem(ptClient); }
    // The expand button's band at the bottom of the content (empty without hidden items).
    bool GetExpandButtonRect(RECT& rc) const;
    bool GetScrollButtonRect(int nCode, RECT& rc) const;
    // The bottom buttons of an application menu: -7 (track flag 0x800000) at the right end of
    // the strip below the items, -6 (0x400000) left of it; false when the button is off.
    bool GetAppMenuButtonRect(int nCode, RECT& rc) const;
    // Lays the bottom buttons out again (their widths are asked of the receivers).
    void RecalcAppMenuButtons();
    virtual bool IsRowLayout() const { return (m_dwTrackFlags & 0x10000) != 0; }
    // Row layout: every item is a cell; a row ends after a cell followed by a separator or
    // carrying the wrap mark, and after every separator.
    virtual void SyncItemsRowLayout();
    virtual bool IsRowEnd(int nIndex) const;
    // Clears the wrap marks of the cells from nFirst to nLast (-1: the last item); with bAuto
    // the cells are broken into rows of about a quarter of their total width (at least 150).
    virtual int WrapRows(bool bAuto, int nFirst = 0, int nLast = -1);
    virtual bool GetItemRectRowLayout(int nIndex, RECT& rc, bool bInner) const;
    // One cell of the row layout: a separator line, or a flat button with the item's icon,
    // text and states. With bit 0 of the draw flags (those of the owner-draw record) the
    // owner may draw it first.
    virtual void PaintRowCell(CDC& dc, MENUITEMDATA& item, const RECT& rc, const RECT& rcOuter, BYTE nDrawFlags);
    // The tracking point of the alignment against the owner rectangle for a window of the
    // size (the given point without an owner rectangle).
    void CalcTrackPoint(SIZE size);
    // The side on which a joined level touches its owner rectangle: 0 not joined, 1 the
    // level is below it, 2 above, 3 left of it, 4 right of it.
    int GetCombineSide() const { return m_nCombineSide; }
    // The joined shape's region is dropped and both shadows go (the level is placed again).
    void ReleaseRegionAndShadows();
    bool IsScrolling() const { return m_bScrolling; }
    int GetScrollPos() const { return m_nScrollPos; }
    int GetMinScrollPos() const;
    void ScrollBy(int nDelta);
    const RECT& GetContentRectRef() const { return m_rcContent; }
    void GetContentRect(RECT& rc) const override { rc = m_rcContent; }
    int GetCommonIconAreaWidth() const { return m_nIconAreaCommon; }

    // ---- selection and input ----
    int GetCurrentItem() const { return m_nCurIndex; }
    int GetCurIndex() const { return m_nCurIndex; }
    int GetHoverCandidate() const { return m_nHoverCandidate; }
    int GetMouseSelectedItem() const { return m_nMouseSelected; }
    // Selects the item (-1: none) and repaints without opening anything; false for a
    // separator or a bad index.
    bool SelectItem(int nIndex);
    virtual void SelectItem(int nIndex, bool bOpenSubMenu, bool bRepaint, bool bSelectFirstInSubMenu,
                            bool bDelayCloseOfPrevious);
    virtual void DeselectItem(bool bRepaint, bool bHideTips, bool bDelayClose);
    // The mouse rests on an item: a popup item becomes the candidate whose sub-menu opens
    // after the hover delay; coming back to an open sub-menu's item keeps that sub-menu.
    virtual void HoverItem(int nIndex, bool* pbReselected = nullptr);
    virtual bool PressScrollButton(int nCode);
    virtual bool IsPointOverWindow(int x, int y) const;
    // Whether the item can be selected (popup items, enabled commands; never separators).
    bool ItemIsSelectable(int nIndex) const;
    // Input routed by the site's hooks; true when the level took the event. A level that
    // wants the event to go on to its window sets the pass-on flag and answers false.
    virtual bool OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn);
    virtual bool OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn);
    virtual bool OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn);
    virtual bool OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn);
    bool OnKeyboardInput(UINT nVirtKey) { bool bPassOn = false; return OnTranslateKeyboardEvent(nVirtKey, 1, 0, &bPassOn); }
    // -100 none, -101 current or first, -102 next, -103 previous, -104/-105 row below and
    // above, -106/-107 page up and down; answers an item, -4 (expand first) or -1.
    virtual int FindNavigationTarget(int nCode) const;
    int FindNextSelectable(int nStart, bool bForward) const;
    virtual bool CanTakeInputFocus() const;
    // Shows the hidden rarely used items: the level grows in place.
    virtual bool ExpandHiddenItems();
    bool IsExpandPending() const { return m_bHasHiddenItems && !m_bExpanded && !IsRowLayout(); }
    bool IsResizing() const { return m_bResizing; }
    // Size grip of a resizable menu (track flag 0x4000000; 0x8000000: heights only): the band
    // at the bottom of the content, its height and grip width, and the drag that sizes the
    // level within the minimum and maximum size.
    virtual bool IsResizable() const { return (m_dwTrackFlags & 0x4000000) != 0; }
    SIZE GetSizeGripMetrics() const;
    bool GetSizeGripBand(RECT& rc) const;
    virtual bool TrackResize(int x, int y, bool bVerticalOnly);
    // Called on every resize step with the change since the previous step.
    virtual void OnResizeStep(int dx, int dy) { (void)dx; (void)dy; }
    void SetMinMaxSize(SIZE sizeMin, SIZE sizeMax) { m_sizeMin = sizeMin; m_sizeMax = sizeMax; }
    SIZE GetMinSize() const { return m_sizeMin; }
    SIZE GetMaxSize() const { return m_sizeMax; }
    enum : UINT { WM_EXT_TRACK_RESIZE = 0x462 };
    // Reads and clears the root's mark that a mouse button was down when the menu opened.
    bool TakeButtonDownAtOpen() { const bool b = m_bButtonDownAtOpen; m_bButtonDownAtOpen = false; return b; }
    // Tips of the level (item tips and the tear-off tip) go away.
    virtual void HideTips(bool bAll = true);
    // The level's own tip window (made on first use).
    CExtPopupMenuTipWnd& GetTipWnd();
    // The level's screen tip window (made on first use): the tips of items whose command
    // has a screen tip.
    CExtPopupScreenTipWnd& GetScreenTipWnd();
    // The tip kind of the item tips: row layouts g_nRowLayoutTipKind, other menus
    // g_nMenuTipKind (0: no item tips until the program chooses a kind).
    virtual int GetItemTipKind() const;
    // Shows the item's tip at the item (nothing for an empty tip text).
    void ShowItemTip(int nIndex);
    // The tear-off bar's tip ("Drag to make this menu float") at the bar.
    void ShowTearOffTip();
    static int g_nMenuTipKind;
    static int g_nRowLayoutTipKind;
    static int g_nTearOffTipKind;

    // Delays of the mouse selection (ms) and the scroll step of the scroll buttons.
    static UINT g_nHoverOpenDelay;     // 300: a popup item opens its sub-menu
    static UINT g_nDelayedCloseDelay;  // 300: a sub-menu the mouse left closes
    static UINT g_nAutoExpandDelay;    // 4000: an untouched root shows its hidden items
    static UINT g_nScrollPeriod;       // 50
    static int g_nScrollStep;          // 5 pixels
    static bool g_bExpandOnHover;      // the expand button expands after hovering
    static bool g_bMenuShowTips;       // item and tear-off tips
    static bool g_bAnimateExpand;
    // Set by the tool bars: whether a bar drives its drop-down menus now (the menu bar then
    // takes Left and Right at the ends of a menu). Null: no bar does.
    static bool (*g_pfnBarMenuTracking)();
    static bool IsBarMenuTracking() { return g_pfnBarMenuTracking != nullptr && g_pfnBarMenuTracking(); }

    enum { ID_TIMER_DELAYED_CLOSE = 664, ID_TIMER_HOVER_OPEN = 667, ID_TIMER_SCROLL = 668,
           ID_TIMER_EXPAND_HOVER = 670, ID_TIMER_AUTO_EXPAND = 675 };

    // The record of "CExtPopupMenuWnd::g_nMsgItemCoveringNotification" (its address in
    // wParam): kind 0 the item loses the selection, 1 it is selected, 2 it becomes the hover
    // candidate; flags bit 0 open the sub-menu, bit 1 select its first item, bit 2 set by the
    // receiver: no tips for this item.
    struct ItemCoveringData_t
    {
        CExtPopupMenuWnd* m_pPopup;
        int m_nReserved;
        int m_nItemIndex;
        int m_nKind;
        BYTE m_nFlags;
    };

    // Counts, per menu, the selection changes that run: a level closed while its parent
    // changes the selection closes without fading. One Leave per Enter.
    class ItemFocusTracker_t
    {
    public:
        explicit ItemFocusTracker_t(CExtPopupMenuWnd* pMenu);
        virtual ~ItemFocusTracker_t();
        virtual void Enter();
        virtual void Leave();
        virtual bool IsTracked() const;
        static int GetCount(const CExtPopupMenuWnd* pMenu);
        CExtPopupMenuWnd* m_pMenu;
    };
    // True while a selection change of this level or a parent level runs.
    bool IsFocusChangeRunning() const;

    // Track flags of the menu level; the application-menu strip (0x200000) is reported by
    // the root level only.
    virtual DWORD GetTrackFlags() const;
    virtual void SetTrackFlags(DWORD dwTrackFlags);
    DWORD GetMenuStyle() const { return GetTrackFlags(); }
    bool IsRibbonStyle() const;
    bool IsRightToLeft() const;
    virtual int GetMenuRtlWidthOffset() const;

    DWORD PmGetMenuStyle() const override;
    bool PmIsRibbonStyle() const override;
    bool PmIsRightToLeft() const override;
    int PmGetLastItemGutterWidth() const override;
    // The bar whose button opened the tree (the root's opener object when that is a bar).
    CControlBar* PmGetOwnerBar() const override;
    bool PmIsCombinedWithOwner() const override { return m_bCombineWithExclude; }

    // The base window's operations.
    void QueryAnimationKind(int& nKind) override;
    void OnAnimationFinished() override;
    void PaintExpandFrame(HDC hDC, HDC hMemContent, int nPercent) override;
    // One element of the expand effect: an item's place in the laid-out content and where a
    // frame draws it.
    struct ExpandEffectRects_t
    {
        RECT m_rcSrc = {0, 0, 0, 0};
        RECT m_rcDst = {0, 0, 0, 0};
    };
    // The expand effect at nPercent: the visible items in order, stacked from the first one's
    // place, the newly shown ones at nPercent of their height.
    void CalcExpandEffectRects(int nPercent, std::vector<ExpandEffectRects_t>& arr) const;
    void PaintContent(CDC& dc, bool bUseBackBuffer) override;

    // The live menus of the process.
    static const std::vector<CExtPopupMenuWnd*>& AllMenus();

    bool m_bTopLevel;
    DWORD m_dwTrackFlags;
    CExtPopupMenuWnd* m_pParentMenu;

    // The in-place editor of a menu item: edits the caller's text, checks every change
    // through the verify callback and stores the text on Enter.
    class CInPlaceEditWnd : public CEdit
    {
    public:
        static UINT g_nMsgDeleteSelection;
        static UINT g_nMsgSelectAll;
        CInPlaceEditWnd(CString* pStr, PFN_INPLACE_EDIT_VERIFY pCbVerify, PFN_INPLACE_EDIT_APPLY pCbApply,
                        PFN_INPLACE_EDIT_WNDPROC pCbWndProc, LPVOID pCookie);
        virtual bool Create(CExtPopupMenuWnd* pMenu, const RECT& rc, UINT nDlgCtrlID);
        bool IsCommitted() const { return (m_nCommitted & 0x01) != 0; }
        CExtPopupMenuWnd* GetMenu() const { return m_pMenu; }

        PFN_INPLACE_EDIT_VERIFY m_pCbVerify;
        PFN_INPLACE_EDIT_APPLY m_pCbApply;
        PFN_INPLACE_EDIT_WNDPROC m_pCbWndProc;
        LPVOID m_pCookie;
        CString* m_pStr;
        CString m_sSaved;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        void PostNcDestroy() override { delete this; }
        // Runs the default handling and takes the change back when the check rejects it.
        LRESULT ChangeChecked(UINT message, WPARAM wParam, LPARAM lParam);
        BYTE m_nCommitted;
        CExtPopupMenuWnd* m_pMenu;
    };
    // The record of "CExtPopupMenuWnd::g_nMsgCreateInplaceEdit" (its address in wParam): a
    // receiver that makes the edit itself stores it in m_ppEdit.
    struct INPLACE_EDIT_REQUEST
    {
        CInPlaceEditWnd** m_ppEdit;
        CExtPopupMenuWnd* m_pMenu;
        CString* m_pStr;
        PFN_INPLACE_EDIT_VERIFY m_pCbVerify;
        PFN_INPLACE_EDIT_APPLY m_pCbApply;
        PFN_INPLACE_EDIT_WNDPROC m_pCbWndProc;
        LPVOID m_pCookie;
        RECT m_rc;
    };
    // Tear-off: a drag that starts on the tear-off bar of a menu. The menu's command
    // receiver is asked for a floating bar with the menu's commands (stage 0, it answers
    // the bar window or cancels); while the user drags (stage 1) the bar follows the cursor
    // outside the zone round the start point and the bar band, and the menu shows again
    // when the cursor comes back; the release or a key ends the drag (stage 2). The
    // stages go to the receiver as "CExtPopupMenuWnd::g_nMsgTearOff" (wParam: this record).
    class TEAROFFNOTIFICATON : public CExtHookSink
    {
    public:
        enum : BYTE { FLAG_FLOATED = 0x01, FLAG_RESHOWING = 0x02, FLAG_CANCELLED = 0x04, FLAG_DONE = 0x08 };
        enum { STAGE_QUERY = 0, STAGE_DRAGGING = 1, STAGE_FINISHED = 2 };
        TEAROFFNOTIFICATON(CExtPopupMenuWnd* pMenu, POINT ptStart);
        ~TEAROFFNOTIFICATON() override;

        HWND m_hWndBar = nullptr;            // set by the receiver in stage 0
        HWND m_hWndMenu;
        HWND m_hWndHooked = nullptr;
        CExtPopupMenuWnd* m_pMenu;
        CControlBar* m_pBar = nullptr;
        POINT m_ptStart;
        SIZE m_sizeThreshold = {5, 5};
        RECT m_rcStartZone;
        RECT m_rcCustomFloatPos = {0, 0, 0, 0};
        BYTE m_nFlags = 0;
        int m_nStage = STAGE_QUERY;

        virtual bool NotifyAndRun();
        virtual bool DoLoop();
        virtual void OnDragStep(bool bFromInput);
        virtual bool IsInTearOffZone(POINT ptScreen) const;
        // Input of the thread while this is the active tear-off (the menu site's hooks ask);
        // true: eaten.
        virtual bool OnHookMouseWheel();
        virtual bool OnHookMouseMove();
        virtual bool OnHookMouseButton(UINT message);
        virtual bool OnHookKey(UINT nVirtKey, UINT nRepCnt, UINT nFlags);
        bool DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                                   LPARAM& lParam) override;
        void OnHookedMessageProcessed(LRESULT lResult, HWND hWndHooked, UINT nMessage, WPARAM wParam,
                                      LPARAM lParam) override;

        bool IsDone() const { return (m_nFlags & FLAG_DONE) != 0; }
        bool IsCancelled() const { return (m_nFlags & FLAG_CANCELLED) != 0; }
        bool IsActive() const { return GetActive() == this; }
        // The tear-off that runs now, or null.
        static TEAROFFNOTIFICATON* GetActive() { return g_pActive; }

    protected:
        void SendStage(int nStage);
        void EndByInput();
        // The menu and its parent levels.
        std::vector<CExtPopupMenuWnd*> MenuChain() const;
        bool MenuAlive() const;
        bool m_bRepaintMenus = false;
        static TEAROFFNOTIFICATON* g_pActive;
    };
    // Floats a torn-off bar at the screen point; set by the library of the bars whose
    // floating differs from the framework's (null: the dock site's FloatControlBar).
    static void (*g_pfnFloatTornOffBar)(CControlBar* pBar, POINT ptScreen);
    // Runs when a menu tree has closed: the tool bars lay out again and end their menu
    // tracking, while a bar tracks its menus or, with bAlways, in any case; set by the bars'
    // library.
    static void (*g_pfnMenuTreeClosed)(bool bAlways);
    // The tear-off bar: track flag 0x40000, until the root has chosen an item.
    virtual bool HasTearOffBar() const;
    virtual int GetTearOffBarHeight() const;
    // The bar band at the top of the content (client coordinates); false without a bar.
    bool GetTearOffBarRect(RECT& rc) const;
    // Runs a tear-off from the cursor position (a press on the bar); false when it did
    // not start (no cursor position, no receiver, no bar window) or was cancelled.
    virtual bool StartTearOff();

    // Makes the item an in-place edit item over the caller's text.
    bool ItemSetInplaceEdit(int nPos, CString* pEditValue, int nEditWidth,
                            PFN_INPLACE_EDIT_VERIFY pCbVerify = nullptr, PFN_INPLACE_EDIT_APPLY pCbApply = nullptr,
                            PFN_INPLACE_EDIT_WNDPROC pCbWndProc = nullptr, LPVOID pCookie = nullptr);
    // Shows the item's edit over its edit part and gives it the focus.
    bool ShowInplaceEdit(int nIndex);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    virtual void PaintMenu(CDC& dc);
    // Fills the content area (the client area when it has none yet) with the menu face and
    // draws the menu border around it; rcArea receives that area. Without a paint manager
    // the area gets the system's menu colour and the answer is null.
    CExtPaintManager* PaintMenuFaceAndBorder(CDC& dc, RECT& rcArea);
    void OnFadeOutTimer();
    bool SendPrepare(UINT nMsg, BYTE nFlags);
    void DestroyLevel();
    CExtPopupMenuWnd* GetRoot();
    void ClearTrackingState();
    void InvalidateItem(int nIndex);

    std::vector<MENUITEMDATA> m_arrItems;
    HWND m_hWndCmdReceiver;
    int m_nCurIndex;
    bool m_bScrolling, m_bHasHiddenItems, m_bExpanded, m_bUserDismissed, m_bClosing;
    bool m_bItemChosen;
    int m_nDropIndex = -1;
    CString m_sCaption;
    mutable SIZE m_sizeCaption;
    mutable bool m_bCaptionMeasured = false;
    CExtCustomizeCmdTreeNode* m_pCmdNode = nullptr;   // the node the menu was built from
    CString m_sKeyTipsTyped;
    std::vector<KeyTipShown_t> m_arrKeyTipsShown;      // the windows are owned
    void DestroyKeyTips();
    RECT m_rcContent;
    int m_nScrollPos;
    int m_nLeftAreaWidth;
    int m_nIconAreaCommon;
    int m_nFadeStep;
    int m_nDelayedSubMenu;
    int m_nHoverCandidate = -1;
    int m_nMouseSelected = -1;
    int m_nExpandHoverCounter = 0;
    bool m_bDelayedClosePending = false;
    CExtPopupMenuTipWnd* m_pTipWnd = nullptr;
    CExtPopupScreenTipWnd* m_pScreenTipWnd = nullptr;
    bool m_bTipsSuppressed = false;
    bool m_bResizing = false;
    bool m_bTearOffHot = false;
    SIZE m_sizeMin = {10, 10};
    SIZE m_sizeMax = {32767, 32767};
    bool m_bButtonDownAtOpen = false;
    POINT m_ptButtonDownAtOpen = {0, 0};
    POINT m_ptLastCursorAtOpen = {-32000, -32000};
    RECT m_rcAppMenuButton1 = {0, 0, 0, 0};   // -7
    RECT m_rcAppMenuButton2 = {0, 0, 0, 0};   // -6
    // The bottom button under the pressed left button (its pressed look), 0 none.
    int m_nAppMenuButtonPressed = 0;
    // Closes the tree for a released bottom button and tells the receivers.
    void InvokeFileMenuButton(int nCode);
    void SendItemCovering(int nIndex, int nKind, BYTE nFlags);
    // Whether the client point lies on the arrow part of a split item.
    bool IsOnSplitArrow(int nIndex, int x) const;
    // The three insert functions: a new item for the receiver (the menu's own when none is
    // given) with its text and icon, a child menu taken in by a popup item, and the insert
    // that lays the tree out again.
    MENUITEMDATA NewItem(HWND hWndSpecCmdReceiver, LPCTSTR strText, const CExtCmdIcon* pIcon);
    void AdoptChild(MENUITEMDATA& item, CExtPopupMenuWnd* pChild);
    bool InsertAndSync(int nPos, const MENUITEMDATA& item);
    // Inserts the application's recent files at the position; answers how many.
    int InsertRecentFiles(int nPos, bool& bFailed);
    void SetStatusPrompt(UINT nCmdID);
    void CloseSubMenuNoFade(CExtPopupMenuWnd* pChild);
    bool OnMenuTimer(UINT_PTR nID);
    bool SendTranslateEvent(UINT nMsg, WPARAM w1, LPARAM l2, LPARAM l3, bool* pbPassOn);
    // The first steps of a pop-up's own click translation: a level without a window takes
    // nothing (0); blocked input and a click the translate event took are taken (1); at the
    // root level drawn with its opening button, a press on that button closes the menu (1)
    // and any other click there goes on (0). -1: the click is the pop-up's to handle, at
    // the screen point given back.
    int TranslateMouseClickOpening(UINT message, int x, int y, bool* pbPassOn, POINT& ptScreen);
    void ScrollItemIntoView(int nIndex);
    // The parent level takes the input back and selects the item that opened this level
    // again (which closes this level); false at the root.
    bool ReturnToParentLevel();
    // While a level animates or the site resets, routed input is swallowed; keys sent to
    // the window itself (m_bDirectInput) are not routed and always handled.
    bool IsInputBlocked() const;
    bool m_bDirectInput = false;
    // After the show animation the item under a cursor that moved meanwhile is hovered.
    void ReplayCursor();
    HFONT m_hFontMenu;
    // The object that opened this level (a bar, when a bar button opened the menu), null
    // when the opener data was no object.
    CObject* m_pOpenerObject = nullptr;
    HWND m_hWndOpener = nullptr;
    // The shape of a level joined with its owner (the menu and the owner rectangle, window
    // coordinates), null otherwise; the window gets a copy.
    HRGN m_hRgnWnd = nullptr;
    void ApplyWindowRegion();
    // The opener's painter of its part of a joined level (an EXT_MENU_AREA_PAINTER) and the
    // value it is called with.
    LPVOID m_pCombinedAreaCookie = nullptr;
    LPVOID m_pCombinedAreaPainter = nullptr;
    // The opener's part of a joined level: the look's combined area and the opener's painter.
    void PaintCombinedArea(CDC& dc, const RECT& rcOwner, const RECT& rcContent);
};
