// The one-note MDI tab strip: its client margins in the selected tab's colour.
#include "CExtTabMdiOneNoteWnd.h"

#include "ExtPaintManager.h"

// Surrounds the MDI client with a band in the selected item's dark colour. The hooked client's
// size calculation asks for the margins first, and its non-client paint then fills the space they
// left.
IMPLEMENT_DYNCREATE(CExtTabMdiOneNoteWnd, CExtTabOneNoteWnd)

CExtTabMdiOneNoteWnd::CExtTabMdiOneNoteWnd() = default;

CExtTabMdiOneNoteWnd::~CExtTabMdiOneNoteWnd() = default;

void CExtTabMdiOneNoteWnd::AdjustMdiClientNcMargins()
{
    // A hidden strip has no tab to match, so the band goes.
    if (m_hWnd == nullptr || !::IsWindowVisible(m_hWnd)) {
        ::SetRectEmpty(&m_rcMdiClientMarginsEx);
        return;
    }
    m_rcMdiClientMarginsEx = RECT{2, 2, 2, 2};
    switch (GetOrientation()) {
    case 0: m_rcMdiClientMarginsEx.top = 0; break;
    case 1: m_rcMdiClientMarginsEx.bottom = 0; break;
    case 2: m_rcMdiClientMarginsEx.left = 0; break;
    default: m_rcMdiClientMarginsEx.right = 0; break;
    }
}

void CExtTabMdiOneNoteWnd::PaintMdiClientNcArea(CDC& dc, const CRect& rcPaint, const CRect& rcClient,
                                                const CRect& rcInner, LPARAM lExtra)
{
    (void)rcInner;
    (void)lExtra;
    const int nSel = SelectionGet();
    if (rcPaint == rcClient || nSel < 0)
        return;
    COLORREF clrDark = COLORREF(-1);
    // If the preset -1 comes back unchanged, nothing is filled and the face colour painted earlier
    // stays.
    GetItemColors(nSel, true, false, IsItemEnabled(nSel), nullptr, nullptr, nullptr, &clrDark, nullptr);
    if (clrDark != COLORREF(-1))
        dc.FillSolidRect(&rcPaint, clrDark);
}
