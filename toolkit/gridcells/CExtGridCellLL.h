// CExtGridCellLL: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellLL : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellLL)
public:
    explicit CExtGridCellLL(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellLL() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
