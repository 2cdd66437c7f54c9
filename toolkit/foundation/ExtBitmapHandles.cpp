// CExtBitmap: GDI bitmap and icon handles, device contexts and the clipboard.
#include "ExtBitmap.h"

#include <algorithm>
#include <set>

#include <framework/gdi.h>

// Creates a 32-bit section whose positive biHeight makes it bottom-up: the first row in memory is
// the lowest row of the image. The caller owns the handle and must delete it. The pointer in
// ppBits is valid only while that bitmap exists, and is null when creation fails.
HBITMAP ExtCreateDibSection32(HDC hDC, int w, int h, void** ppBits)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (ppBits)
        *ppBits = hbm ? bits : nullptr;
    return hbm;
}

namespace {

// Lets callers write "return FailOp(...)" for both error styles: it throws an MFC user exception
// or returns false. Since it may not return, handles and blocks have to be released before it is
// called.
bool FailOp(bool bThrowOnError)
{
    if (bThrowOnError)
        AfxThrowUserException();
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// From handles and device contexts

bool CExtBitmap::AssignFromHBITMAP(HBITMAP hBitmap, bool bThrowOnError, bool bKeepAlpha)
{
    return AssignFromHBITMAP(hBitmap, nullptr, bThrowOnError, bKeepAlpha);
}

bool CExtBitmap::AssignFromHBITMAP(HBITMAP hBitmap, const RECT* pArea, bool bThrowOnError,
                                   bool bKeepAlpha)
{
    // The old content goes first, so a failed call leaves this bitmap empty rather than unchanged.
    Empty();
    if (hBitmap == nullptr)
        return FailOp(bThrowOnError);
    BITMAP bm{};
    if (::GetObjectA(hBitmap, sizeof(bm), &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FailOp(bThrowOnError);
    // Old planar formats spread a pixel over several planes, so the real depth is the product: 4
    // planes of 1 bit make 4 bits per pixel.
    const int bpp = bm.bmBitsPixel * bm.bmPlanes;
    // A rectangle that covers the whole bitmap counts as no rectangle and takes the direct path
    // below, which is not forced to 32 bits. A true part goes through a temporary copy and comes
    // out as 32-bit.
    if (pArea != nullptr &&
        !(pArea->left == 0 && pArea->top == 0 && pArea->right == bm.bmWidth &&
          pArea->bottom == bm.bmHeight)) {
        if (pArea->left < 0 || pArea->top < 0 || pArea->right > bm.bmWidth ||
            pArea->bottom > bm.bmHeight || pArea->left >= pArea->right ||
            pArea->top >= pArea->bottom)
            return FailOp(bThrowOnError);
        // The nested call passes a null rectangle, so it cannot come back into this branch.
        // Reading the whole bitmap first lets AssignArea do the cropping by pixel coordinates.
        CExtBitmap whole;
        if (!whole.AssignFromHBITMAP(hBitmap, nullptr, bThrowOnError, bKeepAlpha) ||
            !whole.ConvertTo32Bpp(bThrowOnError))
            return FailOp(bThrowOnError);
        return AssignArea(whole, pArea, bThrowOnError);
    }
    // The block may have another depth than the bitmap. GetDIBits converts to whatever depth the
    // header asks for.
    const int stored = ExtDibNormalizeBitCount(bpp);
    LPBITMAPINFOHEADER pBlock =
        stored == 32 ? ExtDibAllocate(bm.bmWidth, bm.bmHeight, 32, 0x00FF0000, 0x0000FF00,
                                      0x000000FF, 0xFF000000, 0)
                     : ExtDibAllocate(bm.bmWidth, bm.bmHeight, stored, 0, 0, 0, 0, 0);
    if (pBlock == nullptr)
        return FailOp(bThrowOnError);
    if (stored == 16) {
        // GetDIBits delivers 16-bpp BI_RGB pixels as 5-5-5.
        ExtDibSetMask(pBlock, 0, 0x7C00);
        ExtDibSetMask(pBlock, 1, 0x03E0);
        ExtDibSetMask(pBlock, 2, 0x001F);
    }
    HDC hdc = ::GetDC(nullptr);
    // GetDIBits fills the header and colour table it is given; hand it a copy of the
    // header area so the block's own header keeps its layout.
    const int lines = ::GetDIBits(hdc, hBitmap, 0, (UINT)bm.bmHeight, ExtDibBits(pBlock),
                                  reinterpret_cast<LPBITMAPINFO>(pBlock), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hdc);
    const UINT table = ExtDibColorTableLengthForBitCount(stored);
    // GetDIBits worked on the block's own header and may have changed its size and colour fields,
    // so they are set again before the block is used.
    pBlock->biSize = sizeof(BITMAPINFOHEADER);
    pBlock->biCompression = BI_RGB;
    pBlock->biSizeImage = 0;
    pBlock->biClrUsed = table;
    pBlock->biClrImportant = table;
    // The block is not yet in m_pBlock at this point, so it has to be freed here, and before
    // FailOp, which may throw.
    if (lines <= 0) {
        ExtDibFree(pBlock);
        OnContentChanged();
        return FailOp(bThrowOnError);
    }
    m_pBlock = pBlock;
    // GDI bitmaps often carry meaningless values in the fourth byte, commonly 0, which would make
    // the picture fully transparent. Unless the caller asks to keep them, the bytes are all set to
    // opaque.
    if (stored == 32 && !bKeepAlpha) {
        for (int row = 0; row < pBlock->biHeight; ++row) {
            BYTE* p = ExtDibRow(pBlock, row);
            for (int x = 0; x < pBlock->biWidth; ++x)
                p[4 * x + 3] = 0xFF;
        }
    }
    OnLoad();
    return true;
}

// Copies a part of another bitmap. The whole area, or a null rectangle, is handed to
// AssignFromBitmap, while a smaller part is always stored as 32-bit. The right and bottom edges
// are exclusive, and a rectangle that reaches outside the source is refused, not clipped.
bool CExtBitmap::AssignArea(const CExtBitmap& source, const RECT* pArea, bool bThrowOnError)
{
    // Empty() below would wipe the source when a bitmap is cropped into itself, so the work is
    // done from a temporary copy.
    if (this == &source) {
        CExtBitmap copy(source);
        return AssignArea(copy, pArea, bThrowOnError);
    }
    Empty();
    if (source.IsEmpty())
        return FailOp(bThrowOnError);
    const SIZE s = source.GetSize();
    if (pArea == nullptr ||
        (pArea->left == 0 && pArea->top == 0 && pArea->right == s.cx && pArea->bottom == s.cy))
        return AssignFromBitmap(source, bThrowOnError);
    if (pArea->left < 0 || pArea->top < 0 || pArea->right > s.cx || pArea->bottom > s.cy ||
        pArea->left >= pArea->right || pArea->top >= pArea->bottom)
        return FailOp(bThrowOnError);
    // The source is const, so the conversion to 32 bits is made on a copy.
    CExtBitmap copy(source);
    if (copy.IsEmpty() || !copy.ConvertTo32Bpp(bThrowOnError))
        return FailOp(bThrowOnError);
    const int w = pArea->right - pArea->left, h = pArea->bottom - pArea->top;
    LPBITMAPINFOHEADER pBlock = ExtDibAllocate(w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                               0xFF000000, 0);
    if (pBlock == nullptr)
        return FailOp(bThrowOnError);
    m_pBlock = pBlock;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            RGBQUAD q{};
            if (copy.GetPixel(pArea->left + x, pArea->top + y, &q)) {
                // Coordinates count from the top but rows are stored from the bottom, hence h - 1
                // - y. For the area (2,3)-(5,7), w is 3 and h is 4: the pixel at (2,3) has x = 0
                // and y = 0 and lands at the start of row 3, the last one in memory.
                BYTE* p = ExtDibRow(pBlock, h - 1 - y) + 4 * x;
                p[0] = q.rgbBlue;
                p[1] = q.rgbGreen;
                p[2] = q.rgbRed;
                p[3] = q.rgbReserved;
            }
        }
    OnLoad();
    return true;
}

// Blits the area into a temporary 32-bit section and loads that through AssignFromHBITMAP. The
// rectangle is in the logical coordinates of hDC, and its width and height must be positive.
bool CExtBitmap::CaptureFromDC(HDC hDC, const RECT& rcArea, bool bThrowOnError)
{
    Empty();
    const int w = rcArea.right - rcArea.left, h = rcArea.bottom - rcArea.top;
    if (hDC == nullptr || w <= 0 || h <= 0)
        return FailOp(bThrowOnError);
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == nullptr)
        return FailOp(bThrowOnError);
    HBITMAP hSection = ExtCreateDibSection32(hDC, w, h, nullptr);
    if (hSection == nullptr) {
        ::DeleteDC(hMem);
        return FailOp(bThrowOnError);
    }
    // The section must be out of the memory DC again before AssignFromHBITMAP reads it, because
    // GetDIBits requires a bitmap that is not selected into a DC.
    HGDIOBJ old = ::SelectObject(hMem, hSection);
    ::BitBlt(hMem, 0, 0, w, h, hDC, rcArea.left, rcArea.top, SRCCOPY);
    ::SelectObject(hMem, old);
    ::DeleteDC(hMem);
    bool ok = false;
    // With bThrowOnError set the load can throw, and the section would leak without this handler.
    // Alpha is not kept, since BitBlt from a DC does not supply a meaningful alpha byte.
    try {
        ok = AssignFromHBITMAP(hSection, nullptr, bThrowOnError, false);
    } catch (...) {
        ::DeleteObject(hSection);
        throw;
    }
    ::DeleteObject(hSection);
    if (ok)
        OnLoad();
    return ok;
}

// Works in two stages. First the icon is drawn into a 32-bit image list to see whether it has
// alpha of its own; if not, or if bNoAlphaProbe is set, the picture is rebuilt from the icon's
// colour and mask bitmaps. A null icon gives an empty bitmap and still returns true.
bool CExtBitmap::AssignFromHICON(HICON hIcon, bool bNoAlphaProbe)
{
    Empty();
    if (hIcon == nullptr)
        return true;
    // GetIconInfo creates new bitmaps for hbmColor and hbmMask that belong to the caller, so every
    // path after it has to reach the two deletes at the end.
    ICONINFO ii{};
    if (!::GetIconInfo(hIcon, &ii))
        return false;
    // The hotspot of an icon is its centre, so doubling it gives the size: a hotspot of 16 means
    // 32 pixels. This is only the fallback for when the bitmaps below cannot be used to measure.
    int w = (int)(ii.xHotspot % 256) * 2, h = (int)(ii.yHotspot % 256) * 2;
    BITMAP bm{};
    // A one-bit bitmap is not used for measuring, because an icon without a colour bitmap keeps
    // two masks stacked in hbmMask. A 32 by 32 icon then has a mask 64 rows high.
    HBITMAP hMeasure = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
    if (hMeasure && ::GetObjectA(hMeasure, sizeof(bm), &bm) && bm.bmWidth > 0 &&
        bm.bmHeight > 0 && bm.bmBitsPixel > 1) {
        w = bm.bmWidth;
        h = bm.bmHeight;
    }
    if (!bNoAlphaProbe && w > 0 && h > 0) {
        HIMAGELIST hil = ::ImageList_Create(w, h, ILC_COLOR32, 1, 1);
        if (hil != nullptr) {
            if (::ImageList_AddIcon(hil, hIcon) >= 0) {
                // The image list keeps its images in one larger bitmap, so rcImage is needed to
                // pick out this one. The pixels are copied before the list is destroyed, and alpha
                // is kept because the scan below depends on it.
                IMAGEINFO info{};
                if (::ImageList_GetImageInfo(hil, 0, &info))
                    AssignFromHBITMAP(info.hbmImage, &info.rcImage, false, true);
            }
            ::ImageList_Destroy(hil);
        }
        // A single non-zero alpha byte is enough to accept the probe's result. If all are 0 the
        // icon has no alpha channel, and the bitmap is emptied so that the mask stage runs.
        bool anyAlpha = false;
        if (!IsEmpty() && GetBitsPerPixel() == 32) {
            const SIZE s = GetSize();
            for (int row = 0; row < s.cy && !anyAlpha; ++row) {
                const BYTE* p = ExtDibRow(m_pBlock, row);
                for (int x = 0; x < s.cx; ++x)
                    if (p[4 * x + 3] != 0) {
                        anyAlpha = true;
                        break;
                    }
            }
        }
        if (!anyAlpha)
            Empty();
    }
    if (IsEmpty() && w > 0 && h > 0) {
        if (ii.hbmColor == nullptr) {
            if (ii.hbmMask != nullptr) {
                // For a monochrome icon this selects the upper half of the stacked masks. A 32 by
                // 64 mask fails the size test below and is read through the rectangle
                // (0,0)-(32,32).
                RECT rc{0, 0, w, h};
                BITMAP mb{};
                ::GetObjectA(ii.hbmMask, sizeof(mb), &mb);
                if (mb.bmWidth == w && mb.bmHeight == h)
                    AssignFromHBITMAP(ii.hbmMask, nullptr, false, false);
                else
                    AssignFromHBITMAP(ii.hbmMask, &rc, false, false);
            }
        } else if (AssignFromHBITMAP(ii.hbmColor, nullptr, false, false) && ConvertTo32Bpp(false)) {
            if (ii.hbmMask != nullptr) {
                // The mask is read as an ordinary picture, so its bits turn into black and white
                // pixels that can be compared as colours.
                CExtBitmap mask;
                if (mask.AssignFromHBITMAP(ii.hbmMask, nullptr, false, false) &&
                    mask.ConvertTo32Bpp(false)) {
                    const SIZE s = GetSize();
                    for (int y = 0; y < s.cy; ++y)
                        for (int x = 0; x < s.cx; ++x) {
                            const COLORREF m = mask.GetPixelColor(x, y);
                            BYTE* p = ExtDibRow(m_pBlock, s.cy - 1 - y) + 4 * x;
                            // In an icon mask 0 means the icon covers the pixel and 1 lets the
                            // background through. Black therefore becomes alpha 0xFF and any other
                            // colour alpha 0.
                            p[3] = m == RGB(0, 0, 0) ? 0xFF : 0x00;
                        }
                } else {
                    // Without a readable mask the transparent parts are unknown, so the colour
                    // picture is dropped and the call fails.
                    Empty();
                }
            }
        } else {
            Empty();
        }
    }
    if (ii.hbmColor)
        ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask)
        ::DeleteObject(ii.hbmMask);
    if (!IsEmpty())
        OnLoad();
    return !IsEmpty();
}

// ---------------------------------------------------------------------------------------
// To handles

HBITMAP CExtBitmap::CreateBitmapHandle(bool bDeviceDependent) const
{
    HDC hScreen = ::GetDC(nullptr);
    if (hScreen == nullptr)
        return nullptr;
    HBITMAP h = nullptr;
    if (bDeviceDependent) {
        // A device-dependent bitmap takes the format of its DC: the screen's, since a
        // fresh memory DC would give a monochrome one.
        h = CreateBitmapHandle(hScreen, true);
    } else {
        HDC hMem = ::CreateCompatibleDC(hScreen);
        if (hMem != nullptr) {
            h = CreateBitmapHandle(hMem, false);
            ::DeleteDC(hMem);
        }
    }
    ::ReleaseDC(nullptr, hScreen);
    return h;
}

// Returns a new bitmap that the caller must delete. The device-dependent kind takes its format
// from hDC; the other kind is always a 32-bit section, whatever depth this bitmap has.
HBITMAP CExtBitmap::CreateBitmapHandle(HDC hDC, bool bDeviceDependent) const
{
    if (IsEmpty() || hDC == nullptr)
        return nullptr;
    if (bDeviceDependent)
        return ::CreateDIBitmap(hDC, m_pBlock, CBM_INIT, ExtDibBits(m_pBlock),
                                reinterpret_cast<const BITMAPINFO*>(m_pBlock), DIB_RGB_COLORS);
    const SIZE s = GetSize();
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == nullptr)
        return nullptr;
    void* bits = nullptr;
    HBITMAP hSection = ExtCreateDibSection32(hDC, s.cx, s.cy, &bits);
    if (hSection == nullptr) {
        ::DeleteDC(hMem);
        return nullptr;
    }
    // Both sides are bottom-up with 4 bytes per pixel and no row padding, so one block copy is
    // enough: 10 by 5 pixels are 5 rows of 40 bytes, 200 in all.
    if (GetBitsPerPixel() == 32) {
        // Alpha bytes come across unchanged: copy the rows as they are.
        std::memcpy(bits, ExtDibBits(m_pBlock), (size_t)s.cy * ExtDibStrideOf(m_pBlock));
    } else {
        // Other depths are converted by drawing at the same size into the section. GDI may batch
        // such calls, so it is flushed before the section is handed out.
        HGDIOBJ old = ::SelectObject(hMem, hSection);
        const int r = DrawStretched(hMem, 0, 0, s.cx, s.cy, 0, 0, s.cx, s.cy, SRCCOPY);
        ::GdiFlush();
        ::SelectObject(hMem, old);
        if (r <= 0) {
            ::DeleteObject(hSection);
            hSection = nullptr;
        }
    }
    ::DeleteDC(hMem);
    return hSection;
}

