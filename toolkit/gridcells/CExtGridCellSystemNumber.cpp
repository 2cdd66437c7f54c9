#include "CExtGridCellSystemNumber.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSystemNumber, CExtGridCellSystemNumberCurrencyBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellSystemNumber::CExtGridCellSystemNumber() = default;

CExtGridCellSystemNumber::~CExtGridCellSystemNumber() = default;
