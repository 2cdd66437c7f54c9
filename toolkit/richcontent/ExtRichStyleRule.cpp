/*
 * Holds the values one style rule declares, folds later rules over earlier ones, and computes an
 * element's style from its parent's style and the folded rule. Each field has an unset marker, set
 * by SetUnset, which Merge and ApplyTo compare against to tell a declared value from a missing
 * one. Where the marker is also a legal value, a bit in m_nDeclared settles the question, so
 * values and bits must be changed together. Rules are merged in rising order of precedence, since
 * for nearly every field the later one wins, and ApplyTo then runs on the result without changing
 * the rule.
 */
#include "ExtRichStyleRule.h"

#include "ExtRichValues.h"

#include <algorithm>
#include <cstring>

static void RichRuleSetRect(RECT& rc, int n)
{
    rc.left = rc.top = rc.right = rc.bottom = n;
}

// The font size change is initialised here because SetUnset leaves it alone; without this a new
// rule would start with an indeterminate one.
CExtRichStyleRule::CExtRichStyleRule() : m_nFontSizeDelta(0)
{
    SetUnset(false);
}

CExtRichStyleRule::~CExtRichStyleRule()
{
    Reset();
}

// Puts the unset marker into the fields, and the markers used here must match those Merge and
// ApplyTo test for. A field added to the rule needs its marker set here, its test in both of those
// methods, and a declared bit if the marker is a value a rule can also state.
void CExtRichStyleRule::SetUnset(bool bReset)
{
    // The bits go together with the values: one left standing would make Merge and ApplyTo take a
    // bare marker for a declared value and write it over a real one.
    m_nDeclared = 0;
    m_nFontWeight = 0;
    m_nFontWeightDelta = 0;
    m_nItalic = 0;
    m_nUnderline = 0;
    m_nLineThrough = 0;
    m_strFontFamily.Empty();
    m_nFontSize = 0;
    // A size change stays over a reset.
    m_dFontSizeFactor = 1.0;
    m_nTextAlign = -1;
    m_nVerticalAlign = -1;
    m_nTextTransform = -1;
    // The white-space keywords run from 0 to 4, so 5 is free to mean that the rule says nothing.
    m_nWhiteSpace = 5;
    SetSharedDefaults();
    m_nListStyleType = -1;
    m_ptBackgroundPosition.x = m_ptBackgroundPosition.y = -1;
    m_nTextIndent = -1;
    // Lengths use -1 because 0 is a real declaration: a padding of 0 has to replace an earlier
    // padding of 8, while an unset side must leave the 8 alone.
    RichRuleSetRect(m_rcPadding, -1);
    RichRuleSetRect(m_rcBorder, -1);
    RichRuleSetRect(m_rcMargin, -1);
    RichRuleSetRect(m_rcCellPadding, -1);
    RichRuleSetRect(m_rcClip, -1);
    RichRuleSetRect(m_rcSlice, -1);
    RichRuleSetRect(m_rcBackgroundSlice, -1);
    RichRuleSetRect(m_rcBackgroundExtend, -1);
    m_sizeCellSpacing.cx = m_sizeCellSpacing.cy = -1;
    m_sizeExplicit.cx = m_sizeExplicit.cy = -1;
    m_sizePercent.cx = m_sizePercent.cy = -1;
    m_sizeSpan.cx = m_sizeSpan.cy = -1;
    m_clrText = static_cast<COLORREF>(-1);
    m_clrBackground = static_cast<COLORREF>(-1);
    for (int i = 0; i < 4; ++i) {
        // A reset rule declares no border colour either: a rule collected after another
        // must not carry black over the colour the earlier one declared.
        m_arrBorderColor[i] = static_cast<COLORREF>(-1);
        m_arrBorderStyle[i] = -1;
    }
    m_nListStart = -1;
    m_nTransparency = -1;
    m_nBackgroundTransparency = -1;
    m_strBackgroundImage.Empty();
    m_strListStyleImage.Empty();
    m_strCursorImage.Empty();
    m_strContent.Empty();
    m_nLineHeight = -1;
    m_dLineHeightFactor = 1.0;
    // Spacings, stacking order and offsets may be negative, so -1 could be a real value here and a
    // far-off number marks them as unset instead.
    m_nWordSpacing = __EXT_RICH_UNSET_OFFSET;
    m_nLetterSpacing = __EXT_RICH_UNSET_OFFSET;
    m_nZIndex = __EXT_RICH_UNSET_OFFSET;
    m_nOutlineWidth = 0;
    m_clrOutline = static_cast<COLORREF>(-1);
    m_nMaxHeight = m_nMaxWidth = m_nMinHeight = m_nMinWidth = -1;
    m_nMarkerMinWidth = 0;
    m_dMaxHeightPercent = m_dMaxWidthPercent = m_dMinHeightPercent = m_dMinWidthPercent = -1.0;
    RichRuleSetRect(m_rcOffset, __EXT_RICH_UNSET_OFFSET);
    RichRuleSetRect(m_rcOffsetPercent, __EXT_RICH_UNSET_OFFSET);
    m_listQuotes.RemoveAll();
    // The two ways of unsetting differ here. A newly constructed rule holds 0, which Merge carries
    // over and ApplyTo writes into the style; a rule that went through Reset holds -1, which both
    // of them pass over.
    m_sizeBorderSpacing.cx = m_sizeBorderSpacing.cy = bReset ? -1 : 0;
    m_strContentBefore.Empty();
    m_strContentAfter.Empty();
    m_stateAbilities.Empty();
    m_nFocusOnMakeSelected = 0;
    m_nFocusOnMakeUnselectedSibling = 0;
    m_nFocusOffMakeUnselected = 0;
    m_nFocusOffMakeUnselectedSibling = 0;
}

// Leaves the rule as the constructor does but for two fields: the border spacing becomes -1
// instead of 0, and the font size change keeps its value.
void CExtRichStyleRule::Reset()
{
    SetUnset(true);
}

