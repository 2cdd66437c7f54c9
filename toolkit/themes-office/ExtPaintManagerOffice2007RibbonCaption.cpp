// The Office 2007 look on the ribbon's caption side: the quick access buttons and their bar in
// the caption, the window title the ribbon draws there, the tabs and tab strip on glass, the
// file (application) button with its layout, face and regions, the file menu's footer buttons,
// the customise button of the quick access bar and the ellipsis button of bars.
#include "ExtPaintManagerOffice.h"

#include "ExtCmdIcon.h"
#include "ExtMemoryDC.h"
#include "ExtPaintData.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintRibbonCaption.h"
#include "ExtPaintRibbonPaintQuery.h"
#include "ExtPaintShared.h"

#include <algorithm>

namespace {

// A null button gives a null bar, since dynamic_cast passes null through. Callers can therefore
// hand over an LPARAM turned pointer without testing it for zero first.
CWnd* RcBarOfButton(CObject* pButton)
{
    const CExtPmBarButtonQuery* pQuery = dynamic_cast<const CExtPmBarButtonQuery*>(pButton);
    return pQuery != nullptr ? pQuery->PmGetBar() : nullptr;
}

// The object as a ribbon bar window with the bar's queries; null for anything else.
CWnd* RcAsRibbonBar(CObject* pObject)
{
    // A non-null result carries two promises: the window is of the ribbon bar class and it answers
    // CExtPmRibbonBarQuery. PaintRibbonFileButton and PaintRibbonTabBackground rely on this and
    // use that query without a null test of their own.
    CWnd* pWnd = dynamic_cast<CWnd*>(pObject);
    if (pWnd == nullptr || !ExtIsKindOfClassName(pWnd, "CExtRibbonBar")
        || dynamic_cast<CExtPmRibbonBarQuery*>(pWnd) == nullptr)
        return nullptr;
    return pWnd;
}

// Null when the bar is null or doesn't offer the caption queries, so the result needs a test
// unless an earlier check such as RcIsQuickAccessAbove has already proved it.
CExtPmRibbonCaptionQuery* RcCaptionOf(CWnd* pBar)
{
    return dynamic_cast<CExtPmRibbonCaptionQuery*>(pBar);
}

// The ribbon is drawn in its frame's caption: the bar has a frame bridge and the bridge says
// the ribbon skins the frame.
bool RcIsRibbonInCaption(CWnd* pBar)
{
    // Both query interfaces must be present. A window that lacks either one counts as a ribbon
    // outside the caption, which is also the answer for null.
    CExtPmRibbonBarQuery* pQuery = dynamic_cast<CExtPmRibbonBarQuery*>(pBar);
    CExtPmRibbonCaptionQuery* pCaption = RcCaptionOf(pBar);
    return pQuery != nullptr && pCaption != nullptr && pQuery->PmHasNcFrameImpl()
        && pCaption->PmIsFrameSkinnedByRibbon();
}

// The quick access bar stands above the ribbon, as the bar says.
bool RcIsQuickAccessAbove(CWnd* pBar)
{
    CExtPmRibbonCaptionQuery* pCaption = RcCaptionOf(pBar);
    return pCaption != nullptr && pCaption->PmIsQuickAccessAbove();
}

// Looks at the direct parent and no further. Where the bar may sit deeper in the frame, the code
// climbs with RcTopFrameOf and tests that window instead.
bool RcIsParentMaximized(CWnd* pWnd)
{
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    HWND hParent = hWnd != nullptr ? ::GetParent(hWnd) : nullptr;
    return hParent != nullptr && ::IsZoomed(hParent) != FALSE;
}

// Climbs while the window has the child style and stops at the first one without it. A window that
// is not a child is its own answer, and null comes back for null or for a child whose parent can't
// be found.
HWND RcTopFrameOf(HWND hWnd)
{
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

// Reads the layout style of the window, not of a device context. The two can differ while painting
// into a buffer, so PaintRibbonFileButton asks the device context with GetLayout instead.
bool RcHasRtlLayout(HWND hWnd)
{
    return hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

// The common gate before drawing: a live device context, a rectangle with an area, and some part
// of it inside the clipping region. Painters leave early when it fails, which saves the blending
// work.
bool RcIsUsable(CDC& dc, const RECT& rc)
{
    return dc.GetSafeHdc() != nullptr && !::IsRectEmpty(&rc) && dc.RectVisible(&rc);
}

// The width is that of the font selected in the device context at the time of the call, so the
// caller must select its font first. Empty text is 0 wide.
int RcTextWidth(HDC hDC, const CString& strText)
{
    if (strText.IsEmpty())
        return 0;
    RECT rc = { 0, 0, 0, 0 };
    ::DrawTextA(hDC, strText, strText.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE);
    return rc.right - rc.left;
}

// Row nRow of a strip of cells nCellHeight high.
RECT RcCellRect(const CExtBitmap& bmp, int nRow, int nCellHeight)
{
    // With cells 22 high, row 2 is the band from y 44 to y 66 over the full width of the strip.
    const SIZE size = bmp.GetSize();
    return RECT{ 0, nRow * nCellHeight, size.cx, (nRow + 1) * nCellHeight };
}

// Guards RcCellRect against reading past the strip. A strip 66 high with cells of 22 has rows 0 to
// 2: row 2 ends at 66 and passes, row 3 would end at 88 and fails. A negative row fails too, which
// callers use to mean that nothing is drawn.
bool RcHasCell(const CExtBitmap& bmp, int nRow, int nCellHeight)
{
    return !bmp.IsEmpty() && nRow >= 0 && nCellHeight > 0
        && (nRow + 1) * nCellHeight <= bmp.GetSize().cy;
}

// A blend with the bitmap's flag that keeps per-pixel alpha also on right-to-left device
// contexts, set only for this call.
bool RcBlendMirrorSafe(CExtBitmap& bmp, HDC hDC, const RECT& rcDst, const RECT& rcSrc,
                     const RECT& rcMargins, bool bMirrorFlag, bool bHalftone = true)
{
    // The skin bitmaps passed in are mostly members shared by later paints, so the flags are saved
    // here and put back after the blend. A flag left set would change how the next caller's blend
    // behaves.
    const DWORD dwFlags = bmp.GetDibFlags();
    if (bMirrorFlag)
        bmp.SetDibFlags(dwFlags | __EXT_DIB_FLAG_MIRRORED_TARGET);
    const bool bDone = bmp.AlphaBlendSkinned(hDC, rcDst, rcSrc, rcMargins, CExtBitmap::__EDM_STRETCH,
                                             true, bHalftone, 0xFF);
    if (bMirrorFlag)
        bmp.SetDibFlags(dwFlags);
    return bDone;
}

// A copy of one cell of a strip.
bool RcCopyCell(const CExtBitmap& bmp, const RECT& rcCell, CExtBitmap& bmpCell)
{
    // Works pixel by pixel so that the cell can be scaled alone. Scaling the whole strip would let
    // the filter mix pixels of the neighbouring states into the edges of this one.
    const int cx = rcCell.right - rcCell.left, cy = rcCell.bottom - rcCell.top;
    if (cx <= 0 || cy <= 0 || !bmpCell.CreateFilled(RGB(0, 0, 0), SIZE{ cx, cy }, 0))
        return false;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            RGBQUAD q = {};
            if (bmp.GetPixel(rcCell.left + x, rcCell.top + y, &q))
                bmpCell.SetPixel(x, y, &q);
        }
    // The channel values were copied as they stand, so the copy must also say whether they are
    // already multiplied by alpha. Otherwise the later blend would treat the colours the wrong
    // way.
    bmpCell.SetPremultipliedFlag(bmp.IsPremultiplied());
    // The pixels were written one at a time, so the bitmap is told of the change before anything
    // scales or blends it.
    bmpCell.OnContentChanged();
    return true;
}

// The state of a button drawn from its rectangle and state (the quick access customise
// button, the ellipsis button).
struct RcElementState
{
    RECT rc = { 0, 0, 0, 0 };
    bool bHover = false, bPressed = false, bEnabled = true, bTracked = false;
};

// Returns false and leaves the state untouched when the object has no button queries. Callers then
// either skip the drawing or hand the button to the base class.
bool RcReadElementState(CObject* pObject, RcElementState& state)
{
    const CExtPmButtonQuery* pButton = dynamic_cast<CExtPmButtonQuery*>(pObject);
    if (pButton == nullptr)
        return false;
    state.rc = pButton->PmGetRect();
    state.bHover = pButton->PmIsHover();
    state.bPressed = pButton->PmIsPressed();
    state.bEnabled = pButton->PmIsEnabled();
    // An object that knows whether its own menu is open is asked first. The bar's menu tracking
    // state is the second choice, and an object with neither query stays untracked.
    if (const CExtPmRibbonMenuStateQuery* pMenu = dynamic_cast<CExtPmRibbonMenuStateQuery*>(pObject))
        state.bTracked = pMenu->PmIsMenuOpen();
    else if (const CExtPmBarButtonQuery* pBarButton = dynamic_cast<CExtPmBarButtonQuery*>(pObject))
        state.bTracked = pBarButton->PmIsBarMenuTrackingButton();
    return true;
}

// The skin is told by the type of the paint manager, so a class derived from the first release
// counts as that release as well.
bool RcIsR1(const CExtPaintManager* pPM)
{
    return dynamic_cast<const CExtPaintManagerOffice2007_R1*>(pPM) != nullptr;
}

// The three colour variants are tested one by one, and classes derived from any of them match too.
// A new colour variant that doesn't derive from one of these must be added here, or it gets the
// offsets and images of the other looks.
bool RcIsR3(const CExtPaintManager* pPM)
{
    return dynamic_cast<const CExtPaintManagerOffice2007_R3_LunaBlue*>(pPM) != nullptr
        || dynamic_cast<const CExtPaintManagerOffice2007_R3_Obsidian*>(pPM) != nullptr
        || dynamic_cast<const CExtPaintManagerOffice2007_R3_Silver*>(pPM) != nullptr;
}

bool RcIsOffice2010Family(const CExtPaintManager* pPM)
{
    return dynamic_cast<const CExtPaintManagerOffice2010_Impl*>(pPM) != nullptr;
}

} // namespace

// ---- regions -------------------------------------------------------------------------------

CExtPaintManagerOffice2007_Impl::RIBBON_FILE_REGIONS::~RIBBON_FILE_REGIONS()
{
    // The cached regions belong to this structure. The getters hand out copies made by
    // RcCopyRegion, so deleting these handles doesn't touch a region that a window has already
    // received.
    if (m_hShape != nullptr)
        ::DeleteObject(m_hShape);
    for (HRGN hRgn : m_arrHot)
        if (hRgn != nullptr)
            ::DeleteObject(hRgn);
}

namespace {

// The shape bitmap without its pixels of the key colour (mirrored for a right-to-left
// window); null for an empty bitmap.
HRGN RcShapeRegion(const CExtBitmap& bmp, COLORREF clrKey, bool bMirror)
{
    if (bmp.IsEmpty())
        return nullptr;
    // The new region belongs to the caller; here it goes into the cache, whose destructor deletes
    // it.
    return bmp.CreateRegionFromColorRange(bMirror, clrKey);
}

// A copy the caller owns.
HRGN RcCopyRegion(HRGN hRgn)
{
    if (hRgn == nullptr)
        return nullptr;
    // CombineRgn writes into a region that must already exist, so an empty one is created first
    // and then overwritten. A copy is needed because SetWindowRgn takes over the handle it is
    // given, and the cached one has to survive that.
    HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(hCopy, hRgn, nullptr, RGN_COPY);
    return hCopy;
}

} // namespace

// The region is built from the shape bitmap on the first request and kept. The caller gets a copy
// to own, or null when there is no shape.
HRGN CExtPaintManagerOffice2007_Impl::GetRibbonFileButtonRegion(CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetRibbonFileButtonRegion(pWnd, lParam);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // A maximised window gets no region. The test comes before the cache, so a request made while
    // maximised neither builds the shape nor discards it.
    if (hWnd != nullptr && ::IsZoomed(hWnd))
        return nullptr;
    // A separate flag marks the work as done, because null is a valid result for an empty bitmap.
    // Testing the handle instead would repeat the attempt at each call.
    if (!m_ribbonFileRegions.m_bShapeMade) {
        // Magenta pixels are left out of this region, while the hot region below leaves out the
        // green ones of the same bitmap. That is how one image describes two outlines.
        m_ribbonFileRegions.m_hShape = RcShapeRegion(m_bmpRibbonFileButtonShape, RGB(255, 0, 255), false);
        m_ribbonFileRegions.m_bShapeMade = true;
    }
    return RcCopyRegion(m_ribbonFileRegions.m_hShape);
}

// Each layout direction has its hot region of its own: the first window to ask must not fix
// the mirrored (or the unmirrored) region for windows of the other direction.
HRGN CExtPaintManagerOffice2007_Impl::GetRibbonFileButtonHotRegion(CWnd* pWnd, LPARAM lParam)
{
    // Unlike the shape region, this one is also given for a maximised window.
    if (IsHighContrastMode())
        return CExtPaintManager::GetRibbonFileButtonHotRegion(pWnd, lParam);
    // Slot 1 is right to left and slot 0 is left to right. A null window or one without a handle
    // uses slot 0.
    const int nDirection = RcHasRtlLayout(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr) ? 1 : 0;
    if (!m_ribbonFileRegions.m_arrHotMade[nDirection]) {
        // The mirror argument and the slot come from the same direction value, so a slot can't be
        // filled with the region of the other direction.
        m_ribbonFileRegions.m_arrHot[nDirection] =
            RcShapeRegion(m_bmpRibbonFileButtonShape, RGB(0, 255, 0), nDirection == 1);
        m_ribbonFileRegions.m_arrHotMade[nDirection] = true;
    }
    return RcCopyRegion(m_ribbonFileRegions.m_arrHot[nDirection]);
}

// ---- small answers ---------------------------------------------------------------------------

int CExtPaintManagerOffice2007_Impl::GetRibbonContextTabHeight(LPARAM lParam1, LPARAM lParam2,
                                                               LPARAM lParam3)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetRibbonContextTabHeight(lParam1, lParam2, lParam3);
    // The first parameter works as a switch. PaintRibbonFrameCaption passes 1 in the caption and 0
    // outside it, and takes the result off the right end of the quick access background, so
    // outside the caption nothing is taken off.
    return lParam1 != 0 ? m_nRibbonSlot254Value : 0;
}

