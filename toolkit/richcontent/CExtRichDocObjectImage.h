// CExtRichDocObjectImage: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRichDocObjectBase.h"

class CExtRichDocObjectImage : public CExtRichDocObjectBase
{
    DECLARE_SERIAL(CExtRichDocObjectImage)
public:
    CExtRichDocObjectImage();
    ~CExtRichDocObjectImage() override;
};
