/*
 * Measures, hit-tests and draws a scroll bar, from a table of skin images or, without one, in the
 * zoom, themed or classic look. SCROLLBARSKINDATA keeps images, margins and backing colours by
 * state and slot, filled by one of its loaders. PAINTSCROLLBARDATA describes one bar: its
 * constructor reads the control, and MeasureParts turns the scroll values into rectangles.
 * Hit-testing and painting read only those stored rectangles, so measuring has to come first. The
 * hit part and the pressed flag then select which state of a part is drawn.
 */
#include "ExtScrollBarPaint.h"

#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <ExtPaintManager.h>

#include <algorithm>

namespace {

// A part that the bar does not have is stored as an empty rectangle. This one test therefore skips
// missing parts as well as parts outside the clip region.
bool IsVisibleIn(CDC& dc, const RECT& rc)
{
    if (::IsRectEmpty(&rc))
        return false;
    return ::RectVisible(dc.GetSafeHdc(), &rc) != FALSE;
}

// Builds a rectangle that runs from nFrom to nTo along the bar and covers its full thickness. For
// a horizontal bar {0,0,200,17}, the range 17 to 40 gives {17,0,40,17}.
RECT AxisRect(bool bHorizontal, const RECT& rcBar, int nFrom, int nTo)
{
    // A reversed range collapses to zero length at nFrom, so 30 to 20 becomes 30 to 30. The result
    // then counts as empty instead of having negative width.
    if (nTo < nFrom)
        nTo = nFrom;
    return bHorizontal ? RECT{nFrom, rcBar.top, nTo, rcBar.bottom}
                       : RECT{rcBar.left, nFrom, rcBar.right, nTo};
}

// FillRect leaves out the right and bottom edges, so a line one pixel thick needs right = left +
// 1. The brush is not selected into the DC, which leaves the DC state alone.
void ScrollBarFillSolid(CDC& dc, const RECT& rc, COLORREF clr)
{
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    ::DeleteObject(hBrush);
}

// One row (0-based) of a strip whose rows are stacked vertically.
bool CutRow(const CExtBitmap& strip, int nRow, int nRowHeight, CExtBitmap& out)
{
    const SIZE sz = strip.GetSize();
    // The row must fit completely. In a strip 80 high with rows of 20, row 3 ends at 80 and
    // passes, while row 4 would need 100 and fails. On this exit the output bitmap is left as it
    // was.
    if (nRowHeight <= 0 || (nRow + 1) * nRowHeight > sz.cy)
        return false;
    const RECT rc = {0, nRow * nRowHeight, sz.cx, (nRow + 1) * nRowHeight};
    return out.AssignArea(strip, &rc) && out.ConvertTo32Bpp();
}

// An id of 0 fails without a lookup. Callers for which an image is optional therefore have to test
// the id first, or they would take its absence for an error.
bool LoadBitmap32(UINT nId, HINSTANCE hModule, CExtBitmap& out)
{
    return nId != 0 && out.LoadFromResource(MAKEINTRESOURCEA(nId), RT_BITMAP, hModule) &&
           out.ConvertTo32Bpp();
}

// Turns a bitmap in place. An empty bitmap counts as success, so callers can run this over table
// cells without checking which of them are filled.
bool Rotated(CExtBitmap& bmp, int nAngle)
{
    if (bmp.IsEmpty())
        return true;
    const SIZE sz = bmp.GetSize();
    // The bitmap is both source and target of the rotation, so the source pixels are taken from a
    // copy.
    CExtBitmap copy(bmp);
    return bmp.CreateRotatedStrip(copy, nAngle, 1, sz.cx, sz.cy, false, false);
}

} // namespace

// ---- skin table -------------------------------------------------------------------------

SCROLLBARSKINDATA::SCROLLBARSKINDATA()
{
    Reset();
}

SCROLLBARSKINDATA::~SCROLLBARSKINDATA()
{
    Reset();
}

// Returns the table to its empty state. The loaders run this first and again when a required image
// fails, so a failed load does not leave a half-filled table. COLORREF(-1) marks a colour as not
// set, because 0 is black.
void SCROLLBARSKINDATA::Reset()
{
    m_clrZoomLineLightEnabled = m_clrZoomLineDarkEnabled = COLORREF(-1);
    m_clrZoomLineLightDisabled = m_clrZoomLineDarkDisabled = COLORREF(-1);
    m_bmpBackground.Empty();
    ::SetRectEmpty(&m_rcBackgroundMargins);
    ::SetRectEmpty(&m_rcOuterMargins);
    // The three arrays are flat, with one element for each pair of state and slot, so a single
    // loop covers the whole grid.
    for (int i = 0; i < __ESBS_STATE_COUNT * __ESBP_SLOT_COUNT; ++i)
    {
        m_arrPartImages[i].Empty();
        ::SetRectEmpty(&m_arrPartMargins[i]);
        m_arrPartBackground[i] = COLORREF(-1);
    }
}

// Finds the image for a state by stepping down through the lower states until one has an image. A
// table from LoadSkinExplicit has no thumb image for state 2, for example, so the search returns
// the thumb of state 1. The result refers to the table's own bitmap and lasts only until the next
// Reset or load.
CExtBitmap& SCROLLBARSKINDATA::GetPartImage(int nState, int nSlot, RECT* pMargins,
                                            COLORREF* pBackground)
{
    // Out-of-range arguments are clamped to the nearest valid index rather than rejected, which
    // keeps the array accesses below in bounds.
    nState = std::max(0, std::min(nState, __ESBS_STATE_COUNT - 1));
    nSlot = std::max(0, std::min(nSlot, __ESBP_SLOT_COUNT - 1));
    COLORREF clr = COLORREF(-1);
    for (;;)
    {
        const int i = Index(nState, nSlot);
        // The colour is searched separately from the image: the first one set on the way down is
        // kept. A pressed page area thus keeps its own colour even when no image exists for that
        // state.
        if (clr == COLORREF(-1))
            clr = m_arrPartBackground[i];
        // State 0 ends the search even without an image, so the returned bitmap can be empty and
        // the caller has to test it.
        if (!m_arrPartImages[i].IsEmpty() || nState == 0)
        {
            // The margins belong to the state whose image is returned, not to the state asked for,
            // since they describe that picture.
            if (pMargins != nullptr)
                *pMargins = m_arrPartMargins[i];
            if (pBackground != nullptr)
                *pBackground = clr;
            return m_arrPartImages[i];
        }
        --nState;
    }
}