bool CExtPaintManagerOffice2007_Impl::IsRibbonContextualTabFramed(CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::IsRibbonContextualTabFramed(pHelperSrc, lParam);
    // One flag of the skin answers for the whole ribbon; the object passed in plays no part
    // outside high contrast.
    return m_bRibbonFlag;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetRibbonTabTextColor(CObject* pTab, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetRibbonTabTextColor(pTab, lParam);
    // The value -1 means that no colour is given, as it does in the PaintTabItem calls of this
    // code. It must not be used as a real colour.
    return COLORREF(-1);
}

// Despite the name, PaintRibbonFileMenu reads this value as DrawText format bits for the window
// title. Changing it therefore moves or realigns the title, not just the height of a menu row.
int CExtPaintManagerOffice2007_Impl::GetRibbonFileMenuItemHeight(LPARAM lParam1, LPARAM lParam2)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetRibbonFileMenuItemHeight(lParam1, lParam2);
    return m_nRibbonPageButtonExtent;
}

bool CExtPaintManagerOffice2007_Impl::IsRibbonCaptionIntegrationOn()
{
    if (IsHighContrastMode())
        return CExtPaintManager::IsRibbonCaptionIntegrationOn();
    // Bit 0 alone decides: a value of 3 means on, a value of 2 means off. Other bits in the field
    // don't disturb the answer.
    return (m_nRibbonCaptionIntegration & 0x01) != 0;
}

int CExtPaintManagerOffice2007_Impl::GetRibbonQuickAccessBarOffset(CObject* pRibbonBar, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetRibbonQuickAccessBarOffset(pRibbonBar, lParam);
    // With caption integration off the offset is 0. The second argument of ScaleForDpi picks the
    // axis: in this code 0 goes with widths and 1 with heights.
    return IsRibbonCaptionIntegrationOn() ? ScaleForDpi(m_nRibbonQuickAccessOffset, 1) : 0;
}

// Moves the button without changing its size. All the conditions must hold together: desktop
// composition, integration on, the ribbon in the caption and the quick access bar above it.
// Otherwise the rectangle comes back as it went in.
void CExtPaintManagerOffice2007_Impl::AdjustRibbonQuickAccessButtonRect(CObject* pButton,
                                                                        RECT& rcButton,
                                                                        LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::AdjustRibbonQuickAccessButtonRect(pButton, rcButton, lParam);
        return;
    }
    CWnd* pBar = RcAsRibbonBar(RcBarOfButton(pButton));
    if (pBar == nullptr || !g_PaintManagerHolder.m_DWM.IsCompositionEnabled()
        || !IsRibbonCaptionIntegrationOn() || !RcIsRibbonInCaption(pBar) || !RcIsQuickAccessAbove(pBar))
        return;
    ::OffsetRect(&rcButton, 0, RcIsParentMaximized(pBar) ? 3 : 2);
}

// Lowers the title by 3 pixels when the frame is maximised and the ribbon is not in the caption.
// With the ribbon in the caption the rectangle is left as it is.
void CExtPaintManagerOffice2007_Impl::AdjustRibbonCaptionTextRect(RECT& rc, CObject* pRibbonBar,
                                                                  LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::AdjustRibbonCaptionTextRect(rc, pRibbonBar, lParam);
        return;
    }
    // A plain window is enough here. One without the ribbon queries counts as not in the caption,
    // so it still gets the shift when its frame is maximised.
    CWnd* pBar = dynamic_cast<CWnd*>(pRibbonBar);
    if (pBar == nullptr || RcIsRibbonInCaption(pBar))
        return;
    HWND hFrame = RcTopFrameOf(pBar->GetSafeHwnd());
    if (hFrame != nullptr && ::IsZoomed(hFrame))
        ::OffsetRect(&rc, 0, 3);
}

// The first release leaves the answer to the base class, and the later looks show the launcher
// without asking the button.
bool CExtPaintManagerOffice2007_Impl::IsRibbonDialogLauncherVisible(CObject* pLauncherButton,
                                                                    LPARAM lParam)
{
    if (IsHighContrastMode() || RcIsR1(this))
        return CExtPaintManager::IsRibbonDialogLauncherVisible(pLauncherButton, lParam);
    return true;
}

