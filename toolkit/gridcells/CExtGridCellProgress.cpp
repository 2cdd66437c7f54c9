#include "CExtGridCellProgress.h"

#include "../richcontent/ExtRichDrawText.h"
#include "CExtGridBaseWnd.h"
#include "ExtPaintManagerHolder.h"
#include "ExtUxTheme.h"
#include "ExtPaintShared.h"
#include "ExtStartup.h"

#include <cmath>

IMPLEMENT_SERIAL(CExtGridCellProgress, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellProgress::CExtGridCellProgress(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider)
{
    ModifyStyle(0x80000000, 0);
}

CExtGridCellProgress::~CExtGridCellProgress() = default;

CExtGridCell* CExtGridCellProgress::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

double CExtGridCellProgress::ProgressFraction() const
{
    if (m_nMax == m_nMin)
        return 0.0;
    return std::fabs(((double)m_nPos - (double)m_nMin) / ((double)m_nMax - (double)m_nMin));
}

CString CExtGridCellProgress::ProgressTextGet() const
{
    CString s, t;
    TextGet(s);
    const int nPercent = (int)(ProgressFraction() * 100.0);
    switch (m_nTextMode)
    {
    case 1: t = s; break;
    case 2: t.Format("%d%%", nPercent); break;
    case 3: t.Format("%d", (int)m_nPos); break;
    case 4: t.Format("%s %d%%", (LPCSTR)s, nPercent); break;
    case 5: t.Format("%s %d", (LPCSTR)s, (int)m_nPos); break;
    default: break;
    }
    t.TrimLeft();
    return t;
}

void CExtGridCellProgress::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_nTextMode << (BYTE)((m_nBarFlags & 1) ? 1 : 0) << (BYTE)((m_nBarFlags & 2) ? 1 : 0);
        ar << m_nMin << m_nMax << m_nPos << m_nStep << (DWORD)m_clrBar << (DWORD)m_clrBarEnd << (DWORD)m_clrText
           << (DWORD)m_clrTextOverBar;
        ar << (BYTE)(m_bCrossGradient ? 1 : 0) << (BYTE)(m_nTextOnBarOnly & 1);
        return;
    }
    BYTE nVertical = 0, nReversed = 0, nCross = 0, nOnBar = 0;
    DWORD clr[4] = {};
    ar >> m_nTextMode >> nVertical >> nReversed;
    ar >> m_nMin >> m_nMax >> m_nPos >> m_nStep >> clr[0] >> clr[1] >> clr[2] >> clr[3];
    ar >> nCross >> nOnBar;
    m_nBarFlags = (BYTE)((nVertical != 0 ? 1 : 0) | (nReversed != 0 ? 2 : 0));
    m_clrBar = clr[0];
    m_clrBarEnd = clr[1];
    m_clrText = clr[2];
    m_clrTextOverBar = clr[3];
    m_bCrossGradient = nCross != 0;
    m_nTextOnBarOnly = nOnBar != 0 ? 1 : 0;
}

void CExtGridCellProgress::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    const auto* p = dynamic_cast<const CExtGridCellProgress*>(&other);
    const CExtGridCellProgress defaults;
    if (p == nullptr)
        p = &defaults;
    m_nBarFlags = (BYTE)(p->m_nBarFlags & 3);
    m_nMin = p->m_nMin;
    m_nMax = p->m_nMax;
    m_nPos = p->m_nPos;
    m_nStep = p->m_nStep;
    m_clrBar = p->m_clrBar;
    m_clrBarEnd = p->m_clrBarEnd;
    m_clrText = p->m_clrText;
    m_clrTextOverBar = p->m_clrTextOverBar;
    m_bCrossGradient = p->m_bCrossGradient;
    m_nTextOnBarOnly = (BYTE)(p->m_nTextOnBarOnly & 1);
    m_nTextMode = p->m_nTextMode;
}

int CExtGridCellProgress::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const auto* p = dynamic_cast<const CExtGridCellProgress*>(&other))
    {
        const double a = ProgressFraction(), b = p->ProgressFraction();
        if (a < b)
            return -1;
        if (a > b)
            return 1;
    }
    return CExtGridCellString::CompareEx(other, dwStyleMask, dwStyleExMask);
}

// The text is kept; the empty bit stays as it is.
void CExtGridCellProgress::TextSet(LPCSTR lpszText, bool)
{
    m_strText = lpszText != nullptr ? lpszText : "";
}

HWND CExtGridCellProgress::OnInplaceControlCreate(CWnd*, CExtGridBaseWnd&, LONG, LONG, LONG, LONG, INT, INT,
                                                  const RECT&, const RECT&, const RECT&)
{
    return nullptr;
}