// Fills the table from three strips, one for each arrow and one for the thumb, with three equal
// rows in each. The normal and disabled states have no rows of their own and are derived from the
// first of the three images.
bool SCROLLBARSKINDATA::LoadStrips(UINT nSecondArrowId, UINT nFirstArrowId, UINT nThumbId,
                                   COLORREF clrEL, COLORREF clrED, COLORREF clrDL,
                                   COLORREF clrDD, UINT nDockBarId, HINSTANCE hModule,
                                   bool bDimmed, bool bReordered)
{
    Reset();
    // The parameters name the second arrow before the first, while this array starts with the
    // first. It must stay in step with the slots array, as both are read with the same index.
    const UINT ids[3] = {nFirstArrowId, nSecondArrowId, nThumbId};
    const int slots[3] = {__ESBP_ARROW_FIRST, __ESBP_ARROW_SECOND, __ESBP_THUMB};
    for (int k = 0; k < 3; ++k)
    {
        CExtBitmap strip;
        if (!LoadBitmap32(ids[k], hModule, strip))
        {
            // Reset also discards the parts cut in earlier rounds of the loop, so the caller gets
            // either a full table or an empty one.
            Reset();
            return false;
        }
        // The division drops a remainder: a strip 62 high gives rows of 20, and its last two pixel
        // lines are not used.
        const int nRowHeight = strip.GetSize().cy / 3;
        // Row order of the strip: normal, hovered, pressed; the reordered arrow strips
        // hold hovered, pressed, normal.
        const bool bArrowReordered = bReordered && k < 2;
        // Maps a state to its row. In a reordered arrow strip the hovered image (s = 1) comes from
        // row 0, the pressed one (s = 2) from row 1 and the normal one (s = 0) from row 2. The
        // thumb strip, k = 2, keeps the plain order.
        const int rowOfState[3] = {bArrowReordered ? 2 : 0, bArrowReordered ? 0 : 1,
                                   bArrowReordered ? 1 : 2};
        for (int s = 0; s < 3; ++s)
        {
            // Adding s works only while the bar-hover, part-hover and part-pressed states have
            // consecutive numbers in this order.
            CExtBitmap& bmp = m_arrPartImages[Index(__ESBS_BAR_HOVER + s, slots[k])];
            if (!CutRow(strip, rowOfState[s], nRowHeight, bmp))
            {
                Reset();
                return false;
            }
        }
        CExtBitmap& normal = m_arrPartImages[Index(__ESBS_BAR_HOVER, slots[k])];
        // Graying comes before the copies below, so the normal and disabled images inherit it. The
        // hovered and pressed images keep their colours.
        if (bDimmed)
            normal.ConvertToGrayscale();
        m_arrPartImages[Index(__ESBS_NORMAL, slots[k])] = normal;
        // The disabled image starts from the normal one, then loses its colour and has its alpha
        // adjusted. The copy keeps the normal image itself unchanged.
        CExtBitmap& disabled = m_arrPartImages[Index(__ESBS_DISABLED, slots[k])];
        disabled = normal;
        disabled.ConvertToGrayscale();
        disabled.AdjustAlpha(-0.25);
    }
    // Only the three listed ids cause a rotation. Any other value leaves the angle at 0 and the
    // thumb as it was loaded.
    int nAngle = 0;
    if (nDockBarId == 0xE81E)
        nAngle = 180;
    else if (nDockBarId == 0xE81C)
        nAngle = 270;
    else if (nDockBarId == 0xE81D)
        nAngle = 90;
    // Only the thumb is turned, not the arrows. This runs after the derived states exist, so the
    // normal and disabled thumbs are turned along with the others.
    if (nAngle != 0)
        for (int s = 0; s < __ESBS_STATE_COUNT; ++s)
            Rotated(m_arrPartImages[Index(s, __ESBP_THUMB)], nAngle);
    // The line colours are set last because Reset clears them. A load that failed above therefore
    // leaves them at COLORREF(-1), which PaintZoom takes as no line.
    m_clrZoomLineLightEnabled = clrEL;
    m_clrZoomLineDarkEnabled = clrED;
    m_clrZoomLineLightDisabled = clrDL;
    m_clrZoomLineDarkDisabled = clrDD;
    return true;
}

// The plain variant: colours are kept and all three strips have the normal, hovered, pressed row
// order.
bool SCROLLBARSKINDATA::LoadSkin(UINT nSecondArrowId, UINT nFirstArrowId, UINT nThumbId,
                                 COLORREF clrEL, COLORREF clrED, COLORREF clrDL,
                                 COLORREF clrDD, UINT nDockBarId, HINSTANCE hModule)
{
    return LoadStrips(nSecondArrowId, nFirstArrowId, nThumbId, clrEL, clrED, clrDL, clrDD,
                      nDockBarId, hModule, false, false);
}

// Loads like LoadSkin but grays the normal image. When hModuleExtra is given it replaces hModule
// for all three strips; the two are not searched in turn.
bool SCROLLBARSKINDATA::LoadSkinDimmed(UINT nSecondArrowId, UINT nFirstArrowId, UINT nThumbId,
                                       COLORREF clrEL, COLORREF clrED, COLORREF clrDL,
                                       COLORREF clrDD, UINT nDockBarId, HINSTANCE hModule,
                                       HINSTANCE hModuleExtra)
{
    return LoadStrips(nSecondArrowId, nFirstArrowId, nThumbId, clrEL, clrED, clrDL, clrDD,
                      nDockBarId, hModuleExtra != nullptr ? hModuleExtra : hModule, true,
                      false);
}

// For arrow strips whose rows start with the hovered image. The thumb strip must still have the
// normal image first.
bool SCROLLBARSKINDATA::LoadSkinReordered(UINT nSecondArrowId, UINT nFirstArrowId,
                                          UINT nThumbId, COLORREF clrEL, COLORREF clrED,
                                          COLORREF clrDL, COLORREF clrDD, UINT nDockBarId,
                                          HINSTANCE hModule)
{
    return LoadStrips(nSecondArrowId, nFirstArrowId, nThumbId, clrEL, clrED, clrDL, clrDD,
                      nDockBarId, hModule, false, true);
}

