#include "CExtRibbonButtonFile.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonFile, CExtRibbonButtonGallery)

CExtRibbonButtonFile::CExtRibbonButtonFile() = default;

CExtRibbonButtonFile::~CExtRibbonButtonFile() = default;
