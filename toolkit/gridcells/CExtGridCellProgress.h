// CExtGridCellProgress: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellProgress : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellProgress)
public:
    explicit CExtGridCellProgress(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellProgress() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
