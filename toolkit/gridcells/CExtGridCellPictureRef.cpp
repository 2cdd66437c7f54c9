#include "CExtGridCellPictureRef.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPictureRef, CExtGridCellPictureBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellPictureRef::CExtGridCellPictureRef(CExtGridDataProvider* pDataProvider) : CExtGridCellPictureBase(pDataProvider) {}

CExtGridCellPictureRef::~CExtGridCellPictureRef() = default;

CExtGridCell* CExtGridCellPictureRef::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
