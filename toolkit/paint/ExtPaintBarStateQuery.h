// What the Office looks ask of tab windows and floating frames about the bars they show:
// whether an item's bar flashes its caption, and which bar a floating frame holds. The
// windows live in the bars library, which the themes do not link: they implement these
// interfaces and the themes find them by dynamic_cast.
#pragma once

#include <framework/framework.h>

class CExtPmTabItemFlashQuery
{
public:
    virtual ~CExtPmTabItemFlashQuery() = default;
    // While the bar that item nIndex stands for flashes its caption and the flash is lit:
    // true with the bar's flash text and background colours (-1 where it has none).
    virtual bool PmTabGetItemFlash(int nIndex, COLORREF& clrText, COLORREF& clrBack) const = 0;
};

class CExtPmMiniFrameQuery
{
public:
    virtual ~CExtPmMiniFrameQuery() = default;
    // The bar the frame holds (null for none), and whether it is a fixed-size (tool-bar
    // like) bar rather than a resizable one.
    virtual CObject* PmGetFrameBar() const = 0;
    virtual bool PmIsFrameBarFixed() const = 0;
};
