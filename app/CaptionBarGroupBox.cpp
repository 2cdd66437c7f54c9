#include "CaptionBarGroupBox.h"

#include "ExtPaintManager.h"

#include <cmath>

namespace
{
// The relative luminance of a colour (sRGB channels linearised, then weighted).
double CaptionBarLuminance(COLORREF clr)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(clr)) + 0.7152 * channel(GetGValue(clr))
         + 0.0722 * channel(GetBValue(clr));
}
} // namespace

COLORREF CCaptionBarGroupBox::ReadableTextOn(COLORREF clrBack)
{
    const double l = CaptionBarLuminance(clrBack);
    const double onWhite = 1.05 / (l + 0.05);
    const double onBlack = (l + 0.05) / 0.05;
    return onBlack > onWhite ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

COLORREF CCaptionBarGroupBox::GetCaptionTextColor(bool bEnabled)
{
    const COLORREF clrSet = CExtGroupBox::GetCaptionTextColor(bEnabled);
    if (clrSet != COLORREF(-1) || m_nFrameStyle != STYLE_CAPTION)
        return clrSet;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return clrSet;
    COLORREF clrBar = GetFrameColor(bEnabled);
    if (clrBar == COLORREF(-1))
        clrBar = pPM->LookupColor(CExtPaintManager::CLR_ID_1032, this);
    return ReadableTextOn(clrBar);
}
