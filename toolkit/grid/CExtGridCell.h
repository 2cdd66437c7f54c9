// CExtGridCell: the root of every grid cell: two style words, the owning data provider, an icon
// and a font index and one spare word, and the value core of the cell's virtual interface (value
// access, comparison, cloning onto an allocator, persistence). The painting, measuring, input,
// in-place editing, popup-list and property-layer operations follow the value core in the
// virtual table, in that order, as the cell classes are built.
#pragma once

#include <framework/framework.h>

#include <new>
#include <objidl.h>

class CExtCmdIcon;
class CExtContentExpandWnd;
class CExtGridBaseWnd;
class CExtGridCell;
class CExtGridDataProvider;
class CExtGridWnd;
class GridCellRangeArray;
class CExtPopupInplaceListBox;
class CExtPopupListBoxMenuWnd;
class CExtPopupMenuTipWnd;
class CToolTipCtrl;
struct CExtGridHitTestRecord;

// The record of one cell popup list being tracked: built by whoever opens the list (the keys,
// the drop-down button), handed to TrackPopupListBox and to every list hook. While it exists it
// is the current record of the process.
struct CExtGridCellPopupTrack
{
    // Flag bits: an item was chosen; the width from the items; the height from the items; the
    // width at least the cell's; at most the cell's (both: exactly the cell's width).
    enum : BYTE
    {
        CHOSEN = 0x01,
        WIDTH_FROM_ITEMS = 0x02,
        HEIGHT_FROM_ITEMS = 0x04,
        WIDTH_AT_LEAST_CELL = 0x08,
        WIDTH_AT_MOST_CELL = 0x10,
    };

    CExtGridCellPopupTrack(CExtGridCell& cell, CExtGridBaseWnd& wndGrid, INT nKind, const RECT& rcCellExtra,
                           const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                           INT nColType, INT nRowType, DWORD dwListBoxStyles = 0x50200160);
    ~CExtGridCellPopupTrack();
    CExtGridCellPopupTrack(const CExtGridCellPopupTrack&) = delete;
    CExtGridCellPopupTrack& operator=(const CExtGridCellPopupTrack&) = delete;

    CExtGridCell& m_cell;
    CExtGridBaseWnd& m_wndGrid;
    INT m_nKind;
    RECT m_rcCellExtra; // the whole rectangle beside the cell's
    RECT m_rcCell;      // grid client coordinates: the popup's place and the cell width
    LONG m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo;
    INT m_nColType, m_nRowType;
    DWORD m_dwListBoxStyles;
    BYTE m_nFlags = WIDTH_FROM_ITEMS | HEIGHT_FROM_ITEMS | WIDTH_AT_LEAST_CELL;
    INT m_nItemChosen = -1;
    INT m_nItemSelChange = -1;
    INT m_nItemInitial = -1;

    static CExtGridCellPopupTrack* g_pCurrent;
};

// Memory for cells and cell data from an IMalloc: with bThrow a null result, a null IMalloc or a
// zero count raise the framework's memory exception.
void* AllocOnIMalloc(SIZE_T nSize, IMalloc* pMalloc, bool bThrow);

