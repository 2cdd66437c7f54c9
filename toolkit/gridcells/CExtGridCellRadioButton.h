// CExtGridCellRadioButton: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellRadioButton : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellRadioButton)
public:
    explicit CExtGridCellRadioButton(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellRadioButton() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
