// CExtGridCellComboBox: a string cell with a list of items (text, value, three images, indent,
// parameter, enabled flag, colours) shown in a popup list under the cell. Choosing an item makes
// its text the cell's text. A free cell keeps any text; in enumeration mode only item texts are
// accepted, typed text is refused and the arrow keys, the wheel, double-clicks and the first
// character step through the items.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

#include <ExtHashMap.h>

class CExtCmdIcon;

class CExtGridCellComboBox : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellComboBox)
public:
    struct ITEM_INFO
    {
        ITEM_INFO() = default;
        ITEM_INFO(const ITEM_INFO& other) = default;
        virtual ~ITEM_INFO() = default;

        CString m_strText;
        DWORD m_dwValue = 0;
        INT m_nImageIndex = -1;         // in the list when not selected
        INT m_nCellImageIndex = -1;     // in the cell while current
        INT m_nSelectedImageIndex = -1; // in the list when selected
        INT m_nIndent = 0;
        INT m_nParam = 0;
        BYTE m_nItemFlags = 0x1; // bit 0 enabled
        COLORREF m_clrText = COLORREF(-1);
        COLORREF m_clrBack = COLORREF(-1);

        bool IsEnabled() const { return (m_nItemFlags & 0x1) != 0; }
        void Enable(bool bEnable) { m_nItemFlags = (BYTE)(bEnable ? (m_nItemFlags | 1) : (m_nItemFlags & ~1)); }
    };

    // The items in list order; compares through the owning cell.
    class CComboItemsArray : public CExtArray<ITEM_INFO*>
    {
    public:
        CComboItemsArray() : CExtArray<ITEM_INFO*>(false, true) {}
        int ElementCompare(ITEM_INFO* const& a, ITEM_INFO* const& b) const override;
        void ElementSwap(ITEM_INFO*& a, ITEM_INFO*& b) override;
        CExtGridCellComboBox* m_pOwner = nullptr;
    };

    explicit CExtGridCellComboBox(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellComboBox() override;

    // Item operations; a bad index answers null, 0, -1 or false and changes nothing.
    INT ItemCountGet() const { return (INT)m_arrItems.GetSize(); }
    ITEM_INFO* GetItemInfo(INT nIndex) const;
    LPCSTR ItemTextGet(INT nIndex) const;
    DWORD ItemDataGet(INT nIndex) const;
    COLORREF ItemTextColorGet(INT nIndex) const;
    COLORREF ItemBkColorGet(INT nIndex) const;
    INT ItemParamGet(INT nIndex) const;
    bool ItemParamSet(INT nIndex, INT nParam);
    void ItemParamSetAll(INT nParam);
    // The items after nStart, cyclically, each once (-1 starts at item 0); -1 when none matches
    // or nStart is neither -1 nor valid.
    INT FindItemByText(LPCSTR lpszText, INT nStart = -1, bool bCaseSensitive = false) const;
    INT InsertString(LPCSTR lpszText, DWORD dwValue = 0, INT nPos = -1);
    INT AddString(LPCSTR lpszText, DWORD dwValue = 0) { return InsertString(lpszText, dwValue, -1); }
    void ResetContent();
    INT CurSelGet() const;
    bool CurSelSet(INT nIndex, bool bSetText = true);
    // An item made current by the keyboard search or a step: CurSelSet with the item's text.
    virtual bool CurSelChoose(INT nIndex);
    // Keeps a duplicate of the given list; the caller keeps its own.
    void ImageListSet(HIMAGELIST hImageList);
    HIMAGELIST ImageListGet() const { return m_hImageList; }
    bool EnumModeGet() const { return (m_nModeFlags & 0x1) != 0; }
    void EnumModeSet(bool bOn) { m_nModeFlags = (BYTE)(bOn ? (m_nModeFlags | 1) : (m_nModeFlags & ~1)); }

    virtual HFONT ItemFontCreate(CExtGridBaseWnd& wnd, INT nIndex) const;
    virtual void ItemIconsGet(INT nIndex, CExtCmdIcon& iconList, CExtCmdIcon& iconListSelected,
                              CExtCmdIcon& iconCell) const;
    virtual INT ItemIndentGet(INT nIndex) const;
    virtual INT ItemIndentUnitGet() const { return 10; }
    // The first difference decides: text, parameter, enabled (disabled first), background and
    // text colours, indent, the three images, value.
    virtual int CompareItems(const ITEM_INFO* pA, const ITEM_INFO* pB) const;
    virtual bool SortItems(bool bAscending = true);

    void Serialize(CArchive& ar) override;
    // Emptying also drops the current item, so storing, copying or cloning an emptied cell does
    // not bring the item back.
    void Empty() override;
    bool IsTextInputAllowed() const override { return !EnumModeGet(); }
    // In enumeration mode Delete in the editor is swallowed: the text stays an item's.
    bool DeleteKeyAllowed() const override { return !EnumModeGet(); }
    void Assign(const CExtGridCell& other) override;
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The current item's cell icon at the icon part's top-left corner in its own size, else the
    // base's icon.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                   const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    COLORREF OnQueryTextColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                              DWORD dwHelperPaintFlags) const override;
    COLORREF OnQueryBackColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                              DWORD dwHelperPaintFlags) const override;
    // Without items the drop-down button is disabled.
    bool QueryButtonInfo(INT nButtonType, CExtGridBaseWnd* pWnd, LONG nColNo, LONG nRowNo, INT nColType,
                         INT nRowType, bool* pbEnabled = nullptr, bool* pbPressed = nullptr,
                         bool* pbStayPressed = nullptr, UINT* pnRepeatInterval = nullptr) const override;
    bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    // The previous item (the last one when there is none before).
    bool OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // The next item (the first one after the last).
    bool OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // Where typing does not start the editor, a typed character jumps to the next enabled item
    // it begins.
    bool OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    CSize IconSizeGet() const override;
    bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor) override;
    void OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, LPCSTR lpszText, bool bApply) override;
    // In enumeration mode only an item's text (ignoring case).
    HRESULT CheckTextInput(LPCSTR lpszText) const override;
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                LPDRAWITEMSTRUCT pDIS) override;
    bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                   LPMEASUREITEMSTRUCT pMIS) override;

    // Whether a typed character takes part in a first-character search.
    static bool IsSearchCharacter(CHAR ch);

