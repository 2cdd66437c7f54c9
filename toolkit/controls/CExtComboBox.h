// CExtComboBoxBase and CExtComboBox: the toolkit's themed combo boxes over the system combo
// box. The system control keeps its items, edit child and drop-down list; the toolkit paints
// the frame and drop button through the paint manager, tracks hover and focus, themes the
// edit child (CExtComboEditCtrlHook), keeps a record per item (enabled flag and cells in
// columns), skips disabled items from the keyboard and can tell the parent of programmatic
// selection changes.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include <map>
#include <vector>

#include "CExtEdit.h"
#include "ExtAnimation.h"
#include "ExtHookSpy.h"
#include "ExtPaintManager.h"

class CExtComboBoxBase;

// The themed edit inside a simple or drop-down combo: colours from the combo, its context
// menu switch, and the clipboard commands reported to the combo's completion.
class CExtComboEditCtrlHook : public CExtEditBase
{
    DECLARE_DYNCREATE(CExtComboEditCtrlHook)
public:
    CExtComboEditCtrlHook();
    ~CExtComboEditCtrlHook() override;

    COLORREF GetBkColor() const override;
    COLORREF GetTextColor() const override;
    virtual CExtComboBoxBase* GetComboBox() const;

    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CExtComboBoxBase : public CComboBox, public CExtAnimationSingleton,
                         public CExtPmOwnBackgroundQuery, public CExtHookSpy
{
    DECLARE_DYNCREATE(CExtComboBoxBase)
public:
    // Combo flags.
    enum e_combo_flags_t
    {
        COMBO_AUTOCOMPLETE = 0x01,
        COMBO_AUTOCOMPLETE_CASE = 0x02,
        COMBO_FILTER_POPUP = 0x04,
        COMBO_EDIT_MENU = 0x08,          // the edit child's context menu and edit commands
        COMBO_NOTIFY_SELECTION = 0x10,   // programmatic selection changes notify the parent
        COMBO_HOOKS_SET_UP = 0x20,
        COMBO_LAST_KEY_COMPLETES = 0x40,
    };

    // One record per list item: enabled flag and cells laid out in columns.
    struct LB_ITEM
    {
        struct CELL
        {
            COLORREF m_clrText = COLORREF(-1);
            COLORREF m_clrBack = COLORREF(-1);
            CString m_strText;
        };
        DWORD m_dwFlags = 0x01;          // bit 0: enabled
        std::vector<CELL*> m_arrCells;

        LB_ITEM() = default;
        ~LB_ITEM();
        LB_ITEM(const LB_ITEM&) = delete;
        LB_ITEM& operator=(const LB_ITEM&) = delete;

        int InsertCell(LPCTSTR strText, int nIndex = -1);
        CELL* GetCell(int nIndex) const;
        int GetCellCount() const { return static_cast<int>(m_arrCells.size()); }
        bool IsEnabled() const { return (m_dwFlags & 0x01) != 0; }
        void Enable(bool bEnable) { m_dwFlags = bEnable ? (m_dwFlags | 0x01) : (m_dwFlags & ~DWORD(0x01)); }
    };

    CExtComboBoxBase();
    ~CExtComboBoxBase() override;

    // ---- own operations ----
    virtual void PaintComboFrame(bool bPushed, bool bHover, CDC* pDC);
    virtual CWnd* CreatePopupListBox();
    virtual CWnd* HookPopupListBox(HWND hWndList);
    virtual bool SetupHooks();
    virtual CWnd* GetSharedTipWnd();
    virtual void ShowSharedTip(CWnd* pTipWnd, const RECT& rc);
    virtual int GetTipMaxWidth(LPCTSTR strText);
    virtual CExtComboEditCtrlHook* HookEditChild();
    virtual CExtComboEditCtrlHook* GetEditHook();
    virtual HFONT GetWindowFontOrDefault();
    virtual COLORREF GetBkColor() const;
    virtual COLORREF GetTextColor() const;
    virtual SIZE GetItemMargins(int nItem);
    virtual SIZE GetCellSpacing();
    virtual int GetColumnWidth(int nColumn);
    virtual void DrawLbItem(CDC& dc, const RECT& rcItem, SIZE sizeMargins, UINT nItemState,
                            LB_ITEM* pItem);
    virtual void MeasureLbItem(LPMEASUREITEMSTRUCT lpMIS);
    virtual bool OnPopupListBoxPreMessage(LRESULT& lResult, UINT message, WPARAM wParam,
                                          LPARAM lParam);
    virtual void OnPopupListBoxPostMessage(LRESULT lResult, UINT message, WPARAM wParam,
                                           LPARAM lParam);
    // ---- filter popup ----
    virtual CWnd* GetFilterPopup();
    // True when a shown popup was hidden.
    virtual bool HideFilterPopup();
    virtual void FillFilterPopup(LPCTSTR strText);
    virtual void CommitFilterSelection();
    virtual void OnFilterSelChange();
    virtual void SelectFromFilterPopup(bool bCommit);
    virtual SIZE GetFilterPopupMinSize();
    virtual SIZE GetFilterPopupMaxSize();
    // The hiding rules of the filter popup, for every keyboard message and every message
    // sent to a window procedure of the thread while the popup is shown.
    virtual bool PreviewHookedMessage(const MSG& msg);
    void OnEditUpdate();
    void ShowFilterPopup(LPCTSTR strText);
    bool OnSpyKey(MSG* pMSG) override;
    bool OnSpyCallWndProc(MSG* pMSG) override;

    // ---- colours (-1: the theme's) ----
    void SetBkColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    COLORREF PmGetOwnBackground() const override { return GetBkColor(); }

    // ---- flags ----
    BYTE GetComboFlags() const { return m_nComboFlags; }
    void SetComboFlags(BYTE nFlags) { m_nComboFlags = nFlags; }

    // ---- tooltip ----
    void SetTooltipText(LPCTSTR strText, bool bActivate = true);
    void ActivateTooltip(bool bActivate = true);
    void EnsureTooltipCtrl();
    CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }
    int m_nTipStyle;

