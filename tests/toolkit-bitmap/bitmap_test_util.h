// Helpers of the bitmap tests: bitmaps of a given format, a 32-bpp drawing surface, and
// little-endian byte streams.
#pragma once

#include <gtest/gtest.h>
#include <framework/framework.h>
#include <cstdint>
#include <vector>

#include "ExtBitmap.h"

// A bitmap that can be given a freshly allocated block of any format.
class TestBitmap : public CExtBitmap
{
public:
    using CExtBitmap::CExtBitmap;
    // Empties the bitmap before allocating, so a failed allocation returns false without keeping
    // the previous image. Zero masks are passed on as they are.
    bool Make(int w, int h, int bpp, DWORD r = 0, DWORD g = 0, DWORD b = 0, DWORD a = 0,
              DWORD flags = 0)
    {
        Empty();
        LPBITMAPINFOHEADER p = ExtDibAllocate(w, h, bpp, r, g, b, a, flags);
        if (p == nullptr)
            return false;
        AttachBlock(p);
        OnLoad();
        return true;
    }
    bool Make32(int w, int h, bool alpha = true)
    {
        // Without alpha only the mask is zero; the fourth byte of each pixel is still there and
        // PutBgra still writes it.
        return Make(w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, alpha ? 0xFF000000 : 0);
    }
    bool Make565(int w, int h) { return Make(w, h, 16, 0xF800, 0x07E0, 0x001F); }
    bool Make555(int w, int h) { return Make(w, h, 16, 0x7C00, 0x03E0, 0x001F); }
    LPBITMAPINFOHEADER Block() { return m_pBlock; }
    // Raw stored bytes of image pixel (x, y).
    BYTE* Raw(int x, int y)
    {
        // Whole-byte depths only: 24 bpp gives 3, but 1 and 4 bpp give 0, so every x would land on
        // the start of the row.
        const int bytes = m_pBlock->biBitCount / 8;
        // y counts from the top of the image while the stored rows run bottom-up: at height 3, y =
        // 0 asks for row 2.
        return ExtDibRow(m_pBlock, m_pBlock->biHeight - 1 - y) + x * bytes;
    }
    void PutBgra(int x, int y, BYTE b, BYTE g, BYTE r, BYTE a)
    {
        BYTE* p = Raw(x, y);
        // Needs 32 bpp, since four bytes are written whatever the depth. Blue comes first because
        // the 0x000000FF mask selects the lowest byte in little-endian order.
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
    int ContentChanges = 0;
    void OnContentChanged() override { ++ContentChanges; }
};

// A 32-bpp top-down DIB section selected into a memory DC.
class Surface
{
public:
    Surface(int w, int h, COLORREF fill = RGB(255, 255, 255)) : m_w(w), m_h(h)
    {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = w;
        // The negative height puts the top row first in memory, so At and Fill can index y * m_w +
        // x; 32-bpp rows have no padding.
        bmi.bmiHeader.biHeight = -h;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bmp = ::CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits),
                                   nullptr, 0);
        // The previous bitmap is kept so the destructor can select it back before deleting ours.
        m_old = ::SelectObject(m_dc, m_bmp);
        Fill(fill);
    }
    ~Surface()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bmp);
        ::DeleteDC(m_dc);
    }
    // Writes the memory directly, so a clip region or layout set on the DC has no effect. GDI
    // calls are flushed first, or a batched one could land on top of the fill.
    void Fill(COLORREF c)
    {
        ::GdiFlush();
        for (int i = 0; i < m_w * m_h; ++i)
            m_bits[i] = ((DWORD)GetRValue(c) << 16) | ((DWORD)GetGValue(c) << 8) | GetBValue(c);
    }
    HDC dc() const { return m_dc; }
    // COLORREF of pixel (x, y), alpha byte ignored.
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD v = m_bits[y * m_w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int w() const { return m_w; }
    int h() const { return m_h; }

private:
    int m_w, m_h;
    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

// Little-endian byte stream builder for hand-made bitmap streams.
struct Bytes
{
    std::vector<BYTE> v;
    Bytes& u8(unsigned x) { v.push_back((BYTE)x); return *this; }
    // Low byte first: 0x4D42 is stored as 42 4D.
    Bytes& u16(unsigned x) { u8(x & 0xFF); return u8((x >> 8) & 0xFF); }
    Bytes& u32(uint32_t x) { u16(x & 0xFFFF); return u16(x >> 16); }
    Bytes& raw(std::initializer_list<unsigned> xs) { for (unsigned x : xs) u8(x); return *this; }
    Bytes& fill(size_t n, BYTE x) { v.insert(v.end(), n, x); return *this; }
    // 14-byte file header.
    Bytes& fileHeader(uint32_t offBits, uint32_t size = 0)
    {
        return u16(0x4D42).u32(size).u32(0).u32(offBits);
    }
    // 40-byte information header.
    Bytes& info(int32_t w, int32_t h, unsigned bpp, uint32_t comp, uint32_t clrUsed = 0)
    {
        // The casts keep the two's complement bits, so a height of -2 is stored as FE FF FF FF.
        return u32(40).u32((uint32_t)w).u32((uint32_t)h).u16(1).u16(bpp).u32(comp).u32(0)
            .u32(2835).u32(2835).u32(clrUsed).u32(0);
    }
};

// Writes a bitmap's archive form (or its bitmap stream) into bytes.
inline std::vector<BYTE> ArchiveBytes(CExtBitmap& bmp)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        bmp.SerializeBitmap(ar);
        // Closing flushes the archive's buffer into the file; the length read below would
        // otherwise miss bytes.
        ar.Close();
    }
    std::vector<BYTE> out((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(out.data(), (UINT)out.size());
    return out;
}

inline std::vector<BYTE> StreamBytes(const CExtBitmap& bmp, bool rle)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. After a failure the bytes written so far are still
        // returned.
        EXPECT_TRUE(bmp.SaveToArchive(ar, rle));
        ar.Close();
    }
    std::vector<BYTE> out((size_t)file.GetLength());
    // Storing leaves the position at the end, where a read would get nothing.
    file.SeekToBegin();
    file.Read(out.data(), (UINT)out.size());
    return out;
}
