#include "CExtGridCellFontFaceName.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFontFaceName, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

CExtGridCellFontFaceName::CExtGridCellFontFaceName() = default;

CExtGridCellFontFaceName::~CExtGridCellFontFaceName() = default;
