// CExtRichDocObjectContainerGlobal: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRichDocObjectContainer.h"

class CExtRichDocObjectContainerGlobal : public CExtRichDocObjectContainer
{
    DECLARE_SERIAL(CExtRichDocObjectContainerGlobal)
public:
    CExtRichDocObjectContainerGlobal();
    ~CExtRichDocObjectContainerGlobal() override;
};
