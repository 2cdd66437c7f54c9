// CExtGridCellCheckListComboBox: a combo cell whose items are ticked in its drop-down list, any
// number of them. The ticks are its value: its text joins the ticked items' texts with the
// locale's list separator and a blank, and setting a text ticks the items it names. An item's
// parameter is its tick (1 or more ticked).
#pragma once

#include <framework/framework.h>
#include "CExtGridCellComboBox.h"

class CExtGridCellCheckListComboBox : public CExtGridCellComboBox
{
    DECLARE_SERIAL(CExtGridCellCheckListComboBox)
public:
    explicit CExtGridCellCheckListComboBox(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellCheckListComboBox() override;

    // The locale's list separator (at most 3 characters), ";" when it gives none.
    virtual void ListSeparatorGet(CString& strSeparator) const;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Empty for a suppressed, undefined or empty cell; else the ticked items in item order.
    void TextGet(CString& strText) const override;
    // Unticks all, then ticks each item the text names between separators (blanks at both ends
    // of a piece ignored, letter case too); the text itself is not kept.
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    // The keyboard search and the steps leave the item they make current the only ticked one
    // (loading and copies keep the stored ticks).
    bool CurSelChoose(INT nIndex) override;
    // The cell's own icon, not the current item's.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                   const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    CSize IconSizeGet() const override;
    // The entries without a selected one.
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    // The list's end: the window hears of the change; no choice is recorded.
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    bool OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    bool OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    // A click flips the selected entry's tick; the list stays open.
    bool OnPopupListBoxItemClick(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                LPDRAWITEMSTRUCT pDIS) override;
    bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                   LPMEASUREITEMSTRUCT pMIS) override;

private:
    // The window hears that the user changed the cell.
    void ChangeReport(CExtGridCellPopupTrack& track);
};
