// CExtCustomizeCmdScreenTip: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/framework.h>

class CExtCustomizeCmdScreenTip : public CObject
{
    DECLARE_SERIAL(CExtCustomizeCmdScreenTip)
public:
    CExtCustomizeCmdScreenTip();
    ~CExtCustomizeCmdScreenTip() override;
};
