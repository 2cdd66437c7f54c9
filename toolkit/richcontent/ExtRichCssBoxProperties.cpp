// Parsers of the box model, positioning, visual formatting and table properties.
#include "ExtRichPropertyTable.h"

#include "ExtRichValues.h"

#include <cmath>

// A keyword property: the index of the keyword, the parent's value for "inherit"; either
// is declared, whatever its value.
static void RichBoxKeyword(CExtRichContentItem* pDecl, CExtRichStyleRule& rule, int& nTarget,
                           unsigned nDeclared, const char* const* arrNames, int nCount,
                           int nParentValue)
{
    // RichPropSingle must succeed and fill str before anything is matched. When it fails, the
    // function returns early and the rule keeps both its value and its declared bits.
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // The match is exact and on the whole word. The position in the array is what gets stored, so
    // the order of each keyword table below is part of its meaning. Moving or inserting a word
    // changes the numbers seen by all code that reads the field.
    for (int i = 0; i < nCount; ++i)
        if (str == arrNames[i]) {
            nTarget = i;
            rule.Declare(nDeclared);
            return;
        }
    // Reached only when no table entry matched. A word that is neither in the table nor "inherit"
    // falls out of the function with nTarget and the declared bits untouched, so an earlier valid
    // declaration in the same rule survives.
    if (str == "inherit") {
        // The parent's number is copied as it stands. This works because the rule and the parent
        // description number their keywords alike. The caller reads the parent value before the
        // call, whether or not the text turns out to be "inherit".
        nTarget = nParentValue;
        rule.Declare(nDeclared);
    }
}

// Expands to two arguments, the table and its element count, which fill arrNames and nCount of
// RichBoxKeyword. It needs a real array in scope: with a pointer, sizeof would measure the pointer
// and the count would be wrong.
#define RICH_BOX_KEYWORDS(arr) arr, static_cast<int>(sizeof(arr) / sizeof(arr[0]))

// The item parameter is unnamed because a keyword needs no layout to be resolved. It stays in the
// signature since every ParseCss function here takes the same four parameter types.
void ParseCssDisplay(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription* pParent)
{
    // Stored values run from 0 for "none" through 7 for "table" to 16 for "ui-dock". A new word
    // belongs at the end, so that the existing numbers stay as they are.
    static const char* const s_arrRichBoxDisplay[] = {
        "none",         "block",           "inline",       "inline-block",       "inline-table",
        "list-item",    "run-in",          "table",        "table-caption",      "table-cell",
        "table-column", "table-column-group", "table-footer-group", "table-header-group", "table-row",
        "table-row-group", "ui-dock",
    };
    RichBoxKeyword(pDecl, rule, rule.m_nDisplay, CExtRichStyleRule::__DECLARED_DISPLAY,
                   RICH_BOX_KEYWORDS(s_arrRichBoxDisplay),
                   RichPropParent(pParent).m_nDisplay);
}

void ParseCssPosition(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription* pParent)
{
    // "static", the initial value in CSS, is stored as 3 here and not as 0. A zero in m_nPosition
    // means "absolute".
    static const char* const s_arrRichBoxPosition[] = { "absolute", "fixed", "relative", "static" };
    RichBoxKeyword(pDecl, rule, rule.m_nPosition, CExtRichStyleRule::__DECLARED_POSITION,
                   RICH_BOX_KEYWORDS(s_arrRichBoxPosition),
                   RichPropParent(pParent).m_nPosition);
}

void ParseCssFloat(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription* pParent)
{
    // "none" is stored as 2 and "left" as 0, so testing m_nFloat for zero finds left floats, not
    // elements without a float.
    static const char* const s_arrRichBoxFloat[] = { "left", "right", "none" };
    RichBoxKeyword(pDecl, rule, rule.m_nFloat, CExtRichStyleRule::__DECLARED_FLOAT,
                   RICH_BOX_KEYWORDS(s_arrRichBoxFloat),
                   RichPropParent(pParent).m_nFloat);
}

void ParseCssVisibility(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription* pParent)
{
    // Here the CSS initial value comes first: "visible" is 0, "hidden" 1 and "collapse" 2.
    static const char* const s_arrRichBoxVisibility[] = { "visible", "hidden", "collapse" };
    RichBoxKeyword(pDecl, rule, rule.m_nVisibility, CExtRichStyleRule::__DECLARED_VISIBILITY,
                   RICH_BOX_KEYWORDS(s_arrRichBoxVisibility),
                   RichPropParent(pParent).m_nVisibility);
}

void ParseCssOverflow(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription* pParent)
{
    // "visible" is 0, "hidden" 1, "scroll" 2 and "auto" 3, so the two values that can bring
    // scrolling are the ones from 2 upwards.
    static const char* const s_arrRichBoxOverflow[] = { "visible", "hidden", "scroll", "auto" };
    RichBoxKeyword(pDecl, rule, rule.m_nOverflow, CExtRichStyleRule::__DECLARED_OVERFLOW,
                   RICH_BOX_KEYWORDS(s_arrRichBoxOverflow),
                   RichPropParent(pParent).m_nOverflow);
}

