// CExtGridCellPictureRef: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellPictureBase.h"

class CExtGridCellPictureRef : public CExtGridCellPictureBase
{
    DECLARE_SERIAL(CExtGridCellPictureRef)
public:
    CExtGridCellPictureRef();
    ~CExtGridCellPictureRef() override;
};
