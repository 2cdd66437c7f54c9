// Small bar elements of the base look: the container border, the area background, the
// small arrow button and the sizing grip.
#include "ExtPaintManager.h"

#include "ExtPaintManagerHolder.h"

void CExtPaintManager::PaintContainerBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    Frame3DIdx(dc, rc, 1033, COLOR_3DHIGHLIGHT, pHelperSrc, lParam);
}

void CExtPaintManager::PaintAreaBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    FillRectIdx(dc, rc, COLOR_3DSHADOW, pHelperSrc, lParam);
}

void CExtPaintManager::PaintArrowButton(CDC& dc, bool bHorizontal, const RECT& rc, bool bToStart, bool bHover,
                                        bool bPressed, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintable(dc, rc))
        return;
    RECT rcGlyph = rc;
    FillRectIdx(dc, rc, COLOR_3DFACE, pHelperSrc, lParam);
    int nOuter[2] = {COLOR_3DHIGHLIGHT, COLOR_3DSHADOW}, nInner[2] = {COLOR_3DFACE, COLOR_3DFACE};
    if (bPressed) {
        nOuter[0] = COLOR_3DDKSHADOW;
        nOuter[1] = COLOR_3DHIGHLIGHT;
        nInner[0] = COLOR_3DSHADOW;
        nInner[1] = COLOR_3DFACE;
        // Pressed content moves by the pushed offset.
        ::OffsetRect(&rcGlyph, 1, 1);
    } else if (bHover) {
        nOuter[0] = COLOR_3DFACE;
        nOuter[1] = COLOR_3DDKSHADOW;
        nInner[0] = COLOR_3DHIGHLIGHT;
        nInner[1] = COLOR_3DSHADOW;
    }
    const int nGlyph = bHorizontal ? (bToStart ? 4 : 5) : (bToStart ? 2 : 3);
    PaintGlyphEntry(dc, rcGlyph, nGlyph, LookupColor(COLOR_BTNTEXT, pHelperSrc, lParam));
    Frame3DIdx(dc, rc, nOuter[0], nOuter[1], pHelperSrc, lParam);
    RECT rcInner = rc;
    ::InflateRect(&rcInner, -1, -1);
    Frame3DIdx(dc, rcInner, nInner[0], nInner[1], pHelperSrc, lParam);
}

void CExtPaintManager::PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (rc.right < rc.left || rc.bottom < rc.top || !::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    HDC hDC = dc.GetSafeHdc();
    HPEN hShadow = ::CreatePen(PS_SOLID, 1, LookupColor(COLOR_3DSHADOW, pHelperSrc, lParam));
    HPEN hLight = ::CreatePen(PS_SOLID, 1, LookupColor(COLOR_WINDOW, pHelperSrc, lParam));
    HGDIOBJ hOld = ::SelectObject(hDC, hShadow);
    auto line = [hDC](int x1, int y1, int x2, int y2) {
        ::MoveToEx(hDC, x1, y1, nullptr);
        ::LineTo(hDC, x2, y2);
    };
    for (int k = 0; k < 3; ++k) {
        ::SelectObject(hDC, hShadow);
        line(rc.right - 2 - 4 * k, rc.bottom - 1, rc.right, rc.bottom - 3 - 4 * k);
        line(rc.right - 3 - 4 * k, rc.bottom - 1, rc.right, rc.bottom - 4 - 4 * k);
        ::SelectObject(hDC, hLight);
        line(rc.right - 4 - 4 * k, rc.bottom - 1, rc.right, rc.bottom - 5 - 4 * k);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hShadow);
    ::DeleteObject(hLight);
}
