/*
 * Converts between numeric variants and the text a user sees or types. For display,
 * VariantFormatText adjusts a copy of the value, PlainNumberTextGet writes it as plain digits with
 * a ".", PipelineDigits chooses the decimals and FormatPlainNumber adds the separators. The
 * virtual getters supply the format, so derived cells change the result without replacing these
 * steps. For editing, TextGetForEdit stops at the plain digits and swaps in the locale's decimal
 * separator, while TextSet and CheckTextInput normalise the typed text before CExtGridCellVariant
 * gets it.
 */
#include "CExtGridCellNumberBase.h"

#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellNumberBase, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

CExtGridCellNumberBase::CExtGridCellNumberBase(CExtGridDataProvider* pDataProvider)
    : CExtGridCellVariant(pDataProvider)
{
}

CExtGridCellNumberBase::~CExtGridCellNumberBase() = default;

CExtGridCell* CExtGridCellNumberBase::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

CString CExtGridCellNumberBase::LocaleTextGet(LCTYPE lcType, int nMaxChars)
{
    char sz[64] = {};
    // With the cap, at most 63 characters including the terminator are asked for, which fits the
    // 64-byte buffer. Without a manager, or when the query fails, the result is empty and
    // LocaleNumberGet reads it as 0.
    if (nMaxChars > 62)
        nMaxChars = 62;
    CString str;
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    if (pManager != nullptr && pManager->QueryLocaleInfo(lcType, sz, nMaxChars + 1) > 0)
        str = sz;
    return str;
}

INT CExtGridCellNumberBase::LocaleNumberGet(LCTYPE lcType) { return atoi(LocaleTextGet(lcType, 3)); }

INT CExtGridCellNumberBase::PlainTextDecimals(const CString& strPlain)
{
    const int nDot = strPlain.ReverseFind('.');
    if (nDot < 0)
        return 0;
    // "1.2345" gives 4. The cap of 9 is the largest digit count NUMBERFMT accepts.
    const int n = strPlain.GetLength() - nDot - 1;
    return n > 9 ? 9 : n;
}

UINT CExtGridCellNumberBase::GroupingValue(const CString& strGrouping)
{
    // Turns the locale's list into the single number NUMBERFMT expects: "3;0" becomes 3, and
    // "3;2;0" becomes 32, a group of three followed by groups of two.
    CString s = strGrouping;
    s.Remove(';');
    while (!s.IsEmpty() && s[s.GetLength() - 1] == '0')
        s.Truncate(s.GetLength() - 1);
    return (UINT)atoi(s);
}

bool CExtGridCellNumberBase::PlainNumberTextGet(const VARIANT* pVariant, CString& strText) const
{
    strText.Empty();
    if (pVariant == nullptr)
        return false;
    const bool bRef = (pVariant->vt & VT_BYREF) != 0;
    const VARTYPE vtBase = pVariant->vt & ~VT_BYREF;
    if ((pVariant->vt & VT_ARRAY) != 0 || (bRef && pVariant->byref == nullptr))
        return false;
    // The scalar members of a VARIANT share one address, so &bVal serves for each type read
    // through p below.
    const void* p = bRef ? pVariant->byref : (const void*)&pVariant->bVal;
    // Room for every digit of the largest double ("%lf" of 1.8e308 is 316 characters): a
    // cut text would be a different number, and the editor would store it.
    char sz[330] = {};
    // _snprintf writes no terminator when it fills its room, so the last byte of the zeroed buffer
    // is kept out of its reach.
    const size_t nRoom = sizeof sz - 1;
    switch (vtBase)
    {
    case VT_I1:
        _itoa_s(*(const signed char*)p, sz, 10);
        break;
    case VT_UI1:
        _itoa_s(*(const BYTE*)p, sz, 10);
        break;
    case VT_I2:
    // A VARIANT_BOOL is a 16-bit number, so a true value comes out as "-1".
    case VT_BOOL:
        _itoa_s(*(const SHORT*)p, sz, 10);
        break;
    case VT_UI2:
        _itoa_s(*(const USHORT*)p, sz, 10);
        break;
    case VT_I4:
    case VT_ERROR:
    case VT_INT:
        _itoa_s(*(const LONG*)p, sz, 10);
        break;
    case VT_UI4:
    case VT_UINT:
        _ultoa_s(*(const ULONG*)p, sz, 10);
        break;
    case VT_I8:
        _i64toa_s(*(const LONGLONG*)p, sz, sizeof sz, 10);
        break;
    case VT_UI8:
        _ui64toa_s(*(const ULONGLONG*)p, sz, sizeof sz, 10);
        break;
    case VT_R4:
        _snprintf(sz, nRoom, "%f", (double)*(const float*)p);
        break;
    case VT_R8:
    case VT_DATE:
        _snprintf(sz, nRoom, "%lf", *(const double*)p);
        break;
    case VT_CY:
    case VT_DECIMAL:
    {
        // These two types have no printf format, so they are converted to a double first, from the
        // whole variant rather than from p.
        CExtGridCellVariant temp;
        double d = 0.0;
        if (temp.AssignChangeType(VT_R8, pVariant, true) && temp.vt == VT_R8)
            d = temp.dblVal;
        _snprintf(sz, nRoom, "%lf", d);
        break;
    }
    default:
        return false;
    }
    // The C runtime's locale may print a "," as the decimal point.
    for (char* q = sz; *q != '\0'; ++q)
        if (*q == ',')
            *q = '.';
    // Whole-number types must skip this step, or 100 would become 1. The real types always print
    // six decimals, so the run of zeros cut off lies behind the point: "1.500000" becomes "1.5"
    // and "100.000000" becomes "100".
    if (vtBase == VT_R4 || vtBase == VT_R8 || vtBase == VT_CY || vtBase == VT_DATE || vtBase == VT_DECIMAL)
    {
        // Trailing zeros go, and a "." left last with them.
        int nRun = -1;
        for (int i = 0; sz[i] != '\0'; ++i)
        {
            if (sz[i] == '0')
            {
                if (nRun < 0)
                    nRun = i;
            }
            else if ((sz[i] >= '1' && sz[i] <= '9') || sz[i] == '-' || sz[i] == '.')
                nRun = -1;
        }
        if (nRun > 0)
        {
            sz[nRun] = '\0';
            if (sz[nRun - 1] == '.')
                sz[nRun - 1] = '\0';
        }
    }
    // Infinity and NaN print with letters and are refused here; strText is still empty from the
    // start of the method.
    for (int i = 0; sz[i] != '\0'; ++i)
    {
        const char c = sz[i];
        if (!((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0)))
            return false;
    }
    if (sz[0] == '\0')
        return false;
    strText = sz;
    return true;
}

