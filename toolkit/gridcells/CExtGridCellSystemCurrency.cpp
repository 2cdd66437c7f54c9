/*
 * Answers 1 to IsCurrency, which makes the shared base format with the locale's currency settings
 * and symbol and read typed text as a currency amount.
 */
#include "CExtGridCellSystemCurrency.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSystemCurrency, CExtGridCellSystemNumberCurrencyBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellSystemCurrency::CExtGridCellSystemCurrency(CExtGridDataProvider* pDataProvider) : CExtGridCellSystemNumberCurrencyBase(pDataProvider) {}

CExtGridCellSystemCurrency::~CExtGridCellSystemCurrency() = default;

CExtGridCell* CExtGridCellSystemCurrency::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

INT CExtGridCellSystemCurrency::IsCurrency() const { return 1; }
