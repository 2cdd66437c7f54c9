// CStatusBar: the common status control with one part per pane. The first pane that
// has no command id (ID_SEPARATOR) takes the prompts and stretches over the free room;
// the other panes are as wide as their text from the string table. Command UI of a
// pane enables it (a disabled pane shows no text) or sets its text.
#include <framework/frame.h>
#include <framework/app.h>
#include <algorithm>
#include <vector>

namespace {
const int kPaneExtra = 8;   // room beside the text inside a pane

class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        CStatusBar* pBar = static_cast<CStatusBar*>(m_pOther);
        UINT nStyle = pBar->GetPaneStyle((int)m_nIndex);
        UINT nNew = bOn ? (nStyle & ~SBPS_DISABLED) : (nStyle | SBPS_DISABLED);
        if (nNew != nStyle)
            pBar->SetPaneStyle((int)m_nIndex, nNew);
    }
    void SetCheck(int nCheck) override
    {
        CStatusBar* pBar = static_cast<CStatusBar*>(m_pOther);
        UINT nStyle = pBar->GetPaneStyle((int)m_nIndex);
        UINT nNew = nCheck ? (nStyle | SBPS_POPOUT) : (nStyle & ~SBPS_POPOUT);
        if (nNew != nStyle)
            pBar->SetPaneStyle((int)m_nIndex, nNew);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override
    {
        CStatusBar* pBar = static_cast<CStatusBar*>(m_pOther);
        if (pBar->GetPaneText((int)m_nIndex) != CString(lpszText))
            pBar->SetPaneText((int)m_nIndex, lpszText);
    }
};

HFONT BarFont(HWND hWnd)
{
    HFONT hFont = hWnd ? (HFONT)::SendMessageA(hWnd, WM_GETFONT, 0, 0) : nullptr;
    return hFont ? hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}
}  // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