// ---- the quick access bar's customise button ------------------------------------------------

void CExtPaintManagerOffice2007_Impl::GetRibbonQuickAccessExpandButtonPadding(SIZE& size,
                                                                              LPARAM lParam1,
                                                                              LPARAM lParam2)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::GetRibbonQuickAccessExpandButtonPadding(size, lParam1, lParam2);
        return;
    }
    // Cleared before the early returns, so the caller always gets a defined size and zero means no
    // padding.
    size = SIZE{ 0, 0 };
    // The button travels as a pointer inside the first LPARAM; the measuring and painting code
    // below pass it that way.
    CWnd* pBar = RcAsRibbonBar(RcBarOfButton(reinterpret_cast<CObject*>(lParam1)));
    // This test also proves that the bar has the caption queries, which is why the next step can
    // use RcCaptionOf without a null test. Keep the two in this order.
    if (pBar == nullptr || !RcIsQuickAccessAbove(pBar))
        return;
    int nExtra = 0;
    // The offset returned by the call decides; the extra height it writes is needed for the call
    // but not used here.
    if (RcCaptionOf(pBar)->PmGetCaptionAreaOffset(nExtra) <= 0 || !IsRibbonCaptionIntegrationOn())
        return;
    size.cx = ScaleForDpi(m_sizeRibbonCustomizeOffset.cx, 0);
    size.cy = ScaleForDpi(m_sizeRibbonCustomizeOffset.cy, 1);
}

// The size is one skin cell, scaled for the screen, plus the padding. With a cell of 10 by 20 that
// scaling leaves alone and a padding of 2 by 3, the button becomes 12 by 23.
bool CExtPaintManagerOffice2007_Impl::MeasureRibbonQuickAccessExpandButton(CObject* pHelperSrc,
                                                                           CObject* pExpandButton,
                                                                           LPARAM lParam)
{
    // Entry 0 of these metrics is the height of a cell, and entries 2, 3 and 4 are the row numbers
    // used when painting. The cell width is that of the whole strip, since the states are stacked
    // vertically.
    const int nCell = m_arrRibbonPageButtonMetrics[0];
    if (IsHighContrastMode() || m_bmpRibbonPageButton.IsEmpty() || nCell <= 0)
        return CExtPaintManager::MeasureRibbonQuickAccessExpandButton(pHelperSrc, pExpandButton,
                                                                      lParam);
    CExtPmButtonQuery* pButton = dynamic_cast<CExtPmButtonQuery*>(pExpandButton);
    // True means that the request is dealt with, so an object that isn't a button keeps its size
    // and the base class isn't asked to measure it.
    if (pButton == nullptr)
        return true;
    SIZE sizeOffset = { 0, 0 };
    GetRibbonQuickAccessExpandButtonPadding(sizeOffset, reinterpret_cast<LPARAM>(pExpandButton),
                                            lParam);
    pButton->PmSetSize(SIZE{ ScaleForDpi(m_bmpRibbonPageButton.GetSize().cx, 0) + sizeOffset.cx,
                             ScaleForDpi(nCell, 1) + sizeOffset.cy });
    return true;
}

// Uses the same skin test as the measuring method, so both fall back to the base class together.
// If they differed, a button could be measured for one look and painted in the other.
bool CExtPaintManagerOffice2007_Impl::PaintRibbonQuickAccessExpandButton(CDC& dc,
                                                                         CObject* pExpandButton,
                                                                         LPARAM lParam)
{
    const int nCell = m_arrRibbonPageButtonMetrics[0];
    if (IsHighContrastMode() || m_bmpRibbonPageButton.IsEmpty() || nCell <= 0)
        return CExtPaintManager::PaintRibbonQuickAccessExpandButton(dc, pExpandButton, lParam);
    RcElementState state;
    if (!RcReadElementState(pExpandButton, state))
        return true;
    SIZE sizeOffset = { 0, 0 };
    GetRibbonQuickAccessExpandButtonPadding(sizeOffset, reinterpret_cast<LPARAM>(pExpandButton),
                                            lParam);
    // The face is moved by the padding that the measuring method added, so both must get it from
    // the same call with the same button.
    RECT rc = state.rc;
    ::OffsetRect(&rc, sizeOffset.cx, sizeOffset.cy);
    if (!RcIsUsable(dc, rc))
        return true;
    // Rows: normal, hovered or tracked, pressed. The button has no disabled look of its own.
    int nRow = m_arrRibbonPageButtonMetrics[2];
    // Pressed is tested first, because a pressed button is normally hovered or tracked as well and
    // would otherwise show the hover row.
    if (state.bPressed)
        nRow = m_arrRibbonPageButtonMetrics[4];
    else if (state.bTracked || state.bHover)
        nRow = m_arrRibbonPageButtonMetrics[3];
    // A row number that the strip doesn't have draws nothing, yet the method still reports true,
    // so the base class doesn't paint over it.
    if (RcHasCell(m_bmpRibbonPageButton, nRow, nCell))
        m_bmpRibbonPageButton.AlphaBlendSkinned(dc.GetSafeHdc(), rc,
                                                RcCellRect(m_bmpRibbonPageButton, nRow, nCell),
                                                m_rcRibbonPageButtonMargins,
                                                CExtBitmap::__EDM_STRETCH, true, true, 0xFF);
    return true;
}

// ---- the ellipsis button of bars --------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::GetBarEllipsisButtonSize(SIZE& size, CObject* pButton,
                                                               LPARAM lParam)
{
    // Entry 0 is the cell height; a missing skin or a height below 1 leaves the size to the base
    // class.
    const int nCell = m_arrRibbonCaptionMetrics[0];
    if (IsHighContrastMode() || m_bmpRibbonCaptionButton.IsEmpty() || nCell < 1) {
        CExtPaintManager::GetBarEllipsisButtonSize(size, pButton, lParam);
        return;
    }
    size.cx = ScaleForDpi(m_bmpRibbonCaptionButton.GetSize().cx, 0);
    size.cy = ScaleForDpi(nCell, 1);
}

void CExtPaintManagerOffice2007_Impl::PaintBarEllipsisButton(CDC& dc, CObject* pButton,
                                                             LPARAM lParam)
{
    const int nCell = m_arrRibbonCaptionMetrics[0];
    bool bSkinned = !IsHighContrastMode() && !m_bmpRibbonCaptionButton.IsEmpty() && nCell >= 1;
    // All four row numbers must be set before the skin is used. One negative entry sends every
    // state of the button to the base class, so the look can't change between two styles as the
    // mouse moves.
    for (int i = 1; i < 5 && bSkinned; ++i)
        bSkinned = m_arrRibbonCaptionMetrics[i] >= 0;
    RcElementState state;
    // The state is read only once the skin is known to be usable. A failed read goes to the base
    // class too, unlike the customise button above, which then paints nothing.
    if (!bSkinned || !RcReadElementState(pButton, state)) {
        CExtPaintManager::PaintBarEllipsisButton(dc, pButton, lParam);
        return;
    }
    if (!RcIsUsable(dc, state.rc))
        return;
    // Rows: disabled, normal, hot, pressed.
    const int nRow = !state.bEnabled ? m_arrRibbonCaptionMetrics[1]
                   : state.bPressed  ? m_arrRibbonCaptionMetrics[4]
                   : state.bHover    ? m_arrRibbonCaptionMetrics[3]
                                     : m_arrRibbonCaptionMetrics[2];
    // Tracking has no part in the choice of row: a button whose menu is being tracked shows the
    // normal face unless it is also hovered or pressed.
    if (RcHasCell(m_bmpRibbonCaptionButton, nRow, nCell))
        m_bmpRibbonCaptionButton.AlphaBlendSkinned(dc.GetSafeHdc(), state.rc,
                                                   RcCellRect(m_bmpRibbonCaptionButton, nRow, nCell),
                                                   m_rcRibbonCaptionMargins,
                                                   CExtBitmap::__EDM_STRETCH, true, true, 0xFF);
}

// ---- the file menu's footer buttons -----------------------------------------------------------

