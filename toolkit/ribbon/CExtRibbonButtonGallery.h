// CExtRibbonButtonGallery: a ribbon button that opens a gallery. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonButton.h"

class CExtRibbonButtonGallery : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonGallery)
public:
    CExtRibbonButtonGallery();
    ~CExtRibbonButtonGallery() override;
};
