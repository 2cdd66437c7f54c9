// Parsers of the text, font, cursor, list and generated-content properties and of the "ui-"
// extension properties.
#include "ExtRichPropertyTable.h"

#include "ExtRichValues.h"

#include <cctype>

// The index of a keyword in a list, -1 when it is none of them.
static int RichTextKeyword(const CString& str, const char* const* arrNames, int nCount)
{
    // The comparison is exact and case-sensitive and the tables hold lower-case words, so the text
    // has to be lower-cased before it gets here. The first match wins, and its position is often
    // stored directly as the property's code.
    for (int i = 0; i < nCount; ++i)
        if (str == arrNames[i])
            return i;
    return -1;
}

// Expands to two arguments, the table and its element count. It works only on a real array in
// scope: with a pointer, sizeof would measure the pointer and the count would be wrong.
#define RICH_TEXT_KEYWORDS(arr) arr, static_cast<int>(sizeof(arr) / sizeof(arr[0]))

void ParseCssColor(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription*)
{
    // A declaration that does not yield one single value is dropped, and the rule keeps whatever
    // colour it already had. The other parsers built on RichPropSingle use the same early return.
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // The all-ones value serves as the "not a colour" answer. It cannot clash with a real one,
    // because a COLORREF made by RGB has a zero high byte.
    const COLORREF clr = RichPropLayout(pItem).ParseColor(str, static_cast<COLORREF>(-1));
    if (clr != static_cast<COLORREF>(-1))
        rule.m_clrText = clr;
}

void ParseCssTextAlign(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription*)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // The codes are 0 left, 1 center, 2 right, 3 justify, 4 justify with the last line, 5 justify
    // for right-to-left text and -1 inherit. An unknown word leaves the field alone.
    if (str == "center")
        rule.m_nTextAlign = 1;
    else if (str == "left")
        rule.m_nTextAlign = 0;
    else if (str == "right")
        rule.m_nTextAlign = 2;
    else if (str == "justify")
        rule.m_nTextAlign = (rule.m_nTextAlign == 5 || rule.m_nTextAlign == 2) ? 5 : 3;
    else if (str == "justifywithlastline")
        rule.m_nTextAlign = 4;
    else if (str == "inherit")
        rule.m_nTextAlign = -1;
}

void ParseCssDirection(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription*)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // Direction has no field of its own and is expressed through the alignment code. If
    // "text-align: justify" came first, the field holds 3 and "rtl" makes it 5, the same result as
    // when the two declarations come in the opposite order.
    if (str == "ltr")
        rule.m_nTextAlign = 0;
    else if (str == "rtl")
        rule.m_nTextAlign = rule.m_nTextAlign == 3 ? 5 : 2;
}

void ParseCssVerticalAlign(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription*)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // The codes do not follow the order of the table, so each name carries its own number; a
    // lookup by index would give wrong values here.
    static const struct
    {
        const char* m_strName;
        int m_nCode;
    } s_arrRichTextVAlign[] = {
        { "top", 0 },     { "middle", 2 },   { "bottom", 3 },      { "baseline", 5 }, { "sub", 6 },
        { "super", 7 },   { "text-top", 1 }, { "text-bottom", 4 }, { "inherit", -1 },
    };
    for (const auto& e : s_arrRichTextVAlign)
        if (str == e.m_strName) {
            rule.m_nVerticalAlign = e.m_nCode;
            return;
        }
    // A word outside the table is not ignored: it sets 3, the same code as "bottom", and replaces
    // any earlier value of the rule.
    rule.m_nVerticalAlign = 3;
}

void ParseCssWhiteSpace(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription*)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // The position in this list is the stored code, so "normal" is 0 and "pre-wrap" is 4.
    // Reordering or inserting words changes the meaning of m_nWhiteSpace. Here "inherit" is an
    // ordinary entry with code 5, not -1 as in the alignment fields.
    static const char* const s_arrRichTextWhiteSpace[] = {
        "normal", "nowrap", "pre", "pre-line", "pre-wrap", "inherit",
    };
    const int n = RichTextKeyword(str, RICH_TEXT_KEYWORDS(s_arrRichTextWhiteSpace));
    if (n >= 0)
        rule.m_nWhiteSpace = n;
}

