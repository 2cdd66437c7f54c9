#include "CExtGridCellFileImage.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFileImage, CExtGridCellFile, VERSIONABLE_SCHEMA | 1)

CExtGridCellFileImage::CExtGridCellFileImage(CExtGridDataProvider* pDataProvider) : CExtGridCellFile(pDataProvider) {}

CExtGridCellFileImage::~CExtGridCellFileImage() = default;

CExtGridCell* CExtGridCellFileImage::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
