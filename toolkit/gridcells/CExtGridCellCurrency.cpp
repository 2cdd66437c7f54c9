#include "CExtGridCellCurrency.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellCurrency, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellCurrency::CExtGridCellCurrency() = default;

CExtGridCellCurrency::~CExtGridCellCurrency() = default;