int CExtPaintManagerOffice2007_Impl::PaintRibbonFileMenuItem(CObject* pRecord, CExtCmdIcon* pIcon,
                                                             LPCTSTR strText, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintRibbonFileMenuItem(pRecord, pIcon, strText, lParam);
    // The record serves two passes. Without a device context the method measures and returns the
    // width; with one it paints and returns 0. Any other kind of record also gives 0.
    CExtPmRibbonFileMenuButtonData* pData = dynamic_cast<CExtPmRibbonFileMenuButtonData*>(pRecord);
    if (pData == nullptr)
        return 0;
    // Set in both passes, before the code knows which of them this is.
    pData->m_nFlags |= 0x04;
    const CString sText(strText != nullptr ? strText : "");
    // An icon object without an image counts as no icon, so neither its width nor the gap beside
    // it is reserved.
    const bool bIcon = pIcon != nullptr && !pIcon->IsEmpty();
    const SIZE sizeIcon = bIcon ? pIcon->GetSize() : SIZE{ 0, 0 };
    HFONT hFont = m_arrTextFonts[0];

    if (pData->m_pDC == nullptr) {
        // Measuring: the text in the ribbon font, the icon, 20 pixels of room and 3 beside
        // an icon.
        CWindowDC dcDesktop(nullptr);
        HDC hDC = dcDesktop.GetSafeHdc();
        // The font must be in the device context before the text is measured, and the old one goes
        // back before that context is released at the end of the block.
        HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        const int cxText = RcTextWidth(hDC, sText);
        if (hOld != nullptr)
            ::SelectObject(hDC, hOld);
        // Text 60 wide with an icon 16 wide gives 60 + 16 + 20 + 3 = 99, and without the icon 80.
        // The 20 matches the 10 pixels that painting leaves at each side and the 3 its gap after
        // the icon, so both places must change together.
        pData->m_nWidth = cxText + sizeIcon.cx + 20 + (bIcon ? 3 : 0);
        return pData->m_nWidth;
    }

    CDC& dc = *pData->m_pDC;
    const RECT rc = pData->m_rcButton;
    if (!RcIsUsable(dc, rc))
        return 0;
    HDC hDC = dc.GetSafeHdc();
    const bool bHot = (pData->m_nFlags & 0x01) != 0, bPressed = (pData->m_nFlags & 0x02) != 0;
    // Pressed wins over hot when both flags are set.
    const int nCode = bPressed ? 2 : bHot ? 1 : 0;
    // The skin's table turns the state code into a row of the strip, so the order of the rows may
    // differ from the order of the codes.
    const int nRow = m_arrRibbonStateTables[0][nCode];
    CExtBitmapCache& bmpSkin = m_arrBmpRibbonButtons[0];
    // The cells are 22 high, with 3 pixels at each edge kept apart from the stretched middle. If
    // the row is missing the face is skipped, but the icon and text are still drawn.
    if (RcHasCell(bmpSkin, nRow, 22))
        bmpSkin.AlphaBlendSkinned(hDC, rc, RcCellRect(bmpSkin, nRow, 22), RECT{ 3, 3, 3, 3 },
                                  CExtBitmap::__EDM_STRETCH, true, false, 0xFF);

    // The content: the icon at the left, the text 3 pixels after it.
    RECT rcContent = { rc.left + 10, rc.top, rc.right - 10, rc.bottom };
    int x = rcContent.left;
    if (bIcon) {
        // Centres the icon in the height: 16 pixels in a button 24 high start 4 below the top. The
        // image keeps its own size and isn't scaled to fit.
        const int y = rcContent.top + (rcContent.bottom - rcContent.top - sizeIcon.cy) / 2;
        pIcon->PaintAt(this, hDC, x, y, sizeIcon.cx, sizeIcon.cy,
                       bPressed ? CExtCmdIcon::__PAINT_PRESSED
                       : bHot   ? CExtCmdIcon::__PAINT_HOVER
                                : CExtCmdIcon::__PAINT_NORMAL);
        x += sizeIcon.cx + 3;
    }
    // When the icon has used up the room there is no text, which also avoids passing on a
    // rectangle with no width.
    if (!sText.IsEmpty() && x < rcContent.right) {
        HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        // The text is drawn with no vertical centring flag, so its height is measured here and the
        // rectangle is placed in the middle by hand.
        RECT rcMeasure = { 0, 0, 0, 0 };
        ::DrawTextA(hDC, sText, sText.GetLength(), &rcMeasure, DT_CALCRECT | DT_SINGLELINE);
        const int cyText = rcMeasure.bottom - rcMeasure.top;
        const int yText = rcContent.top + (rcContent.bottom - rcContent.top - cyText) / 2;
        // The colour and the background mode are set on the caller's device context, so the old
        // values are kept and restored after the text.
        const COLORREF clrOld = ::SetTextColor(hDC, m_arrRibbonTextColors[1]);
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        PaintRibbonButtonText(dc, sText, RECT{ x, yText, rcContent.right, yText + cyText },
                              DT_SINGLELINE, false, nullptr, pData->m_pWnd, lParam);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOld);
        if (hOld != nullptr)
            ::SelectObject(hDC, hOld);
    }
    return 0;
}

// ---- the caption title ---------------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonFileMenu(CObject* pRecord)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::PaintRibbonFileMenu(pRecord);
        return;
    }
    // This method draws the window title, not a menu: the record holds the caption text and its
    // rectangle. A wrong record, no device context or an empty caption draws nothing.
    CExtPmRibbonCaptionTextData* pData = dynamic_cast<CExtPmRibbonCaptionTextData*>(pRecord);
    if (pData == nullptr || pData->m_pDC == nullptr || pData->m_strCaption == nullptr
        || pData->m_strCaption[0] == '\0')
        return;
    CDC& dc = *pData->m_pDC;
    HDC hDC = dc.GetSafeHdc();
    RECT rc = pData->m_rcCaption;
    if (hDC == nullptr || !dc.RectVisible(&rc))
        return;

    // Right to left (every skin but the first release) the rectangle is mirrored inside the
    // bar's client width, and left and right alignment change places.
    HWND hBar = pData->m_pBar != nullptr ? pData->m_pBar->GetSafeHwnd() : nullptr;
    const bool bRTL = RcHasRtlLayout(hBar);
    if (bRTL && !RcIsR1(this)) {
        RECT rcClient = { 0, 0, 0, 0 };
        ::GetClientRect(hBar, &rcClient);
        // In a client area 800 wide a rectangle from 100 to 300 becomes 500 to 700. The new left
        // edge waits in a local because the next line still needs the old one.
        const LONG nLeft = rcClient.right - (rc.right - rcClient.left);
        rc.right = rcClient.right - (rc.left - rcClient.left);
        rc.left = nLeft;
    }
    // The format comes from the skin. DT_CALCRECT is removed because it would make DrawText
    // measure the title and draw nothing.
    UINT nFormat = UINT(GetRibbonFileMenuItemHeight(reinterpret_cast<LPARAM>(pData->m_pBar),
                                                    pData->m_lParam))
                   & ~UINT(DT_CALCRECT);
    // Centred text looks the same from both sides and needs no swap. Left alignment has no bit of
    // its own, so a missing DT_RIGHT is read as left. The swap also applies to the first release,
    // whose rectangle is not mirrored.
    if (bRTL && (nFormat & DT_CENTER) == 0) {
        if ((nFormat & DT_RIGHT) != 0)
            nFormat &= ~UINT(DT_RIGHT);
        else
            nFormat |= DT_RIGHT;
    }

    // Head, marker and tail; the marker is shown only with a tail after it.
    const CString strText(pData->m_strCaption);
    // By default the whole text is the head. With the separator " - ", "Report - Editor" splits
    // into "Report", " - " and "Editor".
    CString strHead = strText, strMarker, strTail;
    if (pData->m_strSeparator != nullptr && pData->m_strSeparator[0] != '\0') {
        // The split is at the first place the separator occurs, so any later ones stay inside the
        // tail.
        const int nAt = strText.Find(pData->m_strSeparator);
        if (nAt >= 0) {
            const CString strSep(pData->m_strSeparator);
            strHead = strText.Left(nAt);
            strTail = strText.Mid(nAt + strSep.GetLength());
            // For "Report - " the tail is empty, so the marker stays empty too and the title
            // doesn't end in a dangling separator.
            if (!strTail.IsEmpty())
                strMarker = strSep;
        }
    }

    // Selected before the widths are taken, since RcTextWidth measures with the current font.
    // Without a caption font the one already in the device context is used.
    HGDIOBJ hOldFont = m_hFontCaption != nullptr ? ::SelectObject(hDC, m_hFontCaption) : nullptr;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::GetTextColor(hDC);
    // The ellipsis is removed from the shared format and added again only to the runs that may be
    // cut short.
    nFormat &= ~UINT(DT_END_ELLIPSIS);
    // A prefix character in a document name is text, not a mnemonic.
    nFormat |= DT_NOPREFIX;
    const int cxHead = RcTextWidth(hDC, strHead);
    const int cxMarker = RcTextWidth(hDC, strMarker);
    const int cxTail = RcTextWidth(hDC, strTail);
    // The runs are placed from these sums, so the font must not change between here and the
    // drawing.
    const int cxAll = cxHead + cxMarker + cxTail;
    const int cxRoom = rc.right - rc.left;
    const COLORREF clrTitle = m_arrRibbonTitleColors[0], clrHighlight = m_arrRibbonTitleColors[1];
    // Empty runs and rectangles with no width are skipped here, which lets the callers below pass
    // whatever the arithmetic gives.
    auto drawRun = [&](const CString& strRun, const RECT& rcRun, UINT nRunFormat, COLORREF clr) {
        if (strRun.IsEmpty() || rcRun.right <= rcRun.left)
            return;
        ::SetTextColor(hDC, clr);
        // DrawText takes a rectangle it may change, so it gets a copy and the caller's stays as it
        // was.
        RECT r = rcRun;
        ::DrawTextA(hDC, strRun, strRun.GetLength(), &r, nRunFormat);
    };
    // Everything fits. In a room of 400 with widths 100, 20 and 80, a centred title starts 100 in:
    // the head runs from 100 to 200, the marker to 220 and the tail from there. A title without a
    // tail goes to the other branch even when it fits.
    if (!strTail.IsEmpty() && cxAll <= cxRoom) {
        int x = rc.left;
        if ((nFormat & DT_RIGHT) != 0)
            x = rc.right - cxAll;
        else if ((nFormat & DT_CENTER) != 0)
            x = rc.left + (cxRoom - cxAll) / 2;
        // The alignment has already been turned into a start position, so the runs are drawn left
        // aligned. Aligning each again inside its own rectangle would shift it.
        const UINT nRunFormat = (nFormat & ~UINT(DT_CENTER | DT_RIGHT)) | DT_SINGLELINE;
        drawRun(strHead, RECT{ x, rc.top, x + cxHead, rc.bottom }, nRunFormat, clrTitle);
        x += cxHead;
        drawRun(strMarker, RECT{ x, rc.top, x + cxMarker, rc.bottom }, nRunFormat, clrTitle);
        x += cxMarker;
        // The tail may use all the room up to the right edge, so a small error in the measured
        // widths doesn't clip its last letter.
        drawRun(strTail, RECT{ x, rc.top, rc.right, rc.bottom }, nRunFormat | DT_END_ELLIPSIS,
                clrHighlight);
    } else {
        // The head alone, centred (with an ellipsis when it does not fit); the rest follows
        // while room is left.
        const UINT nHeadFormat = (nFormat & ~UINT(DT_RIGHT)) | DT_CENTER | DT_SINGLELINE
                                 | DT_END_ELLIPSIS | (bRTL ? UINT(DT_RTLREADING) : 0u);
        drawRun(strHead, rc, nHeadFormat, clrTitle);
        if (!strTail.IsEmpty()) {
            const UINT nRunFormat = (nFormat & ~UINT(DT_CENTER | DT_RIGHT)) | DT_SINGLELINE
                                    | DT_END_ELLIPSIS;
            // Finds the right end of the centred head. In a room of 400 a head of 300 starts at 50
            // and ends at 350, leaving 50 for the rest. A head of 500 fills the room, the position
            // reaches the right edge and nothing follows.
            int x = rc.left + std::max(0, (cxRoom - cxHead) / 2) + std::min(cxHead, cxRoom);
            if (x < rc.right) {
                drawRun(strMarker, RECT{ x, rc.top, rc.right, rc.bottom }, nRunFormat, clrTitle);
                x += cxMarker;
                // The marker may have used the last of the room, so this is tested again before
                // the tail is drawn.
                if (x < rc.right)
                    drawRun(strTail, RECT{ x, rc.top, rc.right, rc.bottom }, nRunFormat,
                            clrHighlight);
            }
        }
    }
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    // The font is restored only if one was selected, because a null handle must not be passed back
    // to SelectObject.
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