HBITMAP CExtBitmap::CreateBitmapOverBackground(void** ppBits, COLORREF clrBackground) const
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = hScreen ? ::CreateCompatibleDC(hScreen) : nullptr;
    HBITMAP h = hMem ? CreateBitmapOverBackground(hMem, ppBits, clrBackground) : nullptr;
    if (hMem)
        ::DeleteDC(hMem);
    if (hScreen)
        ::ReleaseDC(nullptr, hScreen);
    return h;
}

// Flattens the picture: the section is filled with the background colour and this bitmap is
// blended over it. The caller owns the result, and ppBits points into it until it is deleted.
HBITMAP CExtBitmap::CreateBitmapOverBackground(HDC hDC, void** ppBits, COLORREF clrBackground) const
{
    if (ppBits)
        *ppBits = nullptr;
    if (IsEmpty() || hDC == nullptr)
        return nullptr;
    const SIZE s = GetSize();
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == nullptr)
        return nullptr;
    void* bits = nullptr;
    HBITMAP hSection = ExtCreateDibSection32(hDC, s.cx, s.cy, &bits);
    if (hSection == nullptr) {
        ::DeleteDC(hMem);
        return nullptr;
    }
    HGDIOBJ old = ::SelectObject(hMem, hSection);
    // COLORREF(-1) means no fill. Otherwise ETO_OPAQUE paints the rectangle in the DC's background
    // colour, which is why that colour is set just before and put back afterwards.
    if (clrBackground != COLORREF(-1)) {
        RECT rc{0, 0, s.cx, s.cy};
        const COLORREF oldBk = ::SetBkColor(hMem, clrBackground);
        ::ExtTextOutA(hMem, 0, 0, ETO_OPAQUE, &rc, "", 0, nullptr);
        ::SetBkColor(hMem, oldBk);
    }
    const_cast<CExtBitmap*>(this)->AlphaBlendStretched(hMem, 0, 0, s.cx, s.cy, 0, 0, s.cx, s.cy,
                                                       0xFF);
    ::GdiFlush();
    ::SelectObject(hMem, old);
    ::DeleteDC(hMem);
    if (ppBits)
        *ppBits = bits;
    return hSection;
}

