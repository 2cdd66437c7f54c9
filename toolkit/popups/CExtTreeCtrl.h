// CExtTreeCtrl: the toolkit's tree view. The native tree keeps the hierarchy, the caret,
// scrolling and the expand state; every item carries a record of its own (colours, font
// flags, a selection bit so that several items can be selected, a disabled state, a check,
// radio or tri-state box, an icon from the control's icon list and an optional value part
// shown as text or as a progress bar and edited in place). The control paints every row
// itself through an off-screen DC and handles the mouse and the keyboard itself.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>
#include <framework/collections.h>

#include "ExtBitmap.h"
#include "ExtCmdIcon.h"
#include "ExtHookSpy.h"
#include "CExtContentExpandWnd.h"
#include "CExtEdit.h"
#include "CExtComboBox.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CExtTreeCtrl : public CTreeCtrl, public CExtHookSpy
{
    DECLARE_DYNCREATE(CExtTreeCtrl)
public:
    // Behaviour style bits (TreeGetStyle / TreeModifyStyle).
    enum : DWORD
    {
        TreeMultipleSelection = 0x80000000,       // several items may be selected
        TreeSelectDisabledItems = 0x40000000,     // disabled items may be selected
        TreeFocusDisabledItems = 0x20000000,      // disabled items may take the caret
        TreeSelectCollapsedItems = 0x10000000,    // Shift ranges run through collapsed branches
        TreeSelectToggleItems = 0x08000000,       // Ctrl+click and Ctrl+Space toggle one item
        TreeHoverDisabledItems = 0x04000000,      // hot tracking also for disabled items
        TreeDisableByParent = 0x02000000,         // an item is enabled only with all its ancestors
    };
    // Hover style bits (TreeGetStyleEx / TreeModifyStyleEx).
    enum : DWORD
    {
        TreeHoverExpandButtons = 0x80000000,
        TreeHoverCheckBoxes = 0x40000000,
        TreeHoverRadioBoxes = 0x20000000,
        TreeHoverHandOverDisabled = 0x04000000,
        TreeHoverAnyTracking = 0xE0000000,
    };
    // Box kinds, value kinds and box states of an item record.
    enum e_box_kind_t { BoxNone = 0, BoxRadio = 1, BoxCheck = 2, BoxTriState = 3 };
    enum e_value_kind_t
    {
        ValueText = 0, ValueEdit = 1, ValueDropDown = 2, ValueDropDownList = 3, ValueProgressThemed = 4,
        ValueProgressSegmented = 5, ValueProgressSmooth = 6, ValueProgressEndless = 7
    };
    enum { BoxUnchecked = 0, BoxChecked = 1, BoxIndeterminate = 2 };
    // Item part codes of TreeItemGetRect and the extra hit-test flags of the box and value.
    enum e_part_t { PartRow = 0, PartIndent, PartButton, PartBox, PartIcon, PartLabel, PartValue, PartRight };
    enum : UINT { HitBox = 0x80, HitValue = 0x100 };

    struct COMBOBOXITEMDATA_t
    {
        CString m_strText;
        DWORD m_dwItemData = 0;
        COMBOBOXITEMDATA_t() = default;
        COMBOBOXITEMDATA_t(LPCTSTR strText, DWORD dwItemData) : m_strText(strText), m_dwItemData(dwItemData) {}
        virtual ~COMBOBOXITEMDATA_t() = default;
    };

    struct TREEITEMINFO_t
    {
        COLORREF m_clrText, m_clrBackground, m_clrTextSelected, m_clrBackgroundSelected, m_clrTextDisabled,
            m_clrBackgroundDisabled, m_clrTextHover;
        BYTE m_nFlags;                  // FlagSelected .. FlagUnderline
        int m_eBoxKind;
        int m_eValueKind;
        int m_nBoxState;
        CString m_strRadioGroup;
        int m_nIconIndex;
        int m_nIconIndexExpanded;
        int m_nProgressMin, m_nProgressMax, m_nProgressPos;
        LPARAM m_lParam;
        int m_nValueWidth;
        int m_nDropDownHeight;
        CString m_strValueText;
        DWORD m_dwValueEditorStyles;
        DWORD m_dwLabelEditorStyles;
        std::vector<COMBOBOXITEMDATA_t*> m_arrComboItems;

        enum : BYTE { FlagSelected = 1, FlagDisabled = 2, FlagBold = 4, FlagItalic = 8, FlagUnderline = 16 };

        TREEITEMINFO_t();
        virtual ~TREEITEMINFO_t();
        TREEITEMINFO_t(const TREEITEMINFO_t&) = delete;
        TREEITEMINFO_t& operator=(const TREEITEMINFO_t&) = delete;

        bool Has(BYTE nFlag) const { return (m_nFlags & nFlag) != 0; }
        void Set(BYTE nFlag, bool bOn) { m_nFlags = static_cast<BYTE>(bOn ? (m_nFlags | nFlag) : (m_nFlags & ~nFlag)); }
        COMBOBOXITEMDATA_t* ComboItemGetAt(int nIndex) const;
        // Deletes nCount entries from nIndex (-1: all to the end); the number removed.
        int ComboItemRemove(int nIndex = 0, int nCount = -1);
    };

    // The label and value edit box.
    // Watches the thread's keys for an in-place editor.
    struct EditorKeyWatch : public CExtHookSpy
    {
        std::function<bool(MSG*)> m_fnKey;
        bool OnSpyKey(MSG* pMSG) override { return m_fnKey && pMSG != nullptr && m_fnKey(pMSG); }
    };

    class CInplaceEdit : public CExtEdit
    {
    public:
        explicit CInplaceEdit(bool bLabelMode);
        ~CInplaceEdit() override;
        bool IsLabelMode() const { return (m_nFlags & 1) != 0; }
        RECT m_rcCreated = {0, 0, 0, 0};   // at creation, in the tree's client coordinates

    protected:
        bool OnKey(MSG* pMSG);
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        void PreSubclassWindow() override;
        void PostNcDestroy() override;
        CExtTreeCtrl* Tree() const;
        void HandOver();
        void FitToText();
        EditorKeyWatch m_keyWatch;
        BYTE m_nFlags;                  // bit 0 label mode, bit 1 text handed over, bit 2 Escape
    };

    // The value combo box.
    class CInplaceComboBox : public CExtComboBox
    {
    public:
        CInplaceComboBox();
        ~CInplaceComboBox() override;
        RECT m_rcCreated = {0, 0, 0, 0};

    protected:
        bool OnKey(MSG* pMSG);
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        void PreSubclassWindow() override;
        void PostNcDestroy() override;
        CExtTreeCtrl* Tree() const;
        void HandOver();
        EditorKeyWatch m_keyWatch;
        BYTE m_nFlags = 0;              // bit 0 text handed over
    };

    CExtTreeCtrl();
    ~CExtTreeCtrl() override;

    // ---- virtual operations, in their fixed order ---------------------------------------
    virtual void TreeItemInfoRemoveBranch(HTREEITEM hItem);
    virtual void TreeItemInfoRemoveAll();
    virtual void TreeItemInfoRemove(HTREEITEM hItem);
    virtual void OnTreeItemInfoRemove(HTREEITEM hItem, TREEITEMINFO_t& info);
    virtual void OnTreeItemContextMenu(HTREEITEM hItem, int x, int y, UINT nHitFlags);
    virtual void OnPaintEntireTree(CDC& dc);
    virtual void OnPaintTreeItem(HTREEITEM hItem, CDC& dc, const RECT& rcRow, bool bFocused, bool bDisabled,
                                 bool bSelected, bool bCaret, bool bDropHighlight);
    virtual void OnPaintTreeItemLines(HTREEITEM hItem, CDC& dc, COLORREF clr, const RECT& rcIndent);
    virtual void OnPaintTreeItemButton(HTREEITEM hItem, CDC& dc, const RECT& rcButton, COLORREF clrBorder,
                                       COLORREF clrFill, COLORREF clrSign, COLORREF clrBehind);
    virtual void OnPaintTreeItemBackground(HTREEITEM hItem, CDC& dc, const RECT& rc, COLORREF clr);
    virtual void OnPaintTreeItemText(HTREEITEM hItem, CDC& dc, const RECT& rcLabel, COLORREF clr);
    virtual void OnPaintTreeItemInsertMark(HTREEITEM hItem, CDC& dc, bool bAfter, COLORREF clr,
                                           const RECT& rcRow, const RECT& rcLabel);
    virtual CFont* OnQueryItemFont(HTREEITEM hItem);
    virtual void OnPaintTreeItemCheckBox(HTREEITEM hItem, CDC& dc, const RECT& rcBox, bool bDisabled);
    virtual void OnPaintTreeItemRadioBox(HTREEITEM hItem, CDC& dc, const RECT& rcBox, bool bDisabled);
    virtual void OnPaintTreeItemIcon(HTREEITEM hItem, CDC& dc, CExtCmdIcon& icon, const RECT& rcIcon,
                                     bool bDisabled);
    virtual void OnPaintTreeItemValue(HTREEITEM hItem, CDC& dc, const RECT& rcValue, COLORREF clrText);
    virtual bool OnTreeMouseClick(HTREEITEM hItem, UINT nHitFlags, int nButton, int nAction, UINT nMouseKeys,
                                  int x, int y);
    virtual bool OnTreeItemDragStart(HTREEITEM hItem, UINT nHitFlags, int nButton, int nAction,
                                     UINT nMouseKeys, int x, int y);
    virtual void OnTreeMouseMove(UINT nFlags, int x, int y);
    virtual bool ExpandItem(HTREEITEM hItem, UINT nAction);
    virtual bool OnQueryItemEnabled(HTREEITEM hItem) const;
    virtual void OnTreeItemDelayedFocus(HTREEITEM hItem, bool bStart, bool bWithExpansion);
    virtual int OnQueryBoxWidth() const;
    virtual bool TreeItemCalcLayout(HTREEITEM hItem, RECT* pRow, RECT* pIndent, RECT* pButton, RECT* pBox,
                                    RECT* pIcon, RECT* pLabel, RECT* pValue, RECT* pRight);
    virtual int OnQueryItemLabelWidth(HTREEITEM hItem);
    virtual HTREEITEM TreeItemHitTest(CPoint pt, UINT& nHitFlags);
    virtual void RadioGroupUncheck(HTREEITEM hItem, LPCTSTR strGroup);
    virtual void OnIconListSync();
    virtual int IconGetCount() const;
    virtual void IconInsert(const CExtCmdIcon& icon, int nPos);
    virtual int IconRemove(int nPos, int nCount = 1);
    virtual CExtCmdIcon& IconGetAt(int nPos);
    virtual HWND OnInplaceControlCreate(HTREEITEM hItem, const RECT& rcValue);
    virtual void OnInplaceControlCancel();
    virtual void OnInplaceControlComplete(LPCTSTR strText, bool bLabelMode);
    virtual bool OnQueryWindowFocusedState() const;
    virtual bool OnQueryItemIsLeaf(HTREEITEM hItem) const;
    virtual BOOL DeleteChildItems(HTREEITEM hItem);
    virtual void OnHoverItemChanged(HTREEITEM hItemNew, UINT nHitNew, HTREEITEM hItemOld, UINT nHitOld);
    virtual void OnTreeItemSetCursor(HTREEITEM hItem, UINT nHitFlags);

    // ---- records ----------------------------------------------------------------------
    TREEITEMINFO_t* TreeItemInfoFind(HTREEITEM hItem);
    TREEITEMINFO_t& TreeItemInfoGet(HTREEITEM hItem);
    bool ItemExists(HTREEITEM hItem) const;
    bool IsItemSelected(HTREEITEM hItem) const;
    bool IsItemEnabled(HTREEITEM hItem) const;
    UINT GetItemExpandState(HTREEITEM hItem) const;
    size_t TreeItemInfoCount() const { return m_mapItems.size(); }

    // ---- navigation -------------------------------------------------------------------
    HTREEITEM NextVisibleItem(HTREEITEM hItem, bool bOnlyExpanded = true, bool bIncludeDisabled = true) const;
    HTREEITEM PrevVisibleItem(HTREEITEM hItem, bool bOnlyExpanded = true, bool bIncludeDisabled = true) const;
    HTREEITEM StepVisibleItems(HTREEITEM hItem, int nCount, int* pStepsMade = nullptr, bool bOnlyExpanded = true,
                               bool bIncludeDisabled = true) const;
    bool IsItemBefore(HTREEITEM hA, HTREEITEM hB, bool bOnlyExpanded = true) const;
    bool IsAncestorItem(HTREEITEM hAncestor, HTREEITEM hItem, int nMaxDepth = -1) const;
    HTREEITEM FindItemByText(HTREEITEM hStart, LPCTSTR strText, UINT nFirstRelation = TVGN_CHILD,
                             UINT nNextRelation = TVGN_NEXT) const;
    void GetFocusedItemPath(CList<HTREEITEM, HTREEITEM>& list) const;
    HTREEITEM LastExistingItemOfList(const CList<HTREEITEM, HTREEITEM>& list) const;
    HTREEITEM GetFocusedItem() const;
    void GetSelectedItemsList(CList<HTREEITEM, HTREEITEM>& list, HTREEITEM hParent = nullptr,
                              bool bRecurse = true, bool bDescendIntoSelected = true, bool bAddToTail = true) const;

    // ---- selection, focus, boxes -------------------------------------------------------
    void SetItemSelected(HTREEITEM hItem, bool bSelect = true, bool bToggle = false);
    void SelectRange(HTREEITEM hFrom, HTREEITEM hTo, bool bSelect = true, bool bOnlyExpanded = true,
                     bool bIncludeDisabled = false, bool bToggle = false);
    HTREEITEM FocusItem(HTREEITEM hItem, bool bSelect = true, bool bUnselectOthers = true, bool bAutoExpand = true);
    void RadioItemCheck(HTREEITEM hItem);
    // Changes the box of an enabled item as a click or Space does: check toggles, tri-state
    // cycles, radio is checked.
    void BoxStep(HTREEITEM hItem);
    bool TreeItemGetRect(HTREEITEM hItem, RECT& rc, int nPart);

    DWORD TreeGetStyle() const { return m_dwBehaviour; }
    void TreeModifyStyle(DWORD dwAdd, DWORD dwRemove = 0) { m_dwBehaviour = (m_dwBehaviour & ~dwRemove) | dwAdd; }
    DWORD TreeGetStyleEx() const { return m_dwHover; }
    void TreeModifyStyleEx(DWORD dwAdd, DWORD dwRemove = 0) { m_dwHover = (m_dwHover & ~dwRemove) | dwAdd; }

    HTREEITEM GetHotItem() const { return m_hItemHot; }
    UINT GetHotHitFlags() const { return m_nHotHitFlags; }
    HTREEITEM GetSelectionAnchor() const { return m_hItemAnchor; }
    HTREEITEM GetInsertMarkItem() const { return m_hItemInsertMark; }
    HTREEITEM GetEditedItem() const { return m_hItemEdited; }
    HWND GetEditorWindow() const { return m_hWndEditor; }
    CExtContentExpandWnd& GetContentExpandWnd() { return m_wndContentExpand; }
    static HTREEITEM GetPressedItem() { return g_hItemPressed; }
    static HTREEITEM GetEditCandidate() { return g_hItemEditCandidate; }

    static UINT g_nMsgTreeItemDelayedFocus;

    // Members with their defaults (plain data set by the owner of the tree).
    UINT m_nCheckHitMask = HitBox;
    int m_nLineStyle = 1;               // 1 dotted, 0 solid
    int m_nButtonShape = 0;             // 0 square, 1 circle, 2 bitmaps
    COLORREF m_clrButtonBorder = COLORREF(-1), m_clrButtonFill = COLORREF(-1), m_clrLines = COLORREF(-1),
             m_clrBackground = COLORREF(-1), m_clrProgressBorder = COLORREF(-1),
             m_clrProgressBackground = COLORREF(-1), m_clrProgressBar = COLORREF(-1);
    bool m_bReadOnlyLabels = false;
    int m_nBoxLeftMargin = 1, m_nBoxRightMargin = 1, m_nIconLeftMargin = 1, m_nIconRightMargin = 1,
        m_nLabelLeftMargin = 1, m_nValueLeftMargin = 1, m_nValueTextLeftMargin = 1, m_nValueTextRightMargin = 1;
    int m_nLabelTextLeftSpacing = 3, m_nLabelTextRightSpacing = 3;
    CExtBitmap m_bmpButtonExpanded, m_bmpButtonCollapsed, m_bmpButtonExpandedHot, m_bmpButtonCollapsedHot;
    HCURSOR m_hCursorHand = nullptr;
    UINT m_nDelayedFocusTimerID = 666, m_nDelayedFocusTime = 500, m_nClickToEditTimerID = 667;
    enum { ContentExpandTimerID = 13, ContentExpandTimerPeriod = 100 };

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    void BuildFonts();
    void DeleteFonts();
    void ClientRect(RECT& rc) const;
    COLORREF BackgroundColor() const;
    void InvalidateItemRow(HTREEITEM hItem);
    void DoPaint();
    void MouseDispatch(int nButton, int nAction, WPARAM wParam, LPARAM lParam, UINT message);
    bool OnKeyDownImpl(UINT nVirtKey, LPARAM lParam);
    void KeyMoveCaret(HTREEITEM hNew, bool bScroll);
    HTREEITEM ForgetItemState(HTREEITEM hItem);
    void SendDialogCommand(UINT nID);
    LRESULT SendItemNotify(UINT nCode, HTREEITEM hItem, UINT nMask, CPoint ptClient, UINT nAction = 0);
    HWND EditLabelImpl(HTREEITEM hItem);
    void UpdateContentExpand(CPoint ptClient);
    void OnCancelModeImpl();
    bool ItemRowVisible(HTREEITEM hItem, RECT* pRow);
    // The native tree's rectangle of an item (the label alone with bTextOnly).
    bool NativeItemRect(HTREEITEM hItem, RECT& rc, bool bTextOnly) const;
    void SelectionBitSet(HTREEITEM hItem, TREEITEMINFO_t& info, bool bSelected);
    void SelectionClearOthers(HTREEITEM hKeep, std::vector<HTREEITEM>* pChanged);

    CFont m_fonts[8];                    // normal, bold, italic, bold italic, then each underlined
    std::unordered_map<HTREEITEM, TREEITEMINFO_t*> m_mapItems;
    std::unordered_set<HTREEITEM> m_setSelected;
    int m_arrLastActions[3] = {0, 0, 0};
    CExtContentExpandWnd m_wndContentExpand;
    DWORD m_dwBehaviour = 0;
    DWORD m_dwHover = 0;
    HTREEITEM m_hItemAnchor = nullptr;
    HTREEITEM m_hItemInsertMark = nullptr;
    BYTE m_nStateFlags = 0;             // bit 0 mark after the item, bit 1 cancel mode running
    std::vector<CExtCmdIcon*> m_arrIcons;
    HTREEITEM m_hItemEdited = nullptr;
    HWND m_hWndEditor = nullptr;
    RECT m_rcEditorValue = {0, 0, 0, 0};   // the value part the open value editor covers
    HTREEITEM m_hItemHot = nullptr;
    UINT m_nHotHitFlags = 0;
    HTREEITEM m_hItemDelayedFocus = nullptr;
    // The drop target shown (TVGN_DROPHILITE): kept here, as the native tree takes no drop
    // target that is also its caret and keeps one it is told to clear while it has no caret.
    HTREEITEM m_hItemDropHilite = nullptr;

    static HTREEITEM g_hItemPressed;
    static HTREEITEM g_hItemEditCandidate;

    friend class CInplaceEdit;
    friend class CInplaceComboBox;
};
