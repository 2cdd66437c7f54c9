/*
 * Shows a level as lit and dark segments. SetLevel turns the level code into a bit mask and
 * invalidates the bar when the mask changes; DrawBar then picks the lit or dark colour of each
 * segment from that mask.
 */
#include "StaticLEDSensorStatus.h"
#include "MemDC.h"

IMPLEMENT_DYNAMIC(CStaticLEDSensorStatus, CStatic)

BEGIN_MESSAGE_MAP(CStaticLEDSensorStatus, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticLEDSensorStatus::CStaticLEDSensorStatus()
    : m_rcClient(0, 0, 0, 0),
      m_clrLit{ RGB(255, 40, 40), RGB(254, 234, 90), RGB(0, 234, 0), RGB(254, 234, 90), RGB(255, 40, 40) },
      m_clrDark{ RGB(55, 0, 0), RGB(54, 34, 0), RGB(0, 34, 0), RGB(54, 34, 0), RGB(55, 0, 0) },
      m_dwSegmentMask(0)
{
}

CStaticLEDSensorStatus::~CStaticLEDSensorStatus() {}

void CStaticLEDSensorStatus::SetLevel(int nLevel)
{
    DWORD dwMask = 0;
    // LEVEL_BLANK is -1, which has every bit set, so it must be kept away from the bit tests. Mask
    // bit 0 is the leftmost segment: level 3 (low warning and low error) gives mask 3, the two
    // left segments.
    if (nLevel != LEVEL_BLANK) {
        if (nLevel & LEVEL_LOW_WARNING)
            dwMask = 2;
        if (nLevel & LEVEL_LOW_ERROR)
            dwMask |= 1;
        if (nLevel == LEVEL_WITHIN)
            dwMask |= 4;
        if (nLevel & LEVEL_HIGH_WARNING)
            dwMask |= 8;
        if (nLevel & LEVEL_HIGH_ERROR)
            dwMask |= 16;
    }
    // The panels set every bar on every measurement tick: only a new look is painted.
    if (dwMask == m_dwSegmentMask)
        return;
    m_dwSegmentMask = dwMask;
    if (m_hWnd)
        InvalidateRect(&m_rcClient, FALSE);
}

void CStaticLEDSensorStatus::DrawBar(HDC hDC, const RECT& rcBar) const
{
    // The margins and gaps show the window's face.
    ::FillRect(hDC, &rcBar, ::GetSysColorBrush(COLOR_3DFACE));
    // The 10 covers the left margin and four gaps of 2 pixels: a bar 112 wide gives w = 20, with
    // segments starting at 2, 24, 46, 68 and 90.
    const int w = (rcBar.right - rcBar.left - 10) / 5;
    RECT rc = { rcBar.left + 2, rcBar.top + 2, rcBar.left + 2 + w, rcBar.bottom - 2 };
    for (int i = 0; i < SEGMENTS; ++i) {
        HBRUSH hBrush = ::CreateSolidBrush((m_dwSegmentMask & (1u << i)) ? m_clrLit[i] : m_clrDark[i]);
        ::FillRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
        ::OffsetRect(&rc, w + 2, 0);
    }
}

void CStaticLEDSensorStatus::OnPaint()
{
    CPaintDC dcPaint(this);
    // Kept in the member because SetLevel invalidates this rectangle.
    GetClientRect(&m_rcClient);
    CMemDC dc(&dcPaint, m_rcClient);
    DrawBar(dc.GetSafeHdc(), m_rcClient);
}
