// CExtToolControlBar: the toolkit's tool bar. A dockable control bar that owns an ordered
// array of bar buttons, measures them, wraps them into rows or columns, hides what does not
// fit behind a trailing content-expand (chevron) button and places every button. The mouse,
// command-UI and menu-tracking side is in CExtToolControlBarInput.cpp, painting in
// CExtToolControlBarPaint.cpp.
#pragma once

#include <framework/framework.h>
#include "CExtControlBar.h"
#include "CExtBarButton.h"

#include <vector>

class CExtBarContentExpandButton;
class CExtPopupMenuWnd;
class CExtCustomizeCmdTreeNode;

class CExtToolControlBar : public CExtControlBar, public CExtPmToolBarQuery
{
    DECLARE_DYNCREATE(CExtToolControlBar)
public:
    CExtToolControlBar();
    ~CExtToolControlBar() override;
    static UINT g_nMsgTrackButtonMenu;
    static UINT g_nMsgContinueTrackMenu;

    // Process-wide state of the tool bars' drop-down menus: a button tracks its menu, the
    // button whose menu is open, and an open menu reported an expanded submenu.
    static bool g_bMenuTracking;
    static CExtBarButton* g_pTrackingMenuTBB;
    static bool g_bMenuTrackingExpanded;
    // Whether the last activation of a menu or button by its key came with Alt held.
    static bool g_bKeyboardActivation;
    // Options of the customize dialog: large icons, screen tips, shortcut keys in tips.
    static bool g_bLargeIcons;
    static bool g_bDisplayScreenTips;
    static bool g_bShowShortcutKeysOnScreenTips;

    // The command-UI object of one button.
    class CExtToolControlBarCmdUI : public CCmdUI
    {
    public:
        void Enable(BOOL bOn = TRUE) override;
        void SetCheck(int nCheck = 1) override;
        void SetRadio(BOOL bOn = TRUE) override;
    };

    // ---- CWnd / CControlBar ----
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;
    // The bar receives the commands of the menus its buttons open: command-UI queries (and the
    // look-up of a handler) that the bar does not answer itself go on to its command target.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void DoPaint(CDC* pDC) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
    CSize CalcMinSize() const override;
    bool IsCustomizeMode() const override;
    // Customize mode begins: a customizable bar joins its site's drop targets, and a docked
    // bar whose chevron hides buttons gets a row of its own in an outer dock bar.
    void OnCustomizeModeEnter() override;
    // Attaches the customize site; TRUE when the bar takes part in customization.
    virtual bool SetCustomizeSite(CExtCustomizeSite* pSite);

