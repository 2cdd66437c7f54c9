#include "CExtGridCellFont.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFont, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellFont::CExtGridCellFont(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellFont::~CExtGridCellFont() = default;

CExtGridCell* CExtGridCellFont::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
