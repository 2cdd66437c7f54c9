#include "CExtGridCellNumberBase.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellNumberBase, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

CExtGridCellNumberBase::CExtGridCellNumberBase() = default;

CExtGridCellNumberBase::~CExtGridCellNumberBase() = default;
