// Small value helpers of the rich content engine's style records: merging and comparing
// sides, pairs, rectangles, quotation-mark lists and presence, and the keyword tests of
// the property parsers. The colour and length parsers are operations of the layout.
#pragma once

#include "ExtRichStyleDescription.h"

// The engine's unset marker of lengths that may be negative.
#define __EXT_RICH_UNSET_OFFSET (-32761)

// Bounds of what hostile values can make: no length the engine computes lies beyond a million
// pixels either way, and no percentage or size step makes a factor beyond 100 (10000%), so a
// factor times a bounded length, and a few such lengths added, stay well inside a LONG.
#define __EXT_RICH_LENGTH_LIMIT 1000000
#define __EXT_RICH_FACTOR_LIMIT 100.0

// The most values one declaration keeps (no property takes nearly as many: a longer list of
// font families or quotation marks is cut there rather than held as items).
#define __EXT_RICH_VALUE_LIMIT 1024

// A computed length within the limit either way (NaN gives 0), truncated towards zero.
int RichBoundLength(double lfValue);
// A factor within the limit either way (NaN gives 1, the factor that changes nothing).
double RichBoundFactor(double lfFactor);
// A line-height factor as it is kept: 1.0 stands for no factor at all (the pixel height or
// the font's line then sets the advance), so a factor given as exactly 1 is kept one step
// above it, which gives the same pixels and still reads as given.
double RichGivenLineFactor(double lfFactor);

// Copies each side of the source that is set into the target; returns the target.
RECT& OverlaySetSides(RECT& rcTarget, const RECT& rcSource);
// -1, 0 or 1: by the first member, then the second.
int ComparePoints(int nFirst1, int nSecond1, int nFirst2, int nSecond2);
// -1, 0 or 1: by left, then right, then top, then bottom.
int CompareRects(const RECT& rc1, const RECT& rc2);
// -1 or 1 by the number of pairs, then pair by pair (opening, then closing mark); 0 equal.
int CompareQuoteLists(const CList<CExtRichStyleDescription::CQuoutes, CExtRichStyleDescription::CQuoutes>& list1,
                      const CList<CExtRichStyleDescription::CQuoutes, CExtRichStyleDescription::CQuoutes>& list2);
// 0 when both or neither are non-zero; 1 when only the first is, -1 when only the second.
int ComparePresence(int n1, int n2);
int CompareInts(int n1, int n2);
bool StringLess(LPCSTR str1, LPCSTR str2);
bool StringGreater(LPCSTR str1, LPCSTR str2);
// Null, empty or "inherit" (any case).
bool IsInheritKeyword(LPCSTR strText);
// "caption", "icon", "menu", "message-box", "small-caption", "status-bar" (any case).
bool IsSystemFontKeyword(LPCSTR strText);

// A keyword test as lstrcmpiA gives it (strKeyword: lower-case ASCII letters), without the
// system call where the answer is plain: a text of ASCII letters compares letter by letter,
// a text with a digit is no keyword (the parsers ask of every length value whether it is
// one, and the system's comparison is slow).
bool RichIsKeyword(LPCSTR strText, LPCSTR strKeyword);

// Lower case as CharLowerBuffA gives it, without the system call for plain ASCII text (the
// parsers lower every tag and selector).
void RichLowerBuffer(char* p, size_t nLength);

// The leading number of a value text as the length parser reads it (0 when there is none;
// always finite).
double RichReadNumber(LPCSTR strText);

// The engine's rounding of a length: halves go up (2.5 gives 3, -2.5 gives -2), limited to
// the range of an int.
int RichRoundLength(double lfValue);