    // ---- customization (CExtToolControlBarCustomize.cpp) ----
    // The 1 ms timer that relays the frame out after the user showed or hid a button.
    static constexpr UINT kTimerDelayedFrameRelayout = 1092;
    bool IsCustomizableBar() const;
    // Drop target: the drop effect (0 none, 1 copy with Ctrl, 2 move) of a node dragged over
    // a screen point; the drop target button and side are marked.
    virtual int OnCustomizeTargetOver(CExtCustomizeCmdTreeNode* pNode, CPoint ptScreen, DWORD dwKeyState);
    virtual void OnCustomizeTargetLeave();
    virtual bool OnCustomizeTargetDrop(CExtCustomizeCmdTreeNode* pNode, CPoint ptScreen, int nDropEffect);
    // Drop source: what becomes of the dragged button once the drop is done.
    virtual void OnCustomizeSourceDragComplete(int nDropEffect, bool bSkip, bool* pbKeepSelection);
    // The same as the site's drag interfaces (points in the bar's client coordinates): the
    // dragged node of the info is what the bar marks, takes or gives up.
    DWORD OnCmdDragEnter(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwKeyState) override;
    DWORD OnCmdDragOver(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwKeyState) override;
    void OnCmdDragLeave() override;
    bool OnCmdDrop(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwDropEffect) override;
    void OnCmdDragComplete(DWORD dwDropEffect, bool bCanceled, bool* pbHandled) override;
    // The bar's name for the command tree ("Toolbar #%08X" with its id when it has none) and,
    // with a node, the nodes of its buttons below it.
    virtual bool OnCustomizeInitNode(CString& sName, CExtCustomizeCmdTreeNode* pNode);
    virtual int GetNodePosition(int nIndex, bool* pbBeginsGroup);
    // Gives every button that has an initial node a new button from the site, with the
    // matching child of the node as its current node.
    virtual void OnCustomizeRebuildFromNode(CExtCustomizeCmdTreeNode* pNode, bool bRelayout);
    virtual bool CanCustomizeButtons();
    // The check items of the buttons the user may hide or show.
    virtual void FillVisibilityList(CExtPopupMenuWnd* pPopup);
    // Appends the "&Add or Remove Buttons" item of a tool bar to a popup: the buttons of the
    // bars in its row to show or hide, "Reset Toolbar" and "&Customize ...". False for a bar
    // that is no tool bar; nothing is added unless a customize site serving the bar knows it.
    static bool BuildAddRemoveButtonsMenu(CExtPopupMenuWnd* pPopup, CExtControlBar* pBar);
    static void OnVisibilityItemClick(CExtPopupMenuWnd* pPopup, int nItem);
    void SetButtonVisibleByUser(UINT nCmdID, bool bShow);
    // Key tips (letters over the buttons for keyboard access). They can be shown only while
    // the bar allows them (flag bit 5); bit 4 tells that they are shown.
    bool AreKeyTipsShown() const { return (m_nToolBarFlags & 0x10) != 0; }
    void ShowKeyTipsFlag(bool bShow);
    // The first button whose key tip is exactly the typed keys, -1 none.
    // The customize context menu of a button (right button released over it in customize
    // mode); true when the bar handled the release.
    bool TrackCustomizeContextMenu(int nIndex, CPoint ptScreen);
    int FindButtonByKeyTip(const CExtCustomizeCmdKeyTip& typed);
    // The bar's own key tip: the keys typed so far while its buttons show their key tips
    // (made on first use; null when the program has no customization classes).
    CExtCustomizeCmdKeyTip* GetKeyTip();
    // Whether the bar's key tip begins with a key sequence.
    bool KeyTipQuery(const CExtCustomizeCmdKeyTip& keys);
    // Every button shows its key tip for the typed keys (the rest of its tip), and a tip
    // that does not begin with them is hidden.
    virtual void SetButtonsKeyTipMode(const CExtCustomizeCmdKeyTip* pTyped);
    // Shows every button's key tip through a deferred window-position block (a block of its
    // own when the caller passes none); false when the bar is not in the active window.
    virtual bool ShowKeyTips(HDWP* pDefer);
    virtual void HideKeyTips();
    CExtBarButton* m_pDragButton = nullptr;
    CExtBarButton* m_pDropTargetButton = nullptr;
    int m_nDropSide = 0;   // -1 before, 1 after, -2 onto (no drop), 0 none
    bool m_bDroppedOnSelf = false;
    int OnHelpHitTestPoint(int x, int y) override;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;

    // ---- docking ----
    // A tool bar never docks beside or into resizable bars. It always drags in the toolkit's
    // own loop with its fixed-bar placement (in looks without markers as well), and its row
    // order record is made with the bar and lives as long as it.
    bool IsNestedDockingAllowed() const override { return false; }
    bool IsDockMarkerMode() const override { return true; }
    CExtBarRowOrderRecord* GetRowOrderRecord() override { return m_pRowOrderRecord; }
    void SetRowOrderRecord(CExtBarRowOrderRecord* pRecord) override;
    void ResetRowOrderRecord() override;
    CExtBarRowOrderRecord* m_pRowOrderRecord = nullptr;