// Builds the table from one strip of parts plus separate images. The part strip must load, and so
// must the gripper and each glyph whose id is not 0; otherwise the table is emptied and the result
// is false. The track and pressed-page images are optional even when an id is given, and a failed
// load of these does not fail the skin.
bool SCROLLBARSKINDATA::LoadExplicitImpl(
    UINT nPartStripId, int nRowHeight, UINT nGripperId, int nGripperRowHeight,
    const RECT* pPartMargins, COLORREF clrBackground, COLORREF clrPressedPage,
    UINT nFirstGlyphId, UINT nFirstGlyphDisabledId, UINT nSecondGlyphId,
    UINT nSecondGlyphDisabledId, bool bHorizontal, UINT nTrackId, UINT nPressedPageId,
    const RECT* pBackgroundMargins, const RECT* pOuterMargins, HINSTANCE hModule)
{
    Reset();
    // The general backing colour goes to all cells first. The two pressed page areas then get
    // their own colour, so this order must be kept.
    for (int i = 0; i < __ESBS_STATE_COUNT * __ESBP_SLOT_COUNT; ++i)
        m_arrPartBackground[i] = clrBackground;
    m_arrPartBackground[Index(__ESBS_PART_PRESSED, __ESBP_PAGE_BEFORE)] = clrPressedPage;
    m_arrPartBackground[Index(__ESBS_PART_PRESSED, __ESBP_PAGE_AFTER)] = clrPressedPage;
    const RECT rcPart = pPartMargins != nullptr ? *pPartMargins : RECT{0, 0, 0, 0};

    CExtBitmap strip;
    if (!LoadBitmap32(nPartStripId, hModule, strip))
    {
        Reset();
        return false;
    }
    // Row 1: the thumb of state 1 and both arrows of state 2; rows 2 and 3: everything of
    // states 3 and 4. Row 0 is not used.
    struct Cut { int nRow, nState, nSlot; };
    // Since row 3 is cut, the strip must be at least four rows high. With a row height of 17 that
    // means 68 pixels, and a shorter strip makes the load fail.
    const Cut cuts[] = {
        {1, __ESBS_NORMAL, __ESBP_THUMB}, {1, __ESBS_BAR_HOVER, __ESBP_ARROW_FIRST},
        {1, __ESBS_BAR_HOVER, __ESBP_ARROW_SECOND},
        {2, __ESBS_PART_HOVER, __ESBP_ARROW_FIRST}, {2, __ESBS_PART_HOVER, __ESBP_ARROW_SECOND},
        {2, __ESBS_PART_HOVER, __ESBP_THUMB},
        {3, __ESBS_PART_PRESSED, __ESBP_ARROW_FIRST},
        {3, __ESBS_PART_PRESSED, __ESBP_ARROW_SECOND}, {3, __ESBS_PART_PRESSED, __ESBP_THUMB},
    };
    for (const Cut& c : cuts)
    {
        const int i = Index(c.nState, c.nSlot);
        if (!CutRow(strip, c.nRow, nRowHeight, m_arrPartImages[i]))
        {
            Reset();
            return false;
        }
        // The same margins serve all cut parts. They are stored beside the image because
        // GetPartImage hands out both from the same cell.
        m_arrPartMargins[i] = rcPart;
    }
    if (nGripperId != 0)
    {
        CExtBitmap gripper;
        if (!LoadBitmap32(nGripperId, hModule, gripper))
        {
            Reset();
            return false;
        }
        // The bar-hover state gets no gripper of its own; GetPartImage finds the normal one for
        // it. The disabled state has nothing below it to fall back on and shows no gripper.
        const int states[3] = {__ESBS_NORMAL, __ESBS_PART_HOVER, __ESBS_PART_PRESSED};
        for (int k = 0; k < 3; ++k)
        {
            CExtBitmap& dst = m_arrPartImages[Index(states[k], __ESBP_GLYPH_THUMB)];
            // With a row height, rows 1 to 3 serve the three states and row 0 is skipped, as in
            // the part strip. A row that does not fit leaves its cell empty, and the lookup then
            // moves to a lower state. Without a row height, all three states share the whole
            // image.
            if (nGripperRowHeight > 0)
                CutRow(gripper, k + 1, nGripperRowHeight, dst);
            else
                dst = gripper;
        }
    }
    struct Glyph { UINT nId; int nState, nSlot; };
    // Glyphs exist only for the normal and disabled states. The hovered and pressed states reach
    // the normal glyph through the downward search in GetPartImage.
    const Glyph glyphs[] = {{nFirstGlyphId, __ESBS_NORMAL, __ESBP_GLYPH_FIRST},
                            {nSecondGlyphId, __ESBS_NORMAL, __ESBP_GLYPH_SECOND},
                            {nFirstGlyphDisabledId, __ESBS_DISABLED, __ESBP_GLYPH_FIRST},
                            {nSecondGlyphDisabledId, __ESBS_DISABLED, __ESBP_GLYPH_SECOND}};
    for (const Glyph& g : glyphs)
    {
        // A missing id means that this glyph is not wanted. The check is needed because
        // LoadBitmap32 reports an id of 0 as a failure.
        if (g.nId == 0)
            continue;
        CExtBitmap& dst = m_arrPartImages[Index(g.nState, g.nSlot)];
        if (!LoadBitmap32(g.nId, hModule, dst))
        {
            Reset();
            return false;
        }
        // One set of images serves both orientations: they are used as loaded for a vertical bar
        // and turned by 270 degrees for a horizontal one.
        if (bHorizontal)
            Rotated(dst, 270);
    }
    // The order of the conditions matters: the image is turned only after it has been loaded, and
    // an id of 0 skips both steps.
    if (nTrackId != 0 && LoadBitmap32(nTrackId, hModule, m_bmpBackground) && bHorizontal)
        Rotated(m_bmpBackground, 270);
    if (nPressedPageId != 0)
    {
        CExtBitmap page;
        if (LoadBitmap32(nPressedPageId, hModule, page))
        {
            if (bHorizontal)
                Rotated(page, 270);
            // Both page areas share one picture, and only in the pressed state. In the other
            // states they show just their backing colour.
            m_arrPartImages[Index(__ESBS_PART_PRESSED, __ESBP_PAGE_BEFORE)] = page;
            m_arrPartImages[Index(__ESBS_PART_PRESSED, __ESBP_PAGE_AFTER)] = page;
        }
    }
    // A null pointer leaves the zero margins set by Reset.
    if (pBackgroundMargins != nullptr)
        m_rcBackgroundMargins = *pBackgroundMargins;
    if (pOuterMargins != nullptr)
        m_rcOuterMargins = *pOuterMargins;
    return true;
}

// Passes a gripper row height of 0, so the whole gripper image is used for the normal, hovered and
// pressed thumb.
bool SCROLLBARSKINDATA::LoadSkinExplicit(UINT nPartStripId, int nRowHeight, UINT nGripperId,
                                         const RECT* pPartMargins, COLORREF clrBackground,
                                         COLORREF clrPressedPage, UINT nFirstGlyphId,
                                         UINT nFirstGlyphDisabledId, UINT nSecondGlyphId,
                                         UINT nSecondGlyphDisabledId, bool bHorizontal,
                                         UINT nTrackId, UINT nPressedPageId,
                                         const RECT* pBackgroundMargins,
                                         const RECT* pOuterMargins, HINSTANCE hModule)
{
    return LoadExplicitImpl(nPartStripId, nRowHeight, nGripperId, 0, pPartMargins,
                            clrBackground, clrPressedPage, nFirstGlyphId,
                            nFirstGlyphDisabledId, nSecondGlyphId, nSecondGlyphDisabledId,
                            bHorizontal, nTrackId, nPressedPageId, pBackgroundMargins,
                            pOuterMargins, hModule);
}

// Differs from LoadSkinExplicit in the gripper, which can be a strip with a row for each state
// when nGripperRowHeight is positive.
bool SCROLLBARSKINDATA::LoadSkinExplicitEx(
    UINT nPartStripId, int nRowHeight, UINT nGripperId, int nGripperRowHeight,
    const RECT* pPartMargins, COLORREF clrBackground, COLORREF clrPressedPage,
    UINT nFirstGlyphId, UINT nFirstGlyphDisabledId, UINT nSecondGlyphId,
    UINT nSecondGlyphDisabledId, bool bHorizontal, UINT nTrackId, UINT nPressedPageId,
    const RECT* pBackgroundMargins, const RECT* pOuterMargins, HINSTANCE hModule)
{
    return LoadExplicitImpl(nPartStripId, nRowHeight, nGripperId, nGripperRowHeight,
                            pPartMargins, clrBackground, clrPressedPage, nFirstGlyphId,
                            nFirstGlyphDisabledId, nSecondGlyphId, nSecondGlyphDisabledId,
                            bHorizontal, nTrackId, nPressedPageId, pBackgroundMargins,
                            pOuterMargins, hModule);
}

