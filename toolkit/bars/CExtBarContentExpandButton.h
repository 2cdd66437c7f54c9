// CExtBarContentExpandButton: the toolbar's chevron that opens its hidden buttons. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtBarContentExpandButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarContentExpandButton)
public:
    CExtBarContentExpandButton();
    ~CExtBarContentExpandButton() override;
};
