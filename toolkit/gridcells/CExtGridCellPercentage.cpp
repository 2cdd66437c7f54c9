#include "CExtGridCellPercentage.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPercentage, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)

CExtGridCellPercentage::CExtGridCellPercentage() = default;

CExtGridCellPercentage::~CExtGridCellPercentage() = default;
