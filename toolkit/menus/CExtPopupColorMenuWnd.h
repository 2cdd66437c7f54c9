// CExtPopupColorMenuWnd: a popup menu whose body is a grid of colour cells, with an optional
// "Default Color" button above the grid and a "Custom Color ..." button below it. It is
// tracked, placed, animated and closed like any popup menu and reports the colour through
// its registered messages and the caller's result variable.
#pragma once

#include <framework/framework.h>
#include "CExtPopupMenuWnd.h"

#include <vector>

class CExtPopupColorMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupColorMenuWnd)
public:
    CExtPopupColorMenuWnd();
    ~CExtPopupColorMenuWnd() override;
    static UINT g_nMsgNotifyColorChanged;
    static UINT g_nMsgNotifyColorChangedFinally;
    static UINT g_nMsgNotifyCustColor;

    // The tip kind of the cell tips and the tear-off tip (6: a rectangle under the cursor).
    static int g_nColorMenuTipKind;

    // One colour cell: the string id of its localised name, its colour and its English name.
    class COLORREF_TABLE_ENTRY
    {
    public:
        COLORREF_TABLE_ENTRY(UINT nStrID = 0, COLORREF clrValue = 0, LPCTSTR strName = nullptr);
        COLORREF_TABLE_ENTRY(const COLORREF_TABLE_ENTRY& other) = default;
        COLORREF_TABLE_ENTRY& operator=(const COLORREF_TABLE_ENTRY& other) = default;
        virtual ~COLORREF_TABLE_ENTRY();
        // The name from the string resource of the id, else the English name.
        virtual CString GetName() const;
        CString GetDisplayName() const { return GetName(); }

        UINT m_nStrID;
        COLORREF m_clrValue;
        CString m_strName;
    };
    // The 40 cells of the colour menu (8 columns x 5 rows) and the 16 of the small menu,
    // in display order.
    static COLORREF_TABLE_ENTRY g_colors[40];
    static COLORREF_TABLE_ENTRY g_colorsSmall[16];

    // Cell indices of the two buttons.
    enum { IDX_DEFAULT_BUTTON = -101, IDX_CUSTOM_BUTTON = -102 };
    // The values a choice of the two buttons ends the menu with.
    enum : UINT { RESULT_CUSTOM = static_cast<UINT>(-2), RESULT_DEFAULT = static_cast<UINT>(-3) };

    virtual SIZE GetCellSize() const;
    virtual SIZE GetCellSpacing() const;
    virtual int GetColorCount() const;
    virtual int GetColumnCount() const;
    virtual void SetColumnCount(int nColumns);
    virtual SIZE GetGridSize() const;   // cx columns, cy rows
    virtual COLORREF_TABLE_ENTRY* GetEntry(int nIndex) const;
    virtual COLORREF GetEntryColor(int nIndex) const;
    virtual CString GetEntryName(int nIndex) const;
    virtual int NavigateGrid(int nIndex, UINT nVirtKey) const;
    virtual void RemoveAllColors();

    void AddColor(const COLORREF_TABLE_ENTRY& entry);
    void ResetColors();
    int FindColor(COLORREF clr) const;
    RECT GetCellRect(int nIndex) const;
    int HitTestCell(POINT ptClient) const;

    int GetColorSelection() const { return m_nColorSelection; }
    int GetInitialIndex() const { return m_nInitialIndex; }
    const RECT& GetDefaultButtonRect() const { return m_rcDefaultButton; }
    const RECT& GetCustomButtonRect() const { return m_rcCustomButton; }
    bool IsDefaultButtonShown() const { return (m_nButtonFlags & 0x01) != 0; }
    bool IsCustomButtonShown() const { return (m_nButtonFlags & 0x02) != 0; }
    void ShowDefaultButton(bool bShow) { m_nButtonFlags = static_cast<BYTE>(bShow ? m_nButtonFlags | 0x01 : m_nButtonFlags & ~0x01); }
    void ShowCustomButton(bool bShow) { m_nButtonFlags = static_cast<BYTE>(bShow ? m_nButtonFlags | 0x02 : m_nButtonFlags & ~0x02); }

    // The menu's overrides.
    using CExtPopupMenuWnd::HitTestItem;
    int HitTestItem(const POINT* pPtClient, bool* pbOnPart1, bool* pbOnArrow) const override;
    bool IsAllItemsHidden() const override { return false; }
    bool CanTakeInputFocus() const override;
    int GetItemTipKind() const override;
    SIZE CalcWindowSize() override;
    bool TrackLevel(UINT nTrackFlags, int x, int y, const RECT* pRectExclude, LPVOID pCookie,
                    LPVOID pPaintCallback, bool bCookieIsObject) override;
    bool OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn) override;
    bool OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn) override;
    bool OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn) override;
    bool OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn) override;

    HWND m_hWndNotifyColorTarget;   // null: the command receiver
    LPARAM m_lParamCookie;
    COLORREF* m_pClrResult;         // the chosen colour, written when the choice is final
    COLORREF m_clrDefault;
    COLORREF m_clrInitial;          // the current colour; its cell starts selected
    CString m_sBtnTextDefault;
    CString m_sBtnTextCustom;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The frame, the two buttons with their separators and the cells.
    void PaintMenu(CDC& dc) override;
    // Posts the live (or, with bFinal, the final) notification of the selection.
    void NotifyColor(bool bFinal);
    // Writes the chosen value for the caller and ends the menu without a command.
    void EndWithValue(UINT nValue);
    bool ChooseSelection(bool bByKeyboard);
    int GetButtonHeight(HDC hDC, const CString& sText, int& nWidth) const;
    HWND GetNotifyTarget() const;

    BYTE m_nButtonFlags;
    RECT m_rcDefaultButton, m_rcCustomButton;
    int m_nColorSelection;
    int m_nInitialIndex;
    int m_nColumns;
    std::vector<COLORREF_TABLE_ENTRY*> m_arrColors;
    SIZE m_sizeCell;
    SIZE m_sizeSpacing;
    BYTE m_nNotifyGuard;
};
