/*
 * Lets the current paint manager shape and paint a gallery window, with the tool box's own
 * background when there is no paint manager or it declines, and answers the paint manager's
 * questions about the window. The in-place scroll bar is a member object whose window exists only
 * after CreateScrollBars has succeeded on an in-place gallery.
 */
#include "CExtRibbonGalleryWnd.h"

#include "CExtBarButton.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

IMPLEMENT_DYNCREATE(CExtRibbonGalleryWnd, CExtToolBoxWnd)

CExtRibbonGalleryWnd::CExtRibbonGalleryWnd() = default;

CExtRibbonGalleryWnd::~CExtRibbonGalleryWnd() = default;

bool CExtRibbonGalleryWnd::CreateScrollBars()
{
    if (m_hWnd == nullptr || !IsInplace())
        return false;
    // A repeated call keeps the existing window. A new one starts with an empty rectangle, so it
    // shows nothing until it is given a size.
    if (m_wndScrollBarInplace.GetSafeHwnd() != nullptr)
        return true;
    // Vertical, at the right side.
    m_wndScrollBarInplace.m_nBarKind = 3;
    const RECT rcEmpty = { 0, 0, 0, 0 };
    return m_wndScrollBarInplace.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, rcEmpty, this, 1)
        != FALSE;
}

void CExtRibbonGalleryWnd::QueryClientRect(RECT& rcClient) const
{
    CExtToolBoxWnd::QueryClientRect(rcClient);
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        pPM->AdjustGalleryRect(rcClient, const_cast<CExtRibbonGalleryWnd*>(this));
}

bool CExtRibbonGalleryWnd::DoMouseWheel(UINT nFlags, short nDelta, POINT pt)
{
    // The flag is set by default, so wheel scrolling works only after it has been cleared.
    if ((m_nGalleryFlags & __EGWF_NO_MOUSE_WHEEL) != 0)
        return false;
    return CExtToolBoxWnd::DoMouseWheel(nFlags, nDelta, pt);
}

void CExtRibbonGalleryWnd::PaintBackground(CDC& dc, const RECT& rc)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr || !pPM->PaintGalleryBackground(dc, rc, 0, 0, 0, 0, this))
        CExtToolBoxWnd::PaintBackground(dc, rc);
}

bool CExtRibbonGalleryWnd::PmQueryPopupOpen() const
{
    return m_pOwnerButton != nullptr && m_pOwnerButton->PmIsBarMenuTrackingButton();
}

CWnd* CExtRibbonGalleryWnd::PmGetGalleryScrollBar() const
{
    return m_wndScrollBarInplace.GetSafeHwnd() != nullptr
        ? const_cast<CExtRibbonGalleryInplaceScrollBar*>(&m_wndScrollBarInplace)
        : nullptr;
}
