// CExtGridCellBool: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellBool : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellBool)
public:
    explicit CExtGridCellBool(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellBool() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