void ParseCssTextTransform(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription*)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // The index is the code: 0 capitalize, 1 uppercase, 2 lowercase. "inherit" is kept out of the
    // list because it is stored as -1, and other words leave the field unchanged.
    static const char* const s_arrRichTextTransform[] = { "capitalize", "uppercase", "lowercase" };
    const int n = RichTextKeyword(str, RICH_TEXT_KEYWORDS(s_arrRichTextTransform));
    if (n >= 0)
        rule.m_nTextTransform = n;
    else if (str == "inherit")
        rule.m_nTextTransform = -1;
}

void ParseCssTextDecoration(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                            const CExtRichStyleDescription*)
{
    CStringArray arrValues;
    RichPropValues(pDecl, arrValues);
    // Values are handled one by one and each sets its own flag, so "underline line-through" turns
    // on both lines. Unknown words are skipped without ending the loop.
    for (int i = 0; i < static_cast<int>(arrValues.GetSize()); ++i) {
        const CString str = RichPropTrimLower(arrValues[i]);
        if (str == "underline")
            rule.m_nUnderline = 1;
        else if (str == "line-through")
            rule.m_nLineThrough = 1;
    }
}

void ParseCssTextIndent(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription* pParent)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    double lfFraction = 1.0;
    bool bPercent = false;
    const int n = RichPropLayout(pItem).ParseLength(str, false, RichPropParent(pParent), -1,
                                                    &lfFraction, &bPercent);
    // Negative indents are not kept. Any result below zero, including the -1 passed to ParseLength
    // above, is stored as 0.
    rule.m_nTextIndent = n < 0 ? 0 : n;
}

// Shared by letter and word spacing, which differ only in the field passed as nTarget. The field
// is written only when the declaration has a single value.
static void RichTextSpacing(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                            const CExtRichStyleDescription* pParent, int& nTarget)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    double lfFraction = 1.0;
    bool bPercent = false;
    // Unlike the text indent, the result is stored without clamping, so a negative length can
    // tighten the spacing. That is why the unset marker is passed here in place of -1, which could
    // be a genuine spacing.
    nTarget = RichPropLayout(pItem).ParseLength(str, false, RichPropParent(pParent),
                                                __EXT_RICH_UNSET_OFFSET, &lfFraction, &bPercent);
}

void ParseCssLetterSpacing(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                           CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    RichTextSpacing(pItem, pDecl, pParent, rule.m_nLetterSpacing);
}

void ParseCssWordSpacing(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription* pParent)
{
    RichTextSpacing(pItem, pDecl, pParent, rule.m_nWordSpacing);
}

void ParseCssLineHeight(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription* pParent)
{
    CString str;
    // The text goes to the same ApplyLineHeight that the font shorthand uses for the part after
    // the slash, so both notations are read alike.
    if (RichPropSingle(pDecl, str))
        pItem->ApplyLineHeight(rule, pParent, str);
}

// ---------------------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------------------

static CString RichTextTrimQuotes(LPCSTR strText)
{
    // A null pointer is turned into an empty string. Trim then strips blanks and both kinds of
    // quote from the two ends only, so the inner spaces of 'Times New Roman' survive.
    CString str(strText != nullptr ? strText : "");
    str.Trim(" \t\r\n'\"");
    return str;
}

// A font size of the shorthand: a size keyword, or a number with a unit or a percentage.
static bool RichTextIsFontSize(const CString& strValue)
{
    // Works on a lower-cased copy, so "Medium" or "12PX" are recognised while the caller's text
    // keeps its case.
    CString str = strValue;
    str.MakeLower();
    static const char* const s_arrRichTextSizeWords[] = {
        "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "smaller", "larger",
    };
    if (RichTextKeyword(str, RICH_TEXT_KEYWORDS(s_arrRichTextSizeWords)) >= 0)
        return true;
    // A leading sign is stepped over, and a digit or a point must follow. A lone "+" or a word
    // such as "bold" is therefore refused before the number is scanned.
    int i = 0;
    if (str.GetLength() > 0 && (str[0] == '+' || str[0] == '-'))
        i = 1;
    if (i >= str.GetLength() || !(std::isdigit(static_cast<unsigned char>(str[i])) || str[i] == '.'))
        return false;
    // A bare number is a weight.
    while (i < str.GetLength() && (std::isdigit(static_cast<unsigned char>(str[i])) || str[i] == '.'))
        ++i;
    // True only if something follows the digits. For "12px" the scan stops at 2 of 4 characters,
    // so it is a size; for "700" it stops at 3 of 3, so it is not. The trailing text itself is not
    // checked here, which is left to ApplyFontSize.
    return i < str.GetLength();
}

