// CExtGridCellDuration: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellDuration : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellDuration)
public:
    explicit CExtGridCellDuration(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellDuration() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
