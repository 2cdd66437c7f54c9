// CExtCustomizeSite: the customize site that serves a frame's command bars. It keeps the
// command tree, knows whether the user is customising, which button is the active one, and
// runs the drag of nodes between bars. Bar buttons ask it optional questions (colours,
// icons, list contents of pop-ups); every optional answer is false here, meaning "the button
// does the work itself". The bars only call the virtual operations and inline accessors, so
// a site can be any derived object the program (or a test) provides.
#pragma once

#include <framework/framework.h>

#include <map>
#include <vector>

class CExtBarButton;
class CExtToolControlBar;
class CExtControlBar;
class CExtCustomizeCmdTreeNode;
class CExtCmdIcon;
class CExtPopupMenuWnd;

class CExtCustomizeSite
{
public:
    CExtCustomizeSite();
    virtual ~CExtCustomizeSite();
    static UINT g_nMsgQueryCustomizeSite;
    static UINT g_nMsgAssignAccelTable;
    static UINT g_nMsgSyncAccelTable;
    static UINT g_nMsgSyncContent;
    static UINT g_nMsgDelayCustomization;

    // What a command drag carries: the dragged node and the node it started as (null when
    // the command comes from the command list rather than from a bar).
    struct CCmdDragInfo
    {
        CExtCustomizeCmdTreeNode* m_pNodeI = nullptr;
        CExtCustomizeCmdTreeNode* m_pNode = nullptr;
        bool IsEmpty() const { return m_pNodeI == nullptr && m_pNode == nullptr; }
    };
    // Whatever can give up a dragged command. Drop effects: 0 none, 1 copy, 2 move.
    class ICustomizeDropSource
    {
    public:
        virtual ~ICustomizeDropSource() = default;
        // Whether the command may leave the source (a move).
        virtual bool CanMoveCmd() { return true; }
        // The drag has ended with the last effect shown; bCanceled when the user pressed
        // Escape. Setting *pbHandled keeps the active button selected.
        virtual void OnCmdDragComplete(DWORD dwDropEffect, bool bCanceled, bool* pbHandled)
        { (void)dwDropEffect; (void)bCanceled; (void)pbHandled; }
    };
    // Whatever accepts dropped commands. Points are in the registered window's client
    // coordinates.
    class ICustomizeDropTarget
    {
    public:
        virtual ~ICustomizeDropTarget() = default;
        virtual DWORD OnCmdDragEnter(CCmdDragInfo& info, CPoint pt, DWORD dwKeyState)
        { return OnCmdDragOver(info, pt, dwKeyState); }
        virtual DWORD OnCmdDragOver(CCmdDragInfo& info, CPoint pt, DWORD dwKeyState)
        { (void)info; (void)pt; (void)dwKeyState; return 0; }
        virtual void OnCmdDragLeave() {}
        virtual bool OnCmdDrop(CCmdDragInfo& info, CPoint pt, DWORD dwDropEffect)
        { (void)info; (void)pt; (void)dwDropEffect; return false; }
    };

    // The OLE wrappers of a drag's source and of each registered target
    // (ExtCustomizeSiteDrag.h).
    class CCmdDropSource;
    class CCmdDropTarget;

    // The site that serves a window (registered for it or for one of its ancestors).
    static CExtCustomizeSite* FindForWindow(HWND hWnd);
    // Registers or unregisters this site for a window (normally the frame).
    bool RegisterWindow(HWND hWnd);
    void UnregisterWindow(HWND hWnd);