CStatusBar::CStatusBar()
{
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar()
{
    AllocPanes(0);
}

void CStatusBar::AllocPanes(int n)
{
    delete[] Panes();
    m_pData = n > 0 ? new Pane[n] : nullptr;
    m_nCount = n;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    ::InitCommonControls();
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD dwCtrl = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | WS_CHILD | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
                   CCS_NORESIZE;
    if (pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME))
        dwCtrl |= SBARS_SIZEGRIP;
    CRect rect;
    return CWnd::Create(STATUSCLASSNAMEA, nullptr, dwCtrl, rect, pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    AllocPanes(nIDCount);
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, BarFont(m_hWnd));
    BOOL bOk = TRUE;
    BOOL bStretchGiven = FALSE;
    for (int i = 0; i < nIDCount; i++) {
        Pane& p = Panes()[i];
        p.nID = lpIDArray[i];
        p.nStyle = SBPS_NORMAL;
        p.cxText = 0;
        if (p.nID == ID_SEPARATOR) {
            if (!bStretchGiven) {
                p.nStyle = SBPS_STRETCH;
                bStretchGiven = TRUE;
            }
            p.cxText = 1;
            continue;
        }
        CString s;
        if (!s.LoadString(p.nID)) {
            bOk = FALSE;
            continue;
        }
        int n = s.Find('\n');
        if (n >= 0)
            s = s.Left(n);
        p.strText = s;
        SIZE size{};
        ::GetTextExtentPoint32A(hdc, s, s.GetLength(), &size);
        p.cxText = size.cx;
    }
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_hWnd, hdc);
    UpdateAllPanes(TRUE, TRUE);
    return bOk;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < m_nCount; i++)
        if (Panes()[i].nID == nIDFind)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_nCount) ? Panes()[nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (nIndex >= 0 && nIndex < m_nCount && m_hWnd)
        ::SendMessageA(m_hWnd, SB_GETRECT, (WPARAM)nIndex, (LPARAM)lpRect);
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_nCount) ? Panes()[nIndex].strText : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return FALSE;
    Pane& p = Panes()[nIndex];
    p.strText = lpszNewText ? lpszNewText : "";
    if (bUpdate && m_hWnd) {
        UINT nFlags = p.nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
        LPCTSTR text = (p.nStyle & SBPS_DISABLED) ? "" : (LPCTSTR)p.strText;
        CWnd::DefWindowProc(SB_SETTEXTA, (WPARAM)(nIndex | nFlags), (LPARAM)text);
        p.nFlags &= ~SBPF_UPDATE;
    } else {
        p.nFlags |= SBPF_UPDATE;
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= m_nCount) {
        nID = 0;
        nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& p = Panes()[nIndex];
    nID = p.nID;
    nStyle = p.nStyle;
    cxWidth = p.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    Pane& p = Panes()[nIndex];
    p.nID = nID;
    p.nStyle = nStyle;
    p.cxText = std::max(0, cxWidth);
    UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_nCount) ? Panes()[nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= m_nCount || Panes()[nIndex].nStyle == nStyle)
        return;
    BOOL bWidth = ((Panes()[nIndex].nStyle ^ nStyle) & SBPS_STRETCH) != 0;
    Panes()[nIndex].nStyle = nStyle;
    if (bWidth)
        UpdateAllPanes(TRUE, TRUE);
    else
        SetPaneText(nIndex, Panes()[nIndex].strText);
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (!m_hWnd)
        return;
    if (bUpdateRects && m_nCount > 0) {
        CRect rc;
        ::GetClientRect(m_hWnd, &rc);
        int borders[3] = {0, 0, 0};
        CWnd::DefWindowProc(SB_GETBORDERS, 0, (LPARAM)borders);
        int nGrip = (GetStyle() & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
        int nFixed = 0;
        int nStretch = 0;
        for (int i = 0; i < m_nCount; i++) {
            const Pane& p = Panes()[i];
            if (p.nStyle & SBPS_STRETCH)
                nStretch++;
            else
                nFixed += p.cxText + kPaneExtra;
            if (i)
                nFixed += borders[2];
        }
        int nFree = std::max(0, (int)rc.Width() - nGrip - nFixed - 2 * borders[0]);
        std::vector<int> edges((size_t)m_nCount);
        int x = borders[0];
        for (int i = 0; i < m_nCount; i++) {
            const Pane& p = Panes()[i];
            int w = (p.nStyle & SBPS_STRETCH) ? (nStretch ? nFree / nStretch : 0) : p.cxText + kPaneExtra;
            x += w;
            edges[(size_t)i] = x;
            x += borders[2];
        }
        CWnd::DefWindowProc(SB_SETPARTS, (WPARAM)m_nCount, (LPARAM)edges.data());
    }
    if (bUpdateText) {
        for (int i = 0; i < m_nCount; i++)
            SetPaneText(i, Panes()[i].strText, TRUE);
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, BarFont(m_hWnd));
    TEXTMETRICA tm{};
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_hWnd, hdc);
    int borders[3] = {0, 2, 2};
    if (m_hWnd)
        CWnd::DefWindowProc(SB_GETBORDERS, 0, (LPARAM)borders);
    CRect rectInside(0, 0, 0, 0);
    CalcInsideRect(rectInside, bHorz);
    int cy = std::max((int)tm.tmHeight + 2 * borders[1] + 4, m_nMinHeight) - rectInside.Height();
    int cx = 0;
    if (bStretch) {
        cx = 32767;
    } else {
        for (int i = 0; i < m_nCount; i++)
            cx += Panes()[i].cxText + kPaneExtra + borders[2];
    }
    return CSize(cx, cy);
}

void CStatusBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    CControlBar::CalcInsideRect(rect, bHorz);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_nCount;
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = Panes()[state.m_nIndex].nID;
        if (state.m_nID == ID_SEPARATOR)
            continue;
        // Panes without a handler keep their state.
        state.DoUpdate(pTarget, FALSE);
    }
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    UpdateAllPanes(TRUE, FALSE);
}

void CStatusBar::OnPaint()
{
    Default();
}

BOOL CStatusBar::OnEraseBkgnd(CDC*)
{
    return (BOOL)Default();
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    if (nIndex < 0)
        return FALSE;
    return SetPaneText(nIndex, reinterpret_cast<LPCTSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    if (nIndex < 0 || wParam == 0 || !lParam)
        return 0;
    const CString& s = Panes()[nIndex].strText;
    int n = std::min((int)wParam - 1, s.GetLength());
    memcpy(reinterpret_cast<char*>(lParam), (LPCTSTR)s, (size_t)n);
    reinterpret_cast<char*>(lParam)[n] = 0;
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    return nIndex < 0 ? 0 : Panes()[nIndex].strText.GetLength();
}

BOOL CStatusBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    return CControlBar::OnChildNotify(message, wParam, lParam, pResult);
}