// Even a rule that declares nothing answers false. Applying such a rule still has an effect,
// because ApplyTo sets the position to static and the undeclared paddings, borders and margins to
// 0 instead of keeping the parent's.
bool CExtRichStyleRule::IsEmpty() const
{
    return false;
}

// Makes an exact copy, markers and declared bits included, so unlike Merge it also wipes out
// values that the other rule leaves unset. The font members and the bits belong to the rule itself
// and are copied one by one; the values shared with the computed style go through AssignValues. A
// new member of the rule has to be added here by hand.
void CExtRichStyleRule::Assign(const CExtRichStyleRule& o)
{
    if (&o == this)
        return;
    m_nFontWeight = o.m_nFontWeight;
    m_nFontWeightDelta = o.m_nFontWeightDelta;
    m_nItalic = o.m_nItalic;
    m_nUnderline = o.m_nUnderline;
    m_nLineThrough = o.m_nLineThrough;
    m_strFontFamily = o.m_strFontFamily;
    m_nFontSize = o.m_nFontSize;
    m_nFontSizeDelta = o.m_nFontSizeDelta;
    m_dFontSizeFactor = o.m_dFontSizeFactor;
    m_nLineHeight = o.m_nLineHeight;
    m_dLineHeightFactor = o.m_dLineHeightFactor;
    m_nDeclared = o.m_nDeclared;
    AssignValues(o);
}

// ---------------------------------------------------------------------------------------
// Merging
// ---------------------------------------------------------------------------------------

static void RichRuleMergeIfNot(int& nTarget, int nOther, int nUnset)
{
    // For fields whose marker is no legal value: a later rule holding the marker leaves the target
    // as it was, and anything else replaces it.
    if (nOther != nUnset)
        nTarget = nOther;
}

// A value the other rule declares, though it be the unset marker.
static void RichRuleMergeDeclared(int& nTarget, int nOther, int nUnset, bool bDeclared)
{
    if (nOther != nUnset || bDeclared)
        nTarget = nOther;
}

// Only -1 counts as undeclared. The other special colour, -2, is a declared value and is carried
// over like an ordinary colour.
static void RichRuleMergeIfNotColor(COLORREF& clrTarget, COLORREF clrOther)
{
    if (clrOther != static_cast<COLORREF>(-1))
        clrTarget = clrOther;
}

// Any negative length counts as unset, and 0 is carried. With a target of 8, another value of 0
// gives 0, while -1 leaves 8.
static void RichRuleMergeLength(LONG& nTarget, LONG nOther)
{
    if (nOther >= 0)
        nTarget = nOther;
}

// Each side is merged on its own, so a later rule that sets only the left side keeps the other
// three from the earlier rule.
static void RichRuleMergeLengthRect(RECT& rcTarget, const RECT& rcOther)
{
    RichRuleMergeLength(rcTarget.left, rcOther.left);
    RichRuleMergeLength(rcTarget.top, rcOther.top);
    RichRuleMergeLength(rcTarget.right, rcOther.right);
    RichRuleMergeLength(rcTarget.bottom, rcOther.bottom);
}

// Works the other way round from the helpers above: the value already present stays, and the other
// rule only fills a gap. With an unset marker of 0, a target of 1 stays 1 when the other says 2,
// and a target of 0 becomes 2.
static void RichRuleMergeFirst(int& nTarget, int nOther, int nUnset)
{
    if (nTarget == nUnset)
        nTarget = nOther;
}

static void RichRuleMergeImage(CString& strTarget, const CString& strOther, bool bDeclared)
{
    // An empty string with the declared bit is a real statement, that there is no image, and
    // clears the image of an earlier rule.
    if (!strOther.IsEmpty() || bDeclared)
        strTarget = strOther;
    else if (strTarget == "inherit")
        strTarget.Empty();
}

