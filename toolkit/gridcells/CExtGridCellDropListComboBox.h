// CExtGridCellDropListComboBox: a combo-box cell without an in-place editor; a left click on the
// cell opens the item list as the drop-down button would.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellComboBox.h"

class CExtGridCellDropListComboBox : public CExtGridCellComboBox
{
    DECLARE_SERIAL(CExtGridCellDropListComboBox)
public:
    explicit CExtGridCellDropListComboBox(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellDropListComboBox() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    bool OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton, INT nClickKind,
                 UINT nKeyFlags) override;
};
