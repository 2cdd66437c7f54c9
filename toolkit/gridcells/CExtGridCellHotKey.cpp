#include "CExtGridCellHotKey.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellHotKey, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellHotKey::CExtGridCellHotKey(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

CExtGridCellHotKey::~CExtGridCellHotKey() = default;

CExtGridCell* CExtGridCellHotKey::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
