/*
 * Draws simple shapes for painting code straight onto a raw device context and answers a few
 * layout questions. Frames, gradients, marks and straight lines are all broken down into
 * rectangles that end in FillSolid, so its checks for a null context and an empty rectangle cover
 * them too. Rounded frames go through a GDI pen instead, and text is handed on to ExtRichDrawText.
 * The functions keep no state between calls, and the drawing code here puts back the colour, pen
 * and brush it changes.
 */
#include "ExtPaintHelpers.h"

#include "ExtPaintFunctions.h"
#include "ExtPaintShared.h"

#include <algorithm>
#include <cstring>

namespace extpaint {

void RoundFrame(HDC hDC, const RECT& rc, COLORREF clr, int cx, int cy)
{
    if (hDC == nullptr)
        return;
    // The pen must be selected out again before DeleteObject, because GDI does not delete a pen
    // that is still selected. The stock brush is not owned here and needs no deletion.
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, cx, cy);
    ::SelectObject(hDC, hOldBrush);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
}

void FillSolid(HDC hDC, const RECT& rc, COLORREF clr)
{
    if (hDC == nullptr || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    // An opaque ExtTextOut with no characters fills the rectangle with the background colour, so
    // no brush has to be created or freed.
    const COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
}

void FrameSolid(HDC hDC, const RECT& rc, COLORREF clr)
{
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    RECT r;
    ::SetRect(&r, rc.left, rc.top, rc.right, rc.top + 1);
    FillSolid(hDC, r, clr);
    ::SetRect(&r, rc.left, rc.bottom - 1, rc.right, rc.bottom);
    FillSolid(hDC, r, clr);
    ::SetRect(&r, rc.left, rc.top, rc.left + 1, rc.bottom);
    FillSolid(hDC, r, clr);
    ::SetRect(&r, rc.right - 1, rc.top, rc.right, rc.bottom);
    FillSolid(hDC, r, clr);
}

void FillGradient(HDC hDC, const RECT& rc, COLORREF clrFrom, COLORREF clrTo, bool bVertical,
                  int nSteps)
{
    const int nLength = bVertical ? rc.bottom - rc.top : rc.right - rc.left;
    if (nLength <= 0 || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    // There are never more bands than pixels, and equal end colours need just one band.
    int n = std::min(std::max(nSteps, 1), nLength);
    if (clrFrom == clrTo)
        n = 1;
    for (int i = 0; i < n; ++i) {
        // Each band ends where the next begins, so rounding leaves no gaps: length 10 in 4 bands
        // gives edges 0, 3, 5, 8, 10.
        const int a = ::MulDiv(nLength, i, n), b = ::MulDiv(nLength, i + 1, n);
        // Dividing by n - 1 makes the last band exactly clrTo. A single band has to skip this, as
        // MulDiv returns -1 for a zero divisor.
        auto ch = [i, n](int f, int t) { return n == 1 ? f : f + ::MulDiv(t - f, i, n - 1); };
        const COLORREF clr = RGB(ch(GetRValue(clrFrom), GetRValue(clrTo)),
                                 ch(GetGValue(clrFrom), GetGValue(clrTo)),
                                 ch(GetBValue(clrFrom), GetBValue(clrTo)));
        RECT r = rc;
        if (bVertical) {
            r.top = rc.top + a;
            r.bottom = rc.top + b;
        } else {
            r.left = rc.left + a;
            r.right = rc.left + b;
        }
        FillSolid(hDC, r, clr);
    }
}

void FillTwoPartGradient(HDC hDC, const RECT& rc, COLORREF clr1, COLORREF clr2,
                         COLORREF clr3, bool bVertical, int nNum, int nDen)
{
    RECT r1 = rc, r2 = rc;
    if (bVertical) {
        // Both parts share this edge and clr2, so the colours meet without a seam. A part left
        // empty is skipped by FillGradient.
        r1.bottom = r2.top = rc.top + ::MulDiv(rc.bottom - rc.top, nNum, nDen);
    } else {
        r1.right = r2.left = rc.left + ::MulDiv(rc.right - rc.left, nNum, nDen);
    }
    FillGradient(hDC, r1, clr1, clr2, bVertical);
    FillGradient(hDC, r2, clr2, clr3, bVertical);
}

void DrawCheckMark(HDC hDC, int x, int y, COLORREF clr)
{
    // Top of each column's 3-pixel stroke.
    static const int s_top[7] = { 2, 3, 4, 3, 2, 1, 0 };
    for (int i = 0; i < 7; ++i) {
        // The strokes fill a 7 x 7 cell; the lowest, in column 2, covers rows 4 to 6.
        RECT r = { x + i, y + s_top[i], x + i + 1, y + s_top[i] + 3 };
        FillSolid(hDC, r, clr);
    }
}

void DrawRoundMark(HDC hDC, int x, int y, COLORREF clr)
{
    // Rows of a 6 x 6 disc: first column and width.
    static const int s_rows[6][2] = { { 1, 4 }, { 0, 6 }, { 0, 6 }, { 0, 6 }, { 0, 6 }, { 1, 4 } };
    for (int i = 0; i < 6; ++i) {
        RECT r = { x + s_rows[i][0], y + i, x + s_rows[i][0] + s_rows[i][1], y + i + 1 };
        FillSolid(hDC, r, clr);
    }
}

void DrawSquareMark(HDC hDC, int x, int y, COLORREF clr)
{
    RECT r = { x, y, x + 6, y + 6 };
    FillSolid(hDC, r, clr);
}

void DrawTextAngle(HDC hDC, LPCSTR strText, const RECT& rc, UINT nFlags, int nAngle)
{
    if (hDC == nullptr || strText == nullptr || *strText == '\0')
        return;
    RECT r = rc;
    ExtRichDrawText(0, nAngle, hDC, strText, -1, &r, nFlags);
}

void LineSolid(HDC hDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
    // The larger coordinate is excluded whichever way the line runs: y from 5 to 2 paints rows 2
    // to 4. Unless y1 equals y2 the line is vertical at x1 and x2 is not used.
    RECT r;
    if (y1 == y2)
        ::SetRect(&r, std::min(x1, x2), y1, std::max(x1, x2), y1 + 1);
    else
        ::SetRect(&r, x1, std::min(y1, y2), x1 + 1, std::max(y1, y2));
    FillSolid(hDC, r, clr);
}

int ScreenBits()
{
    return GetScreenColorDepth();
}

void SplitLeading(const RECT& rc, int nWidth, bool bFromRight, RECT& rcLead, RECT& rcRest)
{
    // With rc from 0 to 100 and nWidth 20, the lead is 0 to 20, or 80 to 100 from the right. The
    // width is not clamped to rc.
    rcLead = rcRest = rc;
    if (bFromRight) {
        rcLead.left = rc.right - nWidth;
        rcRest.right = rcLead.left;
    } else {
        rcLead.right = rc.left + nWidth;
        rcRest.left = rcLead.right;
    }
}

SIZE IconSize(HICON hIcon)
{
    SIZE size = { 0, 0 };
    ICONINFO ii;
    if (hIcon == nullptr || !::GetIconInfo(hIcon, &ii))
        return size;
    // A monochrome icon has no colour bitmap, and its mask stacks two images, so a 16 x 32 mask
    // means a 16 x 16 icon.
    BITMAP bm;
    if (ii.hbmColor != nullptr && ::GetObjectA(ii.hbmColor, sizeof(bm), &bm))
        size = { bm.bmWidth, bm.bmHeight };
    else if (ii.hbmMask != nullptr && ::GetObjectA(ii.hbmMask, sizeof(bm), &bm))
        size = { bm.bmWidth, bm.bmHeight / 2 };
    // GetIconInfo creates both bitmaps for the caller, so each call would leak GDI objects without
    // these deletions.
    if (ii.hbmColor != nullptr)
        ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask != nullptr)
        ::DeleteObject(ii.hbmMask);
    return size;
}

} // namespace extpaint
