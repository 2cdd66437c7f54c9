// CExtGridCellButton: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellButton : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellButton)
public:
    explicit CExtGridCellButton(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellButton() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