void ParseCssFont(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription* pParent)
{
    // These flags record which parts of the shorthand have been claimed. They give the position of
    // a value its meaning: once a size or a family has been taken, later values are no longer
    // accepted as the size.
    bool bStyle = false, bWeight = false, bSize = false, bFamily = false;
    CStringArray arrValues;
    RichPropValues(pDecl, arrValues);
    for (int i = 0; i < static_cast<int>(arrValues.GetSize()); ++i) {
        const CString str = RichTextTrimQuotes(arrValues[i]);
        // Empty values and "inherit" claim no part and leave the rule untouched, but they still
        // count in i, which matters for the style test below.
        if (str.IsEmpty() || str.CompareNoCase("inherit") == 0)
            continue;
        const int nSlash = str.Find('/');
        // Splits a combined size and line height. In "12px/1.5" the slash is at index 4, so
        // Left(4) gives "12px" and Mid(5) gives "1.5". The size part is marked as taken whatever
        // ApplyFontSize answers.
        if (nSlash >= 0 && !bSize && !bFamily) {
            bSize = true;
            pItem->ApplyFontSize(rule, pParent, RichTextTrimQuotes(str.Left(nSlash)));
            pItem->ApplyLineHeight(rule, pParent, RichTextTrimQuotes(str.Mid(nSlash + 1)));
            continue;
        }
        // A size before the family is the font size ("font: 12px arial"), not a weight.
        if (!bSize && !bFamily && RichTextIsFontSize(str)) {
            // If the size is refused, the value is not dropped but falls through to the style,
            // weight and family attempts.
            if (pItem->ApplyFontSize(rule, pParent, str)) {
                bSize = true;
                continue;
            }
        }
        if (pItem->ApplyFontStyle(rule, str)) {
            // Only the very first value can claim the style part, and only while no other part has
            // been claimed.
            if (i == 0 && !bStyle && !bWeight && !bSize && !bFamily) {
                bStyle = true;
                continue;
            }
        }
        if (pItem->ApplyFontWeight(rule, str)) {
            if (!bWeight && !bSize && !bFamily) {
                bWeight = true;
                continue;
            }
        }
        if (pItem->ApplyFontFamily(rule, str) && !bFamily)
            bFamily = true;
    }
}

void ParseCssFontFamily(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription*)
{
    CStringArray arrValues;
    RichPropValues(pDecl, arrValues);
    for (int i = 0; i < static_cast<int>(arrValues.GetSize()); ++i) {
        const CString str = RichTextTrimQuotes(arrValues[i]);
        // The list is an order of preference: the first name that ApplyFontFamily accepts ends the
        // search, and the names after it are not tried. If none is accepted, the loop simply runs
        // out.
        if (!str.IsEmpty() && pItem->ApplyFontFamily(rule, str))
            return;
    }
}

void ParseCssFontSize(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription* pParent)
{
    CString str;
    // No RichTextIsFontSize check is made here. A bare number cannot be confused with a weight in
    // this property, so it is passed on to ApplyFontSize as it stands.
    if (RichPropSingle(pDecl, str))
        pItem->ApplyFontSize(rule, pParent, str);
}

void ParseCssFontStyle(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription*)
{
    CString str;
    if (RichPropSingle(pDecl, str))
        pItem->ApplyFontStyle(rule, str);
}

void ParseCssFontWeight(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription*)
{
    CString str;
    if (RichPropSingle(pDecl, str))
        pItem->ApplyFontWeight(rule, str);
}

// ---------------------------------------------------------------------------------------
// Cursor, lists, generated content
// ---------------------------------------------------------------------------------------

