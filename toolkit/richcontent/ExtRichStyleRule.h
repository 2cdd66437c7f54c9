// Declared style values: what a set of declarations says about each property, with an unset
// marker for every property they do not mention. Rules merge with one another in cascade
// order and are finally applied over the parent element's computed style.
#pragma once

#include "ExtRichStyleDescription.h"

class CExtRichStyleRule
{
public:
    CExtRichStyleRule();
    virtual ~CExtRichStyleRule();
    virtual void Assign(const CExtRichStyleRule& other);
    // A later rule's declarations win, but for the four first-declaration fields.
    virtual void Merge(const CExtRichStyleRule& other);
    virtual bool IsEmpty() const;
    virtual void Reset();
    // The computed style of an element with this rule under the parent's style.
    virtual void ApplyTo(const CExtRichStyleDescription& styleParent,
                         CExtRichStyleDescription& styleResult) const;

    CExtRichStyleRule(const CExtRichStyleRule&) = delete;
    CExtRichStyleRule& operator=(const CExtRichStyleRule&) = delete;

    int m_nFontWeight;
    int m_nFontWeightDelta;
    int m_nItalic;                  // > 0 italic, < 0 upright, 0 not declared
    int m_nUnderline;
    int m_nLineThrough;
    CString m_strFontFamily;
    int m_nFontSize;                // pixels
    int m_nFontSizeDelta;
    double m_dFontSizeFactor;
    int m_nTextAlign;
    int m_nVerticalAlign;
    int m_nTextTransform;
    int m_nWhiteSpace;              // 5 inherit / not declared
    int m_nBackgroundRepeat;        // 4 inherit
    int m_nBackgroundAttachment;    // 2 inherit
    int m_nBackgroundPositionMode;  // 4 inherit
    int m_nBackgroundPosition;
    int m_nBackgroundColorMode;     // 2 inherit
    int m_nOutlineStyle;            // 9 inherit
    int m_nListStylePosition;       // 2 inherit
    int m_nListStyleType;           // 12 inherit
    int m_nDisplay;                 // 17 inherit
    int m_nDock;
    int m_nVisibility;              // 3 inherit
    int m_nPosition;                // 4 inherit
    int m_nOverflow;                // 4 inherit
    int m_nScrollBarH;
    int m_nScrollBarV;
    int m_nFloat;                   // 3 inherit
    int m_nCursor;                  // 18 inherit
    int m_nClip;                    // 2 inherit
    int m_nZIndexMode;              // 0 auto, 1 inherit, 2 m_nZIndex
    int m_nBorderCollapse;          // 2 inherit
    int m_nCaptionSide;             // 2 inherit
    int m_nEmptyCells;              // 2 inherit
    int m_nTableLayout;             // 2 inherit
    int m_bNoShade;
    int m_nListNavigation;
    int m_nDrawMethod;
    int m_nBackgroundDrawMethod;
    int m_nFocusEnsureVisibility;
    int m_nDelayedDraw;             // 1 inherit
    int m_nScrollBarType;           // 1 inherit
    POINT m_ptBackgroundPosition;
    int m_nTextIndent;
    RECT m_rcPadding;
    RECT m_rcBorder;
    RECT m_rcMargin;
    RECT m_rcCellPadding;
    RECT m_rcClip;
    RECT m_rcSlice;
    RECT m_rcBackgroundSlice;
    RECT m_rcBackgroundExtend;
    SIZE m_sizeCellSpacing;
    SIZE m_sizeExplicit;
    SIZE m_sizePercent;
    SIZE m_sizeSpan;
    COLORREF m_clrText;             // -2 declares "none"
    COLORREF m_clrBackground;       // -2 transparent
    COLORREF m_arrBorderColor[4];   // left, right, top, bottom; -1 not declared
    int m_arrBorderStyle[4];        // 2 inherit
    int m_nListStart;
    int m_nTransparency;
    int m_nBackgroundTransparency;
    CString m_strBackgroundImage;   // "inherit": the parent's
    CString m_strListStyleImage;
    CString m_strCursorImage;
    CString m_strContent;
    int m_nLineHeight;
    double m_dLineHeightFactor;
    int m_nWordSpacing;
    int m_nLetterSpacing;
    int m_nZIndex;
    int m_nOutlineWidth;
    COLORREF m_clrOutline;
    int m_nMaxHeight;
    int m_nMaxWidth;
    int m_nMinHeight;
    int m_nMinWidth;
    int m_nMarkerMinWidth;
    double m_dMaxHeightPercent;
    double m_dMaxWidthPercent;
    double m_dMinHeightPercent;
    double m_dMinWidthPercent;
    RECT m_rcOffset;
    RECT m_rcOffsetPercent;
    CExtRichStyleDescription::QuoteList m_listQuotes;
    SIZE m_sizeBorderSpacing;
    CString m_strContentBefore;
    CString m_strContentAfter;
    state_info_t m_stateAbilities;
    int m_nFocusOnMakeSelected;
    int m_nFocusOnMakeUnselectedSibling;
    int m_nFocusOffMakeUnselected;
    int m_nFocusOffMakeUnselectedSibling;

private:
    void SetUnset(bool bReset);
};
