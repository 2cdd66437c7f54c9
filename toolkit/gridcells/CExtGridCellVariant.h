// CExtGridCellVariant: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellVariant : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellVariant)
public:
    explicit CExtGridCellVariant(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellVariant() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
