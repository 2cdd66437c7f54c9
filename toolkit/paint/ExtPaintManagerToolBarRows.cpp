// Tool-bar rows: the metrics a tool bar asks for when it wraps its buttons into rows, the
// painter of one row band, and the backgrounds behind controls on a floating bar's rows.
#include "ExtPaintManager.h"
#include "ExtPaintToolBarRows.h"

int CExtPaintManager::GetBarRowDistance(CObject* pBar)
{
    // A menu bar's rows touch each other.
    if (IsObjectOfClassName(pBar, "CExtMenuControlBar"))
        return 0;
    return 6;
}

bool CExtPaintManager::IsToolBarRowBandPainting(CObject* pBar)
{
    (void)pBar;
    return false;
}

void CExtPaintManager::PaintToolBarRowBand(CDC& dc, CObject* pBar, int nRow, const RECT& rcBand)
{
    (void)dc;
    (void)pBar;
    (void)nRow;
    (void)rcBand;
}

void CExtPaintManager::PaintTrackedButtonBackground(CDC& dc, CObject* pButton, LPARAM lParam)
{
    (void)dc;
    (void)pButton;
    (void)lParam;
}

void CExtPaintManager::GetChevronSpacing(SIZE& size, CObject* pBar)
{
    (void)pBar;
    size.cx = 0;
    size.cy = 0;
}

void CExtPaintManager::GetToolBarButtonOffset(SIZE& size, bool bHorizontal, CObject* pBar)
{
    (void)bHorizontal;
    (void)pBar;
    size.cx = 0;
    size.cy = 0;
}

bool extpaint::PaintToolBarRowsBehind(CExtPaintManager& pm, bool bClient, CDC& dc,
                                      CControlBar* pBar, HWND hWnd)
{
    const CExtPmToolBarQuery* pQuery = dynamic_cast<const CExtPmToolBarQuery*>(pBar);
    std::vector<RECT> arrBands;
    if (pQuery == nullptr || !pQuery->PmCalcChildRowBands(hWnd, bClient, arrBands))
        return false;
    for (const RECT& rcBand : arrBands)
        pm.PaintToolbarChildBackground(dc, pBar, nullptr, rcBand);
    return true;
}
