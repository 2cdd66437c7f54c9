/*
 * Paints small colour-indexed glyphs, expand-button icons, group-box captions and list headers. A
 * glyph either borrows its pixel table from the caller or owns a heap copy, and copying and
 * turning both build a second glyph whose table is then taken over. Header painting picks a look
 * from the paint manager's class and the high-contrast setting, and draws plain colours and 3-D
 * frames where the theme cannot paint. Sort arrows come from a shared glyph table, whose entries
 * are handed out by reference, so a change to one lasts for later painting. Painters that select
 * fonts or change text settings put the old ones back, because the device context belongs to the
 * caller.
 */
#include "ExtGlyphPaint.h"

#include "ExtColor.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <ExtPaintManager.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace {

// An empty rectangle or one wholly outside the clipping region counts as not visible, so callers
// can skip colour lookups and theme calls as well as the drawing.
bool Visible(CDC& dc, const RECT& rc)
{
    return !::IsRectEmpty(&rc) && ::RectVisible(dc.GetSafeHdc(), &rc) != FALSE;
}

void GlyphFillSolid(HDC hDC, const RECT& rc, COLORREF clr)
{
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

// Draws a frame one pixel thick. The light strips stop one pixel short, so the top-right and
// bottom-left corners take the bottom-right colour. For a rectangle 10 wide, the top strip covers
// x 0 to 8 and the bottom strip x 0 to 9.
void Frame3D(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // Narrow items can leave an inner rectangle with no area after deflating; nothing is drawn for
    // it.
    if (w <= 0 || h <= 0)
        return;
    GlyphFillSolid(hDC, RECT{rc.left, rc.top, rc.right - 1, rc.top + 1}, clrTopLeft);
    GlyphFillSolid(hDC, RECT{rc.left, rc.top, rc.left + 1, rc.bottom - 1}, clrTopLeft);
    GlyphFillSolid(hDC, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, clrBottomRight);
    GlyphFillSolid(hDC, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, clrBottomRight);
}

// 9 x 9 pixels of colour index 0, which the glyph painter skips. It is static because glyphs set
// up from it only borrow the pointer.
const UINT kEmptyPixels[81] = {};

// A pixel table for a glyph of w x h, or null when it cannot be had (no memory, a size
// beyond the address space).
UINT* AllocatePixels(int w, int h)
{
    if (w <= 0 || h <= 0)
        return nullptr;
    // No object is larger than half the address space; the allocation itself reports a
    // failure with null.
    const unsigned long long nPixels = static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h);
    // Comparing the pixel count with the limit divided by the pixel size keeps the multiplication
    // below from wrapping. The product of two positive ints always fits in 64 bits, so the count
    // itself is exact.
    if (nPixels > static_cast<unsigned long long>(PTRDIFF_MAX / sizeof(UINT)))
        return nullptr;
    return static_cast<UINT*>(::operator new[](static_cast<size_t>(nPixels) * sizeof(UINT), std::nothrow));
}

} // namespace

// ---- glyphs -----------------------------------------------------------------------------

CExtGlyphBitmap::CExtGlyphBitmap()
    : m_nWidth(0), m_nHeight(0), m_nColors(1), m_pPixels(nullptr), m_bOwned(false)
{
}

// The glyph borrows pPixels, so the table must outlive it and hold nWidth * nHeight entries, row
// by row.
CExtGlyphBitmap::CExtGlyphBitmap(int nWidth, int nHeight, int nColors, const UINT* pPixels)
    : CExtGlyphBitmap()
{
    // Init releases the old table first, so the delegated default constructor must already have
    // set the pointer and the ownership flag.
    Init(nWidth, nHeight, nColors, pPixels);
}

