// The attribute and property names the engine understands, each with its parser, and the
// helpers the parsers share. An attribute parser reads the attribute item's value; a property
// parser reads the declaration item's value items. Parsers write declared values into the
// rule, directly or through the item's appliers, and report nothing.
#pragma once

#include "ExtRichContentLayout.h"

#include <functional>

// (item whose style is collected, attribute or declaration item, rule, parent's style)
typedef void (*RichPropertyParser)(CExtRichContentItem* pItem, CExtRichContentItem* pSource,
                                   CExtRichStyleRule& rule,
                                   const CExtRichStyleDescription* pParent);

struct CssPropertyRow
{
    const char* m_strName;
    RichPropertyParser m_pfnParser;
};

// Rows 0-22: presentation attributes; rows 23-145: properties.
enum
{
    __EXT_RICH_ATTRIBUTE_ROWS = 23,
    __EXT_RICH_PROPERTY_TABLE_ROWS = 146,
};
extern const CssPropertyRow CssPropertyTable[__EXT_RICH_PROPERTY_TABLE_ROWS];

// The parser of a lower-case name; null when the name is not in that part of the table.
RichPropertyParser RichFindAttributeParser(LPCSTR strName);
RichPropertyParser RichFindPropertyParser(LPCSTR strName);

// Whether a rule holder's declarations read the parent's style (em, ex-less relative
// lengths, percentages, "inherit", unit-less line heights).
bool RichItemReadsParentStyle(const CExtRichContentItem* pHolder);

// Style sheets keep each rule set's declarations as the text of the holder's "style"
// attribute (an attribute item, unsplit), which the holders after the first of a selector
// list share through a "style" attribute of no value whose parent link is the first one's
// (every other attribute of a block whose quotes break out likewise):
// a sheet costs its text and an item per rule set and selector, not items per declaration
// and value. The tag attributes of an element or a rule holder, the "style" ones split
// into declarations or kept as text.
bool RichScanTagAttributes(CExtRichContentItem* pItem, bool bSplitStyle);
// The attribute whose text holds the value (a "style" attribute's declarations): itself, or
// the one it shares.
const CExtRichContentItem* RichSharedDeclarations(const CExtRichContentItem* pStyle);
// Every declaration of the item's "style" attributes in order, split ones as they are, a
// rule holder's text through one reused declaration item; fn returns false to stop (then
// so does this).
bool RichForEachDeclaration(CExtRichContentItem* pItem, const std::function<bool(CExtRichContentItem*)>& fn);

// Helpers of the parsers.
const CExtRichStyleDescription& RichPropParent(const CExtRichStyleDescription* pParent);
CExtRichContentLayout& RichPropLayout(CExtRichContentItem* pItem);
int RichPropCount(const CExtRichContentItem* pDecl);
// The raw text of value nIndex (from 0).
CString RichPropValue(const CExtRichContentItem* pDecl, int nIndex);
// The raw texts of all values in order (for declarations that take any number of them).
void RichPropValues(const CExtRichContentItem* pDecl, CStringArray& arrValues);
// Blanks, tabs, CR and LF off both ends; the second lower-cases too.
CString RichPropTrim(LPCSTR strText);
CString RichPropTrimLower(LPCSTR strText);
// The one value of a declaration, trimmed and lower-cased; false for another count or an
// empty value.
bool RichPropSingle(const CExtRichContentItem* pDecl, CString& strValue);
// Tri-state of the "ui-" flags: 2 yes, 1 no, 0 anything else.
int RichPropTriState(const CString& strValue);
// The leading decimal integer of a text (0 when it starts with no digits), within int.
int RichPropInt(LPCSTR strText);
// The four sides of a box shorthand: value index per side (left, top, right, bottom).
void RichPropBoxSides(int nCount, int arrIndexOfSide[4]);

// A percentage as a whole number within lfLow..lfHigh (the fraction times 100, truncated).
double RichAttrPercent(double lfFraction, double lfLow, double lfHigh);
// A width (bHorizontal) or height text into the rule: pixels, or a percentage 0-100 beside
// them (the other left as it is); "auto" is the automatic size in both, declared as such.
void RichExtentFromText(CExtRichContentItem* pItem, CExtRichStyleRule& rule, const CString& str,
                        const CExtRichStyleDescription* pParent, bool bHorizontal);
// A minimum or maximum size after its keywords: a unit-less number as its non-negative
// integer, a percentage into lfPercent (0-100), any other length into nPixels (not below 0).
void RichPropLimit(CExtRichContentItem* pItem, const CString& strValue,
                   const CExtRichStyleDescription* pParent, bool bHorizontal, int& nPixels,
                   double& lfPercent);

