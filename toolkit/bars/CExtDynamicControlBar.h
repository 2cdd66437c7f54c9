// CExtDynamicControlBar: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtControlBar.h"

class CExtDynamicControlBar : public CExtControlBar
{
    DECLARE_SERIAL(CExtDynamicControlBar)
public:
    CExtDynamicControlBar();
    ~CExtDynamicControlBar() override;
};