void ParseCssCursor(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // The index is the cursor code, so "auto" is 1 and "pointer" is 10. Code 0 is reserved for a
    // cursor image, which is why the first slot is not a usable keyword and the test below asks
    // for n > 0.
    static const char* const s_arrRichTextCursors[] = {
        "", "auto", "crosshair", "default", "e-resize", "help", "move", "n-resize", "ne-resize",
        "nw-resize", "pointer", "progress", "s-resize", "se-resize", "sw-resize", "text",
        "w-resize", "wait",
    };
    // Empty text skips the lookup and ends in the last branch, which stores 1 ("auto").
    const int n = str.IsEmpty() ? -1 : RichTextKeyword(str, RICH_TEXT_KEYWORDS(s_arrRichTextCursors));
    if (n > 0) {
        rule.m_nCursor = n;
    } else if (str == "inherit") {
        // Inheritance is resolved right away by copying the parent's code rather than by storing a
        // marker. The image name is copied only for code 0, since the other codes do not use it.
        const CExtRichStyleDescription& p = RichPropParent(pParent);
        rule.m_nCursor = p.m_nCursor;
        if (p.m_nCursor == 0)
            rule.m_strCursorImage = p.m_strCursorImage;
    } else if (str.Find("url(") >= 0) {
        // Unwraps the address in steps: "url('a.cur')" becomes "'a.cur')", then "'a.cur'", then
        // "a.cur". The bracket has to go before the quotes, because Trim could not reach the
        // closing quote behind it.
        if (str.Find("url(") == 0)
            str = str.Mid(4);
        if (str.Right(1) == ")")
            str = str.Left(str.GetLength() - 1);
        str.Trim('\'');
        rule.m_strCursorImage = str;
        // Code 0 tells users of the rule to look at m_strCursorImage, so the two fields must be
        // set together.
        rule.m_nCursor = 0;
    } else {
        rule.m_nCursor = 1;
    }
    // Reached from each branch above, so an inherited or unknown cursor also counts as declared.
    // Only a declaration without a single value leaves the mark unset.
    rule.Declare(CExtRichStyleRule::__DECLARED_CURSOR);
}

void ParseCssListStyle(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription* pParent)
{
    // These are the same methods that the three separate list-style parsers below call, so a word
    // accepted by one of them means the same in the shorthand.
    static const RichPropApplier s_arrRichTextListStyle[3] = {
        &CExtRichContentItem::ApplyListStyleImage,
        &CExtRichContentItem::ApplyListStylePosition,
        &CExtRichContentItem::ApplyListStyleType,
    };
    RichPropStaged(pItem, pDecl, rule, pParent, s_arrRichTextListStyle);
}

void ParseCssListStyleImage(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                            CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    // Exactly one value is required; with none or several the rule stays as it was. The position
    // and type parsers below keep the same condition.
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyListStyleImage(rule, pParent, RichPropValue(pDecl, 0));
}

void ParseCssListStylePosition(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                               CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyListStylePosition(rule, pParent, RichPropValue(pDecl, 0));
}

void ParseCssListStyleType(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                           CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyListStyleType(rule, pParent, RichPropValue(pDecl, 0));
}

void ParseCssContent(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription*)
{
    if (RichPropCount(pDecl) != 1)
        return;
    const CString str = RichPropValue(pDecl, 0);
    if (str.IsEmpty())
        return;
    // The selector text of the item decides where the content goes. Find matches anywhere, so
    // "p::before" is recognised as well as "p:before". The before test comes first and wins if a
    // selector holds both words.
    if (pItem->m_strText.Find(":before") >= 0) {
        rule.m_strContentBefore = str;
        // The text goes to the rule, but the state goes to the item itself, which has to be marked
        // as a "before" selector. The branch below does the same for "after".
        pItem->RareForWrite().m_states.m_nBefore = 2;
    } else if (pItem->m_strText.Find(":after") >= 0) {
        rule.m_strContentAfter = str;
        pItem->RareForWrite().m_states.m_nAfter = 2;
    } else {
        rule.m_strContent = str;
    }
}

void ParseCssQuotes(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription*)
{
    const int n = RichPropCount(pDecl);
    // Quotes come in pairs of opening and closing marks. An odd count, or a single word such as
    // "none", leaves the list untouched.
    if (n < 2 || n % 2 != 0)
        return;
    CStringArray arrValues;
    RichPropValues(pDecl, arrValues);
    // Steps through the values two at a time: four values give the pairs (0, 1) and (2, 3), added
    // in that order to the tail of the list.
    for (int i = 0; i + 1 < n; i += 2) {
        const CString strOpen = RichPropTrimLower(arrValues[i]);
        const CString strClose = RichPropTrimLower(arrValues[i + 1]);
        if (strOpen.IsEmpty() || strClose.IsEmpty()) {
            // One empty mark empties the whole list, including the pairs added by earlier turns of
            // this loop, so a partly read set is not left behind.
            rule.m_listQuotes.RemoveAll();
            return;
        }
        CExtRichStyleDescription::CQuoutes quotes;
        quotes.m_strOpen = strOpen;
        quotes.m_strClose = strClose;
        rule.m_listQuotes.AddTail(quotes);
    }
}

