/*
 * Turns an edit control into one that holds a number or currency amount in the user's regional
 * format, optionally with an exponent. Typing, deletion and pasting work on a copy of the text: it
 * is reduced to digits and decimal separator, changed, then formatted again with group separators
 * and sign affixes, while the selection is mapped through both steps. The base class holds this
 * engine and the shared separators, digit limits and range; the number and currency edits supply
 * the locale values, the affixes and the parsing. Writing text raises a change notification that
 * runs the range check, so callers compare the control's text afterwards before they place the
 * caret. Locale data must be read before text is formatted, and a value must be taken out before
 * the locale is read again.
 */
#include "CExtEditSystemNumber.h"

#include "ExtResourceManager.h"

#include <oleauto.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsDigit(TCHAR c)
{
    return c >= '0' && c <= '9';
}

// The cast matters because TCHAR may be signed: a character such as 0xE4 would otherwise be
// negative and fail the comparison with 0x20. Only 0x00 to 0x1F and 0x7F give false, and
// ProcessCharPart treats those as control characters that remove the selection.
bool IsPrintableOrAlnum(TCHAR c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u != 0x7F;
}

// Plain numbers ("-1234.5") are read with a fixed locale: their decimal point is always ".".
LCID PlainTextLocale()
{
    return MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
}

// The caller owns the returned BSTR and must release it with SysFreeString; nullptr means that the
// conversion or the allocation failed. Because the length is passed as -1, n counts the
// terminating null. SysAllocStringLen adds room for a terminator itself, so n - 1 characters are
// requested and the second call can still write n.
BSTR WidenToBstr(const CString& str)
{
    const int n = ::MultiByteToWideChar(CP_THREAD_ACP, 0, str, -1, nullptr, 0);
    if (n <= 0)
        return nullptr;
    BSTR bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
    if (bstr != nullptr)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, str, -1, bstr, n);
    return bstr;
}

// A number text read by an OLE conversion under the locale; 0 when it cannot be read.
template <class T, class Convert>
T ConvertPlain(const CString& strPlain, LCID lcid, Convert convert)
{
    BSTR bstr = WidenToBstr(strPlain);
    if (bstr == nullptr)
        return T();
    T value = T();
    // A failed conversion may leave anything in value, so it is set back to zero before the string
    // is freed and the result returned.
    if (FAILED(convert(bstr, lcid, 0, &value)))
        value = T();
    ::SysFreeString(bstr);
    return value;
}

// Replaces [nStart, nEnd) of the text with the insertion.
void ReplaceRange(CString& strText, int nStart, int nEnd, const CString& strInsert)
{
    // The range is half-open, so nStart == nEnd inserts without removing anything. Callers must
    // pass 0 <= nStart <= nEnd, because a reversed range would duplicate the characters in
    // between.
    strText = strText.Left(nStart) + strInsert + strText.Mid(nEnd);
}

// Both ends are clamped to the text, so callers may pass positions computed from separators and
// affixes without checking them first.
int CountDigits(const CString& strText, int nFrom, int nTo)
{
    int n = 0;
    for (int i = (std::max)(0, nFrom); i < nTo && i < strText.GetLength(); ++i)
        if (IsDigit(strText[i]))
            ++n;
    return n;
}

} // namespace

// ---- the base ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CExtEditSystemNumberCurrencyBase, CExtEditWithBehavior)

BEGIN_MESSAGE_MAP(CExtEditSystemNumberCurrencyBase, CExtEditWithBehavior)
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CExtEditSystemNumberCurrencyBase::CExtEditSystemNumberCurrencyBase(int nMaxWholeDigits, int nFractionDigits)
    : CExtEditWithBehavior()
    , CExtEditWithBehavior::CBehaviorBase(this)
    , m_nFormatFlags(0)
    , m_nMaxWholeDigits(nMaxWholeDigits < 0 ? -nMaxWholeDigits : nMaxWholeDigits)
    , m_nFractionDigits(nFractionDigits < 0 ? 0 : nFractionDigits)
    , m_nNegativeFormat(0)
    , m_nPositiveCurrencyFormat(0)
    , m_strNegativeSign("-")
    , m_strCurrencySymbol("$")
    , m_strDecimalSeparator(".")
    , m_strGroupSeparator(",")
    , m_strExponentMarker("e")
    , m_dMin(-DBL_MAX)
    , m_dMax(DBL_MAX)
    , m_nInputFlags(0)
    , m_clrWholePart(COLORREF(-1))
    , m_clrFractionPart(COLORREF(-1))
    , m_clrGroupSeparator(COLORREF(-1))
    , m_clrDecimalSeparator(COLORREF(-1))
    , m_clrSign(COLORREF(-1))
    , m_clrBrackets(COLORREF(-1))
{
    m_arrGroupSizes.reserve(10);
    // The sign of the argument carries the permission: -5 means at most five whole digits and no
    // negative values, 5 means the same limit with negative values allowed. SetMaxWholeDigits uses
    // the same convention.
    if (nMaxWholeDigits < 0)
        m_dwBehaviorOptions |= OPT_NO_NEGATIVE;
}

// ---- locale --------------------------------------------------------------------------------------

bool CExtEditSystemNumberCurrencyBase::QueryLocaleString(LCTYPE lcType, CString& strValue)
{
    // Both queries must return a positive count. On failure strValue is left untouched, which lets
    // ReadLocale pass its members directly: a missing entry keeps the constructor's default or the
    // value read before.
    if (g_ResourceManager->QueryLocaleInfo(lcType, nullptr, 0) <= 0)
        return false;
    char sz[261] = "";
    if (g_ResourceManager->QueryLocaleInfo(lcType, sz, sizeof(sz)) <= 0)
        return false;
    strValue = sz;
    return true;
}

// Gives 0 both for a missing entry and for one that does not start with a number, so a caller
// cannot tell either from a real 0.
int CExtEditSystemNumberCurrencyBase::QueryLocaleDigit(LCTYPE lcType)
{
    CString str;
    if (!QueryLocaleString(lcType, str))
        return 0;
    return std::atoi(str);
}

// Splits the grouping text at the semicolons into sizes counted from the right: "3;0" becomes {3,
// 0} and "3;2;0" becomes {3, 2, 0}. The old sizes are cleared only after the query succeeded, so a
// failed query keeps them.
void CExtEditSystemNumberCurrencyBase::ReadGrouping(LCTYPE lcType)
{
    CString str;
    if (!QueryLocaleString(lcType, str))
        return;
    m_arrGroupSizes.clear();
    int nPos = 0;
    while (nPos <= str.GetLength()) {
        int nNext = str.Find(';', nPos);
        if (nNext < 0)
            nNext = str.GetLength();
        const CString strPiece = str.Mid(nPos, nNext - nPos);
        // An empty piece between two semicolons counts as size 0, while an empty piece at the very
        // end is dropped: "3;" gives {3} and not {3, 0}, which FormatDigitsCore treats
        // differently.
        if (!strPiece.IsEmpty() || nNext < str.GetLength())
            m_arrGroupSizes.push_back(std::atoi(strPiece));
        nPos = nNext + 1;
    }
}

// Keeps the two separators distinct. If both were the same, searching for the decimal separator
// would stop at the first group. A clash on "," makes "." the group separator; a clash on any
// other text makes it ",".
void CExtEditSystemNumberCurrencyBase::FixGroupSeparator()
{
    if ((m_nFormatFlags & FORMAT_NO_GROUPING) != 0) {
        m_strGroupSeparator.Empty();
        return;
    }
    if (!m_strGroupSeparator.IsEmpty() && m_strGroupSeparator == m_strDecimalSeparator)
        m_strGroupSeparator = m_strDecimalSeparator == "," ? "." : ",";
}

// ---- options and value -----------------------------------------------------------------------

void CExtEditSystemNumberCurrencyBase::SetCurrencyValue(const COleCurrency& cur)
{
    // The currency type holds an integer count of ten-thousandths, so 12345000 stands for 1234.5.
    SetValue(static_cast<double>(cur.m_cur.int64) / 10000.0, true);
}

COleCurrency CExtEditSystemNumberCurrencyBase::GetCurrencyValue() const
{
    COleCurrency cur;
    const double dUnits = GetValue() * 10000.0;
    // Converting a double outside the range of a 64-bit integer is undefined. The limits lie just
    // below 2^63, about 9.223e18, so such values and NaN come back with the status invalid and are
    // not converted.
    if (dUnits >= 9.2e18 || dUnits <= -9.2e18 || std::isnan(dUnits)) {
        cur.SetStatus(COleCurrency::invalid);
        return cur;
    }
    cur.m_cur.int64 = static_cast<LONGLONG>(dUnits);
    cur.SetStatus(COleCurrency::valid);
    return cur;
}

// Builds the text of nines that fits the digit limits: three whole and two fraction digits give
// "999.99", with the sign affixes around it when a negative result is wanted and permitted. Zero
// whole digits give "0" in front of the separator. No group separators are inserted here.
CString CExtEditSystemNumberCurrencyBase::LargestValueText(bool bNegative) const
{
    CString strDigits(static_cast<char>('9'), m_nMaxWholeDigits);
    if (m_nMaxWholeDigits <= 0)
        strDigits = "0";
    if (m_nFractionDigits > 0)
        strDigits += m_strDecimalSeparator + CString(static_cast<char>('9'), m_nFractionDigits);
    CString strPrefix, strSuffix;
    GetSignAffixes(bNegative && IsNegativeAllowed(), strPrefix, strSuffix);
    return strPrefix + strDigits + strSuffix;
}

// The whole digits of a value as ValueToText prints it (rounded to six fraction digits, so
// 99.9999996 has three); a whole part of 0 has none.
int CExtEditSystemNumberCurrencyBase::PrintedWholeDigits(double dValue)
{
    CString str;
    str.Format("%lf", std::fabs(dValue));
    int nWhole = str.Find('.');
    if (nWhole < 0)
        nWhole = str.GetLength();
    // "0.500000" has one character before the point, but it is only the printed zero. Counting it
    // as none lets an edit with a limit of zero whole digits accept 0.5.
    return nWhole == 1 && str[0] == '0' ? 0 : nWhole;
}

void CExtEditSystemNumberCurrencyBase::SetValue(double dValue, bool bTrimTrailingZeros)
{
    if (m_hWnd == nullptr)
        return;
    // Infinities become the largest finite value of the same sign. NaN fails both comparisons and
    // becomes 0.
    if (!std::isfinite(dValue))
        dValue = dValue > 0 ? DBL_MAX : dValue < 0 ? -DBL_MAX : 0.0;
    // A value with more whole digits than the edit shows becomes the largest value it can
    // show; the range check then sees that value.
    CString strText;
    // With three whole and two fraction digits, 1234.5 is written as "999.99" and not cut to other
    // digits. From a limit of 300 whole digits on, the test is skipped and the value is printed as
    // it is.
    if (m_nMaxWholeDigits < 300 && PrintedWholeDigits(dValue) > m_nMaxWholeDigits)
        strText = LargestValueText(dValue < 0);
    else
        strText = ValueToText(dValue, bTrimTrailingZeros);
    SetWindowText(strText);
}

// Prints with "%d" and strips the minus from the text instead of negating the number, so INT_MIN
// needs no special case. Where negative values are not allowed, -5 is shown as 5.
void CExtEditSystemNumberCurrencyBase::SetIntValue(int nValue)
{
    if (m_hWnd == nullptr)
        return;
    CString str;
    str.Format("%d", nValue);
    const bool bNegative = !str.IsEmpty() && str[0] == '-';
    if (bNegative)
        str.Delete(0);
    CString strPrefix, strSuffix;
    GetSignAffixes(bNegative && IsNegativeAllowed(), strPrefix, strSuffix);
    SetWindowText(strPrefix + str + strSuffix);
}

void CExtEditSystemNumberCurrencyBase::SetMaxWholeDigits(int nDigits)
{
    // A negative argument sets the limit to its absolute value and forbids negative values; 0
    // counts as allowing them. The early return therefore has to compare both the limit and the
    // permission.
    const int nMax = nDigits < 0 ? -nDigits : nDigits;
    const bool bAllow = nDigits >= 0;
    if (nMax == m_nMaxWholeDigits && bAllow == IsNegativeAllowed())
        return;
    m_nMaxWholeDigits = nMax;
    if (!ModifyOptions(bAllow ? 0 : OPT_NO_NEGATIVE, bAllow ? OPT_NO_NEGATIVE : 0))
        UpdateEditText();
}

