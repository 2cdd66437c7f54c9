// CExtGridCellHeaderFilter: a header cell carrying a filter over the data beside it: eight text
// conditions and a list of the values that stay visible. The grid window applies the filter
// through CExtGridFilterCellAccess. The cell's drop-down button opens the filter menu: sort
// commands, the clear command, the text conditions as fields and the tickable value list; each
// change is reported to the grid window at once.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellHeader.h"

#include <CExtPopupMenuWnd.h>

#include <ExtGridFilterCell.h>

class CExtGridCellHeaderFilter : public CExtGridCellHeader, public CExtGridFilterCellAccess
{
    DECLARE_SERIAL(CExtGridCellHeaderFilter)
public:
    // Filter flags.
    enum : BYTE
    {
        FILTER_VALUES_FROM_DATA = 0x01, // the value list is collected from the grid each time
        FILTER_SHOW_ALL = 0x02,         // the value list filters nothing
        FILTER_SORT_COMMANDS = 0x04,
        FILTER_TEXT = 0x08,             // the text conditions take part
        FILTER_VALUES = 0x10,           // the value list takes part
    };
    // The text conditions, in their order.
    enum ECondition
    {
        EQUAL,
        NOT_EQUAL,
        BEGINS,
        NOT_BEGINS,
        CONTAINS,
        NOT_CONTAINS,
        ENDS,
        NOT_ENDS,
        CONDITION_COUNT
    };

    explicit CExtGridCellHeaderFilter(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellHeaderFilter() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void Assign(const CExtGridCell& other) override;
    // Against another filter cell: the conditions, the ticked values, the known values, then the
    // header's comparison.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // The header cell's data, then the filter's.
    void Serialize(CArchive& ar) override;

    virtual bool IsValueFilteredOut(LPCSTR lpszText) const;
    virtual bool TextConditionsReject(LPCSTR lpszText) const;
    virtual bool ValueListRejects(LPCSTR lpszText) const;
    virtual bool IsFilterMenuEnabled() const;

    bool IsFilterActive() const override;
    void FilterReset() override;
    bool IsCellFilteredOut(const CExtGridCell& cellData) const override;
    void FilterSerialize(CArchive& ar) override;
    CExtArray<CString>& FilterKnownValuesGet() override { return m_arrKnownValues; }

    // ---- the filter button and menu (CExtGridCellHeaderFilterMenu.cpp). The menu's commands
    // are the numbers of their texts.
    enum : UINT
    {
        ID_SORT_ASCENDING = 30600,
        ID_SORT_DESCENDING = 30601,
        ID_CLEAR_FILTER = 30602,
        ID_TEXT_FILTERS = 30603,
        ID_VALUE_FILTERS = 30604,
        ID_SHOW_ALL = 30605,
        ID_CONDITION_FIRST = 30607, // the eight conditions, in their order
        ID_EMPTY_CAPTION = 30615,
    };
    // The menu text of a number, the built-in English text when the resource is missing.
    static CString FilterMenuText(UINT nID);
    // "%s" of a text: the header's caption, "Cell value" when it is empty.
    CString FilterMenuCaptionText(UINT nID) const;

    INT MeasureButtonWidth(INT nButtonType, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                           DWORD dwHelperPaintFlags) const override;
    void CalcLayout(DWORD dwStyle, DWORD dwStyleEx, PART_RECTS& parts, const PART_SIZES& sizes, CExtGridBaseWnd& wnd,
                    CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                    INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // The drop-down button is the filter button: kind 4 while the filter is active, else 5.
    void PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered, bool bFocused,
                     bool bEnabled, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                     const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                     DWORD dwHelperPaintFlags) const override;
    INT MeasureCellExtent(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                          LONG nRowNo, INT nColType, INT nRowType, bool bHorizontal) const override;
    // Opens the filter menu at the filter button and runs its sort or clear command afterwards.
    bool TrackPopupListBox(CExtGridCellPopupTrack& track) override;
    CSize OnPopupListBoxQueryMinSize(CExtGridCellPopupTrack& track, CExtPopupListBoxMenuWnd* pPopup) override;
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    bool OnPopupListBoxItemClick(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                LPDRAWITEMSTRUCT pDIS) override;
    bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                   LPMEASUREITEMSTRUCT pMIS) override;

    // The text fields of the conditions: keys (not handled here), each change (a changed text is
    // taken at once) and the final text (taken only when not ignored).
    virtual bool OnTextFilterEditKey(CExtPopupMenuWnd::MENUITEMDATA& item, const MSG& msg);
    virtual bool OnTextFilterEditVerify(CExtPopupMenuWnd::MENUITEMDATA& item, LPCTSTR strOld, LPCTSTR strNew);
    virtual void OnTextFilterEditResult(CExtPopupMenuWnd::MENUITEMDATA& item, LPCTSTR strText, bool bIgnore);
    // The tick of a value list entry (entry 0 is "(Show All)").
    virtual bool ValueCheckGet(INT nEntry, CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track);
    virtual void ValueCheckSet(INT nEntry, bool bTick, CExtPopupInplaceListBox& wndListBox,
                               CExtGridCellPopupTrack& track);
    virtual bool FilterMenuBuild(CExtPopupMenuWnd& menu, CExtGridCellPopupTrack& track);
    // The tracking record of the open filter menu (null while none is open).
    static CExtGridCellPopupTrack* g_pFilterMenuTrack;

    CString m_arrConditions[CONDITION_COUNT];
    CExtArray<CString> m_arrTickedValues;
    CExtArray<CString> m_arrKnownValues;
    BYTE m_nFilterFlags = 0x1F;
    INT m_nTextFieldWidth = 100;
};
