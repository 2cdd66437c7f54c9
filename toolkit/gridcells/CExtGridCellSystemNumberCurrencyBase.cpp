#include "CExtGridCellSystemNumberCurrencyBase.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSystemNumberCurrencyBase, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellSystemNumberCurrencyBase::CExtGridCellSystemNumberCurrencyBase() = default;

CExtGridCellSystemNumberCurrencyBase::~CExtGridCellSystemNumberCurrencyBase() = default;
