#include "CExtGridCellHyperLink.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellHyperLink, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellHyperLink::CExtGridCellHyperLink(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellHyperLink::~CExtGridCellHyperLink() = default;

CExtGridCell* CExtGridCellHyperLink::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
