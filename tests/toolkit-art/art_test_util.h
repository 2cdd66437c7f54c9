// Helpers of the artwork tests: a device context over 32-bit pixels the test reads back,
// and paint managers with their tables built as the holder prepares them.
#pragma once

#include <windows.h>

#include "ExtPaintManager.h"

// Gives the paint tests a memory device context whose pixels they can read back, and paint
// managers ready for painting. PixelCanvas selects a 32-bit DIB section into its context, so what
// GDI draws through dc() lands in the memory that At() and bits() read. At() flushes GDI's batch
// first; code that reads bits() directly has to call GdiFlush itself.
class PixelCanvas
{
public:
    PixelCanvas(int cx, int cy, COLORREF clrFill) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        // A negative height stores the rows top-down, so At() can index y * m_cx + x without
        // flipping y.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS,
                                       reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
        Fill(clrFill);
    }
    ~PixelCanvas()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
        // By now the old bitmap is selected back, since GDI does not delete a bitmap that is still
        // selected into a context.
        m_dc.DeleteDC();
        ::DeleteObject(m_hBitmap);
    }
    void Fill(COLORREF clr)
    {
        RECT rc = {0, 0, m_cx, m_cy};
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(m_dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        // The pixel is 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue change places.
        const DWORD v = m_pBits[y * m_cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    CDC& dc() { return m_dc; }
    HBITMAP bitmap() const { return m_hBitmap; }
    const DWORD* bits() const { return m_pBits; }

private:
    int m_cx, m_cy;
    DWORD* m_pBits = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    CDC m_dc;
};

template <typename T>
struct ReadyManager
{
    ReadyManager()
    {
        pm.RecreateSysFontsAndBrushes();
        pm.InitColorTable();
        pm.RebuildBrushes();
    }
    T pm;
};

inline COLORREF BrushColor(HBRUSH hBrush)
{
    LOGBRUSH lb = {};
    ::GetObjectA(hBrush, sizeof(lb), &lb);
    return lb.lbColor;
}
