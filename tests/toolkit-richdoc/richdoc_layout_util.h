// Shared by the document layout tests: a layout that measures every character at a fixed
// width (heights stay the DC font's), and a document on a memory DC with one font pinned,
// prepared and measured as the document pass does it.
#pragma once

#include "richdoc_test_util.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtBitmap.h"

#include <cstring>
#include <string>

class RichFixedWidthLayout : public CExtRichContentLayout
{
public:
    RichFixedWidthLayout(int cxChar, int nAngle) : CExtRichContentLayout(nullptr, 0, nAngle), m_cxChar(cxChar) {}
    void MeasureText(SIZE* pSize, HDC hDC, LPCSTR strText, int nLength) const override
    {
        pSize->cx = pSize->cy = 0;
        if (hDC == nullptr || strText == nullptr)
            return;
        if (nLength < 0)
            nLength = static_cast<int>(std::strlen(strText));
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(hDC, &tm);
        pSize->cx = nLength * m_cxChar;
        pSize->cy = tm.tmHeight;
    }
    int m_cxChar;
};

// 7 pixels a character; the surface's Tahoma of 20 pixels for every height.
struct RichLayoutDoc
{
    explicit RichLayoutDoc(int nAngle = 0, int cx = 320, int cy = 200)
        : layout(7, nAngle), surface(cx, cy), pDC(CDC::FromHandle(surface.m_hDC))
    {
        ::GetTextMetricsA(surface.m_hDC, &tm);
        rcTarget = { 0, 0, cx, cy };
    }
    // The style every document starts from: the DC's font.
    CExtRichStyleDescription RootStyle() const
    {
        CExtRichStyleDescription style;
        style.m_font.SetFromHandle(surface.m_hFont);
        return style;
    }
    bool Load(const char* strHtml)
    {
        if (!layout.ParseHtml(strHtml, true) && layout.GetRoot() == nullptr)
            return false;
        layout.ClearLinkedLayouts();
        layout.LinkStyleSheets();
        return layout.GetRoot() != nullptr;
    }
    void Prepare()
    {
        const CExtRichStyleDescription style = RootStyle();
        layout.GetRoot()->Prepare(pDC, &style, rcTarget);
    }
    void PrepareAndMeasure()
    {
        Prepare();
        layout.GetRoot()->Measure(pDC, rcTarget);
    }
    CExtRichContentItem* Id(const char* strId) const { return layout.FindId(strId); }
    // An image of the document's objects, cx x cy filled with one colour, under its name; the
    // bitmap to draw more on, or nullptr when it could not be made or added.
    CExtBitmap* AddFilledImage(const char* strName, COLORREF clrFill, int cx = 10, int cy = 10)
    {
        CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage(strName);
        if (!pImage->GetBitmap()->CreateFilled(clrFill, CSize(cx, cy))) {
            delete pImage;
            return nullptr;
        }
        CExtBitmap* pBitmap = pImage->GetBitmap();
        return layout.GetDocObjects()->AddObject(pImage, true) ? pBitmap : nullptr;
    }
    // Paints the laid-out document into the target, unscrolled.
    void PaintNow()
    {
        const POINT ptNone = { 0, 0 };
        layout.Paint(pDC, &rcTarget, &ptNone);
    }
    // One layout pass, its run counter from 0; the seconds the pass took.
    double TimedLayoutPass()
    {
        layout.m_nLayoutRuns = 0;
        LARGE_INTEGER nFrequency = {}, nStart = {}, nEnd = {};
        ::QueryPerformanceFrequency(&nFrequency);
        ::QueryPerformanceCounter(&nStart);
        layout.LayoutPass(pDC, &rcTarget);
        ::QueryPerformanceCounter(&nEnd);
        return static_cast<double>(nEnd.QuadPart - nStart.QuadPart) / static_cast<double>(nFrequency.QuadPart);
    }

    RichFixedWidthLayout layout;
    RichDocTextSurface surface;
    CDC* pDC;
    TEXTMETRICA tm = {};
    RECT rcTarget;
};

// The n-th child of an item (null past the end).
inline CExtRichContentItem* RichChildAt(const CExtRichContentItem* pItem, int n)
{
    POSITION pos = pItem->m_listChildren.FindIndex(n);
    return pos != nullptr ? pItem->m_listChildren.GetAt(pos) : nullptr;
}
