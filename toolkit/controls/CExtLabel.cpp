#include "CExtLabel.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"

IMPLEMENT_DYNCREATE(CExtLabel, CStatic)

BEGIN_MESSAGE_MAP(CExtLabel, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CExtLabel::CExtLabel()
    : m_clrBackground(COLORREF(-1)), m_clrTextNormal(COLORREF(-1)), m_clrTextDisabled(COLORREF(-1)),
      m_pToolTip(nullptr)
{
}

CExtLabel::~CExtLabel()
{
    delete m_pToolTip;
}

void CExtLabel::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    if (!m_strToolTipText.IsEmpty())
        SetTooltipText(CString(m_strToolTipText));
}

void CExtLabel::PostNcDestroy()
{
    CStatic::PostNcDestroy();
}

void CExtLabel::DestroyToolTip()
{
    if (!m_pToolTip)
        return;
    if (m_pToolTip->m_hWnd)
        m_pToolTip->DestroyWindow();
    delete m_pToolTip;
    m_pToolTip = nullptr;
}

void CExtLabel::OnDestroy()
{
    DestroyToolTip();
    CStatic::OnDestroy();
}

void CExtLabel::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd)
        Invalidate();
}

void CExtLabel::SetTextColor(bool bEnabled, COLORREF clr)
{
    (bEnabled ? m_clrTextNormal : m_clrTextDisabled) = clr;
    if (m_hWnd)
        Invalidate();
}

void CExtLabel::SetTooltipText(LPCSTR pszText)
{
    m_strToolTipText = pszText ? pszText : "";
    if (!m_hWnd)
        return;
    if (m_strToolTipText.IsEmpty()) {
        DestroyToolTip();
        ModifyStyle(SS_NOTIFY, 0);
        return;
    }
    // Mouse messages reach a static only with the notify style.
    ModifyStyle(0, SS_NOTIFY);
    if (!m_pToolTip) {
        m_pToolTip = new CToolTipCtrl;
        if (!m_pToolTip->Create(this, TTS_ALWAYSTIP)) {
            delete m_pToolTip;
            m_pToolTip = nullptr;
            return;
        }
        m_pToolTip->SetMaxTipWidth(400);
        m_pToolTip->SetDelayTime(TTDT_AUTOPOP, 30000);
        if (!m_pToolTip->AddTool(this, m_strToolTipText)) {
            DestroyToolTip();
            return;
        }
        m_pToolTip->Activate(TRUE);
    } else {
        m_pToolTip->UpdateTipText(m_strToolTipText, this);
    }
}

void CExtLabel::SetTooltipTextById(UINT nID)
{
    CString str;
    if (!str.LoadString(nID))
        str.Empty();
    SetTooltipText(str);
}

BOOL CExtLabel::PreTranslateMessage(MSG* pMsg)
{
    if (m_pToolTip && m_pToolTip->m_hWnd && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_pToolTip->RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

BOOL CExtLabel::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CExtLabel::OnEraseLabelBackground(CDC& dc, const CRect& rcClient)
{
    if (m_clrBackground != COLORREF(-1)) {
        HBRUSH hBrush = ::CreateSolidBrush(m_clrBackground);
        ::FillRect(dc.GetSafeHdc(), &rcClient, hBrush);
        ::DeleteObject(hBrush);
        return;
    }
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM && pPM->ShouldInheritBackground(this) && pPM->PaintDockBarBackground(true, dc, this))
        return;
    const COLORREF clr = pPM ? pPM->LookupColor(COLOR_3DFACE, this) : ::GetSysColor(COLOR_3DFACE);
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(dc.GetSafeHdc(), &rcClient, hBrush);
    ::DeleteObject(hBrush);
}

void CExtLabel::OnDrawLabelText(CDC& dc, const CRect& rcClient)
{
    CString strText;
    GetWindowText(strText);
    if (strText.IsEmpty())
        return;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    COLORREF clr = bEnabled ? m_clrTextNormal : m_clrTextDisabled;
    if (clr == COLORREF(-1)) {
        CExtPaintManager* pPM = BridgePaintManager();
        const int nIndex = bEnabled ? COLOR_BTNTEXT : COLOR_3DSHADOW;
        clr = pPM ? pPM->LookupColor(nIndex, this) : ::GetSysColor(nIndex);
    }
    const DWORD dwStyle = GetStyle();
    UINT nFormat = DT_EXPANDTABS;
    if ((dwStyle & SS_NOPREFIX) != 0)
        nFormat |= DT_NOPREFIX;
    switch (dwStyle & SS_TYPEMASK) {
    case SS_RIGHT: nFormat |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_CENTER: nFormat |= DT_CENTER | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: nFormat |= DT_LEFT; break;
    default: nFormat |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (dwStyle & SS_CENTERIMAGE)
        nFormat = (nFormat & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    CRect rc = rcClient;
    HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOldFont = ::SelectObject(hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clr);
    ::DrawTextA(hDC, strText, strText.GetLength(), &rc, nFormat);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    ::SelectObject(hDC, hOldFont);
}

void CExtLabel::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtMemoryDC dc(&dcPaint, &rcClient);
    OnEraseLabelBackground(dc, rcClient);
    OnDrawLabelText(dc, rcClient);
}