// Lists each colour once, in the order it is first met from the top left, row by row. The return
// value is the bit depth, or 0 for an empty bitmap; the number of colours is colors.size().
int CExtBitmap::GetUsedColors(std::vector<COLORREF>& colors) const
{
    colors.clear();
    if (IsEmpty())
        return 0;
    // The set only answers whether a colour was seen. The vector is what keeps the order of first
    // appearance.
    std::set<COLORREF> seen;
    const SIZE s = GetSize();
    for (int y = 0; y < s.cy; ++y)
        for (int x = 0; x < s.cx; ++x) {
            const COLORREF c = GetPixelColor(x, y);
            if (seen.insert(c).second)
                colors.push_back(c);
        }
    return GetBitsPerPixel();
}

bool CExtBitmap::CreateBitmapHandleOverFreeColor(HBITMAP* phBitmap, COLORREF* pclrTransparent,
                                                 std::vector<COLORREF>* pColors,
                                                 void** ppBits) const
{
    if (IsEmpty())
        return false;
    std::vector<COLORREF> used;
    GetUsedColors(used);
    const std::set<COLORREF> usedSet(used.begin(), used.end());
    COLORREF chosen = COLORREF(-1);
    // Takes the first of three usual key colours that the picture does not contain. If magenta
    // occurs and pure green does not, green is chosen.
    for (COLORREF c : {RGB(255, 0, 255), RGB(0, 255, 0), RGB(192, 192, 192)})
        if (usedSet.count(c) == 0) {
            chosen = c;
            break;
        }
    if (chosen == COLORREF(-1)) {
        // When all three are taken, the scan goes up through the COLORREF values from 1, which is
        // RGB(1, 0, 0), and stops at the first unused one. The call fails only if none is free.
        for (COLORREF c = 1; c <= 0xFFFFFD; ++c)
            if (usedSet.count(c) == 0) {
                chosen = c;
                break;
            }
    }
    if (chosen == COLORREF(-1))
        return false;
    HBITMAP h = CreateBitmapOverBackground(ppBits, chosen);
    if (h == nullptr)
        return false;
    if (phBitmap)
        *phBitmap = h;
    else
        ::DeleteObject(h);
    if (pclrTransparent)
        *pclrTransparent = chosen;
    if (pColors) {
        // The key colour always comes first at index 0, followed by the picture's own colours in
        // their order of appearance.
        pColors->clear();
        pColors->push_back(chosen);
        pColors->insert(pColors->end(), used.begin(), used.end());
    }
    return true;
}

