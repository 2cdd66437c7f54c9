// Small value helpers of the rich content engine's style records: merging and comparing
// sides, pairs, rectangles, quotation-mark lists and presence, and the keyword tests of
// the property parsers. The colour and length parsers are operations of the layout.
#pragma once

#include "ExtRichStyleDescription.h"

// The engine's unset marker of lengths that may be negative.
#define __EXT_RICH_UNSET_OFFSET (-32761)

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

// Lower case as CharLowerBuffA gives it, without the system call for plain ASCII text (the
// parsers lower every tag and selector).
void RichLowerBuffer(char* p, size_t nLength);

// The engine's rounding of a length: halves go up (2.5 gives 3, -2.5 gives -2), limited to
// the range of an int.
int RichRoundLength(double lfValue);
