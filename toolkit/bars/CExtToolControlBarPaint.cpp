// The tool bar paints its client area itself: the control bar's background, every visible
// button and the separators, all through the current paint manager, off screen.
#include "CExtToolControlBar.h"
#include "CExtBarContentExpandButton.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManagerHolder.h"

void CExtToolControlBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (rcClient.IsRectEmpty())
        return;
    ExcludeChildWindowsFromClip(pDC->GetSafeHdc(), m_hWnd);
    CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
    PaintClientArea(dc);
    g_PaintManagerHolder->PaintSessionHook(this, 0);
}

void CExtToolControlBar::PaintClientArea(CDC& dc)
{
    CExtControlBar::PaintClientArea(dc);
    const int nOldMode = ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(dc.GetSafeHdc(),
                                           g_PaintManagerHolder->LookupColor(1015, this, 0));
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), MeasureFont(false, false));
    RowBands(&dc);
    const int nLayoutType = GetLayoutType();
    const bool bHorzBar = IsHorizontalBar() || IsFloating();
    const bool bMultiRow = IsMultiRowLayout();
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int nGap = GetRowGap();
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (!pButton->IsVisible() || !IsUsableForLayout(i))
            continue;
        CRect rc = pButton->GetRect();
        if (rc.IsRectEmpty())
            continue;
        if (!pButton->IsSeparator()) {
            if (::RectVisible(dc.GetSafeHdc(), &rc))
                pButton->Paint(dc);
            continue;
        }
        bool bVertLine = bHorzBar || IsPanelBar() || !bMultiRow;
        if (pButton->IsWrap(nLayoutType)) {
            if (nGap == 0)
                continue;
            if (bMultiRow && !bHorzBar)
                rc = CRect(rc.left - nGap, rcClient.top, rc.left, rcClient.bottom);
            else
                rc = CRect(rcClient.left, rc.bottom, rcClient.right, rc.bottom + nGap);
            bVertLine = !bVertLine;
        }
        if (bVertLine)
            rc.DeflateRect(0, 2);
        else
            rc.DeflateRect(2, 0);
        if (::RectVisible(dc.GetSafeHdc(), &rc))
            g_PaintManagerHolder->PaintSeparator(dc, rc, bVertLine, true, this, 0);
    }
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    ::SetTextColor(dc.GetSafeHdc(), clrOld);
    ::SetBkMode(dc.GetSafeHdc(), nOldMode);
}

bool CExtToolControlBar::RowBands(CDC* pDC)
{
    // The classic looks paint no row bands behind tool-bar rows.
    (void)pDC;
    return false;
}

void CExtToolControlBar::InvalidateButton(int nIndex)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || m_hWnd == nullptr || pButton->IsInvalidateSuppressed())
        return;
    CRect rc = pButton->GetRect();
    if (rc.IsRectEmpty())
        return;
    rc.InflateRect(1, 1);
    ::InvalidateRect(m_hWnd, &rc, TRUE);
}