    // ---- tool-bar operations ----
    virtual int GetDropDownArrowExtent(CExtBarButton* pButton, bool bHorz);
    virtual bool UpdateBarMetrics();
    virtual void RemoveAllButtons();
    virtual int GetButtonsCount() const { return static_cast<int>(m_arrButtons.size()); }
    virtual void RedrawBar();
    virtual bool LoadToolBarResource(UINT nResourceID, bool bFlag = false);
    virtual bool SetButtonCommand(int nIndex, UINT nCmdID);
    virtual bool InsertButton(int nIndex = -1, UINT nCmdID = 0, bool bRelayout = true);
    virtual bool InsertButtonObject(int nIndex, CExtBarButton* pButton, bool bRelayout = true);
    virtual bool RemoveButton(int nIndex, bool bRelayout = true);
    virtual bool IsButtonUsable(CExtBarButton* pButton) { (void)pButton; return true; }
    virtual bool SetButtonsFromIds(const UINT* pIDs, int nCount);
    // Rebuilds the buttons from a node's children: one button per child made by the customize
    // site (bound to that child), a separator before every child that begins a group except
    // the first, then the chevron. False without a customize site or when a button fails.
    virtual bool SetButtonsFromNode(CExtCustomizeCmdTreeNode* pNode);
    virtual CRect GetButtonRect(int nIndex) const;
    virtual bool IsLargeIcons() const { return g_bLargeIcons; }
    virtual bool IsDisplayScreenTips() const { return g_bDisplayScreenTips; }
    virtual bool IsDisplayShortcutKeysOnScreenTips() const { return g_bShowShortcutKeysOnScreenTips; }
    virtual CExtBarButton* CreateButtonForCmd(UINT nCmdID, UINT nStyle);
    virtual CExtBarContentExpandButton* CreateContentExpandButton();
    virtual COLORREF GetButtonPaintColor(CDC& dc, CExtBarButton* pButton) { (void)dc; (void)pButton; return COLORREF(-1); }
    virtual bool TrackButtonMenu(int nIndex, bool bSelectFirst = false, bool bPost = false,
                                 bool bKeyboard = false);
    virtual int GetNextNavigableButton(UINT nKey, int nCurrent);
    // The indexes of the buttons the keyboard can reach, in bar order; false when none.
    virtual bool CollectNavigableButtons(std::vector<int>& arrIndexes) const;
    // Whether a candidate lies in the lane of the current button (the ribbon's groups).
    virtual bool IsNavigationCandidate(int nCurrent, int nCandidate) const { (void)nCurrent; (void)nCandidate; return false; }
    // The last word on a button the keyboard moves to.
    virtual bool OnNavigateToButton(int nIndex) { (void)nIndex; return true; }
    virtual bool OnButtonClick(CExtBarButton* pButton, CPoint point, bool bDown) { (void)pButton; (void)point; (void)bDown; return false; }
    virtual bool OnButtonRClick(CExtBarButton* pButton, CPoint point, bool bDown) { (void)pButton; (void)point; (void)bDown; return false; }
    virtual bool OnButtonDblClick(CExtBarButton* pButton, CPoint point) { (void)pButton; (void)point; return false; }
    virtual bool OnBeforeButtonCmd(CExtBarButton* pButton) { (void)pButton; return false; }
    virtual CExtBarButton* GetButton(int nIndex) const;
    virtual void InvalidateButton(int nIndex);
    virtual void UpdateButtonCmdUI(int nIndex);
    virtual CPoint NormalizeHoverPoint(CPoint point) const;
    virtual bool UpdateHover(int x, int y, bool bUpdateWindow);
    virtual bool IsMdiGroupRightAligned() const { return false; }
    virtual bool IsRightToLeft() const { return false; }
    virtual void DoRecalcLayout();
    virtual void OnAfterRecalcLayout() {}
    virtual CSize CalcLayout(DWORD dwMode, int nLength = -1);
    virtual CSize CalcSize(bool bVertical);
    virtual void WrapToLength(int nLength, bool bLengthIsHeight);
    virtual int WrapVertical(int nHeight);
    virtual int WrapHorizontal(int nWidth, int nHeight = 32767);
    virtual CSize GetButtonDefaultSize() const { return CSize(23, 22); }
    virtual void OnRecalcAllToolBars() {}
    virtual void LockRelayout() { ++m_nLockCount; }
    virtual void UnlockRelayout() { --m_nLockCount; }
    virtual bool IsRelayoutLocked() const { return m_nLockCount != 0; }
    virtual bool IsButtonReady(CExtBarButton* pButton) { (void)pButton; return !IsRelayoutLocked(); }
    virtual void UpdateHostedControls();
    virtual bool IsMultiRowLayout() const;
    virtual bool IsMenuTitleBar() const { return false; }
    virtual bool IsHoverKeptDuringMenuTracking() const { return false; }
    virtual HFONT GetBarFont(bool bVerticalText, bool bUseBarFont, CExtBarButton* pButton);
    virtual int HitTestButton(int x, int y) const;
    virtual bool IsMenuHoverTrackingEnabled() const { return true; }
    virtual bool OnDeliverButtonCmd(CExtBarButton* pButton) { (void)pButton; return false; }
    virtual void RecalcLayoutAndRedraw();
    virtual bool IsContentDragAllowed() const { return !IsPanelBar(); }
    virtual bool IsBarWrapped() const { return (m_nLayoutFlags & 0x01) != 0; }
    // The row gap between wrapped lines: the look's row distance for this bar (0 in a menu
    // bar).
    virtual int GetRowGap() const;

