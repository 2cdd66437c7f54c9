// CExtGridCellCurrency: a number cell formatted as a currency amount, each setting fixed per
// cell or left to the locale's currency settings. In plain-number editing (the default) the
// editor shows and takes a plain number; otherwise the formatted amount.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumberBase.h"

class CExtGridCellCurrency : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellCurrency)
public:
    // Bits of m_nOptions. They are independent and can be combined.
    enum : BYTE
    {
        // Reported through IsFixedDecimals; set in a new cell.
        OPTION_FIXED_DECIMALS = 0x01,
        // Lets the value's own decimals raise the locale's digit count in DecimalDigitsGet. It has
        // no effect while a digit count is fixed on the cell.
        OPTION_VALUE_DECIMALS = 0x02,
    };

    explicit CExtGridCellCurrency(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellCurrency() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void TextGetForEdit(CString& strText) const override;
    HRESULT CheckTextInput(LPCSTR lpszText) const override;
    void VariantFormatText(CString& strText, const VARIANT* pVariant = nullptr) const override;

    INT DecimalDigitsGet(const VARIANT* pVariant = nullptr) const override;
    UINT LeadingZeroGet() const override;
    bool IsFixedDecimals() const override;
    void GroupingGet(CString& strText) const override;
    void DecimalSeparatorGet(CString& strText) const override;
    void ThousandSeparatorGet(CString& strText) const override;
    UINT NegativeOrderGet() const override;
    void InputTextNormalize(CString& strText) const override;

    // Overriding one of these getters changes the formatted text too, since VariantFormatText
    // reads the symbol and the order through them.
    virtual void CurrencySymbolGet(CString& strText) const;
    virtual UINT PositiveOrderGet() const;
    virtual bool IsPlainNumberEdit() const;

    BYTE OptionsGet() const { return m_nOptions; }
    // The mask 3 keeps the two defined option bits and drops the rest.
    void OptionsSet(BYTE nOptions) { m_nOptions = (BYTE)(nOptions & 3); }
    // Changes bit 0 only.
    void PlainNumberEditSet(bool bPlain) { m_nEditFlags = (BYTE)(bPlain ? (m_nEditFlags | 1) : (m_nEditFlags & ~1)); }
    // A negative number hands the setting back to the locale, while 0 is a real setting: no
    // decimals. The next three setters treat negative numbers as unset in the same way.
    void DigitCountSet(INT n) { m_nDigitCount = n; }
    void LeadingZeroSet(INT n) { m_nLeadingZero = n; }
    void NegativeOrderSet(INT n) { m_nNegativeOrder = n; }
    void PositiveOrderSet(INT n) { m_nPositiveOrder = n; }
    // Null and "" both mean unset, so they bring back the locale's text. This holds for the three
    // string setters below as well.
    void GroupingSet(LPCSTR s) { m_strGrouping = s != nullptr ? s : ""; }
    void DecimalSeparatorSet(LPCSTR s) { m_strDecimalSeparator = s != nullptr ? s : ""; }
    void ThousandSeparatorSet(LPCSTR s) { m_strThousandSeparator = s != nullptr ? s : ""; }
    void CurrencySymbolSet(LPCSTR s) { m_strCurrencySymbol = s != nullptr ? s : ""; }

protected:
    BYTE m_nOptions;
    INT m_nDigitCount;
    // -1 defers to the base class.
    INT m_nLeadingZero;
    INT m_nNegativeOrder;
    INT m_nPositiveOrder;
    CString m_strGrouping;
    CString m_strDecimalSeparator;
    CString m_strThousandSeparator;
    CString m_strCurrencySymbol;
    // Bit 0 is plain-number editing and starts set. Code that writes this member preserves the
    // other bits.
    BYTE m_nEditFlags;
};
