// CExtGridCell: painting, the division of a cell into its parts, measuring, hit testing, the
// mouse and the range commands. Every step is a virtual operation so that a cell class refines
// one part and keeps the rest.
#include "CExtGridCell.h"
#include "CExtGridDataSortOrder.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridWnd.h"
#include "ExtGridDataProvider.h"

#include <ExtCmdIcon.h>
#include <ExtGlyphPaint.h>
#include <ExtMemoryDC.h>
#include <ExtPaintManager.h>
#include <ExtPaintShared.h>

#include "../richcontent/ExtRichDrawText.h"

#include <algorithm>

namespace
{
// The grid style word of the window a cell is shown in; a bare base window keeps none and
// stands for the grid's default (buttons always shown with 0x80, typing starts editing with
// 0x8000010).
const DWORD s_cellPaintGridStyleDefault = 0x281E0090;

// The pointer form of dynamic_cast gives null for a window that is not a CExtGridWnd, which leads
// to the default below. MeasureButtonWidth and MeasureCellSize both read the style through here.
// The default has 0x80 set, so a bare base window passes their visibility tests without focus or
// hover.
DWORD CellPaintGridStyle(const CExtGridBaseWnd& wnd)
{
    if (const auto* pGrid = dynamic_cast<const CExtGridWnd*>(&wnd))
        return pGrid->GetGridStyle();
    return s_cellPaintGridStyleDefault;
}

// Inverted rectangles count as empty too. The layout subtracts widths without checking for zero,
// so a part with left 10 and right 8 can occur and has to be skipped like one of zero width.
bool CellPaintRectEmpty(const RECT& rc) { return rc.left >= rc.right || rc.top >= rc.bottom; }

// An all-zero rectangle is empty by the test above and contains no point for PtInRect, so a
// cleared part is neither painted nor hit.
void CellPaintRectClear(RECT& rc) { ::SetRect(&rc, 0, 0, 0, 0); }

// Shared edges count as inside, so a part exactly as large as the cell is drawn directly and needs
// no clipping.
bool CellPaintRectInside(const RECT& rcInner, const RECT& rcOuter)
{
    return rcInner.left >= rcOuter.left && rcInner.top >= rcOuter.top && rcInner.right <= rcOuter.right
           && rcInner.bottom <= rcOuter.bottom;
}

// Plain output changes several steps at once: buttons get no width, check marks are drawn with
// DrawFrameControl, icons and text are not clipped, and the paint manager's themed header and
// button drawing is skipped.
bool CellPaintIsPlain(DWORD dwHelperPaintFlags) { return (dwHelperPaintFlags & CExtGridCell::PAINT_PLAIN_OUTPUT) != 0; }

// The window's own manager wins over the global one. The result can still be null, so callers test
// it before calling through it.
CExtPaintManager* CellPaintManagerOf(CExtGridBaseWnd& wnd)
{
    CExtPaintManager* pPM = wnd.BridgePaintManager();
    return pPM != nullptr ? pPM : g_PaintManagerHolder.GetCurrentPaintManager();
}

// The focus cell as (column, row).
POINT CellPaintFocus(const CExtGridBaseWnd& wnd) { return wnd.FocusGet(); }

// The cell's text for painting and measuring: the buffer when it holds text, else TextGet.
void CellPaintTextOf(const CExtGridCell& cell, CString& strText)
{
    // A null buffer and an empty buffer are treated alike: both send the question to the virtual
    // TextGet.
    LPCSTR lpszBuffer = cell.TextBufferGet();
    if (lpszBuffer != nullptr && *lpszBuffer != '\0')
        strText = lpszBuffer;
    else
        cell.TextGet(strText);
}

bool CellPaintIsAutoNumber(const CExtGridCell& cell, INT nColType, INT nRowType, DWORD dwAreaFlags)
{
    // All three conditions are needed: a header area, style bit 0x80, and a side on at least one
    // axis. PaintText and MeasureTextSize share this test, so the number that is measured is the
    // number that is drawn.
    return (dwAreaFlags & 0x100) != 0 && (cell.GetStyle() & 0x80) != 0 && (nColType != 0 || nRowType != 0);
}

// Measures a text with the rich-text drawing entry; empty text gives an empty rectangle.
CRect CellPaintMeasure(CDC& dc, const CString& strText, UINT nFlags, const RECT& rcStart)
{
    // The start rectangle is copied because the drawing call writes its result into the rectangle
    // it is given.
    CRect rc(rcStart);
    if (strText.IsEmpty())
    {
        // Without this, empty text measured from a wrapping rectangle would report that
        // rectangle's size: a start of 80 by 20 would come back as 80 wide although there is
        // nothing to draw.
        rc.SetRectEmpty();
        return rc;
    }
    // Callers pass DT_CALCRECT in nFlags, so the call is made for the size it leaves in rc.
    RichDrawTextAuto(dc.GetSafeHdc(), strText, strText.GetLength(), &rc, nFlags);
    return rc;
}

// Moves a check mark or the icon and check block inside the room it has (nFreeW, nFreeH to
// spare) by the style's placement: 0x3000 vertical (0x1000 top, 0x2000 bottom, else centred),
// 0x300 horizontal (0x200 right, 0x300 centred, else left). The mark centres rounding
// (MulDiv), the layout's block truncating.
void CellPaintPlace(RECT& rc, DWORD dwStyle, LONG nFreeW, LONG nFreeH, bool bRoundHalf)
{
    // With 5 pixels to spare the mark moves by 3 and the block by 2. The free room may be negative
    // when the content is larger than its place, and then the rectangle moves up or left past the
    // edge.
    auto half = [bRoundHalf](LONG n) { return bRoundHalf ? (LONG)::MulDiv(n, 1, 2) : n / 2; };
    // The rectangle is only shifted, so the caller must pass it at its final size and at the
    // top-left corner of its room. With 0x2000 and 6 pixels free it moves down by 6.
    const DWORD dwVertical = dwStyle & 0x3000;
    ::OffsetRect(&rc, 0, dwVertical == 0x1000 ? 0 : dwVertical == 0x2000 ? nFreeH : half(nFreeH));
    const DWORD dwHorizontal = dwStyle & 0x300;
    ::OffsetRect(&rc, dwHorizontal == 0x200 ? nFreeW : dwHorizontal == 0x300 ? half(nFreeW) : 0, 0);
}
} // namespace

// The sample is measured next to the cell's text in MeasureTextSize and MeasureCellSize. The
// larger height wins, so a cell with empty or low text still gets the height of a full line.
LPCSTR CExtGridCell::MeasureSampleString()
{
    // Built once; a function-local static is initialised thread-safely.
    static const CString s_strSample("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789;[]{}\\/=+-_*&^%$#@!~");
    // The returned pointer refers to the static string's own buffer, so it stays valid after the
    // call and callers must not free it.
    return s_strSample;
}

// ---------------------------------------------------------------------------------------------
// Background and the parts.

bool CExtGridCell::PaintBackground(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                   DWORD dwHelperPaintFlags) const
{
    // True means there is nothing left for the caller to fill. An empty cell answers that too,
    // before the grid hook is asked.
    if (CellPaintRectEmpty(rcCell))
        return true;
    // The grid's hook comes before the themed and flat drawing, so a true answer replaces the
    // whole background.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        if (pGrid->OnCellPaintBackgroundHook(*this, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                             nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                             dwHelperPaintFlags))
            return true;
    // The signed comparison tests the top bit of the extended style. Themed drawing needs that
    // bit, a header area (0x100) and output that is not plain.
    if ((LONG)wnd.GetScrollItemStyleEx() < 0 && !CellPaintIsPlain(dwHelperPaintFlags) && (dwAreaFlags & 0x100) != 0)
    {
        // A corner cell is not hovered as a header of its column or row.
        DWORD dwFlags = dwHelperPaintFlags;
        // A corner carries one bit from each group, for example 0x105 as MeasureCellSize builds it
        // for negative sides on both axes. The hover bits are cleared in the copy, so the caller's
        // flags stay as they were for the steps below.
        if ((dwAreaFlags & 0x3) != 0 && (dwAreaFlags & 0xC) != 0)
            dwFlags &= ~DWORD(0x3);
        CExtPaintManager* pPM = CellPaintManagerOf(wnd);
        // A manager that declines with false lets the flat drawing below take over.
        if (pPM != nullptr
            && pPM->PaintGridArea(dc, rcCell, nColNo, nRowNo, nColType, nRowType, dwAreaFlags, dwFlags, &wnd))
            return true;
    }
    if ((dwHelperPaintFlags & 0x200) != 0)
    {
        // The face has to go down before the edge, because the fill covers the whole rectangle
        // including the pixels Draw3dRect then draws.
        dc.FillSolidRect(&rcCell, wnd.GetColor(COLOR_BTNFACE));
        dc.Draw3dRect(&rcCell, wnd.GetColor(COLOR_BTNHIGHLIGHT), wnd.GetColor(COLOR_BTNSHADOW));
        return true;
    }
    // Without either 0xC00 flag the cell paints no background here, and false tells the caller so.
    if ((dwHelperPaintFlags & 0xC00) == 0)
        return false;
    // Kind 9 is asked first and kind 0 stands in for it, the same order CellPaintColor uses under
    // these flags. COLORREF(-1) means that no colour is set.
    COLORREF clr = BkColorGet(9);
    if (clr == COLORREF(-1))
        clr = BkColorGet(0);
    if (clr == COLORREF(-1))
        return false;
    // FillSolidRect leaves its colour as the background colour of the DC. It is saved and put back
    // so that text drawn later does not inherit it.
    const COLORREF clrOld = dc.GetBkColor();
    dc.FillSolidRect(&rcCell, clr);
    dc.SetBkColor(clrOld);
    return true;
}