void ParseCssCounter(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&,
                     const CExtRichStyleDescription*)
{
    // The engine keeps no counters: the declaration is taken and has no effect (it must not
    // overwrite the content text of its rule).
}

// ---------------------------------------------------------------------------------------
// "ui-" extension properties
// ---------------------------------------------------------------------------------------

struct RichUiKeywordCode
{
    // Compared exactly, so table entries must be written in lower case.
    const char* m_strName;
    // Stored explicitly because several names may share one code, which a lookup by index could
    // not express.
    int m_nCode;
};

// A keyword of a table, or the fallback (nFallback < -1: the value stays).
static void RichUiKeyword(CExtRichContentItem* pDecl, int& nTarget, const RichUiKeywordCode* arr,
                          int nCount, int nFallback)
{
    CString str;
    // Without a single value not even the fallback is applied; the fallback is for a value that is
    // present but unknown.
    if (!RichPropSingle(pDecl, str))
        return;
    for (int i = 0; i < nCount; ++i)
        if (str == arr[i].m_strName) {
            nTarget = arr[i].m_nCode;
            return;
        }
    // -1 is a legitimate value to store, as the draw methods do, so the "leave it" marker has to
    // lie below it.
    if (nFallback >= -1)
        nTarget = nFallback;
}

// Passed as nFallback to keep the earlier value of the rule when the word is unknown.
enum { __RICH_UI_UNCHANGED = -2 };

void ParseUiDock(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription*)
{
    // Each side has an odd code and its "pre-" form the next even one, such as 5 for "left" and 6
    // for "pre-left". Any other word stores 0 and so cancels an earlier dock of the same rule.
    static const RichUiKeywordCode s_arrRichUiDock[] = {
        { "top", 1 },       { "pre-top", 2 },   { "bottom", 3 }, { "pre-bottom", 4 },
        { "left", 5 },      { "pre-left", 6 },  { "right", 7 },  { "pre-right", 8 },
        { "fill", 9 },      { "pre-fill", 10 },
    };
    RichUiKeyword(pDecl, rule.m_nDock, RICH_TEXT_KEYWORDS(s_arrRichUiDock), 0);
}

// Used for both the horizontal and the vertical scroll bar, so a change here affects both
// properties. "hidden" and "none" are synonyms.
static const RichUiKeywordCode s_arrRichUiScrollBar[] = {
    { "auto", 0 }, { "hidden", 1 }, { "none", 1 }, { "visible", 2 },
};

void ParseUiSbh(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                const CExtRichStyleDescription*)
{
    RichUiKeyword(pDecl, rule.m_nScrollBarH, RICH_TEXT_KEYWORDS(s_arrRichUiScrollBar), __RICH_UI_UNCHANGED);
}

void ParseUiSbv(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                const CExtRichStyleDescription*)
{
    RichUiKeyword(pDecl, rule.m_nScrollBarV, RICH_TEXT_KEYWORDS(s_arrRichUiScrollBar), __RICH_UI_UNCHANGED);
}

void ParseUiSbType(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription*)
{
    // A digit and its names are interchangeable: "2" and "classic" both store 2. Note that
    // "inherit" is code 1 in this table, not -1.
    static const RichUiKeywordCode s_arrRichUiSbType[] = {
        { "0", 0 },     { "default", 0 },        { "similar", 0 },       { "1", 1 },
        { "inherit", 1 }, { "2", 2 },            { "classic", 2 },       { "3", 3 },
        { "pop-over-light", 3 }, { "popover-light", 3 }, { "pop-light", 3 }, { "4", 4 },
        { "pop-over-full", 4 },  { "popover-full", 4 },  { "pop-full", 4 },  { "5", 5 },
        { "none", 5 },  { "no", 5 },             { "not", 5 },           { "empty", 5 },
        { "hidden", 5 },
    };
    RichUiKeyword(pDecl, rule.m_nScrollBarType, RICH_TEXT_KEYWORDS(s_arrRichUiSbType), __RICH_UI_UNCHANGED);
}

