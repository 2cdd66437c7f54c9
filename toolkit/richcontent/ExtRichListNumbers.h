// The marker texts of list items: numbers in decimal, letters and Roman numerals, and the
// base sizes of the round and square bullets.
#pragma once

#include <framework/framework.h>

// List-style types.
enum e_rich_list_style_t
{
    __ERLS_NONE = 0,
    __ERLS_CIRCLE = 1,
    __ERLS_DISC = 2,
    __ERLS_SQUARE = 3,
    __ERLS_DECIMAL = 4,
    __ERLS_DECIMAL_LEADING_ZERO = 5,
    __ERLS_LOWER_ALPHA = 6,
    __ERLS_UPPER_ALPHA = 7,
    __ERLS_LOWER_LATIN = 8,
    __ERLS_UPPER_LATIN = 9,
    __ERLS_LOWER_ROMAN = 10,
    __ERLS_UPPER_ROMAN = 11,
};

// The marker text of a number for a list-style type; bullets and none give an empty text.
// With bDecimalFallback a number the type's form cannot write comes out in decimal.
CString FormatListNumber(int nListStyleType, int nNumber, bool bDecimalFallback);
// A..Z, AA.. (lower case unless bUpperCase).
CString FormatAlphabeticNumber(int nNumber, bool bUpperCase, bool bDecimalFallback);
// Bijective numeration with the alphabet's characters as digits.
CString FormatNumberInAlphabet(int nNumber, LPCSTR pszAlphabet, bool bDecimalFallback);
// 1..4000 as a Roman numeral.
CString FormatRomanNumber(int nNumber, bool bUpperCase, bool bDecimalFallback);
// Bullet sizes at 96 pixels per inch: circle and disc, square.
SIZE GetRoundBulletSize();
SIZE GetSquareBulletSize();