    // ---- enabling ----
    // Option bits of EnableCustomization.
    enum : DWORD
    {
        OPT_PAGE_TOOLBARS = 0x01,   // the Toolbars page
        OPT_DRAG_COMMANDS = 0x02,   // the Commands page; commands may be dragged
        OPT_USER_TOOLBARS = 0x04,   // user tool bars may be created, renamed, deleted
        OPT_KEYBOARD = 0x08,        // the Keyboard page; the site keeps accelerator tables
        OPT_KEYS_UNFILTERED = 0x10, // no key filter on the Keyboard page's shortcut edit
        OPT_PAGE_OPTIONS = 0x20,    // the Options page; the state archive keeps the options
        OPT_ARCHIVE_NO_MENU = 0x40,
        OPT_ARCHIVE_NO_TOOLBAR = 0x80,
    };
    // Makes the site serve a frame (a CFrameWnd or any window with bars) with the chosen
    // features: its tool bars are registered and customization is enabled. False when the
    // site is already enabled, the options are 0 or the frame has no window.
    virtual bool EnableCustomization(CWnd* pFrame, DWORD dwOptions);
    // Enabled, with options.
    virtual bool IsCustomizationEnabled() const;
    // The customized frame while enabled, else null.
    virtual CWnd* GetCustomizedFrame() const;
    DWORD GetCustomizeOptions() const { return m_dwOptions; }

    // ---- mode and selection ----
    virtual bool IsCustomizeMode() const;
    void SetCustomizeMode(bool bOn);
    // Customize mode begins and ends: every bar of the site's frame (or, without a frame,
    // every registered bar) gets its customize-enter or -leave call; the bars that take
    // part form the customize-mode list, and the frame is laid out and repainted.
    virtual void OnCustomizeModeEnter();
    virtual void OnCustomizeModeLeave();
    // The bars that took part when customize mode began (empty outside it).
    const std::vector<CExtControlBar*>& CustomizeModeBarsGet() const { return m_arrCustomizeModeBars; }
    // Opens the customize dialog for the site's frame (bPost: posts the request to open it);
    // nothing when the site is disabled or already customizing. Answers whether it did so;
    // the base site has no dialog of its own and answers false.
    virtual bool DoCustomize(bool bPost);
    // Whether a command id is one of the site's own commands (its dialog, its menus).
    virtual bool IsSiteCommand(UINT nCmdID) const;
    CExtBarButton* GetActiveButton() const { return m_pActiveButton; }
    HWND GetActiveWindow() const { return m_hWndActive; }
    // Makes a button the active one; the window of the previous one is invalidated when
    // it is visible.
    virtual void ActiveButtonSet(CExtBarButton* pButton, HWND hWnd)
    {
        if (m_hWndActive != nullptr && m_hWndActive != hWnd && ::IsWindow(m_hWndActive)
            && ::IsWindowVisible(m_hWndActive))
            ::InvalidateRect(m_hWndActive, nullptr, TRUE);
        m_pActiveButton = pButton;
        m_hWndActive = hWnd;
    }

    // ---- registered bars ----
    // Registers a tool bar: the bar takes the site as its own; a bar that refuses (one that
    // takes no part in customization) stays unregistered.
    virtual void BarRegister(CExtToolControlBar* pBar);
    virtual bool IsBarRegistered(CExtToolControlBar* pBar) const;
    // The bar the site's bar commands ("Reset Toolbar") act on; only a registered bar
    // becomes it.
    virtual CExtToolControlBar* ActiveBarGet() const { return m_pActiveBar; }
    virtual void ActiveBarSet(CExtToolControlBar* pBar);
    // What the site keeps of a registered bar (each output may be null): its command tree
    // (the initial one is not kept by this site), its name, and whether the user made the
    // bar. False, with the outputs cleared, for a bar the site does not know.
    virtual bool BarGetInfo(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode** ppActiveTree,
                            CExtCustomizeCmdTreeNode** ppInitialTree, CString* pName, bool* pbUserBar);
    // Forgets a bar: its trees go, it stops being the current bar, and the bar and its
    // buttons let go of the site and of its nodes. Nothing for a bar the site does not know.
    // Every bar leaves its sites when its window is destroyed.
    void BarUnregister(CExtToolControlBar* pBar);
    // Gives a registered bar the buttons it had when it was registered (its command tree
    // becomes a copy of the initial one again); with bRedraw the bar and its frame are laid
    // out and repainted. False for a bar the site does not know.
    virtual bool BarReset(CExtToolControlBar* pBar, bool bRedraw);
    // The question before "Reset Toolbar" resets a bar: "Reset changes made to '<bar>'
    // toolbar?" in a message box owned by the bar; true when the user answers yes.
    virtual bool BarResetQuery(CExtToolControlBar* pBar);