// Shared by the foreground and background draw methods. Both parsers pass -1 as fallback, so an
// unknown word resets the field instead of keeping its earlier value.
static const RichUiKeywordCode s_arrRichUiDrawMethod[] = {
    { "hollow", 0 }, { "center", 1 }, { "stretch", 2 }, { "tile-horizontally", 3 },
    { "tile-vertically", 4 }, { "tile", 5 },
};

void ParseUiDrawMethod(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription*)
{
    RichUiKeyword(pDecl, rule.m_nDrawMethod, RICH_TEXT_KEYWORDS(s_arrRichUiDrawMethod), -1);
}

void ParseUiBackgroundDrawMethod(CExtRichContentItem*, CExtRichContentItem* pDecl,
                                 CExtRichStyleRule& rule, const CExtRichStyleDescription*)
{
    RichUiKeyword(pDecl, rule.m_nBackgroundDrawMethod, RICH_TEXT_KEYWORDS(s_arrRichUiDrawMethod), -1);
}

void ParseUiDelayedDraw(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription*)
{
    // Several spellings lead to each of the five codes: "bottommost" is 0, "sibling" is 2 and
    // "topmost" is 4. Here too "inherit" is code 1, and unknown words keep the earlier value.
    static const RichUiKeywordCode s_arrRichUiDelayed[] = {
        { "0", 0 },           { "default", 0 },     { "bottom", 0 },          { "bottommost", 0 },
        { "1", 1 },           { "inherit", 1 },     { "2", 2 },               { "post-sibling", 2 },
        { "sibling", 2 },     { "level", 2 },       { "post-level", 2 },      { "3", 3 },
        { "pre-fa", 3 },      { "pre-fixed-absolute", 3 }, { "non-top", 3 }, { "non-topmost", 3 },
        { "4", 4 },           { "post-fa", 4 },     { "post-fixed-absolute", 4 }, { "top", 4 },
        { "topmost", 4 },
    };
    RichUiKeyword(pDecl, rule.m_nDelayedDraw, RICH_TEXT_KEYWORDS(s_arrRichUiDelayed), __RICH_UI_UNCHANGED);
}

void ParseUiListNavigation(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription*)
{
    // A plain "yes" means the same as "list-y" and stores 3. An explicit "no" stores 1, which
    // stays distinct from the 0 stored for an unknown word.
    static const RichUiKeywordCode s_arrRichUiListNav[] = {
        { "yes", 3 },    { "true", 3 }, { "1", 3 },  { "list", 3 }, { "list-y", 3 }, { "list-x", 2 },
        { "list-xy", 4 }, { "no", 1 },  { "not", 1 }, { "0", 1 },   { "none", 1 },
    };
    RichUiKeyword(pDecl, rule.m_nListNavigation, RICH_TEXT_KEYWORDS(s_arrRichUiListNav), 0);
}

void ParseUiFocusEnsureVisibility(CExtRichContentItem*, CExtRichContentItem* pDecl,
                                  CExtRichStyleRule& rule, const CExtRichStyleDescription*)
{
    // Three outcomes are kept apart: 2 for yes, 1 for no and 0 for a word that is neither.
    static const RichUiKeywordCode s_arrRichUiEnsure[] = {
        { "yes", 2 }, { "true", 2 }, { "1", 2 },   { "ensure", 2 },
        { "no", 1 },  { "not", 1 },  { "0", 1 },   { "none", 1 },
    };
    RichUiKeyword(pDecl, rule.m_nFocusEnsureVisibility, RICH_TEXT_KEYWORDS(s_arrRichUiEnsure), 0);
}

// Common body of the parsers generated below. The field changes only when the declaration has a
// single value; RichPropTriState decides the number.
static void RichUiTriState(CExtRichContentItem* pDecl, int& nTarget)
{
    CString str;
    if (RichPropSingle(pDecl, str))
        nTarget = RichPropTriState(str);
}

// Generates one complete parser per use. The field argument is pasted after "rule.", so it may be
// a nested path such as m_stateAbilities.m_nHover as well as a direct member.
#define RICH_UI_TRI_STATE(name, field)                                                       \
    void name(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,     \
              const CExtRichStyleDescription*)                                               \
    {                                                                                        \
        RichUiTriState(pDecl, rule.field);                                                   \
    }