    // ---- the bar as the animation site of its buttons ----
    // Ends every running change of look of the buttons at once (each shows its final look).
    void FinishButtonAnimations();
    // A run has ended and its timer is gone: the hover follows the cursor again.
    void OnTimerReleased(UINT nTimerId) override;

    // ---- non-virtual operations ----
    int FindButtonIndex(const CExtBarButton* pButton) const;
    int FindButtonByCmd(UINT nCmdID) const;
    UINT GetButtonID(int nIndex) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    bool IsContentExpandButton(int nIndex) const;
    bool EnsureContentExpandButton();
    CExtBarContentExpandButton* GetContentExpandButton() const { return m_pChevronButton; }
    bool SetButtonCtrl(int nIndex, CWnd* pWnd, bool bNotOwned = false);
    bool SetButtonMenu(int nIndex, HMENU hMenu, bool bTopLevel = true, bool bOwn = true,
                       bool bRelayout = true);
    bool SetButtonMdiWindowList(int nIndex, bool bOn = true);
    int HitTestExt(int x, int y, UINT nStyleRequired, UINT nStyleExcluded, bool bNearest) const;
    // Sets the button whose menu is tracked (-1 none).
    void SetHoverButton(int nIndex);
    int GetMenuTrackingButton() const { return m_nMenuIndex; }
    int GetPressedButton() const { return m_nPressedIndex; }
    int GetHoverButton() const { return m_nHoverIndex; }
    // Layout type: 0 docked horizontally, 1 docked vertically, 2 floating or not in a frame.
    int GetLayoutType() const;
    bool IsPanelBar() const { return (m_nToolBarFlags & 0x02) != 0; }
    bool IsHorizontalBar() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    // A button that counts for layout: not hidden, and not a separator followed by a hidden
    // button.
    bool IsUsableForLayout(int nIndex) const;
    int GetNextButtonIndex(int nCurrent, bool bForward, bool bSkipDisabled) const;
    int FindButtonByAccelChar(char chAccel) const;

    static void RecalcAllToolBars();
    static void CancelAllTracking();
    // The context-help pick loop: a command id, or -3 when no frame is in help mode.
    static int PickHelpCommand(CExtToolControlBar* pBar);

    // Paint-manager queries.
    DWORD PmGetToolBarFlags() const override { return m_nToolBarFlags; }
    e_tracked_button_t PmGetTrackedButton() const override;
    bool PmCalcChildRowBands(HWND hWnd, bool bClient, std::vector<RECT>& arrBands) const override;