    // ---- dragging commands ----
    // Drags a node that a source gives up (the initial node along with it) until the user
    // releases the button over a target that takes it, elsewhere (the source then drops its
    // button), or cancels with Esc; the start rectangle is where the press began (screen).
    // The source learns the outcome. True when the drag ended with a copy or a move.
    virtual bool DoDragCmdNode(ICustomizeDropSource* pSource, CExtCustomizeCmdTreeNode* pInitialNode,
                               CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart);
    // The node being dragged, null between drags.
    CExtCustomizeCmdTreeNode* DraggedNodeGet() const { return m_pDraggedNode; }
    void DraggedNodeSet(CExtCustomizeCmdTreeNode* pNode) { m_pDraggedNode = pNode; }
    // The source of the running drag, null between drags.
    ICustomizeDropSource* DragSourceGet() const { return m_pDragSource; }
    // Makes a window a target of command drags, served by the target (once per target; a
    // null target or a window without a handle is ignored). False when the window could not
    // be registered.
    virtual bool DropTargetRegister(ICustomizeDropTarget* pTarget, CWnd* pWnd);
    virtual void DropTargetUnregister(ICustomizeDropTarget* pTarget);
    virtual void DropTargetUnregisterAll();
    bool IsDropTargetRegistered(ICustomizeDropTarget* pTarget) const
    { return m_mapDropTargets.find(pTarget) != m_mapDropTargets.end(); }
    // The clipboard format of the data a command drag carries ("Zidi-ZAZ-Command-%lX" with
    // the toolkit's short version), registered on first need; 0 when that failed.
    UINT RegisterCommandClipboardFormat();

    // ---- nodes ----
    // Creates a node (null parent allowed); the caller inserts it where it belongs.
    virtual CExtCustomizeCmdTreeNode* OnCmdNodeCreate(UINT nCmdIdBasic, UINT nCmdIdEffective,
                                                      CExtCustomizeCmdTreeNode* pParentNode,
                                                      DWORD dwFlags, LPCSTR strTextUser,
                                                      LPCSTR strTextMenu, int nValue1,
                                                      int nValue2, int nValue3);
    // Inserts a dropped node into a bar at a button index: a copy of the node goes into the
    // bar's command tree and a button is made for it.
    virtual bool InsertNodeToBar(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode* pNode, int nPos);
    // The button made for a node (a plain bar button in the base).
    virtual CExtBarButton* OnCreateToolbarButton(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode* pNode);
    // The site's command tree of a bar (created on first use, owned by the site).
    CExtCustomizeCmdTreeNode* GetBarRootNode(CExtToolControlBar* pBar);
    // Ends what the site keeps of a drag.
    virtual void DragStateReset() { m_pDropTargetNode = nullptr; }
    // The node whose drop-down is open as a drop target during a drag.
    virtual bool DropTargetPopupTrack(CExtCustomizeCmdTreeNode* pNode, const RECT& rcScreen,
                                      POINT ptScreen, UINT nTrackFlags)
    {
        (void)rcScreen; (void)ptScreen; (void)nTrackFlags;
        m_pDropTargetNode = pNode;
        return true;
    }
    virtual void DropTargetPopupCancel() { m_pDropTargetNode = nullptr; }
    CExtCustomizeCmdTreeNode* GetDropTargetPopupNode() const { return m_pDropTargetNode; }
    // ---- the customize popup: the drop-down of a popup node opened in customize mode ----
    // Opens the drop-down of a node at a screen point (owner window, track flags); a node
    // inside the open or the dragged one opens nothing. A popup open for another node is
    // parked while the new one shows, and comes back when its node is asked for again.
    virtual bool CustomizePopupTrack(CExtCustomizeCmdTreeNode* pNode, CWnd* pWndOwner, int x, int y,
                                     UINT nTrackFlags);
    // -3 drops the parked popup and shows the open one again; -2 closes both; 1 or more parks
    // the open one; -1 (and other negative codes) restores the parked one in place of the
    // open one; 0 hides the parked one and closes the open one. Only while enabled.
    virtual void CustomizePopupUpdate(int nCode);
    // Parks the open popup, or closes it when one is parked already.
    virtual void CustomizePopupSuspend();
    virtual CExtCustomizeCmdTreeNode* CustomizePopupNodeGet() const { return m_pPopupNode; }
    virtual CExtPopupMenuWnd* CustomizePopupWndGet() const { return m_pPopup; }

