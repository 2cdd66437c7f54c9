#include "CExtGridCellProgress.h"

#include "CExtGridBaseWnd.h"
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

void CExtGridCellProgress::PaintText(const RECT& rcCellText, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT&, const RECT&, const RECT&, DWORD dwAreaFlags,
                                     DWORD dwHelperPaintFlags) const
{
    const RECT R = rcCellText;
    if (::IsRectEmpty(&R) || !dc.RectVisible(&R) || IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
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
    // The classic bar: a raised frame when there is room for one, then a solid or gradient fill.
    if (nLength > 0)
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
        if (a == b)
            dc.FillSolidRect(&D, a);
        else if (!bVertical && !m_bCrossGradient)
            FillGradientRect(dc, D, bReversed ? b : a, bReversed ? a : b, false);
        else if (!bVertical)
            FillGradientRect(dc, D, a, b, true);
        else if (!m_bCrossGradient)
            FillGradientRect(dc, D, bReversed ? a : b, bReversed ? b : a, true);
        else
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
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
    RECT rcMeasure = {0, 0, 0, 0};
    UINT nMeasure = DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE;
    if (t.Find('\t') >= 0)
        nMeasure |= DT_EXPANDTABS;
    ::DrawTextA(dc.GetSafeHdc(), t, t.GetLength(), &rcMeasure, nMeasure);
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
        const int nOldMode = ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
        if ((m_nTextOnBarOnly & 1) == 0 && c1 != COLORREF(-1))
        {
            const COLORREF clrOld = ::SetTextColor(dc.GetSafeHdc(), c1);
            RECT rc = T;
            ::DrawTextA(dc.GetSafeHdc(), t, t.GetLength(), &rc, nFlags);
            ::SetTextColor(dc.GetSafeHdc(), clrOld);
        }
        // Over the bar the text takes its second colour: drawn again clipped to the bar.
        if (c2 != COLORREF(-1) && nLength > 0)
        {
            RECT rcClip;
            if (::IntersectRect(&rcClip, &T, &B))
            {
                const int nSaved = ::SaveDC(dc.GetSafeHdc());
                ::IntersectClipRect(dc.GetSafeHdc(), rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
                ::SetTextColor(dc.GetSafeHdc(), c2);
                RECT rc = T;
                ::DrawTextA(dc.GetSafeHdc(), t, t.GetLength(), &rc, nFlags);
                ::RestoreDC(dc.GetSafeHdc(), nSaved);
            }
        }
        ::SetBkMode(dc.GetSafeHdc(), nOldMode);
    }
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (bMustDelete && hFont != nullptr)
        ::DeleteObject(hFont);
}
