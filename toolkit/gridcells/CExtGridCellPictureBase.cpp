#include "CExtGridCellPictureBase.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPictureBase, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellPictureBase::CExtGridCellPictureBase(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellPictureBase::~CExtGridCellPictureBase() = default;

CExtGridCell* CExtGridCellPictureBase::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