void CExtEditSystemNumberCurrencyBase::SetFractionDigits(int nDigits)
{
    if (nDigits < 0)
        nDigits = 0;
    if (nDigits == m_nFractionDigits)
        return;
    m_nFractionDigits = nDigits;
    UpdateEditText();
}

void CExtEditSystemNumberCurrencyBase::AllowNegative(bool bAllow)
{
    ModifyOptions(bAllow ? 0 : OPT_NO_NEGATIVE, bAllow ? OPT_NO_NEGATIVE : 0);
}

// Stores the limits before checking, so that text already in the edit is brought into the new
// range at once. Both limits are inclusive, and IsValueInRange relies on dMin <= dMax.
void CExtEditSystemNumberCurrencyBase::SetRange(double dMin, double dMax)
{
    m_dMin = dMin;
    m_dMax = dMax;
    CheckRange();
    UpdateEditText();
}

// Either pointer may be null when the caller wants only one limit.
void CExtEditSystemNumberCurrencyBase::GetRange(double* pdMin, double* pdMax) const
{
    if (pdMin != nullptr)
        *pdMin = m_dMin;
    if (pdMax != nullptr)
        *pdMax = m_dMax;
}

// Generates one setter for each coloured part. An unchanged colour returns early and saves a pass
// over the whole text. COLORREF(-1) marks a part without a colour of its own, which
// ApplyRichPartColours skips.
#define EXT_NUMBER_COLOR_SETTER(name, member)                                                    \
    void CExtEditSystemNumberCurrencyBase::name(COLORREF clr)                                    \
    {                                                                                            \
        if (member == clr)                                                                       \
            return;                                                                              \
        member = clr;                                                                            \
        UpdateRichFormat();                                                                      \
    }
EXT_NUMBER_COLOR_SETTER(SetWholePartColor, m_clrWholePart)
EXT_NUMBER_COLOR_SETTER(SetFractionPartColor, m_clrFractionPart)
EXT_NUMBER_COLOR_SETTER(SetGroupSeparatorColor, m_clrGroupSeparator)
EXT_NUMBER_COLOR_SETTER(SetDecimalSeparatorColor, m_clrDecimalSeparator)
EXT_NUMBER_COLOR_SETTER(SetSignColor, m_clrSign)
EXT_NUMBER_COLOR_SETTER(SetBracketsColor, m_clrBrackets)
#undef EXT_NUMBER_COLOR_SETTER

bool CExtEditSystemNumberCurrencyBase::IsValueInRange() const
{
    // Empty text reads as 0 in both edits, so an empty edit is out of range as soon as the range
    // does not contain 0.
    const double d = GetValue();
    return m_dMin <= d && d <= m_dMax;
}

// ---- the display-text engine -------------------------------------------------------------------

bool CExtEditSystemNumberCurrencyBase::IsSignKey(UINT nChar) const
{
    // "-" works even when the locale uses another sign. The locale's sign is compared through BYTE
    // because a character above 0x7F would be negative as a signed char and never equal the
    // unsigned nChar. Only the first character of a longer sign is recognised.
    return nChar == '-' || (!m_strNegativeSign.IsEmpty() && nChar == static_cast<BYTE>(m_strNegativeSign[0]));
}

void CExtEditSystemNumberCurrencyBase::AffixesOfText(const CString& strText, CString& strPrefix,
                                                     CString& strSuffix) const
{
    strPrefix.Empty();
    strSuffix.Empty();
    if (strText.IsEmpty())
        return;
    // The affixes are first derived from the format and the detected sign, then dropped when the
    // text does not carry them. With the bracket format "(12" keeps the prefix "(" but loses the
    // suffix ")". The length test keeps a suffix from overlapping the prefix in very short text.
    GetSignAffixes(IsNegativeText(strText) && IsNegativeAllowed(), strPrefix, strSuffix);
    // Only affixes the text really carries count.
    if (strText.Left(strPrefix.GetLength()) != strPrefix)
        strPrefix.Empty();
    if (strSuffix.GetLength() > strText.GetLength() - strPrefix.GetLength()
        || strText.Right(strSuffix.GetLength()) != strSuffix)
        strSuffix.Empty();
}

int CExtEditSystemNumberCurrencyBase::CountGroupSeparators(const CString& strText) const
{
    if ((m_nFormatFlags & FORMAT_NO_GROUPING) != 0 || m_strGroupSeparator.IsEmpty())
        return 0;
    int n = 0;
    for (int nPos = strText.Find(m_strGroupSeparator); nPos >= 0; nPos = strText.Find(m_strGroupSeparator, nPos + 1))
        ++n;
    return n;
}

// Reduces display text to digits plus, unless bDigitsOnly is set, the first decimal separator, and
// moves the selection along. A position becomes the number of kept characters in front of it:
// "1,234.50" with the selection [3, 6) becomes "1234.50" with [2, 5). Signs, brackets and currency
// symbols are lost, so the caller must note the sign beforehand.
void CExtEditSystemNumberCurrencyBase::ExtractDigits(CString& strText, int& nStart, int& nEnd, bool bDigitsOnly) const
{
    const int nLength = strText.GetLength();
    if (nEnd > nLength)
        nEnd = nLength;
    if (nStart > nLength)
        nStart = nLength;
    const bool bCaret = nStart == nEnd;
    // Only the first separator is kept, as a whole even when it has several characters; further
    // ones are dropped, so "1.2.3" becomes "1.23". With -1 the loop keeps digits alone, which is
    // how exponents are read.
    const int nSep = bDigitsOnly || m_strDecimalSeparator.IsEmpty() ? -1 : strText.Find(m_strDecimalSeparator);
    const int nSepLen = m_strDecimalSeparator.GetLength();
    CString strOut;
    int nNewStart = 0, nNewEnd = 0;
    for (int i = 0; i < nLength; ++i) {
        if (i == nStart)
            nNewStart = strOut.GetLength();
        if (i == nEnd)
            nNewEnd = strOut.GetLength();
        const TCHAR c = strText[i];
        if (IsDigit(c) || (nSep >= 0 && i >= nSep && i < nSep + nSepLen))
            strOut += c;
    }
    // The loop never reaches i == nLength, so a selection edge at the end of the text is set here.
    if (nStart >= nLength)
        nNewStart = strOut.GetLength();
    if (nEnd >= nLength)
        nNewEnd = strOut.GetLength();
    strText = strOut;
    nStart = (std::max)(0, nNewStart);
    nEnd = bCaret ? nStart : (std::max)(nStart, nNewEnd);
}

// Turns extracted digits into display text without affixes: it applies the digit limits, inserts
// the group separators and maps the selection. The input must come from ExtractDigits, because
// each character outside the decimal separator is counted as a digit.
void CExtEditSystemNumberCurrencyBase::FormatDigitsCore(CString& strText, int& nStart, int& nEnd,
                                                        bool bExponentPart) const
{
    const CString& strSep = m_strDecimalSeparator;
    const int nSepLen = strSep.GetLength();
    int nLength = strText.GetLength();
    if (nLength == 0) {
        nStart = nEnd = 0;
        return;
    }
    // For an exponent both limits exceed the text length, so nothing is cut, no decimal separator
    // is added, and the grouping below is skipped.
    const int nMaxWhole = bExponentPart ? nLength + 1 : m_nMaxWholeDigits;
    const int nFrac = bExponentPart ? nLength + 1 : m_nFractionDigits;
    int nSepPos = nSepLen > 0 ? strText.Find(strSep) : -1;
    // Over-long input: surplus whole digits become fraction digits.
    if (!bExponentPart && nSepPos >= 0 && nSepLen + nFrac + nMaxWhole < nLength) {
        // With three whole and two fraction digits "12345.67" is first joined to "1234567" and
        // then split as "123.4567"; the copy below stops after two fraction digits and gives
        // "123.45".
        CString strDigits = strText;
        strDigits.Replace(strSep, "");
        const int nNewSep = (std::min)(nMaxWhole, nSepPos);
        strDigits.Insert(nNewSep, strSep);
        strText = strDigits;
        nLength = strText.GetLength();
        nSepPos = nNewSep;
    }
    const bool bHasSep = nSepPos >= 0;
    const int nWhole = bHasSep ? (std::min)(nSepPos, nMaxWhole) : (std::min)(nMaxWhole, nLength);
    // The copy: the whole part, and a separator only with fraction digits to follow it.
    const int nCopy = bHasSep ? (std::min)(nLength, nWhole + (nFrac > 0 ? nSepLen + nFrac : 0))
                              : (std::min)(nLength, nWhole + nFrac);
    // Group positions, counted from the right of the whole part.
    std::vector<int> arrGroups;
    // Collects the indexes of the digits that a group separator follows. For "1234567" the sizes
    // {3, 0} give the indexes 3 and 0, hence "1,234,567"; {3, 2, 0} gives 3 and 1, hence
    // "12,34,567". An empty list or a single 0 means no grouping.
    if (!bExponentPart && !m_arrGroupSizes.empty()
        && !(m_arrGroupSizes.size() == 1 && m_arrGroupSizes[0] == 0)) {
        const int nSizes = static_cast<int>(m_arrGroupSizes.size());
        int nRest = nWhole;
        for (int i = 0;; ++i) {
            const int nIndex = (std::min)(i, nSizes - 1);
            int nSize = m_arrGroupSizes[static_cast<size_t>(nIndex)];
            // A 0 in the last place repeats the size before it until the digits run out. A 0
            // anywhere else, or as the only size, ends the grouping.
            if (nSize == 0) {
                if (nIndex < nSizes - 1 || nIndex == 0)
                    break;
                nSize = m_arrGroupSizes[static_cast<size_t>(nIndex - 1)];
            }
            if (nSize <= 0)
                break;
            nRest -= nSize;
            // Stopping when no digit is left in front keeps a separator from appearing before the
            // first digit: "123" stays as it is.
            if (nRest < 1)
                break;
            arrGroups.push_back(nRest - 1);
            // Without a final 0 the last size is used once only, so {3} formats "1234567" as
            // "1234,567".
            if (nIndex == nSizes - 1 && m_arrGroupSizes[static_cast<size_t>(nIndex)] != 0)
                break;
        }
    }
    const CString strGroup = (m_nFormatFlags & FORMAT_NO_GROUPING) != 0 ? CString() : m_strGroupSeparator;
    const int nGroupLen = strGroup.GetLength();
    auto isGroup = [&](int j) { return std::find(arrGroups.begin(), arrGroups.end(), j) != arrGroups.end(); };
    CString strOut;
    bool bSepAppended = false;
    for (int j = 0; j < nCopy; ++j) {
        strOut += strText[j];
        if (isGroup(j) && j != nCopy - 1)
            strOut += strGroup;
        // Digits without a separator that exceed the whole part run on into the fraction: with
        // three whole and two fraction digits "12345" becomes "123.45". Nothing is appended when
        // no digit follows.
        if (j == nWhole - 1 && !bHasSep && j != nCopy - 1) {
            strOut += strSep;
            bSepAppended = true;
        }
    }
    // Maps an input position to the output by adding the length of each separator inserted in
    // front of it. In "1234567" position 4 becomes 6 in "1,234,567", so a caret between two groups
    // lands behind the separator. An appended decimal separator counts only for positions beyond
    // the first fraction digit's start. Positions in cut-off text move to the end of the copy.
    auto mapPos = [&](int p) {
        const int q = (std::min)(p, nCopy);
        int r = q;
        for (int j : arrGroups)
            if (j < q && j != nCopy - 1)
                r += nGroupLen;
        if (bSepAppended && nWhole - 1 < q - 1)
            r += nSepLen;
        return (std::min)(r, strOut.GetLength());
    };
    const bool bCaret = nStart == nEnd;
    nStart = mapPos(nStart);
    nEnd = bCaret ? nStart : mapPos(nEnd);
    strText = strOut;
}

