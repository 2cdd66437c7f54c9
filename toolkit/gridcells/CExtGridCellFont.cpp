#include "CExtGridCellFont.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFont, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellFont::CExtGridCellFont() = default;

CExtGridCellFont::~CExtGridCellFont() = default;
