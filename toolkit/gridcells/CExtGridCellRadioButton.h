// CExtGridCellRadioButton: a string cell with a radio mark beside its text; checked is style
// bit 0x80000. It creates no in-place editor.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellRadioButton : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellRadioButton)
public:
    explicit CExtGridCellRadioButton(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellRadioButton() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // VT_UI4: 1 checked, 0 not.
    void VariantGet(VARIANT* pVariant) const override;
};
