#include "CExtGridCellFontFaceName.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFontFaceName, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

CExtGridCellFontFaceName::CExtGridCellFontFaceName(CExtGridDataProvider* pDataProvider) : CExtGridCellComboBox(pDataProvider) {}

CExtGridCellFontFaceName::~CExtGridCellFontFaceName() = default;

CExtGridCell* CExtGridCellFontFaceName::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