// Measures the parts and hands the sizes to CalcLayout. PaintPartsLaidOut and HitTest both come
// through here, so the places that are drawn and the places that can be clicked agree as long as
// both pass matching flags.
void CExtGridCell::PartsCompute(PART_RECTS& parts, const RECT& rcCell, CExtGridBaseWnd& wnd, CDC& dc,
                                LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Both bits are needed, one for the column and one for the row. A cell that merely shares the
    // hovered row has one of them and is not hovered itself.
    const bool bHovered = (dwHelperPaintFlags & 0x3) == 0x3;
    // CalcLayout cuts the other parts off this rectangle and clears every part except this one, so
    // it has to hold the whole cell before the call.
    parts.m_rcContent = rcCell;
    PART_SIZES sizes;
    sizes.m_szIcon = IconSizeGet();
    sizes.m_szFocusArrow = MeasureFocusArrow(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                             dwAreaFlags, dwHelperPaintFlags);
    sizes.m_szSortArrow = MeasureSortArrow(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                           dwAreaFlags, dwHelperPaintFlags);
    // The mark is measured unpressed, and enabled unless style bit 0x20000000 is set.
    sizes.m_szCheck = MeasureCheckBox(false, bHovered, (GetStyle() & 0x20000000) == 0, wnd, dc, nVisibleColNo,
                                      nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                                      dwHelperPaintFlags);
    // One width serves both spin buttons. CalcLayout stacks them in one column and splits it at
    // half height.
    sizes.m_nSpinWidth = MeasureButtonWidth(2, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                            nRowType, dwAreaFlags, dwHelperPaintFlags);
    sizes.m_nDropDownWidth = MeasureButtonWidth(1, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                nRowType, dwAreaFlags, dwHelperPaintFlags);
    sizes.m_nEllipsisWidth = MeasureButtonWidth(0, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                nRowType, dwAreaFlags, dwHelperPaintFlags);
    CalcLayout(GetStyle(), GetStyleEx(), parts, sizes, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
               nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
}

// False means the painter has nothing more to do, and parts must not be read then. That covers an
// empty or invisible cell, a grid hook that drew the cell itself, and a suppressed value.
bool CExtGridCell::PaintPartsLaidOut(PART_RECTS& parts, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                     DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    if (CellPaintRectEmpty(rcCell) || !dc.RectVisible(&rcCell))
        return false;
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        if (pGrid->OnCellPaintHook(*this, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                   rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags))
            return false;
    // This comes after the hook, so the grid can still draw something for a cell whose value is
    // suppressed.
    if (IsValueSuppressed())
        return false;
    // Layout is the costly step because it measures text and asks for several sizes, so it runs
    // after the checks that can end the painting.
    PartsCompute(parts, rcCell, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                 dwAreaFlags, dwHelperPaintFlags);
    return true;
}

void CExtGridCell::PaintIconAndCheck(const PART_RECTS& parts, bool bHovered, CExtGridBaseWnd& wnd, CDC& dc,
                                     LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                     const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Plain output skips the clipping tests for both parts and draws straight into the target DC.
    const bool bPlain = CellPaintIsPlain(dwHelperPaintFlags);
    const DWORD dwStyle = GetStyle();
    CExtCmdIcon* pIcon = IconGet();
    // An icon object without a picture is treated like no icon. PaintIcon is still called with
    // null, because an overriding class may fill the room itself.
    if (pIcon != nullptr && pIcon->IsEmpty())
        pIcon = nullptr;
    // The icon part is painted whenever the layout gave it room: a cell that draws its own
    // picture there (a swatch, a sample, its current item's icon) answers the size but no icon.
    if (!CellPaintRectEmpty(parts.m_rcIcon))
    {
        // What may be drawn: the icon part, and the icon object at its own size from the part's
        // top-left corner.
        RECT rcDrawn = parts.m_rcIcon;
        if (pIcon != nullptr)
        {
            // The icon is drawn at its own size and not scaled to the part, so the test uses the
            // larger of the two. A 32 pixel icon in a 16 pixel part is checked as 32 wide.
            const SIZE szIcon = pIcon->GetSize();
            rcDrawn.right = std::max<LONG>(rcDrawn.right, rcDrawn.left + szIcon.cx);
            rcDrawn.bottom = std::max<LONG>(rcDrawn.bottom, rcDrawn.top + szIcon.cy);
        }
        if (bPlain || CellPaintRectInside(rcDrawn, rcCell))
            PaintIcon(pIcon, parts.m_rcIcon, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                      nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
        else
        {
            // Clipped to the icon part and to the cell: a tall icon in a low row leaves the rows
            // beside it alone.
            RECT rcClip;
            // If the part lies wholly outside the cell there is no intersection and nothing is
            // drawn.
            if (::IntersectRect(&rcClip, &parts.m_rcIcon, &rcCell))
            {
                CExtMemoryDC dcClip(&dc, &rcClip, 0x21);
                // The icon keeps its full part rectangle as its position. Only the DC is narrowed,
                // so the visible piece stays aligned with where an unclipped icon would be.
                PaintIcon(pIcon, parts.m_rcIcon, wnd, dcClip, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                          nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
            }
        }
    }

    if (!CellPaintRectEmpty(parts.m_rcCheck))
    {
        const bool bEnabled = (dwStyle & 0x20000000) == 0;
        bool bDirect = bPlain;
        if (!bDirect)
        {
            // The same arguments as in PartsCompute give the same mark size. The part itself may
            // be narrower, because the layout cuts it at the cell's limit.
            const CSize sz = MeasureCheckBox(false, bHovered, bEnabled, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo,
                                             nRowNo, nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
            // A 13 by 13 mark in a row 10 pixels high ends 3 pixels or more below its part's top
            // plus 10, so it fails the test and is clipped below.
            const RECT rcMark = {parts.m_rcCheck.left, parts.m_rcCheck.top, parts.m_rcCheck.left + sz.cx,
                                 parts.m_rcCheck.top + sz.cy};
            bDirect = CellPaintRectInside(rcMark, rcCell);
        }
        if (bDirect)
            PaintCheckBox(parts.m_rcCheck, false, bHovered, bEnabled, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo,
                          nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                          dwHelperPaintFlags);
        else
        {
            // The check mark is clipped to the cell and not to its part, unlike the icon, so the
            // mark may reach past a narrowed part but not into a neighbouring cell.
            CExtMemoryDC dcClip(&dc, &rcCell, 0x21);
            PaintCheckBox(parts.m_rcCheck, false, bHovered, bEnabled, wnd, dcClip, nVisibleColNo, nVisibleRowNo,
                          nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                          dwHelperPaintFlags);
        }
    }
}

// Draws the parts in a fixed order: focus arrow, icon and check, buttons, sort arrow, text,
// content area. Later parts lie on top, which matters because the text and content rectangles
// normally overlap.
void CExtGridCell::Paint(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                         LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                         const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    PART_RECTS parts;
    if (!PaintPartsLaidOut(parts, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                           rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags))
        return;
    const bool bHovered = (dwHelperPaintFlags & 0x3) == 0x3;
    const DWORD dwStyle = GetStyle();

    // A glyph of -1 with a filled rectangle is normal: CalcLayout reserves the room for the arrow
    // under style 0x800 even while the focus is elsewhere. The upper bound protects the table
    // lookup when an override sets the glyph.
    if (!CellPaintRectEmpty(parts.m_rcFocusArrow) && parts.m_nFocusGlyph >= 0
        && parts.m_nFocusGlyph < __EXT_GLYPH_TABLE_SIZE)
    {
        // The arrow takes the colour of the text. When the query gives no colour, the one already
        // set in the DC is used.
        COLORREF clr = OnQueryTextColor(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                        dwAreaFlags, dwHelperPaintFlags);
        if (clr == COLORREF(-1))
            clr = dc.GetTextColor();
        const COLORREF arrColors[2] = {0, clr};
        if (CExtPaintManager* pPM = CellPaintManagerOf(wnd))
            pPM->PaintGlyph(dc, parts.m_rcFocusArrow, ExtGlyphTableEntry(parts.m_nFocusGlyph), arrColors);
    }

    PaintIconAndCheck(parts, bHovered, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                      rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);

    // Pairs a button's rectangle with its type number and the style bit SetButtonPressed sets for
    // it, so that one loop can draw the four of them.
    struct ButtonPart
    {
        const RECT* pRect;
        INT nType;
        DWORD dwPressed;
        bool bHover;
    };
    // The ellipsis and drop-down buttons follow the hover of the cell. The spin buttons are passed
    // as not hovered, since the hover flags do not tell which half the pointer is over.
    const ButtonPart buttons[] = {
        {&parts.m_rcEllipsis, 0, 0x10000000, bHovered},
        {&parts.m_rcDropDown, 1, 0x4000000, bHovered},
        {&parts.m_rcSpinUp, 2, 0x800000, false},
        {&parts.m_rcSpinDown, 3, 0x1000000, false},
    };
    for (const ButtonPart& b : buttons)
    {
        // CalcLayout leaves the rectangle of a hidden button cleared, so no separate visibility
        // test is needed here.
        if (CellPaintRectEmpty(*b.pRect))
            continue;
        // The enabled state is asked anew at painting, so a grid hook or a spin limit shows at
        // once. PaintButton ignores the pressed bit of a disabled button.
        PaintButton(*b.pRect, b.nType, (dwStyle & b.dwPressed) != 0, b.bHover, false,
                    IsButtonEnabled(b.nType, &wnd, nColNo, nRowNo, nColType, nRowType), wnd, dc, nVisibleColNo,
                    nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange,
                    dwAreaFlags, dwHelperPaintFlags);
    }

    // In a narrow cell the arrow's left edge can pass the icon's. With a cell from 0 to 12 and a
    // 16 pixel icon at the left, the icon starts at 2 and the arrow would run from -2 to 12, so it
    // is left out.
    if (!CellPaintRectEmpty(parts.m_rcSortArrow)
        && (CellPaintRectEmpty(parts.m_rcIcon) || parts.m_rcSortArrow.left >= parts.m_rcIcon.left))
        PaintSortArrow(parts.m_rcSortArrow, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                       rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    if (!CellPaintRectEmpty(parts.m_rcText))
        PaintText(parts.m_rcText, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                  rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    // The base PaintContentArea draws nothing. For a class that overrides it, its drawing lies
    // over the text unless extended style 0x200 separates the two.
    if (!CellPaintRectEmpty(parts.m_rcContent))
        PaintContentArea(parts.m_rcContent, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                         nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
}

void CExtGridCell::PaintText(const RECT& rcCellText, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                             DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Returning before the font query also means that the grid's text hook is not called for
    // suppressed, undefined or empty cells.
    if (!dc.RectVisible(&rcCellText) || IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
    // QueryFont sets this when it made the font for this call and the caller has to delete it.
    bool bMustDelete = false;
    HFONT hFont = QueryFont(wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                            bMustDelete, dwHelperPaintFlags);
    // With no font from the cell, the one already selected in the DC is used and nothing has to be
    // restored.
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
    CExtGridWnd* pGrid = GridWndOf(wnd);
    // Stage 0 runs before the text and can replace it by answering true; stage 1 is then skipped
    // as well. Stage 1 runs after the text, and its answer is ignored.
    auto fnTextHook = [&](INT nStage) {
        return pGrid != nullptr
               && pGrid->OnPaintCellText(nStage, *this, rcCellText, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                         nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                         dwHelperPaintFlags);
    };
    if (!CellPaintRectEmpty(rcCellText) && !fnTextHook(0))
    {
        // The three true arguments ask for the horizontal, vertical and remaining flags together.
        const UINT nFlags = QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                               dwAreaFlags, dwHelperPaintFlags, true, true, true);
        CString strText;
        // A header that numbers itself shows the number in place of its stored text.
        if (CellPaintIsAutoNumber(*this, nColType, nRowType, dwAreaFlags))
            QueryAutoNumberText(strText, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                dwAreaFlags);
        else
            CellPaintTextOf(*this, strText);
        if (!strText.IsEmpty())
        {
            const COLORREF clr = OnQueryTextColor(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                  nRowType, dwAreaFlags, dwHelperPaintFlags);
            // The text colour is touched only when a real colour came back. Setting COLORREF(-1)
            // would pass a marker value on as a colour.
            const bool bColor = clr != COLORREF(-1);
            const COLORREF clrOld = bColor ? dc.SetTextColor(clr) : 0;
            // The drawing call takes a rectangle it can write to, so it gets a copy and the part
            // stays as laid out.
            RECT rc = rcCellText;
            RichDrawTextAuto(dc.GetSafeHdc(), strText, strText.GetLength(), &rc, nFlags);
            // The font and text colour are still selected here, so the hook can draw more text in
            // the same look. The branch for an empty string calls it as well.
            fnTextHook(1);
            if (bColor)
                dc.SetTextColor(clrOld);
        }
        else
            fnTextHook(1);
    }
    if (hFont != nullptr)
    {
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
        // The old font has to be selected back first, because GDI cannot delete an object that is
        // still selected in a DC.
        if (bMustDelete)
            ::DeleteObject(hFont);
    }
}

// Empty on purpose for the base cell. Paint calls it last with the content rectangle already
// reduced by QueryContentMargins.
void CExtGridCell::PaintContentArea(const RECT&, CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                    const RECT&, const RECT&, DWORD, DWORD) const
{
}

void CExtGridCell::PaintSortArrow(const RECT& rcSortArrow, CExtGridBaseWnd& wnd, CDC& dc, LONG, LONG, LONG, LONG,
                                  INT nColType, INT nRowType, const RECT&, const RECT&, const RECT&,
                                  DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    const DWORD dwStyle = GetStyle();
    // Room for the arrow is decided by MeasureSortArrow, which looks at the side and at style
    // 0x100000 alone. The further conditions here hide the arrow but leave its room in the layout.
    if ((dwHelperPaintFlags & 0xC00) != 0 || !dc.RectVisible(&rcSortArrow) || (dwHelperPaintFlags & 0x200) != 0
        || (nColType == 0 && nRowType == 0) || (dwStyle & 0x100000) == 0
        || ((GetStyleEx() & 0x20) != 0 && (dwAreaFlags & 0x100) != 0))
        return;
    const COLORREF arrColors[4] = {0, wnd.GetColor(COLOR_BTNSHADOW), wnd.GetColor(COLOR_BTNHIGHLIGHT),
                                   wnd.GetColor(COLOR_3DDKSHADOW)};
    // Bit 0x200000 set means descending.
    const bool bAscending = (dwStyle & 0x200000) == 0;
    CExtPaintManager* pPM = CellPaintManagerOf(wnd);
    if (pPM == nullptr)
        return;
    // The paint manager may draw a themed arrow under the same conditions as in PaintBackground,
    // extended style top bit and output that is not plain. If it declines, the glyph below is
    // used.
    if (!CellPaintIsPlain(dwHelperPaintFlags) && (LONG)wnd.GetScrollItemStyleEx() < 0
        && pPM->PaintHeaderSortArrow(dc, rcSortArrow, bAscending))
        return;
    // Flag 0x4000 suppresses only the glyph. It is tested after the manager had its chance, so a
    // themed arrow is not affected.
    if ((dwHelperPaintFlags & 0x4000) != 0)
        return;
    // Column headers take the upright arrows, row headers the ones turned sideways.
    const int nGlyph = nColType == 0 ? (bAscending ? 41 : 42) : (bAscending ? 2 : 3);
    pPM->PaintGlyph(dc, rcSortArrow, ExtGlyphTableEntry(nGlyph), arrColors);
}

// Either the paint manager draws the button, or in plain output the method draws it itself with a
// 3D edge and a glyph from the table.
void CExtGridCell::PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered, bool bFocused,
                               bool bEnabled, CExtGridBaseWnd& wnd, CDC& dc, LONG, LONG, LONG, LONG, INT, INT,
                               const RECT&, const RECT&, const RECT&, DWORD, DWORD dwHelperPaintFlags) const
{
    if (!dc.RectVisible(&rcButton))
        return;
    // A disabled button must not look pushed in, even if its pressed bit is still set in the
    // style.
    bPressed = bPressed && bEnabled;
    CExtPaintManager* pPM = CellPaintManagerOf(wnd);
    if (!CellPaintIsPlain(dwHelperPaintFlags))
    {
        if (pPM != nullptr)
            pPM->PaintInPlaceButton(dc, rcButton, nButtonType, bPressed, bHovered, bFocused, bEnabled,
                                    wnd.GetColor(COLOR_BTNFACE), wnd.GetColor(COLOR_BTNHIGHLIGHT),
                                    PmAdjustColorHLS(wnd.GetColor(COLOR_BTNSHADOW), 0.0, 0.35, 0.0),
                                    wnd.GetColor(COLOR_WINDOW), wnd.GetColor(COLOR_BTNTEXT), dwHelperPaintFlags, &wnd);
        // The themed branch ends here even without a manager, so the classic drawing below belongs
        // to plain output alone.
        return;
    }
    if ((dwHelperPaintFlags & 0x2000) != 0)
        return;
    // FillSolidRect and the glyph drawing may change these three settings of the DC. They are
    // saved here and put back at the end, since the text is drawn into the same DC afterwards.
    const COLORREF clrBkOld = dc.GetBkColor();
    const COLORREF clrTextOld = dc.GetTextColor();
    const int nBkModeOld = dc.GetBkMode();
    const COLORREF clrLight = wnd.GetColor(COLOR_BTNHIGHLIGHT);
    const COLORREF clrShadow = wnd.GetColor(COLOR_BTNSHADOW);
    dc.FillSolidRect(&rcButton, wnd.GetColor(COLOR_BTNFACE));
    // Swapping the light and shadow colours turns the raised edge into a sunken one.
    if (bPressed)
        dc.Draw3dRect(&rcButton, clrShadow, clrLight);
    else
        dc.Draw3dRect(&rcButton, clrLight, clrShadow);
    // The glyph area is drawn in by 2 pixels on each side so that it stays clear of the edge.
    RECT rcGlyph = rcButton;
    ::InflateRect(&rcGlyph, -2, -2);
    // A pressed button moves its glyph down by one pixel to follow the sunken edge.
    if (bPressed)
        ::OffsetRect(&rcGlyph, 0, 1);
    // -1 means a bare button without a glyph. It stays for an unknown type, and for types 0 and 1
    // when their helper flag suppresses the glyph.
    int nGlyph = -1;
    switch (nButtonType)
    {
    case 0:
        nGlyph = (dwHelperPaintFlags & 0x10000) != 0 ? -1 : 40;
        break;
    case 1:
        nGlyph = (dwHelperPaintFlags & 0x20000) != 0 ? -1 : 3;
        break;
    case 2:
        nGlyph = 36;
        break;
    case 3:
        nGlyph = 37;
        break;
    default:
        break;
    }
    if (nGlyph >= 0 && pPM != nullptr)
    {
        const CExtGlyphBitmap& glyph = ExtGlyphTableEntry(nGlyph);
        if (bEnabled)
        {
            const COLORREF arrColors[2] = {0, wnd.GetColor(COLOR_BTNTEXT)};
            pPM->PaintGlyph(dc, rcGlyph, glyph, arrColors);
        }
        else
        {
            // A disabled glyph is drawn twice to look engraved: a light copy one pixel right and
            // down, then the shadow copy over it. In the reverse order the light copy would cover
            // the dark one.
            RECT rcMoved = rcGlyph;
            ::OffsetRect(&rcMoved, 1, 1);
            const COLORREF arrLight[2] = {0, clrLight};
            const COLORREF arrShadow[2] = {0, clrShadow};
            pPM->PaintGlyph(dc, rcMoved, glyph, arrLight);
            pPM->PaintGlyph(dc, rcGlyph, glyph, arrShadow);
        }
    }
    dc.SetBkColor(clrBkOld);
    dc.SetTextColor(clrTextOld);
    dc.SetBkMode(nBkModeOld);
}

void CExtGridCell::PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG, LONG,
                             LONG, LONG, INT, INT, const RECT&, const RECT&, const RECT&, DWORD, DWORD) const
{
    // A null icon is normal here. The part may have been given room by IconSizeGet in a class that
    // paints its own picture.
    if (pIcon == nullptr || !dc.RectVisible(&rcIcon))
        return;
    // The cast is needed because PaintAt is called on a non-const icon. Only the part's top-left
    // corner is passed, which is why PaintIconAndCheck tests the icon at its own size.
    const_cast<CExtCmdIcon*>(pIcon)->PaintAt(CellPaintManagerOf(wnd), dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1, -1,
                                             CExtCmdIcon::__PAINT_NORMAL, 255);
}

// Packs the look of the mark into one number from 0 to 11: the group (normal, pressed, hovered,
// disabled) times 3 plus the mark (clear, checked, undefined). A checked, hovered, enabled box
// gives 2 * 3 + 1 = 7. The paint manager and the frame tables in PaintCheckBox are indexed with
// it, so the order must not change.
INT CExtGridCell::CheckStateGet(bool bPressed, bool bHovered, bool bEnabled) const
{
    const DWORD dwStyle = GetStyle();
    const DWORD dwKind = dwStyle & 0x30000;
    INT nMark = 0;
    // The undefined mark wins over the checked bit, so a cell in the third state may carry 0x80000
    // as well.
    if (dwKind == 0x30000 || (dwKind != 0 && IsUndefined()))
        nMark = 2;
    else if ((dwStyle & 0x80000) != 0)
        nMark = 1;
    INT nGroup = 0;
    // Disabled goes before hovered and hovered before pressed. A pressed mark under the pointer is
    // therefore in group 2.
    if (!bEnabled)
        nGroup = 3;
    else if (bHovered)
        nGroup = 2;
    else if (bPressed)
        nGroup = 1;
    return nGroup * 3 + nMark;
}

CSize CExtGridCell::MeasureCheckBox(bool bPressed, bool bHovered, bool bEnabled, CExtGridBaseWnd& wnd, CDC& dc, LONG,
                                    LONG, LONG, LONG, INT, INT, DWORD, DWORD) const
{
    const DWORD dwKind = GetStyle() & 0x30000;
    // A zero size keeps the part out of the layout altogether, and CalcLayout then adds no gap for
    // it either.
    if (dwKind == 0)
        return CSize(0, 0);
    const INT nState = CheckStateGet(bPressed, bHovered, bEnabled);
    CExtPaintManager* pPM = CellPaintManagerOf(wnd);
    if (pPM == nullptr)
        return CSize(0, 0);
    // Only the size is asked for, so the data carries an empty rectangle.
    const RECT rcNone = {0, 0, 0, 0};
    PAINTCHECKRADIODATA data(&wnd, nState, rcNone, nullptr, nullptr, 0, false, false, bHovered, bPressed, bEnabled,
                             false);
    SIZE size = {0, 0};
    // An undefined value is drawn as a check box whatever the kind.
    if (dwKind == 0x20000 && !IsUndefined())
        pPM->GetRadioButtonSize(size, dc, data);
    else
        pPM->GetCheckBoxSize(size, dc, data);
    return CSize(size);
}

void CExtGridCell::PaintCheckBox(const RECT& rcCheck, bool bPressed, bool bHovered, bool bEnabled,
                                 CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                 LONG nRowNo, INT nColType, INT nRowType, const RECT&, const RECT& rcCell,
                                 const RECT&, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    const DWORD dwStyle = GetStyle();
    const DWORD dwKind = dwStyle & 0x30000;
    if (!dc.RectVisible(&rcCheck) || dwKind == 0)
        return;
    // Measured as unpressed, as in PartsCompute, so that pressing the mark cannot change its size
    // or place.
    const CSize sz = MeasureCheckBox(false, bHovered, bEnabled, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                     nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
    // The mark starts at its natural size in the part's corner. The next step moves it within the
    // room that is left.
    RECT rcMark = {rcCheck.left, rcCheck.top, rcCheck.left + sz.cx, rcCheck.top + sz.cy};
    // In a part 20 high a 13 pixel mark has 7 to spare, and centred placement moves it down by 4,
    // the rounded half.
    CellPaintPlace(rcMark, dwStyle, (rcCheck.right - rcCheck.left) - sz.cx, (rcCheck.bottom - rcCheck.top) - sz.cy,
                   true);
    const INT nState = CheckStateGet(bPressed, bHovered, bEnabled);
    // An undefined radio cell is drawn as a box, matching the size MeasureCheckBox chose for it.
    const bool bRadio = dwKind == 0x20000 && !IsUndefined();
    if (!CellPaintIsPlain(dwHelperPaintFlags))
    {
        CExtPaintManager* pPM = CellPaintManagerOf(wnd);
        if (pPM == nullptr)
            return;
        PAINTCHECKRADIODATA data(&wnd, nState, rcCell, nullptr, nullptr, 0, false, false, bHovered, bPressed,
                                 bEnabled, false);
        // The data is built with the whole cell, then the box is set to the placed mark. The
        // manager needs the second to draw the mark where the layout put it.
        data.m_rcBox = rcMark;
        if (bRadio)
            pPM->PaintRadioButtonBox(dc, data);
        else
            pPM->PaintCheckBoxBox(dc, data);
        return;
    }
    // Indexed by CheckStateGet in groups of three. The entries are DrawFrameControl states: 0x400
    // checked, 0x200 pushed, 0x100 inactive, 0x8 three-state. A checked, disabled box has index 3
    // * 3 + 1 = 10 and gets 0x500.
    static const UINT s_cellCheckFrameStates[12] = {0,     0x400, 0x408, 0x200, 0x600, 0x608,
                                                    0,     0x400, 0x408, 0x100, 0x500, 0x508};
    // The third entry of each group is 0 because an undefined value does not take the radio
    // branch.
    static const UINT s_cellRadioFrameStates[12] = {0, 0x400, 0, 0x200, 0x600, 0, 0, 0x400, 0, 0x100, 0x500, 0};
    // 0x4000 draws the mark flat and 0x4 makes it a radio button.
    const UINT nFrame = bRadio ? (0x4004 | s_cellRadioFrameStates[nState]) : (0x4000 | s_cellCheckFrameStates[nState]);
    const int nBkModeOld = dc.SetBkMode(TRANSPARENT);
    ::DrawFrameControl(dc.GetSafeHdc(), &rcMark, DFC_BUTTON, nFrame);
    dc.SetBkMode(nBkModeOld);
}

// ---------------------------------------------------------------------------------------------
// Layout.

void CExtGridCell::CalcLayout(DWORD dwStyle, DWORD dwStyleEx, PART_RECTS& parts, const PART_SIZES& sizes,
                              CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                              DWORD dwHelperPaintFlags) const
{
    // The content rectangle is what remains of the cell. Each step takes its part from an edge of
    // it, so the order decides who wins in a narrow cell: header arrow, buttons from the right,
    // icon and check, sort arrow, and the text last. An early return leaves the later parts empty.
    RECT& rcContent = parts.m_rcContent;
    RECT* arrParts[] = {&parts.m_rcText,   &parts.m_rcFocusArrow, &parts.m_rcIcon,    &parts.m_rcCheck,
                        &parts.m_rcSortArrow, &parts.m_rcSpinUp,  &parts.m_rcSpinDown, &parts.m_rcDropDown,
                        &parts.m_rcEllipsis};
    // All parts are cleared first, because a caller may pass used rectangles and several returns
    // below skip the later parts.
    for (RECT* pRect : arrParts)
        CellPaintRectClear(*pRect);
    parts.m_nFocusGlyph = -1;

    // The two style bits keep one pixel free at the right and at the bottom for the grid lines.
    // MeasureCellSize allows for the same 0x08000000 bit when it wraps text.
    const DWORD dwItemStyle = wnd.GetScrollItemStyle();
    if ((dwItemStyle & 0x08000000) != 0)
        rcContent.right -= 1;
    if ((dwItemStyle & 0x04000000) != 0)
        rcContent.bottom -= 1;
    if (CellPaintRectEmpty(rcContent))
        return;

    // Exactly one side must be nonzero. Corner cells, which have both, and data cells, which have
    // none, get no focus arrow.
    if ((dwStyle & 0x8800) != 0 && (dwAreaFlags & 0x100) != 0 && ((nColType != 0) != (nRowType != 0)))
    {
        const POINT ptFocus = CellPaintFocus(wnd);
        // A row header follows the focus row and a column header the focus column.
        const bool bFocusMatches = (nColType != 0 && ptFocus.y == nRowNo) || (nRowType != 0 && ptFocus.x == nColNo);
        // Style 0x800 keeps the room at all times, while 0x8000 alone takes it just while the
        // focus matches. With 0x800 the header's text does not shift when the focus moves.
        if ((dwStyle & 0x800) != 0 || ((dwStyle & 0x8000) != 0 && bFocusMatches))
        {
            const INT w = sizes.m_szFocusArrow.cx;
            RECT& rcArrow = parts.m_rcFocusArrow;
            rcArrow = rcContent;
            // A header to the left of the data has its arrow at its right edge, next to the data.
            // Other headers have it at their left edge.
            if (nColType < 0)
            {
                rcArrow.left = rcContent.right - w;
                rcContent.right -= w;
            }
            else
            {
                rcArrow.right = rcContent.left + w;
                rcContent.left += w;
            }
            // The glyph is set only for a header at the focus with 0x8000. Otherwise it stays -1
            // and the reserved room remains blank.
            if ((dwStyle & 0x8000) != 0 && bFocusMatches)
                parts.m_nFocusGlyph = nColType < 0 ? 5 : nColType > 0 ? 4 : nRowType < 0 ? 3 : 2;
        }
    }

    struct RightPart
    {
        INT nWidth;
        RECT* pRect;
    };
    // The spin pair is laid out as one button and split after the loop.
    RECT rcSpin = {0, 0, 0, 0};
    // The order of the list is the order from the right edge inwards: ellipsis outermost, then
    // drop-down, then spin.
    const RightPart rightParts[] = {
        {sizes.m_nEllipsisWidth, &parts.m_rcEllipsis},
        {sizes.m_nDropDownWidth, &parts.m_rcDropDown},
        {sizes.m_nSpinWidth, &rcSpin},
    };
    for (const RightPart& rp : rightParts)
    {
        if (rp.nWidth <= 0 || CellPaintRectEmpty(rcContent))
            continue;
        // The limit of left - 1 makes the remaining content inverted when a button does not fit.
        // With content from 0 to 10 and a width of 17 the button runs from -1 to 10 and the
        // content ends at -1, so the next buttons are skipped and the layout stops soon after.
        const LONG x = std::max<LONG>(rcContent.right - rp.nWidth, rcContent.left - 1);
        *rp.pRect = rcContent;
        rp.pRect->left = x;
        rcContent.right = x;
    }
    if (!CellPaintRectEmpty(rcSpin))
    {
        // The halves share the middle edge. For a height of 21 the upper is 10 and the lower 11
        // high. PtInRect leaves out the bottom edge, so a click on the middle row belongs to the
        // lower button.
        const LONG yMid = rcSpin.top + (rcSpin.bottom - rcSpin.top) / 2;
        parts.m_rcSpinUp = rcSpin;
        parts.m_rcSpinUp.bottom = yMid;
        parts.m_rcSpinDown = rcSpin;
        parts.m_rcSpinDown.top = yMid;
    }

    // Two pixels at the right stay free of the icon and check block. If nothing is left before
    // that limit, the icon, check, sort arrow and text stay empty while the content keeps its
    // remainder.
    const LONG nLimit = rcContent.right - 2;
    if (rcContent.left >= nLimit || CellPaintRectEmpty(rcContent))
        return;

    const INT nIconW = sizes.m_szIcon.cx, nIconH = sizes.m_szIcon.cy;
    const INT nCheckW = sizes.m_szCheck.cx, nCheckH = sizes.m_szCheck.cy;
    if (nIconW > 0 || nCheckW > 0)
    {
        rcContent.left += 2;
        const bool bIcon = nIconW > 0, bCheck = nCheckW > 0;
        // The gap is 2 between icon and check and 3 after a check mark alone. An icon of 16 with a
        // check of 13 gives a block 31 wide; the check alone gives 16.
        const INT nGap = (bIcon && bCheck) ? 2 : bCheck ? 3 : 0;
        const INT nBlockH = std::max(nIconH, nCheckH);
        const INT nBlockW = nIconW + nCheckW + nGap;
        // The width is cut at the limit but the height is not. A block higher than the cell is
        // dealt with when it is painted, by clipping.
        RECT rcBlock = {rcContent.left, rcContent.top, std::min<LONG>(rcContent.left + nBlockW, nLimit),
                        rcContent.top + nBlockH};
        // This turns negative when the block is higher than the room. A 16 pixel icon in 10 pixels
        // has -6 to spare and, centred, starts 3 pixels above the content.
        const LONG nFreeH = (rcContent.bottom - rcContent.top) - nBlockH;
        const LONG nFreeW = (rcContent.right - rcContent.left) - nBlockW;
        DWORD dwPlace = dwStyle & 0x300;
        // Centring is kept for a cell without text. Beside text the block goes to the left, or the
        // two would lie over each other.
        if (dwPlace == 0x300)
        {
            CString strText;
            CellPaintTextOf(*this, strText);
            LPCSTR lpszBuffer = TextBufferGet();
            // If the cell has a buffer, the buffer alone decides whether there is text. TextGet
            // counts only where there is none.
            const bool bHasText = lpszBuffer != nullptr ? *lpszBuffer != '\0' : !strText.IsEmpty();
            dwPlace = bHasText ? 0x100 : 0x300;
        }
        // The vertical bits come from the style unchanged, the horizontal ones from the decision
        // above.
        CellPaintPlace(rcBlock, (dwStyle & 0x3000) | dwPlace, nFreeW, nFreeH, false);
        // A block on the right ends the content and one on the left starts it. A centred block
        // takes nothing from the content, because there is no text to keep clear of.
        if (dwPlace == 0x200)
            rcContent.right = rcBlock.left;
        else if (dwPlace != 0x300)
            rcContent.left = rcBlock.right;
        if (bIcon)
        {
            parts.m_rcIcon = rcBlock;
            // The icon is cut at the block's right edge when the limit has shortened the block.
            parts.m_rcIcon.right = std::min<LONG>(rcBlock.left + nIconW, rcBlock.right);
            if (bCheck)
            {
                parts.m_rcCheck = rcBlock;
                // The 2 is the gap already counted in the block's width. For a block from 2 to 33
                // the icon takes 2 to 18 and the check 20 to 33, its full 13 pixels.
                parts.m_rcCheck.left = parts.m_rcIcon.right + 2;
            }
        }
        else
            parts.m_rcCheck = rcBlock;
    }

    // The arrow keeps its full width even if the content is narrower. The content then becomes
    // inverted, the text is dropped below, and Paint decides whether the arrow may still be drawn.
    if (sizes.m_szSortArrow.cx > 0 && sizes.m_szSortArrow.cy > 0 && !CellPaintRectEmpty(rcContent))
    {
        RECT& rcSort = parts.m_rcSortArrow;
        rcSort.right = rcContent.right;
        rcSort.left = rcContent.right - sizes.m_szSortArrow.cx;
        rcSort.top = rcContent.top + ((rcContent.bottom - rcContent.top) - sizes.m_szSortArrow.cy) / 2;
        rcSort.bottom = rcSort.top + sizes.m_szSortArrow.cy;
        rcContent.right -= sizes.m_szSortArrow.cx;
    }

    // Text needs more than 4 pixels of width and more than 2 of height. The base margins alone
    // take 4 of the width, so anything smaller could show nothing.
    if (rcContent.left >= rcContent.right - 4 || rcContent.top >= rcContent.bottom - 2)
        return;

    // Without extended style 0x200 the text and the content both cover this rectangle and differ
    // just by their margins.
    parts.m_rcText = rcContent;
    const CRect rcMargins = QueryTextMargins(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                             dwAreaFlags, dwHelperPaintFlags);
    // With this bit the text gets the width it needs and the content area begins behind it. With
    // text from 20, margins of 2 and 2 and 30 pixels of text, the end is 54: the text runs from 22
    // to 52 and the content from 54. If the end passes the right edge, the content is empty.
    if ((dwStyleEx & 0x200) != 0)
    {
        const CSize szText = MeasureTextSize(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                             parts.m_rcText, parts.m_rcText, parts.m_rcText, dwAreaFlags);
        const LONG nEnd = parts.m_rcText.left + rcMargins.left + rcMargins.right + szText.cx;
        parts.m_rcText.right = nEnd;
        rcContent.left = nEnd;
    }
    // The margins are taken off after the split, because the end computed above already includes
    // them.
    parts.m_rcText.left += rcMargins.left;
    parts.m_rcText.top += rcMargins.top;
    parts.m_rcText.right -= rcMargins.right;
    parts.m_rcText.bottom -= rcMargins.bottom;
    // The content rectangle has its own margins, asked separately so that a class can change one
    // without moving the other.
    const CRect rcContentMargins = QueryContentMargins(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                       nRowType, dwAreaFlags, dwHelperPaintFlags);
    rcContent.left += rcContentMargins.left;
    rcContent.top += rcContentMargins.top;
    rcContent.right -= rcContentMargins.right;
    rcContent.bottom -= rcContentMargins.bottom;
}

CRect CExtGridCell::QueryContentMargins(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD) const
{
    // One more pixel is kept on the left when the cell has an icon size, whatever side the icon is
    // placed on.
    return CRect(IconSizeGet().cx > 0 ? 2 : 1, 1, 1, 1);
}

CRect CExtGridCell::QueryTextMargins(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD) const
{
    // CalcLayout takes these off the text part and MeasureCellSize adds them to the measured text,
    // so an override changes drawing and automatic sizing together.
    return CRect(2, 0, 2, 0);
}

CSize CExtGridCell::MeasureSortArrow(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT nColType, INT nRowType, DWORD,
                                     DWORD) const
{
    // Only header cells have room for the arrow. MeasureCellSize uses its own 14 by 14 for the
    // same style bit, so both places have to change together.
    if ((nColType != 0 || nRowType != 0) && (GetStyle() & 0x100000) != 0)
        return CSize(14, 14);
    return CSize(0, 0);
}

CSize CExtGridCell::MeasureFocusArrow(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT nColType, INT nRowType,
                                      DWORD, DWORD dwHelperPaintFlags) const
{
    // Style 0x800 or 0x8000 on a header asks for the room; CalcLayout then decides whether it is
    // used. The 12 by 12 is repeated in MeasureCellSize.
    if ((nColType == 0 && nRowType == 0) || (GetStyle() & 0x8800) == 0)
        return CSize(0, 0);
    // In plain output flag 0x8000 removes the arrow together with its room, so the text moves up
    // to the edge.
    if (CellPaintIsPlain(dwHelperPaintFlags) && (dwHelperPaintFlags & 0x8000) != 0)
        return CSize(0, 0);
    return CSize(12, 12);
}

// Returns 0 for a button that is hidden, and CalcLayout then gives it no rectangle. Visibility
// depends on focus, hover and selection, so the same cell can have a different layout from one
// call to the next and rectangles must not be kept.
INT CExtGridCell::MeasureButtonWidth(INT nButtonType, CExtGridBaseWnd& wnd, CDC&, LONG, LONG, LONG nColNo,
                                     LONG nRowNo, INT, INT, DWORD, DWORD dwHelperPaintFlags) const
{
    if (CellPaintIsPlain(dwHelperPaintFlags))
        return 0;
    const DWORD v = CellPaintGridStyle(wnd);
    // 0x1FF80 gathers the grid bits tested below. With none of them set no button can be visible,
    // so the rest is skipped.
    if ((v & 0x1FF80) == 0)
        return 0;
    const DWORD dwStyle = GetStyle();
    // The cell must have the button at all: its own bit for ellipsis and drop-down, one shared bit
    // for both halves of the spin.
    switch (nButtonType)
    {
    case 0:
        if ((dwStyle & 0x8000000) == 0)
            return 0;
        break;
    case 1:
        if ((dwStyle & 0x2000000) == 0)
            return 0;
        break;
    case 2:
    case 3:
        if ((dwStyle & 0x400000) == 0)
            return 0;
        break;
    default:
        break;
    }
    const POINT ptFocus = CellPaintFocus(wnd);
    const DWORD pf = dwHelperPaintFlags;
    // One satisfied rule is enough. Grid bit 0x80 shows the buttons at all times, 0x100 in the
    // focus cell, 0x400 in the focus column, 0x200 in the focus row, 0x800 in the hovered cell and
    // 0x4000 in selected cells. With 0x200 and the focus in row 5, all cells of row 5 that have a
    // button show it.
    const bool bVisible = (v & 0x80) != 0 || ((v & 0x100) != 0 && ptFocus.x == nColNo && ptFocus.y == nRowNo)
                          || ((v & 0x400) != 0 && ptFocus.x == nColNo) || ((v & 0x200) != 0 && ptFocus.y == nRowNo)
                          || ((v & 0x800) != 0 && (pf & 0x3) == 0x3) || ((v & 0x2000) != 0 && (pf & 0x1) != 0)
                          || ((v & 0x1000) != 0 && (pf & 0x2) != 0)
                          || ((v & 0x4000) != 0 && wnd.IsCellSelected(nColNo, nRowNo))
                          || ((v & 0x10000) != 0 && (pf & 0x4) != 0) || ((v & 0x8000) != 0 && (pf & 0x8) != 0);
    // Buttons are as wide as a vertical scroll bar, so they follow the system setting.
    // MeasureCellSize adds the same metric.
    return bVisible ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
}

void CExtGridCell::QueryAutoNumberText(CString& strText, CExtGridBaseWnd&, LONG, LONG, LONG nColNo, LONG nRowNo,
                                       INT nColType, INT, DWORD) const
{
    // Indexes start at 0 and the shown numbers at 1, so column 0 reads "1". A header without a
    // column side is numbered by its column, any other by its row.
    strText.Format("%ld", (long)((nColType == 0 ? nColNo : nRowNo) + 1));
}

bool CExtGridCell::IsExtStyle100Set() const { return (GetStyleEx() & 0x100) != 0; }

namespace
{
// The colour index of the cell's state (4 read-only, 1 normal when nothing else holds).
INT CellPaintStateIndex(const CExtGridCell& cell, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, DWORD dwAreaFlags,
                        DWORD pf)
{
    // The tests below run from the strongest state to the weakest and the first match wins. Flags
    // 0x3 give index 3, but 0x33 gives 6 because the 0x30 bits are looked at before the hover
    // bits.
    const bool bReadOnly = (cell.GetStyle() & 0x20000000) != 0;
    if ((pf & 0x180) != 0)
        return 5;
    if ((pf & 0x30) != 0)
        return 6;
    if ((pf & 0xC) != 0)
        return 7;
    // Both hover bits mean the pointer is on this very cell (3). A single one means that just its
    // column or row is hovered (8).
    if ((pf & 0x1) != 0)
        return (pf & 0x2) != 0 ? 3 : 8;
    if ((pf & 0x2) != 0)
        return 8;
    // Header cells stop here, so the selection is not asked for them.
    if ((dwAreaFlags & 0x100) != 0)
        return bReadOnly ? 4 : 1;
    // A selected cell shows its selection colour when flag 0x40 is set, which HitTest sets for a
    // window with the focus within, or when the window's style keeps the selection visible without
    // it.
    if (((pf & 0x40) != 0 || (wnd.GetScrollItemStyle() & 0x2000000) != 0) && wnd.IsCellSelectedForPaint(nColNo, nRowNo))
        return 2;
    return bReadOnly ? 4 : 1;
}

bool CellPaintHighlighted(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, DWORD dwAreaFlags, DWORD pf)
{
    // Without 0x40 there is no highlight, even for a selected cell, and the colour search goes on.
    if ((pf & 0x40) == 0)
        return false;
    if ((pf & 0x180) != 0)
        return true;
    // A data cell is highlighted by the selection, a header by any of the focus and hover bits
    // tested in the last line.
    if ((dwAreaFlags & 0x100) == 0)
        return wnd.IsCellSelectedForPaint(nColNo, nRowNo);
    return (pf & 0x3F) != 0;
}
} // namespace

// The colour of a cell's text or background: the selected-look colour (kind 9) where the helper
// flags ask for it, else the cell's own (kind 0), else that of its state, else the highlight
// colour of a highlighted cell, else the grid's own colour for cells of the given style bit.
template <class TColorGet, class TOwnLook>
static COLORREF CellPaintColor(const CExtGridCell& cell, CExtGridBaseWnd& wnd, TColorGet fnColorGet,
                               int nSysHighlight, TOwnLook fnOwnLook, LONG nColNo, LONG nRowNo, DWORD dwAreaFlags,
                               DWORD dwHelperPaintFlags)
{
    // Under these flags the search ends here. State, highlight and read-only colours are not
    // considered, so the result may be COLORREF(-1).
    if ((dwHelperPaintFlags & 0xC00) != 0)
    {
        const COLORREF clr = fnColorGet(9);
        return clr != COLORREF(-1) ? clr : fnColorGet(0);
    }
    // The cell's own colour goes before the colour of its state, so a cell with a fixed colour
    // looks the same when hovered or selected.
    COLORREF clr = fnColorGet(0);
    if (clr != COLORREF(-1))
        return clr;
    clr = fnColorGet(CellPaintStateIndex(cell, wnd, nColNo, nRowNo, dwAreaFlags, dwHelperPaintFlags));
    if (clr != COLORREF(-1))
        return clr;
    if (CellPaintHighlighted(wnd, nColNo, nRowNo, dwAreaFlags, dwHelperPaintFlags))
    {
        clr = wnd.GetColor(nSysHighlight);
        if (clr != COLORREF(-1))
            return clr;
    }
    // Passed as a function so that the window is asked only when no earlier step gave a colour.
    if ((cell.GetStyle() & 0x20000000) != 0)
        return fnOwnLook();
    return COLORREF(-1);
}

COLORREF CExtGridCell::OnQueryTextColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                        DWORD dwHelperPaintFlags) const
{
    // The grid's answer comes after the plain-output colours and before the cell's own.
    if ((dwHelperPaintFlags & 0xC00) == 0)
        if (CExtGridWnd* pGrid = GridWndOf(wnd))
        {
            // COLORREF(-1) from the grid means no opinion, and the cell's own search follows.
            const COLORREF clr = pGrid->OnQueryCellTextColor(*this, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                             nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
            if (clr != COLORREF(-1))
                return clr;
        }
    // Text and background share one search. They differ in the colour getter, the system highlight
    // colour and the last fallback for cells with style 0x20000000.
    return CellPaintColor(
        *this, wnd, [this](int nKind) { return TextColorGet(nKind); }, COLOR_HIGHLIGHTTEXT,
        [&wnd] { return wnd.GetLineColor(); }, nColNo, nRowNo, dwAreaFlags, dwHelperPaintFlags);
}

COLORREF CExtGridCell::OnQueryBackColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                        DWORD dwHelperPaintFlags) const
{
    // Here the grid is asked under the 0xC00 flags too, unlike for the text colour.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
    {
        const COLORREF clr = pGrid->OnQueryCellBackColor(*this, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                         nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
        if (clr != COLORREF(-1))
            return clr;
    }
    // Placed after the grid's answer, so the grid can still colour a cell whose value is
    // suppressed.
    if (IsValueSuppressed())
        return COLORREF(-1);
    return CellPaintColor(
        *this, wnd, [this](int nKind) { return BkColorGet(nKind); }, COLOR_HIGHLIGHT,
        [&wnd] { return wnd.GetReservedColor(); }, nColNo, nRowNo, dwAreaFlags, dwHelperPaintFlags);
}

// The three switches let a caller ask for one group of flags alone. PaintText asks for all of
// them.
UINT CExtGridCell::QueryDrawTextFlags(LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD dwHelperPaintFlags,
                                      bool bIncludeHorizontalFlags, bool bIncludeVerticalFlags,
                                      bool bIncludeOtherFlags) const
{
    const DWORD dwStyle = GetStyle(), dwStyleEx = GetStyleEx();
    UINT nFlags = bIncludeOtherFlags ? DT_NOPREFIX : 0;
    if (bIncludeOtherFlags)
    {
        // Word wrapping wins over the other multi-line bit. Only a cell with neither 0x10 nor
        // 0x400000 is held to a single line.
        if ((dwStyleEx & 0x10) != 0)
            nFlags |= DT_WORDBREAK;
        else if ((dwStyleEx & 0x400000) == 0)
            nFlags |= DT_SINGLELINE;
        if ((dwStyle & 0x8) != 0)
            nFlags |= DT_END_ELLIPSIS;
    }
    if (bIncludeHorizontalFlags)
    {
        // Values 0 and 1 add nothing and so mean left, as DT_LEFT is 0.
        if ((dwStyle & 0x3) == 2)
            nFlags |= DT_RIGHT;
        else if ((dwStyle & 0x3) == 3)
            nFlags |= DT_CENTER;
    }
    if (bIncludeVerticalFlags)
    {
        // 0x20 is bottom and 0x10 is top; DT_TOP is 0, so nothing is added for it. Everything else
        // is centred vertically.
        if ((dwStyle & 0x30) == 0x20)
            nFlags |= DT_BOTTOM;
        else if ((dwStyle & 0x30) != 0x10)
            nFlags |= DT_VCENTER;
    }
    // Plain output shows the text in full: no shortening with dots and no clipping at the part's
    // edge.
    if (CellPaintIsPlain(dwHelperPaintFlags))
        nFlags = (nFlags & ~UINT(DT_END_ELLIPSIS)) | DT_NOCLIP;
    return nFlags;
}

UINT CExtGridCell::QueryDrawTextFlagsEx(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                        INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags,
                                        bool bIncludeHorizontalFlags, bool bIncludeVerticalFlags,
                                        bool bIncludeOtherFlags) const
{
    return QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                              dwHelperPaintFlags, bIncludeHorizontalFlags, bIncludeVerticalFlags, bIncludeOtherFlags);
}

void CExtGridCell::AdjustMeasureTextFlags(UINT& nFlags, LONG, LONG, LONG, LONG, INT, INT, DWORD) const
{
    // Both measuring methods call this after they have built their flags, so it has the last word.
    // Bit 0x400000 takes word wrapping out again even where 0x10 had put it in.
    if ((GetStyleEx() & 0x400000) != 0)
        nFlags &= ~UINT(DT_WORDBREAK);
}

// ---------------------------------------------------------------------------------------------
// Measuring.

CSize CExtGridCell::MeasureTextSize(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                    LONG nRowNo, INT nColType, INT nRowType, const RECT&, const RECT&, const RECT&,
                                    DWORD dwAreaFlags) const
{
    // Measuring follows PaintText in its choice of font and text, since a different font would
    // give a width that does not fit what is drawn.
    bool bMustDelete = false;
    HFONT hFont = QueryFont(wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                            bMustDelete, 0);
    // Without a font from the cell the window's font is used, because the DC may have come from
    // anywhere and hold another one.
    HFONT hSelect = hFont != nullptr ? hFont : wnd.GetFont();
    HGDIOBJ hOldFont = hSelect != nullptr ? ::SelectObject(dc.GetSafeHdc(), hSelect) : nullptr;
    UINT nFlags = DT_CALCRECT | DT_NOPREFIX;
    CRect rcStart(0, 0, 0, 0);
    const DWORD dwStyleEx = GetStyleEx();
    // The mask covers both multi-line bits, 0x10 and 0x400000.
    if ((dwStyleEx & 0x400010) != 0)
    {
        if ((dwStyleEx & 0x10) != 0)
            nFlags |= DT_WORDBREAK;
        INT nBefore = 0, nAfter = 0;
        // Multi-line text needs a width to wrap in, so measuring starts from the column's and
        // row's present size. The two extra outputs are required by the call and not used here.
        const INT cx = wnd.ColumnExtentGet(nColNo, nBefore, nAfter);
        const INT cy = wnd.RowExtentGet(nRowNo, nBefore, nAfter);
        rcStart.SetRect(0, 0, cx, cy);
    }
    else
        nFlags |= DT_SINGLELINE;
    AdjustMeasureTextFlags(nFlags, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags);
    CString strText;
    if (CellPaintIsAutoNumber(*this, nColType, nRowType, dwAreaFlags))
        QueryAutoNumberText(strText, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                            dwAreaFlags);
    else
        CellPaintTextOf(*this, strText);
    const CRect rcText = CellPaintMeasure(dc, strText, nFlags, rcStart);
    // The sample is measured with the same font and flags, so its height is comparable with that
    // of the text.
    const CRect rcSample = CellPaintMeasure(dc, MeasureSampleString(), nFlags, rcStart);
    // The DC must let go of the font before it is deleted.
    if (hSelect != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (bMustDelete && hFont != nullptr)
        ::DeleteObject(hFont);
    // The width comes from the text alone and the height from the larger of the two. Empty text
    // gives a width of 0 with the height of a full line.
    return CSize(rcText.Width(), std::max(rcText.Height(), rcSample.Height()));
}

CSize CExtGridCell::MeasureSizeSimple(CExtGridBaseWnd* pWnd, CDC& dc) const
{
    return MeasureSizeForWindowDC(pWnd, dc, 0);
}

CSize CExtGridCell::MeasureSizeAt(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                  LONG nRowNo, INT nColType, INT nRowType) const
{
    return MeasureCellSize(pWnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, 0);
}

CSize CExtGridCell::MeasureSizeForWindowDC(CExtGridBaseWnd* pWnd, CDC& dc, DWORD dwHelperPaintFlags) const
{
    // A window object whose handle does not exist yet is treated as no window, because measuring
    // asks it for fonts and column widths. The cell is measured as a data cell at 0, 0.
    CExtGridBaseWnd* pLive = (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) ? pWnd : nullptr;
    return MeasureCellSize(pLive, dc, 0, 0, 0, 0, 0, 0, dwHelperPaintFlags);
}

CSize CExtGridCell::MeasureSizeForWindow(CExtGridBaseWnd* pWnd, DWORD dwHelperPaintFlags) const
{
    const bool bLive = pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr;
    // A null handle makes GetDC return the DC of the screen, so a cell can be measured before it
    // has a window.
    HWND hWnd = bLive ? pWnd->GetSafeHwnd() : nullptr;
    HDC hDC = ::GetDC(hWnd);
    CDC dc;
    dc.Attach(hDC);
    const CSize size = MeasureSizeForWindowDC(bLive ? pWnd : nullptr, dc, dwHelperPaintFlags);
    // The CDC has to give up the handle before it is released, since its destructor would
    // otherwise delete a DC it does not own.
    dc.Detach();
    ::ReleaseDC(hWnd, hDC);
    return size;
}

CSize CExtGridCell::MeasureCellSize(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                    LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                    DWORD dwHelperPaintFlags) const
{
    // Checked here as well, because MeasureSizeAt passes its window on untested.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() == nullptr)
        pWnd = nullptr;
    const DWORD dwStyle = GetStyle(), dwStyleEx = GetStyleEx();
    CSize szIcon = IconSizeGet();
    // Two pixels keep the icon apart from what stands next to it.
    if (szIcon.cx > 0)
        szIcon.cx += 2;

    // The area flags are derived from the sides, as no hit test record exists here. A negative
    // side on both axes gives 0x104 | 0x101 = 0x105, a corner; no side at all gives 0x200 for a
    // data cell.
    DWORD dwAreaFlags = 0;
    if (nColType < 0)
        dwAreaFlags = 0x104;
    else if (nColType > 0)
        dwAreaFlags = 0x108;
    if (nRowType < 0)
        dwAreaFlags |= 0x101;
    else if (nRowType > 0)
        dwAreaFlags |= 0x102;
    if (dwAreaFlags == 0)
        dwAreaFlags = 0x200;

    // The value is DT_CALCRECT, DT_NOPREFIX and DT_SINGLELINE together.
    UINT nFlags = 0xC20;
    CRect rcStart(0, 0, 0, 0);
    CRect rcMargins(0, 0, 0, 0);
    if (pWnd != nullptr)
        rcMargins = QueryTextMargins(*pWnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                     dwAreaFlags, dwHelperPaintFlags);
    if ((dwStyleEx & 0x400010) != 0)
    {
        // Word wrapping replaces the single-line flag, and the other multi-line bit leaves both
        // out.
        nFlags = (dwStyleEx & 0x10) != 0 ? 0xC10 : 0xC00;
        if (pWnd != nullptr)
        {
            INT nBefore = 0, nAfter = 0;
            const INT cx = pWnd->ColumnExtentGet(nColNo, nBefore, nAfter);
            const INT nGridLine = (pWnd->GetScrollItemStyle() & 0x08000000) != 0 ? 1 : 0;
            // Wrapping uses the room the text really has. A column of 100 with margins of 2 and 2
            // and a grid line leaves 95. The height starts at 0 because it is what is being looked
            // for.
            rcStart.SetRect(0, 0, cx - rcMargins.left - rcMargins.right - nGridLine, 0);
        }
    }
    bool bMustDelete = false;
    HFONT hFont = nullptr;
    HGDIOBJ hOldFont = nullptr;
    HFONT hSelect = nullptr;
    if (pWnd != nullptr)
    {
        hFont = QueryFont(*pWnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, 0, bMustDelete, 0);
        // Falls back to the window's font, as in MeasureTextSize. Without a window nothing is
        // selected and the DC's own font counts.
        hSelect = hFont != nullptr ? hFont : pWnd->GetFont();
        if (hSelect != nullptr)
            hOldFont = ::SelectObject(dc.GetSafeHdc(), hSelect);
        AdjustMeasureTextFlags(nFlags, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, 0);
    }
    CString strText;
    LPCSTR lpszBuffer = TextBufferGet();
    if (lpszBuffer != nullptr && *lpszBuffer != '\0')
        strText = lpszBuffer;
    else
        TextGet(strText);
    const CRect rcText = CellPaintMeasure(dc, strText, nFlags, rcStart);
    const CRect rcSample = CellPaintMeasure(dc, MeasureSampleString(), nFlags, rcStart);
    if (hSelect != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (bMustDelete && hFont != nullptr)
        ::DeleteObject(hFont);

    // The reserve of 4 pixels is added only where there is text, so a cell with just an icon is
    // not widened by it.
    LONG nTextWidth = rcText.Width();
    if (nTextWidth > 0)
        nTextWidth += 4;
    LONG nTextHeight = std::max(rcText.Height(), rcSample.Height());
    if (nTextHeight > 0)
        nTextHeight += 4;
    // The margins are added even for empty text. With the base margins a text 30 wide becomes 34
    // with the reserve and 38 here. Without a window the margins cannot be asked, and a cell with
    // an icon gets 4 pixels in their place.
    if (pWnd != nullptr)
    {
        const CRect rcPlain = QueryTextMargins(*pWnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                               nRowType, 0, 0);
        nTextWidth += rcPlain.left + rcPlain.right;
        nTextHeight += rcPlain.top + rcPlain.bottom;
    }
    else if (szIcon.cx > 0)
        nTextWidth += 4;

    LONG nButtonsWidth = 0, nButtonsHeight = 0;
    // Buttons add to the width when the grid shows them at all times, or when there is no grid to
    // ask. Buttons that depend on hover or focus are not counted, so a column does not get wider
    // for them.
    if ((dwStyle & (0x8000000 | 0x2000000 | 0x400000)) != 0
        && (pWnd == nullptr || (CellPaintGridStyle(*pWnd) & 0x80) != 0) && !CellPaintIsPlain(dwHelperPaintFlags))
    {
        const LONG nMetric = ::GetSystemMetrics(SM_CXVSCROLL);
        // The spin pair counts once, since its halves lie one above the other.
        for (DWORD dwBit : {DWORD(0x8000000), DWORD(0x2000000), DWORD(0x400000)})
            if ((dwStyle & dwBit) != 0)
                nButtonsWidth += nMetric;
        nButtonsHeight = nMetric;
    }
    CSize szCheck(0, 0);
    if ((dwStyle & 0x30000) != 0)
    {
        // A fixed 13 by 13 is assumed without a window, because MeasureCheckBox needs one.
        if (pWnd == nullptr)
            szCheck = CSize(13, 13);
        else
            szCheck = MeasureCheckBox(false, false, (dwStyle & 0x20000000) == 0, *pWnd, dc, nVisibleColNo,
                                      nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, 0, 0);
    }
    const CSize szSort = (dwStyle & 0x100000) != 0 ? CSize(14, 14) : CSize(0, 0);
    const CSize szFocus = (dwStyle & 0x8800) != 0 ? CSize(12, 12) : CSize(0, 0);
    // The parts stand side by side, so widths add up and the highest part sets the height. Text of
    // 38, an icon of 18 with its gap and a check of 13 give 69.
    const LONG cx = szSort.cx + szFocus.cx + szCheck.cx + nButtonsWidth + nTextWidth + szIcon.cx;
    const LONG cy = std::max({nTextHeight, szIcon.cy, nButtonsHeight, szCheck.cy, szSort.cy, szFocus.cy});
    return CSize(cx, cy);
}

INT CExtGridCell::MeasureCellExtent(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                    LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bHorizontal) const
{
    // Both directions are measured whichever one is asked for, since the height of wrapped text
    // depends on the width.
    const CSize size = MeasureSizeAt(pWnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType);
    return bHorizontal ? size.cx : size.cy;
}

CSize CExtGridCell::MeasureCheckGlyph(CDC* pDC, CWnd* pWnd) const
{
    HDC hScreen = nullptr;
    CDC dcScreen;
    // Without a DC from the caller the screen's is borrowed, and pDC then points to the local
    // wrapper. hScreen doubles as the mark that it has to be given back.
    if (pDC == nullptr)
    {
        hScreen = ::GetWindowDC(nullptr);
        dcScreen.Attach(hScreen);
        pDC = &dcScreen;
    }
    CSize size(0, 0);
    // The global manager is used, as pWnd may be any window and need not be a grid. With no
    // manager the size stays 0 by 0.
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM != nullptr)
    {
        const RECT rcNone = {0, 0, 0, 0};
        // The checked and the clear box may differ in size. The larger value in each direction is
        // kept, so either one fits.
        for (int nState : {1, 0})
        {
            PAINTCHECKRADIODATA data(pWnd, nState, rcNone, nullptr, nullptr, 0, false, false, false, false, true,
                                     false);
            SIZE sz = {0, 0};
            pPM->GetCheckBoxSize(sz, *pDC, data);
            size.cx = std::max(size.cx, sz.cx);
            size.cy = std::max(size.cy, sz.cy);
        }
    }
    if (hScreen != nullptr)
    {
        // Detached before the release for the same reason as in MeasureSizeForWindow: the
        // wrapper's destructor must not delete the borrowed DC.
        dcScreen.Detach();
        ::ReleaseDC(nullptr, hScreen);
    }
    return size;
}

// ---------------------------------------------------------------------------------------------
// Hit testing and the mouse.

void CExtGridCell::HitTest(CExtGridBaseWnd& wnd, CExtGridHitTestRecord& htInfo, bool) const
{
    const RECT& rcCell = htInfo.m_rcCell;
    // An inverted rectangle leaves the record untouched, including the part bits of an earlier
    // test.
    if (rcCell.right < rcCell.left || rcCell.bottom < rcCell.top)
        return;
    // The pointer is over the cell: it is the hovered cell of its column and row.
    DWORD dwHelperPaintFlags = 0x3;
    // The flags have to describe the cell as it is painted. They decide which buttons are visible,
    // and with that where all the other parts lie.
    const POINT ptFocus = wnd.FocusGet();
    if (ptFocus.x == htInfo.m_nColNo)
        dwHelperPaintFlags |= 0x10;
    if (ptFocus.y == htInfo.m_nRowNo)
        dwHelperPaintFlags |= 0x20;
    if (wnd.HasFocusWithin())
        dwHelperPaintFlags |= 0x40;
    const INT nColType = htInfo.GetOuterColumnSide();
    const INT nRowType = htInfo.GetOuterRowSide();
    PART_RECTS parts;
    {
        // The inner block releases the DC as soon as the layout is done.
        CClientDC dc(&wnd);
        PartsCompute(parts, rcCell, wnd, dc, htInfo.m_nVisibleColNo, htInfo.m_nVisibleRowNo, htInfo.m_nColNo,
                     htInfo.m_nRowNo, nColType, nRowType, htInfo.m_dwAreaFlags, dwHelperPaintFlags);
    }
    // The mask covers the seven part bits from 0x4000 to 0x100000. They are cleared so that a
    // record used again does not name two parts.
    htInfo.m_dwAreaFlags &= ~DWORD(0x1FC000);
    htInfo.m_nButtonType = -1;
    struct HitPart
    {
        const RECT* pRect;
        DWORD dwBit;
        INT nButtonType;
    };
    // The first match wins, so the order is a ranking. The content area comes last because it
    // normally overlaps the text. The buttons share bit 0x10000 and are told apart by their type
    // number.
    const HitPart hitParts[] = {
        {&parts.m_rcEllipsis, 0x10000, 0},   {&parts.m_rcDropDown, 0x10000, 1},  {&parts.m_rcSpinUp, 0x10000, 2},
        {&parts.m_rcSpinDown, 0x10000, 3},   {&parts.m_rcSortArrow, 0x80000, -1}, {&parts.m_rcCheck, 0x4000, -1},
        {&parts.m_rcIcon, 0x8000, -1},       {&parts.m_rcFocusArrow, 0x100000, -1}, {&parts.m_rcText, 0x20000, -1},
        {&parts.m_rcContent, 0x40000, -1},
    };
    for (const HitPart& hp : hitParts)
    {
        // A cleared part contains no point, so hidden parts fall out here. If no part matches, the
        // record keeps no part bit and a button type of -1, and its part rectangle is not changed.
        if (!::PtInRect(hp.pRect, htInfo.m_ptClient))
            continue;
        htInfo.m_dwAreaFlags |= hp.dwBit;
        htInfo.m_nButtonType = hp.nButtonType;
        htInfo.m_rcPart = *hp.pRect;
        return;
    }
}

void CExtGridCell::OnHoverChanged(CExtGridBaseWnd&, const CExtGridHitTestRecord&, bool, bool) {}

bool CExtGridCell::OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton, INT nClickKind,
                           UINT nKeyFlags)
{
    // A cell with style 0x20000000 takes no click at all, so it neither sorts nor starts a drag as
    // a header.
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0)
        return false;
    if (nButton != 1 || (nClickKind != 1 && nClickKind != 2))
        return false;
    // A press on a button goes to the grid, which follows the mouse from there. With Shift or Ctrl
    // held the press counts as one on the cell.
    if ((nKeyFlags & (MK_SHIFT | MK_CONTROL)) == 0 && (htInfo.m_dwAreaFlags & 0x10000) != 0)
    {
        CExtGridWnd* pGrid = GridWndOf(wnd);
        return pGrid != nullptr && pGrid->CellButtonTrack(this, htInfo);
    }
    // What remains for this method is a plain press on the check mark of a cell that has one.
    // Everything else is offered to the header handling, which declines data cells.
    if ((nKeyFlags & (MK_SHIFT | MK_CONTROL)) != 0 || (htInfo.m_dwAreaFlags & 0x4000) == 0
        || (GetStyle() & 0x30000) == 0)
        return OnHeaderClick(wnd, htInfo, nKeyFlags);
    const INT nColType = htInfo.GetOuterColumnSide();
    const INT nRowType = htInfo.GetOuterRowSide();
    // Focus and selection move first, so the grid's handlers find the clicked cell current when
    // they are told of the change.
    CellClickFocusAndSelect(wnd, htInfo.m_nColNo, htInfo.m_nRowNo, nColType, nRowType);
    // A click switches between 0 and 1. A cell in the third state carries 0x80000 as well, so it
    // goes to 0.
    SetCheckFromUser((GetStyle() & 0x80000) == 0 ? 1 : 0, wnd, htInfo.m_nColNo, htInfo.m_nRowNo, nColType, nRowType,
                     htInfo.m_rcWhole, htInfo.m_rcCell);
    // The grid has already heard of the new check state from SetCheckFromUser. This second call
    // reports the general change by the user.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnCellChangedByUser(*this, htInfo.m_nColNo, htInfo.m_nRowNo, nColType, nRowType);
    return true;
}

// A press on a header cell: it sorts by its column (rows) or row (columns) when the grid's style
// has the bit of the header's side and the cell is sortable (extended bit 0 clear), Shift adding
// the rule with style 0x200000 (0x400000 for row headers); it may be dragged when style word 2
// has 0x40 (column headers) or 0x100 (row headers) and the cell's extended bit 1 is clear.
// The grid holds the press: a release over the cell sorts, a move drags.
bool CExtGridCell::OnHeaderClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nKeyFlags)
{
    const DWORD f = htInfo.m_dwAreaFlags;
    // Ctrl, any of the 0xF0 area bits, or a cell without a data provider leave the press to the
    // caller.
    if ((nKeyFlags & MK_CONTROL) != 0 || (f & 0x100) == 0 || (f & 0xF0) != 0 || DataProviderGet() == nullptr)
        return false;
    CExtGridWnd* pGrid = GridWndOf(wnd);
    if (pGrid == nullptr)
        return false;
    const DWORD v = pGrid->GetGridStyle(), w = pGrid->GetGridStyleEx(), e = GetStyleEx();
    const INT nColType = htInfo.GetOuterColumnSide(), nRowType = htInfo.GetOuterRowSide();
    bool bDrag = false;
    if ((e & 0x2) == 0)
    {
        // A corner has both sides and satisfies neither branch, so it cannot be dragged.
        if (nRowType != 0 && nColType == 0)
            bDrag = (w & 0x40) != 0;
        else if (nColType != 0 && nRowType == 0)
            bDrag = (w & 0x100) != 0;
    }
    const bool bShift = (nKeyFlags & MK_SHIFT) != 0;
    // Holds one rule at most. Column and row rules exclude each other through the else below.
    CExtGridDataSortOrder order;
    bool bRule = false, bAdd = false, bByColumns = false;
    if ((e & 0x1) == 0)
    {
        // The area bits name the header's side: 0x1 and 0x2 for a negative and a positive row
        // side, 0x4 and 0x8 for the column sides. Each side has its own permission bit in the
        // grid's style.
        if (((f & 0x1) != 0 && (v & 0x800000) != 0) || ((f & 0x2) != 0 && (v & 0x1000000) != 0))
        {
            order.Add(htInfo.m_nColNo, true);
            bRule = true;
            // Without the style bit a press with Shift still sorts, but the rule is not marked as
            // an addition.
            bAdd = bShift && (v & 0x200000) != 0;
        }
        else if (((f & 0x4) != 0 && (v & 0x2000000) != 0) || ((f & 0x8) != 0 && (v & 0x4000000) != 0))
        {
            order.Add(htInfo.m_nRowNo, true);
            bRule = true;
            bByColumns = true;
            bAdd = bShift && (v & 0x400000) != 0;
        }
    }
    if (!bRule && !bDrag)
        return false;
    // The order lives on this method's stack, so the pointer is valid only during the call. Null
    // tells the grid that the press can drag but not sort.
    pGrid->OuterCellPressTrack(this, htInfo, 1, nKeyFlags & (MK_SHIFT | MK_CONTROL), bDrag, bRule ? &order : nullptr,
                               bAdd, bByColumns);
    return true;
}

void CExtGridCell::CellClickFocusAndSelect(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                           INT nRowType)
{
    // 0 means that the window has no selection mode to serve, and header cells do not move the
    // focus from here either.
    const DWORD dwMode = wnd.GetScrollItemStyle() & 0x3000;
    if (dwMode != 0 && nColType == 0 && nRowType == 0)
    {
        // The rectangle holds cell indexes with both ends included, so a single cell has equal
        // edges. In a grid of 6 columns a click on column 2, row 4 in mode 0x2000 gives 0, 4, 5,
        // 4: the whole row.
        RECT rcNew = {nColNo, nRowNo, nColNo, nRowNo};
        if (dwMode == 0x2000)
        {
            rcNew.left = 0;
            rcNew.right = wnd.ColumnCountGet() - 1;
        }
        else if (dwMode == 0x3000)
        {
            rcNew.top = 0;
            rcNew.bottom = wnd.RowCountGet() - 1;
        }
        // The focus is set only when it really moves, so pressing the focus cell again causes no
        // focus change.
        const POINT ptFocus = wnd.FocusGet();
        if (ptFocus.x != nColNo || ptFocus.y != nRowNo)
            wnd.FocusSet(POINT{nColNo, nRowNo}, true, true, false, false);
        GridCellRangeArray arrNow;
        // The present selection is collected to compare it with the wanted area. bFirst stays true
        // when there is none.
        wnd.SelectionRangesBuild(arrNow);
        RECT rcUnion = {0, 0, -1, -1};
        bool bFirst = true;
        for (INT_PTR i = 0; i < arrNow.GetSize(); ++i)
        {
            const CRect rc = arrNow[i];
            if (bFirst)
                rcUnion = rc;
            else
                ::UnionRect(&rcUnion, &rcUnion, &rc);
            bFirst = false;
        }
        // A selection that already matches is left as it is, so a click on the check mark or
        // button of the selected cell does not set it again.
        if (bFirst || !::EqualRect(&rcUnion, &rcNew))
            wnd.SelectionAreaAdd(rcNew, true, false, false);
        wnd.Invalidate();
    }
}

// Turns a state number into style bits, repaints the cell if they changed, and tells the grid.
// States other than 0, 1 and 2, and cells without a check kind, are ignored without a notice.
void CExtGridCell::SetCheckFromUser(INT nState, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                    INT nRowType, const RECT& rcCellExtra, const RECT& rcCell)
{
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & 0x30000) == 0)
        return;
    // A box in the third state has kind 0x30000. It counts as an ordinary box here, so leaving
    // that state brings it back to 0x10000.
    const DWORD k = (dwStyle & 0x30000) == 0x20000 ? 0x20000 : 0x10000;
    DWORD dwAdd = 0, dwRemove = 0;
    switch (nState)
    {
    // Kind bits stand in both masks, meaning remove first and then add. From 0xB0000, state 0
    // leaves 0x10000: the checked bit and the third-state kind are gone, and the box kind is back.
    case 0:
        dwAdd = k;
        dwRemove = 0xB0000;
        break;
    case 1:
        dwAdd = 0x80000 | k;
        dwRemove = 0x30000;
        break;
    case 2:
        // A radio button has no third state, so the request ends without a change and without
        // telling the grid.
        if (k == 0x20000)
            return;
        dwAdd = 0xB0000;
        dwRemove = 0x30000;
        break;
    default:
        return;
    }
    ModifyStyle(dwAdd, dwRemove);
    ModifyStyleEx(0, 0x80);
    // The old style is compared so that setting the same state again costs no repaint. The grid
    // below is told in either case.
    if (GetStyle() != dwStyle && wnd.GetSafeHwnd() != nullptr)
        wnd.InvalidateRect(&rcCellExtra, TRUE);
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnCellCheckChanged(*this, nState, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell);
}

bool CExtGridCell::QueryButtonInfo(INT nButtonType, CExtGridBaseWnd* pWnd, LONG nColNo, LONG nRowNo, INT nColType,
                                   INT nRowType, bool* pbEnabled, bool* pbPressed, bool* pbStayPressed,
                                   UINT* pnRepeatInterval) const
{
    // The outs are written before anything else, so they hold defined values on every way out.
    // Each pointer may be null if the caller does not need that answer.
    if (pbEnabled != nullptr)
        *pbEnabled = false;
    if (pbPressed != nullptr)
        *pbPressed = false;
    if (pbStayPressed != nullptr)
        *pbStayPressed = false;
    if (pnRepeatInterval != nullptr)
        *pnRepeatInterval = 0;
    // The grid answers first; its answer and what it wrote to the outs stand.
    if (pWnd != nullptr)
        if (CExtGridWnd* pGrid = GridWndOf(*pWnd))
        {
            bool bResult = false;
            if (pGrid->OnCellQueryButtonInfo(nButtonType, const_cast<CExtGridCell&>(*this), nColNo, nRowNo, nColType,
                                             nRowType, pbEnabled, pbPressed, pbStayPressed, pnRepeatInterval,
                                             bResult))
                return bResult;
        }
    struct ButtonRule
    {
        DWORD dwShown, dwStyleExOff, dwPressed;
        bool bStay;
        UINT nRepeat;
    };
    // Indexed by button type: the style bit that shows the button, the extended bit that disables
    // it, the pressed bit, whether it stays pressed, and the repeat interval. Both spin halves
    // share the first bit. The bits must match those in SetButtonPressed and Paint.
    static const ButtonRule s_cellButtonRules[4] = {
        {0x8000000, 0x10000, 0x10000000, true, 0},
        {0x2000000, 0x20000, 0x4000000, false, 0},
        {0x400000, 0x40000, 0x800000, true, 300},
        {0x400000, 0x80000, 0x1000000, true, 300},
    };
    if (nButtonType < 0 || nButtonType > 3)
        return false;
    const ButtonRule& r = s_cellButtonRules[nButtonType];
    const DWORD dwStyle = GetStyle();
    // A hidden button is reported as not existing, with the outs left at their defaults.
    if ((dwStyle & r.dwShown) == 0)
        return false;
    bool bEnabled = (dwStyle & 0x20000000) == 0 && (GetStyleEx() & r.dwStyleExOff) == 0;
    // The spin buttons also ask the cell whether it can step in that direction, which needs a
    // window. Without one they count as disabled.
    if (bEnabled && nButtonType >= 2)
    {
        CExtGridCell* pThis = const_cast<CExtGridCell*>(this);
        bEnabled = pWnd != nullptr
                   && (nButtonType == 2 ? pThis->OnQueryEnabledIncrement(*pWnd, nColNo, nRowNo, nColType, nRowType)
                                        : pThis->OnQueryEnabledDecrement(*pWnd, nColNo, nRowNo, nColType, nRowType));
    }
    if (pbEnabled != nullptr)
        *pbEnabled = bEnabled;
    if (pbPressed != nullptr)
        *pbPressed = (dwStyle & r.dwPressed) != 0;
    if (pbStayPressed != nullptr)
        *pbStayPressed = r.bStay;
    if (pnRepeatInterval != nullptr)
        *pnRepeatInterval = r.nRepeat;
    // True says that the button exists. Whether it can be used is in pbEnabled, so IsButtonEnabled
    // needs both.
    return true;
}

bool CExtGridCell::IsButtonEnabled(INT nButtonType, CExtGridBaseWnd* pWnd, LONG nColNo, LONG nRowNo, INT nColType,
                                   INT nRowType) const
{
    bool bEnabled = false;
    return QueryButtonInfo(nButtonType, pWnd, nColNo, nRowNo, nColType, nRowType, &bEnabled) && bEnabled;
}

namespace
{
// One spin step: the cell agrees, steps, and the cell is repainted.
bool CellPaintStep(CExtGridCell& cell, CExtGridBaseWnd& wnd, INT nButtonType, LONG nColNo, LONG nRowNo, INT nColType,
                   INT nRowType)
{
    if (nButtonType != 2 && nButtonType != 3)
        return false;
    // The grid's hook can answer this question in the cell's place. That is why the cell is asked
    // directly once more before it steps.
    if (!cell.IsButtonEnabled(nButtonType, &wnd, nColNo, nRowNo, nColType, nRowType))
        return false;
    // The step is taken only if the cell agrees, and the result is what the step itself reports.
    if (nButtonType == 2)
        return cell.OnQueryEnabledIncrement(wnd, nColNo, nRowNo, nColType, nRowType)
               && cell.OnValueIncrement(wnd, nColNo, nRowNo, nColType, nRowType);
    return cell.OnQueryEnabledDecrement(wnd, nColNo, nRowNo, nColType, nRowType)
           && cell.OnValueDecrement(wnd, nColNo, nRowNo, nColType, nRowType);
}
} // namespace

void CExtGridCell::OnButtonRepeat(CExtGridBaseWnd& wnd, INT nButtonType, bool bInside, ULONG nRepeatCount,
                                  const RECT& rcButton, const RECT& rcCellExtra, const RECT& rcCell, LONG nColNo,
                                  LONG nRowNo, INT nColType, INT nRowType)
{
    // The grid hears every repeat first, also those with the pointer off the button.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        if (pGrid->OnCellButtonRepeatHook(*this, nButtonType, bInside, nRepeatCount, rcButton, rcCellExtra, rcCell,
                                          nColNo, nRowNo, nColType, nRowType))
            return;
    // With the pointer off the button the hook has been told, but the value stays as it is.
    if (!bInside)
        return;
    // A step that was refused or changed nothing ends here, so the grid gets no change notice for
    // it.
    if (!CellPaintStep(*this, wnd, nButtonType, nColNo, nRowNo, nColType, nRowType))
        return;
    // Each repeated step is a change by the user, as a click's step is.
    const HWND hWnd = wnd.GetSafeHwnd();
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnCellChangedByUser(*this, nColNo, nRowNo, nColType, nRowType);
    // A handler may destroy the window during the notice. The handle was copied before it, so it
    // can be tested without touching the window object.
    if (::IsWindow(hWnd))
        wnd.InvalidateRect(&rcCellExtra, TRUE);
}