bool CExtGridCellNumberBase::TextValueToNumber(CExtGridCellVariant& value)
{
    // VT_TYPEMASK drops the by-reference flag, so a referenced string counts as text too. A value
    // that is not text passes unchanged; text is converted in place and accepted only if it really
    // became a VT_R8.
    if ((value.vt & VT_TYPEMASK) != VT_BSTR)
        return true;
    return value.AssignChangeType(VT_R8, nullptr, false) && value.vt == VT_R8;
}

// Derived cells may change the value here, as it is only VariantFormatText's copy; false leaves
// the displayed text empty.
bool CExtGridCellNumberBase::DisplayValueAdjust(VARIANT* pVariant) const { return pVariant != nullptr; }

INT CExtGridCellNumberBase::DecimalDigitsGet(const VARIANT* pVariant) const
{
    const VARIANT* pValue = pVariant != nullptr ? pVariant : ValuePtr();
    // Whole-number types get 0 digits, so a VT_I4 of 5 shows no decimals whatever the locale says.
    switch (pValue->vt & ~VT_BYREF)
    {
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_DECIMAL:
        return LocaleNumberGet(LOCALE_IDIGITS);
    default:
        return 0;
    }
}

UINT CExtGridCellNumberBase::LeadingZeroGet() const { return (UINT)LocaleNumberGet(LOCALE_ILZERO); }

bool CExtGridCellNumberBase::IsFixedDecimals() const { return true; }

void CExtGridCellNumberBase::GroupingGet(CString& strText) const { strText = LocaleTextGet(LOCALE_SGROUPING, 20); }

void CExtGridCellNumberBase::DecimalSeparatorGet(CString& strText) const
{
    strText = LocaleTextGet(LOCALE_SDECIMAL, 5);
}

void CExtGridCellNumberBase::ThousandSeparatorGet(CString& strText) const
{
    strText = LocaleTextGet(LOCALE_STHOUSAND, 5);
}

UINT CExtGridCellNumberBase::NegativeOrderGet() const { return (UINT)LocaleNumberGet(LOCALE_INEGNUMBER); }

// Both "." and "," are taken as the decimal separator, so a thousand separator cannot be typed:
// where the locale uses ".", "1,234" becomes "1.234". Blank text becomes "0", so clearing the
// editor stores zero.
void CExtGridCellNumberBase::InputTextNormalize(CString& strText) const
{
    strText.Trim();
    if (strText.IsEmpty())
    {
        strText = "0";
        return;
    }
    const CString strDecimal = LocaleDecimalSeparator();
    CString strOut;
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        const char c = strText[i];
        if (c == '.' || c == ',')
            strOut += strDecimal;
        else
            strOut += c;
    }
    strText = strOut;
}

