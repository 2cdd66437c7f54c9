// The computed style of an element of a rich document, its font part, and the record of
// interactive and structural states that items, rules and styles share. Layout, painting
// and hit testing read an element's style from here and nothing else.
#pragma once

#include <framework/framework.h>

// Fourteen entries, each 0 (not specified), 1 (no) or 2 (yes, required).
struct state_info_t
{
    int m_nAfter;
    int m_nBefore;
    int m_nFirstChild;
    int m_nFirstLetter;
    int m_nFirstLine;
    int m_nDisabled;
    int m_nActive;
    int m_nFocus;
    int m_nSelected;
    int m_nHover;
    int m_nPressed;
    int m_nReserved;
    int m_nLink;
    int m_nVisited;

    enum { __ENTRY_COUNT = 14 };

    state_info_t() { Empty(); }

    int& Entry(int nIndex) { return (&m_nAfter)[nIndex]; }
    int Entry(int nIndex) const { return (&m_nAfter)[nIndex]; }

    // Inline: every item, rule and style starts with one or more of these records.
    void Empty()
    {
        m_nAfter = m_nBefore = m_nFirstChild = m_nFirstLetter = m_nFirstLine = m_nDisabled = 0;
        m_nActive = m_nFocus = m_nSelected = m_nHover = m_nPressed = m_nReserved = 0;
        m_nLink = m_nVisited = 0;
    }
    // All 0, then disabled, hover and pressed 2: the abilities an element has by default.
    void ResetAbilities();
    void Assign(const state_info_t& other);
    bool IsEmpty() const;
    // Every non-zero entry of the other replaces the same entry here.
    void MergeNonZero(const state_info_t& other);
    // This record as a selector's requirements against an item's live states.
    bool Matches(const state_info_t& itemState) const;
};

class CExtRichFontDescription
{
public:
    CExtRichFontDescription();
    virtual ~CExtRichFontDescription();

    // -1, 0 or 1: face name, sizes and angles, weight, line height, the three styles as
    // yes/no, then the character set and the precisions.
    virtual int Compare(const CExtRichFontDescription& other) const;
    virtual void Assign(const CExtRichFontDescription& other);
    virtual void SetFromFont(CFont* pFont);
    // A new font the caller owns, turned for the text angle (0, 90, 180, 270); null when no
    // face is chosen or the system refuses.
    virtual HFONT CreateFont(int nAngle, bool bUnderline) const;
    // The record CreateFont makes its font from (the face name's unused bytes zero); false
    // when no face is chosen.
    bool GetTurnedLogFont(int nAngle, bool bUnderline, LOGFONTA& lf) const;

    // The font's record with the character set left to the system.
    void SetFromHandle(HFONT hFont);

    LOGFONTA m_lf;                  // lfHeight negative: the character height in pixels
    int m_nLineHeight;              // pixels; -1 normal
    double m_dLineHeightFactor;     // a multiple of the font's line; 1.0 normal
};

// The values a computed style and a rule of declared values both hold, under one name each:
// the style's are computed values, the rule's declared ones or its unset markers.
class CExtRichStyleValues
{
public:
    // One pair of quotation marks.
    struct CQuoutes
    {
        CQuoutes();
        CString m_strOpen;
        CString m_strClose;
    };
    typedef CList<CQuoutes, CQuoutes> QuoteList;

    // Every value here copied from the other.
    void AssignValues(const CExtRichStyleValues& other);