RICH_UI_TRI_STATE(ParseUiCanBeDisabled, m_stateAbilities.m_nDisabled)
RICH_UI_TRI_STATE(ParseUiCanBeActive, m_stateAbilities.m_nActive)
RICH_UI_TRI_STATE(ParseUiCanBeFocused, m_stateAbilities.m_nFocus)
RICH_UI_TRI_STATE(ParseUiCanBeSelected, m_stateAbilities.m_nSelected)
RICH_UI_TRI_STATE(ParseUiCanBeHovered, m_stateAbilities.m_nHover)
RICH_UI_TRI_STATE(ParseUiCanBePressed, m_stateAbilities.m_nPressed)
RICH_UI_TRI_STATE(ParseUiCanBeLink, m_stateAbilities.m_nLink)
RICH_UI_TRI_STATE(ParseUiCanBeVisited, m_stateAbilities.m_nVisited)
RICH_UI_TRI_STATE(ParseUiFocusOnMakeSelected, m_nFocusOnMakeSelected)
RICH_UI_TRI_STATE(ParseUiFocusOnMakeUnselectedSibling, m_nFocusOnMakeUnselectedSibling)
RICH_UI_TRI_STATE(ParseUiFocusOffMakeUnselected, m_nFocusOffMakeUnselected)
RICH_UI_TRI_STATE(ParseUiFocusOffMakeUnselectedSibling, m_nFocusOffMakeUnselectedSibling)
#undef RICH_UI_TRI_STATE

void ParseUiSlice(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription* pParent)
{
    // This parser and the two after it differ only in the rectangle they hand to RichBoxShorthand,
    // so all three accept the same notation.
    RichBoxShorthand(pItem, pDecl, rule.m_rcSlice, pParent);
}

void ParseUiBackgroundSlice(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                            CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    RichBoxShorthand(pItem, pDecl, rule.m_rcBackgroundSlice, pParent);
}

void ParseUiBackgroundExtend(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                             CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    RichBoxShorthand(pItem, pDecl, rule.m_rcBackgroundExtend, pParent);
}

// Turns a percentage or a bare number into a value from 0 to 255 in nTarget. Anything recognised
// as another kind of length leaves nTarget unchanged.
static void RichUiTransparency(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                               const CExtRichStyleDescription* pParent, int& nTarget)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // These words name line widths, which have no meaning as a transparency.
    if (str == "thin" || str == "medium" || str == "thick")
        return;
    static const char* const s_arrRichUiLengthUnits[] = {
        "px", "pt", "cm", "em", "__qem", "in", "mm", "ex", "pc",
    };
    // A value with a length unit, such as "10px", is refused. The search looks anywhere in the
    // text, so only bare numbers and percentages are meant to get past it.
    for (const char* strUnit : s_arrRichUiLengthUnits)
        if (str.Find(strUnit) >= 0)
            return;
    // A bare number is given a unit so that ParseLength can read it as a plain count: "128"
    // becomes "128px". This must follow the unit check above, which would otherwise refuse the
    // added "px".
    if (str.Find('%') < 0)
        str += "px";
    double lfFraction = 1.0;
    bool bPercent = false, bPlain = false;
    const int n = RichPropLayout(pItem).ParseLength(str, false, RichPropParent(pParent),
                                                    __EXT_RICH_UNSET_OFFSET, &lfFraction, &bPercent,
                                                    &bPlain);
    if (bPercent) {
        // The fraction is limited to 0 through 1 before scaling. A fraction of 0.5 gives 127.5,
        // which the cast cuts to 127, and anything above 1 gives 255.
        const double lf = lfFraction < 0.0 ? 0.0 : lfFraction > 1.0 ? 1.0 : lfFraction;
        nTarget = static_cast<int>(lf * 255.0);
    } else {
        // Bare numbers are already on the 0 to 255 scale and are only clamped: 300 becomes 255 and
        // -5 becomes 0.
        nTarget = n < 0 ? 0 : n > 255 ? 255 : n;
    }
}

void ParseUiTransparency(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription* pParent)
{
    RichUiTransparency(pItem, pDecl, pParent, rule.m_nTransparency);
}

void ParseUiBackgroundTransparency(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                                   CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    RichUiTransparency(pItem, pDecl, pParent, rule.m_nBackgroundTransparency);
}

#undef RICH_TEXT_KEYWORDS
