// CExtGridCellHotKey: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellHotKey : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellHotKey)
public:
    explicit CExtGridCellHotKey(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellHotKey() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
