// CExtGridCellHeader: the outer (header) cell: the data-memory string cell with extents, the
// sizing weight, colours, font attributes and a merged span; its text ends with an ellipsis
// when it does not fit. A header is never empty. The grid keeps its sort marks (0x100000 sorted
// by it, 0x200000 descending) in step with its sort order.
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
    bool IsEmpty() const override { return false; }
};