// Builds an icon from a scratch copy of the pixels, with clrTransparent as the colour that becomes
// see-through; COLORREF(-1) selects magenta. The caller owns the icon and must destroy it.
HICON CExtBitmap::CreateHICON(bool bReplaceSysColors, COLORREF clrTransparent) const
{
    if (IsEmpty())
        return nullptr;
    if (clrTransparent == COLORREF(-1))
        clrTransparent = RGB(255, 0, 255);
    const SIZE s = GetSize();
    HBITMAP hColor = CreateBitmapHandle(false);
    if (hColor == nullptr)
        return nullptr;
    HDC hScreen = ::GetDC(nullptr);
    void* bits = nullptr;
    // A second section of the same size and layout takes the edits, and bits gives direct access
    // to its pixels.
    HBITMAP hEdit = ExtCreateDibSection32(hScreen, s.cx, s.cy, &bits);
    ::ReleaseDC(nullptr, hScreen);
    if (hEdit == nullptr) {
        ::DeleteObject(hColor);
        return nullptr;
    }
    {
        // CreateBitmapHandle(false) returns a section, so GetObject can fill a DIBSECTION with the
        // address of its pixels. Equal sizes and 32 bits on both sides allow a single copy.
        DIBSECTION ds{};
        ::GetObjectA(hColor, sizeof(ds), &ds);
        if (ds.dsBm.bmBits)
            std::memcpy(bits, ds.dsBm.bmBits, (size_t)s.cx * s.cy * 4);
    }
    // Pixels as 32-bit values in COLORREF order with the alpha byte on top.
    auto toPixel = [](COLORREF c) -> DWORD {
        // A COLORREF has red in its lowest byte while a 32-bit DIB pixel has blue there, so the
        // two are swapped. RGB(1, 2, 3) is 0x00030201 as a COLORREF and becomes 0x00010203.
        return ((DWORD)GetRValue(c) << 16) | ((DWORD)GetGValue(c) << 8) | GetBValue(c);
    };
    DWORD* px = static_cast<DWORD*>(bits);
    const size_t count = (size_t)s.cx * s.cy;
    const DWORD transparentPixel = toPixel(clrTransparent);
    if (bReplaceSysColors) {
        struct Repl { COLORREF grey; int sys; };
        const Repl repl[] = {{RGB(128, 128, 128), COLOR_BTNSHADOW},
                             {RGB(192, 192, 192), COLOR_BTNFACE},
                             {RGB(223, 223, 223), COLOR_3DLIGHT}};
        for (const Repl& r : repl) {
            const COLORREF sys = ::GetSysColor(r.sys);
            // A grey that is also the transparent colour has to stay as it is, or those pixels
            // would no longer match the key. When the system colour equals the grey there is
            // nothing to change.
            if (r.grey == clrTransparent || sys == r.grey)
                continue;
            const DWORD from = toPixel(r.grey), to = toPixel(sys);
            for (size_t i = 0; i < count; ++i)
                if (px[i] != transparentPixel && px[i] == from)
                    px[i] = to;
        }
    }
    HICON hIcon = nullptr;
    if (ExtBitmapIsWin9xOrBefore2000()) {
        // Here the mask is made by hand. It starts white, meaning transparent, and each pixel that
        // differs from the key colour is set to black.
        HBITMAP hMask = ::CreateBitmap(s.cx, s.cy, 1, 1, nullptr);
        HDC hMaskDC = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(hMaskDC, hMask);
        ::PatBlt(hMaskDC, 0, 0, s.cx, s.cy, WHITENESS);
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x) {
                // The mask DC counts rows from the top, the pixel array from the bottom. In a 16
                // by 16 icon, x = 3 and y = 0 give index 15 * 16 + 3 = 243.
                DWORD& p = px[(size_t)(s.cy - 1 - y) * s.cx + x];
                if ((p & 0x00FFFFFF) == transparentPixel)
                    p = 0;
                else
                    ::SetPixelV(hMaskDC, x, y, RGB(0, 0, 0));
            }
        ::SelectObject(hMaskDC, old);
        ::DeleteDC(hMaskDC);
        ICONINFO ii{};
        ii.fIcon = TRUE;
        ii.hbmMask = hMask;
        ii.hbmColor = hEdit;
        // CreateIconIndirect copies both bitmaps, so the mask and the edited section can be
        // deleted afterwards.
        hIcon = ::CreateIconIndirect(&ii);
        ::DeleteObject(hMask);
    } else {
        // The image list derives the mask from the key colour. The icon it returns is independent
        // of the list, which can be destroyed at once.
        HIMAGELIST hil = ::ImageList_Create(s.cx, s.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
        if (hil != nullptr) {
            const int index = ::ImageList_AddMasked(hil, hEdit, clrTransparent);
            if (index >= 0)
                hIcon = ::ImageList_GetIcon(hil, index, ILD_NORMAL);
            ::ImageList_Destroy(hil);
        }
    }
    ::DeleteObject(hEdit);
    ::DeleteObject(hColor);
    return hIcon;
}

