// CExtGridCellFileImage: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellFile.h"

class CExtGridCellFileImage : public CExtGridCellFile
{
    DECLARE_SERIAL(CExtGridCellFileImage)
public:
    explicit CExtGridCellFileImage(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFileImage() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};
