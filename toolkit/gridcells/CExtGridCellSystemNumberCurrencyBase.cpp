/*
 * Keeps a double within a range and shows it by the regional settings, as a number or, when
 * IsCurrency is not 0, as a currency amount. Typed text, currency amounts, longs and copied values
 * go through DoubleSet, which clamps them and ends the empty state; code that has to keep the cell
 * empty sets that bit again afterwards. TextGet starts from the platform's own number text, cuts
 * the fraction, groups the integer digits and puts sign and symbol around them. When range and
 * value are both copied or loaded, the range goes first.
 */
#include "CExtGridCellSystemNumberCurrencyBase.h"

#include "CExtGridCellVariant.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CExtGridCellSystemNumberCurrencyBase, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace
{
// Asks for the length first and then for the text. The default is returned when there is no
// resource manager or either query gives nothing.
CString SysNumLocaleText(LCTYPE lcType, LPCSTR lpszDefault)
{
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    if (pManager != nullptr && pManager->QueryLocaleInfo(lcType, nullptr, 0) > 0)
    {
        // The buffer has one character more than the query is told about, so the text stays
        // terminated.
        char sz[261] = {};
        if (pManager->QueryLocaleInfo(lcType, sz, 260) > 0)
            return CString(sz);
    }
    return CString(lpszDefault);
}

// The caller frees the result with SysFreeString; null means that the conversion or the allocation
// failed.
BSTR SysNumBstr(LPCSTR lpszText)
{
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, lpszText, -1, nullptr, 0);
    if (nChars <= 0)
        return nullptr;
    BSTR bstr = ::SysAllocStringLen(nullptr, (UINT)(nChars - 1));
    if (bstr != nullptr)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, lpszText, -1, bstr, nChars);
    return bstr;
}
} // namespace

