// CExtGridCellStringMasked: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellStringMasked : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellStringMasked)
public:
    explicit CExtGridCellStringMasked(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellStringMasked() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
