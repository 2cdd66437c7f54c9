// Built-in glyphs (small pixel images whose pixels are colour indices), the glyph painter,
// the expand/collapse button images, group-box captions and header controls: the bodies
// every theme shares, with the variants of the theme families.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

#include "ExtCmdIcon.h"

class CExtPaintManager;

class CExtGlyphBitmap
{
public:
    CExtGlyphBitmap();
    // A glyph over a pixel table in static data (referenced, not copied).
    CExtGlyphBitmap(int nWidth, int nHeight, int nColors, const UINT* pPixels);
    // A copy turned clockwise by 0, 90, 180 or 270 degrees (an owned pixel table).
    CExtGlyphBitmap(const CExtGlyphBitmap& other, int nAngle = 0);
    CExtGlyphBitmap& operator=(const CExtGlyphBitmap& other);
    ~CExtGlyphBitmap();

    void Init(int nWidth, int nHeight, int nColors, const UINT* pPixels);
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetColorCount() const { return m_nColors; }
    // The glyph's width and height.
    CSize CopyPointPair() const { return CSize(m_nWidth, m_nHeight); }
    UINT GetPixel(int x, int y) const { return m_pPixels[y * m_nWidth + x]; }
    bool IsEmpty() const { return m_pPixels == nullptr || m_nWidth <= 0 || m_nHeight <= 0; }
    // Frees the pixels (when owned) and returns to the empty 0 x 0 glyph of one colour.
    void Empty();
    // Takes the other glyph's pixels, size and ownership and leaves it empty.
    void TakeOver(CExtGlyphBitmap& other);
    // Turns the glyph clockwise by 90, 180 or 270 degrees; other angles change nothing.
    void Rotate(int nAngle);
    // Frees the pixels (when owned) and copies the other glyph's size, colour count and
    // pixels into a table of its own; false (and an empty glyph) when no memory is left.
    bool CopyFrom(const CExtGlyphBitmap& other);
    // The empty 0 x 0 glyph of one colour, without freeing anything.
    void Reset();
    // The glyph of a built-in glyph code at a DPI level 1..8, drawn by rule or copied from
    // its pixel table; empty for the codes that have neither.
    void BuildFromCode(int nCode, int nLevel);

    // Decides per pixel whether it stays out of a region (true) or joins it.
    typedef bool (*PFN_PIXEL_PREDICATE)(const CExtGlyphBitmap& glyph, int x, int y,
                                        UINT nColorIndex, LPARAM lParam);
    static bool IsGlyphPixelTransparent(const CExtGlyphBitmap& glyph, int x, int y,
                                        UINT nColorIndex, LPARAM lParam);
    // Makes the region object the region of every pixel the predicate keeps (by default
    // every painted pixel), in the glyph's own coordinates. The object is emptied first and
    // stays empty (false) for an empty glyph or when no region can be made; when a pixel
    // cannot be added, the region built so far is the result.
    bool GenerateRegion(CRgn& rgn, PFN_PIXEL_PREDICATE pfnTransparent = &IsGlyphPixelTransparent,
                        LPARAM lParam = 0) const;

protected:
    void Release();

    int m_nWidth;
    int m_nHeight;
    int m_nColors;
    const UINT* m_pPixels;
    bool m_bOwned;
};

// The glyph table: 72 entries, one per glyph code 0..71, that start as copies of the
// empty 9 x 9 glyph and are filled with the built-in shapes for the screen's DPI level.
enum { __EXT_GLYPH_TABLE_SIZE = 72 };
CExtGlyphBitmap& ExtGlyphTableEntry(int nIndex);

// Glyph painting.
void ExtPaintGlyphAt(CDC& dc, int x, int y, const CExtGlyphBitmap& glyph, const COLORREF* pColors);
void ExtPaintGlyph(CDC& dc, const RECT& rc, const CExtGlyphBitmap& glyph, const COLORREF* pColors);

// Boxed plus (collapsed) or minus (expanded), 9 x 9 or 11 x 11, transparent around.
bool ExtLoadExpandButtonIcon(CExtCmdIcon& icon, bool bExpanded, bool bLarge);

// The caption text of a group box; always false (the frame is drawn by the caller).
bool ExtPaintGroupBoxCaption(CExtPaintManager* pPM, CDC& dc, LPCSTR strText, COLORREF clrText,
                             HFONT hFont, UINT nFormat, bool bEnabled, const RECT& rc,
                             CObject* pWnd);

// The argument list of a header item.
struct EXTHEADERITEMREQUEST
{
    CDC* m_pDC;
    RECT m_rcItem;
    RECT m_rcItemEntire;
    RECT m_rcIcon;
    RECT m_rcText;
    RECT m_rcSortArrow;
    RECT m_rcButton;
    RECT m_rcButtonIcon;
    bool m_bSorted;
    bool m_bSortAscending;
    LPARAM m_lValue1, m_lValue2;
    CExtCmdIcon* m_pIconItem;
    CExtCmdIcon* m_pIconButton;
    bool m_bHover, m_bPressed, m_bButtonHover;
    LPCSTR m_strText;
    CObject* m_pHelperSrc;
    LPARAM m_lParam;
};

// The request as one object, the record the paint manager's PaintHeaderItem takes.
class CExtHeaderItemRecord : public CObject
{
public:
    EXTHEADERITEMREQUEST m_request;
};

void ExtPaintHeaderBackground(CExtPaintManager* pPM, CDC& dc, const RECT& rc, CObject* pWnd,
                              LPARAM lParam);
// A vertical header gradient from the top colour to the bottom colour, at most 256 steps.
void ExtPaintHeaderGradient(CDC& dc, const RECT& rc, COLORREF clrTop, COLORREF clrBottom);
// The item by the paint manager's family (classic, XP and its heirs, native).
void ExtPaintHeaderItem(CExtPaintManager* pPM, const EXTHEADERITEMREQUEST& r);
// The bodies of the two looks.
void ExtPaintHeaderItemClassic(CExtPaintManager* pPM, const EXTHEADERITEMREQUEST& r);
void ExtPaintHeaderItemXP(CExtPaintManager* pPM, const EXTHEADERITEMREQUEST& r, bool bThemed);