CExtGridCellSystemNumberCurrencyBase::CExtGridCellSystemNumberCurrencyBase(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_dValue(0.0), m_dMin(-DBL_MAX), m_dMax(DBL_MAX), m_nMaxIntegerDigits(9),
      m_nFractionDigits(2), m_clrIntegerPart(COLORREF(-1)), m_clrFractionPart(COLORREF(-1)),
      m_clrGroupSeparator(COLORREF(-1)), m_clrDecimalSeparator(COLORREF(-1)), m_clrNegativeSign(COLORREF(-1)),
      m_clrBrackets(COLORREF(-1)), m_dwFlags(1)
{
}

CExtGridCellSystemNumberCurrencyBase::~CExtGridCellSystemNumberCurrencyBase() = default;

CExtGridCell* CExtGridCellSystemNumberCurrencyBase::Clone(IMalloc* pMalloc) const
{
    return CloneCellT(*this, pMalloc);
}

LCID CExtGridCellSystemNumberCurrencyBase::LocaleGet() { return CExtGridCellVariant::TextLocaleGet(); }

INT CExtGridCellSystemNumberCurrencyBase::IsCurrency() const { return 0; }

// A CURRENCY counts ten-thousandths: 125000 stands for 12.5.
void CExtGridCellSystemNumberCurrencyBase::CurrencySet(const CURRENCY& cy) { DoubleSet((double)cy.int64 / 10000.0); }

void CExtGridCellSystemNumberCurrencyBase::CurrencyGet(COleCurrency& cy) const
{
    // The cast cuts toward zero: 1.23456 becomes 12345 ten-thousandths, which is 1.2345.
    cy.m_cur.int64 = (LONGLONG)(m_dValue * 10000.0);
    cy.m_status = COleCurrency::valid;
}

void CExtGridCellSystemNumberCurrencyBase::DoubleSet(double dValue)
{
    // Not a number is no value: it is refused, and the cell keeps what it holds.
    if (std::isnan(dValue))
        return;
    // In a range of 0 to 100, 250 is kept as 100 and -5 as 0.
    if (dValue < m_dMin)
        dValue = m_dMin;
    if (dValue > m_dMax)
        dValue = m_dMax;
    m_dValue = dValue;
    // An accepted value ends the empty state, even when it is 0.
    ModifyStyleEx(0, 0x80);
}

double CExtGridCellSystemNumberCurrencyBase::DoubleGet() const { return m_dValue; }

void CExtGridCellSystemNumberCurrencyBase::LongSet(LONG nValue) { DoubleSet((double)nValue); }

// The fraction is cut, not rounded: -2.7 gives -2.
LONG CExtGridCellSystemNumberCurrencyBase::LongGet() const { return (LONG)m_dValue; }

// The sign of the count carries the permission for negative values: 9 means nine digits with
// negatives allowed, -9 nine digits without them.
void CExtGridCellSystemNumberCurrencyBase::MaxIntegerDigitsSet(INT nDigits)
{
    // The most negative count has no positive twin; it stands for the most digits.
    const INT nAbs = nDigits == INT_MIN ? INT_MAX : (nDigits < 0 ? -nDigits : nDigits);
    // Despite its name, this is true when negative values are allowed; a count of 0 allows them
    // too.
    const bool bNegative = nDigits >= 0;
    if (m_nMaxIntegerDigits == nAbs && NegativeValuesAllowGet() == bNegative)
        return;
    m_nMaxIntegerDigits = nAbs;
    NegativeValuesAllowSet(bNegative);
}

INT CExtGridCellSystemNumberCurrencyBase::MaxIntegerDigitsGet() const { return m_nMaxIntegerDigits; }

void CExtGridCellSystemNumberCurrencyBase::FractionDigitsSet(INT nDigits)
{
    // A negative count shows (and edits) as no fraction digits, so it is kept as 0.
    if (nDigits < 0)
        nDigits = 0;
    if (m_nFractionDigits != nDigits)
        m_nFractionDigits = nDigits;
}

INT CExtGridCellSystemNumberCurrencyBase::FractionDigitsGet() const { return m_nFractionDigits; }

void CExtGridCellSystemNumberCurrencyBase::NegativeValuesAllowSet(bool bAllow)
{
    m_dwFlags = bAllow ? (m_dwFlags | 1) : (m_dwFlags & ~1u);
}

bool CExtGridCellSystemNumberCurrencyBase::NegativeValuesAllowGet() const { return (m_dwFlags & 1) != 0; }

void CExtGridCellSystemNumberCurrencyBase::RangeSet(double dMin, double dMax)
{
    // Kept the way the clamp reads them: a limit that is not a number limits nothing, and a
    // minimum above the maximum leaves the maximum as the only value.
    if (std::isnan(dMin))
        dMin = -DBL_MAX;
    if (std::isnan(dMax))
        dMax = DBL_MAX;
    // A range of 10 to 5 is kept as 5 to 5.
    if (dMin > dMax)
        dMin = dMax;
    m_dMin = dMin;
    m_dMax = dMax;
    // The held value is clamped here and not through DoubleSet, which would end the empty state; a
    // new range leaves an empty cell empty.
    double d = m_dValue;
    if (d < m_dMin)
        d = m_dMin;
    if (d > m_dMax)
        d = m_dMax;
    m_dValue = d;
}

void CExtGridCellSystemNumberCurrencyBase::RangeGet(double* pMin, double* pMax) const
{
    if (pMin != nullptr)
        *pMin = m_dMin;
    if (pMax != nullptr)
        *pMax = m_dMax;
}

// Each use defines a setter and a getter for one colour: IntegerPartColor gives
// IntegerPartColorSet and IntegerPartColorGet. Neither touches the value or the empty state.
#define EXT_SYSNUM_COLOR(Name, Member)                                                                   \
    void CExtGridCellSystemNumberCurrencyBase::Name##Set(COLORREF clr) { Member = clr; }                \
    COLORREF CExtGridCellSystemNumberCurrencyBase::Name##Get() const { return Member; }
EXT_SYSNUM_COLOR(IntegerPartColor, m_clrIntegerPart)
EXT_SYSNUM_COLOR(FractionPartColor, m_clrFractionPart)
EXT_SYSNUM_COLOR(GroupSeparatorColor, m_clrGroupSeparator)
EXT_SYSNUM_COLOR(DecimalSeparatorColor, m_clrDecimalSeparator)
EXT_SYSNUM_COLOR(NegativeSignColor, m_clrNegativeSign)
EXT_SYSNUM_COLOR(BracketsColor, m_clrBrackets)
#undef EXT_SYSNUM_COLOR

void CExtGridCellSystemNumberCurrencyBase::TextGet(CString& strText) const
{
    // The early returns below leave this empty text as the result.
    strText.Empty();
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
    const LCID lcid = LocaleGet();
    BSTR bstr = nullptr;
    if (FAILED(::VarBstrFromR8(m_dValue, lcid, 0, &bstr)) || bstr == nullptr)
        return;
    CString text;
    {
        // The size includes the terminating zero, so 1 means that there is no text.
        const int nBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, -1, nullptr, 0, nullptr, nullptr);
        if (nBytes > 1)
        {
            ::WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, -1, text.GetBuffer(nBytes), nBytes, nullptr, nullptr);
            text.ReleaseBuffer();
        }
    }
    ::SysFreeString(bstr);
    if (text.IsEmpty())
        return;
    // Currency amounts have separators, grouping and formats of their own in the locale; the
    // negative sign is shared by both kinds.
    const INT nCurrency = IsCurrency();
    const CString strSign = SysNumLocaleText(LOCALE_SNEGATIVESIGN, "");
    CString strDecimal = SysNumLocaleText(nCurrency != 0 ? LOCALE_SMONDECIMALSEP : LOCALE_SDECIMAL, "");
    CString strGroup = SysNumLocaleText(nCurrency != 0 ? LOCALE_SMONTHOUSANDSEP : LOCALE_STHOUSAND, "");
    const CString strGrouping = SysNumLocaleText(nCurrency != 0 ? LOCALE_SMONGROUPING : LOCALE_SGROUPING, "0");
    const int nNegFormat = atoi(SysNumLocaleText(nCurrency != 0 ? LOCALE_INEGCURR : LOCALE_INEGNUMBER, "0"));
    const int nPosFormat = nCurrency != 0 ? atoi(SysNumLocaleText(LOCALE_ICURRENCY, "0")) : 0;
    const CString strSymbol = nCurrency != 0 ? SysNumLocaleText(LOCALE_SCURRENCY, "") : CString();
    // The grouping text lists group sizes from the decimal separator leftwards: "3;2;0" gives 3, 2
    // and 0.
    std::vector<int> sizes;
    {
        int nStart = 0;
        for (;;)
        {
            const int nSemi = strGrouping.Find(';', nStart);
            const CString strPart = nSemi < 0 ? strGrouping.Mid(nStart) : strGrouping.Mid(nStart, nSemi - nStart);
            sizes.push_back(atoi(strPart));
            if (nSemi < 0)
                break;
            nStart = nSemi + 1;
        }
    }
    // Separators that clash: the group separator gives way.
    if (strDecimal == strGroup && (strDecimal == "." || strDecimal == ","))
        strGroup = strDecimal == "." ? "," : ".";
    // After the step above, the two can still be equal when both are empty, for example. A decimal
    // point then keeps the fraction apart from the integer digits.
    if (strDecimal == strGroup)
        strDecimal = ".";
    // The sign is judged by the held value, so a number whose kept digits are all zeros still
    // takes the negative format.
    const bool bNegative = m_dValue < 0.0;
    const int nMinus = text.Find('-');
    if (nMinus >= 0)
        text.Delete(nMinus, 1);
    // An exponent text is shown as the platform writes it, with no group separators and no cut.
    const bool bExponent = text.FindOneOf("eE") >= 0;
    if (strDecimal != ".")
    {
        // If the text already has the locale's separator, no point is found and it stays as it is.
        const int nDot = text.Find('.');
        if (nDot >= 0)
        {
            text.Delete(nDot, 1);
            text.Insert(nDot, strDecimal);
        }
    }
    CString number;
    if (bExponent)
        number = text;
    else
    {
        // p is the place of the decimal separator, or -1 without one, and u the number of
        // characters before it. Both are needed after the separator's own length has been added
        // in.
        const int p = strDecimal.IsEmpty() ? -1 : text.Find(strDecimal);
        const int u = p >= 0 ? p : text.GetLength();
        const int nFraction = m_nFractionDigits > 0 ? m_nFractionDigits : 0;
        // Every integer digit is kept; the fraction is cut to its digits, and with none the
        // separator goes too.
        int k = text.GetLength();
        // "1234.5678" with two fraction digits has u = 4 and k = 4 + 1 + 2 = 7, which leaves
        // "1234.56": cut, not rounded. A shorter fraction is not filled up with zeros.
        if (p >= 0)
            k = nFraction > 0 ? std::min(text.GetLength(), u + strDecimal.GetLength() + nFraction) : u;
        // after[i] says that a group separator follows integer character i. Marking first lets the
        // sizes be walked from the right while the text is built from the left.
        std::vector<bool> after((size_t)(u > 0 ? u : 0), false);
        {
            const int n = (int)sizes.size();
            // r is the number of integer characters still to the left of the groups taken. For
            // "1234567" and sizes 3 and 0, r goes from 7 to 4 and then to 1, marking characters 3
            // and 0, which shows as "1,234,567" with a comma.
            int r = u, i = 0, nPrevious = -1;
            for (;;)
            {
                int nSize = sizes[(size_t)i];
                if (nSize == 0)
                {
                    // A 0 at the end repeats the size before it; a 0 anywhere else ends the
                    // grouping.
                    if (i < n - 1)
                        break;
                    // A lone 0 has no size to repeat, so the number stays ungrouped.
                    if (nPrevious <= 0)
                        break;
                    nSize = nPrevious;
                }
                // A negative size would move r to the right, beyond the digits.
                if (nSize < 0)
                    break;
                r -= nSize;
                // With nothing left before the group, a separator would stand in front of the
                // first digit: "123456" gets one mark, not two.
                if (r < 1)
                    break;
                after[(size_t)(r - 1)] = true;
                // A last size other than 0 is used once: a single 3 turns "1234567" into
                // "1234,567".
                if (i == n - 1 && sizes[(size_t)(n - 1)] != 0)
                    break;
                nPrevious = nSize;
                if (i < n - 1)
                    ++i;
            }
        }
        // Characters from u onwards belong to the separator and the fraction and are not grouped.
        for (int i = 0; i < k; ++i)
        {
            number += text[i];
            if (i < u && after[(size_t)i])
                number += strGroup;
        }
    }
    if (nCurrency == 0)
    {
        // Where negative values are not allowed, a negative number shows its digits without a
        // sign; the held value does not change.
        if (!bNegative || !NegativeValuesAllowGet())
        {
            strText = number;
            return;
        }
        // For -1234.5 shown with "-" and a comma, format 0 gives "(1,234.5)", 1 gives "-1,234.5"
        // and 3 gives "1,234.5-". An unknown format shows the digits alone.
        switch (nNegFormat)
        {
        case 0:
            strText = "(" + number + ")";
            break;
        case 1:
            strText = strSign + number;
            break;
        case 2:
            strText = strSign + " " + number;
            break;
        case 3:
            strText = number + strSign;
            break;
        case 4:
            strText = number + " " + strSign;
            break;
        default:
            strText = number;
            break;
        }
        return;
    }
    const CString& S = strSymbol;
    const CString& N = strSign;
    CString strPrefix, strSuffix;
    if (!bNegative)
    {
        // With "$" as the symbol, 1.5 shows for formats 0 to 3 as "$1.5", "1.5$", "$ 1.5" and "1.5
        // $".
        switch (nPosFormat)
        {
        case 0: strPrefix = S; break;
        case 1: strSuffix = S; break;
        case 2: strPrefix = S + " "; break;
        case 3: strSuffix = " " + S; break;
        default: break;
        }
    }
    else
    {
        // With "$" and "-", -1.5 shows as "($1.5)" for format 0, "-1.5$" for 5, "-1.5 $" for 8 and
        // "(1.5 $)" for 15. In the bracket formats the brackets replace the sign.
        switch (nNegFormat)
        {
        case 0: strPrefix = "(" + S; strSuffix = ")"; break;
        case 1: strPrefix = N + S; break;
        case 2: strPrefix = S + N; break;
        case 3: strPrefix = S; strSuffix = N; break;
        case 4: strPrefix = "("; strSuffix = S + ")"; break;
        case 5: strPrefix = N; strSuffix = S; break;
        case 6: strSuffix = N + S; break;
        case 7: strSuffix = S + N; break;
        case 8: strPrefix = N; strSuffix = " " + S; break;
        case 9: strPrefix = N + S + " "; break;
        case 10: strSuffix = " " + S + N; break;
        case 11: strPrefix = S + " "; strSuffix = N; break;
        case 12: strPrefix = S + " " + N; break;
        case 13: strSuffix = N + " " + S; break;
        case 14: strPrefix = "(" + S + " "; strSuffix = ")"; break;
        case 15: strPrefix = "("; strSuffix = " " + S + ")"; break;
        default: break;
        }
    }
    strText = strPrefix + number + strSuffix;
}

