#include "CExtGridCellObjectSize.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellObjectSize, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)

CExtGridCellObjectSize::CExtGridCellObjectSize() = default;

CExtGridCellObjectSize::~CExtGridCellObjectSize() = default;
