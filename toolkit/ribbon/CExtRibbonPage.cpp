/*
 * Answers the layout and painting questions of a ribbon page and draws a quick access band along
 * the bottom of its client area. One flag bit decides whether the band takes room. Its height
 * comes from the current paint manager, and both CalcSize and the painting get it through
 * GetQuickAccessBandHeight, so the room reserved and the strip painted agree. Questions about
 * tabs, caption and glass get fixed answers that a derived class can override.
 */
#include "CExtRibbonPage.h"

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtRibbonPage, CExtMenuControlBar)

CExtRibbonPage::CExtRibbonPage() = default;

CExtRibbonPage::~CExtRibbonPage() = default;

bool CExtRibbonPage::IsFrameGlass()
{
    return false;
}

bool CExtRibbonPage::IsQuickAccessAbove() const
{
    // Bit 1 is set in the initial 0x03, so a new page answers true.
    return (m_nRibbonFlags & 0x02) != 0;
}

void CExtRibbonPage::SetQuickAccessAbove(bool bAbove, bool bRelayout)
{
    if (IsQuickAccessAbove() == bAbove)
        return;
    // Touches bit 1 and leaves the others: clearing it in 0x03 gives 0x01. Without a window the
    // flag is still stored, but no layout runs.
    m_nRibbonFlags = BYTE(bAbove ? (m_nRibbonFlags | 0x02) : (m_nRibbonFlags & ~0x02));
    if (bRelayout && m_hWnd != nullptr)
        RecalcLayoutAndRedraw();
}

int CExtRibbonPage::GetQuickAccessBelowHeight()
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    // The cast to CObject comes first because the class has several bases: the LPARAM must hold
    // the address of the CObject part.
    return pPM != nullptr
        ? pPM->GetRibbonTextGap(reinterpret_cast<LPARAM>(static_cast<CObject*>(this)))
        : 0;
}

int CExtRibbonPage::GetQuickAccessBelowAlignment()
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    return pPM != nullptr ? pPM->GetRibbonPageMetric(this) : 0;
}

int CExtRibbonPage::GetQuickAccessBandHeight()
{
    return IsQuickAccessAbove() ? 0 : GetQuickAccessBelowHeight();
}

bool CExtRibbonPage::IsCaptionMode()
{
    return false;
}

void CExtRibbonPage::OnTabRowRect(RECT& rcTabRow)
{
    (void)rcTabRow;
}

int CExtRibbonPage::GetTabRowHeight()
{
    return 0;
}

int CExtRibbonPage::GetCaptionHeight(int& nBorder)
{
    nBorder = 0;
    return 0;
}

CRect CExtRibbonPage::GetGroupContentRect()
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd == nullptr)
        return rc;
    ::GetClientRect(m_hWnd, &rc);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr)
        return rc;
    RECT rcMargins = {0, 0, 0, 0};
    pPM->GetRibbonPageMargins(rcMargins, this);
    rc.DeflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
    // The look's group height counts the caption line under the content.
    const int nGroup = pPM->GetRibbonGroupCaptionHeight(this);
    const int nCaptionLine = pPM->GetRibbonTextLineHeight(this);
    // With a top of 3 after the margins, a group height of 90 and a caption line of 16, the bottom
    // is at most 3 + 90 - 16 = 77; a shorter client area keeps its own bottom.
    rc.bottom = std::min(rc.bottom, rc.top + nGroup - nCaptionLine);
    // Margins larger than the window would turn the rectangle inside out; it collapses to zero
    // height or width instead.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    if (rc.right < rc.left)
        rc.right = rc.left;
    return rc;
}

CString CExtRibbonPage::PmGetPageFontFace() const
{
    // Asking for the font changes nothing; the query is only not declared constant.
    HFONT hFont = const_cast<CExtRibbonPage*>(this)->GetBarFont(false, true, nullptr);
    LOGFONTA lf = {};
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
        return CString();
    return CString(lf.lfFaceName);
}

// The last match in index order wins, not the largest right edge. nRight is left untouched when
// the answer is false.
bool CExtRibbonPage::PmGetLastButtonRight(int& nRight) const
{
    bool bAny = false;
    const int nCount = GetButtonsCount();
    for (int i = 0; i < nCount; ++i) {
        const CExtBarButton* pButton = GetButton(i);
        if (pButton == nullptr || pButton->GetParentButton() != nullptr || !pButton->IsVisible()
            || (pButton->GetStyle() & TBBS_HIDDEN) != 0)
            continue;
        nRight = pButton->GetRect().right;
        bAny = true;
    }
    return bAny;
}

CRect CExtRibbonPage::CalcQuickAccessBandRect()
{
    CRect rcBand(0, 0, 0, 0);
    const int cyBand = GetQuickAccessBandHeight();
    if (m_hWnd == nullptr || cyBand <= 0)
        return rcBand;
    ::GetClientRect(m_hWnd, &rcBand);
    // A client height of 120 and a band of 24 put the top of the band at 96.
    rcBand.top = rcBand.bottom - cyBand;
    return rcBand;
}

void CExtRibbonPage::PaintClientArea(CDC& dc)
{
    HDC hDC = dc.GetSafeHdc();
    const CRect rcBand = CalcQuickAccessBandRect();
    if (hDC == nullptr || rcBand.IsRectEmpty()) {
        CExtMenuControlBar::PaintClientArea(dc);
        return;
    }
    // Above the band the tool bar paints as ever.
    int nSaved = ::SaveDC(hDC);
    ::ExcludeClipRect(hDC, rcBand.left, rcBand.top, rcBand.right, rcBand.bottom);
    CExtMenuControlBar::PaintClientArea(dc);
    ::RestoreDC(hDC, nSaved);
    // The caller's clip region is back, so this skips the band when none of it needs painting.
    if (!::RectVisible(hDC, &rcBand))
        return;
    // In the band: the bar's background, the look's band over it, then every button that
    // stands in the band (the quick access buttons), as the tool bar paints its buttons.
    nSaved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rcBand.left, rcBand.top, rcBand.right, rcBand.bottom);
    // Calls the more distant base directly, because the band's buttons are painted by the loop
    // below.
    CExtControlBar::PaintClientArea(dc);
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        pPM->PaintRibbonQuickAccessBand(dc, rcBand.left, rcBand.top, rcBand.right, rcBand.bottom,
                                        this);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, g_PaintManagerHolder->LookupColor(1015, this, 0));
    ::SelectObject(hDC, MeasureFont(false, false));
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = GetButton(i);
        if (pButton == nullptr || pButton->IsSeparator() || !pButton->IsVisible()
            || (pButton->GetStyle() & TBBS_HIDDEN) != 0 || !IsUsableForLayout(i))
            continue;
        // The intersection is a test on a copy: the button paints itself whole, and the clip
        // region cuts off what leaves the band.
        CRect rc = pButton->GetRect();
        if (rc.IntersectRect(rc, rcBand) && ::RectVisible(hDC, &rc))
            pButton->Paint(dc);
    }
    ::RestoreDC(hDC, nSaved);
}

CSize CExtRibbonPage::CalcSize(bool bVertical)
{
    CSize size = CExtMenuControlBar::CalcSize(bVertical);
    if (!bVertical)
        size.cy += GetQuickAccessBandHeight();
    return size;
}
