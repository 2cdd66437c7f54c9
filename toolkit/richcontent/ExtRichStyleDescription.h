// The computed style of an element and its font part, as far as the value parsers read them
// today: the parent's font height that "em" and "%" lengths are measured against, and the
// record of one pair of quotation marks. The style system grows these classes.
#pragma once

#include <framework/framework.h>

class CExtRichFontDescription
{
public:
    CExtRichFontDescription();
    virtual ~CExtRichFontDescription();

    LOGFONTA m_lf;                  // lfHeight negative: the character height in pixels
    int m_nLineHeight;              // pixels; -1 normal
    double m_dLineHeightFactor;     // a multiple of the font's line; 1.0 normal
};

class CExtRichStyleDescription
{
public:
    // One pair of quotation marks.
    struct CQuoutes
    {
        CQuoutes();
        CString m_strOpen;
        CString m_strClose;
    };

    CExtRichStyleDescription();
    virtual ~CExtRichStyleDescription();

    CExtRichFontDescription m_font;
};
