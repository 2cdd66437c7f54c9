// CExtBarSliderButton: a toolbar button that carries a slider. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtBarSliderButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarSliderButton)
public:
    CExtBarSliderButton();
    ~CExtBarSliderButton() override;
};