    // The node whose children are the menu bar's buttons in place of the frame's menu (not
    // owned; null: the menu bar shows the frame's menu).
    virtual CExtCustomizeCmdTreeNode* GetMenuNode() { return m_pMenuNode; }
    void SetMenuNode(CExtCustomizeCmdTreeNode* pNode) { m_pMenuNode = pNode; }

    // ---- the context menu of a button in customize mode ----
    // The node the context menu edits (null: none); false refuses the edit.
    virtual bool CustomizedNodeSet(CExtCustomizeCmdTreeNode* pNode)
    {
        m_pEditNode = pNode;
        return true;
    }
    CExtCustomizeCmdTreeNode* CustomizedNodeGet() const { return m_pEditNode; }
    // Shows the context menu for the node of a bar's button; bCanBeginGroup offers the
    // "begin a group" item. False when the user closed it without a choice; otherwise
    // bDeleted tells whether the user deleted the button, which the bar then removes (the
    // node goes with it). The site's button menu (the toolkit's menu 30221), tracked
    // modally at the point.
    virtual bool OnCustomizeTreeNodeContextMenu(CExtToolControlBar* pBar, CExtBarButton* pButton,
                                                CExtCustomizeCmdTreeNode* pNode, POINT ptScreen,
                                                bool bCanBeginGroup, bool& bDeleted);

    // ---- optional answers for colour buttons ----
    virtual bool OnColorItemValueGet(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                     COLORREF& clr, bool bSelected)
    { (void)pButton; (void)pNode; (void)clr; (void)bSelected; return false; }
    virtual bool OnColorItemValueSet(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                     COLORREF& clr, bool bSelected)
    { (void)pButton; (void)pNode; (void)clr; (void)bSelected; return false; }
    virtual bool OnColorItemGenerateIcon(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                         COLORREF clr, CExtCmdIcon& icon)
    { (void)pButton; (void)pNode; (void)clr; (void)icon; return false; }
    virtual bool OnColorItemChanged(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                    bool bFinal, COLORREF clr, LPARAM lParam)
    { (void)pButton; (void)pNode; (void)bFinal; (void)clr; (void)lParam; return false; }
    virtual bool OnColorItemGetBtnTextDefault(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                              CString& sText)
    { (void)pButton; (void)pNode; (void)sText; return false; }
    virtual bool OnColorItemGetBtnTextColorDialog(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                                  CString& sText)
    { (void)pButton; (void)pNode; (void)sText; return false; }

    // ---- optional answers for undo/redo buttons ----
    virtual bool OnPopupListBoxGetStyles(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                         DWORD& dwStyles)
    { (void)pButton; (void)pNode; (void)dwStyles; return false; }
    virtual bool OnPopupListBoxInitContent(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                           CWnd& wndListBox)
    { (void)pButton; (void)pNode; (void)wndListBox; return false; }
    // Codes: 0 selection changed, 1 selection ended, 2 cancelled, 3 list destroyed.
    virtual bool OnPopupListBoxNotify(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                      CWnd& wndListBox, int nCode)
    { (void)pButton; (void)pNode; (void)wndListBox; (void)nCode; return false; }
    virtual bool OnPopupListBoxItemDraw(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                        CWnd& wndListBox, LPDRAWITEMSTRUCT pDIS)
    { (void)pButton; (void)pNode; (void)wndListBox; (void)pDIS; return false; }
    virtual bool OnPopupListBoxItemMeasure(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                           CWnd& wndListBox, LPMEASUREITEMSTRUCT pMIS)
    { (void)pButton; (void)pNode; (void)wndListBox; (void)pMIS; return false; }
    virtual bool OnPopupListBoxCalcSize(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                        CSize& size)
    { (void)pButton; (void)pNode; (void)size; return false; }
    virtual bool OnPopupListBoxGetItemMargins(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                              CSize& size)
    { (void)pButton; (void)pNode; (void)size; return false; }
    virtual bool OnPopupListBoxCallback(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                        CExtPopupMenuWnd* pPopup, CString& sText)
    { (void)pButton; (void)pNode; (void)pPopup; (void)sText; return false; }

