// CExtGridCellUpDownFontWeight: a font weight, 1 to 900, stepped with spin buttons or chosen from
// a drop-down list of the nine named weights ("700 - Bold"). Typed values outside 1..900 are
// refused.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellUpDown.h"

#include <vector>

class CExtGridCellUpDownFontWeight : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownFontWeight)
public:
    explicit CExtGridCellUpDownFontWeight(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellUpDownFontWeight() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    HRESULT CheckTextInput(LPCSTR lpszText) const override;
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    // The chosen weight becomes the value, as a committed edit.
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;

    virtual void ListValuesGet(std::vector<CString>& arrTexts, std::vector<INT>& arrValues) const;
};