// ---- paint record: geometry ---------------------------------------------------------

PAINTSCROLLBARDATA::PAINTSCROLLBARDATA()
    : m_nFlags(0x08), m_nHitPart(__ESBH_NOWHERE), m_rcBar{}, m_rcPageBefore{},
      m_rcPageAfter{}, m_rcArrowFirst{}, m_rcArrowSecond{}, m_rcThumb{}, m_rcTrack{},
      m_pWndBar(nullptr), m_lParam(0), m_si{}
{
}

// Reads the state of a live control and measures its parts. The delegated constructor has already
// zeroed the rectangles, so after any early return Paint draws nothing and HitTest reports
// nowhere.
PAINTSCROLLBARDATA::PAINTSCROLLBARDATA(CWnd* pWndBar, bool bPressed, int nHitPart,
                                       LPARAM lParam)
    : PAINTSCROLLBARDATA()
{
    // Bit 0x04 records a pressed button and 0x08 is set in either case. MeasureParts adds the two
    // low bits for orientation and enabled state later.
    m_nFlags = BYTE((bPressed ? 0x04 : 0) | 0x08);
    m_nHitPart = nHitPart;
    m_pWndBar = pWndBar;
    m_lParam = lParam;
    // The window class has to implement the geometry interface as well, since arrow size, thumb
    // length and orientation come from it. A null window gives a null source and ends at the check
    // below.
    CExtScrollBarGeometrySource* pSource = dynamic_cast<CExtScrollBarGeometrySource*>(pWndBar);
    HWND hWnd = pWndBar != nullptr ? pWndBar->GetSafeHwnd() : nullptr;
    if (pSource == nullptr || hWnd == nullptr)
        return;
    const int nOrientation = pSource->ScrollBarGetOrientation();
    if (nOrientation < 0 || nOrientation > 3)
        return;
    // Orientations 0 and 1 are horizontal, 2 and 3 are vertical; other values have already been
    // turned away.
    const bool bHorizontal = nOrientation <= 1;
    RECT rcBar;
    ::GetClientRect(hWnd, &rcBar);
    const bool bEnabled = ::IsWindowEnabled(hWnd) != FALSE;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    // A disabled bar is not asked for its values. MeasureParts ignores them in that case and shows
    // no thumb.
    if (bEnabled)
    {
        si.fMask = SIF_ALL;
        if (!::GetScrollInfo(hWnd, SB_CTL, &si))
        {
            // When the combined query fails, range and position are read one by one. The page size
            // is then unknown and stays 0, so MeasureParts gives the thumb a fixed length unless
            // the bar is a zoom bar.
            int nMin = 0, nMax = 0;
            ::GetScrollRange(hWnd, SB_CTL, &nMin, &nMax);
            si.nMin = nMin;
            si.nMax = nMax;
            si.nPage = 0;
            si.nPos = si.nTrackPos = ::GetScrollPos(hWnd, SB_CTL);
        }
    }
    int nArrow = pSource->ScrollBarGetArrowSize(bHorizontal);
    const int nMinThumb = pSource->ScrollBarGetMinThumbLength(bHorizontal);
    // Without a skin, a zoom bar uses the minimum thumb length as its thumb length and keeps the
    // arrow size reported by the source.
    int nZoomThumb = nMinThumb;
    const bool bZoom = pSource->ScrollBarIsZoom();
    if (bZoom)
    {
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        SCROLLBARSKINDATA* pSkin =
            pPM != nullptr ? pPM->GetScrollBarSkinData(bHorizontal, pWndBar, lParam,
                                                       IsAlternateSkin())
                           : nullptr;
        if (pSkin != nullptr)
        {
            // A zoom bar draws its images unstretched, so the part lengths have to follow the
            // image sizes. They are read from the bar-hover state, which LoadStrips fills for
            // arrows and thumb alike.
            const SIZE szArrow =
                pSkin->m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_BAR_HOVER,
                                                                __ESBP_ARROW_FIRST)].GetSize();
            const SIZE szThumb =
                pSkin->m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_BAR_HOVER,
                                                                __ESBP_THUMB)].GetSize();
            // Width is scaled with axis 0 and height with axis 1, because the two directions can
            // have different resolutions.
            nArrow = pPM->ScaleForDpi(bHorizontal ? szArrow.cx : szArrow.cy,
                                      bHorizontal ? 0 : 1);
            nZoomThumb = pPM->ScaleForDpi(bHorizontal ? szThumb.cx : szThumb.cy,
                                          bHorizontal ? 0 : 1);
        }
    }
    MeasureParts(rcBar, bHorizontal, bEnabled, si, nArrow, nMinThumb, bZoom, nZoomThumb);
}

PAINTSCROLLBARDATA::~PAINTSCROLLBARDATA() = default;