// ---------------------------------------------------------------------------------------
// Handle helpers

HGLOBAL BitmapToGlobalDib(HBITMAP hBitmap, HPALETTE hPalette)
{
    if (hBitmap == nullptr)
        return nullptr;
    if (hPalette == nullptr)
        hPalette = static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    BITMAP bm{};
    if (::GetObjectA(hBitmap, sizeof(bm), &bm) == 0)
        return nullptr;
    BITMAPINFOHEADER bi{};
    bi.biSize = sizeof(bi);
    bi.biWidth = bm.bmWidth;
    bi.biHeight = bm.bmHeight;
    bi.biPlanes = 1;
    bi.biBitCount = (WORD)(bm.bmPlanes * bm.bmBitsPixel);
    bi.biCompression = BI_RGB;
    // Only depths up to 8 bits have a colour table, with 4 bytes per entry: 4 bits give 16 entries
    // or 64 bytes, 8 bits give 1024 bytes.
    const DWORD tableBytes = bi.biBitCount <= 8 ? 4u * (1u << bi.biBitCount) : 0u;
    HDC hScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    if (hdc == nullptr)
        return nullptr;
    HPALETTE oldPal = ::SelectPalette(hdc, hPalette, FALSE);
    ::RealizePalette(hdc);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_FIXED, sizeof(bi) + tableBytes);
    bool ok = false;
    if (hMem != nullptr) {
        auto* pbi = static_cast<LPBITMAPINFOHEADER>(::GlobalLock(hMem));
        *pbi = bi;
        ::GetDIBits(hdc, hBitmap, 0, (UINT)bi.biHeight, nullptr,
                    reinterpret_cast<LPBITMAPINFO>(pbi), DIB_RGB_COLORS);
        bi = *pbi;
        ::GlobalUnlock(hMem);
        // If no image size was reported it is computed from rows padded to 32 bits. At 24 bits and
        // 10 pixels, 240 bits round up to 256, or 32 bytes a row; 5 rows need 160 bytes.
        if (bi.biSizeImage == 0)
            bi.biSizeImage = (DWORD)(((bi.biBitCount * (ULONGLONG)bi.biWidth + 31) & ~31ull) / 8 *
                                     (ULONGLONG)std::abs(bi.biHeight));
        // The block may move while it grows, so it is locked again and the header written anew. If
        // growing fails, hMem is still the old block and is freed at the end.
        HGLOBAL hBigger = ::GlobalReAlloc(hMem, sizeof(bi) + tableBytes + bi.biSizeImage,
                                          GMEM_MOVEABLE);
        if (hBigger != nullptr) {
            hMem = hBigger;
            auto* p = static_cast<BYTE*>(::GlobalLock(hMem));
            auto* pbi2 = reinterpret_cast<LPBITMAPINFOHEADER>(p);
            *pbi2 = bi;
            ok = ::GetDIBits(hdc, hBitmap, 0, (UINT)bi.biHeight, p + sizeof(bi) + tableBytes,
                             reinterpret_cast<LPBITMAPINFO>(pbi2), DIB_RGB_COLORS) != 0;
            ::GlobalUnlock(hMem);
        }
    }
    ::SelectPalette(hdc, oldPal, FALSE);
    ::DeleteDC(hdc);
    if (!ok && hMem != nullptr) {
        ::GlobalFree(hMem);
        hMem = nullptr;
    }
    return hMem;
}