    // ---- text and combo fields and their drop-down lists ----
    // The fields and their list popups ask these first; the reserved arguments are 0. The
    // answers here leave the work to the field or the list.
    // Margins of a list item's text.
    virtual void GetListBoxItemMargins(SIZE& size, LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode)
    { (void)nReserved; (void)pNode; size = SIZE{2, 1}; }
    // Fills a field's list; false: the list keeps its own content.
    virtual bool OnListBoxInitContent(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CWnd& wndListBox)
    { (void)nReserved; (void)pNode; (void)wndListBox; return false; }
    // The size of a field's drop-down list from the node's limits and the items the list's
    // parent measures (pButton: the field, or null for a list opened from a menu item).
    virtual void MeasureFieldListBox(SIZE& size, CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                     CWnd& wndListBox);
    // The size of a list popup; (0, 0): the caller sizes it from the node.
    virtual void GetListBoxSize(SIZE& size, LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode)
    { (void)nReserved; (void)pNode; size = SIZE{0, 0}; }
    virtual bool OnListBoxItemDraw(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CWnd& wndListBox,
                                   LPDRAWITEMSTRUCT pDIS)
    { (void)nReserved; (void)pNode; (void)wndListBox; (void)pDIS; return false; }
    virtual bool OnListBoxItemMeasure(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CWnd& wndListBox,
                                      LPMEASUREITEMSTRUCT pMIS)
    { (void)nReserved; (void)pNode; (void)wndListBox; (void)pMIS; return false; }
    // The list's events: 0 selection changed, 1 selection ended, 2 cancelled, 3 closed.
    virtual bool OnListBoxEvent0(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CWnd& wndListBox)
    { (void)nReserved; (void)pNode; (void)wndListBox; return false; }
    virtual bool OnListBoxEvent1(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CWnd& wndListBox)
    { (void)nReserved; (void)pNode; (void)wndListBox; return false; }
    virtual bool OnListBoxEvent2(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CWnd& wndListBox)
    { (void)nReserved; (void)pNode; (void)wndListBox; return false; }
    virtual bool OnListBoxEvent3(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CWnd& wndListBox)
    { (void)nReserved; (void)pNode; (void)wndListBox; return false; }
    // A list popup is being built; false: the list style stays.
    virtual bool OnListBoxCreate(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, DWORD* pdwListStyle)
    { (void)nReserved; (void)pNode; (void)pdwListStyle; return false; }
    // The in-place editor of a field checks a text; true accepts it.
    virtual bool OnTextFieldVerify(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, LPCTSTR strCurrent,
                                   LPCTSTR strNew)
    { (void)nReserved; (void)pNode; (void)strCurrent; (void)strNew; return true; }
    // A field's text is asked for; the site may bring it up to date first.
    virtual void OnTextFieldInit(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CString& strFieldText)
    { (void)nReserved; (void)pNode; (void)strFieldText; }
    // A field's text was accepted: it becomes the new text (empty for null), and an open
    // popup menu is told to close (WM_CANCELMODE posted to the top menu).
    virtual void OnTextFieldChanged(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CString& strFieldText,
                                    LPCTSTR strNew);
    // Every message of a field's in-place editor; true: handled with lResult.
    virtual bool OnTextFieldEditMessage(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                        CWnd* pWndEdit, LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode)
    {
        (void)lResult; (void)message; (void)wParam; (void)lParam; (void)pWndEdit; (void)nReserved; (void)pNode;
        return false;
    }
    // The popup of a field; null: the field makes its own.
    virtual CExtPopupMenuWnd* CreateFieldPopup(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CWnd* pWndOwner,
                                               LPARAM nReserved2)
    { (void)nReserved; (void)pNode; (void)pWndOwner; (void)nReserved2; return nullptr; }
    // The widths a field may be given by dragging its edge in customize mode.
    virtual void GetTextFieldWidthLimits(LPARAM nReserved, LPARAM nReserved2, int& nMin, int& nMax)
    {
        (void)nReserved; (void)nReserved2;
        nMin = 2 * ::GetSystemMetrics(SM_CXHTHUMB);
        nMax = 32767;
    }

