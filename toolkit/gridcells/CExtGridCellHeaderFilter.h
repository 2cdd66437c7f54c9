// CExtGridCellHeaderFilter: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellHeader.h"

class CExtGridCellHeaderFilter : public CExtGridCellHeader
{
    DECLARE_SERIAL(CExtGridCellHeaderFilter)
public:
    explicit CExtGridCellHeaderFilter(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellHeaderFilter() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