// Copies a bitmap, or part of it, into a new one the caller owns. With ppBits the copy is a 32-bit
// section with accessible pixels; without it the copy keeps the source's planes and depth. The
// source must not be selected into another DC, since GDI allows a bitmap in one at a time.
HBITMAP CloneBitmapHandleArea(HBITMAP hBitmap, const RECT* pArea, void** ppBits)
{
    if (hBitmap == nullptr)
        return nullptr;
    BITMAP bm{};
    if (::GetObjectA(hBitmap, sizeof(bm), &bm) == 0)
        return nullptr;
    RECT rc = pArea ? *pArea : RECT{0, 0, bm.bmWidth, bm.bmHeight};
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0)
        return nullptr;
    HDC hScreen = ::GetDC(nullptr);
    HDC hSrc = ::CreateCompatibleDC(hScreen);
    HDC hDst = ::CreateCompatibleDC(hScreen);
    HBITMAP hNew = nullptr;
    if (ppBits)
        hNew = ExtCreateDibSection32(hScreen, w, h, ppBits);
    else if (bm.bmBitsPixel == 1)
        hNew = ::CreateBitmap(w, h, 1, 1, nullptr);
    else
        hNew = ::CreateBitmap(w, h, bm.bmPlanes, bm.bmBitsPixel, nullptr);
    ::ReleaseDC(nullptr, hScreen);
    if (hNew != nullptr && hSrc != nullptr && hDst != nullptr) {
        HGDIOBJ o1 = ::SelectObject(hSrc, hBitmap);
        HGDIOBJ o2 = ::SelectObject(hDst, hNew);
        const BOOL ok = ::BitBlt(hDst, 0, 0, w, h, hSrc, rc.left, rc.top, SRCCOPY);
        ::SelectObject(hSrc, o1);
        ::SelectObject(hDst, o2);
        if (!ok) {
            ::DeleteObject(hNew);
            hNew = nullptr;
        }
    } else if (hNew != nullptr) {
        ::DeleteObject(hNew);
        hNew = nullptr;
    }
    if (hSrc)
        ::DeleteDC(hSrc);
    if (hDst)
        ::DeleteDC(hDst);
    if (hNew == nullptr && ppBits)
        *ppBits = nullptr;
    return hNew;
}

