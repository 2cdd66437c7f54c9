// CExtGridCellPictureBase: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellPictureBase : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellPictureBase)
public:
    explicit CExtGridCellPictureBase(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPictureBase() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