namespace
{
// The theme metrics of a chunk's size and of the space between chunks.
const int kProgressChunkSize = 2411;
const int kProgressSpaceSize = 2412;

// The themed bar: the "PROGRESS" background over R, then chunks along the bar. Answers 0 when
// the theme drew nothing (the classic bar follows), 1 when it drew the background only (the
// classic bar goes over it), 2 when it drew background and chunks. B is shrunk by 3 pixels on
// every side when the chunks are drawn (a text on the bar only goes there).
int ProgressThemedDraw(CExtGridBaseWnd& wnd, HDC hdc, const RECT& R, RECT& B, bool bBar, bool bVertical,
                       bool bReversed)
{
    CExtUxTheme& theme = g_PaintManagerHolder.m_UxTheme;
    if (wnd.GetSafeHwnd() == nullptr || !theme.IsControlThemed(true)
        || theme.OpenThemeData(wnd.GetSafeHwnd(), L"PROGRESS") == nullptr)
        return 0;
    // A failed background leaves the data open; the next opening closes it.
    if (FAILED(theme.DrawThemeBackground(hdc, bVertical ? 2 : 1, 0, &R, &R)))
        return 0;
    int nResult = 1;
    if (bBar)
    {
        const int nChunkPart = bVertical ? 4 : 3;
        int nChunk = 0, nSpace = 0;
        if (SUCCEEDED(theme.GetThemeMetric(hdc, nChunkPart, 0, kProgressChunkSize, &nChunk))
            && SUCCEEDED(theme.GetThemeMetric(hdc, nChunkPart, 0, kProgressSpaceSize, &nSpace)))
        {
            nResult = 2;
            ::InflateRect(&B, -3, -3);
            const RECT rcInner = B;
            RECT rcClip = R;
            ::InflateRect(&rcClip, -3, -3);
            const int nLength = bVertical ? rcInner.bottom - rcInner.top : rcInner.right - rcInner.left;
            // A theme without a chunk size gets one chunk over the whole bar; a space below 0
            // never moves a chunk back.
            if (nChunk <= 0)
                nChunk = nLength;
            if (nSpace < 0)
                nSpace = 0;
            // Chunks from the bar's origin toward its growing end; the one that reaches the end
            // is the last (a bar too short for its inner part gets none).
            const bool bFromFar = bVertical ? !bReversed : bReversed; // from the right or the bottom
            for (int nDone = 0; nLength > 0 && nDone < nLength; nDone += nChunk + nSpace)
            {
                RECT C = rcInner;
                if (!bVertical && !bFromFar)
                {
                    C.left = rcInner.left + nDone;
                    C.right = C.left + nChunk;
                }
                else if (!bVertical)
                {
                    C.right = rcInner.right - nDone;
                    C.left = C.right - nChunk;
                }
                else if (bFromFar)
                {
                    C.bottom = rcInner.bottom - nDone;
                    C.top = C.bottom - nChunk;
                }
                else
                {
                    C.top = rcInner.top + nDone;
                    C.bottom = C.top + nChunk;
                }
                if (FAILED(theme.DrawThemeBackground(hdc, nChunkPart, 0, &C, &rcClip)))
                    break;
            }
        }
    }
    theme.CloseThemeData();
    return nResult;
}

// The text over the bar, in its own colour: T's pixels copied into a 32-bit DIB, the text drawn
// there clipped to the part of T the bar covers, the result copied back over T.
void ProgressOverBarTextDraw(HDC hdc, const RECT& T, const RECT& B, const CString& t, HFONT hFont, COLORREF clr,
                             UINT nFlags)
{
    RECT rcOver;
    if (!::IntersectRect(&rcOver, &T, &B))
        return;
    const int cx = T.right - T.left, cy = T.bottom - T.top;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hDib == nullptr)
        return;
    HDC hdcMem = ::CreateCompatibleDC(hdc);
    if (hdcMem == nullptr)
    {
        ::DeleteObject(hDib);
        return;
    }
    HGDIOBJ hOldBitmap = ::SelectObject(hdcMem, hDib);
    ::BitBlt(hdcMem, 0, 0, cx, cy, hdc, T.left, T.top, SRCCOPY);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hdcMem, hFont) : nullptr;
    const int nOldMode = ::SetBkMode(hdcMem, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hdcMem, clr);
    HRGN hRgn = ::CreateRectRgn(rcOver.left - T.left, rcOver.top - T.top, rcOver.right - T.left,
                                rcOver.bottom - T.top);
    if (hRgn != nullptr)
        ::SelectClipRgn(hdcMem, hRgn);
    RECT rcText = {0, 0, cx, cy};
    RichDrawTextAuto(hdcMem, t, t.GetLength(), &rcText, nFlags);
    ::SelectClipRgn(hdcMem, nullptr);
    ::BitBlt(hdc, T.left, T.top, cx, cy, hdcMem, 0, 0, SRCCOPY);
    ::SetTextColor(hdcMem, clrOld);
    ::SetBkMode(hdcMem, nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(hdcMem, hOldFont);
    ::SelectObject(hdcMem, hOldBitmap);
    if (hRgn != nullptr)
        ::DeleteObject(hRgn);
    ::DeleteDC(hdcMem);
    ::DeleteObject(hDib);
}
} // namespace