bool CloneBitmapObject(CBitmap* pTarget, CBitmap* pSource, const RECT* pArea, void** ppBits)
{
    if (pTarget == nullptr || pSource == nullptr)
        return false;
    // The target's old bitmap is released before the copy is tried, so a later failure leaves the
    // target without one.
    pTarget->DeleteObject();
    HBITMAP hSource = static_cast<HBITMAP>(pSource->GetSafeHandle());
    if (hSource == nullptr)
        return false;
    HBITMAP hCopy = CloneBitmapHandleArea(hSource, pArea, ppBits);
    if (hCopy == nullptr)
        return false;
    // From here the target object owns the handle and will delete it.
    pTarget->Attach(hCopy);
    return true;
}

// ---------------------------------------------------------------------------------------
// Clipboard

namespace {

// Shared by all bitmaps and filled on first use by GetClipboardFormat. It stays 0 if registration
// fails, so the next call tries again.
UINT g_nClipboardFormat = 0;

// Closes the clipboard on every path.
struct ClipboardSession
{
    bool open;
    explicit ClipboardSession(HWND hWndOwner)
        : open(::OpenClipboard(hWndOwner ? hWndOwner : ::GetDesktopWindow()) != FALSE)
    {
    }
    ~ClipboardSession()
    {
        // Only a session that really opened the clipboard may close it.
        if (open)
            ::CloseClipboard();
    }
};

} // namespace

CString CExtBitmap::GetClipboardFormatName() const
{
    return CString("ZidiZAZ-ExtBitmap");
}

UINT CExtBitmap::GetClipboardFormat() const
{
    if (g_nClipboardFormat == 0) {
        const CString name = GetClipboardFormatName();
        if (!name.IsEmpty())
            g_nClipboardFormat = ::RegisterClipboardFormatA(name);
    }
    return g_nClipboardFormat;
}

bool CExtBitmap::CanCopyToClipboard(bool bStandard, bool bPrivateFormat) const
{
    if ((!bStandard && !bPrivateFormat) || IsEmpty())
        return false;
    if (bPrivateFormat && GetClipboardFormat() != 0)
        return true;
    return bStandard;
}

