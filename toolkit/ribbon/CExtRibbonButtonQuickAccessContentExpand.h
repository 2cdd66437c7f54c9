// CExtRibbonButtonQuickAccessContentExpand: the quick-access toolbar's expand button. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtRibbonButtonQuickAccessContentExpand : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonQuickAccessContentExpand)
public:
    CExtRibbonButtonQuickAccessContentExpand();
    ~CExtRibbonButtonQuickAccessContentExpand() override;
};
