// CExtRichDocObjectBase: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/framework.h>

class CExtRichDocObjectBase : public CObject
{
    DECLARE_SERIAL(CExtRichDocObjectBase)
public:
    CExtRichDocObjectBase();
    ~CExtRichDocObjectBase() override;
};
