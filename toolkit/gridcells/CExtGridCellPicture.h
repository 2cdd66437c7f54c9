// CExtGridCellPicture: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellPictureBase.h"

class CExtGridCellPicture : public CExtGridCellPictureBase
{
    DECLARE_SERIAL(CExtGridCellPicture)
public:
    explicit CExtGridCellPicture(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPicture() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