void ParseCssBorderCollapse(CExtRichContentItem*, CExtRichContentItem* pDecl,
                            CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    // "collapse" is 0 and "separate" is 1. The field is thus not a flag that is set when borders
    // collapse; it reads the other way round.
    static const char* const s_arrRichBoxCollapse[] = { "collapse", "separate" };
    RichBoxKeyword(pDecl, rule, rule.m_nBorderCollapse, CExtRichStyleRule::__DECLARED_BORDER_COLLAPSE,
                   RICH_BOX_KEYWORDS(s_arrRichBoxCollapse),
                   RichPropParent(pParent).m_nBorderCollapse);
}

void ParseCssCaptionSide(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription* pParent)
{
    static const char* const s_arrRichBoxCaption[] = { "top", "bottom" };
    RichBoxKeyword(pDecl, rule, rule.m_nCaptionSide, CExtRichStyleRule::__DECLARED_CAPTION_SIDE,
                   RICH_BOX_KEYWORDS(s_arrRichBoxCaption),
                   RichPropParent(pParent).m_nCaptionSide);
}

void ParseCssEmptyCells(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription* pParent)
{
    // "hide" is 0 and "show" is 1, so here the number can be read as a flag for showing the cells.
    static const char* const s_arrRichBoxEmptyCells[] = { "hide", "show" };
    RichBoxKeyword(pDecl, rule, rule.m_nEmptyCells, CExtRichStyleRule::__DECLARED_EMPTY_CELLS,
                   RICH_BOX_KEYWORDS(s_arrRichBoxEmptyCells),
                   RichPropParent(pParent).m_nEmptyCells);
}

void ParseCssTableLayout(CExtRichContentItem*, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription* pParent)
{
    static const char* const s_arrRichBoxTableLayout[] = { "auto", "fixed" };
    RichBoxKeyword(pDecl, rule, rule.m_nTableLayout, CExtRichStyleRule::__DECLARED_TABLE_LAYOUT,
                   RICH_BOX_KEYWORDS(s_arrRichBoxTableLayout),
                   RichPropParent(pParent).m_nTableLayout);
}

#undef RICH_BOX_KEYWORDS

// ---------------------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------------------

static void RichBoxExtent(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription* pParent, bool bHorizontal)
{
    // Width and height share this path and differ only in bHorizontal, which tells
    // RichExtentFromText the axis to work on. The item and the parent go along because a length
    // may depend on them. If there is no single value, the rule is left alone.
    CString str;
    if (RichPropSingle(pDecl, str))
        RichExtentFromText(pItem, rule, str, pParent, bHorizontal);
}

void ParseCssWidth(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription* pParent)
{
    RichBoxExtent(pItem, pDecl, rule, pParent, true);
}

void ParseCssHeight(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent)
{
    RichBoxExtent(pItem, pDecl, rule, pParent, false);
}

// nLimit picks an entry of g_arrRichPropLimits, and that entry tells RichPropLimitValue which
// limit is meant. The callers use 4 for min-height, 5 for max-height, 6 for min-width and 7 for
// max-width, so reordering that table means changing these numbers with it.
static void RichBoxLimit(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription* pParent, bool bHorizontal, int nLimit)
{
    CString str;
    if (RichPropSingle(pDecl, str))
        RichPropLimitValue(pItem, rule, str, pParent, bHorizontal, g_arrRichPropLimits[nLimit]);
}

void ParseCssMaxHeight(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription* pParent)
{
    RichBoxLimit(pItem, pDecl, rule, pParent, false, 5);
}

void ParseCssMaxWidth(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription* pParent)
{
    RichBoxLimit(pItem, pDecl, rule, pParent, true, 7);
}

void ParseCssMinHeight(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription* pParent)
{
    RichBoxLimit(pItem, pDecl, rule, pParent, false, 4);
}

void ParseCssMinWidth(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription* pParent)
{
    RichBoxLimit(pItem, pDecl, rule, pParent, false, 6);
}

// ---------------------------------------------------------------------------------------
// Offsets, margins, paddings
// ---------------------------------------------------------------------------------------

static void RichBoxOffset(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                          CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent, int nSide)
{
    // The side numbers here go round the box: 0 left, 1 top, 2 right, 3 bottom. They differ from
    // those of RichBoxOneSide, where 1 is right and 2 is top, so a side number must not be carried
    // from one helper to the other.
    CString str;
    if (RichPropSingle(pDecl, str))
        pItem->ApplyOffset(rule, pParent, str, nSide);
}

void ParseCssLeft(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription* pParent)
{
    RichBoxOffset(pItem, pDecl, rule, pParent, 0);
}

void ParseCssTop(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription* pParent)
{
    RichBoxOffset(pItem, pDecl, rule, pParent, 1);
}

