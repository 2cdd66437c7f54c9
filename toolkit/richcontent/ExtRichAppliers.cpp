// The computed style of elements (the document-wide pass, one element's update, a free style
// text), the value appliers through which the property parsers write keyword and length
// values, generated-content text and the attribute, child and image lookups of items.
#include "ExtRichContentLayout.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtRichPropertyTable.h"
#include "ExtRichValues.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <typeinfo>

// ---------------------------------------------------------------------------------------
// Computed style
// ---------------------------------------------------------------------------------------

// A rule as collecting starts it: made and reset, nothing declared.
static const CExtRichStyleRule& RichResetRule()
{
    struct Holder
    {
        Holder() { rule.Reset(); }
        CExtRichStyleRule rule;
    };
    static const Holder s_holder;
    return s_holder.rule;
}

// Whether collecting an element's declarations would find none: an element of the item class
// itself (a class of its own may collect in its own way) without an own rule, without
// attributes, in a layout that links no style sheets.
static bool RichDeclaresNothing(const CExtRichContentItem* pItem)
{
    return pItem->m_nKind != CExtRichContentItem::__RCI_RULE_HOLDER && pItem->m_pOwnRule == nullptr
           && pItem->m_listAttributes.IsEmpty()
           && (pItem->m_pLayout == nullptr || pItem->m_pLayout->m_listLinkedLayouts.IsEmpty())
           && typeid(*pItem) == typeid(CExtRichContentItem);
}

CExtRichStyleDescription* CExtRichContentItem::UpdateComputedStyle(
    CDC* pDC, const CExtRichStyleDescription* pParent, bool bForce, bool bRecursive)
{
    if (!IsElementItem())
        return StyleOf();
    if (bForce)
        m_bStyleValid = false;
    // A style made just now holds the initial values already.
    const bool bMadeNow = m_pStyle == nullptr;
    CExtRichStyleDescription* pResult = StyleOf();
    const CExtRichStyleDescription& styleParent = RichPropParent(pParent);
    if (!m_bStyleValid) {
        if (m_nKind != __RCI_RULE_HOLDER && m_bRuleMerged && m_pOwnRule != nullptr) {
            // The declarations were collected before (the plain engine's paragraph and line
            // breaks come with theirs): the own rule is applied where it stands, instead of
            // being copied into a rule made and destroyed for each element.
            if (!bMadeNow)
                pResult->Reset();
            m_pOwnRule->ApplyTo(styleParent, *pResult);
        } else if (RichDeclaresNothing(this)) {
            // The rule collected for it would be a reset one (a plain document's root): that
            // is applied, instead of a rule made, collected and destroyed on every call.
            if (!bMadeNow)
                pResult->Reset();
            RichResetRule().ApplyTo(styleParent, *pResult);
            m_bRuleMerged = true;
        } else {
            CExtRichStyleRule rule;
            MergeRules(rule, &styleParent);
            if (!bMadeNow)
                pResult->Reset();
            rule.ApplyTo(styleParent, *pResult);
        }
        m_bStyleValid = true;
    }
    if (bRecursive)
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
            m_listChildren.GetNext(pos)->UpdateComputedStyle(pDC, pResult, bForce, true);
    return pResult;
}