// Computes all part rectangles from the values passed in, without asking the control. Each call
// replaces the previous result completely, so parts that no longer exist end up empty.
void PAINTSCROLLBARDATA::MeasureParts(const RECT& rcBar, bool bHorizontal, bool bEnabled,
                                      const SCROLLINFO& siRaw, int nArrowSize,
                                      int nMinThumbLength, bool bZoom, int nZoomThumbLength)
{
    // Only the orientation and enabled bits are replaced. The mask ~0x03 keeps the pressed bit and
    // 0x08 as they were.
    m_nFlags = BYTE((m_nFlags & ~0x03) | (bHorizontal ? 0x01 : 0) | (bEnabled ? 0x02 : 0));
    m_rcBar = rcBar;
    ::SetRectEmpty(&m_rcPageBefore);
    ::SetRectEmpty(&m_rcPageAfter);
    ::SetRectEmpty(&m_rcArrowFirst);
    ::SetRectEmpty(&m_rcArrowSecond);
    ::SetRectEmpty(&m_rcThumb);
    ::SetRectEmpty(&m_rcTrack);
    // For a disabled bar these values stay zero, so only the arrows and the track are laid out.
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    if (bEnabled)
    {
        si = siRaw;
        // Shifts the range to start at 0, so that 10 to 110 with position 60 becomes 0 to 100 with
        // position 50. The minimum is subtracted from the other values first and must be cleared
        // last.
        si.nPos -= si.nMin;
        si.nTrackPos -= si.nMin;
        si.nMax -= si.nMin;
        si.nMin = 0;
    }
    // The whole range visible: one more step, so the thumb fills the track.
    if (si.nMax > si.nMin && si.nMax < 2147483646 && int(si.nPage) >= si.nMax - si.nMin)
    {
        // The limit in the condition keeps this increment from overflowing. Positions above 0 move
        // along with the maximum, while a bar at the start stays there.
        ++si.nMax;
        if (si.nPos > 0)
            ++si.nPos;
        if (si.nTrackPos > 0)
            ++si.nTrackPos;
    }
    // The stored copy holds the shifted values, not those of the control. Code that needs a real
    // scroll position has to add the control's minimum again.
    m_si = si;
    // The span over which the thumb position is scaled. A range of 0 to 99 with a page of 10 gives
    // 99 - 10 + 1 = 90, which is also the last position such a bar can reach.
    const int nExtent = si.nMax - si.nMin - int(si.nPage) + 1;
    const int nPage = int(si.nPage);
    const int A = nArrowSize;
    int nPresetThumb = 0;
    bool bStepCount = false;
    if (bZoom)
        nPresetThumb = nZoomThumbLength;
    else
    {
        // Without a page size there is no proportion to show, so the thumb is as long as an arrow,
        // or 6 pixels when the arrows have no length.
        if (nExtent > 0 && nPage == 0)
            nPresetThumb = A != 0 ? A : 6;
        bStepCount = nPage > 0 && nPage < si.nMax;
    }

    const int nStart = bHorizontal ? rcBar.left : rcBar.top;
    const int nEnd = bHorizontal ? rcBar.right : rcBar.bottom;
    const int nInnerStart = nStart + A;
    const int nInnerEnd = nEnd - A;
    const int nInner = nInnerEnd - nInnerStart;
    m_rcArrowFirst = AxisRect(bHorizontal, rcBar, nStart, nStart + A);
    m_rcArrowSecond = AxisRect(bHorizontal, rcBar, nEnd - A, nEnd);
    // With 5 pixels or fewer between the arrows there is no room for a thumb, and the page areas
    // stay empty too.
    if (nInner > 5)
    {
        int T = bEnabled ? nPresetThumb : 0;
        // A bar 200 long with arrows of 17 has 166 pixels inside. For a maximum of 99 and a page
        // of 10 the thumb gets 166 * 10 / 99, rounded to 17.
        if (T == 0 && bStepCount)
            T = ::MulDiv(nInner, nPage, si.nMax);
        if (bEnabled)
            T = std::max(T, nMinThumbLength);
        if (T != 0)
        {
            int nThumbStart = nInnerStart;
            // Uses the tracking position, so the thumb follows a drag. In the same example,
            // position 45 gives 149 * 45 / 90, rounded to 75, so the thumb runs from 92 to 109.
            // MulDiv multiplies in 64 bits, which keeps large ranges from overflowing, and
            // std::max holds an oversized thumb at the start.
            if (nExtent > 0)
                nThumbStart += ::MulDiv(std::max(nInner - T, 0), si.nTrackPos, nExtent);
            const int nThumbEnd = nThumbStart + T;
            m_rcThumb = AxisRect(bHorizontal, rcBar, nThumbStart, nThumbEnd);
            // A page area exists only where there is something left to scroll to. At either end
            // its rectangle stays empty, and HitTest cannot report it.
            if (si.nTrackPos > 0)
                m_rcPageBefore = AxisRect(bHorizontal, rcBar, nInnerStart, nThumbStart);
            if (si.nTrackPos < nExtent)
                m_rcPageAfter = AxisRect(bHorizontal, rcBar, nThumbEnd, nInnerEnd);
        }
    }
    // A bar shorter than both arrows: they share it at its middle.
    if (!::IsRectEmpty(&m_rcArrowFirst) && !::IsRectEmpty(&m_rcArrowSecond))
    {
        RECT rcOverlap;
        if (::IntersectRect(&rcOverlap, &m_rcArrowFirst, &m_rcArrowSecond))
        {
            // A bar 20 long with arrows of 17 would have them at 0 to 17 and 3 to 20. They are cut
            // to 0 to 10 and 10 to 20, which leaves nothing between them.
            const int nMiddle = (nStart + nEnd) / 2;
            m_rcArrowFirst = AxisRect(bHorizontal, rcBar, nStart, nMiddle);
            m_rcArrowSecond = AxisRect(bHorizontal, rcBar, nMiddle, nEnd);
            ::SetRectEmpty(&m_rcThumb);
            ::SetRectEmpty(&m_rcPageBefore);
            ::SetRectEmpty(&m_rcPageAfter);
        }
    }
    // Measured from the final arrow rectangles, so it has to follow the overlap step. With an
    // arrow size of 0 the track covers the whole bar.
    const int nTrackStart = bHorizontal ? m_rcArrowFirst.right : m_rcArrowFirst.bottom;
    const int nTrackEnd = bHorizontal ? m_rcArrowSecond.left : m_rcArrowSecond.top;
    m_rcTrack = AxisRect(bHorizontal, rcBar, nTrackStart, nTrackEnd);
}

// Returns the first part in the list that contains the point. On a disabled bar the track between
// the arrows gives nowhere, because thumb and page areas are empty there.
int PAINTSCROLLBARDATA::HitTest(POINT pt) const
{
    if (::IsRectEmpty(&m_rcBar))
        return __ESBH_NOWHERE;
    const struct { const RECT* pRect; int nPart; } order[] = {
        {&m_rcArrowFirst, __ESBH_ARROW_FIRST}, {&m_rcArrowSecond, __ESBH_ARROW_SECOND},
        {&m_rcThumb, __ESBH_THUMB}, {&m_rcPageBefore, __ESBH_PAGE_BEFORE},
        {&m_rcPageAfter, __ESBH_PAGE_AFTER}};
    for (const auto& o : order)
        if (!::IsRectEmpty(o.pRect) && ::PtInRect(o.pRect, pt))
            return o.nPart;
    return __ESBH_NOWHERE;
}

// Stores the result as well as returning it, because the paint methods read m_nHitPart to choose
// hovered and pressed looks. Call it before painting when the pointer has moved.
int PAINTSCROLLBARDATA::UpdateHitPart(POINT pt)
{
    m_nHitPart = HitTest(pt);
    return m_nHitPart;
}

RECT PAINTSCROLLBARDATA::GetPartRect(int nPart) const
{
    switch (nPart)
    {
    case __ESBH_ARROW_FIRST: return m_rcArrowFirst;
    case __ESBH_ARROW_SECOND: return m_rcArrowSecond;
    case __ESBH_THUMB: return m_rcThumb;
    case __ESBH_PAGE_BEFORE: return m_rcPageBefore;
    case __ESBH_PAGE_AFTER: return m_rcPageAfter;
    // An unknown part or nowhere gives an empty rectangle, which the visibility test then skips.
    default: return RECT{0, 0, 0, 0};
    }
}

RECT PAINTSCROLLBARDATA::GetHitPartRect() const
{
    return GetPartRect(m_nHitPart);
}

// ---- paint record: painting ---------------------------------------------------------

void PAINTSCROLLBARDATA::Paint(CDC& dc, CExtPaintManager* pPM)
{
    if (pPM == nullptr || !IsVisibleIn(dc, m_rcBar))
        return;
    // A skin takes precedence over every other look. The zoom case with a skin is handled inside
    // PaintSkinned, so the zoom test below concerns only bars without one.
    if (SCROLLBARSKINDATA* pSkin =
            pPM->GetScrollBarSkinData(IsHorizontal(), m_pWndBar, m_lParam, IsAlternateSkin()))
    {
        PaintSkinned(dc, pPM, pSkin, 255);
        return;
    }
    CExtScrollBarGeometrySource* pSource = dynamic_cast<CExtScrollBarGeometrySource*>(m_pWndBar);
    if (pSource != nullptr && pSource->ScrollBarIsZoom())
    {
        PaintZoom(dc, pPM, nullptr);
        return;
    }
    ::FillRect(dc.GetSafeHdc(), &m_rcBar, pPM->GetMixedBrush(1));
    // The flag stays false when theming is off or the theme data cannot be opened, and the classic
    // drawing then takes over on the background already filled.
    bool bDone = false;
    PaintThemed(dc, pPM, bDone);
    if (!bDone)
        PaintClassic(dc, pPM);
}

