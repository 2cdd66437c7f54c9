// Command icons.
#include "ExtCmdIcon.h"

#include <framework/archive.h>

#include "ExtColor.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

// Holds a command's image in four bitmaps and keeps the state images in step with the main one.
// Whatever the source, be it another icon, an icon or bitmap handle, an archive or a drawn mark,
// the path clears the icon, fills m_bmpNormal and then calls OnChanged. State images whose bit in
// m_dwFlags is clear are dropped when system colours or settings change, and the disabled one is
// rebuilt by GenerateDisabled, which GetStateBitmap also runs on demand while painting. The
// special paint methods work on temporary copies, so the stored bitmaps stay as they are.
CExtCmdIcon::CExtCmdIcon() : m_dwFlags(0) {}

// AssignFromCmdIcon, Empty and OnChanged are virtual; during construction they resolve to the
// versions of this class, so overrides in a derived class are not reached from here.
CExtCmdIcon::CExtCmdIcon(const CExtCmdIcon& other) : m_dwFlags(0)
{
    AssignFromCmdIcon(other);
}

CExtCmdIcon& CExtCmdIcon::operator=(const CExtCmdIcon& other)
{
    AssignFromCmdIcon(other);
    return *this;
}

// Clears the members directly instead of through Empty, so destruction raises no OnChanged.
CExtCmdIcon::~CExtCmdIcon()
{
    m_dwFlags = 0;
    m_bmpNormal.Empty();
    m_bmpDisabled.Empty();
    m_bmpHover.Empty();
    m_bmpPressed.Empty();
}

// Copies the main image and just those state images whose flag bit is set. With flags 0x5, for
// example, disabled and pressed are copied and hover stays empty; derived images are left for this
// icon to build again when needed.
void CExtCmdIcon::AssignFromCmdIcon(const CExtCmdIcon& other)
{
    // Self-assignment has to stop here, since Empty would wipe the source before it is copied.
    if (&other == this)
        return;
    Empty();
    m_dwFlags = other.m_dwFlags;
    m_bmpNormal.AssignFromBitmap(other.m_bmpNormal);
    if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_DISABLED)
        m_bmpDisabled.AssignFromBitmap(other.m_bmpDisabled);
    if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_HOVER)
        m_bmpHover.AssignFromBitmap(other.m_bmpHover);
    if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_PRESSED)
        m_bmpPressed.AssignFromBitmap(other.m_bmpPressed);
    OnChanged();
}

// Replaces the icon with the image of hIcon; a null handle just leaves it empty. Unless
// bKeepHandle is set, hIcon is destroyed here and the caller must not use it afterwards.
void CExtCmdIcon::AssignFromHICON(HICON hIcon, bool bKeepHandle, bool bNoAlphaProbe,
                                  bool bScaleForDpi)
{
    Empty();
    if (hIcon == nullptr)
        return;
    m_bmpNormal.AssignFromHICON(hIcon, bNoAlphaProbe);
    if (!bKeepHandle)
        ::DestroyIcon(hIcon);
    if (bScaleForDpi && !m_bmpNormal.IsEmpty()) {
        // Scaling needs the current paint manager; without one the image keeps its own size. The
        // second argument of ScaleForDpi is 0 for the width and 1 for the height.
        if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager()) {
            const SIZE sz = m_bmpNormal.GetSize();
            SIZE szNew = {pPM->ScaleForDpi(sz.cx, 0), pPM->ScaleForDpi(sz.cy, 1)};
            ScaleToSize(szNew);
        }
    }
    OnChanged();
}

void CExtCmdIcon::AssignFromHBITMAP(HBITMAP hBitmap, COLORREF clrTransparent, const RECT* pArea,
                                    bool bKeepHandle)
{
    Empty();
    if (hBitmap == nullptr)
        return;
    if (!m_bmpNormal.AssignFromHBITMAP(hBitmap, pArea, false, false))
        return;
    // COLORREF(-1) means that no colour is transparent. Otherwise the image is brought to 32 bits
    // per pixel first, and if that fails the colour is left in place.
    if (clrTransparent != COLORREF(-1) && m_bmpNormal.ConvertTo32Bpp())
        m_bmpNormal.ReplaceColorRange(clrTransparent, 0, 0);
    if (!bKeepHandle)
        ::DeleteObject(hBitmap);
    OnChanged();
}

// The main image alone decides: an icon with nothing but state images counts as empty and is not
// painted.
bool CExtCmdIcon::IsEmpty() const { return m_bmpNormal.IsEmpty(); }

