/*
 * Formats a numeric cell value as currency text, taking each setting either from the cell or from
 * the locale. The getters share one convention: a non-negative number or a non-empty string on the
 * cell wins, and otherwise the locale (or the base class, for the leading zero) answers.
 * VariantFormatText gathers the getters' results into a CURRENCYFMTA and passes it with the plain
 * number text to the resource manager. Bit 0 of m_nEditFlags switches editing between the base's
 * number handling and formatted text checked by a currency conversion. Assign and Serialize both
 * list the settings, so a new setting has to go into both.
 */
#include "CExtGridCellCurrency.h"

#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellCurrency, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellCurrency::CExtGridCellCurrency(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumberBase(pDataProvider), m_nOptions(OPTION_FIXED_DECIMALS), m_nDigitCount(-1),
      m_nLeadingZero(-1), m_nNegativeOrder(-1), m_nPositiveOrder(-1), m_nEditFlags(1)
{
}

CExtGridCellCurrency::~CExtGridCellCurrency() = default;

CExtGridCell* CExtGridCellCurrency::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

// A count fixed on the cell wins outright, 0 included. Otherwise the locale's count is a minimum
// that OPTION_VALUE_DECIMALS lets the value raise: with 2 locale digits, a value with 4 decimals
// gives 4 and one with 1 decimal stays at 2.
INT CExtGridCellCurrency::DecimalDigitsGet(const VARIANT* pVariant) const
{
    if (m_nDigitCount >= 0)
        return m_nDigitCount;
    INT nDigits = LocaleNumberGet(LOCALE_ICURRDIGITS);
    if ((m_nOptions & OPTION_VALUE_DECIMALS) != 0)
    {
        CString strPlain;
        // A null pVariant stands for the cell's own value. When no plain text can be made, the
        // locale's count stands.
        if (PlainNumberTextGet(pVariant != nullptr ? pVariant : ValuePtr(), strPlain))
        {
            const INT nValue = PlainTextDecimals(strPlain);
            if (nValue > nDigits)
                nDigits = nValue;
        }
    }
    return nDigits;
}

// Unlike the other numeric settings, an unset value falls back to the base class here and not to a
// currency entry of the locale.
UINT CExtGridCellCurrency::LeadingZeroGet() const
{
    return m_nLeadingZero >= 0 ? (UINT)m_nLeadingZero : CExtGridCellNumberBase::LeadingZeroGet();
}

bool CExtGridCellCurrency::IsFixedDecimals() const { return (m_nOptions & OPTION_FIXED_DECIMALS) != 0; }

void CExtGridCellCurrency::GroupingGet(CString& strText) const
{
    strText = !m_strGrouping.IsEmpty() ? m_strGrouping : LocaleTextGet(LOCALE_SMONGROUPING, 20);
}

void CExtGridCellCurrency::DecimalSeparatorGet(CString& strText) const
{
    strText = !m_strDecimalSeparator.IsEmpty() ? m_strDecimalSeparator : LocaleTextGet(LOCALE_SMONDECIMALSEP, 5);
}

void CExtGridCellCurrency::ThousandSeparatorGet(CString& strText) const
{
    strText = !m_strThousandSeparator.IsEmpty() ? m_strThousandSeparator : LocaleTextGet(LOCALE_SMONTHOUSANDSEP, 5);
}

// Positive and negative orders are numbered separately: order 1 puts the symbol after a positive
// amount, as in 1.1$, but gives -$1.1 for a negative one. The two members are therefore not
// interchangeable.
UINT CExtGridCellCurrency::NegativeOrderGet() const
{
    return m_nNegativeOrder >= 0 ? (UINT)m_nNegativeOrder : (UINT)LocaleNumberGet(LOCALE_INEGCURR);
}

void CExtGridCellCurrency::CurrencySymbolGet(CString& strText) const
{
    strText = !m_strCurrencySymbol.IsEmpty() ? m_strCurrencySymbol : LocaleTextGet(LOCALE_SCURRENCY, 7);
}

