// Declared style values: what a set of declarations says about each property, with an unset
// marker for every property they do not mention. Rules merge with one another in cascade
// order and are finally applied over the parent element's computed style.
#pragma once

#include "ExtRichStyleDescription.h"

class CExtRichStyleRule : public CExtRichStyleValues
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

    // Properties whose declared value can be the very value that otherwise means "not
    // declared" ("display: inline", "position: static", "line-height: normal",
    // "list-style-image: none", ...). A parser that writes one sets its bit; merging and
    // applying then take the value as declared, over an earlier rule's and over the parent's.
    enum e_declared_t : unsigned
    {
        __DECLARED_DISPLAY = 1u << 0,
        __DECLARED_POSITION = 1u << 1,
        __DECLARED_FLOAT = 1u << 2,
        __DECLARED_OVERFLOW = 1u << 3,
        __DECLARED_VISIBILITY = 1u << 4,
        __DECLARED_BORDER_COLLAPSE = 1u << 5,
        __DECLARED_CAPTION_SIDE = 1u << 6,
        __DECLARED_EMPTY_CELLS = 1u << 7,
        __DECLARED_TABLE_LAYOUT = 1u << 8,
        __DECLARED_BACKGROUND_REPEAT = 1u << 9,
        __DECLARED_BACKGROUND_ATTACHMENT = 1u << 10,
        __DECLARED_BACKGROUND_IMAGE = 1u << 11,
        __DECLARED_OUTLINE_STYLE = 1u << 12,
        __DECLARED_OUTLINE_WIDTH = 1u << 13,
        __DECLARED_LIST_STYLE_POSITION = 1u << 14,
        __DECLARED_LIST_STYLE_IMAGE = 1u << 15,
        __DECLARED_CURSOR = 1u << 16,
        __DECLARED_CLIP = 1u << 17,
        __DECLARED_Z_INDEX = 1u << 18,
        __DECLARED_LINE_HEIGHT = 1u << 19,
        __DECLARED_MAX_HEIGHT = 1u << 20,
        __DECLARED_MAX_WIDTH = 1u << 21,
        __DECLARED_WIDTH = 1u << 22,    // "auto": the automatic width, in pixels and percent
        __DECLARED_HEIGHT = 1u << 23,   // the same for the height
    };
    void Declare(unsigned nBits) { m_nDeclared |= nBits; }
    bool IsDeclared(unsigned nBits) const { return (m_nDeclared & nBits) != 0; }

    CExtRichStyleRule(const CExtRichStyleRule&) = delete;
    CExtRichStyleRule& operator=(const CExtRichStyleRule&) = delete;

    // The shared values (CExtRichStyleValues) hold declared values here, each with its own
    // unset marker; "inherit" is a code of its own where a property has one.
    int m_nFontWeight;
    int m_nFontWeightDelta;
    // A border colour that says "inherit": the parent's colour of the same side (-1 is
    // the unset marker, -2 a declared "none").
    static constexpr COLORREF __BORDER_COLOR_INHERIT = static_cast<COLORREF>(-3);

    int m_nItalic;                  // > 0 italic, < 0 upright, 0 not declared
    int m_nUnderline;
    int m_nLineThrough;
    CString m_strFontFamily;
    int m_nFontSize;                // pixels
    int m_nFontSizeDelta;
    double m_dFontSizeFactor;
    int m_nLineHeight;
    double m_dLineHeightFactor;
    unsigned m_nDeclared;           // e_declared_t bits

private:
    void SetUnset(bool bReset);
};