// Resets the flags together with the bitmaps, so that no bit claims a supplied image that is gone.
// The assigning methods start here, so OnChanged runs once for the clearing and again after the
// fill.
void CExtCmdIcon::Empty()
{
    m_dwFlags = 0;
    m_bmpNormal.Empty();
    m_bmpDisabled.Empty();
    m_bmpHover.Empty();
    m_bmpPressed.Empty();
    OnChanged();
}

// The flags go first because they tell the reader which state bitmaps follow the main one. Both
// halves must keep the order flags, normal, disabled, hover, pressed; with flags 0x2 the stream
// holds the flags, the normal and the hover bitmap.
void CExtCmdIcon::SerializeIcon(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_dwFlags;
        m_bmpNormal.SerializeBitmap(ar);
        if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_DISABLED)
            m_bmpDisabled.SerializeBitmap(ar);
        if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_HOVER)
            m_bmpHover.SerializeBitmap(ar);
        if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_PRESSED)
            m_bmpPressed.SerializeBitmap(ar);
        return;
    }
    // State images that the stream does not carry must not survive from the old content.
    Empty();
    DWORD dwFlags = 0;
    ar >> dwFlags;
    m_dwFlags = dwFlags;
    m_bmpNormal.SerializeBitmap(ar);
    if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_DISABLED)
        m_bmpDisabled.SerializeBitmap(ar);
    if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_HOVER)
        m_bmpHover.SerializeBitmap(ar);
    if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_PRESSED)
        m_bmpPressed.SerializeBitmap(ar);
    OnChanged();
}

SIZE CExtCmdIcon::GetSize() const { return m_bmpNormal.GetSize(); }

void CExtCmdIcon::ClearGeneratedStates() { EmptyGeneratedStates(); }

// Drops the images that can be derived again and keeps those supplied by the owner. The flags stay
// as they are.
void CExtCmdIcon::EmptyGeneratedStates()
{
    if ((m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_DISABLED) == 0)
        m_bmpDisabled.Empty();
    if ((m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_HOVER) == 0)
        m_bmpHover.Empty();
    if ((m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_PRESSED) == 0)
        m_bmpPressed.Empty();
}

// A hook for derived classes; the base class has nothing to refresh.
void CExtCmdIcon::OnChanged() {}

// With a paint manager the work is left to its GenerateDisabledIcon; without one, the fallback
// below greys a copy of the main image. An empty icon gives false.
bool CExtCmdIcon::GenerateDisabled(CExtPaintManager* pPM)
{
    if (IsEmpty())
        return false;
    if (pPM != nullptr) {
        if (!pPM->GenerateDisabledIcon(*this))
            return false;
        OnChanged();
        return true;
    }
    // An image supplied by the owner must not be overwritten by a derived one.
    if (m_dwFlags & __EXT_ICON_PERSISTENT_BITMAP_DISABLED)
        return false;
    // On failure the half-made copy is emptied, so that GetStateBitmap falls back to the main
    // image.
    if (!m_bmpDisabled.AssignFromBitmap(m_bmpNormal) || !m_bmpDisabled.ConvertTo32Bpp()) {
        m_bmpDisabled.Empty();
        return false;
    }
    // The tint is the current button face colour, which is why a change of system colours has to
    // rebuild this image.
    m_bmpDisabled.ConvertToGrayscale(::GetSysColor(COLOR_BTNFACE));
    m_bmpDisabled.AdjustAlpha(-0.5);
    OnChanged();
    return true;
}

// Derived images may hold colours of the old scheme, so they are dropped and the disabled one is
// built again at once. The next three handlers do the same and ignore their extra arguments.
void CExtCmdIcon::OnSysColorChange(CExtPaintManager* pPM)
{
    EmptyGeneratedStates();
    GenerateDisabled(pPM);
}

void CExtCmdIcon::OnSettingChange(CExtPaintManager* pPM, UINT, LPCTSTR)
{
    EmptyGeneratedStates();
    GenerateDisabled(pPM);
}

void CExtCmdIcon::OnDisplayChange(CExtPaintManager* pPM, INT, INT, INT)
{
    EmptyGeneratedStates();
    GenerateDisabled(pPM);
}

void CExtCmdIcon::OnThemeChanged(CExtPaintManager* pPM, WPARAM, LPARAM)
{
    EmptyGeneratedStates();
    GenerateDisabled(pPM);
}

