// Shared by the rich document tests: a text form of an item tree and of an item list, and a
// white surface to draw text on.
#pragma once

#include "ExtRichContentLayout.h"

#include <cstring>
#include <string>
#include <vector>

// One item as text: a word as itself, a blank run as "_", an element (and the items of the
// head kinds) by its tag name with its children in brackets; a parse status other than 0
// follows as "!N".
inline std::string RichDocDumpItem(const CExtRichContentItem* p)
{
    std::string s;
    switch (p->m_nKind) {
    case CExtRichContentItem::__RCI_ROOT:
        s = "root";
        break;
    case CExtRichContentItem::__RCI_TEXT:
        s = static_cast<const char*>(p->m_strText);
        break;
    case CExtRichContentItem::__RCI_SPACE:
        s = "_";
        break;
    default:
        s = static_cast<const char*>(p->m_strText);
        break;
    }
    if (p->m_nParseStatus != 0)
        s += "!" + std::to_string(p->m_nParseStatus);
    if (!p->m_listChildren.IsEmpty()) {
        s += "[";
        bool bFirst = true;
        for (POSITION pos = p->m_listChildren.GetHeadPosition(); pos != nullptr;) {
            if (!bFirst)
                s += ", ";
            bFirst = false;
            s += RichDocDumpItem(p->m_listChildren.GetNext(pos));
        }
        s += "]";
    }
    return s;
}

// The tree from the root, or "no root".
inline std::string RichDocDumpTree(const CExtRichContentLayout& layout)
{
    return layout.GetRoot() != nullptr ? RichDocDumpItem(layout.GetRoot()) : std::string("no root");
}

// The layout's item list, one item each without children: "a|_|b!1".
inline std::string RichDocDumpList(const CExtRichContentLayout& layout)
{
    std::string s;
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = layout.m_listItems.GetNext(pos);
        if (!s.empty())
            s += "|";
        s += p->m_nKind == CExtRichContentItem::__RCI_SPACE ? std::string("_")
             : p->m_nKind == CExtRichContentItem::__RCI_ROOT ? std::string("root")
                                                              : std::string(p->m_strText);
        if (p->m_nParseStatus != 0)
            s += "!" + std::to_string(p->m_nParseStatus);
    }
    return s;
}

// Texts of a list of items (attributes: "name=value"; value items: the value).
inline std::vector<std::string> RichDocTexts(const CExtRichContentItem::ItemList& list)
{
    std::vector<std::string> v;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = list.GetNext(pos);
        if (p->m_nKind == CExtRichContentItem::__RCI_ATTRIBUTE)
            v.push_back(std::string(p->m_strText) + "=" + std::string(p->m_strValue));
        else
            v.push_back(std::string(p->m_strValue));
    }
    return v;
}

// The deepest item below the root (the root is 0), walked without recursion.
inline int RichDocDepth(const CExtRichContentLayout& layout)
{
    int nMax = 0;
    for (const CExtRichContentItem* p = layout.GetRoot(); p != nullptr; p = p->GetNextInDocument()) {
        int n = 0;
        for (const CExtRichContentItem* q = p; q->m_pParent != nullptr; q = q->m_pParent)
            ++n;
        if (n > nMax)
            nMax = n;
    }
    return nMax;
}

// A white 32-bit top-down bitmap in a memory DC, with a Tahoma font of 20 pixels and black
// text selected.
struct RichDocTextSurface
{
    explicit RichDocTextSurface(int cx = 200, int cy = 100) : m_cx(cx), m_cy(cy)
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = cx;
        bi.bmiHeader.biHeight = -cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_hBitmap = ::CreateDIBSection(m_hDC, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
        for (int i = 0; i < cx * cy; ++i)
            m_pBits[i] = 0x00FFFFFF;
        LOGFONTA lf = {};
        lf.lfHeight = -20;
        std::strcpy(lf.lfFaceName, "Tahoma");
        m_hFont = ::CreateFontIndirectA(&lf);
        m_hOldFont = ::SelectObject(m_hDC, m_hFont);
        ::SetTextColor(m_hDC, RGB(0, 0, 0));
    }
    ~RichDocTextSurface()
    {
        ::SelectObject(m_hDC, m_hOldFont);
        ::DeleteObject(m_hFont);
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    RichDocTextSurface(const RichDocTextSurface&) = delete;
    RichDocTextSurface& operator=(const RichDocTextSurface&) = delete;
    COLORREF Pixel(int x, int y) const
    {
        const DWORD d = m_pBits[y * m_cx + x];
        return RGB((d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF);
    }
    // Pixels of one colour inside and outside a rectangle.
    int Count(COLORREF clr, const RECT& rc, bool bInside) const
    {
        int n = 0;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x) {
                const POINT pt = { x, y };
                if (Pixel(x, y) == clr && (::PtInRect(&rc, pt) != FALSE) == bInside)
                    ++n;
            }
        return n;
    }
    int NonWhite() const
    {
        int n = 0;
        for (int i = 0; i < m_cx * m_cy; ++i)
            n += (m_pBits[i] & 0x00FFFFFF) != 0x00FFFFFF ? 1 : 0;
        return n;
    }
    bool SameAs(const RichDocTextSurface& o) const
    {
        for (int i = 0; i < m_cx * m_cy; ++i)
            if ((m_pBits[i] & 0x00FFFFFF) != (o.m_pBits[i] & 0x00FFFFFF))
                return false;
        return true;
    }
    int m_cx, m_cy;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
    HFONT m_hFont;
    HGDIOBJ m_hOldFont;
    DWORD* m_pBits = nullptr;
};