// Empty text stays empty without affixes, so a cleared edit does not keep a lone sign or currency
// symbol. The prefix is added after the positions were mapped, hence the shift by its length.
void CExtEditSystemNumberCurrencyBase::FormatDigits(CString& strText, int& nStart, int& nEnd, bool bNegative) const
{
    if (strText.IsEmpty()) {
        nStart = nEnd = 0;
        return;
    }
    FormatDigitsCore(strText, nStart, nEnd, false);
    CString strPrefix, strSuffix;
    GetSignAffixes(bNegative && IsNegativeAllowed(), strPrefix, strSuffix);
    strText = strPrefix + strText + strSuffix;
    nStart += strPrefix.GetLength();
    nEnd += strPrefix.GetLength();
}

void CExtEditSystemNumberCurrencyBase::Reformat(CString& strText, int& nStart, int& nEnd, bool bNegative) const
{
    ExtractDigits(strText, nStart, nEnd, false);
    FormatDigits(strText, nStart, nEnd, bNegative);
}

// Drops the group separators. For parsing, the result is independent of the locale: "(1,234.50)"
// becomes "-1234.50" with a leading minus and a point. Otherwise it keeps the locale's decimal
// separator and affixes, here "(1234.50)", so it can be compared with or written back to the edit.
// Text without digits or separator gives an empty string.
CString CExtEditSystemNumberCurrencyBase::GetPlainText(const CString& strText, bool bForParsing) const
{
    CString strPlain;
    const int nSep = m_strDecimalSeparator.IsEmpty() ? -1 : strText.Find(m_strDecimalSeparator);
    for (int i = 0; i < strText.GetLength(); ++i) {
        if (i == nSep) {
            strPlain += bForParsing ? CString(".") : m_strDecimalSeparator;
            // The loop's own increment covers the last character of the separator.
            i += m_strDecimalSeparator.GetLength() - 1;
            continue;
        }
        if (IsDigit(strText[i]))
            strPlain += strText[i];
    }
    const bool bNegative = IsNegativeText(strText);
    if (bForParsing) {
        if (bNegative && !strPlain.IsEmpty())
            strPlain.Insert(0, '-');
        return strPlain;
    }
    if (strPlain.IsEmpty())
        return strPlain;
    CString strPrefix, strSuffix;
    GetSignAffixes(bNegative && IsNegativeAllowed(), strPrefix, strSuffix);
    return strPrefix + strPlain + strSuffix;
}

CString CExtEditSystemNumberCurrencyBase::ValueToText(double dValue, bool bTrimTrailingZeros) const
{
    // No "-0" and no text for values that are not numbers.
    if (!std::isfinite(dValue) || dValue == 0.0)
        dValue = 0.0;
    CString str;
    str.Format("%lf", dValue);
    const bool bNegative = !str.IsEmpty() && str[0] == '-';
    if (bNegative)
        str.Delete(0);
    if (m_strDecimalSeparator != ".")
        str.Replace(".", m_strDecimalSeparator);
    if (bTrimTrailingZeros) {
        // The zeros must go before the separator: "100.000000" becomes "100." and then "100". The
        // zeros of the whole part survive because "%lf" prints six fraction digits, so the first
        // trim stops at the separator.
        str.TrimRight('0');
        str.TrimRight(m_strDecimalSeparator);
    }
    CString strPrefix, strSuffix;
    GetSignAffixes(bNegative && IsNegativeAllowed(), strPrefix, strSuffix);
    return strPrefix + str + strSuffix;
}

// Returns the reformatted text of the edit and, with bApply, writes it together with the mapped
// selection. The sign is read before Reformat strips it. Text is written only when it differs,
// which avoids needless change notifications, and the selection follows last because setting the
// text resets it.
void CExtEditSystemNumberCurrencyBase::GetValidText(CString& strText, bool bApply)
{
    const CString strCurrent = GetEditText();
    const bool bNegative = IsNegativeText(strCurrent);
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    strText = strCurrent;
    Reformat(strText, nStart, nEnd, bNegative && IsNegativeAllowed());
    if (bApply && (m_nBehaviorFlags & BEHAVIOR_RICH_FORMATTING) == 0 && m_hWnd != nullptr) {
        if (strText != strCurrent)
            SetWindowText(strText);
        SetEditSel(nStart, nEnd, true);
    }
}

void CExtEditSystemNumberCurrencyBase::ApplyValidText()
{
    CString str;
    GetValidText(str, true);
}

// Applies one typed character to a copy of the text; the caller writes the result. True means that
// text and selection are to be taken over, even if only the caret moved; false means that the
// character is refused. The cases are tested in order: sign, decimal separator, digit, other
// printable characters, control characters. For an exponent only digits and the sign count.
bool CExtEditSystemNumberCurrencyBase::ProcessCharPart(CString& strText, int& nStart, int& nEnd, UINT nChar,
                                                       bool bExponentPart)
{
    const TCHAR c = static_cast<TCHAR>(nChar);
    const CString& strSep = m_strDecimalSeparator;
    const int nSepLen = strSep.GetLength();
    const int nLength = strText.GetLength();
    if (nEnd > nLength)
        nEnd = nLength;
    if (nStart > nEnd)
        nStart = nEnd;
    const bool bNegative = IsNegativeText(strText) && (bExponentPart || IsNegativeAllowed());
    CString strPrefix, strSuffix;
    AffixesOfText(strText, strPrefix, strSuffix);
    const int nPre = strPrefix.GetLength(), nSuf = strSuffix.GetLength();
    // Unlike Reformat this also handles an exponent, whose sign is kept even when negative values
    // are forbidden. Text without digits gets no affixes.
    auto reformat = [&](CString& t, int& s, int& e, bool bNeg) {
        ExtractDigits(t, s, e, bExponentPart);
        FormatDigitsCore(t, s, e, bExponentPart);
        if (t.IsEmpty())
            return;
        CString strP, strS;
        GetSignAffixes(bNeg && (bExponentPart || IsNegativeAllowed()), strP, strS);
        t = strP + t + strS;
        s += strP.GetLength();
        e += strP.GetLength();
    };
    // The sign keys switch the sign.
    if (IsSignKey(nChar) && (bExponentPart || IsNegativeAllowed())) {
        // The selection is moved inside the affixes first, so that it covers the same digits after
        // the sign has changed. The selected digits are not replaced: "-" turns "12" into "-12"
        // and a second one turns it back.
        nStart = (std::max)(nStart, nPre);
        nEnd = (std::max)(nStart, (std::min)(nEnd, nLength - nSuf));
        reformat(strText, nStart, nEnd, !bNegative);
        return true;
    }
    // The decimal separator: written once, else the caret goes behind it.
    if (nSepLen > 0 && c == strSep[0] && m_nFractionDigits >= 1) {
        if (bExponentPart)
            return false;
        const int nSepPos = strText.Find(strSep);
        // A separator that the selection covers is about to be replaced, so it counts as absent.
        // Typing "." at position 1 gives "1.2" from "12", but in "12.5" it only moves the caret to
        // position 3.
        if (nSepPos < 0 || (nSepPos >= nStart && nSepPos < nEnd)) {
            ReplaceRange(strText, nStart, nEnd, strSep);
            nStart = nEnd = nStart + nSepLen;
            reformat(strText, nStart, nEnd, bNegative);
        } else {
            nStart = nEnd = nSepPos + nSepLen;
        }
        return true;
    }
    if (IsDigit(c)) {
        const int nSepPos = bExponentPart ? -1 : strText.Find(strSep);
        const CString strGroup = m_strGroupSeparator;
        const int nGroupLen = (m_nFormatFlags & FORMAT_NO_GROUPING) != 0 ? 0 : strGroup.GetLength();
        if (nSepPos < 0 || nStart <= nSepPos) {
            // In the whole part: never inside the sign or affixes.
            if (nStart < nPre)
                nStart = nPre;
            if (nEnd < nStart)
                nEnd = nStart;
            if (nEnd > nLength - nSuf) {
                nEnd = (std::max)(nPre, nLength - nSuf);
                nStart = (std::min)(nStart, nEnd);
            }
            // An exponent may have one digit more than the whole part of the mantissa.
            const int nMaxWhole = bExponentPart ? m_nMaxWholeDigits + 1 : m_nMaxWholeDigits;
            const int nWholeDigits = CountDigits(strText, 0, nSepPos < 0 ? nLength : nSepPos);
            const bool bFull = nWholeDigits >= nMaxWhole;
            if (!bFull) {
                // While there is room the digit is inserted and the groups are built again: "4"
                // typed at the end of "123" gives "1234" and then "1,234" with the caret at 5.
                ReplaceRange(strText, nStart, nEnd, CString(c));
                nStart = nEnd = nStart + 1;
                reformat(strText, nStart, nEnd, bNegative);
                return true;
            }
            // The display position right behind the last whole digit of a full whole part. With
            // four whole digits "$1,234.50" gives 1 + 4 + 1 = 6, the index of the decimal
            // separator.
            const int nWholeEnd = nPre + nMaxWhole + nGroupLen * (bExponentPart ? 0 : CountGroupSeparators(strText));
            if (nStart >= nWholeEnd) {
                if (bExponentPart || (m_dwBehaviorOptions & OPT_ADVANCE_FRACTION) == 0 || m_nFractionDigits < 1)
                    return false;
                // On into the fraction: the separator and the digit, over the first fraction
                // digit when there is one.
                if (nSepPos == nStart) {
                    // The range is widened over the separator and the first fraction digit. With
                    // four whole digits "7" typed at position 5 of "1,234.50" replaces ".5" by
                    // ".7" and gives "1,234.70", so the fraction does not grow.
                    if (nEnd - nStart < 2)
                        nEnd = (std::min)(nStart + nSepLen + 1, nLength - nSuf);
                } else {
                    nEnd = nStart;
                }
                ReplaceRange(strText, nStart, nEnd, strSep + c);
                nStart = nEnd = nStart + nSepLen + 1;
                reformat(strText, nStart, nEnd, bNegative);
                return true;
            }
            // A full whole part is overwritten.
            if (nGroupLen > 0) {
                // A caret in front of or inside a group separator moves behind it, since the digit
                // must replace a digit. In a full "1,234" a "9" typed at position 1 replaces the
                // "2" and gives "1,934".
                for (int k = 0; k < nGroupLen; ++k) {
                    if (nStart - k >= 0 && strText.Mid(nStart - k, nGroupLen) == strGroup) {
                        nStart = nStart - k + nGroupLen;
                        break;
                    }
                }
            }
            if (nStart < nPre)
                nStart = nPre;
            // Extends a bare caret to one character, so the digit replaces its right-hand
            // neighbour and the number of whole digits stays at the limit.
            if (nEnd != nLength)
                nEnd = (std::max)(nEnd, nStart + 1);
            if (nEnd > nLength - nSuf)
                nEnd = nLength - nSuf;
            if (nEnd < nStart)
                nEnd = nStart;
            ReplaceRange(strText, nStart, nEnd, CString(c));
            nStart = nEnd = nStart + 1;
            reformat(strText, nStart, nEnd, bNegative);
            return true;
        }
        // In the fraction.
        if (nSuf > 0 && nStart > nLength - nSuf)
            nStart = nLength - nSuf;
        // With a separator of several characters the caret may stand inside it; a digit inserted
        // there would split it.
        if (nStart > nSepPos && nStart < nSepPos + nSepLen)
            nStart = nSepPos + nSepLen;
        if (nEnd < nStart)
            nEnd = nStart;
        if (nEnd > nLength - nSuf)
            nEnd = (std::max)(nStart, nLength - nSuf);
        const int nFracDigits = CountDigits(strText, nSepPos + nSepLen, nLength - nSuf);
        // Only the fraction changes here, so neither the groups nor the affixes need to be built
        // again.
        if (nFracDigits < m_nFractionDigits) {
            ReplaceRange(strText, nStart, nEnd, CString(c));
            nStart = nEnd = nStart + 1;
            return true;
        }
        // A full fraction is overwritten as long as a digit follows the caret. With two fraction
        // digits "9" typed at position 3 of "1.25" gives "1.29"; at position 4 the digit is
        // refused.
        if (nStart <= nSepPos + nSepLen + m_nFractionDigits - 1) {
            if (nEnd != nLength)
                nEnd = (std::min)((std::max)(nEnd, nStart + 1), nLength - nSuf);
            ReplaceRange(strText, nStart, nEnd, CString(c));
            nStart = nEnd = nStart + 1;
            reformat(strText, nStart, nEnd, bNegative);
            return true;
        }
        return false;
    }
    if (IsPrintableOrAlnum(c))
        return false;
    // Control characters: the selection goes.
    if (nStart != nEnd) {
        ReplaceRange(strText, nStart, nEnd, CString());
        nEnd = nStart;
        reformat(strText, nStart, nEnd, bNegative);
    }
    return true;
}