// A limit's fields in the rule, its keyword for no limit (none: the keyword is a length too)
// and the bit that declares it.
struct RichPropLimitField
{
    int CExtRichStyleValues::*m_pnPixels;
    double CExtRichStyleValues::*m_plfPercent;
    LPCSTR m_strNoLimit;
    unsigned m_nDeclared;
};
// Minimum height, maximum height, minimum width, maximum width: as attributes (0-3), then
// as properties (4-7).
extern const RichPropLimitField g_arrRichPropLimits[8];
// A limit's text into its fields: "inherit" the parent's pixels, the keyword -1, anything
// else by RichPropLimit.
void RichPropLimitValue(CExtRichContentItem* pItem, CExtRichStyleRule& rule, const CString& str,
                        const CExtRichStyleDescription* pParent, bool bHorizontal,
                        const RichPropLimitField& f);

// A shorthand of three components in fixed order (1-3 values): each value goes to the first
// component not yet filled, and is dropped when that component's applier refuses it.
typedef bool (CExtRichContentItem::*RichPropApplier)(CExtRichStyleRule&, const CExtRichStyleDescription*,
                                                     LPCSTR);
void RichPropStaged(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent, const RichPropApplier (&arrStages)[3]);

// 1-4 lengths by the box rule into a rectangle, negative ones as 0.
void RichBoxShorthand(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, RECT& rc,
                      const CExtRichStyleDescription* pParent);

// Presentation attributes.
void ParseHtmlClass(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlId(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlUiidsrc(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlUiiddst(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlName(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlSize(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlNoshade(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlFace(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlColor(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlBgcolor(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlAlign(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlValign(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlBorder(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlCellpadding(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlCellspacing(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlWidth(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlHeight(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlColspan(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlRowspan(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlMinHeight(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlMaxHeight(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlMinWidth(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);
void ParseHtmlMaxWidth(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&, const CExtRichStyleDescription*);

// Properties: every parser of the property part has this signature.
#define EXT_RICH_DECLARE_CSS_PARSER(name)                                                     \
    void name(CExtRichContentItem*, CExtRichContentItem*, CExtRichStyleRule&,                 \
              const CExtRichStyleDescription*);
EXT_RICH_DECLARE_CSS_PARSER(ParseCssVisibility)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssDisplay)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiDock)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssTableLayout)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssEmptyCells)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssCaptionSide)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderSpacing)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderCollapse)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssZIndex)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssQuotes)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssCounter)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssContent)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssLeft)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssTop)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssRight)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBottom)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssClip)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssCursor)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssFloat)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssOverflow)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiSbh)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiSbv)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssPosition)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssListStyle)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssListStyleImage)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssListStylePosition)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssListStyleType)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssWidth)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssHeight)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssMaxHeight)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssMaxWidth)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssMinHeight)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssMinWidth)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssOutline)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssOutlineColor)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssOutlineStyle)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssOutlineWidth)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBackground)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBackgroundColor)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBackgroundRepeat)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBackgroundAttachment)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBackgroundImage)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBackgroundPosition)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssWhiteSpace)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssFont)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssFontFamily)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssFontStyle)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssFontSize)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssFontWeight)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorder)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssPadding)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssMargin)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssLineHeight)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssTextIndent)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssColor)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssDirection)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssTextAlign)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssVerticalAlign)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssTextDecoration)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssTextTransform)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssWordSpacing)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssLetterSpacing)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssMarginLeft)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssMarginRight)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssMarginTop)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssMarginBottom)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssPaddingLeft)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssPaddingRight)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssPaddingTop)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssPaddingBottom)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderColor)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderLeft)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderStyle)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderTop)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderRight)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderBottom)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderLeftColor)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderTopColor)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderRightColor)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderBottomColor)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderLeftWidth)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderTopWidth)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderRightWidth)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderBottomWidth)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderWidth)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderLeftStyle)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderTopStyle)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderRightStyle)
EXT_RICH_DECLARE_CSS_PARSER(ParseCssBorderBottomStyle)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiCanBeDisabled)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiCanBeActive)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiCanBeFocused)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiCanBeSelected)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiCanBeHovered)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiCanBePressed)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiCanBeLink)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiCanBeVisited)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiFocusOnMakeSelected)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiFocusOnMakeUnselectedSibling)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiFocusOffMakeUnselected)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiFocusOffMakeUnselectedSibling)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiListNavigation)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiDrawMethod)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiBackgroundDrawMethod)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiSlice)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiBackgroundSlice)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiTransparency)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiBackgroundTransparency)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiFocusEnsureVisibility)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiBackgroundExtend)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiDelayedDraw)
EXT_RICH_DECLARE_CSS_PARSER(ParseUiSbType)
#undef EXT_RICH_DECLARE_CSS_PARSER
