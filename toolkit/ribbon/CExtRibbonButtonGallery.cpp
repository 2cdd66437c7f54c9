/*
 * Makes the gallery button creatable at run time as a CExtRibbonButton.
 */
#include "CExtRibbonButtonGallery.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonGallery, CExtRibbonButton)

CExtRibbonButtonGallery::CExtRibbonButtonGallery() = default;

CExtRibbonButtonGallery::~CExtRibbonButtonGallery() = default;
