#include "CExtGridCellNumber.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellNumber, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellNumber::CExtGridCellNumber() = default;

CExtGridCellNumber::~CExtGridCellNumber() = default;
