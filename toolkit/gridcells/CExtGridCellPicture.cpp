#include "CExtGridCellPicture.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPicture, CExtGridCellPictureBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellPicture::CExtGridCellPicture(CExtGridDataProvider* pDataProvider) : CExtGridCellPictureBase(pDataProvider) {}

CExtGridCellPicture::~CExtGridCellPicture() = default;

CExtGridCell* CExtGridCellPicture::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