void CExtRichContentLayout::ComputeStyles(CDC* pDC, bool bForce, bool bRecursive)
{
    if (m_listItems.IsEmpty())
        return;
    CExtRichStyleDescription styleRoot;
    HFONT hFont = nullptr;
    if (pDC != nullptr && pDC->GetSafeHdc() != nullptr)
        hFont = static_cast<HFONT>(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    styleRoot.m_font.SetFromHandle(hFont);
    m_listItems.GetHead()->UpdateComputedStyle(pDC, &styleRoot, bForce, bRecursive);
}

// The element's current values back over a style computed from a style text where the text
// declares nothing: applying a rule over a style resets every value that is not inherited
// (display, position, margins, borders, sizes, the background) to its initial value.
static void RichApplyKeepRect(RECT& rcResult, const RECT& rcRule, const RECT& rcCurrent)
{
    if (rcRule.left < 0)
        rcResult.left = rcCurrent.left;
    if (rcRule.top < 0)
        rcResult.top = rcCurrent.top;
    if (rcRule.right < 0)
        rcResult.right = rcCurrent.right;
    if (rcRule.bottom < 0)
        rcResult.bottom = rcCurrent.bottom;
}

static void RichApplyKeepSize(SIZE& sizeResult, const SIZE& sizeRule, const SIZE& sizeCurrent,
                              LONG nFrom, bool bDeclaredCx = false, bool bDeclaredCy = false)
{
    if (sizeRule.cx < nFrom && !bDeclaredCx)
        sizeResult.cx = sizeCurrent.cx;
    if (sizeRule.cy < nFrom && !bDeclaredCy)
        sizeResult.cy = sizeCurrent.cy;
}

static void RichApplyKeepUndeclared(const CExtRichStyleRule& rule,
                                    const CExtRichStyleDescription& c,
                                    CExtRichStyleDescription& r)
{
    // The plain keyword properties, each with the value a rule keeps while its text is silent
    // and the bit that declares that value all the same.
    struct RichKeptKeyword {
        int CExtRichStyleValues::*pnValue;
        int nNotDeclared;
        unsigned nDeclared;
    };
    static const RichKeptKeyword s_arrRichKeptKeywords[] = {
        {&CExtRichStyleValues::m_nDisplay, 2, CExtRichStyleRule::__DECLARED_DISPLAY},
        {&CExtRichStyleValues::m_nDock, 0, 0},
        {&CExtRichStyleValues::m_nOverflow, 0, CExtRichStyleRule::__DECLARED_OVERFLOW},
        {&CExtRichStyleValues::m_nScrollBarH, 0, 0},
        {&CExtRichStyleValues::m_nScrollBarV, 0, 0},
        {&CExtRichStyleValues::m_nFloat, 2, CExtRichStyleRule::__DECLARED_FLOAT},
        {&CExtRichStyleValues::m_nDelayedDraw, 0, 0},
        {&CExtRichStyleValues::m_nScrollBarType, 0, 0},
    };
    for (const RichKeptKeyword& kept : s_arrRichKeptKeywords) {
        if (rule.*kept.pnValue == kept.nNotDeclared && !rule.IsDeclared(kept.nDeclared))
            r.*kept.pnValue = c.*kept.pnValue;
    }
    if (rule.m_nPosition == 3 && !rule.IsDeclared(CExtRichStyleRule::__DECLARED_POSITION)) {
        r.m_nPosition = c.m_nPosition;
        // Offsets only go with a position: the element's stay, the text's own go over them.
        r.m_rcOffset = c.m_rcOffset;
        r.m_rcOffsetPercent = c.m_rcOffsetPercent;
        OverlaySetSides(r.m_rcOffset, rule.m_rcOffset);
        OverlaySetSides(r.m_rcOffsetPercent, rule.m_rcOffsetPercent);
    }
    if (rule.m_nBackgroundPositionMode == 0) {
        r.m_nBackgroundRepeat = c.m_nBackgroundRepeat;
        r.m_nBackgroundAttachment = c.m_nBackgroundAttachment;
        r.m_nBackgroundPosition = c.m_nBackgroundPosition;
        r.m_nBackgroundPositionMode = c.m_nBackgroundPositionMode;
        r.m_strBackgroundImage = c.m_strBackgroundImage;
        if (rule.IsDeclared(CExtRichStyleRule::__DECLARED_BACKGROUND_IMAGE)
            && rule.m_strBackgroundImage.IsEmpty()) {
            // "none": no image any more.
            r.m_nBackgroundPositionMode = 0;
            r.m_strBackgroundImage.Empty();
        }
    }
    // No colour mode and no colour: the text says nothing of the background colour
    // ("transparent" is mode 0 with its own colour code).
    if (rule.m_nBackgroundColorMode == 0 && rule.m_clrBackground == static_cast<COLORREF>(-1)) {
        r.m_nBackgroundColorMode = c.m_nBackgroundColorMode;
        r.m_clrBackground = c.m_clrBackground;
    }
    RichApplyKeepRect(r.m_rcPadding, rule.m_rcPadding, c.m_rcPadding);
    RichApplyKeepRect(r.m_rcBorder, rule.m_rcBorder, c.m_rcBorder);
    RichApplyKeepRect(r.m_rcMargin, rule.m_rcMargin, c.m_rcMargin);
    RichApplyKeepRect(r.m_rcCellPadding, rule.m_rcCellPadding, c.m_rcCellPadding);
    RichApplyKeepRect(r.m_rcClip, rule.m_rcClip, c.m_rcClip);
    RichApplyKeepRect(r.m_rcSlice, rule.m_rcSlice, c.m_rcSlice);
    RichApplyKeepRect(r.m_rcBackgroundSlice, rule.m_rcBackgroundSlice, c.m_rcBackgroundSlice);
    RichApplyKeepRect(r.m_rcBackgroundExtend, rule.m_rcBackgroundExtend, c.m_rcBackgroundExtend);
    RichApplyKeepSize(r.m_sizeCellSpacing, rule.m_sizeCellSpacing, c.m_sizeCellSpacing, 0);
    // "auto" declares the automatic size: the element's current one goes.
    const bool bAutoWidth = rule.IsDeclared(CExtRichStyleRule::__DECLARED_WIDTH);
    const bool bAutoHeight = rule.IsDeclared(CExtRichStyleRule::__DECLARED_HEIGHT);
    RichApplyKeepSize(r.m_sizeExplicit, rule.m_sizeExplicit, c.m_sizeExplicit, 0, bAutoWidth, bAutoHeight);
    RichApplyKeepSize(r.m_sizePercent, rule.m_sizePercent, c.m_sizePercent, 0, bAutoWidth, bAutoHeight);
    RichApplyKeepSize(r.m_sizeSpan, rule.m_sizeSpan, c.m_sizeSpan, 1);
    if (rule.m_ptBackgroundPosition.x < 0)
        r.m_ptBackgroundPosition.x = c.m_ptBackgroundPosition.x;
    if (rule.m_ptBackgroundPosition.y < 0)
        r.m_ptBackgroundPosition.y = c.m_ptBackgroundPosition.y;
    for (int i = 0; i < 4; ++i) {
        if (rule.m_arrBorderColor[i] == static_cast<COLORREF>(-1))
            r.m_arrBorderColor[i] = c.m_arrBorderColor[i];
        if (rule.m_arrBorderStyle[i] == -1)
            r.m_arrBorderStyle[i] = c.m_arrBorderStyle[i];
    }
    if (rule.m_dMinHeightPercent == -1.0)
        r.m_dMinHeightPercent = c.m_dMinHeightPercent;
    if (rule.m_dMinWidthPercent == -1.0)
        r.m_dMinWidthPercent = c.m_dMinWidthPercent;
}

void CExtRichContentItem::ApplyStyleText(LPCSTR strStyleText)
{
    if (strStyleText == nullptr)
        return;
    // The element's own declarations are collected first (over its parent, as a recompute
    // does), so that a forced update later replays them without the text.
    if (!m_bRuleMerged) {
        CExtRichStyleDescription styleParent;
        if (m_pParent != nullptr && m_pParent->IsElementItem())
            styleParent.Assign(*m_pParent->StyleOf());
        else
            styleParent.m_font.Assign(StyleOf()->m_font);    // the root: its font is the DC's
        CExtRichStyleRule ruleOwn;
        MergeRules(ruleOwn, &styleParent);
    }
    CExtRichContentItem itemTemp(m_pLayout, __RCI_RULE_HOLDER);
    // The style text becomes a double-quoted attribute value.
    CString strQuoted(strStyleText);
    strQuoted.Replace("\"", "\\\"");
    itemTemp.m_strText.Format("%s style=\"%s\"", "$$TempClassName$$", static_cast<LPCSTR>(strQuoted));
    // Kept as text: the declarations are read one by one as the rule is collected.
    RichScanTagAttributes(&itemTemp, false);
    // The text goes over the element's current style: relative values (em, %, inherit) are
    // taken from it, every property the text declares changes, every other one stays (an
    // earlier text's too).
    CExtRichStyleDescription styleCurrent(*StyleOf());
    CExtRichStyleRule rule;
    // Read once: the holder lives for this call, so nothing of what a sheet's holder keeps
    // for the next element (its collected rule, whether it reads the parent) is worked out.
    rule.Reset();
    itemTemp.ApplyAttributesAndStyle(rule, &styleCurrent);
    CExtRichStyleDescription styleFresh;
    rule.ApplyTo(styleCurrent, styleFresh);
    RichApplyKeepUndeclared(rule, styleCurrent, styleFresh);
    StyleOf()->Assign(styleFresh);
    m_bStyleValid = true;
    m_bRuleMerged = true;
}

// ---------------------------------------------------------------------------------------
// Appliers
// ---------------------------------------------------------------------------------------

// The sides flagged, as pointers into a rectangle (left, right, top, bottom).
static bool RichApplyAnySide(bool bLeft, bool bRight, bool bTop, bool bBottom)
{
    return bLeft || bRight || bTop || bBottom;
}

bool CExtRichContentItem::ApplyBorderStyle(CExtRichStyleRule& rule, LPCSTR strValue, bool bLeft,
                                           bool bRight, bool bTop, bool bBottom)
{
    if (!RichApplyAnySide(bLeft, bRight, bTop, bBottom) || strValue == nullptr)
        return false;
    static const char* const s_arrRichApplyBorderStyles[] = {
        "hidden", "none", "inherit", "dotted", "dashed", "solid",
        "double", "groove", "ridge", "inset", "outset",
    };
    int nStyle = -1;
    for (int i = 0; i < 11 && nStyle < 0; ++i)
        if (RichIsKeyword(strValue, s_arrRichApplyBorderStyles[i]))
            nStyle = i;
    if (nStyle < 0)
        return false;
    const bool arrSides[4] = { bLeft, bRight, bTop, bBottom };
    for (int i = 0; i < 4; ++i)
        if (arrSides[i])
            rule.m_arrBorderStyle[i] = nStyle;
    return true;
}

bool CExtRichContentItem::ApplyBorderColor(CExtRichStyleRule& rule, LPCSTR strValue, bool bLeft,
                                           bool bRight, bool bTop, bool bBottom)
{
    if (!RichApplyAnySide(bLeft, bRight, bTop, bBottom) || strValue == nullptr)
        return false;
    const CString str = RichPropTrimLower(strValue);
    COLORREF clr = static_cast<COLORREF>(-1);
    bool bAccepted = true;
    if (str == "inherit") {
        // The parent's colour, by a code of its own (-1 would read as undeclared: black).
        clr = CExtRichStyleRule::__BORDER_COLOR_INHERIT;
        bAccepted = false;
    } else if (str == "transparent") {
        clr = static_cast<COLORREF>(-2);    // a declared "none": no colour, not undeclared black
    } else {
        clr = RichPropLayout(this).ParseColor(str, static_cast<COLORREF>(-1));
        if (clr == static_cast<COLORREF>(-1))
            return false;
    }
    const bool arrSides[4] = { bLeft, bRight, bTop, bBottom };
    for (int i = 0; i < 4; ++i)
        if (arrSides[i])
            rule.m_arrBorderColor[i] = clr;
    return bAccepted;
}

// A length on the sides of a rectangle: horizontal for left and right, vertical for top and
// bottom; a needed value below 0 refuses the whole call.
static bool RichApplySides(CExtRichContentItem* pItem, RECT& rc,
                           const CExtRichStyleDescription* pParent, LPCSTR strValue, bool bLeft,
                           bool bRight, bool bTop, bool bBottom)
{
    if (!RichApplyAnySide(bLeft, bRight, bTop, bBottom) || strValue == nullptr)
        return false;
    const CString str = RichPropTrimLower(strValue);
    if (str.IsEmpty() || str == "inherit")
        return false;
    CExtRichContentLayout& layout = RichPropLayout(pItem);
    const CExtRichStyleDescription& styleParent = RichPropParent(pParent);
    int nH = 0, nV = 0;
    if (bLeft || bRight) {
        nH = layout.ParseLength(str, true, styleParent, -1);
        if (nH < 0)
            return false;
    }
    if (bTop || bBottom) {
        nV = layout.ParseLength(str, false, styleParent, -1);
        if (nV < 0)
            return false;
    }
    if (bLeft)
        rc.left = nH;
    if (bRight)
        rc.right = nH;
    if (bTop)
        rc.top = nV;
    if (bBottom)
        rc.bottom = nV;
    return true;
}

bool CExtRichContentItem::ApplyBorderWidth(CExtRichStyleRule& rule,
                                           const CExtRichStyleDescription* pParent,
                                           LPCSTR strValue, bool bLeft, bool bRight, bool bTop,
                                           bool bBottom)
{
    return RichApplySides(this, rule.m_rcBorder, pParent, strValue, bLeft, bRight, bTop, bBottom);
}

bool CExtRichContentItem::ApplyMargin(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                                      LPCSTR strValue, bool bLeft, bool bRight, bool bTop,
                                      bool bBottom)
{
    return RichApplySides(this, rule.m_rcMargin, pParent, strValue, bLeft, bRight, bTop, bBottom);
}

bool CExtRichContentItem::ApplyPadding(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                                       LPCSTR strValue, bool bLeft, bool bRight, bool bTop,
                                       bool bBottom)
{
    return RichApplySides(this, rule.m_rcPadding, pParent, strValue, bLeft, bRight, bTop, bBottom);
}

bool CExtRichContentItem::ApplyFontFamily(CExtRichStyleRule& rule, LPCSTR strValue)
{
    if (strValue == nullptr || *strValue == '\0' || RichIsKeyword(strValue, "inherit"))
        return false;
    if (IsSystemFontKeyword(strValue)) {
        // The paint manager's normal font: the system's menu font (not the three text fonts
        // made from it, which take "Segoe UI" where that is installed).
        LOGFONTA lf = {};
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        HFONT hFont = pPM != nullptr ? pPM->m_hFontMenu : nullptr;
        if (hFont != nullptr)
            ::GetObjectA(hFont, sizeof(lf), &lf);
        rule.m_strFontFamily = CString(lf.lfFaceName, static_cast<int>(strnlen(lf.lfFaceName, LF_FACESIZE)));
        return true;
    }
    // A face name has room for 31 bytes: a longer family is no face at all (cut short it
    // would name another font), so the next family of the list is tried.
    if (std::strlen(strValue) >= LF_FACESIZE)
        return false;
    CString str(strValue);
    str.MakeLower();
    rule.m_strFontFamily = str;
    return true;
}

// The value lower-cased, untrimmed; false for none or an empty one.
static bool RichApplyLowerText(LPCSTR strValue, CString& str)
{
    if (strValue == nullptr || *strValue == '\0')
        return false;
    str = strValue;
    str.MakeLower();
    return true;
}

bool CExtRichContentItem::ApplyFontStyle(CExtRichStyleRule& rule, LPCSTR strValue)
{
    if (strValue == nullptr)
        return false;
    CString str(strValue);
    str.MakeLower();
    if (str == "italic" || str == "oblique")
        rule.m_nItalic = 1;
    else if (str == "normal")
        // Upright: a rule that leaves the style undeclared would keep an italic parent's.
        rule.m_nItalic = -1;
    else if (str != "inherit")
        return false;
    return true;
}

bool CExtRichContentItem::ApplyFontSize(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                                        LPCSTR strValue)
{
    CString str;
    if (!RichApplyLowerText(strValue, str))
        return false;
    static const struct
    {
        const char* m_strName;
        int m_nPixels;
    } s_arrRichApplyFontSizes[] = {
        { "xx-small", 9 }, { "x-small", 10 }, { "small", 13 }, { "medium", 16 },
        { "large", 18 },   { "x-large", 24 }, { "xx-large", 32 },
    };
    for (const auto& e : s_arrRichApplyFontSizes)
        if (str == e.m_strName) {
            rule.m_nFontSize = e.m_nPixels;
            return true;
        }
    if (str == "smaller") {
        rule.m_dFontSizeFactor = 0.75;
        return true;
    }
    if (str == "larger") {
        rule.m_dFontSizeFactor = 1.25;
        return true;
    }
    if (str == "inherit")
        return true;
    double lfFraction = 1.0;
    bool bPercent = false, bPlain = false;
    const int n = RichPropLayout(this).ParseLength(str, false, RichPropParent(pParent), 1,
                                                   &lfFraction, &bPercent, &bPlain);
    if (bPlain && RichPropInt(str) == 0)
        return false;
    if (bPercent)
        rule.m_dFontSizeFactor = lfFraction;
    else
        rule.m_nFontSize = n < 0 ? 0 : n;
    return true;
}

bool CExtRichContentItem::ApplyFontWeight(CExtRichStyleRule& rule, LPCSTR strValue)
{
    if (strValue == nullptr)
        return false;
    CString str(strValue);
    str.MakeLower();
    if (str == "normal")
        rule.m_nFontWeight = 400;
    else if (str == "bold")
        rule.m_nFontWeight = 700;
    else if (str == "lighter")
        rule.m_nFontWeightDelta = -300;
    else if (str == "bolder")
        rule.m_nFontWeightDelta = 300;
    else {
        const int n = RichPropInt(str);
        if (n == 0)
            return false;
        rule.m_nFontWeight = n;
    }
    return true;
}

bool CExtRichContentItem::ApplyLineHeight(CExtRichStyleRule& rule,
                                          const CExtRichStyleDescription* pParent, LPCSTR strValue)
{
    CString str;
    if (!RichApplyLowerText(strValue, str))
        return false;
    if (str == "inherit")
        return true;
    if (str == "normal") {
        rule.m_nLineHeight = -1;
        rule.m_dLineHeightFactor = 1.0;
        rule.Declare(CExtRichStyleRule::__DECLARED_LINE_HEIGHT);
        return true;
    }
    const CExtRichStyleDescription& styleParent = RichPropParent(pParent);
    double lfFraction = 1.0;
    bool bPercent = false, bPlain = false;
    const int n = RichPropLayout(this).ParseLength(str, false, styleParent, -1, &lfFraction,
                                                   &bPercent, &bPlain);
    if (bPlain) {
        // A number without a unit is so many times the parent's font height, its fraction
        // included (1.5 is half a line more than 1); 0 is refused. 1 is a factor too: one
        // line, not the font's em height below what 0.9 gives. The number is kept as the
        // factor too, which the line advance takes before the height: "line-height: 2" puts
        // lines twice as far apart as "normal" does (the font height leaves out the font's
        // internal leading: twice that height fell short of two lines).
        const double lfFactor = RichReadNumber(str);
        if (lfFactor == 0.0)
            return false;
        const double lfHeight = std::fabs(lfFactor * static_cast<double>(styleParent.m_font.m_lf.lfHeight));
        rule.m_nLineHeight = std::min(RichRoundLength(lfHeight), __EXT_RICH_LENGTH_LIMIT);
        rule.m_dLineHeightFactor = RichGivenLineFactor(std::fabs(lfFactor));
        rule.Declare(CExtRichStyleRule::__DECLARED_LINE_HEIGHT);
    } else if (bPercent) {
        rule.m_dLineHeightFactor = RichGivenLineFactor(lfFraction);
    } else {
        // A length replaces a factor taken over from the parent as well.
        rule.m_nLineHeight = n < 0 ? 0 : n;
        rule.m_dLineHeightFactor = 1.0;
        rule.Declare(CExtRichStyleRule::__DECLARED_LINE_HEIGHT);
    }
    return true;
}

bool CExtRichContentItem::ApplyOutlineColor(CExtRichStyleRule& rule,
                                            const CExtRichStyleDescription* pParent, LPCSTR strValue)
{
    const CString str = RichPropTrim(strValue);
    if (str.IsEmpty())
        return false;
    if (str == "invert") {
        rule.m_clrOutline = 0;
        return true;
    }
    if (str == "inherit") {
        rule.m_clrOutline = RichPropParent(pParent).m_clrOutline;
        return true;
    }
    const COLORREF clr = RichPropLayout(this).ParseColor(str, static_cast<COLORREF>(-1));
    if (clr == static_cast<COLORREF>(-1))
        return false;
    rule.m_clrOutline = clr;
    return true;
}

// The index of a keyword in a list, -1 when it is none of them.
static int RichApplyKeyword(const CString& str, const char* const* arrNames, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        if (str == arrNames[i])
            return i;
    return -1;
}

bool CExtRichContentItem::ApplyOutlineStyle(CExtRichStyleRule& rule,
                                            const CExtRichStyleDescription* pParent, LPCSTR strValue)
{
    const CString str = RichPropTrimLower(strValue);
    static const char* const s_arrRichApplyOutlineStyles[] = {
        "none", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset", "outset",
    };
    const int n = RichApplyKeyword(str, s_arrRichApplyOutlineStyles, 9);
    if (n >= 0)
        rule.m_nOutlineStyle = n;
    else if (str == "inherit")
        rule.m_nOutlineStyle = RichPropParent(pParent).m_nOutlineStyle;
    else
        return false;
    rule.Declare(CExtRichStyleRule::__DECLARED_OUTLINE_STYLE);
    return true;
}

bool CExtRichContentItem::ApplyOutlineWidth(CExtRichStyleRule& rule,
                                            const CExtRichStyleDescription* pParent, LPCSTR strValue)
{
    CString str;
    if (!RichApplyLowerText(strValue, str))
        return false;
    if (str == "inherit")
        rule.m_nOutlineWidth = RichPropParent(pParent).m_nOutlineWidth;
    else if (str == "thin")
        rule.m_nOutlineWidth = 3;
    else if (str == "medium")
        rule.m_nOutlineWidth = 5;
    else if (str == "thick")
        rule.m_nOutlineWidth = 7;
    else {
        bool bPercent = false, bPlain = false;
        const int n = RichPropLayout(this).ParseLength(str, true, RichPropParent(pParent), -1,
                                                       nullptr, &bPercent, &bPlain);
        if (bPercent || bPlain)
            return false;
        rule.m_nOutlineWidth = n < 0 ? 0 : n;
    }
    rule.Declare(CExtRichStyleRule::__DECLARED_OUTLINE_WIDTH);
    return true;
}

// An image reference: "url(" (or a lone "(") off the front, ")" and single quotes off the
// end.
static CString RichApplyImageReference(const CString& strText)
{
    CString str = strText;
    if (str.Find("url(") == 0)
        str = str.Mid(4);
    else if (str.Find("url(") < 0 && str.Left(1) == "(")
        str = str.Mid(1);
    str.TrimRight(')');
    str.Trim('\'');
    return str;
}

bool CExtRichContentItem::ApplyListStyleImage(CExtRichStyleRule& rule,
                                              const CExtRichStyleDescription* pParent, LPCSTR strValue)
{
    const CString str = RichPropTrimLower(strValue);
    if (str == "inherit")
        rule.m_strListStyleImage = RichPropParent(pParent).m_strListStyleImage;
    else if (str == "none")
        rule.m_strListStyleImage.Empty();
    else if (str.Find("url(") >= 0)
        rule.m_strListStyleImage = RichApplyImageReference(str);
    else
        return false;
    rule.Declare(CExtRichStyleRule::__DECLARED_LIST_STYLE_IMAGE);
    return true;
}

bool CExtRichContentItem::ApplyListStylePosition(CExtRichStyleRule& rule,
                                                 const CExtRichStyleDescription* pParent,
                                                 LPCSTR strValue)
{
    const CString str = RichPropTrimLower(strValue);
    if (str == "inside")
        rule.m_nListStylePosition = 0;
    else if (str == "outside")
        rule.m_nListStylePosition = 1;
    else if (str == "inherit")
        rule.m_nListStylePosition = RichPropParent(pParent).m_nListStylePosition;
    else
        return false;
    rule.Declare(CExtRichStyleRule::__DECLARED_LIST_STYLE_POSITION);
    return true;
}

bool CExtRichContentItem::ApplyListStyleType(CExtRichStyleRule& rule,
                                             const CExtRichStyleDescription* pParent, LPCSTR strValue)
{
    const CString str = RichPropTrimLower(strValue);
    static const char* const s_arrRichApplyListTypes[] = {
        "none",        "circle",      "disc",        "square",      "decimal",     "decimal-leading-zero",
        "lower-alpha", "upper-alpha", "lower-latin", "upper-latin", "lower-roman", "upper-roman",
    };
    const int n = RichApplyKeyword(str, s_arrRichApplyListTypes, 12);
    if (n >= 0)
        rule.m_nListStyleType = n;
    else if (str == "inherit")
        rule.m_nListStyleType = RichPropParent(pParent).m_nListStyleType;
    else
        return false;
    return true;
}

void CExtRichContentItem::ApplyOffset(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                                      LPCSTR strValue, int nSide)
{
    if (nSide < 0 || nSide > 3)
        return;
    const CString str = RichPropTrimLower(strValue);
    if (str.IsEmpty() || str == "auto")
        return;
    LONG* pOffset = &rule.m_rcOffset.left + nSide;
    LONG* pPercent = &rule.m_rcOffsetPercent.left + nSide;
    const CExtRichStyleDescription& styleParent = RichPropParent(pParent);
    if (str == "inherit") {
        *pOffset = (&styleParent.m_rcOffset.left)[nSide];
        *pPercent = (&styleParent.m_rcOffsetPercent.left)[nSide];
        return;
    }
    double lfFraction = 1.0;
    bool bPercent = false;
    const int n = RichPropLayout(this).ParseLength(str, nSide == 0 || nSide == 2, styleParent, -1,
                                                   &lfFraction, &bPercent, nullptr, true);
    if (bPercent) {
        // Whole percentages stay whole ("57%" is 0.57, and 0.57 x 100 is a hair below 57).
        const double lf = std::isnan(lfFraction) ? 0.0 : RichAttrPercent(lfFraction, -1.0e9, 1.0e9);
        *pPercent = static_cast<LONG>(lf);
        *pOffset = __EXT_RICH_UNSET_OFFSET;
    } else {
        *pOffset = n;
        *pPercent = __EXT_RICH_UNSET_OFFSET;
    }
}

bool CExtRichContentItem::ApplyBackgroundColor(CExtRichStyleRule& rule,
                                               const CExtRichStyleDescription* pParent, LPCSTR strValue)
{
    const CString str = RichPropTrim(strValue);
    if (str.IsEmpty())
        return false;
    if (str == "transparent") {
        rule.m_clrBackground = static_cast<COLORREF>(-2);
        rule.m_nBackgroundColorMode = 0;
        return true;
    }
    if (str == "inherit") {
        rule.m_clrBackground = RichPropParent(pParent).m_clrBackground;
        rule.m_nBackgroundColorMode = 2;
        return true;
    }
    const COLORREF clr = RichPropLayout(this).ParseColor(str, static_cast<COLORREF>(-1));
    if (clr == static_cast<COLORREF>(-1))
        return false;
    rule.m_clrBackground = clr;
    rule.m_nBackgroundColorMode = 1;
    return true;
}

bool CExtRichContentItem::ApplyBackgroundImage(CExtRichStyleRule& rule,
                                               const CExtRichStyleDescription* pParent, LPCSTR strValue)
{
    const CString str = RichPropTrimLower(strValue);
    if (str.IsEmpty())
        return false;
    if (str == "inherit") {
        rule.m_strBackgroundImage = RichPropParent(pParent).m_strBackgroundImage;
        rule.m_nBackgroundPositionMode = RichPropParent(pParent).m_nBackgroundPositionMode;
    } else if (str == "none") {
        rule.m_strBackgroundImage.Empty();
    } else {
        rule.m_strBackgroundImage = RichApplyImageReference(str);
        if (rule.m_nBackgroundPositionMode == 0)
            rule.m_nBackgroundPositionMode = 3;
    }
    rule.Declare(CExtRichStyleRule::__DECLARED_BACKGROUND_IMAGE);
    return true;
}

bool CExtRichContentItem::ApplyBackgroundRepeat(CExtRichStyleRule& rule, LPCSTR strValue)
{
    static const char* const s_arrRichApplyRepeats[] = {
        "repeat", "repeat-x", "repeat-y", "no-repeat", "inherit",
    };
    const int n = RichApplyKeyword(RichPropTrimLower(strValue), s_arrRichApplyRepeats, 5);
    if (n < 0)
        return false;
    rule.m_nBackgroundRepeat = n;
    rule.Declare(CExtRichStyleRule::__DECLARED_BACKGROUND_REPEAT);
    return true;
}

bool CExtRichContentItem::ApplyBackgroundAttachment(CExtRichStyleRule& rule, LPCSTR strValue)
{
    static const char* const s_arrRichApplyAttachments[] = { "scroll", "fixed", "inherit" };
    const int n = RichApplyKeyword(RichPropTrimLower(strValue), s_arrRichApplyAttachments, 3);
    if (n < 0)
        return false;
    rule.m_nBackgroundAttachment = n;
    rule.Declare(CExtRichStyleRule::__DECLARED_BACKGROUND_ATTACHMENT);
    return true;
}

// A background position number: a percentage 0..100 (mode 2) or pixels (mode 3).
static int RichApplyPositionNumber(double lfFraction, bool bPercent, int nPixels)
{
    if (!bPercent)
        return nPixels;
    // Truncated within 0..100; whole percentages stay whole ("57%" is 0.57, and 0.57 x 100
    // is a hair below 57).
    return static_cast<int>(RichAttrPercent(lfFraction, 0.0, 100.0));
}

bool CExtRichContentItem::ApplyBackgroundPosition(CExtRichStyleRule& rule,
                                                  const CExtRichStyleDescription* pParent,
                                                  LPCSTR strValue, int nCount, int nIndex)
{
    const CString str = RichPropTrimLower(strValue);
    const CExtRichStyleDescription& styleParent = RichPropParent(pParent);
    if (nCount == 1) {
        if (str == "inherit") {
            rule.m_nBackgroundPosition = styleParent.m_nBackgroundPosition;
            rule.m_nBackgroundPositionMode = styleParent.m_nBackgroundPositionMode;
            rule.m_ptBackgroundPosition = styleParent.m_ptBackgroundPosition;
            return true;
        }
        static const char* const s_arrRichApplyOnePosition[] = { "top", "center", "bottom", "left", "right" };
        static const int s_arrRichApplyOneFlags[] = { 6, 10, 14, 9, 11 };
        const int n = RichApplyKeyword(str, s_arrRichApplyOnePosition, 5);
        if (n < 0)
            return false;
        rule.m_nBackgroundPosition = s_arrRichApplyOneFlags[n];
        rule.m_nBackgroundPositionMode = 1;
        return true;
    }
    if (nCount != 2)
        return false;
    CExtRichContentLayout& layout = RichPropLayout(this);
    if (nIndex == 1) {
        static const char* const s_arrRichApplyFirstPosition[] = { "top", "center", "bottom", "left", "right" };
        static const int s_arrRichApplyFirstFlags[] = { 4, 8, 12, 1, 3 };
        const int n = RichApplyKeyword(str, s_arrRichApplyFirstPosition, 5);
        if (n >= 0) {
            rule.m_nBackgroundPosition = s_arrRichApplyFirstFlags[n];
            rule.m_nBackgroundPositionMode = 1;
            return true;
        }
        double lfFraction = 1.0;
        bool bPercent = false;
        const int nPixels = layout.ParseLength(str, true, styleParent, -1, &lfFraction, &bPercent);
        rule.m_nBackgroundPositionMode = bPercent ? 2 : 3;
        rule.m_ptBackgroundPosition.x = RichApplyPositionNumber(lfFraction, bPercent, nPixels);
        return true;
    }
    if (nIndex != 2)
        return false;
    if (rule.m_nBackgroundPositionMode == 1) {
        if (str == "left")
            rule.m_nBackgroundPosition |= 1;
        else if (str == "center")
            rule.m_nBackgroundPosition |= 2;
        else if (str == "right")
            rule.m_nBackgroundPosition |= 3;
        else if (str == "top")
            rule.m_nBackgroundPosition = rule.m_nBackgroundPosition == 8 ? 6 : (rule.m_nBackgroundPosition | 4);
        else if (str == "bottom")
            rule.m_nBackgroundPosition = rule.m_nBackgroundPosition == 8 ? 14 : (rule.m_nBackgroundPosition | 12);
        else {
            rule.m_nBackgroundPositionMode = 0;
            return false;
        }
        return true;
    }
    if (rule.m_nBackgroundPositionMode == 2 || rule.m_nBackgroundPositionMode == 3) {
        double lfFraction = 1.0;
        bool bPercent = false;
        const int nPixels = layout.ParseLength(str, false, styleParent, -1, &lfFraction, &bPercent);
        if (bPercent != (rule.m_nBackgroundPositionMode == 2)) {
            rule.m_nBackgroundPositionMode = 0;
            return false;
        }
        rule.m_ptBackgroundPosition.y = RichApplyPositionNumber(lfFraction, bPercent, nPixels);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Generated content and lookups
// ---------------------------------------------------------------------------------------

CString CExtRichContentItem::ExpandContent(LPCSTR strContent)
{
    CString strResult;
    if (strContent == nullptr)
        return strResult;
    const char* p = strContent;
    while (*p != '\0') {
        if (std::strncmp(p, "open-quote", 10) == 0) {
            strResult += '"';
            p += 10;
        } else if (std::strncmp(p, "close-quote", 11) == 0) {
            strResult += '"';
            p += 11;
        } else if (std::strncmp(p, "none", 4) == 0) {
            p += 4;
        } else if (std::strncmp(p, "attr(", 5) == 0) {
            p += 5;
            const char* pEnd = std::strchr(p, ')');
            CString strName = pEnd != nullptr ? CString(p, static_cast<int>(pEnd - p)) : CString(p);
            p = pEnd != nullptr ? pEnd + 1 : p + std::strlen(p);
            strName.Trim(" \t\r\n'\"");
            strName.MakeLower();
            if (const CExtRichContentItem* pAttr = FindAttribute(strName))
                strResult += pAttr->m_strValue;
        } else {
            strResult += *p++;
        }
    }
    return strResult;
}

CExtRichContentItem* CExtRichContentItem::FindAttribute(LPCSTR strName)
{
    if (strName == nullptr || *strName == '\0' || m_listAttributes.IsEmpty())
        return nullptr;
    const bool bBackwards = m_nKind == __RCI_STYLE_ATTRIBUTE || m_nKind == __RCI_RULE_HOLDER;
    POSITION pos = bBackwards ? m_listAttributes.GetTailPosition() : m_listAttributes.GetHeadPosition();
    while (pos != nullptr) {
        CExtRichContentItem* pAttr = bBackwards ? m_listAttributes.GetPrev(pos) : m_listAttributes.GetNext(pos);
        if (pAttr->m_strText.CompareNoCase(strName) == 0)
            return pAttr;
    }
    return nullptr;
}

CExtRichContentItem* CExtRichContentItem::FindFirstAttribute(POSITION& pos, LPCSTR strName)
{
    pos = m_listAttributes.GetHeadPosition();
    return FindNextAttribute(pos, strName);
}

CExtRichContentItem* CExtRichContentItem::FindNextAttribute(POSITION& pos, LPCSTR strName)
{
    if (strName == nullptr || *strName == '\0')
        return nullptr;
    while (pos != nullptr) {
        CExtRichContentItem* pAttr = m_listAttributes.GetNext(pos);
        if (pAttr->m_strText.CompareNoCase(strName) == 0)
            return pAttr;
    }
    return nullptr;
}

CExtRichContentItem* CExtRichContentItem::FindChild(LPCSTR strName, bool bDisplayText)
{
    POSITION pos = nullptr;
    return FindFirstChild(pos, strName, bDisplayText);
}

CExtRichContentItem* CExtRichContentItem::FindFirstChild(POSITION& pos, LPCSTR strName,
                                                         bool bDisplayText)
{
    pos = m_listChildren.GetHeadPosition();
    return FindNextChild(pos, strName, bDisplayText);
}

CExtRichContentItem* CExtRichContentItem::FindNextChild(POSITION& pos, LPCSTR strName,
                                                        bool bDisplayText)
{
    if (strName == nullptr || *strName == '\0')
        return nullptr;
    while (pos != nullptr) {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        const CString& strText = bDisplayText ? pChild->GetDisplayText() : pChild->m_strText;
        if (strText.CompareNoCase(strName) == 0)
            return pChild;
    }
    return nullptr;
}

CExtBitmap* CExtRichContentItem::GetImage()
{
    const CExtRichContentItem* pSrc = FindAttribute("src");
    if (pSrc == nullptr || m_pLayout == nullptr)
        return nullptr;
    return m_pLayout->GetImage(pSrc->m_strValue);
}