bool CExtBitmap::CanPasteFromClipboard(HWND hWndOwner, bool bStandard, bool bPrivateFormat) const
{
    if (!bStandard && !bPrivateFormat)
        return false;
    // The clipboard is opened just for the check, so the answer is also false while another window
    // holds it open.
    ClipboardSession session(hWndOwner);
    if (!session.open)
        return false;
    if (bPrivateFormat) {
        const UINT fmt = GetClipboardFormat();
        if (fmt != 0 && ::IsClipboardFormatAvailable(fmt))
            return true;
    }
    if (bStandard &&
        (::IsClipboardFormatAvailable(CF_BITMAP) || ::IsClipboardFormatAvailable(CF_DIB)))
        return true;
    return false;
}

// Places the serialized form, the standard DIB, or both, and succeeds if at least one was
// accepted. A failure with the private format does not stop the standard one.
bool CExtBitmap::CopyToClipboard(HWND hWndOwner, bool bStandard, bool bPrivateFormat) const
{
    if (!bStandard && !bPrivateFormat)
        return false;
    if (IsEmpty())
        return false;
    // Premultiplied pixels are converted in a copy, which then does the whole job. This happens
    // before the session below is created, so the nested call opens the clipboard itself.
    if (IsPremultiplied()) {
        CExtBitmap straight(*this);
        if (straight.IsEmpty())
            return false;
        straight.MakeStraightAlpha();
        return straight.CopyToClipboard(hWndOwner, bStandard, bPrivateFormat);
    }
    ClipboardSession session(hWndOwner);
    if (!session.open)
        return false;
    // Emptying also makes the window that opened the clipboard its owner, which has to happen
    // before data is placed.
    if (!::EmptyClipboard())
        return false;
    bool placed = false;
    if (bPrivateFormat) {
        const UINT fmt = GetClipboardFormat();
        if (fmt != 0) {
            try {
                CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
                {
                    CArchive ar(&file, CArchive::store, 4096);
                    const_cast<CExtBitmap*>(this)->SerializeBitmap(ar);
                    // Closing the archive flushes its buffer into the file. Detaching the memory
                    // before that would lose the last part of the data.
                    ar.Close();
                }
                HGLOBAL hMem = file.Detach();
                if (hMem != nullptr) {
                    // Once SetClipboardData succeeds the system owns the memory and it must not be
                    // freed here. After a failure it is still ours.
                    if (::SetClipboardData(fmt, hMem) != nullptr)
                        placed = true;
                    else
                        ::GlobalFree(hMem);
                }
            } catch (CException* e) {
                e->Delete();
            }
        }
    }
    if (bStandard) {
        HBITMAP hbm = nullptr;
        COLORREF clr = 0;
        // The DIB gets a flattened picture, with transparent parts shown in a colour the image
        // does not use. BitmapToGlobalDib makes its own copy, so the bitmap is deleted afterwards
        // in either case.
        if (CreateBitmapHandleOverFreeColor(&hbm, &clr, nullptr, nullptr)) {
            HGLOBAL hDib = BitmapToGlobalDib(hbm, nullptr);
            if (hDib != nullptr) {
                if (::SetClipboardData(CF_DIB, hDib) != nullptr)
                    placed = true;
                else
                    ::GlobalFree(hDib);
            }
            ::DeleteObject(hbm);
        }
    }
    return placed;
}

bool CExtBitmap::PasteFromClipboard(HWND hWndOwner, bool bStandard, bool bPrivateFormat)
{
    // The old content is lost even if nothing can be pasted. The private format is tried first,
    // and the standard one only if the bitmap is still empty after that.
    Empty();
    if (!bStandard && !bPrivateFormat)
        return false;
    ClipboardSession session(hWndOwner);
    if (!session.open)
        return false;
    if (bPrivateFormat) {
        const UINT fmt = GetClipboardFormat();
        if (fmt != 0 && ::IsClipboardFormatAvailable(fmt)) {
            HGLOBAL hMem = ::GetClipboardData(fmt);
            if (hMem != nullptr) {
                CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
                file.SetHandle(hMem, FALSE);
                try {
                    CArchive ar(&file, CArchive::load, 4096);
                    SerializeBitmap(ar);
                    ar.Abort();
                } catch (CException* e) {
                    e->Delete();
                    // A load that broke off may have left partial content; emptying it also lets
                    // the standard format be tried.
                    Empty();
                }
                file.Detach(); // the memory stays the clipboard's
            }
        }
    }
    if (IsEmpty() && bStandard &&
        (::IsClipboardFormatAvailable(CF_BITMAP) || ::IsClipboardFormatAvailable(CF_DIB))) {
        // Windows converts between CF_DIB and CF_BITMAP on request, so asking for CF_BITMAP serves
        // both. The handle belongs to the clipboard and is not deleted; the pasted pixels are
        // stored as opaque if they are 32-bit.
        HBITMAP hbm = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
        if (hbm != nullptr)
            AssignFromHBITMAP(hbm, nullptr, false, false);
    }
    return !IsEmpty();
}
