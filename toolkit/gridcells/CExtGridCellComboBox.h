// CExtGridCellComboBox: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellComboBox : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellComboBox)
public:
    explicit CExtGridCellComboBox(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellComboBox() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
