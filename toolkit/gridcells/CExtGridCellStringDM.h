// CExtGridCellStringDM: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCell.h"

class CExtGridCellStringDM : public CExtGridCell
{
    DECLARE_SERIAL(CExtGridCellStringDM)
public:
    explicit CExtGridCellStringDM(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellStringDM() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