void CExtGridCell::OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType)
{
    // A suppressed value takes no button click, and the grid's hook is not asked either.
    if (IsValueSuppressed())
        return;
    CExtGridWnd* pGrid = GridWndOf(wnd);
    // A true answer replaces everything below, including the move of focus and selection.
    if (pGrid != nullptr
        && pGrid->OnCellButtonHook(*this, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo,
                                   nRowNo, nColType, nRowType))
        return;
    // Taken before any handler or popup runs, for the IsWindow tests after them.
    const HWND hWnd = wnd.GetSafeHwnd();
    CellClickFocusAndSelect(wnd, nColNo, nRowNo, nColType, nRowType);
    if (nButtonType == 1)
    {
        // Local copies, because the rectangles are read anew below while the parameters are const.
        RECT rcOuter = rcCellExtra, rcInner = rcCell;
        if (hWnd != nullptr)
        {
            // The cell is repainted at once, since the popup that follows would otherwise open
            // over an outdated picture of it.
            wnd.InvalidateRect(&rcInner, TRUE);
            wnd.UpdateWindow();
        }
        // The rectangles are asked for again after the change of focus, so that the popup goes by
        // where the cell stands now.
        GridCellRectsGet(wnd, nColNo, nRowNo, nColType, nRowType, rcInner, rcOuter);
        CExtGridCellPopupTrack track(*this, wnd, 1, rcOuter, rcInner, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                     nColType, nRowType, 0x50200160);
        TrackPopupListBox(track);
        // The popup can run for a long time and its handlers may close the window, so the saved
        // handle is tested before repainting.
        if (::IsWindow(hWnd))
        {
            wnd.InvalidateRect(&rcOuter, TRUE);
            wnd.UpdateWindow();
        }
        return;
    }
    // Type 0 ends here: for the ellipsis button the base cell moves the focus and selection and
    // leaves the action to the hook or to a derived class.
    if (nButtonType != 2 && nButtonType != 3)
        return;
    // The grid is told only of a step that succeeded. The repaint below happens either way.
    if (CellPaintStep(*this, wnd, nButtonType, nColNo, nRowNo, nColType, nRowType) && pGrid != nullptr)
        pGrid->OnCellChangedByUser(*this, nColNo, nRowNo, nColType, nRowType);
    if (::IsWindow(hWnd))
        wnd.InvalidateRect(&rcCellExtra, TRUE);
}

