// CExtGridCellHyperLink: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellHyperLink : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellHyperLink)
public:
    explicit CExtGridCellHyperLink(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellHyperLink() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