// Draws the bar with the system theme. bDone is set only at the very end, so an early return tells
// the caller that nothing has been drawn here.
void PAINTSCROLLBARDATA::PaintThemed(CDC& dc, CExtPaintManager* pPM, bool& bDone)
{
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (!ux.IsControlThemed(true))
        return;
    // Theme data is opened for a window, so the desktop window stands in when the record has no
    // window of its own.
    HWND hWnd = m_pWndBar != nullptr && m_pWndBar->GetSafeHwnd() != nullptr
                    ? m_pWndBar->GetSafeHwnd()
                    : ::GetDesktopWindow();
    if (ux.OpenThemeData(hWnd, L"SCROLLBAR") == nullptr)
        return;
    const bool bHoverStates = g_PaintManagerHolder.IsWinVistaOrLater();
    const bool bHorizontal = IsHorizontal();
    const bool bEnabled = IsEnabled();
    const bool bPressed = IsPressed();
    HDC hDC = dc.GetSafeHdc();
    // Arrow state ids: disabled, pressed, hot, hover, normal.
    auto arrowState = [&](int nPart, const int ids[5]) {
        // The disabled state is tested first and overrides the hit part. The fourth id is for an
        // arrow that is not under the pointer while another part of the bar is.
        if (!bEnabled)
            return ids[0];
        if (m_nHitPart == nPart)
            return bPressed ? ids[1] : ids[2];
        if (m_nHitPart != __ESBH_NOWHERE && bHoverStates)
            return ids[3];
        return ids[4];
    };
    // The ids must stay in the order that arrowState expects. A pressed first arrow on a
    // horizontal bar takes firstH[1], which is 11.
    static const int firstH[5] = {12, 11, 10, 19, 9}, firstV[5] = {4, 3, 2, 17, 1};
    static const int secondH[5] = {16, 15, 14, 20, 13}, secondV[5] = {8, 7, 6, 18, 5};
    auto partState = [&](int nPart) {
        if (!bEnabled)
            return 4;
        if (m_nHitPart == nPart)
            return bPressed ? 3 : 2;
        return 1;
    };
    // Each part is clipped to its own rectangle (an empty clip would draw nothing).
    auto draw = [&](int nPart, int nState, const RECT& rc) {
        ux.DrawBackground(hWnd, hDC, nPart, nState, &rc, &rc);
    };
    if (IsVisibleIn(dc, m_rcArrowFirst))
        draw(1, arrowState(__ESBH_ARROW_FIRST, bHorizontal ? firstH : firstV), m_rcArrowFirst);
    if (IsVisibleIn(dc, m_rcArrowSecond))
        draw(1, arrowState(__ESBH_ARROW_SECOND, bHorizontal ? secondH : secondV),
             m_rcArrowSecond);
    if (IsVisibleIn(dc, m_rcPageAfter))
        draw(bHorizontal ? 4 : 6, partState(__ESBH_PAGE_AFTER), m_rcPageAfter);
    if (IsVisibleIn(dc, m_rcPageBefore))
        draw(bHorizontal ? 5 : 7, partState(__ESBH_PAGE_BEFORE), m_rcPageBefore);
    if (bEnabled && IsVisibleIn(dc, m_rcThumb))
    {
        // The thumb is drawn before its gripper, because the gripper lies on top of it in the same
        // rectangle.
        draw(bHorizontal ? 2 : 3, partState(__ESBH_THUMB), m_rcThumb);
        draw(bHorizontal ? 8 : 9, 0, m_rcThumb);
    }
    // Pairs with the successful OpenThemeData above. A new return between the two would leave the
    // theme data open.
    ux.CloseThemeData();
    bDone = true;
}