void ParseCssRight(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription* pParent)
{
    RichBoxOffset(pItem, pDecl, rule, pParent, 2);
}

void ParseCssBottom(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent)
{
    RichBoxOffset(pItem, pDecl, rule, pParent, 3);
}

// Box shorthand of lengths: 1-4 values, negative ones as 0, each side on its own axis.
void RichBoxShorthand(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, RECT& rc,
                      const CExtRichStyleDescription* pParent)
{
    // The count is checked before anything is written, so a declaration with no values or more
    // than four leaves all of rc as it was. The upper bound also keeps the index within arrValues.
    const int nCount = RichPropCount(pDecl);
    if (nCount < 1 || nCount > 4)
        return;
    CString arrValues[4];
    for (int i = 0; i < nCount; ++i)
        arrValues[i] = RichPropTrimLower(RichPropValue(pDecl, i));
    // arrIndex tells, for each side, which of the given values it takes, so that fewer than four
    // values can serve all four sides. It is read below in the order left, top, right, bottom,
    // which must match arrSides.
    int arrIndex[4];
    RichPropBoxSides(nCount, arrIndex);
    CExtRichContentLayout& layout = RichPropLayout(pItem);
    // Pointers in the member order of RECT let one loop fill all sides. Left and right sit at 0
    // and 2, which is why the test for the horizontal axis below names those two.
    LONG* arrSides[4] = { &rc.left, &rc.top, &rc.right, &rc.bottom };
    for (int nSide = 0; nSide < 4; ++nSide) {
        // Each side is parsed anew even when two sides share a value, because the axis is passed
        // to ParseLength and the same text may give another result on the other axis. The result
        // is stored even when ParseLength yields a negative number, which becomes 0, so all four
        // sides are overwritten.
        const int n = layout.ParseLength(arrValues[arrIndex[nSide]], nSide == 0 || nSide == 2,
                                         RichPropParent(pParent), -1);
        *arrSides[nSide] = n < 0 ? 0 : n;
    }
}

void ParseCssMargin(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent)
{
    RichBoxShorthand(pItem, pDecl, rule.m_rcMargin, pParent);
}

void ParseCssPadding(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription* pParent)
{
    RichBoxShorthand(pItem, pDecl, rule.m_rcPadding, pParent);
}

// Every value in turn to the margin or padding applier for one side (0 left, 1 right, 2 top,
// 3 bottom).
static void RichBoxOneSide(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                           CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                           bool bMargin, int nSide)
{
    // More than one value is not refused here: the values go to the applier one after the other,
    // in the order written. Pieces that are empty after trimming are skipped and never reach the
    // applier.
    CStringArray arrValues;
    RichPropValues(pDecl, arrValues);
    for (int i = 0; i < static_cast<int>(arrValues.GetSize()); ++i) {
        const CString str = RichPropTrimLower(arrValues[i]);
        if (str.IsEmpty())
            continue;
        // The side number is spread into four flags in the order left, right, top, bottom, of
        // which exactly one is true for sides 0 to 3. Side 2, for example, gives false, false,
        // true, false and touches the top only.
        if (bMargin)
            pItem->ApplyMargin(rule, pParent, str, nSide == 0, nSide == 1, nSide == 2, nSide == 3);
        else
            pItem->ApplyPadding(rule, pParent, str, nSide == 0, nSide == 1, nSide == 2, nSide == 3);
    }
}

// Generates a complete parser with the common signature for each side, leaving only the margin
// switch and the side number to differ. The functions are not static, so they can be called from
// other source files like the handwritten ones.
#define RICH_BOX_ONE_SIDE(name, margin, side)                                                  \
    void name(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule, \
              const CExtRichStyleDescription* pParent)                                       \
    {                                                                                          \
        RichBoxOneSide(pItem, pDecl, rule, pParent, margin, side);                             \
    }
// The side numbers must follow RichBoxOneSide: left 0, right 1, top 2, bottom 3. The boolean picks
// ApplyMargin when true and ApplyPadding when false.
RICH_BOX_ONE_SIDE(ParseCssMarginLeft, true, 0)
RICH_BOX_ONE_SIDE(ParseCssMarginRight, true, 1)
RICH_BOX_ONE_SIDE(ParseCssMarginTop, true, 2)
RICH_BOX_ONE_SIDE(ParseCssMarginBottom, true, 3)
RICH_BOX_ONE_SIDE(ParseCssPaddingLeft, false, 0)
RICH_BOX_ONE_SIDE(ParseCssPaddingRight, false, 1)
RICH_BOX_ONE_SIDE(ParseCssPaddingTop, false, 2)
RICH_BOX_ONE_SIDE(ParseCssPaddingBottom, false, 3)
#undef RICH_BOX_ONE_SIDE

// ---------------------------------------------------------------------------------------
// Borders
// ---------------------------------------------------------------------------------------