DWORD CExtGridCell::SetButtonPressed(INT nButtonType, bool bPressed)
{
    static const DWORD s_cellButtonShown[4] = {0x8000000, 0x2000000, 0x400000, 0x400000};
    static const DWORD s_cellButtonPressed[4] = {0x10000000, 0x4000000, 0x800000, 0x1000000};
    // An unknown type or a button the cell does not have leaves the style alone and returns it as
    // it is.
    if (nButtonType < 0 || nButtonType > 3 || (GetStyle() & s_cellButtonShown[nButtonType]) == 0)
        return GetStyle();
    const DWORD dwBit = s_cellButtonPressed[nButtonType];
    // The pressed state lives in the cell's style, where Paint and QueryButtonInfo read it. The
    // caller has to repaint, as nothing is invalidated here.
    return bPressed ? ModifyStyle(dwBit, 0) : ModifyStyle(0, dwBit);
}

bool CExtGridCell::OnRangeCommand(UINT nCode, CExtGridBaseWnd&, LONG, LONG, LPARAM, LPARAM, LPARAM)
{
    switch (nCode)
    {
    // These four codes clear the cell. The answer true says that the command was dealt with.
    case 2:
    case 4:
    case 0x200:
    case 0x10000:
        Empty();
        return true;
    // These two codes are accepted without changing the cell, so a class that has work to do for
    // them must override the method. Any other code gets false.
    case 1:
    case 0x8000:
        return true;
    default:
        return false;
    }
}

void CExtGridCell::OnRangeCommandDone(UINT, CExtGridBaseWnd&, LONG, LONG, const RECT&, const RECT&, LRESULT*) {}

// Does nothing in the base cell, so an override has no base work to repeat.
void CExtGridCell::CommandAfter(UINT, CExtGridBaseWnd&, LONG, LONG, const GridCellRangeArray&,
                                const GridCellRangeArray&, SIZE)
{
}