    int m_nTextAlign;               // 0 left, 1 center, 2 right, 3 justify, 4 justify all, 5 rtl
    int m_nVerticalAlign;           // 0 top .. 5 baseline, 6 sub, 7 super
    int m_nWhiteSpace;              // 0 normal, 1 nowrap, 2 pre, 3 pre-line, 4 pre-wrap
    int m_nBackgroundRepeat;        // 0 repeat, 1 x, 2 y, 3 none
    int m_nBackgroundAttachment;
    int m_nBackgroundPosition;      // bits 0-1 horizontal, 2-3 vertical keyword
    int m_nBackgroundPositionMode;  // 0 no image, 1 keywords, 2 percent, 3 pixels
    int m_nBackgroundColorMode;     // 0 transparent, 1 m_clrBackground
    int m_nOutlineStyle;
    int m_nListStylePosition;       // 0 inside, 1 outside
    int m_nListStyleType;
    int m_nDisplay;                 // 0 none, 1 block, 2 inline, ... 16 ui-dock
    int m_nDock;
    int m_nVisibility;              // 0 visible, 1 hidden, 2 collapse
    int m_nPosition;                // 0 absolute, 1 fixed, 2 relative, 3 static
    int m_nOverflow;
    int m_nScrollBarH;
    int m_nScrollBarV;
    int m_nFloat;                   // 0 left, 1 right, 2 none
    int m_nCursor;
    int m_nClip;
    int m_nZIndexMode;
    int m_nBorderCollapse;
    int m_nCaptionSide;
    int m_nEmptyCells;
    int m_nTableLayout;
    int m_bNoShade;
    int m_nListNavigation;
    int m_nDrawMethod;
    int m_nBackgroundDrawMethod;
    int m_nFocusEnsureVisibility;
    int m_nDelayedDraw;
    int m_nScrollBarType;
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
    SIZE m_sizeExplicit;            // -1 auto
    SIZE m_sizePercent;             // -1 none
    SIZE m_sizeSpan;
    COLORREF m_clrText;             // -1 the caller's colour
    COLORREF m_clrBackground;       // -1 none, -2 transparent
    COLORREF m_arrBorderColor[4];   // left, right, top, bottom
    int m_arrBorderStyle[4];
    int m_nListStart;
    int m_nTransparency;
    int m_nBackgroundTransparency;
    CString m_strBackgroundImage;
    CString m_strListStyleImage;
    CString m_strCursorImage;
    CString m_strContent;
    int m_nWordSpacing;             // -32761 normal
    int m_nLetterSpacing;
    int m_nTextTransform;           // -1 none, 0 capitalize, 1 upper, 2 lower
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
    RECT m_rcOffset;                // left, top, right, bottom; -32761 auto
    RECT m_rcOffsetPercent;
    QuoteList m_listQuotes;
    int m_nZIndex;
    SIZE m_sizeBorderSpacing;
    CString m_strContentBefore;
    CString m_strContentAfter;
    state_info_t m_stateAbilities;
    int m_nFocusOnMakeSelected;
    int m_nFocusOnMakeUnselectedSibling;
    int m_nFocusOffMakeUnselected;
    int m_nFocusOffMakeUnselectedSibling;

protected:
    // The values are set by the owner.
    CExtRichStyleValues();
    ~CExtRichStyleValues();
    // The values whose default a style and a rule share (the rule's unset markers).
    void SetSharedDefaults();
};

class CExtRichStyleDescription : public CExtRichStyleValues
{
public:
    CExtRichStyleDescription();
    CExtRichStyleDescription(const CExtRichStyleDescription& other);
    CExtRichStyleDescription& operator=(const CExtRichStyleDescription& other)
    {
        Assign(other);
        return *this;
    }

    // -1, 0 or 1 field by field, the first difference deciding; the abilities take no part.
    virtual int Compare(const CExtRichStyleDescription& other) const;
    virtual void Assign(const CExtRichStyleDescription& other);
    // Every field back to its default but the font and the quotation marks.
    virtual void Reset();
    virtual ~CExtRichStyleDescription();
    virtual HFONT CreateFont(int nAngle, bool bUnderline) const;

    // The description every element's style returns to when it is recomputed.
    static const CExtRichStyleDescription& GetDefault();

    CExtRichFontDescription m_font;

private:
    void SetDefaults();
};
