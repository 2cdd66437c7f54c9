/*
 * Paints a button that is nothing but its icon on the control's background. PaintButton reads the
 * state bits kept by the base class, turns them into one icon image, centres it and adds a focus
 * rectangle where one is due.
 */
#include "CExtIconButton.h"

#include "ExtControlsInternal.h"
#include "ExtPaintManager.h"

IMPLEMENT_DYNCREATE(CExtIconButton, CExtButton)

CExtIconButton::CExtIconButton() = default;

CExtIconButton::~CExtIconButton() = default;

void CExtIconButton::PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea)
{
    (void)bNoBackground;
    // An icon button has no drop-down part of its own.
    m_nStateFlags &= ~STATE_SPLIT;
    // The split bit is already cleared here, so it goes even when the checks below end the
    // painting early.
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr || m_hWnd == nullptr || dc.GetSafeHdc() == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    extctl::PaintBackground(pPM, this, dc, rcClient, GetBkColor());
    if (!m_icon.IsEmpty()) {
        // The order of the tests is the priority: disabled wins over pressed, and pressed over
        // hot. The hot image is held back while a popup menu is open.
        int nState = CExtCmdIcon::__PAINT_NORMAL;
        if (!IsEnabledLook())
            nState = CExtCmdIcon::__PAINT_DISABLED;
        else if ((m_nStateFlags & STATE_PRESSED) != 0)
            nState = CExtCmdIcon::__PAINT_PRESSED;
        else if ((m_nStateFlags & STATE_HOT) != 0 && !extctl::IsPopupMenuOpen())
            nState = CExtCmdIcon::__PAINT_HOVER;
        // A 16 x 16 icon in a 24 x 22 button moves by 4 and 3; a 32 wide icon in the same button
        // moves by -4.
        const SIZE sizeIcon = m_icon.GetSize();
        // Centred: an icon larger than the button is cut evenly on both sides.
        RECT rcIcon = { rcClient.left, rcClient.top, rcClient.left + sizeIcon.cx,
                        rcClient.top + sizeIcon.cy };
        ::OffsetRect(&rcIcon, (rcClient.Width() - sizeIcon.cx) / 2,
                     (rcClient.Height() - sizeIcon.cy) / 2);
        m_icon.PaintToRect(pPM, dc.GetSafeHdc(), rcIcon, nState, 255);
    }
    if (!bMenuArea && ::GetFocus() == m_hWnd && (m_nStateFlags & STATE_SHOW_FOCUS) != 0
        && !IsOnControlBar())
        dc.DrawFocusRect(&rcClient);
}