// Side flags: left, right, top, bottom.
struct RichBoxSideFlags
{
    // The member order matters, because the constants below are initialised by position. It also
    // equals the order of the four flag arguments of the ApplyBorder methods.
    bool m_bLeft, m_bRight, m_bTop, m_bBottom;
};
// These five constants are shared by the border shorthands, and the one-side ones also by the
// parsers for a single style, colour or width. They are passed by reference and never changed.
static const RichBoxSideFlags s_sidesRichBoxAll = { true, true, true, true };
static const RichBoxSideFlags s_sidesRichBoxLeft = { true, false, false, false };
static const RichBoxSideFlags s_sidesRichBoxRight = { false, true, false, false };
static const RichBoxSideFlags s_sidesRichBoxTop = { false, false, true, false };
static const RichBoxSideFlags s_sidesRichBoxBottom = { false, false, false, true };

// The border shorthand: each value is a style, a colour or a width, in any order.
static void RichBoxBorder(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription* pParent, const RichBoxSideFlags& s)
{
    // No limit is set on the number of values, and a value carries no mark of its kind. The kind
    // is found by offering each value to the appliers in turn.
    CStringArray arrValues;
    RichPropValues(pDecl, arrValues);
    for (int i = 0; i < static_cast<int>(arrValues.GetSize()); ++i) {
        const CString str = RichPropTrimLower(arrValues[i]);
        if (str.IsEmpty())
            continue;
        // "inherit" concerns all three aspects, so it must not stop at the first applier that
        // accepts it. The flag cancels both early exits below, and the word is handed to style,
        // colour and width alike.
        const bool bInherit = str == "inherit";
        // An accepted style ends the work on this value; a refused one moves on to colour and then
        // to width. For "solid 1px", "solid" stops here if it is accepted as a style, while "1px",
        // refused as style and colour, ends up as the width. The return values thus steer the
        // sorting.
        if (pItem->ApplyBorderStyle(rule, str, s.m_bLeft, s.m_bRight, s.m_bTop, s.m_bBottom) && !bInherit)
            continue;
        if (pItem->ApplyBorderColor(rule, str, s.m_bLeft, s.m_bRight, s.m_bTop, s.m_bBottom) && !bInherit)
            continue;
        // Width comes last and its result is not looked at, so whatever was neither style nor
        // colour is offered here, unknown words included.
        pItem->ApplyBorderWidth(rule, pParent, str, s.m_bLeft, s.m_bRight, s.m_bTop, s.m_bBottom);
    }
}

void ParseCssBorder(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent)
{
    RichBoxBorder(pItem, pDecl, rule, pParent, s_sidesRichBoxAll);
}

void ParseCssBorderLeft(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription* pParent)
{
    RichBoxBorder(pItem, pDecl, rule, pParent, s_sidesRichBoxLeft);
}

void ParseCssBorderRight(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription* pParent)
{
    RichBoxBorder(pItem, pDecl, rule, pParent, s_sidesRichBoxRight);
}

void ParseCssBorderTop(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription* pParent)
{
    RichBoxBorder(pItem, pDecl, rule, pParent, s_sidesRichBoxTop);
}

void ParseCssBorderBottom(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription* pParent)
{
    RichBoxBorder(pItem, pDecl, rule, pParent, s_sidesRichBoxBottom);
}

// One aspect of a border: 0 style, 1 colour, 2 width.
static void RichBoxBorderAspect(CExtRichContentItem* pItem, CExtRichStyleRule& rule,
                                const CExtRichStyleDescription* pParent, const CString& str, int nAspect,
                                const RichBoxSideFlags& s)
{
    // An empty text is dropped before it reaches an applier, which lets the two callers below pass
    // on trimmed values without testing them.
    if (str.IsEmpty())
        return;
    // The value of nAspect is fixed by the callers. Anything other than 0 or 1 is taken as a
    // width, and only the width applier needs the parent style.
    if (nAspect == 0)
        pItem->ApplyBorderStyle(rule, str, s.m_bLeft, s.m_bRight, s.m_bTop, s.m_bBottom);
    else if (nAspect == 1)
        pItem->ApplyBorderColor(rule, str, s.m_bLeft, s.m_bRight, s.m_bTop, s.m_bBottom);
    else
        pItem->ApplyBorderWidth(rule, pParent, str, s.m_bLeft, s.m_bRight, s.m_bTop, s.m_bBottom);
}

// Every value in turn for one side.
static void RichBoxBorderSide(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                              const CExtRichStyleDescription* pParent, int nAspect,
                              const RichBoxSideFlags& s)
{
    // Unlike RichBoxBorder, this does no sorting by kind: every value goes to the applier for
    // nAspect, on the sides set in s. The applier's result is not used, so a refused value does
    // not stop those after it.
    CStringArray arrValues;
    RichPropValues(pDecl, arrValues);
    for (int i = 0; i < static_cast<int>(arrValues.GetSize()); ++i)
        RichBoxBorderAspect(pItem, rule, pParent, RichPropTrimLower(arrValues[i]), nAspect, s);
}