// Builds an owned copy of the other glyph, turned clockwise by 90, 180 or 270 degrees. Any other
// angle gives a straight copy, which assignment and CopyFrom rely on by passing 0.
CExtGlyphBitmap::CExtGlyphBitmap(const CExtGlyphBitmap& other, int nAngle) : CExtGlyphBitmap()
{
    const int w = other.m_nWidth, h = other.m_nHeight;
    // A quarter turn exchanges width and height: a 3 x 2 glyph becomes 2 x 3.
    const bool bSwap = nAngle == 90 || nAngle == 270;
    m_nWidth = bSwap ? h : w;
    m_nHeight = bSwap ? w : h;
    m_nColors = other.m_nColors;
    if (w <= 0 || h <= 0 || other.m_pPixels == nullptr)
    {
        // The size was set above and must be cleared again, since a size without a table would let
        // readers follow a null pointer.
        m_nWidth = m_nHeight = 0;
        return;
    }
    UINT* p = AllocatePixels(w, h);
    if (p == nullptr)
    {   // No memory: the empty glyph.
        m_nWidth = m_nHeight = 0;
        m_nColors = 1;
        return;
    }
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // (tx, ty) is where the source pixel lands. In a 3 x 2 glyph turned by 90, the
            // top-left pixel (0, 0) goes to tx = 2 - 1 - 0 = 1, ty = 0, the top-right corner of
            // the 2 x 3 result.
            int tx = x, ty = y;
            switch (nAngle)
            {
            case 90: tx = h - 1 - y; ty = x; break;
            case 180: tx = w - 1 - x; ty = h - 1 - y; break;
            case 270: tx = y; ty = w - 1 - x; break;
            default: break;
            }
            // The two tables have different row lengths after a quarter turn: the target advances
            // by m_nWidth, the source by its own width w.
            p[ty * m_nWidth + tx] = other.m_pPixels[y * w + x];
        }
    }
    m_pPixels = p;
    m_bOwned = true;
}

CExtGlyphBitmap& CExtGlyphBitmap::operator=(const CExtGlyphBitmap& other)
{
    if (this != &other)
    {
        // The copy is complete before the old table is given up. If there is no memory the copy is
        // empty and this glyph becomes empty too, without a report; CopyFrom does the same but
        // tells the caller.
        CExtGlyphBitmap copy(other, 0);
        TakeOver(copy);
    }
    return *this;
}

CExtGlyphBitmap::~CExtGlyphBitmap()
{
    Release();
}

// Frees only an owned table; a borrowed one is just forgotten. Size and colour count stay as they
// were, so callers must set them afterwards to match the missing table.
void CExtGlyphBitmap::Release()
{
    if (m_bOwned)
        delete[] m_pPixels;
    m_pPixels = nullptr;
    m_bOwned = false;
}

void CExtGlyphBitmap::Empty()
{
    Release();
    m_nWidth = m_nHeight = 0;
    m_nColors = 1;
}

// Moves the table over without copying pixels. The source ends up empty and no longer the owner,
// so its destructor cannot free the table that now belongs here.
void CExtGlyphBitmap::TakeOver(CExtGlyphBitmap& other)
{
    if (this == &other)
        return;
    Release();
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nColors = other.m_nColors;
    m_pPixels = other.m_pPixels;
    m_bOwned = other.m_bOwned;
    other.m_pPixels = nullptr;
    other.m_bOwned = false;
    other.m_nWidth = other.m_nHeight = 0;
    other.m_nColors = 1;
}

// Turns the glyph in place by way of a second, owned table, so a borrowed table is never written
// to. Angles other than 90, 180 and 270 leave the glyph alone.
void CExtGlyphBitmap::Rotate(int nAngle)
{
    if ((nAngle != 90 && nAngle != 180 && nAngle != 270) || IsEmpty())
        return;
    CExtGlyphBitmap turned(*this, nAngle);
    // With no memory for the turned table the glyph keeps its old pixels and direction.
    if (turned.IsEmpty())
        return;
    TakeOver(turned);
}

