// CExtGridCellFontFaceName: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellComboBox.h"

class CExtGridCellFontFaceName : public CExtGridCellComboBox
{
    DECLARE_SERIAL(CExtGridCellFontFaceName)
public:
    explicit CExtGridCellFontFaceName(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFontFaceName() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
