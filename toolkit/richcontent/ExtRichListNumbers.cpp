/*
 * Turns an item's number into its marker text. FormatListNumber picks the form from the list-style
 * type and hands letters and Roman numerals to their own formatters, which return either the
 * fallback decimal or an empty text for a number outside their range. PaintListMarker asks for the
 * fallback and adds the dot and blank itself. Nothing here keeps state between calls.
 */
#include "ExtRichListNumbers.h"

#include <cstring>
#include <string>

static CString RichListDecimal(int nNumber)
{
    CString str;
    str.Format("%d", nNumber);
    return str;
}

CString FormatNumberInAlphabet(int nNumber, LPCSTR pszAlphabet, bool bDecimalFallback)
{
    const int k = pszAlphabet != nullptr ? static_cast<int>(std::strlen(pszAlphabet)) : 0;
    // Zero and negative numbers have no letter form, and an empty or null alphabet would mean a
    // division by zero below.
    if (nNumber <= 0 || k == 0)
        return bDecimalFallback ? RichListDecimal(nNumber) : CString();
    std::string str;
    unsigned int n = static_cast<unsigned int>(nNumber);
    while (n != 0) {
        // There is no zero digit, hence the n - 1 here and in the division. Digits come out last
        // first, so each goes in front: 28 gives B, then n = 1 gives A, making "AB"; 26 gives just
        // "Z".
        str.insert(str.begin(), pszAlphabet[(n - 1) % static_cast<unsigned int>(k)]);
        n = (n - 1) / static_cast<unsigned int>(k);
    }
    return CString(str.c_str());
}

CString FormatAlphabeticNumber(int nNumber, bool bUpperCase, bool bDecimalFallback)
{
    CString str = FormatNumberInAlphabet(nNumber, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", bDecimalFallback);
    if (!bUpperCase)
        str.MakeLower();
    return str;
}

CString FormatRomanNumber(int nNumber, bool bUpperCase, bool bDecimalFallback)
{
    if (nNumber < 1 || nNumber > 4000)
        return bDecimalFallback ? RichListDecimal(nNumber) : CString();
    static const char* const s_arrRomanThousands[] = { "M", "MM", "MMM", "MMMM" };
    static const char* const s_arrRomanHundreds[] = { "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM" };
    static const char* const s_arrRomanTens[] = { "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC" };
    static const char* const s_arrRomanUnits[] = { "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX" };
    // Zero-filled so that the first strcat finds an empty string to append to.
    char buf[20] = {};     // 3888 is the longest: 15 characters
    if (nNumber >= 1000)
        std::strcat(buf, s_arrRomanThousands[nNumber / 1000 - 1]);
    // The tables start at digit 1, so a zero digit must be skipped or the index would be -1. 1994
    // appends M, CM, XC and IV.
    if ((nNumber % 1000) / 100 != 0)
        std::strcat(buf, s_arrRomanHundreds[(nNumber % 1000) / 100 - 1]);
    if ((nNumber % 100) / 10 != 0)
        std::strcat(buf, s_arrRomanTens[(nNumber % 100) / 10 - 1]);
    if (nNumber % 10 != 0)
        std::strcat(buf, s_arrRomanUnits[nNumber % 10 - 1]);
    CString str(buf);
    if (!bUpperCase)
        str.MakeLower();
    return str;
}

CString FormatListNumber(int nListStyleType, int nNumber, bool bDecimalFallback)
{
    CString str;
    switch (nListStyleType) {
    case -1:
    case __ERLS_NONE:
    case __ERLS_CIRCLE:
    case __ERLS_DISC:
    case __ERLS_SQUARE:
        // Returns before the fallback at the end, which would otherwise put a number in place of a
        // bullet.
        return str;
    case __ERLS_DECIMAL:
        str.Format("%d", nNumber);
        break;
    case __ERLS_DECIMAL_LEADING_ZERO:
        // Two places at least: 7 gives "07", 100 stays "100".
        str.Format("%02d", nNumber);
        break;
    case __ERLS_LOWER_ALPHA:
    case __ERLS_LOWER_LATIN:
        str = FormatAlphabeticNumber(nNumber, false, bDecimalFallback);
        break;
    case __ERLS_UPPER_ALPHA:
    case __ERLS_UPPER_LATIN:
        str = FormatAlphabeticNumber(nNumber, true, bDecimalFallback);
        break;
    case __ERLS_LOWER_ROMAN:
        str = FormatRomanNumber(nNumber, false, bDecimalFallback);
        break;
    case __ERLS_UPPER_ROMAN:
        str = FormatRomanNumber(nNumber, true, bDecimalFallback);
        break;
    default:
        break;
    }
    // Also gives an unknown style type its decimal number, since the default case leaves the text
    // empty.
    if (bDecimalFallback && str.IsEmpty())
        str = RichListDecimal(nNumber);
    return str;
}

// Not scaled here: at 144 pixels per inch a caller has to turn 8 into 12.
SIZE GetRoundBulletSize()
{
    return SIZE{ 8, 8 };
}

SIZE GetSquareBulletSize()
{
    return SIZE{ 5, 5 };
}
