// Helpers of the paint and artwork tests: a memory bitmap whose pixels are read back,
// themes whose colour lookups answer fixed, distinct colours for chosen ids, and themes
// with their tables built as the holder prepares them.
#pragma once

#include "RectText.h"
#include "ExtPaintManager.h"
#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"
#include "ExtPaintManagerHolder.h"
#include "ScreenCapture.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class PixelCanvas
{
public:
    PixelCanvas(int cx, int cy, COLORREF clrFill = RGB(255, 255, 255))
        : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = telvtest::TopDown32(cx, cy);
        m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS,
                                       reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
        Fill(clrFill);
    }
    ~PixelCanvas()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
        m_dc.DeleteDC();
        ::DeleteObject(m_hBitmap);
    }
    void Fill(COLORREF clr)
    {
        RECT rc = { 0, 0, m_cx, m_cy };
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(m_dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD v = m_pBits[y * m_cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Bounding box of the pixels of one colour inside an area (empty when none).
    RECT BoundsOf(COLORREF clr, const RECT& rcArea) const
    {
        return BoundsWhere(rcArea, [&](COLORREF v) { return v == clr; });
    }
    // Bounding box of the pixels differing from a background colour.
    RECT BoundsNot(COLORREF clrBack, const RECT& rcArea) const
    {
        return BoundsWhere(rcArea, [&](COLORREF v) { return v != clrBack; });
    }
    template <class TPredicate>
    RECT BoundsWhere(const RECT& rcArea, TPredicate isIn) const
    {
        RECT rc = { 0, 0, 0, 0 };
        bool bAny = false;
        for (int y = rcArea.top; y < rcArea.bottom; ++y)
            for (int x = rcArea.left; x < rcArea.right; ++x)
                if (isIn(At(x, y))) {
                    if (!bAny) {
                        ::SetRect(&rc, x, y, x + 1, y + 1);
                        bAny = true;
                    } else {
                        rc.left = std::min<LONG>(rc.left, x);
                        rc.top = std::min<LONG>(rc.top, y);
                        rc.right = std::max<LONG>(rc.right, x + 1);
                        rc.bottom = std::max<LONG>(rc.bottom, y + 1);
                    }
                }
        return rc;
    }
    // The canvas as rows of characters: each colour of the legend by its letter, '?' for
    // any other colour.
    std::vector<std::string> Art(const std::vector<std::pair<char, COLORREF>>& legend) const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < m_cy; ++y) {
            std::string row;
            for (int x = 0; x < m_cx; ++x) {
                char c = '?';
                for (const auto& e : legend)
                    if (e.second == At(x, y)) {
                        c = e.first;
                        break;
                    }
                row += c;
            }
            rows.push_back(row);
        }
        return rows;
    }
    bool SameAs(const PixelCanvas& other) const
    {
        if (other.m_cx != m_cx || other.m_cy != m_cy)
            return false;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                if (At(x, y) != other.At(x, y))
                    return false;
        return true;
    }
    CDC& dc() { return m_dc; }
    HBITMAP bitmap() const { return m_hBitmap; }
    const DWORD* bits() const { return m_pBits; }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }

private:
    int m_cx, m_cy;
    DWORD* m_pBits = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    CDC m_dc;
};

// Size of a single-line text in the paint manager's menu font.
inline SIZE MenuTextSize(CExtPaintManager& pm, LPCSTR strText)
{
    PixelCanvas canvas(4, 4);
    HDC hDC = canvas.dc().GetSafeHdc();
    HGDIOBJ hOld = ::SelectObject(hDC, pm.m_hFontMenu);
    RECT r = { 0, 0, 0, 0 };
    ::DrawTextA(hDC, strText, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(hDC, hOld);
    return SIZE{ r.right - r.left, r.bottom - r.top };
}

// A theme whose LookupColor answers the colours of its table for the ids in it.
template <class TBase>
class TintedManager : public TBase
{
public:
    TintedManager()
    {
        this->RecreateSysFontsAndBrushes();
        this->InitColorTable();
        this->RebuildBrushes();
    }
    // With the colours of some indexes replaced.
    explicit TintedManager(std::initializer_list<std::pair<const int, COLORREF>> tints) : TintedManager()
    {
        m_mapTint.insert(tints);
    }
    COLORREF LookupColor(int nColorIndex, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override
    {
        auto it = m_mapTint.find(nColorIndex);
        if (it != m_mapTint.end())
            return it->second;
        return TBase::LookupColor(nColorIndex, pHelperSrc, lParam);
    }
    std::map<int, COLORREF> m_mapTint;
};

// The holder builds the glyph table when it installs its first paint manager. A test that
// keeps table entries to put them back must let that happen first: were it to happen inside
// the test, the entries put back would be the unbuilt ones, and every later test would find
// an empty table behind an installed paint manager.
inline void EnsureFirstPaintManagerInstalled()
{
    g_PaintManagerHolder.GetCurrentPaintManager();
}

// The built-in glyph table as the holder builds it for 96 DPI, for one test: every entry
// is put back as it was when the scope ends, so tests that expect an unbuilt table do not
// depend on the order tests run in.
class BuiltGlyphTableScope
{
public:
    BuiltGlyphTableScope()
    {
        EnsureFirstPaintManagerInstalled();
        for (int i = 0; i < __EXT_GLYPH_TABLE_SIZE; ++i)
            m_saved.push_back(ExtGlyphTableEntry(i));
        RebuildStockGlyphTable(1);
    }
    ~BuiltGlyphTableScope()
    {
        for (int i = 0; i < __EXT_GLYPH_TABLE_SIZE; ++i)
            ExtGlyphTableEntry(i) = m_saved[static_cast<size_t>(i)];
    }

private:
    std::vector<CExtGlyphBitmap> m_saved;
};

// A theme with its fonts, colour table and brushes built.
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

// Scroll data of a bar: range, page and position (the track position equals it).
inline SCROLLINFO MakeScrollInfo(int nMin, int nMax, UINT nPage, int nPos)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    si.nMin = nMin;
    si.nMax = nMax;
    si.nPage = nPage;
    si.nPos = si.nTrackPos = nPos;
    return si;
}

// A header item of 60 x 20 with its text at the left and room for a sort arrow.
inline EXTHEADERITEMREQUEST MakeHeaderItemRequest(CDC& dc, bool bSorted)
{
    EXTHEADERITEMREQUEST r = {};
    r.m_pDC = &dc;
    r.m_rcItem = RECT{0, 0, 60, 20};
    r.m_rcItemEntire = r.m_rcItem;
    r.m_rcText = RECT{4, 2, 40, 18};
    r.m_rcSortArrow = RECT{44, 6, 54, 14};
    r.m_bSorted = bSorted;
    r.m_bSortAscending = true;
    return r;
}

inline bool operator==(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}


// The all-zero rectangle the bounds helpers answer when nothing matched.
inline bool IsZeroRect(const RECT& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}
