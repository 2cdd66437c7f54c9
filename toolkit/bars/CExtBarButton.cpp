#include "CExtBarButton.h"
#include "CExtToolControlBar.h"

IMPLEMENT_DYNCREATE(CExtBarButton, CObject)

CExtBarButton::CExtBarButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle)
    : m_pBar(pBar)
    , m_nCmdID(nCmdID)
    , m_nStyle(nStyle)
{
    // A zero command id makes the button a separator.
    if (m_nCmdID == 0)
        m_nStyle |= TBBS_SEPARATOR;
    else
        m_nStyle &= ~UINT(TBBS_SEPARATOR);
}

CExtBarButton::~CExtBarButton() = default;

CExtToolControlBar* CExtBarButton::GetBar()
{
    return m_pBar;
}

void CExtBarButton::SetBar(CExtToolControlBar* pBar)
{
    m_pBar = pBar;
}

CWnd* CExtBarButton::PmGetBar() const
{
    return m_pBar;
}
