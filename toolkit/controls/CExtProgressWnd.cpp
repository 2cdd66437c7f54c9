/*
 * Paints a progress control whose range, position and style stay in the system control: DoPaint
 * asks the window for them on each call and keeps no copy. OnPaint reaches DoPaint through a
 * memory DC, while the print messages reach it with the caller's DC. DoPaint works in stages,
 * background, theme, border and bar, and leaves as soon as a stage settles the picture. WindowProc
 * lets the system control take a new range or position first and repaints afterwards, since
 * painting reads the values back. Registration with the paint manager spans the object's whole
 * life, not the window's.
 */
#include "CExtProgressWnd.h"

#include "ExtMemoryDC.h"
#include "ExtPaintData.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintManager.h"
#include "ExtPaintShared.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtProgressWnd, CProgressCtrl, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CExtProgressWnd, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

CExtProgressWnd::CExtProgressWnd()
    : m_clrProgressBarFrom(COLORREF(-1))
    , m_clrProgressBarTo(COLORREF(-1))
    , m_clrBackground(COLORREF(-1))
    , m_clrBorderLT(COLORREF(-1))
    , m_clrBorderRB(COLORREF(-1))
    , m_dLuminanceFrom(-0.25)
    , m_dLuminanceTo(0.25)
    , m_sizeBorderSpace{2, 2}
    , m_sizeDistanceBetweenBlocks{2, 2}
    , m_sizeBlockScaleFactorH{7, 10}
    , m_sizeBlockScaleFactorV{7, 10}
    , m_nOptions(OPT_BORDER | OPT_GRADIENT_VERT | OPT_IMMEDIATE | OPT_THEME_FIRST)
    , m_sizeEndlessRatio{1, 3}
{
    RegisterWithPaintManager(true);
}

CExtProgressWnd::~CExtProgressWnd()
{
    UninstallFromPaintManager();
}

namespace {

const UINT kProgressFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE
                                | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;

bool HasArea(const RECT& rc)
{
    return rc.right > rc.left && rc.bottom > rc.top;
}

} // namespace

// Can be called while the object has no window, because the constructor already registers; then
// only the base part runs. With a window, the frame change makes the system send WM_NCCALCSIZE
// again without moving or resizing anything.
void CExtProgressWnd::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtPmBridgeImpl::OnPaintManagerChanged(pChanged);
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kProgressFrameChangedFlags);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A control that existed before it was attached still has the client area worked out by its former
// window procedure. The frame change asks again, and OnNcCalcSize now answers. A window with no
// area skips this.
void CExtProgressWnd::PreSubclassWindow()
{
    CProgressCtrl::PreSubclassWindow();
    RECT rcWnd;
    if (::GetWindowRect(m_hWnd, &rcWnd) && HasArea(rcWnd))
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kProgressFrameChangedFlags);
}

void CExtProgressWnd::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Declared after dcPaint and so destroyed before it, while the paint DC is still valid.
    CExtMemoryDC dc(&dcPaint, &rcClient,
                    CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
    DoPaint(dc, rcClient);
}

BOOL CExtProgressWnd::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // TRUE reports the background as done. DoPaint fills it in the memory DC, and a separate erase
    // on the screen would show as flicker.
    return TRUE;
}

void CExtProgressWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // No non-client border: the client area is the whole window.
    (void)bCalcValidRects;
    (void)lpncsp;
}

LRESULT CExtProgressWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Printing does not go through BeginPaint: the target DC comes in wParam, and the whole client
    // area is drawn whatever part of the window is invalid.
    if (message == WM_PRINT || message == WM_PRINTCLIENT) {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CRect rcClient;
        GetClientRect(&rcClient);
        if (pDC != nullptr)
            DoPaint(*pDC, rcClient);
        return 1;
    }
    HWND hWndOwn = m_hWnd;
    const LRESULT lResult = CProgressCtrl::WindowProc(message, wParam, lParam);
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT:
    case PBM_SETRANGE32:
        // The message may have ended with the window destroyed and the object gone. The saved
        // handle and the pointer comparison are therefore tested before m_nOptions, the first
        // member read after the call.
        if (hWndOwn != nullptr && ::IsWindow(hWndOwn) && CWnd::FromHandlePermanent(hWndOwn) == this
            && (m_nOptions & OPT_IMMEDIATE) != 0 && ::IsWindowVisible(hWndOwn)) {
            ::InvalidateRect(hWndOwn, nullptr, TRUE);
            ::UpdateWindow(hWndOwn);
        }
        break;
    default:
        break;
    }
    return lResult;
}

