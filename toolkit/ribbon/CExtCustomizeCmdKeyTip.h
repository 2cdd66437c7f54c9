// CExtCustomizeCmdKeyTip: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/framework.h>

class CExtCustomizeCmdKeyTip : public CObject
{
    DECLARE_SERIAL(CExtCustomizeCmdKeyTip)
public:
    CExtCustomizeCmdKeyTip();
    ~CExtCustomizeCmdKeyTip() override;
};
