// CExtRibbonButtonGroup: a group of ribbon buttons with a caption. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonButton.h"

class CExtRibbonButtonGroup : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonGroup)
public:
    CExtRibbonButtonGroup();
    ~CExtRibbonButtonGroup() override;
};
