// CExtGridCellCheckBox: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellCheckBox : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellCheckBox)
public:
    explicit CExtGridCellCheckBox(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellCheckBox() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