// The typing sequence shared by the edits. fnProcess computes the new text, so a class can supply
// its own rule while read-only state, control characters, the range check and the colouring are
// handled in one place.
template <class FnProcess>
void CExtEditSystemNumberCurrencyBase::TypePlainChar(UINT nChar, FnProcess fnProcess)
{
    if (m_hWnd == nullptr || IsEditReadOnly() || nChar == 3)
        return;
    // ProcessDeletion sets this flag for Backspace, because its key press is followed by a control
    // character that would delete a second time. The flag lasts for one message only: a following
    // character that is not a control character is handled normally.
    if ((m_nInputFlags & INPUT_SWALLOW_CHAR) != 0) {
        m_nInputFlags &= ~INPUT_SWALLOW_CHAR;
        if (nChar < 0x20)
            return;
    }
    if (nChar < 0x20 && nChar != 22 && DefaultControlChars()) {
        DefaultProcessing();
        UpdateRichFormat();
        ApplyValidText();
        return;
    }
    CString strText = GetEditText();
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    const CString strOld = strText;
    if (fnProcess(strText, nStart, nEnd, nChar)) {
        if (strText != strOld)
            SetEditText(strText);
        // Unless the range check wrote another text and placed the caret itself.
        if (GetEditText() == strText)
            SetEditSel(nStart, nEnd, true);
    }
    if (nChar == 22)
        DefaultProcessing();
    UpdateRichFormat();
}

void CExtEditSystemNumberCurrencyBase::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    TypePlainChar(nChar, [this](CString& strText, int& nStart, int& nEnd, UINT nTyped) {
        return ProcessCharPart(strText, nStart, nEnd, nTyped, false);
    });
}

// Carries out Backspace or Delete on a copy of the text. True means that the caller should take
// over the text, which may still equal the old one; false means that at most the caret moved. It
// works on the extracted digits and formats them again, so separators and affixes are never
// removed singly but follow from the digits that remain.
bool CExtEditSystemNumberCurrencyBase::ProcessDeletion(CString& strText, int& nStart, int& nEnd, bool bBackspace,
                                                       bool bExponentPart)
{
    const int nLength = strText.GetLength();
    if (nEnd > nLength)
        nEnd = nLength;
    if (nStart > nEnd)
        nStart = nEnd;
    if (nLength == 0)
        return false;
    if (nStart == nEnd && ((!bBackspace && nStart >= nLength) || (bBackspace && nStart <= 0)))
        return false;
    const CString& strSep = m_strDecimalSeparator;
    const int nSepLen = strSep.GetLength();
    const int nSepPos = bExponentPart || nSepLen == 0 ? -1 : strText.Find(strSep);
    const CString strGroup = (m_nFormatFlags & FORMAT_NO_GROUPING) != 0 || bExponentPart ? CString() : m_strGroupSeparator;
    const int nGroupLen = strGroup.GetLength();
    // Set once the cases with nothing to delete have returned. The character message that follows
    // the key press is then swallowed by the character handler.
    if (bBackspace)
        m_nInputFlags |= INPUT_SWALLOW_CHAR;
    // Stepping over separators without deleting.
    if (nSepPos >= 0) {
        CString strDigits = strText;
        int s = 0, e = 0;
        ExtractDigits(strDigits, s, e, false);
        const int nDigitSep = strDigits.Find(strSep);
        // With a full whole part and a fraction, removing the separator would achieve nothing,
        // since FormatDigitsCore would put it back at the same place. With three whole digits,
        // Delete at position 3 of "123.45" therefore moves the caret to 4, and Backspace at 4
        // moves it to 3.
        const bool bFullWithFraction = nDigitSep == m_nMaxWholeDigits && nDigitSep + nSepLen < strDigits.GetLength();
        if (bFullWithFraction && !bBackspace && nStart == nSepPos && nEnd <= nSepPos + nSepLen) {
            nStart = nEnd = nSepPos + nSepLen;
            return false;
        }
        if (bFullWithFraction && bBackspace && nStart == nEnd && nStart > nSepPos && nStart <= nSepPos + nSepLen) {
            nStart = nEnd = nSepPos;
            return false;
        }
    }
    if (nGroupLen > 0) {
        // A deleted group separator would come back with the next formatting, so the caret steps
        // over it: Delete at position 1 of "1,234" goes to 2. Backspace at 2 goes back to 1 in the
        // loop below, which also finds a caret inside a longer separator.
        if (!bBackspace && strText.Mid(nStart, nGroupLen) == strGroup && nEnd <= nStart + nGroupLen) {
            nStart = nEnd = nStart + nGroupLen;
            return false;
        }
        if (bBackspace && nStart == nEnd) {
            for (int k = 1; k <= nGroupLen; ++k) {
                if (nStart - k >= 0 && strText.Mid(nStart - k, nGroupLen) == strGroup && nStart - k + nGroupLen >= nStart) {
                    nStart = nEnd = nStart - k;
                    return false;
                }
            }
        }
    }
    // A selection never splits a separator.
    if (nStart != nEnd) {
        if (nSepPos >= 0 && nStart > nSepPos && nStart < nSepPos + nSepLen)
            nStart = nSepPos + nSepLen;
        if (nSepPos >= 0 && nEnd > nSepPos && nEnd < nSepPos + nSepLen)
            nEnd = nSepPos;
        if (nEnd < nStart)
            nEnd = nStart;
    }
    // The sign and the affixes.
    const bool bNegative = IsNegativeText(strText) && (bExponentPart || IsNegativeAllowed());
    CString strPrefix, strSuffix;
    AffixesOfText(strText, strPrefix, strSuffix);
    const int nPre = strPrefix.GetLength(), nSuf = strSuffix.GetLength(), nSufStart = nLength - nSuf;
    bool bDropSign = false;
    // The sign goes when the deletion starts in the prefix or a Backspace stands right behind it:
    // "-12" with the caret at 1 becomes "12". For a trailing sign, a selection that ends inside
    // the suffix drops it as well.
    if (bNegative) {
        if (nPre > 0 && (nStart < nPre || (bBackspace && nStart == nEnd && nStart == nPre)))
            bDropSign = true;
        if (nSuf > 0
            && ((!bBackspace && nStart >= nSufStart) || (nEnd > nSufStart && nEnd < nLength)
                || (bBackspace && (nStart > nSufStart || (nStart == nEnd && nStart == nLength)))))
            bDropSign = true;
    } else if (nPre > 0 || nSuf > 0) {
        // The affixes of a positive amount, such as the currency symbol, cannot be deleted. The
        // caret goes to the edge of the digits and the text stays unchanged.
        if (nPre > 0 && ((nStart < nPre && nEnd <= nPre) || (bBackspace && nStart == nEnd && nStart == nPre))) {
            nStart = nEnd = nPre;
            return true;
        }
        if (nSuf > 0
            && ((!bBackspace && nStart >= nSufStart)
                || (bBackspace && (nStart > nSufStart || (nStart == nEnd && nStart == nLength))))) {
            nStart = nEnd = nSufStart;
            return true;
        }
    }
    if (nEnd > nSufStart && nSuf > 0)
        nEnd = (std::max)(nStart, nSufStart);
    if (nStart < nPre)
        nStart = (std::min)(nPre, nEnd);
    CString strDigits = strText;
    int s = nStart, e = nEnd;
    const bool bWasCaret = nStart == nEnd;
    ExtractDigits(strDigits, s, e, bExponentPart);
    // When a bare caret removed the sign, that was the whole deletion; without this test a digit
    // would disappear with it.
    if (!(bDropSign && bWasCaret)) {
        if (s != e) {
            strDigits.Delete(s, e - s);
        } else if (!bBackspace) {
            // Works on extracted digits, so the decimal separator is removed as a whole, however
            // many characters it has; anything else is a single digit.
            if (s < strDigits.GetLength())
                strDigits.Delete(s, (nSepLen > 0 && strDigits.Mid(s, nSepLen) == strSep) ? nSepLen : 1);
        } else if (s > 0) {
            if (nSepLen > 1 && s >= nSepLen && strDigits.Mid(s - nSepLen, nSepLen) == strSep) {
                strDigits.Delete(s - nSepLen, nSepLen);
                s -= nSepLen;
            } else {
                strDigits.Delete(s - 1, 1);
                --s;
            }
        }
        e = s;
    }
    const bool bNewNegative = bNegative && !bDropSign;
    FormatDigitsCore(strDigits, s, e, bExponentPart);
    if (!strDigits.IsEmpty()) {
        CString strP, strS;
        GetSignAffixes(bNewNegative && (bExponentPart || IsNegativeAllowed()), strP, strS);
        strDigits = strP + strDigits + strS;
        s += strP.GetLength();
        e += strP.GetLength();
    }
    // After a Backspace the caret stays in front of the group separator that followed it.
    if (bBackspace && nGroupLen > 0 && s == e && s >= nGroupLen && strDigits.Mid(s - nGroupLen, nGroupLen) == strGroup) {
        auto groupsFrom = [&](const CString& str, int nFrom) {
            int n = 0;
            for (int nPos = str.Find(strGroup, nFrom); nPos >= 0; nPos = str.Find(strGroup, nPos + 1))
                ++n;
            return n;
        };
        // Backspace at position 2 of "12,345" leaves "1,345", and the position mapping puts the
        // caret behind the separator at 2. The new text has no separator from there on, the old
        // one had one from its caret on, so the caret goes back to 1. Repeated Backspace then
        // deletes digits without first stepping over a separator.
        if (groupsFrom(strDigits, s) == groupsFrom(strText, nEnd) - 1)
            s = e = s - nGroupLen;
    }
    strText = strDigits;
    nStart = s;
    nEnd = e;
    return true;
}

// Handles only Backspace and Delete on writable, non-empty text; other keys go on to the behaviour
// base. The default deletion is not called, since it would remove single characters and could
// leave misplaced group separators.
void CExtEditSystemNumberCurrencyBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar != VK_BACK && nChar != VK_DELETE) || m_hWnd == nullptr || IsEditReadOnly()) {
        CExtEditWithBehavior::CBehaviorBase::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    CString strText = GetEditText();
    if (strText.IsEmpty()) {
        CExtEditWithBehavior::CBehaviorBase::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    const bool bBackspace = nChar == VK_BACK;
    const bool bChanged = ProcessDeletion(strText, nStart, nEnd, bBackspace, false);
    // ProcessDeletion may return true with unchanged text, when only the caret had to move off an
    // affix; writing it would raise a needless change notification.
    if (bChanged && strText != GetEditText()) {
        SetWindowText(strText);
        // The range check wrote another text and placed the caret itself.
        if (GetEditText() != strText)
            return;
    }
    const int nCaret = (!bChanged && !bBackspace) ? nEnd : nStart;
    SetEditSel(nCaret, nCaret, true);
}

void CExtEditSystemNumberCurrencyBase::OnKillFocus(CWnd* pNewWnd)
{
    CExtEditWithBehavior::CBehaviorBase::OnKillFocus(pNewWnd);
    // Zero trimming and zero filling wait until the focus leaves, because they would get in the
    // way while a number is being typed.
    FinishInput();
}

// Reads the clipboard as text in the thread's code page and returns an empty string when it cannot
// be opened or holds no text. Unicode text is preferred where the system check allows it, with
// CF_TEXT as the fallback. The handles belong to the clipboard, so they are unlocked but not
// freed.
CString CExtEditSystemNumberCurrencyBase::ReadClipboardText() const
{
    CString strText;
    if (!::OpenClipboard(m_hWnd))
        return strText;
    bool bDone = false;
    if (g_PaintManagerHolder.IsOsFlag1(0x20) && ::IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
            if (const WCHAR* p = static_cast<const WCHAR*>(::GlobalLock(h))) {
                // The size of the memory block bounds the search for the terminator, because
                // another program supplied the data and the null may be absent.
                const SIZE_T nMax = ::GlobalSize(h) / sizeof(WCHAR);
                SIZE_T nLen = 0;
                while (nLen < nMax && p[nLen] != 0)
                    ++nLen;
                // With an explicit length the returned count has no terminator, so exactly nBytes
                // characters are reserved and passed to ReleaseBuffer.
                const int nBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, p, static_cast<int>(nLen), nullptr, 0,
                                                         nullptr, nullptr);
                if (nBytes > 0) {
                    char* pOut = strText.GetBuffer(nBytes);
                    ::WideCharToMultiByte(CP_THREAD_ACP, 0, p, static_cast<int>(nLen), pOut, nBytes, nullptr, nullptr);
                    strText.ReleaseBuffer(nBytes);
                }
                ::GlobalUnlock(h);
                bDone = true;
            }
        }
    }
    if (!bDone) {
        if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
            if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
                const SIZE_T nMax = ::GlobalSize(h);
                SIZE_T nLen = 0;
                while (nLen < nMax && p[nLen] != 0)
                    ++nLen;
                strText = CString(p, static_cast<int>(nLen));
                ::GlobalUnlock(h);
            }
        }
    }
    ::CloseClipboard();
    return strText;
}

