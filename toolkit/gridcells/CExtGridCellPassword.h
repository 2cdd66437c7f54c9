// CExtGridCellPassword: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellPassword : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellPassword)
public:
    explicit CExtGridCellPassword(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPassword() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