// ---- the file button ------------------------------------------------------------------------------

bool CExtPaintManagerOffice2007_Impl::LayoutRibbonFileButton(CDC& dc, LPARAM lParam1,
                                                             CObject* pFileButton, LPARAM lParam2)
{
    if (IsHighContrastMode())
        return CExtPaintManager::LayoutRibbonFileButton(dc, lParam1, pFileButton, lParam2);
    // False tells the caller that no layout was set. This is so for the first release, whose file
    // button is a flat text button, and for a skin without the button's image.
    if (RcIsR1(this) || m_bmpRibbonFileButton.IsEmpty() || m_nRibbonFileButtonStateHeight <= 0)
        return false;
    CExtPmRibbonFileButtonQuery* pFile = dynamic_cast<CExtPmRibbonFileButtonQuery*>(pFileButton);
    if (pFile == nullptr)
        return false;
    // The bar may be null here. The button then gets its size and stands at the top left corner.
    CWnd* pBar = RcAsRibbonBar(RcBarOfButton(pFileButton));
    CExtPmRibbonCaptionQuery* pCaption = RcCaptionOf(pBar);
    // The button stands at the top, below the caption area the bar covers when the bar's
    // caption integration is on while the ribbon does not skin the frame.
    int nTop = 0;
    // With the ribbon in the caption the top stays 0, and the offsets further down place the
    // button instead, so the two ways of placing it don't add up.
    if (pCaption != nullptr && pCaption->PmIsCaptionIntegrationOn() && !RcIsRibbonInCaption(pBar)) {
        int nExtra = 0;
        nTop = pCaption->PmGetCaptionAreaOffset(nExtra);
        nTop += nExtra;
    }
    // The size is one cell of the strip, scaled on each axis. The painting method compares it with
    // the unscaled cell to find out whether the image must be resampled.
    const int cx = ScaleForDpi(m_bmpRibbonFileButton.GetSize().cx, 0);
    const int cy = ScaleForDpi(m_nRibbonFileButtonStateHeight, 1);
    RECT rc = { 0, nTop, cx, nTop + cy };
    if (pBar != nullptr && RcIsRibbonInCaption(pBar)) {
        HWND hFrame = RcTopFrameOf(pBar->GetSafeHwnd());
        const bool bMaximized = hFrame != nullptr && ::IsZoomed(hFrame);
        // With both frame metrics at 8, a maximised frame moves the button by 2 and 8. The third
        // release then ends at -2 and 11, the other looks at 5 and 8. Not maximised, the shifts
        // are 0 and 3 for the third release and 3 and 6 for the others.
        if (bMaximized)
            ::OffsetRect(&rc, ::GetSystemMetrics(SM_CXFRAME) / 4, ::GetSystemMetrics(SM_CYFRAME));
        if (RcIsR3(this))
            ::OffsetRect(&rc, bMaximized ? -4 : 0, 3);
        else
            ::OffsetRect(&rc, 3, bMaximized ? 0 : 6);
    }
    // The size and the rectangle go to the button together and must agree, because painting later
    // uses the button's rectangle alone.
    pFile->PmSetFileButtonLayout(SIZE{ cx, cy }, rc);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintRibbonFileButton(CDC& dc, CObject* pRecord, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintRibbonFileButton(dc, pRecord, lParam);
    // The bar must be a real ribbon bar. That check is what allows the later uses of the bar query
    // without a null test.
    CWnd* pBar = RcAsRibbonBar(RcBarOfButton(pRecord));
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pRecord);
    const CExtPmBarButtonRectQuery* pRect = dynamic_cast<const CExtPmBarButtonRectQuery*>(pRecord);
    const int nCell = m_nRibbonFileButtonStateHeight;
    // False means that nothing was painted, so the caller can tell this apart from a finished
    // button.
    if (pBar == nullptr || pButton == nullptr || pRect == nullptr || m_bmpRibbonFileButton.IsEmpty()
        || nCell <= 0)
        return false;
    const RECT rc = pRect->PmGetButtonRect();
    if (!RcIsUsable(dc, rc))
        return false;
    HDC hDC = dc.GetSafeHdc();
    // Row and icon state.
    int nRow = 0, nIconState = CExtCmdIcon::__PAINT_NORMAL;
    // Sets both the row of the skin and the matching icon state, so the face and the icon can't
    // show different states.
    ExtRibbonFileButtonFaceState(pRecord, nRow, nIconState);
    CExtPmRibbonBarQuery* pBarQuery = dynamic_cast<CExtPmRibbonBarQuery*>(pBar);
    CExtPmRibbonFileButtonQuery* pFile = dynamic_cast<CExtPmRibbonFileButtonQuery*>(pRecord);
    const CString strText = pFile != nullptr ? pFile->PmGetFileButtonText() : CString();

    // The first release: a flat text button on its own two-row skin, shown only while hot,
    // tracked or pressed.
    if (CExtPaintManagerOffice2007_R1* pR1 = dynamic_cast<CExtPaintManagerOffice2007_R1*>(this)) {
        // The skin reaches 2 pixels past the button on the left and 1 on the right, and the text
        // rectangle below is derived from this wider one.
        const RECT rcSkin = { rc.left - 2, rc.top, rc.right + 1, rc.bottom };
        // Face row 2 uses flat row 1 and face row 1 uses flat row 0. Anything else becomes -1,
        // which RcHasCell refuses, so the button at rest shows its text with no face behind it.
        const int nFlatRow = nRow == 2 ? 1 : nRow == 1 ? 0 : -1;
        if (RcHasCell(pR1->m_bmpRibbonFileButtonFlat, nFlatRow, 22))
            pR1->m_bmpRibbonFileButtonFlat.AlphaBlendSkinned(
                hDC, rcSkin, RcCellRect(pR1->m_bmpRibbonFileButtonFlat, nFlatRow, 22),
                RECT{ 3, 3, 3, 3 }, CExtBitmap::__EDM_STRETCH, true, true, 0xFF);
        if (!strText.IsEmpty()) {
            // The font comes from the bar for this very button; if there is none, the text uses
            // the font already in the device context.
            HFONT hFont = pBarQuery->PmGetButtonFont(pRecord);
            HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
            const COLORREF clrOld = ::SetTextColor(hDC, m_arrRibbonTextColors[0]);
            const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
            PaintRibbonButtonText(dc, strText, RECT{ rcSkin.left, rcSkin.top, rcSkin.right - 3,
                                                     rcSkin.bottom },
                                  0x25, false, nullptr, pRecord, lParam);
            ::SetBkMode(hDC, nOldMode);
            ::SetTextColor(hDC, clrOld);
            if (hOld != nullptr)
                ::SelectObject(hDC, hOld);
        }
        return true;
    }
    // Reached by the looks with an image button. A row that the strip lacks ends the painting with
    // false before anything has been drawn.
    if (!RcHasCell(m_bmpRibbonFileButton, nRow, nCell))
        return false;
    const RECT rcCell = RcCellRect(m_bmpRibbonFileButton, nRow, nCell);

    // The family's text file button: the cell as a frame, the caption in white.
    if (RcIsOffice2010Family(this) && (pBarQuery->PmGetRibbonOptions() & 0x01) != 0) {
        // The same margins serve twice: they keep the frame's edges from being stretched, and they
        // hold the text inside that frame.
        const RECT rcMargins = { 5, 3, 5, 3 };
        m_bmpRibbonFileButton.AlphaBlendSkinned(hDC, rc, rcCell, rcMargins,
                                                CExtBitmap::__EDM_STRETCH, true, true, 0xFF);
        RECT rcText = { rc.left + rcMargins.left, rc.top + rcMargins.top,
                        rc.right - rcMargins.right, rc.bottom - rcMargins.bottom };
        HFONT hFont = pBarQuery->PmGetButtonFont(pRecord);
        HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        const COLORREF clrOld = ::SetTextColor(hDC, RGB(255, 255, 255));
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        const UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
        // Composited drawing keeps the alpha of the letters right on glass, where plain GDI text
        // can come out see-through. Older systems take the plain call.
        if (g_PaintManagerHolder.IsWinVistaOrLater()) {
            DTTOPTS opts = {};
            opts.dwSize = sizeof(opts);
            opts.dwFlags = DTT_TEXTCOLOR | DTT_COMPOSITED;
            // Themed text takes its colour from these options, while the plain call uses the one
            // set in the device context. The white must therefore be given in both places.
            opts.crText = RGB(255, 255, 255);
            ExtRichDrawText(0, 0, hDC, strText, -1, &rcText, nFormat, 0, pBar->GetSafeHwnd(),
                            L"WINDOW", 0, 0, 0, &opts);
        } else {
            ExtRichDrawText(0, 0, hDC, strText, -1, &rcText, nFormat);
        }
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOld);
        if (hOld != nullptr)
            ::SelectObject(hDC, hOld);
        return true;
    }

    // The round button: the cell, resampled when the button has another size, then the icon.
    const bool bMirrorCase = RcIsRibbonInCaption(pBar) && (::GetLayout(hDC) & LAYOUT_RTL) != 0;
    const SIZE sizeCell = { rcCell.right - rcCell.left, rcCell.bottom - rcCell.top };
    const SIZE sizeButton = { rc.right - rc.left, rc.bottom - rc.top };
    // The sizes differ, for example, after the layout was scaled for a higher resolution. The cell
    // is then copied out and scaled once with a smooth filter, and drawn at its final size.
    if (sizeCell.cx != sizeButton.cx || sizeCell.cy != sizeButton.cy) {
        CExtBitmap bmpCell;
        const double arrParams[1] = { 2.0 };
        // If the copy or the scaling fails the face is left out, but the icon is still painted and
        // the method still returns true.
        if (RcCopyCell(m_bmpRibbonFileButton, rcCell, bmpCell)
            && bmpCell.Scale(sizeButton.cx, sizeButton.cy,
                             CExtBitmap::Filter(CExtBitmap::Filter::Gaussian, arrParams, 1)))
            RcBlendMirrorSafe(bmpCell, hDC, rc, RECT{ 0, 0, sizeButton.cx, sizeButton.cy },
                            RECT{ 0, 0, 0, 0 }, bMirrorCase);
    } else {
        // At equal size the cell is drawn straight from the strip, which saves the copy and keeps
        // the pixels sharp.
        RcBlendMirrorSafe(m_bmpRibbonFileButton, hDC, rc, rcCell, RECT{ 0, 0, 0, 0 }, bMirrorCase);
    }
    auto* pState = dynamic_cast<CExtPmRibbonFileButtonStateQuery*>(pRecord);
    CExtCmdIcon* pIcon = pState != nullptr ? pState->PmGetFileButtonIcon() : nullptr;
    if (pIcon != nullptr && !pIcon->IsEmpty()) {
        const SIZE size = pIcon->GetSize();
        // Centred in the button on both axes. An icon larger than the button sticks out at both
        // sides instead of being cut or shrunk.
        const int x = rc.left + (sizeButton.cx - size.cx) / 2;
        const int y = rc.top + (sizeButton.cy - size.cy) / 2;
        // A mirrored device context would turn the icon round. It is flipped beforehand so that
        // the two cancel out, and blended with the mirror flag, which PaintAt has no parameter
        // for.
        if (bMirrorCase) {
            CExtBitmap bmpIcon = pIcon->GetStateBitmap(nIconState, this);
            bmpIcon.FlipHorizontally();
            RcBlendMirrorSafe(bmpIcon, hDC, RECT{ x, y, x + size.cx, y + size.cy },
                            RECT{ 0, 0, size.cx, size.cy }, RECT{ 0, 0, 0, 0 }, true);
        } else {
            pIcon->PaintAt(this, hDC, x, y, size.cx, size.cy, nIconState);
        }
    }
    return true;
}

