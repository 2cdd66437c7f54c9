// The glyph painter of the paint manager: entries of the built-in glyph table, whose
// pixels are colour indices, put on a DC with one colour per index; and the glyphs of
// the system commands.
#include "ExtPaintManager.h"
#include "ExtPaintHelpers.h"
#include "ExtGlyphPaint.h"

#include <algorithm>
#include <vector>


// The toolkit's one glyph painter does the work; themes override these to draw otherwise.
void CExtPaintManager::PaintGlyphAt(CDC& dc, int x, int y, const CExtGlyphBitmap& glyph,
                                    const COLORREF* pColors)
{
    if (dc.GetSafeHdc() != nullptr)
        ExtPaintGlyphAt(dc, x, y, glyph, pColors);
}

void CExtPaintManager::PaintGlyph(CDC& dc, const RECT& rc, const CExtGlyphBitmap& glyph,
                                  const COLORREF* pColors)
{
    // The rectangle may come inverted; the glyph is centred when it fits in both directions.
    if (dc.GetSafeHdc() != nullptr)
        ExtPaintGlyph(dc, rc, glyph, pColors);
}

void CExtPaintManager::PaintGlyphEntry(CDC& dc, const RECT& rc, int nEntry, COLORREF clr)
{
    // Every colour index of the glyph in the one colour.
    const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(nEntry);
    std::vector<COLORREF> arrColors(size_t(std::max(glyph.GetColorCount(), 2)), clr);
    arrColors[0] = 0;
    PaintGlyph(dc, rc, glyph, arrColors.data());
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