UINT CExtGridCellCurrency::PositiveOrderGet() const
{
    return m_nPositiveOrder >= 0 ? (UINT)m_nPositiveOrder : (UINT)LocaleNumberGet(LOCALE_ICURRENCY);
}

bool CExtGridCellCurrency::IsPlainNumberEdit() const { return (m_nEditFlags & 1) != 0; }

// Formatted text is left as typed, so that its symbol and separators reach the currency conversion
// in CheckTextInput.
void CExtGridCellCurrency::InputTextNormalize(CString& strText) const
{
    if (IsPlainNumberEdit())
        CExtGridCellNumberBase::InputTextNormalize(strText);
}

void CExtGridCellCurrency::TextGetForEdit(CString& strText) const
{
    if (IsPlainNumberEdit())
    {
        CExtGridCellNumberBase::TextGetForEdit(strText);
        return;
    }
    strText.Empty();
    // A cell with nothing to show opens the editor with empty text.
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
    TextGet(strText);
}

HRESULT CExtGridCellCurrency::CheckTextInput(LPCSTR lpszText) const
{
    // Null and empty text go to the base check in both editing modes, so the conversion below has
    // at least one character to work on.
    if (IsPlainNumberEdit() || lpszText == nullptr || *lpszText == '\0')
        return CExtGridCellNumberBase::CheckTextInput(lpszText);
    // Length -1 makes the count include the terminator, while SysAllocStringLen adds its own:
    // "$12.50" gives 7, a BSTR of length 6 and room for 7 characters, which the second call fills
    // exactly.
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, lpszText, -1, nullptr, 0);
    BSTR bstr = nChars > 0 ? ::SysAllocStringLen(nullptr, (UINT)(nChars - 1)) : nullptr;
    if (bstr == nullptr)
        return E_OUTOFMEMORY;
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, lpszText, -1, bstr, nChars);
    VARIANT text, result;
    ::VariantInit(&text);
    ::VariantInit(&result);
    // The variant takes over the BSTR, so VariantClear frees it and no SysFreeString is needed.
    text.vt = VT_BSTR;
    text.bstrVal = bstr;
    // The converted amount is dropped, as the status alone is the answer. A VT_CY result owns no
    // memory and needs no clearing.
    const HRESULT hr = ::VariantChangeTypeEx(&result, &text, TextLocaleGet(), 0, VT_CY);
    ::VariantClear(&text);
    return hr;
}

void CExtGridCellCurrency::VariantFormatText(CString& strText, const VARIANT* pVariant) const
{
    // Emptied first, so that each early return below, and a failed format call, leaves empty text.
    strText.Empty();
    const VARIANT* pValue = pVariant != nullptr ? pVariant : ValuePtr();
    // DisplayValueAdjust may change the value it is given, so it works on a copy and the cell's
    // own value stays as it is.
    CExtGridCellVariant copy;
    if (!copy.AssignVariant(pValue, false) || !DisplayValueAdjust(copy.ValuePtr()))
        return;
    CString strPlain;
    if (!PlainNumberTextGet(copy.ValuePtr(), strPlain))
        return;
    CString strGrouping, strDecimal, strThousand, strSymbol;
    GroupingGet(strGrouping);
    DecimalSeparatorGet(strDecimal);
    ThousandSeparatorGet(strThousand);
    CurrencySymbolGet(strSymbol);
    CURRENCYFMTA fmt;
    std::memset(&fmt, 0, sizeof fmt);
    fmt.NumDigits = (UINT)PipelineDigits(strPlain, nullptr);
    fmt.LeadingZero = LeadingZeroGet();
    fmt.Grouping = GroupingValue(strGrouping);
    // The structure keeps bare pointers into the local strings, which must stay alive and
    // unchanged until FormatCurrency returns. The casts are needed because its fields are not
    // const.
    fmt.lpDecimalSep = const_cast<LPSTR>((LPCSTR)strDecimal);
    fmt.lpThousandSep = const_cast<LPSTR>((LPCSTR)strThousand);
    fmt.NegativeOrder = NegativeOrderGet();
    fmt.PositiveOrder = PositiveOrderGet();
    fmt.lpCurrencySymbol = const_cast<LPSTR>((LPCSTR)strSymbol);
    // One zeroed byte more than the size passed below, so the text is terminated even if all 100
    // are filled.
    char sz[101] = {};
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    if (pManager != nullptr && pManager->FormatCurrency(0, strPlain, &fmt, sz, 100) > 0)
        strText = sz;
}

