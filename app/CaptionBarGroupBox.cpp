/*
 * Picks the caption colour: a set colour wins, other frame styles keep the base class's answer,
 * and without a paint manager it stays -1.
 */
#include "CaptionBarGroupBox.h"

#include "ExtPaintManager.h"
#include "ExtPaintShared.h"

COLORREF CCaptionBarGroupBox::ReadableTextOn(COLORREF clrBack)
{
    // A luminance of 0.2 gives 1.05 / 0.25 = 4.2 for white and 0.25 / 0.05 = 5 for black, so
    // black; a tie goes to white.
    const double l = ExtRelativeLuminance(clrBack);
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