// Brings every image present to one size, because painting reads the state images with the size of
// the main one. An unchanged size returns true without touching pixels or calling OnChanged; an
// empty icon or a side of zero or less returns false.
bool CExtCmdIcon::ScaleToSize(const SIZE& size)
{
    if (IsEmpty() || size.cx <= 0 || size.cy <= 0)
        return false;
    const SIZE cur = GetSize();
    if (cur.cx == size.cx && cur.cy == size.cy)
        return true;
    if (!m_bmpNormal.ScaleWithBoxFilter(size.cx, size.cy))
        return false;
    CExtBitmap* states[3] = {&m_bmpDisabled, &m_bmpHover, &m_bmpPressed};
    for (CExtBitmap* p : states)
        if (!p->IsEmpty() && !p->ScaleWithBoxFilter(size.cx, size.cy))
            return false;
    OnChanged();
    return true;
}

bool CExtCmdIcon::AssignScaledCopy(const CExtCmdIcon& other, const SIZE& size)
{
    // Tested before Empty, so a refused call leaves the old image in place.
    if (other.IsEmpty() || size.cx <= 0 || size.cy <= 0)
        return false;
    Empty();
    AssignFromCmdIcon(other);
    return ScaleToSize(size);
}

// ---- synthetic icons -----------------------------------------------------------------------

namespace {

// The 7-pixel tick: column offsets 0..6 with the mark's top row for each.
const int kTickRows[7] = {2, 3, 4, 3, 2, 1, 0};

// Makes an uncompressed 32-bit section whose pixels can be written through ppBits. At this depth
// rows have no padding, so cx * cy DWORDs lie in one run. The caller owns the returned handle.
HBITMAP CreateSection(int cx, int cy, DWORD** ppBits)
{
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP h = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    *ppBits = static_cast<DWORD*>(pBits);
    return h;
}

} // namespace

// Draws a mark over clrBk in a memory DC and then lets AssignFromHBITMAP replace the background
// colour. An nKind of 0 draws the tick, 1 the square and any other value the circle.
bool CExtCmdIcon::CreateMarkIcon(CExtPaintManager* pPM, int nKind, COLORREF clrMark,
                                 COLORREF clrBk, int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return false;
    Empty();
    // COLORREF(-1) asks for a default: from pPM, else from the current paint manager, else the
    // system's button text colour.
    if (clrMark == COLORREF(-1)) {
        CExtPaintManager* p = pPM != nullptr ? pPM : g_PaintManagerHolder.GetCurrentPaintManager();
        clrMark = p != nullptr ? p->LookupColor(1015) : ::GetSysColor(COLOR_BTNTEXT);
    }
    // The background must differ from the mark, or the mark would be replaced along with it. The
    // default is magenta, and for a magenta mark RGB(128, 255, 128).
    if (clrBk == COLORREF(-1))
        clrBk = clrMark == RGB(255, 0, 255) ? RGB(128, 255, 128) : RGB(255, 0, 255);
    DWORD* pBits = nullptr;
    HBITMAP hSection = CreateSection(cx, cy, &pBits);
    if (hSection == nullptr)
        return false;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hSection);
    // The edge of the mark takes the inverse colour, so a black mark gets a white edge.
    const COLORREF clrContrast = ::GetNearestColor(hDC, RGB(255 - GetRValue(clrMark),
                                                             255 - GetGValue(clrMark),
                                                             255 - GetBValue(clrMark)));
    RECT rcAll = {0, 0, cx, cy};
    HBRUSH hBk = ::CreateSolidBrush(clrBk);
    ::FillRect(hDC, &rcAll, hBk);
    ::DeleteObject(hBk);
    // Puts the figure near the centre: a 16 by 16 icon gives x0 = y0 = 5, and the tick's seven
    // columns run from 5 to 11.
    const int x0 = cx / 2 - 3;
    const int y0 = cy / 2 - 3;
    if (nKind == 0) {
        // Each column gets three mark pixels and one contrast pixel below them. For i = 2 in a 16
        // by 16 icon the top row is 5 + 4 = 9, so rows 9 to 11 are the mark and row 12 is the
        // edge.
        for (int i = 0; i < 7; ++i) {
            for (int j = 0; j < 3; ++j)
                ::SetPixel(hDC, x0 + i, y0 + kTickRows[i] + j, clrMark);
            ::SetPixel(hDC, x0 + i, y0 + kTickRows[i] + 3, clrContrast);
        }
    } else {
        // The contrast figure comes first, one pixel right and down, so the mark then covers all
        // but a thin edge at the lower right. GDI leaves out the right and bottom bounds: with x0
        // = 5 the square of the mark fills columns 5 to 10.
        for (int pass = 0; pass < 2; ++pass) {
            const int d = pass == 0 ? 1 : 0;
            const COLORREF clr = pass == 0 ? clrContrast : clrMark;
            HBRUSH hBrush = ::CreateSolidBrush(clr);
            HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
            HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
            HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
            if (nKind == 1)
                ::Rectangle(hDC, x0 + d, y0 + d, x0 + d + 6, y0 + d + 6);
            else
                ::Ellipse(hDC, x0 + d, y0 + d, x0 + d + 6, y0 + d + 6);
            ::SelectObject(hDC, hOldBrush);
            ::SelectObject(hDC, hOldPen);
            ::DeleteObject(hBrush);
            ::DeleteObject(hPen);
        }
    }
    ::GdiFlush();
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    // The section was taken out of the DC above because GDI does not delete a bitmap that is still
    // selected. Passing false leaves the deletion to AssignFromHBITMAP.
    AssignFromHBITMAP(hSection, clrBk, nullptr, false);
    return true;
}