// Inserts the digits of a pasted text over the selection, applies the digit limits and formats the
// result. The sign of the existing text is kept, while one in the pasted text is dropped by the
// extraction. On return nStart and nEnd both hold the caret behind the pasted digits.
void CExtEditSystemNumberCurrencyBase::InsertPastedText(CString& strText, const CString& strPasted, int& nStart,
                                                        int& nEnd, bool bExponentPart)
{
    const CString& strSep = m_strDecimalSeparator;
    const int nSepLen = strSep.GetLength();
    const bool bNegative = IsNegativeText(strText) && (bExponentPart || IsNegativeAllowed());
    CString strDigits = strText;
    ExtractDigits(strDigits, nStart, nEnd, bExponentPart);
    const bool bHasSep = nSepLen > 0 && strDigits.Find(strSep) >= 0;
    CString strClip = strPasted;
    int cs = 0, ce = 0;
    // The pasted decimal separator is dropped when the text already has one, so that the result
    // cannot hold two.
    ExtractDigits(strClip, cs, ce, bExponentPart || bHasSep || strDigits.IsEmpty());
    const int nOldSep = nSepLen > 0 ? strDigits.Find(strSep) : -1;
    strDigits.Delete(nStart, nEnd - nStart);
    strDigits.Insert(nStart, strClip);
    int nCaret = nStart + strClip.GetLength();
    if (!bExponentPart) {
        const int nMaxWhole = m_nMaxWholeDigits;
        // Moves the separator left when the whole part has grown too long: with three whole digits
        // "12345.6" becomes "123.456". A caret at 4 now has the separator in front of it and moves
        // to 5, staying behind the same digit.
        auto moveSep = [&]() {
            const int nSep = nSepLen > 0 ? strDigits.Find(strSep) : -1;
            if (nSep > nMaxWhole) {
                strDigits.Delete(nSep, nSepLen);
                strDigits.Insert(nMaxWhole, strSep);
                if (nCaret > nMaxWhole && nCaret <= nSep)
                    nCaret += nSepLen;
            }
        };
        (void)nOldSep;
        moveSep();
        const int nSep = nSepLen > 0 ? strDigits.Find(strSep) : -1;
        const int nLimit = nMaxWhole + (nSep >= 0 ? nSepLen : 0) + m_nFractionDigits;
        // Without a separator the limit is the sum of both digit counts. With three whole and two
        // fraction digits "12345678" is cut to "12345", which FormatDigitsCore then writes as
        // "123.45".
        if (strDigits.GetLength() > nLimit) {
            strDigits = strDigits.Left(nLimit);
            const int nCut = nSepLen > 0 ? strDigits.Find(strSep) : -1;
            if (nCut < 0 && nSep >= 0 && nSep < nLimit) {
                // Part of the separator was cut.
                strDigits = strDigits.Left(nSep);
            }
            moveSep();
        }
    }
    // The cut may have removed digits in front of the caret.
    nCaret = (std::min)(nCaret, strDigits.GetLength());
    int s = nCaret, e = nCaret;
    FormatDigitsCore(strDigits, s, e, bExponentPart);
    if (!strDigits.IsEmpty()) {
        CString strP, strS;
        GetSignAffixes(bNegative && (bExponentPart || IsNegativeAllowed()), strP, strS);
        strDigits = strP + strDigits + strS;
        s += strP.GetLength();
    }
    strText = strDigits;
    nStart = nEnd = s;
}

LRESULT CExtEditSystemNumberCurrencyBase::OnPaste(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    if (m_hWnd == nullptr || IsEditReadOnly())
        return 0;
    // The control's own paste is bypassed, since it would insert the clipboard text with its
    // letters and foreign separators.
    const CString strClip = ReadClipboardText();
    if (strClip.IsEmpty())
        return 0;
    CString strText = GetEditText();
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    const int nCaret = InsertClipboardText(strText, strClip, nStart, nEnd);
    SetEditText(strText);
    SetEditSel(nCaret, nCaret, true);
    return 0;
}

// Takes the selection by value and returns the caret position; the number edit does the same job
// with an exponent in mind.
int CExtEditSystemNumberCurrencyBase::InsertClipboardText(CString& strText, const CString& strClip, int nStart, int nEnd)
{
    InsertPastedText(strText, strClip, nStart, nEnd, false);
    return nStart;
}

void CExtEditSystemNumberCurrencyBase::FinishInput()
{
    if (m_hWnd == nullptr)
        return;
    const CString strPlain = GetPlainText(GetEditText(), false);
    CString strResult;
    // The comparison is with the plain text, not with the text on display. When no option changes
    // the number, nothing is written and the edit keeps what it shows.
    if (FinishPlain(strPlain, strResult) && strResult != strPlain)
        SetWindowText(strResult);
}

// Applies the finishing options to plain text in a fixed order: trim leading zeros, fill the
// fraction, fill the whole part. Trimming after filling would take the added zeros away again.
// Each step extracts the digits anew because the step before it ended with affixes and separators.
// It returns false only for empty text that is to stay empty.
bool CExtEditSystemNumberCurrencyBase::FinishPlain(const CString& strPlain, CString& strResult) const
{
    strResult = strPlain;
    const CString& strSep = m_strDecimalSeparator;
    const int nSepLen = strSep.GetLength();
    if ((m_dwBehaviorOptions & OPT_TRIM_LEADING) != 0 && !strPlain.IsEmpty()) {
        const bool bNegative = IsNegativeText(strResult);
        int s = 0, e = 0;
        ExtractDigits(strResult, s, e, false);
        strResult.TrimLeft('0');
        // At least one whole digit remains: "000" becomes "0", and "0.5", trimmed to ".5", becomes
        // "0.5" again.
        if (strResult.IsEmpty() || (nSepLen > 0 && strResult.Left(nSepLen) == strSep))
            strResult.Insert(0, '0');
        FormatDigits(strResult, s, e, bNegative);
    } else if (strPlain.IsEmpty() && (m_dwBehaviorOptions & OPT_KEEP_EMPTY) != 0) {
        return false;
    }
    if ((m_dwBehaviorOptions & OPT_FILL_FRACTION) != 0 && m_nFractionDigits > 0) {
        const bool bNegative = IsNegativeText(strResult);
        int s = 0, e = 0;
        ExtractDigits(strResult, s, e, false);
        int nSep = nSepLen > 0 ? strResult.Find(strSep) : -1;
        if (nSep < 0) {
            // Empty text that gets this far becomes zero: with two fraction digits it ends as
            // "0.00".
            if (strResult.IsEmpty())
                strResult = "0";
            nSep = strResult.GetLength();
            strResult += strSep;
        }
        const int nFrac = strResult.GetLength() - nSep - nSepLen;
        // With two fraction digits "7.5" is padded to "7.50" and "7.123" is cut to "7.12" without
        // rounding.
        if (nFrac > m_nFractionDigits)
            strResult = strResult.Left(nSep + nSepLen + m_nFractionDigits);
        else
            strResult += CString('0', m_nFractionDigits - nFrac);
        ExtractDigits(strResult, s, e, false);
        FormatDigits(strResult, s, e, bNegative);
    }
    if ((m_dwBehaviorOptions & OPT_FILL_WHOLE) != 0 && m_nMaxWholeDigits > 0) {
        const bool bNegative = IsNegativeText(strResult);
        int s = 0, e = 0;
        ExtractDigits(strResult, s, e, false);
        const int nSep = nSepLen > 0 ? strResult.Find(strSep) : -1;
        const int nWhole = nSep < 0 ? strResult.GetLength() : nSep;
        // Leading zeros keep the value.
        if (nWhole < m_nMaxWholeDigits)
            strResult.Insert(0, CString('0', m_nMaxWholeDigits - nWhole));
        ExtractDigits(strResult, s, e, false);
        FormatDigits(strResult, s, e, bNegative);
    }
    return true;
}

// Puts the caret behind the last digit and in front of a suffix: position 4 in "(100)". Typing can
// then go on with the number.
void CExtEditSystemNumberCurrencyBase::PlaceCaretAfterClamp()
{
    const CString strText = GetEditText();
    CString strPrefix, strSuffix;
    AffixesOfText(strText, strPrefix, strSuffix);
    const int nCaret = strText.GetLength() - strSuffix.GetLength();
    SetEditSel(nCaret, nCaret, true);
}

// Brings an out-of-range value to the nearer limit. It runs after each change of the text and when
// the range is set. A value in range returns at once, which leaves normal typing and its caret
// alone.
void CExtEditSystemNumberCurrencyBase::CheckRange()
{
    if (IsValueInRange())
        return;
    if (!GetEditText().IsEmpty())
        UpdateEditText();
    else
        SetWindowText(" ");
    // Read again, because the refresh above may have changed the text and with it the value.
    const double d = GetValue();
    if (d < m_dMin)
        SetValue(m_dMin, true);
    else if (d > m_dMax)
        SetValue(m_dMax, true);
    if ((m_nBehaviorFlags & BEHAVIOR_RICH_FORMATTING) == 0)
        PlaceCaretAfterClamp();
}

BOOL CExtEditSystemNumberCurrencyBase::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && (m_nInputFlags & INPUT_CHECKING_RANGE) == 0) {
        // The range check writes the text again; its own change notifications are not checked.
        m_nInputFlags |= INPUT_CHECKING_RANGE;
        // Runs before the notification is passed on, so whatever the base class does with it
        // already finds the corrected text.
        CheckRange();
        m_nInputFlags &= ~INPUT_CHECKING_RANGE;
    }
    return CExtEditWithBehavior::OnChildNotify(message, wParam, lParam, pResult);
}

void CExtEditSystemNumberCurrencyBase::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    (void)uFlags;
    Default();
    if (lpszSection == nullptr || lstrcmpA(lpszSection, "intl") != 0)
        return;
    // The order matters: the text on display still uses the old separators, so it must be read
    // before ReadLocale replaces them. SetValue then writes the same value in the new format.
    const double d = GetValue();
    ReadLocale();
    SetValue(d, true);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessage(EM_SCROLLCARET);
}

