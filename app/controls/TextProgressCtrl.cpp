/*
 * Keeps the range, step, position and colours of the bar in members and draws the bar from them.
 * WindowProc answers the messages; every change of position, whether set, moved, stepped or made
 * by the marquee timer, ends in SetPosition, which clamps it and repaints at once. Paint turns the
 * position into a fraction of the range, splits the client area into a bar part and up to two
 * empty parts, fills them, and then draws the same text over each part in that part's colour.
 */
#include "TextProgressCtrl.h"
#include "MemDC.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CTextProgressCtrl, CProgressCtrl)

int CTextProgressCtrl::s_nMarqueeDirection = 1;

CTextProgressCtrl::CTextProgressCtrl()
    : m_bShowPercent(1), m_clrBar(TP_DEFAULT_COLOR), m_clrBk(TP_DEFAULT_COLOR),
      m_clrText(TP_DEFAULT_COLOR), m_clrTextOnBar(TP_DEFAULT_COLOR), m_nTextAlign(1), m_nPos(0),
      m_nStep(10), m_nLower(0), m_nUpper(100), m_nMarqueeOvershoot(20)
{
}

CTextProgressCtrl::~CTextProgressCtrl() {}

COLORREF CTextProgressCtrl::Resolve(COLORREF clr, int nSysColor) const
{
    return clr == TP_DEFAULT_COLOR ? ::GetSysColor(nSysColor) : clr;
}

int CTextProgressCtrl::GetUpperBound() const
{
    // In marquee style the position runs past the upper bound so that the block can leave the far
    // end. With an upper bound of 100 and an overshoot of 20 the result is 120. The style can only
    // be asked of an existing window, hence the handle test.
    if (m_hWnd && (GetStyle() & PBS_MARQUEE))
        return static_cast<int>(((m_nMarqueeOvershoot + 100.0) * m_nUpper + 0.5) / 100.0);
    return m_nUpper;
}

int CTextProgressCtrl::SetPosition(int nPos)
{
    const int nOld = m_nPos;
    m_nPos = nPos;
    // The lower bound is applied first and the upper one last. The previous position is returned,
    // as PBM_SETPOS and its relatives answer it.
    if (m_nPos < m_nLower)
        m_nPos = m_nLower;
    const int nBound = GetUpperBound();
    if (m_nPos > nBound)
        m_nPos = nBound;
    Redraw();
    return nOld;
}

