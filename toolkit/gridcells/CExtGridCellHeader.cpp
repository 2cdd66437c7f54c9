#include "CExtGridCellHeader.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellHeader, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellHeader::CExtGridCellHeader() = default;

CExtGridCellHeader::~CExtGridCellHeader() = default;
