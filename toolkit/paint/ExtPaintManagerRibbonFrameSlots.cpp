// The base answers of the ribbon's caption and file-button operations that only the skinned
// looks fill: no framed contextual tabs, no own tab text colour, no shaped file button, no caption integration, an
// unmoved quick access bar and caption title, and the ellipsis button of bars drawn as a
// push button.
#include "ExtPaintManager.h"
#include "ExtPaintData.h"

bool CExtPaintManager::IsRibbonContextualTabFramed(CObject* pHelperSrc, LPARAM lParam)
{
    (void)pHelperSrc;
    (void)lParam;
    return false;
}

COLORREF CExtPaintManager::GetRibbonTabTextColor(CObject* pTab, LPARAM lParam)
{
    (void)pTab;
    (void)lParam;
    return COLORREF(-1);
}

HRGN CExtPaintManager::GetRibbonFileButtonRegion(CWnd* pWnd, LPARAM lParam)
{
    (void)pWnd;
    (void)lParam;
    return nullptr;
}

HRGN CExtPaintManager::GetRibbonFileButtonHotRegion(CWnd* pWnd, LPARAM lParam)
{
    (void)pWnd;
    (void)lParam;
    return nullptr;
}

void CExtPaintManager::AdjustRibbonCaptionTextRect(RECT& rc, CObject* pRibbonBar, LPARAM lParam)
{
    (void)rc;
    (void)pRibbonBar;
    (void)lParam;
}

bool CExtPaintManager::IsRibbonCaptionIntegrationOn()
{
    return false;
}

int CExtPaintManager::GetRibbonQuickAccessBarOffset(CObject* pRibbonBar, LPARAM lParam)
{
    (void)pRibbonBar;
    (void)lParam;
    return 0;
}

void CExtPaintManager::GetBarEllipsisButtonSize(SIZE& size, CObject* pButton, LPARAM lParam)
{
    (void)pButton;
    (void)lParam;
    size.cx = ScaleForDpi(17, 0);
    size.cy = ScaleForDpi(15, 1);
}

void CExtPaintManager::PaintBarEllipsisButton(CDC& dc, CObject* pButton, LPARAM lParam)
{
    const CExtPmButtonQuery* pQuery = dynamic_cast<CExtPmButtonQuery*>(pButton);
    if (pQuery == nullptr)
        return;
    const RECT rc = pQuery->PmGetRect();
    if (::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return;
    PAINTPUSHBUTTONDATA button(pButton, rc, "...", nullptr, true, false, pQuery->PmIsHover(),
                               pQuery->PmIsPressed(), false, pQuery->PmIsEnabled(), true);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
}