void CExtGridCellNumberBase::TextSet(LPCSTR lpszText, bool bAllowChangeDataType)
{
    // A null text is treated like a blank one and ends up as "0"; CheckTextInput refuses null
    // instead.
    CString strText = lpszText != nullptr ? lpszText : "";
    InputTextNormalize(strText);
    CExtGridCellVariant::TextSet(strText, bAllowChangeDataType);
}

void CExtGridCellNumberBase::TextSetLiteral(LPCSTR lpszText, bool) { TextSet(lpszText, false); }

void CExtGridCellNumberBase::TextGetForEdit(CString& strText) const
{
    strText.Empty();
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
    CString strPlain;
    if (!PlainNumberTextGet(ValuePtr(), strPlain))
        return;
    // The edit text carries no thousand separators, because InputTextNormalize would read them
    // back as decimal separators.
    const CString strDecimal = LocaleDecimalSeparator();
    for (int i = 0; i < strPlain.GetLength(); ++i)
    {
        const char c = strPlain[i];
        if (c == '.' || c == ',')
            strText += strDecimal;
        else
            strText += c;
    }
}

HRESULT CExtGridCellNumberBase::CheckTextInput(LPCSTR lpszText) const
{
    if (lpszText == nullptr)
        return E_INVALIDARG;
    CString strText = lpszText;
    // The same normalising as in TextSet, so the check judges the text that would be stored.
    InputTextNormalize(strText);
    return CExtGridCellVariant::CheckTextInput(strText);
}

// Without fixed decimals the count drops to what the text has: with 2 digits, "1.5" is shown with
// 1 decimal, with fixed decimals as 1.50. The final limit also covers a cell whose digit count was
// set to, say, 20.
INT CExtGridCellNumberBase::PipelineDigits(const CString& strPlain, const VARIANT* pDigitsOf) const
{
    INT nDigits = DecimalDigitsGet(pDigitsOf);
    if (!IsFixedDecimals())
    {
        const INT nText = PlainTextDecimals(strPlain);
        if (nText < nDigits)
            nDigits = nText;
    }
    return nDigits < 0 ? 0 : (nDigits > 9 ? 9 : nDigits);
}

CString CExtGridCellNumberBase::FormatPlainNumber(const CString& strPlain, INT nDigits) const
{
    // fmt only points into these strings, so they must stay alive and unchanged until FormatNumber
    // has returned.
    CString strGrouping, strDecimal, strThousand;
    GroupingGet(strGrouping);
    DecimalSeparatorGet(strDecimal);
    ThousandSeparatorGet(strThousand);
    NUMBERFMTA fmt;
    std::memset(&fmt, 0, sizeof fmt);
    fmt.NumDigits = (UINT)nDigits;
    fmt.LeadingZero = LeadingZeroGet();
    fmt.Grouping = GroupingValue(strGrouping);
    fmt.lpDecimalSep = const_cast<LPSTR>((LPCSTR)strDecimal);
    fmt.lpThousandSep = const_cast<LPSTR>((LPCSTR)strThousand);
    fmt.NegativeOrder = NegativeOrderGet();
    char sz[101] = {};
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    // Any result of 0 or less gives an empty text, never a partly formatted number.
    if (pManager == nullptr || pManager->FormatNumber(0, strPlain, &fmt, sz, 100) <= 0)
        return CString();
    return CString(sz);
}

void CExtGridCellNumberBase::VariantTextGet(CString& strText, const VARIANT* pVariant) const
{
    strText.Empty();
    // These tests look at the cell itself, so a suppressed or empty cell yields no text even when
    // pVariant holds a value.
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
    const VARIANT* pValue = pVariant != nullptr ? pVariant : ValuePtr();
    if (pValue->vt != VT_EMPTY)
        VariantFormatText(strText, pValue);
}

void CExtGridCellNumberBase::VariantFormatText(CString& strText, const VARIANT* pVariant) const
{
    strText.Empty();
    const VARIANT* pValue = pVariant != nullptr ? pVariant : ValuePtr();
    // The adjustment works on this copy, which keeps the cell's stored value as it is.
    CExtGridCellVariant copy;
    if (!copy.AssignVariant(pValue, false) || !DisplayValueAdjust(copy.ValuePtr()))
        return;
    CString strPlain;
    if (!PlainNumberTextGet(copy.ValuePtr(), strPlain))
        return;
    // The null argument makes the cell's own value decide the digit count, even when another
    // variant is being formatted; strPlain only lowers it when decimals are not fixed.
    strText = FormatPlainNumber(strPlain, PipelineDigits(strPlain, nullptr));
}
