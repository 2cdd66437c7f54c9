// CExtRibbonButtonQuickAccessContentExpand: the quick-access toolbar's expand button. So far the class record by which painting and
// layout recognise it, and the answers the looks read to size and paint it; the rest comes
// with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtRibbonButtonQuickAccessContentExpand : public CExtBarButton, public CExtPmButtonQuery
{
    DECLARE_DYNCREATE(CExtRibbonButtonQuickAccessContentExpand)
public:
    CExtRibbonButtonQuickAccessContentExpand();
    ~CExtRibbonButtonQuickAccessContentExpand() override;

    // What the looks read of the button and the size they give it.
    RECT PmGetRect() const override { return GetRect(); }
    bool PmIsHover() const override { return IsHover(); }
    bool PmIsPressed() const override { return IsPressedOrChecked(); }
    bool PmIsEnabled() const override { return !IsDisabled(); }
    void PmSetSize(const SIZE& size) override { SetLayoutSize(size); }
};