// ---- tabs and the tab strip on glass ------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonTabItem(CDC& dc, const RECT& rc, DWORD dwStates,
                                                         LPCTSTR strText, HFONT hFont,
                                                         COLORREF clrText, COLORREF clrBack,
                                                         CObject* pHelperSrc)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::PaintRibbonTabItem(dc, rc, dwStates, strText, hFont, clrText, clrBack,
                                             pHelperSrc);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    RECT rcTab = rc;
    // The first release starts its tabs one pixel lower. In that look PaintRibbonTabBackground
    // draws a line one pixel high along the top of the strip.
    if (RcIsR1(this))
        rcTab.top += 1;
    if (!RcIsUsable(dc, rcTab))
        return;
    const CString sText(strText != nullptr ? strText : "");
    // The skin's own font stands in for measuring only. The drawing call still gets the font as
    // the caller passed it, null included.
    HFONT hMeasure = hFont != nullptr ? hFont : m_arrTextFonts[0];
    HGDIOBJ hOld = hMeasure != nullptr ? ::SelectObject(hDC, hMeasure) : nullptr;
    RECT rcText = { 0, 0, 0, 0 };
    if (!sText.IsEmpty())
        ::DrawTextA(hDC, sText, sText.GetLength(), &rcText, DT_CALCRECT | DT_SINGLELINE);
    // The font goes back before the tab is painted; only the measured width and height are carried
    // on.
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    const int cxText = rcText.right - rcText.left, cyText = rcText.bottom - rcText.top;
    const bool bSelected = (dwStates & __EXT_TAB_SELECTED) != 0;

    // On the glass of a composited caption the tab goes through a 32-bit buffer.
    CWnd* pBar = RcAsRibbonBar(RcBarOfButton(pHelperSrc));
    bool bGlass = false;
    // Glass needs all of these at once: a system that has it, composition switched on and the
    // ribbon drawn in the caption. Without a ribbon bar behind the helper object the tab is
    // painted directly.
    if (pBar != nullptr && g_PaintManagerHolder.IsWinVistaOrLater()
        && g_PaintManagerHolder.m_DWM.IsCompositionEnabled() && RcIsRibbonInCaption(pBar)) {
        // If the theme can't be opened the tab is painted without glass. When it is opened, the
        // matching close follows after the buffer is finished.
        if (g_PaintManagerHolder.m_UxTheme.OpenThemeData(::GetDesktopWindow(), L"WINDOW") != nullptr)
            bGlass = true;
    }
    if (bGlass) {
        {
            // The inner block limits the life of the buffer, so that it is done with before the
            // theme data is closed. The tab is painted in the same coordinates as without the
            // buffer.
            CExtMemoryDC dcGlass(&dc, &rcTab,
                                 CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_SURFACE
                                     | CExtMemoryDC::MDCOPT_DIB);
            // This call and the one for the plain case must stay alike except for the device
            // context and the last argument, which is true on glass.
            PaintTabItem(dcGlass, rcTab, true, true, bSelected, true, false, false, false, rcTab,
                         cxText, cyText, hFont, strText, nullptr, pHelperSrc, 0, clrText, clrBack,
                         COLORREF(-1), COLORREF(-1), COLORREF(-1), true);
        }
        g_PaintManagerHolder.m_UxTheme.CloseThemeData();
        return;
    }
    PaintTabItem(dc, rcTab, true, true, bSelected, true, false, false, false, rcTab, cxText, cyText,
                 hFont, strText, nullptr, pHelperSrc, 0, clrText, clrBack, COLORREF(-1),
                 COLORREF(-1), COLORREF(-1), false);
}

