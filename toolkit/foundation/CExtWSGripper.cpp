/*
 * Paints a small triangular grip and turns a press on it into sizing of the parent window.
 * Creation and resizing cut the window to its triangle; the hit test answers with a bottom corner,
 * and the non-client press that follows from that answer is passed to the parent as a size
 * command. The parent's maximised state is asked for afresh when it is needed, so nothing has to
 * be kept in step between messages. Screen painting and print requests share one drawing routine.
 */
#include "CExtWSGripper.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

IMPLEMENT_DYNCREATE(CExtWSGripper, CWnd)

CExtWSGripper::CExtWSGripper() = default;

CExtWSGripper::~CExtWSGripper() = default;

CExtPaintManager* CExtWSGripper::GetGripperPaintManager()
{
    return g_PaintManagerHolder.GetCurrentPaintManager();
}

bool CExtWSGripper::IsParentMaximized() const
{
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    return hParent != nullptr && ::IsZoomed(hParent);
}

bool CExtWSGripper::IsSizingCorner(UINT nHitTest)
{
    return nHitTest == HTBOTTOMRIGHT || nHitTest == HTBOTTOMLEFT;
}

void CExtWSGripper::ApplyTriangleRegion()
{
    if (m_hWnd == nullptr)
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // The region is measured from the window's own corner while these points are client
    // coordinates; the two agree as long as the window has no border.
    const POINT pts[3] = {{rc.left, rc.bottom}, {rc.right, rc.bottom}, {rc.right, rc.top}};
    HRGN hRgn = ::CreatePolygonRgn(pts, 3, ALTERNATE);
    // After a successful call the system owns the region, so it is deleted here only when the call
    // fails.
    if (hRgn != nullptr && ::SetWindowRgn(m_hWnd, hRgn, TRUE) == 0)
        ::DeleteObject(hRgn);
}

void CExtWSGripper::PaintGripper(CDC& dc)
{
    CExtPaintManager* pPM = GetGripperPaintManager();
    CRect rc;
    GetClientRect(&rc);
    bool bPainted = false;
    if (pPM != nullptr && pPM->ShouldInheritBackground(this))
        bPainted = pPM->PaintDockBarBackground(true, dc, this);
    // Without a theme, or when the theme did not paint the background, a plain fill takes its
    // place.
    if (!bPainted) {
        const COLORREF clr = pPM != nullptr ? pPM->LookupColor(1000) : ::GetSysColor(COLOR_3DFACE);
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
    if (pPM != nullptr && !IsParentMaximized()) {
        const int nOldMode = ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
        pPM->PaintResizingGripper(dc, rc, this);
        ::SetBkMode(dc.GetSafeHdc(), nOldMode);
    }
    if (pPM != nullptr)
        pPM->OnPaintSessionComplete(this);
}

LRESULT CExtWSGripper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        ApplyTriangleRegion();
        return lResult;
    }
    case WM_SIZE: {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        ApplyTriangleRegion();
        return lResult;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        if (hDC != nullptr) {
            CRect rc;
            GetClientRect(&rc);
            // This object's scope ends before EndPaint, so it is destroyed while the paint context
            // is still valid.
            CExtMemoryDC dcMem(CDC::FromHandle(hDC), &rc);
            PaintGripper(dcMem);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    // No erasing is needed, since PaintGripper lays down the background itself.
    case WM_ERASEBKGND:
        return 0;
    case WM_MOUSEACTIVATE:
        // No activation; a press on the sizing corner is kept (it starts the sizing below),
        // every other press is thrown away.
        return IsSizingCorner(LOWORD(lParam)) ? MA_NOACTIVATE : MA_NOACTIVATEANDEAT;
    case WM_NCLBUTTONDOWN:
        // The default handling would size this window inside its parent: the parent's own
        // corner is sized instead, as if the press were on its frame.
        if (IsSizingCorner(static_cast<UINT>(wParam)) && !IsParentMaximized()) {
            HWND hParent = ::GetParent(m_hWnd);
            if (hParent != nullptr) {
                // The low four bits of a size command name the edge: 0xF000 with 8 gives 0xF008
                // for bottom right, with 7 gives 0xF007 for bottom left.
                const WPARAM nCmd = SC_SIZE | (wParam == HTBOTTOMRIGHT ? WMSZ_BOTTOMRIGHT : WMSZ_BOTTOMLEFT);
                ::SendMessageA(hParent, WM_SYSCOMMAND, nCmd, lParam);
                return 0;
            }
        }
        break;
    case WM_NCHITTEST: {
        if (IsParentMaximized())
            return HTNOWHERE;
        HWND hParent = ::GetParent(m_hWnd);
        // A mirrored parent has its free corner at the left, so the answer follows the parent's
        // layout style and not this window's.
        const bool bRTL = hParent != nullptr && (::GetWindowLongA(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        return bRTL ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    }
    case WM_PRINTCLIENT:
        if (wParam != 0)
            PaintGripper(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 1;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