LRESULT CExtEditSystemNumberCurrencyBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // In rich mode Tab would be taken as input, so the focus is moved here by asking the parent's
    // parent for the next control, or the previous one with Shift. This happens only if the parent
    // is not a popup window. The key is consumed in either case.
    if (IsRichMode() && message == WM_KEYDOWN && wParam == VK_TAB) {
        HWND hParent = ::GetParent(m_hWnd);
        if (hParent != nullptr && (::GetWindowLongA(hParent, GWL_STYLE) & WS_POPUP) == 0) {
            HWND hDialog = ::GetParent(hParent);
            if (hDialog != nullptr)
                ::SendMessageA(hDialog, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        return 0;
    }
    return CExtEditWithBehavior::WindowProc(message, wParam, lParam);
}

// Colouring works by selecting text, so the user's selection is saved by BeginRichFormat and
// handed to EndRichFormat at the end. When the first call fails, the second must not run.
void CExtEditSystemNumberCurrencyBase::UpdateRichFormat()
{
    CHARRANGE crSaved;
    if (!BeginRichFormat(crSaved))
        return;
    ApplyRichPartColours(GetEditText());
    EndRichFormat(crSaved);
}

// Later colours overwrite earlier ones, so the whole part is coloured before the group separators
// inside it, and the sign and brackets come last. In "(1,234.50)" the whole part is [1, 6), the
// separator 6, the fraction [7, 9), and the brackets stand at 0 and 9.
void CExtEditSystemNumberCurrencyBase::ApplyRichPartColours(const CString& strText)
{
    const bool bAnyColour = m_clrWholePart != COLORREF(-1) || m_clrFractionPart != COLORREF(-1)
                         || m_clrGroupSeparator != COLORREF(-1) || m_clrDecimalSeparator != COLORREF(-1)
                         || m_clrSign != COLORREF(-1) || m_clrBrackets != COLORREF(-1);
    if (bAnyColour && !strText.IsEmpty()) {
        CString strPrefix, strSuffix;
        AffixesOfText(strText, strPrefix, strSuffix);
        const int nLength = strText.GetLength();
        const int nSuffixStart = nLength - strSuffix.GetLength();
        const int nSep = m_strDecimalSeparator.IsEmpty() ? -1 : strText.Find(m_strDecimalSeparator);
        auto colour = [&](int nFrom, int nTo, COLORREF clr) {
            if (clr == COLORREF(-1) || nFrom >= nTo)
                return;
            SetSelectionRange(nFrom, nTo);
            SetSelectionTextColor(clr);
        };
        colour(strPrefix.GetLength(), nSep >= 0 ? nSep : nSuffixStart, m_clrWholePart);
        if (nSep >= 0) {
            colour(nSep, nSep + m_strDecimalSeparator.GetLength(), m_clrDecimalSeparator);
            colour(nSep + m_strDecimalSeparator.GetLength(), nSuffixStart, m_clrFractionPart);
        }
        if (!m_strGroupSeparator.IsEmpty())
            for (int n = strText.Find(m_strGroupSeparator); n >= 0; n = strText.Find(m_strGroupSeparator, n + 1))
                colour(n, n + m_strGroupSeparator.GetLength(), m_clrGroupSeparator);
        if (!m_strNegativeSign.IsEmpty() && IsNegativeText(strText)) {
            const int n = strText.Find(m_strNegativeSign);
            if (n >= 0)
                colour(n, n + m_strNegativeSign.GetLength(), m_clrSign);
        }
        for (int i = 0; i < nLength; ++i)
            if (std::strchr("()[]{}", strText[i]) != nullptr && strText[i] != '\0')
                colour(i, i + 1, m_clrBrackets);
    }
}

// ---- the number edit -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtEditSystemNumber, CExtEditSystemNumberCurrencyBase)

CExtEditSystemNumber::CExtEditSystemNumber(int nMaxWholeDigits, int nFractionDigits, bool bScientific)
    : CExtEditSystemNumberCurrencyBase(nMaxWholeDigits, nFractionDigits)
    , m_clrExponentDigits(COLORREF(-1))
    , m_clrExponentMarker(COLORREF(-1))
{
    // The flag must be set before ReadLocale, which chooses the sign and the negative format by
    // it. ReadLocale is called here and not in the base constructor, because while a base
    // constructor runs a virtual call does not reach the derived class.
    if (bScientific)
        m_nFormatFlags |= FORMAT_SCIENTIFIC;
    ReadLocale();
}

void CExtEditSystemNumber::ReadLocale()
{
    QueryLocaleString(LOCALE_SNEGATIVESIGN, m_strNegativeSign);
    QueryLocaleString(LOCALE_SDECIMAL, m_strDecimalSeparator);
    QueryLocaleString(LOCALE_STHOUSAND, m_strGroupSeparator);
    m_nNegativeFormat = QueryLocaleDigit(LOCALE_INEGNUMBER);
    ReadGrouping(LOCALE_SGROUPING);
    m_nFractionDigits = QueryLocaleDigit(LOCALE_IDIGITS);
    // A number with an exponent uses a plain leading "-" whatever the locale says. Format 1 falls
    // into the default case of GetSignAffixes, which puts the sign directly in front.
    if (IsScientific()) {
        m_strNegativeSign = "-";
        m_nNegativeFormat = 1;
    }
    // The editing code searches for this separator and reads its first character, so it must not
    // be empty.
    if (m_strDecimalSeparator.IsEmpty())
        m_strDecimalSeparator = ".";
    if ((m_nFormatFlags & FORMAT_NO_GROUPING) != 0) {
        m_strGroupSeparator.Empty();
    } else if (!m_strGroupSeparator.IsEmpty() && m_strGroupSeparator == m_strDecimalSeparator
               && (m_strDecimalSeparator == "." || m_strDecimalSeparator == ",")) {
        FixGroupSeparator();
    }
}

// Positive numbers have no affixes. With the sign "-", the value -12 appears as "(12)" for format
// 0, "- 12" for 2, "12-" for 3, "12 -" for 4 and "-12" for 1 or any other number. IsNegativeText
// must recognise each of these forms.
void CExtEditSystemNumber::GetSignAffixes(bool bNegative, CString& strPrefix, CString& strSuffix) const
{
    strPrefix.Empty();
    strSuffix.Empty();
    if (!bNegative)
        return;
    if (IsScientific()) {
        strPrefix = "-";
        return;
    }
    switch (m_nNegativeFormat) {
    case 0:
        strPrefix = "(";
        strSuffix = ")";
        break;
    case 2:
        strPrefix = m_strNegativeSign + " ";
        break;
    case 3:
        strSuffix = m_strNegativeSign;
        break;
    case 4:
        strSuffix = " " + m_strNegativeSign;
        break;
    default:
        strPrefix = m_strNegativeSign;
        break;
    }
}

bool CExtEditSystemNumber::IsSignKey(UINT nChar) const
{
    // Where negative numbers are shown in brackets, the opening bracket switches the sign just as
    // "-" does.
    if (!IsScientific() && m_nNegativeFormat == 0 && nChar == '(')
        return true;
    return CExtEditSystemNumberCurrencyBase::IsSignKey(nChar);
}

// Returns -1 for an edit without exponents, so that callers fall back to the plain handling and an
// "e" has no meaning there. The lower-case marker is preferred; the upper-case one is looked for
// only when that is absent.
int CExtEditSystemNumber::FindMarker(const CString& strText) const
{
    if (!IsScientific())
        return -1;
    CString strLower = m_strExponentMarker;
    strLower.MakeLower();
    CString strUpper = m_strExponentMarker;
    strUpper.MakeUpper();
    int n = strText.Find(strLower);
    if (n < 0)
        n = strText.Find(strUpper);
    return n;
}

bool CExtEditSystemNumber::IsNegativeText(const CString& strText) const
{
    // The sign must stand at the front here: "12e-3" is a positive number although it contains
    // "-". Without an exponent the sign is accepted anywhere, because some formats put it behind
    // the digits.
    if (IsScientific())
        return !m_strNegativeSign.IsEmpty() && strText.Left(m_strNegativeSign.GetLength()) == m_strNegativeSign;
    if (m_nNegativeFormat == 0)
        return strText.Find('(') >= 0;
    return !m_strNegativeSign.IsEmpty() && strText.Find(m_strNegativeSign) >= 0;
}

CString CExtEditSystemNumber::GetPlainTextPart(const CString& strText, bool bForParsing) const
{
    return CExtEditSystemNumberCurrencyBase::GetPlainText(strText, bForParsing);
}

// Cleans the mantissa and the exponent separately, so each keeps its own sign: "-1.5E-3" becomes
// "-1.5e-3".
CString CExtEditSystemNumber::GetPlainText(const CString& strText, bool bForParsing) const
{
    const int nMarker = FindMarker(strText);
    if (nMarker < 0)
        return GetPlainTextPart(strText, bForParsing);
    return GetPlainTextPart(strText.Left(nMarker), bForParsing) + "e"
         + GetPlainTextPart(strText.Mid(nMarker + m_strExponentMarker.GetLength()), bForParsing);
}

void CExtEditSystemNumber::ExtractDigitsPart(CString& strText, int& nStart, int& nEnd, bool bDigitsOnly) const
{
    CExtEditSystemNumberCurrencyBase::ExtractDigits(strText, nStart, nEnd, bDigitsOnly);
}

void CExtEditSystemNumber::FormatDigitsPart(CString& strText, int& nStart, int& nEnd, bool bNegative,
                                            bool bExponentPart) const
{
    if (strText.IsEmpty()) {
        nStart = nEnd = 0;
        return;
    }
    FormatDigitsCore(strText, nStart, nEnd, bExponentPart);
    // An exponent's sign does not make the value negative: it stays whatever the permission.
    if (!bNegative || !(bExponentPart || IsNegativeAllowed()))
        return;
    CString strPrefix, strSuffix;
    GetSignAffixes(true, strPrefix, strSuffix);
    strText = strPrefix + strText + strSuffix;
    nStart += strPrefix.GetLength();
    nEnd += strPrefix.GetLength();
}

// Splits at the marker and extracts both parts, the exponent without a decimal separator.
// "-1.5e-3" with the caret at 6 becomes "1.5e3" with the caret at 4, still in front of the 3. The
// result always carries a one-character "e", hence the + 1, while positions in the input use the
// marker's real length.
void CExtEditSystemNumber::ExtractDigits(CString& strText, int& nStart, int& nEnd, bool bDigitsOnly) const
{
    const int nMarker = FindMarker(strText);
    if (nMarker < 0) {
        CExtEditSystemNumberCurrencyBase::ExtractDigits(strText, nStart, nEnd, bDigitsOnly);
        return;
    }
    const int nMarkerLen = m_strExponentMarker.GetLength();
    CString strMant = strText.Left(nMarker), strExp = strText.Mid(nMarker + nMarkerLen);
    int ms = (std::min)(nStart, nMarker), me = (std::min)(nEnd, nMarker);
    int es = (std::max)(0, nStart - nMarker - nMarkerLen), ee = (std::max)(0, nEnd - nMarker - nMarkerLen);
    ExtractDigitsPart(strMant, ms, me, bDigitsOnly);
    ExtractDigitsPart(strExp, es, ee, true);
    const int nMantLen = strMant.GetLength();
    nStart = nStart <= nMarker ? ms : nMantLen + 1 + es;
    nEnd = nEnd <= nMarker ? me : nMantLen + 1 + ee;
    strText = strMant + "e" + strExp;
}

void CExtEditSystemNumber::FormatDigits(CString& strText, int& nStart, int& nEnd, bool bNegative) const
{
    const int nMarker = FindMarker(strText);
    if (nMarker < 0) {
        CExtEditSystemNumberCurrencyBase::FormatDigits(strText, nStart, nEnd, bNegative);
        return;
    }
    CString strMant = strText.Left(nMarker), strExp = strText.Mid(nMarker + 1);
    int ms = (std::min)(nStart, nMarker), me = (std::min)(nEnd, nMarker);
    int es = (std::max)(0, nStart - nMarker - 1), ee = (std::max)(0, nEnd - nMarker - 1);
    FormatDigitsPart(strMant, ms, me, bNegative, false);
    FormatDigitsPart(strExp, es, ee, bNegative, true);
    nStart = nStart <= nMarker ? ms : strMant.GetLength() + 1 + es;
    nEnd = nEnd <= nMarker ? me : strMant.GetLength() + 1 + ee;
    strText = strMant + "e" + strExp;
}

// Reformats one part of the text and keeps the sign it carries. The digits are first formatted as
// a positive number and the sign is put back afterwards, so it cannot be added twice.
CString CExtEditSystemNumber::FormatTextPart(const CString& strText, int& nStart, int& nEnd, bool bExponentPart) const
{
    if (strText.IsEmpty()) {
        nStart = nEnd = 0;
        return CString();
    }
    const bool bNegative = IsNegativeText(strText);
    CString str = strText;
    ExtractDigitsPart(str, nStart, nEnd, bExponentPart);
    if (bExponentPart)
        FormatDigitsPart(str, nStart, nEnd, false, true);
    else
        CExtEditSystemNumberCurrencyBase::FormatDigits(str, nStart, nEnd, false);
    // The exponent keeps its own sign whatever the permission of negative values.
    if (bNegative && (bExponentPart || IsNegativeAllowed())) {
        CString strPrefix, strSuffix;
        GetSignAffixes(true, strPrefix, strSuffix);
        // An exponent keeps a sign without digits, so that "1e-" can stand while the digits are
        // still to be typed. A mantissa without digits loses its sign.
        if (!str.IsEmpty() || bExponentPart) {
            str = strPrefix + str + strSuffix;
            nStart += strPrefix.GetLength();
            nEnd += strPrefix.GetLength();
        }
    }
    return str;
}

// Formats mantissa and exponent one by one instead of calling Reformat, because ExtractDigits
// drops the signs of both parts and the exponent's own sign would be lost.
void CExtEditSystemNumber::GetValidText(CString& strText, bool bApply)
{
    const CString strCurrent = GetEditText();
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    const int nMarker = FindMarker(strCurrent);
    if (nMarker < 0) {
        strText = FormatTextPart(strCurrent, nStart, nEnd, false);
    } else {
        const CString strMant = strCurrent.Left(nMarker), strExp = strCurrent.Mid(nMarker + 1);
        int ms = (std::min)(nStart, nMarker), me = (std::min)(nEnd, nMarker);
        int es = (std::max)(0, nStart - nMarker - 1), ee = (std::max)(0, nEnd - nMarker - 1);
        const CString strM = FormatTextPart(strMant, ms, me, false);
        const CString strE = FormatTextPart(strExp, es, ee, true);
        strText = strM + "e" + strE;
        nStart = nStart <= nMarker ? ms : strM.GetLength() + 1 + es;
        nEnd = nEnd <= nMarker ? me : strM.GetLength() + 1 + ee;
    }
    if (bApply && (m_nBehaviorFlags & BEHAVIOR_RICH_FORMATTING) == 0 && m_hWnd != nullptr) {
        if (strText != strCurrent)
            SetWindowText(strText);
        SetEditSel(nStart, nEnd, true);
    }
}

double CExtEditSystemNumber::TextToValue(const CString& strText) const
{
    const CString strPlain = GetPlainTextPart(strText, true);
    // Half-typed input such as a lone sign or separator counts as 0 and is not handed to the
    // conversion.
    if (strPlain.IsEmpty() || strPlain == "." || strPlain == "-" || strPlain == "-." || strPlain == m_strDecimalSeparator
        || (strPlain.GetLength() == 1 && !m_strDecimalSeparator.IsEmpty() && strPlain[0] == m_strDecimalSeparator[0]))
        return 0.0;
    // The plain form ("-1234.5") is read with a fixed locale whose decimal point is ".": read
    // under the user's locale it would depend on the separators of the moment, and a text
    // written under the old separators, as a change of the regional settings reads it, would
    // lose its value ("1234,75" under a locale that groups with "," is 123475).
    return ConvertPlain<double>(strPlain, PlainTextLocale(), &::VarR8FromStr);
}

double CExtEditSystemNumber::GetMantissa() const
{
    const CString strText = GetEditText();
    const int nMarker = FindMarker(strText);
    return TextToValue(nMarker < 0 ? strText : strText.Left(nMarker));
}

double CExtEditSystemNumber::GetExponent() const
{
    const CString strText = GetEditText();
    const int nMarker = FindMarker(strText);
    return nMarker < 0 ? 0.0 : TextToValue(strText.Mid(nMarker + 1));
}

double CExtEditSystemNumber::GetValue() const
{
    const CString strText = GetEditText();
    const int nMarker = FindMarker(strText);
    if (nMarker < 0)
        return TextToValue(strText);
    // "1.5e3" gives 1.5 * 1000 = 1500. An exponent without digits reads as 0, so "12e" gives 12. A
    // result too large for a double would be infinite and is returned as 0.
    const double d = TextToValue(strText.Left(nMarker)) * std::pow(10.0, TextToValue(strText.Mid(nMarker + 1)));
    return std::isfinite(d) ? d : 0.0;
}

// Rebuilds the whole text from the new mantissa and the exponent now in the edit: 2.5 set on "1e3"
// gives "2.5e3". Text without an exponent reads as exponent 0 and receives "e0".
void CExtEditSystemNumber::SetMantissa(double dMantissa, bool bTrimTrailingZeros)
{
    if (m_hWnd == nullptr)
        return;
    SetWindowText(ValueToText(dMantissa, bTrimTrailingZeros) + "e" + ValueToText(GetExponent(), bTrimTrailingZeros));
}

void CExtEditSystemNumber::SetExponent(double dExponent, bool bTrimTrailingZeros)
{
    if (m_hWnd == nullptr)
        return;
    SetWindowText(ValueToText(GetMantissa(), bTrimTrailingZeros) + "e" + ValueToText(dExponent, bTrimTrailingZeros));
}

int CExtEditSystemNumber::GetIntValue() const
{
    // With an exponent the whole value counts, rounded as the plain text would be; a value
    // outside the int range gives 0.
    if (FindMarker(GetEditText()) >= 0) {
        LONG nValue = 0;
        return SUCCEEDED(::VarI4FromR8(GetValue(), &nValue)) ? static_cast<int>(nValue) : 0;
    }
    // The plain form, read with the fixed locale for the same reason as TextToValue.
    const CString strPlain = GetPlainText(GetEditText(), true);
    if (strPlain.IsEmpty() || strPlain == "." || strPlain == "-" || strPlain == "-.")
        return 0;
    return static_cast<int>(ConvertPlain<LONG>(strPlain, PlainTextLocale(), &::VarI4FromStr));
}

bool CExtEditSystemNumber::IsValueInRange() const
{
    // The range applies to the mantissa alone: with a range of 0 to 10 the text "5e3" is in range
    // although its value is 5000. Without an exponent the mantissa is the whole value.
    const double d = GetMantissa();
    return m_dMin <= d && d <= m_dMax;
}

void CExtEditSystemNumber::PlaceCaretAfterClamp()
{
    // In front of a trailing sign or bracket, else at the end of the mantissa.
    const CString strText = GetEditText();
    const int nMarker = FindMarker(strText);
    const CString strMant = nMarker < 0 ? strText : strText.Left(nMarker);
    CString strPrefix, strSuffix;
    AffixesOfText(strMant, strPrefix, strSuffix);
    const int nCaret = strMant.GetLength() - strSuffix.GetLength();
    SetEditSel(nCaret, nCaret, true);
}

void CExtEditSystemNumber::CheckRange()
{
    if ((m_nBehaviorFlags & BEHAVIOR_RICH_FORMATTING) != 0 || IsValueInRange())
        return;
    if (!GetEditText().IsEmpty())
        UpdateEditText();
    else
        SetWindowText(" ");
    const double d = GetMantissa();
    // Only the mantissa is moved to the limit: with a range of 0 to 10 "50e3" becomes "10e3" and
    // the exponent stays. The value is read after the refresh above, which may have changed it.
    const double dBound = d < m_dMin ? m_dMin : d > m_dMax ? m_dMax : d;
    if (dBound != d) {
        if (IsScientific())
            SetMantissa(dBound, true);
        else
            SetValue(dBound, true);
    }
    UpdateRichFormat();
    if ((m_nBehaviorFlags & BEHAVIOR_RICH_FORMATTING) == 0)
        PlaceCaretAfterClamp();
}

void CExtEditSystemNumber::FinishInput()
{
    if (m_hWnd == nullptr)
        return;
    const CString strText = GetEditText();
    const int nMarker = FindMarker(strText);
    if (nMarker < 0) {
        CExtEditSystemNumberCurrencyBase::FinishInput();
        return;
    }
    // The options shape the mantissa; the exponent keeps its own sign and digits.
    const CString strMantPlain = CExtEditSystemNumberCurrencyBase::GetPlainText(strText.Left(nMarker), false);
    const CString strExpPlain = CExtEditSystemNumberCurrencyBase::GetPlainText(strText.Mid(nMarker + 1), false);
    CString strMant;
    if (!FinishPlain(strMantPlain, strMant))
        strMant = strMantPlain;
    const CString strResult = strMant + "e" + strExpPlain;
    if (strResult != strMantPlain + "e" + strExpPlain)
        SetWindowText(strResult);
}

// Writes text and selection after a key press. If the edit then holds another text, the range
// check has replaced it and placed the caret, and the positions computed for the old text no
// longer apply.
void CExtEditSystemNumber::SetTextAndSel(const CString& strText, int nStart, int nEnd, bool bAlwaysSel)
{
    int nOldStart = 0, nOldEnd = 0;
    GetEditSel(nOldStart, nOldEnd);
    if (strText != GetEditText()) {
        SetEditText(strText);
        if (GetEditText() != strText)
            return;
    }
    if (bAlwaysSel || nOldStart != nStart || nOldEnd != nEnd)
        SetEditSel(nStart, nEnd, true);
}

void CExtEditSystemNumber::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsScientific()) {
        OnCharScientific(nChar, nRepCnt, nFlags);
        return;
    }
    // The number edit's own typing rule, which a derived edit may replace.
    TypePlainChar(nChar, [this](CString& strText, int& nStart, int& nEnd, UINT nTyped) {
        return ProcessCharPart(strText, nStart, nEnd, nTyped, false);
    });
}