// Lays the other rule over this one, the other being the later and stronger. This rule changes and
// the other does not. Fields the other leaves unset keep what they have here, so merging in a
// different order gives a different result.
void CExtRichStyleRule::Merge(const CExtRichStyleRule& o)
{
    if (&o == this)
        return;
    RichRuleMergeIfNot(m_nFontWeight, o.m_nFontWeight, 0);
    RichRuleMergeIfNot(m_nFontWeightDelta, o.m_nFontWeightDelta, 0);
    RichRuleMergeIfNot(m_nItalic, o.m_nItalic, 0);
    RichRuleMergeIfNot(m_nUnderline, o.m_nUnderline, 0);
    RichRuleMergeIfNot(m_nLineThrough, o.m_nLineThrough, 0);
    if (!o.m_strFontFamily.IsEmpty())
        m_strFontFamily = o.m_strFontFamily;
    RichRuleMergeIfNot(m_nFontSize, o.m_nFontSize, 0);
    RichRuleMergeIfNot(m_nFontSizeDelta, o.m_nFontSizeDelta, 0);
    if (o.m_dFontSizeFactor != 1.0)
        m_dFontSizeFactor = o.m_dFontSizeFactor;
    RichRuleMergeIfNot(m_nTextAlign, o.m_nTextAlign, -1);
    RichRuleMergeIfNot(m_nVerticalAlign, o.m_nVerticalAlign, -1);
    RichRuleMergeIfNot(m_nTextTransform, o.m_nTextTransform, -1);
    RichRuleMergeIfNot(m_nWhiteSpace, o.m_nWhiteSpace, 5);
    // From here on many markers are also ordinary keywords, such as 3 for no repeat, so the other
    // rule's declared bit is passed along to tell a stated keyword from silence.
    RichRuleMergeDeclared(m_nBackgroundRepeat, o.m_nBackgroundRepeat, 3, o.IsDeclared(__DECLARED_BACKGROUND_REPEAT));
    RichRuleMergeDeclared(m_nBackgroundAttachment, o.m_nBackgroundAttachment, 0, o.IsDeclared(__DECLARED_BACKGROUND_ATTACHMENT));
    RichRuleMergeIfNot(m_nBackgroundPositionMode, o.m_nBackgroundPositionMode, 0);
    RichRuleMergeIfNot(m_nBackgroundPosition, o.m_nBackgroundPosition, 0);
    RichRuleMergeFirst(m_nBackgroundColorMode, o.m_nBackgroundColorMode, 0);
    RichRuleMergeDeclared(m_nOutlineStyle, o.m_nOutlineStyle, 0, o.IsDeclared(__DECLARED_OUTLINE_STYLE));
    RichRuleMergeDeclared(m_nListStylePosition, o.m_nListStylePosition, 1, o.IsDeclared(__DECLARED_LIST_STYLE_POSITION));
    RichRuleMergeIfNot(m_nListStyleType, o.m_nListStyleType, -1);
    // Inline is 2 and also the marker. If the earlier rule says block (1) and the later one holds
    // 2, the result is inline only when the later rule has its display bit set; otherwise block
    // stays.
    RichRuleMergeDeclared(m_nDisplay, o.m_nDisplay, 2, o.IsDeclared(__DECLARED_DISPLAY));
    RichRuleMergeFirst(m_nDock, o.m_nDock, 0);
    RichRuleMergeDeclared(m_nVisibility, o.m_nVisibility, 0, o.IsDeclared(__DECLARED_VISIBILITY));
    RichRuleMergeDeclared(m_nPosition, o.m_nPosition, 3, o.IsDeclared(__DECLARED_POSITION));
    RichRuleMergeDeclared(m_nOverflow, o.m_nOverflow, 0, o.IsDeclared(__DECLARED_OVERFLOW));
    RichRuleMergeIfNot(m_nScrollBarH, o.m_nScrollBarH, 0);
    RichRuleMergeIfNot(m_nScrollBarV, o.m_nScrollBarV, 0);
    RichRuleMergeDeclared(m_nFloat, o.m_nFloat, 2, o.IsDeclared(__DECLARED_FLOAT));
    RichRuleMergeDeclared(m_nCursor, o.m_nCursor, 1, o.IsDeclared(__DECLARED_CURSOR));
    RichRuleMergeDeclared(m_nClip, o.m_nClip, 1, o.IsDeclared(__DECLARED_CLIP));
    RichRuleMergeDeclared(m_nZIndexMode, o.m_nZIndexMode, 0, o.IsDeclared(__DECLARED_Z_INDEX));
    RichRuleMergeDeclared(m_nBorderCollapse, o.m_nBorderCollapse, 1, o.IsDeclared(__DECLARED_BORDER_COLLAPSE));
    RichRuleMergeDeclared(m_nCaptionSide, o.m_nCaptionSide, 0, o.IsDeclared(__DECLARED_CAPTION_SIDE));
    RichRuleMergeDeclared(m_nEmptyCells, o.m_nEmptyCells, 1, o.IsDeclared(__DECLARED_EMPTY_CELLS));
    RichRuleMergeDeclared(m_nTableLayout, o.m_nTableLayout, 0, o.IsDeclared(__DECLARED_TABLE_LAYOUT));
    RichRuleMergeIfNot(m_bNoShade, o.m_bNoShade, 0);
    RichRuleMergeIfNot(m_nListNavigation, o.m_nListNavigation, 0);
    RichRuleMergeIfNot(m_nDrawMethod, o.m_nDrawMethod, -1);
    RichRuleMergeIfNot(m_nBackgroundDrawMethod, o.m_nBackgroundDrawMethod, -1);
    RichRuleMergeIfNot(m_nFocusEnsureVisibility, o.m_nFocusEnsureVisibility, 0);
    RichRuleMergeFirst(m_nDelayedDraw, o.m_nDelayedDraw, 0);
    RichRuleMergeFirst(m_nScrollBarType, o.m_nScrollBarType, 0);
    RichRuleMergeLength(m_ptBackgroundPosition.x, o.m_ptBackgroundPosition.x);
    RichRuleMergeLength(m_ptBackgroundPosition.y, o.m_ptBackgroundPosition.y);
    if (o.m_nTextIndent >= 0)
        m_nTextIndent = o.m_nTextIndent;
    RichRuleMergeLengthRect(m_rcPadding, o.m_rcPadding);
    RichRuleMergeLengthRect(m_rcBorder, o.m_rcBorder);
    RichRuleMergeLengthRect(m_rcMargin, o.m_rcMargin);
    RichRuleMergeLengthRect(m_rcCellPadding, o.m_rcCellPadding);
    RichRuleMergeLengthRect(m_rcClip, o.m_rcClip);
    RichRuleMergeLengthRect(m_rcSlice, o.m_rcSlice);
    RichRuleMergeLengthRect(m_rcBackgroundSlice, o.m_rcBackgroundSlice);
    RichRuleMergeLengthRect(m_rcBackgroundExtend, o.m_rcBackgroundExtend);
    const SIZE* arrOther[] = { &o.m_sizeCellSpacing, &o.m_sizeExplicit, &o.m_sizePercent,
                               &o.m_sizeSpan };
    SIZE* arrThis[] = { &m_sizeCellSpacing, &m_sizeExplicit, &m_sizePercent, &m_sizeSpan };
    // Width and height are merged separately, so a later rule that gives only a width does not
    // disturb an earlier height.
    for (int i = 0; i < 4; ++i) {
        RichRuleMergeLength(arrThis[i]->cx, arrOther[i]->cx);
        RichRuleMergeLength(arrThis[i]->cy, arrOther[i]->cy);
    }
    // A width or height declared "auto" (-1 in pixels and percent) goes over an earlier
    // rule's size, with whatever the same rule declared after it.
    if (o.IsDeclared(__DECLARED_WIDTH)) {
        // Pixels and percent are copied as a pair so that one unit cannot outlive the other. If
        // the earlier rule has 200 pixels and the later one declares 50 percent, the loop above
        // leaves 200 beside 50; this turns the pixels back to -1 and only the 50 percent counts.
        m_sizeExplicit.cx = o.m_sizeExplicit.cx;
        m_sizePercent.cx = o.m_sizePercent.cx;
    }
    if (o.IsDeclared(__DECLARED_HEIGHT)) {
        m_sizeExplicit.cy = o.m_sizeExplicit.cy;
        m_sizePercent.cy = o.m_sizePercent.cy;
    }
    RichRuleMergeIfNotColor(m_clrText, o.m_clrText);
    RichRuleMergeIfNotColor(m_clrBackground, o.m_clrBackground);
    for (int i = 0; i < 4; ++i) {
        RichRuleMergeIfNotColor(m_arrBorderColor[i], o.m_arrBorderColor[i]);
        RichRuleMergeIfNot(m_arrBorderStyle[i], o.m_arrBorderStyle[i], -1);
    }
    if (o.m_nListStart >= 0)
        m_nListStart = o.m_nListStart;
    if (o.m_nTransparency >= 0)
        m_nTransparency = o.m_nTransparency;
    if (o.m_nBackgroundTransparency >= 0)
        m_nBackgroundTransparency = o.m_nBackgroundTransparency;
    RichRuleMergeImage(m_strBackgroundImage, o.m_strBackgroundImage,
                       o.IsDeclared(__DECLARED_BACKGROUND_IMAGE));
    RichRuleMergeImage(m_strListStyleImage, o.m_strListStyleImage,
                       o.IsDeclared(__DECLARED_LIST_STYLE_IMAGE));
    if (!o.m_strCursorImage.IsEmpty())
        m_strCursorImage = o.m_strCursorImage;
    if (!o.m_strContent.IsEmpty())
        m_strContent = o.m_strContent;
    // A declared line height replaces both forms at once. An earlier 20 pixels followed by a
    // declared factor of 1.5 becomes -1 and 1.5, and a declared "normal" becomes -1 and 1.0. The
    // two tests that follow carry a value whose rule has no declared bit.
    if (o.IsDeclared(__DECLARED_LINE_HEIGHT)) {
        m_nLineHeight = o.m_nLineHeight;
        m_dLineHeightFactor = o.m_dLineHeightFactor;
    }
    if (o.m_nLineHeight >= 0)
        m_nLineHeight = o.m_nLineHeight;
    if (o.m_dLineHeightFactor != 1.0)
        m_dLineHeightFactor = o.m_dLineHeightFactor;
    // Negative spacings are not carried.
    if (o.m_nWordSpacing >= 0)
        m_nWordSpacing = o.m_nWordSpacing;
    if (o.m_nLetterSpacing >= 0)
        m_nLetterSpacing = o.m_nLetterSpacing;
    RichRuleMergeIfNot(m_nZIndex, o.m_nZIndex, __EXT_RICH_UNSET_OFFSET);
    RichRuleMergeDeclared(m_nOutlineWidth, o.m_nOutlineWidth, 0, o.IsDeclared(__DECLARED_OUTLINE_WIDTH));
    RichRuleMergeIfNotColor(m_clrOutline, o.m_clrOutline);
    // With the bit set, both the pixel and the percent limit are taken even when they are -1,
    // which is how a later rule lifts a limit set by an earlier one.
    if (o.IsDeclared(__DECLARED_MAX_HEIGHT)) {
        m_nMaxHeight = o.m_nMaxHeight;
        m_dMaxHeightPercent = o.m_dMaxHeightPercent;
    }
    if (o.IsDeclared(__DECLARED_MAX_WIDTH)) {
        m_nMaxWidth = o.m_nMaxWidth;
        m_dMaxWidthPercent = o.m_dMaxWidthPercent;
    }
    if (o.m_nMaxHeight >= 0)
        m_nMaxHeight = o.m_nMaxHeight;
    if (o.m_nMaxWidth >= 0)
        m_nMaxWidth = o.m_nMaxWidth;
    // The minimum sizes are merged without a declared bit, so a later rule can replace an earlier
    // minimum, with 0 if need be, but cannot bring it back to unset.
    if (o.m_nMinHeight >= 0)
        m_nMinHeight = o.m_nMinHeight;
    if (o.m_nMinWidth >= 0)
        m_nMinWidth = o.m_nMinWidth;
    RichRuleMergeIfNot(m_nMarkerMinWidth, o.m_nMarkerMinWidth, 0);
    double* arrD[] = { &m_dMaxHeightPercent, &m_dMaxWidthPercent, &m_dMinHeightPercent,
                       &m_dMinWidthPercent };
    const double arrDOther[] = { o.m_dMaxHeightPercent, o.m_dMaxWidthPercent,
                                 o.m_dMinHeightPercent, o.m_dMinWidthPercent };
    for (int i = 0; i < 4; ++i)
        if (arrDOther[i] != -1.0)
            *arrD[i] = arrDOther[i];
    // Offsets may be negative, so they cannot go through the length helpers, which drop everything
    // below 0.
    OverlaySetSides(m_rcOffset, o.m_rcOffset);
    OverlaySetSides(m_rcOffsetPercent, o.m_rcOffsetPercent);
    // Quotation marks are replaced as a whole list, never mixed: a later rule with one pair
    // removes all the pairs of the earlier one, and an empty list changes nothing.
    if (!o.m_listQuotes.IsEmpty()) {
        m_listQuotes.RemoveAll();
        for (POSITION pos = o.m_listQuotes.GetHeadPosition(); pos != nullptr;)
            m_listQuotes.AddTail(o.m_listQuotes.GetNext(pos));
    }
    if (o.m_sizeBorderSpacing.cx != -1)
        m_sizeBorderSpacing.cx = o.m_sizeBorderSpacing.cx;
    if (o.m_sizeBorderSpacing.cy != -1)
        m_sizeBorderSpacing.cy = o.m_sizeBorderSpacing.cy;
    if (!o.m_strContentBefore.IsEmpty())
        m_strContentBefore = o.m_strContentBefore;
    if (!o.m_strContentAfter.IsEmpty())
        m_strContentAfter = o.m_strContentAfter;
    m_stateAbilities.MergeNonZero(o.m_stateAbilities);
    // The result counts as declaring whatever either rule declared, so that ApplyTo, and a further
    // Merge with this rule as the source, still recognise a value equal to its marker. The tests
    // in this method ask only the other rule's bits, so they are not affected by this line.
    m_nDeclared |= o.m_nDeclared;
    RichRuleMergeIfNot(m_nFocusOnMakeSelected, o.m_nFocusOnMakeSelected, 0);
    RichRuleMergeIfNot(m_nFocusOnMakeUnselectedSibling, o.m_nFocusOnMakeUnselectedSibling, 0);
    RichRuleMergeIfNot(m_nFocusOffMakeUnselected, o.m_nFocusOffMakeUnselected, 0);
    RichRuleMergeIfNot(m_nFocusOffMakeUnselectedSibling, o.m_nFocusOffMakeUnselectedSibling, 0);
}

