// A memory canvas for the cell painting tests: white 32-bit pixels to paint on, read back, compare
// and write into the build folder.
#pragma once

#include <TestPaths.h>

#include <framework/framework.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// A white 32-bit memory DC of the given size, read back pixel by pixel.
class CellCanvas
{
public:
    CellCanvas(int cx, int cy)
        : m_cx(cx), m_cy(cy)
    {
        HDC hScreen = ::GetDC(nullptr);
        m_hDC = ::CreateCompatibleDC(hScreen);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_hBmp = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        ::ReleaseDC(nullptr, hScreen);
        m_hOld = ::SelectObject(m_hDC, m_hBmp);
        const RECT rc = {0, 0, cx, cy};
        ::FillRect(m_hDC, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        m_dc.Attach(m_hDC);
    }
    ~CellCanvas()
    {
        m_dc.Detach();
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBmp);
        ::DeleteDC(m_hDC);
    }
    CDC& dc() { return m_dc; }
    COLORREF At(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    // The bounds of the pixels that are not white, empty when there are none.
    RECT Inked() const
    {
        RECT rc = {0, 0, 0, 0};
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                if (At(x, y) != RGB(255, 255, 255))
                {
                    const RECT rcPixel = {x, y, x + 1, y + 1};
                    ::UnionRect(&rc, &rc, &rcPixel);
                }
        return rc;
    }
    // Whether any pixel of the rectangle differs from white.
    bool Inked(const RECT& rc) const
    {
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (At(x, y) != RGB(255, 255, 255))
                    return true;
        return false;
    }
    // The leftmost and rightmost columns holding the colour, or (-1, -1).
    std::pair<int, int> SpanOf(COLORREF clr) const
    {
        int nLeft = -1, nRight = -1;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                if (At(x, y) == clr)
                {
                    if (nLeft < 0 || x < nLeft)
                        nLeft = x;
                    if (x > nRight)
                        nRight = x;
                }
        return {nLeft, nRight};
    }
    int Count(COLORREF clr) const
    {
        int n = 0;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                n += At(x, y) == clr;
        return n;
    }
    // The pixels of row y that have the colour.
    int CountInRow(int y, COLORREF clr) const
    {
        int n = 0;
        for (int x = 0; x < m_cx; ++x)
            n += At(x, y) == clr;
        return n;
    }
    bool SameAs(const CellCanvas& other) const
    {
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                if (At(x, y) != other.At(x, y))
                    return false;
        return true;
    }
    void SaveBmp(const std::string& strName) const
    {
        const std::string strPath = telv_test::BuildPath(strName);
        std::vector<BYTE> bits((size_t)m_cx * 4 * m_cy);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = m_cx;
        bmi.bmiHeader.biHeight = m_cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        ::GetDIBits(m_hDC, m_hBmp, 0, m_cy, bits.data(), &bmi, DIB_RGB_COLORS);
        BITMAPFILEHEADER bfh = {};
        bfh.bfType = 0x4D42;
        bfh.bfOffBits = sizeof bfh + sizeof bmi.bmiHeader;
        bfh.bfSize = bfh.bfOffBits + (DWORD)bits.size();
        if (FILE* f = fopen(strPath.c_str(), "wb"))
        {
            fwrite(&bfh, sizeof bfh, 1, f);
            fwrite(&bmi.bmiHeader, sizeof bmi.bmiHeader, 1, f);
            fwrite(bits.data(), 1, bits.size(), f);
            fclose(f);
        }
    }

private:
    int m_cx, m_cy;
    HDC m_hDC;
    HBITMAP m_hBmp;
    HGDIOBJ m_hOld;
    CDC m_dc;
};
