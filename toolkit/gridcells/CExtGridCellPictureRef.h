// CExtGridCellPictureRef: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellPictureBase.h"

class CExtGridCellPictureRef : public CExtGridCellPictureBase
{
    DECLARE_SERIAL(CExtGridCellPictureRef)
public:
    explicit CExtGridCellPictureRef(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPictureRef() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
