// CExtGridCellFile: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellFile : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellFile)
public:
    explicit CExtGridCellFile(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFile() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