void CTextProgressCtrl::Redraw()
{
    // RDW_UPDATENOW paints before the call returns, so progress shows even while the calling
    // thread is busy and fetches no messages. Before the window exists only the members change.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CTextProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE: {
        const LRESULT lOld = MAKELONG(m_nLower, m_nUpper);
        // The cast to short keeps the sign of a 16-bit bound: a low word of 0xFFF6 becomes -10,
        // not 65526.
        m_nLower = static_cast<short>(LOWORD(lParam));
        m_nUpper = static_cast<short>(HIWORD(lParam));
        return lOld;
    }
    case PBM_SETRANGE32: {
        // The old range is answered in two 16-bit halves, so larger bounds are cut in the return
        // value, though they are stored in full.
        const LRESULT lOld = MAKELONG(m_nLower, m_nUpper);
        m_nLower = static_cast<int>(wParam);
        m_nUpper = static_cast<int>(lParam);
        return lOld;
    }
    case PBM_SETPOS:
        return SetPosition(static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPosition(m_nPos + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        const int nOld = m_nStep;
        m_nStep = static_cast<int>(wParam);
        return nOld;
    }
    case PBM_STEPIT: {
        // A step past one end wraps round and carries the excess over. In the range 0 to 100 with
        // step 10, position 95 gives 105 and becomes 5; with step -10, position 5 gives -5 and
        // becomes 95.
        int n = m_nPos + m_nStep;
        if (n < m_nLower)
            n = m_nUpper - std::abs(m_nLower - n);
        else if (n > m_nUpper)
            n = m_nLower + std::abs(n - m_nUpper);
        return SetPosition(n);
    }
    case PBM_GETRANGE: {
        PPBRANGE pRange = reinterpret_cast<PPBRANGE>(lParam);
        // The structure is optional; wParam alone picks which bound is returned.
        if (pRange) {
            pRange->iLow = m_nLower;
            pRange->iHigh = m_nUpper;
        }
        return wParam ? m_nLower : m_nUpper;
    }
    case PBM_GETPOS:
        return m_nPos;
    case PBM_SETBARCOLOR: {
        // The colour setters return the stored value, which may be TP_DEFAULT_COLOR, so a caller
        // can put it back unchanged. The getters return the resolved system colour instead.
        const COLORREF clrOld = m_clrBar;
        m_clrBar = static_cast<COLORREF>(lParam);
        Redraw();
        return clrOld;
    }
    case PBM_SETBKCOLOR: {
        const COLORREF clrOld = m_clrBk;
        m_clrBk = static_cast<COLORREF>(lParam);
        Redraw();
        return clrOld;
    }
    case PBM_SETMARQUEE:
        // The percentage stays off after the marquee stops, until PBM_SETSHOWPERCENT_TP turns it
        // on again. While the marquee runs, lParam is the timer interval in milliseconds.
        m_bShowPercent = FALSE;
        if (wParam) {
            ModifyStyle(0, PBS_MARQUEE);
            SetTimer(MARQUEE_TIMER, static_cast<UINT>(lParam), nullptr);
        } else {
            KillTimer(MARQUEE_TIMER);
            ModifyStyle(PBS_MARQUEE, 0);
        }
        Redraw();
        return wParam;
    case PBM_GETBARCOLOR_TP:
        return Resolve(m_clrBar, COLOR_HIGHLIGHT);
    case PBM_GETBKCOLOR_TP:
        return Resolve(m_clrBk, COLOR_3DFACE);
    case PBM_SETTEXTCOLOR_TP: {
        const COLORREF clrOld = m_clrText;
        m_clrText = static_cast<COLORREF>(lParam);
        Redraw();
        return clrOld;
    }
    case PBM_GETTEXTCOLOR_TP:
        return Resolve(m_clrText, COLOR_WINDOWTEXT);
    case PBM_SETTEXTBKCOLOR_TP: {
        const COLORREF clrOld = m_clrTextOnBar;
        m_clrTextOnBar = static_cast<COLORREF>(lParam);
        Redraw();
        return clrOld;
    }
    case PBM_GETTEXTBKCOLOR_TP:
        return Resolve(m_clrTextOnBar, COLOR_WINDOW);
    case PBM_SETSHOWPERCENT_TP: {
        const BOOL bOld = m_bShowPercent;
        m_bShowPercent = static_cast<BOOL>(wParam);
        Redraw();
        return bOld;
    }
    case PBM_SETTEXTALIGN_TP: {
        const int nOld = m_nTextAlign;
        m_nTextAlign = static_cast<int>(wParam);
        Redraw();
        return nOld;
    }
    case PBM_SETMARQUEEOPTIONS_TP:
        m_nMarqueeOvershoot = static_cast<int>(wParam);
        Redraw();
        return 0;
    case WM_ERASEBKGND:
        // Reports the erase as done without painting, because a background erased ahead of Paint
        // would flicker.
        return TRUE;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_TIMER:
        // Each tick moves the position by one unit and turns round at either end: in the range 0
        // to 100 with an overshoot of 20, a tick at 120 sets the direction to -1 and moves to 119.
        // Other timer ids end here too and do not reach the base class.
        if (wParam == MARQUEE_TIMER) {
            const int p = m_nPos;
            if (s_nMarqueeDirection == 1 && p >= GetUpperBound())
                s_nMarqueeDirection = -1;
            else if (s_nMarqueeDirection == -1 && p <= m_nLower)
                s_nMarqueeDirection = 1;
            SetPosition(p + s_nMarqueeDirection);
        }
        return 0;
    default:
        break;
    }
    return CProgressCtrl::WindowProc(message, wParam, lParam);
}

