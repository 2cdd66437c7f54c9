// The glyph painter of the paint manager: entries of the built-in glyph table, whose
// pixels are colour indices, put on a DC with one colour per index; and the glyphs of
// the system commands.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtGlyphPaint.h"

#include <algorithm>
#include <cstdlib>

void CExtPaintManager::PaintGlyphAt(CDC& dc, int x, int y, const CExtGlyphBitmap& glyph,
                                    const COLORREF* pColors)
{
    HDC hDC = dc.GetSafeHdc();
    const int w = glyph.GetWidth(), h = glyph.GetHeight();
    if (hDC == nullptr || pColors == nullptr || w <= 0 || h <= 0)
        return;
    const RECT rc = { x, y, x + w, y + h };
    if (!::RectVisible(hDC, &rc))
        return;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (const UINT n = glyph.GetPixel(col, row))
                ::SetPixel(hDC, x + col, y + row, pColors[n]);
}

void CExtPaintManager::PaintGlyph(CDC& dc, const RECT& rc, const CExtGlyphBitmap& glyph,
                                  const COLORREF* pColors)
{
    // The rectangle may come inverted; the glyph needs room in both directions.
    const int cxFree = std::abs(rc.right - rc.left) - glyph.GetWidth();
    const int cyFree = std::abs(rc.bottom - rc.top) - glyph.GetHeight();
    if (rc.left == rc.right || rc.top == rc.bottom || cxFree < 0 || cyFree < 0)
        return;
    PaintGlyphAt(dc, std::min(rc.left, rc.right) + cxFree / 2,
                 std::min(rc.top, rc.bottom) + cyFree / 2, glyph, pColors);
}

void CExtPaintManager::PaintGlyphEntry(CDC& dc, const RECT& rc, int nEntry, COLORREF clr)
{
    const COLORREF arrColors[2] = { 0, clr };
    PaintGlyph(dc, rc, ExtGlyphTableEntry(nEntry), arrColors);
}

int CExtPaintManager::SysCommandGlyphEntry(UINT nCommandId)
{
    switch (nCommandId) {
    case SC_CLOSE: return 1;
    case SC_MINIMIZE: return 6;
    case SC_MAXIMIZE: return 8;
    case SC_RESTORE: return 7;
    case SC_CONTEXTHELP: return 9;
    default: return -1;
    }
}

void CExtPaintManager::PaintSysCommandGlyph(CDC& dc, UINT nCommandId, const RECT& rc,
                                            bool bSelected, bool bPushed, bool bEnabled,
                                            COLORREF clrForce)
{
    const int nEntry = SysCommandGlyphEntry(nCommandId);
    if (nEntry < 0 || dc.GetSafeHdc() == nullptr)
        return;
    RECT rcGlyph = rc;
    if (bPushed) {
        SIZE sizeOffset = { 0, 0 };
        GetFocusRectOffset(sizeOffset);
        ::OffsetRect(&rcGlyph, sizeOffset.cx, sizeOffset.cy);
    }
    if (clrForce != COLORREF(-1)) {
        PaintGlyphEntry(dc, rcGlyph, nEntry, clrForce);
        return;
    }
    if (bEnabled) {
        PaintGlyphEntry(dc, rcGlyph, nEntry,
                        LookupColor(bSelected ? CLR_MENUTEXT_IN : CLR_MENUTEXT_OUT));
        return;
    }
    // Embossed: the light copy one pixel down and right, the dark one in place.
    RECT rcLight = rcGlyph;
    ::OffsetRect(&rcLight, 1, 1);
    PaintGlyphEntry(dc, rcLight, nEntry, LookupColor(CLR_3DHILIGHT_OUT));
    PaintGlyphEntry(dc, rcGlyph, nEntry, LookupColor(CLR_3DSHADOW_OUT));
}