void CExtPaintManagerOffice2007_Impl::PaintRibbonTabBackground(LPARAM l1, LPARAM l2, LPARAM l3,
                                                               LPARAM l4, LPARAM l5, LPARAM l6)
{
    // The parameters are pointers carried as LPARAM values: the device context, the client
    // rectangle, the strip rectangle and, in the fifth, the ribbon bar. A wrong order at the
    // caller would compile without a warning.
    CDC* pDC = reinterpret_cast<CDC*>(l1);
    const RECT* pClient = reinterpret_cast<const RECT*>(l2);
    const RECT* pStrip = reinterpret_cast<const RECT*>(l3);
    CObject* pPage = reinterpret_cast<CObject*>(l5);
    // High contrast draws nothing here at all; the base class isn't called, unlike in most of the
    // other methods.
    if (IsHighContrastMode() || pPage == nullptr || pDC == nullptr || pClient == nullptr
        || pStrip == nullptr)
        return;
    (void)l4;
    (void)l6;
    CWnd* pBar = RcAsRibbonBar(pPage);
    if (pBar == nullptr)
        return;
    CDC& dc = *pDC;
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    // A filled strip takes either the image or a plain colour and then returns, so the first
    // release's line and file tab further down belong to the unfilled case.
    if (IsRibbonTabStripFilled()) {
        if (!m_bmpRibbonTabStrip.IsEmpty() && g_PaintManagerHolder.m_DWM.IsCompositionEnabled()
            && RcIsRibbonInCaption(pBar)) {
            RECT rc = *pStrip;
            // The image starts at the client's top when the strip begins lower, so no gap is left
            // between the two.
            rc.top = std::min(rc.top, pClient->top);
            if (RcIsUsable(dc, rc)) {
                // The layout is set to plain left to right so that the image isn't mirrored, and
                // then put back, because the caller goes on using this device context.
                const DWORD dwLayout = ::GetLayout(hDC);
                ::SetLayout(hDC, 0);
                m_bmpRibbonTabStrip.AlphaBlendSkinnedWhole(hDC, rc, RECT{ 0, 0, 0, 0 },
                                                           CExtBitmap::__EDM_STRETCH, true, true);
                ::SetLayout(hDC, dwLayout);
            }
        } else if ((m_arrRibbonBackColors[0] != COLORREF(-1) || m_arrRibbonBackColors[1] != COLORREF(-1))
                   && dynamic_cast<CExtPmRibbonBarQuery*>(pBar)->PmHasNcFrameImpl()) {
            // A bar without the caption queries can't say whether its frame is active and is
            // treated as active.
            const bool bActive = RcCaptionOf(pBar) == nullptr || RcCaptionOf(pBar)->PmIsFrameActive();
            // Entry 0 is for the active frame and entry 1 for the inactive one. Either may be -1,
            // and the strip is then left unfilled in that state.
            const COLORREF clr = m_arrRibbonBackColors[bActive ? 0 : 1];
            if (clr != COLORREF(-1) && RcIsUsable(dc, *pStrip)) {
                HBRUSH hBrush = ::CreateSolidBrush(clr);
                ::FillRect(hDC, pStrip, hBrush);
                ::DeleteObject(hBrush);
            }
        }
        return;
    }
    // The first release: a line over the strip's top, and the file tab from the client's left
    // edge to 6 pixels past the file button.
    CExtPaintManagerOffice2007_R1* pR1 = dynamic_cast<CExtPaintManagerOffice2007_R1*>(this);
    if (pR1 == nullptr)
        return;
    const RECT rcLine = { pClient->left, pStrip->top, pClient->right, pStrip->top + 1 };
    if (RcIsUsable(dc, rcLine)) {
        HBRUSH hBrush = ::CreateSolidBrush(RGB(216, 214, 214));
        ::FillRect(hDC, &rcLine, hBrush);
        ::DeleteObject(hBrush);
    }
    CExtPmRibbonCaptionQuery* pCaption = RcCaptionOf(pBar);
    // Without the caption queries the button counts as an empty rectangle at 0, so the file tab
    // would end at 6. With a button that ends at 50 it ends at 56.
    const RECT rcFile = pCaption != nullptr ? pCaption->PmGetFileButtonRect() : RECT{ 0, 0, 0, 0 };
    const RECT rcTab = { pClient->left, pStrip->top, rcFile.right + 6, pStrip->bottom };
    // The right 10 pixels of the image are kept unstretched, so its right edge keeps its shape
    // however wide the file button is.
    if (!pR1->m_bmpRibbonFileTab.IsEmpty() && RcIsUsable(dc, rcTab))
        pR1->m_bmpRibbonFileTab.AlphaBlendSkinnedWhole(hDC, rcTab, RECT{ 0, 0, 10, 0 },
                                                       CExtBitmap::__EDM_STRETCH, true, true);
}

