// CExtBarButton: one element of a tool bar: a command button, a separator (command id 0),
// a button with a drop-down menu, a split button whose arrow part opens the menu, or a slot
// that hosts a child window. The tool bar measures, places and drives its buttons; the
// button reads its text and icon from the command manager, paints through the current paint
// manager, opens its popup menu and delivers its command.
#pragma once

#include <framework/framework.h>

#include "ExtAnimation.h"
#include "ExtPaintManager.h"

#include <vector>

class CExtToolControlBar;
class CExtPopupMenuWnd;
class CExtCmdIcon;
class CExtCmdItem;
class CExtCustomizeSite;
class CExtCustomizeCmdTreeNode;
class CExtCustomizeCmdKeyTip;
class CExtRibbonNode;
class CExtPopupKeyTipWnd;

class CExtBarButton : public CObject,
                      public CExtAnimationClient,
                      public CExtPmBarButtonQuery,
                      public CExtPmBarButtonRectQuery,
                      public CExtPmDropDownQuery
{
    DECLARE_DYNCREATE(CExtBarButton)
public:
    explicit CExtBarButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                           UINT nStyle = 0);
    ~CExtBarButton() override;

    // ---- bar and ids ----
    virtual bool IsReady();
    virtual void UpdateCtrl();
    virtual CExtToolControlBar* GetBar();
    virtual void SetBar(CExtToolControlBar* pBar);
    virtual bool IsLargeIcons();
    virtual bool IsDisplayScreenTips();
    virtual bool IsDisplayShortcutKeysOnScreenTips();
    virtual UINT GetCmdID(bool bEffective = true) const;
    virtual UINT SetCmdID(UINT nCmdID, bool bEffectiveOnly = false, bool bRedraw = false);
    virtual bool IsSeparatedDropDown() const;
    virtual void SetSeparatedDropDown(bool bSet = true);
    virtual bool IsAutoChangeID() const;
    virtual void SetAutoChangeID(bool bSet = true);
    virtual bool IsNoRotateVerticalLayout() const;
    virtual void SetNoRotateVerticalLayout(bool bSet = true);
    virtual bool IsCtrlVisibleVertically() const;
    virtual void SetCtrlVisibleVertically(bool bSet = true);
    virtual CWnd* GetCtrl();
    virtual void SetCtrl(CWnd* pWnd, bool bNotOwned = false);
    virtual CWnd* DetachCtrl();

    // ---- style and state ----
    virtual UINT GetStyle() const { return m_nStyle; }
    virtual void SetStyle(UINT nStyle);
    virtual void ModifyStyle(UINT nAdd, UINT nRemove = 0);
    virtual void OnStateChanged() {}
    virtual bool IsInvalidateSuppressed() const { return false; }
    virtual void PressedTrackingSet() { m_nFlags2 |= 0x80; }
    virtual void PressedTrackingClear() { m_nFlags2 &= BYTE(~0x80); }
    virtual bool IsPressedTracking() const { return (m_nFlags2 & 0x80) != 0; }
    virtual void SetVertLayout(bool bVert);
    bool IsVertLayout() const { return (m_nFlags1 & 0x40) != 0; }
    virtual bool IsWrap(int nLayoutType) const;
    virtual void SetWrap(int nLayoutType, bool bWrap = true);
    virtual bool IsSeparator() const { return (m_nStyle & TBBS_SEPARATOR) != 0; }
    virtual bool IsDisabled() const { return (m_nStyle & TBBS_DISABLED) != 0; }
    virtual bool IsUsable();
    virtual bool IsIndeterminate() const { return (m_nStyle & TBBS_INDETERMINATE) != 0; }
    virtual bool IsPressedOrChecked() const
    {
        return (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) != 0;
    }
    virtual void Show(bool bShow = true);
    virtual bool IsVisible() const { return (m_nFlags1 & 0x08) != 0; }
    virtual void SetHover(bool bHover = true);
    virtual bool IsHover() const { return (m_nFlags1 & 0x10) != 0; }
    // Whether the mouse is on (or was pressed on) the arrow part of a split button.
    bool IsArrowPart() const { return (m_nFlags2 & 0x10) != 0; }
    void SetArrowPart(bool bSet) { m_nFlags2 = bSet ? BYTE(m_nFlags2 | 0x10) : BYTE(m_nFlags2 & ~0x10); }

    // ---- text, icon, geometry ----
    virtual CString GetText();
    virtual void SetRectEx(int nIgnored, const RECT& rc) { (void)nIgnored; SetRect(rc); }
    virtual void SetRect(const RECT& rc);
    virtual CRect GetRect() const { return m_rcButton; }
    virtual CRect RectDropDown();
    virtual CRect RectWithoutDropDown();
    virtual void SetLayoutSize(const SIZE& size) { m_sizeLayout = size; }
    virtual CSize GetLayoutSize() const { return m_sizeLayout; }

    // ---- menus ----
    virtual void SetMenu(HMENU hMenu, bool bTopLevel, bool bOwn);
    virtual HMENU GetMenu() const { return m_hMenu; }
    virtual void SetAppendMdiWindowsMenu(bool bSet);
    virtual bool IsAppendMdiWindowsMenu() const { return (m_nFlags2 & 0x02) != 0; }
    virtual bool CanStartMenuWhenDisabled() { return IsAbleToTrackMenu(false); }
    virtual bool IsDropDownArrowVisible(bool bCustomizeMode);
    virtual bool IsAbleToTrackMenu(bool bCustomizeMode);
    virtual bool IsTopLevelMenu() const { return (m_nFlags1 & 0x80) != 0; }
    virtual int GetDropDownArrowExtent(bool bHorz);

    // ---- measuring and painting ----
    virtual CSize CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz);
    virtual bool PutToPopupMenu(CExtPopupMenuWnd* pPopup);
    virtual CExtCmdIcon* GetIconPtr();
    virtual CWnd* GetCmdTargetWnd();
    virtual bool IsHorizontalBarLayout();
    virtual bool IsPaintRequired(CDC& dc);
    virtual void PaintParentChain(CDC& dc);
    virtual void PaintChildren(CDC& dc, bool bNoNested);
    virtual void PaintSimple(CDC& dc) { Paint(dc, false, false, false); }
    // As PaintSimple; the second argument is not used.
    virtual void PaintSimpleEx(CDC& dc, LPARAM lIgnored) { (void)lIgnored; PaintSimple(dc); }
    virtual void Paint(CDC& dc, bool bPaintParents = false, bool bPaintChildren = true,
                       bool bChildArg = false);
    virtual COLORREF GetBarPaintColor(CDC& dc);

    // ---- input ----
    virtual bool CanHoverTrackMenu();
    virtual CExtPopupMenuWnd* InstantiatePopupMenu();
    virtual UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation);
    virtual void OnHover(CPoint point, bool bEnter, bool& bSuppressTips);
    virtual void OnHovering(CPoint point, bool& bSuppressTips) { (void)point; (void)bSuppressTips; }
    virtual void OnClick(CPoint point, bool bDown);
    virtual bool OnRClick(CPoint point, bool bDown);
    virtual bool OnDblClick(CPoint point);
    virtual void OnDeliverCmd();
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI);
    virtual int OnHelpHitTest(CPoint point);
    virtual void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex);
    virtual void RedrawButton(bool bUpdateNow = false);
    virtual UINT GetTrackPopupFlags();
    virtual HCURSOR OnQueryCursor(CPoint point) { (void)point; return nullptr; }

    // ---- customization (CExtBarButtonCustomize.cpp) ----
    // The customize site of the bar, null without one.
    CExtCustomizeSite* GetCustomizeSite();
    virtual bool CanStartCustomizeDrag();
    virtual void SyncNodeHiddenFlag();
    virtual bool IsCustomizeActiveButton();
    virtual void SetCustomizeActiveButton();
    // Where a dragged node would land: -1 before this button, 1 after it, -2 onto it, 0 not
    // here. With bDragging the drop-down of a menu button opens as a drop target.
    virtual int OnCustomizeDragOver(CPoint point, CExtCustomizeCmdTreeNode* pNode, bool bDragging);
    virtual CExtCustomizeCmdTreeNode* GetCmdNode(bool bInitial = false);
    virtual void OnCustomizeUpdateProps(CExtCustomizeCmdTreeNode* pNode = nullptr);
    virtual void SetBasicCmdNode(CExtCustomizeCmdTreeNode* pNode);
    virtual void SetCustomizedCmdNode(CExtCustomizeCmdTreeNode* pNode);
    virtual CExtCustomizeCmdTreeNode* OnCustomizeCreateNode(CExtCustomizeSite* pSite,
                                                            CExtCustomizeCmdTreeNode* pParentNode);
    virtual bool IsCustomizeResizeHit(CPoint point) { (void)point; return false; }
    virtual bool OnSetCursor(CPoint point);

    // ---- key tips (CExtBarButtonCustomize.cpp) ----
    virtual CExtCustomizeCmdKeyTip* GetKeyTip();
    virtual CString GetKeyTipText(int nStartPos);
    virtual CWnd* GetKeyTipOwnerWnd();
    virtual CPoint GetKeyTipPosition();
    virtual CExtPopupKeyTipWnd* GetKeyTipWnd() { return m_pKeyTipWnd; }
    // Shows the key tip for what was typed so far (null: nothing), or hides it.
    virtual void KeyTipDisplay(bool bShow, const CExtCustomizeCmdKeyTip* pTyped = nullptr,
                               HDWP* pDefer = nullptr);
    virtual void KeyTipDisplayRecursive(bool bShow, const CExtCustomizeCmdKeyTip* pTyped,
                                        bool bSelf, HDWP* pDefer = nullptr);
    // A typed key: TRUE when it continues this button's tip (it is appended to the typed
    // keys); a completed tip invokes the button when allowed (bContinue: a menu opened).
    virtual bool KeyTipTranslate(UINT nKey, CExtCustomizeCmdKeyTip* pTyped, bool bAllowInvoke,
                                 bool& bContinue);
    virtual void KeyTipFilter(const CExtCustomizeCmdKeyTip* pTyped);
    virtual bool KeyTipInvokeAction(bool& bContinue);
    virtual void KeyTipShow(const CExtCustomizeCmdKeyTip* pTyped, HDWP* pDefer = nullptr)
    {
        KeyTipDisplay(true, pTyped, pDefer);
    }
    virtual void KeyTipHide() { KeyTipDisplay(false); }
    virtual bool IsKeyTipRowMember();
    virtual CRect GetKeyTipRowRect();

    // ---- ribbon hooks (CExtBarButtonCustomize.cpp) ----
    virtual bool IsRibbonPageButton();
    virtual CExtRibbonNode* GetRibbonNode(bool bInitial = false);
    virtual int RibbonGetSizeForLevel(int nLevel, bool& bFlag);
    virtual int RibbonGetCurrentLevel(int nLevel);
    virtual int RibbonGetFirstValue();
    virtual bool RibbonSetFirstValue(int nValue);
    virtual int RibbonGetSecondValue();
    virtual bool RibbonSetSecondValue(int nValue) { (void)nValue; return false; }
    virtual int RibbonGetDefaultLevel() { return 2; }
    virtual void RibbonGetLevelRange(int& nMin, int& nMax);
    // The size on a ribbon at a layout level (-1: the current one): 0 x 0 for an invisible
    // or hidden button, else the look's ribbon measurement of the button.
    virtual CSize RibbonCalcSize(CDC& dc, int nLevel);
    // The look's ribbon layout of the button; returns the argument it passes on.
    virtual LPARAM RibbonLayout(LPARAM lParamArg);
    // RibbonLayout of every visible, not hidden child button.
    virtual void RibbonLayoutChildren(LPARAM lParamArg);

    // ---- animation: the bar is the site of its buttons' hover and press animations ----
    // The look of a state to blend from or to: the bar's background, then the button over it.
    void OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind) override;
    // A button that has lost its site (or never had one) runs at its bar's; the children
    // are painted over the blended frame.
    bool PaintAnimationFrame(CDC& dc) override;
    // The look decides per button (the button asks about itself).
    CExtAnimationParameters* QueryAnimationParameters(int nKind) override;
    // A button at the top edge of a ribbon bar drawing into its frame's caption repaints
    // through the bar (the caption under it too); any other button invalidates its own
    // animation rectangle.
    void InvalidateAnimationRect() override;

    // ---- child buttons ----
    virtual bool IsAncestorOf(const CExtBarButton* pButton, bool bDirectOnly = false) const;
    virtual CExtBarButton* GetParentButton() const { return m_pParentButton; }
    virtual void SetParentButton(CExtBarButton* pButton) { m_pParentButton = pButton; }
    virtual int GetChildButtonCount() const { return static_cast<int>(m_arrChildButtons.size()); }
    virtual CExtBarButton* GetChildButton(int nIndex) const;
    virtual bool SetChildButton(int nIndex, CExtBarButton* pButton);
    virtual void InsertChildButton(int nIndex, CExtBarButton* pButton);
    virtual int RemoveChildButtons(int nIndex, int nCount = 1, bool bDelete = true);
    virtual int FindChildButton(const CExtBarButton* pButton) const;
    void AppendChildButton(CExtBarButton* pButton) { InsertChildButton(-1, pButton); }

    // ---- paint-record values ----
    virtual CRect GetOuterMargins(bool bHorz) const { (void)bHorz; return CRect(1, 1, 1, 1); }
    virtual int GetIconAlignment(bool bHorz) const { (void)bHorz; return m_nIconAlign < 0 ? 9 : m_nIconAlign; }
    virtual int GetTextAlignment(bool bHorz);
    virtual CRect GetTextMargins(bool bHorz) const;
    virtual CRect GetIconMargins(bool bHorz) const;
    virtual int GetTextWrapWidth(bool bHorz) const { (void)bHorz; return m_nTextWrapWidth; }
    void SetTextAlignment(int nAlign) { m_nTextAlign = nAlign; }
    void SetIconAlignment(int nAlign) { m_nIconAlign = nAlign; }
    void SetTextWrapWidth(int nWidth) { m_nTextWrapWidth = nWidth; }

    // ---- helpers ----
    static CExtToolControlBar* GetBarSafe(CExtBarButton* pButton)
    {
        return pButton != nullptr ? pButton->GetBar() : nullptr;
    }
    bool IsNotDisabled() const { return !IsDisabled(); }
    CExtCmdIcon* GetIconPtrSafe();
    // The command item of the effective id in the bar's profile; null without one.
    CExtCmdItem* FindCmdItem(bool bEffective = true);
    // The button's index in its bar, -1 when it is in none.
    int GetIndexInBar();

    // Paint-manager queries.
    CWnd* PmGetBar() const override;
    CObject* PmGetParentButton() const override { return m_pParentButton; }
    bool PmIsVisible() const override { return IsVisible(); }
    RECT PmGetButtonRect() const override { return m_rcButton; }
    bool PmIsBarCurrentButton() const override;
    bool PmIsBarMenuTrackingButton() const override;
    bool PmIsSeparator() const override { return IsSeparator(); }
    int PmGetDropDownWidth(bool bHorizontal) override;
    // The layout level the button stands at now (RibbonGetCurrentLevel), the one the ribbon
    // measure reads too, so a button measured large is painted large.
    int PmGetRibbonLayoutKind() const override;