// 1-4 values by the box rule.
static void RichBoxBorderBox(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                             const CExtRichStyleDescription* pParent, int nAspect)
{
    // Outside the range of one to four values the whole declaration is dropped before any side is
    // touched.
    const int n = RichPropCount(pDecl);
    if (n < 1 || n > 4)
        return;
    // Works from the value to its sides, so each side is set exactly once. With "1px 2px 3px",
    // value 0 goes to the top, value 1 to left and right, and value 2 to the bottom. With four
    // values the order is top, right, bottom, left.
    for (int i = 0; i < n; ++i) {
        RichBoxSideFlags s = { false, false, false, false };
        if (i == 0) {
            s.m_bTop = true;
            // The first value also serves the bottom unless a third value is there to do so, hence
            // n <= 2.
            s.m_bBottom = n <= 2;
            // Left and right take the first value only when it stands alone; from two values on,
            // the second one covers them.
            s.m_bLeft = s.m_bRight = n == 1;
        } else if (i == 1) {
            // With four values the left side has its own, the last one, so the second value then
            // sets the right side only.
            s.m_bLeft = n == 2 || n == 3;
            s.m_bRight = true;
        } else if (i == 2) {
            // The third value exists only when n is 3 or 4, and in both cases it means the bottom
            // alone.
            s.m_bBottom = true;
        } else {
            s.m_bLeft = true;
        }
        RichBoxBorderAspect(pItem, rule, pParent, RichPropTrimLower(RichPropValue(pDecl, i)), nAspect, s);
    }
}

void ParseCssBorderStyle(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription* pParent)
{
    // The last argument is the aspect understood by RichBoxBorderAspect: 0 here for style, 1 for
    // colour and 2 for width in the two parsers after it.
    RichBoxBorderBox(pItem, pDecl, rule, pParent, 0);
}

void ParseCssBorderColor(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription* pParent)
{
    RichBoxBorderBox(pItem, pDecl, rule, pParent, 1);
}

void ParseCssBorderWidth(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription* pParent)
{
    RichBoxBorderBox(pItem, pDecl, rule, pParent, 2);
}

// Joins one aspect with one of the side constants. The constant is passed by reference, so it must
// be an object such as s_sidesRichBoxLeft and not a brace list.
#define RICH_BOX_BORDER_SIDE(name, aspect, sides)                                              \
    void name(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule, \
              const CExtRichStyleDescription* pParent)                                       \
    {                                                                                          \
        RichBoxBorderSide(pItem, pDecl, rule, pParent, aspect, sides);                         \
    }
// Twelve parsers, three aspects by four sides. The aspect number and the side constant must both
// agree with the name, since nothing else ties them together.
RICH_BOX_BORDER_SIDE(ParseCssBorderLeftStyle, 0, s_sidesRichBoxLeft)
RICH_BOX_BORDER_SIDE(ParseCssBorderRightStyle, 0, s_sidesRichBoxRight)
RICH_BOX_BORDER_SIDE(ParseCssBorderTopStyle, 0, s_sidesRichBoxTop)
RICH_BOX_BORDER_SIDE(ParseCssBorderBottomStyle, 0, s_sidesRichBoxBottom)
RICH_BOX_BORDER_SIDE(ParseCssBorderLeftColor, 1, s_sidesRichBoxLeft)
RICH_BOX_BORDER_SIDE(ParseCssBorderRightColor, 1, s_sidesRichBoxRight)
RICH_BOX_BORDER_SIDE(ParseCssBorderTopColor, 1, s_sidesRichBoxTop)
RICH_BOX_BORDER_SIDE(ParseCssBorderBottomColor, 1, s_sidesRichBoxBottom)
RICH_BOX_BORDER_SIDE(ParseCssBorderLeftWidth, 2, s_sidesRichBoxLeft)
RICH_BOX_BORDER_SIDE(ParseCssBorderRightWidth, 2, s_sidesRichBoxRight)
RICH_BOX_BORDER_SIDE(ParseCssBorderTopWidth, 2, s_sidesRichBoxTop)
RICH_BOX_BORDER_SIDE(ParseCssBorderBottomWidth, 2, s_sidesRichBoxBottom)
#undef RICH_BOX_BORDER_SIDE

// ---------------------------------------------------------------------------------------
// Outlines and backgrounds
// ---------------------------------------------------------------------------------------

void ParseCssOutline(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription* pParent)
{
    // Pointers to member functions, handed to RichPropStaged in the order colour, style, width.
    // All three share one signature, taking the rule, the parent and the text, which an entry of
    // this array must have.
    static const RichPropApplier s_arrRichBoxOutline[3] = {
        &CExtRichContentItem::ApplyOutlineColor,
        &CExtRichContentItem::ApplyOutlineStyle,
        &CExtRichContentItem::ApplyOutlineWidth,
    };
    RichPropStaged(pItem, pDecl, rule, pParent, s_arrRichBoxOutline);
}

