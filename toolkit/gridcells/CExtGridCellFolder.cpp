#include "CExtGridCellFolder.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFolder, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellFolder::CExtGridCellFolder() = default;

CExtGridCellFolder::~CExtGridCellFolder() = default;
