// The rich content engine's text-drawing entry. Until the HTML engine lands every text
// is treated as plain and drawn or measured with DrawTextA. At 90 degrees (reading
// upwards) and 270 degrees (reading downwards) a measured text swaps its extents and a
// single line is drawn with a turned copy of the DC's font.
#pragma once

#include <framework/framework.h>

// Format codes: 0 detect (plain or HTML), 1 plain text, 2 HTML.
enum e_rich_text_format_t
{
    __EXT_RICH_TEXT_DETECT = 0,
    __EXT_RICH_TEXT_PLAIN = 1,
    __EXT_RICH_TEXT_HTML = 2,
};

// Draws, or with DT_CALCRECT measures, a text; the result is that of DrawText (the
// text height). pRect is updated on measuring. lParam is reserved for the engine.
int RichDrawTextEx(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nLength,
                   LPRECT pRect, UINT nDrawTextFlags, LPARAM lParam = 0);
