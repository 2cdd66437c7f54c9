// CExtGridCellFolder: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellFolder : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellFolder)
public:
    explicit CExtGridCellFolder(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFolder() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