void CExtGridCellProgress::PaintText(const RECT& rcCellText, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT&, const RECT&, const RECT&, DWORD dwAreaFlags,
                                     DWORD dwHelperPaintFlags) const
{
    const RECT R = rcCellText;
    if (::IsRectEmpty(&R) || !dc.RectVisible(&R) || IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
    HDC hdc = dc.GetSafeHdc();
    const double f = ProgressFraction();
    const bool bVertical = (m_nBarFlags & 1) != 0, bReversed = (m_nBarFlags & 2) != 0;
    RECT B = R;
    if (!bVertical)
    {
        const int n = (int)((R.right - R.left) * f);
        if (bReversed)
            B.left = B.right - n;
        else
            B.right = B.left + n;
    }
    else
    {
        const int n = (int)((R.bottom - R.top) * f);
        if (bReversed)
            B.bottom = B.top + n;
        else
            B.top = B.bottom - n;
    }
    const int nLength = bVertical ? B.bottom - B.top : B.right - B.left;
    const bool bBar = nLength > 0;
    // The visual style's bar when the cell has no colours of its own.
    int nThemed = 0;
    if (m_clrBar == COLORREF(-1) && m_clrBarEnd == COLORREF(-1))
        nThemed = ProgressThemedDraw(wnd, hdc, R, B, bBar, bVertical, bReversed);
    // The classic bar: a raised frame when there is room for one, then a solid or gradient fill.
    if (bBar && nThemed != 2)
    {
        RECT D = B;
        if (nLength > 2)
        {
            dc.Draw3dRect(&D, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
            ::InflateRect(&D, -1, -1);
            ::InflateRect(&B, -1, -1);
        }
        const COLORREF clrHighlight = wnd.GetColor(COLOR_HIGHLIGHT);
        const COLORREF a = m_clrBar != COLORREF(-1) ? m_clrBar : clrHighlight;
        const COLORREF b = m_clrBarEnd != COLORREF(-1) ? m_clrBarEnd : clrHighlight;
        // a lies at the bar's origin. The gradient puts its first colour at the left, or with
        // the vertical flag at the bottom.
        if (a == b)
            dc.FillSolidRect(&D, a);
        else if (!bVertical && !m_bCrossGradient) // a left, b right; reversed b left, a right
            FillGradientRect(dc, D, bReversed ? b : a, bReversed ? a : b, false);
        else if (!bVertical) // across: a top, b bottom
            FillGradientRect(dc, D, b, a, true);
        else if (!m_bCrossGradient) // a bottom, b top; reversed a top, b bottom
            FillGradientRect(dc, D, bReversed ? b : a, bReversed ? a : b, true);
        else // across: b left, a right
            FillGradientRect(dc, D, b, a, false);
    }
    if (m_nTextMode == 0)
        return;
    const CString t = ProgressTextGet();
    if (t.IsEmpty())
        return;
    bool bMustDelete = false;
    HFONT hFont = QueryFont(wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                            bMustDelete, dwHelperPaintFlags);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hdc, hFont) : nullptr;
    RECT rcMeasure = {0, 0, 0, 0};
    UINT nMeasure = DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE;
    if (t.Find('\t') >= 0)
        nMeasure |= DT_EXPANDTABS;
    RichDrawTextAuto(hdc, t, t.GetLength(), &rcMeasure, nMeasure);
    RECT T = (m_nTextOnBarOnly & 1) != 0 ? B : R;
    if (!bVertical)
        ::InflateRect(&T, -2, 0);
    else
        ::InflateRect(&T, 0, -2);
    if (rcMeasure.bottom - rcMeasure.top <= T.bottom - T.top && rcMeasure.right - rcMeasure.left <= T.right - T.left)
    {
        COLORREF c1 = m_clrText, c2 = m_clrTextOverBar;
        const COLORREF clrCell = OnQueryTextColor(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                  nRowType, dwAreaFlags, dwHelperPaintFlags);
        if (c1 == COLORREF(-1))
            c1 = clrCell;
        if (c2 == COLORREF(-1))
            c2 = clrCell;
        const UINT nFlags = QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                               dwAreaFlags, dwHelperPaintFlags);
        const int nOldMode = ::SetBkMode(hdc, TRANSPARENT);
        if ((m_nTextOnBarOnly & 1) == 0)
        {
            // Without a colour of its own the text keeps the DC's.
            const COLORREF clrOld = ::GetTextColor(hdc);
            if (c1 != COLORREF(-1))
                ::SetTextColor(hdc, c1);
            RECT rc = T;
            RichDrawTextAuto(hdc, t, t.GetLength(), &rc, nFlags);
            ::SetTextColor(hdc, clrOld);
        }
        ::SetBkMode(hdc, nOldMode);
        // Over the bar the text takes its second colour, in the cell's font or the window's.
        if (c2 != COLORREF(-1) && bBar)
            ProgressOverBarTextDraw(hdc, T, B, t, hFont != nullptr ? hFont : wnd.GetFont(), c2, nFlags);
    }
    if (hOldFont != nullptr)
        ::SelectObject(hdc, hOldFont);
    if (bMustDelete && hFont != nullptr)
        ::DeleteObject(hFont);
}