// Typing with an exponent: the text is split at the marker, the part with the caret goes through
// ProcessCharPart in its own coordinates, and both are joined again. Without a marker the text is
// treated as a plain mantissa. A second marker key is ignored, so the text holds at most one
// marker.
void CExtEditSystemNumber::OnCharScientific(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    if (m_hWnd == nullptr || IsEditReadOnly())
        return;
    if ((m_nInputFlags & INPUT_SWALLOW_CHAR) != 0) {
        m_nInputFlags &= ~INPUT_SWALLOW_CHAR;
        if (nChar < 0x20)
            return;
    }
    if (nChar < 8 || nChar == 3)
        return;
    const bool bMarkerKey = nChar == 'e' || nChar == 'E';
    CString strText = GetEditText();
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    const int nMarker = FindMarker(strText);
    if (nMarker < 0) {
        if (bMarkerKey) {
            ReplaceRange(strText, nStart, nEnd, "e");
            nStart = nEnd = nStart + 1;
            SetTextAndSel(strText, nStart, nEnd, true);
        } else if (ProcessCharPart(strText, nStart, nEnd, nChar, false)) {
            SetTextAndSel(strText, nStart, nEnd, true);
        }
    } else if (!bMarkerKey) {
        CString strMant = strText.Left(nMarker), strExp = strText.Mid(nMarker + 1);
        bool bKeepExponent = true;
        bool bDone;
        if (nStart <= nMarker) {
            // A selection that reaches past the marker is cut back to the mantissa and the
            // exponent goes with it: in "12e34" a "5" typed over [1, 4) leaves "15".
            if (nEnd > nMarker) {
                nEnd = nMarker;
                bKeepExponent = false;
            }
            bDone = ProcessCharPart(strMant, nStart, nEnd, nChar, false);
        } else {
            // Positions are counted from the first character behind the marker: in "12e34" caret 4
            // is position 1 of the exponent. They are shifted back afterwards by the mantissa's
            // length and the marker.
            int s = nStart - nMarker - 1, e = nEnd - nMarker - 1;
            bDone = ProcessCharPart(strExp, s, e, nChar, true);
            nStart = strMant.GetLength() + 1 + s;
            nEnd = strMant.GetLength() + 1 + e;
        }
        if (bDone || !bKeepExponent) {
            const CString strNew = bKeepExponent ? strMant + "e" + strExp : strMant;
            SetTextAndSel(strNew, nStart, nEnd, false);
        }
    }
    if (nChar == 22)
        DefaultProcessing();
    UpdateRichFormat();
}