void CExtGridCellCurrency::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumberBase::Assign(other);
    if (const auto* pOther = dynamic_cast<const CExtGridCellCurrency*>(&other))
    {
        m_nOptions = pOther->m_nOptions;
        m_nDigitCount = pOther->m_nDigitCount;
        m_nLeadingZero = pOther->m_nLeadingZero;
        m_nNegativeOrder = pOther->m_nNegativeOrder;
        m_nPositiveOrder = pOther->m_nPositiveOrder;
        m_strGrouping = pOther->m_strGrouping;
        m_strDecimalSeparator = pOther->m_strDecimalSeparator;
        m_strThousandSeparator = pOther->m_strThousandSeparator;
        m_strCurrencySymbol = pOther->m_strCurrencySymbol;
        // Copies bit 0 alone and keeps the target's other flag bits.
        m_nEditFlags = (BYTE)((m_nEditFlags & ~1) | (pOther->m_nEditFlags & 1));
    }
    else
    {
        // A source of another cell type has no currency settings, so they return to their unset
        // values and the locale decides again. The editing mode is left as it was.
        m_nOptions = 0;
        m_nDigitCount = m_nLeadingZero = m_nNegativeOrder = m_nPositiveOrder = -1;
        m_strGrouping.Empty();
        m_strDecimalSeparator.Empty();
        m_strThousandSeparator.Empty();
        m_strCurrencySymbol.Empty();
    }
}

void CExtGridCellCurrency::Serialize(CArchive& ar)
{
    CExtGridCellNumberBase::Serialize(ar);
    if (ar.IsStoring())
    {
        // Bit 0 holds fixed decimals and bit 1 plain-number editing. A newly constructed cell
        // writes 3 here and 0 in the next byte.
        ar << (BYTE)(((m_nOptions & OPTION_FIXED_DECIMALS) != 0 ? 1 : 0) | ((m_nEditFlags & 1) != 0 ? 2 : 0));
        ar << (BYTE)((m_nOptions & OPTION_VALUE_DECIMALS) != 0 ? 1 : 0);
        ar << (LONG)m_nDigitCount << (LONG)m_nLeadingZero << (LONG)m_nNegativeOrder << (LONG)m_nPositiveOrder;
        ar << m_strGrouping << m_strDecimalSeparator << m_strThousandSeparator << m_strCurrencySymbol;
    }
    else
    {
        BYTE n1 = 0, n2 = 0;
        LONG nDigits = -1, nLeadingZero = -1, nNegative = -1, nPositive = -1;
        // The read order and the BYTE and LONG widths must mirror the storing branch, or the
        // fields after a mismatch are read from the wrong bytes.
        ar >> n1 >> n2 >> nDigits >> nLeadingZero >> nNegative >> nPositive;
        ar >> m_strGrouping >> m_strDecimalSeparator >> m_strThousandSeparator >> m_strCurrencySymbol;
        // The options are rebuilt bit by bit, so other bits in the stored bytes do not reach
        // m_nOptions.
        m_nOptions = (BYTE)(((n1 & 1) != 0 ? OPTION_FIXED_DECIMALS : 0) | ((n2 & 1) != 0 ? OPTION_VALUE_DECIMALS : 0));
        m_nEditFlags = (BYTE)((m_nEditFlags & ~1) | ((n1 & 2) != 0 ? 1 : 0));
        m_nDigitCount = nDigits;
        m_nLeadingZero = nLeadingZero;
        m_nNegativeOrder = nNegative;
        m_nPositiveOrder = nPositive;
    }
}