// Reads the text in the locale TextGet writes in and returns the platform's result code. The range
// is not applied here; that is left to DoubleSet.
HRESULT CExtGridCellSystemNumberCurrencyBase::ParseText(LPCSTR lpszText, double& dValue) const
{
    const INT nCurrency = IsCurrency();
    // Reading knows the answers 0 and 1 of IsCurrency; a derived class that gives another one has
    // its text refused.
    if (nCurrency != 0 && nCurrency != 1)
        return E_FAIL;
    BSTR bstr = SysNumBstr(lpszText);
    if (bstr == nullptr)
        return E_OUTOFMEMORY;
    HRESULT hr;
    if (nCurrency == 1)
    {
        // Reading through CY limits an amount to four decimals before it becomes a double.
        CY cy;
        cy.int64 = 0;
        hr = ::VarCyFromStr(bstr, LocaleGet(), 0, &cy);
        if (SUCCEEDED(hr))
            dValue = (double)cy.int64 / 10000.0;
    }
    else
        hr = ::VarR8FromStr(bstr, LocaleGet(), 0, &dValue);
    ::SysFreeString(bstr);
    return hr;
}

void CExtGridCellSystemNumberCurrencyBase::TextSet(LPCSTR lpszText, bool)
{
    if (lpszText == nullptr || *lpszText == '\0')
    {
        // An empty text stands for 0, which is clamped like any value: with a minimum of 5 the
        // cell then holds 5. It does not make the cell empty.
        DoubleSet(0.0);
        return;
    }
    double d = 0.0;
    // A text that cannot be read changes neither the value nor the empty state.
    if (SUCCEEDED(ParseText(lpszText, d)))
        DoubleSet(d);
}