bool CExtCmdIcon::CreateCheckMarkIcon(CExtPaintManager* pPM, COLORREF clrMark, COLORREF clrBk,
                                      int cx, int cy)
{
    return CreateMarkIcon(pPM, 0, clrMark, clrBk, cx, cy);
}

bool CExtCmdIcon::CreateIndeterminateIcon(CExtPaintManager* pPM, COLORREF clrMark,
                                          COLORREF clrBk, int cx, int cy)
{
    return CreateMarkIcon(pPM, 1, clrMark, clrBk, cx, cy);
}

bool CExtCmdIcon::CreateRadioIcon(CExtPaintManager* pPM, COLORREF clrMark, COLORREF clrBk,
                                  int cx, int cy)
{
    return CreateMarkIcon(pPM, 2, clrMark, clrBk, cx, cy);
}

bool CExtCmdIcon::CreateEmptyIcon(CExtPaintManager*, COLORREF clrFill, int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return false;
    Empty();
    if (clrFill == COLORREF(-1))
        clrFill = RGB(255, 0, 255);
    DWORD* pBits = nullptr;
    HBITMAP hSection = CreateSection(cx, cy, &pBits);
    if (hSection == nullptr)
        return false;
    // A COLORREF keeps red in the low byte, while a 32-bit DIB pixel keeps blue there, so the two
    // are swapped. RGB(128, 255, 0) is 0x0000FF80 as a COLORREF and becomes 0x0080FF00.
    const DWORD px = (DWORD(GetRValue(clrFill)) << 16) | (DWORD(GetGValue(clrFill)) << 8)
        | GetBValue(clrFill);
    for (int i = 0; i < cx * cy; ++i)
        pBits[i] = px;
    // The fill is also passed as the transparent colour, so the whole area matches it.
    AssignFromHBITMAP(hSection, clrFill, nullptr, false);
    return true;
}

HICON CExtCmdIcon::CreateHICON(bool bReplaceSysColors, COLORREF clrTransparent)
{
    if (IsEmpty())
        return nullptr;
    return m_bmpNormal.CreateHICON(bReplaceSysColors, clrTransparent);
}

bool CExtCmdIcon::CreateBitmapHandleOverFreeColor(HBITMAP* phBitmap, COLORREF* pclrTransparent,
                                                  std::vector<COLORREF>* pColors, void** ppBits)
{
    if (IsEmpty())
        return false;
    return m_bmpNormal.CreateBitmapHandleOverFreeColor(phBitmap, pclrTransparent, pColors, ppBits);
}

// ---- painting ----------------------------------------------------------------------------------

CExtBitmap& CExtCmdIcon::GetStateBitmap(int nState, CExtPaintManager* pPM)
{
    CExtBitmap* p = nullptr;
    switch (nState) {
    case __PAINT_DISABLED: p = &m_bmpDisabled; break;
    case __PAINT_HOVER: p = &m_bmpHover; break;
    case __PAINT_PRESSED: p = &m_bmpPressed; break;
    default: return m_bmpNormal;
    }
    // A missing image is requested on first use. If the one for this state is still empty
    // afterwards, the main bitmap stands in for it.
    if (p->IsEmpty() && !m_bmpNormal.IsEmpty())
        GenerateDisabled(pPM);
    return p->IsEmpty() ? m_bmpNormal : *p;
}

