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
    // Applied, the position becomes the value.
    void OnInplaceControlSliderChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                       INT nColType, INT nRowType, INT nPos, bool bApply) override;

    LONG m_nLineSize = 1;
    LONG m_nPageSize = 20;
    LONG m_nMin = 0;
    LONG m_nMax = 100;
};
