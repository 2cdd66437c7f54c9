#include "CExtGridCellSystemCurrency.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSystemCurrency, CExtGridCellSystemNumberCurrencyBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellSystemCurrency::CExtGridCellSystemCurrency() = default;

CExtGridCellSystemCurrency::~CExtGridCellSystemCurrency() = default;