namespace {
void FillPart(HDC hDC, const RECT& rc, COLORREF clr)
{
    // Parts that a layout does not use stay zero rectangles and are skipped here.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

void TextClipped(HDC hDC, int x, int y, const RECT& rcClip, const CString& strText, COLORREF clr)
{
    // The caller passes the same x and y for each part and only the clip differs, so a letter
    // lying across the bar's edge changes colour within its shape.
    if (rcClip.right <= rcClip.left || rcClip.bottom <= rcClip.top)
        return;
    ::SetTextColor(hDC, clr);
    ::ExtTextOutA(hDC, x, y, ETO_CLIPPED, &rcClip, strText, static_cast<UINT>(strText.GetLength()),
                  nullptr);
}
} // namespace

void CTextProgressCtrl::Paint()
{
    PAINTSTRUCT ps;
    HDC hPaint = ::BeginPaint(m_hWnd, &ps);
    // An empty or reversed range draws nothing, which also keeps the division by the range below
    // from dividing by zero. BeginPaint and EndPaint run regardless, since otherwise the area
    // would stay invalid and WM_PAINT would keep coming.
    if (m_nLower < m_nUpper && hPaint) {
        CDC dcPaint;
        dcPaint.Attach(hPaint);
        {
            // The inner block ends the life of dc while dcPaint still holds the paint context. The
            // Detach after it keeps dcPaint from deleting a handle that EndPaint has to release.
            CMemDC dc(&dcPaint);
            HDC hDC = dc.GetSafeHdc();
            const COLORREF clrBar = Resolve(m_clrBar, COLOR_HIGHLIGHT);
            const COLORREF clrBk = Resolve(m_clrBk, COLOR_3DFACE);
            const COLORREF clrText = Resolve(m_clrText, COLOR_WINDOWTEXT);
            const COLORREF clrTextOnBar = Resolve(m_clrTextOnBar, COLOR_WINDOW);
            HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
            if (!hFont && ::GetParent(m_hWnd))
                hFont = reinterpret_cast<HFONT>(::SendMessageA(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
            const DWORD dwStyle = GetStyle();
            const bool bVertical = (dwStyle & PBS_VERTICAL) != 0;
            const bool bMarquee = (dwStyle & PBS_MARQUEE) != 0;

            CRect r;
            GetClientRect(&r);
            ::DrawEdge(hDC, &r, EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_ADJUST);

            // Position 30 in the range 0 to 100 gives 0.3. In marquee style the fraction can
            // exceed 1, for example 1.2 at position 120.
            const double f = static_cast<double>(m_nPos - m_nLower) / (m_nUpper - m_nLower);
            // The turned font is built at the first vertical paint that finds a font, and then
            // kept. The angles count tenths of a degree, so 900 makes the text run upwards.
            if (bVertical && !m_fontVertical.GetSafeHandle() && hFont) {
                LOGFONTA lf = {};
                ::GetObjectA(hFont, sizeof(lf), &lf);
                lf.lfEscapement = 900;
                lf.lfOrientation = 900;
                m_fontVertical.CreateFontIndirect(&lf);
            }

            CRect rcBlock = r, rcEmpty1(0, 0, 0, 0), rcEmpty2(0, 0, 0, 0);
            if (bMarquee) {
                // The overshoot is also the block's length in percent, rounded. With a width of
                // 200 and an overshoot of 20 the block is 40 long; at a fraction of 0.6 it covers
                // 80 to 120, and at 1.2 it would start at 200 and is out of sight.
                const int nBlock = ((bVertical ? r.Height() : r.Width()) * m_nMarqueeOvershoot + 50) / 100;
                if (!bVertical) {
                    const int nRight = r.left + static_cast<int>(r.Width() * f);
                    const int nLeft = nRight - nBlock;
                    rcBlock.left = nLeft > r.left ? nLeft : r.left;
                    if (nLeft > r.left)
                        rcEmpty1 = CRect(r.left, r.top, nLeft, r.bottom);
                    rcBlock.right = nRight < r.right ? nRight : r.right;
                    if (nRight < r.right)
                        rcEmpty2 = CRect(nRight, r.top, r.right, r.bottom);
                } else {
                    // Vertical bars grow from the bottom, so rcEmpty1 lies below the block and
                    // rcEmpty2 above it.
                    const int nTop = r.bottom - static_cast<int>(r.Height() * f);
                    const int nBottom = nTop + nBlock;
                    rcBlock.top = nTop > r.top ? nTop : r.top;
                    if (nTop > r.top)
                        rcEmpty2 = CRect(r.left, r.top, r.right, nTop);
                    rcBlock.bottom = nBottom < r.bottom ? nBottom : r.bottom;
                    if (nBottom < r.bottom)
                        rcEmpty1 = CRect(r.left, nBottom, r.right, r.bottom);
                }
                FillPart(hDC, rcEmpty1, clrBk);
            } else if (!bVertical) {
                // Without a marquee the bar starts at the edge and rcEmpty1 stays empty: a width
                // of 200 at 0.3 gives a bar of 60 and an empty part of 140.
                rcBlock.right = r.left + static_cast<int>(r.Width() * f);
                rcEmpty2 = CRect(rcBlock.right, r.top, r.right, r.bottom);
            } else {
                rcBlock.top = r.bottom - static_cast<int>(r.Height() * f);
                rcEmpty2 = CRect(r.left, r.top, r.right, rcBlock.top);
            }
            FillPart(hDC, rcBlock, clrBar);
            FillPart(hDC, rcEmpty2, clrBk);

            CString strText;
            GetWindowText(strText);
            // Adding 0.5 rounds to the nearest percent, so two thirds shows as 67%. The number
            // follows directly after the window text.
            if (m_bShowPercent)
                strText.AppendFormat("%d%%", static_cast<int>(f * 100.0 + 0.5));
            if (!strText.IsEmpty()) {
                HGDIOBJ hOldFont = ::SelectObject(hDC, bVertical && m_fontVertical.GetSafeHandle()
                                                           ? m_fontVertical.GetSafeHandle()
                                                           : static_cast<HGDIOBJ>(hFont));
                // The extent is measured as if the text were horizontal, even with the turned
                // font. For vertical bars cx is therefore the length along the bar and cy the
                // thickness across it.
                SIZE sz = {};
                ::GetTextExtentPoint32A(hDC, strText, strText.GetLength(), &sz);
                int x, y;
                if (!bVertical) {
                    x = m_nTextAlign == 0 ? r.left + 2
                        : m_nTextAlign == 2 ? r.right - sz.cx - 3
                                            : r.left + (r.Width() - sz.cx) / 2;
                    y = r.top + (r.Height() - sz.cy) / 2;
                } else {
                    // Turned text starts at y and runs upwards, so y is its lower end. Centred in
                    // a height of 200, a text of length 30 starts at 115 below the top and ends at
                    // 85.
                    y = m_nTextAlign == 0 ? r.bottom - 3
                        : m_nTextAlign == 2 ? r.top + sz.cx + 2
                                            : r.top + (r.Height() - sz.cx) / 2 + sz.cx;
                    x = r.left + (r.Width() - sz.cy) / 2;
                }
                const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
                CRect rcClip;
                // IntersectRect returns zero for a part without area, so no text is drawn there.
                // Only the marquee layouts fill rcEmpty1.
                if (bMarquee && rcClip.IntersectRect(&rcEmpty1, &r))
                    TextClipped(hDC, x, y, rcClip, strText, clrText);
                if (rcClip.IntersectRect(&rcBlock, &r))
                    TextClipped(hDC, x, y, rcClip, strText, clrTextOnBar);
                if (rcClip.IntersectRect(&rcEmpty2, &r))
                    TextClipped(hDC, x, y, rcClip, strText, clrText);
                ::SetBkMode(hDC, nOldMode);
                ::SelectObject(hDC, hOldFont);
            }
        }
        dcPaint.Detach();
    }
    ::EndPaint(m_hWnd, &ps);
}
