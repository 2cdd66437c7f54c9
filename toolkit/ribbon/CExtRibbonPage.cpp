#include "CExtRibbonPage.h"

IMPLEMENT_DYNCREATE(CExtRibbonPage, CExtMenuControlBar)

CExtRibbonPage::CExtRibbonPage() = default;

CExtRibbonPage::~CExtRibbonPage() = default;

bool CExtRibbonPage::IsFrameGlass()
{
    return false;
}

bool CExtRibbonPage::IsQuickAccessAbove() const
{
    return (m_nRibbonFlags & 0x02) != 0;
}

void CExtRibbonPage::SetQuickAccessAbove(bool bAbove, bool bRelayout)
{
    if (IsQuickAccessAbove() == bAbove)
        return;
    m_nRibbonFlags = BYTE(bAbove ? (m_nRibbonFlags | 0x02) : (m_nRibbonFlags & ~0x02));
    if (bRelayout && m_hWnd != nullptr)
        RecalcLayoutAndRedraw();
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
