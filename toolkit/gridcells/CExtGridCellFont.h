// CExtGridCellFont: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellFont : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellFont)
public:
    explicit CExtGridCellFont(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFont() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