protected:
    // One entry per item: text, item data, enabled flag and colours.
    void PopupListEntriesAdd(CExtPopupInplaceListBox& wndListBox) const;
    // One entry of the drop-down list off screen: indent, icon, text in the item's font and
    // colours, a focus rectangle round a selected enabled entry. With check boxes, a box of the
    // item's tick (parameter 1 or more) comes first and every selected entry gets the rectangle.
    bool PopupEntryDraw(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track, LPDRAWITEMSTRUCT pDIS,
                        bool bCheckBoxes);
    // The size of one entry: its text in the item's font beside the larger list icon, with the
    // indent and the extra space.
    bool PopupEntryMeasure(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                           LPMEASUREITEMSTRUCT pMIS);
    // The check box at the content's left, vertically centred; the content then starts after it.
    void PopupEntryCheckBoxDraw(HDC hdc, CExtGridBaseWnd& wnd, RECT& rcContent, bool bTicked, bool bEnabled,
                                bool bSelected) const;
    void ItemsRelease();
    // Loads the stored image list; its header is checked before the platform reads the rest.
    static HIMAGELIST ImageListLoad(CArchive& ar);
    static void ImageListStore(CArchive& ar, HIMAGELIST hImageList);

    BYTE m_nModeFlags = 0;
    HIMAGELIST m_hImageList = nullptr;
    ITEM_INFO* m_pCurItem = nullptr;
    CComboItemsArray m_arrItems;
};