bool CExtGlyphBitmap::CopyFrom(const CExtGlyphBitmap& other)
{
    if (this == &other)
        return true;
    CExtGlyphBitmap copy(other, 0);
    // Worked out before TakeOver, which clears the pointer in the copy. A null table is a failure
    // only when the source had pixels to copy; copying an empty glyph succeeds.
    const bool bFailed = copy.m_pPixels == nullptr && other.m_pPixels != nullptr
                         && other.m_nWidth > 0 && other.m_nHeight > 0;
    TakeOver(copy);
    if (bFailed)
        Empty();
    return !bFailed;
}

// Clears the fields without freeing the table, unlike Empty, so an owned table must have been
// released or handed on before.
void CExtGlyphBitmap::Reset()
{
    m_nWidth = m_nHeight = 0;
    m_nColors = 1;
    m_pPixels = nullptr;
    m_bOwned = false;
}

// Pixel test for GenerateRegion that agrees with the glyph painter: colour index 0 is the
// background and is left out.
bool CExtGlyphBitmap::IsGlyphPixelTransparent(const CExtGlyphBitmap&, int, int,
                                              UINT nColorIndex, LPARAM)
{
    return nColorIndex == 0;
}

// Builds the region as the union of 1 x 1 squares, one for each pixel that the predicate does not
// call transparent. The old region is deleted first, even when the call then returns false. A
// glyph with only transparent pixels returns true with an empty region.
bool CExtGlyphBitmap::GenerateRegion(CRgn& rgn, PFN_PIXEL_PREDICATE pfnTransparent, LPARAM lParam) const
{
    rgn.DeleteObject();
    if (IsEmpty() || pfnTransparent == nullptr)
        return false;
    // CombineRgn needs an existing region as its target, so the union starts from an empty one.
    if (!rgn.CreateRectRgn(0, 0, 0, 0))
        return false;
    const HRGN hRgn = static_cast<HRGN>(rgn.GetSafeHandle());
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y) {
            if (pfnTransparent(*this, x, y, GetPixel(x, y), lParam))
                continue;
            HRGN hPixel = ::CreateRectRgn(x, y, x + 1, y + 1);
            if (hPixel == nullptr)
                return true;
            ::CombineRgn(hRgn, hRgn, hPixel, RGN_OR);
            ::DeleteObject(hPixel);
        }
    return true;
}

// Points the glyph at a caller's table without copying it. Release leaves the ownership flag off,
// so the new table is never freed here. The argument must not be the table this glyph owns, which
// is freed before the pointer is stored.
void CExtGlyphBitmap::Init(int nWidth, int nHeight, int nColors, const UINT* pPixels)
{
    Release();
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nColors = nColors;
    m_pPixels = pPixels;
}

// Returns a reference into a table shared by all callers. Entries start as blank 9 x 9 glyphs with
// two colours, so a code that nobody has filled in paints nothing.
CExtGlyphBitmap& ExtGlyphTableEntry(int nIndex)
{
    static CExtGlyphBitmap s_empty(9, 9, 2, kEmptyPixels);
    static std::vector<CExtGlyphBitmap> s_table(__EXT_GLYPH_TABLE_SIZE, s_empty);
    if (nIndex < 0 || nIndex >= int(__EXT_GLYPH_TABLE_SIZE)) {
        // No such glyph code: an empty glyph (painted as nothing), made empty again on every
        // such request, so that what a caller did to it does not last.
        TRACE("ExtGlyphTableEntry: no glyph code %d\n", nIndex);
        static CExtGlyphBitmap s_none;
        s_none.Empty();
        return s_none;
    }
    return s_table[size_t(nIndex)];
}

// Paints with the glyph's top-left pixel at (x, y). Index 0 is skipped, so the first colour in the
// list is never read. With two colours, only pixels of index 1 are painted.
void ExtPaintGlyphAt(CDC& dc, int x, int y, const CExtGlyphBitmap& glyph, const COLORREF* pColors)
{
    const int w = glyph.GetWidth(), h = glyph.GetHeight();
    if (w <= 0 || h <= 0 || pColors == nullptr)
        return;
    const RECT rc = {x, y, x + w, y + h};
    if (!::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    // The caller's list has one colour per colour index of the glyph; a pixel with a larger
    // index has no colour and stays unpainted.
    const UINT nColors = static_cast<UINT>(std::max(glyph.GetColorCount(), 0));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const UINT n = glyph.GetPixel(col, row);
            if (n != 0 && n < nColors)
                ::SetPixel(dc.GetSafeHdc(), x + col, y + row, pColors[n]);
        }
}

