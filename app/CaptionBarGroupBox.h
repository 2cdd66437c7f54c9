// The group boxes of the configuration pages and the oscilloscope: a framed box whose
// caption stands in a filled bar of the frame colour. The look's frame colour is a mid
// tone in several looks (grey, blue, silver), on which the white caption text the box
// writes by default can hardly be read; unless a caption colour is set, the caption is
// written in white or black, whichever stands out more from the bar.
#pragma once

#include "CExtGroupBox.h"

class CCaptionBarGroupBox : public CExtGroupBox
{
public:
    COLORREF GetCaptionTextColor(bool bEnabled) override;

    // White or black, whichever has the higher contrast ratio (WCAG) against clrBack.
    static COLORREF ReadableTextOn(COLORREF clrBack);
};