// Takes over only when there is an exponent; otherwise the base handler does the work. As with
// typing, ProcessDeletion sees one part at a time, so a deletion in the exponent cannot change the
// mantissa.
void CExtEditSystemNumber::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const CString strText = GetEditText();
    const int nMarker = FindMarker(strText);
    if (nMarker < 0 || (nChar != VK_BACK && nChar != VK_DELETE) || m_hWnd == nullptr || IsEditReadOnly()) {
        CExtEditSystemNumberCurrencyBase::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool bBackspace = nChar == VK_BACK;
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    CString strMant = strText.Left(nMarker), strExp = strText.Mid(nMarker + 1);
    bool bChanged = false;
    bool bKeepExponent = true;
    // Backspace behind the marker or Delete in front of it turns "12e34" into "12". Removing the
    // marker alone would join the digits to 1234 and change the value completely.
    if ((bBackspace && nStart == nEnd && nStart == nMarker + 1) || (!bBackspace && nStart == nEnd && nStart == nMarker)) {
        // The marker goes with the whole exponent.
        bKeepExponent = false;
        bChanged = true;
        nStart = nEnd = nMarker;
        // ProcessDeletion is not called in this branch, so the flag that swallows the following
        // Backspace character has to be set here.
        if (bBackspace)
            m_nInputFlags |= INPUT_SWALLOW_CHAR;
    } else if (nStart <= nMarker) {
        if (nEnd > nMarker) {
            nEnd = nMarker;
            bKeepExponent = false;
        }
        bChanged = ProcessDeletion(strMant, nStart, nEnd, bBackspace, false) || !bKeepExponent;
    } else {
        int s = nStart - nMarker - 1, e = nEnd - nMarker - 1;
        bChanged = ProcessDeletion(strExp, s, e, bBackspace, true);
        nStart = strMant.GetLength() + 1 + s;
        nEnd = strMant.GetLength() + 1 + e;
    }
    const CString strNew = bKeepExponent ? strMant + "e" + strExp : strMant;
    if (bChanged && strNew != strText) {
        if (bBackspace)
            SetWindowText(strNew);
        else
            SetEditText(strNew);
        if (GetEditText() != strNew)
            return;
    }
    const int nCaret = (!bChanged && !bBackspace) ? nEnd : nStart;
    SetEditSel(nCaret, nCaret, true);
}

bool CExtEditSystemNumber::ProcessCharPart(CString& strText, int& nStart, int& nEnd, UINT nChar, bool bExponentPart)
{
    return CExtEditSystemNumberCurrencyBase::ProcessCharPart(strText, nStart, nEnd, nChar, bExponentPart);
}

namespace {
// Looks for "e" in either case regardless of the edit's mode. InsertClipboardText decides whether
// a marker found here counts as an exponent.
int FindPastedMarker(const CString& strText)
{
    const int n = strText.Find('e');
    return n >= 0 ? n : strText.Find('E');
}
} // namespace

void CExtEditSystemNumber::InsertPastedText(CString& strText, const CString& strPasted, int& nStart, int& nEnd,
                                            bool bExponentPart, bool bKeepWhole)
{
    if (bKeepWhole) {
        // One part: a marker in the pasted text is a letter like any other and goes (the
        // extraction would split the text at it).
        CString strWhole = strPasted;
        strWhole.Remove('e');
        strWhole.Remove('E');
        CExtEditSystemNumberCurrencyBase::InsertPastedText(strText, strWhole, nStart, nEnd, bExponentPart);
        return;
    }
    const int nPastedMarker = FindPastedMarker(strPasted);
    if (nPastedMarker < 0) {
        CExtEditSystemNumberCurrencyBase::InsertPastedText(strText, strPasted, nStart, nEnd, bExponentPart);
        return;
    }
    // The pasted exponent comes along behind the result.
    CExtEditSystemNumberCurrencyBase::InsertPastedText(strText, strPasted.Left(nPastedMarker), nStart, nEnd,
                                                       bExponentPart);
    int s = 0, e = 0;
    // The pasted exponent is cleaned to digits but keeps a leading minus, so "3e-5" pasted into an
    // empty mantissa ends as "3e-5".
    strText += "e" + FormatTextPart(strPasted.Mid(nPastedMarker + 1), s, e, true);
}

// Chooses how pasted text joins the parts and returns the caret position in the joined text. In
// front of the marker a pasted exponent takes the place of the old one: "5e7" pasted at position 1
// of "12e3" gives "152e7". Behind the marker the pasted text supplies digits for the exponent
// only.
int CExtEditSystemNumber::InsertClipboardText(CString& strText, const CString& strClip, int nStart, int nEnd)
{
    const bool bClipMarker = IsScientific() && FindPastedMarker(strClip) >= 0;
    const int nMarker = FindMarker(strText);
    if (nMarker < 0) {
        InsertPastedText(strText, strClip, nStart, nEnd, false, !bClipMarker);
        return nStart;
    }
    CString strMant = strText.Left(nMarker), strExp = strText.Mid(nMarker + 1);
    if (nStart <= nMarker) {
        // A pasted exponent replaces the old one.
        nEnd = (std::min)(nEnd, nMarker);
        InsertPastedText(strMant, strClip, nStart, nEnd, false, !bClipMarker);
        strText = bClipMarker ? strMant : strMant + "e" + strExp;
        return nStart;
    }
    int s = nStart - nMarker - 1, e = nEnd - nMarker - 1;
    InsertPastedText(strExp, strClip, s, e, true, true);
    strText = strMant + "e" + strExp;
    return strMant.GetLength() + 1 + s;
}

void CExtEditSystemNumber::SetExponentDigitsColor(COLORREF clr)
{
    if (m_clrExponentDigits == clr)
        return;
    m_clrExponentDigits = clr;
    UpdateRichFormat();
}

void CExtEditSystemNumber::SetExponentMarkerColor(COLORREF clr)
{
    if (m_clrExponentMarker == clr)
        return;
    m_clrExponentMarker = clr;
    UpdateRichFormat();
}

void CExtEditSystemNumber::ApplyRichPartColours(const CString& strText)
{
    // The base colours the text first and takes all behind the decimal separator for the fraction,
    // exponent included. The exponent's own colours must therefore follow, so that they win.
    CExtEditSystemNumberCurrencyBase::ApplyRichPartColours(strText);
    const int nMarker = strText.Find('e');
    if (nMarker < 0)
        return;
    if (m_clrExponentMarker != COLORREF(-1)) {
        SetSelectionRange(nMarker, nMarker + 1);
        SetSelectionTextColor(m_clrExponentMarker);
    }
    if (m_clrExponentDigits != COLORREF(-1) && nMarker + 1 < strText.GetLength()) {
        SetSelectionRange(nMarker + 1, strText.GetLength());
        SetSelectionTextColor(m_clrExponentDigits);
    }
}

// ---- the currency edit ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtEditSystemCurrency, CExtEditSystemNumberCurrencyBase)

CExtEditSystemCurrency::CExtEditSystemCurrency(int nMaxWholeDigits, int nFractionDigits)
    : CExtEditSystemNumberCurrencyBase(nMaxWholeDigits, nFractionDigits)
{
    ReadLocale();
}

// Currency amounts have their own separators, grouping and digit count in the regional settings,
// apart from those of plain numbers. FixGroupSeparator comes last because it compares the two
// separators after the decimal one has received its fallback.
void CExtEditSystemCurrency::ReadLocale()
{
    QueryLocaleString(LOCALE_SNEGATIVESIGN, m_strNegativeSign);
    QueryLocaleString(LOCALE_SCURRENCY, m_strCurrencySymbol);
    QueryLocaleString(LOCALE_SMONDECIMALSEP, m_strDecimalSeparator);
    QueryLocaleString(LOCALE_SMONTHOUSANDSEP, m_strGroupSeparator);
    m_nPositiveCurrencyFormat = QueryLocaleDigit(LOCALE_ICURRENCY);
    m_nNegativeFormat = QueryLocaleDigit(LOCALE_INEGCURR);
    ReadGrouping(LOCALE_SMONGROUPING);
    m_nFractionDigits = QueryLocaleDigit(LOCALE_ICURRDIGITS);
    if (m_strDecimalSeparator.IsEmpty())
        m_strDecimalSeparator = ".";
    FixGroupSeparator();
}

// Places the symbol and sign around the digits as the locale's format number asks. With "$" and
// "-", positive 12 is "$12", "12$", "$ 12" or "12 $" for 0 to 3; negative 12 is for instance
// "($12)" for 0, "-$12" for 1, "12 $-" for 10 and "(12 $)" for 15. An unknown number gives no
// affixes. The bracket formats 0, 4, 14 and 15 are also listed in IsSignKey and IsNegativeText and
// must agree with this table.
void CExtEditSystemCurrency::GetAffixes(CString& strPrefix, CString& strSuffix, bool bNegative) const
{
    const CString& sym = m_strCurrencySymbol;
    const CString& sign = m_strNegativeSign;
    strPrefix.Empty();
    strSuffix.Empty();
    if (!bNegative) {
        switch (m_nPositiveCurrencyFormat) {
        case 0: strPrefix = sym; break;
        case 1: strSuffix = sym; break;
        case 2: strPrefix = sym + " "; break;
        case 3: strSuffix = " " + sym; break;
        default: break;
        }
        return;
    }
    switch (m_nNegativeFormat) {
    case 0: strPrefix = "(" + sym; strSuffix = ")"; break;
    case 1: strPrefix = sign + sym; break;
    case 2: strPrefix = sym + sign; break;
    case 3: strPrefix = sym; strSuffix = sign; break;
    case 4: strPrefix = "("; strSuffix = sym + ")"; break;
    case 5: strPrefix = sign; strSuffix = sym; break;
    case 6: strSuffix = sign + sym; break;
    case 7: strSuffix = sym + sign; break;
    case 8: strPrefix = sign; strSuffix = " " + sym; break;
    case 9: strPrefix = sign + sym + " "; break;
    case 10: strSuffix = " " + sym + sign; break;
    case 11: strPrefix = sym + " "; strSuffix = sign; break;
    case 12: strPrefix = sym + " " + sign; break;
    case 13: strSuffix = sign + " " + sym; break;
    case 14: strPrefix = "(" + sym + " "; strSuffix = ")"; break;
    case 15: strPrefix = "("; strSuffix = " " + sym + ")"; break;
    default: break;
    }
}

int CExtEditSystemCurrency::GetPrefixLength(bool bNegative) const
{
    CString strPrefix, strSuffix;
    GetAffixes(strPrefix, strSuffix, bNegative);
    return strPrefix.GetLength();
}

void CExtEditSystemCurrency::GetSignAffixes(bool bNegative, CString& strPrefix, CString& strSuffix) const
{
    GetAffixes(strPrefix, strSuffix, bNegative);
}

bool CExtEditSystemCurrency::IsSignKey(UINT nChar) const
{
    if (nChar == '(' && (m_nNegativeFormat == 0 || m_nNegativeFormat == 4 || m_nNegativeFormat == 14
                         || m_nNegativeFormat == 15))
        return true;
    return CExtEditSystemNumberCurrencyBase::IsSignKey(nChar);
}

bool CExtEditSystemCurrency::IsNegativeText(const CString& strText) const
{
    // The bracket formats contain no sign character, so the opening bracket alone tells that the
    // amount is negative.
    if (m_nNegativeFormat == 0 || m_nNegativeFormat == 4 || m_nNegativeFormat == 14 || m_nNegativeFormat == 15)
        return strText.Find('(') >= 0;
    return !m_strNegativeSign.IsEmpty() && strText.Find(m_strNegativeSign) >= 0;
}

// Returns false for empty or half-typed text, and both value readers then give 0. The text must be
// in the parsing form of GetPlainText, with "." and a leading "-", because the fixed locale is
// used.
bool CExtEditSystemCurrency::ParseAmount(const CString& strPlain, COleCurrency& cur) const
{
    if (strPlain.IsEmpty() || strPlain == "." || strPlain == "-" || strPlain == "-.")
        return false;
    return cur.ParseCurrency(strPlain, 0, PlainTextLocale());
}

double CExtEditSystemCurrency::GetValue() const
{
    COleCurrency cur;
    if (!ParseAmount(GetPlainText(GetEditText(), true), cur))
        return 0.0;
    // The amount is held in ten-thousandths: "12.34" is 123400 and comes back as 12.34. Reading
    // through the currency type limits the value to four fraction digits.
    return static_cast<double>(cur.m_cur.int64) / 10000.0;
}

int CExtEditSystemCurrency::GetIntValue() const
{
    COleCurrency cur;
    if (!ParseAmount(GetPlainText(GetEditText(), true), cur))
        return 0;
    // The integer division cuts the fraction towards zero, so 12.99 gives 12 and -12.99 gives -12.
    // Amounts beyond the int range are then held at its limits, which avoids an overflowing cast.
    const LONGLONG n = cur.m_cur.int64 / 10000;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}
