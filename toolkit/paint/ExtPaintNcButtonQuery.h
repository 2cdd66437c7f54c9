// What the paint manager asks of a button in a control bar's caption (close, pin, options):
// whether the bar it belongs to is a fixed-size, tool-bar like bar. Caption buttons live in
// the bars library, which the paint manager does not link.
#pragma once

class CExtPmNcAreaButtonQuery
{
public:
    virtual ~CExtPmNcAreaButtonQuery() = default;
    virtual bool PmIsBarFixed() const = 0;
};
