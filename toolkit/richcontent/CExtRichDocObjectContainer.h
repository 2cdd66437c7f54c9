// CExtRichDocObjectContainer: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRichDocObjectBase.h"

class CExtRichDocObjectContainer : public CExtRichDocObjectBase
{
    DECLARE_SERIAL(CExtRichDocObjectContainer)
public:
    CExtRichDocObjectContainer();
    ~CExtRichDocObjectContainer() override;
};
