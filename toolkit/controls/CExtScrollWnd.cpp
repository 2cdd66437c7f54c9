#include "CExtScrollWnd.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtScrollWnd, CWnd)

CExtScrollWnd::CExtScrollWnd() : m_nLayoutDepth(0) {}

CExtScrollWnd::~CExtScrollWnd() = default;

SIZE CExtScrollWnd::GetTotalSize() const { return SIZE{0, 0}; }
SIZE CExtScrollWnd::GetPageSize(int) const { return SIZE{0, 0}; }
SIZE CExtScrollWnd::GetLineSize(int) const { return SIZE{0, 0}; }

void CExtScrollWnd::QueryClientRect(RECT& rcClient) const
{
    ::SetRectEmpty(&rcClient);
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcClient);
}

int CExtScrollWnd::GetScrollPos(int nBar) const
{
    if (m_hWnd == nullptr)
        return 0;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    return ::GetScrollInfo(m_hWnd, nBar, &si) ? si.nPos : 0;
}

void CExtScrollWnd::SetScrollPos(int nBar, int nPos, bool bRedraw)
{
    if (m_hWnd == nullptr)
        return;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = nPos;
    ::SetScrollInfo(m_hWnd, nBar, &si, bRedraw ? TRUE : FALSE);
}

int CExtScrollWnd::GetScrollLimit(int nBar) const
{
    if (m_hWnd == nullptr)
        return 0;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, nBar, &si))
        return 0;
    return std::max(0, si.nMax - static_cast<int>(si.nPage) - si.nMin + 1);
}

void CExtScrollWnd::ScrollToPosition(int x, int y)
{
    const int nOldX = GetScrollPos(SB_HORZ), nOldY = GetScrollPos(SB_VERT);
    x = std::clamp(x, 0, GetScrollLimit(SB_HORZ));
    y = std::clamp(y, 0, GetScrollLimit(SB_VERT));
    SetScrollPos(SB_HORZ, x, true);
    SetScrollPos(SB_VERT, y, true);
    ScrollContentBy(nOldX - x, nOldY - y);
}

bool CExtScrollWnd::ScrollBy(int dx, int dy, bool bDoScroll)
{
    const POINT pt = GetScrollPosPt();
    const int x = std::clamp(static_cast<int>(pt.x) + dx, 0, GetScrollLimit(SB_HORZ));
    const int y = std::clamp(static_cast<int>(pt.y) + dy, 0, GetScrollLimit(SB_VERT));
    if (x == pt.x && y == pt.y)
        return false;
    if (bDoScroll)
        ScrollToPosition(x, y);
    return true;
}

bool CExtScrollWnd::DoScrollCode(int nBar, UINT nCode, int nTrackPos)
{
    const bool bHorz = nBar == SB_HORZ;
    const int nPos = GetScrollPos(nBar);
    int nNew = nPos;
    auto pick = [bHorz](SIZE s) { return static_cast<int>(bHorz ? s.cx : s.cy); };
    switch (nCode) {
    case SB_LINEUP: nNew -= pick(GetLineSize(-1)); break;
    case SB_LINEDOWN: nNew += pick(GetLineSize(1)); break;
    case SB_PAGEUP: nNew -= pick(GetPageSize(-1)); break;
    case SB_PAGEDOWN: nNew += pick(GetPageSize(1)); break;
    case SB_TOP: nNew = 0; break;
    case SB_BOTTOM: nNew = GetScrollLimit(nBar); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nNew = nTrackPos; break;
    default: return false;
    }
    return bHorz ? ScrollBy(nNew - nPos, 0) : ScrollBy(0, nNew - nPos);
}

void CExtScrollWnd::RecalcScrollLayout()
{
    if (m_hWnd == nullptr || m_nLayoutDepth > 0)
        return;
    ++m_nLayoutDepth;
    const SIZE sizeTotal = GetTotalSize();
    RECT rc;
    QueryClientRect(rc);
    const int nPage[2] = {static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top)};
    const int nTotal[2] = {static_cast<int>(sizeTotal.cx), static_cast<int>(sizeTotal.cy)};
    for (int nBar = SB_HORZ; nBar <= SB_VERT; ++nBar) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = std::max(nTotal[nBar], 1) - 1;
        si.nPage = static_cast<UINT>(std::max(nPage[nBar], 0));
        si.nPos = std::min(GetScrollPos(nBar), std::max(0, nTotal[nBar] - nPage[nBar]));
        ::SetScrollInfo(m_hWnd, nBar, &si, TRUE);
    }
    --m_nLayoutDepth;
}

void CExtScrollWnd::EnsureVisible(int x, int y)
{
    RECT rc;
    QueryClientRect(rc);
    int dx = 0, dy = 0;
    if (x < rc.left)
        dx = x - rc.left;
    else if (x >= rc.right)
        dx = x - rc.right + 1;
    if (y < rc.top)
        dy = y - rc.top;
    else if (y >= rc.bottom)
        dy = y - rc.bottom + 1;
    if (dx != 0 || dy != 0)
        ScrollBy(dx, dy, true);
}

void CExtScrollWnd::ScrollContentBy(int, int)
{
    if (m_hWnd != nullptr && ::IsWindowVisible(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

LRESULT CExtScrollWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam == 0) {
            const int nBar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
            int nTrack = static_cast<short>(HIWORD(wParam));
            SCROLLINFO si = {};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            if (::GetScrollInfo(m_hWnd, nBar, &si))
                nTrack = si.nTrackPos;
            DoScrollCode(nBar, LOWORD(wParam), nTrack);
            return 0;
        }
        break;
    case WM_SIZE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        RecalcScrollLayout();
        return r;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
