// The picture of a check-box list entry drawn part by part on its own, for the tests of the
// lists that draw their entries as the check-list does: the window colour behind, the look's
// check box with the given state code 2 pixels in and centred, and from the box's width plus 4
// the text part (the highlight behind a selected enabled entry, grey text for a disabled one,
// the grid window's font or the GUI font, inset by the entry's extra space) with a focus frame
// drawn white on black around a selected entry.
#pragma once

#include "CellCanvas.h"

#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintShared.h>
#include <ExtRichDrawText.h>

#include <string>

// The entry fills the whole canvas of cx x cy pixels.
inline void ListEntryPictureDraw(CellCanvas& expected, int cx, int cy, CWnd& grid, int nState, bool bSelected,
                                 bool bEnabled, const CSize& szCheck, const CSize& szExtra, const char* szText)
{
    const RECT rcItem = {0, 0, cx, cy};
    const COLORREF clrBack = ::GetSysColor(bSelected && bEnabled ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    expected.dc().FillSolidRect(0, 0, cx, cy, ::GetSysColor(COLOR_WINDOW));
    const LONG nTop = (cy - szCheck.cy) / 2;
    PAINTCHECKRADIODATA data(&grid, nState, rcItem, nullptr, nullptr, 0, false, false, bSelected, false, bEnabled,
                             false);
    data.m_rcBox = CRect(2, nTop, 2 + szCheck.cx, nTop + szCheck.cy);
    g_PaintManagerHolder.GetCurrentPaintManager()->PaintCheckBoxBox(expected.dc(), data);
    const RECT rcContent = {szCheck.cx + 4, 0, cx, cy};
    expected.dc().FillSolidRect(&rcContent, clrBack);
    // The grid window's font, the GUI font when it has none.
    HFONT hFont = (HFONT)grid.SendMessage(WM_GETFONT);
    HGDIOBJ hOld = ::SelectObject(expected.dc().GetSafeHdc(),
                                  hFont != nullptr ? (HGDIOBJ)hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    expected.dc().SetBkMode(TRANSPARENT);
    expected.dc().SetTextColor(::GetSysColor(!bEnabled ? COLOR_GRAYTEXT : bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    RECT rcText = rcContent;
    ::InflateRect(&rcText, -szExtra.cx, -szExtra.cy);
    RichDrawTextAutoSz(expected.dc().GetSafeHdc(), szText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(expected.dc().GetSafeHdc(), hOld);
    if (bSelected)
    {
        expected.dc().SetTextColor(RGB(255, 255, 255));
        expected.dc().SetBkColor(RGB(0, 0, 0));
        expected.dc().DrawFocusRect(&rcContent);
    }
}

// The pixels of the two canvases' first cx x cy that differ, and where the first one is.
inline int ListEntryPictureDifferences(const CellCanvas& shown, const CellCanvas& expected, int cx, int cy,
                                       std::string& strFirst)
{
    int nDiffering = 0;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (shown.At(x, y) != expected.At(x, y) && nDiffering++ == 0)
                strFirst = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return nDiffering;
}
