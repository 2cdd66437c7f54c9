// CExtRibbonButton: a button on a ribbon page. So far the class record by which painting and
// layout recognise it, and where its command stands in the ribbon; the rest comes with its
// subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"
#include "ExtPaintRibbonPaintQuery.h"

class CExtRibbonButton : public CExtBarButton, public CExtPmRibbonButtonPlaceQuery
{
    DECLARE_DYNCREATE(CExtRibbonButton)
public:
    CExtRibbonButton();
    ~CExtRibbonButton() override;

    // True when the button's command node belongs to the ribbon's right-hand buttons or to
    // its quick access buttons.
    bool PmIsRibbonCollectionButton() const override;
    // Whether the button's command node belongs to the ribbon's right-hand buttons; the
    // rectangle of the button after it among its parent's children (false for the first, the
    // last and a lone child).
    bool PmIsInRightButtons() const override;
    bool PmGetNextSiblingRect(RECT& rcNext) const override;
};
