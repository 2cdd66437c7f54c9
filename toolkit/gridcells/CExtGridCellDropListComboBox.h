// CExtGridCellDropListComboBox: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellComboBox.h"

class CExtGridCellDropListComboBox : public CExtGridCellComboBox
{
    DECLARE_SERIAL(CExtGridCellDropListComboBox)
public:
    explicit CExtGridCellDropListComboBox(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellDropListComboBox() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