    bool IsCursorOverWindow() const;
    bool IsFocusInside() const;

    // ---- item records ----
    LB_ITEM* GetLbItem(int nIndex) const;
    int GetLbItemCount() const { return static_cast<int>(m_arrLbItems.size()); }
    int LbItemInsert(LPCTSTR strText, int nIndex = -1);
    bool LbItemRemove(int nIndex);
    void LbItemRemoveAll();
    bool IsItemEnabled(int nIndex) const;
    // Width per column: 0 hides a column, other widths are drawn at least 25 wide.
    void SetColumnWidth(int nColumn, int nWidth) { m_mapColumnWidths[nColumn] = nWidth; }
    int LookupColumnWidth(int nColumn) const;

    // ---- MFC operations ----
    BOOL PreTranslateMessage(MSG* pMsg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override;

    // ---- animation site ----
    HWND GetSiteWindow() override { return m_hWnd; }

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    // Tells the parent a notification code as a WM_COMMAND from this combo.
    void NotifyParent(UINT nCode);
    void ResetAnimation();
    // Gives the items that exist without a record (added before subclassing) their records.
    void SyncRecords();
    // The keyboard selection of a closed list; true when the key was taken.
    bool HandleClosedListKey(UINT nVirtKey);
    bool IsOwnerDrawn() const;
    bool HasDrawableItems() const;
    HFONT ItemFont();

    BYTE m_nComboFlags;
    CExtComboEditCtrlHook m_wndEditHook;
    HWND m_hWndPopupList;
    CWnd* m_pPopupListWnd;
    CString m_strPrevText;
    COLORREF m_clrBackground;
    COLORREF m_clrBrush;
    CBrush m_brushBackground;
    COLORREF m_clrText;
    CToolTipCtrl m_wndToolTip;
    std::map<long, long> m_mapColumnWidths;
    std::vector<LB_ITEM*> m_arrLbItems;
    CString m_strToolTipText;
    BYTE m_nToolTipFlags;
    CWnd* m_pFilterPopup;
    int m_nFilterPopupWidth;
    int m_nFilterPopupHeight;

    // The completion request posted after each change of the edit text.
    void OnAutoComplete(bool bComplete);
    void DeleteFilterPopup();
};

class CExtComboBox : public CExtComboBoxBase
{
    DECLARE_DYNCREATE(CExtComboBox)
public:
    CExtComboBox();
    ~CExtComboBox() override;

    void PaintComboFrame(bool bPushed, bool bHover, CDC* pDC) override;
    CExtAnimationParameters* QueryAnimationParameters(int nKind) override;
    BYTE GetMouseFlags() const { return m_nMouseFlags; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnHoverTimer();
    // The inherited background of a simple combo, or colour 1000.
    void PaintSimpleBackground(CDC& dc, const RECT& rcClient);

    BYTE m_nMouseFlags;              // bit 0 left button pressed on the combo, bit 1 hover painted
    int m_nLastPaintedState;
};
