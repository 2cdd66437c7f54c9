/*
 * Shows small popup windows beside a target rectangle, as balloons with a tail (kinds 1 to 4) or
 * as rectangles (kinds 5 to 8). A show measures the body, cuts the window region, places the
 * window hidden and then lets a timer, or a directly sent timer message, make it visible; further
 * timers hide it when the cursor leaves the target or a mouse button or Alt is down. The measuring
 * also sets the flip flags, which placing and painting read, so it has to come first. Key tips
 * skip the delay and the timers, and screen tips put their own content in place of the plain text.
 */
#include "CExtPopupMenuTipWnd.h"

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtToolkitEntries.h"

#include <algorithm>

// The runtime classes let ReapplyAllTipTransparency pick the tips of one class together with those
// derived from it.
IMPLEMENT_DYNCREATE(CExtPopupMenuTipWnd, CExtPopupBaseWnd)
IMPLEMENT_DYNCREATE(CExtPopupKeyTipWnd, CExtPopupMenuTipWnd)
IMPLEMENT_DYNCREATE(CExtPopupScreenTipWnd, CExtPopupMenuTipWnd)

bool CExtPopupMenuTipWnd::g_bTipsEnabled = true;
// True keeps tips off the taskbar by using the monitor's work area; false lets them use the whole
// monitor.
bool CExtPopupMenuTipWnd::g_bUseWorkArea = true;

