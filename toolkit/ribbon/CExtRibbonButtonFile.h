// CExtRibbonButtonFile: the ribbon's file button. So far the class record by which painting and
// layout recognise it; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonButtonGallery.h"

class CExtRibbonButtonFile : public CExtRibbonButtonGallery
{
    DECLARE_DYNCREATE(CExtRibbonButtonFile)
public:
    CExtRibbonButtonFile();
    ~CExtRibbonButtonFile() override;
};