void ParseCssOutlineColor(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription* pParent)
{
    // Exactly one value is required; with none or several, the rule stays as it was. The value is
    // passed on as RichPropValue returns it, without going through RichPropTrimLower as the border
    // values do.
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyOutlineColor(rule, pParent, RichPropValue(pDecl, 0));
}

void ParseCssOutlineStyle(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription* pParent)
{
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyOutlineStyle(rule, pParent, RichPropValue(pDecl, 0));
}

void ParseCssOutlineWidth(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription* pParent)
{
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyOutlineWidth(rule, pParent, RichPropValue(pDecl, 0));
}

void ParseCssBackground(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription* pParent)
{
    const int n = RichPropCount(pDecl);
    // Six is the longest form handled: colour, image, repeat and attachment, followed by two
    // position values.
    if (n < 1 || n > 6)
        return;
    // The appliers below write straight into the rule, yet the position values are checked last.
    // Copies of the background fields are therefore taken first, so that a bad position can still
    // cancel the whole shorthand and not leave half of it behind.
    const COLORREF clrSaved = rule.m_clrBackground;
    const CString strImageSaved = rule.m_strBackgroundImage;
    const int nRepeatSaved = rule.m_nBackgroundRepeat;
    const int nAttachmentSaved = rule.m_nBackgroundAttachment;
    const int nModeSaved = rule.m_nBackgroundPositionMode;
    const int nPositionSaved = rule.m_nBackgroundPosition;
    const POINT ptSaved = rule.m_ptBackgroundPosition;
    const unsigned nDeclaredSaved = rule.m_nDeclared;
    // Puts back the declared bits along with the fields. Without the bits, a rule whose shorthand
    // was rejected would still claim properties that this call had declared. It captures by
    // reference, which holds because it is called only while these locals are alive.
    auto restore = [&]() {
        rule.m_nDeclared = nDeclaredSaved;
        rule.m_clrBackground = clrSaved;
        rule.m_strBackgroundImage = strImageSaved;
        rule.m_nBackgroundRepeat = nRepeatSaved;
        rule.m_nBackgroundAttachment = nAttachmentSaved;
        rule.m_nBackgroundPositionMode = nModeSaved;
        rule.m_nBackgroundPosition = nPositionSaved;
        rule.m_ptBackgroundPosition = ptSaved;
    };
    // Position values are collected instead of applied at once, because ApplyBackgroundPosition
    // wants to know how many there are, and that is certain only after the loop.
    CStringArray arrPositions;
    int nStage = 0;
    for (int i = 0; i < n; ++i) {
        const CString str = RichPropValue(pDecl, i);
        // The word stands for the whole shorthand, so all background fields are taken from the
        // parent in one go, and they replace what earlier values in the same declaration had set.
        if (str == "inherit") {
            const CExtRichStyleDescription& p = RichPropParent(pParent);
            rule.m_clrBackground = p.m_clrBackground;
            rule.m_strBackgroundImage = p.m_strBackgroundImage;
            rule.m_nBackgroundRepeat = p.m_nBackgroundRepeat;
            rule.m_nBackgroundAttachment = p.m_nBackgroundAttachment;
            rule.m_nBackgroundPositionMode = p.m_nBackgroundPositionMode;
            rule.m_nBackgroundPosition = p.m_nBackgroundPosition;
            rule.m_ptBackgroundPosition = p.m_ptBackgroundPosition;
            rule.Declare(CExtRichStyleRule::__DECLARED_BACKGROUND_REPEAT
                         | CExtRichStyleRule::__DECLARED_BACKGROUND_ATTACHMENT
                         | CExtRichStyleRule::__DECLARED_BACKGROUND_IMAGE);
            // This break stands outside the switch, so it leaves the for loop and the values after
            // "inherit" are not read. The breaks inside the switch only end their case.
            break;
        }
        bool bAccepted = false;
        // nStage is the number of values accepted so far, and each stage tries one kind only:
        // colour, image, repeat, then attachment. It moves on only when the current applier
        // accepts, so the order of the cases is the order in which the kinds are expected.
        switch (nStage) {
        case 0:
            bAccepted = pItem->ApplyBackgroundColor(rule, pParent, str);
            break;
        case 1:
            bAccepted = pItem->ApplyBackgroundImage(rule, pParent, str);
            break;
        case 2:
            bAccepted = pItem->ApplyBackgroundRepeat(rule, str);
            break;
        case 3:
            bAccepted = pItem->ApplyBackgroundAttachment(rule, str);
            break;
        // Reached once four values have been accepted. bAccepted stays false here, so the stage
        // remains at 4 and every further value is collected as a position.
        default:
            arrPositions.Add(str);
            break;
        }
        if (bAccepted)
            ++nStage;
    }
    const int nPositions = static_cast<int>(arrPositions.GetSize());
    if (nPositions >= 3) {
        restore();
        return;
    }
    // The applier receives the total count and a position counted from 1, so for two values the
    // calls carry (2, 1) and (2, 2). A single refusal undoes the entire shorthand, including the
    // colour and image accepted before.
    for (int i = 0; i < nPositions; ++i)
        if (!pItem->ApplyBackgroundPosition(rule, pParent, arrPositions[i], nPositions, i + 1)) {
            restore();
            return;
        }
}