// ---------------------------------------------------------------------------------------
// Applying
// ---------------------------------------------------------------------------------------

// The rule's value unless it says "inherit" (the parent's) or is the "keep" value that the
// rule does not declare.
static void RichRuleApplyKeyword(int& nResult, int nRule, int nParent, int nInherit, int nKeep,
                                 bool bDeclared = false)
{
    if (nRule == nInherit)
        nResult = nParent;
    else if (nRule != nKeep || bDeclared)
        nResult = nRule;
}

// Fills each side the rule leaves negative with a fixed fallback, not with the parent's value.
// Left 8, top -1, right 4 and bottom -1 with a fallback of 0 give 8, 0, 4 and 0.
static void RichRuleApplyRect(RECT& rcResult, const RECT& rcRule, LONG nElse)
{
    rcResult.left = rcRule.left >= 0 ? rcRule.left : nElse;
    rcResult.top = rcRule.top >= 0 ? rcRule.top : nElse;
    rcResult.right = rcRule.right >= 0 ? rcRule.right : nElse;
    rcResult.bottom = rcRule.bottom >= 0 ? rcRule.bottom : nElse;
}

// The two limits say which numbers are usable and what stands in for the rest. From 1 with a
// fallback of 1, a value of 0 or -1 becomes 1; from 0 with a fallback of -1, a value of 0 stays 0
// and does not turn into auto.
static void RichRuleApplySize(SIZE& sizeResult, const SIZE& sizeRule, LONG nFrom, LONG nElse)
{
    sizeResult.cx = sizeRule.cx >= nFrom ? sizeRule.cx : nElse;
    sizeResult.cy = sizeRule.cy >= nFrom ? sizeRule.cy : nElse;
}

