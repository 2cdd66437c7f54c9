// CExtGridCellIPAddress: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellIPAddress : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellIPAddress)
public:
    explicit CExtGridCellIPAddress(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellIPAddress() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