void ParseCssBackgroundColor(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                             CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyBackgroundColor(rule, pParent, RichPropValue(pDecl, 0));
}

void ParseCssBackgroundImage(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                             CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyBackgroundImage(rule, pParent, RichPropValue(pDecl, 0));
}

void ParseCssBackgroundRepeat(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                              CExtRichStyleRule& rule, const CExtRichStyleDescription*)
{
    // Repeat and attachment are applied without the parent style, so the last parameter is unnamed
    // in both parsers. It remains only to keep the common signature.
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyBackgroundRepeat(rule, RichPropValue(pDecl, 0));
}

void ParseCssBackgroundAttachment(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                                  CExtRichStyleRule& rule, const CExtRichStyleDescription*)
{
    if (RichPropCount(pDecl) == 1)
        pItem->ApplyBackgroundAttachment(rule, RichPropValue(pDecl, 0));
}

void ParseCssBackgroundPosition(CExtRichContentItem* pItem, CExtRichContentItem* pDecl,
                                CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    // One or two values are allowed, and the count goes along with each so that the applier can
    // tell a lone value from the first of a pair. The loop ends at the first value refused.
    const int n = RichPropCount(pDecl);
    if (n < 1 || n > 2)
        return;
    for (int i = 0; i < n; ++i)
        if (!pItem->ApplyBackgroundPosition(rule, pParent, RichPropValue(pDecl, i), n, i + 1))
            return;
}

// ---------------------------------------------------------------------------------------
// z-index, clip, border spacing
// ---------------------------------------------------------------------------------------

void ParseCssZIndex(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    // Both words are settled before any number parsing. Mode 0 stands for "auto"; "inherit" takes
    // over the parent's mode.
    if (str == "auto" || str == "inherit") {
        rule.m_nZIndexMode = str == "auto" ? 0 : RichPropParent(pParent).m_nZIndexMode;
        rule.Declare(CExtRichStyleRule::__DECLARED_Z_INDEX);
        return;
    }
    // ParseLength is called only to learn through bPlain whether the text is a bare number; the
    // length it returns is not used. The fraction and percent variables are there because their
    // parameters come before the plain flag.
    double lfFraction = 1.0;
    bool bPercent = false, bPlain = false;
    RichPropLayout(pItem).ParseLength(str, true, RichPropParent(pParent), -1, &lfFraction, &bPercent,
                                      &bPlain);
    // The number is read only from text marked as plain. Text with a unit, such as "5px", is no
    // valid index and must not be read as 5.
    const int n = bPlain ? RichPropInt(str) : 0;
    if (bPlain && n != 0) {
        // Mode 2 says that m_nZIndex holds a real number. The text "5" thus gives mode 2 and index
        // 5, and a negative number is kept as well, since only zero is excluded.
        rule.m_nZIndexMode = 2;
        rule.m_nZIndex = n;
    } else {
        rule.m_nZIndexMode = 0;
        rule.m_nZIndex = __EXT_RICH_UNSET_OFFSET;
    }
}

