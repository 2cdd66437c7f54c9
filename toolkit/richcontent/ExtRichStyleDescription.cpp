#include "ExtRichStyleDescription.h"

#include <cstring>

CExtRichFontDescription::CExtRichFontDescription() : m_nLineHeight(-1), m_dLineHeightFactor(1.0)
{
    std::memset(&m_lf, 0, sizeof(m_lf));
    m_lf.lfCharSet = DEFAULT_CHARSET;
}

CExtRichFontDescription::~CExtRichFontDescription() = default;

CExtRichStyleDescription::CQuoutes::CQuoutes() = default;

CExtRichStyleDescription::CExtRichStyleDescription() = default;

CExtRichStyleDescription::~CExtRichStyleDescription() = default;