protected:
    // Flag bits, see the constructor.
    void SetFlag2(BYTE nBit, bool bSet) { m_nFlags2 = bSet ? BYTE(m_nFlags2 | nBit) : BYTE(m_nFlags2 & ~nBit); }
    // The style change both SetStyle and ModifyStyle run.
    void ApplyStyle(UINT nNewStyle);
    // Captures the button's present look for an animation of a kind (bStart: as the end
    // frame, which starts the run); nothing for a button that is not on screen.
    bool CaptureLook(bool bStart, int nKind);
    // In customize mode the button whose node the customize site is acting on is framed.
    void PaintCustomizeHighlight(CDC& dc);
    bool IsRightToLeftBar();
    // Opens a prepared popup menu for this button from its bar: the button becomes the bar's
    // menu button and the tracked button; a menu that cannot be opened ends all tracking.
    void TrackBarMenu(CExtPopupMenuWnd* pPopup, UINT nFlags, CPoint ptScreen,
                      const CRect& rcScreen, bool bDeepReceiver);
    // The start of a button's own drop-down pop-up (a colour or undo/redo list): none in
    // customize mode, for a disabled button or while this button's menu is open; other
    // tracking ends and a floating bar's frame comes to the front. False when no pop-up may
    // open; bSavedTracking keeps the menu-tracking switch, which the caller restores once its
    // pop-up is prepared.
    bool BeginOwnPopup(bool& bSavedTracking);
    // Opens a prepared own pop-up at the button (point in bar client coordinates).
    void TrackOwnPopup(CExtPopupMenuWnd* pPopup, CPoint point, bool bSelectAny, bool bForceNoAnimation);

public:
    CExtToolControlBar* m_pBar;
    CExtBarButton* m_pParentButton;
    std::vector<CExtBarButton*> m_arrChildButtons;
    UINT m_nCmdID;
    UINT m_nEffectiveCmdID;
    UINT m_nStyle;
    CSize m_sizeLayout;
    CRect m_rcButton;
    BYTE m_nFlags1;
    BYTE m_nFlags2;
    BYTE m_nFlags3;
    int m_nTextAlign;
    int m_nIconAlign;
    CRect m_rcIconMargins;
    CRect m_rcTextMargins;
    int m_nTextWrapWidth;
    HWND m_hWndCtrl;
    HMENU m_hMenu;
    CExtCustomizeCmdTreeNode* m_pCmdNodeBasic = nullptr;       // not owned
    CExtCustomizeCmdTreeNode* m_pCmdNodeCustomized = nullptr;  // not owned
    CExtPopupKeyTipWnd* m_pKeyTipWnd = nullptr;                // owned

protected:
    // Destroys and deletes the key-tip window.
    void DestroyKeyTipWnd();
};
