// CExtGridCellInplaceSlider: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellVariant.h"

class CExtGridCellInplaceSlider : public CExtGridCellVariant
{
    DECLARE_SERIAL(CExtGridCellInplaceSlider)
public:
    explicit CExtGridCellInplaceSlider(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellInplaceSlider() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
