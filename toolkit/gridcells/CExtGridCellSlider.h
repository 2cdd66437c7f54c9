// CExtGridCellSlider: a 32-bit position (a VT_I4 value) with the range, line size and page size
// of a trackbar; edited in place by a slider.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellVariant.h"

class CExtGridCellSlider : public CExtGridCellVariant
{
    DECLARE_SERIAL(CExtGridCellSlider)
public:
    explicit CExtGridCellSlider(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellSlider() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The variant cell's part, then line size, page size, minimum, maximum.
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    // A trackbar over the cell with its range, line size, page size and position (0 for an
    // undefined or empty cell); none for a suppressed, read-only or not editable cell.
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    // Applied, the position becomes the value.
    void OnInplaceControlSliderChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                       INT nColType, INT nRowType, INT nPos, bool bApply) override;

    LONG m_nLineSize = 1;
    LONG m_nPageSize = 20;
    LONG m_nMin = 0;
    LONG m_nMax = 100;
};
