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

private:
    void SetUnset(bool bReset);
};
