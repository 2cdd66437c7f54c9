// CExtRibbonNodeDialogLauncher: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonNodeToolButton.h"

class CExtRibbonNodeDialogLauncher : public CExtRibbonNodeToolButton
{
    DECLARE_SERIAL(CExtRibbonNodeDialogLauncher)
public:
    CExtRibbonNodeDialogLauncher();
    ~CExtRibbonNodeDialogLauncher() override;
};