// Centres the glyph in the rectangle, whose edges may be given in reverse order. A 9-pixel glyph
// in a width of 16 starts (16 - 9) / 2 = 3 pixels from the left.
void ExtPaintGlyph(CDC& dc, const RECT& rcIn, const CExtGlyphBitmap& glyph, const COLORREF* pColors)
{
    RECT rc = rcIn;
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // A glyph that does not fit is left out altogether, not cut off at the edges.
    if (w <= 0 || h <= 0 || w < glyph.GetWidth() || h < glyph.GetHeight())
        return;
    ExtPaintGlyphAt(dc, rc.left + (w - glyph.GetWidth()) / 2, rc.top + (h - glyph.GetHeight()) / 2,
                    glyph, pColors);
}

// ---- expand buttons -----------------------------------------------------------------

bool ExtLoadExpandButtonIcon(CExtCmdIcon& icon, bool bExpanded, bool bLarge)
{
    icon.Empty();
    // A box with a frame, a white face and a plus or a minus; the small one sits on
    // magenta, the large one has round corners cut away afterwards.
    const int n = bLarge ? 11 : 9;
    const COLORREF clrFrame = RGB(128, 128, 128), clrFace = RGB(255, 255, 255),
                   clrSign = RGB(0, 0, 0), clrKey = RGB(255, 0, 255);
    CExtBitmap& bmp = icon.m_bmpNormal;
    if (!bmp.CreateFilled(bLarge ? clrFace : clrKey, SIZE{n, n}))
        return false;
    const int a = 0, b = n - 1;
    for (int i = a; i <= b; ++i)
    {
        bmp.SetPixelColor(i, a, clrFrame);
        bmp.SetPixelColor(i, b, clrFrame);
        bmp.SetPixelColor(a, i, clrFrame);
        bmp.SetPixelColor(b, i, clrFrame);
    }
    for (int y = a + 1; y < b; ++y)
        for (int x = a + 1; x < b; ++x)
            bmp.SetPixelColor(x, y, clrFace);
    // Both sizes are odd, so there is a true middle pixel. The small box has c = 4 and arm 2,
    // giving a sign from 2 to 6; the large one has c = 5 and arm 3, from 2 to 8.
    const int c = n / 2, arm = bLarge ? 3 : 2;
    for (int i = c - arm; i <= c + arm; ++i)
    {
        // The horizontal stroke is drawn in both states, giving the minus of an expanded item; the
        // vertical one is added only when collapsed, to make the plus.
        bmp.SetPixelColor(i, c, clrSign);
        if (!bExpanded)
            bmp.SetPixelColor(c, i, clrSign);
    }
    if (bLarge)
    {
        // Right and bottom edges are exclusive, so each rectangle covers exactly one corner pixel.
        const RECT corners[4] = {{0, 0, 1, 1}, {n - 1, 0, n, 1}, {0, n - 1, 1, n},
                                 {n - 1, n - 1, n, n}};
        for (const RECT& rc : corners)
            bmp.SetAlphaByColors(&rc, 32, COLORREF(-1), COLORREF(-1));
    }
    else
    {
        // Round corners: the corner pixels are magenta and go transparent with the rest.
        bmp.SetPixelColor(0, 0, clrKey);
        bmp.SetPixelColor(n - 1, 0, clrKey);
        bmp.SetPixelColor(0, n - 1, clrKey);
        bmp.SetPixelColor(n - 1, n - 1, clrKey);
        // Frame, face and sign have overwritten the rest of the magenta fill, so only the four
        // corners still hold the key colour. They must be set after the frame loop, which paints
        // over them, and before this replacement.
        bmp.ReplaceColorRange(clrKey, 0, 0);
    }
    return !icon.IsEmpty();
}