    // ---- date fields and their calendar popups ----
    // The calendar's dimensions and style before the popup is made; false: they stay.
    virtual bool OnDatePickerGetParams(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, int& nColumns,
                                       int& nRows, DWORD& dwDatePickerStyle)
    { (void)nReserved; (void)pNode; (void)nColumns; (void)nRows; (void)dwDatePickerStyle; return false; }
    // The calendar was created; false: it keeps its own content.
    virtual bool OnDatePickerInitContent(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CWnd& wndDatePicker)
    { (void)nReserved; (void)pNode; (void)wndDatePicker; return false; }
    // The calendar's selection notification (its record, as the message's wParam); true:
    // handled, nothing goes on to the popup's command receiver.
    virtual bool OnDatePickerSelection(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, WPARAM wParamNotification)
    { (void)nReserved; (void)pNode; (void)wParamNotification; return false; }

protected:
    // Bit 0: customization enabled; bit 1: customize mode on.
    BYTE m_nState = 0;
    DWORD m_dwOptions = 0;
    CWnd* m_pFrame = nullptr;
    // The open customize popup and its node; the parked ones.
    CExtPopupMenuWnd* m_pPopup = nullptr;
    CExtCustomizeCmdTreeNode* m_pPopupNode = nullptr;
    CExtPopupMenuWnd* m_pPopupSaved = nullptr;
    CExtCustomizeCmdTreeNode* m_pPopupNodeSaved = nullptr;
    CExtBarButton* m_pActiveButton = nullptr;
    HWND m_hWndActive = nullptr;
    CExtCustomizeCmdTreeNode* m_pDropTargetNode = nullptr;
    CExtCustomizeCmdTreeNode* m_pMenuNode = nullptr;
    CExtCustomizeCmdTreeNode* m_pEditNode = nullptr;
    std::map<CExtToolControlBar*, CExtCustomizeCmdTreeNode*> m_mapBarRoots;
    // The registered bars with their flags (bit 0: made by the user) and names.
    struct CBarCustomizeInfo
    {
        BYTE m_nFlags = 0;
        CString m_sName;
    };
    std::map<CExtToolControlBar*, CBarCustomizeInfo> m_mapBars;
    // The tree of each registered bar as it was registered (owned by the site).
    std::map<CExtToolControlBar*, CExtCustomizeCmdTreeNode*> m_mapInitialTrees;
    std::vector<CExtControlBar*> m_arrCustomizeModeBars;
    CExtToolControlBar* m_pActiveBar = nullptr;
    CExtCustomizeCmdTreeNode* m_pDraggedNode = nullptr;
    ICustomizeDropSource* m_pDragSource = nullptr;
    // The registered drop targets with their OLE wrappers (owned).
    std::map<ICustomizeDropTarget*, CCmdDropTarget*> m_mapDropTargets;
    UINT m_cfCommand = 0;

public:
    // Whether customizing is under way: customize mode is on, or a command is being dragged
    // (an Alt-drag starts one outside customize mode). Windows that must not change under
    // the user's hands (menus rebuilt on the fly) ask this as well as IsCustomizeMode.
    virtual bool IsCustomizing() const;
    // A bar's own menu (its chevron menu) has opened: the site may note the bar and the
    // pop-up; the base does nothing.
    virtual void OnBarMenuOpened(CExtToolControlBar* pBar, CExtPopupMenuWnd* pPopup);
};