void ParseCssClip(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription* pParent)
{
    CString str;
    if (!RichPropSingle(pDecl, str))
        return;
    const CExtRichStyleDescription& styleParent = RichPropParent(pParent);
    // In m_nClip, 1 means no clipping rectangle and 0 means that m_rcClip holds one. Zero is
    // therefore the active state, not the empty one.
    if (str == "auto") {
        rule.m_nClip = 1;
        rule.Declare(CExtRichStyleRule::__DECLARED_CLIP);
        return;
    }
    if (str == "inherit") {
        rule.m_nClip = styleParent.m_nClip;
        // The rectangle is copied only when the parent has one; for a parent with "auto" its sides
        // mean nothing.
        if (styleParent.m_nClip == 0)
            rule.m_rcClip = styleParent.m_rcClip;
        rule.Declare(CExtRichStyleRule::__DECLARED_CLIP);
        return;
    }
    // Any other word is ignored here, before the rule is touched.
    if (str.Find("rect") < 0)
        return;
    rule.m_nClip = 0;
    // Removes the five characters of "rect(" and then a closing bracket if there is one.
    // "rect(1px, 2px, 3px, 4px)" becomes "1px, 2px, 3px, 4px", which can be split at its commas.
    if (str.Find("rect(") == 0)
        str = str.Mid(5);
    if (str.Right(1) == ")")
        str = str.Left(str.GetLength() - 1);
    // Pieces before the last comma: top, right, bottom; the last piece: left.
    CStringArray arrPieces;
    // Splitting off the last piece first gives the head "1px, 2px, 3px" and the tail " 4px" in the
    // example above. Without a comma there is no head, arrPieces stays empty and the whole text
    // becomes the last piece.
    const int nLastComma = str.ReverseFind(',');
    if (nLastComma >= 0) {
        const CString strHead = str.Left(nLastComma);
        int nStart = 0;
        // Adds the piece before testing for the end, so the text after the final comma of the head
        // is kept too. Two commas in a row give an empty piece, which keeps the later ones at
        // their places.
        for (;;) {
            const int nComma = strHead.Find(',', nStart);
            arrPieces.Add(nComma < 0 ? strHead.Mid(nStart) : strHead.Mid(nStart, nComma - nStart));
            if (nComma < 0)
                break;
            nStart = nComma + 1;
        }
    }
    const CString strLast = nLastComma >= 0 ? str.Mid(nLastComma + 1) : str;
    CExtRichContentLayout& layout = RichPropLayout(pItem);
    // Takes the piece by value, because it trims and lowers its own copy; the blanks after the
    // commas are still in the pieces at this point.
    auto convert = [&](CString strPiece, bool bHorizontal, LONG& nTarget) {
        // m_nClip doubles as a stop flag. It was set to 0 before the split, so 1 here means that
        // an earlier piece has already turned the clip into "auto", and the remaining pieces must
        // not write into the rectangle.
        if (rule.m_nClip == 1)
            return;
        strPiece.Trim(" \t\r\n");
        strPiece.MakeLower();
        bool bPercent = false;
        const int n = layout.ParseLength(strPiece, bHorizontal, styleParent, -1, nullptr, &bPercent);
        // A percentage cannot be used for a clip side. It cancels the whole rectangle: the sides
        // already converted are reset to -1 and the mode goes back to "auto".
        if (bPercent) {
            rule.m_rcClip.left = rule.m_rcClip.top = rule.m_rcClip.right = rule.m_rcClip.bottom = -1;
            rule.m_nClip = 1;
            return;
        }
        // An empty piece also turns the clip into "auto". The test must come before the store, or
        // the result of parsing an empty text would land in the target side.
        if (strPiece.IsEmpty()) {
            rule.m_nClip = 1;
            return;
        }
        nTarget = n;
    };
    // The order is that of the CSS rect notation, not that of RECT, whose first member is left. Of
    // these three only the right side, index 1, lies on the horizontal axis.
    LONG* arrTargets[3] = { &rule.m_rcClip.top, &rule.m_rcClip.right, &rule.m_rcClip.bottom };
    // The bound of 3 protects arrTargets when more commas were written: with five pieces the head
    // holds four, and the fourth is ignored.
    for (int i = 0; i < 3 && i < arrPieces.GetSize(); ++i)
        convert(arrPieces[i], i == 1, *arrTargets[i]);
    // The left side is converted last, after the others had their chance to set the stop flag. It
    // is the tail found by the last comma, whatever the number of pieces before it.
    convert(strLast, true, rule.m_rcClip.left);
}

void ParseCssBorderSpacing(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription* pParent)
{
    const int n = RichPropCount(pDecl);
    if (n < 1 || n > 2)
        return;
    const CExtRichStyleDescription& styleParent = RichPropParent(pParent);
    // Values are collected first and stored only after the loop. "inherit" in either place can
    // therefore decide the result alone, with nothing of the other value written before.
    CStringArray arrValues;
    for (int i = 0; i < n; ++i) {
        const CString str = RichPropTrimLower(RichPropValue(pDecl, i));
        // Blank values are not collected, so the later choice between one and two values rests on
        // what is left. If nothing is left, neither branch runs and the spacing stays unchanged.
        if (str.IsEmpty())
            continue;
        if (str == "inherit") {
            rule.m_sizeBorderSpacing = styleParent.m_sizeBorderSpacing;
            return;
        }
        arrValues.Add(str);
    }
    // Turns one text into a distance on the given axis. The three out parameters tell apart the
    // forms that need different handling.
    auto convert = [&](const CString& str, bool bHorizontal) {
        double lfFraction = 1.0;
        bool bPercent = false, bPlain = false;
        const int nLength = RichPropLayout(pItem).ParseLength(str, bHorizontal, styleParent, -1,
                                                              &lfFraction, &bPercent, &bPlain);
        // A bare number is read as a whole number by RichPropInt, a percentage counts as 0, and
        // anything else keeps the parsed length. So "5" gives 5 and "10%" gives 0. The plain test
        // comes first and wins over the percent test.
        return bPlain ? RichPropInt(str) : bPercent ? 0 : nLength;
    };
    // A single value serves both directions but is converted twice, once for each axis. With two
    // values the first is the horizontal distance and the second the vertical one: "5 8" gives cx
    // 5 and cy 8.
    if (arrValues.GetSize() == 1) {
        rule.m_sizeBorderSpacing.cx = convert(arrValues[0], true);
        rule.m_sizeBorderSpacing.cy = convert(arrValues[0], false);
    } else if (arrValues.GetSize() == 2) {
        rule.m_sizeBorderSpacing.cx = convert(arrValues[0], true);
        rule.m_sizeBorderSpacing.cy = convert(arrValues[1], false);
    }
}