// ---- group-box captions -------------------------------------------------------------

bool ExtPaintGroupBoxCaption(CExtPaintManager* pPM, CDC& dc, LPCSTR strText, COLORREF clrText,
                             HFONT hFont, UINT nFormat, bool bEnabled, const RECT& rcIn,
                             CObject* pWnd)
{
    if (pPM == nullptr || strText == nullptr || *strText == '\0')
        return false;
    HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::GetTextColor(hDC);
    // -1 means that the caller has no colour of its own, and the paint manager is asked first. It
    // may answer -1 as well, which leaves the choice to the theme or to the fallback below.
    if (clrText == COLORREF(-1))
        clrText = pPM->QueryControlTextColor(dc, bEnabled, false, false, false, pWnd, 0);
    RECT rc = rcIn;
    // Themed: the caption is drawn as text of the button class's group-box part (4) through
    // the text engine, which opens the theme for the window; the DC's colour is the one
    // plain text takes when no theme can be opened.
    const bool bThemed = clrText == COLORREF(-1)
        && g_PaintManagerHolder.m_UxTheme.IsControlThemed(true);
    CWnd* pWindow = dynamic_cast<CWnd*>(pWnd);
    HWND hWnd = pWindow != nullptr ? pWindow->GetSafeHwnd() : nullptr;
    // bThemed has to be settled before this point, because clrText no longer holds -1 afterwards.
    // A colour from the caller or the manager therefore also switches the themed text off.
    if (clrText == COLORREF(-1))
        clrText = pPM->LookupColor(bEnabled ? COLOR_BTNTEXT : 1017, pWnd, 0);
    ::SetTextColor(hDC, clrText);
    ExtRichDrawText(0, 0, hDC, strText, -1, &rc, nFormat, 0, hWnd,
                    bThemed ? L"BUTTON" : nullptr, 0, 4, bEnabled ? 1 : 2);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    return false;
}

// ---- headers ------------------------------------------------------------------------

