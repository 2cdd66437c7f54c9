// CDialogBar: a bar made from a dialog template; its controls take their state from the
// command UI of the owner frame, and their commands go to the owner.
#include <framework/frame.h>
#include <framework/app.h>
#include "ui2impl.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar()
{
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hRes = ::FindResourceA(hInst, lpszTemplateName, RT_DIALOG);
    HGLOBAL hGlobal = hRes ? ::LoadResource(hInst, hRes) : nullptr;
    const void* p = hGlobal ? ::LockResource(hGlobal) : nullptr;
    if (!p)
        return FALSE;
    return CreateIndirect(pParentWnd, p, ::SizeofResource(hInst, hRes), nStyle, nID);
}

BOOL CDialogBar::CreateIndirect(CWnd* pParentWnd, const void* lpTemplate, DWORD cbTemplate, UINT nStyle, UINT nID)
{
    m_dwStyle = nStyle & CBRS_ALL;
    if (!m_hWndOwner)
        m_hWndOwner = pParentWnd->GetSafeHwnd();
    HWND hWnd = FwCreateChildDialog(this, AfxGetInstanceHandle(), lpTemplate, cbTemplate, pParentWnd,
                                    (nStyle & ~CBRS_ALL) & WS_VISIBLE);
    if (!hWnd || m_hWnd != hWnd)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_ID, (LONG)nID);
    CRect rect;
    ::GetWindowRect(m_hWnd, &rect);
    m_sizeDefault = rect.Size();
    // A dialog gets no WM_CREATE through the bar's path: join the frame here.
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (pParent && pParent->IsFrameWnd() && !m_pDockSite) {
        m_pDockSite = static_cast<CFrameWnd*>(pParent);
        m_pDockSite->AddControlBar(this);
    }
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (bStretch)
        return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
