// The largest bitmap made through the system while a recorder lives: every way of making one
// that this program imports is recorded (the toolkit is linked into the program, so its calls
// go through the program's own import table).
#pragma once

#include "ImportSlotPatch.h"

#include <windows.h>

#include <algorithm>

// Five replacement functions stand in for GDI's bitmap-making calls; each passes the requested
// size to Note and then forwards its arguments unchanged to the function saved for it. The
// constructor sets up the slot patches, saves what they replaced and zeroes the totals. The
// replacements are plain callbacks without an object, so totals and saved pointers are static and
// shared by all recorders.
struct BitmapSizeRecorder
{
    static inline LONG s_cxMax = 0, s_cyMax = 0;
    static inline int s_nMade = 0;
    static void Note(int cx, int cy)
    {
        // Width and height peak separately: 300 x 10 followed by 20 x 400 leaves 300 and 400, a
        // size no single bitmap had. The sign is dropped because a top-down DIB has a negative
        // height, so -200 counts as 200.
        s_cxMax = std::max<LONG>(s_cxMax, cx < 0 ? -cx : cx);
        s_cyMax = std::max<LONG>(s_cyMax, cy < 0 ? -cy : cy);
        // Counted before the real call runs, so a request that then fails is included.
        ++s_nMade;
    }
    static HBITMAP WINAPI CompatibleBitmap(HDC hDC, int cx, int cy)
    {
        Note(cx, cy);
        return s_pCompatible(hDC, cx, cy);
    }
    static HBITMAP WINAPI DibSection(HDC hDC, const BITMAPINFO* pbmi, UINT nUsage, void** ppBits, HANDLE hSection,
                                     DWORD dwOffset)
    {
        // Without a header there is no size to read; the call is still forwarded, so the caller
        // gets GDI's own answer.
        if (pbmi != nullptr)
            Note(pbmi->bmiHeader.biWidth, pbmi->bmiHeader.biHeight);
        return s_pDibSection(hDC, pbmi, nUsage, ppBits, hSection, dwOffset);
    }
    static HBITMAP WINAPI Bitmap(int cx, int cy, UINT nPlanes, UINT nBits, const void* pBits)
    {
        Note(cx, cy);
        return s_pBitmap(cx, cy, nPlanes, nBits, pBits);
    }
    static HBITMAP WINAPI BitmapIndirect(const BITMAP* pbm)
    {
        if (pbm != nullptr)
            Note(pbm->bmWidth, pbm->bmHeight);
        return s_pBitmapIndirect(pbm);
    }
    static HBITMAP WINAPI DiBitmap(HDC hDC, const BITMAPINFOHEADER* pbmih, DWORD dwInit, const void* pBits,
                                   const BITMAPINFO* pbmi, UINT nUsage)
    {
        // The bitmap's size comes from this header; pbmi only describes the initial bits.
        if (pbmih != nullptr)
            Note(pbmih->biWidth, pbmih->biHeight);
        return s_pDiBitmap(hDC, pbmih, dwInit, pBits, pbmi, nUsage);
    }
    static inline decltype(&::CreateCompatibleBitmap) s_pCompatible = nullptr;
    static inline decltype(&::CreateDIBSection) s_pDibSection = nullptr;
    static inline decltype(&::CreateBitmap) s_pBitmap = nullptr;
    static inline decltype(&::CreateBitmapIndirect) s_pBitmapIndirect = nullptr;
    static inline decltype(&::CreateDIBitmap) s_pDiBitmap = nullptr;

    BitmapSizeRecorder()
        : m_compatible("gdi32.dll", "CreateCompatibleBitmap", reinterpret_cast<void*>(&CompatibleBitmap)),
          m_dibSection("gdi32.dll", "CreateDIBSection", reinterpret_cast<void*>(&DibSection)),
          m_bitmap("gdi32.dll", "CreateBitmap", reinterpret_cast<void*>(&Bitmap)),
          m_bitmapIndirect("gdi32.dll", "CreateBitmapIndirect", reinterpret_cast<void*>(&BitmapIndirect)),
          m_diBitmap("gdi32.dll", "CreateDIBitmap", reinterpret_cast<void*>(&DiBitmap))
    {
        s_pCompatible = reinterpret_cast<decltype(s_pCompatible)>(m_compatible.Old());
        s_pDibSection = reinterpret_cast<decltype(s_pDibSection)>(m_dibSection.Old());
        s_pBitmap = reinterpret_cast<decltype(s_pBitmap)>(m_bitmap.Old());
        s_pBitmapIndirect = reinterpret_cast<decltype(s_pBitmapIndirect)>(m_bitmapIndirect.Old());
        s_pDiBitmap = reinterpret_cast<decltype(s_pDiBitmap)>(m_diBitmap.Old());
        // Nothing clears the totals on destruction, so they stay readable until the next recorder
        // is constructed.
        s_cxMax = s_cyMax = 0;
        s_nMade = 0;
    }
    // The two ways the toolkit's memory DCs make their surfaces must be among the recorded ones.
    bool Recording() const { return m_compatible.Patched() && m_dibSection.Patched(); }

    telvtest::ImportSlotPatch m_compatible, m_dibSection, m_bitmap, m_bitmapIndirect, m_diBitmap;
};
