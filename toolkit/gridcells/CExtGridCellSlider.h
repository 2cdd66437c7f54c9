// CExtGridCellSlider: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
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
};