// Uses the same parser as TextSet, so both accept the same texts. A number outside the range
// passes, because TextSet clamps it.
HRESULT CExtGridCellSystemNumberCurrencyBase::CheckTextInput(LPCSTR lpszText) const
{
    if (lpszText == nullptr || *lpszText == '\0')
        return S_OK;
    double d = 0.0;
    return ParseText(lpszText, d);
}

void CExtGridCellSystemNumberCurrencyBase::Empty()
{
    // DoubleSet ends the empty state, so the base call that makes the cell empty has to come after
    // it.
    DoubleSet(0.0);
    CExtGridCellEx::Empty();
}

int CExtGridCellSystemNumberCurrencyBase::CompareEx(const CExtGridCell& other, DWORD dwStyleMask,
                                                    DWORD dwStyleExMask) const
{
    // Two cells of this family compare by value first; equal values, and cells of other classes,
    // are left to the layers below.
    if (const auto* pOther = dynamic_cast<const CExtGridCellSystemNumberCurrencyBase*>(&other))
    {
        if (m_dValue < pOther->m_dValue)
            return -1;
        if (m_dValue > pOther->m_dValue)
            return 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellSystemNumberCurrencyBase::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    if (const auto* pOther = dynamic_cast<const CExtGridCellSystemNumberCurrencyBase*>(&other))
    {
        // The range goes before the value: with the old limits 0 to 100 still in force, a source
        // value of 500 would arrive as 100.
        RangeSet(pOther->m_dMin, pOther->m_dMax);
        DoubleSet(pOther->m_dValue);
        m_nMaxIntegerDigits = pOther->m_nMaxIntegerDigits;
        m_nFractionDigits = pOther->m_nFractionDigits;
        m_clrIntegerPart = pOther->m_clrIntegerPart;
        m_clrFractionPart = pOther->m_clrFractionPart;
        m_clrGroupSeparator = pOther->m_clrGroupSeparator;
        m_clrDecimalSeparator = pOther->m_clrDecimalSeparator;
        m_clrNegativeSign = pOther->m_clrNegativeSign;
        m_clrBrackets = pOther->m_clrBrackets;
        NegativeValuesAllowSet(pOther->NegativeValuesAllowGet());
        // The copied record's empty state stands.
        if (pOther->IsEmpty())
            ModifyStyleEx(0x80, 0);
        return;
    }
    // A cell of another class hands over its value as a variant, converted to a currency amount or
    // a double by what this cell shows. Neither result owns memory, so converted needs no
    // clearing.
    VARIANT v, converted;
    ::VariantInit(&v);
    ::VariantInit(&converted);
    other.VariantGet(&v);
    // A text value is read in the locale this cell shows its value in.
    const HRESULT hr = ::VariantChangeTypeEx(&converted, &v, LocaleGet(), 0, IsCurrency() == 1 ? VT_CY : VT_R8);
    ::VariantClear(&v);
    // A value that cannot be converted ends in an OLE exception; the layers copied above stay
    // copied, and the number here keeps its old value.
    if (FAILED(hr))
        AfxThrowOleException(hr);
    if (converted.vt == VT_CY)
        CurrencySet(converted.cyVal);
    else
        DoubleSet(converted.dblVal);
}

void CExtGridCellSystemNumberCurrencyBase::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        // Loading reads the same fields in this order, so the two sides have to change together.
        ar << m_dValue << m_dMin << m_dMax << (LONG)m_nMaxIntegerDigits << (LONG)m_nFractionDigits;
        ar << (DWORD)m_clrIntegerPart << (DWORD)m_clrFractionPart << (DWORD)m_clrGroupSeparator
           << (DWORD)m_clrDecimalSeparator << (DWORD)m_clrNegativeSign << (DWORD)m_clrBrackets;
        ar << (DWORD)(NegativeValuesAllowGet() ? 1 : 0);
        return;
    }
    // The record is read into locals and checked first, so a refused one leaves this class's own
    // fields as they were.
    double dValue = 0.0, dMin = 0.0, dMax = 0.0;
    LONG nMaxInteger = 0, nFraction = 0;
    DWORD clr[6] = {};
    DWORD dwFlags = 0;
    ar >> dValue >> dMin >> dMax >> nMaxInteger >> nFraction;
    for (DWORD& c : clr)
        ar >> c;
    ar >> dwFlags;
    if (std::isnan(dValue) || std::isnan(dMin) || std::isnan(dMax) || dMin > dMax || nMaxInteger < 0 ||
        nFraction < 0)
        ThrowBadIndex(ar);
    // The empty state was loaded with the layers above, and DoubleSet would end it; it is
    // remembered here and set again after the value.
    const bool bWasEmpty = IsEmpty();
    RangeSet(dMin, dMax);
    DoubleSet(dValue);
    if (bWasEmpty)
        ModifyStyleEx(0x80, 0);
    MaxIntegerDigitsSet(nMaxInteger);
    FractionDigitsSet(nFraction);
    IntegerPartColorSet(clr[0]);
    FractionPartColorSet(clr[1]);
    GroupSeparatorColorSet(clr[2]);
    DecimalSeparatorColorSet(clr[3]);
    NegativeSignColorSet(clr[4]);
    BracketsColorSet(clr[5]);
    // This has to follow MaxIntegerDigitsSet, which allows negative values for a count of 0 or
    // more and would undo a stored flag of 0.
    NegativeValuesAllowSet((dwFlags & 1) != 0);
}
