/*
 * Answers 0 to IsCurrency, which makes the shared base format with the locale's plain number
 * settings, without a symbol, and read typed text as a double.
 */
#include "CExtGridCellSystemNumber.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSystemNumber, CExtGridCellSystemNumberCurrencyBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellSystemNumber::CExtGridCellSystemNumber(CExtGridDataProvider* pDataProvider) : CExtGridCellSystemNumberCurrencyBase(pDataProvider) {}

CExtGridCellSystemNumber::~CExtGridCellSystemNumber() = default;

CExtGridCell* CExtGridCellSystemNumber::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

INT CExtGridCellSystemNumber::IsCurrency() const { return 0; }
