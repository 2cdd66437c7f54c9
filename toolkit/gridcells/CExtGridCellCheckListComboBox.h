// CExtGridCellCheckListComboBox: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellComboBox.h"

class CExtGridCellCheckListComboBox : public CExtGridCellComboBox
{
    DECLARE_SERIAL(CExtGridCellCheckListComboBox)
public:
    explicit CExtGridCellCheckListComboBox(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellCheckListComboBox() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