// Draws with the classic frame controls over the background that Paint has already filled. Page
// areas that are not pressed need no drawing of their own.
void PAINTSCROLLBARDATA::PaintClassic(CDC& dc, CExtPaintManager* pPM)
{
    HDC hDC = dc.GetSafeHdc();
    const bool bHorizontal = IsHorizontal();
    const UINT nExtra = IsEnabled() ? 0 : DFCS_INACTIVE;
    auto pushed = [&](int nPart) -> UINT {
        return (m_nHitPart == nPart && IsPressed()) ? (DFCS_PUSHED | DFCS_FLAT) : 0;
    };
    if (IsVisibleIn(dc, m_rcArrowFirst))
    {
        // DrawFrameControl takes a pointer to a writable rectangle, so it gets a copy and the
        // measured one stays as it is.
        RECT rc = m_rcArrowFirst;
        ::DrawFrameControl(hDC, &rc, DFC_SCROLL,
                           (bHorizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | nExtra |
                               pushed(__ESBH_ARROW_FIRST));
    }
    if (IsVisibleIn(dc, m_rcArrowSecond))
    {
        RECT rc = m_rcArrowSecond;
        ::DrawFrameControl(hDC, &rc, DFC_SCROLL,
                           (bHorizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | nExtra |
                               pushed(__ESBH_ARROW_SECOND));
    }
    // A disabled bar shows only its inactive arrows.
    if (!IsEnabled())
        return;
    if (IsPressed() && (m_nHitPart == __ESBH_PAGE_BEFORE || m_nHitPart == __ESBH_PAGE_AFTER))
    {
        const RECT rc = GetHitPartRect();
        if (IsVisibleIn(dc, rc))
            ::FillRect(hDC, &rc, pPM->GetMixedBrush(11));
    }
    if (IsVisibleIn(dc, m_rcThumb))
    {
        RECT rc = m_rcThumb;
        ::DrawFrameControl(hDC, &rc, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
}

// Draws the background, the line along the track and its tick. With a skin it stops there, as
// PaintSkinned adds the buttons from images; without one it also draws round buttons.
void PAINTSCROLLBARDATA::PaintZoom(CDC& dc, CExtPaintManager* pPM, SCROLLBARSKINDATA* pSkin)
{
    HDC hDC = dc.GetSafeHdc();
    // Background: the inherited one when the look has it, else colour 1000.
    CWnd* pParent = m_pWndBar != nullptr ? m_pWndBar->GetParent() : nullptr;
    bool bBackground = false;
    if (pParent != nullptr && pPM->ShouldInheritBackground(m_pWndBar, 0))
        bBackground = pPM->PaintDockBarBackground(true, dc, m_pWndBar, 0);
    if (!bBackground)
        ScrollBarFillSolid(dc, m_rcBar, pPM->LookupColor(1000, m_pWndBar, m_lParam));
    // Track: a line through the middle and a tick at the centre.
    const bool bHorizontal = IsHorizontal();
    const RECT& t = m_rcTrack;
    const int w = t.right - t.left, h = t.bottom - t.top;
    RECT rcLine, rcTick;
    if (bHorizontal)
    {
        // For a track {17,0,183,17} the line lies at y 8, and the tick is one pixel wide at x 100,
        // from y 5 up to but not including 12.
        rcLine = {t.left, t.top + h / 2, t.left + w, t.top + h / 2 + 1};
        rcTick = {t.left + w / 2, t.top + (h - 7) / 2, t.left + w / 2 + 1, t.top + (h - 7) / 2 + 7};
    }
    else
    {
        rcLine = {t.left + w / 2, t.top, t.left + w / 2 + 1, t.top + h};
        rcTick = {t.left + (w - 7) / 2 + 1, t.top + h / 2 + 1, t.left + (w - 7) / 2 + 8,
                  t.top + h / 2 + 2};
    }
    COLORREF clrDark = pPM->LookupColor(COLOR_BTNSHADOW, m_pWndBar, m_lParam);
    COLORREF clrLight = pPM->LookupColor(COLOR_BTNHIGHLIGHT, m_pWndBar, m_lParam);
    if (pSkin != nullptr)
    {
        // The skin's colours replace the system ones completely. A colour that was not set is
        // COLORREF(-1) and drops its pass in the loop below.
        clrDark = IsEnabled() ? pSkin->m_clrZoomLineDarkEnabled : pSkin->m_clrZoomLineDarkDisabled;
        clrLight = IsEnabled() ? pSkin->m_clrZoomLineLightEnabled
                               : pSkin->m_clrZoomLineLightDisabled;
        const SIZE szThumb =
            pSkin->m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_BAR_HOVER, __ESBP_THUMB)]
                .GetSize();
        if (bHorizontal)
            ::SetRect(&rcTick, t.left + w / 2 - 4 + szThumb.cx / 2, t.top + (h - 7) / 2,
                      t.left + w / 2 - 4 + szThumb.cx / 2 + 1, t.top + (h - 7) / 2 + 7);
        else
            ::SetRect(&rcTick, t.left + (w - 7) / 2 + 1, t.top + h / 2 - 3 + szThumb.cy / 2,
                      t.left + (w - 7) / 2 + 8, t.top + h / 2 - 2 + szThumb.cy / 2);
    }
    // The dark pass comes first and the light one is shifted by one pixel to the right and down,
    // which gives an engraved look. Reversed, dark would cover light where the two meet.
    for (int pass = 0; pass < 2; ++pass)
    {
        const COLORREF clr = pass == 0 ? clrDark : clrLight;
        if (clr == COLORREF(-1))
            continue;
        RECT a = rcLine, b = rcTick;
        ::OffsetRect(&a, pass, pass);
        ::OffsetRect(&b, pass, pass);
        ScrollBarFillSolid(dc, a, clr);
        ScrollBarFillSolid(dc, b, clr);
    }
    if (pSkin != nullptr)
        return;
    // Round buttons: minus, plus and the thumb.
    const struct { const RECT* pRect; int nPart; int nSign; } buttons[] = {
        {&m_rcArrowSecond, __ESBH_ARROW_SECOND, 1}, {&m_rcArrowFirst, __ESBH_ARROW_FIRST, -1},
        {&m_rcThumb, __ESBH_THUMB, 0}};
    for (const auto& b : buttons)
    {
        if (!IsVisibleIn(dc, *b.pRect))
            continue;
        const int cx = (b.pRect->left + b.pRect->right) / 2;
        const int cy = (b.pRect->top + b.pRect->bottom) / 2;
        // The circle takes the shorter side so that it fits the part. A part of 17 by 17 gives an
        // even diameter of 16 and a radius of 8.
        int d = std::min(b.pRect->right - b.pRect->left, b.pRect->bottom - b.pRect->top);
        d &= ~1;
        if (b.nSign == 0)
            d += 1;
        const int r = d / 2;
        const bool bHot = m_nHitPart == b.nPart && IsEnabled();
        const bool bDown = bHot && IsPressed();
        HBRUSH hFill = bDown ? pPM->GetMixedBrush(6)
                             : (bHot ? pPM->GetMixedBrush(4) : nullptr);
        // Remembers only a brush created here. Those from GetMixedBrush belong to the paint
        // manager and must not be deleted.
        HBRUSH hOwn = nullptr;
        if (hFill == nullptr)
            hFill = hOwn = ::CreateSolidBrush(pPM->LookupColor(COLOR_BTNFACE, m_pWndBar, m_lParam));
        // The previous brush and pen are put back before the own brush is deleted, because GDI
        // objects should not be deleted while selected into a DC.
        HGDIOBJ hOldBrush = ::SelectObject(hDC, hFill);
        HGDIOBJ hOldPen = ::SelectObject(hDC, ::GetStockObject(NULL_PEN));
        ::Ellipse(hDC, cx - r, cy - r, cx + r + 1, cy + r + 1);
        ::SelectObject(hDC, hOldPen);
        ::SelectObject(hDC, hOldBrush);
        if (hOwn != nullptr)
            ::DeleteObject(hOwn);
        // Two shaded rings, light towards the upper left; a pressed button turns them over.
        const COLORREF clrLight = pPM->LookupColor(COLOR_BTNHIGHLIGHT, m_pWndBar, m_lParam);
        const COLORREF clrDarkest = pPM->LookupColor(COLOR_3DDKSHADOW, m_pWndBar, m_lParam);
        const COLORREF clrShadow = pPM->LookupColor(COLOR_BTNSHADOW, m_pWndBar, m_lParam);
        const POINT ptCenter = {cx, cy};
        DrawShadedEllipse(dc, ptCenter, r, r, bDown ? clrDarkest : clrLight,
                          bDown ? clrLight : clrDarkest);
        // The inner ring is left out when the radius is 1 or less, since it would have no size.
        if (r > 1)
            DrawShadedEllipse(dc, ptCenter, r - 1, r - 1, bDown ? clrShadow : clrLight,
                              bDown ? clrLight : clrShadow);
        if (b.nSign != 0)
        {
            const COLORREF clrSign = pPM->LookupColor(IsEnabled() ? COLOR_BTNTEXT : 1017, m_pWndBar, m_lParam);
            // Half the length of the sign without its centre pixel. A radius of 8 gives 3, so the
            // minus is 7 pixels wide, and the plus adds an upright of the same length.
            const int n = (r - 1) / 2;
            ScrollBarFillSolid(dc, RECT{cx - n, cy, cx + n + 1, cy + 1}, clrSign);
            if (b.nSign > 0)
                ScrollBarFillSolid(dc, RECT{cx, cy - n, cx + 1, cy + n + 1}, clrSign);
        }
    }
}

// Draws the bar from the skin table: the zoom background if needed, the background image and then
// the parts from back to front. nAlpha applies to the images only, not to the backing colours.
void PAINTSCROLLBARDATA::PaintSkinned(CDC& dc, CExtPaintManager* pPM, SCROLLBARSKINDATA* pSkin,
                                      BYTE nAlpha)
{
    if (pSkin == nullptr || !IsVisibleIn(dc, m_rcBar))
        return;
    CExtScrollBarGeometrySource* pSource = dynamic_cast<CExtScrollBarGeometrySource*>(m_pWndBar);
    const bool bZoom = pSource != nullptr && pSource->ScrollBarIsZoom();
    if (bZoom && pPM != nullptr)
        PaintZoom(dc, pPM, pSkin);
    HDC hDC = dc.GetSafeHdc();
    if (!pSkin->m_bmpBackground.IsEmpty())
        pSkin->m_bmpBackground.AlphaBlendSkinnedWhole(hDC, m_rcBar, pSkin->m_rcBackgroundMargins,
                                                      CExtBitmap::__EDM_STRETCH, true, true,
                                                      nAlpha);
    const bool bHorizontal = IsHorizontal();
    // The state of the bar as a whole. While the pointer is on any part, the others take the
    // bar-hover state, and the part under the pointer gets its own state in the loop.
    const int nBaseState = !IsEnabled() ? __ESBS_DISABLED
                           : (m_nHitPart != __ESBH_NOWHERE ? __ESBS_BAR_HOVER : __ESBS_NORMAL);
    const RECT& om = pSkin->m_rcOuterMargins;
    // Works on a copy, so the margins change only what is drawn. HitTest still reacts on the full
    // arrow rectangle.
    auto shrinkArrow = [&](RECT rc, bool bFirst) {
        // Every side except the one facing the track.
        if (bHorizontal)
        {
            rc.top += om.top;
            rc.bottom -= om.bottom;
            if (bFirst) rc.left += om.left; else rc.right -= om.right;
        }
        else
        {
            rc.left += om.left;
            rc.right -= om.right;
            if (bFirst) rc.top += om.top; else rc.bottom -= om.bottom;
        }
        return rc;
    };
    // The thumb is narrowed across the bar only. Its length stays as measured, so it still meets
    // the page areas next to it.
    auto shrinkThumb = [&](RECT rc) {
        if (bHorizontal)
        {
            rc.top += om.top;
            rc.bottom -= om.bottom;
        }
        else
        {
            rc.left += om.left;
            rc.right -= om.right;
        }
        return rc;
    };
    // The order runs from back to front: track and page areas, then arrows and thumb, and the
    // glyphs last, on top of the parts they belong to.
    static const int slots[9] = {__ESBP_TRACK, __ESBP_PAGE_BEFORE, __ESBP_PAGE_AFTER,
                                 __ESBP_ARROW_FIRST, __ESBP_ARROW_SECOND, __ESBP_THUMB,
                                 __ESBP_GLYPH_FIRST, __ESBP_GLYPH_SECOND, __ESBP_GLYPH_THUMB};
    for (int nSlot : slots)
    {
        RECT rc;
        int nPart = __ESBH_NOWHERE;
        switch (nSlot)
        {
        // The track keeps nowhere as its part, so it takes the state of the whole bar and is not
        // drawn as hovered or pressed by itself.
        case __ESBP_TRACK: rc = m_rcTrack; break;
        case __ESBP_PAGE_BEFORE: rc = m_rcPageBefore; nPart = __ESBH_PAGE_BEFORE; break;
        case __ESBP_PAGE_AFTER: rc = m_rcPageAfter; nPart = __ESBH_PAGE_AFTER; break;
        case __ESBP_ARROW_FIRST:
        case __ESBP_GLYPH_FIRST:
            rc = shrinkArrow(m_rcArrowFirst, true); nPart = __ESBH_ARROW_FIRST; break;
        case __ESBP_ARROW_SECOND:
        case __ESBP_GLYPH_SECOND:
            rc = shrinkArrow(m_rcArrowSecond, false); nPart = __ESBH_ARROW_SECOND; break;
        default:
            rc = shrinkThumb(m_rcThumb); nPart = __ESBH_THUMB; break;
        }
        if (::IsRectEmpty(&rc))
            continue;
        int nState = nBaseState;
        if (IsEnabled() && nPart != __ESBH_NOWHERE && nPart == m_nHitPart)
            nState = IsPressed() ? __ESBS_PART_PRESSED : __ESBS_PART_HOVER;
        RECT rcMargins;
        COLORREF clrBack = COLORREF(-1);
        CExtBitmap& bmp = pSkin->GetPartImage(nState, nSlot, &rcMargins, &clrBack);
        // Relies on the glyph slots being numbered after all the others.
        const bool bGlyph = nSlot >= __ESBP_GLYPH_FIRST;
        // LoadExplicitImpl gives the backing colour to glyph cells too. Filling it for a glyph
        // would paint over the arrow or thumb drawn just before.
        if (clrBack != COLORREF(-1) && !bGlyph)
            ScrollBarFillSolid(dc, rc, clrBack);
        // Tested after the fill, so a part that has a colour but no image still shows its colour.
        if (bmp.IsEmpty())
            continue;
        const SIZE sz = bmp.GetSize();
        if (bZoom)
        {
            if (pPM != nullptr && pPM->IsDpiScalingOn(0) && pPM->IsDpiScalingOn(1) &&
                g_PaintManagerHolder.m_nDpiX > 96 && g_PaintManagerHolder.m_nDpiY > 96)
            {
                // The image is scaled for the resolution and then reduced to seven eighths: one
                // that scales to 32 pixels is drawn 28 wide. It starts at the upper left of the
                // part instead of being centred.
                const RECT rcDst = {rc.left, rc.top,
                                    rc.left + pPM->ScaleForDpi(sz.cx, 0) * 7 / 8,
                                    rc.top + pPM->ScaleForDpi(sz.cy, 1) * 7 / 8};
                bmp.AlphaBlendSkinnedWhole(hDC, rcDst, rcMargins, CExtBitmap::__EDM_STRETCH,
                                           true, true, nAlpha);
            }
            else
                bmp.AlphaBlendSkinnedWhole(hDC, rc, rcMargins, CExtBitmap::__EDM_CENTER, true,
                                           true, nAlpha);
            continue;
        }
        if (bGlyph)
        {
            const int nFreeW = (rc.right - rc.left) - rcMargins.left - rcMargins.right;
            const int nFreeH = (rc.bottom - rc.top) - rcMargins.top - rcMargins.bottom;
            // A glyph must be smaller than the free space in both directions. In a space of 17
            // pixels an image of 16 is drawn, while one of 17 is left out rather than cut off.
            if (nFreeW <= sz.cx || nFreeH <= sz.cy)
                continue;
            if (nSlot == __ESBP_GLYPH_THUMB)
            {
                const int nLen = bHorizontal ? (m_rcThumb.right - m_rcThumb.left)
                                             : (m_rcThumb.bottom - m_rcThumb.top);
                // The gripper also needs more than 4 spare pixels along the thumb: one 8 long
                // appears only from a thumb length of 13. The length is taken from the measured
                // rectangle, before any margins.
                if (::IsRectEmpty(&m_rcThumb) || nLen <= (bHorizontal ? sz.cx : sz.cy) + 4)
                    continue;
            }
            bmp.AlphaBlendSkinnedWhole(hDC, rc, rcMargins, CExtBitmap::__EDM_CENTER, true, true,
                                       nAlpha);
        }
        else
            bmp.AlphaBlendSkinnedWhole(hDC, rc, rcMargins, CExtBitmap::__EDM_STRETCH, true, true,
                                       nAlpha);
    }
}
