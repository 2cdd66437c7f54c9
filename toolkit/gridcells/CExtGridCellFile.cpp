#include "CExtGridCellFile.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFile, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellFile::CExtGridCellFile() = default;

CExtGridCellFile::~CExtGridCellFile() = default;