namespace {

// Fills the rectangle with at most 256 horizontal bands, one per pixel row while the height allows
// it.
void VerticalGradient(HDC hDC, const RECT& rc, COLORREF clrTop, COLORREF clrBottom)
{
    const int h = rc.bottom - rc.top;
    if (h <= 0)
        return;
    const int nSteps = std::min(h, 256);
    for (int i = 0; i < nSteps; ++i)
    {
        // Each band ends where the next begins, so rounding leaves no gaps. With a height of 300
        // and 256 steps, band 2 runs from 2 to 4 and covers two rows, because 3 * 300 / 256 rounds
        // to 4.
        const int y0 = rc.top + MulDiv(h, i, nSteps), y1 = rc.top + MulDiv(h, i + 1, nSteps);
        // Dividing by one less than the step count makes the last band exactly clrBottom: with 20
        // bands, i / d ends at 19 / 19. A single band would divide by zero, so d is then 1 and the
        // band takes clrTop.
        const int d = nSteps > 1 ? nSteps - 1 : 1;
        const COLORREF clr =
            RGB(GetRValue(clrTop) + (GetRValue(clrBottom) - GetRValue(clrTop)) * i / d,
                GetGValue(clrTop) + (GetGValue(clrBottom) - GetGValue(clrTop)) * i / d,
                GetBValue(clrTop) + (GetBValue(clrBottom) - GetBValue(clrTop)) * i / d);
        GlyphFillSolid(hDC, RECT{rc.left, y0, rc.right, y1}, clr);
    }
}

// Draws one part of the theme's header class, opening and closing the theme within the call. False
// means that theming is off, the theme did not open or the drawing failed, and the caller must
// paint the part itself.
bool ThemedHeaderPart(CObject* pWnd, HDC hDC, int nPart, int nState, const RECT& rc)
{
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (!ux.IsControlThemed(true))
        return false;
    CWnd* pWindow = dynamic_cast<CWnd*>(pWnd);
    HWND hWnd = pWindow != nullptr ? pWindow->GetSafeHwnd() : nullptr;
    if (ux.OpenThemeData(hWnd, L"HEADER") == nullptr)
        return false;
    const bool bOk = SUCCEEDED(ux.DrawBackground(hWnd, hDC, nPart, nState, &rc, &rc));
    ux.CloseThemeData();
    return bOk;
}

// The item rectangle left of the drop-down button.
RECT ItemFaceRect(const EXTHEADERITEMREQUEST& r)
{
    RECT rc = r.m_rcItem;
    // For an item from 0 to 100 with a button starting at 84, the face is 0 to 84; without a
    // button it is the whole item.
    if (!::IsRectEmpty(&r.m_rcButton))
        rc.right = std::min(rc.right, r.m_rcButton.left);
    return rc;
}

void PaintIcons(CExtPaintManager* pPM, const EXTHEADERITEMREQUEST& r, CDC& dc, bool bButton)
{
    CExtCmdIcon* pIcon = bButton ? r.m_pIconButton : r.m_pIconItem;
    const RECT& rc = bButton ? r.m_rcButtonIcon : r.m_rcIcon;
    if (pIcon != nullptr && !pIcon->IsEmpty() && Visible(dc, rc))
        pIcon->PaintToRect(pPM, dc.GetSafeHdc(), rc, CExtCmdIcon::__PAINT_NORMAL, 255);
}

void PaintText(CExtPaintManager* pPM, const EXTHEADERITEMREQUEST& r, CDC& dc)
{
    if (r.m_strText == nullptr || *r.m_strText == '\0' || !Visible(dc, r.m_rcText))
        return;
    HDC hDC = dc.GetSafeHdc();
    HFONT hFont = pPM->GetTextFont(0);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const COLORREF clrOld = ::SetTextColor(hDC, pPM->LookupColor(1015, r.m_pHelperSrc, r.m_lParam));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    // The text function takes a pointer to a writable rectangle, while the request is const.
    RECT rc = r.m_rcText;
    ExtRichDrawText(0, 0, hDC, r.m_strText, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

} // namespace

// The first matching class name decides. A native theme manager whose theme cannot paint goes
// straight to the plain fill at the end, not on to the other branches, and so does every manager
// in high contrast.
void ExtPaintHeaderBackground(CExtPaintManager* pPM, CDC& dc, const RECT& rc, CObject* pWnd,
                              LPARAM lParam)
{
    if (pPM == nullptr || !Visible(dc, rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    const bool bHighContrast = pPM->IsHighContrastMode();
    if (ExtIsKindOfClassName(pPM, "CExtPaintManagerNativeXP"))
    {
        if (!bHighContrast && ThemedHeaderPart(pWnd, hDC, 3, 1, rc))
            return;
    }
    else if (ExtIsKindOfClassName(pPM, "CExtPaintManagerOffice2003") && !bHighContrast)
    {
        const COLORREF clr = pPM->LookupColor(2001, pWnd, lParam);
        VerticalGradient(hDC, rc, ColorAdjustHLS(clr, 0.0, -0.25, 0.0),
                         ColorAdjustHLS(clr, 0.0, 0.05, 0.0));
        return;
    }
    else if (ExtIsKindOfClassName(pPM, "CExtPaintManagerXP") && !bHighContrast)
    {
        GlyphFillSolid(hDC, rc, pPM->LookupColor(2000, pWnd, lParam));
        return;
    }
    GlyphFillSolid(hDC, rc, pPM->LookupColor(1000, pWnd, lParam));
}

void ExtPaintHeaderGradient(CDC& dc, const RECT& rc, COLORREF clrTop, COLORREF clrBottom)
{
    if (Visible(dc, rc))
        VerticalGradient(dc.GetSafeHdc(), rc, clrTop, clrBottom);
}

// Paints a header item with double 3-D frames. The manager and the request's device context are
// used unchecked here; ExtPaintHeaderItem tests both before it calls.
void ExtPaintHeaderItemClassic(CExtPaintManager* pPM, const EXTHEADERITEMREQUEST& r)
{
    CDC& dc = *r.m_pDC;
    HDC hDC = dc.GetSafeHdc();
    const COLORREF clrLight = pPM->LookupColor(COLOR_BTNHIGHLIGHT, r.m_pHelperSrc, r.m_lParam);
    const COLORREF clrDark = pPM->LookupColor(COLOR_3DDKSHADOW, r.m_pHelperSrc, r.m_lParam);
    const COLORREF clrFace = pPM->LookupColor(COLOR_BTNFACE, r.m_pHelperSrc, r.m_lParam);
    const COLORREF clrShadow = pPM->LookupColor(1009, r.m_pHelperSrc, r.m_lParam);
    auto face = [&](const RECT& rc, bool bActive, bool bDrawnPressed) {
        // Only the part under the mouse gets a brush. The other part gets its frame alone, so
        // whatever is already on the device context shows through inside it.
        if (bActive && (r.m_bHover || r.m_bPressed))
        {
            HBRUSH hBrush = r.m_bPressed ? pPM->GetMixedBrush(r.m_bHover ? 6 : 2)
                                         : pPM->GetMixedBrush(0);
            if (hBrush != nullptr)
                ::FillRect(hDC, &rc, hBrush);
        }
        RECT rcInner = rc;
        ::InflateRect(&rcInner, -1, -1);
        // A pressed part swaps the light and dark edges in both frames, which makes it look
        // sunken.
        if (bDrawnPressed)
        {
            Frame3D(hDC, rc, clrDark, clrLight);
            Frame3D(hDC, rcInner, clrShadow, clrFace);
        }
        else
        {
            Frame3D(hDC, rc, clrLight, clrDark);
            Frame3D(hDC, rcInner, clrFace, clrShadow);
        }
    };
    const RECT rcFace = ItemFaceRect(r);
    // m_bButtonHover decides which part reacts. With the item pressed and the mouse over the
    // button, the face stays raised and the button is drawn sunken.
    if (Visible(dc, rcFace))
        face(rcFace, !r.m_bButtonHover, r.m_bPressed && !r.m_bButtonHover);
    if (Visible(dc, r.m_rcButton))
    {
        face(r.m_rcButton, r.m_bButtonHover, r.m_bPressed && r.m_bButtonHover);
        PaintIcons(pPM, r, dc, true);
    }
    // Icons, arrow and text come after the faces, whose brush fill would cover them.
    PaintIcons(pPM, r, dc, false);
    if (r.m_bSorted && Visible(dc, r.m_rcSortArrow))
    {
        // One entry per colour index, the first a filler for the unpainted index 0. The painter
        // trusts the glyph's own colour count, so the arrow glyphs used here must not have more
        // than four colours.
        const COLORREF colors[4] = {0, pPM->LookupColor(COLOR_BTNSHADOW, r.m_pHelperSrc, r.m_lParam),
                                    clrLight, clrDark};
        ExtPaintGlyph(dc, r.m_rcSortArrow, ExtGlyphTableEntry(r.m_bSortAscending ? 41 : 42),
                      colors);
    }
    PaintText(pPM, r, dc);
}

// Paints a header item with flat single frames, or with theme parts when bThemed is set. Face and
// button try the theme separately, so one can fall back to the plain look without the other.
void ExtPaintHeaderItemXP(CExtPaintManager* pPM, const EXTHEADERITEMREQUEST& r, bool bThemed)
{
    CDC& dc = *r.m_pDC;
    HDC hDC = dc.GetSafeHdc();
    const COLORREF clrLight = pPM->LookupColor(COLOR_BTNHIGHLIGHT, r.m_pHelperSrc, r.m_lParam);
    const COLORREF clrShadow = pPM->LookupColor(COLOR_BTNSHADOW, r.m_pHelperSrc, r.m_lParam);
    // bMouseElsewhere: the mouse is over the other part of the item.
    auto face = [&](const RECT& rc, bool bMouseElsewhere) {
        // A part that the mouse is not acting on gets a raised frame without a fill. A pressed
        // part is the reverse, a fill without a frame, and a hovered one gets both.
        if (bMouseElsewhere || (!r.m_bHover && !r.m_bPressed))
            Frame3D(hDC, rc, clrLight, clrShadow);
        else if (r.m_bPressed)
        {
            if (HBRUSH hBrush = pPM->GetMixedBrush(r.m_bHover ? 6 : 2))
                ::FillRect(hDC, &rc, hBrush);
        }
        else
        {
            if (HBRUSH hBrush = pPM->GetMixedBrush(4))
                ::FillRect(hDC, &rc, hBrush);
            Frame3D(hDC, rc, clrLight, clrShadow);
        }
    };
    const RECT rcFace = ItemFaceRect(r);
    if (Visible(dc, rcFace))
    {
        bool bDone = false;
        if (bThemed)
        {
            const bool bHot = r.m_bHover && !r.m_bButtonHover;
            const int nState = r.m_bPressed ? 3 : (bHot ? 2 : 1);
            // Part 3 is painted first as the ground and part 1 with the state goes over it. If
            // either fails, the plain face is drawn on top.
            bDone = ThemedHeaderPart(r.m_pHelperSrc, hDC, 3, 1, rcFace) &&
                    ThemedHeaderPart(r.m_pHelperSrc, hDC, 1, nState, rcFace);
        }
        if (!bDone)
            face(rcFace, r.m_bButtonHover);
    }
    if (Visible(dc, r.m_rcButton))
    {
        bool bDone = false;
        if (bThemed)
        {
            // The button shows a state only while the mouse is over it: an item pressed on its
            // face gives m_bButtonHover false, so the button stays at state 1.
            const int nState = (r.m_bPressed && r.m_bButtonHover)
                                   ? 3
                                   : ((r.m_bHover && r.m_bButtonHover) ? 2 : 1);
            bDone = ThemedHeaderPart(r.m_pHelperSrc, hDC, 3, 1, r.m_rcButton) &&
                    ThemedHeaderPart(r.m_pHelperSrc, hDC, 1, nState, r.m_rcButton);
        }
        if (!bDone)
            face(r.m_rcButton, !r.m_bButtonHover);
        PaintIcons(pPM, r, dc, true);
    }
    PaintIcons(pPM, r, dc, false);
    if (r.m_bSorted && Visible(dc, r.m_rcSortArrow))
    {
        const bool bDrawnPressed = r.m_bPressed && !r.m_bButtonHover;
        // The arrow turns light on a pressed face, to stand out from the fill. The list has room
        // for two colours only, so these arrow glyphs must not use more.
        const COLORREF colors[2] = {0, bDrawnPressed ? clrLight : clrShadow};
        ExtPaintGlyph(dc, r.m_rcSortArrow, ExtGlyphTableEntry(r.m_bSortAscending ? 2 : 3),
                      colors);
    }
    PaintText(pPM, r, dc);
}

// Chooses the item painter and guards both against a null manager or device context. High
// contrast, or a manager that matches neither class name, gets the classic look.
void ExtPaintHeaderItem(CExtPaintManager* pPM, const EXTHEADERITEMREQUEST& r)
{
    if (pPM == nullptr || r.m_pDC == nullptr)
        return;
    const bool bHighContrast = pPM->IsHighContrastMode();
    if (ExtIsKindOfClassName(pPM, "CExtPaintManagerNativeXP") && !bHighContrast)
        ExtPaintHeaderItemXP(pPM, r, true);
    else if (ExtIsKindOfClassName(pPM, "CExtPaintManagerXP") && !bHighContrast)
        ExtPaintHeaderItemXP(pPM, r, false);
    else
        ExtPaintHeaderItemClassic(pPM, r);
}
