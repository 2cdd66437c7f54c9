/*
 * Sizes the bar from its hosted window and never sizes that window in return. The first child is
 * measured as it stands, the margins are added, and CalcLayout adds what docking needs and stores
 * the result for the current docking state. After a size or position message RepositionChild moves
 * the child back to the margin corner, and focus given to the bar is passed on to the child.
 * Without a child the size shrinks to the bare margins.
 */
#include "CExtPanelControlBar.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManagerHolder.h"

IMPLEMENT_DYNCREATE(CExtPanelControlBar, CExtToolControlBar)

CExtPanelControlBar::CExtPanelControlBar()
{
    m_nToolBarFlags |= 0x02;
    // The hosted window is placed by the bar itself, never stretched over the client area.
    m_nTrackFlags &= BYTE(~0x10);
}

CExtPanelControlBar::~CExtPanelControlBar() = default;

HWND CExtPanelControlBar::GetChildWindow() const
{
    return m_hWnd != nullptr ? ::GetWindow(m_hWnd, GW_CHILD) : nullptr;
}

CSize CExtPanelControlBar::GetChildSize() const
{
    HWND hChild = GetChildWindow();
    if (hChild == nullptr)
        return CSize(0, 0);
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    return rc.Size();
}

CRect CExtPanelControlBar::GetPanelMargins() const
{
    // The rectangle only carries four separate margins in its sides, so its Width and Height mean
    // nothing here.
    return CRect(m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom);
}

CSize CExtPanelControlBar::CalcPanelSize()
{
    const CSize size = GetChildSize();
    const CRect rcM = GetPanelMargins();
    return CSize(size.cx + rcM.left + rcM.right, size.cy + rcM.top + rcM.bottom);
}

CSize CExtPanelControlBar::CalcPanelSizeByMode(int nMode)
{
    (void)nMode;
    return CalcPanelSize();
}

CSize CExtPanelControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    const CSize size = CExtToolControlBar::CalcFixedLayout(bStretch, bHorz);
    RecalcNcFrame();
    return size;
}

CSize CExtPanelControlBar::CalcLayout(DWORD dwMode, int nLength)
{
    (void)dwMode;
    (void)nLength;
    CSize size(0, 0);
    const bool bFloating = IsFloating();
    // Docked extras come first. A 200x30 child with margins of 5 and a gripper 8 wide, docked
    // horizontally, gives 2 + 8 + 210 = 220 by 2 + 40 = 42.
    if (!bFloating) {
        size += CSize(2, 2);
        if ((m_dwStyle & CBRS_GRIPPER) != 0) {
            const CRect rcGripper = GetGripperRect();
            if ((m_dwStyle & CBRS_ORIENT_HORZ) != 0)
                size.cx += rcGripper.Width();
            else
                size.cy += rcGripper.Height();
        }
    }
    if (!bFloating && (m_dwStyle & CBRS_ORIENT_HORZ) != 0 && m_pDockBar != nullptr) {
        size += CalcPanelSizeByMode(1);
        m_sizeDockedH = size;
    } else if (!bFloating && (m_dwStyle & CBRS_ORIENT_VERT) != 0 && m_pDockBar != nullptr) {
        size += CalcPanelSizeByMode(2);
        m_sizeDockedV = size;
    } else if (bFloating) {
        size += CalcPanelSizeByMode(0);
        m_sizeFloated = size;
    } else {
        // A bar that is neither floating nor held by a dock bar in a known orientation gets 20
        // spare units each way, and this size is not stored in a member.
        size += CalcPanelSizeByMode(0);
        size += CSize(20, 20);
    }
    if (m_pDockSite == nullptr) {
        if ((m_dwStyle & CBRS_ORIENT_HORZ) != 0)
            size.cy += 4;
        else
            size.cx += 4;
    }
    return size;
}

int CExtPanelControlBar::CalcMinWidth() const
{
    // The cast is needed because the size methods are virtual and not const; the ones in this
    // class change no member.
    return const_cast<CExtPanelControlBar*>(this)->CalcPanelSizeByMode(1).cx;
}

int CExtPanelControlBar::CalcMinHeight() const
{
    return const_cast<CExtPanelControlBar*>(this)->CalcPanelSizeByMode(2).cy;
}

CSize CExtPanelControlBar::CalcMinSize() const
{
    CExtPanelControlBar* pThis = const_cast<CExtPanelControlBar*>(this);
    return pThis->CalcPanelSizeByMode(IsDockedVertically() ? 2 : 1);
}

void CExtPanelControlBar::RepositionChild(bool bRedraw)
{
    HWND hChild = GetChildWindow();
    if (hChild == nullptr)
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const CRect rcM = GetPanelMargins();
    const CPoint ptInner(rcClient.left + rcM.left, rcClient.top + rcM.top);
    CRect rcChild;
    ::GetWindowRect(hChild, &rcChild);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcChild), 2);
    // A child already in place is left alone, so repeated size and position messages cause no
    // needless move or repaint.
    if (rcChild.TopLeft() == ptInner)
        return;
    ::SetWindowPos(hChild, nullptr, ptInner.x, ptInner.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (bRedraw ? 0 : SWP_NOREDRAW));
}

void CExtPanelControlBar::PaintClientArea(CDC& dc)
{
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (!g_PaintManagerHolder->PaintDockBarBackground(true, dc, this, 0))
        dc.FillSolidRect(&rcClient, g_PaintManagerHolder->LookupColor(1000, this, 0));
}

LRESULT CExtPanelControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_SIZE: {
        const LRESULT lResult = CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
        RepositionChild(true);
        return lResult;
    }
    case WM_WINDOWPOSCHANGED: {
        // This message goes straight to CExtControlBar and bypasses the handling of
        // CExtToolControlBar, unlike the other cases here.
        const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
        RepositionChild(true);
        return lResult;
    }
    case WM_SETFOCUS: {
        const LRESULT lResult = CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
        // The bar takes the focus first and then hands it on, so keyboard input reaches the hosted
        // window.
        if (HWND hChild = GetChildWindow())
            ::SetFocus(hChild);
        return lResult;
    }
    default:
        break;
    }
    return CExtToolControlBar::WindowProc(nMsg, wParam, lParam);
}
