// CExtRibbonButtonToolGroup: a row of small ribbon buttons joined into one tool group. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonButtonGroup.h"

class CExtRibbonButtonToolGroup : public CExtRibbonButtonGroup
{
    DECLARE_DYNCREATE(CExtRibbonButtonToolGroup)
public:
    CExtRibbonButtonToolGroup();
    ~CExtRibbonButtonToolGroup() override;
};