    // The row bands of a floating tool bar behind one of its child windows (a combo box on
    // the bar shows the band of its row behind it). Built on the stack by the looks.
    struct LAYOUTCACHE
    {
        std::vector<RECT> m_arrBands;   // one per row, tool-bar client coordinates at first
        std::vector<int> m_arrRows;     // the index of the button that ends each row
        CExtToolControlBar* m_pBar = nullptr;
        CExtMiniDockFrameWnd* m_pMiniFrame = nullptr;
        HWND m_hWnd = nullptr;          // the child window the bands were collected for
    };
    static void InitLayoutCache(LAYOUTCACHE& cache);
    static void FreeLayoutCache(LAYOUTCACHE& cache);
    // Collects the bands of the floating tool bar that holds a window; false when the window
    // is not on a floating tool bar, is the tool bar itself, or the look paints no bands.
    static bool CalcLayoutRows(LAYOUTCACHE& cache, HWND hWnd);
    // The bands in the window's client coordinates, or in its window coordinates.
    static void LayoutCacheToClient(LAYOUTCACHE& cache);
    static void LayoutCacheOffset(LAYOUTCACHE& cache);
    // Paints every band that is visible in the device context with the tool bar's look.
    static void RepaintControlPoints(const LAYOUTCACHE& cache, CDC& dc);
    // Collects the bar's row bands into a cache and/or paints them; false when the look
    // paints no row bands for this bar.
    bool RowBands(LAYOUTCACHE* pCache, CDC* pDC);

    // ---- data ----
    CExtBarContentExpandButton* m_pChevronButton = nullptr;
    std::vector<CExtBarButton*> m_arrButtons;
    BYTE m_nToolBarFlags = 0x01;
    BYTE m_nNavFlags = 0;
    CPoint m_ptLastHover{-32767, -32767};
    BYTE m_nLayoutFlags = 0;
    int m_nMenuIndex = -1;
    int m_nPressedIndex = -1;
    int m_nHoverIndex = -1;
    int m_nLockCount = 0;
    BYTE m_nCustomizeFlags = 0x02;
    CExtCustomizeCmdKeyTip* m_pKeyTip = nullptr;   // owned

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PaintClientArea(CDC& dc) override;
    // The marks of customize mode over the painted buttons: the drop marker at the drop
    // target and the frame of the selected (else the dragged) button.
    void PaintCustomizeMarks(CDC& dc, CExtBarButton* pSelected);
    // The font for measuring: the bar font or the paint manager's default font.
    HFONT MeasureFont(bool bVerticalText, bool bUseBarFont);
    // Measures every button with the defaults of the bar (horizontal flag given).
    CSize MeasureButton(CDC& dc, CExtBarButton* pButton, bool bHorz);
    // The insertion index rules: -1 on failure.
    int NormalizeInsertIndex(int nIndex) const;
    void ResetIndices() { m_nMenuIndex = m_nPressedIndex = m_nHoverIndex = -1; }

    // Message handlers (CExtToolControlBarInput.cpp).
    bool OnBarMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDownBar(UINT nFlags, CPoint point);
    void OnLButtonUpTracking(UINT nFlags, CPoint point);
    void OnLButtonDblClkBar(UINT nFlags, CPoint point);
    bool OnRButtonUpBar(UINT nFlags, CPoint point);
    void OnCancelModeBar();
    void OnHoverTimer();
    LRESULT OnTrackButtonMenuMsg(WPARAM wParam, LPARAM lParam);
    // A removed button is no longer the drag button, drop target or the site's active one.
    void ForgetCustomizeButton(CExtBarButton* pButton);
    // Customization helpers (CExtToolControlBarCustomize.cpp).
    void RedrawButtonSafe(CExtBarButton* pButton);
    bool ChangeGroupOfButton(CExtBarButton* pButton, bool bBeginGroup);
    void RelayoutAfterCustomize();
    void RemoveButtonWithGroup(CExtBarButton* pButton);
    bool IsVisibilityListButton(int nIndex);
    void OnDelayedFrameRelayoutTimer();
    bool m_bInDoRecalc = false;
    bool m_bInUpdateHover = false;
    bool m_bInRecalcAndRedraw = false;

public:
    // The window that takes the focus when a text field of the bar ends its editing; null
    // gives it to the bar's parent.
    HWND m_hWndFocusAfterEditing = nullptr;
};