void CExtProgressWnd::DoPaint(CDC& dc, const RECT& rcClient)
{
    HDC hDC = dc.GetSafeHdc();
    CRect rc(rcClient);
    if (hDC == nullptr || !HasArea(rc) || !::RectVisible(hDC, &rc))
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return;

    // PBM_GETRANGE fills both limits as full integers, so ranges beyond 16 bits work. The position
    // is made relative to the low limit: range 20 to 120 with position 50 gives nRange 100 and
    // nPos 30.
    PBRANGE range = {0, 0};
    SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    const int nRange = range.iHigh - range.iLow;
    const int nPos = static_cast<int>(SendMessage(PBM_GETPOS)) - range.iLow;
    const DWORD dwStyle = GetStyle();
    const bool bSmooth = (dwStyle & PBS_SMOOTH) != 0;
    const bool bHorz = (dwStyle & PBS_VERTICAL) == 0;
    const bool bEndless = (m_nOptions & OPT_ENDLESS) != 0;

    // Background.
    bool bBackgroundDone = false;
    if (pPM->ShouldInheritBackground(this)) {
        // The saved state keeps clipping, origin or object changes made by the dock bar painting
        // away from the later stages.
        const int nSaved = dc.SaveDC();
        bBackgroundDone = pPM->PaintDockBarBackground(true, dc, this);
        dc.RestoreDC(nSaved);
    }
    if (!bBackgroundDone) {
        const COLORREF clrBack = m_clrBackground != COLORREF(-1)
                                     ? m_clrBackground
                                     : pPM->LookupColor(COLOR_3DFACE, this);
        extpaint::FillSolid(hDC, rc, dc.GetNearestColor(clrBack));
    }

    // The theme gets the full rectangle, border included, and the raw position, which may lie
    // outside the range. When it returns true nothing below runs, so the colours, spacings and
    // chunk sizes of this object take effect just when the theme declines.
    if ((m_nOptions & OPT_THEME_FIRST) != 0) {
        PAINTPROGRESSDATA data(nPos, nRange, rc, bHorz, bSmooth, (m_nOptions & OPT_BORDER) != 0,
                               this, 0);
        if (bEndless)
            data.m_nFlags |= 0x08;
        data.m_nEndlessNom = m_sizeEndlessRatio.cx;
        data.m_nEndlessDenom = m_sizeEndlessRatio.cy;
        if (pPM->PaintProgressBar(dc, data))
            return;
    }

    if ((m_nOptions & OPT_BORDER) != 0) {
        const COLORREF clrLT = m_clrBorderLT != COLORREF(-1)
                                   ? m_clrBorderLT
                                   : pPM->LookupColor(COLOR_3DDKSHADOW, this);
        const COLORREF clrRB = m_clrBorderRB != COLORREF(-1) ? m_clrBorderRB : clrLT;
        dc.Draw3dRect(&rc, dc.GetNearestColor(clrLT), dc.GetNearestColor(clrRB));
        // The spacing counts from the outer edge and so contains the one-pixel border line: an
        // unscaled 2 leaves one free pixel between line and bar. Without OPT_BORDER the bar uses
        // the whole rectangle.
        rc.DeflateRect(pPM->ScaleForDpi(m_sizeBorderSpace.cx, 0),
                       pPM->ScaleForDpi(m_sizeBorderSpace.cy, 1));
        if (!HasArea(rc))
            return;
    }

    CRect rcFill(rc);
    if (bEndless) {
        // Endless mode draws its segment even for an empty range, so the divisor is raised to 1
        // and the position is clamped to it.
        const int nRangeSafe = nRange > 0 ? nRange : 1;
        const int nPosSafe = nPos < 0 ? 0 : (nPos > nRangeSafe ? nRangeSafe : nPos);
        const int nDenom = m_sizeEndlessRatio.cy != 0 ? m_sizeEndlessRatio.cy : 1;
        if (bHorz) {
            int nLength = rc.Width();
            // In chunk mode the travel length is cut to a multiple of the bar's thickness. Width
            // 210 and height 20 give 200; a ratio of 1 to 3 makes the segment 67 long, and at the
            // end of the range the offset is 133, so the segment stops at 200.
            if (!bSmooth) {
                const int nUnit = rc.Height() > 0 ? rc.Height() : 1;
                nLength -= nLength % nUnit;
                if (nLength < 1)
                    nLength = 1;
            }
            const int nSegment = ::MulDiv(nLength, m_sizeEndlessRatio.cx, nDenom);
            const int nOffset = ::MulDiv(nLength - nSegment, nPosSafe, nRangeSafe);
            rcFill.left = rc.left + nOffset;
            rcFill.right = rcFill.left + nSegment;
        } else {
            int nLength = rc.Height();
            if (!bSmooth) {
                const int nUnit = rc.Width() > 0 ? rc.Width() : 1;
                nLength -= nLength % nUnit;
                if (nLength < 1)
                    nLength = 1;
            }
            const int nSegment = ::MulDiv(nLength, m_sizeEndlessRatio.cx, nDenom);
            const int nOffset = ::MulDiv(nLength - nSegment, nPosSafe, nRangeSafe);
            // A vertical bar grows upwards, so the offset is taken from the bottom edge.
            rcFill.bottom = rc.bottom - nOffset;
            rcFill.top = rcFill.bottom - nSegment;
        }
    } else {
        // At or below the low limit just background and border remain. Otherwise the filled length
        // is proportional: 200 pixels at position 30 of 120 give 50. A position above the range
        // counts as full.
        if (nPos < 1 || nRange < 1)
            return;
        const int nPosClamped = nPos > nRange ? nRange : nPos;
        if (bHorz)
            rcFill.right = rc.left + ::MulDiv(rc.Width(), nPosClamped, nRange);
        else
            rcFill.top = rc.bottom - ::MulDiv(rc.Height(), nPosClamped, nRange);
    }
    if (!HasArea(rcFill) || !::RectVisible(hDC, &rcFill))
        return;

    COLORREF clr1 = m_clrProgressBarFrom != COLORREF(-1)
                        ? m_clrProgressBarFrom
                        : pPM->LookupColor(COLOR_HIGHLIGHT, this);
    COLORREF clr2 = m_clrProgressBarTo != COLORREF(-1) ? m_clrProgressBarTo : clr1;
    if (m_dLuminanceFrom != 0.0)
        clr1 = PmAdjustColorHLS(clr1, 0.0, m_dLuminanceFrom, 0.0);
    if (m_dLuminanceTo != 0.0)
        clr2 = PmAdjustColorHLS(clr1, 0.0, m_dLuminanceTo, 0.0);
    // Both colours are reduced to what the device can show before they are compared, so two shades
    // that fall together there are filled solid.
    clr1 = dc.GetNearestColor(clr1);
    clr2 = dc.GetNearestColor(clr2);
    const bool bGradientVert = (m_nOptions & OPT_GRADIENT_VERT) != 0;
    auto fillPart = [&](const RECT& rcPart) {
        if (clr1 == clr2)
            extpaint::FillSolid(hDC, rcPart, clr1);
        else
            FillGradientRect(dc, rcPart, clr1, clr2, bGradientVert, 256);
    };

    if (bSmooth) {
        fillPart(rcFill);
        return;
    }

    // Chunks: the last one is drawn whole and may reach beyond the filled part, but never
    // over the border spacing or the border.
    const CRect& rcStart = bEndless ? rcFill : rc;
    const int nSavedDC = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    auto fillChunk = [&](const CRect& rcChunk) {
        if (::RectVisible(hDC, &rcChunk))
            fillPart(rcChunk);
    };
    // The chunk length follows the bar's thickness: height 20 with factor 7 to 10 gives 14, and an
    // unscaled gap of 2 makes the pitch 16. With 50 pixels filled, chunks start at 0, 16, 32 and
    // 48, the last reaching to 62 unless the clip cuts it. The minimum of 1 keeps a thin bar from
    // giving chunks without length.
    if (bHorz) {
        const int nGap = pPM->ScaleForDpi(m_sizeDistanceBetweenBlocks.cx, 0);
        const int nDenom = m_sizeBlockScaleFactorH.cy != 0 ? m_sizeBlockScaleFactorH.cy : 1;
        int nWidth = ::MulDiv(rcStart.Height(), m_sizeBlockScaleFactorH.cx, nDenom);
        if (nWidth < 1)
            nWidth = 1;
        CRect rcChunk(rcStart.left, rcStart.top, rcStart.left + nWidth, rcStart.bottom);
        if (rcChunk.Height() < 1)
            rcChunk.bottom = rcChunk.top + 1;
        while (rcChunk.left <= rcFill.right) {
            fillChunk(rcChunk);
            rcChunk.OffsetRect(nWidth + nGap, 0);
        }
    } else {
        const int nGap = pPM->ScaleForDpi(m_sizeDistanceBetweenBlocks.cy, 1);
        const int nDenom = m_sizeBlockScaleFactorV.cy != 0 ? m_sizeBlockScaleFactorV.cy : 1;
        int nHeight = ::MulDiv(rcStart.Width(), m_sizeBlockScaleFactorV.cx, nDenom);
        if (nHeight < 1)
            nHeight = 1;
        // Vertical chunks are laid from the bottom edge upwards, with the width as the thickness
        // that sets their height.
        CRect rcChunk(rcStart.left, rcStart.bottom - nHeight, rcStart.right, rcStart.bottom);
        if (rcChunk.Width() < 1)
            rcChunk.right = rcChunk.left + 1;
        while (rcChunk.bottom >= rcFill.top) {
            fillChunk(rcChunk);
            rcChunk.OffsetRect(0, -(nHeight + nGap));
        }
    }
    ::RestoreDC(hDC, nSavedDC);
}
