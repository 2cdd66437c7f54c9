// What the paint manager asks of a control that keeps text colours of its own. Kept apart
// from the paint manager's header so that the controls implement it without including it.
#pragma once

#include <windows.h>

// What the paint manager asks of a control that keeps text colours of its own: the colour set
// for a state, -1 when none is set (the look decides then).
class CExtPmControlTextColorQuery
{
public:
    enum e_text_state
    {
        TEXT_NORMAL = 0,
        TEXT_HOT = 1,
        TEXT_PRESSED = 2,
        TEXT_DISABLED = 3,
    };
    virtual ~CExtPmControlTextColorQuery() = default;
    virtual COLORREF PmGetOwnTextColor(int nTextState) const = 0;
};