class CExtGridCell : public CObject
{
    DECLARE_SERIAL(CExtGridCell)
public:
    explicit CExtGridCell(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCell() override;

    // 1. Object and value core.
    void Serialize(CArchive& ar) override;
    virtual DWORD AuxDataGet() const;
    virtual DWORD AuxDataSet(DWORD dwAuxData);
    virtual DWORD GetStyle() const;
    virtual DWORD ModifyStyle(DWORD dwStyleAdd, DWORD dwStyleRemove = 0);
    virtual DWORD GetStyleEx() const;
    virtual DWORD ModifyStyleEx(DWORD dwStyleExAdd, DWORD dwStyleExRemove = 0);
    virtual bool IsTextInputAllowed() const;
    virtual CExtGridDataProvider* DataProviderGet() const;
    virtual CExtGridDataProvider* DataProviderSet(CExtGridDataProvider* pDataProvider);
    virtual bool IsUndefined() const;
    virtual bool IsValueSuppressed() const;
    virtual bool IsEmpty() const;
    virtual void Empty();
    virtual void Reset();
    virtual void Assign(const CExtGridCell& other);
    // The sort's entry point: the providers pass the flags 6, the style masks 0xB0000 and 0x80
    // and 0 last; the base hands the other cell and the masks to CompareEx.
    virtual int Compare(DWORD dwCompareFlags, const CExtGridCell& other, DWORD dwStyleMask = 0,
                        DWORD dwStyleExMask = 0, DWORD dwReserved = 0) const;
    virtual int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const;
    virtual int CompareStyles(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const;
    virtual void TextGet(CString& strText) const;
    virtual void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false);
    virtual void TextSetLiteral(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false);
    // A pasted text: by default set with the data type free to change.
    virtual void TextPaste(LPCSTR lpszText) { TextSet(lpszText, true); }
    virtual void VariantGet(VARIANT* pVariant) const;
    virtual LPCSTR TextBufferGet() const;
    virtual CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const;

    // 2. Painting, measuring the text, hit testing and the mouse.
    // Area flags: 0x1 top, 0x2 bottom, 0x4 left, 0x8 right outer area, 0x100 any outer area,
    // 0x200 the data area. Paint flags: 0x1 hover column, 0x2 hover row, 0x4/0x8 column/row
    // holds a selected cell, 0x10/0x20 focus column/row, 0x40 the grid has the focus,
    // 0x80/0x100 column/row of the tracked outer cell, 0x200 raised button face, 0x1C00 plain
    // output (0x400/0x800 with the plain-output colours), 0x2000 no buttons, 0x4000 no sort
    // arrow, 0x8000 no focus arrow, 0x10000/0x20000 no ellipsis/drop-down glyph.
    // Button types: 0 ellipsis, 1 drop-down, 2 spin up, 3 spin down.
    enum : DWORD
    {
        PAINT_PLAIN_OUTPUT = 0x1C00,
    };

    // Every part rectangle of a cell, empty when the part is absent, and the focus arrow's
    // glyph (-1 none).
    struct PART_RECTS
    {
        RECT m_rcContent;
        RECT m_rcText;
        RECT m_rcFocusArrow;
        RECT m_rcIcon;
        RECT m_rcCheck;
        RECT m_rcSortArrow;
        RECT m_rcSpinUp;
        RECT m_rcSpinDown;
        RECT m_rcDropDown;
        RECT m_rcEllipsis;
        INT m_nFocusGlyph;
    };
    // The sizes the layout places.
    struct PART_SIZES
    {
        SIZE m_szFocusArrow;
        SIZE m_szIcon;
        SIZE m_szCheck;
        SIZE m_szSortArrow;
        INT m_nSpinWidth;
        INT m_nDropDownWidth;
        INT m_nEllipsisWidth;
    };

    // The background; true when it is done (the window paints its default otherwise).
    virtual bool PaintBackground(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                 LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                 const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                 DWORD dwHelperPaintFlags) const;
    // Every part: focus arrow, icon, check mark, buttons, sort arrow, text, content area.
    virtual void Paint(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                       LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                       const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    virtual void PaintText(const RECT& rcCellText, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                           LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                           DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // The rest of the cell beside its parts; the base draws nothing there.
    virtual void PaintContentArea(const RECT& rcContent, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                  LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                  DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // The font the cell is drawn in: the provider's font of the cell's font index; bMustDelete
    // tells whether the caller owns the font.
    virtual HFONT QueryFont(CWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                            INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bMustDelete,
                            DWORD dwHelperPaintFlags = 0) const;
    // Width and height of the cell text; never lower than the sample string.
    virtual CSize MeasureTextSize(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                  LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                  const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags) const;
    virtual void PaintSortArrow(const RECT& rcSortArrow, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    virtual void PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered, bool bFocused,
                             bool bEnabled, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                             LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                             const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                             DWORD dwHelperPaintFlags) const;
    virtual void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc,
                           LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                           INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                           DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    virtual void PaintCheckBox(const RECT& rcCheck, bool bPressed, bool bHovered, bool bEnabled,
                               CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                               LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                               const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                               DWORD dwHelperPaintFlags) const;
    // 0 x 0 without a check mark.
    virtual CSize MeasureCheckBox(bool bPressed, bool bHovered, bool bEnabled, CExtGridBaseWnd& wnd, CDC& dc,
                                  LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // Divides parts.m_rcContent (the cell rectangle on entry) into the part rectangles.
    virtual void CalcLayout(DWORD dwStyle, DWORD dwStyleEx, PART_RECTS& parts, const PART_SIZES& sizes,
                            CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                            LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                            DWORD dwHelperPaintFlags) const;
    virtual CRect QueryContentMargins(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                      DWORD dwHelperPaintFlags) const;
    virtual CRect QueryTextMargins(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                   DWORD dwHelperPaintFlags) const;
    virtual CSize MeasureSortArrow(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                   DWORD dwHelperPaintFlags) const;
    virtual CSize MeasureFocusArrow(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                    LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                    DWORD dwHelperPaintFlags) const;
    virtual INT MeasureButtonWidth(INT nButtonType, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                   DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // The 1-based column number in an outer row, the row number in an outer column.
    virtual void QueryAutoNumberText(CString& strText, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     DWORD dwAreaFlags) const;
    virtual bool IsExtStyle100Set() const;
    // -1: keep the DC's text colour / let the window paint its default background.
    virtual COLORREF OnQueryTextColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                      DWORD dwHelperPaintFlags) const;
    virtual COLORREF OnQueryBackColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                      DWORD dwHelperPaintFlags) const;
    virtual UINT QueryDrawTextFlags(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                    INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags,
                                    bool bIncludeHorizontalFlags = true, bool bIncludeVerticalFlags = true,
                                    bool bIncludeOtherFlags = true) const;
    virtual UINT QueryDrawTextFlagsEx(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                      INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags,
                                      bool bIncludeHorizontalFlags = true, bool bIncludeVerticalFlags = true,
                                      bool bIncludeOtherFlags = true) const;
    virtual void AdjustMeasureTextFlags(UINT& nFlags, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                        LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags) const;
    // Adds the bit of the part under the record's point and that part's rectangle.
    virtual void HitTest(CExtGridBaseWnd& wnd, CExtGridHitTestRecord& htInfo, bool bReserved = false) const;
    virtual void OnHoverChanged(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, bool bEntering,
                                bool bLeaving);
    // Button 1 left, 2 right, 4 middle; kind 0 release, 1 press, 2 double click, 3 plain press.
    // Whether this header cell refuses sorting by its column (row); the grid's CanSort* ask it.
    virtual bool SortRefusalQuery() const { return false; }
    virtual bool OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton, INT nClickKind,
                         UINT nKeyFlags);
    // State 0 clear, 1 checked, 2 indeterminate (check boxes only).
    virtual void SetCheckFromUser(INT nState, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType, const RECT& rcCellExtra, const RECT& rcCell);
    virtual bool QueryButtonInfo(INT nButtonType, CExtGridBaseWnd* pWnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, bool* pbEnabled = nullptr, bool* pbPressed = nullptr,
                                 bool* pbStayPressed = nullptr, UINT* pnRepeatInterval = nullptr) const;
    virtual void OnButtonRepeat(CExtGridBaseWnd& wnd, INT nButtonType, bool bInside, ULONG nRepeatCount,
                                const RECT& rcButton, const RECT& rcCellExtra, const RECT& rcCell, LONG nColNo,
                                LONG nRowNo, INT nColType, INT nRowType);
    virtual void OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                               LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                               INT nRowType);
    // The style word before the change.
    virtual DWORD SetButtonPressed(INT nButtonType, bool bPressed);

    // 3. Input, tips and in-place editing.
    // Value stepping: false (the value cells step).
    virtual bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                         INT nRowType);
    virtual bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                         INT nRowType);
    virtual bool OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    virtual bool OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    virtual bool OnSetCursor(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo);
    // Keys on the focused cell (nFlags as the key message's bits 16-31); true: handled.
    // Alt+Down opens the drop-down list, Alt+Up on a cell with a drop-down button is eaten.
    virtual bool OnSysKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags);
    // F4 opens the list or presses the ellipsis, typed characters start the in-place editor
    // with them, a released Space (Enter on a cell without in-place editing) flips the check.
    virtual bool OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags);
    // The tips: the text into the tip window (not shown), into the tool-tip control, and the
    // cell's own tip text shown over the hit rectangle.
    virtual bool OnInitTipWnd(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                              CExtPopupMenuTipWnd& wndTip);
    virtual bool OnInitToolTip(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                               CToolTipCtrl& wndToolTip, UINT_PTR nToolNo, const RECT& rcTool);
    virtual bool OnShowTipWnd(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo);
    // The content-expand window over a cell too small for its text: placed over the text grown
    // by 2 (and the extra width to the right and bottom, kept on the work area) and activated;
    // false when the cell holds no value, an editor is open, the hit is not on the text, or the
    // text already shows whole.
    virtual bool OnInitExpandWnd(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                 CExtContentExpandWnd& wndContentExpand, INT nExtraWidth);
    // Paints the expanded text into the hit record's cell rectangle (in the DC's coordinates):
    // a shadow of the given size to its right and bottom, the background, a one-pixel frame
    // and the text inside by 2.
    virtual bool OnPaintExpandedContent(CDC& dc, CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                        CExtContentExpandWnd& wndContentExpand, INT nShadowSize);
    // The in-place editor: its rectangle, the default single-line edit, the creation (null for a
    // suppressed cell or one without in-place editing), its messages and how it looks.
    virtual void OnInplaceControlAdjustRect(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType, RECT& rcEditor);
    virtual HWND CreateInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                   const RECT& rcCell, const RECT& rcEditor);
    virtual HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                        LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                        const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    virtual bool OnInplaceControlWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                            HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                            const RECT& rcEditor);
    // Whether the Delete key may edit the text in the cell's editor; true in the base.
    virtual bool DeleteKeyAllowed() const;
    // Called while the grid's editing loop finds no message, with counts 0, 1, 2, ... as long
    // as it answers true; the base answers false.
    virtual bool OnInplaceControlIdle(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nIdleCount);
    // True swallows the message: a lone Alt key unless it belongs to an Alt+keypad entry.
    virtual bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                     LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                     LONG nRowNo, INT nColType, INT nRowType,
                                                     const RECT& rcCellExtra, const RECT& rcCell,
                                                     const RECT& rcEditor);
    virtual void OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, bool& bReadOnly, bool& bSecond,
                                                 COLORREF& clrBack, COLORREF& clrText);
    // The tip over the cell: its text; nothing over a button.
    virtual void GetToolTipText(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                CString& strToolTipText) const;
    // Get stores 0 and answers false: only header cells keep a parameter.
    virtual bool ParameterAccess(LONGLONG* pValue, bool bGet);
    // Type below 0 minimum, 0 current, above 0 maximum; false without extents.
    virtual bool ExtentAccess(INT* pValue, bool bGet, INT nType);
    virtual bool ExtraSpaceAccess(INT* pValue, bool bGet, bool bAfter);
    virtual INT IconIndexGet() const;
    virtual INT IconIndexSet(INT nIconIndex);
    virtual INT FontIndexGet() const;
    virtual INT FontIndexSet(INT nFontIndex);
    // The provider's font of the font index; null without provider or index.
    virtual HFONT FontGet() const;
    // The provider's icon of the icon index; null without provider or index in its list.
    virtual CExtCmdIcon* IconGet() const;
    // (0, 0) without an icon or for an empty one.
    virtual CSize IconSizeGet() const;
    virtual bool IsInplaceEditAutoSize() const;
    // Value changes made in an editor: applied, they become the cell's text. A text editor asks
    // with the text it started with, the text last agreed to and the new text (which the cell may
    // change before it agrees); bFinishing is set when the editing ends with applying.
    virtual bool OnInplaceControlTextChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                              INT nColType, INT nRowType, LPCSTR lpszTextInitial,
                                              LPCSTR lpszTextOld, CString& strTextNew, bool bFinishing);
    virtual bool OnInplaceControlDateTimeChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                  INT nColType, INT nRowType, const COleDateTime& dtOld,
                                                  const COleDateTime& dtNew);
    virtual bool OnInplaceControlDurationChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                  INT nColType, INT nRowType, const COleDateTimeSpan& spanOld,
                                                  const COleDateTimeSpan& spanNew);
    virtual bool OnInplaceControlHotKeyChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                INT nColType, INT nRowType, DWORD dwHotKeyOld, DWORD dwHotKeyNew);
    virtual bool OnInplaceControlSliderChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                INT nColType, INT nRowType, INT nPosOld, INT nPosNew);
    virtual bool OnInplaceControlIPAddressChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                   INT nColType, INT nRowType, DWORD dwAddressOld,
                                                   DWORD dwAddressNew);
    virtual void OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, LPCSTR lpszText, bool bApply);
    // Applied, the date-time becomes the text the platform formats for the user's locale.
    virtual void OnInplaceControlDateTimeChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, const COleDateTime& dt, bool bApply);
    // A duration in days; stored as whole seconds rounded half away from zero.
    virtual void OnInplaceControlDurationChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, double lfDays, bool bApply);
    // A hot key: the virtual key in the low word, the accelerator's flag byte (FVIRTKEY, FSHIFT,
    // FCONTROL, FALT) in bits 16-23; applied, it becomes the key's accelerator text.
    virtual void OnInplaceControlHotKeyChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                               INT nColType, INT nRowType, DWORD dwHotKey, bool bApply);
    virtual void OnInplaceControlSliderChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                               INT nColType, INT nRowType, INT nPos, bool bApply);
    virtual void OnInplaceControlIPAddressChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                  LONG nRowNo, INT nColType, INT nRowType, DWORD dwAddress,
                                                  bool bApply);
    // Empty for undefined, suppressed or empty cells.
    virtual void TextGetForEdit(CString& strText) const;
    virtual CHAR PasswordCharGet() const;
    // Whether typed text may start in-place editing; a cell may rewrite the text the editor
    // starts with.
    virtual bool IsInitialTextValid(CString& strText) const;
    // S_OK, or E_INVALIDARG for a null text.
    virtual HRESULT CheckTextInput(LPCSTR lpszText) const;
    virtual bool OnQueryReserved(void* p1, void* p2);
    // The popup list of a drop-down cell: tracked modally; true when an item was chosen and
    // OnPopupListBoxClosed answered true, or when the grid or the cell went away meanwhile.
    virtual bool TrackPopupListBox(CExtGridCellPopupTrack& track);
    virtual bool OnPopupListBoxClosed(CExtGridCellPopupTrack& track);
    virtual CSize OnPopupListBoxQueryItemExtraSpace(CExtGridCellPopupTrack& track, LONG nItemNo);
    virtual CSize OnPopupListBoxQueryMinSize(CExtGridCellPopupTrack& track, CExtPopupListBoxMenuWnd* pPopup);
    virtual CSize OnPopupListBoxQueryMaxSize(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track);
    virtual CSize OnPopupListBoxCalcSize(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track);
    virtual bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track);
    virtual bool OnPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track);
    virtual bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track);
    virtual bool OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track);
    virtual bool OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track);
    virtual bool OnPopupListBoxItemClick(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track);
    virtual bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                        LPDRAWITEMSTRUCT pDIS);
    virtual bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                           LPMEASUREITEMSTRUCT pMIS);
    // Outer (header) cells: true takes the action over from the grid.
    virtual bool OnOuterPressTrackStart(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, INT nButton,
                                        UINT nKeyFlags);
    virtual void OnOuterPressTrackStateChanged(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                               INT nButton, UINT nKeyFlags, bool bInside);
    virtual bool OnOuterPressTrackEnd(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, INT nButton,
                                      UINT nKeyFlags, bool bClicked, bool bDragStarted);
    virtual bool OnOuterDragStart(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, INT nButton,
                                  UINT nKeyFlags);
    // The drop of a dragged outer cell on another outer position (asked of the dragged cell, then
    // of the cell there): a non-zero low byte takes the drop over.
    virtual DWORD OnOuterSeriesMove(CExtGridBaseWnd& wnd, bool bSource, const CExtGridHitTestRecord& htDragged,
                                    const CExtGridHitTestRecord& htDrop);
    // The drop of a dragged outer cell outside the grid: true takes it over (false here).
    virtual bool OnOutsideDrop(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo);
    virtual bool OnOuterSortRequest(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo);
    virtual bool IsPrintExcluded() const;
    // The extended style before the change.
    virtual DWORD PrintExcludedSet(bool bExclude);

    // 4. Property layers: the defaults store nothing (the layer templates store).
    virtual COLORREF TextColorSet(INT nIndex, COLORREF clr);
    virtual COLORREF TextColorGet(INT nIndex) const;
    virtual COLORREF BkColorSet(INT nIndex, COLORREF clr);
    virtual COLORREF BkColorGet(INT nIndex) const;
    virtual void ResetColors(bool bText = true, bool bBack = true);
    virtual void AssignColors(const CExtGridCell& other, bool bText = true, bool bBack = true);
    virtual int CompareColors(const CExtGridCell& other, bool bText = true, bool bBack = true) const;
    virtual void SerializeColors(CArchive& ar, bool bText = true, bool bBack = true);
    virtual LPCSTR TipTextGet() const;
    virtual void TipTextSet(LPCSTR lpszTipText);
    // Spans are (columns, rows).
    virtual CSize JoinSet(CSize sizeJoin);
    virtual CSize JoinGet() const;
    virtual void JoinReset();
    virtual void JoinAssign(const CExtGridCell& other);
    virtual int JoinCompare(const CExtGridCell& other) const;
    virtual void JoinSerialize(CArchive& ar);
    virtual CSize JoinGetAt(CSize& sizeJoin, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const;
    // Each font attribute has the same three operations: Set marks it set with a value, Get
    // answers whether it is set (and its value), Reset marks it unset.
#define EXT_GRID_CELL_FONT_ATTRIBUTE(Name, Type)                                                          \
    virtual void Font##Name##Set(Type value);                                                             \
    virtual bool Font##Name##Get(Type& value) const;                                                      \
    virtual void Font##Name##Reset();
    EXT_GRID_CELL_FONT_ATTRIBUTE(Height, LONG)
    EXT_GRID_CELL_FONT_ATTRIBUTE(Width, LONG)
    EXT_GRID_CELL_FONT_ATTRIBUTE(Weight, LONG)
    EXT_GRID_CELL_FONT_ATTRIBUTE(Italic, bool)
    EXT_GRID_CELL_FONT_ATTRIBUTE(Underline, bool)
    EXT_GRID_CELL_FONT_ATTRIBUTE(StrikeOut, bool)
    EXT_GRID_CELL_FONT_ATTRIBUTE(CharSet, BYTE)
    EXT_GRID_CELL_FONT_ATTRIBUTE(Quality, BYTE)
#undef EXT_GRID_CELL_FONT_ATTRIBUTE
    virtual void FontFaceNameSet(LPCSTR lpszFaceName);
    virtual bool FontFaceNameGet(CString& strFaceName) const;
    virtual void FontFaceNameReset();

    // 5. Measuring and range commands.
    virtual CSize MeasureSizeSimple(CExtGridBaseWnd* pWnd, CDC& dc) const;
    virtual CSize MeasureSizeAt(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const;
    virtual CSize MeasureSizeForWindowDC(CExtGridBaseWnd* pWnd, CDC& dc, DWORD dwHelperPaintFlags) const;
    // The preferred size of the whole cell; the window (or null) supplies extents, font and
    // button rules.
    virtual CSize MeasureCellSize(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                  LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  DWORD dwHelperPaintFlags) const;
    virtual INT MeasureCellExtent(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                  LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bHorizontal) const;
    // The larger check-box size of the checked and the clear state; a screen DC without dc.
    virtual CSize MeasureCheckGlyph(CDC* pDC, CWnd* pWnd) const;
    virtual bool OnRangeCommand(UINT nCode, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, LPARAM lParam1 = 0,
                                LPARAM lParam2 = 0, LPARAM lParam3 = 0);
    virtual void OnRangeCommandDone(UINT nCode, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                    const RECT& rcSource, const RECT& rcTarget, LRESULT* pResult);
    // After a copy, cut, paste or drop: the copied cell (its clone) or the stored one hears the
    // command code, its position, the ranges the cells came from and went to and the offset
    // between them. Nothing by default.
    virtual void CommandAfter(UINT nCode, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                              const GridCellRangeArray& arrSource, const GridCellRangeArray& arrTarget,
                              SIZE szOffset);

    // Measures the cell on the window's client DC, or on a screen DC without a window handle.
    CSize MeasureSizeForWindow(CExtGridBaseWnd* pWnd, DWORD dwHelperPaintFlags = 0) const;
    // The button is shown and enabled.
    bool IsButtonEnabled(INT nButtonType, CExtGridBaseWnd* pWnd, LONG nColNo, LONG nRowNo, INT nColType,
                         INT nRowType) const;
    // The check-mark paint state 0-11 (clear/checked/indeterminate by normal, pressed, hovered,
    // disabled); an undefined value is drawn indeterminate.
    INT CheckStateGet(bool bPressed, bool bHovered, bool bEnabled) const;
    // The sizes and the layout Paint and HitTest share.
    void PartsCompute(PART_RECTS& parts, const RECT& rcCell, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                      LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                      DWORD dwHelperPaintFlags) const;
    // The start of a cell's painting: false when nothing of the cell is painted (an empty or
    // hidden cell rectangle, a window's paint hook that painted the cell, or a suppressed value),
    // else true with the parts laid out.
    bool PaintPartsLaidOut(PART_RECTS& parts, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                           LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                           DWORD dwHelperPaintFlags) const;
    // The icon and the check mark of laid-out parts: straight onto the DC for plain output or
    // when the part fits inside the cell, else through a memory DC clipped to it.
    void PaintIconAndCheck(const PART_RECTS& parts, bool bHovered, CExtGridBaseWnd& wnd, CDC& dc,
                           LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                           INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                           DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // The sample string whose height is the least height of a text line.
    static LPCSTR MeasureSampleString();

    // What the grid reads of the layers through their access operations: extents by kind and
    // the header's sizing weight.
    bool ExtentGet(INT& nExtent, INT nType = 0) const;
    bool ExtentSet(INT nExtent, INT nType = 0);
    bool ParamGet(LONGLONG& nValue) const;
    bool ParamSet(LONGLONG nValue);

    void InitDefaults();

    // Cells on an allocator: the destructor without freeing, then FreeOnIMalloc.
    static void DestroyAndFree(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow = false);
    // Frees when the allocator answers that it made the memory; otherwise, with bThrow, the
    // framework's memory exception.
    static void FreeOnIMalloc(void* pMemory, IMalloc* pMalloc, bool bThrow = false);

    // The cell whose popup (list, menu or picker) is being tracked; a cell clears it when it goes.
    static CExtGridCell* g_pTrackedCell;

    // The grid window with a data provider behind a cell's window, or null for a bare grid base.
    static CExtGridWnd* GridWndOf(CExtGridBaseWnd& wnd);
    // The cell rectangle and the whole rectangle of a cell (of its merged range): through the
    // grid window when there is one.
    static bool GridCellRectsGet(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                 RECT& rcCell, RECT& rcCellExtra);
    // Area flags of a cell by its column and row types.
    static DWORD AreaFlagsFromCellTypes(INT nColType, INT nRowType);
    // A click on a data cell of a grid with a selection mode moves the focus to the cell and
    // selects it, its row or its column.
    static void CellClickFocusAndSelect(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    // The header-sort part of OnClick: true when the click was a sort request to the grid.
    bool OnHeaderClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nKeyFlags);

    // The schema check of a loading cell: a cell read as an object must carry schema 1, else
    // the archive's bad-schema exception.
    static void SerializeSchemaCheck(CArchive& ar);
    // A loaded value outside its range: the archive's bad-index exception.
    static void ThrowBadIndex(CArchive& ar);

    // The shape of every concrete cell's Clone: with an allocator the new cell lives there and
    // keeps the source's provider; without one it comes from the class factory (no provider).
    template <class TCell>
    static TCell* CloneCellT(const TCell& source, IMalloc* pMalloc)
    {
        TCell* pNew = nullptr;
        if (pMalloc != nullptr)
        {
            void* pMemory = AllocOnIMalloc(sizeof(TCell), pMalloc, false);
            if (pMemory == nullptr)
                return nullptr;
            try
            {
                pNew = ::new (pMemory) TCell(source.DataProviderGet());
            }
            catch (...)
            {
                FreeOnIMalloc(pMemory, pMalloc, false);
                throw;
            }
            pNew->Assign(source);
            return pNew;
        }
        try
        {
            CObject* pObject = source.GetRuntimeClass()->CreateObject();
            if (pObject == nullptr)
                return nullptr;
            pNew = static_cast<TCell*>(pObject);
            pNew->Assign(source);
        }
        catch (CException* e)
        {
            e->Delete();
            return nullptr;
        }
        catch (...)
        {
            return nullptr;
        }
        return pNew;
    }

    // The shape of Clone for the layer templates, which are not registered: without an
    // allocator the new cell comes from the heap and still keeps the source's provider.
    template <class TCell>
    static TCell* CloneLayerT(const TCell& source, IMalloc* pMalloc)
    {
        if (pMalloc != nullptr)
            return CloneCellT(source, pMalloc);
        TCell* pNew = nullptr;
        try
        {
            pNew = new TCell(source.DataProviderGet());
            pNew->Assign(source);
        }
        catch (CException* e)
        {
            e->Delete();
            delete pNew;
            return nullptr;
        }
        catch (...)
        {
            delete pNew;
            return nullptr;
        }
        return pNew;
    }

protected:
    CExtGridDataProvider* m_pDataProvider;
    DWORD m_dwStyle;
    DWORD m_dwStyleEx;
    INT m_nIconIndex;
    INT m_nFontIndex;
    DWORD m_dwAuxData;
};

// VARIANT release, copy, comparison and storage. 64-bit integers are released and copied by
// value; the comparison takes a fast path of its own and otherwise the system's VarCmp.
HRESULT ExtVariantClear(VARIANT* pVariant);
HRESULT ExtVariantCopy(VARIANT* pDest, const VARIANT* pSrc);
// 0 less, 1 equal, 2 greater, 3 null, or a failure code; with bNullAsEqual null and failure
// count as equal.
HRESULT ExtVarCmp(const VARIANT* pLeft, const VARIANT* pRight, LCID lcid, ULONG dwFlags, bool bNullAsEqual);
// -1, 0 or 1.
int ExtVariantCompare(const VARIANT* pLeft, const VARIANT* pRight, LCID lcid = LOCALE_USER_DEFAULT,
                      ULONG dwFlags = 0);
// Stores a value into a stream or loads it from one; with pFixedType the type is not stored
// and is taken from there on loading. Loading accepts the sized scalars, VT_EMPTY, VT_BSTR,
// VT_DECIMAL and null objects (a null class id) only, and leaves VT_EMPTY when it fails.
HRESULT ExtVariantStreamExchange(VARIANT* pVariant, IStream* pStream, bool bStore, const VARTYPE* pFixedType);
HRESULT ExtVariantStreamExchange(VARIANT* pVariant, IStream* pStream, bool bStore);
HRESULT ExtVariantSerialize(VARIANT* pVariant, CArchive& ar);
