// CExtGridCellNumber: a number cell whose format settings can each be fixed per cell (digit
// count, leading zero, negative order, grouping and both separators) or left to the locale
// (negative numbers and empty strings). The base of the percentage, object-size and up-down
// cells.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumberBase.h"

class CExtGridCellNumber : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellNumber)
public:
    // Option bits: fixed decimals (the digit count always shown, filled with zeros); with an
    // automatic digit count at least the decimals the value has (at most 9).
    enum : BYTE
    {
        OPTION_FIXED_DECIMALS = 0x01,
        OPTION_VALUE_DECIMALS = 0x02,
    };

    explicit CExtGridCellNumber(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellNumber() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    INT DecimalDigitsGet(const VARIANT* pVariant = nullptr) const override;
    UINT LeadingZeroGet() const override;
    bool IsFixedDecimals() const override;
    void GroupingGet(CString& strText) const override;
    void DecimalSeparatorGet(CString& strText) const override;
    void ThousandSeparatorGet(CString& strText) const override;
    UINT NegativeOrderGet() const override;

    BYTE OptionsGet() const { return m_nOptions; }
    void OptionsSet(BYTE nOptions) { m_nOptions = (BYTE)(nOptions & 3); }
    // Negative values: the locale's.
    INT DigitCountGet() const { return m_nDigitCount; }
    void DigitCountSet(INT n) { m_nDigitCount = n; }
    INT LeadingZeroSettingGet() const { return m_nLeadingZero; }
    void LeadingZeroSet(INT n) { m_nLeadingZero = n; }
    INT NegativeOrderSettingGet() const { return m_nNegativeOrder; }
    void NegativeOrderSet(INT n) { m_nNegativeOrder = n; }
    // Empty texts: the locale's.
    void GroupingSet(LPCSTR s) { m_strGrouping = s != nullptr ? s : ""; }
    void DecimalSeparatorSet(LPCSTR s) { m_strDecimalSeparator = s != nullptr ? s : ""; }
    void ThousandSeparatorSet(LPCSTR s) { m_strThousandSeparator = s != nullptr ? s : ""; }

protected:
    // The number cell's digit rule on a value (nullptr: the own value).
    INT NumberDigitsOf(const VARIANT* pVariant) const;

    BYTE m_nOptions;
    INT m_nDigitCount;
    INT m_nLeadingZero;
    INT m_nNegativeOrder;
    CString m_strGrouping;
    CString m_strDecimalSeparator;
    CString m_strThousandSeparator;
};