void CExtCmdIcon::PaintAt(CExtPaintManager* pPM, HDC hDC, int x, int y, int cx, int cy,
                          int nState, BYTE nAlpha)
{
    if (nState == __PAINT_INVISIBLE || hDC == nullptr || IsEmpty() || cx == 0 || cy == 0)
        return;
    const SIZE sz = GetSize();
    // A negative side means the icon's own size; zero has already been refused above.
    if (cx < 0)
        cx = sz.cx;
    if (cy < 0)
        cy = sz.cy;
    CExtBitmap& bmp = GetStateBitmap(nState, pPM);
    if (!bmp.IsEmpty())
        bmp.AlphaBlendStretched(hDC, x, y, cx, cy, 0, 0, sz.cx, sz.cy, nAlpha);
}

// The shared entry check of the three special paint methods, which also settles the size in place.
// For a 16 by 16 icon, -1 by 24 becomes 16 by 24.
bool CExtCmdIcon::PrepareSpecialPaint(int& cx, int& cy) const
{
    if (IsEmpty() || cx == 0 || cy == 0)
        return false;
    const SIZE sz = GetSize();
    if (cx < 0)
        cx = sz.cx;
    if (cy < 0)
        cy = sz.cy;
    return true;
}

void CExtCmdIcon::PaintEmbossed(CExtPaintManager*, HDC hDC, COLORREF clr, int x, int y, int cx,
                                int cy, BYTE nAlpha)
{
    if (hDC == nullptr || !PrepareSpecialPaint(cx, cy))
        return;
    // Matches the colour to one the device can show before the image is tinted with it.
    clr = ::GetNearestColor(hDC, clr);
    const SIZE sz = GetSize();
    CExtBitmap first;
    if (!first.AssignFromBitmap(m_bmpNormal) || !first.ConvertTo32Bpp())
        return;
    first.AdjustHLSInColorRange(COLORREF(-1), COLORREF(-1), 0.0, -0.75, 0.0);
    first.AdjustHLSInColorRange(COLORREF(-1), COLORREF(-1), 0.0, 0.75, 0.0);
    first.ConvertToGrayscale(clr);
    CExtBitmap second;
    if (!second.AssignFromBitmap(first))
        return;
    second.AdjustHLSInColorRange(COLORREF(-1), COLORREF(-1), 0.0, 0.75, 0.0);
    // The offset copy is painted first, so the main copy lies over it and the offset one shows
    // along the lower right edges.
    second.AlphaBlendStretched(hDC, x + 1, y + 1, cx, cy, 0, 0, sz.cx, sz.cy, nAlpha);
    first.AlphaBlendStretched(hDC, x, y, cx, cy, 0, 0, sz.cx, sz.cy, nAlpha);
}

void CExtCmdIcon::PaintMonochrome(CExtPaintManager*, HDC hDC, COLORREF clr, int x, int y, int cx,
                                  int cy, BYTE nAlpha)
{
    if (hDC == nullptr || !PrepareSpecialPaint(cx, cy))
        return;
    const SIZE sz = GetSize();
    CExtBitmap copy;
    if (!copy.AssignFromBitmap(m_bmpNormal) || !copy.ConvertTo32Bpp())
        return;
    copy.AdjustHLSInColorRange(COLORREF(-1), COLORREF(-1), 0.0, -1.0, -1.0);
    double h = 0, s = 0, l = 0;
    ColorToHLS(clr, &h, &s, &l);
    copy.ConvertToGrayscale(ColorFromHLS(h, l, s));
    copy.AdjustHLSInColorRange(COLORREF(-1), COLORREF(-1), 0.0, 0.5, 0.0);
    copy.AlphaBlendStretched(hDC, x, y, cx, cy, 0, 0, sz.cx, sz.cy, nAlpha);
}

// Takes the same path as PaintMonochrome, but without the adjustments before and after the
// tinting.
void CExtCmdIcon::PaintColorized(CExtPaintManager*, HDC hDC, COLORREF clr, int x, int y, int cx,
                                 int cy, BYTE nAlpha)
{
    if (hDC == nullptr || !PrepareSpecialPaint(cx, cy))
        return;
    const SIZE sz = GetSize();
    CExtBitmap copy;
    if (!copy.AssignFromBitmap(m_bmpNormal) || !copy.ConvertTo32Bpp())
        return;
    double h = 0, s = 0, l = 0;
    ColorToHLS(clr, &h, &s, &l);
    copy.ConvertToGrayscale(ColorFromHLS(h, l, s));
    copy.AlphaBlendStretched(hDC, x, y, cx, cy, 0, 0, sz.cx, sz.cy, nAlpha);
}