namespace {

// A static inside a function exists as soon as the first tip registers, even if that tip is itself
// a static object of another file. The list does not own the tips: the constructor adds them and
// the destructor takes them out.
std::vector<CExtPopupMenuTipWnd*>& LiveTips()
{
    static std::vector<CExtPopupMenuTipWnd*> v;
    return v;
}

CExtPaintManager* TipPM() { return g_PaintManagerHolder.GetCurrentPaintManager(); }

// Does nothing where the system function was not found. The window needs the WS_EX_LAYERED style;
// the colour argument of 0 has no effect because only LWA_ALPHA is given.
void ApplyAlpha(HWND hWnd, BYTE nAlpha)
{
    typedef BOOL(WINAPI * PFN)(HWND, COLORREF, BYTE, DWORD);
    PFN pfn = reinterpret_cast<PFN>(g_PaintManagerHolder.m_pfnSetLayeredWindowAttributes);
    if (pfn != nullptr && hWnd != nullptr)
        pfn(hWnd, 0, nAlpha, LWA_ALPHA);
}

bool LayeredAvailable() { return g_PaintManagerHolder.m_pfnSetLayeredWindowAttributes != nullptr; }

// The built-in 16 x 16 tip icon: a blue disc with a white "i".
void MakeTipIcon(CExtCmdIcon& icon)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hColor = ::CreateCompatibleDC(hScreen);
    HDC hMask = ::CreateCompatibleDC(hScreen);
    HBITMAP hbmColor = ::CreateCompatibleBitmap(hScreen, 16, 16);
    // One bit per pixel: white in the mask lets the screen through, black makes the pixel opaque.
    HBITMAP hbmMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    HGDIOBJ hOldColor = ::SelectObject(hColor, hbmColor);
    HGDIOBJ hOldMask = ::SelectObject(hMask, hbmMask);
    // The colour bitmap has to be black where the mask is white, or those pixels would invert what
    // lies behind the icon.
    RECT rc = {0, 0, 16, 16};
    ::FillRect(hColor, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::FillRect(hMask, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    HBRUSH hBlue = ::CreateSolidBrush(RGB(0, 84, 166));
    HGDIOBJ hOldBrush = ::SelectObject(hColor, hBlue);
    // Without a pen the ellipse comes out one pixel smaller, hence 17 below to fill all 16 pixels.
    HGDIOBJ hOldPen = ::SelectObject(hColor, ::GetStockObject(NULL_PEN));
    ::Ellipse(hColor, 0, 0, 17, 17);
    ::SelectObject(hMask, ::GetStockObject(BLACK_BRUSH));
    ::SelectObject(hMask, ::GetStockObject(NULL_PEN));
    ::Ellipse(hMask, 0, 0, 17, 17);
    // The dot is 2 by 2 pixels and the stem 2 by 7. Both lie inside the disc, where the mask is
    // opaque already, so only the colour bitmap gets them.
    RECT rcDot = {7, 3, 9, 5}, rcBar = {7, 6, 9, 13};
    ::FillRect(hColor, &rcDot, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::FillRect(hColor, &rcBar, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SelectObject(hColor, hOldPen);
    ::SelectObject(hColor, hOldBrush);
    ::DeleteObject(hBlue);
    ::SelectObject(hColor, hOldColor);
    ::SelectObject(hMask, hOldMask);
    // Both bitmaps are out of their device contexts by now. CreateIconIndirect copies them, so
    // they are deleted below whether or not it succeeds.
    ICONINFO ii = {TRUE, 0, 0, hbmMask, hbmColor};
    HICON hIcon = ::CreateIconIndirect(&ii);
    if (hIcon != nullptr) {
        icon.AssignFromHICON(hIcon, false);
        ::DestroyIcon(hIcon);
    }
    ::DeleteObject(hbmColor);
    ::DeleteObject(hbmMask);
    ::DeleteDC(hColor);
    ::DeleteDC(hMask);
    ::ReleaseDC(nullptr, hScreen);
}

} // namespace

// Some values stand for "not set": -32767 for no explicit point and -1 for a shadow size taken
// from the look. The delays are in milliseconds, and kind 1 is a balloon with an icon.
CExtPopupMenuTipWnd::CExtPopupMenuTipWnd()
    : m_rcAlignment{0, 0, 0, 0}, m_nPeriodDelayShowQuick(20), m_nPeriodDelayShowNormal(500), m_nTipFlags(0)
    , m_hTipFont(nullptr), m_sizeIcon{16, 16}, m_sizeTextMargin{3, 2}, m_sizeBalloonCorner{12, 10}
    , m_sizeTail{25, 25}, m_nIconGap(5), m_nBalloonInset(12), m_nDistance(13), m_nLayeredFlags(0)
    , m_ptExplicit{-32767, -32767}, m_nAlpha(255), m_nFlipFlags(0), m_nTipKind(1), m_nShadowSize(-1)
    , m_rcTarget{0, 0, 0, 0}, m_hWndOwner(nullptr), m_nPendingDelay(0), m_dwLastDisplayTime(0)
    , m_bShownOnce(false)
{
    m_nAnimationKind = 0;
    m_nAnimFlags |= 0x01;
    MakeTipIcon(m_icon);
    LiveTips().push_back(this);
}

namespace {

// The menus' tip window as the other parts of the toolkit hold it.
class CMenuTipForToolkit : public IExtTipWindow
{
public:
    // Text, kind and shadow size are set before Show because Show measures with them. FromHandle
    // may return a temporary object, which is enough here since Show keeps only the window handle.
    bool ShowAt(HWND hWndOwner, const RECT& rcTargetScreen, LPCTSTR strText, int nTipKind, int nShadowSize) override
    {
        m_tip.SetText(strText);
        m_tip.SetTipKind(nTipKind);
        m_tip.SetTipShadowSize(nShadowSize);
        return m_tip.Show(CWnd::FromHandle(hWndOwner), rcTargetScreen, true);
    }
    void Hide() override { m_tip.Hide(); }
    HWND GetSafeHwnd() const override { return m_tip.GetSafeHwnd(); }

private:
    CExtPopupMenuTipWnd m_tip;
};

// Each call makes a new tip that belongs to the caller; no pointer to it is kept here.
IExtTipWindow* CreateTipWindowEntry() { return new CMenuTipForToolkit; }

// The constructor of the static object below enters the factory at start-up, so the rest of the
// toolkit can make tips without knowing this class.
struct CTipEntriesRegistration
{
    CTipEntriesRegistration() { ExtToolkitEntries().m_pfnCreateTipWindow = &CreateTipWindowEntry; }
};
CTipEntriesRegistration s_tipEntries FW_REGISTRATION_ATTR;

} // namespace

// The tip leaves the list first, so a walk over the live tips while the window is being destroyed
// does not meet it.
CExtPopupMenuTipWnd::~CExtPopupMenuTipWnd()
{
    auto& v = LiveTips();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        CWnd::DestroyWindow();
}

const std::vector<CExtPopupMenuTipWnd*>& CExtPopupMenuTipWnd::AllTips() { return LiveTips(); }

// A null text counts as empty, and white space at both ends is dropped.
void CExtPopupMenuTipWnd::SetText(LPCTSTR strText)
{
    m_sText = strText != nullptr ? strText : "";
    m_sText.Trim();
}

void CExtPopupMenuTipWnd::SetTipShadowSize(int nSize)
{
    if (nSize == m_nShadowSize)
        return;
    // The painted shadow was made for the old size, so it is thrown away.
    m_shadowTip.Destroy();
    m_nShadowSize = nSize;
}

// Width of the shadow that the tip paints itself inside its own window. It is 0 where the layered
// shadow is supported, so a tip does not get both. CalcRegion adds this width to the window and
// PaintContent takes it off again, so both must ask here.
int CExtPopupMenuTipWnd::GetEffectiveShadowSize() const
{
    if (m_ctrlShadow.IsSupported())
        return 0;
    if (m_nShadowSize >= 0)
        return m_nShadowSize;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    return pPM != nullptr ? std::max(pPM->GetTipShadowSize(), 0) : 0;
}

bool CExtPopupMenuTipWnd::HasIcon() const { return !m_icon.IsEmpty(); }

// Takes the first font there is: the tip's own, the look's tip font, the look's menu font, then
// the stock GUI font. Measuring and painting both come here, so the text fits the window made for
// it.
HFONT CExtPopupMenuTipWnd::TipFont() const
{
    if (m_hTipFont != nullptr)
        return m_hTipFont;
    CExtPaintManager* pPM = TipPM();
    if (pPM != nullptr) {
        if (HFONT hFont = pPM->GetTipWindowFont(const_cast<CExtPopupMenuTipWnd*>(this)))
            return hFont;
        if (pPM->m_hFontMenu != nullptr)
            return pPM->m_hFontMenu;
    }
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

SIZE CExtPopupMenuTipWnd::MeasureText(HDC hDC) const
{
    HGDIOBJ hOld = ::SelectObject(hDC, TipFont());
    RECT rc = {0, 0, 0, 0};
    // DT_CALCRECT only computes the rectangle; nothing is drawn.
    ExtRichDrawText(0, 0, hDC, m_sText, -1, &rc, DT_CALCRECT);
    ::SelectObject(hDC, hOld);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// The nearest monitor is used, so a target that lies off every monitor still gets an area. If the
// query fails, the primary screen from 0, 0 serves instead.
RECT CExtPopupMenuTipWnd::ScreenAreaOf(const RECT& rc) const
{
    MONITORINFO mi = {sizeof(mi), {}, {}, 0};
    if (::GetMonitorInfoA(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi))
        return g_bUseWorkArea ? mi.rcWork : mi.rcMonitor;
    RECT r = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return r;
}

// Gives the window size, and for a balloon also a region that the caller must take over;
// rectangular tips return null. It needs m_rcTarget to be set already and starts the flip flags
// afresh: 0x01 for sideways, 0x02 for up or down. An unknown kind leaves the size at 0.
HRGN CExtPopupMenuTipWnd::CalcRegion(HDC hDC, SIZE& size)
{
    m_nFlipFlags = 0;
    size = SIZE{0, 0};
    SIZE t = MeasureTipBody(hDC);
    const RECT A = ScreenAreaOf(m_rcTarget);
    const int k = m_nTipKind;
    if (k >= 5 && k <= 8) {
        // A text of 100 by 16 with the icon gives 100 + 5 + 16 + 6 = 127 by 16 + 4 = 20; a painted
        // shadow of 4 makes the window 131 by 24.
        int w = t.cx, h = t.cy;
        if ((k == 5 || k == 7) && HasIcon()) {
            w += m_nIconGap + m_sizeIcon.cx;
            h = std::max(h, static_cast<int>(m_sizeIcon.cy));
        }
        w += 2 * m_sizeTextMargin.cx;
        h += 2 * m_sizeTextMargin.cy;
        const int s = GetEffectiveShadowSize();
        w += s;
        h += s;
        const int xAnchor = (m_rcTarget.left + m_rcTarget.right) / 2;
        const int yAnchor = (k == 7 || k == 8) ? m_rcTarget.top - h - 3 : m_rcTarget.bottom + m_nDistance;
        if (xAnchor + w > A.right)
            m_nFlipFlags |= 0x01;
        if (yAnchor + h > A.bottom)
            m_nFlipFlags |= 0x02;
        size = SIZE{w, h};
        return nullptr;
    }
    if (k >= 1 && k <= 4) {
        const SIZE c = m_sizeBalloonCorner;
        // The same text in a balloon with an icon gives W = 100 + 24 + 21 = 145 and H = 16 + 20 =
        // 36.
        int W = t.cx + 2 * c.cx, H = t.cy + 2 * c.cy;
        if ((k == 1 || k == 3) && HasIcon()) {
            W += m_nIconGap + m_sizeIcon.cx;
            H = std::max(H, static_cast<int>(m_sizeIcon.cy + 2 * c.cy));
        }
        const int xAnchor = m_rcTarget.left + m_nBalloonInset / 2;
        const int yAnchor = m_rcTarget.top + m_nBalloonInset / 2;
        // The tail is a triangle that starts inside the body, so the union leaves no gap at the
        // rounded corner. For the body of 145 by 36 the points are (133, 26), (133, 51) and (108,
        // 26), the second being the tip of the tail.
        POINT P[3] = {{W - c.cx, H - c.cy}, {W - c.cx, H - c.cy + m_sizeTail.cy}, {W - c.cx - m_sizeTail.cx, H - c.cy}};
        // Kinds 3 and 4 always extend to the right of the anchor; the others do so when the left
        // side lacks room. An anchor at x 100 and a width of 145 would reach -45, so the tail
        // moves to the body's left end.
        if (k == 3 || k == 4 || xAnchor - W < A.left) {
            m_nFlipFlags |= 0x01;
            P[0].x = P[1].x = c.cx;
            P[2] = POINT{c.cx + m_sizeTail.cx, H - c.cy};
        }
        if (yAnchor - 2 * c.cy - H < A.top) {
            m_nFlipFlags |= 0x02;
            P[0].y = c.cy;
            P[1].y = c.cy - m_sizeTail.cy;
            P[2].y = (H - c.cy) - c.cy;
        }
        // The body becomes the result and the tail is merged into it, so only the tail's region is
        // deleted here.
        HRGN hBody = ::CreateRoundRectRgn(0, 0, W, H, c.cx, c.cy);
        HRGN hTail = ::CreatePolygonRgn(P, 3, WINDING);
        ::CombineRgn(hBody, hBody, hTail, RGN_OR);
        ::DeleteObject(hTail);
        // A tail on top reaches above 0, to 10 - 25 = -15. Moving everything down by 25 brings the
        // region into window coordinates, with the tip at 10 and the body from 25 on.
        if ((m_nFlipFlags & 0x02) != 0)
            ::OffsetRgn(hBody, 0, m_sizeTail.cy);
        size = SIZE{W, H + m_sizeTail.cy};
        return hBody;
    }
    return nullptr;
}

namespace {

// The region as the look cuts it (its corners, say) for a tip window of the size; a
// rectangular tip the look leaves whole keeps no region (null).
HRGN TipWndLookAdjustedRegion(const CExtPopupMenuTipWnd& tip, HRGN hRgn, const SIZE& size)
{
    // Takes over the region passed in and hands one back, either the same handle or, for a tip
    // that had none, a new one or null.
    CExtPaintManager* pPM = TipPM();
    if (pPM == nullptr || size.cx <= 0 || size.cy <= 0)
        return hRgn;
    const RECT rcWnd = {0, 0, size.cx, size.cy};
    // A rectangular tip has no region of its own: it gets one only when the look cuts it.
    const bool bOwnRegion = hRgn != nullptr;
    if (!bOwnRegion)
        hRgn = ::CreateRectRgnIndirect(&rcWnd);
    if (hRgn == nullptr)
        return nullptr;
    // The look changes the region in place, so the handle stays the same.
    pPM->AdjustTipWindowRegion(hRgn, rcWnd, false, tip.GetEffectiveShadowSize());
    if (!bOwnRegion) {
        HRGN hWhole = ::CreateRectRgnIndirect(&rcWnd);
        const bool bUncut = hWhole != nullptr && ::EqualRgn(hRgn, hWhole);
        if (hWhole != nullptr)
            ::DeleteObject(hWhole);
        // A region that equals the whole window is deleted here and null is returned, so the
        // window is left without one.
        if (bUncut) {
            ::DeleteObject(hRgn);
            return nullptr;
        }
    }
    return hRgn;
}

} // namespace

// Returns true also when tips are switched off or the kind is 0, after hiding the tip. It returns
// false when the window cannot be created or the kind lies outside 1 to 8.
bool CExtPopupMenuTipWnd::Show(CWnd* pWndOwner, const RECT& rcTarget, bool bShowNow, HDWP* pDefer)
{
    if (!g_bTipsEnabled || m_nTipKind == 0) {
        Hide();
        return true;
    }
    // Edges given in the wrong order are swapped, because the PtInRect tests of the cursor need
    // left below right and top below bottom.
    RECT rcNorm = rcTarget;
    if (rcNorm.left > rcNorm.right)
        std::swap(rcNorm.left, rcNorm.right);
    if (rcNorm.top > rcNorm.bottom)
        std::swap(rcNorm.top, rcNorm.bottom);
    // Quick means the short delay, 20 ms in place of 500 by default. It applies when a visible tip
    // moves to another target, or within the second after the last display.
    bool bQuick = false;
    const HWND hOwner = pWndOwner != nullptr ? pWndOwner->GetSafeHwnd() : nullptr;
    if (m_hWnd != nullptr) {
        // Repeated calls for one target, as on mouse moves, leave a visible tip standing and a
        // pending delay running instead of starting over.
        if (::EqualRect(&rcNorm, &m_rcTarget) && m_hWndOwner == hOwner)
            return true;   // the same target: nothing to do
        // The visibility has to be read before Hide changes it.
        bQuick = !bShowNow && ::IsWindowVisible(m_hWnd);
        Hide();
        // The owner of a popup is fixed when it is created, so another owner needs a new window;
        // otherwise the hidden window is used again.
        if (::GetParent(m_hWnd) != hOwner && ::GetWindow(m_hWnd, GW_OWNER) != hOwner)
            CWnd::DestroyWindow();
    }
    // A tip asked for within a second after the last one was on the screen shows quickly.
    if (m_bShownOnce && ::GetTickCount() - m_dwLastDisplayTime <= 1000)
        bQuick = true;
    const bool bLayeredShow = (m_nLayeredFlags & 0x01) != 0 && LayeredAvailable();
    if (m_hWnd == nullptr) {
        LPCTSTR strClass = AfxRegisterWndClass(0x4823, ::LoadCursor(nullptr, IDC_ARROW));
        DWORD dwEx = WS_EX_TOPMOST;
        // The style is given at creation wherever the system function exists. A layered window
        // stays unseen until its attributes are set, which the ApplyAlpha call after the creation
        // does.
        if (bLayeredShow || LayeredAvailable())
            dwEx |= WS_EX_LAYERED;
        if (!CreateEx(dwEx, strClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, hOwner, nullptr))
            return false;
        ApplyAlpha(m_hWnd, m_nAlpha);
    }
    // CalcRegion reads the target for its flips, so it is stored before the measuring.
    m_rcTarget = rcNorm;
    const int k = m_nTipKind;
    if (k < 1 || k > 8)
        return false;
    SIZE size = {0, 0};
    HDC hDC = ::GetDC(m_hWnd);
    HRGN hRgn = CalcRegion(hDC, size);
    ::ReleaseDC(m_hWnd, hDC);
    // SetWindowRgn hands the region over to the system, so it is not deleted here.
    hRgn = TipWndLookAdjustedRegion(*this, hRgn, size);
    ::SetWindowRgn(m_hWnd, hRgn, FALSE);
    const RECT A = ScreenAreaOf(m_rcTarget);
    const int w = size.cx, h = size.cy;
    const int tw = m_rcTarget.right - m_rcTarget.left, th = m_rcTarget.bottom - m_rcTarget.top;
    POINT org = {0, 0};
    if (k >= 5) {
        const bool bFlipH = (m_nFlipFlags & 0x01) != 0, bFlipV = (m_nFlipFlags & 0x02) != 0;
        // Unflipped, the tip starts at the target's centre. Flipped, a tip 60 wide for a target
        // from 100 to 140 starts at 120 - (40 + 60) = 20 and ends at 80, left of the target.
        org.x = (m_rcTarget.left + m_rcTarget.right) / 2 - (bFlipH ? tw + w : 0);
        if (k == 7 || k == 8) {
            org.y = bFlipV ? m_rcTarget.bottom + m_nDistance : m_rcTarget.top - h - 3;
        } else {
            POINT ptCursor;
            ICONINFO ii = {};
            HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
            // The tip goes by the cursor only when that is inside the target. The height comes
            // from the standard arrow, whatever cursor is showing at the moment.
            const bool bCursor = ::GetCursorPos(&ptCursor) && ::PtInRect(&m_rcTarget, ptCursor) && hArrow != nullptr
                && ::GetIconInfo(hArrow, &ii);
            int nCursorHeight = 0;
            if (bCursor) {
                BITMAP bm = {};
                // A monochrome cursor has no colour bitmap; its mask holds two images one above
                // the other, so a mask 64 high means a cursor of 32.
                if (ii.hbmColor != nullptr && ::GetObjectA(ii.hbmColor, sizeof(bm), &bm) != 0)
                    nCursorHeight = bm.bmHeight;
                else if (ii.hbmMask != nullptr && ::GetObjectA(ii.hbmMask, sizeof(bm), &bm) != 0)
                    nCursorHeight = bm.bmHeight / 2;
                // GetIconInfo creates both bitmaps for the caller; without the deletes each show
                // would leak them.
                if (ii.hbmColor != nullptr)
                    ::DeleteObject(ii.hbmColor);
                if (ii.hbmMask != nullptr)
                    ::DeleteObject(ii.hbmMask);
            }
            if (bCursor && nCursorHeight > 0) {
                org.x = ptCursor.x - (bFlipH ? w : 0);
                // Below both the pointer and the target: a cursor at y 200 with a height of 32
                // gives 232, but a target that ends at 260 moves the tip to 260.
                org.y = std::max(static_cast<int>(ptCursor.y + nCursorHeight), static_cast<int>(m_rcTarget.bottom));
            } else {
                org.y = m_rcTarget.bottom + m_nDistance;
            }
            if (bFlipV)
                org.y = m_rcTarget.top - m_nDistance - h;
        }
        (void)th;
    } else {
        // The tail points a little way into the target, by default 6 pixels from its left and top
        // edges.
        POINT anchor = {m_rcTarget.left + m_nBalloonInset / 2, m_rcTarget.top + m_nBalloonInset / 2};
        const SIZE c = m_sizeBalloonCorner;
        // For a sideways flip the anchor moves so that the tail, now at the body's left end,
        // points 6 pixels inside the target's right edge.
        if ((m_nFlipFlags & 0x01) != 0)
            anchor.x += tw + w - 2 * c.cx - m_nBalloonInset;
        if ((m_nFlipFlags & 0x02) != 0)
            anchor.y += th + h - 2 * c.cx - m_nBalloonInset;
        // Puts the tip of the tail on the anchor. For a window of 145 by 61 the origin is anchor -
        // 133 and anchor - 51, and the tail's tip lies at 133, 51 inside the window.
        org = POINT{anchor.x + c.cx - w, anchor.y + c.cy - h};
    }
    RECT rcWnd = {org.x, org.y, org.x + w, org.y + h};
    // An explicit point centres the tip on itself and overrides the place worked out above. Next
    // comes the alignment rectangle, which puts the tip under its lower left corner and is emptied
    // afterwards, so it serves one show only.
    if (m_ptExplicit.x != -32767 && m_ptExplicit.y != -32767) {
        ::SetRect(&rcWnd, m_ptExplicit.x - w / 2, m_ptExplicit.y - h / 2, m_ptExplicit.x - w / 2 + w,
                  m_ptExplicit.y - h / 2 + h);
    } else if (!::IsRectEmpty(&m_rcAlignment)) {
        ::SetRect(&rcWnd, m_rcAlignment.left, m_rcAlignment.bottom, m_rcAlignment.left + w, m_rcAlignment.bottom + h);
        ::SetRectEmpty(&m_rcAlignment);
    }
    // Inside the screen area: right, left, bottom, top.
    if (rcWnd.right > A.right)
        ::OffsetRect(&rcWnd, A.right - rcWnd.right, 0);
    // Left is corrected after right, and top after bottom, so a tip larger than the area keeps its
    // upper left part in view.
    if (rcWnd.left < A.left)
        ::OffsetRect(&rcWnd, A.left - rcWnd.left, 0);
    if (rcWnd.bottom > A.bottom)
        ::OffsetRect(&rcWnd, 0, A.bottom - rcWnd.bottom);
    if (rcWnd.top < A.top)
        ::OffsetRect(&rcWnd, 0, A.top - rcWnd.top);
    ::SetWindowPos(m_hWnd, nullptr, rcWnd.left, rcWnd.top, w, h,
                   SWP_NOACTIVATE | SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOOWNERZORDER);
    // Stored only now because Hide clears it; the test for the same target and the hover check
    // depend on it.
    m_hWndOwner = hOwner;
    if ((m_nLayeredFlags & 0x01) != 0) {
        // Key tips: at once, by their alpha; a caller that shows many at a time collects
        // them in one deferred positioning, so they appear together.
        ::EnableWindow(m_hWnd, FALSE);
        ApplyAlpha(m_hWnd, m_nAlpha);
        // DeferWindowPos can return a different handle, or null on failure, so the result goes
        // back to the caller for the next tip. With null this tip, and those after it in the
        // batch, are shown directly.
        HDWP hDefer = pDefer != nullptr ? *pDefer : nullptr;
        if (hDefer != nullptr)
            hDefer = ::DeferWindowPos(hDefer, m_hWnd, nullptr, 0, 0, 0, 0,
                                      SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (pDefer != nullptr)
            *pDefer = hDefer;
        if (hDefer == nullptr)
            ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        m_nPendingDelay = 0;
        m_bShownOnce = true;
        m_dwLastDisplayTime = ::GetTickCount();
        // Returns before the timers below are set, so a key tip is not hidden for the cursor being
        // elsewhere.
        return true;
    }
    // The sent timer message runs OnDelayedShow before SendMessage returns, so the tip is up when
    // Show comes back.
    if (bShowNow) {
        m_nPendingDelay = 0;
        ::SendMessageA(m_hWnd, WM_TIMER, ID_TIMER_DELAY_SHOW, 0);
    } else {
        m_nPendingDelay = bQuick ? m_nPeriodDelayShowQuick : m_nPeriodDelayShowNormal;
        ::SetTimer(m_hWnd, ID_TIMER_DELAY_SHOW, m_nPendingDelay, nullptr);
    }
    // Checked again because the immediate show has run messages. Both timers start during the
    // delay already, so a cursor that leaves the target, or a click, also stops a tip that is
    // still waiting.
    if (m_hWnd != nullptr) {
        ::SetTimer(m_hWnd, ID_TIMER_HOVER_CHECK, 200, nullptr);
        ::SetTimer(m_hWnd, ID_TIMER_TIP, 200, nullptr);
    }
    return true;
}

// Window timers repeat, so the delay timer is removed first. Both the immediate and the delayed
// show end here.
void CExtPopupMenuTipWnd::OnDelayedShow()
{
    HWND hWnd = m_hWnd;
    ::KillTimer(hWnd, ID_TIMER_DELAY_SHOW);
    m_nPendingDelay = 0;
    // A translucent tip is first shown at alpha 1, painted, and only then given its real alpha, so
    // the unpainted window is not seen.
    if (LayeredAvailable() && m_nAlpha != 255)
        ApplyAlpha(hWnd, 1);
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    ::InvalidateRect(hWnd, nullptr, TRUE);
    ::UpdateWindow(hWnd);
    ApplyAlpha(hWnd, m_nAlpha);
    m_bShownOnce = true;
    m_dwLastDisplayTime = ::GetTickCount();
    // Rectangular tips cast the layered shadow where the system has one (the painted shadow
    // is drawn by the tip itself otherwise).
    if (m_nTipKind >= 5 && m_nTipKind <= 8 && m_ctrlShadow.IsSupported() && g_bShadowsEnabled
        && m_ctrlShadow.GetSafeHwnd() == nullptr) {
        // A size of 0 set by the tip means no shadow, while a negative one asks the look.
        int nSize = m_nShadowSize;
        if (nSize < 0) {
            CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
            nSize = pPM != nullptr ? pPM->GetTipShadowSize() : 0;
        }
        if (nSize > 0)
            m_ctrlShadow.Create(hWnd, nSize);
    }
}

// Hides the window but keeps it for the next show. Clearing the target and the owner makes a later
// Show for the same target start anew.
void CExtPopupMenuTipWnd::Hide()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr && ::IsWindow(hWnd)) {
        for (UINT_PTR id : {static_cast<UINT_PTR>(ID_TIMER_DELAY_SHOW), static_cast<UINT_PTR>(ID_TIMER_HOVER_CHECK),
                            static_cast<UINT_PTR>(ID_TIMER_TIP), static_cast<UINT_PTR>(ID_TIMER_ANIMATION)})
            ::KillTimer(hWnd, id);
        // Only a tip that was really visible sets the time, so giving up a pending one does not
        // make the next one quick.
        if (::IsWindowVisible(hWnd)) {
            m_bShownOnce = true;
            m_dwLastDisplayTime = ::GetTickCount();
        }
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOOWNERZORDER);
    }
    m_nPendingDelay = 0;
    m_hWndOwner = nullptr;
    ::SetRectEmpty(&m_rcTarget);
    m_shadowTip.Destroy();
    if (m_ctrlShadow.GetSafeHwnd() != nullptr)
        m_ctrlShadow.DestroyWindow();
}

// Only tips with flag 0x02 take part; CExtPopupKeyTipWnd::ShowAt sets it.
void CExtPopupMenuTipWnd::ReapplyTipTransparency()
{
    if ((m_nLayeredFlags & 0x02) != 0 && LayeredAvailable() && m_hWnd != nullptr)
        ApplyAlpha(m_hWnd, m_nAlpha);
}

// A null class means every live tip.
void CExtPopupMenuTipWnd::ReapplyAllTipTransparency(CRuntimeClass* pClass)
{
    for (CExtPopupMenuTipWnd* p : LiveTips())
        if (pClass == nullptr || p->IsKindOf(pClass))
            p->ReapplyTipTransparency();
}

// Draws background, icon and text by the tip's kind, with the sizes that CalcRegion used. The
// device context is saved at the start, so each way out after that has to restore it.
void CExtPopupMenuTipWnd::PaintContent(CDC& dc, bool bUseBackBuffer)
{
    (void)bUseBackBuffer;
    if (m_hWnd == nullptr)
        return;
    HDC hDC = dc.GetSafeHdc();
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    CExtPaintManager* pPM = TipPM();
    const int nSaved = ::SaveDC(hDC);
    ::SelectObject(hDC, TipFont());
    // The value -1 says that the look has no tip text colour; the info text colour is used then.
    COLORREF clrText = pPM != nullptr ? pPM->GetTipWindowTextColor(this) : static_cast<COLORREF>(-1);
    if (clrText == static_cast<COLORREF>(-1))
        clrText = pPM != nullptr ? pPM->LookupColor(COLOR_INFOTEXT) : ::GetSysColor(COLOR_INFOTEXT);
    ::SetTextColor(hDC, clrText);
    ::SetBkMode(hDC, TRANSPARENT);
    const int k = m_nTipKind;
    if (k >= 5 && k <= 8) {
        // Takes off what CalcRegion added: a client area of 131 by 24 with a shadow of 4 leaves
        // 127 by 20 for the tip itself.
        const int s = GetEffectiveShadowSize();
        if (s > 0) {
            rc.right -= s;
            rc.bottom -= s;
            if (pPM != nullptr) {
                RECT rcEmpty = {0, 0, 0, 0};
                m_shadowTip.Paint(pPM, dc, rc, rcEmpty, rcEmpty, s, 70, 95, true, true);
            }
        }
        // A derived class that returns true has drawn the whole body, so the standard background,
        // icon and text are left out.
        if (PaintTipBody(dc, rc, false)) {
            ::RestoreDC(hDC, nSaved);
            return;
        }
        if (pPM == nullptr || !pPM->PaintTipWindowBackground(dc, rc, false, this)) {
            ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_INFOBK));
            HBRUSH hFrame = ::CreateSolidBrush(pPM != nullptr ? pPM->LookupColor(COLOR_3DDKSHADOW) : ::GetSysColor(COLOR_3DDKSHADOW));
            ::FrameRect(hDC, &rc, hFrame);
            ::DeleteObject(hFrame);
        }
        RECT rcText = rc;
        ::InflateRect(&rcText, -m_sizeTextMargin.cx, -m_sizeTextMargin.cy);
        if ((k == 5 || k == 7) && HasIcon()) {
            const int y = (rcText.top + rcText.bottom - m_sizeIcon.cy) / 2;
            m_icon.PaintAt(pPM, hDC, rcText.left, y, m_sizeIcon.cx, m_sizeIcon.cy);
            rcText.left += m_nIconGap + m_sizeIcon.cx;
        }
        ExtRichDrawText(0, 0, hDC, m_sText, -1, &rcText, DT_VCENTER);
    } else if (k >= 1 && k <= 4) {
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn copies into a region that must exist already, and reports ERROR when the
        // window has none; the client rectangle serves then.
        if (::GetWindowRgn(m_hWnd, hRgn) == ERROR) {
            ::DeleteObject(hRgn);
            hRgn = ::CreateRectRgnIndirect(&rc);
        }
        // The wide frame is drawn before the narrow one, so a dark line stays on the outside with
        // the lighter band within it.
        if (pPM == nullptr || !pPM->PaintTipWindowBackground(dc, rc, true, this)) {
            ::FillRgn(hDC, hRgn, ::GetSysColorBrush(COLOR_INFOBK));
            ::FrameRgn(hDC, hRgn, ::GetSysColorBrush(COLOR_BTNFACE), 3, 3);
            ::FrameRgn(hDC, hRgn, ::GetSysColorBrush(COLOR_3DDKSHADOW), 1, 1);
        }
        ::DeleteObject(hRgn);
        // With the tail on top the body starts lower by the tail's height. For a client area of
        // 145 by 61 the inner rectangle runs from y 10 to 26, or from 35 to 51 when flipped.
        const int dy = (m_nFlipFlags & 0x02) != 0 ? m_sizeTail.cy : 0;
        // The body without the tail, inside its rounded corners.
        const RECT rcInner = {m_sizeBalloonCorner.cx, m_sizeBalloonCorner.cy + dy, rc.right - m_sizeBalloonCorner.cx,
                              rc.bottom - m_sizeTail.cy + dy - m_sizeBalloonCorner.cy};
        if (PaintTipBody(dc, rcInner, true)) {
            ::RestoreDC(hDC, nSaved);
            return;
        }
        RECT rcText = {m_sizeBalloonCorner.cx, m_sizeBalloonCorner.cy + dy, rc.right, rc.bottom};
        if ((k == 1 || k == 3) && HasIcon()) {
            m_icon.PaintAt(pPM, hDC, m_sizeBalloonCorner.cx, m_sizeBalloonCorner.cy + dy, m_sizeIcon.cx, m_sizeIcon.cy);
            rcText.left += m_nIconGap + m_sizeIcon.cx;
        }
        ExtRichDrawText(0, 0, hDC, m_sText, -1, &rcText, 0);
    }
    ::RestoreDC(hDC, nSaved);
}

LRESULT CExtPopupMenuTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        switch (wParam) {
        case ID_TIMER_DELAY_SHOW:
            OnDelayedShow();
            return 0;
        case ID_TIMER_HOVER_CHECK: {
            // A modal dialog disables its owner's window: the owner's target is covered then,
            // and a tip left standing would lie over the dialog's buttons while the cursor
            // stays within the target's rectangle.
            const HWND hRoot = m_hWndOwner != nullptr && ::IsWindow(m_hWndOwner)
                                   ? ::GetAncestor(m_hWndOwner, GA_ROOT) : nullptr;
            // A disabled root window makes the cursor test below fail on purpose, so the tip goes
            // even though the cursor is still over the target.
            const bool bOwnerBlocked = hRoot != nullptr && !::IsWindowEnabled(hRoot);
            POINT pt;
            // Flag 0x01 keeps the tip up wherever the cursor is and whatever state the owner is
            // in.
            if ((m_nTipFlags & 0x01) != 0
                || (!bOwnerBlocked && ::GetCursorPos(&pt) && ::PtInRect(&m_rcTarget, pt)))
                return 0;
            Hide();
            return 0;
        }
        case ID_TIMER_TIP: {
            // The key states are polled because clicks and keys go to other windows and not to the
            // tip. The high bit means that the button is down now, so a short click between two
            // polls can pass unnoticed.
            const bool bButton = (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0
                || (::GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0 || (::GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0;
            if (bButton || (::GetAsyncKeyState(VK_MENU) & 0x8000) != 0)
                Hide();
            return 0;
        }
        default:
            break;
        }
        break;
    // Comes when the application gains activation as well as when it loses it; both hide the tip.
    case WM_ACTIVATEAPP:
        Hide();
        break;
    case WM_MOUSEACTIVATE:
        // A click on the tip must not take the activation away from the window being used.
        return MA_NOACTIVATE;
    default:
        break;
    }
    return CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
}

// ---- key tips ----------------------------------------------------------------------------------

CExtPopupKeyTipWnd::CExtPopupKeyTipWnd()
{
    // Flag 0x01 sends Show down its immediate path. A shadow size of 0 rules out any shadow, and
    // kind 6 is a rectangle without an icon.
    m_nLayeredFlags |= 0x01;
    m_nShadowSize = 0;
    m_nTipKind = 6;
}

// Shows the label centred on the point, which m_ptExplicit passes to Show.
bool CExtPopupKeyTipWnd::ShowAt(CWnd* pWndOwner, int x, int y, LPCTSTR strText, bool bEnabled, HDWP* pDefer)
{
    // The old text and alpha are kept before they are overwritten, to tell below whether the label
    // has changed.
    const CString strOld = m_sText;
    const BYTE nOldAlpha = m_nAlpha;
    SetText(strText);
    m_ptExplicit = POINT{x, y};
    // A rectangle of 2 by 2 round the point, 49 to 51 for x 50, gives Show a target by which it
    // recognises the same place.
    const RECT rcTarget = {x - 1, y - 1, x + 1, y + 1};
    m_nLayeredFlags |= 0x02;
    // The label of a disabled command is drawn about half transparent.
    m_nAlpha = bEnabled ? 255 : 128;
    // At the same point the show would leave the label as it is: one that the keys typed
    // meanwhile hid, or one that shows other keys or another state now, is shown anew.
    if (m_hWnd != nullptr
        && (!::IsWindowVisible(m_hWnd) || strOld != m_sText || nOldAlpha != m_nAlpha))
        Hide();
    return Show(pWndOwner, rcTarget, true, pDefer);
}

// ---- screen tips -------------------------------------------------------------------------------

CExtPopupScreenTipWnd::CExtPopupScreenTipWnd()
{
    // Longer than the base delays of 20 and 500 ms, so screen tips are slower to appear.
    m_nPeriodDelayShowQuick = 500;
    m_nPeriodDelayShowNormal = 900;
    // With no margins the window is as large as the measured content, plus a painted shadow if
    // there is one.
    m_sizeTextMargin = SIZE{0, 0};
    m_nTipKind = 6;
    m_nAnimationKind = 0;
}

// Keeps a copy and adds the accelerator to that, leaving the caller's content as it was. A caption
// "Save" with "Ctrl+S" becomes "Save (Ctrl+S)"; without a caption the addition goes to the
// secondary text.
void CExtPopupScreenTipWnd::SetContent(const CExtCustomizeCmdScreenTip& content, LPCTSTR strAccelText)
{
    m_content = content;
    if (strAccelText == nullptr || *strAccelText == '\0')
        return;
    CString sAccel;
    sAccel.Format(" (%s)", strAccelText);
    if (*m_content.CaptionMainGet() != '\0')
        m_content.CaptionMainSet(CString(m_content.CaptionMainGet()) + sAccel);
    else
        m_content.TextSecondarySet(CString(m_content.TextSecondaryGet()) + sAccel);
}

SIZE CExtPopupScreenTipWnd::MeasureTipBody(HDC hDC)
{
    // Empty content falls back to the plain text. PaintTipBody makes the same test, and the two
    // must agree, or the window would be sized for one body and painted with the other.
    if (m_content.IsEmpty())
        return MeasureText(hDC);
    CDC* pDC = CDC::FromHandle(hDC);
    return m_content.Measure(*pDC, TipPM(), this);
}

bool CExtPopupScreenTipWnd::PaintTipBody(CDC& dc, const RECT& rc, bool bBalloon)
{
    (void)bBalloon;
    // False lets PaintContent draw the standard background and text.
    if (m_content.IsEmpty())
        return false;
    m_content.Paint(dc, rc, TipPM(), this);
    return true;
}