// ---- the caption bar ---------------------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintRibbonFrameCaption(CDC& dc, bool bActive,
                                                              LPARAM lQuickAccessWidth,
                                                              bool bInCaption,
                                                              const RECT* pRcCaption,
                                                              LPCTSTR strCaption,
                                                              CObject* pRibbonBar, LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManager::PaintRibbonFrameCaption(dc, bActive, lQuickAccessWidth, bInCaption,
                                                  pRcCaption, strCaption, pRibbonBar, lParam);
        return;
    }
    (void)lParam;
    HDC hDC = dc.GetSafeHdc();
    CWnd* pBar = dynamic_cast<CWnd*>(pRibbonBar);
    if (hDC == nullptr || pBar == nullptr)
        return;
    CExtPmRibbonCaptionQuery* pCaption = RcCaptionOf(pBar);
    const bool bR3 = RcIsR3(this);
    // The second release has no type test of its own and is whatever remains after the other
    // three. A new look that none of those tests know will be handled as the second release.
    const bool bR2 = !bR3 && !RcIsR1(this) && !RcIsOffice2010Family(this);
    // This is the direct parent's state and steers the quick access background. The title and its
    // icon further down go by the top frame instead.
    const bool bMaximized = RcIsParentMaximized(pBar);

    // The quick access bar's background: the left piece as wide as its image, the right one
    // up to the buttons' end. The third release draws it only while the quick access bar
    // stands above the ribbon.
    const bool bDraw = !bR3 || RcIsQuickAccessAbove(pBar);
    if (bDraw) {
        CExtBitmap* pLeft = nullptr;
        CExtBitmap* pRight = nullptr;
        // In the caption the third release uses one pair of images whether the frame is active or
        // not.
        if (bInCaption && bR3) {
            pLeft = &m_arrBmpRibbonQuickAccessSides[0];
            pRight = &m_arrBmpRibbonQuickAccessSides[1];
        } else {
            // The images lie in pairs, left piece then right piece: entries 0 and 1 for the active
            // frame, 2 and 3 for the inactive one.
            const int nState = (bActive && (!bInCaption || !bR3)) ? 0 : 2;
            pLeft = &m_arrBmpRibbonQuickAccessFallback[nState];
            pRight = &m_arrBmpRibbonQuickAccessFallback[nState + 1];
        }
        // Both pieces or neither: half a background would leave an open end.
        if (!pLeft->IsEmpty() && !pRight->IsEmpty()) {
            const SIZE sizeLeft = pLeft->GetSize(), sizeRight = pRight->GetSize();
            // The third release scales the height for the screen; the other looks keep the height
            // of the image.
            const int nHeightLeft = bR3 ? ScaleForDpi(sizeLeft.cy, 1) : sizeLeft.cy;
            const int nHeightRight = bR3 ? ScaleForDpi(sizeRight.cy, 1) : sizeRight.cy;
            const int nLeftStart = bR3 && g_PaintManagerHolder.m_nDpiX > 96 ? 10 : 0;
            // A quick access bar 100 wide with pieces of 20 and 30 ends at 115. For an empty bar
            // the sum of the two pieces, 50, is the least width. In the caption the skin's
            // contextual tab height is then taken off.
            const int nEnd = std::max<int>(int(lQuickAccessWidth) + 15, sizeLeft.cx + sizeRight.cx)
                             - GetRibbonContextTabHeight(bInCaption ? 1 : 0,
                                                         reinterpret_cast<LPARAM>(pRibbonBar));
            RECT rcLeft = { nLeftStart, 0, nLeftStart + sizeLeft.cx, nHeightLeft };
            // The right piece starts exactly where the left one ends. The maximum keeps its width
            // from turning negative when the amount taken off above is large.
            RECT rcRight = { rcLeft.right, 0, std::max<int>(rcLeft.right, nEnd), nHeightRight };
            // Copies, because some cases below clear a margin for this one call and the skin's own
            // values must stay.
            RECT rcMarginsLeft = m_arrRibbonFileMargins[0], rcMarginsRight = m_arrRibbonFileMargins[1];
            POINT ptShift = { 0, 0 };
            if (bR3) {
                if (!bInCaption) {
                    if (bMaximized)
                        ptShift = POINT{ -4, -4 };
                    if (!g_PaintManagerHolder.IsWin2000OrLater())
                        rcMarginsRight.left = 0;
                } else {
                    // With both frame metrics at 8, a maximised frame shifts the pieces by 2 and
                    // 4; otherwise the shift is 4 and -2.
                    ptShift = bMaximized ? POINT{ 4 - ::GetSystemMetrics(SM_CXFRAME) / 4,
                                                  ::GetSystemMetrics(SM_CYFRAME) - 4 }
                                         : POINT{ 4, -2 };
                    // The pieces grow by one pixel, or shrink by one when the vertical resolution
                    // is above 96 and scaling is on for that axis. Both change alike so that their
                    // lower edges stay in line.
                    const int nGrow = g_PaintManagerHolder.m_nDpiY > 96 && IsDpiScalingOn(1) ? -1 : 1;
                    rcLeft.bottom += nGrow;
                    rcRight.bottom += nGrow;
                    rcMarginsRight.left = 0;
                }
            } else if (bInCaption) {
                ptShift = bMaximized ? POINT{ 8, ::GetSystemMetrics(SM_CYFRAME) - 1 } : POINT{ 8, -1 };
                // Moves the top down and leaves the bottom alone. A piece 26 high then covers 4 to
                // 26, and the shift of -1 turns this into 3 to 25.
                if (!bMaximized) {
                    rcLeft.top += 4;
                    rcRight.top += 4;
                }
            } else if (bR2 && bMaximized) {
                ptShift = POINT{ -5, -4 };
            }
            ::OffsetRect(&rcLeft, ptShift.x, ptShift.y);
            ::OffsetRect(&rcRight, ptShift.x, ptShift.y);
            const RECT rcSrcLeft = { 0, 0, sizeLeft.cx, sizeLeft.cy };
            const RECT rcSrcRight = { 0, 0, sizeRight.cx, sizeRight.cy };
            // Each piece is tested by itself, so a repaint that touches one of them doesn't blend
            // the other. The mirror flag is set for the caption only.
            if (RcIsUsable(dc, rcLeft))
                RcBlendMirrorSafe(*pLeft, hDC, rcLeft, rcSrcLeft, rcMarginsLeft, bInCaption);
            if (RcIsUsable(dc, rcRight))
                RcBlendMirrorSafe(*pRight, hDC, rcRight, rcSrcRight, rcMarginsRight, bInCaption);
        }
    }

    // The separator after the quick access bar (the looks that ask for one), when the bar shows
    // its caption bar: outside the caption the separator skin beside the system-menu area.
    CExtPmRibbonBarQuery* pBarQuery = dynamic_cast<CExtPmRibbonBarQuery*>(pBar);
    // The bar is only known to be a window here, so both queries are tested for null before use.
    // The result also serves the separator inside the caption further down.
    const bool bSeparator = IsRibbonQuickAccessSeparated() && pBarQuery != nullptr
                            && pCaption != nullptr && pBarQuery->PmHasNcFrameImpl()
                            && pCaption->PmIsCaptionIntegrationOn()
                            && RcIsQuickAccessAbove(pBar);
    if (bSeparator && !bInCaption) {
        RECT rcMenu = { 0, 0, 0, 0 };
        // If the frame can't name the system-menu area there is no place to put the separator, and
        // it is left out.
        if (pCaption->PmGetFrameHitTestRect(3, rcMenu)) {
            // Two pixels wide at the right edge of the area, ending 3 pixels above its bottom.
            RECT rcSeparator = { rcMenu.right, rcMenu.top, rcMenu.right + 2, rcMenu.bottom - 3 };
            // A maximised frame hides its borders off the screen: the separator follows the
            // system-menu area in by the skin's left and top border.
            const HWND hTop = RcTopFrameOf(pBar->GetSafeHwnd());
            if (hTop != nullptr && ::IsZoomed(hTop))
                ::OffsetRect(&rcSeparator, m_rcFrameMarginsActive.left, m_rcFrameMarginsActive.top);
            if (RcIsUsable(dc, rcSeparator))
                PaintRibbonSeparator(dc, rcSeparator, false, lParam);
        }
    }

    // The title with its glow, in the caption only.
    if (!bInCaption || pRcCaption == nullptr || strCaption == nullptr || strCaption[0] == '\0')
        return;
    HWND hFrame = RcTopFrameOf(pBar->GetSafeHwnd());
    const bool bFrameMaximized = hFrame != nullptr && ::IsZoomed(hFrame);
    // A copy, because the icon and the side margins narrow it before the text is drawn.
    RECT rcTitle = *pRcCaption;
    // A frame is disabled, for instance, while a modal dialog is open, and its icon then takes the
    // disabled look.
    const bool bIconDisabled = hFrame != nullptr && !::IsWindowEnabled(hFrame);
    CExtCmdIcon iconFrame;
    RECT rcFrameIcon = { 0, 0, 0, 0 };
    const bool bFrameIcon = pCaption != nullptr && pCaption->PmGetFrameIcon(iconFrame, rcFrameIcon)
                            && !iconFrame.IsEmpty();
    // Filled in only when an icon is really drawn. While it stays empty the separator in the
    // caption is skipped, as it would have nothing to stand beside.
    RECT rcIconDrawn = { 0, 0, 0, 0 };
    if (RcIsOffice2010Family(this) && bFrameIcon) {
        // The family: the icon at the frame's system-menu place, mirrored for a right-to-left
        // bar.
        const SIZE size = iconFrame.GetSize();
        RECT rcMenu = { 0, 0, 0, 0 };
        pCaption->PmGetFrameHitTestRect(3, rcMenu);
        // The rectangle was zeroed first, so if the frame gives no system-menu area the icon is
        // placed from the left edge at 0.
        int x = rcMenu.left + ::GetSystemMetrics(SM_CXFRAME) + (bFrameMaximized ? 2 : -2);
        // For a title from 0 to 30 and an icon 16 high the middle is 7. The corrections make that
        // 8 in a normal frame and 5 in a maximised one.
        const int y = rcTitle.top + (rcTitle.bottom - rcTitle.top - size.cy) / 2 - 2
                      + (bFrameMaximized ? 0 : 3);
        const bool bRTL = RcHasRtlLayout(pBar->GetSafeHwnd());
        if (bRTL && hFrame != nullptr) {
            RECT rcFrame = { 0, 0, 0, 0 };
            ::GetWindowRect(hFrame, &rcFrame);
            // Counts the same distance from the other side: in a frame 800 wide an icon of 16 at
            // 10 moves to 774.
            x = (rcFrame.right - rcFrame.left) - x - size.cx;
        }
        rcIconDrawn = RECT{ x, y, x + size.cx, y + size.cy };
        const int nState = bIconDisabled ? CExtCmdIcon::__PAINT_DISABLED : CExtCmdIcon::__PAINT_NORMAL;
        // The image is flipped beforehand so that it reads the right way round after the mirrored
        // output.
        if (bRTL) {
            CExtBitmap bmpIcon = iconFrame.GetStateBitmap(nState, this);
            bmpIcon.FlipHorizontally();
            bmpIcon.AlphaBlendAt(hDC, x, y, size.cx, size.cy);
        } else {
            iconFrame.PaintAt(this, hDC, x, y, size.cx, size.cy, nState);
        }
    }
    if (RcIsR1(this) && pCaption != nullptr) {
        if (bFrameIcon) {
            const SIZE size = iconFrame.GetSize();
            const int x = rcTitle.left + ::GetSystemMetrics(SM_CXFRAME);
            const int y = rcTitle.top + (rcTitle.bottom - rcTitle.top - size.cy) / 2;
            iconFrame.PaintAt(this, hDC, x, y, size.cx, size.cy,
                              bIconDisabled ? CExtCmdIcon::__PAINT_DISABLED : CExtCmdIcon::__PAINT_NORMAL);
            rcIconDrawn = RECT{ x, y, x + size.cx, y + size.cy };
            // The title begins after the icon with a frame's width of space on each side of it.
            // With that width at 8 and an icon of 16 the icon stands at 8 and the title starts at
            // 32. This keeps the centred text from running over the icon.
            rcTitle.left = x + size.cx + ::GetSystemMetrics(SM_CXFRAME);
        }
    }
    // In the caption the separator is two lines right of the icon, through a 32-bit buffer.
    if (bSeparator && !::IsRectEmpty(&rcIconDrawn)) {
        const RECT rcLines = { rcIconDrawn.right + 2, rcIconDrawn.top, rcIconDrawn.right + 4,
                               rcIconDrawn.bottom };
        if (RcIsUsable(dc, rcLines)) {
            // The buffer is addressed in the coordinates of the target, which is why the lines
            // below use the rectangle without moving it to the origin.
            CExtMemoryDC dcLines(&dc, &rcLines,
                                 CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_SURFACE
                                     | CExtMemoryDC::MDCOPT_DIB);
            HDC hLines = dcLines.GetSafeHdc();
            // The darker line comes first, next to the icon, and the lighter one beside it gives
            // the pair an engraved look.
            const COLORREF arrColors[2] = { RGB(64, 64, 64), RGB(128, 128, 128) };
            for (int i = 0; i < 2; ++i) {
                const RECT rcLine = { rcLines.left + i, rcLines.top, rcLines.left + i + 1,
                                      rcLines.bottom };
                HBRUSH hBrush = ::CreateSolidBrush(arrColors[i]);
                ::FillRect(hLines, &rcLine, hBrush);
                ::DeleteObject(hBrush);
            }
        }
    }
    ::InflateRect(&rcTitle, -5, 0);
    // Taking 5 pixels off each side can leave a narrow title with no width. The method ends here
    // before anything has been selected, so nothing needs restoring.
    if (::IsRectEmpty(&rcTitle) || !dc.RectVisible(&rcTitle))
        return;
    COLORREF clrText = bActive ? RGB(0, 0, 0) : RGB(96, 96, 96);
    // Before Windows 7 the title of a maximised frame is white whether the frame is active or not;
    // this overrides the colour chosen just above.
    if (bFrameMaximized && !g_PaintManagerHolder.IsWin7OrLater())
        clrText = RGB(255, 255, 255);
    HGDIOBJ hOldFont = m_hFontCaption != nullptr ? ::SelectObject(hDC, m_hFontCaption) : nullptr;
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    DTTOPTS opts = {};
    opts.dwSize = sizeof(opts);
    // Composited drawing keeps the letters solid on glass, and the glow behind them keeps them
    // readable over whatever shows through.
    opts.dwFlags = DTT_TEXTCOLOR | DTT_COMPOSITED | DTT_GLOWSIZE;
    opts.crText = clrText;
    opts.iGlowSize = 10;
    ExtRichDrawText(0, 0, hDC, strCaption, -1, &rcTitle,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, 0, hFrame,
                    L"WINDOW", 0, 0, 0, &opts);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    // Restored last, and only if the caption font was selected, so the caller's device context
    // goes back as it came.
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}