// In a rule -1 means undeclared, so a rule needs -2 to ask for no colour of its own. In the
// computed style that request is written as -1, and this makes the change.
static COLORREF RichRuleDeclaredColor(COLORREF clr)
{
    return clr == static_cast<COLORREF>(-2) ? static_cast<COLORREF>(-1) : clr;
}

// Computes the style r of an element whose parent has the style p. The parent's style is copied
// first and the rule's values are put over it, so a field left untouched is inherited, and a field
// that must not be inherited has to be written explicitly. p and r must be two different objects:
// r is overwritten from the start, while p is still read further down for each "inherit".
void CExtRichStyleRule::ApplyTo(const CExtRichStyleDescription& p,
                                CExtRichStyleDescription& r) const
{
    r.Assign(p);
    // Position is not inherited. Static is set before the rule is looked at, so the keyword step
    // further down can leave the field alone when the rule holds 3 and needs no declared bit.
    r.m_nPosition = 3;
    LOGFONTA& lf = r.m_font.m_lf;

    // An absolute weight of 0 means none is declared; others are held to the range of 100 to 900,
    // so 950 becomes 900. The relative change comes second and starts from this result: a weight
    // of 400 with a change of 300 gives 700.
    if (m_nFontWeight != 0)
        lf.lfWeight = std::clamp(m_nFontWeight, 100, 900);
    // A font of no stated weight (FW_DONTCARE, as many a control's font copy has) is drawn
    // at the normal weight: "bolder" makes it bold, not lighter than normal.
    if (m_nFontWeightDelta != 0)
        lf.lfWeight = std::clamp(static_cast<int>(lf.lfWeight != 0 ? lf.lfWeight : FW_NORMAL) + m_nFontWeightDelta,
                                 100, 900);
    // Negative switches the property off, positive switches it on, and 0 leaves what the parent's
    // font has, so a rule can also take away an inherited underline.
    auto triState = [](BYTE& b, int n) {
        if (n < 0)
            b = 0;
        else if (n > 0)
            b = 1;
    };
    triState(lf.lfItalic, m_nItalic);
    triState(lf.lfUnderline, m_nUnderline);
    triState(lf.lfStrikeOut, m_nLineThrough);
    if (!m_strFontFamily.IsEmpty()) {
        // A family that does not fit the face name is no face at all: cut short it would
        // name another font. The parent's face stays.
        if (m_strFontFamily.GetLength() < LF_FACESIZE) {
            // The copy below brings no terminator with it. Clearing the whole field first supplies
            // it, and leaves nothing of a longer parent name behind; the length test above keeps
            // at least one byte free.
            std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
            std::memcpy(lf.lfFaceName, static_cast<LPCSTR>(m_strFontFamily),
                        static_cast<size_t>(m_strFontFamily.GetLength()));
        }
    }
    if (m_nWordSpacing > __EXT_RICH_UNSET_OFFSET)
        r.m_nWordSpacing = m_nWordSpacing;
    if (m_nLetterSpacing > __EXT_RICH_UNSET_OFFSET)
        r.m_nLetterSpacing = m_nLetterSpacing;
    for (POSITION pos = m_listQuotes.GetHeadPosition(); pos != nullptr;)
        r.m_listQuotes.AddTail(m_listQuotes.GetNext(pos));
    // The size is built in three steps whose order matters: absolute size, then change, then
    // factor. A size of 10, a change of 2 and a factor of 1.5 give -10, -12 and -18, as long as
    // the bounding functions leave these values as they are.
    if (m_nFontSize != 0) {
        // A width of 0 lets the system choose one that suits the height. The parent's width kept
        // at a new height would distort the characters.
        lf.lfWidth = 0;
        lf.lfHeight = -RichBoundLength(m_nFontSize);
    }
    if (m_nFontSizeDelta != 0) {
        lf.lfWidth = 0;
        // A negative height is a character height, so growing means going further below 0: -16
        // with a change of 2 becomes -18. A change of -20 would give 4, which would switch the
        // meaning to cell height, so it is stopped at -1. A height of 0 or more grows upwards and
        // is kept at 1 or above.
        if (lf.lfHeight < 0) {
            lf.lfHeight -= m_nFontSizeDelta;
            if (lf.lfHeight >= 0)
                lf.lfHeight = -1;
        } else {
            lf.lfHeight = std::max(1L, static_cast<LONG>(lf.lfHeight + m_nFontSizeDelta));
        }
    }
    // Factors and the heights they give within their bounds, whatever the rule was given.
    if (m_dLineHeightFactor != 1.0)
        r.m_font.m_dLineHeightFactor = RichBoundFactor(m_dLineHeightFactor);
    // A declared "normal" is -1 and is stored as it is, since bounding is meant only for real
    // pixel heights.
    if (m_nLineHeight >= 0 || IsDeclared(__DECLARED_LINE_HEIGHT))
        r.m_font.m_nLineHeight = m_nLineHeight < 0 ? m_nLineHeight : RichBoundLength(m_nLineHeight);
    // Writes the factor even when it is 1.0, which the test further up skips. That is what lets a
    // declared "normal" end a factor of 1.5 inherited from the parent.
    if (IsDeclared(__DECLARED_LINE_HEIGHT))
        r.m_font.m_dLineHeightFactor = RichBoundFactor(m_dLineHeightFactor);
    if (m_dFontSizeFactor != 1.0) {
        lf.lfWidth = 0;
        lf.lfHeight = RichBoundLength(static_cast<double>(lf.lfHeight) * RichBoundFactor(m_dFontSizeFactor));
        // The parent's height may have been a positive cell height; after a factor the result is
        // stored as a character height, so 24 becomes -24.
        if (lf.lfHeight > 0)
            lf.lfHeight = -lf.lfHeight;
    }
    if (m_nTextAlign != -1)
        r.m_nTextAlign = m_nTextAlign;
    if (m_nVerticalAlign != -1)
        r.m_nVerticalAlign = m_nVerticalAlign;
    if (m_nTextTransform != -1)
        r.m_nTextTransform = m_nTextTransform;
    r.m_nWhiteSpace = m_nWhiteSpace == 5 ? p.m_nWhiteSpace : m_nWhiteSpace;
    // In these calls the two numbers are the rule's "inherit" code and its unset marker. An
    // undeclared marker leaves the value copied from the parent, while a declared one replaces it.
    RichRuleApplyKeyword(r.m_nOutlineStyle, m_nOutlineStyle, p.m_nOutlineStyle, 9, 0,
                         IsDeclared(__DECLARED_OUTLINE_STYLE));
    RichRuleApplyKeyword(r.m_nListStylePosition, m_nListStylePosition, p.m_nListStylePosition, 2, 1,
                         IsDeclared(__DECLARED_LIST_STYLE_POSITION));
    RichRuleApplyKeyword(r.m_nListStyleType, m_nListStyleType, p.m_nListStyleType, 12, -1);
    // Display is not inherited unless the rule says so with 17; an undeclared display therefore
    // writes the rule's own default over the copied value.
    r.m_nDisplay = m_nDisplay == 17 ? p.m_nDisplay : m_nDisplay;
    // The rule's dock side counts only for an element whose computed display is ui-dock (16). The
    // test reads the result's display, so it has to follow the line above, and it also holds when
    // the 16 came from the parent.
    r.m_nDock = (r.m_nDisplay == 16 && m_nDock != 0) ? m_nDock : p.m_nDock;
    RichRuleApplyKeyword(r.m_nVisibility, m_nVisibility, p.m_nVisibility, 3, 0,
                         IsDeclared(__DECLARED_VISIBILITY));
    RichRuleApplyKeyword(r.m_nPosition, m_nPosition, p.m_nPosition, 4, 3);
    // Overflow, scroll bars and float also take the rule's value even when nothing was declared,
    // so a parent's scrolling or floating does not pass to its children. Only the codes 4 for
    // overflow and 3 for float fetch the parent's value.
    r.m_nOverflow = m_nOverflow == 4 ? p.m_nOverflow : m_nOverflow;
    r.m_nScrollBarH = m_nScrollBarH;
    r.m_nScrollBarV = m_nScrollBarV;
    r.m_nFloat = m_nFloat == 3 ? p.m_nFloat : m_nFloat;
    RichRuleApplyKeyword(r.m_nBorderCollapse, m_nBorderCollapse, p.m_nBorderCollapse, 2, 1,
                         IsDeclared(__DECLARED_BORDER_COLLAPSE));
    RichRuleApplyKeyword(r.m_nCaptionSide, m_nCaptionSide, p.m_nCaptionSide, 2, 0,
                         IsDeclared(__DECLARED_CAPTION_SIDE));
    RichRuleApplyKeyword(r.m_nEmptyCells, m_nEmptyCells, p.m_nEmptyCells, 2, 1,
                         IsDeclared(__DECLARED_EMPTY_CELLS));
    RichRuleApplyKeyword(r.m_nTableLayout, m_nTableLayout, p.m_nTableLayout, 2, 0,
                         IsDeclared(__DECLARED_TABLE_LAYOUT));
    if (m_bNoShade != 0)
        r.m_bNoShade = m_bNoShade;
    if (m_nListNavigation != 0)
        r.m_nListNavigation = m_nListNavigation;
    if (m_nFocusEnsureVisibility != 0)
        r.m_nFocusEnsureVisibility = m_nFocusEnsureVisibility;
    r.m_nDelayedDraw = m_nDelayedDraw == 1 ? p.m_nDelayedDraw : m_nDelayedDraw;
    r.m_nScrollBarType = m_nScrollBarType == 1 ? p.m_nScrollBarType : m_nScrollBarType;
    if (m_nDrawMethod != -1)
        r.m_nDrawMethod = m_nDrawMethod;
    if (m_nBackgroundDrawMethod != -1)
        r.m_nBackgroundDrawMethod = m_nBackgroundDrawMethod;
    // 18 stands for "inherit". The image name belongs to cursor 0, so it is taken from the same
    // source as the cursor, the parent or the rule, and only for that value.
    if (m_nCursor == 18) {
        r.m_nCursor = p.m_nCursor;
        if (p.m_nCursor == 0)
            r.m_strCursorImage = p.m_strCursorImage;
    } else if (m_nCursor != 1 || IsDeclared(__DECLARED_CURSOR)) {
        r.m_nCursor = m_nCursor;
        if (m_nCursor == 0)
            r.m_strCursorImage = m_strCursorImage;
    }
    if (!m_strCursorImage.IsEmpty())
        r.m_strCursorImage = m_strCursorImage;
    RichRuleApplyKeyword(r.m_nClip, m_nClip, p.m_nClip, 2, 1,
                         IsDeclared(__DECLARED_CLIP));
    // Mode 1 takes the parent's mode, and only mode 2 comes with a number, so the stacking order
    // is copied just in that case.
    if (m_nZIndexMode == 1) {
        r.m_nZIndexMode = p.m_nZIndexMode;
        if (p.m_nZIndexMode == 2)
            r.m_nZIndex = p.m_nZIndex;
    } else if (m_nZIndexMode != 0 || IsDeclared(__DECLARED_Z_INDEX)) {
        r.m_nZIndexMode = m_nZIndexMode;
        if (m_nZIndexMode == 2)
            r.m_nZIndex = m_nZIndex;
    }
    // The position mode decides for the whole background image. With 0 the element has no image,
    // whatever repeat or image name the rule holds, so a parent's image is not inherited by
    // default. With 4 the whole group comes from the parent. Otherwise the rule's parts are used,
    // and repeat (4), attachment (2) and image ("inherit") can each still point to the parent.
    if (m_nBackgroundPositionMode == 0) {
        r.m_nBackgroundRepeat = 3;
        r.m_nBackgroundAttachment = 0;
        r.m_nBackgroundPosition = 0;
        r.m_nBackgroundPositionMode = 0;
        r.m_strBackgroundImage.Empty();
    } else if (m_nBackgroundPositionMode == 4) {
        r.m_nBackgroundRepeat = p.m_nBackgroundRepeat;
        r.m_nBackgroundAttachment = p.m_nBackgroundAttachment;
        r.m_nBackgroundPosition = p.m_nBackgroundPosition;
        r.m_nBackgroundPositionMode = p.m_nBackgroundPositionMode;
        r.m_strBackgroundImage = p.m_strBackgroundImage;
    } else {
        r.m_nBackgroundRepeat = m_nBackgroundRepeat == 4 ? p.m_nBackgroundRepeat : m_nBackgroundRepeat;
        r.m_nBackgroundAttachment =
            m_nBackgroundAttachment == 2 ? p.m_nBackgroundAttachment : m_nBackgroundAttachment;
        r.m_nBackgroundPositionMode = m_nBackgroundPositionMode;
        if (m_nBackgroundPosition != 0)
            r.m_nBackgroundPosition = m_nBackgroundPosition;
        r.m_strBackgroundImage =
            m_strBackgroundImage == "inherit" ? p.m_strBackgroundImage : m_strBackgroundImage;
    }
    if (!m_strListStyleImage.IsEmpty() || IsDeclared(__DECLARED_LIST_STYLE_IMAGE))
        r.m_strListStyleImage =
            m_strListStyleImage == "inherit" ? p.m_strListStyleImage : m_strListStyleImage;
    if (!m_strContent.IsEmpty())
        r.m_strContent = m_strContent;
    if (!m_strContentBefore.IsEmpty())
        r.m_strContentBefore = m_strContentBefore;
    if (!m_strContentAfter.IsEmpty())
        r.m_strContentAfter = m_strContentAfter;
    r.m_nBackgroundColorMode = m_nBackgroundColorMode == 2 ? p.m_nBackgroundColorMode
                                                           : m_nBackgroundColorMode;
    if (m_clrText != static_cast<COLORREF>(-1))
        r.m_clrText = RichRuleDeclaredColor(m_clrText);
    // The mode outweighs the colour: 2 takes the parent's colour, and 0 gives transparent even if
    // the rule holds a colour. For a plain colour the rule's value is used, or the copied parent's
    // value when the rule names none.
    if (m_nBackgroundColorMode == 2)
        r.m_clrBackground = p.m_clrBackground;
    else if (m_nBackgroundColorMode == 0)
        r.m_clrBackground = static_cast<COLORREF>(-2);
    else if (m_clrBackground != static_cast<COLORREF>(-1))
        r.m_clrBackground = m_clrBackground;
    if (m_nTextIndent >= 0)
        r.m_nTextIndent = m_nTextIndent;
    // The box edges are not inherited: sides the rule leaves unset become 0 instead of keeping the
    // parent's values copied at the start.
    RichRuleApplyRect(r.m_rcPadding, m_rcPadding, 0);
    RichRuleApplyRect(r.m_rcBorder, m_rcBorder, 0);
    RichRuleApplyRect(r.m_rcMargin, m_rcMargin, 0);
    RichRuleApplyRect(r.m_rcCellPadding, m_rcCellPadding, 0);
    RichRuleApplyRect(r.m_rcClip, m_rcClip, 0);
    RichRuleApplyRect(r.m_rcSlice, m_rcSlice, 0);
    RichRuleApplyRect(r.m_rcBackgroundSlice, m_rcBackgroundSlice, 0);
    RichRuleApplyRect(r.m_rcBackgroundExtend, m_rcBackgroundExtend, 0);
    RichRuleApplySize(r.m_sizeCellSpacing, m_sizeCellSpacing, 0, 0);
    r.m_ptBackgroundPosition.x = m_ptBackgroundPosition.x >= 0 ? m_ptBackgroundPosition.x : 0;
    r.m_ptBackgroundPosition.y = m_ptBackgroundPosition.y >= 0 ? m_ptBackgroundPosition.y : 0;
    // Undeclared sizes become -1, meaning auto, so a child does not take over its parent's width.
    // The span below falls back to 1 instead, since a cell covers at least one row and column.
    RichRuleApplySize(r.m_sizeExplicit, m_sizeExplicit, 0, -1);
    RichRuleApplySize(r.m_sizePercent, m_sizePercent, 0, -1);
    RichRuleApplySize(r.m_sizeSpan, m_sizeSpan, 1, 1);
    for (int i = 0; i < 4; ++i) {
        // Border colours are not inherited: a side no rule declares is black.
        if (m_arrBorderColor[i] == __BORDER_COLOR_INHERIT)
            r.m_arrBorderColor[i] = p.m_arrBorderColor[i];
        else
            r.m_arrBorderColor[i] = m_arrBorderColor[i] != static_cast<COLORREF>(-1)
                                        ? RichRuleDeclaredColor(m_arrBorderColor[i])
                                        : 0;
        // For border styles 2 means "inherit"; other values are stored as the rule holds them, the
        // -1 of an undeclared side included.
        r.m_arrBorderStyle[i] = m_arrBorderStyle[i] == 2 ? p.m_arrBorderStyle[i] : m_arrBorderStyle[i];
    }
    if (m_clrOutline != static_cast<COLORREF>(-1))
        r.m_clrOutline = RichRuleDeclaredColor(m_clrOutline);
    if (m_nListStart >= 0)
        r.m_nListStart = m_nListStart;
    if (m_nTransparency >= 0)
        r.m_nTransparency = m_nTransparency;
    if (m_nBackgroundTransparency >= 0)
        r.m_nBackgroundTransparency = m_nBackgroundTransparency;
    // The declared bit lets an outline width of 0 remove the parent's outline width; without the
    // bit a 0 means the rule is silent and the parent's width stays.
    if (m_nOutlineWidth != 0 || IsDeclared(__DECLARED_OUTLINE_WIDTH))
        r.m_nOutlineWidth = m_nOutlineWidth;
    if (m_nMarkerMinWidth != 0)
        r.m_nMarkerMinWidth = m_nMarkerMinWidth;
    // A limit declared as none is -1 with the bit set. If the parent has a maximum of 300, such a
    // rule stores -1, while a rule that says nothing keeps 300. The percent forms further down
    // follow the same bits.
    if (m_nMaxHeight >= 0 || IsDeclared(__DECLARED_MAX_HEIGHT))
        r.m_nMaxHeight = m_nMaxHeight;
    if (m_nMaxWidth >= 0 || IsDeclared(__DECLARED_MAX_WIDTH))
        r.m_nMaxWidth = m_nMaxWidth;
    if (m_nMinHeight >= 0)
        r.m_nMinHeight = m_nMinHeight;
    if (m_nMinWidth >= 0)
        r.m_nMinWidth = m_nMinWidth;
    if (m_sizeBorderSpacing.cx >= 0)
        r.m_sizeBorderSpacing.cx = m_sizeBorderSpacing.cx;
    if (m_sizeBorderSpacing.cy >= 0)
        r.m_sizeBorderSpacing.cy = m_sizeBorderSpacing.cy;
    if (m_dMaxHeightPercent != -1.0 || IsDeclared(__DECLARED_MAX_HEIGHT))
        r.m_dMaxHeightPercent = m_dMaxHeightPercent;
    if (m_dMaxWidthPercent != -1.0 || IsDeclared(__DECLARED_MAX_WIDTH))
        r.m_dMaxWidthPercent = m_dMaxWidthPercent;
    if (m_dMinHeightPercent != 0.0)
        r.m_dMinHeightPercent = m_dMinHeightPercent;
    if (m_dMinWidthPercent != 0.0)
        r.m_dMinWidthPercent = m_dMinWidthPercent;
    r.m_stateAbilities.MergeNonZero(m_stateAbilities);
    if (m_nFocusOnMakeSelected != 0)
        r.m_nFocusOnMakeSelected = m_nFocusOnMakeSelected;
    if (m_nFocusOnMakeUnselectedSibling != 0)
        r.m_nFocusOnMakeUnselectedSibling = m_nFocusOnMakeUnselectedSibling;
    if (m_nFocusOffMakeUnselected != 0)
        r.m_nFocusOffMakeUnselected = m_nFocusOffMakeUnselected;
    if (m_nFocusOffMakeUnselectedSibling != 0)
        r.m_nFocusOffMakeUnselectedSibling = m_nFocusOffMakeUnselectedSibling;
    // The parent's offsets came along with the first copy and would shift the child a second time,
    // so they are cleared before the rule's own are laid over. Only when the position itself is
    // inherited (4) do they stay as the base.
    if (m_nPosition != 4) {
        RichRuleSetRect(r.m_rcOffset, __EXT_RICH_UNSET_OFFSET);
        RichRuleSetRect(r.m_rcOffsetPercent, __EXT_RICH_UNSET_OFFSET);
    }
    OverlaySetSides(r.m_rcOffset, m_rcOffset);
    OverlaySetSides(r.m_rcOffsetPercent, m_rcOffsetPercent);
}
