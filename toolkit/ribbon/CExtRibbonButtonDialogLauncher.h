// CExtRibbonButtonDialogLauncher: the small button in a ribbon group caption that opens a dialog. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtRibbonButtonDialogLauncher : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonDialogLauncher)
public:
    CExtRibbonButtonDialogLauncher();
    ~CExtRibbonButtonDialogLauncher() override;
};
