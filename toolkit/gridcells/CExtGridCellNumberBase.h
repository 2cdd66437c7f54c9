// CExtGridCellNumberBase: a VARIANT cell that shows its number formatted for the locale (through
// the resource manager's number formatting) and reads typed numbers with either "." or "," as
// the decimal separator. Every formatting setting comes from the locale here; the number and
// currency cells can fix each one per cell.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellVariant.h"

class CExtGridCellNumberBase : public CExtGridCellVariant
{
    DECLARE_SERIAL(CExtGridCellNumberBase)
public:
    explicit CExtGridCellNumberBase(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellNumberBase() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The text goes through InputTextNormalize first.
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void TextSetLiteral(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    // The plain number with the locale's decimal separator; empty in the no-value states.
    void TextGetForEdit(CString& strText) const override;
    HRESULT CheckTextInput(LPCSTR lpszText) const override;
    // Every value but VT_EMPTY goes through the number formatting: a text value is no number
    // and shows as the formatting makes it (empty here).
    void VariantTextGet(CString& strText, const VARIANT* pVariant = nullptr) const override;
    void VariantFormatText(CString& strText, const VARIANT* pVariant = nullptr) const override;

    // A locale-independent text of the value ("-12.5"), or false for a value without one.
    virtual bool PlainNumberTextGet(const VARIANT* pVariant, CString& strText) const;
    // The value as it is shown (the percentage multiplies by 100).
    virtual bool DisplayValueAdjust(VARIANT* pVariant) const;
    virtual INT DecimalDigitsGet(const VARIANT* pVariant = nullptr) const;
    virtual UINT LeadingZeroGet() const;
    virtual bool IsFixedDecimals() const;
    virtual void GroupingGet(CString& strText) const;
    virtual void DecimalSeparatorGet(CString& strText) const;
    virtual void ThousandSeparatorGet(CString& strText) const;
    virtual UINT NegativeOrderGet() const;
    // Blank becomes "0"; every "." and "," becomes the locale's decimal separator.
    virtual void InputTextNormalize(CString& strText) const;

    // Locale answers through the resource manager: a text of at most nMaxChars characters, or
    // a number read from a short text.
    static CString LocaleTextGet(LCTYPE lcType, int nMaxChars);
    static INT LocaleNumberGet(LCTYPE lcType);
    // Decimals of a plain number text (after its last "."), at most 9.
    static INT PlainTextDecimals(const CString& strPlain);
    // A text value made a double, read in the locale texts are shown in (other values stay as
    // they are); false when the text is no number.
    static bool TextValueToNumber(CExtGridCellVariant& value);
    // "3;0" -> 3, "3;2;0" -> 32.
    static UINT GroupingValue(const CString& strGrouping);
    // The number base's own decimal separator (the locale's, never a per-cell one).
    CString LocaleDecimalSeparator() const { CString s; CExtGridCellNumberBase::DecimalSeparatorGet(s); return s; }

protected:
    // The formatted number of a plain text through the number format built from this cell's
    // answers (digits given).
    CString FormatPlainNumber(const CString& strPlain, INT nDigits) const;
    // The digits the pipeline uses for a plain text: DecimalDigitsGet of pDigitsOf, cut to the
    // text's decimals unless the decimals are fixed.
    INT PipelineDigits(const CString& strPlain, const VARIANT* pDigitsOf) const;
};
