// CExtGridCellHeader: the outer (header) cell: the data-memory string cell with extents, the
// sizing weight, colours, font attributes and a merged span; its text ends with an ellipsis
// when it does not fit. The rest of the class is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellStringDM.h"
#include "ExtGridCellLayers.h"

class CExtGridCellHeader : public CExtGCJ<CExtGCF<CExtGCC<CExtGCP<CExtGCE<CExtGridCellStringDM>>>>>
{
    DECLARE_SERIAL(CExtGridCellHeader)
public:
    typedef CExtGCJ<CExtGCF<CExtGCC<CExtGCP<CExtGCE<CExtGridCellStringDM>>>>> CExtGridCellHeaderBase;

    explicit CExtGridCellHeader(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellHeader() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
