/*
 * Divides a narrow vertical bar into three stacked buttons, keeps a state for each and leaves the
 * drawing to the paint manager. The rectangles are computed from the client area on request, while
 * the states are stored and refreshed from the scroll position when the idle update message
 * arrives, which then redraws the bar at once. The paint manager receives the bar itself and can
 * read rectangles, states and the owning gallery back through the query methods.
 */
#include "CExtRibbonGalleryInplaceScrollBar.h"

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

IMPLEMENT_DYNCREATE(CExtRibbonGalleryInplaceScrollBar, CExtScrollBar)

CExtRibbonGalleryInplaceScrollBar::CExtRibbonGalleryInplaceScrollBar() = default;

CExtRibbonGalleryInplaceScrollBar::~CExtRibbonGalleryInplaceScrollBar() = default;

RECT CExtRibbonGalleryInplaceScrollBar::GetPartRect(int nPart) const
{
    RECT rc = { 0, 0, 0, 0 };
    if (m_hWnd == nullptr || nPart < __PART_UP || nPart > __PART_POPUP)
        return rc;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // The division can leave up to two pixels over, and the popup part takes them: a client height
    // of 50 gives bands of 16, at 0 to 16, 16 to 32 and 32 to 50.
    const int nBand = (rcClient.bottom - rcClient.top) / 3;
    rc = rcClient;
    rc.top = rcClient.top + nBand * nPart;
    rc.bottom = nPart == __PART_POPUP ? rcClient.bottom : rc.top + nBand;
    return rc;
}

int CExtRibbonGalleryInplaceScrollBar::HitTestPart(POINT pt) const
{
    if (m_hWnd == nullptr)
        return __PART_NONE;
    // A negative coordinate is replaced by the cursor's place, which may lie outside the client
    // area and then gives __PART_NONE.
    if (pt.x < 0 || pt.y < 0) {
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
    }
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (!::PtInRect(&rcClient, pt))
        return __PART_NONE;
    for (int nPart = __PART_UP; nPart <= __PART_POPUP; ++nPart) {
        const RECT rc = GetPartRect(nPart);
        if (::PtInRect(&rc, pt))
            return nPart;
    }
    return __PART_NONE;
}

int CExtRibbonGalleryInplaceScrollBar::GetPartState(int nPart) const
{
    return nPart >= __PART_UP && nPart <= __PART_POPUP ? m_arrPartStates[nPart] : __STATE_DISABLED;
}

void CExtRibbonGalleryInplaceScrollBar::SetPartState(int nPart, int nState)
{
    if (nPart >= __PART_UP && nPart <= __PART_POPUP)
        m_arrPartStates[nPart] = nState;
}

void CExtRibbonGalleryInplaceScrollBar::UpdatePartStates(bool bKeepHover, bool bKeepPressed)
{
    // Hover and pressed states are spared here only; the disabling further down overrides them, so
    // a hovered button at its limit still ends up disabled.
    for (int& nState : m_arrPartStates)
        if (!((bKeepHover && nState == __STATE_HOVER) || (bKeepPressed && nState == __STATE_PRESSED)))
            nState = __STATE_NORMAL;
    if (m_hWnd == nullptr)
        return;
    if (!::IsWindowEnabled(m_hWnd)) {
        m_arrPartStates[__PART_UP] = m_arrPartStates[__PART_DOWN] = __STATE_DISABLED;
        return;
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!ReadScrollInfo(si))
        return;
    // With a range of 0 to 99 and a page of 20 the up part is disabled at 0 and the down part from
    // 78 on (99 - 20 - 0 - 1).
    if (si.nPos == si.nMin)
        m_arrPartStates[__PART_UP] = __STATE_DISABLED;
    // Two below the limit the row scrolling runs to (max - page - min + 1).
    if (si.nPos >= si.nMax - static_cast<int>(si.nPage) - si.nMin - 1)
        m_arrPartStates[__PART_DOWN] = __STATE_DISABLED;
}

void CExtRibbonGalleryInplaceScrollBar::UpdateMetrics()
{
    CExtScrollBar::UpdateMetrics();
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    m_nVertBarWidth = pPM != nullptr ? pPM->ScaleForDpi(15, 0) : 15;
}

void CExtRibbonGalleryInplaceScrollBar::Paint(CDC& dc)
{
    if (CExtPaintManager* pPM = BridgePaintManager())
        pPM->PaintRibbonGalleryScrollBar(dc, this);
}

CObject* CExtRibbonGalleryInplaceScrollBar::PmGetScrollBarGallery() const
{
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    // Only an existing permanent wrapper is returned, so a parent window without one gives null
    // and not a temporary object.
    return hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
}

RECT CExtRibbonGalleryInplaceScrollBar::PmGetScrollBarClientRect() const
{
    RECT rc = { 0, 0, 0, 0 };
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    return rc;
}

LRESULT CExtRibbonGalleryInplaceScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        UpdatePartStates(false, false);
        if (m_hWnd != nullptr)
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return 0;
    }
    return CExtScrollBar::WindowProc(message, wParam, lParam);
}
